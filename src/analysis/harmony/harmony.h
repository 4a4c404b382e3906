/// Cuts a score into chords, and the chords into passages that stay in one tonality.
#pragma once

#include "analysis/harmony/harmony_event.h"
#include "analysis/tree/an_score.h"

namespace partora::analysis {

using HarmonyEvents = std::vector<HarmonyEvent>;

/// One event for each cell of a grid as fine, in each beat, as the shortest note that starts in it. Where all voices
/// rest, the event before goes on.
HarmonyEvents Quantize(const an_score& score);
/// Joins events that make one chord: first within each beat, then within each measure.
HarmonyEvents AggregateChords(HarmonyEvents events);
/// A segment lasts for as long as its chords have a tonality in common.
std::vector<SymbolSet> ComputeTonalitySegments(const HarmonyEvents& events);

}  // namespace partora::analysis
