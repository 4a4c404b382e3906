/// The two numbers of a measure.
#pragma once

#include <cstdint>

namespace partora {

/// Never reused within a part, so files and selection paths address measures by it. 0 is no measure.
enum class MeasureKey : std::uint16_t { None = 0 };

/// The measure's place in its part, from 1: what paging, ranges, columns and time steps count.
using MeasurePosition = std::int32_t;

constexpr int ToInt(MeasureKey key)
{
    return static_cast<int>(key);
}

}  // namespace partora
