/*
 * Runs discovery on two threads, with a queue for farewells beside them. The sender broadcasts
 * pulses to the transponder ports of all ten offsets and has the peer manager check its peers once
 * a cycle. The receiver turns what it hears into additions to the peer manager's table, answers
 * announcements, and hands farewells to the queue, whose handler removes the peer later. The
 * threads use the sockets given to `Start` while these are open, so the threads have to end before
 * the sockets are closed.
 */
#include "kolm/p2p/explorer.h"

#include "kolm/p2p/peer_manager.h"

namespace kolm {

void Explorer::Start(P2PSocket transponder, P2PSocket tempester, const std::string& nickname)
{
    // Both sockets are in place before either thread starts, because each thread looks for its
    // socket as it begins to run.
    m_transponder = std::move(transponder);
    m_tempester = std::move(tempester);
    StartReceiver(nickname);
    StartSender(nickname);
}

void Explorer::Stop()
{
    StopReceiver();
    // The farewell leaves by the tempester socket, so that socket may be closed only afterwards.
    StopSender();
    m_tempester.Close();
    m_transponder.Close();
}

void Explorer::Halt()
{
    StopReceiver();
    // Resets the thread directly, since `StopSender` would broadcast the farewell.
    m_sender.reset();
    m_tempester.Close();
    m_transponder.Close();
}

void Explorer::StartReceiver(const std::string& nickname)
{
    // A receiver that is already running keeps the nickname it was started with; a new one takes
    // effect only after `StopReceiver`.
    if (m_receiver)
        return;
    // The queue runs before the receiver that fills it, and is stopped only after that receiver
    // has gone.
    m_farewells.Start([this](const Farewell& farewell) { Dismiss(farewell); });
    m_receiver = std::make_unique<PulseReceiver>(*this, nickname);
    m_receiver->Create();
    m_receiver->SetPriority(PulseReceiver::kPriority);
    m_receiver->Resume();
}

void Explorer::StartSender(const std::string& nickname)
{
    if (m_sender)
        return;
    m_sender = std::make_unique<PulseSender>(*this, nickname);
    m_sender->Create();
    m_sender->Resume();
}

void Explorer::StopReceiver()
{
    m_receiver.reset();
    m_farewells.Stop();
}

void Explorer::StopSender()
{
    // The thread goes first, so that no pulse of its own follows the goodbye and makes the peer
    // known again.
    m_sender.reset();
    SendDisconnect();
}

int PulseSender::run()
{
    if (P2PSocket* socket = m_explorer.SendingSocket(m_socket, "PulseSender"))
        m_explorer.SendPulses(m_halt.get_token(), m_nickname, *socket);
    return 0;
}

int PulseReceiver::run()
{
    if (P2PSocket* socket = m_explorer.ReceivingSocket(m_socket))
        m_explorer.ReceivePulses(m_halt.get_token(), m_nickname, *socket);
    return 0;
}

P2PSocket* Explorer::SendingSocket(P2PSocket& own, const std::string& reporter)
{
    if (m_tempester.IsOpen())
        return &m_tempester;
    // The port matters even for sending: the receiving side works out the sender's offset from the
    // source port.
    const Endpoint local = m_manager.GetOwnAddress().At(Port::Tempester);
    const SocketStep steps[] = {
        {"sock.open err: ", [](P2PSocket& socket) { return socket.OpenUdp(); }},
        {"sock.bind err: ", [&](P2PSocket& socket) { return socket.Bind(local, /*reuse=*/true); }},
        {"sock.enablebroadcast err: ", [](P2PSocket& socket) { return socket.EnableBroadcast(); }},
    };
    return Prepare(own, steps, reporter) ? &own : nullptr;
}

P2PSocket* Explorer::ReceivingSocket(P2PSocket& own)
{
    if (m_transponder.IsOpen())
        return &m_transponder;
    // A socket that is bound to the interface's address would hear no broadcasts.
    const Endpoint local{kAnyAddress, m_manager.GetOwnPort(Port::Transponder)};
    const SocketStep steps[] = {
        {"sock.open err: ", [](P2PSocket& socket) { return socket.OpenUdp(); }},
        {"sock.recvbuffersize err: ", [](P2PSocket& socket) { return socket.SetRecvBufferSize(kPulseBuffer); }},
        {"sock.bind err: ", [&](P2PSocket& socket) { return socket.Bind(local, /*reuse=*/true); }},
    };
    return Prepare(own, steps, "PulseReceiver") ? &own : nullptr;
}

bool Explorer::Prepare(P2PSocket& socket, std::span<const SocketStep> steps, const std::string& reporter)
{
    for (const SocketStep& step : steps) {
        // An error converts to true, so a step that succeeds falls through to the next one.
        if (const SocketError error = step.run(socket)) {
            socket.Close();
            ReportError(reporter + ", " + step.failure, error);
            return false;
        }
    }
    return true;
}

void Explorer::SendPulses(const std::stop_token& stop, const std::string& nickname, P2PSocket& socket)
{
    const PeerAddress own = m_manager.GetOwnAddress();
    const Timings& timings = m_manager.GetTimings();
    ReportDebug("PulseSender, connecting on port " + std::to_string(m_manager.GetOwnPort(Port::Tempester)));
    // The first round goes out at once, and the pause comes only between rounds. With own offset 3
    // the order is 0, 1, 2, 4 to 9, then 3.
    do {
        const std::string pulse = MakePulse(Pulse::Word::Sensing, nickname);
        for (int offset = 0; offset < kPortOffsets; ++offset) {
            if (offset == own.offset)
                continue;
            Broadcast(socket, pulse, offset, "PulseSender");
            // The gap also ends the thread early: a stop leaves the round unfinished, without the
            // own pulse or the check of the peers.
            if (!Sleep(stop, timings.pulseGap))
                return;
        }
        // Last, so that by the time a peer counts itself connected it has met the others.
        Broadcast(socket, pulse, own.offset, "PulseSender");
        CheckPeers();
    } while (Sleep(stop, timings.pulsePause));
}

void Explorer::ReceivePulses(const std::stop_token& stop, const std::string& nickname, P2PSocket& socket)
{
    const Endpoint own = m_manager.GetOwnAddress().At(Port::Transponder);
    ReportDebug("PulseReceiver, listening on port " + std::to_string(own.port));
    while (!stop.stop_requested()) {
        Datagram datagram;
        // A longer datagram is cut to the length of a pulse.
        if (const SocketError error = socket.RecvFrom(datagram, Pulse::kSize, Deadline(stop));
            error && error != kTooLong) {
            // A stop request also ends the wait with an error; `ReportError` keeps silent about it
            // and the loop condition then ends the thread.
            ReportError("PulseReceiver, sock.recvfrom err: ", error);
            // Goes on hearing: ending here would leave every peer to age out of the table, and their messages to be
            // dropped as strangers'.
            Sleep(stop, m_manager.GetTimings().backOff);
        } else if (const std::optional<Pulse> pulse = Pulse::Parse(datagram.bytes)) {
            Hear(*pulse, datagram.source, nickname, socket);
        }
    }
}

void Explorer::Hear(const Pulse& pulse, Endpoint source, const std::string& nickname, P2PSocket& socket)
{
    // Answers leave from the transponder socket, the other pulses from the tempester's, so the
    // word decides which base to subtract. An answer from port 24003 and an announcement from
    // 25003 both come from offset 3.
    const auto sender =
        PeerAddress::Of(source, pulse.word == Pulse::Word::HereIAm ? Port::Transponder : Port::Tempester);
    // Drops pulses from ports outside the ten and from hosts outside the chosen interface's
    // subnet.
    if (!sender || !m_manager.GetInterface().Reaches(source.ip))
        return;
    // Queued rather than handled here, because `Dismiss` waits and the receiver must go on
    // hearing. The nickname is taken now, for comparison after that wait.
    if (pulse.word == Pulse::Word::Goodbye)
        return m_farewells.Append({*sender, m_manager.GetNicknameOf(*sender)});

    // Above this layer an empty nickname means nobody, so a peer without one is answered but never known.
    if (!pulse.nickname.empty())
        AddPeer(sender->ip, sender->offset, pulse.nickname);
    // Only announcements are answered; answering answers would keep two peers echoing each other
    // endlessly. This peer's own broadcast comes back too, and is added like any other but gets no
    // echo.
    if (pulse.word == Pulse::Word::Sensing && *sender != m_manager.GetOwnAddress() &&
        socket.SendTo(sender->At(Port::Transponder), MakePulse(Pulse::Word::HereIAm, nickname)) != kSocketOk)
        ReportDebug("PulseReceiver: error on sending echo!");
}

/// A farewell can overtake the peer's last messages, which would then be dropped as a stranger's.
void Explorer::Dismiss(const Farewell& farewell)
{
    m_manager.AwaitArrivedMessages(m_manager.UntilDisconnected());
    // Another peer may have taken the address during the wait. If "anna" said goodbye and the
    // address now stands for "bruno", the entry stays.
    if (m_manager.GetNicknameOf(farewell.peer) == farewell.nickname)
        RemovePeer(farewell.peer.ip, farewell.peer.offset);
}

void Explorer::SendDisconnect()
{
    P2PSocket own;
    P2PSocket* socket = SendingSocket(own, "Explorer SendDisconnect");
    if (!socket)
        return;
    // Takes the peer manager's current nickname, since the sender thread and its own copy may
    // already be gone.
    const std::string pulse = MakePulse(Pulse::Word::Goodbye, m_manager.GetOwnNickname());
    for (int offset = 0; offset < kPortOffsets; ++offset) {
        Broadcast(*socket, pulse, offset, "Explorer SendDisconnect");
        // This sleep cannot be interrupted, so saying goodbye takes at least ten gaps, and the
        // caller waits that long.
        std::this_thread::sleep_for(m_manager.GetTimings().pulseGap);
    }
}

void Explorer::AddPeer(IPv4 address, int offset, const std::string& nickname)
{
    m_manager.AddPeer({address, offset}, nickname);
}

void Explorer::RemovePeer(IPv4 address, int offset)
{
    m_manager.RemovePeer({address, offset});
}

void Explorer::CheckPeers()
{
    m_manager.CheckPeers();
}

void Explorer::RaiseEvent(LayerEvent event)
{
    m_manager.PostEvent(std::move(event));
}

void Explorer::ReportDebug(std::string text)
{
    RaiseEvent({.name = "OnDebugMessage", .text = std::move(text), .time = 0, .kind = EventKind::Debug});
}

void Explorer::ReportError(const std::string& text, SocketError error)
{
    // Being stopped is the normal end of a wait, so it raises no event.
    if (error != kStopped)
        RaiseEvent({.name = "OnCommunicationError",
                    .text = text + std::to_string(error),
                    .time = 0,
                    .kind = EventKind::Error});
}

std::string Explorer::MakePulse(Pulse::Word word, const std::string& nickname) const
{
    return Pulse{word, m_manager.GetRunningTime(), nickname}.Encode();
}

void Explorer::Broadcast(P2PSocket& socket, std::string_view pulse, int offset, const std::string& reporter)
{
    // One datagram reaches the peers with this offset on every host of the subnet: offset 4 goes
    // to port 24004.
    const PeerAddress everyHost{m_manager.GetBroadcastAddress(), offset};
    // A failed send is reported and not repeated; the callers go on with the next offset.
    if (const SocketError error = socket.SendTo(everyHost.At(Port::Transponder), pulse))
        ReportError(reporter + ", sock.sendto err: ", error);
}

}  // namespace kolm
