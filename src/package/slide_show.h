/// Images of a package that change in time with one of its recordings, and the SYNC file that stores them.
#pragma once

#include "base/files.h"
#include "base/identifiers.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace partora {

class Package;
class SlideViewer;

enum class Fading { None = 0, Left = 1, Right = 2, Xor = 3, Over = 4 };
const char* FadingName(Fading fading);

/// Where a slide's time came from.
enum class SlideSync { Anchored = 0, Computed = 1, Never = 2 };

/// One image of a slide show, with the window it is shown in and the moment of the recording from which it shows.
class Slide {
public:
    struct Size {
        int width = 0, height = 0;
        bool operator==(const Size&) const = default;
    };
    /// Black stands for the default colour.
    struct Colour {
        std::uint8_t red = 0, green = 0, blue = 0;
        bool operator==(const Colour&) const = default;
    };
    /// How a slide comes in over the one before, and the window's background.
    struct Fade {
        Fading style = Fading::None;
        Colour colour;
        bool operator==(const Fade&) const = default;
    };

    /// The position in the recording from which it is shown; the synchroniser sets it with `sync`.
    int time = 0;
    SlideSync sync = SlideSync::Never;

    /// The picture's file and the window title while it shows ("File: " and the image's name). Neither is stored in
    /// the SYNC file: both are found again through the identifier.
    void SetFile(std::string file, std::string label);
    const std::string& GetFileName() const { return m_file; }
    const std::string& GetLabel() const { return m_label; }
    void SetWindowSize(int width, int height) { m_window = {width, height}; }
    Size GetWindowSize() const { return m_window; }
    /// Only the width counts when the image is drawn; the height is stored all the same.
    void SetImageOffset(int width, int height) { m_image = {width, height}; }
    Size GetImageOffset() const { return m_image; }
    void SetFading(Fading style, Colour colour) { m_fade = {style, colour}; }
    Fade GetFading() const { return m_fade; }
    /// The image component shown.
    void SetComponentId(const ComponentId& id) { m_component = id; }
    const ComponentId& GetObjectId() const { return m_component; }

    /// Shows its picture, of the package's folder, in the viewer, in its window size and colour, titled by its label.
    void Show(SlideViewer& viewer, const Package& package) const;

    bool operator==(const Slide&) const = default;

private:
    ComponentId m_component;
    Size m_window;
    Size m_image;
    Fade m_fade;
    std::string m_file;
    std::string m_label;
};

/// The window that a slide show plays in: the image viewer of the media.
class SlideViewer {
public:
    virtual ~SlideViewer() = default;

    /// The size of its inside. Nothing while it lies in the main window's media view, which sizes it.
    virtual void SetSlideSize(int width, int height) = 0;
    /// The width at which the picture is drawn, its proportions kept and centred; 0 draws it as wide as the window.
    virtual void SetImageDisplayWidth(int width) = 0;
    virtual void SetSlideTitle(const std::string& title) = 0;
    virtual bool IsInMediaView() const = 0;
    virtual void CentreOnScreen() = 0;
    virtual void SetBackground(Slide::Colour colour) = 0;
    /// The colour of fading over the slide before: not drawn, so nothing.
    virtual void SetFadeColour(Slide::Colour) {}
    /// False, and the user is told, when the file is no picture.
    virtual bool LoadSlideImage(const Path& file) = 0;
    virtual void ShowViewer() = 0;
};

/// The first line of every SYNC file, also of those that time a score.
struct SyncHeader {
    std::string kind;
    std::string audioFile;
    int count = 0;
    /// Whether the line has one of the two forms, with its count.
    bool matched = false;
    /// It has the form with the word SYNC and the quoted recording, which alone a slide show writes and reads.
    bool quoted = false;

    /// Also takes the older line that has only the recording and the count.
    static SyncHeader Parse(std::string_view file);
};

/// The slides of a performance in playing order, and the recording they follow. Its package is its performance's.
class SlideShow {
public:
    static constexpr std::size_t kSlideLimit = 100;
    static constexpr const char* kSyncKind = "slideshow";

    SlideShow() = default;
    /// A new, empty show of the package's images.
    explicit SlideShow(const Package& package) : m_package(&package) {}

    /// The package whose images and recordings it shows; null for a show made without one.
    const Package* GetPackage() const { return m_package; }
    /// -1 for a new show, 0 once it has been cleared. The playback keeps its own.
    int GetCurrentIndex() const { return m_current; }

    /// The file name of the recording's component.
    std::string GetAudioFile() const { return m_audioFile; }
    void SetAudioFile(std::string name) { m_audioFile = std::move(name); }

    /// Refuses, with a message, to go beyond the limit.
    bool AddSlide(const Slide& slide);
    int GetCount() const { return static_cast<int>(m_slides.size()); }
    /// `index` lies below `GetCount`.
    Slide& GetSlide(int index) { return m_slides[static_cast<std::size_t>(index)]; }
    const Slide& GetSlide(int index) const { return m_slides[static_cast<std::size_t>(index)]; }
    /// Forgets every slide and goes back to the first place.
    void Clear()
    {
        m_slides.clear();
        m_current = 0;
    }
    void RelinkSlides(const ComponentId& oldId, const ComponentId& newId);
    /// The slide that is due; -1 when there are none.
    int SlideIndexAt(int position) const;

    /// The SYNC file of the show as following `audioFile`.
    std::string SyncText(const std::string& audioFile) const;
    /// Leaves nothing behind when the file cannot be written.
    void WriteSync(const Path& path, const std::string& audioFile) const;
    /// Appends the slides of a SYNC file. False when it has none, or is damaged: those before the damage are kept.
    bool ReadSync(const Path& path);
    bool ReadSyncText(std::string_view file);

    /// Equal when they would write the same SYNC file.
    bool operator==(const SlideShow& other) const
    {
        return m_audioFile == other.m_audioFile && m_slides == other.m_slides;
    }

private:
    const Package* m_package = nullptr;
    int m_current = -1;
    std::string m_audioFile;
    std::vector<Slide> m_slides;
};

}  // namespace partora
