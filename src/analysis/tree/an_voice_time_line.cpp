// Keeps the notes of a voice and its measures in step.
#include "analysis/tree/an_voice.h"

#include "analysis/rules/rule_nodes.h"

#include <algorithm>

namespace partora::analysis {

namespace {

Fraction Excess(Fraction content, Fraction length)
{
    return content > length ? content - length : 0;
}

Fraction TimeTaken(const AnNote& note)
{
    return std::max(note.duration, Fraction());
}

}  // namespace

void an_voice::CopyMeasures(an_voice& other)
{
    other.CheckMeasureFill();
    for (const an_measure* measure : other.m_measures)
        AddMeasure(measure->GetTimeSignature()).SetLength(measure->GetLength());
}

void an_voice::CheckMeasureFill()
{
    Fraction carry;
    for (an_measure* measure : m_measures) {
        Fraction content = carry;
        for (const AnNote& note : GetNotes(*measure))
            content += TimeTaken(note);
        measure->SetLength(std::min(content, measure->GetTimeSignature().Length()));
        carry = Excess(content, measure->GetLength());
    }
}

void an_voice::Rebar()
{
    Fraction position;
    int next = 0;
    for (an_measure* measure : m_measures) {
        measure->SetOverhang(position);
        measure->SetBeginAt(next);
        for (; next < GetLength() && position < measure->GetLength(); ++next) {
            m_notes[next].measure = measure->GetNumber();
            m_notes[next].onset = position;
            position += TimeTaken(m_notes[next]);
        }
        measure->SetNFigures(next - measure->GetBeginAt());
        position = Excess(position, measure->GetLength());
    }
    for (; next < GetLength(); ++next)
        m_notes[next].measure = -1;
    MirrorNotesFrom(0);
}

Fraction an_voice::MeasureStart(int measure) const
{
    Fraction start;
    for (int m = 0; m < measure && m < std::ssize(m_measures); ++m)
        start += m_measures[m]->GetLength();
    return start;
}

int an_voice::MeasureIndexAt(Fraction time) const
{
    Fraction end;
    for (int m = 0; m < std::ssize(m_measures); ++m) {
        end += m_measures[m]->GetLength();
        if (end > time)
            return m;
    }
    return -1;
}

Fraction an_voice::TimeAt(int index) const
{
    index = std::clamp(index, 0, GetLength());
    while (std::ssize(m_times) <= index)
        m_times.push_back(m_times.back() + TimeTaken(m_notes[m_times.size() - 1]));
    return m_times[index];
}

std::optional<an_voice::TimedNote> an_voice::NoteAtTime(Fraction time) const
{
    // Before the start of the voice, the first note is the first to end later.
    const int index = std::max(IndexAtTime(time), 0);
    if (index == GetLength())
        return std::nullopt;
    return TimedNote{*NoteAt(index), TimeAt(index)};
}

int an_voice::IndexAtTime(Fraction time) const
{
    int known = static_cast<int>(m_times.size()) - 1;
    while (known < GetLength() && TimeAt(known) <= time)
        TimeAt(++known);
    return static_cast<int>(std::ranges::upper_bound(m_times, time) - m_times.begin()) - 1;
}

void an_voice::InsertNoteAt(AnNote note, Fraction time)
{
    // Nothing sounds before the start of the voice, so a time there has no place to write into.
    if (time < Fraction())
        return;
    const int index = IndexAtTime(time);
    const Fraction elapsed = time - TimeAt(index);
    if (index == GetLength()) {
        // The gap before a note written at or past the end is a rest, of no length when there is no gap.
        AppendRest(elapsed.IsZero() ? Fraction{} : elapsed);
        AppendNote(std::move(note));
        return;
    }
    note.measure = MeasureIndexAt(time);
    note.onset = time - MeasureStart(note.measure);
    if (elapsed.IsZero()) {
        InsertAtStartOf(index, std::move(note));
    } else if (!note.pitch.IsRest() || !m_notes[index].pitch.IsRest()) {
        const Fraction rest = m_notes[index].duration - elapsed;
        // A note of no length written inside another takes all that is left of it.
        if (TimeTaken(note).IsZero())
            note.duration = rest;
        InsertNoteAtIndex({kRest, rest}, -1, index + 1);
        SetDuration(index, elapsed);
        Overwrite(index + 1, std::move(note), false);
    }
}

AnNote an_voice::RestAt(Fraction duration, Fraction time) const
{
    AnNote rest{kRest, duration};
    rest.measure = MeasureIndexAt(time);
    rest.onset = time - MeasureStart(rest.measure);
    return rest;
}

void an_voice::InsertAtStartOf(int index, AnNote note)
{
    const AnNote& there = m_notes[index];
    if (note.pitch.IsRest())
        return;
    if (there.pitch.IsRest()) {
        Overwrite(index, std::move(note));
    } else if (note.pitch < there.pitch) {
        note.duration = 0;
        InsertNoteAtIndex(note, note.measure, index);
    } else {
        note.duration = there.duration;
        SetDuration(index, 0);
        InsertNoteAtIndex(note, note.measure, index + 1);
    }
}

/// Puts the note in the place of a rest, cut to its length or followed by what is left of it; a rest takes it
/// all. What is left of the last rest is written at the voice's new end.
void an_voice::Overwrite(int index, AnNote note, bool fillAtEnd)
{
    const Fraction room = m_notes[index].duration;
    const Fraction duration = note.pitch.IsRest() ? room : std::min(TimeTaken(note), room);
    m_notes[index] = std::move(note);
    SetDuration(index, duration);
    RenewFigure(index);
    if (duration == room)
        return;
    const Fraction end = TimeAt(index + 1);
    if (fillAtEnd && index + 1 == GetLength()) {
        InsertNoteAt({kRest, room - duration}, end);
    } else {
        AnNote rest = RestAt(room - duration, end);
        InsertNoteAtIndex(rest, rest.measure, index + 1);
    }
}

void an_voice::ReplaceNoteAt(int index, AnNote note)
{
    if (index < 0 || index >= GetLength())
        return;
    note.measure = m_notes[index].measure;
    m_notes[index] = std::move(note);
    RenewFigure(index);
    MirrorNote(index);
    ForgetTimesAfter(index);
}

void an_voice::RemoveNoteAt(int index)
{
    if (index < 0 || index >= GetLength())
        return;
    m_notes.erase(m_notes.begin() + index);
    m_sources.erase(m_sources.begin() + index);
    an_figurecontainer* figure = m_figures[index];
    m_figures.erase(m_figures.begin() + index);
    if (figure)
        RemoveChild(*figure);
    MirrorNotesFrom(index);
    ForgetTimesAfter(index);
}

void an_voice::InsertNoteAtIndex(AnNote note, int measure, int index)
{
    note.measure = measure;
    index = std::clamp(index, 0, GetLength());
    m_notes.insert(m_notes.begin() + index, std::move(note));
    m_sources.emplace(m_sources.begin() + index);
    m_figures.insert(m_figures.begin() + index, nullptr);
    MirrorNotesFrom(index);
    ForgetTimesAfter(index);
}

void an_voice::SetDuration(int index, Fraction duration)
{
    m_notes[index].duration = duration;
    MirrorNote(index);
    ForgetTimesAfter(index);
}

void an_voice::ForgetTimesAfter(int index)
{
    m_times.resize(std::min<std::size_t>(m_times.size(), index + 1));
}

}  // namespace partora::analysis
