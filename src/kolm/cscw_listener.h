/// One operation for each event of a group. `Dispatch` calls the one that bears the event's name, if any, and gives
/// its answer (false when none bears the name); an operation that a layer leaves alone does nothing and answers false.
#pragma once

#include "kolm/p2p/listeners.h"

namespace kolm {

class CscwListener {
public:
    virtual ~CscwListener() = default;
    bool Dispatch(LayerEvent& event);

private:
    virtual bool OnUserAdded(LayerEvent&) { return false; }
    virtual bool OnUserRemoved(LayerEvent&) { return false; }
    virtual bool OnJoinError(LayerEvent&) { return false; }
    virtual bool OnGroupCreated(LayerEvent&) { return false; }
    virtual bool OnGroupRemoved(LayerEvent&) { return false; }
    virtual bool OnExtMessage(LayerEvent&) { return false; }
    virtual bool OnExtCommand(LayerEvent&) { return false; }
    virtual bool OnAddToContext(LayerEvent&) { return false; }
    virtual bool OnRemoveFromContext(LayerEvent&) { return false; }
    virtual bool OnValidationRequest(LayerEvent&) { return false; }
};

}  // namespace kolm
