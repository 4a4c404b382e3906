/*
 * Reads, writes and shows the slides of a SYNC file. ReadSyncText takes the header through
 * SyncHeader::Parse and then a slide per line through ParseSlide; SyncText writes the same
 * thirteen fields in the same order, so the two must change together. A slide read here has only
 * the id of its image, and needs SetFile before Show can load a picture.
 */
#include "package/slide_show.h"

#include "base/prompts.h"
#include "base/text.h"
#include "package/package.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace partora {
namespace {

// The order is that of the words on a slide line, since each value is an index into them.
// FieldCount must stay last: it is the least number of words a line needs.
enum Field { Number, Zero, Time, Flag, Id, WindowW, WindowH, ImageW, ImageH, Style, Red, Green, Blue, FieldCount };

std::optional<Slide> ParseSlide(std::string_view line)
{
    const auto words = SplitWords(line);
    if (words.size() < FieldCount)
        return std::nullopt;
    std::array<int, FieldCount> value{};
    for (int field = 0; field < FieldCount; ++field) {
        const auto number = ParseInt(words[field]);
        // Flag and Id are text, so only they may fail to parse as numbers; their 0 is never used.
        if (!number && field != Flag && field != Id)
            return std::nullopt;
        value[field] = number.value_or(0);
    }

    Slide slide;
    ComponentId image;
    image.Parse(words[Id]);
    slide.SetComponentId(image);
    slide.SetWindowSize(value[WindowW], value[WindowH]);
    slide.SetImageOffset(value[ImageW], value[ImageH]);
    // Keeps the low eight bits: 255 stays 255, 256 becomes 0.
    const auto byte = [&](Field field) { return static_cast<std::uint8_t>(value[field]); };
    slide.SetFading(static_cast<Fading>(value[Style]), {byte(Red), byte(Green), byte(Blue)});
    slide.time = value[Time];
    slide.sync = words[Flag] == "F" ? SlideSync::Anchored : words[Flag] == "C" ? SlideSync::Computed : SlideSync::Never;
    return slide;
}

}  // namespace

const char* FadingName(Fading fading)
{
    switch (fading) {
    case Fading::Left: return "Left";
    case Fading::Right: return "Right";
    case Fading::Xor: return "Xor";
    case Fading::Over: return "Over";
    default: return "None";
    }
}

// Tries two forms. SYNC k "a.wav" 12 is split at its quotes, giving the kind k, the recording
// a.wav and the count 12; a.wav 12 gives the same recording and count without a kind. When neither
// fits, the result holds what was read so far, with matched not set.
SyncHeader SyncHeader::Parse(std::string_view file)
{
    const std::string_view line = file.substr(0, file.find('\n'));
    const auto words = SplitWords(line);
    if (words.size() < 2)
        return {};
    SyncHeader header;
    if (words[0] == "SYNC") {
        header.kind = words[1];
        const auto quoted = Split(line, '"');
        if (quoted.size() >= 3) {
            header.audioFile = quoted[1];
            header.count = LeadingInt(quoted[2]);
            // As a count is read by the format's other readers: its leading digits, whatever follows them.
            std::string_view count = Trim(quoted[2]);
            count.remove_prefix(count.starts_with('-') || count.starts_with('+') ? 1 : 0);
            header.matched = header.quoted = !count.empty() && IsDigit(count.front());
            if (header.matched)
                return header;
        }
    }
    // The older form, which "SYNC" followed by a count also has.
    if (ParseInt(words[1]))
        return {header.kind, std::string(words[0]), LeadingInt(words[1]), true};
    return header;
}

void Slide::SetFile(std::string file, std::string label)
{
    m_file = std::move(file);
    m_label = std::move(label);
}

void Slide::Show(SlideViewer& viewer, const Package& package) const
{
    // A SYNC file may ask for any size.
    constexpr int kLargestSide = 4000;
    // A slide without a size keeps the size of the window.
    if (m_window.width > 0 && m_window.height > 0)
        viewer.SetSlideSize(std::min(m_window.width, kLargestSide), std::min(m_window.height, kLargestSide));
    viewer.SetImageDisplayWidth(std::clamp(m_image.width, 0, kLargestSide));
    viewer.SetSlideTitle(m_label);
    if (!viewer.IsInMediaView())
        viewer.CentreOnScreen();
    // The style is whatever number the file held, so one outside the enum can arrive here and sets
    // no colour.
    switch (m_fade.style) {
    case Fading::None:
    case Fading::Left:
    case Fading::Right: viewer.SetBackground(m_fade.colour); break;
    case Fading::Xor:
    case Fading::Over: viewer.SetFadeColour(m_fade.colour); break;
    default: break;
    }
    // The work folder is the temporary one while the package is packed.
    viewer.LoadSlideImage(SafeJoin(package.GetWorkDir(), m_file).value_or(Path()));
    viewer.ShowViewer();
}

bool SlideShow::AddSlide(const Slide& slide)
{
    if (m_slides.size() >= kSlideLimit) {
        MessageBox("The Slide cannot be Set Up\n Too many slides", "", Icon::Information);
        return false;
    }
    m_slides.push_back(slide);
    return true;
}

void SlideShow::RelinkSlides(const ComponentId& oldId, const ComponentId& newId)
{
    // Several slides may show the same image, so the search goes on after a match.
    for (Slide& slide : m_slides) {
        if (slide.GetObjectId() == oldId)
            slide.SetComponentId(newId);
    }
}

// Finds the first slide later than the position and steps back one: with times 0, 1000 and 2500,
// position 1500 gives 1 and 3000 gives 2. Before the first slide the answer is still 0; without
// slides it is -1. The slides must be in order of time, as the search stops at the first later
// one. A negative time compares as a huge unsigned number.
int SlideShow::SlideIndexAt(int position) const
{
    const auto next = std::ranges::find_if(m_slides, [&](const Slide& slide) {
        return static_cast<unsigned>(slide.time) > static_cast<unsigned>(position);
    });
    return m_slides.empty() ? -1 : std::max(0, static_cast<int>(next - m_slides.begin()) - 1);
}

std::string SlideShow::SyncText(const std::string& audioFile) const
{
    // The line of zeros has three words, too few for ParseSlide, so reading it back adds no slide.
    std::string text = Format("SYNC %s \"%s\" %zu\r\n0 0 0 \r\n", kSyncKind,
                              audioFile.empty() ? "NoAudioFile" : audioFile.c_str(), m_slides.size());
    int number = 0;
    for (const Slide& slide : m_slides) {
        const Slide::Fade fade = slide.GetFading();
        text += Format("%d 0 %d %s %s %d %d %d %d %d %d %d %d\r\n", ++number, slide.time,
                       slide.sync == SlideSync::Anchored ? "F" : "C", slide.GetObjectId().ToString(),
                       slide.GetWindowSize().width, slide.GetWindowSize().height, slide.GetImageOffset().width,
                       slide.GetImageOffset().height, fade.style, fade.colour.red, fade.colour.green, fade.colour.blue);
    }
    return text;
}

void SlideShow::WriteSync(const Path& path, const std::string& audioFile) const
{
    // A file that cannot be made is left alone, whole, as it was.
    (void)WriteFile(path, SyncText(audioFile));
}

bool SlideShow::ReadSync(const Path& path)
{
    const std::optional<std::string> file = ReadFile(path);
    return file && ReadSyncText(*file);
}

// Adds to the slides already held. When a slide line fails, the recording and the slides read
// before it stay in the show.
bool SlideShow::ReadSyncText(std::string_view file)
{
    const SyncHeader header = SyncHeader::Parse(file);
    if (!header.quoted || header.kind.empty() || header.audioFile.empty() || header.count <= 0)
        return false;
    m_audioFile = header.audioFile;

    constexpr std::size_t kLineOfZeros = 1;
    const auto lines = SplitLines(file);
    bool toldFull = false;
    for (std::size_t line = kLineOfZeros; line <= kLineOfZeros + header.count; ++line) {
        const auto slide = line < lines.size() ? ParseSlide(lines[line]) : std::nullopt;
        if (!slide && line != kLineOfZeros)
            return false;
        // The first slide beyond the limit is refused with a box, and the reading goes on with the next line; the
        // others of a file that lists thousands are refused without one.
        if (slide && (m_slides.size() < kSlideLimit || !std::exchange(toldFull, true)))
            AddSlide(*slide);
    }
    return true;
}

}  // namespace partora
