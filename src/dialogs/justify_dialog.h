/// The dialog that spaces measures of the open score anew.
#pragma once

#include "core/score/score_services.h"

namespace partora {

/// What the dialog showed last.
struct JustifySettings {
    MeasureRange range;
    JustificationType type = JustificationType::Logarithmic;
    double value = 2;
};

/// True when the dialog ended with OK after a justification was applied, or with Enter in the measure field, which
/// only takes the range; false after Cancel. `justified` tells whether measures were justified, by Apply or OK, also
/// when the user then cancelled.
bool RunJustifyDlg(JustifySettings& settings, bool& justified);

}  // namespace partora
