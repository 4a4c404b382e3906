/// One peer of the local network, and the bottom layer of the stack. It owns the services (discovery, messages,
/// clock, files) and reports what happens in them as events, in the thread in which it happens. The layers above know
/// peers only by their nicknames.
#pragma once

#include "kolm/p2p/explorer.h"
#include "kolm/p2p/file_receiver.h"
#include "kolm/p2p/file_sender.h"
#include "kolm/p2p/peer_comunicator.h"
#include "kolm/p2p/peer_synchro.h"
#include "kolm/p2p/peer_table.h"
#include "kolm/p2p/port_block.h"
#include "kolm/p2p/timings.h"

namespace kolm {

/// The decisions that the peer manager leaves to the layer above.
class PeerManagerClient {
public:
    virtual ~PeerManagerClient() = default;
    /// Asked again, with its last answer, while that is empty or taken.
    virtual std::string MakeNickname(const std::string& previous) = 0;
    virtual bool AcceptFile(const std::string& nickname, const std::string& fileName) = 0;
    virtual bool ConfirmCreateDirectory(const std::string& /*path*/) { return true; }
};

/// Whether the path names a file that could be sent.
bool IsReadableFile(const std::string& path);

/// The bottom of a stack. Commands that reach it are done with; the layers above call its operations directly.
class PeerManager : public CommandHandler, public EventHandler {
public:
    /// Switches threads on for the queues of the next stack to be made.
    explicit PeerManager(EventHandler& above, const Timings& timings = {});
    /// Does not disconnect: the owner calls `DoDisconnect` first, while the layers above still listen.
    ~PeerManager() override;

    /// Without a client the peer is "unknown_nickname" and takes no files.
    void SetClient(PeerManagerClient& client) { m_client = &client; }

    // Connecting. One thread at a time, and never from within an event.

    /// Connects when there is one interface to choose. With several it raises "OnSelectNetworkIntrface" and leaves
    /// `DoConnect` to the layer above.
    bool SelectNetworkInterface(bool skipLocalhost);
    /// The network is known to work only when "OnPeerConnected" follows.
    bool DoConnect(const std::string& dottedAddress);
    /// Waits for the services' threads, so the caller must hold no lock that their events need. Always true.
    bool DoDisconnect();
    bool IsConnected() const { return m_connected; }

    // Sending, from any thread.

    bool SendToPeer(const std::string& nickname, const std::string& text);
    /// To every known peer, this one included. Always 0.
    int SendToAll(const std::string& text);
    /// All copies bear one stamp: the given one, or the present time when it is left out or `kNow`.
    void SendToList(const std::vector<std::string>& nicknames, const std::string& text,
                    std::optional<Stamp> stamp = {});
    /// Offers the file to the peer; 0, or -1 when the file cannot be read. The transfer goes on in a thread of its
    /// own, whose events tell how it went; with `wait` this returns when it has ended.
    int SendFile(const std::string& nickname, const std::string& path, bool wait);

    /// Makes this the directory of received files, creating it if need be. False when it is something else.
    bool CheckSharedDirectory(std::string path);
    std::string GetSharedDirectory() const { return m_fileReceiver.GetSharedDirectory(); }
    /// The last file offered to this peer, and the last one it offered.
    const TransferStatus& GetIncomingTransfer() const { return m_fileReceiver; }
    const TransferStatus& GetOutgoingTransfer() const { return m_fileReceiver.GetOutgoingTransfer(); }

    /// The synchronised clock.
    Stamp GetTime() const { return m_synchro.GetTime(); }
    void SetSynchroInterval(Milliseconds interval) { m_synchro.SetSynchroInterval(interval); }
    Milliseconds GetSynchroInterval() const { return m_synchro.GetSynchroInterval(); }
    Stamp GetRunningTime() const { return m_runningTime.Elapsed(); }
    const Timings& GetTimings() const { return m_timings; }

    PeerAddress GetOwnAddress() const { return {GetLocalAddress(), m_portOffset}; }
    InterfaceRecord GetInterface() const { return m_interface.Get(); }
    IPv4 GetLocalAddress() const { return GetInterface().address; }
    /// Of the chosen interface's subnet.
    IPv4 GetBroadcastAddress() const { return GetInterface().Broadcast(); }
    int GetPortOffset() const { return m_portOffset; }
    /// Enters the base port of every kind, in the order in which the kinds are listed.
    void InitPortTable();
    /// The base port of that kind.
    std::uint16_t GetPort(Port kind) const;
    /// The base port of that kind plus this peer's offset.
    std::uint16_t GetOwnPort(Port kind) const { return static_cast<std::uint16_t>(GetPort(kind) + m_portOffset); }
    std::string GetOwnNickname() const { return m_nickname.Get(); }
    std::string GetNicknameOf(PeerAddress address) const { return m_peers.GetNickname(address); }
    std::vector<PeerAddress> GetPeerAddresses() const { return m_peers.GetAddresses(); }
    /// The first in the order of the addresses.
    std::optional<PeerAddress> FindAddressByNickname(std::string_view nickname) const
    {
        return m_peers.FindAddressByNickname(nickname);
    }
    /// Cuts waits short when the peer disconnects.
    std::stop_token UntilDisconnected() const { return m_session.Get().get_token(); }

    // For the services.

    /// A pulse from another address under a nickname that the table already gives a peer, or under this peer's own,
    /// is not taken.
    void AddPeer(PeerAddress address, const std::string& nickname);
    void RemovePeer(PeerAddress address);
    /// Ends a pulse cycle, and removes the peers that have fallen silent.
    void CheckPeers();
    /// Hands on a message from the peer at that address; an empty message, or one from a peer that is not in the
    /// table, is dropped.
    void ReportMessage(PeerAddress sender, const std::string& text, Stamp stamp)
    {
        PassUpMessage(GetNicknameOf(sender), text, stamp);
    }
    /// The same for a sender known by the name it had when its message came; one from nobody is dropped.
    void PassUpMessage(const std::string& nickname, const std::string& text, Stamp stamp);
    void AwaitArrivedMessages(const std::stop_token& stop) const;
    bool AskAcceptFile(const std::string& nickname, const std::string& fileName);
    int NewTransferNumber() { return ++m_transfers; }

    /// Stamps the event with the running time and hands it up.
    void Raise(LayerEvent event);
    /// For the clock's threads, whose reports carry the time 0.
    void RaiseAtZero(const char* name, EventKind kind, std::string text)
    {
        PostEvent({.name = name, .text = std::move(text), .time = 0, .kind = kind});
    }
    void ReportDebug(std::string text);
    void ReportConnectionError(std::string text);
    void ReportCommunicationError(std::string text);
    /// Appends the error's number. Being stopped is not reported.
    void ReportCommunicationError(const std::string& text, SocketError error);

private:
    void ProcessCommand(LayerCommand&) override {}
    void ProcessEvent(LayerEvent&) override {}
    std::optional<PortBlock> create_offset();
    /// The client's proposal after the previous one, cut to 15 characters.
    void MakeNickname(const std::string& previous);
    void MakeUniqueNickname();
    void ReportFatalError(std::string text);

    const Timings m_timings;
    /// Without the system's sockets the peer cannot connect.
    const bool m_socketsReady = Startup();
    mutable std::mutex m_portLock;
    std::vector<std::pair<Port, std::uint16_t>> m_ports;
    const RunningTime m_runningTime;
    PeerManagerClient* m_client = nullptr;
    bool m_connected = false;
    GuardedValue<std::stop_source> m_session{std::stop_source()};
    GuardedValue<InterfaceRecord> m_interface;
    std::atomic<int> m_portOffset = 0;
    GuardedValue<std::string> m_nickname;
    std::atomic<int> m_transfers = 0;
    PeerTable m_peers;

    PeerComunicator m_communicator{*this};
    FileReceiver m_fileReceiver{*this};
    Explorer m_explorer{*this};
    PeerSynchro m_synchro{*this, m_fileReceiver.GetOfferSocket()};
};

}  // namespace kolm
