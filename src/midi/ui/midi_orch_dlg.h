/// The mixer: an instrument, a channel and a volume for each part, and the volumes of the dynamic marks.
#pragma once

#include "base/ui/fields.h"
#include "base/ui/form.h"
#include "midi/orchestration.h"

#include <wx/button.h>

namespace partora {

/// A strip's mute or solo button. While it is on, its label lights up: red for mute, green for solo.
class CtrlButton : public wxButton {
public:
    enum class Role { Mute = 0, Solo = 1 };

    CtrlButton(wxWindow* parent, const ControlName& name, Role role, Action action);

    void SetState(bool on);
    bool GetState() const { return m_on; }

private:
    Role m_role;
    bool m_on = false;
};

class MidiOrchDlg : public OrchestrationEditor {
public:
    std::optional<Orchestration> Edit(const Orchestration& orchestration) override;
};

}  // namespace partora
