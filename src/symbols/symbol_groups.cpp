/*
 * Sorts a symbol's kind into a palette command group by looking up its numeric code in a table of
 * ranges, and passes that group on to CommandGroups for its state.
 */
#include "symbols/symbol_groups.h"

#include "core/command_groups.h"

#include <algorithm>
#include <iterator>

namespace partora {
namespace {

// Both ends belong to the range.
struct GroupRange {
    int first;
    int last;
    int group;
};

// clang-format off
constexpr GroupRange kGroups[] = {
    {0, 8, CommandGroups::kNeverEnabled},
    {9, 9, 6},     {10, 18, 2},   {20, 38, 5},   {39, 40, 6},   {41, 71, 2},   {72, 72, 8},   {73, 73, 9},
    {74, 74, 10},  {75, 75, 12},  {76, 77, 11},  {78, 78, 30},  {83, 83, 18},  {84, 84, 23},  {85, 85, 2},
    {86, 86, 22},  {87, 87, 14},  {88, 88, 19},  {91, 98, 13},  {99, 99, 20},  {102, 104, 21}, {106, 108, 21},
    {110, 111, 21}, {113, 114, 14}, {116, 117, 14}, {119, 120, 14}, {170, 171, 14}, {124, 126, 24}, {128, 129, 24},
    {131, 132, 24}, {134, 136, 24}, {137, 137, 25}, {142, 142, 15}, {143, 143, 16}, {144, 144, 17}, {147, 147, 2},
    {148, 153, 7}, {154, 161, 5},
};
// clang-format on

}  // namespace

int SymbolGroupTable::GetGroup(Kind kind)
{
    const int code = ToInt(kind);
    // The table is not sorted, as 170 stands before 124, so it is searched from the front. No two
    // ranges overlap: code 85 gives group 2, and code 79 falls in a gap and gives 0.
    const auto* found = std::ranges::find_if(
        kGroups, [&](const GroupRange& range) { return range.first <= code && code <= range.last; });
    return found == std::end(kGroups) ? 0 : found->group;
}

int SymbolGroupTable::GetState(Kind kind)
{
    return CommandGroups::GetState(GetGroup(kind));
}

}  // namespace partora
