/// The strip above a score: the prompt, the tools that move through the score, and the tools of its mode, editing or
/// execution.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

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

class ToolBar : public wxPanel {
public:
    explicit ToolBar(wxVORozodFrame& frame);

    void ShowPrompt(const std::string& text);
    /// What the prompt says while no command waits for a click.
    void ShowModePrompt();
    void ShowCounters(int first, int second);
    /// Brings the faces of the editing tools up to date.
    void ShowInputState();

    wxTextCtrl& GetPromptField() const { return Find<wxTextCtrl>(ToolId::Prompt); }
    wxTextCtrl& GetCounterField1() const { return Find<wxTextCtrl>(ToolId::Counter1); }
    wxTextCtrl& GetCounterField2() const { return Find<wxTextCtrl>(ToolId::Counter2); }
    wxButton& GetTool(ToolId id) const { return Find<wxButton>(id); }

    /// Enters execution mode if need be, and initialises the performance. False when either is refused.
    bool Initialise();
    void Start();

private:
    template <class Control>
    Control& Find(ToolId id) const
    {
        return static_cast<Control&>(*FindWindow(static_cast<int>(id)));
    }

    /// Its action runs in this frame's view.
    wxButton& AddTool(wxSizer& row, ToolId id, const wxString& tip, std::function<void()> action);
    void AddIconTool(wxSizer& row, ToolId id, const char* icon, const wxString& tip, std::function<void()> action);
    /// As wide as its widest label, so that nothing moves when the label changes.
    void AddTextTool(wxSizer& row, ToolId id, const wxString& widest, const wxString& tip,
                     std::function<void()> action);
    wxTextCtrl& AddField(wxSizer& row, ToolId id, int width, int stretch);
    void AddNavigationTools(wxSizer& row);
    void AddEditingTools(wxSizer& row);
    void AddExecutionTools(wxSizer& row);

    bool IsInExecution() const;
    bool EnterExecution();
    void LeaveExecution();
    void ShowMode();

    wxVORozodFrame& m_frame;
    wxSizer* m_editingTools;
    wxSizer* m_executionTools;
};

}  // namespace partora
