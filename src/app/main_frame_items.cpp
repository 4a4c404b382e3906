// The commands of the tree's pop-up menus.
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "base/prompts.h"
#include "packagefiles/commands/item_commands.h"

namespace partora {

// Hiding and deleting have two ids each, one for a single node and one for several. Their handlers
// pass that difference on as a bool, and a selection of the wrong size is left alone.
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
    // A category opens nothing, but the media view gets ready for an item all the same.
    if (const wxTreeItemId id = m_tree->GetSelectedItem(); id.IsOk()) {
        // kConfiguredEditor leaves the choice of score editor to OpenScore, which reads it from
        // the settings.
        m_tree->OpenItem(id, TDFTreeCtrl::kConfiguredEditor);
        m_tree->RequestRefill();
    }
}

void TDFFrame::OnItemEdit(wxCommandEvent&)
{
    ForSelectedNode([this](const wxTreeItemId& id, TDFTreeItemData&) { m_tree->EditItem(id); });
}

void TDFFrame::OnItemInfoView(wxCommandEvent&)
{
    ForSelectedNode([this](const wxTreeItemId& id, TDFTreeItemData&) { m_tree->ShowItemInfo(id); });
}

void TDFFrame::OnItemInfoEdit(wxCommandEvent&)
{
    ForSelectedNode([this](const wxTreeItemId& id, TDFTreeItemData&) { m_tree->EditItemInfo(id); });
}

void TDFFrame::OnItemSave(wxCommandEvent&)
{
    ForSelectedNode([this](const wxTreeItemId& id, TDFTreeItemData&) { m_tree->SaveComponentToLibrary(id); });
}

void TDFFrame::OnItemMoveUp(wxCommandEvent&)
{
    MoveSelectedItem(MoveDirection::Up);
}

void TDFFrame::OnItemMoveDown(wxCommandEvent&)
{
    MoveSelectedItem(MoveDirection::Down);
}

void TDFFrame::MoveSelectedItem(MoveDirection direction)
{
    ForSelectedNode([this, direction](const wxTreeItemId& id, TDFTreeItemData&) {
        direction == MoveDirection::Up ? m_tree->MoveItemUp(id) : m_tree->MoveItemDown(id);
    });
}

void TDFFrame::OnItemAutoLoad(wxCommandEvent&)
{
    ForSelectedNode([this](const wxTreeItemId& id, TDFTreeItemData&) { m_tree->ToggleAutoLoad(id); });
}

void TDFFrame::OnItemNew(wxCommandEvent&)
{
    // An invalid id means that nothing or more than one node is selected. The root and the
    // categories pass here; NewItem itself turns away a node that carries an item.
    if (const wxTreeItemId id = m_tree->GetSelectedItem(); id.IsOk())
        m_tree->NewItem(id);
}

void TDFFrame::OnItemAdd(wxCommandEvent&)
{
    if (const wxTreeItemId id = m_tree->GetSelectedItem(); id.IsOk())
        m_tree->AddFromDescriptor(id);
}

void TDFFrame::OnItemImportScoreImages(wxCommandEvent&)
{
    if (const wxTreeItemId id = m_tree->GetSelectedItem(); id.IsOk())
        m_tree->ImportScoreImagesAt(id);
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
    if (m_tree->GetSelectedItem().IsOk()) {
        // This only opens the label for typing. The name changes later, when OnEndLabelEdit hands
        // the typed text to RenameItem.
        m_tree->RenameSelectedItem();
        if (m_package.IsWritable())
            m_package.SetModified();
    } else {
        MessageBox("Please select some item first!", "Tree sample error", Icon::Warning);
    }
}

// With no node or several nodes selected, GetSelectedItem gives an invalid id, NodeAt turns it
// into an empty node, and the action does not run. The id that the action gets holds until the
// tree is next filled, so an action must not store it.
void TDFFrame::ForSelectedNode(const std::function<void(const wxTreeItemId&, TDFTreeItemData&)>& action)
{
    const wxTreeItemId id = m_tree->GetSelectedItem();
    if (TDFTreeItemData* item = m_tree->NodeAt(id).item.Get()) {
        action(id, *item);
        // Queued, not done at once, so the id stays valid while the action runs. An action that
        // asked for a refill itself, as moving and toggling do, causes no second one.
        m_tree->RequestRefill();
    }
}

// An Identification or Groups node that carries its record counts as an item here, so the action
// does not run for it.
void TDFFrame::ForSelectedCategory(const std::function<void(std::optional<ItemKind>)>& action)
{
    if (const wxTreeItemId id = m_tree->GetSelectedItem(); id.IsOk() && !m_tree->NodeAt(id).item)
        action(m_tree->NodeAt(id).category);
}

// A wrong count empties the list: three selected nodes with several false give true != false and
// come back as none. An empty selection passes the test with several false, so callers have to
// expect an empty list either way.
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
    // Zero needs its own test: with several false, 0 > 1 equals several, and ids[0] would then
    // read an empty array.
    if (count == 0 || (count > 1) != several)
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
    if (!AskYesNo(question, "Delete", Icon::Question))
        return;
    // Taken before the first removal, since a box that it shows lets the tree be refilled.
    const std::vector<TreeNode> nodes = GetSelectedNodes(several);
    // The nodes are copies of category and item handle, not tree ids, so they stay usable after a
    // refill has deleted the nodes they came from.
    if (several)
        m_tree->RemoveItems(nodes);
    else if (!nodes.empty())
        m_tree->RemoveItem(nodes.front());
}

}  // namespace partora
