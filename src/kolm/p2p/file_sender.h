/// The offering side of a file transfer: announce the file, wait for the peer to connect back, send it.
#pragma once

#include "kolm/p2p/p2p_socket.h"
#include "kolm/p2p/transfer_status.h"

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <list>
#include <memory>
#include <thread>

namespace kolm {

class PeerManager;

/// Both sides move a file in pieces of at most this size.
constexpr std::size_t kFilePiece = 1024;

/// Given once when a transfer has ended, whatever came of it.
using TransferDone = std::shared_ptr<Semaphore>;

class FileSender : public TransferProgress {
public:
    explicit FileSender(PeerManager& manager) : m_manager(manager) {}
    ~FileSender() override { Stop(); }

    /// Returns at once: the file goes in a thread of its own, and reports how it went as events. Offers take turns,
    /// so that one waits for the one before it rather than failing.
    void GivingFile(std::optional<PeerAddress> peer, const std::string& path, std::ifstream file, TransferDone done);
    /// Waits for the offers under way, which end soon once the peer has disconnected.
    void Stop();

    /// For the listener of the port at which the file waits.
    bool IsExpecting(IPv4 host) const;
    void Connected(IPv4 host, P2PSocket connection);

private:
    /// An offer from its start until its thread has finished.
    struct Offer {
        std::atomic<bool> finished = false;
        std::jthread thread;
    };

    void Give(std::optional<PeerAddress> peer, const std::string& path, std::ifstream& file);
    bool MakeSendingRequest(PeerAddress peer, const std::string& name);
    std::optional<P2PSocket> AcceptingConnection();
    bool TransferringFile(std::ifstream& file, P2PSocket& connection);
    void Expect(std::optional<IPv4> host);

    PeerManager& m_manager;
    std::mutex m_offersLock;
    std::list<Offer> m_offers;
    std::mutex m_turn;
    mutable std::mutex m_lock;
    std::condition_variable_any m_connected;
    std::optional<IPv4> m_expected;
    std::optional<P2PSocket> m_connection;
};

}  // namespace kolm
