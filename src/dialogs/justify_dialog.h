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

void RunJustifyDlg(JustifySettings& settings);

}  // namespace partora
