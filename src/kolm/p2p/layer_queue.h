/// A queue with a thread of its own, which processes the records in the order in which they were appended.
#pragma once

#include "kolm/p2p/layer.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <thread>

namespace kolm {

template <class Record>
class LayerQueue {
public:
    /// Apart from construction, so that the owner is whole before its first record is processed.
    void Start(std::function<void(Record&)> process)
    {
        m_thread = std::jthread([this, process = std::move(process)](std::stop_token stop) {
            for (std::deque<Record> batch; TakeAll(stop, batch);) {
                for (; !batch.empty() && !stop.stop_requested(); batch.pop_front())
                    process(batch.front());
            }
        });
    }

    /// Returns when the record being processed is done; the others are dropped.
    void Stop()
    {
        m_thread = {};
        const std::lock_guard guard(m_lock);
        m_records.clear();
    }

    /// Never waits for the queue's thread, which need not be running.
    void Append(Record record)
    {
        const std::lock_guard guard(m_lock);
        m_records.push_back(std::move(record));
        m_ready.notify_one();
    }

private:
    /// Everything that has arrived when the thread wakes, so that producers meet the lock once per batch.
    bool TakeAll(const std::stop_token& stop, std::deque<Record>& batch)
    {
        std::unique_lock guard(m_lock);
        m_ready.wait(guard, stop, [this] { return !m_records.empty(); });
        if (stop.stop_requested())
            return false;
        batch.swap(m_records);
        return true;
    }

    std::mutex m_lock;
    std::condition_variable_any m_ready;
    std::deque<Record> m_records;
    std::jthread m_thread;
};

using CommandQueue = LayerQueue<LayerCommand>;
using EventQueue = LayerQueue<LayerEvent>;

}  // namespace kolm
