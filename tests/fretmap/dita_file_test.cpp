/*
 * Exercises DitaFile and DitaCorde on small chord files that are written into temporary folders. A
 * DitaFile keeps one position that its calls share: GoToRecord and FindVariant move it to a
 * record, and the next ReadCorde returns that record and steps on, so the checks depend on the
 * order of the calls. WriteCorde chooses the variant number itself, and its result is checked in
 * the bytes of the file or by searching and reading again. Two tests change the disk below the
 * file: on one a second process writes at the same moment, the other is full.
 */
#include "fretmap/dita_file.h"

#include "base/service.h"
#include "base/text.h"
#include "support/small_disk.h"

#include <chrono>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fretmap {
namespace {

using namespace partora;
using namespace std::string_literals;
using testing::ElementsAre;

// Six lines, but four numbered records: the deleted line and the one with zero strings are not
// counted. Record 0 is the first Am, 1 the Am of variant 3, 2 the C and 3 the Bb. Variant 2 of Am
// is free, and the tests of searching and writing rely on that gap.
constexpr const char* kChords = "DELETED       DELETED       DELETED\n"
                                "Am; 6; 1; xo221o; 0; 772317; \"first\"\n"
                                "X; 0; 1; ; 0; ;\n"
                                "Am; 6; 3; 133111; 1605; 134111; \"high\"\n"
                                "C; 6; 1; x32o1o; 0; 732717;\n"
                                "Bb; 4; 1; 1333; 1401; 1234;\n";

// An empty optional becomes "none", so that a read without a result shows as a mismatch of names
// instead of being dereferenced.
std::string NameOf(const std::optional<DitaCorde>& chord)
{
    return chord ? chord->GetName() : "none";
}

TEST(DitaFile, FindsRecordsByNumberAndByVariant)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "chords.dat", kChords));
    DitaFile file(folder / "chords.dat");
    ASSERT_TRUE(file.IsOpen());

    // Plain reading does not pass over a deleted line. It hands the line back as a chord of one
    // string named kDeletedName, whereas GoToRecord below leaves the line out of its numbering.
    const std::optional<DitaCorde> deleted = file.ReadCorde();
    ASSERT_EQ(NameOf(deleted), DitaFile::kDeletedName);
    EXPECT_EQ(deleted->GetNumStrings(), 1);
    // Spelling out std::tuple in the first element fixes the type of the list, and the other
    // braces convert to it. Number 4 is one past the last record, which gives -1 and leaves the
    // file at its end.
    for (const auto& [n, answer, name] : {std::tuple{0, 0, "Am"}, {2, 0, "C"}, {3, 0, "Bb"}, {4, -1, ""}}) {
        ASSERT_EQ(file.GoToRecord(n), answer) << n;
        if (answer == 0) {
            EXPECT_EQ(NameOf(file.ReadCorde()), name) << n;
        }
    }
    EXPECT_EQ(file.IsEnd(), 1);
    EXPECT_EQ(NameOf(file.ReadCorde()), "none");

    // The position is at the end of the file here, so the search must begin again from the start.
    // Afterwards it stands on the record found, not behind it, and the next ReadCorde returns that
    // record.
    EXPECT_EQ(file.FindVariant(6, "Am", 3), 1);
    EXPECT_EQ(file.IsEnd(), 0);
    int variant = 0;
    std::string comment;
    const std::optional<DitaCorde> high = file.ReadCorde(&variant, &comment);
    ASSERT_TRUE(high);
    // The field 1605 splits into a barre from '1' to '6' and the position 05, which GetTasto gives
    // as 5.
    EXPECT_EQ(std::tuple(variant, comment, high->GetTasto(), high->GetBarreFrom(), high->GetBarreTo()),
              std::tuple(3, "high", 5, '1', '6'));
    EXPECT_EQ(file.FindVariant(6, "Am", 2), 0);
    // The number of strings is part of the key: Am exists with variant 1, but on 6 strings, not on
    // 4.
    EXPECT_EQ(file.FindVariant(4, "Am", 1), 0);
}

TEST(DitaFile, ReadsADeletedLineWithoutTouchingTheCallersVariantAndComment)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "chords.dat", kChords));
    DitaFile file(folder / "chords.dat");
    // Neither 42 nor "kept" occurs in the file, so a deleted line that wrote to either would be
    // noticed. The second read then replaces both.
    int variant = 42;
    std::string comment = "kept";
    EXPECT_EQ(NameOf(file.ReadCorde(&variant, &comment)), DitaFile::kDeletedName);
    EXPECT_EQ(std::tuple(variant, comment), std::tuple(42, "kept"));
    EXPECT_EQ(NameOf(file.ReadCorde(&variant, &comment)), "Am");
    EXPECT_EQ(std::tuple(variant, comment), std::tuple(1, "first"));
}

TEST(DitaFile, WritesARecordFromItsSeparateFields)
{
    const TemporaryFolder folder;
    DitaFile file(folder / "chords.dat");
    ASSERT_EQ(file.WriteCorde(6, "Am", "xo221o", "00", 3, "772317", "c"), 0);
    // Name and number of strings equal those of the record above, so this one becomes variant 2.
    // Barre "00" with position 0 shrinks to a single 0, while position 3 above gives 0003 and
    // barre "14" with position 12 below gives 1412.
    ASSERT_EQ(file.WriteCorde(6, "Am", "xo221o", "00", 0, "772317", ""), 0);
    // Names are written as they stand, escapes and all.
    ASSERT_EQ(file.WriteCorde(4, "G?2", "oooo", "14", 12, "1111", ""), 0);
    EXPECT_EQ(ReadFile(folder / "chords.dat"),
              "Am;                   6;  1;  xo221o;       0003; 772317;       \"c\"\n"
              "Am;                   6;  2;  xo221o;       0;    772317;       \"\"\n"
              "G?2;                  4;  1;  oooo;         1412; 1111;         \"\"\n");
}

TEST(DitaFile, FindsNoVariantInADeletedLine)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "chords.dat", "C; 6; 1; x32o1o; 0; 732717;\nDELETED       DELETED       DELETED\n"));
    DitaFile file(folder / "chords.dat");
    // One string and kDeletedName are just what ReadCorde reports for a deleted line, so a search
    // that merely compared them would take the line for a record.
    EXPECT_EQ(file.FindVariant(1, DitaFile::kDeletedName, 1), 0);
}

TEST(DitaFile, PassesOverARecordNamedAsADeletedOneWhereverItComesFrom)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "chords.dat", "ISDELETED; 1; 1; o; 0; 7;\nC; 6; 1; x32o1o; 0; 732717;\n"));
    DitaFile file(folder / "chords.dat");
    // The first line is well formed and has one string, yet its name alone keeps it out of the
    // numbering. Record 0 is therefore the C, and record 1 is already past the end.
    ASSERT_EQ(file.GoToRecord(0), 0);
    EXPECT_EQ(NameOf(file.ReadCorde()), "C");
    EXPECT_EQ(file.GoToRecord(1), -1);
    EXPECT_EQ(file.CountVariants(1, DitaFile::kDeletedName), 0);
}

TEST(DitaFile, CountsAndListsWithTheirCodes)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "chords.dat", kChords));
    DitaFile file(folder / "chords.dat");
    std::vector<std::string> listed;
    // The two variants of Am give one tonic, and Bb is missing because it has 4 strings.
    EXPECT_EQ(file.GetTonics(6, listed), 2);
    EXPECT_THAT(listed, ElementsAre("A", "C"));
    EXPECT_EQ(file.GetNames(6, "A", listed), 1);
    EXPECT_THAT(listed, ElementsAre("Am"));
    // The whole list is evaluated, in order, before the first comparison. An answer of -1 means a
    // refused question, with 0 strings or an empty name; 0 means a proper question that matched
    // nothing. The refused GetTonics and GetNames must not clear the list, which still holds Am
    // from the call above.
    for (const auto& [count, expected] : {std::pair{file.CountTonics(6), 2},
                                          {file.CountTonics(4), 1},
                                          {file.CountTonics(5), 0},
                                          {file.CountTonics(0), -1},
                                          {file.GetTonics(0, listed), -1},
                                          {file.CountNames(6, "A"), 1},
                                          {file.CountNames(6, "Bb"), 0},
                                          {file.CountNames(0, "A"), -1},
                                          {file.CountNames(6, ""), -1},
                                          {file.GetNames(6, "", listed), -1},
                                          {file.CountVariants(6, "Am"), 2},
                                          {file.CountVariants(6, "Bb"), 0},
                                          {file.CountVariants(0, "Am"), -1},
                                          {file.CountVariants(6, ""), -1}})
        EXPECT_EQ(count, expected);
    EXPECT_THAT(listed, ElementsAre("Am")) << "a refused query leaves the list as it was";
}

TEST(DitaFile, WritesTheLowestFreeVariantAndWithoutAStreamAnswersMinusOne)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "chords.dat", kChords));
    DitaFile file(folder / "chords.dat");
    const DitaCorde am("Am", 6, "xo221o", "00", 0, "772317");
    // Variants 1 and 3 of Am are taken, so the record fills the gap at 2 rather than becoming 4.
    ASSERT_EQ(file.WriteCorde(am, "second"), 0);
    EXPECT_EQ(file.FindVariant(6, "Am", 2), 1);
    std::string comment;
    EXPECT_EQ(file.ReadCorde(nullptr, &comment), am);
    EXPECT_EQ(comment, "second");

    // A new file is created empty, and its first record is variant 1.
    DitaFile fresh(folder / "new.dat");
    EXPECT_EQ(fresh.CountTonics(6), 0);
    EXPECT_EQ(fresh.GoToRecord(0), -1);
    ASSERT_EQ(fresh.WriteCorde(am, ""), 0);
    EXPECT_EQ(fresh.FindVariant(6, "Am", 1), 1);

    // A line that begins with a zero byte ends the file for its readers.
    ASSERT_TRUE(WriteFile(folder / "cut.dat", "C; 6; 1; x32o1o; 0; 732717;\n"s + '\0' + "rest\n"));
    DitaFile cut(folder / "cut.dat");
    // The record in front of the zero byte still counts; only what follows is cut off.
    EXPECT_EQ(cut.CountTonics(6), 1);
    EXPECT_EQ(cut.GoToRecord(1), -1);

    std::vector<std::string> listed;
    // The path is the folder itself, which cannot be opened for writing as a file, so this object
    // has no stream.
    DitaFile none(folder.GetPath());
    EXPECT_FALSE(none.IsOpen());
    EXPECT_EQ(std::tuple(none.IsEnd(), none.GoToRecord(0), none.FindVariant(6, "Am", 1), none.WriteCorde(am, "")),
              std::tuple(-1, -1, -1, -1));
    EXPECT_FALSE(none.ReadCorde());
    // Without a stream the counts answer 0, unlike the -1 of the calls above. A caller cannot tell
    // a file that did not open from an empty one by them and has to ask IsOpen.
    EXPECT_EQ(std::tuple(none.CountTonics(6), none.CountNames(6, "A"), none.GetNames(6, "A", listed),
                         none.CountVariants(6, "Am")),
              std::tuple(0, 0, 0, 0));
    // An object whose first opening failed can be given another path. The record is found while
    // fresh still has the file open, so WriteCorde must have passed its bytes to the system before
    // returning.
    ASSERT_TRUE(none.Open(folder / "new.dat"));
    EXPECT_EQ(none.FindVariant(6, "Am", 1), 1);
    none.Close();
    EXPECT_EQ(none.IsEnd(), -1);
}

TEST(DitaFile, WritesEachFieldInItsColumnsAndReadsTheLineBack)
{
    const TemporaryFolder folder;
    DitaFile file(folder / "chords.dat");
    ASSERT_TRUE(file.IsOpen());
    struct Case {
        DitaCorde chord;
        const char* comment;
        const char* line;
    };
    const Case cases[] = {
        {DitaCorde("Am", 6, "xo221o", "00", 0, "772317"), "at the nut",
         "Am;                   6;  1;  xo221o;       0;    772317;       \"at the nut\""},
        {DitaCorde("Am", 6, "xo221o", "00", 3, "772317"), "",
         "Am;                   6;  2;  xo221o;       0003; 772317;       \"\""},
        {DitaCorde("Bb", 6, "x1333x", "25", 1, "713447"), "barre",
         "Bb;                   6;  1;  x1333x;       2501; 713447;       \"barre\""},
    };
    // The order of the cases matters: both Am chords share name and number of strings, and they
    // receive variants 1 and 2 in the order in which they are written.
    for (const Case& written : cases)
        ASSERT_EQ(file.WriteCorde(written.chord, written.comment), 0);
    const std::optional<std::string> text = ReadFile(folder / "chords.dat");
    ASSERT_TRUE(text);
    const auto lines = SplitLines(*text);
    ASSERT_EQ(lines.size(), std::size(cases));
    // One return to the start is enough, since each ReadCorde leaves the position at the following
    // line and turn i of the loop reads record i.
    ASSERT_EQ(file.GoToRecord(0), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], cases[i].line);
        std::string comment;
        EXPECT_EQ(file.ReadCorde(nullptr, &comment), cases[i].chord) << cases[i].line;
        EXPECT_EQ(comment, cases[i].comment);
    }
    EXPECT_TRUE(text->ends_with("\"barre\"\n"));

    // A double quote would end the comment early, so it is written as a single one.
    ASSERT_EQ(file.WriteCorde(cases[0].chord, "the \"open\" A"), 0);
    std::string comment;
    // The loop above used up variants 1 and 2 of Am, so the chord with the quotes is variant 3.
    ASSERT_EQ(file.FindVariant(6, "Am", 3), 1);
    ASSERT_TRUE(file.ReadCorde(nullptr, &comment));
    EXPECT_EQ(comment, "the 'open' A");
}

TEST(DitaFile, ReadsTheFieldsOfALineByTheirTokens)
{
    struct Case {
        const char* line;
        const char* name;  ///< none when the line gives no record
        // Both ends in one string, first from and then to; "00" is what a line without a barre
        // gives.
        const char* barre = "00";
        int position = 0;
        const char* comment = "";
    };
    // A reader keeps 98 bytes of a line; here 29 of them come before the comment.
    const std::string longLine = "C; 6; 1; x32o1o; 0; 732717; \"" + std::string(100, 'c') + "\"";
    const std::string keptComment(69, 'c');
    // The first two digits of the barre field are the barre and the rest is the position: 1612
    // gives "16" and 12, a lone 0 gives "00" and 0. Tabs separate as well as spaces, and a seventh
    // fret on 6 strings does not spoil the line. A comment without its closing quote runs to the
    // end of the line, and text after a closing quote is ignored. With 0 or 10 strings there is no
    // record.
    for (const Case& read : {
             Case{"E; 6; 1; o221oo; 0; 723177;", "E"},
             {"F; 6; 1; 1332111; 1003; 134211;", "F", "10", 3},
             {"F;\t6;\t1;\t133211;\t1003;\t134211;", "F", "10", 3},
             {"F; 6; 1; 133211; 0603; 134211;", "F", "06", 3},
             {"F; 6; 1; 133211; 1612; 134211;", "F", "16", 12},
             {"B?1?0; 6; 1; x1212x; 0; 713247; \"half", "Bb\xB0", "00", 0, "half"},
             {"G?2; 6; 1; 1332111; 0; 134211; \"a\" \"b\"", "G#", "00", 0, "a"},
             {"X; 0; 1; oooooo; 0; 777777;", nullptr},
             {"X; 10; 1; oooooo; 0; 777777;", nullptr},
             {"", nullptr},
             {longLine.c_str(), "C", "00", 0, keptComment.c_str()},
         }) {
        const TemporaryFolder folder;
        ASSERT_TRUE(WriteFile(folder / "chords.dat", std::string(read.line) + "\n"));
        DitaFile file(folder / "chords.dat");
        std::string comment;
        const std::optional<DitaCorde> chord = file.ReadCorde(nullptr, &comment);
        if (!read.name) {
            EXPECT_FALSE(chord) << read.line;
            continue;
        }
        ASSERT_TRUE(chord) << read.line;
        EXPECT_EQ(chord->GetName(), read.name);
        EXPECT_EQ(std::string({chord->GetBarreFrom(), chord->GetBarreTo()}), read.barre) << read.line;
        EXPECT_EQ(chord->GetTasto(), read.position) << read.line;
        EXPECT_EQ(comment, read.comment) << read.line;
        EXPECT_EQ(file.IsEnd(), 1) << "the rest of a long line is no line of its own: " << read.line;
    }
}

TEST(DitaFile, DecodesTheEscapesOfAStoredName)
{
    for (const auto& [stored, name] : {std::pair{"B?1?0", "Bb\xB0"},
                                       {"F?2m", "F#m"},
                                       {"C?07", "C\xB0"
                                                "7"},
                                       {"Am", "Am"},
                                       {"??0", "??0"},
                                       {"E?1?", "Eb?"}})
        EXPECT_EQ(DitaFile::DecodeName(stored), name) << stored;
}

TEST(DitaFile, GivesANewRecordTheFirstFreeVariantAndSkipsDeletedLinesAtTheStart)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "chords.dat", "DELETED       DELETED       DELETED\n"
                                                 "DELETED       DELETED       DELETED\n"
                                                 "Am; 6; 1; xo221o; 0; 772317;\n"
                                                 "Am; 6; 3; 133111; 1605; 134111;\n"));
    DitaFile file(folder / "chords.dat");
    ASSERT_EQ(file.GoToRecord(0), 0);
    EXPECT_EQ(NameOf(file.ReadCorde()), "Am");
    // The frets differ from both stored chords, but name and number of strings alone decide the
    // numbering. With 1 and 3 taken, the new record gets 2.
    ASSERT_EQ(file.WriteCorde(DitaCorde("Am", 6, "x02210", "00", 0, "772317"), ""), 0);
    EXPECT_EQ(file.FindVariant(6, "Am", 2), 1);
    EXPECT_EQ(file.CountVariants(6, "Am"), 3);
}

/// A disk on which another editor adds a chord to the file at the moment this one is about to write its own.
class AnotherEditorMeanwhile : public Disk {
public:
    explicit AnotherEditorMeanwhile(Path path) : m_path(std::move(path)) {}
    // Waiting here keeps the child from using the file after the test's folder is gone, even when
    // a failed assertion leaves the test early.
    ~AnotherEditorMeanwhile() override { Await(std::chrono::minutes(1)); }

    bool Write(std::FILE* file, std::string_view bytes) override
    {
        // The exchange lets only the first write fork. The child inherits m_started as true and
        // has 0 in m_other, so a Write in the child neither forks again nor waits.
        if (!std::exchange(m_started, true) && (m_other = fork()) == 0) {
            // The child opens the path itself, because a stream inherited through fork would share
            // its file offset with the parent.
            DitaFile other(m_path);
            // Leaving by _exit skips destructors and the stdio buffers copied from the parent, and
            // keeps the child from running the remaining tests again. The exit status tells Await
            // whether the chord was written.
            _exit(other.WriteCorde(DitaCorde("C", 6, "x32o1o", "00", 0, "732717"), "other") == 0 ? 0 : 1);
        }
        // An editor that waits for this one to finish its write is not waited for here.
        Await(std::chrono::milliseconds(300));
        return Disk::Write(file, bytes);
    }

    /// Whether the other editor has ended, having written its chord.
    bool Await(std::chrono::steady_clock::duration longest)
    {
        const auto until = std::chrono::steady_clock::now() + longest;
        while (m_other > 0 && !m_ended && std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(m_other, &status, WNOHANG) == m_other)
                m_ended = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : -1;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return m_ended == 1;
    }

private:
    Path m_path;
    bool m_started = false;
    pid_t m_other = -1;
    // 0 until the child has been collected, then 1 for exit status 0 and -1 for any other end.
    int m_ended = 0;
    // Declared last, so the other members have their values before this disk is provided and
    // outlive the time in which it is.
    Provide<Disk> m_installed{*this};
};

TEST(DitaFile, TwoEditorsAddingChordsAtOnceKeepBothUnderVariantsOfTheirOwn)
{
    const TemporaryFolder folder;
    const Path path = folder / "chords.dat";
    ASSERT_TRUE(WriteFile(path, kChords));
    {
        DitaFile file(path);
        AnotherEditorMeanwhile other(path);
        ASSERT_EQ(file.WriteCorde(DitaCorde("C", 6, "x32o1o", "00", 0, "732717"), "this"), 0);
        // The child may have been held up until the write above was finished, so it gets a
        // generous limit here, and its own success is checked too.
        ASSERT_TRUE(other.Await(std::chrono::minutes(1)));
    }
    DitaFile file(path);
    EXPECT_EQ(file.CountVariants(6, "Am"), 2) << "what stood there before is kept";
    std::vector<std::string> comments;
    std::vector<int> variants;
    // The C already in the file is variant 1 with an empty comment; the two new ones hold 2 and 3
    // in either order. Had both editors chosen the same number, one of these searches would find
    // nothing.
    for (int variant = 1; variant <= 3; ++variant) {
        ASSERT_EQ(file.FindVariant(6, "C", variant), 1) << variant;
        std::string comment;
        ASSERT_TRUE(file.ReadCorde(nullptr, &comment));
        comments.push_back(comment);
    }
    EXPECT_EQ(file.CountVariants(6, "C"), 3);
    EXPECT_THAT(comments, testing::UnorderedElementsAre("", "this", "other"));
}

TEST(DitaFile, AChordThatAFullDiskRefusesLeavesTheFileAsItWasAndComesBackNoLater)
{
    const TemporaryFolder folder;
    RunOnSmallDisk(folder.GetPath(), 64 << 10, [&] {
        // A file that fills its blocks to the last byte, so that a chord more needs a block of its own.
        std::string chords = kChords;
        // The text of the line has 15 characters and its newline is one more, hence the 16 taken
        // off to reach 4096 bytes in all. With zero strings the line counts as no record.
        chords += "X; 0; 1; ; 0; ;" + std::string(4096 - chords.size() - 16, ' ') + "\n";
        const Path path = folder / "chords.dat";
        ASSERT_TRUE(WriteFile(path, chords));
        DitaFile file(path);
        FillDisk(folder / "filler");
        const DitaCorde g("G", 6, "32ooo3", "00", 0, "217773");
        EXPECT_EQ(file.WriteCorde(g, "refused"), -1);
        EXPECT_EQ(ReadFile(path), chords);

        std::filesystem::remove(folder / "filler");
        EXPECT_EQ(file.CountVariants(6, "G"), 0);
        // Bytes of the refused chord left in a buffer would come out with this write or at Close
        // below. The file must therefore hold just the old text and one new line, with variant 1.
        ASSERT_EQ(file.WriteCorde(g, "taken"), 0);
        const std::string taken = chords + FormatChordRecord({g.Shape(), 1, "taken"}) + "\n";
        EXPECT_EQ(ReadFile(path), taken);
        file.Close();
        EXPECT_EQ(ReadFile(path), taken);
    });
}

TEST(DitaFile, ListsAtMostTwelveTonics)
{
    const TemporaryFolder folder;
    std::string lines;
    // Thirteen tonics, of which the list keeps the first twelve: it ends with B, and C# finds no
    // room. CountTonics stops at the same limit.
    for (const char* tonic : {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B", "C#"})
        lines += std::string(tonic) + "; 4; 1; oooo; 0; 7777;\n";
    ASSERT_TRUE(WriteFile(folder / "chords.dat", lines));
    DitaFile file(folder / "chords.dat");
    std::vector<std::string> tonics;
    EXPECT_EQ(file.GetTonics(4, tonics), 12);
    EXPECT_EQ(tonics.back(), "B");
    EXPECT_EQ(file.CountTonics(4), 12);
}

TEST(DitaCorde, CutsItsStringsAndAnswersPastTheLast)
{
    // With 4 strings, the frets "1211xx" are cut to "1211". The tonic is the letter with its sign,
    // F#.
    const DitaCorde chord("F#m7", 4, "1211xx", "14", 2, "1311");
    EXPECT_EQ(std::tuple(chord.GetNumStrings(), chord.GetName(), chord.GetTonic(), chord.GetTasto()),
              std::tuple(4, "F#m7", "F#", 2));
    EXPECT_EQ(chord.Shape().frets, "1211");
    EXPECT_EQ(chord.Shape().fingers, "1311");
    // Strings are numbered 0 to 3 here. Outside that range a fret reads as 'o' and a finger as
    // '7'.
    EXPECT_EQ(std::tuple(chord.GetFret(4), chord.GetFinger(4), chord.GetFret(-1)), std::tuple('o', '7', 'o'));

    DitaCorde edited = chord;
    // Setting a string outside 0 to 3 changes nothing, so the copy still equals its source.
    edited.SetFret(4, '3');
    edited.SetFinger(9, '2');
    EXPECT_EQ(edited, chord);
    edited.SetFret(3, 'x');
    edited.SetFinger(3, 'T');
    EXPECT_EQ(std::tuple(edited.GetFret(3), edited.GetFinger(3)), std::tuple('x', 'T'));
    EXPECT_EQ(DitaFile::DecodeName("B?1?0"), "Bb\xB0");
    // The tonic follows from the name, so a new name changes both.
    edited.SetName("G7");
    edited.SetTasto(7);
    EXPECT_EQ(std::tuple(edited.GetName(), edited.GetTonic(), edited.GetTasto()), std::tuple("G7", "G", 7));
}

TEST(DitaCorde, KeepsTheBarreFromBelowItsEnd)
{
    struct Case {
        const char* barre;
        bool first;  ///< which place is set
        char string;
        const char* expected;
    };
    // When both ends are set, from must stay below to, and a value that breaks this is dropped:
    // from '6' against "26" leaves "26", while '4' gives "46". A 0 marks an end that is not set
    // and is not compared, so "20" accepts from '8' and "06" accepts to '1'.
    for (const auto& [barre, first, string, expected] : {
             Case{"26", true, '4', "46"},
             {"26", true, '6', "26"},
             {"26", true, '8', "26"},
             {"20", true, '8', "80"},
             {"26", true, '0', "06"},
             {"26", false, '3', "23"},
             {"26", false, '2', "26"},
             {"26", false, '1', "26"},
             {"06", false, '1', "01"},
             {"26", false, '0', "20"},
         }) {
        DitaCorde chord("C", 6, "oooooo", barre, 0, "777777");
        first ? chord.SetBarreFrom(string) : chord.SetBarreTo(string);
        EXPECT_EQ(std::string({chord.GetBarreFrom(), chord.GetBarreTo()}), expected)
            << barre << (first ? " from " : " to ") << string;
    }
}

}  // namespace
}  // namespace fretmap
