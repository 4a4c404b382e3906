/// A score window that can be executed. It times each measure by a performance, and while one page is read the next,
/// drawn out of sight, is revealed behind a moving cursor. How the cursor moves is for the master and the lectern to
/// say.
#pragma once

#include "editor/lectern/exec_table.h"
#include "editor/lectern/kebo_window.h"
#include "editor/lectern/performance_sound.h"

#include <chrono>

namespace partora {

class PerformingWindow : public KeboWindow {
public:
    /// How a run goes with its sound. While a recording is learnt, the run does not follow it but notes where it
    /// stands at each measure change.
    enum class ExecMode { Learning = 0, Following = 1, Midi = 2 };

    using KeboWindow::KeboWindow;
    ~PerformingWindow() override { HaltExecution(); }

    /// Finds the pages of the score, and times its measures by the metronome marks.
    void StartExec() override;
    const ExecTable& GetTable() const { return m_table; }
    /// What the performance loaded last follows, `ExecTable::kNoAudio` for none. A reset does not take it away.
    const std::string& GetRecording() const { return m_performanceAudio; }
    /// With the times that the measures took as they were played.
    const ExecTable& GetPlayedTable() const { return m_played; }
    /// Positions the run at the first measure. False, and the user is told, when it does not fit the score.
    bool LoadPerformance(ExecTable table);
    /// Shows the page of that measure; the run will start there. The master answers its `JumpToMeasure` so; a lectern
    /// is moved so by the commands of its window.
    void JumpExecution(MeasurePosition measure);

    /// In execution mode the window is positioned for a run or runs one; only then are its ticks armed, and do the
    /// page keys turn the pages of the execution.
    bool IsExecMode() const { return m_execMode; }
    /// Into execution mode, not running, showing the score from that measure on.
    void PositionAt(MeasurePosition measure);
    /// Into execution mode, not running, on that page of the image score. Whether that is its last page; true
    /// without an image score, which has no page to turn.
    bool PositionAtPage(int page);
    /// From the first measure, with the image score's performance of the file at `path`; false when the image score
    /// refuses it, or there is none.
    bool LoadImagePerformance(const Path& path);
    /// Runs, with no sweep under way, from the page shown; for an image score, whose pages time themselves. Answers 0.
    int StartExecution();
    void ClearExecFlags();
    /// To the start of the page, with no sweep under way.
    void ResetCursor();
    /// Shows the page that is being revealed behind the cursor, and prepares the one after it. True also while a sweep
    /// is under way, which it leaves to finish; false when no page could be turned, unless the count-in runs.
    bool PageStep();
    /// Runs on with a page step; when no page can be turned, the run ends.
    void BeginRun();
    /// The ticks go on by the clock of the measure whose ticks run.
    void ResumeTick() override;
    /// Whether no further page can be shown.
    bool IsAtEnd() const { return m_atEnd; }
    /// In execution mode the next and previous page are those of the execution.
    void NextPage() override;
    void PrevPage() override;

    /// Starts the sound and the ticks. False when there is nothing to play, or when the first part shown is wider than
    /// the window: the user is then asked to enlarge it, and the pages are found again at the next initialisation.
    bool StartRun() override { return RunExecution(-1, -1); }
    /// The same from measure `first`, or from where the window stands when that is below 1, with the sound playing
    /// to the end of measure `last`, or to its own end when that is below 1 or before `first`.
    bool RunExecution(MeasurePosition first, MeasurePosition last);
    /// Stops the run and its sound; in execution mode the score then needs initialising again, or a jump. Unless a
    /// recording is being learnt, the performance is left without its recording until it is positioned again.
    void ResetExecution();
    ExecMode GetExecMode() const { return m_mode; }
    /// `Learning` before a run whose recording is to be learnt; a MIDI run sets `Midi` itself.
    void SetExecMode(ExecMode mode) { m_mode = mode; }
    /// Pauses, near the end of the measure, or resumes: MIDI through `PauseMidi`; a recording that is followed pauses
    /// with the window, and one that is learnt plays on while the window waits.
    void StandbyExecution();
    /// Stops MIDI, or plays it again from the measure that comes next.
    void PauseMidi();
    static constexpr int kPause = 0;
    static constexpr int kResume = -1;
    /// `kPause` or `kResume`; either, when the run already is so, changes nothing. Answers 1.
    int OnExecTimer(int argument) override;
    /// Stops the run and its sound, and leaves execution mode. The master answers its `StopExec` so; a lectern is
    /// stopped so by the commands of its window.
    void HaltExecution();
    /// Moves the cursor and counts the tick; at the measure's last tick, the next measure.
    void OnTick(int argument) override;
    /// Only while the score's performance is the one accepted: a run stopped elsewhere counts no measures.
    void PageCountdown() override;
    /// The window is painted again with the cursor's line in that colour.
    void DrawCursor(Color colour) override;
    /// One step faster (+1) or slower (-1). With MIDI the steps are not limited, but the rate stays above -1000; a
    /// recording takes five steps either way within a measure.
    void ChangeRate(int step);
    void RateDown() { ChangeRate(-1); }
    void RateUp() { ChangeRate(1); }
    /// By `n` thousandths while MIDI plays, else by ten for each of `n` steps. `RateDown` is refused where 1000 + rate
    /// would not stay above 0. Both answer 0.
    int RateUp(int n) override;
    int RateDown(int n) override;
    /// The steps taken within this measure, up (above 0) or down; 0 at every measure change.
    int GetRateSteps() const override { return m_rateSteps; }
    void SetRateSteps(int steps) override { m_rateSteps = steps; }

    /// Times the step of that measure from the metronome marks of the first part.
    void SetTimeExec(MeasurePosition measure);
    /// Every step, as a compile does, keeping the pages that were found.
    void TimeMeasuresAgain();
    int GetTimeExec(MeasurePosition measure) const { return m_table.GetTimeExec(measure); }
    /// Records how long the run took over a measure, at each measure change: from step 2 on, the time on the clock
    /// since the change before is that of the step just finished; steps 0 and 1 take `value` as it is. Nothing for a
    /// step outside the table, nor for the step before the one a run started at.
    void MarkExecTime(int step, int value);

    /// The execution clock, in milliseconds since it was started; `ClockLag` is how long until the next tick is due.
    void StartExecClock();
    void ReadExecClock();
    void ShiftExecTime(int milliseconds) { m_clockTarget += milliseconds; }
    int ClockLag() const { return m_clockTarget - m_clockNow; }
    int GetClockNow() const { return m_clockNow; }

    bool IsRunning() const override { return m_running; }
    /// The measure that comes next, for a lectern too; the master also answers it as its `GetExecMeasure`.
    MeasurePosition GetNextMeasure() const { return m_execMeasure; }
    int GetTicksTotal() const { return m_ticksTotal; }
    /// Those of the measure whose ticks run; the master also answers them as its `GetTicksLeft`.
    int GetTicksToGo() const { return m_ticksLeft; }
    /// Whether a pause that was asked for takes effect at this tick: a few ticks before the end of the measure.
    bool AtPausePoint() const override;
    /// In thousandths: every time of the performance is scaled by 1000 / (1000 + rate).
    int GetRate() const override { return m_rate; }
    void SetRate(int rate) override { m_rate = rate; }
    /// How many steps the recording was slowed (above 0) or sped up since the run started.
    int GetFollowSteps() const { return m_followSteps; }
    /// The beat value of the measure at the rate it started with, and the rate.
    void ShowCounters() const;

    void Draw() override;
    bool Shows(const Battuta* measure) const override;
    bool LeftDown(GPoint point) override { return !m_running && KeboWindow::LeftDown(point); }

protected:
    /// How far the cursor moves at a tick while no run times it, in pixels.
    static constexpr int kRestingCursorStep = 5;
    /// Between the ticks of the cursor while no run times them, in milliseconds.
    static constexpr int kRestingTickMs = 40;

    /// Where a measure lies on its page, in pixels from the upper left corner.
    struct MeasureBox {
        std::size_t page = 0;
        int x = 0;
        int width = 0;
        int bottom = 0;  ///< of the room of its system
        int height = 0;  ///< of the measure itself, which a lectern shares out over the strips of a line
    };

    const std::vector<MeasurePosition>& GetPageStarts() const { return m_pageStarts; }
    int CountBoxes() const { return static_cast<int>(m_boxes.size()); }
    const MeasureBox& BoxOf(MeasurePosition measure) const;
    /// The page that is being read, or that the cursor still has to leave.
    std::size_t GetFrontPage() const { return m_page; }
    bool HasNextPage() const { return m_page + 1 < m_pageStarts.size(); }
    /// Shows the next page left of and above this pixel.
    void Reveal(GPoint corner);
    GPoint GetRevealed() const { return m_revealed; }

    /// While the count-in of a run is under way.
    bool IsFirstSweep() const { return m_firstSweep; }
    /// With a recording; else the score is played through MIDI.
    bool FollowsRecording() const { return m_table.HasAudio(); }
    /// From the start of a run played through MIDI until its sound is stopped.
    bool PlaysMidi() const { return m_mode == ExecMode::Midi && m_sound; }

    Color GetCursorColor() const { return m_cursorColor; }

    /// The part whose measures a run counts and whose tempo marks give the beat value: the first part of the score.
    virtual const Spartito& GetReferencePart() const;
    virtual void RefusePerformance() const = 0;
    /// Whether the next tick is one of `OnPageTick`, which counts the measures on once no page is left to turn.
    virtual bool TicksByPageTick() const { return false; }
    /// Once the run is started, before its first measure or count-in is timed.
    virtual void BeginTiming() {}
    /// For the ticks of a measure, or of the count-in that leads to it.
    virtual void AimCursor(MeasurePosition measure, bool countIn) = 0;
    /// What the cursor does at a tick; where it has no room left, the page turns.
    virtual void MoveCursorOnTick() = 0;
    /// A page step failed, or a compilation that runs through the pages has come to its end.
    void EndRun() override = 0;
    /// The measure step found the end of the performance, and the run has stopped.
    virtual void FinishRun() = 0;
    /// The ticks are no longer armed; a run under way is left to its caller.
    void LeaveExecMode() { m_execMode = false; }
    /// The cursor has finished revealing the next page; a page step may turn to it.
    void EndSweep() { m_sweeping = false; }
    /// The next tick, as the measure's clock has it due.
    void ArmTick();
    /// The next tick after `delay`, in execution mode only.
    void ArmTickAfter(std::chrono::milliseconds delay);
    /// Runs from the first page found, in execution mode and with no measure timed: a sweep for each page, which its
    /// ticks end and a page step follows. A compilation goes through the pages so.
    void RunThroughPages();
    /// The run through the pages is over: it stops, back on the first page.
    void EndRunThroughPages();

    int m_ticksLeft = 0;
    int m_ticksTotal = 1;
    MeasurePosition m_current = 0;  ///< whose ticks are running; 0 during a count-in

private:
    void FormatPages();
    void RecordPage();
    /// Whether every system of the first part shown ends within the window.
    bool FitsWindow() const;
    void DrawPages();
    /// The page that is being read; while running, with the one after it prepared out of sight.
    void ShowPage();

    int MeasureStep() override;
    /// In thousandths of the measure that comes next: how much sooner it must end to catch up with the sound.
    int CompareWithSound();
    void FollowSound(int microsecondsPerQuarter);
    void StartTicks(std::chrono::milliseconds length, MeasurePosition measure, bool countIn);
    /// One tick of the measure less; at the last, the next measure.
    void CountTick();

    ExecTable m_table;
    ExecTable m_played;
    std::vector<MeasurePosition> m_pageStarts;
    std::vector<MeasureBox> m_boxes;
    std::size_t m_page = 0;
    Canvas m_nextPage{1, 1};
    GPoint m_revealed;

    std::unique_ptr<PerformanceSound> m_sound;
    MeasurePosition m_execMeasure = 1;
    std::chrono::milliseconds m_clockStart{};
    int m_clockNow = 0;
    int m_clockTarget = 0;              ///< when the tick that is armed is due
    int m_clockMeasure = 0;             ///< when the measure whose ticks are running began, as its time foretold
    std::optional<int> m_lastExecTick;  ///< of the last measure change of this run
    std::chrono::milliseconds m_measureLength{};
    int m_rate = 0;
    int m_rateSteps = 0;  ///< taken in this measure
    int m_followSteps = 0;
    ExecMode m_mode = ExecMode::Following;
    int m_tolerance = 5;                                   ///< the speed steps allowed either way within a measure
    std::string m_performanceAudio = ExecTable::kNoAudio;  ///< the recording of the performance as it was loaded
    double m_beatValue = 0;                                ///< of this measure at rate 0
    int m_shownBeatValue = 0;  ///< of the measure whose ticks run, at the rate it started with
    bool m_execMode = false;
    bool m_running = false;
    bool m_sweeping = false;    ///< the next page is being revealed
    bool m_firstSweep = false;  ///< the count-in of a run is under way
    bool m_turnBack = false;    ///< the last page key went back
    bool m_atEnd = true;
    bool m_paused = false;
    /// Whether a pause or resume of the window takes its sound with it.
    bool m_holdsSound = true;
    bool m_soundRestarted = false;  ///< so that it has not yet been compared with the window
    Color m_cursorColor = kForeColor;
};

/// The callbacks of the execution timer: the next tick of the current window, and its next page tick.
void ExecTick(int argument);
void ExecPageTick(int argument);

/// The step by which the cursor covers `distance` pixels in the ticks of a measure. Fewer ticks are taken, halving
/// their count, until each moves the cursor at least a pixel; there is always one tick at least. 0 for no distance.
int SpreadOverTicks(int distance, int& ticks);

}  // namespace partora
