/// The offering side of a file transfer: wait for the peer to connect back, send it the file, tell how it went.
#pragma once

#include "kolm/p2p/p2p_socket.h"
#include "kolm/p2p/transfer_status.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace kolm {

class PeerManager;

/// Both sides move a file in pieces of at most this size.
constexpr std::size_t kFilePiece = 1024;

/// Given once when a transfer has ended, whatever came of it.
using TransferDone = std::shared_ptr<Semaphore>;

/// Where the peer that takes up an offer connects back. It is the port of the clock, so the clock's listener hands
/// over each connection from the host that the file is offered to that does not begin with a clock frame. A clock
/// exchange always speaks first and the receiver of a file never does, so one that is slow to speak may still come
/// here; the sender knows it by its first frame and takes the next. One offer at a time holds it, from before its
/// datagrams leave until its file has gone.
class OfferSocket {
public:
    /// False while another offer holds it.
    bool Listen(IPv4 host);
    /// False when no offer held it.
    bool Close();

    /// For the clock's listener.
    bool IsExpecting(IPv4 host) const;
    void Connected(IPv4 host, P2PSocket connection);
    /// An accept of the listener failed while a connection was expected: the wait ends with an unopened one.
    void AcceptFailed();
    /// Whether connections wait that the sender has not taken up.
    bool HasWaiting() const;
    /// A waiting connection that has begun to speak since it was passed on: a clock exchange after all.
    std::optional<P2PSocket> TakeBackSpoken();
    /// The next connection of the expected host in the order in which they came (unopened where an accept failed),
    /// or none when none came in time.
    std::optional<P2PSocket> Accept(const std::stop_token& stop, Milliseconds patience);

private:
    mutable std::mutex m_lock;
    std::condition_variable_any m_connected;
    bool m_held = false;
    std::optional<IPv4> m_expected;
    std::deque<P2PSocket> m_connections;
};

/// One offer, from its datagrams until the file has gone or the peer has not come for it. Its thread is made
/// suspended, and waits for the peer and sends the file once resumed.
class FileSender : public TransferProgress, public Thread {
public:
    FileSender(OfferSocket& listener, PeerAddress peer, std::string path, PeerManager& manager, TransferDone done);
    ~FileSender() override { Terminate(); }

private:
    enum class Outcome { Sent, Failed, NotTheReceiver };

    int run() override;
    bool AcceptingConnection(P2PSocket& connection);
    Outcome TransferringFile(P2PSocket& connection);

    OfferSocket& m_listener;
    const PeerAddress m_peer;
    const std::string m_path;
    PeerManager& m_manager;
    const TransferDone m_done;
    const std::stop_token m_disconnected;
};

}  // namespace kolm
