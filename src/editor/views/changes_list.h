/// The window that lists the action log, from which any change is undone or looked up in the score.
#pragma once

#include <string>

namespace partora {

/// There is one at most; it follows the log while it is open, and closes with the frame that opened it.
void ShowChangesList(const std::string& title);
/// Fills the open list again from the log; a list that is hidden is closed instead.
void RefreshChangesList();
void CloseChangesList();

}  // namespace partora
