// The main window's construction, its menu bar and its two layouts.
#include "app/main_frame.h"

#include "app/command_ids.h"
#include "app/icons.h"
#include "app/settings_dialog.h"
#include "base/directories.h"
#include "base/external_programs.h"
#include "base/prompts.h"
#include "base/workspace.h"
#include "editor/bars/welcome.h"
#include "editor/editor.h"
#include "editor/views/lyric_frame.h"
#include "media/tdf_image_frame.h"
#include "package/file_types.h"
#include "packagefiles/commands/add_file.h"
#include "packagefiles/commands/file_commands.h"

#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace partora {
namespace {

constexpr int kSeparator = wxID_SEPARATOR;

struct MenuEntry {
    int id;
    const char* label = "";
    wxItemKind kind = wxITEM_NORMAL;
    std::optional<ProgramSlot> program;
};

constexpr MenuEntry Tool(int id, const char* label, ProgramSlot program)
{
    return {id, label, wxITEM_NORMAL, program};
}

constexpr MenuEntry kFileMenu[] = {
    {menu::New, "&New..."},
    {menu::Open, "&Open..."},
    {menu::Close, "&Close"},
    {menu::Import, "&Import from Database..."},
    {kSeparator},
    {menu::Save, "&Save"},
    {menu::SaveAs, "Save &As..."},
    {menu::PackAs, "&Pack As..."},
    {menu::UnpackAs, "&Unpack As..."},
    {menu::Export, "&Export to Database"},
    {kSeparator},
    {menu::Recent, "&Recent TDF Objects"},
    {kSeparator},
    {menu::Exit, "E&xit"},
};

constexpr MenuEntry kEditMenu[] = {
    {menu::MediaView, "&MediaView Mode", wxITEM_CHECK},
    {kSeparator},
    {menu::BestView, "&Best View", wxITEM_CHECK},
    {kSeparator},
    {menu::ExpandAll, "&Expand All"},
    {menu::CollapseAll, "&Collapse All"},
    {menu::ShowHidden, "&Show Hidden", wxITEM_CHECK},
    {kSeparator},
    {menu::SaveWorkspace, "&Save Workspace"},
};

constexpr MenuEntry kToolsMenu[] = {
    {menu::LyricEditor, "&Lyric Editor..."},
    Tool(34, "&Text Editor...", ProgramSlot::TextEditor),
    Tool(35, "&Font Editor...", ProgramSlot::FontEditor),
    {menu::RuskaEditor, "R&uska Editor..."},
    Tool(37, "F&ret Editor...", ProgramSlot::FretEditor),
    {kSeparator},
    Tool(38, "&Image Slicer...", ProgramSlot::ImageSlicer),
    Tool(39, "Image &Watermarker...", ProgramSlot::ImageWatermarker),
    Tool(40, "Image Watermark Reader...", ProgramSlot::ImageWatermarkReader),
    Tool(41, "&Printed Score Watermark Reader...", ProgramSlot::PrintedScoreWatermarkReader),
    Tool(42, "Image Converter...", ProgramSlot::ImageConverter),
    {kSeparator},
    {menu::InternalAudioPlayer, "Internal &Audio Player..."},
    Tool(44, "External Audio &Player...", ProgramSlot::AudioPlayer),
    Tool(45, "CD Trace Extractor...", ProgramSlot::CdTraceExtractor),
    Tool(46, "Audio Converter...", ProgramSlot::AudioConverter),
    Tool(47, "Audio Watermarker...", ProgramSlot::AudioWatermarker),
    Tool(48, "Audio Watermark Reader...", ProgramSlot::AudioWatermarkReader),
    {kSeparator},
    Tool(49, "Video Player...", ProgramSlot::VideoPlayer),
    Tool(50, "Browser...", ProgramSlot::Browser),
    {kSeparator},
    {menu::Settings, "&Settings..."},
};

constexpr MenuEntry kHelpMenu[] = {{menu::Help, "&Help..."}, {kSeparator}, {menu::About, "&About..."}};

constexpr MenuEntry kMediaMenu[] = {
    {menu::MediaOpen, "&Open"},
    {menu::MediaClose, "&Close"},
    {menu::MediaRecent, "&Recent TDF Objects"},
    {kSeparator},
    {menu::MediaMediaView, "&MediaView Mode", wxITEM_CHECK},
    {menu::MediaBestView, "&Best View", wxITEM_CHECK},
    {menu::MediaSettings, "&Settings..."},
    {kSeparator},
    {menu::MediaAbout, "&About"},
    {menu::MediaExit, "E&xit"},
};

wxMenu* BuildMenu(std::span<const MenuEntry> entries)
{
    auto* built = new wxMenu;
    for (const MenuEntry& entry : entries) {
        if (entry.id == menu::Recent || entry.id == menu::MediaRecent)
            built->Append(entry.id, entry.label, new wxMenu);
        else
            built->Append(entry.id, entry.label, "", entry.kind);
    }
    return built;
}

/// The outer rectangle of the normal layout. A coordinate of -1 keeps where the window is; without a stored size the
/// toolkit chooses one. A workspace that an old file gave without the main window opens it where a first start does.
wxRect GetNormalRect()
{
    const WindowRect rect = Use<WorkSpace>().GetWindowRect(kMainWindowName).value_or(kMainWindowDefaultRect);
    const wxSize size = rect.w > 0 && rect.h > 0 ? wxSize(rect.w, rect.h) : wxTopLevelWindow::GetDefaultSize();
    return {rect.x, rect.y, size.x, size.y};
}

/// A menu of the toolkit, as the settings fill it.
class ToolkitMenuEntries : public MenuEntries {
public:
    explicit ToolkitMenuEntries(wxMenu& menu) : m_menu(menu) {}

    int Count() const override { return static_cast<int>(m_menu.GetMenuItemCount()); }

    void Remove(int id) override
    {
        if (m_menu.FindItem(id))
            m_menu.Destroy(id);
    }

    /// A path is shown as it is, "&" included.
    void Append(int id, const std::string& label) override
    {
        m_menu.Append(id, wxControl::EscapeMnemonics(wxString::FromUTF8(label)));
    }

private:
    wxMenu& m_menu;
};

void FillRecentMenu(wxMenu& menu, int firstId)
{
    ToolkitMenuEntries entries(menu);
    Use<TdfSettings>().FillRecentMenu(entries, firstId);
}

/// The categories that the dropped files are filed under show in the tree, whatever comes of each file: all but a
/// file that the package holds already, which is only offered for overwriting, unless it is a PDF.
void KeepCategoriesOf(TDFTreeCtrl& tree, const TalvoFile& package, const std::vector<Path>& files)
{
    if (!package.IsOpen() || package.IsHeaderOnly())
        return;
    for (const Path& file : files) {
        const FileType type = ClassifyFileType(PathToText(file.filename()));
        if (type == FileType::Pdf || !FindItemByFile(package, file)) {
            const ItemKind kind = KindOf(type);
            tree.KeepCategory(kind == ItemKind::Extra ? ItemKind::SymbolicScore : kind);
        }
    }
}

/// Files dropped on the main window become components of the package that the tree shows.
class TDFDropFile : public wxFileDropTarget {
public:
    explicit TDFDropFile(TDFTreeCtrl& tree) : m_tree(tree) {}

    /// The questions are asked once the drag has ended, so that the other program is not kept waiting. Only a
    /// header-only package refuses the drop as a whole.
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override
    {
        std::vector<Path> files;
        for (const wxString& name : names)
            files.push_back(PathFromWx(name));
        m_tree.CallAfter([&tree = m_tree, files] {
            if (TalvoFile* package = tree.GetPackage()) {
                KeepCategoriesOf(tree, *package, files);
                DropFiles(*package, files);
            }
            tree.RequestRefill();
        });
        const TalvoFile* package = m_tree.GetPackage();
        return !package || !package->IsHeaderOnly();
    }

private:
    TDFTreeCtrl& m_tree;
};

}  // namespace

TalvoFile* GetOpenPackage()
{
    auto* frame = dynamic_cast<TDFFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    return frame ? &frame->GetPackage() : nullptr;
}

TDFFrame::TDFFrame(const wxString& title, const wxPoint& position, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, position, size),
      m_tree(new TDFTreeCtrl(this, TDFTreeCtrl::kId, wxDefaultPosition, GetClientSize())),
      m_mediaCanvas(new TMMCanvas(this))
{
    wxIcon icon;
    icon.CopyFromBitmap(LoadAppIcon("talvo_in", 64));
    SetIcon(icon);
    m_mediaCanvas->Hide();
    SetSizer(new wxBoxSizer(wxVERTICAL));
    BuildMenuBar();
    CreateStatusBar(3);
    const int widths[] = {-1, -8, GetTextExtent("FULL OBJECT").x + 36};
    SetStatusWidths(3, widths);
    SetStatusBarPane(-1);
    SetDropTarget(new TDFDropFile(*m_tree));
    m_tree->SetDropTarget(new TDFDropFile(*m_tree));
    m_tree->UseViewer(m_viewer);
    m_tree->FillTree(m_package);

    BindCommands();
    BindFileCommands();
    BindItemCommands();
    Bind(wxEVT_SIZE, &TDFFrame::OnSize, this);
}

void TDFFrame::ShowUsage()
{
    MessageBoxAlone("TALVO Editor\nplease use the following syntax:\n\n$ partora <pathname-filename.tdf>");
}

void TDFFrame::Start()
{
    const Path help = GetDirVariable(kErrorDirVariable).value_or(Path()) / "helpfiles";
    // The book's index is kept beside it, for the next start; where that folder cannot be written, it is not kept.
    m_help.SetTempDir(PathToWx(help));
    const wxLogNull unwritable;
    if (!FileExists(help / "main.hhp") || !m_help.AddBook(wxFileName(PathToWx(help / "main.hhp"))))
        MessageBoxAlone("Failed adding book helpfiles/main.hhp");
    InstallAnalyserFonts();
    SetMediaView(Use<WorkSpace>().GetMMView());
    // The place that was asked for is lost while the window is first mapped. Its borders are known only then too:
    // until the window manager tells them, the toolkit takes those of the last window it framed, a dialog's perhaps,
    // and keeps the inside of the window when they differ, so that the outer rectangle comes out larger.
    Bind(wxEVT_ACTIVATE, [this, place = std::optional(GetPosition())](wxActivateEvent& event) mutable {
        event.Skip();
        if (const auto due = std::exchange(place, std::nullopt)) {
            // A centred place was reckoned without the borders, and with the bars that the media view hides.
            if (m_viewer.IsMediaViewOn() && m_centreMediaView)
                CentreOnScreen();
            else
                Move(*due);
            if (!m_viewer.IsMediaViewOn())
                SetSize(GetNormalRect().GetSize());
        }
    });
    UpdateStatus();
}

void TDFFrame::BuildMenuBar()
{
    auto* bar = new wxMenuBar;
    bar->Append(BuildMenu(kFileMenu), "&File");
    bar->Append(BuildMenu(kEditMenu), "&Edit");
    bar->Append(BuildMenu(kToolsMenu), "&Tools");
    bar->Append(BuildMenu(kHelpMenu), "&Help");
    bar->Check(menu::BestView, Use<BestViewSetting>().on);
    m_recentMenu = bar->FindItem(menu::Recent)->GetSubMenu();
    SetMenuBar(bar);
}

void TDFFrame::On(std::initializer_list<int> ids, void (TDFFrame::*handler)(wxCommandEvent&))
{
    for (const int id : ids) {
        Bind(
            wxEVT_MENU,
            [this, handler](wxCommandEvent& event) {
                CloseWelcome();
                (this->*handler)(event);
            },
            id);
    }
}

void TDFFrame::BindCommands()
{
    On({menu::MediaView}, &TDFFrame::OnMediaViewCommand);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            CloseWelcome();
            ToggleMediaView();
        },
        menu::MediaMediaView);
    On({menu::BestView, menu::MediaBestView}, &TDFFrame::OnBestView);
    On({menu::ExpandAll}, &TDFFrame::OnExpandAll);
    On({menu::CollapseAll}, &TDFFrame::OnCollapseAll);
    On({menu::ShowHidden}, &TDFFrame::OnShowHidden);
    On({menu::SaveWorkspace}, &TDFFrame::OnSaveWorkspace);
    for (const MenuEntry& tool : kToolsMenu) {
        if (tool.program)
            On({tool.id}, &TDFFrame::OnRunTool);
    }
    On({menu::LyricEditor}, &TDFFrame::OnLyricEditor);
    On({menu::RuskaEditor}, &TDFFrame::OnRuskaEditor);
    Bind(wxEVT_MENU, &TDFFrame::OnInternalAudioPlayer, this, menu::InternalAudioPlayer);
    On({menu::Settings, menu::MediaSettings}, &TDFFrame::OnSettings);
    On({menu::Help}, &TDFFrame::OnHelp);
    On({menu::About, menu::MediaAbout}, &TDFFrame::OnAbout);
    Bind(wxEVT_BUTTON, &TDFFrame::OnMediaMenuButton, this, kMediaMenuButtonId);
}

void TDFFrame::OnMediaViewCommand(wxCommandEvent&)
{
    ToggleMediaView();
}

void TDFFrame::ToggleMediaView()
{
    StoreLayout();
    // What was open belongs to the layout that is left, the lyric editor too.
    CloseLyricEditor();
    SetMediaView(!m_viewer.IsMediaViewOn());
    Use<WorkSpace>().SetMMView(m_viewer.IsMediaViewOn());
}

bool TDFFrame::ResizeMediaView(int dw, int dh)
{
    m_mediaSizeDue.reset();
    return m_mediaCanvas->ResizeTo(m_mediaCanvas->GetExtraSize() + wxSize(dw, dh));
}

void TDFFrame::OnBestView(wxCommandEvent&)
{
    Use<BestViewSetting>().on = !Use<BestViewSetting>().on;
    GetMenuBar()->Check(menu::BestView, Use<BestViewSetting>().on);
}

void TDFFrame::OnSaveWorkspace(wxCommandEvent&)
{
    SaveLayout();
    // In the media view the normal layout's rectangle stays as it was kept when the view was entered: the view's own
    // size would otherwise bring the normal layout back at that size.
    StoreLayout();
    Use<WorkSpace>().Save();
}

void TDFFrame::OnExpandAll(wxCommandEvent&)
{
    if (RequireOpenPackage(m_package))
        m_tree->ExpandAll();
}

void TDFFrame::OnCollapseAll(wxCommandEvent&)
{
    if (RequireOpenPackage(m_package))
        m_tree->CollapseAll();
}

void TDFFrame::OnShowHidden(wxCommandEvent&)
{
    m_tree->SetShowHidden(GetMenuBar()->IsChecked(menu::ShowHidden));
}

void TDFFrame::OnLyricEditor(wxCommandEvent&)
{
    m_lyricFrame = new LyricFrame;
}

void TDFFrame::OnRunTool(wxCommandEvent& event)
{
    const auto tool = std::ranges::find(kToolsMenu, event.GetId(), &MenuEntry::id);
    if (tool != std::end(kToolsMenu) && tool->program)
        Use<TdfSettings>().RunExternalProgram({}, *tool->program);
}

void TDFFrame::OnRuskaEditor(wxCommandEvent&)
{
    TdfSettings::OpenWithAssociatedProgram(SafeJoin(TdfSettings::GetFontPath(), "ruska.txt").value_or(Path()),
                                           ProgramSlot::RuskaEditor);
}

void TDFFrame::OnInternalAudioPlayer(wxCommandEvent&)
{
    m_viewer.ShowAudioPlayer();
}

void TDFFrame::OnSettings(wxCommandEvent&)
{
    ShowSettingsDialog(Use<TdfSettings>());
}

void TDFFrame::OnHelp(wxCommandEvent&)
{
    ShowHelpContents();
}

void TDFFrame::OnAbout(wxCommandEvent&)
{
    ShowAbout();
}

void TDFFrame::OnMediaMenuButton(wxCommandEvent&)
{
    PopUpMediaMenu();
}

void TDFFrame::UpdateStatus()
{
    const bool header = m_package.IsHeaderOnly(), packed = m_package.IsPacked();
    for (const int id : {menu::Save, menu::SaveAs, menu::PackAs, menu::Export})
        GetMenuBar()->Enable(id, !header && !packed);
    GetMenuBar()->Enable(menu::UnpackAs, packed && !header);
    GetMenuBar()->Enable(menu::ShowHidden, !header);
    SetStatusText(wxString::FromUTF8(m_package.GetBaseAddress()), 1);
    SetStatusText(header ? "HEADER" : packed ? "PACKED" : "FULL OBJECT", 2);
    UpdateRecentMenu();
}

void TDFFrame::UpdateRecentMenu()
{
    // This may be the handler of one of that menu's own entries. The media view's menu is filled as it pops up.
    CallAfter([this] { FillRecentMenu(*m_recentMenu, menu::FirstRecent); });
}

void TDFFrame::CloseLyricEditor()
{
    if (m_lyricFrame)
        m_lyricFrame->Destroy();
    m_lyricFrame = nullptr;
}

void TDFFrame::CloseContentWindows()
{
    CloseLyricEditor();
    m_tree->ReleaseEditor();
    m_viewer.CloseAll();
    if (m_viewer.IsMediaViewOn())
        SetMediaViewResizable(true);
}

void TDFFrame::ResetMediaView()
{
    if (!m_viewer.IsMediaViewOn())
        return;
    m_mediaCanvas->SetContentFrame(nullptr);
    // The slider counted from the first page or measure of what was shown; with nothing shown it stands at 0.
    m_mediaCanvas->SetSlideStart(0);
    m_mediaCanvas->SetSlidePosition(0);
    m_mediaCanvas->UpdateSlide();
}

void TDFFrame::SetMediaViewResizable(bool resizable)
{
    const wxSize least = m_viewer.IsMediaViewOn() ? ClientToWindowSize(m_mediaCanvas->GetViewSize({})) : wxDefaultSize;
    SetSizeHints(resizable ? least : GetSize(), resizable ? wxDefaultSize : GetSize());
    m_mediaCanvas->SetResizable(resizable);
}

void TDFFrame::StoreLayout()
{
    const wxRect rect = m_viewer.IsMediaViewOn() ? wxRect(GetPosition(), GetClientSize()) : GetRect();
    if (m_viewer.IsMediaViewOn()) {
        m_mediaExtra = m_mediaCanvas->GetExtraSize();
        m_mediaExtra.IncTo({0, 0});
        Use<TdfSettings>().SetTmmValues({rect.x, rect.y, m_mediaExtra.x, m_mediaExtra.y});
    } else {
        SaveWindowRect();
    }
}

void TDFFrame::SaveWindowRect()
{
    const wxRect rect = GetRect();
    Use<WorkSpace>().SetWindowRect(kMainWindowName, {rect.x, rect.y, rect.width, rect.height});
}

void TDFFrame::SetMediaView(bool on)
{
    const wxSize before = GetSize();
    m_mediaSizeDue.reset();
    m_tree->ReleaseEditor();
    m_viewer.UseMediaView(on ? m_mediaCanvas : nullptr);
    GetSizer()->Clear();
    m_mediaCanvas->AttachWindow(on ? m_tree : nullptr);
    m_mediaCanvas->Show(on);
    GetSizer()->Add(on ? static_cast<wxWindow*>(m_mediaCanvas) : m_tree, wxSizerFlags(1).Expand());
    GetMenuBar()->Check(menu::MediaView, on);
    GetMenuBar()->Show(!on);
    GetStatusBar()->Show(!on);
    SetMediaViewResizable(true);

    if (!on) {
        SetSize(GetNormalRect(), wxSIZE_USE_EXISTING);
        // The bars that are shown again may move the borders until the toolkit has laid them out.
        CallAfter([this] {
            if (!m_viewer.IsMediaViewOn())
                SetSize(GetNormalRect(), wxSIZE_USE_EXISTING);
        });
    } else {
        // The stored size, else four fifths of the screen beyond that of the smallest view; either only where it is
        // greater than 0, keeping what the view had elsewhere.
        const auto stored = Use<TdfSettings>().GetTmmValues();
        m_centreMediaView = !stored;
        if (stored)
            Move(stored->x, stored->y);
        const wxSize wanted = stored ? wxSize(stored->w, stored->h) : wxGetDisplaySize() * 8 / 10 - wxSize(800, 600);
        const wxSize extra{wanted.x > 0 ? wanted.x : m_mediaExtra.x, wanted.y > 0 ? wanted.y : m_mediaExtra.y};
        // The bars that are hidden leave their room to the view only once the toolkit has laid them out; until then
        // they count into the smallest size of the frame as well, which would keep the view above its own smallest.
        const wxSize least = GetMinSize();
        m_mediaSizeDue = {m_mediaCanvas->GetViewSize(extra),
                          {before, wxSize(std::max(before.x, least.x), std::max(before.y, least.y))}};
        const auto place = [this] {
            if (!m_viewer.IsMediaViewOn() || !m_mediaSizeDue)
                return;
            SetMediaViewResizable(m_mediaCanvas->IsResizable());
            AskForMediaViewSize();
        };
        place();
        CallAfter(place);
    }
    Layout();
}

void TDFFrame::AskForMediaViewSize()
{
    SetClientSize(m_mediaSizeDue->client);
    Layout();
    if (m_centreMediaView)
        CentreOnScreen();
}

/// In either layout the frame's own layout then fills the window, with the media view or with the tree. The window
/// manager answers the smallest size that the media view sets with the old size raised to it, and that answer may come
/// after the view has asked for its own size: then the view asks again, a few times at most.
void TDFFrame::OnSize(wxSizeEvent& event)
{
    event.Skip();
    constexpr int kAskings = 4;
    if (!m_viewer.IsMediaViewOn() || !m_mediaSizeDue || GetClientSize() == m_mediaSizeDue->client ||
        !std::ranges::count(m_mediaSizeDue->stale, event.GetSize()) || m_mediaSizeDue->asked >= kAskings)
        return;
    ++m_mediaSizeDue->asked;
    CallAfter([this] {
        if (m_viewer.IsMediaViewOn() && m_mediaSizeDue)
            AskForMediaViewSize();
    });
}

std::unique_ptr<wxMenu> TDFFrame::BuildMediaMenu() const
{
    std::unique_ptr<wxMenu> entries(BuildMenu(kMediaMenu));
    FillRecentMenu(*entries->FindItem(menu::MediaRecent)->GetSubMenu(), menu::MediaFirstRecent);
    entries->Check(menu::MediaMediaView, m_viewer.IsMediaViewOn());
    entries->Check(menu::MediaBestView, Use<BestViewSetting>().on);
    return entries;
}

void TDFFrame::PopUpMediaMenu()
{
    const std::unique_ptr<wxMenu> entries = BuildMediaMenu();
    PopupMenu(entries.get(), 39, 36);
}

}  // namespace partora
