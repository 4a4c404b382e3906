/// How texts and font names from a score enter a PostScript file without becoming part of its program.
#pragma once

#include "core/graphics/system_font.h"

#include <string_view>

namespace partora {

/// A string literal, with its parentheses, in printable ASCII.
std::string PostScriptString(std::string_view bytes);
/// A string literal of a text of the score, as the symbols write theirs: each byte as it is, with a backslash before a
/// parenthesis or a backslash. A carriage return, which an interpreter would read as a line feed, is an octal escape.
std::string PostScriptText(std::string_view text);
/// A string literal of glyph codes, written as a text is: each byte as it is but for a parenthesis, a backslash and a
/// carriage return. A run ends at a code 0.
std::string PostScriptGlyphs(std::string_view codes);

/// The name under which an interpreter may know that font. It holds nothing but letters, digits and hyphens.
std::string PostScriptFontName(const SystemFont& font);

}  // namespace partora
