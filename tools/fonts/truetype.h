/// Writes a TrueType font, for the texts that the window toolkit draws in notation.
#pragma once

#include "shape.h"

#include <map>
#include <string>

namespace partora::fonts {

/// Lengths are in drawing units, from the pen on the base line.
struct TrueTypeFont {
    struct Glyph {
        Shape shape;
        double advance;
    };

    std::string family;
    double em;
    double ascent;
    double descent;
    std::map<int, Glyph> glyphs;  ///< By Latin-1 code.
};

std::string MakeTtf(const TrueTypeFont& font);

}  // namespace partora::fonts
