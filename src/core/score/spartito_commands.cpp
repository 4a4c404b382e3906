// The edit commands of a part.
#include "core/score/score_services.h"
#include "core/score/spartito.h"

namespace partora {
namespace {

bool ComesBefore(const Figura& a, const Figura& b)
{
    if (a.GetBattuta() != b.GetBattuta())
        return a.GetBattuta()->Position() < b.GetBattuta()->Position();
    if (a.GetLayerIndex() != b.GetLayerIndex())
        return a.GetPos().x <= b.GetPos().x;
    const std::vector<Figura*> figures = a.GetBattuta()->GetLayer(a.GetLayerIndex()).GetNested();
    return std::ranges::find(figures, &a) <= std::ranges::find(figures, &b);
}

/// Each symbol that goes with the figure, logged as deleted. The dots of a note in a chord stay the chord's, which
/// gives them back to a note that returns into it.
void LogAttached(const Figura& figure, const EditCommand& deletion)
{
    figure.LogAttached([&](const DrawObject& symbol) {
        EditCommand entry = deletion;
        symbol.FillLogEntryWithFigure(entry);
        Use<ActionLog>().AddSymEntry(entry);
    });
}

/// A chord from the top down, a beamed group from its end. The one left, the lowest note or the first figure, is for
/// the caller to delete. Logged as deletions one by one, the chord or group comes back by their undoing, and with
/// each of them what hung on it.
Figura* DeleteAllButFirst(Spartito& part, const Figura& container, Battuta& measure, const EditCommand& deletion)
{
    // The chord's own signs stay with its last note, but for its arpeggio.
    if (const Indicazione* arpeggio = container.GetSign(SignSlot::Arpeggio)) {
        EditCommand entry = deletion;
        arpeggio->FillLogEntry(entry);
        Use<ActionLog>().AddSymEntry(entry);
    }
    std::vector<Figura*> members;
    for (Figura& member : container.GetMembers())
        members.push_back(&member);
    for (std::size_t index = members.size() - 1; index > 0; --index) {
        EditCommand entry = deletion;
        if (!part.DeleteSym(*members[index], &measure, entry))
            return nullptr;
        Use<ActionLog>().AddSymEntry(entry);
    }
    return members.front();
}

}  // namespace

void Spartito::OrderEnds(Figura*& first, Figura*& second)
{
    if (!ComesBefore(*first, *second))
        std::swap(first, second);
}

CommandResult Spartito::SymCommand(EditCommand& command)
{
    const Cmd id = command.CommandId;
    if (IsBetween(id, Cmd::Slur, Cmd::PedalLine))
        return id == Cmd::Syllable ? CommandResult::Refused : AddSpanner(command);
    switch (id) {
    case Cmd::Delete: {
        const auto [symbol, measure] = SelectByKind(command.Path1, command.SelObjType);
        if (!symbol)
            return CommandResult::Refused;
        DeleteSym(*symbol, measure, command);
        return CommandResult::Done;
    }
    case Cmd::NewScore: Reset(); return CommandResult::Done;
    case Cmd::OpenLyricEditor: OpenLyricEditor(); return CommandResult::Done;
    case Cmd::DeleteLyric: m_lyrics.DeleteAll(); return CommandResult::Done;
    // Committing the edits is the score's own business; a part that is told of it has nothing to do.
    case Cmd::Commit: return CommandResult::Done;
    case Cmd::DeleteFigureColumn:
    case Cmd::AddMeasure:
    case Cmd::AddMeasureColumn:
    case Cmd::DeleteMeasure:
    case Cmd::DeleteMeasureColumn:
    case Cmd::ClearMeasure: break;
    default:
        if (!IsBetween(id, Cmd::FirstClef, Cmd::TimeSignature))
            return CommandResult::Unknown;
    }
    // Only a path of its own, into its measure list, names one of its measures.
    auto* measure = dynamic_cast<Battuta*>(SelectByKind(command.Path1, SelObjType::Measure).first);
    return measure ? ChangeMeasures(command, *measure) : CommandResult::Refused;
}

bool Spartito::DeleteFigurePair(Battuta& measure, int sequenceNumber)
{
    const std::vector<Figura*> first = measure.GetLayer(0).GetNested();
    const auto place = std::ranges::find(first, sequenceNumber, &Figura::GetSeqNumber) - first.begin();
    return DeleteFigurePairAt(measure, static_cast<std::size_t>(place));
}

bool Spartito::DeleteFigurePairAt(Battuta& measure, std::size_t place)
{
    const std::vector<Figura*> first = measure.GetLayer(0).GetNested();
    const std::vector<Figura*> second = measure.GetLayer(1).GetNested();
    if (place >= first.size() || place >= second.size())
        return false;
    bool done = false;
    for (Figura* figure : {first[place], second[place]}) {
        EditCommand deletion;
        if (DeleteSym(*figure, &measure, deletion)) {
            // Logged like a deletion of its own, so that undoing the column brings the figure back.
            Use<ActionLog>().AddSymEntry(deletion);
            done = true;
        }
    }
    return done;
}

void Spartito::RemoveSymbolRefs(DrawObject& symbol)
{
    if (auto* measure = dynamic_cast<Battuta*>(&symbol)) {
        m_spanners.RemoveForBattuta(*measure);
        m_lyrics.CancSilBattuta(*measure);
        m_measures.DeleteBattuta(*measure);
    } else if (const auto* figure = dynamic_cast<const Figura*>(&symbol)) {
        m_spanners.RemoveFor(*figure);
        m_lyrics.CancSilFig(*figure);
    }
}

void Spartito::ClearBattuta(Battuta& measure)
{
    // Its figures take their spanners with them, and the measure its syllables.
    measure.ClearLayers();
}

void Spartito::Reset()
{
    m_spanners.DeleteAll();
    m_lyrics.DeleteAll();
    m_measures.Init();
    m_measures.SetFirstViewById(*CurPartitura().range, 1);
}

void Spartito::KeepViewsOnTheirMeasures(const EditCommand& command, MeasurePosition position, bool added)
{
    ScoreContent& score = CurPartitura();
    const int place = score.parts.IndexOf(this);
    if (place < 0)
        return;
    score.KeepViewsOnTheirMeasures(place + 1, position, added);
    // A single measure of the only part is a whole column; the full score follows the other columns once they all
    // have changed.
    const bool column = command.CommandId == Cmd::AddMeasureColumn || command.CommandId == Cmd::DeleteMeasureColumn;
    if (!column && score.parts.GetCount() == 1)
        score.KeepViewsOnTheirMeasures(0, position, added);
}

CommandResult Spartito::ChangeMeasures(EditCommand& command, Battuta& measure)
{
    switch (command.CommandId) {
    case Cmd::AddMeasure:
    case Cmd::AddMeasureColumn: {
        const Battuta* added = m_measures.CmdAddBattuta(&measure, command.ArgV[1] != 0);
        if (!added)
            return CommandResult::Refused;
        // Only the full score's changes are logged, and the log finds the new measure by these.
        if (!CurView().PartWindowActive()) {
            command.ArgV[kArgSequenceNumber] = ToInt(added->Key());
            command.ArgV[kArgSequenceNumber + 1] = added->Position();
        }
        KeepViewsOnTheirMeasures(command, added->Position(), true);
        return CommandResult::Done;
    }
    case Cmd::DeleteMeasure:
    case Cmd::DeleteMeasureColumn: {
        // A view that began with the last measure goes on to show the line that now ends the part.
        ViewRange& range = *CurPartitura().range;
        const MeasurePosition position = measure.Position();
        const bool shownFirst = range.first == position && position == m_measures.GetCount();
        RemoveSymbolRefs(measure);
        KeepViewsOnTheirMeasures(command, position, false);
        if (shownFirst && range.first > m_measures.GetCount())
            m_measures.LineBack(range);
        return CommandResult::Done;
    }
    case Cmd::ClearMeasure: ClearBattuta(measure); return CommandResult::Done;
    case Cmd::DeleteFigureColumn: DeleteFigurePair(measure, command.ArgV[0]); return CommandResult::Done;
    default: return ChangeHeaders(measure, command);
    }
}

CommandResult Spartito::ChangeHeaders(Battuta& first, EditCommand& command)
{
    const MeasurePosition end = FindHeaderRunEnd(first, command).Position();
    for (MeasurePosition position = first.Position(); position <= end; ++position) {
        if (m_measures.At(position)->SymCommand(command) == CommandResult::Refused)
            return CommandResult::Refused;
    }
    if (command.CommandId == Cmd::TimeSignature)
        first.DissolveGroups();
    return CommandResult::Done;
}

Battuta& Spartito::FindHeaderRunEnd(Battuta& first, const EditCommand& command) const
{
    // A key or meter changes every staff and runs on as far as the first staff keeps its clef, key and meter. A clef
    // changes one staff, and runs on as far as that staff keeps its clef: were the first staff asked, a later clef
    // of another staff would be overwritten.
    const bool clef = command.CommandId <= Cmd::LastClef;
    const int staff = clef ? command.Path1.staffPosition : 0;
    const StaffContext before = first.GetIntestazione(staff).GetContext();
    const auto goesOn = [&](const Battuta& measure) {
        const StaffContext context = measure.GetIntestazione(staff).GetContext();
        if (command.CommandId == Cmd::TimeSignature)
            return context.meter.HasValuesOf(before.meter);
        return context.clef == before.clef && (clef || context.key == before.key);
    };
    Battuta* end = &first;
    while (Battuta* next = m_measures.At(end->Position() + 1)) {
        if (!goesOn(*next))
            break;
        end = next;
    }
    return *end;
}

Battuta* Spartito::ReplaceHeaders(const Battuta& measure, MeasureKey last, int staff, Cmd from, Cmd to)
{
    EditCommand command{.CommandId = to};
    command.Path1.staffPosition = static_cast<std::int16_t>(staff);
    Battuta* changed = nullptr;
    for (Battuta* next = m_measures.At(measure.Position() + 1); next && next->GetIntestazione(staff).Holds(from);
         next = m_measures.At(next->Position() + 1)) {
        if (next->SymCommand(command) == CommandResult::Done)
            changed = next;
        if (next->Key() == last)
            break;
    }
    return changed;
}

CommandResult Spartito::AddSpanner(EditCommand& command)
{
    const bool tie = command.CommandId == Cmd::Tie;
    const SelObjType level = tie && command.IsUndo ? SelObjType::SingleNote : SelObjType::Figure;
    Figura* start = FindFigura(command.Path1, level);
    Figura* end = nullptr;
    if (tie && !command.IsUndo)
        end = start ? GetNextFigura(*start) : nullptr;
    else if (command.Path2.part == command.Path1.part)
        end = FindFigura(command.Path2, level);
    // A tie reaches no further than the next measure, and only the first two layers have them.
    constexpr int kTiedLayers = 2;
    if (!start || !end ||
        (tie &&
         (end->GetBattuta()->Position() > start->GetBattuta()->Position() + 1 || end->GetLayerIndex() >= kTiedLayers)))
        return CommandResult::Refused;
    // A spanner that comes back keeps the ends it had, which later edits may have moved past each other.
    if (!tie && !command.IsUndo)
        OrderEnds(start, end);

    const DirectionInputs shape = GetShapeValues(*start, *end);
    const bool shaped = command.CommandId == Cmd::Slur || command.CommandId == Cmd::Tuplet;
    const IntEsteso* spanner =
        tie ? m_spanners.AddTie(command, *start, *end, {.startStemUp = shape.startStemUp, .endStemUp = shape.endStemUp})
            : m_spanners.AddSpanner(command, *start, *end, shaped ? shape : DirectionInputs());
    if (!spanner)
        return CommandResult::Refused;
    spanner->FillLogEntry(command);
    if (spanner->GetKind() == Kind::LegatQuadra) {
        start->GetBattuta()->MusicChanged();
        if (end->GetBattuta() != start->GetBattuta())
            end->GetBattuta()->MusicChanged();
    }
    return CommandResult::Done;
}

bool Spartito::DeleteSym(const DrawObject& symbol)
{
    const EditCommand* pending = GetCurrentEditCommand();
    EditCommand deletion = pending ? *pending : EditCommand{};
    auto& target = const_cast<DrawObject&>(symbol);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    if (setup.pages.RemoveCasella(&symbol, CurPartitura().range->page))
        return true;
    if (const auto* spanner = dynamic_cast<const IntEsteso*>(&symbol))
        return m_spanners.FindByNumber(spanner->GetId()) == spanner && DeleteSym(target, nullptr, deletion);
    // A figure, or a sign on one, is deleted through its measure, which what goes with it needs.
    const auto* sign = dynamic_cast<const Indicazione*>(&symbol);
    const auto* figure = sign && sign->GetOwner() ? sign->GetOwner() : dynamic_cast<const Figura*>(&symbol);
    if (figure) {
        Battuta* measure = m_measures.FindBattutaOf(*figure);
        return measure && DeleteSym(target, measure, deletion);
    }
    return m_measures.DeleteSym(symbol);
}

bool Spartito::DeleteSym(DrawObject& symbol, Battuta* measure, EditCommand& deletion)
{
    symbol.FillLogEntry(deletion);
    // A bowing sign that shows its word keeps what it holds and only loses the word; what any other sign holds goes
    // with it, each logged first so that its undoing brings it back.
    const auto* bowing = dynamic_cast<const Arco*>(&symbol);
    if (const auto* sign = dynamic_cast<const Indicazione*>(&symbol);
        sign && sign->GetOwner() && !(bowing && bowing->IsArcoShown())) {
        for (const SignSlot slot : Indicazione::GetHeldSlots(sign->GetKind())) {
            if (const Indicazione* held = sign->GetOwner()->GetSign(slot)) {
                EditCommand entry = deletion;
                held->FillLogEntry(entry);
                Use<ActionLog>().AddSymEntry(entry);
            }
        }
    }
    if (auto* spanner = dynamic_cast<IntEsteso*>(&symbol)) {
        const std::array ends{spanner->GetStartFigure()->GetBattuta(), spanner->GetEndFigure()->GetBattuta()};
        const bool tuplet = spanner->GetKind() == Kind::LegatQuadra;
        spanner->Destroy();
        if (tuplet)
            ends[0]->MusicChanged();
        if (tuplet && ends[1] != ends[0])
            ends[1]->MusicChanged();
        return true;
    }
    auto* figure = dynamic_cast<Figura*>(&symbol);
    if (figure && measure && figure->GetMembers().GetCount() > 1) {
        Figura* first = DeleteAllButFirst(*this, *figure, *measure, deletion);
        return first && DeleteSym(*first, measure, deletion);
    }
    if (figure && measure) {
        Use<ActionLog>().NotifyDeleting(*figure);
        partora::LogAttached(*figure, deletion);
        // The count of a multi-measure rest or measure repeat is the measure's, and goes with its figure.
        if (figure->GetKind() == Kind::PGenerica)
            deletion.Text = measure->GetSignText(MeasureSlot::Count);
        if (figure->GetKind() == Kind::RipBattuta)
            deletion.Text = measure->GetSignText(MeasureSlot::RepeatCount);
        figure->ForSelfAndMembers([&](const Figura& one) { m_lyrics.CancSilFig(one); });
    }
    return measure && measure->DeleteSym(symbol);
}

}  // namespace partora
