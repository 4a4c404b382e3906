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
#include <thread>

namespace partora {
namespace {

constexpr const char* kWelcomeName = "welcome";

std::string GetVersionLine()
{
    return "REVARIZEVE Editor ver:" + GetVersionText() + ", " + GetBuildDate();
}

class WelcomeDlg : public wxDialog {
public:
    WelcomeDlg(wxWindow* parent, int seconds)
        : wxDialog(parent, 1999, kWelcomeName, wxDefaultPosition, wxDefaultSize, wxBORDER_RAISED, kWelcomeName)
    {
        constexpr int kBorder = 5;
        const wxBitmapBundle picture = LoadWelcomePicture();
        const wxSize size = picture.GetDefaultSize();
        new wxStaticBitmap(this, wxID_ANY, picture, {kBorder, kBorder}, size);

        // A band of 400 x 18 at (20, 250), the line centred in it; a font taller than the band widens it evenly.
        const wxRect band(20, 250, 400, 18);
        auto* version = new wxStaticText(this, wxID_ANY, "", band.GetPosition(), band.GetSize(),
                                         wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
        version->SetBackgroundColour(*wxWHITE);
        version->SetForegroundColour(*wxBLACK);
        version->SetFont(wxFontInfo(12).Family(wxFONTFAMILY_ROMAN).Bold());
        version->SetLabel(ToWx(GetVersionLine()));
        const int height = std::max(band.height, version->GetBestSize().y);
        version->SetSize(band.x, band.y - (height - band.height) / 2, band.width, height);
        SetClientSize(437, 300);
        Centre();

        m_timer.Bind(wxEVT_TIMER, [](wxTimerEvent&) { CloseWelcome(); });
        if (seconds > 0)
            m_timer.StartOnce(seconds * 1000);
    }

    bool ShouldPreventAppExit() const override { return false; }

private:
    wxTimer m_timer;
};

}  // namespace

bool ShowWelcome(int seconds, wxWindow* parent)
{
    // One at a time: an older one would never be closed.
    CloseWelcome();
    auto* welcome = new WelcomeDlg(parent, seconds);
    welcome->Show();
    wxSafeYield(nullptr, true);
    return welcome->IsShown();
}

int CloseWelcome(int seconds)
{
    std::this_thread::sleep_for(std::chrono::seconds(std::max(seconds, 0)));
    for (wxWindow* window : wxTopLevelWindows) {
        if (dynamic_cast<WelcomeDlg*>(window) && window->Hide())
            window->Destroy();
    }
    return 1;
}

void ShowAbout()
{
    MessageBox(GetVersionLine() + "\n\nPart of partora, the authoring suite for music.", "About", Icon::Information);
}

void InstallAnalyserFonts(const Path& folder)
{
    constexpr std::pair<const char*, const char*> kFonts[] = {{"la______.ttf", "LA"}, {"Rhythm.ttf", "Rhythm"}};
    for (const auto& [file, name] : kFonts) {
        const Path path = folder / file;
        if (!FileExists(path) || !wxFont::AddPrivateFont(wxString::FromUTF8(path.string()))) {
            MessageBox(std::string("Problems installing font ") + name + " for music Analyser!",
                       "Please contact your supplier");
        }
    }
}

}  // namespace partora
