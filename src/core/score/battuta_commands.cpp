// The edit commands of a measure.
#include "core/error_manager.h"
#include "core/score/spartito.h"
#include "symbols/pausa.h"

namespace partora {
namespace {

// Relies on the values of Kind lying in the same order as the commands they are counted from. An
// offset of 0 gives the first kind itself. No range is checked here, so the caller must have
// narrowed the command first.
Kind operator+(Kind first, int place)
{
    return static_cast<Kind>(ToInt(first) + place);
}

// The sign travels in an argument of its own: a step of 3 with the flag at 0 gives -3.
int GetStep(const EditCommand& command)
{
    return command.ArgV[kArgStepIsPositive] ? command.ArgV[kArgStep] : -command.ArgV[kArgStep];
}

/// The insertion that the command asks of the measure. Answers the new figure's number, 0 when it is refused.
int InsertInto(Battuta& measure, EditCommand& command)
{
    const auto& args = command.ArgV;
    const Cmd id = command.CommandId;
    const Layer::InsertionPlace place{args[kArgReference], args[kArgAtStart] != 0};
    // Commands count layers from 1, the measure from 0, so layer 1 becomes index 0. InsertFigure
    // has checked the range before this subtraction.
    const int layer = args[kArgLayer] - 1;
    const int staff = args[kArgStaff];
    const int number = args[kArgSequenceNumber];
    const auto stem = static_cast<Side>(args[kArgStemMode]);
    // These tests depend on the order of the command values. Notes come first, then the space is
    // singled out, then everything from RepeatBeat up is a repeat; what falls through to the end
    // is taken for a rest. SymCommand lets in nothing below FirstNote or above RepeatHalfMeasure.
    if (id <= Cmd::LastNote) {
        // A head number out of range is pulled to the nearest end, so -1 becomes 0 and the cast
        // yields a value below kHeadKinds.
        const auto head = static_cast<HeadKind>(std::clamp<int>(args[kArgHeadKind], 0, kHeadKinds - 1));
        return measure.InsNota(GetStep(command), Kind::NBreve + (id - Cmd::FirstNote), layer, staff, stem,
                               args[kArgInto] != 0, place, head, number, args[kArgChordNumber], command.IsUndo,
                               &command);
    }
    if (id == Cmd::Space)
        return measure.InsSpazio(layer, place, args[kArgSpaceCode], staff, args[kArgSpaceSize], number, &command);
    if (id >= Cmd::RepeatBeat)
        return measure.InsRipetizione(Kind::RipTempo + (id - Cmd::RepeatBeat), place, layer, staff, number, &command);
    // For a rest, the stem argument tells whether the step counts: with Side::Automatic the step
    // is passed on as absent, not as 0.
    const std::optional<int> step = stem == Side::Automatic ? std::nullopt : std::optional(GetStep(command));
    return measure.InsPausa(step, Kind::PQuattroBattute + (id - Cmd::FirstRest), layer, staff, args[kArgInto] != 0,
                            place, number, &command);
}

// Takes the number as commands carry it, counted from 1. Check it before subtracting 1, as 0 would
// become index -1.
bool IsLayerNumber(int number)
{
    return number >= 1 && number <= kMostLayers;
}

/// Null, reported, when the text is no count.
std::unique_ptr<DrawObject> MakeCount(Kind kind, const std::string& text, const char* method)
{
    auto count = std::make_unique<Riferimento>(kind, text);
    // A measure repeat's count is written in the main music font.
    if (kind == Kind::TNumerico)
        count->SetFont(FontSlot::Music);
    // The sign is built first and then asked what text it holds. An empty answer means refusal,
    // and the unique_ptr frees the sign on the way out.
    if (!count->GetText().empty())
        return count;
    ReportError(ErrorArea::General, "EC_CMD_FAULT", "Battuta", method);
    return nullptr;
}

}  // namespace

// Sorts the command by ranges of its number, and the first match wins. Figures and signs go to
// their own methods, bar lines are recognised by Barra, keys and meters go to the headers of all
// staves, and what the switch does not know goes to the header of one staff.
CommandResult Battuta::SymCommand(EditCommand& command)
{
    const Cmd id = command.CommandId;
    if (IsBetween(id, Cmd::FirstNote, Cmd::RepeatHalfMeasure))
        return InsertFigure(command);
    if (IsBetween(id, Cmd::MeasureCount, Cmd::TempoMark))
        return SetSignFor(command);
    if (const std::optional<Barra> bar = Barra::FromCommand(command)) {
        ChangeBarra(*bar);
        return CommandResult::Done;
    }
    if (IsBetween(id, Cmd::FirstKey, Cmd::TimeSignature)) {
        // The text is tried before the loop, so a meter that cannot be read is refused with no
        // header changed.
        if (id == Cmd::TimeSignature && !Meter::FromText(command.Text))
            return CommandResult::Refused;
        // A key or meter command reaches every staff, unlike the clef commands below, which name
        // one.
        for (Intestazione& header : m_headers)
            header.SymCommand(command);
        InvalidateJustification();
        return CommandResult::Done;
    }
    switch (id) {
    case Cmd::Beam:
    case Cmd::Unbeam: return Beam(command);
    case Cmd::UnbeamMeasure: DissolveGroups(); return CommandResult::Done;
    case Cmd::ClearMeasure: ClearLayers(); return CommandResult::Done;
    case Cmd::Wider:
    case Cmd::Narrower: return ChangeSpacing(command);
    default: {
        // A clef command from a log or a file may name a staff that the measure does not have.
        const int staff = command.Path1.staffPosition;
        if (staff < 0 || staff >= GetNumPentagrammi())
            return CommandResult::Refused;
        return GetIntestazione(staff).SymCommand(command);
    }
    }
}

// Finds the object that a command stands for, or null when there is none. The measure or its
// layers keep ownership. The staff matters to clefs and keys alone; the other branches ignore it.
DrawObject* Battuta::FindCommandTarget(const EditCommand& command, int staff)
{
    const Cmd id = command.CommandId;
    const auto& args = command.ArgV;
    // Expects a layer index counted from 0. The range is tested before the lookup, so an index
    // such as -1 gives null.
    const auto inLayer = [&](int layer, int number) -> DrawObject* {
        return layer >= 0 && layer < kMostLayers ? GetFiguraNum(layer, number) : nullptr;
    };
    // When the space code argument repeats the command's own number, the clef or key is looked up
    // as a figure of the first layer, by its sequence number. Otherwise the header's own object is
    // meant.
    const auto headerOr = [&](DrawObject& own) -> DrawObject* {
        return static_cast<Cmd>(args[kArgSpaceCode]) == id ? inLayer(0, args[kArgSequenceNumber]) : &own;
    };
    // The old bass clef command names nothing.
    constexpr Cmd kOldBassClef = Cmd::FirstClef + 6;
    // Beam stores the number of the new group in kArgSequenceNumber, and this lookup relies on it.
    if (id == Cmd::Beam)
        return inLayer(args[0] - 1, args[kArgSequenceNumber]);
    if (id == Cmd::Unbeam)
        return inLayer(args[0] - 1, args[1]);
    if (IsBetween(id, Cmd::SingleBar, Cmd::InvisibleBar) || id == Cmd::RepeatSignBar)
        return &m_bar;
    if (IsBetween(id, Cmd::RepeatBeat, Cmd::RepeatHalfMeasure))
        return inLayer(0, args[kArgReference]);
    if (IsBetween(id, Cmd::FirstClef, Cmd::LastClef) && id != kOldBassClef)
        return headerOr(GetIntestazione(staff).GetChiave());
    if (IsBetween(id, Cmd::FirstKey, Cmd::LastKey))
        return headerOr(GetIntestazione(staff).GetArmatura());
    // Every header receives the same meter command, so the one of the first staff can stand for
    // them all.
    if (id == Cmd::TimeSignature)
        return &GetIntestazione(0).GetTempo();
    constexpr std::pair<Cmd, MeasureSlot> kSigns[] = {
        {Cmd::MeasureCount, MeasureSlot::Count},       {Cmd::JumpText, MeasureSlot::Jump},
        {Cmd::JumpText + 1, MeasureSlot::SegnoOrCoda}, {Cmd::Segno, MeasureSlot::SegnoOrCoda},
        {Cmd::Coda, MeasureSlot::SegnoOrCoda},         {Cmd::Label, MeasureSlot::Label},
        {Cmd::Scansion, MeasureSlot::Scansion},        {Cmd::TempoMark, MeasureSlot::TempoMark},
    };
    // Several commands share the SegnoOrCoda slot, so the object found there is whatever sign the
    // slot holds now, which may be none.
    const auto sign = std::ranges::find(kSigns, id, &std::pair<Cmd, MeasureSlot>::first);
    return sign == std::end(kSigns) ? nullptr : GetSign(sign->second);
}

// Makes and checks the count first, then inserts the figure, and puts the count into its slot
// last. A refusal at either of the first two steps therefore leaves the old count in place.
CommandResult Battuta::InsertFigure(EditCommand& command)
{
    const int staff = command.ArgV[kArgStaff];
    const bool addressable = IsLayerNumber(command.ArgV[kArgLayer]) && staff >= 0 && staff < GetNumPentagrammi();
    // A multi-measure rest and a measure repeat come with the count that they show, if any, which must be a number.
    const bool counted =
        (command.CommandId == Cmd::GenericRest || command.CommandId == Cmd::RepeatMeasure) && !command.Text.empty();
    std::unique_ptr<DrawObject> count =
        counted ? MakeCount(command.CommandId == Cmd::GenericRest ? Kind::NumPausa : Kind::TNumerico, command.Text,
                            command.CommandId == Cmd::GenericRest ? "InsNumPausa()" : "InsNumGrande()")
                : nullptr;
    // A count that was asked for but could not be made refuses the whole command, before any
    // figure is inserted.
    if (!addressable || (counted && !count))
        return CommandResult::Refused;
    // A space replayed from the log stands where the click that made it fell.
    if (command.CommandId == Cmd::Space && command.IsUndo)
        m_insertionRatio = command.ArgV[kArgSpaceSize];
    // The figure's number doubles as the result, with 0 for refusal. The count made above is then
    // freed unused.
    if (InsertInto(*this, command) == 0)
        return CommandResult::Refused;
    if (count)
        SetSign(command.CommandId == Cmd::GenericRest ? MeasureSlot::Count : MeasureSlot::RepeatCount,
                std::move(count));
    return CommandResult::Done;
}

// Passes the note to its layer and answers the note's number. Nothing is marked as changed when
// the layer refuses it with 0.
int Battuta::InsNota(int step, Kind kind, int layer, int staff, Side stem, bool intoChord, Layer::InsertionPlace place,
                     HeadKind head, int number, int chordNumber, bool replayed, EditCommand* pending)
{
    const int made =
        GetLayer(layer).InsNota(kind, step, staff, stem, intoChord, place, head, number, chordNumber, pending);
    if (made == 0)
        return 0;
    MusicChanged();
    // A replayed note brings the layers up to date at once; for any other note that is left to the
    // caller.
    if (replayed)
        UpdateLayers();
    return made;
}

int Battuta::InsPausa(std::optional<int> step, Kind kind, int layer, int staff, bool replaceSpace,
                      Layer::InsertionPlace place, int number, EditCommand* pending)
{
    const int made = GetLayer(layer).InsPausa(kind, step, staff, replaceSpace, place, number, pending);
    if (made != 0)
        MusicChanged();
    return made;
}

int Battuta::InsSpazio(int layer, Layer::InsertionPlace place, int spaceCode, int staff, int ratio, int number,
                       EditCommand* pending)
{
    const int made = GetLayer(layer).InsSpazio(place, spaceCode, staff, ratio, number, pending);
    // A space or a repeat sign invalidates the justification, while notes and rests go through
    // MusicChanged.
    if (made != 0)
        InvalidateJustification();
    return made;
}

int Battuta::InsRipetizione(Kind kind, Layer::InsertionPlace place, int layer, int staff, int number,
                            EditCommand* pending)
{
    const int made = GetLayer(layer).InsRipetizione(kind, place, staff, number, pending);
    if (made != 0)
        InvalidateJustification();
    return made;
}

// Answers null for a kind outside the range from NBreve to NFusa, so the caller must test the
// result.
std::unique_ptr<Nota> Battuta::NewNota(Kind kind)
{
    return IsBetween(kind, Kind::NBreve, Kind::NFusa) ? std::make_unique<Nota>(kind) : nullptr;
}

// Turns each inserter's yes or no into a command result. SymCommand sends a whole range of numbers
// here, and one without a case of its own comes back as Unknown.
CommandResult Battuta::SetSignFor(const EditCommand& command)
{
    const auto& args = command.ArgV;
    switch (command.CommandId) {
    case Cmd::MeasureCount: return DoneIf(InsNumUguale(command.Text));
    case Cmd::JumpText: return DoneIf(InsTSalto(command.Text));
    case Cmd::Segno:
    case Cmd::Coda: return DoneIf(InsSegnoCoda(static_cast<int>(command.CommandId)));
    case Cmd::Label: return DoneIf(InsLettera(command.Text));
    case Cmd::Scansion: return DoneIf(InsScansione(args[kArgValue]));
    case Cmd::TempoMark: return DoneIf(InsMovimento(command.Text, args[0], args[1], args[2]));
    default: return CommandResult::Unknown;
    }
}

bool Battuta::SetCount(Kind kind, std::string_view text, const char* method)
{
    // The new count is complete before the slot is touched, so a refused text leaves the former
    // count standing.
    std::unique_ptr<DrawObject> count = MakeCount(kind, std::string(text), method);
    if (!count)
        return false;
    SetSign(MeasureSlot::Count, std::move(count));
    return true;
}

// Shares the Count slot with InsNumUguale, so setting either one replaces the other. The kind
// tells them apart later: ClearLayers keeps a NumUguale and drops a NumPausa.
bool Battuta::InsNumPausa(std::string_view text)
{
    return SetCount(Kind::NumPausa, text, "InsNumPausa()");
}

bool Battuta::InsNumUguale(std::string_view text)
{
    return SetCount(Kind::NumUguale, text, "InsNumUguale()");
}

// Takes the text as it comes, with no check, and so has no way to fail.
bool Battuta::InsTSalto(std::string_view text)
{
    SetSign(MeasureSlot::Jump, std::make_unique<Riferimento>(Kind::TSalto, text));
    return true;
}

bool Battuta::InsLettera(std::string_view text)
{
    SetSign(MeasureSlot::Label, std::make_unique<Riferimento>(Kind::Lettera, text));
    return true;
}

bool Battuta::InsScansione(int beats)
{
    SetSign(MeasureSlot::Scansion, std::make_unique<Scansione>(beats));
    return true;
}

// Segno and coda share a slot, so a coda replaces a segno already there. Any other code answers
// false and leaves the slot alone.
bool Battuta::InsSegnoCoda(int code)
{
    if (code == static_cast<int>(Cmd::Segno))
        SetSign(MeasureSlot::SegnoOrCoda, std::make_unique<Riferimento>(Kind::Segno));
    else if (code == static_cast<int>(Cmd::Coda))
        SetSign(MeasureSlot::SegnoOrCoda, std::make_unique<Riferimento>(Kind::Coda));
    else
        return false;
    return true;
}

bool Battuta::InsMovimento(std::string_view text, int value, int dotted, int count)
{
    const Metronomo metronome{static_cast<Kind>(value), dotted != 0, count};
    // The metronome is checked when both its value and its count are given. With either at 0 the
    // mark is made regardless: value 0 and count 120, for instance, passes without the check.
    if (value != 0 && count != 0 && !metronome.IsValid()) {
        ReportError(ErrorArea::General, "EC_CMD_FAULT", "Battuta", "InsMovimento()");
        return false;
    }
    SetSign(MeasureSlot::TempoMark, std::make_unique<Movimento>(std::string(text), metronome));
    return true;
}

/// Beaming takes its layer, its first and last figure and its stems from the first four arguments.
CommandResult Battuta::Beam(EditCommand& command)
{
    // Unbeam finds its group through the command's path, not through the arguments that beaming
    // uses.
    if (command.CommandId == Cmd::Unbeam) {
        if (!IsLayerNumber(command.Path1.layer))
            return CommandResult::Refused;
        // A layer number can be within range and yet name a layer that this measure lacks, so
        // FindLayer is asked before the list is read.
        const Figura* group = FindLayer(command.Path1.layer - 1)
                                  ? m_layers.GetAt(command.Path1.layer - 1)->FindFiguraNum(command.Path1.figure[0])
                                  : nullptr;
        // A number that leads to a single note or rest is refused, as there is no group to break
        // up.
        if (!group || group->GetKind() != Kind::GruppoNote)
            return CommandResult::Refused;
        return DoneIf(GruppoNote2Note(group));
    }
    // The mode is the index into this table: 0 is down, 1 up, 3 the first staff pair. Mode 2 is
    // valid and passes on no stem choice at all, which differs from a mode such as 7, which falls
    // back to Up.
    constexpr std::optional<GroupStems> kModes[] = {GroupStems::Down, GroupStems::Up, std::nullopt, GroupStems::Staff12,
                                                    GroupStems::Staff23};
    // A mode that names none leaves the group its stems up, rather than across staves that may not be there.
    const int mode = command.ArgV[3];
    const GruppoNote* group = Note2GruppoNote(
        command.ArgV[0] - 1, mode >= 0 && mode <= 4 ? kModes[mode] : GroupStems::Up, command.ArgV[1], command.ArgV[2]);
    if (!group)
        return CommandResult::Refused;
    // Written back into the command so that FindCommandTarget can find the group again from the
    // command alone.
    command.ArgV[kArgSequenceNumber] = static_cast<std::int16_t>(group->GetSeqNumber());
    return CommandResult::Done;
}

// Beams the figures from the first number to the last and answers the group, which the layer
// keeps, or null when refused. The layer index counts from 0.
GruppoNote* Battuta::Note2GruppoNote(int layerIndex, std::optional<GroupStems> stems, int firstNumber, int lastNumber)
{
    if (!FindLayer(layerIndex))
        return nullptr;
    Layer& layer = *m_layers.GetAt(layerIndex);
    Figura* first = layer.FindFiguraNum(firstNumber);
    Figura* last = layer.FindFiguraNum(lastNumber);
    if (!first || !last)
        return nullptr;
    InvalidateJustification();
    // A group at one end, and none between the ends, is taken into the new one. A refused beam leaves it as it was.
    const ListaFigure& figures = layer.GetFigures();
    const int from = figures.IndexOf(first);
    const int to = figures.IndexOf(last);
    bool groupBetween = false;
    // Both ends are left out, since a group at an end is handled on its own below.
    for (int index = from + 1; index < to; ++index)
        groupBetween = groupBetween || figures.GetAt(index)->GetKind() == Kind::GruppoNote;
    // The test that follows compares the two ends, so it holds when exactly one of them is a
    // group. CanBeam is asked before the group is dissolved, since afterwards a refusal would come
    // too late to keep it.
    const bool fromGroup = first->GetKind() == Kind::GruppoNote;
    if (fromGroup != (last->GetKind() == Kind::GruppoNote) && from < to && !groupBetween &&
        layer.CanBeam(*first, *last)) {
        // The end moves from the group to its outer note before the group is dissolved. With a
        // group of notes 1 and 2 first and note 3 last, the beam runs from note 1 to note 3. Do
        // not use `group` after the dissolve.
        const Figura& group = *(fromGroup ? first : last);
        (fromGroup ? first : last) = fromGroup ? group.GetMembers().GetFirst() : group.GetMembers().GetLast();
        layer.DissolveGroup(group);
    }
    return layer.Note2GruppoNote(*first, *last, stems);
}

// Null is reported and answers false. A group that stands in no layer of this measure changes
// nothing and still answers true.
bool Battuta::GruppoNote2Note(const Figura* group)
{
    if (!group) {
        ReportError(ErrorArea::General, "EC_GRUPPO_NON_PERMESSO", "Battuta", "Note2GruppoNote()");
        return false;
    }
    for (Layer& layer : m_layers) {
        if (layer.GetFigures().IndexOf(group) >= 0) {
            layer.DissolveGroup(*group);
            InvalidateJustification();
            // A group stands in one layer only, so the search ends with the first hit.
            break;
        }
    }
    return true;
}

// Takes a layer index from 0 and quietly does nothing when the measure lacks that layer.
void Battuta::DissolveLayerGroups(int layer)
{
    if (!FindLayer(layer))
        return;
    m_layers.GetAt(layer)->DissolveGroups();
    InvalidateJustification();
}

// Adds to or takes from the user's part of a spacing, so one Wider and one Narrower cancel out.
// The spacing is that of the figure named, or of the layer's start.
CommandResult Battuta::ChangeSpacing(const EditCommand& command)
{
    constexpr int kStep = 300;
    // A layer that is not there has no spacing to change.
    if (!IsLayerNumber(command.ArgV[kArgLayer]) || !FindLayer(command.ArgV[kArgLayer] - 1))
        return CommandResult::Refused;
    Layer& layer = GetLayer(command.ArgV[kArgLayer] - 1);
    // A null figure has a meaning from here on: the layer's own offset is to change. The next test
    // refuses a null that comes from a failed lookup instead.
    Figura* figure = command.ArgV[kArgAtStart] ? nullptr : layer.FindFiguraNested(command.ArgV[kArgReference]);
    if (!figure && !command.ArgV[kArgAtStart])
        return CommandResult::Refused;
    // Spaces are passed over towards the start, so the change lands on the nearest real figure
    // before them. If there is none, the loop ends with null and the layer's offset takes the
    // change.
    while (figure && figure->IsSpace())
        figure = layer.GetPreceding(*figure);
    (figure ? figure->Spacings() : layer.Offsets())->user += command.CommandId == Cmd::Wider ? kStep : -kStep;
    return CommandResult::Done;
}

// Looks for the symbol among the measure's own signs, then among its figures, then among what
// hangs on those figures. After true the symbol may be gone, so the caller must not use its
// reference again.
bool Battuta::DeleteSym(const DrawObject& symbol)
{
    for (std::unique_ptr<DrawObject>& sign : m_signs) {
        if (sign.get() == &symbol) {
            sign.reset();
            return true;
        }
    }
    // A figure of another measure fails this test and goes on to the search below instead of being
    // removed from a layer it is not in.
    if (const auto* found = dynamic_cast<const Figura*>(&symbol); found && found->GetBattuta() == this) {
        // A figure of this measure is the measure's to change.
        auto* figure = const_cast<Figura*>(found);
        // The count belongs to the rest or repeat sign under it and must not outlive it.
        if (figure->GetKind() == Kind::PGenerica)
            SetSign(MeasureSlot::Count, nullptr);
        if (figure->GetKind() == Kind::RipBattuta)
            SetSign(MeasureSlot::RepeatCount, nullptr);
        // Only a rest leaves its beamed group as it stands: a space taken out of one breaks the group up, as any
        // other figure does.
        if (figure->IsSpace() && figure->GetContainer() && figure->GetContainer()->GetKind() == Kind::GruppoNote)
            GruppoNote2Note(figure->GetContainer());
        // Comes after the group is broken up, as the removal would otherwise meet a space still
        // inside its group.
        GetLayer(figure->GetLayerIndex()).RemoveFigure(*figure);
        MusicChanged();
        return true;
    }
    // The kind is read now because the deletion below may destroy the symbol.
    const bool dots = symbol.GetKind() == Kind::PuntoValore;
    // The search stops at the first figure that reports the symbol deleted, so no later figure is
    // asked about it.
    if (std::ranges::none_of(GetNested(), [&](Figura* figure) { return figure->DeleteSym(symbol); }))
        return false;
    // Dots alter how long a note lasts, so the music has changed; other signs affect the layout
    // alone.
    dots ? MusicChanged() : InvalidateJustification();
    return true;
}

void Battuta::ClearLayers()
{
    // The lyrics are handled first, while the measure still has its figures. A measure without a
    // part skips this.
    if (m_part)
        m_part->GetLyrics().CancSilBattuta(*this);
    for (Layer& layer : m_layers)
        layer.Clear();
    // A NumUguale does not belong to a rest, so it survives the clearing; any other count would be
    // left with nothing to count.
    if (GetSign(MeasureSlot::Count) && GetSign(MeasureSlot::Count)->GetKind() != Kind::NumUguale)
        SetSign(MeasureSlot::Count, nullptr);
    SetSign(MeasureSlot::RepeatCount, nullptr);
    InvalidateJustification();
}

// Gives a note another note value or a rest another rest value, and answers the figure, or null
// when the two do not match. The object itself is kept, so pointers to it stay good.
Figura* Battuta::ReplaceFigura(Figura& figure, Kind value)
{
    // A note inside a chord passes the change to the chord as a whole, since its notes share one
    // value. The caller still gets back the note it asked about.
    if (figure.GetContainer() && figure.GetContainer()->IsNota())
        return ReplaceFigura(*figure.GetContainer(), value) ? &figure : nullptr;
    const bool note = figure.IsNota() && IsBetween(value, Kind::NBreve, Kind::NFusa);
    if (!note && !(figure.IsPausa() && IsBetween(value, Kind::PQuattroBattute, Kind::PGenerica)))
        return nullptr;
    // The container cannot be a chord here, as that case has returned above. The group is broken
    // up only once the new value has been accepted.
    if (figure.GetContainer())
        GruppoNote2Note(figure.GetContainer());
    if (note) {
        static_cast<Nota&>(figure).SetValue(value);
    } else {
        // Only a generic rest stands for the measures that the count over it gives.
        if (figure.GetKind() == Kind::PGenerica && value != Kind::PGenerica)
            SetSign(MeasureSlot::Count, nullptr);
        static_cast<Pausa&>(figure).SetValue(value);
    }
    MusicChanged();
    return &figure;
}

}  // namespace partora
