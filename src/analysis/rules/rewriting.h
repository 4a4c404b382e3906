/// Applies rewriting rules: a melodic reduction of a score.
#pragma once

#include "analysis/rules/rule_nodes.h"
#include "analysis/tree/an_score.h"

namespace partora::analysis {

/// A part of one voice. Wherever a voice of the score has the intervals and texts of a rule's condition, on any
/// degree, it holds the rule's result, transposed likewise; elsewhere it rests.
std::unique_ptr<an_part> ApplyRules(const an_rewritrule& rules, const an_score& score);

}  // namespace partora::analysis
