/// The drawings on the palette buttons, made of the glyphs of the palette font.
#pragma once

#include "core/screen/button.h"

namespace partora::face {

/// The middle of the glyph's ink lies at `offset` from the middle of the button.
struct PlacedGlyph {
    Glyph glyph;
    GPoint offset;
};

Button::DrawFace Of(std::vector<PlacedGlyph> glyphs);
Button::DrawFace Of(Glyph glyph);

/// What a command makes of a figure.
Button::DrawFace Change(Glyph from, Glyph to);
Button::DrawFace Acciaccatura();
Button::DrawFace OverNote(Glyph sign);
Button::DrawFace BetweenNotes(Glyph sign);
/// On a staff, with its middle `rise` units above the middle line.
Button::DrawFace Clef(Glyph clef, int rise);
Button::DrawFace Tablature();
Button::DrawFace WavyGlissando();

}  // namespace partora::face
