/// Finds the motives of a score: the stretches of a voice that come again in it.
#pragma once

#include "analysis/search/occurrence.h"

namespace partora::analysis {

constexpr int kShortestMotive = 8;
/// How motives are compared unless the user chooses: by their rhythm and the sizes of their intervals.
inline constexpr std::array kMotiveKinds = {CriterionKind::RhythmApproxInterval};

/// Each motive at its first occurrence. From each note, a motive grows for as long as it recurs; where it recurs less
/// often, a new and longer one begins. A motive within another that is at least as frequent is left out.
OccurrenceList FindMotives(const an_score& score, KindFilter kinds, int minLength = kShortestMotive);

}  // namespace partora::analysis
