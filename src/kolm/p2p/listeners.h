/// One operation for each event of the network. `Dispatch` calls the one that bears the event's name, if any; the
/// operation may edit the event before it travels on.
#pragma once

#include "kolm/p2p/layer.h"

#include <span>

namespace kolm {

class PeerListener {
public:
    virtual ~PeerListener() = default;
    void Dispatch(LayerEvent& event);

private:
    virtual void OnMsgRcv(LayerEvent&) {}
    virtual void OnFileTransferRequest(LayerEvent&) {}
    virtual void OnFileTransferRefused(LayerEvent&) {}
    virtual void OnFileTransferStart(LayerEvent&) {}
    virtual void OnFileTransferComplete(LayerEvent&) {}
    virtual void OnFileReceived(LayerEvent&) {}
    virtual void OnFileTransferAbort(LayerEvent&) {}
    virtual void OnAddPeer(LayerEvent&) {}
    virtual void OnRemovePeer(LayerEvent&) {}
    virtual void OnPeerConnected(LayerEvent&) {}
    virtual void OnPeerDisconnected(LayerEvent&) {}
    virtual void OnSelectNetworkIntrface(LayerEvent&) {}
};

class ReportListener {
public:
    virtual ~ReportListener() = default;
    void Dispatch(LayerEvent& event);

private:
    virtual void OnCommunicationError(LayerEvent&) {}
    virtual void OnConnectionError(LayerEvent&) {}
    virtual void OnDebugMessage(LayerEvent&) {}
    virtual void OnInfoMessage(LayerEvent&) {}
    virtual void OnFatalError(LayerEvent&) {}
};

/// A layer that reacts to the network's events: its processing calls the operation that bears the event's name, and
/// an event of any other name goes on untouched.
class PeerListenerQueue : public EventHandler, public PeerListener, public ReportListener {
public:
    using EventHandler::EventHandler;

protected:
    void ProcessEvent(LayerEvent& event) override;
};

template <class Listener>
struct Route {
    std::string_view name;
    void (Listener::*operation)(LayerEvent&);
};

template <class Listener>
void Follow(std::span<const Route<Listener>> routes, Listener& listener, LayerEvent& event)
{
    for (const auto& [name, operation] : routes) {
        if (name == event.name)
            return (listener.*operation)(event);
    }
}

}  // namespace kolm
