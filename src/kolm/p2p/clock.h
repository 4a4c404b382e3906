/// Time as peers count it: microseconds in 32 bits, which wrap after about 71 minutes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>
#include <time.h>

namespace kolm {

using Stamp = std::int32_t;

constexpr Stamp WrappingSum(Stamp a, Stamp b)
{
    return static_cast<Stamp>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr Stamp WrappingDifference(Stamp a, Stamp b)
{
    return static_cast<Stamp>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

/// The low 32 bits of the number that the text starts with, less its fraction; 0 when there is none.
Stamp ParseStamp(std::string_view text);

struct HiResTimer {
    /// Microseconds of the machine's monotonic clock, or of another of the system's clocks. A clock that cannot be
    /// read gives 0, and a line on the standard output says so.
    static std::int64_t Now(clockid_t clock = CLOCK_MONOTONIC);
};

/// The machine's clock as peers count it.
inline Stamp MachineStamp()
{
    return static_cast<Stamp>(HiResTimer::Now());
}

/// The time since it was made.
class RunningTime {
public:
    Stamp Elapsed() const { return WrappingDifference(MachineStamp(), m_start); }

private:
    Stamp m_start = MachineStamp();
};

}  // namespace kolm
