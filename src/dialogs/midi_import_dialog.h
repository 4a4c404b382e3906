/// The choice of a MIDI file to import, of its track and of its key.
#pragma once

#include "editor/editor_dialogs.h"

namespace partora {

/// None when the user cancels, or the file cannot be read.
std::optional<EditorDialogs::MidiImport> RunMidiImportDlg(const std::string& title);

}  // namespace partora
