/// The words of a print file on their way to the disk: numbers, lengths and program text, each followed by a blank.
/// A score with a slur in every measure writes millions of them, so a line is written in place, in one go: room is
/// made for the longest that its words can take, and each is written after the last without a call of its own.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace partora {

namespace print_digits {

inline constexpr unsigned kParts = 1000;

/// A thousandth as it ends a number: its point and digits, of which the zeros at the end are not kept.
struct Fraction {
    std::array<char, 4> text;
    int length;
};

constexpr char Digit(unsigned value)
{
    return static_cast<char>('0' + value % 10);
}

constexpr std::array<Fraction, kParts> MakeFractions()
{
    std::array<Fraction, kParts> fractions{};
    for (unsigned part = 0; part < kParts; ++part) {
        fractions[part].text = {'.', Digit(part / 100), Digit(part / 10), Digit(part)};
        fractions[part].length = part == 0 ? 0 : part % 100 == 0 ? 2 : part % 10 == 0 ? 3 : 4;
    }
    return fractions;
}

constexpr std::array<char, 200> MakePairs()
{
    std::array<char, 200> pairs{};
    for (unsigned pair = 0; pair < 100; ++pair) {
        pairs[2 * pair] = Digit(pair / 10);
        pairs[2 * pair + 1] = Digit(pair);
    }
    return pairs;
}

inline constexpr std::array<Fraction, kParts> kFractions = MakeFractions();
inline constexpr std::array<char, 200> kPairs = MakePairs();

}  // namespace print_digits

class PrintBuffer {
public:
    /// A sign, nineteen digits and a blank; a length has fewer: ten digits, a point and three decimals.
    static constexpr std::size_t kLongestNumber = 24;

    void Clear() { m_used = 0; }
    bool IsEmpty() const { return m_used == 0; }
    std::string_view View() const { return {m_bytes.data(), m_used}; }

    void Append(std::string_view bytes)
    {
        std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
        m_used += bytes.size();
    }

    /// Where the next `size` bytes at most go. What is written there counts from `Advance` on.
    char* Room(std::size_t size)
    {
        if (m_bytes.size() - m_used < size)
            m_bytes.resize(std::max(2 * m_bytes.size(), m_used + size + kFirstSize));
        return m_bytes.data() + m_used;
    }
    /// Takes in what was written into the room, up to `end`.
    void Advance(const char* end) { m_used = static_cast<std::size_t>(end - m_bytes.data()); }

    /// Each writes at `out` and answers where the next word goes.
    static char* PutWord(char* out, std::string_view word)
    {
        std::memcpy(out, word.data(), word.size());
        out[word.size()] = ' ';
        return out + word.size() + 1;
    }

    static char* PutNumber(char* out, long long number)
    {
        *out = '-';
        out += number < 0;
        // Negated without overflow, for the most negative number too.
        const unsigned long long size =
            number < 0 ? 0 - static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number);
        out = PutDigits(out, size);
        *out = ' ';
        return out + 1;
    }

    /// To a thousandth, which is finer than any printer's dot, and without the zeros that would end it.
    static char* PutNumber(char* out, double number)
    {
        constexpr double kLargest = 1e9;
        number = std::isfinite(number) ? std::clamp(number, -kLargest, kLargest) : 0;
        const long long parts = RoundHalfAway(number * print_digits::kParts);
        *out = '-';
        out += parts < 0;
        const auto size = static_cast<unsigned long long>(parts < 0 ? -parts : parts);
        out = PutDigits(out, size / print_digits::kParts);
        // All four bytes of the fraction are written, and as many kept as it needs.
        const print_digits::Fraction& fraction = print_digits::kFractions[size % print_digits::kParts];
        std::memcpy(out, fraction.text.data(), fraction.text.size());
        out += fraction.length;
        *out = ' ';
        return out + 1;
    }

    /// With six decimals, as "%f" writes it. The points of the slurs are most of a score's numbers: their decimals
    /// are rounded to millionths in one step, which is exact unless a number lies near a half of a millionth, where
    /// it is left to the library.
    static char* PutFixed(char* out, double number)
    {
        constexpr double kLargest = 1e9;
        constexpr double kExactBelow = 1e6;
        constexpr unsigned kMillion = 1'000'000;
        number = std::isfinite(number) ? std::clamp(number, -kLargest, kLargest) : 0;
        const double size = std::abs(number);
        const double whole = std::trunc(size);
        const double millionths = (size - whole) * kMillion;
        const double below = std::floor(millionths);
        const double fraction = millionths - below;
        if (size >= kExactBelow || std::abs(fraction - 0.5) < 1e-3) {
            out = std::to_chars(out, out + kLongestNumber - 1, number, std::chars_format::fixed, 6).ptr;
        } else {
            auto decimals = static_cast<unsigned>(below) + (fraction > 0.5 ? 1 : 0);
            auto units = static_cast<unsigned long long>(whole);
            if (decimals == kMillion) {
                decimals = 0;
                ++units;
            }
            *out = '-';
            out += std::signbit(number);
            out = PutDigits(out, units);
            *out++ = '.';
            std::memcpy(out, &print_digits::kPairs[2 * (decimals / 10'000)], 2);
            std::memcpy(out + 2, &print_digits::kPairs[2 * (decimals / 100 % 100)], 2);
            std::memcpy(out + 4, &print_digits::kPairs[2 * (decimals % 100)], 2);
            out += 6;
        }
        *out = ' ';
        return out + 1;
    }

private:
    /// The numbers of a page have up to four digits: those are written by pairs, without counting them first.
    static char* PutDigits(char* out, unsigned long long value)
    {
        const auto pair = [](unsigned long long of) { return &print_digits::kPairs[2 * of]; };
        if (value < 10) {
            *out = print_digits::Digit(static_cast<unsigned>(value));
            return out + 1;
        }
        if (value < 100) {
            std::memcpy(out, pair(value), 2);
            return out + 2;
        }
        if (value < 1000) {
            *out = print_digits::Digit(static_cast<unsigned>(value / 100));
            std::memcpy(out + 1, pair(value % 100), 2);
            return out + 3;
        }
        if (value < 10000) {
            std::memcpy(out, pair(value / 100), 2);
            std::memcpy(out + 2, pair(value % 100), 2);
            return out + 4;
        }
        return std::to_chars(out, out + kLongestNumber - 1, value).ptr;
    }

    /// As `std::llround` does it, without its call: halves go away from zero. Taking the whole part off is exact.
    static long long RoundHalfAway(double value)
    {
        const long long whole = static_cast<long long>(value);
        const double rest = value - static_cast<double>(whole);
        // Without branches: the rest is a half or more as often as not.
        return whole + static_cast<long long>(rest >= 0.5) - static_cast<long long>(rest <= -0.5);
    }

    static constexpr std::size_t kFirstSize = 1 << 16;

    std::vector<char> m_bytes;
    std::size_t m_used = 0;
};

}  // namespace partora
