#include "kolm/p2p/peer_comunicator.h"

#include "kolm/p2p/peer_manager.h"

namespace kolm {

void PeerComunicator::Start(P2PSocket listener)
{
    m_listener = std::move(listener);
    m_underway = 0;
    m_arrivals.Start([this](const Arrival& arrival) {
        m_manager.ReportMessage(arrival.sender, arrival.frame.text, arrival.frame.stamp);
        --m_underway;
    });
    m_reader = std::jthread([this](std::stop_token stop) { Listen(stop); });
}

void PeerComunicator::Stop()
{
    m_reader = {};
    m_arrivals.Stop();
    m_listener.Close();
}

bool PeerComunicator::Send(const std::string& text, PeerAddress to, Stamp stamp)
{
    const PeerAddress own = m_manager.GetOwnAddress();
    const std::stop_token stop = m_manager.UntilDisconnected();
    const Timings& timings = m_manager.GetTimings();
    const auto fail = [this](const std::string& step, SocketError error) {
        m_manager.ReportCommunicationError("PeerComunicator, " + step, error);
        return false;
    };
    const auto dropPeer = [&](const std::string& step, SocketError error, const std::string& detail) {
        if (error != kStopped) {
            m_manager.ReportCommunicationError("PeerComunicator, " + step + std::to_string(error) + detail);
            m_manager.RemovePeer(to);
        }
        return false;
    };

    if (text.size() > MessageFrame::kMaxText)
        return fail("sock.send err: ", kTooLong);
    P2PSocket socket;
    if (const SocketError error = socket.OpenTcpFrom(own.ip))
        return fail("sock.open err: ", error);
    if (const SocketError error = socket.SetNoDelay())
        return fail("sock.SetNoDelay err: ", error);
    if (const SocketError error = socket.AConnect(to.At(Port::Communicator), {stop, timings.connect}))
        return dropPeer("sock.AConnect error: ", error, ", vIP: " + to.ToString());

    // The receiver may first have to give up on a silent connection of somebody else's.
    const Deadline deadline(stop, 2 * timings.exchange);
    if (const SocketError error = socket.Send(MessageFrame{own.offset, stamp, text}.Encode(), deadline))
        return dropPeer("sock.send err: ", error, "");
    return true;
}

void PeerComunicator::AwaitArrived(const Deadline& deadline) const
{
    const auto inBacklog = [&] { return m_listener.AwaitInput({deadline.stop, {}}) == kSocketOk; };
    while ((inBacklog() || m_underway > 0) && !deadline.HasPassed())
        Sleep(deadline.stop, Milliseconds(1));
}

void PeerComunicator::Listen(const std::stop_token& stop)
{
    const Endpoint own = m_manager.GetOwnAddress().At(Port::Communicator);
    m_manager.ReportDebug("PeerComunicator, listening on port: " + std::to_string(own.port));
    while (m_listener.AwaitInput(Deadline(stop)) == kSocketOk) {
        ++m_underway;
        if (std::optional<Arrival> arrival = Receive(stop))
            m_arrivals.Append(std::move(*arrival));
        else
            --m_underway;
    }
}

std::optional<PeerComunicator::Arrival> PeerComunicator::Receive(const std::stop_token& stop)
{
    const Timings& timings = m_manager.GetTimings();
    P2PSocket connection;
    IPv4 source = kAnyAddress;
    if (const SocketError error = m_listener.Accept(connection, source, {stop, timings.exchange})) {
        m_manager.ReportCommunicationError("PeerComunicator, sock.listen err: ", error);
        Sleep(stop, timings.backOff);
        return std::nullopt;
    }
    // Otherwise every message would occupy one of the sender's ports for a minute.
    if (const SocketError error = connection.ResetOnClose())
        m_manager.ReportCommunicationError("PeerComunicator, sock.setlinger err: ", error);

    std::string bytes;
    if (const SocketError error = connection.RecvToEnd(bytes, MessageFrame::kMaxSize, {stop, timings.exchange})) {
        m_manager.ReportCommunicationError("PeerComunicator, sock.recv err: ", error);
        return std::nullopt;
    }
    std::optional<MessageFrame> frame = MessageFrame::Parse(bytes);
    if (!frame || m_manager.GetNicknameOf({source, frame->senderOffset}).empty())
        return std::nullopt;
    return Arrival{{source, frame->senderOffset}, std::move(*frame)};
}

}  // namespace kolm
