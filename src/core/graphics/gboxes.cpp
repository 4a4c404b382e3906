/*
 * Measures signs by running their own drawing code against a device that paints nothing. `Record`
 * installs the object as the current `GDevice` while the code runs; the drawing methods reduce
 * shapes to rectangles, and `Cover` merges these in `m_drawn`. The result is filed in `m_boxes`,
 * which the searches read.
 */
#include "core/graphics/gboxes.h"

#include "base/service.h"
#include "core/graphics/gscreen.h"
#include "core/graphics/slur.h"

namespace partora {

std::optional<GRect> GBoxes::Record(DrawObject& sign)
{
    return Record(&sign, [&] { sign.Draw(); });
}

std::optional<GRect> GBoxes::Record(const DrawObject* sign, const std::function<void()>& draw)
{
    m_drawn.reset();
    {
        const Provide<GDevice> recording(*this);
        draw();
    }
    // A sign that drew nothing adds no entry, so an earlier box of it stays the one that `GetBox`
    // finds.
    if (m_drawn)
        m_boxes.push_back({sign, *m_drawn});
    return std::exchange(m_drawn, std::nullopt);
}

std::optional<GRect> GBoxes::GetBox(const DrawObject& sign) const
{
    // Recording a sign again appends a second entry, so the search runs from the newest back.
    for (auto drawn = m_boxes.rbegin(); drawn != m_boxes.rend(); ++drawn) {
        if (drawn->sign == &sign)
            return drawn->box;
    }
    return std::nullopt;
}

std::vector<const DrawObject*> GBoxes::FindMeeting(const GRect& box, int clearance, const DrawObject* except) const
{
    std::vector<const DrawObject*> meeting;
    // Older recordings of a sign count here too. With `except` null, boxes kept under a null sign
    // are passed over.
    for (const Drawn& drawn : m_boxes) {
        if (drawn.sign != except && Meet(box, drawn.box, clearance) &&
            std::ranges::find(meeting, drawn.sign) == meeting.end())
            meeting.push_back(drawn.sign);
    }
    return meeting;
}

void GBoxes::Cover(const GRect& box)
{
    m_drawn = m_drawn ? GRect({std::min(m_drawn->left, box.left), std::max(m_drawn->top, box.top)},
                              {std::max(m_drawn->right, box.right), std::min(m_drawn->bottom, box.bottom)})
                      : box;
}

void GBoxes::DrawLine(GPoint from, GPoint to, LineStyle)
{
    Cover(GRect(from, to));
}

void GBoxes::DrawBand(GPoint from, GPoint to, int thickness)
{
    if (thickness == 0)
        return;
    // The far edge lies one unit inside `thickness`.
    const GPoint across{0, thickness > 0 ? thickness - 1 : thickness + 1};
    // From y 10, thickness 4 covers 10 down to 7, and -4 covers 10 up to 13.
    Cover(GRect(from, to));
    Cover(GRect(from - across, to - across));
}

void GBoxes::DrawRect(const GRect& rect, bool)
{
    // Without this test, an empty rectangle would have its shortened sides swapped by `GRect` and
    // still cover something.
    if (rect.right > rect.left && rect.top > rect.bottom)
        Cover({{rect.left, rect.top}, {rect.right - 1, rect.bottom + 1}});
}

void GBoxes::DrawEllipse(const GRect& rect, bool filled)
{
    DrawRect(rect, filled);
}

void GBoxes::DrawSlur(const Slur& slur)
{
    slur.Draw(*this);
}

void GBoxes::DrawBrace(const GRect& rect)
{
    Cover(rect);
}

void GBoxes::DrawBracket(const GRect& rect)
{
    constexpr int kHook = 10;
    constexpr int kRise = 4;
    // The right side lands at `left` + 10 whatever the width: 20 to 26 is widened by 4, to 30.
    Cover(rect.InflateSides(0, kHook - (rect.right - rect.left), kRise, kRise));
}

void GBoxes::DrawPicture(GPoint lowerLeft, const Picture& picture)
{
    Cover(GRect(lowerLeft, lowerLeft + GPoint{picture.width, picture.height}));
}

void GBoxes::DrawText(GPoint pen, std::string_view text, FontSlot slot)
{
    const GFont& font = Screen().GetFont(slot);
    // A glyph without ink, such as a blank, covers nothing but still moves the pen.
    for (const GlyphCode code : text) {
        if (const std::optional<GRect>& ink = font.GetInkBox(code))
            Cover({{pen.x + ink->left, pen.y + ink->top}, {pen.x + ink->right, pen.y + ink->bottom}});
        pen.x += font.GetAdvance(code);
    }
}

void GBoxes::DrawString(GPoint upperLeft, std::string_view text, const SystemFont& font)
{
    const TextExtent extent = MeasureText(font, text);
    if (extent.width > 0)
        Cover(GRect(upperLeft, upperLeft + GPoint{extent.width, -extent.height}));
}

std::optional<GRect> GetDrawnBox(DrawObject& sign)
{
    GBoxes boxes;
    return boxes.Record(sign);
}

}  // namespace partora
