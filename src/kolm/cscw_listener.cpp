/*
 * Binds event names to group operations through one constant table, so an event whose name has no
 * row here reaches none of them.
 */
#include "kolm/cscw_listener.h"

namespace kolm {

bool CscwListener::Dispatch(LayerEvent& event)
{
    // The pointers name virtual members, so a call through the base's row still runs the override
    // of the derived layer.
    static constexpr Route<CscwListener> kRoutes[] = {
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
    return Follow<CscwListener, bool>(kRoutes, *this, event);
}

}  // namespace kolm
