/// The notes that sound together over a stretch of time, and the chord of the current table that they make.
#pragma once

#include "analysis/harmony/chord_table.h"
#include "analysis/harmony/symbol_set.h"

namespace partora::analysis {

class HarmonyEvent {
public:
    /// A note that its voice leaves by a second may only be passing, and is no chord tone until it is marked as one.
    static bool IsChordTone(const AnNote& note) { return note.interval.number != IntervalNumber::Second; }

    /// Rests, and notes without a letter, are left out.
    void AddNote(const AnNote& note);
    /// Counts the note's letter and accidental among the chord tones: a class that is there already lasts longer
    /// and takes the lower octave.
    void AddPitchClass(const AnNote& note);
    /// Takes the notes and the time of the event that follows.
    void AddAll(const HarmonyEvent& next);
    /// Becomes a copy of the other event: its notes, onset, duration and measure.
    void CopyFrom(const HarmonyEvent& other);
    const std::vector<AnNote>& GetNotes() const { return m_notes; }
    /// One for each letter and accidental among the chord tones, in the order in which they came.
    const std::vector<AnNote>& GetPitchClasses() const { return m_pitchClasses; }
    void TransposeEvent(FifthsInterval by);
    /// The first note, or a lower chord tone.
    std::optional<Pitch> Bass() const;
    /// Whether a chord tone, or any note, has the pitch's letter and accidental; octaves do not count.
    bool HasPitchClass(Pitch pitch) const;
    bool HasNote(Pitch pitch) const;

    /// These answer the index of a chord in the current table, or -1.
    /// The first chord that has just the event's chord tones.
    int ExactMatch() const;
    /// The smallest chord that has them all.
    int SubsetMatch() const;
    /// The chord that is wholly present, and leaves the least time, under a sixth, to passing notes outside it.
    int WeightedMatch() const;
    /// The first of those three that finds one.
    int Recognize() const;
    bool IsChord() const { return Recognize() >= 0; }
    /// Whether the event would be exactly a chord if every note were a marked chord tone.
    bool IsChordUnmarked() const;

    /// Marks the notes that belong to its chord as chord tones.
    void MarkChordTones();
    /// Keeps only the marked chord tones, if they make a chord by themselves.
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
    /// A copy with its bass moved to C; none without a bass.
    std::optional<HarmonyEvent> OnC() const;

    std::vector<AnNote> m_notes;
    std::vector<AnNote> m_pitchClasses;
};

}  // namespace partora::analysis
