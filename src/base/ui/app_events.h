/// Letting the toolkit catch up from inside an event handler.
#pragma once

namespace partora {

/// Runs the events that are waiting in the queues of every event handler, those posted or called after included.
void ProcessPendingAppEvents();

}  // namespace partora
