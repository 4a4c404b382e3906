// Who carries out which command, once its target is known.
#include "base/prompts.h"
#include "core/error_manager.h"
#include "core/graphics/gscreen.h"
#include "core/score/partitura.h"
#include "core/score/score_operations.h"
#include "symbols/indicazione.h"

namespace partora {
namespace {

enum class Addressee { Part, PartByMeasure, Column, Measure, Symbol };

Addressee GetAddressee(Cmd id)
{
    using enum Cmd;
    if (IsBetween(id, AddBrace, PartProperties) || IsBetween(id, NewLyric, SelectLyric) ||
        IsBetween(id, MoveLayer, DeleteLyric))
        return Addressee::Part;
    if (id == AddMeasure || id == DeleteMeasure || id == ClearMeasure || IsBetween(id, FirstClef, TimeSignature))
        return Addressee::PartByMeasure;
    if (id == DeleteFigureColumn || IsBetween(id, AddMeasureColumn, DeleteMeasureColumn) ||
        IsBetween(id, SingleBar, RepeatSignBar) || id == Label || id == TempoMark)
        return Addressee::Column;
    if (IsBetween(id, CopyMeasureColumn, CheckMeasure) || IsBetween(id, Beam, Narrower) || id >= CopySingleMeasure)
        return Addressee::Measure;
    return Addressee::Symbol;
}

/// The level at which a command's first path names its target.
SelObjType GetTargetLevel(const EditCommand& command)
{
    switch (GetAddressee(command.CommandId)) {
    case Addressee::Part: return SelObjType::Part;
    case Addressee::Symbol: return command.SelObjType;
    default: return SelObjType::Measure;
    }
}

/// What the master tells of a command received from a lectern.
bool Fail(ErrorArea area, const char* code)
{
    ReportError(area, code, "ParteM", "DoNetSymCmd()");
    return false;
}

/// What a command received from a lectern looked for when its first path names nothing.
const char* GetMissingTargetCode(Cmd id)
{
    if (id == Cmd::Tie)
        return "EC_SPA_NOTFOUND";
    if (id == Cmd::Beam || id == Cmd::Unbeam)
        return "EC_BAT_NOTFOUND";
    return "EC_OGG_NOTFOUND";
}

/// Whether a command that was carried out has changed the score.
bool Modifies(Cmd id)
{
    // Opening the lyric editor changes nothing; a lyric that is chosen or typed in there tells of itself.
    return id != Cmd::TraceRules && id != Cmd::CopyPart && id != Cmd::CopyMeasureColumn &&
           id != Cmd::CopySingleMeasure && id != Cmd::CheckMeasure && id != Cmd::FollowLink && id != Cmd::EditLyric &&
           id != Cmd::OpenLyricEditor;
}

std::vector<Battuta*> GetColumn(MeasurePosition position)
{
    std::vector<Battuta*> column;
    for (const Spartito& part : CurPartitura().parts) {
        if (Battuta* measure = part.GetMeasures().At(position))
            column.push_back(measure);
    }
    return column;
}

bool CopyMeasure(Battuta& measure, bool column)
{
    const bool tall = std::ranges::any_of(column ? GetColumn(measure.Position()) : std::vector{&measure},
                                          [](const Battuta* one) { return one->GetNumPentagrammi() > 1; });
    if (tall)
        InfoBox(column ? "Sorry, I cannot copy multistaff measures" : "Sorry, I cannot copy a multistaff measure");
    CurSession().copiedMeasure = tall ? nullptr : &measure;
    CurSession().copiedColumn = column;
    return !tall;
}

/// A copy neither brings a second final bar line nor repeats a rehearsal letter.
void TidyCopy(Spartito& part, MeasurePosition position)
{
    const ListaBattute& measures = part.GetMeasures();
    Battuta& copy = *measures.At(position);
    copy.SetSign(MeasureSlot::Label, nullptr);
    Battuta* before = measures.At(position - 1);
    if (position < measures.GetCount() && copy.GetBarra().GetKind() == Kind::BFinale) {
        copy.ChangeBarra(Barra(Kind::BSingola));
    } else if (position == measures.GetCount() && before && before->GetBarra().GetKind() == Kind::BFinale) {
        before->ChangeBarra(Barra(Kind::BSingola));
        copy.ChangeBarra(Barra(Kind::BFinale));
    }
}

/// Whether each of these measures' parts can take another measure.
bool HaveFreeKeys(const std::vector<Battuta*>& measures)
{
    return std::ranges::all_of(measures,
                               [](const Battuta* one) { return one->GetSpartito()->GetMeasures().HasFreeKey(); });
}

/// The measure copied for a paste of that kind; without one the user is told.
Battuta* GetCopiedMeasure(bool column)
{
    Battuta* source = CurSession().copiedMeasure.Get();
    if (!source || CurSession().copiedColumn != column) {
        InfoBox(column ? "Warning! Use Copy Measure Column first" : "Warning! Use Copy Single Measure first");
        return nullptr;
    }
    return source;
}

/// A column goes in after the target; a single measure takes its place. A part that has given every key a measure
/// can have takes neither, and a column then goes into no part.
bool PasteMeasure(Battuta& target, bool column)
{
    Battuta* source = GetCopiedMeasure(column);
    if (!source)
        return false;
    const MeasurePosition position = target.Position();
    if (column) {
        const std::vector<Battuta*> sources = GetColumn(source->Position());
        if (std::ssize(sources) != CurPartitura().parts.GetCount()) {
            ReportError(ErrorArea::Musical, "EC_BAT_NOTFOUND", "Partitura", "ImmediateSel()");
            return false;
        }
        if (!HaveFreeKeys(sources))
            return false;
        std::vector<ScoreFiles::MeasureCopy> copies;
        std::vector<MeasurePosition> places;
        for (Battuta* one : sources) {
            copies.push_back({one, one->GetSpartito()});
            places.push_back(std::min(position, one->GetSpartito()->GetNumBattute()) + 1);
        }
        if (!Use<ScoreFiles>().PasteMeasures(copies, position + 1))
            return false;
        for (std::size_t i = 0; i < copies.size(); ++i)
            TidyCopy(*copies[i].target, places[i]);
        return true;
    }
    Spartito& part = *target.GetSpartito();
    if (part.GetNumPentagrammi() > 1 || !HaveFreeKeys({&target}) ||
        !Use<ScoreFiles>().PasteMeasures({{source, &part}}, position))
        return false;
    TidyCopy(part, position);
    part.GetMeasures().At(position)->TakeMissingSigns(target, {MeasureSlot::Label});
    part.GetMeasures().DeleteBattuta(target);
    return true;
}

bool ExecuteOnMeasure(Battuta& measure, EditCommand& command)
{
    switch (const Cmd id = command.CommandId) {
    case Cmd::CopyMeasureColumn:
    case Cmd::CopySingleMeasure: return CopyMeasure(measure, id == Cmd::CopyMeasureColumn);
    case Cmd::PasteMeasureColumn:
    case Cmd::PasteSingleMeasure: return PasteMeasure(measure, id == Cmd::PasteMeasureColumn);
    case Cmd::CheckMeasure:
        InfoBox(measure.CheckTime() ? "Measure is time consistent" : "Measure is NOT time consistent");
        return true;
    default: return DispatchSymCommand(measure, command) == CommandResult::Done;
    }
}

bool AddBracket(Spartito& first, Spartito& second, EditCommand& command)
{
    const bool downwards = CurPartitura().parts.IndexOf(&first) <= CurPartitura().parts.IndexOf(&second);
    const Kind kind = command.CommandId == Cmd::AddBrace ? Kind::ParGraffa : Kind::ParQuadra;
    command.ArgV[kArgSequenceNumber] =
        CurPartitura().brackets.Add(kind, downwards ? first : second, downwards ? second : first).number;
    return true;
}

bool MoveLayer(Spartito& part)
{
    const auto layers = Use<ScoreDialogs>().RunMoveLayerDialog(kLayersPerStaff * part.GetNumPentagrammi());
    if (!layers || layers->first == layers->second)
        return false;
    part.MoveLayer(layers->first, layers->second);
    // The log names figures by their layer, and would now undo the wrong ones.
    Use<ActionLog>().Clear();
    return true;
}

/// A symbol that a command may take the place of, and the deletion that would remove it.
struct Replaceable {
    Handle<DrawObject> symbol;
    EditCommand deletion;
    /// What goes with a figure, as a deletion of its own does: the spanners that reach it, which the figure that
    /// takes its place takes over and loses with it, and its signs, such as the breath mark of a space.
    std::vector<EditCommand> attached;
};

Replaceable MakeReplaceable(DrawObject& symbol)
{
    EditCommand deletion{Cmd::Delete, SelectionType::Symbol, SelObjType::Symbol};
    deletion.Path1 = Partitura::Select(symbol).path;
    deletion.ArgV[kArgKind] = static_cast<std::int16_t>(ToInt(symbol.GetKind()));
    std::vector<EditCommand> attached;
    if (const auto* figure = dynamic_cast<const Figura*>(&symbol)) {
        figure->LogAttached([&](const DrawObject& one) {
            EditCommand entry = deletion;
            one.FillLogEntryWithFigure(entry);
            attached.push_back(std::move(entry));
        });
    }
    symbol.FillLogEntry(deletion);
    return {&symbol, std::move(deletion), std::move(attached)};
}

/// The signs that a command on the figure may take the place of: those of the note or chord and of its notes. Many
/// accidentals and articulations go on one head, so none of them is ever replaced. The dots of a chord's notes are
/// those of the chord, which stands for them.
std::vector<Replaceable> FindReplaceableSigns(DrawObject* object)
{
    std::vector<Replaceable> found;
    auto* figure = dynamic_cast<Figura*>(object);
    if (!figure)
        return found;
    Figura* chord = figure->GetContainer() && figure->GetContainer()->IsNota() ? figure->GetContainer() : figure;
    chord->ForSelfAndMembers([&](Figura& one) {
        for (Indicazione& sign : one.GetSigns()) {
            // A bowing sign that shows no word only holds the bow's signs, which bring it back with them.
            const auto* bowing = dynamic_cast<const Arco*>(&sign);
            if (sign.GetSlot() != SignSlot::Accidental && sign.GetSlot() != SignSlot::Articulation &&
                !(bowing && !bowing->IsArcoShown()) && !(&one != chord && sign.GetSlot() == SignSlot::Dots))
                found.push_back(MakeReplaceable(sign));
        }
    });
    return found;
}

/// A note or rest put into a space takes its place.
std::vector<Replaceable> FindSpaces(Battuta& measure)
{
    std::vector<Replaceable> found;
    for (Figura* figure : measure.GetNested()) {
        if (figure->IsSpace())
            found.push_back(MakeReplaceable(*figure));
    }
    return found;
}

/// Those that the command took away are logged before the command itself, each after its spanners and signs, which
/// come back after it.
void LogReplaced(const std::vector<Replaceable>& before, const EditCommand& command)
{
    for (const Replaceable& replaced : before) {
        if (replaced.symbol)
            continue;
        for (const EditCommand& attached : replaced.attached)
            Use<ActionLog>().NotifyReplaced(command, attached);
        Use<ActionLog>().NotifyReplaced(command, replaced.deletion);
    }
}

/// A lectern tells only of a missing part that a clef, a key or a spanner is given to, and of a missing symbol to
/// delete; a command whose target is not there otherwise goes without a word.
void ReportMissedOnLectern(const EditCommand& command)
{
    const Cmd id = command.CommandId;
    const bool partMissing = !CurPartitura().parts.GetSpartito(command.Path1.part);
    if (id == Cmd::Delete)
        ReportError(ErrorArea::Musical, "EC_OGG_NOTFOUND", "ParteL", "SymCommand()");
    else if (IsBetween(id, Cmd::FirstClef, Cmd::LastKey) && partMissing)
        ReportError(ErrorArea::Musical, "EC_SPA_NOTFOUND", "ParteL", "DoNetSymCmd()");
    else if (IsBetween(id, Cmd::Slur, Cmd::Octave15mb) && partMissing)
        ReportError(ErrorArea::Musical, "EC_SPA_NOTFOUND", "Partitura", "DoCommandInterv()");
}

}  // namespace

bool Partitura::CopyMeasureColumn(MeasurePosition measure)
{
    CurSession().copiedMeasure = nullptr;
    const Spartito* first = CurPartitura().parts.GetFirst();
    Battuta* source = first ? first->GetMeasures().At(measure) : nullptr;
    return source && CopyMeasure(*source, true);
}

bool Partitura::PasteMeasureColumn(MeasurePosition target)
{
    if (!GetCopiedMeasure(true))
        return false;
    const Spartito* first = CurPartitura().parts.GetFirst();
    Battuta* measure = first ? first->GetMeasures().At(target) : nullptr;
    return measure && PasteMeasure(*measure, true);
}

bool Partitura::CopySingleMeasure(int part, MeasureKey measure)
{
    CurSession().copiedMeasure = nullptr;
    const Spartito* holder = CurPartitura().parts.GetSpartito(part);
    Battuta* source = holder ? holder->FindBattuta(measure) : nullptr;
    return source && CopyMeasure(*source, false);
}

bool Partitura::PasteSingleMeasure(int part, MeasureKey measure)
{
    if (!GetCopiedMeasure(false))
        return false;
    const Spartito* holder = CurPartitura().parts.GetSpartito(part);
    Battuta* target = holder ? holder->FindBattuta(measure) : nullptr;
    return target && PasteMeasure(*target, false);
}

void ScoreRole::LogCommand(const EditCommand& command)
{
    Use<ActionLog>().NotifyCommand(command);
}

bool Partitura::Notify(const EditCommand& command)
{
    if (Modifies(command.CommandId)) {
        CurSession().compileState = ScoreSession::CompileState::Changed;
        Use<ScorePackage>().NotifyModified();
    }
    m_role ? m_role->LogCommand(command) : Use<ActionLog>().NotifyCommand(command);
    // Following a link changes nothing that would be seen, and an undo's own commands are no new edits.
    if (m_role && !command.IsUndo && command.CommandId != Cmd::FollowLink && command.CommandId != Cmd::Inspect)
        m_role->MarkLogged(command);
    return true;
}

bool Partitura::DoNetSymCmd(EditCommand& command)
{
    if (CurView().PartWindowActive()) {
        // The score's own commands know no new score; the lectern tells so and takes the command as done.
        if (command.CommandId == Cmd::NewScore) {
            ReportError(ErrorArea::General, "EC_CMD_GESTIONE_ERRATA", "Partitura", "SymCommand()");
            return true;
        }
        // A lectern's view lives in the editor beside the other open scores: only the view closes.
        if (command.CommandId == Cmd::Quit) {
            if (ScreenWindow* window = CurView().CurWindow.Get())
                Screen().GCloseWindow(window);
            return true;
        }
    }
    const Selection target = FindByPath(command.Path1, GetTargetLevel(command));
    if (!target && CurView().PartWindowActive())
        ReportMissedOnLectern(command);
    else if (!target)
        ReportError(ErrorArea::Musical, "EC_OGG_NOTFOUND", "ParteM", "DoNetSymCmd()");
    return target && Execute(target, command);
}

bool Partitura::DoReceivedCommand(EditCommand& command)
{
    if (IsBetween(command.CommandId, Cmd::FirstClef, Cmd::LastKey) && command.ArgV[kArgSpaceCode] != 0) {
        command.CommandId = Cmd::Space;
        command.SelectionType = SelectionType::Insertion;
        command.SelObjType = SelObjType::MeasureByX;
        return true;
    }
    // A lectern names the part whose measure it clears by the second path.
    if (command.CommandId == Cmd::ClearMeasure && !CurPartitura().parts.GetSpartito(command.Path2.part))
        return Fail(ErrorArea::Musical, "EC_SPA_NOTFOUND");
    const Selection target = FindByPath(command.Path1, GetTargetLevel(command));
    if (!target)
        return Fail(ErrorArea::Musical, GetMissingTargetCode(command.CommandId));
    return Execute(target, command) || Fail(ErrorArea::General, "EC_CMDNET_FAULT");
}

bool Partitura::Execute(const Selection& target, EditCommand& command)
{
    if (const Spartito* part = target.part ? target.part : target.measure ? target.measure->GetSpartito() : nullptr)
        Use<ActionLog>().NotifyExecuting(*part);
    switch (GetAddressee(command.CommandId)) {
    case Addressee::Part:
        // A layer dialog that is given up moves nothing, and is no fault.
        if (command.CommandId == Cmd::MoveLayer && target.part)
            return !MoveLayer(*target.part) || Notify(command);
        return target.part && ExecuteOnPart(*target.part, command) && Notify(command);
    case Addressee::PartByMeasure:
        return target.part && DispatchSymCommand(*target.part, command) == CommandResult::Done && Notify(command);
    case Addressee::Column: return target.measure && ExecuteOnColumn(*target.measure, command);
    case Addressee::Measure: {
        if (!target.measure)
            return false;
        const std::vector<Replaceable> spaces = FindSpaces(*target.measure);
        const bool done = ExecuteOnMeasure(*target.measure, command);
        LogReplaced(spaces, command);
        return done && Notify(command);
    }
    case Addressee::Symbol: break;
    }
    if (!target.object)
        return false;
    if (command.CommandId == Cmd::Delete)
        return DeleteSym(target, command);

    const Handle<Battuta> measure = target.measure;
    if (command.CommandId == Cmd::TraceRules) {
        // A lectern traces only what was clicked.
        auto* figure = dynamic_cast<Figura*>(target.object);
        if (figure && !CurView().PartWindowActive())
            figure->ForSelfAndMembers([](const Figura& one) { one.SetTraced(true); });
        target.object->SetTraced(true);
        Notify(command);
    } else if (command.CommandId == Cmd::Inspect) {
        if (target.object->Inspect()) {
            CurSession().compileState = ScoreSession::CompileState::Changed;
            Use<ScorePackage>().NotifyModified();
        }
        // Logged as any command that was carried out, though it may have changed nothing.
        m_role ? m_role->LogCommand(command) : Use<ActionLog>().NotifyCommand(command);
    } else {
        const std::vector<Replaceable> signs = FindReplaceableSigns(target.object);
        const CommandResult result = DispatchSymCommand(*target.object, command);
        LogReplaced(signs, command);
        if (result != CommandResult::Done || !Notify(command))
            return false;
    }
    if (measure)
        measure->InvalidateJustification();
    return true;
}

bool Partitura::ExecuteOnPart(Spartito& part, EditCommand& command)
{
    ScoreContent& score = CurPartitura();
    Spartito* second = score.parts.GetSpartito(command.Path2.part);
    const int beside = score.parts.IndexOf(&part) + (command.ArgV[0] == 1 ? 0 : 1);
    switch (const Cmd id = command.CommandId) {
    case Cmd::AddBrace:
    case Cmd::AddBracket: return second && AddBracket(part, *second, command);
    case Cmd::MovePart: return second && (MovePart(part, *second), true);
    case Cmd::AddPart:
        AddPart(beside, command.ArgV[1], command.Text);
        GotoTop();
        return true;
    case Cmd::PastePart: {
        // A part that goes in, even from a clipboard file that fails after it, brings the score to its first page.
        const int before = score.parts.GetCount();
        const bool pasted = PastePart(beside) != nullptr;
        if (score.parts.GetCount() > before)
            GotoTop();
        return pasted;
    }
    case Cmd::CopyPart:
    case Cmd::CutPart:
        // A file that could not be written still holds the part copied before.
        if (!part.WriteClipboard())
            return false;
        CurSession().partOnClipboard = true;
        if (id == Cmd::CutPart)
            score.parts.GetCount() > 1 ? DeletePart(part) : Adopt({});
        return true;
    case Cmd::HidePart: HidePart(part); return true;
    case Cmd::SplitPart: return SplitPartByLayer(part);
    case Cmd::DisjoinStaves: return DisjoinStaves(part);
    case Cmd::PartProperties: Use<ScoreDialogs>().RunViewLayerDlg(part); return true;
    case Cmd::RenamePart: part.SetNome(command.Text); return true;
    default:
        if (IsBetween(id, Cmd::NewLyric, Cmd::SelectLyric) || id == Cmd::OpenLyricEditor)
            return Use<ScoreViews>().LyricCommand(id, part);
        return DispatchSymCommand(part, command) == CommandResult::Done;
    }
}

/// Each part's measure gets a copy of the command, which is logged by itself.
bool Partitura::ExecuteOnColumn(const Battuta& measure, EditCommand& command)
{
    const Cmd id = command.CommandId;
    if (id == Cmd::TempoMark && CurView().PartWindowActive())
        return false;
    if (id == Cmd::Label &&
        std::ranges::count(CurPartitura().GetLabels(), command.Text.c_str()[0], &Label::letter) > 0) {
        InfoBoxTitled("Label already present!", "Error!");
        return true;
    }

    const std::vector<Figura*> figures = measure.GetLayers().GetFirst()->GetNested();
    const std::size_t place =
        std::ranges::find(figures, command.ArgV[kArgReference], &Figura::GetSeqNumber) - figures.begin();
    const bool everyPart = id == Cmd::Label || id == Cmd::TempoMark || command.SelObjType == SelObjType::MeasureByX;
    const bool compiled = CurSession().compileState != ScoreSession::CompileState::Changed;
    // A label or a tempo goes from the lowest part up, and the first part that refuses it ends the command.
    const bool upwards = id == Cmd::Label || id == Cmd::TempoMark;
    // Where a new column goes, or the column that goes.
    const MeasurePosition changed = measure.Position() + (id == Cmd::AddMeasureColumn && command.ArgV[1] != 0 ? 1 : 0);
    std::vector<Battuta*> column = GetColumn(measure.Position());
    if (upwards)
        std::ranges::reverse(column);
    // A new column goes into every part that it is meant for, or into none.
    if (id == Cmd::AddMeasureColumn) {
        std::vector<Battuta*> taking = column;
        if (!everyPart)
            std::erase_if(taking,
                          [&](const Battuta* one) { return one->GetSpartito()->GetNumero() != command.Path1.part; });
        if (!HaveFreeKeys(taking))
            return false;
    }
    bool done = false;
    for (Battuta* one : column) {
        if (!everyPart && one->GetSpartito()->GetNumero() != command.Path1.part)
            continue;
        EditCommand copy = command;
        copy.Path1 = one->GetPath();
        const bool took = id == Cmd::DeleteFigureColumn ? one->GetSpartito()->DeleteFigurePairAt(*one, place)
                          : id <= Cmd::DeleteMeasureColumn
                              ? DispatchSymCommand(*one->GetSpartito(), copy) == CommandResult::Done
                              : DispatchSymCommand(*one, copy) == CommandResult::Done;
        if (!took && upwards)
            return false;
        done |= took && Notify(copy);
    }
    if (done && id == Cmd::Label)
        CurPartitura().NoteLabelAdded(command.Text.c_str()[0]);
    // A column that every part took moves the full score's views with it.
    const bool measures = id == Cmd::AddMeasureColumn || id == Cmd::DeleteMeasureColumn;
    if (done && measures && (everyPart || CurPartitura().parts.GetCount() == 1))
        CurPartitura().KeepViewsOnTheirMeasures(0, changed, id == Cmd::AddMeasureColumn);
    // A new tempo needs no new compile: the times of the measures follow it at once.
    if (done && id == Cmd::TempoMark && compiled) {
        Use<ScoreViews>().RetimeExecution();
        CurSession().compileState = ScoreSession::CompileState::Initialised;
    }
    return done;
}

bool Partitura::DeleteSym(const Selection& target, EditCommand& deletion)
{
    if (target.part)
        Use<ActionLog>().NotifyExecuting(*target.part);
    const Kind kind = target.object->GetKind();
    deletion.Path1 = target.path;
    deletion.ArgV[kArgKind] = ToInt(kind);
    if (kind == Kind::Lettera || kind == Kind::Movimento) {
        for (Battuta* measure : GetColumn(target.measure->Position()))
            measure->SetSign(kind == Kind::Lettera ? MeasureSlot::Label : MeasureSlot::TempoMark, nullptr);
        return Notify(deletion);
    }
    const bool deleted =
        target.part
            ? target.part->DeleteSym(*target.object, target.measure, deletion)
            : CurPartitura().brackets.RemoveBracket(target.object) != nullptr ||
                  CurPartitura().GetViewedSetup().pages.RemoveCasella(target.object, CurPartitura().range->page);
    if (!deleted)
        ReportError(ErrorArea::General, "EC_CMD_FAULT", "Partitura", "DeleteSym()");
    return deleted && Notify(deletion);
}

bool Partitura::HideBowingWord(const Selection& target, EditCommand& deletion)
{
    auto* bowing = dynamic_cast<Arco*>(target.object);
    if (!bowing || !bowing->IsArcoShown())
        return false;
    deletion.Path1 = target.path;
    deletion.ArgV[kArgKind] = ToInt(Kind::Arco);
    bowing->FillLogEntry(deletion);
    bowing->ShowArco(false);
    return Notify(deletion);
}

}  // namespace partora
