#include "analysis/tree/an_textcontainer.h"

#include <algorithm>

namespace partora::analysis {

std::unique_ptr<SearchCriterion> an_textcontainer::NewRepresentation() const
{
    return std::make_unique<SearchCriterion>(std::string_view());
}

void an_textcontainer::SetContent(std::string_view text)
{
    std::unique_ptr<SearchCriterion> added = NewRepresentation();
    added->Reset();
    AddRepresentation(std::move(added));
    SearchCriterion& first = *m_representations.front();
    for (const char c : text)
        first.AppendCharacter(c);
    first.AppendTextEnd();
}

std::optional<std::string> an_textcontainer::GetText() const
{
    const auto text = std::ranges::find(m_representations, CriterionKind::Text,
                                        [](const auto& representation) { return representation->GetKind(); });
    return text == m_representations.end() ? std::nullopt : std::optional((*text)->GetCharacters());
}

void an_textcontainer::AddRepresentation(std::unique_ptr<SearchCriterion> representation)
{
    m_representations.push_back(std::move(representation));
}

}  // namespace partora::analysis
