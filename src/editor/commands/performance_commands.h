/// What the tool bar, the keys and the menus ask of the performance of a score.
#pragma once

#include "base/service.h"

#include <string>

namespace partora {

/// All of these act in the current view.
class PerformanceCommands {
public:
    virtual ~PerformanceCommands() = default;

    /// Running or standing by.
    virtual bool IsExecRunning() const { return false; }
    /// The performance that the next initialisation takes without asking.
    virtual void SetPerformanceName(const std::string&) {}

    /// False when it was refused or cancelled.
    virtual bool InitLecterns() { return false; }
    virtual void RunExecution() {}
    virtual void Standby() {}
    virtual void LockExecution() {}
    virtual void JumpInExecution() {}
    virtual void DecreaseRate() {}
    virtual void IncreaseRate() {}
    virtual void EditingMode() {}
};

/// Those of the kind of score that the current view shows.
PerformanceCommands& Performance();

/// The execution commands of the tool bar and the menus, each carried out by the performance of the current view's
/// kind of score. Each answers 1.
namespace KeboMenu {

int CompileScore();
/// Running or standing by.
bool IsExecRunning();
/// The editor's execution is locked, as while the master saves the times of its run.
void SetExecLocked();
int InitLecterns();
int RunExecution();
int LockExecution();
int JumpInExecution();
int EditingMode();
int Standby();
int DecreaseRate();
int IncreaseRate();

}  // namespace KeboMenu

}  // namespace partora
