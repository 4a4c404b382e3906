/// Decides how a voice is written: in which values, tied how, and under which tuplet brackets.
#pragma once

#include "analysis/tree/an_voice.h"

namespace partora::analysis {

/// One figure to be written.
struct Piece {
    /// The note that lasts, then the other notes of its chord. A rest stands alone.
    std::vector<const AnNote*> notes;
    int measure;
    Fraction value;  ///< Plain or dotted.
    Fraction ratio;  ///< Of its tuplet; 1 outside.
    bool continues;  ///< It goes on with the notes of the piece before.
    bool startsTuplet = false;
    bool endsTuplet = false;

    bool IsRest() const { return !notes[0]->pitch.Sounds(); }
};

/// Notes that lie in no measure are left out. Grace notes join the chord that follows them.
std::vector<Piece> Notate(const an_voice& voice);

}  // namespace partora::analysis
