/// The modeless editor of a music font's glyph metrics.
#pragma once

#include "core/graphics/gfont.h"

namespace partora {

/// False when one is open already, or the slot holds no font.
bool EditFontDetails(FontSlot slot);

}  // namespace partora
