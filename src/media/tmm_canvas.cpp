/*
 * Lays out the media view and decides which of three things owns it: the content on show, an audio
 * player that may go on unseen behind it, or a docked score. SetContentFrame, Forget, Dock and
 * Undock change that state, with Replace swapping the body inside the content area, and
 * UpdateControls then points the navigation and transport bars at what is left. A docked score is
 * a window laid over the area's screen rectangle, so PlaceDockedScore has to run after moves and
 * resizes. The grip turns pointer movement into a new extra size for the whole window.
 */
#include "media/tmm_canvas.h"

#include "editor/views/score_frame.h"

#include <algorithm>
#include <array>
#include <wx/dcmemory.h>
#include <wx/utils.h>

namespace partora {
namespace {

constexpr int kGap = 6;
constexpr int kTreeWidth = 210;

// While one of these is on show, SetContentFrame keeps a new audio player out of the content area.
bool HidesAudioPlayer(ContentMode mode)
{
    return mode == ContentMode::Document || mode == ContentMode::Image || mode == ContentMode::Score;
}

}  // namespace

// The navigation bar is made before the transport bar, yet its callback uses m_transport. That
// works because the lambda reads the member when it is called, so it must not be called before
// this list is done.
TMMCanvas::TMMCanvas(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "MediaView"),
      m_frame(wxGetTopLevelParent(parent)), m_area(new wxPanel(this)), m_treeSlot(new wxBoxSizer(wxVERTICAL)),
      m_title(new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_END, "title")),
      m_counter(new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, {GetTextExtent("00000").x, -1}, 0, "counter")),
      m_close(MakeMediaButton(this, MediaIcon::Close, [this] { CloseContent(); })),
      m_navigation(new NavigationBar(this, [this] { m_transport->UpdateSlide(); })),
      m_transport(new TransportBar(this)),
      m_grip(new wxWindow(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(12, 12)), 0, "grip"))
{
    m_title->SetFont(GetFont().Bold());
    // GetViewSize builds on the best size, which includes this minimum, and GetExtraSize subtracts
    // the same constant: an area of 553 by 342 has an extra size of 100 by 0.
    m_area->SetMinSize(kBaseContentSize);
    m_area->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_area->Bind(wxEVT_PAINT, [this](wxEvent&) { PaintEmptyArea(); });
    m_area->Bind(wxEVT_SIZE, [this](wxEvent& event) {
        event.Skip();
        RebuildSkin();
        m_area->Refresh();
        // Deferred until the present resize has been dealt with, so that the score is placed by
        // the settled rectangle.
        CallAfter(&TMMCanvas::PlaceDockedScore);
    });
    Bind(wxEVT_SIZE, [this](wxEvent&) { LayoutControls(); });
    m_frame->Bind(wxEVT_MOVE, &TMMCanvas::OnFrameMoved, this);
    m_treeSlot->SetMinSize(FromDIP(kTreeWidth), -1);
    m_grip->SetCursor(wxCURSOR_SIZENWSE);
    m_grip->Bind(wxEVT_PAINT, [this](wxEvent&) { PaintGrip(); });
    m_grip->Bind(wxEVT_LEFT_DOWN, &TMMCanvas::OnGripMouse, this);
    m_grip->Bind(wxEVT_MOTION, &TMMCanvas::OnGripMouse, this);
    m_grip->Bind(wxEVT_LEFT_UP, &TMMCanvas::OnGripMouse, this);
    m_grip->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxEvent&) { m_gripDrag.reset(); });

    auto* heading = new wxBoxSizer(wxHORIZONTAL);
    heading->Add(m_title, 1, wxALIGN_CENTER_VERTICAL);
    heading->Add(m_counter, 0, wxALIGN_CENTER_VERTICAL);
    heading->Add(m_close);
    auto* controls = new wxBoxSizer(wxVERTICAL);
    controls->Add(m_navigation, 0, wxEXPAND);
    controls->Add(m_transport, 0, wxEXPAND);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(controls, 1, wxEXPAND);
    bottom->Add(m_grip, 0, wxALIGN_BOTTOM);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(heading, 0, wxEXPAND);
    right->Add(m_area, 1, wxEXPAND);
    right->Add(bottom, 0, wxEXPAND);
    auto* left = new wxBoxSizer(wxVERTICAL);
    // Without an action nothing is bound to the button, so its click travels up to the parent
    // windows under this identifier.
    left->Add(MakeMediaButton(this, MediaIcon::Menu, {}, kMediaMenuButtonId));
    left->Add(m_treeSlot, 1, wxEXPAND);
    SetSizer(new wxBoxSizer(wxHORIZONTAL));
    GetSizer()->Add(left, 0, wxEXPAND | wxALL, kGap);
    GetSizer()->Add(right, 1, wxEXPAND | (wxALL & ~wxLEFT), kGap);
    UpdateControls();
    Hide();
}

TMMCanvas::~TMMCanvas()
{
    for (ContentFrame* frame : {m_content.Get(), m_player.Get()}) {
        if (frame)
            frame->Dismiss();
    }
}

bool TMMCanvas::ResizeTo(wxSize extra)
{
    // The whole view is measured against the display, tree and controls included, and a refusal
    // comes before anything has changed.
    const wxSize view = GetViewSize(extra), screen = wxGetDisplaySize();
    if (extra.x < 0 || extra.y < 0 || view.x > screen.x || view.y > screen.y)
        return false;
    m_frame->SetClientSize(view);
    m_frame->Layout();
    return true;
}

void TMMCanvas::SetResizable(bool resizable)
{
    // OnGripMouse checks that the grip is enabled only at the press, so a drag under way has to be
    // dropped here.
    m_gripDrag.reset();
    m_grip->Enable(resizable);
    m_grip->Refresh();
}

bool TMMCanvas::IsResizable() const
{
    return m_grip->IsEnabled();
}

void TMMCanvas::OnGripMouse(wxMouseEvent& event)
{
    if (event.LeftDown() && m_grip->IsEnabled()) {
        m_gripDrag = {m_grip->ClientToScreen(event.GetPosition()), GetExtraSize()};
        m_grip->CaptureMouse();
        return;
    }
    if (!m_gripDrag || !(event.Dragging() || event.LeftUp()))
        return;
    // The grip moves with the view, and an event that came before the last resize took effect is placed on the grip
    // as it was: read against the grip as it is now, it would run the view ahead of the pointer.
    const wxPoint pointer = wxGetMousePosition();
    // Reckoned from the press, not from the last event, so refused or late resizes add up to no
    // drift. Pressed at (800, 600) with an extra of (100, 50), a pointer now at (830, 590) wants
    // (130, 40).
    const wxSize wanted = m_gripDrag->second + wxSize(pointer.x - m_gripDrag->first.x, pointer.y - m_gripDrag->first.y);
    if (auto* frame = dynamic_cast<MediaViewFrame*>(m_frame)) {
        // The frame takes a difference from the present size: wanting (130, 40) at (120, 50) gives
        // a step of (10, -10).
        const wxSize step = wanted - GetExtraSize();
        frame->ResizeMediaView(step.x, step.y);
    } else {
        ResizeTo(wanted);
    }
    if (event.LeftUp()) {
        m_gripDrag.reset();
        // The capture may have been lost meanwhile, and wxWidgets does not allow releasing one
        // that is not held.
        if (m_grip->HasCapture())
            m_grip->ReleaseMouse();
    }
}

/// Three strokes across the corner, greyed while the size is kept.
void TMMCanvas::PaintGrip()
{
    wxPaintDC dc(m_grip);
    const wxSize size = m_grip->GetClientSize();
    dc.SetPen(wxSystemSettings::GetColour(m_grip->IsEnabled() ? wxSYS_COLOUR_BTNSHADOW : wxSYS_COLOUR_BTNFACE));
    for (int stroke = 1; stroke <= 3; ++stroke) {
        // On a grip of 12 by 12 the strokes start at 3, 6 and 9, the first running from (3, 11) to
        // (11, 3).
        const int from = size.x * stroke / 4;
        dc.DrawLine(from, size.y - 1, size.x - 1, from);
    }
}

// A tree already held goes back to its former parent first, also when another takes its place. Its
// former sizer does not get it back here.
void TMMCanvas::AttachWindow(wxWindow* tree)
{
    if (m_tree) {
        m_treeSlot->Detach(m_tree);
        m_tree->Reparent(m_treeParent);
    }
    if ((m_tree = tree)) {
        m_treeParent = tree->GetParent();
        if (wxSizer* sizer = tree->GetContainingSizer())
            sizer->Detach(tree);
        tree->Reparent(this);
        // A height of 1 keeps the tree's own best height out of the view's best size, on which
        // GetViewSize relies.
        tree->SetMinSize({FromDIP(kTreeWidth), 1});
        m_treeSlot->Add(tree, 1, wxEXPAND);
    }
    Layout();
}

ContentMode TMMCanvas::GetContentMode() const
{
    return m_score.GetFrame() ? ContentMode::Score : m_content ? m_content->GetMode() : ContentMode::Nothing;
}

// Content with a playback of its own ends the separate player, while a picture without one leaves
// it sounding. An audio player that arrives while an image is shown just becomes m_player. Null
// empties the area but closes neither the player nor a docked score.
void TMMCanvas::SetContentFrame(ContentFrame* content)
{
    const ContentMode mode = content ? content->GetMode() : ContentMode::Nothing;
    if (mode == ContentMode::AudioPlayer)
        m_player = content;
    else if (m_player && content && content->GetPlayback())
        m_player->Dismiss();

    if (mode != ContentMode::AudioPlayer || !HidesAudioPlayer(GetContentMode())) {
        if (m_score.GetFrame() && content)
            m_score.GetFrame()->Close();
        Replace(content);
    }
    UpdateControls();
}

void TMMCanvas::Replace(ContentFrame* content)
{
    // m_content names the new frame before the old one is dismissed, so a call of Forget for the
    // old one cannot clear the new.
    ContentFrame* old = std::exchange(m_content, content).Get();
    if (old == content)
        return;
    // Clear without an argument detaches the body from the sizer and does not destroy it.
    m_area->GetSizer()->Clear();
    if (old)
        old->GetBody().Hide();
    if (old && m_player != old)
        old->Dismiss();
    if (content) {
        m_area->GetSizer()->Add(&content->GetBody(), 1, wxEXPAND);
        content->GetBody().Show();
    }
    m_area->Layout();
}

// The order matters: m_player is cleared first so that the departing frame is not shown again, and
// m_content before Replace so that it is not dismissed a second time. When other content leaves,
// the unseen player returns to the area.
void TMMCanvas::Forget(const ContentFrame& frame)
{
    if (m_player == &frame)
        m_player = nullptr;
    if (m_content == &frame) {
        frame.GetBody().Hide();
        m_content = nullptr;
        m_area->GetSizer()->Clear();
        Replace(m_player.Get());
    }
    UpdateControls();
}

void TMMCanvas::CloseContent()
{
    if (m_score.GetFrame())
        m_score.GetFrame()->Close();
    else if (m_content)
        m_content->Dismiss();
}

void TMMCanvas::CloseContentFrame()
{
    // Equal handles mean that the player itself is on show, or that there is nothing to close.
    if (m_score.GetFrame() || m_content != m_player)
        CloseContent();
}

void TMMCanvas::SetSlideStart(int start)
{
    m_transport->SetSlideStart(start);
}

void TMMCanvas::SetSlideRange(int range)
{
    m_transport->SetSlideRange(range);
}

void TMMCanvas::SetSlidePosition(int position)
{
    m_transport->SetSlidePosition(position);
}

void TMMCanvas::UpdateSlide()
{
    m_transport->UpdateSlide();
}

// The two bars may serve different subjects: with an image over an unseen player, the navigation
// steps through images while the transport works the player. A player comes before a docked score
// too. Content without a playback leaves the transport greyed.
void TMMCanvas::UpdateControls()
{
    const ContentFrame* sounding = m_player ? m_player.Get() : m_content.Get();
    m_transport->SetPlayback(sounding ? sounding->GetPlayback() : m_score.GetFrame() ? &m_score : nullptr);
    m_navigation->SetSubject(m_score.GetFrame() ? &m_score : static_cast<Browsable*>(m_content.Get()));
    m_title->SetLabelText(m_score.GetFrame() ? m_score.GetFrame()->GetTitle() : m_content ? m_content->GetTitle() : "");
    m_close->Enable(GetContentMode() != ContentMode::Nothing);
}

void TMMCanvas::ShowPageControls()
{
    m_navigation->SetSubject(nullptr);
    m_transport->SetPlayback(m_player ? m_player->GetPlayback() : nullptr);
}

void TMMCanvas::ShowPerformanceControls()
{
    // Dock also queues its UpdateControls. Queued calls run in order, so this one must be
    // requested after docking for its changes to last.
    CallAfter([this] {
        for (const int id : {1, 2, 3, 4, 5, 6, 12})
            FindControl(id)->Disable();
        SetPlayState(1);
        RefreshPlayButton();
    });
}

void TMMCanvas::Dock(wxVORozodFrame& score)
{
    // Emptied before the score is set: other content is dismissed, but an audio player stays on as
    // m_player and can return in Undock.
    Replace(nullptr);
    m_score.SetFrame(&score);
    PlaceDockedScore();
    CallAfter(&TMMCanvas::UpdateControls);
}

void TMMCanvas::Undock()
{
    m_score.SetFrame(nullptr);
    ShowCounter("");
    if (!m_content)
        Replace(m_player.Get());
    UpdateControls();
}

void TMMCanvas::ShowCounter(std::string_view text)
{
    m_counter->SetLabelText(ToWx(text));
    // The slider and time thus follow the beat as well as the bar's own timer.
    m_transport->UpdateSlide();
}

void TMMCanvas::PlaceDockedScore()
{
    if (m_score.GetFrame())
        m_score.GetFrame()->SetSize(m_area->GetScreenRect());
}

void TMMCanvas::OnFrameMoved(wxMoveEvent& event)
{
    event.Skip();
    PlaceDockedScore();
}

wxWindow* TMMCanvas::FindControl(int id) const
{
    // The order is that of the control numbers, so 1 gives "start" and 10 gives "play", while 0
    // and 15 give null. The names must match those that the controls are given when they are made.
    static constexpr std::array kNames{"start",  "fastback", "previous", "next",   "fastforward", "end",    "zoomout",
                                       "zoomin", "stop",     "play",     "slower", "position",    "faster", "volume"};
    if (id < 1 || id > std::ssize(kNames))
        return nullptr;
    return FindWindowByName(kNames[id - 1], const_cast<TMMCanvas*>(this));
}

void TMMCanvas::SetPlayState(int state)
{
    m_transport->SetPlayState(state);
}

int TMMCanvas::GetPlayState() const
{
    return m_transport->GetPlayState();
}

void TMMCanvas::RefreshPlayButton()
{
    m_transport->RefreshPlayButton();
}

void TMMCanvas::LayoutControls()
{
    Layout();
    PlaceDockedScore();
}

/// A staff on a dark ground.
void TMMCanvas::RebuildSkin()
{
    constexpr int kSpace = 14;
    const wxRect area = m_area->GetClientRect();
    // A bitmap needs at least one pixel each way, and the area may have none.
    m_skin = wxBitmap(std::max(area.width, 1), std::max(area.height, 1));
    wxMemoryDC dc(m_skin);
    dc.GradientFillLinear(area, {0x33, 0x41, 0x55}, {0x1B, 0x24, 0x31}, wxSOUTH);
    dc.SetPen(wxColour(0x55, 0x66, 0x7E));
    // Five lines around the middle: at a height of 342 they lie at 143, 157, 171, 185 and 199.
    for (int line = -2; line <= 2; ++line)
        dc.DrawLine(area.width / 8, area.height / 2 + line * kSpace, area.width * 7 / 8,
                    area.height / 2 + line * kSpace);
}

void TMMCanvas::PaintEmptyArea()
{
    wxPaintDC dc(m_area);
    // A paint may come before the size event that would have drawn the ground to fit.
    if (!m_skin.IsOk() || m_skin.GetSize() != m_area->GetClientSize())
        RebuildSkin();
    dc.DrawBitmap(m_skin, 0, 0);
}

}  // namespace partora
