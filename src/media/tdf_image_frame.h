/// The image viewer, which also plays slide shows.
#pragma once

#include "media/content_frame.h"
#include "package/media_components.h"
#include "package/performance_component.h"

namespace partora {

/// Whether pictures and scanned pages are fitted to their window. The program's one is `Use<BestViewSetting>()`.
struct BestViewSetting {
    bool on = true;
};

class ImageCanvas;

class TdfImageFrame : public ContentFrame {
public:
    /// `mode` is that of one image or of a slide show.
    TdfImageFrame(TMMCanvas* view, ContentMode mode);

    /// False, and the user is told, when the file is no picture.
    bool LoadImage(const Path& file);
    bool ShowComponent(BitmapKF& image);
    const BitmapKF* GetComponent() const { return m_component.Get(); }

    /// Plays a copy of the show, and closes at the end of its recording. False when there is nothing to play.
    bool StartSlideShow(const ExecKF& performance);
    /// Shows the slide that is due at that position of the recording. False when it is on screen already.
    bool ShowSlideAt(int position);

    /// Among the images of the package.
    bool CanGo(MediaStep step) const override;
    void Go(MediaStep step) override;
    int GetZoomPercent() const override;
    void Zoom(int direction) override;

private:
    void OnDismissed() override;
    void SetComponent(BitmapKF* image);
    /// The pictures of the package that the steps pass through, in tree order.
    std::vector<BitmapKF*> GetBrowsedImages() const;
    /// Where a step leads; none when it leads nowhere else.
    std::optional<std::size_t> FindStep(MediaStep step) const;
    void FollowRecording();
    void ShowSlide(const Slide& slide);

    ImageCanvas* m_canvas;
    Handle<BitmapKF> m_component;

    SlideShow m_show;
    Path m_slideFolder;
    const AudioThread* m_audio = nullptr;
    int m_slideShown = -1;
    wxTimer m_timer{this};
};

}  // namespace partora
