/// One operation for each event of a group. `Dispatch` calls the one that bears the event's name, if any.
#pragma once

#include "kolm/p2p/listeners.h"

namespace kolm {

class CscwListener {
public:
    virtual ~CscwListener() = default;
    void Dispatch(LayerEvent& event);

private:
    virtual void OnUserAdded(LayerEvent&) {}
    virtual void OnUserRemoved(LayerEvent&) {}
    virtual void OnJoinError(LayerEvent&) {}
    virtual void OnGroupCreated(LayerEvent&) {}
    virtual void OnGroupRemoved(LayerEvent&) {}
    virtual void OnExtMessage(LayerEvent&) {}
    virtual void OnExtCommand(LayerEvent&) {}
    virtual void OnAddToContext(LayerEvent&) {}
    virtual void OnRemoveFromContext(LayerEvent&) {}
    virtual void OnValidationRequest(LayerEvent&) {}
};

}  // namespace kolm
