#include "base/process.h"

#include "base/files.h"

#include <gtest/gtest.h>
#include <thread>

namespace partora {
namespace {

TEST(StartProgram, PassesArgumentsUntouchedAndReportsAMissingProgram)
{
    const TemporaryFolder folder;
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
    for (const auto& [command, outcome] : kCases)
        EXPECT_EQ(StartWatchedProgram(command, 1500ms), outcome) << (command.empty() ? "" : command.back());
}

TEST(SplitCommandLine, KeepsQuotedBlanks)
{
    EXPECT_EQ(SplitCommandLine(R"( "/my tools/view"  -x "" )"), (Arguments{"/my tools/view", "-x", ""}));
}

}  // namespace
}  // namespace partora
