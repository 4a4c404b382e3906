/// The lectern window, which shows one part. In an execution it reveals the next page from the top down, a strip for
/// each measure once the third system of the run has begun, and turns the page when the strips reach the bottom.
#pragma once

#include "editor/lectern/ld_mas.h"
#include "editor/lectern/performing_window.h"
#include "editor/lectern/score_roles.h"

namespace partora {

/// The score of a lectern, with the messages in which it tells where its pages begin.
class LecternScore : public Partitura {
public:
    explicit LecternScore(PerformingWindow& window) : m_role(window, m_messages) { SetRole(m_role); }
    LdMas& GetMessages() { return m_messages; }
    const LdMas& GetMessages() const { return m_messages; }

private:
    LdMas m_messages;
    LoMas m_role;
};

class NkeboWindow : public PerformingWindow {
public:
    explicit NkeboWindow(std::unique_ptr<ImageScore> image) : PerformingWindow(std::move(image)) {}

    /// Also makes the lectern's score, and lays out the systems of its part anew.
    void WinInit(GPoint origin, int width, int height) override;
    /// Also goes through the pages on the ticks of the window, a sweep for each, and marks the first and the last
    /// measure shown on each with a running page count; the marks go out in messages, page by page. The compilation
    /// is over once the last page is marked: the score is then compiled and the window stands on its first page.
    void StartExec() override;
    std::vector<ExecMark> GetMarks() const override;
    /// The strip below what is revealed, as high as the cursor's step.
    void AdvanceCursor() override;
    /// The strips have reached the bottom: the page turns.
    void EndOfSweep() override;
    /// The measure at which the page being read begins, as the turns of a run have found it; 0 before the first.
    MeasurePosition GetPagePosition() const { return HasScore() ? Messages().GetPagePosition() : 0; }
    /// Into the lectern's messages.
    void SendPageMark(const Battuta& measure, int page) override;
    /// On the first line of a page at once; on a later line once the strips of the next page have come down to the
    /// top of the line before, so that the reader keeps the lines still to be played.
    bool AtPausePoint() const override;
    /// The strips reach across the window and come down by the cursor's step, while there is room below it.
    int GetSweepLength() const override { return GetDrawArea()->GetWidth(); }
    int GetSweepWidth() const override { return m_cursorStep; }
    bool CursorHasRoom() const override { return m_cursorStep < GetDrawArea()->GetHeight() - GetRevealed().y; }
    /// Whether the measure that comes next lies within twice its height below the cursor.
    bool MeasureBelowCursor() const override;
    /// Only in a run that the window started itself.
    void PageCountdown() override;
    /// While compiling, each tick moves the cursor by its step, and where it has no room left the sweep ends.
    void OnTick(int argument) override;
    /// While compiling, the next tick comes after the compilation's interval.
    void ResumeTick() override;
    /// A lectern keeps the pace of its performance: a change of speed is the master's.
    int RateUp(int /*n*/) override { return 1; }
    int RateDown(int /*n*/) override { return 1; }
    int GetRateSteps() const override { return 0; }
    void SetRateSteps(int /*steps*/) override {}

private:
    void RefusePerformance() const override;
    void BeginTiming() override;
    void AimCursor(MeasurePosition measure, bool countIn) override;
    /// The cursor moves only with the strips of the measure steps; a count-in stops it once the measure that comes
    /// next lies below it.
    void MoveCursorOnTick() override;
    /// While compiling, the lectern's messages are closed.
    void EndRun() override;
    /// Once only: the user may then store the performance as it was played.
    void FinishRun() override;
    /// The marks still unsent, and the end of the compilation.
    void CloseMessages();

    /// The next strip of the next page, below what is revealed.
    void RevealStrip();
    /// Of the first and the last measure shown on a page, during a compilation.
    void MarkPage(Battuta& measure);
    /// The page shown has been gone through: its marks, and the request for measures.
    void MarkShownPage();
    /// Those of the window's score, which it must have.
    LdMas& Messages() { return static_cast<LecternScore&>(GetScore()).GetMessages(); }
    const LdMas& Messages() const { return static_cast<const LecternScore&>(GetScore()).GetMessages(); }
    /// A run through the pages that marks them is under way.
    bool IsCompiling() const { return m_compiling && IsRunning() && IsExecReady(); }

    /// Also when it begins a page.
    bool BeginsLine(MeasurePosition measure) const;
    /// But not a page.
    bool BeginsLineOnPage(MeasurePosition measure) const;
    /// From a measure that begins a line, at least 1.
    int CountMeasuresOfLine(MeasurePosition first) const;

    bool m_completed = false;  ///< the end of the run has been handled
    int m_systemsSeen = 0;     ///< lines begun since the run started, 1 at its start
    int m_stripHeight = 0;     ///< revealed at each measure step once the third system has begun
    /// The cursor has room while it is less than the height left below the strips.
    int m_cursorStep = kRestingCursorStep;
    int m_pageCounter = 1;       ///< of the compilation's page marks
    bool m_selfClocked = false;  ///< the window counts the measures of its run itself, once it has started one
    bool m_compiling = false;
    int m_tickMs = kRestingTickMs;  ///< between the ticks of a compilation
};

}  // namespace partora
