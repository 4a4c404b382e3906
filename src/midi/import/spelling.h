/// Gives the keys of an imported measure their places on a treble staff, and their accidentals.
#pragma once

#include "midi/import/transcription.h"

namespace partora {

/// A black key is a flat when the key signature has that flat, else a sharp. Of two notes of a chord that fall on
/// one step, the second is left out.
void SpellNotes(ImportMeasure& measure);

}  // namespace partora
