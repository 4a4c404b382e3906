/// The dialog that names a new execution time table.
#pragma once

#include "dialogs/edits/performance_names.h"

namespace partora {

/// Lists the tables stored for `reference`. Answers a plain file name with its extension.
std::optional<std::string> RunSaveETTDlg(const std::string& title, const std::string& reference,
                                         const std::string& wanted, const StoredPerformances& stored);

}  // namespace partora
