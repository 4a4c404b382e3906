/// The clock of an execution, and its one timer. A test provides its own.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

class wxTimer;

namespace partora {

class ExecTimer {
public:
    ExecTimer();
    virtual ~ExecTimer();

    /// On a steady clock.
    virtual std::chrono::milliseconds Now() const;
    /// Calls `callback` once, in place of whatever was waiting.
    virtual void StartTimer(std::chrono::milliseconds delay, std::function<void()> callback);
    virtual void Stop();

private:
    std::unique_ptr<wxTimer> m_timer;
    std::function<void()> m_callback;
};

}  // namespace partora
