/// The written values that an import knows, and the choice of one for a duration that was played.
#pragma once

#include "midi/song.h"

#include <array>

namespace partora {

/// From the shortest to the longest.
enum class Value {
    N128th,
    N64th,
    N32nd,
    N16th,
    Dotted16th,
    Eighth,
    DottedEighth,
    Quarter,
    DottedQuarter,
    DoubleDottedQuarter,
    Half,
    DottedHalf,
    DoubleDottedHalf,
    Whole,
};

constexpr int kValueCount = static_cast<int>(Value::Whole) + 1;
/// The smallest division in which every value lasts at least a tick.
constexpr int kFinestValuesPerQuarter = 32;

/// The widths of the six dotted models and the shifts of the plain sixteenth and eighth.
struct QuantiserTuning {
    std::array<float, 8> factors{0.7F, 0.8F, 1, 0.54F, 1, 0.52F, 0.9F, 0.9F};

    /// Percentages, one a line. No more than four characters are taken at a time.
    static QuantiserTuning Parse(std::string_view text);
};

/// The tuning in the file "Mapping.cfg" of the current folder, if there is one.
QuantiserTuning ReadMappingCfg();

class Quantiser {
public:
    explicit Quantiser(int division, const QuantiserTuning& tuning = {});

    Ticks Length(Value value) const { return m_grid[static_cast<int>(value)]; }
    /// Onsets closer than this are simultaneous.
    Ticks Tolerance() const { return Length(Value::N128th) + Length(Value::N64th); }
    /// Shorter gaps are articulation rather than rests.
    Ticks SmallGap() const { return Length(Value::N64th) + Length(Value::N32nd); }

    /// The likeliest value. What is longer than both a whole note and the measure gives the shortest.
    Value Classify(Ticks duration, Ticks measureLength) const;
    /// The length of the likeliest value.
    Ticks Quantise(Ticks duration, Ticks measureLength) const { return Length(Classify(duration, measureLength)); }
    /// The longest value that is no longer than `room`.
    std::optional<Value> LongestWithin(Ticks room) const;

private:
    double PlainLikelihood(Value value, Ticks duration) const;
    double DottedLikelihood(Value value, Ticks duration) const;

    int m_division;
    QuantiserTuning m_tuning;
    std::array<Ticks, kValueCount> m_grid{};
};

}  // namespace partora
