/*
 * Translates the media view's buttons into commands for a docked score. The editor functions used
 * here work on whatever is current, so nearly all calls go through InView, which makes the docked
 * frame's canvas the context. Progress and time text both derive from GetPlace.
 */
#include "media/docked_score.h"

#include "editor/bars/tool_bar.h"
#include "editor/commands/execution_commands.h"
#include "editor/lectern/performing_window.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"

namespace partora {

void DockedScore::SetFrame(wxVORozodFrame* frame)
{
    m_frame = frame;
}

wxFrame* DockedScore::GetFrame() const
{
    return m_frame.Get();
}

void DockedScore::InView(const std::function<void()>& action) const
{
    // Without a frame the action is skipped, and callers keep their defaults: not playing, measure
    // 1 of 1. Callers read captured locals straight afterwards, so the action must have finished
    // on return.
    if (m_frame)
        m_frame->GetCanvas().RunInView(action);
}

void DockedScore::Go(MediaStep step)
{
    InView([&] {
        // Pages do not turn by hand during a performance. The cast needs Move to keep the order of
        // MediaStep.
        if (!Performance().IsExecRunning())
            CurWindow().Go(static_cast<Move>(step));
    });
}

void DockedScore::Play()
{
    InView([] {
        // A score already initialised and positioned starts directly; otherwise Initialise must
        // succeed first.
        const bool ready = Execution().GetPhase() == ExecPhase::Initialised &&
                           CurSession().compileState == ScoreSession::CompileState::Positioned;
        if (Performance().IsExecRunning())
            Performance().Standby();
        else if (ready || CurFrame().GetTools().Initialise())
            CurFrame().GetTools().Start();
    });
}

void DockedScore::Pause()
{
    InView([] { Performance().Standby(); });
}

void DockedScore::Stop()
{
    InView([] {
        Performance().LockExecution();
        Performance().EditingMode();
    });
}

bool DockedScore::IsPlaying() const
{
    bool playing = false;
    InView([&] { playing = Performance().IsExecRunning() && Execution().GetPhase() != ExecPhase::Standby; });
    return playing;
}

DockedScore::Place DockedScore::GetPlace() const
{
    Place place;
    InView([&] {
        const auto& window = static_cast<PerformingWindow&>(CurWindow());
        place.measures = std::max(1, window.GetMeasureCount());
        place.measure = window.GetImageScore() ? window.GetImageScore()->GetShownMeasure()
                        : window.IsRunning()   ? std::max(1, window.GetNextMeasure() - 1)
                                               : CurPartitura().range->first;
    });
    return place;
}

double DockedScore::GetProgress() const
{
    const auto [measure, measures] = GetPlace();
    // Measure 5 of 9 gives 4 / 8 = 0.5, which Seek turns back into 1 + 4 = 5. A single measure
    // divides by 1 and gives 0.
    return (measure - 1.0) / std::max(1, measures - 1);
}

void DockedScore::Seek(double progress)
{
    InView([&] {
        if (!Performance().IsExecRunning())
            CurWindow().GotoMeasureVisible(
                1 + static_cast<int>(std::lround(progress * (CurWindow().GetMeasureCount() - 1))));
    });
}

std::string DockedScore::GetTimeText() const
{
    const auto [measure, measures] = GetPlace();
    return Format("%d / %d", measure, measures);
}

void DockedScore::SetVolume(int percent)
{
    // Applies even when no score is docked, as it does not go through InView.
    SetMidiVolume(percent * kMaxMidiVolume / AudioThread::kFullVolume);
}

void DockedScore::StepRate(int direction)
{
    InView([&] { direction > 0 ? Performance().IncreaseRate() : Performance().DecreaseRate(); });
}

}  // namespace partora
