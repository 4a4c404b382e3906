#include "xmlscore/lyric_file.h"

#include "base/prompts.h"
#include "base/text.h"
#include "core/score/lyric_tokens.h"
#include "core/score/spartito.h"
#include "xmlscore/element.h"

#include <cstdio>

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

/// A refrain of one syllable keeps both of its marks: written as its end alone, it would begin no refrain when read.
std::string FormatRefrain(const Sillaba& syllable)
{
    const std::string marks = std::string(syllable.opening != ' ', syllable.opening) + (syllable.closes ? "]" : "");
    return marks == "%]" ? std::string(kWholeVerse) : marks;
}

/// One line of the file: a start tag, or an empty element, with its attributes in their order.
std::string Tag(int depth, std::string_view name, const std::vector<std::pair<const char*, std::string>>& attributes,
                bool empty = false)
{
    std::string line = std::string(depth, '\t') + "<" + std::string(name);
    for (const auto& [attribute, value] : attributes)
        line += std::string(" ") + attribute + "=\"" + XmlEscape(value) + "\"";
    return line + (empty ? "/>\n" : ">\n");
}

/// Start tag, content and end tag on one line, also when there is no content.
std::string TextLine(int depth, std::string_view name, std::string_view content)
{
    return std::string(depth, '\t') + "<" + std::string(name) + ">" + XmlEscape(content) + "</" + std::string(name) +
           ">\n";
}

std::string AddressLine(std::string_view name, const Figura& figure)
{
    const FigureAddress address = FigureAddress::Of(figure);
    std::vector<std::pair<const char*, std::string>> attributes{{"MEASURE", std::to_string(address.measure)},
                                                                {"LAYER", std::to_string(address.layer)},
                                                                {"FIGURE", std::to_string(address.figure[0])}};
    if (address.figure[1] != 0)
        attributes.emplace_back("CHORD.OR.BEAM", std::to_string(address.figure[1]));
    if (address.figure[1] != 0 && address.figure[2] != 0)
        attributes.emplace_back("CHORD.IN.BEAM", std::to_string(address.figure[2]));
    return Tag(2, name, attributes, true);
}

/// Whether the figure stands in a measure of its part, so that its address leads back to it.
bool IsLocated(const Figura& figure)
{
    const Battuta* measure = figure.GetBattuta();
    const Spartito* part = measure ? measure->GetSpartito() : nullptr;
    return part && part->GetMeasures().At(measure->Position()) == measure && measure->LayerOf(figure) >= 0;
}

/// None, after a word on the standard output, when a figure of the syllable stands in no measure.
std::optional<std::string> SyllableLines(const Sillaba& syllable)
{
    if (!syllable.IsBound())
        return TextLine(1, "text", syllable.GetTokenText());
    if (!IsLocated(*syllable.start)) {
        std::fputs("Errore in SalvaLyr,mancanza prima figura\n", stdout);
        return std::nullopt;
    }
    if (syllable.IsExtended() && !IsLocated(*syllable.end)) {
        std::fputs("Errore in SalvaLyr,mancanza seconda figura\n", stdout);
        return std::nullopt;
    }
    std::vector<std::pair<const char*, std::string>> attributes{{"LINE", std::to_string(syllable.line)}};
    if (std::string refrain = FormatRefrain(syllable); !refrain.empty())
        attributes.emplace_back("REFRAIN", std::move(refrain));
    attributes.emplace_back("SEP", FormatSeparators(syllable));
    std::string lines = Tag(1, "syllable", attributes) + TextLine(2, "text", syllable.text);
    lines += AddressLine("start", *syllable.start);
    if (syllable.IsExtended())
        lines += AddressLine("end", *syllable.end);
    return lines + "\t</syllable>\n";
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
    // The first character is the mark; a refrain of one syllable is written "[]".
    const std::string& refrain = element.Text("REFRAIN");
    const char mark = refrain.empty() ? ' ' : refrain.front();
    syllable.opening = mark == kWholeVerse.front() ? '%' : mark == '[' || mark == '%' ? mark : ' ';
    syllable.closes = mark == ']' || mark == kWholeVerse.front() || refrain == "[]";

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

/// Whether `end` comes after `start` in the walk of the start's layer through the following measures: an end written
/// before its start, or in another voice, ends nothing.
bool Follows(const Figura& end, const Figura& start)
{
    const Battuta* measure = start.GetBattuta();
    const Spartito* part = measure ? measure->GetSpartito() : nullptr;
    bool met = false;
    for (; measure; measure = part ? part->GetMeasures().At(measure->Position() + 1) : nullptr) {
        const Layer* layer = measure->GetLayers().GetAt(start.GetLayerIndex());
        for (const Figura* figure : layer ? layer->GetNested() : std::vector<Figura*>()) {
            if (met && figure == &end)
                return true;
            met = met || figure == &start;
        }
    }
    return false;
}

Sillaba ReadSyllable(Element element, const SyllableLayout& layout, const Spartito* part)
{
    Sillaba syllable{.line = element.Int(layout.line)};
    ReadMarks(element, layout, syllable);

    // The present layout names its ends, in whichever order another program wrote them; the older one takes its
    // first two addresses in turn.
    std::optional<Figura*> first;
    std::optional<Figura*> last;
    for (const Element child : element.Children()) {
        if (child.Name() == layout.text) {
            syllable.text = child.Content();
            continue;
        }
        const bool named = layout.start != layout.end;
        if (part && child.Name() == layout.start && !first)
            first = FindSungFigure(child.Address(), *part);
        else if (part && child.Name() == layout.end && !last && (named || first))
            last = FindSungFigure(child.Address(), *part);
    }
    // A syllable without words, as a run of "@" is, keeps its figures all the same, and one without figures keeps its
    // words. Hyphens and an elision belong to a syllable that runs on to a further figure.
    Figura* start = first.value_or(nullptr);
    Figura* end = start && last.value_or(nullptr) && Follows(*last.value(), *start) ? *last : start;
    syllable.Bind(start, end, syllable.span, syllable.hyphenated, syllable.elided);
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

std::optional<std::string> SalvaLyr(const ListaSillabe& lyrics, const LyricHead& head)
{
    // An empty lyric is still written whole, so that words taken away do not come back from the file before.
    if (lyrics.IsEmpty())
        std::fputs("NON E' PRESENTE ALCUNA LIRICA \n", stdout);
    std::vector<std::pair<const char*, std::string>> attributes{{"SCOREID", std::to_string(head.partNumber)}};
    for (const auto& [name, value] :
         {std::pair("BASELINE", lyrics.baseLine), std::pair("LINESDIST", lyrics.lineDistance)}) {
        if (value != 1)
            attributes.emplace_back(name, Format("%g", value));
    }
    std::string file = std::string(kXmlDeclaration) + "\n" + Tag(0, "LKF", attributes);
    file += TextLine(1, "TDFCID", head.componentId) + TextLine(1, "language", head.language);
    for (const Sillaba& syllable : lyrics.GetSyllables()) {
        const std::optional<std::string> lines = SyllableLines(syllable);
        if (!lines)
            return std::nullopt;
        file += *lines;
    }
    return file + "</LKF>\n";
}

std::optional<ListaSillabe> ReadLyr(std::string_view text, const Spartito* part)
{
    const auto document = xml::ParseDocument(text);
    if (!std::holds_alternative<XmlElement>(document))
        return std::nullopt;
    const XmlElement& tree = std::get<XmlElement>(document);
    // The lyric is the first node of the document that holds anything: a root that holds nothing is no lyric.
    if (tree.children.empty() && tree.text.empty())
        return std::nullopt;
    const Element root = tree;
    const int expected = part ? part->GetNumero() : 0;
    if (expected != 0 && tree.attributes.Find("SCOREID") && root.Int("SCOREID") != expected) {
        MessageBox("ERROR: Lyric not for the score");
        return std::nullopt;
    }

    ListaSillabe lyrics;
    lyrics.baseLine = tree.attributes.Find("BASELINE") ? root.Real("BASELINE", ListaSillabe::kFarthestLine) : 1;
    lyrics.lineDistance = tree.attributes.Find("LINESDIST") ? root.Real("LINESDIST", ListaSillabe::kFarthestLine) : 1;
    for (const Element element : root.Children()) {
        const auto* layout = std::ranges::find(kSyllableLayouts, element.Name(), &SyllableLayout::element);
        if (layout != std::end(kSyllableLayouts))
            AddKeepingWords(lyrics, ReadSyllable(element, *layout, part));
        else if (element.Name() == "text" && !element.Content().empty())
            lyrics.Add({.text = element.Content(), .line = 0, .separator = '\0'});
    }
    return lyrics;
}

std::string ReadLyricComponentId(std::string_view text)
{
    const auto head = ParseXmlTree(text, [](const std::string& name) { return name == "TDFCID"; });
    return std::holds_alternative<XmlElement>(head) ? std::get<XmlElement>(head).Child("TDFCID").text : "";
}

}  // namespace partora
