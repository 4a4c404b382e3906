/// Which components share a pack when the package is packed.
#pragma once

#include "package/component.h"

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace partora {

enum class GroupType { Audio = 0, Document = 1, Image = 2, ImageScore = 3, OtherScore = 4, Symbolic = 5, Video = 6 };
std::string GroupTypeName(GroupType type);

constexpr const char* kSymbolicPack = "symbolic.tmo";

class PackDirectoryReader;

struct ComponentGroup {
    GroupType type;
    std::string name;
    std::string packName;
    TDFCIDLIST ids;  ///< Each at most once.

    ComponentGroup(const ComponentId& first, GroupType groupType, std::string pack);
    ComponentGroup(ComponentGroup&&) noexcept;
    ~ComponentGroup();

    std::string GetPackName() const { return packName; }
    bool Holds(const ComponentId& id) const;
    /// A default identifier when there is none at that place.
    ComponentId GetIdAt(std::size_t index) const;
    /// False when there is none at that place.
    bool SetIdAt(std::size_t index, const ComponentId& id);
    /// -1 when it is not a member.
    int IndexOf(const ComponentId& id) const;
    /// False when it is there already.
    bool AddId(const ComponentId& id);
    /// False when it is not a member.
    bool RemoveId(const ComponentId& id);

    /// The name of the first entry of its pack in `folder`, as the pack stores it (a compressed entry with its
    /// ".gz"); empty when the pack cannot be opened or read. `NextPackEntry` goes on from there.
    std::string OpenPackDirectory(const Path& folder);
    /// Empty at the end of the pack, when it cannot be read further, and when no walk has begun.
    std::string NextPackEntry();

private:
    std::unique_ptr<PackDirectoryReader> m_directory;
};

/// The groups of a package, in the order in which they were made.
using MacroObjectLIST = std::list<ComponentGroup>;

/// All symbolic files share one group and all image scores another. Every other component has its own, which a
/// recording shares with its performances.
class GroupRecord : public TDFTreeItemData {
public:
    static constexpr ItemKind kKind = ItemKind::Groups;

    GroupRecord() : TDFTreeItemData(kKind, "Groups") {}

    const MacroObjectLIST& GetGroups() const { return m_groups; }
    const ComponentGroup* FindComponentGroup(const ComponentId& id) const;
    ComponentGroup* FindComponentGroup(const ComponentId& id)
    {
        return const_cast<ComponentGroup*>(std::as_const(*this).FindComponentGroup(id));
    }
    /// The first group of that type, or of any type, whose pack holds the file, plain or compressed.
    const ComponentGroup* FindGroupHoldingFile(std::optional<GroupType> type, std::string_view file) const;

    void AddComponentToGroup(const TDFRefModel& component);
    /// Drops a group that is left empty. Scores stay, since their packs are shared.
    void RemoveComponentFromGroup(const TDFRefModel& component);
    void UpdateLink(const ComponentId& oldId, const ComponentId& newId) override;
    /// Files all the package's components afresh, as loading it would.
    void Rebuild();

private:
    MacroObjectLIST m_groups;
};

}  // namespace partora
