#include "package/performance_component.h"

#include "base/files.h"
#include "base/prompts.h"
#include "base/text.h"
#include "package/component_viewer.h"
#include "package/package.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace partora {
namespace {

/// Reads a line field by field, as a scanning pattern does: it stops at the first field that does not match.
class FieldScanner {
public:
    explicit FieldScanner(std::string_view line) : m_rest(line) {}

    /// The word must start right here, with nothing before it.
    bool Literal(std::string_view word)
    {
        if (!m_rest.starts_with(word))
            return false;
        m_rest.remove_prefix(word.size());
        return true;
    }

    void SkipBlanks()
    {
        while (!m_rest.empty() && IsSpace(m_rest.front()))
            m_rest.remove_prefix(1);
    }

    /// After any blanks, up to `width` characters that are no blank.
    std::optional<std::string> Word(std::size_t width = std::string_view::npos)
    {
        SkipBlanks();
        std::size_t length = 0;
        while (length < m_rest.size() && length < width && !IsSpace(m_rest[length]))
            ++length;
        return Take(length);
    }

    /// At least one character, up to `stop`.
    std::optional<std::string> Until(char stop) { return Take(std::min(m_rest.find(stop), m_rest.size())); }

    /// After any blanks, a sign and at least one digit.
    bool Integer()
    {
        SkipBlanks();
        const std::size_t sign = m_rest.starts_with('+') || m_rest.starts_with('-') ? 1 : 0;
        return m_rest.size() > sign && IsDigit(m_rest[sign]);
    }

private:
    std::optional<std::string> Take(std::size_t length)
    {
        if (length == 0)
            return std::nullopt;
        std::string taken(m_rest.substr(0, length));
        m_rest.remove_prefix(length);
        return taken;
    }

    std::string_view m_rest;
};

struct SyncLine {
    std::string kind;
    std::string audioFile;
};

/// `SYNC kind "recording" count`, or else `recording count`. The kind is what the first form read before it failed,
/// and the recording is empty when neither form is whole.
SyncLine ReadSyncLine(std::string_view file)
{
    constexpr std::size_t kLongestLine = 199, kLongestKind = 19;
    const std::size_t end = file.find('\n');
    const std::string_view line = file.substr(0, std::min(end == file.npos ? file.size() : end + 1, kLongestLine));

    SyncLine read;
    FieldScanner full(line);
    if (full.Literal("SYNC")) {
        read.kind = full.Word(kLongestKind).value_or("");
        full.SkipBlanks();
        if (!read.kind.empty() && full.Literal("\"")) {
            const auto recording = full.Until('"');
            if (recording && full.Literal("\"") && full.Integer()) {
                read.audioFile = *recording;
                return read;
            }
        }
    }
    FieldScanner plain(line);
    const auto recording = plain.Word();
    if (recording && plain.Integer())
        read.audioFile = *recording;
    return read;
}

}  // namespace

std::string ExecKF::GetAudioFile() const
{
    return slideShow && !slideShow->GetAudioFile().empty() ? slideShow->GetAudioFile() : fileName;
}

bool ExecKF::Open()
{
    if (!GetOwner().LoadComponentIfNeeded(*this))
        return false;
    if (!IsSlideShow())
        Use<ComponentViewer>().ExecuteScore(*this);
    else if (PrepareForExecution())
        Use<ComponentViewer>().PlaySlideShow(*this);
    else
        MessageBox("Failed the initialization of " + GetName());
    return true;
}

void ExecKF::UpdateLink(const ComponentId& oldId, const ComponentId& newId)
{
    if (slideShow)
        slideShow->RelinkSlides(oldId, newId);
}

bool ExecKF::ReadSync(const Path& file)
{
    const std::optional<std::string> text = ReadFile(file);
    if (text)
        ReadSyncText(*text);
    return text.has_value();
}

void ExecKF::ReadSyncText(std::string_view file)
{
    const SyncLine header = ReadSyncLine(file);
    fileName = header.audioFile;
    slideShow.reset();
    if (header.kind == SlideShow::kSyncKind)
        slideShow.emplace().ReadSyncText(file);
    else
        scoreKind = header.kind == "sym" ? SyncedScore::Symbolic : SyncedScore::Image;
}

void ExecKF::ResolveSlides()
{
    if (!slideShow)
        return;
    for (int index = 0; index < slideShow->GetCount(); ++index) {
        Slide& slide = slideShow->GetSlide(index);
        ComponentId ours = slide.GetObjectId();
        if (!GetOwner().FindComponentById(ours))
            ours.publisher = GetOwner().GetObjectId().publisher;
        if (const TDFRefModel* image = GetOwner().FindComponentById(ours)) {
            slide.SetComponentId(ours);
            slide.SetFile(image->GetMainFile(), "File: " + image->GetName());
        }
    }
}

bool ExecKF::PrepareForExecution()
{
    Package& package = GetOwner();
    if (!package.LoadComponentIfNeeded(*this))
        return false;
    if (!package.IsPacked() && !package.IsRemote())
        return true;

    if (slideShow) {
        for (int index = 0; index < slideShow->GetCount(); ++index) {
            const TDFRefModel* image = package.FindComponentById(slideShow->GetSlide(index).GetObjectId());
            if (!image || package.ProvideFile(*image, image->GetMainFile()).empty())
                return false;
        }
    }
    // A score timed against the metronome alone names no recording, and runs packed as it does unpacked. Any other
    // recording must be there; opening it fetches its pack when the package lies on a server.
    const bool metronomeAlone = !slideShow && GetAudioFile() == "noaudio";
    const ExtKF* audio = package.FindComponentByFile(ItemKind::Audio, GetAudioFile());
    const bool canSound = metronomeAlone || (audio && package.OpenFile(*audio, audio->fileName) != nullptr);
    return canSound && !package.ProvideFile(*this, secondText).empty();
}

}  // namespace partora
