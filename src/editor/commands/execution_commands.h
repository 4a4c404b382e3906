/// The commands that perform a symbolic score, and the phase that says which of them are allowed.
#pragma once

#include "core/edit_command.h"
#include "editor/commands/performance_commands.h"

#include <string>

namespace partora {

class KeboWindow;

enum class ExecPhase { Editing = -1, Compiled, Initialised, Running, Standby, Locked };

class ExecutionCommands : public PerformanceCommands {
public:
    /// One for the whole editor: the performance of an image score sets it too.
    ExecPhase GetPhase() const { return m_phase; }
    void SetPhase(ExecPhase phase) { m_phase = phase; }
    void SetExecLocked();

    bool IsExecRunning() const override { return m_phase == ExecPhase::Running || m_phase == ExecPhase::Standby; }
    void SetPerformanceName(const std::string& name) override { m_performanceName = name; }

    /// Asks whether to compile the score of the current view, and compiles it; an image score ends its paging and
    /// writes its performance. Not in a view of one part.
    void CompileScore();
    bool InitLecterns() override;
    void RunExecution() override;
    void Standby() override;
    void LockExecution() override;
    void JumpInExecution() override;
    void DecreaseRate() override { ChangeRate(" Decrement of execution rate", Cmd::Slower); }
    void IncreaseRate() override { ChangeRate(" Increment of execution rate", Cmd::Faster); }
    void EditingMode() override;

    /// Carries out the immediate commands that the others send, in the current window. False when the score lacks
    /// the metronome or the name that a compilation or an initialisation needs.
    bool ControlExecution(const EditCommand& command);

private:
    bool RequireRunning() const;
    void ChangeRate(const char* prompt, Cmd command);
    bool Initialise();

    ExecPhase m_phase = ExecPhase::Editing;
    std::string m_performanceName;
};

inline ExecutionCommands& Execution()
{
    return Use<ExecutionCommands>();
}

/// In the tool bar of the current view's frame, or the first alone in the media view. The third, the steps taken to
/// follow a recording, is not shown.
void ShowExecCounters(int beatValue, int ratePerCent, int followSteps);
/// After a change of speed: the window's last beat value at its new rate, and the rate.
void ShowRateCounters(const KeboWindow& window, int followSteps);
/// In the first field of the active frame's status bar, if it has one.
void ShowActiveFrameStatus(const std::string& text);

}  // namespace partora
