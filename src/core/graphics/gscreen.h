/// The screen device: the music fonts, and drawing in the score's upward coordinates on the current view's canvas.
/// Without a canvas it measures and draws nothing, which is how a score is laid out for printing.
#pragma once

#include "base/service.h"
#include "core/graphics/slur.h"
#include "core/view_state.h"

#include <utility>

namespace partora {

/// The button bits that the score canvases hand the screen's mouse inbox.
struct MouseBits {
    static constexpr int kRightDown = 8;
    static constexpr int kMiddleDown = 16;
    static constexpr int kLeftDown = 32;
    static constexpr int kRightUp = 64;
    static constexpr int kMiddleUp = 128;
    static constexpr int kLeftUp = 256;
};

/// How drawing meets what is there, by the numbers that callers pass. In `Xor` mode, drawing the same thing twice
/// restores what was under it.
enum class DrawMode { Or = 0, And = 1, Copy = 3, Xor = 4 };

class GScreen : public GDevice {
public:
    /// Reads the five built-in fonts from the font directory.
    GScreen();

    /// An empty font for a slot that has none, or that does not exist.
    const GFont& GetFont(FontSlot slot) const;
    /// The current font slot. Setting `FontSlot::None` changes nothing and answers it; any other slot answers the one
    /// that was current before. The slot is 0 when the screen is made.
    FontSlot SetFont(FontSlot slot);
    FontSlot GetFont() const { return m_currentFont; }
    /// Those of the blank of the current font.
    int GetFontAscent() const { return GetFont(m_currentFont).GetAscent(); }
    int GetFontHeight() const { return GetFont(m_currentFont).GetHeight(); }
    /// The sum of the advances of its characters in the current font.
    int GetTextWidth(std::string_view text) const { return GetFont(m_currentFont).GetTextWidth(text); }
    /// A glyph's metrics in a font slot. The codes of the upper half may come as negative characters, -1 for 255.
    int GetGlyphUp(int code, FontSlot slot) const { return GlyphMetricsOf(code, slot).up; }
    int GetGlyphDown(int code, FontSlot slot) const { return GlyphMetricsOf(code, slot).down; }
    int GetGlyphRight(int code, FontSlot slot) const { return GlyphMetricsOf(code, slot).right; }
    int GetGlyphLeft(int code, FontSlot slot) const { return GlyphMetricsOf(code, slot).left; }
    int GetGlyphRefX(int code, FontSlot slot) const { return GlyphMetricsOf(code, slot).ref.x; }
    int GetGlyphRefY(int code, FontSlot slot) const { return GlyphMetricsOf(code, slot).ref.y; }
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

    void DrawPixel(GPoint point) override;
    void DrawLine(GPoint from, GPoint to, LineStyle style = LineStyle::Solid) override;
    void DrawBand(GPoint from, GPoint to, int thickness) override;
    void DrawRect(const GRect& rect, bool filled) override;
    void DrawEllipse(const GRect& rect, bool filled) override;
    void DrawSlur(const Slur& slur) override { slur.Draw(*this); }
    void DrawBrace(const GRect& rect) override;
    void DrawBracket(const GRect& rect) override;
    void DrawPicture(GPoint lowerLeft, const Picture& picture) override;
    void DrawText(GPoint pen, std::string_view text, FontSlot slot) override;
    void DrawString(GPoint upperLeft, std::string_view text, const SystemFont& font) override;
    /// Its width and height scaled apart; `upperLeft` is the corner of the scaled text.
    void DrawScaledString(GPoint upperLeft, std::string_view text, const SystemFont& font, double xScale,
                          double yScale);
    void Draw3DFrame(const GRect& rect, bool raised);

    /// The canvas of the current view keeps the kind and shows it.
    void SetCursorKind(int kind);

    /// The key inbox. Taking the pending flag clears it; `GetKey` answers the key that came, or again the one read
    /// before when none has come since.
    void SetKey(int code)
    {
        m_keyPending = true;
        m_key = code;
    }
    bool TakeKeyPending() { return std::exchange(m_keyPending, false); }
    int GetKey();

    /// The mouse inbox, with the position in the window's own axis, y downwards.
    void SetMousePos(GPoint window) { m_mousePos = window; }
    void SetMouseButtons(int bits)
    {
        m_mouseBits = bits;
        m_mouseBitsRead = false;
    }
    /// The position in the score's axis, and the bits once; afterwards 1, 2 or 4 while the right, middle or left
    /// button was last pressed, else 0.
    int GetMouseState(GPoint& point);

private:
    const GlyphMetrics& GlyphMetricsOf(int code, FontSlot slot) const
    {
        return GetFont(slot).GetMetrics(static_cast<GlyphCode>(code < 0 ? code + 256 : code));
    }
    /// The canvas's context with the colour and mode set, and the y flip left to the caller; null without a canvas.
    cairo_t* BeginDrawing() const;

    std::array<GFont, kFontSlots + 1> m_fonts;  ///< The last stays empty.
    PerView<float> m_zoom{1};
    Color m_color = kForeColor;
    DrawMode m_mode = DrawMode::Copy;
    FontSlot m_currentFont = FontSlot::Music;
    bool m_keyPending = false;
    int m_key = 0;
    int m_lastKey = 0;
    GPoint m_mousePos;
    int m_mouseBits = 0;
    bool m_mouseBitsRead = true;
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
