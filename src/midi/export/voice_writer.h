/// One voice of a part as one MIDI track.
#pragma once

#include "midi/export/midi_write.h"

namespace partora {

Ticks TicksOf(const Battuta& measure);
Ticks TicksOf(const Figura& figure, const Battuta& measure);

/// What the voices of a part need of one of its measures, read once for all of them.
struct PlayedMeasure {
    const Battuta* measure = nullptr;
    Ticks length = 0;
    int sharps = 0;
    std::array<const Layer*, kMostLayers> voices{};  ///< Null where the voice has nothing.
};

std::vector<PlayedMeasure> ReadMeasures(const PlayedPart& part, Ticks firstMeasureLength);

/// Voices count from 0. A note that does not fit into its measure is left out, with all that follow it there.
void WriteVoice(VeltaMidiWrite& writer, const PlayedPart& part, std::span<const PlayedMeasure> measures, int voice,
                const DynamicVolumes& dynamics);

}  // namespace partora
