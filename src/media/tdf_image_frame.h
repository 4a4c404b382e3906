/// The image viewer, which also plays slide shows.
#pragma once

#include "media/content_frame.h"
#include "media/image_sequence_thread.h"
#include "package/media_components.h"
#include "package/performance_component.h"

namespace partora {

/// Whether pictures and scanned pages are fitted to their window. The program's one is `Use<BestViewSetting>()`.
struct BestViewSetting {
    bool on = true;
};

class ImageCanvas;

class TdfImageFrame : public ContentFrame, public SlideViewer {
public:
    /// `mode` is that of one image or of a slide show.
    TdfImageFrame(TMMCanvas* view, ContentMode mode);

    /// False, and the user is told, when the file is no picture.
    bool LoadImage(const Path& file);
    bool ShowComponent(BitmapKF& image);
    const BitmapKF* GetComponent() const { return m_component.Get(); }

    /// Plays a copy of the show, and closes at the end of its recording. False when there is nothing to play.
    bool StartSlideShow(const ExecKF& performance);
    ImageSequenceThread& GetSlideThread() { return m_slideThread; }
    /// Stops the show, its recording with it, and closes the window.
    void EndSlideShow() { Dismiss(); }

    void SetSlideSize(int width, int height) override;
    void SetImageDisplayWidth(int width) override { m_slideWidth = width; }
    void SetSlideTitle(const std::string& title) override { SetTitle(ToWx(title)); }
    bool IsInMediaView() const override { return IsEmbedded(); }
    void CentreOnScreen() override { Centre(); }
    void SetBackground(Slide::Colour colour) override;
    bool LoadSlideImage(const Path& file) override;
    void ShowViewer() override { UpdateControls(); }

    /// Among the images of the package. Every step but the fast ones is offered while an image is shown, also where it
    /// leads nowhere else.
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

    ImageCanvas* m_canvas;
    Handle<BitmapKF> m_component;

    SlideShow m_show;
    int m_slideWidth = 0;
    ImageSequenceThread m_slideThread;  ///< Last, so that it stops before what it uses goes.
};

}  // namespace partora
