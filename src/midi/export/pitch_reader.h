/// Reads the pitches of one voice through one measure, as a player does.
#pragma once

#include "core/score/battuta.h"
#include "midi/pitch.h"
#include "midi/song.h"

namespace partora {

/// Steps from the clef's bottom line to the treble clef's: its octave sign does not change the pitch.
int ClefStepOffset(Kind clef);

class PitchReader {
public:
    explicit PitchReader(const Battuta& measure);

    /// Takes in the clefs and key signatures that any voice has up to that time of the measure.
    void AdvanceTo(Ticks time);
    /// The note's step as if on a treble staff.
    int GetStep(const Figura& note) const;
    /// Its accidental holds for the rest of the measure, in every octave. The key may lie outside the keyboard.
    int ReadKey(const Figura& note);

private:
    void SetKeyAlterations(int key);

    std::vector<std::pair<Ticks, const Figura*>> m_changes;  ///< The earliest last.
    std::array<int, kMostStaves> m_clefOffsets{};
    std::array<int, kLetters> m_alterations{};
};

}  // namespace partora
