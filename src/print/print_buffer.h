/// The words of a print file on their way to the disk: numbers, lengths and program text, each followed by a blank.
/// A score with a slur in every measure writes millions of them, so they are written in place, without a call each.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace partora {

class PrintBuffer {
public:
    void Clear() { m_used = 0; }
    bool IsEmpty() const { return m_used == 0; }
    std::string_view View() const { return {m_bytes.data(), m_used}; }
    /// The last byte written, which a line's end replaces.
    char& Back() { return m_bytes[m_used - 1]; }

    void Append(std::string_view bytes)
    {
        std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
        m_used += bytes.size();
    }

    void AppendWord(std::string_view word)
    {
        char* out = Room(word.size() + 1);
        std::memcpy(out, word.data(), word.size());
        out[word.size()] = ' ';
        m_used += word.size() + 1;
    }

    void AppendWord(long long number)
    {
        char* out = Room(kLongestNumber);
        out = std::to_chars(out, out + kLongestNumber - 1, number).ptr;
        *out++ = ' ';
        m_used = static_cast<std::size_t>(out - m_bytes.data());
    }

    /// To a thousandth, which is finer than any printer's dot, and without the zeros that would end it.
    void AppendWord(double number)
    {
        constexpr double kLargest = 1e9;
        constexpr long long kParts = 1000;
        number = std::isfinite(number) ? std::clamp(number, -kLargest, kLargest) : 0;
        const long long parts = RoundHalfAway(number * kParts);
        if (parts % kParts == 0)
            return AppendWord(parts / kParts);
        char* out = Room(kLongestNumber);
        char* const limit = out + kLongestNumber;
        if (parts < 0)
            *out++ = '-';
        const long long size = parts < 0 ? -parts : parts;
        out = std::to_chars(out, limit, size / kParts).ptr;
        const int fraction = static_cast<int>(size % kParts);
        out[0] = '.';
        out[1] = static_cast<char>('0' + fraction / 100);
        out[2] = static_cast<char>('0' + fraction / 10 % 10);
        out[3] = static_cast<char>('0' + fraction % 10);
        out += fraction % 100 == 0 ? 2 : fraction % 10 == 0 ? 3 : 4;
        *out++ = ' ';
        m_used = static_cast<std::size_t>(out - m_bytes.data());
    }

private:
    /// A sign, nineteen digits and a blank; a length has fewer: ten digits, a point and three decimals.
    static constexpr std::size_t kLongestNumber = 24;

    /// As `std::llround` does it, without its call: halves go away from zero. Taking the whole part off is exact.
    static long long RoundHalfAway(double value)
    {
        const long long whole = static_cast<long long>(value);
        const double rest = value - static_cast<double>(whole);
        // Without branches: the rest is a half or more as often as not.
        return whole + static_cast<long long>(rest >= 0.5) - static_cast<long long>(rest <= -0.5);
    }

    /// Where the next `size` bytes go.
    char* Room(std::size_t size)
    {
        if (m_bytes.size() - m_used < size)
            m_bytes.resize(std::max(2 * m_bytes.size(), m_used + size + kFirstSize));
        return m_bytes.data() + m_used;
    }

    static constexpr std::size_t kFirstSize = 1 << 16;

    std::vector<char> m_bytes;
    std::size_t m_used = 0;
};

}  // namespace partora
