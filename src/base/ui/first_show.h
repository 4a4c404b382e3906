/// Showing a top-level window for the first time.
#pragma once

#include <wx/toplevel.h>

namespace partora {

/// Shows the window. On its first show the native window is first given the size that it will ask the window
/// manager for: the toolkit otherwise makes it 2 × 1 pixels while it waits to learn the borders, lays the window out
/// at that size once, and a menu bar or a status bar that cannot fit there has the desktop's libraries complain on
/// the terminal (and the window forget the position it was given).
void ShowTopLevel(wxTopLevelWindow& window);

}  // namespace partora
