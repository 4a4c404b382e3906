/*
 * Holds the states of all command groups in one shared array, which starts switched on at its
 * first use.
 */
#include "core/command_groups.h"

#include <array>

namespace partora::CommandGroups {
namespace {

constexpr int kOn = 2;

std::array<int, kCount>& States()
{
    static std::array<int, kCount> states = [] {
        std::array<int, kCount> on{};
        on.fill(kOn);
        return on;
    }();
    return states;
}

}  // namespace

void InitStates()
{
    States().fill(kOn);
}

int GetState(int group)
{
    if (group == kNeverEnabled)
        return 0;
    // Group 1 is element 0; numbers outside 1 to 36 count as on.
    return group >= 1 && group <= kCount ? States()[group - 1] : kOn;
}

}  // namespace partora::CommandGroups
