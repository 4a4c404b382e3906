#include "editor/views/score_canvas.h"

#include "core/graphics/gscreen.h"
#include "editor/views/canvas_painting.h"
#include "editor/views/response_times.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "symbols/editing_options.h"

#include <wx/dcclient.h>

namespace partora {

wxIMPLEMENT_DYNAMIC_CLASS(wxVORozodCanvas, wxScrolledWindow);

wxVORozodCanvas::wxVORozodCanvas(wxVORozodFrame& frame, KeboWindow& window, const ViewState& view)
    : wxScrolledWindow(&frame, 100, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE | wxBORDER_SUNKEN, "panel"),
      m_frame(&frame), m_window(&window), m_view(view)
{
    m_view.CurScrObject = &window;
    m_view.CurCanvas = &m_image;
    m_view.CurWindow = &frame;
    if (view.PartWindowActive())
        m_part = CurPartitura().parts.GetAt(view.CurPartView - 1);
    window.SetDrawArea(&m_image);
    window.SetViewSlot(view.CurViewIndex);
    m_image.SetChangeHandler([this] {
        if (!m_painting)
            Refresh(false);
    });

    SetBackgroundColour(*wxWHITE);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCURSOR_CROSS);
    m_image.SetCursorHandler(
        [this](int kind) { SetCursor(kind == Canvas::kBusyCursor ? wxCURSOR_WAIT : wxCURSOR_CROSS); });
    SetScrollRate(10, 10);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    for (const auto& [type, buttons] : {std::pair{wxEVT_MOTION, 0},
                                        {wxEVT_LEFT_DOWN, MouseBits::kLeftDown},
                                        {wxEVT_LEFT_DCLICK, MouseBits::kLeftDown},
                                        {wxEVT_LEFT_UP, MouseBits::kLeftUp},
                                        {wxEVT_RIGHT_DOWN, MouseBits::kRightDown},
                                        {wxEVT_RIGHT_DCLICK, MouseBits::kRightDown},
                                        {wxEVT_RIGHT_UP, MouseBits::kRightUp}})
        Bind(type, [this, buttons = buttons](wxMouseEvent& event) { OnMouse(event, buttons); });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) { MovePointer(std::nullopt); });

    for (const auto& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, [this](wxScrollWinEvent& event) { event.Skip(!m_window || !m_window->IsRunning()); });
}

std::optional<int> wxVORozodCanvas::GetShownPart() const
{
    if (!m_view.PartWindowActive())
        return 0;
    const int place = CurPartitura().parts.IndexOf(m_part.Get());
    return place >= 0 ? std::optional(place + 1) : std::nullopt;
}

bool wxVORozodCanvas::FollowPart()
{
    const std::optional<int> place = GetShownPart();
    if (!place) {
        if (m_window && !std::exchange(m_closing, true))
            m_frame->CallAfter([this] { m_frame->Close(true); });
        return false;
    }
    m_view.CurPartView = *place;
    if (IsCurrent())
        CurView().CurPartView = *place;
    return true;
}

void wxVORozodCanvas::SelectView()
{
    if (!m_window || !FollowPart())
        return;
    Views().SetCurrentFrame(*m_frame);
    if (!IsCurrent())
        CurView() = m_view;
}

void wxVORozodCanvas::RunInView(const std::function<void()>& action)
{
    if (FollowPart())
        RunToClose(action);
}

void wxVORozodCanvas::RunToClose(const std::function<void()>& action)
{
    if (!m_window)
        return;
    std::optional<ViewGuard> visit;
    if (!IsCurrent())
        visit.emplace(m_view);
    // An action that shows a dialog may see this canvas destroyed before it returns.
    const Handle<KeboWindow> window = m_window;
    ++s_runningActions;
    action();
    --s_runningActions;
    if (window && IsCurrent())
        KeepSettings();
}

void wxVORozodCanvas::RunForUser(const std::function<void()>& action)
{
    SelectView();
    RunInView([&] {
        BringUpToDate();
        action();
    });
}

wxVORozodCanvas::~wxVORozodCanvas()
{
    if (m_held)
        --s_runningActions;
}

void wxVORozodCanvas::Hold()
{
    SelectView();
    if (!m_window || !IsCurrent() || std::exchange(m_held, true))
        return;
    ++s_runningActions;
    Screen().GSelectCurrentWindow();
}

void wxVORozodCanvas::Release()
{
    if (!std::exchange(m_held, false))
        return;
    --s_runningActions;
    if (m_window && IsCurrent())
        KeepSettings();
}

void wxVORozodCanvas::KeepSettings()
{
    m_view.CurViewKind = CurView().CurViewKind;
    m_view.SeeBarlines = CurView().SeeBarlines;
    const bool lineBreakingChanged =
        std::exchange(m_view.LineBreakMode, CurView().LineBreakMode) != CurView().LineBreakMode;
    if (lineBreakingChanged) {
        m_frame->GetMenus().CheckItem(menu::kLineBreaking, m_view.LineBreakMode);
        RequestLayout();
    }

    // The first command after tracing was armed has passed it on from positioning to insertion.
    if (CurView().RuskaDebugMode == RuskaDebugMode::Running) {
        CurView().RuskaDebugMode = RuskaDebugMode::Off;
        Options().RuskaInsertionDebug = true;
        Views().CheckMenuItemAll(menu::kDebugInsertion, true);
        m_frame->GetMenus().CheckItem(menu::kDebugPositioning, false);
    }
    m_view.RuskaDebugMode = CurView().RuskaDebugMode;
}

void wxVORozodCanvas::RequestLayout()
{
    if (m_window)
        m_window->RequestLayout();
    Refresh(false);
}

void wxVORozodCanvas::BringUpToDate()
{
    const wxSize size = GetClientSize();
    ImageScore* image = m_window->GetImageScore();
    // The window is as large as the screen device draws: the client area less the image's margin. A new size waits
    // for its fitting while the view runs or auto fit is off.
    m_resized = m_window->Resize(size.x - Canvas::kMargin, size.y - Canvas::kMargin) || m_resized;
    if (m_resized && image && m_autoFit && !m_window->IsRunning()) {
        m_image.Resize(size.x, size.y);
        image->FitToWindow();
        m_resized = false;
    }
    if (m_window->NeedsLayout())
        m_window->Draw();
}

void wxVORozodCanvas::SetAutoFit(bool on)
{
    m_autoFit = on;
    if (on && m_resized)
        Refresh(false);
}

void wxVORozodCanvas::SetScrollUnits(ScrollUnits units, bool toTop)
{
    m_units = units;
    m_scrollToTop = m_scrollToTop || toTop;
}

void wxVORozodCanvas::FitScrollBars()
{
    // A side of the image that only fills the window must not hold a scroll bar open when the window shrinks. Where
    // the scroll area is smaller than the image, the window still scrolls over all of the image: none of the music
    // may be out of reach.
    constexpr int unit = ScreenWindow::kScrollUnit;
    // An image that is larger only by its margin, below and to the right of what is drawn, fits.
    const wxSize client = GetClientSize();
    const wxSize drawn(m_image.GetWidth() - Canvas::kMargin, m_image.GetHeight() - Canvas::kMargin);
    const wxSize size(std::max(m_units.across * unit, drawn.x > client.x ? m_image.GetWidth() : 0),
                      std::max(m_units.down * unit, drawn.y > client.y ? m_image.GetHeight() : 0));
    const bool toTop = std::exchange(m_scrollToTop, false);
    if (std::exchange(m_scrolledSize, size) == size && !toTop)
        return;
    // Not while the window paints.
    CallAfter([this, toTop] {
        SetVirtualSize(m_scrolledSize);
        if (toTop) {
            Scroll(0, 0);
            Refresh(false);
        }
    });
}

void wxVORozodCanvas::OnPaint()
{
    wxPaintDC context(this);
    DoPrepareDC(context);
    OnDraw(context);
}

void wxVORozodCanvas::OnDraw(wxDC& context)
{
    // A box that the layout shows has this canvas painted again from within.
    if (std::exchange(m_painting, true))
        return PaintCanvas(context, m_image);
    RunInView([&] {
        GScreen& screen = Screen();
        screen.SetClipRect(GRect({0, screen.GetHeight()}, {screen.GetWidth(), 0}));
        BringUpToDate();
        PaintWithMarker(context);
        PaintMarks(context, m_window->GetMarks());
        FitScrollBars();
    });
    m_painting = false;
    Responses().Painted();
    if (m_frame)
        m_frame->CanvasPainted();
}

/// The marker is in the image only while that is copied, so no redrawing of the score has to mind it.
void wxVORozodCanvas::PaintWithMarker(wxDC& context)
{
    m_window->TrackMarker(std::nullopt, m_pointer);
    PaintCanvas(context, m_image);
    m_window->TrackMarker(m_pointer, std::nullopt);
    m_image.Show();
}

void wxVORozodCanvas::MovePointer(std::optional<GPoint> point)
{
    constexpr int kMarkerReach = 20;
    for (const std::optional<GPoint>& place : {std::exchange(m_pointer, point), point}) {
        if (place && m_window && m_window->IsMarkerOn()) {
            const int x = CalcScrolledPosition({place->x, 0}).x;
            RefreshRect({x - kMarkerReach, 0, 2 * kMarkerReach, GetClientSize().y}, false);
        }
    }
}

void wxVORozodCanvas::OnMouse(const wxMouseEvent& event, int buttons)
{
    const bool leftPress = buttons == MouseBits::kLeftDown;
    if (leftPress) {
        Responses().Clicked();
        SetFocus();
    }
    // Whatever the mouse does over a view makes it the one that the user works in, the palettes' too; not while a
    // command of another view waits for a window of its own.
    if (leftPress || !IsAnyActionRunning())
        SelectView();
    RunInView([&] {
        BringUpToDate();
        const wxPoint pixel = CalcUnscrolledPosition(event.GetPosition());
        const GPoint point{pixel.x, m_image.FlipY(pixel.y)};
        Screen().SetMousePos({pixel.x, pixel.y});
        if (buttons != 0)
            Screen().SetMouseButtons(buttons);
        const ScrEvent dispatched = ScreenObjectList().DispatchEvent();
        if (dispatched.answer == ScrEvent::kCloseWindow)
            Screen().GCloseWindow(&m_image);
        else if (dispatched.moved)
            MovePointer(point);
    });
    // What a click did is shown at once, not at the toolkit's next frame.
    if (leftPress)
        Update();
}

}  // namespace partora
