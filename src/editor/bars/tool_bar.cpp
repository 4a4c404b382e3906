#include "editor/bars/tool_bar.h"

#include "base/prompts.h"
#include "base/ui/wx_text.h"
#include "editor/bars/tool_icons.h"
#include "editor/commands/performance_commands.h"
#include "editor/commands/tool.h"
#include "editor/commands/view_commands.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"

#include <wx/sizer.h>

namespace partora {
namespace {

constexpr int kGroupGap = 6;
constexpr int kToolSide = 30;

struct NavigationTool {
    ToolId id;
    const char* icon;
    const char* prompt;
    Move move;
    bool pagedOnly = false;
};

constexpr NavigationTool kNavigationTools[] = {
    {ToolId::FirstMeasure, "first_measure", "Move to first measure", Move::GotoStart},
    {ToolId::PageBack, "page_back", "Move one page before", Move::PrevPage, true},
    {ToolId::FiveBack, "five_back", "Move 5 measures before", Move::FastBack},
    {ToolId::OneBack, "one_back", "Move 1 measure before", Move::PrevPage},
    {ToolId::OneForward, "one_forward", "Move 1 measure after", Move::NextPage},
    {ToolId::FiveForward, "five_forward", "Move 5 measures after", Move::FastForward},
    {ToolId::PageForward, "page_forward", "Move one page after", Move::NextPage, true},
    {ToolId::LastMeasure, "last_measure", "Move to the end", Move::GotoEnd},
};

/// The theme pads a button for a dialog, and a row of those would not fit the frame.
class CompactButton : public wxButton {
public:
    CompactButton(wxWindow* parent, ToolId id) : wxButton(parent, static_cast<int>(id))
    {
        GTKApplyCssStyle("button { padding: 2px; min-width: 0; }");
    }
};

bool RequireComputerView()
{
    if (CurView().IsPrintView())
        MessageBox("Execution allowed only in Computer View!");
    return !CurView().IsPrintView();
}

void ShowLayer(wxButton& tool, int layer)
{
    const std::uint32_t rgb = ToRgb(GetEditColour(layer - 1));
    const wxColour colour(rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF);
    tool.SetLabel(wxString::Format("L%d", layer));
    tool.SetBackgroundColour(colour);
    tool.SetForegroundColour(colour.GetLuminance() < 0.5 ? *wxWHITE : *wxBLACK);
}

}  // namespace

ToolBar::ToolBar(wxVORozodFrame& frame)
    : wxPanel(&frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "layoutWindow"), m_frame(frame),
      m_editingTools(new wxBoxSizer(wxHORIZONTAL)), m_executionTools(new wxBoxSizer(wxHORIZONTAL))
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    AddField(*row, ToolId::Prompt, 160, 1);
    row->AddSpacer(kGroupGap);
    AddTextTool(*row, ToolId::Mode, "--> Exec", "Switch between editing and execution", [this] {
        if (IsInExecution())
            LeaveExecution();
        else
            EnterExecution();
    });
    row->AddSpacer(kGroupGap);
    AddNavigationTools(*row);
    row->AddSpacer(kGroupGap);
    AddEditingTools(*m_editingTools);
    AddExecutionTools(*m_executionTools);
    ShowInputState();

    // Both groups take the same room, so that no tool moves away under the pointer when the mode changes.
    auto* modeTools = new wxBoxSizer(wxHORIZONTAL);
    modeTools->Add(m_editingTools, wxSizerFlags().Expand());
    modeTools->Add(m_executionTools, wxSizerFlags().Expand());
    modeTools->SetMinSize(m_editingTools->GetMinSize());
    row->Add(modeTools, wxSizerFlags().Expand());

    auto* margins = new wxBoxSizer(wxVERTICAL);
    margins->Add(row, wxSizerFlags(1).Expand().Border(wxALL, 2));
    SetSizer(margins);
    ShowMode();
}

wxButton& ToolBar::AddTool(wxSizer& row, ToolId id, const wxString& tip, std::function<void()> action)
{
    auto* tool = new CompactButton(this, id);
    tool->SetToolTip(tip);
    tool->SetCanFocus(false);
    tool->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) { m_frame.GetCanvas().RunForUser(action); });
    row.Add(tool, wxSizerFlags().Expand());
    return *tool;
}

void ToolBar::AddIconTool(wxSizer& row, ToolId id, const char* icon, const wxString& tip, std::function<void()> action)
{
    wxButton& tool = AddTool(row, id, tip, std::move(action));
    tool.SetBitmap(LoadToolIcon(icon));
    tool.SetMinSize({kToolSide, kToolSide});
}

void ToolBar::AddTextTool(wxSizer& row, ToolId id, const wxString& widest, const wxString& tip,
                          std::function<void()> action)
{
    wxButton& tool = AddTool(row, id, tip, std::move(action));
    tool.SetLabel(widest);
    tool.SetMinSize({tool.GetTextExtent(widest).x + 2 * kGroupGap, kToolSide});
}

wxTextCtrl& ToolBar::AddField(wxSizer& row, ToolId id, int width, int stretch)
{
    auto* field = new wxTextCtrl(this, static_cast<int>(id), "", wxDefaultPosition, {width, -1}, wxTE_READONLY);
    field->SetCanFocus(false);
    row.Add(field, wxSizerFlags(stretch).Expand());
    return *field;
}

void ToolBar::AddNavigationTools(wxSizer& row)
{
    for (const NavigationTool& tool : kNavigationTools) {
        AddIconTool(row, tool.id, tool.icon, tool.prompt, [this, &tool] {
            if (IsInExecution())
                return;
            ShowPrompt(tool.prompt);
            if (!tool.pagedOnly || CurView().IsPrintView())
                CurWindow().Go(tool.move);
        });
    }
    AddIconTool(row, ToolId::Jump, "jump", "Jump to a measure or label", [this] {
        if (Performance().IsExecRunning())
            return;
        IsInExecution() ? Performance().JumpInExecution() : CurWindow().JumpDialog();
    });
}

void ToolBar::AddEditingTools(wxSizer& row)
{
    AddTextTool(row, ToolId::Layer, "L12", "Layer of new symbols", KeboMenu::NextLayer);
    AddIconTool(row, ToolId::Chord, "enter_auto", "Enter notes, chords, or either by the click",
                KeboMenu::CycleChordMode);
    AddIconTool(row, ToolId::Head, "head_classic", "Head of new notes", KeboMenu::CycleHeadKind);
    AddTextTool(row, ToolId::Color, "Color", "Colour of new symbols",
                [] { MessageBox("Sorry! Not Available in this version.", "OnColor"); });
    AddIconTool(row, ToolId::LineStyle, "line_solid", "Style of new lines", KeboMenu::CycleLineStyle);
    AddTextTool(row, ToolId::Stem, "down", "Direction of new stems and side of new signs", KeboMenu::CycleStemMode);
    AddIconTool(row, ToolId::LessSpace, "less_space", "Less space", [] { KeboMenu::ChangeSpace(Cmd::Narrower); });
    AddIconTool(row, ToolId::MoreSpace, "more_space", "More space", [] { KeboMenu::ChangeSpace(Cmd::Wider); });
    AddTextTool(row, ToolId::Edit, "edit", "Edit a symbol",
                Tool{"Select Symbol", Cmd::Inspect, kAnySymbol, Reach::CurrentView});
    AddIconTool(row, ToolId::Delete, "delete", "Delete a symbol",
                Tool{"Select Symbol", Cmd::Delete, kAnySymbol, Reach::CurrentView});
}

void ToolBar::AddExecutionTools(wxSizer& row)
{
    constexpr int kCounterWidth = 56;
    AddIconTool(row, ToolId::Initialise, "initialise", "Initialize", [this] { Initialise(); });
    AddIconTool(row, ToolId::Start, "start", "Start", [this] { Start(); });
    AddIconTool(row, ToolId::Pause, "pause", "Pause or resume", [] { Performance().Standby(); });
    AddIconTool(row, ToolId::Stop, "stop", "Stop", [] { Performance().LockExecution(); });
    row.AddSpacer(kGroupGap);
    AddIconTool(row, ToolId::Slower, "slower", "Slower", [] { Performance().DecreaseRate(); });
    AddField(row, ToolId::Counter1, kCounterWidth, 0).SetToolTip("Beats a minute");
    AddField(row, ToolId::Counter2, kCounterWidth, 0).SetToolTip("Change of speed, in per cent");
    AddIconTool(row, ToolId::Faster, "faster", "Faster", [] { Performance().IncreaseRate(); });
}

void ToolBar::ShowPrompt(const std::string& text)
{
    GetPromptField().ChangeValue(ToWx(text));
}

void ToolBar::ShowModePrompt()
{
    ShowPrompt(IsInExecution() ? " Execution" : " Editing");
}

void ToolBar::ShowCounters(int first, int second)
{
    GetCounterField1().ChangeValue(std::to_string(first));
    GetCounterField2().ChangeValue(std::to_string(second));
}

void ToolBar::ShowInputState()
{
    constexpr const char* kChordIcons[] = {"enter_note", "enter_chord", "enter_auto"};
    constexpr const char* kLineIcons[] = {"line_solid", "line_dashed", "line_dotted"};
    constexpr const char* kStemLabels[] = {"down", "up", "auto"};
    const InputState& input = Input();
    ShowLayer(GetTool(ToolId::Layer), input.CurLayer);
    GetTool(ToolId::Chord).SetBitmap(LoadToolIcon(kChordIcons[static_cast<int>(input.ChordMode)]));
    GetTool(ToolId::Head)
        .SetBitmap(LoadToolIcon(std::ranges::find(kHeadCycle, input.HeadKind, &HeadChoice::kind)->icon));
    GetTool(ToolId::LineStyle).SetBitmap(LoadToolIcon(kLineIcons[static_cast<int>(input.LineStyle)]));
    GetTool(ToolId::Stem).SetLabel(kStemLabels[static_cast<int>(input.StemMode)]);
}

bool ToolBar::IsInExecution() const
{
    return Views().GetExecFrame() == &m_frame;
}

bool ToolBar::EnterExecution()
{
    if (Views().GetExecFrame()) {
        MessageBox("Only one view can be in execution!");
        return false;
    }
    if (!RequireComputerView())
        return false;
    Views().SetExecFrame(&m_frame);
    ShowMode();
    return true;
}

void ToolBar::LeaveExecution()
{
    if (Performance().IsExecRunning())
        return;
    Views().SetExecFrame(nullptr);
    Performance().EditingMode();
    ShowMode();
    m_frame.UnlockSize();
}

void ToolBar::ShowMode()
{
    const bool execution = IsInExecution();
    GetTool(ToolId::Mode).SetLabel(execution ? "--> Edit" : "--> Exec");
    ShowModePrompt();
    m_editingTools->ShowItems(!execution);
    m_executionTools->ShowItems(execution);
    Layout();
}

bool ToolBar::Initialise()
{
    // A part view cannot be performed, and a refusal leaves the frame in the mode it was in.
    if (!IsInExecution() && CurView().PartWindowActive()) {
        NotAvailableInVersion();
        return false;
    }
    if (IsInExecution() ? !RequireComputerView() : !EnterExecution())
        return false;
    m_frame.LockSize();
    return Performance().InitLecterns();
}

void ToolBar::Start()
{
    if (RequireComputerView())
        Performance().RunExecution();
}

}  // namespace partora
