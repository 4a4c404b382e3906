/// Discovery without a server: every peer broadcasts a pulse each cycle, answers those of others, and says goodbye.
#pragma once

#include "kolm/p2p/layer_queue.h"
#include "kolm/p2p/wire.h"

#include <functional>
#include <memory>
#include <span>

namespace kolm {

class Explorer;
class PeerManager;

/// A thread of discovery. Deleting it stops it; its waits end at once.
class PulseThread : public Thread {
public:
    PulseThread(Explorer& explorer, std::string nickname) : m_explorer(explorer), m_nickname(std::move(nickname)) {}
    ~PulseThread() override
    {
        m_halt.request_stop();
        Terminate();
    }

protected:
    Explorer& m_explorer;
    /// What its pulses announce.
    const std::string m_nickname;
    /// Its own, when the peer manager has bound none for it.
    P2PSocket m_socket;
    std::stop_source m_halt;
};

/// Announces this peer to every port offset once a cycle, its own last.
class PulseSender : public PulseThread {
public:
    using PulseThread::PulseThread;

private:
    int run() override;
};

/// Hears the pulses of every peer and answers those that announce themselves.
class PulseReceiver : public PulseThread {
public:
    /// Above normal, so that a busy host still answers in time.
    static constexpr int kPriority = 1;

    using PulseThread::PulseThread;

private:
    int run() override;
};

class Explorer {
public:
    explicit Explorer(PeerManager& manager) : m_manager(manager) {}
    ~Explorer() { Halt(); }

    /// Starts the receiver, then the sender, on the sockets that the peer manager bound.
    void Start(P2PSocket transponder, P2PSocket tempester, const std::string& nickname);
    /// Stops the receiver, then the sender, which says goodbye, and closes the sockets.
    void Stop();
    /// The same without the farewell.
    void Halt();

    /// Each pulse thread announces the nickname that it was started with. Without the sockets of `Start` it binds
    /// one of its own, which may share its port.
    void StartReceiver(const std::string& nickname);
    void StartSender(const std::string& nickname);
    void StopReceiver();
    /// Always broadcasts the farewell.
    void StopSender();
    /// From the sender's socket while it is bound, else from one of its own.
    void SendDisconnect();

    // What the pulse threads tell the peer manager, peers named by host and port offset.

    void AddPeer(IPv4 address, int offset, const std::string& nickname);
    void RemovePeer(IPv4 address, int offset);
    void CheckPeers();
    /// The event goes up with the time that it carries.
    void RaiseEvent(LayerEvent event);

private:
    friend class PulseSender;
    friend class PulseReceiver;

    struct Farewell {
        PeerAddress peer;
        /// Whom the address stood for when it was heard.
        std::string nickname;
    };

    /// One of the steps that ready a socket of discovery's own, and the words that report its failure.
    struct SocketStep {
        const char* failure;
        std::function<SocketError(P2PSocket&)> run;
    };

    /// The socket handed over by `Start`, or else `own` once it is open and bound; none when a step fails, which the
    /// reporter's name heads.
    P2PSocket* SendingSocket(P2PSocket& own, const std::string& reporter);
    P2PSocket* ReceivingSocket(P2PSocket& own);
    /// Takes the steps in order; at the first that fails it closes the socket and reports.
    bool Prepare(P2PSocket& socket, std::span<const SocketStep> steps, const std::string& reporter);

    void SendPulses(const std::stop_token& stop, const std::string& nickname, P2PSocket& socket);
    void ReceivePulses(const std::stop_token& stop, const std::string& nickname, P2PSocket& socket);
    void Hear(const Pulse& pulse, Endpoint source, const std::string& nickname, P2PSocket& socket);
    void Dismiss(const Farewell& farewell);

    /// Discovery's reports carry the time 0.
    void ReportDebug(std::string text);
    /// Appends the error's number. Being stopped is not reported.
    void ReportError(const std::string& text, SocketError error);

    std::string MakePulse(Pulse::Word word, const std::string& nickname) const;
    void Broadcast(P2PSocket& socket, std::string_view pulse, int offset, const std::string& reporter);

    PeerManager& m_manager;
    P2PSocket m_transponder;
    P2PSocket m_tempester;
    LayerQueue<Farewell> m_farewells;
    std::unique_ptr<PulseReceiver> m_receiver;
    std::unique_ptr<PulseSender> m_sender;
};

}  // namespace kolm
