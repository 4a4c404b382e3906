/// Keeps trees of nodes in the database: a row of `tbl_containers` for each node, and a row of `tbl_attributes` for
/// each of its attributes. Make one for a piece of work, and drop it afterwards.
#pragma once

#include "analysis/store/database.h"
#include "analysis/tree/an_node.h"

#include <span>

namespace partora::analysis {

/// What the catalogue says about the package whose normal form lies under a root. What it lacks is empty.
struct CatalogueEntry {
    std::string objectId;
    std::string title;
    std::string author;
};

/// A root is known by a type and an identifier.
struct RootName {
    std::string_view type;
    std::string_view id;
};

class ContainerStore {
public:
    bool IsConnected() const { return m_database.IsConnected(); }
    bool HasFailed() const { return m_database.HasFailed(); }

    /// These two store the tree in one transaction: when they answer false, the database is as it was.
    /// The tree takes the place of all that was under the root.
    [[nodiscard]] bool ReplaceRoot(RootName root, const an_node& tree);
    /// The tree joins those under the root, taking the place of one with its type and name.
    [[nodiscard]] bool ReplaceNamed(RootName root, const an_node& tree);

    ContainerId FindByIdAndType(RootName root);
    ContainerId FindByTypeAndName(std::string_view type, std::string_view name);
    /// Null when there is no such row, or it could not be read whole.
    std::unique_ptr<an_node> LoadTree(ContainerId top);

    /// The roots under which a node has that attribute and, anywhere in its content, that text.
    std::vector<ContainerId> TextSearch(std::string_view key, std::string_view value, std::string_view text);
    /// One entry for each root, in the same order.
    std::vector<CatalogueEntry> Describe(std::span<const ContainerId> roots);

private:
    /// A row, and what its children inherit.
    struct Place {
        ContainerId id;
        ContainerId root;
        std::string ancestors;
    };

    ContainerId FindByTypeAnd(std::string_view type, std::string_view key, std::string_view value);
    ContainerId CreateRoot(RootName root);
    void StoreTree(const an_node& node, const Place& parent);
    void InsertAttributes(ContainerId id, const std::vector<Attribute>& attributes);
    std::string SubtreeCondition(ContainerId top);
    void DeleteSubtree(ContainerId top);

    Database m_database;
};

}  // namespace partora::analysis
