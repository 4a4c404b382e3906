/*
 * Holds a text as the elements of a TextCriterion: SetContent writes it character by character and
 * closes it with an end element, and GetText reads it back from the representation of the text
 * kind.
 */
#include "analysis/tree/an_textcontainer.h"

#include <algorithm>

namespace partora::analysis {

std::unique_ptr<SearchCriterion> an_textcontainer::NewRepresentation() const
{
    return std::make_unique<TextCriterion>(this);
}

void an_textcontainer::SetContent(std::string_view text, std::string_view /*separators*/)
{
    std::unique_ptr<SearchCriterion> added = NewRepresentation();
    added->Reset();
    AddRepresentation(std::move(added));
    // Null when the first representation is of another kind; the text is then dropped.
    auto* first = dynamic_cast<TextCriterion*>(Representations().front().get());
    if (!first)
        return;
    for (const char c : text)
        first->AppendCharacter(c);
    first->AppendTextEnd();
}

std::optional<std::string> an_textcontainer::GetText() const
{
    const auto* text = dynamic_cast<const TextCriterion*>(FindRepresentation(CriterionKind::Text));
    return text ? std::optional(text->GetCharacters()) : std::nullopt;
}

}  // namespace partora::analysis
