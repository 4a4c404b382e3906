#include "kolm/p2p/peer_comunicator.h"

#include "kolm/p2p/peer_manager.h"

#include <algorithm>

namespace kolm {

void PeerComunicator::Start(P2PSocket listener)
{
    {
        const std::lock_guard guard(m_pendingLock);
        m_listener = std::move(listener);
        m_pending.clear();
        m_departures.clear();
    }
    m_underway = 0;
    m_accepting = 0;
    m_heldText = 0;
    m_ownPorts.clear();
    m_arrivals.Start([this](const Arrival& arrival) {
        m_manager.PassUpMessage(arrival.nickname, arrival.frame.text, arrival.frame.stamp);
        m_heldText -= arrival.frame.text.size();
        --m_underway;
    });
    m_halt = {};
    Create();
    SetPriority(kPriority);
    Resume();
}

void PeerComunicator::Stop()
{
    m_halt.request_stop();
    Terminate();
    m_arrivals.Stop();
    // A departure may look at the backlog from another thread.
    const std::lock_guard guard(m_pendingLock);
    m_listener.Close();
}

bool PeerComunicator::Send(const std::string& text, PeerAddress to, Stamp stamp)
{
    constexpr int kAttempts = 3;
    const PeerAddress own = m_manager.GetOwnAddress();
    const std::stop_token stop = m_manager.UntilDisconnected();
    const Timings& timings = m_manager.GetTimings();
    const auto fail = [this](const std::string& step, SocketError error) {
        m_manager.ReportCommunicationError("PeerComunicator, " + step, error);
        return false;
    };
    const auto dropPeer = [&](const std::string& report) {
        if (!report.empty())
            m_manager.ReportCommunicationError("PeerComunicator, " + report);
        m_manager.RemovePeer(to);
        return false;
    };

    if (stamp == kNow)
        stamp = m_manager.GetTime();
    if (text.size() > MessageFrame::kMaxText)
        return fail("sock.send err: ", kTooLong);
    P2PSocket socket;
    for (int attempt = 1;; ++attempt) {
        if (const SocketError error = m_open(socket, own.ip); error && error != kNotASocket)
            return fail("sock.open err: ", error);
        // A socket that failed to open with 10038 fails here with the same number.
        if (const SocketError error = socket.SetReusableAddress())
            return fail("sock.setreusableaddress err: ", error);
        // No linger of no time: closing at once after the last send would throw away what has not left yet, and
        // cut a long message short.
        if (const SocketError error = socket.SetNoDelay())
            return fail("sock.SetNoDelay err: ", error);
        const SocketError error = m_connect(socket, to.At(Port::Communicator), {stop, timings.connect});
        if (error == kSocketOk)
            break;
        if (error == kStopped)
            return false;
        // A socket that the system took away is worth another try; a peer that refuses is not.
        if (error == kNotASocket && attempt < kAttempts) {
            socket.Close();
            continue;
        }
        const std::string reached =
            error == kNotASocket ? ", reached max num of attempt (" + std::to_string(kAttempts) + ")" : "";
        return dropPeer("sock.AConnect error: " + std::to_string(error) + ", vIP: " + to.ToString() + reached);
    }

    // The listener takes a frame in this peer's name only from a port that it knows.
    const bool toItself = to == own;
    if (toItself) {
        const std::lock_guard guard(m_ownLock);
        m_ownPorts.insert(socket.LocalEndpoint().port);
    }
    const SocketError error = socket.Send(MessageFrame{own.offset, stamp, text}.Encode(), {stop, timings.exchange});
    if (error == kSocketOk)
        return true;
    if (toItself) {
        const std::lock_guard guard(m_ownLock);
        m_ownPorts.erase(socket.LocalEndpoint().port);
    }
    if (error == kStopped)
        return false;
    return dropPeer(error == kNotASocket || error == kAddressInUse ? "" : "sock.send err: " + std::to_string(error));
}

void PeerComunicator::AwaitArrived(const Deadline& deadline) const
{
    // A connection that has said nothing is no message yet, and is not waited for.
    const auto arriving = [&] {
        // A message leaves the pending list under this lock only once it counts as underway, so both are read
        // under it: otherwise a message could be between the two when they are read. The listener may be opened
        // under it too.
        const std::lock_guard guard(m_pendingLock);
        if (m_listener.AwaitInput({deadline.stop, {}}) == kSocketOk)
            return true;
        return m_underway > 0 ||
               std::ranges::any_of(m_pending, [](const Pending& entry) { return entry.finished || HasSaid(entry); });
    };
    while (arriving() && !deadline.HasPassed())
        kolm::Sleep(deadline.stop, Milliseconds(1));
}

bool PeerComunicator::HasSaid(const Pending& pending)
{
    // Bytes that wait in the socket count as said, even before its thread has read them.
    return !pending.finished && !pending.stalled &&
           (pending.heard || pending.socket.AwaitInput({{}, Milliseconds(0)}) == kSocketOk);
}

bool PeerComunicator::HoldsUp(const Pending& earlier, const Pending& later)
{
    if (earlier.source.ip != later.source.ip)
        return false;
    const int offset = later.arrival->frame.senderOffset;
    if (earlier.finished)
        return earlier.arrival && earlier.arrival->frame.senderOffset == offset;
    if (!HasSaid(earlier))
        return false;
    // The offset that the earlier frame declares so far: all of it once its separator has come.
    const std::string declared = std::to_string(offset);
    const std::size_t separator = earlier.opening.find(kFieldSeparator);
    return separator == std::string::npos ? declared.starts_with(earlier.opening)
                                          : declared == earlier.opening.substr(0, separator);
}

int PeerComunicator::run()
{
    const std::stop_token stop = m_halt.get_token();
    // A bound on the threads that a crowd of idle connections can tie up.
    constexpr std::size_t kMostReadings = 64;
    const Endpoint own = m_manager.GetOwnAddress().At(Port::Communicator);
    m_manager.ReportDebug("PeerComunicator, listening on port: " + std::to_string(own.port));
    if (!OpenListener())
        return 0;
    // Ends before this function returns: its destruction stops and joins every reading.
    std::list<Reading> readings;
    for (;;) {
        {
            // Every connection that came before a departure has now been taken up.
            const std::lock_guard guard(m_pendingLock);
            if (m_listener.AwaitInput({{}, Milliseconds(0)}) != kSocketOk)
                m_departures.clear();
        }
        if (!AwaitRoom(stop) || m_listener.AwaitInput(Deadline(stop)) != kSocketOk)
            break;
        if (!MakeRoom(readings, kMostReadings, stop))
            break;
        ++m_underway;
        ++m_accepting;
        Pending accepted;
        if (!Accept(accepted, stop)) {
            --m_accepting;
            --m_underway;
            continue;
        }
        Pending* pending = nullptr;
        {
            const std::lock_guard guard(m_pendingLock);
            ApplyDepartures(accepted);
            pending = &m_pending.emplace_back(std::move(accepted));
            --m_accepting;
            --m_underway;
        }
        Reading& reading = readings.emplace_back();
        reading.pending = pending;
        reading.thread = std::jthread([this, &reading, pending](std::stop_token readingStop) {
            std::optional<Arrival> arrival = Receive(*pending, readingStop);
            reading.finishing = true;
            Finish(*pending, std::move(arrival));
            reading.done = true;
        });
    }
    return 0;
}

bool PeerComunicator::MakeRoom(std::list<Reading>& readings, std::size_t most, const std::stop_token& stop)
{
    for (;;) {
        std::erase_if(readings, [](const Reading& reading) { return reading.done.load(); });
        if (readings.size() < most)
            return true;
        // A connection that says nothing is given up, the oldest first; one whose message is coming is waited for.
        // Its entry is not looked at once its reading is finishing, since it may then be gone.
        std::list<Reading>::iterator silent;
        {
            const std::lock_guard guard(m_pendingLock);
            silent = std::ranges::find_if(
                readings, [](const Reading& reading) { return !reading.finishing && !HasSaid(*reading.pending); });
        }
        if (silent != readings.end()) {
            readings.erase(silent);
            return true;
        }
        if (!kolm::Sleep(stop, Milliseconds(1)))
            return false;
    }
}

bool PeerComunicator::AwaitRoom(const std::stop_token& stop) const
{
    while (m_heldText > kMostHeldText) {
        if (!kolm::Sleep(stop, Milliseconds(1)))
            return false;
    }
    return !stop.stop_requested();
}

bool PeerComunicator::OpenListener()
{
    if (m_listener.IsOpen())
        return true;
    P2PSocket listener;
    const auto failed = [&](const std::string& step, SocketError error) {
        listener.Close();
        m_manager.ReportCommunicationError("PeerComunicator, " + step, error);
        return false;
    };
    if (const SocketError error = listener.OpenTcp())
        return failed("sock.open err: ", error);
    if (const SocketError error = listener.Bind(m_manager.GetOwnAddress().At(Port::Communicator), /*reuse=*/true))
        return failed("sock.bind err: ", error);
    if (const SocketError error = listener.Listen())
        return failed("sock.listen err: ", error);
    const std::lock_guard guard(m_pendingLock);
    m_listener = std::move(listener);
    return true;
}

bool PeerComunicator::Accept(Pending& pending, const std::stop_token& stop)
{
    const Timings& timings = m_manager.GetTimings();
    if (const SocketError error = m_listener.Accept(pending.socket, pending.source, {stop, timings.exchange})) {
        m_manager.ReportCommunicationError("PeerComunicator, sock.listen err: ", error);
        kolm::Sleep(stop, timings.backOff);
        return false;
    }
    // Otherwise every message would occupy one of the sender's ports for a minute.
    if (const SocketError error = pending.socket.ResetOnClose())
        m_manager.ReportCommunicationError("PeerComunicator, sock.setlinger err: ", error);
    if (const SocketError error = pending.socket.SetReusableAddress())
        m_manager.ReportCommunicationError("PeerComunicator, sock.setreusableaddress err: ", error);
    for (const PeerAddress peer : m_manager.GetPeerAddresses()) {
        // A peer that leaves meanwhile is named by its departure.
        if (std::string nickname = m_manager.GetNicknameOf(peer); peer.ip == pending.source.ip && !nickname.empty())
            pending.knownAtArrival[peer.offset] = std::move(nickname);
    }
    return true;
}

void PeerComunicator::NoteDeparture(PeerAddress peer, const std::string& nickname)
{
    if (nickname.empty())
        return;
    const std::lock_guard guard(m_pendingLock);
    for (Pending& pending : m_pending) {
        if (pending.source.ip == peer.ip)
            pending.knownAtArrival.try_emplace(peer.offset, nickname);
    }
    // A connection counts as taken up once it is pending; until then it is in the backlog or being accepted.
    if (m_accepting > 0 || m_listener.AwaitInput({{}, Milliseconds(0)}) == kSocketOk)
        m_departures.push_back({peer, nickname});
}

void PeerComunicator::ApplyDepartures(Pending& pending) const
{
    for (const Departure& departure : m_departures) {
        if (departure.peer.ip == pending.source.ip)
            pending.knownAtArrival.try_emplace(departure.peer.offset, departure.nickname);
    }
}

std::string PeerComunicator::SenderOf(const Pending& pending, const MessageFrame& frame) const
{
    if (std::string nickname = m_manager.GetNicknameOf({pending.source.ip, frame.senderOffset}); !nickname.empty())
        return nickname;
    const auto known = pending.knownAtArrival.find(frame.senderOffset);
    return known == pending.knownAtArrival.end() ? "" : known->second;
}

std::optional<PeerComunicator::Arrival> PeerComunicator::Receive(Pending& pending, const std::stop_token& stop)
{
    const auto fail = [this](SocketError error) {
        if (error != kStopped)
            m_manager.ReportCommunicationError("PeerComunicator, sock.recv err: ", error);
        return std::nullopt;
    };
    const Timings& timings = m_manager.GetTimings();
    const Deadline whole(stop, timings.exchange);
    std::string bytes;
    for (;;) {
        const std::size_t before = bytes.size();
        // A stall at a time, so that the messages behind this one need not wait for all of it.
        Deadline piece(stop, timings.stall);
        piece.end = std::min(*piece.end, *whole.end);
        const SocketError error = pending.socket.RecvSome(bytes, MessageFrame::kMaxSize + 1 - before, piece);
        if (error == kTimedOut && !whole.HasPassed()) {
            Stall(pending);
            continue;
        }
        if (error)
            return fail(error);
        if (bytes.size() == before)
            break;
        if (bytes.size() > MessageFrame::kMaxSize)
            return fail(kTooLong);
        Heard(pending, bytes);
    }
    std::optional<MessageFrame> frame = MessageFrame::Parse(bytes);
    if (!frame || !IsFromItsSender(pending, *frame))
        return std::nullopt;
    std::string nickname = SenderOf(pending, *frame);
    if (nickname.empty())
        return std::nullopt;
    return Arrival{std::move(nickname), std::move(*frame)};
}

void PeerComunicator::Heard(Pending& pending, std::string_view bytes)
{
    // Enough for the longest offset and its separator.
    constexpr std::size_t kOpening = 3;
    const std::lock_guard guard(m_pendingLock);
    pending.heard = true;
    pending.stalled = false;
    if (pending.opening.size() < kOpening)
        pending.opening = bytes.substr(0, kOpening);
}

bool PeerComunicator::IsFromItsSender(const Pending& pending, const MessageFrame& frame)
{
    if (PeerAddress{pending.source.ip, frame.senderOffset} != m_manager.GetOwnAddress())
        return true;
    const std::lock_guard guard(m_ownLock);
    return m_ownPorts.erase(pending.source.port) > 0;
}

void PeerComunicator::Finish(Pending& pending, std::optional<Arrival> arrival)
{
    const std::lock_guard guard(m_pendingLock);
    pending.finished = true;
    // Counted from here, since a finished message may wait for an earlier one of its sender before it goes on.
    if (arrival)
        m_heldText += arrival->frame.text.size();
    pending.arrival = std::move(arrival);
    HandOnFinished();
}

void PeerComunicator::Stall(Pending& pending)
{
    const std::lock_guard guard(m_pendingLock);
    pending.stalled = true;
    HandOnFinished();
}

void PeerComunicator::HandOnFinished()
{
    for (auto entry = m_pending.begin(); entry != m_pending.end();) {
        const auto holdsUp = [&](const Pending& earlier) { return HoldsUp(earlier, *entry); };
        if (!entry->finished || (entry->arrival && std::any_of(m_pending.begin(), entry, holdsUp))) {
            ++entry;
            continue;
        }
        if (entry->arrival) {
            ++m_underway;
            m_arrivals.Append(std::move(*entry->arrival));
        }
        entry = m_pending.erase(entry);
    }
}

}  // namespace kolm
