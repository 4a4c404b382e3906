/// The window of a player or a viewer. While the media view is on, the frame itself stays hidden and its body is shown
/// in the media view.
#pragma once

#include "base/handle.h"
#include "media/transport_bar.h"

#include <wx/weakref.h>

namespace partora {

class TMMCanvas;

enum class ContentMode { Nothing, AudioPlayer, VideoPlayer, Document, Image, SlideShow, Score };

/// The six steps of the navigation buttons.
enum class MediaStep { Start, FastBack, Previous, Next, FastForward, End };

/// What the navigation and zoom buttons act on.
class Browsable {
public:
    virtual ~Browsable() = default;

    virtual bool CanGo(MediaStep) const { return false; }
    virtual void Go(MediaStep) {}
    /// 0 when it cannot be zoomed.
    virtual int GetZoomPercent() const { return 0; }
    virtual void Zoom(int /*direction*/) {}
};

class NavigationBar : public wxPanel {
public:
    /// `moved` is told after each step, for what shows the place.
    explicit NavigationBar(wxWindow* parent, Action moved = {});

    /// The bar is greyed without one. It must be told before the subject is destroyed, and when its zoom changes.
    void SetSubject(Browsable* subject);

private:
    Browsable* m_subject = nullptr;
    Action m_moved;
    std::vector<wxButton*> m_steps;
    std::vector<wxButton*> m_zooms;
    wxStaticText* m_zoomText;
};

class ContentFrame : public wxFrame, public Watchable, public Browsable {
public:
    ~ContentFrame() override;

    ContentMode GetMode() const { return m_mode; }
    wxPanel& GetBody() const { return *m_body; }
    Playback* GetPlayback() const { return m_playback.get(); }

    /// Shows it, or brings it to the front.
    void Present();
    /// Falls silent at once, and is destroyed when the present event has been handled.
    void Dismiss();
    bool IsDismissed() const { return m_dismissed; }

protected:
    /// Without a media view it is a window of its own, of that size.
    ContentFrame(TMMCanvas* view, ContentMode mode, std::string_view title, wxSize size);

    bool IsEmbedded() const { return static_cast<bool>(m_view); }
    /// Fills the body with its one child.
    void SetContent(wxWindow* content);
    void SetPlayback(std::unique_ptr<Playback> playback);
    /// After a change of what can be browsed or is playing.
    void UpdateControls();
    virtual void OnDismissed() {}

private:
    Handle<TMMCanvas> m_view;
    ContentMode m_mode;
    wxWeakRef<wxPanel> m_body;
    std::unique_ptr<Playback> m_playback;
    TransportBar* m_transport = nullptr;
    NavigationBar* m_navigation = nullptr;
    bool m_dismissed = false;
};

}  // namespace partora
