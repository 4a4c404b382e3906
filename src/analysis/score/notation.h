/// Decides how a voice is written: in which values, tied how, and under which tuplet brackets.
#pragma once

#include "analysis/tree/an_voice.h"

#include <optional>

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

/// Gathers the figures of one measure under tuplet brackets: each bracket closes once its figures fill whole beats,
/// or when a figure of another ratio comes, and at the end of the measure, when the builder goes.
class TupletGroup {
public:
    /// Marks the pieces that are appended to the list.
    TupletGroup(std::vector<Piece>& pieces, Fraction beat) : m_pieces(pieces), m_beat(beat) {}
    ~TupletGroup() { EndGroup(); }
    TupletGroup(const TupletGroup&) = delete;
    TupletGroup& operator=(const TupletGroup&) = delete;

    /// For the piece appended last, written in that value under a bracket of that ratio; a ratio of 1 is none.
    void AddToGroup(Fraction value, Fraction ratio);
    /// Marks the first and the last piece of the pending bracket, and starts afresh.
    void EndGroup();

private:
    std::vector<Piece>& m_pieces;
    Fraction m_ratio = 1;
    Fraction m_written;
    Fraction m_beat;
    std::optional<std::size_t> m_first;
    std::size_t m_last = 0;
};

/// Notes that lie in no measure are left out. Grace notes join the chord that follows them.
std::vector<Piece> Notate(const an_voice& voice);

}  // namespace partora::analysis
