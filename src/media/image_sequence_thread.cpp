/*
 * Polls the position of the playing recording on a thread of its own and queues each reading to
 * the GUI thread, where the due slide is worked out and shown. SetImageFrame must come before Run,
 * because Entry takes the viewer at its start. Polling ends on Stop or with the recording, and in
 * the second case the viewer is told to end the show.
 */
#include "media/image_sequence_thread.h"

#include "media/tdf_image_frame.h"
#include "package/package.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace partora {
namespace {

constexpr std::chrono::milliseconds kPoll{500};

}  // namespace

void ImageSequenceThread::SetImageFrame(TdfImageFrame* viewer, const ExecKF& performance)
{
    m_viewer = viewer;
    m_performance = &performance;
}

void ImageSequenceThread::Run(AudioThread& audio)
{
    m_audio = &audio;
    m_thread = std::jthread([this](std::stop_token stop) { Entry(std::move(stop)); });
}

// Does nothing when Run was not called or the thread has been joined already, since it is not
// joinable then.
void ImageSequenceThread::Stop()
{
    m_thread.request_stop();
    if (m_thread.joinable())
        m_thread.join();
}

/// Only the viewer's window changes, and that on the GUI thread: the thread hands it each position it reads.
void ImageSequenceThread::Entry(std::stop_token stop)
{
    TdfImageFrame* viewer = m_viewer;
    std::mutex mutex;
    std::condition_variable_any stopped;
    // Slides are timed by what is heard.
    m_audio->WaitPlayerReady();
    while (!stop.stop_requested() && m_audio->IsAlive()) {
        const AudioPosition position = m_audio->GetPosition();
        // The call runs later, when the viewer may have been dismissed, so that is tested inside
        // it.
        viewer->CallAfter([this, viewer, position] {
            if (!viewer->IsDismissed())
                ShowSlideAt(position, *viewer);
        });
        std::unique_lock lock(mutex);
        // Nothing notifies this condition: it is a sleep of half a second that a stop request cuts
        // short, so Stop need not wait out the poll.
        stopped.wait_for(lock, stop, kPoll, [] { return false; });
    }
    // The recording has ended by itself.
    if (!stop.stop_requested())
        viewer->CallAfter([viewer] { viewer->EndSlideShow(); });
}

bool ImageSequenceThread::ShowSlideAt(AudioPosition position, TdfImageFrame& viewer)
{
    const int due = slideShow ? slideShow->SlideIndexAt(position) : -1;
    // m_shown starts at -1, so without a show nothing is drawn, and a slide that stays due over
    // several polls is drawn once.
    if (due == m_shown)
        return false;
    m_shown = due;
    if (m_performance)
        slideShow->GetSlide(due).Show(viewer, m_performance->GetOwner());
    return true;
}

void ImageSequenceThread::SeekAudio(AudioPosition position)
{
    if (m_audio)
        m_audio->Seek(position);
}

}  // namespace partora
