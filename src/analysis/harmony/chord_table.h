/// The chords that the analysis can recognize. `Use<ChordTable>()` is the program's: the standard chords, until the
/// user chooses harmony rules of their own.
#pragma once

#include "analysis/rules/rule_nodes.h"

#include <bitset>

namespace partora::analysis {

/// Pitches without their octaves, by their position on the line of fifths.
using PitchClasses = std::bitset<35>;

/// A chord template in the form in which it is compared. Its bass is C.
struct Chord {
    struct Tonality {
        Pitch tonic;
        std::string mode;
    };

    std::string name;  ///< Its figure, such as "65/".
    PitchClasses pitchClasses;
    std::size_t noteCount = 0;  ///< With the note that carries the name, and with any that are doubled.
    std::vector<Tonality> tonalities;
};

/// A new copy of the built-in set, "Standard".
std::unique_ptr<an_chordset> StandardChordSet();

class ChordTable {
public:
    ChordTable() { SetCurrentChordSet(*StandardChordSet()); }

    void SetCurrentChordSet(const an_chordset& set);
    const std::vector<Chord>& GetChords() const { return m_chords; }

private:
    std::vector<Chord> m_chords;
};

/// Makes sure that the program's table exists. It holds the built-in set until another is made current, and is
/// made once in a run.
void BuildDefaultChordSet();

}  // namespace partora::analysis
