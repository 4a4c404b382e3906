#include "kolm/p2p/file_sender.h"

#include "kolm/p2p/peer_manager.h"

#include <limits>

namespace kolm {

void FileSender::GivingFile(std::optional<PeerAddress> peer, const std::string& path, std::ifstream file,
                            TransferDone done)
{
    const std::lock_guard guard(m_offersLock);
    std::erase_if(m_offers, [](const Offer& offer) { return offer.finished.load(); });
    Offer& offer = m_offers.emplace_back();
    offer.thread = std::jthread([this, &offer, peer, path, file = std::move(file), done = std::move(done)]() mutable {
        Give(peer, path, file);
        if (done)
            done->Signal();
        offer.finished = true;
    });
}

void FileSender::Stop()
{
    const std::lock_guard guard(m_offersLock);
    m_offers.clear();
}

void FileSender::Give(std::optional<PeerAddress> peer, const std::string& path, std::ifstream& file)
{
    const std::lock_guard turn(m_turn);
    if (!peer || !MakeSendingRequest(*peer, FileOffer::NameOf(path))) {
        Expect(std::nullopt);
        m_manager.ReportCommunicationError("GivingFile: Errore nella richiesta al peer");
        return;
    }
    Begin(peer->ToString(), path);
    const auto report = [&](const char* name, int number = 0) {
        m_manager.Raise({.name = name, .user = m_manager.GetNicknameOf(*peer), .text = path, .number = number});
    };

    std::optional<P2PSocket> connection = AcceptingConnection();
    if (!connection)
        return report("OnFileTransferRefused");
    report("OnFileTransferStart", m_manager.NewTransferNumber());
    report(TransferringFile(file, *connection) ? "OnFileTransferComplete" : "OnFileTransferAbort");
}

bool FileSender::MakeSendingRequest(PeerAddress peer, const std::string& name)
{
    const auto fail = [this](const std::string& step) {
        m_manager.ReportCommunicationError("MakeSendingRequest: " + step + " fallita");
        return false;
    };
    const PeerAddress own = m_manager.GetOwnAddress();
    P2PSocket socket;
    if (socket.OpenUdp())
        return fail("socket()");
    if (socket.Bind({own.ip}))
        return fail("bind()");

    // Before the offer leaves, since the peer may connect back at once.
    Expect(peer.ip);
    const Endpoint to = peer.At(Port::FileTransfer);
    if (name.size() > FileOffer::kMaxName || socket.SendTo(to, FileOffer::EncodePort(own.At(Port::ListenFile).port)) ||
        socket.SendTo(to, name))
        return fail("sendto()");
    return true;
}

std::optional<P2PSocket> FileSender::AcceptingConnection()
{
    const std::stop_token stop = m_manager.UntilDisconnected();
    std::unique_lock guard(m_lock);
    m_connected.wait_for(guard, stop, m_manager.GetTimings().offer, [this] { return m_connection.has_value(); });
    m_expected.reset();
    return std::exchange(m_connection, std::nullopt);
}

bool FileSender::TransferringFile(std::ifstream& file, P2PSocket& connection)
{
    const auto patience = [this] { return Deadline(m_manager.UntilDisconnected(), m_manager.GetTimings().offer); };
    const auto check = [this](const std::string& step, SocketError error) {
        if (error)
            m_manager.ReportCommunicationError("FileSender::TransferringFile: " + step + " err ", error);
        return !error;
    };

    const std::streamoff length = file.seekg(0, std::ios::end).tellg();
    file.seekg(0);
    if (length < 0 || length > std::numeric_limits<std::int32_t>::max())
        return check("file lenght", kTooLong);
    SetFileLength(static_cast<std::int32_t>(length));
    if (!check("file lenght", connection.Send(EncodeInt32(static_cast<std::int32_t>(length)), patience())))
        return false;

    std::string piece;
    for (std::size_t left = length; left > 0; left -= piece.size()) {
        piece.resize(std::min(left, kFilePiece));
        if (!file.read(piece.data(), std::ssize(piece)) || !check("send packet", connection.Send(piece, patience())))
            return false;
        AddBytesDone(piece.size());
    }
    // The receiver closes once it has stored the file, and resets the connection if it could not.
    return check("send packet", connection.RecvToEnd(piece, 0, patience()));
}

void FileSender::Expect(std::optional<IPv4> host)
{
    const std::lock_guard guard(m_lock);
    m_expected = host;
    m_connection.reset();
}

bool FileSender::IsExpecting(IPv4 host) const
{
    const std::lock_guard guard(m_lock);
    return m_expected == host && !m_connection;
}

void FileSender::Connected(IPv4 host, P2PSocket connection)
{
    const std::lock_guard guard(m_lock);
    if (m_expected == host)
        m_connection = std::move(connection);
    m_connected.notify_one();
}

}  // namespace kolm
