/*
 * Drives the query dialogs, rule set choosers and result windows as a user would, then checks what
 * they show, return and store. A dialog's script is handed to InNextDialog before the Run call
 * that opens the dialog, because the answer of that call depends on the clicks in the script. The
 * answer is an optional: empty after cancel, filled after the accepting button. Result pages take
 * another path: a command run against a ScriptedWindow leaves its pages in a vector, and Show
 * turns one of them into a live frame that the test closes itself.
 */
#include "analysis/search/query_glyphs.h"
#include "analysis/search/query_text.h"
#include "analysis/store/rule_store.h"
#include "analysis/support/analysis_test.h"
#include "analysis/support/private_database.h"
#include "analysis/ui/choosers.h"
#include "analysis/ui/find_control.h"
#include "analysis/ui/query_dialogs.h"
#include "analysis/ui/result_window.h"
#include "base/directories.h"
#include "base/ui/wx_text.h"
#include "support/gui/gui_test.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/fontenum.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <optional>

namespace partora::analysis {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// Holds what the tests share: the notation fonts, loaded before a test body runs, and the provided
// store of result frames. The base class supplies the GUI environment.
class AnalysisDialogs : public GuiTest {
protected:
    AnalysisDialogs()
    {
        // The fonts are registered for this process only, so they need not be installed on the
        // machine. Without them the toolkit would substitute another face, and the checks on face
        // names and pictures would not hold.
        for (const char* file : {"la______.ttf", "Rhythm.ttf"})
            EXPECT_TRUE(wxFont::AddPrivateFont(PathToWx(DataDir() / "font" / file)));
    }

    // Hands the page over for showing and returns its frame. The caller may use the reference
    // until the frame is closed and Settle has run.
    static wxFrame& Show(std::unique_ptr<ResultPage> page)
    {
        // The frame has to be fetched first: the next statement moves the page away and leaves
        // this pointer empty.
        auto* frame = dynamic_cast<wxFrame*>(page->GetFrame());
        EXPECT_TRUE(ShowResultPage(std::move(page)));
        return *frame;
    }

    // Declared before the provider that refers to it, so it is built first and destroyed last.
    // Swapping the two members would leave the provider with a reference to an object that does
    // not exist yet.
    ResultFrames frames;
    Provide<PageFrames> providedFrames{frames};
};

TEST_F(AnalysisDialogs, AControlIsFoundByItsIdentifierDepthFirst)
{
    // The frame lives on the stack and owns the windows created below with new; they are deleted
    // along with it, so nothing here deletes them.
    wxFrame frame(nullptr, 5100, "dialog1");
    auto* box = new wxPanel(&frame, 104);
    auto* inner = new wxPanel(box, 7);
    auto* deep = new wxTextCtrl(inner, 105);
    // Shares identifier 105 with the control nested two panels down, so the search order decides
    // which of the two is found.
    auto* later = new wxTextCtrl(&frame, 105);
    EXPECT_EQ(FindControl(5100, &frame), &frame) << "the window itself first";
    EXPECT_EQ(FindControl(105, &frame), deep) << "the first child's children before the next child";
    // A search may start at a leaf, and then sees only that window and what lies below it, not its
    // siblings.
    EXPECT_EQ(FindControl(105, later), later);
    EXPECT_EQ(FindControl(6200, &frame), nullptr);
    // A null start is a valid argument and finds nothing.
    EXPECT_EQ(FindControl(105, nullptr), nullptr);
}

TEST_F(AnalysisDialogs, TheKeyboardBuildsAMelody)
{
    InNextDialog([](const WindowDriver& dialog) {
        for (const char* key : {"C4", "C#4", "G5", "Ab3", "C6", "Bb4"})
            dialog.Click(key);
        // The 42 keys are numbered without gaps from 6029: 18 naturals up to C6 at 6046, then 24
        // accidentals from G#3 at 6047 to Bb5 at 6070.
        EXPECT_EQ(dialog.Control("Bb5").GetId(), 6070);
        EXPECT_EQ(dialog.Window().GetBackgroundColour(), wxColour(0xC0, 0xC0, 0xC0));
        dialog.Look("melodic_query");
        dialog.Click("search");
    });
    // A key adds its pitch name and ",;" in click order. Sharps and flats stay as spelled: C#4 is
    // not rewritten as Db4.
    EXPECT_EQ(RunMelodicQueryDialog(), "C4,;C#4,;G5,;Ab3,;C6,;Bb4,;");

    InNextDialog([](const WindowDriver& dialog) {
        EXPECT_EQ(dialog.Value("notation"), std::string(1, kClefGlyph)) << "the clef alone";
        for (const char* key : {"C4", "C#4", "G5"})
            dialog.Click(key);
        const std::string shown = dialog.Value("notation");
        EXPECT_EQ(shown, Drawable(PitchGlyphText("C4,;C#4,;G5,;")));
        // Counts note glyphs only, so the clef that opens the text does not add to the three keys
        // pressed.
        EXPECT_EQ(std::ranges::count_if(shown, [](char c) { return kNoteGlyphs.find(c) != std::string_view::npos; }),
                  3);
        dialog.Click("cancel");
    });
    // Cancel discards what was entered: the answer is nullopt, not the three notes built so far.
    EXPECT_EQ(RunMelodicQueryDialog(), std::nullopt) << "cancelled with a query";
}

TEST_F(AnalysisDialogs, ValuesAreDottedAndTied)
{
    InNextDialog([](const WindowDriver& dialog) {
        for (const char* key : {"1/4", "dot", "dot", "1/2", "1/8", "tie", "1/16"})
            dialog.Click(key);
        // A value is drawn as a digit, 1 for a whole note up to 7 for 1/64. The dotted quarter is
        // therefore 3 with @, the tied half and eighth are 2-4, and the sixteenth is 5.
        EXPECT_EQ(dialog.Value("notation"), "3 @   2-4  5  ");
        EXPECT_EQ(dialog.Window().GetBackgroundColour(), wxColour(0xC0, 0xC0, 0xC0));
        dialog.Look("rhythm_query");
        dialog.Click("search");
    });
    // The first dot turns 1/4 into 3/8; the second changes nothing, as 3/8 is no longer a plain
    // value. The tie merges the last two values, 1/2 + 1/8 = 5/8. Dotted and tied values carry a
    // comma before the semicolon, plain ones such as 1/16 do not.
    EXPECT_EQ(RunRhythmQueryDialog(), "_,3/8,;_,5/8,;_,1/16;");
}

TEST_F(AnalysisDialogs, EveryKeyAppendsItsNoteOrValueAndEachQueryDialogHasItsFrame)
{
    // One dialog with its expected window style and the text that each of its keys adds, counted
    // from the identifier of the first key.
    struct Case {
        std::optional<std::string> (*run)();
        long style;
        int firstId;
        std::vector<std::string> appended;  ///< In the order of the keys' identifiers.
    };
    const Case cases[] = {
        {RunMelodicQueryDialog, wxCAPTION, 6029, {"G3,;",  "A3,;",  "B3,;",  "C4,;",  "D4,;",  "E4,;",  "F4,;",
                                                  "G4,;",  "A4,;",  "B4,;",  "C5,;",  "D5,;",  "E5,;",  "F5,;",
                                                  "G5,;",  "A5,;",  "B5,;",  "C6,;",  "G#3,;", "Ab3,;", "A#3,;",
                                                  "Bb3,;", "C#4,;", "Db4,;", "D#4,;", "Eb4,;", "F#4,;", "Gb4,;",
                                                  "G#4,;", "Ab4,;", "A#4,;", "Bb4,;", "C#5,;", "Db5,;", "D#5,;",
                                                  "Eb5,;", "F#5,;", "Gb5,;", "G#5,;", "Ab5,;", "A#5,;", "Bb5,;"}},
        {RunRhythmQueryDialog,
         wxCAPTION | wxRAISED_BORDER,
         6204,
         {"_,1/1;", "_,1/2;", "_,1/4;", "_,1/8;", "_,1/16;", "_,1/32;", "_,1/64;"}},
    };
    for (const Case& each : cases) {
        InNextDialog([&](const WindowDriver& dialog) {
            // Tab traversal is masked out on the actual side, so the comparison covers just the
            // caption and border styles listed in the table.
            EXPECT_EQ(dialog.Window().GetWindowStyleFlag() & ~wxTAB_TRAVERSAL, each.style) << dialog.Title();
            // 6204 is the first key of the rhythm dialog, which alone has the dot and tie keys.
            if (each.firstId == 6204) {
                const wxRect dot = dialog.Control("dot").GetRect();
                const wxRect tie = dialog.Control("tie").GetRect();
                // Vertical coordinates grow downwards, so a bottom edge smaller than the other's
                // top means the two keys do not overlap.
                EXPECT_LT(dot.GetBottom(), tie.GetTop()) << "the dot above the tie";
                EXPECT_GT(dot.GetLeft(), dialog.Control("1/64").GetRect().GetRight()) << "right of the values";
            }
            std::string expected;
            // The identifier advances in step with the text. A key is looked up by number and
            // clicked by name, so a key that is missing, out of order or wrongly wired fails at
            // its own entry.
            for (int id = each.firstId; const std::string& text : each.appended) {
                wxWindow* key = FindControl(id++, &dialog.Window());
                ASSERT_NE(key, nullptr) << text;
                dialog.Click(FromWx(key->GetName()));
                expected += text;
                // The query is compared after each click, not just at the end: G3 gives "G3,;",
                // then A3 gives "G3,;A3,;".
                EXPECT_EQ(dialog.Value("query"), expected);
            }
            dialog.Click("search");
        });
        EXPECT_TRUE(each.run());
    }

    // A tie replaces the last two values by their sum, as 1/4 and 1/8 give 3/8. With a single
    // value the query ends up empty. In the last row 3/16 and 1/2 become one value at the first
    // tie, and the second tie then removes it.
    const std::pair<std::vector<const char*>, std::string> ties[] = {
        {{"1/4", "1/8", "tie"}, "_,3/8,;"},
        {{"1/4", "tie"}, ""},
        {{"1/2", "1/4", "tie", "dot"}, "_,3/4,;"},  // not a plain value: the dot leaves it
        {{"1/8", "dot", "1/2", "tie", "tie"}, ""},
    };
    for (const auto& [keys, query] : ties) {
        // The captures refer to the table entry of this pass, which stays alive while the dialog
        // runs further down in the same pass.
        InNextDialog([&clicked = keys, &shown = query](const WindowDriver& dialog) {
            for (const char* key : clicked)
                dialog.Click(key);
            EXPECT_EQ(dialog.Value("notation"), RhythmGlyphText(shown));
            dialog.Click("search");
        });
        // Searching with nothing entered returns an empty string, which is distinct from the
        // nullopt of a cancelled dialog.
        EXPECT_EQ(RunRhythmQueryDialog(), query);
    }
}

TEST_F(AnalysisDialogs, TheQueryDialogsKeepTheirTitlesIdentifiersAndLabels)
{
    struct Control {
        const char* name;
        int id;
        // Null means that the label is not checked, as for the notation and query fields.
        const char* label;
    };
    struct Case {
        // A plain function pointer, so the lambdas in the table must not capture. They turn a
        // cancelled run into "none", which cannot be confused with an empty query.
        std::string (*run)();
        const char* title;
        int id;
        std::vector<Control> controls;
    };
    const Case cases[] = {
        {[] { return RunMelodicQueryDialog().value_or("none"); },
         "Search melody",
         6023,
         {{"notation", 6027, nullptr},
          {"query", 6200, nullptr},
          {"G3", 6029, "G"},
          {"C4", 6032, "C"},
          {"C6", 6046, "C"},
          {"G#3", 6047, "#"},
          {"Ab3", 6048, "b"},
          {"A#5", 6069, "#"},
          {"search", 5100, "Search"},
          {"cancel", 5101, "Cancel"}}},
        {[] { return RunRhythmQueryDialog().value_or("none"); },
         "Search rhythm",
         6202,
         {{"notation", 6203, nullptr},
          {"query", 6200, nullptr},
          {"1/1", 6204, "1"},
          {"1/64", 6210, "7"},
          {"dot", 6211, "@"},
          {"tie", 6212, "-"},
          {"search", 5100, "Search"},
          {"cancel", 5101, "Cancel"}}},
    };
    for (const Case& each : cases) {
        InNextDialog([&](const WindowDriver& dialog) {
            EXPECT_EQ(dialog.Title(), each.title);
            EXPECT_EQ(dialog.Window().GetId(), each.id);
            for (const Control& control : each.controls) {
                EXPECT_EQ(dialog.Control(control.name).GetId(), control.id) << control.name;
                if (control.label) {
                    EXPECT_EQ(FromWx(dialog.Control(control.name).GetLabel()), control.label) << control.name;
                }
            }
            EXPECT_EQ(dialog.Value("query"), "");
            dialog.Click("cancel");
        });
        EXPECT_EQ(each.run(), "none") << each.title;
    }
}

/// The labels of the boxes that frame a dialog's controls, in their order.
std::vector<std::string> BoxLabels(const wxWindow& window)
{
    std::vector<std::string> labels;
    // Walks depth first: a box's own label comes before those of boxes inside it, and a window
    // that is not a box is still searched for boxes below it.
    for (const wxWindow* child : window.GetChildren()) {
        if (dynamic_cast<const wxStaticBox*>(child))
            labels.push_back(FromWx(child->GetLabel()));
        for (std::string& inner : BoxLabels(*child))
            labels.push_back(std::move(inner));
    }
    return labels;
}

TEST_F(AnalysisDialogs, TheTextQueryAndTheFilterKeepTheirTitlesIdentifiersAndLabels)
{
    InNextDialog([](const WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "dialog1");
        // The list must match exactly, so an additional box or a changed order fails as well. The
        // space before the second colon is part of the label.
        EXPECT_THAT(BoxLabels(dialog.Window()), ElementsAre("Search for:", "Search into :"));
        EXPECT_EQ(dialog.Control("query").GetId(), 105);
        // The first pair fixes the element type, and the braced entries after it convert to that
        // type. The name serves as both the lookup key and the expected label.
        for (const auto& [name, id] : {std::pair("Notes", 102), {"Rhythm", 103}, {"Intervals", 104}}) {
            EXPECT_EQ(dialog.Control(name).GetId(), id) << name;
            EXPECT_EQ(FromWx(dialog.Control(name).GetLabel()), name);
            EXPECT_EQ(dialog.Value(name), "1") << name << " is ticked";
        }
        for (const auto& [name, id, label] : {std::tuple("search", 5100, "Search"), {"cancel", 5101, "Cancel"}}) {
            EXPECT_EQ(dialog.Control(name).GetId(), id) << name;
            EXPECT_EQ(FromWx(dialog.Control(name).GetLabel()), label) << name;
        }
        dialog.Type("query", "C4,;E4,;");
        dialog.Click("search");
    });
    // The typed text comes back unchanged when the three boxes keep their initial ticks.
    EXPECT_EQ(RunTextQueryDialog(), "C4,;E4,;");
    InNextDialog([](const WindowDriver& dialog) { dialog.Click("cancel"); });
    EXPECT_EQ(RunTextQueryDialog(), std::nullopt);

    InNextDialog([](const WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Filter");
        const wxWindow& list = dialog.Control("criteria");
        EXPECT_EQ(list.GetId(), 6231);
        EXPECT_TRUE(list.HasFlag(wxLB_MULTIPLE));
        EXPECT_THAT(dialog.Items("criteria"), ElementsAre("exact notes", "outline", "rhythm"));
        EXPECT_EQ(FromWx(dialog.Control("search").GetLabel()), "Search");
        EXPECT_EQ(dialog.Control("search").GetId(), 5100);
        EXPECT_EQ(FromWx(dialog.Control("cancel").GetLabel()), "Cancel");
        EXPECT_EQ(dialog.Control("cancel").GetId(), 5101);
        // The caption is looked for by its text among the dialog's direct children; one match is
        // enough.
        bool labelled = false;
        for (const wxWindow* child : dialog.Window().GetChildren())
            labelled = labelled || FromWx(child->GetLabel()) == "Search for :";
        EXPECT_TRUE(labelled);
        auto& box = dynamic_cast<wxListBox&>(dialog.Control("criteria"));
        // In a multiple-selection list a second selection adds to the first. Choosing 2 before 0
        // shows that the answer {0, 2} follows the list and not the order of selection.
        box.SetSelection(2);
        box.SetSelection(0);
        dialog.Click("search");
    });
    EXPECT_EQ(RunFilterDialog({"exact notes", "outline", "rhythm"}), (std::vector<int>{0, 2})) << "in list order";
    InNextDialog([](const WindowDriver& dialog) { dialog.Click("cancel"); });
    EXPECT_EQ(RunFilterDialog({"outline"}), std::nullopt);
}

TEST_F(AnalysisDialogs, EachQueryDialogWritesInItsSmallFaceAndShowsTheQueryInANotationFont)
{
    // A group of controls that share one face and point size.
    struct Face {
        std::vector<const char*> controls;
        std::string_view face;
        int points;
    };
    struct Case {
        std::string (*run)();
        std::vector<Face> faces;
    };
    // The rhythm keys are in the notation face because their labels, such as 1 and @, are drawn as
    // glyphs. The melody keys carry ordinary letters and signs, so they use the small text face.
    const Case cases[] = {
        {[] { return RunMelodicQueryDialog().value_or("none"); },
         {{{"query", "C4", "G#3", "Ab3", "search", "cancel"}, "Arial", 8}, {{"notation"}, kMelodyFontFace, 36}}},
        {[] { return RunRhythmQueryDialog().value_or("none"); },
         {{{"query", "search", "cancel"}, "MS Sans Serif", 8},
          {{"notation", "1/1", "1/64", "dot", "tie"}, kRhythmFontFace, 18}}},
    };
    for (const Case& each : cases) {
        InNextDialog([&](const WindowDriver& dialog) {
            for (const Face& face : each.faces) {
                for (const char* control : face.controls) {
                    const wxFont font = dialog.Control(control).GetFont();
                    // Face and size are compared as a pair, so a failure reports both values for
                    // the named control.
                    EXPECT_EQ(std::pair(FromWx(font.GetFaceName()), font.GetPointSize()),
                              std::pair(std::string(face.face), face.points))
                        << control;
                }
            }
            dialog.Click("cancel");
        });
        each.run();
    }
}

TEST_F(AnalysisDialogs, AChooserOffersTheStoredSetsOfItsKindAndHoldsTheIdOfTheOneChosen)
{
    const RecordedPrompts prompts;
    // The settings are read at the first connection: they name the server, which is not running yet.
    std::optional<PrivateDatabase> server;
    // From the reset below until the second emplace no database is running. The first chooser
    // therefore has nothing to list, and saving and loading must fail quietly.
    server.emplace();
    server.reset();
    InNextDialog([](const WindowDriver& dialog) {
        EXPECT_THAT(dialog.Items("sets"), IsEmpty());
        // With no set selected the accepting button does nothing, so the dialog has to stay open.
        dialog.Click("choose");
        EXPECT_TRUE(dialog.IsOpen());
        const wxWindow& unused = dialog.Control("delete");
        EXPECT_EQ(unused.GetId(), 6220);
        EXPECT_EQ(unused.GetLabel(), "Delete");
        // A negative bottom edge places the whole button above the visible area. It still exists
        // and can be clicked by the script, but the click neither deletes nor closes.
        EXPECT_LT(unused.GetRect().GetBottom(), 0) << "out of sight";
        dialog.Click("delete");
        EXPECT_TRUE(dialog.IsOpen());
        dialog.Click("cancel");
    });
    EXPECT_EQ(RunRuleSetChooser(RuleSetKind::Harmony), std::nullopt);
    EXPECT_THAT(prompts.messages, ElementsAre(StartsWith("Database is not installed; You cannot define new harmony")));
    an_chordset unsaved;
    unsaved.SetName("Unsaved");
    EXPECT_FALSE(unsaved.Save()) << "without a database nothing is stored";
    EXPECT_EQ(LoadChordSets().root, nullptr);
    EXPECT_EQ(LoadRewritingRules().root, nullptr);

    // The same process now reaches the database, so the failed attempts above must not have been
    // remembered as final.
    server.emplace();
    for (const char* name : {"Baroque", "Jazz"}) {
        an_chordset chords;
        chords.SetName(name);
        ASSERT_TRUE(chords.Save());
    }
    // A set of the other kind, stored so that the next list can show it is left out: the harmony
    // chooser offers Baroque and Jazz but not thirds.
    an_rewritrule rules;
    rules.SetName("thirds");
    ASSERT_TRUE(rules.Save());
    InNextDialog([](const WindowDriver& dialog) {
        EXPECT_THAT(dialog.Items("sets"), ElementsAre("Baroque", "Jazz"));
        dialog.Select("sets", "Jazz");
        dialog.Look("harmony_rules");
        dialog.Click("choose");
    });
    const std::optional<ContainerId> chosen = RunRuleSetChooser(RuleSetKind::Harmony);
    ASSERT_TRUE(chosen);
    // The chooser returns an identifier, not the set. Loading by it shows that it belongs to the
    // selected row.
    const std::unique_ptr<an_node> set = LoadRuleSet(*chosen);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetName(), "Jazz");
    // The count is still one from the first run, so opening the chooser with a database present
    // adds no message.
    EXPECT_EQ(prompts.messages.size(), 1U);
}

TEST_F(AnalysisDialogs, EachChooserHasItsTitlePromptAndButtonAndWithoutADatabaseOnlyItsMessage)
{
    struct Case {
        RuleSetKind kind;
        const char* title;
        const char* prompt;
        const char* accept;
        const char* message;
    };
    const Case cases[] = {
        {RuleSetKind::Harmony, "Harmony rules", "Choose current harmony rules:", "Choose",
         "Database is not installed; You cannot define new harmony rules, \n or choose different harmony rules.\n You "
         "can only use standard harmony rules."},
        {RuleSetKind::Rewriting, "Rewriting rules", "Rewriting rules:", "Apply",
         "Database is not installed; You cannot define or apply rewriting rules,"},
    };
    for (const Case& each : cases) {
        // Created anew for each case, so the messages of the first chooser are not counted for the
        // second.
        const RecordedPrompts prompts;
        InNextDialog([&](const WindowDriver& dialog) {
            EXPECT_EQ(dialog.Title(), each.title);
            EXPECT_EQ(dialog.Window().GetId(), 6215);
            EXPECT_EQ(dialog.Value("prompt"), each.prompt);
            EXPECT_EQ(dialog.Control("prompt").GetId(), 6222);
            EXPECT_EQ(dialog.Control("sets").GetId(), 6216);
            // The lack of a database is reported but does not stop the dialog, which opens with an
            // empty list and can be cancelled.
            EXPECT_THAT(dialog.Items("sets"), IsEmpty());
            EXPECT_EQ(FromWx(dialog.Control("choose").GetLabel()), each.accept);
            EXPECT_EQ(dialog.Control("choose").GetId(), 6221);
            EXPECT_EQ(FromWx(dialog.Control("cancel").GetLabel()), "Cancel");
            EXPECT_EQ(dialog.Control("cancel").GetId(), 6218);
            dialog.Look(std::string("chooser_") + each.accept);
            dialog.Click("cancel");
        });
        EXPECT_EQ(RunRuleSetChooser(each.kind), std::nullopt) << each.title;
        EXPECT_THAT(prompts.messages, ElementsAre(each.message)) << each.title;
        EXPECT_THAT(prompts.captions, ElementsAre("Message")) << each.title;
    }
}

TEST_F(AnalysisDialogs, ClosingTheResultWindowTakesItsHighlightAway)
{
    TypedScore score;
    // Two equal bars, so the query C D E occurs twice, once per bar.
    score.AddPart("C4/4 D4/4 E4/4 | C4/4 D4/4 E4/4", {"3/4"});
    std::vector<std::unique_ptr<ResultPage>> pages;
    ScriptedWindow window(pages);
    window.query = "C4,;D4,;E4,;";
    OnAnalysisCommand(AnalysisCommand::SearchMelody, window);

    wxFrame& frame = Show(std::move(pages.at(0)));
    EXPECT_EQ(frame.GetParent(), nullptr);
    EXPECT_EQ(frame.GetTitle(), "");
    EXPECT_EQ(frame.GetSize(), wxSize(640, 460));
    const WindowDriver driver(frame);
    driver.Look("occurrences");
    // Calls the link handler directly in place of a mouse click. The index in the link counts from
    // zero, so 1 is the second occurrence, and the marks appear in the second bar only.
    static_cast<wxHtmlWindow&>(driver.Control("htmlWindow")).OnLinkClicked(wxHtmlLinkInfo("hilite:1"));
    EXPECT_EQ(score.Marks(0), "- - - | x x x");
    frame.Close();
    // Closing a frame only schedules its destruction. The pending work has to run before the marks
    // are read, and the frame reference must not be used afterwards.
    Settle();
    EXPECT_EQ(score.Marks(0), "- - - | - - -");
}

TEST_F(AnalysisDialogs, APageKeepsItsTextAndTakesAnUnshownFrameAlongWhenItGoes)
{
    auto page = std::make_unique<ResultPage>();
    page->SetPage("<p>before</p>");
    // Creates the frame without showing it, so the page remains its owner. The text set before
    // this call is replaced below, and the change must reach both the page and the existing
    // window.
    page->Open(0, 0);
    ASSERT_NE(page->GetFrame(), nullptr);
    page->SetPage("<p>found</p>");
    EXPECT_EQ(page->GetPageText(), "<p>found</p>");
    auto* html = dynamic_cast<wxHtmlWindow*>(wxWindow::FindWindowByName("htmlWindow"));
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(Trim(FromWx(html->ToText())), "found");
    // Dropping the page has to take the unshown frame with it. The destruction may be deferred, so
    // the lookup by name comes after Settle.
    page.reset();
    Settle();
    EXPECT_EQ(wxWindow::FindWindowByName("result_page"), nullptr);
}

TEST_F(AnalysisDialogs, AResultPageShowsTheQueryInNotation)
{
    TypedScore score;
    // A dotted quarter lasts 3/8 and is followed by an eighth, so both the melody query C4 D4 and
    // the rhythm query 3/8 1/8 match the first two notes.
    score.AddPart("C4/4. D4/8 E4/2");
    std::vector<std::unique_ptr<ResultPage>> pages;
    ScriptedWindow window(pages);
    const std::pair<AnalysisCommand, const char*> searches[] = {{AnalysisCommand::SearchMelody, "C4,;D4,;"},
                                                                {AnalysisCommand::SearchRhythm, "_,3/8;_,1/8;"}};
    // The searches run in table order, so page 0 holds the melody result and page 1 the rhythm
    // result.
    for (const auto& [command, query] : searches) {
        window.query = query;
        OnAnalysisCommand(command, window);
    }

    for (const char* look : {"melody_occurrences", "rhythm_occurrences"}) {
        // The comparison yields the page index: false, or 0, for the melody picture and true, or
        // 1, for the rhythm one. Both pages are moved out of the vector, so an index can be used
        // only once.
        wxFrame& frame = Show(std::move(pages.at(look[0] == 'r')));
        WindowDriver(frame).Look(look);
        frame.Close();
        Settle();
    }
    // A page can only show its query in a face that the toolkit lists.
    for (const std::string_view face : {kMelodyFontFace, kRhythmFontFace})
        EXPECT_TRUE(wxFontEnumerator::IsValidFacename(ToWx(face))) << face;
}

}  // namespace
}  // namespace partora::analysis
