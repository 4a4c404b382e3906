/// The window that lists the action log, from which any change is undone or looked up in the score.
#pragma once

#include <string>

namespace partora {

/// There is one at most; it follows the log while it is open, and closes with the frame that opened it.
void ShowChangesList(const std::string& title);

}  // namespace partora
