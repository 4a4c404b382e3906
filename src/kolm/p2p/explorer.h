/// Discovery without a server: every peer broadcasts a pulse each cycle, answers those of others, and says goodbye.
#pragma once

#include "kolm/p2p/layer_queue.h"
#include "kolm/p2p/wire.h"

#include <thread>

namespace kolm {

class PeerManager;

class Explorer {
public:
    explicit Explorer(PeerManager& manager) : m_manager(manager) {}

    /// Starts the receiver, then the sender, on the sockets that the peer manager bound.
    void Start(P2PSocket transponder, P2PSocket tempester);
    /// Stops the receiver, then the sender, which says goodbye, and closes the sockets.
    void Stop();

    void StartReceiver();
    void StartSender();
    void StopReceiver();
    /// Always broadcasts the farewell.
    void StopSender();
    void SendDisconnect();

private:
    struct Farewell {
        PeerAddress peer;
        /// Whom the address stood for when it was heard.
        std::string nickname;
    };

    void SendPulses(const std::stop_token& stop);
    void ReceivePulses(const std::stop_token& stop);
    void Hear(const Pulse& pulse, Endpoint source);
    void Dismiss(const Farewell& farewell);

    /// Discovery's reports carry the time 0.
    void ReportDebug(std::string text);
    /// Appends the error's number. Being stopped is not reported.
    void ReportError(const std::string& text, SocketError error);

    std::string MakePulse(Pulse::Word word) const;
    void Broadcast(std::string_view pulse, int offset, const std::string& reporter);

    PeerManager& m_manager;
    P2PSocket m_transponder;
    P2PSocket m_tempester;
    LayerQueue<Farewell> m_farewells;
    std::jthread m_receiver;
    std::jthread m_sender;
};

}  // namespace kolm
