/*
 * Turns a component of a package into its XML descriptor and back. The field functions are
 * templates that run with a FieldWriter or a FieldReader, so saving and loading share one list of
 * element names. SaveDescriptor builds a tree of records, fields and kept unread parts, then makes
 * text of it; ReadDescriptor parses the text, checks the root and fills the component through
 * ReadDescriptorTree. What the reading does not recognise travels in descriptorUnread from one to
 * the other. The parser and Savecomponent methods add the file access around these functions.
 */
#include "packagefiles/descriptor_xml.h"

#include "base/prompts.h"
#include "base/text.h"
#include "package/audio_component.h"
#include "package/classification.h"
#include "package/image_score_component.h"
#include "package/media_components.h"
#include "package/package.h"
#include "package/performance_component.h"
#include "package/score_components.h"
#include "packagefiles/record_xml.h"
#include "packagefiles/xml_fields.h"

#include <type_traits>

namespace partora {
namespace {

template <std::size_t N>
using Names = std::array<std::string_view, N>;

// The texts of these tables stand in the files themselves, and reading and writing share them, so
// changing one also changes which existing files are understood.
constexpr Names<3> kAudioTypeNames = {"MP3", "WAVE", "MIDI"};
constexpr Names<2> kVideoTypeNames = {"AVI", "MPEG"};
constexpr Names<5> kBitmapTypeNames = {"BMP", "GIF", "JPG", "TGA", "TIF"};
constexpr Names<8> kDocumentTypeNames = {"DOC", "HTML", "PDF", "TXT", "XML", "PS", "EPS", "XSL"};
constexpr Names<3> kPageFormatNames = {"GIF", "TIFF", "PNG"};
constexpr Names<3> kPageTypeNames = {"BW", "GRAYSCALE", "COLOR"};

/// Null for a component without a descriptor file.
const char* RootOf(const TDFRefModel& component)
{
    switch (component.GetKind()) {
    // Any symbolic score that is not the main one counts as a part.
    case ItemKind::SymbolicScore: return component.GetIdKind() == IdKind::MainScore ? "SKF_Main" : "SKF_Part";
    case ItemKind::ImageScore: return "IKF";
    case ItemKind::OtherScore: return "XKF";
    case ItemKind::Audio: return "AKF";
    case ItemKind::Video: return "VKF";
    case ItemKind::Document: return "DKF";
    case ItemKind::Image: return "BKF";
    // This null is also what HasDescriptorFile tests, so a kind gets a descriptor file by getting
    // a root name above.
    default: return nullptr;
    }
}

/// A `dynamic_cast` that keeps the constness.
template <class To, class From>
auto* As(From& component)
{
    // From is deduced with its const, so a const component gives a pointer to const. The result is
    // null for a component of another class, which lets callers use the cast as their test.
    return dynamic_cast<std::conditional_t<std::is_const_v<From>, const To, To>*>(&component);
}

// Shared by audio and video, whose recordings are described by the same elements.
void RecordingFields(const auto& field, auto& recording)
{
    field("Filename@SAMPLES.RATE", recording.sampleRate);
    field.Optional("Duration", recording.duration);
    field.Optional("Director", recording.director);
    field.Optional("Recording_place", recording.place);
    field.Optional("Recording_place@CONDITION", recording.condition);
}

// Picks the branch by the component's class, not by its GetKind. The same code serves a const
// component being written and a mutable one being read; a class without a branch adds no fields.
void FieldsOfKind(const auto& field, auto& component)
{
    if (auto* audio = As<AudioKF>(component)) {
        field("Filename@TYPE", audio->audioType, kAudioTypeNames);
        RecordingFields(field, audio->recording);
    } else if (auto* video = As<VideoKF>(component)) {
        field("Filename@TYPE", video->videoType, kVideoTypeNames);
        RecordingFields(field, video->recording);
    } else if (auto* image = As<BitmapKF>(component)) {
        field("Filename@TYPE", image->imageType, kBitmapTypeNames);
        field.Optional("Recording_place", image->recordingPlace);
        field.Optional("Recording_place@CONDITION", image->recordingCondition);
    } else if (auto* document = As<DocKF>(component)) {
        field("Filename@TYPE", document->documentType, kDocumentTypeNames);
        field.Optional("Page.dimension", document->pageDimension);
        field.Optional("Language", document->language);
        field.Optional("Author", document->author);
    } else if (auto* lyric = As<LyrKF>(component)) {
        // Lyrics have no descriptor file, so these fields serve their description within the
        // header.
        field("Part_number", lyric->partNumber);
        field.Optional("Page.dimension", lyric->dimension);
        field.Optional("Language", lyric->language);
        field.Optional("Author", lyric->author);
    } else if (auto* pages = As<ImgKF>(component)) {
        field("Pages@FORMAT", pages->imageFormat, kPageFormatNames);
        field("Pages@TYPE", pages->imageType, kPageTypeNames);
        field("Pages@RESOLUTION", pages->resolution);
    }
}

void CommonFields(const auto& field, auto& component)
{
    // A reader fills copies, which go back through the component's setters.
    ObjectId scoreId = component.GetScoreId();
    std::string name = component.GetName();
    WatermarkInfo mark = component.GetWatermark();
    field("SCOREID", scoreId);
    field("Textual_description", name);
    // Size and checksum are plain members, so the field object works on them directly, without a
    // copy.
    field.Optional("Dimension", component.size);
    field.Optional("Checksum", component.checksum);
    field("Watermark/WM.Code", mark.code);
    field("Watermark/WM.Algorithm", mark.algorithm);
    field.Optional("Watermark/WM.Parameter", mark.parameter);
    // When writing, the component is const and the setters could not be called, so this block is
    // compiled for reading alone. It has to follow the field calls, which fill the copies.
    if constexpr (!std::is_const_v<std::remove_reference_t<decltype(component)>>) {
        component.SetScoreId(scoreId);
        component.SetName(name);
        component.SetWatermark(mark.code, mark.algorithm, mark.parameter);
    }
}

bool IsBeforeScoreBody(const std::string& element)
{
    // False marks the first element of a score's body, so that parsing covers the head alone:
    // "Watermark" still belongs to the head, "score" no longer does.
    return element != "score" && element != "Font_FON";
}

}  // namespace

Fault FaultOf(const XmlError& error)
{
    return Format("line %d: %s", error.line, error.message);
}

Fault CheckFileName(const std::string& name)
{
    // Both conditions must hold: the name is plain, and it is none that the package reserves for
    // itself.
    if (IsPlainName(name) && !Package::IsReservedName(name))
        return std::nullopt;
    return "\"" + name + "\" cannot be the name of a component's file";
}

bool HasDescriptorFile(const TDFRefModel& component)
{
    return RootOf(component) != nullptr;
}

void WriteDescription(const TDFRefModel& component, XmlElement& parent)
{
    // The identification comes first, then the classifications in the order of their list, which
    // is the order in which ReadDescriptorTree appends them again.
    parent.children.push_back(WriteRecord(component.GetIdentificationPart()));
    for (const TDFClassificationR& record : component.classifications)
        parent.children.push_back(WriteRecord(record));
    CommonFields(FieldWriter(parent), component);
    FieldsOfKind(FieldWriter(parent), component);
}

void TDFComponentParser::ReadDescriptorTree(TDFRefModel& component, const XmlElement& parent, ReadNames* names) const
{
    // The records keep what their own elements hold beside their fields.
    ReadRecord(parent.Child(kIdentificationElement), component.GetIdentificationPart());
    // The old classifications go only when the descriptor brings some. With two in the component,
    // a descriptor with none leaves both, and one with a single record leaves just that one.
    if (parent.FindChild(kClassificationElement))
        component.classifications.clear();
    for (const XmlElement& child : parent.children) {
        if (child.name == kClassificationElement)
            ReadRecord(child, component.classifications.emplace_back());
    }
    // The records already keep the surplus of their own elements. Without these names the elements
    // would count as unread too, and the next save would write them a second time.
    if (names) {
        names->AddEach(kIdentificationElement);
        names->AddEach(kClassificationElement);
    }
    // The readers get the same list of names, so the fields they take are left out of the unread
    // rest as well. A null list means that the caller keeps no such rest.
    CommonFields(FieldReader(parent, names), component);
    FieldsOfKind(FieldReader(parent, names), component);
}

std::optional<std::string> SaveDescriptor(const TDFRefModel& component)
{
    // This test has to come before the next one, which turns performances away because they have
    // no root name.
    if (const auto* performance = As<ExecKF>(component); performance && performance->slideShow)
        return performance->slideShow->SyncText(performance->slideShow->GetAudioFile());
    if (!HasDescriptorFile(component))
        return std::nullopt;
    XmlElement root{RootOf(component)};
    root.Add("TDFCID", component.GetComponentId().ToString());
    // Added before the description, so that the file name stands ahead of the records and fields.
    if (const auto* file = As<ExtKF>(component))
        root.Add("Filename", file->fileName);
    WriteDescription(component, root);
    // The part number is asked of the owning package, since it depends on the score's place among
    // the others.
    if (const auto* pages = As<ImgKF>(component))
        WriteImageScoreXml(*pages, root, pages->GetOwner().GetPartNumber(*pages));
    // Comes after all known content, so that the kept elements join a root that is otherwise
    // complete.
    component.descriptorUnread.WriteInto(root);

    // A score's body follows the head, so the root is written open.
    std::string text = Format("%s\n<%s", kXmlDeclaration, root.name);
    // The attributes are written by hand because the root's own ToString would also close it.
    // Values are escaped here for the same reason.
    for (const auto& [attribute, value] : root.attributes.entries)
        text += " " + attribute + "=\"" + XmlEscape(value) + "\"";
    text += ">\n";
    for (const XmlElement& child : root.children)
        text += child.ToString(1);
    // A symbolic score ends after its last head element, and whoever writes the body must close
    // the root. The other kinds are closed here and form a whole document.
    return component.GetKind() == ItemKind::SymbolicScore ? text : text + "</" + root.name + ">\n";
}

void WriteImageScoreXml(const ImgKF& score, XmlElement& descriptor, int part)
{
    const std::vector<ImagePage> pages = score.ReadPages();
    XmlElement element{"Image_score"};
    element.Set("PART", std::to_string(part));
    element.Set("PAGES", std::to_string(pages.size()));
    // Page numbers start at 1, in the file and for GetPageFile, while the vector starts at 0: page
    // 1 is pages[0].
    for (std::size_t number = 1; number <= pages.size(); ++number) {
        const ImagePage& page = pages[number - 1];
        XmlElement& shown = element.Add("Page");
        shown.Set("NUMBER", std::to_string(number));
        shown.Set("FILE", score.GetPageFile(number));
        shown.Set("WIDTH", std::to_string(page.width));
        shown.Set("HEIGHT", std::to_string(page.height));
        // A measure's line: its number, left, top, right and bottom, then its meter and its link when it has them.
        for (const std::string& line : page.lines) {
            const std::vector<std::string_view> words = SplitWords(line);
            // Passes over lines that are no measure: fewer than five words, or a first word that
            // is no number of at least 1. This also guarantees the five words that the loop below
            // takes.
            if (words.size() < 5 || ParseInt(words[0]).value_or(0) < 1)
                continue;
            XmlElement& measure = shown.Add("Measure");
            // The names stand in the order of the words on the line, and the index moves along
            // with them.
            for (std::size_t field = 0; const char* name : {"NUMBER", "LEFT", "TOP", "RIGHT", "BOTTOM"})
                measure.Set(name, std::to_string(LeadingInt(words[field++])));
            // A line of just five words has no meter and is shown as 4/4.
            measure.Set("METER", std::string(words.size() > 5 ? words[5] : "4/4"));
            // The link is the rest of the line, not one word, so it may hold spaces. In "3 10 20
            // 200 80 3/4 my file.mid" the seventh word starts at offset 19 and the link is "my
            // file.mid". The subtraction works because the words are views into the line.
            if (words.size() > 6)
                measure.Set("LINK", std::string(Trim(line.substr(words[6].data() - line.data()))));
        }
    }
    descriptor.children.push_back(std::move(element));
}

Fault ReadDescriptor(std::string_view file, TDFRefModel& component)
{
    const auto parsed = ParseXmlTree(file, IsBeforeScoreBody);
    if (const auto* error = std::get_if<XmlError>(&parsed))
        return FaultOf(*error);
    const auto& root = std::get<XmlElement>(parsed);
    // The component must be one for which HasDescriptorFile is true, as a string cannot be made
    // from a null root name.
    const std::string expected = RootOf(component);
    // An audio component accepts "AKF" and "AKF_Restricted"; SaveDescriptor writes the name
    // without the suffix.
    if (root.name != expected && root.name != expected + "_Restricted")
        return "its root is " + root.name + " instead of " + expected;

    // The identifier is read but not taken; the image score's pages are the index's to give.
    ReadNames names;
    names.Add("TDFCID");
    if (As<ImgKF>(component))
        names.AddEach("Image_score");
    if (auto* content = As<ExtKF>(component)) {
        const std::string& name = root.Child("Filename").text;
        // A missing or empty name is accepted and stored as empty. Any other is checked before the
        // component is changed, so each fault returned here leaves the component as it was.
        if (const Fault fault = name.empty() ? std::nullopt : CheckFileName(name))
            return fault;
        content->fileName = name;
        names.Add("Filename");
    }
    TDFComponentParser().ReadDescriptorTree(component, root, &names);
    // Has to follow the reading, which completes the list of names; whatever the list lacks is
    // kept for the next save.
    component.descriptorUnread = UnreadXml::Of(root, names);
    return std::nullopt;
}

ComponentId ReadDescriptorId(std::string_view file)
{
    // The root's name is not checked, so the identifier can be had before the kind of the
    // component is known.
    const auto parsed = ParseXmlTree(file, IsBeforeScoreBody);
    const auto* root = std::get_if<XmlElement>(&parsed);
    return root ? ComponentId(Trim(root->Child("TDFCID").text)) : ComponentId();
}

std::string WriteClassificationFile(const TDFClassificationR& record)
{
    return WriteRecord(record).ToDocument();
}

Fault ReadClassificationFile(std::string_view file, TDFClassificationR& record)
{
    // A classification has no score body, so the whole file is parsed, without a stopping
    // condition.
    const auto parsed = ParseXmlTree(file);
    if (const auto* error = std::get_if<XmlError>(&parsed))
        return FaultOf(*error);
    if (std::get<XmlElement>(parsed).name != kClassificationElement)
        return "it is no classification record";
    ReadRecord(std::get<XmlElement>(parsed), record);
    return std::nullopt;
}

std::optional<std::string> TDFComponentParser::ReadText() const
{
    // Far more than any descriptor needs; a larger file is no descriptor.
    constexpr std::size_t kLargestDescriptor = 16 << 20;
    // A parser made without a path has no file to open, and so gives no text. The limit above
    // comes to 16777216 bytes.
    const auto stream = m_descriptor.empty() ? nullptr : TDFDecryptStream::Open(m_descriptor);
    return stream ? stream->ReadAll(kLargestDescriptor) : std::nullopt;
}

bool TDFComponentParser::Parse(TDFRefModel& component) const
{
    const auto text = ReadText();
    // ReadDescriptor returns a fault, so an empty result is the success. The fault's wording is
    // dropped here; callers who want to show it use ReadDescriptor itself.
    return text && !ReadDescriptor(*text, component);
}

// This and the next four methods differ only in the type they accept. The root to expect follows
// from the component's own kind.
bool TDFComponentParser::ParseScore(ScoreKF& component) const
{
    return Parse(component);
}

bool TDFComponentParser::ParseAudio(AudioKF& component) const
{
    return Parse(component);
}

bool TDFComponentParser::ParseVideo(VideoKF& component) const
{
    return Parse(component);
}

bool TDFComponentParser::ParseDocument(DocKF& component) const
{
    return Parse(component);
}

bool TDFComponentParser::ParseBitmap(BitmapKF& component) const
{
    return Parse(component);
}

bool TDFComponentParser::ParseClassification(const XmlElement* node, TDFClassificationR& record) const
{
    // A given element decides alone: with another name the result is false, and the file is not
    // tried instead.
    if (node) {
        if (node->name != kClassificationElement)
            return false;
        ReadRecord(*node, record);
        return true;
    }
    const auto text = ReadText();
    return text && !ReadClassificationFile(*text, record);
}

namespace {

bool SaveDescriptorFile(const std::string& name, const std::optional<std::string>& text, const Path& folder)
{
    const auto file = SafeJoin(folder, name);
    // The order matters: without text or a valid path no folder is made, and the path is tested
    // before it is used. Each of the four failures ends in the same message.
    if (text && file && EnsurePath(file->parent_path()) && WriteFile(*file, *text))
        return true;
    MessageBox("Cannot open file");
    return false;
}

bool SaveComponentDescriptor(const TDFRefModel& component, ItemKind kind, const Path& folder)
{
    // A component of another kind yields no text, and so takes the path of a failed write, message
    // included.
    return SaveDescriptorFile(component.secondText,
                              component.GetKind() == kind ? SaveDescriptor(component) : std::nullopt, folder);
}

}  // namespace

bool Savecomponent::SaveScore(const ScoreKF& component, const Package&, const Path& folder)
{
    // A score of another kind, such as a symbolic one, is refused here.
    return SaveComponentDescriptor(component, ItemKind::OtherScore, folder);
}

bool Savecomponent::SaveAudio(const AudioKF& component, const Package&, const Path& folder)
{
    return SaveComponentDescriptor(component, ItemKind::Audio, folder);
}

bool Savecomponent::SaveVideo(const VideoKF& component, const Package&, const Path& folder)
{
    return SaveComponentDescriptor(component, ItemKind::Video, folder);
}

bool Savecomponent::SaveDocument(const DocKF& component, const Package&, const Path& folder)
{
    return SaveComponentDescriptor(component, ItemKind::Document, folder);
}

bool Savecomponent::SaveBitmap(const BitmapKF& component, const Package&, const Path& folder)
{
    return SaveComponentDescriptor(component, ItemKind::Image, folder);
}

bool Savecomponent::SaveClassification(const TDFClassificationR& record, const Package&, const Path& folder)
{
    std::string name = record.secondText.empty() ? record.GetName() : record.secondText;
    // "waltz" becomes "waltz.cls", while "Waltz.CLS" stays as it is.
    if (!EndsWithNoCase(name, ".cls"))
        name += ".cls";
    return SaveDescriptorFile(name, WriteClassificationFile(record), folder);
}

}  // namespace partora
