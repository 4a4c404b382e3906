/*
 * Checks that a package stays whole when two processes work on it, where one saves, removes, is
 * killed or halts while the other has it open. The second process is mostly a helper program
 * started with fork and exec: it reports when it has opened the package, waits for a line on its
 * input, acts, and prints its outcome. Tests fix the order of events through that handshake, or
 * repeat a race with shifting delays. What the two share is the package folder, the temporary
 * folder and the stored identifier counts.
 */
#include "packagefiles/package_fixture.h"
#include "support/paused_program.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <set>
#include <sys/wait.h>
#include <thread>

namespace partora {
namespace {

using testing::AllOf;
using testing::AnyOf;
using testing::AnyOfArray;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

/// The other program, which opens the package, changes its first part to a word and saves it; with options, as its
/// source says.
class OtherProgram {
public:
    OtherProgram(const Path& folder, const std::string& word, const std::vector<std::string>& options = {})
    {
        const std::string program = PACKAGE_USER;
        // These pointers lead into strings that live to the end of the constructor, and the child
        // gets its own copy of them at the fork. The list must end with a null pointer for
        // execv().
        std::vector<const char*> arguments{program.c_str(), folder.c_str(), word.c_str()};
        for (const std::string& option : options)
            arguments.push_back(option.c_str());
        arguments.push_back(nullptr);
        int input[2];
        int output[2];
        // Close-on-exec keeps the pipe ends out of this child and of others started later, while
        // the copies that dup2() makes on the standard streams stay open. A child that kept a
        // writing end would hold off the end of input that a reader waits for.
        EXPECT_EQ(pipe2(input, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
        m_process = fork();
        if (m_process == 0) {
            dup2(input[0], STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            execv(arguments[0], const_cast<char**>(arguments.data()));
            // Reached only if execv() fails. _exit() skips the exit handlers and buffers copied
            // from the test process, and the 127 makes the status check in Finish() fail.
            _exit(127);
        }
        // This side gives up the child's ends, or reading the output would not end when the child
        // does.
        close(input[0]);
        close(output[1]);
        m_input = input[1];
        m_output = output[0];
    }

    ~OtherProgram()
    {
        if (m_input >= 0)
            close(m_input);
    }

    /// Waits until it has started and opened the package, and answers whether it has.
    bool AwaitReady()
    {
        std::string line;
        // Reads one character at a time, so nothing behind the line break is taken; the rest is
        // left in the pipe for Finish().
        for (char next; read(m_output, &next, 1) == 1 && next != '\n';)
            line += next;
        return line == "ready";
    }

    void GoOn()
    {
        EXPECT_EQ(write(m_input, "\n", 1), 1);
        // The -1 keeps Finish() and the destructor from closing the same number again, which could
        // by then belong to another file.
        close(std::exchange(m_input, -1));
    }

    /// Waits for it to end, and answers what it printed: "saved" or "refused", then its messages.
    std::vector<std::string> Finish()
    {
        if (m_input >= 0)
            close(std::exchange(m_input, -1));
        std::string printed;
        // The output is read to its end before the wait, since a child with more to print than the
        // pipe holds would never exit. An interrupted read gives -1, which adds nothing and reads
        // again; 0 ends the loop.
        for (char piece[4096]; const ssize_t count = read(m_output, piece, sizeof piece);)
            printed.append(piece, std::max<ssize_t>(count, 0));
        close(m_output);
        int status = 0;
        EXPECT_EQ(waitpid(m_process, &status, 0), m_process);
        // A refused save also ends with status 0; only the printed lines tell it from one that was
        // done.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;
        std::vector<std::string> lines;
        for (const std::string_view line : SplitLines(printed))
            lines.emplace_back(line);
        return lines;
    }

    /// Ends it at once, wherever it is.
    void Kill()
    {
        // SIGKILL cannot be caught, so the program gets no chance to tidy up. Waiting for it then
        // makes sure that it writes nothing more when the folder is looked at.
        kill(m_process, SIGKILL);
        int status = 0;
        EXPECT_EQ(waitpid(m_process, &status, 0), m_process);
        for (int* end : {&m_input, &m_output}) {
            if (*end >= 0)
                close(std::exchange(*end, -1));
        }
    }

private:
    pid_t m_process = -1;
    int m_input = -1;
    int m_output = -1;
};

class TwoPrograms : public PackageTest {
protected:
    TwoPrograms()
    {
        // Large enough that a save takes a while.
        ScoreOf(package).parts = {"do", std::string(4 << 20, 'r')};
        package.InsertPartItem(2, "Viola");
        Drop<AudioKF>("song.mp3", "sound");
        EXPECT_TRUE(package.Save(Report::No));
    }

    /// Closes the package and answers what puts its folder back as it was saved.
    std::function<void()> CloseAndKeepTheSavedPackage()
    {
        package.Close();
        const Path start = root / "start";
        std::filesystem::copy(demo, start);
        // Removing the whole folder first also takes away what an interrupted save left in it.
        // Copying without options takes a folder's files but not its subfolders, which is enough
        // for a saved package of plain files.
        return [this, start] {
            std::filesystem::remove_all(demo);
            std::filesystem::copy(start, demo);
        };
    }

    /// Gives the package a lyric of its own, saves and closes it, and answers the lyric's file.
    std::string SaveALyricAndClose()
    {
        ScoreOf(package).lyric = &package.NewLyricComponent("", 1, "ITA", "Words");
        ScoreOf(package).words = "mine";
        EXPECT_TRUE(package.Save(Report::No));
        std::string file = ScoreOf(package).lyric->secondText;
        package.Close();
        return file;
    }

    /// What is asked before a file of Demo that another program wrote since it was read here is written over.
    static std::string QuestionAbout(const std::string& file)
    {
        return file + " in Demo was saved by another program after it was opened here.\nSaving it now replaces "
                      "that save, and the other program's changes will be lost.\n\nSave over them? Answer No to "
                      "keep them: \"Save As...\" then keeps your changes under another name.";
    }
};

TEST_F(TwoPrograms, TheSecondToOpenAPackageIsToldAndCannotSaveOverTheFirst)
{
    const std::string contents = ContentsOf(demo);
    const auto second = OtherProgram(demo, "other").Finish();
    EXPECT_THAT(second, ElementsAre("refused", HasSubstr("Demo is open in another program"),
                                    HasSubstr("it is open in another program, which may be saving it")));
    EXPECT_EQ(ContentsOf(demo), contents);
    ASSERT_TRUE(package.Save(Report::No));

    package.Close();
    EXPECT_THAT(OtherProgram(demo, "other").Finish(), ElementsAre("saved"));
    EXPECT_THAT(ContentsOf(demo), HasSubstr("other"));
}

TEST_F(TwoPrograms, TheSecondToOpenDoesNotSaveOverTheFirstsSaveOnceItHasClosed)
{
    OtherProgram second(demo, "other", {"--wait"});
    ASSERT_TRUE(second.AwaitReady());
    ScoreOf(package).parts.at(0) = "mine";
    package.SetModified();
    ASSERT_TRUE(package.Save(Report::No));
    package.Close();
    // By now the package is closed here, so the refusal comes from the files having changed since
    // the second program read them. Without --yes, its question about the lost changes is
    // declined.
    second.GoOn();
    EXPECT_THAT(second.Finish(), ElementsAre("refused", HasSubstr("Demo is open in another program"),
                                             HasSubstr("the other program's changes will be lost")));
    EXPECT_THAT(ContentsOf(demo), AllOf(HasSubstr("mine"), Not(HasSubstr("other"))));
}

TEST_F(TwoPrograms, TheSecondToOpenStoresNoTimingOverTheFirstsSave)
{
    OtherProgram second(demo, "other", {"--wait", "--store", "take.ett"});
    ASSERT_TRUE(second.AwaitReady());
    ASSERT_TRUE(package.StorePerformance("take.ett", "SYNC sym \"song.mp3\" 1\r\n0 0 0 \r\n1 0 0 mine\r\n"));
    ASSERT_TRUE(package.Save(Report::No));
    package.Close();
    second.GoOn();
    EXPECT_THAT(second.Finish(), Not(Contains("stored")));
    EXPECT_THAT(ReadFile(demo / "take.ett").value_or(""), HasSubstr("mine"));
}

TEST_F(TwoPrograms, WhatTheFirstRemovedIsNamedAndLeftOutByTheSecondsSaves)
{
    const auto removeRecording = [&] {
        package.Remove(*package.GetItems<AudioKF>().at(0));
        ASSERT_TRUE(package.Save(Report::No));
    };
    const auto withoutRecording = [](const Path& folder) {
        TalvoFile saved;
        return saved.Load(folder) && saved.GetItems<AudioKF>().empty() && !FileExists(folder / "song-mp3.AKF");
    };
    // Both programs open the package while the recording is still in it, so both hold an item
    // whose file then goes.
    const Path copy = root / "vds/Copy.tdf";
    OtherProgram asCopy(demo, "other", {"--wait", "--save-as", copy});
    ASSERT_TRUE(asCopy.AwaitReady());
    OtherProgram inPlace(demo, "other", {"--wait", "--yes"});
    ASSERT_TRUE(inPlace.AwaitReady());
    removeRecording();
    // Saving under another name works while the package is open here and raises no question, since
    // no file of the other save is replaced.
    asCopy.GoOn();
    EXPECT_THAT(asCopy.Finish(), ElementsAre("saved", HasSubstr("Demo is open in another program"),
                                             "Copy is saved, but without these, since their files are gone: "
                                             "song.mp3: song.mp3"));
    EXPECT_TRUE(withoutRecording(copy));

    package.Close();
    // The save in place has to wait until the package is closed here, as it would be refused
    // before. --yes then accepts the question about the other program's changes.
    inPlace.GoOn();
    EXPECT_THAT(inPlace.Finish(), ElementsAre("saved", HasSubstr("Demo is open in another program"),
                                              HasSubstr("the other program's changes will be lost"),
                                              HasSubstr("Demo is saved, but without these")));
    EXPECT_TRUE(withoutRecording(demo));
}

TEST_F(TwoPrograms, AFileThatAnotherProgramWroteIntoThePackageSinceItWasReadIsSavedOverOnlyWhenTheUserSaysSo)
{
    const std::string file = SaveALyricAndClose();
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        // The order makes the conflict: the other program opens and waits, the package is read
        // here, and only then does the file change. No runs first and leaves "theirs" on disk,
        // which the second round reads afresh.
        OtherProgram other(demo, "theirs", {"--wait", "--write", file});
        ASSERT_TRUE(other.AwaitReady());
        ASSERT_TRUE(package.Load(demo));
        ScoreOf(package).lyric = package.GetItems<LyrKF>().at(0);
        ScoreOf(package).words = "mine again";
        package.SetModified();
        other.GoOn();
        EXPECT_THAT(other.Finish(), ElementsAre("written"));

        prompts.messages.clear();
        prompts.answers = {answer};
        EXPECT_EQ(package.Save(Report::No), answer == Answer::Yes);
        EXPECT_THAT(prompts.messages, ElementsAre(QuestionAbout(file)));
        EXPECT_EQ(ReadFile(demo / file), answer == Answer::Yes ? "mine again" : "theirs");
        package.Close();
    }
}

TEST_F(TwoPrograms, AFileThatAnotherProgramWroteSinceItWasReadIsWrittenAtOnceOnlyWhenTheUserSaysSo)
{
    const std::string file = SaveALyricAndClose();
    const std::string question = QuestionAbout(file);
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        OtherProgram other(demo, "theirs", {"--wait", "--write", file});
        ASSERT_TRUE(other.AwaitReady());
        ASSERT_TRUE(package.Load(demo));
        other.GoOn();
        EXPECT_THAT(other.Finish(), ElementsAre("written"));
        ASSERT_TRUE(WriteFile(demo / "unseen.txt", "theirs")) << "a file that came after the opening";

        prompts.messages.clear();
        prompts.answers = {answer};
        const bool yes = answer == Answer::Yes;
        EXPECT_EQ(package.WriteComponentFile(file, "mine"), yes);
        EXPECT_EQ(ReadFile(demo / file), yes ? "mine" : "theirs");
        // Declining leaves the file the other program's, and the next write or import asks again (an empty queue
        // declines); a file that this program wrote, or never saw, is written without a question.
        EXPECT_EQ(package.ImportFile(Outside("imported.lkf", "imported"), file), yes);
        EXPECT_EQ(ReadFile(demo / file), yes ? "imported" : "theirs");
        prompts.answers = {Answer::Yes};
        EXPECT_TRUE(package.WriteComponentFile(file, "mine again"));
        EXPECT_TRUE(package.WriteComponentFile("unseen.txt", "mine"));
        // With Yes, the first write asks once and the file then counts as this program's own. With
        // No, the write asks, the import asks and is declined by the empty queue, and the last
        // write asks and gets its Yes, which makes 3. The file unseen.txt adds none in either
        // round.
        EXPECT_EQ(prompts.messages, std::vector<std::string>(yes ? 1 : 3, question));
        EXPECT_EQ(ReadFile(demo / file), "mine again");
        EXPECT_EQ(ReadFile(demo / "unseen.txt"), "mine");
        package.Close();
        // Gone before the next round, so that the next load does not see it and it is again a file
        // that came later.
        std::filesystem::remove(demo / "unseen.txt");
    }
}

TEST_F(TwoPrograms, SavingAtOnceLeavesOneOfTheSavesWhole)
{
    const auto restart = CloseAndKeepTheSavedPackage();
    std::map<std::string, std::string> saved;
    for (const char* word : {"alpha", "beta"}) {
        restart();
        ASSERT_THAT(OtherProgram(demo, word).Finish(), ElementsAre("saved"));
        saved[word] = ContentsOf(demo);
    }

    constexpr int kTrials = 30;
    for (int trial = 0; trial < kTrials; ++trial) {
        restart();
        OtherProgram alpha(demo, "alpha");
        // The second program starts about 0 to 29 milliseconds after the first, so the trials
        // overlap the two saves at different points.
        std::this_thread::sleep_for(std::chrono::milliseconds(trial));
        OtherProgram beta(demo, "beta");
        std::vector<std::string> outcomes;
        for (auto& [word, lines] : {std::pair{"alpha", alpha.Finish()}, {"beta", beta.Finish()}}) {
            if (lines.at(0) == "saved")
                outcomes.push_back(saved[word]);
            else
                EXPECT_THAT(lines, Contains(HasSubstr("another program"))) << trial;
        }
        // The two may not turn each other away: at least one save has to succeed. If both did, the
        // folder may hold either, but not a mixture, and no working files may be left beside it.
        ASSERT_FALSE(outcomes.empty()) << trial;
        EXPECT_THAT(ContentsOf(demo), AnyOfArray(outcomes)) << trial;
        EXPECT_THAT(ListFolder(demo),
                    ElementsAre("1.singlepart.skf", "2.viola.skf", "Demo.tdf", "main.skf", "song-mp3.AKF", "song.mp3"));
    }
}

TEST_F(TwoPrograms, ASaveKilledAtAnyMomentLeavesThePackageWhollyAsItWasOrAsItWasSaved)
{
    const auto restart = CloseAndKeepTheSavedPackage();
    const std::string before = ContentsOf(demo);
    OtherProgram timed(demo, "alpha", {"--wait"});
    ASSERT_TRUE(timed.AwaitReady());
    const auto began = std::chrono::steady_clock::now();
    timed.GoOn();
    ASSERT_THAT(timed.Finish(), ElementsAre("saved"));
    const auto took = std::chrono::steady_clock::now() - began;
    const std::string after = ContentsOf(demo);
    ASSERT_NE(after, before);

    constexpr int kTrials = 24;
    for (int trial = 0; trial < kTrials; ++trial) {
        restart();
        OtherProgram killed(demo, "alpha", {"--wait"});
        ASSERT_TRUE(killed.AwaitReady());
        killed.GoOn();
        // Spreads the kills over the measured time, from 0 to 23 twenty-fourths of it: with 240
        // ms, trial 6 is killed after 60 ms.
        std::this_thread::sleep_for(took * trial / kTrials);
        killed.Kill();
        EXPECT_THAT(ContentsOf(demo), AnyOf(before, after)) << trial;
        EXPECT_THAT(ListFolder(demo),
                    ElementsAre("1.singlepart.skf", "2.viola.skf", "Demo.tdf", "main.skf", "song-mp3.AKF", "song.mp3"))
            << trial;
    }
}

/// A disk on which the program stops once, when it has put the first file of its save in its place and the others
/// are still to follow.
class HaltingDisk : public Disk {
public:
    explicit HaltingDisk(const PausedProgram::Pause& pause) : m_pause(pause) {}

    bool Rename(const Path& from, const Path& to) override
    {
        const bool renamed = Disk::Rename(from, to);
        // A file on its way into place comes from a folder one level below the committed folder,
        // so its grandparent's name tells it from other renames. The flag is used up only by such
        // a rename that succeeded, since && stops before std::exchange() otherwise. The pause
        // comes after the rename, with one file already moved.
        const bool intoPlace = from.parent_path().parent_path().filename() == kCommittedFolder;
        if (renamed && intoPlace && std::exchange(m_first, false))
            m_pause();
        return renamed;
    }

private:
    const PausedProgram::Pause& m_pause;
    bool m_first = true;
    // Declared last, so the disk is put in use when the other members are ready and taken out
    // before they go.
    Provide<Disk> m_installed{*this};
};

TEST_F(TwoPrograms, APackageOpenedWhileAnotherProgramHaltsPuttingItsSaveInPlaceIsThatSaveWhole)
{
    package.Close();
    PausedProgram other([&](const PausedProgram::Pause& pause) {
        TalvoFile theirs;
        if (!theirs.Load(demo))
            return false;
        ScoreOf(theirs).parts = {"re", "mi"};
        theirs.SetModified();
        // Put in use after the load, so only the renames of the save can pause the program.
        HaltingDisk disk(pause);
        return theirs.Save(Report::No);
    });
    ASSERT_TRUE(other.HasPaused());
    ASSERT_TRUE(DirExists(demo / kCommittedFolder));

    // One file of their save is in its place and the others still wait: what is read has to be their save whole.
    TalvoFile reader;
    ASSERT_TRUE(reader.Load(demo));
    EXPECT_THAT(ScoreOf(reader).parts, ElementsAre("re", "mi"));
    other.GoOnAfter({});
    ASSERT_TRUE(other.Finish());

    // What was read is their save, so saving over it asks nothing.
    prompts.messages.clear();
    ScoreOf(reader).parts.at(1) = "fa";
    reader.SetModified();
    EXPECT_TRUE(reader.Save(Report::No));
    EXPECT_THAT(prompts.messages, ElementsAre());
    EXPECT_THAT(ContentsOf(demo), AllOf(HasSubstr("re\nfa\n"), Not(HasSubstr("rrrr"))));
}

TEST_F(TwoPrograms, StartingOneNeverTakesTheTemporaryFilesOfAnotherThatRuns)
{
    package.Close();
    const Path theirs = GetTempDir() / "extracted";
    const Path marker = GetTempDir() / ".starts-left";
    ASSERT_TRUE(WriteFile(marker, "5"));
    ASSERT_TRUE(WriteFile(theirs, "in use"));
    OtherProgram running(demo, "alpha", {"--start", "--wait"});
    ASSERT_TRUE(running.AwaitReady());
    ASSERT_TRUE(FileExists(theirs)) << "its own start was no tenth";

    // One start left makes the next one due to clean, but the running program prevents it. The
    // marker is not written again before the second call, so a cleaning that was put off has to
    // stay due.
    ASSERT_TRUE(WriteFile(marker, "1"));
    CleanTempDir();
    EXPECT_EQ(ReadFile(theirs), "in use");
    running.GoOn();
    ASSERT_THAT(running.Finish(), ElementsAre("saved"));
    CleanTempDir();
    EXPECT_FALSE(FileExists(theirs)) << "the tenth start that finds no other program cleans";
}

TEST_F(TwoPrograms, EachExtractsAPackedPackageWhereTheOtherCannotReachItsFiles)
{
    TalvoFile other;
    // Both packages hold a notes.txt, with different words, so a shared place for extracted files
    // would show up as one text in place of the other.
    ASSERT_TRUE(other.CreateNew("Other") && DropFiles(other, {Outside("theirs/notes.txt", "theirs")}) &&
                other.Save(Report::No) && other.Pack("Other"));
    other.Close();
    Drop<DocKF>("notes.txt", "words");
    ASSERT_TRUE(package.Save(Report::No) && package.Pack("Demo") && package.Load(demo));

    OtherProgram program(root / "vds/Other.tdf", "other", {"--extract", "notes.txt", "--wait"});
    ASSERT_TRUE(program.AwaitReady());
    const Path ours = package.GetItems<DocKF>().at(0)->GetComponentFile();
    EXPECT_EQ(ReadFile(ours), "words");
    program.GoOn();
    const std::vector<std::string> printed = program.Finish();
    ASSERT_THAT(printed, ElementsAre(StartsWith("extracted /"), "theirs")) << "its file is as it extracted it";
    const Path theirs = printed[0].substr(std::string_view("extracted ").size());
    EXPECT_NE(theirs.parent_path(), ours.parent_path());
    EXPECT_FALSE(std::filesystem::exists(theirs.parent_path().parent_path())) << "its folder went when it ended";

    EXPECT_EQ(ReadFile(ours), "words");
    package.Close();
    EXPECT_FALSE(FileExists(ours)) << "a package's extracted files go when it closes";
    EXPECT_TRUE(DirExists(GetOwnTempDir()));
}

TEST_F(TwoPrograms, NeverGiveOutOneIdentifierTwice)
{
    // The other program starts before this one adds a recording to its package, and adds one to another package.
    TalvoFile other;
    ASSERT_TRUE(other.CreateNew("Other") && other.Save(Report::No));
    other.Close();
    const Path otherFolder = root / "vds/Other.tdf";
    OtherProgram program(otherFolder, "other", {"--wait", "--add", Outside("theirs.mp3")});
    ASSERT_TRUE(program.AwaitReady());
    // The program is already running when this process draws its number. Counts that it had read
    // at its start would be out of date now, so it has to take account of this draw when it adds
    // its own recording.
    const ComponentId ours = Drop<AudioKF>("ours.mp3").GetComponentId();
    program.GoOn();
    ASSERT_THAT(program.Finish(), ElementsAre("saved"));

    ASSERT_TRUE(other.Load(otherFolder));
    const std::vector<AudioKF*> theirs = other.GetItems<AudioKF>();
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs[0]->GetComponentId().kind, ours.kind);
    EXPECT_NE(theirs[0]->GetComponentId().ToString(), ours.ToString());
}

TEST(TwoEditors, DrawingIdentifiersAtOnceNeverDrawOneTwice)
{
    constexpr int kEach = 100;
    // Removing the stored settings starts the counts from nothing, on which the number expected at
    // the end depends.
    std::filesystem::remove_all(ConfigDir());
    int drawn[2];
    // Both processes write to this one pipe, and it is read only when both are done, so all 200
    // lines must fit in its buffer. Each line goes out in one short write, which the system does
    // not mix with another.
    ASSERT_EQ(pipe2(drawn, O_CLOEXEC), 0);
    // One of them also saves a setting after each identifier, which must not set the other's counts back.
    const auto draw = [&](bool alsoSettings) {
        // Made after the fork, so each process has a generator of its own and they share only what
        // is stored.
        IdGenerator ids;
        ids.Load();
        ConfigMemory settings;
        for (int count = 0; count < kEach; ++count) {
            const std::string id = ids.NewComponentId(IdKind::Audio)->ToString() + ids.NewObjectId()->GetText() + "\n";
            ASSERT_EQ(write(drawn[1], id.data(), id.size()), static_cast<ssize_t>(id.size()));
            if (alsoSettings) {
                ASSERT_TRUE(settings.SaveChanged({{"/paths/last", std::to_string(count)}}, false));
            }
        }
    };
    const pid_t other = fork();
    if (other == 0) {
        draw(true);
        // Leaves without running the rest of the tests in the child; a failed assertion there
        // reaches the parent only as this status.
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    draw(false);
    // The last writing end has to go before the reading, or the loop would wait for more instead
    // of meeting the end.
    close(drawn[1]);
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::string text;
    for (char piece[4096]; const ssize_t count = read(drawn[0], piece, sizeof piece);)
        text.append(piece, std::max<ssize_t>(count, 0));
    close(drawn[0]);
    std::set<std::string> components;
    std::set<std::string> objects;
    for (const std::string_view line : SplitLines(text)) {
        // The component's identifier takes the first 12 characters of a line and the object's the
        // rest. A set drops repeats, so an identifier drawn twice would leave fewer than 200.
        components.emplace(line.substr(0, 12));
        objects.emplace(line.substr(12));
    }
    EXPECT_EQ(components.size(), 2u * kEach);
    EXPECT_EQ(objects.size(), 2u * kEach);
    // And the next editor to start counts on from all of them.
    IdGenerator next;
    next.Load();
    // 200 numbers are drawn before, so this is number 201. In base 36, where L is 21, that is 5 *
    // 36 + 21, written 00005L.
    EXPECT_EQ(next.NewComponentId(IdKind::Audio)->number, "00005L");
}

}  // namespace
}  // namespace partora
