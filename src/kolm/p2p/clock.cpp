#include "kolm/p2p/clock.h"

#include "base/text.h"

#include <cmath>

namespace kolm {

Stamp ParseStamp(std::string_view text)
{
    constexpr double kWrap = 0x1p32;
    const double value = partora::LeadingReal(text);
    return std::isfinite(value) ? static_cast<Stamp>(static_cast<std::int64_t>(std::fmod(value, kWrap))) : 0;
}

std::int64_t HiResTimer::Now()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace kolm
