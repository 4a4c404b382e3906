/*
 * Turns played onsets into the written figures of one measure. Write takes the onsets before the
 * bar line one by one and joins each to the last chord, resolves its overlap with the last figure,
 * or bridges the gap with rests and places it. What finds no room goes back to the front of the
 * pending queue, so measures must be built in order from the same PendingNotes. Times are compared
 * with the grid's tolerance, and a running lag records how late the player is.
 */
#include "midi/import/measure_builder.h"

#include "midi/import/overlap_rules.h"

#include <algorithm>

namespace partora {
namespace {

using enum Value;

// Works on its own copy, so the figure that the notes came from keeps its flags.
std::vector<ImportNote> Continuation(std::vector<ImportNote> notes)
{
    for (ImportNote& note : notes)
        note.continues = true;
    return notes;
}

/// Rests of a quarter and more are not dotted.
std::vector<Value> SplitRest(Value value)
{
    switch (value) {
    case DottedQuarter: return {Quarter, Eighth};
    case DoubleDottedQuarter: return {Quarter, Eighth, N16th};
    case DottedHalf: return {Half, Quarter};
    case DoubleDottedHalf: return {Half, Quarter, Eighth};
    default: return {value};
    }
}

/// All times are counted from the start of the track.
class MeasureBuilder {
public:
    MeasureBuilder(PendingNotes& pending, Ticks length, const Quantiser& grid)
        : m_onsets(pending.onsets), m_grid(grid), m_length(length), m_barLine(pending.origin + length),
          m_cursor(pending.origin), m_anchor(pending.origin)
    {
    }

    std::vector<ImportFigure> Build(bool isLast)
    {
        // An onset within the tolerance before the bar line is left for the next measure. Each one
        // is taken off the queue before it is written, because the steps below read the front as
        // the onset that follows.
        while (!m_onsets.empty() && m_onsets.front().start < m_barLine - m_grid.Tolerance()) {
            Onset onset = std::move(m_onsets.front());
            m_onsets.pop_front();
            Write(std::move(onset));
        }
        // Must come before the test of m_onsets, which then also counts notes tied over the bar
        // line.
        CarryOver();
        if (isLast || !m_onsets.empty())
            CloseWithRests(isLast);
        else if (Room() <= Length(Whole))
            FillRests(Room());
        return std::move(m_figures);
    }

    /// A player who lags takes the bar line along.
    Ticks NextOrigin() const
    {
        // The lag is dropped when the next onset would come before the shifted origin. With the
        // bar line at 1920 and a lag of 30, an onset at 1960 gives 1950, but one at 1940 gives
        // 1920.
        const bool lags = m_onsets.empty() || m_onsets.front().start >= m_barLine + m_lag;
        return m_barLine + (lags ? m_lag : 0);
    }

private:
    Ticks Length(Value value) const { return m_grid.Length(value); }
    Value Quantise(Ticks duration) const { return m_grid.Classify(duration, m_length); }
    Ticks Room() const { return m_barLine - m_cursor; }
    bool IsLong(const Onset& onset) const { return onset.duration > m_length + Length(N32nd); }
    /// A whole rest stands for a whole measure, however long that is.
    bool IsMisleadingRest(Value value) const { return value == Whole && m_length > Length(Whole); }
    bool FollowsNote() const { return !m_figures.empty() && !m_figures.back().IsRest(); }

    /// The likeliest value for `duration`, or else the longest, that fits into the measure.
    std::optional<Value> Fitting(Ticks duration) const
    {
        const Value value = Quantise(duration);
        return Length(value) <= Room() ? value : m_grid.LongestWithin(Room());
    }

    Value ValueOf(const Onset& onset) const
    {
        // Too short to classify: a tied remainder becomes a thirty-second, a struck note a
        // sixty-fourth.
        if (onset.duration < m_grid.Tolerance())
            return onset.notes.front().continues ? N32nd : N64th;
        return Quantise(onset.duration);
    }

    void Append(Value value, std::vector<ImportNote> notes)
    {
        m_figures.push_back({value, std::move(notes)});
        // The cursor stays the origin plus the lengths of all figures; whatever changes a value
        // must move it too.
        m_cursor += Length(value);
    }

    void AppendRest(Value value)
    {
        for (const Value part : IsMisleadingRest(value) ? std::vector{Half, Half} : SplitRest(value))
            Append(part, {});
    }

    void AppendOnset(const Onset& onset, Value value)
    {
        // Taken before Append moves the cursor, so that it marks where the onset begins.
        m_anchor = m_cursor;
        m_lastPlayed = onset.duration;
        Append(value, onset.notes);
    }

    /// Nothing happens when the measure has no room for it.
    void ChangeLastValue(Value value)
    {
        // Negative when the figure is shortened; the cursor then moves back and makes room.
        const Ticks growth = Length(value) - Length(m_figures.back().value);
        if (growth <= Room()) {
            m_figures.back().value = value;
            m_cursor += growth;
        }
    }

    void FillRests(Ticks duration)
    {
        // Goes from the longest value down and, unlike AppendRest, does not split dotted ones.
        while (auto value = m_grid.LongestWithin(duration)) {
            if (IsMisleadingRest(*value))
                value = Half;
            Append(*value, {});
            duration -= Length(*value);
        }
    }

    void Write(Onset onset)
    {
        // Positive for silence before the onset, negative when it begins before the last figure's
        // written end.
        const Ticks gap = onset.start - m_cursor;
        const Value value = ValueOf(onset);
        // Close enough to the written start of the latest onset to be one chord with it, which
        // keeps the value it has.
        if (FollowsNote() && onset.start <= m_anchor + m_grid.Tolerance())
            m_figures.back().Join(onset.notes);
        else if (gap < -m_grid.Tolerance() && FollowsNote())
            WriteOverlapping(std::move(onset), value);
        else {
            if (gap > m_grid.Tolerance() && Room() > 0)
                BridgeGap(onset, value);
            Place(std::move(onset), value);
        }
    }

    void BridgeGap(const Onset& onset, Value value)
    {
        Ticks gap = onset.start - m_cursor;
        // At the start of a measure a small gap is ignored. Later it is first offered to the note
        // before it, then tested as a breath, and only what remains is written as a rest.
        if (gap < m_grid.SmallGap()) {
            if (m_figures.empty())
                return;
            gap = AbsorbSmallGap(gap, onset, value);
            if (gap <= 0 || DropSmallRest(Length(Quantise(gap)), onset, value))
                return;
        }

        auto rest = RestBefore(onset, gap);
        if (rest == Dotted16th && onset.notes.size() == 1)
            rest = N16th;
        // When the last note was held for just as long as the rest would last, it is tied on
        // instead. A quarter held for a quarter and a sixteenth, with a sixteenth to fill, gets a
        // tied sixteenth.
        if (rest && LastNoteWasHeldFor(*rest))
            Append(*rest, Continuation({m_figures.back().notes.back()}));
        else if (rest)
            AppendRest(*rest);

        // Whatever is left below the small gap is ignored here, so the note is written slightly
        // early unless it stands on a sixteenth.
        while (onset.start - m_cursor >= m_grid.SmallGap() && (rest = RestBefore(onset, onset.start - m_cursor)))
            AppendRest(*rest);
        // After a value shorter than a sixteenth, the shortest rests bring the note back onto its sixteenth.
        while (StandsOnSixteenth(onset) && onset.start > m_cursor &&
               (rest = m_grid.LongestWithin(std::min(onset.start - m_cursor, Room()))))
            AppendRest(*rest);
    }

    bool StandsOnSixteenth(const Onset& onset) const
    {
        // Counted from the start of the measure, not of the track, since a lag may shift the
        // origin.
        return (onset.start - (m_barLine - m_length)) % Length(N16th) == 0;
    }

    /// Lengthens a short note into the gap after it, and answers what is left of the gap.
    Ticks AbsorbSmallGap(Ticks gap, const Onset& onset, Value value)
    {
        if (!FollowsNote())
            return gap;
        const ImportFigure& last = m_figures.back();
        if (last.value < N32nd) {
            ChangeLastValue(N32nd);
            // The change may have found no room, so the gap is measured again from the cursor. It
            // may be negative, which the caller takes as closed.
            return onset.start - m_cursor;
        }
        if (last.IsChord())
            return gap;

        // True for a chord, for the last onset waiting, and for a note that ends before the next
        // begins.
        const bool standsApart =
            onset.notes.size() > 1 || m_onsets.empty() || onset.start + Length(value) < m_onsets.front().start;
        // A dotted sixteenth is kept before a thirty-second, with which it fills an eighth.
        if (last.value == Dotted16th && value != N32nd)
            ChangeLastValue(Eighth);
        else if (last.value == N32nd && (value != N32nd || standsApart))
            ChangeLastValue(N16th);
        else
            return gap;
        return 0;
    }

    /// A short breath between two much longer notes is no rest: the player is late.
    bool DropSmallRest(Ticks rest, const Onset& onset, Value value)
    {
        const Ticks own = IsLong(onset) ? onset.duration : Length(value);
        // Whole division, so both neighbours must last at least three times the rest. For a rest
        // of 60, neighbours of 240 and 180 drop it, but 240 and 120 keep it.
        if (Length(m_figures.back().value) / rest <= 2 || own / rest <= 2)
            return false;
        // Averages the new delay with the old: breaths of 60 and 60 give a lag of 30, then 45.
        m_lag = (rest + m_lag) / 2;
        return true;
    }

    /// A note that stands exactly on a sixteenth is never pushed later by its rest, except that one of a free
    /// length may be pushed onto the bar line.
    std::optional<Value> RestBefore(const Onset& onset, Ticks gap) const
    {
        const auto rest = Fitting(gap);
        const Ticks sixteenth = Length(N16th);
        // Fitting may round up, but not beyond the room left, so a rest that is not shorter than
        // the room ends exactly on the bar line.
        if (rest && Length(*rest) > gap && (gap % sixteenth == 0 || StandsOnSixteenth(onset)) &&
            (Length(*rest) < Room() || onset.duration % sixteenth == 0))
            return m_grid.LongestWithin(gap);
        return rest;
    }

    bool LastNoteWasHeldFor(Value value) const
    {
        if (!FollowsNote())
            return false;
        // What the written value cut off the played length. After a join m_lastPlayed is 0, so
        // nothing is tied on.
        const Ticks cut = m_lastPlayed - Length(m_figures.back().value);
        return cut > 0 && Quantise(cut) == value;
    }

    /// Writes the onset at the cursor.
    void Place(Onset onset, Value value)
    {
        // The order of these tests matters. With no room for the shortest value the onset waits
        // for the next measure; one that is too long by more than the lag is split with ties; one
        // that is too long by no more than the lag is shortened, since the player is merely late.
        if (Room() < Length(N128th))
            m_carried.push_back(std::move(onset));
        else if (IsLong(onset) || Length(value) > Room() + m_lag)
            SplitAtBarLine(std::move(onset));
        else if (Length(value) > Room())
            AppendOnset(onset, *Fitting(Room()));
        else if (SoundsOverBarLine(onset, value))
            TieOverBarLine(onset, value);
        else
            AppendOnset(onset, value);
    }

    void PlaceAfter(Onset onset, Value value)
    {
        // With at least a thirty-second left behind it, the note needs no test against the bar
        // line.
        if (Length(value) <= Room() - Length(N32nd))
            AppendOnset(onset, value);
        else
            Place(std::move(onset), value);
    }

    bool SoundsOverBarLine(const Onset& onset, Value value) const
    {
        // A note that the next onset interrupts before the bar line is not tied over it, however
        // long it was held.
        const bool isCutOff = Length(value) < Room() && !m_onsets.empty() && m_onsets.front().start <= onset.End();
        return !isCutOff && onset.End() - m_lag >= m_barLine + Length(N32nd);
    }

    void TieOverBarLine(const Onset& onset, Value value)
    {
        // Rests go first, so that the note ends exactly on the bar line where its tied remainder
        // begins.
        FillRests(Room() - Length(value));
        AppendOnset(onset, value);
        const Ticks over = Length(Quantise(std::abs(onset.duration - Length(value))));
        m_carried.push_back({m_barLine, over, Continuation(onset.notes)});
    }

    /// Tied notes fill the measure, so whatever else begins in it is lost.
    void SplitAtBarLine(Onset onset)
    {
        while (!m_onsets.empty() && m_onsets.front().start < m_barLine - m_grid.Tolerance())
            m_onsets.pop_front();

        const bool isLong = IsLong(onset);
        // Writes the longest parts that fit until the note or the measure is used up. With room
        // for one quarter of 480 ticks, a note of 1200 gives that quarter and carries 720 over.
        for (auto part = Fitting(Room()); part; part = Fitting(Room())) {
            const bool endsHere = !isLong && Length(ValueOf(onset)) <= Room();
            if (endsHere)
                part = ValueOf(onset);
            AppendOnset(onset, *part);
            // AppendOnset has moved the cursor to the end of the part, where the remainder starts.
            // Only the remainder is marked as continuing, so the first part is still struck.
            onset = {m_cursor, onset.duration - Length(*part), Continuation(std::move(onset.notes))};
            if (endsHere || onset.duration <= 0)
                return;
        }
        m_carried.push_back(std::move(onset));
    }

    void WriteOverlapping(Onset onset, Value value)
    {
        const ImportFigure& earlier = m_figures.back();
        if (earlier.value > N32nd) {
            // Onsets that begin while both the earlier figure and this one still sound are
            // dropped, so that just one overlap is left to resolve.
            const Ticks covered = std::min({m_cursor, onset.End(), m_barLine}) - m_grid.Tolerance();
            while (!m_onsets.empty() && m_onsets.front().start < covered)
                m_onsets.pop_front();
        }
        const Ticks space = (m_onsets.empty() ? m_barLine : m_onsets.front().start) - m_cursor;
        const Overlap overlap{earlier.value, earlier.IsChord(), value, IsLong(onset), m_cursor - onset.start, space};
        Apply(ResolveOverlap(overlap, m_grid), std::move(onset), value);
    }

    void Apply(const OverlapAction& action, Onset onset, Value value)
    {
        using Type = OverlapAction::Type;
        if (action.type == Type::Drop)
            return;
        // Comes before any placing, because a new value for the earlier figure moves the cursor at
        // which the onset is written.
        if (action.first)
            ChangeLastValue(*action.first);
        if (action.type == Type::Place)
            return Place(std::move(onset), value);
        if (action.type == Type::After)
            return PlaceAfter(std::move(onset), action.own.value_or(value));

        // Splits the earlier figure: its second part is tied to the first, and the onset then
        // joins one of the two.
        if (action.second && Length(*action.second) <= Room()) {
            m_anchor = m_cursor;
            Append(*action.second, Continuation(m_figures.back().notes));
        }
        const bool joinsFirst = action.type == Type::JoinFirst && m_figures.size() > 1;
        m_figures[m_figures.size() - (joinsFirst ? 2 : 1)].Join(onset.notes);
        m_lastPlayed = 0;
        // The part of the onset that outlasts the figure it joined follows as a tied note.
        if (action.own)
            PlaceAfter({m_cursor, Length(*action.own), Continuation(onset.notes)}, *action.own);
    }

    /// What found no room, or came a little early, begins the next measure.
    void CarryOver()
    {
        m_onsets.insert(m_onsets.begin(), m_carried.begin(), m_carried.end());
        // The carried onsets stand first and all move to the bar line; after them, so do those
        // that came early. An onset at 1910 before a bar line at 1920 begins at 1920.
        for (std::size_t i = 0; i < m_onsets.size() && (i < m_carried.size() || m_onsets[i].start < m_barLine); ++i)
            m_onsets[i].start = m_barLine;
    }

    void CloseWithRests(bool isLast)
    {
        const std::size_t firstRest = m_figures.size();
        // Room for a dotted quarter gives a quarter and an eighth, which the swap below turns into
        // an eighth and a quarter. The last measure keeps the longer rest first.
        while (const auto rest = Fitting(Room()))
            AppendRest(*rest);
        // The shorter of two closing rests completes the beat.
        if (!isLast && m_figures.size() >= firstRest + 2)
            std::swap(m_figures.back(), m_figures[m_figures.size() - 2]);
    }

    std::deque<Onset>& m_onsets;
    const Quantiser& m_grid;
    const Ticks m_length;
    const Ticks m_barLine;

    std::vector<ImportFigure> m_figures;
    std::vector<Onset> m_carried;
    Ticks m_cursor;          ///< The end of what is written.
    Ticks m_anchor;          ///< The written start of the latest onset.
    Ticks m_lastPlayed = 0;  ///< How long that onset was held.
    Ticks m_lag = 0;         ///< How far the player has fallen behind the written time.
};

}  // namespace

std::vector<ImportFigure> BuildMeasure(PendingNotes& pending, Ticks length, bool isLast, const Quantiser& grid)
{
    MeasureBuilder builder(pending, length, grid);
    std::vector<ImportFigure> figures = builder.Build(isLast);
    // Only valid after Build, as it depends on the lag and on the onsets that Build left waiting.
    pending.origin = builder.NextOrigin();
    return figures;
}

}  // namespace partora
