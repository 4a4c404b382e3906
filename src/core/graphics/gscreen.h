/// The screen device: the music fonts, and drawing in the score's upward coordinates on the current view's canvas.
/// Without a canvas it measures and draws nothing, which is how a score is laid out for printing.
#pragma once

#include "base/service.h"
#include "core/graphics/slur.h"
#include "core/view_state.h"

namespace partora {

/// How drawing meets what is there, by the numbers that callers pass. In `Xor` mode, drawing the same thing twice
/// restores what was under it.
enum class DrawMode { Or = 0, And = 1, Copy = 3, Xor = 4 };

class GScreen : public GDevice {
public:
    /// Reads the five built-in fonts from the font directory.
    GScreen();

    /// An empty font for a slot that has none, or that does not exist.
    const GFont& GetFont(FontSlot slot) const;
    /// Fills a slot with a font that the rule file declares.
    bool LoadFont(FontSlot slot, const std::string& name, const FontSource& source);
    /// Takes a package's own music and text fonts.
    void ReloadFonts(const FontSource& source);
    /// Rereads the tables of the two music fonts from the font directory, and that of `slot` if it is a declared one.
    void ReloadFontTables(FontSlot slot);

    /// The canvas's size less its margin; 0 without a canvas.
    int GetWidth() const override;
    int GetHeight() const override;

    float GetZoom() const { return *m_zoom; }
    void SetZoom(float zoom) { *m_zoom = zoom; }

    void SetColor(Color color) override { m_color = color; }
    /// A mode that is none of the four is reported, and copying is set.
    void SetDrwMode(DrawMode mode);

    void DrawLine(GPoint from, GPoint to, LineStyle style = LineStyle::Solid) override;
    void DrawBand(GPoint from, GPoint to, int thickness) override;
    void DrawRect(const GRect& rect, bool filled) override;
    void DrawEllipse(const GRect& rect, bool filled) override;
    void DrawSlur(const Slur& slur) override { slur.Trace(*this); }
    void DrawBrace(const GRect& rect) override;
    void DrawBracket(const GRect& rect) override;
    void DrawPicture(GPoint lowerLeft, const Picture& picture) override;
    void DrawText(GPoint pen, std::string_view text, FontSlot slot) override;
    void DrawString(GPoint upperLeft, std::string_view text, const SystemFont& font) override;
    void Draw3DFrame(const GRect& rect, bool raised);

private:
    /// The canvas's context with the colour and mode set, and the y flip left to the caller; null without a canvas.
    cairo_t* BeginDrawing() const;

    std::array<GFont, kFontSlots + 1> m_fonts;  ///< The last stays empty.
    PerView<float> m_zoom{1};
    Color m_color = kForeColor;
    DrawMode m_mode = DrawMode::Copy;
};

inline GScreen& Screen()
{
    return Use<GScreen>();
}

/// Where symbols draw: the screen, unless a printer has been provided for a scope.
inline GDevice& CurDevice()
{
    GDevice* printer = Provide<GDevice>::Current();
    return printer ? *printer : Screen();
}

inline const GlyphMetrics& GetMetrics(Glyph glyph)
{
    return Screen().GetFont(glyph.font).GetMetrics(glyph.code);
}

/// Around the left end of the text's base line.
Extents MeasureText(std::string_view text, FontSlot slot);

/// With its reference point at `point`.
void DrawGlyph(GPoint point, Glyph glyph);
/// With the pen at `pen`, for the glyphs that are placed by another's reference.
void DrawGlyphAtPen(GPoint pen, Glyph glyph);

}  // namespace partora
