#include "kolm/p2p/threads.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <system_error>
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

bool Thread::Create()
{
    if (m_thread.joinable())
        return true;
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    m_baseNice = errno == 0 ? nice : 0;
    {
        const std::lock_guard guard(m_lock);
        m_suspensions = 1;
        m_started = false;
    }
    m_exitCode = kStillActive;
    try {
        m_thread = std::jthread([this](std::stop_token stop) { Body(stop); });
    } catch (const std::system_error&) {
        // Ending the host over a thread, as the system would have it, would lose the user's open work.
        return false;
    }
    std::unique_lock guard(m_lock);
    m_changed.wait(guard, [this] { return m_started; });
    guard.unlock();
    if (m_priority != kNormalPriority)
        ApplyPriority();
    m_made = true;
    m_created = true;
    m_suspendCount = 1;
    return true;
}

void Thread::Body(const std::stop_token& stop)
{
    m_stop = stop;
    m_threadId = static_cast<std::uint32_t>(gettid());
    {
        const std::lock_guard guard(m_lock);
        m_started = true;
    }
    m_changed.notify_all();
    if (!WaitWhileSuspended(stop))
        return void(m_exitCode = 0);
    const int code = run();
    m_exitCode = stop.stop_requested() ? 0 : code;
}

bool Thread::WaitWhileSuspended(const std::stop_token& stop)
{
    std::unique_lock guard(m_lock);
    return m_changed.wait(guard, stop, [this] { return m_suspensions == 0; });
}

void Thread::SetPriority(int priority)
{
    m_priority = priority;
    if (m_thread.joinable())
        ApplyPriority();
}

void Thread::ApplyPriority() const
{
    constexpr int kHighestNice = -20, kLowestNice = 19;
    setpriority(PRIO_PROCESS, m_threadId, std::clamp(m_baseNice - m_priority, kHighestNice, kLowestNice));
}

void Thread::Resume()
{
    // A thread that has been ended stays ended; only one never made is made here.
    if (!m_made && !Create())
        return;
    if (!m_thread.joinable())
        return;
    int previous = 0;
    {
        const std::lock_guard guard(m_lock);
        previous = m_suspensions;
        if (m_suspensions > 0)
            --m_suspensions;
    }
    m_changed.notify_all();
    m_suspendCount = previous == 0 ? 0 : previous - 1;
}

int Thread::Suspend()
{
    ++m_suspendCount;
    const std::lock_guard guard(m_lock);
    return m_suspensions++;
}

void Thread::Terminate()
{
    m_created = false;
    m_suspendCount = -1;
    if (!m_thread.joinable() || m_thread.get_id() == std::this_thread::get_id())
        return;
    m_thread.request_stop();
    m_thread.join();
}

bool Thread::Sleep(Milliseconds duration, bool /*alertable*/)
{
    return kolm::Sleep(m_stop, duration) && WaitWhileSuspended(m_stop);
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
