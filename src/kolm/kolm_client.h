/// The top layer of one object's stack. Requests and events each have a queue with a thread, so the host's thread
/// never waits for the network; what goes back to the host goes through its deferred calls.
#pragma once

#include "kolm/cscw_layer.h"
#include "platform/maxhost/object.h"

namespace kolm {

/// Whom an object's user wants to be, where.
struct Membership {
    std::string user;
    std::string group;
    std::string target;
};

struct Outlets {
    maxhost::Outlet& status;
    maxhost::Outlet& messages;
    maxhost::Outlet& commands;
};

class KolmClient final : public EventQueue,
                         public CommandQueue,
                         private PeerListener,
                         private ReportListener,
                         private CscwListener {
public:
    KolmClient(maxhost::Object& object, Outlets outlets);
    ~KolmClient() override;

    /// Once the network is up, the client joins the group, or creates it if nobody has announced it. The answer is
    /// always true: the outcome arrives later, as lines and events.
    bool Login(std::string_view applicationWord, const Membership& membership);
    /// Keeps the group and target of the last membership.
    bool Login(std::string_view applicationWord, const std::string& userName);
    void Logout();
    /// An empty target addresses everybody.
    void SendExtMessage(const std::string& message, const std::string& argument, const std::string& target);
    void SendExtCommand(const std::string& command, std::chrono::microseconds delay, const std::string& target);

    std::string GetTarget() const { return m_membership.Get().target; }

    /// No event reaches it: the peer manager reports a fatal error at every failed connection, which the patch's
    /// user can do nothing about.
    bool OnFatalError(LayerEvent& event) override
    {
        Print("OnFatalError: " + event.text);
        return true;
    }

private:
    void ProcessCommand(LayerCommand& command) override;
    void ProcessEvent(LayerEvent& event) override;

    /// A patch has no way to choose among several interfaces, and without an answer it would never connect: the
    /// first candidate is taken.
    bool OnSelectNetworkIntrface(LayerEvent& event) override;
    bool OnPeerConnected(LayerEvent& event) override;
    bool OnPeerDisconnected(LayerEvent& event) override;
    bool OnUserAdded(LayerEvent& event) override;
    bool OnUserRemoved(LayerEvent& event) override;
    bool OnGroupCreated(LayerEvent& event) override;
    bool OnGroupRemoved(LayerEvent& event) override
    {
        Print("Rimosso gruppo: " + event.text);
        return true;
    }
    bool OnExtMessage(LayerEvent& event) override;
    bool OnExtCommand(LayerEvent& event) override;
    bool OnCommunicationError(LayerEvent& event) override
    {
        Print("CommunicationError: " + event.text);
        return true;
    }
    bool OnConnectionError(LayerEvent& event) override
    {
        Print("ConnectionError: " + event.text);
        return true;
    }
    bool OnDebugMessage(LayerEvent& event) override
    {
        Print(event.text);
        return true;
    }
    bool OnInfoMessage(LayerEvent& event) override
    {
        Print("INFO: " + event.text);
        return true;
    }

    void Print(const std::string& line);
    void OutputStatus();
    void Deliver(maxhost::Outlet& outlet, const std::string& text, Milliseconds delay);

    maxhost::Object& m_object;
    Outlets m_outlets;
    GuardedValue<Membership> m_membership;
    std::atomic<long> m_userCount = 0;
    /// Of the command thread: no "Logout" has followed the last "Login".
    bool m_wantsNetwork = false;
    /// Last, since it still raises events while it is destroyed.
    cscwLayer m_layer{*this};
};

}  // namespace kolm
