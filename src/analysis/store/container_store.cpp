/*
 * Keeps trees of nodes in two tables: a row of `tbl_containers` for a node, with its parent, root,
 * type and content, and rows of `tbl_attributes` for its keys and values. The `ancestors` column
 * holds the path from the root, so one condition selects a whole subtree for loading or deleting.
 * Storing goes from parent to children, because a child's row names the identifiers above it;
 * loading reads the descendants in one query and links them again by parent. Replacing a tree runs
 * in a transaction, and when that fails the nodes get back the identifiers they had before.
 */
#include "analysis/store/container_store.h"

#include <charconv>
#include <map>
#include <utility>

namespace partora::analysis {

namespace {

std::string ToText(ContainerId id)
{
    return std::to_string(static_cast<std::uint64_t>(id));
}

/// A root that was left without its own identifier passes that on to its descendants.
std::string RootText(ContainerId root)
{
    return root == ContainerId::None ? "NULL" : ToText(root);
}

ContainerId ToId(std::string_view text)
{
    // `from_chars` writes nothing when it fails, so an empty text or one that does not begin with
    // a digit gives 0.
    std::uint64_t id = 0;
    std::from_chars(text.data(), text.data() + text.size(), id);
    return static_cast<ContainerId>(id);
}

ContainerId FirstId(const std::vector<Database::Row>& rows)
{
    return rows.empty() ? ContainerId::None : ToId(rows[0][0]);
}

/// The row that each node of a tree names. A transaction that is rolled back gives them back.
using RowNames = std::vector<std::pair<an_node*, ContainerId>>;

// Must be taken before storing, which overwrites the identifiers node by node. It holds plain
// pointers, so the tree may not lose nodes until `GiveBack` has run.
RowNames NamedRows(an_node& tree)
{
    RowNames names{{&tree, tree.GetContainerId()}};
    for (an_node* node : tree.CollectDescendants<an_node>())
        names.emplace_back(node, node->GetContainerId());
    return names;
}

void GiveBack(const RowNames& names)
{
    for (const auto& [node, id] : names)
        node->SetContainerId(id);
}

}  // namespace

bool ContainerStore::ReplaceRoot(RootName root, an_node& tree)
{
    const RowNames before = NamedRows(tree);
    const bool stored = m_database.InTransaction([&] {
        // With no such root yet, the deletion gets `None` and does nothing, which is no failure
        // here; its answer is therefore not looked at.
        DeleteSubtree(FindByIdAndType(root));
        const ContainerId id = CreateRoot(root);
        // The new root is its own root and has no ancestors, so its place is written down without
        // asking the database.
        return id != ContainerId::None && StoreTree(tree, {id, id, ""}, Naming::ByTag) != ContainerId::None;
    });
    if (!stored)
        GiveBack(before);
    return stored;
}

// Unlike `ReplaceRoot`, keeps the root and what else lies under it: the tree that goes is the one
// with the same type and name. The root is made when it is missing.
bool ContainerStore::ReplaceNamed(RootName root, an_node& tree)
{
    const RowNames before = NamedRows(tree);
    const bool stored = m_database.InTransaction([&] {
        DeleteSubtree(FindByTypeAndName(tree.GetTypeName(), tree.GetName()));
        ContainerId id = FindByIdAndType(root);
        if (id == ContainerId::None)
            id = CreateRoot(root);
        return id != ContainerId::None && StoreTypedTree(tree, id) != ContainerId::None;
    });
    if (!stored)
        GiveBack(before);
    return stored;
}

std::vector<std::string> ContainerStore::Query(const std::string& statement)
{
    // For a statement that changes rows, the methods below take an empty answer to mean that
    // nothing was changed.
    return m_database.Cells(statement);
}

ContainerId ContainerStore::FindByIdAndType(RootName root)
{
    return FindByTypeAnd(root.type, "id", root.id);
}

ContainerId ContainerStore::FindByTypeAndName(std::string_view type, std::string_view name)
{
    return FindByTypeAnd(type, "name", name);
}

ContainerId ContainerStore::FindByTypeAnd(std::string_view type, std::string_view key, std::string_view value)
{
    // The table is joined with itself, since type and key are two rows of one container: `t` must
    // hold the type and `a` the other value. With several matches, any one of them is answered.
    return FirstId(
        m_database.Query("SELECT container_id FROM tbl_attributes t JOIN tbl_attributes a USING (container_id)"
                         " WHERE t.att_key = 'type' AND t.att_value = " +
                         m_database.Quote(type) + " AND a.att_key = " + m_database.Quote(key) +
                         " AND a.att_value = " + m_database.Quote(value) + " LIMIT 1"));
}

std::optional<ContainerStore::Place> ContainerStore::FindPlace(ContainerId id)
{
    const auto rows =
        m_database.Query("SELECT root_id, ancestors FROM tbl_containers WHERE container_id = " + ToText(id));
    if (rows.empty())
        return std::nullopt;
    return Place{id, ToId(rows[0][0]), rows[0][1]};
}

ContainerId ContainerStore::InsertContainer(std::string_view type, ContainerId parent)
{
    const std::optional<Place> place = FindPlace(parent);
    if (!place)
        return ContainerId::None;
    // Under a parent 7 whose ancestors are ";3;" this gives ";3;7;", and under a root 3 without
    // ancestors ";3;". The semicolon on both sides of a number lets `DescendantsCondition` find it
    // whole.
    const std::string ancestors = (place->ancestors.empty() ? ";" : place->ancestors) + ToText(parent) + ";";
    const auto id = static_cast<ContainerId>(m_database.Insert(
        "INSERT INTO tbl_containers (parent_id, root_id, ancestors, type) VALUES (" + ToText(parent) + ", " +
        RootText(place->root) + ", " + m_database.Quote(ancestors) + ", " + m_database.Quote(type) + ")"));
    // The type is kept as an attribute too, because `FindByTypeAnd` looks there and not in the
    // container's own column.
    if (id != ContainerId::None)
        SetAttribute("type", type, id);
    return id;
}

ContainerId ContainerStore::CreateRoot(RootName root)
{
    // The key goes into the statement unquoted by the database, so it has to be a literal, as in
    // the calls below; the value may be any text.
    const auto holding = [&](std::string_view key, std::string_view value) {
        return "SELECT container_id FROM tbl_attributes WHERE att_key = '" + std::string(key) +
               "' AND att_value = " + m_database.Quote(value) + " LIMIT 1";
    };
    if (!m_database.Query(holding("id", root.id)).empty() && !m_database.Query(holding("type", root.type)).empty())
        return ContainerId::None;
    // In its own column a root has the type 'ROOT'; the type that it is looked up by is the
    // attribute added below.
    const auto id = static_cast<ContainerId>(m_database.Insert("INSERT INTO tbl_containers SET type = 'ROOT'"));
    if (id == ContainerId::None)
        return id;
    InsertAttributes(id, {{"type", std::string(root.type)}, {"id", std::string(root.id)}});
    // The identifier is known only after the insertion, so the row is made to name itself as root
    // in a second step. Without it, `DescendantsCondition` could not narrow its search to this
    // root.
    const bool updated =
        !Query("UPDATE tbl_containers SET root_id = container_id WHERE container_id = " + ToText(id)).empty();
    return updated ? id : ContainerId::None;
}

// Changes the row of that key when the container has one and otherwise adds it, so that setting a
// key again makes no second row.
bool ContainerStore::SetAttribute(std::string_view key, std::string_view value, ContainerId id)
{
    if (id == ContainerId::None)
        return false;
    const std::string where = " WHERE container_id = " + ToText(id) + " AND att_key = " + m_database.Quote(key);
    // The value may be the one that is stored already, so the update need not change a row.
    if (!m_database.Query("SELECT att_value FROM tbl_attributes" + where).empty()) {
        m_database.Query("UPDATE tbl_attributes SET att_value = " + m_database.Quote(value) + where);
        return !m_database.HasFailed();
    }
    return !Query("INSERT INTO tbl_attributes (container_id, att_key, att_value) VALUES (" + ToText(id) + ", " +
                  m_database.Quote(key) + ", " + m_database.Quote(value) + ")")
                .empty();
}

// Answers whether the container is there with that content, not whether this call changed it.
bool ContainerStore::SetContent(std::string_view content, ContainerId id)
{
    if (id == ContainerId::None)
        return false;
    const std::string where = " WHERE container_id = " + ToText(id);
    if (!Query("UPDATE tbl_containers SET content = " + m_database.Quote(content) + where).empty())
        return true;
    // A row that held that content already is not changed, but is there.
    return !m_database.Query("SELECT 1 FROM tbl_containers" + where).empty();
}

ContainerId ContainerStore::StoreTagTree(an_node& node, ContainerId parent)
{
    const std::optional<Place> place = FindPlace(parent);
    // The place is looked up once, here; further down, `StoreTree` works out the places from the
    // identifiers it has just been given.
    return place ? StoreTree(node, *place, Naming::ByTag) : ContainerId::None;
}

ContainerId ContainerStore::StoreTypedTree(an_node& node, ContainerId parent)
{
    const std::optional<Place> place = FindPlace(parent);
    return place ? StoreTree(node, *place, Naming::ByType) : ContainerId::None;
}

/// The rows that inserting the node and then setting its attributes one by one would give, in one statement for the
/// row and one for its attributes.
ContainerId ContainerStore::StoreTree(an_node& node, const Place& parent, Naming naming)
{
    // The naming decides two things together: the tag with the content as the node holds it, or
    // the type name with what `WriteContent` gives. The type stored here is what `CreateNode` gets
    // on loading.
    const std::string type = naming == Naming::ByTag ? node.GetTagName() : node.GetTypeName();
    const std::string ancestors = (parent.ancestors.empty() ? ";" : parent.ancestors) + ToText(parent.id) + ";";
    const std::string content = naming == Naming::ByTag ? node.GetContent() : node.WriteContent();
    const auto id = static_cast<ContainerId>(
        m_database.Insert("INSERT INTO tbl_containers (parent_id, root_id, ancestors, type, content) VALUES (" +
                          ToText(parent.id) + ", " + RootText(parent.root) + ", " + m_database.Quote(ancestors) + ", " +
                          m_database.Quote(type) + ", " + m_database.Quote(content) + ")"));
    if (id == ContainerId::None)
        return id;
    // Set as soon as the row exists, and kept when a later step fails; this is what `ReplaceRoot`
    // and `ReplaceNamed` undo with `GiveBack`.
    node.SetContainerId(id);

    // The first slot is reserved for the type. A "type" among the node's own attributes takes that
    // slot instead of being added, so there is one such row; the container's column keeps `type`.
    std::vector<Attribute> attributes{{"type", type}};
    for (const Attribute& attribute : node.GetAttributes()) {
        if (attribute.key == "type")
            attributes[0] = attribute;
        else
            attributes.push_back(attribute);
    }
    InsertAttributes(id, attributes);

    // Parents are inserted before children, and siblings in their order. `BuildSubtree` goes
    // through the rows by ascending identifier and relies on this to find parents first.
    for (const auto& child : node.GetChildren()) {
        if (StoreTree(*child, {id, parent.root, ancestors}, naming) == ContainerId::None)
            return ContainerId::None;
    }
    // `InsertAttributes` answers nothing, so its failure shows only here.
    return m_database.HasFailed() ? ContainerId::None : id;
}

void ContainerStore::InsertAttributes(ContainerId id, const std::vector<Attribute>& attributes)
{
    // Gives "(7, 'type', 'a'), (7, 'id', 'b')" for two attributes of container 7. The list may not
    // be empty, as VALUES needs at least one row; both callers pass the type.
    std::string rows;
    for (const auto& [key, value] : attributes)
        rows += (rows.empty() ? "(" : ", (") + ToText(id) + ", " + m_database.Quote(key) + ", " +
                m_database.Quote(value) + ")";
    m_database.Query("INSERT INTO tbl_attributes (container_id, att_key, att_value) VALUES " + rows);
}

/// Naming the root lets the server use its index.
std::string ContainerStore::DescendantsCondition(ContainerId top)
{
    const ContainerId root =
        FirstId(m_database.Query("SELECT root_id FROM tbl_containers WHERE container_id = " + ToText(top)));
    // Without a known root the condition is left out, and the path alone decides.
    const std::string ofRoot = root == ContainerId::None ? "" : "root_id = " + ToText(root) + " AND ";
    // For 7 this matches ";3;7;" and ";3;7;9;" but not ";3;17;". The top itself is not matched,
    // since its path ends with its parent, so callers deal with it separately.
    return " WHERE " + ofRoot + "ancestors LIKE '%;" + ToText(top) + ";%'";
}

bool ContainerStore::DeleteSubtree(ContainerId top)
{
    if (top == ContainerId::None)
        return false;
    // The identifiers are collected before anything is deleted, because attribute rows carry no
    // path and could not be found once the container rows are gone. The top comes last and closes
    // the list without a comma: "8,9,7".
    std::string ids;
    for (const Database::Row& row : m_database.Query("SELECT container_id FROM tbl_containers" +
                                                     DescendantsCondition(top) + " ORDER BY container_id"))
        ids += row[0] + ",";
    ids += ToText(top);
    if (Query("DELETE FROM tbl_containers WHERE container_id IN (" + ids + ")").empty())
        return false;
    return !Query("DELETE FROM tbl_attributes WHERE container_id IN (" + ids + ")").empty();
}

std::optional<std::string> ContainerStore::GetType(ContainerId id)
{
    const auto rows = m_database.Query("SELECT type FROM tbl_containers WHERE container_id = " + ToText(id));
    return rows.empty() ? std::nullopt : std::optional(rows[0][0]);
}

std::optional<std::string> ContainerStore::LoadContent(ContainerId id)
{
    const auto rows = m_database.Query("SELECT content FROM tbl_containers WHERE container_id = " + ToText(id));
    return rows.empty() ? std::nullopt : std::optional(rows[0][0]);
}

void ContainerStore::LoadAttributes(ContainerId id, an_node& node)
{
    for (const Database::Row& row : m_database.Query("SELECT att_key, att_value FROM tbl_attributes WHERE "
                                                     "container_id = " +
                                                     ToText(id) + " ORDER BY attribute_id")) {
        node.SetAttribute(row[0], row[1]);
        node.ApplyAttribute(row[0], row[1]);
    }
}

// Null when there is no such row, when `CreateNode` makes nothing of its type, or when the
// database reports a failure, so that a tree read in part is not handed out.
std::unique_ptr<an_node> ContainerStore::LoadNode(ContainerId top, int number)
{
    const std::optional<std::string> type = GetType(top);
    if (!type)
        return nullptr;
    std::unique_ptr<an_node> node = CreateNode(*type, number);
    if (!node)
        return nullptr;
    // Has to come before `BuildSubtree`, which finds the top's children by this identifier.
    node->SetContainerId(top);
    LoadAttributes(top, *node);
    if (const std::optional<std::string> content = LoadContent(top))
        node->SetContent(*content);
    BuildSubtree(*node, m_database.Query("SELECT container_id, parent_id, type, content FROM tbl_containers" +
                                         DescendantsCondition(top) + " ORDER BY container_id"));
    return m_database.HasFailed() ? nullptr : std::move(node);
}

std::unique_ptr<an_node> ContainerStore::LoadTree(ContainerId top, int number)
{
    return LoadNode(top, number);
}

an_node* ContainerStore::LoadTree(ContainerId top, an_node& parent, int number)
{
    // The tree is complete before it is added, so a failure leaves the parent as it was. The
    // parent then owns it, and the pointer answered is only a view.
    std::unique_ptr<an_node> node = LoadNode(top, number);
    return node ? &parent.AddChild(std::move(node)) : nullptr;
}

void ContainerStore::BuildSubtree(an_node& top, const std::vector<Database::Row>& rows)
{
    std::vector<std::unique_ptr<an_node>> made;
    for (int r = 0; const Database::Row& row : rows) {
        // Rows whose type gives no node keep an empty entry, so that `made` and `rows` share their
        // indices; they also use up a number.
        std::unique_ptr<an_node>& node = made.emplace_back(CreateNode(row[2], r++));
        if (node) {
            node->SetContainerId(ToId(row[0]));
            node->SetContent(row[3]);
        }
    }

    std::map<ContainerId, an_node*> nodes{{top.GetContainerId(), &top}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto parent = nodes.find(ToId(rows[r][1]));
        // A row whose parent is not in the map is left out, and so is what lies below it: if 8
        // could not be made, its child 9 finds no parent and is freed with `made`.
        if (made[r] && parent != nodes.end())
            nodes.try_emplace(ToId(rows[r][0]), &parent->second->AddChild(std::move(made[r])));
    }
    // With the top alone, the list below would be empty, and "IN ()" is not valid SQL.
    if (nodes.size() == 1)
        return;

    std::string ids;
    for (const auto& [id, node] : nodes) {
        // The top is passed over because `LoadNode` has already given it its attributes.
        if (node != &top)
            ids += (ids.empty() ? "" : ",") + ToText(id);
    }
    for (const Database::Row& row : m_database.Query("SELECT att_key, att_value, container_id FROM tbl_attributes"
                                                     " WHERE container_id IN (" +
                                                     ids + ") ORDER BY attribute_id")) {
        // `at` cannot miss, as the query names only identifiers from the map. Rows of different
        // nodes may alternate, but those of one node come in their stored order.
        an_node* node = nodes.at(ToId(row[2]));
        node->SetAttribute(row[0], row[1]);
        node->ApplyAttribute(row[0], row[1]);
    }
}

// The attribute and the text must belong to the same container, but its root is what is answered,
// once even when several containers below it match.
std::vector<ContainerId> ContainerStore::TextSearch(std::string_view key, std::string_view value, std::string_view text)
{
    // LOCATE, unlike LIKE, gives "%" and "_" no meaning.
    const auto rows = m_database.Query(
        "SELECT DISTINCT root_id FROM tbl_attributes JOIN tbl_containers USING (container_id) WHERE att_key = " +
        m_database.Quote(key) + " AND att_value = " + m_database.Quote(value) + " AND LOCATE(" +
        m_database.Quote(text) + ", content) > 0 ORDER BY root_id");
    std::vector<ContainerId> roots;
    for (const Database::Row& row : rows)
        roots.push_back(ToId(row[0]));
    return roots;
}

std::vector<CatalogueEntry> ContainerStore::Describe(std::span<const ContainerId> roots)
{
    if (roots.empty())
        return {};
    std::string ids;
    for (const ContainerId root : roots)
        ids += (ids.empty() ? "" : ",") + ToText(root);
    // The outer joins keep a root that the catalogue does not know, so that it is still listed by
    // its identifier.
    const auto rows = m_database.Query("SELECT container_id, att_value, title, authorname FROM tbl_attributes"
                                       " LEFT JOIN tbl_tlvobject ON tdfid = att_value"
                                       " LEFT JOIN tbl_author USING (authorid)"
                                       " WHERE att_key = 'id' AND container_id IN (" +
                                       ids + ")");

    std::map<ContainerId, CatalogueEntry> known;
    // `insert` keeps the first row of a container when the joins give several.
    for (const Database::Row& row : rows)
        known.insert({ToId(row[0]), {row[1], row[2], row[3]}});
    std::vector<CatalogueEntry> entries;
    for (const ContainerId root : roots)
        entries.push_back(known[root]);
    return entries;
}

}  // namespace partora::analysis
