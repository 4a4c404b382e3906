/// Images of a package that change in time with one of its recordings, and the SYNC file that stores them.
#pragma once

#include "base/identifiers.h"

#include <cstdint>
#include <vector>

namespace partora {

enum class Fading { None = 0, Left = 1, Right = 2, Xor = 3, Over = 4 };
const char* FadingName(Fading fading);

/// Where a slide's time came from.
enum class SlideSync { Anchored = 0, Computed = 1, Never = 2 };

struct Slide {
    struct Size {
        int width = 0, height = 0;
        bool operator==(const Size&) const = default;
    };
    /// Black stands for the default colour.
    struct Colour {
        std::uint8_t red = 0, green = 0, blue = 0;
        bool operator==(const Colour&) const = default;
    };

    ComponentId componentId;  ///< The image.
    int time = 0;             ///< The position in the recording from which it is shown.
    SlideSync sync = SlideSync::Never;
    Size window;
    Size image;  ///< Only the width counts when it is drawn.
    Fading fading = Fading::None;
    Colour colour;
    std::string file;  ///< Like the label, it is not stored but found through the identifier.
    std::string label;

    bool operator==(const Slide&) const = default;
};

/// The first line of every SYNC file, also of those that time a score.
struct SyncHeader {
    std::string kind;
    std::string audioFile;
    int count = 0;
    /// Whether the line has one of the two forms, with its count.
    bool matched = false;

    /// Also takes the older line that has only the recording and the count.
    static SyncHeader Parse(std::string_view file);
};

class SlideShow {
public:
    static constexpr std::size_t kSlideLimit = 100;
    static constexpr const char* kSyncKind = "slideshow";

    std::string audioFile;
    std::vector<Slide> slides;  ///< In playing order.

    /// Refuses, with a message, to go beyond the limit.
    bool AddSlide(const Slide& slide);
    void Clear() { slides.clear(); }
    void RelinkSlides(const ComponentId& oldId, const ComponentId& newId);
    /// The slide that is due; -1 when there are none.
    int SlideIndexAt(int position) const;

    std::string WriteSync() const;
    /// Appends the slides of a SYNC file. False when it has none, or is damaged: those before the damage are kept.
    bool ReadSync(std::string_view file);
};

}  // namespace partora
