/// The signs that belong to a measure as a whole.
#pragma once

#include "core/graphics/text.h"
#include "symbols/nota.h"

#include <memory>
#include <optional>

namespace partora {

/// A segno, a coda, a rehearsal letter, a jump text, or the count over a measure.
class Riferimento : public Text {
public:
    /// A count of measures that is no number, or too large a one, stays blank. A coda or a segno is a character of
    /// the music font, and as tall as that font, as any text is as tall as its own.
    explicit Riferimento(Kind kind, std::string_view text = {});

    /// A count over the measure is placed as a numeral is: in the music fonts it takes their fixed heights.
    using DrawObject::SetPos;
    void SetPos(GPoint point) override;
    Extents GetExtents() const override;

protected:
    void Changed() override { m_heights.reset(); }

private:
    GPoint GetPenOffset() const override;
    bool IsCount() const;

    std::optional<std::pair<int, int>> m_heights;  ///< of a count, fixed by its place
};

using Coda = OfKind<Riferimento, Kind::Coda>;
using Segno = OfKind<Riferimento, Kind::Segno>;
/// The creator gives it its letter.
using Lettera = OfKind<Riferimento, Kind::Lettera>;
using TSalto = OfKind<Riferimento, Kind::TSalto>;
/// The words of a tempo mark.
using TMovimento = OfKind<Riferimento, Kind::TMovimento>;
/// A large number that is shown and never written.
using NumGrande = OfKind<Riferimento, Kind::TNumerico>;
using NumPausa = OfKind<Riferimento, Kind::NumPausa>;
using NumUguale = OfKind<Riferimento, Kind::NumUguale>;

/// The number of a measure, shown above the first measure of each line but the first.
class NumBattuta : public TNumerico {
public:
    explicit NumBattuta(MeasurePosition number) : TNumerico(FontSlot::Text, Kind::NumBattuta) { SetNumber(number); }
};

/// One bar for each beat that the conductor gives; none until its creator gives the count.
class Scansione : public DrawObject {
public:
    explicit Scansione(int beats = 0) : DrawObject(Kind::Scansione), m_beats(std::clamp(beats, 0, 99)) {}

    int GetBeats() const { return m_beats; }
    Extents GetExtents() const override;
    void Draw() override;

private:
    int m_beats;
};

/// A metronome mark: "(", a small note of the beat, "=", the beats per minute and ")", each a drawable of its own,
/// laid out from left to right.
class Metronomo : public DrawObject {
public:
    Metronomo();
    /// A mark of that beat and number; a beat that names no note leaves it without one, a negative number without
    /// one.
    Metronomo(Kind beat, bool dotted, int perMinute);
    Metronomo(const Metronomo& other);
    Metronomo& operator=(const Metronomo& other);
    ~Metronomo() override;

    /// False, and no note, for a code from outside the breve to the 128th.
    bool SetNota(Kind beat, bool dotted);
    /// False, and nothing changed, for a negative number or one of more than twenty digits.
    bool SetNumero(int perMinute);

    /// None until a note is set.
    const Nota* GetNota() const { return m_note.get(); }
    /// `Kind::None` without a note.
    Kind GetBeat() const;
    bool IsDotted() const;
    /// -1 until a number is set.
    int GetNumero() const { return m_number.GetNumber(); }
    /// With a note and a number, it gives a tempo.
    bool IsValid() const { return m_note && GetNumero() > 0; }

    /// In whole notes, each dot adding half of what the last one added; 0 without a note.
    float GetBeatDuration() const;
    /// The length of a whole note at this tempo.
    float GetWholeMillis() const;

    using DrawObject::SetPos;
    /// Lays its pieces out from `point`, each a small gap after the one before, and ")" right after the number.
    void SetPos(GPoint point) override;
    /// Up and down, those of the note and the number, and a unit below; to the right, the widths of the pieces and
    /// four units for each.
    Extents GetExtents() const override;
    void Draw() override;

    const Text& GetOpening() const { return m_opening; }
    const Text& GetEquals() const { return m_equals; }
    const TNumerico& GetNumber() const { return m_number; }
    const Text& GetClosing() const { return m_closing; }

private:
    TNumerico m_number{FontSlot::Text};
    std::unique_ptr<Nota> m_note;
    Text m_opening{FontSlot::Text};
    Text m_closing{FontSlot::Text};
    Text m_equals{FontSlot::Text};
};

/// A tempo mark: a text, and after it a metronome mark or none.
class Movimento : public DrawObject {
public:
    /// A metronome mark that gives no tempo counts as none.
    explicit Movimento(std::string text = {}, std::optional<Metronomo> metronome = std::nullopt);

    const std::string& GetText() const { return m_text; }
    const std::optional<Metronomo>& GetMetronomo() const { return m_metronome; }
    /// A new metronome mark, without a note, in place of any it has. Always true.
    bool SetMetronomo()
    {
        m_metronome.emplace();
        return true;
    }
    void RemoveMetronomo() { m_metronome.reset(); }
    /// With a metronome mark, gives it the number and then the note, and answers false as soon as either is refused,
    /// before the text changes. Without one, only the text changes.
    bool SetMovimento(std::string text, Kind beat, bool dotted, int perMinute);
    /// 0 without a metronome mark that gives a tempo.
    float GetWholeMillis() const { return m_metronome && m_metronome->IsValid() ? m_metronome->GetWholeMillis() : 0; }

    /// The form that the metronome dialog edits: "Allegro*30120" is the text, the beat, its dot and the number.
    std::string ToDialogText() const;
    /// Without a whole tail after the last "*", only the text changes.
    void SetDialogText(std::string_view text);

    /// Where its metronome mark starts: a small gap after the text.
    GPoint GetMarkPen() const;
    /// Its metronome mark laid out where it is drawn; none without one.
    std::optional<Metronomo> GetPlacedMark() const;

    using DrawObject::SetPos;
    /// Its metronome mark follows, a small gap after the text.
    void SetPos(GPoint point) override;
    Extents GetExtents() const override;
    void Draw() override;
    bool Inspect() override;

private:
    std::string m_text;
    std::optional<Metronomo> m_metronome;
};

}  // namespace partora
