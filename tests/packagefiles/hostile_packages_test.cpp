/*
 * Gives packages damaged, oversized or contradictory content and checks that loading, opening and
 * unpacking refuse or limit it and report the expected messages. The fixture saves a small package
 * with one recording and one document; the tests edit its files on disk, some after packing it,
 * and load it again. PutEntry and Entry rebuild a pack byte by byte, Bomb supplies small data that
 * unpacks to a huge size, and SizeOf measures what is left in the temporary folder. Messages pile
 * up in prompts.messages, so a test clears them before a step when earlier ones would spoil an
 * exact comparison.
 */
#include "package/pack_file.h"
#include "package/performance_component.h"
#include "packagefiles/package_fixture.h"

#include <zlib.h>

namespace partora {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using namespace std::string_literals;

class HostilePackages : public PackageTest {
protected:
    HostilePackages()
    {
        Drop<AudioKF>("song.mp3", "sound");
        Drop<DocKF>("notes.txt", "words");
        // A constructor cannot use ASSERT_TRUE, which returns from the function on failure, so a
        // failed save is recorded and the test still runs.
        EXPECT_TRUE(package.Save(Report::No));
        prompts.messages.clear();
    }

    /// Replaces the pack's entry of that name by another, or appends it.
    static void PutEntry(const Path& pack, const std::string& name, std::string_view stored)
    {
        const std::vector<PackEntry> entries = ReadPackDirectory(pack).value();
        // Read whole before anything is written, because the offsets in the directory refer to
        // these old bytes.
        const std::string old = ReadFile(pack).value();
        std::string bytes;
        for (const PackEntry& entry : entries) {
            // The directory gives names without the .gz of compressed entries. It is put back so
            // that kept entries stay marked as compressed, and so a caller has to pass
            // \"notes.txt.gz\" to replace the packed notes.txt. Inside the loop `stored` is this
            // name; after it, the parameter with the new data.
            const std::string stored = entry.name + (entry.data.compressed ? ".gz" : "");
            if (!EqualsNoCase(stored, name))
                bytes += Entry(stored, old.substr(entry.data.offset, entry.data.size));
        }
        // The new entry goes to the end even when it replaces one. The test with an hour of
        // recording relies on that to find its size field.
        ASSERT_TRUE(WriteFile(pack, bytes + Entry(name, stored)));
    }

    static std::string Entry(const std::string& name, std::string_view data)
    {
        // An entry is the data size in four bytes and the name's length in two, both lowest byte
        // first, then the name and the data. \"song.mp3\" with 5 bytes of data starts with 05 00
        // 00 00 08 00.
        std::string head;
        for (std::uint64_t value = data.size(), i = 0; i < 4; ++i, value >>= 8)
            head += static_cast<char>(value & 0xFF);
        head += static_cast<char>(name.size() & 0xFF);
        head += static_cast<char>(name.size() >> 8);
        return head + name + std::string(data);
    }

    /// Some hundred kilobytes that unpack to `size` bytes of zeros.
    static std::string Bomb(std::uint64_t size)
    {
        // Zeroed fields leave the allocator pointers null, which makes zlib use its own
        // allocation.
        z_stream state{};
        deflateInit(&state, Z_BEST_COMPRESSION);
        const std::string zeros(1 << 20, '\0');
        std::string packed, out(1 << 16, '\0');
        // Feeds the zeros in pieces of 1 MiB, so that the full size is not held in memory. For 200
        // << 20 bytes that makes 200 rounds.
        for (std::uint64_t left = size; left > 0 || state.avail_in > 0;) {
            const std::size_t piece = std::min<std::uint64_t>(left, zeros.size());
            // zlib may declare next_in without const, but deflate just reads from it, so the
            // shared buffer stays zero for the next round.
            state.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
            state.avail_in = static_cast<uInt>(piece);
            left -= piece;
            do {
                state.next_out = reinterpret_cast<Bytef*>(out.data());
                state.avail_out = static_cast<uInt>(out.size());
                // `left` has already been reduced, so it is 0 on the last piece, and Z_FINISH then
                // writes the end of the stream.
                deflate(&state, left == 0 ? Z_FINISH : Z_NO_FLUSH);
                // A completely filled buffer means that more output may be waiting, hence the
                // loop. Spare room means that this piece is used up.
                packed.append(out.data(), out.size() - state.avail_out);
            } while (state.avail_out == 0);
        }
        deflateEnd(&state);
        return packed;
    }

    static std::uint64_t SizeOf(const Path& folder)
    {
        std::uint64_t size = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            size += entry.is_regular_file() ? entry.file_size() : 0;
        return size;
    }
};

TEST_F(HostilePackages, AnEntryThatUnpacksFarBeyondItsSizeIsRefusedAndSaysWhy)
{
    ASSERT_TRUE(package.Pack("Demo"));
    // Both packs are spoiled, but the one message expected below is about main.skf: loading
    // unpacks the score and leaves the document's content alone.
    PutEntry(demo / "notes-txt-doc.tmo", "notes.txt.gz", Bomb(200 << 20));
    PutEntry(demo / "symbolic.tmo", "main.skf.gz", Bomb(200 << 20));
    const std::uint64_t temporary = SizeOf(GetTempDir());

    EXPECT_FALSE(package.Load(demo));
    EXPECT_THAT(prompts.messages,
                ElementsAre(HasSubstr("main.skf:\nit unpacks to far more than any packed file can hold")));
    // Less than 1 MiB may remain beyond what was there before, against the 200 MiB that each entry
    // would unpack to.
    EXPECT_LT(SizeOf(GetTempDir()), temporary + (1 << 20));
}

TEST_F(HostilePackages, AComponentThatUnpacksFarBeyondItsSizeIsNeitherExtractedNorCopied)
{
    ASSERT_TRUE(package.Pack("Demo"));
    PutEntry(demo / "notes-txt-doc.tmo", "notes.txt.gz", Bomb(200 << 20));
    // Loading succeeds because a component's content is unpacked when it is wanted, so the refusal
    // comes from Open and Unpack below.
    ASSERT_TRUE(package.Load(demo));
    const std::uint64_t temporary = SizeOf(GetTempDir());

    EXPECT_FALSE(package.GetItems<DocKF>().at(0)->Open());
    EXPECT_FALSE(package.Unpack("Large"));
    EXPECT_THAT(prompts.messages,
                ElementsAre("Cannot extract notes.txt:\nit unpacks to far more than any packed file can hold",
                            HasSubstr("notes.txt: it unpacks to far more than any packed file can hold")));
    EXPECT_LT(SizeOf(GetTempDir()), temporary + (1 << 20));
    // Without a header the target folder cannot pass for a finished object after the failed
    // Unpack.
    EXPECT_FALSE(fs::exists(root / "vds/Large.tdf"));
}

TEST_F(HostilePackages, OwnRulesThatUnpackFarBeyondTheirSizeAreNamedAndNotUsed)
{
    Drop<SymKFExtra>("ruska.txt", "own rules");
    ASSERT_TRUE(package.Pack("Demo"));
    PutEntry(demo / "symbolic.tmo", "ruska.txt.gz", Bomb(200 << 20));
    prompts.messages.clear();
    // Unlike an unreadable main.skf, unreadable rules do not stop the load; the package opens
    // without them after one message.
    ASSERT_TRUE(package.Load(demo));
    EXPECT_THAT(prompts.messages,
                ElementsAre("Cannot load Ruska.txt:\nit unpacks to far more than any packed file can hold"));
    EXPECT_EQ(store.rules, "");
}

TEST_F(HostilePackages, AnHourOfRecordingStillOpens)
{
    // 629,145,600 bytes, which still fits an int and the four size bytes of an entry.
    constexpr std::uint64_t kHourOfWave = 600 << 20;
    ASSERT_TRUE(package.Pack("Demo"));
    const Path pack = demo / "song-mp3-aud.tmo";
    // Puts the entry last and empty, so its header forms the end of the file and the recording can
    // be added by lengthening the file.
    PutEntry(pack, "song.mp3", "");
    // The recording's bytes are a hole in the file, so that the test costs no disk.
    const std::string head = Entry("song.mp3", "").substr(4);
    std::string size;
    for (std::uint64_t value = kHourOfWave, i = 0; i < 4; ++i, value >>= 8)
        size += static_cast<char>(value & 0xFF);
    std::string bytes = ReadFile(pack).value();
    // The last header has 4 size bytes, 2 length bytes and 8 for \"song.mp3\", 14 in all. `head`
    // lacks the first four, so stepping back 10 + 4 bytes reaches the size field.
    bytes.replace(bytes.size() - head.size() - 4, 4, size);
    ASSERT_TRUE(WriteFile(pack, bytes));
    // The file must really have the length that the entry claims. The entry is stored plain, so
    // the limit on unpacked data does not stop it.
    fs::resize_file(pack, bytes.size() + kHourOfWave);

    ASSERT_TRUE(package.Load(demo));
    const auto recording = package.GetItems<AudioKF>().at(0)->GetAudioStream();
    EXPECT_EQ(recording->GetSize(), kHourOfWave);
    EXPECT_THAT(prompts.messages, IsEmpty());
}

/// However many slides a SYNC file lists, the show keeps the hundred it can hold and says so once.
TEST_F(HostilePackages, ASlideShowOfThousandsOfSlidesKeepsAHundredAndSaysSoOnce)
{
    auto& show = package.Add(std::make_unique<ExecKF>("Show"));
    show.secondText = "Show.ett";
    show.slideShow.emplace().SetAudioFile("song.mp3");
    ASSERT_TRUE(package.Save(Report::No));
    constexpr int kSlides = 5000;
    std::string sync = Format("SYNC slideshow \"song.mp3\" %d\r\n0 0 0 \r\n", kSlides);
    for (int slide = 1; slide <= kSlides; ++slide)
        sync += Format("%d 0 %d C 000013000001 600 600 400 400 0 0 0 0\r\n", slide, slide);
    // Replaces the sync file that Save wrote. The count in its first line agrees with the 5000
    // slide lines, so the excess is cut by the show's limit and not by a mismatch.
    ASSERT_TRUE(WriteFile(demo / "Show.ett", sync));
    prompts.messages.clear();

    ASSERT_TRUE(package.Load(demo));
    ASSERT_EQ(package.GetItems<ExecKF>().size(), 1U);
    EXPECT_EQ(package.GetItems<ExecKF>().front()->slideShow->GetCount(), 100);
    EXPECT_THAT(prompts.messages, ElementsAre("The Slide cannot be Set Up\n Too many slides"));
}

TEST_F(HostilePackages, AHeaderOrDescriptorOfAbsurdSizeIsRefused)
{
    const std::string absurd(20 << 20, 'x');
    for (const char* file : {"Demo.tdf", "song-mp3.AKF"}) {
        // A fresh copy for each file keeps the two damages apart, so each message names the file
        // just enlarged.
        const TemporaryFolder copy;
        fs::copy(demo, copy / "Demo.tdf");
        const std::string text = ReadFile(copy / "Demo.tdf" / file).value();
        // 21 is the length of the opening tag. The filler lands inside the element's text, which
        // keeps the XML well formed and leaves size as the reason to refuse it.
        const std::size_t title = text.find("<Textual_description>") + 21;
        ASSERT_TRUE(WriteFile(copy / "Demo.tdf" / file, text.substr(0, title) + absurd + text.substr(title)));
        prompts.messages.clear();
        EXPECT_FALSE(package.Load(copy / "Demo.tdf"));
        EXPECT_THAT(prompts.messages,
                    ElementsAre(std::string("Cannot load ") + file + ":\nit is far larger than such a file can be"));
    }
}

TEST_F(HostilePackages, AnIdentificationOfImpossibleDatesAndNumbersIsReadAsSafeValues)
{
    const std::string header = ReadFile(demo / "Demo.tdf").value();
    const std::string written =
        "<Preparation_date MAJOR_VERSION=\"1\" MINOR_VERSION=\"1\">0000/00/00</Preparation_date>";
    // Makes sure that the text to be replaced is there; otherwise each case would load the
    // unchanged header.
    ASSERT_THAT(header, HasSubstr(written));
    struct Case {
        const char* major;
        const char* date;
        const char* version;
        const char* ymd;
    };
    for (const auto& [major, date, version, ymd] : {
             // An empty version means that it is not checked. 2001/02/30 does not exist and reads
             // as a zero date with its year padded to four places, while 2000/02/29 is kept
             // because 2000 was a leap year.
             Case{"2147483647", "2001/02/30", "2147483647.1", "   0/00/00"},
             Case{"99999999999", "99999999999/01/01", "", "   0/00/00"},
             Case{"-3", "2000/02/29", "-3.1", "2000/02/29"},
             Case{"x", "1999/13/01", "", "   0/00/00"},
             Case{"7", "a/b", "7.1", "   0/00/00"},
         }) {
        // Starts from the original header each time, since the save at the end of a round rewrites
        // the file.
        const std::string edited = ReplaceAll(header, written,
                                              Format("<Preparation_date MAJOR_VERSION=\"%s\" MINOR_VERSION=\"1\">%s"
                                                     "</Preparation_date>",
                                                     major, date));
        ASSERT_TRUE(WriteFile(demo / "Demo.tdf", edited));
        ASSERT_TRUE(package.Load(demo)) << date;
        const TDFIdentificationR& record = *package.GetIdentification();
        if (*version) {
            EXPECT_EQ(record.GetFieldText("VERSION"), version) << major;
        }
        EXPECT_EQ(record.GetFieldText("DATEOFPREPARATION-YMD"), ymd) << date;
        // A version at its limit stays there at the next save.
        package.GetIdentification()->SetModified();
        ASSERT_TRUE(package.Save(Report::No));
        // 2147483647 is the largest 32-bit int, so counting it up at the save would overflow.
        if (std::string(major) == "2147483647") {
            EXPECT_EQ(package.GetIdentification()->GetFieldText("VERSION"), "2147483647.1");
        }
    }
}

TEST_F(HostilePackages, NamesWithControlCharactersAreRefused)
{
    ASSERT_TRUE(package.Pack("Demo"));
    // No entry has this name, so it is added beside notes.txt. One bad name is enough to refuse
    // the whole pack, and the message names the pack without repeating the characters.
    PutEntry(demo / "notes-txt-doc.tmo", "x\x01\x1b\n.txt", "odd");
    EXPECT_FALSE(package.Load(demo));
    EXPECT_THAT(prompts.messages, ElementsAre("Cannot load notes-txt-doc.tmo:\nthe pack is damaged"));
}

TEST_F(HostilePackages, APendingSaveRemovesNothingThatThePackageStillNeeds)
{
    ASSERT_TRUE(WriteFile(demo / "stale.txt", "old"));
    ASSERT_TRUE(EnsurePath(demo / ".saved/files") && WriteFile(demo / ".saved/files/new.txt", "new"));
    // Each name ends with a zero byte, and the s suffix keeps those zeros, where a plain literal
    // would end at the first. Some names differ from the files in case, which must not get needed
    // files removed.
    ASSERT_TRUE(
        WriteFile(demo / ".saved/removals", "Demo.tdf\0MAIN.SKF\0song.mp3\0notes-txt.DKF\0stale.txt\0new.txt\0"s));
    const std::string contents = ContentsOf(package);

    ASSERT_TRUE(package.Load(demo));
    EXPECT_EQ(ContentsOf(package), contents);
    // Of the six names just stale.txt is gone: the package needs four of them, and new.txt is
    // itself part of the pending save, which has put it into the folder.
    EXPECT_THAT(ListFolder(demo), ElementsAre("1.singlepart.skf", "Demo.tdf", "main.skf", "new.txt", "notes-txt.dKF",
                                              "notes.txt", "song-mp3.AKF", "song.mp3"));
    EXPECT_THAT(prompts.messages, IsEmpty());
}

TEST_F(HostilePackages, APendingSaveRemovesWhatItNamesHoweverItIsSpelledAndNothingElse)
{
    const std::string contents = ContentsOf(package);
    const std::vector<std::string> files = ListFolder(demo);
    for (const char* spelling :
         {"./1.singlepart.skf", "main.skf/", ".//main.skf", "main.skf/.", "Demo.tdf/", "./song.mp3", "NOTES.TXT/."}) {
        // An empty files folder makes this a pending save that only removes. The s suffix gives a
        // string of one zero byte to end the name.
        ASSERT_TRUE(EnsurePath(demo / ".saved/files") && WriteFile(demo / ".saved/removals", spelling + "\0"s));
        ASSERT_TRUE(package.Load(demo)) << spelling;
        EXPECT_EQ(ContentsOf(package), contents) << spelling;
        EXPECT_EQ(ListFolder(demo), files) << spelling;
    }
    ASSERT_TRUE(WriteFile(demo / "stale.txt", "old") && EnsurePath(demo / ".saved/files"));
    // The same odd spelling does remove a file that the package does not need, so the names above
    // were understood and the files spared on purpose.
    ASSERT_TRUE(WriteFile(demo / ".saved/removals", ".//stale.txt/.\0"s) && package.Load(demo));
    EXPECT_EQ(ListFolder(demo), files);
}

TEST_F(HostilePackages, EveryOpenThatFailsSaysWhy)
{
    struct Case {
        const char* name;
        // Damages the copied folder. An ASSERT_TRUE inside it leaves just the lambda, so the load
        // is still tried afterwards.
        std::function<void(const Path&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"no header", [](const Path& folder) { fs::remove(folder / "Demo.tdf"); }, "no header of an object is there"},
        {"header of another kind", [](const Path& folder) { ASSERT_TRUE(WriteFile(folder / "Demo.tdf", "<x/>")); },
         "it is not the header of an object"},
        {"lost score", [](const Path& folder) { fs::remove(folder / "main.skf"); },
         "main.skf:\nthe file is missing or cannot be read"},
    };
    for (const auto& [name, spoil, message] : cases) {
        const TemporaryFolder copy;
        fs::copy(demo, copy / "Demo.tdf");
        spoil(copy / "Demo.tdf");
        prompts.messages.clear();
        EXPECT_FALSE(package.Load(copy / "Demo.tdf")) << name;
        EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr(message))) << name;
    }
    prompts.messages.clear();
    // Here the path leads to an existing file that is no header, and the message names that file.
    EXPECT_FALSE(package.Load(demo / "notes.txt"));
    EXPECT_THAT(prompts.messages, ElementsAre("Cannot load notes.txt:\nit is not the header of an object"));
}

}  // namespace
}  // namespace partora
