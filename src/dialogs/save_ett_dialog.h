/// The dialog that names a new execution time table.
#pragma once

#include "dialogs/edits/performance_names.h"

namespace partora {

/// Lists the tables stored for `reference`, and proposes `name` or a free form of it. Answers a plain file name
/// with its extension; `name` then holds the name as the user typed it.
std::optional<std::string> RunSaveETTDlg(const std::string& title, const std::string& reference, std::string& name,
                                         const StoredPerformances& stored);

}  // namespace partora
