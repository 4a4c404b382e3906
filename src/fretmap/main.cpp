// fretmap: edits the guitar chord diagrams that the score editor offers.
#include "base/ui/toolkit_prompts.h"
#include "fretmap/chord_form.h"

namespace fretmap {

class Application : public wxApp {
public:
    bool OnInit() override
    {
        SetAppDisplayName("Chord Editor");
        return (new TForm1)->Show();
    }

private:
    partora::ToolkitPrompts m_prompts;
    partora::Provide<partora::Prompts> m_installed{m_prompts};
};

}  // namespace fretmap

wxIMPLEMENT_APP(fretmap::Application);
