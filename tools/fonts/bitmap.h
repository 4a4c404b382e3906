/// The pixels of a glyph on the screen.
#pragma once

#include "shape.h"

namespace partora::fonts {

/// The points that have ink, around the reference point.
using Bitmap = std::vector<GPoint>;

/// Keeps the lines that are thinner than a pixel.
Bitmap Rasterise(const Shape& shape);

/// Of the ink alone, so a side may be negative.
Extents ExtentsOf(const Bitmap& bitmap);

}  // namespace partora::fonts
