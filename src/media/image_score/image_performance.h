/// The execution of an image score: it passes through the measures by the metronome, or in time with a recording.
#pragma once

#include "editor/commands/performance_commands.h"
#include "editor/lectern/performance_sound.h"
#include "media/image_score/ipartitura.h"
#include "media/sound/sync_table.h"
#include "symbols/measure_signs.h"

namespace partora {

class ImagePerformance : public PerformanceCommands {
public:
    /// What it asks of the view that shows the pages. `Mark` also comes from the timer, outside any view.
    class Follower {
    public:
        virtual ~Follower() = default;
        /// Shows the measure that is being played; 0 when none is.
        virtual void Mark(int measure) = 0;
        virtual std::optional<int> AskMeasure() = 0;
        /// The performance has played to its end, and the paging has stopped. Whether the window that shows the
        /// pages has ended the run its own way; otherwise the execution goes back to editing.
        virtual bool EndRun() = 0;
        /// A run starts, or a tick of it has passed: a window that turns the pages itself takes them over.
        virtual void StartPaging() = 0;
        virtual void PagingTick() = 0;
        /// The run was stopped before its end.
        virtual void StopPaging() = 0;
    };

    ImagePerformance(const IPartitura& score, Follower& follower) : m_score(score), m_follower(follower) {}
    ~ImagePerformance() override { Halt(); }

    void SetMetronome(const Metronomo& metronome) { m_metronome = metronome; }

    bool IsExecRunning() const override { return m_running; }
    /// The compilation: the paging is over, and the performance is written to the score's own file, timed by the
    /// metronome when it has one and otherwise as it stands. False, after a report, when it has nothing to write or
    /// the file is not written.
    bool EndPaging();
    bool IsPagingEnded() const { return m_pagingEnded; }
    void SetPerformanceName(const std::string& name) override { m_performanceName = name; }
    bool InitLecterns() override;
    /// Initialises with the performance of the file at `path`, which names its recording or "noaudio". False, and
    /// the user is told, when the file cannot be read or times no measure.
    bool CheckPerformance(const Path& path);
    void RunExecution() override;
    void Standby() override;
    /// Stops the paging; a recording is paused, not dropped.
    void LockExecution() override;
    void JumpInExecution() override;
    void DecreaseRate() override { ChangeRate(-1); }
    void IncreaseRate() override { ChangeRate(+1); }
    void EditingMode() override;

    /// For each page from 1, the ticks of 40 ms that its measures take from the step where the run starts, at
    /// least one for a page on which the run spends any time; empty while no run is ready.
    std::vector<int> GetPageTicks() const;

private:
    bool ChooseSteps();
    bool TimeByMetronome();
    void StepsByMetronome();
    /// Into the score's own performance. A file of that name that is not such a performance is overwritten only when
    /// the user agrees.
    bool WritePerformance();
    void ChangeRate(int step);
    bool IsStepOver();
    void Tick();
    /// Also the paging of the window that shows the pages.
    void Stop();
    void Halt();
    /// Back to editing, without the window.
    void LeaveRun();

    const IPartitura& m_score;
    Follower& m_follower;
    std::optional<Metronomo> m_metronome;
    std::string m_performanceName;

    std::string m_audioFile;  ///< empty with the metronome
    std::vector<TimedMeasure> m_steps;
    std::size_t m_step = 0;
    bool m_ready = false;
    bool m_pagingEnded = false;
    bool m_running = false;
    int m_ratePercent = 0;
    std::unique_ptr<PerformanceSound> m_sound;
    std::chrono::milliseconds m_lastTick{};
    double m_millisIntoStep = 0;
    double m_pagingMillis = 0;  ///< of the music, not yet handed to the paging as a tick
};

}  // namespace partora
