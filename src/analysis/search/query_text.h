/// A query as the user builds it by clicking, and how it looks in the two notation fonts.
#pragma once

#include "analysis/search/query_glyphs.h"

#include <string>

namespace partora::analysis {

class an_voice;

/// Appends a staff with the voice's pitches from G3 to C6, in the melody font.
void PitchGlyphText(const an_voice& voice, std::string& text);
/// Appends the voice's durations, dotted and tied as they need, in the rhythm font.
void RhythmGlyphText(const an_voice& voice, std::string& text);
/// The same for a query in its text form.
std::string PitchGlyphText(std::string_view query);
std::string RhythmGlyphText(std::string_view query);

/// A glyph text as it must be handed to a text renderer.
std::string Drawable(std::string glyphs);

/// The query with a dot on its last note, unless that has one or is no plain value.
std::string DotLastNote(std::string_view query);
/// The query with its last note joined to the one before.
std::string TieLastNote(std::string_view query);

}  // namespace partora::analysis
