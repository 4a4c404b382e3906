/// Pitch arithmetic on the line of fifths, where the letter and the accidental of a note follow from the interval.
#pragma once

#include "symbols/nota.h"

namespace partora {

/// Sharps are positive, flats negative.
int KeyToFifths(int key);
/// +1 when the key sharpens the letter, -1 when it flattens it. Letters count from E.
int KeyAlteration(int key, int letter);

/// What accidentals do to a letter: whole semitones, and perhaps a quarter tone more or less.
struct Alteration {
    int semitones = 0;
    int quarter = 0;  ///< +1, -1 or 0

    bool operator==(const Alteration&) const = default;
};

/// Follows the accidentals through one layer of a measure, to tell what each note sounds. A quarter-tone accidental
/// holds for its own note only.
class AccidentalsInForce {
public:
    explicit AccidentalsInForce(int key) : m_key(key) {}

    /// After taking in the note's own accidentals.
    Alteration Read(const Nota& note, int letter);
    /// Gives the note the accidentals that it needs to sound so, and keeps a reminder that it had.
    void Write(Nota& note, int letter, Alteration alteration);

private:
    int m_key;
    std::array<std::optional<int>, 7> m_written;
};

struct Interval {
    int semitones = 0;  ///< 0 to 12
    bool up = true;

    /// 12 stands for the octave.
    int GetFifths() const;
};

/// Keeps the mode. Keys of five to seven flats become sharp keys when `preferSharps`.
int TransposeKey(int key, Interval interval, bool preferSharps);

/// Transposes the notes of one layer of a measure, in their order. The notes are spelt in the new key, also where
/// the key has gone round the circle of fifths to the other side.
class NoteTransposer {
public:
    NoteTransposer(Kind clef, int oldKey, int newKey, Interval interval);
    /// For the notes after a clef within the measure.
    void SetClef(Kind clef);
    /// For the notes after a key signature within the measure: the accidentals written before it no longer hold.
    void SetKeys(int oldKey, int newKey);
    void Transpose(Nota& note);

private:
    int m_clefOffset;
    Interval m_interval;
    int m_fifths;
    AccidentalsInForce m_old;
    AccidentalsInForce m_new;
};

}  // namespace partora
