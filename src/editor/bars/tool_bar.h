/// The strip above a score: the prompt, the tools that move through the score, and the tools of its mode, editing or
/// execution.
#pragma once

#include <wx/button.h>
#include <wx/font.h>
#include <wx/laywin.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace partora {

class wxVORozodFrame;

/// The window identifiers of the controls.
enum class ToolId {
    Prompt = 2,
    Mode,
    FirstMeasure,
    PageBack,
    FiveBack,
    OneBack,
    OneForward,
    FiveForward,
    PageForward,
    LastMeasure,
    Jump,
    Spacer,
    Initialise = 15,
    Start,
    Pause,
    Stop,
    Slower,
    Counter1,
    Counter2,
    Faster,
    Layer,
    Chord,
    Head,
    Color,
    LineStyle,
    Stem,
    LessSpace,
    MoreSpace,
    Edit,
    Delete,
};

class ToolBar : public wxSashLayoutWindow {
public:
    /// The height of the row of tools, in pixels.
    static constexpr int kHeight = 30;

    /// Starts in that mode, "editing" or "execution". Its tools act on the frame's view.
    ToolBar(const std::string& mode, wxVORozodFrame& frame, wxWindowID id, const wxPoint& position, const wxSize& size,
            long style, const wxString& name);

    /// "editing" or "execution".
    std::string GetMode() const { return m_mode; }
    void SetMode(const std::string& mode) { m_mode = mode; }

    void ShowPrompt(const std::string& text);
    /// What the prompt says while no command waits for a click.
    void ShowModePrompt();
    void ShowCounters(int first, int second);
    /// Brings the faces of the editing tools up to date.
    void ShowInputState();
    /// The head tool's place in its cycle, that of the head that new notes get; 0 for the classic head.
    int HeadIndex() const;
    /// The line-style tool's place in its cycle: 0 continuous, 1 dashed, 2 dotted.
    int LineStyleIndex() const;

    wxTextCtrl& GetPromptField() const { return Find<wxTextCtrl>(ToolId::Prompt); }
    wxTextCtrl& GetCounterField1() const { return Find<wxTextCtrl>(ToolId::Counter1); }
    wxTextCtrl& GetCounterField2() const { return Find<wxTextCtrl>(ToolId::Counter2); }
    wxButton& GetTool(ToolId id) const { return Find<wxButton>(id); }

    /// Enters execution mode if need be, and initialises the performance. False when either is refused.
    bool Initialise();
    void Start();

protected:
    /// Room for the row of controls: one row, as wide as the controls with the wider of the two groups.
    wxSize DoGetBestSize() const override;

private:
    template <class Control>
    Control& Find(ToolId id) const
    {
        return static_cast<Control&>(*FindWindow(static_cast<int>(id)));
    }

    /// The view that a tool's action runs in: its own frame's, or that of the frame that the user worked in last,
    /// which the page tools move whichever frame holds them.
    enum class InView { Own, Current };

    /// Each control goes to the right of the one made before it.
    wxButton& AddTool(ToolId id, const wxString& tip, std::function<void()> action, const char* name = "button",
                      InView view = InView::Own);
    void AddIconTool(ToolId id, const char* icon, const wxString& tip, std::function<void()> action,
                     InView view = InView::Own);
    /// The largest font, up to the bar's own, that holds each label within its tool.
    wxFont FitLabelFont() const;
    /// Exactly that wide.
    void AddTextTool(ToolId id, const char* name, int width, const wxString& label, const wxString& tip,
                     std::function<void()> action);
    wxTextCtrl& AddField(ToolId id, int width);
    void Place(wxWindow& control, wxSize size);
    void AddNavigationTools();
    void AddEditingTools();
    void AddExecutionTools();

    bool IsInExecution() const;
    bool IsInEditing() const;
    bool EnterExecution();
    void LeaveExecution();
    void ShowMode();

    std::string m_mode = "editing";
    wxVORozodFrame& m_frame;
    wxFont m_labelFont;
    std::vector<wxWindow*> m_editingTools;
    std::vector<wxWindow*> m_executionTools;
    std::vector<wxWindow*>* m_group = nullptr;  ///< that the controls being made join
    int m_nextX = 0;
    int m_width = 0;  ///< of the wider group
};

}  // namespace partora
