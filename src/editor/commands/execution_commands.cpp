#include "editor/commands/execution_commands.h"

#include "base/prompts.h"
#include "base/ui/wx_text.h"
#include "core/error_manager.h"
#include "core/graphics/canvas.h"
#include "core/graphics/gscreen.h"
#include "editor/bars/tool_bar.h"
#include "editor/commands/tool.h"
#include "editor/editor_dialogs.h"
#include "editor/lectern/performing_window.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "package/package.h"
#include "package/performance_component.h"

namespace partora {
namespace {

using CompileState = ScoreSession::CompileState;
using KeboMenu::ShowPrompt;

PerformingWindow& Window()
{
    return static_cast<PerformingWindow&>(CurWindow());
}

/// A performance counts measures by their places in the first part, so a label leads to the place of its measure,
/// which need not be the number that the files give it.
std::vector<Label> LabelsByPlace()
{
    std::vector<Label> labels = CurPartitura().GetLabels();
    const Spartito* first = CurPartitura().parts.GetFirst();
    for (Label& label : labels) {
        const Battuta* measure = first ? first->FindBattuta(static_cast<MeasureKey>(label.measure)) : nullptr;
        label.measure = measure ? measure->Position() : 0;
    }
    return labels;
}

/// The window's mode, as the screen remembered it: 0 editing, 1 locked, 2 jumping, 3 running.
void ShowMode(int kind)
{
    switch (kind) {
    case 0: CurWindow().ShowEditMode(); break;
    case 2: CurWindow().ShowJumpMode(); break;
    case 3: CurWindow().ShowRunMode(); break;
    default: CurWindow().ShowLockedMode(); break;
    }
}

bool Refuse(const char* reason)
{
    InfoBoxTitled(reason, "Error!");
    return false;
}

/// The tempo is asked for before the name, which an execution words as its own refusal.
bool CanCompile(const char* unnamed = "Score without name: save it before compiling!")
{
    // A score without parts has no first measure to take a tempo from.
    const Spartito* first = CurPartitura().parts.GetFirst();
    if (!first || !FindMetronome(*first, 1))
        return Refuse("Metronome not present: impossible to continue!");
    return !CurSession().fileName.empty() || Refuse(unnamed);
}

/// The times of the metronome marks, or a stored performance. None when the user cancels or it cannot be read.
std::optional<ExecTable> ChoosePerformance(const std::string& recording, const std::string& preselected)
{
    // Generated times belong to no recording; the metronome's may be followed by the score's recording.
    const bool generated = CurSession().midiGeneration;
    const auto chosen = Use<EditorDialogs>().ChoosePerformance(
        generated ? "Midi generation" : "Default from metronome indication", generated ? "" : recording, preselected);
    if (!chosen)
        return std::nullopt;
    const ExecKF* stored = *chosen;
    if (!stored)
        return Window().GetTable();
    const std::optional<std::string> file = stored->GetOwner().ReadComponentFile(*stored, stored->secondText);
    if (!file) {
        ReportError(ErrorArea::General, "EC_OPENFILEREAD", "Partitura", "ReadETT");
        return std::nullopt;
    }
    return ExecTable::ReadETT(*file, Window().GetTable());
}

}  // namespace

PerformanceCommands& Performance()
{
    ImageScore* image = CurView().CurScrObject ? CurWindow().GetImageScore() : nullptr;
    return image ? image->GetPerformance() : Execution();
}

namespace KeboMenu {

int CompileScore()
{
    Execution().CompileScore();
    return 1;
}

bool IsExecRunning()
{
    return Performance().IsExecRunning();
}

void SetExecLocked()
{
    Execution().SetExecLocked();
}

int InitLecterns()
{
    // Neither kind of score performs a view of one part.
    if (CurView().PartWindowActive())
        NotAvailableInVersion();
    else
        Performance().InitLecterns();
    return 1;
}

int RunExecution()
{
    Performance().RunExecution();
    return 1;
}

int LockExecution()
{
    Performance().LockExecution();
    return 1;
}

int JumpInExecution()
{
    Performance().JumpInExecution();
    return 1;
}

int EditingMode()
{
    Performance().EditingMode();
    return 1;
}

int Standby()
{
    Performance().Standby();
    return 1;
}

int DecreaseRate()
{
    Performance().DecreaseRate();
    return 1;
}

int IncreaseRate()
{
    Performance().IncreaseRate();
    return 1;
}

}  // namespace KeboMenu

void ShowExecCounters(int beatValue, int ratePerCent, int /*followSteps*/)
{
    if (CurFrame().IsDocked())
        Use<EditorHost>().ShowCounter(beatValue);
    else
        CurFrame().GetTools().ShowCounters(beatValue, ratePerCent);
}

void ShowActiveFrameStatus(const std::string& text)
{
    // The frame that drawing went to last: the current view's, unless a palette's window was given it since. Which
    // window the desktop has activated meanwhile does not matter.
    wxVORozodFrame* frame = Views().GetCurrentFrame();
    if (frame && !Screen().GetOtherWindow() && frame->GetStatusBar())
        frame->SetStatusText(ToWx(text), 0);
}

void ExecutionCommands::SetExecLocked()
{
    m_phase = ExecPhase::Locked;
    CurWindow().ShowLockedMode();
}

void ExecutionCommands::LockExecution()
{
    if (!CurView().CurScrObject)
        return;
    ShowPrompt(" Locked execution");
    CurWindow().ShowLockedMode();
    SendImmediate(Cmd::StopExecution);
    m_phase = ExecPhase::Locked;
}

void ExecutionCommands::CompileScore()
{
    if (CurView().PartWindowActive()) {
        NotAvailableInVersion();
        return;
    }
    Performance().LockExecution();
    ShowPrompt(" Score Compiling");
    if (CurSession().fileName.empty()) {
        InfoBox("File of execution must have a name");
        m_phase = ExecPhase::Editing;
        return;
    }
    if (ImageScore* image = CurWindow().GetImageScore()) {
        // Its pages stand as they were scanned: there is nothing to lay out, only a performance to write.
        image->EndPaging();
        InfoBox("End Image Paging.");
        CurWindow().ShowLockedMode();
        m_phase = ExecPhase::Compiled;
        return;
    }
    if (!Window().AskCompile()) {
        m_phase = ExecPhase::Editing;
        return;
    }
    CurWindow().ShowLockedMode();
    SendImmediate(Cmd::Compile);
    CurWindow().MarkerOff();
    m_phase = ExecPhase::Compiled;
}

bool ExecutionCommands::InitLecterns()
{
    if (CurView().PartWindowActive()) {
        NotAvailableInVersion();
        return false;
    }
    LockExecution();
    ShowPrompt(" Initialization of lecterns");
    CurWindow().ShowLockedMode();
    // Once a performance is chosen, the window shows its jump mode.
    SendImmediate(Cmd::InitExecution);
    m_phase = ExecPhase::Initialised;
    ShowExecCounters(0, 0, 0);
    CurWindow().SetRate(0);
    return CurSession().compileState == CompileState::Positioned;
}

bool ExecutionCommands::Initialise()
{
    CurSession().compileState = CompileState::Changed;
    if (!CanCompile("Score without name: execution impossible!"))
        return false;
    const std::string recording = Window().GetRecording() == ExecTable::kNoAudio ? "" : Window().GetRecording();
    Window().StartExec();
    if (std::optional<ExecTable> table = ChoosePerformance(recording, std::exchange(m_performanceName, {}))) {
        Window().LoadPerformance(std::move(*table));
        CurWindow().ShowJumpMode();
    }
    return true;
}

void ExecutionCommands::RunExecution()
{
    if (m_phase != ExecPhase::Initialised || !Window().CanRun())
        return InfoBox("Operation not allowed, please initialize first");
    ShowPrompt(" Under execution");
    CurWindow().ShowRunMode();
    SendImmediate(Cmd::RunExecution);
    m_phase = ExecPhase::Running;
}

void ExecutionCommands::JumpInExecution()
{
    if (m_phase != ExecPhase::Initialised && m_phase != ExecPhase::Standby && m_phase != ExecPhase::Locked)
        return InfoBox("Operation not allowed: please stop, pause or initialize");
    if (!Window().CanJump())
        return;
    ShowPrompt(" Jump in the score");
    const int shown = CurFrame().GetCanvas().GetImage().GetCursorKind();
    CurWindow().ShowLockedMode();
    if (const auto measure = Use<EditorDialogs>().RunJumpInExecDlg(LabelsByPlace(), Window().GetMeasureCount())) {
        SendImmediate(Cmd::JumpExecution, {{0, std::clamp(*measure, 0, INT16_MAX)}});
        CurWindow().ShowJumpMode();
        if (CurFrame().IsDocked())
            Use<EditorHost>().ShowCounter(0);
        else
            CurFrame().GetTools().GetCounterField1().ChangeValue("0");
        CurWindow().SetRate(0);
    } else {
        ShowMode(shown);
    }
    m_phase = ExecPhase::Initialised;
}

void ExecutionCommands::EditingMode()
{
    ShowPrompt(" Editing Mode");
    CurWindow().ShowEditMode();
    Window().HaltExecution();
    Window().ClearFormatted();
    // The size may change from now on, and the pages with it.
    CurSession().compileState = std::min(CurSession().compileState, CompileState::Compiled);
    m_phase = ExecPhase::Editing;
    Window().Layout();
}

bool ExecutionCommands::RequireRunning() const
{
    // A window that has stopped meanwhile takes the command as one more that it has nothing to do with.
    if (!IsExecRunning())
        InfoBox("Operation allowed during execution");
    return IsExecRunning();
}

void ExecutionCommands::Standby()
{
    if (!RequireRunning())
        return;
    ShowPrompt(" Execution in standby");
    SendImmediate(Cmd::StandbyExecution);
    m_phase = m_phase == ExecPhase::Running ? ExecPhase::Standby : ExecPhase::Running;
}

void ExecutionCommands::ChangeRate(const char* prompt, Cmd command)
{
    if (!RequireRunning())
        return;
    ShowPrompt(prompt);
    SendImmediate(command);
    ShowRateCounters(CurWindow(), Window().GetFollowSteps());
}

void ShowRateCounters(const KeboWindow& window, int followSteps)
{
    // The beat value last shown follows the new speed; a window that keeps none shows 0.
    constexpr int kUnitRate = 1000;
    ShowExecCounters((window.GetRate() + kUnitRate) * window.GetFollow() / kUnitRate, window.GetRate() / 10,
                     followSteps);
}

bool ExecutionCommands::ControlExecution(const EditCommand& command)
{
    switch (command.CommandId) {
    case Cmd::Compile:
        if (!CanCompile())
            return false;
        Window().StartExec();
        break;
    case Cmd::InitExecution: return Initialise();
    // The sound ends, and then the window's own stop: the master leaves the score idle, run or no run. Outside
    // execution mode that stop would only mark a score that was never compiled as compiled.
    case Cmd::StopExecution: {
        const bool positioned = Window().IsExecMode();
        Window().ResetExecution();
        if (positioned)
            Window().StopExec();
        break;
    }
    case Cmd::RunExecution: Window().StartRun(); break;
    case Cmd::StandbyExecution: Window().StandbyExecution(); break;
    // Back to the start of the score, as it stands prepared.
    case Cmd::RestartExecution: Window().PositionAt(0); break;
    case Cmd::Slower: Window().RateDown(); break;
    case Cmd::Faster: Window().RateUp(); break;
    default:
        if (const int measure = command.ArgV[0]; measure >= 1 && measure <= Window().GetMeasureCount())
            Window().JumpExecution(measure);
        else
            InfoBox("Measure not present!");
    }
    return true;
}

}  // namespace partora
