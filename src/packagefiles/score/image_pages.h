/// Where the page lists of a package's image scores find their indexes and the pictures of their pages.
#pragma once

#include "core/score/score_services.h"
#include "package/package.h"

#include <string>

namespace partora {

/// The index of that name ("main_index.txt" or a part's) in the package's folder "Image", taken out of its pack when
/// the package is packed, and the folder of its pages.
ScorePackage::ImageIndex FindImageIndex(const Package& package, const std::string& indexName);

}  // namespace partora
