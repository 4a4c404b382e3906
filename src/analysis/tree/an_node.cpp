#include "analysis/tree/an_node.h"

#include "analysis/tree/an_textcontainer.h"

#include <algorithm>

namespace partora::analysis {

std::string an_node::GetPathName() const
{
    return (m_parent ? m_parent->GetPathName() : "") + " " + GetName();
}

std::optional<std::string> an_node::GetAttribute(std::string_view key) const
{
    const auto found = std::ranges::find(m_attributes, key, &Attribute::key);
    return found == m_attributes.end() ? std::nullopt : std::optional(found->value);
}

void an_node::SetAttribute(std::string_view key, std::string_view value)
{
    if (const auto found = std::ranges::find(m_attributes, key, &Attribute::key); found != m_attributes.end())
        found->value = value;
    else
        m_attributes.push_back({std::string(key), std::string(value)});
}

an_node& an_node::GetRoot()
{
    return m_parent ? m_parent->GetRoot() : *this;
}

an_node& an_node::AddChild(std::unique_ptr<an_node> child)
{
    an_node& added = *m_children.emplace_back(std::move(child));
    added.m_parent = this;
    OnChildAdded(added);
    return added;
}

void an_node::PrepareTree()
{
    for (const auto& child : m_children)
        child->PrepareTree();
    Prepare();
}

std::string an_node::WriteTag() const
{
    std::string text = "<" + GetTagName();
    for (const auto& [key, value] : m_attributes) {
        if (key != an_textcontainer::kTagKey)
            text += " " + key + "=\"" + value + "\"";
    }
    text += ">\n";
    for (const auto& child : m_children)
        text += child->WriteTag();
    return text + WriteContent() + "</" + GetTagName() + ">\n";
}

}  // namespace partora::analysis
