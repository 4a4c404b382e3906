/// The image that a window shows. The screen device draws into it; the window's paint handler only copies it.
#pragma once

#include "base/files.h"
#include "base/handle.h"
#include "core/graphics/color.h"

#include <functional>
#include <memory>

using cairo_t = struct _cairo;
using cairo_surface_t = struct _cairo_surface;

namespace partora {

class Canvas : public Watchable {
public:
    /// The score keeps this much of a window's width and height free.
    static constexpr int kMargin = 6;

    /// The size is the window's client size, in pixels. It starts white.
    Canvas(int width, int height);

    /// Leaves it white when the size changes.
    void Resize(int width, int height);
    void Clear(Color color = kWindowBackColor);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    /// Turns a y of the score into a pixel row, and a row into a y.
    int FlipY(int y) const { return m_height - kMargin - y; }

    /// Copies the pixels of an area of `source` to the same place here, as they are.
    void CopyArea(const Canvas& source, int column, int row, int width, int height);

    /// As 0xRRGGBB; white outside the image.
    std::uint32_t GetPixel(int column, int row) const;
    [[nodiscard]] bool WritePng(const Path& path) const;

    /// Called at the first change after each `Show`, so that the window can ask for a repaint.
    void SetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

    /// The pointer over the window: `kBusyCursor` for the hourglass, any other kind for the cross-hair. The window
    /// shows each kind it is handed.
    static constexpr int kBusyCursor = 1;
    void SetCursorKind(int kind)
    {
        m_cursorKind = kind;
        if (m_onCursor)
            m_onCursor(kind);
    }
    int GetCursorKind() const { return m_cursorKind; }
    void SetCursorHandler(std::function<void(int)> handler) { m_onCursor = std::move(handler); }
    /// The image, for copying to the window.
    cairo_surface_t* Show();
    /// The context, for changing the image.
    cairo_t* Edit();

private:
    int m_width = 0;
    int m_height = 0;
    std::shared_ptr<cairo_t> m_context;
    std::function<void()> m_onChange;
    bool m_changed = false;
    int m_cursorKind = 0;
    std::function<void(int)> m_onCursor;
};

}  // namespace partora
