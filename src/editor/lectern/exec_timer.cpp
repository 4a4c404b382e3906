/*
 * Runs an execution's callbacks after a delay, by one of two timers: one draws into the window of
 * the frame in execution, the other runs a plain function. Starting either stops the other, so at
 * most one callback is waiting. Both timers are made on first use and fire once per start.
 */
#include "editor/lectern/exec_timer.h"

#include "core/graphics/gscreen.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"

namespace partora {

void wxVeltaTimer::Notify()
{
    Stop();
    // The callback may start this timer again with another one.
    const Callback callback = std::exchange(m_callback, nullptr);
    ExecTimer::Notify(callback);
}

void ExecTimer::Notify(const wxVeltaTimer::Callback& callback)
{
    wxVORozodFrame* frame = Views().GetFrameInExecution();
    if (!frame || !callback)
        return;
    wxVORozodCanvas& canvas = frame->GetCanvas();
    canvas.SelectView();
    canvas.RunInView([&] {
        // The callback draws on a canvas made for the frame's window; the view's earlier canvas is
        // held here and put back afterwards, so later drawing goes where it did before.
        const Handle<Canvas> drawing = CurView().CurCanvas;
        Screen().CreateClientDC(*frame);
        Canvas& client = *CurView().CurCanvas;
        callback(client);
        CurView().CurCanvas = drawing;
    });
}

ExecTimer::ExecTimer() = default;
ExecTimer::~ExecTimer() = default;

std::chrono::milliseconds ExecTimer::Now() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void ExecTimer::StartTimer(std::chrono::milliseconds delay, wxVeltaTimer::Callback callback)
{
    if (m_plainTimer)
        m_plainTimer->Stop();
    if (!m_timer)
        m_timer = std::make_unique<wxVeltaTimer>();
    m_timer->SetCallback(std::move(callback));
    m_timer->StartOnce(static_cast<int>(delay.count()));
}

void ExecTimer::StartPlainTimer(std::chrono::milliseconds delay, std::function<void()> callback)
{
    if (m_timer)
        m_timer->Stop();
    if (!m_plainTimer) {
        m_plainTimer = std::make_unique<wxTimer>();
        // The stored callback is emptied before the call, so that it can start this timer again
        // without its successor being wiped.
        m_plainTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { std::exchange(m_plainCallback, nullptr)(); });
    }
    m_plainCallback = std::move(callback);
    m_plainTimer->StartOnce(static_cast<int>(delay.count()));
}

void ExecTimer::Stop()
{
    if (m_timer)
        m_timer->Stop();
    if (m_plainTimer)
        m_plainTimer->Stop();
}

}  // namespace partora
