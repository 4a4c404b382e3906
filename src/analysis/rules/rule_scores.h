/// A rule set as the two-part score in which the user writes it.
#pragma once

#include "analysis/rules/rule_nodes.h"
#include "analysis/tree/an_score.h"

namespace partora::analysis {

/// Adds a rule for each measure in which the second part has a note.
void AddRulesFromScore(const an_score& score, RuleSet& set);
/// The measures are in 2/4, and each is as long as what it holds.
std::unique_ptr<an_score> BuildRuleScore(const RuleSet& set);

}  // namespace partora::analysis
