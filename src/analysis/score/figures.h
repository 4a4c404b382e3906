/// Where the analysis's values meet single figures and measures of the score.
#pragma once

#include "analysis/values/an_key_signature.h"
#include "analysis/values/fraction.h"
#include "core/score/battuta.h"
#include "symbols/pausa.h"

#include <span>

namespace partora::analysis {

/// Of the first staff.
AnKeySignature KeyOf(const Battuta& measure);

/// The written one; quarter tones count as naturals.
Accidental NoteAccidental(const Figura& note);
/// Empty when it has none.
std::string AnnotationOf(const Figura& figure);
/// An empty text attaches nothing.
void Annotate(Figura& figure, const std::string& text);

/// A note of that value on the bottom line, by the table of values: a plain value is its own class, three halves of
/// one that class with a dot, and anything else a quarter.
std::unique_ptr<Nota> NewNote(Fraction value);
/// A rest of that value, by the same table.
std::unique_ptr<Pausa> NewRest(Fraction value);
/// Gives the note the sign of the accidental; an unset one gives none.
void SetAccidental(Nota& note, Accidental accidental);

/// Appends a note or a chord of a plain or dotted value, on the first staff. Each pitch shows its accidental unless
/// that is unset; of several pitches on one staff step only the first is written.
Nota& AddNotes(Battuta& measure, int layer, std::span<const Pitch> pitches, Fraction value);
/// The same, always as a chord, also of one note.
Nota& AddChord(Battuta& measure, int layer, std::span<const Pitch> pitches, Fraction value);
/// Appends a rest of a plain value.
Figura& AddRest(Battuta& measure, int layer, Fraction value);
/// What the figures under a bracket of that number last, for each whole note that they are written as.
Fraction TupletRatio(int number, RawRatio timeSignature);
/// The written value, and the ratio of the bracket that makes it last the duration when it is read. The bracket's
/// number is the ratio's denominator.
TupletSplit SplitReadableTuplet(Fraction duration, RawRatio timeSignature);
/// Plain values that add up to the duration. A whole rest always fills its measure, so elsewhere there are halves.
std::vector<Fraction> RestValues(Fraction duration, RawRatio timeSignature);

}  // namespace partora::analysis
