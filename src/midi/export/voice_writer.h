/// One voice of a part as one MIDI track.
#pragma once

#include "midi/export/midi_write.h"

namespace partora {

class PitchReader;

Ticks TicksOf(const Battuta& measure);
Ticks TicksOf(const Figura& figure, const Battuta& measure);

/// Writes one track as its part's measures, their layers and their figures come to it. A note that does not fit
/// into its measure is left out, with all that follow it there.
class VoiceWriter {
public:
    /// Voices count from 0. The first measure lasts `firstMeasureLength`.
    VoiceWriter(VeltaMidiWrite& writer, const PlayedPart& part, int voice, const DynamicVolumes& dynamics,
                Ticks firstMeasureLength);

    /// Opens the track with the part's program and volume; `measures` tells how long it will be.
    void Begin(std::size_t measures);
    void WriteMeasure(const Battuta& measure);
    /// The layer of the measure being written.
    void WriteLayer(const Layer& layer);
    /// A note or a chord of the layer being written.
    void WriteNotes(Nota& figure);
    /// A rest of the layer being written.
    void WriteRest();
    /// Ends whatever still sounds, and the track.
    void End();

private:
    struct Sounding {
        int step;
        int key;
        Figura* struck;
        const Battuta* measure;  ///< Of the last note of its tied chain so far.
        bool tiedOn;
    };

    /// None unless it carries a dynamic mark.
    std::optional<int> VolumeOf(const Figura& figure) const;
    /// The voices share a channel, so this one must not undo the mark that an earlier one opens with.
    int OpeningVolume() const;
    void StrikeOrContinue(const Sounding& note, Ticks length);
    void Release(const Sounding& note);
    void ReleaseUntied();
    void ReleaseAll();

    VeltaMidiWrite& m_writer;
    const PlayedPart& m_part;
    int m_voice;
    const DynamicVolumes& m_dynamics;
    Ticks m_firstMeasureLength;
    bool m_started = false;                    ///< Once the first measure is written.
    std::optional<std::pair<int, int>> m_key;  ///< Its sharps and mode.
    std::vector<Sounding> m_sounding;
    std::vector<Sounding> m_struck;  ///< The notes of the figure being written.

    // Where the walk stands.
    const Battuta* m_measure = nullptr;
    Ticks m_end = 0;
    PitchReader* m_pitches = nullptr;
    Ticks m_length = 0;  ///< Of the figure being written.
};

}  // namespace partora
