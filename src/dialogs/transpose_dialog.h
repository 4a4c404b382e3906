/// The dialog that asks how to transpose which measures of the open score.
#pragma once

#include "core/score/score_services.h"

namespace partora {

std::optional<std::pair<MeasureRange, Transposition>> RunTransposeDlg();

}  // namespace partora
