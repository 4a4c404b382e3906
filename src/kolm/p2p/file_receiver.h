/// The receiving side of a file transfer. It serves the offers of known peers one after the other.
#pragma once

#include "kolm/p2p/transfer_status.h"
#include "kolm/p2p/wire.h"

#include <thread>

namespace kolm {

class PeerManager;

class FileReceiver : public TransferProgress {
public:
    explicit FileReceiver(PeerManager& manager) : m_manager(manager) {}

    void Start(P2PSocket requests);
    void Stop();

    /// Where received files go.
    void SetSharedDirectory(std::string directory) { m_sharedDirectory.Set(std::move(directory)); }
    std::string GetSharedDirectory() const { return m_sharedDirectory.Get(); }

private:
    void Run(const std::stop_token& stop);
    /// Waits for the next offer; none when it is malformed or not wanted.
    std::optional<FileOffer> AnalyzeRequest(OfferReader& reader, const std::stop_token& stop);
    bool IsWanted(const FileOffer& offer, const std::stop_token& stop);
    void Fetch(const FileOffer& offer, const std::stop_token& stop);
    P2PSocket ReplyRequest(PeerAddress peer, const std::stop_token& stop);
    bool ReceivingFile(P2PSocket& connection, const std::string& directory, const std::string& name,
                       const std::stop_token& stop);

    PeerManager& m_manager;
    GuardedValue<std::string> m_sharedDirectory{"."};
    P2PSocket m_requests;
    int m_transferNumber = 0;
    std::jthread m_thread;
};

}  // namespace kolm
