/*
 * Drives the settings, the window layout, the identifier counters, the opening of files in other
 * programs and the page format. The fixture removes the configuration directory before each of its
 * tests, which then write settings.ini or an old .con file themselves where they need one. A
 * second TdfSettings or WorkSpace plays the next start, or another program running at the same
 * time, and learns of the first one's changes through the stored configuration. The directory
 * variables belong to the whole process and outlive a settings object, so several tests put them
 * back. Program starts and message boxes are recorded by Desktop and RecordedPrompts where a test
 * creates them.
 */
#include "base/config.h"
#include "base/external_programs.h"
#include "base/id_generator.h"
#include "base/print_params.h"
#include "base/workspace.h"
#include "support/desktop_programs.h"
#include "support/recorded_prompts.h"
#include "support/small_disk.h"

#include <gmock/gmock.h>

#include <array>
#include <chrono>
#include <limits>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace partora {
namespace {

using testing::Each;
using testing::ElementsAre;

class Settings : public testing::Test {
protected:
    // Runs after both members are built, which does no harm because settings holds nothing until
    // Load. remove_all accepts a directory that is not there.
    Settings() { std::filesystem::remove_all(ConfigDir()); }

    // Where the tests put the old .con files; Load finds them only when it is given this path.
    TemporaryFolder programFolder;
    TdfSettings settings;
};

TEST_F(Settings, AFirstStartHasAllItNeeds)
{
    EXPECT_TRUE(settings.Load());
    EXPECT_TRUE(DirExists(TdfSettings::GetTdfPath()));
    EXPECT_EQ(GetDirVariable(kFontDirVariable), DataDir() / "font/");
    // What the program finds for itself is found again at each start, wherever the program has moved.
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(Config().Read("/applications/03"), std::nullopt);

    WorkSpace workspace;
    workspace.Load();
    EXPECT_TRUE(workspace.GetMMView()) << "a first start shows the media view";
    EXPECT_EQ(workspace.GetWindowRect(kMainWindowName), (WindowRect{50, 50, 250, 700}));
}

TEST_F(Settings, HoldNothingUntilLoadedAndKnowTheMediaViewOnceAllFourValuesAreStored)
{
    const TdfSettings fresh;
    EXPECT_EQ(fresh.GetLanguage(), "");
    EXPECT_EQ(fresh.defaultEditor, TdfSettings::kOwnScoreEditor);
    EXPECT_FALSE(fresh.autosave);
    EXPECT_EQ(fresh.autosaveMinutes, 0);
    EXPECT_THAT(fresh.GetRecentObjects(), ElementsAre());
    for (int slot = 0; slot < kProgramSlotCount; ++slot)
        EXPECT_EQ(fresh.GetProgramCommand(ProgramSlot{slot}), "") << slot;
    EXPECT_TRUE(fresh.GetProgramSlots().empty());
    EXPECT_FALSE(fresh.GetTmmValues());

    // A single -1 among the four values withholds the whole rectangle.
    settings.SetTmmValues({10, 20, -1, 40});
    EXPECT_FALSE(settings.GetTmmValues());
    settings.SetTmmValues({10, 20, 30, 40});
    EXPECT_EQ(settings.GetTmmValues(), (WindowRect{10, 20, 30, 40}));

    // A configuration that names no language gives English, and sixteen empty slots in their order.
    settings.Load();
    EXPECT_EQ(settings.GetLanguage(), "ENG");
    std::vector<int> ids;
    for (const Ext_ProgSetting& slot : settings.GetProgramSlots()) {
        ids.push_back(slot.id);
        EXPECT_EQ(slot.commandLine, "") << slot.id;
    }
    EXPECT_THAT(ids, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

TEST_F(Settings, ASlotBeyondTheSixteenHasNoProgramAndTakesNone)
{
    settings.Load();
    // -1 and 16 lie just outside the slots 0 to 15. Setting them must not reach a neighbouring
    // slot either, which the second loop checks.
    for (const int slot : {-1, kProgramSlotCount}) {
        settings.SetProgramCommand(ProgramSlot{slot}, "beyond");
        EXPECT_EQ(settings.GetProgramCommand(ProgramSlot{slot}), "") << slot;
    }
    for (int slot = 0; slot < kProgramSlotCount; ++slot)
        EXPECT_EQ(settings.GetProgramCommand(ProgramSlot{slot}), "") << slot;
}

TEST_F(Settings, ComeBackAtTheNextStart)
{
    settings.Load();
    // Five paths are kept. P, the oldest of six different ones, drops out when the sixth comes; R,
    // added again, moves to the front instead of appearing twice.
    for (const char* path : {"P", "Q", "R", "S", "T", "Über $HOME", "R"})
        settings.AddRecentObject(path);
    settings.SetProgramCommand(ProgramSlot::Browser, "\"/opt/my browser\" -n");
    settings.autosave = true;
    // No Save is called in this test: setting the directories stores the settings, and with them
    // the autosave flag, which is therefore set first.
    settings.SetDirectoriesBelow("/d");

    TdfSettings next;
    // Clears the value held by the process, so that the font directory found below can only come
    // from the configuration.
    StoreDirVariable(kFontDirVariable, {});
    next.Load();
    EXPECT_THAT(next.GetRecentObjects(), ElementsAre("R", "Über $HOME", "T", "S", "Q"));
    EXPECT_EQ(next.GetProgramCommand(ProgramSlot::Browser), "\"/opt/my browser\" -n");
    EXPECT_TRUE(next.autosave);
    EXPECT_FALSE(next.GetTmmValues());
    EXPECT_EQ(GetDirVariable(kFontDirVariable), "/d/font/");

    // Going back to the directory that the program finds for itself takes the stored key away
    // instead of writing it.
    SetDirVariable(kFontDirVariable, DataDir() / "font");
    EXPECT_EQ(Config().Read("/paths/fontpath"), std::nullopt);
}

/// The directories that a test changes, set back as the test program starts.
struct Directories {
    // Runs when the test's scope ends, also when a failed ASSERT leaves it early. The first three
    // directories are cleared, and the other two go back to their places below DataDir().
    // StoreDirVariable sets the value in the process and leaves the configuration as it is.
    ~Directories()
    {
        for (const std::string_view variable : {kScoreDirVariable, kMidiDirVariable, kImageScoreDirVariable})
            StoreDirVariable(variable, {});
        StoreDirVariable(kFontDirVariable, DataDir() / "font");
        StoreDirVariable(kErrorDirVariable, DataDir() / "errmsg");
    }
};

TEST_F(Settings, DirectoriesAreAskedByTheirNames)
{
    const Directories restore;
    settings.Load();
    StoreDirVariable(kFontDirVariable, "/fonts");
    StoreDirVariable(kImageScoreDirVariable, {});
    EXPECT_EQ(GetDirVariable("KEBO_FONT_DIR"), "/fonts/");
    EXPECT_EQ(PathToText(TdfSettings::GetFontPath()), "/fonts") << "the getter answers the directory as it was set";
    // Names are matched in their exact case, and other variables of the environment are not
    // answered.
    for (const char* unknown : {"kebo_font_dir", "PATH", "HOME"})
        EXPECT_EQ(GetDirVariable(unknown), std::nullopt) << unknown;
    EXPECT_EQ(GetDirVariable("IMG_SCORE_DIR"), Path()) << "an unset directory is empty, not unknown";
    // GetDirVariable tells an unset directory from an unknown name; GetConfiguredDir answers
    // nullopt for the unset one.
    EXPECT_EQ(GetConfiguredDir("IMG_SCORE_DIR"), std::nullopt);
    EXPECT_EQ(TdfSettings::GetImgScorePath(), Path());
    EXPECT_EQ(TdfSettings::GetErrPath(), DataDir() / "errmsg/");
    EXPECT_EQ(settings.GetLanguage(), "ENG");

    // The installed directory is answered although the variable now holds /fonts. The argument is
    // the bare key: an unset directory and a key with its group in front both give an empty text.
    EXPECT_EQ(ReadInstalledPath("fontpath"), (DataDir() / "font").native());
    EXPECT_EQ(ReadInstalledPath("imgscore"), "");
    EXPECT_EQ(ReadInstalledPath("/paths/fontpath"), "");

    // Setting one saves the settings, as typed.
    SetDirVariable(kMidiDirVariable, "/m");
    SetDirVariable("PATH", "/x");
    EXPECT_EQ(Config().Read("/paths/midipath"), "/m");
    EXPECT_EQ(PathToText(TdfSettings::GetMidiPath()), "/m");
    EXPECT_EQ(PathToText(*GetDirVariable(kMidiDirVariable)), "/m/");
    // The save set off by the MIDI directory also carried the font directory, which until then had
    // been changed in the process only.
    EXPECT_EQ(Config().Read("/paths/fontpath"), "/fonts");
}

TEST_F(Settings, ADirectoryIsLoadedWithItsClosingSeparatorAndSavedBackWithout)
{
    const Directories restore;
    ASSERT_TRUE(WriteFile(ConfigDir() / "settings.ini", "[paths]\nfontpath=/fonts\n"));
    settings.Load();
    // Loading adds the separator to the value itself, so the getter shows it here. A directory set
    // while the program runs is answered by the getter as it was typed.
    EXPECT_EQ(PathToText(TdfSettings::GetFontPath()), "/fonts/");
    EXPECT_EQ(PathToText(TdfSettings::GetErrPath()), PathToText(DataDir() / "errmsg/")) << "the machine-wide one too";
    // A change that has nothing to do with the paths, so that the following save could write the
    // added separator back by mistake.
    settings.SetTmmValues({1, 2, 3, 4});
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(Config().Read("/paths/fontpath"), "/fonts");
}

TEST_F(Settings, OnlyTheFirstDirectoryClauseOfAnOldFileCounts)
{
    const Directories restore;
    ASSERT_TRUE(WriteFile(programFolder / "setapp.con",
                          R"(dezedezevuz(fontpath = "/first"). dezedezevuz(fontpath = "/second", midipath = "/m").)"));
    settings.Load(programFolder.GetPath());
    EXPECT_EQ(PathToText(TdfSettings::GetFontPath()), "/first/");
    // The second clause is dropped as a whole: its midipath does not count either, though the
    // first clause names none.
    EXPECT_NE(GetDirVariable(kMidiDirVariable), "/m/");
}

TEST_F(Settings, AHandWrittenFileIsTakenAsItStands)
{
    ASSERT_TRUE(WriteFile(ConfigDir() / "settings.ini", "language=\ndefaultdezedezevuz=1\n"
                                                        "[recentobj]\n03=/a\n01=/a\n02=/b\n04=\n"
                                                        "[windows/TDFEditor]\nx=7\n"));
    settings.Load();
    // The numbers give the order, whatever the order of the lines, and the highest is the newest:
    // 03, 02, 01. The empty 04 is skipped, while a path that the file holds twice is not merged,
    // as it would be when added through AddRecentObject.
    EXPECT_THAT(settings.GetRecentObjects(), ElementsAre("/a", "/b", "/a"));
    EXPECT_EQ(settings.GetLanguage(), "") << "a language stored empty stays empty";
    EXPECT_EQ(settings.defaultEditor, TdfSettings::kOwnScoreEditor);

    WorkSpace workspace;
    workspace.Load();
    // Defaults fill in for a window that has no entry, not for single values: with only x stored,
    // the other three are -1. The score window has no entry here and gets its default rectangle.
    EXPECT_EQ(workspace.GetWindowRect(kMainWindowName), (WindowRect{7, -1, -1, -1}));
    EXPECT_EQ(workspace.GetWindowRect(kScoreWindowName), (WindowRect{-1, -1, 1000, 800}));
    EXPECT_TRUE(workspace.GetMMView());
}

/// A menu that keeps its entries in order.
struct ListedMenu : MenuEntries {
    int Count() const override { return static_cast<int>(entries.size()); }
    void Remove(int id) override
    {
        std::erase_if(entries, [id](const auto& entry) { return entry.first == id; });
    }
    // Does not look for an entry with the same id, so a fill that forgot to remove the old ones
    // would show up as duplicates.
    void Append(int id, const std::string& label) override { entries.emplace_back(id, label); }

    std::vector<std::pair<int, std::string>> entries;
};

TEST_F(Settings, TheRecentMenuListsTheNewestFirstAndAnEmptyListLeavesItAlone)
{
    settings.Load();
    ListedMenu menu;
    // Without recent objects the menu is not touched, and the answer tells whether it has entries:
    // false here, true after one is appended.
    EXPECT_FALSE(settings.FillRecentMenu(menu, 12));
    menu.Append(12, "kept");
    EXPECT_TRUE(settings.FillRecentMenu(menu, 12));
    EXPECT_THAT(menu.entries, ElementsAre(std::pair{12, "kept"}));

    for (const char* path : {"P", "Q", "R", "S", "T", "U", "R"})
        settings.AddRecentObject(path);
    // 99 lies outside the ids of the recent list. Filling removes the old entry 12 and appends 12
    // to 16 at the end, so 99 comes first although it was added later.
    menu.Append(99, "other");
    EXPECT_TRUE(settings.FillRecentMenu(menu, 12));
    EXPECT_THAT(menu.entries, ElementsAre(std::pair{99, "other"}, std::pair{12, "R"}, std::pair{13, "U"},
                                          std::pair{14, "T"}, std::pair{15, "S"}, std::pair{16, "Q"}));
    ASSERT_TRUE(settings.Save());
    // The file counts the other way round from the menu: 01 is the oldest path and 05 the newest.
    EXPECT_EQ(Config().Read("/recentobj/01"), "Q");
    EXPECT_EQ(Config().Read("/recentobj/05"), "R");
}

TEST_F(Settings, TwoProgramsKeepEachOthersChanges)
{
    TdfSettings other;
    settings.Load();
    // Loaded before the first program changes anything, so other still holds an empty browser slot
    // and an empty list when it saves.
    other.Load();
    settings.SetProgramCommand(ProgramSlot::Browser, "my browser");
    settings.AddRecentObject("P");
    ASSERT_TRUE(settings.Save());
    // The other program saves what it changed, as when it is closed.
    other.autosaveMinutes = 5;
    // Only what other has changed itself may be written; saving all it holds would wipe out the
    // browser command and the recent path stored just before.
    ASSERT_TRUE(other.Save());

    TdfSettings next;
    next.Load();
    EXPECT_EQ(next.GetProgramCommand(ProgramSlot::Browser), "my browser");
    EXPECT_THAT(next.GetRecentObjects(), ElementsAre("P"));
    EXPECT_EQ(next.autosaveMinutes, 5);

    WorkSpace layout, otherLayout;
    layout.Load();
    otherLayout.Load();
    layout.SetWindowRect(kMainWindowName, {1, 2, 300, 400});
    ASSERT_TRUE(layout.Save());
    // This layout was loaded before the main window moved, so storing its view must not bring the
    // old rectangle back.
    otherLayout.SetMMView(true);
    WorkSpace nextLayout;
    nextLayout.Load();
    EXPECT_EQ(nextLayout.GetWindowRect(kMainWindowName), (WindowRect{1, 2, 300, 400}));
    EXPECT_TRUE(nextLayout.GetMMView());

    // A window is stored whole, whatever of it has changed.
    std::filesystem::remove_all(ConfigDir());
    WorkSpace first;
    first.Load();
    // The view is a value of the main window's entry. Stored alone it would make an entry without
    // a rectangle, which would load as four times -1 instead of the default.
    first.SetMMView(!first.GetMMView());
    WorkSpace second;
    second.Load();
    EXPECT_EQ(second.GetWindowRect(kMainWindowName), (WindowRect{50, 50, 250, 700}));
}

TEST_F(Settings, TwoProgramsAddingRecentObjectsInTurnKeepBothListsInOne)
{
    TdfSettings other;
    settings.Load();
    other.Load();
    // Each add joins the list as it is stored at that moment, not as the program loaded it. After
    // /a, /b, /c and /a again it holds /a, /c, /b, newest first.
    settings.AddRecentObject("/a");
    other.AddRecentObject("/b");
    settings.AddRecentObject("/c");
    other.AddRecentObject("/a");
    EXPECT_THAT(other.GetRecentObjects(), ElementsAre("/a", "/c", "/b"));
    // Closing, a program saves what it changed, which leaves the list as the other stored it.
    settings.autosaveMinutes = 3;
    ASSERT_TRUE(settings.Save());
    // The letter picks the program by its character code: d is 100 and f is 102, both even, so
    // they go to settings; e is 101 and goes to other.
    for (const char* path : {"/d", "/e", "/f"})
        (path[1] % 2 == 0 ? settings : other).AddRecentObject(path);
    ASSERT_TRUE(other.Save());

    TdfSettings next;
    next.Load();
    // Six different paths have been added in all and five are kept, so /b, by then the oldest, is
    // gone and /c has become number 01.
    EXPECT_THAT(next.GetRecentObjects(), ElementsAre("/f", "/e", "/d", "/a", "/c"));
    EXPECT_EQ(Config().Read("/recentobj/01"), "/c");
    EXPECT_EQ(next.autosaveMinutes, 3);
}

TEST_F(Settings, TwoProgramsAddingRecentObjectsAtOnceLoseNone)
{
    // Each program alternates between two paths of its own, so there are four different ones and
    // the limit of five never pushes one out. A path that is absent at the end was lost between
    // the two writers.
    constexpr int kAdds = 40;
    const auto addInTurn = [](const char* one, const char* other) {
        TdfSettings program;
        program.Load();
        // As the Open command does, which saves at once.
        for (int count = 0; count < kAdds; ++count) {
            program.AddRecentObject(count % 2 == 0 ? one : other);
            program.Save();
        }
    };
    settings.Load();
    // The child gets a copy of this process's memory, so the two meet only in the configuration on
    // disk. It ends with _exit, which keeps it from going on with the other tests and from running
    // the exit handlers of the test program.
    const pid_t child = fork();
    if (child == 0) {
        addInTurn("/child/1", "/child/2");
        _exit(0);
    }
    addInTurn("/parent/1", "/parent/2");
    int status = 0;
    // Waiting makes sure that the child's last save is in the file before it is read, and a child
    // that crashed fails the test.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    TdfSettings next;
    next.Load();
    // Which program adds last depends on the scheduler, so only the set of paths is compared, not
    // the order.
    EXPECT_THAT(next.GetRecentObjects(),
                testing::UnorderedElementsAre("/child/1", "/child/2", "/parent/1", "/parent/2"));
}

TEST_F(Settings, ARecentObjectAddedWhileAnotherProgramWritesTheListJoinsWhatItWrote)
{
    // The child blocks on this pipe until the parent is inside its own step, which fixes the order
    // that the test is about.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    if (child == 0) {
        TdfSettings program;
        program.Load();
        char none = 0;
        // Whether the byte came is handed back as the exit code, since an expectation that fails
        // in the child would not be counted in this process.
        const bool started = read(go[0], &none, 1) == 1;
        program.AddRecentObject("/child");
        _exit(started ? 0 : 1);
    }
    // This program is in the midst of its own step, between reading the configuration and writing it, when the other
    // one adds its entry.
    ConfigMemory().SaveMerged([&](const Config&) {
        EXPECT_EQ(write(go[1], "g", 1), 1);
        // Gives the child time to reach its own add while this step is still open. The child then
        // has to wait for the step to end, or it would start from a list without /parent.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return ConfigMemory::Values{{"/recentobj/01", "/parent"}};
    });
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(go[0]);
    close(go[1]);

    settings.Load();
    // The child's path is the newer one, because it was added to the list that already held
    // /parent.
    EXPECT_THAT(settings.GetRecentObjects(), ElementsAre("/child", "/parent"));
}

TEST_F(Settings, ASaveThatAFullDiskRefusesKeepsTheStoredValuesAndGoesInOnceThereIsRoom)
{
    // The fixture has removed the directory, and the small disk needs it to be there.
    std::filesystem::create_directories(ConfigDir());
    ASSERT_TRUE(DirExists(ConfigDir()));
    RunOnSmallDisk(ConfigDir(), 64 << 10, [&] {
        settings.Load();
        settings.SetProgramCommand(ProgramSlot::Browser, "kept browser");
        ASSERT_TRUE(settings.Save());
        WorkSpace layout;
        layout.Load();
        layout.SetWindowRect(kMainWindowName, {1, 2, 300, 400});
        ASSERT_TRUE(layout.Save());
        // Kept byte for byte, so that the comparison after the refused save would notice any
        // change to the file, not just a lost setting.
        const std::optional<std::string> stored = ReadFile(ConfigDir() / "settings.ini");
        ASSERT_TRUE(stored);

        FillDisk(ConfigDir() / "filler");
        // 8192 characters make the file far longer than the stored one, so the new content cannot
        // fit into what room the old one took.
        settings.SetProgramCommand(ProgramSlot::Browser, std::string(8192, 'b'));
        EXPECT_FALSE(settings.Save());
        EXPECT_EQ(ReadFile(ConfigDir() / "settings.ini"), stored);
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(ConfigDir()))
            files.push_back(entry.path().filename().string());
        EXPECT_THAT(files, testing::UnorderedElementsAre("filler", "settings.ini")) << "nothing is left beside it";

        std::filesystem::remove(ConfigDir() / "filler");
        ASSERT_TRUE(settings.Save()) << "what could not be saved is still to be saved";
        TdfSettings next;
        next.Load();
        EXPECT_EQ(next.GetProgramCommand(ProgramSlot::Browser), std::string(8192, 'b'));
        // The layout was saved before the disk filled up and shares the file with the settings, so
        // it has to survive both the refused save and the one that went through.
        WorkSpace nextLayout;
        nextLayout.Load();
        EXPECT_EQ(nextLayout.GetWindowRect(kMainWindowName), (WindowRect{1, 2, 300, 400}));
    });
}

TEST_F(Settings, AnOldFileIsImportedOnceAndAMalformedOneIsKept)
{
    const Path file = programFolder / "setapp.con";
    ASSERT_TRUE(WriteFile(file, R"(application(appID = 3, cmdline = "fretmap"). dezedezevuz(fontpath = "/f").)"));
    settings.Load(programFolder.GetPath());
    // An import removes its file. If it stayed, each start would lay the old values over what the
    // user has changed since.
    EXPECT_FALSE(FileExists(file));

    ASSERT_TRUE(WriteFile(file, "application(appID ="));
    settings.Load(programFolder.GetPath());
    // A file that cannot be read to its end is left where it is and changes nothing: the program
    // and the directory from the first import are still in force below.
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(settings.GetProgramCommand(ProgramSlot::FretEditor), "fretmap");
    EXPECT_EQ(GetDirVariable(kFontDirVariable), "/f/");
}

TEST_F(Settings, AProgramThatAnOldFileNamesBeyondTheSixteenIsKeptUntilTheNextStart)
{
    ASSERT_TRUE(WriteFile(programFolder / "setapp.con", R"(application(appID = 20, cmdline = "far").)"));
    settings.Load(programFolder.GetPath());
    EXPECT_EQ(settings.GetProgramCommand(ProgramSlot{20}), "far");
    // The sixteen fixed slots come first, and the one that the old file named is appended behind
    // them.
    ASSERT_EQ(settings.GetProgramSlots().size(), 17U);
    EXPECT_EQ(settings.GetProgramSlots().back().id, 20);
    settings.SetProgramCommand(ProgramSlot{20}, "farther");
    // Setting a command does not create a slot. 20 can be changed because the import made it; 21
    // does not exist, so nothing is kept or stored for it.
    settings.SetProgramCommand(ProgramSlot{21}, "none");
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(Config().Read("/applications/20"), "farther");
    EXPECT_EQ(Config().Read("/applications/21"), std::nullopt);
    EXPECT_EQ(settings.GetProgramCommand(ProgramSlot{21}), "");

    TdfSettings next;
    next.Load();
    EXPECT_EQ(next.GetProgramCommand(ProgramSlot{20}), "") << "only the sixteen are read";
}

TEST_F(Settings, TheInstallDirectoriesAreSavedBeforeAnOldFileIsImportedOverThem)
{
    const Directories restore;
    const Path file = programFolder / "setapp.con";
    ASSERT_TRUE(WriteFile(file, R"(dezedezevuz(fontpath = "/old/font").)"));
    settings.Load(std::nullopt);
    EXPECT_TRUE(FileExists(file)) << "only the configuration is read";
    // The order decides the result: with the install directories stored first, the old file is
    // laid over them. Its font directory wins, while the MIDI directory, which it does not name,
    // stays at /d/midi.
    settings.SetDirectoriesBelow("/d");
    EXPECT_TRUE(settings.Load(programFolder.GetPath()));
    EXPECT_FALSE(FileExists(file));
    EXPECT_EQ(GetDirVariable(kFontDirVariable), "/old/font/");
    EXPECT_EQ(GetDirVariable(kMidiDirVariable), "/d/midi/");
    EXPECT_EQ(Config().Read("/paths/fontpath"), "/old/font");

    // The text is taken as typed and joined with a slash of its own, so a closing slash gives a
    // double one. The directory under tdfpath is called vds.
    settings.SetDirectoriesBelow("/typed/");
    EXPECT_EQ(PathToText(*GetDirVariable(kMidiDirVariable)), "/typed//midi/");
    EXPECT_EQ(Config().Read("/paths/tdfpath"), "/typed//vds");
}

TEST_F(Settings, AnOldFileNamesNoLanguageSoNoneIsChosenUntilTheUserDoes)
{
    const Directories restore;
    const Path file = programFolder / "setapp.con";
    ASSERT_TRUE(WriteFile(file, R"(dezedezevuz(fontpath = "/f").)"));
    settings.Load(programFolder.GetPath());
    // The import leaves the language empty, unlike a start with an empty configuration, which
    // gives ENG.
    EXPECT_EQ(settings.GetLanguage(), "");
    TdfSettings next;
    next.Load();
    EXPECT_EQ(next.GetLanguage(), "") << "the empty language is stored";

    // A language that the user has chosen before is kept.
    next.language = "ITA";
    next.Save();
    // The first import removed the file, so it is written again for a second one, which must leave
    // the stored ITA alone.
    ASSERT_TRUE(WriteFile(file, R"(dezedezevuz(fontpath = "/f").)"));
    settings.Load(programFolder.GetPath());
    EXPECT_EQ(settings.GetLanguage(), "ITA");
}

TEST_F(Settings, TheWorkspaceKeepsKnownWindowsAndBringsPalettesOnScreen)
{
    ASSERT_TRUE(WriteFile(programFolder / "workspcw.con", R"(window(name = "Extra", x = 1, y = 2, w = 3, h = 4).
        menu(itemID = 80, x = -1, y = -1, orizzontal = 1).)"));
    WorkSpace workspace;
    workspace.Load(programFolder.GetPath());
    // The layout knows neither a standard window nor an imported one of this name, so the
    // rectangle is not kept.
    workspace.SetWindowRect("Lyric Editor", {1, 1, 1, 1});
    // What is set here reaches the configuration without a call of Save, as the next layout shows.
    workspace.SetMenuPosition(80, {5000, 20, false});
    workspace.SetMMView(true);

    WorkSpace next;
    next.Load();
    EXPECT_EQ(next.GetWindowRect("Extra"), (WindowRect{1, 2, 3, 4}));
    EXPECT_EQ(next.GetWindowRect("Lyric Editor"), std::nullopt);
    // Each coordinate is corrected by itself: 5000 lies beyond a width of 1280 and becomes 100,
    // while 20 is on the screen and stays.
    EXPECT_EQ(next.GetMenuPosition(80, 1280, 1024), (MenuPosition{100, 20, false}));
    // Palette 81 has never been stored, yet a loaded layout answers it with the default position.
    EXPECT_EQ(next.GetMenuPosition(81, 1280, 1024), MenuPosition{});
    EXPECT_TRUE(next.GetMMView());
}

TEST_F(Settings, APaletteOffTheScreenIsAnsweredAt100AndKeepsWhereItWasSaved)
{
    WorkSpace workspace;
    workspace.Load(programFolder.GetPath());
    struct Case {
        MenuPosition saved, answered;
    };
    // On a screen of 1280 by 1024 the last column, 1279, and the last row, 1023, still count as on
    // it, while 1280 and 1024 do not. -1 is passed through as it is, but -2 is taken as off the
    // screen. The third value never changes.
    const Case cases[] = {{{1279, 1023, true}, {1279, 1023, true}},
                          {{1280, 1024, false}, {100, 100, false}},
                          {{-1, -1, true}, {-1, -1, true}},
                          {{-2, 2000, true}, {100, 100, true}},
                          {{0, 0, false}, {0, 0, false}}};
    for (const Case& c : cases) {
        workspace.SetMenuPosition(90, c.saved);
        EXPECT_EQ(workspace.GetMenuPosition(90, 1280, 1024), c.answered) << c.saved.x << "," << c.saved.y;
    }
    // A larger screen shows it where it was left.
    workspace.SetMenuPosition(90, {1280, 1024, true});
    ASSERT_TRUE(workspace.GetMenuPosition(90, 1280, 1024));
    // The correction is made when the position is asked for and does not alter the saved one: at
    // 1281 by 1025 the same 1280 and 1024 are just inside.
    EXPECT_EQ(workspace.GetMenuPosition(90, 1281, 1025), (MenuPosition{1280, 1024, true}));
}

TEST_F(Settings, AnImportedLayoutIsAllThatItsStartKnowsAndTheNextStartAddsTheStandardOnes)
{
    // The stored view is off and a window Kept is stored, so that the test can tell what the
    // import shows from what the configuration holds.
    ASSERT_TRUE(WriteFile(ConfigDir() / "settings.ini", "[windows/TDFEditor]\nMMView=0\n[windows/Kept]\nx=1\n"));
    ASSERT_TRUE(WriteFile(programFolder / "workspcw.con", R"(window(name = "Extra", x = 1, y = 2, w = 3, h = 4).
        menu(itemID = 80, x = 5, y = 6, orizzontal = 0).)"));
    WorkSpace imported;
    imported.Load(programFolder.GetPath());
    EXPECT_FALSE(FileExists(programFolder / "workspcw.con"));
    // In the start that imports, windows that the old file does not name are unknown, even the
    // standard ones and one that the configuration holds.
    for (const char* name : {kMainWindowName, kScoreWindowName, kSyncWindowName, "Kept"})
        EXPECT_EQ(imported.GetWindowRect(name), std::nullopt) << name;
    EXPECT_EQ(imported.GetWindowRect("Extra"), (WindowRect{1, 2, 3, 4}));
    EXPECT_EQ(imported.GetMenuPosition(79, 1280, 1024), std::nullopt);
    EXPECT_EQ(imported.GetMenuPosition(80, 1280, 1024), (MenuPosition{5, 6, false}));
    EXPECT_TRUE(imported.GetMMView());
    // The old file did not name palette 79, so there is nothing to move; the next start answers
    // its default position, not 7 and 8.
    imported.SetMenuPosition(79, {7, 8, false});

    WorkSpace next;
    next.Load(programFolder.GetPath());
    EXPECT_EQ(next.GetWindowRect("Extra"), (WindowRect{1, 2, 3, 4}));
    // The import left the entry of this window in the configuration; its three values that were
    // never stored come back as -1.
    EXPECT_EQ(next.GetWindowRect("Kept"), (WindowRect{1, -1, -1, -1}));
    EXPECT_EQ(next.GetWindowRect(kScoreWindowName), (WindowRect{-1, -1, 1000, 800}));
    EXPECT_EQ(next.GetMenuPosition(79, 1280, 1024), MenuPosition{});
    EXPECT_EQ(next.GetMenuPosition(80, 1280, 1024), (MenuPosition{5, 6, false}));
    // settings.ini began with the view off, but the layout is on after the import and stays on at
    // the next start.
    EXPECT_TRUE(next.GetMMView());
}

TEST_F(Settings, OfTwoClausesForOneWindowOrPaletteTheFirstCountsNowAndAtTheNextStart)
{
    // The two clauses for one name or itemID differ in each value besides it, so neither the later
    // one nor a blend of both could pass.
    ASSERT_TRUE(WriteFile(programFolder / "workspcw.con", R"(window(name = "Extra", x = 1, y = 2, w = 3, h = 4).
        window(name = "Extra", x = 5, y = 6, w = 7, h = 8).
        menu(itemID = 80, x = 10, y = 20, orizzontal = 0). menu(itemID = 80, x = 30, y = 40, orizzontal = 1).)"));
    WorkSpace imported;
    imported.Load(programFolder.GetPath());
    EXPECT_EQ(imported.GetWindowRect("Extra"), (WindowRect{1, 2, 3, 4}));
    EXPECT_EQ(imported.GetMenuPosition(80, 1280, 1024), (MenuPosition{10, 20, false}));

    // An import removes its file, so this layout comes from the configuration and shows that the
    // first clause was also the one stored.
    WorkSpace next;
    next.Load(programFolder.GetPath());
    EXPECT_EQ(next.GetWindowRect("Extra"), (WindowRect{1, 2, 3, 4}));
    EXPECT_EQ(next.GetMenuPosition(80, 1280, 1024), (MenuPosition{10, 20, false}));
}

TEST_F(Settings, AWorkspaceKnowsNothingUntilLoadedAndAStandardWindowStoredAsAValueGetsNoDefault)
{
    WorkSpace unloaded;
    // Setting changes only windows and palettes that the layout already knows, and before Load it
    // knows none. The media view alone has an answer by then, and it is true.
    unloaded.SetWindowRect(kScoreWindowName, {1, 2, 3, 4});
    unloaded.SetMenuPosition(78, {5, 6, false});
    EXPECT_EQ(unloaded.GetWindowRect(kScoreWindowName), std::nullopt);
    EXPECT_EQ(unloaded.GetWindowRect(kMainWindowName), std::nullopt);
    EXPECT_EQ(unloaded.GetMenuPosition(78, 1280, 1024), std::nullopt);
    EXPECT_TRUE(unloaded.GetMMView());

    // Here [windows] holds a plain value instead of a group of values for a window. The score
    // window then stays unknown, while the other two standard windows get their default
    // rectangles.
    ASSERT_TRUE(WriteFile(ConfigDir() / "settings.ini", "[windows]\nDezedEzevuz=1\n"));
    WorkSpace loaded;
    loaded.Load(programFolder.GetPath());
    EXPECT_EQ(loaded.GetWindowRect(kScoreWindowName), std::nullopt);
    EXPECT_EQ(loaded.GetWindowRect(kMainWindowName), kMainWindowDefaultRect);
    EXPECT_EQ(loaded.GetWindowRect(kSyncWindowName), (WindowRect{-1, -1, 1000, 100}));
    EXPECT_EQ(loaded.GetMenuPosition(78, 1280, 1024), MenuPosition{});
    // 100 is still answered with a default position, whereas 101 is not known at all.
    EXPECT_EQ(loaded.GetMenuPosition(100, 1280, 1024), MenuPosition{});
    EXPECT_EQ(loaded.GetMenuPosition(101, 1280, 1024), std::nullopt);
}

TEST_F(Settings, IdentifiersCountInBase36AcrossStarts)
{
    ASSERT_TRUE(WriteFile(programFolder / "tdfids.con", R"(component(type = "11", code = "9").
        component(type = "27", code = "1"). LastTdfObjectID(LastTdfObjectID = "34").)"));
    IdGenerator ids;
    ids.Load(programFolder.GetPath());
    EXPECT_FALSE(FileExists(programFolder / "tdfids.con")) << "imported once";
    // The old file counts in decimal: 34 is followed by 35, which is Z in base 36.
    EXPECT_EQ(ids.NewObjectId()->number, "0000Z");
    ids.Save();

    IdGenerator next;
    next.Load(programFolder.GetPath());
    // The count goes on from the saved 35 to 36, written 10 in base 36 and filled up to five
    // digits behind the default publisher 0000.
    EXPECT_EQ(next.NewObjectId()->GetText(), "000000010");
    // 9 is followed by 10, written A. The expected id is built from a longer text, of which only
    // the first 12 characters count.
    EXPECT_EQ(next.NewComponentId(IdKind::Audio), ComponentId("00001100000Axx"));
    EXPECT_FALSE(ComponentId("ABCD").IsValid());
    EXPECT_FALSE(ComponentId().IsValid());

    // An unreadable count is 0, and the publisher comes with the old file.
    ASSERT_TRUE(WriteFile(programFolder / "tdfids.con", R"(component(type = "3", code = "x").
        PublisherID(PublisherID = "AB12").)"));
    IdGenerator imported;
    imported.Load(programFolder.GetPath());
    // The code x counts as 0, so the first number is 1. The type is a single digit in the old file
    // but takes two places in the id: AB12, 03, 000001.
    EXPECT_EQ(imported.NewComponentId(IdKind(3))->ToString(), "AB1203000001");
    EXPECT_EQ(Config().Read("/ids/PublisherID"), "AB12");

    // A clause of another program's hand that names no publisher keeps the default.
    std::filesystem::remove_all(ConfigDir());
    // The key here is Publisher, not PublisherID, so 0000 remains. The component clause is read
    // although its two values stand in the other order.
    ASSERT_TRUE(WriteFile(programFolder / "tdfids.con", R"(PublisherID(Publisher = "AB12").
        component(code = "9", type = "11").)"));
    IdGenerator unnamed;
    unnamed.Load(programFolder.GetPath());
    const auto audio = unnamed.NewComponentId(IdKind::Audio);
    EXPECT_EQ(audio->ToString(), "00001100000A");
    // A publisher of zeros does not make an id invalid.
    EXPECT_TRUE(audio->IsValid());
    EXPECT_EQ(unnamed.NewObjectId()->GetText(), "000000001");
}

// Acts as launcher and as file associations in one, recording each start and choosing its answer
// by the extension alone: zzz has no association, yyy has an empty command, bad names a program
// that does not start, and others get a viewer named after them.
struct Desktop : Launcher, FileAssociations {
    bool Start(const Arguments& arguments, PathSearch) override
    {
        // Recorded before the outcome is known, so a start that is refused appears in the list as
        // well.
        started.push_back(arguments);
        return arguments[0] != "absent";
    }

    bool StartKeeping(const Arguments& arguments, ProgramWatch watch) override
    {
        // Holding the watch does what a running program would do; a test lets the program end by
        // clearing this list.
        watches.push_back(std::move(watch));
        return Start(arguments, PathSearch::Yes);
    }

    std::optional<Arguments> FindOpenCommand(const std::string& extension) override
    {
        if (extension == "zzz")
            return std::nullopt;
        if (extension == "bad")
            return Arguments{"absent"};
        return extension == "yyy" ? Arguments{} : Arguments{extension + "-viewer"};
    }

    std::string GetOpenCommand(const std::string& extension) override
    {
        // Only shown to the user, never started: the quoted blank marks the place of the file.
        return extension == "bad" ? "absent --page \" \"" : "";
    }

    std::vector<Arguments> started;
    std::vector<ProgramWatch> watches;
    // Declared after the two lists, so they exist before this object can be called and are
    // destroyed after it has been withdrawn.
    Provide<Launcher> launcher{*this};
    Provide<FileAssociations> associations{*this};
};

TEST_F(Settings, ANameReachesItsProgramAsOneArgument)
{
    Desktop desktop;
    RecordedPrompts prompts;
    // Nine names lead to four starts. Those without an extension, /old.dir/notes, readme and
    // /home/.profile, are passed over without a message; zzz and yyy end in a message before a
    // start. The quotes and semicolon of the first name arrive unchanged in one argument.
    for (const char* name : {"/a\" ; rm \"b.pdf", "www.x.test", "http://x.test/p.htm", "/old.dir/notes", "readme",
                             "/home/.profile", "/x.zzz", "/x.yyy", "/x.bad"})
        TdfSettings::OpenWithAssociatedProgram(name, ProgramSlot::TextEditor);
    EXPECT_THAT(desktop.started,
                ElementsAre(Arguments{"pdf-viewer", "/a\" ; rm \"b.pdf"},
                            Arguments{"html-viewer", "http://www.x.test/index.html"},
                            Arguments{"html-viewer", "http://x.test/p.htm"}, Arguments{"absent", "/x.bad"}));

    const Provide<TdfSettings> installed(settings);
    settings.Load();
    // No command is set for the browser yet, so the message asks for a setting instead of a
    // correction.
    settings.RunExternalProgram({}, ProgramSlot::Browser);
    settings.SetProgramCommand(ProgramSlot::Browser, "absent -n");
    settings.RunExternalProgram({}, ProgramSlot::Browser);
    settings.RunExternalProgram({"a", "b"}, ProgramSlot::Browser);
    // A setting of blanks is set, and names no program that could start.
    settings.SetProgramCommand(ProgramSlot::Browser, "  ");
    // The message ends in three blanks: the two of the setting and the one put before the
    // arguments, of which there are none.
    settings.RunExternalProgram({}, ProgramSlot::Browser);
    EXPECT_THAT(prompts.messages,
                ElementsAre("No program associated with the extension:\nzzz",
                            "No program is correctly associated with the extension:\nyyy",
                            "Impossible to Execute!\nabsent --page \" \"", "Impossible to Execute, set the setting !\n",
                            "Impossible to Execute, correct the settings!\nabsent -n ",
                            "Impossible to Execute, correct the settings!\nabsent -n a b",
                            "Impossible to Execute, correct the settings!\n   "));
    // The setting is split into program and options, and the given arguments follow as elements of
    // their own. The setting of blanks, run afterwards, added no start.
    EXPECT_EQ(desktop.started.back(), (Arguments{"absent", "-n", "a", "b"}));
    // Each box is a warning of its own, over no window.
    EXPECT_THAT(prompts.captions, Each("Error"));
    EXPECT_THAT(prompts.icons, Each(Icon::Warning));
    EXPECT_THAT(prompts.alone, Each(true));
}

TEST(ExternalPrograms, TakeAnAddressByItsBeginningInEitherCaseOnly)
{
    Desktop desktop;
    for (const char* name : {"HTTP://x.test", "WWW.x.test", "Www.x.test", "wwwroot"})
        TdfSettings::OpenWithAssociatedProgram(name, ProgramSlot::Browser);
    EXPECT_THAT(desktop.started, ElementsAre(Arguments{"html-viewer", "HTTP://x.test/index.html"},
                                             Arguments{"html-viewer", "http://WWW.x.test/index.html"},
                                             Arguments{"test-viewer", std::filesystem::absolute("Www.x.test")},
                                             Arguments{"html-viewer", "http://wwwroot/index.html"}));
}

/// Whatever sort of program the caller has in mind, the file opens in the one associated with its type. Asked to, the
/// program is watched with the file's name until it ends, and the file stays.
TEST_F(Settings, AnAssociatedProgramCanBeWatchedWithTheNameOfItsFile)
{
    Desktop desktop;
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "take.wav", "sound"));
    TdfSettings::OpenWithAssociatedProgram(folder / "take.wav", ProgramSlot::AudioPlayer, true);
    TdfSettings::OpenWithAssociatedProgram(folder / "take.wav", ProgramSlot::VideoPlayer, false);
    EXPECT_THAT(desktop.started, ElementsAre(Arguments{"wav-viewer", folder / "take.wav"},
                                             Arguments{"wav-viewer", folder / "take.wav"}));
    // Both calls start the program, but only the one with true as its last argument hands over a
    // watch.
    ASSERT_EQ(desktop.watches.size(), 1);
    const std::weak_ptr<const void> watch = desktop.watches.front();
    // The watch is held as a pointer to const void, so the cast is right only as long as the
    // opened file is watched by exactly this type.
    EXPECT_EQ(static_cast<const CleanAfterProcessTermination*>(watch.lock().get())->GetFile(), folder / "take.wav");
    desktop.watches.clear();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(FileExists(folder / "take.wav"));
}

TEST(FileNames, HaveTheExtensionOfTheirLastPartAfterADotThatIsNotItsFirst)
{
    // Only the part behind the last slash or backslash counts. C: is cut off as a drive, so in
    // C:.profile the dot comes first and there is no extension; 1: is no drive, so the dot in
    // 1:.profile comes later and profile is one. A dot at the end gives an empty extension.
    for (const auto& [file, extension] : {std::pair{"notes.txt", "txt"},
                                          {"/take.TWO.Wav", "Wav"},
                                          {"readme", ""},
                                          {"/home/.profile", ""},
                                          {"/old.dir/notes", ""},
                                          {"old.dir\\notes", ""},
                                          {"C:song.mp3", "mp3"},
                                          {"C:.profile", ""},
                                          {"1:.profile", "profile"},
                                          {"last.", ""}})
        EXPECT_EQ(GetFileExtension(file), extension) << file;
}

TEST(OpenCommands, GiveTheirProgramWithoutThePlaceOfTheFile)
{
    // The commands are asked for with a blank in place of the file.
    for (const auto& [command, program] :
         {std::pair{"viewer \" \"", "viewer "},
          {"viewer \" \" -x", "viewer  -x"},
          {"WX_DDE#\"/opt/flash/player\" -x WX_DDE#/dde#Flash##[open()]", "\"/opt/flash/player\""},
          {"WX_DDE#\"/opt/flash/player", "\"/opt/flash/player"},
          {"WX_DDE#player /dde#Flash##[open()]", "player "},
          {"plain", "plain"}})
        EXPECT_EQ(ExtractProgramCommand(command), program) << command;
}

TEST(OpenCommands, OfTheDesktopAreItsProgramWithoutTheCodesForTheFile)
{
    // An argument that is nothing but a code for the file, icon, name or entry disappears, while
    // --page=%f keeps the text before its code. 100%% gives 100%, and the marks @@u and @@ go with
    // the file between them. A quote that is never closed gives no arguments at all.
    for (const auto& [line, program] : {std::pair{"viewer %U", Arguments{"viewer"}},
                                        {"\"/opt/my viewer/bin\" --page=%f -x 100%% %i %c %k",
                                         Arguments{"/opt/my viewer/bin", "--page=", "-x", "100%"}},
                                        {"flatpak run --file-forwarding org.view @@u %u @@",
                                         Arguments{"flatpak", "run", "--file-forwarding", "org.view"}},
                                        {"env A=1 viewer", Arguments{"env", "A=1", "viewer"}},
                                        {"viewer\\\\ %f", Arguments{"viewer\\"}},
                                        {"\"unclosed", Arguments{}}})
        EXPECT_EQ(ProgramOfDesktopCommand(line), program) << line;
}

TEST(OpenCommands, OfTheDesktopAreFilledInAsTheyStand)
{
    const DesktopEntryFields entry{"view", "My Viewer", "/apps/view.desktop"};
    // The blank takes the place of the file, so viewer %f ends in two blanks. %i becomes --icon
    // with the entry's icon, %c its name and %k its path. Other codes vanish, %% gives one sign,
    // and a single % at the end stays. Unlike in the program list, quotes and the @@ marks are
    // kept.
    for (const auto& [line, command] : {std::pair{"viewer %f", "viewer  "},
                                        {"viewer --page \"%u\"", "viewer --page \" \""},
                                        {"\"/opt/my viewer/bin\" %U -x 100%% %i %c %k",
                                         "\"/opt/my viewer/bin\"   -x 100% --icon view My Viewer /apps/view.desktop"},
                                        {"flatpak run org.view @@u %F @@", "flatpak run org.view @@u   @@"},
                                        {"viewer %d%D%n%N%v%m%q -x %", "viewer  -x %"}})
        EXPECT_EQ(ExpandDesktopCommand(line, " ", entry), command) << line;
    // With empty entry fields %i leaves nothing, not even --icon, and the text for the file is put
    // in without quotes.
    EXPECT_EQ(ExpandDesktopCommand("viewer %i%c%k %f", "a b", {}), "viewer  a b");
}

/// Registers `exec` as the program of the desktop's entry "partora-notes" for plain text.
void RegisterNotesProgram(const std::string& exec)
{
    RegisterDesktopEntry("partora-notes", "text/plain", "Name=Notes\nIcon=notes\nExec=" + exec + "\n");
}

/// The type's name alone chooses the program: what a file holds, or the scheme of an address, cannot hand it to
/// another one.
TEST(OpenCommands, AreThoseTheDesktopRegisteredForTheTypeOfTheName)
{
    RegisterNotesProgram("\"/bin/echo\" \"two words\" %F %i %c %k");

    FileAssociations desktop;
    // The list for starting leaves out the four codes, while the command line asked for below
    // fills them in.
    EXPECT_EQ(desktop.FindOpenCommand("txt"), (Arguments{"/bin/echo", "two words"}));
    EXPECT_EQ(desktop.FindOpenCommand("partora-no-such-type"), std::nullopt);
    const Path entry = Path(std::getenv("XDG_DATA_HOME")) / "applications" / "partora-notes.desktop";
    // The three blanks are the one given for the file and the two that stood around %F. %k ends
    // the line with the path of the entry itself.
    EXPECT_EQ(desktop.GetOpenCommand("txt"), "\"/bin/echo\" \"two words\"   --icon notes Notes " + entry.native());
    EXPECT_EQ(desktop.GetOpenCommand("partora-no-such-type"), "");
}

/// The user is shown the command line as the desktop holds it, not the program that was taken out of it.
TEST(OpenCommands, ThatCannotStartAreShownAsRegistered)
{
    // A program that is there, and whose interpreter is not.
    const TemporaryFolder folder;
    const Path viewer = folder / "viewer";
    ASSERT_TRUE(WriteFile(viewer, "#!/no/such/interpreter\n"));
    // Without the right to execute, the start would fail for another reason than its interpreter.
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    RegisterNotesProgram(viewer.native() + " --page \"%f\"");
    RecordedPrompts prompts;
    // No Desktop is created in this test, so the registered entry is looked up and its program
    // really started; only the message box is recorded.
    TdfSettings::OpenWithAssociatedProgram("/tmp/notes.txt", ProgramSlot::TextEditor);
    EXPECT_THAT(prompts.messages, ElementsAre("Impossible to Execute!\n" + viewer.native() + " --page \" \""));
}

TEST(PageFormat, FitsTheStaffDistanceToTheHeightOfThePaperAtItsMagnification)
{
    PrintParams params;
    EXPECT_EQ(params.GetPageFormatName(), "A4");
    EXPECT_EQ(params.GetResolutionName(), "600");
    EXPECT_EQ(params.GetPageSize().height, 1047);
    // The margins of the first page take 20 + 30 of 1047, which leaves 997. With 9 staves to a
    // page, 997 / (4 * 9) is 27, and (27 - 24) / 2 is 1, in whole numbers.
    EXPECT_EQ(params.FitStaffDistance(1, 4, false), 1);
    // With 2 systems to a page, 997 - 24 * 2 * 2 is 901; divided by 2 * (2 * 2 + 1) - 1, which is
    // 9, that gives 100.
    EXPECT_EQ(params.FitStaffDistance(1, 2, true), 100);
    params.resolution = Resolution::Dpi300;
    EXPECT_EQ(params.GetResolutionName(), "300");

    // Page 1 has a block of its own; every other page, and any other number, the second.
    params.others.systemsPerPage = 1;
    EXPECT_EQ(&params.GetPageBlock(0), &params.others);
    EXPECT_EQ(&params.GetPageBlock(2), &params.others);
    EXPECT_EQ(params.FitStaffDistance(2, 2, true), (1047 - 24 * 2 - 50) / 4);

    // The magnification is set to 1 here, against the 0.8 that a new PrintParams has, because the
    // height depends on it as well as on the format.
    for (const auto& [format, height] :
         {std::pair(PageFormat::A3, 1186), {PageFormat::A4R, 593}, {PageFormat::A3R, 838}}) {
        params.pageFormat = format;
        params.magnification = 1;
        EXPECT_EQ(params.GetPageSize().height, height) << static_cast<int>(format);
    }
    // 4 and -1 are none of the named formats and are answered as A4.
    for (const auto& [format, name] : {std::pair(1, "A3"), {2, "A4R"}, {3, "A3R"}, {4, "A4"}, {-1, "A4"}}) {
        params.pageFormat = static_cast<PageFormat>(format);
        EXPECT_EQ(params.GetPageFormatName(), name) << format;
    }
}

TEST(PageFormat, StartsWithThePartsDefaults)
{
    const PrintParams params;
    for (const PageBlock& block : {params.first, params.others}) {
        // Putting the seven numbers into arrays compares them at once and in a fixed order, for
        // the first page's block and for the other.
        EXPECT_EQ((std::array{block.topMargin, block.bottomMargin, block.leftMargin, block.rightMargin,
                              block.stavesPerPage, block.systemsPerPage, block.staffDistance}),
                  (std::array{20, 30, 30, 40, 9, 2, 50}));
        EXPECT_FALSE(block.pageNumber || block.title);
    }
    // Joined, the three texts are empty only if each of them is.
    EXPECT_EQ(params.fingerprints[0] + params.fingerprints[1] + params.fingerprints[2], "");
    EXPECT_FLOAT_EQ(params.reduction, 0.7F);
    EXPECT_FLOAT_EQ(params.magnification, 0.8F);
    EXPECT_EQ(params.lineLength, 100);
    EXPECT_EQ(params.GetPageFormatName() + " " + params.GetResolutionName(), "A4 600");
    EXPECT_EQ(params.GetPageSize().height, 1047);

    PrintParams copy = params;
    copy.reduction = 0.5F;
    EXPECT_NE(copy, params) << "the reduction is part of the format";
    copy = params;
    EXPECT_EQ(copy, params);

    const PrintJobSettings run;
    EXPECT_FALSE(run.emptyPages);
    // The number of the first page is held as text, so the default is compared with a string.
    EXPECT_EQ(run.firstPageNumber, "1");
    EXPECT_EQ(run.pageNumberPosition, PageNumberPosition::Right);
}

TEST(PageFormat, FitsTheStaffDistanceWithAnyCountThatDividesByOtherThanZero)
{
    // The page is 1047 high and its margins take 50. Divisions truncate toward zero; only a zero divisor gives 0.
    constexpr int kMost = std::numeric_limits<int>::max();
    // One call and its expected result; linesPerPage goes into the staves or the systems of the
    // first page's block, as bySystems says.
    struct Case {
        int count;
        bool bySystems;
        int linesPerPage;
        int distance;
    };
    // By staves, 997 is divided by count times staves per page, 24 is taken off and the rest
    // halved: 997 / -18 is -55, and -79 / 2 is -39. By systems, the divisor is systems * (2 *
    // count + 1) - 1, so no systems give -1, and a count of 0 with one system gives 0. That zero
    // is answered with 0 instead of being divided by.
    for (const auto& [count, bySystems, linesPerPage, distance] :
         {Case{-2, false, 9, (997 / -18 - 24) / 2}, Case{2, false, -3, (997 / -6 - 24) / 2}, Case{2, true, 0, 997 / -1},
          Case{0, true, 2, 997 / 1}, Case{0, true, 1, 0}, Case{3, false, 0, 0}, Case{-1, true, -1, 0},
          Case{2, false, kMost, -12}, Case{2, true, kMost, -9}, Case{kMost, true, kMost, -11}}) {
        // New for each case, so that a number of lines set before does not carry over and the
        // margins are the default 50.
        PrintParams params;
        (bySystems ? params.first.systemsPerPage : params.first.stavesPerPage) = linesPerPage;
        // With the largest int the products go far beyond an int, and the results show that they
        // are not cut off: by staves the quotient is 0, and (0 - 24) / 2 is -12. In the last case
        // the quotient lies just short of -12 and is cut to -11.
        EXPECT_EQ(params.FitStaffDistance(1, count, bySystems), distance)
            << count << (bySystems ? " systems of " : " staves of ") << linesPerPage;
    }

    // Margins that no page has still give a number, the nearest that the field can hold.
    PrintParams params;
    // Taking off two margins of the lowest int adds 4294967296 to the height. With a count of 0
    // and the default 2 systems the divisor is 1, so the result is too large for an int and is
    // held at its maximum.
    params.first.topMargin = params.first.bottomMargin = std::numeric_limits<int>::min();
    EXPECT_EQ(params.FitStaffDistance(1, 0, true), kMost);
}

}  // namespace
}  // namespace partora
