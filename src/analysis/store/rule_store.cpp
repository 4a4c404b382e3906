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

std::unique_ptr<an_node> LoadRuleSets(std::string_view rootType)
{
    ContainerStore store;
    return store.LoadTree(store.FindByIdAndType({rootType, kRootId}));
}

}  // namespace partora::analysis
