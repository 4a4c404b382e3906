// fretmap: edits the guitar chord diagrams that the score editor offers.
#include "base/ui/toolkit_prompts.h"
#include "fretmap/chord_form.h"
#include "fretmap/unforeseen.h"

namespace fretmap {

class Application : public wxApp {
public:
    bool OnInit() override
    {
        SetAppDisplayName(kProgramTitle);
        return (new TForm1)->Show();
    }

    /// The user is told, and goes on working.
    bool OnExceptionInMainLoop() override
    {
        ShowUnforeseen();
        return true;
    }

    /// One that escaped the start, which ends the program.
    void OnUnhandledException() override { ShowUnforeseen(); }

private:
    partora::ToolkitPrompts m_prompts;
    partora::Provide<partora::Prompts> m_installed{m_prompts};
};

}  // namespace fretmap

wxIMPLEMENT_APP(fretmap::Application);
