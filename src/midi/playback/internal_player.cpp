/*
 * Decodes the bytes of a file into a song for the base player and shifts its tempo in steps while
 * it plays. The percentage sums up the steps since the last start or reset, while the base class
 * holds the tempo itself.
 */
#include "midi/playback/internal_player.h"

#include "midi/codec.h"

#include <thread>

namespace partora {
namespace {

constexpr int kPercentPerStep = 5;
constexpr std::chrono::seconds kStopGrace{1};

Midi_song LoadSong(std::string fileBytes)
{
    const Midi_decoder file(std::move(fileBytes));
    Midi_song song = file.Decode();
    // Refuses format 2, whose tracks are not played together.
    song.format = static_cast<int>(file.GetFormat());
    return song;
}

}  // namespace

Midi_internal_player::Midi_internal_player(std::string fileBytes) : Midi_player(LoadSong(std::move(fileBytes)))
{
    SetDefaultTempo(GetTempo());
}

void Midi_internal_player::Stop()
{
    const bool wasPlaying = GetState() != PlayerState::Stopped;
    SetState(PlayerState::Stopped);
    if (wasPlaying && HasThread())
        std::this_thread::sleep_for(kStopGrace);
    Midi_player::Stop();
}

void Midi_internal_player::Start(Ticks position)
{
    m_tempoPercent = 0;
    Play(position);
}

void Midi_internal_player::ResetTempo()
{
    RequestTempo(TempoAt(GetPosition()));
    m_tempoPercent = 0;
}

int Midi_internal_player::StepTempo(int direction)
{
    // A step is five per cent of the written tempo, rounded up. At 500000 it is 25000, so the
    // twentieth step faster would reach 0 and is refused, which leaves the figure at -95.
    const MidiTempo step = (TempoAt(GetPosition()) * kPercentPerStep + 99) / 100;
    const MidiTempo tempo = GetRequestedTempo() + direction * step;
    if (tempo > 0) {
        RequestTempo(tempo);
        m_tempoPercent += direction * kPercentPerStep;
    }
    return m_tempoPercent;
}

}  // namespace partora
