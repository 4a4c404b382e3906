#include "editor/lectern/torvi_window.h"

#include "base/directories.h"
#include "base/prompts.h"
#include "core/graphics/gscreen.h"
#include "editor/commands/execution_commands.h"
#include "editor/views/view_manager.h"
#include "package/package.h"

namespace partora {

void TorviWindow::StartExec()
{
    // Pages already found stand as they are, and so do the measures that the lecterns fold.
    if (!IsFormatted())
        m_role.ApplyLecternValues();
    m_turnCountdown = -1;
    PerformingWindow::StartExec();
    const Package* package = Views().GetPackage();
    const std::string name = GetPerformanceName(CurSession().fileName);
    // A stored performance of that name is the user's own.
    const bool intoPackage = package && !package->FindUserOfFile(name);
    if (const auto path = SafeJoinPlain(intoPackage ? package->GetWorkDir() : GetTempDir(), name))
        GetTable().SaveETT(*path);
}

namespace {

constexpr int kEditMode = 0;
constexpr int kJumpMode = 2;
constexpr int kRunMode = 3;

}  // namespace

void TorviWindow::ShowLockedMode()
{
    Screen().SetCursorKind(Canvas::kBusyCursor);
}

void TorviWindow::ShowEditMode()
{
    Screen().SetCursorKind(kEditMode);
}

void TorviWindow::ShowJumpMode()
{
    Screen().SetCursorKind(kJumpMode);
}

void TorviWindow::ShowRunMode()
{
    Screen().SetCursorKind(kRunMode);
}

void TorviWindow::RefusePerformance() const
{
    InfoBoxTitled("Wrong ETT! Initialization failed.", "Attention");
}

void TorviWindow::AimCursor(MeasurePosition measure, bool countIn)
{
    const MeasureBox& box = BoxOf(measure);
    const MeasureBox& previous = BoxOf(measure - 1);
    m_cursorStep = countIn ? box.x * 9 / 100 : 0;
    if (countIn)
        m_turnCountdown = -1;
    else if (m_turnCountdown >= 0)
        --m_turnCountdown;
    if (countIn || measure == 1)
        return;

    // The cursor heads for the middle of the measure before, which may lie on the page that is being revealed.
    const int pagesAhead = static_cast<int>(previous.page) - static_cast<int>(GetFrontPage());
    const int distance = pagesAhead * GetDrawArea()->GetWidth() + previous.x + previous.width / 2 - GetRevealed().x;
    if (distance <= 0)
        return;
    while (distance / m_ticksLeft < 1)
        m_ticksLeft /= 2;
    m_cursorStep = distance / m_ticksLeft;
}

void TorviWindow::AdvanceCursor()
{
    if (!HasNextPage())
        return;
    Reveal({GetRevealed().x + m_cursorStep, GetDrawArea()->GetHeight()});
    if (!CursorHasRoom())
        EndOfSweep();
}

void TorviWindow::EndOfSweep()
{
    DrawCursor(kWindowBackColor);
    BeginRun();
}

void TorviWindow::EndRun()
{
    constexpr int kRestingStep = 5;
    m_cursorStep = kRestingStep;
    LeaveExecMode();
    if (!IsExecuting())
        return;
    TimeMeasuresAgain();
    const std::optional<Path> folder = GetConfiguredDir(kScoreDirVariable);
    if (const auto path = folder ? SafeJoin(*folder, CurSession().scoreDir + GetPerformanceName(CurSession().fileName))
                                 : std::nullopt)
        GetTable().SaveETT(*path);
    Go(Move::GotoStart);
    SetExecState(5);
    ClearExecFlags();
    InfoBox("End of Compiling.");
}

void TorviWindow::EndImageRun()
{
    ClearExecFlags();
    InfoBox("Execution Completed");
    Execution().SetExecLocked();
    CurSession().compileState = std::min(CurSession().compileState, ScoreSession::CompileState::Initialised);
}

void TorviWindow::FinishRun()
{
    InfoBox("Execution ended");
    Execution().SetExecLocked();
}

std::vector<ExecMark> TorviWindow::GetMarks() const
{
    constexpr int kBand = 20;
    constexpr int kMarkerReach = 30;
    if (!IsRunning())
        return {};
    const int height = GetDrawArea()->GetHeight();
    std::vector<ExecMark> marks;
    if (HasNextPage() && GetRevealed().x > 0) {
        // Narrower at the window's right edge, so that its line stays in its middle.
        const int x = GetRevealed().x;
        const int band = std::min(kBand, GetDrawArea()->GetWidth() - x);
        marks.push_back({x, 1, band, height - 2, kWindowBackColor});
        marks.push_back({x + band / 2, 2, 1, height - 4, GetCursorColor()});
    }
    // Not while the score is played through MIDI.
    if (m_current != 0 && FollowsRecording()) {
        const MeasureBox& box = BoxOf(m_current);
        const int x = box.x + static_cast<int>(std::int64_t{box.width} * (m_ticksTotal - m_ticksLeft) / m_ticksTotal);
        marks.push_back({x - 3, 1, 3, height - 2, Color::PaleYellow, true});
        marks.push_back({x - 3 - kMarkerReach, 1, 1, height - 2, Color::PaleYellow, true});
        marks.push_back({x + kMarkerReach, 1, 1, height - 2, Color::PaleYellow, true});
    }
    return marks;
}

}  // namespace partora
