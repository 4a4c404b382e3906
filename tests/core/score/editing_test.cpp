/*
 * Drives the score editor by whole commands: a command is armed, then a click, a rectangle or the
 * paths inside a received command aim it, and the test reads back the score, the prompts, the log
 * and what was drawn. The current score, view and session are reached through global accessors, so
 * tests set the view first and redraw before they click, because hits go by drawn positions. Local
 * structs with a Provide member stand in as a service while they live. Further groups check
 * lyrics, paging, spacing and page boxes.
 */
#include "base/text.h"
#include "core/graphics/gscreen.h"
#include "core/score/griglia_giust.h"
#include "core/score/justification.h"
#include "core/score/pagina.h"
#include "core/score/score_operations.h"
#include "core/score/score_services.h"
#include "support/score/recording_device.h"
#include "support/score/test_score.h"
#include "symbols/abbellimento.h"
#include "symbols/chiave.h"
#include "symbols/inspector.h"
#include "symbols/spazio.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <span>

namespace partora {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The note commands are numbered on from FirstNote. This one makes a Kind::NSemiminima, which the
// first click test checks.
constexpr Cmd kQuarterNote = Cmd::FirstNote + 3;

// Looks only at the top level of the first layer, where a beamed group is one figure of its own.
// Notes inside a group do not add to the count.
int CountGroups(Battuta& measure)
{
    return static_cast<int>(std::ranges::count(measure.GetLayer(0).GetFigures(), Kind::GruppoNote, &Figura::GetKind));
}

// Steps come in the order of the chord's member list, so a comparison with ElementsAre also checks
// that the notes are kept in order of pitch.
std::vector<int> GetSteps(const Figura& chord)
{
    std::vector<int> steps;
    std::ranges::transform(chord.GetMembers(), std::back_inserter(steps), &Figura::GetStaffStep);
    return steps;
}

// Goes through the layer's nested figures and not through the top-level list that CountGroups()
// reads.
std::vector<int> GetSteps(const Layer& layer)
{
    std::vector<int> steps;
    std::ranges::transform(layer.GetNested(), std::back_inserter(steps), &Figura::GetStaffStep);
    return steps;
}

/// Fills the first part with measures of four quarter notes each.
void WriteQuarterMeasures(TestScore& score, int count)
{
    for (int position = 1; position <= count; ++position)
        score.Write("C5/4 D5 E5 F5", {.from = position});
}

// Records the edits that are announced while it lives. A test declares it after the preparing
// commands, so that only the commands under test are counted.
struct RecordedLog : ActionLog {
    std::vector<EditCommand> commands;
    Provide<ActionLog> provided{*this};

    void NotifyCommand(const EditCommand& command) override { commands.push_back(command); }
};

TEST(Editing, StartingAScoreEmptiesTheLogOfEdits)
{
    struct ClearedLog : ActionLog {
        int cleared = 0;
        Provide<ActionLog> provided{*this};
        void Clear() override { ++cleared; }
    } log;
    Partitura::ClearLog();
    EXPECT_EQ(log.cleared, 1);
    TestScore score;
    score.editor.Reset();
    // Building the score and resetting its editor empty the log once between them, which takes the
    // count from 1 to 2.
    EXPECT_EQ(log.cleared, 2);
}

TEST(Editing, AClickPutsANoteOnTheStaffAndAnotherTakesItAway)
{
    TestScore score;
    RecordedLog log;
    EXPECT_EQ(score.Measure(1).GetBarra().GetKind(), Kind::BFinale);
    // Heights grow upwards. Five staff steps above the measure's origin is where a note of staff
    // step 5 has its head, so the click decides the pitch and the head lands exactly on the
    // clicked height.
    const GPoint click{score.Measure(1).GetRect().Center().x, score.Measure(1).GetPos().y + 5 * kStaffStep};

    ASSERT_TRUE(score.Click(MakeCommand(kQuarterNote), SelectionType::Insertion, SelObjType::Measure, click));
    const Nota& note = score.Note(1, 0);
    EXPECT_EQ(note.GetKind(), Kind::NSemiminima);
    EXPECT_EQ(note.GetStaffStep(), 5);
    // The logged command has been completed with the number that the new note received, 1 for the
    // first figure in an empty layer.
    EXPECT_EQ(log.commands.at(0).ArgV[kArgSequenceNumber], 1);
    const GPoint head = note.GetPos();
    EXPECT_EQ(head.y, click.y);
    EXPECT_TRUE(score.IsInked(head));

    // The deletion is aimed at the drawn head, so it works only because the insertion before it
    // has brought the drawing up to date.
    ASSERT_TRUE(score.Click(MakeCommand(Cmd::Delete), SelectionType::Symbol, SelObjType::Symbol, head));
    EXPECT_TRUE(score.Measure(1).GetLayer(0).IsEmpty());
    EXPECT_FALSE(score.IsInked(head));
}

TEST(Editing, ThePointerShowsTheLedgerLinesThatANoteThereWouldNeed)
{
    TestScore score;
    const int bottom = score.Measure(1).GetIntestazione(0).GetPos().y;
    const int x = score.Measure(1).GetRect().Center().x;
    struct Case {
        int step;
        int line;
        bool drawn;
    };
    // The five lines of the staff stand on steps 0 to 8. Step -2 is the first ledger line below
    // and step 10 the first above, so notes there need one. A note on step 0 needs none, and step
    // 9 rests on top of the staff without reaching the line at 10.
    for (const auto [step, line, drawn] :
         {Case{-2, -2, true}, Case{0, -2, false}, Case{10, 10, true}, Case{9, 10, false}}) {
        const GPoint pointer{x, bottom + step * kStaffStep};
        const GPoint ledger{x, bottom + line * kStaffStep};
        score.editor.DrawLedgerPreview(pointer);
        EXPECT_EQ(score.IsInked(ledger), drawn) << "step " << step;
        // The same call with the same pointer takes the preview away again. Calls therefore have
        // to come in pairs, or a ledger line stays on the screen.
        score.editor.DrawLedgerPreview(pointer);
        EXPECT_FALSE(score.IsInked(ledger)) << "step " << step;
    }
}

TEST(Editing, BeamsComeWhenTheMeasureIsFullAndGoWhenItIsNot)
{
    TestScore score;
    score.Write("C5/8 D5 E5 F5 G5 F5 E5 D5");
    EXPECT_EQ(CountGroups(score.Measure(1)), 4) << "one for each beat";
    // The deleted figure is addressed by its index counted through the beamed groups: 7 is the
    // last of eight eighths.
    ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, 7)));
    // The difference is counted in quarters: one eighth too few gives -0.5. GetDuration() counts
    // in whole notes instead, where a dotted quarter is 0.375.
    EXPECT_EQ(score.Measure(1).GetTimeDifferences()[0], -0.5F);
    EXPECT_EQ(CountGroups(score.Measure(1)), 0);
    // The eighth fills the measure again, and the four groups come back without a command of their
    // own for beaming.
    score.Write("C5/8");
    EXPECT_EQ(CountGroups(score.Measure(1)), 4);
}

TEST(Editing, AClickBesideTheMusicNamesWhatTheCommandLookedFor)
{
    struct Case {
        Cmd command;
        const char* missing;
        const char* method;
    };
    for (const auto& [command, missing, method] :
         {Case{Cmd::AddPart, "Part_not_found", "ImmediateSel()"},
          Case{Cmd::Label, "Measure_not_found", "ImmediateSel()"},
          Case{Cmd::FirstClef, "Measure_not_found", "ImmediateSel()"},
          Case{Cmd::DeleteFigureColumn, "Nothing_found_at_this_place", "DoCommandDelColFig()"},
          Case{Cmd::Inspect, "Nothing_found_at_this_place", "ImmediateSel()"}}) {
        TestScore score;
        score.editor.Redraw();
        // The point lies outside the music on both axes, so nothing can be hit at any level. Only
        // the first message is checked, because the click's own report may follow it.
        EXPECT_FALSE(
            score.Click(MakeCommand(command, {}, "A"), SelectionType::Symbol, SelObjType::Measure, {-50, -50}));
        ASSERT_FALSE(score.prompts.messages.empty());
        EXPECT_THAT(score.prompts.messages.front(), testing::AllOf(HasSubstr(missing), HasSubstr(method)))
            << static_cast<int>(command);
    }
}

TEST(Editing, AnInsertionClickedWhereNoMeasureTakesItDoesNothingAndIsNoFault)
{
    TestScore score;
    score.editor.Redraw();
    const std::string before = Describe(CurPartitura());
    // The insertion is answered as done although nothing went in. A caller cannot conclude from
    // true that the score has changed; the comparison of the descriptions shows that it has not.
    EXPECT_TRUE(score.Click(MakeCommand(kQuarterNote), SelectionType::Insertion, SelObjType::Measure, {-50, -50}));
    EXPECT_THAT(score.prompts.messages, IsEmpty());
    EXPECT_EQ(Describe(CurPartitura()), before);
}

TEST(Editing, ACommandCarriesAtMostTwoHundredCharactersOfText)
{
    TestScore score;
    // One below the limit, the limit itself and well above it: 199 and 200 characters stay whole,
    // 250 are cut to their first 200.
    for (const std::size_t length : {199U, 200U, 250U}) {
        score.editor.SetCommand(MakeCommand(Cmd::Load, {}, std::string(length, 'x')));
        EXPECT_EQ(score.editor.GetCommand().Text, std::string(std::min<std::size_t>(length, 200), 'x')) << length;
    }
}

TEST(Editing, ACommandWithoutATextKeepsTheTextBeforeItWhereAnEmptyTextReplacesIt)
{
    TestScore score;
    score.editor.SetCommand(MakeCommand(Cmd::Load, {}, "fuga.vds"));
    EditCommand untexted = MakeCommand(Cmd::Save);
    // The flag tells a command that brings no text from one whose text is empty. Without it the
    // second could not clear a text left from before.
    untexted.HasText = false;
    score.editor.SetCommand(untexted);
    EXPECT_EQ(score.editor.GetCommand().CommandId, Cmd::Save);
    EXPECT_EQ(score.editor.GetCommand().Text, "fuga.vds");
    // The stored command took over the text of the command before it, so it is marked as having
    // one, although the command just set was marked as having none.
    EXPECT_TRUE(score.editor.GetCommand().HasText);
    score.editor.SetCommand(MakeCommand(Cmd::Save, {}, ""));
    EXPECT_EQ(score.editor.GetCommand().Text, "");
}

TEST(Editing, APathNamesTheLevelOfItsInnermostFigureAndClearingItKeepsTheThirdPath)
{
    TestScore score;
    // The two eighths are beamed, so the layer holds a note, a chord, a group and a rest. Inside
    // the group stand a note and a chord, which gives paths of three depths.
    score.Write("C4/4 C4+E4/4 C4/8 D4+F4/8 r/4");
    ASSERT_TRUE(score.Figure(1, 2).GetContainer());
    const Figura& group = *score.Figure(1, 2).GetContainer();
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    const Figura& chordInGroup = *group.GetMembers().GetAt(1);
    // The level grows by one for each figure that holds the target. A note or a group directly in
    // the layer has 4, a note of a chord or a chord in a group has 5, and a note of the chord in
    // the group has 6.
    for (const auto& [figure, level] : {std::pair<const Figura*, int>{&score.Figure(1, 0), 4},
                                        {score.Figure(1, 1).GetMembers().GetFirst(), 5},
                                        {&group, 4},
                                        {&chordInGroup, 5},
                                        {chordInGroup.GetMembers().GetFirst(), 6}})
        EXPECT_EQ(figure->GetPath().level, level) << ToInt(figure->GetKind());
    EXPECT_EQ(score.Measure(1).GetPath().level, 0);

    EditCommand command = MakeCommand(Cmd::Slur);
    command.Path1 = command.Path3 = chordInGroup.GetPath();
    command.Path2 = group.GetPath();
    // Only the first two paths are reset here. EditCommand::Clear(), checked further below, resets
    // the third one as well.
    ClearCommandArgs(command);
    EXPECT_EQ(command.Path1, SelectionPath());
    EXPECT_EQ(command.Path2, SelectionPath());
    EXPECT_EQ(command.Path3, chordInGroup.GetPath());
}

TEST(Editing, ACopiedCommandKeepsEveryFieldAndTwoHundredCharactersOfItsText)
{
    SelectionPath path;
    path.part = 2;
    path.container = PathContainer::Spanners;
    path.symbol = 7;
    // The text lengths lie just below the limit, at it and beyond it, and the last must arrive cut
    // to 200 characters. The other fields are filled with values that differ from their defaults,
    // so that a field left out of the copy shows.
    for (const std::size_t length : {std::size_t{199}, std::size_t{200}, std::size_t{260}}) {
        EditCommand source = MakeCommand(Cmd::Slur, {{kArgColor, 3}, {14, -5}}, std::string(length, 'x'));
        source.SelectionType = SelectionType::TwoClicks;
        source.SelObjType = SelObjType::Figure;
        source.Path1 = source.Path2 = source.Path3 = path;
        source.IsUndo = true;
        EditCommand copy;
        CopyEditCommand(copy, source);
        EXPECT_EQ(copy.Text.size(), std::min<std::size_t>(length, 200)) << length;
        // The length has been checked by now, and the copy's text may be the shorter one. Setting
        // it equal lets the tuples below compare the fields in one go.
        copy.Text = source.Text;
        EXPECT_EQ(std::tie(copy.CommandId, copy.SelectionType, copy.SelObjType, copy.Path1, copy.Path2, copy.Path3,
                           copy.ArgV, copy.Text, copy.IsUndo),
                  std::tie(source.CommandId, source.SelectionType, source.SelObjType, source.Path1, source.Path2,
                           source.Path3, source.ArgV, source.Text, source.IsUndo));
    }
}

TEST(Editing, ClearingACommandKeepsOnlyItsNumberAndHowItIsAimed)
{
    SelectionPath path;
    path.part = 1;
    path.container = PathContainer::Measures;
    path.layer = 1;
    path.level = 4;
    EditCommand command = MakeCommand(Cmd::Slur);
    command.Path1 = command.Path2 = command.Path3 = path;
    command.SelectionType = SelectionType::Symbol;
    command.SelObjType = SelObjType::Figure;
    // Each argument gets a value other than zero, so a slot that clearing leaves out would show in
    // the comparison with a fresh array.
    command.ArgV.fill(5);
    command.Text = "Allegro";
    command.IsUndo = true;

    command.Clear();
    EXPECT_EQ(command.Path1, SelectionPath());
    EXPECT_EQ(command.Path2, SelectionPath());
    EXPECT_EQ(command.Path3, SelectionPath());
    EXPECT_EQ(command.ArgV, decltype(command.ArgV){});
    EXPECT_EQ(command.Text, "");
    EXPECT_FALSE(command.IsUndo);
    // The number of the command and the way it is aimed outlive the clearing. A cleared command is
    // therefore still armed for the same kind of click.
    EXPECT_EQ(command.CommandId, Cmd::Slur);
    EXPECT_EQ(command.SelectionType, SelectionType::Symbol);
    EXPECT_EQ(command.SelObjType, SelObjType::Figure);
}

TEST(Editing, ACommandThatTakesNoClickIsRefusedByOne)
{
    // The first is refused and yet answered as done, the second refused.
    for (const auto& [type, answer] :
         {std::pair{SelectionType::Immediate, true}, std::pair{SelectionType::Unclicked, false}}) {
        TestScore score;
        score.editor.Redraw();
        const std::string before = Describe(CurPartitura());
        // The answer differs with the way of aiming, yet both cases give the same report and leave
        // the score alone. The message and not the return value is what tells the user.
        EXPECT_EQ(score.Click(MakeCommand(Cmd::FirstNote), type, SelObjType::Measure, {20, -9}), answer);
        ASSERT_FALSE(score.prompts.messages.empty());
        EXPECT_THAT(score.prompts.messages.front(),
                    testing::AllOf(HasSubstr("Command_not_applicable_here"), HasSubstr("DoCommand()")));
        EXPECT_EQ(Describe(CurPartitura()), before);
    }
}

TEST(Editing, DeletingASymbolThatNoPartBracketOrPageHoldsIsAFaultOfTheCommand)
{
    TestScore score;
    RecordedLog log;
    // Belongs to no layer, part, bracket or page, so no owner can be found that would delete it.
    Spazio stray;
    EditCommand deletion = MakeCommand(Cmd::Delete);
    EXPECT_FALSE(score.editor.DeleteSym({.object = &stray}, deletion));
    EXPECT_THAT(score.prompts.messages, ElementsAre(AllOf(HasSubstr("Command_not_carried_out"), HasSubstr("Partitura"),
                                                          HasSubstr("DeleteSym()"))));
    // A deletion that fails is not logged; otherwise the log would tell of an edit that did not
    // take place.
    EXPECT_THAT(log.commands, IsEmpty());
}

TEST(Editing, CopiesOfMeasuresAndSplitsOfPartsSayWhyTheyCannotBeMade)
{
    // One part of two staves, which is what makes its measures multistaff and the copies below
    // refused.
    TestScore score(2);
    score.EnsureMeasures(2);
    score.Apply(MakeCommand(Cmd::PasteMeasureColumn), score.Measure(1));
    score.Apply(MakeCommand(Cmd::CopySingleMeasure), score.Measure(1));
    score.Apply(MakeCommand(Cmd::PasteSingleMeasure), score.Measure(2));
    score.Apply(MakeCommand(Cmd::CopyMeasureColumn), score.Measure(1));
    // The four messages follow the four commands. The refused copy of a single measure leaves
    // nothing to paste, so the paste after it asks for a copy first.
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("Warning! Use Copy Measure Column first", "Sorry, I cannot copy a multistaff measure",
                            "Warning! Use Copy Single Measure first", "Sorry, I cannot copy multistaff measures"));

    score.prompts.messages.clear();
    score.prompts.captions.clear();
    // The first argument is the place after which the new part goes in, with 0 standing for the
    // top. The flute therefore comes to place 2 and the piano to place 3, the place that the music
    // below is written to.
    Spartito& single = AddPart(1, 1, "Flute");
    EXPECT_FALSE(SplitPartByLayer(single));
    EXPECT_FALSE(DisjoinStaves(single));
    // The first layer of the piano has a note on its lower staff.
    Spartito& piano = AddPart(2, 2, "Piano");
    // Both notes go into the same layer, one on the upper staff and one on the lower. Such a layer
    // cannot be given to either staff alone, so the staves have to stay together.
    score.Write("C5/1", {.place = 3});
    score.Write("C4/1", {.place = 3, .staff = 1});
    EXPECT_FALSE(DisjoinStaves(piano));
    EXPECT_EQ(CurPartitura().parts.GetCount(), 3);
    EXPECT_THAT(score.prompts.messages, ElementsAre("Impossible to split\nonly one layer is present",
                                                    "Impossible to disjoin\nonly one staff is present",
                                                    "Impossible to disjoin\nlayers through staves"));
    EXPECT_THAT(score.prompts.captions, ElementsAre("Information", "Information", "Information"));
}

TEST(Editing, TheScoreCombinesItsPartsByTheirPlacesAndThenShowsTheTop)
{
    TestScore score(1, "Voice");
    score.AddPart(1, "Voice");
    score.EnsureMeasures(3);
    const std::string before = Describe(CurPartitura());
    // A negative index stands for no part. With nothing named, the join is refused and the score
    // keeps its description.
    EXPECT_FALSE(score.editor.JoinParts(-1, -1, -1));
    EXPECT_FALSE(Partitura::CanMerge(0, 5));
    EXPECT_FALSE(score.editor.MergeParts(0, 5));
    EXPECT_EQ(Describe(CurPartitura()), before) << "nothing named, nothing changed";

    // The view is moved away from the first measure on purpose. Only then does the 1 after the
    // join show that the view was brought back to the top.
    CurPartitura().range->first = 3;
    // Parts are named by their index from 0, and -1 leaves the third place unused. Two parts of
    // one staff each become one part of two staves.
    ASSERT_TRUE(score.editor.JoinParts(1, 0, -1));
    ASSERT_EQ(CurPartitura().parts.GetCount(), 1);
    EXPECT_EQ(score.Part().GetNumPentagrammi(), 2);
    EXPECT_EQ(CurPartitura().range->first, 1);

    CurPartitura().range->first = 2;
    ASSERT_TRUE(score.editor.DisjoinStaves(score.Part()));
    EXPECT_EQ(CurPartitura().parts.GetCount(), 2);
    EXPECT_EQ(CurPartitura().range->first, 1);
    EXPECT_TRUE(Partitura::CanMerge(0, 1));
    EXPECT_FALSE(score.editor.SplitPartByLayer(score.Part())) << "one layer";
}

TEST(Editing, APartGoesInAfterItsReferenceOrAfterThePartBeforeIt)
{
    TestScore score(1, "A");
    score.AddPart(1, "B");
    const auto names = [] {
        std::string order;
        for (const Spartito& part : CurPartitura().parts)
            order += part.GetNome();
        return order;
    };
    // With true the new part goes above the one referred to, with false below it. Putting C above
    // B means putting it after A; D has no part before it and becomes the first.
    Partitura::InsertPart(std::make_unique<Spartito>(1, "C"), score.Part(2), true);
    EXPECT_EQ(names(), "ACB");
    Partitura::InsertPart(std::make_unique<Spartito>(1, "D"), score.Part(1), true);
    EXPECT_EQ(names(), "DACB") << "above the first is at the top";
    Partitura::InsertPart(std::make_unique<Spartito>(1, "E"), score.Part(4), false);
    EXPECT_EQ(names(), "DACBE");
}

TEST(Editing, TheScoreCopiesMeasuresByIdentifierOrByNumberAndRefusesAPasteWithoutACopy)
{
    TestScore score(2);
    score.EnsureMeasures(2);
    // The static calls work on the current score. The identifiers of part and measure are passed
    // by key, whereas the column commands take the position of a measure counted from 1.
    EXPECT_FALSE(Partitura::PasteMeasureColumn(1));
    EXPECT_FALSE(Partitura::CopySingleMeasure(score.Part().GetNumero(), score.Measure(1).Key()));
    EXPECT_FALSE(Partitura::PasteSingleMeasure(score.Part().GetNumero(), score.Measure(2).Key()));
    EXPECT_FALSE(Partitura::CopyMeasureColumn(1));
    EXPECT_FALSE(Partitura::CopyMeasureColumn(9)) << "no such measure, and nothing said";
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("Warning! Use Copy Measure Column first", "Sorry, I cannot copy a multistaff measure",
                            "Warning! Use Copy Single Measure first", "Sorry, I cannot copy multistaff measures"));
    // Without a copy, a paste says so before it looks for its measure.
    score.prompts.messages.clear();
    EXPECT_FALSE(Partitura::PasteMeasureColumn(9));
    EXPECT_FALSE(Partitura::PasteSingleMeasure(score.Part().GetNumero(), MeasureKey{99}));
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("Warning! Use Copy Measure Column first", "Warning! Use Copy Single Measure first"));

    // The second score becomes the current one, and the static calls below act on it. Its only
    // part has one staff, so the copy that was refused above is accepted here.
    TestScore flat;
    flat.EnsureMeasures(2);
    EXPECT_TRUE(Partitura::CopySingleMeasure(flat.Part().GetNumero(), flat.Measure(2).Key()));
    EXPECT_EQ(CurSession().copiedMeasure.Get(), &flat.Measure(2));
    EXPECT_FALSE(Partitura::CopyMeasureColumn(9));
    // A failed copy empties the memory as well. A paste after it must not bring back a measure
    // that the user copied earlier.
    EXPECT_EQ(CurSession().copiedMeasure.Get(), nullptr) << "a copy that finds nothing forgets the last";
}

TEST(PageBoxes, TheScoreCutsOrCopiesABoxOfAnyOfItsFirstTenPagesAndPlacesACopyAtAClick)
{
    TestScore score;
    ListaPagine& pages = CurPartitura().setup.pages;
    // The pages 7 and 1 are within the first ten and page 11 is not. That is why the box on page
    // 11 cannot be cut although it exists.
    Casella& far = pages.AddCasella(std::make_unique<CasellaTxt>(), 7);
    Casella& near = pages.AddCasella(std::make_unique<CasellaTxt>(), 1);
    Casella& beyond = pages.AddCasella(std::make_unique<CasellaTxt>(), 11);
    EXPECT_FALSE(Partitura::PlaceBox({10, 10})) << "no box is being moved";
    EXPECT_FALSE(Partitura::CutBox(beyond));
    // Copying leaves the box on its page, whereas the cut two lines below takes it away. Both fill
    // the session's copied box, and the later one counts.
    EXPECT_TRUE(Partitura::CopyBox(near));
    EXPECT_EQ(pages.GetPagina(1)->GetCount(), 1);
    EXPECT_TRUE(Partitura::CutBox(far));
    EXPECT_EQ(pages.GetPagina(7)->GetCount(), 0);
    ASSERT_TRUE(CurSession().copiedBox);
    EXPECT_TRUE(Partitura::PlaceBox({10, 10}));
    // The page shown is the first, which still holds the box that was only copied. The box put
    // down there makes two.
    EXPECT_EQ(pages.GetPagina(CurPartitura().range->page)->GetCount(), 2);
    EXPECT_TRUE(CurSession().copiedBox) << "it can be placed again";
}

TEST(PageBoxes, APageIsMadeOnlyWhenAskedForAndAMissingPageDrawsFindsAndGivesUpNothing)
{
    TestScore score;
    ListaPagine pages;
    EXPECT_TRUE(pages.GetPages().empty());
    // The second argument decides whether a page that does not exist is made. With false the call
    // is a pure look-up and answers null.
    EXPECT_EQ(pages.GetPagina(4, false), nullptr);
    EXPECT_TRUE(pages.GetPages().empty()) << "looking makes no page";
    Pagina* fourth = pages.GetPagina(4, true);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->GetNumber(), 4);
    const Pagina* second = pages.GetPagina(2, true);
    EXPECT_EQ(second, &pages.GetPages().back()) << "a new page goes at the end";
    EXPECT_EQ(pages.GetPagina(4, true), fourth);

    auto made = std::make_unique<CasellaTxt>();
    EXPECT_EQ(std::tuple(made->height, made->width), std::tuple(10, 10));
    const Extents extents = made->GetExtents();
    EXPECT_EQ(std::tuple(extents.up, extents.right, extents.down, extents.left), std::tuple(10, 10, 0, 0));
    made->SetText("Fine");
    const std::unique_ptr<Casella> copy = made->Clone();
    ASSERT_NE(dynamic_cast<CasellaTxt*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetContent(), "Fine");

    Casella& box = pages.AddCasella(std::move(made), 4);
    box.MoveTo({100, 100});
    // From here on it records the text that is drawn. A page that does not exist draws nothing,
    // where page 4 draws the text of its single box.
    RecordingDevice device;
    pages.DrawPagina(9);
    EXPECT_TRUE(device.texts.empty());
    pages.DrawPagina(4);
    EXPECT_THAT(device.texts, ElementsAre("Fine"));

    // Where a box is hit is where it was last drawn.
    const GPoint inside = box.GetRect().Center();
    EXPECT_EQ(pages.FindCasella(inside, 4), &box);
    EXPECT_EQ(pages.FindCasella(inside, 9), nullptr);
    EXPECT_EQ(pages.FindCasella(inside + GPoint{500, 500}, 4), nullptr);

    // The box exists, but not on the page named, so it stays where it is. The count of page 4
    // further down confirms that neither refused removal took it away.
    EXPECT_EQ(pages.RemoveCasella(&box, 9), nullptr);
    EXPECT_EQ(pages.RemoveCasella(copy.get(), 4), nullptr) << "a box that is not on the page";
    EXPECT_EQ(pages.GetPagina(4, false)->GetCount(), 1);
    // The page gives up its ownership to the caller. The returned pointer is a temporary, so the
    // box is destroyed at the end of the statement and its reference must not be used afterwards.
    EXPECT_EQ(pages.RemoveCasella(&box, 4).get(), &box);
    EXPECT_EQ(pages.GetPagina(4, false)->GetCount(), 0);

    // A page alone is the first, and answers a small square of its own.
    const Pagina page;
    const Extents own = page.GetExtents();
    EXPECT_EQ(std::tuple(page.GetNumber(), own.up, own.right, own.down, own.left), std::tuple(1, 20, 20, 0, 0));
    Pagina& later = *pages.GetPagina(2, false);
    for (const char* text : {"Andante", "cantabile"}) {
        auto line = std::make_unique<CasellaTxt>();
        line->SetText(text);
        later.InsertEnd(std::move(line));
    }
    device.texts.clear();
    pages.DrawPagina(2);
    EXPECT_THAT(device.texts, ElementsAre("Andante", "cantabile"));
    // Deleting works by identity: the first box of the page goes and the second one moves up. The
    // clone has the same type but stands on no page, so it is refused.
    EXPECT_TRUE(later.DeleteSym(*later.GetFirst()));
    EXPECT_FALSE(later.DeleteSym(*copy)) << "a box of no page";
    EXPECT_EQ(later.GetFirst()->GetContent(), "cantabile");
}

TEST(Editing, ASecondClickThatFindsNothingLeavesTheFirstInPlace)
{
    TestScore score;
    score.AddPart();
    score.editor.Redraw();
    // The number of brackets is taken as a difference, so the test does not depend on brackets
    // that the score may already have.
    const auto count = [] { return std::ranges::distance(CurPartitura().brackets); };
    const auto before = count();
    score.editor.SetCommand({Cmd::AddBracket, SelectionType::TwoClicks, SelObjType::Part});
    // A first click that is accepted also answers false, because nothing has been carried out yet.
    // The list of messages makes the difference: only the second click, which hit nothing, has
    // added one.
    EXPECT_FALSE(score.editor.DoCommand(score.Measure(1, 1).GetRect().Center()));
    EXPECT_FALSE(score.editor.DoCommand({-50, -50}));
    EXPECT_THAT(score.prompts.messages, ElementsAre(HasSubstr("TwoSel()")));
    // The first click still counts after the miss, so this third click completes the command as
    // its second one.
    EXPECT_TRUE(score.editor.DoCommand(score.Measure(1, 2).GetRect().Center()));
    EXPECT_EQ(count(), before + 1);

    score.editor.SetCommand({static_cast<Cmd>(24)});
    EXPECT_FALSE(score.editor.DoCommandImmediate());
    EXPECT_THAT(score.prompts.messages.back(), HasSubstr("Command_not_applicable_here"));
}

TEST(Editing, ASecondClickAfterTheFirstClicksPartHasGoneFindsNoPart)
{
    TestScore score;
    score.AddPart();
    score.Write("C5/4 D5 E5 F5", {.place = 1});
    score.Write("C5/4 D5 E5 F5", {.place = 2});
    score.editor.Redraw();
    EditCommand slur = MakeCommand(Cmd::Slur, {{kArgValue, 3}});
    slur.SelectionType = SelectionType::TwoClicks;
    slur.SelObjType = SelObjType::Figure;
    score.editor.SetCommand(slur);
    // The arguments are the measure, the figure, the layer and the place of the part: the first
    // note of the second part takes the first click.
    EXPECT_FALSE(score.editor.DoCommand(score.Note(1, 0, 0, 2).GetRect().Center()));
    // The command still holds a path into the part that goes here. The next click has to look the
    // part up again and must not rely on what the first one found.
    DeletePart(score.Part(2));
    score.editor.Redraw();

    EXPECT_FALSE(score.editor.DoCommand(score.Note(1, 1).GetRect().Center()));
    EXPECT_THAT(score.prompts.messages,
                ElementsAre(AllOf(HasSubstr("Part_not_found"), HasSubstr("Partitura"), HasSubstr("DoCommandInterv()")),
                            HasSubstr("TwoSel()")));
    // No half of a slur is left behind in the remaining part, although the second click did hit a
    // note there.
    EXPECT_EQ(score.Part().GetSpanners().GetCount(), 0);
}

TEST(Editing, AStepForwardFromTheLastMeasureLeavesTheViewWhereItWas)
{
    TestScore score;
    score.AddPart();
    score.EnsureMeasures(2);
    score.editor.Redraw();
    EXPECT_TRUE(score.editor.ScrollForward());
    EXPECT_EQ(CurPartitura().range->first, 2);
    // Two measures are all there are, so the step is refused and the first measure shown stays 2.
    // The step back afterwards starts from there and not from a position beyond the end.
    EXPECT_FALSE(score.editor.ScrollForward());
    EXPECT_EQ(CurPartitura().range->first, 2);
    EXPECT_TRUE(score.editor.ScrollBack());
    EXPECT_EQ(CurPartitura().range->first, 1);
}

TEST(Editing, TheFirstOfTwoClicksHighlightsItsSymbolUntilTheSelectionMovesOn)
{
    TestScore score;
    score.EnsureMeasures(3);
    score.Write("C5/4 D5 E5 F5");
    score.editor.Redraw();
    Nota& first = score.Note(1, 0);
    Nota& second = score.Note(1, 1);
    // A colour of its own, different from the one that notes have by default. Only so can the test
    // tell a restored colour from one that was merely set back to the default.
    first.SetColor(Color::Green);
    const auto click = [&](const Figura& figure) { return score.editor.DoCommand(figure.GetRect().Center()); };
    EditCommand slur = MakeCommand(Cmd::Slur, {{kArgValue, 3}});
    slur.SelectionType = SelectionType::TwoClicks;
    slur.SelObjType = SelObjType::Figure;

    score.editor.SetCommand(slur);
    EXPECT_FALSE(click(first));
    EXPECT_EQ(first.GetColor(), kHighlightColor);
    EXPECT_THAT(score.editor.GetSelection(), ElementsAre(&first));
    score.editor.Redraw();
    EXPECT_EQ(first.GetColor(), kHighlightColor) << "a redraw shows it highlighted still";
    // The colour is given back before the slur is made. A command that read the highlight as the
    // note's colour would pass it on to the score.
    EXPECT_TRUE(click(second));
    EXPECT_EQ(first.GetColor(), Color::Green) << "the command found it in its own colour";
    EXPECT_THAT(score.editor.GetSelection(), IsEmpty());

    // A first click given up, by another command or by moving the view, takes its highlight with it.
    const std::function<void()> movesOn[] = {
        [&] { score.editor.SetCommand(MakeCommand(Cmd::Staccato)); },
        [&] { score.editor.ClearCommand(); },
        [&] { EXPECT_TRUE(score.editor.ScrollForward()); },
    };
    // Each way of giving up is tried on a fresh first click. The view returns to the top before
    // it, because the last way scrolls the note away from the start of the view.
    for (const auto& moveOn : movesOn) {
        score.editor.GotoTop();
        score.editor.SetCommand(slur);
        EXPECT_FALSE(click(second));
        ASSERT_EQ(second.GetColor(), kHighlightColor);
        moveOn();
        EXPECT_EQ(second.GetColor(), kForeColor);
        EXPECT_THAT(score.editor.GetSelection(), IsEmpty());
    }
}

TEST(Editing, BeamingCountsTheMeasuresOfOnePartAndThePartsOfAll)
{
    TestScore score;
    score.EnsureMeasures(25);
    score.prompts.progress.clear();
    score.prompts.progressTotals.clear();
    // Part 0 stands for all parts. Progress is then told by the part, starting at 0 and naming
    // each part as it is done, so one part gives two messages.
    AutoBeam({.first = 1, .last = 25, .part = 0}, true);
    EXPECT_THAT(score.prompts.progress, ElementsAre("Beaming... Part 0", "Part 1")) << "all parts, though only one";
    score.AddPart();
    score.AddPart();
    score.EnsureMeasures(25);
    score.prompts.progress.clear();
    AutoBeam({.first = 1, .last = 25, .part = 2}, true);
    // With one part chosen, progress is told by the measure, at each tenth one: 25 measures give
    // 0, 10 and 20.
    EXPECT_THAT(score.prompts.progress, ElementsAre("Beaming... Measure 0", "Measure 10", "Measure 20"));
    EXPECT_THAT(score.prompts.progressTotals, ElementsAre(1, 25)) << "the parts, then the measures";
    score.prompts.progress.clear();
    AutoStems({.first = 1, .last = 25, .part = 0});
    // Three parts give four messages, because the opening one for 0 comes before the first part.
    EXPECT_THAT(score.prompts.progress, ElementsAre("Deciding Up/Down... Part 0", "Part 1", "Part 2", "Part 3"));
    score.prompts.progress.clear();
    // One measure of one part is too little to show progress for. The same measure taken over all
    // parts, two calls further down, is counted by the part again.
    AutoBeam({.first = 3, .last = 3, .part = 2, .single = true}, true);
    AutoStems({.first = 3, .last = 3, .part = 2, .single = true});
    EXPECT_THAT(score.prompts.progress, IsEmpty()) << "the single measure of one part is done at once";
    AutoStems({.first = 3, .last = 3, .part = 0, .single = true});
    EXPECT_THAT(score.prompts.progress, ElementsAre("Deciding Up/Down... Part 0", "Part 1", "Part 2", "Part 3"));
    score.prompts.progress.clear();
    score.prompts.progressTotals.clear();
    // A last measure of 0 means up to the end. Columns 23 to 25 are three steps, and each message
    // after the opening one names the position following the column just done: 24, 25 and 26.
    Justify({.first = 23, .last = 0}, JustificationType::Linear, 100);
    EXPECT_THAT(score.prompts.progress,
                ElementsAre("Justifying... Measure 0", "Measure 24", "Measure 25", "Measure 26"));
    EXPECT_THAT(score.prompts.progressTotals, ElementsAre(3)) << "columns 23 to 25";
}

TEST(Editing, TheScoreBeamsAndTurnsStemsOverTheRangeThatTheUserChooses)
{
    struct : ScoreDialogs {
        std::optional<MeasureRange> range;
        std::optional<std::pair<MeasureRange, bool>> ChooseBeamingRange() override
        {
            // No range set means that the user gave the dialog up, which ends the command before
            // any progress is shown. The false beside the range asks for beams to be taken away
            // and not made.
            return range ? std::optional(std::pair(*range, false)) : std::nullopt;
        }
        std::optional<MeasureRange> ChooseStemRange() override { return range; }
    } dialogs;
    const Provide<ScoreDialogs> provided(dialogs);
    TestScore score;
    score.Write("C5/8 D5 E5 F5 G5 A5 B5 C6");
    ASSERT_TRUE(score.Figure(1, 0).GetContainer()) << "beamed as it was written";
    score.prompts.progress.clear();
    EXPECT_FALSE(Partitura::AutoBeam());
    EXPECT_FALSE(Partitura::AutoStems());
    EXPECT_THAT(score.prompts.progress, testing::IsEmpty());
    dialogs.range = MeasureRange{.first = 1, .last = 1, .part = 1};
    EXPECT_TRUE(Partitura::AutoBeam());
    EXPECT_FALSE(score.Figure(1, 0).GetContainer()) << "its beams taken away";
    EXPECT_TRUE(Partitura::AutoStems());
    // The range is a single measure of one part but not marked as single, so each of the two
    // commands still opens its progress once.
    EXPECT_THAT(score.prompts.progress, ElementsAre("Beaming... Measure 0", "Deciding Up/Down... Measure 0"));
}

TEST(Editing, JustifyingReachesTheLongestPartAndInAPartViewOnlyThatPart)
{
    TestScore score;
    score.EnsureMeasures(8);
    score.AddPart();
    score.EnsureMeasures(8);
    // Measures added through the part's own list go into that part alone. This gives the two parts
    // different lengths, 8 and 10 measures.
    while (score.Part(2).GetNumBattute() < 10)
        score.Part(2).GetMeasures().AddBattuta(score.Part(2).GetNumBattute() + 1);
    ASSERT_EQ(score.Part(1).GetNumBattute(), 8);
    ASSERT_EQ(score.Part(2).GetNumBattute(), 10);
    score.prompts.progress.clear();
    Justify({.first = 3, .last = 0}, JustificationType::Linear, 150);
    // Nine messages are the opening one and one for each of the eight columns. The range reaches
    // measure 10, although the first part ends at 8.
    EXPECT_EQ(score.prompts.progress.size(), 9U) << "columns 3 to 10";
    for (const int place : {1, 2}) {
        EXPECT_EQ(score.Measure(2, place).GetCurMainJust(), 0) << place;
        for (MeasurePosition position = 3; position <= score.Part(place).GetNumBattute(); ++position) {
            EXPECT_EQ(score.Measure(position, place).GetCurMainJustType(), JustificationType::Linear) << position;
            EXPECT_EQ(score.Measure(position, place).GetCurMainJust(), 150) << position;
        }
    }

    ViewState part = CurView();
    part.ShowPart(2);
    {
        // The view of the second part is in force only inside this block. After it, the checks
        // read the values from the view that was there before.
        const ViewGuard inPart(part);
        Justify({.first = 1, .last = 0}, JustificationType::Logarithmic, 3);
    }
    for (MeasurePosition position = 1; position <= 10; ++position) {
        EXPECT_EQ(score.Measure(position, 2).GetCurPartJust(), 3) << position;
        // A measure keeps one justification for the full score and one for the view of its part.
        // Justifying in the part view changes the second and leaves the first: 0 for measures 1
        // and 2, which the call before did not touch, and 150 for the others.
        EXPECT_EQ(score.Measure(position, 2).GetCurMainJust(), position < 3 ? 0 : 150) << position;
    }
    EXPECT_EQ(score.Measure(1).GetCurPartJust(), 0) << "the part that the view does not show";

    // A range that ends beyond the longest part counts every column that it names, measures or none.
    score.prompts.progress.clear();
    score.prompts.progressTotals.clear();
    // Measures 9 to 12 are four columns although the longest part ends at 10. Progress runs over
    // the columns asked for, and the two empty ones change nothing.
    Justify({.first = 9, .last = 12}, JustificationType::Linear, 170);
    EXPECT_THAT(score.prompts.progressTotals, ElementsAre(4));
    EXPECT_THAT(score.prompts.progress,
                ElementsAre("Justifying... Measure 0", "Measure 10", "Measure 11", "Measure 12", "Measure 13"));
    EXPECT_EQ(score.Measure(10, 2).GetCurMainJust(), 170);
    EXPECT_EQ(score.Measure(8, 1).GetCurMainJust(), 150);
}

TEST(Editing, AColumnPassesOverThePartsWithoutTheMeasureAndAPartViewTakesItsFirstEntry)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    score.AddPart();
    score.AddPart();
    score.Write("E4/2 F4", {.place = 3});
    const double untouched = score.Measure(1, 2).GetCurMainJust();
    // One entry for each part from the top. A null entry stands for a part that does not have the
    // measure, and the column is justified without it.
    Battuta* const column[] = {&score.Measure(1, 1), nullptr, &score.Measure(1, 3)};
    JustifyColumn(column, JustificationType::Linear, 150);
    for (const int place : {1, 3})
        EXPECT_EQ(score.Measure(1, place).GetCurMainJust(), 150) << place;
    EXPECT_EQ(score.Measure(1, 2).GetCurMainJust(), untouched);

    ViewState part = CurView();
    part.ShowPart(3);
    const ViewGuard inPart(part);
    const double other = score.Measure(1, 1).GetCurPartJust();
    // In a part view the first entry is taken as the measure of the part shown. The second entry
    // here belongs to another part and must stay as it was.
    Battuta* const both[] = {&score.Measure(1, 3), &score.Measure(1, 1)};
    JustifyColumn(both, JustificationType::Logarithmic, 3);
    EXPECT_EQ(score.Measure(1, 3).GetCurPartJust(), 3);
    EXPECT_EQ(score.Measure(1, 1).GetCurPartJust(), other) << "only the entry of the part shown";
}

TEST(Editing, AMeasureThatRefusesTheTranspositionEndsTheRangeOfItsPartAlone)
{
    // The clef within the second measure of the first part ends the clef change there.
    TestScore score;
    score.AddPart();
    score.Write("C5/1 | C5/4 D5");
    // The index of the clef in the table is also its distance from the first clef command, so
    // adding it to Cmd::FirstClef gives the command or code for that clef.
    const auto treble = std::ranges::find(GetClefs(), Kind::CViolino, &ClefInfo::kind) - GetClefs().begin();
    ASSERT_TRUE(score.Apply(
        MakeCommand(Cmd::Space, {{kArgSpaceCode, static_cast<int>(Cmd::FirstClef + treble)}, {kArgReference, 2}}),
        score.Measure(2)));
    // Written on from the second measure: the half note fills up the measure that holds two
    // quarters, and the whole note makes a third measure. The second of these lies behind the
    // place where the change stops.
    score.Write("E5/2 | C5/1", {.from = 2});
    ASSERT_EQ(score.Part(2).GetNumBattute(), 3);

    // A last measure of 0 means the end and part 0 means all parts. The refusal in the first part
    // must not keep the second part from being changed to its end.
    TransposeRange({.first = 1, .last = 0, .part = 0}, {.clef = Kind::CBasso});
    const auto clef = [&](MeasurePosition position, int place) {
        return score.Measure(position, place).GetIntestazione(0).GetChiave().GetKind();
    };
    EXPECT_EQ(clef(1, 1), Kind::CBasso);
    // The header of the measure with the inner clef is changed before the change ends there. It is
    // the measure after it that keeps the old clef.
    EXPECT_EQ(clef(2, 1), Kind::CBasso);
    EXPECT_EQ(clef(3, 1), Kind::CViolino) << "after the measure that refused";
    for (MeasurePosition position = 1; position <= 3; ++position)
        EXPECT_EQ(clef(position, 2), Kind::CBasso) << position;

    // One part by its place, or the part of a part view whatever place is asked for.
    TransposeRange({.first = 2, .last = 3, .part = 2}, {.clef = Kind::CViolino});
    EXPECT_EQ(clef(1, 2), Kind::CBasso);
    EXPECT_EQ(clef(2, 2), Kind::CViolino);
    EXPECT_EQ(clef(1, 1), Kind::CBasso) << "the part not asked for";
    ViewState part = CurView();
    part.ShowPart(1);
    const ViewGuard inPart(part);
    // The range names part 2, but in a part view the part shown takes its place. The first part
    // changes back and the second keeps its bass clef.
    TransposeRange({.first = 1, .last = 1, .part = 2}, {.clef = Kind::CViolino});
    EXPECT_EQ(clef(1, 1), Kind::CViolino);
    EXPECT_EQ(clef(1, 2), Kind::CBasso) << "the view's part alone";
}

TEST(Editing, ALecternTracesTheRulesOfTheFigureClickedAloneAndTheFullScoreOfItsNotesToo)
{
    // 0 shows the full score and 1 the view of the first part, which the tests here call a
    // lectern. Both go through the same steps, so a difference in the result comes from the view.
    for (const int part : {0, 1}) {
        TestScore score;
        score.Write("C4+E4/4 r/4 r/2");
        CurView().ShowPart(part);
        score.editor.Redraw();
        Figura& chord = score.Figure(1, 0);
        ASSERT_FALSE(chord.GetMembers().IsEmpty());
        ASSERT_TRUE(score.Apply(Cmd::TraceRules, chord)) << part;
        EXPECT_TRUE(chord.IsTraced()) << part;
        // The same command on the same chord reaches further in the full score: there the notes of
        // the chord are traced too, in the part view only the chord itself.
        EXPECT_EQ(chord.GetMembers().GetFirst()->IsTraced(), part == 0) << part;
    }
}

TEST(Editing, ALecternsDeletionWithPermissionThatFindsNothingIsRefusedQuietly)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    for (const int part : {0, 1}) {
        CurView().ShowPart(part);
        score.editor.Redraw();
        score.prompts.messages.clear();
        // Aimed at a symbol, this command works as a deletion that asks for permission. Aimed at a
        // measure it clears the music, as the test of the commands received by the master shows.
        EXPECT_FALSE(
            score.Click(MakeCommand(Cmd::ClearMeasure), SelectionType::Symbol, SelObjType::Symbol, {5000, 5000}));
        // Only the full score says what it missed; both then tell that the click did nothing.
        ASSERT_EQ(score.prompts.messages.size(), part == 0 ? 2U : 1U) << part;
        EXPECT_EQ(score.prompts.messages.front().find("Part_not_found") != std::string::npos, part == 0) << part;
    }
}

TEST(Editing, ASymbolThatNobodyMayDeleteIsRefusedByTheDeletionWithPermission)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    score.EnsureMeasures(2);
    ASSERT_TRUE(
        score.Apply(MakeCommand(Cmd::RepeatMeasure, {{kArgLayer, 1}, {kArgAtStart, 1}}, "3"), score.Measure(2)));
    score.editor.Redraw();
    // The number over a repeated measure is a sign of the measure and can be hit like any symbol,
    // but it may not be deleted by itself.
    const DrawObject& count = *score.Measure(2).GetSign(MeasureSlot::RepeatCount);
    ASSERT_EQ(count.GetKind(), Kind::TNumerico);
    const std::string before = Describe(CurPartitura());
    EXPECT_FALSE(score.Click(MakeCommand(Cmd::ClearMeasure), SelectionType::Symbol, SelObjType::Symbol,
                             count.GetRect().Center()));
    ASSERT_FALSE(score.prompts.messages.empty());
    // The prompt says, in Italian, that the user is not enabled for this deletion. The test
    // compares the text as a whole, so a change of wording has to be made here too.
    EXPECT_EQ(score.prompts.messages.front(), "Utente non abilitato a questa cancellazione");
    EXPECT_EQ(Describe(CurPartitura()), before);
}

TEST(Editing, ALecternGivesACutPartOrABoxCommandAwayFromThePageToTheSymbolOnlyOnceItMayGo)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    score.EnsureMeasures(2);
    ASSERT_TRUE(
        score.Apply(MakeCommand(Cmd::RepeatMeasure, {{kArgLayer, 1}, {kArgAtStart, 1}}, "3"), score.Measure(2)));
    CurView().ShowPart(1);
    score.editor.Redraw();
    const DrawObject& count = *score.Measure(2).GetSign(MeasureSlot::RepeatCount);
    const std::string before = Describe(CurPartitura());
    // In the part's view on the screen, each of the four is handed on to the symbol that was hit.
    // The count of a measure repeat may not go, so permission is refused before anything is cut,
    // copied or pasted, and the score stays the same.
    for (const Cmd id : {Cmd::CutPart, Cmd::CutBox, Cmd::CopyBox, Cmd::PasteBox}) {
        score.prompts.messages.clear();
        EXPECT_FALSE(score.Click(MakeCommand(id), SelectionType::Symbol, SelObjType::Symbol, count.GetRect().Center()))
            << static_cast<int>(id);
        ASSERT_FALSE(score.prompts.messages.empty()) << static_cast<int>(id);
        EXPECT_EQ(score.prompts.messages.front(), "Utente non abilitato a questa cancellazione")
            << static_cast<int>(id);
        EXPECT_EQ(Describe(CurPartitura()), before) << static_cast<int>(id);
    }
}

// The brace of a part of several staves is drawn by the lectern itself, at the left of each of its systems; on
// paper the part is laid out that much further right, on the screen the brace takes the margin.
TEST(Editing, ALecternOfSeveralStavesBracesEachOfItsSystemsAndMakesRoomForTheBraceOnPaper)
{
    for (const ViewKind kind : {ViewKind::Computer, ViewKind::Print}) {
        TestScore score(2, "Pn");
        score.AddPart(1, "Fl");
        // With the loop below this makes 24 measures, enough for at least two systems in either
        // view. The assertions on the number of systems guard that condition.
        std::string music = "C5/4 D5 E5 F5";
        for (int measure = 0; measure < 23; ++measure)
            music += " | C5/4 D5 E5 F5";
        score.Write(music);
        score.Write(music, {.place = 2});
        CurView().CurViewKind = kind;
        // Lays the part out first and starts to record afterwards, so the list holds the brackets
        // of one drawing only and not those of the redraw.
        const auto drawPart = [&](int place) {
            CurView().ShowPart(place);
            score.editor.Redraw();
            RecordingDevice device;
            score.editor.Draw();
            return device.brackets;
        };
        const std::vector<GRect> braces = drawPart(1);
        const Spartito& piano = score.Part(1);
        ASSERT_GE(piano.Systems().size(), 2U) << static_cast<int>(kind);
        ASSERT_EQ(braces.size(), piano.Systems().size()) << static_cast<int>(kind);
        for (std::size_t i = 0; i < braces.size(); ++i) {
            // The brace has to stand wholly to the left of the staves of the same system, which is
            // why the two lists are compared by index after their sizes were found equal.
            const GRect staves = piano.GetStavesRect(piano.Systems()[i]);
            EXPECT_LE(braces[i].right, staves.left) << i;
            EXPECT_LT(braces[i].left, staves.left - Parentesi::kWidth / 2) << i;
            if (kind == ViewKind::Computer) {
                EXPECT_EQ(std::pair(braces[i].top, braces[i].bottom), std::pair(staves.top, staves.bottom)) << i;
            }
        }
        const int pianoLeft = piano.GetStavesRect(piano.Systems()[1]).left;
        EXPECT_THAT(drawPart(2), IsEmpty()) << static_cast<int>(kind);
        const Spartito& flute = score.Part(2);
        ASSERT_GE(flute.Systems().size(), 2U);
        // On the screen the brace stands in the margin.
        EXPECT_EQ(pianoLeft - flute.GetStavesRect(flute.Systems()[1]).left,
                  kind == ViewKind::Print ? Parentesi::kPitch : 0);
    }
}

TEST(Editing, ANewPartBringsTheScoreBackToItsFirstMeasure)
{
    TestScore score;
    score.EnsureMeasures(30);
    score.editor.GotoMeasure(10);
    // Without this the last check could pass although the view had not moved at all.
    ASSERT_EQ(CurPartitura().range->first, 10);
    const GPoint click = score.Measure(10).GetRect().Center();
    ASSERT_TRUE(
        score.Click(MakeCommand(Cmd::AddPart, {{1, 1}}, "Oboe"), SelectionType::Symbol, SelObjType::Part, click));
    EXPECT_EQ(CurPartitura().parts.GetCount(), 2);
    EXPECT_EQ(CurPartitura().range->first, 1);
}

TEST(Editing, TheClickThatStartsARubberBandOnlyRefreshesTheViews)
{
    struct Views : ScoreViews {
        Provide<ScoreViews> provided{*this};
        std::vector<int> refreshed;
        // The argument is the part to refresh. The single 0 expected below means one refresh that
        // covers the whole score, and none besides it.
        void RefreshViews(int part) override { refreshed.push_back(part); }
    } views;
    TestScore score;
    score.editor.Redraw();
    const std::string before = Describe(CurPartitura());
    EXPECT_TRUE(score.Click(MakeCommand(Cmd::Beam), SelectionType::Rectangle, SelObjType::Figure,
                            score.Measure(1).GetRect().Center()));
    EXPECT_THAT(views.refreshed, ElementsAre(0));
    EXPECT_EQ(Describe(CurPartitura()), before);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

TEST(Editing, ASyllableIsCarriedOutOnItsFirstClick)
{
    TestScore score;
    score.Write("C5/4");
    EXPECT_FALSE(score.Click(MakeCommand(Cmd::Syllable), SelectionType::TwoClicks, SelObjType::Figure,
                             score.Figure(1, 0).GetPos()));
    // Other commands with two clicks would leave the editor waiting after the first. Here it waits
    // for nothing, and the report that the command was not carried out shows that the syllable was
    // tried at once.
    EXPECT_FALSE(score.editor.AwaitsSecondClick());
    ASSERT_FALSE(score.prompts.messages.empty());
    EXPECT_THAT(score.prompts.messages.back(),
                testing::AllOf(HasSubstr("Command_not_carried_out"), HasSubstr("TwoSel()")));
}

TEST(Editing, AnImmediateCommandThatTheScoreDoesNotKnowIsReported)
{
    TestScore score;
    EditCommand unknown = MakeCommand(static_cast<Cmd>(24));
    unknown.SelectionType = SelectionType::Immediate;
    score.editor.SetCommand(unknown);
    EXPECT_FALSE(score.editor.DoCommandImmediate());
    ASSERT_EQ(score.prompts.messages.size(), 1U);
    EXPECT_THAT(score.prompts.messages.front(),
                testing::AllOf(HasSubstr("Command_not_applicable_here"), HasSubstr("DoCommandImmediate()")));
    // A command that the score does not know is disarmed all the same. Otherwise the next
    // immediate call would meet it again.
    EXPECT_EQ(score.editor.GetCommand().SelectionType, SelectionType::None);
}

TEST(Editing, ANetworkTestCommandEndsLikeAnyImmediateCommandCarriedOut)
{
    TestScore score;
    EditCommand test = MakeCommand(Cmd::DrawTestRectangle);
    test.SelectionType = SelectionType::Immediate;
    score.editor.SetCommand(test);
    EXPECT_TRUE(score.editor.DoCommandImmediate());
    // The end is the same as after a refusal: the command is no longer armed once it has run.
    EXPECT_EQ(score.editor.GetCommand().SelectionType, SelectionType::None);
}

TEST(Editing, ABoxCommandOutsideThePrintViewIsNoneOfTheScoresCommands)
{
    for (const Cmd command : {Cmd::CutBox, Cmd::CopyBox, Cmd::PasteBox}) {
        TestScore score;
        score.editor.Redraw();
        const std::string before = Describe(CurPartitura());
        // A click that hits a measure gets as far as the handler for symbols, which knows no box
        // commands in this view. A click beside the music, tried next, is stopped earlier, where
        // the selection looks for its target. DoCommand() adds a report of its own to both.
        EXPECT_FALSE(score.Click(MakeCommand(command), SelectionType::Symbol, SelObjType::Measure,
                                 score.Measure(1).GetRect().Center()));
        EXPECT_THAT(score.prompts.messages,
                    ElementsAre(AllOf(HasSubstr("Command_not_applicable_here"), HasSubstr("SymCommand()")),
                                HasSubstr("DoCommand()")))
            << static_cast<int>(command);
        score.prompts.messages.clear();
        EXPECT_FALSE(score.Click(MakeCommand(command), SelectionType::Symbol, SelObjType::Measure, {-50, -50}));
        EXPECT_THAT(score.prompts.messages,
                    ElementsAre(AllOf(HasSubstr("Nothing_found_at_this_place"), HasSubstr("ImmediateSel()")),
                                HasSubstr("DoCommand()")));
        EXPECT_EQ(Describe(CurPartitura()), before);
    }
}

TEST(Editing, ABeamThatCannotBeMadeLeavesTheGroupsAsTheyWere)
{
    TestScore score;
    // The layer holds a quarter, two groups of two eighths and a quarter. The first quarter is
    // where both ranges below begin, and it is what makes the beam impossible.
    score.Write("C5/4 D5/8 E5 F5 G5 A5/4");
    const Lista<Figura>& figures = score.Measure(1).GetLayer(0).GetFigures();
    ASSERT_EQ(figures.GetAt(1)->GetKind(), Kind::GruppoNote);
    ASSERT_EQ(figures.GetAt(2)->GetKind(), Kind::GruppoNote);
    const std::string before = Describe(CurPartitura());
    for (const int group : {1, 2}) {
        // The arguments name the layer, the first figure and the last one. The range covers one
        // existing group, then both. Had the groups been taken apart before the quarter was found,
        // the description would differ afterwards.
        const EditCommand beam = MakeCommand(
            Cmd::Beam, {{0, 1}, {1, figures.GetFirst()->GetSeqNumber()}, {2, figures.GetAt(group)->GetSeqNumber()}});
        EXPECT_FALSE(score.Apply(beam, score.Measure(1))) << "a quarter note takes no beam";
        EXPECT_EQ(Describe(CurPartitura()), before) << group;
    }
}

TEST(Editing, AClefHoldsFromItsMeasureOnAndTheFinalBarStaysLast)
{
    TestScore score;
    score.EnsureMeasures(4);
    // The measure is added after the one that carries the final bar line. The bar line has to move
    // on to the new fifth measure, and the fourth becomes an ordinary one.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::AddMeasure, {{1, 1}}), score.Measure(4)));
    const auto bass = std::ranges::find(GetClefs(), Kind::CBasso, &ClefInfo::kind) - GetClefs().begin();
    ASSERT_TRUE(score.Apply(Cmd::FirstClef + static_cast<int>(bass), score.Measure(3)));
    for (const Battuta& measure : score.Part().GetMeasures()) {
        // The clef was set on measure 3 alone. Measures 1 and 2 keep the treble clef, and each
        // from the third on shows the bass clef in its header.
        EXPECT_EQ(measure.GetIntestazione(0).GetContext().clef, measure.Position() < 3 ? Kind::CViolino : Kind::CBasso);
        EXPECT_EQ(measure.GetBarra().GetKind(), measure.Position() < 5 ? Kind::BSingola : Kind::BFinale);
    }
}

TEST(Editing, EmptyMeasuresFoldIntoOneRestUpToADoubleBar)
{
    TestScore score;
    score.EnsureMeasures(7);
    ASSERT_TRUE(score.Apply(Cmd::DoubleBar, score.Measure(5)));
    score.Part().GetMeasures().CompressBatt(true);
    // The answer is a measure and the number of measures it stands for. Measures 1 to 5 fold into
    // one because the double bar closes the fifth, and the folded rest shows that bar line at its
    // end.
    const auto [rest, count] = score.Part().GetMeasures().ShownBattuta(1);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(rest->GetSignText(MeasureSlot::Count), "5");
    EXPECT_EQ(rest->GetBarra().GetKind(), Kind::BDoppia);
    // The two measures left, 6 and 7, fold into a rest of their own.
    EXPECT_EQ(score.Part().GetMeasures().ShownBattuta(6).second, 2) << "the measure after the double bar starts a run";
}

TEST(Editing, ARestCountAndARepeatCountEachKeepTheirOwnNumber)
{
    TestScore score;
    Battuta& measure = score.Measure(1);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::GenericRest, {{kArgAtStart, 1}}, "4"), measure));
    // Layers are counted from 1 in a command and from 0 in the accessors: the repeat goes into the
    // layer that the deletion below reaches as index 1.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::RepeatMeasure, {{kArgLayer, 2}, {kArgAtStart, 1}}, "2"), measure));
    EXPECT_EQ(measure.GetSignText(MeasureSlot::Count), "4");
    EXPECT_EQ(measure.GetSignText(MeasureSlot::RepeatCount), "2");

    ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, 0, 1)));
    EXPECT_EQ(measure.GetSignText(MeasureSlot::Count), "4");
    // Deleting the figure of the repeat takes its number along and leaves the number of the rest.
    // The two are kept in separate slots for this reason.
    EXPECT_FALSE(measure.GetSign(MeasureSlot::RepeatCount));
}

TEST(Editing, AMeasureThatRepeatsAnotherIsNotFoldedIntoARest)
{
    TestScore score;
    score.EnsureMeasures(4);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::RepeatMeasure, {{kArgAtStart, 1}}, "1"), score.Measure(2)));
    score.Part().GetMeasures().CompressBatt(true);
    // Measure 2 looks empty but repeats measure 1, so it ends the run. Measure 1 stands alone,
    // measure 2 is shown as itself, and 3 and 4 fold into a rest of two.
    EXPECT_EQ(score.Part().GetMeasures().ShownBattuta(1).second, 1);
    EXPECT_EQ(score.Part().GetMeasures().ShownBattuta(2).first, &score.Measure(2));
    EXPECT_EQ(score.Part().GetMeasures().ShownBattuta(3).second, 2);
}

TEST(Editing, DeletingAFigureColumnTakesThePairOfVoicesUnderTheClickInEachPart)
{
    TestScore score;
    for (int added = 0; added < 3; ++added)
        score.AddPart();
    score.Write("C5/2 D5");
    score.Write("A4/2 B4", {.layer = 1});
    score.Write("E4/4 F4 G4 A4", {.place = 2});
    score.Write("C4/4 D4 E4 F4", {.place = 2, .layer = 1});
    // One voice, and two voices of which the second ends before the click: no pair stands there.
    score.Write("E4/4 F4 G4 A4", {.place = 3});
    score.Write("C4/2 D4", {.place = 4, .layer = 1});
    score.Write("E4/4 F4 G4 A4", {.place = 4});
    score.editor.Redraw();
    // The second half note of the first part begins on the third beat. The other parts are looked
    // at under the same horizontal position.
    const GPoint click = score.Figure(1, 1).GetPos();

    ASSERT_TRUE(
        score.Click(MakeCommand(Cmd::DeleteFigureColumn), SelectionType::Symbol, SelObjType::MeasureByX, click));
    EXPECT_THAT(GetSteps(score.Measure(1, 1).GetLayer(0)), ElementsAre(5));
    EXPECT_THAT(GetSteps(score.Measure(1, 1).GetLayer(1)), ElementsAre(3));
    // Steps count from the bottom line of the treble staff, so E4 is 0 and C4 is -2. The third
    // quarter stands under the click: G4, step 2, goes from the upper voice and E4, step 0, from
    // the lower.
    EXPECT_THAT(GetSteps(score.Measure(1, 2).GetLayer(0)), ElementsAre(0, 1, 3));
    EXPECT_THAT(GetSteps(score.Measure(1, 2).GetLayer(1)), ElementsAre(-2, -1, 1));
    EXPECT_THAT(GetSteps(score.Measure(1, 3).GetLayer(0)), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(GetSteps(score.Measure(1, 4).GetLayer(0)), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(GetSteps(score.Measure(1, 4).GetLayer(1)), ElementsAre(-2, -1));
}

TEST(Editing, AChordKeepsWhatItsNoteHadAndGivesItBack)
{
    TestScore score;
    score.Write("F#4/4. A4/8");
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 1)));
    // The higher note is added first and the lower one second. The steps read back below are 1, 3
    // and 4, so the chord sorts its notes by pitch and not by arrival.
    for (const int step : {4, 3}) {
        const EditCommand into = MakeCommand(kQuarterNote, {{kArgStep, step},
                                                            {kArgStepIsPositive, 1},
                                                            {kArgStemMode, 1},
                                                            {kArgInto, 1},
                                                            {kArgReference, score.Figure(1, 0).GetSeqNumber()}});
        ASSERT_TRUE(score.Apply(into, score.Measure(1)));
    }
    score.editor.Redraw();

    const Lista<Figura>& notes = score.Figure(1, 0).GetMembers();
    EXPECT_THAT(GetSteps(score.Figure(1, 0)), ElementsAre(1, 3, 4));
    EXPECT_EQ(notes.GetAt(2)->GetPos().x - notes.GetAt(1)->GetPos().x, 8) << "a second stands across the stem";
    EXPECT_TRUE(notes.GetFirst()->FindSign(Kind::Diesis));
    // A dotted quarter in whole notes: 0.25 times 1.5. The dot was the single note's and now holds
    // for the chord.
    EXPECT_EQ(score.Figure(1, 0).GetDuration(), 0.375F);

    // The first member is taken away twice. Two notes are left after the first deletion and one
    // after the second, and a chord of one note turns back into a plain note.
    ASSERT_TRUE(score.Apply(Cmd::Delete, *notes.GetFirst()));
    ASSERT_TRUE(score.Apply(Cmd::Delete, *notes.GetFirst()));
    EXPECT_EQ(score.Figure(1, 0).GetKind(), Kind::NSemiminima);
    EXPECT_EQ(score.Figure(1, 0).GetDots(), 1);
    // The slur was tied to the figure that has changed into a chord and back. It must still begin
    // at whatever stands there now.
    EXPECT_EQ(score.Part().GetSpanners().begin()->GetStartFigure(), &score.Figure(1, 0));

    // The slur has lost one of its two ends and cannot be drawn any more, so it is deleted with
    // the note.
    ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, 1)));
    EXPECT_EQ(score.Part().GetSpanners().GetCount(), 0);
}

TEST(Editing, ATripletCountsForWhatItIsPlayed)
{
    TestScore score;
    // Three eighths, a quarter and a half add up to 0.375 + 0.25 + 0.5 = 1.125 whole notes, too
    // much for the measure. Played as a triplet, the eighths take 0.25, and the sum is exactly 1.
    score.Write("C5/8 D5 E5 F5/4 G5/2");
    EXPECT_FALSE(score.Measure(1).CheckTime());
    ASSERT_TRUE(score.Join(MakeCommand(Cmd::Tuplet, {{kArgValue, 3}}), score.Figure(1, 0), score.Figure(1, 2)));
    EXPECT_TRUE(score.Measure(1).CheckTime());
}

TEST(Editing, TwoPartsBecomeTheStavesOfOneAndPartAgain)
{
    TestScore score(1, "Voice");
    score.AddPart(1, "Voice");
    score.Write("C5/2 D5 | E5/1");
    score.Write("E4/1 | G4/2 A4", {.place = 2});
    // The slur runs in the second part and across a bar line. It has to follow its notes into the
    // joined part and back out of it for the descriptions to agree.
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0, 0, 2), score.Figure(2, 1, 0, 2)));
    const std::string before = Describe(CurPartitura());

    ASSERT_TRUE(JoinParts({&score.Part(1), &score.Part(2)}));
    ASSERT_EQ(CurPartitura().parts.GetCount(), 1);
    // Layers are numbered through the staves of a part. The second staff begins after the layers
    // of the first, so this index is the first layer of the lower staff.
    EXPECT_EQ(score.Figure(2, 1, kLayersPerStaff).GetStaff(), 1);
    ASSERT_TRUE(DisjoinStaves(score.Part()));
    EXPECT_EQ(Describe(CurPartitura()), before);
}

TEST(Editing, DisjoinedStavesLeaveTheCountOfAMeasureRepeatWithTheStaffThatRepeats)
{
    TestScore score(2);
    score.EnsureMeasures(2);
    // The repeat is in the first layer, which belongs to the upper staff. Its count is a sign of
    // the whole measure, so the split has to decide which of the two new parts gets it.
    ASSERT_TRUE(
        score.Apply(MakeCommand(Cmd::RepeatMeasure, {{kArgLayer, 1}, {kArgAtStart, 1}}, "3"), score.Measure(2)));
    ASSERT_EQ(score.Measure(2).GetSignText(MeasureSlot::RepeatCount), "3");
    ASSERT_TRUE(DisjoinStaves(score.Part()));
    ASSERT_EQ(CurPartitura().parts.GetCount(), 2);
    EXPECT_EQ(score.Measure(2, 1).GetSignText(MeasureSlot::RepeatCount), "3");
    EXPECT_EQ(score.Measure(2, 2).GetSignText(MeasureSlot::RepeatCount), "") << "the staff without the repeat";
}

TEST(Editing, DeletingASungNoteLosesNoText)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText("one two three four", score.Part()));
    ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, 1)));
    // The word of the deleted note is not dropped but attached to a neighbour, so the four words
    // are still there in their order. The pattern leaves open what stands between them.
    EXPECT_THAT(score.Part().GetLyrics().GetTokenText(), testing::ContainsRegex("one.*two.*three.*four"));
}

TEST(Lyrics, NoSyllableStandsWhereAnotherOfItsVerseRuns)
{
    TestScore score;
    score.Write("C5/8 D5 E5 F5 G5 A5 B5 C6");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    lyrics.Add({.text = "Ah", .start = &score.Figure(1, 0), .end = &score.Figure(1, 2), .span = 2});
    lyrics.Add(
        {.text = "glo", .start = &score.Figure(1, 3), .end = &score.Figure(1, 4), .span = 1, .hyphenated = true});
    ASSERT_EQ(lyrics.GetSyllables().size(), 2U);
    struct Case {
        int figure;
        int line;
        bool added;
    };
    for (const auto [figure, line, added] :
         {Case{1, 1, false}, Case{3, 1, false}, Case{1, 2, true}, Case{4, 1, true}}) {
        const std::size_t before = lyrics.GetSyllables().size();
        lyrics.Add({.text = "oh", .start = &score.Figure(1, figure), .end = &score.Figure(1, figure), .line = line});
        EXPECT_EQ(lyrics.GetSyllables().size(), before + added) << figure << " on line " << line;
    }
}

TEST(Lyrics, DeletingTheEndOfHyphensSpellsThemOut)
{
    // The second note carries the end of the hyphens. If no syllable is sung on it, the text falls
    // back on its own note with a mark for the extension. If one is, both texts are joined on the
    // first note with the hyphen written between them.
    for (const auto& [follower, text] : {std::pair(false, "la_"), std::pair(true, "la- lo")}) {
        TestScore score;
        score.Write("C5/4 D5 E5 F5");
        ListaSillabe& lyrics = score.Part().GetLyrics();
        lyrics.Add(
            {.text = "la", .start = &score.Figure(1, 0), .end = &score.Figure(1, 1), .span = 1, .hyphenated = true});
        if (follower)
            lyrics.Add({.text = "lo", .start = &score.Figure(1, 1), .end = &score.Figure(1, 1)});
        ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, 1)));
        ASSERT_EQ(lyrics.GetSyllables().size(), 1U);
        EXPECT_EQ(lyrics.GetSyllables()[0].text, text);
        EXPECT_EQ(lyrics.GetSyllables()[0].end, &score.Figure(1, 0));
        EXPECT_EQ(lyrics.GetSyllables()[0].number, 1) << "the syllable that keeps its figure keeps its number";
    }
}

TEST(Lyrics, ShortenedHyphensStillLeadToTheSyllableAfterThem)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    lyrics.Add({.text = "la", .start = &score.Figure(1, 0), .end = &score.Figure(1, 2), .span = 2, .hyphenated = true});
    lyrics.Add({.text = "lo", .start = &score.Figure(1, 2), .end = &score.Figure(1, 2)});
    // The hyphens ran from the first note to the third, so a note still remains under them. The
    // second takes over as their end and as the place of the following syllable, and neither text
    // has to change.
    ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, 2)));
    ASSERT_EQ(lyrics.GetSyllables().size(), 2U);
    EXPECT_EQ(lyrics.GetSyllables()[0].text, "la");
    EXPECT_EQ(lyrics.GetSyllables()[0].end, &score.Figure(1, 1));
    EXPECT_EQ(lyrics.GetSyllables()[1].start, &score.Figure(1, 1));
    EXPECT_EQ(lyrics.GetSyllables()[1].end, &score.Figure(1, 1));
}

TEST(Lyrics, AreFoundByNumberByTheirEndsAndByTheLayerOfTheirFigures)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    const auto sing = [&](const char* text, int from, int to) {
        lyrics.Add({.text = text, .start = &score.Figure(1, from), .end = &score.Figure(1, to), .span = to - from});
    };
    sing("one", 0, 0);
    sing("again", 0, 0);  // its figure is taken: dropped, and no number is used up
    sing("two", 1, 2);
    sing("three", 3, 3);
    ASSERT_EQ(lyrics.GetSyllables().size(), 3U);
    for (const auto& [number, text] : {std::pair(1, "one"), std::pair(2, "two"), std::pair(3, "three")}) {
        ASSERT_TRUE(lyrics.FindByNumber(number)) << number;
        EXPECT_EQ(lyrics.FindByNumber(number)->text, text);
    }
    EXPECT_FALSE(lyrics.FindByNumber(4));
    EXPECT_FALSE(lyrics.FindByNumber(0));

    // These look-ups answer an index from 0, whereas numbers start at 1: the syllable numbered 2
    // is at index 1.
    EXPECT_EQ(lyrics.FindByStart(score.Figure(1, 1)), 1U);
    EXPECT_EQ(lyrics.FindByEnd(score.Figure(1, 2)), 1U);
    // The same figure on the second verse line has no syllable. The line below fails for another
    // reason: that figure ends a syllable but begins none.
    EXPECT_EQ(lyrics.FindByStart(score.Figure(1, 1), 2), std::nullopt);
    EXPECT_EQ(lyrics.FindByStart(score.Figure(1, 2)), std::nullopt);

    const Battuta& measure = *score.Part().GetMeasures().At(1);
    // Puts a note straight into the third layer, so that a layer other than the first can be
    // found. Its index 2 is the answer expected below.
    score.Part().GetMeasures().At(1)->GetLayer(2).AddFigura(std::make_unique<Nota>(Kind::NSemibreve, 1));
    const Figura& third = *measure.GetLayers().GetAt(2)->GetNested().front();
    EXPECT_EQ(ListaSillabe::FindLayerOf(&measure, score.Figure(1, 2)), 0);
    EXPECT_EQ(ListaSillabe::FindLayerOf(&measure, third), 2);
    const Nota loose(Kind::NSemibreve, 1);
    // A figure that stands in no layer is answered with -1, and so is a null measure, without a
    // report.
    EXPECT_EQ(ListaSillabe::FindLayerOf(&measure, loose), -1);
    EXPECT_EQ(ListaSillabe::FindLayerOf(nullptr, third), -1);

    // A syllable is deleted by its identity in the list. One made outside of it is reported and
    // changes nothing.
    const Sillaba stranger{.text = "four"};
    lyrics.DelNodo(stranger);
    EXPECT_EQ(lyrics.GetSyllables().size(), 3U);
    EXPECT_THAT(score.prompts.messages, testing::ElementsAre(testing::HasSubstr("DelNodo()")));
    lyrics.DelNodo(lyrics.GetSyllables()[1]);
    EXPECT_EQ(lyrics.GetTokenText(), "onethree");
    sing("new", 1, 1);
    // Numbers 1 to 3 were given out and 2 has been deleted. The new syllable still gets 4, so a
    // number held elsewhere cannot come to mean another syllable.
    EXPECT_EQ(lyrics.GetSyllables().back().number, 4) << "a number is never given twice";
}

TEST(Lyrics, ASyllableIsATextOfItsOwnKindInTheTextFont)
{
    TestScore score;
    const Sillaba syllable{.text = "la"};
    const Extents extents = syllable.GetExtents();
    // The box of a syllable begins at its origin and is as wide as its text in the text font.
    EXPECT_EQ(std::tuple(extents.left, extents.right), std::tuple(0, MeasureText("la", FontSlot::Text).right));
    EXPECT_GT(extents.up, 0);
    EXPECT_EQ(Sillaba::GetKind(), Kind::Sillaba);
}

TEST(Lyrics, SeparatorsAreSpelledOutWithTwoBlanksBetweenThem)
{
    Sillaba syllable{.text = "la"};
    // The first mark follows the text directly, and two blanks stand before each further one. A
    // count of 0, tried next, adds nothing.
    syllable.AppendSeparators(3, '-');
    EXPECT_EQ(syllable.text, "la-  -  -");
    syllable.AppendSeparators(0, '_');
    EXPECT_EQ(syllable.text, "la-  -  -");
    // Sets the text anew from the two given pieces. The separators added before are gone, which is
    // why the result begins with the first piece.
    syllable.JoinText("o", '/', "ra");
    EXPECT_EQ(syllable.text, "o/ra");
    // However long the extension was, each note that it covered is spelled out.
    syllable.AppendSeparators(1500, '_');
    EXPECT_EQ(std::ranges::count(syllable.text, '_'), 1500);
}

TEST(Lyrics, EachVerseLineLiesItsDistanceBelowTheOneBefore)
{
    struct Pens : LyricPainter {
        std::vector<GPoint> pens;
        void DrawWord(GPoint pen, std::string_view) override { pens.push_back(pen); }
        void DrawTie(GPoint, GPoint) override {}
        void DrawLine(GPoint, GPoint) override {}
    };
    TestScore score;
    score.Write("C5/2 D5");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    lyrics.baseLine = 1.25;
    lyrics.lineDistance = 1.5;
    lyrics.Add({.text = "one", .start = &score.Figure(1, 0), .end = &score.Figure(1, 0)});
    lyrics.Add({.text = "two", .start = &score.Figure(1, 1), .end = &score.Figure(1, 1), .line = 3});
    score.editor.Redraw();
    Pens pens;
    lyrics.Draw(score.Part().Systems(), pens);
    const int staff = score.Part().Systems().at(0).origin.y;
    ASSERT_EQ(pens.pens.size(), 2U);
    EXPECT_EQ(pens.pens[0].y, staff - 38) << "37.5 below, taken down to the pixel";
    EXPECT_EQ(pens.pens[1].y, staff - 128) << "and two distances of 45 further";
}

/// Keeps the lines that the lyrics draw: extenders and hyphens.
struct LyricLines : LyricPainter {
    std::vector<std::pair<GPoint, GPoint>> lines;
    void DrawWord(GPoint, std::string_view) override {}
    void DrawTie(GPoint, GPoint) override {}
    void DrawLine(GPoint from, GPoint to) override { lines.emplace_back(from, to); }
};

/// Sixteen measures of quarters on paper, which take more than one system.
const std::vector<System>& WriteTwoSystems(TestScore& score)
{
    CurView().CurViewKind = ViewKind::Print;
    std::string music = "C5/4 D5 E5 F5";
    for (int measure = 0; measure < 15; ++measure)
        music += " | C5/4 D5 E5 F5";
    score.Write(music);
    // The systems are made by the layout, so the caller gets them only after this redraw. The
    // reference points into the score's part and must not outlive the score.
    score.editor.Redraw();
    return score.Part().Systems();
}

// Words sung on one note are joined by a tie under each "+", the first of them centred under the note.
TEST(Lyrics, AnElisionIsDrawnAsItsWordsWithATieUnderEachPlus)
{
    struct Drawn : LyricPainter {
        std::vector<std::string> strokes;
        void DrawWord(GPoint pen, std::string_view word) override
        {
            strokes.push_back(Format("%s at %d %d", std::string(word), pen.x, pen.y));
        }
        void DrawTie(GPoint from, GPoint to) override
        {
            strokes.push_back(Format("tie %d %d to %d %d", from.x, from.y, to.x, to.y));
        }
        void DrawLine(GPoint, GPoint) override {}
    };
    const auto width = [](std::string_view text) { return MeasureText(text, FontSlot::Text).right; };
    TestScore score;
    score.Write("C5/2 D5");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    lyrics.Add({.text = "a+e", .start = &score.Figure(1, 0), .end = &score.Figure(1, 0)});
    lyrics.Add({.text = "o+i+u", .start = &score.Figure(1, 1), .end = &score.Figure(1, 1)});
    score.editor.Redraw();
    Drawn drawn;
    lyrics.Draw(score.Part().Systems(), drawn);

    std::vector<std::string> expected;
    // The expected strokes are worked out word by word with the same font measure that the drawing
    // uses, so the test does not depend on the widths of a particular font.
    for (const auto& [index, words] : {std::pair(0, std::vector<std::string>{"a", "e"}), {1, {"o", "i", "u"}}}) {
        const Sillaba& syllable = lyrics.GetSyllables()[index];
        // The text as a whole, plus signs included, is centred on the figure. The pen of the first
        // word is therefore half of the whole width to its left.
        int x = score.Figure(1, index).GetPos().x - width(syllable.text) / 2;
        const int y = syllable.GetBaselineY();
        for (std::size_t word = 0; word < words.size(); ++word) {
            expected.push_back(Format("%s at %d %d", words[word], x, y));
            if (word + 1 == words.size())
                break;
            // The pen moves on by the word, the tie takes up the width of the plus sign that it
            // replaces, and the next word follows. The last word has no tie after it.
            x += width(words[word]);
            expected.push_back(Format("tie %d %d to %d %d", x, y, x + width("+"), y));
            x += width("+");
        }
        Drawn again;
        EXPECT_EQ(syllable.DrawText(syllable.line, again), width(syllable.text)) << "the width of the whole text";
    }
    EXPECT_EQ(drawn.strokes, expected);
}

TEST(Lyrics, AnExtenderGoesOnFromTheFirstNoteOfTheNextLineAndStopsShortOfTheLastBarShown)
{
    TestScore score;
    const std::vector<System>& systems = WriteTwoSystems(score);
    ASSERT_GE(systems.size(), 2U);
    const Battuta& opening = *systems[1].GetMeasures().front();
    // The syllable is held from the first note of the piece to the second note of the second
    // system, so its extender has to be drawn in two pieces.
    score.Part().GetLyrics().Add(
        {.text = "la", .start = &score.Figure(1, 0), .end = &score.Figure(opening.Position(), 1), .span = 1});

    // The text of a held syllable begins at its figure's left edge, and its line keeps that distance at its end.
    const int held = score.Figure(1, 0).GetBaseExtents().left - 1;
    LyricLines both;
    score.Part().GetLyrics().Draw(std::span(systems).first(2), both);
    // One line for each system. The first runs to the bar line that closes the system, the second
    // from just before the first note to the right edge of the last note held.
    ASSERT_EQ(both.lines.size(), 2U);
    EXPECT_EQ(both.lines[0].second.x, systems[0].GetMeasures().back()->GetBarra().GetPos().x - held)
        << "to the line's end";
    EXPECT_EQ(both.lines[1].first.x, score.Figure(opening.Position(), 0).GetPos().x - 2);
    const Figura& last = score.Figure(opening.Position(), 1);
    EXPECT_EQ(both.lines[1].second.x, last.GetPos().x + last.GetBaseExtents().right)
        << "the piece on the next system is not shortened by the text on the first";

    LyricLines first;
    // With only the first system shown, its last measure is the last one visible. The line stops
    // two pixels earlier than it does when the next system follows.
    score.Part().GetLyrics().Draw(std::span(systems).first(1), first);
    ASSERT_EQ(first.lines.size(), 1U);
    EXPECT_EQ(first.lines[0].second.x, systems[0].GetMeasures().back()->GetBarra().GetPos().x - 2 - held)
        << "the last measure shown";
}

TEST(Lyrics, LinesHangFromTheBaseLineTakenToThePixelAndTextFromTheExactOne)
{
    struct Pens : LyricPainter {
        std::vector<int> words;
        std::vector<int> lines;
        void DrawWord(GPoint pen, std::string_view) override { words.push_back(pen.y); }
        void DrawTie(GPoint, GPoint) override {}
        void DrawLine(GPoint from, GPoint) override { lines.push_back(from.y); }
    };
    TestScore score;
    score.Write("C5/2 D5");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    lyrics.baseLine = 1.25;
    lyrics.lineDistance = 1.5;
    lyrics.Add({.text = "Ah", .start = &score.Figure(1, 0), .end = &score.Figure(1, 1), .line = 2, .span = 1});
    score.editor.Redraw();
    Pens pens;
    lyrics.Draw(score.Part().Systems(), pens);
    const int staff = score.Part().Systems().at(0).origin.y;
    // The text is placed from 37.5 + 45 = 82.5 below the staff, which is taken down to 83. The
    // line uses a base of 37 that was rounded before the distance was added, and comes to 82.
    EXPECT_EQ(pens.words, std::vector{staff - 83}) << "37.5 and 45 below, taken down to the pixel";
    EXPECT_EQ(pens.lines, std::vector{staff - 82}) << "37 and 45 below";
}

TEST(Lyrics, HyphensShareTheRoomBetweenTwoSyllables)
{
    struct Case {
        int room;
        std::vector<std::pair<int, int>> hyphens;  ///< first and last pixel, from the end of the first syllable
    };
    // A hyphen is four pixels wide, or two where the room is below 16, and stands in the middle:
    // in 30 pixels it begins at (30 - 4) / 2 = 13, in 15 at 6. In 56 pixels there are two, each
    // centred in its half of 28: at 12 and at 28 + 12 = 40. No room gives no hyphen.
    for (const auto& [room, hyphens] :
         {Case{30, {{13, 16}}}, Case{10, {{4, 5}}}, Case{0, {}}, Case{2, {{0, 1}}}, Case{20, {{8, 11}}},
          Case{56, {{12, 15}, {40, 43}}}, Case{15, {{6, 7}}}, Case{16, {{6, 9}}}, Case{27, {{11, 14}}}}) {
        TestScore score;
        score.Write("C5/4 D5 E5 F5");
        ListaSillabe& lyrics = score.Part().GetLyrics();
        lyrics.Add(
            {.text = "a", .start = &score.Figure(1, 0), .end = &score.Figure(1, 1), .span = 1, .hyphenated = true});
        lyrics.Add({.text = "b", .start = &score.Figure(1, 1), .end = &score.Figure(1, 1)});
        const auto width = [](std::string_view text) { return MeasureText(text, FontSlot::Text).right; };
        const Figura& held = score.Figure(1, 0);
        const int left = held.GetBaseExtents().left;
        // The first pixel behind the held text, which begins at the left edge of its figure. The
        // hyphens are measured from here, so the cases do not depend on where the note stands.
        const int from = held.GetPos().x - left + width("a") + 1;
        // The room ends as far before the next text as the held text begins before its figure, less a pixel.
        score.Figure(1, 1).SetPos(GPoint{from + room + width("b") / 2 + left - 1, score.Figure(1, 1).GetPos().y});
        LyricLines drawn;
        lyrics.Draw(score.Part().Systems(), drawn);
        std::vector<std::pair<int, int>> seen;
        for (const auto& [start, end] : drawn.lines)
            seen.emplace_back(start.x - from, end.x - from);
        EXPECT_EQ(seen, hyphens) << room << " pixels";
    }
}

TEST(Lyrics, PiecesAreFilledAtTheirCursorInEachViewOnItsOwn)
{
    TestScore score;
    const Sillaba syllable{.text = "la"};
    // Without a piece there is no position to give. The origin is answered and a report made, and
    // setting a width reports in the same way without storing anything.
    EXPECT_EQ(syllable.GetAbsPos(), GPoint{});
    syllable.SetWidth(8);
    EXPECT_THAT(score.prompts.messages,
                testing::ElementsAre(testing::HasSubstr("GetAbsPos()"), testing::HasSubstr("SetWidth()")));

    syllable.AddSil();
    syllable.SetAbsPosX(40);
    syllable.SetAbsPosY(-30);
    syllable.SetWidth(60);
    syllable.SetHeigth(7);
    // A new piece becomes the cursor, and the setters write to the piece at the cursor. The values
    // set before therefore stay with the first piece, which is checked below.
    syllable.AddSil();
    syllable.SetAbsPosX(12);
    EXPECT_EQ(syllable.GetAbsPos(), (GPoint{12, 0})) << "the new piece is the cursor";
    ASSERT_EQ(syllable.layout->pieces.size(), 2U);
    const SyllablePiece& head = *syllable.GetHeadPiece();
    EXPECT_EQ(std::tuple(head.pos, head.width, head.height), std::tuple(GPoint{40, -30}, 60, 7));
    {
        const ViewGuard other;
        // The pieces belong to the view with its index. Changing the index shows none, and the
        // guard brings the earlier view back at the end of the block.
        CurView().CurViewIndex = 3;
        EXPECT_FALSE(syllable.GetHeadPiece()) << "another view has pieces of its own";
    }
    syllable.ClearSil();
    EXPECT_FALSE(syllable.GetHeadPiece());
    // No piece, no baseline: -1 is the answer, and unlike the position it is given without a
    // report, as the number of messages shows.
    EXPECT_EQ(syllable.GetBaselineY(), -1);
    EXPECT_EQ(score.prompts.messages.size(), 2U);
}

TEST(Lyrics, TheLayoutGivesAnExtensionAPieceOnEachSystemAndLeavesNoLineOpen)
{
    TestScore score;
    const std::vector<System>& systems = WriteTwoSystems(score);
    ASSERT_GE(systems.size(), 2U);
    const Battuta& opening = *systems[1].GetMeasures().front();
    ListaSillabe& lyrics = score.Part().GetLyrics();
    lyrics.Add({.text = "la", .start = &score.Figure(1, 0), .end = &score.Figure(opening.Position(), 1), .span = 1});
    lyrics.Add(
        {.text = "$", .start = &score.Figure(opening.Position(), 2), .end = &score.Figure(opening.Position(), 2)});

    // Lays the syllables out without drawing them. The pieces checked below are what the drawing
    // later walks through.
    lyrics.Layout(std::span(systems).first(2));
    const Sillaba& held = lyrics.GetSyllables()[0];
    const SyllableView& view = *held.layout;
    ASSERT_EQ(view.pieces.size(), 2U);
    const int bar = systems[0].GetMeasures().back()->GetBarra().GetPos().x;
    EXPECT_EQ(view.pieces[0].pos.x, score.Figure(1, 0).GetPos().x);
    // The first piece reaches from the figure to the bar line at the end of its system, and its
    // height is an eighth of that width in whole pixels.
    EXPECT_EQ(view.pieces[0].width, bar - score.Figure(1, 0).GetPos().x);
    EXPECT_EQ(view.pieces[0].height, view.pieces[0].width / 8);
    EXPECT_EQ(view.pieces[1].pos.x, score.Figure(opening.Position(), 0).GetPos().x - 2);
    // The second piece begins two pixels before the first note of the system and ends at the
    // figure where the extension ends, not at the bar line.
    EXPECT_EQ(view.pieces[1].width, score.Figure(opening.Position(), 1).GetPos().x - view.pieces[1].pos.x);
    EXPECT_EQ(view.pieces[1].pos.y, opening.GetPos().y - 30);
    EXPECT_EQ(held.GetBaselineY(), score.Measure(1).GetPos().y - 30);
    EXPECT_TRUE(held.IsStarted() && held.IsClosed() && held.IsEnded());
    EXPECT_EQ(view.cursor, 0U) << "ready for drawing";
    // A line is open while an extension runs on it from measure to measure. One left open would be
    // carried on into the next layout.
    for (int line = 0; line < kVerseLines; ++line)
        EXPECT_EQ(lyrics.GetOpenLine(line), std::nullopt) << line;
    EXPECT_EQ(ListaSillabe::FirstFigureOf(opening, 0), &score.Figure(opening.Position(), 0));
    EXPECT_EQ(ListaSillabe::FirstFigureOf(opening, 12), nullptr);
    EXPECT_EQ(ListaSillabe::FirstFigureOf(opening, -1), nullptr);

    struct Words : LyricPainter {
        std::vector<std::string> words;
        void DrawWord(GPoint, std::string_view word) override { words.emplace_back(word); }
        void DrawTie(GPoint, GPoint) override {}
        void DrawLine(GPoint, GPoint) override {}
    } words;
    lyrics.Draw(words);
    EXPECT_THAT(words.words, testing::ElementsAre("la")) << "the placeholder takes its place but is not drawn";
    // The layout leaves the cursor on the first piece, and each piece drawn moves it on. Drawing a
    // second time therefore needs a new layout first.
    EXPECT_EQ(view.cursor, std::nullopt) << "drawing walks the pieces to their end";
    EXPECT_GT(lyrics.GetSyllables()[1].GetBaselineY(), 0);
}

TEST(Lyrics, EachLayoutStartsTheSyllablesAfresh)
{
    TestScore score;
    const std::vector<System>& systems = WriteTwoSystems(score);
    ASSERT_GE(systems.size(), 2U);
    const Battuta& closing = *systems[0].GetMeasures().back();
    ListaSillabe& lyrics = score.Part().GetLyrics();
    // The last note before the system break, where a piece for the next system could be added by
    // mistake although the word is not held.
    Figura& note = score.Figure(closing.Position(), 3);
    lyrics.Add({.text = "la", .start = &note, .end = &note});
    std::vector<std::size_t> pieces;
    // Repeated layouts have to replace the pieces of the pass before. If they were added to, the
    // count would grow from one pass to the next.
    for (int pass = 0; pass < 3; ++pass) {
        lyrics.Layout(std::span(systems).first(2));
        pieces.push_back(lyrics.GetSyllables()[0].layout->pieces.size());
    }
    EXPECT_EQ(pieces, std::vector<std::size_t>(3, pieces[0])) << "a word on one note gathers no pieces";
}

TEST(Lyrics, AnExtensionFromAMeasureBeforeThoseShownBeginsAtTheFirstNoteOfTheSystem)
{
    TestScore score;
    const std::vector<System>& systems = WriteTwoSystems(score);
    ASSERT_GE(systems.size(), 2U);
    const Battuta& opening = *systems[1].GetMeasures().front();
    Figura& last = score.Figure(opening.Position(), 1);
    ListaSillabe& lyrics = score.Part().GetLyrics();
    lyrics.Add({.text = "la", .start = &score.Figure(1, 0), .end = &last, .span = 1});

    struct Drawn : LyricLines {
        std::vector<std::string> words;
        void DrawWord(GPoint, std::string_view word) override { words.emplace_back(word); }
    } drawn;
    // Only the second system is handed over. The syllable begins on the first one, so its word is
    // not drawn, but the extension that reaches into the shown system is.
    lyrics.Draw(std::span(systems).subspan(1, 1), drawn);
    EXPECT_TRUE(drawn.words.empty()) << "its text stands on a system that is not shown";
    const int y = opening.GetIntestazione(0).GetPos().y - 30;
    ASSERT_EQ(drawn.lines.size(), 1U);
    EXPECT_EQ(drawn.lines[0].first, (GPoint{score.Figure(opening.Position(), 0).GetPos().x - 2, y}));
    EXPECT_EQ(drawn.lines[0].second, (GPoint{last.GetPos().x + last.GetBaseExtents().right, y}))
        << "on to the right edge of its last note, which no syllable follows";
}

TEST(Lyrics, ASkippedNoteShowsNeitherTextNorHyphens)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    // The leading mark makes a syllable without a text on the first note, so the word goes to the
    // second. It is kept as that syllable's separator.
    ASSERT_TRUE(lyrics.LinkLyricText("@la ", score.Part()));
    ASSERT_EQ(lyrics.GetSyllables().front().separator, '@');
    score.editor.Redraw();
    struct Drawn : LyricLines {
        std::vector<std::string> words;
        void DrawWord(GPoint, std::string_view word) override
        {
            // A skipped note may still hand an empty text to the painter. Only what would be seen
            // on paper is kept for the comparison.
            if (!word.empty())
                words.emplace_back(word);
        }
    } drawn;
    lyrics.Draw(score.Part().Systems(), drawn);
    EXPECT_THAT(drawn.words, testing::ElementsAre("la"));
    EXPECT_TRUE(drawn.lines.empty());
}

TEST(Lyrics, TheFirstFigureOfALayerIsFoundOnlyAmongTheTwelveLayers)
{
    TestScore score;
    score.Write("C5/8 D5 E5 F5 G5/2");
    score.Write("A4/1", {.layer = 1});
    const Battuta& measure = score.Measure(1);
    EXPECT_EQ(ListaSillabe::FirstFigureOf(measure, 0), &score.Note(1, 0)) << "the first note, inside its beamed group";
    EXPECT_EQ(ListaSillabe::FirstFigureOf(measure, 1), &score.Note(1, 0, 1));
    // Layers 2 and 11 exist but hold no music here, while -1 and 12 lie outside the range of 0 to
    // 11. The answer is null for both kinds, so a caller need not check the index first.
    for (const int layer : {-1, 2, 11, 12})
        EXPECT_EQ(ListaSillabe::FirstFigureOf(measure, layer), nullptr) << layer;
}

TEST(Lyrics, APlaceholderTakesItsPlaceButIsNotDrawn)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    ListaSillabe& lyrics = score.Part().GetLyrics();
    lyrics.Add({.text = "$", .start = &score.Figure(1, 0), .end = &score.Figure(1, 0)});
    lyrics.Add({.text = "la", .start = &score.Figure(1, 1), .end = &score.Figure(1, 1)});
    score.editor.Redraw();
    struct Drawn : LyricLines {
        std::vector<std::string> words;
        void DrawWord(GPoint, std::string_view word) override { words.emplace_back(word); }
    } drawn;
    lyrics.Draw(score.Part().Systems(), drawn);
    EXPECT_THAT(drawn.words, testing::ElementsAre("la"));
    const Sillaba& placeholder = lyrics.GetSyllables().front();
    EXPECT_GT(placeholder.GetBaselineY(), 0) << "laid out as any syllable";
    // The width of the text is still answered, so what follows can be placed after it. The list of
    // words has not grown, because nothing was drawn.
    EXPECT_EQ(placeholder.DrawText(1, drawn), MeasureText("$", FontSlot::Text).right);
    EXPECT_THAT(drawn.words, testing::ElementsAre("la"));
}

// The blank typed after the hyphens stands between the two syllables in the list; the hyphens still stop where
// the syllable sung on their last note begins.
TEST(Lyrics, HyphensStopShortOfTheSyllableOnTheirLastNoteWhateverStandsBetween)
{
    std::vector<std::pair<GPoint, GPoint>> ends;
    // The three texts give the same two syllables on the same two notes. The second and third put
    // something between them that becomes an entry of its own in the list.
    for (const char* words : {"la-lo", "la-\nlo", "la-{x}lo"}) {
        TestScore score;
        score.Write("C5/4 D5 E5 F5");
        ListaSillabe& lyrics = score.Part().GetLyrics();
        ASSERT_TRUE(lyrics.LinkLyricText(words, score.Part())) << words;
        score.editor.Redraw();
        // Close enough for one hyphen, which stands in the middle of the room that it is given.
        const Figura& first = score.Figure(1, 0);
        score.Figure(1, 1).SetPos(GPoint{first.GetPos().x + 40, score.Figure(1, 1).GetPos().y});
        LyricLines drawn;
        lyrics.Draw(score.Part().Systems(), drawn);
        ASSERT_FALSE(drawn.lines.empty()) << words;
        ends.push_back(drawn.lines.back());
    }
    // The last hyphen of the plain text is the measure for the other two. If the hyphens looked
    // only at the next entry of the list, its room would end elsewhere and the hyphen would move.
    EXPECT_EQ(ends[1], ends[0]);
    EXPECT_EQ(ends[2], ends[0]);
}

TEST(Lyrics, TheHyphensBeforeASyllableStopHalfItsWidthShortOfItsFigure)
{
    const auto width = [](std::string_view text) { return MeasureText(text, FontSlot::Text).right; };
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    Figura& first = score.Figure(1, 0);
    Figura& second = score.Figure(1, 1);
    struct Case {
        Sillaba syllable;
        int half;
    };
    // A text on a single note is centred, so half of it reaches to the left of the figure. A held
    // text begins at its figure and takes nothing. An elided one is centred even though it is
    // held.
    for (const auto& [syllable, half] :
         {Case{{.text = "long", .start = &first, .end = &first}, width("long") / 2},
          Case{{.text = "held", .start = &first, .end = &second, .span = 1}, 0},
          Case{{.text = "o/ra", .start = &first, .end = &second, .span = 1, .hyphenated = true, .elided = true},
               width("o/ra") / 2}})
        EXPECT_EQ(syllable.HalfWidthForNext(), half) << syllable.text;
}

// A system that opens with nothing in the first layer: an extension that runs on begins after the first staff's
// header, however wide the headers of the other staves.
TEST(Lyrics, AnExtensionRunsOnFromTheFirstStaffsHeaderOfAnEmptyOpening)
{
    TestScore score(2);
    CurView().CurViewKind = ViewKind::Print;
    std::string music = "K7 C5/4 D5 E5 F5";
    for (int measure = 0; measure < 15; ++measure)
        music += " | C5/4 D5 E5 F5";
    // The music goes into the first layer of the lower staff only. The first layer of the part
    // stays empty, and the key with its seven accidentals widens the header of the second staff.
    score.Write(music, {.layer = 4, .staff = 1});
    score.editor.Redraw();
    const std::vector<System>& systems = score.Part().Systems();
    ASSERT_GE(systems.size(), 2U);
    const Battuta& opening = *systems[1].GetMeasures().front();
    ASSERT_EQ(ListaSillabe::FirstFigureOf(opening, 0), nullptr);
    const int first = opening.GetIntestazione(0).GetWidth();
    ASSERT_LT(first, opening.GetIntestazione(1).GetWidth()) << "the second staff's key makes its header wider";

    ListaSillabe& lyrics = score.Part().GetLyrics();
    lyrics.Add({.text = "la", .start = &score.Figure(1, 0, 4), .end = &score.Figure(1, 1, 4), .span = 1});
    lyrics.Layout(systems);
    // From here the start of a system is played through by hand: no line open, one piece added to
    // the syllable, its line marked as running on with index 0, and then the measure that opens
    // the system.
    lyrics.ClearOpenLines();
    const Sillaba& held = lyrics.GetSyllables()[0];
    held.AddSil();
    lyrics.OpenLine(0);
    lyrics.LayoutMeasureStart(opening);
    // Without a first note to start from, the extension begins behind the header of the first
    // staff. Taking the wider header of the second would put it too far right.
    EXPECT_EQ(held.GetAbsPos(), (GPoint{opening.GetPos().x + first, opening.GetIntestazione(0).GetPos().y - 30}));
}

TEST(Editing, DeletingTheFirstMeasureLeavesItsWordsOnTheNext)
{
    TestScore score;
    score.Write("C5/2 D5 | E5 F5");
    ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText("one two three four", score.Part()));
    ASSERT_TRUE(score.Apply(Cmd::DeleteMeasure, score.Measure(1)));
    const Sillaba& first = score.Part().GetLyrics().GetSyllables().front();
    // The note that was second measure's first is now the first of the part. It takes the words of
    // the deleted measure in front of its own, so three words stand on it.
    EXPECT_EQ(first.start, &score.Figure(1, 0));
    EXPECT_THAT(first.text, testing::ContainsRegex("one.*two.*three"));
}

TEST(Editing, APartAboveTheFirstKeepsTheTempoAndTheLetters)
{
    TestScore score;
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TempoMark, {}, "Largo"), score.Measure(1)));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Label, {}, "A"), score.Measure(1)));
    AddPart(0, 1, "Flute");
    // The measure read here belongs to the flute, which is now the topmost part. The tempo mark
    // has to be found there and not only in the part that carried it before.
    EXPECT_TRUE(score.Measure(1).GetMovimento());
    EXPECT_EQ(CurPartitura().GetLabels().size(), 1U);
}

TEST(Editing, ALetterStandsOverEveryPartOnceAndGoesWithOneClick)
{
    TestScore score;
    score.AddPart();
    score.EnsureMeasures(3);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Label, {}, "A"), score.Measure(2)));
    for (const int place : {1, 2})
        EXPECT_EQ(score.Measure(2, place).GetSignText(MeasureSlot::Label), "A") << "part " << place;

    score.prompts.messages.clear();
    // The same letter in another measure is refused with a prompt, and the measure stays without a
    // label. A rehearsal letter names one place in the score.
    score.Apply(MakeCommand(Cmd::Label, {}, "A"), score.Measure(3));
    EXPECT_THAT(score.prompts.messages, ElementsAre("Label already present!"));
    EXPECT_EQ(score.Measure(3).GetSignText(MeasureSlot::Label), "");

    score.editor.Redraw();
    // The rectangle of the sign is known only after it has been drawn, hence the redraw before it.
    // The click hits the letter of the first part, and the letter goes from the second part too.
    const GPoint onLetter = score.Measure(2).GetSign(MeasureSlot::Label)->GetRect().Center();
    ASSERT_TRUE(score.Click(MakeCommand(Cmd::Delete), SelectionType::Symbol, SelObjType::Symbol, onLetter));
    for (const int place : {1, 2})
        EXPECT_EQ(score.Measure(2, place).GetSignText(MeasureSlot::Label), "") << "part " << place;
    EXPECT_TRUE(CurPartitura().GetLabels().empty());
}

TEST(Editing, ALetterAndATempoGoFromTheLowestPartUp)
{
    TestScore score;
    score.AddPart();
    score.AddPart();
    score.EnsureMeasures(2);
    for (const EditCommand& command : {MakeCommand(Cmd::Label, {}, "B"), MakeCommand(Cmd::TempoMark, {}, "Largo")}) {
        // A new log for each command, so that the parts of the label do not mix with those of the
        // tempo mark.
        RecordedLog log;
        ASSERT_TRUE(score.Apply(command, score.Measure(2))) << static_cast<int>(command.CommandId);
        std::vector<int> parts;
        for (const EditCommand& logged : log.commands)
            parts.push_back(logged.Path1.part);
        // One command is logged for each of the three parts, from the lowest to the highest.
        // Whoever replays the log receives them in that order.
        EXPECT_THAT(parts, ElementsAre(3, 2, 1)) << static_cast<int>(command.CommandId);
    }
}

TEST(Editing, AClefWithinAMeasureHoldsUntilTheNextClefChange)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | C5/4 D5 E5 F5 | C5/4 D5 E5 F5 | C5/1");
    const auto clefCommand = [](Kind kind) {
        return Cmd::FirstClef +
               static_cast<int>(std::ranges::find(GetClefs(), kind, &ClefInfo::kind) - GetClefs().begin());
    };
    // A clef change two measures ahead, set before the click. It is what the clef put into the
    // first measure must stop at.
    ASSERT_TRUE(score.Apply(clefCommand(Kind::CContralto), score.Measure(3)));
    score.editor.Redraw();

    // Two pixels to the left of the third note, so the click falls between the second and the
    // third. A click at a measure's start would change its header instead.
    const GPoint beforeThird{score.Figure(1, 2).GetPos().x - 2, score.Measure(1).GetPos().y + 4 * kStaffStep};
    ASSERT_TRUE(
        score.Click(MakeCommand(clefCommand(Kind::CBasso)), SelectionType::Symbol, SelObjType::Measure, beforeThird));
    EXPECT_EQ(score.Figure(1, 2).GetKind(), Kind::CBasso) << "between the second and the third note";
    std::vector<Kind> clefs;
    for (const Battuta& measure : score.Part().GetMeasures())
        clefs.push_back(measure.GetIntestazione(0).GetContext().clef);
    // The first header still shows the treble clef, for the change comes inside that measure. The
    // second shows the new bass clef, and from the third on the alto clef set before holds.
    EXPECT_THAT(clefs, ElementsAre(Kind::CViolino, Kind::CBasso, Kind::CContralto, Kind::CContralto));
    EXPECT_EQ(score.editor.GetCommand().SelectionType, SelectionType::Symbol) << "the clef stays armed";
}

TEST(Editing, ALecternsClefClickedWithinAMeasureStaysArmedForTheNextClick)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | C5/4 D5 E5 F5");
    const Cmd bass = Cmd::FirstClef + static_cast<int>(std::ranges::find(GetClefs(), Kind::CBasso, &ClefInfo::kind) -
                                                       GetClefs().begin());
    CurView().ShowPart(1);
    score.editor.Redraw();
    // The same place as in the full score above: just before the third note of the first measure.
    const GPoint within{score.Figure(1, 2).GetPos().x - 2, score.Measure(1).GetPos().y + 4 * kStaffStep};
    ASSERT_TRUE(score.Click(MakeCommand(bass), SelectionType::Symbol, SelObjType::Measure, within));
    EXPECT_EQ(score.Figure(1, 2).GetKind(), Kind::CBasso);
    // The clef holds on in the measures after it, as a clef clicked in the full score does.
    EXPECT_EQ(score.Measure(2).GetIntestazione(0).GetChiave().GetKind(), Kind::CBasso);
    const EditCommand& armed = score.editor.GetCommand();
    EXPECT_EQ(std::tuple(armed.CommandId, armed.SelectionType, armed.SelObjType),
              std::tuple(bass, SelectionType::Symbol, SelObjType::Measure));
}

TEST(Editing, AReceivedClefWhosePartALecternLacksIsReportedAsAMissingPart)
{
    TestScore score;
    score.Write("C5/1");
    CurView().ShowPart(1);
    EditCommand clef = MakeCommand(Cmd::FirstClef);
    clef.Path1 = score.Measure(1).GetPath();
    // The path is taken from a real measure and only the part is changed to one that does not
    // exist. The refusal can then come from the part alone.
    clef.Path1.part = 9;
    EXPECT_FALSE(score.editor.DoNetSymCmd(clef));
    ASSERT_EQ(score.prompts.messages.size(), 1U);
    EXPECT_THAT(score.prompts.messages[0],
                AllOf(HasSubstr("Part_not_found"), HasSubstr("Classe : ParteL"), HasSubstr("DoNetSymCmd()")));
}

TEST(Editing, ALecternNamesItsOwnClassWhenAClefOrABeamFindsNoPlace)
{
    TestScore score;
    score.Write("C5/8 D5 E5 F5 G5/2 | C5/8 D5 E5 F5 G5/2");
    const Cmd bass = Cmd::FirstClef + static_cast<int>(std::ranges::find(GetClefs(), Kind::CBasso, &ClefInfo::kind) -
                                                       GetClefs().begin());
    for (const int part : {0, 1}) {
        CurView().ShowPart(part);
        score.editor.Redraw();
        score.prompts.messages.clear();
        EXPECT_FALSE(score.Click(MakeCommand(bass), SelectionType::Symbol, SelObjType::Measure, {2, 2}));
        EditCommand beam = MakeCommand(Cmd::Beam, {{0, 1}});
        // The layer is given, but the rectangle set below begins in the first measure and ends in
        // the second. A beam cannot cross the bar line, so the command is refused.
        beam.SelectionType = SelectionType::Rectangle;
        score.editor.SetCommand(beam);
        const GPoint first = score.Figure(1, 0).GetPos();
        const GPoint next = score.Figure(2, 1).GetPos();
        EXPECT_FALSE(score.editor.DoCommandRectSel(GRect(first - GPoint{3, 30}, next + GPoint{3, 30})));
        // The first message belongs to the clef and the third to the beam. In the part view the
        // two refusals name different classes, ParteD for the clef and ParteL for the beam, where
        // the full score names itself in both.
        const std::string lectern = part == 0 ? "Partitura" : "ParteD";
        // Each is followed by the report that the click did nothing.
        ASSERT_EQ(score.prompts.messages.size(), 4u) << part;
        EXPECT_THAT(score.prompts.messages[0], HasSubstr("Classe : " + lectern)) << part;
        EXPECT_THAT(score.prompts.messages[2], HasSubstr(part == 0 ? "Classe : Partitura" : "Classe : ParteL"));
    }
}

TEST(Editing, PartsAreNotJoinedAtTheCostOfALyric)
{
    TestScore score;
    score.AddPart();
    for (const int place : {1, 2}) {
        score.Write("C5/1", {.place = place});
        ASSERT_TRUE(score.Part(place).GetLyrics().LinkLyricText("Amen", score.Part(place)));
    }
    // Each part brings words of its own, and the joined part could keep only one lyric. The join
    // is refused before anything is moved, so both parts are still there.
    EXPECT_FALSE(JoinParts({&score.Part(1), &score.Part(2)}));
    EXPECT_EQ(CurPartitura().parts.GetCount(), 2);
    EXPECT_EQ(score.prompts.messages.back(), "Impossible to join\nseveral parts have lyrics");
}

TEST(Editing, PartsOfDifferentMetersOrOfTwoStavesAreNotJoined)
{
    TestScore score;
    score.AddPart();
    score.EnsureMeasures(2);
    // Only the second measure of the second part changes. One differing measure is enough to
    // refuse the join, so the whole length is compared and not just the opening.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TimeSignature, {}, "3/4"), score.Measure(2, 2)));
    EXPECT_FALSE(JoinParts({&score.Part(1), &score.Part(2)}));
    EXPECT_EQ(CurPartitura().parts.GetCount(), 2);
    EXPECT_EQ(score.prompts.messages.back(), "Impossible to join\nthe time signatures differ");
    EXPECT_EQ(score.prompts.captions.back(), "Information");

    // Its second staff would be lost.
    score.AddPart(2);
    EXPECT_FALSE(JoinParts({&score.Part(1), &score.Part(3)}));
    EXPECT_EQ(CurPartitura().parts.GetCount(), 3);
}

TEST(Editing, ARefusedJoinOrMergeEndsQuietlyAndLeavesTheScoreAsItWas)
{
    TestScore score;
    score.AddPart();
    for (const EditCommand& command :
         {MakeCommand(Cmd::JoinParts, {{0, 0}, {1, 0}, {2, -1}}), MakeCommand(Cmd::MergeParts, {{0, 0}, {1, 7}})}) {
        score.prompts.messages.clear();
        // Set by hand so that a change would show: a command that alters the score moves this
        // state to Changed.
        CurSession().compileState = ScoreSession::CompileState::Compiled;
        EditCommand pending = command;
        pending.SelectionType = SelectionType::Symbol;
        score.editor.SetCommand(pending);
        score.editor.DoCommandImmediate();
        EXPECT_THAT(score.prompts.messages, testing::IsEmpty()) << static_cast<int>(command.CommandId);
        EXPECT_EQ(score.editor.GetCommand().SelectionType, SelectionType::None);
        EXPECT_EQ(CurPartitura().parts.GetCount(), 2);
        EXPECT_EQ(CurSession().compileState, ScoreSession::CompileState::Compiled) << "nothing changed";
    }
}

TEST(Editing, NoPartsAreNotJoinedAndPartsOfDifferentLengthsAreNotMerged)
{
    TestScore score;
    score.AddPart();
    // One measure more in the second part only. Merging puts the music of both into the same
    // measures, so the lengths have to agree.
    score.Part(2).GetMeasures().AddBattuta(2);
    const std::string before = Describe(CurPartitura());
    // An empty list is refused like any join that cannot be made, without touching the score.
    EXPECT_FALSE(JoinParts({}));
    EXPECT_FALSE(CanMerge(score.Part(1), score.Part(2)));
    EXPECT_FALSE(MergeParts(score.Part(1), score.Part(2)));
    EXPECT_EQ(Describe(CurPartitura()), before);
}

TEST(Editing, PartsMergeOnlyWhereTheirMeasuresBeginAlike)
{
    TestScore score;
    score.AddPart();
    score.EnsureMeasures(2);
    EXPECT_TRUE(CanMerge(score.Part(1), score.Part(2)));
    // The notes are alike, as there are none. The key in the header of one measure is what keeps
    // the parts apart.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::FirstKey + 2), score.Measure(2, 2)));
    EXPECT_FALSE(CanMerge(score.Part(1), score.Part(2))) << "another key in the second measure";
}

TEST(Editing, AColumnIsNotPastedFromAPartThatLacksItsMeasure)
{
    TestScore score;
    score.AddPart();
    score.EnsureMeasures(3);
    // The column copied below is taken from measure 3, which only the first part still has. The
    // copy is accepted, and the gap is noticed when the column is pasted.
    score.Part(2).GetMeasures().DeleteBattuta(score.Measure(3, 2));
    ASSERT_TRUE(score.Apply(Cmd::CopyMeasureColumn, score.Measure(3)));
    const std::string before = Describe(CurPartitura());
    score.prompts.messages.clear();
    EXPECT_FALSE(score.Apply(Cmd::PasteMeasureColumn, score.Measure(1)));
    EXPECT_THAT(score.prompts.messages,
                ElementsAre(testing::AllOf(HasSubstr("Measure_not_found"), HasSubstr("ImmediateSel()"))));
    // The first part could have been pasted, but nothing was. The column goes in as a whole or not
    // at all.
    EXPECT_EQ(Describe(CurPartitura()), before);
}

TEST(Editing, AClickOnAMultiMeasureRestReachesItsFirstMeasure)
{
    TestScore score;
    score.EnsureMeasures(4);
    score.Part().GetMeasures().CompressBatt(true);
    CurView().ShowPart(1);
    score.editor.Redraw();
    // Compressed, the first drawn measure stands for all four, so its centre is the centre of the
    // whole rest and not of measure 1.
    const GPoint click = score.Part().Systems().at(0).GetMeasures().at(0)->GetRect().Center();
    ASSERT_TRUE(score.Click(MakeCommand(Cmd::Segno), SelectionType::Symbol, SelObjType::Measure, click));
    EXPECT_TRUE(score.Measure(1).GetSign(MeasureSlot::SegnoOrCoda));
}

TEST(Paging, ALineThatPassesOverThePageIsOnIt)
{
    TestScore score;
    WriteQuarterMeasures(score, 40);
    ASSERT_TRUE(score.Join(Cmd::Octave8va, score.Figure(1, 0), score.Figure(40, 3)));
    score.editor.GotoMeasure(5);
    // The end of the range is the measure after the last one shown. The line ends in measure 40
    // and starts in measure 1, so neither of its ends is on this page.
    ASSERT_LT(CurPartitura().range->end, 40);
    EXPECT_EQ(score.Part().GetSpanners().begin()->Segments().size(), 1U);
}

TEST(Paging, ALineOfAPageLeftBehindKeepsNoSegmentInTheView)
{
    TestScore score;
    WriteQuarterMeasures(score, 40);
    ASSERT_TRUE(score.Join(Cmd::Wave, score.Figure(2, 0), score.Figure(3, 0)));
    ASSERT_TRUE(score.Join(Cmd::Wave, score.Figure(38, 0), score.Figure(39, 0)));
    // Lines are numbered in the order in which they were joined, so 1 is the early one and 2 the
    // late one.
    const IntEsteso& early = *score.Part().GetSpanners().FindByNumber(1);
    const IntEsteso& late = *score.Part().GetSpanners().FindByNumber(2);
    score.editor.GotoMeasure(1);
    score.editor.GotoMeasure(39);
    ASSERT_GT(CurPartitura().range->first, 3);
    // The segments of a line belong to the page shown. Turning to another page has to remove those
    // of lines that are no longer on it, or they would be drawn over other music.
    EXPECT_TRUE(early.Segments().empty());
    EXPECT_EQ(late.Segments().size(), 1U);
    score.editor.GotoMeasure(1);
    ASSERT_LT(CurPartitura().range->end, 38);
    EXPECT_EQ(early.Segments().size(), 1U);
    EXPECT_TRUE(late.Segments().empty()) << "the page that it lay on is no longer shown";
}

TEST(Paging, ALineGoingOnToTheNextLineLeavesTwoPastTheBarAndOneGoingOnPastThePageStopsAtTheLastBar)
{
    TestScore score;
    WriteQuarterMeasures(score, 30);
    CurView().CurViewKind = ViewKind::Print;
    score.editor.Redraw();
    // Keeps the pointers to the measures line by line. They stay comparable after the next redraw,
    // which builds the systems anew.
    std::vector<std::vector<Battuta*>> lines;
    for (const System& system : score.Part().Systems()) {
        if (!system.GetMeasures().empty())
            lines.push_back(system.GetMeasures());
    }
    ASSERT_GE(lines.size(), 2U);
    const Battuta& firstLineEnd = *lines.front().back();
    const Battuta& pageEnd = *lines.back().back();
    ASSERT_LT(pageEnd.Position(), 30);
    // The first wave goes from the first line into the second. The next one begins in the last
    // measure of the page and ends in the measure after it, which this page does not show.
    ASSERT_TRUE(score.Join(Cmd::Wave, score.Figure(1, 0), score.Figure(lines[1].front()->Position(), 2)));
    ASSERT_TRUE(score.Join(Cmd::Wave, score.Figure(pageEnd.Position(), 0), score.Figure(pageEnd.Position() + 1, 0)));
    score.editor.Redraw();
    // The new lines must not have moved the breaks between systems, or the measures noted before
    // would no longer be the ends of their lines.
    ASSERT_EQ(lines.back().back(), score.Part().Systems()[lines.size() - 1].GetMeasures().back());
    const auto endOf = [](const Segm& segment) { return segment.pos.x + segment.width; };
    const IntEsteso& over = *score.Part().GetSpanners().FindByNumber(1);
    const IntEsteso& beyond = *score.Part().GetSpanners().FindByNumber(2);
    ASSERT_EQ(over.Segments().size(), 2U);
    // A line that goes on in the next system reaches two pixels beyond the bar line. One that goes
    // on beyond the page stops at the bar line itself and has no end in view.
    EXPECT_EQ(endOf(over.Segments().front()), firstLineEnd.GetBarra().GetPos().x + 2);
    ASSERT_EQ(beyond.Segments().size(), 1U);
    EXPECT_EQ(endOf(beyond.Segments().front()), pageEnd.GetBarra().GetPos().x);
    EXPECT_FALSE(beyond.GetEndInView());
}

TEST(Paging, LinesThatPassOverThePageStayOnItAsTheScoreChanges)
{
    TestScore score;
    WriteQuarterMeasures(score, 40);
    ASSERT_TRUE(score.Join(Cmd::Octave8va, score.Figure(1, 0), score.Figure(40, 3)));
    ASSERT_TRUE(score.Join(Cmd::Wave, score.Figure(2, 0), score.Figure(3, 0)));
    const auto onPage = [&] {
        // Goes to the same page each time and lists the kinds of the lines that have a piece on
        // it. An entry may refer to a line that is gone, so it is tested before use.
        score.editor.GotoMeasure(12);
        std::vector<Kind> kinds;
        for (const Handle<IntEsteso>& spanner : score.Part().GetSpanners().GetShown()) {
            if (spanner && !spanner->Segments().empty())
                kinds.push_back(spanner->GetKind());
        }
        return kinds;
    };
    ASSERT_THAT(onPage(), ElementsAre(Kind::ModifOttava));
    ASSERT_GT(CurPartitura().range->first, 3);
    ASSERT_LT(CurPartitura().range->end, 38);

    // Measures come and go before the page, which moves both lines without their list being told.
    ASSERT_TRUE(score.Apply(Cmd::AddMeasure, score.Measure(1)));
    // After two more measures at the front, the short wave lies on measures 4 and 5 and still ends
    // before the page. The ottava still passes over it.
    ASSERT_TRUE(score.Apply(Cmd::AddMeasure, score.Measure(1)));
    EXPECT_THAT(onPage(), ElementsAre(Kind::ModifOttava));
    ASSERT_TRUE(score.Apply(Cmd::DeleteMeasure, score.Measure(1)));
    EXPECT_THAT(onPage(), ElementsAre(Kind::ModifOttava));

    const MeasurePosition last = score.Part().GetNumBattute();
    // With 40 measures, two added and one deleted, the last is 41. This wave begins before the
    // page and ends behind it, so it is found only by a test for lines that pass over.
    ASSERT_TRUE(score.Join(Cmd::Wave, score.Figure(4, 0), score.Figure(last - 2, 0)));
    EXPECT_THAT(onPage(), ElementsAre(Kind::ModifOttava, Kind::Onda));
    // The ottava ended on this note and goes with it. The long wave ends two measures earlier and
    // stays.
    ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(last, 3)));
    EXPECT_THAT(onPage(), ElementsAre(Kind::Onda));
}

TEST(Spacing, WhatSoundsTogetherStandsTogether)
{
    TestScore score;
    score.AddPart();
    score.Write("C5/2 D5/8 E5 F5/4");
    score.Write("E4/4 F4 G4/4. A4/8", {.place = 2});
    EXPECT_EQ(score.Figure(1, 1).GetPos().x, score.Figure(1, 2, 0, 2).GetPos().x);

    const std::array column{&score.Measure(1, 1), &score.Measure(1, 2)};
    // The rows are the moments at which either part begins a note. The upper part gives 0, 0.5,
    // 0.625 and 0.75 and the lower 0, 0.25, 0.5 and 0.875; shared moments make one row.
    EXPECT_THAT(GrigliaGiust(column).GetRowTimes(), ElementsAre(0, 0.25, 0.5, 0.625, 0.75, 0.875));
    JustifyColumn(column, JustificationType::Linear, 24000);
    // Linear spacing multiplies the duration by the given value: an eighth gets 24000 times 0.125,
    // which is 3000, and a quarter 6000.
    EXPECT_EQ(score.Figure(1, 1).Spacings()->automatic, 3000);
    EXPECT_EQ(score.Figure(1, 3).Spacings()->automatic, 6000);
}

TEST(Spacing, AGraceNoteTakesARowOfItsOwnBeforeItsNote)
{
    TestScore score;
    score.AddPart();
    score.Write("D5/8 C5/2 C5");
    score.Write("E4/2 E4", {.place = 2});
    score.Figure(1, 0).SetStatus(FigureStatus::Graced);
    // The status was set directly on the figure and not by a command. The measure has to be told,
    // so that its times are worked out again.
    score.Measure(1).MusicChanged();
    score.editor.Redraw();
    EXPECT_EQ(score.Figure(1, 1).GetPos().x, score.Figure(1, 0, 0, 2).GetPos().x);
    EXPECT_LT(score.Figure(1, 0).GetPos().x, score.Figure(1, 1).GetPos().x);

    const std::array column{&score.Measure(1, 1), &score.Measure(1, 2)};
    GrigliaGiust grid(column);
    // The grace note takes no time, so its row and that of the note after it both stand at 0. They
    // remain two rows, and the grace note comes first.
    EXPECT_THAT(grid.GetRowTimes(), ElementsAre(0, 0, 0.5));
    grid.Space(JustificationType::Logarithmic, 2);
    EXPECT_GT(grid.GetWidth(), 0);
    // An upper bound far above any sensible width. It catches a spacing that grows without limit
    // because one row has no duration.
    EXPECT_LT(grid.GetWidth(), 100 * score.canvas.GetWidth());
}

TEST(Spacing, LongSyllablesPushTheirNotesApart)
{
    TestScore score;
    // Without line breaking the measures keep their natural width. Room shared out along the line
    // could otherwise hide a word that did not get its own.
    CurView().LineBreakMode = false;
    score.Write("C5/8 D5 E5 F5 G5/2");
    ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText("straight through thought brought home", score.Part()));
    score.editor.Redraw();
    EXPECT_GT(score.Figure(1, 1).GetPos().x - score.Figure(1, 0).GetPos().x,
              MeasureText("through", FontSlot::Text).right);
}

TEST(Spacing, EqualValuesStandEquallyApartUnlessAWordNeedsTheRoom)
{
    // Answers the three distances between the four notes of a measure, from the drawn positions.
    const auto gaps = [](const TestScore& score, MeasurePosition position) {
        std::vector<int> found;
        for (int index = 1; index < 4; ++index)
            found.push_back(score.Figure(position, index).GetPos().x - score.Figure(position, index - 1).GetPos().x);
        return found;
    };
    for (const bool stretched : {false, true}) {
        TestScore score;
        CurView().LineBreakMode = stretched;
        score.Write("D4/4 D4 E4 F4 | G4/4 G4 A4 B4 | C5/1");
        ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText("Toch-ter aus E-", score.Part()));
        // None of the rows is a whole number of units wide.
        for (const MeasurePosition position : {1, 2})
            JustifyColumn(std::array{&score.Measure(position)}, JustificationType::Logarithmic, 2.3);
        score.editor.Redraw();

        const std::vector<int> sung = gaps(score, 1);
        // Only at natural widths is the first gap compared with the second. The check that the
        // gaps without a pressing word are equal holds in both modes.
        if (!stretched) {
            EXPECT_GT(sung[0], sung[1]) << "the first syllable and its hyphen need more room";
        }
        EXPECT_EQ(sung[1], sung[2]) << stretched;
        // The second measure has no words under it, so all of its gaps have to be the same.
        // Rounding each row by itself would make them differ by a pixel.
        EXPECT_THAT(gaps(score, 2), testing::Each(gaps(score, 2)[0])) << stretched;
    }
}

TEST(Spacing, AStretchedMeasureFillsItsShareOrLineBreakingIsTurnedOff)
{
    TestScore score;
    score.Write("C5/8 D5 E5 F5 G5/2 | C5/1");
    score.EnsureMeasures(3);
    score.editor.Redraw();
    ASSERT_TRUE(CurView().LineBreakMode);
    const auto fit = [&](MeasurePosition position, int width) {
        return FitColumn(std::array{&score.Measure(position)}, width);
    };
    for (const MeasurePosition position : {1, 2}) {
        // Taken afresh for each measure before it is widened; the three widths below are added to
        // this value.
        const int natural = GetNaturalWidth(std::array{&score.Measure(position)});
        for (const int wider : {1, 7, 120}) {
            ASSERT_EQ(fit(position, natural + wider), FitResult::Done) << position << " " << wider;
            // As wide as the share, or short of it by less than a unit for each moment, never beyond it.
            const int reached = score.Measure(position).GetContentWidth();
            EXPECT_LE(reached, natural + wider) << position << " " << wider;
            // The first measure has five moments, each of which may lose less than one unit to
            // rounding. That is where the tolerance of 5 comes from.
            EXPECT_GE(reached, natural + wider - 5) << position << " " << wider;
        }
    }
    // The same for the whole measure, header and bar line included, as a part lays out its lines.
    ListaBattute& measures = score.Part().GetMeasures();
    Battuta& first = score.Measure(1);
    // A larger spacing value needs more width. The fitting relies on this when it searches for a
    // value that fills the given width.
    EXPECT_LT(measures.WidthFor(first, 2), measures.WidthFor(first, 4));
    const int whole = measures.WidthFor(first, 2) + 30;
    // Takes the width of the whole measure, where FitColumn() takes the width of its contents. It
    // answers 1 when the measure was fitted or left alone and -1 when it gave up.
    ASSERT_EQ(measures.FitBattuta(first, whole), 1);
    EXPECT_LE(first.ComputeWidth(), whole);
    EXPECT_GE(first.ComputeWidth(), whole - 5);

    // Neither an empty measure nor one of a space alone has a moment that spacing could widen: each is left as it
    // is, with its share's room after it.
    score.prompts.messages.clear();
    EXPECT_EQ(fit(3, GetNaturalWidth(std::array{&score.Measure(3)}) + 10), FitResult::Done);
    score.Measure(3).GetLayer(0).AddFigura(std::make_unique<Spazio>());
    EXPECT_EQ(fit(3, GetNaturalWidth(std::array{&score.Measure(3)}) + 10), FitResult::Done);
    EXPECT_EQ(measures.FitBattuta(score.Measure(3), score.Measure(3).ComputeWidth() + 10), 1);
    EXPECT_TRUE(CurView().LineBreakMode);
    EXPECT_THAT(score.prompts.messages, IsEmpty());

    // A whole note that no spacing within reach makes as wide as a long line turns line breaking off, and says so.
    const int natural = GetNaturalWidth(std::array{&score.Measure(2)});
    // A failure has a lasting effect: line breaking is off in the view afterwards. That is why the
    // test switches it on again before each further case.
    EXPECT_EQ(fit(2, natural + 2000), FitResult::Failed);
    EXPECT_THAT(score.prompts.messages, ElementsAre("Warning: A) Too Iterations for getting Line Breaking"));
    // A part's line searches ten times as far, and gives up without a word.
    CurView().LineBreakMode = true;
    score.prompts.messages.clear();
    const int reach = score.Measure(2).ComputeWidth() + 2000;
    EXPECT_EQ(measures.FitBattuta(score.Measure(2), reach), 1);
    EXPECT_LE(score.Measure(2).ComputeWidth(), reach);
    EXPECT_GE(score.Measure(2).ComputeWidth(), reach - 5);
    EXPECT_TRUE(CurView().LineBreakMode);
    EXPECT_EQ(measures.FitBattuta(score.Measure(2), score.Measure(2).ComputeWidth() + 200'000), -1);
    EXPECT_FALSE(CurView().LineBreakMode);
    EXPECT_THAT(score.prompts.messages, IsEmpty());

    // So does a measure that was justified to keep no spacing at all, once, and the window goes on with natural
    // widths.
    CurView().LineBreakMode = true;
    score.prompts.messages.clear();
    // Takes the spacing away from the first measure, so there is nothing that could be stretched
    // when the line is laid out.
    JustifyColumn(std::array{&score.Measure(1)}, JustificationType::NotSet, 0);
    score.editor.Redraw();
    EXPECT_FALSE(CurView().LineBreakMode);
    EXPECT_THAT(score.prompts.messages, ElementsAre("Please Justify score"));
    score.editor.Redraw();
    // Line breaking is already off at the second redraw, so the fitting is not tried again and the
    // prompt does not return.
    EXPECT_THAT(score.prompts.messages, SizeIs(1));
}

TEST(Spacing, AColumnNarrowerThanItsNarrowestSpacingIsSqueezedToEndBeforeItsBarLine)
{
    // Short values in two parts, one of them crowded with accidentals.
    TestScore score;
    score.AddPart();
    score.Write("C5/32 D#5 E5 F#5 G5 A#5 B5 C#6 D5/16 E5 F5 G5 A5/8 B5 C5/4 D5/64 E5 F5 G5 A5 B5 C5 D5");
    score.Write("E4/16 F#4 G4 A#4 B4 C#5 D5 E5 F#4/4 G4/8 A4/32 B4 C5 D5", {.place = 2});
    score.editor.Redraw();
    CurView().LineBreakMode = true;
    const std::array column{&score.Measure(1), &score.Measure(1, 2)};
    // The wider of the two parts decides, since both have to end before the same bar line.
    const auto used = [&] { return std::max(column[0]->GetContentWidth(), column[1]->GetContentWidth()); };
    // The value 0 gives the narrowest regular spacing. Widths below the one measured here can only
    // be reached by squeezing.
    JustifyColumn(column, JustificationType::Logarithmic, 0);
    const int narrowest = GetNaturalWidth(column);
    ASSERT_EQ(FitColumn(column, narrowest), FitResult::Done);
    ASSERT_EQ(used(), narrowest);

    // Squeezed as far as its figures keep clear of each other and of the bar line, and no further.
    const auto clear = [&] {
        for (const Battuta* measure : column) {
            // Spacings are kept in hundredths of a pixel, hence the factor 100. Between two
            // figures there must be room for the right side of the one, a free pixel and the left
            // side of the next.
            const std::vector<Figura*> figures = measure->GetLayer(0)->GetNested();
            for (std::size_t i = 0; i + 1 < figures.size(); ++i)
                EXPECT_GE(figures[i]->Spacings()->Get(),
                          (figures[i]->GetExtents().right + 1 + figures[i + 1]->GetExtents().left) * 100)
                    << i;
            // The last figure has no neighbour, only the bar line. Its own right side and one
            // pixel are enough.
            EXPECT_GE(figures.back()->Spacings()->Get(), (figures.back()->GetExtents().right + 1) * 100);
        }
    };
    // A room of 0 cannot be met, so the figures move as close as they may. The width reached is
    // the limit for the cases below.
    ASSERT_EQ(FitColumn(column, 0), FitResult::Done);
    const int tightest = used();
    clear();
    EXPECT_LT(tightest, narrowest - 50);
    // From just below the regular spacing down to the limit itself. Each width has to be kept, and
    // not undercut by more than 30 pixels.
    for (const int room : {narrowest - 10, (narrowest + tightest) / 2, tightest + 1, tightest}) {
        SCOPED_TRACE(room);
        ASSERT_EQ(FitColumn(column, room), FitResult::Done);
        EXPECT_LE(used(), room) << "the last figures end before the bar line";
        EXPECT_GE(used(), room - 30);
        clear();
    }
    // Below the limit the answer is still Done, although the contents are wider than asked. The
    // caller has to measure the result if it depends on the width.
    EXPECT_EQ(FitColumn(column, tightest - 20), FitResult::Done);
    EXPECT_EQ(used(), tightest);
}

TEST(Spacing, AMeasureRepeatOrALoneSpaceTakesItsShareOfTheLineWithoutAWord)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    score.EnsureMeasures(3);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::RepeatMeasure, {{kArgLayer, 1}, {kArgAtStart, 1}}), score.Measure(2)));
    // A space alone in the measure has no duration that spacing could widen, just as the repeat in
    // the measure before has none.
    score.Measure(3).GetLayer(0).AddFigura(std::make_unique<Spazio>());
    score.prompts.messages.clear();
    score.editor.Redraw();
    EXPECT_THAT(score.prompts.messages, IsEmpty());
    EXPECT_TRUE(CurView().LineBreakMode);

    const System& line = score.Part().Systems().at(0);
    ASSERT_THAT(line.measures, SizeIs(3));
    int used = 0;
    for (const MeasurePosition position : {1, 2, 3})
        used += score.Measure(position).GetWidth();
    // The three widths add up to the length of the line exactly. Measures that cannot be stretched
    // from inside take their share as empty room.
    EXPECT_EQ(used, line.length);
    EXPECT_GT(score.Measure(2).GetWidth(), GetNaturalWidth(std::array{&score.Measure(2)}) + 100);
}

TEST(Spacing, TheMeasuresOfALineShareItsSpareRoom)
{
    // Each measure grows in proportion to its width: 300 of 800 is 375 of 1000. Fractions are cut
    // off and the pixels left over are given out singly. In the last case 11.75, 11.75 and 23.5
    // become 11, 11 and 23, and the two spare pixels go to the first two.
    EXPECT_THAT(ShareOut({300, 300, 200}, 1000), ElementsAre(375, 375, 250));
    EXPECT_THAT(ShareOut({33, 33, 33}, 100), ElementsAre(34, 33, 33));
    EXPECT_THAT(ShareOut({10, 10, 20}, 47), ElementsAre(12, 12, 23));
}

TEST(Editing, AMovedPianoTakesItsBraceAlongAndABracketLetsGoOfIt)
{
    TestScore score(1, "Violin");
    Spartito& violin = score.Part(1);
    Spartito& piano = score.AddPart(2, "Piano");
    Spartito& cello = score.AddPart(1, "Cello");
    ScoreContent& content = CurPartitura();
    content.brackets.Add(Kind::ParQuadra, violin, piano);
    const auto brackets = [&] {
        // Sorted texts make the comparison independent of the order in which the list keeps its
        // brackets.
        std::vector<std::string> texts;
        for (const Parentesi& bracket : content.brackets)
            texts.push_back(Format("%d %s-%s", ToInt(bracket.GetKind()), bracket.upper->GetNome().c_str(),
                                   bracket.lower->GetNome().c_str()));
        std::ranges::sort(texts);
        return texts;
    };
    const std::string brace = Format("%d Piano-Piano", ToInt(Kind::ParGraffa));
    // The test adds only the square bracket. The brace has come with the part of two staves.
    ASSERT_THAT(brackets(), ElementsAre(brace, Format("%d Violin-Piano", ToInt(Kind::ParQuadra))));

    // The part moves to the place after the one named second. The piano goes below the cello and
    // leaves the bracket that it shared with the violin.
    MovePart(piano, cello);
    std::vector<std::string> names;
    for (const Spartito& part : content.parts)
        names.push_back(part.GetNome());
    EXPECT_THAT(names, ElementsAre("Violin", "Cello", "Piano"));
    EXPECT_THAT(brackets(), ElementsAre(brace)) << "the bracket would hold the violin alone";

    // Now the violin moves below the piano. A part of one staff has no brace, and that of the
    // piano stays as it is.
    MovePart(violin, piano);
    EXPECT_THAT(brackets(), ElementsAre(brace));
    score.Look("moved_piano");
}

TEST(PageBoxes, PagesKeepTheOrderInWhichTheyWereMade)
{
    ListaPagine pages;
    // Adding a box to a page that does not exist yet makes the page. Page 5 comes first because it
    // was asked for first, not because of its number.
    for (const int page : {5, 1})
        pages.AddCasella(std::make_unique<CasellaTxt>(), page);
    EXPECT_EQ(pages.GetPagina(3, false), nullptr);
    const Pagina* third = pages.GetPagina(3, true);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(pages.GetPagina(3, true), third) << "made once";
    std::vector<int> numbers;
    for (const Pagina& page : pages.GetPages())
        numbers.push_back(page.GetNumber());
    EXPECT_THAT(numbers, ElementsAre(5, 1, 3));

    const Casella* box = pages.GetPagina(1, false)->GetFirst();
    EXPECT_EQ(pages.RemoveCasella(box, 5), nullptr) << "not on that page";
    // The removed box comes back as a temporary and is destroyed here, so the pointer to it ends
    // its use with this line.
    EXPECT_NE(pages.RemoveCasella(box, 1), nullptr);

    Pagina& fifth = *pages.GetPagina(5, false);
    EXPECT_EQ(std::pair(fifth.GetVU2Up(), fifth.GetVU2Rgt()), std::pair(20, 20)) << "a page's own extents";
    const Casella* onFifth = fifth.GetFirst();
    EXPECT_FALSE(pages.GetPagina(1, false)->DeleteSym(*onFifth)) << "not on that page";
    EXPECT_TRUE(fifth.DeleteSym(*onFifth));
    EXPECT_TRUE(fifth.IsEmpty());
}

TEST(PageBoxes, AnImageScoreHasOnePictureToAPageAsItsIndexDescribesThem)
{
    // As from a packed package: the index is taken out of its pack for the while of its reading.
    struct Packed : ScorePackage {
        ImageIndex FindImageIndex(const std::string& name) override
        {
            asked.push_back(name);
            const Path index = folder / name;
            // The flag beside the path says that the file is a copy taken out for reading. The
            // reader then deletes it, which is checked after the pages are loaded.
            return {{index, FileExists(index)}, folder.GetPath()};
        }
        TemporaryFolder folder;
        std::vector<std::string> asked;
    } package;
    const Provide<ScorePackage> installed(package);
    // Each line with a width and a height starts a page, and the lines up to the next one belong
    // to it. Text before the first such line belongs to no page, and the fraction of 1130.9 is cut
    // off.
    ASSERT_TRUE(WriteFile(package.folder / "Violin_index.txt", "before any page\n"
                                                               "# width=800 height=1130.9\n"
                                                               "1 0 0 400 300\n"
                                                               "# width=800 height=1130\n"));
    ListaPagine pages;
    ASSERT_TRUE(pages.LoadImagePages("Violin"));
    EXPECT_FALSE(FileExists(package.folder / "Violin_index.txt")) << "the copy taken out is deleted again";
    std::vector<std::tuple<int, Path, int, int, std::vector<std::string>>> shown;
    for (const Pagina& page : pages.GetPages()) {
        ASSERT_EQ(page.GetCount(), 1);
        // Each page holds exactly one box, a picture, so the cast to the picture box is valid.
        const PageImage& image = *static_cast<const CasellaImg&>(*page.GetFirst()).GetPageImage();
        shown.emplace_back(page.GetNumber(), image.file, image.width, image.height, image.lines);
    }
    EXPECT_THAT(
        shown,
        ElementsAre(std::tuple(1, package.folder / "Violin1.png", 800, 1130, std::vector<std::string>{"1 0 0 400 300"}),
                    std::tuple(2, package.folder / "Violin2.png", 800, 1130, std::vector<std::string>{})));

    ListaPagine main;
    EXPECT_FALSE(main.LoadImagePages("Main Score")) << "no index";
    EXPECT_TRUE(main.GetPages().empty());
    // The main score is asked for under a short file name of its own, not under the title that was
    // passed. The other name above was used as it was, with the ending added.
    EXPECT_EQ(package.asked.back(), "main_index.txt");
}

TEST(PageBoxes, ATextBoxDrawsEachLineFromItsTopAtItsAlignment)
{
    TestScore score;
    const float zoom = Screen().GetZoom();
    // Only the second line is compared in its horizontal place. The later cases leave the first
    // line empty, so that the position of the second depends on nothing but its own width.
    for (const auto& [alignment, content] :
         {std::pair(Alignment::Left, "Allegro\nmolto"), std::pair(Alignment::Right, "\nmolto"),
          std::pair(Alignment::Centre, "\nmolto")}) {
        CasellaTxt box;
        box.SetText(content);
        box.alignment = alignment;
        // A box stores its place in page units, which are screen pixels times the zoom. The checks
        // below are in pixels again.
        box.x = 100 * zoom;
        box.y = 700 * zoom;
        box.width = 90;
        RecordingDevice device;
        box.Draw();
        // The stored height is the top of the box, and its position after drawing is the foot: the
        // height is subtracted from 700.
        EXPECT_EQ(box.GetPos(), (GPoint{100, 700 - box.height})) << content;
        const int lineHeight = MeasureText(box.GetFont(), ReplaceAll(content, "\n", "")).height;
        // The room left beside the word in a box of 90. Right alignment puts all of it before the
        // word, centring half.
        const int spare = 90 - MeasureText(box.GetFont(), "molto").width;
        const int x = alignment == Alignment::Left    ? 100
                      : alignment == Alignment::Right ? 100 + spare
                                                      : 100 + spare / 2;
        ASSERT_EQ(device.textPens.size(), 2U) << content;
        EXPECT_EQ(device.textPens[1], (GPoint{x, 700 - 5 - lineHeight})) << "the second line, one line below the first";
        // The first line hangs five pixels below the top of the box, and each further line one
        // line height lower.
        EXPECT_EQ(device.textPens[0].y, 700 - 5);

        // The text alone draws the same lines.
        RecordingDevice text;
        // Draws into a recorder of its own, declared just before, so the strokes of the full
        // drawing are not mixed with these.
        box.DrawText();
        EXPECT_EQ(text.textPens, device.textPens) << content;
    }
}

TEST(PageBoxes, ARectangleTooSmallForAPictureIsRefusedBeforeAnyDialog)
{
    TestScore score;
    ListaPagine pages;
    const GRect band{{100, 104}, {200, 100}};
    // Heights include both edges: 104 down to 100 makes five pixels. That is too low for a
    // picture, and no page is made for it either.
    ASSERT_EQ(band.Height(), 5);
    EXPECT_FALSE(pages.AddImageBox(band, 1));
    EXPECT_THAT(score.prompts.messages, ElementsAre("Please drag mouse for defining image size!"));
    EXPECT_TRUE(pages.GetPages().empty());
}

TEST(PageBoxes, APictureStandsOnTheFootOfItsBoxAndIsReadOnceItsFileIsThere)
{
    // As from a packed package: the picture is taken out of its pack for the while of its reading.
    struct Packed : ScorePackage {
        PackageFile FindPicture(const std::string& name) override
        {
            const Path file = folder / name;
            // The file is written only while the picture counts as present, and the flag then says
            // that it is a copy taken out for reading.
            return {file, present && WriteFile(file, "png")};
        }
        std::optional<Picture> ReadPicture(const Path& file, int width, int height) override
        {
            read.emplace_back(file.filename().string(), width, height);
            return Picture{40, 30, std::vector<std::uint32_t>(1200, 0xFF000000)};
        }
        TemporaryFolder folder;
        bool present = false;
        std::vector<std::tuple<std::string, int, int>> read;
    } package;
    const Provide<ScorePackage> installed(package);
    TestScore score;
    const float zoom = Screen().GetZoom();
    CasellaImg box;
    box.SetFileName("logo.png");
    box.x = 100 * zoom;
    box.y = 200 * zoom;
    box.width = 60;
    box.height = 50;
    RecordingDevice device;
    box.Draw();
    EXPECT_EQ(box.GetPos(), (GPoint{100, 200}));
    EXPECT_TRUE(device.pictures.empty()) << "no file yet";

    package.present = true;
    box.Draw();
    box.Draw();
    // The box stands at height 200 and is 50 high, the picture read is only 30 high. The drawing
    // height of 220 is 200 plus the 20 pixels of difference.
    EXPECT_THAT(device.pictures, ElementsAre(std::pair(GPoint{100, 220}, 30), std::pair(GPoint{100, 220}, 30)));
    // Three drawings, one reading. The first had no file, the second read the picture at the size
    // of the box, and the third used what was kept.
    EXPECT_THAT(package.read, ElementsAre(std::tuple("logo.png", 60, 50))) << "read once and kept";
    EXPECT_FALSE(FileExists(package.folder / "logo.png")) << "the copy taken out is deleted again";
}

TEST(PageBoxes, ACopyTakesWhatTheBoxShowsAndNotWhereItStands)
{
    CasellaTxt text;
    text.SetText("Title");
    text.alignment = Alignment::Right;
    SystemFont font = text.GetFont();
    font.pointSize = 30;
    text.SetFont(font);
    text.x = 120;
    text.y = 700;
    text.width = 90;
    const auto textCopy = text.Clone();
    const auto& copiedText = static_cast<const CasellaTxt&>(*textCopy);
    EXPECT_EQ(std::tuple(copiedText.GetContent(), copiedText.alignment, copiedText.GetFont().pointSize),
              std::tuple(std::string("Title"), Alignment::Right, 30));
    // A copied text box goes back to the origin and to its initial width, because the width
    // follows from drawing or from the user. A copied picture, checked below, loses its place but
    // keeps its size.
    EXPECT_EQ(std::tuple(copiedText.x, copiedText.y, copiedText.width), std::tuple(0.0F, 0.0F, Casella::kInitialSize));

    CasellaImg picture;
    picture.SetFileName("logo.png");
    picture.width = 80;
    picture.height = 40;
    picture.x = 50;
    const auto pictureCopy = picture.Clone();
    EXPECT_EQ(std::tuple(pictureCopy->GetContent(), pictureCopy->width, pictureCopy->height, pictureCopy->x),
              std::tuple(std::string("logo.png"), 80, 40, 0.0F));
}

TEST(PageBoxes, APastedBoxIsACopyAndTheCopiedOneServesAgain)
{
    TestScore score;
    CurView().CurViewKind = ViewKind::Print;
    ListaPagine& pages = CurPartitura().GetViewedSetup().pages;
    // The page is made together with the box. The box list belongs to the setup that the view
    // shows, so the view is set to print before the setup is fetched.
    static_cast<CasellaTxt&>(pages.AddCasella(std::make_unique<CasellaTxt>(), 1)).SetText("Title");
    score.editor.Redraw();
    const auto clickOn = [&](Cmd id, GPoint point) {
        return score.Click(MakeCommand(id), SelectionType::Symbol, SelObjType::Symbol, point);
    };
    const auto boxAt = [&](GPoint point) { return pages.FindCasella(point, 1); };
    const Casella& title = *pages.GetPagina(1, false)->GetFirst();
    const GPoint onTitle = title.GetPos() + GPoint{1, 1};

    ASSERT_TRUE(clickOn(Cmd::CopyBox, onTitle));
    const GPoint first{200, 300};
    const GPoint second{400, 300};
    ASSERT_TRUE(clickOn(Cmd::PasteBox, first));
    ASSERT_TRUE(clickOn(Cmd::PasteBox, second));
    // One pixel to the right and one below the click, which is where a pasted box has its upper
    // left corner.
    const GPoint onFirst = first + GPoint{1, -1};
    ASSERT_NE(boxAt(onFirst), nullptr);
    // Cuts the first pasted copy and not the title. The box in the session is now this one, and
    // the next paste makes a copy of it.
    ASSERT_TRUE(clickOn(Cmd::CutBox, onFirst));
    ASSERT_TRUE(clickOn(Cmd::PasteBox, {600, 300}));
    score.editor.Redraw();

    std::vector<std::string> texts;
    for (const Casella& box : *pages.GetPagina(1, false))
        texts.push_back(box.GetContent());
    // The title, the copy at the second place and the copy of the cut box. The one at the first
    // place is gone, so a paste did not move the original.
    EXPECT_THAT(texts, ElementsAre("Title", "Title", "Title"));
    EXPECT_EQ(boxAt(onTitle), &title);
    EXPECT_EQ(boxAt(onFirst), nullptr);
}

TEST(PageBoxes, APastedBoxStandsOnTheClickUnlessItHasNoSizeYet)
{
    TestScore score;
    CurView().CurViewKind = ViewKind::Print;
    ListaPagine& pages = CurPartitura().GetViewedSetup().pages;
    const GPoint click{300, 400};
    // With a real size the box is set by its height: 400 - 40 = 360. A width or a height of 10 is
    // the size of a box that has not been drawn yet, and then the click itself is the place.
    for (const auto& [width, height, top] :
         {std::tuple(80, 40, 360), std::tuple(10, 40, 400), std::tuple(80, 10, 400), std::tuple(10, 10, 400)}) {
        CurSession().copiedBox = std::make_unique<CasellaImg>();
        CurSession().copiedBox->width = width;
        CurSession().copiedBox->height = height;
        ASSERT_TRUE(score.Click(MakeCommand(Cmd::PasteBox), SelectionType::Symbol, SelObjType::Symbol, click));
        const Casella& pasted = *pages.GetPagina(1, false)->GetLast();
        // Stored in page units, which are the click's times the zoom of the page shown.
        EXPECT_FLOAT_EQ(pasted.y / pasted.x, top / 300.0F) << width << " x " << height;
    }
}

TEST(Paging, TurningPagesShowsEveryMeasureOnceAndComesBack)
{
    TestScore score;
    for (int position = 1; position <= 30; ++position)
        score.Write("C5/4 D5 E5/8 F5 G5/4", {.from = position});

    std::vector<MeasurePosition> starts{1};
    // The end of a page is the first measure after it, so it has to be the start of the next. It
    // is read again after each turn, before the next page changes it.
    for (MeasurePosition end = CurPartitura().range->end; score.editor.PageForward(); end = CurPartitura().range->end) {
        EXPECT_EQ(CurPartitura().range->first, end);
        starts.push_back(end);
    }
    EXPECT_GT(starts.size(), 2U);
    EXPECT_EQ(CurPartitura().range->end, 31);
    // The last entry is the page shown, so it is dropped before the first step back. Each step has
    // to land on the entry that is now last, and the list is empty just when no page is left to go
    // back to.
    for (starts.pop_back(); score.editor.PageBack(); starts.pop_back())
        EXPECT_EQ(CurPartitura().range->first, starts.back());
    EXPECT_TRUE(starts.empty());
}

TEST(Paging, AMeasureInSightIsShownWhereItIsUnlessTheViewReachesTheEnd)
{
    TestScore score;
    constexpr int kMeasures = 160;
    score.EnsureMeasures(kMeasures);
    score.editor.Redraw();
    const MeasurePosition end = CurPartitura().range->end;
    ASSERT_LT(end, kMeasures);
    // The last measure in sight is end - 1. Showing it changes nothing and is answered with false.
    // The measure after the next is out of sight, and the view then starts with it.
    EXPECT_FALSE(score.editor.ShowMeasure(end - 1));
    EXPECT_EQ(CurPartitura().range->first, 1);
    EXPECT_TRUE(score.editor.ShowMeasure(end + 1));
    EXPECT_EQ(CurPartitura().range->first, end + 1);

    // With the end of the score in sight, the view does move for a measure that is already shown.
    // The next check depends on this state, which the assertion guards.
    score.editor.GotoMeasure(kMeasures - 2);
    ASSERT_TRUE(score.editor.IsAtEnd());
    EXPECT_TRUE(score.editor.ShowMeasure(kMeasures - 1));
    EXPECT_EQ(CurPartitura().range->first, kMeasures - 1);
}

TEST(Paging, AJumpInThePrintViewTurnsToThePageOfTheMeasure)
{
    TestScore score;
    for (int position = 1; position <= 30; ++position)
        score.Write("C5/4 D5 E5/8 F5 G5/4", {.from = position});
    CurView().CurViewKind = ViewKind::Print;
    auto& title = static_cast<CasellaTxt&>(CurPartitura().setup.pages.AddCasella(std::make_unique<CasellaTxt>(), 1));
    title.SetText("Title");
    title.MoveTo({300, 780});
    score.editor.GotoTop();
    std::vector<MeasurePosition> starts{1};
    // Collects the first measure of each page by turning to the end. The jumps below are compared
    // with these places.
    while (score.editor.PageForward())
        starts.push_back(CurPartitura().range->first);
    ASSERT_GE(starts.size(), 3U);
    const auto shown = [&] { return std::pair(CurPartitura().range->page, CurPartitura().range->first); };

    // The measure is the second on its page. In print the view goes to the start of that page, not
    // to the measure, because pages have fixed contents.
    score.editor.GotoMeasure(starts[1] + 1);
    EXPECT_EQ(shown(), std::pair(2, starts[1])) << "back from the last page";
    score.editor.GotoMeasure(1);
    EXPECT_EQ(shown(), std::pair(1, 1)) << "the title page";
    EXPECT_TRUE(score.IsInked({title.GetRect().left, title.GetRect().top})) << "with its title";
    score.editor.GotoMeasure(30);
    EXPECT_EQ(shown(), std::pair(static_cast<int>(starts.size()), starts.back()));
    EXPECT_FALSE(score.editor.ShowMeasure(starts.back() + 1)) << "it is on the page shown";
    ASSERT_TRUE(score.editor.PageBack());
    // Stepping back works after a jump too. The page before the last is shown with its own start
    // and number, although it was not turned from there.
    EXPECT_EQ(shown(), std::pair(static_cast<int>(starts.size()) - 1, starts[starts.size() - 2]));

    CurView().CurViewKind = ViewKind::Computer;
    score.editor.GotoMeasure(starts[1] + 1);
    EXPECT_EQ(CurPartitura().range->first, starts[1] + 1) << "the screen starts at the measure";
    EXPECT_TRUE(CurPartitura().range->earlierPages.empty()) << "and forgets the pages turned before";
}

TEST(Paging, LinesAreTakenFromTheLastLayoutOfTheView)
{
    TestScore score;
    for (int position = 1; position <= 30; ++position)
        score.Write("C5/4 D5 E5/8 F5 G5/4", {.from = position});
    CurView().ShowPart(1);
    score.editor.GotoTop();
    // Reads the first measure of each line from the systems of the last layout, and so follows
    // each change of the view.
    const auto lineStarts = [&] {
        std::vector<MeasurePosition> starts;
        for (const System& system : score.Part().Systems())
            starts.push_back(system.GetMeasures().front()->Position());
        return starts;
    };
    const std::vector<MeasurePosition> page = lineStarts();
    ASSERT_GE(page.size(), 4U);
    const auto shown = [&] { return std::pair(CurPartitura().range->first, CurPartitura().range->end); };

    // The view begins in the middle of a line of the earlier page. It shows only the measures up
    // to the next break and no longer the lines after it.
    score.editor.GotoMeasureLine(page[1] + 1);
    EXPECT_EQ(shown(), std::pair(page[1] + 1, page[2])) << "the rest of the measure's line";
    EXPECT_THAT(lineStarts(), ElementsAre(page[1] + 1));
    ASSERT_TRUE(score.editor.LineForward());
    EXPECT_EQ(shown(), std::pair(page[2], page[3])) << "the next line of the page";
    EXPECT_THAT(lineStarts(), ElementsAre(page[2]));

    // Three steps back go through the places left: the measure where the single line began, the
    // start of that line in the full page, and the top. After that there is nothing left to go
    // back to.
    ASSERT_TRUE(score.editor.PageBack());
    EXPECT_EQ(CurPartitura().range->first, page[1] + 1) << "where the view began its last line";
    ASSERT_TRUE(score.editor.PageBack());
    EXPECT_EQ(CurPartitura().range->first, page[1]) << "a line start of a layout before";
    ASSERT_TRUE(score.editor.PageBack());
    EXPECT_EQ(CurPartitura().range->first, page[0]) << testing::PrintToString(page);
    EXPECT_FALSE(score.editor.PageBack());
    EXPECT_EQ(CurPartitura().range->first, 1);

    // A measure beyond the end is taken as the last one. The range is then 30 to 31, as the end is
    // the measure after the last shown.
    score.editor.GotoMeasureLine(99);
    EXPECT_EQ(shown(), std::pair(30, 31)) << "the last measure";
    EXPECT_FALSE(score.editor.LineForward());
    EXPECT_EQ(shown(), std::pair(30, 31));
}

TEST(Paging, APageBackInThePrintViewStepsBackTheLinesOfAPage)
{
    TestScore score;
    for (int position = 1; position <= 40; ++position)
        score.Write("C5/4 D5 E5/8 F5 G5/4", {.from = position});
    CurView().CurViewKind = ViewKind::Print;
    score.editor.GotoTop();
    std::vector<std::vector<MeasurePosition>> pages;
    // The first page is noted before the first turn, so the loop tests at its end. Each entry
    // lists the starts of the lines on that page.
    do {
        pages.emplace_back();
        for (const System& system : score.Part().Systems())
            pages.back().push_back(system.GetMeasures().front()->Position());
    } while (score.editor.PageForward());
    ASSERT_GE(pages.size(), 3U);
    ASSERT_EQ(pages[1].size(), 2U) << "the format's systems";
    const auto shown = [&] { return std::pair(CurPartitura().range->page, CurPartitura().range->first); };

    score.editor.GotoMeasure(pages[2][0]);
    ASSERT_EQ(shown(), std::pair(3, pages[2][0]));
    ASSERT_TRUE(score.editor.PageBack());
    EXPECT_EQ(shown(), std::pair(2, pages[1][0])) << "two lines back";

    score.editor.GotoMeasure(pages[2][0]);
    // The view now begins with the second line of the third page. Going back by the two lines of a
    // page leads to the second line of page two, not to its top.
    score.editor.GotoMeasureLine(pages[2][1]);
    ASSERT_TRUE(score.editor.PageBack()) << "from the second line of the third page";
    EXPECT_EQ(shown(), std::pair(2, pages[1][1])) << "to the second line of the second";
}

TEST(Paging, AMeasureWiderThanTheLineStillHasALineOfItsOwn)
{
    TestScore score;
    // An area of 160 pixels, narrower than any of the measures written below, which the check of
    // the width confirms.
    score.editor.SetArea({160, 700});
    for (int position = 1; position <= 3; ++position)
        score.Write("C5/16 D5 E5 F5 G5 A5 B5 C6 C5 D5 E5 F5 G5 A5 B5 C6", {.from = position});
    for (const int part : {0, 1}) {
        CurView().ShowPart(part);
        score.editor.GotoTop();
        std::vector<MeasurePosition> firsts{CurPartitura().range->first};
        // The limit of ten ends the loop if the view should turn pages without getting any
        // further.
        while (score.editor.PageForward() && firsts.size() < 10)
            firsts.push_back(CurPartitura().range->first);
        EXPECT_TRUE(std::ranges::is_sorted(firsts)) << "in view " << part;
        if (part == 0) {
            EXPECT_THAT(firsts, ElementsAre(1, 2, 3)) << "a page of the score shows one line";
        }
        EXPECT_GT(score.Measure(firsts.back()).GetRect().Width(), 160);
        // Three measures end at 4. The last one is shown in both views although it does not fit
        // into the line.
        EXPECT_EQ(CurPartitura().range->end, 4) << "in view " << part;
        EXPECT_FALSE(score.Part().Systems().empty()) << "in view " << part;
    }
}

TEST(Editing, AClickIsRefusedByHowTheCommandIsAimedAndATwoClickCommandNamesItsFirstClick)
{
    struct Row {
        SelectionType type;
        Cmd command;
        bool answer;
        std::vector<std::string> reports;
    };
    const std::vector<Row> rows{
        {SelectionType::None, Cmd::Inspect, false, {}},
        {SelectionType::Immediate, Cmd::Inspect, true, {"DoCommand()"}},
        {SelectionType::Unclicked, Cmd::Inspect, false, {"DoCommand()"}},
        {SelectionType::TwoClicks, Cmd::MovePart, false, {"TwoSel()"}},
    };
    for (const Row& row : rows) {
        TestScore score;
        score.editor.Redraw();
        // The click hits nothing, yet three of the four rows are decided by the way of aiming
        // alone. Only the command with two clicks gets as far as looking for its first target.
        EXPECT_EQ(score.Click(MakeCommand(row.command), row.type, SelObjType::Part, {-50, -50}), row.answer);
        ASSERT_EQ(score.prompts.messages.size(), row.reports.size()) << static_cast<int>(row.type);
        if (!row.reports.empty()) {
            const char* code =
                row.type == SelectionType::TwoClicks ? "Nothing_found_at_this_place" : "Command_not_applicable_here";
            EXPECT_THAT(score.prompts.messages[0], AllOf(HasSubstr(code), HasSubstr(row.reports[0])));
        }
    }
}

TEST(Editing, ANewPartGoesAboveThePartWhenClickedAboveItsFirstStaffAndBelowItOtherwise)
{
    for (const bool above : {true, false}) {
        TestScore score;
        score.editor.Redraw();
        const Battuta& measure = score.Measure(1);
        // The border is the measure's origin, the bottom line of the staff. Three steps above it
        // is still between the lines and counts as above, one step below it counts as below.
        const GPoint click{measure.GetRect().Center().x, measure.GetPos().y + (above ? 3 : -1) * kStaffStep};
        ASSERT_TRUE(
            score.Click(MakeCommand(Cmd::AddPart, {{1, 1}}, "Oboe"), SelectionType::Symbol, SelObjType::Part, click));
        ASSERT_EQ(CurPartitura().parts.GetCount(), 2);
        EXPECT_EQ(score.Part(above ? 1 : 2).GetNome(), "Oboe") << above;
    }
}

TEST(Editing, ABandIsTakenOnlyByABandCommandAndABeamMustStayInOneMeasure)
{
    for (const Cmd command : {Cmd::CopyPicture, Cmd::AddImageBox, Cmd::Beam, Cmd::Inspect}) {
        for (const SelectionType type : {SelectionType::Rectangle, SelectionType::Symbol}) {
            TestScore score;
            score.Write("C5/4 D5/4 E5/2 | C5/4 D5/4 E5/2");
            score.editor.Redraw();
            EditCommand band = MakeCommand(command, {{0, 1}});
            band.SelectionType = type;
            band.SelObjType = SelObjType::Figure;
            score.editor.SetCommand(band);
            // The band reaches from the first measure into the second. Only the beam looks at
            // that, and only when the command was armed for a rectangle; the other combinations
            // are refused without a word.
            const GRect rect(score.Figure(1, 0).GetPos() - GPoint{3, 30}, score.Figure(2, 0).GetPos() + GPoint{3, 30});
            EXPECT_FALSE(score.editor.DoCommandRectSel(rect)) << static_cast<int>(command);
            if (command == Cmd::Beam && type == SelectionType::Rectangle) {
                EXPECT_THAT(score.prompts.messages,
                            ElementsAre(AllOf(HasSubstr("Wrong_selection"), HasSubstr("DoCommandGruppo()")),
                                        AllOf(HasSubstr("Command_not_carried_out"), HasSubstr("DoCommandRectSel()"))));
            } else {
                EXPECT_THAT(score.prompts.messages, IsEmpty()) << static_cast<int>(command);
            }
        }
    }
}

// What a lectern is sent carries its target in its paths, and the lectern's own part view is where it is found.
TEST(Editing, ALecternCarriesOutEachKindOfCommandItReceivesOnTheMusicOfItsPart)
{
    const Cmd bass = Cmd::FirstClef + static_cast<int>(std::ranges::find(GetClefs(), Kind::CBasso, &ClefInfo::kind) -
                                                       GetClefs().begin());
    // Each row sends a command and then tests the score, since the answer alone does not prove
    // that the command did anything. A report is compared only where one is given; other rows must
    // leave no message.
    struct Case {
        const char* row;
        std::function<bool(TestScore&)> send;
        std::function<bool(TestScore&)> took;
        bool answer = true;
        const char* report = nullptr;
    };
    const auto figures = [](TestScore& score, MeasurePosition position) {
        return score.Measure(position).GetLayer(0).GetNested().size();
    };
    const auto measures = [](TestScore& score) { return score.Part().GetNumBattute(); };
    const Case cases[] = {
        {"0 deletes the symbol", [](TestScore& s) { return s.Apply(Cmd::Delete, s.Figure(1, 0)); },
         [&](TestScore& s) { return figures(s, 1) == 3; }},
        {"3 the part takes the column of figures away",
         [](TestScore& s) {
             // A second voice under the first, because a column is taken from a pair of voices.
             // The one written by the loop below would not be enough.
             s.Write("C4/4 D4 E4 F4", {.layer = 1});
             return s.Apply(MakeCommand(Cmd::DeleteFigureColumn, {{kArgReference, s.Figure(1, 1).GetSeqNumber()}}),
                            s.Measure(1));
         },
         [&](TestScore& s) { return figures(s, 1) == 3; }},
        {"41 a measure goes in", [](TestScore& s) { return s.Apply(Cmd::AddMeasureColumn, s.Measure(1)); },
         [&](TestScore& s) { return measures(s) == 3; }},
        {"41 without its measure",
         [](TestScore& s) {
             EditCommand add = MakeCommand(Cmd::AddMeasureColumn);
             add.Path1 = s.Measure(1).GetPath();
             // A key that no measure of this score has. The lectern refuses without a message, and
             // the number of measures shows that none was added elsewhere.
             add.Path1.measure = static_cast<MeasureKey>(99);
             return s.editor.DoNetSymCmd(add);
         },
         [&](TestScore& s) { return measures(s) == 2; }, false},
        {"0 without its symbol",
         [](TestScore& s) {
             EditCommand deletion = MakeCommand(Cmd::Delete);
             deletion.Path1 = s.Figure(1, 0).GetPath();
             // The path is a real one with a figure number that does not exist, so the search
             // fails at the last step and names the class and method that made it.
             deletion.Path1.figure[0] = 99;
             return s.editor.DoNetSymCmd(deletion);
         },
         [&](TestScore& s) { return figures(s, 1) == 4; }, false,
         "Nothing_found_at_this_place\nClasse : ParteL\nMetodo : SymCommand()"},
        {"54-65 without its part",
         [](TestScore& s) {
             EditCommand slur = MakeCommand(Cmd::Slur);
             slur.Path1 = s.Figure(1, 0).GetPath();
             slur.Path1.part = 9;
             return s.editor.DoNetSymCmd(slur);
         },
         [](TestScore& s) { return s.Figure(1, 0).GetSpanners().empty(); }, false,
         "Part_not_found\nClasse : Partitura\nMetodo : DoCommandInterv()"},
        {"other without its figure",
         [](TestScore& s) {
             EditCommand staccato = MakeCommand(Cmd::Staccato);
             staccato.Path1 = s.Figure(1, 0).GetPath();
             staccato.Path1.figure[0] = 99;
             return s.editor.DoNetSymCmd(staccato);
         },
         [](TestScore& s) { return s.Figure(1, 0).GetSigns().IsEmpty(); }, false},
        {"42 the measure goes", [](TestScore& s) { return s.Apply(Cmd::DeleteMeasureColumn, s.Measure(2)); },
         [&](TestScore& s) { return measures(s) == 1; }},
        {"54-65 the part joins two figures",
         [](TestScore& s) { return s.Join(Cmd::Slur, s.Figure(1, 0), s.Figure(1, 1)); },
         [](TestScore& s) { return !s.Figure(1, 0).GetSpanners().empty(); }},
        {"99-122 the measure takes a note",
         [](TestScore& s) {
             // The fifth note goes into a measure that is already full. The writing itself is the
             // command here, so the row answers true on its own.
             s.Write("G4/4", {.from = 2});
             return true;
         },
         [&](TestScore& s) { return figures(s, 2) == 5; }},
        {"123-169 the part changes the clef", [&](TestScore& s) { return s.Apply(bass, s.Measure(2)); },
         [](TestScore& s) { return s.Measure(2).GetIntestazione(0).GetChiave().GetKind() == Kind::CBasso; }},
        {"other: the figure takes it", [](TestScore& s) { return s.Apply(Cmd::Staccato, s.Figure(1, 2)); },
         [](TestScore& s) { return !s.Figure(1, 2).GetSigns().IsEmpty(); }},
        {"20 is no command of the score's own",
         [](TestScore& s) {
             EditCommand fresh = MakeCommand(Cmd::NewScore);
             return s.editor.DoNetSymCmd(fresh);
         },
         [&](TestScore& s) { return measures(s) == 2 && figures(s, 1) == 4; }, true, "Command_not_applicable_here"},
        {"27 without a window of its own",
         [](TestScore& s) {
             EditCommand quit = MakeCommand(Cmd::Quit);
             return s.editor.DoNetSymCmd(quit);
         },
         [&](TestScore& s) { return measures(s) == 2 && figures(s, 1) == 4; }},
    };
    for (const Case& row : cases) {
        TestScore score;
        score.Write("C5/4 D5 E5 F5 | C5/4 D5 E5 F5");
        CurView().ShowPart(1);
        score.editor.Redraw();
        // Writing and drawing may have left messages; from here on only those of the row count.
        score.prompts.messages.clear();
        EXPECT_EQ(row.send(score), row.answer) << row.row;
        EXPECT_TRUE(row.took(score)) << row.row;
        if (row.report) {
            ASSERT_FALSE(score.prompts.messages.empty()) << row.row;
            EXPECT_THAT(score.prompts.messages.front(), HasSubstr(row.report)) << row.row;
        } else {
            EXPECT_THAT(score.prompts.messages, IsEmpty()) << row.row;
        }
    }
}

/// The clipboard file, as far as cutting and copying a part need it.
struct PartClipboard : ScoreFiles {
    Provide<ScoreFiles> provided{*this};
    bool writable = true;
    std::vector<std::string> written;

    bool WriteClipboard(const Spartito& part) override
    {
        // A part is noted only when its file could be written, so an empty list means that nothing
        // reached the clipboard.
        if (writable)
            written.push_back(part.GetNome());
        return writable;
    }
};

TEST(Editing, APartGoesToTheClipboardOnlyOnceItsFileIsWrittenAndIsCutOnlyThen)
{
    struct Row {
        Cmd command;
        bool writable;
        int parts;  // after the command
        bool done;
    };
    // The part is given up only after its file has been written. If the writing fails, a cut must
    // leave the part, its bracket and the log as they were, exactly like a failed copy.
    for (const auto& [command, writable, parts, done] :
         {Row{Cmd::CopyPart, true, 2, true}, Row{Cmd::CutPart, true, 1, true}, Row{Cmd::CopyPart, false, 2, false},
          Row{Cmd::CutPart, false, 2, false}}) {
        TestScore score(1, "Violin");
        score.AddPart(1, "Viola");
        CurPartitura().brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
        score.Write("C5/1");
        score.editor.Redraw();
        PartClipboard clipboard;
        CurSession().partOnClipboard = true;  // an earlier copy, which a file that cannot be written still holds
        clipboard.writable = writable;
        RecordedLog log;
        const int id = static_cast<int>(command);
        EXPECT_EQ(
            score.Click(MakeCommand(command), SelectionType::Symbol, SelObjType::Part, score.Figure(1, 0).GetPos()),
            done)
            << id;
        EXPECT_TRUE(CurSession().partOnClipboard) << id << writable;
        EXPECT_EQ(clipboard.written, writable ? std::vector<std::string>{"Violin"} : std::vector<std::string>{}) << id;
        ASSERT_EQ(CurPartitura().parts.GetCount(), parts) << id << writable;
        EXPECT_EQ(score.Part(1).GetNome(), parts == 1 ? "Viola" : "Violin") << id;
        // The bracket joined the violin and the viola. When the violin is cut, one part alone is
        // left under it, so the bracket goes as well.
        EXPECT_EQ(std::ranges::distance(CurPartitura().brackets), parts == 1 ? 0 : 1) << id;
        EXPECT_EQ(log.commands.size(), done ? 1U : 0U) << id << writable;
    }
}

TEST(Editing, CuttingTheOnlyPartLeavesAnEmptyScoreAndTheCopyOnTheClipboard)
{
    TestScore score(1, "Violin");
    score.Write("C5/1");
    score.editor.Redraw();
    PartClipboard clipboard;
    RecordedLog log;
    ASSERT_TRUE(
        score.Click(MakeCommand(Cmd::CutPart), SelectionType::Symbol, SelObjType::Part, score.Figure(1, 0).GetPos()));
    EXPECT_THAT(clipboard.written, ElementsAre("Violin"));
    EXPECT_TRUE(CurSession().partOnClipboard);
    // A score keeps at least one part. The cut one is replaced by a new part without a name and
    // without music.
    ASSERT_EQ(CurPartitura().parts.GetCount(), 1);
    EXPECT_EQ(score.Part().GetNome(), "");
    EXPECT_TRUE(score.Measure(1).GetLayer(0).IsEmpty());
    EXPECT_THAT(log.commands, SizeIs(1));
}

// Writing a part to the clipboard stores the words it sings in their own file; words that cannot be stored keep the
// part off the clipboard.
TEST(Editing, APartOnTheClipboardHasItsLyricStored)
{
    struct Package : ScorePackage {
        bool storable = true;
        std::vector<std::string> stored;
        bool StoreLyric(const Spartito& part) override
        {
            stored.push_back(part.GetNome());
            return storable;
        }
    };
    for (const bool storable : {true, false}) {
        TestScore score(1, "Violin");
        score.Write("C5/1");
        Package package;
        package.storable = storable;
        const Provide<ScorePackage> provided{package};
        PartClipboard clipboard;
        // The words are stored first, and the clipboard file is written only if that worked. The
        // list of stored parts is the same in both runs, the list of written ones is not.
        EXPECT_EQ(score.Part().WriteClipboard(), storable);
        EXPECT_THAT(package.stored, ElementsAre("Violin"));
        EXPECT_EQ(clipboard.written, storable ? std::vector<std::string>{"Violin"} : std::vector<std::string>{});
    }
}

TEST(Editing, ASignClickedOntoAFigureTellsWhetherItsMeasureHoldsASecondVoice)
{
    enum class Second { Empty, Spaces, Voice };
    // The signs and strokes of a figure learn it; a fermata, a tremolo or an accidental does not.
    const Cmd told[] = {Cmd::OneDot,    Cmd::FirstString,  Cmd::Trill,       Cmd::UpperTurn,
                        Cmd::LowerTurn, Cmd::LowerMordent, Cmd::FirstFinger, Cmd::Staccato,
                        Cmd::Pizzicato, Cmd::BowTip,       Cmd::DownBow};
    const Cmd untold[] = {Cmd::FirstFermata, Cmd::Tremolo, Cmd::Sharp, Cmd::FirstDynamic};
    for (const Second second : {Second::Empty, Second::Spaces, Second::Voice}) {
        for (const bool tells : {true, false}) {
            for (const Cmd id : tells ? std::span<const Cmd>(told) : std::span<const Cmd>(untold)) {
                TestScore score;
                score.Write("C5/4 D5 E5 F5");
                if (second == Second::Voice)
                    score.Write("C4/1", {.layer = 1});
                if (second == Second::Spaces) {
                    // Sent as a received command, addressed by its path and not by a click. Layer
                    // 2 in the command is the layer with index 1, which then holds a space and no
                    // note.
                    EditCommand space = MakeCommand(Cmd::Space, {{kArgLayer, 2}, {kArgAtStart, 1}});
                    space.Path1 = score.Measure(1).GetPath();
                    ASSERT_TRUE(score.editor.DoNetSymCmd(space));
                    ASSERT_FALSE(score.Measure(1).GetLayer(1).IsEmpty());
                }
                score.editor.Redraw();
                RecordedLog log;
                const int code = static_cast<int>(id);
                ASSERT_TRUE(score.Click(MakeCommand(id), SelectionType::Symbol, SelObjType::NoteOrChord,
                                        score.Figure(1, 1).GetPos()))
                    << code;
                ASSERT_THAT(log.commands, SizeIs(1)) << code;
                // The argument is set only when the command is one that learns of it and the
                // second layer holds real music. Spaces alone do not make a second voice.
                EXPECT_EQ(log.commands[0].ArgV[kArgSecondVoice], tells && second == Second::Voice)
                    << code << " " << static_cast<int>(second);
            }
        }
    }
}

TEST(Editing, ASignOrALinkAimedAtWhatNoMeasureHoldsIsRefusedWithoutAskingIt)
{
    for (const Cmd id : {Cmd::Staccato, Cmd::FollowLink, Cmd::Inspect}) {
        TestScore score;
        ASSERT_TRUE(score.WriteSpanned("C5/4 D5 E5 F5", {{Cmd::Slur, 0, 3}}));
        const IntEsteso& slur = *score.Figure(1, 0).GetSpanners().front();
        const GPoint start = score.Figure(1, 1).GetPos();
        GPoint onSlur = start;
        // Climbs from the second note pixel by pixel until the slur is hit, so the test does not
        // depend on how high the curve is drawn. The limit of 60 ends the search.
        while (onSlur.y < start.y + 60 && Partitura::HitTest(onSlur, SelObjType::Symbol).object != &slur)
            ++onSlur.y;
        ASSERT_EQ(Partitura::HitTest(onSlur, SelObjType::Symbol).object, &slur);
        score.prompts.messages.clear();
        const bool done = score.Click(MakeCommand(id), SelectionType::Symbol, SelObjType::Symbol, onSlur);
        // The slur belongs to the part and to no measure. Signs and links need the measure of
        // their target and are refused, while an inspection can do without one.
        EXPECT_EQ(done, id == Cmd::Inspect) << static_cast<int>(id);
        // Only the click itself is told to have done nothing.
        EXPECT_THAT(score.prompts.messages, id == Cmd::Inspect ? SizeIs(0) : SizeIs(1)) << static_cast<int>(id);
    }
}

TEST(Editing, AFigureClickedIsEditedTracedOrFollowedToItsLinkAndTheClickCounts)
{
    struct Dialogs : Inspector {
        Provide<Inspector> provided{*this};
        std::vector<const Nota*> edited;
        bool RunEditNotesDlg(Nota& note) override
        {
            edited.push_back(&note);
            // The answer is that of a dialog given up. The click still counts as done and is
            // logged like the others.
            return false;
        }
    } dialogs;
    struct Opener : LinkOpener {
        Provide<LinkOpener> provided{*this};
        std::vector<const Battuta*> opened;
        void OpenImageScore(int, const Battuta& measure) override { opened.push_back(&measure); }
    } opener;
    TestScore score;
    score.Write("C4+E4/4 D5 E5 F5");
    score.editor.Redraw();
    Figura& chord = *score.Measure(1).GetLayer(0).GetFigures().GetFirst();
    ASSERT_EQ(chord.GetMembers().GetCount(), 2);
    // The third figure, a plain note. The trace is asked for on a note inside the chord instead,
    // so both kinds of target are met.
    const Nota& note = score.Note(1, 2);
    const auto click = [&](Cmd id, GPoint point) {
        return score.Click(MakeCommand(id), SelectionType::Symbol, SelObjType::NoteOrChord, point);
    };
    RecordedLog log;
    EXPECT_TRUE(click(Cmd::Inspect, note.GetPos()));
    EXPECT_THAT(dialogs.edited, ElementsAre(&note));
    // The trace is written, and its request taken back, as the views are drawn again after the click.
    EXPECT_TRUE(click(Cmd::TraceRules, chord.GetMembers().GetFirst()->GetPos()));
    EXPECT_TRUE(click(Cmd::FollowLink, note.GetPos()));
    EXPECT_THAT(opener.opened, ElementsAre(&score.Measure(1)));
    EXPECT_THAT(score.prompts.messages, IsEmpty());
    EXPECT_THAT(log.commands, SizeIs(3));
}

TEST(Editing, AnAccidentalThatFindsNoNoteGoesToTheOrnamentUnderTheClick)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    ASSERT_TRUE(score.Apply(Cmd::Trill, score.Figure(1, 1)));
    score.editor.Redraw();
    const auto& trill = dynamic_cast<const Abbellimento&>(*score.Figure(1, 1).GetSigns().GetFirst());
    const GPoint onTrill = trill.GetRect().Center();
    // These two conditions are what the test is about: no note lies under the click, but the
    // ornament does. A change in the drawing that breaks them stops the test here.
    ASSERT_FALSE(Partitura::HitTest(onTrill, SelObjType::SingleNote));
    ASSERT_EQ(Partitura::HitTest(onTrill, SelObjType::Symbol).object, &trill);

    EXPECT_FALSE(score.Click(MakeCommand(Cmd::Staccato), SelectionType::Symbol, SelObjType::SingleNote, onTrill));
    EXPECT_THAT(score.prompts.messages.at(0),
                AllOf(HasSubstr("Nothing_found_at_this_place"), HasSubstr("ImmediateSel()")));
    score.prompts.messages.clear();
    // Only an accidental is tried again on any symbol after it found no note. The staccato above,
    // with the same click, was refused.
    EXPECT_TRUE(
        score.Click(MakeCommand(Cmd::Sharp, {{kArgSide, 1}}), SelectionType::Symbol, SelObjType::SingleNote, onTrill));
    ASSERT_NE(trill.GetAlterazione(true), nullptr);
    EXPECT_EQ(trill.GetAlterazione(true)->GetKind(), Kind::Diesis);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
    // Where nothing at all stands, the accidental says what it missed.
    EXPECT_FALSE(score.Click(MakeCommand(Cmd::Flat), SelectionType::Symbol, SelObjType::SingleNote, {5000, 5000}));
    EXPECT_THAT(score.prompts.messages.at(0),
                AllOf(HasSubstr("Nothing_found_at_this_place"), HasSubstr("ImmediateSel()")));
}

TEST(Editing, ALayerMovesWithinTheFourLayersOfEachStaffAndADialogGivenUpIsNoFault)
{
    struct Dialog : ScoreDialogs {
        Provide<ScoreDialogs> provided{*this};
        std::vector<int> offered;
        std::optional<std::pair<int, int>> answer;
        std::optional<std::pair<int, int>> RunMoveLayerDialog(int layers) override
        {
            offered.push_back(layers);
            return answer;
        }
    } dialog;
    // No answer from the dialog, a move of a layer onto itself, and a real move from the first
    // layer to the third. Only the last one changes the score and is logged, but all three clicks
    // are answered as done.
    for (const auto& answer :
         {std::optional<std::pair<int, int>>{}, std::optional{std::pair{0, 0}}, std::optional{std::pair{0, 2}}}) {
        TestScore score(2);
        score.Write("C5/4 D5 E5 F5");
        score.editor.Redraw();
        dialog.answer = answer;
        RecordedLog log;
        const bool moves = answer && answer->first != answer->second;
        EXPECT_TRUE(score.Click(MakeCommand(Cmd::MoveLayer), SelectionType::Symbol, SelObjType::Part,
                                score.Figure(1, 0).GetPos()))
            << moves;
        EXPECT_THAT(score.prompts.messages, IsEmpty()) << moves;
        EXPECT_EQ(score.Measure(1).GetLayer(0).IsEmpty(), moves);
        EXPECT_EQ(score.Measure(1).GetLayer(2).IsEmpty(), !moves);
        EXPECT_THAT(log.commands, SizeIs(moves ? 1 : 0));
    }
    // Two staves with four layers each. The dialog is told this number once for each of the three
    // clicks.
    EXPECT_THAT(dialog.offered, ElementsAre(8, 8, 8));
}

TEST(Editing, ABeamIsMadeOnlyFromALayerThatTheBandNames)
{
    for (const int layer : {0, 1}) {
        TestScore score;
        // Switched off before the music is written, so that the two eighths stand alone and a
        // group found later comes from the band.
        Options().AutoBeaming = false;
        score.Write("C5/8 D5 E5/4 F5/2");
        score.editor.Redraw();
        // Layers in the command are counted from 1. The 0 names no layer, and the command is
        // refused although the band covers the two eighths.
        EditCommand band = MakeCommand(Cmd::Beam, {{0, layer}});
        band.SelectionType = SelectionType::Rectangle;
        band.SelObjType = SelObjType::Figure;
        score.editor.SetCommand(band);
        const GRect rect(score.Figure(1, 0).GetPos() - GPoint{6, 40}, score.Figure(1, 1).GetPos() + GPoint{15, 40});
        EXPECT_EQ(score.editor.DoCommandRectSel(rect), layer == 1);
        EXPECT_EQ(CountGroups(score.Measure(1)), layer == 1 ? 1 : 0);
        if (layer == 0) {
            EXPECT_THAT(score.prompts.messages,
                        ElementsAre(AllOf(HasSubstr("Wrong_selection"), HasSubstr("DoCommandGruppo()")),
                                    AllOf(HasSubstr("Command_not_carried_out"), HasSubstr("DoCommandRectSel()"))));
        }
    }
}

TEST(PageBoxes, ABoxThatTheMouseCarriesIsPutDownByTheNextClickWhateverIsArmed)
{
    TestScore score;
    CurView().CurViewKind = ViewKind::Print;
    ListaPagine& pages = CurPartitura().GetViewedSetup().pages;
    Casella& box = pages.AddCasella(std::make_unique<CasellaTxt>(), 1);
    score.editor.Redraw();
    const GPoint click{300, 400};
    // The place must be free beforehand, or finding the box there later would prove nothing.
    ASSERT_NE(pages.FindCasella(click + GPoint{1, -1}, 1), &box);
    for (const SelectionType type : {SelectionType::None, SelectionType::Symbol}) {
        EditCommand armed = MakeCommand(Cmd::Staccato);
        armed.SelectionType = type;
        score.editor.SetCommand(armed);
        // Hands the box to the mouse. The next click puts it down and does not reach the armed
        // command, whichever way that one is aimed.
        score.editor.SetPlacementObject(box);
        EXPECT_TRUE(score.editor.DoCommand(click));
        EXPECT_EQ(pages.FindCasella(click + GPoint{1, -1}, 1), &box);
        score.prompts.messages.clear();
        EXPECT_EQ(score.editor.DoCommand({5000, 5000}), false) << "the box is down, and the command is armed again";
        // The second click goes to the command. Without an aim it is refused in silence, while the
        // staccato looks for a symbol, finds none and says so.
        EXPECT_EQ(score.prompts.messages.empty(), type == SelectionType::None);
    }
}

// On paper a lectern's text box and a pasted box go onto the part's own page where the click found nothing; on the
// screen neither has a page, and an accidental that finds nothing at its level is tried on any symbol there.
TEST(Editing, ALecternsClickThatFindsNothingPutsABoxOnThePartsPageOrTriesAnAccidentalOnAnySymbol)
{
    struct : ScoreDialogs {
        bool EditTextBox(CasellaTxt&) override { return true; }
    } dialogs;
    const Provide<ScoreDialogs> provided(dialogs);
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    CurView().ShowPart(1);
    const auto click = [&](Cmd id, SelObjType level, GPoint point) {
        score.prompts.messages.clear();
        return score.Click(MakeCommand(id), SelectionType::Symbol, level, point);
    };
    // Reads the first page of the setup that the view shows, so the count depends on the part
    // shown at that moment. A page that was not made counts as 0.
    const auto boxes = [] {
        const Pagina* page = CurPartitura().GetViewedSetup().pages.GetPagina(1, false);
        return page ? std::distance(page->begin(), page->end()) : 0;
    };

    CurView().CurViewKind = ViewKind::Print;
    score.editor.Redraw();
    // A place on the paper without music or a box, which the next line makes sure of.
    const GPoint empty{300, 60};
    ASSERT_FALSE(Partitura::HitTest(empty, SelObjType::Symbol));
    EXPECT_TRUE(click(Cmd::AddTextBox, SelObjType::Symbol, empty));
    EXPECT_EQ(boxes(), 1);
    // Fills the session's copied box directly with a clone of the box just made, so the paste is
    // tested without a copy command before it.
    CurSession().copiedBox = CurPartitura().GetViewedSetup().pages.GetPagina(1, false)->GetFirst()->Clone();
    EXPECT_TRUE(click(Cmd::PasteBox, SelObjType::Symbol, empty + GPoint{100, 0}));
    EXPECT_EQ(boxes(), 2);
    // The box is no figure, but it is the symbol there, and it has no sharp.
    EXPECT_FALSE(click(Cmd::Sharp, SelObjType::Figure, empty + GPoint{1, -1}));
    EXPECT_THAT(score.prompts.messages, ElementsAre(HasSubstr("Symbol_takes_no_command"), HasSubstr("DoCommand()")));
    // The part's own boxes are cut and copied there.
    const GPoint onBox = empty + GPoint{1, -1};
    CurSession().copiedBox.reset();
    EXPECT_TRUE(click(Cmd::CopyBox, SelObjType::Symbol, onBox));
    EXPECT_TRUE(CurSession().copiedBox);
    EXPECT_TRUE(click(Cmd::CutBox, SelObjType::Symbol, onBox));
    EXPECT_EQ(boxes(), 1);
    EXPECT_TRUE(click(Cmd::PasteBox, SelObjType::Symbol, empty));
    EXPECT_EQ(boxes(), 2);
    CurView().ShowPart(0);
    EXPECT_EQ(boxes(), 0) << "the full score's pages are its own";
    CurView().ShowPart(1);

    CurView().CurViewKind = ViewKind::Computer;
    score.editor.Redraw();
    const GPoint nowhere{5000, 5000};
    // On the screen the click even hits a measure, but a text box needs a page. None is added, and
    // the two boxes on paper stay the only ones.
    EXPECT_FALSE(click(Cmd::AddTextBox, SelObjType::Symbol, score.Measure(1).GetRect().Center()));
    EXPECT_EQ(boxes(), 2);
    for (const Cmd id : {Cmd::PasteBox, Cmd::Sharp}) {
        EXPECT_FALSE(click(id, SelObjType::Figure, nowhere));
        ASSERT_FALSE(score.prompts.messages.empty());
        EXPECT_THAT(score.prompts.messages.front(), AllOf(HasSubstr("Nothing_found_at_this_place"),
                                                          HasSubstr("Classe : Partitura"), HasSubstr("ImmediateSel()")))
            << static_cast<int>(id);
    }
}

// A command that a lectern sent names its target by its paths; the master carries it out, logs it and counts the
// score as changed.
TEST(Editing, TheMasterCarriesOutEachKindOfCommandALecternSends)
{
    struct : ScoreFiles {
        bool WriteClipboard(const Spartito&) override { return true; }
    } files;
    const Provide<ScoreFiles> providedFiles(files);
    struct Logged : ActionLog {
        void NotifyCommand(const EditCommand& command) override { ids.push_back(command.CommandId); }
        std::vector<Cmd> ids;
    };
    const Cmd bass = Cmd::FirstClef + static_cast<int>(std::ranges::find(GetClefs(), Kind::CBasso, &ClefInfo::kind) -
                                                       GetClefs().begin());
    // Aims a command without a click by writing the target's path into it.
    const auto on = [](EditCommand command, const SelectionPath& path) {
        command.Path1 = path;
        return command;
    };
    // A spanner's command names its first figure in the first path and its last in the second.
    const auto joining = [&](Cmd command, const Figura& first, const Figura& last) {
        EditCommand joined = on(MakeCommand(command), first.GetPath());
        joined.Path2 = last.GetPath();
        return joined;
    };
    // Counts the figures of the first layer of the first part.
    const auto count = [](TestScore& s, MeasurePosition position) {
        return s.Measure(position).GetLayer(0).GetNested().size();
    };
    struct Case {
        const char* row;
        std::function<EditCommand(TestScore&)> make;
        std::function<bool(TestScore&)> took;
    };
    const Case cases[] = {
        {"123-169 the part changes the clef",
         [&](TestScore& s) { return on(MakeCommand(bass), s.Measure(2).GetPath()); },
         [](TestScore& s) { return s.Measure(2).GetIntestazione(0).GetChiave().GetKind() == Kind::CBasso; }},
        {"99-122 the measure takes a note",
         [&](TestScore& s) {
             const std::vector<Figura*> figures = s.Measure(2).GetLayer(0).GetNested();
             return on(
                 MakeCommand(Cmd::FirstNote + 3, {{kArgLayer, 1}, {kArgReference, figures.back()->GetSeqNumber()}}),
                 s.Measure(2).GetPath());
         },
         [&](TestScore& s) { return count(s, 2) == 5; }},
        {"82-88 the measure takes a bar line",
         [&](TestScore& s) { return on(MakeCommand(Cmd::DoubleBar), s.Measure(1).GetPath()); },
         [](TestScore& s) { return s.Measure(1).GetBarra().GetKind() != Kind::BSingola; }},
        {"55 the part ties two notes", [&](TestScore& s) { return joining(Cmd::Tie, s.Figure(2, 2), s.Figure(2, 3)); },
         [](TestScore& s) { return !s.Figure(2, 2).GetSpanners().empty(); }},
        {"6 a part goes in",
         [&](TestScore&) {
             // Only the part is named in the path. The new part goes in next to it, and the view
             // returns to the first measure.
             return on(MakeCommand(Cmd::AddPart, {{1, 1}}, "Oboe"), SelectionPath{.part = 1});
         },
         [](TestScore&) { return CurPartitura().parts.GetCount() == 3 && CurPartitura().range->first == 1; }},
        {"42 a measure goes",
         [&](TestScore& s) { return on(MakeCommand(Cmd::DeleteMeasureColumn), s.Measure(2).GetPath()); },
         [](TestScore& s) { return s.Part().GetNumBattute() == 1; }},
        {"54-65 the part joins two figures",
         [&](TestScore& s) { return joining(Cmd::Slur, s.Figure(2, 0), s.Figure(2, 1)); },
         [](TestScore& s) { return !s.Figure(2, 0).GetSpanners().empty(); }},
        {"0 the symbol goes", [&](TestScore& s) { return on(MakeCommand(Cmd::Delete), s.Figure(2, 0).GetPath()); },
         [&](TestScore& s) { return count(s, 2) == 3; }},
        {"79 the measure takes the beam away",
         [&](TestScore& s) {
             return on(MakeCommand(Cmd::Unbeam), s.Measure(1).GetLayer(0).GetFigures().GetFirst()->GetPath());
         },
         [](TestScore& s) { return s.Measure(1).GetLayer(0).GetFigures().GetFirst()->GetKind() != Kind::GruppoNote; }},
        {"78 the measure beams two figures",
         [&](TestScore& s) {
             Battuta& measure = s.Measure(1);
             EditCommand unbeam = on(MakeCommand(Cmd::Unbeam), measure.GetLayer(0).GetFigures().GetFirst()->GetPath());
             // The eighths were beamed as they were written. They have to be single figures before
             // a beam can be made from them, so the beam is taken away by a first received
             // command.
             EXPECT_TRUE(s.editor.DoReceivedCommand(unbeam));
             const Lista<Figura>& figures = measure.GetLayer(0).GetFigures();
             return on(
                 MakeCommand(Cmd::Beam,
                             {{0, 1}, {1, figures.GetFirst()->GetSeqNumber()}, {2, figures.GetAt(1)->GetSeqNumber()}}),
                 measure.GetPath());
         },
         [](TestScore& s) { return s.Measure(1).GetLayer(0).GetFigures().GetFirst()->GetKind() == Kind::GruppoNote; }},
        {"8 a part is cut", [&](TestScore&) { return on(MakeCommand(Cmd::CutPart), SelectionPath{.part = 2}); },
         [](TestScore&) { return CurPartitura().parts.GetCount() == 1; }},
        {"41 a measure goes in",
         [&](TestScore& s) { return on(MakeCommand(Cmd::AddMeasureColumn), s.Measure(1).GetPath()); },
         [](TestScore& s) { return s.Part().GetNumBattute() == 3; }},
        {"81 the measure of the part is cleared",
         [&](TestScore& s) {
             EditCommand clear = on(MakeCommand(Cmd::ClearMeasure), s.Measure(2).GetPath());
             // Aimed at the measure, so the music is cleared. Aimed at a symbol, the same command
             // deletes that symbol if permission is given.
             clear.SelObjType = SelObjType::Measure;
             clear.Path2.part = 1;
             return clear;
         },
         [&](TestScore& s) { return count(s, 2) <= 1; }},
        {"96 the column takes a label",
         [&](TestScore& s) { return on(MakeCommand(Cmd::Label, {}, "A"), s.Measure(2).GetPath()); },
         [](TestScore&) { return Partitura::HasLabel('A'); }},
        {"other: the figure takes it",
         [&](TestScore& s) { return on(MakeCommand(Cmd::Staccato), s.Figure(2, 1).GetPath()); },
         [](TestScore& s) { return !s.Figure(2, 1).GetSigns().IsEmpty(); }},
    };
    for (const Case& row : cases) {
        TestScore score;
        score.Write("C5/8 D5 E5 F5 G5/2 | C5/4 D5 E5 E5");
        score.AddPart(1, "Flute");
        score.editor.Redraw();
        Logged log;
        const Provide<ActionLog> provided(log);
        // Set by hand before the command, so that the state Changed afterwards can only come from
        // the command or its preparation.
        CurSession().compileState = ScoreSession::CompileState::Compiled;
        score.prompts.messages.clear();
        EditCommand command = row.make(score);
        EXPECT_TRUE(score.editor.DoReceivedCommand(command)) << row.row;
        EXPECT_TRUE(row.took(score)) << row.row;
        // Asks only that the command is among those logged. The row that makes a beam has sent
        // another command before it, and the log holds both.
        EXPECT_THAT(log.ids, testing::Contains(command.CommandId)) << row.row;
        EXPECT_EQ(CurSession().compileState, ScoreSession::CompileState::Changed) << row.row;
        EXPECT_THAT(score.prompts.messages, IsEmpty()) << row.row;
    }
}

// A lectern's role can hold its view still, and hears how far the view moved.
TEST(Editing, ALecternScrollsOnlyWhileItsRoleIsNotBusyAndReportsItsSteps)
{
    struct Role : ScoreRole {
        int busy = 0;
        std::vector<int> steps;
        int GetBusy() const override { return busy; }
        // Records the steps as they are reported and gives them back unchanged.
        int ReportSteps(int made) override
        {
            steps.push_back(made);
            return made;
        }
    } role;
    for (const int part : {1, 0}) {
        TestScore score;
        score.EnsureMeasures(30);
        score.editor.SetRole(role);
        role.steps.clear();
        CurView().ShowPart(part);
        score.editor.Redraw();
        role.busy = 1;
        // A busy role holds only the view of a part. The full score scrolls all the same, and
        // later reports no steps to the role.
        EXPECT_EQ(score.editor.ScrollForward(), part == 0) << part;
        role.busy = 0;
        // Starts both views from the same measure, since the full score has already moved by one.
        score.editor.GotoMeasure(3);
        EXPECT_TRUE(score.editor.ScrollForward()) << part;
        EXPECT_TRUE(score.editor.ScrollBack()) << part;
        EXPECT_TRUE(score.editor.ScrollForward5()) << part;
        EXPECT_TRUE(score.editor.ScrollBack5()) << part;
        EXPECT_EQ(CurPartitura().range->first, 3) << part;
        EXPECT_TRUE(score.editor.ScrollBack5()) << "two steps back to the first measure";
        EXPECT_FALSE(score.editor.ScrollBack()) << "nothing before the first";
        // One step forward reports 1 and one step back 0. Five forward and five back report 5
        // each. From measure 3 only two steps back are possible, so the last call reports 2, and
        // the refused step after it reports nothing.
        const std::vector<int> expected = part == 0 ? std::vector<int>{} : std::vector<int>{1, 0, 5, 5, 2};
        EXPECT_EQ(role.steps, expected) << part;
    }
}

// What a lectern's click finds gets the command: a beamed group loses its beam, a note is tied to the next.
TEST(Editing, ALecternsClickGivesTheCommandToWhatItFinds)
{
    struct Opener : LinkOpener {
        std::vector<std::pair<int, const Battuta*>> opened;
        void OpenImageScore(int part, const Battuta& measure) override { opened.emplace_back(part, &measure); }
    } opener;
    const Provide<LinkOpener> providedOpener(opener);
    struct Dialogs : Inspector {
        std::vector<const Nota*> asked;
        bool RunEditNotesDlg(Nota& note) override
        {
            asked.push_back(&note);
            return false;
        }
    } dialogs;
    const Provide<Inspector> providedDialogs(dialogs);
    TestScore score;
    score.Write("C5/8 D5 E5 F5 G5/2 | C5/4 D5 E5 E5");
    score.AddPart(1, "Flute");
    CurView().ShowPart(1);
    score.editor.Redraw();
    ASSERT_EQ(score.Measure(1).GetLayer(0).GetFigures().GetFirst()->GetKind(), Kind::GruppoNote);
    // The click hits a note inside the group. The command still reaches the group, and the first
    // figure of the layer is a single note afterwards.
    EXPECT_TRUE(
        score.Click(MakeCommand(Cmd::Unbeam), SelectionType::Symbol, SelObjType::Figure, score.Figure(1, 0).GetPos()));
    EXPECT_NE(score.Measure(1).GetLayer(0).GetFigures().GetFirst()->GetKind(), Kind::GruppoNote);
    // The third and fourth notes of the second measure have the same pitch, so the tie finds its
    // second note without a second click.
    EXPECT_TRUE(
        score.Click(MakeCommand(Cmd::Tie), SelectionType::Symbol, SelObjType::Figure, score.Figure(2, 2).GetPos()));
    EXPECT_FALSE(score.Figure(2, 2).GetSpanners().empty());
    // A figure without a link opens the part's image score at the figure's measure.
    EXPECT_TRUE(score.Click(MakeCommand(Cmd::FollowLink), SelectionType::Symbol, SelObjType::Figure,
                            score.Figure(2, 1).GetPos()));
    EXPECT_EQ(opener.opened, (std::vector<std::pair<int, const Battuta*>>{{1, &score.Measure(2)}}));
    EXPECT_TRUE(
        score.Click(MakeCommand(Cmd::Inspect), SelectionType::Symbol, SelObjType::Figure, score.Figure(2, 1).GetPos()));
    EXPECT_EQ(dialogs.asked, std::vector<const Nota*>{&score.Note(2, 1)});
    EXPECT_TRUE(
        score.Click(MakeCommand(Cmd::Delete), SelectionType::Symbol, SelObjType::Symbol, score.Figure(2, 0).GetPos()));
    // Four quarters less the one just deleted. The measure clicked next is therefore still the
    // second, and the new one comes after it.
    EXPECT_EQ(score.Measure(2).GetLayer(0).GetNested().size(), 3U);
    // A measure clicked in the lectern goes into its part alone: the other parts have no system there.
    EXPECT_TRUE(score.Click(MakeCommand(Cmd::AddMeasureColumn), SelectionType::Symbol, SelObjType::Measure,
                            score.Measure(2).GetRect().Center()));
    EXPECT_EQ(std::pair(score.Part(1).GetNumBattute(), score.Part(2).GetNumBattute()), std::pair(3, 2));
    EXPECT_THAT(score.prompts.messages, IsEmpty());
    // A label that finds no measure is reported under the name of the full score's class, although
    // the view is that of a part.
    EXPECT_FALSE(
        score.Click(MakeCommand(Cmd::Label, {}, "A"), SelectionType::Symbol, SelObjType::Measure, {5000, 5000}));
    ASSERT_FALSE(score.prompts.messages.empty());
    EXPECT_THAT(score.prompts.messages.front(), HasSubstr("Classe : Partitura\nMetodo : ImmediateSel()"));
}
}  // namespace
}  // namespace partora
