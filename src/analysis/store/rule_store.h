/// Rule sets in the database: all of one kind lie under one root.
#pragma once

#include "analysis/rules/rule_nodes.h"

namespace partora::analysis {

/// Whether a set of its kind and name is stored.
bool IsNameTaken(const RuleSet& set);
/// In the place of the set of that name, which stays if this fails.
[[nodiscard]] bool Save(const RuleSet& set);
/// A node whose children are the sets. Null without a database, and before the first set is saved.
std::unique_ptr<an_node> LoadRuleSets(std::string_view rootType);

}  // namespace partora::analysis
