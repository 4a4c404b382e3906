/// Exact durations and positions, in whole notes.
#pragma once

#include <compare>
#include <cstdint>

namespace partora::analysis {

/// Only a fraction of two positive terms is reduced. Searches depend on that: a typed note without a duration lasts
/// -1/1, and the ratio -1/-1 of two such notes must not pass for the 1/1 of two equal durations.
class Fraction {
public:
    constexpr Fraction() = default;
    Fraction(std::int64_t numerator, std::int64_t denominator = 1);
    /// The fraction with the smallest denominator that is close to `value`.
    static Fraction FromFloat(float value);

    int Numerator() const { return m_numerator; }
    int Denominator() const { return m_denominator; }
    bool IsZero() const { return m_numerator == 0; }
    bool IsMultipleOf(Fraction unit) const;
    /// Divides both terms by their `CommonDivisor`; every result of the arithmetic already is.
    void Normalize();

    friend Fraction operator+(Fraction a, Fraction b);
    friend Fraction operator-(Fraction a, Fraction b);
    friend Fraction operator*(Fraction a, Fraction b);
    friend Fraction operator/(Fraction a, Fraction b);
    /// The sum, in place.
    Fraction& Add(Fraction other) { return *this = *this + other; }
    Fraction& operator+=(Fraction other) { return Add(other); }

    /// For positive denominators.
    std::strong_ordering operator<=>(const Fraction& other) const
    {
        return std::int64_t{m_numerator} * other.m_denominator <=> std::int64_t{other.m_numerator} * m_denominator;
    }
    bool operator==(const Fraction& other) const { return std::is_eq(*this <=> other); }

private:
    std::int32_t m_numerator = 0;
    std::int32_t m_denominator = 1;
};

/// The greatest common divisor of two positive terms, and 1 for any other pair: so 0/5 and -4/8 are kept as they are.
std::int64_t CommonDivisor(std::int64_t a, std::int64_t b);

/// What is left of `a / b` after its whole part: 7/4 over 1/2 leaves 1/2. The remainder takes the sign of `a`;
/// nothing is left over by a divisor of 0.
Fraction FractionalQuotient(Fraction a, Fraction b);

/// A time signature as written: 6/8 is not 3/4.
struct RawRatio {
    int numerator = 0;
    int denominator = 1;

    Fraction Length() const { return {numerator, denominator}; }
    Fraction Beat() const { return {1, denominator}; }
    /// Keeps the terms of the sum unreduced: 1/4 and 1/4 make 8/16.
    RawRatio& Add(RawRatio other);
    /// A written signature is never reduced.
    void Normalize() {}
};

struct DurationSplit {
    Fraction head;
    Fraction rest;
};

/// The largest power of two, at most 8, that the duration holds.
DurationSplit SplitPowerOfTwo(Fraction duration);
/// The same, but with a dot where that leaves nothing over.
DurationSplit SplitDotted(Fraction duration);

struct TupletSplit {
    Fraction written;
    Fraction ratio;
};

/// 1/12 is an eighth played in 2/3 of its time.
TupletSplit SplitTuplet(Fraction duration);

}  // namespace partora::analysis
