/*
 * Shows one picture in a scrolling canvas, either fitted to the window or at a chosen width, and
 * either browses the package's images or runs a slide show along a recording. Browsing goes from a
 * step to an index in the list of images, then through loading to the canvas, and marks the image
 * shown in bold. A slide show sets no component; its thread follows the audio and the slides bring
 * their own widths.
 */
#include "media/tdf_image_frame.h"

#include "base/prompts.h"
#include "media/image/image.h"
#include "media/tmm_canvas.h"
#include "package/package.h"

#include <wx/graphics.h>

namespace partora {
namespace {

wxBitmap ToBitmap(const Picture& picture)
{
    wxImage image(picture.width, picture.height, false);
    image.InitAlpha();
    unsigned char* colour = image.GetData();
    unsigned char* opacity = image.GetAlpha();
    for (const std::uint32_t pixel : picture.pixels) {
        // Colours come multiplied by their opacity, and wxImage wants them plain, so each is
        // divided by it: 64 at opacity 128 becomes 127. A fully transparent pixel would divide by
        // zero and becomes black.
        const std::uint32_t alpha = *opacity++ = pixel >> 24;
        for (const int shift : {16, 8, 0})
            *colour++ = alpha == 0 ? 0 : (pixel >> shift & 0xFF) * 0xFF / alpha;
    }
    return {image};
}

constexpr int kFirstSlideWidth = 200;

}  // namespace

/// Shows a picture in its middle, and scrolls one that is too large.
class ImageCanvas : public wxScrolledCanvas {
public:
    explicit ImageCanvas(wxWindow* parent)
        : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE, "image")
    {
        SetScrollRate(16, 16);
        Bind(wxEVT_PAINT, [this](wxEvent&) { Paint(); });
    }

    void SetPicture(const Picture& picture) { m_bitmap = ToBitmap(picture); }
    // Without a picture the width is 1, so that it can serve as a divisor.
    int GetPictureWidth() const { return m_bitmap.IsOk() ? m_bitmap.GetWidth() : 1; }

    /// 0 fits the picture to the window.
    void SetDisplayWidth(int width)
    {
        m_displayWidth = width;
        // An empty virtual size leaves nothing to scroll, as a fitted picture needs no scroll
        // bars.
        SetVirtualSize(width == 0 || !m_bitmap.IsOk() ? wxSize(0, 0) : m_bitmap.GetSize() * GetScale());
        Refresh();
    }

    double GetScale() const
    {
        // A display width of 400 for a picture 800 wide gives 0.5. In fit mode the tighter side
        // decides: 800 by 600 in a room of 400 by 400 gives 0.5, not 0.67.
        if (m_displayWidth != 0 || !m_bitmap.IsOk())
            return static_cast<double>(m_displayWidth) / GetPictureWidth();
        const wxSize room = GetClientSize();
        return std::min(1.0 * room.x / m_bitmap.GetWidth(), 1.0 * room.y / m_bitmap.GetHeight());
    }

private:
    void Paint()
    {
        wxPaintDC dc(this);
        if (!m_bitmap.IsOk())
            return;
        const wxSize size = m_bitmap.GetSize() * GetScale();
        const wxSize margin = (GetClientSize() - size) / 2;
        // A picture larger than the window has a negative margin; it starts at 0 instead, so that
        // scrolling reaches its corner.
        const wxPoint corner = CalcScrolledPosition({std::max(0, margin.x), std::max(0, margin.y)});
        const std::unique_ptr<wxGraphicsContext> graphics(wxGraphicsContext::Create(dc));
        graphics->DrawBitmap(m_bitmap, corner.x, corner.y, std::max(1, size.x), std::max(1, size.y));
    }

    wxBitmap m_bitmap;
    int m_displayWidth = 0;
};

TdfImageFrame::TdfImageFrame(TMMCanvas* view, ContentMode mode)
    : ContentFrame(view, mode, "REVARIZEVE Image Viewer",
                   mode == ContentMode::SlideShow ? wxSize(400, 400) : wxDefaultSize),
      m_canvas(new ImageCanvas(&GetBody()))
{
    SetContent(m_canvas);
    m_canvas->Bind(wxEVT_SIZE, [this](wxEvent& event) {
        // Lets the canvas handle the new size as well. The controls are updated after the event,
        // since a fitted picture's zoom depends on the window's size.
        event.Skip();
        CallAfter([this] { UpdateControls(); });
    });
}

bool TdfImageFrame::LoadImage(const Path& file)
{
    const std::optional<Picture> picture = ReadPicture(file);
    if (picture)
        m_canvas->SetPicture(*picture);
    else
        MessageBox(Format("Couldn't load image '%s'.", PathToText(file)));
    return picture.has_value();
}

bool TdfImageFrame::ShowComponent(BitmapKF& image)
{
    // Loading comes first, so that a failure leaves the earlier picture and its bold item as they
    // were.
    if (!LoadImage(image.GetComponentFile()))
        return false;
    SetComponent(&image);
    SetTitle(ToWx(image.GetName()));
    m_canvas->SetDisplayWidth(Use<BestViewSetting>().on ? 0 : m_canvas->GetPictureWidth());
    Present();
    return true;
}

void TdfImageFrame::SetComponent(BitmapKF* image)
{
    // The old item loses its bold type before the new one gets it, so showing the same image again
    // leaves it bold.
    if (BitmapKF* old = std::exchange(m_component, image).Get())
        Use<PackageObserver>().SetItemBold(*old, false);
    if (image)
        Use<PackageObserver>().SetItemBold(*image, true);
}

void TdfImageFrame::OnDismissed()
{
    // The slide thread is stopped before the component is let go.
    m_slideThread.Stop();
    SetComponent(nullptr);
}

std::vector<BitmapKF*> TdfImageFrame::GetBrowsedImages() const
{
    std::vector<BitmapKF*> images = m_component->GetOwner().GetItems<BitmapKF>();
    // The image being shown stays in the list even when hidden or unavailable, so that FindStep
    // can find its place. Needs a component.
    std::erase_if(images,
                  [&](const BitmapKF* image) { return m_component != image && !(image->available && image->visible); });
    return images;
}

std::optional<std::size_t> TdfImageFrame::FindStep(MediaStep step) const
{
    if (!m_component || step == MediaStep::FastBack || step == MediaStep::FastForward)
        return std::nullopt;
    const std::vector<BitmapKF*> images = GetBrowsedImages();
    const std::size_t here = std::ranges::find(images, m_component.Get()) - images.begin();
    // A step back from index 0 wraps round to the largest size_t, which the range test below
    // rejects. A step that leads to the same image also gives nothing.
    const std::size_t there = step == MediaStep::Start  ? 0
                              : step == MediaStep::End  ? images.size() - 1
                              : step == MediaStep::Next ? here + 1
                                                        : here - 1;
    return there < images.size() && there != here ? std::optional(there) : std::nullopt;
}

// Stays true at the first and last image, where Go does nothing.
bool TdfImageFrame::CanGo(MediaStep step) const
{
    return m_component && step != MediaStep::FastBack && step != MediaStep::FastForward;
}

void TdfImageFrame::Go(MediaStep step)
{
    if (const std::optional<std::size_t> there = FindStep(step)) {
        BitmapKF& image = *GetBrowsedImages()[*there];
        if (image.GetOwner().LoadComponentIfNeeded(image))
            ShowComponent(image);
    }
}

int TdfImageFrame::GetZoomPercent() const
{
    return m_component ? std::max(1, static_cast<int>(std::lround(100 * m_canvas->GetScale()))) : 0;
}

void TdfImageFrame::Zoom(int direction)
{
    // One step up from 0.5 gives 0.625, so a picture 800 wide is shown 500 wide. The width is at
    // least 1, because 0 would mean fitting to the window.
    const double scale = std::clamp(m_canvas->GetScale() * std::pow(1.25, direction), 0.05, 8.0);
    m_canvas->SetDisplayWidth(std::max(1, static_cast<int>(scale * m_canvas->GetPictureWidth())));
    UpdateControls();
}

bool TdfImageFrame::StartSlideShow(const ExecKF& performance)
{
    const Package& package = performance.GetOwner();
    // The player is chosen by what the recording holds, not by the case of its name: "Song.WAV" plays as
    // "song.wav" does.
    const auto* recording =
        dynamic_cast<AudioKF*>(package.FindComponentByFile(ItemKind::Audio, performance.GetAudioFile()));
    std::unique_ptr<SoundPlayback> playback = recording ? SoundPlayback::Open(*recording) : nullptr;
    if (!playback)
        return false;
    // The frame keeps its own copy, which the thread points to. The performance must have a slide
    // show.
    m_show = *performance.slideShow;
    m_slideThread.slideShow = &m_show;
    m_slideThread.SetImageFrame(this, performance);
    // Until a slide gives its own width.
    m_canvas->SetDisplayWidth(kFirstSlideWidth);
    // The reference stays good when the playback is moved into the frame, as the audio thread
    // itself does not move.
    AudioThread& audio = playback->GetAudio();
    playback->Play();
    SetPlayback(std::move(playback));
    SetName("SlidingShow");
    Present();
    // The first slide is there at once; a slide that cannot be loaded shows a box before the thread starts.
    const Handle<ContentFrame> self = this;
    m_slideThread.ShowSlideAt(audio.GetPosition(), *this);
    // The window may be closed or destroyed while such a box is open, so both are checked before
    // the thread is started.
    if (self && !IsDismissed())
        m_slideThread.Run(audio);
    return true;
}

void TdfImageFrame::SetSlideSize(int width, int height)
{
    // An embedded frame does not take its size from the slide.
    if (!IsEmbedded())
        SetClientSize(width, height);
}

void TdfImageFrame::SetBackground(Slide::Colour colour)
{
    m_canvas->SetBackgroundColour({colour.red, colour.green, colour.blue});
}

bool TdfImageFrame::LoadSlideImage(const Path& file)
{
    if (!LoadImage(file))
        return false;
    // Set again for each picture, since the scale and the scrolled area depend on the picture's
    // own size.
    m_canvas->SetDisplayWidth(m_slideWidth);
    return true;
}

}  // namespace partora
