/// The windows that play a recording or a film, and the one that shows a document.
#pragma once

#include "media/content_frame.h"
#include "package/audio_component.h"

#include <wx/timer.h>

class wxHtmlWindow;

namespace partora {

/// Plays WAVE, MP3 and MIDI. The tree shows the recording in bold meanwhile.
class MMBoardFrame : public ContentFrame {
public:
    MMBoardFrame(TMMCanvas* view, std::string_view title);

    /// In place of what it played. False when the recording cannot be played.
    bool LoadFile(AudioKF& recording);
    void Play();
    /// The recording starts again from its beginning when it is next played.
    void Stop();
    /// While the recording plays.
    bool IsPlaying() const { return GetPlayback() && GetPlayback()->IsPlaying(); }
    const AudioKF* GetRecording() const { return m_recording.Get(); }

private:
    void OnDismissed() override { SetRecording(nullptr); }
    void SetRecording(AudioKF* recording);

    wxStaticText* m_name;
    Handle<AudioKF> m_recording;
};

/// Whether this platform has what the film player plays with. A film goes to the desktop's player without it.
bool IsVideoPlayerUsable();

/// A film that the toolkit cannot play goes to the desktop's player, which tells the user what is wrong with it.
class VideoPlayer : public ContentFrame {
public:
    VideoPlayer(TMMCanvas* view, std::string_view title);

    /// Starts the film once it has loaded. False when the toolkit has no way to play it.
    bool OpenFile(const Path& file);

private:
    /// The toolkit tells when a film has loaded, but not when it never will.
    static constexpr int kLongestLoadMillis = 4000;

    wxTimer m_loading{this};
};

class HtmlViewer : public ContentFrame {
public:
    HtmlViewer(TMMCanvas* view, std::string_view title);

    /// Web pages and plain texts; the rest is for other programs.
    static bool CanShow(const Path& file);
    /// Also shows the window.
    void LoadUrl(const Path& file);

private:
    wxHtmlWindow* m_page;
};

}  // namespace partora
