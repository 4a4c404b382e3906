/// The menu bar of a score frame, built once from the menu table for the frame's kind of view.
#pragma once

#include "core/view_state.h"
#include "editor/commands/menus.h"

#include <wx/menu.h>

namespace partora {

class MEMenuBar : public wxMenuBar {
public:
    /// Takes over the analysis menu, if there is one.
    MEMenuBar(const ViewState& view, bool docked, wxMenu* analysis);

    /// These do nothing for an item that a docked bar lacks.
    void CheckItem(int id, bool checked);
    void EnableItem(int id, bool enabled);
};

}  // namespace partora
