/// The offering side of a file transfer: announce the file, wait for the peer to connect back, send it.
#pragma once

#include "kolm/p2p/p2p_socket.h"
#include "kolm/p2p/transfer_status.h"

#include <condition_variable>
#include <fstream>

namespace kolm {

class PeerManager;

/// Both sides move a file in pieces of at most this size.
constexpr std::size_t kFilePiece = 1024;

class FileSender : public TransferProgress {
public:
    explicit FileSender(PeerManager& manager) : m_manager(manager) {}

    /// Returns when the transfer has ended; true when the peer has the whole file. Offers take turns.
    bool GivingFile(std::optional<PeerAddress> peer, const std::string& path, std::ifstream& file);

    /// For the listener of the port at which the file waits.
    bool IsExpecting(IPv4 host) const;
    void Connected(IPv4 host, P2PSocket connection);

private:
    bool MakeSendingRequest(PeerAddress peer, const std::string& name);
    std::optional<P2PSocket> AcceptingConnection();
    bool TransferringFile(std::ifstream& file, P2PSocket& connection);
    void Expect(std::optional<IPv4> host);

    PeerManager& m_manager;
    std::mutex m_turn;
    mutable std::mutex m_lock;
    std::condition_variable_any m_connected;
    std::optional<IPv4> m_expected;
    std::optional<P2PSocket> m_connection;
};

}  // namespace kolm
