/*
 * Checks how chord diagram records are read from a text file with fields parted by semicolons.
 * Each test writes its text through the fixture into a temporary folder and opens a DitaFile on
 * it. ReadCorde and GoToRecord share one reading place: GoToRecord sets it and the next ReadCorde
 * reads the record found there. The queries for tonics, names and variants are asked of one object
 * in turn, and their results do not depend on that order.
 */
#include "symbols/dita_file.h"

#include "base/files.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace partora {
namespace {

using testing::ElementsAre;

constexpr const char* kDeleted = "DELETED       DELETED       DELETED\n";

class ChordDiagramFile : public testing::Test {
protected:
    Path Put(const std::string& text)
    {
        // The name is the same at each call, so a second Put in one test replaces the text of the
        // first.
        const Path path = folder / "chords.dat";
        EXPECT_TRUE(WriteFile(path, text));
        return path;
    }

    TemporaryFolder folder;
};

TEST_F(ChordDiagramFile, ReadsARecordWithItsVariantAndComment)
{
    DitaFile file(Put("Am;  6;  1;  xo221o;  0;  772317;  \"first\"\n"
                      "F?2m?0; 6; 2; 133211; 1501; 134111; \"barre\"\n"));
    int variant = 0;
    std::string comment;
    const std::unique_ptr<DitaCorde> am = file.ReadCorde(&variant, &comment);
    ASSERT_TRUE(am);
    EXPECT_EQ(am->GetShape(), (ChordShape{"Am", "xo221o", "00", 0, "772317"}));
    EXPECT_EQ(variant, 1);
    EXPECT_EQ(comment, "first");

    const std::unique_ptr<DitaCorde> second = file.ReadCorde();
    ASSERT_TRUE(second);
    // A question mark and a digit stand for a sign: ?2 is read as # and ?0 as the byte B0. The
    // fifth field, 1501, is split into "15" and position 1, while the 0 of the record before gave
    // "00" and 0.
    EXPECT_EQ(second->GetShape(), (ChordShape{"F#m\xB0", "133211", "15", 1, "134111"}));
    EXPECT_EQ(second->GetTonic(), "F#");
    EXPECT_EQ(DitaCorde(second->FormatText()).GetShape(), second->GetShape()) << "a command carries it whole";
    EXPECT_EQ(file.IsEnd(), 1);
    EXPECT_FALSE(file.ReadCorde());
}

TEST_F(ChordDiagramFile, SkipsDeletedRecordsWhenItLooksForOne)
{
    DitaFile file(Put(std::string(kDeleted) + "\nC; 6; 1; x32o1o; 0; 732717;\nD; 6; 1; xxo232; 0; 777132;\n"));
    int variant = 5;
    std::string comment = "kept";
    const std::unique_ptr<DitaCorde> deleted = file.ReadCorde(&variant, &comment);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->GetShape(), (ChordShape{DitaFile::kDeletedName, "", "", 0, ""}));
    EXPECT_EQ(variant, 5) << "a deleted record gives no variant";
    EXPECT_EQ(comment, "kept") << "nor a comment";
    const Extents oneString = deleted->GetExtents();
    EXPECT_EQ(oneString.left, -7) << "one string, at the nut";
    EXPECT_EQ(oneString.right, 7);
    EXPECT_FALSE(file.ReadCorde(&variant, &comment)) << "an empty line";
    EXPECT_EQ(variant, 5);
    EXPECT_EQ(comment, "kept");

    // Records are counted from 0 without the deleted and the empty line, so C on the third line is
    // record 0, D is record 1, and 2 is past the last.
    ASSERT_EQ(file.GoToRecord(0), 0);
    EXPECT_EQ(file.ReadCorde()->GetShape().name, "C");
    ASSERT_EQ(file.GoToRecord(1), 0);
    EXPECT_EQ(file.ReadCorde()->GetShape().name, "D");
    EXPECT_EQ(file.GoToRecord(2), -1);

    DitaFile single(Put("E; 6; 1; o221oo; 0; 723177;\n"));
    ASSERT_EQ(single.GoToRecord(0), 0);
    EXPECT_EQ(single.IsEnd(), 0);
    EXPECT_EQ(single.ReadCorde()->GetShape().name, "E");
}

TEST_F(ChordDiagramFile, AnswersTonicsNamesAndVariantsOfANumberOfStrings)
{
    DitaFile file(Put("Am; 6; 1; xo221o; 0; 772317; \"a\"\n"
                      "C; 6; 1; x32o1o; 0; 732717;\n" +
                      std::string(kDeleted) +
                      "Am; 6; 2; 577555; 1505; 134111; \"b\"\n"
                      "Am7; 6; 1; xo2o1o; 0; 772717;\n"
                      "Bb; 6; 1; x13331; 2501; 713141;\n"
                      "Am; 4; 1; 2oo3; 0; 2773;\n"));
    std::vector<std::string> tonics;
    // The six-string names give the tonics A, C, A, A and Bb; one met again is not repeated, and
    // the order is that of first appearance.
    EXPECT_EQ(file.GetTonics(6, tonics), 3);
    EXPECT_THAT(tonics, ElementsAre("A", "C", "Bb"));
    EXPECT_EQ(file.CountTonics(4), 1);

    std::vector<std::string> names;
    EXPECT_EQ(file.GetNames(6, "A", names), 2);
    EXPECT_THAT(names, ElementsAre("Am", "Am7")) << "the first variants only";
    EXPECT_EQ(file.CountNames(6, "a"), 0) << "tonics are told apart by case";

    std::vector<std::string> comments;
    std::vector<int> variants;
    std::vector<DitaCorde> diagrams;
    EXPECT_EQ(file.GetVariants(6, "Am", &comments, &variants, &diagrams), 2);
    EXPECT_THAT(comments, ElementsAre("a", "b"));
    EXPECT_THAT(variants, ElementsAre(1, 2));
    ASSERT_EQ(diagrams.size(), 2U);
    EXPECT_EQ(diagrams[1].GetShape().position, 5);
    EXPECT_EQ(file.CountVariants(6, "Am"), 2);

    // Arguments that name nothing.
    EXPECT_EQ(file.CountTonics(0), -1);
    // An argument that cannot be used gives -1, which tells it from a search without a match, such
    // as the 0 for the tonic "a" above.
    EXPECT_EQ(file.CountNames(6, ""), -1);
    EXPECT_EQ(file.CountVariants(6, ""), -1);
    EXPECT_EQ(file.GetVariants(6, "Am", nullptr, &variants, &diagrams), -1);
    EXPECT_EQ(file.GetVariants(6, "Am", &comments, nullptr, nullptr), -1);
}

TEST_F(ChordDiagramFile, IsNeverCreatedAndIsReadWhereItMayNotBeChanged)
{
    const Path missing = folder / "none.dat";
    DitaFile file(missing);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(FileExists(missing));
    EXPECT_EQ(file.IsEnd(), -1);
    EXPECT_EQ(file.GoToRecord(0), -1);
    // On a file that is not open a count gives 0, while IsEnd and GoToRecord give -1.
    EXPECT_EQ(file.CountTonics(6), 0);
    EXPECT_FALSE(file.ReadCorde());

    const Path shipped = Put("G; 6; 1; 32ooo3; 0; 217774;\n");
    std::filesystem::permissions(shipped, std::filesystem::perms::owner_read);
    // The object whose first path could not be opened takes another one here.
    EXPECT_EQ(file.Open(shipped), 0);
    EXPECT_EQ(file.CountNames(6, "G"), 1);
    file.Close();
    EXPECT_EQ(file.IsEnd(), -1);
}

}  // namespace
}  // namespace partora
