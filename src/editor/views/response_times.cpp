/*
 * Turns the pending click into one waiting time, and drops the oldest beyond kKept.
 */
#include "editor/views/response_times.h"

namespace partora {

void ResponseTimes::Painted()
{
    if (!m_click)
        return;
    m_latest.emplace_back(std::chrono::steady_clock::now() - *std::exchange(m_click, std::nullopt));
    if (m_latest.size() > kKept)
        m_latest.pop_front();
}

}  // namespace partora
