/*
 * Provides the frame shared by players and viewers, and the bar of step and zoom buttons. A frame
 * either stands alone or lends its body to a media view, and m_view decides between the two
 * throughout. Changes of playback or subject go through UpdateControls, which passes them to
 * whichever bars exist and to the view.
 */
#include "media/content_frame.h"

#include "media/tmm_canvas.h"

namespace partora {

NavigationBar::NavigationBar(wxWindow* parent, Action moved) : wxPanel(parent), m_moved(std::move(moved))
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The step number doubles as MediaIcon value and as index into m_steps, so the first six icons
    // must keep the order of MediaStep.
    for (int step = 0; step <= static_cast<int>(MediaStep::End); ++step) {
        row->Add(m_steps.emplace_back(MakeMediaButton(this, static_cast<MediaIcon>(step), [this, step] {
            // Needs no null check, as SetSubject disables the buttons when there is no subject.
            m_subject->Go(static_cast<MediaStep>(step));
            if (m_moved)
                m_moved();
        })));
    }
    row->AddStretchSpacer();
    row->Add(m_zooms.emplace_back(MakeMediaButton(this, MediaIcon::ZoomOut, [this] { m_subject->Zoom(-1); })));
    row->Add(m_zoomText = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, {GetTextExtent("1000%").x, -1},
                                           wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL, "zoom"),
             0, wxALIGN_CENTER_VERTICAL);
    row->Add(m_zooms.emplace_back(MakeMediaButton(this, MediaIcon::ZoomIn, [this] { m_subject->Zoom(+1); })));
    SetSizer(row);
    SetSubject(nullptr);
}

void NavigationBar::SetSubject(Browsable* subject)
{
    m_subject = subject;
    for (std::size_t step = 0; step < m_steps.size(); ++step)
        m_steps[step]->Enable(subject && subject->CanGo(static_cast<MediaStep>(step)));
    const int zoom = subject ? subject->GetZoomPercent() : 0;
    for (wxButton* button : m_zooms)
        button->Enable(zoom != 0);
    m_zoomText->SetLabelText(zoom != 0 ? Format("%d%%", zoom) : "");
}

ContentFrame::ContentFrame(TMMCanvas* view, ContentMode mode, std::string_view title, wxSize size)
    : wxFrame(nullptr, wxID_ANY, ToWx(title), wxDefaultPosition, size), m_view(view), m_mode(mode),
      m_body(new wxPanel(view ? view->GetContentArea() : static_cast<wxWindow*>(this)))
{
    Bind(wxEVT_CLOSE_WINDOW, [this](wxEvent&) { Dismiss(); });
    m_body->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_body->Show(!view);
    if (view || mode == ContentMode::Document)
        return;
    // Documents have returned above and have no bar, so both bar pointers may be null later.
    if (mode == ContentMode::Image)
        m_body->GetSizer()->Add(m_navigation = new NavigationBar(m_body), 0, wxEXPAND);
    else
        m_body->GetSizer()->Add(m_transport = new TransportBar(m_body), 0, wxEXPAND);
    Centre();
}

ContentFrame::~ContentFrame()
{
    if (m_view)
        m_view->Forget(*this);
    m_playback.reset();
    // An embedded body is a child of the view, not of this frame, so it must be deleted here. The
    // weak reference is null if the view has already destroyed it.
    delete m_body.get();
}

void ContentFrame::SetContent(wxWindow* content)
{
    // Index 0 puts the content above the bar that the constructor added, and proportion 1 gives it
    // the spare height.
    m_body->GetSizer()->Insert(0, content, 1, wxEXPAND);
}

void ContentFrame::SetPlayback(std::unique_ptr<Playback> playback)
{
    // The old playback lives until the end of this function, so the transport bar can switch to
    // the new one before the old is destroyed.
    const std::unique_ptr<Playback> old = std::exchange(m_playback, std::move(playback));
    UpdateControls();
}

void ContentFrame::UpdateControls()
{
    if (m_transport)
        m_transport->SetPlayback(GetPlayback());
    if (m_navigation)
        m_navigation->SetSubject(this);
    if (m_view)
        m_view->UpdateControls();
}

void ContentFrame::Present()
{
    if (m_view) {
        m_view->SetContentFrame(this);
    } else {
        Show();
        Raise();
    }
    UpdateControls();
}

void ContentFrame::Dismiss()
{
    // A second call, such as a close event during dismissal, does nothing. OnDismissed runs while
    // the playback still exists.
    if (std::exchange(m_dismissed, true))
        return;
    OnDismissed();
    SetPlayback(nullptr);
    if (m_view)
        m_view->Forget(*this);
    Destroy();
}

}  // namespace partora
