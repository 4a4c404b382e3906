/*
 * Gathers notes in two lists, all of them in m_notes and one entry for each class of chord tone in
 * m_pitchClasses, and compares them with the current chord table. The matches work on a copy whose
 * bass is moved to C, as in the templates, and answer an index into the table. A mark has no field
 * of its own: it is the interval number None, which MarkChordTones sets and Unmark looks for.
 * Notes come in through AddNote, which decides whether they enter the second list as well.
 */
#include "analysis/harmony/harmony_event.h"

#include "base/service.h"

#include <algorithm>

namespace partora::analysis {

namespace {

// An index found by a match names the same chord only until another set is made current.
const std::vector<Chord>& CurrentChords()
{
    return Use<ChordTable>().GetChords();
}

// Spelling counts: C sharp and D flat are different classes, though they sound alike.
bool SameClass(Pitch a, Pitch b)
{
    return a.letter == b.letter && a.accidental == b.accidental;
}

/// Whether one of the chord's notes has the pitch's letter and accidental.
bool InChord(const Chord& chord, Pitch pitch)
{
    return pitch.Sounds() && chord.pitchClasses[pitch.Position()];
}

/// Whether each of the chord's notes is among the event's.
bool WhollyPresent(const Chord& chord, const HarmonyEvent& event)
{
    // Looks at all notes, not only the chord tones, so a passing note can supply a class that the
    // chord needs.
    for (int position = 0; position < static_cast<int>(chord.pitchClasses.size()); ++position) {
        if (chord.pitchClasses[position] && !std::ranges::any_of(event.GetNotes(), [&](const AnNote& note) {
                return note.pitch.Sounds() && note.pitch.Position() == position;
            }))
            return false;
    }
    return true;
}

/// A foreign chord tone weighs so much that only an event of more than a hundred whole notes bears it.
const Fraction kForeignChordTone(100);

}  // namespace

void HarmonyEvent::AddNote(const AnNote& note)
{
    if (!note.pitch.Sounds() || note.pitch.letter == Letter::Placeholder)
        return;
    m_notes.push_back(note);
    if (IsChordTone(note))
        AddPitchClass(note);
}

void HarmonyEvent::AddPitchClass(const AnNote& note)
{
    const auto known =
        std::ranges::find_if(m_pitchClasses, [&](const AnNote& entry) { return SameClass(entry.pitch, note.pitch); });
    if (known == m_pitchClasses.end()) {
        m_pitchClasses.push_back(note);
        return;
    }
    // C4 of 1/8 followed by C3 of 1/8 leaves one entry, C3 of 1/4.
    known->duration += note.duration;
    known->pitch.octave = std::min(known->pitch.octave, note.pitch.octave);
}

void HarmonyEvent::AddAll(const HarmonyEvent& next)
{
    // Each note goes through AddNote again, so its interval decides anew whether it is a chord
    // tone. The other event must not be this one, as the list would grow while it is being read.
    for (const AnNote& note : next.m_notes)
        AddNote(note);
    duration += next.duration;
}

void HarmonyEvent::CopyFrom(const HarmonyEvent& other)
{
    m_notes.clear();
    m_pitchClasses.clear();
    for (const AnNote& note : other.m_notes)
        AddNote(note);
    // The time signature is not taken over; the event keeps its own.
    onset = other.onset;
    duration = other.duration;
    mark = other.mark;
}

void HarmonyEvent::TransposeEvent(FifthsInterval by)
{
    // Both lists move together, since HasPitchClass compares notes of the one with entries of the
    // other. Intervals stay as they are, and the marks with them.
    for (AnNote& note : m_notes)
        note.pitch = Transpose(note.pitch, by);
    for (AnNote& pitchClass : m_pitchClasses)
        pitchClass.pitch = Transpose(pitchClass.pitch, by);
}

std::optional<Pitch> HarmonyEvent::Bass() const
{
    if (m_notes.empty())
        return std::nullopt;
    // The first note needs no chord tone's class, but a lower one does: from E4, a passing D4 is
    // skipped and a chord tone C4 becomes the bass.
    Pitch bass = m_notes[0].pitch;
    for (const AnNote& note : m_notes) {
        if (IsBelow(note.pitch, bass) && HasPitchClass(note.pitch))
            bass = note.pitch;
    }
    return bass;
}

bool HarmonyEvent::HasPitchClass(Pitch pitch) const
{
    return std::ranges::any_of(m_pitchClasses, [&](const AnNote& entry) { return SameClass(entry.pitch, pitch); });
}

bool HarmonyEvent::HasNote(Pitch pitch) const
{
    return std::ranges::any_of(m_notes, [&](const AnNote& note) { return SameClass(note.pitch, pitch); });
}

std::optional<HarmonyEvent> HarmonyEvent::OnC() const
{
    const std::optional<Pitch> bass = Bass();
    if (!bass)
        return std::nullopt;
    HarmonyEvent moved = *this;
    moved.TransposeEvent(IntervalBetween(*bass, kMiddleC));
    return moved;
}

int HarmonyEvent::ExactMatch() const
{
    const std::optional<HarmonyEvent> q = OnC();
    if (!q)
        return -1;
    const std::vector<Chord>& chords = CurrentChords();
    for (int index = 0; index < std::ssize(chords); ++index) {
        // A class that the chord lacks sets the count back, so that the rest cannot make it up.
        int count = 0;
        // Three classes of which the first is foreign count -1, 0, 1 and so never reach 3.
        for (const AnNote& pitchClass : q->m_pitchClasses)
            count = InChord(chords[index], pitchClass.pitch) ? count + 1 : -1;
        const auto containers = static_cast<int>(chords[index].noteCount);
        if (count == containers && containers == std::ssize(q->m_pitchClasses))
            return index;
    }
    return -1;
}

int HarmonyEvent::SubsetMatch() const
{
    const std::optional<HarmonyEvent> q = OnC();
    if (!q)
        return -1;
    const std::vector<Chord>& chords = CurrentChords();
    int smallest = -1;
    for (int index = 0; index < std::ssize(chords); ++index) {
        const bool holdsAll = std::ranges::all_of(
            q->m_pitchClasses, [&](const AnNote& pitchClass) { return InChord(chords[index], pitchClass.pitch); });
        // On equal size the chord that comes earlier in the table stays.
        if (holdsAll && (smallest < 0 || chords[index].noteCount < chords[smallest].noteCount))
            smallest = index;
    }
    return smallest;
}

int HarmonyEvent::WeightedMatch() const
{
    const std::optional<HarmonyEvent> q = OnC();
    if (!q)
        return -1;
    Fraction total;
    for (const AnNote& note : q->m_notes)
        total += note.duration;

    const std::vector<Chord>& chords = CurrentChords();
    // Shares of the total are compared as times, so that an event of no length has none.
    Fraction least = total;
    int best = -1;
    for (int index = 0; index < std::ssize(chords); ++index) {
        Fraction foreign;
        for (const AnNote& note : q->m_notes) {
            if (InChord(chords[index], note.pitch))
                continue;
            // The class decides, not the single note: a note left by a second still weighs as a
            // chord tone if its class is among them.
            if (q->HasPitchClass(note.pitch)) {
                foreign = kForeignChordTone;
                break;
            }
            foreign += note.duration;
        }
        if (foreign < least && WhollyPresent(chords[index], *q)) {
            least = foreign;
            best = index;
        }
    }
    // Exactly a sixth is too much. Of a total of 12/16, a foreign 1/16 passes, as 6/16 is less
    // than 12/16, but 2/16 does not.
    return best >= 0 && least * 6 < total ? best : -1;
}

int HarmonyEvent::Recognize() const
{
    // The order matters, from strict to loose: the first match that finds a chord ends the search.
    for (const auto match : {&HarmonyEvent::ExactMatch, &HarmonyEvent::SubsetMatch, &HarmonyEvent::WeightedMatch}) {
        if (const int index = (this->*match)(); index >= 0)
            return index;
    }
    return -1;
}

bool HarmonyEvent::IsChordUnmarked() const
{
    HarmonyEvent marked;
    for (AnNote note : m_notes) {
        // Done on a copy of the note, so the event keeps its own marks while every note here
        // counts as a chord tone.
        note.interval.number = IntervalNumber::None;
        marked.AddNote(note);
    }
    return marked.ExactMatch() >= 0;
}

void HarmonyEvent::MarkChordTones()
{
    const int chord = WeightedMatch();
    if (chord < 0)
        return;
    // A found chord implies a bass, so OnC has a value. The copy is made once, before
    // AddPitchClass can let a lower note become the bass, and its notes have the same indices as
    // those of the event.
    const HarmonyEvent q = *OnC();
    for (std::size_t i = 0; i < m_notes.size(); ++i) {
        if (InChord(CurrentChords()[chord], q.m_notes[i].pitch)) {
            m_notes[i].interval.number = IntervalNumber::None;
            AddPitchClass(m_notes[i]);
        }
    }
}

void HarmonyEvent::Unmark()
{
    HarmonyEvent chord;
    for (const AnNote& note : m_notes) {
        if (note.interval.number == IntervalNumber::None)
            chord.AddNote(note);
    }
    chord.onset = onset;
    chord.duration = duration;
    if (chord.IsChord()) {
        // The collected chord has no measure of its own, and CopyFrom would overwrite this one
        // with its default.
        const int measure = mark;
        CopyFrom(chord);
        mark = measure;
    }
}

bool HarmonyEvent::CanMerge(const HarmonyEvent& next) const
{
    // Takes its event by value, so asking changes neither event. An event that is exactly a chord
    // with all its notes is first reduced to its marked ones, where those suffice; any other goes
    // in whole.
    const auto settled = [](HarmonyEvent event) {
        if (event.IsChordUnmarked())
            event.Unmark();
        return event;
    };
    HarmonyEvent merged = settled(*this);
    merged.AddAll(settled(next));
    return merged.IsChord();
}

std::string HarmonyEvent::Name() const
{
    const int chord = Recognize();
    return chord >= 0 ? CurrentChords()[chord].name : "?";
}

SymbolSet HarmonyEvent::TonalitySet() const
{
    SymbolSet set(TonalityAlphabet());
    set.mark = mark;
    set.onset = onset;
    set.duration = duration;
    const std::optional<Pitch> bass = Bass();
    const int chord = Recognize();
    if (!bass || chord < 0)
        return set;
    // The table gives tonics for a bass of C, so they move the opposite way to OnC: with D in the
    // bass, a listed G becomes A.
    const FifthsInterval fromC = IntervalBetween(kMiddleC, *bass);
    for (const auto& [tonic, mode] : CurrentChords()[chord].tonalities) {
        if (tonic.Sounds())
            set.AddByName(PitchClassText(Transpose(tonic, fromC)) + " " + mode);
    }
    return set;
}

}  // namespace partora::analysis
