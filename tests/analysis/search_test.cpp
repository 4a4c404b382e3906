/*
 * Tests the music search from its representations up to the commands built on it. Note text
 * becomes criteria of several kinds, one criterion is looked for inside another, and what matches
 * comes back as occurrences with a start and a length. The later tests run whole commands through
 * a fixture and read the outcome off the score, the window and the result pages. An occurrence
 * points to its owner, so the voices, text nodes and trees here are kept alive as long as their
 * occurrences. Order matters too: a criterion made by hand is Reset before use, and a score's
 * notes are set before PrepareTree.
 */
#include "analysis/score/score_reader.h"
#include "analysis/search/motive_part.h"
#include "analysis/search/motive_search.h"
#include "analysis/support/analysis_test.h"
#include "analysis/tree/an_textcontainer.h"
#include "support/save_meanwhile.h"

#include <random>
#include <set>

namespace partora::analysis {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using enum AnalysisCommand;

/// Every representation that a voice of a figured bass would have of the notes.
struct Built {
    // Owns the criteria, so a reference from operator[] is good only as long as this object; a
    // temporary Built lasts to the end of its statement.
    std::vector<std::unique_ptr<SearchCriterion>> all;

    explicit Built(std::span<const AnNote> notes) : all(BuildRepresentations(notes, true)) {}
    SearchCriterion& operator[](CriterionKind kind) const
    {
        // The result of find_if is dereferenced unchecked, so the kind asked for must be among
        // those built. The second star goes through the unique_ptr, which is why a const Built
        // still hands out a criterion that can be loaded or changed.
        return **std::ranges::find_if(all, [&](const auto& one) { return one->GetKind() == kind; });
    }
};

TEST(Criteria, HaveTheTextsThatTheDatabaseHolds)
{
    // The rest in the middle shows how each kind treats a gap. The interval into the rest is
    // empty, and the one after it is reckoned from the last sounding note: E4 to D4 gives 2Maj>.
    // The outline counts steps instead, so the same three moves are 2<, 0 and 1>.
    const auto voice = NewQueryVoice("C4,1/4;E4,1/8;~,1/8;D4,1/2");
    std::vector<std::string> texts;
    // The kinds are collected in the voice's own order, and ElementsAre compares in order, so a
    // reordered or additional representation fails here as well as a changed text.
    for (const SearchCriterion& criterion : voice->GetRepresentations())
        texts.push_back(std::string(GetKey(criterion.GetKind())) + "=" + criterion.GetText());
    EXPECT_THAT(texts, ElementsAre("voice=C4,1/4,;E4,1/8,;~,1/8,;D4,1/2,;", "notes=C4,0/1,;E4,0/1,;~,0/1,;D4,0/1,;",
                                   "interval=3Maj<,0/1,;,0/1,;2Maj>,0/1,;", "approxinterval=3,0/1,;,0/1,;2,0/1,;",
                                   "outline=2<;0;1>;", "rhythm=,1/4,;,1/8,;,1/8,;,1/2,;",
                                   "rhythm_interval=3Maj<,1/4,;,0/0,;2Maj>,1/8,;",
                                   "rhythm_approxinterval=3<,1/4,;,0/0,;2>,1/8,;", "relative rhythm=,0/1,;,0/1,;,0/1,;",
                                   "intervalorn="));
}

TEST(Criteria, AFiguredBassCarriesItsFigureOverTheNotesThatDoNotCount)
{
    // There is one element a note, not one a pair, so the first has no interval. The rest and the
    // A3 of no duration repeat the figure before them, 6 and 64, and the x is dropped. G3 is
    // measured from E3 and B3 from G3, past the notes that do not count. The last figure is cut to
    // seven characters.
    std::vector<AnNote> notes;
    for (const auto& [note, figure] : {std::pair{"C3,1/4", "5"},
                                       {"E3,1/4", "6"},
                                       {"~,1/4", ""},
                                       {"G3,1/4", "64"},
                                       {"A3,0/1", "x"},
                                       {"B3,1/4", "abcdefghij"}}) {
        notes.push_back(ParseNote(note));
        notes.back().text = figure;
    }
    EXPECT_EQ(Built(notes)[CriterionKind::FiguredBass].GetText(),
              ",0/1,5;3Maj<,0/1,6;,0/1,6;3min<,0/1,64;,0/1,64;3Maj<,0/1,abcdefg;");
}

TEST(Criteria, FindWhatTheyShould)
{
    struct Case {
        CriterionKind kind;
        // What is found is written as start+length for each occurrence, both counted in notes of
        // the voice: 1+2 is the two notes from index 1 on.
        std::string_view voice, query, found;
    };
    using enum CriterionKind;
    // The ApproxInterval row expects only the semitone step E4 to F4 at 2 and not the whole-tone
    // steps that the Interval row finds at 0 and 1, while RhythmApproxInterval lists all three.
    // For IntervalOrn the seconds between may fill a larger interval: C4;D4;E4 makes the third
    // C5;E5. Its size counts but not its quality, as E5;C5 is a major third and G4;F4;E4 a minor
    // one. Its direction does count, so G4;F4;E4 is no C5;E5.
    const Case cases[] = {
        {Interval, "C4;D4;E4;F4", "G4;A4", "0+2 1+2 "},
        {Interval, "C4;D4", "G4", ""},
        {ApproxInterval, "C4;D4;E4;F4", "G4;A4", "2+2 "},
        {Outline, "C4;D4;E4;F4", "G4;A4;B4", "0+2 1+2 "},
        {IntervalOrn, "C4;D4;E4;C4", "C5;E5", "0+3 "},
        {IntervalOrn, "C4;E4;D4;C4", "C5;E5;C5", "0+4 "},
        {IntervalOrn, "C4;D4", "C5;E5", ""},
        {IntervalOrn, "G4;F4;E4;D4", "E5;C5", "0+3 1+3 "},
        {IntervalOrn, "G4;F4;E4", "C5;E5", ""},
        {IntervalOrn, "C4;D4;E4;F4;G4;A4", "C5;A5", "0+6 "},  // five seconds make a sixth
        {IntervalOrn, "C4;D4;E4;F4;G4;A4;B4", "C5;B5", ""},   // but six are too many for a seventh
        {IntervalOrn, "C4;D4;E4", "C5;E5;F5", ""},            // the voice ends before the query does
        {Notes, "C4;D4;C4", "C4", "0+1 2+1 "},                // one element a note
        {Rhythm, "C4,1/4;D4,1/8;E4,1/8", "G4,1/8", "1+1 2+1 "},
        {RhythmInterval, "C4,1/4;D4,1/4;E4,1/4;F4,1/4", "G4,1/4;A4,1/4", "0+2 1+2 "},
        {RhythmApproxInterval, "C4,1/4;D4,1/4;E4,1/4;F4,1/4", "G4,1/4;A4,1/4", "0+2 1+2 2+2 "},
        {RelativeRhythm, "C4,1/4;C4,1/8;C4,1/8;C4,1/2", "_,1/2;_,1/4", "0+2 "},
        {RelativeRhythm, "C4,1/4;C4,1/4", "C4,;D4,", ""},
    };
    for (const auto& [kind, text, query, expected] : cases) {
        const auto voice = NewQueryVoice(text);
        std::string found;
        // The address of kind with a length of 1 serves as a list of one kind, so each row tests
        // its representation alone.
        for (const Occurrence& one :
             FindOccurrences(std::array{voice.get()}, NewQueryVoice(query)->GetNotes(), {&kind, 1}))
            found += Format("%d+%d ", one.start, one.length);
        EXPECT_EQ(found, expected) << GetKey(kind) << ": " << query << " in " << text;
    }
}

TEST(Criteria, AreFoundOneAfterAnotherFromAPlaceAndKnownByFourCharacters)
{
    using enum CriterionKind;
    // The six notes have five intervals: up, up, down and up by a major second, then up by a minor
    // one. The query is a major second up, so it fits at 0, 1 and 3, and a search from 4 fails.
    const auto voice = NewQueryVoice("C4;D4;E4;D4;E4;F4");
    const auto query = NewQueryVoice("G4;A4");
    const SearchCriterion& intervals = *voice->FindRepresentation(Interval);
    const SearchCriterion& wanted = *query->FindRepresentation(Interval);
    // Find reports its length in elements of the criterion, whereas FindNext and FindAll give
    // occurrences measured in notes. The same match is therefore 1 here and 2 below.
    int length = 0;
    EXPECT_EQ(intervals.Find(2, wanted, length), 3) << "the step down at 2 is not it";
    EXPECT_EQ(length, 1) << "one element of the query";
    EXPECT_EQ(intervals.Find(4, wanted, length), -1);
    EXPECT_EQ(intervals.Find(0, *query->FindRepresentation(Notes), length), -1) << "another kind";
    EXPECT_EQ(intervals.Find(-1, wanted, length), -1);
    // A criterion is Reset straight after it is constructed, before anything else is asked of it.
    IntervalCriterion nothing;
    nothing.Reset();
    EXPECT_EQ(intervals.Find(0, nothing, length), -1) << "an empty query is found nowhere";
    EXPECT_TRUE(intervals.FindAll(nothing).empty());
    VoiceCriterion own;
    own.Reset();
    // The return value 0 means no error, not that something was built, hence the separate look at
    // the count.
    EXPECT_EQ(own.BuildFrom(*voice->FindRepresentation(Voice)), 0);
    EXPECT_EQ(own.Count(), 0) << "a voice's own notes are appended, not built";

    std::string found;
    // FindNext moves position to the match it found. The loop's own step then leaves that place,
    // without which the same match would come back forever.
    for (int position = 0; const std::optional<Occurrence> match = intervals.FindNext(position, wanted); ++position)
        found += Format("%d+%d ", match->start, match->length);
    EXPECT_EQ(found, "0+2 1+2 3+2 ") << "an interval spans two notes";
    std::string all;
    for (const Occurrence& match : intervals.FindAll(wanted))
        all += Format("%d+%d ", match.start, match.length);
    EXPECT_EQ(all, found);
    int position = 1;
    // The search starts at D4, index 1, and finds E4 at 2, so position must have been moved to 2.
    EXPECT_TRUE(voice->FindRepresentation(Notes)->FindNext(position, *NewQueryVoice("E4")->FindRepresentation(Notes)));
    EXPECT_EQ(position, 2);

    // The codes are written out as literals and not computed, so any change to what GetKindCode
    // gives for one of these kinds shows up here.
    const std::pair<CriterionKind, std::uint32_t> codes[] = {
        {Voice, 0x766F6963},          {Notes, 0x65786E6F},
        {Interval, 0x6578696E},       {ApproxInterval, 0x5F5F696E},
        {IntervalOrn, 0x6F72696E},    {Outline, 0x6F75746C},
        {Rhythm, 0x72687974},         {RelativeRhythm, 0x72657279},
        {RhythmInterval, 0x7268696E}, {RhythmApproxInterval, 0x72617069},
        {FiguredBass, 0x66625F5F},    {Text, 0x74657874},
    };
    for (const auto& [kind, code] : codes)
        EXPECT_EQ(GetKindCode(kind), code) << GetKey(kind);
}

TEST(Criteria, AreBuiltFromTheVoicesOwnNotesAndAnOutlineFromItsIntervals)
{
    using enum CriterionKind;
    const auto voice = NewQueryVoice("C4,1/4;E4,1/8;~,1/8;D4,1/2");
    const SearchCriterion& notes = *voice->FindRepresentation(Voice);
    // BuildFrom takes the Voice representation, the one that holds pitches and durations together.
    // Given another kind it returns -1 and leaves the criterion empty, as the Notes case below
    // shows.
    RhythmIntervalCriterion rhythm;
    rhythm.Reset();
    EXPECT_EQ(rhythm.BuildFrom(notes), 0);
    EXPECT_EQ(rhythm.GetText(), voice->FindRepresentation(RhythmInterval)->GetText());
    rhythm.Reset();
    EXPECT_EQ(rhythm.BuildFrom(*voice->FindRepresentation(Notes)), -1);
    EXPECT_EQ(rhythm.Count(), 0);

    OutlineCriterion outline;
    outline.Reset();
    EXPECT_EQ(outline.BuildFromIntervals(notes), -1);
    EXPECT_EQ(outline.Count(), 0);
    // Each interval gives one count of steps: 3Maj< becomes 2<, the empty one at the rest becomes
    // 0, and 2Maj> becomes 1>.
    EXPECT_EQ(outline.BuildFromIntervals(*voice->FindRepresentation(Interval)), 0);
    EXPECT_EQ(outline.GetText(), "2<;0;1>;");

    // A missing text means that GetNote returned false. With four notes the last index is 3, so 4
    // and -1 are out of range; Outline fails even at 0, where it does have an element, because its
    // elements are not notes.
    const std::tuple<CriterionKind, int, std::optional<std::string>> notesOf[] = {
        {Voice, 1, "E4,1/8,"},        {Notes, 3, "D4,0/1,"},
        {Rhythm, 0, ",1/4,"},         {RhythmInterval, 0, "3Maj<,1/4,"},
        {RelativeRhythm, 0, ",0/1,"}, {Notes, 4, std::nullopt},
        {Notes, -1, std::nullopt},    {Outline, 0, std::nullopt},
    };
    for (const auto& [kind, index, text] : notesOf) {
        AnNote note;
        const bool found = voice->FindRepresentation(kind)->GetNote(index, note);
        // Wrapping the text in an optional keeps a refused index apart from a note whose text
        // happens to be empty.
        EXPECT_EQ(found ? std::optional(NoteText(note)) : std::nullopt, text) << GetKey(kind) << " " << index;
    }
}

TEST(Criteria, AreSavedAsNoteLinesAfterThoseOfTheFileAndReadBackFromThem)
{
    const TemporaryFolder folder;
    // C4 up to Eb5 is a tenth, yet it is written as 3min< and outlined as 2<: the octave drops out
    // and the direction stays.
    const auto voice = NewQueryVoice("C4,1/4;Eb5,1/8");
    struct Case {
        CriterionKind kind;
        std::string_view saved;
        std::string_view read;  ///< The text of what the saved lines give.
    };
    using enum CriterionKind;
    // The saved text is what goes to the file and the read text what a fresh criterion makes of
    // those same lines. They differ for Interval and FiguredBass, where the 3min< is lost on the
    // way back.
    const Case cases[] = {
        {Voice, "C4,1/4,\r\nEb5,1/8,\r\n", "C4,1/4,;Eb5,1/8,;"},
        {Notes, "C4,0/1,\r\nEb5,0/1,\r\n", "C4,0/1,;Eb5,0/1,;"},
        {Rhythm, ",1/4,\r\n,1/8,\r\n", ",1/4,;,1/8,;"},
        // A line is read as a note, which has no interval.
        {Interval, "3min<,0/1,\r\n", ",0/1,;"},
        {FiguredBass, ",0/1,\r\n3min<,0/1,\r\n", ",0/1,;,0/1,;"},
    };
    for (const auto& [kind, saved, read] : cases) {
        const Path path = folder / std::string(GetKey(kind));
        // The title ends in a bare \n, and after the save the file has \r\n there: saving rewrites
        // the line ends of the lines it keeps, not just those it adds.
        ASSERT_TRUE(WriteFile(path, "Title\n"));
        ASSERT_EQ(Built(voice->GetNotes())[kind].SaveToFile(path), 0);
        EXPECT_EQ(ReadFile(path), "Title\r\n" + std::string(saved)) << GetKey(kind);

        // Overwrites the file with the note lines alone, so that the title line plays no part in
        // what is loaded.
        ASSERT_TRUE(WriteFile(path, saved));
        const std::unique_ptr<SearchCriterion> loaded = NewCriterion(kind);
        loaded->Reset();
        ASSERT_EQ(loaded->LoadFromFile(path), 0);
        EXPECT_EQ(loaded->GetText(), read) << GetKey(kind);
    }

    const Path made = folder / "new";
    ASSERT_EQ(Built(voice->GetNotes())[Notes].SaveToFile(made), 0);
    EXPECT_EQ(ReadFile(made), "C4,0/1,\r\nEb5,0/1,\r\n");
    const Built built(voice->GetNotes());
    SearchCriterion& outline = built[Outline];
    // Saving an outline succeeds without doing anything, so a caller cannot tell from the 0 that a
    // file was written.
    EXPECT_EQ(outline.SaveToFile(folder / "outline"), 0) << "an outline is not made of notes";
    EXPECT_FALSE(FileExists(folder / "outline"));
    // Loading does work for an outline: the file made above holds notes, and the step from C4 to
    // Eb5 is worked out from them.
    EXPECT_EQ(outline.LoadFromFile(made), 0);
    EXPECT_EQ(outline.GetText(), "2<;");
    NotesCriterion missing;
    missing.Reset();
    // A file that cannot be read gives -1 and leaves the criterion empty, in contrast to the 0 for
    // an outline that has nothing to save.
    EXPECT_EQ(missing.LoadFromFile(folder / "missing"), -1);
    EXPECT_EQ(missing.GetText(), "");
}

TEST(Criteria, NoteLinesThatAnotherProgramSavesMeanwhileAreKeptBeforeTheseOnes)
{
    const TemporaryFolder folder;
    const Path path = folder / "notes";
    ASSERT_TRUE(WriteFile(path, "Title\r\n"));
    const auto mine = NewQueryVoice("C4,1/4");
    const auto theirs = NewQueryVoice("D4,1/2");
    {
        // The callback saves D4 to the same path while the C4 line is being saved. Both lines and
        // the title have to survive, with C4 before D4; a save that wrote back an outdated copy of
        // the file would lose one of them.
        SaveMeanwhile other([&] { return Built(theirs->GetNotes())[CriterionKind::Notes].SaveToFile(path) == 0; });
        ASSERT_EQ(Built(mine->GetNotes())[CriterionKind::Notes].SaveToFile(path), 0);
        // The other save has to be done before the file is read below, or the D4 line might not be
        // there yet.
        ASSERT_TRUE(other.Await());
    }
    EXPECT_EQ(ReadFile(path), "Title\r\nC4,0/1,\r\nD4,0/1,\r\n");
}

TEST(Criteria, ATextIsItsCharactersAndAnEnd)
{
    // Four characters and the end make five elements. Because a query has an end of its own, it
    // matches only where the text ends too: "4," is found at 2, but "b4" is not, as a comma
    // follows it.
    const std::unique_ptr<TextCriterion> text = NewTextCriterion("Ab4,");
    EXPECT_EQ(text->Count(), 5);
    EXPECT_EQ(text->GetCharacters(), "Ab4,");
    EXPECT_EQ(text->GetText(), "");
    EXPECT_EQ(text->FindAll(*NewTextCriterion("b4")).size(), 0u) << "the query's end is an element too";
    EXPECT_EQ(text->FindAll(*NewTextCriterion("4,")).size(), 1u);
    EXPECT_EQ(text->FindAll(*NewTextCriterion("4,")).front().start, 2);

    // An element of a text is two bytes, the character and a 1, and InsertAt takes it in that raw
    // form.
    const auto character = [](char c) { return std::array{static_cast<std::byte>(c), std::byte{1}}; };
    const std::unique_ptr<TextCriterion> edited = NewTextCriterion("b4");
    edited->InsertAt(character('A'), 0);
    // Places outside the text are ignored and not clamped. After the A goes in there are four
    // elements, A, b, 4 and the end, so 9, -1 and 4 all miss and the text stays Ab4.
    edited->InsertAt(character('!'), 9);
    edited->RemoveAt(-1);
    edited->RemoveAt(4);
    EXPECT_EQ(edited->GetCharacters(), "Ab4");
    edited->RemoveAt(2);
    edited->InsertAt(character(','), 2);
    EXPECT_EQ(edited->GetCharacters(), "Ab,");

    using namespace std::string_literals;
    // The s suffix keeps the length of a literal, so the second content really has four
    // characters, two of them zero. Content that was cut at the first zero would fail here.
    for (const std::string& content : {"C4,;E4,;"s, "a\0b\0"s, ""s}) {
        an_textcontainer container("descriptor");
        container.SetContent(content);
        EXPECT_EQ(container.GetContent(), content);
    }
}

using Found = std::vector<std::array<int, 3>>;

/// Searches anew for every start and length.
Found FindMotivesSlowly(an_voice& voice, KindFilter kinds, int minLength)
{
    // Each entry is a start, a length and a count of places. This slow search is the yardstick for
    // FindMotives, so it has to follow the same rules about rests, ties and nesting.
    Found motives;
    for (int start = 0, length = minLength; start + length <= voice.GetLength(); ++length) {
        // A stretch may not end on a rest, but a longer one from the same start may still do, so
        // only this length is passed over. If the start itself is a rest, nothing is searched and
        // the count of 0 moves on to the next start.
        if (voice.IsValidSegment(start, 1) && !voice.IsValidSegment(start + length - 1, 1))
            continue;
        OccurrenceList found;
        if (voice.IsValidSegment(start, 1) && voice.IsValidSegment(start, length))
            found = FindOccurrences(std::array{&voice}, voice.GetNotes().subspan(start, length), kinds, start);
        // Several kinds can find the same place, so places are counted by their distinct starts
        // and not by the number of occurrences.
        std::set<int> places;
        for (const Occurrence& one : found)
            places.insert(one.start);
        const int count = static_cast<int>(places.size());
        // A longer stretch cannot recur more often than the shorter one it begins with, so growing
        // stops here. The length is set one too low because the loop adds one before the next
        // round.
        if (count < 2) {
            ++start;
            length = minLength - 1;
        } else if (found[0].start == start) {
            // A longer stretch takes the place of the shorter one from the same start unless its
            // count has dropped. If lengths 5 and 6 come three times and 7 twice, the entries left
            // are length 6 with 3 and length 7 with 2.
            if (motives.empty() || motives.back()[0] != start || motives.back()[2] > count)
                motives.emplace_back();
            motives.back() = {start, length, count};
        }
    }

    Found outermost;
    for (const auto& motive : motives) {
        // Motives are listed by rising start, so an earlier one contains a later one as soon as it
        // ends no sooner. With {0, 8, 2} kept, {1, 7, 2} also ends at 8 and is dropped, but {1, 7,
        // 3} would stay because it recurs more often.
        const auto contains = [&](auto& outer) {
            return outer[0] + outer[1] >= motive[0] + motive[1] && outer[2] >= motive[2];
        };
        if (std::ranges::none_of(outermost, contains))
            outermost.push_back(motive);
    }
    return outermost;
}

TEST(MotiveSearch, FindsWhatSearchingForEveryStretchWould)
{
    constexpr std::string_view kCells[] = {"C4,1/4;D4,1/8;E4,1/8;", "D4,1/4;E4,1/8;F4,1/8;", "C4,0/1;G4,1/4;", "~,1/4;",
                                           "C4,1/4;E4,1/4;",        "C4,0/1;E4,0/1;A4,1/2;"};
    // A fixed seed makes the generator give the same numbers on each run, so a failing round can
    // be repeated.
    std::mt19937 random(7);
    std::size_t total = 0;
    for (int round = 0; round < 150; ++round) {
        std::string text;
        // The choices run from 2 to 6, the number of cells. Few choices make for many repeats, and
        // more of them bring in the rests and the notes of no duration.
        for (int cell = 0, choices = 2 + round % 5; cell < 24; ++cell)
            text += kCells[random() % choices];
        std::vector<CriterionKind> kinds;
        // At least one kind is drawn each round, which the failure message below relies on when it
        // names kinds[0].
        std::sample(kCriterionKinds.begin(), kCriterionKinds.end(), std::back_inserter(kinds), 1 + round % 3, random);

        an_score score;
        an_voice& voice = score.Add<an_part>().Add<an_voice>();
        voice.SetContent(text);
        score.PrepareTree();
        Found motives;
        for (const Occurrence& motive : FindMotives(score, kinds, 5))
            motives.push_back({motive.start, motive.length, motive.count});
        ASSERT_EQ(motives, FindMotivesSlowly(voice, kinds, 5)) << text << GetKey(kinds[0]);
        total += motives.size();
    }
    // Two empty lists are equal as well, so the comparison above proves something only if many
    // motives were found overall.
    EXPECT_GT(total, 500U);
}

TEST(MotiveSearch, APhraseThatComesAgainIsOneMotiveAtItsFirstPlace)
{
    // Eight notes are long enough for the search when no least length is given, as the first case
    // finds a motive of just this length.
    constexpr std::string_view kEight = "C4,1/4;D4,1/8;E4,1/8;F4,1/4;G4,1/4;A4,1/4;G4,1/4;E4,1/2;";
    const std::string ten = std::string(kEight) + "D4,1/8;C4,1/8;";
    std::string rests;
    for (int note = 0; note < 16; ++note)
        rests += "~,1/4;";
    struct Case {
        std::string notes;
        Found motives;
    };
    const Case cases[] = {
        {std::string(kEight) + std::string(kEight), {{0, 8, 2}}},  // not a second one where it comes again
        {ten + ten, {{0, 10, 2}}},  // the shorter stretches recur as often and only extend it
        {rests, {}},
    };
    for (const auto& [notes, expected] : cases) {
        an_score score;
        score.Add<an_part>().Add<an_voice>().SetContent(notes);
        score.PrepareTree();
        Found motives;
        for (const Occurrence& motive : FindMotives(score, kMotiveKinds))
            motives.push_back({motive.start, motive.length, motive.count});
        EXPECT_EQ(motives, expected) << notes;
    }
}

TEST(MotiveSearch, LabelsCountInLettersWithoutRunningOutOfThem)
{
    // The letters are digits to the base 26 with A as zero, so Z is followed by BA and not by AA.
    // 675 is 25 * 26 + 25, hence ZZ, and 676 is 26 * 26, hence BAA.
    for (const auto& [index, label] : {std::pair{0, "A"}, {25, "Z"}, {26, "BA"}, {52, "CA"}, {675, "ZZ"}, {676, "BAA"}})
        EXPECT_EQ(MotiveLabel(index), label) << index;
}

TEST(MotiveSearch, OnlyAStretchThatMovesInPitchAndRhythmMayBeAMotive)
{
    struct Case {
        std::string_view notes;
        int start, length;
        bool valid;
    };
    // A last note that differs does not rescue a stretch: A4,1/8 is the only change of value in
    // the third row and D4 the only change of letter in the fourth. A length of 1 just asks about
    // the note at the start: a rest is refused, and the place right after the last note is
    // accepted. A longer stretch must end within the voice, so 1+3 in three notes fails.
    const Case cases[] = {
        {"C4,1/4;D4,1/8;E4,1/4;F4,1/8;G4,1/4;A4,1/8", 0, 6, true},
        {"C4,1/4;D4,1/8;E4,1/4;F4,1/8", 0, 4, false},                // too short to tell whether it only rocks
        {"C4,1/4;D4,1/4;E4,1/4;F4,1/4;G4,1/4;A4,1/8", 0, 6, false},  // the inner notes keep the first one's value
        {"C4,1/4;C4,1/8;C4,1/4;C4,1/8;C4,1/4;D4,1/8", 0, 6, false},  // and here its letter
        {"C4,1/4;D4,1/8;C4,1/4;D4,1/8;C4,1/4;D4,1/8", 0, 6, false},
        {"~,1/4;D4,1/8;C4,1/4;D4,1/8;C4,1/4;D4,1/8", 0, 6, false},  // a rest it starts with is like any letter
        {"C4,1/4;D4,1/8", 0, 2, false},
        {"~,1/4;D4,1/8", 0, 1, false},
        {"C4,1/4;D4,1/8", 2, 1, true},
        {"C4,1/4;D4,1/8;E4,1/4", 1, 3, false},
    };
    for (const auto& [notes, start, length, valid] : cases)
        EXPECT_EQ(NewQueryVoice(notes)->IsValidSegment(start, length), valid) << notes << " " << start << "+" << length;
    EXPECT_TRUE(an_voice().IsValidSegment(0, 3)) << "a voice that never held notes refuses nothing";
    EXPECT_FALSE(NewQueryVoice("")->IsValidSegment(0, 3)) << "one whose notes are none has no inner notes";
    // SetContent alone, with no PrepareTree, is enough to give the voice a representation, and
    // with it the voice stops accepting any stretch.
    an_voice unprepared;
    unprepared.SetContent("");
    EXPECT_EQ(unprepared.CountRepresentations(), 1) << "an empty text is an empty sequence";
    EXPECT_FALSE(unprepared.IsValidSegment(0, 3));
}

// Each test gets a fixture object of its own, so a test may close the window or clear the pages
// without touching the next one.
class Search : public AnalysisTest {};

TEST_F(Search, MotivesAreLabelledAndGatheredInTheirMeasures)
{
    score->AddPart(kRepeatedPhrase);
    // The command leaves the figures in part 0, where it adds the labels, and appends part 1 with
    // the motives copied to the measures they were found in.
    Run(Motives);
    EXPECT_EQ(score->Read(0),
              "C4/4:A1 D4/8 E4/8 F4/4 G4/4 | A4/4 G4/4 E4/2 | C4/4:A2 D4/8 E4/8 F4/4 G4/4 | A4/4 G4/4 E4/2");
    EXPECT_EQ(score->Read(1), kRepeatedPhrase);
    EXPECT_THAT(prompts.progress, Contains("Searching motives Instrument 0, Voice 0"));
}

TEST_F(Search, TheMotiveSearchCountsTheStartsThatAreDone)
{
    score->AddPart("C4/4 D4/8 E4/8 F4/4 G4/4 | A4/4 B4/8 C5/8 D5/2");
    Run(Motives);
    // The two last steps are read from the end of the list, which needs at least two of them. The
    // values are whole percents: 100 / 9 is 11 and 200 / 9 is 22.
    ASSERT_GE(prompts.progressSteps.size(), 2U);
    EXPECT_THAT(std::vector(prompts.progressSteps.end() - 2, prompts.progressSteps.end()), ElementsAre(11, 22))
        << "a hundredth of the nine notes for each of the two starts, the last one too";
}

TEST_F(Search, MotiveOccurrencesCarryTheirLabelAndTheirTimes)
{
    score->AddPart(kRepeatedPhrase);
    const std::unique_ptr<an_score> analysis = BuildFromScore();
    // Taken before the motive part is built, to show at the end that GetVoices does not list that
    // part.
    const std::size_t voices = analysis->GetVoices().size();
    const MotiveLayout layout = BuildMotivePart(*analysis, kMotiveKinds);
    using Times = std::vector<std::pair<std::string, std::string>>;
    std::vector<std::pair<std::string, Times>> found;
    for (const Occurrence& occurrence : layout.occurrences) {
        Times times;
        for (const OccurrenceAttribute& attribute : occurrence.attributes)
            times.emplace_back(attribute.key, attribute.value);
        found.emplace_back(occurrence.text.value_or("none"), times);
    }
    // Times count whole notes from the start of the score. The phrase fills two 4/4 measures, so
    // it runs from 0/1 to 2/1 and comes again from 2/1 to 4/1.
    const Times first = {{"beginnum", "0"}, {"begindenom", "1"}, {"endnum", "2"}, {"enddenom", "1"}};
    const Times second = {{"beginnum", "2"}, {"begindenom", "1"}, {"endnum", "4"}, {"enddenom", "1"}};
    EXPECT_THAT(found, ElementsAre(std::pair{std::string("A1"), first}, std::pair{std::string("A2"), second}));

    const MotiveLayout again = BuildMotivePart(*analysis, kMotiveKinds);
    EXPECT_EQ(again.part, layout.part) << "the score keeps its motive part";
    EXPECT_TRUE(again.occurrences.empty() && again.labels.empty()) << "nothing is labelled twice";
    EXPECT_EQ(analysis->GetVoices().size(), voices) << "the motives are not searched in their own part";
}

TEST_F(Search, AMotivePlayedByTwoPartsAtOnceIsLabelledInBothAndLaidOutOnce)
{
    score->AddPart(kRepeatedPhrase);
    score->AddPart(kRepeatedPhrase);
    // One motive covers both parts, so its numbers run on from part to part: A1 and A2 in the
    // first, A3 and A4 in the second.
    Run(Motives);
    const std::string_view tail = " D4/8 E4/8 F4/4 G4/4 | A4/4 G4/4 E4/2 | ";
    EXPECT_EQ(score->Read(0), "C4/4:A1" + std::string(tail) + "C4/4:A2 D4/8 E4/8 F4/4 G4/4 | A4/4 G4/4 E4/2");
    EXPECT_EQ(score->Read(1), "C4/4:A3" + std::string(tail) + "C4/4:A4 D4/8 E4/8 F4/4 G4/4 | A4/4 G4/4 E4/2")
        << "the second part's own motive, B, finds the figures labelled already";
    EXPECT_EQ(score->Marks(1), "x x x x x | x x x | x x x x x | x x x");
    EXPECT_EQ(score->Read(2), kRepeatedPhrase) << "what sounds at the same time is laid out once";
}

TEST_F(Search, TheMotivePartRestsBetweenMotivesAndKeepsItsAccidentalsTrue)
{
    score->AddPart("r/2 C4,E4/4~ C4,E4/4 | C4/4 D4/8 E4/8 Fn4/4 G4/4 | A4/4 G4/4 E4/2 | B4/1 |"
                   "C4/4 D4/8 E4/8 F4/4 G4/4 | A4/4 G4/4 E4/2",
                   {.key = 1});
    // The choices are positions in the list that the window is offered; the check on entry 7 below
    // makes sure that it is still the kind this test means.
    window->criteria = {7};
    Run(ParticularMotives);
    EXPECT_EQ(window->offered.at(7), "intervals and rhythm");
    EXPECT_EQ(score->Marks(0), "- - - | x x x x x | x x x | - | x x x x x | x x x");
    // Measures without a motive, the first with its tied chords and the fourth with B4, become
    // whole rests. That keeps both phrases in the measures where they lie in the score.
    EXPECT_EQ(score->Read(1),
              "r/1 | C4/4 D4/8 E4/8 Fn4/4 G4/4 | A4/4 G4/4 E4/2 | r/1 | C4/4 D4/8 E4/8 F4/4 G4/4 | A4/4 G4/4 E4/2");
}

TEST_F(Search, MotivesComparedByTheirWholeNotesFirstAreFoundWhereTheyLie)
{
    score->AddPart("G4/4 G4/4 G4/4 G4/4 | " + std::string(kRepeatedPhrase));
    // With two kinds chosen, the whole notes find the stretch only at itself, and the intervals
    // with rhythm supply the second place that makes it a motive.
    window->criteria = {0, 7};
    Run(ParticularMotives);
    EXPECT_EQ(window->offered.at(0), "notes and rhythm");
    // Under whole notes a stretch is only ever itself, so each time the phrase comes is a motive of its own.
    EXPECT_EQ(score->Read(0), "G4/4 G4/4 G4/4 G4/4 | C4/4:A1 D4/8 E4/8 F4/4 G4/4 | A4/4 G4/4 E4/2 | "
                              "C4/4:B1 D4/8 E4/8 F4/4 G4/4 | A4/4 G4/4 E4/2");
    EXPECT_EQ(score->Marks(0), "- - - - | x x x x x | x x x | x x x x x | x x x");
    EXPECT_EQ(score->Read(1), "r/1 | " + std::string(kRepeatedPhrase));
}

TEST_F(Search, UnderWholeNotesAStretchOfAVoiceIsFoundOnlyWhereItsNotesStartAsTheyDo)
{
    // Only the second part changes. In the second round its first note is a quarter, so D4 and E4
    // start at 1/4 and not at 1/2, and the same two notes are no longer found there.
    for (const auto& [other, expected] :
         {std::pair{"C4/2 D4/8 E4/8 F4/4 | G4/1", "0:1+2 1:1+2 "}, {"C4/4 D4/8 E4/8 F4/2 | G4/1", "0:1+2 "}}) {
        NewScore();
        score->AddPart("C4/2 D4/8 E4/8 F4/4 | G4/1");
        score->AddPart(other);
        const std::unique_ptr<an_score> analysis = BuildFromScore();
        const std::vector<an_voice*> voices = analysis->GetVoices();
        constexpr std::array kWhole = {CriterionKind::Voice};
        std::string found;
        // The notes are a stretch of the first voice from index 1, and the last argument passes on
        // that index. It must match the subspan, since the place in the voice decides where the
        // stretch starts in time.
        for (const Occurrence& one : FindOccurrences(voices, voices.front()->GetNotes().subspan(1, 2), kWhole, 1))
            found += Format("%d:%d+%d ", one.Voice()->GetPart()->GetNumber(), one.start, one.length);
        EXPECT_EQ(found, expected) << other;
    }
}

TEST_F(Search, ACancelledChoiceOfMotiveKindsWritesNothingButShowsTheScoreAgain)
{
    score->AddPart(kRepeatedPhrase);
    // No criteria are set on the window, which stands for the cancelled choice; one part is left,
    // so no motive part was added.
    Run(ParticularMotives);
    EXPECT_EQ(score->CountParts(), 1);
    EXPECT_EQ(window->refreshed, 1);
}

TEST_F(Search, ALinkHighlightsOneOccurrenceUntilThePageCloses)
{
    score->AddPart("C4/4 D4/4 E4/4 | C4/4 D4/4 E4/4", {"3/4"}).SetNome("<Flute>");
    // Colours the first note of the second measure, which the second link will highlight, to show
    // that its own colour comes through.
    Figura& blue = *score->Part(0).GetMeasures().At(2)->GetNested()[0];
    blue.SetColor(Color::Blue);
    window->query = "C4,;D4,;E4,;";
    Run(SearchMelody);

    const std::string path = "|  &lt;Flute&gt; &lt;Flute&gt;, Voice 0| Measure ";
    // Two places under each of three kinds give six rows. The name appears escaped, so its angle
    // brackets cannot act as markup on the page.
    EXPECT_THAT(Rows(), ElementsAre("1 |exact notes" + path + "1", "2 |exact notes" + path + "2",
                                    "3 |exact intervals" + path + "1", "4 |exact intervals" + path + "2",
                                    "5 |outline" + path + "1", "6 |outline" + path + "2"));
    EXPECT_THAT(pages[0]->GetPageText(), HasSubstr("size=\"7\">`%^&amp;</font>"));

    pages[0]->OnLink("hilite:0");
    // The second link takes the mark off the first measure before setting its own, so a page never
    // has two occurrences marked.
    pages[0]->OnLink("hilite:1");
    EXPECT_EQ(score->Marks(0), "- - - | x x x");
    pages[0]->OnLink("mailto:0");
    EXPECT_EQ(score->Marks(0), "- - - | x x x") << "another kind of link is left alone";
    EXPECT_EQ(pages.size(), 1U);
    EXPECT_EQ(blue.GetColor(), Color::Blue) << "a save now must not keep the highlight";
    EXPECT_EQ(window->shown, 2);
    // Recolouring a note while it is marked must last: closing the page takes away the mark but
    // does not bring back an older colour.
    Figura& recoloured = *score->Part(0).GetMeasures().At(2)->GetNested()[1];
    recoloured.SetColor(Color::Green);
    // Destroying the page is what ends its highlight.
    pages.clear();
    EXPECT_EQ(score->Marks(0), "- - - | - - -");
    EXPECT_EQ(blue.GetColor(), Color::Blue);
    EXPECT_EQ(recoloured.GetColor(), Color::Green);
}

TEST_F(Search, ALinkSearchesTheScoreForAVoiceAndAnyOtherTypeFindsNothing)
{
    score->AddPart("C4/4 D4/4 E4/4 | C4/4 D4/4 E4/4", {"3/4"});
    window->query = "C4,;D4,;E4,;";
    Run(SearchMelody);
    // A search link holds three words: one that does not matter, the type to search and the query.
    // The rows are kept to compare with those of the next link.
    pages[0]->OnLink("search:for an_voice C4,;D4,");
    const std::vector<std::string> found = Rows();
    EXPECT_THAT(found, Contains(HasSubstr("exact notes")));
    pages[0]->OnLink("search:a   an_voice  C4,;D4, more words");
    EXPECT_EQ(Rows(), found) << "runs of blanks part the words, and words after the third are left out";
    pages[0]->OnLink("search:for an_voice C4,1/4:a;D4,1/4:b");
    EXPECT_THAT(pages.back()->GetPageText(), HasSubstr("searched</td><td width=307 valign=top>C4,1/4:a;D4,1/4:b</td>"))
        << "a colon in the query is kept";
    EXPECT_THAT(Rows(), Contains(HasSubstr("exact notes")));

    // The first link lacks words and the others name a type that is not a voice. Each still opens
    // a page, one that reports 0, so the count at the end is 1 + 3 + 3.
    for (const char* link : {"search:x", "search:for an_textcontainer C4,;D4,", "search:for descriptor C4,;D4,"}) {
        pages[0]->OnLink(link);
        EXPECT_THAT(Rows(), IsEmpty()) << link;
        EXPECT_THAT(pages.back()->GetPageText(), HasSubstr("found</td><td width=307 valign=top>0</td>")) << link;
    }
    EXPECT_THAT(pages.back()->GetPageText(), HasSubstr("searched</td><td width=307 valign=top>C4,;D4,</td>"));
    EXPECT_EQ(pages.size(), 7U);
}

TEST_F(Search, AnOccurrenceColoursItsNotesAsTheirOwnAndShowsItsFirstMeasure)
{
    score->AddPart("C4/4 D4/4 E4/4 | C4/4 D4/4 E4/4", {"3/4"});
    const std::unique_ptr<an_score> tree = BuildFromScore();
    const an_voice* voice = tree->GetFirstVoice(0);
    OccurrenceList found;
    // Three notes make a measure, so the stretch 4+2 is the last two notes of measure 2 and 0+1
    // the first note of measure 1. The third occurrence has no voice, and each call on it has to
    // cope with that.
    found.Add({voice, CriterionKind::Voice, 4, 2});
    found.Add({voice, CriterionKind::Voice, 0, 1});
    found.Add({nullptr, CriterionKind::Voice, 1, 1});
    EXPECT_EQ(found.At(0).Description(), " Measure 2");
    EXPECT_EQ(found.At(2).Description(), "");

    found.HighlightAll(true);
    EXPECT_EQ(score->Marks(0), "x - - | - x x");
    EXPECT_EQ(score->Part(0).GetMeasures().At(2)->GetNested()[2]->GetColor(), kHighlightColor);
    // Only this occurrence loses its colour; the mark of the one at index 0 of the voice stays.
    found.At(0).Highlight(false);
    EXPECT_EQ(score->Marks(0), "x - - | - - -");
    EXPECT_EQ(score->Part(0).GetMeasures().At(2)->GetNested()[2]->GetColor(), kForeColor);

    found.At(0).Show(*window);
    EXPECT_EQ(window->shown, 2);
    found.At(2).Show(*window);
    EXPECT_EQ(window->shown, 2) << "an occurrence without a voice shows nothing";

    found.At(1).Annotate("B1");
    EXPECT_EQ(found.At(1).text, "B1");
    EXPECT_EQ(score->Read(0), "C4/4:B1 D4/4 E4/4 | C4/4 D4/4 E4/4") << "the voice writes it at the first note";
}

TEST_F(Search, ARestOfTheScoreTakesNoAccidentalSoAQueryWithARestFindsIt)
{
    score->AddPart("C4/4 r/4 D4/4 E4/4", {"4/4", 1});
    const std::unique_ptr<an_score> tree = BuildFromScore();
    const an_voice& voice = *tree->GetPart(0)->GetVoice(0);
    // The query holds a plain rest, and a rest that had been altered would have another pitch and
    // never equal it.
    EXPECT_EQ(voice.NoteAt(1)->pitch, kRest);
    const auto query = NewQueryVoice("C4;~;D4");
    EXPECT_EQ(voice.FindRepresentation(CriterionKind::Notes)
                  ->FindAll(*query->FindRepresentation(CriterionKind::Notes))
                  .size(),
              1u);
}

TEST_F(Search, AVoiceMarksAnnotatesAndShowsWhatWasFoundInIt)
{
    score->AddPart("C4/4 D4/4 E4/4 | C4/4 D4/4 E4/4", {"3/4"});
    const std::unique_ptr<an_score> tree = BuildFromScore();
    const an_voice& voice = *tree->GetFirstVoice(0);
    const Occurrence found{&voice, CriterionKind::Voice, 3, 2};
    struct Repaints : ScoreViews {
        int count = 0;
        void RefreshViews(int /*part*/) override { ++count; }
    } repaints;
    // Puts the counter in place of the score views for as long as this object lives. It is
    // declared after the counter, so it is gone before the counter is.
    const Provide<ScoreViews> recorded(repaints);

    voice.HighlightOccurrence(found, true);
    EXPECT_EQ(score->Marks(0), "- - - | x x -");
    voice.HighlightOccurrence(found, false);
    EXPECT_EQ(score->Marks(0), "- - - | - - -");
    // The empty text and the second label change nothing in the score but still cause a repaint:
    // two notes marked, two unmarked and three texts make the 7 below.
    voice.AnnotateOccurrence(found, "");
    voice.AnnotateOccurrence(found, "A1");
    voice.AnnotateOccurrence(found, "A2");
    EXPECT_EQ(score->Read(0), "C4/4 D4/4 E4/4 | C4/4:A1 D4/4 E4/4")
        << "a figure keeps the first text it was given, and an empty one is none";
    EXPECT_EQ(repaints.count, 7) << "the score is drawn again after each figure marked and each text";
    voice.ShowOccurrence(found, *window);
    EXPECT_EQ(window->shown, 2);
}

TEST_F(Search, SeesEditsAndItsPagesOutliveThem)
{
    score->AddPart("C4/4 D4/8 E4/8 r/2");
    // The query halves its value from one note to the next, as the step from 1/4 to 1/8 does at
    // the start of the score, which gives the one row.
    window->query = "_,1/2;_,1/4;";
    Run(SearchRhythm);
    EXPECT_EQ(Rows().size(), 1U);
    pages[0]->OnLink("hilite:0");
    pages[0]->OnLink("search:for an_voice C4,;D4,");
    EXPECT_THAT(Rows().at(0), HasSubstr("exact notes"));

    // The first page is still open and its highlight still on when the notes it refers to go away,
    // so its link is followed again below.
    CurPartitura().RemovePart(score->Part(0));
    Run(SearchRhythm);
    EXPECT_THAT(Rows(), IsEmpty());
    pages[0]->OnLink("hilite:0");
    const std::size_t open = pages.size();
    // From here on the pages must manage without a window. Of the four links only search:x opens a
    // page, even though it is incomplete, hence one more than before.
    window.reset();
    for (const char* link : {"hilite:0", "hilite:9", "search:x", ""})
        pages[0]->OnLink(link);
    ASSERT_EQ(pages.size(), open + 1) << "a search from a link opens its page also after the score window has closed";
    EXPECT_THAT(Rows(), IsEmpty());
}

TEST(Occurrences, JoinTheirTextsAndKeepAShortDescriptionAndTheFirstAttributeOfAKey)
{
    Occurrence found{nullptr, CriterionKind::Voice, 2, 3};
    EXPECT_EQ(found.Description(), "");
    found.Annotate("A");
    found.Annotate("B");
    EXPECT_EQ(found.text, "A;B");
    // Joining puts a semicolon between two texts; a missing text adds neither a semicolon nor
    // anything else.
    found.SetText(std::nullopt);
    EXPECT_EQ(found.text, "A;B");

    found.SetDescription(std::string(40, 'm'));
    EXPECT_EQ(found.Description(), std::string(31, 'm'));
    // The letter depends on the index passed in, so the c below shows that the occurrence asks the
    // voice about its own start, 2.
    struct Wordy : an_voice {
        std::string DescribePosition(int index) const override { return std::string(40, 'a' + index); }
    } wordy;
    EXPECT_EQ((Occurrence{&wordy, CriterionKind::Voice, 2, 3}.Description()), std::string(31, 'c'))
        << "what the voice says is cut as well";

    // An attribute keeps the pointer it is given and GetAttribute hands the same one back, so both
    // numbers must outlive the occurrence and its copy. Of two entries under one key the first
    // wins, and keys are told apart by case.
    const int first = 1;
    const int second = 2;
    found.AddAttribute("rule", "1", &first);
    found.AddAttribute("rule", "2", &second);
    EXPECT_EQ(found.GetAttribute("rule"), &first);
    EXPECT_EQ(found.GetAttribute("Rule"), nullptr);

    const Occurrence copy = found;
    EXPECT_EQ(copy.text, "A;B");
    EXPECT_EQ(copy.GetAttribute("rule"), &first);
}

TEST(Occurrences, BelongToTheNodeWhoseRepresentationTheyWereFoundIn)
{
    an_textcontainer query("descriptor");
    query.SetContent("ab");
    OccurrenceList found;
    std::vector<std::unique_ptr<an_textcontainer>> texts;
    for (int copy = 0; copy < 2; ++copy) {
        // The nodes are held by pointer so that their addresses stay the same while the vector
        // grows; the occurrences refer back to them.
        an_textcontainer& text = *texts.emplace_back(std::make_unique<an_textcontainer>("descriptor"));
        text.SetContent("xab");
        found.AddCopies(text.GetRepresentation()->FindAll(*query.GetRepresentation()));
    }
    ASSERT_EQ(found.Count(), 2);
    EXPECT_EQ(found.At(0).Owner(), texts[0].get());
    EXPECT_EQ(found.At(0).start, 1);
    EXPECT_EQ(found.At(0).Voice(), nullptr);
    EXPECT_TRUE(found.At(0).GetNotes().empty());
    found.HighlightAll(true);
    found.At(0).Annotate("A");
    EXPECT_EQ(found.At(0).text, "A") << "a node without notes keeps nothing of it, the occurrence does";
    found.RemoveDuplicates();
    EXPECT_EQ(found.Count(), 2) << "one start in two owners";
}

TEST(Occurrences, ListsDropLaterOccurrencesOfOneVoiceAtOneStart)
{
    const auto voice = NewQueryVoice("C4,1/4;E4,1/8;~,1/8;D4,1/2;C4,1/4;E4,1/8;~,1/8;D4,1/2");
    const auto other = NewQueryVoice("C4,1/4;E4,1/8;~,1/8;D4,1/2;C4,1/4");
    OccurrenceList list;
    // Start 4 is added twice for one voice and once more for the other. Only the second of the
    // pair is a duplicate, so three are left, in the order they were added.
    for (const int start : {4, 7, 4})
        list.Add({voice.get(), CriterionKind::Voice, start, 1});
    list.Add({other.get(), CriterionKind::Voice, 4, 1});
    EXPECT_EQ(list.At(0).Description(), voice->DescribePosition(4));

    OccurrenceList copies;
    // The copies are a list of their own: dropping duplicates there leaves the four in the first
    // list alone.
    copies.AddCopies(list);
    copies.RemoveDuplicates();
    ASSERT_EQ(copies.Count(), 3);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(copies.At(1).start, 7);
    EXPECT_EQ(copies.At(2).Owner(), other.get());

    copies.RemoveAt(0);
    // With the first entry removed, 7 comes before the other voice's 4, so the order checked below
    // can only come from sorting.
    copies.Sort([](const Occurrence& a, const Occurrence& b) { return a.start < b.start; });
    EXPECT_EQ(copies.At(0).Owner(), other.get());
    EXPECT_EQ(copies.At(1).start, 7);
}

}  // namespace
}  // namespace partora::analysis
