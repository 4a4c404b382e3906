/*
 * Gives an occurrence access to its notes and text, passes display requests on to its owner, and
 * gathers occurrences by searching voices for a query. Without an owner, highlighting and showing
 * do nothing, while an annotation still changes the text. `FindOccurrences` turns the query into
 * criteria and runs each against the voice's representation of the same kind.
 */
#include "analysis/search/occurrence.h"

namespace partora::analysis {

std::span<const AnNote> Occurrence::GetNotes() const
{
    const an_voice* voice = Voice();
    if (!voice)
        return {};
    // Cut off at the end of the voice: start 10 and length 8 in a voice of 15 notes give 5.
    // `start` itself must not lie beyond the end.
    return voice->GetNotes().subspan(start, std::min(length, voice->GetLength() - start));
}

void Occurrence::SetText(std::optional<std::string_view> replacement)
{
    // No replacement leaves the old text as it is.
    if (replacement)
        text = std::string(*replacement);
}

void Occurrence::AppendText(std::string_view more)
{
    if (text)
        *text = *text + ";" + std::string(more);
    else
        SetText(more);
}

void Occurrence::Annotate(std::string_view note)
{
    AppendText(note);
    // The owner gets only the new note, but sees the occurrence with its text already extended.
    if (owner)
        owner->AnnotateOccurrence(*this, std::string(note));
}

void Occurrence::Highlight(bool on) const
{
    if (owner)
        owner->HighlightOccurrence(*this, on);
}

void Occurrence::Show(AnalysisWindow& window) const
{
    if (owner)
        owner->ShowOccurrence(*this, window);
}

void Occurrence::AddAttribute(std::string_view key, std::string_view value, const void* data)
{
    attributes.push_back({std::string(key), std::string(value), data});
}

const void* Occurrence::GetAttribute(std::string_view key) const
{
    const auto found = std::ranges::find(attributes, key, &OccurrenceAttribute::key);
    // Null also results for a key stored without data, such as the times added in
    // `BuildMotivePart`.
    return found == attributes.end() ? nullptr : found->data;
}

void OccurrenceList::RemoveDuplicates()
{
    for (std::size_t i = 0; i < size(); ++i) {
        const Occurrence& first = (*this)[i];
        const auto same = [&](const Occurrence& later) {
            return later.owner == first.owner && later.start == first.start;
        };
        // Lengths are not compared, so the first of several at one start stays even if a later one
        // is longer. Erasing only behind `first` keeps that reference valid.
        erase(std::remove_if(begin() + static_cast<std::ptrdiff_t>(i) + 1, end(), same), end());
    }
}

OccurrenceList FindOccurrences(std::span<an_voice* const> voices, std::span<const AnNote> query, KindFilter kinds,
                               int firstPlace)
{
    // A query belongs to no part, so it has no figured bass.
    const std::vector<std::unique_ptr<SearchCriterion>> made = BuildRepresentations(query, false, firstPlace);
    // Borrowed from `made`, which has to outlive the search.
    std::vector<const SearchCriterion*> wanted;
    for (const auto& criterion : made) {
        if (Passes(kinds, criterion->GetKind()))
            wanted.push_back(criterion.get());
    }

    OccurrenceList found;
    for (const an_voice* voice : voices) {
        for (const SearchCriterion* criterion : wanted) {
            // A voice that lacks this kind of representation is passed over.
            if (const SearchCriterion* searched = voice->FindRepresentation(criterion->GetKind()))
                found.AddCopies(searched->FindAll(*criterion));
        }
    }
    return found;
}

void OccurrenceList::HighlightAll(bool on) const
{
    for (const Occurrence& occurrence : *this)
        occurrence.Highlight(on);
}

}  // namespace partora::analysis
