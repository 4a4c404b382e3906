#include "package/pack_file.h"

#include <gmock/gmock.h>
#include <random>

namespace partora {
namespace {

using namespace std::string_literals;

TEST(Packs, GiveBackEveryKindOfEntryAndSeekInIt)
{
    const TemporaryFolder folder;
    std::string bytes(200'000, '\0');
    std::ranges::generate(bytes, std::mt19937());
    ASSERT_TRUE(WriteFile(folder / "content", bytes));
    const auto names = {"song.mp3", "page_files/a.txt", "archive.gz"};
    PackWriter writer(folder / "a.tmo");
    for (const char* name : names)
        ASSERT_TRUE(writer.Add(name, *TDFDecryptStream::Open(folder / "content")));
    ASSERT_TRUE(writer.Commit());

    EXPECT_TRUE(ReadFile(folder / "a.tmo")->starts_with("\x40\x0d\x03\0\x08\0song.mp3"s + bytes));
    EXPECT_TRUE(FindPackEntry(folder / "a.tmo", "PAGE_FILES\\A.TXT"));
    for (const char* name : names) {
        const auto stream =
            TDFDecryptStream::Open(folder / "a.tmo", FindPackEntry(folder / "a.tmo", name).value().data);
        EXPECT_TRUE(stream->ReadAll() == bytes) << name;
        EXPECT_TRUE(stream->Seek(150'000));
        EXPECT_EQ(stream->GetSize(), bytes.size());
        EXPECT_TRUE(stream->ReadAll() == bytes.substr(150'000)) << name;
    }
}

TEST(Packs, ThatAreCutShortOrNameAWayOutAreRefused)
{
    const TemporaryFolder folder;
    const auto entry = [](const std::string& name) { return "\2\0\0\0"s + char(name.size()) + '\0' + name + "ab"; };
    const std::string good = entry("x.txt");
    std::vector bad{entry("../x"), entry("a\\..\\..\\x"), entry("/etc/x"), entry("C:\\x"), entry(".gz")};
    for (std::size_t size = 1; size < good.size(); ++size)
        bad.push_back(good.substr(0, size));

    for (const std::string& rest : bad) {
        ASSERT_TRUE(WriteFile(folder / "a.tmo", good + rest));
        EXPECT_FALSE(ReadPackDirectory(folder / "a.tmo")) << rest;
    }
    ASSERT_TRUE(WriteFile(folder / "a.tmo", entry("x.gz")));
    EXPECT_FALSE(
        TDFDecryptStream::Open(folder / "a.tmo", FindPackEntry(folder / "a.tmo", "x").value().data)->ReadAll());
}

}  // namespace
}  // namespace partora
