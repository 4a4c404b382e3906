#include "editor/lectern/exec_timer.h"

#include <wx/timer.h>

namespace partora {

ExecTimer::ExecTimer() = default;
ExecTimer::~ExecTimer() = default;

std::chrono::milliseconds ExecTimer::Now() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void ExecTimer::StartTimer(std::chrono::milliseconds delay, std::function<void()> callback)
{
    if (!m_timer) {
        m_timer = std::make_unique<wxTimer>();
        m_timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { std::exchange(m_callback, nullptr)(); });
    }
    m_callback = std::move(callback);
    m_timer->StartOnce(static_cast<int>(delay.count()));
}

void ExecTimer::Stop()
{
    if (m_timer)
        m_timer->Stop();
}

}  // namespace partora
