/*
 * Drives the analysis menu, its result pages and the query dialogs through a running editor. The
 * fixture writes a two-part score, starts the editor and opens a view, and the host keeps a
 * pointer to the menu made for the newest frame. Commands run by menu label in the current frame,
 * and dialogs are answered by a driver set up beforehand. What follows is checked in the score, in
 * its marks, in the recorded prompts or in the open top-level windows. Window work is finished by
 * Settle, so most steps end with it.
 */
#include "analysis/support/typed_score.h"
#include "analysis/ui/analysis_menu.h"
#include "analysis/ui/query_dialogs.h"
#include "analysis/ui/result_window.h"
#include "base/ui/wx_text.h"
#include "editor/editor.h"
#include "editor/editor_services.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "support/gui/gui_test.h"
#include "support/recorded_prompts.h"
#include "textformat/ruska/ruska.h"

#include <gmock/gmock.h>
#include <wx/app.h>
#include <wx/html/htmlwin.h>

namespace partora::analysis {
namespace {

struct HostWithAnalysis : EditorHost {
    std::unique_ptr<FrameMenu> MakeAnalysisMenu(wxVORozodFrame& frame, Package* package, Partitura& score,
                                                int part) override
    {
        auto menu = std::make_unique<AnalysisMenu>(frame, package, score, part);
        // The raw pointer is taken before ownership leaves with the return. It is only good for as
        // long as the receiver keeps the menu.
        made = menu.get();
        return menu;
    }

    AnalysisMenu* made = nullptr;  ///< the newest
};

class AnalysisInAFrame : public GuiTest {
protected:
    AnalysisInAFrame()
    {
        score.AddPart("E5/4 D5/8 C5/8 D5/4 G4/4 | C5/4 B4/4 C5/2 | E5/4 D5/8 C5/8 D5/4 G4/4 | C5/4 B4/4 C5/2");
        score.AddPart("C3,G3/2 G2,B3/2 | F3,A3/4 G3/4 C3,E3/2 | C3,G3/2 G2,B3/2 | F3,A3/4 G3/4 C3,E3/2",
                      {.clef = Kind::CBasso});
        for (Spartito& part : CurPartitura().parts)
            std::ranges::for_each(part.GetMeasures(), &Battuta::ApplyRuskaStems);
        // The parts are written before the editor starts, and opening the view is what makes the
        // host's first menu, so a test finds host.made already set.
        InitEditor(EditorStage::Start);
        EXPECT_TRUE(OpenSymbolicView(nullptr, 0));
    }
    ~AnalysisInAFrame() override
    {
        // A destructor body runs before the members go, so the editor closes and its pending
        // events are handled while the score and the providers still exist.
        CloseEditor();
        Settle();
    }

    static void Choose(const wxString& label)
    {
        wxVORozodFrame& frame = *Views().GetCurrentFrame();
        EXPECT_TRUE(frame.ProcessCommand(frame.GetMenuBar()->FindMenuItem("Analysis", label))) << label;
        Settle();
    }

    /// Searches the score for the melody C5 B4 C5; the result page, if one opened.
    wxWindow* SearchMelody()
    {
        // The answer is set up before the command is chosen, because Choose comes back only when
        // the command has run, too late to type into its dialog. The query names three pitches and
        // leaves the duration after each comma empty.
        InNextDialog([](const WindowDriver& dialog) {
            dialog.Type("query", "C5,;B4,;C5,;");
            dialog.Click("search");
        });
        Choose("Search melody...");
        return FindTopWindow("result_page");
    }

    // The order of these members matters. Each Provide object refers to one declared before it,
    // and destruction runs backwards, so a provider goes before the object it hands out.
    RecordedPrompts prompts;
    InstalledRules rules;
    TypedScore score;
    HostWithAnalysis host;
    EditorViews views;
    Provide<EditorHost> providedHost{host};
    EditorRun run;
    Provide<EditorRun> providedRun{run};
    Provide<ScoreViews> providedViews{views};
    ResultFrames frames;
    Provide<PageFrames> providedFrames{frames};
};

TEST_F(AnalysisInAFrame, TheMenuWritesIntoTheOpenScore)
{
    Choose("Reduction");
    // The two written parts have become six, so the reduction added four.
    EXPECT_EQ(score.CountParts(), 6);
    EXPECT_EQ(prompts.messages, std::vector<std::string>());
    Views().GetCurrentFrame()->SetSize(1000, 1000);
    Settle();
    WindowDriver(*Views().GetCurrentFrame()).Look("reduction");
}

TEST_F(AnalysisInAFrame, TheProgressBoxStaysOverTheCommandUntilTheScoreIsPaintedAgain)
{
    wxVORozodFrame& frame = *Views().GetCurrentFrame();
    AwaitMapped(frame);
    // The command is sent directly instead of through Choose, whose Settle could already let the
    // canvas paint and close the box before it is counted.
    EXPECT_TRUE(frame.ProcessCommand(frame.GetMenuBar()->FindMenuItem("Analysis", "Figured Bass")));
    EXPECT_EQ(prompts.openProgress, 1);
    frame.GetCanvas().Refresh();
    // The painting comes when the window system asks for it, which on a busy machine takes a while.
    for (int round = 0; round < 500 && prompts.openProgress != 0; ++round) {
        // With 20 ms of sleep in each of 500 rounds, the painting gets at least ten seconds before
        // the check below fails.
        frame.GetCanvas().Update();
        Settle();
        wxMilliSleep(20);
    }
    EXPECT_EQ(prompts.openProgress, 0);
}

TEST_F(AnalysisInAFrame, EachFrameHasAMenuForThePartItShowsAndClosingTheViewClosesTheNewestResults)
{
    ASSERT_TRUE(host.made);
    EXPECT_EQ(host.made->GetPartNumber(), 0);
    EXPECT_EQ(host.made->GetPackage(), nullptr);
    ASSERT_TRUE(OpenSymbolicView(nullptr, 2));
    EXPECT_EQ(host.made->GetPartNumber(), 2);

    EXPECT_FALSE(CloseAnalysisView());
    for (int search = 0; search < 2; ++search)
        SearchMelody();
    const auto pages = [] {
        int open = 0;
        // A closed window can stay in wxTopLevelWindows until its delayed destruction, so pages
        // already scheduled for it are left out of the count.
        for (wxWindow* window : wxTopLevelWindows)
            open += window->GetName() == "result_page" && !wxTheApp->IsScheduledForDestruction(window);
        return open;
    };
    ASSERT_EQ(pages(), 2);
    wxWindow* newest = FindTopWindow("result_page");
    // The result is false here, where a page closes, just as it was above with no page open, so it
    // does not tell whether one was closed.
    EXPECT_FALSE(CloseAnalysisView());
    Settle();
    EXPECT_EQ(pages(), 1);
    EXPECT_NE(FindTopWindow("result_page"), newest) << "the newest goes first";
    EXPECT_FALSE(CloseAnalysisView());
    Settle();
    EXPECT_EQ(pages(), 0);
}

// Each command reads the score as it stands, so music added since the first command is found by the next.
TEST_F(AnalysisInAFrame, ASecondSearchFindsWhatWasWrittenAfterTheFirst)
{
    const auto search = [this] {
        wxWindow* page = SearchMelody();
        EXPECT_TRUE(page);
        const std::string text =
            page ? FromWx(static_cast<wxHtmlWindow&>(WindowDriver(*page).Control("htmlWindow")).ToText()) : "";
        // The page must be gone before the next search, or FindTopWindow could return this one
        // instead of the new one.
        if (page)
            page->Close();
        Settle();
        return text;
    };
    EXPECT_THAT(search(), testing::Not(testing::HasSubstr("Instrument 2")));
    // The bass has no C5 B4 C5. This third part holds it twice and is listed as Instrument 2.
    score.AddPart("C5/4 B4/4 C5/2 | C5/4 B4/4 C5/2 | r/1 | r/1");
    EXPECT_THAT(search(), testing::HasSubstr("exact notes\nInstrument 2 Instrument 2, Voice 0\nMeasure 2"));
}

TEST_F(AnalysisInAFrame, AResultWindowOutlivesItsFrameAndStillSearches)
{
    wxWindow* page = SearchMelody();
    ASSERT_TRUE(page);
    const auto click = [](wxWindow& window, const char* link) {
        static_cast<wxHtmlWindow&>(WindowDriver(window).Control("htmlWindow")).OnLinkClicked(wxHtmlLinkInfo(link));
        Settle();
    };
    // The marks show one sign per note. This link marks the three notes of the second measure and
    // leaves the same melody in the fourth alone.
    click(*page, "hilite:0");
    EXPECT_EQ(score.Marks(0), "- - - - - | x x x | - - - - - | - - -");

    Views().GetCurrentFrame()->Close();
    Settle();
    ASSERT_EQ(FindTopWindow("result_page"), page);
    click(*page, "search:for an_voice C5,;B4,;");
    // The pages are collected first and closed afterwards, since closing a window may change the
    // list being walked.
    std::vector<wxWindow*> pages;
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->GetName() == "result_page")
            pages.push_back(window);
    }
    ASSERT_EQ(pages.size(), 2U);
    for (wxWindow* window : pages)
        window->Close();
    Settle();
    EXPECT_FALSE(FindTopWindow("result_page"));
    EXPECT_EQ(score.Marks(0), "- - - - - | - - - | - - - - - | - - -");
}

/// Each item as "id label", "-" for a separator; a submenu's items follow its own, indented.
void ListItems(const wxMenu& menu, const std::string& indent, std::vector<std::string>& lines)
{
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) {
            lines.push_back(indent + "-");
            continue;
        }
        EXPECT_FALSE(item->IsCheckable()) << item->GetItemLabelText();
        EXPECT_TRUE(item->GetHelp().empty()) << item->GetItemLabelText();
        lines.push_back(indent + std::to_string(item->GetId()) + " " + FromWx(item->GetItemLabelText()));
        if (item->GetSubMenu())
            ListItems(*item->GetSubMenu(), indent + "  ", lines);
    }
}

TEST_F(AnalysisInAFrame, TheMenuOffersTheAnalysesInTheirOrderWithTheRuleSetsAndTheDatabaseInSubmenus)
{
    ASSERT_TRUE(host.made);
    // This menu is attached to no menu bar, so the test has to own and delete it.
    const std::unique_ptr<wxMenu> menu(host.made->CreateMenu());
    std::vector<std::string> lines;
    ListItems(*menu, "", lines);
    EXPECT_THAT(lines,
                testing::ElementsAre(
                    "1011 Search melody...", "1012 Search rhythm...", "1013 Search harmonic pattern...", "-",
                    "1021 Reduction", "-", "1031 Figured Bass", "1032 Tonalities", "1033 Motives",
                    "1034 Particular motives...", "-", "1040 Harmony Rules", "  1041 New", "  1042 Load", "  1043 Save",
                    "  1044 Save As", "  -", "  1045 Set default harmony rules...", "-", "1070 Rewriting rules",
                    "  1071 New", "  1072 Load", "  1073 Save", "  1074 Save As", "  -", "  1075 Apply", "-",
                    "1081 Enharmonic spelling", "-", "1001 ExportTNF", "-", "1050 Search in Database", "  1051 Melody",
                    "  1052 Rhythm", "  1053 General search...", "  1054 Particular search..."));
}

class QueryDialogs : public GuiTest {};

TEST_F(QueryDialogs, KeysWriteTheQueryThatSearchAnswers)
{
    struct Case {
        std::optional<std::string> (*run)();
        std::vector<std::string> keys;
        std::optional<std::string> query;
    };
    // A dot turns 1/4 into 3/8 and a second dot changes nothing. A tie joins the last two notes,
    // 1/4 + 1/8 = 3/8. With 1/2 alone there is nothing to join, so the tie removes it and the
    // query holds just the 1/16 typed next. Cancelling gives no query at all.
    const Case cases[] = {
        {RunMelodicQueryDialog, {"C4", "C#4", "G5", "search"}, "C4,;C#4,;G5,;"},
        {RunMelodicQueryDialog, {"Ab3", "B4", "cancel"}, std::nullopt},
        {RunRhythmQueryDialog, {"1/4", "dot", "dot", "search"}, "_,3/8,;"},
        {RunRhythmQueryDialog, {"1/4", "1/8", "tie", "search"}, "_,3/8,;"},
        {RunRhythmQueryDialog, {"1/2", "tie", "1/16", "search"}, "_,1/16;"},
    };
    for (const auto& [run, keys, query] : cases) {
        std::string notation;
        // The init-capture gives keys a name of its own in the lambda, as a structured binding
        // could not be captured directly before C++20.
        InNextDialog([&, &keys = keys](const WindowDriver& dialog) {
            const std::string empty = dialog.Value("notation");
            for (const std::string& key : keys) {
                // The notation is read before the click, because search ends the dialog.
                if (key == "search")
                    notation = dialog.Value("notation");
                dialog.Click(key);
            }
            EXPECT_NE(notation, empty);
        });
        EXPECT_EQ(run(), query) << keys.front();
    }
}

}  // namespace
}  // namespace partora::analysis
