#include "kolm/cscw_listener.h"

namespace kolm {

void CscwListener::Dispatch(LayerEvent& event)
{
    static constexpr Route<CscwListener, void> kRoutes[] = {
        {"OnUserAdded", &CscwListener::OnUserAdded},
        {"OnUserRemoved", &CscwListener::OnUserRemoved},
        {"OnJoinError", &CscwListener::OnJoinError},
        {"OnGroupCreated", &CscwListener::OnGroupCreated},
        {"OnGroupRemoved", &CscwListener::OnGroupRemoved},
        {"OnExtMessage", &CscwListener::OnExtMessage},
        {"OnExtCommand", &CscwListener::OnExtCommand},
        {"OnAddToContext", &CscwListener::OnAddToContext},
        {"OnRemoveFromContext", &CscwListener::OnRemoveFromContext},
        {"OnValidationRequest", &CscwListener::OnValidationRequest},
    };
    Follow<CscwListener, void>(kRoutes, *this, event);
}

}  // namespace kolm
