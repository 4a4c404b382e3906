/// The one bridge to the image library. It reads raster formats only: the others would start outside programs.
#pragma once

#include "base/files.h"
#include "core/graphics/picture.h"

namespace partora {

/// Scaled to fit into the width and height where they are not -1. None when the file is no picture.
std::optional<Picture> ReadPicture(const Path& file, int width = -1, int height = -1);

}  // namespace partora
