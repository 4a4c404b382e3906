/// The X server held by the toolkit's own connection, as GTK holds it around its pointer queries.
#pragma once

#include <chrono>

namespace partora {

/// Grabs the server for `time` and tells whether Xlib's lock was free at the end. A thread that connects to the
/// server meanwhile holds that lock until the grab ends, and the GUI thread, needing it to go on, never would.
bool XlibStaysFreeWhileServerGrabbed(std::chrono::milliseconds time);

}  // namespace partora
