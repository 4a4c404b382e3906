#include "base/prompts.h"
#include "base/text.h"
#include "xmlscore/page_setup.h"
#include "xmlscore/score_file.h"
#include "xmlscore/symbol_reader.h"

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

void AppendMeasure(Element element, Spartito& part, xml::FileAddresses& addresses)
{
    if (part.GetNumBattute() == kMostMeasures)
        throw XmlStop{"a part has too many measures"};
    part.GetMeasures().Append(xml::ReadMeasure(element, part.GetNumPentagrammi(), addresses),
                              static_cast<MeasureKey>(element.Int("ID")));
}

bool ComesAfter(const Figura& first, const Figura& second)
{
    return first.GetBattuta()->Position() > second.GetBattuta()->Position();
}

/// The first address gives the start; each later one that names a figure gives the end. A spanner whose ends the part
/// cannot join is added to `dropped`, and one of another type has been reported already.
void AddSpanner(Element element, Spartito& part, const xml::FileAddresses& addresses, std::vector<std::string>& dropped)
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
    part.GetSpanners().Add(std::move(spanner), *start, *end, element.Int("ID"));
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

/// Spanners are read once all measures stand, wherever they lie in the part.
std::unique_ptr<Spartito> ReadScoreElement(Element score, const std::string& fileName)
{
    constexpr std::size_t kLongestPartName = 79;
    auto part =
        std::make_unique<Spartito>(score.Int("NUMBEROFSTAFFS"), score.Text("INSTRUMENT").substr(0, kLongestPartName));
    part->SetNumero(score.Int("ID"));
    for (int staff = 0; staff < part->GetNumPentagrammi(); ++staff) {
        if (const int lines = score.Int(Format("TABLATURESIZE%d", staff + 1)); lines > 0)
            part->SetStaffLines(staff, lines);
    }
    xml::ReadPageSetup(score, part->setup, xml::kStavesPerPage);

    part->GetMeasures().DeleteAllBattute();
    const auto isSpanner = [](const Element element) { return element.Name() == "horizontal"; };
    xml::FileAddresses addresses(std::ranges::any_of(score.ScoreChildren(), isSpanner));
    for (const Element element : score.ScoreChildren()) {
        if (element.Name() == "measure")
            AppendMeasure(element, *part, addresses);
        else if (element.Name() == "midiinfo")
            ReadMidiSettings(element, part->midi);
    }
    if (part->GetNumBattute() == 0)
        part->GetMeasures().AddBattuta(1);

    std::vector<std::string> dropped;
    for (const Element element : score.ScoreChildren()) {
        if (element.Name() == "horizontal")
            AddSpanner(element, *part, addresses, dropped);
    }
    ReportDropped(fileName, dropped);
    return part;
}

/// Shows the parser's own message for a document that is not well formed. A document that the parser warned of fails
/// as well, without a message of its own, though it was read whole.
std::optional<XmlElement> Parse(std::string_view text)
{
    int warnings = 0;
    auto document = xml::ParseDocument(text, &warnings);
    if (const auto* error = std::get_if<XmlError>(&document)) {
        InfoBox(error->message);
        return std::nullopt;
    }
    if (warnings > 0)
        return std::nullopt;
    return std::move(std::get<XmlElement>(document));
}

std::optional<LoadedPart> ReadPart(const std::string& fileName, const XmlElement& root)
{
    const std::vector<Element> elements = Element(root).ScoreChildren();
    const auto score = std::ranges::find(elements, "score", &Element::Name);
    if (score == elements.end())
        return std::nullopt;
    try {
        LoadedPart loaded{ReadScoreElement(*score, fileName), score->Text("LYRIC")};
        xml::ReadPageSetup(root, loaded.part->setup, xml::kStavesPerPage);
        return loaded;
    } catch (const XmlStop& stop) {
        InfoBox(stop.message);
        return std::nullopt;
    }
}

std::optional<LoadedPart> ReadPart(const std::string& fileName, std::string_view text)
{
    const std::optional<XmlElement> root = Parse(text);
    return root ? ReadPart(fileName, *root) : std::nullopt;
}

/// A level that the table lacks changes nothing.
void ReadDynamicVolume(Element element, ScoreContent& score)
{
    if (const auto level = IndexOfName(xml::kDynamicNames, element.Text("DYN")))
        score.SetDynamicVolume(*level, element.Int("VOLUME", 0, 127));
}

void ReadBracket(Element element, ScoreContent& score)
{
    const auto kind = element.Choice("TYPE", xml::kBrackets);
    Spartito* upper = score.parts.GetSpartito(element.Int("STARTPARTID"));
    Spartito* lower = score.parts.GetSpartito(element.Int("ENDPARTID"));
    if (kind && upper && lower)
        score.brackets.Add(*kind, *upper, *lower, element.Int("ID", 0, INT16_MAX));
}

void ReportFailedPart(const std::string& path)
{
    MessageBox("Errors loading XML file:" + path, "Load XML");
}

void ReportFailedMainScore()
{
    InfoBoxTitled("Errors loading XML file", "Load XML");
}

}  // namespace

std::optional<LoadedPart> LoadXML(const std::string& fileName, std::string_view text)
{
    std::optional<LoadedPart> loaded = ReadPart(fileName, text);
    if (!loaded)
        ReportFailedPart(fileName);
    return loaded;
}

bool LoadPartXML(ScoreContent& score, std::string_view text)
{
    const std::optional<XmlElement> root = Parse(text);
    if (!root) {
        ReportFailedMainScore();
        return false;
    }
    xml::ReadPageSetup(*root, score.setup, xml::kSystemsPerPage);
    // The volumes of the dynamics are found within the score's MIDI settings or on their own.
    for (const Element element : Element(*root).ScoreChildren()) {
        if (element.Name() == "midiinfo") {
            for (const Element level : element.ScoreChildren())
                ReadDynamicVolume(level, score);
        } else if (element.Name() == "mididynmap") {
            ReadDynamicVolume(element, score);
        } else if (element.Name() == "bracket")
            ReadBracket(element, score);
    }
    score.CompleteAfterLoading();
    return true;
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
        int warnings = 0;
        const PartialXmlTree document = xml::ParseDocumentUpToError(*text, &warnings);
        if (document.error)
            InfoBox(document.error->message);
        if (std::optional<LoadedPart> loaded = ReadPart(path.filename().string(), document.root))
            read.part = std::move(loaded->part);
        read.clean = read.part && !document.error && warnings == 0;
    } else {
        InfoBox("Cannot open " + path.string());
    }
    if (!read.clean)
        MessageBox("Errors loading Clipboard");
    return read;
}

}  // namespace partora
