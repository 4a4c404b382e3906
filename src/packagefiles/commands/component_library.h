/// The folder "components" of the storage directory, through which components pass from one package to another.
#pragma once

#include "package/package.h"

#include <optional>
#include <vector>

namespace partora {

/// "Save" on an item: writes its descriptor and copies its file. Scores, lyrics and performances are left out.
bool SaveComponentToLibrary(TDFTreeItemData& item);

/// "Add..." on a category: lets the user choose one of the library's descriptors. On the package's root (no category)
/// there is nothing to choose. Null when nothing was added.
TDFTreeItemData* AddFromDescriptor(Package& package, std::optional<ItemKind> category);

/// Offers the folder's entries, files and folders, hidden ones too, whose names match the pattern (in any case) in a
/// list captioned "Add", and answers the index of the chosen one in `names`. Without a dialog `kNoneMatches` when none
/// matches; `kCancelled` when the user cancels.
constexpr int kNoneMatches = -2;
constexpr int kCancelled = -1;
int ChooseFileInFolder(const Path& folder, const std::string& pattern, std::vector<std::string>& names);

}  // namespace partora
