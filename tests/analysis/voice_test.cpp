/*
 * Checks how one measure of a score becomes the note sequence of an_voice, and how that sequence
 * behaves under edits. The fixture writes music as text into a part, lets a voice read one measure
 * of it and compares the content string, where a note is its pitch, duration and optional tag,
 * closed by a semicolon. Later tests change notes in place and check that figure containers, first
 * representation and content stay in step. Three tests need no score: they check the clef offsets,
 * the tuplet ratios and notes given as text.
 */
#include "analysis/rules/rule_nodes.h"
#include "analysis/score/figures.h"
#include "analysis/score/score_reader.h"
#include "analysis/support/analysis_test.h"
#include "analysis/tree/an_part.h"
#include "symbols/chiave.h"

namespace partora::analysis {
namespace {

// The tag goes in after parsing, so two notes can differ in their text alone and a test can tell
// which of them stands at an index.
AnNote Tagged(std::string_view note, std::string_view tag)
{
    AnNote tagged = ParseNote(note);
    tagged.SetText(tag);
    return tagged;
}

class VoiceAnalysis : public AnalysisTest {
protected:
    static std::string Read(const Spartito& part)
    {
        // A fresh voice for each call keeps one reading from mixing with another, and the 1 makes
        // it read the first measure.
        an_voice voice(0);
        BuildFromSpartito(voice, part, 1);
        return voice.GetContent();
    }
};

TEST_F(VoiceAnalysis, ReadsTupletsRestsAndTheBottomLineAsTheMeasureHasThem)
{
    struct Case {
        std::string_view music;
        Staff staff;
        std::string_view notes;
    };
    // Each triplet eighth lasts 1/8 times 2/3, which is 1/12. The last two rows put one quarter
    // into a measure of three and get one note back: the unfilled rest of the measure adds
    // nothing.
    const Case cases[] = {
        {"C4/8(3 D4/8 E4/8) r/4", {"2/4"}, "C4,1/12,;D4,1/12,;E4,1/12,;~,1/4,;"},
        {"r/1", {"4/4"}, "~,1/1,;"},
        {"r/1", {"5/4"}, "~,5/4,;"},  // a whole rest is a rest of the whole measure, whatever it holds
        {"E4/4", {"3/4", 0, Kind::CViolino}, "E4,1/4,;"},
        {"G2/4", {"3/4", 0, Kind::CBasso}, "G2,1/4,;"},
    };
    for (const auto& [music, staff, notes] : cases) {
        NewScore();
        EXPECT_EQ(Read(score->AddPart(music, staff)), notes) << music;
    }
}

TEST_F(VoiceAnalysis, AClefWithinTheMeasureHoldsFromItsPlaceAndOneAtItsStartIsIgnored)
{
    // The order of the calls places the clef: it goes in behind whatever `before` wrote, and Fill
    // then adds the second half note after it. That note is written on the treble clef's bottom
    // line, E4, which the bass clef reads as G2.
    const auto clefAfter = [&](std::string_view before) -> Spartito& {
        Spartito& part = score->AddPart(before);
        part.GetMeasures().At(1)->GetLayer(0).AddFigura(std::make_unique<Chiave>(Kind::CBasso, true));
        score->Fill(part, 0, "E4/2");
        return part;
    };
    EXPECT_EQ(Read(clefAfter("E4/2")), "E4,1/2,;G2,1/2,;");
    EXPECT_EQ(Read(clefAfter("")), "E4,1/2,;") << "the staff's clef reads it";
}

TEST_F(VoiceAnalysis, OnlyASingleFigureGivesItsTextToItsNoteAndAnEmptyLayerStillGivesASequence)
{
    an_voice voice(0);
    // In a chord the notes before the last have the length 0/1, so the chord takes time once, and
    // its text 6 appears nowhere. The single A4 and the rest keep their 5 and 4.
    voice.BuildFromSpartito(score->AddPart("C4,E4,G4/4:6 A4/4:5 r/2:4"), 1);
    EXPECT_EQ(voice.GetContent(), "C4,0/1,;E4,0/1,;G4,1/4,;A4,1/4,5;~,1/2,4;");

    an_voice empty(1);
    empty.BuildFromSpartito(score->AddPart(""), 2);
    EXPECT_EQ(empty.CountRepresentations(), 1) << "before it is prepared";
    EXPECT_EQ(empty.GetRepresentation()->GetKind(), CriterionKind::Voice);
    EXPECT_EQ(empty.CountMeasures(), 1);
}

// Steps count note names, not semitones: E4 lies two above C4, giving 2, and an octave lower is 2
// - 7 = -5. The bass clef's G2 is ten steps down. A kind that is no clef gives 0, the same as the
// soprano clef.
TEST(Voice, EachClefPutsItsBottomLineThatManyStepsFromMiddleC)
{
    // The treble clef with 8 below reads E3 on its bottom line, where it sounds.
    const std::pair<Kind, int> offsets[] = {
        {Kind::CViolino, 2},   {Kind::CViolino8, -5},  {Kind::CBasso, -10},    {Kind::CBasso8, -17},
        {Kind::CBaritono, -8}, {Kind::CTenore, -6},    {Kind::CContralto, -4}, {Kind::CMezzoSoprano, -2},
        {Kind::CSoprano, 0},   {Kind::NSemiminima, 0}, {Kind::Accordo, 0},
    };
    for (const auto& [clef, steps] : offsets)
        EXPECT_EQ(ClefOffset(clef), steps) << ToInt(clef);
}

TEST_F(VoiceAnalysis, EachAppendedNoteHasAFigureContainerWhoseTagItCarries)
{
    an_voice voice(0);
    BuildFromSpartito(voice, score->AddPart("C4/4:5 D4/4 | E4/2"), 1);
    const std::vector<an_figurecontainer*> figures = voice.ChildrenOf<an_figurecontainer>();
    ASSERT_EQ(figures.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(figures[i]->GetNumber(), i);
        EXPECT_EQ(figures[i]->GetAttribute("Figure"), NoteText(*voice.NoteAt(i)));
    }
    EXPECT_EQ(figures[0]->GetAttribute("Tag"), "5");
    EXPECT_EQ(voice.CountMeasures(), 2) << "the measures are children too";

    figures[1]->SetTag("6");
    EXPECT_EQ(voice.NoteAt(1)->text, "6");
    voice.ReplaceNoteAt(1, Tagged("F4,1/4", "7"));
    EXPECT_EQ(voice.NoteAt(1)->text, "7") << "a note that replaces another takes over its container";
    // The notes are now C4, G4 (9), F4 (7), E4, and G4 has no container. Removing index 0 takes
    // C4's container along, so of three containers two are left while three notes remain.
    voice.InsertNoteAtIndex(Tagged("G4,0/1", "9"), 0, 1);
    EXPECT_EQ(voice.NoteAt(1)->text, "9") << "a note written in between has none";
    EXPECT_EQ(voice.NoteAt(2)->text, "7");
    voice.RemoveNoteAt(0);
    EXPECT_EQ(voice.CountChildren("an_figurecontainer"), 2);
    EXPECT_EQ(voice.NoteAt(0)->text, "9");
    EXPECT_EQ(voice.NoteAt(1)->text, "7");

    const auto query = NewQueryVoice("C4,1/4;D4,1/8");
    EXPECT_EQ(query->CountChildren("an_figurecontainer"), 2);
    const std::unique_ptr<an_node> stretch = query->NewSubnode(1, 1);
    EXPECT_EQ(stretch->CountChildren("an_figurecontainer"), 1) << "a voice given its notes anew has only theirs";
}

TEST_F(VoiceAnalysis, ItsFirstRepresentationHoldsItsNotesFromTheFirstOneOn)
{
    an_voice voice(0);
    BuildFromSpartito(voice, score->AddPart("C4/4 D4/4 | E4/2"), 1);
    ASSERT_EQ(voice.CountRepresentations(), 1) << "before it is prepared";
    const SearchCriterion& own = *voice.GetRepresentation();
    EXPECT_EQ(own.GetKind(), CriterionKind::Voice);
    EXPECT_EQ(own.GetText(), "C4,1/4,;D4,1/4,;E4,1/2,;");
    EXPECT_EQ(voice.an_node::GetLength(), 3);

    // Traced from C4 D4 E4: the insertion gives C4 G4 D4 E4, the removal G4 D4 E4, and the new
    // pitch turns D4 into F4 but keeps its 1/4. The stretch from index 1 is therefore F4, E4.
    voice.InsertNoteAtIndex(ParseNote("G4,0/1"), 0, 1);
    voice.RemoveNoteAt(0);
    voice.SetPitch(1, ParseNote("F4").pitch);
    EXPECT_EQ(voice.GetRepresentation()->GetText(), voice.GetContent()) << "edits reach it at once";
    const std::unique_ptr<SearchCriterion> stretch = voice.Subsequence(1, 2);
    ASSERT_TRUE(stretch);
    EXPECT_EQ(stretch->GetText(), "F4,1/4,;E4,1/2,;");
    voice.PrepareTree();
    EXPECT_EQ(voice.GetRepresentation()->GetText(), voice.GetContent());
}

TEST(Voice, ATupletNumberStretchesItsNotesByTheRatioOfItsMetre)
{
    // number, in a metre of three beats, in any other; a number outside the table stretches nothing
    constexpr std::array<std::array<std::pair<int, int>, 2>, 14> kRatios = {{
        {{{3, 2}, {1, 1}}},
        {{{2, 3}, {2, 3}}},
        {{{3, 4}, {1, 1}}},
        {{{6, 5}, {4, 5}}},
        {{{2, 3}, {2, 3}}},
        {{{6, 7}, {8, 7}}},
        {{{9, 8}, {1, 1}}},
        {{{8, 9}, {8, 9}}},
        {{{9, 10}, {4, 5}}},
        {{{12, 11}, {8, 11}}},
        {{{1, 1}, {1, 1}}},
        {{{12, 13}, {12, 13}}},
        {{{1, 1}, {1, 1}}},
        {{{1, 1}, {1, 1}}},
    }};
    // The table starts at number 2, hence the offset. Five notes in 6/8 are stretched by 6/5 to
    // fill the time of six, in 2/4 shrunk by 4/5 to that of four. A metre of 0 beats is a multiple
    // of three by arithmetic, yet must take the second column.
    for (int number = 2; number < 16; ++number) {
        const auto& [inThrees, otherwise] = kRatios[number - 2];
        EXPECT_EQ(TupletRatio(number, {6, 8}), Fraction(inThrees.first, inThrees.second)) << number;
        EXPECT_EQ(TupletRatio(number, {3, 4}), Fraction(inThrees.first, inThrees.second)) << number;
        EXPECT_EQ(TupletRatio(number, {2, 4}), Fraction(otherwise.first, otherwise.second)) << number;
        EXPECT_EQ(TupletRatio(number, {5, 4}), Fraction(otherwise.first, otherwise.second)) << number;
        EXPECT_EQ(TupletRatio(number, {0, 4}), Fraction(otherwise.first, otherwise.second)) << number << " of none";
    }
}

TEST_F(VoiceAnalysis, EachWrittenAccidentalIsReadAndQuarterTonesCountAsNatural)
{
    struct Case {
        Kind sign;
        std::string_view note;
    };
    const Case cases[] = {
        {Kind::DoppioDiesis, "F##4"}, {Kind::DoppioBemolle, "Fbb4"}, {Kind::Diesis, "F#4"},
        {Kind::Bemolle, "Fb4"},       {Kind::Diesis1Q, "Fn4"},       {Kind::Diesis3Q, "Fn4"},
        {Kind::Bemolle1Q, "Fn4"},     {Kind::Bemolle3Q, "Fn4"},      {Kind::Bequadro, "Fn4"},
    };
    for (const auto& [sign, note] : cases) {
        NewScore();
        Spartito& part = score->AddPart("F4/4", {"1/4", 1});
        part.GetMeasures().At(1)->GetLayer(0).GetNested()[0]->Attach(std::make_unique<Alterazione>(sign));
        an_voice voice(0);
        BuildFromSpartito(voice, part, 1);
        EXPECT_EQ(voice.NoteAt(0)->pitch, ParseNote(note).pitch) << note;
    }
}

TEST(Voice, NamesItselfAndPlacesAndTimesItsNotes)
{
    an_voice voice(0);
    voice.SetContent("C4,1/4;D4,1/8;E4,1/2");
    EXPECT_EQ(voice.GetName(), "Voice 0");
    EXPECT_EQ(voice.DescribePosition(1), " Measure 1") << "a voice without measures has its notes in the first";
    EXPECT_EQ(voice.DescribePosition(3), "");
    // The time at index 2 is the sum of the notes before it, 1/4 + 1/8 = 3/8. Past the end the sum
    // stops at the whole length, 3/8 + 1/2 = 7/8.
    EXPECT_EQ(voice.TimeAt(2), Fraction(3, 8));
    EXPECT_EQ(voice.TimeAt(200), Fraction(7, 8)) << "a missing note ends the sum";
    EXPECT_EQ(voice.NoteAt(-1), std::nullopt);

    // The first text splits into six pieces, two of them behind the last note. Those two are
    // dropped and the empty ones before and between the notes count, which leaves four; a text of
    // separators alone leaves none.
    for (const auto& [text, separators, notes] :
         {std::tuple{";C4,1/4;;D4,1/4;;", "", 4}, {"C4,1/4 D4,1/4", " ", 2}, {";;;", "", 0}, {"", "", 0}}) {
        an_voice pieces(0);
        pieces.SetContent(text, separators);
        EXPECT_EQ(pieces.GetLength(), notes) << "an empty piece is a note, except after the last: " << text;
    }
}

}  // namespace
}  // namespace partora::analysis
