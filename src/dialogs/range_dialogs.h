/// The dialogs that work on one measure or a range of the open score: the time check, beaming and stem directions.
#pragma once

#include "core/score/score_services.h"

namespace partora {

/// Modeless, for the part of the current view. `show` scrolls that view to a measure, as long as `viewExists`.
void OpenCheckDlg(std::function<void(MeasurePosition)> show, std::function<bool()> viewExists);

struct RangeChoice {
    MeasureRange range;
    bool forceUnbeaming = false;
};

std::optional<RangeChoice> AskBeamingRange();
std::optional<MeasureRange> AskStemRange();

}  // namespace partora
