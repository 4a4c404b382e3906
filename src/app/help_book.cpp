#include "app/help_book.h"

#include "base/config.h"

#include <wx/mstream.h>

#include <string>

namespace partora {
namespace {

/// The toolkit names every value of its help window so; they stand among the program's own top-level values.
bool IsHelpValue(const std::string& name)
{
    return name.starts_with("hc");
}

std::unique_ptr<wxFileConfig> ReadHelpValues()
{
    wxMemoryInputStream nothing(nullptr, 0);
    auto values = std::make_unique<wxFileConfig>(nothing);
    values->SetExpandEnvVars(false);
    const Config config;
    for (const std::string& name : config.Entries("/")) {
        if (IsHelpValue(name))
            values->Write(wxString::FromUTF8(name), wxString::FromUTF8(config.Read("/" + name).value_or("")));
    }
    return values;
}

}  // namespace

HelpBook::HelpBook() : wxHtmlHelpController(wxHF_DEFAULT_STYLE)
{
    SetShouldPreventAppExit(false);
}

HelpBook::~HelpBook()
{
    Close();
    // The toolkit would otherwise write into the values once they are gone.
    UseConfig(nullptr);
}

void HelpBook::DisplayPage(const wxString& page)
{
    if (!GetFrame()) {
        m_values = ReadHelpValues();
        UseConfig(m_values.get());
    }
    Display(page);
}

void HelpBook::Close()
{
    // Closed as the user closes it, the window hands over its place and size first.
    if (wxFrame* window = GetFrame())
        window->Close(true);
    Quit();
}

void HelpBook::WriteCustomization(wxConfigBase* config, const wxString& path)
{
    wxHtmlHelpController::WriteCustomization(config, path);
    if (config != m_values.get())
        return;
    ConfigMemory::Values written;
    wxString name;
    long cursor = 0;
    for (bool more = config->GetFirstEntry(name, cursor); more; more = config->GetNextEntry(name, cursor)) {
        if (IsHelpValue(name.utf8_string()))
            written.emplace_back("/" + name.utf8_string(), config->Read(name).utf8_string());
    }
    ConfigMemory().SaveChanged(std::move(written), true);
}

}  // namespace partora
