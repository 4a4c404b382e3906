/// The device that draws nothing and keeps, for every sign drawn on it, the box around what the sign drew. The layout
/// finds collisions by measuring: it draws the signs once into this device and moves those whose boxes meet.
#pragma once

#include "core/graphics/draw_object.h"
#include "core/graphics/gdevice.h"

#include <functional>
#include <optional>
#include <vector>

namespace partora {

class GBoxes : public GDevice {
public:
    struct Drawn {
        const DrawObject* sign = nullptr;
        GRect box;
    };

    /// Draws the sign once, with all that it draws of its own, and keeps its box. None when it drew nothing.
    std::optional<GRect> Record(DrawObject& sign);
    /// Keeps the box of what `draw` draws, as that of `sign`.
    std::optional<GRect> Record(const DrawObject* sign, const std::function<void()>& draw);
    /// Keeps a box that nothing was drawn for, such as a staff's lines.
    void Keep(const DrawObject* sign, const GRect& box) { m_boxes.push_back({sign, box}); }

    const std::vector<Drawn>& GetBoxes() const { return m_boxes; }
    /// Of the last recording of the sign.
    std::optional<GRect> GetBox(const DrawObject& sign) const;
    /// The recorded signs, other than `except`, whose boxes come closer to `box` than `clearance` units.
    std::vector<const DrawObject*> FindMeeting(const GRect& box, int clearance,
                                               const DrawObject* except = nullptr) const;
    void Clear() { m_boxes.clear(); }

    int GetWidth() const override { return 0; }
    int GetHeight() const override { return 0; }
    void SetColor(Color) override {}
    void DrawLine(GPoint from, GPoint to, LineStyle style = LineStyle::Solid) override;
    void DrawBand(GPoint from, GPoint to, int thickness) override;
    void DrawRect(const GRect& rect, bool filled) override;
    void DrawEllipse(const GRect& rect, bool filled) override;
    void DrawSlur(const Slur& slur) override;
    void DrawBrace(const GRect& rect) override;
    void DrawBracket(const GRect& rect) override;
    void DrawPicture(GPoint lowerLeft, const Picture& picture) override;
    void DrawText(GPoint pen, std::string_view text, FontSlot slot) override;
    void DrawString(GPoint upperLeft, std::string_view text, const SystemFont& font) override;

protected:
    /// Takes in one piece of what is being drawn.
    virtual void Cover(const GRect& box);

private:
    std::vector<Drawn> m_boxes;
    /// Of the sign being recorded.
    std::optional<GRect> m_drawn;
};

/// Whether fewer than `clearance` free units lie between the two boxes; with 0, whether they share a unit.
constexpr bool Meet(const GRect& a, const GRect& b, int clearance = 0)
{
    return a.left - clearance <= b.right && b.left - clearance <= a.right && a.bottom - clearance <= b.top &&
           b.bottom - clearance <= a.top;
}

/// The box of what the sign draws, measured by drawing it once; none when it draws nothing.
std::optional<GRect> GetDrawnBox(DrawObject& sign);

}  // namespace partora
