#include "midi/symbolic_interface.h"

#include <bit>
#include <utility>

namespace partora {

void Midi_symbolic_interface::NextTrack(std::size_t expectedEvents)
{
    m_song.tracks.emplace_back(std::exchange(m_spare, {})).reserve(expectedEvents);
    m_time = 0;
}

void Midi_symbolic_interface::ReuseTrack(Midi_track& track)
{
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
    Append(Meta::Tempo, {tempo >> 16, tempo >> 8, tempo});
}

void Midi_symbolic_interface::TimeSignature(int numerator, int denominator, int clocksPerClick,
                                            int thirtySecondsPerQuarter)
{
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
    m_song.tracks.back().push_back(Midi_struct::Message(m_time, type, channel, bytes));
}

void Midi_symbolic_interface::Append(Meta type, std::initializer_list<int> bytes)
{
    m_song.tracks.back().push_back(Midi_struct::MetaEvent(m_time, type, bytes));
}

}  // namespace partora
