/*
 * Checks that a handle equals its live target, ignores the death of a copy and turns false once
 * the target dies.
 */
#include "base/handle.h"

#include <gtest/gtest.h>

namespace partora {
namespace {

struct Thing : Watchable {};

TEST(Handle, LearnsOfItsTargetsDeathAndIgnoresCopies)
{
    auto thing = std::make_unique<Thing>();
    const Handle<Thing> handle = thing.get();

    std::make_unique<Thing>(*thing).reset();
    EXPECT_EQ(handle.Get(), thing.get());
    thing.reset();
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace partora
