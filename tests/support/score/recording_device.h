/// A device that keeps what is drawn on it, for tests of the drawing itself. It stands in for the screen while it
/// lives; the glyphs still take their metrics from the screen's fonts.
#pragma once

#include "core/graphics/gscreen.h"
#include "core/graphics/slur.h"

#include <vector>

namespace partora {

class RecordingDevice : public GDevice {
public:
    struct DrawnGlyph {
        GlyphCode code;
        GPoint point;  ///< where its reference point lies
    };
    struct Stroke {
        GPoint from;
        GPoint to;
        int thickness = 0;  ///< 0 for a line
    };

    std::vector<DrawnGlyph> glyphs;  ///< of the music font
    std::vector<std::string> texts;  ///< in any other font
    std::vector<GPoint> textPens;    ///< where each of them starts
    std::vector<Stroke> lines;
    std::vector<LineStyle> lineStyles;  ///< of each of them
    std::vector<GPoint> pixels;
    std::vector<Stroke> bands;
    std::vector<GRect> filledRects;
    struct Outline {
        GRect rect;
        Color color;  ///< the device's colour as it was drawn
    };
    std::vector<Outline> outlines;  ///< rectangles drawn unfilled
    std::vector<GRect> ellipses;
    std::vector<Slur> slurs;
    std::vector<GRect> brackets;                   ///< braces too
    std::vector<Color> slurColors;                 ///< the device's colour as each slur was drawn
    std::vector<Color> textColors;                 ///< and as each text was
    std::vector<std::pair<GPoint, int>> pictures;  ///< where each stands, and its height
    Color color = kForeColor;

    /// In the order drawn.
    std::vector<DrawnGlyph> GlyphsOf(Glyph wanted) const
    {
        std::vector<DrawnGlyph> found;
        std::ranges::copy_if(glyphs, std::back_inserter(found),
                             [&](const DrawnGlyph& glyph) { return glyph.code == wanted.code; });
        return found;
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        std::ranges::transform(glyphs, std::back_inserter(codes), &DrawnGlyph::code);
        return codes;
    }

    int GetWidth() const override { return Screen().GetWidth(); }
    int GetHeight() const override { return Screen().GetHeight(); }
    void SetColor(Color drawn) override { color = drawn; }
    void DrawPixel(GPoint point) override { pixels.push_back(point); }
    void DrawLine(GPoint from, GPoint to, LineStyle style) override
    {
        lines.push_back({from, to});
        lineStyles.push_back(style);
    }
    void DrawBand(GPoint from, GPoint to, int thickness) override { bands.push_back({from, to, thickness}); }
    void DrawRect(const GRect& rect, bool filled) override
    {
        if (filled)
            filledRects.push_back(rect);
        else
            outlines.push_back({rect, color});
    }
    void DrawEllipse(const GRect& rect, bool) override { ellipses.push_back(rect); }
    void DrawSlur(const Slur& slur) override
    {
        slurs.push_back(slur);
        slurColors.push_back(color);
    }
    void DrawBrace(const GRect& rect) override { brackets.push_back(rect); }
    void DrawBracket(const GRect& rect) override { brackets.push_back(rect); }
    void DrawPicture(GPoint corner, const Picture& picture) override { pictures.emplace_back(corner, picture.height); }
    void DrawText(GPoint pen, std::string_view text, FontSlot slot) override
    {
        if (slot != FontSlot::Music || text.size() != 1) {
            texts.emplace_back(text);
            textPens.push_back(pen);
            textColors.push_back(color);
            return;
        }
        const auto code = static_cast<GlyphCode>(static_cast<unsigned char>(text[0]));
        glyphs.push_back({code, pen - GetMetrics(Glyph{code, FontSlot::Music}).ref});
    }
    void DrawString(GPoint pen, std::string_view text, const SystemFont&) override
    {
        texts.emplace_back(text);
        textPens.push_back(pen);
    }

private:
    Provide<GDevice> m_provided{*this};
};

}  // namespace partora
