/// The dialog for directories, external programs, the language and automatic saving.
#pragma once

#include "base/settings.h"

namespace partora {

/// True when the user confirmed it: the settings are then changed and saved.
bool ShowSettingsDialog(TdfSettings& settings);

}  // namespace partora
