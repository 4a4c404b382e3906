/// The clock of an execution, and its one timer. A test provides its own.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <wx/timer.h>

namespace partora {

class Canvas;

/// Fires once and calls its callback in the view of the score window in execution, drawing into that window; without
/// such a window it calls nothing.
class wxVeltaTimer : public wxTimer {
public:
    using Callback = std::function<void(Canvas&)>;

    explicit wxVeltaTimer(Callback callback = {}) : m_callback(std::move(callback)) {}

    void SetCallback(Callback callback) { m_callback = std::move(callback); }
    void Notify() override;

private:
    Callback m_callback;
};

class ExecTimer {
public:
    ExecTimer();
    virtual ~ExecTimer();

    /// On a steady clock.
    virtual std::chrono::milliseconds Now() const;
    /// Calls `callback` once, as the score window's timer does, in place of whatever was waiting: two waiting at once
    /// would move the cursor twice.
    virtual void StartTimer(std::chrono::milliseconds delay, wxVeltaTimer::Callback callback);
    /// Calls `callback` once, wherever drawing goes then, in place of whatever was waiting.
    virtual void StartPlainTimer(std::chrono::milliseconds delay, std::function<void()> callback);
    virtual void Stop();

    /// What the score window's timer does when it fires; a test clock calls it in its place.
    static void Notify(const wxVeltaTimer::Callback& callback);

private:
    std::unique_ptr<wxVeltaTimer> m_timer;
    std::unique_ptr<wxTimer> m_plainTimer;
    std::function<void()> m_plainCallback;
};

}  // namespace partora
