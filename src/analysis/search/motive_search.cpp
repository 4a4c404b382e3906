#include "analysis/search/motive_search.h"

#include "analysis/analysis_progress.h"

#include <numeric>

namespace partora::analysis {

namespace {

/// Where the stretches that begin at `start` are found in their own voice; the lengths of the matches count notes.
///
/// Taken alone, a stretch is represented just as it is within its voice, except up to its first note that counts,
/// which has no predecessor. So only that head is built anew, and one search serves for all lengths.
std::vector<Match> FindStretches(const an_voice& voice, const SearchCriterion& criterion, int start, int minLength)
{
    const std::span<const AnNote> notes = voice.GetNotes().subspan(start);
    const auto counting = std::ranges::find_if(notes, &AnNote::Counts);
    const auto headNotes = std::min(counting - notes.begin() + 1, std::ssize(notes));
    const std::vector<std::unique_ptr<SearchCriterion>> heads = BuildRepresentations(notes.first(headNotes), false);
    const auto kind = [&](const auto& one) { return one->GetKind() == criterion.GetKind(); };
    const SearchCriterion& head = **std::ranges::find_if(heads, kind);
    const ElementView tail = criterion.GetElements().Last(static_cast<int>(notes.size() - headNotes));
    const int notesWithoutElement = static_cast<int>(headNotes - head.Count());

    // Whole notes carry their place in the voice, which a head built apart would lose.
    const Pattern pattern = criterion.GetKind() == CriterionKind::Voice
                                ? Pattern{criterion.GetElements().Subview(start)}
                                : Pattern{head.GetElements(), tail};
    std::vector<Match> matches = criterion.FindBeginnings(pattern, minLength - notesWithoutElement);
    for (Match& match : matches) {
        match.shortest += notesWithoutElement;
        match.longest += notesWithoutElement;
    }
    return matches;
}

/// For the stretches of every length that begin at one note: how often they occur, and whether here first.
class Recurrence {
public:
    Recurrence(const an_voice& voice, KindFilter kinds, int start, int minLength)
    {
        std::vector<std::vector<Match>> byCriterion;
        for (const SearchCriterion& criterion : voice.GetRepresentations()) {
            if (criterion.GetKind() != CriterionKind::FiguredBass && Passes(kinds, criterion.GetKind()))
                byCriterion.push_back(FindStretches(voice, criterion, start, minLength));
        }

        std::vector<Match> all;
        for (const std::vector<Match>& matches : byCriterion)
            all.insert(all.end(), matches.begin(), matches.end());
        for (const Match& match : all) {
            if (match.start != start)
                m_longest = std::max(m_longest, match.longest);
        }
        m_counts = CountByLength(OnePerPlace(std::move(all)), [](const Match&) { return true; });
        FindFirstPlaces(byCriterion, start);
    }

    /// 0 may also stand for the one occurrence that the stretch itself is.
    int Count(int length) const { return length <= m_longest ? m_counts[length] : 0; }
    bool IsFirst(int length) const { return m_first[length] == First::Here; }

private:
    enum class First : char { Unknown, Here, Elsewhere };

    /// A place that matches under several criteria is still one occurrence.
    static std::vector<Match> OnePerPlace(std::vector<Match> matches)
    {
        const auto order = [](const Match& match) { return std::pair(match.start, match.shortest); };
        if (!std::ranges::is_sorted(matches, {}, order))
            std::ranges::sort(matches, {}, order);
        std::vector<Match> joined;
        for (const Match& match : matches) {
            if (!joined.empty() && joined.back().start == match.start && match.shortest <= joined.back().longest)
                joined.back().longest = std::max(joined.back().longest, match.longest);
            else
                joined.push_back(match);
        }
        return joined;
    }

    template <class Predicate>
    std::vector<int> CountByLength(const std::vector<Match>& matches, Predicate wanted) const
    {
        std::vector<int> counts(m_longest + 2);
        for (const Match& match : matches) {
            if (match.shortest <= m_longest && wanted(match)) {
                ++counts[match.shortest];
                --counts[std::min(match.longest, m_longest) + 1];
            }
        }
        std::partial_sum(counts.begin(), counts.end(), counts.begin());
        return counts;
    }

    /// The first criterion that finds a stretch at all decides where it occurs first.
    void FindFirstPlaces(const std::vector<std::vector<Match>>& byCriterion, int start)
    {
        m_first.resize(m_longest + 1);
        for (const std::vector<Match>& matches : byCriterion) {
            const auto mark = [&](auto lies, First verdict) {
                const auto counts =
                    CountByLength(matches, [&](const Match& match) { return lies(match.start, start); });
                for (int length = 0; length <= m_longest; ++length) {
                    if (counts[length] > 0 && m_first[length] == First::Unknown)
                        m_first[length] = verdict;
                }
            };
            mark(std::less(), First::Elsewhere);
            mark(std::equal_to(), First::Here);
            mark(std::greater(), First::Elsewhere);
        }
    }

    int m_longest = 0;  ///< The longest stretch that is found anywhere else.
    std::vector<int> m_counts;
    std::vector<First> m_first;
};

/// The shortest stretch from `start` of at least that length that ends on a sounding note; none if the voice ends
/// first.
std::optional<int> ExtendOverRests(const an_voice& voice, int start, int length)
{
    for (; start + length <= voice.GetLength(); ++length) {
        if (voice.IsValidSegment(start + length - 1, 1))
            return length;
    }
    return std::nullopt;
}

/// False when a stretch has reached the end of the voice, which ends the search.
bool GrowMotives(const an_voice& voice, KindFilter kinds, int start, int minLength, OccurrenceList& motives)
{
    std::optional<int> length = ExtendOverRests(voice, start, minLength);
    // What is valid stays valid as it grows.
    if (!length || !voice.IsValidSegment(start, *length))
        return length.has_value();

    const Recurrence recurrence(voice, kinds, start, *length);
    for (; length && recurrence.Count(*length) >= 2; length = ExtendOverRests(voice, start, *length + 1)) {
        if (!recurrence.IsFirst(*length))
            continue;
        const Occurrence motive{&voice, CriterionKind::Voice, start, *length, recurrence.Count(*length)};
        if (!motives.empty() && motives.back().start == start && motives.back().count <= motive.count)
            motives.back() = motive;
        else
            motives.push_back(motive);
    }
    return length.has_value();
}

OccurrenceList CollectMotives(const an_voice& voice, KindFilter kinds, int minLength, AnalysisProgress& progress)
{
    OccurrenceList motives;
    for (int start = 0; start + minLength <= voice.GetLength(); ++start) {
        if (voice.IsValidSegment(start, 1) && !GrowMotives(voice, kinds, start, minLength, motives))
            break;
        // The gauge counts the starts that are done.
        progress.Show(start + 1, voice.GetLength());
    }
    return motives;
}

/// The motives come in the order of their starts.
OccurrenceList WithoutNested(const OccurrenceList& motives)
{
    OccurrenceList kept;
    for (const Occurrence& motive : motives) {
        const auto contains = [&](const Occurrence& outer) {
            return outer.End() >= motive.End() && outer.count >= motive.count;
        };
        if (std::none_of(kept.rbegin(), kept.rend(), contains))
            kept.push_back(motive);
    }
    return kept;
}

}  // namespace

OccurrenceList FindMotives(const an_score& score, KindFilter kinds, int minLength)
{
    AnalysisProgress progress;
    OccurrenceList found;
    for (const an_voice* voice : score.GetVoices()) {
        if (voice->GetLength() < minLength)
            continue;
        progress.Begin("Searching motives " + voice->GetName());
        for (const Occurrence& motive : WithoutNested(CollectMotives(*voice, kinds, minLength, progress)))
            found.push_back(motive);
    }
    return found;
}

}  // namespace partora::analysis
