/// Writes a song track by track, as time passes.
#pragma once

#include "midi/song.h"

namespace partora {

/// Every event goes to the end of the current track, at the current time.
class Midi_symbolic_interface {
public:
    virtual ~Midi_symbolic_interface() = default;

    /// Opens a new track at time 0.
    void NextTrack(std::size_t expectedEvents = 0);
    void AdvanceTime(Ticks ticks) { m_time += ticks; }
    Ticks GetTime() const { return m_time; }

    virtual void NoteOn(int channel, int key, int velocity);
    virtual void NoteOff(int channel, int key, int velocity);
    void ProgramChange(int channel, int program);
    void SetVolume(int channel, int volume);
    void Tempo(MidiTempo tempo);
    void TimeSignature(int numerator, int denominator, int clocksPerClick, int thirtySecondsPerQuarter);
    void KeySignature(int sharps, int mode);
    void EndOfTrack();

    Midi_song& GetSong() { return m_song; }

protected:
    Midi_struct& LastEvent() { return m_song.tracks.back().back(); }
    /// Empties a track that is done with, and gives its memory to the next one.
    void ReuseTrack(Midi_track& track);

private:
    void Append(MidiType type, int channel, std::initializer_list<int> bytes);
    void Append(Meta type, std::initializer_list<int> bytes);

    Midi_song m_song;
    Midi_track m_spare;
    Ticks m_time = 0;
};

}  // namespace partora
