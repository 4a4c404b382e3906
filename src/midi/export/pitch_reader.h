/// Reads the pitches of one voice through one measure, as a player does.
#pragma once

#include "core/score/battuta.h"
#include "midi/pitch.h"
#include "midi/song.h"

#include <array>

namespace partora {

class VeltaMidiWrite;

/// Steps from the clef's bottom line to the treble clef's: its octave sign does not change the pitch.
int ClefStepOffset(Kind clef);

class PitchReader {
public:
    /// The alterations of the measure are the writer's; they start from its key.
    PitchReader(const Battuta& measure, VeltaMidiWrite& writer);

    /// Takes in the clefs and key signatures that any voice has up to that time of the measure.
    void AdvanceTo(Ticks time);
    /// The note's step as if on a treble staff.
    int GetStep(const Figura& note) const;
    /// Its accidental holds for the rest of the measure, in every octave. The key may lie outside the keyboard.
    int ReadKey(const Figura& note);

private:
    /// Accidentals that went before count no more.
    void TakeKey(int keyKind);

    VeltaMidiWrite& m_writer;
    std::vector<std::pair<Ticks, const Figura*>> m_changes;  ///< The earliest last.
    std::array<int, kMostStaves> m_clefOffsets{};
};

}  // namespace partora
