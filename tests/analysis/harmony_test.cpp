/*
 * Checks the harmony analysis from single chords up to whole scores. The first group builds a
 * HarmonyEvent from note names and asks which chord of the current set it is, what it is called
 * and which tonalities it belongs to. The next types a small score, cuts it into cells with
 * Quantize, and joins cells with AggregateChords or, over longer spans, with
 * ComputeTonalitySegments. The last covers the alphabets that number the tonalities and the symbol
 * sets that hold them. Chords are expected by their index in the standard set, so the order of
 * that set matters in several tests.
 */
#include "analysis/harmony/harmony.h"
#include "analysis/harmony/symbol_set.h"
#include "analysis/score/score_reader.h"
#include "analysis/support/analysis_test.h"
#include "analysis/tree/an_voice.h"
#include "base/prompts.h"
#include "base/service.h"

namespace partora::analysis {
namespace {

// The name gives the pitch alone; the length comes from the argument. The interval to the next
// note is what the analysis goes by to tell a passing note, and None leaves the note a chord tone.
AnNote Sounding(std::string_view name, Fraction length, IntervalNumber toNext = IntervalNumber::None)
{
    AnNote note{ParseNote(name).pitch, length};
    note.interval.number = toNext;
    return note;
}

/// A note that its voice leaves by step.
AnNote Passing(std::string_view name, Fraction length)
{
    return Sounding(name, length, IntervalNumber::Second);
}

// Each word becomes a quarter note. The word "~" gives an event without a bass, which the tests
// use as the case of no chord at all.
HarmonyEvent Quarters(std::string_view names, IntervalNumber toNext = IntervalNumber::None)
{
    HarmonyEvent event;
    for (const std::string_view name : SplitWords(names))
        event.AddNote(Sounding(name, {1, 4}, toNext));
    return event;
}

// The notes are rebuilt from pitch and length, so the interval to the next note does not show.
// Each ends with a comma, as in "D4,1/4,F#4,1/4,".
std::string NotesOf(const std::vector<AnNote>& notes)
{
    std::string text;
    for (const AnNote& note : notes)
        text += NoteText({note.pitch, note.duration});
    return text;
}

TEST(Chords, AreNamedOnAnyDegree)
{
    // The bass is the lowest pitch and not the first one given: "A4 F#4 D5" has F#4 below the
    // others and is therefore a "6".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"C4 E4 G4", "5"},      {"A4 F#4 D5", "6"},        {"Bb3 Eb4 G4", "64"}, {"F#3 A3 C4 D4", "65/"},
        {"B3 D4 F4 Ab4", "7/"}, {"C4 C#4 D4 D#4 E4", "?"}, {"~", "?"},
    };
    for (const auto& [notes, figure] : cases)
        EXPECT_EQ(Quarters(notes).Name(), figure) << notes;
    // The names keep the order of the standard set. The minor triad on C lists C Minor, Eb Major,
    // G Minor and Bb Major there, and a whole tone higher these are the four expected here.
    EXPECT_THAT(Quarters("D4 F4 A4").TonalitySet().GetNames(),
                testing::ElementsAre("D Minor", "F Major", "A Minor", "C Major"));

    // The set keeps the event's time and measure, even when no chord is found.
    for (const std::string_view notes : {"D4 F4 A4", "~"}) {
        HarmonyEvent event = Quarters(notes);
        event.onset = {1, 4};
        event.duration = {3, 8};
        event.mark = 5;
        const SymbolSet set = event.TonalitySet();
        EXPECT_EQ(std::tuple(set.onset, set.duration, set.mark), std::tuple(Fraction(1, 4), Fraction(3, 8), 5))
            << notes;
    }
}

TEST(Chords, MoveAlongTheFifthsWithTheirNotes)
{
    HarmonyEvent event = Quarters("C4 E4 G4");
    event.TransposeEvent({2, 1});
    // The event answers its notes and its pitch classes as two lists, and both have to move: C, E
    // and G become D, F# and A, while the figure stays "5".
    EXPECT_EQ(NotesOf(event.GetNotes()), "D4,1/4,F#4,1/4,A4,1/4,");
    EXPECT_EQ(NotesOf(event.GetPitchClasses()), "D4,1/4,F#4,1/4,A4,1/4,");
    EXPECT_EQ(event.Name(), "5");
    EXPECT_THAT(event.TonalitySet().GetNames(), testing::Contains("D Major"));
}

TEST(Chords, KnowTheirPitchClassesWhateverTheOctaveAndCopyWhole)
{
    HarmonyEvent event = Quarters("C4 E4");
    event.AddNote(Passing("D5", {1, 8}));
    // E6 is found through E4, as the octave does not count, but Eb4 is not. HasNote ignores the
    // octave as well, yet it also sees the passing D5.
    EXPECT_TRUE(event.HasPitchClass(ParseNote("E6").pitch));
    EXPECT_FALSE(event.HasPitchClass(ParseNote("Eb4").pitch));
    EXPECT_FALSE(event.HasPitchClass(ParseNote("D4").pitch)) << "a passing note is no chord tone";
    EXPECT_TRUE(event.HasNote(ParseNote("D4").pitch));
    EXPECT_FALSE(event.HasNote(ParseNote("D#4").pitch));
    EXPECT_TRUE(event.IsChord());
    EXPECT_FALSE(Quarters("C4 C#4 D4 D#4").IsChord());
    EXPECT_FALSE(Quarters("~").IsChord());
    EXPECT_FALSE(Quarters("C4 E4 G4").IsChordUnmarked()) << "every built-in chord also holds the note that names it";

    event.onset = {1, 2};
    event.duration = {1, 4};
    event.mark = 3;
    HarmonyEvent copy = Quarters("G4 B4 D5");
    copy.CopyFrom(event);
    EXPECT_EQ(copy.GetNotes().size(), 3u);
    // Both events have three notes and a D, so it is the missing G that shows that the old notes
    // were replaced and not added to.
    EXPECT_TRUE(copy.HasNote(ParseNote("D4").pitch) && !copy.HasNote(ParseNote("G4").pitch));
    EXPECT_EQ(std::tuple(copy.onset, copy.duration, copy.mark), std::tuple(Fraction(1, 2), Fraction(1, 4), 3));
}

TEST(Chords, BearOnlyAShortPassingNote)
{
    for (const auto& [length, recognized] : {std::pair{Fraction(1, 8), true}, {Fraction(1, 4), false}}) {
        HarmonyEvent event = Quarters("C4 E4 G4");
        event.AddNote(Passing("D4", length));
        // The 4 is the index of the major triad in the standard set. Beside three quarters of
        // chord tones, a passing eighth is still borne, and a passing quarter is not.
        EXPECT_EQ(event.WeightedMatch(), recognized ? 4 : -1);
    }
}

TEST(Chords, AreFoundByTheFirstOfTheThreeMatchesThatAnswers)
{
    // A result of -1 means that the match found nothing, and any other number is an index in the
    // standard set.
    struct Case {
        HarmonyEvent event;
        int exact, subset, weighted;
        std::string_view name;
    };
    HarmonyEvent withShortStep = Quarters("C4 E4 G4");
    withShortStep.AddNote(Passing("D4", {1, 8}));
    HarmonyEvent withLongStep = Quarters("C4 E4 G4");
    withLongStep.AddNote(Passing("D4", {1, 4}));
    // A chord tone that a chord lacks counts as a hundred whole notes of foreign time.
    HarmonyEvent veryLong;
    // Three tones of 300 whole notes each outweigh that charge. The exact and subset matches still
    // fail because of the F#, which is no passing note, so this is the row where the weighted
    // match decides: it answers 0, the chord named "3".
    for (const std::string_view name : {"C4", "E4", "G4"})
        veryLong.AddNote(Sounding(name, 300));
    veryLong.AddNote(Sounding("F#4", {1, 4}));
    const Case cases[] = {
        {Quarters("C4 E4 G4"), -1, 4, 4, "5"},
        {Quarters("E4 G4 C5"), -1, 6, 6, "6"},
        {withShortStep, -1, 4, 4, "5"},
        {withLongStep, -1, 4, -1, "5"},
        {veryLong, -1, -1, 0, "3"},
        {Quarters("~"), -1, -1, -1, "?"},
    };
    for (const Case& row : cases) {
        const std::string notes = NotesOf(row.event.GetNotes());
        EXPECT_EQ(row.event.ExactMatch(), row.exact) << notes;
        EXPECT_EQ(row.event.SubsetMatch(), row.subset) << notes;
        EXPECT_EQ(row.event.WeightedMatch(), row.weighted) << notes;
        // The order is exact, subset, weighted. For the long step the subset match gives 4 and the
        // weighted one -1, so a recognizer that asked the weighted match alone would miss the
        // chord.
        EXPECT_EQ(row.event.Recognize(), row.exact >= 0    ? row.exact
                                         : row.subset >= 0 ? row.subset
                                                           : row.weighted)
            << notes;
        EXPECT_EQ(row.event.Name(), row.name) << notes;
    }
    // Without a note there is no bass, so Bass has to be tested before it is dereferenced.
    EXPECT_FALSE(Quarters("~").Bass());
}

TEST(Chords, CountEachPitchClassOfTheirChordTonesOnceOverAllItsNotes)
{
    HarmonyEvent event;
    event.AddNote(Sounding("C4", {1, 4}));
    event.AddNote(Passing("D4", {1, 8}));
    event.AddNote(Sounding("E4", {1, 4}));
    event.AddNote(Sounding("C3", {1, 8}));
    // The three entries from here on have no sounding pitch, and the event takes none of them in.
    event.AddNote(AnNote{kRest, {1, 4}});
    event.AddNote(ParseNote("_,1/4"));
    event.AddNote(AnNote{Pitch{}, {1, 4}});
    EXPECT_EQ(NotesOf(event.GetNotes()), "C4,1/4,D4,1/8,E4,1/4,C3,1/8,");
    // The two Cs add up to 1/4 + 1/8 = 3/8 under the lower one, C3. The D is missing because it
    // passes.
    EXPECT_EQ(NotesOf(event.GetPitchClasses()), "C3,3/8,E4,1/4,");
    // Bass answers a pitch alone, so the note made from it here has length 0/1.
    EXPECT_EQ(NoteText({*event.Bass()}), "C3,0/1,");

    // This goes into the pitch classes and not into the notes. E grows by a half to 1/4 + 1/2 =
    // 3/4 and takes the lower octave, but keeps its place after C.
    event.AddPitchClass(Sounding("E2", {1, 2}));
    EXPECT_EQ(NotesOf(event.GetPitchClasses()), "C3,3/8,E2,3/4,");
    HarmonyEvent copy;
    copy.CopyFrom(event);
    EXPECT_EQ(NotesOf(copy.GetPitchClasses()), "C3,3/8,E4,1/4,") << "a copy counts the notes afresh";
    copy.AddAll(Quarters("G4 E5"));
    // E5 adds its quarter to E4, making 1/2, and the lower octave stays. G is new and goes to the
    // end.
    EXPECT_EQ(NotesOf(copy.GetPitchClasses()), "C3,3/8,E4,1/2,G4,1/4,");
}

TEST(Chords, KeepOnlyTheNotesMarkedAsTheirTonesAndOnlyWhenTheyMakeAChord)
{
    // The notes leave by leaps, so that none is marked until the chord is found.
    for (const auto& [step, kept] :
         {std::pair{Fraction(1, 8), "C4,1/4,E4,1/4,G4,1/4,"}, {Fraction(1, 4), "C4,1/4,E4,1/4,G4,1/4,D4,1/4,"}}) {
        HarmonyEvent event = Quarters("C4 E4 G4", IntervalNumber::Third);
        event.AddNote(Passing("D4", step));
        event.onset = {1, 4};
        event.duration = {1, 2};
        event.mark = 2;
        event.MarkChordTones();
        event.Unmark();
        EXPECT_EQ(NotesOf(event.GetNotes()), kept) << NoteText({{}, step});
        // Dropping notes must not disturb the event's place in time, whether a chord was found or
        // not.
        EXPECT_EQ(std::tuple(event.onset, event.duration, event.mark), std::tuple(Fraction(1, 4), Fraction(1, 2), 2));
    }
}

TEST(Chords, TheStandardSetHoldsEachChordWithItsBassOnC)
{
    const std::unique_ptr<an_chordset> set = StandardChordSet();
    EXPECT_EQ(set->GetName(), "Standard");
    const auto chords = std::as_const(*set).ChildrenOf<an_chordtemplate>();
    // The count is also the number of rows in the table of the next test. The indexing below needs
    // at least 12 chords, hence an assertion that stops the test.
    ASSERT_EQ(chords.size(), 34u);
    // Chord 11 stands in the table of the next test as E4 G4 Bb4 C5 in F Major and F Minor. Moved
    // down a major third to have its bass on C, it becomes C Eb Gb Ab in Db Major and Db Minor.
    const an_chordtemplate& chord = *chords[11];
    EXPECT_EQ(chord.GetNumber(), 11);
    EXPECT_EQ(chord.GetLabel(), "65/");
    EXPECT_EQ(chord.GetAttribute("Cipher"), "65/");
    const an_ruleresult& result = *chord.GetChild<an_ruleresult>();
    EXPECT_EQ(result.GetNumber(), 0);
    EXPECT_EQ(result.GetChild<an_figurecontainer>()->GetNumber(), 0);
    EXPECT_EQ(NoteText(result.GetNotes()[0]), "C4,1/2,65/");
    std::vector<int> numbers;
    for (const an_figurecontainer* figure : chord.ChildrenOf<an_figurecontainer>())
        numbers.push_back(figure->GetNumber());
    // There is one figure for each of the chord's four notes, numbered from 0.
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3}));
    // One note alone has a length: the Ab, which corresponds to the C of the dominant seventh on
    // C.
    EXPECT_EQ(NotesOf(chord.GetNotes()), "C4,0/1,Eb4,0/1,Gb4,0/1,Ab4,1/2,");
    std::vector<std::string> tonalities;
    numbers.clear();
    for (const an_tonalitycontainer* tonality : chord.ChildrenOf<an_tonalitycontainer>()) {
        tonalities.push_back(PitchClassText(tonality->GetTonic()) + " " + tonality->GetMode());
        numbers.push_back(tonality->GetNumber());
    }
    EXPECT_EQ(tonalities, (std::vector<std::string>{"Db Major", "Db Minor"}));
    EXPECT_EQ(chord.GetChild<an_tonalitycontainer>()->GetAttribute("Figure"), "Db,-1/1,") << "a note in its text form";
    EXPECT_EQ(result.GetChild<an_figurecontainer>()->GetAttribute("Tag"), "65/");
    EXPECT_EQ(numbers, (std::vector<int>{0, 1}));
}

TEST(Chords, EachStandardChordIsKnownOnItsOwnNotesWithItsFigureAndTonalities)
{
    struct Row {
        std::string_view name, notes, tonalities;
    };
    // The standard set as it is written, each chord on its own bass.
    const Row rows[] = {
        {"3", "C4 E4", "C Major,A Minor,F Major,F Minor,G Major,E Minor"},
        {"3", "C4 Eb4", "C Minor,Eb Major,G Minor,Bb Major,Bb Minor,Ab Major,Db Major,Db Minor"},
        {"6", "E4 C5", "C Major,A Minor,F Major,F Minor,G Major,E Minor"},
        {"6", "Eb4 C5", "C Minor,Eb Major,G Minor,Bb Major,Bb Minor,Ab Major,Db Major,Db Minor"},
        {"5", "C4 E4 G4", "C Major,F Major,F Minor,G Major,E Minor,B Minor,B Major"},
        {"5", "C4 Eb4 G4", "C Minor,Eb Major,G Minor,Bb Major"},
        {"6", "E4 G4 C5", "C Major,F Major,F Minor,G Major,E Minor,B Minor,B Major"},
        {"6", "Eb4 G4 C5", "C Minor,Eb Major,Ab Major,G Minor,Bb Major"},
        {"64", "G4 C5 E5", "C Major,F Major,F Minor,G Major,E Minor,B Minor,B Major"},
        {"64", "G4 C5 Eb5", "C Minor,Eb Major,G Minor,Bb Major"},
        {"7+", "C4 E4 G4 Bb4", "F Major,F Minor"},
        {"65/", "E4 G4 Bb4 C5", "F Major,F Minor"},
        {"+6", "G4 Bb4 C5 E5", "F Major,F Minor"},
        {"+4", "Bb4 C5 E5 G5", "F Major,F Minor"},
        {"5/", "B4 D5 F5", "C Major,A Minor"},
        {"+63", "D4 F4 B4", "C Major,A Minor"},
        {"+4", "F4 B4 D5", "C Major,A Minor"},
        {"97+", "C4 E4 G4 Bb4 Db5", "F Major,F Minor"},
        {"7/", "E4 G4 Bb4 C5 Db5", "F Major,F Minor"},
        {"+43", "Bb4 Db5 C5 E5 G5", "F Major,F Minor"},
        {"7/", "E4 G4 Bb4 Db5", "F Major,F Minor"},
        {"+65/", "G4 Bb4 Db5 E5", "F Major,F Minor"},
        {"+43", "Bb4 Db5 E5 G5", "F Major,F Minor"},
        {"+2", "Db4 E4 G4 Bb4", "F Major,F Minor"},
        {"7", "C4 E4 G4 B4", "C Major,G Major,E Minor"},
        {"65", "E4 G4 B4 C5", "C Major,G Major,E Minor"},
        {"7", "C4 Eb4 G4 Bb4", "Eb Major,G Minor,Bb Major,Ab Major"},
        {"65", "Eb4 G4 Bb4 C5", "Eb Major,G Minor,Bb Major,Ab Major"},
        {"7", "B4 D5 F5 A5", "C Major,A Minor,Ab Major"},
        {"65", "D4 F4 A4 B4", "C Major,A Minor,Ab Major"},
        {"2", "A4 B5 D5 F5", "C Major,A Minor"},
        {"+43", "F4 A4 B4 D5", "C Major,A Minor"},
        {"+7", "C4 G4 B4 D5 F5", "C Major,C Minor"},
        {"7+5", "C4 E4 G#4 B4", "A Minor"},
    };
    // The row's position is the expected index, because the names do not tell chords apart: "5"
    // stands at 4 for the major triad and at 5 for the minor one. A chord put in or moved shifts
    // the indexes that follow, and with them the 0, 4, 6 and 11 that other tests expect.
    for (int index = 0; index < std::ssize(rows); ++index) {
        const HarmonyEvent event = Quarters(rows[index].notes);
        EXPECT_EQ(event.Recognize(), index) << rows[index].notes;
        EXPECT_EQ(event.Name(), rows[index].name) << rows[index].notes;
        std::vector<std::string> tonalities;
        // The names contain blanks, so the list is split at its commas alone, and its order is
        // compared as well.
        for (const std::string_view tonality : Split(rows[index].tonalities, ','))
            tonalities.emplace_back(tonality);
        EXPECT_EQ(event.TonalitySet().GetNames(), tonalities) << rows[index].notes;
    }
    EXPECT_EQ(Quarters("D4 F4 A4").TonalitySet().GetNames(),
              (std::vector<std::string>{"D Minor", "F Major", "A Minor", "C Major"}))
        << "a chord on another bass belongs to the keys moved with it";
}

TEST(Chords, AreLeftWithTheirChordTonesAloneOnceSettled)
{
    // Settles an event and writes its notes, with a "?" after each one that is still no chord
    // tone. Unlike in the test of the marked tones above, the chord tones have no interval to a
    // next note.
    const auto settled = [](std::string_view chordTones, std::string_view passing) {
        HarmonyEvent event = Quarters(chordTones);
        for (const std::string_view name : SplitWords(passing))
            event.AddNote(Passing(name, {1, 4}));
        event.MarkChordTones();
        event.Unmark();
        std::string notes;
        for (const AnNote& note : event.GetNotes())
            notes += NoteText({note.pitch, note.duration}) + (HarmonyEvent::IsChordTone(note) ? " " : "? ");
        return notes;
    };
    // The passing D4 is a full quarter long and is dropped all the same, as C, E and G are chord
    // tones from the start and already make a chord.
    EXPECT_EQ(settled("C4 E4 G4", "D4"), "C4,1/4, E4,1/4, G4,1/4, ");
    // With Bb4 the notes make up the chord "7+" of the standard set, so the passing note is marked
    // as a tone and stays.
    EXPECT_EQ(settled("C4 E4 G4", "Bb4"), "C4,1/4, E4,1/4, G4,1/4, Bb4,1/4, ") << "a passing note of the chord is one";
    EXPECT_EQ(settled("C4 C#4", "D4"), "C4,1/4, C#4,1/4, D4,1/4,? ") << "no chord without it either";
}

TEST(Chords, JoinWithTheChordTonesAloneOfAnEventThatIsExactlyAChordOtherwise)
{
    an_chordset set;
    // The naming note A4 lies outside C, E and G. The built-in chords each hold their naming note,
    // so the standard set could not show this case.
    set.AddRule(0, NewQueryVoice("C4,0/1;E4,0/1;G4,1/4")->GetNotes(), ParseNote("A4,1/4"));
    set.AddRule(1, NewQueryVoice("C4,0/1;E4,0/1;F4,0/1;G4,1/4")->GetNotes(), ParseNote("C4,1/4"));
    ChordTable table;
    table.SetCurrentChordSet(set);
    // The table takes the place of the standard one while this object lives. It is declared after
    // the table and the set, and so is destroyed before them.
    const Provide<ChordTable> current(table);

    HarmonyEvent triad = Quarters("C4 E4 G4");
    triad.AddNote(Passing("A4", {1, 4}));
    // Joined with F4, the chord tones C, E and G make rule 1. With the passing A4 they would make
    // no chord of this set, as the next check shows.
    EXPECT_TRUE(triad.CanMerge(Quarters("F4")));
    EXPECT_EQ(Quarters("C4 E4 G4 A4 F4").Recognize(), -1) << "the passing note is not taken along";
}

TEST(Harmony, TheGridIsAsFineAsEachBeatNeedsAndChordsJoinOnlyWithinAMeasure)
{
    // BuildFromScore takes no argument, so the typed score has to be alive and filled before it is
    // called.
    TypedScore score;
    score.AddPart("C5/16 E5/16 G5/16 E5/16 C5/4 | E5/4 r/4", {"2/4"});
    score.AddPart("C4/2 | C4/4 r/4", {"2/4"});
    // Writes an event as its measure, counted from 0, and the denominator of its length. The
    // numerator is left out, which suits the events here as each is 1/n long.
    const auto describe = [](const HarmonyEvents& events) {
        std::string text;
        for (const HarmonyEvent& event : events)
            text += Format("%d:1/%d ", event.mark, event.duration.Denominator());
        return text;
    };
    const HarmonyEvents cells = Quantize(*BuildFromScore());
    // The sixteenths of the first beat cut it into four cells, while the second beat needs just
    // one. In the second measure the rest adds its quarter to the cell before it, giving 1/2.
    EXPECT_EQ(describe(cells), "0:1/16 0:1/16 0:1/16 0:1/16 0:1/4 1:1/2 ");
    // Cells of the first measure join up to its half note. The second measure would fit the same
    // harmony, but stays an event of its own.
    EXPECT_EQ(describe(AggregateChords(cells)), "0:1/2 1:1/2 ");
}

TEST(Harmony, ABeatIsTheUnitOfItsTimeSignatureAndANoteLongerThanABeatSoundsInEachOfItsCells)
{
    struct Case {
        const char* meter;
        const char* notes;
        const char* cells;
    };
    const Case cases[] = {
        {"6/8", "C5/2.", "0/1:1/8 1/8:1/8 1/4:1/8 3/8:1/8 1/2:1/8 5/8:1/8 "},
        {"3/4", "C5/2.", "0/1:1/4 1/4:1/4 1/2:1/4 "},
    };
    for (const Case& row : cases) {
        TypedScore score;
        score.AddPart(row.notes, {row.meter});
        std::string text;
        for (const HarmonyEvent& event : Quantize(*BuildFromScore())) {
            text += Format("%d/%d:%d/%d ", event.onset.Numerator(), event.onset.Denominator(),
                           event.duration.Numerator(), event.duration.Denominator());
            // The cell has its own length, but the note within it keeps the 3/4 that was written,
            // so adding up a note over cells would count it several times.
            EXPECT_EQ(event.GetNotes().at(0).duration, Fraction(3, 4)) << row.meter << " keeps the whole length";
        }
        EXPECT_EQ(text, row.cells) << row.meter;
    }
}

TEST(Harmony, TheLastCellOfABeatEndsWithTheBeatWhereTheStepDoesNotDivideIt)
{
    TypedScore score;
    // Three quarters in the time of two last 1/6 each, which does not divide the beat of 1/4.
    score.AddPart("C5/4(3 D5/4 E5/4)", {"2/4"});
    std::string text;
    Fraction total;
    for (const HarmonyEvent& event : Quantize(*BuildFromScore())) {
        text += Format("%d/%d:%d/%d ", event.onset.Numerator(), event.onset.Denominator(), event.duration.Numerator(),
                       event.duration.Denominator());
        total += event.duration;
    }
    // The cells start afresh on each beat: 1/6 and the remaining 1/12 fill the first, and the
    // second repeats them from 1/4 on. The onset of E5 at 1/3 therefore lies inside the third
    // cell.
    EXPECT_EQ(text, "0/1:1/6 1/6:1/12 1/4:1/6 5/12:1/12 ") << "no cell reaches into the next beat";
    EXPECT_EQ(total, Fraction(1, 2));
}

TEST(Harmony, AChordsLowerNotesSoundForItsTopNoteAndRestsLengthenTheEventBefore)
{
    TypedScore score;
    score.AddPart("C5/16 D5/16 E5/16 F5/16 r/4 r/2");
    score.AddPart("C3,E3/4 r/4 r/2");
    const HarmonyEvents cells = Quantize(*BuildFromScore());
    ASSERT_EQ(cells.size(), 4U) << "a lower note of a chord never sets the grid";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].onset, Fraction(static_cast<int>(i), 16));
        // The last cell takes in both rests: 1/16 + 1/4 + 1/2 = 13/16.
        EXPECT_EQ(cells[i].duration, i < 3 ? Fraction(1, 16) : Fraction(13, 16)) << i;
        // Note 0 comes from the upper part, and notes 1 and 2 are the two of the lower part's
        // chord, which sounds on through all four sixteenths.
        ASSERT_EQ(cells[i].GetNotes().size(), 3U) << i;
        EXPECT_EQ(cells[i].GetNotes()[1].duration, Fraction(1, 4)) << "the lower note lasts as long as the chord";
        EXPECT_EQ(cells[i].GetNotes()[2].duration, Fraction(1, 4));
    }
}

TEST(Harmony, OnlyAnEventThatStartsOnItsUnitTakesInTheNextOne)
{
    // Each event holds the same C major triad in 4/4, so the harmony never stands in the way of
    // joining, and only onset and measure decide.
    const auto at = [](Fraction onset, Fraction duration, int mark) {
        HarmonyEvent event = Quarters("C4 E4 G4");
        event.timeSignature = {4, 4};
        event.onset = onset;
        event.duration = duration;
        event.mark = mark;
        return event;
    };
    const auto spans = [](const HarmonyEvents& events) {
        std::string text;
        for (const HarmonyEvent& event : events)
            text += Format("%d:%d/%d+%d/%d ", event.mark, event.onset.Numerator(), event.onset.Denominator(),
                           event.duration.Numerator(), event.duration.Denominator());
        return text;
    };
    // The event at 0 takes in both that follow, as it still starts on its unit after the first
    // join: 1/8 + 1/8 + 3/4 = 1.
    EXPECT_EQ(spans(AggregateChords({at(0, {1, 8}, 0), at({1, 8}, {1, 8}, 0), at({1, 4}, {3, 4}, 0)})), "0:0/1+1/1 ");
    // The first event starts at 1/8, between two quarters, so it does not take in its neighbour
    // even though they touch.
    EXPECT_EQ(spans(AggregateChords({at({1, 8}, {1, 8}, 0), at({1, 4}, {1, 4}, 0)})), "0:1/8+1/8 0:1/4+1/4 ")
        << "an event off the beat stays as it is";
    // The events follow each other and the first is on its unit, but their marks 0 and 1 put them
    // in two measures.
    EXPECT_EQ(spans(AggregateChords({at({3, 4}, {1, 4}, 0), at(0, {1, 4}, 1)})), "0:3/4+1/4 1:0/1+1/4 ")
        << "nor does one take in the next measure";
}

TEST(Harmony, ATonalitySegmentLastsWhileItsChordsShareATonality)
{
    HarmonyEvent c = Quarters("C4 E4 G4"), g = Quarters("G3 B3 D4"), cMinor = Quarters("C4 Eb4 G4");
    for (HarmonyEvent* event : {&c, &g, &cMinor})
        event->duration = {1, 4};
    // What counts is the set shared by the whole segment so far, not that of two neighbours. C and
    // G have C Major, G Major and B Minor in common, and C minor has none of these, though it does
    // share C Minor with G alone. So the third chord opens a new segment.
    const std::vector<SymbolSet> segments = ComputeTonalitySegments({c, g, cMinor});
    ASSERT_EQ(segments.size(), 2U);
    EXPECT_EQ(segments[0].duration, Fraction(1, 2)) << "C and G share a tonality";
    EXPECT_THAT(segments[0].GetNames(), testing::Contains("C Major"));
    EXPECT_EQ(segments[1].duration, Fraction(1, 4));
    EXPECT_TRUE(ComputeTonalitySegments({}).empty());
}

TEST(Harmony, TheGaugeShowsEachNewPercentOfTheMeasuresDone)
{
    // Keeps the numbers that Quantize reports in place of showing them. It has to be provided
    // before Quantize runs.
    struct Gauge : Prompts {
        std::vector<int> shown;
        void UpdateProgress(int done, const std::string&) override { shown.push_back(done); }
    } gauge;
    const Provide<Prompts> provided(gauge);
    TypedScore score;
    std::string measures = "C5/1";
    // One measure is there already, so this makes 50, and each is worth two percent.
    for (int measure = 1; measure < 50; ++measure)
        measures += " | C5/1";
    score.AddPart(measures);
    Quantize(*BuildFromScore());

    std::vector<int> expected;
    // The progress counts the measures done before the present one, so it runs 0, 2, 4 up to 98
    // and does not reach 100.
    for (int percent = 0; percent < 100; percent += 2)
        expected.push_back(percent);
    EXPECT_EQ(gauge.shown, expected);
}

TEST(Alphabets, AreRegisteredWithTheIndexesThatTheirOrderOfMakingGives)
{
    const AlphabetRegistry registry;
    // The joined sizes are products: 7 notes by 5 accidentals give 35, and 35 by 7 modes give 245.
    const std::pair<std::string_view, int> sizes[] = {{"notes", 7}, {"accidentals", 5}, {"octaves", 11},
                                                      {"modes", 7}, {"notesacc", 35},   {"tonalities", 245}};
    for (const auto& [name, count] : sizes) {
        ASSERT_NE(registry.FindAlphabet(name), nullptr) << name;
        EXPECT_EQ(registry.FindAlphabet(name)->GetCount(), count) << name;
    }
    EXPECT_EQ(registry.FindAlphabet("Notes"), nullptr);

    // A joined alphabet takes each list as the look-ups before left it: sorted, but for the last name added.
    const Alphabet& notes = *registry.FindAlphabet("notesacc");
    // An index is the place in the first list times the size of the second, plus the place in the
    // second. B was added last and stays at 6, behind G, and the flat is at 2, so "Bb" is 6 * 5 +
    // 2 = 32.
    const std::pair<std::string_view, int> indexes[] = {{"A", 0},   {"A#", 1}, {"Ab", 2},  {"Abb", 3},
                                                        {"A##", 4}, {"C", 5},  {"Bb", 32}, {"B##", 34}};
    for (const auto& [name, index] : indexes)
        EXPECT_EQ(notes.Find(name), index) << name;
    const Alphabet& tonalities = *registry.FindAlphabet("tonalities");
    EXPECT_EQ(tonalities.Find("A Major"), 0);
    EXPECT_EQ(tonalities.Find("A Minor"), 1);
    // By now the 35 names are themselves sorted up to the last one added, "B##". C comes after
    // five names with A and four with B, at 9, and Major is the first mode, so the index is 9 * 7
    // + 0 = 63, although "C" has index 5 in its own alphabet.
    EXPECT_EQ(tonalities.Find("C Major"), 63);
    EXPECT_EQ(registry.FindAlphabet("octaves")->Find("10"), 10);
    EXPECT_EQ(registry.FindAlphabet("notes")->Find("H"), -1);
    // The names of tonalities carry no note, so each symbol has the note that a new AnNote has.
    for (const AlphabetSymbol& symbol : tonalities.GetSymbols())
        EXPECT_EQ(NoteText(symbol.note), NoteText(AnNote())) << symbol.name;
}

TEST(Alphabets, HoldEachNameOnceAndJoinOnlyWhatExists)
{
    AlphabetRegistry registry;
    Alphabet& colours = registry.CreateAlphabet("colours", {"red", "blue", "red"});
    colours.AddSymbol("blue");
    // The second "red" and the later "blue" were both refused as already present.
    EXPECT_EQ(colours.GetCount(), 2);
    // Found by the name it has now; of two of one name, the first.
    colours.SetName("hues");
    EXPECT_EQ(registry.FindAlphabet("hues"), &colours);
    EXPECT_EQ(registry.FindAlphabet("colours"), nullptr);
    const Alphabet& notes = *registry.FindAlphabet("notes");
    registry.CreateAlphabet("notes", {"H"});
    // A second alphabet may take a name in use, but the look-up goes on finding the first.
    EXPECT_EQ(registry.FindAlphabet("notes"), &notes);
    // The first argument names the new alphabet, the other two those to join. "colours" no longer
    // exists after the renaming, so nothing is made.
    EXPECT_EQ(registry.ProductAlphabet("none", "colours", "shapes"), nullptr);
    // Refusing the last "blue" also left the list sorted, with blue before red. So "red#" is 1 * 5
    // + 1 = 6.
    EXPECT_EQ(registry.ProductAlphabet("shades", "hues", "accidentals")->Find("red#"), 6);
    // Names are ordered by their bytes as unsigned: an accented letter comes after "z".
    registry.CreateAlphabet("letters", {"\xE9", "z", "a"});
    // Of the three letters "a" was added last and stays last, and "z" sorts before 0xE9. With
    // signed bytes the accented letter would lead, and "zA" would be at 1 * 7 + 0 = 7.
    EXPECT_EQ(registry.ProductAlphabet("marked", "letters", "notes")->Find("zA"), 0);
}

TEST(SymbolSets, ShareTheTonalitiesOfTwoChordsOverTheTimeOfBoth)
{
    const Alphabet& tonalities = TonalityAlphabet();
    SymbolSet first(tonalities);
    // The unknown "H Major" and the repeated "C Major" are passed over without a word, which
    // leaves two.
    for (const char* name : {"C Major", "A Minor", "H Major", "C Major"})
        first.AddByName(name);
    // The indexes of the 245 tonalities end at 244, so this one is just past the end and is not
    // added.
    first.AddIndex(245);
    first.onset = {1, 4};
    first.duration = {1, 2};
    first.mark = 3;
    EXPECT_EQ(first.Count(), 2);
    // A set has a name of its own only when it holds a single symbol; with two, or with none, it
    // answers "?".
    EXPECT_EQ(first.GetName(), "?");
    // IndexAt takes a place in the set, in the order of adding, and answers the index in the
    // alphabet. A Minor was added second and has index 1 there, and a place past the end gives -1.
    EXPECT_EQ(first.IndexAt(1), 1);
    EXPECT_EQ(first.IndexAt(2), -1);

    SymbolSet second(tonalities);
    second.AddByName("A Minor");
    second.AddByName("F Major");
    second.duration = {1, 4};
    const SymbolSet shared = first.Intersect(second);
    EXPECT_EQ(shared.GetNames(), std::vector<std::string>{"A Minor"});
    EXPECT_EQ(shared.GetName(), "A Minor");
    // The lengths add up, 1/2 + 1/4 = 3/4, while onset and mark are those of the first set.
    EXPECT_EQ(shared.duration, Fraction(3, 4));
    EXPECT_EQ(shared.onset, Fraction(1, 4));
    EXPECT_EQ(shared.mark, 3);

    const AlphabetRegistry registry;
    // This alphabet has the same names but belongs to another registry. Sets are matched by the
    // alphabet itself, so A Minor in both is not shared.
    SymbolSet other(*registry.FindAlphabet("tonalities"));
    other.AddByName("A Minor");
    EXPECT_EQ(first.Intersect(other).Count(), 0);
    EXPECT_EQ(SymbolSet(tonalities).GetName(), "?");

    // Into a set that holds some already: the shared ones are added after them, and the time is the two sets'.
    SymbolSet into(tonalities);
    into.AddByName("F Major");
    into.mark = 9;
    // The mark 9 gives way to the first set's 3, and the F Major that was there stays in front of
    // the shared A Minor.
    into.Intersect(first, second);
    EXPECT_EQ(into.GetNames(), (std::vector<std::string>{"F Major", "A Minor"}));
    EXPECT_EQ(std::tuple(into.duration, into.onset, into.mark), std::tuple(Fraction(3, 4), Fraction(1, 4), 3));
    // Sets of two alphabets leave it as it was.
    into.Intersect(first, other);
    EXPECT_EQ(into.Count(), 2);
    EXPECT_EQ(std::tuple(into.duration, into.onset, into.mark), std::tuple(Fraction(3, 4), Fraction(1, 4), 3));
}

}  // namespace
}  // namespace partora::analysis
