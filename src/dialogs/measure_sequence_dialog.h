/// The dialog that edits the order in which a performance passes through the measures.
#pragma once

#include <optional>
#include <vector>

namespace partora {

/// One measure number for each step. None when the user cancels, or leaves no measure at all.
std::optional<std::vector<int>> RunEttMeasureDlg(const std::vector<int>& sequence, int measures);

}  // namespace partora
