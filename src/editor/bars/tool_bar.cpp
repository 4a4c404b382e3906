/*
 * Lays out a frame's tools in one row and keeps their faces in step with the input state and the
 * frame's mode. The constructor places the shared tools first, then the editing and the execution
 * tools over the same stretch, and ShowMode reveals the group that m_mode names. A click passes
 * through the handler bound in AddTool, which runs the tool's action on a frame's canvas by
 * RunForUser. EnterExecution and LeaveExecution change m_mode together with the view manager's
 * exec frame, which is how a second view is kept out of execution.
 */
#include "editor/bars/tool_bar.h"

#include "base/prompts.h"
#include "base/ui/wx_text.h"
#include "editor/bars/tool_icons.h"
#include "editor/commands/performance_commands.h"
#include "editor/commands/tool.h"
#include "editor/commands/view_commands.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"

#include <algorithm>

namespace partora {
namespace {

constexpr int kToolHeight = 29;

struct NavigationTool {
    ToolId id;
    const char* icon;
    const char* prompt;
    Move move;
    // PageBack and OneBack both carry Move::PrevPage, and this flag sets them apart: with it a
    // click moves nothing unless the current view is a print view.
    bool pagedOnly = false;
};

// The click handlers keep references to these entries, so the table has to stay in static storage.
// Its order is the order on the bar.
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
    CompactButton(wxWindow* parent, ToolId id, const char* name)
        : wxButton(parent, static_cast<int>(id), "", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                   wxDefaultValidator, name)
    {
        GTKApplyCssStyle("button { padding: 2px; min-width: 0; }");
    }
};

/// The theme pads an entry so much that a counter field of the bar's width shows only two digits of a tempo.
class CompactField : public wxTextCtrl {
public:
    CompactField(wxWindow* parent, ToolId id)
        : wxTextCtrl(parent, static_cast<int>(id), "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY)
    {
        GTKApplyCssStyle("entry { padding-left: 2px; padding-right: 2px; min-width: 0; }");
    }
};

/// The padding and border of a compact button.
constexpr int kLabelMargin = 6;

/// Every label that a labelled tool shows, and the tool's width.
struct LabelRoom {
    int width;
    const char* label;
};

// The widths repeat those handed to AddTextTool. A label that is set on a tool later needs an
// entry here too, or FitLabelFont picks the font without measuring it.
constexpr LabelRoom kLabelRooms[] = {{47, "--> Exec"}, {47, "--> Edit"}, {29, "L12"}, {35, "Color"},
                                     {35, "down"},     {35, "auto"},     {35, "up"},  {31, "edit"}};

// False in a print view, once the user has been told why; callers just give up then, without a
// message of their own.
bool RequireComputerView()
{
    if (CurView().IsPrintView())
        MessageBox("Execution allowed only in Computer View!");
    return !CurView().IsPrintView();
}

// Layers count from 1 and the edit colours from 0. A colour of 0x3366CC splits into 51, 102 and
// 204; its luminance is about 0.39, so the label turns white.
void ShowLayer(wxButton& tool, int layer)
{
    const std::uint32_t rgb = ToRgb(GetEditColour(layer - 1));
    const wxColour colour(rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF);
    tool.SetLabel(wxString::Format("L%d", layer));
    tool.SetBackgroundColour(colour);
    tool.SetForegroundColour(colour.GetLuminance() < 0.5 ? *wxWHITE : *wxBLACK);
}

}  // namespace

// The order matters: the label font has to exist before the first AddTextTool, and both groups
// before ShowInputState and ShowMode, which set the faces of tools in them.
ToolBar::ToolBar(const std::string& mode, wxVORozodFrame& frame, wxWindowID id, const wxPoint& position,
                 const wxSize& size, long style, const wxString& name)
    : wxSashLayoutWindow(&frame, id, position, size, style, name), m_mode(mode), m_frame(frame)
{
    // The labelled tools keep their widths; their labels take a font in which every one of them shows whole.
    m_labelFont = FitLabelFont();
    AddField(ToolId::Prompt, 160);
    AddTextTool(ToolId::Mode, "editexec", 47, "--> Exec", "Switch between editing and execution", [this] {
        if (IsInExecution())
            LeaveExecution();
        else if (IsInEditing())
            EnterExecution();
    });
    AddNavigationTools();
    auto* spacer = new CompactButton(this, ToolId::Spacer, "separator");
    spacer->SetCanFocus(false);
    Place(*spacer, {6, kToolHeight});

    // Both groups start at the same place, and only one of them is shown.
    const int groups = m_nextX;
    // While m_group points at a list, Place also records each control there for ShowMode. The
    // tools placed before this belong to neither list and stay visible in both modes.
    m_group = &m_editingTools;
    AddEditingTools();
    m_nextX = groups;
    m_group = &m_executionTools;
    AddExecutionTools();
    m_group = nullptr;
    ShowInputState();
    ShowMode();
}

// The width is that of the longer group, whichever is shown, so a change of mode leaves the best
// size alone.
wxSize ToolBar::DoGetBestSize() const
{
    return {ClientToWindowSize({m_width, 0}).x, kHeight};
}

// Puts the control at m_nextX and moves that on: the prompt field takes 0 to 160, so the mode tool
// starts at 160 and the next one at 207. m_width keeps the farthest right edge, because m_nextX
// goes back to the start of the groups for the second one.
void ToolBar::Place(wxWindow& control, wxSize size)
{
    control.SetSize(m_nextX, 0, size.x, size.y);
    m_nextX += size.x;
    m_width = std::max(m_width, m_nextX);
    if (m_group)
        m_group->push_back(&control);
}

// Makes the button but does not place it; the callers do so once its face is set. The frame for
// InView::Current is looked up at the click, not here, and without a current frame the click does
// nothing.
wxButton& ToolBar::AddTool(ToolId id, const wxString& tip, std::function<void()> action, const char* name, InView view)
{
    auto* tool = new CompactButton(this, id, name);
    tool->SetToolTip(tip);
    tool->SetCanFocus(false);
    tool->Bind(wxEVT_BUTTON, [this, action, view](wxCommandEvent&) {
        wxVORozodFrame* frame = view == InView::Own ? &m_frame : Views().GetCurrentFrame();
        if (frame)
            frame->GetCanvas().RunForUser(action);
    });
    return *tool;
}

void ToolBar::AddIconTool(ToolId id, const char* icon, const wxString& tip, std::function<void()> action, InView view)
{
    wxButton& tool = AddTool(id, tip, std::move(action), "button", view);
    // The bitmap comes before Place, since the best width depends on it.
    tool.SetBitmap(LoadToolIcon(icon));
    Place(tool, {tool.GetBestSize().x, kToolHeight});
}

// Goes down from the window's own font in half points until every label in kLabelRooms fits with
// its margin; "--> Exec" may take 41 of its 47 pixels. At 6 points it stops, whether or not the
// labels fit.
wxFont ToolBar::FitLabelFont() const
{
    constexpr double kSmallest = 6;
    constexpr double kStep = 0.5;
    wxFont font = GetFont();
    const auto fits = [&] {
        return std::ranges::all_of(kLabelRooms, [&](const LabelRoom& room) {
            int width = 0;
            GetTextExtent(room.label, &width, nullptr, nullptr, nullptr, &font);
            return width + kLabelMargin <= room.width;
        });
    };
    while (!fits() && font.GetFractionalPointSize() - kStep >= kSmallest)
        font.SetFractionalPointSize(font.GetFractionalPointSize() - kStep);
    return font;
}

// The width is given, not measured, so a label that changes later does not shift the neighbouring
// tools.
void ToolBar::AddTextTool(ToolId id, const char* name, int width, const wxString& label, const wxString& tip,
                          std::function<void()> action)
{
    wxButton& tool = AddTool(id, tip, std::move(action), name);
    tool.SetFont(m_labelFont);
    tool.SetLabel(label);
    Place(tool, {width, kToolHeight});
}

wxTextCtrl& ToolBar::AddField(ToolId id, int width)
{
    auto* field = new CompactField(this, id);
    field->SetCanFocus(false);
    Place(*field, {width, kToolHeight});
    return *field;
}

void ToolBar::AddNavigationTools()
{
    for (const NavigationTool& tool : kNavigationTools) {
        AddIconTool(
            tool.id, tool.icon, tool.prompt,
            [this, &tool] {
                // In execution these tools are idle and leave the prompt as it is; only the jump
                // tool below works in both modes.
                if (IsInExecution())
                    return;
                ShowPrompt(tool.prompt);
                if (!tool.pagedOnly || CurView().IsPrintView())
                    CurWindow().Go(tool.move);
            },
            tool.pagedOnly ? InView::Current : InView::Own);
    }
    // A running performance blocks the jump. Otherwise the mode decides between a jump within the
    // execution and the dialog for the edited score.
    AddIconTool(ToolId::Jump, "jump", "Jump to a measure or label", [this] {
        if (KeboMenu::IsExecRunning())
            return;
        if (IsInExecution())
            KeboMenu::JumpInExecution();
        else if (IsInEditing())
            CurWindow().JumpDialog();
    });
}

// The faces given here to the layer, chord, head, line and stem tools last only until the
// constructor calls ShowInputState.
void ToolBar::AddEditingTools()
{
    AddTextTool(ToolId::Layer, "layer", 29, "L12", "Layer of new symbols", KeboMenu::NextLayer);
    AddIconTool(ToolId::Chord, "enter_auto", "Enter notes, chords, or either by the click", KeboMenu::CycleChordMode);
    AddIconTool(ToolId::Head, "head_classic", "Head of new notes", KeboMenu::CycleHeadKind);
    AddTextTool(ToolId::Color, "Color", 35, "Color", "Colour of new symbols",
                [] { MessageBox("Sorry! Not Available in this version.", "OnColor"); });
    AddIconTool(ToolId::LineStyle, "line_solid", "Style of new lines", KeboMenu::CycleLineStyle);
    AddTextTool(ToolId::Stem, "auto", 35, "down", "Direction of new stems and side of new signs",
                KeboMenu::CycleStemMode);
    AddIconTool(ToolId::LessSpace, "less_space", "Less space", [] { KeboMenu::ChangeSpace(Cmd::Narrower); });
    AddIconTool(ToolId::MoreSpace, "more_space", "More space", [] { KeboMenu::ChangeSpace(Cmd::Wider); });
    AddTextTool(ToolId::Edit, "edit", 31, "edit", "Edit a symbol",
                Tool{"Select Symbol", Cmd::Inspect, kAnySymbol, Reach::CurrentView, {}, ""});
    AddIconTool(ToolId::Delete, "delete", "Delete a symbol",
                Tool{"Select Symbol", Cmd::Delete, kAnySymbol, Reach::CurrentView, {}, ""});
}

void ToolBar::AddExecutionTools()
{
    constexpr int kCounterWidth = 40;
    AddIconTool(ToolId::Initialise, "initialise", "Initialize", [this] { Initialise(); });
    AddIconTool(ToolId::Start, "start", "Start", [this] { Start(); });
    AddIconTool(ToolId::Pause, "pause", "Pause or resume", [this] {
        m_frame.GetCanvas().SetFocus();
        KeboMenu::Standby();
    });
    AddIconTool(ToolId::Stop, "stop", "Stop", KeboMenu::LockExecution);
    AddIconTool(ToolId::Slower, "slower", "Slower", KeboMenu::DecreaseRate);
    AddField(ToolId::Counter1, kCounterWidth).SetToolTip("Beats a minute");
    AddField(ToolId::Counter2, kCounterWidth).SetToolTip("Change of speed, in per cent");
    AddIconTool(ToolId::Faster, "faster", "Faster", KeboMenu::IncreaseRate);
}

void ToolBar::ShowPrompt(const std::string& text)
{
    // ChangeValue, unlike SetValue, sends no text event.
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

// Has to be called after a change of the input state for the tools to show it. The icon and label
// tables are indexed by the enumerators' values, so their order must follow the enums.
void ToolBar::ShowInputState()
{
    constexpr const char* kChordIcons[] = {"enter_note", "enter_chord", "enter_auto"};
    constexpr const char* kLineIcons[] = {"line_solid", "line_dashed", "line_dotted"};
    constexpr const char* kStemLabels[] = {"down", "up", "auto"};
    const InputState& input = Input();
    ShowLayer(GetTool(ToolId::Layer), input.CurLayer);
    // A new bitmap does not place the tool again, so all icons of a tool have to suit the width
    // that its first one gave it.
    GetTool(ToolId::Chord).SetBitmap(LoadToolIcon(kChordIcons[static_cast<int>(input.ChordMode)]));
    GetTool(ToolId::Head)
        .SetBitmap(LoadToolIcon(std::ranges::find(kHeadCycle, input.HeadKind, &HeadChoice::kind)->icon));
    GetTool(ToolId::LineStyle).SetBitmap(LoadToolIcon(kLineIcons[static_cast<int>(input.LineStyle)]));
    GetTool(ToolId::Stem).SetLabel(kStemLabels[static_cast<int>(input.StemMode)]);
}

int ToolBar::HeadIndex() const
{
    return std::ranges::find(kHeadCycle, Input().HeadKind, &HeadChoice::kind)->index;
}

int ToolBar::LineStyleIndex() const
{
    return static_cast<int>(Input().LineStyle);
}

bool ToolBar::IsInExecution() const
{
    return m_mode == "execution";
}

// Not the opposite of IsInExecution: with a mode of another name both are false, and the mode tool
// then does nothing.
bool ToolBar::IsInEditing() const
{
    return m_mode == "editing";
}

// Refuses while any frame is registered as the exec frame, this one included, and in a print view.
// Nothing is changed before both checks have passed, so a refusal needs no undoing.
bool ToolBar::EnterExecution()
{
    if (Views().GetExecFrame()) {
        MessageBox("Only one view can be in execution!");
        return false;
    }
    if (!RequireComputerView())
        return false;
    Views().SetExecFrame(&m_frame);
    m_mode = "execution";
    ShowMode();
    return true;
}

// Does nothing while a performance runs, so the mode and the exec frame stay as they are.
// Otherwise it frees the exec frame for other views and lifts the size lock that Initialise set.
void ToolBar::LeaveExecution()
{
    if (KeboMenu::IsExecRunning())
        return;
    Views().SetExecFrame(nullptr);
    KeboMenu::EditingMode();
    m_mode = "editing";
    ShowMode();
    m_frame.UnlockSize();
}

void ToolBar::ShowMode()
{
    // A mode of any other name shows neither group.
    const bool editing = IsInEditing();
    const bool execution = IsInExecution();
    if (editing || execution) {
        GetTool(ToolId::Mode).SetLabel(execution ? "--> Edit" : "--> Exec");
        ShowModePrompt();
    }
    for (wxWindow* tool : m_editingTools)
        tool->Show(editing);
    for (wxWindow* tool : m_executionTools)
        tool->Show(execution);
}

// Can be used from either mode: outside execution it enters it first. EnterExecution checks for
// the computer view itself, so the user sees that refusal only once.
bool ToolBar::Initialise()
{
    // A part view cannot be performed, and a refusal leaves the frame in the mode it was in.
    if (!IsInExecution() && CurView().PartWindowActive()) {
        NotAvailableInVersion();
        return false;
    }
    if (IsInExecution() ? !RequireComputerView() : !EnterExecution())
        return false;
    // The lock stays until LeaveExecution, whatever InitLecterns returns.
    m_frame.LockSize();
    return Performance().InitLecterns();
}

void ToolBar::Start()
{
    if (!RequireComputerView())
        return;
    // The arrow keys steer the rate and the stand-by while the score has the keys.
    m_frame.GetCanvas().SetFocus();
    KeboMenu::RunExecution();
}

}  // namespace partora
