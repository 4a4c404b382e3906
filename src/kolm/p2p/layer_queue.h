/// Queues with a thread of their own, which process records in the order in which they were appended. A layer's
/// command and event sides are such queues; only the top layer of a stack gives them threads.
#pragma once

#include "kolm/p2p/layer.h"

#include <atomic>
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

/// The command side of a layer. With a thread, every command handed in returns at once and the thread processes it
/// here and then hands it down; without one, it works as the plain handler does, in the caller's thread.
class CommandQueue : public CommandHandler {
public:
    /// Read and cleared by each queue as it is made, so that the first layer of a stack takes the thread; the
    /// bottom of the stack, the peer manager, switches it on again for the next stack. On when the program starts.
    static inline std::atomic<bool> threadForNextQueue = true;

    CommandQueue() : m_running(threadForNextQueue.exchange(false)) {}
    ~CommandQueue() override { StopCommands(); }

    using CommandHandler::PostCommand;
    using CommandHandler::SendCommand;
    /// With a thread, a command that is already handled is dropped.
    void SendCommand(LayerCommand command) override
    {
        if (!m_running)
            return CommandHandler::SendCommand(std::move(command));
        if (!command.handled)
            m_records.Append(std::move(command));
    }
    /// With a thread, this layer processes the command too, handled or not.
    void PostCommand(LayerCommand command) override
    {
        if (!m_running)
            return CommandHandler::PostCommand(std::move(command));
        m_records.Append(std::move(command));
    }

    bool HasCommandThread() const { return m_running; }

protected:
    /// Apart from construction, so that the layer is whole before its thread processes anything: what arrives
    /// before waits.
    void StartCommands()
    {
        if (m_running)
            m_records.Start([this](LayerCommand& command) { CommandHandler::SendCommand(std::move(command)); });
    }
    /// Returns when the command in hand is done; those still waiting are dropped. A layer calls it first in its
    /// destructor, while what its processing uses still exists.
    void StopCommands() { m_records.Stop(); }

private:
    const bool m_running;
    LayerQueue<LayerCommand> m_records;
};

/// The event side of a layer, as `CommandQueue` is its command side; the next layer is the one above.
class EventQueue : public EventHandler {
public:
    static inline std::atomic<bool> threadForNextQueue = true;

    explicit EventQueue(EventHandler* above = nullptr)
        : EventHandler(above), m_running(threadForNextQueue.exchange(false))
    {
    }
    ~EventQueue() override { StopEvents(); }

    using EventHandler::PostEvent;
    using EventHandler::SendEvent;
    void SendEvent(LayerEvent event) override
    {
        if (!m_running)
            return EventHandler::SendEvent(std::move(event));
        if (!event.handled)
            m_records.Append(std::move(event));
    }
    void PostEvent(LayerEvent event) override
    {
        if (!m_running)
            return EventHandler::PostEvent(std::move(event));
        m_records.Append(std::move(event));
    }

    bool HasEventThread() const { return m_running; }

protected:
    void StartEvents()
    {
        if (m_running)
            m_records.Start([this](LayerEvent& event) { EventHandler::SendEvent(std::move(event)); });
    }
    void StopEvents() { m_records.Stop(); }

private:
    const bool m_running;
    LayerQueue<LayerEvent> m_records;
};

}  // namespace kolm
