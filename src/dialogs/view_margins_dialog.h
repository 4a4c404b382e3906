/// The dialog of the computer view's margins and staff distance.
#pragma once

#include "base/print_params.h"

namespace partora {

/// False, with the block unchanged, when the user cancels.
bool RunCwParamsDlg(PageBlock& block);

}  // namespace partora
