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

/// True when measures were justified, by Apply or OK, also when the user then cancelled. Enter only takes the range.
bool RunJustifyDlg(JustifySettings& settings);

}  // namespace partora
