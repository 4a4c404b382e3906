/// Writes a song track by track, as time passes.
#pragma once

#include "midi/song.h"

namespace partora {

/// Every event goes to the end of the current track, at the current time. Each number that goes into a data byte is
/// cut to its low 8 bits.
class Midi_symbolic_interface {
public:
    virtual ~Midi_symbolic_interface() = default;

    /// Empties the song and gives it `trackCount` empty tracks. The first argument means nothing; `context` is kept
    /// for the writer that derives from this.
    void Init(int flag, std::size_t trackCount, std::int32_t context);
    std::int32_t GetContext() const { return m_context; }
    /// The first call starts on the first track, each later one on the next, at time 0. Throws when there is no
    /// track left.
    void NextTrack(std::size_t expectedEvents = 0);
    std::size_t GetCurrentTrack() const { return m_track; }
    void AdvanceTime(Ticks ticks) { m_time += ticks; }
    Ticks GetTime() const { return m_time; }

    virtual void NoteOn(int channel, int key, int velocity);
    virtual void NoteOff(int channel, int key, int velocity);
    virtual void Tempo(MidiTempo tempo);
    void ProgramChange(int channel, int program);
    void SetVolume(int channel, int volume);
    void TimeSignature(int numerator, int denominator, int clocksPerClick, int thirtySecondsPerQuarter);
    void KeySignature(int sharps, int mode);
    void EndOfTrack();

    Midi_song& GetSong() { return m_song; }

protected:
    Midi_track& CurrentTrack() { return m_song.tracks.at(m_track); }
    Midi_struct& LastEvent() { return CurrentTrack().back(); }
    /// Empties a track that is done with, and gives its memory to the next one.
    void ReuseTrack(Midi_track& track);

private:
    void Append(MidiType type, int channel, std::initializer_list<int> bytes);
    void Append(Meta type, std::initializer_list<int> bytes);

    void Append(Midi_struct event);

    Midi_song m_song;
    Midi_track m_spare;
    std::int32_t m_context = 0;
    std::size_t m_track = 0;
    Ticks m_time = 0;
    bool m_isFirstTrack = true;
};

}  // namespace partora
