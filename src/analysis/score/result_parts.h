/// The analyses that append their result to the open score as new parts.
#pragma once

#include "analysis/tree/an_score.h"

namespace partora::analysis {

/// The upper notes of each chord in a treble part, and its bass with its figure in a part "Figured Bass".
void OutputFiguredBass(const an_score& score);
/// A treble part with a labelled note wherever the tonality changes.
void OutputTonalities(const an_score& score);
/// Colours and labels the motives where they are, and gathers them in a treble part.
void OutputMotivePart(const an_score& score, KindFilter kinds);
/// The motives, the chords, the figured bass with the tonalities under it, and a bass part "Tonalities".
void OutputReduction(const an_score& score);
/// A copy of every part, spelled so that its intervals are the simplest.
void OutputRespelledParts();

}  // namespace partora::analysis
