/*
 * Exercises how the components of a package get at their files: which path GetComponentFile names,
 * when a file is copied out of its pack, and what is answered when a file or pack is absent. Most
 * tests drop files into the fixture's package, then chain Save, Pack and Load so that the same
 * object goes on with the packed form. They usually delete the temporary folder next, so a file
 * found under GetWorkDir afterwards was written by the call under test. Components are fetched
 * through GetItems after a Load before they are used again.
 */
#include "base/directories.h"
#include "package/component_viewer.h"
#include "package/performance_component.h"
#include "packagefiles/package_fixture.h"
#include "support/failing_disk.h"

namespace partora {
namespace {

class Components : public PackageTest {};

TEST_F(Components, AreFoundInTheFolderOrInTheirPackAndExtractedOnlyWhenAPlayerCannotReadTheStream)
{
    Drop<AudioKF>("Song.MP3", "sound");
    Drop<DocKF>("notes.txt", "words");
    // The calls build on one another, and && stops at the first that fails: the pack is made from
    // the saved folder, and loading switches this object to the packed state.
    ASSERT_TRUE(package.Save(Report::No) && package.Pack("Demo") && package.Load(demo));
    ASSERT_TRUE(package.IsPacked());
    for (const char* kept : {"Song.MP3", "notes.txt"})
        ASSERT_FALSE(FileExists(demo / kept)) << kept;

    // The recording is stored plain in its pack, the notes compressed.
    auto& packedSong = *package.GetItems<AudioKF>().at(0);
    auto& packedNotes = *package.GetItems<DocKF>().at(0);
    EXPECT_TRUE(packedSong.CheckAvailability());
    EXPECT_TRUE(packedNotes.CheckAvailability());
    // Clears away whatever loading and the availability checks may have left, so the checks below
    // see just what GetComponentFile writes.
    std::filesystem::remove_all(GetTempDir());

    const Path songFile = packedSong.GetComponentFile();
    // The path is handed out although no file is there. A name ending in .MP3 stays in the pack,
    // so the path merely identifies the recording, while notes.txt below is really extracted.
    EXPECT_EQ(songFile, package.GetWorkDir() / "Song.MP3");
    EXPECT_FALSE(FileExists(songFile));
    const Path notesFile = packedNotes.GetComponentFile();
    EXPECT_EQ(notesFile, package.GetWorkDir() / "notes.txt");
    EXPECT_EQ(ReadFile(notesFile), "words");

    // A header that does not say so is found packed when a component is found only in its pack.
    const std::string header = ReadFile(demo / "Demo.tdf").value();
    // Guards the replacement: if the attribute were spelled otherwise, ReplaceAll would change
    // nothing and the test would pass without reaching the fallback.
    ASSERT_NE(header.find("CONDITION=\"PACKED\""), std::string::npos);
    ASSERT_TRUE(WriteFile(demo / "Demo.tdf", ReplaceAll(header, "CONDITION=\"PACKED\"", "CONDITION=\"FULL\"")));
    ASSERT_TRUE(package.Load(demo));
    EXPECT_TRUE(package.IsPacked());
}

TEST_F(Components, APackedRecordingThatItsPackLacksHasNoFileToOpenAndOneThatNoPlayerReadsIsExtracted)
{
    // Both are AudioKF, but they differ in their ending: .wav is left in the pack, .rmi is
    // extracted like an ordinary file.
    Drop<AudioKF>("Song.wav", "sound");
    Drop<AudioKF>("Tune.rmi", "tune");
    ASSERT_TRUE(package.Save(Report::No) && package.Pack("Demo") && package.Load(demo));
    std::filesystem::remove_all(GetTempDir());
    // Items come back in the order in which they were dropped, so index 0 is Song.wav and index 1
    // is Tune.rmi.
    AudioKF& song = *package.GetItems<AudioKF>().at(0);
    AudioKF& tune = *package.GetItems<AudioKF>().at(1);

    {
        // A copy that cannot be written is no file to open, and the user learns why.
        const FailingDisk full;
        // Drops what saving and packing may have reported, so that the count of one below belongs
        // to the failed copy.
        prompts.messages.clear();
        EXPECT_EQ(tune.GetComponentFile(), Path());
        ASSERT_EQ(prompts.messages.size(), 1U);
        EXPECT_THAT(prompts.messages.front(), testing::StartsWith("Cannot extract Tune.rmi:\n"));
    }
    // The failing disk went with the block above, so the same call succeeds now: a failed
    // extraction leaves nothing behind that blocks a second try.
    EXPECT_EQ(tune.GetComponentFile(), package.GetWorkDir() / "Tune.rmi");
    EXPECT_EQ(ReadFile(package.GetWorkDir() / "Tune.rmi"), "tune");
    EXPECT_EQ(song.GetComponentFile(), package.GetWorkDir() / "Song.wav");
    EXPECT_FALSE(FileExists(package.GetWorkDir() / "Song.wav"));

    // Even for a recording that stays packed, the pack is consulted before a path is given. A name
    // that the pack lacks and a pack file that is missing both yield an empty path.
    song.fileName = "Gone.wav";
    EXPECT_EQ(song.GetComponentFile(), Path());
    song.fileName = "Song.wav";
    package.GetGroupRecord()->FindComponentGroup(song.GetComponentId())->packName = "missing.tmo";
    EXPECT_EQ(song.GetComponentFile(), Path());
}

TEST_F(Components, OfAPackedPackageAreExtractedUnlessTheirNameEndsLikeARecordingWhateverTheirKind)
{
    Drop<DocKF>("notes.pdf", "words");
    Drop<AudioKF>("take.wav", "sound");
    // Other kinds may have such names too: a talk kept as a document, a film stored under a recording's name.
    for (const auto& [from, to] : {std::pair("talk.txt", "talk.Mp3"), std::pair("clip.avi", "clip.MID")}) {
        // Dropping under .txt and .avi settles the kind, a document and a video. File and fileName
        // are then renamed together, so that kind and ending disagree.
        ExtKF& component = Drop<ExtKF>(from, "other");
        std::filesystem::rename(package.GetFolder() / from, package.GetFolder() / to);
        component.fileName = to;
    }
    package.SetModified();
    ASSERT_TRUE(package.Save(Report::No) && package.Pack("Demo") && package.Load(demo));
    std::filesystem::remove_all(GetTempDir());

    // The flag tells whether a copy is written. The path has the same form in both cases, so it
    // cannot tell a caller which case applies.
    const std::map<std::string, bool> extracted{
        {"notes.pdf", true}, {"take.wav", false}, {"talk.Mp3", false}, {"clip.MID", false}};
    for (const ExtKF* component : package.GetItems<ExtKF>()) {
        const bool extracts = extracted.at(component->fileName);
        EXPECT_EQ(component->GetComponentFile(), package.GetWorkDir() / component->fileName) << component->fileName;
        EXPECT_EQ(FileExists(package.GetWorkDir() / component->fileName), extracts) << component->fileName;
    }
    EXPECT_EQ(ReadFile(package.GetWorkDir() / "notes.pdf"), "words");

    // What is not extracted is nothing to show for the viewers that need a file.
    struct : ComponentViewer {
        // Both overrides note the path in `shown`, so an Open that reaches the viewer leaves a
        // trace there.
        bool PlayVideo(const std::string&, const Path& file) override
        {
            shown.push_back(file);
            return true;
        }
        void ShowDocument(const std::string&, const Path& file) override { shown.push_back(file); }
        std::vector<Path> shown;
    } screen;
    // Declared after `screen` and therefore destroyed before it, so the provided viewer outlives
    // its registration.
    const Provide<ComponentViewer> providedScreen(screen);
    // The documents are notes.pdf and talk.Mp3 in the order of dropping, so index 1 is the talk.
    // Neither it nor clip.MID has a file to show, and Open answers false without calling the
    // viewer or prompting the user.
    EXPECT_FALSE(package.GetItems<DocKF>().at(1)->Open());
    EXPECT_FALSE(package.GetItems<VideoKF>().at(0)->Open());
    EXPECT_THAT(screen.shown, testing::IsEmpty());
    EXPECT_THAT(prompts.messages, testing::IsEmpty());
    // The counterpart with an extracted file proves that the viewer is connected, so the empty
    // list above was no accident.
    EXPECT_TRUE(package.GetItems<DocKF>().at(0)->Open());
    EXPECT_THAT(screen.shown, testing::ElementsAre(package.GetWorkDir() / "notes.pdf"));
}

TEST_F(Components, OfAPackedPackageThatNoGroupHoldsAreLookedForWithTheSymbolicScore)
{
    Drop<DocKF>("notes.pdf", "words");
    DocKF& sheet = Drop<DocKF>("sheet.txt", "lines");
    // No group answers for an identifier of a kind that none is made for, so packing stores the file with the
    // symbolic score; it is still found there.
    package.ChangeComponentId(sheet, ComponentId("ABCD99000001"));
    ASSERT_TRUE(package.Save(Report::No) && package.Pack("Demo") && package.Load(demo));
    std::filesystem::remove_all(GetTempDir());
    GroupRecord& groups = *package.GetGroupRecord();
    const DocKF& packedSheet = *package.GetItems<DocKF>().at(1);
    // The unusual identifier has to survive saving, packing and loading, or the lookup below would
    // test an ordinary one.
    ASSERT_EQ(packedSheet.GetComponentId().ToString(), "ABCD99000001");
    // With no group to name a pack, the text read below has to come from the symbolic score's
    // pack.
    ASSERT_EQ(groups.FindComponentGroup(packedSheet.GetComponentId()), nullptr);
    EXPECT_EQ(ReadFile(packedSheet.GetComponentFile()), "lines");

    // Without a group and not there either, its place in the temporary folder is named, and nothing is written.
    DocKF& packedNotes = *package.GetItems<DocKF>().at(0);
    // notes.pdf was packed under its own group, so the symbolic score's pack does not hold it.
    // Without the group, neither place yields the file.
    groups.RemoveComponentFromGroup(packedNotes);
    ASSERT_EQ(groups.FindComponentGroup(packedNotes.GetComponentId()), nullptr);
    // A component without a group gets a path, whereas one whose group names a missing pack gets
    // an empty one. A path from GetComponentFile is thus no promise that a file exists.
    EXPECT_EQ(packedNotes.GetComponentFile(), package.GetWorkDir() / "notes.pdf");
    EXPECT_FALSE(FileExists(package.GetWorkDir() / "notes.pdf"));
}

TEST_F(Components, AnItemOfAPackedPackageIsUnpackedIntoTheWorkingFolderWithAllItsFiles)
{
    Drop<DocKF>("notes.txt", "words");
    ASSERT_TRUE(package.Save(Report::No));
    DocKF& plain = *package.GetItems<DocKF>().at(0);
    EXPECT_TRUE(plain.UnpackItem()) << "an unpacked package has its files in place";
    EXPECT_TRUE(package.GetIdentification()->UnpackItem()) << "a record has no files";

    ASSERT_TRUE(package.Pack("Demo") && package.Load(demo));
    std::filesystem::remove_all(GetTempDir());
    DocKF& notes = *package.GetItems<DocKF>().at(0);
    ASSERT_EQ(package.GetWorkDir().parent_path(), GetOwnTempDir());
    EXPECT_TRUE(notes.UnpackItem());
    // Goes through GetFiles instead of checking notes.txt alone, so any further file that the item
    // names has to be unpacked too.
    for (const std::string& name : notes.GetFiles())
        EXPECT_TRUE(FileExists(package.GetWorkDir() / name)) << name;
    EXPECT_EQ(ReadFile(package.GetWorkDir() / "notes.txt"), "words");

    // The two failures are kept apart: fileName is put right again before the pack name is
    // spoiled, so the second false can come from the pack alone.
    notes.fileName = "gone.txt";
    EXPECT_FALSE(notes.UnpackItem()) << "a file that its pack lacks";
    notes.fileName = "notes.txt";
    package.GetGroupRecord()->FindComponentGroup(notes.GetComponentId())->packName = "missing.tmo";
    EXPECT_FALSE(notes.UnpackItem()) << "a pack that is not there";
}

TEST_F(Components, AGroupWhosePackIsNoTmoFileLeavesTheFileToTheGroupOfTheSameComponentWithoutPublisher)
{
    DocKF& notes = Drop<DocKF>("notes.txt", "words");
    ComponentId own = notes.GetComponentId();
    // Gives the identifier a publisher, so that it differs from the form with publisher \"0000\"
    // that is looked up later.
    own.publisher = "ABCD";
    package.ChangeComponentId(notes, own);
    ASSERT_TRUE(package.Save(Report::No) && package.Pack("Demo") && package.Load(demo));
    const DocKF& packed = *package.GetItems<DocKF>().at(0);
    GroupRecord& groups = *package.GetGroupRecord();
    ComponentGroup& group = *groups.FindComponentGroup(packed.GetComponentId());
    // Kept by value because the group's packName is overwritten below, and the second group needs
    // the real name.
    const std::string pack = group.packName;
    std::filesystem::remove_all(GetTempDir());

    // Read as another program wrote it: the group names a file that is no pack, and the pack is filed under the
    // identifier without its publisher.
    group.packName = "notes.old";
    // The named file is no .tmo and no second group exists yet, so the search ends with a path and
    // without a copy.
    EXPECT_EQ(packed.GetComponentFile(), package.GetWorkDir() / "notes.txt") << "no group without publisher";
    EXPECT_FALSE(FileExists(package.GetWorkDir() / "notes.txt"));
    ComponentId anonymous = packed.GetComponentId();
    anonymous.publisher = "0000";
    // A group is made from a component, so this one exists just to carry the identifier without
    // publisher. It is attached to the package but not added to its items.
    DocKF stand("stand");
    stand.SetComponentId(anonymous);
    stand.AttachToPackage(package);
    groups.AddComponentToGroup(stand);
    groups.FindComponentGroup(anonymous)->packName = pack;
    // The lookup now runs in two steps: the component's own group names notes.old, which is passed
    // over, then the group under publisher \"0000\" names the real pack, and notes.txt is
    // extracted from there.
    const Path file = packed.GetComponentFile();
    EXPECT_EQ(file, package.GetWorkDir() / "notes.txt");
    EXPECT_EQ(ReadFile(file), "words");
}

TEST_F(Components, AFileNameThatLeadsOutOfThePackageIsNeitherFoundNorHandedOut)
{
    DocKF& notes = Drop<DocKF>("notes.txt", "words");
    ASSERT_TRUE(package.Save(Report::No));
    // Real files are put beside the package folder and beside the temporary folder, so that
    // \"../secret.txt\" would find something if it were followed and a false answer is more than
    // mere absence.
    ASSERT_TRUE(WriteFile(package.GetFolder().parent_path() / "secret.txt", "secret"));
    ASSERT_TRUE(WriteFile(GetTempDir().parent_path() / "secret.txt", "secret"));
    const char* const hostile[] = {"../secret.txt", "..\\secret.txt", "sub/../../secret.txt", "/etc/hostname",
                                   "C:\\secret.txt"};
    for (const char* name : hostile) {
        notes.fileName = name;
        EXPECT_FALSE(notes.CheckAvailability()) << name;
        // The path is empty here, unlike that of a missing file inside the folder, which is still
        // named.
        EXPECT_EQ(notes.GetComponentFile(), Path()) << name;
    }

    // The true name goes back first, because packing needs a file that exists in the folder.
    notes.fileName = "notes.txt";
    ASSERT_TRUE(package.Save(Report::No) && package.Pack("Demo") && package.Load(demo));
    DocKF& packed = *package.GetItems<DocKF>().at(0);
    for (const char* name : hostile) {
        packed.fileName = name;
        EXPECT_FALSE(packed.CheckAvailability()) << name;
        EXPECT_EQ(packed.GetComponentFile(), Path()) << name;
    }
    // Extraction writes files, so the untouched text shows that nothing was written over the one
    // outside.
    EXPECT_EQ(ReadFile(GetTempDir().parent_path() / "secret.txt"), "secret");

    // Nor is a pack that the group names outside the package, though it holds the file.
    packed.fileName = "notes.txt";
    ComponentGroup& group = *package.GetGroupRecord()->FindComponentGroup(packed.GetComponentId());
    const Path pack = demo / group.packName;
    std::filesystem::copy_file(pack, demo.parent_path() / "stray.tmo");
    // With the original gone from the package, the copy outside is the one place where the file
    // could still be found.
    std::filesystem::remove(pack);
    // The same outside file, named once relative to the package and once by its absolute path.
    for (const std::string& outside : {std::string("../stray.tmo"), PathToText(demo.parent_path() / "stray.tmo")}) {
        group.packName = outside;
        EXPECT_FALSE(packed.CheckAvailability()) << outside;
        EXPECT_EQ(packed.GetComponentFile(), Path()) << outside;
    }
    // The same bytes inside the package are accepted under a new name, so the refusals above were
    // due to the place and not to the changed packName.
    std::filesystem::copy_file(demo.parent_path() / "stray.tmo", demo / "moved.tmo");
    group.packName = "moved.tmo";
    EXPECT_TRUE(packed.CheckAvailability());
}

TEST_F(Components, AFileThatHasGoneIsStillNamedInTheFolderAndAPackedOneIsFoundWhateverItsCase)
{
    DocKF& notes = Drop<DocKF>("notes.txt", "words");
    ASSERT_TRUE(package.Save(Report::No));
    const Path file = package.GetFolder() / "notes.txt";
    ASSERT_TRUE(std::filesystem::remove(file));
    EXPECT_FALSE(notes.CheckAvailability());
    // Whoever opens it can say which file is missing.
    EXPECT_EQ(notes.GetComponentFile(), file);
    // The file has to be back before packing, which takes it from the folder.
    ASSERT_TRUE(WriteFile(file, "words"));
    EXPECT_TRUE(notes.CheckAvailability());

    // Packed, the notes are stored compressed, and a name in another case still finds them.
    ASSERT_TRUE(package.Pack("Demo") && package.Load(demo));
    DocKF& packed = *package.GetItems<DocKF>().at(0);
    packed.fileName = "NOTES.TXT";
    EXPECT_TRUE(packed.CheckAvailability());
    EXPECT_EQ(ReadFile(packed.GetComponentFile()), "words");
}

TEST_F(Components, ANewLyricIsNamedAfterItsPartWithTheFirstNumberThatNoFileHas)
{
    ASSERT_TRUE(package.Save(Report::No));
    // Takes number 1 of part 2 with a file that no component names, so the search has to look into
    // the folder as well.
    ASSERT_TRUE(WriteFile(package.GetFolder() / "2.lyric.1.lkf", "words"));
    EXPECT_EQ(package.NewLyricComponent("", 2, "ITA", "Words").secondText, "2.lyric.2.lkf");
    // Number 1 is taken by the file and number 2 by the call before, which leaves 3. Part 3 below
    // counts from 1 again.
    EXPECT_EQ(package.NewLyricComponent("", 2, "ENG", "More words").secondText, "2.lyric.3.lkf");
    EXPECT_EQ(package.NewLyricComponent("", 3, "ITA", "Words").secondText, "3.lyric.1.lkf");
    EXPECT_EQ(package.NewLyricComponent("own.lkf", 3, "FRA", "Words").secondText, "own.lkf");
}

TEST_F(Components, WithoutAFileNameAreLookedForUnderTheirDescriptorAndRecordsKeepTheirFlag)
{
    AudioKF& song = Drop<AudioKF>("Song.MP3", "sound");
    ASSERT_TRUE(package.Save(Report::No));
    // With fileName empty, secondText, the name of the descriptor that Save wrote, is looked for
    // instead. Pointing it at a name that does not exist turns the answer to false.
    song.fileName.clear();
    EXPECT_TRUE(song.CheckAvailability()) << song.secondText;
    song.secondText = "gone.akf";
    EXPECT_FALSE(song.CheckAvailability());

    TDFIdentificationR& record = *package.GetIdentification();
    // A record has no file to look for, so CheckAvailability hands back this flag unchanged.
    record.available = false;
    EXPECT_FALSE(record.CheckAvailability());
}

TEST_F(Components, ARecordingIsProbedByItsGroupAndNamedByAnyPartOfItsFileName)
{
    Drop<AudioKF>("take.mid", "sound");
    ASSERT_TRUE(package.Save(Report::No) && package.Pack("Demo") && package.Load(demo));
    const AudioKF& take = *package.GetItems<AudioKF>().at(0);
    EXPECT_TRUE(take.IsMidi());
    EXPECT_FALSE(take.IsWave());
    AudioKF longer;
    // \"Take.MIDI\" contains \".mid\" once case is ignored, which is enough although the ending is
    // longer.
    longer.fileName = "Take.MIDI";
    EXPECT_TRUE(longer.IsMidi()) << "the extension is looked for anywhere in the name";
    // Folders and a drive prefix are cut off before the names are compared. Comparing addresses
    // shows that the package's own component is returned, not a copy.
    EXPECT_EQ(&AudioKF::GetAudioComponentByFileName(package, "/any/where/take.mid"), &take);
    EXPECT_EQ(&AudioKF::GetAudioComponentByFileName(package, "C:take.mid"), &take);

    // The probe stays true without the pack file: it asks whether a group exists, not whether the
    // recording can be read.
    std::filesystem::remove(demo / "take-mid-aud.tmo");
    EXPECT_TRUE(take.ProbeAudioStream());
    AudioKF stranger("Stranger");
    stranger.SetComponentId(ComponentId("ABCD11999999"));
    stranger.AttachToPackage(package);
    EXPECT_FALSE(stranger.ProbeAudioStream());
}

TEST_F(Components, APackedSlideShowBringsItsPicturesAndItsSyncFileOutOfThePacksBeforeItPlays)
{
    Drop<AudioKF>("take.mp3", "sound");
    const BitmapKF& cover = Drop<BitmapKF>("cover.png", "picture");
    auto& show = package.Add(std::make_unique<ExecKF>("Show"));
    show.secondText = "Show.ett";
    show.slideShow.emplace().SetAudioFile("take.mp3");
    Slide slide;
    // A slide refers to its picture by component identifier, so the picture must be in the package
    // before the slide is made.
    slide.SetComponentId(cover.GetComponentId());
    show.slideShow->AddSlide(slide);
    ASSERT_TRUE(package.Save(Report::No) && package.Pack("Demo") && package.Load(demo));
    ASSERT_TRUE(package.IsPacked());
    std::filesystem::remove_all(GetTempDir());

    struct : ComponentViewer {
        void PlaySlideShow(ExecKF& performance) override { played.push_back(performance.GetName()); }
        std::vector<std::string> played;
    } screen;
    const Provide<ComponentViewer> providedScreen(screen);
    ExecKF& packed = *package.GetItems<ExecKF>().at(0);
    ASSERT_TRUE(packed.IsSlideShow());
    EXPECT_TRUE(packed.PrepareForExecution());
    EXPECT_EQ(ReadFile(package.GetWorkDir() / "cover.png"), "picture");
    // The header line names the recording and the number of slides, here 1.
    EXPECT_THAT(ReadFile(package.GetWorkDir() / "Show.ett").value_or(""),
                testing::StartsWith("SYNC slideshow \"take.mp3\" 1"));
    EXPECT_TRUE(packed.Open());
    EXPECT_THAT(screen.played, testing::ElementsAre("Show"));

    // A slide whose picture the package does not hold.
    Slide lost;
    lost.SetComponentId(ComponentId("000013999999"));
    lost.SetFile("lost.png", "File: lost");
    packed.slideShow->AddSlide(lost);
    EXPECT_FALSE(packed.PrepareForExecution());
    // True from Open means that the request was dealt with, not that the show played: `played`
    // still holds the one earlier entry, and the user gets a message.
    EXPECT_TRUE(packed.Open()) << "it has been handled";
    EXPECT_THAT(screen.played, testing::ElementsAre("Show"));
    EXPECT_THAT(prompts.messages, testing::ElementsAre("Failed the initialization of Show"));
    EXPECT_THAT(prompts.captions, testing::ElementsAre("Message"));
}

TEST_F(Components, APackedTimingOfAScoreIsReadyOnlyWithItsRecording)
{
    Drop<AudioKF>("take.mp3", "sound");
    // The two timings differ just in the recording they name. Only take.mp3 was dropped, so the
    // second has a sync file, gone.ett, but no recording.
    for (const char* recording : {"take.mp3", "gone.mp3"}) {
        auto& timing = package.Add(std::make_unique<ExecKF>(recording));
        timing.secondText = BaseNameOf(recording) + ".ett";
        timing.fileName = recording;
        ASSERT_TRUE(WriteFile(demo / timing.secondText, Format("SYNC sym \"%s\" 1\r\n0 0 0 F\r\n", recording)));
    }
    ASSERT_TRUE(package.Save(Report::No) && package.Pack("Demo") && package.Load(demo));
    ASSERT_TRUE(package.IsPacked());
    std::filesystem::remove_all(GetTempDir());

    const std::vector<ExecKF*> timings = package.GetItems<ExecKF>();
    ASSERT_EQ(timings.size(), 2U);
    EXPECT_TRUE(timings[0]->PrepareForExecution());
    EXPECT_EQ(ReadFile(package.GetWorkDir() / "take.ett").value_or("").substr(0, 8), "SYNC sym");
    EXPECT_FALSE(timings[1]->PrepareForExecution()) << "no recording of that name";
}

}  // namespace
}  // namespace partora
