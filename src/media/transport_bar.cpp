/*
 * Works whatever Playback was last given to SetPlayback, and is greyed without one. The controls
 * pass their change through Then, which applies it and calls UpdateSlide to read the result back
 * into the button, slider and time. While something plays, UpdateSlide rearms a one-shot timer
 * that calls it again, so the display follows by polling. The icon table and MakeMediaButton also
 * supply buttons to the media view.
 */
#include "media/transport_bar.h"

#include <algorithm>
#include <cmath>

namespace partora {
namespace {

constexpr int kSlideRange = 500;
constexpr int kRefreshMillis = 200;

struct IconInfo {
    const char* name;
    const char* tip;
    const char* outline;  ///< an SVG path within 16 by 16
};

// Indexed by MediaIcon, so the rows must keep the enumerators' order. Play and Pause share a name
// because they are two faces of one button, which is looked up by that name.
constexpr IconInfo kIcons[] = {
    {"start", "First", "M3 3h2v10H3zM13 3v10L6 8z"},
    {"fastback", "Back", "M8 3v10L1 8zM15 3v10L8 8z"},
    {"previous", "Previous", "M11 3v10L4 8z"},
    {"next", "Next", "M5 3v10l7-5z"},
    {"fastforward", "Forward", "M1 3v10l7-5zM8 3v10l7-5z"},
    {"end", "Last", "M11 3h2v10h-2zM3 3v10l7-5z"},
    {"zoomout", "Zoom out", "M3 7h10v2H3z"},
    {"zoomin", "Zoom in", "M3 7h4V3h2v4h4v2H9v4H7V9H3z"},
    {"close", "Close", "M4.4 3L8 6.6 11.6 3 13 4.4 9.4 8 13 11.6 11.6 13 8 9.4 4.4 13 3 11.6 6.6 8 3 4.4z"},
    {"stop", "Stop", "M3 3h10v10H3z"},
    {"play", "Play or pause", "M3 1v14l12-7z"},
    {"play", "Play or pause", "M3 2h4v12H3zM9 2h4v12H9z"},
    {"slower", "Slower", "M2 5h12L8 12z"},
    {"faster", "Faster", "M2 11h12L8 4z"},
    {"menu", "Menu", "M2 3h12v2H2zM2 7h12v2H2zM2 11h12v2H2z"},
};

wxBitmapBundle DrawIcon(MediaIcon icon)
{
    // The colour is read at each drawing, so an icon already drawn keeps the colour it was given.
    const std::string colour = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT).GetAsString(wxC2S_HTML_SYNTAX));
    const std::string svg = Format(R"(<svg width="16" height="16"><path fill="%s" d="%s"/></svg>)", colour,
                                   kIcons[static_cast<int>(icon)].outline);
    return wxBitmapBundle::FromSVG(svg.c_str(), {16, 16});
}

}  // namespace

wxButton* MakeMediaButton(wxWindow* parent, MediaIcon icon, Action action, int id)
{
    auto* button = new wxBitmapButton(parent, id, DrawIcon(icon), wxDefaultPosition, parent->FromDIP(wxSize(30, 28)),
                                      wxBORDER_NONE);
    button->SetName(kIcons[static_cast<int>(icon)].name);
    button->SetToolTip(kIcons[static_cast<int>(icon)].tip);
    // With an empty action no handler is bound, and the click goes on to the parent under the
    // button's identifier.
    if (action)
        button->Bind(wxEVT_BUTTON, [action = std::move(action)](wxEvent&) { action(); });
    return button;
}

TransportBar::TransportBar(wxWindow* parent) : wxPanel(parent), m_slideRange(kSlideRange)
{
    SetSizer(new wxBoxSizer(wxHORIZONTAL));
    Add(MakeMediaButton(this, MediaIcon::Stop, Then(&Playback::Stop)));
    Add(m_play = MakeMediaButton(this, MediaIcon::Play,
                                 Then([](Playback& it) { it.IsPlaying() ? it.Pause() : it.Play(); })));
    Add(MakeMediaButton(this, MediaIcon::Slower, Then([](Playback& it) { it.StepRate(-1); })));
    Add(MakeMediaButton(this, MediaIcon::Faster, Then([](Playback& it) { it.StepRate(+1); })));

    Add(m_position = new wxSlider(this, wxID_ANY, 0, 0, kSlideRange), 1);
    m_position->SetName("position");
    m_position->Bind(wxEVT_SLIDER, [this](wxCommandEvent& event) {
        // The inverse of the sum in UpdateSlide: with start 1 and range 40, position 11 seeks to
        // 0.25. The cast keeps the division from being one of integers. The action is called at
        // once, so it may hold the event by reference.
        Then([&](Playback& it) { it.Seek(static_cast<double>(event.GetInt() - m_slideStart) / m_slideRange); })();
    });
    // A fixed width for the longest text keeps the slider from shifting as the time changes.
    Add(m_time = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, {GetTextExtent("00:00 / 00:00  +00%").x, -1},
                                  wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL, "time"));

    auto* volume = new wxSlider(this, wxID_ANY, AudioThread::kFullVolume, 0, AudioThread::kFullVolume,
                                wxDefaultPosition, FromDIP(wxSize(80, -1)));
    volume->SetToolTip("Volume");
    volume->SetName("volume");
    volume->Bind(wxEVT_SLIDER,
                 [this](wxCommandEvent& event) { Then([&](Playback& it) { it.SetVolume(event.GetInt()); })(); });
    Add(volume);

    Bind(wxEVT_TIMER, [this](wxEvent&) { UpdateSlide(); });
    SetPlayback(nullptr);
}

void TransportBar::Add(wxWindow* control, int proportion)
{
    GetSizer()->Add(control, proportion, wxALIGN_CENTER_VERTICAL);
}

Action TransportBar::Then(const std::function<void(Playback&)>& change)
{
    // The change is copied, since the action outlives this call. The playback is looked up at each
    // use, so controls bound once serve whichever is set.
    return [this, change] {
        if (m_playback)
            change(*m_playback);
        UpdateSlide();
    };
}

void TransportBar::SetPlayback(Playback* playback)
{
    m_playback = playback;
    Enable(playback != nullptr);
    UpdateSlide();
}

// The playback has the last word: a state set by SetPlayState that disagrees with it is
// overwritten here.
void TransportBar::UpdateSlide()
{
    const bool playing = m_playback && m_playback->IsPlaying();
    // The icon is drawn anew only on a change, not at every tick.
    if (playing != (m_playState == 1)) {
        SetPlayState(playing ? 1 : 0);
        RefreshPlayButton();
    }
    // With start 1, range 40 and a progress of 0.25 the slider stands at 11.
    m_position->SetValue(m_playback
                             ? m_slideStart + static_cast<int>(std::lround(m_slideRange * m_playback->GetProgress()))
                             : m_slideStart);
    m_time->SetLabelText(m_playback ? ToWx(m_playback->GetTimeText()) : "");
    if (playing)
        m_timer.StartOnce(kRefreshMillis);
}

void TransportBar::RefreshPlayButton()
{
    m_play->SetBitmap(DrawIcon(m_playState == 1 ? MediaIcon::Pause : MediaIcon::Play));
    m_play->Refresh();
}

void TransportBar::SetSlideStart(int start)
{
    m_slideStart = start;
    // The range is a length, so both ends move with the start: start 1 and range 40 span 1 to 41.
    m_position->SetRange(m_slideStart, m_slideStart + m_slideRange);
}

/// A score of one measure still has a slider to show.
void TransportBar::SetSlideRange(int range)
{
    // At least 1 also because seeking divides by it.
    m_slideRange = std::max(1, range);
    m_position->SetRange(m_slideStart, m_slideStart + m_slideRange);
}

}  // namespace partora
