/// Turns the parts of a score into a song: a conductor track, then four tracks for each staff, one for each voice.
#pragma once

#include "core/score/battuta.h"
#include "core/score/score_content.h"
#include "midi/orchestration.h"
#include "midi/symbolic_interface.h"

namespace partora {

/// A part that is heard. Its numbers are within MIDI's ranges.
struct PlayedPart {
    std::vector<const Battuta*> measures;
    int staves = 1;
    int program = 0;
    int channel = 0;
    int volume = kMidiDataMax;
};

using DynamicVolumes = std::array<int, kDynamicLevels>;

class VeltaMidiWrite : public Midi_symbolic_interface {
public:
    /// Takes the shown parts in their order, each with its program, channel and volume, 0 when it is muted, and the
    /// score's dynamic volumes.
    void Setup(const ScoreContent& score);
    /// One entry for each shown part.
    const std::vector<PlayedPart>& GetPartTable() const { return m_partTable; }
    /// Writes the parts that `Setup` took and that are heard. Throws a `MidiError` when none is.
    void WriteMidi();
    /// The first part, which there must be, conducts.
    void WriteMidi(std::span<const PlayedPart> parts, const DynamicVolumes& dynamics);

    /// Tells which note of which measure the next note events stand for.
    virtual void SetScorePosition(const Battuta& /*measure*/, Figura& /*note*/) {}

    const std::vector<Ticks>& GetMeasureStarts() const { return m_measureStarts; }

protected:
    /// Each track once it is written. A writer that needs no whole song may take its events away.
    virtual void TrackWritten(Midi_track& /*track*/) {}

private:
    void WriteConductor(const PlayedPart& part, Ticks firstMeasureLength);

    std::vector<Ticks> m_measureStarts;
    std::vector<PlayedPart> m_partTable;
    DynamicVolumes m_dynamics{};
};

/// For playing: each note event also names its measure and its symbol.
class VeltaSequencerWrite : public VeltaMidiWrite {
public:
    void SetScorePosition(const Battuta& measure, Figura& note) override;
    void NoteOn(int channel, int key, int velocity) override;
    void NoteOff(int channel, int key, int velocity) override;

private:
    void TagLastEvent();

    MeasurePosition m_measure = 0;
    Handle<DrawObject> m_note;
};

}  // namespace partora
