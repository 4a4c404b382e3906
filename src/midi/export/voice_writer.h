/// One voice of a part as one MIDI track.
#pragma once

#include "midi/export/midi_write.h"

namespace partora {

Ticks TicksOf(const Battuta& measure);
Ticks TicksOf(const Figura& figure, const Battuta& measure);

/// Voices count from 0. A note that does not fit into its measure is left out, with all that follow it there.
void WriteVoice(VeltaMidiWrite& writer, const PlayedPart& part, int voice, Ticks firstMeasureLength,
                const DynamicVolumes& dynamics);

}  // namespace partora
