#include "dialogs/edits/time_report.h"

#include "base/text.h"
#include "dialogs/edits/open_score.h"

namespace partora {
namespace {

void ReportMeasure(Battuta& measure, const std::string& prefix, std::vector<TimeReportLine>& lines)
{
    for (int layer = 0; const float gap : measure.GetTimeDifferences()) {
        ++layer;
        if (gap != 0)
            lines.push_back({prefix + Format("Layer %d, Gap %6.4f", layer, gap), measure.Position()});
    }
}

}  // namespace

std::vector<TimeReportLine> ReportTime(const MeasureRange& range, bool single)
{
    const Spartito* alone = CurPartitura().parts.GetAt(range.part - 1);
    std::vector<TimeReportLine> lines;
    for (const Spartito& part : CurPartitura().parts) {
        if (alone && alone != &part)
            continue;
        const std::string lead = alone ? "Measure" : GetPartLabel(part) + ", measure";
        for (MeasurePosition position = range.first; position <= std::min(range.last, part.GetNumBattute()); ++position)
            ReportMeasure(*part.GetMeasures().At(position), Format("%s %d, ", lead, position), lines);
    }

    // A range whose start lies beyond its end tests no measure, and is consistent.
    if (single && range.first > (alone ? alone->GetNumBattute() : CurPartitura().parts.GetNumBattute()))
        lines.push_back({"Measure not present"});
    else if (single && alone) {
        // A voice that fills a measure whose first voice is empty has no gap to list, yet the measure fails.
        if (alone->GetMeasures().At(range.first)->CheckTime())
            lines.push_back({"Measure is time consistent"});
    } else if (lines.empty())
        lines.push_back({"Measures are time consistent"});
    return lines;
}

}  // namespace partora
