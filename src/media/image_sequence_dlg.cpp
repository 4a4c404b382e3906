/*
 * Edits a slide show in a modeless dialog: the recording it follows, its images in order, and each
 * image's sizes and fading. The dialog works on its own vector of slides, and each row of the
 * sequence list stands for the slide at the same index, so the two are changed together. Field
 * edits reach the selected slide through UpdateSlide, and the slides reach the performance through
 * WriteBack, once Accept has found a recording and at least one slide. Synchronise takes the same
 * path and then hands the performance to the synchroniser.
 */
#include "media/image_sequence_dlg.h"

#include "base/prompts.h"
#include "base/text.h"
#include "base/ui/dialog.h"
#include "media/audio_sync_frame.h"
#include "package/media_components.h"
#include "package/package.h"

#include <wx/colordlg.h>

namespace partora {
namespace {

constexpr Slide::Colour kWhite{255, 255, 255};

// Appends the names of the package's available components to `field` and returns handles to them
// in the same order, so a row chosen in the field is also the index into the result. An
// unavailable component is left out of both, or the later rows would point at the wrong component.
template <class Component>
std::vector<Handle<Component>> GetAvailable(const Package& package, const auto& field)
{
    std::vector<Handle<Component>> found;
    for (Component* component : package.GetItems<Component>()) {
        if (component->available) {
            found.push_back(component);
            field.Append(component->GetName());
        }
    }
    return found;
}

/// A text that is not a whole number, "12x" as much as "x", reads as 0.
Slide::Size ReadSize(const TextField& width, const TextField& height, int fallback)
{
    // The pair stands or falls together: with a fallback of 600, a typed 800 by 9 gives 600 by
    // 600, because the smaller number is under 10.
    constexpr int kSmallest = 10;
    const Slide::Size typed{ParseInt(width.Get()).value_or(0), ParseInt(height.Get()).value_or(0)};
    return std::min(typed.width, typed.height) < kSmallest ? Slide::Size{fallback, fallback} : typed;
}

std::vector<Slide> SlidesOf(const SlideShow& show)
{
    std::vector<Slide> slides;
    for (int index = 0; index < show.GetCount(); ++index)
        slides.push_back(show.GetSlide(index));
    return slides;
}

/// Works on a copy of the slides, so that Cancel leaves the show as it was.
class ImageSequenceDlg : public Dialog {
public:
    explicit ImageSequenceDlg(ExecKF& performance)
        : Dialog("EditImageSequence", "Editing Image Sequence", nullptr, kFixedDialogStyle),
          m_performance(&performance), m_slides(SlidesOf(*performance.slideShow))
    {
        // FillSequence, WriteBack and others dereference m_performance without a test, so the
        // dialog must not stay open once the handle is empty.
        KeepOpenWhile([this] { return static_cast<bool>(m_performance); });
        m_audioFile = Body().Choice({"audiofile", 6035}, "Audio File");
        AddLists(Body().Row());
        AddDetails(Body().Box("Image Details"));
        AddExtra({"Sync", 6025}, "Synchronisation", [this] { Synchronise(); });
        AddOk({"BOK", 105}, [this] { return Accept(); });
        AddCancel({"BCancel", 6012});

        // The fields must exist before they are filled, and the recordings come before the
        // sequence, because FillSequence looks up the show's audio file in m_recordings.
        m_images = GetAvailable<BitmapKF>(performance.GetOwner(), m_objectImages);
        FillAudioChoice();
        FillSequence();
    }

private:
    void FillAudioChoice() { m_recordings = GetAvailable<AudioKF>(m_performance->GetOwner(), m_audioFile); }

    /// Each slide is listed by what its label names after the first blank.
    void FillSequence()
    {
        for (const Slide& slide : m_slides) {
            // The label "File: Sunset" has its blank at 5 and gives "Sunset". Without a blank, the
            // minimum is the last index and the entry is empty. An empty label works too: size() -
            // 1 wraps round to the largest value, and adding 1 makes it 0.
            const std::string& label = slide.GetLabel();
            m_sequence.Append(label.substr(std::min(label.find(' '), label.size() - 1) + 1));
        }
        const std::string followed = m_performance->slideShow->GetAudioFile();
        m_audioFile.Set(std::ranges::find(m_recordings, followed, [](auto& one) { return one->fileName; }) -
                        m_recordings.begin());
    }

    void AddLists(Form row)
    {
        Form images = row.Column();
        images.Label("Object Images");
        m_objectImages = images.List({"objectimages", 104}, {}, {22, 8});
        m_objectImages.OnDoubleClick([this] { AddToSequence(); });
        Form arrows = row.Column();
        arrows.Button({"BNew", 6011}, ">", [this] { AddToSequence(); });
        arrows.Button({"BDelete", 6010}, "<", [this] { RemoveSlide(); });
        Form sequence = row.Column();
        sequence.Label("Image Sequence");
        m_sequence = sequence.List({"imgsequence", 6026}, {}, {22, 8});
        m_sequence.OnChange([this] {
            if (GetSelectedSlide())
                ShowSlide();
            else
                MessageBox("Select an Image in the Sequence!", "OnImgSequence");
        });
    }

    void AddDetails(Form box)
    {
        Form grid = box.Grid(4);
        m_windowWidth = grid.Text({"winx", 6005}, "Win X");
        m_windowHeight = grid.Text({"winy", 6006}, "Y");
        m_imageWidth = grid.Text({"imgx", 6007}, "Image X");
        m_imageHeight = grid.Text({"imgy", 6008}, "Y");
        Form row = box.Row();
        m_fading = row.Choice({"fading", 6036}, "Fading Style   ");
        // The styles are appended in the order of their enum values, so a row number is also the
        // style's value. UpdateSlide relies on this when it casts the row back to Fading.
        for (int style = 0; style <= static_cast<int>(Fading::Over); ++style)
            m_fading.Append(FadingName(static_cast<Fading>(style)));
        row.Button({"BSetColor", 6009}, "Set Color", [this] { ChooseColour(); });
        m_swatch = row.Text({"Color", 6018}, "", 3, wxTE_READONLY);
        row.Button({"Accept", 6029}, "Update", [this] { UpdateSlide(); });
    }

    // Null when no row is selected. The pointer goes into m_slides, so adding or erasing a slide
    // can invalidate it; fetch it again after either.
    Slide* GetSelectedSlide() { return m_sequence.Get() < 0 ? nullptr : &m_slides[m_sequence.Get()]; }

    // Sets the colour that the next UpdateSlide or RebuildSelectedSlide stores, and paints it in
    // the swatch. No slide changes here.
    void SetColour(Slide::Colour colour)
    {
        m_colour = colour;
        m_swatch->SetBackgroundColour({colour.red, colour.green, colour.blue});
        m_swatch->Refresh();
    }

    // Copies the selected slide into the fields, the reverse of UpdateSlide. Without a selection
    // the fields keep their values, from which a slide added later takes its sizes.
    void ShowSlide()
    {
        const Slide* slide = GetSelectedSlide();
        if (!slide)
            return;
        m_windowWidth.SetInt(slide->GetWindowSize().width);
        m_windowHeight.SetInt(slide->GetWindowSize().height);
        m_imageWidth.SetInt(slide->GetImageOffset().width);
        m_imageHeight.SetInt(slide->GetImageOffset().height);
        const Slide::Fade fade = slide->GetFading();
        m_fading.Select(FadingName(fade.style));
        // For a slide with the default colour, m_colour becomes white as well, so the next
        // UpdateSlide stores white in that slide.
        SetColour(fade.colour == Slide::Colour{} ? kWhite : fade.colour);
    }

    // Writes the fields into the selected slide. AddToSequence and Accept call it as well as the
    // Update button, so their callers need not press that first. Selecting another row does not
    // call it: ShowSlide then refills the fields from the new slide.
    void UpdateSlide()
    {
        if (Slide* slide = GetSelectedSlide()) {
            const Slide::Size window = ReadSize(m_windowWidth, m_windowHeight, 600);
            const Slide::Size image = ReadSize(m_imageWidth, m_imageHeight, 400);
            slide->SetWindowSize(window.width, window.height);
            slide->SetImageOffset(image.width, image.height);
            // With no style chosen the row is negative, and the style of value 0 is taken.
            slide->SetFading(static_cast<Fading>(std::max(m_fading.Get(), 0)), m_colour);
        }
    }

    void AddToSequence()
    {
        const BitmapKF* image = m_objectImages.Get() < 0 ? nullptr : m_images[m_objectImages.Get()].Get();
        if (!image)
            return;
        // Edits to the slide selected so far are stored first, because the selection moves to the
        // new row below and the fields are refilled.
        UpdateSlide();
        // The empty slide goes in along with its row, so that RebuildSelectedSlide finds a slide
        // behind the new selection.
        m_slides.emplace_back();
        // The running number tells rows of one image apart: adding Sunset twice in a fresh dialog
        // lists "Sunset::0" and "Sunset::1". It is not part of the label given to the slide.
        m_sequence.Append(Format("%s::%d", image->GetName(), m_added++));
        m_sequence.Set(m_sequence.Count() - 1);
        RebuildSelectedSlide(image->fileName, "File: " + image->GetName());
    }

    /// A new slide of that picture, shown with the sizes of the fields and without fading.
    void RebuildSelectedSlide(const std::string& file, const std::string& label)
    {
        if (m_sequence.Count() == 0)
            return;
        Slide* slide = GetSelectedSlide();
        if (!slide)
            return MessageBox("Select an Image in the Sequence!", "Accept");
        const Slide::Size window = ReadSize(m_windowWidth, m_windowHeight, 600);
        const Slide::Size picture = ReadSize(m_imageWidth, m_imageHeight, 400);
        *slide = Slide();
        slide->SetFile(file, label);
        slide->SetWindowSize(window.width, window.height);
        slide->SetImageOffset(picture.width, picture.height);
        slide->SetFading(Fading::None, m_colour);
        // The slide gets a component id only if the package has an image with this file; otherwise
        // it keeps that of a new slide.
        if (const ExtKF* image = m_performance->GetOwner().FindComponentByFile(ItemKind::Image, file))
            slide->SetComponentId(image->GetComponentId());
        ShowSlide();
    }

    void RemoveSlide()
    {
        if (const int row = m_sequence.Get(); row >= 0) {
            // Row and slide go together; removing only one would pair the later rows with the
            // wrong slides.
            m_sequence->Delete(row);
            m_slides.erase(m_slides.begin() + row);
            ShowSlide();
        }
    }

    void ChooseColour()
    {
        wxColourData data;
        // Offers shades of grey as the custom colours, starting at black and rising by 16.
        for (int i = 0; i < wxColourData::NUM_CUSTOM; ++i)
            data.SetCustomColour(i, wxColour(16 * i, 16 * i, 16 * i));
        if (GetSelectedSlide()) {
            const wxColour chosen =
                wxGetColourFromUser(this, m_swatch->GetBackgroundColour(), "Choose the background colour", &data);
            // A cancelled colour dialog returns an invalid colour, and the present one then stays.
            SetColour(chosen.IsOk() ? Slide::Colour{chosen.Red(), chosen.Green(), chosen.Blue()} : m_colour);
        }
    }

    const AudioKF* GetChosenRecording() const
    {
        // Null when nothing is chosen, and also when the handle behind the chosen row is empty.
        return m_audioFile.Get() < 0 ? nullptr : m_recordings[static_cast<std::size_t>(m_audioFile.Get())].Get();
    }

    bool HasSlideInformation() const { return GetChosenRecording() && m_sequence.Count() > 0; }

    /// Every slide is offered to the show, which refuses each one beyond its limit.
    void WriteBack()
    {
        SlideShow& show = *m_performance->slideShow;
        // The show is refilled in the order of the list, so the old slides have to go first.
        show.Clear();
        for (const Slide& slide : m_slides)
            show.AddSlide(slide);
        if (const AudioKF* recording = GetChosenRecording())
            show.SetAudioFile(recording->fileName);
        m_performance->GetOwner().SetModified();
    }

    // Returning false refuses the OK. The last field edits go into the slides before these are
    // written back; in the other order they would be missing from the show.
    bool Accept()
    {
        if (!HasSlideInformation()) {
            MessageBox("Please insert slide informations!");
            return false;
        }
        UpdateSlide();
        WriteBack();
        return true;
    }

    void Synchronise()
    {
        // Accept comes first because the synchroniser is given the performance, not the dialog's
        // slides. If its frame does not open, the dialog stays.
        if (Accept() && AudioSyncFrame::OpenForSlides(GetParent(), *m_performance))
            Finish(true);
    }

    Handle<ExecKF> m_performance;
    std::vector<Slide> m_slides;
    std::vector<Handle<BitmapKF>> m_images;
    std::vector<Handle<AudioKF>> m_recordings;
    /// The default colour until a slide is shown; a slide shown in it shows white.
    Slide::Colour m_colour;
    int m_added = 0;

    ChoiceField m_audioFile, m_fading;
    ListField m_objectImages, m_sequence;
    TextField m_windowWidth, m_windowHeight, m_imageWidth, m_imageHeight, m_swatch;
};

}  // namespace

void OpenSlideShowDialog(ExecKF& performance)
{
    OpenSlideShowDialog(false, performance);
}

void OpenSlideShowDialog(bool isNew, ExecKF& performance)
{
    if (!performance.IsSlideShow())
        return;
    // The performance must count as a slide show even when `isNew`. The new show has to be in
    // place before the dialog is made, since the constructor copies its slides.
    if (isNew)
        performance.slideShow.emplace(performance.GetOwner());
    (new ImageSequenceDlg(performance))->Open();
}

}  // namespace partora
