/// Screen pictures drawn by hand, for the common glyphs whose outlines blur or merge with the staff at six pixels a
/// space. The printer still gets the outline.
#pragma once

#include "bitmap.h"

#include <string_view>

namespace partora::fonts {

/// By its name in the glyph table; that of a run ends in its place.
std::optional<Bitmap> FindTunedBitmap(std::string_view name);

}  // namespace partora::fonts
