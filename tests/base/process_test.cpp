/*
 * Starts real programs and checks what the caller learns of them: whether they started, how a
 * watched one fared within its time, and how long an object handed over is kept. The programs run
 * beside the test, so it polls with a limit instead of expecting an effect at once.
 */
#include "base/process.h"

#include "base/files.h"

#include <gtest/gtest.h>
#include <thread>

namespace partora {
namespace {

TEST(StartProgram, PassesArgumentsUntouchedAndReportsAMissingProgram)
{
    const TemporaryFolder folder;
    // A shell would take this name apart at its blank, quotes, semicolon and substitution.
    const Path odd = folder / "a \"b\"; $(c)";
    ASSERT_TRUE(StartProgram({"touch", odd}));
    for (int tries = 0; tries < 3000 && !FileExists(odd); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(FileExists(odd));
    EXPECT_FALSE(StartProgram({"touch", odd}, PathSearch::No));
    EXPECT_FALSE(StartProgram({"no-such-program"}));
}

TEST(StartWatchedProgram, TellsAProgramThatFailsAtOnceFromOneThatWorksOrGoesOn)
{
    using namespace std::chrono_literals;
    const std::pair<Arguments, Outcome> kCases[] = {
        {{"sh", "-c", "exit 0"}, Outcome::Succeeded},
        {{"sh", "-c", "echo cannot show it >&2; exit 4"}, Outcome::Failed},
        {{"sh", "-c", "kill -9 $$"}, Outcome::Failed},
        {{"sleep", "3"}, Outcome::Running},
        {{"no-such-program"}, Outcome::NotStarted},
        {{}, Outcome::NotStarted},
    };
    // 1500 ms leaves the shell commands time to end, while the sleep of 3 seconds is still
    // running.
    for (const auto& [command, outcome] : kCases)
        EXPECT_EQ(StartWatchedProgram(command, 1500ms), outcome) << (command.empty() ? "" : command.back());
}

TEST(StartProgram, KeepsWhatItIsGivenUntilTheProgramHasEnded)
{
    const auto released = [](const std::weak_ptr<const void>& kept) {
        for (int tries = 0; tries < 1000 && !kept.expired(); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return kept.expired();
    };
    const TemporaryFolder folder;
    auto watch = std::make_shared<int>(1);
    const std::weak_ptr<const void> kept = watch;
    ASSERT_TRUE(StartProgram({"sh", "-c", "while [ ! -e \"$0\" ]; do sleep 0.01; done", folder / "end"}, watch));
    // From here on only the started program's keeping holds the object, so the weak pointer shows
    // when it is let go.
    watch.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(kept.expired()) << "the program still runs";
    // The shell loop waits for this file, whose path it gets as $0.
    ASSERT_TRUE(WriteFile(folder / "end", ""));
    EXPECT_TRUE(released(kept));

    auto unused = std::make_shared<int>(2);
    const std::weak_ptr<const void> refused = unused;
    EXPECT_FALSE(StartProgram({"no-such-program"}, std::move(unused)));
    EXPECT_TRUE(refused.expired());
}

TEST(SplitCommandLine, KeepsQuotedBlanks)
{
    EXPECT_EQ(SplitCommandLine(R"( "/my tools/view"  -x "" )"), (Arguments{"/my tools/view", "-x", ""}));
}

}  // namespace
}  // namespace partora
