/*
 * Does pitch arithmetic on the line of fifths, 35 positions that each lie a fifth from the next.
 * Position and FifthsCode turn a pitch into its place there, and Spell turns a place back into
 * letter and accidental. Transpose and Respell move along the line and then correct the octave,
 * which the line does not hold. GetIntervalInfo names an interval by shifting the pair until its
 * lower note is C.
 */
#include "analysis/values/pitch.h"

#include <algorithm>
#include <cstdlib>

namespace partora::analysis {

namespace {

constexpr int kLetters = 7;
constexpr int kPositions = 35;
constexpr int kPositionOfC = 15;
constexpr int kEnharmonicFifths = 12;

constexpr Letter kLineOfFifths[] = {Letter::F, Letter::C, Letter::G, Letter::D, Letter::A, Letter::E, Letter::B};

// The position must lie from 0 to 34. The remainder by 7 picks the letter and the quotient the
// accidental: 22 leaves 1 in row 3, which is C sharp.
Pitch Spell(int position, int octave)
{
    return {static_cast<std::int16_t>(octave), kLineOfFifths[position % kLetters],
            static_cast<Accidental>(1 + position / kLetters)};
}

struct IntervalInfo {
    IntervalNumber number = IntervalNumber::None;
    Quality quality = Quality::None;
    // A table entry without a weight therefore has a name but still counts as impossible, as the
    // doubly diminished fourth does.
    int weight = kImpossibleWeight;
};

/// The interval from C up to a note, by its letter and accidental.
const IntervalInfo& GetIntervalInfo(Pitch lower, Pitch upper)
{
    using enum IntervalNumber;
    constexpr Quality dd = Quality::DoublyDiminished, d = Quality::Diminished, m = Quality::Minor, P = Quality::Perfect,
                      M = Quality::Major, A = Quality::Augmented, AA = Quality::DoublyAugmented;
    // clang-format off
    static constexpr IntervalInfo kAboveC[kLetters][5] = {
        // double flat    flat                      natural          sharp                    double sharp
        {{},              {DiminishedOctave, d, 2}, {Unison, P, 0},  {AugmentedUnison, P, 1}, {}},
        {{Second, d, 2},  {Second, m, 0},           {Second, M, 0},  {Second, A, 1},          {}},
        {{Third, d, 1},   {Third, m, 0},            {Third, M, 0},   {Third, A, 2},           {}},
        {{Fourth, dd},    {Fourth, d, 1},           {Fourth, P, 0},  {Fourth, A, 0},          {Fourth, AA}},
        {{Fifth, dd},     {Fifth, d, 0},            {Fifth, P, 0},   {Fifth, A, 1},           {Fifth, AA}},
        {{Sixth, d, 2},   {Sixth, m, 0},            {Sixth, M, 0},   {Sixth, A, 1},           {Sixth, AA}},
        {{Seventh, d, 1}, {Seventh, m, 0},          {Seventh, M, 0}, {Seventh, A, 2},         {}},
    };
    // clang-format on
    static constexpr IntervalInfo kImpossible;

    // E to G is 16 - 19 + 15 = 12, the place of E flat, so a minor third. Octaves play no part,
    // and a pair that falls off the line is impossible.
    const int position = upper.Position() - lower.Position() + kPositionOfC;
    if (position < 0 || position >= kPositions)
        return kImpossible;
    const Pitch aboveC = Spell(position, 0);
    return kAboveC[static_cast<int>(aboveC.letter) - 1][static_cast<int>(aboveC.accidental) - 1];
}

/// Where the letter and accidental lie on the line of fifths even when one is unset: a letter without its accidental
/// lands a row below its double flat, and a note without a letter counts as a C.
int FifthsCode(Pitch pitch)
{
    constexpr int kFifthsFromC[] = {0, 0, 2, 4, -1, 1, 3, 5, 0, 0};
    // For a spelled pitch this equals Position(): C natural is 21 + 0 - 6 = 15.
    return kLetters * static_cast<int>(pitch.accidental) + kFifthsFromC[static_cast<int>(pitch.letter)] - 6;
}

}  // namespace

Pitch Pitch::FromStep(int step, Accidental accidental)
{
    // Adding 7 keeps the letter from 0 to 6 below middle C too: step -1 gives 6, a B, and (-1 - 6)
    // / 7 puts it one octave down.
    const int letter = (step % kLetters + kLetters) % kLetters;
    return {static_cast<std::int16_t>(kMiddleC.octave + (step - letter) / kLetters), static_cast<Letter>(letter + 1),
            accidental};
}

int Pitch::Step() const
{
    return (octave - kMiddleC.octave) * kLetters + static_cast<int>(letter) - 1;
}

int Pitch::Position() const
{
    constexpr int kFifthsFromF[] = {1, 1, 3, 5, 0, 2, 4, 6, 1, 1};
    if (letter == Letter::None || accidental == Accidental::Unset)
        return 0;
    return kLetters * (static_cast<int>(accidental) - 1) + kFifthsFromF[static_cast<int>(letter)];
}

Direction ComparePitch(Pitch a, Pitch b)
{
    if (a == b)
        return Direction::Same;
    return a < b ? Direction::Rising : Direction::Falling;
}

int OctavesBetween(Pitch from, Pitch to)
{
    const auto [lower, higher] = std::minmax(from, to);
    // Octave numbers change at C, so from a B to the C just above it they differ by 1 although no
    // whole octave is passed.
    const int octaves = higher.octave - lower.octave - (lower.letter > higher.letter ? 1 : 0);
    return from > to ? -octaves : octaves;
}

int DiatonicDistance(Pitch from, Pitch to)
{
    if (from.letter == Letter::None || to.letter == Letter::None || from.IsRest() || to.IsRest())
        return 0;
    const auto [lower, higher] = std::minmax(from, to);
    const int steps =
        std::abs(OctavesBetween(from, to)) * kLetters +
        ((static_cast<int>(higher.letter) - static_cast<int>(lower.letter)) % kLetters + kLetters) % kLetters;
    return from > to ? -steps : steps;
}

FifthsInterval IntervalBetween(Pitch from, Pitch to)
{
    if (!from.Sounds() || !to.Sounds())
        return {};
    return {to.Position() - from.Position(), OctavesBetween(from, to)};
}

Pitch Transpose(Pitch pitch, FifthsInterval by)
{
    constexpr int kFlattest = 2;
    constexpr int kSharpest = 32;
    if (!pitch.Sounds() || by.fifths == 0)
        return pitch;

    int position = FifthsCode(pitch) + by.fifths;
    // Twelve fifths lead to another spelling of the same sound. B sharp raised by 7 fifths reaches
    // 34 and comes back to 22, C sharp.
    while (position < kFlattest)
        position += kEnharmonicFifths;
    while (position > kSharpest)
        position -= kEnharmonicFifths;

    Pitch moved = Spell(position, pitch.octave);
    // One fifth from C4 finds G, a later letter, so the octave drops by one and gives G3. An unset
    // octave stays 0.
    if (moved.octave != 0)
        moved.octave = static_cast<std::int16_t>(moved.octave + by.octaves - (moved.letter > pitch.letter ? 1 : 0));
    return moved;
}

std::optional<Pitch> Respell(Pitch pitch, Towards towards)
{
    constexpr int kFlattest = 4;
    constexpr int kSharpest = 30;
    // Sharps is -1, so it moves up the line: C at 15 becomes 27, B sharp. Flats takes it to 3, D
    // double flat, which the limits refuse.
    const int position = FifthsCode(pitch) - kEnharmonicFifths * static_cast<int>(towards);
    // A rest, or a note without a letter, has no spelling to change.
    if (!pitch.Sounds() || position < kFlattest || position > kSharpest)
        return std::nullopt;

    Pitch respelled = Spell(position, pitch.octave);
    // The number must follow the letter across the break between B and C: C4 becomes B sharp 3,
    // and B3 becomes C flat 4.
    if (towards == Towards::Sharps && respelled.letter > pitch.letter)
        --respelled.octave;
    if (towards == Towards::Flats && respelled.letter < pitch.letter)
        ++respelled.octave;
    return respelled;
}

Interval ClassifyInterval(Pitch lower, Pitch upper)
{
    const IntervalInfo& info = GetIntervalInfo(lower, upper);
    return {info.number, info.quality};
}

void SetInterval(Interval& interval, Pitch from, Pitch to)
{
    if (from.letter == Letter::None || to.letter == Letter::None)
        return;
    // Perfect without a number sets a rest apart from an interval that was never set, whose
    // quality is None.
    if (from.IsRest() || to.IsRest()) {
        interval.number = IntervalNumber::None;
        interval.quality = Quality::Perfect;
        interval.direction = Direction::Same;
        return;
    }
    // The lookup reads upwards, so the pair is ordered first: C4 to E4 and E4 to C4 are both major
    // thirds and differ only in direction.
    const auto [lower, higher] = std::minmax(from, to);
    interval = ClassifyInterval(lower, higher);
    interval.octaves = OctavesBetween(lower, higher);
    interval.direction = ComparePitch(from, to);
}

void SetIntervalAbove(Interval& interval, Pitch from, Pitch& to)
{
    // This loop may end below the other note, and the next then climbs back: above E4, C7 comes
    // down to C4 and ends at C5.
    while (from < to)
        --to.octave;
    while (to < from)
        ++to.octave;
    SetInterval(interval, from, to);
}

int IntervalWeight(Pitch from, Pitch to)
{
    return GetIntervalInfo(from, to).weight;
}

int ModeIndex(std::string_view text)
{
    // The order of kModeNames decides when the text holds several names, and upper and lower case
    // must match.
    const auto* found = std::ranges::find_if(
        kModeNames, [&](std::string_view name) { return text.find(name) != std::string_view::npos; });
    return found == std::end(kModeNames) ? 0 : static_cast<int>(found - std::begin(kModeNames));
}

}  // namespace partora::analysis
