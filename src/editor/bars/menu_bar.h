/// The menu bar of a score frame, built once from the menu table for the frame's kind of view.
#pragma once

#include "core/view_state.h"
#include "editor/commands/menus.h"

#include <wx/menu.h>

namespace partora {

class MEMenuBar : public wxMenuBar {
public:
    /// Takes over the analysis menu, if there is one. Called before the menus are built.
    void SetAnalysisMenu(wxMenu* menu) { m_analysis = menu; }
    /// The menus that a docked frame offers, or all of them; the items of the open palettes are checked, and the
    /// items enabled for the current view. Called once.
    void BuildMenus(bool docked);
    /// Every item that the current view offers is enabled, and only those.
    void EnableForView();

    wxMenu* GetViewMenu() const { return m_view; }
    wxMenu* GetMiscMenu() const { return m_misc; }
    /// Null in a docked bar.
    wxMenu* GetSymbolsMenu() const { return m_symbols; }

    /// These do nothing for an item that a docked bar lacks.
    void CheckItem(int id, bool checked);
    void EnableItem(int id, bool enabled);

private:
    wxMenu* m_analysis = nullptr;
    wxMenu* m_view = nullptr;
    wxMenu* m_misc = nullptr;
    wxMenu* m_symbols = nullptr;
};

}  // namespace partora
