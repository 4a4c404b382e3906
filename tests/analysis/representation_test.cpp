/*
 * Checks how notes become searchable elements, from the raw element store up through the criteria
 * classes to the line file. Most cases turn note text into notes or a whole voice, pick one
 * representation by its kind, and compare the bytes, words, text or occurrences it yields with
 * values worked out by hand. The helpers at the top read an element as integers so that a mismatch
 * prints readable numbers. Expected values depend on one another: the interval bytes checked alone
 * reappear inside the rhythm and figured bass elements, so a change of layout touches several
 * tests.
 */
#include "analysis/search/line_file.h"
#include "analysis/search/occurrence.h"
#include "analysis/support/analysis_test.h"
#include "analysis/tree/an_textcontainer.h"

#include <cstring>

namespace partora::analysis {
namespace {

using testing::ElementsAre;

// Reads a whole element as 32-bit integers in the machine's own byte order, so the bytes 4, 7, 2,
// 0 come out as 0x00020704 on a little-endian machine. The copy avoids reading the element through
// an int pointer, which would need alignment. An element size that is not a multiple of 4 loses
// its tail.
std::vector<int> Words(const SearchCriterion& criterion, int index)
{
    std::vector<int> words(criterion.GetElementSize() / 4);
    std::memcpy(words.data(), criterion.ElementAt(index), words.size() * 4);
    return words;
}

// Reads part of an element as signed bytes, so a falling outline step shows as -2 and not 254. A
// negative count means up to the end of the element; first plus count must stay within the element
// size, as nothing here checks it.
std::vector<int> Bytes(const SearchCriterion& criterion, int index, int first = 0, int count = -1)
{
    const int size = count < 0 ? criterion.GetElementSize() - first : count;
    std::vector<int> bytes;
    for (int i = first; i < first + size; ++i)
        bytes.push_back(static_cast<std::int8_t>(criterion.ElementAt(index)[i]));
    return bytes;
}

// Builds a four-byte element whose last two bytes are zero. Tests vary the second byte to make
// elements that share a first byte yet differ.
std::array<std::byte, 4> Element(std::uint8_t first, std::uint8_t second = 0)
{
    return {std::byte{first}, std::byte{second}, std::byte{0}, std::byte{0}};
}

// Append returns the new count, and a capacity of 16 holds only 15 elements. The sixteenth append
// therefore raises the capacity to 32, and its element must still arrive intact at index 15. Index
// 16 equals the count and, like -1, gives null.
TEST(ElementArrays, KeepOneSlotFreeAndGrowBySixteen)
{
    ElementArray array;
    EXPECT_EQ(array.GetElementSize(), 4) << "a size of 0 stands for 4";
    EXPECT_EQ(array.GetCapacity(), 16);
    for (std::uint8_t i = 1; i <= 15; ++i)
        EXPECT_EQ(array.Append(Element(i)), i);
    EXPECT_EQ(array.GetCapacity(), 16);
    EXPECT_EQ(array.Append(Element(16)), 16);
    EXPECT_EQ(array.GetCapacity(), 32) << "the sixteenth grows it before it is copied";
    EXPECT_EQ(array.At(15)[0], std::byte{16});
    EXPECT_EQ(array.At(16), nullptr);
    EXPECT_EQ(array.At(-1), nullptr);
}

// Starts from 1, 2, 1, 3 in two-byte elements whose second byte is 9. Out-of-range calls must
// leave the array as it is, which only shows in the full listing further down.
TEST(ElementArrays, InsertRemoveAndReplaceOnlyWithinTheirElements)
{
    ElementArray array(2);
    for (const std::uint8_t value : {1, 2, 1, 3})
        array.Append(Element(value, 9));
    // With four elements, index 5 is past the end for an insertion, while 4 is already past it for
    // removal and replacement. Note that InsertAt takes the element first and SetAt takes the
    // index first.
    array.InsertAt(Element(7), 5);
    array.InsertAt(Element(7), -1);
    array.RemoveAt(4);
    array.RemoveAt(-1);
    array.SetAt(4, Element(7));
    // Inserting at an index equal to the count appends: 1, 2, 1, 3, 4. The insertion at 0 then
    // shifts everything by one, so the replacement at index 2 hits the old 2 and turns it into 5.
    array.InsertAt(Element(4, 9), 4);
    array.InsertAt(Element(0, 9), 0);
    array.SetAt(2, Element(5, 9));
    // Captures the array by reference, so each call lists its current contents.
    const auto firsts = [&] {
        std::vector<int> values;
        for (int i = 0; i < array.Count(); ++i)
            values.push_back(static_cast<int>(array.At(i)[0]));
        return values;
    };
    EXPECT_THAT(firsts(), ElementsAre(0, 1, 5, 1, 3, 4));
    // Both elements (1, 9) go. The call for 3 passes a second byte of 0 while the stored one has
    // 9, so that element stays.
    array.RemoveAllEqual(Element(1, 9));
    array.RemoveAllEqual(Element(3));
    EXPECT_THAT(firsts(), ElementsAre(0, 5, 3, 4)) << "only what equals it in every byte goes";
    array.RemoveAt(1);
    EXPECT_THAT(firsts(), ElementsAre(0, 3, 4));
}

// A new criterion has neither kind code nor element size; Reset gives it both. Code that reads
// elements or the kind must therefore call Reset first, or share elements with a criterion that
// has them.
TEST(Criteria, EachClassHasItsKindCodeKeyNameAndElementSizeOnceReset)
{
    struct Case {
        CriterionKind kind;
        std::uint32_t code;
        std::string_view key, name;
        int size;
        bool ofNotes, ofIntervals;
    };
    using enum CriterionKind;
    constexpr int kWholeNote = 48;
    const Case cases[] = {
        {Voice, 0x766F6963, "voice", "notes and rhythm", kWholeNote, true, false},
        {Notes, 0x65786E6F, "notes", "exact notes", 4, true, false},
        {Interval, 0x6578696E, "interval", "exact intervals", 4, true, true},
        {ApproxInterval, 0x5F5F696E, "approxinterval", "intervals", 2, true, true},
        {IntervalOrn, 0x6F72696E, "intervalorn", "intervals (with ornamentation)", 4, true, true},
        {Outline, 0x6F75746C, "outline", "outline", 1, false, false},
        {Rhythm, 0x72687974, "rhythm", "exact rhythm", 8, true, false},
        {RelativeRhythm, 0x72657279, "relative rhythm", "rhythm", 8, true, false},
        {RhythmInterval, 0x7268696E, "rhythm_interval", "exact intervals and rhythm", 12, true, false},
        {RhythmApproxInterval, 0x72617069, "rhythm_approxinterval", "intervals and rhythm", 12, true, false},
        {FiguredBass, 0x66625F5F, "figured bass", "Figured bass", 12, true, false},
        // A character and the mark that tells it from the end, so that a text may hold zero bytes.
        {Text, 0x74657874, "text", "text", 2, false, false},
    };
    // Declared outside the loop so that it outlives every criterion that points to it.
    const an_textcontainer owner("descriptor");
    for (const auto& [kind, code, key, name, size, ofNotes, ofIntervals] : cases) {
        const std::unique_ptr<SearchCriterion> criterion = NewCriterion(kind, &owner);
        EXPECT_EQ(criterion->GetKindCode(), SearchCriterion::kUnsetCode) << key;
        EXPECT_EQ(criterion->GetElementSize(), 0) << key;
        EXPECT_EQ(criterion->Count(), 0) << key;
        EXPECT_EQ(criterion->GetOwner(), &owner) << key;
        criterion->Reset();
        EXPECT_EQ(criterion->GetKindCode(), code) << key;
        EXPECT_EQ(criterion->GetKind(), kind) << key;
        EXPECT_EQ(criterion->GetKey(), key);
        EXPECT_EQ(criterion->GetName(), name) << key;
        EXPECT_EQ(criterion->GetElementSize(), size) << key;
        // The casts pin the class hierarchy: both inexact interval kinds derive from the exact
        // interval class, whereas the approximate rhythm and interval kind does not derive from
        // the exact one. Outline and text are not note criteria.
        EXPECT_EQ(dynamic_cast<NoteCriterion*>(criterion.get()) != nullptr, ofNotes) << key;
        EXPECT_EQ(dynamic_cast<IntervalCriterion*>(criterion.get()) != nullptr, ofIntervals) << key;
        EXPECT_EQ(dynamic_cast<RhythmIntervalCriterion*>(criterion.get()) != nullptr, kind == RhythmInterval) << key;
    }
}

// In a built voice the three interval kinds point at one element store, so equal first-element
// addresses prove sharing and not merely equal contents. The approximate kind on its own has
// elements of 2 bytes, but here reports 4.
TEST(Criteria, TheInexactIntervalsOfAVoiceShareItsExactOnes)
{
    const auto voice = NewQueryVoice("C4;E4;D4");
    const SearchCriterion& exact = *voice->FindRepresentation(CriterionKind::Interval);
    for (const CriterionKind kind : {CriterionKind::ApproxInterval, CriterionKind::IntervalOrn}) {
        const SearchCriterion& shared = *voice->FindRepresentation(kind);
        EXPECT_EQ(shared.FirstElement(), exact.FirstElement()) << GetKey(kind);
        EXPECT_EQ(shared.Count(), 2);
        EXPECT_EQ(shared.GetElementSize(), 4) << "it takes the size of what it shares";
        EXPECT_NE(shared.GetKindCode(), exact.GetKindCode()) << "and keeps its own kind";
    }
    for (const SearchCriterion& each : voice->GetRepresentations())
        EXPECT_EQ(each.GetOwner(), voice.get()) << each.GetKey();

    // The source is declared outside the inner block so that the criteria sharing its elements are
    // destroyed first; the checks after the block then prove that their destruction leaves the
    // elements alone.
    IntervalCriterion source;
    source.Reset();
    {
        ApproxIntervalCriterion sharing;
        sharing.Reset();
        sharing.ShareElements(source);
        EXPECT_EQ(sharing.Append(Element(3, 7)), 1);
        IntervalOrnCriterion further;
        // Shares through a criterion that is itself sharing, and without a Reset of its own. Its
        // append must reach the source, so the middle criterion counts 2 as well.
        further.ShareElements(sharing);
        further.Append(Element(4, 7));
        EXPECT_EQ(sharing.Count(), 2);
    }
    EXPECT_EQ(source.Count(), 2) << "appending to one that shares appends to what it shares, which outlives it";
    EXPECT_THAT(Bytes(source, 1), ElementsAre(4, 7, 0, 0));
}

// One set of five notes feeds every kind. It mixes two pitched notes, a rest, a flat note and a
// note of zero length, because the last three take the special paths. Kinds that describe a note
// have five elements, those that describe a step between neighbours have four.
TEST(Criteria, ElementsHoldWhatEachKindKeepsOfTheNotes)
{
    using enum CriterionKind;
    std::vector<AnNote> notes;
    for (const auto& [text, figure] :
         {std::pair{"C4,1/4", "5"}, {"E4,1/8", "6/4 and more"}, {"~,1/8", ""}, {"Ab3,1/2", "7"}, {"G3,0/1", "x"}}) {
        notes.push_back(ParseNote(text));
        // Replaces whatever text parsing left with the figure, which only the figured bass
        // elements are checked for below.
        notes.back().text = figure;
    }
    const std::vector<std::unique_ptr<SearchCriterion>> all = BuildRepresentations(notes, true);
    const auto of = [&](CriterionKind kind) -> const SearchCriterion& {
        // The kind asked for must be among those built, since the result of the search is
        // dereferenced at once.
        return **std::ranges::find_if(all, [&](const auto& one) { return one->GetKind() == kind; });
    };

    // Ab3 is stored as 6 for the letter A, 2 for the flat and 4 for octave 3.
    EXPECT_THAT(Bytes(of(Notes), 3), ElementsAre(6, 2, 4, 0)) << "letter, accidental, octave code";
    const SearchCriterion& intervals = of(Interval);
    ASSERT_EQ(intervals.Count(), 4);
    EXPECT_THAT(Bytes(intervals, 0), ElementsAre(4, 7, 2, 0)) << "a major third up";
    EXPECT_THAT(Bytes(intervals, 1), ElementsAre(0, 0, 0, 0)) << "a rest";
    // The rest gives no pitch to measure from, so the step to Ab3 starts at E4: a falling
    // augmented fifth, with number code 6, quality 8 and direction 3. The rising major third above
    // has 4, 7 and 2.
    EXPECT_THAT(Bytes(intervals, 2), ElementsAre(6, 8, 3, 0)) << "measured from before the rest";
    EXPECT_THAT(Bytes(intervals, 3), ElementsAre(0, 0, 0, 0)) << "a note that lasts nothing";

    const SearchCriterion& outline = of(Outline);
    ASSERT_EQ(outline.Count(), 4);
    // The sign is the direction and the size is capped at 2 for anything wider than a second: the
    // third up gives 2, the fifth down -2, and the rest and the note of zero length give 0.
    EXPECT_THAT((std::vector{Bytes(outline, 0)[0], Bytes(outline, 1)[0], Bytes(outline, 2)[0], Bytes(outline, 3)[0]}),
                ElementsAre(2, 0, -2, 0));
    EXPECT_THAT(Words(of(Rhythm), 4), ElementsAre(0, 1));
    EXPECT_THAT(Words(of(Rhythm), 1), ElementsAre(1, 8));

    const SearchCriterion& relative = of(RelativeRhythm);
    ASSERT_EQ(relative.Count(), 4);
    // Each element is a duration divided by the one before it, in lowest terms: 1/8 over 1/4 is
    // 1/2, and 1/2 over 1/8 is 4/1. A note of zero length gives 0/0, not 0/1.
    EXPECT_THAT(Words(relative, 0), ElementsAre(1, 2));
    EXPECT_THAT(Words(relative, 1), ElementsAre(1, 1)) << "a rest takes part";
    EXPECT_THAT(Words(relative, 2), ElementsAre(4, 1));
    EXPECT_THAT(Words(relative, 3), ElementsAre(0, 0));

    const SearchCriterion& steps = of(RhythmInterval);
    ASSERT_EQ(steps.Count(), 4) << "the first note gives none";
    // The element is numerator, denominator, then the four interval bytes seen as one word. A step
    // to a rest clears all three words, duration included.
    EXPECT_THAT(Words(steps, 0), ElementsAre(1, 4, 0x00020704)) << "the duration of the note it starts from";
    EXPECT_THAT(Words(steps, 1), ElementsAre(0, 0, 0));
    EXPECT_THAT(Words(steps, 2), ElementsAre(1, 8, 0x00030806));
    // Skips the two duration words, 8 bytes, to reach the interval. It equals the exact 6, 8, 3, 0
    // apart from the second byte.
    EXPECT_THAT(Bytes(of(RhythmApproxInterval), 2, 8), ElementsAre(6, 0, 3, 0)) << "without the quality";

    const SearchCriterion& figures = of(FiguredBass);
    ASSERT_EQ(figures.Count(), 5);
    const auto figure = [&](int index) {
        // Skips the four interval bytes and takes all eight text bytes by explicit length, so the
        // zero padding is compared too and leftover characters would show.
        return std::string(reinterpret_cast<const char*>(figures.ElementAt(index)) + 4, 8);
    };
    EXPECT_EQ(figure(0), std::string("5\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(figure(1), std::string("6/4 and\0", 8)) << "at most seven characters";
    // There is one figure per note, and the interval stored is the one leading to that note.
    // Element 1 thus holds the step from C4 to E4, which is element 0 of the interval kind.
    EXPECT_THAT(Bytes(figures, 1, 0, 4), ElementsAre(4, 7, 2, 0));
    EXPECT_EQ(figure(2), figure(1)) << "what does not count carries the figure before it";
    // The last note has the text "x", but its zero length means it does not count, so the 7 of the
    // note before it is carried on.
    EXPECT_EQ(figure(4), std::string("7\0\0\0\0\0\0\0", 8));
    EXPECT_THAT(Bytes(figures, 4, 0, 4), ElementsAre(0, 0, 0, 0));

    AnNote read;
    EXPECT_TRUE(figures.GetNote(1, read));
    EXPECT_EQ(read.text, "6/4 and");
    EXPECT_EQ(read.interval, (analysis::Interval{IntervalNumber::Third, Quality::Major, Direction::Rising}));

    FiguredBassCriterion none;
    none.Reset();
    // Even an empty list of notes yields representations, so front() is valid, and the temporary
    // list lives until the call has returned.
    EXPECT_EQ(none.BuildFrom(*BuildRepresentations({}, false).front()), -1) << "a bass of no notes has no figures";
}

TEST(Criteria, FiveCountingNotesGiveFiveOfEachNoteAndFourOfEachStep)
{
    const auto voice = NewQueryVoice("C4,1/4;D4,1/4;E4,1/8;D4,1/8;G4,1/2");
    const std::pair<CriterionKind, int> counts[] = {
        {CriterionKind::Notes, 5},          {CriterionKind::Rhythm, 5},  {CriterionKind::Interval, 4},
        {CriterionKind::RhythmInterval, 4}, {CriterionKind::Outline, 4},
    };
    for (const auto& [kind, count] : counts)
        EXPECT_EQ(voice->FindRepresentation(kind)->Count(), count) << GetKey(kind);

    const auto query = NewQueryVoice("A4;B4");
    // The list FindAll returns is a temporary, so the first occurrence is copied into the optional
    // to be used afterwards.
    const std::optional<Occurrence> step = voice->FindRepresentation(CriterionKind::Outline)
                                               ->FindAll(*query->FindRepresentation(CriterionKind::Outline))
                                               .front();
    EXPECT_EQ(step->owner, voice.get());
    EXPECT_EQ(step->kind, CriterionKind::Outline);
    EXPECT_EQ(step->start, 0);
    EXPECT_EQ(step->length, 1) << "an outline keeps the length it matched";
    const OccurrenceList intervals = voice->FindRepresentation(CriterionKind::Interval)
                                         ->FindAll(*query->FindRepresentation(CriterionKind::Interval));
    // The query is a rising major second, which the voice has from C4 to D4 and from D4 to E4. The
    // third step is a second too, but falls, so it does not match.
    ASSERT_EQ(intervals.size(), 2u);
    EXPECT_EQ(intervals[1].start, 1);
    EXPECT_EQ(intervals[1].length, 2) << "an interval spans two notes";
    EXPECT_EQ(intervals[1].count, 0);
}

// Unlike a rest, which gives a zero interval, a counting note without a letter leaves the last
// interval in place. The major third from C4 to E4 therefore appears three times, even for the
// step to D4.
TEST(Criteria, AStepToANoteWithoutAPitchRepeatsTheIntervalBeforeIt)
{
    std::vector<AnNote> notes;
    for (const char* text : {"C4,1/4", "E4,1/4", ",1/4", "D4,1/4"})
        notes.push_back(ParseNote(text));
    // These two conditions are what sets the note apart from a rest; without them the checks below
    // would prove something else.
    ASSERT_EQ(notes[2].pitch.letter, Letter::None);
    ASSERT_TRUE(notes[2].Counts());
    const auto all = BuildRepresentations(notes, false);
    const SearchCriterion& intervals =
        **std::ranges::find_if(all, [](const auto& one) { return one->GetKind() == CriterionKind::Interval; });
    ASSERT_EQ(intervals.Count(), 3);
    EXPECT_THAT(Bytes(intervals, 1), ElementsAre(4, 7, 2, 0)) << "the working interval stays as it was";
    EXPECT_THAT(Bytes(intervals, 2), ElementsAre(4, 7, 2, 0)) << "and again from the note without a pitch";
}

// The third argument is how many elements to compare, and the last receives the length matched. It
// is checked only after equal results: 1 for the two D4 notes and 3 for the whole run compared
// with itself.
TEST(Criteria, CompareAtOrdersByTheFirstByteThatDiffers)
{
    const auto voice = NewQueryVoice("C4;D4;D4");
    const SearchCriterion& notes = *voice->FindRepresentation(CriterionKind::Notes);
    int length = 0;
    EXPECT_EQ(notes.CompareAt(notes.ElementAt(0), notes.ElementAt(1), 1, length), -1);
    EXPECT_EQ(notes.CompareAt(notes.ElementAt(1), notes.ElementAt(0), 1, length), 1);
    EXPECT_EQ(notes.CompareAt(notes.ElementAt(1), notes.ElementAt(2), 1, length), 0);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(notes.CompareAt(notes.ElementAt(0), notes.ElementAt(0), 3, length), 0);
    EXPECT_EQ(length, 3);
}

/// The places and lengths of what a representation of the voice finds of the query's, searched in it directly.
std::string FoundIn(std::string_view voiceText, std::string_view queryText, CriterionKind kind)
{
    const auto voice = NewQueryVoice(voiceText);
    const auto query = NewQueryVoice(queryText);
    std::string found;
    // Writes each occurrence as start, plus sign, length and a trailing space, so "0+2 1+2 " means
    // two overlapping finds of length 2. An empty string means nothing was found.
    for (const Occurrence& one : voice->FindRepresentation(kind)->FindAll(*query->FindRepresentation(kind)))
        found += Format("%d+%d ", one.start, one.length);
    return found;
}

// Searched directly, an inexact kind leaves out matches that are identical, so that combined
// results need not repeat the exact kind's finds. Lengths count notes for the interval kinds but
// steps for the outline: C4;D4 matches as 0+2 in one and 0+1 in the other.
TEST(Criteria, TheInexactKindsFindWhatTheExactOneLeavesWhenSearchedThemselves)
{
    using enum CriterionKind;
    const std::tuple<CriterionKind, std::string_view, std::string_view, std::string_view> cases[] = {
        {ApproxInterval, "C4;E4;D4", "C4;E4", ""},         // identical: the exact intervals find it
        {ApproxInterval, "C4;E4;D4", "C4;Eb4", "0+2 "},    // only the quality differs
        {ApproxInterval, "C4;E4;D4", "C4;F4", ""},         // another size
        {IntervalOrn, "C4;D4;E4", "C4;E4", "0+3 "},        // two rising seconds fill a rising third
        {IntervalOrn, "E4;D4;C4", "E4;C4", "0+3 "},        // and two falling ones a falling third
        {IntervalOrn, "C4;D4;E4", "E4;C4", ""},            // but not in the other direction
        {IntervalOrn, "C4;E4", "C4;E4", ""},               // identical again is not this kind's to find
        {Outline, "C4;D4;E4;F4", "G4;A4;B4", "0+2 1+2 "},  // two rising steps in three
        {Outline, "C4;D4", "G4;A4", "0+1 "},
        {Interval, "C4;D4", "G4;A4", "0+2 "},
    };
    for (const auto& [kind, voice, query, found] : cases)
        EXPECT_EQ(FoundIn(voice, query, kind), found) << GetKey(kind) << ": " << query << " in " << voice;
}

// GetText takes a start and a count, and anything a kind does not keep is written with a default,
// such as the duration 0/1 for exact notes. In outline text the digit is the size and the sign the
// direction: A5 down to C4 is "2>", C4 up to D4 is "1<", and a repeated note is a bare 0.
TEST(Criteria, WriteTheTextOfAStretchAndReadBackOnlyWhatTheyKeep)
{
    using enum CriterionKind;
    const auto voice = NewQueryVoice("A5,1/4;C4,1/8;G5,1/8;C4,1/2;C4,1/2;D4,1/4");
    EXPECT_EQ(voice->FindRepresentation(Voice)->GetText(0, 1), "A5,1/4,;");
    EXPECT_EQ(voice->FindRepresentation(Notes)->GetText(1, 2), "C4,0/1,;G5,0/1,;");
    EXPECT_EQ(voice->FindRepresentation(Notes)->GetText(4), "C4,0/1,;D4,0/1,;") << "a negative count runs to the end";
    EXPECT_EQ(voice->FindRepresentation(Outline)->GetText(), "2>;2<;2>;0;1<;");

    // The same note goes through both reads, so the second starts with the 1/8 that the first
    // wrote. Reading from exact notes sets the pitch and resets that duration to 0/1.
    AnNote note = ParseNote("Bb3,1/2");
    note.text = "kept";
    ASSERT_TRUE(voice->FindRepresentation(Rhythm)->GetNote(1, note));
    EXPECT_EQ(NoteText(note), "Bb3,1/8,kept") << "a duration alone touches nothing else";
    ASSERT_TRUE(voice->FindRepresentation(Notes)->GetNote(1, note));
    EXPECT_EQ(NoteText(note), "C4,0/1,kept") << "the numbers are cleared, the text stays";

    // Even an element of nothing but zeros counts as one, so the count of 0 can only come from the
    // second Reset.
    NotesCriterion reset;
    reset.Reset();
    reset.Append(std::array<std::byte, 4>{});
    reset.Reset();
    EXPECT_EQ(reset.Count(), 0) << "a new empty array of its own";
}

TEST(LineFiles, CreateMakesAnEmptyFileUnderTheLastNameOnlyWhenThereIsNone)
{
    // Declared before the file, so the file object is destroyed before the folder it lies in.
    const TemporaryFolder folder;
    const Path path = folder / "notes";
    LineFile file;
    // Opening fails because nothing exists there yet, but the path is remembered, and Create,
    // which takes no argument, uses it.
    EXPECT_FALSE(file.Open(path));
    EXPECT_TRUE(file.Create());
    EXPECT_EQ(ReadFile(path), "");
    EXPECT_FALSE(file.Create()) << "it exists now";
    // The refused Create leaves the file open from the first one, so a line can still be added.
    file.AddLine("C4,1/4,");
    EXPECT_TRUE(file.Close());
    // AddLine ends each line with a carriage return and line feed, which NextLine strips again.
    // After the last line it returns no value, which keeps the end distinct from an empty line.
    EXPECT_EQ(ReadFile(path), "C4,1/4,\r\n");
    EXPECT_TRUE(file.Open(path));
    EXPECT_EQ(file.NextLine(), "C4,1/4,");
    EXPECT_EQ(file.NextLine(), std::nullopt);
}

}  // namespace
}  // namespace partora::analysis
