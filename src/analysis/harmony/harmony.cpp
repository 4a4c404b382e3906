/*
 * Quantize lays a grid over each measure of the first voice and turns what all voices sound in a
 * cell into a HarmonyEvent. AggregateChords takes that list and joins neighbours in two passes,
 * leaving it to HarmonyEvent to say whether two events still make a chord. ComputeTonalitySegments
 * reads the finished events and groups them by the tonalities they share. The list has to stay in
 * order of time, since joining and grouping look only at neighbours.
 */
#include "analysis/harmony/harmony.h"

#include "analysis/analysis_progress.h"

namespace partora::analysis {

namespace {

/// A note or rest within one measure.
struct Sound {
    AnNote note;
    Fraction onset;

    Fraction End() const { return onset + note.duration; }
};

Sound MakeSound(const an_voice& voice, int index, Fraction onset, Fraction length)
{
    const std::span<const AnNote> notes = voice.GetNotes();
    AnNote note = notes[index];
    note.duration = length;
    // Cleared first, so that the last note of the voice keeps an empty interval. The others get
    // the interval to the voice's next note, across a barline too, because
    // HarmonyEvent::IsChordTone reads it to tell passing notes.
    note.interval = {};
    if (index + 1 < voice.GetLength())
        SetInterval(note.interval, notes[index].pitch, notes[index + 1].pitch);
    return {note, onset};
}

/// The note or chord that is tied into the measure.
void AddHeldSounds(const an_voice& voice, const an_measure& measure, std::vector<Sound>& sounds)
{
    const int top = measure.GetBeginAt() - 1;
    if (measure.GetOverhang().IsZero() || top < 0)
        return;
    // Notes without a duration just before the top one belong to the same chord. Durations of 0, 0
    // and 1/2 before the barline give three sounds, each at onset 0 and as long as the overhang.
    int lowest = top;
    while (lowest > 0 && voice.GetNotes()[lowest - 1].duration.IsZero())
        --lowest;
    for (int index = lowest; index <= top; ++index)
        sounds.push_back(MakeSound(voice, index, 0, measure.GetOverhang()));
}

/// A note without a duration of its own sounds with the next that has one.
void AddSounds(const an_voice& voice, const an_measure& measure, std::vector<Sound>& sounds)
{
    const std::span<const AnNote> notes = voice.GetNotes(measure);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Durations of 0, 0 and 1/4 make three sounds of 1/4. Notes at the end of the measure with
        // no lasting note after them are dropped.
        const auto lasting = std::ranges::find_if(notes.subspan(i), [](const AnNote& n) { return n.duration > 0; });
        if (lasting != notes.end())
            sounds.push_back(
                MakeSound(voice, measure.GetBeginAt() + static_cast<int>(i), notes[i].onset, lasting->duration));
    }
}

std::vector<Sound> SoundsOfMeasure(const std::vector<an_voice*>& voices, int index)
{
    std::vector<Sound> sounds;
    for (const an_voice* voice : voices) {
        if (const an_measure* measure = voice->GetMeasure(index)) {
            AddHeldSounds(*voice, *measure, sounds);
            AddSounds(*voice, *measure, sounds);
        }
    }
    return sounds;
}

// With a beat of 1/4 in which notes of 3/16 and 1/16 start, the step is 1/16; a beat in which
// nothing starts is a single cell. A step of zero would keep the loop in QuantizeMeasure from
// ending, so the sounds must have a length.
Fraction GridStep(const std::vector<Sound>& sounds, Fraction beatStart, Fraction beatEnd)
{
    Fraction step = beatEnd - beatStart;
    for (const Sound& sound : sounds) {
        if (beatStart <= sound.onset && sound.onset < beatEnd)
            step = std::min(step, sound.note.duration);
    }
    return step;
}

void AddCell(const std::vector<Sound>& sounds, HarmonyEvent cell, HarmonyEvents& events)
{
    const Fraction end = cell.onset + cell.duration;
    bool anyFigure = false;
    for (const Sound& sound : sounds) {
        if (sound.onset < end && sound.End() > cell.onset) {
            anyFigure = true;
            cell.AddNote(sound.note);
        }
    }
    // AddNote leaves rests out, so a cell can meet a sound and still hold no note. It then
    // lengthens the event before, even one from an earlier measure; before the first event it is
    // dropped.
    if (!cell.GetNotes().empty())
        events.push_back(std::move(cell));
    else if (anyFigure && !events.empty())
        events.back().duration += cell.duration;
}

void QuantizeMeasure(const std::vector<Sound>& sounds, const an_measure& measure, HarmonyEvents& events)
{
    HarmonyEvent cell;
    cell.mark = measure.GetNumber();
    cell.timeSignature = measure.GetTimeSignature();
    for (int beat = 1; beat <= cell.timeSignature.numerator; ++beat) {
        const Fraction beatEnd = cell.timeSignature.Beat() * beat;
        const Fraction step = GridStep(sounds, cell.onset, beatEnd);
        for (; cell.onset < beatEnd; cell.onset += cell.duration) {
            // The cut at the end of the beat brings the onset to exactly beatEnd, where the next
            // beat begins. A step of 3/16 in a beat of 1/4 gives cells of 3/16 and 1/16.
            cell.duration = std::min(step, beatEnd - cell.onset);
            AddCell(sounds, cell, events);
        }
    }
}

/// An event that starts on a unit grows, for as long as it stays a chord, until it fills the unit.
HarmonyEvents Merge(HarmonyEvents events, Fraction (RawRatio::*unitOf)() const, AnalysisProgress& progress)
{
    // With a unit of 1/4, events of 1/8 at 0 and 1/8 join; the sum is no longer below the unit, so
    // the event at 1/4 stands apart. An event that starts inside a unit takes nothing in. CanMerge
    // copies both events and therefore comes last.
    const auto takes = [&](const HarmonyEvent& event, const HarmonyEvent& next) {
        const Fraction unit = (event.timeSignature.*unitOf)();
        return event.duration < unit && event.onset.IsMultipleOf(unit) && event.mark == next.mark &&
               event.CanMerge(next);
    };
    HarmonyEvents merged;
    for (std::size_t i = 0; i < events.size(); ++i) {
        progress.Show(i, events.size());
        if (!merged.empty() && takes(merged.back(), events[i]))
            merged.back().AddAll(events[i]);
        else
            merged.push_back(std::move(events[i]));
    }
    return merged;
}

void Normalize(HarmonyEvents& events, void (HarmonyEvent::*step)(), AnalysisProgress& progress)
{
    for (std::size_t i = 0; i < events.size(); ++i) {
        progress.Show(i, events.size());
        (events[i].*step)();
    }
}

}  // namespace

HarmonyEvents Quantize(const an_score& score)
{
    AnalysisProgress progress;
    progress.Begin("Agregation of voices");
    const std::vector<an_voice*> voices = score.GetVoices();
    if (voices.empty())
        return {};

    HarmonyEvents events;
    for (const an_measure* measure : voices[0]->GetMeasures()) {
        progress.Show(measure->GetNumber(), voices[0]->GetMeasures().size());
        QuantizeMeasure(SoundsOfMeasure(voices, measure->GetNumber()), *measure, events);
    }
    return events;
}

HarmonyEvents AggregateChords(HarmonyEvents events)
{
    AnalysisProgress progress;
    progress.Begin("Agregation of chords, first pass");
    events = Merge(std::move(events), &RawRatio::Beat, progress);
    progress.Begin("Normalization, first pass");
    // Has to run before the second pass, where CanMerge may reduce events to their marked notes,
    // and before the final Unmark, which keeps nothing else.
    Normalize(events, &HarmonyEvent::MarkChordTones, progress);
    progress.Begin("Agregation of chords, second pass");
    events = Merge(std::move(events), &RawRatio::Length, progress);
    progress.Begin("Normalization, second pass");
    Normalize(events, &HarmonyEvent::Unmark, progress);
    return events;
}

std::vector<SymbolSet> ComputeTonalitySegments(const HarmonyEvents& events)
{
    std::vector<SymbolSet> segments;
    for (const HarmonyEvent& event : events) {
        SymbolSet candidate = event.TonalitySet();
        if (!segments.empty()) {
            // The segment narrows to what is still shared: {a, b, c} and then {b, c} leave {b, c},
            // and a following {a} opens a new segment. An event without any tonality shares
            // nothing with either neighbour, so it stands as a segment of its own.
            if (SymbolSet shared = segments.back().Intersect(candidate); shared.Count() > 0) {
                segments.back() = std::move(shared);
                continue;
            }
        }
        segments.push_back(std::move(candidate));
    }
    return segments;
}

}  // namespace partora::analysis
