#include "editor/commands/palette_faces.h"

#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"

#include <cmath>

namespace partora::face {
namespace {

using namespace glyph;

void DrawCentred(Glyph glyph, GPoint centre)
{
    const GlyphMetrics& ink = GetMetrics(glyph);
    DrawGlyph(centre - GPoint{(ink.right - ink.left) / 2, (ink.up - ink.down) / 2}, glyph);
}

/// With a straight line whose ends are given from the middle of the button.
Button::DrawFace WithLine(Button::DrawFace face, GPoint from, GPoint to)
{
    return [=](const GRect& button) {
        face(button);
        Screen().DrawLine(button.Center() + from, button.Center() + to);
    };
}

}  // namespace

Button::DrawFace Of(std::vector<PlacedGlyph> glyphs)
{
    return [glyphs = std::move(glyphs)](const GRect& button) {
        for (const auto& [glyph, offset] : glyphs)
            DrawCentred(glyph, button.Center() + offset);
    };
}

Button::DrawFace Of(Glyph glyph)
{
    return Of({{glyph, {0, 0}}});
}

Button::DrawFace Change(Glyph from, Glyph to)
{
    return Of({{from, {-6, 2}}, {to, {6, 2}}, {kRightArrowIcon, {0, -9}}});
}

Button::DrawFace Acciaccatura()
{
    return WithLine(Of(kSmallNoteIcon), {-3, -1}, {6, 5});
}

Button::DrawFace OverNote(Glyph sign)
{
    return Of({{sign, {0, 5}}, {kWholeIcon, {0, -6}}});
}

Button::DrawFace BetweenNotes(Glyph sign)
{
    return Of({{sign, {0, 5}}, {kWholeIcon, {-6, -6}}, {kWholeIcon, {6, -6}}});
}

Button::DrawFace Clef(Glyph clef, int rise)
{
    return Of({{kStaffIcon, {0, 0}}, {clef, {0, rise}}});
}

Button::DrawFace Tablature()
{
    return WithLine(Of({{kStaffIcon, {0, 2}}, {kTabClefIcon, {0, 0}}}), {-10, -10}, {10, -10});
}

Button::DrawFace WavyGlissando()
{
    // A wave of a period of twelve pixels that climbs along a straight line below it.
    constexpr int kFirst = -12;
    constexpr int kLast = 20;
    constexpr double kAngleStep = 3.14 / 6;
    return [](const GRect& button) {
        const GPoint centre = button.Center();
        const auto at = [&](int x) {
            return centre + GPoint{x, static_cast<int>(5 * std::sin(kAngleStep * x) + 0.5 * x)};
        };
        Screen().SetColor(kForeColor);
        for (int x = kFirst; x < kLast; ++x)
            Screen().DrawLine(at(x), at(x + 1));
        Screen().DrawLine(centre + GPoint{kFirst, -6}, centre + GPoint{kLast, 10});
    };
}

}  // namespace partora::face
