/// How texts and font names from a score enter a PostScript file without becoming part of its program.
#pragma once

#include "core/graphics/system_font.h"

#include <string_view>

namespace partora {

/// A string literal, with its parentheses, in printable ASCII.
std::string PostScriptString(std::string_view bytes);

/// The name under which an interpreter may know that font. It holds nothing but letters, digits and hyphens.
std::string PostScriptFontName(const SystemFont& font);

}  // namespace partora
