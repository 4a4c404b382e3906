/*
 * Opens recordings, films, images, documents and slide shows in frames, and keeps handles to those
 * frames so that they can be reused or closed later. Make creates and records a frame, GetOpen
 * picks out those still open, and the methods for each kind decide between reusing and making one.
 * A frame is made before its content is loaded, and where loading reports failure a newly made
 * frame is dismissed again.
 */
#include "media/media_viewer.h"

#include "base/external_programs.h"
#include "base/service.h"
#include "media/audio_sync_frame.h"
#include "media/players.h"
#include "media/tdf_image_frame.h"
#include "package/package.h"

namespace partora {

template <class Frame, class... Arguments>
Frame& MediaViewer::Make(const Arguments&... arguments)
{
    auto* frame = new Frame(m_view.Get(), arguments...);
    // Frames that have gone leave empty handles behind; dropping them here keeps the list from
    // growing with each frame opened.
    std::erase(m_frames, Handle<ContentFrame>());
    m_frames.emplace_back(frame);
    return *frame;
}

std::vector<ContentFrame*> MediaViewer::GetOpen(std::optional<ContentMode> mode) const
{
    std::vector<ContentFrame*> open;
    for (const Handle<ContentFrame>& frame : m_frames) {
        // Without a mode, value_or yields the frame's own mode, so the comparison holds for each
        // open frame.
        if (frame && !frame->IsDismissed() && mode.value_or(frame->GetMode()) == frame->GetMode())
            open.push_back(frame.Get());
    }
    return open;
}

void MediaViewer::SetMediaView(TMMCanvas* view)
{
    // Open frames were made for the old view, so they close before it is replaced. Setting the
    // same view again closes nothing.
    if (view != m_view.Get())
        CloseAll();
    m_view = view;
}

void MediaViewer::CloseAll()
{
    std::ranges::for_each(GetOpen(), &ContentFrame::Dismiss);
    // Synchronisers are not made through Make, so m_frames does not hold them and they are closed
    // separately.
    AudioSyncFrame::CloseAll();
}

void MediaViewer::OnItemRemoving(const TDFTreeItemData& item)
{
    for (ContentFrame* frame : GetOpen()) {
        const auto* player = dynamic_cast<MMBoardFrame*>(frame);
        const auto* viewer = dynamic_cast<TdfImageFrame*>(frame);
        // A slide show is closed whichever item goes, as no test is made here of which pictures or
        // recording it uses.
        if ((player && player->GetRecording() == &item) || (viewer && viewer->GetComponent() == &item) ||
            frame->GetMode() == ContentMode::SlideShow)
            frame->Dismiss();
    }
}

// The title counts only for a new player; one already open keeps its own.
ContentFrame& MediaViewer::GetAudioPlayer(std::string_view title)
{
    const std::vector<ContentFrame*> open = GetOpen(ContentMode::AudioPlayer);
    return open.empty() ? Make<MMBoardFrame>(title) : *open.front();
}

bool MediaViewer::PlayAudio(AudioKF& recording, const Path&)
{
    auto& player = static_cast<MMBoardFrame&>(GetAudioPlayer("TALVO Mp3/Wave/MIDI Multirate player"));
    // Loading must succeed before Play, which dereferences the playback. A failure also dismisses
    // a player that was open before.
    if (!player.LoadFile(recording)) {
        player.Dismiss();
        return false;
    }
    player.Present();
    // Behind what the media view shows, the recording that plays is known by its bold entry in the tree.
    if (m_view && m_view->GetContentFrame() != &player)
        Use<PackageObserver>().SetItemBold(recording, true);
    player.Play();
    ShowPlaying();
    return true;
}

/// The film starts once it has loaded; the button offers to pause it from the first.
void MediaViewer::ShowPlaying()
{
    if (m_view) {
        m_view->SetPlayState(1);
        m_view->RefreshPlayButton();
    }
}

bool MediaViewer::PlayVideo(const std::string& title, const Path& file)
{
    if (!IsVideoPlayerUsable())
        return false;
    auto& player = Make<VideoPlayer>(title);
    const bool usable = player.OpenFile(file);
    usable ? player.Present() : player.Dismiss();
    if (usable)
        ShowPlaying();
    return usable;
}

void MediaViewer::ShowImage(BitmapKF& image)
{
    // With a media view, an open image viewer is reused; without one, each image gets a viewer of
    // its own.
    if (const std::vector<ContentFrame*> open = GetOpen(ContentMode::Image); m_view && !open.empty())
        static_cast<TdfImageFrame*>(open.front())->ShowComponent(image);
    else if (auto& viewer = Make<TdfImageFrame>(ContentMode::Image); !viewer.ShowComponent(image))
        viewer.Dismiss();
}

void MediaViewer::ShowDocument(const std::string& title, const Path& file)
{
    HtmlViewer::CanShow(file) ? Make<HtmlViewer>(title).LoadUrl(file)
                              : TdfSettings::OpenWithAssociatedProgram(file, ProgramSlot::TextEditor);
}

void MediaViewer::PlaySlideShow(ExecKF& performance)
{
    // Earlier slide shows are dismissed first, so that two do not run side by side.
    std::ranges::for_each(GetOpen(ContentMode::SlideShow), &ContentFrame::Dismiss);
    if (auto& viewer = Make<TdfImageFrame>(ContentMode::SlideShow); !viewer.StartSlideShow(performance))
        viewer.Dismiss();
}

}  // namespace partora
