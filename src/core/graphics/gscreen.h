/// The screen device: the music fonts, and drawing in the score's upward coordinates on the current view's canvas.
/// Without a canvas it measures and draws nothing, which is how a score is laid out for printing.
#pragma once

#include "base/service.h"
#include "core/graphics/screen_window.h"
#include "core/graphics/slur.h"
#include "core/view_state.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace partora {

class Mouse;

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

    /// The active window's client size less its margin; 0 without an active window. While drawing goes into a back
    /// buffer, the active window is the one that was active when the buffer was taken.
    int GetWidth() const override;
    int GetHeight() const override;

    /// The client size that score frames of each kind are opened with; 1000 x 900 for both when the screen is made.
    void SetWindowSize(bool partWindow, int width, int height);
    /// Opens a score frame of the configured size less the margin on each side, which becomes the current and the
    /// active window, and shows a full score or a part from now on. The title, when one is given, replaces the
    /// frame's own. The first call also makes the three back buffers.
    ScreenWindow* GOpen(std::optional<std::string_view> title, bool partWindow);
    /// A small window at a place on the screen, 2 wider and 18 higher than its content for its frame and caption.
    ScreenWindow* NewDrawArea(int x, int y, int width, int height, ScrObject& owner, std::string_view title);
    /// The view manager makes some frames for itself; the screen then knows them as well.
    void AddWindow(ScreenWindow& window);
    /// Removes the window that shows this image and closes it. Closing the current window also destroys its screen
    /// object. Without a window, or one that is already closed, it is reported and the current window selected.
    void GCloseWindow(const Canvas* window);
    /// Asks the frame to close itself; without one, the same report.
    void GCloseWindow(ScreenWindow* window);
    /// The current window becomes the active one, and nothing is the other window any more.
    ScreenWindow* GSelectCurrentWindow();
    /// Drawing goes to this window; when it is not the current one it is the other window too.
    void GSelectWindow(Canvas* window);
    /// The window other than the current one where drawing goes or went last; null when none.
    Canvas* GetOtherWindow() const { return m_otherWindow.Get(); }
    /// Kept for the windows that draw inside a part of their client area; drawing is not clipped by it.
    GRect SetClipRect(const GRect& rect) { return std::exchange(m_clip, rect); }

    /// Drawing goes into the frame's client image.
    void CreateClientDC(ScreenWindow& frame);
    /// Drawing goes nowhere.
    void DeleteDC();
    /// The same two, as a handler brackets its drawing on a frame's canvas.
    void BeginFrameDC(ScreenWindow& frame) { CreateClientDC(frame); }
    void EndFrameDC() { DeleteDC(); }
    /// 0 and 1 alternate as where a view is drawn, 2 keeps a copy; none before the first window opens.
    BackBuffer* GetBackBuffer(int index) const;
    /// Drawing goes into the buffer, with the active window's height for turning y over.
    void SetBackBuffer(BackBuffer& buffer);
    /// Exchanges the two alternating buffers and copies the whole of the one drawn in into the third.
    void SwapBuffers();
    /// Copies an area, whose upper left corner is (x, y) in the score's axis, from the same place of the buffer
    /// drawn in (`source` null), of the kept copy (the third buffer) or of another buffer to where drawing goes.
    void Blit(const BackBuffer* source, int x, int y, int width, int height);
    void DrawBitmap(const BackBuffer* source, int x, int y, int width, int height)
    {
        Blit(source, x, y, width, height);
    }

    float GetZoom() const { return *m_zoom; }
    void SetZoom(float zoom) { *m_zoom = zoom; }

    void SetColor(Color color) override { m_color = color; }
    /// A mode that is none of the four is reported, and copying is set.
    void SetDrwMode(DrawMode mode);

    void DrawPixel(GPoint point) override;
    /// At the point as it is, in the axis of the window, y downwards.
    void DrawPixelRaw(GPoint pixel);
    /// Leaves the pen at `to`, as a line drawn from the pen would.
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

    /// Where the next text is drawn: the pen of a bitmap font's text, the upper left corner of the text font's.
    void SetTextPos(GPoint point) { m_textPos = point; }
    void SetTextPos(int x, int y) { m_textPos = {x, y}; }
    /// In the current bitmap font, at the text position.
    void DrawText(std::string_view text) { DrawText(m_textPos, text, m_currentFont); }
    /// The desktop font of the texts that `DrawString` draws at the text position.
    void SetTextFont(const SystemFont& font) { m_textFont = font; }
    void DrawString(std::string_view text) { DrawString(m_textPos, text, m_textFont); }
    /// The text's extent in the text font; 0 where nothing is drawn.
    int GetStringWidth(std::string_view text) const;
    int GetStringHeight(std::string_view text) const;
    /// Its width and height scaled apart; `upperLeft` is the corner of the scaled text.
    void DrawScaledString(GPoint upperLeft, std::string_view text, const SystemFont& font, double xScale,
                          double yScale);
    void Draw3DFrame(const GRect& rect, bool raised);

    /// The canvas of the current view keeps the kind and shows it. The screen keeps the last kind set as well, with
    /// or without a canvas; 0 before any.
    void SetCursorKind(int kind);
    int GetCursorKind() const { return m_cursorKind; }

    /// The pointer's tracker that `GetMouse` answers from now on, unless a scope provides one of its own; null gives
    /// the program's own back.
    void SetMouse(Mouse* mouse) { m_mouse = mouse; }
    Mouse* GetMouse() const { return m_mouse; }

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

protected:
    bool IsDrawing() const override { return CurView().CurCanvas != nullptr; }

private:
    struct WindowSize {
        int width = 1000;
        int height = 900;
    };

    /// Where drawing would go on the active window.
    const Canvas* GetActiveWindow() const;
    bool IsBuffer(const Canvas* canvas) const;
    ScreenWindow* FindWindow(const Canvas& image) const;
    GPoint ToPixel(GPoint point) const { return {point.x, GetHeight() - point.y}; }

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
    GPoint m_textPos;
    SystemFont m_textFont;
    bool m_keyPending = false;
    int m_key = 0;
    int m_lastKey = 0;
    GPoint m_mousePos;
    int m_mouseBits = 0;
    bool m_mouseBitsRead = true;
    int m_cursorKind = 0;
    Mouse* m_mouse = nullptr;

    std::array<WindowSize, 2> m_windowSize{};  ///< full score, part
    std::vector<Handle<ScreenWindow>> m_windows;
    Handle<Canvas> m_otherWindow;
    GRect m_clip;
    std::array<std::unique_ptr<BackBuffer>, 3> m_buffers;
    BackBuffer* m_backContext = nullptr;   ///< the buffer that drawing went into last
    BackBuffer* m_savedContext = nullptr;  ///< the third buffer, once a swap has kept a copy
    Handle<Canvas> m_bufferWindow;         ///< the window active when drawing went into a buffer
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
