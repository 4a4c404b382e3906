/// The program's help: its book, and the help window, whose place, size and fonts are kept in the configuration.
#pragma once

#include <wx/fileconf.h>
#include <wx/html/helpctrl.h>

#include <memory>

namespace partora {

class HelpBook : public wxHtmlHelpController {
public:
    HelpBook();
    /// Closes the help window as `Close` does, so that nothing is kept through what is gone.
    ~HelpBook() override;
    HelpBook(const HelpBook&) = delete;
    HelpBook& operator=(const HelpBook&) = delete;

    /// Opens the help window at the page of that name, as it was when the user last closed it.
    void DisplayPage(const wxString& page);
    /// Keeps what the open help window looks like, then closes it, as the end of the program does.
    void Close();

    void WriteCustomization(wxConfigBase* config, const wxString& path) override;

private:
    /// What the help window reads and writes; it mirrors the configuration's values of the help window.
    std::unique_ptr<wxFileConfig> m_values;
};

}  // namespace partora
