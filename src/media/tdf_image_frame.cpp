#include "media/tdf_image_frame.h"

#include "base/prompts.h"
#include "media/image/image.h"
#include "media/tmm_canvas.h"
#include "package/package.h"

#include <wx/graphics.h>

namespace partora {
namespace {

constexpr int kSlidePollMillis = 500;

wxBitmap ToBitmap(const Picture& picture)
{
    wxImage image(picture.width, picture.height, false);
    image.InitAlpha();
    unsigned char* colour = image.GetData();
    unsigned char* opacity = image.GetAlpha();
    for (const std::uint32_t pixel : picture.pixels) {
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
    int GetPictureWidth() const { return m_bitmap.IsOk() ? m_bitmap.GetWidth() : 1; }

    /// 0 fits the picture to the window.
    void SetDisplayWidth(int width)
    {
        m_displayWidth = width;
        SetVirtualSize(width == 0 || !m_bitmap.IsOk() ? wxSize(0, 0) : m_bitmap.GetSize() * GetScale());
        Refresh();
    }

    double GetScale() const
    {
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
        const wxPoint corner = CalcScrolledPosition({std::max(0, margin.x), std::max(0, margin.y)});
        const std::unique_ptr<wxGraphicsContext> graphics(wxGraphicsContext::Create(dc));
        graphics->DrawBitmap(m_bitmap, corner.x, corner.y, std::max(1, size.x), std::max(1, size.y));
    }

    wxBitmap m_bitmap;
    int m_displayWidth = 0;
};

TdfImageFrame::TdfImageFrame(TMMCanvas* view, ContentMode mode)
    : ContentFrame(view, mode, "REVARIZEVE Image Viewer",
                   mode == ContentMode::SlideShow ? wxSize(400, 400) : wxSize(640, 520)),
      m_canvas(new ImageCanvas(&GetBody()))
{
    SetContent(m_canvas);
    m_canvas->Bind(wxEVT_SIZE, [this](wxEvent& event) {
        event.Skip();
        CallAfter([this] { UpdateControls(); });
    });
    Bind(wxEVT_TIMER, [this](wxEvent&) { FollowRecording(); });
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
    if (BitmapKF* old = std::exchange(m_component, image).Get())
        Use<PackageObserver>().SetItemBold(*old, false);
    if (image)
        Use<PackageObserver>().SetItemBold(*image, true);
}

void TdfImageFrame::OnDismissed()
{
    m_timer.Stop();
    m_audio = nullptr;
    SetComponent(nullptr);
}

std::vector<BitmapKF*> TdfImageFrame::GetBrowsedImages() const
{
    std::vector<BitmapKF*> images = m_component->GetOwner().GetItems<BitmapKF>();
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
    const std::size_t there = step == MediaStep::Start  ? 0
                              : step == MediaStep::End  ? images.size() - 1
                              : step == MediaStep::Next ? here + 1
                                                        : here - 1;
    return there < images.size() && there != here ? std::optional(there) : std::nullopt;
}

bool TdfImageFrame::CanGo(MediaStep step) const
{
    return FindStep(step).has_value();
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
    const double scale = std::clamp(m_canvas->GetScale() * std::pow(1.25, direction), 0.05, 8.0);
    m_canvas->SetDisplayWidth(std::max(1, static_cast<int>(scale * m_canvas->GetPictureWidth())));
    UpdateControls();
}

bool TdfImageFrame::StartSlideShow(const ExecKF& performance)
{
    const Package& package = performance.GetOwner();
    const auto* recording =
        dynamic_cast<AudioKF*>(package.FindComponentByFile(ItemKind::Audio, performance.GetAudioFile()));
    std::unique_ptr<SoundPlayback> playback = recording ? SoundPlayback::Open(*recording) : nullptr;
    if (!playback)
        return false;
    m_show = *performance.slideShow;
    m_slideFolder = package.GetWorkDir();
    // Until a slide gives its own width.
    m_canvas->SetDisplayWidth(kFirstSlideWidth);
    m_audio = &playback->GetAudio();
    playback->Play();
    SetPlayback(std::move(playback));
    SetName("SlidingShow");
    Present();
    FollowRecording();
    return true;
}

/// The timer is armed last, since a slide that cannot be loaded shows a box.
void TdfImageFrame::FollowRecording()
{
    if (!m_audio || !m_audio->IsAlive())
        return Dismiss();
    const Handle<ContentFrame> self = this;
    ShowSlideAt(m_audio->GetPosition());
    if (self && m_audio)
        m_timer.StartOnce(kSlidePollMillis);
}

bool TdfImageFrame::ShowSlideAt(int position)
{
    const int due = m_show.SlideIndexAt(position);
    if (std::exchange(m_slideShown, due) == due)
        return false;
    ShowSlide(Slide(m_show.GetSlide(due)));
    return true;
}

void TdfImageFrame::ShowSlide(const Slide& slide)
{
    constexpr int kLargestSide = 4000;
    SetTitle(ToWx(slide.GetLabel()));
    // A slide without a size keeps the size of the window.
    const Slide::Size window = slide.GetWindowSize();
    if (!IsEmbedded() && window.width > 0 && window.height > 0)
        SetClientSize(std::min(window.width, kLargestSide), std::min(window.height, kLargestSide));
    if (!IsEmbedded())
        Centre();
    // Fading over another slide is not drawn; those styles leave the background as it was.
    const Slide::Fade fade = slide.GetFading();
    if (fade.style >= Fading::None && fade.style <= Fading::Right)
        m_canvas->SetBackgroundColour({fade.colour.red, fade.colour.green, fade.colour.blue});
    UpdateControls();
    if (LoadImage(SafeJoin(m_slideFolder, slide.GetFileName()).value_or(Path())))
        m_canvas->SetDisplayWidth(std::clamp(slide.GetImageOffset().width, 0, kLargestSide));
}

}  // namespace partora
