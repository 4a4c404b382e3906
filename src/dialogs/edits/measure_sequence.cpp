/*
 * Packs a list of measure numbers into runs that rise by one, and unpacks them again.
 */
#include "dialogs/edits/measure_sequence.h"

namespace partora {

std::vector<MeasureRun> CompressSequence(const std::vector<int>& sequence)
{
    std::vector<MeasureRun> runs;
    for (const int measure : sequence) {
        // A repeat or a jump starts a new run: 1 2 3 2 3 becomes 1-3 and 2-3.
        if (!runs.empty() && measure == runs.back().to + 1L)
            runs.back().to = measure;
        else
            runs.push_back({measure, measure});
    }
    return runs;
}

std::vector<int> ExpandSequence(const std::vector<MeasureRun>& runs)
{
    std::vector<int> sequence;
    for (const auto [from, to] : runs) {
        for (long measure = from; measure <= to; ++measure)
            sequence.push_back(static_cast<int>(measure));
    }
    return sequence;
}

}  // namespace partora
