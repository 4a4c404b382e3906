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
/// The program's temporary folder, which only the user can enter; created on first use. Every running program of the
/// user shares it.
Path GetTempDir();
/// The folder of this running program within the temporary folder, under a name that no other program can take:
/// made on first use, again when it has been removed, and removed with all that it holds when the program ends. What
/// one program writes there under a fixed name no other program sees. A process forked from the program makes its own.
Path GetOwnTempDir();

constexpr std::string_view kScoreDirVariable = "KEBO_VDS_DIR";
constexpr std::string_view kMidiDirVariable = "KEBO_MIDI_DIR";
constexpr std::string_view kErrorDirVariable = "KEBO_ERR_DIR";
constexpr std::string_view kFontDirVariable = "KEBO_FONT_DIR";
constexpr std::string_view kImageScoreDirVariable = "IMG_SCORE_DIR";

/// The configured directory, ending in a separator; an empty path when it is not set, and none for any name but those
/// five.
std::optional<Path> GetDirVariable(std::string_view name);
/// The directory as it was last set: as typed, or as loaded, with its closing separator. None for any other name.
std::optional<Path> GetHeldDirVariable(std::string_view name);
/// The configured directory, ending in a separator, or none when it is not set: for callers that have nowhere to look
/// without one.
std::optional<Path> GetConfiguredDir(std::string_view name);
/// Sets one of the five in memory only, as loading the settings does; `SetDirVariable` also saves. An empty path unsets
/// it. False for any name but those five.
bool StoreDirVariable(std::string_view name, const Path& directory);

}  // namespace partora
