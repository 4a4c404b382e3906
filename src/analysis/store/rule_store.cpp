/*
 * Saves rule sets and reads them back, each kind under a root of its own type. Each operation
 * opens its own ContainerStore, so a failure in one does not block the next. Loading answers a
 * status beside the tree, and LoadRuleSetLines turns that into messages and a list whose ids
 * LoadRuleSet accepts.
 */
#include "analysis/store/rule_store.h"

#include "analysis/store/container_store.h"
#include "base/prompts.h"

namespace partora::analysis {

namespace {

// Shared by the roots of both kinds, which differ by type alone. Saving and loading must use the
// same id, or saved sets would not be found.
constexpr std::string_view kRootId = "0";

/// What a chooser says when there is no database to choose from.
const char* NoDatabaseText(RuleSetKind kind)
{
    if (kind == RuleSetKind::Harmony)
        return "Database is not installed; You cannot define new harmony rules, \n or "
               "choose different harmony rules.\n You can only use standard harmony rules.";
    return "Database is not installed; You cannot define or apply rewriting rules,";
}

StoredRuleSets LoadRuleSets(std::string_view rootType)
{
    using enum StoredRuleSets::Status;
    ContainerStore store;
    if (!store.IsConnected())
        return {NotConnected};
    std::unique_ptr<an_node> root = store.LoadTree(store.FindByIdAndType({rootType, kRootId}));
    // A failure stays set in the store, so one check covers both the search and the loading. A
    // null root without a failure still counts as Read.
    if (store.HasFailed())
        return {Failed};
    return {Read, std::move(root)};
}

}  // namespace

bool IsNameTaken(const RuleSet& set)
{
    return ContainerStore().FindByTypeAndName(set.GetTagName(), set.GetName()) != ContainerId::None;
}

bool RuleSet::Save()
{
    // A stored set with the same type and name is replaced without a question; IsNameTaken lets a
    // caller ask beforehand.
    return ContainerStore().ReplaceNamed({GetRootType(), kRootId}, *this);
}

StoredRuleSets LoadRewritingRules()
{
    // The rule is made only to ask it for its root type.
    return LoadRuleSets(an_rewritrule().GetRootType());
}

StoredRuleSets LoadChordSets()
{
    return LoadRuleSets(an_chordset().GetRootType());
}

RuleSetLines LoadRuleSetLines(RuleSetKind kind)
{
    const auto [status, root] = kind == RuleSetKind::Harmony ? LoadChordSets() : LoadRewritingRules();
    if (status == StoredRuleSets::Status::NotConnected)
        MessageBox(NoDatabaseText(kind));
    else if (status == StoredRuleSets::Status::Failed)
        MessageBox("The rules could not be read from the database.", "Message", Icon::Error);
    RuleSetLines lines;
    if (!root)
        return lines;
    // Both lists grow together, so the same index gives a set's id and its name.
    for (const auto& set : root->GetChildren()) {
        lines.ids.push_back(set->GetContainerId());
        lines.names.push_back(set->GetName());
    }
    return lines;
}

std::unique_ptr<an_node> LoadRuleSet(ContainerId id)
{
    ContainerStore store;
    std::unique_ptr<an_node> set = store.LoadTree(id);
    // Null also when the row is gone, for instance deleted since the list was read; the message is
    // the same.
    if (!set)
        MessageBox("The rules could not be read from the database.", "Message", Icon::Error);
    return set;
}

std::unique_ptr<an_node> LoadChordSet(ContainerId id)
{
    return LoadRuleSet(id);
}

}  // namespace partora::analysis
