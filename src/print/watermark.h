/// The mark that tells one printed copy from another, hidden in the staff lines.
///
/// A tool that reads it back needs the constants of this header and its source: they must never change.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace partora {

/// The CRC-8 of ITU-T I.432.1.
std::uint8_t Crc8(std::span<const std::uint8_t> bytes);

class Watermark {
public:
    enum class Method {
        Pattern,  ///< two lines of each staff are thicker where a bit is set
        Angles,   ///< all lines have tiny gaps, which lie on slanted lines across the page
    };
    enum Part { Publisher, Kind, Number, Distributor };

    /// Four characters of each part count, six of the distributor.
    Watermark(Method method, const std::array<std::string, 4>& parts);

    Method GetMethod() const { return m_method; }
    /// A synchronisation byte, each part with its check byte, and a check byte of those four.
    std::vector<std::uint8_t> GetPattern() const;
    /// In degrees from the vertical, one for every four bits.
    std::vector<int> BuildWatermarkAngles(Part part) const;

private:
    Method m_method;
    std::array<std::uint64_t, 4> m_values{};  ///< Six bits a character, the first highest.
};

}  // namespace partora
