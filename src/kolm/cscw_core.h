/// The engine of cooperative work: it turns the messages of peers into groups, members and events, and the user's
/// commands into messages. Everything runs in the thread that calls, under one lock.
#pragma once

#include "kolm/group_state.h"
#include "kolm/p2p/listeners.h"
#include "kolm/p2p/peer_manager.h"

namespace kolm {

class CscwCore : public PeerListenerQueue, public CommandQueue, private PeerManagerClient {
public:
    CscwCore(EventHandler& above, const Timings& timings);
    ~CscwCore() override;

    /// These two start and stop the network: one thread at a time, and never from within an event.
    bool Login(const std::string& userName);
    void Logout();

    /// False when a file cannot be read or the name is taken.
    bool CreateGroup(const std::string& name, const std::vector<std::string>& files);
    bool JoinGroup(const std::string& name);
    void LeaveGroup();
    /// Forgets the announced groups and asks for them anew.
    void RefreshGroups();

    /// The text is message and argument, joined by the field separator.
    void SendExtMessage(const std::string& text);
    /// The text is command and delay in microseconds, joined by the field separator.
    void SendExtCommand(const std::string& text);
    void RequestValidation(const std::string& message, const std::string& argument);
    void SendValidationAnswer(Stamp request, const std::string& requester, bool approve);

    /// Returns when the other members have been sent the file; false when it is unreadable or one did not get it.
    /// Not from within an event.
    bool AddToContext(const std::string& path);
    bool RemoveFromContext(const std::string& path);

    bool GroupExists(const std::string& name) const;
    std::vector<std::string> GetGroupNames() const;
    std::vector<std::string> GetUserNames() const;
    std::string GetLocalUser() const;
    PeerManager& Peers() { return m_peers; }

    // Sending, for the group's procedures.

    /// Stamped with the synchronised clock at sending.
    bool SendToPeer(const std::string& nickname, const std::string& text) { return m_peers.SendToPeer(nickname, text); }
    /// To every known peer, whether in a group or not, this one included.
    void Broadcast(const std::string& text) { m_peers.SendToAll(text); }
    /// Without a stamp, the frames bear the synchronised clock at sending.
    void SendToList(const std::vector<std::string>& nicknames, const std::string& text, std::optional<Stamp> stamp = {})
    {
        m_peers.SendToList(nicknames, text, stamp);
    }
    std::string GetOwnNickname() const { return m_peers.GetOwnNickname(); }
    /// The synchronised clock.
    Stamp GetTime() const { return m_peers.GetTime(); }

    /// Hands an event of this layer up.
    void Raise(LayerEvent event);
    void SendInfo(std::string text);
    /// The group state's removal, and the group table's new administrator that it may have elected. Answers the
    /// member's user name; empty when the peer was no member.
    std::string RemoveMember(const std::string& nickname);

private:
    /// Whose word counts for a code of the group protocol.
    enum class Sender { Anyone, Member, Administrator };

    /// The peer whose context is arriving.
    using ContextOwner = UserEntry;

    void ProcessCommand(LayerCommand& command) override;
    void ProcessEvent(LayerEvent& event) override;

    std::string MakeNickname(const std::string& previous) override;
    bool AcceptFile(const std::string& nickname, const std::string& fileName) override;

    bool OnAddPeer(LayerEvent& event) override
    {
        AddPeer(event.user);
        return true;
    }
    bool OnRemovePeer(LayerEvent& event) override
    {
        RemovePeer(event.user);
        return true;
    }
    /// Asks the newcomer for its group, and tells it of this peer's.
    void AddPeer(const std::string& nickname);
    /// Raises the loss of a member, then that of the group that the peer administered.
    void RemovePeer(const std::string& nickname);
    void ForgetJoin();

    // The group protocol (group_protocol.cpp). A receiver that renames its event sends it up under that name.
    bool OnMsgRcv(LayerEvent& event) override;
    bool Is(const std::string& nickname, Sender sender) const;
    void ReceiveAnnouncement(LayerEvent& event);
    void ReceiveGroupRemoved(LayerEvent& event);
    void ReceiveNewAdministrator(LayerEvent& event);
    void ReceiveJoinRequest(LayerEvent& event);
    void ReceiveRefusal(LayerEvent& event);
    void ReceiveUserList(LayerEvent& event);
    void ReceiveNewUser(LayerEvent& event);
    void ReceiveLeave(LayerEvent& event);
    void ReceiveRefresh(LayerEvent& event);
    void ReceiveMessage(LayerEvent& event);
    void ReceiveCommand(LayerEvent& event);
    void ReceiveValidationRequest(LayerEvent& event);
    void ReceiveVote(LayerEvent& event);
    void ReceiveLogRequest(LayerEvent& event);
    void ReceiveLog(LayerEvent& event);
    void ReceiveTimeRequest(LayerEvent& event);

    /// A file on its way from this peer, and what its transfer's events have told of it.
    struct Outgoing {
        std::string path;
        bool complete = false;
        bool failed = false;
    };

    // The group's files (context_transfer.cpp).
    /// Sends the file and waits for the end of its transfer; true when the peer took all of it.
    bool Deliver(const std::string& nickname, const std::string& path);
    void NoteOutcome(const LayerEvent& transfer, bool complete);
    bool SendContext(const std::string& joiner);
    void ReceiveContextStart(LayerEvent& event);
    void ReceiveContextEnd(LayerEvent& event);
    void ReceiveFileAdded(LayerEvent& event);
    void ReceiveFileRemoved(LayerEvent& event);
    bool OnFileTransferRequest(LayerEvent& event) override;
    bool OnFileTransferRefused(LayerEvent& event) override;
    bool OnFileTransferStart(LayerEvent& event) override;
    bool OnFileTransferComplete(LayerEvent& event) override;
    bool OnFileTransferAbort(LayerEvent& event) override;
    bool OnFileReceived(LayerEvent& event) override;
    bool IsReceivingFiles() const { return m_contextOwner || m_receiveNextFile; }
    void NameUserOf(LayerEvent& transfer) const;

    mutable Mutex m_lock;
    bool m_loggedIn = false;
    GroupTable m_groups;
    GroupState m_groupState{*this};
    /// The file of the context that is on its way to a joiner.
    std::optional<std::string> m_pendingFile;
    std::optional<Outgoing> m_outgoing;
    std::optional<ContextOwner> m_contextOwner;
    /// A member has said that the next file belongs to the context.
    bool m_receiveNextFile = false;
    PeerManager m_peers;
};

}  // namespace kolm
