/*
 * Makes the drawings of palette buttons that a single glyph label cannot show. Each public
 * function returns a closure that receives the button's rectangle when the button is painted and
 * places glyphs and strokes around its middle. Nearly all go through DrawAtPens; the clefs share
 * DrawClefIcon, and the wavy glissando plots its own curve. No state is kept between calls, so a
 * face can be painted again at any size or place, though the offsets are fixed pixels and do not
 * scale.
 */
#include "editor/commands/palette_faces.h"

#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"

#include <cmath>

namespace partora::face {
namespace {

using namespace glyph;

/// A glyph with its pen so many pixels from the middle of the button, y upwards.
struct PennedGlyph {
    Glyph glyph;
    GPoint pen;
};

// Both ends are offsets from the middle of the button, like the pens.
struct Stroke {
    GPoint from;
    GPoint to;
};

// Strokes are drawn after the glyphs and so lie over them; Acciaccatura depends on this to strike
// its note through. Either list may be empty.
void DrawAtPens(const GRect& button, std::initializer_list<PennedGlyph> glyphs,
                std::initializer_list<Stroke> strokes = {})
{
    const GPoint centre = button.Center();
    for (const auto& [glyph, pen] : glyphs)
        DrawGlyphAtPen(centre + pen, glyph);
    for (const auto& [from, to] : strokes)
        CurDevice().DrawLine(centre + from, centre + to);
}

/// The note, the arrow and the small note.
void DrawNoteToSmallNote(const GRect& button, std::initializer_list<Stroke> strokes = {})
{
    DrawAtPens(button, {{kEighthIcon, {-13, -10}}, {kRightArrowIcon, {-1, -3}}, {kSmallNoteIcon, {6, -6}}}, strokes);
}

}  // namespace

// A lambda is needed because the helper has a second, defaulted parameter that a DrawFace cannot
// supply.
Button::DrawFace NoteToSmallNote()
{
    return [](const GRect& button) { DrawNoteToSmallNote(button); };
}

Button::DrawFace SmallNoteToNote()
{
    return [](const GRect& button) {
        DrawAtPens(button, {{kSmallNoteIcon, {-13, -6}}, {kRightArrowIcon, {-4, -3}}, {kEighthIcon, {3, -10}}});
    };
}

Button::DrawFace Acciaccatura()
{
    // The small note that it makes is struck through.
    return [](const GRect& button) { DrawNoteToSmallNote(button, {{{8, -1}, {14, 4}}}); };
}

Button::DrawFace NotesToBeamed()
{
    // The two single notes stand 5 pixels apart, at -14 and -9, to leave room for the arrow at -4
    // and the pair at 3.
    return [](const GRect& button) {
        DrawAtPens(button, {{kFlaggedNoteIcon, {-14, -7}},
                            {kFlaggedNoteIcon, {-9, -7}},
                            {kRightArrowIcon, {-4, -6}},
                            {kBeamedPairIcon, {3, -6}}});
    };
}

Button::DrawFace BeamedToNotes()
{
    return [](const GRect& button) {
        DrawAtPens(button, {{kBeamedPairIcon, {-16, -6}},
                            {kRightArrowIcon, {-4, -6}},
                            {kFlaggedNoteIcon, {2, -7}},
                            {kFlaggedNoteIcon, {8, -7}}});
    };
}

// The sign is captured by value, as in the faces below, because the closure outlives this call.
// Its pen sits 6 pixels above the carrier's, -12 against -18.
Button::DrawFace Articulation(Glyph sign)
{
    return [=](const GRect& button) { DrawAtPens(button, {{kCarrierIcon, {0, -18}}, {sign, {0, -12}}}); };
}

Button::DrawFace Turn(Glyph sign)
{
    return [=](const GRect& button) { DrawAtPens(button, {{kCarrierIcon, {-6, -17}}, {sign, {-9, -9}}}); };
}

// The carriers are 18 pixels apart and the sign starts between them, 6 pixels after the first.
Button::DrawFace TurnBetweenNotes(Glyph sign)
{
    return [=](const GRect& button) {
        DrawAtPens(button, {{kCarrierIcon, {-12, -18}}, {sign, {-6, -10}}, {kCarrierIcon, {6, -18}}});
    };
}

Button::DrawFace Mordent(Glyph sign)
{
    return [=](const GRect& button) { DrawAtPens(button, {{kCarrierIcon, {-3, -16}}, {sign, {-9, -9}}}); };
}

// One stroke glyph drawn three times, 4 pixels apart in height.
Button::DrawFace Tremolo()
{
    return [](const GRect& button) {
        DrawAtPens(button, {{kTremoloIcon, {-6, -17}}, {kTremoloIcon, {-6, -13}}, {kTremoloIcon, {-6, -21}}});
    };
}

Button::DrawFace Glissando()
{
    return [](const GRect& button) { DrawAtPens(button, {{kGlissandoIcon, {-12, -16}}}); };
}

Button::DrawFace Clef(Glyph clef, int line, int shift)
{
    return [=](const GRect& button) { KeboMenu::DrawClefIcon(button, clef, line, shift); };
}

Button::DrawFace Tablature()
{
    return [](const GRect& button) {
        KeboMenu::DrawClefIcon(button, kTabClefIcon, 3, 0);
        DrawAtPens(button, {}, {{{-10, -16}, {10, -16}}});
    };
}

Button::DrawFace WavyGlissando()
{
    // A wave of a period of twelve pixels that climbs along a straight line below it.
    constexpr int kFirst = -12;
    // The straight line below ends at 10, half of this, since the wave climbs half a pixel for
    // each pixel to the right.
    constexpr int kLast = 20;
    constexpr double kAngleStep = 3.14 / 6;
    return [](const GRect& button) {
        const GPoint centre = button.Center();
        // At x = 3 the sine is near 1, so the height is 5 + 1.5, cut to 6. The cast drops the
        // fraction towards zero.
        const auto at = [&](int x) {
            return centre + GPoint{x, static_cast<int>(5 * std::sin(kAngleStep * x) + 0.5 * x)};
        };
        CurDevice().SetColor(kForeColor);
        // Stops one short of kLast because each step also draws to x + 1.
        for (int x = kFirst; x < kLast; ++x)
            CurDevice().DrawLine(at(x), at(x + 1));
        CurDevice().DrawLine(centre + GPoint{kFirst, -6}, centre + GPoint{kLast, 10});
    };
}

}  // namespace partora::face

namespace partora::KeboMenu {

// Lines count from 0 at the bottom, and -1 is allowed for a clef that sits lower.
void DrawClefIcon(const GRect& button, Glyph clef, int line, int shift)
{
    constexpr int kBottomLine = -10;
    constexpr int kLineSpace = 4;
    const GPoint centre = button.Center();
    DrawGlyphAtPen(centre + GPoint{-10, kBottomLine}, glyph::kStaffIcon);
    DrawGlyphAtPen(centre + GPoint{-10 + 3, kBottomLine + shift + kLineSpace * line}, clef);
}

}  // namespace partora::KeboMenu
