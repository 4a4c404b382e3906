/// Folders of page pictures (PNG) become the main score and the parts of the package's image score.
#pragma once

#include "package/package.h"

namespace partora {

/// "Import score images...": asks for a folder of pages, or for one that has such a folder for each part.
void ImportScoreImages(Package& package);

/// The first folder becomes the main score, a further one the next part, or replaces the part of its name. The pages
/// are taken in the order of their numbers. False when the folder has an index that does not fit them: they are then
/// imported without measures. A folder that cannot be read adds nothing and answers true.
bool ImportScoreImageFolder(Package& package, const Path& folder);

}  // namespace partora
