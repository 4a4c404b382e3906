#include "fretmap/dita_file.h"

#include <gmock/gmock.h>

namespace fretmap {
namespace {

using namespace partora;
using namespace std::string_literals;
using testing::ElementsAre;

constexpr const char* kChords = "DELETED       DELETED       DELETED\n"
                                "Am; 6; 1; xo221o; 0; 772317; \"first\"\n"
                                "X; 0; 1; ; 0; ;\n"
                                "Am; 6; 3; 133111; 1605; 134111; \"high\"\n"
                                "C; 6; 1; x32o1o; 0; 732717;\n"
                                "Bb; 4; 1; 1333; 1401; 1234;\n";

std::string NameOf(const std::optional<ChordRecord>& record)
{
    return record ? record->shape.name : "none";
}

TEST(DitaFile, FindsRecordsByNumberAndByVariant)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "chords.dat", kChords));
    DitaFile file(folder / "chords.dat");
    ASSERT_TRUE(file.IsOpen());

    EXPECT_EQ(NameOf(file.ReadCorde()), DitaFile::kDeletedName);
    for (const auto& [n, answer, name] : {std::tuple{0, 0, "Am"}, {2, 0, "C"}, {3, 0, "Bb"}, {4, -1, ""}}) {
        ASSERT_EQ(file.GoToRecord(n), answer) << n;
        if (answer == 0) {
            EXPECT_EQ(NameOf(file.ReadCorde()), name) << n;
        }
    }
    EXPECT_EQ(file.IsEnd(), 1);
    EXPECT_EQ(NameOf(file.ReadCorde()), "none");

    EXPECT_EQ(file.FindVariant(6, "Am", 3), 1);
    EXPECT_EQ(file.IsEnd(), 0);
    const std::optional<ChordRecord> high = file.ReadCorde();
    ASSERT_TRUE(high);
    EXPECT_EQ(std::tuple(high->variant, high->comment, high->shape.position), std::tuple(3, "high", 5));
    EXPECT_EQ(file.FindVariant(6, "Am", 2), 0);
    EXPECT_EQ(file.FindVariant(4, "Am", 1), 0);
}

TEST(DitaFile, CountsAndListsWithTheirCodes)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "chords.dat", kChords));
    DitaFile file(folder / "chords.dat");
    std::vector<std::string> listed;
    EXPECT_EQ(file.GetTonics(6, listed), 2);
    EXPECT_THAT(listed, ElementsAre("A", "C"));
    EXPECT_EQ(file.GetNames(6, "A", listed), 1);
    EXPECT_THAT(listed, ElementsAre("Am"));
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
}

TEST(DitaFile, WritesTheLowestFreeVariantAndWithoutAStreamAnswersMinusOne)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "chords.dat", kChords));
    DitaFile file(folder / "chords.dat");
    const ChordShape am{.name = "Am", .frets = "xo221o", .fingers = "772317"};
    ASSERT_EQ(file.WriteCorde(am, "second"), 0);
    EXPECT_EQ(file.FindVariant(6, "Am", 2), 1);
    EXPECT_EQ(file.ReadCorde()->comment, "second");

    // A new file is created empty, and its first record is variant 1.
    DitaFile fresh(folder / "new.dat");
    EXPECT_EQ(fresh.CountTonics(6), 0);
    EXPECT_EQ(fresh.GoToRecord(0), -1);
    ASSERT_EQ(fresh.WriteCorde(am, ""), 0);
    EXPECT_EQ(fresh.FindVariant(6, "Am", 1), 1);

    // A line that begins with a zero byte ends the file for its readers.
    ASSERT_TRUE(WriteFile(folder / "cut.dat", "C; 6; 1; x32o1o; 0; 732717;\n"s + '\0' + "rest\n"));
    DitaFile cut(folder / "cut.dat");
    EXPECT_EQ(cut.CountTonics(6), 1);
    EXPECT_EQ(cut.GoToRecord(1), -1);

    DitaFile none(folder.GetPath());
    EXPECT_FALSE(none.IsOpen());
    EXPECT_EQ(std::tuple(none.IsEnd(), none.GoToRecord(0), none.FindVariant(6, "Am", 1), none.WriteCorde(am, "")),
              std::tuple(-1, -1, -1, -1));
    EXPECT_FALSE(none.ReadCorde());
    EXPECT_EQ(none.CountTonics(6), 0);
}

}  // namespace
}  // namespace fretmap
