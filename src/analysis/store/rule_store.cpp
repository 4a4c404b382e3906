#include "analysis/store/rule_store.h"

#include "analysis/store/container_store.h"
#include "base/prompts.h"

namespace partora::analysis {

namespace {

constexpr std::string_view kRootId = "0";

struct ChooserTexts {
    std::string_view rootType;
    const char* noneStored;
};

ChooserTexts TextsOf(RuleSetKind kind)
{
    if (kind == RuleSetKind::Harmony)
        return {an_chordset().GetRootType(),
                "Database is not installed; You cannot define new harmony rules, \n or "
                "choose different harmony rules.\n You can only use standard harmony rules."};
    return {an_rewritrule().GetRootType(), "Database is not installed; You cannot define or apply rewriting rules,"};
}

}  // namespace

bool IsNameTaken(const RuleSet& set)
{
    return ContainerStore().FindByTypeAndName(set.GetTagName(), set.GetName()) != ContainerId::None;
}

bool Save(const RuleSet& set)
{
    return ContainerStore().ReplaceNamed({set.GetRootType(), kRootId}, set);
}

StoredRuleSets LoadRuleSets(std::string_view rootType)
{
    using enum StoredRuleSets::Status;
    ContainerStore store;
    if (!store.IsConnected())
        return {NotConnected};
    std::unique_ptr<an_node> root = store.LoadTree(store.FindByIdAndType({rootType, kRootId}));
    if (store.HasFailed())
        return {Failed};
    return {Read, std::move(root)};
}

RuleSetLines LoadRuleSetLines(RuleSetKind kind)
{
    const ChooserTexts texts = TextsOf(kind);
    const auto [status, root] = LoadRuleSets(texts.rootType);
    if (status == StoredRuleSets::Status::NotConnected)
        MessageBox(texts.noneStored);
    else if (status == StoredRuleSets::Status::Failed)
        MessageBox("The rules could not be read from the database.", "Message", Icon::Error);
    RuleSetLines lines;
    if (!root)
        return lines;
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
    if (!set)
        MessageBox("The rules could not be read from the database.", "Message", Icon::Error);
    return set;
}

}  // namespace partora::analysis
