#include "editor/bars/menu_bar.h"

namespace partora {
namespace {

unsigned KindOf(const ViewState& view)
{
    if (view.SymbolicView)
        return view.PartWindowActive() ? menu::kScorePart : menu::kScore;
    return view.PartWindowActive() ? menu::kImagePart : menu::kImageScore;
}

/// Null when none of the items is offered.
wxMenu* BuildMenu(const std::vector<MenuItem>& items, unsigned view, bool docked)
{
    auto built = std::make_unique<wxMenu>();
    for (const MenuItem& item : items) {
        if (docked && !(item.where & menu::kDocked))
            continue;
        if (!item.label) {
            built->AppendSeparator();
            continue;
        }
        wxMenuItem* added = item.submenu.empty()
                                ? built->Append(item.id, item.label, "", item.isChecked ? wxITEM_CHECK : wxITEM_NORMAL)
                                : built->Append(item.id, item.label, BuildMenu(item.submenu, view, docked));
        added->Enable((item.where & view) != 0);
        if (item.isChecked)
            added->Check(item.isChecked());
    }
    return built->GetMenuItemCount() > 0 ? built.release() : nullptr;
}

}  // namespace

MEMenuBar::MEMenuBar(const ViewState& view, bool docked, wxMenu* analysis)
{
    for (const auto& [title, items] : GetMenuTable()) {
        if (wxMenu* built = items.empty() ? analysis : BuildMenu(items, KindOf(view), docked))
            Append(built, title);
    }
}

void MEMenuBar::CheckItem(int id, bool checked)
{
    if (wxMenuItem* item = FindItem(id))
        item->Check(checked);
}

void MEMenuBar::EnableItem(int id, bool enabled)
{
    if (wxMenuItem* item = FindItem(id))
        item->Enable(enabled);
}

}  // namespace partora
