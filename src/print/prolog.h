/// The head of a print file: its comments, units, fonts and procedures.
#pragma once

#include "core/graphics/gfont.h"

namespace partora {

/// `scale` is the points in a drawing unit. The outlines of the screen's music fonts are taken from `fonts`; the user
/// is told of each that is missing.
std::string MakeProlog(float scale, const FontSource& fonts);

/// The procedure that takes a string and a point, and shows it in the printer's form of that font.
std::string_view ShowProcedure(FontSlot slot);

}  // namespace partora
