/// Enharmonic spelling: writes each pitch of a voice so that the intervals around it are the simplest.
#pragma once

#include "analysis/tree/an_voice.h"

namespace partora::analysis {

/// The spellings of `length` notes from `start` on whose intervals cost least and, among those, that have the fewest
/// accidentals, each as a voice of its own ranked by that; none when every spelling has an impossible interval.
std::vector<std::unique_ptr<an_voice>> SpellingCandidates(const an_voice& voice, int start, int length);

/// Copies of `count` notes from `from` on, as far as the source has them. Like every appended
/// note they belong to the voice's last measure until it is barred again.
void AppendNotesOf(an_voice& voice, const an_voice* source, int from, int count);

/// The weights of the intervals between every two notes, those of neighbours in full and all others by half; also
/// the voice's ranking, truncated, when the whole voice was summed. A limit of -1 sums the whole voice, any other
/// only the intervals from the notes before that index. 1,000,000 as soon as an interval is impossible.
float IntervalCost(an_voice& voice, int limit = -1);
/// 2 for each double sharp or double flat, 1 for each sharp or flat; as the voice's ranking.
void AccidentalCount(an_voice& voice);

/// A voice of fewer than five pitches stays as it is, as may the last pitch of a longer one.
void RespellVoice(an_voice& voice);

}  // namespace partora::analysis
