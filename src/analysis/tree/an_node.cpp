/*
 * Implements the tree that analysis objects live in: a parent owns its children, and each child
 * points back to its parent. A node also carries attributes in the order they were first set, and
 * a list of representations whose first entry is its own content, which length, subsequences and
 * written text are taken from. Setting a representation replaces the list and lets the class
 * derive the rest through its hooks, while PrepareTree runs the deriving step over a whole
 * subtree.
 */
#include "analysis/tree/an_node.h"

#include "analysis/tree/an_textcontainer.h"

#include <algorithm>

namespace partora::analysis {

std::unique_ptr<SearchCriterion> an_node::NewRepresentation() const
{
    return nullptr;
}

std::string an_node::WriteContent(int first, int count) const
{
    return m_representations.empty() ? "" : m_representations.front()->GetText(first, count);
}

const SearchCriterion* an_node::RepresentationAt(int index) const
{
    return index >= 0 && index < CountRepresentations() ? m_representations[index].get() : nullptr;
}

const SearchCriterion* an_node::FindRepresentation(CriterionKind kind) const
{
    const auto found = std::ranges::find(m_representations, kind, [](const auto& one) { return one->GetKind(); });
    return found == m_representations.end() ? nullptr : found->get();
}

void an_node::AddRepresentation(std::unique_ptr<SearchCriterion> representation)
{
    // The owner is a bare back pointer; it holds because a node can be neither copied nor moved.
    // The representation must not be null.
    representation->SetOwner(this);
    m_representations.push_back(std::move(representation));
}

void an_node::SetRepresentation(std::unique_ptr<SearchCriterion> representation)
{
    // The order matters: the new content has to be first in the list before TakeRepresentation
    // sees it, and Prepare comes last because it derives from both.
    m_representations.clear();
    AddRepresentation(std::move(representation));
    TakeRepresentation(*m_representations.front());
    Prepare();
}

void an_node::EnsureRepresentation()
{
    if (!m_representations.empty())
        return;
    if (std::unique_ptr<SearchCriterion> made = NewRepresentation()) {
        // Unlike SetRepresentation, this runs neither TakeRepresentation nor Prepare, so nothing
        // is derived from the empty content.
        made->Reset();
        AddRepresentation(std::move(made));
    }
}

int an_node::GetLength() const
{
    return m_representations.empty() ? 0 : m_representations.front()->Count();
}

std::unique_ptr<SearchCriterion> an_node::Subsequence(int start, int length) const
{
    // With 5 elements, start 3 and length 2 just fits, while length 3 gives null. A length of 0
    // gives an empty representation, not null.
    if (m_representations.empty() || start < 0 || length < 0 || GetLength() < start + length)
        return nullptr;
    std::unique_ptr<SearchCriterion> part = NewRepresentation();
    if (!part)
        return nullptr;
    part->Reset();
    const ElementView elements = m_representations.front()->GetElements().Subview(start, length);
    for (int i = 0; i < elements.count; ++i)
        part->Append(elements[i]);
    return part;
}

std::unique_ptr<an_node> an_node::NewSubnode(int start, int length) const
{
    std::unique_ptr<SearchCriterion> part = Subsequence(start, length);
    if (!part)
        return nullptr;
    std::unique_ptr<an_node> node = CreateNode(GetTypeName(), 0);
    // Goes through SetRepresentation so that the new node derives its other representations as
    // well. Attributes and children are not carried over.
    node->SetRepresentation(std::move(part));
    return node;
}

std::string an_node::GetPathName() const
{
    // A root "A" with a child "B" gives " A B"; a node without a name still adds its blank.
    return (m_parent ? m_parent->GetPathName() : "") + " " + GetName();
}

std::optional<std::string> an_node::GetAttribute(std::string_view key) const
{
    const auto found = std::ranges::find(m_attributes, key, &Attribute::key);
    return found == m_attributes.end() ? std::nullopt : std::optional(found->value);
}

void an_node::SetAttribute(std::string_view key, std::string_view value)
{
    // This does not call ApplyAttribute, so an override of that may use setters that end up here
    // without going round in circles.
    if (const auto found = std::ranges::find(m_attributes, key, &Attribute::key); found != m_attributes.end())
        found->value = value;
    else
        m_attributes.push_back({std::string(key), std::string(value)});
}

std::optional<std::string> an_node::AttributeKey(int index) const
{
    return index >= 0 && index < std::ssize(m_attributes) ? std::optional(m_attributes[index].key) : std::nullopt;
}

std::optional<std::string> an_node::AttributeValue(int index) const
{
    return index >= 0 && index < std::ssize(m_attributes) ? std::optional(m_attributes[index].value) : std::nullopt;
}

an_node& an_node::GetRoot()
{
    return m_parent ? m_parent->GetRoot() : *this;
}

an_node& an_node::AddChild(std::unique_ptr<an_node> child)
{
    // Its parent owns it already, so the pointer handed in lets go of it.
    if (child->m_parent == this && std::ranges::find(m_children, child) != m_children.end())
        return *child.release();
    an_node& added = *m_children.emplace_back(std::move(child));
    // The parent is set before the hook runs, so that OnChildAdded can already walk from the child
    // up to the root.
    added.m_parent = this;
    OnChildAdded(added);
    return added;
}

an_node& an_node::SetParent(std::unique_ptr<an_node> node, an_node& parent)
{
    // A node with a parent is owned by it, so the pointer is released rather than left to destroy
    // the node.
    if (node->m_parent)
        return *node.release();
    return parent.AddChild(std::move(node));
}

void an_node::RemoveChild(const an_node& child)
{
    const auto found = std::ranges::find(m_children, &child, &std::unique_ptr<an_node>::get);
    if (found == m_children.end())
        return;
    // The hook sees the child still in the list and intact; after the erase, the reference passed
    // in is dangling if it named this child.
    OnChildRemoved(**found);
    m_children.erase(found);
}

int an_node::CountChildren(std::string_view type) const
{
    return static_cast<int>(std::ranges::count_if(m_children, [&](const auto& child) { return child->IsType(type); }));
}

an_node* an_node::GetChild(int index) const
{
    return index >= 0 && index < CountChildren() ? m_children[index].get() : nullptr;
}

an_node* an_node::GetChild(int index, std::string_view type) const
{
    for (const auto& child : m_children) {
        // The index counts down only on children of the type, as the type test comes first: index
        // 1 among A, B, A finds the third child.
        if (child->IsType(type) && index-- == 0)
            return child.get();
    }
    return nullptr;
}

an_node* an_node::FindChild(std::string_view type, std::string_view key, std::string_view value) const
{
    // Looks at direct children only. A missing attribute is an empty optional, which differs even
    // from an empty value.
    const auto found = std::ranges::find_if(
        m_children, [&](const auto& child) { return child->IsType(type) && child->GetAttribute(key) == value; });
    return found == m_children.end() ? nullptr : found->get();
}

std::vector<an_node*> an_node::CollectDescendants(std::string_view type) const
{
    // The node itself is not among the results. The pointers are borrowed from the tree and end
    // with the nodes they name.
    std::vector<an_node*> found;
    for (const auto& child : m_children) {
        if (child->IsType(type))
            found.push_back(child.get());
        for (an_node* below : child->CollectDescendants(type))
            found.push_back(below);
    }
    return found;
}

void an_node::PrepareTree()
{
    // Children go first so that a node's Prepare can build on what theirs derived.
    for (const auto& child : m_children)
        child->PrepareTree();
    Prepare();
}

void CompleteAnalysisTree(an_node& node)
{
    node.PrepareTree();
}

int CompareRanking(const an_node& a, const an_node& b)
{
    // Subtracting the two comparisons gives the sign without subtracting the rankings, which could
    // overflow: 2 against 5 is 0 - 1 = -1.
    return (a.GetRanking() > b.GetRanking()) - (a.GetRanking() < b.GetRanking());
}

std::string an_node::WriteTag() const
{
    // A text container's tag is its name in the text, so it is not written again as an attribute.
    const bool tagged = dynamic_cast<const an_textcontainer*>(this) != nullptr;
    std::string text = "<" + GetTagName();
    for (const auto& [key, value] : m_attributes) {
        if (!tagged || key != an_textcontainer::kTagKey)
            text += " " + key + "=\"" + value + "\"";
    }
    text += ">\n";
    for (const auto& child : m_children)
        text += child->WriteTag();
    return text + WriteContent() + "</" + GetTagName() + ">\n";
}

}  // namespace partora::analysis
