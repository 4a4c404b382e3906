/// The master window, which shows the full score. In an execution its cursor sweeps from left to right, half a measure
/// behind the music, and while a recording is followed a marker shows the moment within the measure.
#pragma once

#include "editor/lectern/performing_window.h"
#include "editor/lectern/score_roles.h"

namespace partora {

class TorviWindow : public PerformingWindow {
public:
    explicit TorviWindow(std::unique_ptr<ImageScore> image) : PerformingWindow(std::move(image))
    {
        GetScore().SetRole(m_role);
    }

    /// Also applies the lecterns' values first, and writes the computed times as the default performance.
    void StartExec() override;
    MaMass& GetRole() { return m_role; }
    std::vector<ExecMark> GetMarks() const override;
    /// How far the cursor moves at each tick, and how high its band reaches.
    int GetSweepLength() const { return m_cursorStep; }
    int GetSweepWidth() const { return GetDrawArea()->GetHeight(); }
    /// Whether the cursor can take one more step within the window.
    bool CursorHasRoom() const { return GetRevealed().x < GetDrawArea()->GetWidth() - m_cursorStep; }
    /// The screen remembers the mode as its cursor kind: 1 locked, 0 editing, 2 jumping, 3 running.
    void ShowLockedMode() override;
    void ShowEditMode() override;
    void ShowJumpMode() override;
    void ShowRunMode() override;

private:
    void RefusePerformance() const override;
    void AimCursor(MeasurePosition measure, bool countIn) override;
    void AdvanceCursor() override;
    void EndRun() override;

    int m_cursorStep = 0;
    MaMass m_role{*this};
};

}  // namespace partora
