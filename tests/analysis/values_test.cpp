/*
 * Checks the value types of the analysis and the voices built from them: note text, fractions,
 * pitches, intervals, key signatures, query glyphs, time lines and spelling. Most tests run a
 * table of inputs through a function and compare the result with a written one, often as the text
 * a voice gives back, so the parser and writer of notes underlie much of the rest. Where equality
 * by value could hide a difference, numerators and denominators are compared one by one. The
 * spelling search is also held against a slow search that tries the possible spellings directly.
 */
#include "analysis/harmony/spelling.h"
#include "analysis/search/query_text.h"
#include "analysis/tree/an_part.h"
#include "analysis/tree/an_voice.h"
#include "analysis/values/an_key_signature.h"
#include "analysis/values/pointer_list.h"
#include "support/recorded_prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace partora::analysis {
namespace {

Pitch P(std::string_view name)
{
    // The duration is dropped, so a name without one, such as "F#4", is enough here.
    return ParseNote(name).pitch;
}

TEST(NoteText, ReadsWhatUsersType)
{
    // A missing duration reads as -1/1, and a missing numerator alone as -1, so "/4" gives -1/4. A
    // denominator that is missing, zero or negative becomes 1. Positive terms are reduced, 2/4 to
    // 1/2, while -4/8 stays as typed. Of two different signs the last one counts, so "C#b4" is
    // Cb4, and an unknown letter such as H leaves a note without a letter.
    const std::pair<std::string, std::string_view> cases[] = {
        {"A5,1/2", "A5,1/2,"},
        {" Db5,2/4:x", "Db5,1/2,"},
        {"b5,1/4", "Bb5,1/4,"},
        {"C#b4,1/8", "Cb4,1/8,"},
        {"C##4,3", "C##4,3/1,"},
        {"A5", "A5,-1/1,"},
        {"~,1/2", "~,1/2,"},
        {"_,1/0", "_,1/1,"},
        {"_,1/-4", "_,1/1,"},
        {"C4,-4/8", "C4,-4/8,"},
        {"", ",-1/1,"},
        {"H5,1/4", "5,1/4,"},
        {"C4,/4", "C4,-1/4,"},
        {"C4,3/", "C4,3/1,"},
        // Only the first 31 characters are read.
        {"C4,1/" + std::string(25, '0') + "4", "C4,1/4,"},
        {"C4,1/" + std::string(26, '0') + "4", "C4,1/1,"},
    };
    // The last two rows stand on either side of the length limit. "C4,1/" has 5 characters, so
    // after 25 zeros the 4 is the 31st and is read, giving 1/4. After 26 zeros it is the 32nd and
    // is lost, the denominator is 0, and the duration becomes 1/1.
    for (const auto& [typed, written] : cases)
        EXPECT_EQ(NoteText(ParseNote(typed)), written) << typed;
}

TEST(NoteText, AVoiceTakesEveryPieceBetweenSeparatorsButNoneAfterTheLast)
{
    // An empty piece between or before separators becomes a note with no pitch and the duration
    // -1/1, but separators at the end add nothing, even two in a row. In " |" both characters
    // separate.
    const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
        {"C4,1/4;;D4,1/4;;", ";", "C4,1/4,;,-1/1,;D4,1/4,;"},
        {";C4,1/4", ";", ",-1/1,;C4,1/4,;"},
        {"C4,1/4 D4,1/8|E4,1/2|", " |", "C4,1/4,;D4,1/8,;E4,1/2,;"},
        {"C4,1/4;D4,1/8", "", "C4,1/4,;D4,1/8,;"},
    };
    for (const auto& [text, separators, notes] : cases) {
        an_voice voice;
        voice.SetContent(text, separators);
        EXPECT_EQ(voice.GetContent(), notes) << text;
    }

    an_voice empty;
    // The measure is given the length 1/2 by hand so that the test can see it fall to 0. Setting a
    // text made of separators alone must still recount the measures.
    empty.AddMeasure({2, 4}).SetLength({1, 2});
    empty.SetContent(";;");
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_EQ(empty.GetMeasure(0)->GetLength(), 0) << "an empty text still bars the voice";
    EXPECT_EQ(empty.GetMeasure(0)->GetNFigures(), 0);
}

TEST(NoteText, TakesAnAttachedTextOfAtMostNineteenCharacters)
{
    AnNote note;
    // The result is the number of characters plus one, 3 + 1 = 4 here and 1 for an empty text.
    // That leaves 0 to say that the text was refused, in which case the old one stays.
    EXPECT_EQ(note.SetText("65/"), 4);
    EXPECT_EQ(note.SetText(std::string(20, 'x')), 0);
    EXPECT_EQ(note.text, "65/");
    EXPECT_EQ(note.SetText(""), 1);
}

TEST(Fraction, SplitsIntoWrittenValues)
{
    // Written value times ratio gives the duration back: 1/8 x 2/3 = 1/12, and 1/2 x 4/5 = 2/5.
    // SplitDotted keeps 3/8 whole because it is a dotted quarter, while 5/8 is split into 1/2 and
    // 1/8.
    EXPECT_EQ(SplitTuplet({1, 12}).written, Fraction(1, 8));
    EXPECT_EQ(SplitTuplet({2, 5}).ratio, Fraction(4, 5));
    EXPECT_EQ(SplitPowerOfTwo(9).rest, 1);
    EXPECT_EQ(SplitDotted({3, 8}).head, Fraction(3, 8));
    EXPECT_EQ(SplitDotted({5, 8}).rest, Fraction(1, 8));
    // A duration that was never given keeps its sign in the written value.
    const TupletSplit unknown = SplitTuplet(-1);
    // The terms are compared singly because a comparison by value could take -1/-1 for 1 and miss
    // the sign.
    EXPECT_EQ(std::pair(unknown.written.Numerator(), unknown.written.Denominator()), std::pair(-1, 1));
    EXPECT_EQ(std::pair(unknown.ratio.Numerator(), unknown.ratio.Denominator()), std::pair(-1, -1));
    EXPECT_EQ(SplitTuplet(0).ratio, 1);
}

TEST(Fraction, TakesTheSmallestDenominatorThatMatchesAFloatingPointDuration)
{
    // 0.333333F is not the float closest to one third and must still give 1/3, so the match allows
    // a small difference.
    const std::tuple<float, int, int> cases[] = {
        {0.5F, 1, 2},
        {0.333333F, 1, 3},
        {1.75F, 7, 4},
        {-0.25F, -1, 4},
        {0.2F, 1, 5},
        {0.0F, 0, 1},
        {3.0F, 3, 1},
        // Matched in single precision, so this is not 14/7923.
        {0.00176699483F, 15, 8489},
    };
    for (const auto& [value, numerator, denominator] : cases) {
        const Fraction found = Fraction::FromFloat(value);
        EXPECT_EQ(std::pair(found.Numerator(), found.Denominator()), std::pair(numerator, denominator)) << value;
    }
}

TEST(Fraction, ReducesItsSumsWhereATimeSignatureKeepsItsTerms)
{
    Fraction quarter(1, 4);
    // Both sums multiply crosswise, (1x4 + 1x4) / (4x4) = 8/16. The Fraction then reduces this to
    // 1/2 and the RawRatio keeps it.
    quarter.Add({1, 4});
    EXPECT_EQ(std::pair(quarter.Numerator(), quarter.Denominator()), std::pair(1, 2));
    RawRatio signature{1, 4};
    signature.Add({1, 4});
    EXPECT_EQ(std::pair(signature.numerator, signature.denominator), std::pair(8, 16));

    struct Case {
        Fraction dividend, divisor, left;
    };
    // What is left is a part of the quotient, not a duration: 7/4 over 1/2 is 3 1/2, so 1/2 is
    // left, and 5/8 over 1/3 is 15/8, which leaves 7/8. The whole part is cut towards zero, so
    // -3/2 leaves -1/2. A divisor of 0 gives 0.
    for (const auto& [dividend, divisor, left] :
         {Case{{7, 4}, {1, 2}, {1, 2}}, Case{{3, 4}, {1, 4}, 0}, Case{{5, 8}, {1, 3}, {7, 8}},
          Case{{-3, 4}, {1, 2}, {-1, 2}}, Case{{1, 3}, 0, 0}}) {
        EXPECT_EQ(FractionalQuotient(dividend, divisor), left)
            << dividend.Numerator() << "/" << dividend.Denominator() << " over " << divisor.Numerator();
    }
}

TEST(Fraction, OnlyTwoPositiveTermsAreReduced)
{
    // With a zero or negative term the divisor is 1, so dividing by it changes nothing. That is
    // why -4/8 and 0/5 keep their terms below.
    const std::tuple<int, int, int> divisors[] = {{0, 5, 1}, {12, 18, 6}, {-4, 8, 1}, {4, -8, 1}, {7, 7, 7}};
    for (const auto& [a, b, divisor] : divisors)
        EXPECT_EQ(CommonDivisor(a, b), divisor) << a << ", " << b;
    for (const auto& [numerator, denominator] : {std::pair{0, 5}, {-4, 8}}) {
        const Fraction kept(numerator, denominator);
        EXPECT_EQ(std::pair(kept.Numerator(), kept.Denominator()), std::pair(numerator, denominator));
    }
}

TEST(Fraction, LongSumsThatAreNeverReducedStayExact)
{
    Fraction sum;
    // The sum is negative from the first step, so it is not reduced as positive fractions are. If
    // the denominators were simply multiplied, they would reach 4 to the 16th after sixteen steps,
    // more than a 32-bit int holds.
    for (int i = 0; i < 1000; ++i)
        sum = sum - Fraction(3, 4);
    EXPECT_EQ(sum, -750);
}

TEST(NoteText, WritesTheIntervalFromTheNoteBefore)
{
    struct Case {
        std::string_view from, to, written;
    };
    for (const auto& [from, to, written] : {Case{"C4,1/4", "F#4", "C44+<,1/4,"}, Case{"C4,1/4", "Fb4", "C44-<,1/4,"},
                                            Case{"E5,1/8", "E5", "E50j,1/8,"}, Case{"C4,1/2", "C#4", "C4~j<,1/2,"}}) {
        AnNote note = ParseNote(from);
        // The interval leads from the note's own pitch to the other one, and it is written between
        // the pitch and the comma. C4 to F#4, an augmented fourth up, adds "4+<" to "C4".
        SetInterval(note.interval, note.pitch, P(to));
        EXPECT_EQ(NoteText(note), written) << from << " to " << to;
    }
    // A default note has the duration 0/1, unlike one parsed from text without a duration, which
    // has -1/1.
    EXPECT_EQ(NoteText(AnNote{}), ",0/1,") << "only the duration and the trailing comma";
    EXPECT_EQ(NoteText(AnNote{Pitch{12, Letter::C, Accidental::Natural}, {1, 4}}), "C11,1/4,") << "the highest octave";
}

TEST(Fraction, CutsDurationsIntoPowersOfTwoAndTuplets)
{
    struct Split {
        Fraction x, head, rest;
    };
    // The head is the largest power of two below the value, not equal to it, so 16 gives 8 and 8.
    // A value of 0 gives two zeros.
    for (const auto& [x, head, rest] :
         {Split{0, 0, 0}, Split{16, 8, 8}, Split{{3, 4}, {1, 2}, {1, 4}}, Split{{5, 8}, {1, 2}, {1, 8}}}) {
        const DurationSplit split = SplitPowerOfTwo(x);
        EXPECT_EQ(std::pair(split.head, split.rest), std::pair(head, rest)) << x.Numerator() << "/" << x.Denominator();
    }
    // Here the fields head and rest hold the written value and the ratio. A value that needs no
    // tuplet, such as 3/8, comes back whole with the ratio 1.
    for (const auto& [x, written, ratio] : {Split{{1, 12}, {1, 8}, {2, 3}}, Split{{1, 6}, {1, 4}, {2, 3}},
                                            Split{{1, 5}, {1, 4}, {4, 5}}, Split{{3, 8}, {3, 8}, 1}}) {
        const TupletSplit split = SplitTuplet(x);
        EXPECT_EQ(std::pair(split.written, split.ratio), std::pair(written, ratio))
            << x.Numerator() << "/" << x.Denominator();
    }

    // A Fraction is already reduced when it is built. A RawRatio stays 2/4 even after Normalize,
    // because a time signature of 2/4 is not the same as 1/2.
    const Fraction half(2, 4);
    EXPECT_EQ(std::pair(half.Numerator(), half.Denominator()), std::pair(1, 2));
    RawRatio twoFour{2, 4};
    twoFour.Normalize();
    EXPECT_EQ(std::pair(twoFour.numerator, twoFour.denominator), std::pair(2, 4));
}

TEST(PointerList, DestroysWhatItOwnsAndOnlyPointsAtTheRest)
{
    struct Counted {
        int value;
        int* destroyed;
        ~Counted() { ++*destroyed; }
    };
    // The counter stands outside the inner block, so the destructors that run at the end of the
    // block can still count into it.
    int destroyed = 0;
    {
        PointerList<Counted> owner;
        for (const int value : {5, 1, 3})
            owner.Append(new Counted{value, &destroyed});
        PointerList<Counted> view;
        // Owning is switched off before anything is removed, or the view would destroy elements
        // that the owner still points at.
        view.SetOwning(false);
        view.AppendAll(owner);
        view.RemoveAt(0);
        view.RemoveAll();
        EXPECT_EQ(destroyed, 0) << "a view destroys nothing";

        owner.Sort([](const Counted& a, const Counted& b) { return a.value < b.value; });
        // The comparison returns 0 for a match, and otherwise the sign tells on which side of the
        // key the element lies. After the sort the values stand as 1, 3, 5, so 3 is found at index
        // 1.
        const auto byValue = [](const Counted& element, int key) { return element.value - key; };
        ASSERT_NE(owner.Find(3, byValue), nullptr);
        EXPECT_EQ(owner.Find(3, byValue), owner.At(1));
        EXPECT_EQ(owner.Find(4, byValue), nullptr);
        EXPECT_EQ(owner.At(3), nullptr);
        EXPECT_EQ(owner.At(-1), nullptr);

        // The owner destroys the element it gives up, here the 1, and then the 5 at index 2 below.
        // The 2 and the 3 remain for the end of the block, which makes four in all.
        owner.ReplaceAt(0, new Counted{2, &destroyed});
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(owner.At(0)->value, 2);
        owner.RemoveAt(2);
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(owner.Count(), 2);
    }
    EXPECT_EQ(destroyed, 4) << "the owner destroys what is left when it goes";
}

TEST(PointerList, MovesTheProgressBoxOnAfterEachElement)
{
    struct Gauge : RecordedPrompts {
        std::vector<int> values;
        void UpdateProgress(int done, const std::string& message) override
        {
            values.push_back(done);
            // The base class is still called, so the recorder underneath keeps seeing the progress
            // it would see without this override.
            RecordedPrompts::UpdateProgress(done, message);
        }
    } gauge;
    Provide<Prompts> prompts(gauge);
    ProgressBox box;
    Provide<ProgressBox> current(box);

    PointerList<int> list;
    for (int i = 0; i < 3; ++i)
        list.Append(std::make_unique<int>(i));
    std::vector<int> visited;
    list.ForEachWithProgress([&](PointerList<int>& in, int* element, int index) {
        EXPECT_EQ(&in, &list);
        EXPECT_EQ(*element, index);
        visited.push_back(index);
    });
    EXPECT_EQ(visited, (std::vector{0, 1, 2}));
    // The gauge counts in hundredths, cut to whole numbers: one of three elements gives 33 and two
    // give 66.
    EXPECT_EQ(gauge.values, (std::vector{33, 66})) << "a full gauge is never shown";
    box.Close();
}

TEST(Pitch, TransposesDownwardsAlongTheFifths)
{
    // A step of one fifth leads to the G below C4, and the octave in {1, 1} raises that to G4.
    // With no fifths the octaves have no effect, so {0, 2} leaves C4 where it is.
    EXPECT_EQ(Transpose(P("C4"), {1, 0}), P("G3"));
    EXPECT_EQ(Transpose(P("C4"), {1, 1}), P("G4"));
    EXPECT_EQ(Transpose(P("E4"), {-4, 0}), P("C4"));
    EXPECT_EQ(Transpose(P("C4"), {0, 2}), P("C4"));
    // A respelling can cross into the neighbouring octave: C4 becomes B#3 and B3 becomes Cb4.
    // Where no spelling is left in the wanted direction the result is empty, which callers can use
    // to end a loop.
    EXPECT_EQ(Respell(P("C4"), Towards::Sharps), P("B#3"));
    EXPECT_EQ(Respell(P("C##4"), Towards::Sharps), std::nullopt);
    EXPECT_EQ(Respell(P("C##4"), Towards::Flats), P("D4"));
    EXPECT_EQ(Respell(P("C#4"), Towards::Flats), P("Db4"));
    EXPECT_EQ(Respell(P("B3"), Towards::Flats), P("Cb4"));
    EXPECT_EQ(Respell(P("C4"), Towards::Flats), std::nullopt) << "never a D double flat";
    EXPECT_EQ(Respell(P("E4"), Towards::Sharps), std::nullopt) << "never a D double sharp";
    EXPECT_EQ(Transpose(kRest, {3, 1}), kRest);
    EXPECT_EQ(ClassifyInterval(P("C4"), P("Fb4")), (Interval{IntervalNumber::Fourth, Quality::Diminished}));
    // The octave is counted differently from Transpose. C4 to G5 is {1, 1}, while transposing C4
    // by {1, 1} gives G4.
    const FifthsInterval up = IntervalBetween(P("C4"), P("G5"));
    EXPECT_EQ(std::pair(up.fifths, up.octaves), std::pair(1, 1));
    EXPECT_EQ(ClassifyInterval(P("C4"), P("F#4")), (Interval{IntervalNumber::Fourth, Quality::Augmented}));
    EXPECT_EQ(IntervalWeight(P("Fb4"), P("B#4")), kImpossibleWeight);
}

TEST(Pitch, ATranspositionPastTheDoubleSignsTakesTheSameSoundTwelveFifthsAway)
{
    // Gbb and A## are the flattest and sharpest spellings kept; one step past them, or many, goes round by twelve.
    const std::tuple<std::string_view, int, std::string_view> cases[] = {
        {"Fbb4", 1, "Bb3"}, {"Fbb4", 2, "Gbb3"}, {"Fbb4", -3, "Gb3"}, {"B#4", 5, "A##4"}, {"B#4", 6, "F#4"},
        {"F##4", 7, "G#3"}, {"C4", 26, "C##4"},  {"C4", -27, "Eb3"},  {"C", 1, "G"},
    };
    // Counted in fifths from C, Gbb stands at -13 and A## at 17. C down 27 fifths lands on -27,
    // one turn of twelve gives -15, still too flat, and the second gives -3, which is Eb. B# is
    // 12, so six more make 18 and turn back to 6, F#. A pitch without an octave stays without one.
    for (const auto& [from, fifths, to] : cases)
        EXPECT_EQ(Transpose(P(from), {fifths, 0}), P(to)) << from << " by " << fifths;
}

TEST(Pitch, NamesAndWeighsEverySpellingOfTheNoteAbove)
{
    using enum IntervalNumber;
    constexpr Quality dd = Quality::DoublyDiminished, d = Quality::Diminished, m = Quality::Minor,
                      Pf = Quality::Perfect, M = Quality::Major, A = Quality::Augmented, AA = Quality::DoublyAugmented;
    constexpr int x = kImpossibleWeight;
    // Name and weight are separate answers. A doubly diminished fourth has a name and yet the
    // impossible weight, while a cell with an empty interval has neither a name nor a possible
    // weight.
    struct Cell {
        Interval interval;
        int weight;
    };
    // clang-format off
    const std::pair<std::string_view, std::array<Cell, 5>> rows[] = {
        // above C double flat         flat                         natural             sharp                        double sharp
        {"C", {Cell{{}, x},            {{DiminishedOctave, d}, 2},  {{Unison, Pf}, 0},  {{AugmentedUnison, Pf}, 1},  {{}, x}}},
        {"D", {Cell{{Second, d}, 2},   {{Second, m}, 0},            {{Second, M}, 0},   {{Second, A}, 1},            {{}, x}}},
        {"E", {Cell{{Third, d}, 1},    {{Third, m}, 0},             {{Third, M}, 0},    {{Third, A}, 2},             {{}, x}}},
        {"F", {Cell{{Fourth, dd}, x},  {{Fourth, d}, 1},            {{Fourth, Pf}, 0},  {{Fourth, A}, 0},            {{Fourth, AA}, x}}},
        {"G", {Cell{{Fifth, dd}, x},   {{Fifth, d}, 0},             {{Fifth, Pf}, 0},   {{Fifth, A}, 1},             {{Fifth, AA}, x}}},
        {"A", {Cell{{Sixth, d}, 2},    {{Sixth, m}, 0},             {{Sixth, M}, 0},    {{Sixth, A}, 1},             {{Sixth, AA}, x}}},
        {"B", {Cell{{Seventh, d}, 1},  {{Seventh, m}, 0},           {{Seventh, M}, 0},  {{Seventh, A}, 2},           {{}, x}}},
    };
    // clang-format on
    constexpr std::string_view kSigns[] = {"bb", "b", "", "#", "##"};
    for (const auto& [letter, cells] : rows) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // The sign belongs between letter and octave, so "B", "bb" and "4" make Bbb4. For the
            // letter C this puts Cb4 below the lower note, and the table expects it to be named a
            // diminished octave.
            const Pitch upper = P(std::string(letter).append(kSigns[i]).append("4"));
            EXPECT_EQ(ClassifyInterval(P("C4"), upper), cells[i].interval) << letter << kSigns[i];
            EXPECT_EQ(IntervalWeight(P("C4"), upper), cells[i].weight) << letter << kSigns[i];
        }
    }
    // The lower note need not be a C, nor the upper one in its octave.
    EXPECT_EQ(ClassifyInterval(P("E4"), P("G#5")), (Interval{Third, M}));
    EXPECT_EQ(ClassifyInterval(P("Fbb4"), P("B##4")), Interval{}) << "beyond the spellings";
}

TEST(Pitch, ALetterWithoutAnAccidentalLiesAFullRowOfFifthsBelowTheDoubleFlats)
{
    const Pitch c{5, Letter::C, Accidental::Unset};
    // Counted in fifths from C, Cbb is -14 and the unset C seven lower, at -21. One fifth up is
    // -20, too flat to keep, and twelve more give -8, which is Fb. Respelling towards the sharps
    // adds twelve to -21, giving -9, which is Bbb.
    EXPECT_EQ(Transpose(c, {1, 0}), (Pitch{4, Letter::F, Accidental::Flat}));
    EXPECT_EQ(Respell(c, Towards::Sharps), (Pitch{4, Letter::B, Accidental::DoubleFlat}));
    EXPECT_EQ(Respell(c, Towards::Flats), std::nullopt);
    for (const Pitch silent : {kRest, Pitch{}})
        EXPECT_EQ(Respell(silent, Towards::Sharps), std::nullopt) << "nothing to spell";
    // Only the interval of two notes makes a rest special; on its own a rest stands where no accidental would.
    EXPECT_EQ(ClassifyInterval(kRest, P("C4")), (Interval{IntervalNumber::Fifth, Quality::DoublyAugmented}));
}

TEST(Pitch, ComparesOctaveThenLetterThenAccidental)
{
    const std::tuple<std::string_view, std::string_view, Direction> cases[] = {
        {"C4", "C4", Direction::Same},    {"B3", "C4", Direction::Rising},  {"C5", "B4", Direction::Falling},
        {"Cb4", "C4", Direction::Rising}, {"B#3", "C4", Direction::Rising}, {"D4", "C#4", Direction::Falling},
    };
    // The order goes by the way a note is written and not by its sound: B#3 lies below C4 because
    // its octave is lower, though the two sound alike. SamePitch and IsBelow have to agree with
    // ComparePitch in every row.
    for (const auto& [a, b, order] : cases) {
        EXPECT_EQ(ComparePitch(P(a), P(b)), order) << a << " " << b;
        EXPECT_EQ(SamePitch(P(a), P(b)), order == Direction::Same) << a << " " << b;
        EXPECT_EQ(IsBelow(P(a), P(b)), order == Direction::Rising) << a << " " << b;
    }
}

TEST(Pitch, CountsTheStepsOfTheScaleBetweenTwoNotes)
{
    // An octave counts seven steps, so C4 to E5 is 7 + 2 = 9, and going down gives the same number
    // with a minus. Accidentals add nothing. A rest on either side gives 0, so 0 does not prove
    // that two notes share a line.
    const std::tuple<std::string_view, std::string_view, int> cases[] = {
        {"C4", "E4", 2},  {"E4", "C4", -2}, {"C4", "E5", 9}, {"E5", "C4", -9}, {"B3", "C4", 1},
        {"C4", "B3", -1}, {"C4", "C#4", 0}, {"C4", "C4", 0}, {"C4", "~", 0},   {"~", "G4", 0},
    };
    for (const auto& [from, to, steps] : cases)
        EXPECT_EQ(DiatonicDistance(P(from), P(to)), steps) << from << " to " << to;
}

TEST(Pitch, NamesTheIntervalUpToTheNearestPlaceAbove)
{
    const std::tuple<std::string_view, std::string_view, std::string_view, Interval> cases[] = {
        {"C4", "E2", "E4", {IntervalNumber::Third, Quality::Major, Direction::Rising}},
        {"C4", "C6", "C4", {IntervalNumber::Unison, Quality::Perfect, Direction::Same}},
        {"E4", "C4", "C5", {IntervalNumber::Sixth, Quality::Minor, Direction::Rising}},
        {"B3", "C2", "C4", {IntervalNumber::Second, Quality::Minor, Direction::Rising}},
    };
    for (const auto& [from, to, placed, interval] : cases) {
        Interval found;
        // The pitch is both read and changed, so it needs a variable of its own. It keeps letter
        // and accidental and takes the nearest octave that is not below the first note: C4 has to
        // rise to C5 over E4, while C6 drops to C4.
        Pitch moved = P(to);
        SetIntervalAbove(found, P(from), moved);
        EXPECT_EQ(moved, P(placed)) << from << " " << to;
        EXPECT_EQ(found, interval) << from << " " << to;
    }
}

TEST(Pitch, AnIntervalKeepsItsWholeOctavesApart)
{
    const std::tuple<std::string_view, std::string_view, int> cases[] = {
        {"C4", "E5", 1}, {"E5", "C4", 1}, {"B3", "C4", 0}, {"C4", "C6", 2}, {"C4", "B4", 0},
    };
    for (const auto& [from, to, octaves] : cases) {
        Interval interval;
        // C4 to B4 is still within the octave and counts 0, and the direction does not change the
        // number.
        SetInterval(interval, P(from), P(to));
        EXPECT_EQ(interval.octaves, octaves) << from << " to " << to;
    }
    Interval tenth;
    SetInterval(tenth, P("C4"), P("E5"));
    EXPECT_EQ(tenth, (Interval{IntervalNumber::Third, Quality::Major, Direction::Rising})) << "named as a third";
    // The 3 is set beforehand to show that a rest resets number, quality and direction but leaves
    // the octaves alone. The comparison succeeds all the same, so equality of intervals does not
    // look at the octaves.
    Interval afterRest{.octaves = 3};
    SetInterval(afterRest, P("C4"), P("~"));
    EXPECT_EQ(afterRest, (Interval{IntervalNumber::None, Quality::Perfect, Direction::Same}));
    EXPECT_EQ(afterRest.octaves, 3);
}

TEST(Pitch, FindsTheModeThatATonalityNames)
{
    // A text in which no mode is recognised gives 0, so that index cannot stand for a mode.
    const std::pair<std::string_view, int> cases[] = {
        {"A Minor", 2}, {"C flat Major", 1},          {"G, in A mode", 7}, {"C# in D mode", 0},
        {"", 0},        {"undefined mode, Minor", 0},
    };
    for (const auto& [text, mode] : cases)
        EXPECT_EQ(ModeIndex(text), mode) << text;
}

TEST(KeySignature, NamesEachOfTheFifteenKeysAndFindsItByName)
{
    const std::string_view names[] = {"C flat Major", "G flat Major", "D flat Major", "A flat Major",  "E flat Major",
                                      "B flat Major", "F Major",      "C Major",      "G Major",       "D Major",
                                      "A Major",      "E Major",      "B Major",      "F sharp Major", "C sharp Major"};
    // Index and type number the keys differently. The index climbs by fifths from C flat at 0
    // through C at 7 to C sharp at 14. The type is 0 for C, counts sharps from 1 to 7 and goes on
    // with the flats from 8 to 14, so F Major has the index 6 and the type 8.
    const int types[] = {14, 13, 12, 11, 10, 9, 8, 0, 1, 2, 3, 4, 5, 6, 7};
    for (int index = 0; index < AnKeySignature::kCount; ++index) {
        AnKeySignature key;
        key.SetIndex(index);
        EXPECT_EQ(key.GetName(), names[index]) << index;
        EXPECT_EQ(key.GetType(), types[index]) << index;
        EXPECT_EQ(AnKeySignature(names[index]).GetIndex(), index) << names[index];
    }
    EXPECT_EQ(AnKeySignature().GetName(), "C Major");
    AnKeySignature wrapped;
    wrapped.SetIndex(3);
    wrapped.Transpose(-15);
    EXPECT_EQ(wrapped.GetIndex(), 0) << "-12 rises by two turns of twelve fifths";
}

TEST(KeySignature, WrapsToTheKeyThatSoundsTheSame)
{
    // An index outside 0 to 14 is moved by twelves until it fits: 13 + 2 = 15 becomes 3, 2 - 9 =
    // -7 becomes 5, and 14 + 14 = 28 needs two turns to reach 4.
    for (const auto& [index, fifths, name] :
         {std::tuple{13, 2, "A flat Major"}, {2, -9, "B flat Major"}, {14, 14, "E flat Major"}}) {
        AnKeySignature key;
        key.SetIndex(index);
        key.Transpose(fifths);
        EXPECT_EQ(key.GetName(), name);
        AnKeySignature typed;
        typed.SetType(key.GetType());
        EXPECT_EQ(typed.GetName(), name);
    }
}

TEST(KeySignature, CountsSharpsAndFlatsApartAndFlagsTheirLetters)
{
    AnKeySignature sevenFlats, sevenSharps, none;
    sevenFlats.SetIndex(0);
    sevenSharps.SetIndex(14);
    none.SetIndex(7);
    for (const Letter letter : {Letter::C, Letter::D, Letter::E, Letter::F, Letter::G, Letter::A, Letter::B}) {
        EXPECT_TRUE(sevenFlats.IsFlat(letter) && !sevenFlats.IsSharp(letter));
        EXPECT_TRUE(sevenSharps.IsSharp(letter) && !sevenSharps.IsFlat(letter));
        EXPECT_EQ(none.AccidentalOf(letter), Accidental::Natural);
    }

    AnKeySignature mixed;
    // Three sharps and one flat are both kept. The index comes from the difference, 7 + 3 - 1 = 9,
    // while the letters answer for themselves: F, C and G are sharp, B is flat.
    mixed.Set(3, 1);
    EXPECT_EQ(mixed.GetIndex(), 9);
    EXPECT_EQ(mixed.GetName(), "D Major");
    EXPECT_EQ(mixed.AccidentalOf(Letter::G), Accidental::Sharp);
    EXPECT_EQ(mixed.AccidentalOf(Letter::B), Accidental::Flat);
    EXPECT_EQ(mixed.AccidentalOf(Letter::D), Accidental::Natural);
    EXPECT_EQ(mixed.GetMode(), 1);
    // The virtual destructor lets a derived key signature be deleted through a pointer to this
    // class.
    static_assert(std::is_polymorphic_v<AnKeySignature> && std::has_virtual_destructor_v<AnKeySignature>);
    for (const Letter outside : {Letter::None, Letter::Rest})
        EXPECT_FALSE(sevenSharps.IsSharp(outside) || sevenFlats.IsFlat(outside));

    const AnKeySignature d("D Major");
    EXPECT_EQ(d.GetSharps(), 2);
    EXPECT_TRUE(d.IsSharp(Letter::F) && d.IsSharp(Letter::C) && !d.IsSharp(Letter::G));
    // Names are matched with their capitals, so "d major" is not found and the key stays at the
    // default, C Major.
    EXPECT_EQ(AnKeySignature("d major").GetIndex(), 7);
    AnKeySignature oneFlat;
    oneFlat.SetIndex(6);
    EXPECT_EQ(oneFlat.GetType(), 8);
}

TEST(KeySignature, TakesTheTypeOfTheScoreSymbolsAndIgnoresAnyOther)
{
    const std::tuple<int, int, int> cases[] = {{0, 0, 0}, {7, 7, 0}, {8, 0, 1}, {14, 0, 7}};
    for (const auto& [type, sharps, flats] : cases) {
        // Starting from E Major shows that SetType clears the sharps already there. A type above 7
        // stands for type - 7 flats, so 8 gives one and 14 gives seven.
        AnKeySignature key("E Major");
        key.SetType(type);
        EXPECT_EQ(std::pair(key.GetSharps(), key.GetFlats()), std::pair(sharps, flats)) << type;
    }
    for (const int other : {-1, 15, 22}) {
        AnKeySignature key("E Major");
        key.SetType(other);
        EXPECT_EQ(key.GetName(), "E Major") << other;
    }
}

TEST(Query, EachPitchFromG3ToC6HasItsGlyphAndItsFlatAndSharpBeforeIt)
{
    struct Row {
        std::string_view pitch;
        char note, flat, sharp;
    };
    constexpr Row kRows[] = {
        {"G3", '\x40', '\x58', '\xE2'}, {"A3", '\x23', '\x43', '\xD1'}, {"B3", '\x24', '\x56', '\xB1'},
        {"C4", '\x25', '\x42', '\xCE'}, {"D4", '\x5E', '\x4E', '\xE3'}, {"E4", '\x26', '\x4D', '\xE4'},
        {"F4", '\x2A', '\x3C', '\xE5'}, {"G4", '\x28', '\x3E', '\xE6'}, {"A4", '\x29', '\x3F', '\xE7'},
        {"B4", '\x5F', '\xD9', '\xE8'}, {"C5", '\x2B', '\xDA', '\xE9'}, {"D5", '\x51', '\xDB', '\xAF'},
        {"E5", '\x57', '\xDC', '\xB8'}, {"F5", '\x45', '\xDC', '\xD3'}, {"G5", '\x52', '\xDE', '\xD5'},
        {"A5", '\x54', '\xDF', '\xC8'}, {"B5", '\x59', '\xE0', '\x81'}, {"C6", '\x55', '\xA1', '\xEA'},
    };
    for (const auto& [pitch, note, flat, sharp] : kRows) {
        const std::string name(pitch);
        // For G3 this builds "G3,;Gb3,;G#3,;", the same note plain, flat and sharp. The glyph text
        // then has the note once alone and once after each of the two signs.
        const std::string query = name + ",;" + name.substr(0, 1) + "b" + name.substr(1) + ",;" + name.substr(0, 1) +
                                  "#" + name.substr(1) + ",;";
        const std::string glyphs{'`', note, flat, note, sharp, note};
        EXPECT_EQ(PitchGlyphText(query), glyphs) << pitch;
    }
    // The backquote opens the glyph text even when no pitch after it can be shown.
    EXPECT_EQ(PitchGlyphText("F3,;D6,;"), "`") << "outside the staff nothing";
}

TEST(Query, EachValueAndDottedValueHasItsRhythmGlyphsPlainAndTied)
{
    // A longer value is followed by at least as many spaces as a shorter one. When the note is
    // tied, the "-" takes the place of those spaces.
    const std::tuple<std::string_view, std::string_view, std::string_view> rows[] = {
        {"1/1", "1     ", "1-"},    {"1/2", "2    ", "2-"},    {"1/4", "3   ", "3-"},     {"1/8", "4  ", "4-"},
        {"1/16", "5  ", "5-"},      {"1/32", "6 ", "6-"},      {"1/64", "7 ", "7-"},      {"3/2", "1 @     ", "1 @-"},
        {"3/4", "2 @    ", "2 @-"}, {"3/8", "3 @   ", "3 @-"}, {"3/16", "4 @  ", "4 @-"}, {"3/32", "5 @  ", "5 @-"},
        {"3/64", "6 @ ", "6 @-"},   {"3/128", "7 @ ", "7 @-"},
    };
    for (const auto& [value, plain, tied] : rows) {
        EXPECT_EQ(RhythmGlyphText("_," + std::string(value) + ";"), plain) << value;
        // A sixty-fourth more of the same note follows it tied; the shortest values would take it into themselves,
        // and a dotted value is only written whole.
        const Fraction written = ParseNote("_," + std::string(value)).duration;
        if (written < Fraction(1, 16) || written.Numerator() == 3)
            continue;
        // For 1/4 this makes 17/64, which must be shown as a tied quarter followed by a
        // sixty-fourth, "3-" and "7 ".
        const Fraction longer = written + Fraction(1, 64);
        const std::string query =
            "_," + std::to_string(longer.Numerator()) + "/" + std::to_string(longer.Denominator()) + ";";
        EXPECT_EQ(RhythmGlyphText(query), std::string(tied) + "7 ") << value;
    }
}

TEST(Query, IsShownInNotation)
{
    // The double sharp loses its sign and leaves the bare C4 glyph. C7, the rest and the note
    // without a letter add nothing.
    EXPECT_EQ(PitchGlyphText("C4,;F#5,;C##4,;C7,;~,;_4,;"), "`%\xD3\x45%");
    // 5/8 is shown as a half tied to an eighth. The value 2/1 and the missing duration leave no
    // glyph, so the sixty-fourth follows at once.
    EXPECT_EQ(RhythmGlyphText("_,5/8;_,2/1;_,1/64;_,;"), "2-4  7 ");
    EXPECT_EQ(RhythmGlyphText("_,1/0;_,2147483641/1;"), "1     1     ");
    EXPECT_EQ(RhythmGlyphText(DotLastNote(DotLastNote("_,1/4;"))), "3 @   ");
    EXPECT_EQ(TieLastNote("_,1/4;_,1/8;"), "_,3/8,;");
    EXPECT_EQ(TieLastNote("_,1/4;"), "");

    // 7/8 is shown as a half tied to a dotted quarter, 1/2 + 3/8. The leading "x" shows that
    // neither function clears the text it is given.
    const auto voice = NewQueryVoice("Bb4,3/8;G3,7/8;");
    std::string text = "x";
    PitchGlyphText(*voice, text);
    RhythmGlyphText(*voice, text);
    EXPECT_EQ(text, "x`\xD9\x5F\x40"
                    "3 @   2-3 @   ")
        << "each is appended to what the text holds";
}

TEST(Query, ADotOrATieKeepsTheNotesThatHaveNoDurationAndAddsNothingForThem)
{
    // A tie removes the last note and adds its duration to the one before, which keeps its own
    // pitch. A negative duration counts as none: 1/4 followed by -1/8 stays 1/4, and -1/8 followed
    // by 1/4 becomes 1/4. If neither note has one, the first stays at -1/1 and the last still
    // goes.
    const std::tuple<std::string (*)(std::string_view), std::string_view, std::string_view> cases[] = {
        {DotLastNote, "C4,;D4,;", "C4,-1/1,;D4,-1/1,;"},
        {DotLastNote, "_,1/4;C4", "_,1/4,;C4,-1/1,;"},
        {DotLastNote, "_,-1/4;", "_,-1/4,;"},
        {TieLastNote, "C4,;D4,;", "C4,-1/1,;"},
        {TieLastNote, "C4,;D4,;_,1/4;", "C4,-1/1,;D4,1/4,;"},
        {TieLastNote, "_,1/4;C4,;", "_,1/4,;"},
        {TieLastNote, "_,1/4;_,-1/8;", "_,1/4,;"},
        {TieLastNote, "_,-1/8;_,1/4;", "_,1/4,;"},
        {TieLastNote, "_,1/2;_,1/4;", "_,3/4,;"},
    };
    for (const auto& [change, query, changed] : cases)
        EXPECT_EQ(change(query), changed) << query;
    // What a note without a duration is rewritten as still belongs to the melody.
    an_voice voice;
    voice.SetContent(DotLastNote("C4,;D4,;"));
    ASSERT_EQ(voice.GetNotes().size(), 2U);
    EXPECT_TRUE(voice.GetNotes().front().Counts());
}

TEST(TimeLine, ANoteWrittenIntoAVoiceMovesNoOther)
{
    struct Case {
        std::string_view before, note;
        Fraction time;
        std::string_view after;
    };
    // At the start of a rest the note is cut to the space there: C4,1/1 over a rest of 1/4 gets
    // 1/4. At the start of a note it joins that note as a chord and its own duration is ignored.
    // The lower pitch comes first with 0/1 and the upper one carries the time, so E4,1/8 on C4,1/4
    // gives C4,0/1 and E4,1/4.
    const Case cases[] = {
        {"~,1/2;G4,1/2", "C4,1/4", 0, "C4,1/4,;~,1/4,;G4,1/2,;"},
        {"~,1/4;G4,1/2", "C4,1/1", 0, "C4,1/4,;G4,1/2,;"},
        {"C4,1/4", "E4,1/8", 0, "C4,0/1,;E4,1/4,;"},
        {"C4,1/4", "G3,1/8", 0, "G3,0/1,;C4,1/4,;"},
        {"C4,1/2;G4,1/2", "E4,1/8", {1, 8}, "C4,1/8,;E4,1/8,;~,1/4,;G4,1/2,;"},
        {"C4,1/2", "E4,1/8", {1, 8}, "C4,1/8,;E4,1/8,;~,1/4,;"},
        {"C4,1/4", "E4,1/4", {1, 2}, "C4,1/4,;~,1/4,;E4,1/4,;"},
        {"C4,1/4", "E4,1/4", {1, 4}, "C4,1/4,;~,0/1,;E4,1/4,;"},
        {"C4,1/4", "~,1/4", 0, "C4,1/4,;"},
        {"C4,1/2", "~,1/8", {1, 8}, "C4,1/8,;~,3/8,;"},
        {"~,1/1", "C4,1/4", 0, "C4,1/4,;~,0/1,;~,3/4,;"},
        {"C4,1/2", "E4,0/1", {1, 8}, "C4,1/8,;E4,3/8,;"},
        {"C4,1/2", "~,0/1", {1, 8}, "C4,1/8,;~,3/8,;"},
        {"~,1/2;G4,1/2", "~,1/8", {1, 8}, "~,1/2,;G4,1/2,;"},
        {"C4,1/4;D4,1/4", "E4,1/4", {-1, 8}, "C4,1/4,;D4,1/4,;"},
        {"", "E4,1/4", {-1, 4}, ""},
    };
    for (const auto& [before, note, time, after] : cases) {
        const auto voice = NewQueryVoice(before);
        // Inside a note the old one is cut short and a rest fills the remainder: 1/2 entered at
        // 1/8 by an eighth leaves 1/8, 1/8 and a rest of 1/4. A duration of 0/1 takes all that is
        // left, 1/2 - 1/8 = 3/8. Past the end a rest bridges the gap, and a negative time changes
        // nothing.
        voice->InsertNoteAt(ParseNote(note), time);
        EXPECT_EQ(voice->GetContent(), after) << note << " into " << before;
    }
}

TEST(TimeLine, AWrittenNoteStandsInTheMeasureOfItsTime)
{
    an_voice voice;
    for (int measure = 0; measure < 2; ++measure)
        voice.AddMeasure({2, 4}).SetLength({1, 2});
    voice.AppendRest(1);
    // Appending alone does not sort notes into measures, so the voice is rebarred before places
    // are looked up.
    voice.Rebar();
    EXPECT_EQ(voice.MeasureStart(1), Fraction(1, 2));
    EXPECT_EQ(voice.MeasureStart(0), 0);
    // A time on a barline belongs to the measure that begins there, so 1/2 is in measure 1. The
    // end of the last measure, at 1, is in none and gives -1.
    const std::pair<Fraction, int> places[] = {{0, 0}, {{1, 2}, 1}, {{7, 8}, 1}, {1, -1}};
    for (const auto& [time, measure] : places)
        EXPECT_EQ(voice.MeasureIndexAt(time), measure) << time.Numerator() << "/" << time.Denominator();

    voice.InsertNoteAt(ParseNote("C4,1/4"), {3, 4});
    ASSERT_EQ(voice.GetContent(), "~,3/4,;C4,1/4,;");
    EXPECT_EQ(voice.GetNotes()[1].measure, 1);
    // The onset counts from the start of the measure and not of the voice: 3/4 - 1/2 = 1/4.
    EXPECT_EQ(voice.GetNotes()[1].onset, Fraction(1, 4));

    // What is left of a note that another cut short stands where it starts, before and after the cut.
    voice.InsertNoteAt(ParseNote("E4,1/8"), {1, 8});
    // E4 has split the rest of 3/4 into 1/8 before it and 1/2 after it. G4 now cuts that second
    // rest at the barline, into 1/4 before and 1/8 after, and C4 still starts at 3/4.
    voice.InsertNoteAt(ParseNote("G4,1/8"), {1, 2});
    ASSERT_EQ(voice.GetContent(), "~,1/8,;E4,1/8,;~,1/4,;G4,1/8,;~,1/8,;C4,1/4,;");
    const std::pair<int, Fraction> starts[] = {{0, {1, 8}}, {0, {1, 4}}, {1, 0}, {1, {1, 8}}, {1, {1, 4}}};
    // The count begins at 1 because the opening rest is not in the table.
    for (int index = 1; const auto& [measure, onset] : starts) {
        EXPECT_EQ(voice.GetNotes()[index].measure, measure) << index;
        EXPECT_EQ(voice.GetNotes()[index].onset, onset) << index;
        ++index;
    }
}

TEST(TimeLine, NotesAreReplacedInsertedAndRemovedByIndex)
{
    const auto voice = NewQueryVoice("C4,1/4;D4,1/4;E4,1/2;");
    AnNote replacement = ParseNote("G4,1/2");
    // The measure 7 is a false value that must not reach the voice.
    replacement.measure = 7;
    voice->ReplaceNoteAt(1, replacement);
    EXPECT_EQ(voice->GetContent(), "C4,1/4,;G4,1/2,;E4,1/2,;");
    EXPECT_EQ(voice->GetNotes()[1].measure, voice->GetNotes()[0].measure)
        << "it takes the measure of the note it replaces";
    // Replacing by index moves what follows, unlike InsertNoteAt: E4 started at 1/2 and now starts
    // at 1/4 + 1/2 = 3/4.
    EXPECT_EQ(voice->TimeAt(2), Fraction(3, 4));

    // The measure comes before the index in this call, so the note goes in at index 0 and is given
    // measure 4.
    voice->InsertNoteAtIndex(ParseNote("F4,1/8"), 4, 0);
    EXPECT_EQ(voice->GetNotes()[0].measure, 4);
    voice->RemoveNoteAt(2);
    // There is no note 5 here and no note -1 in the next call, and both calls leave the voice as
    // it is.
    voice->RemoveNoteAt(5);
    voice->ReplaceNoteAt(-1, replacement);
    EXPECT_EQ(voice->GetContent(), "F4,1/8,;C4,1/4,;E4,1/2,;");
    EXPECT_EQ(voice->TimeAt(2), Fraction(3, 8));
}

TEST(TimeLine, AnOverhangingNoteCountsTowardsTheNextMeasureAndBelongsWhereItStarts)
{
    an_voice voice;
    voice.AddMeasure({3, 4});
    voice.AppendNote(ParseNote("C4,1/2"));
    voice.AppendNote(ParseNote("D4,1/2"));
    // The number of notes is set by hand, since both start in the first measure. Together they
    // last 1, which is 1/4 more than the measure holds, and CheckMeasureFill passes that quarter
    // on.
    voice.GetMeasures()[0]->SetNFigures(2);
    voice.AddMeasure({3, 4});
    voice.CheckMeasureFill();
    EXPECT_EQ(voice.GetMeasure(0)->GetLength(), Fraction(3, 4));
    EXPECT_EQ(voice.GetMeasure(1)->GetLength(), Fraction(1, 4)) << "only the overhang is left for the last measure";

    an_voice quarters;
    for (int measure = 0; measure < 2; ++measure)
        quarters.AddMeasure({2, 4}).SetLength({1, 2});
    for (const char* note : {"C4,1/4", "D4,1/4", "E4,1/4", "F4,1/4", "G4,1/4"})
        quarters.AppendNote(ParseNote(note));
    // Rebar works out for each measure the index of its first note and the number of notes
    // starting in it. Two quarters fill a measure, so the second one begins at note 2.
    quarters.Rebar();
    for (const int measure : {0, 1}) {
        EXPECT_EQ(quarters.GetMeasure(measure)->GetBeginAt(), 2 * measure);
        EXPECT_EQ(quarters.GetMeasure(measure)->GetNFigures(), 2);
    }
    EXPECT_EQ(quarters.GetNotes()[3].measure, 1);
    EXPECT_EQ(quarters.GetNotes()[3].onset, Fraction(1, 4));
    EXPECT_EQ(quarters.GetNotes()[4].measure, -1) << "the fifth note starts after the last measure";
}

TEST(TimeLine, CopiedMeasuresHaveTheLengthsOfWhatTheOtherVoiceHoldsAndThePartsKey)
{
    an_part part;
    part.SetKeySignature(AnKeySignature("D Major"));
    an_voice& written = part.Add<an_voice>();
    written.AddMeasure({6, 8});
    written.AppendNote(ParseNote("C4,1/2"));
    written.AppendNote(ParseNote("D4,1/2"));
    written.GetMeasure(0)->SetNFigures(2);
    written.AddMeasure({6, 8}).SetLength({6, 8});
    // The reference to the first voice is used again after this second Add, so adding a voice must
    // not move those already in the part.
    an_voice& copy = part.Add<an_voice>();
    copy.CopyMeasures(written);
    ASSERT_EQ(copy.CountMeasures(), 2);
    // Both voices must agree after the copy. The second measure of the written one had been set to
    // 6/8 by hand, and it too now shows the 1/4 that hangs over.
    for (const an_voice* voice : {&written, &copy}) {
        EXPECT_EQ(voice->GetMeasure(0)->GetLength(), Fraction(3, 4));
        EXPECT_EQ(voice->GetMeasure(1)->GetLength(), Fraction(1, 4)) << "the overhang is all the last measure holds";
    }
    for (const int measure : {0, 1}) {
        EXPECT_EQ(copy.GetMeasure(measure)->GetNumber(), measure);
        EXPECT_EQ(copy.GetMeasure(measure)->GetTimeSignature().Length(), Fraction(3, 4));
        EXPECT_EQ(copy.GetMeasure(measure)->GetKeySignature().GetName(), std::string_view("D Major"));
    }
}

TEST(Spelling, CopiesAStretchOfAnotherVoiceAsFarAsItGoes)
{
    const auto source = NewQueryVoice("C4,1/4;~,1/8;E4,1/2;");
    an_voice voice;
    // The numbers are the first index and the count. Five notes are asked for from index 1 and the
    // two that exist are taken, while no source, or a start just past its end, adds nothing.
    AppendNotesOf(voice, source.get(), 1, 5);
    AppendNotesOf(voice, nullptr, 0, 3);
    AppendNotesOf(voice, source.get(), 3, 1);
    EXPECT_EQ(voice.GetContent(), "~,1/8,;E4,1/2,;");
    // Copied notes belong to no measure until the voice is barred.
    EXPECT_EQ(voice.GetNotes()[0].measure, -1);
    AppendNotesOf(voice, source.get(), 0, 1);
    EXPECT_EQ(voice.GetContent(), "~,1/8,;E4,1/2,;C4,1/4,;");
}

TEST(Spelling, CostsEveryIntervalNeighboursInFullAndRanksTheVoiceByIt)
{
    struct Case {
        std::string_view notes;
        int limit;
        float cost;
        int ranking;
    };
    const Case cases[] = {
        {"C4,;E4,;G4,;", -1, 0, 0},
        {"C4,;C#4,;D4,;", -1, 1, 1},     // C to C# weighs 1
        {"C4,;D4,;C#4,;", -1, 0.5F, 0},  // and half as much with a note between them
        {"C4,;D4,;C#4,;", 1, 0, 77},     // stopped at once, the ranking is left alone
        {"C4,;D4,;C#4,;", 2, 0.5F, 77},  // only the intervals from the first note
        {"Fb4,;B#4,;", -1, 1'000'000, 1'000'000},
    };
    for (const auto& [notes, limit, cost, ranking] : cases) {
        const auto voice = NewQueryVoice(notes);
        // A value that no cost here produces is set first, so a ranking the function left alone
        // can be told from one it wrote.
        voice->SetRanking(77);
        EXPECT_EQ(IntervalCost(*voice, limit), cost) << notes << " to " << limit;
        // The ranking is the cost without its fraction, so 0.5 is ranked 0. Costs that differ by a
        // half can therefore tie.
        EXPECT_EQ(voice->GetRanking(), ranking) << notes << " to " << limit;
    }

    const auto sharps = NewQueryVoice("C##4,;Bb4,;F#4,;Dbb4,;E4,;");
    AccidentalCount(*sharps);
    // A single sign counts one and a double sign two: 2 + 1 + 1 + 2 + 0 = 6.
    EXPECT_EQ(sharps->GetRanking(), 6);
    const auto naturals = NewQueryVoice("C4,;");
    AccidentalCount(*naturals);
    EXPECT_EQ(CompareRanking(*naturals, *sharps), -1);
    EXPECT_EQ(CompareRanking(*sharps, *naturals), 1);
    EXPECT_EQ(CompareRanking(*sharps, *sharps), 0);
}

TEST(Spelling, KeepsEveryCandidateOfTheLeastCostAndThenTheFewestAccidentals)
{
    struct Case {
        std::string_view notes;
        int start, length;
        std::vector<std::string> candidates;
        int ranking;
    };
    const Case cases[] = {
        {"C4,1/4;", 0, 6, {"C4,1/4,;"}, 0},                   // not B#3, which has a sharp more
        {"F#4,1/2;", 0, 6, {"F#4,1/2,;", "Gb4,1/2,;"}, 1},    // equal in both, both kept
        {"D4,;C4,;G#4,;", 1, 6, {"C4,-1/1,;Ab4,-1/1,;"}, 0},  // a minor sixth costs less than an augmented fifth
        {"Fb4,;B#4,;D4,;", 0, 2, {"E4,-1/1,;C5,-1/1,;"}, 0},
        {"C4,;", 1, 6, {}, 0},
    };
    for (const auto& [notes, start, length, expected, ranking] : cases) {
        const auto voice = NewQueryVoice(notes);
        std::vector<std::string> found;
        // The window begins at start and ends with the voice if length reaches further, and a
        // start past the last note gives no candidates. The ranking holds the accidentals only
        // where costs had tied: C4 with Ab4 was cheapest alone, so its ranking is still its cost,
        // 0, despite the flat.
        for (const auto& candidate : SpellingCandidates(*voice, start, length)) {
            found.push_back(candidate->GetContent());
            EXPECT_EQ(candidate->GetRanking(), ranking) << notes;
        }
        EXPECT_EQ(found, expected) << notes;
    }
}

using Spelling = std::vector<Pitch>;

/// Every spelling of every note, joined one note after another, and then the least cost and the fewest accidentals.
std::set<Spelling> SpellSlowly(const Spelling& written)
{
    // This repeats the rule of IntervalCost without calling it, so the two can be compared. The
    // sum is cut to a whole number at the end just as the ranking is, or spellings that tie there
    // would be told apart here.
    const auto cost = [](const Spelling& pitches) {
        float sum = 0;
        for (std::size_t i = 0; i < pitches.size(); ++i) {
            for (std::size_t later = i + 1; later < pitches.size(); ++later) {
                const int weight = IntervalWeight(pitches[i], pitches[later]);
                if (weight >= kImpossibleWeight)
                    return kImpossibleWeight;
                sum += later == i + 1 ? static_cast<float>(weight) : static_cast<float>(weight) / 2;
            }
        }
        return static_cast<int>(sum);
    };
    const auto accidentals = [](const Spelling& pitches) {
        const auto voice = NewQueryVoice("");
        for (const Pitch pitch : pitches)
            voice->AppendNote(AnNote{pitch});
        AccidentalCount(*voice);
        return voice->GetRanking();
    };

    // One empty spelling is needed to begin with, because every round extends those already there
    // and an empty list would stay empty.
    std::vector<Spelling> all = {{}};
    for (Pitch pitch : written) {
        // The pitch first goes to its sharpest spelling, so that the single walk towards the flats
        // below meets all of them once. C4 goes to B#3, and the walk then gives B#3 and C4.
        while (const auto sharper = Respell(pitch, Towards::Sharps))
            pitch = *sharper;
        std::vector<Spelling> longer;
        for (std::optional<Pitch> each = pitch; each; each = Respell(*each, Towards::Flats)) {
            for (Spelling spelling : all) {
                spelling.push_back(*each);
                // A pair with the impossible weight keeps it whatever notes follow, so such a
                // spelling can be dropped early without losing a result.
                if (cost(spelling) < kImpossibleWeight)
                    longer.push_back(std::move(spelling));
            }
        }
        all = std::move(longer);
    }
    // Pairs compare their first member first, so accidentals decide only between equal costs.
    const auto rank = [&](const Spelling& spelling) { return std::pair(cost(spelling), accidentals(spelling)); };
    const auto best = std::ranges::min_element(all, {}, rank);
    std::set<Spelling> kept;
    for (const Spelling& spelling : all) {
        // Ties are all kept, not just the one min_element returns. If no spelling is left, the
        // loop does not run and best is not read.
        if (rank(spelling) == rank(*best))
            kept.insert(spelling);
    }
    return kept;
}

TEST(Spelling, FindsWhatTryingEverySpellingWould)
{
    constexpr std::string_view kNames[] = {"C4",  "C#4", "Db4", "D4",  "D#4", "Eb4", "Fb4", "E4",  "E#4",  "F4",  "F#4",
                                           "Gb4", "G#4", "Ab4", "A#4", "Bb4", "Cb5", "B4",  "B#4", "C##4", "Ebb4"};
    // The seed is fixed, and the standard prescribes the numbers of this generator. Taking the
    // remainder instead of a library distribution keeps the 250 voices the same on every platform.
    std::mt19937 random(11);
    for (int round = 0; round < 250; ++round) {
        std::string text;
        // Voices have 2 to 6 notes, so the window of 6 asked for below covers each of them whole.
        for (int note = 0, count = 2 + round % 5; note < count; ++note)
            text += std::string(kNames[random() % std::size(kNames)]) + ",;";
        const auto voice = NewQueryVoice(text);
        Spelling written;
        for (const AnNote& note : voice->GetNotes())
            written.push_back(note.pitch);

        std::set<Spelling> found;
        for (const auto& candidate : SpellingCandidates(*voice, 0, 6)) {
            Spelling spelling;
            for (const AnNote& note : candidate->GetNotes())
                spelling.push_back(note.pitch);
            // Sets make the comparison independent of the order in which the two searches find
            // their spellings.
            found.insert(spelling);
        }
        EXPECT_EQ(found, SpellSlowly(written)) << text;
    }
}

TEST(Spelling, RespellsOnlyAVoiceOfFiveOrMorePitchesAndEachRepeatAlike)
{
    // The two G#4 of the first row, with just a rest between them, count as one pitch, which
    // leaves four, and the voice stays as written. The second row has five and turns to flats. In
    // the fourth row C#4 and Db4 alternate and come out with a single spelling.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"G#4,;~,;G#4,;C5,;D#5,;F5,;", "G#4 ~ G#4 C5 D#5 F5"},
        {"G#4,;C5,;D#5,;F5,;G#5,;", "Ab4 C5 Eb5 F5 Ab5"},
        {"Fb4,;B#4,;Fb4,;B#4,;C5,;D5,;", "E4 C5 E4 C5 C5 D5"},
        {"C#4,;Db4,;C#4,;Db4,;C#4,;", "C#4 C#4 C#4 C#4 C#4"},
        // The sixth pitch lies past the first window's decided notes; a seventh brings the window at the third.
        {"C4,;D4,;E4,;F4,;G4,;A#4,;", "C4 D4 E4 F4 G4 A#4"},
        {"C4,;D4,;E4,;F4,;G4,;A#4,;B4,;", "C4 D4 E4 F4 G4 Bb4 B4"},
    };
    for (const auto& [written, spelled] : cases) {
        const auto voice = NewQueryVoice(written);
        RespellVoice(*voice);
        std::string pitches;
        for (const AnNote& note : voice->GetNotes()) {
            // A note built from the pitch alone is written with the duration 0/1, as in
            // "Ab4,0/1,", and what stands before the first comma is its name.
            const std::string text = NoteText({note.pitch});
            pitches += (pitches.empty() ? "" : " ") + text.substr(0, text.find(','));
        }
        EXPECT_EQ(pitches, spelled) << written;
    }
}

}  // namespace
}  // namespace partora::analysis
