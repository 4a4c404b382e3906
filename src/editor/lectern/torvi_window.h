/// The master window, which shows the full score. In an execution its cursor sweeps from left to right, half a measure
/// behind the music, and while a recording is followed a marker shows the moment within the measure.
#pragma once

#include "editor/lectern/performing_window.h"
#include "editor/lectern/score_roles.h"

namespace partora {

class TorviWindow : public PerformingWindow {
public:
    using PerformingWindow::PerformingWindow;

    /// Also makes the master's score, which takes the window's rectangle as its drawing area in the print view too;
    /// no image page is shown.
    void WinInit(GPoint origin, int width, int height) override;

    /// Also applies the lecterns' values first, unless the pages have been found already, and writes the computed
    /// times as the default performance.
    void StartExec() override;
    MaMass& GetRole() { return m_role; }
    /// The run that the master leads answers for it; a lectern leaves these to its window's commands.
    void StopExec() override
    {
        HaltExecution();
        SetExecState(5);
    }
    void JumpToMeasure(MeasurePosition measure) override { JumpExecution(measure); }
    /// The master shows the whole score, so it goes to the last measure of its longest part.
    void GotoEnd() override;
    MeasurePosition GetExecMeasure() const override { return GetNextMeasure(); }
    int GetTicksLeft() const override { return GetTicksToGo(); }
    std::vector<ExecMark> GetMarks() const override;
    void Draw() override { DrawExecution(); }
    /// In a run, the page that is read right of the cursor and the next one left of it.
    void DrawExecution();
    /// Reveals the next page up to the cursor's next step.
    void AdvanceCursor() override;
    void EndOfSweep() override;
    void OnTick(int argument) override;
    /// While the pages of an image score are turned: a quarter into the ticks of a page that has one after it, the
    /// cursor starts to reveal that one, and at the page's last tick the page turns; after the last page the run
    /// ends.
    void PageCountdown() override;
    /// No cursor moves; the marker goes on through the measures of the last page.
    void OnPageTick(int argument) override { PerformingWindow::OnTick(argument); }
    /// How far the cursor moves at each tick, and how high its band reaches.
    int GetSweepLength() const override { return m_cursorStep; }
    int GetSweepWidth() const override { return GetDrawArea()->GetHeight(); }
    /// Whether the cursor can take one more step within the window.
    bool CursorHasRoom() const override
    {
        return (m_imagePaging ? m_imageCursorX : GetRevealed().x) < GetDrawArea()->GetWidth() - m_cursorStep;
    }
    /// 1 when a run starts on a page's first measure, 0 once that measure turned the page, and -1 from the next
    /// measure on, or from the count-in of a run that starts within a page.
    int GetTurnCountdown() const override { return m_turnCountdown; }
    int GetFollow() const override { return m_follow; }
    void SetFollow(int value) override { m_follow = value; }
    /// The screen remembers the mode as its cursor kind: 1 locked, 0 editing, 2 jumping, 3 running.
    void ShowLockedMode() override;
    void ShowEditMode() override;
    void ShowJumpMode() override;
    void ShowRunMode() override;
    /// An image score has played its pages to the end: the execution is locked until it is initialised again.
    void EndImageRun();

    /// The run of the image score takes its page ticks from the page shown on, each tick handed over by the image
    /// score's performance.
    void StartImageRun();
    /// The run stopped before its end: the page that is read stays.
    void StopImageRun();
    bool IsPagingImage() const { return m_imagePaging; }
    /// The page of the image score shown in the run, from 1; 0 outside one.
    int GetImagePage() const { return m_imagePage; }
    /// Whether the last countdown turned a page, rather than finding none left.
    bool ImagePageTurned() const { return m_imagePageTurned; }
    /// The cursor of an image page's sweep, from the window's left edge.
    int GetImageCursor() const { return m_imageCursorX; }
    /// The next image page, revealed from the cursor to the window's right edge less its margin.
    void RevealRest();
    /// The band of the image page's sweep, its line in that colour.
    void ImageDrawCursor(Color colour) { DrawCursor(colour); }

private:
    /// The first part shown, when the first part of the score is not.
    const Spartito& GetReferencePart() const override;
    void RefusePerformance() const override;
    bool TicksByPageTick() const override { return !HasNextPage(); }
    void BeginTiming() override { m_turnCountdown = 1; }
    void AimCursor(MeasurePosition measure, bool countIn) override;
    /// The next strip of the next page is revealed; once the cursor has no room for another, the page turns.
    void MoveCursorOnTick() override;
    /// While compiling, the compilation ends: every measure is timed again and the times are stored beside the
    /// score as its default performance.
    void EndRun() override;
    void FinishRun() override;

    /// The ticks of the page shown, and the next page drawn out of sight for its sweep.
    void TimeImagePage();
    void BeginImageSweep();
    /// The next strip of the image page's sweep; the sweep ends where the cursor has no room.
    void RevealImageStrip();

    int m_cursorStep = kRestingCursorStep;
    int m_turnCountdown = 0;
    int m_follow = 0;  ///< the beat value last shown

    std::vector<int> m_pageTicks;  ///< of each image page from 1
    int m_imagePage = 0;
    int m_imageCursorX = 0;
    bool m_imagePaging = false;
    bool m_imageTickBusy = false;
    bool m_imagePageTurned = false;
    bool m_imageSweeping = false;
    Canvas m_imageBack{1, 1};
    MaMass m_role{*this};
};

}  // namespace partora
