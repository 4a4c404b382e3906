/// What a search finds: a stretch of a voice. It is valid as long as the analysis that holds the voice.
#pragma once

#include "analysis/tree/an_score.h"

namespace partora::analysis {

struct Occurrence {
    const an_voice* owner;
    CriterionKind kind;  ///< The criterion under which it was found.
    int start;
    int length;
    int count = 0;  ///< For a motive, how often it occurs in its voice.

    int End() const { return start + length; }
    std::span<const AnNote> GetNotes() const;
    std::string Description() const { return owner->DescribePosition(start); }
};

using OccurrenceList = std::vector<Occurrence>;

/// Voice by voice, and within a voice criterion by criterion.
OccurrenceList FindOccurrences(std::span<an_voice* const> voices, std::span<const AnNote> query, KindFilter kinds);

}  // namespace partora::analysis
