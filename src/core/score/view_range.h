/// The stretch of measures that one view shows.
#pragma once

#include "core/measure_id.h"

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
};

}  // namespace partora
