/// A device that draws nothing and keeps the rectangle that the drawing would have inked, so that a page can be
/// checked against its paper before it is printed.
#pragma once

#include "core/graphics/gdevice.h"

#include <optional>

namespace partora {

class InkBounds : public GDevice {
public:
    /// Nothing until something visible was drawn.
    const std::optional<GRect>& Get() const { return m_ink; }

    int GetWidth() const override { return 0; }
    int GetHeight() const override { return 0; }
    void SetColor(Color color) override { m_color = color; }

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

private:
    void Add(const GRect& rect);

    Color m_color = kForeColor;
    std::optional<GRect> m_ink;
};

}  // namespace partora
