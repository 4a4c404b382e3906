/// The measures that all voices of a score share. A voice's own time stands still where it has nothing written, so
/// whatever gathers the notes of several voices places them on this grid.
#pragma once

#include "analysis/tree/an_score.h"

namespace partora::analysis {

class ScoreGrid {
public:
    /// Each measure is as long as its longest voice. One that is empty in all lasts as its time signature says.
    explicit ScoreGrid(const an_score& score);

    /// A voice that holds a rest as long as each measure, to copy the measures from.
    an_voice& GetMeasures() { return m_measures; }
    /// When a note of that score starts, counted from the start of the score.
    Fraction TimeOf(const AnNote& note) const { return m_starts.at(note.measure) + note.onset; }
    Fraction GetEnd() const { return m_starts.back(); }

private:
    an_voice m_measures;
    std::vector<Fraction> m_starts = {0};  ///< Of each measure, and then the end of the last.
};

}  // namespace partora::analysis
