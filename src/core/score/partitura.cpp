#include "core/score/partitura.h"

#include "base/directories.h"
#include "base/prompts.h"
#include "base/text.h"
#include "core/error_manager.h"
#include "core/graphics/canvas.h"
#include "core/graphics/gscreen.h"
#include "core/score/page_layout.h"
#include "core/score/score_operations.h"

#include <algorithm>
#include <vector>

namespace partora {
namespace {

int CountViewedMeasures()
{
    const Spartito* part = CurPartitura().GetViewedPart();
    return part ? part->GetNumBattute() : CurPartitura().parts.GetNumBattute();
}

/// A path that the user chose is taken as it is.
std::optional<Path> Locate(const std::string& name, const std::string& folderInside = CurSession().scoreDir)
{
    if (const Path path = PathFromText(name); path.is_absolute())
        return path;
    const std::optional<Path> folder = GetConfiguredDir(kScoreDirVariable);
    return folder ? SafeJoin(*folder, folderInside + name) : std::nullopt;
}

/// A name is read as it stands first, a relative one from the working folder, and then within the score-text
/// directory.
std::optional<Path> FindScoreText(const std::string& name, const std::string& folderInside)
{
    const Path asGiven = PathFromText(name);
    const std::optional<Path> path = !name.empty() && FileExists(asGiven) ? asGiven : Locate(name, folderInside);
    return path && FileExists(*path) ? path : std::nullopt;
}

void ShowName(const std::string& name)
{
    Use<ScoreViews>().SetTitle(CurView().PartWindowActive() ? "Davavorir" : "Davavorir - " + name);
}

std::vector<Spartito*> GetPartsAt(std::span<const std::int16_t> indices)
{
    std::vector<Spartito*> parts;
    for (const int index : indices) {
        if (Spartito* part = CurPartitura().parts.GetAt(index))
            parts.push_back(part);
    }
    return parts;
}

}  // namespace

std::int32_t Partitura::Hook0(HookRequest* request)
{
    if (request->code == HookRequest::kPartList)
        request->list = &CurPartitura().parts;
    return 0;
}

void Partitura::SetArea(PageSize window, bool ofCurrentView)
{
    m_window = window;
    if (ofCurrentView)
        CurPartitura().parts.SetArea(GRect({0, 0}, {window.width, window.height}));
}

void Partitura::SetupPageArea()
{
    const PrintParams& format = GetFormato();
    const PageSize page = format.GetPageSize();
    Screen().SetZoom(std::clamp(format.magnification, 0.1F, 10.0F));
    SetPrintArea(GRect({0, 0}, {page.width, page.height}));
    GotoTop();
}

PageSize Partitura::MeasurePage() const
{
    return partora::MeasurePage(CurPartitura(), m_window);
}

void Partitura::Redraw()
{
    LayoutAndDraw(std::nullopt);
}

void Partitura::MarkLinkedFigures(bool on)
{
    for (Spartito& part : CurPartitura().parts)
        part.MarkLinkedFigures(on);
    Draw();
}

void Partitura::LayoutAndDraw(std::optional<MeasurePosition> until)
{
    const PageSize page = MeasurePage();
    Canvas* canvas = CurView().CurCanvas.Get();
    if (canvas)
        canvas->Resize(page.width + Canvas::kMargin, page.height + Canvas::kMargin);
    LayoutPage(CurPartitura(), page, SpareLines::None, until);
    // A page made smaller to fit its paper is shown whole, at the size it was laid out on.
    if (const float scale = CurPartitura().range->scale; canvas && scale != 1) {
        canvas->Resize(static_cast<int>(page.width / scale) + Canvas::kMargin,
                       static_cast<int>(page.height / scale) + Canvas::kMargin);
    }
    Draw();
}

void Partitura::Draw()
{
    if (!CurView().CurCanvas)
        return;
    CurView().CurCanvas->Clear();
    CurPartitura().parts.DrawAll(CurPartitura());
}

void Partitura::DrawLedgerPreview(GPoint point) const
{
    CurPartitura().parts.DrawLedgerPreview(point);
}

void Partitura::Refresh()
{
    Redraw();
    Use<ScoreViews>().RefreshViews(CurView().CurPartView);
}

bool Partitura::GotoMeasure(MeasurePosition position)
{
    ViewRange& range = *CurPartitura().range;
    const MeasurePosition before = range.first;
    position = std::clamp(position, 1, std::max(1, CountViewedMeasures()));
    if (CurView().IsPrintView())
        TurnToPageOf(position);
    else if (std::exchange(range.first, position) != position)
        range.earlierPages.clear();
    Redraw();
    return range.first != before;
}

/// A page of the print view begins where the one before it ended, as on paper, so that it shows its own number and
/// boxes. Pages are counted on from the one shown, or from the last of the pages turned to get there that begins
/// before the measure.
void Partitura::TurnToPageOf(MeasurePosition position)
{
    ViewRange& range = *CurPartitura().range;
    while (position < range.first && !range.earlierPages.empty()) {
        range.first = range.earlierPages.back();
        range.earlierPages.pop_back();
        --range.page;
    }
    if (position < range.first || position == 1 || range.page < 1)
        range = {};
    const PageSize page = MeasurePage();
    for (LayoutPage(CurPartitura(), page); position >= range.end && range.end > range.first;
         LayoutPage(CurPartitura(), page)) {
        range.earlierPages.push_back(std::exchange(range.first, range.end));
        ++range.page;
    }
}

bool Partitura::Scroll(int measures)
{
    const bool lectern = CurView().PartWindowActive() && m_role;
    if (lectern && m_role->GetBusy() > 0)
        return false;
    const MeasurePosition first = CurPartitura().range->first;
    if (std::clamp(first + measures, 1, std::max(1, CountViewedMeasures())) != first)
        DropSelection();
    const bool moved = GotoMeasure(first + measures);
    if (moved && lectern)
        m_role->ReportSteps(std::abs(measures) == 1 ? (measures > 0 ? 1 : 0)
                                                    : std::abs(CurPartitura().range->first - first));
    return moved;
}

bool Partitura::GotoTop()
{
    CurPartitura().range->page = 1;
    return GotoMeasure(1);
}

bool Partitura::ShowMeasure(MeasurePosition position)
{
    // Near the end of the score the measure is brought to the start of the view even when it is in sight.
    const ViewRange& range = *CurPartitura().range;
    return (position < range.first || position >= range.end || IsAtEnd()) && GotoMeasure(position);
}

bool Partitura::IsAtEnd() const
{
    // A shorter part may end in sight while the others go on.
    if (CurPartitura().GetViewedPart())
        return CurPartitura().range->end > CountViewedMeasures();
    return CurPartitura().parts.AnyPartAtEnd();
}

bool Partitura::PageForward()
{
    // Only once every part has shown its last measure is there no page to turn to.
    ViewRange& range = *CurPartitura().range;
    if (range.end > CountViewedMeasures() || range.end <= range.first)
        return false;
    range.earlierPages.push_back(std::exchange(range.first, range.end));
    ++range.page;
    Redraw();
    return true;
}

bool Partitura::PageBack()
{
    ViewRange& range = *CurPartitura().range;
    ListaSpartiti& parts = CurPartitura().parts;
    bool moved = false;
    if (CurView().IsPrintView()) {
        // A page that took fewer systems to stay on its paper is not left for the one before it.
        const MeasurePosition previous = range.earlierPages.empty() ? 1 : range.earlierPages.back();
        const PageBlock& format = CurPartitura().GetViewedSetup().print.GetPageBlock(range.page);
        const int lines = std::max(1, CurPartitura().GetViewedPart() ? format.stavesPerPage : format.systemsPerPage);
        for (int line = 0; line < lines && range.first > previous; ++line)
            moved = parts.LineBack(range);
        range.page = range.first == 1 ? 1 : std::max(1, range.page - 1);
        if (!range.earlierPages.empty())
            range.earlierPages.pop_back();
    } else if ((moved = parts.LineBack(range))) {
        DropSelection();
    }
    std::erase_if(range.earlierPages, [&](MeasurePosition start) { return start >= range.first; });
    if (moved)
        Redraw();
    return moved;
}

void Partitura::GotoMeasureLine(MeasurePosition position)
{
    ViewRange& range = *CurPartitura().range;
    CurPartitura().parts.GotoMeasureLine(range, position);
    std::erase_if(range.earlierPages, [&](MeasurePosition start) { return start >= range.first; });
    if (CurView().CurCanvas)
        RepaintParts();
}

bool Partitura::LineForward()
{
    const bool moved = CurPartitura().parts.LineForward(*CurPartitura().range);
    if (moved)
        RepaintParts();
    return moved;
}

void Partitura::RepaintParts()
{
    const ViewRange& range = *CurPartitura().range;
    LayoutAndDraw(range.end > CountViewedMeasures() ? std::nullopt : std::optional(range.end));
}

void Partitura::Adopt(ScoreContent content)
{
    for (int place = CurPartitura().parts.GetCount(); place > 0; --place)
        Use<ScorePackage>().NotifyPartRemoved(place);
    content.CompleteAfterLoading();
    content.parts.KeepAreasOf(CurPartitura().parts);
    CurPartitura() = std::move(content);
    for (int place = 1; place <= CurPartitura().parts.GetCount(); ++place) {
        const std::string& name = CurPartitura().parts.GetAt(place - 1)->GetNome();
        Use<ScorePackage>().NotifyPartInserted(place, name.empty() ? "new part" : name);
    }
    CurSession().compileState = ScoreSession::CompileState::Changed;
    Use<ScorePackage>().NotifyModified();
    ClearLog();
    ClearCommand();
}

Spartito& Partitura::AddSpartitoItem(std::unique_ptr<Spartito> part)
{
    Spartito& added = AddSpartito(std::move(part));
    Use<ScorePackage>().NotifyPartInserted(CurPartitura().parts.GetCount(), "new part");
    return added;
}

void Partitura::ClearLog()
{
    Use<ActionLog>().Clear();
}

void Partitura::Reset()
{
    Adopt({});
    Use<ActionLog>().RemoveTempLog();
    CurView().ShowPart(0);
    CurSession() = {};
    HighlightOff();
}

void Partitura::Clear(bool closePartItems)
{
    ScoreContent& score = CurPartitura();
    for (int place = score.parts.GetCount(); closePartItems && place > 0; --place)
        Use<ScorePackage>().NotifyPartRemoved(place);
    score.brackets = {};
    score.parts.DeleteAllParts();
    score.setup = {};
    score.addedLabels.clear();
    CurSession().partOnClipboard = false;
}

void Partitura::InitParts()
{
    CurPartitura().brackets = {};
    CurPartitura().parts.Init();
    CurPartitura().setup.print = {};
    CurPartitura().setup.screen = {};
    CurSession().partOnClipboard = false;
    // A new score is shown whole, from its first page in every view.
    CurPartitura().range = {};
    CurView().ShowPart(0);
    CurPartitura().dynamicVolumes = kInitialDynamicVolumes;
    CurSession().compileState = ScoreSession::CompileState::Changed;
}

void Partitura::SetExecState(int state)
{
    if (state == 1 && !CurPartitura().parts.IsEmpty())
        CurPartitura().parts.GetFirst()->SetNextLineNumber(1);
    if (state == 5 && CurSession().compileState == ScoreSession::CompileState::Changed)
        CurSession().compileState = ScoreSession::CompileState::Compiled;
    CurSession().execState = state;
}

bool Partitura::AskCompile()
{
    return AskYesNo(CurSession().compileState == ScoreSession::CompileState::Changed
                        ? "Compile?"
                        : "Score doesn't need to be compiled. Compile anyway?",
                    " Compiling ");
}

namespace {

bool HasReached(ScoreSession::CompileState needed)
{
    constexpr const char* kWhyNot[] = {"Score not compiled!", "Score not initialized!",
                                       "Score must be initialized again (or use Jump)!"};
    const ScoreSession::CompileState state = CurSession().compileState;
    if (state >= needed)
        return true;
    InfoBoxTitled(kWhyNot[static_cast<int>(state)], "Error!");
    return false;
}

}  // namespace

bool Partitura::CheckExecReady()
{
    return HasReached(ScoreSession::CompileState::Positioned);
}

bool Partitura::CheckInitReady()
{
    return HasReached(ScoreSession::CompileState::Initialised);
}

PrintParams& Partitura::GetFormato()
{
    Spartito* part = CurPartitura().GetViewedPart();
    return part ? part->GetFormato() : GetListaSpartiti().GetFormato();
}

PrintParams& Partitura::GetFormatoScreen()
{
    Spartito* part = CurPartitura().GetViewedPart();
    return part ? part->GetScreenFormato() : GetListaSpartiti().GetFormatoScreen();
}

void Partitura::SetScreenMargins(int top, int bottom, int left, int right, int staffDistance)
{
    GetFormatoScreen().first.SetMargins(top, bottom, left, right, staffDistance);
}

bool Partitura::EditScreenMargins()
{
    if (!Use<ScoreDialogs>().RunCwParamsDlg(GetFormatoScreen()))
        return false;
    // A part shown alone lays its pages out afresh as it is drawn.
    Redraw();
    return true;
}

bool Partitura::HasLabel(char letter)
{
    return std::ranges::count(CurPartitura().GetLabels(), letter, &Label::letter) > 0;
}

int Partitura::GetLabelAt(int index)
{
    constexpr int kNoLabel = 255;
    const std::vector<Label> labels = CurPartitura().GetLabels();
    return index >= 0 && index < std::ssize(labels) ? static_cast<unsigned char>(labels[index].letter) : kNoLabel;
}

int Partitura::GetBattEtichetta(char letter)
{
    const std::vector<Label> labels = CurPartitura().GetLabels();
    const auto label = std::ranges::find(labels, letter, &Label::letter);
    if (label == labels.end() || label->measure <= 0)
        return 0;
    const Spartito* first = CurPartitura().parts.GetFirst();
    if (!first || !first->FindBattuta(static_cast<MeasureKey>(label->measure))) {
        ReportError(ErrorArea::Musical, "EC_BAT_NOTFOUND", "Partitura", "GetBattEtichetta()");
        return 0;
    }
    return label->measure;
}

namespace {

Parentesi* AddBracket(Kind kind, int first, int last, int value)
{
    Spartito* top = GetSpartito(first);
    Spartito* bottom = GetSpartito(last);
    return top && bottom ? &CurPartitura().brackets.Add(kind, *top, *bottom, value) : nullptr;
}

}  // namespace

Parentesi* Partitura::AddQuadra(int first, int last, int value)
{
    return AddBracket(Kind::ParQuadra, first, last, value);
}

Parentesi* Partitura::AddGraffa(int first, int last, int value)
{
    return AddBracket(Kind::ParGraffa, first, last, value);
}

bool Partitura::AddLabel(char letter, MeasureKey measure)
{
    if (HasLabel(letter))
        return false;
    const Spartito* first = CurPartitura().parts.GetFirst();
    Battuta* carrier = first ? first->GetMeasures().FindBattuta(measure) : nullptr;
    if (!carrier) {
        ReportError(ErrorArea::Musical, "EC_BAT_NOTFOUND", "Partitura", "AddLabel()");
        return false;
    }
    if (!carrier->InsLettera(std::string(1, letter)))
        return false;
    CurPartitura().NoteLabelAdded(letter);
    return true;
}

void Partitura::RemoveLabel(char letter)
{
    for (Spartito& part : CurPartitura().parts) {
        for (Battuta& measure : part.GetMeasures()) {
            const std::string text = measure.GetSignText(MeasureSlot::Label);
            if (!text.empty() && text.front() == letter)
                measure.SetSign(MeasureSlot::Label, nullptr);
        }
    }
}

bool Partitura::Load(const std::string& name)
{
    const std::optional<Path> path = FindScoreText(name, CurSession().loadDir);
    if (!path) {
        // Without a score-text directory the program is not set up to find scores, and the caller says so.
        if (GetConfiguredDir(kScoreDirVariable))
            ReportError(ErrorArea::General, "EC_OPENFILEREAD", "Partitura", "Load()");
        return false;
    }
    // Taken before the reading, so that a save of another program while it is read is not mistaken for this one.
    const std::optional<std::string> version = FileVersion(*path);
    std::optional<ScoreContent> content = Use<ScoreFiles>().ReadScoreText(*path);
    if (!content)
        return false;
    Adopt(std::move(*content));
    CurSession().seenFile = std::filesystem::absolute(*path);
    CurSession().seenVersion = version;
    CurSession().fileName = CurSession().loadFile = name;
    CurSession().scoreDir = CurSession().loadDir;
    ShowName(name);
    return true;
}

void Partitura::CopyNames(const ScoreSession& other)
{
    ScoreSession& names = CurSession();
    names.loadFile = other.loadFile;
    names.loadDir = other.loadDir;
    names.fileName = other.fileName;
    names.scoreDir = other.scoreDir;
}

bool Partitura::ReadImageSection()
{
    const ScoreSession& session = CurSession();
    const std::optional<Path> path = FindScoreText(session.loadFile, session.loadDir);
    return path && Use<ScoreFiles>().ReadScoreText(*path).has_value();
}

bool Partitura::SaveVDS() const
{
    const std::optional<Path> path = Locate(CurSession().fileName);
    if (!path) {
        ReportError(ErrorArea::General, "EC_ERR_IN_FILE", "Partitura", "SaveVDS()");
        return false;
    }
    // Another program may save the score text while this one asks, or while its save waits for that of the other:
    // then the save stops before it writes anything, and the user is asked again.
    for (;;) {
        const std::optional<std::string> accepted = FileVersion(*path);
        if (!MayReplaceOtherSave(*path))
            return false;
        const bool seen = IsSeenFile(*path);
        bool savedMeanwhile = false;
        const auto unchanged = [&] { return !(savedMeanwhile = seen && FileVersion(*path) != accepted); };
        // A score folder that cannot be made is passed over without a word, and the writer tells of its own failure.
        if (EnsureDir(path->parent_path()) == DirReady::Failed)
            return false;
        std::optional<std::string> written;
        if (Use<ScoreFiles>().ReplaceScoreText(CurPartitura(), *path, unchanged, &written)) {
            CurSession().seenVersion = std::move(written);
            break;
        }
        if (!savedMeanwhile)
            return false;
    }
    CurSession().seenFile = std::filesystem::absolute(*path);
    return true;
}

bool Partitura::IsSameFile(const Path& path, const Path& other)
{
    std::error_code error;
    return !other.empty() &&
           (std::filesystem::absolute(path, error) == other || std::filesystem::equivalent(path, other, error));
}

bool Partitura::IsSeenFile(const Path& path)
{
    return IsSameFile(path, CurSession().seenFile);
}

bool Partitura::IsSavedElsewhereSinceRead(const Path& path)
{
    return IsSeenFile(path) && FileVersion(path) != CurSession().seenVersion;
}

/// Another program may have saved the score text since it was read or written here.
bool Partitura::MayReplaceOtherSave(const Path& path)
{
    return !IsSavedElsewhereSinceRead(path) || AskReplaceOtherSave(path, "score", "read");
}

bool Partitura::AskReplaceOtherSave(const Path& path, std::string_view what, std::string_view seen)
{
    return AskYesNo(Format("%s was saved by another program after it was %s here.\nSaving it now replaces that save, "
                           "and the other program's changes will be lost.\n\nSave over them? Answer No to keep them, "
                           "and save the %s under another name.",
                           PathToText(path.filename()), std::string(seen), std::string(what)),
                    "Warning!");
}

bool Partitura::ParseBuffer(std::string text)
{
    Use<ScoreFiles>().ParseMeasureText(std::move(text));
    return true;
}

Path Partitura::GetNetworkTestScorePath()
{
    return GetTempDir() / "nettest.vds";
}

void Partitura::ReadFromNetwork(const EditCommand& command)
{
    if (m_role) {
        m_role->ReadFromNetwork(command);
        return;
    }
    Spartito* first = CurPartitura().parts.GetFirst();
    if (command.CommandId != Cmd::EmptyCommandFile || !first)
        return;
    std::optional<std::string> text = ReadFile(GetNetworkTestScorePath());
    if (!text)
        return;
    first->ClearContents();
    ParseBuffer(std::move(*text));
    CurPartitura().CompleteAfterLoading();
    Redraw();
}

bool Partitura::SaveAs(const std::string& name)
{
    if (m_saveMode != SaveMode::ScoreText)
        return SaveLog(name);
    // The score's folder holds its main file and its part files, so a folder that is there is a score that is there.
    const std::optional<Path> path = Locate(name);
    if (path && DirExists(path->parent_path()) && !AskYesNo(" VDS file already exists : Overwrite?", "Confirm"))
        return false;
    const std::string before = std::exchange(CurSession().fileName, name);
    if (!SaveVDS()) {
        CurSession().fileName = before;
        return false;
    }
    // A part's window keeps its title.
    if (!CurView().PartWindowActive())
        ShowName(name);
    InfoBox("Score saved in " + name);
    Redraw();
    return true;
}

/// The log names the score that its edits apply to: a dated copy of a score text, which later edits of that file
/// cannot change, or else the score that was read.
bool Partitura::SaveLog(const std::string& name) const
{
    ScoreSession& session = CurSession();
    const std::optional<Path> path = Locate(name);
    if (!path)
        return false;
    // As the score text: a log saved here last, which another program has saved over since, is replaced only when
    // the user says so, and the user is asked again when the other program saves it once more meanwhile.
    const bool seen = IsSameFile(*path, session.seenLog);
    std::optional<std::string> accepted = session.seenLogVersion;
    const auto mayReplace = [&] {
        if (!seen || FileVersion(*path) == accepted)
            return true;
        accepted = FileVersion(*path);
        return AskReplaceOtherSave(*path, "log", "saved");
    };
    if (!mayReplace())
        return false;
    std::string reference = session.loadFile;
    std::string referenceDir = session.loadDir;
    if (session.loadFile.find(".vds") != std::string::npos) {
        const std::optional<std::string> copy = HiddenScoreCopy(session.loadDir, session.loadFile, session.scoreDir,
                                                                name.substr(0, name.find(".acl")) + ".hid");
        if (!copy) {
            ReportError(ErrorArea::General, "EC_ERR_IN_FILE", "Partitura", "HiddenScoreCopy()");
            return false;
        }
        reference = *copy;
        referenceDir = session.scoreDir;
    }
    if (EnsureDir(path->parent_path()) == DirReady::Failed)
        return false;
    for (;;) {
        if (!mayReplace())
            return false;
        bool savedMeanwhile = false;
        const auto unchanged = [&] { return !(savedMeanwhile = seen && FileVersion(*path) != accepted); };
        std::optional<std::string> written;
        if (Use<ActionLog>().WriteACL(*path, reference, referenceDir, m_saveMode == SaveMode::ActionLog, unchanged,
                                      &written)) {
            session.seenLog = std::filesystem::absolute(*path);
            session.seenLogVersion = std::move(written);
            break;
        }
        if (!savedMeanwhile)
            return false;
    }
    session.fileName = name;
    InfoBox("Partitura salvata in " + PathToText(*path) + " da " + reference);
    return true;
}

/// From now on the edits are logged against the score as it was just written.
bool Partitura::Commit()
{
    if (!SaveVDS())
        return false;
    CurSession().loadDir = CurSession().scoreDir;
    CurSession().loadFile = CurSession().fileName;
    Use<ActionLog>().ClearMarks();
    ClearLog();
    Use<ActionLog>().RemoveTempLog();
    Refresh();
    return true;
}

bool Partitura::ImportMidi(const std::string& file, int track, int key)
{
    const int kept = CurPartitura().parts.GetCount();
    if (!Use<ScoreFiles>().ImportMidi(CurPartitura(), PathFromText(file), track, key))
        return false;
    CurPartitura().CompleteAfterLoading();
    // The edits made so far stay in the log: they concern the parts that were there, which keep their places.
    for (int place = kept + 1; place <= CurPartitura().parts.GetCount(); ++place) {
        const std::string& name = CurPartitura().parts.GetAt(place - 1)->GetNome();
        Use<ScorePackage>().NotifyPartInserted(place, name.empty() ? "new part" : name);
    }
    ShowName(file);
    return true;
}

bool Partitura::ImportPendingMidi()
{
    const EditCommand command = m_command;
    return ImportMidi(command.Text, command.ArgV[0], command.ArgV[1]);
}

bool Partitura::JoinParts(int first, int second, int third)
{
    const std::array<std::int16_t, 3> places{static_cast<std::int16_t>(first), static_cast<std::int16_t>(second),
                                             static_cast<std::int16_t>(third)};
    if (!partora::JoinParts(GetPartsAt(places)))
        return false;
    GotoTop();
    return true;
}

bool Partitura::MergeParts(int first, int second)
{
    const std::vector<Spartito*> parts =
        GetPartsAt(std::array{static_cast<std::int16_t>(first), static_cast<std::int16_t>(second)});
    if (parts.size() != 2 || !partora::MergeParts(*parts[0], *parts[1]))
        return false;
    GotoTop();
    return true;
}

std::pair<MeasurePosition, MeasurePosition> Partitura::GetShownRange()
{
    const ScoreContent& score = CurPartitura();
    const Spartito* part = CurView().CurPartView != 0 ? score.GetViewedPart() : score.parts.GetFirst();
    return part ? part->GetViewRangeIds() : std::pair(0, 0);
}

bool Partitura::CanMerge(int first, int second)
{
    const Spartito* one = first >= 0 ? CurPartitura().parts.GetAt(first) : nullptr;
    const Spartito* other = second >= 0 ? CurPartitura().parts.GetAt(second) : nullptr;
    return one && other && partora::CanMerge(*one, *other);
}

bool Partitura::SplitPartByLayer(Spartito& part)
{
    if (!partora::SplitPartByLayer(part))
        return false;
    GotoTop();
    return true;
}

bool Partitura::DisjoinStaves(Spartito& part)
{
    if (!partora::DisjoinStaves(part))
        return false;
    GotoTop();
    return true;
}

Spartito& Partitura::InsertPart(std::unique_ptr<Spartito> part, const Spartito& reference, bool above)
{
    ListaSpartiti& parts = CurPartitura().parts;
    Spartito& inserted = parts.InsertPartAfter(std::move(part), above ? parts.GetPrev(&reference) : &reference);
    Use<ScorePackage>().NotifyPartInserted(parts.IndexOf(&inserted) + 1, "new part");
    return inserted;
}

bool Partitura::AutoBeam()
{
    const auto choice = Use<ScoreDialogs>().ChooseBeamingRange();
    if (!choice)
        return false;
    partora::AutoBeam(choice->first, choice->second);
    return true;
}

bool Partitura::AutoStems()
{
    const auto range = Use<ScoreDialogs>().ChooseStemRange();
    if (!range)
        return false;
    partora::AutoStems(*range);
    return true;
}

bool Partitura::DoCommandImmediate()
{
    const EditCommand command = m_command;
    // A command that was carried out leaves nothing to select or to drag; one that failed, or only wrote files, stays
    // as it was.
    const auto finish = [this] {
        Use<ScoreViews>().StopMouseTracking();
        DropSelection();
        m_command.SelectionType = SelectionType::None;
    };
    if (IsBetween(command.CommandId, Cmd::Compile, Cmd::JumpExecution) || command.CommandId == Cmd::Slower ||
        command.CommandId == Cmd::Faster) {
        // A score without a metronome or a name leaves the command as it was.
        if (!Use<ScoreViews>().ControlExecution(command))
            return false;
        finish();
        return true;
    }

    if (IsBetween(command.CommandId, Cmd::FirstNetworkTest, Cmd::LastNetworkTest)) {
        ReadFromNetwork(command);
        finish();
        return true;
    }

    // A new score, a load and the MIDI files are drawn in the current window again, whatever window a palette last
    // drew in.
    if ((command.CommandId == Cmd::NewScore || command.CommandId == Cmd::Load || command.CommandId == Cmd::ImportMidi ||
         command.CommandId == Cmd::ExportMidi) &&
        CurView().CurWindow)
        Screen().GSelectCurrentWindow();

    bool changed = true;
    switch (command.CommandId) {
    // Parts that cannot be put together are left as they are, and the command ends like one carried out.
    case Cmd::JoinParts:
        if (!JoinParts(command.ArgV[0], command.ArgV[1], command.ArgV[2])) {
            finish();
            return false;
        }
        break;
    case Cmd::MergeParts:
        if (!MergeParts(command.ArgV[0], command.ArgV[1])) {
            finish();
            return false;
        }
        break;
    case Cmd::NewScore:
        PostNetCommand(command);
        Reset();
        break;
    case Cmd::Load:
        changed = !command.Text.empty() && Load(command.Text);
        // The score that it read leaves the command pending as it was given.
        if (changed)
            m_command = command;
        break;
    case Cmd::ImportMidi: changed = !command.Text.empty() && ImportPendingMidi(); break;
    // A dialog cancelled before it justified anything leaves the score as it was.
    case Cmd::Justify:
        if (!Use<ScoreDialogs>().RunJustifyDialog()) {
            finish();
            return true;
        }
        break;
    case Cmd::Transpose: {
        const auto choice = Use<ScoreDialogs>().RunTransposeDialog();
        if (!choice) {
            finish();
            return true;
        }
        TransposeRange(choice->first, choice->second);
        break;
    }
    case Cmd::Save: return SaveAs(command.Text);
    case Cmd::Commit: return Commit();
    case Cmd::ExportMidi:
        if (command.Text.empty() || !ExportMidi()) {
            ReportError(ErrorArea::General, "EC_CMD_FAULT", "Partitura", "DoCommandImmediate()");
            return false;
        }
        finish();
        return true;
    case Cmd::Quit:
        PostNetCommand(command);
        Use<ActionLog>().NotifyCommand(command);
        return true;
    default:
        ReportError(ErrorArea::General, "EC_CMD_GESTIONE_ERRATA", "Partitura", "DoCommandImmediate()");
        finish();
        return false;
    }
    if (!changed) {
        ReportError(ErrorArea::General, "EC_CMD_FAULT", "Partitura", "DoCommandImmediate()");
        return false;
    }
    finish();
    CurSession().compileState = ScoreSession::CompileState::Changed;
    Use<ScorePackage>().NotifyModified();
    Refresh();
    return true;
}

}  // namespace partora
