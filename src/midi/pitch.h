/// Between steps of a treble staff, counted from its bottom line, and MIDI keys.
#pragma once

#include "symbols/transposition.h"

#include <array>

namespace partora {

constexpr int kLetters = 7;
constexpr int kSemitonesPerOctave = 12;
/// The step of key 0, a C.
constexpr int kStepOfLowestKey = -37;
constexpr std::array<int, kLetters> kSemitonesOfLetter{0, 2, 4, 5, 7, 9, 11};

/// 0 is C, 6 is B.
constexpr int LetterOfStep(int step)
{
    return ((step - kStepOfLowestKey) % kLetters + kLetters) % kLetters;
}

/// Of the unaltered note; it may lie outside the keyboard.
constexpr int KeyOfStep(int step)
{
    const int letter = LetterOfStep(step);
    return (step - kStepOfLowestKey - letter) / kLetters * kSemitonesPerOctave + kSemitonesOfLetter[letter];
}

/// A black key is on the step of the white key below it.
constexpr int StepOfKey(int key)
{
    constexpr std::array kLetterOfSemitone{0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    return kStepOfLowestKey + key / kSemitonesPerOctave * kLetters + kLetterOfSemitone[key % kSemitonesPerOctave];
}

/// The score's code of the major key with so many sharps, or flats when negative.
constexpr int KeyCodeOf(int sharps)
{
    return sharps >= 0 ? sharps : kLetters - sharps;
}

/// What a key signature does to a letter, in semitones.
inline int AlterationOfLetter(int keyCode, int letter)
{
    constexpr int kLettersFromEToC = 5;
    return KeyAlteration(keyCode, (letter + kLettersFromEToC) % kLetters);
}

}  // namespace partora
