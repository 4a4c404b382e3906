/// Finding a control of a dialog by its identifier.
#pragma once

#include <wx/window.h>

namespace partora::analysis {

/// The window itself when it has that identifier, else the first of its children that has it, depth first; null
/// when none has.
inline wxWindow* FindControl(int id, wxWindow* window)
{
    if (!window || window->GetId() == id)
        return window;
    for (wxWindow* child : window->GetChildren()) {
        if (wxWindow* found = FindControl(id, child))
            return found;
    }
    return nullptr;
}

}  // namespace partora::analysis
