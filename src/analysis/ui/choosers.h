/// The lists from which the user picks search criteria or a stored rule set.
#pragma once

#include "analysis/analysis_window.h"

namespace partora::analysis {

std::optional<std::vector<int>> RunFilterDialog(const std::vector<std::string>& names);
std::optional<int> RunRuleSetChooser(RuleSetKind kind, const std::vector<std::string>& names);

}  // namespace partora::analysis
