#include "midi/import/quantiser.h"

#include "base/files.h"
#include "base/text.h"

#include <algorithm>
#include <cmath>

namespace partora {
namespace {

using enum Value;

constexpr std::array<int, kValueCount> k128thsPerValue{1, 2, 4, 8, 12, 16, 24, 32, 48, 56, 64, 96, 112, 128};
/// In the order of their widths in the tuning; the shifts follow.
constexpr std::array kDottedValues{Dotted16th,          DottedEighth, DottedQuarter,
                                   DoubleDottedQuarter, DottedHalf,   DoubleDottedHalf};
constexpr std::size_t kShiftOf16th = 6;
constexpr std::size_t kShiftOfEighth = 7;

constexpr double kPlainVariance = 0.36;
constexpr double kWidthPerDivision = 18 * 0.000015625;

bool IsDotted(Value value)
{
    return std::ranges::find(kDottedValues, value) != kDottedValues.end();
}

Value Shorter(Value value)
{
    return static_cast<Value>(static_cast<int>(value) - 1);
}

double Squared(double x)
{
    return x * x;
}

/// The digits at the start of `text`, with a fraction if one follows: no sign, exponent or other base.
double LeadingDecimal(std::string_view text)
{
    const std::size_t whole = std::ranges::find_if_not(text, IsDigit) - text.begin();
    std::size_t end = whole;
    if (end < text.size() && text[end] == '.')
        end = std::find_if_not(text.begin() + whole + 1, text.end(), IsDigit) - text.begin();
    return LeadingReal(text.substr(0, end));
}

}  // namespace

QuantiserTuning QuantiserTuning::Parse(std::string_view text)
{
    constexpr std::size_t kLongestRead = 4;
    QuantiserTuning tuning;
    for (float& factor : tuning.factors) {
        if (text.empty())
            break;
        const std::string_view line = text.substr(0, std::min(text.find('\n'), kLongestRead - 1) + 1);
        factor = static_cast<float>(LeadingDecimal(line) * 0.01);
        text.remove_prefix(line.size());
    }
    return tuning;
}

QuantiserTuning ReadMappingCfg()
{
    return QuantiserTuning::Parse(ReadFile("Mapping.cfg").value_or(""));
}

Quantiser::Quantiser(int division, const QuantiserTuning& tuning) : m_division(division), m_tuning(tuning)
{
    std::ranges::transform(k128thsPerValue, m_grid.begin(),
                           [division](int count) { return division * count / kFinestValuesPerQuarter; });
}

Value Quantiser::Classify(Ticks duration, Ticks measureLength) const
{
    if (duration > Length(Whole))
        return duration <= measureLength + Length(N32nd) ? Whole : N128th;
    const auto above = static_cast<Value>(std::ranges::lower_bound(m_grid, duration) - m_grid.begin());
    if (above == N128th)
        return above;
    const Value below = Shorter(above);
    if (above <= N16th)
        return duration - Length(below) < Length(above) - duration ? below : above;

    // Of equally likely neighbours the plain one wins, or else the one with two dots.
    const Value dotted = IsDotted(below) ? below : above;
    const Value rival = dotted == below ? above : below;
    const double likelihood = DottedLikelihood(dotted, duration);
    const double rivalLikelihood =
        IsDotted(rival) ? DottedLikelihood(rival, duration) : PlainLikelihood(rival, duration);
    // Between two dotted values whose bells are both too narrow to reach the duration, the nearer one.
    if (IsDotted(rival) && likelihood == 0 && rivalLikelihood == 0)
        return duration - Length(below) < Length(above) - duration ? below : above;
    return likelihood > rivalLikelihood ? dotted : rival;
}

std::optional<Value> Quantiser::LongestWithin(Ticks room) const
{
    const auto fitting = std::ranges::upper_bound(m_grid, room) - m_grid.begin();
    return fitting == 0 ? std::nullopt : std::optional(static_cast<Value>(fitting - 1));
}

/// Players hold a plain value too short or too long in a lopsided way: a log-normal density, measured from the next
/// shorter value and relative to its height at the exact one.
double Quantiser::PlainLikelihood(Value value, Ticks duration) const
{
    const Ticks edge = value == N16th ? SmallGap() : Length(Shorter(value));
    const auto played = static_cast<double>(duration - edge);
    const auto exact = static_cast<double>(Length(value) - edge);
    const float shift = value == N16th    ? m_tuning.factors[kShiftOf16th]
                        : value == Eighth ? m_tuning.factors[kShiftOfEighth]
                                          : 1;
    const auto centre = static_cast<float>(std::abs(std::log(exact) + kPlainVariance * shift));
    const double excess = Squared(std::log(played) - centre) - Squared(std::log(exact) - centre);
    return exact / played * std::exp(-excess / (2 * kPlainVariance));
}

/// A bell around the exact value.
double Quantiser::DottedLikelihood(Value value, Ticks duration) const
{
    const float factor = m_tuning.factors[std::ranges::find(kDottedValues, value) - kDottedValues.begin()];
    const auto centre = static_cast<double>(Length(value));
    const auto width = static_cast<float>(centre * m_division * kWidthPerDivision * factor * 0.5);
    if (width == 0)
        return duration == Length(value) ? 1 : 0;
    return std::exp(-Squared(static_cast<double>(duration) - centre) / (2 * Squared(width)));
}

}  // namespace partora
