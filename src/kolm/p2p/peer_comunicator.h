/// Messages between peers, each over a connection of its own.
///
/// Each connection is read by a thread of its own, and the messages go up in the order in which their connections
/// came, handed on by one further thread. A message waits only for the earlier connections of its own sender that are
/// still saying something: a connection that says nothing, or that has begun and then stalls, delays only itself. The
/// layers above send while they process a message, also to their own peer, so the reading must never wait for them.
///
/// The texts that have been read and not yet processed are bounded: while they exceed the bound, the listener takes up
/// no further connection, and the senders wait in its backlog, so that a peer that sends faster than the layers above
/// can process does not fill the memory.
///
/// A frame names its sender by the offset that it declares. One that declares this peer's own address is taken only
/// from a connection that this peer opened itself, so that no other program on the host can speak as this peer.
#pragma once

#include "kolm/p2p/layer_queue.h"
#include "kolm/p2p/wire.h"

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <vector>

namespace kolm {

class PeerManager;

/// The stamp that asks for the time of sending on the synchronised clock.
constexpr Stamp kNow = -1;

class PeerComunicator : public Thread {
public:
    /// The listener's, above normal.
    static constexpr int kPriority = 1;
    /// The bytes of text, read and not yet processed, beyond which no further connection is taken up: room for 128
    /// of the longest messages.
    static constexpr std::size_t kMostHeldText = 128 * MessageFrame::kMaxSize;

    /// Open the socket of one message, leaving from the given address of this peer, and connect it. They can be
    /// replaced, so that a system that takes sockets away can be played.
    using SocketOpener = std::function<SocketError(P2PSocket&, IPv4 local)>;
    using SocketConnector = std::function<SocketError(P2PSocket&, Endpoint remote, const Deadline&)>;

    explicit PeerComunicator(PeerManager& manager, SocketOpener open = &OpenMessageSocket,
                             SocketConnector connect = &ConnectMessageSocket)
        : m_manager(manager), m_open(std::move(open)), m_connect(std::move(connect))
    {
    }
    ~PeerComunicator() override { Stop(); }

    /// Starts the listener on the socket that the peer manager bound, or without one on a socket that the listener
    /// opens, binds and listens on itself, telling which step failed.
    void Start(P2PSocket listener = {});
    void Stop();

    /// In the caller's thread. A peer that cannot be reached is dropped from the peer table.
    bool Send(const std::string& text, PeerAddress to, Stamp stamp = kNow);

    /// Waits until the messages that have arrived are processed.
    void AwaitArrived(const Deadline& deadline) const;

    /// Called as the peer leaves the peer table: what it sent before is still its message, though the listener may
    /// not have taken the connection up yet.
    void NoteDeparture(PeerAddress peer, const std::string& nickname);

private:
    static SocketError OpenMessageSocket(P2PSocket& socket, IPv4 local) { return socket.OpenTcpFrom(local); }
    static SocketError ConnectMessageSocket(P2PSocket& socket, Endpoint remote, const Deadline& deadline)
    {
        return socket.AConnect(remote, deadline);
    }

    struct Arrival {
        /// The sender's name when its message came, which it keeps should the sender leave before it is handed on.
        std::string nickname;
        MessageFrame frame;
    };

    /// A connection from its acceptance until its message has been handed on.
    struct Pending {
        P2PSocket socket;
        Endpoint source;
        /// The peers of the source's host when the connection came, by offset: a sender that falls silent or leaves
        /// while its message is still being read is still its sender.
        std::map<int, std::string> knownAtArrival;
        /// Some of the frame has been read.
        bool heard = false;
        /// The first bytes read, which hold the offset that the frame declares.
        std::string opening;
        /// It has brought nothing new for a while, and so holds up nothing.
        bool stalled = false;
        bool finished = false;
        std::optional<Arrival> arrival;
    };
    /// A peer that left while connections may still wait in the listener's backlog.
    struct Departure {
        PeerAddress peer;
        std::string nickname;
    };
    /// A connection being read, and whether its thread has finished.
    struct Reading {
        Pending* pending = nullptr;
        /// Set before the reading hands its message on, after which its entry may go at any time.
        std::atomic<bool> finishing = false;
        std::atomic<bool> done = false;
        std::jthread thread;
    };

    /// The listener's thread.
    int run() override;
    /// Until fewer than `most` connections are being read: one that says nothing is given up, or one that is saying
    /// something is waited for. False when stopped.
    bool MakeRoom(std::list<Reading>& readings, std::size_t most, const std::stop_token& stop);
    /// Until the texts held fall within their bound; false when stopped.
    bool AwaitRoom(const std::stop_token& stop) const;
    /// Opens, binds and readies the listener when none was handed over; false, reported, when a step fails.
    bool OpenListener();
    bool Accept(Pending& pending, const std::stop_token& stop);
    /// The nickname of the peer that sent the frame; empty for a stranger.
    std::string SenderOf(const Pending& pending, const MessageFrame& frame) const;
    std::optional<Arrival> Receive(Pending& pending, const std::stop_token& stop);
    void Heard(Pending& pending, std::string_view bytes);
    /// Whether the frame comes from where it says; a frame in this peer's own name must come from its own connection.
    bool IsFromItsSender(const Pending& pending, const MessageFrame& frame);
    static bool HasSaid(const Pending& pending);
    /// Whether the earlier connection may still bring a message that must go up before the later one.
    static bool HoldsUp(const Pending& earlier, const Pending& later);
    void Finish(Pending& pending, std::optional<Arrival> arrival);
    void Stall(Pending& pending);
    /// Hands on, in the order of acceptance, each finished message that no earlier connection holds up.
    void HandOnFinished();
    /// Gives the connection the names of the peers of its host that left while it waited. Under `m_pendingLock`.
    void ApplyDepartures(Pending& pending) const;

    PeerManager& m_manager;
    const SocketOpener m_open;
    const SocketConnector m_connect;
    P2PSocket m_listener;
    /// Connections being taken from the listener's backlog, and messages handed on and not yet processed.
    std::atomic<int> m_underway = 0;
    LayerQueue<Arrival> m_arrivals;
    /// Connections being taken from the listener's backlog.
    std::atomic<int> m_accepting = 0;
    /// The bytes of the texts that have been read whole and not yet processed.
    std::atomic<std::size_t> m_heldText = 0;
    mutable std::mutex m_pendingLock;
    std::list<Pending> m_pending;
    /// Kept until the listener finds its backlog empty. Under `m_pendingLock`.
    std::vector<Departure> m_departures;
    /// The ports from which this peer's own messages to itself are on their way.
    std::mutex m_ownLock;
    std::set<std::uint16_t> m_ownPorts;
    /// Ends the listener's waits when it is stopped.
    std::stop_source m_halt;
};

}  // namespace kolm
