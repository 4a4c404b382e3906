/// The three ways in which the elements of a query can match those of a voice. Each takes time in proportion to the
/// two lengths, however often the music repeats itself.
#pragma once

#include "analysis/search/search_criterion.h"

namespace partora::analysis {

/// Answers the places where at least `minimum` elements of the pattern match. `Match::notes` counts elements here.
using Matcher = std::vector<Match>(ElementView elements, const Pattern& pattern, int minimum);

Matcher MatchExactly;
/// Intervals of the same size and direction, of which at least one differs in quality.
Matcher MatchAnyQuality;
/// The same, but an interval may also be filled by up to five that add up to it: a passing note, a turn.
Matcher MatchWithOrnaments;

}  // namespace partora::analysis
