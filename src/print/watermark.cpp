/*
 * Packs four short texts into 6-bit characters and gives them out in two forms for the staff
 * printer. One is a byte pattern with a checksum after each part and a last one over those
 * checksums; the other lists one part's slant angles. Both read the values packed by the
 * constructor.
 */
#include "print/watermark.h"

namespace partora {
namespace {

constexpr int kBitsPerCharacter = 6;
constexpr int kBitsPerAngle = 4;
constexpr std::array kCharacters{4, 4, 4, 6};
// Four bits add 0 to 15, so slants run from 3 to 18 or from -18 to -3 degrees, none upright.
constexpr std::array kSmallestAngle{3, -18, -18, 3};
constexpr std::uint8_t kSynchronisation = 0xE5;

/// A missing character is 0; all that are no letters or digits share the last value.
std::uint64_t CharacterValue(char c)
{
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    return std::min(kAlphabet.find(c), kAlphabet.size()) + 1;
}

}  // namespace

std::uint8_t Crc8(std::span<const std::uint8_t> bytes)
{
    constexpr int kPolynomial = 0x07;
    constexpr int kFinalXor = 0x55;
    std::uint8_t crc = 0;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>(crc << 1 ^ (crc & 0x80 ? kPolynomial : 0));
    }
    return crc ^ kFinalXor;
}

Watermark::Watermark(Method method, const std::array<std::string, 4>& parts) : m_method(method)
{
    for (std::size_t part = 0; part < parts.size(); ++part) {
        const std::string& text = parts[part];
        // The first character takes the highest bits; longer text is cut.
        for (int i = 0; i < kCharacters[part]; ++i)
            m_values[part] = m_values[part] << kBitsPerCharacter | (i < std::ssize(text) ? CharacterValue(text[i]) : 0);
    }
}

std::vector<std::uint8_t> Watermark::GetPattern() const
{
    std::vector<std::uint8_t> pattern{kSynchronisation};
    std::vector<std::uint8_t> checks;
    for (std::size_t part = 0; part < m_values.size(); ++part) {
        const int bits = kCharacters[part] * kBitsPerCharacter;
        const int bytes = (bits + 7) / 8;
        // Moves the last part's 36 bits up by 4 to fill 5 bytes; the pattern totals 20 bytes, the
        // 160 bits that patternline reads.
        const std::uint64_t padded = m_values[part] << (bytes * 8 - bits);
        for (int i = bytes - 1; i >= 0; --i)
            pattern.push_back(static_cast<std::uint8_t>(padded >> 8 * i));
        // Taken before the check is appended, or it would cover itself.
        checks.push_back(Crc8(std::span(pattern).last(bytes)));
        pattern.push_back(checks.back());
    }
    pattern.push_back(Crc8(checks));
    return pattern;
}

std::vector<int> Watermark::BuildWatermarkAngles(Part part) const
{
    std::vector<int> angles;
    // Highest bits first: "A" alone in part 0 is 0x040000, giving 3, 7, 3, 3, 3, 3.
    for (int shift = kCharacters[part] * kBitsPerCharacter - kBitsPerAngle; shift >= 0; shift -= kBitsPerAngle)
        angles.push_back(kSmallestAngle[part] + static_cast<int>(m_values[part] >> shift & 0xF));
    return angles;
}

}  // namespace partora
