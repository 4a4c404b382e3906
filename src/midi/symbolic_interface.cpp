/*
 * Turns calls such as `NoteOn` into events that carry the current track and time, and appends them
 * to the song. The order of calls is `Init` for the tracks, `NextTrack` before the events of each,
 * and `AdvanceTime` between events that are not simultaneous. `ReuseTrack` passes a finished
 * track's memory through `m_spare` to a later `NextTrack`.
 */
#include "midi/symbolic_interface.h"

#include "midi/midi_error.h"

#include <bit>
#include <utility>

namespace partora {

void Midi_symbolic_interface::Init(int /*flag*/, std::size_t trackCount, std::int32_t context)
{
    // Without this, `resize` would keep the events of tracks already there.
    m_song.tracks.clear();
    m_song.tracks.resize(trackCount);
    m_context = context;
}

void Midi_symbolic_interface::NextTrack(std::size_t expectedEvents)
{
    // `m_track` is 0 before the first call too, so a flag tells that call apart. A failure throws
    // before anything has changed.
    const std::size_t next = m_isFirstTrack ? 0 : m_track + 1;
    if (next >= m_song.tracks.size())
        throw MidiError("Can't add new track !");
    m_isFirstTrack = false;
    m_track = next;
    m_time = 0;
    Midi_track& track = CurrentTrack();
    // Only an empty track takes the spare memory, as the assignment would discard its events.
    if (track.empty() && m_spare.capacity() > track.capacity())
        track = std::exchange(m_spare, {});
    track.reserve(expectedEvents);
}

void Midi_symbolic_interface::ReuseTrack(Midi_track& track)
{
    // Clearing keeps the capacity, which is what the move hands on.
    track.clear();
    m_spare = std::move(track);
}

void Midi_symbolic_interface::NoteOn(int channel, int key, int velocity)
{
    Append(MidiType::NoteOn, channel, {key, velocity});
}

void Midi_symbolic_interface::NoteOff(int channel, int key, int velocity)
{
    Append(MidiType::NoteOff, channel, {key, velocity});
}

void Midi_symbolic_interface::ProgramChange(int channel, int program)
{
    Append(MidiType::ProgramChange, channel, {program});
}

void Midi_symbolic_interface::SetVolume(int channel, int volume)
{
    Append(MidiType::ControlChange, channel, {static_cast<int>(Controller::Volume), volume});
}

void Midi_symbolic_interface::Tempo(MidiTempo tempo)
{
    // Highest byte first; each is cut to 8 bits when stored, so 500000 becomes 07 A1 20.
    Append(Meta::Tempo, {tempo >> 16, tempo >> 8, tempo});
}

void Midi_symbolic_interface::TimeSignature(int numerator, int denominator, int clocksPerClick,
                                            int thirtySecondsPerQuarter)
{
    // The event holds the denominator as a power of two: for 6/8, the bit width of 8 is 4, so 3 is
    // stored.
    const int exponent = static_cast<int>(std::bit_width(static_cast<unsigned>(denominator))) - 1;
    Append(Meta::TimeSignature, {numerator, exponent, clocksPerClick, thirtySecondsPerQuarter});
}

void Midi_symbolic_interface::KeySignature(int sharps, int mode)
{
    Append(Meta::KeySignature, {sharps, mode});
}

void Midi_symbolic_interface::EndOfTrack()
{
    Append(Meta::EndOfTrack, {});
}

void Midi_symbolic_interface::Append(MidiType type, int channel, std::initializer_list<int> bytes)
{
    Append(Midi_struct::Message(m_time, type, channel, bytes));
}

void Midi_symbolic_interface::Append(Meta type, std::initializer_list<int> bytes)
{
    Append(Midi_struct::MetaEvent(m_time, type, bytes));
}

void Midi_symbolic_interface::Append(Midi_struct event)
{
    // Every event passes here; until now its track is `kNoTrack`.
    event.track = static_cast<std::uint8_t>(m_track);
    CurrentTrack().push_back(std::move(event));
}

}  // namespace partora
