/// Messages between peers, each over a connection of its own.
///
/// Each connection is read by a thread of its own, and the messages go up in the order in which their connections
/// came, handed on by one further thread. Only a connection that has said something holds up those after it, so a
/// sender that says nothing delays only itself. The layers above send while they process a message, also to their
/// own peer, so the reading must never wait for them.
#pragma once

#include "kolm/p2p/layer_queue.h"
#include "kolm/p2p/wire.h"

#include <atomic>
#include <functional>
#include <list>

namespace kolm {

class PeerManager;

class PeerComunicator {
public:
    /// Opens the socket of one message, leaving from the given address of this peer. It can be replaced, so that a
    /// system that takes sockets away can be played.
    using SocketOpener = std::function<SocketError(P2PSocket&, IPv4 local)>;

    explicit PeerComunicator(PeerManager& manager, SocketOpener open = &OpenMessageSocket)
        : m_manager(manager), m_open(std::move(open))
    {
    }

    void Start(P2PSocket listener);
    void Stop();

    /// In the caller's thread. A peer that cannot be reached is dropped from the peer table.
    bool Send(const std::string& text, PeerAddress to, Stamp stamp);

    /// Waits until the messages that have arrived are processed.
    void AwaitArrived(const Deadline& deadline) const;

private:
    static SocketError OpenMessageSocket(P2PSocket& socket, IPv4 local) { return socket.OpenTcpFrom(local); }

    struct Arrival {
        /// The sender's name when its message came, which it keeps should the sender leave before it is handed on.
        std::string nickname;
        MessageFrame frame;
    };

    /// A connection from its acceptance until its message has been handed on.
    struct Pending {
        P2PSocket socket;
        IPv4 source = kAnyAddress;
        /// Some of the frame has been read.
        bool heard = false;
        bool finished = false;
        std::optional<Arrival> arrival;
    };
    /// A connection being read, and whether its thread has finished.
    struct Reading {
        std::atomic<bool> done = false;
        std::jthread thread;
    };

    void Listen(const std::stop_token& stop);
    bool Accept(Pending& pending, const std::stop_token& stop);
    std::optional<Arrival> Receive(Pending& pending, const std::stop_token& stop);
    static bool HasSaid(const Pending& pending);
    /// Hands on, in the order of acceptance, each message that no unfinished connection with something to say precedes.
    void Finish(Pending& pending, std::optional<Arrival> arrival);

    PeerManager& m_manager;
    const SocketOpener m_open;
    P2PSocket m_listener;
    /// Connections being taken from the listener's backlog, and messages handed on and not yet processed.
    std::atomic<int> m_underway = 0;
    LayerQueue<Arrival> m_arrivals;
    mutable std::mutex m_pendingLock;
    std::list<Pending> m_pending;
    std::jthread m_reader;
};

}  // namespace kolm
