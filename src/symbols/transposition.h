/// Pitch arithmetic on the line of fifths, where the letter and the accidental of a note follow from the interval.
#pragma once

#include "symbols/nota.h"

namespace partora {

/// Sharps are positive, flats negative.
int KeyToFifths(int key);
/// +1 when the key sharpens the letter, -1 when it flattens it. Letters count from E.
int KeyAlteration(int key, int letter);

/// Follows the accidentals through one layer of a measure, to tell what each note sounds.
class AccidentalsInForce {
public:
    explicit AccidentalsInForce(int key) : m_key(key) {}

    /// In semitones, after taking in the note's own accidentals.
    int Read(const Nota& note, int letter);
    /// Gives the note the accidentals that it needs to sound `semitones`, and keeps a reminder that it had.
    void Write(Nota& note, int letter, int semitones);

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

/// Transposes the notes of one layer of a measure, in their order.
class NoteTransposer {
public:
    NoteTransposer(Kind clef, int oldKey, int newKey, Interval interval);
    /// For the notes after a clef within the measure.
    void SetClef(Kind clef);
    void Transpose(Nota& note);

private:
    int m_clefOffset;
    Interval m_interval;
    AccidentalsInForce m_old;
    AccidentalsInForce m_new;
};

}  // namespace partora
