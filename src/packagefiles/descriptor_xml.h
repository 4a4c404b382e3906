/// A component's descriptor: its records, its watermark and the fields of its kind. See docs/package-format.md.
#pragma once

#include "base/xml/unread_xml.h"
#include "package/component.h"

namespace partora {

class ImgKF;

class AudioKF;
class BitmapKF;
class DocKF;
class Package;
class ScoreKF;
class TDFClassificationR;
class VideoKF;

/// What is wrong with a file, in words for the user; none when nothing is.
using Fault = std::optional<std::string>;
Fault FaultOf(const XmlError& error);
/// The fault of a name that could reach outside the package, or replace its header or a pack.
Fault CheckFileName(const std::string& name);

/// False for lyrics, performances, fonts and rules. Their files have formats of their own, so the header holds their
/// description.
bool HasDescriptorFile(const TDFRefModel& component);

/// The component's descriptor file; for a symbolic score only its head, with the root left open for the body. A
/// slide show's is its SYNC file. None for the components that the header alone describes.
std::optional<std::string> SaveDescriptor(const TDFRefModel& component);
/// Adds to an image score's descriptor what the score holds: its place among the package's image scores (0 the main
/// one), and each of its pages, as its index gives them, with its size, its file and the boxes of its measures. The
/// descriptor's readers pass over it; the index stays where the score is read from.
void WriteImageScoreXml(const ImgKF& score, XmlElement& descriptor, int part);
/// Takes everything but the component's identifier, which is the package's to give. Of a score it reads only the head.
/// What the root holds beside that is kept in the component's `descriptorUnread`, which `SaveDescriptor` writes back.
Fault ReadDescriptor(std::string_view file, TDFRefModel& component);
/// The identifier that a descriptor file gives its component; an invalid one when it gives none or cannot be read.
ComponentId ReadDescriptorId(std::string_view file);

/// The same elements, as children of an element of the header.
void WriteDescription(const TDFRefModel& component, XmlElement& parent);

/// Reads what describes a component, wherever it stands: under the root of a descriptor file or of the head of a
/// score's file, or within the component's element of the header.
class TDFComponentParser {
public:
    TDFComponentParser() = default;
    /// A reader of that descriptor file, for the operations below.
    explicit TDFComponentParser(Path descriptor) : m_descriptor(std::move(descriptor)) {}

    /// Each fills the component from the file, and is false when the file cannot be read or has another root.
    bool ParseScore(ScoreKF& component) const;
    bool ParseAudio(AudioKF& component) const;
    bool ParseVideo(VideoKF& component) const;
    bool ParseDocument(DocKF& component) const;
    bool ParseBitmap(BitmapKF& component) const;
    /// From that element, or without one from the file, which then is a ".cls" file.
    bool ParseClassification(const XmlElement* node, TDFClassificationR& record) const;

    /// Takes the descriptor elements that are children of `document`: the records, the watermark and the fields of
    /// the component's kind. With `names`, the names of what it reads go there.
    void ReadDescriptorTree(TDFRefModel& component, const XmlElement& document, ReadNames* names = nullptr) const;

private:
    bool Parse(TDFRefModel& component) const;
    std::optional<std::string> ReadText() const;

    Path m_descriptor;
};

/// A ".cls" file: one classification record on its own.
std::string WriteClassificationFile(const TDFClassificationR& record);
Fault ReadClassificationFile(std::string_view file, TDFClassificationR& record);

/// Writes a component's descriptor file, named by its second text, into a folder; the user is told "Cannot open file"
/// when it cannot be written. False then, and for a component of another kind.
class Savecomponent {
public:
    static bool SaveScore(const ScoreKF& component, const Package& package, const Path& folder);
    static bool SaveAudio(const AudioKF& component, const Package& package, const Path& folder);
    static bool SaveVideo(const VideoKF& component, const Package& package, const Path& folder);
    static bool SaveDocument(const DocKF& component, const Package& package, const Path& folder);
    static bool SaveBitmap(const BitmapKF& component, const Package& package, const Path& folder);
    /// A ".cls" file, named by the record's second text, or else by its name.
    static bool SaveClassification(const TDFClassificationR& record, const Package& package, const Path& folder);
};

}  // namespace partora
