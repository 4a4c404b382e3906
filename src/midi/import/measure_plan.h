/// The meter, key and tempo mark of every measure of an imported track.
#pragma once

#include "midi/import/transcription.h"
#include "midi/midi_key.h"

#include <map>

namespace partora {

class MeasurePlan {
public:
    /// Meters come from the first track that has any, tempi from the conductor track, keys from it and from `track`.
    /// A chosen key stands for each key of the song, and from the start when it is forced.
    /// Throws a `MidiError` for an impossible meter or tempo.
    MeasurePlan(const Midi_song& song, const Midi_track& track, std::optional<MidiKey> chosenKey, bool keyForced);

    /// The empty measure at an index from 0.
    ImportMeasure Measure(Ticks index) const;

private:
    struct MeterChange {
        Ticks time;
        Ticks index;
        MidiMeter meter;
    };

    void ReadMeters(const Midi_track& track);
    void ReadTempi(const Midi_track& track);
    void ReadKeys(const Midi_track& track, std::optional<MidiKey> chosenKey);
    /// The meter at a time, as if it were stated anew where that measure begins.
    MeterChange MeasureAt(Ticks time) const;

    int m_division;
    std::vector<MeterChange> m_meters{{0, 0, {}}};
    std::map<Ticks, int> m_sharps{{0, 0}};  ///< By measure index, as the next.
    std::map<Ticks, int> m_beatsPerMinute;
};

}  // namespace partora
