/// Finds the rhythm of one measure: turns played onsets into one voice of written values that fills it.
#pragma once

#include "midi/import/transcription.h"

#include <deque>

namespace partora {

/// The keys that were struck together. They all last as long as the first.
struct Onset {
    Ticks start;  ///< From the start of the track.
    Ticks duration;
    std::vector<ImportNote> notes;

    Ticks End() const { return start + duration; }
};

/// What is left to write of a track.
struct PendingNotes {
    std::deque<Onset> onsets;  ///< In order of time.
    Ticks origin = 0;          ///< Where the next measure begins.
};

/// Takes the onsets of the next measure from `pending` and moves its origin on. What sounds over the bar line is put
/// back, as a continuation. The figures never last longer than `length`.
std::vector<ImportFigure> BuildMeasure(PendingNotes& pending, Ticks length, bool isLast, const Quantiser& grid);

}  // namespace partora
