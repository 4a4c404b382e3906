#include "analysis/search/occurrence.h"

namespace partora::analysis {

std::span<const AnNote> Occurrence::GetNotes() const
{
    return owner->GetNotes().subspan(start, std::min(length, owner->GetLength() - start));
}

OccurrenceList FindOccurrences(std::span<an_voice* const> voices, std::span<const AnNote> query, KindFilter kinds)
{
    // A query belongs to no part, so it has no figured bass.
    std::vector<SearchCriterion> wanted;
    for (const CriterionKind kind : kCriterionKinds) {
        if (kind != CriterionKind::FiguredBass && Passes(kinds, kind))
            wanted.emplace_back(kind, query);
    }

    OccurrenceList found;
    for (const an_voice* voice : voices) {
        for (const SearchCriterion& criterion : wanted) {
            const SearchCriterion* searched = voice->FindRepresentation(criterion.GetKind());
            for (const Match& match : searched ? searched->FindAll(criterion) : std::vector<Match>())
                found.push_back({voice, criterion.GetKind(), match.start, match.notes});
        }
    }
    return found;
}

}  // namespace partora::analysis
