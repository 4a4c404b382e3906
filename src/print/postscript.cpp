/*
 * Builds the PostScript tokens for score data: parenthesised string literals and font names. Glyph
 * codes are cut at their first zero and then take the text path, while the strict literal has an
 * escaping loop of its own. Font names go through a character filter instead of escapes. The
 * functions share no state and can be called in any order.
 */
#include "print/postscript.h"

#include "base/text.h"

namespace partora {
namespace {

bool IsNameCharacter(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

}  // namespace

std::string PostScriptString(std::string_view bytes)
{
    std::string literal = "(";
    // Unsigned, so that bytes above 127 divide into proper octal digits: 233 gives 3, 5, 1,
    // written \351. Three digits are always written, so a digit that follows cannot join the
    // escape.
    for (const unsigned char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            literal += {'\\', static_cast<char>(c)};
        else if (c >= ' ' && c <= '~')
            literal += static_cast<char>(c);
        else
            literal += {'\\', static_cast<char>('0' + c / 64), static_cast<char>('0' + c / 8 % 8),
                        static_cast<char>('0' + c % 8)};
    }
    return literal += ')';
}

std::string PostScriptText(std::string_view text)
{
    std::string literal = "(";
    for (const char c : text) {
        if (c == '\r')
            literal += "\\015";
        else
            literal += (c == '(' || c == ')' || c == '\\' ? "\\" : "") + std::string(1, c);
    }
    return literal += ')';
}

std::string PostScriptGlyphs(std::string_view codes)
{
    // A code 0 ends the run, as the string of a glyph ends there.
    return PostScriptText(codes.substr(0, codes.find('\0')));
}

std::string PostScriptFontName(const SystemFont& font)
{
    const bool isStandIn = font.face.empty() || font.face == "Liberation Sans";
    const bool isTimes = font.face == "Times New Roman" || font.face == "Liberation Serif";
    if ((isStandIn || font.face == "Arial") && font.weight == FontWeight::Normal && !font.IsItalic())
        return "Helvetica-Reencoded";
    // Bold italic Times falls through and becomes "Times-BoldItalic".
    if (isTimes && !font.IsItalic())
        return font.IsBold() ? "Times-Bold-Reencoded" : "Times-Reencoded";

    // The desktop's sans-serif face is named as the face it stands for.
    std::string name = isStandIn ? "Arial" : isTimes ? "Times" : ReplaceAll(font.face, " ", "-");
    std::erase_if(name, [](char c) { return !IsNameCharacter(c); });
    constexpr std::size_t kLongestFace = 100;
    // Cut before the style is added, so a long face name keeps its suffix.
    name.resize(std::min(name.size(), kLongestFace));
    if (font.IsBold() || font.IsItalic())
        name += '-';
    if (font.IsBold())
        name += "Bold";
    if (font.IsItalic())
        name += font.style == FontStyle::Slanted ? "Oblique" : "Italic";
    return name;
}

}  // namespace partora
