/// A MIDI track written out as measures of notes and rests, before it becomes symbols of a score.
#pragma once

#include "core/kind.h"
#include "midi/import/quantiser.h"

namespace partora {

struct ImportNote {
    int key = 0;
    bool continues = false;  ///< Tied from the same key in the figure before.
    int step = 0;            ///< From the bottom line of a treble staff.
    Kind accidental = Kind::None;
};

/// A note, a chord or, without notes, a rest.
struct ImportFigure {
    Value value;
    std::vector<ImportNote> notes;

    bool IsRest() const { return notes.empty(); }
    bool IsChord() const { return notes.size() > 1; }
    /// Adds the notes whose keys it does not hold yet.
    void Join(const std::vector<ImportNote>& others);
};

struct MidiMeter {
    int numerator = 4;
    int denominator = 4;

    Ticks Length(int division) const { return Ticks{4} * numerator * division / denominator; }
    bool operator==(const MidiMeter&) const = default;
};

struct ImportMeasure {
    MidiMeter meter;
    int sharps = 0;
    std::optional<int> beatsPerMinute;
    std::vector<ImportFigure> figures;
};

struct ImportPart {
    std::string name;
    std::optional<int> program;
    int channel = 0;
    std::optional<int> volume;
    std::vector<ImportMeasure> measures;
    std::size_t played = 0;    ///< Notes struck in the track.
    std::size_t unplaced = 0;  ///< Of those, the ones that no figure holds.
};

}  // namespace partora
