/*
 * Puts a measure's keys on staff steps, then picks the accidentals to write. Steps come first,
 * since chords are ordered and thinned by them and a dropped note must not affect later signs.
 * Signs in force restart from the key signature in each measure.
 */
#include "midi/import/spelling.h"

#include "midi/pitch.h"

#include <algorithm>
#include <utility>

namespace partora {
namespace {

constexpr int kSteps = StepOfKey(kMidiDataMax) - kStepOfLowestKey + 1;

// With one flat, key 70 moves up to B as a flat; key 68 stays on G as a sharp.
int SpelledStep(int key, int sharps)
{
    const int step = StepOfKey(key);
    const bool isFlat = KeyOfStep(step) != key && AlterationOfLetter(KeyCodeOf(sharps), LetterOfStep(step + 1)) < 0;
    return isFlat ? step + 1 : step;
}

/// A musician holds an accidental on its own step, playback in every octave; a sign is written when either would err.
class SignsInForce {
public:
    explicit SignsInForce(int sharps)
    {
        for (int letter = 0; letter < kLetters; ++letter)
            m_byLetter[letter] = AlterationOfLetter(KeyCodeOf(sharps), letter);
        for (int i = 0; i < kSteps; ++i)
            m_byStep[i] = m_byLetter[i % kLetters];
    }

    // Both memories take the new alteration even when no sign results. In C major, F sharp and
    // then F natural an octave lower give heard 1 and read 0, so the natural is written.
    Kind SignFor(const ImportNote& note)
    {
        const int alteration = note.key - KeyOfStep(note.step);
        const int heard = std::exchange(m_byLetter[LetterOfStep(note.step)], alteration);
        const int read = std::exchange(m_byStep[note.step - kStepOfLowestKey], alteration);
        if (heard == alteration && read == alteration)
            return Kind::None;
        return alteration == 0 ? Kind::Bequadro : alteration > 0 ? Kind::Diesis : Kind::Bemolle;
    }

private:
    std::array<int, kLetters> m_byLetter{};
    std::array<int, kSteps> m_byStep{};
};

}  // namespace

void SpellNotes(ImportMeasure& measure)
{
    SignsInForce inForce(measure.sharps);
    for (ImportFigure& figure : measure.figures) {
        std::vector<ImportNote>& notes = figure.notes;
        for (ImportNote& note : notes)
            note.step = SpelledStep(note.key, measure.sharps);
        if (figure.IsChord()) {
            // Stable, so the note that came first in the figure survives on a shared step.
            std::ranges::stable_sort(notes, {}, &ImportNote::step);
            const auto onOneStep = [](const ImportNote& a, const ImportNote& b) { return a.step == b.step; };
            notes.erase(std::unique(notes.begin(), notes.end(), onOneStep), notes.end());
        }
        for (ImportNote& note : notes)
            note.accidental = inForce.SignFor(note);
    }
}

}  // namespace partora
