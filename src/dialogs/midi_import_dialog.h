/// The choice of a MIDI file to import, of its track and of its key.
#pragma once

#include "base/ui/dialog.h"
#include "editor/editor_dialogs.h"

namespace partora {

/// What a MIDI file's header says, the track to import (0 for all) and the key to give the score.
class DMidi : public Dialog {
public:
    /// Reads the whole file, and throws its reading errors. The key that it names becomes the score's MIDI key text.
    DMidi(const std::string& title, const Path& path);

    /// From the first two characters of the field, 0 when they hold no number.
    int GetTrack() const;
    /// -1 when the text names none of the thirty keys.
    int GetKey() const;

private:
    TextField m_track;
    ComboField m_key;
};

/// None when the user cancels, or the file cannot be read.
std::optional<EditorDialogs::MidiImport> RunMidiImportDlg(const std::string& title);

}  // namespace partora
