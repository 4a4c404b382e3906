/// Waiting and sharing between threads. Every wait can be cut short by a stop request, so no thread is ever killed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>

namespace kolm {

using Milliseconds = std::chrono::milliseconds;
using Mutex = std::recursive_mutex;

/// Until when a wait may last, and the request that ends it sooner.
struct Deadline {
    using Clock = std::chrono::steady_clock;

    explicit Deadline(std::stop_token stopToken) : stop(std::move(stopToken)) {}
    Deadline(std::stop_token stopToken, Milliseconds limit) : stop(std::move(stopToken)), end(Clock::now() + limit) {}

    bool HasPassed() const { return stop.stop_requested() || (end && Clock::now() >= *end); }

    std::stop_token stop;
    std::optional<Clock::time_point> end;
};

enum class WaitResult { Ready, TimedOut, Stopped };

/// Waits for `poll` events on a file descriptor.
WaitResult WaitFor(int descriptor, short events, const Deadline& deadline);

/// False when it was stopped.
bool Sleep(const std::stop_token& stop, Milliseconds duration);

template <class T>
class GuardedValue {
public:
    explicit GuardedValue(T value = {}) : m_value(std::move(value)) {}

    T Get() const
    {
        const std::lock_guard guard(m_lock);
        return m_value;
    }

    void Set(T value)
    {
        const std::lock_guard guard(m_lock);
        m_value = std::move(value);
    }

private:
    mutable std::mutex m_lock;
    T m_value;
};

/// A counting semaphore of at most 100 permits: a signal beyond them is lost. Beside the permits it keeps two
/// readings for whoever inspects it, which never decide whether a caller waits: the signals given while nobody had
/// announced a wait, and whether somebody waits and has not been signalled yet.
class Semaphore {
public:
    static constexpr int kMostPermits = 100;

    Semaphore() = default;
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    /// Without time-out.
    void Wait();
    void Signal();
    int GetPending() const;
    bool IsWaiting() const;

private:
    mutable std::mutex m_guard;
    std::condition_variable m_released;
    int m_permits = 0;
    int m_pending = 0;
    bool m_waiting = false;
};

/// Lets go, for a scope, of a mutex that the thread holds exactly once.
class Unlocked {
public:
    explicit Unlocked(Mutex& mutex) : m_mutex(mutex) { m_mutex.unlock(); }
    ~Unlocked() { m_mutex.lock(); }
    Unlocked(const Unlocked&) = delete;
    Unlocked& operator=(const Unlocked&) = delete;

private:
    Mutex& m_mutex;
};

}  // namespace kolm
