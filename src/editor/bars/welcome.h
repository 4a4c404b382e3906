/// The splash window that the main window shows while it starts, and the fonts of the music analysis.
#pragma once

#include "base/files.h"

class wxWindow;

namespace partora {

/// With 0 seconds it stays until `CloseWelcome`.
void ShowWelcome(int seconds = 0, wxWindow* parent = nullptr);
/// Does nothing when there is none.
void CloseWelcome();

void ShowAbout();

/// Makes the two fonts of `folder` known to this program only. Tells the user of one that is missing.
void InstallAnalyserFonts(const Path& folder);

}  // namespace partora
