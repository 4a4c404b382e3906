#include "kolm/p2p/file_receiver.h"

#include "base/files.h"
#include "kolm/p2p/peer_manager.h"

namespace kolm {
namespace {

/// Peers take this name for a refusal, so no file travels under it.
constexpr std::string_view kRefusal = "cancel";

constexpr const char* kCloseFailed = "FileReceiver::CloseEnableAcceptSocket(), error on: closesocket() fallita";

/// The name counts letter for letter, so that a file spelt in another case is not replaced. None when a symbolic link
/// stands there: a peer must not write through it.
std::optional<partora::Path> PlaceFor(const std::string& directory, const std::string& name)
{
    const partora::Path path = partora::PathFromText(directory) / partora::PathFromText(name);
    if (std::error_code ignored; !partora::IsPlainName(name) || std::filesystem::is_symlink(path, ignored))
        return std::nullopt;
    return path;
}

}  // namespace

FileReceiver::FileReceiver(PeerManager& manager) : m_manager(manager), m_transferNumber(manager.NewTransferNumber()) {}

FileReceiver::~FileReceiver()
{
    Cleanup();
}

void FileReceiver::Start(P2PSocket requests)
{
    m_requests = std::move(requests);
    m_manager.ReportDebug("FileReceiver::AnalyzeRequest(): Effettuato bind() socket UDP");
    m_halt = {};
    Create();
    Resume();
}

void FileReceiver::Cleanup()
{
    m_halt.request_stop();
    Terminate();
    // The offer socket first, so that a sender that still waits for its peer ends at once. The sender is ended
    // outside the lock, since those who hear its last events may read its progress.
    CloseTransferSocket();
    ReleaseSender(nullptr);
    CloseEnableAcceptSocket();
}

void FileReceiver::CloseEnableAcceptSocket()
{
    CloseRequestSocket();
    CloseReceiveSocket();
}

void FileReceiver::CloseRequestSocket()
{
    if (m_requests.IsOpen()) {
        if (m_requests.Close())
            m_manager.ReportCommunicationError(kCloseFailed);
        m_manager.ReportDebug("FileReceiver::CloseEnableAcceptSocket(): Chiusura AnalyzeRequestSocket");
    }
}

void FileReceiver::CloseReceiveSocket()
{
    if (m_receive.IsOpen()) {
        if (m_receive.Close())
            m_manager.ReportCommunicationError(kCloseFailed);
        m_manager.ReportDebug("FileReceiver::CloseEnableAcceptSocket(): Chiusura ReceiveFileSocket");
    }
}

void FileReceiver::CloseTransferSocket()
{
    m_offerSocket.Close();
}

void FileReceiver::GivingFile(std::optional<PeerAddress> peer, const std::string& path, TransferDone done)
{
    const auto fail = [&] {
        m_manager.ReportCommunicationError("GivingFile: Errore nella richiesta al peer");
        if (done)
            done->Signal();
    };
    if (!peer || !MakeSendingRequest(*peer, FileOffer::NameOf(path)))
        return fail();
    // The sender before has let go of the offer socket, so its thread has ended or is about to.
    auto sender = std::make_unique<FileSender>(m_offerSocket, *peer, path, m_manager, done);
    sender->Resume();
    // Without a thread of its own nobody would give the signal, nor let go of the offer socket.
    if (!sender->IsRunning()) {
        CloseTransferSocket();
        return fail();
    }
    ReleaseSender(std::move(sender));
}

void FileReceiver::ReleaseSender(std::unique_ptr<FileSender> next)
{
    std::unique_ptr<FileSender> previous;
    {
        const std::lock_guard guard(m_senderLock);
        previous = std::exchange(m_sender, std::move(next));
    }
}

bool FileReceiver::MakeSendingRequest(PeerAddress peer, const std::string& name)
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
    if (!m_offerSocket.Listen(peer.ip))
        return fail("bind()");
    const Endpoint to = peer.At(Port::FileTransfer);
    if (name.size() > FileOffer::kMaxName || socket.SendTo(to, FileOffer::EncodePort(own.At(Port::ListenFile).port)) ||
        socket.SendTo(to, name)) {
        CloseTransferSocket();
        return fail("sendto()");
    }
    return true;
}

int FileReceiver::run()
{
    const std::stop_token stop = m_halt.get_token();
    OfferReader reader;
    while (!stop.stop_requested()) {
        m_manager.ReportDebug("FileReceiver::run(): FileReceiver waiting for connections...");
        if (const std::optional<FileOffer> offer = AnalyzeRequest(reader, stop))
            Fetch(*offer, stop);
        // What was offered meanwhile goes with the old socket. The new one is bound before the connection of the
        // file closes, since the sender takes that close for the end of the transfer and may offer its next file
        // at once.
        CloseRequestSocket();
        const bool bound = stop.stop_requested() || BindRequestSocket();
        CloseReceiveSocket();
        reader = {};
        // Another program may hold the port for a while; the thread does not spin on it.
        if (!bound)
            kolm::Sleep(stop, m_manager.GetTimings().backOff);
    }
    return 0;
}

bool FileReceiver::BindRequestSocket()
{
    const std::string error = "FileReceiver::AnalyzeRequest(), error on: ";
    if (m_requests.OpenUdp())
        m_manager.ReportCommunicationError(error + "socket() fallita");
    if (m_requests.Bind(m_manager.GetOwnAddress().At(Port::FileTransfer))) {
        m_manager.ReportCommunicationError(error + "bind() fallita");
        m_requests.Close();
        return false;
    }
    m_manager.ReportDebug("FileReceiver::AnalyzeRequest(): Effettuato bind() socket UDP");
    return true;
}

std::optional<FileOffer> FileReceiver::AnalyzeRequest(OfferReader& reader, const std::stop_token& stop)
{
    const std::string debug = "FileReceiver::AnalyzeRequest(): ";
    // A request that fails answers as a refusal does.
    const auto fail = [this](const std::string& what) {
        m_manager.ReportCommunicationError("FileReceiver::AnalyzeRequest(), error on: Ricezione " + what + " fallita");
        SetFileName(std::string(kRefusal));
        return std::nullopt;
    };
    if (!m_requests.IsOpen() && !BindRequestSocket()) {
        SetFileName(std::string(kRefusal));
        kolm::Sleep(stop, m_manager.GetTimings().backOff);
        return std::nullopt;
    }
    for (;;) {
        // One byte more than a name may have, so that the reader sees when it is too long.
        Datagram datagram;
        const SocketError error = m_requests.RecvFrom(datagram, FileOffer::kMaxName + 1, Deadline(stop));
        if (error && error != kTooLong)
            return kolm::Sleep(stop, m_manager.GetTimings().backOff) ? fail("porta") : std::nullopt;

        const FileOffer& offer = reader.Offer();
        switch (reader.Read(datagram)) {
        case OfferReader::Step::BadPort: return fail("porta");
        case OfferReader::Step::BadName: return fail("nome file");
        case OfferReader::Step::Port:
            m_manager.ReportDebug(
                debug + "Ricevuta porta di connessione: " + std::to_string(offer.from.At(Port::ListenFile).port));
            break;
        case OfferReader::Step::Name:
            m_manager.ReportDebug(debug + "Ricevuto nome file: " + offer.name);
            return IsWanted(offer, stop) ? std::optional(offer) : std::nullopt;
        }
    }
}

bool FileReceiver::IsWanted(const FileOffer& offer, const std::stop_token& stop)
{
    // A peer that the table does not hold is told of, and refused without a question.
    const std::string nickname = m_manager.GetNicknameOf(offer.from);
    // The offer may have overtaken the message that says what the file is for.
    if (!nickname.empty())
        m_manager.AwaitArrivedMessages(stop);
    m_manager.Raise({.name = "OnFileTransferRequest", .user = nickname, .text = offer.name});
    const bool wanted = !nickname.empty() && m_manager.AskAcceptFile(nickname, offer.name) && offer.name != kRefusal;
    Begin(IpToString(offer.from.ip), wanted ? offer.name : std::string(kRefusal));
    return wanted;
}

void FileReceiver::Fetch(const FileOffer& offer, const std::stop_token& stop)
{
    const std::string directory = GetSharedDirectory();
    const std::string path = directory + '/' + offer.name;
    const std::string nickname = m_manager.GetNicknameOf(offer.from);

    // The sender goes on when the connection closes, which is after the layers above have seen the file.
    ReplyRequest(offer.from, stop);
    m_manager.Raise({.name = "OnFileTransferStart", .user = nickname, .text = path, .number = m_transferNumber});
    if (ReceivingFile(directory, offer.name, stop)) {
        m_manager.Raise({.name = "OnFileTransferComplete", .user = nickname, .text = path});
        m_manager.Raise({.name = "OnFileReceived", .user = offer.from.ToString(), .text = path});
    } else {
        m_receive.ResetOnClose();
        m_manager.Raise({.name = "OnFileTransferAbort", .user = nickname, .text = path});
    }
}

void FileReceiver::ReplyRequest(PeerAddress peer, const std::stop_token& stop)
{
    // Without a socket the connection fails too, and says so with its own code.
    if (m_receive.OpenTcpFrom(m_manager.GetOwnAddress().ip)) {
        m_manager.ReportCommunicationError("ReplyRequest: socket() fallita");
        m_receive.Close();
    }
    if (const SocketError error =
            m_receive.AConnect(peer.At(Port::ListenFile), {stop, m_manager.GetTimings().exchange})) {
        m_manager.ReportCommunicationError(
            "FileReceiver::ReplyRequest(), error on: La connessione con il peer non \xE8 riuscita. Error:", error);
        m_receive.Close();
        return;
    }
    m_manager.ReportDebug("FileReceiver::ReplyRequest(): Creata socket TCP per il trasferimento");
}

bool FileReceiver::ReceivingFile(const std::string& directory, const std::string& name, const std::stop_token& stop)
{
    P2PSocket& connection = m_receive;
    const std::string debug = "FileReceiver::ReceivingFile(): ";
    const auto patience = [&] { return Deadline(stop, m_manager.GetTimings().offer); };
    const auto fail = [this](const char* text) {
        m_manager.ReportCommunicationError(text);
        return false;
    };
    const char* const failure = "ReceivingFile: Ricezione file fallita";

    m_manager.ReportDebug(debug + "Sto ricevendo il file");
    std::string piece;
    if (connection.RecvExactly(piece, kInt32Size, patience()) || DecodeInt32(piece) < 0)
        return fail("FileReceiver::ReceivingFile(), error on: Ricezione lunghezza file fallita");
    const std::size_t length = DecodeInt32(piece);
    SetFileLength(static_cast<std::int32_t>(length));
    m_manager.ReportDebug(debug + "Ricezione lunghezza file OK");

    const std::optional<partora::Path> path = PlaceFor(directory, name);
    if (!path)
        return fail(failure);
    partora::SafeFileWriter file(*path);
    m_manager.ReportDebug(debug + "ReceivingFile: File aperto per la scrittura");
    for (std::size_t left = length; left > 0; left -= piece.size()) {
        if (connection.RecvExactly(piece, std::min(left, kFilePiece), patience()) || !file.Write(piece))
            return fail(failure);
        AddBytesDone(piece.size());
    }
    return file.Commit() || fail(failure);
}

}  // namespace kolm
