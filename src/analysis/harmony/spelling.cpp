#include "analysis/harmony/spelling.h"

#include <algorithm>
#include <ranges>
#include <tuple>

namespace partora::analysis {

namespace {

constexpr std::size_t kWindow = 6;
/// A window decides its fourth and fifth pitch, which have context on both sides; the first also those before.
constexpr std::size_t kFirstDecided = 3;
constexpr std::size_t kDecidedPerWindow = 2;

using Pitches = std::vector<Pitch>;

/// Twice the share of an interval in the cost of a spelling: neighbours count in full, notes further apart by half.
int HalfCost(Pitch earlier, Pitch later, bool neighbours)
{
    return IntervalWeight(earlier, later) * (neighbours ? 2 : 1);
}

int AccidentalsOf(Pitch pitch)
{
    switch (pitch.accidental) {
    case Accidental::DoubleFlat:
    case Accidental::DoubleSharp: return 2;
    case Accidental::Flat:
    case Accidental::Sharp: return 1;
    default: return 0;
    }
}

/// From the sharpest to the flattest; a rest has only itself.
Pitches Spellings(Pitch pitch)
{
    if (!pitch.Sounds() || pitch.letter == Letter::Placeholder)
        return {pitch};
    while (const auto sharper = Respell(pitch, Towards::Sharps))
        pitch = *sharper;
    Pitches spellings{pitch};
    while (const auto flatter = Respell(spellings.back(), Towards::Flats))
        spellings.push_back(*flatter);
    return spellings;
}

/// The lower the better.
struct Ranking {
    int halfCost = 0;  ///< The weights of all intervals: those of neighbours in full, the others by half.
    int accidentals = 0;

    auto Order() const { return std::tuple(halfCost / 2, accidentals); }
    bool IsPossible() const { return halfCost < kImpossibleWeight; }
};

/// Tries every spelling of a window, giving up on those that are already worse than the best.
class SpellingSearch {
public:
    explicit SpellingSearch(std::span<const Pitch> written) : m_written(written) { Continue({}); }

    /// Every spelling of the least cost and, among those, the fewest accidentals, the first note's sharpest
    /// spellings first; none when every spelling has an impossible interval.
    const std::vector<Pitches>& GetBest() const { return m_best; }

private:
    void Continue(Ranking ranking)
    {
        if (!ranking.IsPossible() || (!m_best.empty() && ranking.Order() > m_bestRanking.Order()))
            return;
        if (m_candidate.size() == m_written.size()) {
            if (!m_best.empty() && ranking.Order() < m_bestRanking.Order())
                m_best.clear();
            m_best.push_back(m_candidate);
            m_bestRanking = ranking;
            return;
        }
        for (const Pitch spelling : Spellings(m_written[m_candidate.size()])) {
            const Ranking extended = Extend(ranking, spelling);
            m_candidate.push_back(spelling);
            Continue(extended);
            m_candidate.pop_back();
        }
    }

    Ranking Extend(Ranking ranking, Pitch next) const
    {
        for (const Pitch& earlier : m_candidate)
            ranking.halfCost += HalfCost(earlier, next, &earlier == &m_candidate.back());
        ranking.accidentals += AccidentalsOf(next);
        return ranking;
    }

    std::span<const Pitch> m_written;
    Pitches m_candidate;
    std::vector<Pitches> m_best;
    Ranking m_bestRanking;
};

/// Of spellings that are equally good, the one that changes the fewest written notes.
const Pitches& LeastChanged(const std::vector<Pitches>& spellings, std::span<const Pitch> written)
{
    const auto changes = [&](const Pitches& spelling) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < written.size(); ++i)
            count += spelling[i] != written[i] ? 1 : 0;
        return count;
    };
    return *std::ranges::min_element(spellings, {}, changes);
}

Pitches Respelled(const Pitches& written)
{
    Pitches spelled = written;
    for (std::size_t start = 0; start + kFirstDecided + kDecidedPerWindow <= written.size();
         start += kDecidedPerWindow) {
        const std::span<const Pitch> window(&written[start], std::min(kWindow, written.size() - start));
        const SpellingSearch search(window);
        // Where every spelling has an impossible interval, the notes keep theirs.
        if (search.GetBest().empty())
            continue;
        const Pitches& best = LeastChanged(search.GetBest(), window);
        for (std::size_t i = start == 0 ? 0 : kFirstDecided; i < kFirstDecided + kDecidedPerWindow; ++i)
            spelled[start + i] = best[i];
    }
    return spelled;
}

}  // namespace

float IntervalCost(an_voice& voice, int limit)
{
    const std::span<const AnNote> notes = voice.GetNotes();
    float sum = 0;
    for (int i = 1; i <= voice.GetLength(); ++i) {
        if (limit >= 0 && i >= limit)
            return sum;
        for (int later = i; later < voice.GetLength(); ++later) {
            const int weight = IntervalWeight(notes[i - 1].pitch, notes[later].pitch);
            if (weight >= kImpossibleWeight) {
                voice.SetRanking(kImpossibleWeight);
                return kImpossibleWeight;
            }
            sum += later == i ? static_cast<float>(weight) : static_cast<float>(weight) / 2;
        }
    }
    voice.SetRanking(static_cast<int>(sum));
    return sum;
}

void AccidentalCount(an_voice& voice)
{
    int count = 0;
    for (const AnNote& note : voice.GetNotes())
        count += AccidentalsOf(note.pitch);
    voice.SetRanking(count);
}

std::vector<std::unique_ptr<an_voice>> SpellingCandidates(const an_voice& voice, int start, int length)
{
    std::vector<std::unique_ptr<an_voice>> candidates;
    if (start < 0 || start >= voice.GetLength() || length < 1)
        return candidates;
    const std::span<const AnNote> stretch =
        voice.GetNotes().subspan(start, std::min(length, voice.GetLength() - start));
    Pitches written;
    for (const AnNote& note : stretch)
        written.push_back(note.pitch);

    const SpellingSearch search(written);
    for (const Pitches& spelling : search.GetBest()) {
        auto& candidate = *candidates.emplace_back(std::make_unique<an_voice>());
        for (std::size_t i = 0; i < stretch.size(); ++i) {
            AnNote note = stretch[i];
            note.pitch = spelling[i];
            candidate.AppendNote(std::move(note));
        }
        IntervalCost(candidate);
    }
    if (candidates.size() > 1) {
        for (const auto& candidate : candidates)
            AccidentalCount(*candidate);
    }
    return candidates;
}

void AppendNotesOf(an_voice& voice, const an_voice* source, int from, int count)
{
    if (!source || from < 0)
        return;
    for (int index = from; index < from + count && index < source->GetLength(); ++index)
        voice.AppendNote(source->GetNotes()[index]);
}

void RespellVoice(an_voice& voice)
{
    Pitches distinct;
    std::vector<std::size_t> places;
    for (const AnNote& note : voice.GetNotes()) {
        if (note.pitch.Sounds() && (distinct.empty() || distinct.back() != note.pitch))
            distinct.push_back(note.pitch);
        places.push_back(distinct.size() - 1);
    }

    const Pitches spelled = Respelled(distinct);
    for (int index = 0; index < voice.GetLength(); ++index) {
        if (voice.GetNotes()[index].pitch.Sounds())
            voice.SetPitch(index, spelled[places[index]]);
    }
}

}  // namespace partora::analysis
