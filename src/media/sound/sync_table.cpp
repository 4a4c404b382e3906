#include "media/sound/sync_table.h"

#include "base/text.h"

namespace partora {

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
    for (int from = 0, to = 1; to <= Count(); ++to) {
        if (to < Count() && !m_steps[to].anchored)
            continue;
        const std::int64_t span = GetStart(to) - GetStart(from);
        for (int step = from + 1; step < to; ++step)
            m_steps[step].start = GetStart(from) + static_cast<AudioPosition>(span * (step - from) / (to - from));
        from = to;
    }
}

int SyncTable::StepAt(AudioPosition position) const
{
    const auto after = std::ranges::upper_bound(m_steps, position, {}, &Step::start);
    return std::max(0, static_cast<int>(after - m_steps.begin()) - 1);
}

/// A measure's line gives how long it lasts, and the position at which it ends.
std::string SyncTable::WriteScoreSync(std::string_view kind, const std::string& audioFile) const
{
    std::string file = Format("SYNC %s \"%s\" %d\n0 0 0 \n", std::string(kind), audioFile, Count() + 1);
    for (int measure = 1; measure <= Count(); ++measure) {
        const long millis = long{kMillisPerPosition} * std::max(1, GetStart(measure) - GetStart(measure - 1));
        const bool anchored = measure < Count() && m_steps[measure].anchored;
        file += Format("%d %ld %d %s\n", measure, millis, GetStart(measure), anchored ? "F" : "C");
    }
    return file;
}

void SyncTable::ReadScoreSync(std::string_view file)
{
    for (const std::string_view line : SplitLines(file)) {
        if (const auto fields = SplitWords(line); fields.size() == 4 && fields[3] == "F")
            Anchor(LeadingInt(fields[0]), LeadingInt(fields[2]));
    }
}

}  // namespace partora
