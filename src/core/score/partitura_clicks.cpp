// From a click to the target of the armed command.
#include "base/prompts.h"
#include "core/error_manager.h"
#include "core/score/pagina.h"
#include "core/score/partitura.h"
#include "symbols/abbellimento.h"
#include "symbols/editing_options.h"
#include "symbols/symbol_groups.h"

namespace partora {
namespace {

bool Fail(ErrorArea area, const char* code, const char* method, const char* className = "Partitura")
{
    ReportError(area, code, className, method);
    return false;
}

/// A part window names the lectern's score in some of its reports, as a lectern of its own would.
const char* InPartWindow(const char* lectern)
{
    return CurView().PartWindowActive() ? lectern : "Partitura";
}

/// A multi-measure rest only stands for measures: what is aimed at it goes to the first of them, in its place.
Battuta* GetRealMeasure(const Spartito& part, Battuta* shown)
{
    Battuta* real = shown ? part.GetMeasures().FindBattuta(shown->Key()) : nullptr;
    for (int staff = 0; real && staff < real->GetNumPentagrammi(); ++staff)
        real->GetIntestazione(staff).SetPos(shown->GetIntestazione(staff).GetPos());
    return real;
}

/// The first part of the view whose systems hold the point.
Selection SelectPartAt(GPoint point)
{
    for (Spartito* part : CurPartitura().GetViewedParts()) {
        if (part->SelectAt(point, SelObjType::Part).first)
            return {part, nullptr, nullptr, {static_cast<std::int16_t>(part->GetNumero())}};
    }
    return {};
}

/// What a click at the point hit in a part, with the path that names it.
Selection SelectHit(PartHit hit, GPoint point)
{
    if (!hit)
        return {};
    if (Battuta* real = GetRealMeasure(*hit.part, hit.measure); real != hit.measure)
        hit.object = hit.measure = real;
    if (!hit.object)
        return {};
    if (Selection selection = Partitura::Select(*hit.object); selection.part)
        return selection;
    Selection selection{hit.part, hit.measure, hit.object, hit.measure->GetPath()};
    selection.path.staffPosition = hit.measure->GetStaffAt(point.y);
    selection.path.symbol = hit.object == hit.measure ? 0 : ToInt(hit.object->GetKind());
    return selection;
}

/// The signs and strokes that a figure takes, which learn whether the figure's measure holds a second voice.
bool TellsOfSecondVoice(Cmd id)
{
    using enum Cmd;
    constexpr std::pair<Cmd, Cmd> kRuns[] = {
        {OneDot, ThreeDots},      {FirstString, LastString},          {Trill, Trill},           {UpperTurn, UpperTurn},
        {SlashedTurn, LowerTurn}, {UpperMordent, DoubleLowerMordent}, {FirstFinger, Pizzicato}, {BowTip, DownBow},
    };
    return std::ranges::any_of(kRuns, [id](const auto& run) { return IsBetween(id, run.first, run.second); });
}

/// What a command that found nothing under the click had looked for.
const char* GetMissingCode(Cmd id)
{
    if (id == Cmd::AddPart || id == Cmd::PastePart || id == Cmd::ClearMeasure)
        return "EC_SPA_NOTFOUND";
    if (id == Cmd::Label || id == Cmd::TempoMark || IsBetween(id, Cmd::FirstClef, Cmd::LastKey))
        return "EC_BAT_NOTFOUND";
    return "EC_OGG_NOTFOUND";
}

/// The parts in which a click at that place counts: in the full score all that have the clicked system.
std::vector<Battuta*> GetColumnAt(GPoint click, SelObjType level)
{
    const Selection hit = Partitura::HitTest(click, SelObjType::Measure);
    if (!hit || level != SelObjType::MeasureByX)
        return hit ? std::vector{hit.measure} : std::vector<Battuta*>();
    std::vector<Battuta*> column;
    for (const Spartito* part : CurPartitura().GetViewedParts()) {
        if (Battuta* measure = part->GetMeasures().At(hit.measure->Position()))
            column.push_back(measure);
    }
    return column;
}

}  // namespace

Selection Partitura::Select(DrawObject& symbol)
{
    if (const auto* spanner = dynamic_cast<IntEsteso*>(&symbol)) {
        Spartito* part = spanner->GetStartFigure()->GetBattuta()->GetSpartito();
        return {part,
                nullptr,
                &symbol,
                {.part = static_cast<std::int16_t>(part->GetNumero()),
                 .container = PathContainer::Spanners,
                 .symbol = static_cast<std::int16_t>(spanner->GetId())}};
    }
    const auto* sign = dynamic_cast<Indicazione*>(&symbol);
    const Figura* figure = sign ? sign->GetOwner() : dynamic_cast<Figura*>(&symbol);
    if (!figure || !figure->GetBattuta())
        return {};
    Selection selection{figure->GetBattuta()->GetSpartito(), figure->GetBattuta(), &symbol, figure->GetPath()};
    selection.path.symbol = sign ? ToInt(sign->GetKind()) : 0;
    return selection;
}

Selection Partitura::HitTest(GPoint point, SelObjType level)
{
    ScoreContent& score = CurPartitura();
    const bool anySymbol = level == SelObjType::Symbol;
    if (Casella* box = anySymbol && CurView().IsPrintView()
                           ? score.GetViewedSetup().pages.FindCasella(point, score.range->page)
                           : nullptr)
        return {.object = box};
    const SelObjType partLevel = level == SelObjType::MeasureByX ? SelObjType::Measure : level;
    if (Selection selection = partLevel == SelObjType::Part ? SelectPartAt(point)
                                                            : SelectHit(score.parts.HitTest(point, partLevel), point))
        return selection;
    SelectionPath path;
    if (Parentesi* bracket = CurView().PartWindowActive() ? nullptr : score.brackets.SelectAt(point, level, path))
        return {.object = bracket, .path = path};
    return anySymbol ? HitTest(point, SelObjType::Measure) : Selection{};
}

Selection Partitura::FindByPath(const SelectionPath& path, SelObjType level)
{
    if (path.container == PathContainer::Brackets) {
        const auto found = std::ranges::find_if(CurPartitura().brackets,
                                                [&](const Parentesi& bracket) { return bracket.SelectByKind(path); });
        return {.object = found == CurPartitura().brackets.end() ? nullptr : &*found, .path = path};
    }
    Selection found{CurPartitura().parts.GetSpartito(path.part), nullptr, nullptr, path};
    if (!found.part || level == SelObjType::Part)
        return found;
    std::tie(found.object, found.measure) = found.part->SelectByKind(path, level);
    return found.object ? found : Selection{};
}

void Partitura::UnhighlightSelection()
{
    for (const Handle<DrawObject>& symbol : m_selection) {
        if (symbol)
            symbol->Unhighlight();
    }
}

std::vector<DrawObject*> Partitura::GetSelection() const
{
    std::vector<DrawObject*> symbols;
    for (const Handle<DrawObject>& symbol : m_selection) {
        if (symbol)
            symbols.push_back(symbol.Get());
    }
    return symbols;
}

void Partitura::AddToSelection(DrawObject& symbol)
{
    symbol.Highlight();
    m_selection.emplace_back(&symbol);
}

void Partitura::DropSelection()
{
    UnhighlightSelection();
    m_selection.clear();
}

void Partitura::SetCommand(EditCommand command)
{
    // The first click of a command that is given up selects nothing any more, and a band that was left open ends
    // unless the new command wants one too; its window opens that band at the press.
    DropSelection();
    if (command.SelectionType != SelectionType::Rectangle)
        Use<ScoreViews>().StopMouseTracking();
    if (!command.HasText) {
        command.Text = std::move(m_command.Text);
        command.HasText = true;
    }
    m_command = std::move(command);
    m_command.Text.resize(std::min(m_command.Text.size(), EditCommand::kMaxText));
    m_firstClick.reset();
    m_placed = nullptr;
}

void Partitura::ClearCommand()
{
    SetCommand({m_command.CommandId});
}

bool Partitura::DoCommand(GPoint click)
{
    // The first command after the trace was armed passes it on from positioning to insertion, and is traced so.
    if (m_command.CommandId != Cmd::TraceRules && CurView().RuskaDebugMode == RuskaDebugMode::Armed) {
        Options().RuskaInsertionDebug = true;
        CurView().RuskaDebugMode = RuskaDebugMode::Running;
    }

    bool done = false;
    switch (m_placed ? SelectionType::Placement : m_command.SelectionType) {
    case SelectionType::None: return false;
    // The band is dealt with when it ends; the click that starts it only brings the views up to date.
    case SelectionType::Rectangle: Refresh(); return true;
    // Both are refused, but the first counts as done; the view is laid out as the caller then expects.
    case SelectionType::Immediate:
        Fail(ErrorArea::General, "EC_CMD_GESTIONE_ERRATA", "DoCommand()");
        Redraw();
        return true;
    case SelectionType::Unclicked: return Fail(ErrorArea::General, "EC_CMD_GESTIONE_ERRATA", "DoCommand()");
    case SelectionType::TwoClicks: return TwoSel(click);
    case SelectionType::Insertion: done = InsertAtPoint(click); break;
    case SelectionType::Symbol: done = ImmediateSel(click); break;
    case SelectionType::Placement: done = PlaceAtPoint(click); break;
    }
    if (!done)
        return Fail(ErrorArea::General, "EC_CMD_FAULT", "DoCommand()");
    Refresh();
    return true;
}

bool Partitura::TwoSel(GPoint click)
{
    const Selection hit = HitTest(click, m_command.SelObjType);
    if (!hit)
        return Fail(ErrorArea::Musical, "EC_OGG_NOTFOUND", "TwoSel()");
    // A syllable needs only the figure that sings it.
    if (!m_firstClick && m_command.CommandId != Cmd::Syllable) {
        m_firstClick = hit.path;
        DropSelection();
        if (hit.object)
            AddToSelection(*hit.object);
        return false;
    }

    EditCommand command = m_command;
    const bool single = !m_firstClick;
    command.Path1 = single ? hit.path : *std::exchange(m_firstClick, std::nullopt);
    command.Path2 = single ? SelectionPath() : hit.path;
    // The command finds the first symbol in its own colour, to copy or log it.
    DropSelection();
    const bool done = DoCommandInterv(command);
    Refresh();
    return done || Fail(ErrorArea::General, "EC_CMD_FAULT", "TwoSel()");
}

bool Partitura::DoCommandInterv(EditCommand& command)
{
    // Braces, brackets and moves of a part are the score's own commands.
    const bool scores = command.CommandId == Cmd::AddBrace || command.CommandId == Cmd::AddBracket ||
                        command.CommandId == Cmd::MovePart;
    if (!FindByPath(command.Path1, SelObjType::Part).part)
        return Fail(ErrorArea::Musical, "EC_SPA_NOTFOUND", scores ? "SymCommand()" : "DoCommandInterv()");
    return DoNetSymCmd(command);
}

/// A click where no measure takes the insertion does nothing and is no fault; a measure that refuses it is one, in a
/// part window too, unless another part's measure took it: those views are then brought up to date.
bool Partitura::InsertAtPoint(GPoint click)
{
    bool done = false;
    bool refused = false;
    for (Battuta* measure : GetColumnAt(click, m_command.SelObjType)) {
        EditCommand command = m_command;
        command.Path1 = measure->GetPath();
        if (!measure->LocateInsertion(click, command))
            continue;
        const bool took = Execute(FindByPath(command.Path1, SelObjType::Measure), command);
        done |= took;
        refused |= !took;
    }
    return done || !refused;
}

bool Partitura::PlaceAtPoint(GPoint click)
{
    const Handle<Casella> box = std::exchange(m_placed, nullptr);
    if (box) {
        box->MoveTo(click);
        Use<ScorePackage>().NotifyModified();
    }
    return true;
}

bool Partitura::ImmediateSel(GPoint click)
{
    const Cmd id = m_command.CommandId;
    // Outside the print view the box commands are none of the score's own, and are refused as such.
    const bool boxCommand = IsBetween(id, Cmd::CutBox, Cmd::PasteBox);
    if (id == Cmd::AddTextBox || (boxCommand && CurView().IsPrintView()))
        return BoxCommand(click);

    Selection target = HitTest(click, m_command.SelObjType);
    if (!target && (Alterazione::KindOf(id) || id == Cmd::PasteBox))
        target = HitTest(click, SelObjType::Symbol);
    // A lectern's deletion with permission that finds nothing is refused without a word.
    if (!target && id == Cmd::ClearMeasure && CurView().PartWindowActive())
        return false;
    if (!target)
        return Fail(ErrorArea::Musical, GetMissingCode(id),
                    id == Cmd::DeleteFigureColumn ? "DoCommandDelColFig()" : "ImmediateSel()",
                    IsBetween(id, Cmd::FirstClef, Cmd::LastKey) ? InPartWindow("ParteD") : "Partitura");
    // A lectern hands the cutting of a part, and the box commands away from the page, to the symbol clicked, once
    // that symbol may be taken away; it is not the lectern's part that goes.
    if (CurView().PartWindowActive() && (id == Cmd::CutPart || boxCommand)) {
        if (!target.object || SymbolGroupTable::GetState(target.object->GetKind()) == 0) {
            if (target.object)
                InfoBox("Utente non abilitato a questa cancellazione");
            return false;
        }
        EditCommand command = m_command;
        command.Path1 = target.path;
        return target.measure && DispatchSymCommand(*target.object, command) == CommandResult::Done;
    }
    if (boxCommand)
        return Fail(ErrorArea::General, "EC_CMD_GESTIONE_ERRATA", "SymCommand()");
    if (id == Cmd::ClearMeasure && target.object && SymbolGroupTable::GetState(target.object->GetKind()) == 0) {
        InfoBox("Utente non abilitato a questa cancellazione");
        return false;
    }
    if (IsBetween(id, Cmd::FirstClef, Cmd::LastKey) && target.measure)
        return ChangeClefOrKey(target, click);

    if (id == Cmd::DeleteFigureColumn)
        return DeleteFigureColumn(click);

    EditCommand command = m_command;
    command.Path1 = target.path;
    if ((id == Cmd::AddPart || id == Cmd::PastePart) && target.part && target.part->FindSystemAt(click))
        command.ArgV[0] = click.y > target.part->FindSystemAt(click)->origin.y;
    // These reach the figure through its measure: a spanner or a bracket that was clicked has none.
    const bool secondVoice = TellsOfSecondVoice(id) && !CurView().PartWindowActive();
    if ((secondVoice || id == Cmd::FollowLink) && !target.measure)
        return false;
    if (secondVoice && target.measure->SecondLayerUsed())
        command.ArgV[kArgSecondVoice] = 1;
    return Execute(target, command);
}

/// Each part loses the figures that stand nearest the click in its own measure, whatever their place there.
bool Partitura::DeleteFigureColumn(GPoint click)
{
    bool done = false;
    for (Battuta* measure : GetColumnAt(click, m_command.SelObjType)) {
        EditCommand command = m_command;
        command.SelObjType = SelObjType::Measure;
        command.Path1 = measure->GetPath();
        command.ArgV[kArgLayer] = command.ArgV[kArgInto] = 1;
        if (measure->LocateInsertion(click, command))
            done |= Execute(FindByPath(command.Path1, SelObjType::Measure), command);
    }
    return done;
}

/// Before the first figure it changes the header; after it, a sign goes into the layer and the measures after follow.
/// The insertion that is logged names those measures, so that its undoing gives them back what they had.
bool Partitura::ChangeClefOrKey(const Selection& target, GPoint click)
{
    EditCommand command = m_command;
    command.Path1 = target.path;
    const Figura* first = target.measure->GetLayer(0).GetFigures().GetFirst();
    if (!first || click.x <= first->GetPos().x)
        return Execute(target, command);

    EditCommand insertion{Cmd::Space, SelectionType::Insertion, SelObjType::MeasureByX, target.path};
    insertion.ArgV[kArgLayer] = command.CommandId <= Cmd::LastClef ? std::max<int>(command.ArgV[kArgLayer], 1) : 1;
    insertion.ArgV[kArgSpaceCode] = static_cast<std::int16_t>(command.CommandId);
    const auto next = [&] { return target.part->GetMeasures().At(target.measure->Position() + 1); };
    if (Battuta* following = next()) {
        insertion.Path2 = target.part->FindHeaderRunEnd(*following, command).GetPath();
        insertion.ArgV[kArgCarriedOver] = static_cast<std::int16_t>(
            following->GetIntestazione(command.Path1.staffPosition).GetCommandFor(command.CommandId));
    }
    if (!target.measure->LocateInsertion(click, insertion) || !Execute(target, insertion))
        return false;
    if (Battuta* following = next())
        target.part->ChangeHeaders(*following, command);
    return true;
}

bool Partitura::BoxCommand(GPoint click)
{
    if (!CurView().IsPrintView())
        return false;
    const Cmd id = m_command.CommandId;
    if (id == Cmd::AddTextBox)
        return CurPartitura().GetViewedSetup().pages.AddTextBox(click, CurPartitura().range->page);
    if (id == Cmd::PasteBox && CurSession().copiedBox)
        return PlaceBox(click);
    const Casella* box = id == Cmd::PasteBox
                             ? nullptr
                             : CurPartitura().GetViewedSetup().pages.FindCasella(click, CurPartitura().range->page);
    return box && (id == Cmd::CutBox ? CutBox(*box) : CopyBox(*box));
}

namespace {

/// The first of the pages that a command can reach that holds the box, or 0.
int FindBoxPage(const ListaPagine& pages, const DrawObject& box)
{
    constexpr int kBoxPages = 10;
    for (int page = 1; page <= kBoxPages; ++page) {
        const Pagina* holder = pages.GetPagina(page);
        if (holder && std::ranges::find(*holder, &box, [](const Casella& on) { return &on; }) != holder->end())
            return page;
    }
    return 0;
}

}  // namespace

bool Partitura::CutBox(const DrawObject& box)
{
    ListaPagine& pages = CurPartitura().GetViewedSetup().pages;
    const int page = FindBoxPage(pages, box);
    if (page == 0)
        return false;
    CurSession().copiedBox = pages.RemoveCasella(&box, page);
    Use<ScorePackage>().NotifyModified();
    return true;
}

bool Partitura::CopyBox(const DrawObject& box)
{
    const ListaPagine& pages = CurPartitura().GetViewedSetup().pages;
    const int page = FindBoxPage(pages, box);
    if (page == 0)
        return false;
    CurSession().copiedBox = static_cast<const Casella&>(box).Clone();
    return true;
}

bool Partitura::PlaceBox(GPoint click)
{
    const std::unique_ptr<Casella>& copied = CurSession().copiedBox;
    if (!copied)
        return false;
    CurPartitura().GetViewedSetup().pages.DropCopy(*copied, click, CurPartitura().range->page);
    Use<ScorePackage>().NotifyModified();
    return true;
}

bool Partitura::DoCommandRectSel(const GRect& band)
{
    const Cmd id = m_command.SelectionType == SelectionType::Rectangle ? m_command.CommandId : Cmd::Nothing;
    bool done = false;
    if (id == Cmd::CopyPicture) {
        Use<ScoreViews>().CopyRectToClipboard(band);
    } else if (id == Cmd::Beam) {
        UnhighlightSelection();
        done = DoCommandGruppo(band) || Fail(ErrorArea::General, "EC_CMD_FAULT", "DoCommandRectSel()");
    } else if (id == Cmd::AddImageBox && CurView().IsPrintView()) {
        done = CurPartitura().GetViewedSetup().pages.AddImageBox(band, CurPartitura().range->page);
    }
    if (done) {
        if (m_role)
            m_role->BandDone(m_command);
        Refresh();
    }
    return done;
}

bool Partitura::DoCommandGruppo(const GRect& band)
{
    EditCommand command = m_command;
    ClearCommandArgs(command);
    const bool found = CurPartitura().parts.RectSelect(band, m_command.ArgV[0] - 1, command.Path1, command.Path2);
    if (!found || command.Path1.measure != command.Path2.measure)
        return Fail(ErrorArea::General, "EC_SELEZIONE_ERRATA", "DoCommandGruppo()", InPartWindow("ParteL"));

    command.ArgV[1] = command.Path1.figure[0];
    command.ArgV[2] = command.Path2.figure[0];
    return DoNetSymCmd(command);
}

}  // namespace partora
