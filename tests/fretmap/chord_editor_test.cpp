/*
 * Drives a ChordEditor without a window and compares what comes out: the file's bytes, the records
 * that ChordsFile reads back, the shape's text and the recorded prompts. The fixture's chords.dat
 * does not exist until a test writes it or an insert creates it. The tests outside the fixture
 * call the diagram's geometry, the record parser and formatter, and the exception prompt directly.
 * Stops count strings and frets from 0 and 1 respectively, whereas the two digits of a barre count
 * strings from 1.
 */
#include "fretmap/chord_editor.h"
#include "fretmap/unforeseen.h"

#include "support/failing_disk.h"
#include "support/recorded_prompts.h"

#include <cstring>
#include <gmock/gmock.h>
#include <stdexcept>

namespace fretmap {
namespace {

using namespace partora;
using testing::ElementsAre;

// The exact bytes that an insert writes, column padding and final newline included. The fields are
// name, number of strings, variant, frets, barre with position, fingers and quoted comment; a
// finger of 7 marks a string without one.
constexpr const char* kAmLine = "Am;                   6;  1;  xo221o;       0;    772317;       \"first\"\n";

class ChordEditing : public testing::Test {
protected:
    void Open(const std::string& content)
    {
        // A failure here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(WriteFile(path, content));
        editor.Open(path);
    }

    // Presses insert once, which writes nothing if the name is refused or first has to be
    // respelled.
    void InsertNew(const std::string& name)
    {
        editor.NewChord();
        editor.SetName(name);
        editor.Insert();
    }

    TemporaryFolder folder;
    // Built from the folder, so it must be declared after it.
    Path path = folder / "chords.dat";
    RecordedPrompts prompts;
    ChordEditor editor;
};

TEST_F(ChordEditing, AChordDrawnIntoANewFileIsWhatTheScoreEditorReads)
{
    editor.Open(path);
    editor.NewChord();
    editor.SetName("Am");
    editor.ToggleMuted(0);
    // A stop is string, then fret: {2, 2}, {3, 2} and {4, 1} turn the open strings into the 221 of
    // "xo221o". The fingers 2, 3 and 1 land at the same places in "772317".
    for (const auto& [stop, finger] : {std::pair{Stop{2, 2}, '2'}, {{3, 2}, '3'}, {{4, 1}, '1'}}) {
        editor.ToggleStop(stop);
        editor.SetFinger(stop.string, finger);
    }
    editor.SetComment("first");
    editor.Insert();

    EXPECT_EQ(ReadFile(path), kAmLine);
    EXPECT_EQ(ChordsFile(path).GetVariants(6, "Am").at(0).shape, editor.Chord()->Shape());
    // The chord now equals what was written, so there is nothing left to insert.
    EXPECT_FALSE(editor.CanInsert());
}

TEST_F(ChordEditing, AVariantTakesTheLowestFreeNumberAndALineOfItsOwn)
{
    // Variants 1 and 3 are taken, so the new one gets 2. The last line has neither a closing quote
    // nor a newline, so the insert has to end it before adding its own.
    Open(std::string("DELETED       DELETED       DELETED\r\n") + kAmLine + "Am; 6; 3; 133111; 1605; 134111; \"high");
    editor.ShiftPosition(3);
    editor.Insert();

    const auto variants = ChordsFile(path).GetVariants(6, "Am");
    ASSERT_EQ(variants.size(), 3u);
    // Records come back in file order: index 1 is variant 3, and the new variant 2 is last.
    EXPECT_EQ(variants[1].comment, "high");
    EXPECT_THAT(*ReadFile(path), testing::EndsWith("6;  2;  xo221o;       0003; 772317;       \"first\"\n"));
    // The variant chooser then stands at the last variant of the name.
    EXPECT_EQ(editor.Choice().variant, 3);
    // Variants are chosen by number, so 3 is the one commented "high", whose field 1605 holds
    // barre 16 and position 5. The variant just written has position 3.
    EXPECT_EQ(editor.Chord()->GetTasto(), 5);
}

TEST_F(ChordEditing, OtherSpellingsOfATonicAreChangedFirstAndWrittenOnTheSecondPress)
{
    // The first insert only replaces the typed name by the stored spelling and leaves the file
    // empty; the second writes it. Cb7 becomes B7 without a message, the other two with one.
    for (const auto& [typed, stored, messages] : {std::tuple{"F#m", "Gbm", 1u}, {"E#", "F", 1u}, {"Cb7", "B7", 0u}}) {
        Open("");
        prompts.messages.clear();
        InsertNew(typed);
        EXPECT_EQ(ReadFile(path), "");
        EXPECT_EQ(prompts.messages.size(), messages);
        editor.Insert();
        EXPECT_THAT(editor.Choice().names, ElementsAre(stored));
    }
}

TEST_F(ChordEditing, NamesThatWouldCorruptTheFileAreRefused)
{
    Open("");
    // Empty, no tonic, lower case, a blank, a quote, and a name of 20 characters.
    for (const char* name : {"", "H", "a", "A m", "A\"", "A2345678901234567890"}) {
        prompts.messages.clear();
        InsertNew(name);
        EXPECT_THAT(prompts.messages, ElementsAre("Chord name is not valid")) << name;
    }
    EXPECT_EQ(ReadFile(path), "");
}

TEST_F(ChordEditing, FileFailuresAreReportedAndLoseNothing)
{
    Open(kAmLine);
    {
        // Writing fails while this object lives, so the block ends before the file is read back.
        FailingDisk disk;
        InsertNew("G");
    }
    EXPECT_EQ(ReadFile(path), kAmLine);
    // The unsaved chord is kept and can be inserted again.
    EXPECT_TRUE(editor.CanInsert());

    // A folder cannot be opened as a chords file; the editor then holds neither a file nor the
    // former chord.
    editor.Open(folder.GetPath());
    EXPECT_THAT(prompts.messages, ElementsAre("Errors in writing file", "Errors in opening file"));
    EXPECT_FALSE(editor.IsOpen() || editor.Chord());
}

TEST_F(ChordEditing, ChangingTheTonicKeepsTheKindOfChord)
{
    // In the file, ?1 stands for the flat sign and ?0 for the byte B0, so "B?1?0" is listed as
    // "Bb\xB0".
    Open("B?1; 6; 1; x13331; 2600; 712341;\nB?1?0; 6; 1; xx2323; 0; 771324;\n"
         "E; 6; 1; o221oo; 0; 723177;\nE?0; 6; 1; xx2323; 0; 771324;\nC; 4; 1; ooo3; 0; 7773;\n");
    EXPECT_THAT(editor.Choice().tonics, ElementsAre("Bb", "E"));
    editor.ChooseName("Bb\xB0");
    // E has a plain chord and a "\xB0" one; the latter is taken because the chord being left is of
    // that kind.
    editor.ChooseTonic("E");
    EXPECT_EQ(editor.Chord()->GetName(), "E\xB0");
    editor.ChooseStrings(4);
    EXPECT_EQ(editor.Chord()->GetName(), "C");
    editor.ChooseStrings(5);
    EXPECT_FALSE(editor.Chord());
}

TEST_F(ChordEditing, TheRightButtonStartsAndEndsABarre)
{
    Open("");
    editor.NewChord();
    // A reference to the editor's own shape, so the checks below see each later edit without
    // fetching it again.
    const ChordShape& chord = editor.Chord()->Shape();
    // A barre runs from the pressed string to the last one. Started on the last string it would
    // span nothing, so only a dot is set.
    editor.BarreAt({5, 1});
    EXPECT_FALSE(chord.HasBarre());
    editor.BarreAt({1, 1});
    EXPECT_EQ(chord.barre, "26");
    // With a barre from string 2, a press on index 3 moves its end to string 4, giving "24". The
    // press on string 0, below the start, only sets a dot there.
    editor.BarreAt({3, 1});
    editor.BarreAt({0, 2});
    EXPECT_EQ(chord.FormatText(), "C 21o1o1 24 0 117171");

    EXPECT_EQ(PlaceBarre(chord)->top, 66);
    editor.ShiftPosition(3);
    // Away from the nut the barre is drawn 8 pixels lower.
    EXPECT_EQ(PlaceBarre(chord)->top, 74);

    // Removing the dot where the barre starts removes the barre as well, and that string's finger
    // goes back to 7.
    editor.ToggleStop({1, 1});
    EXPECT_EQ(chord.FormatText(), "C 2oo1o1 00 3 177171");
}

TEST_F(ChordEditing, TheRightButtonOnTheLastStringWithoutABarreOnlyMovesItsDot)
{
    Open("G; 6; 1; 32ooo3; 0; 217773;\n");
    ASSERT_FALSE(editor.CanInsert());
    // Unlike ToggleStop, this leaves a dot that is already at the pressed fret, so the chord stays
    // unchanged.
    editor.BarreAt({5, 3});
    EXPECT_FALSE(editor.CanInsert()) << "the dot that is there already";
    EXPECT_EQ(editor.Chord()->Shape().FormatText(), "G 32ooo3 00 0 217773");
    editor.BarreAt({5, 2});
    EXPECT_TRUE(editor.CanInsert());
    EXPECT_EQ(editor.Chord()->Shape().FormatText(), "G 32ooo2 00 0 217773");
}

TEST_F(ChordEditing, AVariantThatTheCountPromisesAndTheFileLacksIsReported)
{
    // Two records make a count of 2, but their numbers are 1 and 3. Number 2 is within the count
    // and is looked up in vain, while 3 exceeds the count and falls back to 1.
    Open("Am; 6; 1; xo221o; 0; 772317; \"one\"\nAm; 6; 3; 5775oo; 0; 134277; \"three\"\n");
    ASSERT_EQ(editor.Choice().variants, 2);
    prompts.messages.clear();
    editor.ChooseVariant(2);
    EXPECT_THAT(prompts.messages, ElementsAre("Selected chord is not present. Verify file's integrity"));
    EXPECT_THAT(prompts.captions, ElementsAre("Search problem"));
    EXPECT_TRUE(!editor.Chord() && editor.Comment().empty() && !editor.CanInsert());
    editor.ChooseVariant(3);
    EXPECT_EQ(std::pair(editor.Choice().variant, editor.Comment()), std::pair(1, std::string("one")))
        << "a variant above the count is the first";
}

TEST(FretDiagram, CentresItsStringsAndFindsTheRowAndStringUnderAPress)
{
    struct Case {
        int strings;
        std::vector<int> xs;
    };
    // Strings lie 32 pixels apart. Four are centred on x = 216, as six are from 136 to 296; five
    // cannot be on the same grid and stand half a step to the right.
    for (const auto& [strings, xs] : {Case{4, {168, 200, 232, 264}}, Case{5, {168, 200, 232, 264, 296}}}) {
        const ChordShape chord{.name = "C", .frets = std::string(strings, kOpen)};
        std::vector<int> placed;
        for (int string = 0; string < strings; ++string)
            placed.push_back(StringX(chord, string));
        EXPECT_EQ(placed, xs) << strings;
    }
    const ChordShape six{.name = "C", .frets = "oooooo"};
    struct Press {
        int x;
        int y;
        std::optional<Stop> stop;
    };
    // A press belongs to a string less than 16 pixels away: 151 is still string 0, 152 is none,
    // 153 is string 1. Frets lie 40 pixels apart from the nut at 84, so the first row takes 85 to
    // 123 and the fifth ends at 283.
    for (const auto& [x, y, stop] : {
             Press{136 - 15, 85, Stop{0, 1}},
             {136 + 15, 123, Stop{0, 1}},
             {136 + 17, 100, Stop{1, 1}},
             {152, 100, std::nullopt},  // halfway between two strings
             {296, 283, Stop{5, 5}},
             {232, 124, std::nullopt},  // on a fret
             {232, 84, std::nullopt},   // on the nut
             {232, 290, std::nullopt},  // below the board
             {312, 100, std::nullopt},  // right of the last string
         })
        EXPECT_EQ(StopAt(six, x, y), stop) << x << "," << y;
}

TEST_F(ChordEditing, ABarreStartedBelowAnEndThatTheFileGaveKeepsThatEnd)
{
    // The field 0503 gives a barre with no start, the end 5 and position 3. The press supplies
    // start 2 and keeps 5, where a new barre would end at 6.
    Open("C; 6; 1; x32o1o; 0503; 732717;\n");
    ASSERT_EQ(editor.Chord()->GetBarreTo(), '5');
    editor.BarreAt({1, 1});
    EXPECT_EQ(std::string({editor.Chord()->GetBarreFrom(), editor.Chord()->GetBarreTo()}), "25");
}

TEST(ChordsFile, TakesEveryLineThatNamesOneToNineStrings)
{
    struct Case {
        const char* line;
        const char* frets;
        const char* fingers;
    };
    // The number of strings rules the length: longer frets and fingers are cut, shorter frets are
    // filled with o and shorter fingers with 7. For three strings, "x" and "12" become "xoo" and
    // "127".
    for (const auto& [line, frets, fingers] : {
             Case{"Am; 6; 1; xo221o55; 0; 77231777;", "xo221o", "772317"},
             Case{"X; 6; 1; xo2a6o; 0; 7;", "xo2a6o", "777777"},
             Case{"X; 3; 1; x; 0; 12;", "xoo", "127"},
             Case{"X; 9; 1; 123456789; 0; 123456789;", "123456789", "123456789"},
         }) {
        const auto record = ParseChordRecord(line);
        ASSERT_TRUE(record) << line;
        EXPECT_EQ(record->shape.frets, frets) << line;
        EXPECT_EQ(record->shape.fingers, fingers) << line;
        EXPECT_EQ(ParseChordRecord(FormatChordRecord(*record))->shape, record->shape) << line;
    }
    for (const char* refused :
         {"", "X; 0; 1; ; 0; ;", "X; 10; 1; oooooooooo; 0; 7777777777;", "DELETED       DELETED       DELETED"})
        EXPECT_FALSE(ParseChordRecord(refused)) << refused;
}

TEST(ChordsFile, TakesTheFirstTwoCharactersOfTheBarreFieldAsTheBarre)
{
    using namespace std::string_literals;
    // What follows the first two characters is the position, and a missing character counts as 0:
    // "5" gives barre "50" at position 0. With a 0 at either end there is no barre.
    for (const auto& [field, barre, position] : {std::tuple{"0;", "00", 0},
                                                 {"1503;", "15", 3},
                                                 {"1003;", "10", 3},
                                                 {"0603;", "06", 3},
                                                 {"0012;", "00", 12},
                                                 {"5;", "50", 0}}) {
        const auto record = ParseChordRecord("X; 6; 1; oooooo; "s + field + " 777777;");
        ASSERT_TRUE(record) << field;
        EXPECT_EQ(std::tie(record->shape.barre, record->shape.position), std::tuple(barre, position)) << field;
        EXPECT_FALSE(record->shape.HasBarre() && record->shape.barre != "15") << field;
        EXPECT_EQ(ParseChordRecord(FormatChordRecord(*record))->shape, record->shape) << field;
    }
}

TEST(ChordsFile, WritesEveryByteItRead)
{
    using namespace std::string_literals;
    // The literal is split after \0 because the digits 23 would otherwise join the escape as \023.
    // The s suffix keeps the length, so the text does not end at the first null byte.
    const auto record = ParseChordRecord("E\xB0; 6; 2; o221oo; 1503; 7\0"
                                         "23777; \"with \0 inside\""s);
    ASSERT_TRUE(record);
    // Seven fingers were given for six strings, so the last is cut; the explicit length carries
    // the null byte.
    EXPECT_EQ(record->shape.fingers, std::string("7\0"
                                                 "23777",
                                                 6));
    const auto again = ParseChordRecord(FormatChordRecord(*record));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->shape, record->shape);
    EXPECT_EQ(std::tie(again->variant, again->comment), std::tie(record->variant, record->comment));
    EXPECT_EQ(ChordShape::FromText(record->shape.FormatText()), record->shape);
}

TEST_F(ChordEditing, AppendsToTheFileBehindALink)
{
    const Path target = folder / "kept.dat";
    // Without its final newline, the target shows whether the appended chord starts a new line and
    // leaves the old record whole.
    ASSERT_TRUE(WriteFile(target, std::string(kAmLine).substr(0, std::strlen(kAmLine) - 1)));
    std::filesystem::create_symlink(target, path);
    editor.Open(path);
    InsertNew("G");

    // The insert must write through the link; replacing the path by a new file would leave the
    // target without the chord.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ChordsFile(target).GetNames(6, "G").size(), 1u);
    EXPECT_EQ(ChordsFile(target).GetVariants(6, "Am").at(0).comment, "first");
}

TEST_F(ChordEditing, AFileThatAnotherProgramSavedAnewOrRemovedMeanwhileGetsTheChord)
{
    Open(kAmLine);
    // A text editor saves a copy with one more line in place of the file.
    const Path copy = folder / "copy.dat";
    ASSERT_TRUE(WriteFile(copy, std::string(kAmLine) + "C; 6; 1; x32o1o; 0; 732717; \"by hand\"\n"));
    // The path now names another file than the one opened. Writing to a file kept open since then
    // would lose the chord.
    std::filesystem::rename(copy, path);
    InsertNew("G");

    EXPECT_THAT(prompts.messages, testing::IsEmpty());
    const ChordsFile saved(path);
    EXPECT_EQ(saved.GetNames(6, "G").size(), 1u) << "the chord is in the file that the path names";
    EXPECT_EQ(saved.GetVariants(6, "C").at(0).comment, "by hand") << "and so is what the other program saved";
    // C was never entered in the editor, so its presence shows that the insert read the file
    // again.
    EXPECT_EQ(editor.Choice().tonics, (std::vector<std::string>{"A", "C", "G"})) << "the lists show that file";

    std::filesystem::remove(path);
    editor.ChooseStrings(6);
    EXPECT_FALSE(std::filesystem::exists(path)) << "looking at the chords makes no file";
    InsertNew("D");
    EXPECT_EQ(ChordsFile(path).GetNames(6, "D").size(), 1u);
    // The new file holds D alone; the chords listed before the removal are not written back.
    EXPECT_EQ(editor.Choice().tonics, (std::vector<std::string>{"D"}));
}

TEST(Unforeseen, IsToldUnderTheProgramsTitle)
{
    RecordedPrompts prompts;
    const auto show = [](auto thrown) {
        try {
            throw thrown;
        } catch (...) {
            // Takes no argument and finds the exception being handled, so it must be called inside
            // a catch block. A standard exception shows its own text, and the int a fixed one.
            ShowUnforeseen();
        }
    };
    show(std::runtime_error("no room left"));
    show(42);
    EXPECT_THAT(prompts.messages, ElementsAre("no room left", "Unknown exception"));
    EXPECT_THAT(prompts.captions, ElementsAre("Chord Editor", "Chord Editor"));
    EXPECT_THAT(prompts.icons, ElementsAre(Icon::Error, Icon::Error));
}

}  // namespace
}  // namespace fretmap
