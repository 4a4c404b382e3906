/// Spelled pitches, and their arithmetic along the line of fifths. C sharp and D flat are different pitches here.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace partora::analysis {

/// A placeholder stands for any pitch in a query that has only a rhythm.
enum class Letter : std::uint8_t { None, C, D, E, F, G, A, B, Rest, Placeholder };
enum class Accidental : std::uint8_t { Unset, DoubleFlat, Flat, Natural, Sharp, DoubleSharp };

/// Ordered as on the staff: by octave, then letter, then accidental.
struct Pitch {
    std::int16_t octave = 0;  ///< One more than its name says: 5 for C4. 0 is unset.
    Letter letter = Letter::None;
    Accidental accidental = Accidental::Unset;

    /// The note that many staff steps above middle C.
    static Pitch FromStep(int step, Accidental accidental = Accidental::Unset);
    /// Staff steps above middle C.
    int Step() const;
    /// On the line of fifths, from 0 for F double flat to 34 for B double sharp; 0 when it is not spelled out.
    int Position() const;

    bool IsRest() const { return letter == Letter::Rest; }
    bool Sounds() const { return letter != Letter::None && !IsRest(); }

    auto operator<=>(const Pitch&) const = default;
};

constexpr Pitch kMiddleC{5, Letter::C, Accidental::Natural};
constexpr Pitch kRest{0, Letter::Rest};

enum class IntervalNumber : std::uint8_t {
    None,
    Unison,
    AugmentedUnison,
    Second,
    Third,
    Fourth,
    Fifth,
    Sixth,
    Seventh,
    DiminishedOctave,
};

enum class Quality : std::uint8_t {
    None = 0,
    DoublyDiminished = 3,
    Diminished,
    Minor,
    Perfect,
    Major,
    Augmented,
    DoublyAugmented,
};

enum class Direction : std::uint8_t { None, Same, Rising, Falling };

/// Named without its whole octaves: a tenth is a third, and compares equal to one.
struct Interval {
    IntervalNumber number = IntervalNumber::None;
    Quality quality = Quality::None;
    Direction direction = Direction::None;
    int octaves = 0;  ///< Whole octaves from the lower note to the higher.

    bool operator==(const Interval& other) const
    {
        return number == other.number && quality == other.quality && direction == other.direction;
    }
};

struct FifthsInterval {
    int fifths = 0;
    int octaves = 0;
};

/// Octave, letter and accidental all equal.
inline bool SamePitch(Pitch a, Pitch b)
{
    return a == b;
}
/// Lower octave, else lower letter, else lower accidental.
inline bool IsBelow(Pitch a, Pitch b)
{
    return a < b;
}
/// Same when they are equal, Rising when `a` is the lower, Falling when it is the higher.
Direction ComparePitch(Pitch a, Pitch b);

int OctavesBetween(Pitch from, Pitch to);
/// Nothing, unless both sound.
FifthsInterval IntervalBetween(Pitch from, Pitch to);
/// Steps of the scale from one to the other, whole octaves included: negative downwards, 0 when one has no letter or
/// is a rest.
int DiatonicDistance(Pitch from, Pitch to);
/// The fifths land at or below the pitch, and only then are the octaves added. No fifths means no change at all.
Pitch Transpose(Pitch pitch, FifthsInterval by);

enum class Towards { Sharps = -1, Flats = 1 };
/// The same sound under the next letter; none where that takes an outlandish accidental.
std::optional<Pitch> Respell(Pitch pitch, Towards towards);

/// The interval from `lower` up to the nearest `upper`, whatever their octaves. It has no direction.
Interval ClassifyInterval(Pitch lower, Pitch upper);
/// Leaves `interval` alone when one of the two has no letter.
void SetInterval(Interval& interval, Pitch from, Pitch to);
/// As `SetInterval`, after moving `to` by whole octaves to its lowest place that is not below `from`.
void SetIntervalAbove(Interval& interval, Pitch from, Pitch& to);

constexpr int kImpossibleWeight = 1'000'000;
/// How unusual the interval is as it is spelled: 0 for the diatonic ones.
int IntervalWeight(Pitch from, Pitch to);

/// Indexed by `ModeIndex`.
constexpr std::string_view kModeNames[] = {"undefined mode", "Major",       "Minor",       ", in D mode",
                                           ", in E mode",    ", in F mode", ", in G mode", ", in A mode"};
/// The first mode whose name the text holds, as "Minor" in "A Minor"; 0 when it names none.
int ModeIndex(std::string_view text);

}  // namespace partora::analysis
