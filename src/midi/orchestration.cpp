/*
 * Copies the playback settings of the shown parts into rows, changes mute and solo there, and
 * writes them back. Rows and parts are matched by position alone, so the same parts must be shown,
 * in the same order, when the rows are applied.
 */
#include "midi/orchestration.h"

#include "midi/general_midi.h"
#include "midi/song.h"

namespace partora {

// The pointers refer to the score's own parts and last no longer than those do.
std::vector<Spartito*> GetShownParts(const ScoreContent& score)
{
    std::vector<Spartito*> shown;
    for (Spartito& part : score.parts) {
        if (part.shown)
            shown.push_back(&part);
    }
    return shown;
}

namespace {

constexpr int kNoProgram = -1;

// Builds fresh settings rather than editing the old. Without a program the code is -1 and the name
// empty, which Row::Of reads back as no program.
MidiInfo InfoOf(const Orchestration::Row& row, int index)
{
    MidiInfo midi;
    midi.SetName(row.program ? std::string(kGeneralMidiNames.at(*row.program)) + " " : "");
    midi.SetCode(row.program.value_or(kNoProgram));
    midi.SetChannel(row.channel);
    midi.SetVolume(row.volume);
    midi.mute = row.mute;
    midi.SetSolo(row.solo);
    midi.trackIndex = index;
    return midi;
}

}  // namespace

Orchestration Orchestration::Of(const ScoreContent& score)
{
    Orchestration orchestration{{}, score.dynamicVolumes};
    for (const Spartito* part : GetShownParts(score))
        orchestration.rows.push_back(Row::Of(*part));
    return orchestration;
}

void Orchestration::ApplyTo(ScoreContent& score) const
{
    const std::vector<Spartito*> shown = GetShownParts(score);
    // Shown parts beyond the last row keep their settings.
    for (int i = 0; i < std::min(std::ssize(shown), std::ssize(rows)); ++i)
        shown[i]->midi = InfoOf(rows[i], i);
    for (int level = 0; level < kDynamicLevels; ++level)
        score.SetDynamicVolume(level, dynamicVolumes[level]);
}

Orchestration::Row Orchestration::Row::Of(const Spartito& part)
{
    const MidiInfo& midi = part.midi;
    Row row{.partName = part.GetNome(),
            .channel = std::clamp(midi.GetChannel(), 0, kMidiChannels - 1),
            .volume = std::clamp(midi.GetVolume(), 0, kMidiDataMax),
            .mute = midi.mute,
            .solo = midi.GetSolo()};
    // A code of 0 is a real program too, so it counts only if it was set or a name goes with it.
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

// Several rows can be solo at once: the loop mutes only those that are not. Ending a solo leaves
// the others muted until they are toggled or PlayAll runs.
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
