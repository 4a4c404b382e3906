/// Waiting and sharing between threads. Every wait can be cut short by a stop request, so no thread is ever killed.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <stop_token>
#include <thread>

namespace kolm {

using Milliseconds = std::chrono::milliseconds;

/// A lock that the thread which holds it may take again; it lets go as often as it took it.
class Mutex : public std::recursive_mutex {
public:
    /// Both answer the system's result: 0, or the error, such as EPERM for a release by a thread that does not hold
    /// the lock.
    int Lock() { return pthread_mutex_lock(native_handle()); }
    int Unlock() { return pthread_mutex_unlock(native_handle()); }
};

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

/// A thread that is made suspended and then runs the body that a derived class gives it. Suspending and ending it
/// are requests that the body meets at its next `Sleep`: one thread cannot halt another anywhere else without
/// risking the locks that it holds.
class Thread {
public:
    static constexpr int kNormalPriority = 0;
    /// The exit code while the body has not returned.
    static constexpr int kStillActive = 259;

    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    /// A derived class ends its thread in its own destructor, while the body still has its object.
    virtual ~Thread() { Terminate(); }

    /// Makes the thread, suspended once. False, and nothing made, when the system has no thread to give.
    bool Create();
    /// Steps above normal lower the thread's nice value by as many, which the system may refuse.
    void SetPriority(int priority);
    /// Makes the thread first if it was never made; one that has been ended is not started again.
    void Resume();
    /// Answers the suspensions before this one.
    int Suspend();
    /// Returns when the body has returned; the exit code is then 0 unless the body had ended by itself.
    void Terminate();

    bool IsCreated() const { return m_created; }
    bool IsRunning() const { return m_created && m_suspendCount == 0; }
    /// -1 after `Terminate`.
    int GetSuspendCount() const { return m_suspendCount; }
    int GetExitCode() const { return m_exitCode; }
    /// The system's number of the thread, known from `Create` on.
    std::uint32_t GetThreadId() const { return m_threadId; }

protected:
    /// For the body. The thread also stays here while it is suspended; false when it is to end. No calls are ever
    /// queued to a thread here, so an alertable sleep lasts as long as a plain one.
    bool Sleep(Milliseconds duration, bool alertable = false);

private:
    /// The body; its answer is the exit code.
    virtual int run() { return 0; }
    void Body(const std::stop_token& stop);
    /// Waits while the thread is suspended; false when it is to end.
    bool WaitWhileSuspended(const std::stop_token& stop);
    void ApplyPriority() const;

    int m_priority = kNormalPriority;
    /// The nice value of the thread that made this one, from which the priority counts.
    int m_baseNice = 0;
    int m_suspendCount = 0;
    bool m_created = false;
    /// Once made, the thread is never made again by `Resume`.
    bool m_made = false;
    std::atomic<std::uint32_t> m_threadId = 0;
    std::atomic<int> m_exitCode = kStillActive;
    std::mutex m_lock;
    std::condition_variable_any m_changed;
    /// Shared with the thread, under `m_lock`.
    int m_suspensions = 0;
    bool m_started = false;
    /// The body's own.
    std::stop_token m_stop;
    std::jthread m_thread;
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
