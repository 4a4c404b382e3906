#include "analysis/harmony/harmony_event.h"

#include "base/service.h"

#include <algorithm>

namespace partora::analysis {

namespace {

bool Includes(const PitchClasses& whole, const PitchClasses& part)
{
    return (part & ~whole).none();
}

const std::vector<Chord>& CurrentChords()
{
    return Use<ChordTable>().GetChords();
}

}  // namespace

void HarmonyEvent::AddNote(const Note& note)
{
    if (note.pitch.Sounds() && note.pitch.letter != Letter::Placeholder)
        m_notes.push_back(note);
}

void HarmonyEvent::AddAll(const HarmonyEvent& next)
{
    m_notes.insert(m_notes.end(), next.m_notes.begin(), next.m_notes.end());
    duration += next.duration;
}

void HarmonyEvent::CopyFrom(const HarmonyEvent& other)
{
    m_notes.clear();
    for (const Note& note : other.m_notes)
        AddNote(note);
    onset = other.onset;
    duration = other.duration;
    mark = other.mark;
}

void HarmonyEvent::TransposeEvent(FifthsInterval by)
{
    for (Note& note : m_notes)
        note.pitch = Transpose(note.pitch, by);
}

std::optional<Pitch> HarmonyEvent::Bass() const
{
    if (m_notes.empty())
        return std::nullopt;
    PitchClasses chordTones;
    for (const Note& note : m_notes) {
        if (!note.passing)
            chordTones.set(note.pitch.Position());
    }
    Pitch bass = m_notes[0].pitch;
    for (const Note& note : m_notes) {
        if (chordTones[note.pitch.Position()])
            bass = std::min(bass, note.pitch);
    }
    return bass;
}

bool HarmonyEvent::HasPitchClass(Pitch pitch) const
{
    return std::ranges::any_of(m_notes, [&](const Note& note) {
        return !note.passing && note.pitch.letter == pitch.letter && note.pitch.accidental == pitch.accidental;
    });
}

bool HarmonyEvent::HasNote(Pitch pitch) const
{
    return std::ranges::any_of(m_notes, [&](const Note& note) {
        return note.pitch.letter == pitch.letter && note.pitch.accidental == pitch.accidental;
    });
}

HarmonyEvent::Shape HarmonyEvent::GetShape() const
{
    const FifthsInterval ontoC = IntervalBetween(Bass().value_or(kMiddleC), kMiddleC);
    Shape shape;
    for (const Note& note : m_notes) {
        const int position = shape.positions.emplace_back(Transpose(note.pitch, ontoC).Position());
        shape.all.set(position);
        if (!note.passing)
            shape.chordTones.set(position);
    }
    return shape;
}

const Chord* HarmonyEvent::ExactMatch() const
{
    const PitchClasses tones = GetShape().chordTones;
    for (const Chord& chord : CurrentChords()) {
        if (tones.any() && chord.noteCount == tones.count() && Includes(chord.pitchClasses, tones))
            return &chord;
    }
    return nullptr;
}

const Chord* HarmonyEvent::SubsetMatch() const
{
    if (m_notes.empty())
        return nullptr;
    const PitchClasses tones = GetShape().chordTones;
    const Chord* smallest = nullptr;
    for (const Chord& chord : CurrentChords()) {
        if (Includes(chord.pitchClasses, tones) && (!smallest || chord.noteCount < smallest->noteCount))
            smallest = &chord;
    }
    return smallest;
}

const Chord* HarmonyEvent::WeightedMatch() const
{
    const Shape shape = GetShape();
    Fraction total;
    for (const Note& note : m_notes)
        total += note.duration;

    const Chord* best = nullptr;
    Fraction leastForeign = total / 6;
    for (const Chord& chord : CurrentChords()) {
        if (!Includes(chord.pitchClasses, shape.chordTones) || !Includes(shape.all, chord.pitchClasses))
            continue;
        Fraction foreign;
        for (std::size_t i = 0; i < m_notes.size(); ++i) {
            if (!chord.pitchClasses[shape.positions[i]])
                foreign += m_notes[i].duration;
        }
        if (foreign < leastForeign) {
            leastForeign = foreign;
            best = &chord;
        }
    }
    return best;
}

const Chord* HarmonyEvent::Recognize() const
{
    for (const auto match : {&HarmonyEvent::ExactMatch, &HarmonyEvent::SubsetMatch, &HarmonyEvent::WeightedMatch}) {
        if (const Chord* chord = (this->*match)())
            return chord;
    }
    return nullptr;
}

void HarmonyEvent::MarkChordTones()
{
    const Chord* chord = WeightedMatch();
    if (!chord)
        return;
    const Shape shape = GetShape();
    for (std::size_t i = 0; i < m_notes.size(); ++i) {
        if (chord->pitchClasses[shape.positions[i]])
            m_notes[i].passing = false;
    }
}

HarmonyEvent HarmonyEvent::WithoutMarks() const
{
    HarmonyEvent unmarked = *this;
    for (Note& note : unmarked.m_notes)
        note.passing = false;
    return unmarked;
}

void HarmonyEvent::Unmark()
{
    HarmonyEvent chord = *this;
    std::erase_if(chord.m_notes, [](const Note& note) { return note.passing; });
    if (chord.IsChord())
        m_notes = std::move(chord.m_notes);
}

bool HarmonyEvent::CanMerge(const HarmonyEvent& next) const
{
    // An event that would be exactly a chord if every note were a chord tone joins with its chord tones alone.
    const auto settled = [](HarmonyEvent event) {
        if (event.IsChordUnmarked())
            event.Unmark();
        return event;
    };
    HarmonyEvent merged = settled(*this);
    merged.AddAll(settled(next));
    return merged.Recognize() != nullptr;
}

std::string HarmonyEvent::Name() const
{
    const Chord* chord = Recognize();
    return chord ? chord->name : "?";
}

SymbolSet HarmonyEvent::TonalitySet() const
{
    SymbolSet set(TonalityAlphabet());
    set.mark = mark;
    set.onset = onset;
    set.duration = duration;
    if (const Chord* chord = Recognize()) {
        const FifthsInterval fromC = IntervalBetween(kMiddleC, *Bass());
        for (const auto& [tonic, mode] : chord->tonalities)
            set.AddByName(PitchClassText(Transpose(tonic, fromC)) + " " + mode);
    }
    return set;
}

}  // namespace partora::analysis
