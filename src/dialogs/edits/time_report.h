/// The report on the layers that do not fill their measure.
#pragma once

#include "core/score/score_services.h"

namespace partora {

struct TimeReportLine {
    std::string text;
    std::optional<MeasurePosition> measure;  ///< None on the line that says that all is well.
};

/// Gaps are in beats, negative for a short layer. A part is skipped where it has no measures.
std::vector<TimeReportLine> ReportTime(const MeasureRange& range, bool single);

}  // namespace partora
