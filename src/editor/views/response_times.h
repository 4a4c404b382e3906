/// How long the editor keeps a musician waiting: from a click in a score to the end of the paint that shows what the
/// click did.
#pragma once

#include "base/service.h"

#include <chrono>
#include <deque>
#include <optional>

namespace partora {

class ResponseTimes {
public:
    using Milliseconds = std::chrono::duration<double, std::milli>;

    /// Only the latest are kept, so that a day of work costs no memory.
    static constexpr std::size_t kKept = 1000;

    void Clicked() { m_click = std::chrono::steady_clock::now(); }
    /// A click counts once, at the first paint after it. One that changes nothing on screen counts until the next
    /// paint, so the figure is never too low.
    void Painted();

    const std::deque<Milliseconds>& GetLatest() const { return m_latest; }

private:
    std::optional<std::chrono::steady_clock::time_point> m_click;
    std::deque<Milliseconds> m_latest;
};

inline ResponseTimes& Responses()
{
    return Use<ResponseTimes>();
}

}  // namespace partora
