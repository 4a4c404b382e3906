/// The editor without a main window, on a score of two parts and eight empty measures.
#pragma once

#include "base/text.h"
#include "base/workspace.h"
#include "core/error_manager.h"
#include "editor/bars/palette_frame.h"
#include "editor/bars/tool_bar.h"
#include "editor/commands/execution_commands.h"
#include "editor/commands/input_state.h"
#include "editor/editor.h"
#include "editor/editor_services.h"
#include "editor/lectern/image_score.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "support/gui/gui_test.h"
#include "support/recorded_prompts.h"
#include "symbols/editing_options.h"
#include "textformat/ruska/ruska.h"

namespace partora {

/// A value that is the program-wide one of its type while it lives.
template <class T, class Interface = T>
struct Fresh : T {
    Provide<Interface> provided{*this};
};

/// Pages of a scanned score that draw nothing, take every command and show their first measure.
struct BlankPages : ImageScore {
    explicit BlankPages(int measures = 1) : measures(measures) {}

    void Draw() override {}
    void FitToWindow() override {}
    void SetCommand(const EditCommand&) override {}
    bool LeftDown(GPoint) override { return false; }
    bool LeftUp(GPoint) override { return false; }
    void SetMetronome(Kind, bool, int) override {}
    void Go(Move) override {}
    void JumpDialog() override {}
    void GotoMeasure(int) override {}
    void GoToPage(int) override {}
    bool IsLastPage() const override { return true; }
    int GetPage() const override { return 1; }
    int GetNumPages() const override { return 1; }
    void DrawPage(int) override {}
    std::vector<int> GetPageTicks() const override { return {}; }
    int GetMeasureCount() const override { return measures; }
    int GetShownMeasure() const override { return 1; }
    bool LoadPrintView() override { return false; }
    void Print() override {}
    void EditPrintParameters() override {}
    bool CheckPerformance(const Path&) override { return false; }

    int measures;
};

class EditorTest : public GuiTest {
protected:
    EditorTest();
    ~EditorTest() override;

    /// Returns once it is on the screen.
    static wxVORozodFrame& Open(int part = 0);
    /// Handles events until the condition holds; fails the test when it never does.
    static void WaitFor(const std::function<bool()>& condition);
    /// Runs `action` in the frame's view; fails the test when the view does not run it, so that no check inside it
    /// is skipped unseen.
    static void InView(wxVORozodFrame& frame, const std::function<void()>& action);

    /// These two send the toolkit's event without the pointer.
    static void Choose(wxVORozodFrame& frame, int menuItem);
    static void Press(wxVORozodFrame& frame, ToolId tool);

    /// These go through the X server, as a user's input does.
    static void Click(wxWindow& window, wxPoint pixel);
    static void Drag(wxWindow& window, wxPoint from, wxPoint to);
    static void ClickButton(PaletteId palette, int button);
    static void Type(wxVORozodFrame& frame, const std::string& keys);

    static Battuta& Measure(int part, MeasurePosition position);
    static std::vector<Kind> Figures(int part, MeasurePosition position);
    /// Near the end of a measure, `step` half spaces above its bottom line.
    static wxPoint PointAtEnd(wxVORozodFrame& frame, const Battuta& measure, int step);
    static wxPoint PointOf(wxVORozodFrame& frame, const DrawObject& symbol);

    static const EditCommand& Pending(wxVORozodFrame& frame) { return frame.GetCanvas().GetWindow()->GetCommand(); }
    static std::string Prompt(wxVORozodFrame& frame);

    RecordedPrompts m_prompts;
    Fresh<ErrorManager> m_errors;
    Fresh<EditorRun> m_run;
    InstalledRules m_rules;
    Fresh<ScoreContent> m_score;
    Fresh<ScoreSession> m_session;
    Fresh<InputState> m_input;
    Fresh<EditingOptions> m_options;
    Fresh<WorkSpace> m_workspace;
    Fresh<ExecutionCommands> m_execution;
    EditorServices m_services;
};

}  // namespace partora
