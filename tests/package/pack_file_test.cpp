/*
 * Writes packs, reads them back and damages them, then checks that streams are extracted and
 * folders copied whole. A pack is filled through PackWriter::Add and can be read after Commit;
 * FindPackEntry looks a name up, and the data of the entry it gives tells TDFDecryptStream::Open
 * which stretch of the pack to read. The tests work on real files in a TemporaryFolder.
 * RecordedPrompts collects the messages and progress that a user would see, and FailingDisk makes
 * the disk fail for as long as it is in scope.
 */
#include "package/pack_file.h"
#include "support/failing_disk.h"
#include "support/recorded_prompts.h"

#include <gmock/gmock.h>
#include <random>

namespace partora {
namespace {

using namespace std::string_literals;

TEST(Packs, GiveBackEveryKindOfEntryAndSeekInIt)
{
    const TemporaryFolder folder;
    std::string bytes(200'000, '\0');
    // A generator built without a seed gives the same sequence on each run, so a failure can be
    // repeated. The bytes take many values, zeros included, which would expose code that treats
    // content as text.
    std::ranges::generate(bytes, std::mt19937());
    ASSERT_TRUE(WriteFile(folder / "content", bytes));
    const auto names = {"song.mp3", "page_files/a.txt", "archive.gz"};
    PackWriter writer(folder / "a.tmo");
    for (const char* name : names)
        ASSERT_TRUE(writer.Add(name, *TDFDecryptStream::Open(folder / "content")));
    ASSERT_TRUE(writer.Commit());

    // The layout of an entry: four bytes of content size, two bytes of name length, the name, then
    // the content, with the low byte first. 40 0d 03 00 is 0x30d40, or 200,000, and 08 00 is the
    // length of "song.mp3". The s suffix is needed because the literal holds zero bytes.
    EXPECT_TRUE(ReadFile(folder / "a.tmo")->starts_with("\x40\x0d\x03\0\x08\0song.mp3"s + bytes));
    // The lookup ignores case and takes a backslash for a slash, so this finds "page_files/a.txt".
    EXPECT_TRUE(FindPackEntry(folder / "a.tmo", "PAGE_FILES\\A.TXT"));
    for (const char* name : names) {
        const auto stream =
            TDFDecryptStream::Open(folder / "a.tmo", FindPackEntry(folder / "a.tmo", name).value().data);
        EXPECT_TRUE(stream->ReadAll() == bytes) << name;
        // The stream has been read to its end, so this also checks that Seek goes backwards.
        // GetSize must still tell the full 200,000 bytes and not the 50,000 that are left.
        EXPECT_TRUE(stream->Seek(150'000));
        EXPECT_EQ(stream->GetSize(), bytes.size());
        EXPECT_TRUE(stream->ReadAll() == bytes.substr(150'000)) << name;
    }
}

TEST(Packs, ThatAreCutShortOrNameAWayOutAreRefused)
{
    const TemporaryFolder folder;
    // Builds a raw entry with the two content bytes "ab". The name length is put in one byte with
    // a zero after it, which is enough for the short names used here.
    const auto entry = [](const std::string& name) { return "\2\0\0\0"s + char(name.size()) + '\0' + name + "ab"; };
    const std::string good = entry("x.txt");
    // Names that climb out of the folder, start at a root or name a drive, in either kind of
    // slash, and one that is nothing but the .gz ending.
    std::vector bad{entry("../x"), entry("a\\..\\..\\x"), entry("/etc/x"), entry("C:\\x"), entry(".gz")};
    // The good entry has 4 + 2 + 5 + 2 = 13 bytes, so the cuts run from 1 to 12. Zero is left out
    // because nothing after the first entry is a complete pack.
    for (std::size_t size = 1; size < good.size(); ++size)
        bad.push_back(good.substr(0, size));

    for (const std::string& rest : bad) {
        // A sound entry comes first, so one bad entry has to refuse the whole directory and not
        // merely end the list.
        ASSERT_TRUE(WriteFile(folder / "a.tmo", good + rest));
        EXPECT_FALSE(ReadPackDirectory(folder / "a.tmo")) << rest;
    }
    // The entry is stored as "x.gz" and found as "x". Its content "ab" is no gzip data, so the
    // failure comes when it is read and not when it is looked up.
    ASSERT_TRUE(WriteFile(folder / "a.tmo", entry("x.gz")));
    EXPECT_FALSE(
        TDFDecryptStream::Open(folder / "a.tmo", FindPackEntry(folder / "a.tmo", "x").value().data)->ReadAll());
}

TEST(Packs, TellAMissingEntryFromAPackThatCannotBeRead)
{
    const TemporaryFolder folder;
    PackWriter writer(folder / "a.tmo");
    ASSERT_TRUE(writer.Add("Page.txt", "text") && writer.Commit());
    // Seven bytes hold the six of the header and the first letter of the name, so the cut falls
    // inside "Page.txt".
    ASSERT_TRUE(WriteFile(folder / "cut.tmo", ReadFile(folder / "a.tmo")->substr(0, 7)));
    const struct {
        const char* pack;
        const char* entry;
        PackSearch search;
    } cases[] = {{"a.tmo", "PAGE.TXT", PackSearch::Found},
                 {"a.tmo", "other.txt", PackSearch::Absent},
                 {"none.tmo", "Page.txt", PackSearch::Unreadable},
                 {"cut.tmo", "Page.txt", PackSearch::Unreadable}};
    for (const auto& c : cases) {
        // Starts with a value, so that a search without success has to clear it to pass the check
        // below.
        std::optional<PackEntry> found = PackEntry();
        EXPECT_EQ(FindPackEntry(folder / c.pack, c.entry, found), c.search) << c.pack << " " << c.entry;
        EXPECT_EQ(found.has_value(), c.search == PackSearch::Found) << c.pack << " " << c.entry;
    }
}

TEST(Streams, AreExtractedWholeAndALongOneShowsItsProgressUnlessQuiet)
{
    const TemporaryFolder folder;
    // One byte below the limit: 204,799 bytes show no progress, while the 204,800 of the larger
    // file do.
    const std::string small(5 * 40960 - 1, 's');
    const std::string large(5 * 40960, 'l');
    ASSERT_TRUE(WriteFile(folder / "small", small) && WriteFile(folder / "large", large));
    RecordedPrompts prompts;
    const auto extract = [&](const char* from, const char* to, Quiet quiet) {
        return ExtractStreamToFile(*TDFDecryptStream::Open(folder / from), folder / to, "Component extraction", quiet);
    };

    EXPECT_TRUE(extract("small", "small.out", Quiet::No));
    EXPECT_THAT(prompts.progress, testing::IsEmpty());
    EXPECT_TRUE(extract("large", "quiet.out", Quiet::Yes));
    EXPECT_THAT(prompts.progress, testing::IsEmpty());
    EXPECT_TRUE(extract("large", "large.out", Quiet::No));
    EXPECT_THAT(prompts.progress, testing::Contains(testing::HasSubstr("Component extraction")));
    // Progress that was opened has been closed again by the time the extraction returns.
    EXPECT_EQ(prompts.openProgress, 0);
    EXPECT_EQ(ReadFile(folder / "small.out"), small);
    EXPECT_EQ(ReadFile(folder / "quiet.out"), large);
    EXPECT_EQ(ReadFile(folder / "large.out"), large);
}

TEST(Folders, AreCopiedWholeIntoANewFolderAndNeverIntoOneThatIsThere)
{
    const TemporaryFolder folder;
    const std::string big(100'000, 'x');
    std::filesystem::create_directories(folder / "from/sub/deeper");
    ASSERT_TRUE(WriteFile(folder / "from/a.txt", "a") && WriteFile(folder / "from/sub/deeper/b.bin", big) &&
                WriteFile(folder / "from/sub/empty-file", ""));
    std::filesystem::create_directory(folder / "from/none");
    // The link points back to the folder being copied. Following it would never come to an end, so
    // the copy leaves it out and still succeeds.
    std::filesystem::create_directory_symlink(folder / "from", folder / "from/sub/loop");
    RecordedPrompts prompts;

    EXPECT_TRUE(CopyDirectory(folder / "from", folder / "to"));
    EXPECT_EQ(ReadFile(folder / "to/a.txt"), "a");
    EXPECT_EQ(ReadFile(folder / "to/sub/deeper/b.bin"), big);
    EXPECT_EQ(ReadFile(folder / "to/sub/empty-file"), "");
    EXPECT_TRUE(DirExists(folder / "to/none"));
    EXPECT_FALSE(std::filesystem::exists(folder / "to/sub/loop"));
    EXPECT_THAT(prompts.messages, testing::IsEmpty());

    // Into a folder that is there already nothing goes, and the user is told where.
    ASSERT_TRUE(WriteFile(folder / "from/new.txt", "n"));
    EXPECT_FALSE(CopyDirectory(folder / "from", folder / "to"));
    EXPECT_FALSE(std::filesystem::exists(folder / "to/new.txt"));
    EXPECT_THAT(prompts.messages,
                testing::ElementsAre("Cannot create destination directory\n" + PathToText(folder / "to")));

    // A disk that fails on the way leaves each file copied whole or not at all.
    {
        // The block ends the failure before the files are read back, since those reads need a
        // working disk.
        const FailingDisk failing(3);
        EXPECT_FALSE(CopyDirectory(folder / "from", folder / "cut"));
        // Proves that the copy stopped because of the disk and not for some other reason.
        EXPECT_TRUE(failing.HasFailed());
    }
    for (const char* name : {"a.txt", "new.txt", "sub/deeper/b.bin", "sub/empty-file"}) {
        // A file that was not reached gives nullopt, which is accepted. One that exists must equal
        // its source to the last byte.
        const auto copied = ReadFile(folder / "cut" / name);
        EXPECT_TRUE(!copied || copied == ReadFile(folder / "from" / name)) << name;
    }

    // A copy into a folder of its own source holds the source as it was and stops.
    EXPECT_TRUE(CopyDirectory(folder / "from", folder / "from/sub/copy"));
    EXPECT_EQ(ReadFile(folder / "from/sub/copy/sub/deeper/b.bin"), big);
    EXPECT_FALSE(std::filesystem::exists(folder / "from/sub/copy/sub/copy"));
}

}  // namespace
}  // namespace partora
