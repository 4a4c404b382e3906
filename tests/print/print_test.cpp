#include "base/directories.h"
#include "base/external_programs.h"
#include "base/text.h"
#include "core/graphics/canvas.h"
#include "core/graphics/gboxes.h"
#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"
#include "core/graphics/slur.h"
#include "core/graphics/system_font.h"
#include "core/score/pagina.h"
#include "core/score/parentesi.h"
#include "print/gprint.h"
#include "print/page_boxes.h"
#include "print/postscript.h"
#include "print/print_pages.h"
#include "print/printed_alone.h"
#include "print/staff_printer.h"
#include "print/symbol_print.h"
#include "print/watermark.h"
#include "support/desktop_programs.h"
#include "support/failing_disk.h"
#include "support/score/test_score.h"
#include "symbols/abbellimento.h"
#include "symbols/accordo.h"
#include "symbols/alterazione.h"
#include "symbols/armatura_chiave.h"
#include "symbols/chiave.h"
#include "symbols/dita_corde.h"
#include "symbols/figure_text.h"
#include "symbols/gruppo_note.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "symbols/line_spanner.h"
#include "symbols/measure_signs.h"
#include "symbols/nota.h"
#include "symbols/spazio.h"
#include "symbols/tempo.h"
#include "symbols/value_signs.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

namespace partora {

std::string PrintedAlone(const std::function<void(GPrint&)>& print)
{
    const TemporaryFolder folder;
    GPrint printer(folder / "alone.ps", {});
    EXPECT_TRUE(printer.WriteProlog(ReadFromFontDir));
    printer.BeginPage(1);
    printer.PrintLine("%from");
    print(printer);
    printer.PrintLine("%to");
    printer.EndPage();
    EXPECT_TRUE(printer.Finish());
    const std::string text = ReadFile(folder / "alone.ps").value_or("");
    const std::size_t from = text.find("%from\n") + 6;
    return text.substr(from, text.find("%to\n") - from);
}

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// The current view printed, and its first page as Ghostscript renders it.
class Printout {
public:
    static constexpr int kDotsPerUnit = 4;

    explicit Printout(const PrintJobSettings& settings = {}, const WatermarkCode& code = {})
    {
        const Path file = m_folder / "score.ps";
        EXPECT_TRUE(WritePrintFile(CurPartitura(), file, settings, code));
        Render(file);
    }

    explicit Printout(const Path& file) { Render(file); }

    std::string text;

    /// Anywhere within the screen's pixel at that point.
    bool IsInked(GPoint point) const
    {
        for (int dot = 0; dot < kDotsPerUnit * kDotsPerUnit; ++dot) {
            const int column = point.x * kDotsPerUnit - kDotsPerUnit / 2 + dot % kDotsPerUnit;
            const int row = m_height - point.y * kDotsPerUnit - kDotsPerUnit / 2 + dot / kDotsPerUnit;
            if (static_cast<unsigned char>(m_dots.at(row * m_width + column)) < 128)
                return true;
        }
        return false;
    }

    /// Between those heights; 0 when they are blank.
    int FindRightmostInk(int bottom, int top) const
    {
        for (int x = m_width / kDotsPerUnit - 1; x > 0; --x) {
            for (int y = bottom; y <= top; ++y) {
                if (IsInked({x, y}))
                    return x;
            }
        }
        return 0;
    }

    int Count(std::string_view word) const
    {
        return static_cast<int>((text.size() - ReplaceAll(text, word, "").size()) / word.size());
    }

    /// Keeps the file if $PARTORA_PICTURES names a folder.
    void Look(const std::string& name) const
    {
        if (const char* folder = std::getenv("PARTORA_PICTURES")) {
            EXPECT_TRUE(WriteFile(Path(folder) / (name + ".ps"), text));
        }
    }

    bool LooksLike(const Printout& other) const { return m_dots == other.m_dots; }

    /// Each page's box of ink, in points; Ghostscript clips what leaves the paper a point inside its edge.
    std::vector<std::array<double, 4>> FindInk() const
    {
        const std::string command =
            Format("cd '%s' && gs -q -dSAFER -sDEVICE=bbox -o /dev/null score.ps 2> ink", m_folder.GetPath().string());
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::vector<std::array<double, 4>> boxes;
        const std::string found = ReadFile(m_folder / "ink").value_or("");
        for (const std::string_view line : SplitLines(found)) {
            std::array<double, 4> box{};
            if (std::sscanf(std::string(line).c_str(), "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box[0], &box[1],
                            &box[2], &box[3]) == 4)
                boxes.push_back(box);
        }
        return boxes;
    }

private:
    void Render(const Path& file)
    {
        text = ReadFile(file).value_or("");

        const double dpi = 72 * kDotsPerUnit / CurPartitura().GetViewedSetup().print.magnification;
        const std::string render = Format("cd '%s' && gs -sDEVICE=pgmraw -r%.0f -o page%%d.pgm '%s' > log 2>&1",
                                          m_folder.GetPath().string(), dpi, file.string());
        EXPECT_EQ(std::system(render.c_str()), 0) << *ReadFile(m_folder / "log");
        EXPECT_THAT(*ReadFile(m_folder / "log"), Not(HasSubstr("Substituting")));

        m_dots = ReadFile(m_folder / "page1.pgm").value_or("");
        std::istringstream(std::string(SplitLines(std::string_view(m_dots).substr(0, 200)).at(2))) >> m_width >>
            m_height;
        m_dots.erase(0, m_dots.size() - m_width * m_height);
    }

    TemporaryFolder m_folder;
    std::string m_dots;
    int m_width = 0;
    int m_height = 0;
};

/// A melody over a piano, with beams, chords, spanners and signs of several fonts.
void WriteDuet(TestScore& score)
{
    score.AddPart(2);
    score.Write("C5/8. D5/16 E5/8 F#5 G5/4 r/8 A5/32 r/32 r/16 | C6/2 C6/4 Bb4/16 A4 G4 F4 | E4/1");
    score.Write("E4+G4+C5/4. F4+G4/8 r/2 | C4/8 r G4/4 r/2 | r/1", {.place = 2});
    score.Write("C3/2 G2 | C3/8 E3 G3 C4 C2/2 | C3+G3/1", {.place = 2, .layer = 4, .staff = 1});
    CurPartitura().brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
    score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 4));
    score.Join(Cmd::Tie, score.Figure(2, 0), score.Figure(2, 1));
    score.Join(Cmd::Crescendo, score.Figure(2, 0), score.Figure(2, 5));
    score.Join(Cmd::TrillLine, score.Figure(1, 0, 4, 2), score.Figure(1, 1, 4, 2));
    score.Join(Cmd::Octave8vb, score.Figure(2, 0, 4, 2), score.Figure(2, 4, 4, 2));
    score.Apply(Cmd::Staccato, score.Figure(1, 2));
    // "sff", from the small music font.
    score.Apply(MakeCommand(Cmd::FirstDynamic + 19, {{kArgValue, 19}}), score.Figure(1, 0));
    score.Apply(Cmd::FirstFermata, score.Figure(3, 0));
    for (const int place : {1, 2})
        score.Measure(1, place).ChangeBarra(Barra(Kind::BInizioFine));
}

TEST(Printing, PaperShowsWhatTheScreenShowsInTheSamePlaces)
{
    TestScore score;
    WriteDuet(score);
    CurView().CurViewKind = ViewKind::Print;
    for (const int part : {0, 2}) {
        CurView().ShowPart(part);
        const Printout paper;
        paper.Look(Format("duet%d", part));
        score.Look(Format("duet%d", part));

        const auto isInkNear = [](const auto& page, GPoint point) {
            constexpr int kReach = 3;
            for (int x = -kReach; x <= kReach; ++x) {
                for (int y = -kReach; y <= kReach; ++y) {
                    if (page.IsInked(point + GPoint{x, y}))
                        return true;
                }
            }
            return false;
        };
        // Within the frame of the margins, which is on the screen only.
        const PrintParams& format = CurPartitura().GetViewedSetup().print;
        const PageSize page = format.GetPageSize();
        int inked = 0;
        std::string unmatched;
        for (int y = page.height / 2; y < page.height - format.first.topMargin; ++y) {
            for (int x = format.first.leftMargin + 1; x < page.width - format.first.rightMargin; ++x) {
                inked += score.IsInked({x, y});
                if (score.IsInked({x, y}) ? !isInkNear(paper, {x, y})
                                          : paper.IsInked({x, y}) && !isInkNear(score, {x, y}))
                    unmatched += Format(" %d,%d", x, y);
            }
        }
        EXPECT_GT(inked, 5000);
        EXPECT_EQ(unmatched, "") << part;
    }
}

/// Whatever reads or adds to a print file may count on all of them.
TEST(Printing, DefinesEveryProcedureOfThePrintFile)
{
    TestScore score;
    const Printout paper;
    const std::string prolog = paper.text.substr(0, paper.text.find("% End REVARIZEVE HEADER"));
    for (const char* name : {"PU",       "subinch",
                             "subinchx", "ReEncodeSmall",
                             "ellipse",  "setmusicfont",
                             "shms",     "setmusicfont2",
                             "shms2",    "setgenericfont1",
                             "shgn1",    "setgenericfont2",
                             "shgn2",    "setgenericfont3",
                             "shgn3",    "setpercussionsfont1",
                             "shgn4",    "setpedalsfont1",
                             "shgn5",    "arialbig",
                             "sharbig",  "setbigtextfont",
                             "shbig",    "setparfont2",
                             "shpar",    "arial",
                             "shar",     "times",
                             "shti",     "times-small",
                             "shtis",    "times-big",
                             "shtib",    "part",
                             "lnt",      "nosetlnt",
                             "biglnt",   "Musica2",
                             "Generic1", "Generic2",
                             "Generic3", "Percuss1",
                             "Pedalss1", "Bigfont",
                             "Par"})
        EXPECT_THAT(prolog, HasSubstr(Format("/%s {", name))) << name;
    // The fonts at their sizes, by the names that pages may use.
    for (const char* font :
         {"/Musica2 { /music2font2 findfont 66 PU scalefont }", "/setgenericfont1 { Generic1 setfont }",
          "/Bigfont { /bigtextfont findfont 35 PU scalefont }", "/Par { /parfont2 findfont 66 PU scalefont }"})
        EXPECT_THAT(prolog, HasSubstr(font));
    EXPECT_THAT(prolog, HasSubstr("/part { 0.2 PU setlinewidth 5 { moveto lineto } repeat stroke }"));
    EXPECT_THAT(prolog, HasSubstr("/biglnt { 2.5 PU setlinewidth nosetlnt }"));
}

TEST(Printing, BeginsWithItsCommentsUnitsAndEncodingAndEndsItsHeaderAsTheFormatHasThem)
{
    TestScore score;
    PrintParams& format = CurPartitura().setup.print;
    format.pageFormat = PageFormat::A4R;
    const Printout paper;
    EXPECT_EQ(paper.text.substr(0, paper.text.find("%%Author: ")),
              "%!PS-Adobe-2.0 \n%%Title: Print generated by ZUDAVIRORUV \n%%FontName: Musica \n%%Pages: (atend) \n");
    EXPECT_THAT(paper.text, HasSubstr("\n%%ADL:1800 600 0\n%%EndComments \n /PU {\n"
                                      "0.800000 mul} def \n/subinch {0.24 mul} def \n/subinchx {0.24 mul} def \n"));
    // The codes that the text and music fonts take from the Windows code page, with three names of their own.
    const std::string prolog = paper.text.substr(0, paper.text.find("% End REVARIZEVE HEADER"));
    std::vector<int> codes;
    static const std::regex pair(R"(\n10#(\d+) /\w+)");
    const std::string vector =
        prolog.substr(prolog.find("/scandvec ["), prolog.find("%EndFont") - prolog.find("/scandvec ["));
    for (std::sregex_iterator found(vector.begin(), vector.end(), pair), end; found != end; ++found)
        codes.push_back(std::stoi((*found)[1]));
    std::vector<int> expected;
    for (const auto& [from, to] : {std::pair(123, 126), {130, 139}, {145, 156}, {159, 224}, {226, 255}}) {
        for (int code = from; code <= to; ++code)
            expected.push_back(code);
    }
    EXPECT_EQ(codes, expected);
    for (const char* name : {"\n10#123 /braceleft\n", "\n10#160 /nbspace\n", "\n10#173 /minus\n", "\n10#181 /mu1\n",
                             "\n10#255 /ydieresis\n"})
        EXPECT_THAT(vector, HasSubstr(name));
    // Each text font is re-encoded in a dictionary of its own.
    for (const auto& [base, name] : {std::pair("Helvetica", "Helvetica-Reencoded"),
                                     {"Times-Roman", "Times-Reencoded"},
                                     {"Times-Bold", "Times-Bold-Reencoded"}}) {
        const std::size_t begin = prolog.find(
            Format("/DizionarioDiReencoding 12 dict def\nDizionarioDiReencoding begin\n/DizionarioDelFontBase /%s "
                   "findfont def\n/DizionarioDelFontNuovo ",
                   base));
        ASSERT_NE(begin, std::string::npos) << base;
        const std::size_t end = prolog.find(Format("\n/%s DizionarioDelFontNuovo definefont pop\nend\n", name), begin);
        EXPECT_LT(end, prolog.find("/DizionarioDiReencoding 12 dict def", begin + 1)) << name;
    }
    EXPECT_THAT(prolog, HasSubstr("/musicfont2 /Musica scandvec ReEncodeSmall"));
    // The procedures end by choosing the music font; the page's orientation and size follow the header.
    EXPECT_THAT(paper.text, HasSubstr("\nsetmusicfont\n \n % End REVARIZEVE HEADER     \n%%Orientation: Landscape\n"
                                      "<< /PageSize [837 592] >> setpagedevice\n%%Page: 1 1 \n"));
}

TEST(Printing, TheDeviceAnswersThePaperOfItsFormatWhateverTheScale)
{
    const TemporaryFolder folder;
    struct Case {
        PageFormat format;
        int width;
        int height;
    };
    for (const auto& [kind, width, height] :
         {Case{PageFormat::A4, 593, 838}, Case{PageFormat::A3, 838, 1186}, Case{PageFormat::A4R, 838, 593},
          Case{PageFormat::A3R, 1186, 838}, Case{static_cast<PageFormat>(7), 593, 838}}) {
        PrintParams format;
        format.pageFormat = kind;
        format.magnification = 0.8F;
        const GPrint printer(folder / "paper.ps", format);
        EXPECT_EQ(std::pair(printer.GetWidth(), printer.GetHeight()), std::pair(width, height)) << width;
        // The page that the file asks for is the paper as the scale divides it into whole units.
        EXPECT_EQ(printer.GetPageSize().width, width - 1);
    }
}

TEST(Printing, AsksForTheOutlinesOfTheScreensFontsAndSaysWhichAreMissing)
{
    TestScore score;
    std::vector<std::string> asked;
    const TemporaryFolder folder;
    GPrint printer(folder / "fonts.ps", {});
    ASSERT_TRUE(printer.WriteProlog([&](const std::string& name) {
        asked.push_back(name);
        return std::nullopt;
    }));
    const auto outline = [](FontSlot slot) {
        const std::string& name = Screen().GetFont(slot).GetName();
        return name.substr(0, name.size() - 3) + "pfa";
    };
    ASSERT_FALSE(Screen().GetFont(FontSlot::Music2).GetName().empty());
    EXPECT_THAT(asked, testing::Contains(outline(FontSlot::Music)));
    EXPECT_THAT(asked, testing::Contains(outline(FontSlot::SmallMusic)));
    EXPECT_THAT(asked, testing::Not(testing::Contains(outline(FontSlot::Music2))));
    EXPECT_THAT(asked, testing::Not(testing::Contains(outline(FontSlot::Text))));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "par_____.pfa");

    // Each outline that is found nowhere is named; the one of the text font was looked for under no name.
    std::vector<std::string> expected;
    for (std::size_t font = 0; font + 1 < asked.size(); ++font)
        expected.push_back(Format("Can't open \"%s\" file", asked[font]));
    expected.emplace_back("Can't open \"\" file");
    EXPECT_EQ(score.prompts.messages, expected);
}

TEST(Printing, TheDevicesThreeLineSlotsWriteTheirLinesOnPaper)
{
    const std::string printed = PrintedAlone([](GDevice& device) {
        device.LineToXY(10, 20);
        device.LineToPoint({30, -4});
        device.LineFromTo({1, 2}, {3, 4});
    });
    EXPECT_EQ(printed, "10 PU 20 PU lineto\n30 PU -4 PU lineto\n1 PU 2 PU moveto\n3 PU 4 PU lineto\n");
}

TEST(Printing, TextsOfTheScoreStayTexts)
{
    TestScore score(1, "Horn (F");
    CurPartitura().setup.print.fingerprints[0] = ") nosuchoperator (%s\\";
    auto title = std::make_unique<CasellaTxt>();
    title->SetText("Caf\xE9 (\\)\\#\nfin\\");
    title->x = 300;
    title->y = 820;
    CurPartitura().setup.pages.AddCasella(std::move(title), 1);
    score.Write("C4/2 D4");
    ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText("s\xE1)-lo", score.Part()));

    const Printout paper;
    paper.Look("texts");
    EXPECT_EQ(paper.Count("%%Page:"), 1);
    for (const char* expected : {"%%Pages: 1\n", "/PageSize [592 837]", "(Horn \\(F)", "(s\xE1\\))", "(Caf\\351 \\()"})
        EXPECT_THAT(paper.text, HasSubstr(expected));
    EXPECT_THAT(score.prompts.messages, ElementsAre());
}

TEST(Printing, ATextBoxThatBeginsWithALineFeedLeavesItsFirstLineEmptyWhateverItsAlignment)
{
    TestScore score;
    for (const auto& [text, alignment, x] : {std::tuple("one", Alignment::Left, 100),
                                             {"\none", Alignment::Left, 200},
                                             {"\none", Alignment::Right, 300},
                                             {"\none", Alignment::Centre, 400}}) {
        auto box = std::make_unique<CasellaTxt>();
        box->SetText(text);
        box->alignment = alignment;
        box->x = static_cast<float>(x);
        box->y = 820;
        CurPartitura().setup.pages.AddCasella(std::move(box), 1);
    }
    score.Write("C4/1");

    const Printout paper;
    // Where each "one" starts to be shown, in the order of the boxes: the last point moved to before it.
    std::vector<double> heights;
    double height = 0;
    const std::regex point(R"(-?[0-9.]+ PU (-?[0-9.]+) PU moveto)");
    for (const std::string_view line : SplitLines(paper.text)) {
        std::cmatch found;
        if (std::regex_match(line.begin(), line.end(), found, point))
            height = std::stod(found[1]);
        else if (line.find("(one)") != std::string_view::npos)
            heights.push_back(height);
    }
    ASSERT_EQ(heights.size(), 4U);
    const double line = MeasureText(CasellaTxt().GetFont(), "one").height;
    for (std::size_t box = 1; box < heights.size(); ++box)
        EXPECT_NEAR(heights[0] - heights[box], line, 0.5) << box;
}

/// Each line's base line a line of the text below the one before, the first five units short of a line below the
/// box's top; every line's x at the box's side or centred in it, with six decimals.
TEST(Printing, PlacesTheLinesOfATextBoxFromItsTop)
{
    TestScore score;
    const SystemFont font{.face = "Times New Roman", .pointSize = 12};
    for (const auto& [alignment, x] :
         {std::pair(Alignment::Left, 100), {Alignment::Right, 300}, {Alignment::Centre, 500}}) {
        auto box = std::make_unique<CasellaTxt>();
        box->SetText("Tit\\qle\nby");
        box->SetFont(font);
        box->alignment = alignment;
        box->x = static_cast<float>(x) + 0.5F;
        box->y = 700;
        box->width = 150;
        box->height = 40;
        CurPartitura().setup.pages.AddCasella(std::move(box), 1);
    }
    const Printout paper;

    paper.Look("text-box-lines");
    CurView().CurViewKind = ViewKind::Print;
    const float zoom = Screen().GetZoom();
    const int height = MeasureText(font, "Tit\\qleby").height;
    for (const auto& [alignment, x] :
         {std::pair(Alignment::Left, 100), {Alignment::Right, 300}, {Alignment::Centre, 500}}) {
        for (const auto& [line, drop] : {std::pair("Titqle", 0), {"by", 1}}) {
            const int spare = 150 - MeasureText(font, line).width;
            const int shift = alignment == Alignment::Left ? 0 : alignment == Alignment::Right ? spare : spare / 2;
            EXPECT_THAT(paper.text, HasSubstr(Format("\n%f PU %f PU moveto\n/Times-Reencoded findfont\n",
                                                     double{(static_cast<float>(x) + 0.5F) / zoom} + shift,
                                                     double{700 / zoom} - drop * height - height + 5)))
                << x << " " << line;
        }
    }
}

TEST(Printing, NamesFontsAsInterpretersKnowThem)
{
    const std::pair<SystemFont, std::string> cases[] = {
        {{"Arial"}, "Helvetica-Reencoded"},
        {{.face = "Arial", .weight = FontWeight::Bold}, "Arial-Bold"},
        {{.face = "Times New Roman", .weight = FontWeight::Bold}, "Times-Bold-Reencoded"},
        {{.face = "Times New Roman", .weight = FontWeight::Bold, .style = FontStyle::Italic}, "Times-BoldItalic"},
        {{.face = "Courier New", .style = FontStyle::Italic}, "Courier-New-Italic"},
        {{.face = "Courier New", .style = FontStyle::Slanted}, "Courier-New-Oblique"},
        {{.face = "Arial", .weight = FontWeight::Bold, .style = FontStyle::Slanted}, "Arial-BoldOblique"},
        {{.face = "Times New Roman", .weight = FontWeight::Light, .style = FontStyle::Italic}, "Times-Italic"},
        {{.face = "Arial", .weight = FontWeight::Light}, "Arial"},
        {{"x (y) run\n%"}, "x-y-run"},
        // The desktop's faces stand for those two and take their names in every row.
        {{}, "Helvetica-Reencoded"},
        {{.weight = FontWeight::Bold}, "Arial-Bold"},
        {{.face = "", .style = FontStyle::Italic}, "Arial-Italic"},
        {{.weight = FontWeight::Bold, .style = FontStyle::Slanted}, "Arial-BoldOblique"},
        {{.weight = FontWeight::Light}, "Arial"},
        {{.face = "Liberation Serif", .style = FontStyle::Italic}, "Times-Italic"},
        {{.face = "Liberation Serif"}, "Times-Reencoded"},
    };
    for (const auto& [font, name] : cases)
        EXPECT_EQ(PostScriptFontName(font), name);
}

TEST(Printing, NumbersThePagesAndLeavesTheViewWhereItWas)
{
    TestScore score;
    score.EnsureMeasures(3);
    PrintParams& format = CurPartitura().setup.print;
    format.pageFormat = PageFormat::A4R;
    format.first.pageNumber = true;
    format.first.systemsPerPage = format.others.systemsPerPage = 1;
    // No measure fits into such a line.
    format.first.rightMargin = format.others.rightMargin = 1000;
    format.others.leftMargin = 5;
    score.editor.GotoMeasure(2);

    const Printout paper({.firstPageNumber = "7", .pageNumberPosition = PageNumberPosition::Alternating});
    for (const char* expected : {"%%Orientation: Landscape", "%%Page: 9 3 \n", "%%Pages: 3\n", "(7) 807 15 shti \n",
                                 ") 725 15 shti \n(8) 20 15 shti \n"})
        EXPECT_THAT(paper.text, HasSubstr(expected));
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("   WARNING \n Left margin overlapped! Please verify printing parameters"));
    EXPECT_THAT(score.prompts.captions, ElementsAre("Message"));
    EXPECT_EQ(CurPartitura().range->first, 2);
    EXPECT_FALSE(CurView().IsPrintView());
}

TEST(Printing, WarnsOnceARunThatStavesFallBelowThePaper)
{
    TestScore score;
    for (int part = 0; part < 24; ++part)
        score.AddPart(1);
    score.EnsureMeasures(2);
    CurPartitura().setup.print.pageFormat = PageFormat::A4R;
    const Printout paper;
    EXPECT_THAT(
        score.prompts.messages,
        ElementsAre("   WARNING \n Symbols out of page! Please verify printing parameters \n For example, reduce "
                    "staves number?"));
    EXPECT_THAT(score.prompts.captions, ElementsAre("Message"));
}

TEST(Printing, ThePageNumberAndTheFooterStandWhereTheRunAsks)
{
    TestScore score(2, "Viola");
    score.EnsureMeasures(1);
    CurPartitura().setup.print.first.pageNumber = true;
    score.Part().setup.print.first.pageNumber = true;
    // The paper is 592 points wide.
    struct Case {
        PageNumberPosition position;
        int part;
        const char* footer;
    };
    for (const auto& [position, part, footer] :
         {Case{PageNumberPosition::Centre, 0,
               "(Printed by Revarizeve                ) 20 15 shti \n(1) 286 15 shti \n"},
          Case{PageNumberPosition::Right, 0, "(Printed by Revarizeve                ) 20 15 shti \n(1) 562 15 shti \n"},
          Case{PageNumberPosition::Left, 0, "(Printed by Revarizeve                ) 480 15 shti \n(1) 20 15 shti \n"},
          Case{PageNumberPosition::Right, 1,
               "(Printed by Revarizeve                           Viola) 20 15 shti \n(1) 562 15 shti \n"}}) {
        CurView().ShowPart(part);
        EXPECT_THAT(Printout({.pageNumberPosition = position}).text, HasSubstr(footer)) << footer;
    }
}

TEST(Printing, TurnsBackToTheMusicFontAtTheEndOfEachPageOfTheScoreButNotOfAPart)
{
    TestScore score(2);
    score.EnsureMeasures(1);
    EXPECT_THAT(Printout().text, HasSubstr(" 15 shti \nsetmusicfont \nshowpage \n%%Trailer"));
    CurView().ShowPart(1);
    EXPECT_THAT(Printout().text, HasSubstr(" 15 shti \nshowpage \n%%Trailer"));
}

TEST(Printing, TheDeviceKeepsTheChoicesOfTheRun)
{
    const TemporaryFolder folder;
    PrintParams format;
    format.magnification = 0.5F;
    GPrint printer(folder / "run.ps", format);
    EXPECT_FLOAT_EQ(printer.GetScale(), 0.5F);
    EXPECT_EQ(printer.GetMode(), GPrint::Mode::Real);
    EXPECT_FALSE(printer.IsWatermarkOn());
    EXPECT_EQ(printer.GetFirstPageNumber(), 1);
    printer.SetFirstPageNumber(0);
    EXPECT_EQ(printer.GetFirstPageNumber(), 1);
    printer.SetFingerprintText(2, "second");
    printer.SetFingerprintText(4, "none");
    for (const auto& [which, text] : {std::pair(1, ""), {2, "second"}, {3, ""}, {4, ""}, {0, ""}})
        EXPECT_EQ(printer.GetFingerprintText(which), text) << which;

    ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
    printer.PrintText("0a0b");
    printer.PrintText("0c\n");
    ASSERT_TRUE(printer.Finish());
    EXPECT_THAT(*ReadFile(folder / "run.ps"), HasSubstr("setpagedevice\n0a0b0c\n%%Trailer"));

    // The page loop hands the run's choices and the format's fingerprints to the device, and prints from them.
    TestScore score;
    score.EnsureMeasures(1);
    CurPartitura().setup.print.fingerprints[0] = "one";
    CurPartitura().setup.print.fingerprints[2] = "tr\xE8s (3)";
    score.Part().SetNome("Fl\xFBte (1)");
    const Printout paper({.emptyPages = true, .firstPageNumber = "4"});
    EXPECT_THAT(paper.text, HasSubstr("%%Page: 4 1 \n"));
    // Texts keep their own bytes, with a backslash before each parenthesis.
    EXPECT_THAT(paper.text, HasSubstr("(Printed by Revarizeve          one      tr\xE8s \\(3\\)) 20 15 shti \n"));
    EXPECT_THAT(paper.text, HasSubstr("(Fl\xFBte \\(1\\)) "));
    // A page number that is not a number, or below 1, starts at 1; the score fits on one page.
    for (const char* first : {"0", "x", "-3"}) {
        const Printout one({.firstPageNumber = first});
        EXPECT_EQ(one.Count("%%Page:"), 1) << first;
        EXPECT_THAT(one.text, HasSubstr("%%Page: 1 1 \n")) << first;
        EXPECT_THAT(one.text, HasSubstr("%%Pages: 1\n")) << first;
    }
}

TEST(Printing, APartOfOneStaffBeginsItsSystemsWithoutALine)
{
    TestScore score;
    score.AddPart(2);
    score.EnsureMeasures(2);
    // A vertical line: a move and a line at the same x.
    static const std::regex vertical(R"((-?\d+) PU (-?\d+) PU moveto\n\1 PU (-?\d+) PU lineto\n)");
    const auto verticals = [](const std::string& text) {
        return std::distance(std::sregex_iterator(text.begin(), text.end(), vertical), std::sregex_iterator());
    };
    CurView().ShowPart(1);
    const std::string alone = Printout().text;
    EXPECT_EQ(verticals(alone), 0);
    EXPECT_THAT(alone, Not(HasSubstr("\n0.2 PU setlinewidth\nstroke\n")));
    CurView().ShowPart(2);
    EXPECT_GT(verticals(Printout().text), 0);
    CurView().ShowPart(0);
    EXPECT_GT(verticals(Printout().text), 0);
}

TEST(Printing, APartPagePrintsItsStavesBoxesSpannersAndLyricsBeforeItsMeasures)
{
    TestScore score;
    score.Write("C4/4 D4 E4 F4 | G4/1");
    score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 3));
    ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText("la li lo", score.Part()));
    auto box = std::make_unique<CasellaTxt>();
    box->SetText("Title");
    box->x = 300;
    box->y = 820;
    score.Part().setup.pages.AddCasella(std::move(box), 1);
    CurView().ShowPart(1);
    const Printout paper;

    const std::size_t page = paper.text.find("%%Page: 1 1");
    const auto at = [&](std::string_view what) { return paper.text.find(what, page); };
    const std::size_t staves = at(" stroke \n");
    const std::size_t title = at("(Title)");
    const std::size_t slur = at("newpath \n");
    const std::size_t lyric = at("(la)");
    const std::size_t clef = at(" PU shms \n");
    for (const std::size_t found : {staves, title, slur, lyric, clef})
        ASSERT_NE(found, std::string::npos);
    EXPECT_LT(staves, title);
    EXPECT_LT(title, slur);
    EXPECT_LT(slur, lyric);
    EXPECT_LT(lyric, clef);
    EXPECT_THAT(paper.text.substr(lyric, clef - lyric), HasSubstr("\nsetmusicfont \n"));
}

/// Whatever the format asks, every page keeps its music 12 points inside the paper, where office printers reach, and
/// above the footer.
TEST(Printing, FitsEveryPageToItsPaper)
{
    struct Case {
        const char* what;
        int parts;
        int systems;
        int distance;
        const char* music;
        bool lineEveryMeasure;
        bool smaller = false;
        bool tempo = false;
        int topMargin = 20;
    };
    const std::string crowdedNotes = "C2/4 C2 C2 C2 | ";
    std::string crowded;
    for (int measure = 0; measure < 12; ++measure)
        crowded += crowdedNotes;
    crowded.resize(crowded.size() - 3);
    std::string run;
    for (const char* note : {"C#5", "D#5", "E#5", "F#5", "G#5", "A#5", "B#5", "C#6"})
        run += std::string(run.empty() ? "" : " ") + note + (run.empty() ? "/64" : "");
    std::string wide = run;
    for (int eighth = 1; eighth < 8; ++eighth)
        wide += " " + run;
    for (const auto& [what, parts, systems, distance, music, lineEveryMeasure, smaller, tempo, topMargin] : {
             Case{"ledger lines below the last of nine lines", 1, 9, 35, crowded.c_str(), true},
             Case{"a tempo mark over high notes at the top", 1, 2, 50, "A6/4 C7 B6 D7", false, false, true},
             Case{"a system of sixteen staves", 16, 2, 50, "C5/1 | D5", false},
             Case{"a system of thirty staves", 30, 2, 50, "C5/1 | D5", false, true},
             Case{"a measure of 64 notes with sharps", 1, 2, 50, wide.c_str(), false, true},
             Case{"staves raised from below the footer", 8, 1, 30, "C5/1 | D5", false, false, false, 400},
         }) {
        TestScore score;
        PrintParams& format = CurPartitura().setup.print;
        for (PageBlock* block : {&format.first, &format.others}) {
            block->systemsPerPage = systems;
            block->staffDistance = distance;
            block->topMargin = topMargin;
        }
        for (int part = 1; part < parts; ++part)
            score.AddPart();
        for (int place = 1; place <= parts; ++place)
            score.Write(music, {.place = place});
        if (lineEveryMeasure) {
            for (int measure = 1; measure <= score.Part().GetNumBattute(); ++measure)
                score.Measure(measure).lineBreak = PerLayout<bool>(true);
        }
        if (tempo) {
            ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TempoMark, {{0, ToInt(Kind::NSemiminima)}, {2, 96}}, "Vivo (%s"),
                                    score.Measure(1)));
        }

        const Printout paper;
        const PageSize page = CurPartitura().setup.print.GetPageSize();
        const double width = page.width * format.magnification;
        const double height = page.height * format.magnification;
        constexpr double kEdge = 12;
        for (const auto& [left, bottom, right, top] : paper.FindInk())
            EXPECT_TRUE(left >= kEdge && bottom >= kEdge && right <= width - kEdge && top <= height - kEdge)
                << what << ": " << left << " " << bottom << " " << right << " " << top;
        // The footer's letters reach 8 points above its base line, at 15, and the music keeps a staff space above
        // them, a smaller one on a page printed smaller.
        EXPECT_EQ(paper.FindRightmostInk(29, smaller ? 31 : 34), 0) << what;
        EXPECT_EQ(std::regex_search(paper.text, std::regex("\ngsave 0\\.[0-9]+ 0\\.[0-9]+ scale\n")), smaller) << what;

        // The print view shows the page whole, however much smaller it is printed.
        CurView().CurViewKind = ViewKind::Print;
        score.editor.Redraw();
        const int right = score.canvas.GetWidth() - Canvas::kMargin - 1;
        const int top = score.canvas.GetHeight() - Canvas::kMargin - 1;
        bool atEdge = false;
        for (int x = 0; x <= right; ++x)
            atEdge = atEdge || score.IsInked({x, 0}) || score.IsInked({x, top});
        for (int y = 0; y <= top; ++y)
            atEdge = atEdge || score.IsInked({right, y});
        EXPECT_FALSE(atEdge) << what;
    }
}

/// The boxes of what the figures and headers of one staff draw, as the print view placed them.
std::vector<GRect> FindStaffInk(const Spartito& part, int staff)
{
    GBoxes boxes;
    std::vector<GRect> ink;
    for (const System& system : part.Systems()) {
        for (Battuta* measure : system.GetMeasures()) {
            std::vector<DrawObject*> drawn{&measure->GetIntestazione(staff)};
            for (const Layer& layer : measure->GetLayers()) {
                for (Figura& figure : layer.GetFigures()) {
                    if (figure.GetStaff() == staff)
                        drawn.push_back(&figure);
                }
            }
            for (DrawObject* sign : drawn) {
                if (const std::optional<GRect> box = boxes.Record(*sign))
                    ink.push_back(*box);
            }
        }
    }
    return ink;
}

/// Where the music of one staff reaches into the room of the next, the staves move apart until a space lies between
/// their ink, on paper as in the print view; elsewhere they keep the format's distance.
TEST(Printing, StavesStandClearOfTheInkOfTheStavesAroundThem)
{
    struct Case {
        const char* what;
        int staves;  ///< of one part, else one part a staff
        const char* upper;
        const char* lower;
        bool meeting;
    };
    for (const auto& [what, staves, upper, lower, meeting] : {
             Case{"a low part above a high one", 1, "C3/4 B2 A2 C3", "A6/4 C7 B6 D7", true},
             Case{"a piano's low right hand over a high left hand", 2, "C3/4 B2 A2 C3", "A6/4 C7 B6 D7", true},
             Case{"parts within their staves", 1, "C5/4 D5 E5 F5", "G4/4 A4 B4 C5", false},
             Case{"a low part above one that rests", 1, "F2/4 F2 F2 F2", "r/1", true},
             Case{"a low right hand over a resting left hand", 2, "F2/4 F2 F2 F2", "r/1", true},
         }) {
        TestScore score(staves);
        constexpr int kDistance = 18;
        for (PageBlock* block : {&CurPartitura().setup.print.first, &CurPartitura().setup.print.others})
            block->staffDistance = kDistance;
        if (staves == 1)
            score.AddPart();
        score.Write(upper);
        score.Write(lower, staves == 1 ? TestScore::Voice{.place = 2} : TestScore::Voice{.layer = 4, .staff = 1});

        CurView().CurViewKind = ViewKind::Print;
        score.editor.Redraw();
        const Spartito& upperPart = score.Part();
        const Spartito& lowerPart = score.Part(staves == 1 ? 2 : 1);
        const int lowerStaff = staves == 1 ? 0 : 1;
        const int upperLine = upperPart.Systems().front().origin.y;
        const System& lowerSystem = lowerPart.Systems().front();
        const int lowerLine = lowerSystem.origin.y - lowerPart.GetStaffDepth(lowerStaff, lowerSystem) + 4 * kStaffSpace;
        if (meeting)
            EXPECT_GT(upperLine - lowerLine, 2 * kDistance) << what;
        else
            EXPECT_EQ(upperLine - lowerLine, 2 * kDistance) << what;

        // Nothing is printed in the room between them either, outside their staves.
        const Printout paper;
        std::string inked;
        for (const GRect& above : FindStaffInk(upperPart, 0)) {
            // Nor does it come within a space of the lines below.
            EXPECT_GT(above.bottom - lowerLine, kStaffSpace) << what << " at " << above.left;
            for (const GRect& below : FindStaffInk(lowerPart, lowerStaff)) {
                EXPECT_FALSE(Meet(above, below, kStaffSpace)) << what << " at " << above.left;
                for (int x = std::max(above.left, below.left); x <= std::min(above.right, below.right); ++x) {
                    for (int y = std::max(below.top, lowerLine) + 2; y < std::min(above.bottom, upperLine) - 1; ++y) {
                        if (paper.IsInked({x, y}))
                            inked += Format(" %d,%d", x, y);
                    }
                }
            }
        }
        EXPECT_EQ(inked, "") << what;
    }
}

/// A tempo mark over high notes at the start of a line rises a space clear of them, and the line above moves away so
/// that the mark stays clear of its lines and of its low notes.
TEST(Printing, ATempoMarkOverHighNotesStandsClearOfThemAndOfTheLineAbove)
{
    TestScore score;
    constexpr int kDistance = 18;
    for (PageBlock* block : {&CurPartitura().setup.print.first, &CurPartitura().setup.print.others})
        block->staffDistance = kDistance;
    score.Write("C3/4 B2 A2 C3 | C8/4 B7 A7 G7");
    score.Measure(1).lineBreak = PerLayout<bool>(true);
    ASSERT_TRUE(
        score.Apply(MakeCommand(Cmd::TempoMark, {{0, ToInt(Kind::NSemiminima)}, {2, 96}}, "Vivo"), score.Measure(2)));

    CurView().CurViewKind = ViewKind::Print;
    score.editor.Redraw();
    ASSERT_EQ(score.Part().Systems().size(), 2U);
    const std::optional<GRect> mark = GetDrawnBox(*score.Measure(2).GetSign(MeasureSlot::TempoMark));
    ASSERT_TRUE(mark);
    for (Figura& figure : score.Measure(2).GetLayer(0).GetFigures()) {
        const std::optional<GRect> ink = GetDrawnBox(figure);
        ASSERT_TRUE(ink);
        EXPECT_FALSE(Meet(*mark, *ink, kStaffSpace)) << "over the note at " << ink->left;
    }
    for (const GRect& ink : FindStaffInk(score.Part(), 0)) {
        EXPECT_FALSE(Meet(*mark, ink)) << ink.left << "," << ink.bottom;
    }
    const int aboveBottomLine = score.Part().Systems().front().origin.y;
    EXPECT_GT(aboveBottomLine - mark->top, kStaffSpace);
}

/// A page that gave up a system when the music of one line moved its staves apart takes it back with its other
/// staves closer, as long as every gap keeps a space between the ink of its staves.
TEST(Printing, TakesBackASystemWhereCloserStavesLeaveRoomForIt)
{
    TestScore score;
    score.AddPart();
    constexpr std::size_t kSystems = 5;
    PrintParams& format = CurPartitura().setup.print;
    for (PageBlock* block : {&format.first, &format.others}) {
        block->systemsPerPage = kSystems;
        block->staffDistance = format.FitStaffDistance(1, 2, true);
    }
    // From the second line to the fifth the upper part runs low and the lower one high.
    score.Write("C5/1 | C2 | C2 | C2 | C2 | C5");
    score.Write("C5/1 | C8 | C8 | C8 | C8 | C5", {.place = 2});
    for (int measure = 1; measure <= score.Part().GetNumBattute(); ++measure)
        score.Measure(measure).lineBreak = PerLayout<bool>(true);

    CurView().CurViewKind = ViewKind::Print;
    score.editor.Redraw();
    EXPECT_EQ(score.Part().Systems().size(), kSystems);
    for (const GRect& above : FindStaffInk(score.Part(), 0)) {
        for (const GRect& below : FindStaffInk(score.Part(2), 0))
            EXPECT_FALSE(Meet(above, below, kStaffSpace)) << above.left << "," << above.bottom;
    }
    const Printout paper;
    EXPECT_EQ(paper.Count("%%Page:"), 2);
    const PageSize page = format.GetPageSize();
    for (const auto& [left, bottom, right, top] : paper.FindInk())
        EXPECT_TRUE(left >= 12 && bottom >= 12 && right <= page.width * format.magnification - 12 &&
                    top <= page.height * format.magnification - 12)
            << left << " " << bottom << " " << right << " " << top;
}

TEST(Printing, KeepsALongFooterOnAnEvenPage)
{
    TestScore score;
    CurPartitura().setup.print.fingerprints[0] = "Copy of the second desk";
    const Printout paper({.firstPageNumber = "2", .pageNumberPosition = PageNumberPosition::Alternating});
    const int width = CurPartitura().setup.print.GetPageSize().width;
    EXPECT_THAT(paper.FindRightmostInk(20, 26), testing::AllOf(testing::Gt(width - 30), testing::Lt(width - 20)));
}

TEST(Printing, WordsTakeNoMoreRoomThanOnTheScreen)
{
    TestScore score;
    const std::string word = "Allegro brillante (";
    const TemporaryFolder folder;
    GPrint printer(folder / "word.ps", {});
    ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
    printer.BeginPage(1);
    printer.DrawText({100, 100}, word, FontSlot::Text);
    printer.EndPage();
    ASSERT_TRUE(printer.Finish());
    EXPECT_NEAR(Printout(folder / "word.ps").FindRightmostInk(100, 110), 100 + MeasureText(word, FontSlot::Text).right,
                2);
}

TEST(Printing, MeasuresASymbolThatTheRulesDeclareEachTimeItPrintsIt)
{
    TestScore score;
    const RuskaSymbols& symbols = Rules().RuskaSymbols();
    ASSERT_GT(symbols.GetCount(), 0);
    const EspGenerica sign(0);
    const GlyphMetrics measured = GetMetrics(sign.GetGlyph());
    ASSERT_NE(measured, GlyphMetrics{});
    symbols.GetSymbols()[0].metrics = {};
    const TemporaryFolder folder;
    GPrint printer(folder / "sign.ps", {});
    ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
    printer.BeginPage(1);
    Print(printer, sign);
    printer.EndPage();
    ASSERT_TRUE(printer.Finish());
    EXPECT_EQ(symbols.GetSymbols()[0].metrics, measured);
}

TEST(Printing, PrintedTextsEndWhereTheScreensLettersDo)
{
    // Tempo words, lyrics and labels, with accented letters of the printer's re-encoding.
    const std::vector<std::string> words = {"Allegro (",
                                            "96)",
                                            "wall;",
                                            "Moderato assai",
                                            "D.C. al Fine",
                                            "Ave Mar\xED"
                                            "a",
                                            "m\xE1s",
                                            "WWW",
                                            "il",
                                            "rit."};
    const TemporaryFolder folder;
    GPrint printer(folder / "words.ps", {});
    ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
    printer.BeginPage(1);
    for (std::size_t line = 0; line < words.size(); ++line)
        printer.DrawText({100, 100 + 30 * static_cast<int>(line)}, words[line], FontSlot::Text);
    printer.EndPage();
    ASSERT_TRUE(printer.Finish());
    const Printout paper(folder / "words.ps");
    for (std::size_t line = 0; line < words.size(); ++line) {
        const int y = 100 + 30 * static_cast<int>(line);
        EXPECT_NEAR(paper.FindRightmostInk(y, y + 10), 100 + MeasureText(words[line], FontSlot::Text).right, 2.5)
            << words[line];
    }
}

/// A page on which `draw` has drawn, as Ghostscript renders it.
Printout PrintOnePage(const std::function<void(GPrint&)>& draw)
{
    const TemporaryFolder folder;
    GPrint printer(folder / "page.ps", {});
    EXPECT_TRUE(printer.WriteProlog(ReadFromFontDir));
    printer.BeginPage(1);
    draw(printer);
    printer.EndPage();
    EXPECT_TRUE(printer.Finish());
    return Printout(folder / "page.ps");
}

TEST(Printing, KeepsTheAcuteAOfTheTextFonts)
{
    TestScore score;
    const auto print = [](std::string_view letter) {
        return PrintOnePage([letter](GPrint& printer) {
            printer.DrawText({100, 100}, letter, FontSlot::Text);
            printer.DrawString({100, 200}, letter, {.face = "Times New Roman"});
            printer.DrawString({100, 300}, letter, {.face = "Helvetica", .weight = FontWeight::Bold});
        });
    };
    // Where Latin-1 has "á", the fonts' own encoding has "Æ".
    const Printout acute = print("\xE1");
    for (const char* other : {"\xC6", "a", ""})
        EXPECT_FALSE(acute.LooksLike(print(other))) << other;
}

TEST(Printing, WritesEachPieceOfATextBoxLineWithTheCommandsOfItsFont)
{
    const TemporaryFolder folder;
    GPrint printer(folder / "box.ps", {});
    ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
    printer.BeginPage(1);
    // Two words of the text font around a sign of the music font, three times as large.
    printer.DrawString({100, 300}, "A\\xB", {.face = "Times New Roman", .pointSize = 12});
    printer.EndPage();
    ASSERT_TRUE(printer.Finish());
    const std::string text = *ReadFile(folder / "box.ps");

    const double size = 12 * PrintParams{}.magnification * 1.375;
    const std::string words = Format("/Times-Reencoded findfont\n%f scalefont\nsetfont\n", size);
    const GlyphMetrics& sign = GetMetrics({GlyphCode{'x'}, FontSlot::Music});
    const int lift = sign.ref.y + sign.down;
    const std::string shown =
        lift == 0 ? "(x) show\n" : Format("0 %d PU rmoveto (x) show 0 %d PU rmoveto\n", lift, -lift);
    EXPECT_THAT(text, HasSubstr(words + "(A) show\n/musicfont2 findfont\n" + Format("%f scalefont\n", size * 3) +
                                "setfont\n" + shown + words + "(B) show\nshowpage"));
}

TEST(Printing, AnEmptyTextBoxWritesNothingAndABackslashAtALinesEndEndsIt)
{
    TestScore score;
    const auto printed = [](std::string_view text) {
        CasellaTxt box;
        box.SetText(std::string(text));
        const Printout paper = PrintOnePage([&box](GPrint& printer) { Print(printer, box); });
        const std::size_t page = paper.text.find("%%Page:");
        return paper.text.substr(page, paper.text.find("showpage", page) - page);
    };
    EXPECT_THAT(printed(""), Not(HasSubstr("moveto")));
    const std::string ended = printed("A\\\nB");
    EXPECT_THAT(ended, HasSubstr("(A) show\n"));
    EXPECT_THAT(ended, HasSubstr("(B) show\n"));
    EXPECT_THAT(ended, Not(HasSubstr("musicfont2")));
    const std::size_t first = ended.find("moveto");
    EXPECT_NE(ended.find("moveto", first + 1), std::string::npos) << "a line each";
}

TEST(Printing, JoinsThePartsOfABracketInWhicheverOrderAFileNamesThem)
{
    TestScore score;
    score.AddPart();
    score.AddPart();
    const Parentesi* bracket = nullptr;
    for (const Kind kind : {Kind::ParQuadra, Kind::ParGraffa}) {
        const auto print = [&](int upper, int lower) {
            CurPartitura().brackets.RemoveBracket(bracket).reset();
            bracket = &CurPartitura().brackets.Add(kind, score.Part(upper), score.Part(lower));
            return Printout();
        };
        // The bar lines within the bracket run on down to the lower part, too.
        EXPECT_TRUE(print(3, 1).LooksLike(print(1, 3))) << static_cast<int>(kind);
    }
}

TEST(Printing, TheInnermostBracketStandsOnTheSystemsLineAndEachOuterOneAStepFurtherOut)
{
    TestScore score;
    score.AddPart();
    score.AddPart();
    CurPartitura().brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
    CurPartitura().brackets.Add(Kind::ParGraffa, score.Part(1), score.Part(3));
    const Printout paper;
    CurView().CurViewKind = ViewKind::Print;
    const GRect top = score.Part(1).GetStavesRect(score.Part(1).Systems().at(0));
    const int middle = score.Part(2).GetStavesRect(score.Part(2).Systems().at(0)).bottom;
    const int bottom = score.Part(3).GetStavesRect(score.Part(3).Systems().at(0)).bottom;

    // The square bracket, level 0, runs from the foot of its lower part to the top of its upper one.
    const std::string stroke =
        Format("\n 2 setlinewidth %d PU %d PU %d PU %d PU nosetlnt \n", top.left, middle, top.left, top.top);
    EXPECT_NE(paper.text.find(stroke), std::string::npos) << stroke;
    // The brace, level 1, one step left and three units further up and down, its letter left of the pen.
    const int height = top.top - bottom + 6;
    const float stretch = static_cast<float>(height) * 0.008064516F;
    const std::string brace =
        Format("\n(D) %d PU %f PU Par setfont moveto show\n", top.left - 9 - 2, (bottom - 3 + height / 2) / stretch);
    EXPECT_NE(paper.text.find(brace), std::string::npos) << brace;
    const int centre = (top.top + bottom) / 2;
    EXPECT_FALSE(paper.IsInked({top.left - 8, centre}));
    EXPECT_FALSE(paper.IsInked({top.left - 5, centre}));
    bool inked = false;
    for (int x = top.left - 20; x < top.left - 11; ++x)
        inked = inked || paper.IsInked({x, centre});
    EXPECT_TRUE(inked);
}

TEST(Printing, APianosBraceStandsClearOfTheBracketAroundItAndOfItsStaves)
{
    TestScore score;
    score.AddPart(2);
    CurPartitura().brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
    const Printout paper;
    CurView().CurViewKind = ViewKind::Print;
    const GRect piano = score.Part(2).GetStavesRect(score.Part(2).Systems().at(0));
    const int middle = (piano.top + piano.bottom) / 2;
    const auto inkAt = [&](int from, int to) {
        std::string ink;
        for (int x = from; x <= to; ++x)
            ink += paper.IsInked({x, middle}) ? '#' : '.';
        return ink;
    };
    // From the stroke of the bracket, one level out, to the staves: the brace's point stands between them, with
    // blank paper on either side.
    EXPECT_THAT(inkAt(piano.left - 9, piano.left + 8), testing::MatchesRegex("#+\\.+#+\\.+#+\\.+")) << middle;
}

TEST(Printing, LeavesAnEmptyLineAfterTheCommandsOfSymbolsButNotAfterThoseOfClefsKeysAndAccidentals)
{
    TestScore score;
    score.Write("K2 C5/4 Bb4 r/4 C5");
    score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 1));
    const Printout paper;
    const std::string page = paper.text.substr(paper.text.find("%%Page:"));
    struct Row {
        const char* what;
        std::regex line;
        bool emptyAfter;
    };
    const Row rows[] = {
        {"clef", std::regex(R"(\n\(&\) -?\d+ PU -?\d+ PU shms \n)"), false},
        {"key or accidental", std::regex(R"(\n\([#b]\) -?\d+ PU -?\d+ PU shms \n)"), false},
        {"head", std::regex(R"(\n\(A\) -?\d+ PU -?\d+ PU shms \n)"), true},
        {"rest", std::regex("\n\\(\xD7\\) -?\\d+ PU -?\\d+ PU shms \n"), true},
        {"time", std::regex(R"(\n\(4\) -?\d+ PU -?\d+ PU shms \n)"), true},
        {"stem or bar line", std::regex(R"(\n-?\d+ PU -?\d+ PU -?\d+ PU -?\d+ PU lnt \n)"), true},
        {"slur", std::regex(R"(\n-?[\d.]+ PU -?[\d.]+ PU (moveto|lineto) \n)"), true},
        {"font after a text", std::regex(R"(PU shms \n\nsetmusicfont \n)"), true},
        {"font at the page's end", std::regex(R"([^\n]\nsetmusicfont \n)"), false},
    };
    for (const Row& row : rows) {
        int found = 0;
        for (std::sregex_iterator match(page.begin(), page.end(), row.line), end; match != end; ++match) {
            ++found;
            const std::size_t next = static_cast<std::size_t>(match->position() + match->length());
            EXPECT_EQ(page.compare(next, 1, "\n") == 0, row.emptyAfter) << row.what << ": " << match->str();
        }
        EXPECT_GT(found, 0) << row.what;
    }
}

/// The command that shows one glyph of a music font with its reference point at (x, y).
std::string ShowsGlyph(int code, FontSlot font, GPoint at)
{
    const Glyph glyph{static_cast<GlyphCode>(code), font};
    const GPoint pen = at + GetMetrics(glyph).ref;
    const char c = static_cast<char>(code);
    return Format("%s %d PU %d PU %s \n", PostScriptGlyphs({&c, 1}).c_str(), pen.x, pen.y,
                  font == FontSlot::Music ? "shms" : "shms2");
}

TEST(Printing, AClefIsOneGlyphOfTheMusicFontAtItsPlace)
{
    TestScore score;
    struct Row {
        Kind kind;
        int normal;
        int small;
    };
    constexpr Row rows[] = {
        {Kind::CViolino, 38, 194},      {Kind::CViolino8Sopra, 69, 159}, {Kind::CViolino8, 86, 195},
        {Kind::CBasso, 63, 193},        {Kind::CBaritono, 63, 193},      {Kind::CSoprano, 66, 192},
        {Kind::CMezzoSoprano, 66, 192}, {Kind::CContralto, 66, 192},     {Kind::CTenore, 66, 192},
        {Kind::CTenore8, 81, 33},       {Kind::CBasso8Sopra, 140, 168},  {Kind::CBasso8, 203, 204},
        {Kind::CTab, 139, 212},         {Kind::CPercusBox, 135, 34},     {Kind::CPercus2Lines, 131, 161},
        {Kind::CBassoOld, 130, 160},
    };
    for (const Row& row : rows) {
        for (const bool small : {false, true}) {
            Chiave clef(row.kind, small);
            clef.SetPos({100, 200});
            EXPECT_EQ(PrintedAlone([&clef](GPrint& printer) { Print(printer, static_cast<const Figura&>(clef)); }),
                      ShowsGlyph(small ? row.small : row.normal, FontSlot::Music, {100, 200}))
                << ToInt(row.kind) << (small ? " small" : "");
        }
    }
    Chiave none(Kind::CVuota);
    EXPECT_EQ(PrintedAlone([&none](GPrint& printer) { Print(printer, static_cast<const Figura&>(none)); }), "");
}

TEST(Printing, AnAccidentalInRoundBracketsComesFromTheSecondMusicFontAndLeavesTheFirstInForce)
{
    TestScore score;
    struct Row {
        Kind kind;
        int plain;
        int second;
        int bracketed;
        int bracketedSecond;
    };
    constexpr Row rows[] = {
        {Kind::Diesis, 35, 73, 131, 188},        {Kind::Bemolle, 98, 105, 134, 191},
        {Kind::Bequadro, 110, 222, 136, 193},    {Kind::Bequadro1Q, 218, 220, 139, 196},
        {Kind::Bequadro3Q, 219, 221, 140, 197},  {Kind::DoppioBemolle, 167, 96, 138, 195},
        {Kind::Bemolle3Q, 180, 191, 135, 192},   {Kind::Bemolle1Q, 178, 188, 133, 190},
        {Kind::DoppioDiesis, 154, 93, 137, 194}, {Kind::Diesis1Q, 176, 186, 130, 187},
        {Kind::Diesis3Q, 177, 187, 132, 189},
    };
    for (const Row& row : rows) {
        for (const bool bracketed : {false, true}) {
            for (const bool second : {false, true}) {
                Alterazione accidental(row.kind, bracketed);
                accidental.SetSmall(second);
                accidental.SetPos({100, 200});
                const int code =
                    bracketed ? (second ? row.bracketedSecond : row.bracketed) : (second ? row.second : row.plain);
                const std::string shown =
                    ShowsGlyph(code, bracketed ? FontSlot::SmallMusic : FontSlot::Music, {100, 200});
                EXPECT_EQ(PrintedAlone([&accidental](GPrint& printer) {
                              Print(printer, static_cast<const Indicazione&>(accidental));
                          }),
                          bracketed ? "setmusicfont2 \n" + shown + "setmusicfont \n" : shown)
                    << ToInt(row.kind) << (bracketed ? " bracketed" : "") << (second ? " second form" : "");
            }
        }
    }
}

TEST(Printing, AKeySignaturePrintsTheNaturalsThatCancelTheKeyBeforeItsOwnSigns)
{
    TestScore score;
    ArmaturaChiave twoFlats(9);
    twoFlats.SetPrevious(3, false);
    twoFlats.UpdateAlterazioni();
    ASSERT_EQ(twoFlats.CountNaturals(), 3);
    const std::string printed =
        PrintedAlone([&twoFlats](GPrint& printer) { Print(printer, static_cast<const Figura&>(twoFlats)); });
    std::string glyphs;
    for (const std::string_view line : SplitLines(printed))
        glyphs += line.substr(1, 1);
    EXPECT_EQ(glyphs, "nnnbb");
}

TEST(Printing, PrintsWhatAMeasureHoldsInTheOrderOfTheFormat)
{
    TestScore score;
    score.Write("C#5/8 r/8 r/4 r/2 | C5/1");
    const auto pageOf = [](const Printout& paper) { return paper.text.substr(paper.text.find("%%Page:")); };
    const std::string page = pageOf(Printout());
    const auto find = [&page](const std::string& pattern) {
        std::smatch match;
        return std::regex_search(page, match, std::regex(pattern)) ? match.position() : -1;
    };
    const auto barLine = find(R"(\n\[\] 0 setdash\n-?\d+ PU -?\d+ PU -?\d+ PU -?\d+ PU lnt \n\nstroke\n)");
    const auto lastRest = find("\n\\(\xD7\\) -?\\d+ PU -?\\d+ PU shms \n");
    const auto sharp = find(R"(\n\(#\) -?\d+ PU -?\d+ PU shms \n)");
    const auto flag = find(R"(\n\([jJ]\) -?\d+ PU -?\d+ PU shms \n)");
    ASSERT_TRUE(barLine >= 0 && lastRest >= 0 && sharp >= 0 && flag >= 0);
    // The figures come before the bar line that ends their measure; an unbeamed note's flag after its accidental.
    EXPECT_LT(lastRest, barLine);
    EXPECT_LT(sharp, flag);

    // A part shown alone starts its measures in the music font.
    CurView().ShowPart(1);
    EXPECT_THAT(pageOf(Printout()), HasSubstr(" stroke \nsetmusicfont \n"));
}

TEST(Printing, AnOctaveLineShowsItsSignInItsOwnFontAndDrawsItsDashesBelowTheNotesAfterABlank)
{
    for (const auto& [command, sign, dash] :
         {std::tuple{Cmd::Octave8va, glyph::kOctave8va, ""}, std::tuple{Cmd::Octave8vb, glyph::kOctave8vb, " "}}) {
        TestScore score;
        score.Write("C5/4 D5 E5 F5 | G5/1");
        score.Join(command, score.Figure(1, 0), score.Figure(2, 0));
        // Its variant tells its side, whatever the spanner's flag says.
        IntEsteso& octave = *score.Part().GetSpanners().begin();
        octave.SetUpDown(*dash == ' ');
        const Printout paper;
        const std::string page = paper.text.substr(paper.text.find("%%Page:"));
        EXPECT_THAT(page, Not(HasSubstr("setmusicfont2")));
        const std::size_t from = page.find(std::string("(") + static_cast<char>(sign.code) + ")");
        ASSERT_NE(from, std::string::npos);
        const std::string_view drawn = std::string_view(page).substr(from, page.find("stroke\n", from) - from);
        std::vector<std::string_view> lines;
        for (const std::string_view line : SplitLines(drawn)) {
            if (line.ends_with(" lnt "))
                lines.push_back(line);
        }
        // Its dashes, and the two lines of its hook at the end.
        ASSERT_GT(lines.size(), 2U);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool blank = i + 2 >= lines.size() || *dash == ' ';
            EXPECT_EQ(lines[i].starts_with(' '), blank) << lines[i];
        }
    }
}

TEST(Printing, LeavesOutABraceOfNoHeight)
{
    TestScore score;
    const Printout paper = PrintOnePage([](GPrint& printer) { printer.DrawBrace({{100, 100}, {107, 100}}); });
    EXPECT_THAT(paper.text.substr(paper.text.find("%%Page:")), Not(HasSubstr("scale")));
}

TEST(Printing, WritesLengthsToAThousandthWithoutTrailingZeros)
{
    const TemporaryFolder folder;
    GPrint printer(folder / "lengths.ps", {});
    ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
    printer.BeginPage(1);
    printer.PrintLine(PU{161.75}, PU{973.9999}, PU{-0.0004}, PU{-2.5}, PU{0.005}, PU{-12.125}, "lineto");
    printer.EndPage();
    ASSERT_TRUE(printer.Finish());
    EXPECT_THAT(*ReadFile(folder / "lengths.ps"),
                HasSubstr("\n161.75 PU 974 PU 0 PU -2.5 PU 0.005 PU -12.125 PU lineto\n"));
}

TEST(Printing, ATimeSignatureSymbolIsTheLetterOfCommonOrCutTimeAStepAboveItsPlace)
{
    const TemporaryFolder folder;
    GPrint printer(folder / "meter.ps", {});
    ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
    printer.BeginPage(1);
    for (const char* text : {"c", "C"}) {
        Tempo time;
        time.SetMeter(*Meter::FromText(text));
        time.SetPos({100, 200});
        Print(printer, time);
    }
    printer.EndPage();
    ASSERT_TRUE(printer.Finish());
    EXPECT_THAT(*ReadFile(folder / "meter.ps"), HasSubstr("\n(c) 100 PU 206 PU shms \n(C) 100 PU 206 PU shms \n"));

    // Numerals are numbers of the measure: each where the signature placed it, and nothing before it is placed.
    TestScore score;
    Tempo numerals;
    numerals.SetMeter(*Meter::FromText("12/8"));
    EXPECT_EQ(PrintedAlone([&](GPrint& paper) { Print(paper, numerals); }), "");
    numerals.SetPos({100, 200});
    const GPoint upper = numerals.GetNumerator().GetPos();
    const GPoint lower = numerals.GetDenominator().GetPos();
    ASSERT_EQ(upper.y, 212);
    ASSERT_GT(lower.x, upper.x);
    EXPECT_EQ(PrintedAlone([&](GPrint& paper) { Print(paper, numerals); }),
              Format("(12) %d PU 212 PU shms \n\nsetmusicfont \n\n(8) %d PU 200 PU shms \n\nsetmusicfont \n\n", upper.x,
                     lower.x));
}

TEST(Printing, RoundsHalfThousandthsAwayFromZeroAndKeepsInnerZeros)
{
    const TemporaryFolder folder;
    GPrint printer(folder / "numbers.ps", {});
    ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
    printer.BeginPage(1);
    struct Case {
        double length;
        const char* written;
    };
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    constexpr Case kCases[] = {
        {0.0625, "0.063"},      {-0.0625, "-0.063"}, {1.4375, "1.438"},
        {-1.4375, "-1.438"},    {0.0624, "0.062"},   {3.007, "3.007"},
        {3.07, "3.07"},         {10.2, "10.2"},      {-0.01, "-0.01"},
        {-1000.5, "-1000.5"},   {2.9996, "3"},       {1e12, "1000000000"},
        {-1e12, "-1000000000"}, {kNan, "0"},         {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& row : kCases)
        printer.PrintLine("%", PU{row.length});
    printer.EndPage();
    ASSERT_TRUE(printer.Finish());
    const std::string text = *ReadFile(folder / "numbers.ps");
    for (const Case& row : kCases)
        EXPECT_THAT(text, HasSubstr(Format("\n%% %s PU\n", row.written))) << row.length;
}

TEST(Printing, WritesSixDecimalsAsPrintfDoes)
{
    const TemporaryFolder folder;
    GPrint printer(folder / "fixed.ps", {});
    ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
    printer.BeginPage(1);
    constexpr double kValues[] = {0,        -0.0,        1,         -1,         0.1,         99.99999850988388,
                                  447.65,   -12.3456785, 0.0000005, -0.0000004, 2.0000015,   983.4684999999,
                                  999999.5, 1234567.25,  1e12,      -3.9999996, 123.4567894, 0.000001};
    for (const double value : kValues)
        printer.PrintLine("%", Fixed{value});
    printer.EndPage();
    ASSERT_TRUE(printer.Finish());
    const std::string text = *ReadFile(folder / "fixed.ps");
    for (const double value : kValues)
        EXPECT_THAT(text, HasSubstr(Format("\n%% %f\n", std::min(value, 1e9)))) << value;
}

TEST(Printing, ALongScoreReachesTheFileWholeAndInOrder)
{
    const TemporaryFolder folder;
    GPrint printer(folder / "long.ps", {});
    ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
    // Some megabytes, as a score with a slur in each of its many measures has, written while the next page is made.
    std::string expected;
    for (int page = 1; page <= 5; ++page) {
        printer.BeginPage(page);
        expected += Format("%%%%Page: %d %d \n", page, page);
        for (int line = 0; line < 60'000; ++line) {
            printer.PrintLine(page, line, "lineto");
            expected += Format("%d %d lineto\n", page, line);
        }
        printer.EndPage();
        expected += "showpage \n";
    }
    ASSERT_TRUE(printer.Finish());
    const std::string text = *ReadFile(folder / "long.ps");
    const std::size_t pages = text.find("%%Page: 1 1");
    ASSERT_NE(pages, text.npos);
    // Not compared with EXPECT_EQ, which would show megabytes.
    EXPECT_TRUE(text.compare(pages, text.npos, expected + "%%Trailer\n%%Pages: 5\n%%EOF\n") == 0);
}

TEST(Printing, ASlurStandsBetweenTheLinesWrittenAroundItOnEveryPageOfALongScore)
{
    const TemporaryFolder folder;
    GPrint printer(folder / "slurs.ps", {});
    ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
    // Several megabytes of curves, most of what a score with a slur in each of its measures writes.
    constexpr int kPages = 1200;
    const auto height = [](int page) { return 300 + page % 50; };
    for (int page = 1; page <= kPages; ++page) {
        printer.BeginPage(page);
        printer.PrintLine("before", page);
        printer.DrawSlur(Slur({100, height(page)}, {350, height(page)}));
        printer.PrintLine("after", page);
        printer.EndPage();
    }
    ASSERT_TRUE(printer.Finish());
    const std::string text = *ReadFile(folder / "slurs.ps");
    std::size_t at = 0;
    for (int page = 1; page <= kPages; ++page) {
        const std::string before = Format("\nbefore %d\n", page);
        const std::size_t start = text.find(before, at);
        ASSERT_NE(start, text.npos) << page;
        const std::size_t end = text.find(Format("\nafter %d\n", page), start);
        ASSERT_NE(end, text.npos) << page;
        const std::string slur = text.substr(start + before.size(), end + 1 - start - before.size());
        EXPECT_EQ(slur.find(Format("newpath \n100.000000 PU %d.000000 PU moveto \n", height(page))), 0U) << page;
        EXPECT_EQ(static_cast<int>((slur.size() - ReplaceAll(slur, " lineto", "").size()) / 7), 162) << page;
        EXPECT_TRUE(slur.ends_with("fill \nstroke\n")) << page;
        at = end;
    }
}

/// The curve's own points forwards, then those of a copy shaped two units farther out backwards, each written with
/// six decimals.
TEST(Printing, WritesASolidCurveAsItsInnerEdgeAndAnOuterEdgeTwoUnitsFartherOut)
{
    for (const bool up : {true, false}) {
        const Slur curve({100, 300}, {160, 330}, up);
        const TemporaryFolder folder;
        GPrint printer(folder / "curve.ps", {});
        ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
        printer.BeginPage(1);
        printer.PrintLine("before");
        printer.PrintCurve(curve, 0);
        printer.PrintCurve(curve, 3);
        printer.PrintLine("after");
        printer.EndPage();
        ASSERT_TRUE(printer.Finish());

        Slur outer = curve;
        outer.UpdateShape();
        up ? outer.SetControlsUp(2) : outer.SetControlsDown(-2);
        std::string expected = "before\nnewpath \n100.000000 PU 300.000000 PU moveto \n\n";
        const auto point = [&](const Slur& edge, int step) {
            const double t = step * 0.05;
            return Format("0.2 PU setlinewidth %f PU %f PU lineto \n\n", 100 + t * 60, 300 + edge.Evaluate(t));
        };
        for (int step = 0; step <= 20; ++step)
            expected += point(curve, step);
        for (int step = 20; step >= 0; --step)
            expected += point(outer, step);
        expected += "fill \nstroke\nafter\n";
        const std::string text = *ReadFile(folder / "curve.ps");
        EXPECT_EQ(text.substr(text.find("before\n"), expected.size()), expected) << up;
    }
}

TEST(Printing, SamplesSlursMoreFinelyTheLongerTheyAre)
{
    struct Case {
        LineStyle style;
        int length;
        int lines;  ///< points joined to the one before
        int moves;  ///< points only moved to, the start among them
    };
    using enum LineStyle;
    constexpr Case kCases[] = {
        // A solid slur goes out along its inner edge and back along its outer one: twice 1 / step + 1 points.
        {Solid, 50, 42, 1},
        {Solid, 100, 82, 1},
        {Solid, 250, 162, 1},
        // 51 points in groups of four drawn and two skipped.
        {Dashed, 130, 35, 17},
        // Past the last threshold: 167 points.
        {Dashed, 361, 112, 56},
        // 84 points in groups of two drawn and seven skipped.
        {Dotted, 50, 20, 65},
        // Past the last threshold: 556 points.
        {Dotted, 401, 124, 433},
        // Without a length the curve keeps its own step: 21 points.
        {Dotted, 0, 6, 16},
    };
    for (const Case& row : kCases) {
        const TemporaryFolder folder;
        GPrint printer(folder / "slur.ps", {});
        ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
        printer.BeginPage(1);
        printer.DrawSlur(Slur({100, 300}, {100 + row.length, 300}, true, row.style));
        printer.EndPage();
        ASSERT_TRUE(printer.Finish());
        const std::string text = *ReadFile(folder / "slur.ps");
        const std::string page = text.substr(text.find("%%Page:"));
        const auto count = [&](std::string_view word) {
            return static_cast<int>((page.size() - ReplaceAll(page, word, "").size()) / word.size());
        };
        EXPECT_EQ(count(" lineto"), row.lines) << row.length;
        EXPECT_EQ(count(" moveto"), row.moves) << row.length;
        // Dashes and dots are left for the slur to stroke.
        EXPECT_EQ(count("stroke"), row.style == Solid ? 1 : 0) << row.length;
    }
}

/// From its start, a dashed curve joins four points of each six and only moves to the other two; a dotted one joins
/// two of each nine. Every point lies on the curve's own inner edge.
TEST(Printing, DashesAndDotsJoinTheFirstPointsOfEachGroup)
{
    struct Case {
        LineStyle style;
        GPoint from, to;
        bool up;
        double step;
        int drawn, group;
    };
    const Case kCases[] = {
        {LineStyle::Dashed, {100, 300}, {230, 300}, true, 0.02, 4, 6},
        {LineStyle::Dashed, {150, 310}, {100, 300}, false, 0.05, 4, 6},
        {LineStyle::Dotted, {100, 300}, {150, 300}, true, 0.012, 2, 9},
        {LineStyle::Dotted, {100, 300}, {130, 280}, false, 0.015, 2, 9},
    };
    for (const Case& row : kCases) {
        const Slur curve(row.from, row.to, row.up, row.style);
        const TemporaryFolder folder;
        GPrint printer(folder / "curve.ps", {});
        ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
        printer.BeginPage(1);
        printer.PrintLine("before");
        printer.PrintCurve(curve, static_cast<int>(row.style));
        printer.PrintLine("after");
        printer.EndPage();
        ASSERT_TRUE(printer.Finish());

        const GPoint start = curve.GetStart();
        const int across = curve.GetEnd().x - start.x;
        std::string expected = Format("before\n%f PU %f PU moveto \n\n", double(start.x), double(start.y));
        for (int i = 0; i * row.step <= 1 + 1e-9; ++i) {
            const double t = i * row.step;
            const std::string point = Format("%f PU %f PU ", start.x + t * across, start.y + curve.Evaluate(t));
            expected +=
                i % row.group < row.drawn ? "1.0 PU setlinewidth " + point + "lineto \n\n" : point + "moveto \n\n";
        }
        expected += "after\n";
        const std::string text = *ReadFile(folder / "curve.ps");
        EXPECT_EQ(text.substr(text.find("before\n"), expected.size()), expected) << row.step;
    }
}

TEST(Printing, EndsEachSlurAndTieWithAStrokeAndSolidLines)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/4 G5 B5 C6");
    score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 2));
    score.Join(Cmd::Slur, score.Figure(2, 2), score.Figure(2, 3));
    score.Join(Cmd::Tie, score.Figure(2, 0), score.Figure(2, 1));
    for (IntEsteso& spanner : score.Part().GetSpanners()) {
        if (spanner.GetStartFigure() == &score.Figure(2, 2))
            spanner.SetLineStyle(LineStyle::Dotted);
    }
    CurView().CurViewKind = ViewKind::Print;
    const Printout paper;
    // The solid curves fill their crescent first; the caller's stroke strokes the dashes.
    static const std::regex slurEnd(R"(PU (lineto|moveto) \n\n(fill \nstroke\n)?stroke\n\[\] 0 setdash\n)");
    const auto ends = std::distance(std::sregex_iterator(paper.text.begin(), paper.text.end(), slurEnd), {});
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(paper.Count("fill \nstroke\nstroke\n[] 0 setdash\n"), 2);
    // Every point of a solid curve sets the width of a hairline before it is joined.
    static const std::regex point(
        R"(\n(0\.2 PU setlinewidth |1\.0 PU setlinewidth )?-?[\d.]+ PU -?[\d.]+ PU lineto \n)");
    int solid = 0;
    for (auto match = std::sregex_iterator(paper.text.begin(), paper.text.end(), point);
         match != std::sregex_iterator(); ++match) {
        EXPECT_TRUE((*match)[1].matched) << match->str();
        solid += (*match)[1] == "0.2 PU setlinewidth ";
    }
    EXPECT_GT(solid, 0);
}

/// Without the figures at its ends a slur or tie has no curve to build, and its segment leaves the page untouched:
/// not even the stroke that would ink the path of whatever was written before it.
TEST(Printing, ASlurOrTieWithoutItsFiguresPrintsNothingAtAll)
{
    for (const Kind kind : {Kind::Legatura, Kind::LegaturaValore}) {
        const Legatura slur(kind);
        const Segm segment{.pos = {100, 300}, .width = 60, .starts = true, .ends = true};
        EXPECT_EQ(PrintedAlone([&](GPrint& printer) { PrintSegm(printer, slur, segment); }), "");
    }
}

TEST(Printing, DrawsALineOfTheDeviceAsAMoveAndALineForTheNextStrokeToInk)
{
    const TemporaryFolder folder;
    GPrint printer(folder / "lines.ps", {});
    ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
    printer.BeginPage(1);
    printer.DrawLine({100, 100}, {104, 100});
    printer.EndPage();
    ASSERT_TRUE(printer.Finish());
    EXPECT_THAT(*ReadFile(folder / "lines.ps"), HasSubstr("\n100 PU 100 PU moveto\n104 PU 100 PU lineto\nshowpage \n"));
}

TEST(Printing, StaffLinesRunFromTheMiddleOutwardsAndTheLinesThatBeginTheSystemsAreStrokedTogether)
{
    EXPECT_THAT(StaffPrinter::GetLineHeights(4), ElementsAre(12, 18, 6, 0));
    EXPECT_THAT(StaffPrinter::GetLineHeights(1), ElementsAre(12));
    EXPECT_THAT(StaffPrinter::GetLineHeights(3), ElementsAre(12, 18, 6));
    EXPECT_THAT(StaffPrinter::GetLineHeights(6), ElementsAre(12, 18, 6, 24, 0, -6));

    TestScore score;
    WriteDuet(score);
    CurView().CurViewKind = ViewKind::Print;
    const Printout paper;
    const std::string page = paper.text.substr(paper.text.find("%%Page:"));

    static const std::regex staff(
        R"(\n0\.2 PU setlinewidth\n((-?\d+ PU -?\d+ PU moveto\n-?\d+ PU -?\d+ PU lineto\n)+) stroke \n)");
    std::smatch lines;
    ASSERT_TRUE(std::regex_search(page, lines, staff));
    std::vector<int> heights;
    static const std::regex line(R"((-?\d+) PU (-?\d+) PU moveto\n(-?\d+) PU (-?\d+) PU lineto\n)");
    const std::string block = lines[1];
    for (auto match = std::sregex_iterator(block.begin(), block.end(), line); match != std::sregex_iterator(); ++match)
        heights.push_back(std::stoi((*match)[2]));
    ASSERT_EQ(heights.size(), 5U);
    const int bottom = *std::ranges::min_element(heights);
    for (int& height : heights)
        height -= bottom;
    EXPECT_THAT(heights, ElementsAre(12, 18, 6, 24, 0));

    // One line from the top of the melody's staff to the foot of the piano's, for each system; then one stroke.
    CurView().CurViewKind = ViewKind::Print;
    std::string expected = "\n0.2 PU setlinewidth\n";
    const Spartito& top = score.Part(1);
    const Spartito& foot = score.Part(2);
    ASSERT_FALSE(top.Systems().empty());
    for (std::size_t system = 0; system < top.Systems().size(); ++system) {
        const GRect from = top.GetStavesRect(top.Systems()[system]);
        expected += Format("%d PU %d PU moveto\n%d PU %d PU lineto\n", from.left, from.top, from.left,
                           foot.GetStavesRect(foot.Systems()[system]).bottom);
    }
    EXPECT_THAT(page, HasSubstr(expected + "stroke\n"));
}

/// The colours that the page sets, in order.
std::vector<std::string> FindColours(const std::string& page)
{
    static const std::regex colour(R"(\n([01] [01] [01]) setrgbcolor )");
    std::vector<std::string> colours;
    for (auto match = std::sregex_iterator(page.begin(), page.end(), colour); match != std::sregex_iterator(); ++match)
        colours.push_back((*match)[1]);
    return colours;
}

TEST(Printing, EveryHeadEndsInTheMusicFontAndInBlack)
{
    struct Case {
        HeadKind head;
        const char* shown;  ///< the procedure that shows the head
        std::vector<std::string> colours;
    };
    const Case kCases[] = {
        {HeadKind::Classic, "shms", {"0 0 0"}},
        {HeadKind::Alphanum, "shti", {"1 1 1", "0 0 0", "0 0 0"}},
        {HeadKind::AlphanumSquare, "shti", {"1 1 1", "0 0 0", "0 0 0"}},
        // White letters on a black bar.
        {HeadKind::AlphanumReverse, "shti", {"0 0 0", "1 1 1", "0 0 0"}},
    };
    for (const Case& row : kCases) {
        TestScore score;
        score.Write("C5/1");
        score.Note(1, 0).SetHeadKind(row.head);
        score.Note(1, 0).SetHeadCode("7");
        const Printout paper;
        const std::string page = paper.text.substr(paper.text.find("%%Page:"));
        EXPECT_THAT(page, HasSubstr(Format(" PU %s \n\nsetmusicfont \n\n0 0 0 setrgbcolor \n\n", row.shown)))
            << static_cast<int>(row.head);
        EXPECT_EQ(FindColours(page), row.colours) << static_cast<int>(row.head);
    }
}

/// A lettered head in a frame: its bar, the frame's four sides around it and its text, all from the text's width.
TEST(Printing, AFramedLetteredHeadDrawsItsBarFrameAndTextAroundItsWidth)
{
    TestScore score;
    score.Write("C5/1");
    Nota& note = score.Note(1, 0);
    note.SetHeadKind(HeadKind::AlphanumSquare);
    note.SetHeadCode("12");
    const Printout paper;

    CurView().CurViewKind = ViewKind::Print;
    const GPoint at = note.GetPos();
    const int width = MeasureText("12", FontSlot::Text).right;
    const int left = at.x - width / 2 - 1;
    const int right = at.x + width / 2 + 2;
    const auto line = [](int x1, int y1, int x2, int y2) {
        return Format("%d PU %d PU %d PU %d PU lnt \n", x1, y1, x2, y2);
    };
    const std::string expected =
        Format("13 PU setlinewidth %d PU %d PU %d PU %d PU nosetlnt \n", left, at.y, right, at.y) +
        "\n0 0 0 setrgbcolor \n\n" + line(left, at.y + 6, right, at.y + 6) + "\n" +
        line(left, at.y - 7, right, at.y - 7) + "\n" + line(left, at.y + 6, left, at.y - 7) + "\n" +
        line(right, at.y + 6, right, at.y - 7) + "\n";
    EXPECT_THAT(paper.text, HasSubstr(expected));
    EXPECT_THAT(paper.text, testing::ContainsRegex(Format("\\(12\\) %d PU %d PU shti", at.x - width / 2, at.y - 4)));
}

TEST(Printing, LeavesOutTheFontsOfEarlierRuleFiles)
{
    TestScore score;
    const auto closedPackage = [](const std::string& name) {
        return ReadFromFontDir(ReplaceAll(name, "own", "pedals1"));
    };
    ASSERT_TRUE(Screen().LoadFont(static_cast<FontSlot>(kFontSlots - 1), "own.fon", closedPackage));
    EXPECT_THAT(Printout().text, HasSubstr("/FontName /pedalsfont1"));
    EXPECT_THAT(score.prompts.messages, ElementsAre());
}

/// The pens of the glyphs of the main music font, in the order in which they are printed.
std::vector<std::pair<GlyphCode, GPoint>> FindGlyphs(const std::string& text, std::string_view procedure)
{
    std::vector<std::pair<GlyphCode, GPoint>> glyphs;
    const std::string ending = " PU " + std::string(procedure) + " ";
    const std::regex glyph(R"(^\((\\[0-7]{3}|\\.|[^\\])\) (-?\d+) PU (-?\d+))" + ending + "$");
    for (const std::string_view line : SplitLines(text)) {
        std::cmatch match;
        if (!line.ends_with(ending) || !std::regex_match(line.begin(), line.end(), match, glyph))
            continue;
        const std::string code = match[1];
        const int value = code.size() == 4 ? std::stoi(code.substr(1), nullptr, 8) : code.back();
        glyphs.emplace_back(static_cast<GlyphCode>(value), GPoint{std::stoi(match[2]), std::stoi(match[3])});
    }
    return glyphs;
}

TEST(Printing, AClefOrKeyChangePrintsWhatItCarriesWithTheBreathMarkLastThenItsOwnGlyphs)
{
    TestScore score;
    const ClefAndKeyChange changes = WriteChangesCarryingSigns(score);
    Figura& clef = changes.clef;
    Figura& key = changes.key;
    const Printout paper;
    EXPECT_EQ(std::ranges::count(FindGlyphs(paper.text, "shms2"), GlyphCode{','}, &std::pair<GlyphCode, GPoint>::first),
              2)
        << "the breath marks of both";

    CurView().CurViewKind = ViewKind::Print;
    for (const Figura* figure : {&clef, &key}) {
        const std::string printed = PrintedAlone([figure](GPrint& printer) { Print(printer, *figure); });
        const Indicazione* breath = figure->GetSign(SignSlot::Breath);
        ASSERT_NE(breath, nullptr);
        const std::string own = figure == &clef
                                    ? ShowsGlyph(glyph::kSmallBassClef.code, FontSlot::Music, figure->GetPos())
                                    : ShowsGlyph(glyph::kSharp.code, FontSlot::Music,
                                                 static_cast<const ArmaturaChiave&>(key).GetPlacedSigns().back().point);
        EXPECT_TRUE(printed.ends_with(own)) << printed;
        const std::size_t glasses = printed.find(
            ShowsGlyph(glyph::kGlasses.code, FontSlot::SmallMusic, figure->GetSign(SignSlot::Glasses)->GetPos()));
        const std::size_t text = printed.find("(dolce)");
        const std::size_t annotation = printed.find("(take a breath)");
        const std::size_t mark = printed.find(ShowsGlyph(',', FontSlot::SmallMusic, breath->GetPos()));
        ASSERT_NE(glasses, std::string::npos) << printed;
        ASSERT_NE(text, std::string::npos) << printed;
        ASSERT_NE(annotation, std::string::npos) << printed;
        ASSERT_NE(mark, std::string::npos) << printed;
        EXPECT_LT(glasses, text);
        EXPECT_LT(text, annotation);
        EXPECT_LT(annotation, mark) << "a space's breath mark after all it carries";
    }
}

TEST(Printing, FlagsHangFromTheStemOneBelowTheOther)
{
    TestScore score;
    score.Write("G5/32 r/32 r/16 r/8 r/4 C4/16 r/16 r/8 r/4");
    ASSERT_TRUE(score.Apply(Cmd::MakeSmall, score.Figure(1, 5)));
    // A breath mark belongs to a space after the note.
    const EditCommand space =
        MakeCommand(Cmd::Space, {{kArgReference, score.Figure(1, 0).GetSeqNumber()}, {kArgSpaceSize, 60}});
    ASSERT_TRUE(score.Apply(space, score.Measure(1)));
    ASSERT_TRUE(score.Apply(Cmd::Breath, score.Figure(1, 1)));
    const Printout paper;

    CurView().CurViewKind = ViewKind::Print;
    const auto& note = static_cast<const Nota&>(score.Figure(1, 0));
    ASSERT_LT(note.GetStemLength(), 0);
    const GPoint tip = note.GetStemStart() + GPoint{0, note.GetStemLength()};
    const GPoint first = tip + GetMetrics({208}).ref;
    const auto& small = static_cast<const Nota&>(score.Figure(1, 6));
    ASSERT_GT(small.GetStemLength(), 0);
    const GPoint smallFirst = small.GetStemStart() + GPoint{0, small.GetStemLength()} + GetMetrics({58}).ref;

    std::vector<std::pair<GlyphCode, GPoint>> flags;
    for (const auto& glyph : FindGlyphs(paper.text, "shms")) {
        if (glyph.first == 208 || glyph.first == 74 || glyph.first == 71 || glyph.first == 59 || glyph.first == 58)
            flags.push_back(glyph);
    }
    using Flag = std::pair<GlyphCode, GPoint>;
    EXPECT_THAT(flags, ElementsAre(Flag{208, first}, Flag{74, first + GPoint{0, 6}}, Flag{71, first + GPoint{0, 12}},
                                   Flag{59, smallFirst}, Flag{59, smallFirst + GPoint{0, 4}}));
    // The breath mark is printed from the small music font.
    EXPECT_THAT(FindGlyphs(paper.text, "shms2"), testing::Contains(testing::Key(GlyphCode{','})));
}

/// Each value shorter than a quarter hangs its own glyphs from the tip of its stem, a normal flag 6 units from the
/// next and a small one 4, towards the head; a lone eighth's flag below a stem hangs by its reference turned over.
TEST(Printing, EachShortValueHangsTheFlagsOfItsClass)
{
    struct Case {
        const char* music;
        bool small;
        std::vector<GlyphCode> flags;
    };
    const Case kCases[] = {
        {"C4/8 r/8 r/4 r/2", false, {106}},
        {"A5/8 r/8 r/4 r/2", false, {74}},
        {"C4/16 r/16 r/8 r/4 r/2", false, {106, 108}},
        {"A5/16 r/16 r/8 r/4 r/2", false, {74, 71}},
        {"C4/32 r/32 r/16 r/8 r/4 r/2", false, {150, 106, 108}},
        {"A5/32 r/32 r/16 r/8 r/4 r/2", false, {208, 74, 71}},
        {"C4/64 r/64 r/32 r/16 r/8 r/4 r/2", false, {150, 150, 106, 108}},
        {"A5/64 r/64 r/32 r/16 r/8 r/4 r/2", false, {208, 208, 74, 71}},
        {"C4/128 r/128 r/64 r/32 r/16 r/8 r/4 r/2", false, {150, 150, 150, 106, 108}},
        {"A5/128 r/128 r/64 r/32 r/16 r/8 r/4 r/2", false, {208, 208, 208, 74, 71}},
        {"C4/8 r/8 r/4 r/2", true, {59}},
        {"A5/8 r/8 r/4 r/2", true, {58}},
        {"A5/32 r/32 r/16 r/8 r/4 r/2", true, {58, 58, 58}},
    };
    const std::set<GlyphCode> kFlagGlyphs = {58, 59, 71, 74, 106, 108, 150, 208};
    for (const Case& row : kCases) {
        TestScore score;
        const Nota& note = score.WriteNote(row.music, row.small);
        ASSERT_TRUE(note.GetFlag()) << row.music;
        const std::string printed = PrintedAlone([&](GPrint& printer) { Print(printer, note); });

        const int length = note.GetStemLength();
        const bool up = length > 0;
        const GPoint tip = note.GetStemStart() + GPoint{0, length};
        const GPoint ref =
            GetMetrics({static_cast<GlyphCode>(up ? (row.small ? 58 : 106) : (row.small ? 59 : 208))}).ref;
        const bool eighth = note.GetValue() == Kind::NCroma;
        GPoint pen{tip.x + ref.x, tip.y + (!up && eighth ? -ref.y : ref.y)};
        std::vector<std::pair<GlyphCode, GPoint>> expected;
        for (const GlyphCode flag : row.flags) {
            expected.emplace_back(flag, pen);
            pen.y += (row.small ? 4 : -6) * (up ? 1 : -1);
        }
        std::vector<std::pair<GlyphCode, GPoint>> flags;
        for (const auto& glyph : FindGlyphs(printed, "shms")) {
            if (kFlagGlyphs.contains(glyph.first))
                flags.push_back(glyph);
        }
        EXPECT_EQ(flags, expected) << row.music << (row.small ? " small" : "");
        EXPECT_EQ(up, row.music[0] == 'C') << row.music;
    }
}

/// Where a printout shows a glyph, and the glyph of a sign that a figure carries: npos where it shows none.
struct PrintedPlaces {
    const std::string& printed;
    const Figura& figure;

    std::size_t Of(GlyphCode code) const
    {
        return printed.find(PostScriptText(std::string(1, static_cast<char>(code))) + " ");
    }
    std::size_t OfSign(SignSlot slot) const
    {
        const Indicazione* carried = figure.GetSign(slot);
        EXPECT_NE(carried, nullptr) << static_cast<int>(slot);
        return carried ? Of(carried->GetGlyph().code) : std::string::npos;
    }
};

/// A note prints what every figure carries before its head, and after its head and stem its accidentals,
/// articulations, ornament, fingering, mute, harmonic and stem strokes, in this order.
TEST(Printing, ANotePrintsWhatItCarriesAfterItsHeadAndStemInTheOrderOfTheirKinds)
{
    TestScore score;
    Nota& note = score.WriteNote("C#5/4 r/4 r/2", false);
    ASSERT_TRUE(score.ApplyEach(
        {Cmd::StemStrokes, Cmd::HarmonicStrings, Cmd::MuteOnBrass, Cmd::Trill, Cmd::Staccato, Cmd::FirstFermata},
        note));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::FirstFinger + 2, {{kArgSide, 0}}), note));
    const std::string printed = PrintedAlone([&](GPrint& printer) { Print(printer, note); });

    const PrintedPlaces places{printed, note};
    const auto at = [&](GlyphCode code) { return places.Of(code); };
    const auto sign = [&](SignSlot slot) { return places.OfSign(slot); };
    const GPoint stem = note.GetStemStart();
    const std::vector<std::size_t> order = {
        sign(SignSlot::Fermata),
        at(note.GetHeadGlyph()),
        printed.find(Format("%d PU %d PU %d PU %d PU lnt \n", stem.x, stem.y, stem.x, stem.y + note.GetStemLength())),
        at('#'),
        sign(SignSlot::Articulation),
        sign(SignSlot::Ornament),
        sign(SignSlot::Fingering),
        sign(SignSlot::Mute),
        sign(SignSlot::Harmonic),
        at(glyph::kStemStroke.code),
    };
    EXPECT_THAT(order, Not(testing::Contains(std::string::npos))) << printed;
    EXPECT_TRUE(std::ranges::is_sorted(order)) << testing::PrintToString(order);
}

/// After its notes a chord prints its articulations, ornament, fermata, dynamic, mute and harmonic, and its arpeggio
/// last.
TEST(Printing, AChordPrintsWhatItCarriesAfterItsNotesAndItsArpeggioLast)
{
    TestScore score;
    score.Write("C4+E4+G4/4 r/4 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    ASSERT_TRUE(score.ApplyEach({Cmd::Arpeggio, Cmd::HarmonicStrings, Cmd::MuteOnBrass, Cmd::FirstDynamic,
                                 Cmd::FirstFermata, Cmd::Trill, Cmd::Staccato},
                                chord));
    const std::string printed = PrintedAlone([&](GPrint& printer) { Print(printer, chord); });

    const PrintedPlaces places{printed, chord};
    const auto at = [&](GlyphCode code) { return places.Of(code); };
    const auto sign = [&](SignSlot slot) { return places.OfSign(slot); };
    const std::vector<std::size_t> order = {
        printed.rfind(PostScriptText(std::string(1, static_cast<char>(chord.GetFirstNota().GetHeadGlyph()))) + " "),
        sign(SignSlot::Articulation),
        sign(SignSlot::Ornament),
        sign(SignSlot::Fermata),
        sign(SignSlot::Dynamic),
        sign(SignSlot::Mute),
        sign(SignSlot::Harmonic),
        at(glyph::kArpeggioWave.code),
    };
    EXPECT_THAT(order, Not(testing::Contains(std::string::npos))) << printed;
    EXPECT_TRUE(std::ranges::is_sorted(order)) << testing::PrintToString(order) << printed;
}

TEST(Printing, NamesEachPartOnTheBottomLineOfItsFirstStaff)
{
    TestScore score(1, "Flute");
    score.AddPart(2, "Piano");
    const Printout paper;
    CurView().CurViewKind = ViewKind::Print;
    for (const int place : {1, 2}) {
        const Spartito& part = score.Part(place);
        std::smatch found;
        ASSERT_TRUE(std::regex_search(
            paper.text, found,
            std::regex(Format("\\(%s\\) [0-9]+ PU (-?[0-9]+) PU shtis \nsetmusicfont \n", part.GetNome()))))
            << part.GetNome();
        EXPECT_EQ(std::stoi(found[1]), part.Systems().front().origin.y) << part.GetNome();
    }

    // A part without a name prints an empty one.
    score.AddPart(1, "");
    EXPECT_TRUE(
        std::regex_search(Printout().text, std::regex("\n\\(\\) [0-9]+ PU -?[0-9]+ PU shtis \nsetmusicfont \n")));

    // A name that would take more than a third of the line is cut short as the screen shows it.
    score.AddPart(1, "Written by someone who says a great deal about this song in the name of its track, 2007");
    const std::string printed = Printout().text;
    EXPECT_TRUE(
        std::regex_search(printed, std::regex("\n\\(Written by [a-z ]+\\.\\.\\.\\) [0-9]+ PU -?[0-9]+ PU shtis \n")));
    EXPECT_THAT(printed, testing::Not(testing::HasSubstr("track, 2007")));
}

TEST(Printing, WritesTheTextsAndNumbersOfMeasuresInTheirOwnFonts)
{
    TestScore score;
    constexpr int kMeasures = 160;
    score.EnsureMeasures(kMeasures);
    const EditCommand tempo = MakeCommand(Cmd::TempoMark, {{0, ToInt(Kind::NSemiminima)}, {2, 96}}, "Vivo (%s");
    ASSERT_TRUE(score.Apply(tempo, score.Measure(1)));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Label, {}, "B"), score.Measure(1)));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Scansion, {{kArgValue, 2}}), score.Measure(1)));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::JumpText, {}, "D.C. (\\)"), score.Measure(2)));
    ASSERT_TRUE(score.Apply(Cmd::Segno, score.Measure(3)));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::MeasureCount, {}, "4"), score.Measure(4)));
    const Printout paper;

    CurView().CurViewKind = ViewKind::Print;
    const auto sign = [&score](MeasurePosition measure, MeasureSlot slot) -> const DrawObject& {
        return *score.Measure(measure).GetSign(slot);
    };
    const auto line = [](const std::string& text, GPoint at, const std::string& procedure) {
        return Format("\n%s %d PU %d PU %s \n\nsetmusicfont \n\n", text, at.x, at.y, procedure);
    };
    const auto& mark = static_cast<const Movimento&>(sign(1, MeasureSlot::TempoMark));
    const std::optional<Metronomo> metronome = mark.GetPlacedMark();
    ASSERT_TRUE(metronome);
    const std::string expected[] = {
        line("(Vivo \\(%s)", mark.GetShownPos(), "shti"),
        line("(\\()", mark.GetShownPos() + GPoint{MeasureText("Vivo (%s", FontSlot::Text).right + 2, 0}, "shti"),
        line("(=)", metronome->GetEquals().GetPos(), "shti"),
        line("(96)", metronome->GetNumber().GetPos(), "shti"),
        line("(\\))", metronome->GetClosing().GetPos(), "shti"),
        line("(B)", sign(1, MeasureSlot::Label).GetShownPos() + GetMetrics(glyph::kLabel).ref, "shtib"),
        line("(D.C. \\(\\\\\\))", sign(2, MeasureSlot::Jump).GetShownPos() + GetMetrics(glyph::kJumpText).ref, "shtis"),
        line("(%)", sign(3, MeasureSlot::SegnoOrCoda).GetShownPos() + GetMetrics(glyph::kSegno).ref, "shms"),
        line("(4)", sign(4, MeasureSlot::Count).GetShownPos(), "shti"),
    };
    for (const std::string& command : expected)
        EXPECT_THAT(paper.text, HasSubstr(command));

    const GlyphMetrics& bar = GetMetrics(glyph::kScansion);
    const GPoint beats = sign(1, MeasureSlot::Scansion).GetShownPos() + bar.ref;
    // Each stroke as wide as the glyph's left extent, the next one its right extent further on.
    for (const int x : {beats.x, beats.x + bar.right}) {
        const std::string stroke = Format("\n%d PU setlinewidth %d PU %d PU %d PU %d PU nosetlnt \n", bar.left, x,
                                          beats.y - bar.up, x, beats.y + bar.up);
        EXPECT_NE(paper.text.find(stroke), std::string::npos) << stroke;
    }
    EXPECT_EQ(paper.Count(Format("\n%d PU setlinewidth", bar.left)), 2);

    // The first measure of every further line carries its number.
    std::vector<MeasurePosition> numbered;
    for (MeasurePosition measure = 1; measure <= kMeasures; ++measure) {
        if (const MeasurePosition number = score.Measure(measure).GetShownNumber()) {
            numbered.push_back(number);
            const GPoint at = score.Measure(measure).GetPos() + GPoint{0, Battuta::kNumberHeight};
            EXPECT_THAT(paper.text, HasSubstr(line(Format("(%d)", number), at, "shti")));
        }
    }
    EXPECT_THAT(numbered, testing::SizeIs(testing::Gt(1)));
    EXPECT_EQ(paper.Count("PU shfit\n"), 0);
}

TEST(Printing, WritesBarLinesAndSignsOfTheSmallFontAsTheirCommandsStand)
{
    TestScore score;
    score.Write("C5/1 | C5/1 | C5/1 | C5/1 | C5/1 | C5/1");
    constexpr Kind kBars[] = {Kind::BSingola, Kind::BInizioRit,  Kind::BFineRit,
                              Kind::BDoppia,  Kind::BInizioFine, Kind::BFinale};
    for (int measure = 1; measure <= 6; ++measure)
        score.Measure(measure).ChangeBarra(Barra(kBars[measure - 1]));
    auto fermata = std::make_unique<Corona>(FermataType::Long);
    fermata->SetAbove(false);
    ASSERT_TRUE(score.Figure(1, 0).Attach(std::move(fermata)));
    ASSERT_TRUE(score.Figure(2, 0).Attach(std::make_unique<Indicazione>(Kind::Occhiali)));
    ASSERT_TRUE(score.Figure(3, 0).Attach(std::make_unique<Abbellimento>(Kind::GSlash)));
    ASSERT_TRUE(score.Figure(4, 0).Attach(std::make_unique<Abbellimento>(Kind::GUp)));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::FirstDynamic + 19, {{kArgValue, 19}}), score.Figure(5, 0)));
    const Printout paper;
    CurView().CurViewKind = ViewKind::Print;

    // Of the small font's signs, only the upward turn turns back to the music font.
    std::map<char, std::string> after;
    static const std::regex small(R"(\((.)\) -?\d+ PU -?\d+ PU shms2 \n+([^\n]*)\n)");
    for (std::sregex_iterator found(paper.text.begin(), paper.text.end(), small), end; found != end; ++found)
        after[(*found)[1].str()[0]] = (*found)[2];
    for (const char code : {char(123), char(33), char(122), char(115)})
        EXPECT_NE(after.at(code), "setmusicfont ") << int(code);
    EXPECT_EQ(after.at(char(121)), "setmusicfont ");

    // The thin lines of the bar lines with more than one stroke begin with a blank and run upwards.
    const GlyphMetrics& dots = GetMetrics(glyph::kEndRepeatDots);
    for (int measure = 1; measure <= 6; ++measure) {
        const Barra& bar = score.Measure(measure).GetBarra();
        const GPoint at = bar.GetPos();
        const int top = at.y + bar.GetVU2Up(), bottom = at.y - bar.GetVU2Dwn();
        const int x = bar.GetKind() == Kind::BFineRit || bar.GetKind() == Kind::BInizioFine ? at.x + dots.ref.x : at.x;
        const bool single = bar.GetKind() == Kind::BSingola || bar.GetKind() == Kind::BInizioRit;
        const int thin = bar.GetKind() == Kind::BInizioRit ? at.x + dots.ref.x : x;
        const std::string line = single ? Format("\n%d PU %d PU %d PU %d PU lnt \n\n", thin, top, thin, bottom)
                                        : Format("\n %d PU %d PU %d PU %d PU lnt \n\n", thin, bottom, thin, top);
        EXPECT_NE(paper.text.find(line), std::string::npos) << measure << ":" << line;
    }
    // The repeat sign's dots are their glyph's own byte.
    EXPECT_NE(paper.text.find("\n(\xEC) "), std::string::npos);
}

TEST(Printing, WritesLyricsAsTextsAfterTheirTiesAndStrokesTheirHyphens)
{
    TestScore score;
    score.Write("C4/4 D4 E4 F4 | G4/1");
    ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText("al+ma Low-ing $ (end", score.Part()));
    const Printout paper;

    struct Word {
        std::string text;
        GPoint pen;
        std::size_t offset;
    };
    std::vector<Word> words;
    const std::regex shown(R"(\n\((.*)\) (-?\d+) PU (-?\d+) PU shti (?=\n))");
    for (auto match = std::sregex_iterator(paper.text.begin(), paper.text.end(), shown);
         match != std::sregex_iterator(); ++match) {
        words.push_back(
            {(*match)[1], {std::stoi((*match)[2]), std::stoi((*match)[3])}, std::size_t(match->position())});
    }
    std::vector<std::string> texts;
    for (const Word& word : words)
        texts.push_back(word.text);
    ASSERT_THAT(texts, ElementsAre("al", "ma", "Low", "ing", "\\(end"));
    EXPECT_EQ(paper.Count("PU shfit\n"), 0);

    // "ma" follows "al" one "+" further on, and the tie under the "+" comes before both.
    const auto width = [](std::string_view text) { return MeasureText(text, FontSlot::Text).right; };
    EXPECT_EQ(words[1].pen, (words[0].pen + GPoint{width("al") + width("+"), 0}));
    const std::size_t page = paper.text.find("%%Page: 1");
    const std::size_t tie = paper.text.find(" lineto \n", page);
    EXPECT_LT(tie, words[0].offset);

    // The hyphens between "Low" and "ing" are lines within the gap, 4 units long, or 2 where the gap is narrow;
    // the next stroke of the page inks them.
    const std::regex line(R"(\n(-?\d+) PU (-?\d+) PU moveto\n(-?\d+) PU (-?\d+) PU lineto(?=\n))");
    int hyphens = 0;
    CurView().CurViewKind = ViewKind::Print;
    for (auto match = std::sregex_iterator(paper.text.begin() + page, paper.text.end(), line);
         match != std::sregex_iterator(); ++match) {
        const GPoint from{std::stoi((*match)[1]), std::stoi((*match)[2])};
        const GPoint to{std::stoi((*match)[3]), std::stoi((*match)[4])};
        if (from.y != to.y || from.y != words[2].pen.y + 3)
            continue;
        ++hyphens;
        EXPECT_GT(from.x, words[2].pen.x + width("Low"));
        EXPECT_LT(to.x, words[3].pen.x);
        EXPECT_TRUE(to.x - from.x == 4 || to.x - from.x == 2) << match->str();
        EXPECT_TRUE(paper.IsInked({(from.x + to.x) / 2, from.y})) << match->str();
    }
    EXPECT_GT(hyphens, 0);
}

// A group in braces typed between two syllables is not printed, and the hyphens before it stop where they would
// without it.
TEST(Printing, HyphensStopShortOfTheNextSyllableWhateverIsTypedBetween)
{
    std::vector<std::string> pages;
    for (const char* words : {"Low-ing", "Low-{<b>}ing"}) {
        TestScore score;
        score.Write("C4/4 D4 E4 F4 | G4/1");
        ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText(words, score.Part())) << words;
        const Printout paper;
        pages.push_back(paper.text.substr(paper.text.find("%%Page: 1")));
    }
    EXPECT_EQ(pages[1], pages[0]);
}

/// The last extender of a lyric, which no syllable follows, runs to seven units past the left edge of the figure that
/// ends it.
TEST(Printing, AnExtenderThatNoSyllableFollowsEndsPastTheLeftEdgeOfItsLastFigure)
{
    TestScore score;
    score.Write("C4/4 D4 E4 F4 | G4/1");
    ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText("la ah___", score.Part()));
    const Sillaba& held = score.Part().GetLyrics().GetSyllables().at(1);
    ASSERT_TRUE(held.IsExtended());
    // A whole note, whose head is wider than that of the screen's rule.
    ASSERT_EQ(held.end.Get(), &score.Figure(2, 0));
    ASSERT_FALSE(held.hyphenated);
    const Printout paper;

    CurView().CurViewKind = ViewKind::Print;
    const Figura& first = *held.start;
    const Figura& last = *held.end;
    const int width = MeasureText("ah", FontSlot::Text).right;
    const int y = held.GetHeadPiece()->pos.y;
    const int from = first.GetPos().x + width - first.GetBaseExtents().left + 1;
    const int to = last.GetPos().x - first.GetBaseExtents().left + 1 - (last.GetBaseExtents().left - 7);
    EXPECT_THAT(paper.text, HasSubstr(Format("\n%d PU %d PU moveto\n%d PU %d PU lineto\n", from, y, to, y)));
}

/// A syllable that skips its notes with "@" prints nothing, not even a text that a file gave it; with hyphens in its
/// place it prints both.
TEST(Printing, ASkippingSyllablePrintsNeitherTextNorHyphens)
{
    for (const char separator : {'-', '@'}) {
        TestScore score;
        score.Write("C4/4 D4 E4 F4 | G4/1");
        Sillaba syllable;
        syllable.text = "oh";
        syllable.Bind(&score.Figure(1, 0), &score.Figure(1, 3), 3, true, false);
        syllable.SetSeparator(separator, 3);
        ListaSillabe& lyrics = score.Part().GetLyrics();
        lyrics.Add(syllable);
        ASSERT_TRUE(lyrics.GetSyllables().at(0).IsExtended());
        const Printout paper;

        CurView().CurViewKind = ViewKind::Print;
        const SyllablePiece* head = lyrics.GetSyllables().at(0).GetHeadPiece();
        ASSERT_NE(head, nullptr);
        const std::regex hyphen(
            Format(R"(\n-?\d+ PU %d PU moveto\n-?\d+ PU %d PU lineto\n)", head->pos.y + 3, head->pos.y + 3));
        const auto hyphens = std::distance(std::sregex_iterator(paper.text.begin(), paper.text.end(), hyphen), {});
        EXPECT_EQ(paper.Count("(oh) "), separator == '@' ? 0 : 1) << separator;
        EXPECT_EQ(hyphens > 0, separator != '@') << separator;
    }
}

/// Hyphens on paper run their full length from point to point, spread evenly over the room they have.
TEST(Printing, HyphensShareTheRoomOfTheirPiece)
{
    TestScore score;
    score.Write("C4/4 D4 E4 F4");
    Sillaba syllable;
    syllable.Bind(&score.Figure(1, 0), &score.Figure(1, 3), 3, true, false);
    syllable.SetSeparator('-', 3);
    // Room, then the start and end of each hyphen from the piece's start.
    const std::pair<int, std::vector<std::pair<int, int>>> cases[] = {
        {30, {{13, 17}}},           {10, {{4, 6}}}, {0, {}}, {-5, {}}, {16, {{6, 10}}}, {15, {{6, 8}}},
        {56, {{12, 16}, {40, 44}}},
    };
    for (const auto& [room, hyphens] : cases) {
        syllable.layout->pieces = {SyllablePiece{GPoint{100, 50}, room, 0}};
        std::string expected;
        for (const auto& [from, to] : hyphens)
            expected += Format("%d PU 53 PU moveto\n%d PU 53 PU lineto\n", 100 + from, 100 + to);
        EXPECT_EQ(PrintedAlone([&](GPrint& printer) { PrintExtension(printer, syllable, 0); }), expected) << room;
    }
}

/// The first syllable of a measure of four quarters under the words "al+ma+i la", laid out: three words joined by "+".
const Sillaba& JoinedWords(TestScore& score)
{
    score.Write("C4/4 D4 E4 F4");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    EXPECT_TRUE(lyrics.LinkLyricText("al+ma+i la", score.Part()));
    lyrics.Layout(score.Part().Systems());
    return lyrics.GetSyllables().at(0);
}

/// Of words joined by "+", one mode writes the words and the other the tie under each "+"; any other writes nothing.
TEST(Printing, PrintsJoinedWordsOrTheirTiesByMode)
{
    TestScore score;
    const Sillaba& joined = JoinedWords(score);
    struct Case {
        char mode;
        int words, ties;
    };
    for (const auto& [mode, words, ties] : {Case{'T', 3, 0}, Case{'S', 0, 2}, Case{'x', 0, 0}}) {
        const TemporaryFolder folder;
        GPrint printer(folder / "lyrics.ps", {});
        ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
        printer.BeginPage(1);
        printer.PrintLine("lyrics");
        EXPECT_EQ(PrintElided(printer, joined, mode), MeasureText("al+ma+i", FontSlot::Text).right);
        printer.EndPage();
        ASSERT_TRUE(printer.Finish());
        const std::string text = *ReadFile(folder / "lyrics.ps");
        const std::string printed = text.substr(text.find("\nlyrics\n"));
        const auto count = [&](std::string_view word) {
            return static_cast<int>((printed.size() - ReplaceAll(printed, word, "").size()) / word.size());
        };
        EXPECT_EQ(count(" shti \n"), words) << mode;
        EXPECT_EQ(count("newpath "), ties) << mode;
    }
}

/// Each print operation of a syllable writes what it is asked for: a text whole, the rest of joined words on the
/// base line with only the first tie rising from the given point, and an empty word as an empty text.
TEST(Printing, PrintsEachPartOfASyllableAsAskedWhereItIsAsked)
{
    TestScore score;
    const Sillaba& joined = JoinedWords(score);
    const int baseline = joined.GetBaselineY();
    const auto width = [](std::string_view text) { return MeasureText(text, FontSlot::Text).right; };
    const int x = joined.start->GetPos().x - width("al+ma+i") / 2;

    EXPECT_EQ(PrintedAlone([&](GPrint& printer) { EXPECT_EQ(PrintText(printer, joined), width("al+ma+i")); }),
              Format("(al+ma+i) %d PU %d PU shti \n\n", x, baseline));

    const std::string words = PrintedAlone([&](GPrint& printer) {
        PrintElidedRest(printer, joined, "ma+i+", GPoint{100, baseline + 40}, 'T');
    });
    const int after = 100 + width("ma") + width("+");
    EXPECT_EQ(words, Format("(ma) 100 PU %d PU shti \n\n(i) %d PU %d PU shti \n\n() %d PU %d PU shti \n\n", baseline,
                            after, baseline, after + width("i") + width("+"), baseline));

    // The first tie runs from the given height down to the base line, the next lies on it.
    const std::string ties = PrintedAlone([&](GPrint& printer) {
        PrintElidedRest(printer, joined, "ma+i+o", GPoint{100, baseline + 40}, 'S');
    });
    const std::string firstTie = PrintedAlone([&](GPrint& printer) {
        printer.PrintCurve(Slur(GPoint{100 + width("ma"), baseline + 40}, GPoint{after, baseline}, false), 0);
    });
    const std::string secondTie = PrintedAlone([&](GPrint& printer) {
        printer.PrintCurve(
            Slur(GPoint{after + width("i"), baseline}, GPoint{after + width("i") + width("+"), baseline}, false), 0);
    });
    EXPECT_EQ(ties, firstTie + secondTie);
}

/// A syllable on the paper's foot line is printed; the ties under joined words come first, those of a held syllable
/// among them.
TEST(Printing, PrintsTheTiesOfTheLyricsFirstAndAWordOnTheFootLine)
{
    TestScore score;
    score.Write("C4/4 D4 E4 F4 | G4/1");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    ASSERT_TRUE(lyrics.LinkLyricText("la o+ah__", score.Part()));
    lyrics.Layout(score.Part().Systems());
    ASSERT_TRUE(lyrics.GetSyllables().at(1).IsExtended());
    lyrics.GetSyllables().at(0).layout->baselineY = 0;

    const TemporaryFolder folder;
    GPrint printer(folder / "lyrics.ps", {});
    ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
    printer.BeginPage(1);
    printer.PrintLine("lyrics");
    Print(printer, lyrics);
    printer.EndPage();
    ASSERT_TRUE(printer.Finish());
    const std::string text = *ReadFile(folder / "lyrics.ps");
    const std::string printed = text.substr(text.find("\nlyrics\n"));
    const int x = score.Figure(1, 0).GetPos().x - MeasureText("la", FontSlot::Text).right / 2;
    EXPECT_THAT(printed, HasSubstr(Format("\n(la) %d PU 0 PU shti \n", x)));
    EXPECT_LT(printed.find("fill \nstroke\n"), printed.find("(la)"));
    EXPECT_LT(printed.find("(la)"), printed.find("(o)"));
    EXPECT_LT(printed.find("(o)"), printed.find("(ah)"));
}

TEST(Printing, WritesTheTextsOfFiguresInTheTextFontAndThenReturnsToTheMusicFont)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    Figura& generic = score.Figure(1, 0);
    Figura& annotated = score.Figure(1, 1);
    Figura& plucked = score.Figure(1, 2);
    Figura& retuned = score.Figure(1, 3);
    ASSERT_TRUE(generic.Attach(std::make_unique<FigureText>(Kind::TGenerico, "Horn (F")));
    ASSERT_TRUE(annotated.Attach(std::make_unique<FigureText>(Kind::Annotazione, "a\\2")));
    ASSERT_TRUE(plucked.Attach(std::make_unique<Indicazione>(Kind::Pizzicato)));
    ASSERT_TRUE(retuned.Attach(std::make_unique<Timpano>("G-C", false)));
    const Printout paper;

    CurView().CurViewKind = ViewKind::Print;
    const auto shown = [&](const char* text, GPoint pen) {
        return Format("\n(%s) %d PU %d PU shti \n\nsetmusicfont \n\n", text, pen.x, pen.y);
    };
    const Indicazione& text = *generic.GetSign(SignSlot::Text);
    EXPECT_THAT(paper.text, HasSubstr(shown("Horn \\(F", text.GetShownPos() - GPoint{text.GetWidth() / 2, 0})));
    EXPECT_THAT(paper.text, HasSubstr(shown("a\\\\2", annotated.GetSign(SignSlot::Annotation)->GetShownPos())));
    const Indicazione& pizzicato = *plucked.GetSign(SignSlot::Instrument);
    EXPECT_THAT(paper.text, HasSubstr(shown("Pizz.", pizzicato.GetShownPos() + GetMetrics(pizzicato.GetGlyph()).ref)));
    const GPoint box = retuned.GetSign(SignSlot::Instrument)->GetShownPos();
    EXPECT_THAT(paper.text, HasSubstr(shown("G-C", box) + Format(" %d PU %d PU ", box.x - 4, box.y - 4)));
    EXPECT_EQ(paper.Count("shfit"), 0);
}

/// Where the print file draws a bow's word, direction, position, part and string, in that order of slots.
std::vector<std::size_t> BowPlaces(const Printout& paper, const Figura& figure)
{
    std::vector<std::size_t> places;
    for (const SignSlot slot : {SignSlot::Instrument, SignSlot::BowDirection, SignSlot::BowPosition, SignSlot::BowPart,
                                SignSlot::StringNumber}) {
        const Indicazione* sign = figure.GetSign(slot);
        EXPECT_TRUE(sign) << static_cast<int>(slot);
        if (!sign)
            continue;
        const GPoint pen = sign->GetShownPos() + GetMetrics(sign->GetGlyph()).ref;
        places.push_back(paper.text.find(Format(" %d PU %d PU sh", pen.x, pen.y)));
        EXPECT_NE(places.back(), std::string::npos) << static_cast<int>(slot);
    }
    return places;
}

TEST(Printing, ABowPrintsItsWordDirectionPositionAndPartAndThenItsStringBeforeANotesHead)
{
    for (const std::string music : {"C5/1", "C5+E5/1"}) {
        TestScore score;
        score.Write(music);
        for (const Cmd command : {Cmd::Arco, Cmd::BowTip, Cmd::Bridge, Cmd::DownBow, Cmd::FirstString + 2})
            ASSERT_TRUE(score.Apply(command, score.Figure(1, 0))) << static_cast<int>(command);
        const Printout paper;
        CurView().CurViewKind = ViewKind::Print;
        const Figura& figure = score.Figure(1, 0);
        std::vector<std::size_t> places = BowPlaces(paper, figure);
        // A chord's heads are printed by its notes; a note's head comes after the bow.
        if (figure.GetKind() != Kind::Accordo) {
            const GPoint head = figure.GetPos() + GetMetrics({static_cast<const Nota&>(figure).GetHeadGlyph()}).ref;
            places.push_back(paper.text.find(Format(" %d PU %d PU shms", head.x, head.y)));
        }
        EXPECT_TRUE(std::ranges::is_sorted(places)) << music << ": " << testing::PrintToString(places);
    }
}

TEST(Printing, AWavyGlissandoToItsOwnPlaceDrawsNothing)
{
    TestScore score;
    const TemporaryFolder folder;
    GPrint printer(folder / "glissando.ps", {});
    ASSERT_TRUE(printer.WriteProlog(ReadFromFontDir));
    printer.BeginPage(1);
    printer.PrintLine("%begin");
    for (const bool wavy : {true, false}) {
        Glissato glissando(wavy);
        glissando.SetEstremi({100, 200}, {100, 200});
        Print(printer, glissando);
    }
    printer.EndPage();
    ASSERT_TRUE(printer.Finish());
    const std::string text = *ReadFile(folder / "glissando.ps");
    const std::string page = text.substr(text.find("%begin"));
    // Only the straight one has a line, if of no length.
    EXPECT_EQ(Printout(folder / "glissando.ps").Count("\n2 PU setlinewidth"), 1);
    EXPECT_THAT(page, Not(HasSubstr("\n3 PU setlinewidth")));
}

TEST(Printing, ATupletsNumberStandsInTheMiddleOfItsBracket)
{
    TestScore score;
    score.Write("C5/8 D5 E5 r/8 r/2");
    ASSERT_TRUE(score.Join(MakeCommand(Cmd::Tuplet, {{kArgValue, 3}}), score.Figure(1, 0), score.Figure(1, 2)));
    IntEsteso& tuplet = *score.Part().GetSpanners().begin();
    ASSERT_EQ(tuplet.GetKind(), Kind::LegatQuadra);
    const int numberWidth = MeasureText("3", FontSlot::Text).right;
    // Of the two reaches, one leaves an odd room beside the number.
    for (const float reach : {0.0F, 1.0F / kStaffSpace}) {
        {
            const ViewGuard print;
            CurView().CurViewKind = ViewKind::Print;
            tuplet.EndDisplacements()->dx = reach;
        }
        const Printout paper;
        const ViewGuard print;
        CurView().CurViewKind = ViewKind::Print;
        const Segm& segment = tuplet.Segments().front();
        const int length = segment.width + tuplet.EndDisplacements()->ToUnits().x;
        const int x = segment.pos.x + (length - numberWidth) / 2;
        EXPECT_THAT(paper.text, testing::ContainsRegex(Format("\\(3\\) %d PU -?[0-9]+ PU shti", x)))
            << segment.width << " " << length << " " << numberWidth;
    }
}

/// On paper a ledger line reaches as far beyond the left of a head's ink as beyond its right, whichever side the
/// stem takes, for every kind of head and for a grace note's small one.
TEST(Printing, ALedgerLineStandsEvenlyAcrossItsHead)
{
    TestScore score;
    score.Write("A5/4 C6/4 A5/2 | A5/1 | A3/4 r/4 A5/8 C6 E6 C6 | C6/8 r/8 r/4 A3/8 r/8 r/4");
    ASSERT_TRUE(score.Apply(Cmd::Acciaccatura, score.Figure(4, 0)));
    ASSERT_TRUE(score.Apply(Cmd::Acciaccatura, score.Figure(4, 3)));
    const Printout paper;
    paper.Look("ledgers");

    CurView().CurViewKind = ViewKind::Print;
    int down = 0;
    int heads = 0;
    for (int measure = 1; measure <= 4; ++measure) {
        for (const Figura* figure : score.Measure(measure).GetLayer(0).GetNested()) {
            if (!figure->IsNota() || figure->GetKind() == Kind::Accordo)
                continue;
            const auto& note = static_cast<const Nota&>(*figure);
            ++heads;
            down += note.GetStemLength() < 0;
            const GPoint at = note.GetPos();
            const int ledger = note.GetStaffStep() >= 10 ? at.y - 3 * ((note.GetStaffStep() - 10) % 2)
                                                         : at.y + 3 * (note.GetStaffStep() % 2);
            // The head's ink, a unit off its middle where no ledger line crosses it, and the line's, at its height.
            const auto extent = [&](int y) {
                std::pair<int, int> found{at.x + 12, at.x - 12};
                for (int x = at.x - 12; x <= at.x + 12; ++x) {
                    if (paper.IsInked({x, y}))
                        found = {std::min(found.first, x), std::max(found.second, x)};
                }
                return found;
            };
            const auto [headLeft, headRight] = extent(ledger == at.y ? at.y + 1 : at.y);
            const auto [lineLeft, lineRight] = extent(ledger);
            EXPECT_NEAR(headLeft - lineLeft, lineRight - headRight, 1) << measure << " " << heads;
            EXPECT_GE(headLeft - lineLeft, 1) << measure << " " << heads;
        }
    }
    EXPECT_EQ(heads, 11);
    EXPECT_GE(down, 5) << "most stems down";
}

TEST(Printing, LedgerLinesBeginOneSpaceBeyondTheStaff)
{
    TestScore score;
    score.Write("C4/8 D4 B3 G5 A5 C6 r/4");
    const Printout paper;

    CurView().CurViewKind = ViewKind::Print;
    const std::regex line(R"(^(-?\d+) PU (-?\d+) PU (-?\d+) PU (-?\d+) PU lnt $)");
    // Heights of the ledger lines across each note's head, from its own height.
    const std::vector<std::vector<int>> expected{{0}, {}, {3}, {}, {0}, {-6, 0}};
    for (int index = 0; index < std::ssize(expected); ++index) {
        const GPoint head = score.Figure(1, index).GetPos();
        std::vector<int> ledgers;
        for (const std::string_view text : SplitLines(paper.text)) {
            std::cmatch match;
            if (!std::regex_match(text.begin(), text.end(), match, line) || match[2] != match[4])
                continue;
            if (std::stoi(match[1]) < head.x && head.x < std::stoi(match[3]))
                ledgers.push_back(std::stoi(match[2]) - head.y);
        }
        EXPECT_EQ(ledgers, expected[index]) << "note " << index;
    }
}

/// A ledger line reaches two units beyond each side of a normal head and one beyond a small one; a lettered head's
/// sides are those of its text.
TEST(Printing, ALedgerLineReachesBeyondTheSidesOfItsHead)
{
    struct Case {
        bool small;
        bool lettered;
    };
    for (const Case row : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        TestScore score;
        Nota& note = score.WriteNote("C4/4 r/4 r/2", row.small);
        if (row.lettered) {
            note.SetHeadKind(HeadKind::Alphanum);
            note.SetHeadCode("12");
        }
        const std::string printed = PrintedAlone([&](GPrint& printer) { Print(printer, note); });
        const GPoint at = note.GetPos();
        const int width = MeasureText("12", FontSlot::Text).right;
        const GlyphMetrics& head = GetMetrics({note.GetHeadGlyph()});
        const int left = row.lettered ? at.x - width / 2 - 1 : at.x - head.left;
        const int right = row.lettered ? at.x + width / 2 + 2 : at.x + head.right;
        const int overhang = row.small ? 1 : 2;
        EXPECT_THAT(printed, testing::StartsWith(Format("%d PU %d PU %d PU %d PU lnt \n", left - overhang, at.y,
                                                        right + overhang, at.y)))
            << row.small << row.lettered;
    }
}

/// A grace note's slash crosses the tip of its stem, by the flag; the strokes across a stem step down it unevenly, so
/// that the first ones stand apart.
TEST(Printing, AGraceNotesSlashCrossesItsFlagAndStemStrokesCrossTheStem)
{
    TestScore score;
    score.Write("C5/8 r/8 r/4 F4/8 r/8 r/4 | E4/4 r/4 r/2");
    ASSERT_TRUE(score.Apply(Cmd::Acciaccatura, score.Figure(1, 0)));
    ASSERT_TRUE(score.Apply(Cmd::Acciaccatura, score.Figure(1, 3)));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::StemStrokes, {{kArgSide, 5}}), score.Figure(2, 0)));
    const Printout paper;

    CurView().CurViewKind = ViewKind::Print;
    const auto& down = static_cast<const Nota&>(score.Figure(1, 0));
    const auto& up = static_cast<const Nota&>(score.Figure(1, 3));
    ASSERT_LT(down.GetStemLength(), 0);
    ASSERT_GT(up.GetStemLength(), 0);
    const GPoint downStem = down.GetStemStart();
    const int downTip = downStem.y + down.GetStemLength();
    const GPoint upStem = up.GetStemStart();
    const int upTip = upStem.y + up.GetStemLength();
    EXPECT_THAT(paper.text, HasSubstr(Format("\n%d PU %d PU %d PU %d PU lnt \n", downStem.x - 3, downTip + 3,
                                             downStem.x + 3, downTip + 7)));
    EXPECT_THAT(paper.text, HasSubstr(Format("\n%d PU %d PU %d PU %d PU lnt \n", upStem.x - 3, upTip - 7,
                                             up.GetPos().x + 6, upTip - 3)));

    const Indicazione* strokes = score.Figure(2, 0).GetSign(SignSlot::StemStrokes);
    ASSERT_NE(strokes, nullptr);
    const GPoint at = strokes->GetShownPos();
    std::vector<GPoint> shown;
    for (const auto& glyph : FindGlyphs(paper.text, "shms")) {
        if (glyph.first == 113)
            shown.push_back(glyph.second);
    }
    const std::vector<GPoint> expected{at - GPoint{0, 11}, at - GPoint{0, 14}, at - GPoint{0, 8}, at - GPoint{0, 17},
                                       at - GPoint{0, 5}};
    EXPECT_EQ(shown, expected);
}

TEST(Printing, ADownwardArpeggioEndsInItsArrowAtTheFoot)
{
    TestScore score;
    score.Write("C4+G4+C5+E5/1");
    ASSERT_TRUE(score.Apply(Cmd::ArpeggioDown, score.Note(1, 0)));
    const Printout paper;

    std::vector<std::pair<GlyphCode, GPoint>> elements;
    for (const auto& glyph : FindGlyphs(paper.text, "shms")) {
        if (glyph.first == 214 || glyph.first == 231)
            elements.push_back(glyph);
    }
    ASSERT_GE(elements.size(), 3U);
    std::ranges::sort(elements, {}, [](const auto& element) { return element.second.y; });
    EXPECT_EQ(elements.front().first, 231);
    for (std::size_t i = 1; i < elements.size(); ++i) {
        EXPECT_EQ(elements[i].first, 214);
        EXPECT_EQ(elements[i].second - elements[i - 1].second, (GPoint{0, 10}));
    }
}

/// The waves run the chord's heads with its stem; a fermata above and a dynamic mark below lie beyond them, and the
/// waves keep clear of both.
TEST(Printing, AnArpeggioRunsItsChordsHeadsAndStemAndNotWhatTheChordCarries)
{
    TestScore score;
    score.Write("C4+E4+G4/4 r/4 r/2");
    ASSERT_TRUE(score.ApplyEach({Cmd::Arpeggio, Cmd::FirstFermata, Cmd::FirstDynamic}, score.Figure(1, 0)));
    const Printout paper;
    paper.Look("arpeggio_height");

    CurView().CurViewKind = ViewKind::Print;
    const auto& chord = static_cast<const Accordo&>(score.Figure(1, 0));
    const Extents& base = chord.GetBaseExtents();
    ASSERT_GE(chord.GetHeight() / 10, (base.up + base.down) / 10 + 2) << "the fermata and the dynamic add to the box";
    const auto& arpeggio = static_cast<const Arpeggio&>(*chord.GetSign(SignSlot::Arpeggio));
    EXPECT_EQ(arpeggio.GetPos().y, chord.GetPos().y - base.down);
    std::vector<GPoint> waves;
    for (const auto& glyph : FindGlyphs(paper.text, "shms")) {
        if (glyph.first == 214)
            waves.push_back(glyph.second);
    }
    ASSERT_EQ(std::ssize(waves), (base.up + base.down) / 10);
    EXPECT_EQ(waves.front().y, arpeggio.GetShownPos().y - 10);
}

/// The stem, which the chord holds, is printed as its last printed note's: after that note's head and before what the
/// note carries. A head beside the stem is printed as it stands, with nothing to join it to the stem.
TEST(Printing, AChordsStemFollowsTheHeadOfItsLastNote)
{
    TestScore score;
    score.Write("E4+G4+C#5/8 r/8 r/4 r/2 | E4+F4/4 r/4 r/2");
    const Printout paper;

    CurView().CurViewKind = ViewKind::Print;
    const auto& chord = static_cast<const Accordo&>(score.Figure(1, 0));
    ASSERT_GT(chord.GetStemLength(), 0);
    const Nota& top = chord.GetLastNota();
    const GPoint foot = chord.GetFirstNota().GetStemStart();
    const int tip = chord.GetStemStart().y + chord.GetStemLength();
    const std::size_t page = paper.text.find("%%Page:");
    const std::size_t head = paper.text.find(Format("(%c) %d PU %d PU shms \n", top.GetHeadGlyph(),
                                                    top.GetPos().x + GetMetrics({top.GetHeadGlyph()}).ref.x,
                                                    top.GetPos().y + GetMetrics({top.GetHeadGlyph()}).ref.y),
                                             page);
    const std::size_t stem =
        paper.text.find(Format("%d PU %d PU %d PU %d PU lnt \n", foot.x, foot.y, foot.x, tip), page);
    const std::size_t sharp = paper.text.find("(#) ", page);
    const std::size_t flag = paper.text.find(Format("(%c) ", static_cast<char>(106)), page);
    ASSERT_NE(head, std::string::npos);
    ASSERT_NE(stem, std::string::npos);
    EXPECT_LT(head, stem);
    EXPECT_LT(stem, sharp);
    EXPECT_LT(sharp, flag);
    EXPECT_NE(flag, std::string::npos);
    EXPECT_EQ(paper.text.find("closepath fill", page), std::string::npos);
}

/// A chord whose stem goes down prints its notes from the last of its list to the first, so that the stem, which
/// comes with the last printed note, follows the head it leaves.
TEST(Printing, AChordPrintsItsNotesTowardsItsStem)
{
    TestScore score;
    score.Write("C4+E4+G4/4 r/4 r/2 | C5+E5+G5/4 r/4 r/2");
    const Printout paper;

    CurView().CurViewKind = ViewKind::Print;
    for (const int measure : {1, 2}) {
        const auto& chord = static_cast<const Accordo&>(score.Figure(measure, 0));
        std::vector<GPoint> expected;
        for (const Figura& member : chord.GetMembers()) {
            const auto& note = static_cast<const Nota&>(member);
            expected.push_back(note.GetPos() + GetMetrics({note.GetHeadGlyph()}).ref);
        }
        if (chord.GetStemLength() < 0)
            std::ranges::reverse(expected);
        std::vector<GPoint> heads;
        for (const auto& glyph : FindGlyphs(paper.text, "shms")) {
            if (glyph.first == chord.GetFirstNota().GetHeadGlyph() && glyph.second.x == expected.front().x)
                heads.push_back(glyph.second);
        }
        EXPECT_EQ(heads, expected) << measure;
        EXPECT_EQ(chord.GetStemLength() < 0, measure == 2);
    }
}

/// A note of a chord prints its ledger lines, head, stem, accidentals, dots and fingering, and its own flags last;
/// what the chord carries is the chord's to print.
TEST(Printing, ANoteOfAChordPrintsItsHeadStemAccidentalsDotsAndFingering)
{
    TestScore score;
    score.Write("C#4+G4/4. r/8 r/2 | A5/8 r/8 r/4 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    Nota& low = chord.GetFirstNota().GetStaffStep() < chord.GetLastNota().GetStaffStep() ? chord.GetFirstNota()
                                                                                         : chord.GetLastNota();
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::FirstFinger + 2, {{kArgSide, 0}}), low));
    ASSERT_TRUE(score.Apply(Cmd::Staccato, chord));
    const auto find = [](const std::string& text, const std::string& word) { return text.find(word); };

    const std::string printed = PrintedAlone([&](GPrint& printer) { PrintStem(printer, low); });
    const std::size_t head = find(printed, Format("(%c) ", low.GetHeadGlyph()));
    const std::size_t ledger = find(printed, " PU lnt \n");
    const std::size_t sharp = find(printed, "(#) ");
    const std::size_t dot = find(printed, "(.) ");
    const std::size_t finger = find(printed, "(2) ");
    ASSERT_NE(head, std::string::npos);
    EXPECT_LT(ledger, head) << "middle C's ledger line first";
    EXPECT_LT(head, sharp);
    EXPECT_LT(sharp, dot);
    EXPECT_LT(dot, finger);
    EXPECT_NE(finger, std::string::npos);
    EXPECT_EQ(find(printed, Format("(%c) ", glyph::kStaccato.code)), std::string::npos) << "the chord's";

    // A note that draws its own flags ends with them, after its stem.
    const auto& eighth = static_cast<const Nota&>(score.Figure(2, 0));
    ASSERT_TRUE(eighth.GetFlag());
    ASSERT_LT(eighth.GetStemLength(), 0);
    const std::string alone = PrintedAlone([&](GPrint& printer) { PrintStem(printer, eighth); });
    const GPoint stem = eighth.GetStemStart();
    const std::size_t line =
        find(alone, Format("%d PU %d PU %d PU %d PU lnt \n", stem.x, stem.y, stem.x, stem.y + eighth.GetStemLength()));
    const std::size_t flag = find(alone, Format("(%c) ", glyph::kFlagDown.code));
    ASSERT_NE(line, std::string::npos);
    ASSERT_NE(flag, std::string::npos);
    EXPECT_LT(find(alone, Format("(%c) ", eighth.GetHeadGlyph())), line);
    EXPECT_LT(line, flag);
}

TEST(Printing, ABreveInAChordKeepsItsAccidentalsDotAndLedgerLine)
{
    TestScore score;
    score.Write("C#4+Gb4/0.");
    const Printout paper;

    CurView().CurViewKind = ViewKind::Print;
    const auto& chord = static_cast<const Accordo&>(score.Figure(1, 0));
    const Nota& low =
        chord.GetFirstNota().GetPos().y < chord.GetLastNota().GetPos().y ? chord.GetFirstNota() : chord.GetLastNota();
    ASSERT_EQ(low.GetValue(), Kind::NBreve);
    std::vector<GlyphCode> shown;
    for (const auto& glyph : FindGlyphs(paper.text, "shms"))
        shown.push_back(glyph.first);
    EXPECT_THAT(shown, testing::IsSupersetOf({GlyphCode{'#'}, GlyphCode{'b'}, low.GetHeadGlyph()}));
    EXPECT_THAT(paper.text, HasSubstr("(.) "));
    const GPoint at = low.GetPos();
    EXPECT_THAT(paper.text, testing::ContainsRegex(Format("[0-9]+ PU %d PU [0-9]+ PU %d PU lnt", at.y, at.y)));
}

/// A whole note that carries the diagram of `shape`, printed; `at` is where the diagram stands on the paper.
struct PrintedDiagram {
    explicit PrintedDiagram(const ChordShape& shape)
    {
        score.Write("C5/1");
        Figura& note = score.Figure(1, 0);
        EXPECT_TRUE(note.Attach(std::make_unique<DitaCorde>(shape)));
        paper.emplace();
        CurView().CurViewKind = ViewKind::Print;
        if (const DrawObject* diagram = note.GetSign(SignSlot::ChordDiagram))
            at = diagram->GetShownPos();
    }

    TestScore score;
    std::optional<Printout> paper;
    GPoint at;
};

TEST(Printing, AChordDiagramHasItsStringsNutDotsAndFingers)
{
    const PrintedDiagram printed(ChordShape{"Am7", "o221oo", "00", 0, "793777"});
    const Printout& paper = *printed.paper;
    const GPoint at = printed.at;
    const auto line = [&](const char* format, int x1, int y1, int x2, int y2) {
        return Format(format, x1, y1, x2, y2) + "\n";
    };
    // Six strings 7 units apart around the diagram's point, five frets across them and the nut over them; the strings
    // and frets have a second blank after some of their lengths.
    const char* string = "\n1 PU setlinewidth %d PU  %d PU %d PU  %d PU nosetlnt";
    const char* fret = "\n1 PU setlinewidth %d PU  %d PU  %d PU  %d PU nosetlnt";
    EXPECT_THAT(paper.text, HasSubstr(line(string, at.x - 14, at.y + 16, at.x - 14, at.y - 24)));
    EXPECT_THAT(paper.text, HasSubstr(line(string, at.x + 21, at.y + 16, at.x + 21, at.y - 24)));
    for (const int y : {8, 0, -8, -16, -24})
        EXPECT_THAT(paper.text, HasSubstr(line(fret, at.x - 14, at.y + y, at.x + 21, at.y + y)));
    EXPECT_THAT(paper.text, HasSubstr(line("\n3 PU setlinewidth %d PU %d PU %d PU %d PU nosetlnt", at.x - 14, at.y + 18,
                                           at.x + 21, at.y + 18) +
                                      "(Am7)"));
    // Its commands end in the line's end alone; only a finger and the name turn back to the music font.
    for (const char* text : {R"(\n\(o\) \S+ PU \S+ PU shti\n\()", R"(\n\(T\) \S+ PU \S+ PU shti\nsetmusicfont \n\n\()",
                             R"(\n\(Am7\) \S+ PU \S+ PU shti\nsetmusicfont \n\n)"})
        EXPECT_TRUE(std::regex_search(paper.text, std::regex(text))) << text;
    // Marks and fingers stand 3 units left of their strings, the thumb's "9" written "T"; the name 4 units a letter
    // left of the diagram's point.
    EXPECT_THAT(paper.text, HasSubstr(Format("\n(o) %d PU %d PU shti\n", at.x - 17, at.y + 22)));
    EXPECT_THAT(paper.text, HasSubstr(Format("\n(T) %d PU %d PU shti\n", at.x - 10, at.y - 34)));
    EXPECT_THAT(paper.text, HasSubstr(Format("\n(Am7) %d PU %d PU shti\n", at.x - 12, at.y + 39)));
    // A dot is the music font's letter D 0.4 spacings left of its string, the first fret's 8 units up and each
    // further one 8 lower; its x has six decimals.
    for (const auto& [string, y] : {std::pair{1, 0}, {2, 0}, {3, 8}}) {
        EXPECT_THAT(paper.text, HasSubstr(Format("\nsetmusicfont \n\n(D) %f PU %d PU shms \n\n",
                                                 at.x + (1 + string - 3 - 0.4) * 7, at.y + y)))
            << string;
    }
    EXPECT_EQ(paper.Count("(D) "), 3);
    EXPECT_THAT(paper.text, HasSubstr("(3)"));
    EXPECT_THAT(paper.text, HasSubstr("(o)"));
}

TEST(Printing, AChordDiagramsNameKeepsItsOwnBytes)
{
    const PrintedDiagram printed(ChordShape{"Si\xB0 (b5)", "x2323x", "00", 0, "713247"});
    const Printout& paper = *printed.paper;
    const GPoint at = printed.at;
    EXPECT_THAT(paper.text,
                HasSubstr(Format("\n(Si\xB0 \\(b5\\)) %d PU %d PU shti\nsetmusicfont \n\n", at.x - 4 * 8, at.y + 39)));
    paper.Look("chord-diagram-name");
}

TEST(Printing, AChordDiagramWithoutANameStillWritesItsEmptyName)
{
    const PrintedDiagram printed(ChordShape{"", "x32o1o", "00", 3, "732717"});
    const GPoint at = printed.at;
    EXPECT_THAT(printed.paper->text, HasSubstr(Format("\n() %d PU %d PU shti\nsetmusicfont \n\n", at.x, at.y + 36)));
}

/// Away from the nut the grid moves one string to the left under a thin top edge with its fret written at the right;
/// a barre is an arc over its strings just above the fret of its first string, and "00" draws none.
TEST(Printing, AChordDiagramShowsItsFretAwayFromTheNutAndItsBarre)
{
    struct Case {
        ChordShape shape;
        int left;                         ///< of the first string, from the diagram's point
        std::optional<GPoint> barreFrom;  ///< from the diagram's point
        int strings = 6;
    };
    // The middle string, or of an even number the one right of the middle, stands at the diagram's point; at the nut
    // the grid lies one spacing farther right.
    const Case kCases[] = {
        {{"F", "133211", "16", 0, "134211"}, -14, GPoint{-14, 20}},
        {{"Cm", "x1333o", "26", 3, "713497"}, -21, GPoint{-14, 17}},
        {{"G", "320003", "00", 3, "217773"}, -21, std::nullopt},
        {{"D7", "2o2o1", "00", 5, "2737"}, -14, std::nullopt, 5},
        {{"C", "oo23", "34", 0, "7723"}, -7, GPoint{7, 9}, 4},
        // Starting on a muted string, the barre keeps to the first fret and does not rise over the nut.
        {{"F", "x33211", "16", 0, "734211"}, -14, GPoint{-14, 17}},
    };
    for (const Case& row : kCases) {
        TestScore score;
        score.Write("C5/1");
        Figura& note = score.Figure(1, 0);
        ASSERT_TRUE(note.Attach(std::make_unique<DitaCorde>(row.shape)));
        const Printout paper;

        CurView().CurViewKind = ViewKind::Print;
        const GPoint at = note.GetSign(SignSlot::ChordDiagram)->GetShownPos();
        const int right = at.x + row.left + 7 * (row.strings - 1);
        EXPECT_THAT(paper.text, HasSubstr(Format("\n1 PU setlinewidth %d PU  %d PU %d PU  %d PU nosetlnt\n",
                                                 at.x + row.left, at.y + 16, at.x + row.left, at.y - 24)))
            << row.shape.name;
        if (row.shape.position == 0) {
            EXPECT_EQ(paper.Count(" fr) "), 0);
        } else {
            EXPECT_THAT(paper.text, HasSubstr(Format("\n1 PU setlinewidth %d PU %d PU %d PU %d PU nosetlnt\n",
                                                     at.x + row.left, at.y + 16, right, at.y + 16)));
            EXPECT_THAT(paper.text,
                        HasSubstr(Format("\n(%d fr) %d PU %d PU shti\n", row.shape.position, right + 5, at.y + 8)));
        }
        const std::string arc = row.barreFrom ? Format("\nnewpath \n%f PU %f PU moveto \n",
                                                       double(at.x + row.barreFrom->x), double(at.y + row.barreFrom->y))
                                              : "\nnewpath \n";
        EXPECT_EQ(paper.Count(arc), row.barreFrom ? 1 : 0) << row.shape.name;
        paper.Look("chord-diagram-" + row.shape.name);
    }
}

TEST(Printing, EmptyPagesHaveAllTheirStavesAndNoNotes)
{
    TestScore score;
    score.Write("C5/4");
    CurView().ShowPart(1);
    const Printout real;
    const Printout empty({.emptyPages = true});
    const std::string_view staff = " stroke \n";
    EXPECT_EQ(real.Count(staff), 1);
    EXPECT_EQ(empty.Count(staff), 8);
    EXPECT_EQ(empty.Count("PU shms"), real.Count("PU shms") - 1);
}

TEST(Printing, ANewBoxIsTenUnitsSquareAtTheCornerAndANewTextBoxCentresTwentyPointSwiss)
{
    const CasellaTxt text;
    const CasellaImg image;
    for (const Casella* box : std::initializer_list<const Casella*>{&text, &image}) {
        EXPECT_EQ(std::tuple(box->x, box->y, box->height, box->width, box->GetContent()),
                  std::tuple(0.0F, 0.0F, 10, 10, std::string()));
        EXPECT_EQ(std::pair(box->GetVU2Up(), box->GetVU2Rgt()), std::pair(10, 10));
    }
    EXPECT_EQ(text.alignment, Alignment::Centre);
    // The desktop's sans-serif face stands for the Swiss family.
    EXPECT_EQ(text.GetFont(), (SystemFont{.pointSize = 20}));
    EXPECT_EQ(Pagina().GetNumber(), 1);
}

TEST(Printing, FitsPicturesIntoTheirBoxesWithoutHavingShownThem)
{
    // As from a packed package: each picture is taken out of its pack for the while of its reading.
    struct Packed : ScorePackage {
        PackageFile FindPicture(const std::string& name) override
        {
            const Path file = folder / name;
            return {file, name == "red.png" && WriteFile(file, "red")};
        }
        std::optional<Picture> ReadPicture(const Path& file, int width, int height) override
        {
            sizes.emplace_back(width, height);
            return file.filename() == "red.png"
                       ? std::optional(Picture{100, 50, std::vector<std::uint32_t>(5000, 0xFFFF0000)})
                       : std::nullopt;
        }
        TemporaryFolder folder;
        std::vector<std::pair<int, int>> sizes;
    } package;
    const Provide<ScorePackage> installed(package);
    TestScore score;
    for (const auto& [name, x, width, height] :
         {std::tuple{"red.png", 80, 200, 200}, {"red.png", 400, 60, 20}, {"lost.png", 0, 9, 9}}) {
        auto box = std::make_unique<CasellaImg>();
        box->SetFileName(name);
        box->x = static_cast<float>(x);
        box->y = 80;
        box->width = width;
        box->height = height;
        CurPartitura().setup.pages.AddCasella(std::move(box), 1);
    }

    const Printout paper;
    for (const char* expected :
         {"\ngsave\n100.000000 PU 200.000000 PU translate \n\n200.000000 PU 100.000000 PU scale\n\n/picstr 100 string "
          "def\n",
          "\n500.000000 PU 100.000000 PU translate \n\n40.000000 PU 20.000000 PU scale\n\n",
          "\n100 50 8 [100 0 0 -50 0 50] {currentfile picstr readhexstring pop} bind image \n4c4c4c",
          "4c\n grestore\n"})
        EXPECT_NE(paper.text.find(expected), std::string::npos) << expected;
    paper.Look("fitted-pictures");
    EXPECT_TRUE(paper.IsInked({290, 290}) && !paper.IsInked({290, 190}));
    EXPECT_FALSE(FileExists(package.folder / "red.png")) << "the copy taken out is deleted again";
    // Each picture is read with all its pixels, not scaled to its box.
    using Size = std::pair<int, int>;
    EXPECT_THAT(package.sizes, testing::Each(Size{-1, -1}));
    EXPECT_EQ(package.sizes.size(), 2U);
}

TEST(Printing, StretchesAnImageScoresPageOverItsBox)
{
    struct Pages : ScorePackage {
        std::optional<Picture> ReadPicture(const Path& file, int width, int height) override
        {
            sizes.emplace_back(width, height);
            return file.filename() == "main1.png"
                       ? std::optional(Picture{33, 1, std::vector<std::uint32_t>(33, 0xFF000000)})
                       : std::nullopt;
        }
        std::vector<std::pair<int, int>> sizes;
    } package;
    const Provide<ScorePackage> installed(package);
    TestScore score;
    for (const char* name : {"main1.png", "main2.png"}) {
        auto box = std::make_unique<CasellaImg>();
        box->SetPageImage({Path("Image") / name, 33, 1});
        box->x = 30;
        box->y = 40;
        box->width = 300;
        box->height = 200;
        CurPartitura().setup.pages.AddCasella(std::move(box), 1);
    }

    const Printout paper;
    // In the page's own units and not fitted: an image score's pages fill the paper as its index measured them.
    const std::string expected = "\ngsave\n37.500000 50.000000 translate \n\n300.000000 200.000000 scale\n/picstr 33 "
                                 "string def\n33 1 8 [33 0 0 -1 0 1] {currentfile picstr readhexstring pop} bind "
                                 "image \n" +
                                 std::string(64, '0') + "\n00\n grestore\n";
    EXPECT_NE(paper.text.find(expected), std::string::npos) << "the box's corner at a zoom of 0.8";
    EXPECT_EQ(paper.Count("bind image"), 1) << "the second page's file cannot be read";
    using Size = std::pair<int, int>;
    EXPECT_THAT(package.sizes, testing::ElementsAre(Size{-1, -1}, Size{-1, -1}));
}

/// The grey of each pixel weighs red, green and blue as the eye does; the line ends count the pixels of the whole
/// picture, not those of its rows.
TEST(Printing, WritesThePixelsOfAPictureAsGreysWithALineEndAfterEvery32ndOfTheWhole)
{
    std::vector<std::uint32_t> pixels(40, 0xFFFFFFFF);
    pixels[0] = 0xFF0000FF;  // blue
    pixels[1] = 0xFF00FF00;  // green
    pixels[2] = 0xFFFF0000;  // red
    pixels[3] = 0xFF646464;  // an even grey keeps its value
    const Printout paper = PrintOnePage([&pixels](GPrint& printer) {
        printer.DrawFitted({0, 0}, 20, 2, Picture{20, 2, pixels});
    });
    const std::string data = "1c964c64" + std::string(56, 'f') + "\n" + std::string(16, 'f') + "\n grestore\n";
    EXPECT_THAT(paper.text, HasSubstr("bind image \n" + data));
}

TEST(Watermark, CarriesItsCodeWithCheckBytes)
{
    const std::string digits = "123456789";
    EXPECT_EQ(Crc8(std::vector<std::uint8_t>(digits.begin(), digits.end())), 0xA1);

    const Watermark mark(Watermark::Method::Pattern, {"ABCD", "01", "000042", "dist99"});
    const std::vector<std::uint8_t> pattern = mark.GetPattern();
    ASSERT_EQ(pattern.size(), 20U);
    EXPECT_THAT(std::span(pattern).first(4), ElementsAre(0xE5, 0x04, 0x20, 0xC4));
    EXPECT_EQ(pattern[18], Crc8(std::span(pattern).subspan(13, 5)));
    EXPECT_THAT(mark.BuildWatermarkAngles(Watermark::Publisher), ElementsAre(3, 7, 5, 3, 15, 7));

    // Only the first four characters of each part count, and six of the distributor.
    const Watermark longer(Watermark::Method::Pattern, {"ABCDE", "01", "0000429", "dist99 and more"});
    EXPECT_EQ(longer.GetPattern(), pattern);
}

TEST(Watermark, APartShorterThanItsPlacesIsFilledUpWithZeros)
{
    // "0" and "1" are the 53rd and 54th characters; the two places after them count as 0.
    const Watermark mark(Watermark::Method::Angles, {"ABCD", "01", "000042", "dist99"});
    EXPECT_THAT(mark.BuildWatermarkAngles(Watermark::Kind), ElementsAre(-18 + 13, -18 + 7, -18 + 6, -18, -18, -18));
    EXPECT_EQ(mark.BuildWatermarkAngles(Watermark::Distributor).size(), 9U);
}

constexpr int kWatermarkedWidth = 480;
constexpr int kWatermarkedLeft = 100;

/// Two five-line staves of one page, one of each part of a pair, watermarked by slanted lines; the first staff of a
/// part's page sets the height that the slanted lines pass at their anchors.
Watermark PairMark()
{
    return Watermark(Watermark::Method::Angles, {"ABCD", "01", "000042", "dist99"});
}

std::string PrintWatermarkedPair(int firstBottom, int secondBottom)
{
    const Watermark mark = PairMark();
    return PrintedAlone([&](GPrint& printer) {
        StaffPrinter staves(printer, mark, false);
        staves.BeginPage();
        staves.Print({{kWatermarkedLeft, firstBottom}, kWatermarkedWidth, 5}, 0);
        staves.Print({{kWatermarkedLeft, secondBottom}, kWatermarkedWidth, 5}, 1);
    });
}

TEST(Watermark, TwoStavesOfOnePairOfPartsHaveTheirGapsOnTheSameSlantedLines)
{
    const Watermark mark = PairMark();
    constexpr int kWidth = kWatermarkedWidth;
    constexpr int kLeft = kWatermarkedLeft;
    const std::string printed = PrintWatermarkedPair(500, 380);
    constexpr int kReference = 500 + 24;
    struct Slant {
        double anchor;
        double tangent;
    };
    std::vector<Slant> slants;
    for (const auto& [part, fromLeft] : {std::pair(Watermark::Publisher, true), std::pair(Watermark::Kind, false)}) {
        int place = 0;
        for (const int angle : mark.BuildWatermarkAngles(part)) {
            const double inset = double(kWidth) * ++place / 24;
            slants.push_back({fromLeft ? inset : kWidth - inset, std::tan(angle * std::numbers::pi / 180)});
        }
    }
    static const std::regex gap(R"(\n(-?[\d.]+) PU (-?\d+) PU moveto 0.6 PU 0 rlineto\n)");
    std::map<std::size_t, std::set<int>> stavesOfSlant;
    for (auto match = std::sregex_iterator(printed.begin(), printed.end(), gap); match != std::sregex_iterator();
         ++match) {
        const double x = std::stod((*match)[1]) - kLeft;
        const int y = std::stoi((*match)[2]);
        const auto on = std::ranges::find_if(slants, [&](const Slant& slant) {
            return std::abs(slant.anchor + slant.tangent * (kReference - y) - x) < 0.01;
        });
        ASSERT_NE(on, slants.end()) << match->str();
        stavesOfSlant[static_cast<std::size_t>(on - slants.begin())].insert(y >= 500 ? 0 : 1);
    }
    EXPECT_TRUE(std::ranges::any_of(stavesOfSlant, [](const auto& slant) { return slant.second.size() == 2; }));
}

/// Far from the height that the slanted lines pass their anchors at, most of them leave the staff: those gaps are not
/// drawn at all, and the white of the others stays on the lines.
TEST(Watermark, GapsStayOnTheirLinesWhereTheSlantedLinesLeaveTheStaff)
{
    constexpr int kWidth = kWatermarkedWidth;
    constexpr int kLeft = kWatermarkedLeft;
    const std::string printed = PrintWatermarkedPair(2500, 100);
    static const std::regex gap(R"(\n(-?[\d.]+) PU (-?\d+) PU moveto 0.6 PU 0 rlineto\n)");
    std::map<bool, int> gaps;
    for (auto match = std::sregex_iterator(printed.begin(), printed.end(), gap); match != std::sregex_iterator();
         ++match) {
        const double x = std::stod((*match)[1]);
        EXPECT_GT(x, kLeft) << match->str();
        EXPECT_LT(x, kLeft + kWidth) << match->str();
        ++gaps[std::stoi((*match)[2]) >= 2500];
    }
    EXPECT_GT(gaps[true], gaps[false]);
}

TEST(Watermark, InTheFullScoreEachPartsSecondStaffCarriesTheOtherPairOnItsOwnSlantedLines)
{
    const Watermark mark(Watermark::Method::Angles, {"ABCD", "01", "000042", "dist99"});
    constexpr int kWidth = 480;
    constexpr int kLeft = 100;
    // Two parts of two staves: the first staff of each part has index 0, the second index 1.
    constexpr int kStaves[] = {500, 380, 260, 140};
    const std::string printed = PrintedAlone([&](GPrint& printer) {
        StaffPrinter staves(printer, mark, true);
        staves.BeginPage();
        for (int staff = 0; staff < 4; ++staff)
            staves.Print({{kLeft, kStaves[staff]}, kWidth, 5}, staff % 2);
    });
    const auto slants = [&](Watermark::Part left, Watermark::Part right) {
        std::vector<std::pair<double, double>> found;
        for (const auto& [part, fromLeft] : {std::pair(left, true), std::pair(right, false)}) {
            int place = 0;
            for (const int angle : mark.BuildWatermarkAngles(part)) {
                const double inset = double(kWidth) * ++place / 24;
                found.emplace_back(fromLeft ? inset : kWidth - inset, std::tan(angle * std::numbers::pi / 180));
            }
        }
        return found;
    };
    // Each kind of staff passes its slanted lines through the top line of the first staff of its kind.
    const auto first = slants(Watermark::Publisher, Watermark::Kind);
    const auto second = slants(Watermark::Distributor, Watermark::Number);
    static const std::regex gap(R"(\n(-?[\d.]+) PU (-?\d+) PU moveto 0.6 PU 0 rlineto\n)");
    std::array<int, 4> gaps{};
    for (auto match = std::sregex_iterator(printed.begin(), printed.end(), gap); match != std::sregex_iterator();
         ++match) {
        const double x = std::stod((*match)[1]) - kLeft;
        const int y = std::stoi((*match)[2]);
        const int staff =
            static_cast<int>(std::ranges::find_if(kStaves, [y](int base) { return y >= base; }) - kStaves);
        const bool isSecond = staff % 2 == 1;
        const int reference = (isSecond ? kStaves[1] : kStaves[0]) + 24;
        EXPECT_TRUE(std::ranges::any_of(isSecond ? second : first, [&](const auto& slant) {
            return std::abs(slant.first + slant.second * (reference - y) - x) < 0.01;
        })) << match->str();
        ++gaps.at(staff);
    }
    EXPECT_THAT(gaps, testing::Each(testing::Gt(0)));
}

/// The gaps of the angle method as the copies' reader finds them: for every staff, in thousandths of a unit along the
/// page and at the height of its line.
std::set<std::pair<long, int>> ReadGaps(const std::string& printed)
{
    static const std::regex gap(R"((?:^|\n)(-?[\d.]+) PU (-?\d+) PU moveto 0.6 PU 0 rlineto(?=\n))");
    std::set<std::pair<long, int>> gaps;
    for (auto match = std::sregex_iterator(printed.begin(), printed.end(), gap); match != std::sregex_iterator();
         ++match)
        gaps.emplace(std::lround(std::stod((*match)[1]) * 1000), std::stoi((*match)[2]));
    return gaps;
}

TEST(Watermark, EachLineOfAStaffHasTheGapsThatItsPlaceAndTheParityOfItsAnglesChoose)
{
    const Watermark mark(Watermark::Method::Angles, {"ABCD", "01", "000042", "dist99"});
    constexpr int kWidth = 480;
    constexpr int kLeft = 100;
    struct Staff {
        int index;
        int base;
    };
    // Where a reader of the mark looks for the gaps of a page whose staves come in this order.
    const auto expectGaps = [&](bool isFullScore, const std::vector<Staff>& staves) {
        std::set<std::pair<long, int>> gaps;
        std::array<std::optional<int>, 2> references;
        int toggle = isFullScore ? -1 : 0;
        for (const auto& [index, base] : staves) {
            const bool second = isFullScore ? index == 1 : index >= 5 && index <= 9;
            std::optional<int>& reference = references[isFullScore && second];
            if (isFullScore ? !reference : index % 5 == 0)
                reference = base + 24;
            if (isFullScore && index != 1)
                toggle = toggle == 0 ? 1 : 0;
            const std::array parts = second ? std::array{Watermark::Distributor, Watermark::Number}
                                            : std::array{Watermark::Publisher, Watermark::Kind};
            for (int line = 0; line < 5; ++line) {
                const int y = base + 6 * line;
                const int place = line + 5 * toggle + 5 * index;
                for (std::size_t table = 0; table < parts.size(); ++table) {
                    int anchor = 0;
                    for (const int angle : mark.BuildWatermarkAngles(parts[table])) {
                        const double inset = double(kWidth) * ++anchor / 24;
                        const bool sameParity = (angle % 2 + 2) % 2 == (place % 2 + 2) % 2;
                        if (sameParity == second)
                            continue;
                        const double along = (table == 0 ? inset : kWidth - inset) +
                                             std::tan(angle * std::numbers::pi / 180) * (*reference - y);
                        // A gap beside the staff would cut nothing.
                        if (along > 0 && along < kWidth)
                            gaps.emplace(std::lround((kLeft + along) * 1000), y);
                    }
                }
            }
        }
        return gaps;
    };
    const auto printGaps = [&](bool isFullScore, const std::vector<Staff>& staves) {
        return ReadGaps(PrintedAlone([&](GPrint& printer) {
            StaffPrinter printed(printer, mark, isFullScore);
            printed.BeginPage();
            for (const auto& [index, base] : staves)
                printed.Print({{kLeft, base}, kWidth, 5}, index);
        }));
    };

    // A part's page: each group of five staves passes its slanted lines through the top line of its first staff,
    // and the second group carries the other pair.
    std::vector<Staff> part;
    for (int index = 0; index < 12; ++index)
        part.push_back({index, 800 - 60 * index});
    EXPECT_EQ(printGaps(false, part), expectGaps(false, part));
    // The full score: two parts of two staves and one of three.
    const std::vector<Staff> score{{0, 800}, {1, 740}, {0, 680}, {1, 620}, {0, 560}, {1, 500}, {2, 440}};
    EXPECT_EQ(printGaps(true, score), expectGaps(true, score));
    EXPECT_GT(expectGaps(true, score).size(), 100U);
}

TEST(Watermark, APatternStaffsLinesAreStrokedWithItsFirstSegment)
{
    TestScore score;
    WatermarkCode code;
    code.SetPublisher("ABCD");
    code.SetType(WatermarkCode::Type::StaffModulation);
    code.SetFlag(true);
    const Printout paper({}, code);
    const std::size_t staff = paper.text.find("0.7 subinch setlinewidth\n0.2 PU setlinewidth\n");
    ASSERT_NE(staff, std::string::npos);
    const std::size_t pattern = paper.text.find("patternline", staff);
    ASSERT_NE(pattern, std::string::npos);
    const std::string path = paper.text.substr(staff, pattern - staff);
    EXPECT_EQ(std::ranges::count(path, '\n'), 2 + 2 * 5);
    EXPECT_THAT(path, Not(HasSubstr("stroke")));
}

TEST(Watermark, TellsCopiesApartOnFiveLineStavesOnly)
{
    TestScore score;
    for (const auto type : {WatermarkCode::Type::StaffModulation, WatermarkCode::Type::LineHiding}) {
        const auto print = [type](std::string_view publisher) {
            WatermarkCode code;
            code.SetPublisher(publisher);
            code.SetType(type);
            code.SetFlag(true);
            return Printout({}, code);
        };
        score.Part().SetStaffLines(0, 5);
        EXPECT_FALSE(print("ABCD").LooksLike(print("ABCE")));
        for (const int lines : {4, 6}) {
            score.Part().SetStaffLines(0, lines);
            const Printout other = print("ABCD");
            EXPECT_TRUE(other.LooksLike(Printout())) << lines;
            // Such a staff still turns to the gaps' white and width, and back to black.
            if (type == WatermarkCode::Type::LineHiding) {
                EXPECT_THAT(other.text,
                            HasSubstr(" stroke \n1 1 1 setrgbcolor \n0.4 PU setlinewidth\n0 0 0 setrgbcolor \n"));
            }
        }
    }
    // Any type but 0 hides the code in the angles of the lines.
    score.Part().SetStaffLines(0, 5);
    const auto ofType = [](int type) {
        WatermarkCode code;
        code.SetPublisher("ABCD");
        code.SetType(static_cast<WatermarkCode::Type>(type));
        code.SetFlag(true);
        return Printout({}, code);
    };
    const Printout other = ofType(2);
    EXPECT_TRUE(other.LooksLike(ofType(1)));
    EXPECT_FALSE(other.LooksLike(ofType(0)));
}

TEST(Printing, StartsTheViewerOnlyOnAWholeFile)
{
    struct Desktop : FileAssociations, Launcher {
        std::vector<Arguments> started;
        std::optional<Arguments> FindOpenCommand(const std::string&) override { return Arguments{"viewer"}; }
        Outcome StartWatched(const Arguments& arguments, std::chrono::milliseconds) override
        {
            started.push_back(arguments);
            return Outcome::Running;
        }
    } desktop;
    const Provide<FileAssociations> associations(desktop);
    const Provide<Launcher> launcher(desktop);
    TestScore score;
    const TemporaryFolder folder;
    const Path awkward = folder / "my \"scores\"";
    StoreDirVariable(kScoreDirVariable, awkward);

    EXPECT_FALSE(PrintPages(CurPartitura()));
    ASSERT_EQ(EnsureDir(awkward), DirReady::Yes);
    {
        const FailingDisk full(1);
        EXPECT_FALSE(PrintPages(CurPartitura()));
    }
    EXPECT_THAT(score.prompts.messages, testing::Each("Can't open veltaPS.ps for writing"));
    EXPECT_TRUE(std::filesystem::is_empty(awkward));

    EXPECT_TRUE(PrintPages(CurPartitura()));
    EXPECT_THAT(desktop.started, ElementsAre(Arguments{"viewer", awkward / "veltaPS.ps"}));
}

TEST(Printing, AsksForItsSettingsWithThePackagesWatermarkSwitchedOn)
{
    struct Host : PrintHost {
        WatermarkCode GetWatermarkCode(int part) override
        {
            WatermarkCode code;
            code.SetPublisher(Format("P%03d", part));
            return code;
        }
        bool RunPrintDialog(PrintJobSettings&, WatermarkCode& code) override
        {
            asked = code;
            return false;
        }
        std::optional<WatermarkCode> asked;
    } host;
    const Provide<PrintHost> provided(host);
    TestScore score;
    const TemporaryFolder folder;
    StoreDirVariable(kScoreDirVariable, folder.GetPath());

    EXPECT_FALSE(PrintPages(CurPartitura())) << "turned down";
    ASSERT_TRUE(host.asked);
    EXPECT_TRUE(host.asked->GetFlag());
    EXPECT_EQ(host.asked->GetPublisher(), "P000") << "the full score";
    EXPECT_FALSE(std::filesystem::exists(folder / "veltaPS.ps"));
}

// Without a score folder the print file goes to the program's own temporary folder, where no other program prints.
TEST(Printing, WithoutAScoreFolderPrintsIntoTheProgramsOwnFolder)
{
    const std::optional<Path> scores = GetDirVariable(kScoreDirVariable);
    StoreDirVariable(kScoreDirVariable, {});
    EXPECT_EQ(GetPrintFile(), GetOwnTempDir() / "veltaPS.ps");
    StoreDirVariable(kScoreDirVariable, scores.value_or(Path()));
}

TEST(Printing, SaysWhyTheViewerDidNotStart)
{
    struct Desktop : FileAssociations, Launcher {
        std::optional<Arguments> command;
        Outcome outcome = Outcome::NotStarted;
        std::optional<Arguments> FindOpenCommand(const std::string&) override { return command; }
        std::string GetOpenCommand(const std::string& extension) override { return extension + "-viewer -p \" \""; }
        Outcome StartWatched(const Arguments&, std::chrono::milliseconds) override { return outcome; }
    } desktop;
    const Provide<FileAssociations> associations(desktop);
    const Provide<Launcher> launcher(desktop);
    TestScore score;
    const TemporaryFolder folder;
    StoreDirVariable(kScoreDirVariable, folder.GetPath());
    struct Case {
        std::optional<Arguments> command;
        Outcome outcome;
        std::string message;
    };
    const std::string print = PathToText(std::filesystem::absolute(folder / "veltaPS.ps"));
    for (const auto& [command, outcome, message] :
         {Case{std::nullopt, Outcome::NotStarted, "No program associated with the PS extension:\n"},
          Case{Arguments{}, Outcome::NotStarted, "No program is correctly associated with the PS extension:\n"},
          Case{Arguments{"viewer", "-p"}, Outcome::NotStarted, "Impossible to Execute, ps!\nps-viewer -p \" \""},
          Case{Arguments{"viewer", "-p"}, Outcome::Failed,
               "The viewer viewer could not show the print.\nThe PostScript file is " + print}}) {
        score.prompts.StartOver();
        desktop.command = command;
        desktop.outcome = outcome;
        PrintPages(CurPartitura());
        EXPECT_THAT(score.prompts.messages, ElementsAre(message));
        EXPECT_THAT(score.prompts.captions, ElementsAre("Error")) << message;
        EXPECT_THAT(score.prompts.icons, ElementsAre(Icon::Warning)) << message;
        EXPECT_TRUE(std::filesystem::exists(folder / "veltaPS.ps")) << message;
    }
}

/// The desktop's viewer of PostScript cannot start: the user is shown its command line as registered.
TEST(Printing, ShowsTheRegisteredCommandOfAViewerThatCannotStart)
{
    // A program that is there, and whose interpreter is not.
    const TemporaryFolder programs;
    const Path viewer = programs / "viewer";
    ASSERT_TRUE(WriteFile(viewer, "#!/no/such/interpreter\n"));
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    RegisterDesktopEntry("partora-pages", "application/postscript",
                         "Name=Pages\nExec=" + viewer.native() + " --page \"%f\" %U\n");
    TestScore score;
    const TemporaryFolder folder;
    StoreDirVariable(kScoreDirVariable, folder.GetPath());
    PrintPages(CurPartitura());
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("Impossible to Execute, ps!\n" + viewer.native() + " --page \" \"  "));
    std::filesystem::remove(Path(std::getenv("XDG_CONFIG_HOME")) / "mimeapps.list");
}

}  // namespace
}  // namespace partora

namespace partora {
namespace {

/// A beam's quadrilateral on paper: its edge from (left, leftEdge) to (right, rightEdge), at the stems' x.
struct PrintedBeam {
    double left;
    double right;
    double leftEdge;
    double rightEdge;
};

std::vector<PrintedBeam> FindBeams(const std::string& text)
{
    static const std::regex beam(
        R"(newpath \n (\S+) PU (\S+) PU moveto (\S+) PU (\S+) PU lineto \n\n)"
        R"( (\S+) PU (\S+) PU lineto (\S+) PU (\S+) PU lineto \n\nclosepath fill \n\nstroke \n\n)");
    std::vector<PrintedBeam> beams;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), beam); match != std::sregex_iterator(); ++match) {
        const auto number = [&](int index) { return std::stod((*match)[index]); };
        beams.push_back({number(1), number(3), number(2), number(4)});
    }
    return beams;
}

/// The beams of the score on paper, `look` naming the picture kept of it. The view is the print view afterwards, so
/// that the figures answer where they were printed.
std::vector<PrintedBeam> PrintBeams(const char* look = nullptr)
{
    const Printout paper;
    if (look)
        paper.Look(look);
    CurView().CurViewKind = ViewKind::Print;
    return FindBeams(paper.text);
}

/// The two lines of each hairpin on paper, as (narrow end, wide end) pairs in the order they were written.
std::vector<std::array<GPoint, 4>> FindHairpins(const std::string& text)
{
    static const std::regex hairpin(R"(\[\] 0 setdash\n (-?\d+) PU (-?\d+) PU (-?\d+) PU (-?\d+) PU lnt \n\n)"
                                    R"( (-?\d+) PU (-?\d+) PU (-?\d+) PU (-?\d+) PU lnt \n\nstroke\n\[\] 0 setdash\n)");
    std::vector<std::array<GPoint, 4>> hairpins;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), hairpin); match != std::sregex_iterator();
         ++match) {
        const auto point = [&](int index) {
            return GPoint{std::stoi((*match)[index]), std::stoi((*match)[index + 1])};
        };
        hairpins.push_back({point(1), point(3), point(5), point(7)});
    }
    return hairpins;
}

TEST(Printing, AHairpinIsClosedOnlyWhereItBeginsOrEnds)
{
    TestScore score;
    std::string music = "C5/1";
    for (int measure = 2; measure <= 24; ++measure)
        music += " | C5/1";
    score.Write(music);
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Figure(1, 0), score.Figure(12, 0)));
    ASSERT_TRUE(score.Join(Cmd::Diminuendo, score.Figure(14, 0), score.Figure(24, 0)));
    const Printout paper;
    paper.Look("hairpins");
    const auto hairpins = FindHairpins(paper.text);
    ASSERT_GE(hairpins.size(), 4U) << "each hairpin should cross at least one line break";
    const auto isClosed = [](const std::array<GPoint, 4>& lines) { return lines[0] == lines[2]; };
    // Each segment's lines run from its narrow end, which is on the left of a crescendo.
    const auto opensRight = [](const std::array<GPoint, 4>& lines) { return lines[0].x < lines[1].x; };
    std::string shapes;
    for (const auto& lines : hairpins)
        shapes += std::string(opensRight(lines) ? "<" : ">") + (isClosed(lines) ? "closed " : "open ");
    const int crescendoSegments = static_cast<int>(std::ranges::count_if(hairpins, opensRight));
    std::string expected = "<closed ";
    for (int i = 1; i < crescendoSegments; ++i)
        expected += "<open ";
    for (int i = crescendoSegments + 1; i < std::ssize(hairpins); ++i)
        expected += ">open ";
    EXPECT_EQ(shapes, expected + ">closed ");
    // A half open end is a quarter of the opening from each line of the wide end.
    for (const auto& lines : hairpins) {
        const int opening = lines[1].y - lines[3].y;
        if (!isClosed(lines)) {
            EXPECT_EQ(lines[0].y - lines[3].y, static_cast<int>(0.75 * opening));
            EXPECT_EQ(lines[2].y - lines[3].y, static_cast<int>(0.25 * opening));
        }
    }
}

/// The runs of thin lines that end with a "stroke" line, each line as its two ends.
std::vector<std::vector<std::pair<GPoint, GPoint>>> FindStrokedLines(const std::string& text)
{
    static const std::regex line(R"( ?(-?\d+) PU (-?\d+) PU (-?\d+) PU (-?\d+) PU lnt )");
    std::vector<std::vector<std::pair<GPoint, GPoint>>> runs;
    std::vector<std::pair<GPoint, GPoint>> run;
    for (const std::string_view text_line : SplitLines(text)) {
        std::cmatch match;
        if (std::regex_match(text_line.begin(), text_line.end(), match, line)) {
            const auto number = [&](int index) { return std::stoi(match[index]); };
            run.emplace_back(GPoint{number(1), number(2)}, GPoint{number(3), number(4)});
            continue;
        }
        // Each line of a symbol is followed by an empty one.
        if (text_line.empty())
            continue;
        if (text_line == "stroke" && !run.empty())
            runs.push_back(run);
        run.clear();
    }
    return runs;
}

TEST(Printing, AnArrowsHeadIsTwoThirdsOfItsLengthAndAtMostTwenty)
{
    TestScore score;
    score.Write("C5/32 D5 E5 F5 G5 A5 B5 C6 C5 D5 E5 F5 G5 A5 B5 C6 r/2 r/4 | C5/1 | C5/1");
    ASSERT_TRUE(score.Join(Cmd::Arrow, score.Figure(1, 0), score.Figure(1, 1)));
    ASSERT_TRUE(score.Join(Cmd::Arrow, score.Figure(2, 0), score.Figure(3, 0)));
    const Printout paper;
    std::vector<int> lengths;
    for (const auto& lines : FindStrokedLines(paper.text)) {
        if (lines.size() != 3)
            continue;
        // From the tip back to the tail, then to the ends of the two barbs.
        const auto& [tip, tail] = lines[0];
        const int length = tip.x - tail.x;
        lengths.push_back(length);
        for (const auto& barb : {lines[1], lines[2]}) {
            EXPECT_EQ(barb.first, tip);
            EXPECT_EQ(barb.second.x, tip.x - std::min(2 * length / 3, 20)) << length;
        }
        EXPECT_NEAR(lines[1].second.y + lines[2].second.y, 2 * tip.y, 1) << "the barbs lie either side of the shaft";
    }
    ASSERT_EQ(lengths.size(), 2U);
    EXPECT_LT(lengths[0], 30) << "the short arrow should be too short for a head of 20";
    EXPECT_GT(lengths[1], 30);
}

/// The lines that a spanner prints, in order, for one segment of its own at (100, 200), `width` long.
std::vector<std::pair<GPoint, GPoint>> PrintedLines(IntEsteso& spanner, int width, std::string* text = nullptr)
{
    spanner.Segments() = {Segm{.pos = {100, 200}, .width = width, .height = 24, .starts = true, .ends = true}};
    const std::string printed = PrintedAlone([&](GPrint& printer) { Print(printer, spanner); });
    if (text)
        *text = printed;
    std::vector<std::pair<GPoint, GPoint>> lines;
    for (const std::string_view line : SplitLines(printed)) {
        if (line.ends_with(" lnt ")) {
            for (const auto& run : FindStrokedLines(std::string(line) + "\nstroke\n"))
                lines.insert(lines.end(), run.begin(), run.end());
        }
    }
    return lines;
}

TEST(Printing, ShortLinesOfSpannersEndWhereTheirSegmentEnds)
{
    using Line = std::pair<GPoint, GPoint>;
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/1");
    const auto join = [&](Cmd command) -> IntEsteso& {
        EXPECT_TRUE(score.Join(command, score.Figure(1, 0), score.Figure(1, 3)));
        return *std::prev(score.Part().GetSpanners().end());
    };

    // An octave line too short for a dash has its hook at its end, left of where a dash would begin.
    IntEsteso& octave = join(Cmd::Octave8va);
    const GlyphMetrics& sign = GetMetrics(glyph::kOctave8va);
    const int signWidth = sign.left + sign.right;
    const GPoint hook =
        GPoint{100, 200} + GetMetrics(glyph::kOctaveLineAbove).ref + GPoint{signWidth + 4, sign.up + sign.down};
    EXPECT_THAT(PrintedLines(octave, signWidth + 4),
                ElementsAre(Line{hook, hook - GPoint{0, 9}}, Line{hook, hook - GPoint{9, 0}}));

    // A pedal line shorter than its sign runs back from the sign's end to its own.
    IntEsteso& pedal = join(Cmd::PedalLine);
    pedal.SetUpDown(false);
    const GPoint pedalStart = GPoint{100, 200} + GetMetrics(glyph::kPedalLineBelow).ref;
    EXPECT_THAT(PrintedLines(pedal, 10), ElementsAre(Line{pedalStart + GPoint{26, 0}, pedalStart + GPoint{10, 0}}));

    // The first wave of a wavy line stands left of its reference by the whole of its step back.
    IntEsteso& wave = join(Cmd::Wave);
    std::string waves;
    PrintedLines(wave, 36, &waves);
    const GPoint first = GPoint{100, 200} + GetMetrics(glyph::kLineWave).ref;
    EXPECT_THAT(waves,
                testing::StartsWith(Format("(r) %d PU %d PU shms \n\n", static_cast<int>(first.x - 7.2), first.y)));
}

TEST(Printing, TheSignsOfTrillAndPedalLinesHaveTheirPenAtTheLinesReference)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/1");
    const auto join = [&](Cmd command) -> IntEsteso& {
        EXPECT_TRUE(score.Join(command, score.Figure(1, 0), score.Figure(1, 3)));
        return *std::prev(score.Part().GetSpanners().end());
    };
    const auto shown = [](Glyph glyph, GPoint pen) {
        return Format("(%c) %d PU %d PU shms \n\n", static_cast<char>(glyph.code), pen.x, pen.y);
    };
    std::string printed;

    // The trill sign, then its waves from the wave's own reference.
    PrintedLines(join(Cmd::TrillLine), 48, &printed);
    const GPoint waves = GPoint{100, 200} + GetMetrics(glyph::kTrillLineWave).ref;
    EXPECT_THAT(printed,
                testing::StartsWith(shown(glyph::kTrill, GPoint{100, 200} + GetMetrics(glyph::kTrillLineSign).ref) +
                                    shown(glyph::kLineWave, waves + GPoint{2, 0})));

    // The pedal sign level with its line, which the release sign ends.
    for (const bool above : {true, false}) {
        IntEsteso& pedal = join(Cmd::PedalLine);
        pedal.SetUpDown(above);
        const GPoint pen = GPoint{100, 200} + GetMetrics(above ? glyph::kPedalLineAbove : glyph::kPedalLineBelow).ref;
        PrintedLines(pedal, 60, &printed);
        EXPECT_EQ(printed, shown(glyph::kPedalDown, pen) +
                               Format(" %d PU %d PU %d PU %d PU lnt \n\n", pen.x + 26, pen.y, pen.x + 60, pen.y) +
                               shown(glyph::kPedalRelease, pen + GPoint{60, 0} + GetMetrics(glyph::kPedalRelease).ref) +
                               "stroke\n[] 0 setdash\n")
            << above;
    }
}

TEST(Printing, AChangeOfReferenceWritesItsTextAndRiseWhereItStartsAndItsLineInEverySegment)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/1");
    ASSERT_TRUE(
        score.Join(MakeCommand(Cmd::RefrainChange, {{kArgValue, '2'}}), score.Figure(1, 0), score.Figure(1, 3)));
    IntEsteso& change = *std::prev(score.Part().GetSpanners().end());
    ASSERT_EQ(change.GetKind(), Kind::CambioRit);
    const GPoint foot = GPoint{100, 200} + GetMetrics(glyph::kRefrainLine).ref;
    const GPoint top = foot + GPoint{0, 16};
    const GPoint text = GPoint{100, 200} + GetMetrics(glyph::kRefrainText).ref;
    const auto line = [](GPoint from, GPoint to) {
        return Format(" %d PU %d PU %d PU %d PU lnt \n\n", from.x, from.y, to.x, to.y);
    };
    for (const bool starts : {true, false}) {
        change.Segments() = {Segm{.pos = {100, 200}, .width = 60, .height = 16, .starts = starts, .ends = true}};
        const std::string printed = PrintedAlone([&](GPrint& printer) { Print(printer, change); });
        // No dash pattern and no stroke of its own.
        const std::string expected =
            (starts ? Format("(2 .) %d PU %d PU shti \n\nsetmusicfont \n\n", text.x, text.y) + line(foot, top) : "") +
            line(top, top + GPoint{60, 0});
        EXPECT_EQ(printed, expected) << starts;
    }
}

TEST(Printing, HairpinsAndBendsBeginWithTheirDashesAndASpannerWithoutASegmentPrintsNothing)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/1");
    for (const auto& [command, style, dashes] : {std::tuple(Cmd::Crescendo, LineStyle::Dashed, "[5 5] 0 setdash\n"),
                                                 std::tuple(Cmd::Crescendo, LineStyle::Dotted, "[1 3] 0 setdash\n"),
                                                 std::tuple(Cmd::Bend, LineStyle::Dashed, "[5 5] 0 setdash\n"),
                                                 std::tuple(Cmd::Bend, LineStyle::Solid, "[] 0 setdash\n")}) {
        ASSERT_TRUE(score.Join(command, score.Figure(1, 0), score.Figure(1, 3)));
        IntEsteso& spanner = *std::prev(score.Part().GetSpanners().end());
        spanner.SetLineStyle(style);
        std::string printed;
        PrintedLines(spanner, 60, &printed);
        EXPECT_THAT(printed, testing::StartsWith(dashes)) << static_cast<int>(command);
        EXPECT_THAT(printed, testing::EndsWith("stroke\n[] 0 setdash\n"));
        spanner.Segments().clear();
        EXPECT_EQ(PrintedAlone([&](GPrint& printer) { Print(printer, spanner); }), "");
    }
}

TEST(Printing, ATupletBracketDrawsItsLinesFromItsLeftEndToItsRightEnd)
{
    using Line = std::pair<GPoint, GPoint>;
    TestScore score;
    score.Write("C5/8 D5 E5 r/8 r/2");
    ASSERT_TRUE(score.Join(MakeCommand(Cmd::Tuplet, {{kArgValue, 3}}), score.Figure(1, 0), score.Figure(1, 2)));
    auto& tuplet = static_cast<LegatQuadra&>(*score.Part().GetSpanners().begin());
    // Beamed notes leave it out; these ask for it.
    tuplet.SetTupleLine(false);
    const GlyphMetrics& bracket = GetMetrics(glyph::kTupletBracket);
    const int number = MeasureText("3", FontSlot::Text).right;
    const int a = tuplet.GetStartFigure()->GetBaseExtents().left;
    const int e = tuplet.GetEndFigure()->GetBaseExtents().right;
    const int gap = 100 + (60 - 2 * number) / 2;
    for (const bool above : {true, false}) {
        tuplet.SetUpDown(above);
        const int y = above ? 200 : 200 + bracket.right;
        const int corner = above ? y + bracket.left : y;
        const int end = above ? y : y + bracket.left;
        EXPECT_THAT(PrintedLines(tuplet, 60),
                    ElementsAre(Line{{100 - a, end}, {100 - a, corner}}, Line{{100 - a, corner}, {gap, corner}},
                                Line{{gap + 2 * number, corner}, {160 + e, corner}},
                                Line{{160 + e, corner}, {160 + e, end}}))
            << above;
    }
    // Without its line, only the number.
    tuplet.SetTupleLine(true);
    std::string printed;
    EXPECT_THAT(PrintedLines(tuplet, 60, &printed), testing::IsEmpty());
    EXPECT_THAT(printed, testing::ContainsRegex("^\\(3\\) [0-9]+ PU [0-9]+ PU shti"));
    EXPECT_THAT(printed, testing::EndsWith("stroke\n[] 0 setdash\n"));
}

TEST(Printing, ABendRisesFromItsReferenceAndRunsAsLongAsItsSegment)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    ASSERT_TRUE(score.Join(Cmd::Bend, score.Figure(1, 0), score.Figure(1, 2)));
    IntEsteso& bend = *score.Part().GetSpanners().begin();
    const GlyphMetrics& bracket = GetMetrics(glyph::kTupletBracket);
    const GPoint ref = bracket.ref;
    const int rise = bracket.left;
    const auto at = [](GPoint point) { return Format("%d PU %d PU", point.x, point.y); };
    for (const bool above : {true, false}) {
        bend.SetUpDown(above);
        std::string printed;
        PrintedLines(bend, 60, &printed);
        std::string expected = "[] 0 setdash\n";
        if (above) {
            const GPoint a = GPoint{100, 200} + ref;
            const GPoint b = a + GPoint{0, rise};
            const GPoint k = a + GPoint{60, rise};
            expected += Format(" %s %s lnt \n\n", at(a), at(b)) + Format(" %s moveto \n\n", at(b)) +
                        " 0.5 PU setlinewidth \n\n" + Format(" %s lineto \n\n", at(k)) +
                        Format(" %s lineto \n\n", at(k - GPoint{0, rise}));
        } else {
            const GPoint a{100 + ref.x, 200 + bracket.right - ref.y};
            const GPoint b = a + GPoint{0, rise};
            const GPoint k = a + GPoint{60, 0};
            expected += " 0.5 PU setlinewidth \n\n" + Format(" %s moveto %s lineto \n\n", at(b), at(a)) +
                        Format(" %s lineto \n\n", at(k)) + Format(" %s lineto \n\n", at(k + GPoint{0, rise}));
        }
        EXPECT_EQ(printed, expected + "stroke\n[] 0 setdash\n") << above;
    }
}

/// The lines of `printed` that end in `ending`.
std::vector<std::string_view> LinesEndingIn(const std::string& printed, std::string_view ending)
{
    std::vector<std::string_view> found;
    for (const std::string_view line : SplitLines(printed)) {
        if (line.ends_with(ending))
            found.push_back(line);
    }
    return found;
}

TEST(Printing, AnOctaveLineShowsItsSignInItsFontAndAsManyDashesAsItsMovedLengthHolds)
{
    constexpr Glyph kSigns[] = {glyph::kOctave8va, glyph::kOctave8vb, glyph::kOctave15ma, glyph::kOctave15mb};
    for (int variant = 0; variant < 4; ++variant) {
        ModifOttava octave(variant);
        // Moved by the user at both ends.
        octave.Displacements()->dx = 1;
        octave.Displacements()->dy = -1;
        octave.EndDisplacements()->dx = 2;
        const GPoint offset = octave.GetCurOffset();
        const GlyphMetrics& sign = GetMetrics(kSigns[variant]);
        const int signWidth = sign.left + sign.right;
        const int signHeight = sign.up + sign.down;
        // Room for three dashes and a little more.
        const int width = signWidth + 3 * 9 + 4 + offset.x - octave.GetCurEndOffsetX();
        octave.Segments() = {Segm{.pos = {100, 200}, .width = width, .height = 10}};
        const std::string printed = PrintedAlone([&](GPrint& printer) { Print(printer, octave); });

        const bool above = variant % 2 == 0;
        const GPoint pen = GPoint{100 + signWidth / 2, 200} + sign.ref + offset;
        EXPECT_THAT(printed,
                    testing::StartsWith(Format("(%c) %d PU %d PU %s \n", static_cast<char>(kSigns[variant].code), pen.x,
                                               pen.y, variant == 0 ? "shms" : "shms2")))
            << variant;
        const std::vector<std::string_view> lines = LinesEndingIn(printed, " lnt ");
        ASSERT_EQ(lines.size(), 3U + 2U) << "three dashes and the two lines of the hook, variant " << variant;
        const GPoint dash = GPoint{100 + signWidth, 200 + (above ? signHeight : -signHeight)} + offset +
                            GetMetrics(above ? glyph::kOctaveLineAbove : glyph::kOctaveLineBelow).ref;
        EXPECT_EQ(lines[0],
                  Format("%s%d PU %d PU %d PU %d PU lnt ", above ? "" : " ", dash.x, dash.y, dash.x + 6, dash.y));
        EXPECT_EQ(lines[2],
                  Format("%s%d PU %d PU %d PU %d PU lnt ", above ? "" : " ", dash.x + 18, dash.y, dash.x + 24, dash.y));
    }
}

TEST(Printing, WavyAndTrillLinesHaveAsManyWavesAsTheirMovedLengthHolds)
{
    // A length of n whole waves of 12 gives the waves 0 to n * 1.23 + 1 of a wavy line, 1 to n * 1.24 + 1 of a
    // trill line.
    struct Case {
        Kind kind;
        int length;
        std::size_t waves;
    };
    for (const auto& [kind, length, waves] : {Case{Kind::Onda, 36, 5}, Case{Kind::Onda, 120, 14},
                                              Case{Kind::TrilloOnda, 48, 5}, Case{Kind::TrilloOnda, 11, 1}}) {
        const std::unique_ptr<LineSpanner> line = LineSpanner::Make(kind, 0);
        line->Displacements()->dx = 1;
        line->EndDisplacements()->dx = -1;
        const int width = length + line->GetCurOffset().x - line->GetCurEndOffsetX();
        line->Segments() = {Segm{.pos = {100, 200}, .width = width, .height = 10}};
        const std::string printed = PrintedAlone([&](GPrint& printer) { Print(printer, *line); });
        const std::string wave = Format("(%c) ", static_cast<char>(glyph::kLineWave.code));
        EXPECT_EQ(std::ranges::count_if(LinesEndingIn(printed, " shms "),
                                        [&](std::string_view shown) { return shown.starts_with(wave); }),
                  static_cast<std::ptrdiff_t>(waves))
            << static_cast<int>(kind) << " " << length;
    }
}

TEST(Printing, BeamsJoinTheStemsThatHaveThemAndHookALoneOne)
{
    struct Beam {
        int from;  ///< notes of the group, from 0
        int to;
        int hook;  ///< 5 units to the right (1) or to the left (-1) of a lone note's stem
    };
    struct Case {
        std::string music;
        int notes;
        std::vector<Beam> inner;
    };
    const Case kCases[] = {
        {"E4/8 F4/16 G4/16 r/4 r/2", 3, {{1, 2, 0}}},
        {"E4/16 F4/8. r/4 r/2", 2, {{0, 0, 1}}},
        {"E4/8. F4/16 r/4 r/2", 2, {{1, 1, -1}}},
        {"E4/8 F4 r/4 r/2", 2, {}},
        // Stems down: the inner level lies above the whole beam.
        {"C6/8 D6/16 E6/16 r/4 r/2", 3, {{1, 2, 0}}},
    };
    TestScore score;
    std::string music;
    for (const Case& row : kCases)
        music += (music.empty() ? "" : " | ") + row.music;
    score.Write(music);
    const std::vector<PrintedBeam> beams = PrintBeams("beams");
    auto next = beams.begin();
    for (int measure = 1; measure <= std::ssize(kCases); ++measure) {
        const Case& row = kCases[measure - 1];
        const auto stemX = [&](int note) { return score.Note(measure, note).GetStemStart().x; };
        const int towardsHeads = score.Note(measure, 0).GetStemLength() > 0 ? -1 : 1;
        ASSERT_NE(next, beams.end()) << row.music;
        const PrintedBeam whole = *next++;
        EXPECT_EQ(whole.left, stemX(0)) << row.music;
        EXPECT_EQ(whole.right, stemX(row.notes - 1)) << row.music;
        const double slope = (whole.rightEdge - whole.leftEdge) / (whole.right - whole.left);
        const auto wholeEdge = [&](double x) { return whole.leftEdge + (x - whole.left) * slope; };
        for (const Beam& expected : row.inner) {
            ASSERT_NE(next, beams.end()) << row.music;
            const PrintedBeam beam = *next++;
            const double left = expected.hook < 0 ? stemX(expected.to) - 5 : stemX(expected.from);
            const double right = expected.hook > 0 ? stemX(expected.from) + 5 : stemX(expected.to);
            EXPECT_EQ(beam.left, left) << row.music;
            EXPECT_EQ(beam.right, right) << row.music;
            // Parallel to the whole beam, six units nearer the heads, each corner cut to a whole unit.
            EXPECT_NEAR(beam.leftEdge, wholeEdge(left) + 6 * towardsHeads, 1) << row.music;
            EXPECT_NEAR(beam.rightEdge, wholeEdge(right) + 6 * towardsHeads, 1) << row.music;
        }
    }
    EXPECT_EQ(next, beams.end());
}

/// A view in which the layout has not placed the group has no beam line in it: the notes print, the beam does not.
TEST(Printing, AGroupWithoutABeamLineInTheViewPrintsItsNotesAlone)
{
    TestScore score;
    score.Write("E4/8 F4 r/4 r/2");
    score.editor.Redraw();
    const Figura& group = *score.Note(1, 0).GetContainer();
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    const auto printed = [&] { return PrintedAlone([&](GPrint& printer) { Print(printer, group); }); };
    EXPECT_THAT(printed(), HasSubstr("newpath \n"));
    const int shown = CurView().CurViewIndex;
    const GPoint first = score.Note(1, 0).GetPos();
    const GPoint second = score.Note(1, 1).GetPos();
    // The notes stand where they stood, only the beam line is missing.
    CurView().CurViewIndex = kViewSlots - 1;
    score.Note(1, 0).SetPos(first);
    score.Note(1, 1).SetPos(second);
    ASSERT_NE(score.Note(1, 0).GetStemStart().x, score.Note(1, 1).GetStemStart().x);
    const std::string unplaced = printed();
    CurView().CurViewIndex = shown;
    EXPECT_EQ(FindGlyphs(unplaced, "shms").size(), 2U) << "both heads";
    EXPECT_THAT(unplaced, Not(HasSubstr("newpath")));
    // Nor is there a beam between two stems that stand one on the other.
    score.Note(1, 1).SetPos(first);
    const std::string stacked = printed();
    EXPECT_EQ(FindGlyphs(stacked, "shms").size(), 2U) << "both heads";
    EXPECT_THAT(stacked, Not(HasSubstr("newpath")));
}

/// The whole beam first, then each further level as the walk along the figures closes it: a level closes at the first
/// figure that lacks it and, at the end, nearest the heads first. Every corner is a whole unit.
TEST(Printing, WritesTheLevelsOfABeamAsTheyCloseAlongTheGroup)
{
    TestScore score;
    Options().AutoBeaming = false;
    score.Write("C5/32 D5/16 E5/8 F5/32 G5/32 r/32 r/16 r/8 r/2");
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, 5}, {3, 1}}), score.Measure(1)));
    const Printout paper;

    CurView().CurViewKind = ViewKind::Print;
    const auto& group = static_cast<const GruppoNote&>(*score.Note(1, 0).GetContainer());
    const GruppoNote::BeamLine& line = group.GetBeamLine();
    const auto stem = [&](int note) { return score.Note(1, note).GetStemStart().x; };
    ASSERT_GT(score.Note(1, 0).GetStemLength(), 0);
    const GPoint start{stem(0), line.GetY(stem(0))};
    const auto along = [&](int level, int x) {
        return GPoint{x, start.y + 6 * level + static_cast<int>(static_cast<float>(x - start.x) * line.slope)};
    };
    const auto polygon = [](GPoint a, GPoint b, GPoint c, GPoint d) {
        return Format("newpath \n %d PU %d PU moveto %d PU %d PU lineto \n\n %d PU %d PU lineto %d PU %d PU lineto "
                      "\n\nclosepath fill \n\nstroke \n\n",
                      a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
    };
    const auto beam = [&](GPoint from, GPoint to) { return polygon(from, to, to - GPoint{0, 3}, from - GPoint{0, 3}); };
    const GPoint hook = along(0, stem(0)) + GPoint{5, static_cast<int>(5.0F * line.slope)};
    const std::string expected = beam(along(2, stem(0)), along(2, stem(4))) + beam(along(0, stem(0)), hook) +
                                 beam(along(1, stem(0)), along(1, stem(1))) +
                                 beam(along(0, stem(3)), along(0, stem(4))) +
                                 beam(along(1, stem(3)), along(1, stem(4)));
    const std::size_t first = paper.text.find("newpath \n ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(paper.text.substr(first, expected.size()), expected);
}

/// A rest inside a group leaves the further levels open across it; a chord has the beams of its notes; a small group
/// has its levels four units apart and two thick.
TEST(Printing, BeamsPassOverARestCountAChordsNotesAndNarrowForASmallGroup)
{
    for (const bool small : {false, true}) {
        TestScore score;
        Options().AutoBeaming = false;
        score.Write("C5/16 r/8 E4+G4/16 F4/16 r/8. r/4 r/4");
        // The chord's notes are numbered after it.
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, 5}, {3, 1}}), score.Measure(1)));
        auto& group = static_cast<GruppoNote&>(*score.Measure(1).GetLayer(0).GetFigures().GetFirst());
        if (small) {
            group.SetSmall(true);
            score.editor.Redraw();
        }
        const Printout paper;
        paper.Look(small ? "beam_small" : "beam_rest_chord");

        CurView().CurViewKind = ViewKind::Print;
        const std::vector<Nota*> notes = group.GetNotes();
        ASSERT_EQ(notes.size(), 3U);
        const int up = notes.front()->GetStemLength() > 0 ? 1 : -1;
        const auto stem = [&](int note) { return notes[static_cast<std::size_t>(note)]->GetStemStart().x; };
        const GruppoNote::BeamLine& line = group.GetBeamLine();
        const int pitch = small ? 4 : 6;
        const int thick = small ? 2 : 3;
        const GPoint start{stem(0), line.GetY(stem(0))};
        const auto along = [&](int offset, int x) {
            return GPoint{x, start.y + offset + static_cast<int>(static_cast<float>(x - start.x) * line.slope)};
        };
        const auto polygon = [](GPoint a, GPoint b, GPoint c, GPoint d) {
            return Format("newpath \n %d PU %d PU moveto %d PU %d PU lineto \n\n %d PU %d PU lineto %d PU %d PU "
                          "lineto \n\nclosepath fill \n\nstroke \n\n",
                          a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
        };
        const std::string expected =
            polygon(along(pitch * up, stem(0)), along(pitch * up, stem(2)), along((pitch - thick) * up, stem(2)),
                    along((pitch - thick) * up, stem(0))) +
            polygon(along(0, stem(0)), along(0, stem(2)), along(-thick * up, stem(2)), along(-thick * up, stem(0)));
        const std::size_t first = paper.text.find("newpath \n ");
        ASSERT_NE(first, std::string::npos) << small;
        EXPECT_EQ(paper.text.substr(first, expected.size()), expected) << small;
        EXPECT_EQ(FindBeams(paper.text).size(), 2U) << small;
    }
}

TEST(Printing, ABeamBetweenStavesHooksALoneNoteRightUnlessItEndsTheGroup)
{
    struct Case {
        std::string music;
        int notes;
        int lone;  ///< the note that has the inner level alone
        int hook;  ///< 5 units to its right (1) or left (-1)
    };
    const Case kCases[] = {
        {"C5/8 D5/16 E5/8 r/16 r/8 r/4 r/4", 3, 1, 1},
        {"C5/16 D5/8. r/4 r/2", 2, 0, 1},
        {"C5/8. D5/16 r/4 r/2", 2, 1, -1},
    };
    TestScore score;
    Options().AutoBeaming = false;
    std::string music;
    for (const Case& row : kCases)
        music += (music.empty() ? "" : " | ") + row.music;
    score.Write(music);
    for (int measure = 1; measure <= std::ssize(kCases); ++measure) {
        const int notes = kCases[measure - 1].notes;
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, notes}, {3, 3}}), score.Measure(measure)));
    }
    const std::vector<PrintedBeam> beams = PrintBeams();
    ASSERT_EQ(beams.size(), 2 * std::size(kCases));
    for (int measure = 1; measure <= std::ssize(kCases); ++measure) {
        const Case& row = kCases[measure - 1];
        const PrintedBeam& hook = beams[2 * measure - 1];
        const double stem = score.Note(measure, row.lone).GetStemStart().x;
        EXPECT_NEAR(row.hook > 0 ? hook.left : hook.right, stem, 0.01) << row.music;
        EXPECT_NEAR(hook.right - hook.left, 5, 0.01) << row.music;
    }
}

/// No note between staves loses a beam: a level that a note has alone becomes a hook on it, to the right on the
/// group's first note and to the left on its last; and a space only makes room between the notes beside it.
TEST(Printing, ABeamBetweenStavesGivesEveryNoteAllItsBeamsAndBeamsAcrossASpace)
{
    struct Beam {
        int from;  ///< notes of the group, from 0
        int to;
        int hook;  ///< 5 units to the right (1) or to the left (-1) of a lone note's stem
        int level;
    };
    struct Case {
        std::string music;
        int notes;
        bool space;  ///< one between the first two notes
        std::vector<Beam> inner;
    };
    // The second note of each group stands on the lower staff.
    const Case kCases[] = {
        {"G5/32 E4/16 C5/32 r/8 r/4 r/2", 3, false, {{0, 1, 0, 1}, {0, 0, 1, 2}, {1, 2, 0, 1}, {2, 2, -1, 2}}},
        {"G5/16 E4/16 r/8 r/4 r/2", 2, true, {{0, 1, 0, 1}}},
    };
    TestScore score(2);
    Options().AutoBeaming = false;
    std::string music;
    for (const Case& row : kCases)
        music += (music.empty() ? "" : " | ") + row.music;
    score.Write(music);
    score.Write("r/1 | r/1", {.staff = 1});
    for (int measure = 1; measure <= std::ssize(kCases); ++measure) {
        const Case& row = kCases[measure - 1];
        ASSERT_TRUE(
            score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, row.notes}, {3, 3}}), score.Measure(measure)));
        auto& group = static_cast<GruppoNote&>(*score.Measure(measure).GetLayer(0).GetFigures().GetFirst());
        group.GetNotes()[1]->SetStaff(1);
        if (row.space)
            group.InsertFigura(1, std::make_unique<Spazio>(30));
    }
    score.editor.Redraw();
    const std::vector<PrintedBeam> beams = PrintBeams("cross_staff_own_levels");
    auto next = beams.begin();
    for (int measure = 1; measure <= std::ssize(kCases); ++measure) {
        const Case& row = kCases[measure - 1];
        const auto& group = static_cast<const GruppoNote&>(*score.Measure(measure).GetLayer(0).GetFigures().GetFirst());
        ASSERT_TRUE(group.IsCrossStaff()) << row.music;
        const std::vector<Nota*> notes = group.GetNotes();
        const auto stem = [&](int note) { return notes[static_cast<std::size_t>(note)]->GetStemStart().x; };
        const GruppoNote::BeamLine& line = group.GetBeamLine();
        const auto lineY = [&](int x) {
            return line.GetY(stem(0)) + static_cast<int>(static_cast<float>(x - stem(0)) * line.slope);
        };
        ASSERT_NE(next, beams.end()) << row.music;
        EXPECT_EQ(next->left, stem(0)) << row.music;
        EXPECT_EQ(next->right, stem(row.notes - 1)) << row.music;
        ++next;
        for (const Beam& expected : row.inner) {
            ASSERT_NE(next, beams.end()) << row.music;
            const PrintedBeam beam = *next++;
            const int left = expected.hook < 0 ? stem(expected.to) - 5 : stem(expected.from);
            const int right = expected.hook > 0 ? stem(expected.from) + 5 : stem(expected.to);
            EXPECT_EQ(beam.left, left) << row.music << " " << expected.from;
            EXPECT_EQ(beam.right, right) << row.music << " " << expected.from;
            // On the side of the head of the note it starts from, a pitch further out for each level.
            const bool upper = notes[static_cast<std::size_t>(expected.from)]->GetStemLength() < 0;
            const int edge = upper ? 6 * expected.level : 3 - 6 * expected.level;
            EXPECT_NEAR(beam.leftEdge, lineY(left) + edge, 1) << row.music << " " << expected.from;
        }
    }
    EXPECT_EQ(next, beams.end());
}

/// Each further level between two neighbouring notes lies on the side of the first one's staff, where its head
/// stands; where it reaches a note from the other side, that note's stem runs on through the whole beam to the
/// level's far edge, so that the level never breaks off short of a stem. With all notes on one staff the beam runs
/// through it, and the notes below the beam keep their levels below it, on their stems.
TEST(Printing, ABeamBetweenStavesKeepsEachLevelOnItsStaffsSideAndJoinsItToTheOtherStaffsStems)
{
    // From the first note on the lower staff; 4 for none, where the two lowest notes stand below the beam.
    for (const int lowerFrom : {2, 4}) {
        TestScore score(2);
        Options().AutoBeaming = false;
        score.Write("G5/16 C5 E4 A4 r/4 r/2");
        score.Write("r/1", {.staff = 1});
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, 4}, {3, 3}}), score.Measure(1)));
        auto& group = static_cast<GruppoNote&>(*score.Measure(1).GetLayer(0).GetFigures().GetFirst());
        ASSERT_EQ(group.GetStemDir(), GroupStems::Staff12);
        for (int index = lowerFrom; index < 4; ++index)
            group.GetNotes()[static_cast<std::size_t>(index)]->SetStaff(1);
        score.editor.Redraw();
        const Printout paper;
        paper.Look(Format("cross_staff_levels%d", lowerFrom));

        CurView().CurViewKind = ViewKind::Print;
        const std::vector<Nota*> notes = group.GetNotes();
        const auto stem = [&](int note) { return notes[static_cast<std::size_t>(note)]->GetStemStart().x; };
        const GruppoNote::BeamLine& line = group.GetBeamLine();
        const auto lineY = [&](int x) {
            return line.GetY(stem(0)) + static_cast<int>(static_cast<float>(x - stem(0)) * line.slope);
        };
        for (int note = 0; note < 4; ++note)
            ASSERT_EQ(notes[static_cast<std::size_t>(note)]->GetStemLength() > 0, note >= 2)
                << lowerFrom << " " << note;
        const std::vector<PrintedBeam> beams = FindBeams(paper.text);
        ASSERT_EQ(beams.size(), 4U) << "the whole beam and a segment for each pair";
        for (int pair = 0; pair < 3; ++pair) {
            const PrintedBeam& level = beams[static_cast<std::size_t>(pair + 1)];
            EXPECT_EQ(level.left, stem(pair)) << lowerFrom << " " << pair;
            EXPECT_EQ(level.right, stem(pair + 1)) << lowerFrom << " " << pair;
            // The segment's edge nearest the whole beam, six units from the beam line above it or three below.
            const bool upper = pair < std::min(lowerFrom, 2);
            EXPECT_NEAR(level.leftEdge, lineY(stem(pair)) + (upper ? 6 : -3), 1) << lowerFrom << " " << pair;
        }
        const auto joins = [&](int x, int from, int to) {
            return paper.text.find(Format("%d PU %d PU %d PU %d PU lnt \n", x, from, x, to)) != std::string::npos;
        };
        for (int note = 1; note < 4; ++note) {
            const bool crosses = note == 2;
            EXPECT_EQ(joins(stem(note), lineY(stem(note)), lineY(stem(note)) + 9), crosses) << lowerFrom << " " << note;
        }
    }
}

/// Over three staves the upper two keep their further levels above the whole beam and the lowest below it.
TEST(Printing, ABeamOverThreeStavesPutsTheLevelsOfTheUpperTwoAbove)
{
    TestScore score(3);
    Options().AutoBeaming = false;
    score.Write("G5/16 C5 E4 A4 r/4 r/2");
    score.Write("r/1", {.staff = 1});
    score.Write("r/1", {.staff = 2});
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, 4}, {3, 4}}), score.Measure(1)));
    auto& group = static_cast<GruppoNote&>(*score.Measure(1).GetLayer(0).GetFigures().GetFirst());
    ASSERT_EQ(group.GetStemDir(), GroupStems::Staff23);
    const std::vector<Nota*> notes = group.GetNotes();
    const int staves[] = {0, 1, 2, 2};
    for (std::size_t index = 0; index < notes.size(); ++index)
        notes[index]->SetStaff(staves[index]);
    score.editor.Redraw();
    const std::vector<PrintedBeam> beams = PrintBeams();
    const auto stem = [&](int note) { return notes[static_cast<std::size_t>(note)]->GetStemStart().x; };
    const GruppoNote::BeamLine& line = group.GetBeamLine();
    ASSERT_EQ(beams.size(), 4U) << "the whole beam and a segment for each pair";
    for (int pair = 0; pair < 3; ++pair) {
        const PrintedBeam& level = beams[static_cast<std::size_t>(pair + 1)];
        const int lineY = line.GetY(stem(0)) + static_cast<int>(static_cast<float>(stem(pair) - stem(0)) * line.slope);
        EXPECT_NEAR(level.leftEdge, lineY + (staves[pair] < 2 ? 6 : -3), 1) << pair;
    }
}

TEST(Printing, BeamsStandThreeSpacesFromTheHeadsAndTakeInTheStems)
{
    struct Case {
        const char* music;
        int notes;
        int levels;
    };
    // Level, rising and falling, stems up and down, one beam and two.
    const Case kCases[] = {{"E4/8 E4 r/4 r/2", 2, 1}, {"D4/16 E4 F4 G4 r/4 r/2", 4, 2}, {"G4/8 D4 r/4 r/2", 2, 1},
                           {"C6/8 C6 r/4 r/2", 2, 1}, {"B5/16 A5 G5 F5 r/4 r/2", 4, 2}, {"C5/8 E5 r/4 r/2", 2, 1}};
    constexpr double kThreeSpaces = 18;
    constexpr double kLineReach = 0.5;  // a printed line reaches that far beyond its ends
    constexpr int kThickness = 3;
    TestScore score;
    std::string music;
    for (const Case& row : kCases)
        music += (music.empty() ? "" : " | ") + std::string(row.music);
    score.Write(music);
    const Printout paper;

    CurView().CurViewKind = ViewKind::Print;
    const std::vector<PrintedBeam> beams = FindBeams(paper.text);
    static const std::regex line(R"((-?\d+) PU (-?\d+) PU (-?\d+) PU (-?\d+) PU lnt)");
    std::vector<std::array<int, 4>> lines;
    for (auto match = std::sregex_iterator(paper.text.begin(), paper.text.end(), line); match != std::sregex_iterator();
         ++match) {
        const auto number = [&](int index) { return std::stoi((*match)[index]); };
        lines.push_back({number(1), number(2), number(3), number(4)});
    }
    const auto printedTip = [&](GPoint foot) -> std::optional<int> {
        for (const auto& [x1, y1, x2, y2] : lines) {
            if (x1 == foot.x && x2 == foot.x && y1 == foot.y)
                return y2;
        }
        return std::nullopt;
    };
    auto next = beams.begin();
    for (int measure = 1; measure <= std::ssize(kCases); ++measure) {
        const Case& row = kCases[measure - 1];
        ASSERT_GE(beams.end() - next, row.levels) << row.music;
        const PrintedBeam whole = *next;
        const PrintedBeam nearest = next[row.levels - 1];
        next += row.levels;
        const auto edgeAt = [](const PrintedBeam& beam, double x) {
            return beam.leftEdge + (x - beam.left) * (beam.rightEdge - beam.leftEdge) / (beam.right - beam.left);
        };
        for (int index = 0; index < row.notes; ++index) {
            const Nota& note = score.Note(measure, index);
            const GPoint foot = note.GetStemStart();
            const int up = note.GetStemLength() > 0 ? 1 : -1;
            const double facingHeads = edgeAt(nearest, foot.x) - up * kThickness;
            EXPECT_GT(up * (facingHeads - foot.y), kThreeSpaces - 1) << row.music << ", note " << index;
            const std::optional<int> tip = printedTip(foot);
            ASSERT_TRUE(tip) << row.music << ", note " << index;
            const double reach = up * (*tip + up * kLineReach - edgeAt(whole, foot.x));
            EXPECT_LE(reach, 0) << row.music << ", note " << index << ": the stem shows beyond its beam";
            // The beam's ends are whole units, so its edge between them may pass up to a unit off the stems' tips.
            EXPECT_GE(reach, -kThickness / 2.0 - 1)
                << row.music << ", note " << index << ": the stem stops short of its beam's middle";
        }
    }
    EXPECT_EQ(next, beams.end());
}

TEST(Printing, StretchesABraceInSinglePrecisionAroundTheWholeUnitsOfItsMiddle)
{
    TestScore score;
    const Printout paper = PrintOnePage([](GPrint& printer) { printer.DrawBrace(PrintedBraceBox(98, 325, 200)); });
    const float stretch = 125 * 0.008064516F;
    const std::string expected =
        Format("1 %f scale\n/Par /parfont2 findfont 95 PU scalefont def\n(D) 98 PU %f PU Par setfont moveto show\n"
               "1 %f scale\n",
               stretch, (200 + 125 / 2) / stretch, 1 / stretch);
    EXPECT_THAT(paper.text.substr(paper.text.find("%%Page:")), HasSubstr(expected));
}

TEST(Printing, ThePartsOwnBraceStandsItsDisplacementLeftOfThePointAndHalfItsHeightBelow)
{
    TestScore score(2);
    Spartito& part = score.Part();
    ParGraffa brace(part, part);
    brace.Init(124);
    brace.displacement = 3;
    const Printout paper = PrintOnePage([&](GPrint& printer) {
        const Provide<GDevice> printing(printer);
        brace.PrintAt(100, 300);
    });
    // As tall as the font's own letter, it is not stretched.
    EXPECT_THAT(paper.text.substr(paper.text.find("%%Page:")),
                HasSubstr("1 1.000000 scale\n/Par /parfont2 findfont 95 PU scalefont def\n"
                          "(D) 95 PU 238.000000 PU Par setfont moveto show\n1 1.000000 scale\n"));
}

TEST(Printing, ABracketPrintsItselfWhereItStandsAndTheListLeavesOutOneThatStandsNowhere)
{
    TestScore score;
    Spartito& part = score.Part();
    ParQuadra bracket(part, part);
    bracket.SetHeight(100);
    bracket.SetPos(nullptr, {100, 200});
    ListaParentesi brackets;
    brackets.Add(Kind::ParQuadra, part, part);
    const Printout paper = PrintOnePage([&](GPrint& printer) {
        const Provide<GDevice> printing(printer);
        brackets.Print(5);
        bracket.Print();
    });
    const std::string page = paper.text.substr(paper.text.find("%%Page:"));
    EXPECT_THAT(page, HasSubstr(" 2 setlinewidth 100 PU 200 PU 100 PU 300 PU nosetlnt \n"));
    std::size_t strokes = 0;
    for (std::size_t at = page.find("nosetlnt"); at != std::string::npos; at = page.find("nosetlnt", at + 1))
        ++strokes;
    EXPECT_EQ(strokes, 1U) << "the listed bracket has no place";
}

/// A system that its upper part does not show leaves the bracket where the last system put it, and there it prints.
TEST(Printing, ABracketOfASystemItsPartDoesNotShowPrintsWhereItLastStood)
{
    TestScore score;
    score.AddPart();
    CurPartitura().brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
    const Printout laidOut;
    CurView().CurViewKind = ViewKind::Print;
    const std::size_t missing = score.Part(1).Systems().size();
    ASSERT_GT(missing, 0U);
    const Printout paper = PrintOnePage([&](GPrint& printer) {
        Print(printer, CurPartitura().brackets, 0);
        printer.PrintLine("%again");
        Print(printer, CurPartitura().brackets, missing);
    });
    const std::string page = paper.text.substr(paper.text.find("%%Page:"));
    const std::size_t again = page.find("%again");
    ASSERT_NE(again, std::string::npos);
    const std::string first = page.substr(0, again);
    const std::size_t stroke = first.find(" 2 setlinewidth");
    ASSERT_NE(stroke, std::string::npos);
    const std::string line = first.substr(stroke, first.find('\n', stroke) - stroke);
    EXPECT_NE(page.find(line, again), std::string::npos) << line;
}

TEST(Printing, PrintsTheBracketsSystemBySystem)
{
    TestScore score;
    score.AddPart();
    score.AddPart();
    score.EnsureMeasures(60);
    CurPartitura().brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
    CurPartitura().brackets.Add(Kind::ParGraffa, score.Part(1), score.Part(3));
    const Printout paper;
    paper.Look("brackets");
    const std::string page = paper.text.substr(paper.text.find("%%Page: 1"), paper.text.find("%%Page: 2"));
    std::string order;
    for (const std::string_view line : SplitLines(page)) {
        if (line.starts_with(" 2 setlinewidth") && line.ends_with("nosetlnt "))
            order += 'Q';
        else if (line.starts_with("(D) "))
            order += 'G';
    }
    ASSERT_GE(score.Part(1).Systems().size(), 2U);
    std::string expected;
    for (std::size_t system = 0; system < score.Part(1).Systems().size(); ++system)
        expected += "QG";
    EXPECT_EQ(order, expected);
}

TEST(Printing, ABraceStandsWhereASquareBracketOfItsLevelWouldAndHasItsPenTwoUnitsLeftOfThat)
{
    TestScore score;
    score.AddPart();
    ParGraffa alone(score.Part(1), score.Part(1));
    alone.Init(124);
    alone.SetPos(nullptr, {100, 200});
    EXPECT_EQ(PrintedAlone([&](GPrint& printer) {
                  const Provide<GDevice> printing(printer);
                  alone.Print();
              }),
              "1 1.000000 scale\n/Par /parfont2 findfont 95 PU scalefont def\n"
              "(D) 98 PU 262.000000 PU Par setfont moveto show\n1 1.000000 scale\n");

    // Laid out for a system, it takes the place of the square bracket beside it, which is as deep.
    const Parentesi& brace = CurPartitura().brackets.Add(Kind::ParGraffa, score.Part(1), score.Part(2));
    const Parentesi& bracket = CurPartitura().brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
    const Printout paper;
    CurView().CurViewKind = ViewKind::Print;
    const std::size_t last = score.Part(1).Systems().size() - 1;
    const GRect top = score.Part(1).GetStavesRect(score.Part(1).Systems().at(last));
    const GRect bottom = score.Part(2).GetStavesRect(score.Part(2).Systems().at(last));
    const int steps = std::max(brace.level, bracket.level) - 1;
    const Parentesi& inner = brace.level < bracket.level ? brace : bracket;
    const Parentesi& outer = brace.level < bracket.level ? bracket : brace;
    EXPECT_EQ(inner.GetPos(), (GPoint{top.left, bottom.bottom}));
    EXPECT_EQ(outer.GetPos(), (GPoint{top.left - steps * Parentesi::kPitch, bottom.bottom - 3 * steps}));
    EXPECT_EQ(brace.GetVU2Up(), top.top - bottom.bottom + 6 * (brace.level - 1));
    const float stretch = static_cast<float>(brace.GetVU2Up()) * 0.008064516F;
    const std::string page = paper.text.substr(paper.text.find("%%Page:"));
    EXPECT_THAT(page, HasSubstr(Format("\n(D) %d PU %f PU Par setfont moveto show\n", brace.GetPos().x - 2,
                                       (brace.GetPos().y + brace.GetVU2Up() / 2) / stretch)));
}

/// Blank systems that empty pages add have no bracket of their own: it is printed again where it stood.
TEST(Printing, ABracketJoinsOnlyTheSystemsThatHoldMeasures)
{
    TestScore score;
    score.AddPart();
    score.EnsureMeasures(1);
    CurPartitura().brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
    const Printout paper({.emptyPages = true});
    const std::size_t systems = score.Part(1).Systems().size();
    ASSERT_GE(systems, 2U);
    std::set<std::string> places;
    int strokes = 0;
    for (const std::string_view line : SplitLines(paper.text)) {
        if (line.starts_with(" 2 setlinewidth") && line.ends_with("nosetlnt ")) {
            places.emplace(line);
            ++strokes;
        }
    }
    EXPECT_EQ(strokes, static_cast<int>(systems));
    EXPECT_EQ(places.size(), 1U);
}

/// After the bar line: the numbers and texts of the measure, its own number among them, then the scansion of its
/// beats, and its tempo last.
TEST(Printing, AMeasurePrintsItsTempoAfterItsNumbersTextsAndScansion)
{
    TestScore score;
    score.EnsureMeasures(60);
    {
        const Printout laidOut;
    }
    MeasurePosition numbered = 0;
    for (MeasurePosition measure = 2; measure <= 60 && !numbered; ++measure)
        numbered = score.Measure(measure).GetShownNumber() ? measure : 0;
    ASSERT_NE(numbered, 0);
    const EditCommand tempo = MakeCommand(Cmd::TempoMark, {{0, ToInt(Kind::NSemiminima)}, {2, 96}}, "Lento");
    ASSERT_TRUE(score.Apply(tempo, score.Measure(numbered)));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Label, {}, "Q"), score.Measure(numbered)));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Scansion, {{kArgValue, 2}}), score.Measure(numbered)));
    const Printout paper;
    const MeasurePosition number = score.Measure(numbered).GetShownNumber();
    ASSERT_NE(number, 0);
    const std::size_t label = paper.text.find("\n(Q) ");
    const std::size_t shown = paper.text.find(Format("\n(%d) ", number));
    const std::size_t beats = paper.text.find(Format("\n%d PU setlinewidth", GetMetrics(glyph::kScansion).left), label);
    const std::size_t words = paper.text.find("\n(Lento) ");
    ASSERT_NE(words, std::string::npos);
    EXPECT_LT(label, beats);
    EXPECT_LT(shown, beats);
    EXPECT_LT(beats, words);
}

TEST(Printing, DrawsABracketAsAStrokeWithTwoHooksAndABraceAsTheFontsStretchedLetter)
{
    TestScore score;
    const Printout paper = PrintOnePage([](GPrint& printer) {
        printer.DrawBracket({{100, 300}, {107, 200}});
        // The brace of a bracket at 100, with its pen two units left of it.
        printer.DrawBrace(PrintedBraceBox(98, 324, 200));
    });
    const std::string page = paper.text.substr(paper.text.find("%%Page:"));
    EXPECT_THAT(page, HasSubstr(" 2 setlinewidth 100 PU 200 PU 100 PU 300 PU nosetlnt \n\n"
                                "newpath \n 98.500000 PU 300 PU moveto \n\n"
                                "0.5 PU setlinewidth 110 PU 304 PU lineto \n\n"
                                "0.5 PU setlinewidth 101.500000 PU 300 PU lineto \n\n"
                                "closepath fill \nstroke\n"
                                "newpath \n 98.500000 PU 200 PU moveto \n\n"
                                "0.5 PU setlinewidth 110 PU 196 PU lineto \n\n"
                                "0.5 PU setlinewidth 101.500000 PU 200 PU lineto \n\n"
                                "closepath fill \nstroke\n[] 0 setdash\n"));
    // A brace as tall as the font's own is not stretched at all.
    EXPECT_THAT(page, HasSubstr("1 1.000000 scale\n/Par /parfont2 findfont 95 PU scalefont def\n"
                                "(D) 98 PU 262.000000 PU Par setfont moveto show\n1 1.000000 scale\n"));
}

TEST(Printing, DrawsEachSegmentOfASpannerAsItsKindDrawsIt)
{
    TestScore score;
    const auto printed = [](IntEsteso& spanner, std::vector<Segm> segments) {
        spanner.Segments() = std::move(segments);
        return PrintedAlone([&spanner](GPrint& printer) { Print(printer, spanner); });
    };
    const auto line = [](GPoint from, GPoint to) {
        return Format(" %d PU %d PU %d PU %d PU lnt \n\n", from.x, from.y, to.x, to.y);
    };
    const std::string end = "stroke\n[] 0 setdash\n";

    // A crescendo comes to its point where it starts and goes on half open on the next system.
    Forcella crescendo(true);
    const GlyphMetrics& hairpin = GetMetrics(glyph::kHairpin);
    const int a = std::clamp(hairpin.down + 12, kLowestSegment, kHighestSegment) - hairpin.up;
    EXPECT_EQ(printed(crescendo, {Segm{.pos = {100, 200}, .width = 60, .height = 20, .starts = true},
                                  Segm{.pos = {40, 300}, .width = 80, .height = 20, .ends = true}}),
              "[] 0 setdash\n" + line({100, 200 + a / 2}, {160, 200 + a}) + line({100, 200 + a / 2}, {160, 200}) + end +
                  "[] 0 setdash\n" + line({40, 300 + static_cast<int>(0.75 * a)}, {120, 300 + a}) +
                  line({40, 300 + static_cast<int>(0.25 * a)}, {120, 300}) + end);
    // None is active once the last has printed.
    crescendo.GoFirstSegm();
    printed(crescendo, {Segm{.pos = {100, 200}, .width = 60, .height = 20}});
    EXPECT_EQ(crescendo.GetAbsPos(), GPoint{});
    EXPECT_EQ(printed(crescendo, {}), "");

    // The head of an arrow is two thirds of its length, 20 at most; one segment prints alone.
    Freccia arrow;
    for (const auto& [width, head] : {std::pair{31, 20}, std::pair{24, 16}}) {
        const Segm segment{.pos = {100, 200}, .width = width, .height = 10};
        const GPoint tip{100 + width, 205};
        EXPECT_EQ(PrintedAlone([&](GPrint& printer) { PrintSegm(printer, arrow, segment); }),
                  line(tip, {100, 205}) + line(tip, {tip.x - head, 200}) + line(tip, {tip.x - head, 210}) + end);
    }

    // An 8vb line is below whatever its flag says; too short for a dash, it still has its hook.
    ModifOttava octave(1);
    octave.SetUpDown(true);
    const GlyphMetrics& sign = GetMetrics(glyph::kOctave8vb);
    const int width = sign.left + sign.right + 8;
    const std::string octavePrinted = printed(octave, {Segm{.pos = {100, 200}, .width = width, .height = 10}});
    const GPoint hook = GPoint{100 + width, 200 - sign.up - sign.down} + GetMetrics(glyph::kOctaveLineBelow).ref;
    EXPECT_THAT(octavePrinted,
                testing::EndsWith(line(hook, {hook.x, hook.y + 9}) + line(hook, {hook.x - 9, hook.y}) + end));
    EXPECT_EQ(std::ranges::count(SplitLines(octavePrinted), true,
                                 [](std::string_view text) { return text.ends_with(" lnt "); }),
              2);

    // A tuplet without its line prints only its number.
    LegatQuadra tuplet(3, false);
    const std::string tupletPrinted = printed(tuplet, {Segm{.pos = {100, 200}, .width = 60, .height = 10}});
    EXPECT_THAT(tupletPrinted, HasSubstr("(3)"));
    EXPECT_THAT(tupletPrinted, Not(HasSubstr("lnt")));
    EXPECT_THAT(tupletPrinted, testing::EndsWith(end));
}

}  // namespace
}  // namespace partora
