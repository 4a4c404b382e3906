#include "packagefiles/package_fixture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <thread>

namespace partora {
namespace {

using testing::AnyOfArray;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

/// The other program, which opens the package, changes its first part to a word and saves it.
class OtherProgram {
public:
    OtherProgram(const Path& folder, const std::string& word)
    {
        const std::string program = PACKAGE_USER;
        std::vector<const char*> arguments{program.c_str(), folder.c_str(), word.c_str(), nullptr};
        int output[2];
        EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
        m_process = fork();
        if (m_process == 0) {
            dup2(output[1], STDOUT_FILENO);
            execv(arguments[0], const_cast<char**>(arguments.data()));
            _exit(127);
        }
        close(output[1]);
        m_output = output[0];
    }

    /// Waits for it to end, and answers what it printed: "saved" or "refused", then its messages.
    std::vector<std::string> Finish()
    {
        std::string printed;
        for (char piece[4096]; const ssize_t count = read(m_output, piece, sizeof piece);)
            printed.append(piece, std::max<ssize_t>(count, 0));
        close(m_output);
        int status = 0;
        EXPECT_EQ(waitpid(m_process, &status, 0), m_process);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;
        std::vector<std::string> lines;
        for (const std::string_view line : SplitLines(printed))
            lines.emplace_back(line);
        return lines;
    }

private:
    pid_t m_process = -1;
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

TEST_F(TwoPrograms, SavingAtOnceLeavesOneOfTheSavesWhole)
{
    package.Close();
    const Path start = root / "start";
    std::filesystem::copy(demo, start);
    const auto restart = [&] {
        std::filesystem::remove_all(demo);
        std::filesystem::copy(start, demo);
    };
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
        std::this_thread::sleep_for(std::chrono::milliseconds(trial));
        OtherProgram beta(demo, "beta");
        std::vector<std::string> outcomes;
        for (auto& [word, lines] : {std::pair{"alpha", alpha.Finish()}, {"beta", beta.Finish()}}) {
            if (lines.at(0) == "saved")
                outcomes.push_back(saved[word]);
            else
                EXPECT_THAT(lines, Contains(HasSubstr("another program"))) << trial;
        }
        ASSERT_FALSE(outcomes.empty()) << trial;
        EXPECT_THAT(ContentsOf(demo), AnyOfArray(outcomes)) << trial;
        EXPECT_THAT(ListFolder(demo),
                    ElementsAre("1.singlepart.skf", "2.viola.skf", "Demo.tdf", "main.skf", "song-mp3.AKF", "song.mp3"));
    }
}

}  // namespace
}  // namespace partora
