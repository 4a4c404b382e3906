/// The order in which a performance passes through the measures, as runs of consecutive ones.
#pragma once

#include <vector>

namespace partora {

struct MeasureRun {
    int from;
    int to;

    bool operator==(const MeasureRun&) const = default;
};

std::vector<MeasureRun> CompressSequence(const std::vector<int>& sequence);
std::vector<int> ExpandSequence(const std::vector<MeasureRun>& runs);

}  // namespace partora
