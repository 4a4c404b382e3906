// The node classes that can be made by name.
#include "analysis/rules/rule_nodes.h"
#include "analysis/tree/an_score.h"
#include "analysis/tree/an_textcontainer.h"

namespace partora::analysis {

namespace {

struct NodeType {
    std::string_view name;
    std::unique_ptr<an_node> (*create)(int number);
};

template <class Node>
constexpr NodeType Register()
{
    return {Node::kTypeName, [](int number) -> std::unique_ptr<an_node> { return std::make_unique<Node>(number); }};
}

constexpr NodeType kNodeTypes[] = {
    Register<an_score>(),      Register<an_part>(),          Register<an_voice>(),
    Register<an_measure>(),    Register<an_rewritrule>(),    Register<an_singlerule>(),
    Register<an_ruleresult>(), Register<an_rulecondition>(), Register<an_figurecontainer>(),
    Register<an_chordset>(),   Register<an_chordtemplate>(), Register<an_tonalitycontainer>(),
};

}  // namespace

std::unique_ptr<an_node> CreateNode(std::string_view typeName, int number)
{
    for (const NodeType& type : kNodeTypes) {
        if (type.name == typeName)
            return type.create(number);
    }
    return std::make_unique<an_textcontainer>(typeName, number);
}

}  // namespace partora::analysis
