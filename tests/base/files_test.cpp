#include "base/files.h"

#include "base/directories.h"
#include "support/failing_disk.h"
#include "support/paused_program.h"
#include "support/small_disk.h"

#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace partora {
namespace {

namespace fs = std::filesystem;

TEST(SafeJoin, FindsStoredNamesWhateverTheirCaseAndSeparator)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(EnsureDir(folder / "Pages") == DirReady::Yes && WriteFile(folder / "Pages/Caffè.png", ""));
    // The name asked for differs from the stored one in separator, in case, and in its è, given
    // here as the single Latin-1 byte E8.
    EXPECT_EQ(SafeJoin(folder.GetPath(), "pages\\CAFF\xE8.PNG"), folder / "Pages/Caffè.png");
    // Nothing is stored as new.png, so the last part stays as asked while the folder still takes
    // its stored spelling, Pages.
    EXPECT_EQ(SafeJoin(folder.GetPath(), "./pages/new.png"), folder / "Pages/new.png");
    EXPECT_FALSE(SafeJoinPlain(folder.GetPath(), "pages\\new.png"));
}

TEST(EnsureDir, AnswersZeroWhenTheFolderIsThereAfterwardsAndMinusOneWhenItCannotBe)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "plain", ""));
    struct Case {
        Path path;
        int answer;
    };
    // The order matters: the first "new" makes the folder and the second finds it there.
    // "missing/one" fails because its parent does not exist, and "plain" because a regular file
    // has that name.
    for (const auto& [path, answer] : {Case{folder.GetPath(), 0}, Case{folder / "new", 0}, Case{folder / "new", 0},
                                       Case{folder / "missing/one", -1}, Case{folder / "plain", -1}}) {
        EXPECT_EQ(static_cast<int>(EnsureDir(path)), answer) << path;
        EXPECT_EQ(DirExists(path), answer == 0) << path;
    }
    // The folder is open to all but what the user's mask withholds.
    const mode_t mask = umask(0);
    const DirReady made = EnsureDir(folder / "open");
    // The mask belongs to the whole process, so it is put back before the ASSERT, which would
    // leave the test at once on failure and pass a mask of 0 on to later tests.
    umask(mask);
    ASSERT_EQ(made, DirReady::Yes);
    EXPECT_EQ(fs::status(folder / "open").permissions(), fs::perms::all);
}

TEST(IsPlainName, RefusesFoldersDrivesAndControlCharacters)
{
    for (const char* name : {"song.mp3", "Caff\xE8 (2).png", ".hidden", "a b"})
        EXPECT_TRUE(IsPlainName(name)) << name;
    using namespace std::string_view_literals;
    // The sv suffix keeps the full length: "nul\0x" has five characters, while as a C string it
    // would end at the zero byte and pass as the plain name "nul".
    for (const std::string_view name :
         {""sv, "."sv, ".."sv, "a/b"sv, "a\\b"sv, "C:"sv, "x\x01\x1b\n.txt"sv, "tab\there"sv, "del\x7f"sv, "nul\0x"sv})
        EXPECT_FALSE(IsPlainName(name)) << name;
}

TEST(WriteFile, LeavesAWriteProtectedFileAlone)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "kept", "old"));
    // Renaming over a file needs write permission on the folder only, so a refusal here shows that
    // the file's own permissions count too.
    fs::permissions(folder / "kept", fs::perms::owner_read);
    EXPECT_FALSE(WriteFile(folder / "kept", "new"));
    EXPECT_EQ(ReadFile(folder / "kept"), "old");
}

TEST(SafeJoin, NeverLeavesTheFolder)
{
    const TemporaryFolder folder;
    fs::create_symlink("/etc", folder / "out");
    fs::create_symlink("/no/such/file", folder / "dangling");
    // The empty name and "." mean the folder itself. "a\..\..\x" goes down one level and up two,
    // ending outside. "out/passwd" leaves through a link, and writing to "dangling" would create a
    // file elsewhere.
    for (const char* name :
         {"", ".", "..", "../x", "a\\..\\..\\x", "/etc/passwd", "\\x", "C:\\x", "out/passwd", "dangling"})
        EXPECT_FALSE(SafeJoin(folder.GetPath(), name)) << name;
}

TEST(WriteFile, LeavesTheOldFileWholeWhenTheDiskFails)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "song", "old"));
    for (const int goodSteps : {0, 1}) {
        const FailingDisk disk(goodSteps);
        EXPECT_FALSE(WriteFile(folder / "song", "the new song"));
        EXPECT_EQ(ReadFile(folder / "song"), "old");
        // A count of 1 shows that the failed write left no temporary file beside the song.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.GetPath()), {}), 1);
    }
    EXPECT_FALSE(WriteFile(folder / "missing/song", "x"));
}

TEST(SafeFileWriter, ALargeFileWrittenInPiecesAppearsWholeAndOnlyOnCommit)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "score.ps", "old"));
    std::string expected;
    {
        SafeFileWriter writer(folder / "score.ps");
        for (const char piece : {'a', 'b', 'c'}) {
            // Each piece is 3 MiB of its own letter, so a lost, repeated or misplaced piece
            // changes the 9 MiB result.
            const std::string bytes(3 << 20, piece);
            ASSERT_TRUE(writer.Write(bytes));
            expected += bytes;
            EXPECT_EQ(ReadFile(folder / "score.ps"), "old");
        }
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_EQ(ReadFile(folder / "score.ps"), expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.GetPath()), {}), 1);
}

// A write that was killed leaves its temporary file beside the file; the next write of that file removes it, and
// nothing that another write still holds or that belongs to another file.
TEST(WriteFile, RemovesWhatAKilledWriteOfTheSameFileLeftBesideIt)
{
    const TemporaryFolder folder;
    const auto leftovers = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.GetPath())) {
            if (entry.path().filename().native().starts_with(".writing-"))
                names.insert(entry.path().filename().native());
        }
        return names;
    };
    // Gives the path of the temporary file that a killed write of the file leaves, found as the
    // one name that was not in the folder before.
    const auto killedWrite = [&](const Path& file) {
        const std::set<std::string> before = leftovers();
        const pid_t writer = fork();
        if (writer == 0) {
            SafeFileWriter cut(file);
            // _exit runs no destructors, so the writer cannot tidy up its temporary file and the
            // child does not remove the folder that the parent still uses.
            _exit(cut.Write("half") ? 0 : 1);
        }
        int status = -1;
        EXPECT_EQ(waitpid(writer, &status, 0), writer);
        std::set<std::string> left = leftovers();
        for (const std::string& name : before)
            left.erase(name);
        EXPECT_EQ(left.size(), 1U);
        return left.empty() ? Path() : folder / *left.begin();
    };
    const auto age = [](const Path& file) {
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    };
    const Path settings = folder / "settings.ini";
    ASSERT_TRUE(WriteFile(settings, "old"));
    const Path killed = killedWrite(settings);
    const Path recent = killedWrite(settings);
    const Path otherFile = killedWrite(folder / "fonts.tab");
    const Path unknown = folder / ".writing-0000abcd";
    ASSERT_TRUE(WriteFile(unknown, ""));
    // This writer stays open across the next write of the same file. Its temporary file is the one
    // name left once the four known ones are taken out.
    SafeFileWriter running(settings);
    ASSERT_TRUE(running.Write("running"));
    std::set<std::string> held = leftovers();
    for (const Path& file : {killed, recent, otherFile, unknown})
        held.erase(file.filename().native());
    ASSERT_EQ(held.size(), 1U);
    // The running writer's file is aged as well, so that only its being held can save it. "recent"
    // is left out, so that only its youth can.
    for (const Path& file : {killed, otherFile, unknown, folder / *held.begin()})
        age(file);

    ASSERT_TRUE(WriteFile(settings, "new"));
    EXPECT_EQ(ReadFile(settings), "new");
    EXPECT_FALSE(fs::exists(killed));
    for (const Path& kept : {recent, otherFile, unknown})
        EXPECT_TRUE(fs::exists(kept)) << kept << " is too new, another file's, or of no write that it knows";
    // The commit comes after "new" was written, so the later commit decides the contents.
    ASSERT_TRUE(running.Commit()) << "a write under way keeps its file";
    EXPECT_EQ(ReadFile(settings), "running");
}

// The version that a replacing save gives is that of its own bytes, though another program's save waited for it and
// follows at once.
TEST(ReplaceFile, GivesTheVersionOfItsOwnSaveThoughAnotherFollowsAtOnce)
{
    const TemporaryFolder folder;
    const Path file = folder / "words.txt";
    // The other program stops before its save and begins it only when this test lets it go on.
    PausedProgram other([&](const PausedProgram::Pause& pause) {
        bool refused = false;
        return pause() && ReplaceFile(file, "their words", {}, refused);
    });
    ASSERT_TRUE(other.HasPaused());
    // Passed as the condition of the save below, so it runs while that save is under way;
    // returning true lets the save proceed.
    const auto letOtherBegin = [&] {
        other.GoOnAfter({});
        // Time to begin its save, which waits for this one.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return true;
    };
    bool refused = false;
    std::optional<std::string> written;
    ASSERT_TRUE(ReplaceFile(file, "mine", letOtherBegin, refused, &written));
    ASSERT_TRUE(other.Finish());
    EXPECT_EQ(ReadFile(file), "their words");
    ASSERT_TRUE(written.has_value());
    // The file now holds "their words", so a version taken from the file after the other save
    // would be equal here.
    EXPECT_NE(written, FileVersion(file)) << "the other program's save is not this one's";

    // Emptied first, so that the last check shows that a refused save gives no version.
    written.reset();
    EXPECT_FALSE(ReplaceFile(
        file, "mine", [] { return false; }, refused, &written));
    EXPECT_TRUE(refused);
    EXPECT_FALSE(written.has_value());
}

// A program killed while it updates a file, after its reading or halfway through its writing, leaves the file whole,
// and the next program to update it does not wait for the killed one. A full disk leaves it whole and says so.
TEST(UpdateFile, AKilledProgramOrAFullDiskLeavesTheFileWholeAndKeepsNoOneWaiting)
{
    const TemporaryFolder folder;
    const Path file = folder / "criteria.txt";
    // A file that does not exist yet arrives as nullopt and counts as empty, which lets the first
    // update create it.
    const auto adding = [](std::string line) {
        return [line](const std::optional<std::string>& current) { return current.value_or("") + line; };
    };
    ASSERT_TRUE(UpdateFile(file, adding("first\n")));
    struct HalfWay : Disk {
        const PausedProgram::Pause& pause;
        explicit HalfWay(const PausedProgram::Pause& pause) : pause(pause) {}
        bool Write(std::FILE* written, std::string_view bytes) override
        {
            // The flush moves the first half out of the stdio buffer before the pause; otherwise
            // the kill could come while those bytes were only in the program's memory.
            return Disk::Write(written, bytes.substr(0, bytes.size() / 2)) && std::fflush(written) == 0 && pause() &&
                   Disk::Write(written, bytes.substr(bytes.size() / 2));
        }
    };
    for (const bool whileWriting : {false, true}) {
        PausedProgram killed([&](const PausedProgram::Pause& pause) {
            HalfWay disk(pause);
            const Provide<Disk> halfWay{disk};
            return UpdateFile(file, [&](const std::optional<std::string>& current) {
                // With whileWriting false, the program pauses here, after the reading and before
                // any write. With true, the pause is skipped and comes in HalfWay::Write instead.
                return whileWriting || pause() ? current.value_or("") + "killed\n" : "";
            });
        });
        ASSERT_TRUE(killed.HasPaused()) << whileWriting;
        killed.Kill();
        EXPECT_EQ(ReadFile(file), "first\n") << whileWriting;
    }
    // This update would hang if the killed programs still kept others out.
    ASSERT_TRUE(UpdateFile(file, adding("second\n")));
    EXPECT_EQ(ReadFile(file), "first\nsecond\n");
    // Returning nullopt calls the update off: it answers false and the file stays as it was.
    EXPECT_FALSE(UpdateFile(file, [](const auto&) { return std::nullopt; }));
    EXPECT_EQ(ReadFile(file), "first\nsecond\n");

    RunOnSmallDisk(folder.GetPath(), 64 << 10, [&] {
        // The small disk hides the earlier contents of the folder, so the file starts anew and
        // holds just "old\n".
        ASSERT_TRUE(UpdateFile(file, adding("old\n")));
        FillDisk(folder / "filler");
        EXPECT_FALSE(UpdateFile(file, adding(std::string(8 << 10, 'x'))));
        EXPECT_EQ(ReadFile(file), "old\n");
    });
}

TEST(CopyFile, CopiesLargeFilesAndSparesAFileCopiedOntoItself)
{
    const TemporaryFolder folder;
    // The zero bytes show up any handling as a C string, and "end" shows up a lost last piece of
    // the 200,003 bytes.
    const std::string bytes = std::string(200'000, '\0') + "end";
    ASSERT_TRUE(WriteFile(folder / "a", bytes));
    EXPECT_TRUE(CopyFile(folder / "a", folder / "b"));
    // The two paths differ as text but name one file; opening it for writing before reading would
    // empty it.
    EXPECT_TRUE(CopyFile(folder / "b", folder / "./b"));
    EXPECT_FALSE(CopyFile(folder / "missing", folder / "b"));
    EXPECT_EQ(ReadFile(folder / "b"), bytes);
}

TEST(Directories, TheTemporaryFolderIsPrivateAndOnlyFiveNamesAreKnown)
{
    EXPECT_EQ(fs::status(GetTempDir()).permissions(), fs::perms::owner_all);
    // PATH is normally set in the environment, so no answer for it shows that names are not simply
    // looked up there.
    EXPECT_TRUE(GetDirVariable("KEBO_FONT_DIR")->native().ends_with("/font/"));
    EXPECT_FALSE(GetDirVariable("PATH"));
}

// Two programs that write a file of one fixed name each write their own. That a program's folder goes when it ends is
// shown with a whole program by the package tests.
TEST(Directories, EachRunningProgramHasATemporaryFolderOfItsOwn)
{
    const Path own = GetOwnTempDir();
    EXPECT_EQ(own.parent_path(), GetTempDir());
    EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all);
    EXPECT_EQ(GetOwnTempDir(), own);
    ASSERT_TRUE(WriteFile(own / "clipboard.skf", "mine"));

    // The child's memory is separate after the fork, so it reports its folder through a pipe.
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    const pid_t other = fork();
    if (other == 0) {
        // The child begins with a copy of this process's memory, in which GetOwnTempDir has
        // already answered, yet it must get a folder of its own.
        if (WriteFile(GetOwnTempDir() / "clipboard.skf", "theirs"))
            std::ignore = write(told[1], GetOwnTempDir().c_str(), GetOwnTempDir().native().size());
        _exit(0);
    }
    // Reading reaches the end only when every write end is closed, this process's copy included.
    close(told[1]);
    std::string theirs;
    for (char piece[256]; const ssize_t count = read(told[0], piece, sizeof piece);)
        theirs.append(piece, std::max<ssize_t>(count, 0));
    close(told[0]);
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status));
    // The child sends its path only after its write succeeded, so an empty answer means that the
    // write failed.
    ASSERT_FALSE(theirs.empty()) << "the other program wrote its file";
    EXPECT_NE(theirs, own.native());
    EXPECT_EQ(Path(theirs).parent_path(), GetTempDir());
    EXPECT_EQ(ReadFile(Path(theirs) / "clipboard.skf"), "theirs");
    EXPECT_EQ(ReadFile(own / "clipboard.skf"), "mine");

    // This comes last because it removes both programs' folders. The next call has to make the
    // shared parent again as well as the folder within it.
    fs::remove_all(GetTempDir());
    const Path again = GetOwnTempDir();
    EXPECT_TRUE(DirExists(again)) << "a folder that was removed is made again";
    EXPECT_EQ(fs::status(again).permissions(), fs::perms::owner_all);
}

}  // namespace
}  // namespace partora
