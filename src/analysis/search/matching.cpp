#include "analysis/search/matching.h"

#include <algorithm>
#include <cstring>

namespace partora::analysis {

namespace {

using Elements = ElementView;

constexpr int kMostOrnamentIntervals = 5;

/// Fills `lengths` from `first` on with how far `text` agrees with the pattern at each place (the Z algorithm).
/// `ownLengths` holds the same for the pattern against itself, and may be the vector being filled.
template <class Text, class Equal>
void MeasureAgreement(const Text& text, const Pattern& pattern, const std::vector<int>& ownLengths, int first,
                      std::vector<int>& lengths, Equal equal)
{
    const int size = static_cast<int>(lengths.size());
    int windowStart = 0;
    int windowEnd = 0;
    for (int at = first; at < size; ++at) {
        int length = at < windowEnd ? std::min(ownLengths[at - windowStart], windowEnd - at) : 0;
        if (at + length >= windowEnd) {
            const int limit = std::min(pattern.GetLength(), size - at);
            while (length < limit && equal(text[at + length], pattern[length]))
                ++length;
            windowStart = at;
            windowEnd = at + length;
        }
        lengths[at] = length;
    }
}

template <class Equal>
std::vector<int> AgreementLengths(Elements elements, const Pattern& pattern, Equal equal)
{
    std::vector<int> ownLengths(pattern.GetLength());
    MeasureAgreement(pattern, pattern, ownLengths, 1, ownLengths, equal);
    std::vector<int> lengths(elements.count);
    MeasureAgreement(elements, pattern, ownLengths, 0, lengths, equal);
    return lengths;
}

// An interval is its number, quality and direction, one byte each, at the start of its element.
constexpr auto kIdentical = [](ElementBytes a, ElementBytes b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
};
constexpr auto kSameSize = [](ElementBytes a, ElementBytes b) { return a[0] == b[0] && a[2] == b[2]; };

int SignedSteps(ElementBytes interval)
{
    const int steps = std::max(0, static_cast<int>(interval[0]) - static_cast<int>(IntervalNumber::AugmentedUnison));
    return static_cast<Direction>(interval[2]) == Direction::Falling ? -steps : steps;
}

bool IsMadeOf(ElementBytes interval, int steps)
{
    const Direction direction = steps == 0 ? Direction::Same : steps > 0 ? Direction::Rising : Direction::Falling;
    return static_cast<int>(interval[0]) == static_cast<int>(IntervalNumber::AugmentedUnison) + std::abs(steps) &&
           static_cast<Direction>(interval[2]) == direction;
}

/// How many elements from the first it takes to make the wanted interval; 0 when they do not.
int CountOrnament(Elements elements, ElementBytes wanted)
{
    if (elements.count > 0 && kSameSize(elements[0], wanted))
        return 1;
    int steps = 0;
    for (int i = 0; i < std::min(elements.count, kMostOrnamentIntervals); ++i) {
        steps += SignedSteps(elements[i]);
        if (i > 0 && IsMadeOf(wanted, steps))
            return i + 1;
    }
    return 0;
}

/// `extend` may lengthen each match of sizes and directions before it is judged.
template <class Extend>
std::vector<Match> MatchInexactly(Elements elements, const Pattern& pattern, int minimum, Extend extend)
{
    const std::vector<int> identical = AgreementLengths(elements, pattern, kIdentical);
    const std::vector<int> alike = AgreementLengths(elements, pattern, kSameSize);
    std::vector<Match> matches;
    for (int at = 0; at < elements.count; ++at) {
        Match match{at, identical[at] + 1, alike[at], alike[at]};
        extend(match);
        if (match.longest >= std::max(minimum, match.shortest))
            matches.push_back(match);
    }
    return matches;
}

}  // namespace

std::vector<Match> MatchExactly(Elements elements, const Pattern& pattern, int minimum)
{
    const std::vector<int> lengths = AgreementLengths(elements, pattern, kIdentical);
    std::vector<Match> matches;
    for (int at = 0; at < elements.count; ++at) {
        if (lengths[at] >= minimum)
            matches.push_back({at, 1, lengths[at], lengths[at]});
    }
    return matches;
}

std::vector<Match> MatchAnyQuality(Elements elements, const Pattern& pattern, int minimum)
{
    return MatchInexactly(elements, pattern, minimum, [](Match&) {});
}

std::vector<Match> MatchWithOrnaments(Elements elements, const Pattern& pattern, int minimum)
{
    return MatchInexactly(elements, pattern, minimum, [&](Match& match) {
        for (; match.longest < pattern.GetLength(); ++match.longest) {
            const int taken = CountOrnament(elements.Subview(match.start + match.notes), pattern[match.longest]);
            if (taken == 0)
                break;
            match.notes += taken;
        }
    });
}

}  // namespace partora::analysis
