#include "editor/views/score_frame.h"

#include "base/ui/app_events.h"
#include "base/ui/data_pictures.h"
#include "base/ui/wx_text.h"
#include "base/workspace.h"
#include "core/graphics/gscreen.h"
#include "core/screen/scr_object.h"
#include "editor/bars/palette_frame.h"
#include "editor/bars/tool_bar.h"
#include "editor/commands/performance_commands.h"
#include "editor/commands/shortcuts.h"
#include "editor/commands/tool.h"
#include "editor/views/lyric_frame.h"
#include "editor/views/view_manager.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

namespace partora {
namespace {

constexpr long kDockedStyle = wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR | wxBORDER_NONE;

bool IsEnter(const wxKeyEvent& event)
{
    return event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER;
}

/// Held down, Enter or Shift turns the digits into rests.
bool IsRestKey(const wxKeyEvent& event)
{
    return IsEnter(event) || event.GetKeyCode() == WXK_SHIFT;
}

/// Shift and a digit key is still that digit, whatever sign the keyboard has above it.
int GetShortcutKey(const wxKeyEvent& event)
{
    GdkKeymapKey key{.keycode = event.GetRawKeyFlags()};
    const guint plain = gdk_keymap_lookup_key(gdk_keymap_get_for_display(gdk_display_get_default()), &key);
    return event.ShiftDown() && plain >= '0' && plain <= '8' ? static_cast<int>(plain) : event.GetKeyCode();
}

/// The main window, unless the editor runs without one.
wxWindow* FindMainWindow()
{
    wxWindow* top = wxTheApp->GetTopWindow();
    return dynamic_cast<wxVORozodFrame*>(top) || dynamic_cast<wxDialog*>(top) ? nullptr : top;
}

/// Leaves room on the screen for the borders and the bars.
wxSize GetFittingSize(const WindowRect& stored)
{
    const wxSize screen = wxGetClientDisplayRect().GetSize() - wxSize(10, 100);
    return {std::min(stored.w > 0 ? stored.w : 1000, screen.x), std::min(stored.h > 0 ? stored.h : 800, screen.y)};
}

void StoreRect(const char* name, const wxRect& rect)
{
    Use<WorkSpace>().SetWindowRect(name, {rect.x, rect.y, rect.width, rect.height});
}

}  // namespace

wxVORozodFrame::wxVORozodFrame(const wxString& title, KeboWindow& window, const ViewState& view)
    : m_docked(Use<EditorHost>().MediaViewOn())
{
    const WindowRect rect = Use<WorkSpace>().GetWindowRect(kScoreWindowName).value_or(WindowRect{});
    // The main window gives the same identifiers to other commands.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(m_docked ? FindMainWindow() : nullptr, wxID_ANY, title, {rect.x, rect.y}, {rect.w, rect.h},
           m_docked ? kDockedStyle : wxDEFAULT_FRAME_STYLE, "frame");
    SetIcons(LoadFrameIcon("score.svg"));

    m_analysis = Use<EditorHost>().MakeAnalysisMenu(*this, Views().GetPackage(), window.GetScore(), view.CurPartView);
    m_menus = new MEMenuBar;
    m_menus->SetAnalysisMenu(m_analysis ? m_analysis->CreateMenu() : nullptr);
    {
        // The bar offers what the view that the frame opens for can do.
        const ViewGuard opening(view);
        m_menus->BuildMenus(m_docked);
    }
    SetMenuBar(m_menus);
    // The bar leaves line breaking unchecked; the frame shows whether its view breaks lines.
    m_menus->CheckItem(menu::kLineBreaking, view.LineBreakMode);
    constexpr wxWindowID kToolBarId = 1;
    m_tools = new ToolBar("editing", *this, kToolBarId, wxDefaultPosition, {-1, ToolBar::kHeight}, wxBORDER_SIMPLE,
                          "layoutWindow");
    m_tools->Show(!m_docked);
    m_canvas = new wxVORozodCanvas(*this, window, view);
    if (!m_docked)
        CreateStatusBar(1, wxSTB_DEFAULT_STYLE, 0, "status_line");

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_tools, wxSizerFlags().Expand());
    column->Add(m_canvas, wxSizerFlags(1).Expand());
    SetSizer(column);
    // Until an execution fixes its size, the frame keeps room for its tools.
    SetSizeHints(wxSize(m_tools->GetBestSize().x, 240), wxDefaultSize);
    // Sized by its outside, a program's first frame shrinks to its least size when GTK learns of its borders.
    if (!m_docked)
        SetClientSize(GetFittingSize(rect));
    Layout();
    m_canvas->SetFocus();

    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnMenu(event.GetId()); });
    Bind(wxEVT_CHAR_HOOK, &wxVORozodFrame::OnKeyDown, this);
    m_canvas->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        m_restKeyModifier = m_restKeyModifier && !IsRestKey(event);
        event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnClose(); });
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        m_restKeyModifier = false;
        // A command that waits for a dialog must find its view again.
        if (event.GetActive() && !wxVORozodCanvas::IsAnyActionRunning())
            m_canvas->SelectView();
        event.Skip();
    });
    if (m_analysis)
        Bind(wxEVT_IDLE, [this](wxIdleEvent&) { m_canvas->RunInView([this] { m_analysis->OnIdle(); }); });
    Screen().AddWindow(*this);
}

GPoint wxVORozodFrame::GetScreenPos() const
{
    const wxPoint place = GetScreenPosition();
    return {place.x, place.y};
}

void wxVORozodFrame::SetCaption(std::string_view title)
{
    SetTitle(ToWx(title));
}

void wxVORozodFrame::CanvasPainted() const
{
    if (m_analysis)
        m_analysis->OnCanvasPainted();
}

void wxVORozodFrame::OnMenu(int id)
{
    m_canvas->RunForUser([&] {
        if (m_analysis && id >= FrameMenu::kFirstId && id <= FrameMenu::kLastId)
            m_analysis->OnCommand(id);
        else
            RunMenuCommand(id);
    });
}

void wxVORozodFrame::OnKeyDown(wxKeyEvent& event)
{
    if (wxGetTopLevelParent(static_cast<wxWindow*>(event.GetEventObject())) != this)
        return event.Skip();
    bool used = false;
    m_canvas->RunForUser([&] {
        if (IsRestKey(event)) {
            m_restKeyModifier = true;
            used = IsEnter(event);
        } else {
            used = RunShortcut(GetShortcutKey(event), m_restKeyModifier || event.ShiftDown());
        }
        // Then, whatever the key, the screen objects are offered it: the palettes take the function keys.
        const int key = event.GetKeyCode();
        Screen().SetKey(key >= WXK_F1 && key < WXK_F1 + kFunctionKeys ? kKeyF1 - (key - WXK_F1) : key);
        used = ScreenObjectList().DispatchEvent().answer != 0 || used;
    });
    event.Skip(!used);
}

void wxVORozodFrame::OnClose()
{
    if (!m_canvas->GetWindow())
        return;
    if (LyricFrame* lyrics = FindLyricEditor())
        lyrics->Close();
    // Every close stops the execution, also when another view runs it: there it is stopped, so that no run goes on
    // in an editor that counts as locked.
    if (wxVORozodFrame* executing = Views().GetExecFrame(); executing && executing != this)
        executing->GetCanvas().RunInView([] { Performance().LockExecution(); });
    m_canvas->RunToClose([] { Performance().LockExecution(); });
    if (Views().GetExecFrame() == this)
        Views().SetExecFrame(nullptr);
    // What was posted to the score before the close reaches it while it is still whole, and finds it stopped.
    ProcessPendingAppEvents();
    if (!m_canvas->GetWindow())
        return;
    m_canvas->RunToClose([this] {
        m_sounding.Clear();
        m_analysis.reset();
        RunImmediate(Cmd::Quit, {}, "");
    });
    Views().CloseFrame(*this);
    Destroy();
}

LyricFrame* wxVORozodFrame::FindLyricEditor() const
{
    for (wxWindow* child : GetChildren()) {
        if (auto* editor = dynamic_cast<LyricFrame*>(child); editor && !wxTheApp->IsScheduledForDestruction(editor))
            return editor;
    }
    return nullptr;
}

LyricFrame& wxVORozodFrame::GetLyricEditor()
{
    if (LyricFrame* editor = FindLyricEditor()) {
        editor->Raise();
        editor->SetFocus();
        return *editor;
    }
    return *new LyricFrame(*this);
}

void wxVORozodFrame::LockSize()
{
    if (m_docked)
        Use<EditorHost>().EnableResizeGrip(false);
    else
        SetSizeHints(GetSize(), GetSize());
}

void wxVORozodFrame::UnlockSize()
{
    if (m_docked)
        Use<EditorHost>().EnableResizeGrip(true);
    else
        SetSizeHints(wxDefaultSize, wxDefaultSize);
}

void wxVORozodFrame::StartGauge(int range, const std::string& text)
{
    wxStatusBar* status = GetStatusBar();
    if (!status)
        return;
    delete m_gauge;
    m_gauge = new wxGauge(status, wxID_ANY, range, {100, 5}, {200, 15}, wxGA_HORIZONTAL | wxGA_PROGRESS,
                          wxDefaultValidator, "gauge");
    SetStatusText(ToWx(text), 0);
}

void wxVORozodFrame::SetGauge(int value, const std::string& text)
{
    if (m_gauge)
        m_gauge->SetValue(value);
    if (GetStatusBar())
        SetStatusText(ToWx(text), 0);
}

void wxVORozodFrame::EndGauge()
{
    delete std::exchange(m_gauge, nullptr);
    if (GetStatusBar())
        SetStatusText("", 0);
}

void wxVORozodFrame::RunPerformance(const std::string& name)
{
    m_canvas->RunForUser([&] {
        Performance().SetPerformanceName(name);
        if (m_tools->Initialise())
            m_tools->Start();
        Performance().SetPerformanceName("");
    });
}

PlaybackListener wxVORozodFrame::MakePlaybackListener()
{
    return [frame = Handle<wxVORozodFrame>(this)](const PlaybackEvent& event) {
        wxTheApp->CallAfter([frame, event] {
            if (frame)
                frame->m_canvas->RunInView([&] { frame->m_sounding.Follow(event); });
        });
    };
}

void wxVORozodFrame::GotoMeasure(int measure)
{
    m_canvas->RunForUser([measure] { CurWindow().GotoMeasureVisible(measure); });
}

void wxVORozodFrame::ScrollToMeasure(int measure)
{
    m_canvas->RunForUser([measure] {
        if (!CurWindow().IsRunning())
            CurWindow().GetScore().GotoMeasure(measure);
    });
}

void wxVORozodFrame::GotoPage(int page)
{
    m_canvas->RunForUser([page] {
        if (ImageScore* image = CurWindow().GetImageScore())
            image->GoToPage(page);
    });
}

void wxVORozodFrame::SaveLayout() const
{
    StoreRect(kScoreWindowName, {GetPosition(), GetClientSize()});
    if (const wxWindow* synchroniser = wxWindow::FindWindowByName(kSyncWindowName, this))
        StoreRect(kSyncWindowName, synchroniser->GetRect());
    StorePalettePositions();
    Use<WorkSpace>().Save();
}

}  // namespace partora
