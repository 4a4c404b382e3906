// The main window's File menu, automatic saving and the end of the program.
#include "app/command_ids.h"
#include "app/icons.h"
#include "app/main_frame.h"
#include "base/prompts.h"
#include "base/settings.h"
#include "editor/bars/welcome.h"
#include "packagefiles/commands/file_commands.h"
#include "packagefiles/download.h"

#include <wx/busyinfo.h>

namespace partora {

void TDFFrame::BindFileCommands()
{
    On({menu::New}, &TDFFrame::OnNew);
    On({menu::Open, menu::MediaOpen}, &TDFFrame::OnOpen);
    On({menu::Save}, &TDFFrame::OnSave);
    On({menu::SaveAs}, &TDFFrame::OnSaveAs);
    On({menu::PackAs}, &TDFFrame::OnPackAs);
    On({menu::UnpackAs}, &TDFFrame::OnUnpackAs);
    On({menu::Export}, &TDFFrame::OnExport);
    On({menu::Import}, &TDFFrame::OnImport);
    On({menu::Close, menu::MediaClose}, &TDFFrame::OnClose);
    On({menu::Exit, menu::MediaExit}, &TDFFrame::OnExit);
    for (int index = 0; index < static_cast<int>(TdfSettings::kRecentObjectLimit); ++index)
        On({menu::FirstRecent + index, menu::MediaFirstRecent + index}, &TDFFrame::OnRecentObject);
    Bind(wxEVT_CLOSE_WINDOW, &TDFFrame::OnCloseWindow, this);
    Bind(wxEVT_TIMER, &TDFFrame::OnAutosaveTimer, this, m_saveTimer.GetId());
}

void TDFFrame::OnNew(wxCommandEvent&)
{
    const auto name = ConfirmDiscard(m_package) ? AskNewPackageName() : std::nullopt;
    if (name && m_package.CreateNew(*name))
        ShowPackage();
}

void TDFFrame::OnOpen(wxCommandEvent&)
{
    if (!ConfirmDiscard(m_package))
        return;
    if (const auto folder = Use<Prompts>().AskFolder({.title = "Browsing",
                                                      .folder = WithoutClosingSeparator(TdfSettings::GetTdfPath()),
                                                      .message = "Open REVARIZEVE Object",
                                                      .bare = true}))
        OpenPackageAt(*folder);
}

void TDFFrame::OnSave(wxCommandEvent&)
{
    SavePackage();
}

void TDFFrame::OnSaveAs(wxCommandEvent&)
{
    WriteCopy("Save As", &TalvoFile::SaveAs);
}

void TDFFrame::OnPackAs(wxCommandEvent&)
{
    WriteCopy("Pack As", &TalvoFile::Pack);
}

void TDFFrame::OnUnpackAs(wxCommandEvent&)
{
    WriteCopy("Unpack As", &TalvoFile::Unpack);
}

void TDFFrame::OnExport(wxCommandEvent&)
{
    ExportPackage(m_package);
}

void TDFFrame::OnImport(wxCommandEvent&)
{
    if (ImportPackage(m_package))
        ShowPackage();
}

void TDFFrame::OnClose(wxCommandEvent&)
{
    if (!ConfirmDiscard(m_package))
        return;
    m_package.Close();
    ResetMediaView();
    // The status and the menus follow too, or they would go on describing the package that is gone.
    ShowPackage();
}

void TDFFrame::OnExit(wxCommandEvent&)
{
    // Closing the window by its frame leaves the media view's place and size as they were stored.
    if (m_viewer.IsMediaViewOn())
        StoreLayout();
    Close();
}

void TDFFrame::OnRecentObject(wxCommandEvent& event)
{
    const int first = event.GetId() >= menu::MediaFirstRecent ? menu::MediaFirstRecent : menu::FirstRecent;
    const auto index = static_cast<std::size_t>(event.GetId() - first);
    const std::vector<Path> recent = Use<TdfSettings>().GetRecentObjects();
    if (index >= recent.size())
        return;
    const Path& location = recent[index];
    const bool present = DirExists(location) || FileExists(location) || IsHttpAddress(location.native());
    // What the package shows closes before anything else, also when its successor is missing; the package's changes
    // are still asked about before they can be dropped.
    if (present && !ConfirmDiscard(m_package))
        return;
    CloseContentWindows();
    ResetMediaView();
    if (!present)
        MessageBox("'" + PathToText(location) + "' doesn't exists!");
    else
        OpenPackageAt(location);
}

void TDFFrame::OpenPackageAt(const Path& location)
{
    if (!OpenPackage(m_package, location))
        return;
    ResetMediaView();
    ShowPackage();
    ShowOpeningContent();
}

bool TDFFrame::OpenAtStart(const Path& location)
{
    // The start-up tells itself that the package could not be loaded.
    if (!m_package.Load(location, PreferHeaderOnly::Yes, Quiet::Yes))
        return false;
    // With the autosave timer too: a package opened at start is kept as safe as one opened later.
    ShowPackage();
    CallAfter(&TDFFrame::ShowOpeningContent);
    return true;
}

void TDFFrame::ShowPackage()
{
    m_tree->FillTree(m_package);
    UpdateStatus();
    RestartAutosaveTimer(Use<TdfSettings>().autosaveMinutes);
}

void TDFFrame::ShowOpeningContent()
{
    if (!m_viewer.IsMediaViewOn() || m_package.AutoLoad())
        return;
    if (const TDFClassificationR* record = m_package.FindClassification(Use<TdfSettings>().language))
        ShowRecordHtml(record);
}

template <class Write>
auto TDFFrame::Writing(Write write)
{
    struct Restore {
        bool& flag;
        bool previous;
        ~Restore() { flag = previous; }
    } restore{m_writing, std::exchange(m_writing, true)};
    return write();
}

void TDFFrame::SavePackage()
{
    if (RequireOpenPackage(m_package))
        Writing([this] { return m_package.Save(Report::Yes); });
}

void TDFFrame::WriteCopy(const char* caption, bool (TalvoFile::*write)(const std::string&, const Path&))
{
    const auto name = RequireOpenPackage(m_package) ? AskPackageName(caption) : std::nullopt;
    if (!name || !Writing([&] { return (m_package.*write)(*name, {}); }))
        return;
    // The same package under another name: its tree keeps what was open, closed and selected, and takes the new name.
    m_tree->RequestRefill();
    UpdateStatus();
    RestartAutosaveTimer(Use<TdfSettings>().autosaveMinutes);
}

void TDFFrame::RestartAutosaveTimer(int minutes)
{
    constexpr int kMinute = 60'000;
    m_saveTimer.Stop();
    if (m_package.IsWritable() && Use<TdfSettings>().autosave && minutes > 0)
        m_saveTimer.Start(std::min(minutes, INT_MAX / kMinute) * kMinute);
}

/// While a modal dialog is open, an edit may be half done, or the user may be deciding to discard the changes.
void TDFFrame::OnAutosaveTimer(wxTimerEvent&)
{
    const auto isModal = [](wxWindow* window) {
        const auto* dialog = dynamic_cast<wxDialog*>(window);
        return dialog && dialog->IsModal();
    };
    if (!m_package.IsModified() || std::any_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), isModal))
        return;
    std::optional<wxBusyInfo> notice;
    if (!m_viewer.IsMediaViewOn()) {
        wxIcon icon;
        icon.CopyFromBitmap(LoadAppIcon("save", 32));
        notice.emplace(wxBusyInfoFlags().Parent(this).Icon(icon).Label(ToWx(m_package.GetName())));
    }
    Writing([this] { return m_package.Save(Report::No); });
}

void TDFFrame::OnCloseWindow(wxCloseEvent& event)
{
    // Closing now would take the package away from under its own write.
    if (m_writing && event.CanVeto())
        return event.Veto();
    CloseWelcome();
    Use<TdfSettings>().Save();
    if (event.CanVeto() && !ConfirmDiscard(m_package))
        return event.Veto();

    m_saveTimer.Stop();
    CloseContentWindows();
    m_package.Close();
    m_help.Close();
    Hide();
    wxTheApp->ExitMainLoop();
}

}  // namespace partora
