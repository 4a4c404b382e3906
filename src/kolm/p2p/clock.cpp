/*
 * Reads the stamps that peers send as text, and the system clocks in microseconds.
 */
#include "kolm/p2p/clock.h"

#include "base/text.h"

#include <cmath>
#include <cstdio>

namespace kolm {

Stamp ParseStamp(std::string_view text)
{
    constexpr double kWrap = 0x1p32;
    const double value = partora::LeadingReal(text);
    // The remainder keeps the conversion to 64 bits in range, and the narrowing then wraps:
    // 4294967301 gives 5. Infinity and NaN give 0.
    return std::isfinite(value) ? static_cast<Stamp>(static_cast<std::int64_t>(std::fmod(value, kWrap))) : 0;
}

std::int64_t HiResTimer::Now(clockid_t clock)
{
    timespec now{};
    if (clock_gettime(clock, &now) != 0) {
        std::puts("QueryPerformanceFrequency not present OR no QueryPerformanceCounter not installed");
        return 0;
    }
    constexpr std::int64_t kPerSecond = 1'000'000, kNanosecondsPerMicrosecond = 1'000;
    return now.tv_sec * kPerSecond + now.tv_nsec / kNanosecondsPerMicrosecond;
}

}  // namespace kolm
