/// One operation for each event of the network. `Dispatch` calls the one that bears the event's name, if any, and
/// gives its answer (false when no operation bears the name); the operation may edit the event before it travels on.
/// An operation that a layer leaves alone does nothing and answers false.
#pragma once

#include "kolm/p2p/layer_queue.h"

#include <span>

namespace kolm {

class PeerListener {
public:
    virtual ~PeerListener() = default;
    bool Dispatch(LayerEvent& event);

private:
    virtual bool OnMsgRcv(LayerEvent&) { return false; }
    virtual bool OnFileTransferRequest(LayerEvent&) { return false; }
    virtual bool OnFileTransferRefused(LayerEvent&) { return false; }
    virtual bool OnFileTransferStart(LayerEvent&) { return false; }
    virtual bool OnFileTransferComplete(LayerEvent&) { return false; }
    virtual bool OnFileReceived(LayerEvent&) { return false; }
    virtual bool OnFileTransferAbort(LayerEvent&) { return false; }
    virtual bool OnAddPeer(LayerEvent&) { return false; }
    virtual bool OnRemovePeer(LayerEvent&) { return false; }
    virtual bool OnPeerConnected(LayerEvent&) { return false; }
    virtual bool OnPeerDisconnected(LayerEvent&) { return false; }
    virtual bool OnSelectNetworkIntrface(LayerEvent&) { return false; }
};

class ReportListener {
public:
    virtual ~ReportListener() = default;
    bool Dispatch(LayerEvent& event);

private:
    virtual bool OnCommunicationError(LayerEvent&) { return false; }
    virtual bool OnConnectionError(LayerEvent&) { return false; }
    virtual bool OnDebugMessage(LayerEvent&) { return false; }
    virtual bool OnInfoMessage(LayerEvent&) { return false; }
    virtual bool OnFatalError(LayerEvent&) { return false; }
};

/// The event queue of a layer that reacts to the network's events: its processing calls the operation that bears the
/// event's name, and an event of any other name goes on untouched.
class PeerListenerQueue : public EventQueue, public PeerListener, public ReportListener {
public:
    using EventQueue::EventQueue;

protected:
    void ProcessEvent(LayerEvent& event) override;
};

template <class Listener, class Answer = bool>
struct Route {
    std::string_view name;
    Answer (Listener::*operation)(LayerEvent&);
};

/// Calls the operation of the route that bears the event's name and gives its answer; without one, the default answer.
template <class Listener, class Answer = bool>
Answer Follow(std::span<const Route<Listener, Answer>> routes, Listener& listener, LayerEvent& event)
{
    for (const auto& [name, operation] : routes) {
        if (name == event.name)
            return (listener.*operation)(event);
    }
    return Answer();
}

}  // namespace kolm
