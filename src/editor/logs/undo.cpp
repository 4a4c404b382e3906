#include "editor/logs/undo.h"

#include "base/prompts.h"
#include "core/score/partitura.h"
#include "core/score/score_services.h"
#include "editor/logs/log_file.h"

namespace partora {
namespace {

using Change = CommandClass::Change;
using Subject = CommandClass::Subject;

/// Why the undoing is refused; null when it went through.
using Refusal = const char*;
constexpr Refusal kAlreadyDeleted = "Already delete";
constexpr Refusal kNotPossible = "Undo not possible";
constexpr Refusal kNotAvailable = "Sorry! Not Available in this version.";
constexpr Refusal kDepends = "The Undo of this symbol depends on the Undo of other symbols!\n"
                             "Please use the Check button to highlight them";

Battuta* FindMeasure(const SelectionPath& path)
{
    const Spartito* part = CurPartitura().parts.GetSpartito(path.part);
    return part ? part->GetMeasures().FindBattuta(path.measure) : nullptr;
}

Kind GetLoggedKind(const EditCommand& logged)
{
    return static_cast<Kind>(logged.ArgV[kArgKind]);
}

bool IsLoggedSign(const Indicazione& sign, const EditCommand& logged)
{
    EditCommand now = logged;
    sign.FillLogEntry(now);
    return std::ranges::all_of(std::array{kArgKind, kArgValue, kArgVariant, kArgSubVariant, kArgDigit},
                               [&](int slot) { return now.ArgV[slot] == logged.ArgV[slot]; });
}

bool HasRoomFor(const Figura& figure, const EditCommand& logged)
{
    constexpr std::size_t kMostArticulations = 5;
    const SignSlot slot = GetSlot(GetLoggedKind(logged));
    const std::size_t present = figure.GetSigns(slot).size();
    if (slot == SignSlot::Articulation)
        return present < kMostArticulations;
    if (slot == SignSlot::Accidental)
        return present < (logged.Path1.accidentalCount == 1 ? 1U : 2U);
    return present == 0 || GetLoggedKind(logged) == Kind::Arco;
}

/// What the deleted figure stood after may be gone too; then it follows what that one stood after.
int FindLivingReference(const Layer& layer, const EditCommand& deletion, const std::vector<LogEntry>& log)
{
    int reference = deletion.ArgV[kArgReference];
    for (std::size_t steps = 0; steps < log.size() && reference != 0; ++steps) {
        if (const Figura* found = layer.FindFiguraAll(reference)) {
            const Figura* chord = found->GetContainer();
            return chord && chord->IsNota() ? chord->GetSeqNumber() : reference;
        }
        const auto its = std::find_if(log.rbegin(), log.rend(), [&](const LogEntry& entry) {
            const EditCommand& other = entry.command;
            return entry.GetClass().Is(Change::Deletion, Subject::Figure) && other.Path1.part == deletion.Path1.part &&
                   other.Path1.measure == deletion.Path1.measure && other.Path1.layer == deletion.Path1.layer &&
                   other.ArgV[kArgSequenceNumber] == reference;
        });
        reference = its == log.rend() ? 0 : its->command.ArgV[kArgReference];
    }
    return layer.FindFiguraNested(reference) ? reference : 0;
}

/// Where a deleted figure comes back: after the figure that it followed, or after what that one followed if it is
/// gone too, or into the chord that it belonged to.
Refusal FindPlace(const EditCommand& command, const std::vector<LogEntry>& log, int& place)
{
    Battuta* measure = FindMeasure(command.Path1);
    if (!measure)
        return kAlreadyDeleted;
    const Layer& layer = measure->GetLayer(command.ArgV[kArgLayer] - 1);
    if (command.ArgV[kArgInto]) {
        const int step = command.ArgV[kArgStep] * (command.ArgV[kArgStepIsPositive] ? 1 : -1);
        const Figura* chord = layer.FindFiguraNested(command.ArgV[kArgReference]);
        if (!chord || std::ranges::count(chord->GetMembers(), step, &Figura::GetStaffStep) > 0)
            return kNotPossible;
        place = command.ArgV[kArgReference];
    } else {
        place = FindLivingReference(layer, command, log);
    }
    return nullptr;
}

Refusal CheckHolder(const EditCommand& command)
{
    const Figura* holder = FindSignHolder(command);
    if (!holder)
        return kDepends;
    return HasRoomFor(*holder, command) ? nullptr : kNotPossible;
}

/// The check has found the holder.
void AimAtHolder(EditCommand& command)
{
    const Figura& holder = *FindSignHolder(command);
    // Where an accidental stood among those of its note goes along, so that it takes that place again.
    const SelectionPath logged = command.Path1;
    command.Path1 = holder.GetPath();
    command.Path1.accidentalSlot = logged.accidentalSlot;
    command.Path1.accidentalCount = logged.accidentalCount;
}

Refusal CheckEnds(const EditCommand& command)
{
    return FindFigure(command.Path1) && FindFigure(command.Path2) ? nullptr : kDepends;
}

/// The check has found both ends.
void AimAtEnds(EditCommand& command)
{
    for (SelectionPath* end : {&command.Path1, &command.Path2})
        *end = FindFigure(*end)->GetPath();
    command.SelectionType = SelectionType::TwoClicks;
    command.SelObjType = SelObjType::Figure;
}

/// A clef or key signature within a measure reaches the measures after it, up to the next change. Its log entry names
/// the last of them and what they had without it.
bool ReachesOn(const EditCommand& logged)
{
    const auto own = static_cast<Cmd>(logged.ArgV[kArgSpaceCode]);
    const auto other = static_cast<Cmd>(logged.ArgV[kArgCarriedOver]);
    const bool clefs = IsBetween(own, Cmd::FirstClef, Cmd::LastClef) && IsBetween(other, Cmd::FirstClef, Cmd::LastClef);
    const bool keys = IsBetween(own, Cmd::FirstKey, Cmd::LastKey) && IsBetween(other, Cmd::FirstKey, Cmd::LastKey);
    return (clefs || keys) && logged.Path2.measure != MeasureKey::None &&
           CommandClass::Classify(logged).Category == Subject::Figure;
}

/// Whoever takes such a sign away or brings it back takes those measures along, as far as they still follow it.
void CarryOn(const EditCommand& logged, bool present)
{
    Battuta* measure = FindMeasure(logged.Path1);
    if (!measure || !ReachesOn(logged))
        return;
    const auto own = static_cast<Cmd>(logged.ArgV[kArgSpaceCode]);
    const auto other = static_cast<Cmd>(logged.ArgV[kArgCarriedOver]);
    measure->GetSpartito()->ReplaceHeaders(*measure, logged.Path2.measure, logged.ArgV[kArgStaff],
                                           present ? other : own, present ? own : other);
}

/// What a re-inserted sign goes on, as its inverse command says and the views are told: accidentals and fingers on
/// one head, fermatas, glasses, dots and pedals on a figure, a breath mark on the symbol itself, every other sign on
/// a note or chord. Chord diagrams, dynamics, texts and the timpani sign go on a figure too.
SelObjType GetShownTarget(Kind sign)
{
    if (IsAccidental(sign) || sign == Kind::Diteggiato)
        return SelObjType::SingleNote;
    if (IsBetween(sign, Kind::Corona, Kind::PuntoValore) || IsBetween(sign, Kind::Timpano, Kind::Annotazione))
        return SelObjType::Figure;
    return sign == Kind::PrFiato ? SelObjType::Symbol : SelObjType::NoteOrChord;
}

/// The commands that make the words and marks of a figure take no colour, and the timpani command takes its side
/// from the way it is given; those given back take the colour and side that the log kept.
void GiveBackLook(const EditCommand& inverse, const EditCommand& logged)
{
    const bool words = IsBetween(inverse.CommandId, Cmd::ChordDiagram, Cmd::Annotation);
    Figura* holder = words || inverse.CommandId == Cmd::Timpani ? FindSignHolder(inverse) : nullptr;
    auto* sign = holder ? dynamic_cast<Indicazione*>(holder->GetAttachedFor(inverse)) : nullptr;
    if (!sign)
        return;
    if (const auto colour = static_cast<Color>(logged.ArgV[kArgColor]); words && colour != Color{})
        sign->SetColor(colour);
    if (!words)
        sign->SetAbove(logged.ArgV[kArgSide] != 0);
}

/// Taking back the word of a bowing sign that holds others leaves the sign where it stood without the word.
void PutBackWithoutWord(const EditCommand& logged)
{
    const int side = logged.ArgV[Arco::kArgSideWithoutWord];
    Figura* holder = GetLoggedKind(logged) == Kind::Arco && side != 0 ? FindSignHolder(logged) : nullptr;
    auto* bowing = holder ? dynamic_cast<Arco*>(holder->GetSign(SignSlot::Instrument)) : nullptr;
    if (bowing && !bowing->IsArcoShown())
        bowing->SetPlacement(side == 2 ? Side::Above : Side::Below, *holder);
}

/// Made by a command of its own; what an undoing brings back was made by whatever made it first.
bool IsLoggedSpanner(const LogEntry& entry, const SelectionPath& path, int number)
{
    return entry.GetClass().Is(Change::Insertion, Subject::Spanner) && !entry.command.IsUndo &&
           entry.command.Path1.part == path.part && entry.command.ArgV[kArgSequenceNumber] == number;
}

/// One tie command joins each note of a chord to its match in the next, and the log names only the last of those
/// ties: the others have the numbers just below it that no other command made. A tie that an undoing brought back
/// came alone, and goes alone.
std::vector<DrawObject*> FindTiedWith(IntEsteso& tie, const EditCommand& logged, bool broughtBack,
                                      const std::vector<LogEntry>& log)
{
    std::vector<DrawObject*> ties{&tie};
    const Figura* from = tie.GetStartFigure()->GetContainer();
    const Figura* to = tie.GetEndFigure()->GetContainer();
    const Spartito* part = CurPartitura().parts.GetSpartito(logged.Path1.part);
    if (tie.GetKind() != Kind::LegaturaValore || broughtBack || !from || !from->IsNota() || !to || !to->IsNota() ||
        !part)
        return ties;
    for (int number = tie.GetId() - 1; number > 0; --number) {
        IntEsteso* other = part->GetSpanners().FindByNumber(number);
        if (!other || other->GetKind() != Kind::LegaturaValore || other->GetStartFigure()->GetContainer() != from ||
            other->GetEndFigure()->GetContainer() != to || std::ranges::any_of(log, [&](const LogEntry& entry) {
                return IsLoggedSpanner(entry, logged.Path1, number);
            }))
            break;
        ties.push_back(other);
    }
    return ties;
}

}  // namespace

/// A logged variant that no insertion makes again.
int UndoLogFile::RefuseUnknown()
{
    MessageBox(kNotAvailable);
    return 1;
}

/// While the inverse command runs it is the pending command of every open view, with its target and none of its
/// arguments; afterwards every view shows what it changed, and no view has a pending command, whether the command
/// succeeded or not.
template <typename Run>
int UndoLogFile::RunInverse(const EditCommand& inverse, Run run)
{
    ScoreViews& views = Use<ScoreViews>();
    views.SendCommandToAll(EditCommand{inverse.CommandId, inverse.SelectionType, inverse.SelObjType});
    SetCurrentCommand(inverse);
    m_inverseRuns = true;
    const bool ran = run();
    m_inverseRuns = false;
    if (ran)
        views.RefreshViews(0);
    views.SendCommandToAll(EditCommand{.CommandId = Cmd::Nothing});
    return ran ? 0 : 1;
}

int UndoLogFile::CheckUndo(const EditCommand& command)
{
    const CommandClass kind = CommandClass::Classify(command);
    int place = 0;
    Refusal refusal = kNotAvailable;
    if (kind.Kind == Change::Deletion && !GetInsertionFor(command)) {
        // Without an insertion of its own the inverse would delete instead of restore.
        refusal = kNotAvailable;
    } else if (kind.Kind == Change::Deletion) {
        refusal = kind.Category == Subject::Figure ? FindPlace(command, GetEntries(), place)
                  : kind.Category == Subject::Sign ? CheckHolder(command)
                                                   : CheckEnds(command);
    } else if (kind.Kind == Change::Insertion) {
        refusal = nullptr;
        if (!FindInserted(command)) {
            const Figura* holder = kind.Category == Subject::Sign ? FindSignHolder(command) : nullptr;
            refusal = holder && holder->GetSign(GetSlot(GetLoggedKind(command))) ? kNotPossible : kAlreadyDeleted;
        } else if (kind.Category == Subject::Figure) {
            place = command.ArgV[kArgReference];
        }
    }
    if (refusal) {
        MessageBox(refusal);
        return -1;
    }
    return place;
}

int UndoLogFile::ReinsertFigure(EditCommand& command)
{
    const std::optional<Cmd> insertion = GetInsertionFor(command);
    if (!insertion)
        return RefuseUnknown();
    command.CommandId = *insertion;
    command.SelectionType = SelectionType::Insertion;
    command.SelObjType = SelObjType::Measure;
    return RunInverse(command, [&] {
        if (!Partitura().DoNetSymCmd(command))
            return false;
        CarryOn(command, true);
        return true;
    });
}

int UndoLogFile::ReinsertSign(EditCommand& command)
{
    const std::optional<Cmd> insertion = GetInsertionFor(command);
    if (!insertion)
        return RefuseUnknown();
    const bool held = FindSignHolder(command) != nullptr;
    if (held)
        AimAtHolder(command);
    command.CommandId = *insertion;
    command.SelectionType = SelectionType::Symbol;
    command.SelObjType = GetShownTarget(GetLoggedKind(command));
    // The sign that is made writes itself into the command.
    const EditCommand logged = command;
    return RunInverse(command, [&] {
        if (!held || !Partitura().DoNetSymCmd(command))
            return false;
        GiveBackLook(command, logged);
        return true;
    });
}

int UndoLogFile::ReinsertSpanner(EditCommand& command)
{
    const std::optional<Cmd> insertion = GetInsertionFor(command);
    if (!insertion)
        return RefuseUnknown();
    const bool ended = !CheckEnds(command);
    if (ended)
        AimAtEnds(command);
    command.CommandId = *insertion;
    command.SelectionType = SelectionType::TwoClicks;
    command.SelObjType = SelObjType::Figure;
    return RunInverse(command, [&] { return ended && Partitura().DoNetSymCmd(command); });
}

int UndoLogFile::RemoveFigure(EditCommand& command)
{
    return Remove(command);
}

int UndoLogFile::RemoveSign(EditCommand& command)
{
    return Remove(command);
}

int UndoLogFile::RemoveSpanner(EditCommand& command)
{
    return Remove(command);
}

/// The check has found what the logged command made.
int UndoLogFile::Remove(EditCommand& command)
{
    const EditCommand logged = command;
    DrawObject* symbol = FindInserted(logged);
    auto* spanner = dynamic_cast<IntEsteso*>(symbol);
    // It still names what the logged command made; the deletion that runs is filled in by the score.
    command.CommandId = Cmd::Delete;
    command.SelectionType = SelectionType::Symbol;
    command.SelObjType = SelObjType::Symbol;
    const EditCommand blank{.CommandId = Cmd::Delete, .SelectionType = SelectionType::Symbol, .IsUndo = true};
    return RunInverse(command, [&] {
        if (!symbol)
            return false;
        // The word came to a sign that already held others: taking it back leaves them.
        if (GetLoggedKind(logged) == Kind::Arco && logged.ArgV[Arco::kArgSideWithoutWord] != 0) {
            EditCommand deletion = blank;
            if (!Partitura().HideBowingWord(Partitura::Select(*symbol), deletion))
                return false;
            PutBackWithoutWord(logged);
            return true;
        }
        for (DrawObject* one :
             spanner ? FindTiedWith(*spanner, logged, UndoesAnUndoing(), GetEntries()) : std::vector{symbol}) {
            EditCommand deletion = blank;
            if (ReachesOn(logged)) {
                deletion.Path2 = logged.Path2;
                deletion.ArgV[kArgCarriedOver] = logged.ArgV[kArgCarriedOver];
            }
            if (!Partitura().DeleteSym(Partitura::Select(*one), deletion))
                return false;
        }
        CarryOn(logged, false);
        PutBackWithoutWord(logged);
        return true;
    });
}

DrawObject* FindInserted(const EditCommand& logged)
{
    const CommandClass kind = CommandClass::Classify(logged);
    if (kind.Is(Change::Insertion, Subject::Figure))
        return FindFigure(logged.Path1);
    if (kind.Is(Change::Insertion, Subject::Spanner)) {
        Spartito* part = CurPartitura().parts.GetSpartito(logged.Path1.part);
        return part ? part->GetSpanners().FindByNumber(logged.ArgV[kArgSequenceNumber]) : nullptr;
    }
    if (const Figura* holder = kind.Is(Change::Insertion, Subject::Sign) ? FindSignHolder(logged) : nullptr) {
        for (Indicazione& sign : holder->GetSigns()) {
            if (IsLoggedSign(sign, logged))
                return &sign;
        }
    }
    return nullptr;
}

Figura* FindFigure(const SelectionPath& path)
{
    const Battuta* measure = FindMeasure(path);
    const Layer* layer = measure ? measure->GetLayers().GetAt(path.layer - 1) : nullptr;
    return layer ? layer->FindFiguraAll(GetFigureNumber(path)) : nullptr;
}

Figura* FindSignHolder(const EditCommand& logged)
{
    Figura* figure = FindFigure(logged.Path1);
    const bool ofOneHead = IsAccidental(GetLoggedKind(logged)) || GetLoggedKind(logged) == Kind::Diteggiato;
    const bool inChord = figure && figure->GetContainer() && figure->GetContainer()->IsNota();
    return inChord && !ofOneHead ? figure->GetContainer() : figure;
}

int GetFigureNumber(const SelectionPath& path)
{
    return path.figure[2] ? path.figure[2] : path.figure[1] ? path.figure[1] : path.figure[0];
}

}  // namespace partora
