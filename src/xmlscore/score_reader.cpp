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

void AppendMeasure(Element element, Spartito& part)
{
    if (part.GetNumBattute() == kMostMeasures)
        throw XmlStop{"a part has too many measures"};
    part.GetMeasures().Append(xml::ReadMeasure(element, part.GetNumPentagrammi()),
                              static_cast<MeasureKey>(element.Int("ID")));
}

void AddSpanner(Element element, Spartito& part)
{
    std::unique_ptr<IntEsteso> spanner = xml::ReadSpanner(element);
    std::vector<Figura*> ends;
    for (const Element address : element.Children()) {
        if (address.Name() == "address")
            ends.push_back(address.Address().FindFigure(part));
    }
    if (spanner && !ends.empty())
        part.GetSpanners().Restore(std::move(spanner), ends.front(), ends.back(), element.Int("ID"));
}

std::unique_ptr<Spartito> ReadScoreElement(Element score)
{
    auto part = std::make_unique<Spartito>(score.Int("NUMBEROFSTAFFS"), score.Text("INSTRUMENT"));
    part->SetNumero(score.Int("ID"));
    for (int staff = 0; staff < part->GetNumPentagrammi(); ++staff) {
        if (const int lines = score.Int(Format("TABLATURESIZE%d", staff + 1)); lines > 0)
            part->SetStaffLines(staff, lines);
    }
    xml::ReadPageSetup(score, part->setup, xml::kStavesPerPage);

    part->GetMeasures().DeleteAllBattute();
    for (const Element element : score.Children()) {
        if (element.Name() == "measure")
            AppendMeasure(element, *part);
        else if (element.Name() == "horizontal")
            AddSpanner(element, *part);
        else if (element.Name() == "midiinfo")
            ReadMidiSettings(element, part->midi);
    }
    if (part->GetNumBattute() == 0)
        part->GetMeasures().AddBattuta(1);
    return part;
}

/// Tells the user what is wrong with a document that is not well formed.
std::optional<XmlElement> Parse(std::string_view text)
{
    auto document = xml::ParseDocument(text);
    if (const auto* error = std::get_if<XmlError>(&document)) {
        InfoBox(Format("%s (line %d)", error->message, error->line));
        return std::nullopt;
    }
    return std::move(std::get<XmlElement>(document));
}

std::optional<LoadedPart> ReadPart(std::string_view text)
{
    const std::optional<XmlElement> root = Parse(text);
    const XmlElement* score = root ? root->FindChild("score") : nullptr;
    if (!score)
        return std::nullopt;
    try {
        LoadedPart loaded{ReadScoreElement(*score), score->attributes.Get("LYRIC")};
        xml::ReadPageSetup(*root, loaded.part->setup, xml::kStavesPerPage);
        return loaded;
    } catch (const XmlStop& stop) {
        InfoBox(stop.message);
        return std::nullopt;
    }
}

void ReadDynamicVolumes(Element midi, ScoreContent& score)
{
    for (const Element element : midi.Children()) {
        if (const auto level = IndexOfName(xml::kDynamicNames, element.Text("DYN")))
            score.dynamicVolumes[*level] = element.Int("VOLUME", 0, 127);
    }
}

void ReadBracket(Element element, ScoreContent& score)
{
    const auto kind = element.Choice("TYPE", xml::kBrackets);
    Spartito* upper = score.parts.GetSpartito(element.Int("STARTPARTID"));
    Spartito* lower = score.parts.GetSpartito(element.Int("ENDPARTID"));
    if (kind && upper && lower)
        score.brackets.Add(*kind, *upper, *lower, element.Int("ID", 0, INT16_MAX));
}

}  // namespace

std::optional<LoadedPart> LoadXML(const std::string& fileName, std::string_view text)
{
    std::optional<LoadedPart> loaded = ReadPart(text);
    if (!loaded)
        MessageBox("Errors loading XML file:" + fileName, "Load XML");
    return loaded;
}

bool LoadPartXML(ScoreContent& score, std::string_view text)
{
    const std::optional<XmlElement> root = Parse(text);
    if (!root) {
        InfoBoxTitled("Errors loading XML file", "Load XML");
        return false;
    }
    xml::ReadPageSetup(*root, score.setup, xml::kSystemsPerPage);
    for (const Element element : root->children) {
        if (element.Name() == "midiinfo")
            ReadDynamicVolumes(element, score);
        else if (element.Name() == "bracket")
            ReadBracket(element, score);
    }
    score.CompleteAfterLoading();
    return true;
}

std::unique_ptr<Spartito> LoadClipboardXML()
{
    const std::optional<std::string> text = ReadFile(GetClipboardPath());
    if (std::optional<LoadedPart> loaded = text ? ReadPart(*text) : std::nullopt)
        return std::move(loaded->part);
    MessageBox("Errors loading Clipboard");
    return nullptr;
}

}  // namespace partora
