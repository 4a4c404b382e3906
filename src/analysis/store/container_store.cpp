#include "analysis/store/container_store.h"

#include <charconv>
#include <map>

namespace partora::analysis {

namespace {

std::string ToText(ContainerId id)
{
    return std::to_string(static_cast<std::uint64_t>(id));
}

ContainerId ToId(std::string_view text)
{
    std::uint64_t id = 0;
    std::from_chars(text.data(), text.data() + text.size(), id);
    return static_cast<ContainerId>(id);
}

ContainerId FirstId(const std::vector<Database::Row>& rows)
{
    return rows.empty() ? ContainerId::None : ToId(rows[0][0]);
}

}  // namespace

bool ContainerStore::ReplaceRoot(RootName root, const an_node& tree)
{
    return m_database.InTransaction([&] {
        DeleteSubtree(FindByIdAndType(root));
        const ContainerId id = CreateRoot(root);
        StoreTree(tree, {id, id});
    });
}

bool ContainerStore::ReplaceNamed(RootName root, const an_node& tree)
{
    return m_database.InTransaction([&] {
        DeleteSubtree(FindByTypeAndName(tree.GetTagName(), tree.GetName()));
        ContainerId id = FindByIdAndType(root);
        if (id == ContainerId::None)
            id = CreateRoot(root);
        StoreTree(tree, {id, id});
    });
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
    return FirstId(
        m_database.Query("SELECT container_id FROM tbl_attributes t JOIN tbl_attributes a USING (container_id)"
                         " WHERE t.att_key = 'type' AND t.att_value = " +
                         m_database.Quote(type) + " AND a.att_key = " + m_database.Quote(key) +
                         " AND a.att_value = " + m_database.Quote(value) + " LIMIT 1"));
}

ContainerId ContainerStore::CreateRoot(RootName root)
{
    const auto id = static_cast<ContainerId>(m_database.Insert("INSERT INTO tbl_containers SET type = 'ROOT'"));
    InsertAttributes(id, {{"type", std::string(root.type)}, {"id", std::string(root.id)}});
    m_database.Query("UPDATE tbl_containers SET root_id = container_id WHERE container_id = " + ToText(id));
    return id;
}

/// Depth first, so that the identifiers grow in the order in which `LoadTree` needs the rows.
void ContainerStore::StoreTree(const an_node& node, const Place& parent)
{
    const std::string ancestors = (parent.ancestors.empty() ? ";" : parent.ancestors) + ToText(parent.id) + ";";
    const auto id = static_cast<ContainerId>(
        m_database.Insert("INSERT INTO tbl_containers (parent_id, root_id, ancestors, type, content) VALUES (" +
                          ToText(parent.id) + ", " + ToText(parent.root) + ", " + m_database.Quote(ancestors) + ", " +
                          m_database.Quote(node.GetTagName()) + ", " + m_database.Quote(node.GetContent()) + ")"));

    std::vector<Attribute> attributes{{"type", node.GetTagName()}};
    for (const Attribute& attribute : node.GetAttributes()) {
        if (attribute.key == "type")
            attributes[0] = attribute;
        else
            attributes.push_back(attribute);
    }
    InsertAttributes(id, attributes);

    for (const auto& child : node.GetChildren())
        StoreTree(*child, {id, parent.root, ancestors});
}

void ContainerStore::InsertAttributes(ContainerId id, const std::vector<Attribute>& attributes)
{
    std::string rows;
    for (const auto& [key, value] : attributes)
        rows += (rows.empty() ? "(" : ", (") + ToText(id) + ", " + m_database.Quote(key) + ", " +
                m_database.Quote(value) + ")";
    m_database.Query("INSERT INTO tbl_attributes (container_id, att_key, att_value) VALUES " + rows);
}

/// Naming the root lets the server use its index.
std::string ContainerStore::SubtreeCondition(ContainerId top)
{
    const ContainerId root =
        FirstId(m_database.Query("SELECT root_id FROM tbl_containers WHERE container_id = " + ToText(top)));
    return " WHERE root_id = " + ToText(root) + " AND (container_id = " + ToText(top) + " OR ancestors LIKE '%;" +
           ToText(top) + ";%')";
}

void ContainerStore::DeleteSubtree(ContainerId top)
{
    if (top == ContainerId::None)
        return;
    const std::string subtree = SubtreeCondition(top);
    m_database.Query("DELETE tbl_attributes FROM tbl_attributes JOIN tbl_containers USING (container_id)" + subtree);
    m_database.Query("DELETE FROM tbl_containers" + subtree);
}

std::unique_ptr<an_node> ContainerStore::LoadTree(ContainerId top)
{
    const std::string subtree = SubtreeCondition(top);
    const auto rows = m_database.Query("SELECT container_id, parent_id, type, content FROM tbl_containers" + subtree +
                                       " ORDER BY container_id");
    const auto attributes =
        m_database.Query("SELECT container_id, att_key, att_value FROM tbl_attributes JOIN tbl_containers"
                         " USING (container_id)" +
                         subtree + " ORDER BY attribute_id");
    if (rows.empty() || m_database.HasFailed())
        return nullptr;

    std::unique_ptr<an_node> tree = CreateNode(rows[0][2], 0);
    std::map<ContainerId, an_node*> nodes{{ToId(rows[0][0]), tree.get()}};
    for (const Database::Row& row : std::span(rows).subspan(1)) {
        if (const auto parent = nodes.find(ToId(row[1])); parent != nodes.end()) {
            const int number = static_cast<int>(parent->second->GetChildren().size());
            nodes[ToId(row[0])] = &parent->second->AddChild(CreateNode(row[2], number));
        }
    }
    for (const Database::Row& row : attributes) {
        if (const auto node = nodes.find(ToId(row[0])); node != nodes.end())
            node->second->ApplyAttribute(row[1], row[2]);
    }
    for (const Database::Row& row : rows) {
        if (const auto node = nodes.find(ToId(row[0])); node != nodes.end()) {
            node->second->SetContent(row[3]);
            node->second->SetContainerId(node->first);
        }
    }
    return tree;
}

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
    const auto rows = m_database.Query("SELECT container_id, att_value, title, authorname FROM tbl_attributes"
                                       " LEFT JOIN tbl_tlvobject ON tdfid = att_value"
                                       " LEFT JOIN tbl_author USING (authorid)"
                                       " WHERE att_key = 'id' AND container_id IN (" +
                                       ids + ")");

    std::map<ContainerId, CatalogueEntry> known;
    for (const Database::Row& row : rows)
        known.insert({ToId(row[0]), {row[1], row[2], row[3]}});
    std::vector<CatalogueEntry> entries;
    for (const ContainerId root : roots)
        entries.push_back(known[root]);
    return entries;
}

}  // namespace partora::analysis
