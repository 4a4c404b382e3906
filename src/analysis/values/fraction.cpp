/*
 * Does exact arithmetic on 32-bit terms and splits durations into parts. The operators multiply in
 * 64 bits and hand the result to the Fraction constructor, which reduces it where allowed and
 * brings it back into 32 bits. RawRatio::Add goes around that constructor to keep its terms. The
 * split functions build on the operators and on comparison, which needs positive denominators.
 */
#include "analysis/values/fraction.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <numeric>
#include <utility>

namespace partora::analysis {

namespace {

bool Fits(std::int64_t numerator, std::int64_t denominator)
{
    constexpr std::int64_t kLargestTerm = INT32_MAX;
    return std::abs(numerator) <= kLargestTerm && std::abs(denominator) <= kLargestTerm;
}

std::int64_t Product(std::int32_t a, std::int32_t b)
{
    return std::int64_t{a} * b;
}

}  // namespace

std::int64_t CommonDivisor(std::int64_t a, std::int64_t b)
{
    return a > 0 && b > 0 ? std::gcd(a, b) : 1;
}

Fraction::Fraction(std::int64_t numerator, std::int64_t denominator)
{
    // A pair that is not wholly positive is reduced only when it is too large, so 1/4 - 1/4 stays
    // 0/16 and -1/1 over -1/1 stays -1/-1.
    if (numerator > 0 && denominator > 0) {
        const std::int64_t divisor = CommonDivisor(numerator, denominator);
        numerator /= divisor;
        denominator /= divisor;
    } else if (!Fits(numerator, denominator)) {
        const std::int64_t divisor = std::gcd(numerator, denominator);
        numerator /= divisor;
        denominator /= divisor;
    }
    // No music gets here, but a typed query may: lose precision rather than overflow.
    while (!Fits(numerator, denominator)) {
        numerator /= 2;
        // The denominator stops at 1 or -1, since halving that would make it 0.
        denominator = std::abs(denominator) > 1 ? denominator / 2 : denominator;
    }
    m_numerator = static_cast<std::int32_t>(numerator);
    m_denominator = static_cast<std::int32_t>(denominator);
}

Fraction Fraction::FromFloat(float value)
{
    constexpr double kTolerance = 0.0001;
    constexpr std::int64_t kDenominators = 10'000'000;
    const int sign = value < 0 ? -1 : 1;
    const float magnitude = static_cast<float>(sign) * value;
    // The comparison is negated so that NaN, for which it is false, also ends here and gives 0.
    if (!(magnitude <= static_cast<float>(INT32_MAX)))
        return {};
    const auto whole = static_cast<std::int64_t>(magnitude);
    // The part after the point is matched in single precision, as the score measures its durations.
    const auto part = static_cast<float>(magnitude - static_cast<float>(whole));
    for (std::int64_t denominator = 1; denominator < kDenominators; ++denominator) {
        const double scaled = static_cast<double>(denominator) * part;
        const auto rounded = static_cast<double>(static_cast<float>(scaled));
        // Rounding can miss on either side: the float nearest 1/3, times 3, lies just above 1,
        // which the floor matches and the ceiling does not. Denominators rise from 1, so 0.75
        // fails at 1, 2 and 3 and becomes 3/4.
        for (const double nearest : {std::ceil(scaled), std::floor(scaled)}) {
            if (std::abs(rounded - nearest) <= kTolerance)
                return {sign * (static_cast<std::int64_t>(nearest) + whole * denominator), denominator};
        }
    }
    return {};
}

void Fraction::Normalize()
{
    const auto divisor = static_cast<std::int32_t>(CommonDivisor(m_numerator, m_denominator));
    m_numerator /= divisor;
    m_denominator /= divisor;
}

bool Fraction::IsMultipleOf(Fraction unit) const
{
    // 3/4 by 1/8 is 24 over 4 with nothing left, so it is a multiple. A unit of 0 makes the
    // divisor 0, and the answer is false.
    const std::int64_t divisor = Product(unit.m_numerator, m_denominator);
    return divisor != 0 && Product(m_numerator, unit.m_denominator) % divisor == 0;
}

Fraction operator+(Fraction a, Fraction b)
{
    return {Product(a.m_numerator, b.m_denominator) + Product(b.m_numerator, a.m_denominator),
            Product(a.m_denominator, b.m_denominator)};
}

Fraction operator-(Fraction a, Fraction b)
{
    return {Product(a.m_numerator, b.m_denominator) - Product(b.m_numerator, a.m_denominator),
            Product(a.m_denominator, b.m_denominator)};
}

Fraction operator*(Fraction a, Fraction b)
{
    return {Product(a.m_numerator, b.m_numerator), Product(a.m_denominator, b.m_denominator)};
}

Fraction operator/(Fraction a, Fraction b)
{
    // A divisor of 0 gives a denominator of 0, which must not reach a comparison.
    return {Product(a.m_numerator, b.m_denominator), Product(a.m_denominator, b.m_numerator)};
}

Fraction FractionalQuotient(Fraction a, Fraction b)
{
    const std::int64_t divisor = Product(b.Numerator(), a.Denominator());
    if (divisor == 0)
        return {};
    return {Product(a.Numerator(), b.Denominator()) % divisor, divisor};
}

RawRatio& RawRatio::Add(RawRatio other)
{
    const std::int64_t sum = Product(numerator, other.denominator) + Product(other.numerator, denominator);
    const std::int64_t product = Product(denominator, other.denominator);
    // A signature that no longer fits keeps its terms rather than overflow.
    if (Fits(sum, product)) {
        numerator = static_cast<int>(sum);
        denominator = static_cast<int>(product);
    }
    Normalize();
    return *this;
}

DurationSplit SplitPowerOfTwo(Fraction duration)
{
    // The halving below ends here at the latest; the next half would need a denominator of 2^31,
    // one more than a term can hold.
    const Fraction shortest(1, 1 << 30);
    if (duration.Denominator() <= 0 || duration < shortest)
        return {};
    Fraction head = 8;
    while (head > duration)
        head = head / 2;
    return {head, duration - head};
}

DurationSplit SplitDotted(Fraction duration)
{
    const DurationSplit split = SplitPowerOfTwo(duration);
    // 3/8 splits into 1/4 and 1/8, half the head, and so stays whole; 5/8 stays 1/2 and 1/8.
    // Without the zero test, a duration too short to split, with head and rest both 0, would match
    // as well.
    return !split.rest.IsZero() && split.rest == split.head / 2 ? DurationSplit{duration, {}} : split;
}

TupletSplit SplitTuplet(Fraction duration)
{
    // Nothing is written for nothing, and the ratio of a zero value would divide by zero.
    if (duration.IsZero() || duration.Denominator() <= 0)
        return {0, 1};
    // Written times ratio is the duration again: for 3/20, 20 goes down to 16, so 3/16 is written
    // and the ratio is 48/60, or 4/5.
    const Fraction written(duration.Numerator(), std::bit_floor(static_cast<unsigned>(duration.Denominator())));
    return {written, duration / written};
}

}  // namespace partora::analysis
