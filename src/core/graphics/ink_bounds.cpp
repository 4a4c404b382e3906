/*
 * Reduces drawing calls to the rectangles they would ink and merges these through `Add` into one
 * running box, `m_ink`. The colour set at the time of a call decides whether it counts, so colour
 * changes must arrive in drawing order. The box only grows, so each new measurement needs a fresh
 * object.
 */
#include "core/graphics/ink_bounds.h"

#include "core/graphics/gscreen.h"

namespace partora {

void InkBounds::Add(const GRect& rect)
{
    // What is drawn in the paper's colour leaves no ink.
    if (m_color == Color::White)
        return;
    if (!m_ink) {
        m_ink = rect;
        return;
    }
    // Y grows upwards, so the top takes the larger value: 10 down to 2 merged with 14 down to 5
    // gives 14 down to 2.
    m_ink->left = std::min(m_ink->left, rect.left);
    m_ink->top = std::max(m_ink->top, rect.top);
    m_ink->right = std::max(m_ink->right, rect.right);
    m_ink->bottom = std::min(m_ink->bottom, rect.bottom);
}

void InkBounds::DrawLine(GPoint from, GPoint to, LineStyle /*style*/)
{
    Add({from, to});
}

void InkBounds::DrawBand(GPoint from, GPoint to, int thickness)
{
    // The sign picks the side that grows: 5 passes 0 and 5 as the last two amounts, -5 passes 5
    // and 0.
    Add(GRect(from, to).InflateSides(0, 0, std::max(-thickness, 0), std::max(thickness, 0)));
}

void InkBounds::DrawRect(const GRect& rect, bool /*filled*/)
{
    Add(rect);
}

void InkBounds::DrawEllipse(const GRect& rect, bool /*filled*/)
{
    Add(rect);
}

void InkBounds::DrawSlur(const Slur& slur)
{
    // A smooth arch, which a few of its points bound closely enough; the drawn crescent is a unit thicker.
    constexpr int kSamples = 16;
    const GPoint start = slur.GetStart();
    const GPoint end = slur.GetEnd();
    for (int sample = 0; sample <= kSamples; ++sample) {
        const double t = static_cast<double>(sample) / kSamples;
        const GPoint point{static_cast<int>(start.x + t * (end.x - start.x)),
                           static_cast<int>(start.y + slur.Evaluate(t))};
        Add(GRect(point, point).Inflate(1, 2));
    }
}

void InkBounds::DrawBrace(const GRect& rect)
{
    Add(rect);
}

void InkBounds::DrawBracket(const GRect& rect)
{
    // The hooks reach a few units beyond the rectangle.
    Add(rect.InflateSides(0, 10, 4, 4));
}

void InkBounds::DrawPicture(GPoint lowerLeft, const Picture& picture)
{
    Add(GRect::FromExtents(lowerLeft, {.up = picture.height, .right = picture.width}));
}

void InkBounds::DrawText(GPoint pen, std::string_view text, FontSlot slot)
{
    const GFont& font = Screen().GetFont(slot);
    for (const GlyphCode code : text) {
        if (const std::optional<GRect> ink = font.GetInk(code))
            Add({{pen.x + ink->left, pen.y + ink->top}, {pen.x + ink->right, pen.y + ink->bottom}});
        // A glyph without ink still moves the pen, or those after it would be measured in the
        // wrong place.
        pen.x += font.GetAdvance(code);
    }
}

void InkBounds::DrawString(GPoint upperLeft, std::string_view text, const SystemFont& font)
{
    const TextExtent extent = MeasureText(font, text);
    // Both corners are inked pixels, hence the one less: 10 by 12 from (0, 0) ends at (9, -11).
    if (extent.width > 0 && extent.height > 0)
        Add({upperLeft, upperLeft + GPoint{extent.width - 1, 1 - extent.height}});
}

}  // namespace partora
