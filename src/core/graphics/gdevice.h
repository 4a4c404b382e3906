/// What symbols draw on: the screen or the printer. Coordinates are those of the score, with y growing upwards.
#pragma once

#include "core/graphics/color.h"
#include "core/graphics/gfont.h"
#include "core/graphics/picture.h"
#include "core/graphics/system_font.h"

#include <cstdint>
#include <vector>

namespace partora {

class Slur;

/// The upper half of a brace `width` columns wide, from its middle row to its end `half` rows above: bit j of a row
/// is set where column j, counted from the left, is drawn. The lower half is its mirror image.
std::vector<std::uint32_t> GetBraceShape(int half, int width);

enum class LineStyle { Solid = 0, Dashed = 1, Dotted = 2 };

class GDevice {
public:
    virtual ~GDevice() = default;

    /// Only the printer has pages.
    virtual void EndPage() {}

    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;

    /// How many colours both devices offer.
    int NumColours() const { return 256; }
    virtual void SetColor(Color color) = 0;

    /// Only the screen draws single pixels.
    virtual void DrawPixel(GPoint /*point*/) {}
    /// Lines of the printer, each a line of its file; the screen draws its lines with `DrawLine` alone.
    virtual void LineToXY(int /*x*/, int /*y*/) {}
    virtual void LineToPoint(GPoint /*point*/) {}
    virtual void LineFromTo(GPoint /*from*/, GPoint /*to*/) {}
    /// Both ends are drawn.
    virtual void DrawLine(GPoint from, GPoint to, LineStyle style = LineStyle::Solid) = 0;
    /// A beam whose upper edge runs from `from` to `to`; with a negative thickness that is its lower edge.
    virtual void DrawBand(GPoint from, GPoint to, int thickness) = 0;
    /// The right and bottom borders are left out.
    virtual void DrawRect(const GRect& rect, bool filled) = 0;
    virtual void DrawEllipse(const GRect& rect, bool filled) = 0;
    virtual void DrawSlur(const Slur& slur) = 0;
    virtual void DrawBrace(const GRect& rect) = 0;
    /// Along the left side of `rect`, with hooks that reach beyond it.
    virtual void DrawBracket(const GRect& rect) = 0;
    /// A picture without pixels is shown as a crossed box.
    virtual void DrawPicture(GPoint lowerLeft, const Picture& picture) = 0;
    /// In a bitmap font; `pen` is the left end of the base line.
    virtual void DrawText(GPoint pen, std::string_view text, FontSlot slot) = 0;
    virtual void DrawString(GPoint upperLeft, std::string_view text, const SystemFont& font) = 0;

    void MoveTo(GPoint point) { m_pen = point; }
    /// Where nothing is drawn, the pen stays where it was.
    void LineTo(GPoint point, LineStyle style = LineStyle::Solid)
    {
        if (!IsDrawing())
            return;
        DrawLine(m_pen, point, style);
        m_pen = point;
    }

protected:
    /// The screen draws nowhere while no canvas is chosen.
    virtual bool IsDrawing() const { return true; }

private:
    GPoint m_pen;
};

}  // namespace partora
