/// The screen device: the music fonts, and drawing in the score's upward coordinates on the current view's canvas.
/// Without a canvas it measures and draws nothing, which is how a score is laid out for printing.
#pragma once

#include "base/service.h"
#include "core/graphics/color.h"
#include "core/graphics/gdevice.h"
#include "core/graphics/gfont.h"
#include "core/graphics/picture.h"
#include "core/graphics/system_font.h"
#include "core/view_state.h"

namespace partora {

/// In `Xor` mode, drawing the same thing twice restores what was under it.
enum class DrawMode { Copy, Xor };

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

    void SetColor(Color color) { m_color = color; }
    void SetDrwMode(DrawMode mode) { m_mode = mode; }

    void DrawPixel(GPoint point) { DrawLine(point, point); }
    void DrawLine(GPoint from, GPoint to, LineStyle style = LineStyle::Solid) override;
    /// A beam: the line from `from` to `to` and all down to `thickness` below it.
    void DrawBand(GPoint from, GPoint to, int thickness);
    /// The right and bottom borders are left out.
    void DrawRect(const GRect& rect, bool filled);
    void DrawEllipse(const GRect& rect, bool filled);
    void Draw3DFrame(const GRect& rect, bool raised);
    /// A picture without pixels is shown as a crossed box.
    void DrawPicture(GPoint lowerLeft, const Picture& picture);

    /// `pen` is the left end of the base line; the glyph's reference offset is the caller's to add.
    void DrawGlyph(GPoint pen, GlyphCode code, FontSlot slot = FontSlot::Music);
    void DrawText(GPoint pen, std::string_view text, FontSlot slot);
    void DrawString(GPoint upperLeft, std::string_view text, const SystemFont& font);

private:
    /// The canvas's context with the colour and mode set, and the y flip left to the caller; null without a canvas.
    cairo_t* BeginDrawing() const;

    std::array<GFont, kFontSlots + 1> m_fonts;  ///< The last stays empty.
    PerView<float> m_zoom{1};
    Color m_color = kForeColor;
    DrawMode m_mode = DrawMode::Copy;
};

inline GScreen& CurDevice()
{
    return Use<GScreen>();
}

inline const GlyphMetrics& GetGlyphMetrics(GlyphCode code, FontSlot slot = FontSlot::Music)
{
    return CurDevice().GetFont(slot).GetMetrics(code);
}

}  // namespace partora
