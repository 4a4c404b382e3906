/// The dialog that picks a guitar chord diagram from a chords file.
#pragma once

#include "base/chord_record.h"

namespace partora {

/// None when the user cancels or chooses nothing.
std::optional<ChordShape> RunTablatureDlg(const Path& chordsFile);

}  // namespace partora
