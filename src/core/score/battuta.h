/// A measure of one part: a header for each staff, up to twelve layers, its bar line and its own signs.
#pragma once

#include "core/score/layer.h"
#include "core/score/pentagramma.h"
#include "symbols/barra.h"
#include "symbols/intestazione.h"
#include "symbols/measure_signs.h"
#include "symbols/transposition.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace partora {

class Spartito;

/// In whole notes. Tuplets do not add up exactly.
constexpr float kTimeTolerance = 0.001F;

enum class JustificationType { Logarithmic, Linear, NotSet };

struct Justification {
    JustificationType type = JustificationType::NotSet;
    double value = 0;
    bool done = false;  ///< until the music of the measure changes
};

/// A measure has room for one sign in each. `Count` holds the measures that a generic rest stands for, or a number
/// over the measure; `RepeatCount` the measures that a measure repeat sign repeats.
enum class MeasureSlot { Count, Scansion, Label, Jump, SegnoOrCoda, TempoMark, RepeatCount };

/// What the transposition dialog asks for.
struct Transposition {
    std::optional<Kind> clef;
    int stepShift = 0;
    std::optional<Interval> interval;
    bool preferSharps = false;
    /// Asked for with the interval, though the dialog never shows the box; nothing acts on it.
    bool adjustToKey = false;
    int staff = 0;  ///< from 1; 0 for all
};

/// The numbers by which lecterns turn pages.
struct PageTurnNumbers {
    int line = 0;
    int lectern = 0;
    int third = 0;
};

class Battuta : public DrawObject {
public:
    /// With a treble clef (below it a bass and a mezzo-soprano clef), 4/4 and a single bar line.
    explicit Battuta(int staves = 1);
    ~Battuta() override;

    Spartito* GetSpartito() const { return m_part; }
    MeasureKey Key() const { return m_key; }
    MeasurePosition Position() const { return m_position; }
    SelectionPath GetPath() const;
    /// Its sound, in the track that the writer is writing: the conductor's meter and tempo, or one voice.
    void WriteMidi(ScoreMidiWriter& writer) const { writer.WriteMeasure(*this); }

    int GetNumPentagrammi() const { return m_headers.GetCount(); }
    /// A count outside 1..3 stands for 1. A new staff below the first takes a bass clef, a third a mezzo-soprano
    /// clef, both with no key and the first staff's meter. The header of a staff taken away comes back with it.
    void SetNumPentagrammi(int count);
    /// A staff that does not exist stands for the last.
    Intestazione& GetIntestazione(int staff) const;
    const Pentagramma& GetStaff(int staff) const;
    const Meter& GetMeter() const { return GetIntestazione(0).GetMeter(); }
    /// In whole notes, as its first staff's time signature gives it.
    double GetDuration() const
    {
        return static_cast<double>(GetMeter().numerator) / static_cast<double>(GetMeter().denominator);
    }
    /// How long a whole note lasts at its tempo mark, in milliseconds.
    float GetWholeMillis() const;
    /// What holds at its end on that staff: its header, changed by the last clef and key signature within it (layer
    /// by layer, in playing order). The next measure's header takes up from it.
    StaffContext BuildEndHeader(int staff) const;
    std::vector<StaffContext> BuildEndHeaders() const;
    bool SameHeader(const Battuta& other) const;

    /// The headers of its staves, from the first.
    const Lista<Intestazione>& GetIntestazioni() const { return m_headers; }
    void SetChiave(int staff, const Chiave& clef) { GetIntestazione(staff).SetChiave(clef); }
    const Chiave& GetChiave(int staff) const { return GetIntestazione(staff).GetChiave(); }
    void SetTipoArmatura(int staff, int key) { GetIntestazione(staff).SetTipoArmatura(key); }
    /// The key code goes to the staff's header as it is; the key draws it modulo 15.
    void SetIntestazioneSpazio(int staff, int key) { SetTipoArmatura(staff, key); }
    /// The key code of the staff's header.
    int GetArmatura(int staff) const { return GetIntestazione(staff).GetTipoArmatura(); }
    /// The meter of every staff, also of those set aside by a lower staff count, as "4/4" writes it.
    void SetTempo(std::string_view text);
    /// Copies the first staff's time signature into `into`.
    Tempo& GetTempo(Tempo& into) const;
    /// The staff's header takes the clef, key and meter of `header`.
    void CopyIntestazione(int staff, const Intestazione& header) { GetIntestazione(staff).Copy(header); }
    /// The same for each of its staves, from the first, as far as `headers` reaches.
    void CopyIntestazioni(std::span<const Intestazione* const> headers);

    Barra& GetBarra() { return m_bar; }
    const Barra& GetBarra() const { return m_bar; }
    void ChangeBarra(const Barra& bar)
    {
        m_bar = bar;
        m_bar.SetStaffLines(GetStaff(0).GetLines());
    }
    /// A new bar line of that kind (`Barra::GetBarKind`); a single one for any other value.
    Barra& SetBarra(int barKind)
    {
        ChangeBarra(Barra::OfBarKind(barKind));
        return m_bar;
    }
    void ChangeBarra(int barKind) { SetBarra(barKind); }

    DrawObject* GetSign(MeasureSlot slot) const { return m_signs[static_cast<int>(slot)].get(); }
    void SetSign(MeasureSlot slot, std::unique_ptr<DrawObject> sign)
    {
        m_signs[static_cast<int>(slot)] = std::move(sign);
    }
    /// Copies the signs of those slots, which must not be the scansion's, where it has none of its own.
    void TakeMissingSigns(const Battuta& other, std::initializer_list<MeasureSlot> slots);
    /// Empty when there is no such sign. Not for the scansion or the tempo mark.
    std::string GetSignText(MeasureSlot slot) const;
    const Movimento* GetMovimento() const { return static_cast<Movimento*>(GetSign(MeasureSlot::TempoMark)); }
    /// The tempo mark over the measure, which the MIDI conversion reads and the readers give; null for none.
    Movimento* GetTempoMark() const { return static_cast<Movimento*>(GetSign(MeasureSlot::TempoMark)); }
    void SetTempoMark(std::unique_ptr<Movimento> mark) { SetSign(MeasureSlot::TempoMark, std::move(mark)); }
    /// The number that a generic rest or a number over the measure shows, in its own slot.
    void SetNumGrande(std::unique_ptr<DrawObject> number) { SetSign(MeasureSlot::Count, std::move(number)); }
    DrawObject* GetNumGrande() const { return GetSign(MeasureSlot::Count); }
    void SetScansione(std::unique_ptr<DrawObject> scansion) { SetSign(MeasureSlot::Scansion, std::move(scansion)); }

    /// The spacing of a layer, in hundredths of a drawing unit, for the whole score ("Main") or a part, in the current
    /// view kind or the one given: where it starts as justified ("Offset") or as stretched to its line
    /// ("BreakOffset"), and what the user added ("Space"). The layer must be below `kMostLayers`.
    int GetMainOffset(int layer) { return LayerSpacing(layer, ViewScope::FullScore, {}, &Spacing::automatic); }
    void SetMainOffset(int layer, int value)
    {
        LayerSpacing(layer, ViewScope::FullScore, {}, &Spacing::automatic) = value;
    }
    void SetMainOffsetFor(int layer, int value, ViewKind kind)
    {
        LayerSpacing(layer, ViewScope::FullScore, kind, &Spacing::automatic) = value;
    }
    int GetPartOffset(int layer) { return LayerSpacing(layer, ViewScope::Part, {}, &Spacing::automatic); }
    void SetPartOffset(int layer, int value) { LayerSpacing(layer, ViewScope::Part, {}, &Spacing::automatic) = value; }
    void SetPartOffsetFor(int layer, int value, ViewKind kind)
    {
        LayerSpacing(layer, ViewScope::Part, kind, &Spacing::automatic) = value;
    }
    int GetMainBreakOffset(int layer) { return LayerSpacing(layer, ViewScope::FullScore, {}, &Spacing::lineBreaking); }
    void SetMainBreakOffset(int layer, int value)
    {
        LayerSpacing(layer, ViewScope::FullScore, {}, &Spacing::lineBreaking) = value;
    }
    int GetPartBreakOffset(int layer) { return LayerSpacing(layer, ViewScope::Part, {}, &Spacing::lineBreaking); }
    void SetPartBreakOffset(int layer, int value)
    {
        LayerSpacing(layer, ViewScope::Part, {}, &Spacing::lineBreaking) = value;
    }
    int GetSpaceMain(int layer, ViewKind kind)
    {
        return LayerSpacing(layer, ViewScope::FullScore, kind, &Spacing::user);
    }
    void SetSpaceMain(int layer, int value, ViewKind kind)
    {
        LayerSpacing(layer, ViewScope::FullScore, kind, &Spacing::user) = value;
    }
    void SetCurSpaceMain(int layer, int value)
    {
        LayerSpacing(layer, ViewScope::FullScore, {}, &Spacing::user) = value;
    }
    int GetSpacePart(int layer, ViewKind kind) { return LayerSpacing(layer, ViewScope::Part, kind, &Spacing::user); }
    void SetSpacePart(int layer, int value, ViewKind kind)
    {
        LayerSpacing(layer, ViewScope::Part, kind, &Spacing::user) = value;
    }
    void SetCurSpacePart(int layer, int value) { LayerSpacing(layer, ViewScope::Part, {}, &Spacing::user) = value; }

    PerLayout<bool> lineBreak;  ///< the line ends with this measure
    PerLayout<Justification> justification;
    /// The justification of the whole score ("Main") or of a part, in the view kind given or ("Cur") in the current
    /// one. A layout is 0 for the whole score and 1 for a part; any other reads as not justified and takes nothing.
    bool IsJustified(int layout, ViewKind kind) const;
    void SetJustified(int layout, ViewKind kind, bool value);
    double GetMainJust(ViewKind kind) const { return JustificationOf(ViewScope::FullScore, kind).value; }
    void SetMainJust(double value, ViewKind kind) { JustificationOf(ViewScope::FullScore, kind).value = value; }
    double GetCurMainJust() const { return JustificationOf(ViewScope::FullScore).value; }
    void SetCurMainJust(double value) { JustificationOf(ViewScope::FullScore).value = value; }
    double GetPartJust(ViewKind kind) const { return JustificationOf(ViewScope::Part, kind).value; }
    void SetPartJust(double value, ViewKind kind) { JustificationOf(ViewScope::Part, kind).value = value; }
    double GetCurPartJust() const { return JustificationOf(ViewScope::Part).value; }
    void SetCurPartJust(double value) { JustificationOf(ViewScope::Part).value = value; }
    JustificationType GetMainJustType(ViewKind kind) const { return JustificationOf(ViewScope::FullScore, kind).type; }
    void SetMainJustType(JustificationType type, ViewKind kind)
    {
        JustificationOf(ViewScope::FullScore, kind).type = type;
    }
    JustificationType GetCurMainJustType() const { return JustificationOf(ViewScope::FullScore).type; }
    void SetCurMainJustType(JustificationType type) { JustificationOf(ViewScope::FullScore).type = type; }
    JustificationType GetPartJustType(ViewKind kind) const { return JustificationOf(ViewScope::Part, kind).type; }
    void SetPartJustType(JustificationType type, ViewKind kind) { JustificationOf(ViewScope::Part, kind).type = type; }
    JustificationType GetCurPartJustType() const { return JustificationOf(ViewScope::Part).type; }
    void SetCurPartJustType(JustificationType type) { JustificationOf(ViewScope::Part).type = type; }
    PageTurnNumbers pageTurn;
    void SetNPFirst(int line) { pageTurn.line = line; }
    int GetNPFirst() const { return pageTurn.line; }
    void SetNPSecond(int lectern) { pageTurn.lectern = lectern; }
    int GetNPSecond() const { return pageTurn.lectern; }
    void SetNPThird(int third) { pageTurn.third = third; }
    int GetNPThird() const { return pageTurn.third; }
    /// Also those of its multi-measure rest.
    void ClearNPValues();

    /// Those made so far: at least two.
    const Lista<Layer>& GetLayers() const { return m_layers; }
    /// Makes it on first use. An index outside the twelve, as a damaged log or file may give, stands for the first
    /// layer, as it does for `GetFiguraNum`.
    Layer& GetLayer(int index);
    /// A measure that is only read has no layer that was not made yet: that is null, as is any index outside them.
    const Layer* GetLayer(int index) const { return m_layers.GetAt(index); }
    int CountLayers() const;
    /// The most figures that one of its layers holds, a beamed group counting its members and a chord as one.
    int GetMaxLayerCount() const;
    bool SecondLayerUsed() const;
    bool HasSecondVoice() const { return SecondLayerUsed(); }
    /// The figure numbered `number` at the top of a layer. A layer below 0 or above the last stands for the first.
    Figura* GetFiguraNum(int layer, int number) const;
    /// Also within beamed groups; none for a layer that cannot be.
    Figura* FindFiguraNested(int layer, int number) const;
    /// Also among the notes of chords, which come before their chord.
    Figura* FindFiguraAll(int layer, int number) const;
    /// Appends it to the layer, which it makes when needed, and answers the layer's count of top-level figures.
    int AddFigura(std::unique_ptr<Figura> figure, int layer);
    /// The sequence number that the layer gives its next figure; the layer must exist.
    void SetLayerNextNum(int layer, int number) { m_layers.GetAt(layer)->SetNextNum(number); }
    int GetLayerNextNum(int layer) const { return m_layers.GetAt(layer)->GetNextNum(); }
    /// Its place among the top-level figures of the layer, from 0; -1 when it is not there. A layer below 0 stands
    /// for the first.
    int IndexInLayer(int layer, const Figura& figure) const;
    /// The first layer that holds it, at any depth; -1 when none does.
    int LayerOf(const Figura& figure) const;
    int GetFiguraLayer(const Figura& figure) const { return LayerOf(figure); }
    /// Writes the measure into the path, and where it holds the figure the layer and sequence numbers too.
    bool LocateFigura(SelectionPath& path, const Figura& figure) const;
    /// The figure of the path's layer (from 1) whose number is the path's inner one, or its first when the inner one
    /// is 0, within beamed groups too; none unless the path names this measure. The path's level becomes that of a
    /// figure at the top of a layer.
    Figura* FindByPosition(SelectionPath& path) const;
    /// The run of top-level figures of a layer that lie in the band, up to the first that does not after one that
    /// does. `first` takes the run's first figure while it names no measure yet; `last` always takes its last.
    bool SelectRange(const GRect& band, int layer, SelectionPath& first, SelectionPath& last) const;
    /// Every figure of `Layer::GetNested`, layer by layer.
    std::vector<Figura*> GetNested() const;

    /// Links every figure between the ends of a tuplet bracket to the bracket, so that it counts as played. Run before
    /// a time check or a justification.
    void ApplyTimeSignature();
    /// For each layer, how many beats it is too long; 0 when it fills the measure or is empty.
    std::vector<float> GetTimeDifferences();
    /// The first layer must fill the measure, and every other fill it or be empty.
    bool CheckTime();
    /// As `CheckTime`, and tells for each of the twelve layers whether it holds figures that do not fill the measure
    /// (flag 0; 1 for a layer that fills it, is empty or is not there) and how many beats it is too long (0 where
    /// the flag is 1). Either may be left out.
    bool CheckTime(std::array<std::uint8_t, kMostLayers>* flags, std::array<float, kMostLayers>* differences);
    /// Beams the layers that fill the measure, and takes the beams from those that do not.
    void UpdateLayers();
    /// Ends every layer that holds figures but falls short of the measure with rests. An empty first layer gets a
    /// measure rest; the other layers without figures stay absent.
    void CompleteLayers();
    /// Has the measure justified again, and beamed again if that is automatic.
    void MusicChanged();
    void InvalidateJustification();
    /// Spaces it on its own, keeping the user's spacing. Only a part view keeps the type and the value for it; the
    /// whole score keeps those of its columns.
    void Justify(JustificationType type, double value);
    void DissolveGroups();
    /// Empties the spanner table of each of its figures and of their members.
    void ClearSpannerTables();
    /// Gives every stem its length by the formatting rules; `ApplyRuskaStems` also its direction.
    void RefreshStems();
    /// Layers from the last to the first.
    void ApplyRuskaStems();
    /// Every layer counts its figures afresh, as `Layer::CountFigures` counts them; answers their sum.
    int CountFigures() const;

    CommandResult SymCommand(EditCommand& command) override;

    /// The insertions of the measure's commands, into the layer of that index, made when needed. Each answers the new
    /// figure's number, or 0 when the layer refuses it; `pending` learns what was inserted. A note replayed from the
    /// log beams its layer again even where beaming is not automatic.
    int InsNota(int step, Kind kind, int layer, int staff, Side stem, bool intoChord, Layer::InsertionPlace place,
                HeadKind head, int number, int chordNumber, bool replayed, EditCommand* pending = nullptr);
    /// Without a step, the rest takes its own.
    int InsPausa(std::optional<int> step, Kind kind, int layer, int staff, bool replaceSpace,
                 Layer::InsertionPlace place, int number, EditCommand* pending = nullptr);
    /// `ratio` is where the click fell between two figures, in percent.
    int InsSpazio(int layer, Layer::InsertionPlace place, int spaceCode, int staff, int ratio, int number,
                  EditCommand* pending = nullptr);
    int InsRipetizione(Kind kind, Layer::InsertionPlace place, int layer, int staff, int number,
                       EditCommand* pending = nullptr);
    /// A note of a value from the breve to the 128th; null for any other kind.
    static std::unique_ptr<Nota> NewNota(Kind kind);

    /// Beams the figures numbered `first` to `last` at the top of the layer of that index. Null when the layer or a
    /// figure is not there, or they cannot be beamed; one end may be a beamed group, which the new one takes in.
    GruppoNote* Note2GruppoNote(int layer, std::optional<GroupStems> stems, int first, int last);
    /// False, reported, for no group; true also when none of its layers holds it.
    bool GruppoNote2Note(const Figura* group);
    void DissolveLayerGroups(int layer);

    /// Each puts a new sign into its slot and answers whether it was made; a text that the sign refuses is reported
    /// and leaves the slot as it was.
    bool InsNumPausa(std::string_view text);
    bool InsNumUguale(std::string_view text);
    bool InsTSalto(std::string_view text);
    bool InsLettera(std::string_view text);
    bool InsScansione(int beats);
    /// The code of a segno or a coda command; any other changes nothing.
    bool InsSegnoCoda(int code);
    /// A metronome part is given when `value` and `count` both are not 0.
    bool InsMovimento(std::string_view text, int value, int dotted, int count);

    /// What a command of the measure's family acts on: a figure named by its arguments, its bar line, one of its
    /// signs or of its headers' clefs, keys and meter. Null for any other command, or when that is missing.
    DrawObject* FindCommandTarget(const EditCommand& command, int staff);
    /// Deletes a figure, a sign of a figure, or a sign of the measure.
    bool DeleteSym(const DrawObject& symbol) override;
    void ClearLayers();
    /// Gives a note, chord or rest another value of its own family, keeping its signs, spanners and syllables.
    /// Answers the figure that has the value (for a note of a chord, that note), or null when the value is of
    /// another family.
    Figura* ReplaceFigura(Figura& figure, Kind value);
    bool Inspect() override;

    /// Shifts the steps, then changes the key, then the clef. False when a key signature or a clef within the
    /// measure takes over from the new one, so that a range ends here; the clef is then left as it was.
    bool Transpose(const Transposition& how);
    /// The staff numbers of these count from 1, and 0 stands for every staff; a measure of one staff takes only 0.
    /// Every note on the staff, alone or in a chord, moves by `shift` steps.
    void ShiftSteps(int shift, int staffNumber);
    /// The header's key moves by the interval, and the notes of each layer follow up to a key signature within it,
    /// which goes when it gives the new key. False when such a key signature stands on the staff, or for a staff
    /// number that the measure does not offer.
    bool TransposeKey(Interval interval, int staffNumber, bool preferSharps);
    /// The header takes the clef of that index (treble, bass, baritone, tenor, alto, mezzo-soprano, soprano), and the
    /// notes of each layer move to keep their pitch up to a clef within it, which goes when it is the new one. False
    /// when such a clef stands on the staff, or for a staff number that the measure does not offer.
    bool ChangeClef(int clefIndex, int staffNumber);
    /// How many steps the notes move when a clef of `oldClef` gives way to one of `newClef`.
    static int ClefOffsetChange(Kind oldClef, Kind newClef);
    void MarkLinkedFigures(bool marked);
    void ColourLayer(bool coloured, int layer);
    /// Moves the figures of a layer of `other` to the end of one of this measure, and onto `staff` if one is given.
    /// Each takes a new number in its new layer; the members of its groups and chords keep theirs.
    void TakeLayer(Battuta& other, int source, int target, std::optional<int> staff = std::nullopt);
    /// The first two layers of `other` become its third and fourth.
    void TakeLayersAsFurther(Battuta& other);
    /// The figures of `other` that lie wholly on that staff move onto its first staff, each layer of them into its
    /// next layer from the first.
    void TakeStaff(Battuta& other, int staff);
    /// The first four layers of `other` move onto that staff, into the four layers that the staff has.
    void TakeIntoStaff(Battuta& other, int staff);
    /// The two exchange their places; the first two are never left out.
    void SwapLayers(int first, int second);
    /// Whether the figures of each layer lie on one staff.
    bool LayersOnOneStaff() const;
    /// Whether it may be folded into a multi-measure rest after `previous` (or first, for null).
    enum class Compression {
        HoldsNote = 0,
        Folds = 1,         ///< into the run of the measure before
        StartsRun = 2,     ///< its meter or a tempo mark sets it apart from the measure before
        OtherBarLine = 3,  ///< it ends with a bar line other than a single one
    };
    Compression CanCompress(const Battuta* previous) const;
    /// Fills a new measure as the multi-measure rest that stands for `count` measures from `first` to `last`.
    void BuildMultiRest(const Battuta& first, const Battuta& last, int count);
    /// The measures that it stands for as a multi-measure rest; 0 for any other measure.
    int GetCompressedCount() const { return m_compressedCount; }

    /// Decides what its headers show, and whether it shows its number, tempo mark and rehearsal letter.
    void SetBattuta(LineKind place, const Battuta* previous, bool leadsSystem);
    LineKind GetLineKind() const { return m_frame->place; }
    int GetHeaderWidth() const;
    /// What it needs after its header, at the current spacing: its widest layer that holds a figure, and its bar line.
    int GetContentWidth() const;
    /// Its header (the override when above 0, else its widest), its content, and what justification added or took
    /// away. A target other than 0 sets that adjustment so that the width is the target, and a later natural width
    /// keeps it. Answers the width.
    int ComputeWidth(int target = 0);
    /// The header width that the measures of its column share, then `ComputeWidth`.
    int UpdateWidth(int headerOverride, int target);
    /// In drawing units, for the current view.
    int GetAdjustment() const { return m_frame->adjustment; }
    void SetAdjustment(int adjustment) { m_frame->adjustment = adjustment; }
    /// `origin` lies on the bottom line of the first staff, at the bar line before it; `width` is its target width
    /// (`UpdateWidth`). `spread` adds room below each staff, to its distance.
    void Place(GPoint origin, int headerWidth, int width, int staffDistance, std::span<const int> spread = {});
    void LayoutFigures(LayoutPass pass);
    /// Every figure of every layer takes its stem by the formatting rules again and lays itself out where it stands,
    /// both passes; a reader gives each measure this once its figures are in.
    void ArrangeLayers();
    /// A tremolo or glissando of a note or chord of the layer reaches from it to the next note or chord, over spaces.
    /// With none, it is reported and goes.
    void AdjustTremolo(Figura& figure, int layer);
    void AdjustGlissato(Figura& figure, int layer);
    Extents GetExtents() const override { return m_frame->extents; }
    void Draw() override;
    /// Its headers and its bar line alone.
    void DrawFrame();
    /// Its signs: tempo, texts, scansion, and the number of a measure that begins a line.
    void DrawSigns();
    /// Once its figures are laid out where they stand, the marks over its staff rise a staff space clear of them: a
    /// tempo mark over high notes would otherwise be printed across their heads and ledger lines.
    void KeepMarksClearOfFigures() { PlaceSigns(true); }
    /// The signs that it shows, in the order in which they are drawn, its number last.
    std::vector<DrawObject*> GetShownSigns() const;
    /// How high above a measure that begins a line its number stands.
    static constexpr int kNumberHeight = 36;
    /// The number that it shows at the start of a line, or none.
    const NumBattuta* GetNumBattuta() const { return m_frame->number.get(); }
    /// 0 where it shows none.
    MeasurePosition GetShownNumber() const { return GetNumBattuta() ? GetNumBattuta()->GetNumber() : 0; }
    void Highlight() override;
    /// The frame drawn again leaves the screen as it was.
    void Unhighlight() override { Highlight(); }

    using DrawObject::SelectAt;
    DrawObject* SelectAt(GPoint point, SelObjType level);
    /// The staff whose middle line lies nearest that height; of two as near, the lower.
    int GetStaffAt(int y) const;
    /// The staff into which a click at that height inserts.
    int GetInsertionStaff(int y) const;
    /// Where a click puts an insertion into a layer.
    struct InsertionPoint {
        int mode = 0;  ///< in: 0 between figures, 1 into the nearest, 2 into one if the click hits it; out: 0 or 1
        bool inside = false;  ///< the click lies within the measure
        int step = 0;         ///< without its sign
        bool above = false;   ///< the step lies above the staff's bottom line
        int reference = 0;    ///< the sequence number of the figure after or into which it goes
        bool atStart = false;
        int staff = 0;
    };
    /// Makes the layer when it is not there yet. Between figures, the insertion ratio becomes how far the click lies
    /// from the figure before it towards the next. False, in mode 1, when the layer has no figure.
    bool LocateInsertion(GPoint point, int layer, InsertionPoint& place);
    /// In percent, as the last click between figures gave it.
    int GetInsertionRatio() const { return m_insertionRatio; }
    /// Writes into an insertion command where a click puts the new figure. False when there is nothing to put it into.
    bool LocateInsertion(GPoint point, EditCommand& command);
    /// The figure of layer index 1 nearest a click, as its sequence number, and whether the click lies before the
    /// first figure. False when that layer has no figure.
    bool LocateFiguraAt(GPoint point, int& reference, bool& atStart);

private:
    friend class ListaBattute;

    struct Frame {
        LineKind place = LineKind::Inside;
        bool leadsSystem = true;
        int headerWidth = 0;  ///< the override of the width rule
        int adjustment = 0;
        Extents extents{50, 50};
        std::unique_ptr<NumBattuta> number;
    };

    /// Null for a layer not yet made, or outside the twelve.
    const Layer* FindLayer(int index) const
    {
        return index >= 0 && index < kMostLayers ? m_layers.GetAt(index) : nullptr;
    }
    /// Without a view kind, that of the current view.
    Justification& JustificationOf(ViewScope scope, std::optional<ViewKind> kind = {})
    {
        return justification[GetLayoutSlot(scope, kind.value_or(CurView().CurViewKind))];
    }
    const Justification& JustificationOf(ViewScope scope, std::optional<ViewKind> kind = {}) const
    {
        return justification[GetLayoutSlot(scope, kind.value_or(CurView().CurViewKind))];
    }
    /// Without a view kind, that of the current view.
    int& LayerSpacing(int layer, ViewScope scope, std::optional<ViewKind> kind, int Spacing::*member)
    {
        return GetLayer(layer).Offsets()[GetLayoutSlot(scope, kind.value_or(CurView().CurViewKind))].*member;
    }
    bool IsSignShown(MeasureSlot slot) const;
    void MoveLayer(Battuta& other, int source, int target, std::optional<int> staff, bool renumber);
    void SpanToNextNote(Figura& figure, int layer, Kind ornamentKind, const char* method);
    /// `ChangeClef` to a clef of any kind.
    bool ChangeClefTo(Kind clef, int staffNumber);
    /// With `clearOfFigures`, the marks over the staff rise clear of the figures as they are laid out.
    void PlaceSigns(bool clearOfFigures = false);
    /// The ink of each of its figures as they are placed.
    std::vector<GRect> GetFigureBoxes() const;
    /// How far the mark must rise to keep a staff space clear above those of `figures` that stand beneath it.
    static int GetRiseClearOf(DrawObject& mark, std::span<const GRect> figures);
    CommandResult InsertFigure(EditCommand& command);
    CommandResult Beam(EditCommand& command);
    CommandResult ChangeSpacing(const EditCommand& command);
    CommandResult SetSignFor(const EditCommand& command);
    bool SetCount(Kind kind, std::string_view text, const char* method);

    Spartito* m_part = nullptr;
    MeasureKey m_key = MeasureKey::None;
    MeasurePosition m_position = 1;
    Lista<Intestazione> m_headers;
    std::vector<std::unique_ptr<Intestazione>> m_setAside;  ///< of staves taken away, the last first
    Lista<Layer> m_layers;
    Barra m_bar{Kind::BSingola};
    std::array<std::unique_ptr<DrawObject>, 7> m_signs;
    std::unique_ptr<Battuta> m_multiRest;
    int m_compressedCount = 0;
    int m_insertionRatio = 0;
    PerView<Frame> m_frame;
};

}  // namespace partora
