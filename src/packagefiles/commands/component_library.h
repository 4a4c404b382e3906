/// The folder "components" of the storage directory, through which components pass from one package to another.
#pragma once

#include "package/package.h"

#include <optional>

namespace partora {

/// "Save" on an item: writes its descriptor and copies its file. Scores, lyrics and performances are left out.
bool SaveComponentToLibrary(TDFTreeItemData& item);

/// "Add..." on a category: lets the user choose one of the library's descriptors. On the package's root (no category)
/// there is nothing to choose. Null when nothing was added.
TDFTreeItemData* AddFromDescriptor(Package& package, std::optional<ItemKind> category);

}  // namespace partora
