/// A note or rest as the analysis sees it, and its text form "A5,1/2," that queries and the database hold.
#pragma once

#include "analysis/values/fraction.h"
#include "analysis/values/pitch.h"

#include <string>
#include <string_view>

namespace partora::analysis {

struct AnNote {
    Pitch pitch;
    /// 0 for a grace note and for the notes of a chord below its top, which all come before the note that lasts.
    Fraction duration;
    Fraction onset;    ///< From the start of its measure.
    int measure = -1;  ///< -1 until it is placed.
    std::string text;  ///< A figure of the bass, or a label.
    /// From the note before, where a representation of steps between notes reads one back as a note.
    Interval interval;

    /// A text of more than 19 characters is not taken, and then the answer is 0; otherwise it is the length taken
    /// plus one.
    int SetText(std::string_view newText);
    /// Whether it belongs to the melody: rests and the lower notes of chords do not.
    bool Counts() const { return !duration.IsZero() && !pitch.IsRest(); }
};

/// Reads whatever it is given. A note without a duration gets -1/1, which counts but equals no real duration.
AnNote ParseNote(std::string_view text);
std::string NoteText(const AnNote& note);

/// "Bb", without the octave.
std::string PitchClassText(Pitch pitch);
/// The text form with an interval after the pitch, as in "3Maj<,0/1,".
std::string NoteText(Pitch pitch, Interval interval, RawRatio duration, std::string_view text);

}  // namespace partora::analysis
