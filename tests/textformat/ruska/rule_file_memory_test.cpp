// A rule file that runs out of memory while it is read fails to load, and the program goes on.
#include "support/recorded_prompts.h"
#include "support/refusing_allocator.h"
#include "symbols/nota.h"
#include "textformat/ruska/ruska.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <new>
#include <string>

namespace {

// While not 0, every allocation through the global operators of more than this many bytes fails.
std::size_t g_mostBytes = 0;

}  // namespace

bool AllocationRefused(std::size_t size)
{
    return g_mostBytes != 0 && size > g_mostBytes;
}

namespace partora {
namespace {

TEST(RuleFileMemory, ANameThatCannotBeCopiedFailsTheLoadAndLeavesTheRulesInForce)
{
    RecordedPrompts prompts;
    Ruska rules;
    ASSERT_TRUE(rules.LoadRuska("RULEPOS a STEM RELNOTE LENGTH=5; posIF NOTE STEMUP THEN a;", "small"));
    // Only the copy of the action's long name asks for that much at once.
    const std::string text = "RULEPOS a STEM RELNOTE;\nRULEPOS " + std::string(5000, 'n') + " STEM RELNOTE LENGTH=9;";
    testing::internal::CaptureStderr();
    g_mostBytes = 4000;
    const bool loaded = rules.LoadRuska(text, "large");
    g_mostBytes = 0;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nError at line 2 ---> allocation ItemName 0\n");
    EXPECT_FALSE(loaded);
    EXPECT_THAT(prompts.messages, testing::ElementsAre("Error loading Ruska:\nFile: \"large\"\nline: 2"));
    EXPECT_EQ(rules.RuskaStemLength(Nota(Kind::NSemiminima, 3), true), 30);
}

}  // namespace
}  // namespace partora
