#include "midi/orchestration.h"

#include "midi/song.h"

namespace partora {

Orchestration::Row Orchestration::Row::Of(const Spartito& part)
{
    const MidiInfo& midi = part.midi;
    Row row{.partName = part.GetNome(),
            .channel = std::clamp(midi.GetChannel(), 0, kMidiChannels - 1),
            .volume = std::clamp(midi.GetVolume(), 0, kMidiDataMax),
            .mute = midi.mute,
            .solo = midi.GetSolo()};
    if (midi.GetCode() >= 0 && (midi.IsCodeSet() || !midi.GetName().empty()))
        row.program = std::min(midi.GetCode(), kMidiDataMax);
    return row;
}

void Orchestration::ToggleMute(std::size_t row)
{
    Row& toggled = rows[row];
    toggled.mute = !toggled.mute;
    if (toggled.mute)
        toggled.solo = false;
    toggled.status = toggled.mute ? Status::Mute : Status::Play;
}

void Orchestration::ToggleSolo(std::size_t row)
{
    Row& toggled = rows[row];
    toggled.solo = !toggled.solo;
    if (!toggled.solo) {
        toggled.status = Status::Play;
        return;
    }
    toggled.mute = false;
    for (Row& other : rows) {
        if (!other.solo) {
            other.mute = true;
            other.status = Status::Mute;
        }
    }
    toggled.status = Status::Solo;
}

void Orchestration::PlayAll()
{
    for (Row& row : rows) {
        row.mute = row.solo = false;
        row.status = Status::Play;
    }
}

}  // namespace partora
