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
    AddRepresentation(std::move(*added));
    SearchCriterion& first = Representations().front();
    for (const char c : text)
        first.AppendCharacter(c);
    first.AppendTextEnd();
}

std::optional<std::string> an_textcontainer::GetText() const
{
    const SearchCriterion* text = FindRepresentation(CriterionKind::Text);
    return text ? std::optional(text->GetCharacters()) : std::nullopt;
}

}  // namespace partora::analysis
