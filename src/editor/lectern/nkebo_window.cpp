#include "editor/lectern/nkebo_window.h"

#include "base/directories.h"
#include "base/prompts.h"
#include "editor/editor_dialogs.h"

#include <filesystem>

namespace partora {

void NkeboWindow::WinInit(GPoint origin, int width, int height)
{
    if (!HasScore())
        MakeScore<LecternScore>("NkeboWindow", *this);
    Place(origin, width, height);
    // As every window does, also when it had its size already and only the score is new.
    if (!CurView().IsPrintView())
        FitScoreArea();
    if (HasScore())
        RequestLayout();
    m_selfClocked = false;
}

void NkeboWindow::StartExec()
{
    // The compilation's sweeps end at once where the window is no higher than the step.
    constexpr int kCompileTickMs = 1;
    constexpr int kCompileStep = 200;
    if (!HasScore())
        return;
    // A lectern goes through its pages at every compilation, to mark them.
    ClearFormatted();
    const ScoreSession::CompileState compiled = CurSession().compileState;
    PerformingWindow::StartExec();
    for (Spartito& part : CurPartitura().parts) {
        for (Battuta& measure : part.GetMeasures())
            measure.pageTurn = {};
    }
    if (!CurPartitura().GetViewedPart())
        return;
    // A compilation cut short by a stop, a jump or a run has left its marks behind; they do not belong to this one.
    Messages().ClearPages();
    SetExecState(1);
    m_pageCounter = 1;
    // Scanned pages take their ticks themselves and have no measures to mark: the compilation ends at once.
    if (GetImageScore()) {
        EndRun();
        SetExecState(5);
        return;
    }
    // Until the run has gone through the pages, the score stays as compiled as it was.
    CurSession().compileState = compiled;
    m_compiling = true;
    m_tickMs = kCompileTickMs;
    m_cursorStep = kCompileStep;
    RunThroughPages();
}

void NkeboWindow::ResumeTick()
{
    PerformingWindow::ResumeTick();
    if (!IsCompiling())
        return;
    StartExecClock();
    ShiftExecTime(m_tickMs);
    ArmTickAfter(std::chrono::milliseconds(m_tickMs));
}

void NkeboWindow::OnTick(int argument)
{
    constexpr int kShortestDelay = 10;
    if (!IsCompiling())
        return PerformingWindow::OnTick(argument);
    ReadExecClock();
    // No measure is timed: the cursor goes down the page by its step, and the page is done where it has no room.
    if (!CursorHasRoom())
        return EndOfSweep();
    AdvanceCursor();
    DrawCursor(kForeColor);
    ArmTickAfter(std::chrono::milliseconds(std::max(ClockLag() + m_tickMs, kShortestDelay)));
    ShiftExecTime(m_tickMs);
}

void NkeboWindow::CloseMessages()
{
    Messages().SetPage();
    Messages().ClearPages();
    Messages().SendEndImp();
}

void NkeboWindow::MarkShownPage()
{
    constexpr int kMeasuresRequested = 20;
    Spartito* part = CurPartitura().GetViewedPart();
    if (!part)
        return;
    const std::vector<MeasurePosition>& starts = GetPageStarts();
    const std::size_t page = GetFrontPage();
    if (page < starts.size()) {
        const MeasurePosition last = page + 1 < starts.size() ? starts[page + 1] - 1 : part->GetNumBattute();
        for (const MeasurePosition shown : {starts[page], last}) {
            if (Battuta* measure = part->GetMeasures().At(shown))
                MarkPage(*measure);
        }
    }
    if (CurSession().execState == 1)
        Messages().Req_NBat(kMeasuresRequested);
}

void NkeboWindow::MarkPage(Battuta& measure)
{
    if (measure.pageTurn.lectern != 0)
        return;
    SendPageMark(measure, m_pageCounter);
    measure.pageTurn.lectern = m_pageCounter++;
}

void NkeboWindow::SendPageMark(const Battuta& measure, int page)
{
    if (HasScore())
        Messages().AggiungiPagina(measure.Key(), page, measure.GetSpartito()->GetMeasures().At(1)->Key());
}

void NkeboWindow::RefusePerformance() const
{
    InfoBox("Attenzione ETT non conforme al brano in memoria. Inizializzazione fallita.");
}

bool NkeboWindow::BeginsLine(MeasurePosition measure) const
{
    if (measure <= 1)
        return true;
    const MeasureBox& before = BoxOf(measure - 1);
    const MeasureBox& box = BoxOf(measure);
    return before.page != box.page || before.bottom != box.bottom;
}

bool NkeboWindow::BeginsLineOnPage(MeasurePosition measure) const
{
    return measure > 1 && BeginsLine(measure) && BoxOf(measure - 1).page == BoxOf(measure).page;
}

int NkeboWindow::CountMeasuresOfLine(MeasurePosition first) const
{
    int count = 1;
    while (first + count <= CountBoxes() && !BeginsLine(first + count))
        ++count;
    return count;
}

bool NkeboWindow::AtPausePoint() const
{
    const Spartito* part = CurPartitura().GetViewedPart();
    MeasurePosition line = GetNextMeasure() - 1;
    if (!part || line < 1 || line > CountBoxes())
        return false;
    while (!BeginsLine(line))
        --line;
    if (!BeginsLineOnPage(line))
        return true;
    const Battuta* before = part->GetMeasures().At(line - 1);
    return before && GetDrawArea()->FlipY(before->GetPos().y + before->GetVU2Up()) <= GetRevealed().y;
}

bool NkeboWindow::MeasureBelowCursor() const
{
    const Spartito* part = CurPartitura().GetViewedPart();
    const Battuta* measure = part ? part->GetMeasures().At(GetNextMeasure()) : nullptr;
    return measure && GetDrawArea()->FlipY(measure->GetPos().y + measure->GetVU2Up() + 2 * measure->GetHeight()) <=
                          GetRevealed().y;
}

void NkeboWindow::BeginTiming()
{
    m_compiling = false;
    m_completed = false;
    m_selfClocked = true;
    m_cursorStep = 0;
    if (GetNextMeasure() == GetPageStarts()[GetFrontPage()]) {
        m_systemsSeen = 1;
        m_stripHeight = 0;
    }
}

void NkeboWindow::AimCursor(MeasurePosition measure, bool countIn)
{
    // The last entries of the time table reveal nothing, so that the end of the music stays in sight.
    constexpr int kUnrevealedEntries = 5;
    // The count-in's step takes the strips nowhere: only a measure step reveals one.
    if (countIn) {
        m_cursorStep = BoxOf(measure).x * 9 / 100;
        return;
    }
    m_cursorStep = m_stripHeight;
    if (measure + 1 <= CountBoxes() && BeginsLine(measure + 1) && ++m_systemsSeen > 2) {
        m_stripHeight = BoxOf(measure).height / CountMeasuresOfLine(measure + 1);
        m_cursorStep = m_stripHeight;
    }
    if (measure < static_cast<int>(GetTable().steps.size()) - kUnrevealedEntries)
        RevealStrip();
    // Without strips a short last page might never come into sight.
    else if (BoxOf(measure).page > GetFrontPage() && !Shows(CurPartitura().GetViewedPart()->GetMeasures().At(measure)))
        EndOfSweep();
    if (measure == 1)
        return;

    // As the master's cursor would go: to the middle of the measure before.
    const MeasureBox& previous = BoxOf(measure - 1);
    int distance = BeginsLineOnPage(measure)       ? GetDrawArea()->GetWidth()
                   : BeginsLineOnPage(measure - 1) ? previous.x + previous.width
                                                   : BoxOf(measure).x;
    m_cursorStep = SpreadOverTicks(distance - previous.width / 2, m_ticksLeft);
}

void NkeboWindow::PageCountdown()
{
    // A run that this window did not start counts no measures here.
    if (m_selfClocked)
        PerformingWindow::PageCountdown();
    else
        ArmTick();
}

void NkeboWindow::RevealStrip()
{
    if (m_systemsSeen < 3)
        return;
    AdvanceCursor();
    DrawCursor(kForeColor);
}

void NkeboWindow::AdvanceCursor()
{
    Reveal({GetDrawArea()->GetWidth(), std::min(GetRevealed().y + m_cursorStep, GetDrawArea()->GetHeight())});
}

void NkeboWindow::MoveCursorOnTick()
{
    if (!CursorHasRoom())
        EndOfSweep();
    else if (IsFirstSweep() && MeasureBelowCursor())
        m_cursorStep = 0;
}

void NkeboWindow::EndOfSweep()
{
    if (!HasScore())
        return;
    DrawCursor(kWindowBackColor);
    EndSweep();
    if (!IsRunning())
        return;
    // A compilation marks the page that it has gone through, and ends where no page is left to turn to.
    if (IsExecuting()) {
        MarkShownPage();
        if (!PageStep())
            EndRun();
        return;
    }
    const Spartito* part = CurPartitura().GetViewedPart();
    if (Messages().GetPagePosition() == 0) {
        Messages().SetPagePosition(1);
    } else if (part) {
        for (MeasurePosition next = Messages().GetPagePosition() + 1; next <= part->GetNumBattute(); ++next) {
            if (part->GetMeasures().At(next)->pageTurn.lectern != 0) {
                Messages().SetPagePosition(next);
                break;
            }
        }
    }
    // On the last page nothing is left to turn to, and the measures are counted on to the end.
    if (HasNextPage())
        BeginRun();
}

void NkeboWindow::EndRun()
{
    const bool compiled = IsCompiling();
    if (IsExecuting() && HasScore())
        CloseMessages();
    m_tickMs = kRestingTickMs;
    m_cursorStep = kRestingCursorStep;
    LeaveExecMode();
    m_compiling = false;
    if (!compiled)
        return;
    EndRunThroughPages();
    CurSession().compileState = ScoreSession::CompileState::Compiled;
}

void NkeboWindow::FinishRun()
{
    if (std::exchange(m_completed, true))
        return;
    InfoBox("Execution Completed");
    const Path folder = GetDirVariable(kScoreDirVariable).value_or("");
    const auto name = Use<EditorDialogs>().RunSaveETTDlg(folder.string() + CurSession().scoreDir,
                                                         GetPerformanceName(CurSession().fileName));
    const auto path = name ? SafeJoin(folder, CurSession().scoreDir + *name) : std::nullopt;
    if (!path)
        return;
    // The name is free among the package's performances, not among the files beside the score: a table there that
    // this program did not write is a performance of its own, replaced only when the user says so.
    if (SaveETTAsking(GetPlayedTable(), *path, *name))
        DisownETT(*path);
}

std::vector<ExecMark> NkeboWindow::GetMarks() const
{
    constexpr int kBand = 20;
    if (!IsRunning() || !HasNextPage() || GetRevealed().y == 0)
        return {};
    const int width = GetDrawArea()->GetWidth();
    // Thinner near the window's bottom edge, which it does not pass: at the edge it has no thickness left.
    const int band = std::clamp(GetDrawArea()->GetHeight() - GetRevealed().y, 0, kBand);
    return {{1, GetRevealed().y, width - 2, band, GetCursorColor()},
            {2, GetRevealed().y + 1, width - 4, std::max(band - 2, 0), kWindowBackColor}};
}

}  // namespace partora
