/*
 * Searches the motives of a score, numbers their occurrences, and builds one voice from those that
 * remain once overlaps in time are resolved. `BuildMotivePart` collects the occurrences first;
 * `WithoutOverlaps` then works on pointers to them, and `FillVoice` copies their notes with rests
 * between. The finished part is handed to the score, where the next call finds it and stops early.
 */
#include "analysis/search/motive_part.h"

#include "analysis/search/motive_search.h"
#include "analysis/tree/score_grid.h"

#include <list>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace partora::analysis {

namespace {

struct TimedOccurrence {
    // Points into the caller's list, which must neither grow nor go away while a time line is in
    // use.
    const Occurrence* occurrence;
    Fraction begin;
    Fraction end;

    bool Contains(const TimedOccurrence& other) const { return begin <= other.begin && other.end <= end; }
    // Spans that merely touch, such as 0 to 2 and 2 to 3, do not overlap.
    bool Overlaps(const TimedOccurrence& other) const { return begin < other.end && other.begin < end; }
    Fraction Length() const { return end - begin; }
};

using TimeLine = std::list<TimedOccurrence>;

/// From the start of its first note to the end of its last; none for an occurrence without notes.
std::optional<TimedOccurrence> Timed(const Occurrence& occurrence, const ScoreGrid& grid)
{
    const std::span<const AnNote> notes = occurrence.GetNotes();
    if (notes.empty())
        return std::nullopt;
    return TimedOccurrence{&occurrence, grid.TimeOf(notes.front()), grid.TimeOf(notes.back()) + notes.back().duration};
}

/// Its times as whole notes, for whoever reads the occurrence later.
void AddTimes(Occurrence& occurrence, const ScoreGrid& grid)
{
    if (const std::optional<TimedOccurrence> timed = Timed(occurrence, grid)) {
        for (const auto& [key, value] : {std::pair{"beginnum", timed->begin.Numerator()},
                                         {"begindenom", timed->begin.Denominator()},
                                         {"endnum", timed->end.Numerator()},
                                         {"enddenom", timed->end.Denominator()}})
            occurrence.AddAttribute(key, std::to_string(value), nullptr);
    }
}

/// Removes the later occurrences that give way to `current`. False as soon as it has to give way itself.
bool Prevails(TimeLine& line, TimeLine::iterator current)
{
    // Only later entries need a look, since each earlier survivor has already been compared with
    // this one. If `current` spans 0 to 4, one from 3 to 5 is erased, but one from 3 to 9 makes
    // `current` yield. Of two equal spans the earlier stays; of two equally long that overlap
    // partly, the later.
    for (auto other = std::next(current); other != line.end();) {
        if (current->Contains(*other) || (current->Overlaps(*other) && other->Length() < current->Length()))
            other = line.erase(other);
        else if (other->Contains(*current) || current->Overlaps(*other))
            return false;
        else
            ++other;
    }
    return true;
}

TimeLine WithoutOverlaps(const OccurrenceList& occurrences, const ScoreGrid& grid)
{
    TimeLine line;
    for (const Occurrence& each : occurrences) {
        if (const std::optional<TimedOccurrence> timed = Timed(each, grid))
            line.push_back(*timed);
    }
    // `Prevails` erases only behind `current`, and a list keeps other iterators valid, so stepping
    // on or erasing here is sound.
    for (auto current = line.begin(); current != line.end();)
        current = Prevails(line, current) ? std::next(current) : line.erase(current);
    // Sorting waits until now because the order of the list decides ties above; `FillVoice` needs
    // ascending times.
    line.sort([](const TimedOccurrence& a, const TimedOccurrence& b) { return a.begin < b.begin; });
    return line;
}

void FillVoice(an_voice& voice, const TimeLine& line, ScoreGrid& grid)
{
    voice.CopyMeasures(grid.GetMeasures());
    for (const TimedOccurrence& timed : line) {
        for (const AnNote& note : timed.occurrence->GetNotes()) {
            // A note without duration would take up no time in the new voice.
            if (note.duration.IsZero())
                continue;
            // The time at the voice's length is where its last note ends. If that is 3 and the
            // next note starts at 4, a rest of 1 goes between; this also covers the time before
            // the first occurrence.
            if (const Fraction gap = grid.TimeOf(note) - voice.TimeAt(voice.GetLength()); gap > 0)
                voice.AppendRest(gap);
            voice.AppendNote(note);
        }
    }
    voice.Rebar();
}

}  // namespace

std::string MotiveLabel(int index)
{
    constexpr int kLetters = 26;
    const char last = static_cast<char>('A' + index % kLetters);
    // Counts in base 26 with A as zero: 27 gives 'B' for the remainder 1, after the label of 27 /
    // 26 = 1, hence "BB".
    return index < kLetters ? std::string(1, last) : MotiveLabel(index / kLetters) + last;
}

MotiveLayout BuildMotivePart(const an_score& score, KindFilter kinds)
{
    MotiveLayout layout;
    if ((layout.part = score.GetMotivePart()))
        return layout;
    const std::vector<an_voice*> voices = score.GetVoices();
    ScoreGrid grid(score);
    std::set<std::pair<const an_voice*, int>> labelled;
    int motiveIndex = 0;
    for (const Occurrence& motive : FindMotives(score, kinds)) {
        const std::string label = MotiveLabel(motiveIndex++);
        int number = 0;
        // `kinds` must hold at least one kind for `first(1)`. The motive's start goes along as the
        // place of the query's first note.
        for (Occurrence& occurrence : FindOccurrences(voices, motive.GetNotes(), kinds.first(1), motive.start)) {
            const std::string numbered = label + std::to_string(++number);
            occurrence.AppendText(numbered);
            AddTimes(occurrence, grid);
            // The list takes a copy, so text and times have to be set before this.
            layout.occurrences.push_back(occurrence);
            // If A3 and B1 start at the same note, only A3 becomes a label, though both stay among
            // the occurrences.
            if (labelled.insert({occurrence.Voice(), occurrence.start}).second)
                layout.labels.push_back({occurrence.Voice(), occurrence.start, numbered});
        }
    }

    auto part = std::make_unique<an_part>();
    part->SetKeySignature(score.GetKeySignature());
    // Runs after the loop, when `layout.occurrences` no longer grows and pointers into it hold.
    FillVoice(part->Add<an_voice>(), WithoutOverlaps(layout.occurrences, grid), grid);
    layout.part = &score.KeepMotivePart(std::move(part));
    return layout;
}

}  // namespace partora::analysis
