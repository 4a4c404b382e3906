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

/// True when the user ended with OK after a range that the score has was taken, by Apply, OK or Enter.
bool RunJustifyDlg(JustifySettings& settings);

}  // namespace partora
