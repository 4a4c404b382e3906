#include "editor/bars/welcome.h"

#include "base/directories.h"
#include "base/prompts.h"
#include "base/ui/wx_text.h"
#include "base/version.h"
#include "editor/bars/tool_icons.h"

#include <wx/dialog.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace partora {
namespace {

constexpr const char* kWelcomeName = "welcome";
/// The splash names the release, whichever build shows it; the About box gives the build's own date.
constexpr const char* kWelcomeLine = "REVARIZEVE Editor ver:8.7a, Jan  3 2005";

std::string GetVersionLine()
{
    return "REVARIZEVE Editor ver:" + GetVersionText() + ", " + GetBuildDate();
}

/// Closes the splash when its time is up; it is not deleted when it fires.
class WelcomeTimer : public wxTimer {
public:
    void Notify() override { CloseWelcome(); }
};

class WelcomeDlg : public wxDialog {
public:
    /// Not yet a window: `Create` makes it one.
    WelcomeDlg() = default;

    /// The window with its picture and the version line. False when it cannot be made.
    bool Create(wxWindow* parent)
    {
        if (!wxDialog::Create(parent, 1999, kWelcomeName, {17, 20}, wxDefaultSize, wxBORDER_RAISED, kWelcomeName)) {
            MessageBox("Error loading welcome resources!", "Error!", Icon::Warning);
            return false;
        }
        SetFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS).FaceName("MS Sans Serif"));
        SetClientSize(437, 300);
        constexpr int kBorder = 5;
        const wxBitmapBundle picture = LoadWelcomePicture();
        m_picture = new wxStaticBitmap(this, wxID_ANY, picture, {kBorder, kBorder}, picture.GetDefaultSize());

        // A band of 400 x 18 at (20, 250), the line centred in it; a font taller than the band widens it evenly.
        const wxRect band(20, 250, 400, 18);
        m_version = new wxStaticText(this, wxID_ANY, "", band.GetPosition(), band.GetSize(),
                                     wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
        m_version->SetBackgroundColour(*wxWHITE);
        m_version->SetForegroundColour(*wxBLACK);
        m_version->SetFont(wxFontInfo(12).Family(wxFONTFAMILY_ROMAN).Bold());
        m_version->SetLabel(ToWx(kWelcomeLine));
        const int height = std::max(band.height, m_version->GetBestSize().y);
        m_version->SetSize(band.x, band.y - (height - band.height) / 2, band.width, height);
        return true;
    }

    /// Started once when the splash is to close by itself.
    WelcomeTimer& GetTimer() { return m_timer; }

    bool ShouldPreventAppExit() const override { return false; }

private:
    wxStaticBitmap* m_picture = nullptr;
    wxStaticText* m_version = nullptr;
    WelcomeTimer m_timer;
};

}  // namespace

bool ShowWelcome(int seconds, wxWindow* parent)
{
    // One at a time: an older one would never be closed.
    CloseWelcome();
    auto* welcome = new WelcomeDlg;
    if (seconds > 0)
        welcome->GetTimer().StartOnce(seconds * 1000);
    if (!welcome->Create(parent)) {
        // Not a window, so not one that a closing would find.
        delete welcome;
        return false;
    }
    welcome->Centre(wxBOTH);
    welcome->Show();
    wxSafeYield(nullptr, true);
    return welcome->IsShown();
}

int CloseWelcome(int seconds)
{
    std::this_thread::sleep_for(std::chrono::seconds(std::max(seconds, 0)));
    if (wxDialog* welcome = CurWelcome()) {
        welcome->Hide();
        welcome->Destroy();
    }
    return 1;
}

wxDialog* CurWelcome()
{
    // One that is being destroyed is hidden already.
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* welcome = dynamic_cast<WelcomeDlg*>(window); welcome && welcome->IsShown())
            return welcome;
    }
    return nullptr;
}

void ShowAbout()
{
    MessageBox(GetVersionLine() + "\n\nPart of partora, the authoring suite for music.", "About", Icon::Information);
}

void InstallAnalyserFonts(const Path& programFolder, const Path& fontsFolder)
{
    constexpr std::pair<const char*, const char*> kFonts[] = {{"la______.ttf", "LA"}, {"Rhythm.ttf", "Rhythm"}};
    for (const auto& [file, name] : kFonts) {
        const Path installed = fontsFolder / file;
        if (!FileExists(installed)) {
            std::error_code error;
            std::filesystem::create_directories(fontsFolder, error);
            if (!FileExists(programFolder / file) || !CopyFile(programFolder / file, installed)) {
                MessageBox(std::string("Problems installing font ") + name + " for music Analyser!",
                           "Please contact your supplier");
                continue;
            }
        }
        // The desktop finds a font that was just copied only in the programs that start after it.
        wxFont::AddPrivateFont(wxString::FromUTF8(installed.string()));
    }
}

void InstallAnalyserFonts()
{
    // The desktop's fonts folder lies beside the program's own data folder.
    InstallAnalyserFonts(DataDir() / "font", UserDataDir().parent_path() / "fonts");
}

}  // namespace partora
