#include "editor/lectern/torvi_window.h"

#include "base/directories.h"
#include "base/prompts.h"
#include "core/graphics/gscreen.h"
#include "editor/commands/execution_commands.h"
#include "editor/views/view_manager.h"
#include "package/package.h"

namespace partora {

void TorviWindow::WinInit(GPoint origin, int width, int height)
{
    if (!HasScore()) {
        if (Partitura* score = MakeScore<Partitura>(" TorviWindow"))
            score->SetRole(m_role);
    }
    Place(origin, width, height);
    FitScoreArea();
    m_imagePage = 0;
}

void TorviWindow::GotoEnd()
{
    if (!HasScore())
        return;
    if (GetImageScore())
        KeboWindow::GotoEnd();
    else
        GetScore().GotoMeasure(Partitura::GetScoreNumBattute(0));
}

void TorviWindow::StartExec()
{
    if (!HasScore())
        return;
    // Pages already found stand as they are, and so do the measures that the lecterns fold. Otherwise the page values
    // of an earlier layout go, before the pages are found again.
    if (!IsFormatted()) {
        for (Spartito& part : CurPartitura().parts)
            part.ClearNPValues();
        m_role.ApplyLecternValues();
    }
    m_turnCountdown = -1;
    PerformingWindow::StartExec();
    Package* package = Views().GetPackage();
    const std::string name = GetPerformanceName(CurSession().fileName);
    // A stored performance of that name is the user's own. The table goes into the package's folder as its other
    // files do, so that it neither writes into a folder that another program holds nor replaces, unasked, what
    // another program saved there since the package was read here; where it may not, it goes to the temporary folder.
    const bool intoPackage = package && !package->FindUserOfFile(name) && !GetTable().steps.empty();
    if (intoPackage && !package->IsPacked() && package->WriteComponentFile(name, GetTable().ToText()))
        return;
    // A packed package works in a temporary folder of its own; otherwise the program has one.
    if (const auto path = SafeJoinPlain(package && package->IsPacked() ? package->GetWorkDir() : GetOwnTempDir(), name))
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

const Spartito& TorviWindow::GetReferencePart() const
{
    const ListaSpartiti& parts = CurPartitura().parts;
    const Spartito* shown = parts.GetFirst()->shown ? nullptr : parts.GetFirstVisible();
    return shown ? *shown : PerformingWindow::GetReferencePart();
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

    // The cursor keeps half a measure behind: it heads for the middle of the measure before, which may lie on the page
    // that is being revealed; while a measure that begins a line is played, it runs on to the window's right edge less
    // that half.
    const int width = GetDrawArea()->GetWidth();
    const int pagesAhead = static_cast<int>(previous.page) - static_cast<int>(GetFrontPage());
    const int target = GetReferencePart().GetMeasures().IsLineStart(measure)
                           ? width - previous.width / 2
                           : pagesAhead * width + previous.x + previous.width / 2;
    m_cursorStep = SpreadOverTicks(target - GetRevealed().x, m_ticksLeft);
}

void TorviWindow::AdvanceCursor()
{
    Reveal({GetRevealed().x + m_cursorStep, GetDrawArea()->GetHeight()});
}

void TorviWindow::MoveCursorOnTick()
{
    if (!HasNextPage())
        return;
    AdvanceCursor();
    if (!CursorHasRoom())
        EndOfSweep();
}

void TorviWindow::EndOfSweep()
{
    DrawCursor(kWindowBackColor);
    EndSweep();
    if (IsRunning())
        BeginRun();
}

void TorviWindow::EndRun()
{
    m_cursorStep = kRestingCursorStep;
    LeaveExecMode();
    if (!IsExecuting())
        return;
    TimeMeasuresAgain();
    const std::optional<Path> folder = GetConfiguredDir(kScoreDirVariable);
    if (const auto path = folder ? SafeJoin(*folder, CurSession().scoreDir + GetPerformanceName(CurSession().fileName))
                                 : std::nullopt)
        SaveETTAsking(GetTable(), *path, path->filename().string());
    GotoStart();
    SetExecState(5);
    ClearExecFlags();
    InfoBox("End of Compiling.");
}

namespace {

constexpr int kAfterImageTurn = 10;  ///< the turn countdown once an image page has turned
constexpr int kSweeping = -1;

}  // namespace

void TorviWindow::OnTick(int argument)
{
    if (!GetImageScore() || !m_imagePaging)
        return HasNextPage() ? PerformingWindow::OnTick(argument) : OnPageTick(argument);
    if (m_turnCountdown < 0 && m_imageSweeping)
        RevealImageStrip();
    // Once for each tick: the tick is the image performance's, which keeps its own pause.
    PageCountdown();
    if (m_imageTickBusy)
        ImageDrawCursor(kForeColor);
}

void TorviWindow::PageCountdown()
{
    ImageScore* image = GetImageScore();
    if (!image || !m_imagePaging)
        return PerformingWindow::PageCountdown();
    --m_ticksLeft;
    m_imageTickBusy = true;
    const int pages = image->GetNumPages();
    if (m_ticksLeft == m_ticksTotal - m_ticksTotal / 4 && m_imagePage <= pages - 1)
        BeginImageSweep();
    if (m_ticksLeft > 0)
        return;
    RevealRest();
    m_turnCountdown = kAfterImageTurn;
    if (m_imagePage <= pages - 1) {
        m_imagePageTurned = true;
        image->GoToPage(++m_imagePage);
        TimeImagePage();
        return;
    }
    m_imagePageTurned = false;
    m_imageTickBusy = false;
    EndImageRun();
}

void TorviWindow::StartImageRun()
{
    ImageScore* image = GetImageScore();
    if (!image)
        return;
    m_pageTicks = image->GetPageTicks();
    m_imagePage = image->GetPage();
    m_imagePaging = true;
    m_imageTickBusy = true;
    m_imagePageTurned = false;
    m_turnCountdown = kAfterImageTurn;
    TimeImagePage();
    StartExecution();
}

void TorviWindow::StopImageRun()
{
    m_imagePaging = false;
    m_imageTickBusy = false;
    m_imageSweeping = false;
    m_imagePage = 0;
    ClearExecFlags();
    Draw();
}

void TorviWindow::TimeImagePage()
{
    const auto page = static_cast<std::size_t>(m_imagePage - 1);
    m_ticksLeft = std::max(1, page < m_pageTicks.size() ? m_pageTicks[page] : 0);
    m_ticksTotal = m_ticksLeft;
    m_imageCursorX = 0;
    m_imageSweeping = false;
}

void TorviWindow::BeginImageSweep()
{
    Canvas* area = GetDrawArea();
    if (!area)
        return;
    m_turnCountdown = kSweeping;
    m_imageCursorX = 0;
    m_imageSweeping = true;
    // The ticks left carry the band across the window.
    m_cursorStep = std::max(1, (area->GetWidth() + m_ticksLeft - 1) / std::max(1, m_ticksLeft));
    m_imageBack.Resize(area->GetWidth(), area->GetHeight());
    m_imageBack.Clear();
    ViewState hidden = CurView();
    hidden.CurCanvas = &m_imageBack;
    const ViewGuard view(hidden);
    GetImageScore()->DrawPage(m_imagePage + 1);
}

void TorviWindow::RevealImageStrip()
{
    Canvas* area = GetDrawArea();
    area->CopyArea(m_imageBack, m_imageCursorX, 0, m_cursorStep, area->GetHeight());
    m_imageCursorX += m_cursorStep;
    if (!CursorHasRoom()) {
        m_imageSweeping = false;
        DrawCursor(kWindowBackColor);
    }
}

void TorviWindow::RevealRest()
{
    constexpr int kRightMargin = 6;
    Canvas* area = GetDrawArea();
    if (!area || m_turnCountdown >= 0)
        return;
    area->CopyArea(m_imageBack, m_imageCursorX, 0, area->GetWidth() - kRightMargin - m_imageCursorX, area->GetHeight());
    m_imageSweeping = false;
}

void TorviWindow::DrawExecution()
{
    PerformingWindow::Draw();
    // A page drawn again keeps what the sweep has revealed of the next one.
    if (m_imagePaging && m_turnCountdown < 0 && GetDrawArea())
        GetDrawArea()->CopyArea(m_imageBack, 0, 0, m_imageCursorX, GetDrawArea()->GetHeight());
}

void TorviWindow::EndImageRun()
{
    const bool paging = std::exchange(m_imagePaging, false);
    m_imageSweeping = false;
    m_imagePage = 0;
    // The performance ends with the pages that its window turned.
    if (paging && GetImageScore())
        GetImageScore()->GetPerformance().LockExecution();
    ClearExecFlags();
    InfoBox("Execution Completed");
    KeboMenu::SetExecLocked();
    CurSession().compileState = std::min(CurSession().compileState, ScoreSession::CompileState::Initialised);
}

void TorviWindow::FinishRun()
{
    InfoBox("Execution ended");
    KeboMenu::SetExecLocked();
}

std::vector<ExecMark> TorviWindow::GetMarks() const
{
    constexpr int kBand = 20;
    constexpr int kMarkerReach = 30;
    if (!IsRunning())
        return {};
    const int height = GetDrawArea()->GetHeight();
    std::vector<ExecMark> marks;
    const int revealed = m_imagePaging ? (m_imageSweeping ? m_imageCursorX : 0) : GetRevealed().x;
    if ((HasNextPage() || m_imagePaging) && revealed > 0) {
        // Narrower at the window's right edge, so that its line stays in its middle.
        const int x = revealed;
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
