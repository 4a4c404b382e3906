/// Rule sets in the database: all of one kind lie under one root.
#pragma once

#include "analysis/analysis_window.h"
#include "analysis/rules/rule_nodes.h"

namespace partora::analysis {

/// Whether a set of its kind and name is stored.
bool IsNameTaken(const RuleSet& set);
/// What the database answered for the sets of one kind.
struct StoredRuleSets {
    enum class Status { Read, NotConnected, Failed };
    Status status = Status::Read;
    /// A node whose children are the sets; null before the first set is saved, and when they could not be read.
    std::unique_ptr<an_node> root;
};

StoredRuleSets LoadRewritingRules();
StoredRuleSets LoadChordSets();

/// The stored sets of one kind as a chooser offers them, in the order in which they lie under their root.
struct RuleSetLines {
    std::vector<ContainerId> ids;
    std::vector<std::string> names;
};
/// Tells the user when the database is not there, or could not be read.
RuleSetLines LoadRuleSetLines(RuleSetKind kind);
/// The set stored with that id and all below it; null when it could not be read.
std::unique_ptr<an_node> LoadRuleSet(ContainerId id);
std::unique_ptr<an_node> LoadChordSet(ContainerId id);

}  // namespace partora::analysis
