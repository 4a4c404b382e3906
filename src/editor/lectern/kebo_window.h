/// The score inside one frame, and the one way by which commands and clicks reach it. Every call comes in the frame's
/// view.
#pragma once

#include "core/score/partitura.h"
#include "core/screen/lwindow.h"
#include "editor/lectern/image_score.h"

#include <optional>

namespace partora {

/// A rectangle that an execution shows over the page, in pixels from its upper left corner.
struct ExecMark {
    int x;
    int y;
    int width;
    int height;
    Color color;
    /// Painted by exclusive or, so that it shows over the music as over the paper.
    bool inverting = false;
};

class KeboWindow : public LWindow {
public:
    /// Without an image score it shows the symbolic one. Its score comes with `WinInit`.
    /// In view slot 0 until its frame gives it its own.
    explicit KeboWindow(std::unique_ptr<ImageScore> image) : m_image(std::move(image)) { SetViewSlot(0); }

    /// Takes its place and size, and the score of a window that has none yet. When there is no room for the score,
    /// that is reported and the window stays without one: it then draws nothing, takes no command and runs nothing.
    virtual void WinInit(GPoint origin, int width, int height);
    bool HasScore() const { return m_score != nullptr; }
    /// Only of a window that has a score; every window opened in a frame has one.
    Partitura& GetScore() { return *m_score; }
    const Partitura& GetScore() const { return *m_score; }
    ImageScore* GetImageScore() const { return m_image.get(); }

    /// To the client size of its frame's canvas. True when that is a change; a window without a score takes no new
    /// height alone.
    bool Resize(int width, int height);
    /// The pages of an execution are found again after it too.
    void RequestLayout()
    {
        m_needsLayout = true;
        ClearFormatted();
    }
    bool NeedsLayout() const { return m_needsLayout; }
    /// Lays the page out and draws it. Its size becomes the room of a score view (`EditorRun`).
    void Layout();
    void Draw() override;
    /// Whether drawing a figure of that measure would put it on the page that is seen.
    virtual bool Shows(const Battuta* measure) const;

    /// The command stays pending until another replaces it.
    void SendCommand(const EditCommand& command);
    const EditCommand& GetCommand() const;
    void DoCommandImmediate()
    {
        if (m_score)
            m_score->DoCommandImmediate();
    }
    bool LeftDown(GPoint point) override;
    int LeftUp(GPoint point) override;
    /// Within the window, and anywhere on the score that its image shows beyond it: a score higher or wider than the
    /// window is drawn, scrolled over and clicked on there.
    bool IsPointIn(GPoint point) const override;

    /// The pointer marker is the ledger lines that a note would have under the pointer.
    void MarkerOn()
    {
        if (m_score)
            m_score->HighlightOn();
    }
    /// Whether it was shown.
    bool MarkerOff()
    {
        const bool shown = IsMarkerOn();
        if (m_score)
            m_score->HighlightOff();
        return shown;
    }
    bool IsMarkerOn() const { return m_score && m_score->IsHighlightOn() && !m_image; }
    /// A second call takes it away again.
    void DrawMarker(GPoint point) const
    {
        if (m_score)
            m_score->DrawLedgerPreview(point);
    }
    /// While the marker is shown, it is taken away where the pointer was and drawn where the pointer is now, each only
    /// where that lies inside the window; no place is a pointer off the view. Answers 0.
    int TrackMarker(std::optional<GPoint> from, std::optional<GPoint> to) const;

    /// In the print view a page on or back; else a step of the part list, which in an execution is a page turn. An
    /// image score turns its own pages.
    virtual void NextPage();
    virtual void PrevPage();
    /// In the print view a page on or back; else five steps.
    void FastForward();
    void FastBack();
    void GotoStart();
    /// To the measure before the last of the first part; the master goes to the last measure of the longest part.
    virtual void GotoEnd();
    /// The step that a tool or the media view names.
    void Go(Move move);
    void JumpDialog();
    void LabelsDialog();
    void GotoMeasureVisible(int measure);
    int GetMeasureCount() const;

    /// Of the rehearsal labels, as the label dialogs read them.
    int GetLabelCount() const;
    /// The letter of the `n`th label, 255 when there is none.
    int GetLabelAt(int n) const;
    /// The identifier of the measure that carries the label; 0 when none does.
    int GetLabelMeasure(char letter) const;
    /// Whether to compile, asked under " Compiling" in the words that suit the score's state.
    bool AskCompile() const;

    /// The mode of an execution that the pointer shows: locked (the hourglass), editing, jumping or running. Only the
    /// master shows them; over a lectern the pointer stays as it is.
    virtual void ShowLockedMode() {}
    virtual void ShowEditMode() {}
    virtual void ShowJumpMode() {}
    virtual void ShowRunMode() {}

    /// While it is, the view does not scroll and an image keeps its size.
    virtual bool IsRunning() const { return false; }

    // The steps of an execution that the master and the lectern take each in their own way. A window that is neither
    // takes none of them: it answers as below and changes nothing.
    virtual void StartExec() {}
    virtual void StopExec() {}
    virtual void JumpToMeasure(MeasurePosition /*measure*/) {}
    /// Whether a run started.
    virtual bool StartRun() { return false; }
    /// Times the measure that comes next and answers its time in milliseconds; at the end of the run, the time it
    /// found there (-1 without a measure).
    virtual int MeasureStep() { return 0; }
    virtual void EndRun() {}
    /// Pauses (0) or resumes (-1) the ticks. Answers 1.
    virtual int OnExecTimer(int /*argument*/) { return 1; }
    virtual void OnTick(int /*argument*/) {}
    /// A tick once no page is left to turn: the measures are counted on to the end.
    virtual void OnPageTick(int /*argument*/) {}
    /// A tick in a part view of an image score, whose pages are timed by the image score itself.
    virtual void OnImageTick(int /*argument*/) {}
    /// The cursor has come to the end of the window: the page turns.
    virtual void EndOfSweep() {}
    /// One tick of the measure, or of the image page, less; at its last, the next one.
    virtual void PageCountdown() {}
    /// Shows the cursor of an execution anew, its line in that colour; in the window's background colour it is
    /// erased.
    virtual void DrawCursor(Color /*colour*/) {}
    /// After a page step: the cursor back to the start of the page, sweeping again.
    virtual void ResumeTick() {}
    virtual void AdvanceCursor() {}
    /// Into the page mark messages of a lectern.
    virtual void SendPageMark(const Battuta& /*measure*/, int /*page*/) {}
    virtual bool CursorHasRoom() const { return false; }
    /// How far the cursor moves at each tick, and how far its band reaches across the window.
    virtual int GetSweepLength() const { return 0; }
    virtual int GetSweepWidth() const { return 0; }
    virtual int GetTicksLeft() const { return 0; }
    /// The measure that comes next.
    virtual MeasurePosition GetExecMeasure() const { return 0; }
    /// -1 while the cursor sweeps; otherwise the measures left before the next page turns.
    virtual int GetTurnCountdown() const { return 0; }
    /// A step faster or slower by `n`; 1 when the window keeps no rate of its own.
    virtual int RateUp(int /*n*/) { return 1; }
    virtual int RateDown(int /*n*/) { return 1; }
    /// The speed steps taken within the measure.
    virtual int GetRateSteps() const { return 0; }
    virtual void SetRateSteps(int /*steps*/) {}
    /// Whether a pause that was asked for takes effect at this tick.
    virtual bool AtPausePoint() const { return false; }
    /// Whether the measure that comes next lies close enough below the cursor for a count-in to stop moving it.
    virtual bool MeasureBelowCursor() const { return false; }
    /// The beat value last shown in the first counter, from which the counter follows a change of speed.
    virtual int GetFollow() const { return 0; }
    virtual void SetFollow(int /*value*/) {}
    /// In thousandths: every time of the performance is scaled by 1000 / (1000 + rate).
    virtual int GetRate() const { return 0; }
    virtual void SetRate(int /*rate*/) {}

    /// The score's execution state: 5 after a compile or a stop, 1 while compiling, 0 once a performance was accepted.
    void SetExecState(int state);
    /// States 1 to 3.
    bool IsExecuting() const { return CurSession().IsExecuting(); }
    bool IsExecReady() const { return CurSession().execState == 1; }
    bool IsExecPositioned() const { return CurSession().execState == 3; }
    /// States 0 and 4.
    bool IsExecIdle() const { return CurSession().execState == 0 || CurSession().execState == 4; }

    /// Whether the pages of an execution have been found since the window last returned to editing or was laid out
    /// anew; an execution then starts on them as they are.
    bool IsFormatted() const { return m_formatted; }
    void ClearFormatted() { m_formatted = false; }

    /// The object of the score that a selection path names: in the brackets for a path into those, else in the parts.
    DrawObject* FindObject(const SelectionPath& path, SelObjType level) const
    {
        return Partitura::FindByPath(path, level).object;
    }

    /// Whether the score is far enough prepared to run, or to jump; if not, the user is told what is missing.
    bool CanRun() const;
    bool CanJump() const;
    virtual std::vector<ExecMark> GetMarks() const { return {}; }

protected:
    /// The score made for the window, or none when there was no room for it: that is reported in the name of
    /// `owner`'s "WinInit()".
    template <typename Score, typename... Arguments>
    Score* MakeScore(const char* owner, Arguments&&... arguments)
    {
        try {
            auto score = std::make_unique<Score>(std::forward<Arguments>(arguments)...);
            Score* made = score.get();
            m_score = std::move(score);
            return made;
        } catch (const std::bad_alloc&) {
            ReportScoreRefused(owner);
            return nullptr;
        }
    }

    /// What `WinInit` does besides making the score: the window's colour, place and size.
    void Place(GPoint origin, int width, int height);
    /// The score's drawing area to the window's rectangle. The parts keep that room for each view, so they take it
    /// unless another window's view is the current one: a window that is being made, before it has a view, would
    /// otherwise give its size to that view, which would then lay out its music in a room of none.
    void FitScoreArea()
    {
        if (!m_score)
            return;
        const ScrObject* shown = CurView().CurScrObject.Get();
        m_score->SetArea({GetWidth(), GetHeight()}, !shown || shown == this);
    }
    void MarkFormatted() { m_formatted = true; }
    /// What a layout draws, for a paint that is due no layout: the room of a view stays as the last layout left it.
    void DrawAnew();

private:
    /// An image score turns its own pages; a score takes the first step in the print view and the second elsewhere.
    void Turn(Move move, bool (Partitura::*inPrintView)(), bool (Partitura::*elsewhere)());

    static void ReportScoreRefused(const char* owner);

    std::unique_ptr<Partitura> m_score;
    std::unique_ptr<ImageScore> m_image;
    bool m_needsLayout = true;
    bool m_wantsRectangle = false;
    bool m_formatted = false;
};

}  // namespace partora
