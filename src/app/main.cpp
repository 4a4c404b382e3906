// partora: the package editor, with the score editor, the players and the viewers.
#include "app/app.h"
#include "app/main_frame.h"
#include "app/settings_dialog.h"
#include "base/id_generator.h"
#include "base/ui/active_frame.h"
#include "base/ui/first_show.h"
#include "base/ui/toolkit_prompts.h"
#include "base/workspace.h"
#include "core/error_manager.h"
#include "editor/bars/welcome.h"
#include "editor/editor.h"

#include <wx/fs_arc.h>

namespace partora {
namespace {

/// The status with which the program always ends; the programs that start it expect no other.
constexpr int kExitStatus = 1;

}  // namespace

bool TDFApp::OnInit()
{
    SetVendorName("REVARIZEVE");
    SetAppName("zizazev");
    SetAppDisplayName("TALVO Editor");
    SetExitOnFrameDelete(false);
    m_started = LoadConfiguration() && OpenMainWindow();
    return true;
}

int TDFApp::OnRun()
{
    if (m_started)
        wxApp::OnRun();
    return kExitStatus;
}

int TDFApp::OnExit()
{
    InitEditor(EditorStage::Exit);
    wxApp::OnExit();
    return 0;
}

bool TDFApp::IsInstalling() const
{
    return argc == 3 && argv[1] == "-i";
}

bool TDFApp::LoadConfiguration()
{
    Use<WorkSpace>().Load();
    TdfSettings& settings = Use<TdfSettings>();
    // The option's directories are saved first, as the configuration holds the user's other settings; an old
    // settings file is imported over them. A relative folder is saved as the one it names now, not as another one
    // below wherever the program is started next.
    if (IsInstalling()) {
        settings.Load(std::nullopt);
        settings.SetDirectoriesBelow(std::filesystem::absolute(PathFromWx(argv[2])));
    }
    if (!settings.Load())
        ShowSettingsDialog(settings);
    Use<IdGenerator>().Load();
    return Use<ErrorManager>().LoadErrFiles();
}

bool TDFApp::OpenMainWindow()
{
    wxInitAllImageHandlers();
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    InitEditor(EditorStage::Start);
    // Before any package opens: a packed one is unpacked into the temporary folder.
    CleanTempDir();
    // A value that was never saved leaves the place or size to the toolkit.
    const WindowRect rect = Use<WorkSpace>().GetWindowRect(kMainWindowName).value_or(kMainWindowDefaultRect);
    const wxSize size = rect.w > 0 && rect.h > 0 ? wxSize(rect.w, rect.h) : wxDefaultSize;
    auto* frame = new TDFFrame("TALVO Editor", {rect.x, rect.y}, size);
    SetTopWindow(frame);
    m_services.emplace(*frame);
    // The welcome picture stands over whatever the start has to tell, until a command closes it.
    if (!Use<WorkSpace>().GetMMView())
        ShowWelcome();
    frame->Start();
    if (argc == 2 && !frame->OpenAtStart(PathFromWx(argv[1]))) {
        MessageBox("Error loading " + FromWx(argv[1]), "Error!", Icon::Warning);
        TDFFrame::ShowUsage();
        return false;
    }
    if (argc > 2 && !IsInstalling())
        TDFFrame::ShowUsage();
    if (argc > 3)
        return false;
    ShowTopLevel(*frame);
    return true;
}

}  // namespace partora

wxIMPLEMENT_APP(partora::TDFApp);
