// The commands of the tree's pop-up menus.
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "base/prompts.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "packagefiles/commands/component_library.h"
#include "packagefiles/commands/item_commands.h"
#include "packagefiles/commands/score_image_import.h"

namespace partora {

namespace {

/// In the media view a recording plays on behind a score that is being edited; a score that is being executed, a
/// video or a slide show gives way to it, and with them all that is open.
bool ResetsMediaView(const TDFTreeItemData& item, const TMMCanvas& view)
{
    if (item.GetKind() != ItemKind::Audio)
        return false;
    switch (view.GetContentMode()) {
    case ContentMode::Score: {
        const wxVORozodFrame* executing = Views().GetExecFrame();
        return executing && executing->IsDocked();
    }
    case ContentMode::VideoPlayer:
    case ContentMode::SlideShow: return true;
    default: return false;
    }
}

}  // namespace

void TDFFrame::BindItemCommands()
{
    OnItem(menu::ItemOpen, [this](auto& item) {
        if (m_viewer.IsMediaViewOn() && ResetsMediaView(item, *m_mediaCanvas))
            CloseContentWindows();
        m_viewer.OpenItem(item);
    });
    OnItem(menu::ItemEdit, &TDFTreeItemData::Edit);
    OnItem(menu::ItemInfoView, [this](auto& item) { m_viewer.ShowItemInfo(item); });
    OnItem(menu::ItemInfoEdit, [this](auto& item) { m_viewer.EditItemInfo(item); });
    OnItem(menu::ItemSave, SaveComponentToLibrary);
    // The selection stays where it was, on the item that has come to that place.
    for (const auto& [id, direction] :
         {std::pair{menu::ItemMoveUp, MoveDirection::Up}, std::pair{menu::ItemMoveDown, MoveDirection::Down}}) {
        OnItem(id, [this, direction = direction](auto& item) {
            if (TDFTreeItemData* other = MoveItem(item, direction, m_tree->ShowsHidden()))
                m_tree->SelectAfterRefill(*other);
        });
    }
    OnItem(menu::ItemAutoLoad, ToggleAutoLoad);
    On({menu::ItemNew}, [this] {
        if (wxArrayTreeItemIds ids; m_tree->GetSelections(ids) == 1)
            m_tree->NewItem(ids[0]);
    });
    On({menu::ItemAdd}, [this] {
        if (wxArrayTreeItemIds ids; m_tree->GetSelections(ids) == 1)
            m_tree->AddFromDescriptor(ids[0]);
    });
    OnCategory(menu::ItemImportScoreImages, [this](std::optional<ItemKind> category) {
        if (category == ItemKind::ImageScore)
            ImportScoreImages(m_package);
        else if (m_package.IsWritable())
            m_package.SetModified();
    });

    On({menu::ItemPrint}, [] { MessageBox("Under construction"); });
    for (const bool several : {false, true}) {
        On({several ? menu::ItemsHideShow : menu::ItemHideShow}, [this, several] { HideShowSelection(several); });
        On({several ? menu::ItemsDelete : menu::ItemDelete}, [this, several] { DeleteSelection(several); });
    }
    On({menu::ItemRename}, [this] {
        if (m_tree->GetSelectedItem()) {
            m_tree->RenameSelectedItem();
            if (m_package.IsWritable())
                m_package.SetModified();
        } else
            MessageBox("Please select some item first!", "Tree sample error", Icon::Warning);
    });
}

void TDFFrame::OnItem(int id, std::function<void(TDFTreeItemData&)> action)
{
    On({id}, [this, action] {
        if (const auto node = m_tree->GetSelectedItem(); node && node->item) {
            action(*node->item);
            m_tree->RequestRefill();
        }
    });
}

void TDFFrame::OnCategory(int id, std::function<void(std::optional<ItemKind>)> action)
{
    On({id}, [this, action] {
        if (const auto node = m_tree->GetSelectedItem(); node && !node->item)
            action(node->category);
    });
}

std::vector<TreeNode> TDFFrame::GetSelectedNodes(bool several) const
{
    std::vector<TreeNode> nodes = m_tree->GetSelectedNodes();
    if ((nodes.size() > 1) != several)
        nodes.clear();
    return nodes;
}

void TDFFrame::HideShowSelection(bool several)
{
    wxArrayTreeItemIds ids;
    const std::size_t count = m_tree->GetSelections(ids);
    if (count == 0 || (count > 1) != several || !RequireWritable(m_package))
        return;
    for (const wxTreeItemId id : ids)
        m_tree->HideShow(id);
}

void TDFFrame::DeleteSelection(bool several)
{
    const std::string question = Format("Do you want to remove the %s and the related files?\n"
                                        "The real deletion will be performed while saving the object.",
                                        several ? "components" : "component");
    if (!AskYesNo(question, "Delete"))
        return;
    // Taken before the first removal, since a box that it shows lets the tree be refilled.
    for (const TreeNode& node : GetSelectedNodes(several)) {
        // One refusal of a package that takes no changes is enough.
        if (!m_tree->RemoveItem(node) && !m_package.IsWritable())
            return;
    }
}

}  // namespace partora
