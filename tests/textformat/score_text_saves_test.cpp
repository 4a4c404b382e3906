#include "base/text.h"
#include "support/failing_disk.h"
#include "support/paused_program.h"
#include "support/score/test_score.h"
#include "support/small_disk.h"
#include "textformat/score_text.h"
#include "xmlscore/lyric_file.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace partora {
namespace {

using testing::AnyOf;
using testing::ElementsAre;

using FolderContents = std::map<std::string, std::string>;

/// Every entry of a folder, hidden ones too, with the bytes of each file.
FolderContents ContentsOf(const Path& folder)
{
    FolderContents contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        contents[PathToText(entry.path().filename())] = ReadFile(entry.path()).value_or("(not a file)");
    return contents;
}

/// How a folder differs from both sets: which of its files come from which set, and how many entries are in neither.
std::string Differences(const FolderContents& found, const FolderContents& first, const FolderContents& second)
{
    std::string fromFirst;
    std::string fromSecond;
    int neither = 0;
    for (const auto& entry : found) {
        const auto in = [&](const FolderContents& set) {
            const auto file = set.find(entry.first);
            return file != set.end() && file->second == entry.second;
        };
        if (in(first) && !in(second))
            fromFirst += " " + entry.first;
        else if (in(second) && !in(first))
            fromSecond += " " + entry.first;
        else if (!in(first))
            ++neither;
    }
    return Format("from the first:%s; from the second:%s; in neither: %d", fromFirst, fromSecond, neither);
}

/// A score of several parts, each with its lyrics, saved in two forms that differ in every part file and every lyric
/// file; the second form is on the disk when a test starts.
class ScoreTextSaves : public testing::Test {
protected:
    static constexpr int kParts = 5;

    ScoreTextSaves()
    {
        for (int place = 2; place <= kParts; ++place)
            score.AddPart();
        first = SavedAs("C4/2 D4", "do%d re");
        second = SavedAs("| E4/4 F4 G4 A4", "fa%d sol la si do re");
    }

    /// `words` has a place for the number of the part.
    ScoreContent SavedAs(std::string_view music, const char* words)
    {
        for (int place = 1; place <= kParts; ++place) {
            score.Write(music, {.place = place});
            Spartito& part = score.Part(place);
            part.GetLyrics().DeleteAll();
            EXPECT_TRUE(part.GetLyrics().LinkLyricText(Format(words, place), part));
        }
        EXPECT_TRUE(files.WriteScoreText(CurPartitura(), main));
        (contents.empty() ? firstFiles : secondFiles) = ContentsOf(folder.GetPath());
        ScoreContent read = files.ReadScoreText(main).value();
        contents.push_back(Describe(read));
        return read;
    }

    /// Another program, which saves the two forms in turn until it is killed, or with `Stop`, until the save that it
    /// has begun is done; it may rest between its saves.
    pid_t SavingProgram(const ScoreContent& one, const ScoreContent& other,
                        std::chrono::milliseconds rest = std::chrono::milliseconds(0))
    {
        const pid_t program = fork();
        if (program == 0) {
            close(stop[1]);
            char none = 0;
            for (int count = 0; read(stop[0], &none, 1) < 0; ++count) {
                if (!files.WriteScoreText(count % 2 == 0 ? one : other, main))
                    _exit(1);
                std::this_thread::sleep_for(rest);
            }
            _exit(0);
        }
        return program;
    }

    void Stop()
    {
        close(stop[1]);
        stop[1] = -1;
    }

    void SetUp() override { ASSERT_EQ(pipe2(stop, O_CLOEXEC | O_NONBLOCK), 0); }

    void TearDown() override
    {
        for (const int end : stop) {
            if (end >= 0)
                close(end);
        }
    }

    /// What reading the score text finds, and the folder as the reading leaves it.
    void ExpectWholeSet(const std::string& trial)
    {
        const std::optional<ScoreContent> read = files.ReadScoreText(main);
        ASSERT_TRUE(read) << trial;
        EXPECT_THAT(Describe(*read), AnyOf(contents[0], contents[1])) << trial;
        const FolderContents after = ContentsOf(folder.GetPath());
        EXPECT_TRUE(after == firstFiles || after == secondFiles)
            << trial << ": " << Differences(after, firstFiles, secondFiles);
    }

    TestScore score;
    TemporaryFolder folder;
    StandardScoreFiles files;
    Provide<ScoreFiles> provided{files};
    const Path main = folder / "song.vds";
    std::vector<std::string> contents;
    FolderContents firstFiles;
    FolderContents secondFiles;
    ScoreContent first;
    ScoreContent second;
    int stop[2] = {-1, -1};
};

TEST_F(ScoreTextSaves, ASaveKilledAtAnyMomentLeavesTheFilesWhollyAsTheyWereOrAsTheyWereSaved)
{
    ASSERT_EQ(firstFiles.size(), 1u + 2 * kParts);
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(files.WriteScoreText(first, main));
    ASSERT_TRUE(files.WriteScoreText(second, main));
    const auto took = (std::chrono::steady_clock::now() - began) / 2;

    constexpr int kTrials = 120;
    for (int trial = 0; trial < kTrials; ++trial) {
        const pid_t program = SavingProgram(first, second);
        // The moments spread over three saves, past the time that the program takes to start.
        std::this_thread::sleep_for(took * (trial % 40) / 13 + std::chrono::milliseconds(2));
        kill(program, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        ASSERT_TRUE(WIFSIGNALED(status)) << "it saved with no fault until it was killed";
        ExpectWholeSet(Format("trial %d", trial));
    }
}

TEST_F(ScoreTextSaves, ASaveThatTheDiskStopsAmongItsRenamesIsFinishedByTheNextReading)
{
    {
        const FailingDisk disk(static_cast<int>(firstFiles.size()) + 3);
        EXPECT_FALSE(files.WriteScoreText(first, main));
    }
    EXPECT_THAT(score.prompts.messages, ElementsAre("Can't open file for writing"));
    const std::optional<ScoreContent> read = files.ReadScoreText(main);
    ASSERT_TRUE(read);
    EXPECT_EQ(Describe(*read), contents[0]);
    EXPECT_EQ(ContentsOf(folder.GetPath()), firstFiles);
}

TEST_F(ScoreTextSaves, ASaveThatAFullDiskRefusesLeavesTheFilesAsTheyWereAndNothingBeside)
{
    RunOnSmallDisk(folder.GetPath(), 160 << 10, [&] {
        ASSERT_TRUE(files.WriteScoreText(second, main));
        ASSERT_EQ(ContentsOf(folder.GetPath()), secondFiles);
        // Room for nothing, for the journal and one file, and for all but the last file or two.
        for (const std::size_t room : {0, 8 << 10, 40 << 10}) {
            SCOPED_TRACE(room);
            score.prompts.messages.clear();
            ASSERT_TRUE(WriteFile(folder / "spare", std::string(room, 's')));
            FillDisk(folder / "filler");
            std::filesystem::remove(folder / "spare");
            EXPECT_FALSE(files.WriteScoreText(first, main));
            EXPECT_THAT(score.prompts.messages, ElementsAre("Can't open file for writing"));
            std::filesystem::remove(folder / "filler");
            EXPECT_EQ(ContentsOf(folder.GetPath()), secondFiles);
            EXPECT_EQ(Describe(files.ReadScoreText(main).value()), contents[1]);
        }
        EXPECT_TRUE(files.WriteScoreText(first, main));
        EXPECT_EQ(ContentsOf(folder.GetPath()), firstFiles);
    });
}

TEST_F(ScoreTextSaves, AScoreWhoseNameLeavesNoRoomForAHiddenNameBesideItIsSavedAsBefore)
{
    const Path longer = folder / "long" / (std::string(248, 'n') + ".vds");
    ASSERT_TRUE(files.WriteScoreText(first, longer));
    ASSERT_TRUE(files.WriteScoreText(second, longer));
    EXPECT_EQ(Describe(files.ReadScoreText(longer).value()), contents[1]);
    for (const auto& entry : ContentsOf(folder / "long"))
        EXPECT_NE(entry.first.front(), '.') << entry.first;
}

TEST_F(ScoreTextSaves, AReadingWhileAnotherProgramSavesGetsOneWholeSet)
{
    // The other program rests 40 ms between its saves, and then 2 ms, less than a reading takes, so that it disturbs
    // every reading.
    for (const auto& [rest, readings] :
         {std::pair{std::chrono::milliseconds(40), 40}, {std::chrono::milliseconds(2), 20}}) {
        if (stop[1] < 0) {
            ASSERT_EQ(pipe2(stop, O_CLOEXEC | O_NONBLOCK), 0);
        }
        const pid_t program = SavingProgram(first, second, rest);
        for (int reading = 0; reading < readings; ++reading) {
            const std::optional<ScoreContent> read = files.ReadScoreText(main);
            ASSERT_TRUE(read);
            EXPECT_THAT(Describe(*read), AnyOf(contents[0], contents[1])) << rest.count() << " ms, " << reading;
        }
        Stop();
        close(stop[0]);
        stop[0] = -1;
        int status = 0;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Nor does the journal that a last reading may have held stay behind.
        for (const auto& entry : ContentsOf(folder.GetPath()))
            EXPECT_NE(entry.first.front(), '.') << entry.first;
    }
}

/// A disk on which a save pauses before its first rename.
class PausingDisk : public Disk {
public:
    explicit PausingDisk(const PausedProgram::Pause& pause) : m_pause(pause) {}

    bool Rename(const Path& from, const Path& to) override
    {
        if (!std::exchange(m_renamed, true) && !m_pause())
            return false;
        return Disk::Rename(from, to);
    }

private:
    const PausedProgram::Pause& m_pause;
    bool m_renamed = false;
    Provide<Disk> m_installed{*this};
};

TEST_F(ScoreTextSaves, ASaveThatAnotherProgramMakesWhileThisOneBeginsItsOwnIsAskedAbout)
{
    ASSERT_TRUE(score.editor.Load(PathToText(main)));
    PausedProgram program([&](const PausedProgram::Pause& pause) {
        const PausingDisk disk(pause);
        return files.WriteScoreText(first, main);
    });
    ASSERT_TRUE(program.HasPaused()) << "the other program's save has all its files beside their targets";

    // Its save ends while this one waits for it, after this one has looked at the file.
    program.GoOnAfter(std::chrono::milliseconds(300));
    score.prompts.messages.clear();
    score.prompts.answers = {Answer::No};
    const bool saved = score.editor.SaveVDS();
    EXPECT_TRUE(program.Finish());

    EXPECT_FALSE(saved);
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("song.vds was saved by another program after it was read here.\nSaving it now replaces "
                            "that save, and the other program's changes will be lost.\n\nSave over them? Answer No "
                            "to keep them, and save the score under another name."));
    EXPECT_EQ(Describe(files.ReadScoreText(main).value()), contents[0]);

    // Told, the user may still save over it.
    score.prompts.messages.clear();
    score.prompts.answers = {Answer::Yes};
    EXPECT_TRUE(score.editor.SaveVDS());
    EXPECT_EQ(score.prompts.messages.size(), 1u);
    EXPECT_EQ(Describe(files.ReadScoreText(main).value()), contents[1]);
}

TEST_F(ScoreTextSaves, TwoProgramsSavingAtOnceLeaveOneWholeSet)
{
    for (int round = 0; round < 8; ++round) {
        if (round > 0) {
            close(stop[0]);
            ASSERT_EQ(pipe2(stop, O_CLOEXEC | O_NONBLOCK), 0);
        }
        const pid_t one = SavingProgram(first, first);
        const pid_t other = SavingProgram(second, second);
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + 10 * round));
        Stop();
        for (const pid_t program : {one, other}) {
            int status = 0;
            ASSERT_EQ(waitpid(program, &status, 0), program);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        ExpectWholeSet(Format("round %d", round));
    }
}

}  // namespace
}  // namespace partora
