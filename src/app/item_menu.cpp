#include "app/item_menu.h"

#include "app/command_ids.h"
#include "package/score_components.h"

namespace partora {
namespace {

struct Entry {
    menu::Id id;
    const char* label;
    bool edits;
};

constexpr Entry kOpen{menu::ItemOpen, "Open...", false};
constexpr Entry kPlay{menu::ItemOpen, "Play...", false};
constexpr Entry kEdit{menu::ItemEdit, "Edit...", true};
constexpr Entry kEditShow{menu::ItemInfoEdit, "Edit...", true};
constexpr Entry kInfoView{menu::ItemInfoView, "Info View...", false};
constexpr Entry kInfoEdit{menu::ItemInfoEdit, "Info Edit...", true};
constexpr Entry kPrint{menu::ItemPrint, "Print", false};
constexpr Entry kRename{menu::ItemRename, "Rename", true};
constexpr Entry kDelete{menu::ItemDelete, "Delete", true};
constexpr Entry kSave{menu::ItemSave, "Save", true};
constexpr Entry kSaveRecord{menu::ItemSave, "Save", false};
constexpr Entry kUp{menu::ItemMoveUp, "Move Up...", true};
constexpr Entry kDown{menu::ItemMoveDown, "Move Down...", true};
constexpr Entry kHide{menu::ItemHideShow, "Hide/Show", true};
constexpr Entry kAutoLoad{menu::ItemAutoLoad, "Auto Load", false};
constexpr Entry kNew{menu::ItemNew, "New...", true};
constexpr Entry kAdd{menu::ItemAdd, "Add...", true};
constexpr Entry kImport{menu::ItemImportScoreImages, "Import score images...", true};
// The menu for several nodes greys nothing: its commands tell the user what they refuse.
constexpr Entry kHideAll{menu::ItemsHideShow, "Hide/Show", false};
constexpr Entry kDeleteAll{menu::ItemsDelete, "Delete", false};

std::vector<Entry> EntriesOf(const TDFTreeItemData& item)
{
    switch (item.GetKind()) {
    case ItemKind::Identification: return {kInfoView, kInfoEdit, kHide};
    case ItemKind::Groups: return {kHide};
    case ItemKind::Classification: return {kInfoView, kInfoEdit, kRename, kDelete, kSaveRecord, kUp, kDown, kHide};
    case ItemKind::Print: return {kInfoView, kInfoEdit, kPrint, kRename, kDelete, kUp, kDown, kHide};
    case ItemKind::SymbolicScore: return {kOpen, kInfoView, kInfoEdit, kRename, kHide, kAutoLoad};
    case ItemKind::Performance: return {kPlay, kEditShow, kRename, kDelete, kUp, kDown, kHide, kAutoLoad};
    case ItemKind::Extra:
        if (static_cast<const SymKFExtra&>(item).subKind == ExtraKind::None)
            return {};
        return {kOpen, kRename, kDelete, kHide};
    default: return {kOpen, kEdit, kInfoView, kInfoEdit, kRename, kDelete, kSave, kUp, kDown, kHide, kAutoLoad};
    }
}

std::vector<Entry> EntriesOf(const TreeNode& node)
{
    if (node.item)
        return EntriesOf(*node.item);
    // Their record is their item; without it there is nothing to make or add.
    if (node.category == ItemKind::Identification || node.category == ItemKind::Groups)
        return {};
    if (node.category == ItemKind::Print || node.category == ItemKind::Lyrics || node.category == ItemKind::Performance)
        return {kNew, kHide};
    if (node.category == ItemKind::SymbolicScore)
        return {kHide};
    if (node.category == ItemKind::ImageScore)
        return {kImport, kHide};
    return {kNew, kAdd, kHide};
}

}  // namespace

std::unique_ptr<wxMenu> BuildItemMenu(const Package& package, const std::vector<TreeNode>& selection)
{
    auto built = std::make_unique<wxMenu>();
    // A package opened from an address, or from a folder that cannot be written, offers them all the same: there
    // the commands themselves say why they refuse.
    const bool takesChanges = !package.IsHeaderOnly() && !package.IsPacked();
    for (const Entry& entry :
         selection.size() == 1 ? EntriesOf(selection.front()) : std::vector{kHideAll, kDeleteAll}) {
        // Whether the menu comes from the mouse or from the keys, its check tells the item's flag as it is.
        if (entry.id == menu::ItemAutoLoad)
            built->AppendCheckItem(entry.id, entry.label)->Check(selection.front().item->autoload);
        else if (entry.id == menu::ItemHideShow || entry.id == menu::ItemsHideShow)
            built->AppendCheckItem(entry.id, entry.label)->Enable(!entry.edits || takesChanges);
        else
            built->Append(entry.id, entry.label)->Enable(!entry.edits || takesChanges);
    }
    return built;
}

}  // namespace partora
