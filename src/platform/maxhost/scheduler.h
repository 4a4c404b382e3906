/// The calls that wait for the host's main thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace maxhost {

class Object;

using Task = std::function<void()>;

/// Runs the task later on the main thread, unless the object is freed first. Any thread may call these two.
void defer_low(Object& object, Task task);
/// A delay of zero or less means as soon as possible.
void schedule_delay(Object& object, Task task, std::chrono::milliseconds delay);

/// A task that runs once on the main thread, however often it was set meanwhile. `qelem_new` makes one.
class Qelem {
public:
    Qelem(const Qelem&) = delete;
    Qelem& operator=(const Qelem&) = delete;
    ~Qelem();

private:
    friend std::unique_ptr<Qelem> qelem_new(Object&, Task);
    friend void qelem_set(Qelem&);

    explicit Qelem(Task task) : m_task(std::move(task)) {}

    Task m_task;
    bool m_set = false;
};

/// The task does the object's work; the object frees the qelem before it goes.
std::unique_ptr<Qelem> qelem_new(Object& object, Task task);
void qelem_set(Qelem& qelem);
/// A task that was set and has not run yet never runs.
void qelem_free(std::unique_ptr<Qelem> qelem);

class Scheduler {
public:
    using Clock = std::chrono::steady_clock;

    void Add(const void* owner, Task task, Clock::duration delay);
    void Cancel(const void* owner);
    /// Runs the earliest task, waiting until the deadline for one to fall due. False when none did.
    bool RunNext(Clock::time_point deadline);

private:
    struct Entry {
        const void* owner;
        Task task;
    };

    std::mutex m_lock;
    std::condition_variable m_added;
    /// Tasks of the same moment keep their order.
    std::multimap<Clock::time_point, Entry> m_entries;
};

}  // namespace maxhost
