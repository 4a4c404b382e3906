/// The two fonts in which the music analysis shows a query: its text, drawn as any other, is a line of music.
#pragma once

#include "truetype.h"

namespace partora::fonts {

/// Every glyph carries its own piece of the staff.
TrueTypeFont MakeMelodyFont();
TrueTypeFont MakeRhythmFont();

}  // namespace partora::fonts
