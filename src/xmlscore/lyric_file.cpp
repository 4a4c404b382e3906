#include "xmlscore/lyric_file.h"

#include "base/prompts.h"
#include "base/text.h"
#include "core/score/lyric_tokens.h"
#include "core/score/spartito.h"
#include "xmlscore/element.h"

namespace partora {
namespace {

using xml::Element;

/// The separator of a syllable that the next one follows at once.
constexpr char kNoSeparator = 'e';
/// Stands for a syllable that both starts a further verse and ends it.
constexpr std::string_view kWholeVerse = "2";

std::string FormatSeparators(const Sillaba& syllable)
{
    const char separator = syllable.separator;
    const char shown = separator == '\t' ? 't' : separator == '\n' ? 'n' : separator;
    return std::string(separator == kNoSeparator ? 0 : std::max(syllable.separatorCount, 1), shown);
}

std::string FormatRefrain(const Sillaba& syllable)
{
    const std::string marks = std::string(syllable.opening != ' ', syllable.opening) + (syllable.closes ? "]" : "");
    return marks == "%]" ? std::string(kWholeVerse) : marks;
}

void WriteAddress(XmlElement& element, const Figura& figure)
{
    const FigureAddress address = FigureAddress::Of(figure);
    element.Set("MEASURE", std::to_string(address.measure)).Set("LAYER", std::to_string(address.layer));
    element.Set("FIGURE", std::to_string(address.figure[0]));
    if (address.figure[1] != 0)
        element.Set("CHORD.OR.BEAM", std::to_string(address.figure[1]));
    if (address.figure[2] != 0)
        element.Set("CHORD.IN.BEAM", std::to_string(address.figure[2]));
}

void WriteSyllable(XmlElement& root, const Sillaba& syllable)
{
    if (!syllable.IsBound()) {
        if (std::string text = syllable.GetTokenText(); !text.empty())
            root.Add("text", std::move(text));
        return;
    }
    XmlElement& element = root.Add("syllable").Set("LINE", std::to_string(syllable.line));
    if (std::string refrain = FormatRefrain(syllable); !refrain.empty())
        element.Set("REFRAIN", std::move(refrain));
    element.Set("SEP", FormatSeparators(syllable)).Add("text", syllable.text);
    WriteAddress(element.Add("start"), *syllable.start);
    if (syllable.IsExtended())
        WriteAddress(element.Add("end"), *syllable.end);
}

/// The names that the present layout of the file and an older one have for the same things.
struct SyllableLayout {
    const char* element;
    const char* line;
    const char* separators;
    const char* text;
    const char* start;
    const char* end;
    bool lettersForBlanks;
};

constexpr SyllableLayout kSyllableLayouts[] = {
    {"syllable", "LINE", "SEP", "text", "start", "end", true},
    {"Element", "SCORE.LINE", "TOKEN", "Syllable", "Address", "Address", false},
};

void ReadMarks(Element element, const SyllableLayout& layout, Sillaba& syllable)
{
    const std::string& refrain = element.Text("REFRAIN");
    syllable.opening = refrain == kWholeVerse || refrain.starts_with('%') ? '%' : refrain.starts_with('[') ? '[' : ' ';
    syllable.closes = refrain == kWholeVerse || refrain.ends_with(']');

    const std::string& separators = element.Text(layout.separators);
    char separator = separators.empty() ? kNoSeparator : separators.front();
    if (layout.lettersForBlanks)
        separator = separator == 'n' ? '\n' : separator == 't' ? '\t' : separator;
    const int length = std::max(static_cast<int>(separators.size()), 1);
    syllable.SetSeparator(separator, length);
    // The file counts the figures that a syllable covers its own way: one fewer for an extender, one more for "@".
    syllable.span = length - (separator == '_') + (separator == '@');
}

/// The file of a language that is not being sung stays as it is while the music is edited. Its notes may have been
/// beamed or unbeamed since, which changes their addresses but not their own numbers.
Figura* FindSungFigure(const FigureAddress& address, const Spartito& part)
{
    if (Figura* figure = address.FindFigure(part))
        return figure;
    const Battuta* measure = address.FindMeasure(part);
    const Layer* layer = measure && address.layer > 0 ? measure->GetLayers().GetAt(address.layer - 1) : nullptr;
    return layer ? layer->FindFiguraNested(address.figure[address.figure[1] != 0 ? 1 : 0]) : nullptr;
}

Sillaba ReadSyllable(Element element, const SyllableLayout& layout, const Spartito* part)
{
    Sillaba syllable{.line = element.Int(layout.line)};
    ReadMarks(element, layout, syllable);

    std::vector<Figura*> ends;
    for (const Element child : element.Children()) {
        if (child.Name() == layout.text)
            syllable.text = child.Content();
        else if (part && ends.size() < 2 && child.Name() == (ends.empty() ? layout.start : layout.end))
            ends.push_back(FindSungFigure(child.Address(), *part));
    }
    if (!ends.empty() && ends.front()) {
        syllable.start = ends.front();
        syllable.end = ends.back() ? ends.back() : ends.front();
    }
    return syllable;
}

/// A syllable that finds its note taken keeps its words, like one whose note is gone.
void AddKeepingWords(ListaSillabe& lyrics, Sillaba syllable)
{
    const std::size_t count = lyrics.GetSyllables().size();
    lyrics.Add(syllable);
    if (lyrics.GetSyllables().size() > count)
        return;
    syllable.start = syllable.end = nullptr;
    lyrics.Add(std::move(syllable));
}

}  // namespace

std::string SalvaLyr(const ListaSillabe& lyrics, const LyricHead& head)
{
    XmlElement root{"LKF"};
    root.Set("SCOREID", std::to_string(head.partNumber));
    for (const auto& [name, value] :
         {std::pair("BASELINE", lyrics.baseLine), std::pair("LINESDIST", lyrics.lineDistance)}) {
        if (value != 1)
            root.Set(name, Format("%g", value));
    }
    root.Add("TDFCID", head.componentId);
    root.Add("language", head.language);
    for (const Sillaba& syllable : lyrics.GetSyllables())
        WriteSyllable(root, syllable);
    return std::string(kXmlDeclaration) + "\n" + root.ToString();
}

std::optional<ListaSillabe> ReadLyr(std::string_view text, const Spartito* part)
{
    const auto document = xml::ParseDocument(text);
    if (!std::holds_alternative<XmlElement>(document))
        return std::nullopt;
    const Element root = std::get<XmlElement>(document);
    if (part && !root.Text("SCOREID").empty() && root.Int("SCOREID") != part->GetNumero()) {
        MessageBox("ERROR: Lyric not for the score");
        return std::nullopt;
    }

    constexpr double kFarthest = 1000;
    ListaSillabe lyrics;
    lyrics.baseLine = root.Text("BASELINE").empty() ? 1 : root.Real("BASELINE", kFarthest);
    lyrics.lineDistance = root.Text("LINESDIST").empty() ? 1 : root.Real("LINESDIST", kFarthest);
    for (const Element element : root.Children()) {
        const auto* layout = std::ranges::find(kSyllableLayouts, element.Name(), &SyllableLayout::element);
        if (layout != std::end(kSyllableLayouts))
            AddKeepingWords(lyrics, ReadSyllable(element, *layout, part));
        else if (element.Name() == "text" && !element.Content().empty())
            lyrics.Add({.text = element.Content(), .separator = '\0'});
    }
    return lyrics;
}

std::string ReadLyricComponentId(std::string_view text)
{
    const auto head = ParseXmlTree(text, [](const std::string& name) { return name == "TDFCID"; });
    return std::holds_alternative<XmlElement>(head) ? std::get<XmlElement>(head).Child("TDFCID").text : "";
}

}  // namespace partora
