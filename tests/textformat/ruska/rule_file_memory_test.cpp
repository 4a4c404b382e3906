// A rule file that runs out of memory while it is read fails to load, and the program goes on.
#include "support/recorded_prompts.h"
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

void* operator new(std::size_t size)
{
    void* memory = g_mostBytes != 0 && size > g_mostBytes ? nullptr : std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return g_mostBytes != 0 && size > g_mostBytes ? nullptr : std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept
{
    return operator new(size, nothrow);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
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
