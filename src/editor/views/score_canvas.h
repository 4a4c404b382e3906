/// The drawing surface of a score frame. It keeps the frame's view and the image that the score draws into, and is
/// where the mouse enters the editor.
#pragma once

#include "editor/lectern/kebo_window.h"

#include <wx/scrolwin.h>

namespace partora {

class wxVORozodFrame;

class wxVORozodCanvas : public wxScrolledWindow {
public:
    /// Made by class name it shows nothing and takes no events.
    wxVORozodCanvas() = default;
    wxVORozodCanvas(wxVORozodFrame& frame, KeboWindow& window, const ViewState& view);
    ~wxVORozodCanvas() override;

    /// Null once the frame has closed.
    KeboWindow* GetWindow() const { return m_window.Get(); }
    const ViewState& GetView() const { return m_view; }
    /// The place of the part that this view shows, from 1, wherever parts have since moved; 0 for the full score.
    /// None when its part was cut: the frame then closes.
    std::optional<int> GetShownPart() const;
    const Canvas& GetImage() const { return m_image; }
    Canvas& GetImage() { return m_image; }

    /// Makes this the view that the user works in: the current one from now on.
    void SelectView();
    /// Runs `action` in this view and keeps what it does to the view's settings. The view that was current is so again
    /// afterwards. Nothing runs once the frame has closed.
    void RunInView(const std::function<void()>& action);
    /// As `RunInView`, also when the part that the view showed is gone.
    void RunToClose(const std::function<void()>& action);
    /// Selects the view, and runs `action` in it.
    void RunForUser(const std::function<void()>& action);
    /// In whichever view.
    static bool IsAnyActionRunning() { return s_runningActions > 0; }

    /// Selects the view, and keeps it the one that is drawn into, whichever frame the user activates, until `Release`:
    /// for a window beside the score that draws into it outside the canvas's own handlers.
    void Hold();
    void Release();

    void RequestLayout();
    /// An image score is fitted to the window after every change of its size while this is on.
    void SetAutoFit(bool on);

    /// The scroll area that the layout asks for, in 10 by 10 pixel units. The window scrolls over that area, or over
    /// the whole image where that is larger, and the image stays at the top left.
    ScrollUnits GetScrollUnits() const { return m_units; }
    void SetScrollUnits(ScrollUnits units, bool toTop);

    /// Draws the view into the context, in this view. The paint handler calls it with its paint context.
    void OnDraw(wxDC& context) override;

private:
    /// A palette's click leaves the view slot at 0 and the canvas current: then the view is selected again.
    bool IsCurrent() const { return CurView().CurCanvas == &m_image && CurView().CurViewIndex == m_view.CurViewIndex; }
    /// Brings the view's part place up to date, or closes the frame when the part is gone.
    bool FollowPart();
    void KeepSettings();
    void BringUpToDate();
    /// Scroll bars come and go with a scroll area or an image that is larger than the window.
    void FitScrollBars();
    void MovePointer(std::optional<GPoint> point);
    void PaintWithMarker(wxDC& context);

    void OnPaint();
    /// `buttons` are the screen device's bits of the button that changed; none for a move.
    void OnMouse(const wxMouseEvent& event, int buttons);

    static inline int s_runningActions = 0;

    wxVORozodFrame* m_frame = nullptr;
    Handle<KeboWindow> m_window;
    Handle<Spartito> m_part;  ///< of a part view
    Canvas m_image{1, 1};
    ViewState m_view;
    wxSize m_scrolledSize;
    ScrollUnits m_units;
    bool m_scrollToTop = false;       ///< once the new scroll area is set
    std::optional<GPoint> m_pointer;  ///< while it is over this canvas
    bool m_autoFit = true;
    bool m_resized = false;  ///< since the image score was last fitted
    bool m_painting = false;
    bool m_closing = false;
    bool m_held = false;

    wxDECLARE_DYNAMIC_CLASS(wxVORozodCanvas);
};

}  // namespace partora
