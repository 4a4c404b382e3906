/// The stretch of measures that one view shows.
#pragma once

#include "core/measure_id.h"

#include <algorithm>
#include <vector>

namespace partora {

/// Shared by the parts that the view shows, whose measures stand in the same columns.
struct ViewRange {
    MeasurePosition first = 1;
    MeasurePosition end = 1;  ///< after the last measure shown; past the last measure when the view reaches it
    int page = 1;
    /// Of the paper's size, when the page's music had to be made smaller to fit on it.
    float scale = 1;
    /// Whether the format alone would have put a staff of the page below the paper.
    bool staffBelowPaper = false;
    std::vector<MeasurePosition> earlierPages;  ///< where the pages started that were turned to get here

    /// A measure now stands at `position`, and those that stood there and after it have moved on by one: the range
    /// keeps starting and ending at the measures it did, and the pages it turned keep theirs.
    void MeasureAdded(MeasurePosition position)
    {
        const auto shift = [position](MeasurePosition& one) {
            if (one >= position)
                ++one;
        };
        shift(first);
        shift(end);
        std::ranges::for_each(earlierPages, shift);
    }
    /// The measure at `position` is gone, and those after it have moved back by one. A range that started with it
    /// starts with the measure after it.
    void MeasureDeleted(MeasurePosition position)
    {
        const auto shift = [position](MeasurePosition& one) {
            if (one > position)
                --one;
        };
        shift(first);
        shift(end);
        std::ranges::for_each(earlierPages, shift);
    }
};

}  // namespace partora
