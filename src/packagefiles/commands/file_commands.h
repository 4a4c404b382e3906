/// The questions and steps of the File menu that need no window of their own.
#pragma once

#include "packagefiles/talvo_file.h"

namespace partora {

/// False, with a warning, when no package is open.
bool RequireOpenPackage(const Package& package);
/// To be asked before anything drops the open package. True when nothing would be lost, or the user accepts the loss.
bool ConfirmDiscard(const Package& package);

/// `caption` is "Save As", "Pack As" or "Unpack As". The prompt, as the questions of these commands, stands alone.
/// None on Cancel.
std::optional<std::string> AskPackageName(const std::string& caption);
/// Asks until the name is free or the user agrees to overwrite. None on Cancel.
std::optional<std::string> AskNewPackageName();

/// Loads the package and puts it first among the recent ones; or else says only that it was not found.
bool OpenPackage(TalvoFile& package, const Path& location);
/// Asks for a package of the folder "import" and stores it in the storage directory. True when it is open now.
bool ImportPackage(TalvoFile& package);
/// Asks, saves, and copies the package into the folder "export".
bool ExportPackage(TalvoFile& package);

}  // namespace partora
