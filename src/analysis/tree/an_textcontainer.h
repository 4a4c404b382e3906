/// A text under a tag. The normal form of a score is a tree of these.
#pragma once

#include "analysis/search/search_criterion.h"
#include "analysis/tree/an_node.h"

namespace partora::analysis {

class an_textcontainer : public an_node {
public:
    static constexpr std::string_view kTagKey = "talvo_tag";

    explicit an_textcontainer(std::string_view tag, int number = 0) : an_node(number) { SetAttribute(kTagKey, tag); }

    std::string GetTagName() const override { return *GetAttribute(kTagKey); }
    std::string GetContent() const override { return m_text.GetCharacters(); }
    void SetContent(std::string_view text) override { m_text = SearchCriterion(text); }

private:
    SearchCriterion m_text{std::string_view()};
};

}  // namespace partora::analysis
