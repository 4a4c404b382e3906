#include "kolm/p2p/threads.h"

#include <algorithm>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace kolm {
namespace {

/// How often a wait looks at its stop request when the process has no descriptor left to be woken through.
constexpr Milliseconds kStopCheckInterval{50};
constexpr Milliseconds kLongestPoll = std::chrono::hours(1);

/// Turns a stop request into something that `poll` can see.
class Alarm {
public:
    Alarm() = default;
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;
    ~Alarm() { close(m_descriptor); }

    int Descriptor() const { return m_descriptor; }
    void Ring() const { eventfd_write(m_descriptor, 1); }

private:
    int m_descriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
};

}  // namespace

WaitResult WaitFor(int descriptor, short events, const Deadline& deadline)
{
    const Alarm alarm;
    const std::stop_callback wake(deadline.stop, [&alarm] { alarm.Ring(); });
    const Milliseconds longest = alarm.Descriptor() < 0 ? kStopCheckInterval : kLongestPoll;
    for (;;) {
        Milliseconds limit = longest;
        if (deadline.end)
            limit = std::clamp(std::chrono::ceil<Milliseconds>(*deadline.end - Deadline::Clock::now()), {}, longest);

        pollfd watched[] = {{descriptor, events, 0}, {alarm.Descriptor(), POLLIN, 0}};
        poll(watched, std::size(watched), static_cast<int>(limit.count()));
        if (deadline.stop.stop_requested())
            return WaitResult::Stopped;
        if (watched[0].revents != 0)
            return WaitResult::Ready;
        if (deadline.HasPassed())
            return WaitResult::TimedOut;
    }
}

bool Sleep(const std::stop_token& stop, Milliseconds duration)
{
    constexpr int kNoDescriptor = -1;
    return WaitFor(kNoDescriptor, 0, {stop, duration}) != WaitResult::Stopped;
}

void Semaphore::Wait()
{
    std::unique_lock guard(m_guard);
    if (m_pending > 0)
        --m_pending;
    else
        m_waiting = true;
    m_released.wait(guard, [this] { return m_permits > 0; });
    --m_permits;
}

void Semaphore::Signal()
{
    const std::lock_guard guard(m_guard);
    if (m_waiting)
        m_waiting = false;
    else
        ++m_pending;
    if (m_permits < kMostPermits) {
        ++m_permits;
        m_released.notify_one();
    }
}

int Semaphore::GetPending() const
{
    const std::lock_guard guard(m_guard);
    return m_pending;
}

bool Semaphore::IsWaiting() const
{
    const std::lock_guard guard(m_guard);
    return m_waiting;
}

}  // namespace kolm
