/// The facade over the core. It carries out commands, and adds targets: an object may go by a name such as "violin",
/// and then hears only what is meant for that name or for all.
#pragma once

#include "kolm/cscw_core.h"
#include "kolm/cscw_listener.h"

namespace kolm {

/// Stands before the target's name, which a blank ends.
constexpr char kTargetMark = '\xB1';

/// Its two queues have threads only when it is the top of a stack; below a client they work in the caller's thread.
class cscwLayer : public EventQueue,
                  private PeerListener,
                  private ReportListener,
                  private CscwListener,
                  public CommandQueue {
public:
    explicit cscwLayer(EventHandler& client, const Timings& timings = {});
    ~cscwLayer() override;

    /// Set at each join or create, and kept when the group is left; the group's name is not kept. An object without
    /// a target hears everything, with the target in front.
    void SetTarget(const std::string& group, std::string target);
    /// When the group is created: its files do not change the target.
    void SetTarget(const std::string& group, std::string target, const std::vector<std::string>& files);
    /// From the fields message, argument and target.
    static void AddTargetToMessage(LayerCommand& command);
    /// From the fields command, target and delay.
    static void AddTargetToCommand(LayerCommand& command);

    /// Whether a group of that name has been announced.
    bool GroupExists(const std::string& name) const { return m_core.GroupExists(name); }
    /// The name given at login; empty before.
    std::string GetLocalUser() const { return m_core.GetLocalUser(); }
    /// The synchronised clock.
    Stamp GetTime() const { return m_core.GetTime(); }

    CscwCore& Core() { return m_core; }

private:
    void ProcessCommand(LayerCommand& command) override;
    /// Hands the event to the operation of its name; only those of messages and commands do anything here.
    void ProcessEvent(LayerEvent& event) override;
    bool OnExtMessage(LayerEvent& event) override { return FilterByTarget(event); }
    bool OnExtCommand(LayerEvent& event) override { return FilterByTarget(event); }
    bool FilterByTarget(LayerEvent& event) const;

    GuardedValue<std::string> m_target;
    CscwCore m_core;
};

}  // namespace kolm
