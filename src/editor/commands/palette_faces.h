/// The drawings on the palette buttons, made of the glyphs of the palette font.
#pragma once

#include "core/screen/button.h"

namespace partora::face {

/// Every face places each glyph by its pen, in pixels from the middle of the button, y upwards; the glyphs of the
/// palette font stand where those pens need them.

/// What a command makes of a figure: an arrow from the figure before to the figure after.
Button::DrawFace NoteToSmallNote();
Button::DrawFace SmallNoteToNote();
Button::DrawFace Acciaccatura();
Button::DrawFace NotesToBeamed();
Button::DrawFace BeamedToNotes();

/// A sign over the note that carries it.
Button::DrawFace Articulation(Glyph sign);
Button::DrawFace Turn(Glyph sign);
Button::DrawFace TurnBetweenNotes(Glyph sign);
Button::DrawFace Mordent(Glyph sign);
Button::DrawFace Tremolo();
Button::DrawFace Glissando();
/// The clef on a staff: see `KeboMenu::DrawClefIcon`.
Button::DrawFace Clef(Glyph clef, int line, int shift);
Button::DrawFace Tablature();
Button::DrawFace WavyGlissando();

}  // namespace partora::face

namespace partora::KeboMenu {

/// A staff of five lines, four pixels apart, and the clef over it with its pen `shift` + 4 x `line` pixels above the
/// bottom line; each clef of the palette font stands on the line it names as far above its pen as its shift needs.
void DrawClefIcon(const GRect& button, Glyph clef, int line, int shift);

}  // namespace partora::KeboMenu
