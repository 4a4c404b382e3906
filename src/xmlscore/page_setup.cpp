/*
 * Writes and reads page formats and the text and image boxes placed on pages, in a form that the
 * score and its parts share. Writing appends to a string, while reading walks the element tree
 * once and fills a PageSetup as it goes. The walk remembers the current page and whether it met a
 * format or a box, and that flag becomes the reader's answer. Names and distances go through the
 * same tables in both directions, so the two sides have to change together.
 */
#include "xmlscore/page_setup.h"

#include "base/text.h"
#include "xmlscore/symbol_writer.h"

#include <limits>

namespace partora::xml {
namespace {

/// In drawing units; several times the largest paper.
constexpr int kFarthest = 10'000;

// Each attribute brings its own leading space, so the result can follow an element name or a
// closing quote directly.
std::string FormatDistances(const PageBlock& block)
{
    std::string text;
    for (const auto& [member, name] : kDistances)
        text += Format(R"( %s="%d")", name, block.*member);
    return text;
}

// The count picks one member of the block and its attribute name, so the same code serves systems
// per page and staves per page.
std::string FormatPage(const char* page, const PageBlock& block, const LineCount& count)
{
    return Format(R"(<formatpage PAGE="%s"%s %s="%d" INSPAGENUM="%s" INSTITLE="%s"/>)", page, FormatDistances(block),
                  count.name, block.*count.value, NameOf(kTruths, block.pageNumber), NameOf(kTruths, block.title));
}

/// The style and the weight joined, as ITALIC_BOLD; empty when either has no name.
std::string FontStyleName(const SystemFont& font)
{
    const std::string_view style = NameOf(kFontStyles, font.style);
    const std::string_view weight = NameOf(kFontWeights, font.weight);
    return style.empty() || weight.empty() ? "" : std::string(style) + "_" + std::string(weight);
}

}  // namespace

int SaveXML(std::string& out, const Casella& box)
{
    const auto* text = dynamic_cast<const CasellaTxt*>(&box);
    // Any box that is not a CasellaTxt is written as an image, its content being the file name.
    if (!text) {
        // The coordinates are written with a decimal point even when whole, as 100.000000;
        // ReadCoordinate relies on the point to know that no scaling is due.
        out += Format(R"(<imagebox X="%f" Y="%f" H="%d" W="%d" IMAGEFILE="%s">)", box.x, box.y, box.height, box.width,
                      XmlEscape(box.GetContent()));
        return Put(out, "</imagebox>");
    }
    const SystemFont font = text->GetFont();
    out += Format(R"(<textbox X="%f" Y="%f" ALIGN="%s" FONTTYPE="%s" FONTSTYLE="%s" FONTSIZE="%d" >%s)", box.x, box.y,
                  NameOf(kAlignments, text->alignment), XmlEscape(font.face), FontStyleName(font), font.pointSize,
                  XmlEscape(box.GetContent()));
    return Put(out, "</textbox>");
}

int SaveXML(std::string& out, const Pagina& page)
{
    out += Format(R"(<page NUMBER="%d">)", page.GetNumber());
    for (const Casella& box : page)
        SaveXML(out, box);
    return Put(out, "</page>");
}

namespace {

// The distances may be negative, hence a range on both sides of zero.
void ReadDistances(Element element, PageBlock& block)
{
    for (const auto& [member, name] : kDistances)
        block.*member = element.Int(name, -kFarthest, kFarthest);
}

void ReadPrintFormat(Element element, PrintParams& format)
{
    // The factor is kept as the file has it; those who draw with it hold it within what they can show.
    constexpr double kLargestScale = std::numeric_limits<float>::max();
    format.pageFormat = ValueOf(kPapers, element.Text("PAGEFORMAT")).value_or(PageFormat::A4);
    // Only the exact text 600 selects the finer resolution; anything else, a missing value
    // included, means 300.
    format.resolution = element.Text("RESOLUTION") == "600" ? Resolution::Dpi600 : Resolution::Dpi300;
    format.magnification = static_cast<float>(element.Real("SCALE", kLargestScale));
    // The attributes count from 1 and the array from 0, so FING1 fills fingerprints[0].
    // SavePrintView writes three of them by hand and has to follow if the array grows.
    for (std::size_t i = 0; i < std::size(format.fingerprints); ++i)
        format.fingerprints[i] = element.Text("FING" + std::to_string(i + 1));
}

/// PAGE 1 is the first page's block; any other value, the writer's "DEFAULT" among them, the other pages'.
void ReadPageBlock(Element page, PrintParams& format, const LineCount& count)
{
    constexpr int kMostLines = 1000;
    PageBlock& block = format.GetPageBlock(page.Int("PAGE"));
    ReadDistances(page, block);
    // Only the count that the caller asked for is taken; the block's other count stays as it was.
    block.*count.value = page.Int(count.name, 0, kMostLines);
    block.pageNumber = page.IsTrue("INSPAGENUM");
    block.title = page.IsTrue("INSTITLE");
}

/// Older files have whole numbers, in drawing units at the usual magnification.
float ReadCoordinate(Element element, const char* name)
{
    constexpr float kUsualMagnification = 0.8F;
    constexpr int kFarthestCoordinate = static_cast<int>(Casella::kFarthest);
    // The decimal point decides the unit: 100.000000 stays 100, while a plain 100 from an older
    // file becomes 80.
    if (element.Text(name).find('.') != std::string::npos)
        return static_cast<float>(element.Real(name, kFarthestCoordinate));
    return static_cast<float>(element.Int(name, -kFarthestCoordinate, kFarthestCoordinate)) * kUsualMagnification;
}

/// A style that is not one of those written leaves the font as it is.
void ReadFontStyle(const std::string& text, SystemFont& font)
{
    const std::size_t join = text.find('_');
    const auto style = ValueOf(kFontStyles, text.substr(0, join));
    // The check for npos is needed because npos + 1 wraps to 0: a lone NORMAL would otherwise be
    // looked up whole as a weight too, and pass for a complete style.
    const auto weight = join == std::string::npos ? std::nullopt : ValueOf(kFontWeights, text.substr(join + 1));
    // Both halves must be known before either is stored, so ITALIC_ followed by an unknown weight
    // does not leave the font half changed.
    if (style && weight) {
        font.style = *style;
        font.weight = *weight;
    }
}

std::unique_ptr<Casella> MakeTextBox(Element element)
{
    auto box = std::make_unique<CasellaTxt>();
    box->SetText(element.AllContent());
    // An unknown or missing word keeps the alignment that a new box starts with.
    box->alignment = ValueOf(kAlignments, element.Text("ALIGN")).value_or(box->alignment);
    // The font is taken from the box, altered and set back, so that a style which cannot be read
    // keeps the box's default.
    SystemFont font = box->GetFont();
    font.face = element.Text("FONTTYPE");
    font.pointSize = element.Int("FONTSIZE");
    ReadFontStyle(element.Text("FONTSTYLE"), font);
    box->SetFont(font);
    return box;
}

std::unique_ptr<Casella> MakeImageBox(Element element)
{
    auto box = std::make_unique<CasellaImg>();
    box->SetFileName(element.Text("IMAGEFILE"));
    // Sizes start at 0, unlike distances and coordinates, which may be negative.
    box->height = element.Int("H", 0, kFarthest);
    box->width = element.Int("W", 0, kFarthest);
    return box;
}

/// Takes the elements in file order, wherever they stand among those of the formats and pages: a page block belongs
/// to the print view, and a box goes to the page named last (page 0 before any).
class PageSetupReader {
public:
    // The reader keeps references, so the setup and the count must outlive it.
    PageSetupReader(PageSetup& setup, const LineCount& count) : m_setup(setup), m_count(count) {}

    bool ReadAny() const { return m_readAny; }

    // Calls itself for the print view, printpages and page, and all levels share m_page and
    // m_readAny. Elements with other names are passed over along with what they hold.
    void Read(Element parent)
    {
        for (const Element element : parent.ScoreChildren()) {
            const std::string& name = element.Name();
            // The prefix covers the page blocks and both views. An empty printpages or page does
            // not count as page setup, and |= keeps an earlier find when later elements are
            // something else.
            m_readAny |= name.starts_with("formatpage") || name == "textbox" || name == "imagebox";
            if (name == "formatpagecomputerview") {
                ReadDistances(element, m_setup.screen.first);
            } else if (name == "formatpageprintview") {
                ReadPrintFormat(element, m_setup.print);
                // The page blocks stand inside the print view, and this call brings them to the
                // formatpage branch.
                Read(element);
            } else if (name == "formatpage") {
                ReadPageBlock(element, m_setup.print, m_count);
            } else if (name == "printpages") {
                Read(element);
            } else if (name == "page") {
                // The number outlasts the element: a box that follows a closed page 3 still goes
                // to page 3.
                m_page = element.Int("NUMBER");
                Read(element);
            } else if (name == "textbox" || name == "imagebox") {
                std::unique_ptr<Casella> box = name == "textbox" ? MakeTextBox(element) : MakeImageBox(element);
                // The position is set here for both sorts of box, before ownership passes to the
                // pages and the pointer is left empty.
                box->x = ReadCoordinate(element, "X");
                box->y = ReadCoordinate(element, "Y");
                m_setup.pages.AddCasella(std::move(box), m_page);
            }
        }
    }

private:
    PageSetup& m_setup;
    const LineCount& m_count;
    int m_page = 0;
    bool m_readAny = false;
};

}  // namespace

int SaveComputerView(std::string& out, const PrintParams& screen)
{
    // The computer view has no count, page number or title, just the distances of the first page's
    // block.
    return Put(out, "<formatpagecomputerview" + FormatDistances(screen.first) + "/>");
}

int SavePrintView(std::string& out, const PrintParams& print, const LineCount& count)
{
    // A paper that has no name of its own is written as the usual one.
    const std::string_view paper = NameOf(kPapers, print.pageFormat);
    out += Format(
        R"(<formatpageprintview PAGEFORMAT="%s" SCALE="%.1f" RESOLUTION="%s" FING1="%s" FING2="%s" FING3="%s" >)",
        std::string(paper.empty() ? NameOf(kPapers, PageFormat::A4) : paper), print.magnification,
        print.GetResolutionName(), XmlEscape(print.fingerprints[0]), XmlEscape(print.fingerprints[1]),
        XmlEscape(print.fingerprints[2]));
    // PAGE is 1 for the first page and DEFAULT for the rest, the same split by which ReadPageBlock
    // chooses the block to fill.
    out += FormatPage("1", print.first, count) + FormatPage("DEFAULT", print.others, count);
    return Put(out, "</formatpageprintview>");
}

int SaveXML(std::string& out, const ListaPagine& pages)
{
    out += "<printpages>";
    for (const Pagina& page : pages.GetPages())
        SaveXML(out, page);
    return Put(out, "</printpages>");
}

bool ReadPageSetup(Element parent, PageSetup& setup, const LineCount& count)
{
    // Nothing is reset beforehand: what the elements do not mention keeps the value it had in the
    // setup, and boxes are added to those already there.
    PageSetupReader reader(setup, count);
    reader.Read(parent);
    return reader.ReadAny();
}

}  // namespace partora::xml
