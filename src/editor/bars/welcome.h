/// The splash window that the main window shows while it starts, and the fonts of the music analysis.
#pragma once

#include "base/files.h"

class wxDialog;
class wxWindow;

namespace partora {

/// With 0 seconds it stays until `CloseWelcome`. Answers whether it is shown.
bool ShowWelcome(int seconds = 0, wxWindow* parent = nullptr);
/// After waiting that many seconds, on this thread. Does nothing more when there is none; answers 1.
int CloseWelcome(int seconds = 0);
/// The splash being shown; null when there is none.
wxDialog* CurWelcome();

void ShowAbout();

/// Copies each of the two fonts that the fonts folder lacks from the program's folder, and tells the user of one that
/// cannot be copied.
void InstallAnalyserFonts(const Path& programFolder, const Path& fontsFolder);
/// From the installed data into the desktop's fonts folder; once a run, as the main window starts.
void InstallAnalyserFonts();

}  // namespace partora
