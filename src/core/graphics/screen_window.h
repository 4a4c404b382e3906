/// The windows of the program as the screen device knows them: frames of the toolkit, each showing one image. The
/// view manager makes and removes them; the engine opens, selects and closes them through the screen device.
#pragma once

#include "base/handle.h"
#include "core/graphics/canvas.h"
#include "core/graphics/geometry.h"

#include <string_view>

namespace partora {

class ScrObject;

/// The scroll area of a frame, counted in units of `ScreenWindow::kScrollUnit` pixels each way.
struct ScrollUnits {
    int across = 0;
    int down = 0;

    friend constexpr bool operator==(const ScrollUnits&, const ScrollUnits&) = default;
};

/// A frame: the image that its client area shows, where it stands on the screen, and how it closes.
class ScreenWindow : public Watchable {
public:
    virtual ~ScreenWindow() = default;

    /// What its client area shows; drawing goes there while it is the active window.
    virtual Canvas& GetClientImage() = 0;
    /// Of its outer corner, in screen pixels.
    virtual GPoint GetScreenPos() const = 0;
    virtual void SetCaption(std::string_view title) = 0;
    /// As when the user closes it with its close box.
    virtual void CloseSelf() = 0;

    /// The side of a scroll unit, in pixels.
    static constexpr int kScrollUnit = 10;
    /// As the layout last set it; none for a window that does not scroll.
    virtual ScrollUnits GetScrollUnits() const { return {}; }
    /// Scrolled back to the top and painted again, or left where it is and not painted again. A window never scrolls
    /// less than the whole of its image.
    virtual void SetScrollUnits(ScrollUnits /*units*/, bool /*toTop*/) {}
};

/// The view manager, for the screen device. Without one no window opens.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    /// A score frame whose client area is of that size, titled; null when none could be made.
    virtual ScreenWindow* NewScoreFrame(int /*width*/, int /*height*/, bool /*partWindow*/, std::string_view /*title*/)
    {
        return nullptr;
    }
    /// A small window whose outer corner is at a place on the screen, of that outer size, owned by the screen object.
    virtual ScreenWindow* NewDrawArea(GPoint /*at*/, int /*width*/, int /*height*/, ScrObject& /*owner*/,
                                      std::string_view /*title*/)
    {
        return nullptr;
    }
    /// Takes the window out of the view manager and closes it; it may be gone when this returns.
    virtual void RemoveWindow(ScreenWindow& /*window*/) {}
    /// Takes the screen object that belongs to the window out of its list and destroys it.
    virtual void DeleteScreenObjectOf(ScreenWindow& /*window*/) {}
    /// No score frame is the one the user works in.
    virtual void ClearCurrentFrame() {}
};

/// An off-screen image of the largest window, for drawing a view before it is shown.
class BackBuffer {
public:
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 1200;

    Canvas& GetImage() { return m_image; }
    const Canvas& GetImage() const { return m_image; }

private:
    Canvas m_image{kWidth, kHeight};
};

}  // namespace partora
