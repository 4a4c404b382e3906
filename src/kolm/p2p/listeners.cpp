#include "kolm/p2p/listeners.h"

namespace kolm {

bool PeerListener::Dispatch(LayerEvent& event)
{
    static constexpr Route<PeerListener> kRoutes[] = {
        {"OnMsgRcv", &PeerListener::OnMsgRcv},
        {"OnFileTransferRequest", &PeerListener::OnFileTransferRequest},
        {"OnFileTransferRefused", &PeerListener::OnFileTransferRefused},
        {"OnFileTransferStart", &PeerListener::OnFileTransferStart},
        {"OnFileTransferComplete", &PeerListener::OnFileTransferComplete},
        {"OnFileReceived", &PeerListener::OnFileReceived},
        {"OnFileTransferAbort", &PeerListener::OnFileTransferAbort},
        {"OnAddPeer", &PeerListener::OnAddPeer},
        {"OnRemovePeer", &PeerListener::OnRemovePeer},
        {"OnPeerConnected", &PeerListener::OnPeerConnected},
        {"OnPeerDisconnected", &PeerListener::OnPeerDisconnected},
        {"OnSelectNetworkIntrface", &PeerListener::OnSelectNetworkIntrface},
    };
    return Follow<PeerListener, bool>(kRoutes, *this, event);
}

bool ReportListener::Dispatch(LayerEvent& event)
{
    static constexpr Route<ReportListener> kRoutes[] = {
        {"OnCommunicationError", &ReportListener::OnCommunicationError},
        {"OnConnectionError", &ReportListener::OnConnectionError},
        {"OnDebugMessage", &ReportListener::OnDebugMessage},
        {"OnInfoMessage", &ReportListener::OnInfoMessage},
        {"OnFatalError", &ReportListener::OnFatalError},
    };
    return Follow<ReportListener, bool>(kRoutes, *this, event);
}

void PeerListenerQueue::ProcessEvent(LayerEvent& event)
{
    // One operation at most, chosen by the name that the event arrived with: one that renames its event does not
    // hand it to the operation of the new name.
    const std::string arrived = event.name;
    PeerListener::Dispatch(event);
    if (event.name == arrived)
        ReportListener::Dispatch(event);
}

}  // namespace kolm
