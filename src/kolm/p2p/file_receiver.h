/// Both sides of file transfer. It serves the offers of known peers one after the other, and makes this peer's offers
/// one at a time.
#pragma once

#include "kolm/p2p/file_sender.h"
#include "kolm/p2p/transfer_status.h"
#include "kolm/p2p/wire.h"

#include <thread>

namespace kolm {

class PeerManager;

class FileReceiver : public Thread, public TransferProgress {
public:
    explicit FileReceiver(PeerManager& manager);
    ~FileReceiver() override;

    /// Serves its first request on the socket that claimed the port offset, and each later one on a socket bound
    /// for it alone: what is offered while a request or a transfer is under way goes with that socket.
    void Start(P2PSocket requests);
    /// Ends the serving of offers, and the sending of an offered file that is under way; closes every socket.
    void Cleanup();

    /// Where received files go.
    void SetSharedDirectory(std::string directory) { m_sharedDirectory.Set(std::move(directory)); }
    std::string GetSharedDirectory() const { return m_sharedDirectory.Get(); }

    /// Offers the file and returns at once: the file goes in a thread of its own, and events tell how it went. The
    /// signal is given when it has ended, or at once when the offer fails, as it does without a peer or while
    /// another offer is under way.
    void GivingFile(std::optional<PeerAddress> peer, const std::string& path, TransferDone done);
    /// For the clock's listener, which hands over the connection that comes for the file on offer.
    OfferSocket& GetOfferSocket() { return m_offerSocket; }
    /// The last file that this peer offered.
    const TransferStatus& GetOutgoingTransfer() const { return m_outgoing; }

private:
    /// Reads the current sender's progress, and nothing while there is none.
    class OutgoingStatus : public TransferStatus {
    public:
        explicit OutgoingStatus(const FileReceiver& owner) : m_owner(owner) {}
        std::int32_t GetFileLength() const override { return Read(&TransferStatus::GetFileLength); }
        std::string GetFileName() const override { return Read(&TransferStatus::GetFileName); }
        std::int32_t GetBytesDone() const override { return Read(&TransferStatus::GetBytesDone); }
        std::string GetPeer() const override { return Read(&TransferStatus::GetPeer); }

    private:
        template <typename T>
        T Read(T (TransferStatus::*reading)() const) const
        {
            const std::lock_guard guard(m_owner.m_senderLock);
            return m_owner.m_sender ? (*m_owner.m_sender.*reading)() : T{};
        }
        const FileReceiver& m_owner;
    };

    int run() override;
    /// Waits for the next offer; none when it is malformed or not wanted.
    std::optional<FileOffer> AnalyzeRequest(OfferReader& reader, const std::stop_token& stop);
    bool BindRequestSocket();
    bool IsWanted(const FileOffer& offer, const std::stop_token& stop);
    void Fetch(const FileOffer& offer, const std::stop_token& stop);
    /// Leaves the connection in the receive socket, which stays closed when it cannot be made.
    void ReplyRequest(PeerAddress peer, const std::stop_token& stop);
    bool ReceivingFile(const std::string& directory, const std::string& name, const std::stop_token& stop);
    void CloseEnableAcceptSocket();
    void CloseRequestSocket();
    void CloseReceiveSocket();
    void CloseTransferSocket();
    /// Sends the two datagrams of the offer, once the connection back can be taken.
    bool MakeSendingRequest(PeerAddress peer, const std::string& name);
    /// Puts the next sender in the place of the current one, and then waits for the thread of that to end.
    void ReleaseSender(std::unique_ptr<FileSender> next);

    PeerManager& m_manager;
    GuardedValue<std::string> m_sharedDirectory{"."};
    P2PSocket m_requests;
    P2PSocket m_receive;
    /// Tells its transfers from the senders'; the same for every transfer of this receiver.
    const int m_transferNumber;
    OfferSocket m_offerSocket;
    mutable std::mutex m_senderLock;
    std::unique_ptr<FileSender> m_sender;
    OutgoingStatus m_outgoing{*this};
    std::stop_source m_halt;
};

}  // namespace kolm
