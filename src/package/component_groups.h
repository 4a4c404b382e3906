/// Which components share a pack when the package is packed.
#pragma once

#include "package/component.h"

#include <list>

namespace partora {

enum class GroupType { Audio = 0, Document = 1, Image = 2, ImageScore = 3, OtherScore = 4, Symbolic = 5, Video = 6 };
std::string GroupTypeName(GroupType type);

constexpr const char* kSymbolicPack = "symbolic.tmo";

struct ComponentGroup {
    GroupType type;
    std::string name;
    std::string packName;
    std::vector<ComponentId> ids;  ///< Each at most once.

    ComponentGroup(const ComponentId& first, GroupType groupType, std::string pack);

    bool Holds(const ComponentId& id) const;
    /// False when it is there already.
    bool AddId(const ComponentId& id);
};

/// All symbolic files share one group and all image scores another. Every other component has its own, which a
/// recording shares with its performances.
class GroupRecord : public TDFTreeItemData {
public:
    static constexpr ItemKind kKind = ItemKind::Groups;

    GroupRecord() : TDFTreeItemData(kKind, "Groups") {}

    const std::list<ComponentGroup>& GetGroups() const { return m_groups; }
    const ComponentGroup* FindComponentGroup(const ComponentId& id) const;

    void AddComponentToGroup(const TDFRefModel& component);
    /// Drops a group that is left empty. Scores stay, since their packs are shared.
    void RemoveComponentFromGroup(const TDFRefModel& component);
    void UpdateLink(const ComponentId& oldId, const ComponentId& newId) override;
    /// Files all the package's components afresh, as loading it would.
    void Rebuild();

private:
    ComponentGroup* Find(const ComponentId& id) { return const_cast<ComponentGroup*>(FindComponentGroup(id)); }

    std::list<ComponentGroup> m_groups;
};

}  // namespace partora
