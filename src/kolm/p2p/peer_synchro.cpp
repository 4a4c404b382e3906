#include "kolm/p2p/peer_synchro.h"

#include "base/text.h"
#include "kolm/p2p/peer_manager.h"
#include "kolm/p2p/port_block.h"

#include <algorithm>

namespace kolm {
namespace {

using Word = SynchroFrame::Word;

constexpr Stamp kFailedExchange = -1;
/// Both threads of the clock run one step above normal, so that they take their times when the frames come.
constexpr int kAboveNormal = 1;
/// In microseconds: each further attempt settles for that much less.
constexpr int kTolerancePerAttempt = 30;

constexpr const char* kServerStep = "P2PLib, SynchroServer::SendSynchroMsg(), error on method: ";
constexpr const char* kClientStep = "P2PLib, SynchroClient::WaitForSynchro(), error on method: ";
constexpr const char* kPrepareStep = "P2PLib, SynchroClient::Prepare(), error on method: ";

/// Either end of one exchange; it reports the steps that fail.
class Exchange {
public:
    Exchange(PeerManager& manager, P2PSocket& socket, const char* prefix, const std::stop_token& stop)
        : m_manager(manager), m_socket(socket), m_prefix(prefix), m_deadline(stop, manager.GetTimings().exchange)
    {
    }

    bool Check(const char* step, SocketError error, const std::string& detail = {})
    {
        if (error && error != kStopped)
            m_manager.RaiseAtZero("OnConnectionError", EventKind::Error,
                                  m_prefix + step + std::to_string(error) + detail);
        return !error;
    }

    bool Connect(PeerAddress peer)
    {
        return Check("connect() ", m_socket.AConnect(peer.At(Port::Synchro), m_deadline), ", IP: " + peer.ToString());
    }

    bool Send(const SynchroFrame& frame) { return Check("send() ", m_socket.Send(frame.Encode(), m_deadline)); }

    /// Reads the frame whole, however the network cuts it. One receive may miss the bytes of its times, and the zeros
    /// in their place would put the clock of the other side far ahead, where it would stay. A connection that the
    /// other side ends first brings no frame, as a wrong word does, and is no failure of the socket.
    std::optional<SynchroFrame> Expect(Word word)
    {
        std::string bytes;
        while (bytes.size() < SynchroFrame::kSize) {
            const std::size_t before = bytes.size();
            if (!Check("recv() ", m_socket.RecvSome(bytes, SynchroFrame::kSize - before, m_deadline)) ||
                bytes.size() == before)
                return std::nullopt;
        }
        const std::optional<SynchroFrame> frame = SynchroFrame::Parse(bytes);
        return frame && frame->word == word ? frame : std::nullopt;
    }

private:
    PeerManager& m_manager;
    P2PSocket& m_socket;
    std::string m_prefix;
    Deadline m_deadline;
};

Stamp Since(Stamp start)
{
    return WrappingDifference(MachineStamp(), start);
}

}  // namespace

SynchroServer::SynchroServer(PeerManager& manager, const SharedClock& clock)
    : m_manager(manager), m_clock(clock), m_interval(manager.GetTimings().synchroInterval)
{
}

void SynchroServer::Start()
{
    m_interval = m_manager.GetTimings().synchroInterval;
    m_requests.clear();
    m_halt = {};
    Create();
    SetPriority(kAboveNormal);
    Resume();
}

void SynchroServer::Stop()
{
    m_halt.request_stop();
    Terminate();
}

void SynchroServer::SynchroWithPeer(PeerAddress peer)
{
    const std::lock_guard guard(m_lock);
    m_requests.push_back(peer);
    m_requested.notify_one();
}

int SynchroServer::run()
{
    const std::stop_token stop = m_halt.get_token();
    while (!stop.stop_requested()) {
        // The whole interval passes between two passes, however long the last one took; newcomers are served
        // meanwhile, as they are asked for.
        const auto nextPass = Deadline::Clock::now() + GetInterval();
        while (const std::optional<PeerAddress> peer = TakeRequest(stop, nextPass)) {
            if (std::ranges::count(m_manager.GetPeerAddresses(), *peer) > 0)
                ComputeOffset(*peer, stop);
        }
        if (!stop.stop_requested())
            SynchroAll();
    }
    return 0;
}

void SynchroServer::SynchroAll()
{
    const std::stop_token stop = m_halt.get_token();
    const PeerAddress own = m_manager.GetOwnAddress();
    for (const PeerAddress peer : m_manager.GetPeerAddresses()) {
        if (stop.stop_requested())
            return;
        if (peer != own)
            ComputeOffset(peer, stop);
    }
}

std::optional<PeerAddress> SynchroServer::TakeRequest(const std::stop_token& stop, Deadline::Clock::time_point until)
{
    std::unique_lock guard(m_lock);
    if (!m_requested.wait_until(guard, stop, until, [this] { return !m_requests.empty(); }) || stop.stop_requested())
        return std::nullopt;
    const PeerAddress peer = m_requests.front();
    m_requests.pop_front();
    return peer;
}

std::string SettleWithPeer(const std::function<Stamp()>& exchange, const std::function<bool()>& tryAgain)
{
    std::string log;
    for (int attempt = 1;; ++attempt) {
        const Stamp difference = exchange();
        const int limit = attempt * kTolerancePerAttempt;
        log += partora::Format("%d(%d), ", difference, limit);
        if ((-limit <= difference && difference <= limit) || !tryAgain())
            return log + "--> valore finale: " + std::to_string(difference);
    }
}

void SynchroServer::ComputeOffset(PeerAddress peer, const std::stop_token& stop)
{
    const Timings& timings = m_manager.GetTimings();
    // On a very slow link the tolerance would take hours to catch up, while the other peers wait.
    const Deadline giveUp(stop, timings.exchange);
    std::string attempts =
        SettleWithPeer([&] { return SendSynchroMsg(peer, stop); },
                       [&] { return !giveUp.HasPassed() && kolm::Sleep(stop, timings.synchroRetry); });
    // A stop drops the exchange in progress, and the attempts with it.
    if (!stop.stop_requested())
        m_manager.RaiseAtZero("OnDebugMessage", EventKind::Debug, std::move(attempts));
}

Stamp SynchroServer::SendSynchroMsg(PeerAddress peer, const std::stop_token& stop)
{
    P2PSocket socket;
    Exchange exchange(m_manager, socket, kServerStep, stop);
    if (!exchange.Check("socket() ", socket.OpenTcpFrom(m_manager.GetOwnAddress().ip)) ||
        !exchange.Check("sock.SetNoDelay err: ", socket.SetNoDelay()))
        return kFailedExchange;

    const Stamp connecting = MachineStamp();
    if (!exchange.Connect(peer))
        return kFailedExchange;
    const Stamp handshake = Since(connecting);

    const auto round = exchange.Send({Word::Start, MachineStamp()}) ? exchange.Expect(Word::Round) : std::nullopt;
    if (!round)
        return kFailedExchange;
    const Stamp oneWay = Since(round->first) / 2;

    // The first answer includes any time that the peer spent on somebody else; the handshake does not. Too long a
    // delay would put the peer's clock ahead of all others, and no clock is ever set back.
    const Stamp arrival = WrappingSum(m_clock.GetTime(), std::min(oneWay, handshake / 2));
    const auto check =
        exchange.Send({Word::End, arrival, MachineStamp()}) ? exchange.Expect(Word::Check) : std::nullopt;
    if (!check)
        return kFailedExchange;
    return WrappingDifference(oneWay, Since(check->first));
}

SynchroClient::SynchroClient(PeerManager& manager, SharedClock& clock, OfferSocket& offer)
    : m_manager(manager), m_clock(clock), m_offer(offer)
{
}

bool SynchroClient::Prepare()
{
    const std::stop_token never;
    Exchange report(m_manager, m_listener, kPrepareStep, never);
    if (!report.Check("Socket.Open() ", m_listener.OpenTcp()))
        return false;
    const Endpoint anywhere{kAnyAddress, m_manager.GetOwnPort(Port::Synchro)};
    if (!report.Check("bind() ", m_listener.Bind(anywhere, /*reuse=*/true)) ||
        !report.Check("listen() ", m_listener.Listen(kSynchroBacklog))) {
        m_listener.Close();
        return false;
    }
    return true;
}

void SynchroClient::Start()
{
    m_halt = {};
    Create();
    SetPriority(kAboveNormal);
    Resume();
}

void SynchroClient::Start(P2PSocket listener)
{
    m_listener = std::move(listener);
    Start();
}

void SynchroClient::Stop()
{
    m_halt.request_stop();
    Terminate();
    m_listener.Close();
}

int SynchroClient::run()
{
    const std::stop_token stop = m_halt.get_token();
    const Timings& timings = m_manager.GetTimings();
    // Ends before this function returns: its destruction stops and joins every exchange.
    std::list<Serving> serving;
    do {
        while (std::optional<P2PSocket> spoken = m_offer.TakeBackSpoken())
            Serve(serving, std::move(*spoken), stop);
        // Connections passed on to an offer are looked at between accepts, until the sender takes them up.
        const Deadline deadline = m_offer.HasWaiting() ? Deadline(stop, timings.synchroPause) : Deadline(stop);
        P2PSocket connection;
        Endpoint source;
        const SocketError error = m_listener.Accept(connection, source, deadline);
        if (error == kTimedOut && deadline.end)
            continue;
        if (error) {
            Exchange(m_manager, connection, kClientStep, stop).Check("accept() ", error);
            // The connection that failed may have been the one that a file offer waits for.
            if (error != kStopped)
                m_offer.AcceptFailed();
        } else if (m_offer.IsExpecting(source.ip) && connection.AwaitInput({stop, timings.firstFrame}) == kTimedOut)
            m_offer.Connected(source.ip, std::move(connection));
        else if (m_manager.GetInterface().Reaches(source.ip) && IsPeerHost(source.ip))
            Serve(serving, std::move(connection), stop);
    } while (kolm::Sleep(stop, timings.synchroPause));
    return 0;
}

void SynchroClient::Serve(std::list<Serving>& serving, P2PSocket connection, const std::stop_token& stop)
{
    // A bound on the threads that a crowd of silent connections can tie up.
    constexpr std::size_t kMostExchanges = 64;
    std::erase_if(serving, [](const Serving& exchange) { return exchange.done.load(); });
    if (serving.size() >= kMostExchanges)
        serving.pop_front();
    Serving& exchange = serving.emplace_back();
    exchange.connection = std::move(connection);
    try {
        exchange.thread = std::jthread([this, &exchange](std::stop_token own) {
            WaitForSynchro(exchange.connection, own);
            // The other side reads to the end of the connection.
            exchange.connection.Close();
            exchange.done = true;
        });
    } catch (const std::system_error&) {
        // Without a thread to spare, the exchange is served here, as the others wait.
        WaitForSynchro(exchange.connection, stop);
        serving.pop_back();
    }
}

bool SynchroClient::IsPeerHost(IPv4 host) const
{
    return std::ranges::any_of(m_manager.GetPeerAddresses(), [host](PeerAddress peer) { return peer.ip == host; });
}

int SynchroClient::WaitForSynchro(P2PSocket& connection, const std::stop_token& stop)
{
    constexpr int kComplete = 0;
    constexpr int kFailed = -1;
    Exchange exchange(m_manager, connection, kClientStep, stop);
    if (!exchange.Check("sock.SetNoDelay err: ", connection.SetNoDelay()))
        return kFailed;
    const auto start = exchange.Expect(Word::Start);
    if (!start || !exchange.Send({Word::Round, start->first}))
        return kFailed;
    const auto end = exchange.Expect(Word::End);
    const Stamp arrival = MachineStamp();
    if (!end || !exchange.Send({Word::Check, end->second}))
        return kFailed;
    m_clock.RaiseOffset(WrappingDifference(end->first, arrival));
    return kComplete;
}

PeerSynchro::PeerSynchro(PeerManager& manager, OfferSocket& offer)
    : m_manager(manager), m_server(manager, m_clock), m_client(manager, m_clock, offer)
{
}

PeerSynchro::~PeerSynchro()
{
    ServerStop();
    ClientStop();
}

void PeerSynchro::Start()
{
    BaseClock();
    ServerStart();
    ClientStart();
}

void PeerSynchro::Start(P2PSocket listener)
{
    BaseClock();
    ServerStart();
    ClientStart(std::move(listener));
}

void PeerSynchro::BaseClock()
{
    // Before the client runs, so that no clock that it adopts is overwritten.
    if (m_clock.GetOffset() == 0)
        m_clock.SetOffset(WrappingDifference(0, MachineStamp()));
}

void PeerSynchro::Stop()
{
    ServerStop();
    ClientStop();
    m_clock.SetOffset(0);
}

void PeerSynchro::SendEvent(Stamp time, std::string name, EventKind kind, std::string user, std::string text,
                            EventSource source, int number)
{
    m_manager.PostEvent({.name = std::move(name),
                         .user = std::move(user),
                         .text = std::move(text),
                         .time = time,
                         .kind = kind,
                         .source = source,
                         .number = number});
}

void PeerSynchro::ServerStart()
{
    if (m_server.IsRunning())
        return;
    m_manager.ReportDebug("PeerSynchro::ServerStart...");
    m_server.Start();
}

void PeerSynchro::ServerStop()
{
    if (!m_server.IsRunning())
        return;
    m_server.Stop();
    m_manager.ReportDebug("PeerSynchro::ServerStop...");
}

void PeerSynchro::ClientStart(P2PSocket listener)
{
    if (m_client.IsRunning())
        return;
    m_manager.ReportDebug("PeerSynchro::ClientStart...");
    m_client.Start(std::move(listener));
}

void PeerSynchro::ClientStart()
{
    if (m_client.IsRunning())
        return;
    m_client.Prepare();
    m_manager.ReportDebug("PeerSynchro::ClientStart...");
    m_client.Start();
}

void PeerSynchro::ClientStop()
{
    if (!m_client.IsRunning())
        return;
    m_client.Stop();
    m_manager.ReportDebug("PeerSynchro::ClientStop...");
}

}  // namespace kolm
