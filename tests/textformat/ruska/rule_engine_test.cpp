/*
 * Checks how a parsed rule text answers layout questions about stems, beams, heads, offsets and
 * measures, and what the trace and the state dump report along the way. Typically MakeRules loads
 * a text, a TestScore or a free-standing figure supplies what is asked about, and the answer is
 * compared with a fixed value. Heights count in steps from the middle line, two to a space, and a
 * space is 6 layout units; many of the expected numbers follow from that. Trace tests install a
 * RecordedTraces, which receives the label, trace and state of a traced look-up. The debug
 * switches in Options() and CurView() are shared state that the look-ups read, so what gets
 * recorded depends on when a test sets them.
 */
#include "support/recorded_prompts.h"
#include "support/score/test_score.h"
#include "symbols/accordo.h"
#include "symbols/indicazione.h"
#include "symbols/nota.h"
#include "textformat/ruska/parser.h"
#include "textformat/ruska/ruska.h"
#include "textformat/ruska/trace.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Loads `text` and reports it in full if it does not parse. A failure does not stop the test,
// which goes on with whatever `rules` then holds; ASSERT_TRUE would not compile here, because it
// returns without a value.
Ruska MakeRules(const std::string& text)
{
    Ruska rules;
    EXPECT_TRUE(rules.LoadRuska(text, "test")) << text;
    return rules;
}

// Turns conditions into a yes or no: a single immediate rule carries them, and RuskaStemDir
// answers Up when it applies and Down when no rule does. The kind passed is a quaver's whatever
// `figure` is, so that a group is looked up under STEM as well; asked as a GruppoNote it would go
// to the BEAM rules, of which this text has none.
bool Holds(const std::string& conditions, const Figura& figure)
{
    return MakeRules("RULEIMM up STEM RELNOTE STEMUP; immIF " + conditions + " THEN up;")
               .RuskaStemDir(Kind::NCroma, figure) == RuleDirection::Up;
}

TEST(RuleEngine, ConditionsReadTheFigureAndItsMeasure)
{
    TestScore score;
    score.Write("D5/4. E4+G4+F5/8 G5/16 E5 C5 C5 r/4 | C5/1");
    score.Write("G4/1", {.layer = 1, .from = 2});
    // The rests of this second voice are spaces, and the first note must still count as NOTE
    // INSINGLELAYER. The voice written from measure 2 has a real note, and there the same
    // condition fails.
    ASSERT_NE(score.Measure(1).GetLayer(1).InsSpazio({0, true}, 0, 0, 50), 0) << "a lower voice of spaces only";
    score.Apply(Cmd::Staccato, score.Note(1, 0));
    const Figura& note = score.Note(1, 0);
    const Figura& chord = score.Note(1, 1);
    const Figura& group = *score.Note(1, 2).GetContainer();
    const Figura& lower = score.Note(2, 0, 1);
    // "VAR" stands for 100 staff steps, not for no bound at all.
    const Nota far(Kind::NMinima, kMiddleLineStep + 101);

    // The figure is held by reference, so whatever a row names has to outlive the table.
    struct Case {
        const Figura& figure;
        std::vector<std::string> holding;
        std::vector<std::string> failing;
    };
    // The group G5 E5 C5 C5 stands 5, 3, 1 and 1 steps above the middle line: MEAN is 10 / 4 =
    // 2.5, MHL lies halfway between 5 and 1, and DELTA is 5 - 1 = 4. The chord E4 G4 F5 stands at
    // -4, -2 and 4, so both its distances are 4, and two notes below plus one above make 3. NOT
    // leaves the answer of its condition unchanged, and OR asks for both of its sides, as AND
    // does.
    const Case cases[] = {
        {note,
         {"NOTE [VAR;2]", "NOTE ONLINE", "NOTE INAUGDOT", "NOTE SEMIMINIMA", "NOTEWITH STAC", "HEAD CLASSIC",
          "TIME=4;4", "NOTE INSINGLELAYER", "STAFFLINES = 5.0", "MEAN LOWER 0.5", "NOT NOTE ONLINE"},
         {"NOTE [3;VAR]", "NOTE NOTE1_8", "NOTEWITH TEN", "HEAD X_HEAD", "TIME=2;2", "INCHORD", "INMULTISTAFF",
          "NOTE ONLINE OR NOTE ONSPACE", "NOTE INTUPLET", "INSINGLELAYER", "NOTE INMULTIVOICEUPPER", "\"named\""}},
        {chord,
         {"INCHORD", "NOTE CROMA", "UPPERD - LOWERD = 0.0", "NUMDOWN PLUS NUMUP >= 3.0"},
         {"NOTE [VAR;VAR]", "NOTE INCHORD", "STAC PRECEED TEN"}},
        {group,
         {"NOTE FIRSTUPPER", "NOTES STEMDOWN", "MEAN = 2.5", "MHL = 3.0", "DELTA = 4.0", "STAFFNUMBER <= 1.0"},
         {"NOTE FIRSTLOWER", "NOTES STEMUP", "HEAD CLASSIC"}},
        {lower,
         {"NOTE INMULTIVOICE", "NOTES INMULTIVOICELOWER"},
         {"NOTE INMULTIVOICEUPPER", "NOTE INSINGLELAYER", "INMULTIVOICE", "NOTES INMULTIVOICE"}},
        // Nor does a note outside a measure stand in any voice or meter.
        {far,
         {"NOTE [101;101]", "NOTE [-5;101]", "STAFFLINES = 5.0", "ONSTAFFNUMBER = 0.0"},
         {"NOTE [VAR;VAR]", "NOTE [0;VAR]", "TIME=4;4", "NOTE INSINGLELAYER", "NOTE INMULTIVOICE", "INMULTISTAFF"}},
    };
    for (const auto& [figure, holding, failing] : cases) {
        for (const std::string& conditions : holding)
            EXPECT_TRUE(Holds(conditions, figure)) << conditions;
        for (const std::string& conditions : failing)
            EXPECT_FALSE(Holds(conditions, figure)) << conditions;
    }

    // INCHORD fails for this note when asked alone, yet the rule applies when it comes after
    // twenty conditions that hold: the twenty-first is not asked.
    std::string twenty;
    for (int i = 0; i < 20; ++i)
        twenty += "NOTE ONLINE AND ";
    EXPECT_TRUE(Holds(twenty + "INCHORD", note));
}

TEST(RuleEngine, PlacesAnArticulationLeftToItAboveOrBelowItsNote)
{
    TestScore score;
    score.Write("C5/4 G4/4");
    Nota& stemDown = score.Note(1, 0);
    Nota& stemUp = score.Note(1, 1);
    // The sign of the length is the direction of the stem: negative points down, positive up. The
    // rules that speak of the stem read it from here.
    stemDown.SetStemLength(-20);
    stemUp.SetStemLength(20);
    struct Case {
        const char* rules;
        bool overStemDown;
        bool overStemUp;
    };
    // The last row has a rule for TEN, which says nothing about a staccato, so both signs fall to
    // the side used when no rule applies: below.
    for (const auto& [text, overStemDown, overStemUp] :
         {Case{"RULEIMM a STAC RELNOTE ABOVE; immIF NOTE [VAR;VAR] THEN a;", true, true},
          Case{"RULEIMM a STAC RELNOTE BELOW; immIF NOTE [VAR;VAR] THEN a;", false, false},
          Case{"RULEIMM a STAC RELNOTE OPPOSITETOSTEM; immIF NOTE [VAR;VAR] THEN a;", true, false},
          Case{"RULEIMM a STAC RELNOTE ONSTEM; immIF NOTE [VAR;VAR] THEN a;", false, true},
          Case{"RULEIMM a TEN RELNOTE ABOVE; immIF NOTE [VAR;VAR] THEN a;", false, false}}) {
        Ruska rules = MakeRules(text);
        // SetPlacement is not handed any rules; it finds them through this object, which offers
        // them until the end of the loop body. It is declared after `rules` and so is destroyed
        // before them.
        const Provide<FormattingRules> provided{rules};
        for (auto [note, above] : {std::pair(&stemDown, overStemDown), std::pair(&stemUp, overStemUp)}) {
            Indicazione staccato(Kind::Staccato);
            staccato.SetPlacement(Side::Automatic, *note);
            EXPECT_EQ(staccato.IsAbove(), above) << text << (note == &stemUp ? " stem up" : " stem down");
        }
    }
}

// Several rules may fit one note. The one with more conditions wins, and among equals the one
// written later.
TEST(RuleEngine, PrefersMoreConditionsAndThenTheLaterRule)
{
    // The first action called c is the one that counts, not the second. The rule for `other` comes
    // last among those that ask for STEMUP alone, but its action is an immediate one, so it must
    // not hide b when a length is asked for.
    const Ruska rules = MakeRules("RULEPOS a STEM RELNOTE LENGTH=1; RULEPOS b STEM RELNOTE LENGTH=2;"
                                  "RULEPOS c STEM RELNOTE LENGTH=3.5; RULEPOS c STEM RELNOTE LENGTH=9;"
                                  "RULEPOS bare STEM RELNOTE; RULEPOS middle STEM RELNOTE LENGTH=STEMHEIGHT;"
                                  "RULEIMM other STEM RELNOTE STEMUP;"
                                  "posIF NOTE STEMUP AND NOTE ONLINE AND NOTE [0;0] THEN c;"
                                  "posIF NOTE STEMUP THEN a; posIF NOTE STEMUP THEN b; posIF NOTE STEMUP THEN other;"
                                  "posIF NOTE [5;5] THEN bare; posIF NOTE [6;6] THEN middle;");
    // The middle line is step 4. There c wins with three conditions: 3.5 * 6 = 21. Step 3 fits a
    // and b, and the later b gives 2 * 6 = 12. Step 9 is 5 above the middle line and takes `bare`,
    // whose missing length counts as 99 spaces, 594 units. Step 10 takes `middle`: 6 steps of 3
    // units reach the middle line, 18.
    for (const auto& [step, length] : {std::pair{4, 21}, {3, 12}, {9, 594}, {10, 18}})
        EXPECT_EQ(rules.RuskaStemLength(Nota(Kind::NMinima, step), true), length) << step;
    // Each rule that could fit step 3 asks for STEMUP, so with the stem down none applies and the
    // length is 0.
    EXPECT_EQ(rules.RuskaStemLength(Nota(Kind::NMinima, 3), false), 0);
}

TEST(RuleEngine, ARuleAsksAllItsConditionsAndOnlyTheFirstActionOfItsOwnTableByThatName)
{
    // The rule for c would win on its two conditions, but STEMDOWN fails for a stem pointing up
    // and OR does not let ONSPACE stand in for it. The rule for b meets all three of its
    // conditions, but b is declared in the immediate table and has no length to give. That leaves
    // a, with the first of its two lengths.
    const Ruska rules = MakeRules("RULEPOS a STEM RELNOTE LENGTH=2; RULEPOS a STEM RELNOTE LENGTH=5;"
                                  "RULEPOS c STEM RELNOTE LENGTH=9; RULEIMM b STEM RELNOTE STEMUP;"
                                  "posIF NOTE STEMUP THEN a; posIF NOTE STEMDOWN OR NOTE ONSPACE THEN c;"
                                  "posIF NOTE STEMUP AND NOTE ONSPACE AND NOTE [VAR;VAR] THEN b;");
    EXPECT_EQ(rules.RuskaStemLength(Nota(Kind::NMinima, 3), true), 12);
    // The text .5 is read as 5, and 5 spaces are 30 units, not 3.
    EXPECT_EQ(MakeRules("RULEPOS a STEM RELNOTE LENGTH=.5; posIF NOTE STEMUP THEN a;")
                  .RuskaStemLength(Nota(Kind::NMinima, 3), true),
              30)
        << "a point before the digits is a stray character";
}

// With STEMHEIGHT the length is measured from the note that lies closer to the middle line, at 3
// units a step.
TEST(RuleEngine, AStemOfAChordReachesTheMiddleLineFromItsNearerEnd)
{
    const Ruska rules = MakeRules("RULEPOS m STEM RELNOTE LENGTH=STEMHEIGHT; posIF INCHORD THEN m;");
    // E4 lies 4 steps below the middle line. G5 lies 5 above, so E4 is nearer and gives 4 * 3 =
    // 12; D5 lies 2 above, so it is the nearer one and gives 2 * 3 = 6.
    for (const auto& [chord, length] : {std::pair{"E4+G5/4", 12}, {"E4+D5/4", 6}}) {
        TestScore score;
        score.Write(chord);
        EXPECT_EQ(rules.RuskaStemLength(score.Note(1, 0), true), length) << chord;
    }
}

// For a group RuskaStemLength answers with the slope of the beam instead of a length. A range of
// angles bounds the size of the slope and keeps its sign.
TEST(RuleEngine, KeepsTheSlopeOfABeamWithinItsRange)
{
    const Ruska rules = MakeRules("RULEPOS a BEAM RELNOTES ANGLE=[0.1;0.3]; posIF NOTE STEMUP THEN a;");
    GruppoNote group;
    group.InsertFigura(0, std::make_unique<Nota>(Kind::NCroma));
    // The group owns the note from here on, and `last` stays usable because the group lives as
    // long as the test. Moving this one note is enough to change the run from the first note to
    // the last.
    Figura& last = group.InsertFigura(1, std::make_unique<Nota>(Kind::NCroma));
    // A rise of 10 over 20 is 0.5 and is held to 0.3; -1 over 20 is -0.05 and is brought out to
    // -0.1; 4 over 20 is 0.2 and stays. A flat run takes the lower bound with a minus sign. A run
    // without width has no slope to bound and gives 0.
    for (const auto& [run, slope] : {std::pair{GPoint{20, 10}, 0.3F},
                                     {{20, -1}, -0.1F},
                                     {{20, 4}, 0.2F},
                                     {{0, 4}, 0.0F},
                                     {{20, 0}, -0.1F},
                                     {{20, -15}, -0.3F}}) {
        last.SetPos(run);
        EXPECT_FLOAT_EQ(rules.RuskaStemLength(group, true), slope);
    }
    last.SetPos({20, 10});
    // The run is back at a slope of 0.5, so these answers come from the rule and not from the
    // notes. A single angle replaces the slope, a missing one is answered as 99, and 111.0 as 0.
    for (const auto& [angle, slope] : {std::pair{"ANGLE=0.25", 0.25F}, {"", 99.0F}, {"ANGLE=111.0", 0.0F}}) {
        const Ruska given = MakeRules(std::string("RULEPOS a BEAM RELNOTES ") + angle + "; posIF NOTE STEMUP THEN a;");
        EXPECT_FLOAT_EQ(given.RuskaStemLength(group, true), slope) << angle;
    }
}

// The vertical unit is a fixed 6, while the horizontal one depends on the direction of the note's
// stem.
TEST(RuleEngine, ScalesOffsetsByTheStemAndIgnoresThoseNotGiven)
{
    const Ruska rules = MakeRules("RULEPOS a STAC RELNOTE ONSTAFF DX=1 DY=-1; posIF NOTE ONLINE THEN a;"
                                  "RULEPOS b TEN RELNOTE DY=2; posIF NOTE ONLINE THEN b;");
    Nota note(Kind::NMinima);
    // DX=1 is narrower with the stem up, wider with it down, and between the two without a stem.
    // DY=-1 is -6 in each case.
    for (const auto& [stem, x] : {std::pair{21, 5}, {-21, 9}, {0, 7}}) {
        note.SetStemLength(stem);
        EXPECT_EQ(rules.RuskaPosLookupFor(Indicazione(Kind::Staccato), note)->offset, (GPoint{x, -6}));
        EXPECT_EQ(rules.RuskaOffset(Indicazione(Kind::Staccato), note), (GPoint{x, -6}));
    }
    EXPECT_EQ(rules.RuskaPosLookupFor(Indicazione(Kind::Tenuto), note)->offset, (GPoint{0, 12}));
    // The horizontal units have fractions, and the cut comes after multiplying. With the stem up
    // DX=1 gave 5, but 5 * -1.5 would be -7.5 and end as -7; the result is -8, so the uncut unit
    // lies between 5.33 and 6. Vertically, -0.9 * 6 = -5.4 becomes -5.
    const Ruska negative = MakeRules("RULEPOS a STAC RELNOTE DX=-1.5 DY=-0.9; posIF NOTE ONLINE THEN a;");
    for (const auto& [stem, x] : {std::pair{21, -8}, {-21, -14}, {0, -10}}) {
        note.SetStemLength(stem);
        EXPECT_EQ(negative.RuskaOffset(Indicazione(Kind::Staccato), note), (GPoint{x, -5})) << "cut toward zero";
    }
    // The look-up lets a caller tell that no rule applies, while RuskaOffset turns the same case
    // into a zero offset.
    EXPECT_FALSE(rules.RuskaPosLookupFor(Indicazione(Kind::Accento), note));
    EXPECT_EQ(rules.RuskaOffset(Indicazione(Kind::Accento), note), (GPoint{0, 0}));
}

TEST(RuleEngine, AStemStartsWhereItsRuleSaysInRuleUnitsCutTowardZero)
{
    const Ruska rules = MakeRules("RULEPOS r STEMSTART RELNOTE DX=1.7 DY=-1.2; posIF NOTE ONLINE THEN r;");
    // Unlike the other offsets, this one is not multiplied by the size of a space: 1.7 becomes 1
    // and -1.2 becomes -1. Step 2 lies on a line and step 3 in a space.
    EXPECT_EQ(rules.RuskaStemStart(Nota(Kind::NMinima, 2)), (GPoint{1, -1}));
    EXPECT_FALSE(rules.RuskaStemStart(Nota(Kind::NMinima, 3))) << "no rule for a note in a space";
}

// Stands in for the debugger's dialog and keeps what it would be given. Creating one installs it,
// so it must exist before the first look-up that a test wants to see.
class RecordedTraces : public RuleDebugger {
public:
    std::vector<std::string> traces;
    std::string state;

    // Label and trace are joined by a line break, so one string shows which question was asked and
    // how the rules fared. Traces pile up, but the state is overwritten, so `state` belongs to the
    // latest traced look-up.
    void RunDebugRuskaDlg(const std::string& label, const std::string& trace, const std::string& dump) override
    {
        traces.push_back(label + '\n' + trace);
        state = dump;
    }

private:
    // Declared last so that it is set up after the two records and taken down before them; a trace
    // can then not arrive while they do not exist.
    Provide<RuleDebugger> m_installed{*this};
};

// Immediate look-ups are traced whenever insertion is traced. Position look-ups also need a mark
// on the figure, and the first one uses it up.
TEST(RuleEngine, TracesEveryImmediateLookUpButPositionsOncePerMark)
{
    TestScore score;
    score.Write("D5/4");
    const Nota& note = score.Note(1, 0);
    const Ruska rules =
        MakeRules("RULEIMM a STEM RELNOTE STEMUP; RULEIMM b STEM RELNOTE STEMDOWN;"
                  "immIF NOTE [VAR;2] AND MEAN+DELTA>=0.0 AND HEAD X_HEAD THEN a; immIF TIME=4;4 THEN b;");
    RecordedTraces debugger;
    // Insertion is not traced yet, so this look-up must leave nothing in the record.
    rules.RuskaStemDir(note.GetKind(), note);
    Options().RuskaInsertionDebug = true;
    rules.RuskaStemDir(note.GetKind(), note);
    // The note has no mark yet, so this position look-up goes unrecorded. After SetTraced the stem
    // length takes the mark, and the second question about the head again finds none. Four
    // look-ups made while tracing therefore leave two traces.
    rules.RuskaNoteHead(note);
    note.SetTraced(true);
    rules.RuskaStemLength(note, false);
    rules.RuskaNoteHead(note);

    // The rule for a has three conditions and is tried before b with one. Checking a rule ends at
    // its first failing condition, and checking the table ends at the first rule that applies.
    EXPECT_THAT(debugger.traces, ElementsAre("UP/DOWN\nChecking Rule: a \n  verified: NOTE[VAR;2]\n"
                                             "  verified: MEAN+DELTA>=0.000000\n  failed  : HEADX \n"
                                             "Checking Rule: b \n  verified: TIME=4;4\nApplied Rule: b",
                                             "STEM LENGTH\nNo rule found!"));
    // The state comes from the stem length, the last traced question. It was asked with the stem
    // down, hence NO for NOTESTEMUP.
    for (const char* line : {"YES     NOTEINSINGLELAYER \n", "        NOTE [2]\n", "NO      NOTESTEMUP \n",
                             "YES     NOTESEMIMINIMA \n", "NO      STACPRECEEDTEN \n", "NO      HEADSQUARE \n"})
        EXPECT_THAT(debugger.state, HasSubstr(line));
}

// Goes below Ruska to the tables, the conditions and the Situation they are asked about. The two
// tables differ in how they treat the direction of the stem and the trace mark.
TEST(RuleEngine, TheTablesAndTheConditionsAnswerByName)
{
    using ruska::Token;
    TestScore score;
    score.Write("D5/4");
    const Nota& note = score.Note(1, 0);
    const auto parsed = ruska::ParseRules("RULEIMM a STEM RELNOTE STEMUP; immIF NOTE STEMUP THEN a;"
                                          "RULEPOS b STEM RELNOTE LENGTH=4; posIF NOTE STEMDOWN THEN b;");
    ASSERT_TRUE(parsed.rules);
    const ruska::RuleTable& immediate = parsed.rules->RuskaImmTable;
    const ruska::RuleTable& position = parsed.rules->RuskaPosTable;
    // `down` is a copy that differs in `stemUp` alone, so a different answer can come from nothing
    // else.
    const ruska::Situation up{&note, note.GetBattuta(), &note, 0, true, &parsed.rules->priorities};
    ruska::Situation down = up;
    down.stemUp = false;
    const ruska::RuskaAction* asIfUp = immediate.Lookup(Token::Stem, down, false, "");
    ASSERT_TRUE(asIfUp) << "the immediate table asks as if the stem pointed up";
    EXPECT_EQ(asIfUp->name, "a");
    EXPECT_EQ(immediate.Lookup(Token::Stem, up, false, "")->name, "a");
    EXPECT_FALSE(immediate.Lookup(Token::Beam, up, false, ""));
    // Rule b asks for STEMDOWN, and this table, unlike the immediate one, takes the direction from
    // the Situation.
    EXPECT_FALSE(position.Lookup(Token::Stem, up, false, ""));
    const ruska::RuskaPosAction* stem = position.Lookup(Token::Stem, down, false, "");
    // The table keeps the length in spaces, as the file writes it; the 6 units a space come in at
    // RuskaStemLength.
    EXPECT_EQ(stem->length, 4);

    std::string trace;
    // RuskaEvaluate appends to the string it is given, so the two answers follow one another in
    // `trace`.
    EXPECT_TRUE(ruska::RuskaEvaluate(immediate.at(Token::Stem).front().conditions.front(), up, &trace));
    EXPECT_FALSE(ruska::RuskaEvaluate(ruska::MakeCondition(Token::Note, Token::InTuplet), up, &trace));
    EXPECT_EQ(trace, "  verified: NOTESTEMUP \n  failed  : ") << "a test without a line of its own has only its answer";

    RecordedTraces debugger;
    // Asking for a trace is enough for the immediate table. The position table ignores the request
    // until the note is marked, so the look-up labelled "unmarked" leaves no record.
    immediate.Lookup(Token::Stem, up, true, "UP/DOWN");
    position.Lookup(Token::Stem, down, true, "unmarked");
    note.SetTraced(true);
    position.Lookup(Token::Stem, down, true, "STEM LENGTH");
    // The look-up before this one has cleared the mark, so this one is not recorded although it
    // asks for a trace in the same way.
    position.Lookup(Token::Stem, down, true, "again");
    EXPECT_THAT(debugger.traces,
                ElementsAre("UP/DOWN\nChecking Rule: a \n  verified: NOTESTEMUP \nApplied Rule: a",
                            "STEM LENGTH\nChecking Rule: b \n  verified: NOTESTEMDOWN \nApplied Rule: b"));
    EXPECT_FALSE(note.IsTraced());
}

TEST(RuleEngine, TracesOnlyWhileAViewIsArmedOrInsertionIsTraced)
{
    TestScore score;
    score.Write("D5/4");
    const Nota& note = score.Note(1, 0);
    const Ruska rules = MakeRules("RULEIMM a STEM RELNOTE STEMUP; immIF NOTE STEMUP THEN a;");
    RecordedTraces debugger;
    struct Case {
        RuskaDebugMode view;
        bool insertion;
        std::size_t traces;
    };
    // A view that has handed its tracing on to insertion (Running) traces no more of its own.
    for (const auto& [view, insertion, traces] : {Case{RuskaDebugMode::Off, false, 0},
                                                  {RuskaDebugMode::Armed, false, 1},
                                                  {RuskaDebugMode::Running, false, 0},
                                                  {RuskaDebugMode::Running, true, 1},
                                                  {RuskaDebugMode::Off, true, 1}}) {
        // Each row sets both switches and empties the record before its one look-up, so the count
        // belongs to that look-up alone.
        CurView().RuskaDebugMode = view;
        Options().RuskaInsertionDebug = insertion;
        debugger.traces.clear();
        rules.RuskaStemDir(note.GetKind(), note);
        EXPECT_EQ(debugger.traces.size(), traces) << static_cast<int>(view) << insertion;
    }
    // The last row leaves insertion tracing on, so both switches have to be put back by hand.
    CurView().RuskaDebugMode = RuskaDebugMode::Off;
    Options().RuskaInsertionDebug = false;
}

// Arming the view is a request for the next click. That click inserts its sign as usual, and on
// the way moves the view to Running and turns insertion tracing on.
TEST(RuleEngine, TheFirstClickAfterArmingTheTraceIsTracedAsAnInsertion)
{
    TestScore score;
    score.Write("C5/4 D5/4");
    RecordedTraces debugger;
    CurView().RuskaDebugMode = RuskaDebugMode::Armed;
    ASSERT_TRUE(score.Click(MakeCommand(Cmd::Staccato), SelectionType::Symbol, SelObjType::Symbol,
                            score.Note(1, 0).GetRect().Center()));
    EXPECT_TRUE(score.Note(1, 0).FindSign(Kind::Staccato));
    EXPECT_THAT(debugger.traces, testing::Contains(StartsWith("UP/DOWN\n"))) << "the staccato's side";
    EXPECT_EQ(CurView().RuskaDebugMode, RuskaDebugMode::Running);
    EXPECT_TRUE(Options().RuskaInsertionDebug);
    // The click itself has changed both switches, and they would otherwise stay changed after the
    // test.
    CurView().RuskaDebugMode = RuskaDebugMode::Off;
    Options().RuskaInsertionDebug = false;
}

// A quoted name used as a condition adds no condition to its rule. Such a rule is not taken as one
// that fits every figure: it is tried and passed over.
TEST(RuleEngine, ARuleWithoutConditionsIsTriedAndNeverApplies)
{
    TestScore score;
    score.Write("D5/4");
    const Nota& note = score.Note(1, 0);
    const Ruska rules = MakeRules("RULEIMM a STEM RELNOTE STEMUP; RULEIMM b STEM RELNOTE STEMUP;"
                                  "immIF \"named\" THEN a; immIF NOTE STEMDOWN THEN b;");
    RecordedTraces debugger;
    Options().RuskaInsertionDebug = true;
    EXPECT_EQ(rules.RuskaStemDir(note.GetKind(), note), RuleDirection::Down);
    Options().RuskaInsertionDebug = false;
    // Rule a comes after b because it has fewer conditions, and its heading has no lines under it
    // because there is nothing to check. With no rule applying, the stem goes down.
    EXPECT_THAT(debugger.traces, ElementsAre("UP/DOWN\nChecking Rule: b \n  failed  : NOTESTEMDOWN \n"
                                             "Checking Rule: a \nNo rule found!"));
}

TEST(RuleEngine, TheLineOfARangeIsWrittenOnlyWhileDebugging)
{
    TestScore score;
    score.Write("D5/4");
    const Nota& note = score.Note(1, 0);
    // Built by hand, because MakeCondition sets the kind of test but not the bounds. D5 lies at 2,
    // the upper bound itself, which still belongs to the range.
    ruska::RuskaCondition range = ruska::MakeCondition(ruska::Token::Note, ruska::Token::OpenRange);
    range.range = {ruska::kVar, 2};
    const ruska::Situation at{&note, note.GetBattuta(), nullptr, 0, true, nullptr};
    std::string quiet;
    EXPECT_TRUE(ruska::RuskaEvaluate(range, at, &quiet));
    Options().RuskaInsertionDebug = true;
    std::string traced;
    EXPECT_TRUE(ruska::RuskaEvaluate(range, at, &traced));
    Options().RuskaInsertionDebug = false;
    // Passing a string to write to is not enough for the line of a range: the answer is written,
    // but the text after it and the line break are missing.
    EXPECT_EQ(quiet, "  verified: ");
    EXPECT_EQ(traced, "  verified: NOTE[VAR;2]\n");
}

// Distances and counts in the state come from the notes, so a chord or group without notes has to
// leave those lines out instead of writing made-up numbers. The lines that do not need a note
// remain.
TEST(RuleEngine, TheStateOfAnEmptyChordOrGroupHasNoLinesOfItsNotes)
{
    const Accordo empty(Kind::NCroma);
    GruppoNote group;
    Accordo cluster(Kind::NCroma);
    // Adds one note on each step downwards from just below the middle line until 99 of them lie
    // there. The topmost is then 1 step away, which is the UPPERD=1 expected below.
    for (int step = kMiddleLineStep - 1; cluster.CountNotesBelow() < 99; --step)
        cluster.AddNota(std::make_unique<Nota>(Kind::NCroma, step));
    struct Case {
        const Figura& figure;
        std::vector<std::string> shown;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {empty, {"INCHORD"}, {"UPPERD", "LOWERD", "NUMUP", "NUMDOWN"}},
        {group, {"MEAN", "BEAMDIS"}, {"NOTESSTEMUP", "NOTESSTEMDOWN", "NOTEFIRSTUPPER", "NOTEFIRSTLOWER"}},
        // The state writes a count of 99 as none.
        {cluster, {"        UPPERD=1\n", "        NUMDOWN=0\n"}, {"NUMDOWN=99"}},
    };
    for (const auto& [figure, shown, left] : cases) {
        // The figures stand in no measure and belong to no sign, so the dump has to manage with
        // null pointers for everything but the figure.
        const std::string state = ruska::RuskaStateDump({&figure, nullptr, nullptr, 0, true, nullptr});
        for (const std::string& line : shown)
            EXPECT_THAT(state, HasSubstr(line)) << ToInt(figure.GetKind());
        for (const std::string& line : left)
            EXPECT_THAT(state, testing::Not(HasSubstr(line))) << ToInt(figure.GetKind());
    }
}

// The state and the conditions part ways here: for a lengthening dot the state shows the side,
// while a rule that asks for ONSTEM or OPPOSITETOSTEM does not apply.
TEST(RuleEngine, TheStateComparesTheSideOfALengtheningDotWithTheStemAsThatOfAnArticulation)
{
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    note.SetStemLength(20);
    const Ruska rules = MakeRules("RULEPOS b STAC RELNOTE DY=1; posIF NOTE ONLINE THEN b;");
    RecordedTraces debugger;
    Options().RuskaInsertionDebug = true;
    Indicazione dot(Kind::PuntoAllung);
    dot.SetAbove(true);
    // For a sign, the mark is set on the sign and not on its note. The rules have no entry for a
    // dot, but a look-up that finds nothing is still reported.
    dot.SetTraced(true);
    rules.RuskaPosLookupFor(dot, note);
    Options().RuskaInsertionDebug = false;
    EXPECT_THAT(debugger.state, HasSubstr("NO      OPPOSITETOSTEM \nYES     ONSTEM \n"));
}

// One setting is read in two ways. A stem keeps BEAM12 or BEAM23 as a direction of its own, while
// an articulation has two sides to choose from and goes above.
TEST(RuleEngine, ABeamSettingIsADirectionForStemsAndAboveForSigns)
{
    TestScore score;
    score.Write("C5/4 r/4");
    Nota& note = score.Note(1, 0);
    // With a stem length of 0 the note counts as not pointing up, so OPPOSITETOSTEM gives Up.
    // ONLEFT names no vertical side and ends as Down.
    for (const auto& [position, stem] : {std::pair{"BEAM12", RuleDirection::Beam12},
                                         {"BEAM23", RuleDirection::Beam23},
                                         {"OPPOSITETOSTEM", RuleDirection::Up},
                                         {"ONLEFT", RuleDirection::Down}}) {
        Ruska rules = MakeRules(std::string("RULEIMM a STEM RELNOTE ") + position + "; immIF NOTE ONSPACE THEN a;" +
                                "RULEIMM s STAC RELNOTE " + position + "; immIF NOTE ONSPACE THEN s;");
        const Provide<FormattingRules> provided{rules};
        // The length has to be cleared in every round: OPPOSITETOSTEM would otherwise follow
        // whatever stem the note already has.
        note.SetStemLength(0);
        EXPECT_EQ(rules.RuskaStemDir(note.GetKind(), note), stem) << position << ": on the middle line, no stem";
        EXPECT_EQ(rules.RuskaStemDir(score.Figure(1, 1).GetKind(), score.Figure(1, 1)), RuleDirection::Down)
            << "a rest has no key";
        Indicazione staccato(Kind::Staccato);
        staccato.SetPlacement(Side::Automatic, note);
        EXPECT_EQ(staccato.IsAbove(), stem != RuleDirection::Down) << position;
        EXPECT_EQ(staccato.GetPlacement(), stem != RuleDirection::Down ? 1 : 0) << position << ": 1 or 0";
    }
}

// A position look-up needs a mark, and the test sets none, so ApplyRuskaStems has to mark the
// notes itself. The final check shows that no mark is left over on the first note.
TEST(RuleEngine, SettingTheStemsOfAMeasureTracesTheLengthOfEachStem)
{
    TestScore score;
    score.Write("D5/4 E5/4 G4/8 A4/8 C5/4");
    RecordedTraces debugger;
    Options().RuskaInsertionDebug = true;
    score.Measure(1).ApplyRuskaStems();
    Options().RuskaInsertionDebug = false;
    // Only the traces with this label are counted, since setting the stems asks other questions
    // too. The measure has five notes, the two beamed quavers among them.
    EXPECT_EQ(std::ranges::count_if(debugger.traces,
                                    [](const std::string& trace) { return trace.starts_with("STEM LENGTH\n"); }),
              5);
    EXPECT_FALSE(score.Note(1, 0).IsTraced());
}

// Takes one score through several traced look-ups and reads the state after each; `debugger.state`
// must be checked before the next one replaces it.
TEST(RuleEngine, TheStateShowsTheStavesTheBeamAndTheSideOfASignAndAChordIsNoRangeOfHeights)
{
    TestScore score(2);
    score.Write("E4+G4/4 C5/8 D5 E5 F5 C5/4");
    score.Write("G4/1", {.layer = 1});
    const Nota& chord = score.Note(1, 0);
    // GetContainer gives read access only, but the test has to change the direction of the group.
    // The check of the kind must come before the cast to GruppoNote further down, which does not
    // test it.
    auto& group = const_cast<Figura&>(*score.Note(1, 1).GetContainer());
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    const Ruska rules = MakeRules("RULEIMM a STEM RELNOTE STEMUP; immIF NOTE [VAR;VAR] THEN a;"
                                  "RULEPOS b STAC RELNOTE DY=1; posIF NOTE ONLINE THEN b;");
    RecordedTraces debugger;
    Options().RuskaInsertionDebug = true;

    rules.RuskaStemDir(chord.GetKind(), chord);
    EXPECT_THAT(debugger.traces, ElementsAre("UP/DOWN\nChecking Rule: a \nNo rule found!")) << "no line for a chord";
    EXPECT_THAT(debugger.state, HasSubstr("YES\t INMULTISTAFF \n"));

    // The direction set here is what the BEAM12 line reports. The voice lines come from the
    // measure, where the second layer makes this the upper voice.
    static_cast<GruppoNote&>(group).SetStemDir(GroupStems::Staff12);
    group.SetTraced(true);
    rules.RuskaStemLength(group, true);
    for (const char* line : {"YES\t BEAM12 \n", "NO      BEAM23 \n", "YES     NOTESINMULTIVOICEUPPER \n",
                             "NO      NOTESINMULTIVOICELOWER \n"})
        EXPECT_THAT(debugger.state, HasSubstr(line));

    Indicazione staccato(Kind::Staccato);
    staccato.SetAbove(false);
    staccato.SetTraced(true);
    Nota& note = score.Note(1, 5);
    note.SetStemLength(20);
    rules.RuskaPosLookupFor(staccato, note);
    EXPECT_THAT(debugger.state, HasSubstr("YES     OPPOSITETOSTEM \nNO      ONSTEM \n"));
    // The look-up before has used up the mark, so it is set again for each question about the same
    // sign.
    staccato.SetTraced(true);
    rules.RuskaOffset(staccato, note);
    EXPECT_THAT(debugger.traces.back(), StartsWith("DX DY\n")) << "an articulation's placement says STAFF";
    // The stem points up and the side is known, yet both lines say NO, because the comparison is
    // made for articulations. For a sign without a kind the state writes NA instead.
    Indicazione fingering(Kind::Diteggiato);
    fingering.SetTraced(true);
    rules.RuskaPosLookupFor(fingering, note);
    EXPECT_THAT(debugger.state, HasSubstr("NO      OPPOSITETOSTEM \nNO      ONSTEM \n")) << "not an articulation";
    Indicazione unknown(Kind::None);
    unknown.SetTraced(true);
    rules.RuskaPosLookupFor(unknown, note);
    EXPECT_THAT(debugger.state, HasSubstr("NA      OPPOSITETOSTEM \nNA      ONSTEM \n")) << "a sign of no kind";
    Options().RuskaInsertionDebug = false;
}

/// Whether the stem rule applies to `figure` when the file also holds `more`.
bool HoldsWith(const std::string& more, const std::string& conditions, const Figura& figure)
{
    // `more` comes first, so a priority list in it is part of the same rule set as the condition
    // that relies on it.
    return MakeRules(more + "RULEIMM up STEM RELNOTE STEMUP; immIF " + conditions + " THEN up;")
               .RuskaStemDir(Kind::NCroma, figure) == RuleDirection::Up;
}

// Between two signs, WITH and PRECEED both compare places in the RULEPRI list, and the signs on
// the note play no part. NOTAWITH is the condition that looks at those.
TEST(RuleEngine, SignsCompareTheirPlacesInThePriorityListAndNotesTheirOwnSigns)
{
    TestScore score;
    score.Write("D5/4 E5/8 F5 G5/4 A5/4");
    score.Apply(Cmd::Accento, score.Note(1, 0));
    Nota& note = score.Note(1, 0);
    const Figura& group = *score.Note(1, 1).GetContainer();
    Nota& small = score.Note(1, 3);
    small.SetSmall(true);
    struct Case {
        std::string rules;
        std::string conditions;
        const Figura& figure;
        bool holds;
    };
    // The note carries an accent and no staccato or tenuto, yet STAC WITH TEN holds, since STAC
    // stands first in the list. With TEN alone in the list, STAC still precedes it: a sign that is
    // not listed does not count as later. The last rows pair a range that holds with a form nobody
    // answers, so the failure can be put down to that form.
    const Case cases[] = {
        {"RULEPRI STAC TEN;", "STAC WITH TEN", note, true},
        {"RULEPRI STAC TEN;", "STAC PRECEED TEN", note, true},
        {"RULEPRI STAC TEN;", "TEN WITH STAC", note, false},
        {"RULEPRI TEN;", "STAC PRECEED TEN", note, true},
        {"RULEPRI TEN STAC;", "TEN PRECEED STAC", note, true},
        {"", "NOTAWITH ACCE", note, true},
        {"", "NOTAWITH STAC", note, false},
        {"", "NOTE NOTINA", small, true},
        {"", "NOTE SMALLNOTE", note, false},
        {"", "NOTES INSINGLELAYER", group, true},
        {"", "NOTES INMULTIVOICEUPPER", group, false},
        // Forms that the grammar takes and no test answers.
        {"", "NOTE [VAR;VAR] AND STAC DOWNWARDS", note, false},
        {"", "NOTE [VAR;VAR] AND STAC WITH ACCE", note, false},
        {"", "NOTE [VAR;VAR] AND PAUSA INBEAM", note, false},
        {"", "NOTE [VAR;VAR] AND INENDBATTUTA", note, false},
    };
    for (const auto& [rules, conditions, figure, holds] : cases)
        EXPECT_EQ(HoldsWith(rules, conditions, figure), holds) << rules << conditions;
}

// The trace writes conditions in its own spelling, not in that of the file: MIN becomes -,
// GREATEREQ becomes >=, STAFFNUMBER becomes STAFFSPAN, and numbers get six decimals.
TEST(RuleEngine, TheTraceSpellsEachComparisonAndHead)
{
    TestScore score;
    score.Write("D5/4 E5/8 F5 G5/2");
    Nota& note = score.Note(1, 0);
    note.SetHeadKind(HeadKind::Plus);
    const Figura& group = *score.Note(1, 1).GetContainer();
    const Ruska rules = MakeRules("RULEIMM a STEM RELNOTE STEMUP; RULEIMM b BEAM RELNOTES STEMUP;"
                                  "immIF HEAD PLUS_HEAD AND NOTE NOTINA THEN a;"
                                  "immIF STAFFNUMBER MIN MEAN GREATEREQ 1.5 AND BEAMDIS = 0.0 AND NUMUP < 1.0"
                                  " AND ONSTAFFNUMBER <= 0.0 AND STAFFLINES > 4.0 AND TIME=3;4 THEN b;");
    RecordedTraces debugger;
    Options().RuskaInsertionDebug = true;
    rules.RuskaStemDir(note.GetKind(), note);
    rules.RuskaStemDir(Kind::GruppoNote, group);
    Options().RuskaInsertionDebug = false;
    EXPECT_THAT(debugger.traces,
                ElementsAre("UP/DOWN\nChecking Rule: a \n  verified: HEADPLUS \n  failed  : NOTENOTINA \n"
                            "No rule found!",
                            "UP/DOWN\nChecking Rule: b \n  failed  : STAFFSPAN-MEAN>=1.500000\nNo rule found!"));
    // A look-up stops at the first failing condition, so it showed just one line of rule b. Here
    // each condition is evaluated directly, one after the other, which brings out the remaining
    // spellings.
    std::string trace;
    const ruska::Situation at{&group, group.GetBattuta(), nullptr, 0, true, nullptr};
    const auto parsed = ruska::ParseRules("RULEIMM b BEAM RELNOTES STEMUP; immIF BEAMDIS > -1000.0 AND NUMUP < 1.0 AND "
                                          "ONSTAFFNUMBER <= 0.0 AND STAFFLINES > 4.0 AND TIME=3;4 THEN b;");
    ASSERT_TRUE(parsed.rules);
    for (const ruska::RuskaCondition& condition : parsed.rules->RuskaImmTable.at(ruska::Token::Beam)[0].conditions)
        ruska::RuskaEvaluate(condition, at, &trace);
    EXPECT_EQ(trace, "  verified: BEAMDIS>-1000.000000\n  verified: NUMUP<1.000000\n"
                     "  verified: ONSTAFFNUMBER<=0.000000\n  verified: STAFFLINES>4.000000\n  failed  : TIME=3;4\n");
}

// Compares the whole dump as one string, so a token that is added, dropped or moved shows up as a
// failure. The checks by single lines elsewhere would not notice.
TEST(RuleEngine, TheStateOfANoteListsEveryTokenInItsOrder)
{
    TestScore score;
    score.Write("D5/4");
    const Nota& note = score.Note(1, 0);
    std::string expected =
        "State   Token \n------------------------------\n"
        "YES     NOTEINSINGLELAYER \nNO      NOTEINMULTIVOICE \nNO      INMULTISTAFF \n"
        "NO      INCHORD \n"
        "NO      NOTAWITHSTAC \nNO      NOTAWITHACCE \nNO      NOTAWITHTEN \n"
        "        NOTE [2]\n"
        "NO      NOTEINMULTIVOICEUPPER \nNO      NOTEINMULTIVOICELOWER \n"
        "YES     NOTESTEMUP \nNO      NOTESTEMDOWN \n"
        "NO      NOTEONSPACE \nYES     NOTEONLINE \nNO      NOTEINPUNTOVALORE \n"
        "YES     NOTESINSINGLELAYER \nNO      NOTESINMULTIVOICEUPPER \nNO      NOTESINMULTIVOICELOWER \n"
        "NO      NOTEBISCROMA \nNO      NOTESEMIBISCROMA \nNO      NOTEFUSA \nNO      NOTECROMA \n"
        "YES     NOTESEMIMINIMA \nNO      NOTEMINIMA \nNO      NOTESEMIBREVE \nNO      NOTEBREVE \n"
        "NO      NOTENOTINA \nNO      NOTESEMICROMA \n"
        "NO      STACPRECEEDTEN \nNO      TENPRECEEDSTAC \n"
        "        TIME=4;4\n"
        "YES     HEADCLASSIC \n";
    // The note has the usual head, so every other head is listed after it with NO, in this order.
    for (const char* head : {"ALPHANUM", "ALPHANUM_SQUARE", "ALPHANUM_REVERSE", "CIRCLEX", "CLUSTER", "X", "CROIX",
                             "DDIESIS", "DIAMOND", "TRIANG", "TRIANG_UP", "TRIANG_DOWN", "TRIANG_LEFT", "TRIANG_RIGHT",
                             "TRIANG_ROUND", "MOON", "PLUS", "RHYTHMIC", "SQUARE"})
        expected += std::string("NO      HEAD") + head + " \n";
    EXPECT_EQ(ruska::RuskaStateDump({&note, note.GetBattuta(), nullptr, 0, true, nullptr}), expected);

    TestScore chords;
    chords.Write("E4+G4+F5/8");
    // The notes stand 4 and 2 steps below the middle line and 4 above it: both distances are 4,
    // with one note up and two down. A chord has no single height, so its state has no line for
    // the range of a note.
    const Figura& chord = chords.Note(1, 0);
    const std::string state = ruska::RuskaStateDump({&chord, chord.GetBattuta(), nullptr, 0, true, nullptr});
    for (const char* line : {"YES     INCHORD \n", "YES     NOTECROMA \n", "        UPPERD=4\n", "        LOWERD=4\n",
                             "        NUMUP=1\n", "        NUMDOWN=2\n"})
        EXPECT_THAT(state, HasSubstr(line));
    EXPECT_THAT(state, testing::Not(HasSubstr("NOTE [")));
}

TEST(RuleEngine, EachQuestionIsTracedUnderItsOwnLabel)
{
    TestScore score;
    score.Write("D5/4 E5/8 F5 G5/2");
    Nota& note = score.Note(1, 0);
    auto& group = const_cast<Figura&>(*score.Note(1, 1).GetContainer());
    const Ruska rules = MakeRules("RULEPOS m MEASURE RELSTAFF NBEAT=2; posIF TIME=4;4 THEN m;");
    RecordedTraces debugger;
    Options().RuskaInsertionDebug = true;
    // The cast gives both entries the same pointer type, without which the list could not be
    // deduced. The same call is labelled STEM LENGTH for a note and BEAM SLOPE for a group.
    for (Figura* marked : {static_cast<Figura*>(&note), &group}) {
        marked->SetTraced(true);
        rules.RuskaStemLength(*marked, true);
    }
    // Each traced question uses up the mark, so it is renewed before the next one about this note.
    note.SetTraced(true);
    rules.RuskaNoteHead(note);
    note.SetTraced(true);
    rules.RuskaStemStart(note);
    // These two are asked about a measure, and they are traced although the test marks nothing for
    // them. The rule gives no GTinBEAT, which counts as OFF.
    EXPECT_EQ(rules.RuskaAutoBeaming(score.Measure(1), 0), 2);
    EXPECT_FALSE(rules.RuskaBeamTuplets(score.Measure(1), 0));
    Options().RuskaInsertionDebug = false;
    std::vector<std::string> labels;
    for (const std::string& trace : debugger.traces)
        labels.push_back(trace.substr(0, trace.find('\n')));
    EXPECT_THAT(labels,
                ElementsAre("STEM LENGTH", "BEAM SLOPE", "NOTE HEAD", "STEM START", "AUTO BEAMING", "BEAMTUPLETS"));
}

TEST(RuleEngine, AnswersTheLayoutsOtherQuestions)
{
    TestScore score;
    score.Write("D5/4 C5/4");
    Nota& note = score.Note(1, 0);
    struct Case {
        const char* rules;
        double beats;
        bool tuplets;
    };
    // The count is the number as the file writes it, in double precision.
    for (const auto& [text, beats, tuplets] :
         {Case{"RULEPOS m MEASURE RELSTAFF NBEAT=1.5 GTinBEAT=ON; posIF TIME=4;4 THEN m;", 1.5, true},
          Case{"RULEPOS m MEASURE RELSTAFF NBEAT=1.1; posIF TIME=4;4 THEN m;", 1.1, false},
          Case{"RULEPOS m MEASURE RELSTAFF NBEAT=3 GTinBEAT=OFF; posIF TIME=4;4 THEN m;", 3, false},
          Case{"RULEPOS m MEASURE RELSTAFF NBEAT=3; posIF TIME=3;4 THEN m;", 0, false}}) {
        const Ruska rules = MakeRules(text);
        // The comparison is exact on purpose. 1.1 has no exact binary form, so a value that had
        // passed through a float would differ from the double and fail. A rule that does not fit
        // the meter gives 0 beats and no tuplets.
        EXPECT_EQ(rules.RuskaAutoBeaming(score.Measure(1), 0), beats) << text;
        EXPECT_EQ(rules.RuskaBeamTuplets(score.Measure(1), 0), tuplets) << text;
    }

    const Ruska heads = MakeRules("RULEPOS h HEAD RELNOTE CODE=77; posIF HEAD DIAMOND THEN h;"
                                  "RULEPOS v STEM RELNOTE LENGTH=VAR; posIF NOTE ONSPACE THEN v;");
    // The one rule for heads asks for a diamond, and the note has its usual head until the next
    // line; 0 means that no rule gives a code.
    EXPECT_EQ(heads.RuskaNoteHead(note), 0);
    note.SetHeadKind(HeadKind::Diamond);
    EXPECT_EQ(heads.RuskaNoteHead(note), 77);
    EXPECT_EQ(MakeRules("RULEPOS h HEAD RELNOTE CODE=300; posIF HEAD DIAMOND THEN h;").RuskaNoteHead(note), 300)
        << "the code as the rule gives it; the note keeps one byte of it";
    // 371 * 6 = 2226.
    EXPECT_EQ(heads.RuskaStemLength(score.Note(1, 1), true), 2226) << "VAR stands for 371 spaces";

    // The side opposite to the stem, and on its side, follow the stem the note has.
    const Ruska sides = MakeRules("RULEIMM o STEM RELNOTE OPPOSITETOSTEM; immIF NOTE ONLINE THEN o;"
                                  "RULEIMM s STEM RELNOTE ONSTEM; immIF NOTE ONSPACE THEN s;");
    // D5 lies on a line and C5 in a space, so each note meets just one of the two rules, and both
    // rules are tested against the same stem.
    Nota& onSpace = score.Note(1, 1);
    for (const auto& [stem, opposite, same] :
         {std::tuple{20, RuleDirection::Down, RuleDirection::Up}, {-20, RuleDirection::Up, RuleDirection::Down}}) {
        note.SetStemLength(stem);
        onSpace.SetStemLength(stem);
        EXPECT_EQ(sides.RuskaStemDir(note.GetKind(), note), opposite) << stem;
        EXPECT_EQ(sides.RuskaStemDir(onSpace.GetKind(), onSpace), same) << stem;
    }
}

// A rule can be written for a group of declared symbols, and it then covers the symbols of that
// group and no others.
TEST(RuleEngine, ADeclaredSymbolTakesTheSideOfTheRulesOfItsGroup)
{
    TestScore score;
    score.Write("D5/4");
    const Nota& note = score.Note(1, 0);
    // Both symbols have the same code and differ in their group, so the rule for generic2 must be
    // found through the group; a search by code could not tell them apart.
    const std::string groups = "DEFGROUP \"generic1\"; DEFGROUP \"generic2\";"
                               "DEFSYM \"a\" GROUP=\"generic1\" CODE=66; DEFSYM \"b\" GROUP=\"generic2\" CODE=66;";
    // BEAM12 puts a declared symbol below, whereas it puts an articulation above.
    for (const auto& [position, above] :
         {std::pair{"ABOVE", true}, {"STEMUP", true}, {"BELOW", false}, {"BEAM12", false}}) {
        const Ruska rules =
            MakeRules(groups + "RULEIMM g \"generic2\" RELNOTE " + position + "; immIF NOTE ONLINE THEN g;");
        EXPECT_EQ(rules.RuskaGenericPlacement(rules.RuskaSymbols().GetSymbols()[1].glyph, note), above) << position;
        EXPECT_FALSE(rules.RuskaGenericPlacement(rules.RuskaSymbols().GetSymbols()[0].glyph, note)) << position;
    }
}

// With notes on two staves, STEMHEIGHT has no single middle line to aim at. The user is told, and
// the stem gets 3.5 spaces, 3.5 * 6 = 21.
TEST(RuleEngine, AStemToTheMiddleLineOfAChordAcrossTheStavesTakesTheUsualLength)
{
    RecordedPrompts prompts;
    const Ruska rules = MakeRules("RULEPOS m STEM RELNOTE LENGTH=STEMHEIGHT; posIF INCHORD THEN m;");
    Accordo chord(Kind::NCroma);
    chord.AddNota(std::make_unique<Nota>(Kind::NCroma, kMiddleLineStep + 2));
    // The second note moves to the other staff. Without that, the nearer note, 2 steps above the
    // middle line, would give 2 * 3 = 6.
    chord.AddNota(std::make_unique<Nota>(Kind::NCroma, kMiddleLineStep + 5))->SetStaff(1);
    EXPECT_EQ(rules.RuskaStemLength(chord, true), 21);
    EXPECT_THAT(prompts.messages,
                ElementsAre("RUSKA: STEMHEIGHT rule cannot be used for multistaff chords.\nusing 3.5 stem instead"));
}

TEST(RuleEngine, TheSideOfAnArticulationIsComparedWithTheStemOfItsNote)
{
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    note.SetStemLength(-20);
    const Ruska rules = MakeRules("RULEPOS o STAC RELNOTE DY=1; posIF OPPOSITETOSTEM THEN o;"
                                  "RULEPOS s STAC RELNOTE DY=2; posIF ONSTEM THEN s;"
                                  "RULEPOS d PUNTOALL RELNOTE DY=3; posIF OPPOSITETOSTEM THEN d;"
                                  "RULEPOS e PUNTOALL RELNOTE DY=4; posIF ONSTEM THEN e;");
    // The stem points down, so a staccato above is opposite to it and takes DY=1, 6 units; one
    // below is on its side and takes DY=2, 12 units.
    for (const auto& [above, y] : {std::pair{true, 6}, {false, 12}}) {
        Indicazione staccato(Kind::Staccato);
        staccato.SetAbove(above);
        EXPECT_EQ(rules.RuskaOffset(staccato, note), (GPoint{0, y})) << above;
        Indicazione dot(Kind::PuntoAllung);
        dot.SetAbove(above);
        EXPECT_FALSE(rules.RuskaPosLookupFor(dot, note)) << "only the articulations up to the soft martellato";
    }
    // The immediate table always asks as if the stem went up.
    note.SetStemLength(-20);
    // The rule asks for STEMUP and applies although the stem points down; what the note has at the
    // moment does not matter to this condition.
    EXPECT_EQ(MakeRules("RULEIMM u STEM RELNOTE STEMUP; immIF NOTE STEMUP THEN u;").RuskaStemDir(note.GetKind(), note),
              RuleDirection::Up);
}

}  // namespace
}  // namespace partora
