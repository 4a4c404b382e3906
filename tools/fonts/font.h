/// One of our fonts while it is being made, and the three files that it becomes.
#pragma once

#include "bitmap.h"
#include "core/graphics/gfont.h"

#include <map>

namespace partora::fonts {

/// The bitmap and the outline are counted from the pen.
struct FontGlyph {
    std::string name;
    GlyphMetrics metrics;
    Bitmap bitmap;
    Shape outline;
    int advance = 0;
};

/// The glyph that every font has: its height and ascent are read from it.
std::map<int, FontGlyph> MakeBlank();

struct Font {
    std::string fileStem;
    std::string postScriptName;  ///< Empty for a font that is never printed.
    double printSize = 66;       ///< The drawing units in an em, as the print file scales it.
    std::map<int, FontGlyph> glyphs = MakeBlank();

    void Add(int code, std::string name, const Shape& shape);
    /// `pixels` and `outline` are counted from the pen; the next letter's pen is `advance` further on.
    void AddLetter(int code, Bitmap pixels, const Shape& outline, int advance);
};

/// The bitmaps, their metrics, and the outlines as a Type 1 font.
std::string MakeFon(const Font& font);
std::string MakeTbl(const Font& font);
std::string MakePfa(const Font& font);

}  // namespace partora::fonts
