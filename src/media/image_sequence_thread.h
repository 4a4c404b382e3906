/// The thread that follows the recording of a playing slide show.
#pragma once

#include "base/handle.h"
#include "media/sound/audio_thread.h"
#include "package/performance_component.h"
#include "package/slide_show.h"

#include <stop_token>
#include <thread>

namespace partora {

class TdfImageFrame;

/// Reads the position of the recording twice a second and has the viewer show, on the GUI thread, the slide whose
/// time has come. The viewer owns it, and stops it before it goes; the show does not change while it plays.
class ImageSequenceThread {
public:
    /// The viewer's own copy of the performance's show.
    const SlideShow* slideShow = nullptr;

    /// The viewer, which the slides are shown in, and the performance, whose package holds their pictures.
    void SetImageFrame(TdfImageFrame* viewer, const ExecKF& performance);
    /// Follows the recording, which plays already, and closes the viewer when it ends by itself.
    void Run(AudioThread& audio);
    /// Asks the thread to stop, and waits for it.
    void Stop();
    /// On the GUI thread. False when the due slide is on screen already.
    bool ShowSlideAt(AudioPosition position, TdfImageFrame& viewer);
    void SeekAudio(AudioPosition position);

private:
    void Entry(std::stop_token stop);

    TdfImageFrame* m_viewer = nullptr;
    Handle<const ExecKF> m_performance;
    AudioThread* m_audio = nullptr;
    int m_shown = -1;
    std::jthread m_thread;  ///< Last, so that it is stopped before the rest goes.
};

}  // namespace partora
