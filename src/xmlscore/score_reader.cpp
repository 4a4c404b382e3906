#include "base/prompts.h"
#include "base/text.h"
#include "base/xml/latin1.h"
#include "xmlscore/entity_resolver.h"
#include "xmlscore/page_setup.h"
#include "xmlscore/score_file.h"
#include "xmlscore/symbol_reader.h"
#include "xmlscore/symbolic_handler.h"

#include <algorithm>
#include <unordered_set>
#include <xercesc/framework/MemBufInputSource.hpp>

namespace partora {
namespace {

using xml::Element;

void ReadMidiSettings(Element element, MidiInfo& midi)
{
    const auto within = [&](const char* name, int highest, int otherwise) {
        const int value = element.Int(name);
        return value >= 0 && value <= highest && !element.Text(name).empty() ? value : otherwise;
    };
    midi.SetCode(within("CODE", 127, 0));
    midi.SetVolume(within("VOLUME", 127, 127));
    midi.SetChannel(within("CHANNEL", 15, 0));
}

/// A measure element, with what the part holds outside every measure that is read within it.
struct MeasureElements {
    Element measure;
    std::vector<Element> before = {};
    std::vector<Element> after = {};
};

/// A measure that another program nests within it follows it.
void AppendMeasure(const MeasureElements& elements, Spartito& part, xml::FileAddresses& addresses, int& layer)
{
    if (part.GetNumBattute() == kMostMeasures)
        throw XmlStop{"a part has too many measures"};
    const Element element = elements.measure;
    part.GetMeasures().Append(
        xml::ReadMeasure(element, part.GetNumPentagrammi(), addresses, layer, elements.before, elements.after),
        static_cast<MeasureKey>(element.Int("ID")));
    for (const Element nested : xml::FindAll(element, "measure"))
        AppendMeasure({nested}, part, addresses, layer);
}

/// The part's measures in file order. What another program puts in the part outside every measure goes with the
/// measure before it, or with the first; a part without measures has it in `unwritten`, the one measure it gets.
std::vector<MeasureElements> GatherMeasures(Element score, const XmlElement& unwritten)
{
    std::vector<MeasureElements> measures;
    std::vector<Element> leading;
    for (const Element element : score.ScoreChildren()) {
        if (element.Name() == "measure")
            measures.push_back({element});
        else if (xml::IsMeasureContent(element.Name()))
            (measures.empty() ? leading : measures.back().after).push_back(element);
    }
    if (leading.empty())
        return measures;
    if (measures.empty())
        measures.push_back({unwritten});
    measures.front().before = std::move(leading);
    return measures;
}

bool HoldsScoreElement(const XmlElement& element)
{
    return std::ranges::any_of(element.children, [](const XmlElement& child) {
        return xml::IsScoreElement(child.name) || HoldsScoreElement(child);
    });
}

/// Whether the reader passes over something in the part unread: text of its own, or an element that is none of the
/// reader's and holds none of them, or text in such an element. The marks of the writing program and its fonts are
/// passed over by design.
bool HoldsWhatIsNotRead(const XmlElement& element)
{
    constexpr std::string_view kPassedOver[] = {"origin", "Font_FON", "Font_PS", "Font_Table"};
    return !Trim(element.text).empty() || std::ranges::any_of(element.children, [&](const XmlElement& child) {
        if (xml::IsScoreElement(child.name) || std::ranges::find(kPassedOver, child.name) != std::end(kPassedOver))
            return false;
        return !HoldsScoreElement(child) || HoldsWhatIsNotRead(child);
    });
}

bool ComesAfter(const Figura& first, const Figura& second)
{
    return first.GetBattuta()->Position() > second.GetBattuta()->Position();
}

/// The numbers of a part's spanners as the part's list gives them: the number asked for when it is free, else the next
/// one. The list searches itself for each number below its highest, so a file that numbers its spanners downwards
/// would cost the square of its spanners: the list is handed them unnumbered and they are numbered once all are in,
/// unless the list's numbers run out, when it is left to number the rest itself.
class SpannerNumbers {
public:
    explicit SpannerNumbers(ListaIntEst& list) : m_list(list), m_next(list.GetNextNum()) {}

    void Add(std::unique_ptr<IntEsteso> spanner, Figura& start, Figura& end, int wanted)
    {
        const std::optional<int> number = m_numbering ? Give(wanted) : std::nullopt;
        if (!number) {
            Finish();
            m_list.Add(std::move(spanner), start, end, wanted);
        } else if (IntEsteso* added = m_list.Add(std::move(spanner), start, end, 0)) {
            m_pending.emplace_back(added, *number);
        }
    }

    void Finish()
    {
        if (!m_numbering)
            return;
        for (const auto& [spanner, number] : m_pending)
            spanner->SetId(number);
        m_list.SetNextNum(m_next);
        m_numbering = false;
    }

private:
    /// None when only the list can tell.
    std::optional<int> Give(int wanted)
    {
        if (wanted > 0 && wanted <= INT16_MAX && (wanted >= m_next || !m_given.contains(wanted))) {
            m_next = std::max(m_next, wanted + 1);
        } else if (m_next <= INT16_MAX) {
            wanted = m_next++;
        } else {
            return std::nullopt;
        }
        m_given.insert(wanted);
        return wanted;
    }

    ListaIntEst& m_list;
    int m_next;
    bool m_numbering = true;
    std::unordered_set<int> m_given;
    std::vector<std::pair<IntEsteso*, int>> m_pending;
};

/// The first address gives the start; each later one that names a figure gives the end. A spanner whose ends the part
/// cannot join is added to `dropped`, and one of another type has been reported already.
void AddSpanner(Element element, SpannerNumbers& numbers, const xml::FileAddresses& addresses,
                std::vector<std::string>& dropped)
{
    std::unique_ptr<IntEsteso> spanner = xml::ReadSpanner(element);
    if (!spanner)
        return;
    Figura* start = nullptr;
    Figura* end = nullptr;
    bool first = true;
    for (const Element address : element.ScoreChildren()) {
        if (address.Name() != "address")
            continue;
        Figura* figure = addresses.Find(address.Address());
        if (first)
            start = figure;
        else if (figure)
            end = figure;
        first = false;
    }
    if (start && end && ComesAfter(*start, *end))
        std::swap(start, end);
    if (!start || !end || !spanner->CanJoin(*start, *end)) {
        dropped.push_back(element.ToString());
        return;
    }
    // One that has the number of an earlier one is given another.
    numbers.Add(std::move(spanner), *start, *end, element.Int("ID"));
}

/// One message for all that a file loses.
void ReportDropped(const std::string& fileName, const std::vector<std::string>& dropped)
{
    constexpr std::size_t kMostShown = 3;
    if (dropped.empty())
        return;
    std::string text =
        Format("%s: these spanners were left out, since the part lacks an end or cannot join them:\n", fileName);
    for (std::size_t i = 0; i < std::min(dropped.size(), kMostShown); ++i)
        text += dropped[i];
    if (dropped.size() > kMostShown)
        text += Format("and %d more", static_cast<int>(dropped.size() - kMostShown));
    MessageBox(text, "Load XML", Icon::Warning);
}

/// Spanners and MIDI settings are read once all measures stand, wherever they lie in the part.
std::unique_ptr<Spartito> ReadScoreElement(Element score, const std::string& fileName, bool mainScore, int& layer)
{
    constexpr std::size_t kLongestPartName = 79;
    auto part =
        std::make_unique<Spartito>(score.Int("NUMBEROFSTAFFS"), score.Text("INSTRUMENT").substr(0, kLongestPartName));
    // A part that the file leaves unnumbered is the first, as a new part is.
    part->SetNumero(score.Int("ID") != 0 ? score.Int("ID") : 1);
    for (int staff = 0; staff < part->GetNumPentagrammi(); ++staff) {
        if (const int lines = score.Int(Format("TABLATURESIZE%d", staff + 1)); lines > 0)
            part->SetStaffLines(staff, lines);
    }
    xml::ReadPageSetup(score, part->setup, xml::kStavesPerPage);

    part->GetMeasures().DeleteAllBattute();
    const std::vector<Element> spanners = xml::FindAll(score, "horizontal");
    xml::FileAddresses addresses(!spanners.empty());
    XmlElement unwritten;
    unwritten.name = "measure";
    for (const MeasureElements& measure : GatherMeasures(score, unwritten))
        AppendMeasure(measure, *part, addresses, layer);
    if (part->GetNumBattute() == 0)
        part->GetMeasures().AddBattuta(1);
    if (!mainScore) {
        for (const Element element : xml::FindAll(score, "midiinfo"))
            ReadMidiSettings(element, part->midi);
    }

    std::vector<std::string> dropped;
    SpannerNumbers numbers(part->GetSpanners());
    for (const Element element : spanners)
        AddSpanner(element, numbers, addresses, dropped);
    numbers.Finish();
    ReportDropped(fileName, dropped);
    return part;
}

/// A document that the parser warned of fails as well, without a message of its own, though it was read whole.
bool Parse(const xercesc::InputSource& file, XMLSymbolicHandler& handler)
{
    XMLSymbolicEntityResolver resolver;
    if (const std::optional<XmlError> error = ParseXml(file, handler, &resolver))
        handler.fatalError(*error);
    else
        xml::WarnOfReplacements(handler.ReplacedCharacters());
    return handler.GetErrorScore() <= 0;
}

/// A text that is read already, for the parser.
class TextSource : public xercesc::MemBufInputSource {
public:
    explicit TextSource(std::string_view text)
        : MemBufInputSource(reinterpret_cast<const XMLByte*>(text.data()), text.size(), u"", false, XmlMemory())
    {
        setCopyBufToStream(false);
    }
};

/// The volumes of the dynamics are found wherever they stand. A level that the table lacks is passed over.
void CollectDynamicVolumes(Element parent, std::vector<std::pair<int, int>>& volumes)
{
    for (const Element element : xml::FindAll(parent, "mididynmap")) {
        if (const auto level = IndexOfName(xml::kDynamicNames, element.Text("DYN")))
            volumes.emplace_back(static_cast<int>(*level), element.Int("VOLUME", 0, 127));
    }
}

/// Brackets are found wherever they stand. One of a kind that the table lacks is reported and left out.
void CollectBrackets(Element parent, std::vector<LoadedBracket>& brackets)
{
    for (const Element element : xml::FindAll(parent, "bracket")) {
        if (const auto kind = element.Choice("TYPE", xml::kBrackets))
            brackets.push_back(
                {*kind, element.Int("STARTPARTID"), element.Int("ENDPARTID"), element.Int("ID", 0, INT16_MAX)});
    }
}

/// The page formats and boxes that stand outside the parts belong to the last part, the one that the file has just
/// added.
LoadedFile TakePartFile(XMLSymbolicHandler& handler)
{
    LoadedFile file{std::move(handler.GetParts()), {}, {}};
    file.holdsBoxes =
        !xml::FindAll(handler.GetBody(), "textbox").empty() || !xml::FindAll(handler.GetBody(), "imagebox").empty();
    if (!file.parts.empty())
        xml::ReadPageSetup(handler.GetBody(), file.parts.back().part->setup, xml::kStavesPerPage);
    CollectDynamicVolumes(handler.GetBody(), file.dynamicVolumes);
    CollectBrackets(handler.GetBody(), file.brackets);
    return file;
}

void ReportFailedPart(const std::string& path)
{
    MessageBoxAlone("Errors loading XML file:" + path, "Load XML");
}

void ReportFailedMainScore()
{
    InfoBoxTitled("Errors loading XML file", "Load XML");
}

}  // namespace

XMLSymbolicHandler::XMLSymbolicHandler(std::string fileName, bool mainScore)
    : m_fileName(std::move(fileName)), m_mainScore(mainScore)
{
    m_descriptor.Open("TMP", {});
}

/// The parts read and the problems counted stay.
void XMLSymbolicHandler::startDocument()
{
    m_inDescriptor = 0;
    m_layer = 1;
    m_body = {};
}

/// Nothing within a descriptor element is the score's: it is copied whole.
void XMLSymbolicHandler::startElement(const std::string& name, const XmlAttributes& attributes)
{
    if (m_inDescriptor > 0 || xml::IsDescriptorElement(name)) {
        ++m_inDescriptor;
        m_descriptor.Open(name, attributes);
    } else {
        m_body.Open(name, attributes);
    }
}

void XMLSymbolicHandler::endElement(const std::string& name)
{
    if (m_inDescriptor > 0) {
        --m_inDescriptor;
        m_descriptor.Close();
        return;
    }
    if (name == "score")
        ReadPart(m_body.Innermost());
    m_body.Close();
}

void XMLSymbolicHandler::characters(const std::string& text)
{
    (m_inDescriptor > 0 ? m_descriptor : m_body).AddText(text);
}

bool XMLSymbolicHandler::AcceptReplacement()
{
    m_replaced = true;
    return true;
}

void XMLSymbolicHandler::warning(const XmlError&)
{
    m_errorScore += 1;
}

bool XMLSymbolicHandler::error(const XmlError&)
{
    m_errorScore += 2;
    return true;
}

void XMLSymbolicHandler::fatalError(const XmlError& error)
{
    InfoBox(error.message);
    m_errorScore += 10;
}

const XmlElement& XMLSymbolicHandler::GetBody()
{
    m_body.DropOpen();
    return m_body.Root();
}

void XMLSymbolicHandler::ReportNotImplemented(std::string_view element, std::string_view attribute,
                                              std::string_view value)
{
    constexpr std::size_t kLongestReport = 199;
    InfoBox(Format("not implemented\nelement: %s\nattribute: %s=%s", std::string(element), std::string(attribute),
                   std::string(value))
                .substr(0, kLongestReport));
}

void XMLSymbolicHandler::ReadPart(const XmlElement& score)
{
    // A part without a measure or anything of one, which holds text or elements that the reader cannot use, is not
    // what was saved: read as an empty part, it would be saved back without them. It counts as an error, so that the
    // file is refused.
    if (GatherMeasures(score, {}).empty() && HoldsWhatIsNotRead(score)) {
        m_errorScore += 2;
        return;
    }
    std::unique_ptr<Spartito> part = ReadScoreElement(score, m_fileName, m_mainScore, m_layer);
    m_parts.push_back({std::move(part), score.attributes.Get("LYRIC")});
}

std::optional<LoadedFile> LoadXML(const std::string& fileName, std::string_view text)
{
    return LoadXML(fileName, TextSource(text));
}

std::optional<LoadedFile> LoadXML(const std::string& fileName, const xercesc::InputSource& source)
{
    // Nothing is drawn while the parts of a package are read.
    CurView().CurCanvas = nullptr;
    XMLSymbolicHandler handler(fileName, false);
    std::optional<LoadedFile> file;
    if (Parse(source, handler))
        file = TakePartFile(handler);
    if (!file || file->parts.empty()) {
        ReportFailedPart(fileName);
        return std::nullopt;
    }
    return file;
}

bool LoadPartXML(ScoreContent& score, std::string_view text)
{
    return LoadPartXML(score, TextSource(text));
}

/// Parts that the file holds join the score, after those of the part files.
bool LoadPartXML(ScoreContent& score, const xercesc::InputSource& source)
{
    XMLSymbolicHandler handler("", true);
    if (!Parse(source, handler)) {
        ReportFailedMainScore();
        return false;
    }
    for (LoadedPart& loaded : handler.GetParts())
        score.parts.AppendPart(std::move(loaded.part));
    const XmlElement& body = handler.GetBody();
    // The score's own formats and boxes are those of the full score, which the current view then shows.
    if (xml::ReadPageSetup(body, score.setup, xml::kSystemsPerPage))
        CurView().ShowPart(0);
    std::vector<std::pair<int, int>> volumes;
    CollectDynamicVolumes(body, volumes);
    for (const auto& [level, volume] : volumes)
        score.SetDynamicVolume(level, volume);
    std::vector<LoadedBracket> brackets;
    CollectBrackets(body, brackets);
    AddLoadedBrackets(score, brackets);
    score.CompleteAfterLoading();
    return true;
}

void AddLoadedBrackets(ScoreContent& score, const std::vector<LoadedBracket>& brackets)
{
    for (const LoadedBracket& bracket : brackets) {
        Spartito* upper = score.parts.GetSpartito(bracket.upper);
        Spartito* lower = score.parts.GetSpartito(bracket.lower);
        if (upper && lower)
            score.brackets.Add(bracket.kind, *upper, *lower, bracket.number);
    }
}

void ReportUnreadXML(const std::string& path, const std::string& fault, bool mainScore)
{
    InfoBox(Format("Cannot open %s:\n%s", path, fault));
    if (mainScore)
        ReportFailedMainScore();
    else
        ReportFailedPart(path);
}

ClipboardPart LoadClipboardXML()
{
    const Path path = GetClipboardPath();
    ClipboardPart read;
    if (const std::optional<std::string> text = ReadFile(path)) {
        XMLSymbolicHandler handler(path.filename().string(), false);
        const bool clean = Parse(TextSource(*text), handler);
        LoadedFile file = TakePartFile(handler);
        for (LoadedPart& loaded : file.parts) {
            if (!read.part)
                read.part = std::move(loaded.part);
            else
                read.further.push_back(std::move(loaded.part));
        }
        for (const auto& [level, volume] : file.dynamicVolumes)
            CurPartitura().SetDynamicVolume(level, volume);
        AddLoadedBrackets(CurPartitura(), file.brackets);
        read.clean = read.part && clean;
    } else {
        InfoBox("Cannot open " + path.string());
    }
    if (!read.clean)
        MessageBoxAlone("Errors loading Clipboard");
    return read;
}

}  // namespace partora
