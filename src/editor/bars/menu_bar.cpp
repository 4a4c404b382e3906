/*
 * Builds the menu bar from the menu table and keeps its items in step with the current view.
 * BuildMenus makes the menus and ends with EnableForView, which has to be called again when the
 * kind of view changes.
 */
#include "editor/bars/menu_bar.h"

#include <string_view>

namespace partora {
namespace {

unsigned KindOf(const ViewState& view)
{
    if (view.SymbolicView)
        return view.PartWindowActive() ? menu::kScorePart : menu::kScore;
    return view.PartWindowActive() ? menu::kImagePart : menu::kImageScore;
}

/// Null when none of the items is offered.
wxMenu* BuildMenu(const std::vector<MenuItem>& items, bool docked)
{
    auto built = std::make_unique<wxMenu>();
    for (const MenuItem& item : items) {
        // Comes before the separator test, so separators too are left out of a docked bar unless
        // marked for it.
        if (docked && !(item.where & menu::kDocked))
            continue;
        if (!item.label) {
            built->AppendSeparator();
            continue;
        }
        // An item with an isChecked function becomes a check item. The function is asked only
        // while building; later changes go through CheckItem.
        wxMenuItem* added = item.submenu.empty()
                                ? built->Append(item.id, item.label, "", item.isChecked ? wxITEM_CHECK : wxITEM_NORMAL)
                                : built->Append(item.id, item.label, BuildMenu(item.submenu, docked));
        if (item.isChecked)
            added->Check(item.isChecked());
    }
    // A menu with items passes to the caller; an empty one is deleted here.
    return built->GetMenuItemCount() > 0 ? built.release() : nullptr;
}

void EnableItems(wxMenu& built, const std::vector<MenuItem>& items, unsigned view)
{
    for (const MenuItem& item : items) {
        // Separators have no label to look up, and items left out of a docked bar are not found.
        // FindChildItem looks only in this menu, hence the recursion for submenus.
        if (wxMenuItem* found = item.label ? built.FindChildItem(item.id) : nullptr) {
            found->Enable((item.where & view) != 0);
            if (wxMenu* submenu = found->GetSubMenu())
                EnableItems(*submenu, item.submenu, view);
        }
    }
}

}  // namespace

void MEMenuBar::BuildMenus(bool docked)
{
    for (const auto& [title, items] : GetMenuTable()) {
        // A title without items marks the place of m_analysis, which is skipped if it is null.
        wxMenu* built = items.empty() ? m_analysis : BuildMenu(items, docked);
        if (!built)
            continue;
        Append(built, title);
        const std::string_view name = title;
        if (name == "View")
            m_view = built;
        else if (name == "Misc")
            m_misc = built;
        else if (name == "Symbols")
            m_symbols = built;
    }
    EnableForView();
}

void MEMenuBar::EnableForView()
{
    const std::vector<MenuInfo>& table = GetMenuTable();
    for (std::size_t index = 0; index < GetMenuCount(); ++index) {
        // Menus are matched by title, not by position, because those skipped while building shift
        // the ones after them.
        const auto menu = std::ranges::find(table, GetMenuLabelText(index),
                                            [](const MenuInfo& info) { return wxString(info.title); });
        if (menu != table.end())
            EnableItems(*GetMenu(index), menu->items, KindOf(CurView()));
    }
}

void MEMenuBar::CheckItem(int id, bool checked)
{
    // An id that is not in the bar is ignored, such as an item left out when docked.
    if (wxMenuItem* item = FindItem(id))
        item->Check(checked);
}

void MEMenuBar::EnableItem(int id, bool enabled)
{
    if (wxMenuItem* item = FindItem(id))
        item->Enable(enabled);
}

}  // namespace partora
