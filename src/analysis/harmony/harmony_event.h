/// The notes that sound together over a stretch of time, and the chord of the current table that they make.
#pragma once

#include "analysis/harmony/chord_table.h"
#include "analysis/harmony/symbol_set.h"

namespace partora::analysis {

class HarmonyEvent {
public:
    struct Note {
        Pitch pitch;
        Fraction duration;
        /// A note that its voice leaves by step may only be passing, and at first is not taken for a chord tone.
        bool passing = false;
    };

    /// Rests are left out.
    void AddNote(const Note& note);
    /// Takes the notes and the time of the event that follows.
    void AddAll(const HarmonyEvent& next);
    /// Becomes a copy of the other event: its notes, onset, duration and measure.
    void CopyFrom(const HarmonyEvent& other);
    const std::vector<Note>& GetNotes() const { return m_notes; }
    void TransposeEvent(FifthsInterval by);
    /// The lowest chord tone, unless the first note is lower still.
    std::optional<Pitch> Bass() const;
    /// Whether a chord tone, or any note, has the pitch's letter and accidental; octaves do not count.
    bool HasPitchClass(Pitch pitch) const;
    bool HasNote(Pitch pitch) const;

    /// The first chord that has just the event's chord tones; null when there is none.
    const Chord* ExactMatch() const;
    /// The smallest chord that has them all.
    const Chord* SubsetMatch() const;
    /// The chord that is wholly present, and leaves the least time, under a sixth, to passing notes outside it.
    const Chord* WeightedMatch() const;
    /// The first of those three that finds one.
    const Chord* Recognize() const;
    bool IsChord() const { return Recognize() != nullptr; }
    /// Whether the event would be exactly a chord if every note were a chord tone.
    bool IsChordUnmarked() const { return WithoutMarks().ExactMatch() != nullptr; }

    /// Takes the passing notes that belong to the chord for chord tones.
    void MarkChordTones();
    /// Keeps only the chord tones, if they make a chord by themselves.
    void Unmark();
    bool CanMerge(const HarmonyEvent& next) const;

    /// The figure of its chord, or "?".
    std::string Name() const;
    SymbolSet TonalitySet() const;

    int mark = 0;  ///< The index of its measure.
    RawRatio timeSignature;
    Fraction onset;
    Fraction duration;

private:
    /// Where each note lies on the line of fifths once the bass has been moved to C.
    struct Shape {
        std::vector<int> positions;
        PitchClasses all;
        PitchClasses chordTones;
    };

    Shape GetShape() const;
    HarmonyEvent WithoutMarks() const;

    std::vector<Note> m_notes;
};

}  // namespace partora::analysis
