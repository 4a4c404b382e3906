/*
 * Sends one offered file to the peer that connects back for it. OfferSocket is the meeting point
 * of two threads: connections are put in its queue under a lock, and the FileSender thread takes
 * them out, oldest first. The sender writes the length and then the content, and waits for the
 * receiver to close. A connection that turns out to speak is given up for the next in the queue.
 * Listen must have claimed the OfferSocket before the sender runs, and the sender's thread
 * releases it when the offer ends.
 */
#include "kolm/p2p/file_sender.h"

#include "base/files.h"
#include "kolm/p2p/peer_manager.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace kolm {

bool OfferSocket::Listen(IPv4 host)
{
    const std::lock_guard guard(m_lock);
    if (m_held)
        return false;
    m_held = true;
    m_expected = host;
    m_connections.clear();
    return true;
}

// Clearing the expected host is what ends a pending Accept: its wait also wakes on an empty
// m_expected, finds no connection and returns none. A second call does no harm and returns false.
bool OfferSocket::Close()
{
    const std::lock_guard guard(m_lock);
    m_expected.reset();
    m_connections.clear();
    m_connected.notify_all();
    return std::exchange(m_held, false);
}

bool OfferSocket::IsExpecting(IPv4 host) const
{
    const std::lock_guard guard(m_lock);
    // An empty optional equals no host, so this is false while nothing is on offer.
    return m_expected == host;
}

void OfferSocket::Connected(IPv4 host, P2PSocket connection)
{
    const std::lock_guard guard(m_lock);
    // The host is checked again under the lock, since the offer may have ended or changed after
    // IsExpecting answered.
    if (m_expected == host)
        m_connections.push_back(std::move(connection));
    m_connected.notify_all();
}

void OfferSocket::AcceptFailed()
{
    const std::lock_guard guard(m_lock);
    if (m_expected)
        m_connections.emplace_back();
    m_connected.notify_all();
}

bool OfferSocket::HasWaiting() const
{
    const std::lock_guard guard(m_lock);
    return !m_connections.empty();
}

std::optional<P2PSocket> OfferSocket::TakeBackSpoken()
{
    const std::lock_guard guard(m_lock);
    const auto spoken = std::ranges::find_if(m_connections, &P2PSocket::HasData);
    if (spoken == m_connections.end())
        return std::nullopt;
    P2PSocket connection = std::move(*spoken);
    m_connections.erase(spoken);
    return connection;
}

std::optional<P2PSocket> OfferSocket::Accept(const std::stop_token& stop, Milliseconds patience)
{
    std::unique_lock guard(m_lock);
    // The wait ends on a connection, on Close, on a stop request or when patience runs out. The
    // queue is checked again because Close satisfies the condition with nothing queued.
    if (!m_connected.wait_for(guard, stop, patience, [this] { return !m_connections.empty() || !m_expected; }) ||
        m_connections.empty())
        return std::nullopt;
    P2PSocket connection = std::move(m_connections.front());
    m_connections.pop_front();
    return connection;
}

FileSender::FileSender(OfferSocket& listener, PeerAddress peer, std::string path, PeerManager& manager,
                       TransferDone done)
    : m_listener(listener), m_peer(peer), m_path(std::move(path)), m_manager(manager), m_done(std::move(done)),
      m_disconnected(manager.UntilDisconnected())
{
    Begin(m_peer.ToString(), m_path);
    Create();
}

int FileSender::run()
{
    const auto report = [&](const char* name, int number = 0) {
        m_manager.Raise({.name = name, .user = m_manager.GetNicknameOf(m_peer), .text = m_path, .number = number});
    };
    if (P2PSocket connection; AcceptingConnection(connection)) {
        report("OnFileTransferStart", m_manager.NewTransferNumber());
        // From here on the start has been announced, so a later connection that fails to come
        // counts as an abort, not as a refusal.
        Outcome outcome = TransferringFile(connection);
        // A clock exchange that was slow to speak: the file starts again on the next connection.
        while (outcome == Outcome::NotTheReceiver)
            outcome = AcceptingConnection(connection) ? TransferringFile(connection) : Outcome::Failed;
        report(outcome == Outcome::Sent ? "OnFileTransferComplete" : "OnFileTransferAbort");
        m_listener.Close();
    } else {
        m_listener.Close();
        report("OnFileTransferRefused");
    }
    // Signalled after the listener is closed, so that whoever waits for it can claim the listener
    // for the next offer.
    if (m_done)
        m_done->Signal();
    return 0;
}

bool FileSender::AcceptingConnection(P2PSocket& connection)
{
    std::optional<P2PSocket> accepted = m_listener.Accept(m_disconnected, m_manager.GetTimings().offer);
    if (!accepted)
        return false;
    // As if the peer had come: the first send fails on the unopened connection, and the transfer is aborted.
    if (!accepted->IsOpen())
        m_manager.ReportCommunicationError("AcceptingConnection: Accept() fallita");
    connection = std::move(*accepted);
    return true;
}

FileSender::Outcome FileSender::TransferringFile(P2PSocket& connection)
{
    const auto patience = [this] { return Deadline(m_disconnected, m_manager.GetTimings().offer); };
    // The receiver of a file never sends, whereas the server of a clock exchange sends its first frame before it
    // reads; what it has sent can be read even after it has reset the connection.
    const auto check = [&](const std::string& step, SocketError error) {
        // Tested before the error, so that a failed send to a speaking connection leads to another
        // try instead of ending the transfer.
        if (connection.HasData())
            return Outcome::NotTheReceiver;
        if (error)
            m_manager.ReportCommunicationError("FileSender::TransferringFile: " + step + " err ", error);
        return error ? Outcome::Failed : Outcome::Sent;
    };

    // A file that does not open is sent as empty.
    std::ifstream file(partora::PathFromText(m_path), std::ios::binary);
    const std::streamoff length = file ? std::streamoff(file.seekg(0, std::ios::end).tellg()) : 0;
    file.seekg(0);
    // The length travels as a signed 32-bit number, so 2147483647 bytes is the most that can go. A
    // negative length comes from a failed tellg().
    if (length < 0 || length > std::numeric_limits<std::int32_t>::max())
        return check("file lenght", kTooLong);
    SetFileLength(static_cast<std::int32_t>(length));
    if (const Outcome sent =
            check("file lenght", connection.Send(EncodeInt32(static_cast<std::int32_t>(length)), patience()));
        sent != Outcome::Sent)
        return sent;

    std::string piece;
    // A file of 2500 bytes goes as 1024, 1024 and 452; an empty one skips the loop. The count
    // follows the announced length, so bytes appended meanwhile are not sent, and a file that has
    // shrunk fails the read.
    for (std::size_t left = length; left > 0; left -= piece.size()) {
        piece.resize(std::min(left, kFilePiece));
        if (!file.read(piece.data(), std::ssize(piece)))
            return Outcome::Failed;
        if (const Outcome sent = check("send packet", connection.Send(piece, patience())); sent != Outcome::Sent)
            return sent;
        AddBytesDone(piece.size());
    }
    // The receiver closes once it has stored the file, and resets the connection if it could not.
    return check("send packet", connection.RecvToEnd(piece, 0, patience()));
}

}  // namespace kolm
