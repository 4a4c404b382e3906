/// The window of one score view: its menus, its tool bar, its canvas and the keyboard.
#pragma once

#include "editor/bars/menu_bar.h"
#include "editor/editor_host.h"
#include "editor/views/score_canvas.h"
#include "editor/views/sounding_notes.h"

#include <wx/frame.h>
#include <wx/gauge.h>

namespace partora {

class LyricFrame;
class ToolBar;

/// Made by `ViewManager::OpenFrame`, owned by the toolkit.
class wxVORozodFrame : public wxFrame, public ScreenWindow {
public:
    wxVORozodFrame(const wxString& title, KeboWindow& window, const ViewState& view);

    Canvas& GetClientImage() override { return m_canvas->GetImage(); }
    GPoint GetScreenPos() const override;
    void SetCaption(std::string_view title) override;
    void CloseSelf() override { Close(); }
    ScrollUnits GetScrollUnits() const override { return m_canvas->GetScrollUnits(); }
    void SetScrollUnits(ScrollUnits units, bool toTop) override { m_canvas->SetScrollUnits(units, toTop); }

    /// Inside the main window's media view, with fewer menus and no tool bar.
    bool IsDocked() const { return m_docked; }
    wxVORozodCanvas& GetCanvas() const { return *m_canvas; }
    MEMenuBar& GetMenus() const { return *m_menus; }
    ToolBar& GetTools() const { return *m_tools; }
    /// Opens it, or brings the open one forward.
    LyricFrame& GetLyricEditor();

    /// For the time of an execution, whose pages must not change.
    void LockSize();
    /// Takes every limit away.
    void UnlockSize();
    /// A progress gauge in the status bar, with the text in its first field. A docked frame has no status bar.
    void StartGauge(int range, const std::string& text);
    void SetGauge(int value, const std::string& text);
    void EndGauge();
    /// Enters execution mode, initialises that performance and starts it. Stops at the first refusal.
    void RunPerformance(const std::string& name);
    /// For the playing thread to call: the frame then colours what sounds.
    PlaybackListener MakePlaybackListener();

    /// Brings the measure into sight, scrolling only when it is out of it.
    void GotoMeasure(int measure);
    /// The view starts at the measure, even one in sight; it stays as it is while the score runs.
    void ScrollToMeasure(int measure);
    /// Of an image score.
    void GotoPage(int page);
    /// Around what a dialog beside the score makes it draw: from the first, the frame's view is the current one and
    /// its canvas the one drawn into, until the second.
    void OpenCanvasDC() { m_canvas->Hold(); }
    void CloseCanvasDC() { m_canvas->Release(); }

    void SaveLayout() const;
    /// The canvas has been painted.
    void CanvasPainted() const;

private:
    void OnMenu(int id);
    void OnKeyDown(wxKeyEvent& event);
    void OnClose();
    LyricFrame* FindLyricEditor() const;

    bool m_docked;
    std::unique_ptr<FrameMenu> m_analysis;
    MEMenuBar* m_menus;
    ToolBar* m_tools;
    wxVORozodCanvas* m_canvas;
    SoundingNotes m_sounding;
    wxGauge* m_gauge = nullptr;
    bool m_restKeyModifier = false;  ///< Enter or Shift, since it was pressed in the frame
};

}  // namespace partora
