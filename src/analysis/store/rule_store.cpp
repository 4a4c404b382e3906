#include "analysis/store/rule_store.h"

#include "analysis/store/container_store.h"

namespace partora::analysis {

namespace {

constexpr std::string_view kRootId = "0";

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

}  // namespace partora::analysis
