/// The codes of the two fonts that show a query in notation. The font generator reads them too.
#pragma once

#include <string_view>

namespace partora::analysis {

constexpr std::string_view kMelodyFontFace = "Partora Melody";
constexpr std::string_view kRhythmFontFace = "Rhythm";

constexpr char kClefGlyph = '`';

/// G3, in steps above middle C. The three rows have a glyph for each step from there to C6; E5 and F5 share a flat.
constexpr int kLowestQueryStep = -3;
constexpr std::string_view kNoteGlyphs = "\x40\x23\x24\x25\x5E\x26\x2A\x28\x29\x5F\x2B\x51\x57\x45\x52\x54\x59\x55";
constexpr std::string_view kFlatGlyphs = "\x58\x43\x56\x42\x4E\x4D\x3C\x3E\x3F\xD9\xDA\xDB\xDC\xDC\xDE\xDF\xE0\xA1";
constexpr std::string_view kSharpGlyphs = "\xE2\xD1\xB1\xCE\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xAF\xB8\xD3\xD5\xC8\x81\xEA";

/// Text renderers take the code of the sharp before B5 for a control character, so the font has it under another.
constexpr char kUndrawableGlyph = '\x81';
constexpr char kDrawableGlyph = '\xEB';

/// From the whole note to the 64th.
constexpr std::string_view kValueGlyphs = "1234567";
constexpr char kDotGlyph = '@';
constexpr char kTieGlyph = '-';

}  // namespace partora::analysis
