/// A note of any value from the breve to the 128th. It stores a staff step, not a pitch.
#pragma once

#include "symbols/alteraz_composta.h"
#include "symbols/espress_composta.h"
#include "symbols/figura.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace partora {

enum class HeadKind {
    Classic,
    Alphanum,
    AlphanumSquare,
    AlphanumReverse,
    CircleX,
    Cluster,
    X,
    Croix,
    DoubleSharp,
    Diamond,
    Triangle,
    TriangleUp,
    TriangleDown,
    TriangleLeft,
    TriangleRight,
    TriangleRound,
    Moon,
    Plus,
    Rhythmic,
    Square,
};
constexpr int kHeadKinds = 20;

constexpr bool IsAlphanumeric(HeadKind head)
{
    return head >= HeadKind::Alphanum && head <= HeadKind::AlphanumReverse;
}

/// In whole notes, for the kinds from the breve to the 128th.
constexpr float GetNoteDuration(Kind value)
{
    return 2.0F / static_cast<float>(1 << (ToInt(value) - ToInt(Kind::NBreve)));
}

/// How many flags or beams a note of that value has.
constexpr int CountFlags(Kind value)
{
    return std::max(0, ToInt(value) - ToInt(Kind::NSemiminima));
}

/// The accidental in force for each letter, from E, in one layer of a measure: the kind code of a natural, sharp,
/// flat, double sharp or double flat, or `kNothingWritten`.
using AccidentalStates = std::array<int, 7>;
constexpr int kNothingWritten = 19;
constexpr AccidentalStates kNoAccidentalsWritten = {19, 19, 19, 19, 19, 19, 19};

class Abbellimento;

class Nota : public Figura {
public:
    static constexpr int kPlainStem = 20;
    static constexpr int kSmallStem = 10;

    explicit Nota(Kind value, int step = 0);
    /// A note of no value class, which only takes the time given.
    explicit Nota(double nominal);
    /// Of no value class and no time, as a chord begins.
    Nota() : Nota(0.0) {}

    /// For a chord, that of its notes.
    Kind GetValue() const { return m_value; }
    /// Keeps all else: its signs, spanners and syllables.
    void SetValue(Kind value);
    float GetNominalDuration() const override
    {
        return m_value == Kind::Nota ? Figura::GetNominalDuration() : GetNoteDuration(m_value);
    }

    HeadKind GetHeadKind() const { return m_headKind; }
    void SetHeadKind(HeadKind kind) { m_headKind = kind; }
    /// The text of an alphanumeric head.
    std::string_view GetHeadCode() const { return {m_headText.data(), m_headLength}; }
    void SetHeadCode(std::string_view text)
    {
        text = text.substr(0, m_headText.size());
        std::ranges::copy(text, m_headText.begin());
        m_headLength = static_cast<std::uint8_t>(text.size());
    }
    /// In the music font; 0 for an alphanumeric head.
    GlyphCode GetHeadGlyph() const { return IsAlphanumeric(m_headKind) ? 0 : m_headGlyph; }

    /// Positive upwards; always 0 for a breve or a whole note.
    int GetStemLength() const { return m_stem; }
    void SetStemLength(int length)
    {
        if (m_value != Kind::NBreve && m_value != Kind::NSemibreve)
            m_stem = length;
    }
    /// The plain stem, before the formatting rules have given it a length: 10 units at cue size, else 20.
    void SetStemUp() { SetStemLength(IsSmall() ? kSmallStem : kPlainStem); }
    void SetStemDown() { SetStemLength(IsSmall() ? -kSmallStem : -kPlainStem); }
    /// No stem at all, whatever the value: a chord draws the stem of its heads itself.
    void ClearStem() { m_stem = 0; }
    /// Moves the head sideways in the window shown, as a chord puts it on the other side of its stem.
    void ShiftX(int dx) { MovePos({dx, 0}); }
    /// Without a stem, whether it would point up.
    bool IsStemUp() const { return m_stem != 0 ? m_stem > 0 : GetStaffStep() < kMiddleLineStep; }
    /// With the length that the formatting rules give, and for `Side::Automatic` also their direction.
    void SetStem(Side side);
    void RefreshStem() { SetStem(m_stem > 0 ? Side::Above : Side::Below); }
    /// What a beamed group keeps of the stem that the note had of its own when the group took it in.
    void KeepOwnStem() { m_ownStem = m_stem; }
    /// The stem kept when the group took it in; false, changing nothing, when no group kept one.
    bool TakeBackOwnStem();
    /// Where the stem leaves the head.
    GPoint GetStemStart() const;
    int GetStemX() const;
    int GetStemY() const;
    /// Whether it draws flags of its own. Whoever makes a note sets it for a note that stands alone; a beam clears it
    /// for its notes and a chord for its heads. Only a value with flags takes it: for a breve to a quarter it stays.
    bool GetFlag() const { return m_flag; }
    void SetFlag(bool flag);

    bool IsAcciaccatura() const { return m_acciaccatura; }
    /// A slashed note is a grace note at cue size. The slash is drawn through a flag, and written for an eighth.
    void SetAcciaccatura(bool slashed);
    /// Whether a tie starts on it: each tie sets it on its start note and clears it when it leaves the note.
    bool IsTieStart() const { return m_tieStart; }
    void SetTieStart(bool tied) { m_tieStart = tied; }

    EspressComposta& GetEspressComposta() { return m_articulations; }
    const EspressComposta& GetEspressComposta() const { return m_articulations; }
    AlterazComposta& GetAlterazComposta() { return m_accidentals; }
    const AlterazComposta& GetAlterazComposta() const { return m_accidentals; }
    /// Has the formatting rules choose the side of its articulations, ornament and mute.
    void SetAutoPlacement();
    /// How far its head, stem and the signs under a slur reach on one side.
    int GetReachUnderSlur(bool above) const;
    /// Of its articulations and bowing signs that stand under the slurs, the one farthest out on that side in the
    /// formatting rules' order; none when there is none.
    const Indicazione* GetOutermostSign(bool above) const;

    // Its pitch follows from its clef, key and the accidentals written before it. Letters count from E (0) to D (6),
    // octaves from the E on the treble clef's bottom line, and positions on the line of fifths from F double flat (0)
    // to B double sharp (34).

    /// In diatonic steps from the treble clef's bottom line to the clef's bottom line.
    static int GetClefOffset(Kind clef);
    int GetLetter(Kind clef) const;
    int GetOctave(Kind clef) const;
    /// In semitones: +2 for a double sharp, -1 for a flat; 0 for a natural or a quarter tone.
    static int GetAccidentalShift(Kind accidental);
    int GetFifthsPosition(Kind clef, Kind accidental) const;
    /// What holds for the note's letter after its own accidentals, which the states take in.
    int GetEffectiveAccidental(int key, AccidentalStates& states, int letter) const;
    /// By `interval` fifths (12 or -12 an octave), in the key and clef of its staff in `measure`. The states follow
    /// the accidentals before and after transposing, in the old key and in the measure's key.
    void Transpose(const Battuta& measure, int interval, AccidentalStates& oldStates, int oldKey,
                   AccidentalStates& newStates, bool up);

    /// As any figure, and with the box of its head, stem and flags.
    void SetPos(const DrawObject* staff, GPoint point) override;
    using Figura::SetPos;
    void PlaceAt(int x) override;
    LayoutPass Layout(LayoutPass pass) override;
    /// Also without a stem, flags, slash, tie or trace; a breve takes its head again, and a breve or a whole note
    /// the right side of its head.
    void InitDefaults() override;
    void Draw() override;
    /// The head with its stem and flags, accidentals, dots and fingering: no ledger lines and no other sign.
    void DrawBody();
    CommandResult SymCommand(EditCommand& command) override;
    void FillLogEntry(EditCommand& entry) const override;
    DrawObject* GetAttachedFor(const EditCommand& command) override;
    bool Inspect() override;
    using Figura::SelectAt;
    /// As a figure's, and besides: with `flag` 5 or 6 a click on the head takes the note, and with 0 a click beside
    /// it also reaches the note's own signs.
    int SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path) override;
    /// As a figure's, and besides: the note for `flag` 5 or 6, and with 0 the note's own signs by kind.
    int SelectByKind(const SelectionPath& path, int flag, DrawObject*& found) override;
    /// The base extents of the head alone.
    void SetHeadExtents() { SetBaseExtents(GetHeadExtents()); }
    /// The base extents of the head with its stem and flags, by the value of the note; a note of no value keeps
    /// them.
    virtual void UpdateStemExtents();
    /// Placed again where it stands after only its stem's length has changed: the head and the stem's foot that the
    /// rules chose stay, unless the note is traced, when the rules are asked again for the debugger to show.
    virtual void FitStem();
    void Accept(SymbolVisitor& visitor) const override { visitor.Visit(*this); }
    void WriteMidi(FigureMidiWriter& writer) override { writer.WriteNota(*this); }
    /// Beside the head, as the layout puts them; a beam asks where they will be before the note is laid out.
    virtual void PlaceAccidentals();
    /// Where the flags at the tip of its stem stand; none when it shows none.
    std::optional<GRect> GetFlagsBox() const;

protected:
    /// What a chord does itself instead of its notes.
    virtual void ArrangeHeads();
    /// What a new note of its value has before its first layout.
    void InitValueDefaults();
    void StackSigns(LayoutPass pass);
    void DrawStemAndFlags(GPoint foot) const;
    void DrawStem(GPoint foot) const;
    /// At the tip of the stem, when it has a stem and shows its flags.
    void DrawOwnFlags() const;
    void AddStemExtents(Extents& extents) const;

private:
    friend class Accordo;

    /// While the note is traced, shows how the rules would give its stem's length, before its head is chosen.
    void ShowStemLengthRule() const;
    void ChooseHead();
    Extents GetHeadExtents() const;
    /// `inside` tells whether the articulations stand within the staff; a rule that names no place keeps it.
    /// `offset` is the last that the rules gave: an articulation without a rule of its own keeps it.
    void StackSign(Indicazione& sign, bool& inside, GPoint& offset);
    void GiveFingeringRoom(Indicazione& fingering);
    // The steps that stack one kind of sign beside the note, each on the side that the sign's placement gives, with
    // the offsets that the formatting rules give it.
    void PlaceArticulation(Indicazione& articulation, bool inside, GPoint offset);
    void PlaceOrnament(Abbellimento& ornament, GPoint offset);
    void PlaceFingering(Indicazione& fingering);
    void PlaceMute(Indicazione& mute);
    void PlaceHarmonics(Indicazione& harmonics);
    /// Not an arco whose word is not shown.
    void PlaceInstrumentSign(Indicazione& sign, GPoint offset);
    void PlaceBowDirection(Indicazione& sign, GPoint offset);
    void PlaceBowPart(Indicazione& sign, GPoint offset);
    void PlaceBowPosition(Indicazione& sign, GPoint offset);
    void PlaceStringNumber(Indicazione& number, GPoint offset);
    /// The tremolo strokes across the stem.
    void PlaceTremolo();
    void DrawHead() const;
    void DrawLedgerLines() const;
    void DrawFlags(GPoint tip) const;
    /// The note commands themselves; `SymCommand` reports those that run out of memory.
    CommandResult RunNoteCommand(EditCommand& command);
    CommandResult Resize(const EditCommand& command);
    CommandResult AttachTechnique(EditCommand& command, std::unique_ptr<Indicazione> sign);
    CommandResult AddArticulation(EditCommand& command, Kind kind);
    CommandResult AddAccidental(EditCommand& command, Kind kind);

    Kind m_value;
    HeadKind m_headKind = HeadKind::Classic;
    int m_stem = 0;
    std::optional<int> m_ownStem;  ///< kept when a beamed group took it in
    GPoint m_stemSides;
    GlyphCode m_headGlyph = 0;
    bool m_acciaccatura = false;
    bool m_flag = false;
    bool m_tieStart = false;
    Extents m_underSlur;
    std::array<char, 3> m_headText{};  ///< at most three characters, kept in place
    std::uint8_t m_headLength = 0;
    EspressComposta m_articulations{*this};
    AlterazComposta m_accidentals{*this};
};

using NBreve = OfKind<Nota, Kind::NBreve>;
using NSemibreve = OfKind<Nota, Kind::NSemibreve>;
using NMinima = OfKind<Nota, Kind::NMinima>;
using NSemiminima = OfKind<Nota, Kind::NSemiminima>;
using NCroma = OfKind<Nota, Kind::NCroma>;
using NSemicroma = OfKind<Nota, Kind::NSemicroma>;
using NBiscroma = OfKind<Nota, Kind::NBiscroma>;
using NSemibiscroma = OfKind<Nota, Kind::NSemibiscroma>;
using NFusa = OfKind<Nota, Kind::NFusa>;

}  // namespace partora
