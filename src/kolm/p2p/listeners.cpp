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
    PeerListener::Dispatch(event);
    ReportListener::Dispatch(event);
}

}  // namespace kolm
