// The node classes that can be made by name.
#include "analysis/rules/rule_nodes.h"
#include "analysis/tree/an_score.h"
#include "analysis/tree/an_textcontainer.h"
#include "base/service.h"

#include <algorithm>

namespace partora::analysis {

namespace {

struct NodeType {
    std::string_view name;
    NodeFactory create;
};

// The node class needs a kTypeName and a constructor that takes a number. The lambda captures
// nothing, so the table can be built at compile time.
template <class Node>
constexpr NodeType Register()
{
    return {Node::kTypeName, [](int number) -> std::unique_ptr<an_node> { return std::make_unique<Node>(number); }};
}

constexpr NodeType kNodeTypes[] = {
    Register<an_textcontainer>(),
    Register<an_score>(),
    Register<an_part>(),
    Register<an_voice>(),
    Register<an_measure>(),
    Register<an_rewritrule>(),
    Register<an_singlerule>(),
    Register<an_ruleresult>(),
    Register<an_rulecondition>(),
    Register<an_figurecontainer>(),
    Register<an_chordset>(),
    Register<an_chordtemplate>(),
    Register<an_tonalitycontainer>(),
};

}  // namespace

// Built-in classes go in first, so a later registration under the same name takes precedence over
// them in Find.
NodeTypes::NodeTypes()
{
    // Inside the class this is the member function, which hides the template of the same name
    // above.
    for (const NodeType& type : kNodeTypes)
        Register(type.name, type.create);
}

const NodeTypes::Entry& NodeTypes::Register(std::string_view typeName, NodeFactory create)
{
    return m_entries.emplace_back(Entry{std::string(typeName), create});
}

const NodeTypes::Entry* NodeTypes::Find(std::string_view typeName) const
{
    // The latest registration of a name wins.
    const auto found = std::find_if(m_entries.rbegin(), m_entries.rend(),
                                    [typeName](const Entry& entry) { return entry.name == typeName; });
    return found == m_entries.rend() ? nullptr : &*found;
}

const NodeTypes::Entry& RegisterNodeType(std::string_view typeName, NodeFactory create)
{
    return Use<NodeTypes>().Register(typeName, create);
}

const NodeTypes::Entry* FindNodeType(std::string_view typeName)
{
    return Use<NodeTypes>().Find(typeName);
}

// An unregistered name is no error but becomes the tag of a text container: "melody" with number 3
// gives a container numbered 3 that answers to the type "melody". Null is returned only if a
// registered factory returns it.
std::unique_ptr<an_node> CreateNode(std::string_view typeName, int number)
{
    if (const NodeTypes::Entry* type = FindNodeType(typeName))
        return type->create(number);
    return std::make_unique<an_textcontainer>(typeName, number);
}

an_node& CreateNode(std::string_view typeName, an_node& parent, int number)
{
    // The parent takes ownership; the caller gets only a reference.
    return parent.AddChild(CreateNode(typeName, number));
}

}  // namespace partora::analysis
