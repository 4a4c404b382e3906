/// Turns the parts of a score into a song: a conductor track, then four tracks for each staff, one for each voice.
#pragma once

#include "core/score/battuta.h"
#include "core/score/score_content.h"
#include "core/score/score_midi_writer.h"
#include "midi/orchestration.h"
#include "midi/pitch.h"
#include "midi/playback/player.h"
#include "midi/symbolic_interface.h"

namespace partora {

/// A part that is heard. Its numbers are within MIDI's ranges.
struct PlayedPart {
    std::vector<const Battuta*> measures;
    int staves = 1;
    int program = 0;
    int channel = 0;
    int volume = kMidiDataMax;
    const Spartito* source = nullptr;
};

using DynamicVolumes = std::array<int, kDynamicLevels>;

class VoiceWriter;

/// Writes through the score model: the part list walks the parts that `Setup` took, each part its measures, each
/// measure the voice of the track being written, each voice its figures.
class VeltaMidiWrite : public Midi_symbolic_interface, public ScoreMidiWriter {
public:
    /// Takes the shown parts in their order, each with its program, channel and volume, 0 when it is muted, and the
    /// score's dynamic volumes.
    void Setup(const ScoreContent& score);
    /// One entry for each shown part.
    const std::vector<PlayedPart>& GetPartTable() const { return m_partTable; }
    /// Writes the parts that `Setup` took and that are heard. When every one is muted, the song holds only the
    /// conductor's track, from the first of them. Throws a `MidiError` when `Setup` took no part.
    void WriteMidi();
    /// The part whose measures gave the conductor's track of the last song written; null before one is written.
    const Spartito* GetConductor() const { return m_conductor.Get(); }

    /// Adds what a key signature of that kind does to each letter: 1..7 sharpen F, C, G, D, A, E, B in that order,
    /// 8..14 flatten B, E, A, D, G, C, F; any other kind changes nothing.
    void SetKeyAlterations(int keyKind);
    /// Semitones for C, D, E, F, G, A, B, which the accidentals of the measure being written change.
    std::array<int, kLetters>& GetAlterations() { return m_alterations; }

    /// Tells which note of which measure the next note events stand for.
    virtual void SetScorePosition(const Battuta& /*measure*/, Figura& /*note*/) {}

    const std::vector<Ticks>& GetMeasureStarts() const { return m_measureStarts; }

    /// The same as `WriteMidi`.
    void WriteSong(const ListaSpartiti& parts) override;
    /// The conductor's track from the part's measures, or the voice of the track being written.
    void WritePart(const Spartito& part) override;
    void WriteMeasure(const Battuta& measure) override;
    void WriteLayer(const Layer& layer) override;
    void WriteNota(Nota& note) override;
    void WriteAccordo(Accordo& chord) override;
    void WritePausa(const Pausa& rest) override;

protected:
    /// Each track once it is written. A writer that needs no whole song may take its events away.
    virtual void TrackWritten(Midi_track& /*track*/) {}

private:
    /// What the conductor track states.
    struct Beat {
        int numerator = 0;
        int denominator = 0;
        int clocksPerClick = 24;
        MidiTempo tempo = 1'500'000;

        void Follow(const Battuta& measure);
        bool operator==(const Beat&) const = default;
    };

    void WriteParts(const PlayedPart& conductor, std::span<const PlayedPart> parts);
    const PlayedPart* FindPlayed(const Spartito& part) const;

    std::vector<Ticks> m_measureStarts;
    std::vector<PlayedPart> m_partTable;
    Handle<const Spartito> m_conductor;
    DynamicVolumes m_dynamics{};
    std::array<int, kLetters> m_alterations{};

    // The song being written.
    Ticks m_firstMeasureLength = 0;
    const PlayedPart* m_current = nullptr;
    int m_voice = 0;
    VoiceWriter* m_track = nullptr;  ///< None while the conductor's track is written.
    Beat m_beat;
    bool m_firstConducted = false;
};

/// For playing: each note event also names its measure and its symbol. The song it writes is for `player`.
class VeltaSequencerWrite : public VeltaMidiWrite {
public:
    /// Sets the player's division to the score's.
    explicit VeltaSequencerWrite(Midi_player& player);

    void SetScorePosition(const Battuta& measure, Figura& note) override;
    void NoteOn(int channel, int key, int velocity) override;
    void NoteOff(int channel, int key, int velocity) override;
    /// The first tempo also becomes the player's.
    void Tempo(MidiTempo tempo) override;

private:
    void TagLastEvent();

    Midi_player& m_player;
    bool m_tempoSent = false;
    MeasurePosition m_measure = 0;
    Handle<DrawObject> m_note;
};

}  // namespace partora
