/// Where the suite's files lie: the installed data, the user's own folders, and the five configurable directories.
#pragma once

#include "base/files.h"

namespace partora {

/// The folder of the running program.
Path ProgramDir();
/// "share/partora" of the tree that the running program lies in.
Path DataDir();
/// The user's configuration folder; created on first use.
Path ConfigDir();
/// The user's data folder; created on first use.
Path UserDataDir();
/// The program's temporary folder, which only the user can enter; created on first use.
Path GetTempDir();

constexpr std::string_view kScoreDirVariable = "KEBO_VDS_DIR";
constexpr std::string_view kMidiDirVariable = "KEBO_MIDI_DIR";
constexpr std::string_view kErrorDirVariable = "KEBO_ERR_DIR";
constexpr std::string_view kFontDirVariable = "KEBO_FONT_DIR";
constexpr std::string_view kImageScoreDirVariable = "IMG_SCORE_DIR";

/// The configured directory, ending in a separator; an empty path when it is not set, and none for any name but those
/// five.
std::optional<Path> GetDirVariable(std::string_view name);
/// The configured directory, ending in a separator, or none when it is not set: for callers that have nowhere to look
/// without one.
std::optional<Path> GetConfiguredDir(std::string_view name);
/// Sets one of the five in memory only, as loading the settings does; `SetDirVariable` also saves. An empty path unsets
/// it. False for any name but those five.
bool StoreDirVariable(std::string_view name, const Path& directory);

}  // namespace partora
