// The commands of the tree's pop-up menus.
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "base/prompts.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "packagefiles/commands/component_library.h"
#include "packagefiles/commands/item_commands.h"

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
    On({menu::ItemOpen}, &TDFFrame::OnItemOpen);
    On({menu::ItemEdit}, &TDFFrame::OnItemEdit);
    On({menu::ItemInfoView}, &TDFFrame::OnItemInfoView);
    On({menu::ItemInfoEdit}, &TDFFrame::OnItemInfoEdit);
    On({menu::ItemSave}, &TDFFrame::OnItemSave);
    On({menu::ItemMoveUp}, &TDFFrame::OnItemMoveUp);
    On({menu::ItemMoveDown}, &TDFFrame::OnItemMoveDown);
    On({menu::ItemAutoLoad}, &TDFFrame::OnItemAutoLoad);
    On({menu::ItemNew}, &TDFFrame::OnItemNew);
    On({menu::ItemAdd}, &TDFFrame::OnItemAdd);
    On({menu::ItemImportScoreImages}, &TDFFrame::OnItemImportScoreImages);
    On({menu::ItemPrint}, &TDFFrame::OnPrintRecord);
    On({menu::ItemHideShow}, &TDFFrame::OnItemHideShow);
    On({menu::ItemsHideShow}, &TDFFrame::OnItemsHideShow);
    On({menu::ItemDelete}, &TDFFrame::OnItemDelete);
    On({menu::ItemsDelete}, &TDFFrame::OnItemsDelete);
    On({menu::ItemRename}, &TDFFrame::OnItemRename);
}

void TDFFrame::OnItemOpen(wxCommandEvent&)
{
    ForSelectedItem([this](TDFTreeItemData& item) {
        if (m_viewer.IsMediaViewOn() && ResetsMediaView(item, *m_mediaCanvas))
            CloseContentWindows();
        m_viewer.OpenItem(item);
    });
}

void TDFFrame::OnItemEdit(wxCommandEvent&)
{
    ForSelectedItem([](TDFTreeItemData& item) { item.Edit(); });
}

void TDFFrame::OnItemInfoView(wxCommandEvent&)
{
    ForSelectedItem([this](TDFTreeItemData& item) { m_viewer.ShowItemInfo(item); });
}

void TDFFrame::OnItemInfoEdit(wxCommandEvent&)
{
    ForSelectedItem([this](TDFTreeItemData& item) { m_viewer.EditItemInfo(item); });
}

void TDFFrame::OnItemSave(wxCommandEvent&)
{
    ForSelectedItem(SaveComponentToLibrary);
}

void TDFFrame::OnItemMoveUp(wxCommandEvent&)
{
    MoveSelectedItem(MoveDirection::Up);
}

void TDFFrame::OnItemMoveDown(wxCommandEvent&)
{
    MoveSelectedItem(MoveDirection::Down);
}

/// The selection stays where it was, on the item that has come to that place.
void TDFFrame::MoveSelectedItem(MoveDirection direction)
{
    ForSelectedItem([this, direction](TDFTreeItemData& item) {
        if (TDFTreeItemData* other = MoveItem(item, direction, m_tree->ShowsHidden()))
            m_tree->SelectAfterRefill(*other);
    });
}

void TDFFrame::OnItemAutoLoad(wxCommandEvent&)
{
    ForSelectedItem(ToggleAutoLoad);
}

void TDFFrame::OnItemNew(wxCommandEvent&)
{
    if (wxArrayTreeItemIds ids; m_tree->GetSelections(ids) == 1)
        m_tree->NewItem(ids[0]);
}

void TDFFrame::OnItemAdd(wxCommandEvent&)
{
    if (wxArrayTreeItemIds ids; m_tree->GetSelections(ids) == 1)
        m_tree->AddFromDescriptor(ids[0]);
}

void TDFFrame::OnItemImportScoreImages(wxCommandEvent&)
{
    if (wxArrayTreeItemIds ids; m_tree->GetSelections(ids) == 1)
        m_tree->ImportScoreImagesAt(ids[0]);
}

void TDFFrame::OnPrintRecord(wxCommandEvent&)
{
    MessageBox("Under construction");
}

void TDFFrame::OnItemHideShow(wxCommandEvent&)
{
    HideShowSelection(false);
}

void TDFFrame::OnItemsHideShow(wxCommandEvent&)
{
    HideShowSelection(true);
}

void TDFFrame::OnItemDelete(wxCommandEvent&)
{
    DeleteSelection(false);
}

void TDFFrame::OnItemsDelete(wxCommandEvent&)
{
    DeleteSelection(true);
}

void TDFFrame::OnItemRename(wxCommandEvent&)
{
    if (m_tree->GetSelectedItem()) {
        m_tree->RenameSelectedItem();
        if (m_package.IsWritable())
            m_package.SetModified();
    } else {
        MessageBox("Please select some item first!", "Tree sample error", Icon::Warning);
    }
}

void TDFFrame::ForSelectedItem(const std::function<void(TDFTreeItemData&)>& action)
{
    if (const auto node = m_tree->GetSelectedItem(); node && node->item) {
        action(*node->item);
        m_tree->RequestRefill();
    }
}

void TDFFrame::ForSelectedCategory(const std::function<void(std::optional<ItemKind>)>& action)
{
    if (const auto node = m_tree->GetSelectedItem(); node && !node->item)
        action(node->category);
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
    if (several)
        m_tree->HideShowItems(ids);
    else
        m_tree->HideShow(ids[0]);
}

void TDFFrame::DeleteSelection(bool several)
{
    const std::string question = Format("Do you want to remove the %s and the related files?\n"
                                        "The real deletion will be performed while saving the object.",
                                        several ? "components" : "component");
    if (!AskYesNo(question, "Delete"))
        return;
    // Taken before the first removal, since a box that it shows lets the tree be refilled.
    const std::vector<TreeNode> nodes = GetSelectedNodes(several);
    if (several)
        m_tree->RemoveItems(nodes);
    else if (!nodes.empty())
        m_tree->RemoveItem(nodes.front());
}

}  // namespace partora
