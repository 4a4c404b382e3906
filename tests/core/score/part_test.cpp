#include "base/text.h"
#include "core/graphics/canvas.h"
#include "core/graphics/color.h"
#include "core/graphics/gboxes.h"
#include "core/graphics/gscreen.h"
#include "core/score/justification.h"
#include "core/score/page_layout.h"
#include "core/score/parentesi.h"
#include "core/score/score_operations.h"
#include "core/score/score_services.h"
#include "support/score/recording_device.h"
#include "support/score/test_score.h"
#include "symbols/alterazione.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "symbols/line_spanner.h"

#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <tuple>
#include <variant>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Derives the command of a clef as Cmd::FirstClef plus the index of the clef in GetClefs(), so the
// third entry gives FirstClef + 2. This relies on the clef commands standing in the order of that
// table. The clef has to be in the table: for one that is not, find returns the end and the sum is
// one past the command of the last clef.
Cmd ClefCommand(Kind clef)
{
    return Cmd::FirstClef + static_cast<int>(std::ranges::find(GetClefs(), clef, &ClefInfo::kind) - GetClefs().begin());
}

// Collects the keys of the measures in the order in which the measures stand. A key is the lasting
// identity of a measure and not its position, so a list such as 3, 1, 2 tells both that a measure
// was put in front and that the old ones kept their keys.
std::vector<int> GetKeys(const Spartito& part)
{
    std::vector<int> keys;
    for (const Battuta& measure : part.GetMeasures())
        keys.push_back(ToInt(measure.Key()));
    return keys;
}

// Collects the kind of bar line of the measures in order, one entry for each measure. Comparing
// the whole list at once shows where the final bar stands and that no second one was left behind
// when measures are added or deleted.
std::vector<Kind> GetBars(const Spartito& part)
{
    std::vector<Kind> bars;
    for (const Battuta& measure : part.GetMeasures())
        bars.push_back(measure.GetBarra().GetKind());
    return bars;
}

// Setting execution state 1 makes the score ready and executing, and state 5 ends that. Ending the
// run lifts the compile state from Changed to Compiled. Both readings of CurSession() go through
// the shared session, so the editor and the session have to agree after each call.
TEST(PartList, ARunThatEndsLetsAChangedScoreCountAsCompiled)
{
    using State = ScoreSession::CompileState;
    TestScore score;
    EXPECT_FALSE(score.editor.IsExecReady());
    EXPECT_FALSE(CurSession().IsExecuting());
    score.editor.SetExecState(1);
    EXPECT_TRUE(score.editor.IsExecReady());
    EXPECT_TRUE(CurSession().IsExecuting()) << "the full score numbers its lines";
    EXPECT_EQ(CurSession().compileState, State::Changed);
    score.editor.SetExecState(5);
    EXPECT_FALSE(CurSession().IsExecuting());
    EXPECT_EQ(CurSession().compileState, State::Compiled);
    // Sets a compile state beyond Compiled by hand and ends again. Initialised has to survive:
    // ending may raise Changed to Compiled, but must not pull a score that is further along back
    // to Compiled.
    CurSession().compileState = State::Initialised;
    score.editor.SetExecState(5);
    EXPECT_EQ(CurSession().compileState, State::Initialised);
}

// Walks the four compile states and asks for a run, for a jump and for a compilation in each. The
// order of the two checks matters: in the state Changed both are refused, and front() then reads
// the message of CheckExecReady because it was called first. An empty refusal in the table means
// that neither check has anything to report.
TEST(PartList, ARunOrAJumpIsRefusedWithWhatTheScoreLacksAndCompilingIsAskedInItsWords)
{
    using State = ScoreSession::CompileState;
    struct Case {
        State state;
        bool runs;
        bool jumps;
        const char* refusal;
    };
    // The jump check is the more lenient of the two. Initialised refuses a run but lets a jump
    // through, Positioned lets both through, and Changed and Compiled refuse both. The refusal
    // column holds the text of the first refusal in that state.
    for (const auto& [state, runs, jumps, refusal] :
         {Case{State::Changed, false, false, "Score not compiled!"},
          Case{State::Compiled, false, false, "Score not initialized!"},
          Case{State::Initialised, false, true, "Score must be initialized again (or use Jump)!"},
          Case{State::Positioned, true, true, ""}}) {
        TestScore score;
        score.editor.SetCompileState(state);
        EXPECT_EQ(score.editor.GetCompileState(), state);
        EXPECT_EQ(Partitura::CheckExecReady(), runs) << refusal;
        EXPECT_EQ(Partitura::CheckInitReady(), jumps) << refusal;
        if (*refusal) {
            ASSERT_FALSE(score.prompts.messages.empty());
            EXPECT_EQ(score.prompts.messages.front(), refusal);
            EXPECT_EQ(score.prompts.captions.front(), "Error!");
        }
        // The recorded prompts are emptied before the compile question because ElementsAre below
        // demands exactly one message and one caption. Left in place, the refusals of the first
        // two checks would be counted too. The queued answer Yes is what makes AskCompile return
        // true.
        score.prompts.messages.clear();
        score.prompts.captions.clear();
        score.prompts.answers = {Answer::Yes};
        EXPECT_TRUE(Partitura::AskCompile());
        EXPECT_THAT(
            score.prompts.messages,
            ElementsAre(state == State::Changed ? "Compile?" : "Score doesn't need to be compiled. Compile anyway?"));
        EXPECT_THAT(score.prompts.captions, ElementsAre(" Compiling "));
    }
}

// Labels are added by the key of a measure and found again as a position, so GetBattEtichetta('B')
// answers 3, and 0 for a letter that is not there. GetLabelAt counts from 0 in the order of adding
// and gives 255 past the last letter. Removing B moves A up from index 1 to index 0.
TEST(PartList, RehearsalLettersAreOnePerLetterAndKnowTheirMeasure)
{
    TestScore score;
    score.EnsureMeasures(4);
    const MeasureKey third = score.Measure(3).Key();
    EXPECT_TRUE(Partitura::AddLabel('B', third));
    EXPECT_FALSE(Partitura::AddLabel('B', score.Measure(1).Key())) << "a letter that is there already";
    EXPECT_TRUE(Partitura::AddLabel('A', score.Measure(4).Key()));
    EXPECT_EQ(score.Measure(1).GetSignText(MeasureSlot::Label), "");
    EXPECT_EQ(Partitura::CountLabels(), 2);
    EXPECT_EQ(std::vector({Partitura::GetLabelAt(0), Partitura::GetLabelAt(1), Partitura::GetLabelAt(2)}),
              std::vector({int{'B'}, int{'A'}, 255}));
    EXPECT_TRUE(Partitura::HasLabel('A'));
    EXPECT_EQ(Partitura::GetBattEtichetta('B'), 3);
    EXPECT_EQ(Partitura::GetBattEtichetta('C'), 0);
    Partitura::RemoveLabel('B');
    EXPECT_FALSE(Partitura::HasLabel('B'));
    EXPECT_EQ(Partitura::GetLabelAt(0), 'A');
    // Key 999 names no measure, so the letter is refused and a message naming AddLabel() is
    // recorded. ElementsAre accepts exactly that one message, which also proves that the second B
    // further up was refused without a prompt.
    EXPECT_FALSE(Partitura::AddLabel('C', static_cast<MeasureKey>(999)));
    EXPECT_THAT(score.prompts.messages, ElementsAre(testing::HasSubstr("AddLabel()")));
}

// Brings letters in by three ways, straight into the measure, through AddLabel and by the Label
// command, at measures 3, 4, 2 and 1. The listing gives R, B, A, C, so it follows the order of
// adding and not that of the measures. Taking B out and putting it back on the same measure moves
// it to the end, giving RACB.
TEST(PartList, RehearsalLettersComeInTheOrderInWhichTheyWereAdded)
{
    TestScore score;
    score.EnsureMeasures(4);
    ASSERT_TRUE(score.Measure(3).InsLettera("R")) << "as a file brings it";
    EXPECT_TRUE(Partitura::AddLabel('B', score.Measure(4).Key()));
    EXPECT_TRUE(Partitura::AddLabel('A', score.Measure(2).Key()));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Label, {}, "C"), score.Measure(1)));
    // Builds the listing from CountLabels and GetLabelAt on each call, so the same lambda can be
    // used again after the score was emptied. Stopping at the count keeps the value that stands
    // for "no letter" out of the string.
    const auto letters = [] {
        std::string shown;
        for (int i = 0; i < Partitura::CountLabels(); ++i)
            shown += static_cast<char>(Partitura::GetLabelAt(i));
        return shown;
    };
    EXPECT_EQ(letters(), "RBAC");
    EXPECT_EQ(Partitura::GetBattEtichetta('C'), 1);
    Partitura::RemoveLabel('B');
    EXPECT_TRUE(Partitura::AddLabel('B', score.Measure(4).Key()));
    EXPECT_EQ(letters(), "RACB") << "a letter put back comes last";

    // Emptying the score has to drop the remembered order as well. Both letters are then put
    // straight into their measures, C first, yet the listing is BC: with no remembered order they
    // come by measure, B in measure 1 before C in measure 2. A stale order from before would bring
    // C forward.
    Partitura::Clear(false);
    Partitura::InitParts();
    score.EnsureMeasures(2);
    ASSERT_TRUE(score.Measure(2).InsLettera("C"));
    ASSERT_TRUE(score.Measure(1).InsLettera("B"));
    EXPECT_EQ(letters(), "BC") << "an emptied score forgets the order in which its letters came";
}

// Joins the four names into one string, so a value stored under the wrong name shows up as a
// changed order. The measure counts are asked with 0 for the whole score and with 1 and 2 for the
// parts: after one measure of part 2 is deleted they are 3, 3 and 2.
TEST(PartList, TheScoreKnowsTheNamesItWasReadFromAndIsSavedUnderAndCountsMeasuresByPart)
{
    TestScore score;
    score.EnsureMeasures(3);
    score.AddPart();
    Partitura::SetLoadFile("old.vds");
    Partitura::SetLoadDir("in/");
    Partitura::SetFileName("new.vds");
    Partitura::SetScoreDir("out/");
    EXPECT_EQ(Partitura::GetLoadFile() + Partitura::GetLoadDir() + Partitura::GetFileName() + Partitura::GetScoreDir(),
              "old.vdsin/new.vdsout/");
    // A second session with other names and a compile state of its own. CopyNames takes the four
    // names across and nothing else, so the current session still has to be Changed afterwards
    // although the source is Positioned.
    ScoreSession other;
    other.loadFile = "a.vds";
    other.loadDir = "b/";
    other.fileName = "c.vds";
    other.scoreDir = "d/";
    other.compileState = ScoreSession::CompileState::Positioned;
    Partitura::CopyNames(other);
    EXPECT_EQ(Partitura::GetLoadFile() + Partitura::GetLoadDir() + Partitura::GetFileName() + Partitura::GetScoreDir(),
              "a.vdsb/c.vdsd/");
    EXPECT_EQ(CurSession().compileState, ScoreSession::CompileState::Changed) << "the names alone";
    score.Part(2).GetMeasures().DeleteBattuta(score.Measure(3, 2));
    EXPECT_EQ(std::vector({Partitura::GetScoreNumBattute(0), Partitura::GetScoreNumBattute(1),
                           Partitura::GetScoreNumBattute(2)}),
              std::vector({3, 3, 2}));
}

// Two routes lead to the margins and differ in what they follow. The functions of Partitura go by
// the current view, so with part 2 shown they read and write the formats of that part. Those of
// ListaSpartiti go to the full score whatever the view shows. Different numbers on each route make
// a write to the wrong format visible at once.
TEST(PartList, AViewTakesTheMarginsOfItsPartOrOfTheFullScore)
{
    TestScore score;
    score.AddPart();
    Partitura::SetScreenMargins(11, 12, 13, 14, 15);
    EXPECT_EQ(
        CurPartitura().setup.screen.first,
        (PageBlock{.topMargin = 11, .bottomMargin = 12, .leftMargin = 13, .rightMargin = 14, .staffDistance = 15}));
    // The view is a global, so it is guarded before ShowPart changes it. The guard puts the former
    // view back when the scope ends, which keeps the part view from leaking into the next case.
    const ViewGuard guard;
    CurView().ShowPart(2);
    EXPECT_EQ(&Partitura::GetFormatoScreen(), &score.Part(2).setup.screen);
    EXPECT_EQ(&Partitura::GetFormato(), &score.Part(2).setup.print);
    Partitura::SetScreenMargins(1, 2, 3, 4, 5);
    EXPECT_EQ(score.Part(2).setup.screen.first.staffDistance, 5);
    EXPECT_EQ(CurPartitura().setup.screen.first.staffDistance, 15);

    // The part list answers and changes the full score's formats, also in a part view.
    const ListaSpartiti& parts = CurPartitura().parts;
    EXPECT_EQ(&parts.GetFormatoScreen(), &CurPartitura().setup.screen);
    EXPECT_EQ(&parts.GetFormato(), &CurPartitura().setup.print);
    parts.SetScreenMargins(21, 22, 23, 24, 25);
    EXPECT_EQ(
        CurPartitura().setup.screen.first,
        (PageBlock{.topMargin = 21, .bottomMargin = 22, .leftMargin = 23, .rightMargin = 24, .staffDistance = 25}));
    EXPECT_EQ(score.Part(2).setup.screen.first.staffDistance, 5) << "the part keeps its own";
    CurView().ShowPart(0);
    EXPECT_EQ(&parts.GetFormatoScreen(), &CurPartitura().setup.screen);
    EXPECT_EQ(&parts.GetFormato(), &CurPartitura().setup.print);
    EXPECT_EQ(&Partitura::GetFormato(), &CurPartitura().setup.print);
    parts.SetScreenMargins(31, 32, 33, 34, 35);
    EXPECT_EQ(CurPartitura().setup.screen.first.leftMargin, 33);
    EXPECT_EQ(CurPartitura().setup.screen.first.staffDistance, 35);
    EXPECT_EQ(score.Part(2).setup.screen.first.staffDistance, 5);
}

// The area belongs to the index of a view, while the print area belongs to the list. Setting an
// area under index 3 therefore leaves that of the first view alone. Both survive Reset, since the
// size of a window or of the paper does not depend on the score shown in it.
TEST(PartList, KeepsTheRoomOfEachViewAndOfThePaperAcrossScores)
{
    TestScore score;
    score.editor.SetArea({800, 600});
    EXPECT_EQ(CurPartitura().parts.GetArea(), GRect({0, 0}, {800, 600}));
    {
        const ViewGuard guard;
        CurView().CurViewIndex = 3;
        EXPECT_EQ(CurPartitura().parts.GetArea(), GRect()) << "another view has its own";
        CurPartitura().parts.SetArea(GRect({5, 5}, {50, 40}));
    }
    EXPECT_EQ(CurPartitura().parts.GetArea(), GRect({0, 0}, {800, 600}));

    // The two print formats get opposite magnifications, so the resulting area tells which of them
    // was used. At 2 the page area is half the paper, at 0.5 it is twice the paper: a paper 600
    // wide gives 300 and 1200. SetupPageArea also hands the same factor to the screen as its zoom.
    score.Part().setup.print.magnification = 0.5F;
    CurPartitura().setup.print.magnification = 2;
    {
        const ViewGuard guard;
        CurView().CurViewKind = ViewKind::Print;
        score.editor.SetupPageArea();
        const PageSize paper = CurPartitura().setup.print.GetPaperSize();
        EXPECT_EQ(CurPartitura().parts.GetPrintArea(), GRect({0, 0}, {paper.width / 2, paper.height / 2}));
        EXPECT_EQ(Screen().GetZoom(), 2);
        CurView().ShowPart(1);
        score.editor.SetupPageArea();
        EXPECT_EQ(CurPartitura().parts.GetPrintArea(), GRect({0, 0}, {paper.width * 2, paper.height * 2}))
            << "a part view, by the part's own format";
        EXPECT_EQ(Screen().GetZoom(), 0.5F);
    }
    Partitura::SetPrintArea(GRect({0, 0}, {300, 400}));
    score.editor.Reset();
    EXPECT_EQ(CurPartitura().parts.GetArea(), GRect({0, 0}, {800, 600}));
    EXPECT_EQ(CurPartitura().parts.GetPrintArea(), GRect({0, 0}, {300, 400}));
}

// Runs the margin dialog twice, first cancelled and then with values. A cancelled dialog leaves
// the margins as they were. Given values go to the setup of the view, here part 2, and the full
// score keeps its own. The distance of 30 is already in the systems without a Redraw in the case,
// so the edit lays the page out itself.
TEST(PartList, TheComputerViewMarginsAreEditedInTheirDialogForTheView)
{
    struct : ScoreDialogs {
        std::optional<PageBlock> given;
        // Plays the user: with nothing given it returns false like a cancelled dialog and leaves
        // the format alone. Otherwise it writes the first page's block and returns true.
        bool RunCwParamsDlg(PrintParams& screen) override
        {
            if (given)
                screen.first = *given;
            return given.has_value();
        }
    } dialogs;
    const Provide<ScoreDialogs> provided(dialogs);
    TestScore score;
    score.AddPart();
    const PageBlock before = CurPartitura().setup.screen.first;
    EXPECT_FALSE(score.editor.EditScreenMargins());
    EXPECT_EQ(CurPartitura().setup.screen.first, before);
    dialogs.given = PageBlock{.topMargin = 40, .bottomMargin = 10, .leftMargin = 70, .staffDistance = 30};
    const ViewGuard guard;
    CurView().ShowPart(2);
    EXPECT_TRUE(score.editor.EditScreenMargins());
    EXPECT_EQ(score.Part(2).setup.screen.first.leftMargin, 70);
    EXPECT_EQ(CurPartitura().setup.screen.first, before);
    ASSERT_FALSE(score.Part(2).Systems().empty()) << "laid out again at once";
    EXPECT_EQ(score.Part(2).Systems().front().staffDistance, 30);
}

// Reads a part through the DrawObject interface, whose position and extents come from the first
// system. Without a system there would be nothing to read, hence the Redraw and the check for an
// empty list before front().
TEST(Part, IsADrawableAsLargeAsTheStavesOfItsFirstSystem)
{
    TestScore score(2);
    score.Write("C5/1");
    score.editor.Redraw();
    Spartito& part = score.Part();
    ASSERT_FALSE(part.Systems().empty());
    const System& first = part.Systems().front();
    const DrawObject& drawable = part;
    EXPECT_EQ(drawable.GetKind(), Kind::None);
    EXPECT_EQ(drawable.GetPos(), first.origin);
    const int distance = first.staffDistance;
    // Each staff takes its span and the distance above, and one less than the distance below.
    EXPECT_EQ(drawable.GetVU2Up(), 24 + distance);
    // The lower extent is the height of both staves less what already lies above the origin. With
    // a distance of 10, one staff takes 24 + 10 + 10 - 1 = 43, two take 86, and the upper extent
    // is 34, which leaves 52 below.
    EXPECT_EQ(drawable.GetVU2Dwn(), (24 + distance + distance - 1) * 2 - (24 + distance));
    EXPECT_EQ(drawable.GetVU2Lft(), 0);
    EXPECT_EQ(drawable.GetVU2Rgt(), first.length);
    EXPECT_TRUE(drawable.IsPointIn(first.origin + GPoint{1, 1}));
    EXPECT_FALSE(drawable.IsPointIn(first.origin + GPoint{first.length + 1, 0}));
}

// SetMidiInfo replaces the whole set of values: the code 40 given before falls back to the 0 of
// the chosen info, and the volume and channel become 127 and 0. Because the values go through the
// setters, code, volume and channel count as set afterwards, although the chosen info did not name
// them.
TEST(Part, TakesMidiSettingsThroughTheirSettersAndAFormatThatStandsInForItsOwn)
{
    TestScore score;
    Spartito& part = score.Part();
    part.midi.SetCode(40);
    MidiInfo chosen;
    chosen.SetName("Oboe");
    chosen.SetSolo(true);
    chosen.mute = true;
    chosen.trackIndex = 2;
    part.SetMidiInfo(chosen);
    const MidiInfo& midi = part.midi;
    EXPECT_EQ(std::tuple(midi.GetName(), midi.GetCode(), midi.GetVolume(), midi.GetChannel()),
              std::tuple("Oboe", 0, 127, 0));
    EXPECT_EQ(std::tuple(midi.IsCodeSet(), midi.IsVolumeSet(), midi.IsChannelSet()), std::tuple(true, true, true))
        << "what the setters mark stays marked";
    EXPECT_EQ(std::tuple(midi.mute, midi.GetSolo(), midi.trackIndex), std::tuple(true, true, 2));

    PrintParams& own = part.GetFormato();
    EXPECT_EQ(&part.GetFormato(), &own);
    PrintParams other;
    // The part keeps the pointer and not a copy, as the equal address shows. The format therefore
    // has to outlive the override, and passing nullptr before it goes out of scope brings back the
    // format that the part owns.
    part.SetFormatoOverride(&other);
    EXPECT_EQ(&part.GetFormato(), &other);
    part.SetFormatoOverride(nullptr);
    EXPECT_EQ(&part.GetFormato(), &own);
}

// A part has one format for the full score and one for its own view, and both are changed here
// before the part is emptied. ClearContents removes the measures and sets both back to the
// defaults, but leaves the override in place. The override has to be lifted before GetFormato can
// show the part's own format again.
TEST(Part, EmptiedForAReaderItTakesTheDefaultFormatsAgainButKeepsTheOneStandingInForThem)
{
    TestScore score;
    Spartito& part = score.Part();
    part.SetPartMargins(11, 12, 13, 14, 15);
    part.GetFormato().lineLength = 77;
    PrintParams standIn;
    part.SetFormatoOverride(&standIn);
    part.ClearContents();
    EXPECT_EQ(part.GetNumBattute(), 0);
    EXPECT_EQ(&part.GetFormato(), &standIn);
    part.SetFormatoOverride(nullptr);
    EXPECT_EQ(part.GetFormato(), PrintParams{}) << "the format of the part in the full score";
    EXPECT_EQ(part.GetPartFormato(), PrintParams{}) << "the format of the part view";
}

// The position in a system is worked out by the list that holds the part. A part that no list
// holds keeps the default Middle, while the single part of a score is told that it stands Alone.
TEST(Part, OfNoListStandsAmongOthers)
{
    TestScore score;
    EXPECT_EQ(Spartito(1).systemPosition, SystemPosition::Middle);
    EXPECT_EQ(score.Part().systemPosition, SystemPosition::Alone) << "its list tells it";
}

// Uses the width of the window to force two layouts of the same dense music. In the wide one
// measure 2 stands inside a line and CheckLineKinds answers true. At a width of 160 the measures
// begin lines one after another, and it answers false.
TEST(Part, TellsWhetherTwoMeasuresInARowBeganLinesAndForgetsTheNumbersOfARun)
{
    TestScore score;
    for (int position = 1; position <= 3; ++position)
        score.Write("C5/16 D5 E5 F5 G5 A5 B5 C6 C5 D5 E5 F5 G5 A5 B5 C6", {.from = position});
    score.EnsureMeasures(6);
    CurView().ShowPart(1);
    score.editor.Redraw();
    ASSERT_EQ(score.Measure(2).GetLineKind(), LineKind::Inside);
    EXPECT_TRUE(score.Part().CheckLineKinds()) << "lines of several measures";
    score.editor.SetArea({160, 700});
    score.editor.Redraw();
    ASSERT_EQ(score.Measure(3).GetLineKind(), LineKind::LineStart);
    EXPECT_FALSE(score.Part().CheckLineKinds()) << "a measure to each line";

    // Folding gives the empty measures 4 to 6 one rest that stands for them, and that rest is a
    // measure object of its own, as the check of the address makes sure. ClearNPValues has to
    // reach it as well as the real measures, or page turn numbers of an earlier run would stay on
    // what a folded view shows.
    ListaBattute& measures = score.Part().GetMeasures();
    measures.CompressBatt(true);
    Battuta& rest = *measures.ShownBattuta(4).first;
    ASSERT_NE(&rest, &score.Measure(4));
    for (Battuta* measure : {&score.Measure(1), &score.Measure(4), &rest})
        measure->pageTurn = {3, 2, 1};
    score.Part().ClearNPValues();
    for (const Battuta* measure : {&score.Measure(1), &score.Measure(4), &rest})
        EXPECT_EQ(std::tuple(measure->pageTurn.line, measure->pageTurn.lectern, measure->pageTurn.third),
                  std::tuple(0, 0, 0));
}

// The valid levels are 0 to 9. Writing to 10 or -1 changes nothing, and reading either gives 100
// and not the 55 just offered. Level 5 starts at 60, and level 3 returns the 45 it was given.
TEST(PartList, KeepsAPlayingVolumeForEachOfTheTenDynamicLevels)
{
    TestScore score;
    EXPECT_EQ(CurPartitura().GetDynamicVolume(5), 60);
    CurPartitura().SetDynamicVolume(3, 45);
    for (const int level : {10, -1})
        CurPartitura().SetDynamicVolume(level, 55);
    EXPECT_EQ(CurPartitura().GetDynamicVolume(3), 45);
    for (const int level : {10, -1})
        EXPECT_EQ(CurPartitura().GetDynamicVolume(level), 100) << level;
}

// The end of a range is the first measure no longer shown, so first 5 and end 30 read as 5 to 29.
// A range can run past a part: for the part of eight measures the same numbers are cut to 5 to 8.
// The part list asks its first part even in a view of the second and goes on answering 5 to 29.
TEST(PartList, TheShownRangeIsThatOfTheFirstPartOrOfThePartOfAPartView)
{
    TestScore score;
    score.EnsureMeasures(60);
    score.editor.GotoMeasure(5);
    const ViewRange& range = *CurPartitura().range;
    ASSERT_GT(range.end, 6);
    ASSERT_LE(range.end, 61);
    EXPECT_EQ(GetListaSpartiti().GetShownRange(), std::pair(5, range.end - 1));
    score.editor.GotoMeasure(60);
    EXPECT_EQ(GetListaSpartiti().GetShownRange(), std::pair(60, 60));

    // The score asks the part of a part view, here one of eight measures; the part list asks its first part always.
    Spartito& second = score.AddPart();
    // Shortens the second part from its end, so the remaining measures keep their positions. At()
    // counts from 1, hence the count itself names the last measure. The part must end inside the
    // range of 5 to 30 for the two answers to differ.
    while (second.GetNumBattute() > 8)
        second.GetMeasures().DeleteBattuta(*second.GetMeasures().At(second.GetNumBattute()));
    CurPartitura().range->first = 5;
    CurPartitura().range->end = 30;
    EXPECT_EQ(GetListaSpartiti().GetShownRange(), std::pair(5, 29));
    EXPECT_EQ(Partitura::GetShownRange(), std::pair(5, 29));
    CurView().ShowPart(2);
    CurPartitura().range->first = 5;
    CurPartitura().range->end = 30;
    EXPECT_EQ(Partitura::GetShownRange(), std::pair(5, 8));
    EXPECT_EQ(GetListaSpartiti().GetShownRange(), std::pair(5, 29));
    CurView().ShowPart(3);
    EXPECT_EQ(Partitura::GetShownRange(), std::pair(0, 0)) << "a part view of no part shows nothing";
}

// A number given before AppendPart is kept, and the next part without one gets the highest number
// plus one, here 8 after 7. GetSpartito looks up by that number and not by the place in the list,
// so 2 finds nothing although three parts are there.
TEST(PartList, APartKeepsItsNumberAndTheNextNewOneComesAfterIt)
{
    TestScore score;
    ListaSpartiti& parts = CurPartitura().parts;
    auto numbered = std::make_unique<Spartito>(1, "Oboe");
    numbered->SetNumero(7);
    EXPECT_EQ(parts.AppendPart(std::move(numbered)).GetNumero(), 7);
    EXPECT_EQ(parts.AppendPart(std::make_unique<Spartito>(1, "Horn")).GetNumero(), 8);
    EXPECT_EQ(parts.GetSpartito(8)->GetNome(), "Horn");
    EXPECT_EQ(parts.GetSpartito(2), nullptr);
}

// Steps the first measure of the view in a score of three. StepForward succeeds up to measure 3,
// then answers false and leaves the view there, so GetPagesPastEnd stays 0. StepBack answers false
// at measure 1.
TEST(PartList, StepsTheViewAMeasureOnOrBackAndStaysAtTheEnd)
{
    TestScore score;
    score.EnsureMeasures(3);
    const ListaSpartiti& parts = CurPartitura().parts;
    ViewRange& range = *CurPartitura().range;
    EXPECT_FALSE(parts.StepBack());
    EXPECT_TRUE(parts.StepForward());
    EXPECT_EQ(range.first, 2);
    EXPECT_TRUE(parts.StepForward());
    EXPECT_FALSE(parts.StepForward());
    EXPECT_EQ(range.first, 3) << "the step past the end is taken back";
    EXPECT_EQ(score.Part().GetMeasures().GetPagesPastEnd(range), 0);
    EXPECT_TRUE(parts.StepBack());
    EXPECT_EQ(range.first, 2);
    ListaSpartiti::SetCurrentPage(range, 3);
    EXPECT_EQ(range.page, 3);

    // A part view, folded or not, stops at its last measure and stays there.
    score.Write("C5/1", {.from = 1});
    for (const bool folded : {false, true}) {
        const ViewGuard guard;
        CurView().ShowPart(1);
        score.Part().GetMeasures().CompressBatt(folded);
        score.Part().GetMeasures().SetFirstViewById(range, 3);
        const MeasurePosition last = folded ? 2 : 3;  // the rest of measures 2 and 3 stands for both
        ASSERT_EQ(range.first, last) << folded;
        EXPECT_FALSE(parts.StepForward()) << folded;
        EXPECT_EQ(range.first, last) << folded;
    }
}

// Checks the free functions that walk the list against the parts themselves. Walking ends in
// nullptr at both ends, and an index outside the list gives nullptr too. GetSpartitoAt counts from
// 0, whereas GetSpartito takes the number of the part.
TEST(PartList, IsWalkedInScoreOrderAndShowsEachViewItsOwnPage)
{
    TestScore score;
    EXPECT_EQ(&GetListaSpartiti(), &CurPartitura().parts);
    Spartito& horn = GetListaSpartiti().AppendPart(std::make_unique<Spartito>(1, "Horn"));
    Spartito* first = GetFirstSpartito();
    EXPECT_EQ(first, &score.Part(1));
    EXPECT_EQ(GetNextSpartito(first), &horn);
    EXPECT_EQ(GetNextSpartito(&horn), nullptr);
    EXPECT_EQ(GetPrevSpartito(&horn), first);
    EXPECT_EQ(GetPrevSpartito(first), nullptr);
    for (const int outside : {-1, 2})
        EXPECT_EQ(GetSpartitoAt(outside), nullptr) << outside;
    EXPECT_EQ(GetSpartitoAt(1), &horn);
    EXPECT_EQ(GetSpartito(horn.GetNumero()), &horn);

    // A view of the horn alone turns its pages apart from the full score's view.
    CurPartitura().range.slots[3].page = 4;
    EXPECT_EQ(GetCurrentPage(), 1);
    CurView().CurViewIndex = 3;
    CurView().ShowPart(2);
    EXPECT_EQ(GetCurrentPage(), 4);
}

// Runs the same check for the two ways to a new score, Reset and InitParts. Both have to go
// through the slots of all views and put the page back to 1, show the full score again, and leave
// the index of the current view at 4. A slot that was left out would keep page 3.
TEST(PartList, ANewScoreIsShownWholeFromItsFirstPageInEveryView)
{
    for (const auto& [name, renew] :
         {std::pair<const char*, std::function<void(Partitura&)>>{"reset", [](Partitura& editor) { editor.Reset(); }},
          {"parts made anew", [](Partitura&) { Partitura::InitParts(); }}}) {
        TestScore score;
        GetListaSpartiti().AppendPart(std::make_unique<Spartito>(1, "Horn"));
        for (ViewRange& range : CurPartitura().range.slots)
            range.page = 3;
        CurView().CurViewIndex = 4;
        CurView().ShowPart(2);
        renew(score.editor);
        EXPECT_EQ(CurView().CurPartView, 0) << name;
        EXPECT_EQ(CurView().ViewScope, ViewScope::FullScore) << name;
        for (const ViewRange& range : CurPartitura().range.slots)
            EXPECT_EQ(range.page, 1) << name;
        EXPECT_EQ(CurView().CurViewIndex, 4) << name << ": the view stays the current one";
    }
}

// Layout and drawing are separate steps: with no canvas the page is still laid out, which the
// width of the measure shows, while the recording device sees neither a glyph nor a line.
TEST(PartList, WithoutAWindowTheScoreIsLaidOutButNothingIsDrawn)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    RecordingDevice device;
    CurView().CurCanvas = nullptr;
    score.editor.Redraw();
    EXPECT_TRUE(device.glyphs.empty());
    EXPECT_TRUE(device.lines.empty());
    EXPECT_NE(score.Measure(1).GetWidth(), 0) << "laid out all the same";
}

// Each measure gets the whole part of line x width / sum, and what rounding leaves goes out one
// unit at a time from the first. For 10, 10, 20 on 47 the shares are 11, 11 and 23, together 45,
// and the two units left make 12, 12, 23. Widths of 0 must not divide by zero: 3 units become 2
// and 1.
TEST(LineBreaking, TheSpareRoomOfALineIsSharedByWidthAndWhatRoundingLeavesGoesFirst)
{
    struct Case {
        std::vector<int> widths;
        int line;
        std::vector<int> shared;
    };
    for (const auto& [widths, line, shared] :
         {Case{{300, 300, 200}, 1000, {375, 375, 250}}, Case{{33, 33, 33}, 100, {34, 33, 33}},
          Case{{10, 10}, 23, {12, 11}}, Case{{10, 10, 20}, 47, {12, 12, 23}}, Case{{0, 0}, 3, {2, 1}},
          Case{{50}, 50, {50}}})
        EXPECT_EQ(ShareOut(widths, line), shared) << line;
}

// The right edge of the last measure has to meet the right end of the line exactly, with and
// without line breaking, although the widths are shared out in whole units. The four measures fit
// on one line until measure 2 is marked, and then the line ends after it and measure 3 starts the
// next one.
TEST(PartLines, EndFlushWithTheLineAndAfterAMeasureMarkedToBreakIt)
{
    TestScore score;
    score.Write("C5/1 | D5/1 | E5/1 | F5/1");
    const ViewGuard view;
    CurView().ShowPart(1);
    for (const bool lineBreaking : {false, true}) {
        CurView().LineBreakMode = lineBreaking;
        score.editor.Redraw();
        Spartito& part = score.Part();
        ASSERT_FALSE(part.Systems().empty());
        const System& line = part.Systems().front();
        ASSERT_EQ(line.GetMeasures().size(), 4U) << "all on the first line, with line breaking " << lineBreaking;
        const Battuta& last = *line.GetMeasures().back();
        EXPECT_EQ(last.GetPos().x + last.GetWidth(), line.origin.x + line.length) << lineBreaking;
        EXPECT_EQ(score.Measure(1).GetLineKind(), LineKind::PartStart);
        EXPECT_EQ(score.Measure(2).GetLineKind(), LineKind::Inside);
    }

    score.Measure(2).lineBreak = PerLayout<bool>(true);
    // The mark is written straight into the measure, not through a command, so the measure has to
    // be told that its music changed. That is what makes the following Redraw work with the new
    // mark.
    score.Measure(2).MusicChanged();
    score.editor.Redraw();
    const std::vector<System>& lines = score.Part().Systems();
    ASSERT_GE(lines.size(), 2U);
    EXPECT_THAT(lines[0].GetMeasures(), ElementsAre(&score.Measure(1), &score.Measure(2)));
    EXPECT_EQ(lines[1].GetMeasures().front(), &score.Measure(3));
    EXPECT_EQ(score.Measure(3).GetLineKind(), LineKind::LineStart);
}

/// The view of the first part alone, with line breaking on or off, for as long as it lives.
struct FirstPartView {
    explicit FirstPartView(bool lineBreaking)
    {
        // The view is changed in the body of the constructor, after the guard member was built.
        // The guard has therefore already kept the former view by the time ShowPart runs. Moving
        // these calls in front of it, say into another member's initialiser, would make the guard
        // restore the changed view.
        CurView().ShowPart(1);
        CurView().LineBreakMode = lineBreaking;
    }
    ViewGuard guard;
};

// Compares the width that PrepareNextBattuta answers with the width of the same measure on the
// page. Measure 3 is used because it stands inside a line, the line kind that is asked for.
// Position 5 lies past the four measures, and the result then converts to false.
TEST(PartLines, AMeasureInsideALineIsAsWideAsItsPartAnswersWhenPreparingIt)
{
    TestScore score;
    score.Write("C5/1 | D5/2 E5 | F5/4 G5 A5 B5 | C6/1");
    const FirstPartView view(false);
    score.editor.Redraw();
    ASSERT_EQ(score.Measure(3).GetLineKind(), LineKind::Inside);
    const int placed = score.Measure(3).GetWidth();
    const NextBattuta next = score.Part().PrepareNextBattuta(3, LineKind::Inside, true);
    ASSERT_TRUE(next);
    EXPECT_GT(next.width, next.headerWidth);
    EXPECT_EQ(next.width, placed) << "its natural width, header included";
    EXPECT_FALSE(score.Part().PrepareNextBattuta(5, LineKind::Inside, true));
}

// A measure whose justification is NotSet cannot be fitted into a line. The redraw then switches
// line breaking off in the view and lays the page out with natural widths, and all three measures
// are still on the first line. The case checks this fallback for a score that fits on one line.
TEST(PartLines, AFailedFitLeavesThePageWholeWithNaturalWidths)
{
    TestScore score;
    score.Write("C5/1 | D5/1 | E5/1");
    const FirstPartView view(true);
    JustifyColumn(std::array{&score.Measure(2)}, JustificationType::NotSet, 0);
    score.editor.Redraw();
    EXPECT_FALSE(CurView().LineBreakMode);
    ASSERT_FALSE(score.Part().Systems().empty());
    EXPECT_THAT(score.Part().Systems().front().GetMeasures(),
                ElementsAre(&score.Measure(1), &score.Measure(2), &score.Measure(3)));
}

// Drives the line filler directly, without the page layout that normally calls it. FillLine and
// FillLineJustified take the position of the first measure and the index of a system, and return
// the position that the next line starts with, or nullopt once the part has ended. LayoutPage then
// does the same for a range over a number of lines.
TEST(PartLines, AreFilledOneByOneOnThePartsOwnSystemsAndMakeUpItsPage)
{
    TestScore score;
    score.Write("C5/1 | D5/2 E5 | F5/4 G5 A5 B5 | C6/1");
    const ViewGuard view;
    CurView().ShowPart(1);
    Spartito& part = score.Part();
    ListaBattute& measures = part.GetMeasures();
    // Makes the systems of the page anew and empty. It runs before each new filling that expects
    // an untouched page, since measures placed earlier would otherwise still stand in the lines.
    // The page is 1000 wide and 900 high, enough for two systems or more.
    const auto frame = [&] {
        part.LayoutPartPage(GRect({0, 900}, {999, 1}), false, CurPartitura().setup.screen.first);
    };
    frame();
    ASSERT_GE(part.Systems().size(), 2U);
    const int room = part.Systems()[0].length;
    std::vector<int> firstWidths;
    for (const bool lineBreaking : {false, true}) {
        CurView().LineBreakMode = lineBreaking;
        // Both fillers end flush with the line, so the right edge alone cannot tell them apart.
        // The width of the first measure is kept from each pass and compared after the loop,
        // because line breaking gives the first measure a share of the spare room as well.
        const auto next = lineBreaking ? measures.FillLineJustified(1, 0, true) : measures.FillLine(1, 0, true);
        EXPECT_EQ(next, std::nullopt) << "the part ends on its first line, with line breaking " << lineBreaking;
        const System& line = part.Systems()[0];
        ASSERT_EQ(line.GetMeasures().size(), 4U) << lineBreaking;
        const Battuta& last = *line.GetMeasures().back();
        EXPECT_EQ(last.GetPos().x + last.GetWidth(), line.origin.x + room)
            << "flush, with line breaking " << lineBreaking;
        EXPECT_EQ(score.Measure(1).GetLineKind(), LineKind::PartStart);
        EXPECT_EQ(score.Measure(2).GetLineKind(), LineKind::Inside);
        firstWidths.push_back(score.Measure(1).GetWidth());
    }
    EXPECT_GT(firstWidths[1], firstWidths[0]) << "with line breaking the first measure takes its share too";

    CurView().LineBreakMode = false;
    score.Measure(2).lineBreak = PerLayout<bool>(true);
    score.Measure(2).MusicChanged();
    frame();
    // The mark on measure 2 closes the line, so the return value is 3, which goes into the next
    // call as its start together with system 1. System 40 does not exist, and the call answers
    // nullopt instead of placing anything.
    EXPECT_EQ(measures.FillLine(1, 0, true), 3) << "a marked measure ends its line";
    EXPECT_THAT(part.Systems()[0].GetMeasures(), ElementsAre(&score.Measure(1), &score.Measure(2)));
    EXPECT_EQ(measures.FillLine(3, 1, true), std::nullopt);
    EXPECT_EQ(score.Measure(3).GetLineKind(), LineKind::LineStart);
    EXPECT_EQ(measures.FillLine(1, 40, true), std::nullopt) << "no such system";

    // LayoutPage writes the end of the range: with one line the first two measures are shown and
    // the end is 3. With two lines all four are shown and the end is 5, one past the last measure.
    ViewRange& range = *CurPartitura().range;
    range.first = 1;
    frame();
    measures.LayoutPage(range, 0, 1, true);
    EXPECT_EQ(range.end, 3) << "one line shown";
    frame();
    measures.LayoutPage(range, 0, 2, true);
    EXPECT_EQ(range.end, measures.GetCount() + 1) << "the last measure shown";
    EXPECT_THAT(part.Systems()[1].GetMeasures(), ElementsAre(&score.Measure(3), &score.Measure(4)));

    // A page that starts later in the part opens with a page start, its further lines with line starts.
    range.first = 2;
    frame();
    measures.LayoutPage(range, 0, 2, true);
    EXPECT_EQ(score.Measure(2).GetLineKind(), LineKind::PageStart);
    EXPECT_EQ(score.Measure(3).GetLineKind(), LineKind::LineStart);
}

// Follows keys and bar lines through adding and deleting. The two measures have the keys 1 and 2,
// one added in front gets 3, one added at the end gets 4. After 4 is deleted the next new measure
// gets 5 and not 4 again, so a key kept elsewhere cannot come to name another measure.
TEST(MeasureList, ANewMeasureGetsAKeyOfItsOwnAndTheFinalBarStaysAtTheEnd)
{
    TestScore score;
    score.EnsureMeasures(2);
    ASSERT_TRUE(score.Apply(Cmd::DoubleBar, score.Measure(2)));

    // The pairs given to MakeCommand are the index of an argument and its value. Argument 1 tells
    // where the new measure goes: 0 puts it before the measure of the path and 1 after it.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::AddMeasure, {{1, 0}}), score.Measure(1)));
    EXPECT_THAT(GetKeys(score.Part()), ElementsAre(3, 1, 2)) << "added before the first";
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::AddMeasure, {{1, 1}}), score.Measure(3)));
    EXPECT_THAT(GetKeys(score.Part()), ElementsAre(3, 1, 2, 4));
    EXPECT_THAT(GetBars(score.Part()), ElementsAre(Kind::BSingola, Kind::BSingola, Kind::BDoppia, Kind::BFinale))
        << "a double bar is kept, and the new last measure ends the piece";

    // Deleting the last measure hands the final bar to the one that becomes last, here key 2,
    // whose double bar gives way to it. While a measure still stood behind it, that double bar was
    // kept.
    ASSERT_TRUE(score.Apply(Cmd::DeleteMeasure, score.Measure(4)));
    EXPECT_THAT(GetBars(score.Part()), ElementsAre(Kind::BSingola, Kind::BSingola, Kind::BFinale));
    ASSERT_TRUE(score.Apply(Cmd::DeleteMeasure, score.Measure(1)));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::AddMeasure, {{1, 1}}), score.Measure(2)));
    EXPECT_THAT(GetKeys(score.Part()), ElementsAre(1, 2, 5)) << "keys are never given twice";

    // The measure list is not left empty by deleting. The third deletion takes the last remaining
    // measure, and a fresh one with key 1, a final bar and a treble clef comes in its place, so
    // numbering also starts again here.
    for (int left = 3; left > 0; --left)
        ASSERT_TRUE(score.Apply(Cmd::DeleteMeasure, score.Measure(1)));
    EXPECT_THAT(GetKeys(score.Part()), ElementsAre(1)) << "the last one gives way to a fresh first measure";
    EXPECT_THAT(GetBars(score.Part()), ElementsAre(Kind::BFinale));
    EXPECT_EQ(score.Measure(1).GetIntestazione(0).GetContext().clef, Kind::CViolino);

    score.EnsureMeasures(3);
    score.Part().GetMeasures().Init();
    EXPECT_THAT(GetKeys(score.Part()), ElementsAre(1)) << "a fresh start";
    EXPECT_EQ(score.Part().GetMeasures().CmdAddBattuta(nullptr, true), nullptr);
}

// A measure put in front of the first does not take over the clef, key and meter of the old first
// measure. It starts with treble clef, key 0 and the default meter, while the measure behind it
// keeps bass clef, key 2 and 3/4. Both measures are set up by hand so that nothing has to spread
// to the second.
TEST(MeasureList, AMeasureAddedBeforeTheFirstStartsInTrebleClefAndFourFour)
{
    TestScore score;
    score.EnsureMeasures(2);
    const Meter waltz{.numerator = 3, .denominator = 4};
    for (const int position : {1, 2})
        score.Measure(position).GetIntestazione(0).Copy({Kind::CBasso, 2, waltz});

    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::AddMeasure, {{1, 0}}), score.Measure(1)));
    const StaffContext added = score.Measure(1).GetIntestazione(0).GetContext();
    EXPECT_EQ(added.clef, Kind::CViolino);
    EXPECT_EQ(added.key, 0);
    EXPECT_FALSE(added.meter.Differs(Meter{}));
    EXPECT_EQ(score.Measure(1).GetBarra().GetKind(), Kind::BSingola);
    const StaffContext former = score.Measure(2).GetIntestazione(0).GetContext();
    EXPECT_EQ(former.clef, Kind::CBasso) << "the old first measure keeps what it had";
    EXPECT_EQ(former.key, 2);
    EXPECT_FALSE(former.meter.Differs(waltz));
}

// In the full score the view may stand past the end, and the distance is counted in pages. With
// six measures, going to 9 gives 3 pages past the end, two steps back leave 1, and the next one
// reaches measure 6. NextView from there answers false but still moves one page past.
TEST(MeasureList, AViewWalksItsMeasuresAndCountsThePagesItWasMovedPastTheEnd)
{
    TestScore score;
    score.EnsureMeasures(6);
    const ListaBattute& measures = score.Part().GetMeasures();
    ViewRange range;
    measures.SetFirstViewById(range, 4);
    EXPECT_EQ(measures.GetFirstView(range), &score.Measure(4));

    measures.SetFirstViewById(range, 9);
    EXPECT_EQ(measures.GetFirstView(range), nullptr);
    EXPECT_EQ(measures.GetPagesPastEnd(range), 3);
    for (const int pages : {2, 1})
        ASSERT_TRUE(measures.PrevView(range)) << pages;
    EXPECT_EQ(measures.GetPagesPastEnd(range), 1);
    ASSERT_TRUE(measures.PrevView(range));
    EXPECT_EQ(measures.GetFirstView(range), &score.Measure(6)) << "from the first page past the end to the last";
    EXPECT_FALSE(measures.NextView(range));
    EXPECT_EQ(measures.GetPagesPastEnd(range), 1);
    measures.ResetView(range);
    EXPECT_EQ(measures.GetFirstView(range), &score.Measure(1));
    EXPECT_EQ(measures.GetPagesPastEnd(range), 0);
    EXPECT_FALSE(measures.PrevView(range));
    ASSERT_TRUE(measures.NextView(range));
    EXPECT_EQ(measures.GetFirstView(range), &score.Measure(2));

    // The end of the range is the first measure not shown, so 2 with end 4 covers 2 to 3.
    // PageForward makes the old end the new first and opens the range: no end measure is set, and
    // GetViewRange then reaches to the last measure, 6.
    range.end = 4;
    EXPECT_EQ(measures.GetEndView(range), &score.Measure(4));
    EXPECT_EQ(measures.GetViewRange(range), std::pair(2, 3));
    ASSERT_TRUE(measures.PageForward(range));
    EXPECT_EQ(measures.GetFirstView(range), &score.Measure(4));
    EXPECT_EQ(measures.GetEndView(range), nullptr);
    EXPECT_EQ(measures.GetViewRange(range), std::pair(4, 6)) << "open to the last measure";
    EXPECT_FALSE(measures.PageForward(range));
    range.end = 5;
    measures.ClearEndView(range);
    EXPECT_EQ(measures.GetEndView(range), nullptr);

    // A part view walks only the measures that it shows, folded or not, and stops at its last one.
    const ViewGuard guard;
    CurView().ShowPart(1);
    measures.SetFirstViewById(range, 6);
    EXPECT_FALSE(measures.NextView(range));
    EXPECT_EQ(measures.GetFirstView(range), &score.Measure(6));
    EXPECT_EQ(measures.GetPagesPastEnd(range), 0);
}

// AppendBattuta puts a finished measure at the position it is given and not at the end: with 2 it
// becomes the second, and the former second moves to 3. The list owns it from then on.
// SetBattuteNextNum fixes the next key, so the added measure gets 40 and the counter stands at 41.
TEST(Part, FindsItsMeasuresAndTakesABuiltOneAtThePlaceOfItsIdentifier)
{
    TestScore score;
    score.EnsureMeasures(3);
    Spartito& part = score.Part();
    EXPECT_EQ(part.GetBattutaAt(0), &score.Measure(1));
    EXPECT_EQ(part.FindBattutaById(3), &score.Measure(3));
    EXPECT_EQ(part.GetNextBattuta(score.Measure(2)), &score.Measure(3));
    EXPECT_EQ(part.GetPrevBattuta(score.Measure(1)), nullptr);
    EXPECT_EQ(part.GetLastBattuta(), &score.Measure(3));

    Battuta& second = score.Measure(2);
    Battuta& built = part.AppendBattuta(std::make_unique<Battuta>(1), 2);
    EXPECT_EQ(built.Position(), 2);
    EXPECT_EQ(built.GetSpartito(), &part);
    EXPECT_EQ(second.Position(), 3) << "the one that had the place moves on";

    part.SetBattuteNextNum(40);
    const Battuta* added = part.AddBattutaAfter(*part.GetLastBattuta());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(ToInt(added->Key()), 40);
    EXPECT_EQ(part.GetBattuteNextNum(), 41);
    EXPECT_EQ(part.GetLastBattuta(), added);

    // ClearContents leaves the part without a single measure, unlike deleting them one by one,
    // which ends in a fresh first measure. InitBattute has to follow before anything relies on
    // there being a measure, and it numbers from 1 again.
    part.ClearContents();
    EXPECT_EQ(part.GetNumBattute(), 0);
    part.InitBattute();
    ASSERT_EQ(part.GetNumBattute(), 1);
    EXPECT_EQ(ToInt(part.GetBattutaAt(0)->Key()), 1);
}

// Covers the setters that a layout uses on a system. A write to system 9 has no effect and a read
// from it gives 0, so an index past the page does no harm. The height for two staves is the span
// of 24 plus twice the distance of 20, together 64.
TEST(Part, ItsSystemsKeepTheirLengthBreakWidthAndDistanceAndItsLinesTheirIndents)
{
    TestScore score(2);
    score.Write("C5/1");
    score.editor.Redraw();
    Spartito& part = score.Part();
    ASSERT_FALSE(part.Systems().empty());
    EXPECT_TRUE(part.IsSystemUsed(0));
    EXPECT_FALSE(part.IsSystemUsed(5));
    EXPECT_GT(part.GetSystemBreakWidth(0), 0) << "line breaking gives it the room of its line";
    EXPECT_EQ(CurPartitura().setup.screen.first.leftMargin + part.GetFirstIndent(), part.Systems().front().origin.x);

    part.SetSystemLength(300, 0);
    part.SetSystemBreakWidth(280, 0);
    part.SetSystemDistance(20, 0);
    part.SetSystemLength(300, 9);
    EXPECT_EQ(part.Systems().front().length, 300);
    EXPECT_EQ(part.GetSystemBreakWidth(0), 280);
    EXPECT_EQ(part.GetSystemBreakWidth(9), 0);
    EXPECT_EQ(part.GetSystemHeight(), 0 + 24 + 2 * 20) << "the second staff's span and twice the distance";

    part.SetPartMargins(1, 2, 3, 4, 5);
    // SetPartMargins takes five values, and the two counts of a block are not among them. The
    // expected block therefore reads both counts from the part itself, so that the comparison
    // covers the five values and not the defaults of the counts.
    EXPECT_EQ(part.GetPartFormato().first, (PageBlock{.topMargin = 1,
                                                      .bottomMargin = 2,
                                                      .leftMargin = 3,
                                                      .rightMargin = 4,
                                                      .stavesPerPage = part.GetPartFormato().first.stavesPerPage,
                                                      .systemsPerPage = part.GetPartFormato().first.systemsPerPage,
                                                      .staffDistance = 5}));
    part.AddPageBox(std::make_unique<CasellaTxt>(), 3);
    ASSERT_NE(part.setup.pages.GetPagina(3), nullptr);
    {
        // The part's own margins are those of its page in a part view on the screen.
        const ViewGuard shown;
        CurView().ShowPart(1);
        part.SetPartMargins(40, 10, 70, 10, 30);
        score.editor.Redraw();
        ASSERT_FALSE(part.Systems().empty());
        EXPECT_EQ(part.Systems().front().staffDistance, 30);
    }

    const ViewGuard view;
    // The page goes to the range of the view only when the view shows this part. In the full score
    // the call changes nothing, and after ShowPart(1) the same call sets page 4.
    part.SetCurrentPage(4);
    EXPECT_NE(CurPartitura().range->page, 4) << "the full score is no page of the part";
    CurView().ShowPart(1);
    part.SetCurrentPage(4);
    EXPECT_EQ(CurPartitura().range->page, 4);
}

// The bracket spans parts 1 and 2, so part 1 joins downwards, part 2 joins upwards, and part 3
// joins nothing. No part joins beyond the ends of the bracket, which is why part 2 has no join
// below although part 3 follows.
TEST(Part, ABracketJoinsTheBarLinesOfItsPartsAndNoOthers)
{
    TestScore score(1, "A");
    score.AddPart(1, "B");
    score.AddPart(1, "C");
    CurPartitura().brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
    score.editor.Redraw();
    struct Joins {
        bool above;
        bool below;
        bool operator==(const Joins&) const = default;
    };
    std::vector<Joins> joins;
    for (const int part : {1, 2, 3})
        joins.push_back({score.Part(part).GetJoinAbove(), score.Part(part).GetJoinBelow()});
    EXPECT_EQ(joins, (std::vector<Joins>{{false, true}, {true, false}, {false, false}}));
}

// Three slurs are made: inside measure 1, from measure 1 to 2, and inside measure 2. After the
// figures of measure 1 have moved to the new part, the first slur has both ends there and goes
// with them. The layer has to move before MoveSpannersFrom runs, as that goes by where the ends
// are.
TEST(Part, TakesTheSpannersThatStartInAMeasureWhoseFiguresCameOverAndTellsTheNumberOfANewOne)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/4 A5 B5 C6");
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 1)));
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 2), score.Figure(2, 0)));
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(2, 1), score.Figure(2, 2)));
    Spartito& from = score.Part();
    Spartito& to = score.AddPart();
    Battuta& first = *to.GetBattutaAt(0);
    first.TakeLayer(score.Measure(1), 0, 0);
    to.MoveSpannersFrom(first, from);
    EXPECT_EQ(to.GetSpanners().GetCount(), 1) << "the slur within the measure";
    EXPECT_EQ(from.GetSpanners().GetCount(), 2) << "one ends in a measure that stayed, one starts there";

    // AddEstesoNumbered writes the number that it gave into its last argument. Starting from -1
    // makes sure that the value read afterwards was put there by the call, and FindEsteso with it
    // leads back to the same spanner.
    int number = -1;
    const std::vector<Figura*> moved = first.GetLayer(0).GetNested();
    IntEsteso* added = to.AddEstesoNumbered(std::make_unique<Legatura>(), *moved.at(1), *moved.at(2), number);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(number, added->GetId());
    EXPECT_EQ(to.FindEsteso(number), added);
}

// The lookups use different ways of counting: FindBattutaById goes by position from 1, GetAt by
// index from 0, and a path by the key. Each answers nullptr for what is not there, whether a
// position past the end, a negative index, a figure of no measure or a key that was not given.
TEST(MeasureList, FindsItsMeasuresByPlaceFigureAndPathAndDeletesASignThroughThem)
{
    TestScore score;
    score.Write("C5/2 D5 | E5/2 F5 | G5/1");
    ListaBattute& measures = score.Part().GetMeasures();
    EXPECT_EQ(measures.FindBattutaById(2), &score.Measure(2));
    EXPECT_EQ(measures.FindBattutaById(4), nullptr);
    EXPECT_EQ(measures.GetAt(0), &score.Measure(1)) << "by index from 0";
    EXPECT_EQ(measures.GetAt(3), nullptr);
    EXPECT_EQ(measures.GetAt(-1), nullptr);
    EXPECT_EQ(measures.FindBattutaOf(score.Figure(2, 1)), &score.Measure(2));
    Nota stray(Kind::NSemibreve);
    EXPECT_EQ(measures.FindBattutaOf(stray), nullptr);

    SelectionPath path = score.Figure(3, 0).GetPath();
    EXPECT_EQ(measures.FindFigura(path), &score.Figure(3, 0));
    path.measure = MeasureKey{999};
    EXPECT_EQ(measures.FindFigura(path), nullptr);

    // The result is a pair of the object found at the asked level and the measure that the path
    // leads through. The first name in the binding is thus bound to the figure, and the second to
    // the measure.
    const auto [measure, named] = measures.SelectByPath(score.Figure(2, 0).GetPath(), SelObjType::Figure);
    EXPECT_EQ(measure, &score.Figure(2, 0));
    EXPECT_EQ(named, &score.Measure(2));

    const int before = score.Measure(2).GetLayer(0).CountFigures();
    EXPECT_TRUE(measures.DeleteSym(score.Figure(2, 1)));
    EXPECT_EQ(score.Measure(2).GetLayer(0).CountFigures(), before - 1);
    EXPECT_FALSE(measures.DeleteSym(stray));
}

// A sign of the measure is named by the number of its kind in the symbol entry of the path. At the
// level Symbol the path gives the tempo mark. The levels Figure, NoteOrChord and Group find
// nothing, since the sign is none of these, and the level Measure still gives the measure itself.
TEST(MeasureList, APathReachesASignOfTheMeasureOnlyForTheDeepestSymbol)
{
    TestScore score;
    score.Write("C5/1");
    Battuta& measure = score.Measure(1);
    ASSERT_TRUE(measure.InsMovimento("Allegro", 0, 0, 0));
    SelectionPath path = measure.GetPath();
    path.layer = 1;
    path.symbol = static_cast<std::int16_t>(ToInt(Kind::Movimento));
    const ListaBattute& measures = score.Part().GetMeasures();
    EXPECT_EQ(measures.SelectByPath(path, SelObjType::Symbol).first, measure.GetSign(MeasureSlot::TempoMark));
    for (const SelObjType level : {SelObjType::Figure, SelObjType::NoteOrChord, SelObjType::Group})
        EXPECT_EQ(measures.SelectByPath(path, level).first, nullptr) << static_cast<int>(level);
    EXPECT_EQ(measures.SelectByPath(path, SelObjType::Measure).first, &measure);
}

// Setting the lines of staff 0 has to reach the bar lines of existing measures without a layout in
// between. A bar line that kept the old count would be drawn for five lines on a staff of one.
TEST(MeasureList, TheBarLinesTakeTheLinesOfTheFirstStaffAtOnce)
{
    TestScore score;
    score.EnsureMeasures(3);
    score.Part().SetStaffLines(0, 1);
    for (const Battuta& measure : score.Part().GetMeasures())
        EXPECT_EQ(measure.GetBarra().GetStaffLines(), 1) << measure.Position();
}

// The cursor starts at the first measure of the range, with the clefs that hold at the end of the
// measure before it. For the range 2 to 4 it stands on 2, goes to 3 where it is saved, and
// LayoutCursorFigures moves it on to 4, the end, where AdvanceCursor answers false and leaves it.
TEST(MeasureList, ItsCursorWalksTheRangeFromItsStartOrWhereItWasSaved)
{
    TestScore score;
    score.EnsureMeasures(5);
    ListaBattute& measures = score.Part().GetMeasures();
    const ViewGuard view;
    ViewRange range{.first = 2, .end = 4};
    measures.StartCursor(range, false);
    EXPECT_EQ(measures.GetCursor(), &score.Measure(2));
    ASSERT_EQ(measures.GetContextHeaders().size(), 1U);
    EXPECT_EQ(measures.GetContextHeaders()[0].clef, score.Measure(1).BuildEndHeader(0).clef);
    EXPECT_TRUE(measures.AdvanceCursor(range));
    measures.SaveCursor();
    measures.LayoutCursorFigures(range, LayoutPass::OutsideSlurs);
    EXPECT_EQ(measures.GetCursor(), &score.Measure(4));
    EXPECT_EQ(measures.GetCursorInView(range), nullptr) << "the end of the range";
    EXPECT_FALSE(measures.AdvanceCursor(range));
    EXPECT_EQ(measures.GetCursor(), &score.Measure(4));

    // The saved place is shared by the views while the running cursor belongs to a view index.
    // Starting index 1 from the saved place gives measure 3, and back at index 0 the cursor is
    // still on 4.
    CurView().CurViewIndex = 1;
    measures.StartCursor(range, true);
    EXPECT_EQ(measures.GetCursor(), &score.Measure(3)) << "the saved cursor is for every view";
    CurView().CurViewIndex = 0;
    EXPECT_EQ(measures.GetCursor(), &score.Measure(4)) << "each view walks its own";
}

// Drawing, clicking and the rubber band all take the range as an argument and pass over measures
// outside it, even when these have been laid out. Measure 1 therefore gives no hit for the range
// of measure 2 alone. Comparing glyph counts shows that one measure draws fewer than three.
TEST(MeasureList, DrawsAndHitsOnlyTheMeasuresOfTheRange)
{
    TestScore score;
    score.Write("C5/1 | D5/1 | E5/1");
    score.editor.Redraw();
    const ListaBattute& measures = score.Part().GetMeasures();
    const ViewRange range{.first = 2, .end = 3};
    RecordingDevice device;
    measures.DrawView(range);
    EXPECT_FALSE(device.glyphs.empty());
    const std::size_t drawn = device.glyphs.size();
    device.glyphs.clear();
    measures.DrawView({.first = 1, .end = 4});
    EXPECT_GT(device.glyphs.size(), drawn);

    const GPoint onSecond = score.Figure(2, 0).GetRect().Center();
    EXPECT_EQ(measures.SelectAt(range, onSecond, SelObjType::Figure).first, &score.Figure(2, 0));
    EXPECT_EQ(measures.SelectAt(range, score.Figure(1, 0).GetRect().Center(), SelObjType::Figure).first, nullptr);

    SelectionPath first, last;
    const GRect rect = score.Figure(2, 0).GetRect();
    // Heights grow upwards, so the top of the rectangle is the larger value and one is added to
    // it, while one is taken off the bottom. The band thus encloses the note by one unit on each
    // side.
    const GRect band({rect.left - 1, rect.top + 1}, {rect.right + 1, rect.bottom - 1});
    ASSERT_TRUE(measures.SelectRect(range, band, 0, first, last));
    EXPECT_EQ(first.measure, score.Measure(2).Key());
    EXPECT_FALSE(measures.SelectRect({.first = 3, .end = 4}, band, 0, first, last));
}

// NextPage starts the next page at the old end, 4, opens the range and counts the page up to 2.
// The range keeps what it needs to go back, so PrevPage later returns to measure 1 and page 1.
TEST(MeasureList, TurnsWholePagesAndAtTheLastLetsARunPlayOn)
{
    TestScore score;
    score.EnsureMeasures(6);
    const ListaBattute& measures = score.Part().GetMeasures();
    ViewRange range{.first = 1, .end = 4};
    ASSERT_TRUE(measures.NextPage(range));
    EXPECT_EQ(range.first, 4);
    EXPECT_EQ(measures.GetEndView(range), nullptr);
    EXPECT_EQ(range.page, 2);

    struct Case {
        int state;
        bool turns;
        int after;
    };
    // On the last page nothing turns, and the answer depends on the execution state. State 1
    // answers true and stays, state 3 answers true and becomes 2, and states 0 and 2 answer false
    // and stay. The first measure remains 4 in the four cases. The order of the rows does not
    // matter, as each sets its own state.
    for (const Case& at : {Case{0, false, 0}, Case{1, true, 1}, Case{3, true, 2}, Case{2, false, 2}}) {
        CurSession().execState = at.state;
        EXPECT_EQ(measures.NextPage(range), at.turns) << at.state;
        EXPECT_EQ(CurSession().execState, at.after) << at.state;
        EXPECT_EQ(range.first, 4) << at.state;
    }
    CurSession().execState = 5;

    ASSERT_TRUE(measures.PrevPage(range));
    EXPECT_EQ(range.first, 1);
    EXPECT_EQ(range.page, 1);
    EXPECT_FALSE(measures.PrevPage(range)) << "nothing before the first measure";

    // Shown from a measure directly, with no page turned to get there, it steps back to the page start before it.
    score.Measure(3).SetBattuta(LineKind::PageStart, &score.Measure(2), true);
    measures.SetFirstViewById(range, 5);
    ASSERT_TRUE(measures.PrevPage(range));
    EXPECT_EQ(range.first, 3);
}

// Measures 3 to 5 are empty and fold into one rest, so the shown positions are 1, 2, 3 and 6. A
// step forward from 3 leads to 6, and two steps back lead to 3 and 2. Asking for measure 4 lands
// on 3, where its rest stands. In the full score the same request gives 4.
TEST(MeasureList, APartViewThatFoldsEmptyMeasuresWalksOverTheirRest)
{
    TestScore score;
    score.EnsureMeasures(6);
    for (const int position : {1, 2, 6})
        score.Write("C5/1", {.from = position});
    score.Part().GetMeasures().CompressBatt(true);
    CurView().ShowPart(1);
    const ListaBattute& measures = score.Part().GetMeasures();
    ASSERT_EQ(measures.ShownBattuta(3).second, 3);

    ViewRange range;
    measures.SetFirstViewById(range, 4);
    EXPECT_EQ(range.first, 3) << "the rest of measures 3 to 5 stands for measure 4";
    ASSERT_TRUE(measures.NextView(range));
    EXPECT_EQ(range.first, 6);
    EXPECT_FALSE(measures.NextView(range));
    EXPECT_EQ(range.first, 6);
    ASSERT_TRUE(measures.PrevView(range));
    EXPECT_EQ(range.first, 3);
    ASSERT_TRUE(measures.PrevView(range));
    EXPECT_EQ(range.first, 2);

    CurView().ShowPart(0);
    measures.SetFirstViewById(range, 4);
    EXPECT_EQ(range.first, 4) << "the full score folds nothing";

    // Drawn folded, the rest stands for the three measures.
    CurView().ShowPart(1);
    score.editor.Redraw();
    RecordingDevice device;
    const ViewRange all{.first = 1, .end = 7};
    // Draws the four shown measures one by one to get the expected glyphs, then asks the list to
    // draw them folded. ShownBattuta(3) gives the rest and not the real measure 3, which is what
    // makes this differ from an ordinary DrawView.
    for (Battuta* shown : {&score.Measure(1), &score.Measure(2), measures.ShownBattuta(3).first, &score.Measure(6)})
        shown->Draw();
    // Takes the recorded glyphs out of the device and leaves it empty, so each call answers for
    // what was drawn since the one before. The glyphs become tuples of code and position, which
    // can be compared and printed.
    const auto drawn = [&] {
        std::vector<std::tuple<int, int, int>> glyphs;
        for (const RecordingDevice::DrawnGlyph& glyph : std::exchange(device.glyphs, {}))
            glyphs.emplace_back(static_cast<int>(glyph.code), glyph.point.x, glyph.point.y);
        return glyphs;
    };
    const auto expected = drawn();
    ASSERT_FALSE(expected.empty());
    measures.DrawViewCompressed(all);
    EXPECT_EQ(drawn(), expected);
    measures.DrawView(all);
    EXPECT_NE(drawn(), expected);
    CurView().ShowPart(0);
}

// A double bar at measure 5 closes the run but still belongs to it: the rest counts five measures
// and carries the double bar itself. The run after it covers 6 to 8, three measures. Unfolded,
// each position stands for one measure again.
TEST(MeasureList, ARunOfEmptyMeasuresEndsWithTheFirstThatHasAnotherBarLineAndTheNextStartsAnew)
{
    TestScore score;
    score.EnsureMeasures(8);
    ASSERT_TRUE(score.Apply(Cmd::DoubleBar, score.Measure(5)));
    ListaBattute& measures = score.Part().GetMeasures();
    measures.CompressBatt(true);
    const auto [rest, count] = measures.ShownBattuta(1);
    EXPECT_EQ(count, 5);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetCompressedCount(), 5);
    EXPECT_EQ(rest->GetBarra().GetKind(), Kind::BDoppia);
    EXPECT_EQ(measures.ShownBattuta(6).second, 3) << "the measure after the double bar starts a run of its own";
    measures.CompressBatt(false);
    EXPECT_EQ(measures.ShownBattuta(1).second, 1);
}

// A rest for several measures shows one header, so a run must stop before a measure with something
// of its own. The key at 3, the label at 5 and the meter at 7 cut the eight measures into 1-2,
// 3-4, 5-6, 7 and 8.
TEST(MeasureList, ARunOfEmptyMeasuresEndsBeforeAChangeOfKeyOrMeterOrALabelThatItsRestWouldHide)
{
    TestScore score;
    score.EnsureMeasures(8);
    ASSERT_TRUE(score.Apply(Cmd::FirstKey + 2, score.Measure(3)));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Label, {}, "A"), score.Measure(5)));
    score.Measure(7).GetIntestazione(0).Copy({Kind::CViolino, 2, Meter{.numerator = 3, .denominator = 4}});
    ASSERT_TRUE(score.Apply(Cmd::DoubleBar, score.Measure(7)));
    ListaBattute& measures = score.Part().GetMeasures();
    measures.CompressBatt(true);
    std::vector<int> runs;
    // Walks from run to run by adding the length just found, which gives the positions 1, 3, 5, 7
    // and 8. The step reads runs.back(), so it depends on the body having pushed the length of the
    // current run first.
    for (MeasurePosition position = 1; position <= measures.GetCount(); position += runs.back())
        runs.push_back(measures.ShownBattuta(position).second);
    EXPECT_THAT(runs, ElementsAre(2, 2, 2, 1, 1)) << "the 3/4 measure with its double bar ends no run of 4/4";
}

// Deleting the measure at the top of the view is harmless in the middle, where the next one takes
// its place: after deleting 5 the view still starts at 5. At the end no measure follows, so the
// view falls back to the start of the line that holds measure 19.
TEST(MeasureList, DeletingTheLastMeasureAtTheTopOfTheViewShowsTheLineBeforeIt)
{
    TestScore score;
    score.EnsureMeasures(20);
    score.editor.Redraw();
    const ListaBattute& measures = score.Part().GetMeasures();
    // Steps back from 19 to the measure that begins its line, as the last layout has it, and does
    // so before the deletion changes anything. The assertion after the loop makes sure that the
    // line start differs from 19, as otherwise the case could not tell the two apart.
    MeasurePosition lineOf19 = 19;
    while (!measures.IsLineStart(lineOf19))
        --lineOf19;
    ASSERT_LT(lineOf19, 19) << "a line of several measures";

    score.editor.GotoMeasure(20);
    ASSERT_TRUE(score.Apply(Cmd::DeleteMeasure, score.Measure(20)));
    EXPECT_EQ(CurPartitura().range->first, lineOf19);

    score.editor.GotoMeasure(5);
    ASSERT_TRUE(score.Apply(Cmd::DeleteMeasure, score.Measure(5)));
    EXPECT_EQ(CurPartitura().range->first, 5) << "the measure after it comes first";
}

// The command is taken by reference and written to: in the full score the key and the position of
// the new measure come back in the two arguments from kArgSequenceNumber on, here 3 and 2. In a
// part view both stay 0, although the measure gets key 3 there as well.
TEST(MeasureList, OnlyTheFullScoreTellsTheCommandTheNumberAndPlaceOfTheMeasureItAdded)
{
    for (const int part : {0, 1}) {
        TestScore score;
        score.EnsureMeasures(2);
        CurView().ShowPart(part);
        EditCommand command = MakeCommand(Cmd::AddMeasure, {{1, 1}});
        command.Path1 = score.Measure(1).GetPath();
        ASSERT_TRUE(score.editor.DoNetSymCmd(command)) << part;
        const std::pair<int, int> told(command.ArgV[kArgSequenceNumber], command.ArgV[kArgSequenceNumber + 1]);
        EXPECT_EQ(told, part == 0 ? std::pair(3, 2) : std::pair(0, 0)) << part;
        EXPECT_EQ(ToInt(score.Measure(2).Key()), 3) << "numbered in every view";
    }
}

// The deleted measure carried the final bar. In the full score the new last measure receives it,
// while in a part view the two remaining measures keep their single bars. The same command thus
// gives two results by the view in which it is made.
TEST(MeasureList, DeletingTheLastMeasureMovesTheFinalBarOnlyInTheFullScore)
{
    for (const auto& [part, bars] : {std::pair{0, std::vector{Kind::BSingola, Kind::BFinale}},
                                     std::pair{1, std::vector{Kind::BSingola, Kind::BSingola}}}) {
        TestScore score;
        score.EnsureMeasures(3);
        CurView().ShowPart(part);
        ASSERT_TRUE(score.Apply(Cmd::DeleteMeasure, score.Measure(3)));
        EXPECT_EQ(GetBars(score.Part()), bars) << part;
    }
}

// Inserting or deleting shifts positions, so the range and its list of earlier page starts have to
// be shifted along. Adding before 2 pushes the page start from 2 to 3 and the view from 4 to 5.
// Deleting 2 moves the view to 3 and keeps 2 as page start, now the measure that followed.
TEST(MeasureList, AViewGoesOnStartingWithItsMeasureWhenMeasuresComeOrGoBeforeIt)
{
    struct Case {
        Cmd id;
        MeasurePosition at;
        bool after;
        int firstKey;
        ViewRange expected;
    };
    // Six measures keyed as they stand; the view shows the fourth and fifth, after turning a page at the second.
    for (const Case& c : std::initializer_list<Case>{
             {Cmd::AddMeasure, 4, false, 4, {.first = 5, .end = 7, .earlierPages = {2}}},
             {Cmd::AddMeasure, 2, true, 4, {.first = 5, .end = 7, .earlierPages = {2}}},
             {Cmd::AddMeasure, 2, false, 4, {.first = 5, .end = 7, .earlierPages = {3}}},
             {Cmd::AddMeasure, 4, true, 4, {.first = 4, .end = 7, .earlierPages = {2}}},
             {Cmd::AddMeasure, 6, true, 4, {.first = 4, .end = 6, .earlierPages = {2}}},
             {Cmd::AddMeasure, 1, false, 7, {.first = 1, .end = 7, .earlierPages = {3}}},
             {Cmd::DeleteMeasure, 2, false, 4, {.first = 3, .end = 5, .earlierPages = {2}}},
             {Cmd::DeleteMeasure, 4, false, 5, {.first = 4, .end = 5, .earlierPages = {2}}},
             {Cmd::DeleteMeasure, 6, false, 4, {.first = 4, .end = 6, .earlierPages = {2}}},
         }) {
        TestScore score;
        score.EnsureMeasures(6);
        ViewRange& range = *CurPartitura().range;
        // The range is written by hand after the measures exist, so the shift starts from known
        // numbers and not from a layout. The fourth and fifth measures are shown, and page 2 was
        // reached by turning at measure 2.
        range = {.first = 4, .end = 6, .earlierPages = {2}};
        const std::string name = std::to_string(static_cast<int>(c.id)) + " at " + std::to_string(c.at);
        ASSERT_TRUE(score.Apply(MakeCommand(c.id, {{1, c.after ? 1 : 0}}), score.Measure(c.at))) << name;
        const Battuta* first = score.Part().GetMeasures().GetFirstView(range);
        ASSERT_NE(first, nullptr) << name;
        EXPECT_EQ(ToInt(first->Key()), c.firstKey) << name;
        EXPECT_EQ(std::tuple(range.first, range.end, range.earlierPages),
                  std::tuple(c.expected.first, c.expected.end, c.expected.earlierPages))
            << name;
    }
}

// An edit in one view also has to correct the ranges of the other open views. A measure added to
// part 1 moves the slot that shows part 1 and leaves the full scores at 4, since the other part
// did not shift. A whole column moves the four slots together.
TEST(MeasureList, EachOpenViewFollowsTheMeasuresOfWhatItShowsAndTheFullScoreOnlyWholeColumns)
{
    struct Views : ScoreViews {
        // The struct installs itself as the service through its own member, so the open views are
        // in force as long as the object lives. An entry pairs a slot of the range with the part
        // shown in it, 0 being the full score.
        Provide<ScoreViews> provided{*this};
        // The full score, part 1, part 2 and the full score again.
        std::vector<OpenView> GetOpenViews() const override { return {{0, 0}, {1, 1}, {2, 2}, {3, 0}}; }
    } views;
    struct Case {
        Cmd id;
        int part;
        MeasurePosition at;
        bool after;
        int current;  ///< the slot that the edit is made in
        std::array<MeasurePosition, 4> firsts;
    };
    for (const Case& c : std::initializer_list<Case>{
             {Cmd::AddMeasure, 1, 4, false, 0, {4, 5, 4, 4}},
             {Cmd::AddMeasure, 2, 2, true, 0, {4, 4, 5, 4}},
             {Cmd::DeleteMeasure, 2, 2, false, 0, {4, 4, 3, 4}},
             {Cmd::AddMeasureColumn, 1, 4, false, 0, {5, 5, 5, 5}},
             {Cmd::AddMeasureColumn, 2, 5, true, 3, {4, 4, 4, 4}},
             {Cmd::DeleteMeasureColumn, 2, 2, false, 0, {3, 3, 3, 3}},
             {Cmd::DeleteMeasureColumn, 1, 4, false, 3, {4, 4, 4, 4}},
             {Cmd::AddMeasure, 2, 3, false, 2, {4, 4, 5, 4}},
             {Cmd::AddMeasure, 2, 1, false, 2, {4, 4, 1, 4}},
         }) {
        TestScore score;
        score.AddPart();
        score.EnsureMeasures(6);
        // The four slots get the same start, so any difference afterwards comes from the edit. In
        // the last row the new measure goes before the first of part 2 while that part is the
        // current view, and the view then goes to it: slot 2 ends at 1 and not at 5.
        for (ViewRange& range : CurPartitura().range.slots)
            range = {.first = 4, .end = 7};
        CurView().CurViewIndex = c.current;
        CurView().ShowPart(views.GetOpenViews()[c.current].part);
        EditCommand command = MakeCommand(c.id, {{1, c.after ? 1 : 0}});
        const bool column = c.id == Cmd::AddMeasureColumn || c.id == Cmd::DeleteMeasureColumn;
        // A column command has to be addressed by MeasureByX and a command for one part by
        // Measure. The path names one measure in both cases, so the level is what tells a single
        // measure from the column that it stands in.
        command.SelObjType = column ? SelObjType::MeasureByX : SelObjType::Measure;
        const std::string name = std::to_string(static_cast<int>(c.id)) + " at " + std::to_string(c.at) + " of part " +
                                 std::to_string(c.part) + " in view " + std::to_string(c.current);
        ASSERT_TRUE(score.Apply(command, score.Measure(c.at, c.part))) << name;
        std::array<MeasurePosition, 4> firsts{};
        for (std::size_t slot = 0; slot < firsts.size(); ++slot)
            firsts[slot] = CurPartitura().range.slots[slot].first;
        EXPECT_EQ(firsts, c.firsts) << name;
    }
}

// Separates three answers: Done, Refused for a known command whose target is missing or unfit, and
// Unknown for a command that is not the part's to answer. Figure number 99 names nothing, so the
// same Delete is done with the note and refused without it. NewScore and the lyric editor need no
// target.
TEST(Part, AnswersEachCommandOfItsTableAndNoOther)
{
    struct Case {
        Cmd id;
        bool namesTheNote;
        CommandResult answer;
        int notesLeft;
        int measuresLeft;
    };
    for (const auto& [id, namesTheNote, answer, notesLeft, measuresLeft] : {
             Case{Cmd::Delete, true, CommandResult::Done, 1, 2},
             Case{Cmd::Delete, false, CommandResult::Refused, 2, 2},
             Case{Cmd::NewScore, false, CommandResult::Done, 0, 1},
             Case{Cmd::ClearMeasure, true, CommandResult::Done, 0, 2},
             Case{Cmd::Commit, false, CommandResult::Done, 2, 2},
             Case{Cmd::OpenLyricEditor, false, CommandResult::Done, 2, 2},
             Case{Cmd::Syllable, true, CommandResult::Refused, 2, 2},
             Case{Cmd::AddPart, false, CommandResult::Unknown, 2, 2},
             Case{Cmd::TraceRules, true, CommandResult::Unknown, 2, 2},
         }) {
        TestScore score;
        score.Write("C5/2 D5 | r/1");
        ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 1)));
        EditCommand command = MakeCommand(id);
        command.SelObjType = SelObjType::Symbol;
        command.Path1 = score.Figure(1, 1).GetPath();
        if (!namesTheNote)
            command.Path1.figure[0] = 99;

        EXPECT_EQ(score.Part().SymCommand(command), answer) << static_cast<int>(id);
        EXPECT_EQ(score.Part().GetNumBattute(), measuresLeft) << static_cast<int>(id);
        const int notes = static_cast<int>(std::ranges::count_if(score.Measure(1).GetNested(), &Figura::IsNota));
        EXPECT_EQ(notes, notesLeft) << static_cast<int>(id);
        // The slur joins the two notes, so it can remain only while both are there. With one note
        // or none left the count has to be 0, which guards against a spanner that still points to
        // a deleted figure.
        EXPECT_EQ(score.Part().GetSpanners().GetCount(), notesLeft == 2 ? 1 : 0) << "the slur goes with its note";
    }
}

// A path has to name both this part and its list of measures. One with the next part's number and
// one with the container of the spanners are refused, and the measure count, the figures, the
// meter and the clef stay as they were. The same command with the right path is then done, so the
// refusal was due to the path.
TEST(Part, AMeasureCommandWhosePathNamesAnotherPartOrListFindsNoMeasure)
{
    for (const Cmd id : {Cmd::ClearMeasure, Cmd::AddMeasure, Cmd::DeleteMeasure, Cmd::DeleteFigureColumn,
                         Cmd::TimeSignature, ClefCommand(Kind::CBasso)}) {
        TestScore score;
        score.Write("C5/2 D5 | r/1");
        const Kind clef = score.Measure(1).GetIntestazione(0).GetChiave().GetKind();
        EditCommand command = MakeCommand(id, {}, id == Cmd::TimeSignature ? "3/4" : "");
        SelectionPath elsewhere = score.Measure(1).GetPath();
        elsewhere.part = static_cast<std::int16_t>(score.Part().GetNumero() + 1);
        SelectionPath spanners = score.Measure(1).GetPath();
        spanners.container = PathContainer::Spanners;
        for (const SelectionPath& path : {elsewhere, spanners}) {
            command.Path1 = path;
            EXPECT_EQ(score.Part().SymCommand(command), CommandResult::Refused) << static_cast<int>(id);
        }
        EXPECT_EQ(score.Part().GetNumBattute(), 2) << static_cast<int>(id);
        EXPECT_EQ(score.Measure(1).GetNested().size(), 2U) << static_cast<int>(id);
        EXPECT_EQ(score.Measure(1).GetMeter().ToText(), "4/4") << static_cast<int>(id);
        EXPECT_EQ(score.Measure(1).GetIntestazione(0).GetChiave().GetKind(), clef) << static_cast<int>(id);

        command.Path1 = score.Measure(1).GetPath();
        EXPECT_EQ(score.Part().SymCommand(command), CommandResult::Done) << "its own path " << static_cast<int>(id);
    }
}

// DeleteLyric gets no path at all and still applies to the whole part. The three figures are first
// shown to have a syllable, so that their absence afterwards means something. The measures and
// notes are counted last, as the words are removed apart from them.
TEST(Part, DeletingTheLyricsTakesEverySyllableAndLeavesTheMusic)
{
    TestScore score;
    score.Write("C5/2 D5 | E5/1");
    ASSERT_TRUE(score.Part().LinkLyricText("la li lo"));
    const std::array figures{&score.Figure(1, 0), &score.Figure(1, 1), &score.Figure(2, 0)};
    for (const Figura* figure : figures)
        ASSERT_TRUE(score.Part().GetLyrics().FindByStart(*figure));
    EditCommand command = MakeCommand(Cmd::DeleteLyric);
    EXPECT_EQ(score.Part().SymCommand(command), CommandResult::Done);
    for (const Figura* figure : figures)
        EXPECT_FALSE(score.Part().GetLyrics().FindByStart(*figure));
    EXPECT_EQ(score.Part().GetNumBattute(), 2);
    EXPECT_EQ(score.Measure(1).GetNested().size(), 2U);
}

// A change goes on from its measure until one that had another value before. Measure 5 gets its
// own value first. The change at 3 then covers 3 and 4 and stops before 5, so the five values read
// before, before, changed, changed, last.
TEST(Editing, AChangeOfClefKeyOrMeterRunsOnUntilAMeasureThatHadAnother)
{
    struct Case {
        const char* what;
        EditCommand atTheEnd;
        EditCommand fromTheMiddle;
        std::function<std::string(const Battuta&)> read;
    };
    // The three kinds of change run through one loop. Reading the value as text lets a clef, a key
    // number and a meter be compared by the same code, and the two commands are chosen to give
    // different values, since equal ones would not show where the run stopped.
    const Case cases[] = {
        {"clef", MakeCommand(ClefCommand(Kind::CContralto)), MakeCommand(ClefCommand(Kind::CBasso)),
         [](const Battuta& measure) { return std::to_string(ToInt(measure.GetIntestazione(0).GetContext().clef)); }},
        {"key", MakeCommand(Cmd::FirstKey + 2), MakeCommand(Cmd::FirstKey + 9),
         [](const Battuta& measure) { return std::to_string(measure.GetIntestazione(0).GetContext().key); }},
        {"meter", MakeCommand(Cmd::TimeSignature, {}, "3/4"), MakeCommand(Cmd::TimeSignature, {}, "2/4"),
         [](const Battuta& measure) { return measure.GetMeter().ToText(); }},
    };
    for (const Case& change : cases) {
        TestScore score;
        score.EnsureMeasures(5);
        ASSERT_TRUE(score.Apply(change.atTheEnd, score.Measure(5))) << change.what;
        const std::string before = change.read(score.Measure(1));
        const std::string last = change.read(score.Measure(5));
        ASSERT_TRUE(score.Apply(change.fromTheMiddle, score.Measure(3))) << change.what;
        const std::string changed = change.read(score.Measure(3));
        EXPECT_NE(changed, before) << change.what;

        std::vector<std::string> values;
        for (const Battuta& measure : score.Part().GetMeasures())
            values.push_back(change.read(measure));
        EXPECT_THAT(values, ElementsAre(before, before, changed, changed, last)) << change.what;
    }
}

// The upper staff changes clef at measure 4 and the lower one at 3. A key is measured against the
// first staff, so it runs over 1 to 3 in both staves even when the lower one was clicked. A clef
// is measured against its own staff, so one set on the lower staff at 1 stops before 3.
TEST(Editing, AKeyRunsOnByTheFirstStaffAndAClefByTheStaffThatItChanges)
{
    TestScore score(2);
    score.EnsureMeasures(5);
    EditCommand bass = MakeCommand(ClefCommand(Kind::CBaritono));
    bass.Path1.staffPosition = 1;
    EditCommand alto = MakeCommand(ClefCommand(Kind::CContralto));
    ASSERT_TRUE(score.Apply(bass, score.Measure(3)));
    ASSERT_TRUE(score.Apply(alto, score.Measure(4)));
    // Takes the value to read as a function, so clefs and keys of either staff come out as a plain
    // list with one entry for each measure. The context is read anew on every call, which matters
    // because the same staves are looked at again after each edit.
    const auto read = [&](int staff, auto value) {
        std::vector<int> values;
        for (const Battuta& measure : score.Part().GetMeasures())
            values.push_back(value(measure.GetIntestazione(staff).GetContext()));
        return values;
    };
    const auto clefOf = [](const StaffContext& context) { return ToInt(context.clef); };
    const int treble = clefOf(score.Measure(1).GetIntestazione(0).GetContext());
    const int lower = clefOf(score.Measure(1).GetIntestazione(1).GetContext());
    const int low = ToInt(Kind::CBaritono);
    const int middle = ToInt(Kind::CContralto);
    ASSERT_THAT(read(1, clefOf), ElementsAre(lower, lower, low, low, low));
    ASSERT_THAT(read(0, clefOf), ElementsAre(treble, treble, treble, middle, middle));

    // Clicked on the lower staff, a key goes on past that staff's clef change, up to the first staff's.
    EditCommand key = MakeCommand(Cmd::FirstKey + 2);
    key.Path1.staffPosition = 1;
    ASSERT_TRUE(score.Apply(key, score.Measure(1)));
    const auto keyOf = [](const StaffContext& context) { return context.key; };
    const int changed = score.Measure(1).GetIntestazione(0).GetContext().key;
    const int kept = score.Measure(5).GetIntestazione(0).GetContext().key;
    ASSERT_NE(changed, kept);
    EXPECT_THAT(read(0, keyOf), ElementsAre(changed, changed, changed, kept, kept));
    EXPECT_THAT(read(1, keyOf), ElementsAre(changed, changed, changed, kept, kept));

    // A clef of the lower staff goes on past the upper staff's change, up to its own.
    EditCommand tenor = MakeCommand(ClefCommand(Kind::CTenore));
    tenor.Path1.staffPosition = 1;
    ASSERT_TRUE(score.Apply(tenor, score.Measure(1)));
    EXPECT_THAT(read(1, clefOf), ElementsAre(ToInt(Kind::CTenore), ToInt(Kind::CTenore), low, low, low));
    EXPECT_THAT(read(0, clefOf), ElementsAre(treble, treble, treble, middle, middle));

    // A meter that cannot be read changes nothing and is refused.
    EXPECT_FALSE(score.Apply(MakeCommand(Cmd::TimeSignature, {}, "x/y"), score.Measure(1)));
}

// The column is named by the sequence number of its figure in the first voice, and the note of the
// second voice at the same place goes with it, slur included. Both voices drop from four figures
// to three. An unknown number is done without effect, while an unknown measure in the path is
// refused.
TEST(Part, DeletesAColumnOfTwoVoicesByTheNumberOfItsFirstAndStartsAgainFromTheFirstMeasure)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/1");
    score.Write("C4/4 D4 E4 F4", {.layer = 1});
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0, 1), score.Figure(1, 1, 1)));
    const auto count = [&](int layer) { return score.Measure(1).GetLayer(layer).GetNested().size(); };
    EditCommand column = MakeCommand(Cmd::DeleteFigureColumn, {{0, score.Figure(1, 1).GetSeqNumber()}});
    column.Path1 = score.Measure(1).GetPath();
    EXPECT_EQ(score.Part().SymCommand(column), CommandResult::Done);
    EXPECT_EQ(count(0), 3U);
    EXPECT_EQ(count(1), 3U);
    EXPECT_EQ(score.Part().GetSpanners().GetCount(), 0) << "the slur went with the lower voice's second note";
    column.ArgV[0] = 99;
    EXPECT_EQ(score.Part().SymCommand(column), CommandResult::Done) << "a number that names no figure deletes nothing";
    EXPECT_EQ(count(0), 3U);
    column.Path1.measure = static_cast<MeasureKey>(99);
    EXPECT_EQ(score.Part().SymCommand(column), CommandResult::Refused);

    // The view is moved to measure 4 first, because NewScore leaves a single measure and a range
    // still starting at 4 would point past it. The command therefore has to bring the range back
    // to 1 as well.
    score.EnsureMeasures(6);
    CurPartitura().range->first = 4;
    EditCommand reset = MakeCommand(Cmd::NewScore);
    EXPECT_EQ(score.Part().SymCommand(reset), CommandResult::Done);
    EXPECT_EQ(score.Part().GetNumBattute(), 1);
    EXPECT_EQ(CurPartitura().range->first, 1) << "the view shows the part from its first measure";
}

// OrderEnds swaps the two pointers in place when they stand the wrong way round. Each pair is
// offered in both orders and has to come out the same. The loop binds copies, so the table itself
// is not changed.
TEST(Part, PutsTwoFiguresInScoreOrderAndShowsAMeasureFirst)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/4 A5 B5 C6 | C5/1");
    score.Write("C4/2 D4", {.layer = 1});
    score.editor.Redraw();
    struct Case {
        Figura* first;
        Figura* second;
    };
    // The last note of measure 1 and the first of measure 2 are ordered by their measures. The
    // note of the lower layer shares measure 1 with the early one, and there the x position
    // decides, which is why the page is laid out before.
    Figura* early = &score.Figure(1, 3);
    Figura* late = &score.Figure(2, 0);
    Figura* lower = &score.Figure(1, 1, 1);
    for (auto [first, second] : {Case{late, early}, Case{early, late}}) {
        Spartito::OrderEnds(first, second);
        EXPECT_EQ(first, early);
        EXPECT_EQ(second, late);
    }
    // Within one measure, figures of two layers go by where they stand.
    for (auto [first, second] : {Case{lower, early}, Case{early, lower}}) {
        Spartito::OrderEnds(first, second);
        EXPECT_EQ(first, lower->GetPos().x <= early->GetPos().x ? lower : early);
    }

    score.Part().StartAtId(3);
    EXPECT_EQ(CurPartitura().range->first, 3);
    score.Part().StartAtId(1);
    EXPECT_EQ(CurPartitura().range->first, 1);
}

// Page boxes are kept by page number, and DrawPage draws those of the page in the current range.
// The box was put on page 2, so it is drawn once there and not on pages 1 and 3. Page 3 was not
// made, and drawing it still draws the music.
TEST(Part, DrawsItsPageWithTheBoxesOfThePageShownAndNoneWhereItHasNoSuchPage)
{
    TestScore score;
    score.Write("C5/1");
    score.editor.Redraw();
    static_cast<CasellaTxt&>(score.Part().setup.pages.AddCasella(std::make_unique<CasellaTxt>(), 2)).SetText("Coda");
    RecordingDevice device;
    // The recorded texts are emptied on each call and the glyphs are not. The count therefore
    // answers for one page at a time, while the glyphs gathered over the calls show that the part
    // itself was drawn.
    const auto drawnBoxes = [&](int page) {
        CurPartitura().range->page = page;
        device.texts.clear();
        score.Part().DrawPage();
        return std::ranges::count(device.texts, std::string("Coda"));
    };
    EXPECT_EQ(drawnBoxes(1), 0);
    EXPECT_EQ(drawnBoxes(2), 1);
    EXPECT_EQ(drawnBoxes(3), 0);
    EXPECT_FALSE(device.glyphs.empty()) << "the part itself is drawn";
}

// Puts a system and a measure in place by hand and compares them with what the page layout made.
// Both have to follow the same rules, so that a measure placed at the same offset stands equally
// far into the new system.
TEST(Part, PlacesASystemAndTheMeasuresOnItAsThePageDoes)
{
    TestScore score(2);
    score.Write("C5/4 D5 E5 F5 | G5/1");
    score.editor.Redraw();
    Spartito& part = score.Part();
    EXPECT_EQ(&part.GetFormato(), &part.setup.print);
    ASSERT_FALSE(part.Systems().empty());
    // A copy and not a reference, since PlaceSystem below makes the list of systems longer and
    // that can move its elements in memory. The copy also keeps the origin as the page had it.
    const System laidOut = part.Systems().front();
    Battuta& first = score.Measure(1);
    const GPoint offset = first.GetPos() - laidOut.origin;

    // A system below a point: its first staff a distance and its top line lower, and none of its measures yet.
    const int topLine = part.GetFirstStaffHeight();
    // With no system to refer to, the point is absolute: from 900 the distance of 30 and the
    // height of the staff's top line are taken off. With a system given, the point is an offset
    // from its origin, and the same two amounts are taken off again.
    System& placed = part.PlaceSystem(nullptr, {40, 900}, 2, 30);
    ASSERT_GE(part.Systems().size(), 3U);
    EXPECT_EQ(placed.origin, (GPoint{40, 900 - 30 - topLine}));
    EXPECT_EQ(placed.staffDistance, 30);
    EXPECT_TRUE(placed.measures.empty());
    const GPoint below = laidOut.origin + GPoint{5, -100 - 30 - topLine};
    EXPECT_EQ(part.PlaceSystem(&laidOut, {5, -100}, 2, 30).origin, below);

    // The measure that a column takes next, and none past the end.
    const NextBattuta next = part.PrepareNextBattuta(1, LineKind::LineStart, true);
    ASSERT_TRUE(next);
    EXPECT_EQ(next.measure, &first);
    EXPECT_EQ(next.span, 1);
    EXPECT_EQ(next.headerWidth, first.GetHeaderWidth());
    EXPECT_FALSE(part.PrepareNextBattuta(3, LineKind::Inside, true));

    // Placed the same way in the new system, it stands as far into it as it did on the page.
    part.PlaceNextBattuta(first, offset.x, next.headerWidth, first.GetWidth(), 2);
    EXPECT_EQ(first.GetPos(), part.Systems()[2].origin + offset);
    EXPECT_THAT(part.Systems()[2].GetMeasures(), ElementsAre(&first));
}

// LayoutAndDrawPage draws the part's own page, so it does nothing while the view shows the full
// score. In the part view the music is drawn without the name. LayoutAndDrawMain draws the share
// of the part in the full score, and there the name appears at the height of the first system.
TEST(Part, LaysOutAndDrawsItsOwnPageAndItsShareOfTheFullScoresWithItsName)
{
    TestScore score(1, "Oboe");
    score.Write("C5/4 D5 E5 F5");
    Spartito& part = score.Part();
    const ViewGuard view;
    RecordingDevice device;
    part.LayoutAndDrawPage({700, 500});
    EXPECT_TRUE(device.glyphs.empty()) << "the full score is not its own page";

    CurView().ShowPart(1);
    part.LayoutAndDrawPage({700, 500});
    ASSERT_FALSE(part.Systems().empty());
    EXPECT_EQ(part.Systems().front().GetMeasures().front(), &score.Measure(1));
    EXPECT_FALSE(device.glyphs.empty());
    EXPECT_TRUE(std::ranges::find(device.texts, "Oboe") == device.texts.end());

    CurView().ShowPart(0);
    score.editor.Redraw();
    device.glyphs.clear();
    part.LayoutAndDrawMain();
    EXPECT_FALSE(device.glyphs.empty());
    ASSERT_THAT(device.texts, testing::Contains("Oboe"));
    // The device records texts and pen positions in step, so the index of a text is also the index
    // of its pen. Subtracting begin() from the iterator gives that index, which holds only because
    // the assertion before it has found the name.
    const auto name = std::ranges::find(device.texts, "Oboe") - device.texts.begin();
    EXPECT_EQ(device.textPens[name].y, part.Systems().front().origin.y);
}

// Removing a figure's references takes the spanners that start or end there and its syllable, but
// not the figure. For a measure the measure itself goes too. The crescendo starts at the figure
// and goes first, then the slur goes with measure 1, leaving two measures.
TEST(Part, TakesAMeasureWithItsSpannersAndSyllablesAndAFigureWithItsOwn)
{
    TestScore score;
    score.Write("C5/2 D5 | E5/2 F5 | G5/1");
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 1), score.Figure(2, 0)));
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Figure(2, 1), score.Figure(3, 0)));
    ASSERT_TRUE(score.Part().LinkLyricText("la li lo le lu"));
    Spartito& part = score.Part();
    const Figura& figure = score.Figure(2, 1);
    ASSERT_TRUE(part.GetLyrics().FindByStart(figure));
    part.RemoveSymbolRefs(score.Figure(2, 1));
    EXPECT_EQ(part.GetSpanners().GetCount(), 1);
    EXPECT_EQ(part.GetMeasures().GetCount(), 3) << "a figure stays";
    EXPECT_FALSE(part.GetLyrics().FindByStart(figure)) << "its word goes to a neighbour";
    part.RemoveSymbolRefs(score.Measure(1));
    EXPECT_EQ(part.GetSpanners().GetCount(), 0);
    EXPECT_EQ(part.GetMeasures().GetCount(), 2);
    EXPECT_THAT(part.GetLyricText(), testing::ContainsRegex("la.*li.*lo.*le.*lu")) << "no word is lost";
}

// The copied box lies in the shared session, so it is cleared at the start and at the end to keep
// cases apart. Copying stores another object and leaves the original on its page. Cutting moves
// the original into the session, as the equal address shows, and works only for boxes of the first
// page.
TEST(Part, CutsCopiesAndDropsTheBoxesOfItsFirstPage)
{
    TestScore score;
    Spartito& part = score.Part();
    CurSession().copiedBox.reset();
    Casella& box = part.setup.pages.AddCasella(std::make_unique<CasellaImg>(), 1);
    box.width = 40;
    box.height = 20;
    const Casella& later = part.setup.pages.AddCasella(std::make_unique<CasellaTxt>(), 2);
    EXPECT_TRUE(part.FindPageBox(box));
    EXPECT_FALSE(part.FindPageBox(later)) << "only the first page counts";
    EXPECT_FALSE(part.DropPageBox({10, 10}, 1)) << "nothing is being moved";

    Spartito::CopyPageBox(box);
    ASSERT_NE(CurSession().copiedBox, nullptr);
    EXPECT_NE(CurSession().copiedBox.get(), &box);
    EXPECT_TRUE(part.FindPageBox(box)) << "a copied box stays";
    EXPECT_TRUE(part.CutPageBox(box));
    EXPECT_EQ(CurSession().copiedBox.get(), &box);
    EXPECT_FALSE(part.FindPageBox(box));
    EXPECT_FALSE(part.CutPageBox(later));

    // Dropped on a page that it makes, a copy hangs from the point, in the units of the view's zoom.
    Screen().SetZoom(2);
    // The point is in screen units and the box in those of the page, so the zoom of 2 doubles
    // both. The box hangs from the point, so its height of 20 comes off first: x is 2 x 100 = 200
    // and y is 2 x (200 - 20) = 360. Page 3 does not exist yet and is made by the call.
    EXPECT_TRUE(part.DropPageBox({100, 200}, 3));
    Screen().SetZoom(1);
    ASSERT_NE(part.setup.pages.GetPagina(3), nullptr);
    const Casella& dropped = *part.setup.pages.GetPagina(3)->GetFirst();
    EXPECT_NE(&dropped, &box);
    EXPECT_EQ(dropped.x, 200);
    EXPECT_EQ(dropped.y, 2 * (200 - 20));
    EXPECT_EQ(CurSession().copiedBox.get(), &box) << "the box being moved stays as it was";
    // One that has no size of its own yet has its corner there.
    Spartito::CopyPageBox(later);
    EXPECT_TRUE(part.DropPageBox({100, 200}, 3));
    EXPECT_EQ(part.setup.pages.GetPagina(3)->GetLast()->y, 200);
    CurSession().copiedBox.reset();
}

// The mark on the note has to follow the tie. It is set on the first note by the join, passes to
// the third when MoveEnd hands that end over, and goes when the tie is deleted. Reading the mark
// after every step catches one that is left behind on a note without a tie.
TEST(Tie, MarksTheNoteWhereItStartsUntilItLeavesIt)
{
    TestScore score;
    score.Write("D5/4 D5 D5 E5");
    Nota& first = score.Note(1, 0);
    Nota& second = score.Note(1, 1);
    EXPECT_FALSE(first.IsTieStart());
    ASSERT_TRUE(score.Join(Cmd::Tie, first, second));
    EXPECT_TRUE(first.IsTieStart());
    EXPECT_FALSE(second.IsTieStart()) << "where it ends";
    IntEsteso& tie = *second.GetSpanners().front();

    tie.MoveEnd(first, score.Note(1, 2));
    EXPECT_FALSE(first.IsTieStart()) << "moved on";
    EXPECT_TRUE(score.Note(1, 2).IsTieStart());
    EXPECT_TRUE(score.Apply(Cmd::Delete, tie));
    EXPECT_FALSE(score.Note(1, 2).IsTieStart()) << "deleted";

    // A note that goes takes its ties with it.
    ASSERT_TRUE(score.Join(Cmd::Tie, score.Note(1, 1), score.Note(1, 2)));
    EXPECT_TRUE(score.Apply(Cmd::Delete, score.Note(1, 1)));
    EXPECT_TRUE(score.Note(1, 1).GetSpanners().empty());

    Nota loose(Kind::NSemiminima);
    loose.SetTieStart(true);
    EXPECT_TRUE(loose.IsTieStart());
}

// A spanner gets its number when it has been made, so the refused tie uses none and the next one
// gets 1. The command is written to, and the number stands in its argument afterwards. With IsUndo
// set the direction turns round: the number 7 in the command is given to the spanner.
TEST(Spanner, IsNumberedOnByANewCommandAndKeepsItsNumberInAnUndo)
{
    TestScore score;
    score.Write("C5/4 D5 D5 E5");
    RecordedPrompts& prompts = score.prompts;
    EXPECT_FALSE(score.Apply(Cmd::Tie, score.Figure(1, 0))) << "C and D cannot be tied";
    EXPECT_FALSE(prompts.messages.empty());

    EditCommand tie = MakeCommand(Cmd::Tie);
    tie.Path1 = Partitura::Select(score.Figure(1, 1)).path;
    ASSERT_TRUE(score.editor.DoNetSymCmd(tie));
    EXPECT_EQ(tie.ArgV[kArgSequenceNumber], 1) << "the refused tie took no number";

    EditCommand slur = MakeCommand(Cmd::Slur);
    slur.Path1 = Partitura::Select(score.Figure(1, 0)).path;
    slur.Path2 = score.Figure(1, 3).GetPath();
    // The copy is taken before the slur command runs. Copied later, it would already hold the
    // number 2 that the first run writes into its argument.
    EditCommand undo = slur;
    ASSERT_TRUE(score.editor.DoNetSymCmd(slur));
    EXPECT_EQ(slur.ArgV[kArgSequenceNumber], 2);

    undo.IsUndo = true;
    undo.ArgV[kArgSequenceNumber] = 7;
    ASSERT_TRUE(score.editor.DoNetSymCmd(undo));
    std::vector<int> numbers;
    for (const IntEsteso& spanner : score.Part().GetSpanners())
        numbers.push_back(spanner.GetId());
    EXPECT_THAT(numbers, ElementsAre(1, 2, 7));
}

// SetEstNextNum moves the counter up freely, but not below a number that is in use. After a
// spanner with number 5 the counter stands at 6, and asking for 2 leaves it there. Otherwise
// counting on from 2 would reach 5 a second time and FindEsteso could no longer tell the two
// apart.
TEST(Part, FindsItsMeasuresByNumberAndItsSpannersByTheNumberThatItGaveThem)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/1");
    Spartito& part = score.Part();
    EXPECT_EQ(part.FindBattuta(score.Measure(2).Key()), &score.Measure(2));
    EXPECT_EQ(part.FindBattuta(MeasureKey{99}), nullptr);

    EXPECT_EQ(part.GetEstNextNum(), 1);
    IntEsteso* slur =
        part.AddEsteso(std::make_unique<Legatura>(Kind::Legatura), score.Figure(1, 0), score.Figure(1, 2));
    ASSERT_NE(slur, nullptr);
    EXPECT_EQ(slur->GetId(), 1);
    EXPECT_EQ(part.FindEsteso(1), slur);
    EXPECT_EQ(part.FindEsteso(2), nullptr);

    part.SetEstNextNum(5);
    IntEsteso* tie = part.AddEsteso(std::make_unique<Legatura>(Kind::Legatura), score.Figure(1, 1), score.Figure(1, 3));
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(tie->GetId(), 5);
    EXPECT_EQ(part.GetEstNextNum(), 6);
    part.SetEstNextNum(2);
    EXPECT_EQ(part.GetEstNextNum(), 6) << "a number below one that is held would be given twice";

    EditCommand deletion;
    EXPECT_TRUE(part.DeleteSym(*slur, nullptr, deletion));
    EXPECT_EQ(part.FindEsteso(1), nullptr);
    EXPECT_EQ(part.FindEsteso(5), tie);
}

// The part compares its own number and the container before it looks further. At the level Part it
// answers itself as soon as the number fits. With another container the same note path finds
// nothing, and a spanner is found by the container of the spanners and its number as symbol.
TEST(Part, FindsByPathOnlyWhatItsOwnNumberAndListNameAndItselfAtThePartLevel)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/1");
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 2)));
    const Spartito& part = score.Part();
    const SelectionPath note = score.Figure(1, 1).GetPath();
    const auto find = [&](const SelectionPath& path, SelObjType level) { return part.SelectByKind(path, level).first; };
    EXPECT_EQ(find(note, SelObjType::Symbol), &score.Figure(1, 1));
    EXPECT_EQ(find(note, SelObjType::Part), &part);

    SelectionPath other = note;
    other.part = static_cast<std::int16_t>(part.GetNumero() + 1);
    EXPECT_EQ(find(other, SelObjType::Symbol), nullptr);
    EXPECT_EQ(find(other, SelObjType::Part), nullptr);
    for (const PathContainer container : {PathContainer::None, PathContainer::Brackets}) {
        SelectionPath elsewhere = note;
        elsewhere.container = container;
        EXPECT_EQ(find(elsewhere, SelObjType::Symbol), nullptr) << static_cast<int>(container);
    }
    const SelectionPath slur{.part = note.part, .container = PathContainer::Spanners, .symbol = 1};
    EXPECT_EQ(find(slur, SelObjType::Symbol), part.GetSpanners().FindByNumber(1));
}

// Sends twelve commands with the same three arguments and checks what each makes of them. The
// value 2 leaves the side to the kind of spanner, and the line style 1 asks for a dashed line. The
// kinds that do not take a style stay solid in the table. Crescendo and diminuendo are the same
// kind, Forcella.
TEST(Spanner, EachCommandMakesItsOwnKindOnItsOwnSideAndOnlySomeTakeALineStyle)
{
    struct Case {
        Cmd id;
        Kind kind;
        std::optional<bool> above;  ///< none where the slur chooses for itself
        LineStyle style;
    };
    using enum LineStyle;
    for (const auto& [id, kind, above, style] : {
             Case{Cmd::Slur, Kind::Legatura, std::nullopt, Dashed},
             Case{Cmd::Crescendo, Kind::Forcella, false, Dashed},
             Case{Cmd::Diminuendo, Kind::Forcella, false, Dashed},
             Case{Cmd::Arrow, Kind::Freccia, true, Solid},
             Case{Cmd::Wave, Kind::Onda, true, Solid},
             Case{Cmd::Tuplet, Kind::LegatQuadra, std::nullopt, Solid},
             Case{Cmd::RefrainChange, Kind::CambioRit, true, Solid},
             Case{Cmd::Octave8va, Kind::ModifOttava, true, Solid},
             Case{Cmd::Octave8vb, Kind::ModifOttava, false, Solid},
             Case{Cmd::TrillLine, Kind::TrilloOnda, true, Solid},
             Case{Cmd::Bend, Kind::Bend, true, Dashed},
             Case{Cmd::PedalLine, Kind::PedaleFinoA, false, Solid},
         }) {
        TestScore score;
        score.Write("C5/4 D5 E5 F5");
        const int letter = 'B';
        ASSERT_TRUE(score.Join(MakeCommand(id, {{kArgSpannerSide, 2}, {kArgLineStyle, 1}, {kArgValue, letter}}),
                               score.Figure(1, 0), score.Figure(1, 1)))
            << static_cast<int>(id);
        const IntEsteso& spanner = *score.Part().GetSpanners().FindByNumber(1);
        EXPECT_EQ(spanner.GetKind(), kind) << static_cast<int>(id);
        // The side is checked only where the command fixes one. For slurs and tuplets the column
        // is empty, since they choose by their stems and voices and not by their kind.
        if (above) {
            EXPECT_EQ(spanner.GetUpDown(), *above) << static_cast<int>(id);
        }
        EXPECT_EQ(spanner.GetLineStyle(), style) << static_cast<int>(id);
        if (kind == Kind::CambioRit) {
            EXPECT_EQ(static_cast<const CambioRit&>(spanner).GetRefChar(), 'B');
        }
    }
}

// The side argument 0 puts the line below and 1 above, whatever the octave. With 2 the octave
// decides: the lines up lie above and the lines down below. Six lines have to share eight notes,
// so i / 3 picks the measure and i % 3 the start, and the end one note further stays inside the
// measure.
TEST(Spanner, OctaveLinesLieOnTheSideOfTheirOctaveUnlessTheCommandSaysOtherwise)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/4 A5 B5 C6");
    const struct {
        Cmd line;
        int side;
        bool above;
    } cases[] = {
        {Cmd::Octave8va, 2, true},   {Cmd::Octave8vb, 2, false}, {Cmd::Octave15ma, 2, true},
        {Cmd::Octave15mb, 2, false}, {Cmd::Octave8vb, 1, true},  {Cmd::Octave8va, 0, false},
    };
    for (int i = 0; i < std::ssize(cases); ++i) {
        const auto& [line, side, above] = cases[i];
        Figura& start = score.Figure(1 + i / 3, i % 3);
        ASSERT_TRUE(
            score.Join(MakeCommand(line, {{kArgSpannerSide, side}}), start, score.Figure(1 + i / 3, i % 3 + 1)));
        EXPECT_EQ(score.Part().GetSpanners().FindByNumber(i + 1)->GetUpDown(), above) << i;
    }
}

// A line for each of the three commands runs over the same notes, so they have to stack. The pedal
// line is made first and still ends up lowest, because the order follows the kind and not the
// making. The hairpins come nearer to the staff.
TEST(Spanner, LinesBelowTheStaffStackOutwardsInTheOrderOfTheirKinds)
{
    TestScore score;
    ASSERT_TRUE(
        score.WriteSpanned("C5/4 D5 E5 F5", {{Cmd::PedalLine, 0, 3}, {Cmd::Crescendo, 0, 3}, {Cmd::Diminuendo, 0, 3}}));

    std::vector<std::pair<Kind, Segm>> below;
    for (IntEsteso& spanner : score.Part().GetSpanners()) {
        // Laid out with the room that its kind asks for; a hairpin keeps less once drawn.
        Segm laidOut = spanner.Segments().at(0);
        laidOut.height = std::clamp(spanner.GetSegmHeight(laidOut.width), kLowestSegment, kHighestSegment);
        below.emplace_back(spanner.GetKind(), laidOut);
    }
    // Sorts by the lower edge of the segment, highest first, which is from the staff outwards. The
    // following loop needs this order, as it takes the lower edge of one line as the upper limit
    // for the next.
    std::ranges::sort(below, std::greater{}, [](const auto& one) { return one.second.pos.y; });
    std::vector<Kind> kinds;
    std::ranges::transform(below, std::back_inserter(kinds), &std::pair<Kind, Segm>::first);
    EXPECT_THAT(kinds, ElementsAre(Kind::Forcella, Kind::Forcella, Kind::PedaleFinoA));
    // Starts at the bottom of the first note. The top of each line, its position plus its height,
    // has to be exactly 2 units under the edge before it, and the edge then moves down to the
    // bottom of that line.
    int edge = score.Figure(1, 0).GetRect().bottom;
    for (const auto& [kind, segment] : below) {
        EXPECT_EQ(segment.pos.y + segment.height, edge - 2) << ToInt(kind);
        edge = segment.pos.y;
    }
}

/// The top of a spanner's first segment as laid out, with the room that its kind asks for: a hairpin keeps less once
/// drawn.
int LaidOutTop(const IntEsteso& spanner)
{
    // The position of a segment is its lower edge, so the top is that plus the height, kept
    // between the two limits as the layout keeps it. at(0) throws for a spanner that was not laid
    // out yet, which makes a missing layout fail clearly.
    const Segm& segment = spanner.Segments().at(0);
    return segment.pos.y + std::clamp(spanner.GetSegmHeight(segment.width), kLowestSegment, kHighestSegment);
}

// The second hairpin begins at the note where the first ends, and their segments overlap a little
// under it. That overlap would normally push one of them further down. Both tops have to be equal
// nevertheless, 2 units below the first note.
TEST(Spanner, AHairpinThatEndsWhereTheNextBeginsLiesAtItsHeight)
{
    TestScore score;
    ASSERT_TRUE(score.WriteSpanned("D5/4 D5 D5 D5", {{Cmd::Crescendo, 0, 1}, {Cmd::Diminuendo, 1, 3}}));
    const auto top = [&](int number) { return LaidOutTop(*score.Part().GetSpanners().FindByNumber(number)); };
    const Segm& crescendo = score.Part().GetSpanners().FindByNumber(1)->Segments().at(0);
    const Segm& diminuendo = score.Part().GetSpanners().FindByNumber(2)->Segments().at(0);
    ASSERT_GT(crescendo.pos.x + crescendo.width, diminuendo.pos.x) << "they meet under the second note";
    EXPECT_EQ(top(1), score.Figure(1, 0).GetRect().bottom - 2);
    EXPECT_EQ(top(2), top(1));
}

TEST(Spanner, ALineListedAfterAnotherKeepsClearOfWhereThatOneEndedUpAlongItsWholeLength)
{
    TestScore score;
    // The hairpin comes down at the low last note, after the pedal line under the first two has been placed once.
    ASSERT_TRUE(score.WriteSpanned("D5/4 D5 D5 C4", {{Cmd::Crescendo, 0, 3}, {Cmd::PedalLine, 0, 1}}));
    // The hairpin was made first and takes its height from the low last note. The pedal line lies
    // under the first two notes only, yet it has to stay 2 units below the hairpin, because the
    // hairpin has the same height along its whole length.
    const IntEsteso& hairpin = *score.Part().GetSpanners().FindByNumber(1);
    const IntEsteso& pedal = *score.Part().GetSpanners().FindByNumber(2);
    EXPECT_EQ(LaidOutTop(hairpin), score.Figure(1, 3).GetRect().bottom - 2);
    EXPECT_EQ(LaidOutTop(pedal), hairpin.Segments().at(0).pos.y - 2);
}

// Layer 4 is written on staff 1, and the wave lies above the notes there. It has to start at least
// 2 units over the top line of that staff and end below the origin of the upper one, so it must
// not be placed against the part's first staff.
TEST(Spanner, ALineOverTheLowerStaffOfAPartLiesByThatStaff)
{
    TestScore score(2);
    score.Write("C4/4 C4 C4 C4", {.layer = 4, .staff = 1});
    ASSERT_TRUE(score.Join(Cmd::Wave, score.Figure(1, 0, 4), score.Figure(1, 3, 4)));
    score.editor.Redraw();
    const Segm& wave = score.Part().GetSpanners().begin()->Segments().at(0);
    const Battuta& measure = score.Measure(1);
    EXPECT_GE(wave.pos.y, measure.GetIntestazione(1).GetPos().y + measure.GetStaff(1).GetTopLine() + 2);
    EXPECT_LT(wave.pos.y + wave.height, measure.GetIntestazione(0).GetPos().y) << "below the upper staff";
}

TEST(Spanner, ALineKeepsClearOfTheFiguresWalkedWhileItRunsAndOfThoseUnderIt)
{
    TestScore score;
    score.Write("D5/4 D5 D5 D5 | D5/4 D5 D5 D5");
    score.Write("F3/4 C4 C4 C4 | C4/4 C4 C4 C4", {.layer = 1});
    // The layers are walked one after the other: a line of the first layer that goes on into the next measure
    // passes the second layer's figures from the measure's start, one of the second layer passes under the first
    // layer's figures all the same.
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Figure(1, 2), score.Figure(2, 0)));
    ASSERT_TRUE(score.Join(Cmd::Wave, score.Figure(1, 2, 1), score.Figure(1, 3, 1)));
    score.editor.Redraw();
    const IntEsteso& hairpin = *score.Part().GetSpanners().FindByNumber(1);
    const Segm& wave = score.Part().GetSpanners().FindByNumber(2)->Segments().at(0);
    // The hairpin begins to the right of the low first note of the second layer, so that note is
    // not under it. It is nevertheless the one that sets the height, and this assertion makes sure
    // that the case really has the two apart.
    ASSERT_GT(hairpin.Segments().at(0).pos.x, score.Figure(1, 0, 1).GetPos().x + score.Figure(1, 0, 1).GetWidth());
    EXPECT_EQ(LaidOutTop(hairpin), score.Figure(1, 0, 1).GetRect().bottom - 2)
        << "below the first note of the second layer, the lowest";
    EXPECT_GE(wave.pos.y, score.Figure(1, 2).GetRect().top + 2) << "above the first layer's notes over it";
}

// The search for any symbol looks at the spanners before the figures and takes the first hit in
// list order, so the hairpin wins over the slur. Asked for a figure, the same point gives the note
// and the spanners are passed over.
TEST(Spanner, AClickTakesItBeforeTheFigureAndOfTwoOverlappingOnesTheFirstMade)
{
    TestScore score;
    ASSERT_TRUE(score.WriteSpanned("C5/4 D5 E5 F5", {{Cmd::Crescendo, 0, 3}, {Cmd::Slur, 0, 3}}));
    IntEsteso& hairpin = *score.Part().GetSpanners().FindByNumber(1);
    IntEsteso& slur = *score.Part().GetSpanners().FindByNumber(2);
    ASSERT_EQ(hairpin.Segments().size(), 1U);
    ASSERT_EQ(slur.Segments().size(), 1U);

    // Both are moved over the second note.
    const GPoint note = score.Figure(1, 1).GetPos();
    ASSERT_TRUE(score.Figure(1, 1).IsPointIn(note));
    // Both segments are written by hand to a square of 10 around the note. The overlap does not
    // depend on the layout then, and nothing must be laid out again before the clicks.
    for (IntEsteso* spanner : {&hairpin, &slur}) {
        Segm& segment = spanner->Segments().front();
        segment.pos = note - GPoint{5, 5};
        segment.width = segment.height = 10;
    }
    EXPECT_EQ(score.Part().SelectAt(note, SelObjType::Symbol).first, &hairpin);
    EXPECT_EQ(score.Part().SelectAt(note, SelObjType::Figure).first, &score.Figure(1, 1));
}

// A tie between chords is made for all pairs or for none: C+E+G to C+F+G gives 0 ties although two
// pairs agree. With a single note on one side, the note of the same step in the chord is taken. A
// refusal leaves one message or more, while a success leaves none.
TEST(Tie, JoinsTwoChordsNoteByNoteAndOnlyWhenEveryPairIsOfOneStep)
{
    struct Case {
        const char* music;
        int ties;
    };
    for (const auto& [music, ties] : {Case{"C4+E4+G4/2 C4+E4+G4", 3}, Case{"C4+E4+G4/2 C4+F4+G4", 0},
                                      Case{"C4+E4/2 D4+E4", 0}, Case{"C4+E4/2 E4", 1}, Case{"E4/2 C4+E4", 1}}) {
        TestScore score;
        score.Write(music);
        EXPECT_EQ(score.Join(Cmd::Tie, score.Figure(1, 0), score.Figure(1, 1)), ties > 0) << music;
        EXPECT_EQ(score.Part().GetSpanners().GetCount(), ties) << music;
        EXPECT_EQ(score.prompts.messages.empty(), ties > 0) << music;
    }
}

// Lists the side of each tie from the lowest note. From C4+E4+G4 the two lower ones lie below and
// the last above. An octave higher the E already lies above by its step, but the C still lies
// below because it is the first of the chord.
TEST(Tie, FromAChordTakesItsSideByTheStepOfEachNoteAndTheLastLiesAbove)
{
    struct Case {
        const char* music;
        std::vector<bool> above;  ///< of each tie, from the lowest note
    };
    // Between two chords the first lies below; to or from a single note the side goes with its step.
    for (const auto& [music, above] :
         {Case{"C4+E4+G4/2 C4+E4+G4", {false, false, true}}, Case{"C5+E5+G5/2 C5+E5+G5", {false, true, true}},
          Case{"C4+E4/2 E4", {false}}, Case{"E5/2 C5+E5", {true}}}) {
        TestScore score;
        score.Write(music);
        ASSERT_TRUE(score.Join(MakeCommand(Cmd::Tie, {{kArgSpannerSide, static_cast<int>(Side::Automatic)}}),
                               score.Figure(1, 0), score.Figure(1, 1)))
            << music;
        std::vector<bool> sides;
        for (const IntEsteso& tie : score.Part().GetSpanners())
            sides.push_back(tie.GetUpDown());
        EXPECT_EQ(sides, above) << music;
    }
}

// The selection starts at the first figure inside the band and ends before the first that the band
// misses. The band from D to the last E misses the high C between them, so it ends with the D
// again. Across the bar line it simply goes on with the next measure.
TEST(Part, ARubberBandSelectsTheFiguresOfALayerUpToTheFirstThatItLeavesOut)
{
    TestScore score;
    score.Write("C4/4 D4 C6 E4 | F4/4 G4 A4 B4 | C4/1");
    score.editor.Redraw();
    // Builds a band around two figures: one unit left of the first and right of the second, above
    // the higher top and below the lower bottom. A figure between them can still lie outside if it
    // is higher or lower than both.
    const auto band = [&](MeasurePosition fromMeasure, int from, MeasurePosition toMeasure, int to) {
        const GRect left = score.Figure(fromMeasure, from).GetRect();
        const GRect right = score.Figure(toMeasure, to).GetRect();
        return GRect({left.left - 1, std::max(left.top, right.top) + 1},
                     {right.right + 1, std::min(left.bottom, right.bottom) - 1});
    };
    const auto select = [&](const GRect& rect) {
        SelectionPath first, last;
        const bool found = score.Part().SelectRect(rect, 0, first, last);
        if (found) {
            for (const SelectionPath* path : {&first, &last}) {
                EXPECT_EQ(path->part, score.Part().GetNumero());
                EXPECT_EQ(path->container, PathContainer::Measures);
            }
        }
        return found ? std::vector<int>{ToInt(first.measure), first.figure[0], ToInt(last.measure), last.figure[0]}
                     : std::vector<int>();
    };
    const auto number = [&](MeasurePosition measure, int figure) {
        return score.Figure(measure, figure).GetSeqNumber();
    };
    const int first = ToInt(score.Measure(1).Key());
    const int second = ToInt(score.Measure(2).Key());
    // The high C lies above a band from the first D to the E, which stops before it.
    EXPECT_THAT(select(band(1, 0, 1, 1)), ElementsAre(first, number(1, 0), first, number(1, 1)));
    EXPECT_THAT(select(band(1, 1, 1, 3)), ElementsAre(first, number(1, 1), first, number(1, 1)));
    EXPECT_THAT(select(band(1, 3, 2, 1)), ElementsAre(first, number(1, 3), second, number(2, 1)));
    EXPECT_THAT(select(GRect({-100, -100}, {-90, -90})), ElementsAre());
}

// The inputs ask for the figure that follows the start, and the search has to go on into the next
// measure. A rest is passed over and the note at the end of the slur does not count as lying
// between, so the short slur reports no note and keeps the default of an upward stem.
TEST(Spanner, WhatLiesBetweenASlursEndsIsLookedForAcrossTheBarLine)
{
    TestScore score;
    score.Write("G4/4 C5 D5 E5 | r/4 F4 G4/2");
    // Only the rest lies between the E and the F: no note follows, and without a stem the side stays up.
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 3), score.Figure(2, 1)));
    const DirectionInputs over = score.Part().GetSpanners().FindByNumber(1)->GetDirectionInputs();
    EXPECT_FALSE(over.noteFollows);
    EXPECT_TRUE(over.stemBetweenUp);
    // From the D, the E comes first, with its stem down.
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 2), score.Figure(2, 1)));
    const DirectionInputs longer = score.Part().GetSpanners().FindByNumber(2)->GetDirectionInputs();
    EXPECT_TRUE(longer.noteFollows);
    EXPECT_FALSE(longer.stemBetweenUp);
}

// The inputs keep what the choice was made from. The start G4 has its stem up and the end E5 has
// it down, so the stems differ and the slur lies above. forcedDirection is 1 here but forced is
// false, so that value has no say in the result.
TEST(Spanner, LeftToChooseItsSideASlurOrBracketKeepsWhatItChoseBy)
{
    TestScore score;
    score.Write("G4/4 C5 D5 E5");
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 3)));
    const IntEsteso& slur = *score.Part().GetSpanners().FindByNumber(1);
    const DirectionInputs& inputs = slur.GetDirectionInputs();
    EXPECT_EQ(inputs.forcedDirection, 1);
    EXPECT_FALSE(inputs.forced);
    EXPECT_FALSE(inputs.stemBetweenUp) << "the C has its stem down";
    EXPECT_TRUE(inputs.startStemUp);
    EXPECT_FALSE(inputs.endStemUp);
    EXPECT_TRUE(inputs.noteFollows);
    EXPECT_TRUE(slur.GetUpDown());

    struct Case {
        const char* music;
        Cmd command;
        bool above;
    };
    // Slurs and ties go to the side away from the stems, tuplets to the side of the stems: E4 to
    // A4 with stems up puts the slur below and the tuplet above. Whole notes have no stems, which
    // counts as not pointing up, and the curve lies above.
    for (const auto& [music, command, above] : {
             Case{"E4/4 F4 G4 A4", Cmd::Slur, false},
             Case{"E4/4 F4 G4 A4", Cmd::Tuplet, true},
             Case{"C5/4 D5 E5 F5", Cmd::Tuplet, false},
             Case{"E4/2 F4", Cmd::Slur, false},
             // Without stems neither end points up.
             Case{"E4/1 | F4/1", Cmd::Slur, true},
             Case{"E4/1 | E4/1", Cmd::Tie, true},
             Case{"E4/2 E4", Cmd::Tie, false},
         }) {
        TestScore one;
        one.Write(music);
        Figura& last = one.Part().GetNumBattute() > 1 ? one.Figure(2, 0) : one.Figure(1, 1);
        ASSERT_TRUE(one.Join(command, one.Figure(1, 0), last)) << music;
        EXPECT_EQ(one.Part().GetSpanners().FindByNumber(1)->GetUpDown(), above)
            << music << " " << static_cast<int>(command);
    }

    // In two voices a slur takes its voice's side; a tie goes by its stems alone.
    TestScore voices;
    // The second layer makes the first an upper voice, so the slur is forced above although its
    // stems point up. The tie on the same kind of notes lies below, as it does not look at the
    // voice. The positive stem length makes sure that the stem really points up.
    voices.Write("A4/4 B4 A4 A4");
    voices.Write("C4/1", {.layer = 1});
    ASSERT_GT(voices.Note(1, 2).GetStemLength(), 0);
    ASSERT_TRUE(voices.Join(Cmd::Slur, voices.Figure(1, 0), voices.Figure(1, 1)));
    ASSERT_TRUE(voices.Join(Cmd::Tie, voices.Figure(1, 2), voices.Figure(1, 3)));
    const IntEsteso& upper = *voices.Part().GetSpanners().FindByNumber(1);
    EXPECT_TRUE(upper.GetDirectionInputs().forced);
    EXPECT_TRUE(upper.GetUpDown());
    EXPECT_FALSE(voices.Part().GetSpanners().FindByNumber(2)->GetUpDown());
}

// Feeds the inputs straight in, without any music. A slur lies below only when both stems point
// up, and a bracket or bend does the opposite. A forced direction 1 or 2 puts both above or below,
// if forced is set as well. Direction 3 falls back to the stems.
TEST(Spanner, ChoosesItsSideByItsDirectionInputs)
{
    struct Case {
        DirectionInputs inputs;
        bool slurAbove;
        bool bracketAbove;
    };
    const Case cases[] = {
        {{.startStemUp = true, .endStemUp = true}, false, true},
        {{.startStemUp = true, .endStemUp = false}, true, false},
        {{.startStemUp = false, .endStemUp = false}, true, false},
        {{.forcedDirection = 1, .forced = true, .startStemUp = true, .endStemUp = true}, true, true},
        {{.forcedDirection = 2, .forced = true, .startStemUp = false, .endStemUp = false}, false, false},
        {{.forcedDirection = 2, .forced = false, .startStemUp = false, .endStemUp = false}, true, false},
        {{.forcedDirection = 3, .forced = true, .startStemUp = true, .endStemUp = true}, false, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Legatura slur;
        LegatQuadra bracket(3, true);
        LineSpanner bend(Kind::Bend);
        LineSpanner hairpin(Kind::Forcella);
        for (IntEsteso* spanner : std::initializer_list<IntEsteso*>{&slur, &bracket, &bend, &hairpin}) {
            // Starts the slur on the wrong side, so AutoUpDown has to change it in each row. The
            // hairpin gets the same start and has to keep it, which shows that the call leaves
            // that kind alone.
            spanner->SetUpDown(!cases[i].slurAbove);
            spanner->SetDirectionInputs(cases[i].inputs);
            spanner->AutoUpDown();
        }
        EXPECT_EQ(slur.GetUpDown(), cases[i].slurAbove) << i;
        EXPECT_EQ(bracket.GetUpDown(), cases[i].bracketAbove) << i;
        EXPECT_EQ(bend.GetUpDown(), cases[i].bracketAbove) << i;
        EXPECT_EQ(hairpin.GetUpDown(), !cases[i].slurAbove) << "a hairpin keeps its side " << i;
    }
}

// Each figure holds a table of the spanners at it, in the order of what ends, what goes on and
// what starts. Continues is entered only for the layer of the spanner: the slur passes over the
// whole of measure 2 but leaves no entry in the second layer. A spanner table is asked by index
// until it answers nothing.
TEST(Spanner, AfterALoadEachFigureKnowsWhichStartEndOrGoOnOverIt)
{
    TestScore score;
    score.Write("C5/2 D5 | E5/2 E5 | F5/1");
    score.Write("A4/1 | B4/1 | C4/1", {.layer = 1});
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(3, 0)));
    ASSERT_TRUE(score.Join(Cmd::Tie, score.Figure(2, 0), score.Figure(2, 1)));
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Figure(1, 0, 1), score.Figure(2, 0, 1)));
    const IntEsteso& slur = *score.Part().GetSpanners().FindByNumber(1);
    const IntEsteso& tie = *score.Part().GetSpanners().FindByNumber(2);
    const IntEsteso& hairpin = *score.Part().GetSpanners().FindByNumber(3);
    const auto table = [](const Figura& figure) {
        std::vector<std::pair<SpannerRole, const IntEsteso*>> refs;
        for (int index = 0; const std::optional<SpannerRef> ref = figure.GetSpannerRef(index); ++index)
            refs.emplace_back(ref->role, ref->spanner.Get());
        return refs;
    };
    using enum SpannerRole;
    // Loading twice fills the tables once.
    for (int load = 0; load < 2; ++load) {
        CurPartitura().CompleteAfterLoading();
        EXPECT_THAT(table(score.Figure(1, 0)), ElementsAre(std::pair(Starts, &slur))) << load;
        EXPECT_THAT(table(score.Figure(1, 1)), ElementsAre(std::pair(Continues, &slur)));
        EXPECT_THAT(table(score.Figure(2, 0)), ElementsAre(std::pair(Continues, &slur), std::pair(Starts, &tie)));
        EXPECT_THAT(table(score.Figure(2, 1)), ElementsAre(std::pair(Ends, &tie), std::pair(Continues, &slur)));
        EXPECT_THAT(table(score.Figure(3, 0)), ElementsAre(std::pair(Ends, &slur)));
        EXPECT_THAT(table(score.Figure(1, 0, 1)), ElementsAre(std::pair(Starts, &hairpin)));
        EXPECT_THAT(table(score.Figure(2, 0, 1)), ElementsAre(std::pair(Ends, &hairpin)));
        EXPECT_THAT(table(score.Figure(3, 0, 1)), ElementsAre());
    }
    EXPECT_FALSE(score.Figure(1, 0).GetSpannerRef(-1));
}

// Repeated with the same music in each of four layers. In layers 0 and 1 the tie is made, while in
// layers 2 and 3 the command fails and no spanner is left in the list.
TEST(Tie, IsMadeOnlyInTheFirstTwoLayers)
{
    for (const int layer : {0, 1, 2, 3}) {
        TestScore score;
        score.Write("C5/4 C5 r/2", {.layer = layer});
        EXPECT_EQ(score.Apply(Cmd::Tie, score.Figure(1, 0, layer)), layer < 2) << layer;
        EXPECT_EQ(score.Part().GetSpanners().GetCount(), layer < 2 ? 1 : 0) << layer;
    }
}

// A reader hands over pointers that it found in a file, so an end may be missing or stand before
// the start. Both are refused with one message each, and the list stays empty. The last call has
// its ends in order across the bar line, and it adds the spanner without another message.
TEST(Spanner, FromAReaderIsRefusedWithAReportWhenItCannotBePlaced)
{
    TestScore score;
    score.Write("C5/4 D5 | E5/4 F5");
    ListaIntEst& spanners = score.Part().GetSpanners();
    spanners.Restore(std::make_unique<Legatura>(), &score.Figure(1, 0), nullptr);
    spanners.Restore(std::make_unique<Legatura>(), &score.Figure(2, 0), &score.Figure(1, 1));
    EXPECT_EQ(spanners.GetCount(), 0);
    EXPECT_EQ(score.prompts.messages.size(), 2U);
    spanners.Restore(std::make_unique<Legatura>(), &score.Figure(1, 0), &score.Figure(2, 1));
    EXPECT_EQ(spanners.GetCount(), 1);
    EXPECT_EQ(score.prompts.messages.size(), 2U);
}

// Each hairpin shares its measure with a curve below the notes. The hairpin's top has to be 2
// units or more under the drawn box of that curve. Its right end stops 2 units before the middle
// of the end figure, so it does not reach under the notes that follow.
TEST(Spanner, ALineKeepsClearOfTheTiesAndSlursUnderItAndEndsBeforeTheMiddleOfItsFigure)
{
    TestScore score;
    score.Write("F4/4 F4 G4 A4 | F4/4 F4 G4 A4");
    ASSERT_TRUE(score.Join(Cmd::Tie, score.Figure(1, 0), score.Figure(1, 1)));
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(2, 0), score.Figure(2, 3)));
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Figure(1, 0), score.Figure(1, 2)));
    ASSERT_TRUE(score.Join(Cmd::Diminuendo, score.Figure(2, 0), score.Figure(2, 3)));
    score.editor.Redraw();
    std::vector<IntEsteso*> spanners;
    for (IntEsteso& spanner : score.Part().GetSpanners())
        spanners.push_back(&spanner);
    ASSERT_EQ(spanners.size(), 4U);
    // The spanners are listed in the order of making: tie, slur, crescendo, diminuendo. Index line
    // - 2 therefore picks the curve of the same measure, the tie for the crescendo and the slur
    // for the diminuendo.
    for (int line = 2; line < 4; ++line) {
        IntEsteso& curve = *spanners[line - 2];
        IntEsteso& hairpin = *spanners[line];
        ASSERT_FALSE(curve.GetUpDown()) << "the stems point up";
        const std::optional<GRect> under = GetDrawnBox(curve);
        ASSERT_TRUE(under);
        const Segm& segment = hairpin.Segments().at(0);
        EXPECT_LE(segment.pos.y + segment.height, under->bottom - 2) << line;
        const Figura& end = *hairpin.GetEndFigure();
        EXPECT_EQ(segment.pos.x + segment.width, end.GetPos().x + end.GetWidth() / 2 - 2) << line;
    }
}

/// A drawing keeps in a tie's segment the height where its curve begins; a layout puts the tie on its track.
void LayoutAgainWithoutDrawing(TestScore& score)
{
    // Works out the size that the editor would use, the canvas less its margin on both axes, and
    // runs the two layout steps without drawing. Segments then hold the values of the layout,
    // which a drawing would have changed for the tie.
    const PageSize shown{score.canvas.GetWidth() - Canvas::kMargin, score.canvas.GetHeight() - Canvas::kMargin};
    LayoutPage(CurPartitura(), MeasurePage(CurPartitura(), shown));
}

// A tie keeps a track of its own, 2 units beyond the staff or beyond its note, whichever lies
// further out. The other line then has to keep 2 units clear of that track. In the third case the
// A5 lies above the staff, so the note and not the top line decides.
TEST(Spanner, ALinePlacedWithATieKeepsClearOfTheTiesTrackBesideTheStaff)
{
    struct Case {
        const char* music;
        Cmd line;
        bool above;
    };
    int sheet = 0;
    for (const auto& [music, line, above] :
         {Case{"C5/4 C5 D5 E5", Cmd::Octave8va, true}, Case{"E4/4 E4 F4 G4", Cmd::PedalLine, false},
          Case{"A5/4 A5 G5 F5", Cmd::Octave8va, true}}) {
        TestScore score;
        score.Write(music);
        ASSERT_TRUE(score.Join(Cmd::Tie, score.Figure(1, 0), score.Figure(1, 1)));
        ASSERT_TRUE(score.Join(line, score.Figure(1, 0), score.Figure(1, 3)));
        score.Look(Format("tie-track-%d", ++sheet));
        LayoutAgainWithoutDrawing(score);
        IntEsteso& tie = *score.Part().GetSpanners().FindByNumber(1);
        IntEsteso& over = *score.Part().GetSpanners().FindByNumber(2);
        ASSERT_EQ(tie.GetUpDown(), above) << music;
        ASSERT_EQ(over.GetUpDown(), above) << music;
        const Segm& track = tie.Segments().at(0);
        const Segm& segment = over.Segments().at(0);
        const Battuta& measure = score.Measure(1);
        // The outer edge is the top line for a curve above and the drop below the origin for one
        // below. The note's own limit is 3 units from its centre. The larger of the two counts
        // above and the smaller one below.
        const int edge = measure.GetIntestazione(0).GetPos().y +
                         (above ? measure.GetStaff(0).GetTopLine() : -measure.GetStaff(0).GetDrop());
        const int note = score.Figure(1, 0).GetPos().y + (above ? -3 : 3);
        if (above) {
            EXPECT_EQ(track.pos.y, std::max(edge, note) + 2) << music;
            EXPECT_GE(segment.pos.y, track.pos.y + track.height + 2) << music;
        } else {
            EXPECT_EQ(track.pos.y + track.height, std::min(edge, note) - 2) << music;
            EXPECT_LE(segment.pos.y + segment.height, track.pos.y - 2) << music;
        }
    }
}

// The middle note of the chord lies under the A, so its tie cannot run just above its own head. It
// goes over the track of the A, at 3 units below that note's centre plus 2. The tie of the A then
// has to make way and lies 2 units above it, and the octave line lies above both.
TEST(Spanner, ATieFromALowerNoteOfAChordLiesOverTheTracksOfTheNotesAboveIt)
{
    TestScore score;
    score.Write("C5+E5+A5/2 C5+E5+A5");
    ASSERT_TRUE(score.Join(Cmd::Tie, score.Figure(1, 0), score.Figure(1, 1)));
    ASSERT_TRUE(score.Join(Cmd::Octave8va, score.Figure(1, 0), score.Figure(1, 1)));
    score.Look("chord-ties");
    LayoutAgainWithoutDrawing(score);
    const ListaIntEst& spanners = score.Part().GetSpanners();
    ASSERT_EQ(spanners.GetCount(), 4);
    IntEsteso& middle = *spanners.FindByNumber(2);
    IntEsteso& top = *spanners.FindByNumber(3);
    IntEsteso& line = *spanners.FindByNumber(4);
    ASSERT_TRUE(middle.GetUpDown() && top.GetUpDown() && line.GetUpDown());
    ASSERT_EQ(middle.GetStartFigure(), score.Figure(1, 0).GetMembers().GetAt(1));
    const int highest = score.Figure(1, 0).GetMembers().GetLast()->GetPos().y;
    const Segm& lower = middle.Segments().at(0);
    const Segm& upper = top.Segments().at(0);
    EXPECT_EQ(lower.pos.y, highest - 3 + 2) << "over the track of the A";
    EXPECT_EQ(upper.pos.y, lower.pos.y + lower.height + 2);
    EXPECT_GE(line.Segments().at(0).pos.y, upper.pos.y + upper.height + 2);
}

// MoveEnds hands whatever starts or ends at one figure to another. The slur first reaches into
// measure 2, and its end measure is found through the new figure. When its start is moved to the
// same figure both ends are equal and the slur is removed.
TEST(Spanner, TheListHandsItsEndsOnAndFindsItByThePathOfItsNumber)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/1");
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 2)));
    ListaIntEst& spanners = score.Part().GetSpanners();
    IntEsteso& slur = *spanners.FindByNumber(1);
    spanners.MoveEnds(score.Figure(1, 2), score.Figure(2, 0));
    EXPECT_EQ(slur.GetEndFigure(), &score.Figure(2, 0));
    EXPECT_EQ(slur.GetEndFigure()->GetBattuta(), &score.Measure(2)) << "the end measure follows";
    spanners.MoveEnds(score.Figure(1, 0), score.Figure(2, 0));
    EXPECT_EQ(spanners.GetCount(), 0) << "a slur from a figure to itself goes";

    // The number 1 is gone with the first slur and is not given out again here: the new slur gets
    // 2. A path with symbol 1 therefore finds nothing instead of leading to another slur than the
    // one it was made for.
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 2)));
    SelectionPath path;
    path.symbol = 2;
    EXPECT_EQ(spanners.SelectByPath(path), spanners.FindByNumber(2));
    path.symbol = 1;
    EXPECT_EQ(spanners.SelectByPath(path), nullptr);
    score.editor.Redraw();
}

// FindByStart and FindByEnd take the spanner found last as a second argument and go on after it in
// the list, until they answer nullptr. That is how several spanners at one figure are walked.
TEST(Spanner, IsFoundByTheFigureItStartsOrEndsAtAndGoesWithThatFigureOrMeasure)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/1");
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 2)));
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Figure(1, 0), score.Figure(1, 3)));
    ASSERT_TRUE(score.Join(Cmd::Wave, score.Figure(1, 1), score.Figure(2, 0)));
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 2), score.Figure(2, 0)));
    ListaIntEst& spanners = score.Part().GetSpanners();
    IntEsteso* const made[] = {spanners.FindByNumber(1), spanners.FindByNumber(2), spanners.FindByNumber(3),
                               spanners.FindByNumber(4)};

    EXPECT_EQ(spanners.FindByStart(score.Figure(1, 0)), made[0]);
    EXPECT_EQ(spanners.FindByStart(score.Figure(1, 0), made[0]), made[1]) << "the next one after it in the list";
    EXPECT_EQ(spanners.FindByStart(score.Figure(1, 0), made[1]), nullptr);
    EXPECT_EQ(spanners.FindByEnd(score.Figure(2, 0)), made[2]);
    EXPECT_EQ(spanners.FindByEnd(score.Figure(2, 0), made[2]), made[3]);
    EXPECT_EQ(spanners.FindByEnd(score.Figure(1, 1)), nullptr) << "the wave starts there";

    // The last note but one of measure 1 ends spanner 1 and starts spanner 4, so both go and two
    // stay. Removing for measure 2 then takes the wave, whose end is there. In both cases only the
    // spanners go, while the figures and the measure stay.
    spanners.RemoveFor(score.Figure(1, 2));
    EXPECT_EQ(spanners.GetCount(), 2) << "the slur that ends there and the one that starts there";
    EXPECT_EQ(spanners.FindByNumber(2), made[1]);
    EXPECT_EQ(spanners.FindByNumber(3), made[2]);
    EXPECT_EQ(score.Measure(1).GetLayer(0).GetFigures().GetCount(), 4) << "the figures stay";

    spanners.RemoveForBattuta(score.Measure(2));
    EXPECT_EQ(spanners.GetCount(), 1) << "the wave ends in that measure";
    EXPECT_EQ(spanners.FindByNumber(2), made[1]);
    score.editor.Redraw();
}

// Deleting one note of a two-note chord leaves a single figure in place of the chord. The slur was
// tied to the chord and not to the deleted note, so its start has to pass to what now stands at
// the same place, and it must not be removed or left pointing to the old chord.
TEST(Spanner, ASlurFromATwoNoteChordStaysWithTheNoteThatIsLeft)
{
    TestScore score;
    score.Write("C5+E5/4 D5 E5 F5");
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 3)));
    Figura& upper = *score.Figure(1, 0).GetMembers().GetLast();
    ASSERT_TRUE(score.Apply(Cmd::Delete, upper));
    ASSERT_EQ(score.Part().GetSpanners().GetCount(), 1);
    const IntEsteso& slur = *score.Part().GetSpanners().FindByNumber(1);
    EXPECT_EQ(slur.GetStartFigure(), &score.Figure(1, 0));
    EXPECT_EQ(slur.GetEndFigure(), &score.Figure(1, 3));
    score.editor.Redraw();
}

// The first deletion takes a measure that the crescendo only passes over, so both spanners stay.
// The former measure 3 then stands at position 2. Its note is the end of the crescendo and the
// start of the slur, so deleting it removes both.
TEST(Spanner, GoesWithAMeasureThatHoldsAnEndButNotWithOneThatItPassesOver)
{
    TestScore score;
    score.Write("C5/1 | D5/1 | E5/1 | F5/1");
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Figure(1, 0), score.Figure(3, 0)));
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(3, 0), score.Figure(4, 0)));
    ASSERT_TRUE(score.Apply(Cmd::DeleteMeasure, score.Measure(2)));
    EXPECT_EQ(score.Part().GetSpanners().GetCount(), 2);
    ASSERT_TRUE(score.Apply(Cmd::DeleteMeasure, score.Measure(2)));
    EXPECT_EQ(score.Part().GetSpanners().GetCount(), 0);
    score.editor.Redraw();
}

// A new part copies the keys and the meters of the first part, so the columns of the score keep
// fitting together. With several staves it also gets a brace, whose upper and lower part are both
// the new part itself. With one staff no bracket is added.
TEST(PartList, ANewPartOfSeveralStavesHasABraceOfItsOwnAndTheMeasuresOfTheFirst)
{
    TestScore score;
    score.Write("C5/1 | C5/1 | C5/1");
    score.Measure(2).SetTempo("3/4");
    for (const auto& [staves, braced] : {std::pair(1, false), std::pair(3, true)}) {
        const auto count = [] { return std::ranges::distance(CurPartitura().brackets); };
        const auto before = count();
        Spartito& part = CurPartitura().AddNewSpartito(1, staves, "New");
        EXPECT_EQ(part.GetNumPentagrammi(), staves);
        EXPECT_EQ(part.GetNome(), "New");
        EXPECT_EQ(GetKeys(part), GetKeys(score.Part(1)));
        EXPECT_EQ(part.GetMeasures().At(2)->GetMeter().numerator, 3);
        ASSERT_EQ(count(), before + (braced ? 1 : 0)) << staves;
        if (braced) {
            // The brace was appended, so it stands at the index that equals the count before.
            // Taking the first bracket instead would be wrong as soon as another part already had
            // one.
            const Parentesi& brace = *std::ranges::next(CurPartitura().brackets.begin(), before);
            EXPECT_EQ(brace.GetKind(), Kind::ParGraffa);
            EXPECT_EQ(std::pair(brace.upper.Get(), brace.lower.Get()), std::pair(&part, &part));
        }
    }
}

// The package is told the number of parts after the insertion, here 4, and the name under which
// the item is listed. The list itself counts from 0, so the same part stands at index 3.
// AddSpartito leaves the package alone, which lets a caller fill a score without making items.
TEST(PartList, APartAddedAsAnItemIsAppendedAndTheOpenPackageGetsAnItemAtTheNewCount)
{
    struct Package : ScorePackage {
        std::vector<std::pair<int, std::string>> inserted;
        void NotifyPartInserted(int place, const std::string& name) override { inserted.emplace_back(place, name); }
    } package;
    const Provide<ScorePackage> provided{package};
    TestScore score;
    score.AddPart();
    package.inserted.clear();
    Partitura::AddSpartito(std::make_unique<Spartito>(1));
    EXPECT_THAT(package.inserted, IsEmpty()) << "the plain form tells the package nothing";
    Spartito& added = Partitura::AddSpartitoItem(std::make_unique<Spartito>(2));
    EXPECT_EQ(CurPartitura().parts.GetCount(), 4);
    EXPECT_EQ(CurPartitura().parts.GetAt(3), &added);
    EXPECT_THAT(package.inserted, ElementsAre(std::pair(4, std::string("new part"))));
}

/// A package that keeps the places of the parts it is told are removed.
struct RemovalsSeen : ScorePackage {
    std::vector<int> removed;
    // Records the place that the caller hands over, counted from 1. The order of the entries is
    // kept, which lets a case tell whether parts were removed from the last to the first.
    void NotifyPartRemoved(int place) override { removed.push_back(place); }
};

// Clear empties the parts, the brackets, the formats and the clipboard mark, and leaves the score
// without a part. Its argument decides whether the package hears of it. InitParts then makes the
// first part, and also resets the volumes and the compile state.
TEST(PartList, AClearedScoreHoldsNothingUntilItGetsItsFirstPartAgain)
{
    RemovalsSeen package;
    const Provide<ScorePackage> provided{package};
    TestScore score;
    score.Write("C5/2 D5/2 | E5/1");
    score.AddPart(2);
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(2, 0)));
    // Wipes the spanner table of a note that starts a slur, so that RefreshParts has something to
    // rebuild. The slur itself is still in the list, and the table is filled again from it.
    score.Figure(1, 0).ClearSpannerRefs();
    Partitura::RefreshParts();
    EXPECT_TRUE(score.Figure(1, 0).GetSpannerRef(0)) << "the slur's start is known again";
    CurSession().partOnClipboard = true;
    CurPartitura().setup.print.first.topMargin = 77;
    CurPartitura().setup.screen.first.staffDistance = 12;

    Partitura::Clear(false);
    EXPECT_EQ(CurPartitura().setup.print, PrintParams()) << "the formats of a new score";
    EXPECT_EQ(CurPartitura().setup.screen, PrintParams());
    EXPECT_TRUE(package.removed.empty());
    EXPECT_EQ(CurPartitura().parts.GetCount(), 0);
    EXPECT_EQ(std::ranges::distance(CurPartitura().brackets), 0) << "the brace of the piano part";
    EXPECT_FALSE(CurSession().partOnClipboard);
    // Two parts are added again, so the second Clear has something to report. It tells the places
    // 2 and then 1, from the last to the first, so each place is still right at the moment it is
    // told.
    Partitura::AddSpartito(std::make_unique<Spartito>(1));
    Partitura::AddSpartito(std::make_unique<Spartito>(1));
    Partitura::Clear(true);
    EXPECT_THAT(package.removed, ElementsAre(2, 1));

    CurSession().compileState = ScoreSession::CompileState::Compiled;
    CurPartitura().SetDynamicVolume(5, 12);
    CurSession().partOnClipboard = true;
    CurPartitura().setup.print.others.leftMargin = 5;
    CurPartitura().setup.screen.first.rightMargin = 6;
    Partitura::InitParts();
    EXPECT_EQ(CurPartitura().GetDynamicVolume(5), 60) << "the volumes of a new score";
    EXPECT_FALSE(CurSession().partOnClipboard);
    EXPECT_EQ(CurPartitura().setup.print, PrintParams());
    EXPECT_EQ(CurPartitura().setup.screen, PrintParams());
    ASSERT_EQ(CurPartitura().parts.GetCount(), 1);
    EXPECT_EQ(CurPartitura().parts.GetFirst()->GetNumPentagrammi(), 1);
    EXPECT_EQ(CurSession().compileState, ScoreSession::CompileState::Changed);
}

/// Where each part of the list stands in its systems, in list order.
std::vector<SystemPosition> SystemPositions(const ListaSpartiti& parts)
{
    // Asks the list for each part in turn and not the part for its stored position, so the answer
    // is the one that the list works out for its present members.
    std::vector<SystemPosition> found;
    for (const Spartito& part : parts)
        found.push_back(parts.GetSystemPosition(part));
    return found;
}

// The package has to learn the place of the part before the list closes up, so it is told 2 and
// later 1. The remaining parts keep their numbers 1 and 3, which paths rely on, while their
// positions in the system are worked out anew: Top and Bottom, then Alone.
TEST(PartList, ADeletedPartLeavesThePackageAtItsPlaceAndTheOthersWithTheirNumbersAndEnds)
{
    RemovalsSeen package;
    const Provide<ScorePackage> provided{package};
    TestScore score;
    score.AddPart();
    score.AddPart();
    const ListaSpartiti& parts = CurPartitura().parts;
    using enum SystemPosition;
    ASSERT_THAT(SystemPositions(parts), ElementsAre(Top, Middle, Bottom));

    DeletePart(score.Part(2));
    EXPECT_THAT(package.removed, ElementsAre(2)) << "its place before it went";
    EXPECT_THAT(SystemPositions(parts), ElementsAre(Top, Bottom));
    EXPECT_EQ(score.Part(1).GetNumero(), 1);
    EXPECT_EQ(score.Part(2).GetNumero(), 3) << "nothing is numbered anew";
    DeletePart(score.Part(1));
    EXPECT_THAT(package.removed, ElementsAre(2, 1));
    EXPECT_THAT(SystemPositions(parts), ElementsAre(Alone));
}

// The full score has 1 + 3 = 4 staves, although its first part is hidden, so hidden parts count as
// well. A part view counts the staves of its part, and a view of part 3, which does not exist,
// gives 0.
TEST(PartList, AViewCountsTheStavesOfItsPartOrOfTheWholeScore)
{
    TestScore score;
    score.AddPart(3);
    score.Part(1).shown = false;
    const ViewGuard view;
    for (const auto& [partView, staves] : {std::pair{0, 4}, std::pair{1, 1}, std::pair{2, 3}, std::pair{3, 0}}) {
        CurView().ShowPart(partView);
        EXPECT_EQ(CurPartitura().CountViewStaves(), staves) << partView;
    }
}

// Hiding parts one after another ends with none shown, and drawing and clicking then have no part
// to work with. Both kinds of view have to come through that state, and a click answers false.
// ShowAllParts brings back both.
TEST(PartList, TheLastShownPartMayBeHiddenAndComesBackWithTheOthers)
{
    TestScore score;
    score.Write("C4/4 D4 E4 F4 | G4/1");
    score.AddPart();
    EditCommand hide = MakeCommand(Cmd::HidePart);
    hide.SelObjType = SelObjType::Part;
    EXPECT_TRUE(score.Apply(hide, score.Measure(1, 2)));
    EXPECT_TRUE(score.Apply(hide, score.Measure(1, 1)));
    EXPECT_FALSE(score.Part(1).shown);
    EXPECT_FALSE(score.Part(2).shown);
    for (const ViewKind kind : {ViewKind::Computer, ViewKind::Print}) {
        const ViewGuard view;
        CurView().CurViewKind = kind;
        score.Look("no part shown");
        EXPECT_FALSE(score.editor.DoCommand({100, 100}));
    }
    ShowAllParts();
    EXPECT_TRUE(score.Part(1).shown && score.Part(2).shown);
}

// A hidden part is left out when the ends of the system are worked out, and keeps the position
// that it had. With part 3 hidden, part 2 becomes the Bottom while part 3 still says Bottom. With
// part 1 hidden as well, part 2 stands Alone.
TEST(PartList, TheSystemsJoinTheShownPartsAlone)
{
    TestScore score;
    score.Write("C4/1");
    score.AddPart();
    score.AddPart();
    ListaSpartiti& parts = CurPartitura().parts;
    using enum SystemPosition;
    HidePart(score.Part(3));
    EXPECT_THAT(SystemPositions(parts), ElementsAre(Top, Bottom, Bottom)) << "the hidden part stays where it was";
    HidePart(score.Part(1));
    EXPECT_THAT(SystemPositions(parts), ElementsAre(Top, Alone, Bottom));
    ShowAllParts();
    EXPECT_THAT(SystemPositions(parts), ElementsAre(Top, Middle, Bottom));
}

// The first part has 6 measures and the second is lengthened to 30. Going to the end has to start
// from the length of the first part, so the view begins at measure 5. Starting from the longest
// part, it would land far behind the music of the first.
TEST(PartList, TheEndOfTheScoreIsThatOfTheFirstPart)
{
    TestScore score;
    for (int position = 1; position <= 6; ++position)
        score.Write("C5/4 D5 E5 F5", {.from = position});
    score.AddPart();
    while (score.Part(2).GetNumBattute() < 30)
        score.Part(2).GetMeasures().AddBattuta(score.Part(2).GetNumBattute() + 1);
    score.editor.GotoLast();
    EXPECT_EQ(CurPartitura().range->first, 5);
}

// The second part has 3 measures, and the view reaches past them while the first part goes on for
// 200. IsAtEnd answers true as soon as one part has ended, but PageForward still moves, since the
// longer part has more to show. The two answers are therefore not opposites.
TEST(PartList, TheViewIsAtTheEndOnceAnyOfItsPartsShowsItsLastMeasure)
{
    TestScore score;
    score.EnsureMeasures(200);
    Spartito& shorter = score.AddPart();
    while (shorter.GetNumBattute() > 3)
        shorter.GetMeasures().DeleteBattuta(*shorter.GetMeasures().At(shorter.GetNumBattute()));
    score.editor.GotoTop();
    const ViewRange& range = *CurPartitura().range;
    ASSERT_GT(range.end, 4);
    ASSERT_LE(range.end, 200);
    EXPECT_TRUE(score.editor.IsAtEnd());
    EXPECT_TRUE(score.editor.ShowMeasure(2)) << "a measure in sight is brought to the start of the view";
    EXPECT_EQ(range.first, 2);
    EXPECT_TRUE(score.editor.PageForward()) << "the longer part goes on";
    EXPECT_GT(range.first, 2);

    const ViewGuard view;
    CurView().ShowPart(2);
    score.editor.GotoTop();
    EXPECT_TRUE(score.editor.IsAtEnd()) << "a view of one part ends where that part ends";
}

// The slur runs over four notes in two measures and the hairpin over the two in the middle. The
// tables are rebuilt by hand here, with the list of spanners as their source. The figure that ends
// the hairpin lists it before the slur that goes on.
TEST(Spanner, EachFigureTellsWhichSpannersStartGoOnOrEndThereInThatOrder)
{
    TestScore score;
    score.Write("C5/2 D5 | E5/2 F5");
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(2, 1)));
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Figure(1, 1), score.Figure(2, 0)));
    const IntEsteso* slur = nullptr;
    const IntEsteso* hairpin = nullptr;
    // The conditional chooses which of the two pointers is assigned, so one loop fills both by the
    // kind of the spanner. The assertion after it makes sure that neither stayed null.
    for (const IntEsteso& spanner : score.Part().GetSpanners())
        (spanner.GetKind() == Kind::Forcella ? hairpin : slur) = &spanner;
    ASSERT_TRUE(slur && hairpin);
    score.Part().RebuildSpannerTables();

    using Role = SpannerRole;
    using Refs = std::vector<std::pair<Role, const IntEsteso*>>;
    const auto table = [](const Figura& figure) {
        Refs refs;
        for (int index = 0; const std::optional<SpannerRef> ref = figure.GetSpannerRef(index); ++index)
            refs.emplace_back(ref->role, ref->spanner.Get());
        return refs;
    };
    // What ends comes first, then what goes on, then what starts.
    EXPECT_EQ(table(score.Figure(1, 0)), (Refs{{Role::Starts, slur}}));
    EXPECT_EQ(table(score.Figure(1, 1)), (Refs{{Role::Continues, slur}, {Role::Starts, hairpin}}));
    EXPECT_EQ(table(score.Figure(2, 0)), (Refs{{Role::Ends, hairpin}, {Role::Continues, slur}}));
    EXPECT_EQ(table(score.Figure(2, 1)), (Refs{{Role::Ends, slur}}));
}

// FindLogged answers a variant: a spanner, a syllable, or nothing for a command that makes
// neither. For a spanner command only the number counts, so the slur is also found under the
// command of an octave or trill line. An unknown number gives a null pointer of the right type and
// not the empty state.
TEST(Part, FindsWhatALoggedSpannerOrSyllableCommandMade)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 1)));
    ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText("la", score.Part()));
    const IntEsteso& slur = *score.Part().GetSpanners().begin();
    ASSERT_FALSE(score.Part().GetLyrics().GetSyllables().empty());
    const Sillaba& syllable = score.Part().GetLyrics().GetSyllables().front();
    const auto logged = [](Cmd id, int number) { return MakeCommand(id, {{kArgSequenceNumber, number}}); };
    for (const Cmd id : {Cmd::Slur, Cmd::Octave15mb, Cmd::TrillLine, Cmd::PedalLine + 1})
        EXPECT_EQ(std::get<IntEsteso*>(score.Part().FindLogged(logged(id, slur.GetId()))), &slur)
            << static_cast<int>(id);
    EXPECT_EQ(std::get<const Sillaba*>(score.Part().FindLogged(logged(Cmd::Syllable, syllable.number))), &syllable);
    EXPECT_EQ(std::get<IntEsteso*>(score.Part().FindLogged(logged(Cmd::Slur, slur.GetId() + 1))), nullptr);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(score.Part().FindLogged(logged(Cmd::Delete, slur.GetId()))));
}

/// Three parts, and the list of the brackets that join them.
class Brackets : public testing::Test {
protected:
    Brackets()
    {
        score.AddPart();
        score.AddPart();
    }

    // The score has to be declared before the reference below it. Members are initialised in this
    // order, and CurPartitura() must refer to the score that TestScore has set up by then.
    TestScore score;
    ListaParentesi& brackets = CurPartitura().brackets;
};

// Numbers go on from the highest one, so the brace gets 2 after 1 has been taken out. Once the
// highest number that a path can hold is in use, counting on is not possible, and the lowest free
// ones are given: 1, then 3, as 2 still belongs to the brace.
TEST_F(Brackets, AreNumberedOnWithinWhatAPathHoldsAndOnlyABracketIsRemovedAsOne)
{
    Parentesi& first = brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
    EXPECT_EQ(first.number, 1);
    EXPECT_NE(dynamic_cast<ParQuadra*>(&first), nullptr);
    // A measure is not a bracket, so nothing is removed. For a bracket the call returns its
    // ownership, and keeping that in a variable is what allows the reference to be read
    // afterwards.
    EXPECT_FALSE(brackets.RemoveBracket(&score.Measure(1)));
    // Unlinked, it is not yet deleted.
    const auto taken = brackets.RemoveBracket(&first);
    EXPECT_TRUE(taken);
    EXPECT_EQ(brackets.GetFirst(), nullptr);
    EXPECT_EQ(first.number, 1);
    Parentesi& brace = brackets.Add(Kind::ParGraffa, score.Part(2), score.Part(3));
    EXPECT_EQ(brace.number, 2);
    EXPECT_NE(dynamic_cast<ParGraffa*>(&brace), nullptr);

    // A file may give the highest number that a path can hold.
    EXPECT_EQ(brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(3), INT16_MAX).number, INT16_MAX);
    for (const int expected : {1, 3}) {
        Parentesi& next = brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
        EXPECT_EQ(next.number, expected);
        // As a click or a log names it: by its number and the numbers of its two parts.
        SelectionPath path{.container = PathContainer::Brackets,
                           .measure = static_cast<MeasureKey>(next.number),
                           .figure = {static_cast<std::int16_t>(score.Part(1).GetNumero()),
                                      static_cast<std::int16_t>(score.Part(2).GetNumero()), 0}};
        EXPECT_EQ(next.GetPath(), path);
        EXPECT_EQ(Partitura::FindByPath(path, SelObjType::Symbol).object, &next);
        // The path names the bracket by its number and by both parts. With the right number and
        // another lower part it finds nothing, so a log cannot pick a bracket that happens to have
        // the same number but joins other parts.
        path.figure[1] = static_cast<std::int16_t>(score.Part(3).GetNumero());
        EXPECT_EQ(Partitura::FindByPath(path, SelObjType::Symbol).object, nullptr);
    }

    brackets.Reset();
    EXPECT_EQ(brackets.GetLeftRoom(), 0);
    EXPECT_EQ(brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2)).number, 1) << "numbers start again";
}

// The outer bracket has the next level, and a level is one step to the left, the width plus 2. It
// also reaches 3 units further up and down. Room on the left is kept for the outermost level. The
// brace encloses the three parts and the square bracket two of them.
TEST_F(Brackets, AnOuterBracketStandsOneStepLeftAndReachesThreeUnitsFurtherEachWay)
{
    const Parentesi& inner = brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
    const Parentesi& outer = brackets.Add(Kind::ParGraffa, score.Part(1), score.Part(3));
    score.editor.Redraw();
    ASSERT_EQ(outer.level, inner.level + 1);
    EXPECT_EQ(brackets.GetLeftRoom(), outer.level * Parentesi::kPitch);
    const GRect in = inner.GetRects().at(0);
    const GRect out = outer.GetRects().at(0);
    const GRect lowest = score.Part(3).GetStavesRect(score.Part(3).Systems().at(0));
    EXPECT_EQ(in.left - out.left, Parentesi::kWidth + 2);
    EXPECT_EQ(out.top - in.top, 3);
    EXPECT_EQ(lowest.bottom - 3 * outer.level, out.bottom);
    // Once drawn it stands at the foot of the system, as tall as it is there.
    EXPECT_EQ(outer.GetPos(), (GPoint{out.left, out.bottom}));
    EXPECT_EQ(outer.GetVU2Up(), out.top - out.bottom);
    EXPECT_EQ(outer.GetVU2Rgt(), Parentesi::kWidth);
    EXPECT_EQ(outer.GetVU2Dwn() + outer.GetVU2Lft(), 0);
}

// Hiding the lower part takes away the rectangles of both brackets, so they are not drawn or hit.
// They stay in the list with their levels, and the room on the left stays the same, so the music
// does not move sideways when a part is hidden.
TEST_F(Brackets, OfAHiddenPartAreNeitherDrawnNorHitButKeepTheirRoom)
{
    Parentesi& inner = brackets.Add(Kind::ParQuadra, score.Part(2), score.Part(3));
    Parentesi& outer = brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(3));
    EXPECT_EQ(outer.GetVU2Up(), 0) << "no height before it is laid out";
    score.editor.Redraw();
    ASSERT_FALSE(inner.GetRects().empty());
    const GPoint stem = inner.GetRects().front().Center();
    ASSERT_EQ(Partitura::HitTest(stem, SelObjType::Symbol).object, &inner);
    const int room = brackets.GetLeftRoom();

    EditCommand hide = MakeCommand(Cmd::HidePart);
    hide.SelObjType = SelObjType::Part;
    ASSERT_TRUE(score.Apply(hide, score.Measure(1, 3)));
    score.editor.Redraw();
    EXPECT_TRUE(inner.GetRects().empty());
    EXPECT_TRUE(outer.GetRects().empty());
    EXPECT_NE(Partitura::HitTest(stem, SelObjType::Symbol).object, &inner);
    EXPECT_EQ(brackets.GetLeftRoom(), room);
    EXPECT_EQ(brackets.GetFirst(), &inner);
    EXPECT_TRUE(inner.SelectByKind(inner.GetPath()));
    EXPECT_FALSE(inner.SelectByKind(outer.GetPath()));
    // Asked by a path as any symbol is, it is chosen only with the flag 0.
    DrawObject& symbol = inner;
    DrawObject* found = &outer;
    // The flag 0 asks for the object itself. With 1 the answer still says that the path fits, but
    // the pointer is set to null. When the path names another bracket the answer is 0.
    EXPECT_EQ(symbol.SelectByKind(inner.GetPath(), 0, found), 1);
    EXPECT_EQ(found, &inner);
    EXPECT_EQ(symbol.SelectByKind(inner.GetPath(), 1, found), 1);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(symbol.SelectByKind(outer.GetPath(), 0, found), 0);

    // The list draws a bracket only while both of its parts are shown, even where they still have systems.
    ShowAllParts();
    score.editor.Redraw();
    RecordingDevice device;
    brackets.DrawAll();
    EXPECT_EQ(device.brackets.size(), 2U);
    // The flag is written directly, without a command or a new layout, so the part still has its
    // systems. The drawing has to look at the flag and must not conclude from the systems that the
    // part is visible.
    score.Part(3).shown = false;
    device.brackets.clear();
    brackets.DrawAll();
    EXPECT_TRUE(device.brackets.empty());
    brackets.Reset();
    EXPECT_EQ(brackets.GetFirst(), nullptr);
}

// Layout(0) takes one system and draws the brackets in it, after which their position and height
// are those of that system. An index past the last system draws nothing. A bracket whose upper or
// lower part is hidden is left out, while the other is still drawn.
TEST_F(Brackets, TakeTheirPlaceSystemBySystemAndAnswerAClickWithTheirPath)
{
    const Parentesi& inner = brackets.Add(Kind::ParGraffa, score.Part(2), score.Part(3));
    const Parentesi& outer = brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(3));
    score.editor.Redraw();
    const std::optional<GRect> innerRect = inner.GetRect(0);
    const std::optional<GRect> outerRect = outer.GetRect(0);
    ASSERT_TRUE(innerRect && outerRect);

    // Each bracket is drawn in that system alone, and stands there as tall as it is.
    RecordingDevice device;
    brackets.Layout(0);
    EXPECT_THAT(device.brackets, ElementsAre(*innerRect, *outerRect));
    EXPECT_EQ(outer.GetPos(), (GPoint{outerRect->left, outerRect->bottom}));
    EXPECT_EQ(outer.GetVU2Up(), outerRect->top - outerRect->bottom);
    EXPECT_EQ(inner.GetVU2Up(), innerRect->top - innerRect->bottom);
    device.brackets.clear();
    brackets.Layout(score.Part(1).Systems().size());
    EXPECT_TRUE(device.brackets.empty()) << "no such system";
    score.Part(2).shown = false;
    brackets.Layout(0);
    EXPECT_THAT(device.brackets, ElementsAre(*outerRect));
    score.Part(2).shown = true;

    // A click writes the bracket's entries into the path that it is given, and leaves the others.
    SelectionPath path{.part = 7, .layer = 2};
    EXPECT_EQ(brackets.SelectAt(innerRect->Center(), SelObjType::Symbol, path), &inner);
    SelectionPath expected = inner.GetPath();
    expected.part = 7;
    expected.layer = 2;
    EXPECT_EQ(path, expected);
    SelectionPath missed{.part = 7};
    EXPECT_EQ(brackets.SelectAt(innerRect->Center(), SelObjType::Measure, missed), nullptr);
    EXPECT_EQ(Partitura::HitTest(innerRect->Center(), SelObjType::Symbol).object, &inner) << "no measure takes it";
    DrawObject* found = &score.Measure(1);
    auto& bracket = const_cast<Parentesi&>(outer);
    EXPECT_EQ(bracket.SelectAt({outerRect->left - 50, outerRect->bottom}, 0, found, missed), 0);
    EXPECT_EQ(missed, (SelectionPath{.part = 7}));
    EXPECT_EQ(found, nullptr);
    // Asked without choosing, it still names itself in the path.
    EXPECT_EQ(bracket.SelectAt(outerRect->Center(), 1, found, missed), 1);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(missed.measure, outer.GetPath().measure);
    EXPECT_EQ(bracket.SelectAt(outerRect->Center(), 0, found, missed), 1);
    EXPECT_EQ(found, &outer);
}

// The shape holds one row of bits for each distance from the middle, with bit 0 at the far left
// and bit 6 at the right edge. Heights 2 and 3 both give two rows, the point and the end. Nothing
// is drawn while the height is still 0.
TEST_F(Brackets, ABraceBuildsItsShapeForEachNewHeightAndDrawsItLeftOfAPoint)
{
    auto& brace = static_cast<ParGraffa&>(brackets.Add(Kind::ParGraffa, score.Part(1), score.Part(2)));
    RecordingDevice device;
    brace.DrawAt(100, 200);
    EXPECT_TRUE(device.pixels.empty()) << "no shape before it has a height";
    EXPECT_TRUE(brace.GetShape().empty());

    // Two rows: the middle's point far left, the end at the right edge.
    for (const int height : {2, 3}) {
        brace.Init(height);
        EXPECT_THAT(brace.GetShape(), ElementsAre(1U << 0, 1U << 6)) << height;
    }
    const std::uint32_t* built = brace.GetShape().data();
    brace.Init(3);
    // A height of 0 leaves the shape and the height of 3 in place. The comparison of the data
    // pointer shows that the rows were not built anew, which the same contents alone would not
    // prove.
    brace.Init(0);
    EXPECT_EQ(brace.GetShape().data(), built) << "the same height, or none, builds nothing";
    EXPECT_EQ(brace.GetVU2Up(), 3);

    // Left of the point, from the point down.
    brace.DrawAt(100, 200);
    // Row 0 lies at the middle, 199, and row 1 one unit above and below, at 200 and 198. Bit 0
    // stands at x 91, 9 left of the point, and bit 6 at 97. Each row is drawn to both sides of the
    // middle, so the middle pixel appears twice.
    EXPECT_THAT(device.pixels, ElementsAre(GPoint{91, 199}, GPoint{91, 199}, GPoint{97, 200}, GPoint{97, 198}));
    device.pixels.clear();
    brace.DrawAt(0, 200);
    brace.DrawAt(100, 0);
    EXPECT_TRUE(device.pixels.empty());

    // Forty units: the quarter and the end at the right edge, three quarters back at the left with a thicker arm.
    brace.Init(40);
    // Forty units give 40 / 2 + 1 = 21 rows, as the lower half is the mirror of the upper. Row 5
    // is a quarter of the way and row 15 three quarters, and the last row is the end.
    const std::vector<std::uint32_t>& rows = brace.GetShape();
    ASSERT_EQ(rows.size(), 21U);
    EXPECT_EQ(rows[0], 1U << 0);
    EXPECT_EQ(rows[5], 1U << 6);
    EXPECT_EQ(rows[15], (1U << 0) | (1U << 1));
    EXPECT_EQ(rows[20], 1U << 6);

    // Rows where the single-precision steps decide between two columns.
    brace.Init(4510);
    EXPECT_EQ(brace.GetShape().at(1932), (1U << 1) | (1U << 2));
    brace.Init(6610);
    EXPECT_EQ(brace.GetShape().at(486), 1U << 5);
}

// At level 1 the bracket stands one pitch left of the staves and is 3 units shorter at the top and
// at the bottom. Heights grow upwards, yet top + 3 and bottom - 3 are used: the rectangle reaches
// beyond the staves by that amount.
TEST_F(Brackets, StandByTheirLevelAndOnlyWhereTheirUpperPartHasMeasures)
{
    const Parentesi& inner = brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
    score.editor.Redraw();
    ASSERT_EQ(inner.level, 1);
    const GRect top = score.Part(1).GetStavesRect(score.Part(1).Systems().at(0));
    const GRect bottom = score.Part(2).GetStavesRect(score.Part(2).Systems().at(0));
    EXPECT_EQ(inner.GetRect(0), (GRect{{top.left - Parentesi::kPitch, top.top + 3},
                                       {top.left - Parentesi::kPitch + Parentesi::kWidth, bottom.bottom - 3}}));

    // A system in which the upper part has no measures gets no bracket.
    RecordingDevice device;
    brackets.Layout(0);
    EXPECT_EQ(device.brackets.size(), 1U);
    device.brackets.clear();
    // Empties the first system of the upper part and keeps its measures aside, so the same bracket
    // can be asked with and without them. They are put back at the end because the score goes on
    // to be used while it is taken down.
    const std::vector<Handle<Battuta>> measures = std::exchange(score.Part(1).Systems().at(0).measures, {});
    brackets.Layout(0);
    EXPECT_TRUE(device.brackets.empty());
    score.Part(1).Systems().at(0).measures = measures;
}

/// The current view draws on a small canvas of its own.
class BracketDrawing : public testing::Test {
protected:
    // Canvas rows count from the top while the model's heights grow upwards, so y is flipped
    // first. White is the blank canvas, and any other colour counts as ink.
    bool Inked(int x, int y) const { return canvas.GetPixel(x, canvas.FlipY(y)) != 0xFFFFFF; }

    // The canvas has to be declared before the guard, whose lambda takes its address. Members are
    // destroyed in the reverse order, so the former view is back before this canvas goes.
    Canvas canvas{60, 140};
    const ViewGuard view{[this] {
        ViewState state = CurView();
        state.CurCanvas = &canvas;
        return state;
    }()};
};

// The rectangle gives the stem from 30 to 100 at x 20, two units thick. The hooks start at its
// ends and run 10 units to the right while they rise or fall by 4, to 104 and 26, and so reach
// beyond the width of the rectangle.
TEST_F(BracketDrawing, ASquareBracketHasATwoUnitStemAndHooksThatRiseAndFallFourUnitsOverTen)
{
    Screen().DrawBracket({{20, 100}, {27, 30}});
    for (const int y : {30, 65, 100}) {
        EXPECT_TRUE(Inked(20, y)) << y;
        EXPECT_TRUE(Inked(21, y)) << y;
    }
    EXPECT_FALSE(Inked(22, 65)) << "two units thick";
    EXPECT_TRUE(Inked(30, 104)) << "the upper hook rises";
    EXPECT_TRUE(Inked(30, 26)) << "the lower hook falls";
    EXPECT_FALSE(Inked(30, 100));
    EXPECT_FALSE(Inked(30, 30));

    // Six solid strokes: both of the stem from the foot up, then both of the upper hook, then both of the lower.
    struct StrokeScreen : GScreen {
        std::vector<std::pair<GPoint, GPoint>> strokes;
        // Notes each stroke and then passes it on to the real screen, so the drawing still
        // happens. The order of the strokes is part of the expectation below: stem, upper hook,
        // lower hook, each twice.
        void DrawLine(GPoint from, GPoint to, LineStyle style) override
        {
            EXPECT_EQ(style, LineStyle::Solid);
            strokes.emplace_back(from, to);
            GScreen::DrawLine(from, to, style);
        }
    } screen;
    screen.DrawBracket({{20, 100}, {27, 30}});
    using Stroke = std::pair<GPoint, GPoint>;
    EXPECT_THAT(screen.strokes,
                ElementsAre(Stroke{{20, 30}, {20, 100}}, Stroke{{21, 30}, {21, 100}}, Stroke{{20, 100}, {30, 104}},
                            Stroke{{21, 100}, {30, 104}}, Stroke{{20, 30}, {30, 26}}, Stroke{{21, 30}, {30, 26}}));
}

// The brace shape is symmetrical about its middle: the left edge is inked at 50 only, and the
// right edge at the quarters and at the ends. Checking both edges at each height catches a shape
// that is mirrored.
TEST_F(BracketDrawing, ABraceHasItsPointAtTheLeftInTheMiddleAndItsEndsAtTheRight)
{
    // Forty units from 30 up: the middle at 50, a quarter of the way at 45 and 55, the ends at 30 and 70.
    Screen().DrawBrace({{20, 70}, {27, 30}});
    EXPECT_TRUE(Inked(20, 50));
    EXPECT_FALSE(Inked(26, 50));
    for (const int y : {30, 45, 55, 70}) {
        EXPECT_TRUE(Inked(26, y)) << y;
        EXPECT_FALSE(Inked(20, y)) << y;
    }
}

// The limit of twenty counts staves and not systems, so it is divided by the staves of the part:
// 20, 10, and for three staves 6, as a seventh system would make 21. The very high window and
// eighty measures make sure that neither the height nor the music ends the page first.
TEST(Paging, APartPageHoldsAtMostTwentyStaves)
{
    for (const auto& [staves, systems] : {std::pair(1, 20U), std::pair(2, 10U), std::pair(3, 6U)}) {
        TestScore score(staves);
        score.editor.SetArea({200, 30000});
        for (int position = 1; position <= 80; ++position)
            score.Write("C5/1", {.from = position});
        CurView().ShowPart(1);
        score.editor.GotoTop();
        EXPECT_EQ(score.Part().Systems().size(), systems) << staves << " staves";
    }
}

// A system of two staves takes 2 x (24 + 100) = 248, and 600 holds two of them. The first origin
// lies at 600 - 24 - 50 - 20 = 506 and the next 248 lower, at 258. The rectangle runs from 0 to
// 699, both included, so its width is 700.
TEST(Paging, APartPageTakesTheSystemsThatItsHeightHoldsAndNoMoreThanTwentyStaves)
{
    TestScore score(2);
    Spartito& part = score.Part();
    const PageBlock block{
        .topMargin = 20, .leftMargin = 30, .rightMargin = 40, .stavesPerPage = 9, .staffDistance = 50};
    const GRect page{{0, 600}, {699, 1}};
    // Each staff of a system takes its span and the distance above and below it: 600 / (2 x (24 + 100)) systems.
    part.LayoutPartPage(page, false, block);
    ASSERT_EQ(part.Systems().size(), 2U);
    EXPECT_EQ(part.Systems()[0].origin, (GPoint{30, 600 - 24 - 50 - 20}));
    EXPECT_EQ(part.Systems()[1].origin, (GPoint{30, 506 - 2 * (24 + 100)}));
    EXPECT_EQ(part.Systems()[0].length, 700 - 30 - 40 - 10);
    EXPECT_EQ(part.Systems()[0].staffDistance, 50);
    EXPECT_TRUE(part.Systems()[0].measures.empty());

    // In print the format's lines, and the whole width between the margins.
    part.LayoutPartPage(page, true, block);
    ASSERT_EQ(part.Systems().size(), 9U);
    EXPECT_EQ(part.Systems()[0].length, 700 - 30 - 40);
    // The limits are reached from both sides: a height of 30000 would hold more, but ten systems
    // make twenty staves, and a height of 10 still gives one system. In print the count comes from
    // the format, and 30 lines are cut to ten as well.
    for (const auto& [print, height, lines, systems] :
         {std::tuple(false, 30000, 9, 10U), std::tuple(false, 10, 9, 1U), std::tuple(true, 600, 30, 10U)}) {
        PageBlock asked = block;
        asked.stavesPerPage = lines;
        part.LayoutPartPage({{0, height}, {699, 1}}, print, asked);
        EXPECT_EQ(part.Systems().size(), systems) << print << " " << height;
    }
}

// The names need care: NextPage and PrevPage move by one measure, while PageUp and PageDown move
// by a page. PageUp goes forward, to the end of the range as the new first measure and page 2, and
// PageDown goes back. With the end at 41, past the fortieth measure, PageUp refuses.
TEST(Paging, APartTurnsTheViewByAMeasureOrByAPage)
{
    TestScore score;
    score.editor.SetArea({400, 300});
    for (int position = 1; position <= 40; ++position)
        score.Write("C5/1", {.from = position});
    score.editor.GotoTop();
    Spartito& part = score.Part();
    ViewRange& range = *CurPartitura().range;
    const MeasurePosition end = range.end;
    ASSERT_GT(end, 2);
    ASSERT_LE(end, 40);

    EXPECT_FALSE(part.PrevPage()) << "at the first measure";
    EXPECT_TRUE(part.NextPage());
    EXPECT_EQ(range.first, 2);
    EXPECT_TRUE(part.PrevPage());
    EXPECT_EQ(range.first, 1);

    EXPECT_FALSE(part.PageDown()) << "on the first page";
    EXPECT_EQ(range.page, 1);
    EXPECT_TRUE(part.PageUp());
    EXPECT_EQ(range.first, end);
    EXPECT_EQ(range.page, 2);
    EXPECT_TRUE(part.PageDown());
    EXPECT_EQ(range.first, 1);
    EXPECT_EQ(range.page, 1);
    range.end = 41;
    EXPECT_FALSE(part.PageUp()) << "the view reaches the last measure";
    EXPECT_EQ(range.page, 1);
}

// The line starts at the left margin and is as long as the window less both margins and 10 more.
// The margins are read from the setup of the view, so the case does not depend on the default
// values. On paper the 10 units are not taken off.
TEST(Paging, APartLineOnTheScreenEndsTenUnitsShortOfTheRightMargin)
{
    TestScore score;
    constexpr int kWidth = 700;
    score.editor.SetArea({kWidth, 500});
    score.Write("C5/1");
    CurView().ShowPart(1);
    score.editor.GotoTop();
    ASSERT_FALSE(score.Part().Systems().empty());
    const System& line = score.Part().Systems().front();
    const PageBlock& margins = CurPartitura().GetViewedSetup().screen.first;
    EXPECT_EQ(line.origin.x, margins.leftMargin);
    EXPECT_EQ(line.length, kWidth - margins.leftMargin - margins.rightMargin - 10);
}

// Counts the limits out in both directions. Six open brackets are accepted and seven are too many,
// and four lines marked by % are accepted while five are not. Nine words do not fit eight notes.
// When a text is refused no syllable is left, not even those that would have fitted.
TEST(Lyrics, ATextThatAsksForTooMuchIsStoppedWithItsMessage)
{
    struct Case {
        const char* text;
        int staff;
        bool linked;
        std::size_t syllables;
        const char* message;
        const char* caption;
    };
    const Case cases[] = {
        {"[a [b [c [d [e [f g", 0, false, 0, "ERROR: too many nested refrain operators", "Message"},
        {"[a b %c d %e f %g h %i j", 0, false, 0, "ERROR: too many lyric lines", "Message"},
        {"[a [b [c [d [e f", 0, true, 6, nullptr, nullptr},
        {"[a b %c d %e f %g h", 0, true, 8, nullptr, nullptr},
        {"a b c d e f g h i", 0, false, 0, "Not enought notes for the lyric", "Warning"},
        {"a b", 1, false, 0, "Only first staff can be linked with Lyric", "Error"},
    };
    for (const Case& lyric : cases) {
        TestScore score(2);
        score.Write("C5/4 D5 E5 F5 C5 D5 E5 F5", {.staff = lyric.staff});
        ListaSillabe& lyrics = score.Part().GetLyrics();
        EXPECT_EQ(lyrics.LinkLyricText(lyric.text, score.Part()), lyric.linked) << lyric.text;
        EXPECT_EQ(lyrics.GetSyllables().size(), lyric.syllables) << lyric.text;
        if (!lyric.message) {
            EXPECT_TRUE(score.prompts.messages.empty()) << lyric.text;
            // A text that was linked has no message to compare, and the table holds null pointers
            // for it. Going on here keeps these from reaching ElementsAre.
            continue;
        }
        EXPECT_THAT(score.prompts.messages, ElementsAre(lyric.message)) << lyric.text;
        EXPECT_THAT(score.prompts.captions, ElementsAre(lyric.caption)) << lyric.text;
    }
}

// Words go to the sounding notes of the first layer: rests, grace notes and the other layers get none.
TEST(Lyrics, AreSungOnTheNotesOfTheFirstLayerThatTakeTime)
{
    TestScore score;
    score.Write("C5/4 r/4 D5/4 E5/4");
    score.Write("C4/2 D4/2", {.layer = 1});
    // Turns the third figure into a grace note, so the first layer holds a note, a rest, a grace
    // note and a note. Two words then take figures 0 and 3, and a third has no note left. The
    // second layer has two notes of its own, which are not used even then.
    score.Figure(1, 2).SetStatus(FigureStatus::Graced);
    ListaSillabe& lyrics = score.Part().GetLyrics();
    ASSERT_TRUE(lyrics.LinkLyricText("la li", score.Part()));
    std::vector<std::pair<std::string, const Figura*>> sung;
    for (const Sillaba& syllable : lyrics.GetSyllables())
        sung.emplace_back(syllable.text, syllable.start.Get());
    EXPECT_THAT(sung, ElementsAre(std::pair("la", &score.Figure(1, 0)), std::pair("li", &score.Figure(1, 3))));
    EXPECT_FALSE(lyrics.LinkLyricText("la li lo", score.Part()));
    EXPECT_THAT(score.prompts.messages, ElementsAre("Not enought notes for the lyric"));
}

// The package counts both calls, the one that fitted and the one that did not. The second has to
// be reported too, because it changed something: the words linked before are gone and the list is
// empty.
TEST(Lyrics, APartLinksItsWordsAndTellsThePackageEvenWhenTheyDoNotFit)
{
    struct Package : ScorePackage {
        int changes = 0;
        void NotifyLyricChanged(const Spartito&) override { ++changes; }
    };
    TestScore score;
    Package package;
    const Provide<ScorePackage> provided{package};
    score.Write("C5/4 D5 E5 F5");
    Spartito& part = score.Part();
    ASSERT_TRUE(part.LinkLyricText("la la la"));
    EXPECT_EQ(part.GetLyrics().GetSyllables().size(), 3U);
    EXPECT_EQ(part.GetLyricText(), part.GetLyrics().GetTokenText());
    EXPECT_FALSE(part.LinkLyricText("a b c d e"));
    EXPECT_TRUE(part.GetLyrics().GetSyllables().empty());
    EXPECT_EQ(package.changes, 2);
}

// Marking colours the figures that carry a link and unmarking returns them to the normal colour.
// In a chord the note with the link is coloured and its neighbour is not. The part does the same
// for its measures, so measure 2 needs no call of its own there.
TEST(Links, AreShownNoteByNoteAndFadeWhenTheDisplayEnds)
{
    TestScore score;
    score.Write("C5+E5/4 D5 E5 F5");
    Figura& chord = score.Figure(1, 0);
    Figura& lower = *chord.GetMembers().begin();
    Figura& upper = *std::next(chord.GetMembers().begin());
    upper.SetLink("TdfCid:0001-01-0001");
    score.Figure(1, 1).SetLink("http://example.org/");
    score.Measure(1).MarkLinkedFigures(true);
    EXPECT_EQ(upper.GetShownColor(), Color::Blue) << "a linked note of a chord";
    EXPECT_EQ(lower.GetShownColor(), kForeColor) << "and not its other note";
    EXPECT_EQ(score.Figure(1, 1).GetShownColor(), Color::Blue);
    EXPECT_EQ(score.Figure(1, 2).GetShownColor(), kForeColor);
    score.Measure(1).MarkLinkedFigures(false);
    EXPECT_EQ(upper.GetShownColor(), kForeColor);
    EXPECT_EQ(score.Figure(1, 1).GetShownColor(), kForeColor);

    // The part marks every measure of its own.
    score.Write("G5/4 A5 B5 C6", {.from = 2});
    score.Figure(2, 3).SetLink("TdfCid:0001-01-0002");
    score.Part().MarkLinkedFigures(true);
    EXPECT_EQ(upper.GetShownColor(), Color::Blue);
    EXPECT_EQ(score.Figure(2, 3).GetShownColor(), Color::Blue);
    EXPECT_EQ(score.Figure(2, 2).GetShownColor(), kForeColor);
    score.Part().MarkLinkedFigures(false);
    EXPECT_EQ(score.Figure(2, 3).GetShownColor(), kForeColor);

    // A linked chord shows the colour in its notes, and not in the chord with its stem.
    chord.SetLink("TdfCid:0001-01-0003");
    score.Measure(1).MarkLinkedFigures(true);
    EXPECT_EQ(lower.GetShownColor(), Color::Blue);
    EXPECT_EQ(upper.GetShownColor(), Color::Blue);
    EXPECT_EQ(chord.GetShownColor(), kForeColor);
    score.Measure(1).MarkLinkedFigures(false);
    EXPECT_EQ(lower.GetShownColor(), kForeColor);
}

TEST(Staff, DrawsItsLinesAndTakesTheRoomOfItsSpan)
{
    struct Case {
        int lines;
        std::vector<int> drawn;  ///< heights above the origin, in the order drawn: from the middle line outwards
        int up;                  ///< with a distance of 10
    };
    const Case cases[] = {
        {1, {12}, 34},
        {2, {12, 6}, 16},
        {3, {12, 18, 6}, 22},
        {4, {12, 18, 6, 0}, 28},
        {5, {12, 18, 6, 24, 0}, 34},
        {6, {12, 18, 24, 6, 0, -6}, 40},
        {7, {12, 18, 6, 24, 0, 30, -6}, 46},
    };
    for (const auto& [lines, drawn, up] : cases) {
        RecordingDevice device;
        const Pentagramma staff(lines);
        staff.Draw({100, 200}, 50);
        std::vector<int> heights;
        // Every recorded line has to run level over the length given, and its height is taken
        // relative to the origin at 200. The heights are kept in the order of drawing, so the
        // comparison covers that order as well as the set of lines.
        for (const auto& [from, to, thickness] : device.lines) {
            EXPECT_EQ(to - from, (GPoint{50, 0})) << lines;
            heights.push_back(from.y - 200);
        }
        EXPECT_EQ(heights, drawn) << lines;
        EXPECT_EQ(device.lineStyles, std::vector<LineStyle>(drawn.size(), LineStyle::Solid)) << lines;
        EXPECT_EQ(staff.GetExtents(10, 50).up, up) << lines;
        EXPECT_EQ(staff.GetExtents(10, 50).down, 9) << lines;
    }
}

// As an object on its own a staff keeps its length, break width and distance by the index of the
// view. Under index 3 they still read 0 after being set under index 0, and going back finds the 44
// again. Before a length is set the staff does not count as in use.
TEST(Staff, IsADrawableOfItsOwnKindWithALengthBreakWidthAndDistanceForEachView)
{
    const ViewGuard view;
    Pentagramma staff(1);
    EXPECT_EQ(staff.GetKind(), Kind::Pentagramma);
    EXPECT_EQ(staff.GetLength(), 0);
    EXPECT_FALSE(staff.IsInUse());
    staff.SetPos({100, 200});
    staff.SetLength(50);
    staff.SetBreakWidth(44);
    staff.SetDistance(10);
    EXPECT_EQ(staff.GetExtents().up, 34) << "one line keeps the room of five";
    EXPECT_EQ(staff.GetExtents().down, 9);
    EXPECT_EQ(staff.GetExtents().right, 50);
    staff.SetColor(Color::Red);
    {
        RecordingDevice device;
        staff.Draw();
        ASSERT_EQ(device.lines.size(), 1U);
        EXPECT_EQ(device.lines[0].from, (GPoint{100, 212}));
        EXPECT_EQ(device.lines[0].to, (GPoint{150, 212}));
        EXPECT_EQ(device.color, Color::Red);
    }

    CurView().CurViewIndex = 3;
    EXPECT_EQ(staff.GetLength(), 0) << "another view has its own";
    EXPECT_EQ(staff.GetBreakWidth(), 0);
    EXPECT_EQ(staff.GetDistance(), 0);
    CurView().CurViewIndex = 0;
    EXPECT_EQ(staff.GetBreakWidth(), 44);
}

// Ledger lines stand every 6 units below 0 or above 24. One step below the staff needs none yet,
// two need the one at -6, and five need those at -6 and -12. Above, step 9 needs none and step 13
// needs 30 and 36.
TEST(Staff, PreviewsLedgerLinesOnlyBelowTheBottomLineOrAboveTheTopOne)
{
    constexpr int kStaffY = 60;
    struct Case {
        int step;
        std::vector<int> heights;  ///< above the staff, of the lines drawn, from the lowest
    };
    for (const auto& [step, heights] : {Case{0, {}}, Case{-1, {}}, Case{-2, {-6}}, Case{-5, {-12, -6}}, Case{9, {}},
                                        Case{10, {30}}, Case{13, {30, 36}}}) {
        Canvas canvas{40, 140};
        const ViewGuard view([&] {
            ViewState state = CurView();
            state.CurCanvas = &canvas;
            return state;
        }());
        const GPoint point{20, kStaffY + step * kStaffStep};
        Pentagramma::DrawLedgerLines(kStaffY, point);
        std::vector<int> drawn;
        // Reads the column of pixels at the point from below upwards and keeps the inked heights
        // relative to the staff. The heights in the table are therefore listed from the lowest,
        // also for the lines below the staff.
        for (int y = 0; y < 100; ++y) {
            if (canvas.GetPixel(point.x, canvas.FlipY(y)) != 0xFFFFFF)
                drawn.push_back(y - kStaffY);
        }
        EXPECT_EQ(drawn, heights) << step;
        // Drawing a second time at the same place takes the lines away again. A preview that
        // follows the mouse depends on this: it has to be drawn twice at one point before it goes
        // to the next.
        Pentagramma::DrawLedgerLines(kStaffY, point);
        EXPECT_EQ(canvas.GetPixel(point.x, canvas.FlipY(point.y)), 0xFFFFFFU) << "drawn again, they are gone";
    }
}

// The point lies three steps under the staff, so a ledger line is due two steps under it. The same
// point might be counted to the neighbouring staff, and the case checks both staves for that
// reason. Beside the system the call answers false.
TEST(Staff, ThePartPreviewsLedgerLinesOnTheStaffWhoseRoomHoldsThePoint)
{
    TestScore score(2);
    score.Write("C5/1");
    score.editor.Redraw();
    const Spartito& part = score.Part();
    const System& system = part.Systems().at(0);
    for (const int staff : {0, 1}) {
        const int staffY = system.origin.y - part.GetStaffDepth(staff, system);
        const GPoint point{system.origin.x + system.length - 20, staffY - 3 * kStaffStep};
        // The place has to be blank before the preview, or the check after it would prove nothing.
        // The point is taken near the right end of the system for that reason, away from the note.
        ASSERT_FALSE(score.IsInked({point.x, staffY - 2 * kStaffStep})) << staff;
        EXPECT_TRUE(part.DrawLedgerPreview(point));
        EXPECT_TRUE(score.IsInked({point.x, staffY - 2 * kStaffStep})) << staff;
        part.DrawLedgerPreview(point);
        EXPECT_FALSE(score.IsInked({point.x, staffY - 2 * kStaffStep})) << staff;
    }
    EXPECT_FALSE(part.DrawLedgerPreview({system.origin.x + system.length + 50, system.origin.y}));
}

// The pen height has to equal the origin of the first system, which is the bottom line of the
// first staff, also for the part of two staves. The x position lies left of the system, so the
// name stands in front of the music. The name is found in the recorded texts by its spelling.
TEST(PartList, NamesEachPartOnTheBottomLineOfItsFirstStaff)
{
    TestScore score(1, "Flute");
    score.AddPart(2, "Piano");
    RecordingDevice device;
    score.editor.Redraw();
    for (const int place : {1, 2}) {
        const Spartito& part = score.Part(place);
        const auto name = std::ranges::find(device.texts, part.GetNome());
        ASSERT_NE(name, device.texts.end()) << part.GetNome();
        const GPoint pen = device.textPens.at(name - device.texts.begin());
        EXPECT_EQ(pen.y, part.Systems().front().origin.y) << part.GetNome();
        EXPECT_LT(pen.x, part.Systems().front().origin.x) << part.GetNome();
    }
}

// Redrawing the full score and drawing the part alone each show the name once, so the page and the
// part must not both write it. In the part view only music is drawn. Each block has its own
// device, which starts with empty records.
TEST(PartList, APartDrawnInTheFullScoreShowsItsNameOnceAndAPartViewOnlyItsMusic)
{
    TestScore score(1, "Oboe");
    score.Write("C5/1");
    const ViewGuard view;
    const auto names = [](const RecordingDevice& device) { return std::ranges::count(device.texts, "Oboe"); };
    {
        RecordingDevice device;
        score.editor.Redraw();
        EXPECT_EQ(names(device), 1) << "the page names the part once";
    }
    const Spartito& part = score.Part();
    {
        RecordingDevice device;
        part.Draw();
        ASSERT_EQ(names(device), 1);
        const GPoint pen = device.textPens.at(std::ranges::find(device.texts, "Oboe") - device.texts.begin());
        EXPECT_EQ(pen.y, part.Systems().front().origin.y);
        EXPECT_LT(pen.x, part.Systems().front().origin.x);
        EXPECT_FALSE(device.glyphs.empty());
    }
    CurView().ShowPart(1);
    score.editor.Redraw();
    RecordingDevice device;
    part.Draw();
    EXPECT_EQ(names(device), 0);
    EXPECT_FALSE(device.glyphs.empty());
}

/// A track named with a sentence would otherwise push the music into a sliver at the right of the page, which the
/// print then shrinks until it fits.
TEST(PartList, ANameTakesAtMostAThirdOfTheLineAndIsCutShortWithAnEllipsis)
{
    const std::string sentence =
        "Written by someone who likes to say a great deal about this song in the name of its track, 2007";
    for (const ViewKind kind : {ViewKind::Computer, ViewKind::Print}) {
        TestScore score(1, "Flute");
        // The cut has to hold for a long sentence and for a name of two-byte letters. In the
        // second, the text before the three dots must still end with a whole letter: cutting at a
        // byte count could leave half of one and give an invalid text.
        score.AddPart(1, sentence);
        // Cut between letters, not inside one.
        std::string letters = "Sp";
        for (int i = 0; i < 80; ++i)
            letters += "\u00E5";
        score.AddPart(1, letters);
        score.Write("C5/4 D5 E5 F5", {.from = 1});
        CurView().CurViewKind = kind;
        RecordingDevice device;
        score.editor.Redraw();
        const auto flute = std::ranges::find(device.texts, "Flute");
        ASSERT_NE(flute, device.texts.end());
        const int margin = device.textPens.at(flute - device.texts.begin()).x;
        const System& line = score.Part(1).Systems().front();
        // The width of the line is taken from the left edge of the names to the right end of the
        // system, both read from the drawing. The music may start at most a third of that plus 3
        // units in, and the page scale has to stay 1, so no shrinking was needed.
        const int lineWidth = line.origin.x + line.length - margin;
        EXPECT_LE(line.origin.x - margin, lineWidth / 3 + 3);
        EXPECT_EQ(CurPartitura().range->scale, 1);
        const auto cut = std::ranges::find_if(device.texts, [](const std::string& text) {
            return text.starts_with("Written by") && text.ends_with("...");
        });
        ASSERT_NE(cut, device.texts.end());
        EXPECT_LT(cut->size(), sentence.size());
        EXPECT_LE(MeasureText(*cut, FontSlot::Text).right, lineWidth / 3);
        const auto cutLetters = std::ranges::find_if(
            device.texts, [](const std::string& text) { return text.starts_with("Sp") && text.ends_with("..."); });
        ASSERT_NE(cutLetters, device.texts.end());
        EXPECT_TRUE(cutLetters->substr(0, cutLetters->size() - 3).ends_with("\u00E5")) << *cutLetters;
    }
}

// The part answers a click on its systems up to the room of its staves. With two lines the span is
// 6, so the highest height that counts is 6 + distance, and the lowest is 1 - distance. One unit
// further on either side the system is not found.
TEST(Staff, AClickOnThePartCountsAsFarAsItsStavesReach)
{
    TestScore score;
    score.Part().SetStaffLines(0, 2);
    score.editor.Redraw();
    const System& system = score.Part().Systems().at(0);
    const int x = system.origin.x + 10;
    const int distance = system.staffDistance;
    const auto hits = [&](int y) { return score.Part().FindSystemAt({x, system.origin.y + y}) != nullptr; };
    EXPECT_TRUE(hits(6 + distance)) << "the span of two lines and the distance";
    EXPECT_FALSE(hits(7 + distance));
    EXPECT_TRUE(hits(1 - distance));
    EXPECT_FALSE(hits(-distance));
}

// A click between the lines and away from any note still counts for the part, on each of its
// systems. The measure in the result stays null at this level. One level further down the same
// point gives the measure, so the level decides and not the place.
TEST(Part, AtTheLevelOfPartsAClickAnywhereOnItsSystemsAnswersThePartItself)
{
    TestScore score;
    score.editor.SetArea({400, 2000});
    for (int position = 1; position <= 40; ++position)
        score.Write("C5/1", {.from = position});
    const ViewGuard view;
    CurView().ShowPart(1);
    score.editor.GotoTop();
    const Spartito& part = score.Part();
    ASSERT_GE(part.Systems().size(), 2U);
    for (const System& system : part.Systems()) {
        const auto [object, measure] = part.SelectAt(system.origin + GPoint{system.length / 2, 12}, SelObjType::Part);
        EXPECT_EQ(object, &part);
        EXPECT_EQ(measure, nullptr);
    }
    const System& last = part.Systems().back();
    EXPECT_EQ(part.SelectAt(last.origin - GPoint{0, 1000}, SelObjType::Part).first, nullptr);
    // Looking for a measure, the same click finds the measure.
    const GPoint onFirst = part.Systems().front().origin + GPoint{part.Systems().front().length / 2, 12};
    const Selection named = Partitura::HitTest(onFirst, SelObjType::Part);
    EXPECT_EQ(named.part, &part);
    EXPECT_EQ(named.path.part, part.GetNumero());
    EXPECT_NE(dynamic_cast<Battuta*>(part.SelectAt(onFirst, SelObjType::Measure).first), nullptr);
}

// The DrawObject interface carries the level in its integer flag, so the two enum values are cast.
// The answer 1 comes with the object and its path. Outside the part it is 0. At the level Measure
// the path names the measure and the container of the measures.
TEST(Part, AsADrawableItAnswersAClickOrAPathByTheLevelGivenAsItsFlag)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/1");
    score.editor.Redraw();
    Spartito& part = score.Part();
    DrawObject& drawable = part;
    const auto click = [&](GPoint point, SelObjType level) {
        DrawObject* found = nullptr;
        SelectionPath path;
        const int answer = drawable.SelectAt(point, static_cast<int>(level), found, path);
        return std::tuple(answer, found, path);
    };
    const Figura& note = score.Figure(1, 1);
    const GPoint onNote = note.GetRect().Center();
    EXPECT_EQ(click(onNote, SelObjType::Symbol), std::tuple(1, &score.Figure(1, 1), note.GetPath()));
    const auto [atPart, part1, partPath] = click(onNote, SelObjType::Part);
    EXPECT_EQ(std::tuple(atPart, part1, partPath.part), std::tuple(1, &drawable, part.GetNumero()));
    const auto [atMeasure, measure, measurePath] = click(onNote, SelObjType::Measure);
    EXPECT_EQ(std::tuple(atMeasure, measure, measurePath.measure, measurePath.container),
              std::tuple(1, &score.Measure(1), score.Measure(1).Key(), PathContainer::Measures));
    EXPECT_EQ(std::get<0>(click({-500, -500}, SelObjType::Symbol)), 0);

    // A box of the page that the view shows comes before the music under it.
    Casella& box = part.AddPageBox(std::make_unique<CasellaTxt>(), CurPartitura().range->page);
    box.width = 20;
    box.height = 20;
    box.SetPos(onNote - GPoint{5, 5});
    ASSERT_TRUE(box.IsPointIn(onNote));
    const auto [atBox, found, boxPath] = click(onNote, SelObjType::Symbol);
    EXPECT_EQ(std::tuple(atBox, found, boxPath.part), std::tuple(1, &box, part.GetNumero()));
    EXPECT_EQ(std::get<1>(click(onNote, SelObjType::Figure)), &score.Figure(1, 1)) << "only for any symbol";

    DrawObject* named = nullptr;
    EXPECT_EQ(drawable.SelectByKind(note.GetPath(), static_cast<int>(SelObjType::Symbol), named), 1);
    EXPECT_EQ(named, &score.Figure(1, 1));
    EXPECT_EQ(drawable.SelectByKind(note.GetPath(), static_cast<int>(SelObjType::Part), named), 1);
    EXPECT_EQ(named, &drawable);
    SelectionPath other = note.GetPath();
    other.part = static_cast<std::int16_t>(part.GetNumero() + 1);
    EXPECT_EQ(drawable.SelectByKind(other, static_cast<int>(SelObjType::Part), named), 0);
    EXPECT_EQ(named, nullptr);
}

// At the level of measures the click hits the same measure in both staves, so the object alone
// does not say where it was. The staff goes into staffPosition, which commands for a clef need to
// know their staff.
TEST(Part, AClickAtTheLevelOfMeasuresNamesTheStaffThatItWasNearest)
{
    TestScore score(2);
    score.Write("C5/1");
    score.editor.Redraw();
    const Battuta& measure = score.Measure(1);
    const int x = measure.GetPos().x + measure.GetWidth() / 2;
    for (const int staff : {0, 1}) {
        const GPoint middle{x, measure.GetIntestazione(staff).GetPos().y + 12};
        const Selection hit = Partitura::HitTest(middle, SelObjType::Measure);
        EXPECT_EQ(hit.object, &measure) << staff;
        EXPECT_EQ(hit.path.measure, measure.Key()) << staff;
        EXPECT_EQ(hit.path.container, PathContainer::Measures) << staff;
        EXPECT_EQ(hit.path.staffPosition, staff) << staff;
    }
}

// The move goes through the measures of the part, and the colour does too. Moving layer 2 onto
// itself must not lose its notes, which the notes found afterwards in layer 2 show. Switching the
// colour view off brings back the normal colour.
TEST(Layers, ALayerMovesAndIsMarkedInEveryMeasureOfThePart)
{
    TestScore score;
    score.Write("C5/1 | D5/1");
    Spartito& part = score.Part();
    part.MoveLayer(0, 2);
    part.MoveLayer(2, 2);
    for (const int measure : {1, 2}) {
        EXPECT_TRUE(score.Measure(measure).GetLayer(0).IsEmpty()) << measure;
        EXPECT_EQ(score.Note(measure, 0, 2).GetShownColor(), kForeColor) << measure;
    }
    part.SetLayerColourView(true, 2);
    EXPECT_EQ(ToRgb(score.Note(1, 0, 2).GetShownColor()), 0xFFFF00U) << "the third layer's colour";
    EXPECT_EQ(score.Note(2, 0, 2).GetShownColor(), GetEditColour(2));
    part.SetLayerColourView(false, 2);
    EXPECT_EQ(score.Note(2, 0, 2).GetShownColor(), kForeColor);
}

// The view goes to the first measure at or after the position asked for: 0 becomes 1 and 3 stays
// 3. Past the last measure there is none to go to, and 9 is kept, as the full score may stand past
// its end.
TEST(Part, EveryPartGoesToTheFirstOfItsMeasuresAtOrAfterAPosition)
{
    TestScore score;
    score.AddPart();
    score.Write("C5/1 | C5/1 | C5/1 | C5/1");
    const ListaSpartiti& parts = GetListaSpartiti();
    parts.GotoMeasure(3);
    EXPECT_EQ(CurPartitura().range->first, 3);
    parts.GotoMeasure(0);
    EXPECT_EQ(CurPartitura().range->first, 1);
    parts.GotoMeasure(9);
    EXPECT_EQ(CurPartitura().range->first, 9) << "past the last measure of every part";
}

}  // namespace
}  // namespace partora

namespace partora {
namespace {

// The first spanner takes the highest number that fits into a path, so counting on from the
// highest would overflow it. New spanners get the lowest free numbers instead, 2 and 3 as 1 is
// taken. Each is then found by the path that selecting it gives.
TEST(Spanner, ANewOneCanBeFoundByItsPathAfterAFileGaveTheHighestNumber)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    ListaIntEst& spanners = score.Part().GetSpanners();
    ASSERT_TRUE(spanners.Add(std::make_unique<Legatura>(), score.Figure(1, 0), score.Figure(1, 1), INT16_MAX));
    ASSERT_TRUE(spanners.Add(std::make_unique<Legatura>(), score.Figure(1, 1), score.Figure(1, 2), 1));
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 2), score.Figure(1, 3)));
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Figure(1, 0), score.Figure(1, 3)));

    std::vector<int> numbers;
    for (IntEsteso& spanner : spanners) {
        numbers.push_back(spanner.GetId());
        const Selection selection = Partitura::Select(spanner);
        EXPECT_EQ(Partitura::FindByPath(selection.path, SelObjType::Symbol).object, &spanner) << spanner.GetId();
    }
    EXPECT_THAT(numbers, ElementsAre(INT16_MAX, 1, 2, 3)) << "the free numbers are given again";
}

// A number of 0 asks for one: the first part gets 1, and after a part that brought 7 the next gets
// 8. GetNumBattute(0) is the length of the longest part, 20, and 3 asks for the third by its
// place, 15. A fourth does not exist and gives 0.
TEST(PartList, NumbersItsPartsAndKnowsWhereEachStands)
{
    TestScore score;
    ListaSpartiti parts;
    const auto add = [&](int number, int measures) -> Spartito& {
        auto part = std::make_unique<Spartito>();
        part->SetNumero(number);
        while (part->GetNumBattute() < measures)
            part->GetMeasures().AddBattuta(part->GetNumBattute() + 1);
        return parts.AppendPart(std::move(part));
    };
    Spartito& first = add(0, 12);
    EXPECT_EQ(parts.GetSystemPosition(first), SystemPosition::Alone);
    Spartito& seventh = add(7, 20);
    EXPECT_EQ(add(0, 15).GetNumero(), 8) << "after a part numbered 7";
    EXPECT_EQ(first.GetNumero(), 1);
    EXPECT_EQ(seventh.GetNumero(), 7);

    using enum SystemPosition;
    EXPECT_THAT(SystemPositions(parts), ElementsAre(Top, Middle, Bottom));
    EXPECT_EQ(parts.GetNumBattute(0), 20);
    EXPECT_EQ(parts.GetNumBattute(3), 15);
    EXPECT_EQ(parts.GetNumBattute(4), 0);

    // InsertPartAfter replaces the number 2 that the part brought with the next free one, 9,
    // unlike AppendPart, which kept the 7. With nullptr as the part to follow, the new one goes to
    // the front of the list.
    auto inserted = std::make_unique<Spartito>();
    inserted->SetNumero(2);
    EXPECT_EQ(parts.InsertPartAfter(std::move(inserted), nullptr).GetNumero(), 9) << "always the next free number";
    EXPECT_EQ(parts.GetFirst()->GetNumero(), 9);

    EXPECT_EQ(parts.GetFirstVisible(), parts.GetFirst());
    parts.GetFirst()->shown = false;
    parts.GetLast()->shown = false;
    EXPECT_EQ(parts.GetFirstVisible(), &first);
    EXPECT_EQ(parts.GetLastVisible(), &seventh);

    // RemovePart hands the ownership back. Used as a temporary here, the part is destroyed at the
    // end of the expression, so it is compared within it. The first argument after that is only
    // looked for in the list and not read, as the address alone is enough to find it.
    EXPECT_EQ(parts.RemovePart(seventh).get(), &seventh);
    EXPECT_EQ(parts.GetSystemPosition(seventh), Middle) << "in no list";
    EXPECT_TRUE(parts.RemovePart(*parts.GetFirst()));
    EXPECT_THAT(SystemPositions(parts), ElementsAre(Top, Bottom));
    EXPECT_TRUE(parts.RemovePart(first));
    EXPECT_THAT(SystemPositions(parts), ElementsAre(Alone));
    parts.GetFirst()->shown = false;
    EXPECT_EQ(parts.GetFirstVisible(), nullptr);
    EXPECT_EQ(parts.GetLastVisible(), nullptr);
}

// Looks at a part made on its own, without a list. It already has one measure with key 1 in 4/4,
// treble clef and a final bar, while its number is 0 and its name empty, as the number comes from
// the list that takes it in.
TEST(Part, StartsWithOneMeasureInTrebleClefAndFourFourEndingWithAFinalBarLine)
{
    TestScore score;
    const Spartito part(1);
    ASSERT_EQ(part.GetNumBattute(), 1);
    const Battuta& measure = *part.GetMeasures().At(1);
    EXPECT_EQ(measure.Key(), MeasureKey{1});
    EXPECT_EQ(measure.Position(), 1);
    EXPECT_EQ(measure.GetChiave(0).GetKind(), Kind::CViolino);
    EXPECT_EQ(measure.GetMeter().numerator, 4);
    EXPECT_EQ(measure.GetMeter().denominator, 4);
    EXPECT_EQ(measure.GetBarra().GetKind(), Kind::BFinale);
    EXPECT_TRUE(part.shown);
    EXPECT_EQ(part.GetNumero(), 0);
    EXPECT_TRUE(part.GetNome().empty());
}

// Counts outside 1 to 3 become 1: asking for 0 or 4 staves gives one. Lowering the count hides a
// staff but keeps what it was set to, so the second staff returns with its 6 lines. A count set
// for a staff that is not there yet waits for it.
TEST(Part, HasOneToThreeStaves)
{
    TestScore score;
    Spartito part(2);
    part.SetStaffLines(1, 6);
    for (const auto& [asked, kept] : {std::pair(3, 3), std::pair(0, 1), std::pair(4, 1), std::pair(2, 2)}) {
        part.SetNumPentagrammi(asked);
        EXPECT_EQ(part.GetNumPentagrammi(), kept) << asked;
    }
    EXPECT_EQ(part.GetStaff(1).GetLines(), 6) << "a staff taken away comes back with its lines";
    EXPECT_EQ(Spartito(4).GetNumPentagrammi(), 1);

    // A staff that the part does not have yet keeps the count for when it comes, and the measures keep theirs.
    TestScore two(2);
    Spartito& second = two.Part();
    second.SetStaffLines(1, 6);
    EXPECT_EQ(second.GetStaff(0).GetLines(), 5);
    EXPECT_EQ(two.Measure(1).GetBarra().GetStaffLines(), 5);
    second.SetNumPentagrammi(1);
    second.SetStaffLines(2, 4);
    EXPECT_EQ(second.GetStaff(0).GetLines(), 5) << "not the staff that is there";
    second.SetNumPentagrammi(3);
    EXPECT_EQ(second.GetStaff(1).GetLines(), 6);
    EXPECT_EQ(second.GetStaff(2).GetLines(), 4);
}

// The same end of 3 names a measure in the part of three and none in the part of two, so the
// second part is at its end and the list says so. With the end at 2 both parts still have a
// measure after the range, and the answer is false.
TEST(PartList, AShorterPartReachesItsEndFirst)
{
    TestScore score;
    score.AddPart();
    score.EnsureMeasures(3);
    score.Part(2).GetMeasures().DeleteBattuta(score.Measure(3, 2));
    ViewRange& range = *CurPartitura().range;
    range.first = 1;
    range.end = 3;
    EXPECT_EQ(score.Part(1).GetFirstViewBattuta(), &score.Measure(1));
    EXPECT_EQ(score.Part(1).GetLastViewBattuta(), &score.Measure(3)) << "the measure after the range";
    EXPECT_EQ(score.Part(2).GetLastViewBattuta(), nullptr);
    EXPECT_TRUE(CurPartitura().parts.AnyPartAtEnd());
    range.end = 2;
    EXPECT_FALSE(CurPartitura().parts.AnyPartAtEnd());
}

TEST(PartList, IsEmptiedWholeAndKnowsWhereItsPartsLie)
{
    TestScore score;
    score.AddPart();
    score.editor.Redraw();
    const ListaSpartiti& parts = CurPartitura().parts;
    EXPECT_TRUE(parts.ContainsPoint(score.Measure(1, 2).GetRect().Center()));
    EXPECT_FALSE(parts.ContainsPoint({-500, -500}));

    // A list on its own, apart from the score. Deleting all parts starts the numbers again at 1.
    // Init also empties the list but leaves one part in it, with one staff and one measure, even
    // when the list already held a part of two staves.
    ListaSpartiti other;
    other.AppendPart(std::make_unique<Spartito>());
    other.AppendPart(std::make_unique<Spartito>());
    other.DeleteAllParts();
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(other.AppendPart(std::make_unique<Spartito>()).GetNumero(), 1);
    other.AppendPart(std::make_unique<Spartito>(2));
    other.Init();
    ASSERT_EQ(other.GetCount(), 1);
    EXPECT_EQ(other.GetFirst()->GetNumero(), 1);
    EXPECT_EQ(other.GetFirst()->GetNumPentagrammi(), 1);
    EXPECT_EQ(other.GetFirst()->GetNumBattute(), 1);
}

/// Names what the model hands it, and walks on as a sound writer does.
class SoundWalk : public ScoreMidiWriter {
public:
    // Keeps a line of text for each call in the order in which they come. The walk is split
    // between model and writer: the model calls the method for its own level, and the writer goes
    // on into the next level down.
    std::vector<std::string> seen;

    void WriteSong(const ListaSpartiti& parts) override
    {
        seen.emplace_back("song");
        for (const Spartito& part : parts)
            part.WriteMidi(*this);
    }
    void WritePart(const Spartito& part) override
    {
        seen.push_back("part " + std::to_string(part.GetNumero()));
        part.GetMeasures().WriteMidi(*this);
    }
    void WriteMeasure(const Battuta& measure) override
    {
        seen.push_back("measure " + std::to_string(measure.Position()));
        for (const Layer& layer : measure.GetLayers())
            layer.WriteMidi(*this);
    }
    void WriteLayer(const Layer& layer) override
    {
        seen.push_back("layer " + std::to_string(layer.GetIndex()));
        for (Figura* figure : layer.GetNested())
            figure->WriteMidi(*this);
    }
    void WriteNota(Nota& /*note*/) override { seen.emplace_back("note"); }
    void WriteAccordo(Accordo& /*chord*/) override { seen.emplace_back("chord"); }
    void WritePausa(const Pausa& /*rest*/) override { seen.emplace_back("rest"); }
};

// The order is song, part, measure, layer, figure, with the figures of the first layer before
// those of the second. Layers 0 and 1 are reported in every measure, also where they are empty. A
// chord comes as one call and not as its notes. The second part has two measures, as many as the
// first.
TEST(PartList, HandsItsPartsMeasuresVoicesAndSoundingFiguresToASoundWriter)
{
    TestScore score;
    score.Write("C4/4 C4+E4/4 r/4 G4/4 | D4/1");
    score.Write("E5/1", {.layer = 1});
    score.AddPart();
    score.Write("r/1", {.place = 2});

    SoundWalk walk;
    CurPartitura().parts.WriteMidi(walk);
    EXPECT_THAT(walk.seen, ElementsAre("song", "part 1", "measure 1", "layer 0", "note", "chord", "rest", "note",
                                       "layer 1", "note", "measure 2", "layer 0", "note", "layer 1", "part 2",
                                       "measure 1", "layer 0", "rest", "layer 1", "measure 2", "layer 0", "layer 1"));

    walk.seen.clear();
    Figura().WriteMidi(walk);
    EXPECT_TRUE(walk.seen.empty()) << "a figure that is neither note nor rest adds nothing";
}

}  // namespace
TEST(PartLines, AfterAMeasureThatCannotBeStretchedThePageGoesOnWithNaturalWidths)
{
    TestScore score;
    // Thirty measures of four notes take three lines or more, so the failure on the first line
    // leaves further lines to fill. The number of lines and the end of the range are kept from a
    // normal layout, and the fallback has to give the same.
    std::string text = "C5/4 D5 E5 F5";
    for (int i = 1; i < 30; ++i)
        text += " | C5/4 D5 E5 F5";
    score.Write(text);
    const FirstPartView view(false);
    score.editor.Redraw();
    const std::size_t lines = score.Part().Systems().size();
    const MeasurePosition end = CurPartitura().range->end;
    ASSERT_GE(lines, 3U);

    // By the page of the window, and by the part's own lines.
    for (const bool byPart : {false, true}) {
        // Each round switches line breaking on again, because the fallback of the round before has
        // switched it off. The prompts are emptied too, since exactly one message is expected for
        // each layout, however many lines the page has.
        CurView().LineBreakMode = true;
        score.prompts.messages.clear();
        JustifyColumn(std::array{&score.Measure(1)}, JustificationType::NotSet, 0);
        ViewRange& range = *CurPartitura().range;
        if (byPart) {
            range.first = 1;
            score.Part().LayoutPartPage(GRect({0, 2000}, {999, 1}), false, CurPartitura().setup.screen.first);
            ASSERT_GE(score.Part().Systems().size(), 3U);
            score.Part().GetMeasures().LayoutPage(range, 0, 3, true);
            EXPECT_THAT(score.Part().Systems()[0].GetMeasures(), Not(IsEmpty()));
            EXPECT_THAT(score.Part().Systems()[2].GetMeasures(), Not(IsEmpty()));
            EXPECT_LT(range.end, 31) << "not the whole part";
        } else {
            score.editor.Redraw();
            EXPECT_EQ(score.Part().Systems().size(), lines);
            EXPECT_EQ(range.end, end);
        }
        EXPECT_THAT(score.prompts.messages, ElementsAre("Please Justify score")) << byPart;
        EXPECT_FALSE(CurView().LineBreakMode) << byPart;
    }
}

// Hands symbols of each sort to the part through DrawObject. What does not belong to it, or lies
// on a page that the view does not show, is left alone with the answer false. What is deleted
// takes along what depends on it: a figure its spanners and its syllable, a spanner nothing.
TEST(Part, DeletesASymbolOfItsOwnWhereverItIsAndNothingElse)
{
    TestScore score;
    score.Write("C5+E5/4 D5 E5 F5 | G5/1");
    Spartito& part = score.Part();
    ASSERT_TRUE(part.LinkLyricText("la li lo lu"));
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 2)));
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Figure(1, 1), score.Figure(2, 0)));
    const Casella& shown = part.AddPageBox(std::make_unique<CasellaTxt>(), CurPartitura().range->page);
    const Casella& later = part.AddPageBox(std::make_unique<CasellaTxt>(), CurPartitura().range->page + 1);
    Nota stray(Kind::NSemiminima, 0);
    DrawObject& drawable = part;

    EXPECT_FALSE(drawable.DeleteSym(stray)) << "not its own";
    EXPECT_FALSE(drawable.DeleteSym(later)) << "a box of a page that the view does not show";
    EXPECT_TRUE(drawable.DeleteSym(shown));
    EXPECT_EQ(part.setup.pages.GetPagina(CurPartitura().range->page)->GetCount(), 0);

    // One note of a two-note chord: its slur stays with the note that is left.
    EXPECT_TRUE(drawable.DeleteSym(*score.Figure(1, 0).GetMembers().GetLast()));
    ASSERT_EQ(part.GetSpanners().GetCount(), 2);
    EXPECT_EQ(part.GetSpanners().FindByNumber(1)->GetStartFigure(), &score.Figure(1, 0));

    // A figure takes its spanners and its syllable with it.
    const Figura& second = score.Figure(1, 1);
    EXPECT_TRUE(drawable.DeleteSym(second));
    EXPECT_EQ(part.GetSpanners().GetCount(), 1);
    EXPECT_FALSE(part.GetLyrics().FindByStart(second));
    EXPECT_EQ(part.GetLyrics().GetSyllables().size(), 3U);
    EXPECT_EQ(score.Measure(1).GetNested().size(), 3U);

    EXPECT_TRUE(drawable.DeleteSym(*part.GetSpanners().FindByNumber(1)));
    EXPECT_EQ(part.GetSpanners().GetCount(), 0);
    EXPECT_EQ(score.Measure(1).GetNested().size(), 3U) << "the slur's notes stay";

    // A sign goes through the measure of its figure, which stays.
    Figura& last = score.Figure(2, 0);
    // The accidental belongs to the figure and not to the measure, yet the part finds it and
    // removes just the sign. The figure is counted afterwards, since a deletion that took the sign
    // for its figure would empty the measure.
    const Indicazione& sharp = *last.Attach(std::make_unique<Alterazione>(Kind::Diesis));
    EXPECT_TRUE(drawable.DeleteSym(sharp));
    EXPECT_TRUE(last.GetSigns(SignSlot::Accidental).empty());
    EXPECT_EQ(score.Measure(2).GetNested().size(), 1U);
    score.editor.Redraw();
}

}  // namespace partora
