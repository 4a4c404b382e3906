/// A MIDI stream that is heard: FluidSynth, with the machine's General MIDI sound font, into the sound output.
#pragma once

#include "midi/playback/midi_output.h"

namespace partora {

/// Null without a sound device or a sound font. The stream follows `volume`, which must outlive it.
std::unique_ptr<MidiStream> OpenSynthesiser(const std::atomic<int>& volume);

}  // namespace partora
