/// A text under a tag. The normal form of a score is a tree of these.
#pragma once

#include "analysis/search/search_criterion.h"
#include "analysis/tree/an_node.h"

#include <memory>
#include <vector>

namespace partora::analysis {

class an_textcontainer : public an_node {
public:
    static constexpr std::string_view kTagKey = "talvo_tag";

    explicit an_textcontainer(std::string_view tag, int number = 0) : an_node(number) { SetAttribute(kTagKey, tag); }
    /// Without a tag, as the class makes one by its own name: of no type, and written with an empty name.
    explicit an_textcontainer(int number) : an_node(number) {}

    static constexpr std::string_view kTypeName = "an_textcontainer";

    std::string GetTypeName() const override { return std::string(kTypeName); }
    /// It is of the type that its tag names, not of its class.
    bool IsType(std::string_view name) const override { return GetAttribute(kTagKey) == name; }
    std::string GetTagName() const override { return GetAttribute(kTagKey).value_or(""); }
    std::string GetContent() const override { return GetText().value_or(""); }
    std::unique_ptr<SearchCriterion> NewRepresentation() const override;
    /// The text goes into the first representation, so it is set once: a later text lands behind its end, and only
    /// adds another empty representation.
    /// The text is one element per character, so no separators apply.
    void SetContent(std::string_view text, std::string_view separators) override;
    using an_node::SetContent;
    /// Nothing until a content is set; an empty content is a text.
    std::optional<std::string> GetText() const;
};

}  // namespace partora::analysis
