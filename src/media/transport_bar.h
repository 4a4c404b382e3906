/// Stop, play and pause, the rate, the position and the volume of whatever is playing.
#pragma once

#include "base/ui/fields.h"
#include "media/sound/playback.h"

namespace partora {

enum class MediaIcon {
    Start,
    FastBack,
    Previous,
    Next,
    FastForward,
    End,
    ZoomOut,
    ZoomIn,
    Close,
    Stop,
    Play,
    Pause,
    Slower,
    Faster,
    Menu
};

/// A flat button with a picture in the theme's text colour.
wxButton* MakeMediaButton(wxWindow* parent, MediaIcon icon, Action action, int id = wxID_ANY);

class TransportBar : public wxPanel {
public:
    explicit TransportBar(wxWindow* parent);

    /// The bar is greyed without one. It must be told before the playback is destroyed.
    void SetPlayback(Playback* playback);
    /// Shows the playback's state; the bar goes on doing so by itself for as long as that plays.
    void UpdateSlide();
    /// The position slider runs from its start over its range: 0 and 500 unless set, a score's measures from 1.
    void SetSlideStart(int start);
    void SetSlideRange(int range);
    /// Until the playback moves it.
    void SetSlidePosition(int position) { m_position->SetValue(position); }
    /// What the play button offers: 1 while something plays (pause), 0 otherwise (play). It shows the state once it
    /// is redrawn; the playback sets it as it starts and stops.
    void SetPlayState(int state) { m_playState = state == 1 ? 1 : 0; }
    int GetPlayState() const { return m_playState; }
    void RefreshPlayButton();

private:
    void Add(wxWindow* control, int proportion = 0);
    Action Then(const std::function<void(Playback&)>& change);

    Playback* m_playback = nullptr;
    wxButton* m_play;
    wxSlider* m_position;
    int m_slideStart = 0;
    int m_slideRange;
    wxStaticText* m_time;
    int m_playState = 0;
    wxTimer m_timer{this};
};

}  // namespace partora
