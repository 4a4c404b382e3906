/*
 * Keeps the start of each step in a recording and converts it to and from the text of a SYNC file.
 * Anchors are the fixed points; whenever one is set or freed, the steps between are computed
 * again, so starts are always in order.
 */
#include "media/sound/sync_table.h"

#include "base/text.h"

#include <algorithm>

namespace partora {

std::vector<TimedMeasure> ReadTimedMeasures(std::string_view file)
{
    std::vector<TimedMeasure> measures;
    for (const std::string_view line : SplitLines(file)) {
        // This passes over the heading and the opening "0 0 0" line, whose measure is not above 0.
        if (const auto fields = SplitWords(line); fields.size() >= 3 && ParseInt(fields[0]) > 0)
            measures.push_back(
                {LeadingInt(fields[0]), LeadingInt(fields[1]), LeadingInt(fields[2]), fields.back() == "F"});
    }
    return measures;
}

SyncTable::SyncTable(int steps, AudioPosition length) : m_steps(std::max(steps, 1)), m_length(length)
{
    m_steps.front().anchored = true;
    Spread();
}

void SyncTable::Anchor(int step, AudioPosition start)
{
    if (step < 1 || step >= Count())
        return;
    start = std::clamp(start, 0, m_length);
    // With step 5 anchored at 200, anchoring step 3 at 220 frees step 5. Equal starts free the
    // other anchor as well.
    for (int other = 1; other < Count(); ++other)
        m_steps[other].anchored &= other < step ? GetStart(other) < start : GetStart(other) > start;
    m_steps[step] = {start, true};
    Spread();
}

void SyncTable::Free(int step)
{
    if (step < 1 || step >= Count())
        return;
    m_steps[step].anchored = false;
    Spread();
}

void SyncTable::Spread()
{
    // The end of the recording serves as a last anchor. With anchors at 0 for step 0 and 100 for
    // step 4, steps 1 to 3 get 25, 50 and 75.
    for (int from = 0, to = 1; to <= Count(); ++to) {
        if (to < Count() && !m_steps[to].anchored)
            continue;
        const std::int64_t span = GetStart(to) - GetStart(from);
        for (int step = from + 1; step < to; ++step)
            m_steps[step].start = GetStart(from) + static_cast<AudioPosition>(span * (step - from) / (to - from));
        from = to;
    }
}

/// A measure's line gives how long it lasts, and the position at which it ends.
std::string SyncTable::WriteScoreSync(std::string_view kind, const std::string& audioFile,
                                      std::span<const int> measures) const
{
    std::string file = Format("SYNC %s \"%s\" %d\n0 0 0 \n", std::string(kind), audioFile, Count() + 1);
    for (int next = 1; next <= Count(); ++next) {
        // A step lasts at least one position, 25 ms, even when two starts coincide.
        const long millis = long{kMillisPerPosition} * std::max(1, GetStart(next) - GetStart(next - 1));
        const bool anchored = next < Count() && m_steps[next].anchored;
        file += Format("%d %ld %d %s\n", measures[next - 1], millis, GetStart(next), anchored ? "F" : "C");
    }
    return file;
}

void SyncTable::ReadScoreSync(std::string_view file)
{
    // Lines count by order, not by measure number: the end of line n is the start of step n. The
    // last line's end is the recording's own, which Anchor ignores.
    for (int next = 1; const TimedMeasure& line : ReadTimedMeasures(file)) {
        if (line.anchored)
            Anchor(next, line.end);
        ++next;
    }
}

}  // namespace partora
