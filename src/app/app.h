/// The application: its start-up, the services it provides while it runs, and where it is installed.
#pragma once

#include "app/services.h"
#include "base/prompts.h"
#include "base/service.h"
#include "base/ui/active_frame.h"
#include "base/ui/toolkit_prompts.h"

#include <wx/app.h>

#include <optional>
#include <string>

namespace partora {

class TDFApp : public wxApp {
public:
    bool OnInit() override;
    int OnRun() override;
    /// Closes the score editor's state; the owned objects go with the program.
    int OnExit() override;

    /// The folder that holds the program, ending in a separator.
    static std::string GetProgramDir();

private:
    bool IsInstalling() const;
    bool LoadConfiguration();
    bool OpenMainWindow();

    LastActiveFrame m_lastActive;
    Provide<LastActiveFrame> m_providedLastActive{m_lastActive};
    ToolkitPrompts m_prompts;
    Provide<Prompts> m_providedPrompts{m_prompts};
    std::optional<Services> m_services;
    bool m_started = false;
};

}  // namespace partora

/// The application object, from its making until the toolkit deletes it after `OnExit`.
wxDECLARE_APP(partora::TDFApp);
