/*
 * Queues tasks by due time and hands them out one at a time to the caller of `RunNext`. The free
 * functions put their tasks into the current host's scheduler under an owner, an object or a
 * qelem, and `Cancel` uses that owner's address to drop what still waits.
 */
#include "platform/maxhost/scheduler.h"

#include "platform/maxhost/host.h"

#include <utility>

namespace maxhost {

void defer_low(Object& object, Task task)
{
    schedule_delay(object, std::move(task), {});
}

void schedule_delay(Object& object, Task task, std::chrono::milliseconds delay)
{
    Host::Current().GetScheduler().Add(&object, std::move(task), delay);
}

Qelem::~Qelem()
{
    Host::Current().GetScheduler().Cancel(this);
}

std::unique_ptr<Qelem> qelem_new(Object&, Task task)
{
    return std::unique_ptr<Qelem>(new Qelem(std::move(task)));
}

void qelem_free(std::unique_ptr<Qelem> qelem)
{
    qelem.reset();
}

void qelem_set(Qelem& qelem)
{
    if (std::exchange(qelem.m_set, true))
        return;
    const auto run = [&qelem] {
        // Cleared before the task runs, so that the task can set its own qelem again for another
        // run.
        qelem.m_set = false;
        qelem.m_task();
    };
    Host::Current().GetScheduler().Add(&qelem, run, {});
}

void Scheduler::Add(const void* owner, Task task, Clock::duration delay)
{
    const std::lock_guard guard(m_lock);
    m_entries.emplace(Clock::now() + std::max(delay, Clock::duration::zero()), Entry{owner, std::move(task)});
    m_added.notify_one();
}

void Scheduler::Cancel(const void* owner)
{
    const std::lock_guard guard(m_lock);
    std::erase_if(m_entries, [owner](const auto& entry) { return entry.second.owner == owner; });
}

bool Scheduler::RunNext(Clock::time_point deadline)
{
    std::unique_lock guard(m_lock);
    while (m_entries.empty() || m_entries.begin()->first > Clock::now()) {
        if (Clock::now() >= deadline)
            return false;
        m_added.wait_until(guard, m_entries.empty() ? deadline : std::min(deadline, m_entries.begin()->first));
    }
    const Task task = std::move(m_entries.extract(m_entries.begin()).mapped().task);
    // Released first, since the task may itself add or cancel entries, which takes the same lock.
    guard.unlock();
    task();
    return true;
}

}  // namespace maxhost
