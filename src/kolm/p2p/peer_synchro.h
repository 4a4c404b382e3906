/// The clock that the peers share. It starts at 0 on connecting and only ever jumps forward: every peer pushes its
/// reading to the others and adopts a later one, so all end up on that of the peer that has been connected longest.
#pragma once

#include "kolm/p2p/clock.h"
#include "kolm/p2p/layer.h"
#include "kolm/p2p/wire.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <thread>

namespace kolm {

class OfferSocket;
class PeerManager;

/// The machine's timer plus an offset. Any thread may read it.
class SharedClock {
public:
    Stamp GetTime() const { return WrappingSum(MachineStamp(), m_offset); }
    Stamp GetOffset() const { return m_offset; }
    void SetOffset(Stamp offset) { m_offset = offset; }
    /// Adopts the clock that `offset` gives if it is later than this one. Offsets wrap as the clock does, so an
    /// offset is later when it lies less than half the cycle ahead, wherever the two fall in the 32-bit range.
    bool RaiseOffset(Stamp offset)
    {
        // Exchanges are served side by side, so a later clock must not be overwritten by one adopted at the same time.
        for (Stamp current = m_offset; WrappingDifference(offset, current) > 0;) {
            if (m_offset.compare_exchange_weak(current, offset))
                return true;
        }
        return false;
    }

private:
    std::atomic<Stamp> m_offset = 0;
};

/// The attempts at one peer's clock. Each exchange measures the delay twice and answers by how much the two differ, or
/// -1 when it failed; the attempts end once the difference lies within a tolerance that grows with each attempt, or
/// when `tryAgain`, which waits before the next attempt, says no. Answers what the attempts found, as it is reported.
std::string SettleWithPeer(const std::function<Stamp()>& exchange, const std::function<bool()>& tryAgain);

/// Pushes this peer's clock to every other peer at intervals, and to a newcomer at once.
class SynchroServer : public Thread {
public:
    SynchroServer(PeerManager& manager, const SharedClock& clock);
    ~SynchroServer() override { Stop(); }

    /// With the interval that every server starts with.
    void Start();
    void Stop();
    /// Only asks the server's thread for it, so a silent peer does not hold up the caller; each request is one
    /// synchronisation. An address that is no longer in the peer table by then is passed over.
    void SynchroWithPeer(PeerAddress peer);
    /// On the server's thread: an exchange with every known peer but this one, in the order of the peer table.
    void SynchroAll();

    /// Takes effect after the pause that is running.
    void SetInterval(Milliseconds interval) { m_interval = interval; }
    Milliseconds GetInterval() const { return m_interval; }

private:
    int run() override;
    std::optional<PeerAddress> TakeRequest(const std::stop_token& stop, Deadline::Clock::time_point until);
    void ComputeOffset(PeerAddress peer, const std::stop_token& stop);
    /// One exchange. Answers by how much its two measurements of the delay differ, or -1 when it failed.
    Stamp SendSynchroMsg(PeerAddress peer, const std::stop_token& stop);

    PeerManager& m_manager;
    const SharedClock& m_clock;
    std::atomic<Milliseconds> m_interval;
    std::mutex m_lock;
    std::condition_variable_any m_requested;
    std::deque<PeerAddress> m_requests;
    std::stop_source m_halt;
};

/// Answers the servers of other peers. Its port is also the one at which an offered file waits: a server speaks
/// first, whereas a peer that comes for the file never speaks, and a connection from that peer's host that has not
/// spoken yet is passed on to the offer.
class SynchroClient : public Thread {
public:
    SynchroClient(PeerManager& manager, SharedClock& clock, OfferSocket& offer);
    ~SynchroClient() override { Stop(); }

    /// Listens at this peer's clock port on every address. The client runs whether or not it could: it then reports
    /// each accept that fails.
    bool Prepare();
    /// With the listener that `Prepare` made.
    void Start();
    void Start(P2PSocket listener);
    void Stop();

private:
    int run() override;
    /// Only a host that some peer of the table is on may move this clock.
    bool IsPeerHost(IPv4 host) const;
    /// 0 after a whole exchange, -1 otherwise.
    int WaitForSynchro(P2PSocket& connection, const std::stop_token& stop);

    /// An exchange served by a thread of its own, and whether it has finished.
    struct Serving {
        std::atomic<bool> done = false;
        P2PSocket connection;
        std::jthread thread;
    };
    /// Serves the exchange beside the others, so that a connection that says nothing holds up neither them nor the
    /// connection that a file offer waits for. Beyond a bound the oldest is given up.
    void Serve(std::list<Serving>& serving, P2PSocket connection, const std::stop_token& stop);

    PeerManager& m_manager;
    SharedClock& m_clock;
    OfferSocket& m_offer;
    P2PSocket m_listener;
    std::stop_source m_halt;
};

class PeerSynchro {
public:
    PeerSynchro(PeerManager& manager, OfferSocket& offer);
    ~PeerSynchro();

    /// The server and the client, which listens by itself or with the listener that the peer manager holds. A
    /// clock that has no base yet reads 0 from now.
    void Start();
    void Start(P2PSocket listener);
    /// The server and the client; the clock has no base until the next start.
    void Stop();
    /// Each start makes its thread only when there is none, and each stop acts only on a thread that runs.
    void ServerStart();
    void ServerStop();
    /// With the listener that the peer manager holds, or else with one of its own.
    void ClientStart(P2PSocket listener);
    void ClientStart();
    void ClientStop();

    Stamp GetTime() const { return m_clock.GetTime(); }
    Stamp GetOffset() const { return m_clock.GetOffset(); }
    /// Whether the clock moved.
    bool RaiseOffset(Stamp offset) { return m_clock.RaiseOffset(offset); }
    void SynchroWithPeer(PeerAddress peer) { m_server.SynchroWithPeer(peer); }
    void SetSynchroInterval(Milliseconds interval) { m_server.SetInterval(interval); }
    Milliseconds GetSynchroInterval() const { return m_server.GetInterval(); }
    /// Passes an event up as it is given.
    void SendEvent(Stamp time, std::string name, EventKind kind, std::string user, std::string text, EventSource source,
                   int number);

private:
    void BaseClock();

    PeerManager& m_manager;
    SharedClock m_clock;
    SynchroServer m_server;
    SynchroClient m_client;
};

}  // namespace kolm
