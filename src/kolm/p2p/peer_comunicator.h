/// Messages between peers, each over a connection of its own.
///
/// One thread reads them off the network and another hands them up, in the same order. The layers above send while
/// they process a message, also to their own peer, so the reading must never wait for them.
#pragma once

#include "kolm/p2p/layer_queue.h"
#include "kolm/p2p/wire.h"

#include <atomic>

namespace kolm {

class PeerManager;

class PeerComunicator {
public:
    explicit PeerComunicator(PeerManager& manager) : m_manager(manager) {}

    void Start(P2PSocket listener);
    void Stop();

    /// In the caller's thread. A peer that cannot be reached is dropped from the peer table.
    bool Send(const std::string& text, PeerAddress to, Stamp stamp);

    /// Waits until the messages that have arrived are processed.
    void AwaitArrived(const Deadline& deadline) const;

private:
    struct Arrival {
        PeerAddress sender;
        MessageFrame frame;
    };

    void Listen(const std::stop_token& stop);
    std::optional<Arrival> Receive(const std::stop_token& stop);

    PeerManager& m_manager;
    P2PSocket m_listener;
    /// Messages taken from the listener's backlog and not yet processed.
    std::atomic<int> m_underway = 0;
    LayerQueue<Arrival> m_arrivals;
    std::jthread m_reader;
};

}  // namespace kolm
