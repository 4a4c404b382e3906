/// Keeps trees of nodes in the database: a row of `tbl_containers` for each node, and a row of `tbl_attributes` for
/// each of its attributes. Make one for a piece of work, and drop it afterwards.
#pragma once

#include "analysis/store/database.h"
#include "analysis/tree/an_node.h"

#include <optional>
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
    /// After the first statement that fails, none is sent any more: every later one fails too.
    bool HasFailed() const { return m_database.HasFailed(); }

    /// These two store the tree in one transaction: when they answer false, the database and the rows that the
    /// nodes name are as they were. The tree takes the place of all that was under the root.
    [[nodiscard]] bool ReplaceRoot(RootName root, an_node& tree);
    /// The tree joins those under the root, taking the place of one with its type and name.
    [[nodiscard]] bool ReplaceNamed(RootName root, an_node& tree);

    /// Every cell of every row, row after row, a null cell as "NULL"; a statement without rows gives one empty
    /// entry when it changed a row. Nothing when it fails.
    std::vector<std::string> Query(const std::string& statement);

    /// A new row under the parent, with its "type" attribute; none when the parent has no row.
    ContainerId InsertContainer(std::string_view type, ContainerId parent);
    /// A new root with its "type" and "id" attributes. None when some row has that id and some row that type,
    /// which need not be one row.
    ContainerId CreateRoot(RootName root);
    /// One row for each key of a container: a second value takes the place of the first.
    bool SetAttribute(std::string_view key, std::string_view value, ContainerId id);
    /// False when the container has no row.
    bool SetContent(std::string_view content, ContainerId id);
    /// The row, all below it, and all their attributes. False when there was no such row.
    bool DeleteSubtree(ContainerId top);

    std::optional<std::string> GetType(ContainerId id);
    std::optional<std::string> LoadContent(ContainerId id);
    /// Sets each stored attribute on the node, in the order in which they were stored.
    void LoadAttributes(ContainerId id, an_node& node);

    ContainerId FindByIdAndType(RootName root);
    ContainerId FindByTypeAndName(std::string_view type, std::string_view name);

    /// Rows that name each node by its tag, with its content where it has one: the normal form. Parents are stored
    /// before their children, and children in their order, so identifiers grow in the order that loading needs.
    /// Answers the node's new row, which each stored node then names; none when the parent has no row.
    ContainerId StoreTagTree(an_node& node, ContainerId parent);
    /// The same, naming each node by the class it is registered under, so that it comes back as one: rule sets.
    ContainerId StoreTypedTree(an_node& node, ContainerId parent);

    /// The node of that row, with its attributes, content and all below it. Null when there is no such row, no node
    /// could be made for it, or it could not be read whole.
    std::unique_ptr<an_node> LoadTree(ContainerId top, int number = 0);
    /// The same, made as the parent's last child.
    an_node* LoadTree(ContainerId top, an_node& parent, int number);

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
    enum class Naming { ByTag, ByType };

    ContainerId FindByTypeAnd(std::string_view type, std::string_view key, std::string_view value);
    std::optional<Place> FindPlace(ContainerId id);
    ContainerId StoreTree(an_node& node, const Place& parent, Naming naming);
    void InsertAttributes(ContainerId id, const std::vector<Attribute>& attributes);
    std::string DescendantsCondition(ContainerId top);
    std::unique_ptr<an_node> LoadNode(ContainerId top, int number);
    /// Gives the top node the rows below it, which come with their identifiers in ascending order.
    void BuildSubtree(an_node& top, const std::vector<Database::Row>& rows);

    Database m_database;
};

}  // namespace partora::analysis
