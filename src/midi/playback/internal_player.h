/// Plays a MIDI file for the media player.
#pragma once

#include "midi/playback/player.h"

namespace partora {

class Midi_internal_player : public Midi_player {
public:
    /// Throws a `MidiError` when the bytes are no MIDI file.
    explicit Midi_internal_player(std::string fileBytes);
    ~Midi_internal_player() override { Midi_player::Stop(); }

    /// A player that was playing or paused lets a second pass before it waits for its thread.
    void Stop() override;
    void Start(Ticks position = 0);
    using Midi_player::GetLength;
    using Midi_player::GetPosition;

    /// By how much the beat is longer than written. Each step is five per cent, and answers the new figure.
    int GetTempoPercent() const { return m_tempoPercent; }
    int SlowDown() { return StepTempo(1); }
    int SpeedUp() { return StepTempo(-1); }
    /// Back to the file's own tempo, from the next chunk on.
    void ResetTempo();

private:
    int StepTempo(int direction);

    int m_tempoPercent = 0;
};

}  // namespace partora
