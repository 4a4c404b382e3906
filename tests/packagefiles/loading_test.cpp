/*
 * Opens packages from folders, packed files and a small web server, some of them damaged, linked,
 * renamed or oversized, and checks the result of each load and the messages it leaves. The fixture
 * saves a package with one recording before a test begins, and the test then alters those files on
 * disk and loads them again. Where a load is refused, several tests also check that the package
 * already open is as it was. Messages pile up in one shared list, so a test that counts them
 * clears the list first. The test of temporary files stands apart and needs no package.
 */
#include "packagefiles/commands/component_library.h"
#include "packagefiles/commands/item_commands.h"
#include "packagefiles/package_fixture.h"
#include "support/web_server.h"

#include <functional>

namespace partora {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

class Loading : public PackageTest {
protected:
    // The base constructor has already created "Demo". Saving here puts the descriptor with the
    // director "Anna" on disk, and later tests look for that name to tell whether the descriptor
    // has been read.
    Loading()
    {
        Drop<AudioKF>("my song.mp3", "sound").recording.director = "Anna";
        EXPECT_TRUE(package.Save(Report::No));
    }

    // Replaces each match of a text in a file. The check that the text occurs keeps a test from
    // passing on a file that was never altered. A failed assertion leaves only this function, so
    // the calling test runs on, though it is marked as failed.
    static void Edit(const Path& file, std::string_view from, std::string_view to)
    {
        const std::string text = ReadFile(file).value();
        ASSERT_NE(text.find(from), text.npos);
        ASSERT_TRUE(WriteFile(file, ReplaceAll(text, from, to)));
    }
};

TEST_F(Loading, ADamagedOrHostilePackageIsRefusedAndTheOpenOneStays)
{
    // One damage: the file in the copied folder, the text to replace, its replacement, and a part
    // of the single message that must follow.
    struct Case {
        const char *file, *from, *to, *message;
    };
    // Because Edit changes all matches, "Identification>" becomes "Other>" in the closing tag as
    // well as the opening one. The file stays readable as XML and fails for want of the record,
    // not for its syntax. "MAIN.skf" clashes with main.skf, so two names that differ only in case
    // count as the same file.
    const Case cases[] = {
        {"Demo.tdf", "</TDF>", "", "Demo.tdf:\nline"},
        {"Demo.tdf", "Identification>", "Other>", "one identification record"},
        {"Demo.tdf", "my song-mp3.AKF", "../x", "\"../x\""},
        {"Demo.tdf", "my song-mp3.AKF", "MAIN.skf", "two components"},
        {"Demo.tdf", "<Content>my", "<Content>/etc/my", "\"/etc/my song.mp3\""},
        {"Demo.tdf", "PART=\"1\"", "PART=\"0\"", "one main score"},
        {"Demo.tdf", "1.singlepart.skf", "gone.skf", "gone.skf"},
        {"my song-mp3.AKF", ">my song.mp3</Filename>", ">..\\x</Filename>", "\"..\\x\""},
        {"my song-mp3.AKF", ">my song.mp3</Filename>", ">Demo.tdf</Filename>", "\"Demo.tdf\""},
        {"my song-mp3.AKF", "AKF>", "VKF>", "instead of AKF"},
        {"main.skf", "<TDFCID>", "<TDFCID", "main.skf:\nline"},
    };
    // Another package has to be open during the refused loads, with a change not yet saved and
    // rules of its own, so that any trace of a failed load shows up against it.
    ASSERT_TRUE(package.CreateNew("Mine"));
    Drop<SymKFExtra>("ruska.txt", "my rules");
    const std::string mine = ContentsOf(package);

    for (const auto& [file, from, to, message] : cases) {
        // Each row damages a fresh copy, so faults do not add up and the saved package stays whole
        // for the next row.
        const TemporaryFolder copy;
        std::filesystem::copy(demo, copy / "Demo.tdf");
        Edit(copy / "Demo.tdf" / file, from, to);
        prompts.messages.clear();
        EXPECT_FALSE(package.Load(copy / "Demo.tdf")) << to;
        // ElementsAre asks for exactly one message, so a second report of the same fault would
        // fail here too.
        EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr(message)));
        EXPECT_EQ(ContentsOf(package), mine);
        // The rules live in the store, outside the package, so comparing the contents would not
        // show that a refused load had replaced them.
        EXPECT_EQ(store.rules, "my rules");
        // Loaded quietly, it is refused all the same, and the loader does not say why; a score file that cannot be
        // read is still told by the score's reader.
        prompts.messages.clear();
        // The score's reader begins its report with "Cannot open", so the test looks for the
        // loader's own "Cannot load" and does not demand an empty list.
        EXPECT_FALSE(package.Load(copy / "Demo.tdf", PreferHeaderOnly::Yes, Quiet::Yes)) << to;
        EXPECT_THAT(prompts.messages, Not(Contains(StartsWith("Cannot load")))) << to;
        EXPECT_EQ(ContentsOf(package), mine);
    }
    // This folder exists, since the dropped files were made in it, but it holds no package.
    EXPECT_FALSE(package.Load(root / "outside"));
    prompts.messages.clear();
    EXPECT_FALSE(package.Load(root / "gone" / "Demo.tdf"));
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("gone/Demo.tdf:\nit is not there")));
    prompts.messages.clear();
    EXPECT_FALSE(package.Load("-i", PreferHeaderOnly::Yes, Quiet::Yes));
    EXPECT_THAT(prompts.messages, IsEmpty());
    // The unsaved change must still be known after all the refusals, or the user could close the
    // package without being asked to save it.
    EXPECT_TRUE(package.IsModified());
}

TEST_F(Loading, ADamagedPackIsNamed)
{
    ASSERT_TRUE(package.Pack("Demo"));
    // Cutting the pack after a good save leaves the header intact, so the message has to name the
    // pack and not Demo.tdf.
    std::filesystem::resize_file(demo / "my song-mp3-aud.tmo", 40);
    EXPECT_FALSE(package.Load(demo));
    EXPECT_THAT(prompts.messages, ElementsAre("Cannot load my song-mp3-aud.tmo:\nthe pack is damaged"));
}

TEST_F(Loading, EachStreamServiceOfARecordingNamesWhatIsMissing)
{
    // Turns the expected exception into its text. When nothing is thrown the result is "none",
    // which fails the comparison, and an exception of another type passes through and fails the
    // test.
    const auto fault = [](const std::function<void()>& use) {
        try {
            use();
        } catch (const AudioStreamError& error) {
            return std::string(error.what());
        }
        return std::string("none");
    };
    // In the folder a recording is found by the last part of any name given for it.
    EXPECT_EQ(AudioKF::GetAudioStreamByFileName(package, "/far/away/my song.mp3")->ReadAll(), "sound");
    EXPECT_EQ(fault([&] { AudioKF::GetAudioStreamByFileName(package, "C:\\far\\other.mp3"); }),
              "Audio component not found in AudioKF::GetAudioComponentByFileName()!");
    ASSERT_TRUE(package.Pack("Demo") && package.Load(demo));
    ASSERT_TRUE(package.IsPacked());
    // The reference is taken after the load, from the items of the package that is now open. The
    // recording now comes out of the pack, and both calls below must still give "sound".
    const AudioKF& audio = *package.GetItems<AudioKF>().at(0);
    EXPECT_EQ(AudioKF::GetDecryptedAudioStream(package, audio)->ReadAll(), "sound");
    EXPECT_EQ(AudioKF::GetCheckedInputStream(&package, audio, "my song.mp3")->ReadAll(), "sound");

    // The stranger has the file name of the real recording but an identifier that the package does
    // not hold. A matching name alone must not be enough to get the stream.
    AudioKF stranger("Stranger");
    stranger.SetComponentId(ComponentId("ABCD11999999"));
    stranger.fileName = "my song.mp3";
    EXPECT_EQ(fault([&] { AudioKF::GetDecryptedAudioStream(package, stranger); }),
              "Null macro object in AudioKF::GetDecryptedAudioStream()!");
    EXPECT_EQ(fault([&] { AudioKF::GetCheckedInputStream(nullptr, audio, "my song.mp3"); }),
              "Null tdf member in AudioKF::GetCheckedInputStream()!");
    EXPECT_EQ(fault([] { AudioKF::CheckAudioStream(nullptr); }), "No stream found in AudioKF::CheckAudioStream()!");
}

TEST_F(Loading, LinksAndAForgedSaveReachNothingOutside)
{
    const Path precious = Outside("precious", "mine");
    std::filesystem::remove(demo / "my song.mp3");
    std::filesystem::create_symlink(precious, demo / "my song.mp3");
    // Counted from the package folder root/vds/Demo.tdf, the two steps up lead to root, so the
    // entry means root/outside/precious. Carrying out this list of removals unchecked would delete
    // that file.
    ASSERT_TRUE(EnsurePath(demo / ".saved/files") && WriteFile(demo / ".saved/removals", "../../outside/precious"));

    // A recording that is a link does not stop the load. It only counts as not available, both
    // when opened and when its stream is asked for.
    ASSERT_TRUE(package.Load(demo));
    AudioKF& audio = *package.GetItems<AudioKF>().at(0);
    EXPECT_FALSE(audio.Open());
    EXPECT_THAT(prompts.messages, ElementsAre("Sorry! the component:\nmy song.mp3\nis not available."));
    EXPECT_THROW(audio.GetAudioStream(), AudioStreamError);
    // Removing the item and saving may take away the link in the folder but not the file it points
    // to, which the last line of the test confirms.
    EXPECT_TRUE(RemoveItem(audio) && package.Save(Report::No));

    std::filesystem::create_directory(demo / ".saved");
    // This call throws if .saved/files still exists, so the step relies on the load and save above
    // having cleared the first folder. Here the folder itself is the link, and the whole load is
    // refused.
    std::filesystem::create_directory_symlink(precious.parent_path(), demo / ".saved/files");
    EXPECT_FALSE(package.Load(demo));
    EXPECT_EQ(ReadFile(precious), "mine");
}

TEST_F(Loading, ARenamedFolderALostDescriptorAndABadIdentifierDoNoHarm)
{
    std::filesystem::remove(demo / "my song-mp3.AKF");
    // "?" cannot be read as an identifier. The load must go on regardless, and the recording is
    // expected to carry 000011000002 afterwards.
    Edit(demo / "Demo.tdf", "000011000001", "?");
    std::filesystem::rename(demo, root / "Backup");

    ASSERT_TRUE(package.Load(root / "Backup"));
    const AudioKF& audio = *package.GetItems<AudioKF>().at(0);
    EXPECT_EQ(audio.GetComponentId().ToString(), "000011000002");
    // The bytes are found without the descriptor, because the Content entry in the header also
    // names my song.mp3.
    EXPECT_EQ(audio.GetAudioStream()->ReadAll(), "sound");
}

TEST_F(Loading, AHeaderOnlyPackageReadsItsComponentsWhenAskedAndRefusesChanges)
{
    // A copy of the header marked HEADER instead of FULL makes the header-only form. With both
    // files in the folder, a plain load takes Demo.tdf and only PreferHeaderOnly picks Demo.hkf.
    ASSERT_TRUE(CopyFile(demo / "Demo.tdf", demo / "Demo.hkf"));
    Edit(demo / "Demo.hkf", "FULL", "HEADER");
    ASSERT_TRUE(package.Load(demo));
    EXPECT_FALSE(package.IsHeaderOnly());

    ASSERT_TRUE(package.Load(demo, PreferHeaderOnly::Yes));
    AudioKF& audio = *package.GetItems<AudioKF>().at(0);
    // The items are listed, but neither the descriptor nor the score has been read, so the
    // director is empty and there is no score until the components are asked for.
    EXPECT_EQ(audio.recording.director, "");
    EXPECT_EQ(package.GetScore(), nullptr);
    EXPECT_TRUE(package.LoadComponentIfNeeded(audio) && package.LoadComponentIfNeeded(*package.GetSymbolicScore(1)));
    EXPECT_EQ(audio.recording.director, "Anna");
    EXPECT_EQ(ScoreOf(package).GetPartCount(), 1);

    // The chain goes on only while each call returns false, so passing means that all three
    // changes were tried and refused.
    EXPECT_FALSE(RemoveItem(audio) || DropFiles(package, {Outside("a.wav")}) || package.Save(Report::No));
    EXPECT_THAT(prompts.messages, ElementsAre("Clear Header, sorry I can't delete the object",
                                              "A Protected TALVOObject cannot be modified"));
    EXPECT_EQ(AddFromDescriptor(package, ItemKind::Audio), nullptr);
    EXPECT_EQ(prompts.messages.back(), "Clear Header, sorry I can't add objects");
}

TEST_F(Loading, AComponentsDescriptionIsReadWhenAskedAndQuietlyWhenSoAsked)
{
    ASSERT_TRUE(CopyFile(demo / "Demo.tdf", demo / "Demo.hkf"));
    Edit(demo / "Demo.hkf", "FULL", "HEADER");
    ASSERT_TRUE(package.Load(demo, PreferHeaderOnly::Yes));
    AudioKF& audio = *package.GetItems<AudioKF>().at(0);
    // The whole descriptor is kept so that it can be put back after the half file has been
    // refused.
    const std::string descriptor = *ReadFile(demo / audio.secondText);
    ASSERT_TRUE(WriteFile(demo / audio.secondText, descriptor.substr(0, descriptor.size() / 2)));

    EXPECT_FALSE(package.LoadComponentDescription(audio, Quiet::Yes));
    EXPECT_THAT(prompts.messages, IsEmpty());
    // The mark must survive the failure, since the same description is asked for again below and
    // has to be read then.
    EXPECT_TRUE(audio.descriptorPending);
    EXPECT_FALSE(package.LoadComponentDescription(audio));
    // This has to stop the test, because front() on an empty list is undefined.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_THAT(prompts.messages.front(), StartsWith("Cannot load " + audio.secondText + ":\n"));

    ASSERT_TRUE(WriteFile(demo / audio.secondText, descriptor));
    EXPECT_TRUE(package.LoadComponentDescription(audio, Quiet::Yes));
    EXPECT_EQ(audio.recording.director, "Anna");
    EXPECT_FALSE(audio.descriptorPending);

    // Asked again of a loaded score, it keeps the score and its edits.
    SymKFMainScore& part = *package.GetSymbolicScore(1);
    ASSERT_TRUE(package.LoadComponentDescription(part));
    const PackageScore* score = package.GetScore();
    ASSERT_NE(score, nullptr);
    EXPECT_TRUE(package.LoadComponentDescription(part));
    // The same object must be returned. A score read anew would lose edits made since the first
    // load.
    EXPECT_EQ(package.GetScore(), score);
}

TEST_F(Loading, ARemotePackageFetchesItsComponentsOnDemand)
{
    const std::string contents = ContentsOf(package);
    // Packing puts Small.tdf beside Demo.tdf in root/vds, so one server offers both a loose and a
    // packed package.
    ASSERT_TRUE(package.Pack("Small"));
    const WebServer server(root / "vds");
    EXPECT_FALSE(package.Load(server.GetAddress() + "/None.tdf"));

    // The first address ends in a slash and the second names the header file inside the folder.
    // Both must lead to a base address that ends in ".tdf".
    for (const auto& [path, recording] :
         {std::pair{"/Demo.tdf/", "my song.mp3"}, {"/Small.tdf/Small.tdf", "my song-mp3-aud.tmo"}}) {
        ASSERT_TRUE(package.Load(server.GetAddress() + path)) << path;
        EXPECT_TRUE(package.GetBaseAddress().ends_with(".tdf"));
        // Loading fetches no recording yet. The file appears in the local folder only once its
        // stream has been asked for.
        EXPECT_FALSE(FileExists(package.GetFolder() / recording));
        EXPECT_EQ(package.GetItems<AudioKF>().at(0)->GetAudioStream()->ReadAll(), "sound");
        EXPECT_TRUE(FileExists(package.GetFolder() / recording));

        EXPECT_FALSE(package.Save(Report::No));
        // A remote package cannot be saved in place, but it can be unpacked locally. Both rounds
        // use the same folder, so the second one writes over the first.
        ASSERT_TRUE(package.Unpack("Demo", root / "local"));
        EXPECT_EQ(ContentsOf(root / "local"), contents);
    }

    ASSERT_TRUE(package.Load(server.GetAddress() + "/Demo.tdf"));
    // The source goes after the header has been loaded but before the recording is fetched. SaveAs
    // must then fail rather than leave a package that lacks a file.
    std::filesystem::remove(demo / "my song.mp3");
    EXPECT_FALSE(package.SaveAs("Incomplete"));
}

TEST_F(Loading, ADownloadLargerThanItsFileCanBeIsStopped)
{
    const std::string header = ReadFile(demo / "Demo.tdf").value();
    // 20 << 20 is 20,971,520 spaces. Blanks after the last tag leave the XML valid, so only the
    // size can be the reason for the refusal.
    ASSERT_TRUE(WriteFile(demo / "Demo.tdf", header + std::string(20 << 20, ' ')));
    const WebServer server(root / "vds");
    prompts.messages.clear();
    EXPECT_FALSE(package.Load(server.GetAddress() + "/Demo.tdf/Demo.tdf"));
    EXPECT_THAT(prompts.messages,
                testing::Contains("Cannot load Demo.tdf:\nthe server sends more than such a file can hold"));
    // The stopped download must not have replaced the open package.
    EXPECT_EQ(package.GetFolder(), demo);
}

TEST(TemporaryFiles, GoAtEveryTenthStart)
{
    std::filesystem::remove_all(GetTempDir());
    // This call comes before the files exist. Of the ten in the loop, the first nine leave
    // "extracted" alone and the tenth removes it.
    CleanTempDir();
    ASSERT_TRUE(WriteFile(GetTempDir() / "extracted", ""));
    ASSERT_TRUE(WriteFile(GetOwnTempDir() / "clipboard.skf", "mine"));
    for (int start = 1; start <= 10; ++start) {
        CleanTempDir();
        EXPECT_EQ(FileExists(GetTempDir() / "extracted"), start < 10) << start;
    }
    EXPECT_EQ(ReadFile(GetOwnTempDir() / "clipboard.skf"), "mine") << "the program's own folder stays while it runs";
}

}  // namespace
}  // namespace partora
