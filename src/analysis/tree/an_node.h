/// The base of every analysis object. Nodes form a tree and carry ordered attributes, which is all that the database
/// keeps of them besides their type and content.
#pragma once

#include "analysis/search/search_criterion.h"
#include "analysis/values/fraction.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace partora::analysis {

class AnalysisWindow;
struct Occurrence;

struct Attribute {
    std::string key;
    std::string value;
};

/// The representations that a node owns, seen one by one.
class RepresentationList {
public:
    using Owned = std::vector<std::unique_ptr<SearchCriterion>>;

    class Iterator {
    public:
        explicit Iterator(Owned::const_iterator at) : m_at(at) {}
        const SearchCriterion& operator*() const { return **m_at; }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        Owned::const_iterator m_at;
    };

    explicit RepresentationList(const Owned& owned) : m_owned(owned) {}
    Iterator begin() const { return Iterator(m_owned.begin()); }
    Iterator end() const { return Iterator(m_owned.end()); }
    std::size_t size() const { return m_owned.size(); }

private:
    const Owned& m_owned;
};

/// A node's row in the database.
enum class ContainerId : std::uint64_t { None = 0 };

class an_node {
public:
    explicit an_node(int number = 0) : m_number(number) {}
    virtual ~an_node() = default;
    an_node(const an_node&) = delete;
    an_node& operator=(const an_node&) = delete;

    /// What `CreateNode` makes it from: the name of its class, or the tag of a text container.
    virtual std::string GetTagName() const = 0;
    /// The name its class is registered under.
    virtual std::string GetTypeName() const { return GetTagName(); }
    /// Exact comparison.
    virtual bool IsType(std::string_view name) const { return GetTypeName() == name; }
    virtual std::string GetName() const { return {}; }
    /// The names from the root down, each after a blank.
    std::string GetPathName() const;
    int GetNumber() const { return m_number; }
    /// None while the node is not one that the database gave.
    ContainerId GetContainerId() const { return m_containerId; }
    void SetContainerId(ContainerId id) { m_containerId = id; }
    /// A value by which nodes of one kind are ranked, the lowest first; what it measures is the ranker's.
    int GetRanking() const { return m_ranking; }
    void SetRanking(int ranking) { m_ranking = ranking; }

    virtual std::string GetContent() const { return {}; }
    /// An empty representation of the kind the node keeps its content in; none for a node that keeps none.
    virtual std::unique_ptr<SearchCriterion> NewRepresentation() const;

    /// The sequences that searches compare; the first is the node's own content.
    RepresentationList GetRepresentations() const { return RepresentationList(m_representations); }
    int CountRepresentations() const { return static_cast<int>(m_representations.size()); }
    /// Null when the node has none.
    const SearchCriterion* GetRepresentation() const { return RepresentationAt(0); }
    /// Null outside the list.
    const SearchCriterion* RepresentationAt(int index) const;
    /// The first of that kind; null when there is none.
    const SearchCriterion* FindRepresentation(CriterionKind kind) const;
    /// Takes it as the last, and becomes its owner.
    void AddRepresentation(std::unique_ptr<SearchCriterion> representation);
    /// It becomes the only one, and the node derives the others from it.
    void SetRepresentation(std::unique_ptr<SearchCriterion> representation);
    /// Gives a node without any an empty one of its kind.
    void EnsureRepresentation();
    /// The number of elements of the first representation; 0 without one.
    int GetLength() const;
    /// The elements from `start` of the first representation, in a new one of the node's kind; none when the node
    /// has no representation or it is shorter than that.
    std::unique_ptr<SearchCriterion> Subsequence(int start, int length) const;
    /// A node of this one's type without a parent, holding that `Subsequence`; none where that has none.
    std::unique_ptr<an_node> NewSubnode(int start, int length) const;
    /// Reads the content from its text form; the separators stand between its elements, the node's own when none
    /// are given. Nodes without a content of their own take nothing.
    void SetContent(std::string_view text) { SetContent(text, {}); }
    virtual void SetContent(std::string_view /*text*/, std::string_view /*separators*/) {}
    /// What the tag-text form shows between the children and the end tag: the text of `count` elements of the first
    /// representation from `first`, all to its end when the count is negative; nothing without a representation.
    virtual std::string WriteContent(int first = 0, int count = -1) const;

    /// What a search may ask of the stretch of elements from `start`: whether it may be a motive, where it stands
    /// for a reader, and when an element starts. Nodes without a sequence of their own allow any stretch, stand
    /// nowhere and start at 0.
    virtual bool IsValidSegment(int /*start*/, int /*length*/) const { return true; }
    virtual std::string DescribePosition(int /*index*/) const { return {}; }
    virtual Fraction TimeAt(int /*index*/) const { return {}; }
    /// What a node does with a stretch found in it: only voices stand in the score, so the others do nothing.
    virtual void HighlightOccurrence(const Occurrence& /*occurrence*/, bool /*on*/) const {}
    virtual void AnnotateOccurrence(const Occurrence& /*occurrence*/, const std::string& /*text*/) const {}
    virtual void ShowOccurrence(const Occurrence& /*occurrence*/, AnalysisWindow& /*window*/) const {}

    const std::vector<Attribute>& GetAttributes() const { return m_attributes; }
    std::optional<std::string> GetAttribute(std::string_view key) const;
    /// Nothing past the last attribute.
    std::optional<std::string> AttributeKey(int index) const;
    std::optional<std::string> AttributeValue(int index) const;
    /// An attribute that exists keeps its place.
    void SetAttribute(std::string_view key, std::string_view value);
    /// Called after an attribute from the database has been set, so that a class can take over the keys it knows.
    virtual void ApplyAttribute(std::string_view /*key*/, std::string_view /*value*/) {}

    an_node* GetParent() const { return m_parent; }
    an_node& GetRoot();
    const std::vector<std::unique_ptr<an_node>>& GetChildren() const { return m_children; }
    /// Takes the node as its last child, and becomes its parent. A node that is a child already stays where it is.
    an_node& AddChild(std::unique_ptr<an_node> child);
    /// Gives a node without a parent this one, as its last child; a node that has a parent keeps it.
    static an_node& SetParent(std::unique_ptr<an_node> node, an_node& parent);
    /// Destroys the node when it is a child; any other node is left alone.
    void RemoveChild(const an_node& child);

    /// Children are of the type their `IsType` accepts, so a text container is of the type its tag names.
    int CountChildren() const { return static_cast<int>(m_children.size()); }
    int CountChildren(std::string_view type) const;
    /// The child at that index, or among the children of that type; null when there is none.
    an_node* GetChild(int index) const;
    an_node* GetChild(int index, std::string_view type) const;
    /// The first child of the type whose attribute has exactly that value; a child without the attribute is not it.
    an_node* FindChild(std::string_view type, std::string_view key, std::string_view value) const;

    template <class Node, class... Arguments>
    Node& Add(Arguments&&... arguments)
    {
        return static_cast<Node&>(AddChild(std::make_unique<Node>(std::forward<Arguments>(arguments)...)));
    }

    template <class Node>
    std::vector<Node*> ChildrenOf() const
    {
        std::vector<Node*> found;
        for (const auto& child : m_children) {
            if (auto* node = dynamic_cast<Node*>(child.get()))
                found.push_back(node);
        }
        return found;
    }

    /// The child of that class with that index among its like; null when there is none.
    template <class Node>
    Node* GetChild(int index = 0) const
    {
        for (const auto& child : m_children) {
            if (auto* node = dynamic_cast<Node*>(child.get()); node && index-- == 0)
                return node;
        }
        return nullptr;
    }

    /// Those of the type that `IsType` accepts, parents before their children.
    std::vector<an_node*> CollectDescendants(std::string_view type) const;
    /// Parents before their children.
    template <class Node>
    std::vector<Node*> CollectDescendants() const
    {
        std::vector<Node*> found;
        for (const auto& child : m_children) {
            if (auto* node = dynamic_cast<Node*>(child.get()))
                found.push_back(node);
            for (Node* below : child->CollectDescendants<Node>())
                found.push_back(below);
        }
        return found;
    }

    /// Has every node derive what searches need, children first.
    void PrepareTree();
    /// The subtree as nested tags, for reading; nothing is escaped.
    std::string WriteTag() const;

protected:
    virtual void Prepare() {}
    /// What a class makes of the representation it is given before it derives the others.
    virtual void TakeRepresentation(const SearchCriterion& /*representation*/) {}
    std::vector<std::unique_ptr<SearchCriterion>>& Representations() { return m_representations; }
    virtual void OnChildAdded(an_node& /*child*/) {}
    /// Just before the child is destroyed.
    virtual void OnChildRemoved(an_node& /*child*/) {}

private:
    an_node* m_parent = nullptr;
    int m_number;
    ContainerId m_containerId = ContainerId::None;
    int m_ranking = 0;
    std::vector<Attribute> m_attributes;
    std::vector<std::unique_ptr<an_node>> m_children;
    std::vector<std::unique_ptr<SearchCriterion>> m_representations;
};

/// Base of a class that is stored under its `kTypeName`.
template <class Node, class Base = an_node>
class TypedNode : public Base {
public:
    using Base::Base;
    std::string GetTagName() const override { return std::string(Node::kTypeName); }
};

/// What a tree needs once it is built: every node of it takes its completion step (`PrepareTree`), each after its
/// children.
void CompleteAnalysisTree(an_node& node);

/// -1, 0 or 1 as the ranking of `a` is lower than, equal to or higher than that of `b`.
int CompareRanking(const an_node& a, const an_node& b);

using NodeFactory = std::unique_ptr<an_node> (*)(int number);

/// The node classes that can be made by name: every class of the analysis from the start, and whatever is
/// registered later, which comes first.
class NodeTypes {
public:
    struct Entry {
        std::string name;
        NodeFactory create;
    };

    NodeTypes();
    /// The entry stays where it is for as long as the registry lives.
    const Entry& Register(std::string_view typeName, NodeFactory create);
    /// Exact comparison; the latest registration of a name wins.
    const Entry* Find(std::string_view typeName) const;

private:
    std::deque<Entry> m_entries;  ///< The latest last.
};

/// For the program's registry, `Use<NodeTypes>()`.
const NodeTypes::Entry& RegisterNodeType(std::string_view typeName, NodeFactory create);
const NodeTypes::Entry* FindNodeType(std::string_view typeName);
/// A name that no class has makes a text container with that tag.
std::unique_ptr<an_node> CreateNode(std::string_view typeName, int number);
/// Made as its parent's last child.
an_node& CreateNode(std::string_view typeName, an_node& parent, int number);

}  // namespace partora::analysis
