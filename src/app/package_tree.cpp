#include "app/package_tree.h"

#include "app/command_ids.h"
#include "app/icons.h"
#include "app/item_menu.h"
#include "base/ui/wx_text.h"
#include "package/score_components.h"
#include "packagefiles/commands/component_library.h"
#include "packagefiles/commands/item_commands.h"
#include "packagefiles/commands/score_image_import.h"

#include <wx/imaglist.h>
#include <wx/settings.h>

namespace partora {
namespace {

constexpr int kTreeId = 1000;
constexpr int kIconSize = 16;

enum Image {
    File,
    Folder,
    OpenFolder,
    Identity,
    Books,
    Card,
    Groups,
    Printer,
    Score,
    HiddenScore,
    Pages,
    Sound,
    Film,
    Text,
    Photo,
    Missing
};
constexpr const char* kImageFiles[] = {"file",   "folder",  "open_folder", "identity",     "books", "card",
                                       "groups", "printer", "score",       "hidden_score", "pages", "sound",
                                       "film",   "text",    "photo",       "missing"};

struct Category {
    const char* label;
    Image image;
    Image itemImage;
};

constexpr Category kCategories[kCategoryCount] = {
    {"Identification", Identity, Identity},
    {"Classification", Books, Card},
    {"Groups", Groups, Groups},
    {"Printing", Printer, File},
    {"Symbolic", Folder, Score},
    {"Score Images", Folder, Pages},
    {"Other Scores", Folder, Score},
    {"Audio", Folder, Sound},
    {"Video", Folder, Film},
    {"Lyrics", Folder, File},
    {"Performance", Folder, File},
    {"Documents", Folder, Text},
    {"Images", Folder, Photo},
};

struct NodeData : wxTreeItemData {
    explicit NodeData(TreeNode shown) : node(std::move(shown)) {}
    TreeNode node;
};

bool IsItsOwnCategory(ItemKind kind)
{
    return kind == ItemKind::Identification || kind == ItemKind::Groups;
}

}  // namespace

TDFTreeCtrl::TDFTreeCtrl(wxWindow* parent, Package& package)
    : wxTreeCtrl(parent, kTreeId, wxDefaultPosition, parent->GetClientSize(),
                 wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_MULTIPLE | wxTR_HAS_VARIABLE_ROW_HEIGHT | wxBORDER_SUNKEN,
                 wxDefaultValidator, "tree"),
      m_package(package)
{
    SetMinSize(wxDefaultSize);
    auto* images = new wxImageList(kIconSize, kIconSize);
    for (const char* name : kImageFiles)
        images->Add(LoadAppIcon(std::string("tree/") + name, kIconSize));
    AssignImageList(images);

    Bind(wxEVT_TREE_ITEM_ACTIVATED, &TDFTreeCtrl::OnActivated, this);
    Bind(wxEVT_TREE_KEY_DOWN, &TDFTreeCtrl::OnKeyDown, this);
    Bind(wxEVT_TREE_ITEM_MENU, [this](wxTreeEvent& event) { PopUpMenuAt(event.GetItem(), event.GetPoint()); });
    Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &TDFTreeCtrl::OnBeginLabelEdit, this);
    Bind(wxEVT_TREE_END_LABEL_EDIT, &TDFTreeCtrl::OnEndLabelEdit, this);
    for (const auto& change : {wxEVT_TREE_ITEM_COLLAPSED, wxEVT_TREE_ITEM_EXPANDED}) {
        Bind(change, [this](wxTreeEvent& event) {
            if (const auto category = NodeAt(event.GetItem()).category; category && IsExpanded(event.GetItem()))
                m_collapsed.erase(*category);
            else if (category)
                m_collapsed.insert(*category);
        });
    }
}

void TDFTreeCtrl::FillTree()
{
    m_collapsed.clear();
    DeleteAllItems();
    AddNodes({});
}

void TDFTreeCtrl::RequestRefill()
{
    if (!std::exchange(m_refillDue, true))
        CallAfter(&TDFTreeCtrl::Refill);
}

void TDFTreeCtrl::Reveal(const TDFTreeItemData& item)
{
    m_collapsed.erase(item.GetCategory());
    RequestRefill();
}

void TDFTreeCtrl::SelectAfterRefill(TDFTreeItemData& item)
{
    m_toSelect = TreeNode{std::nullopt, &item};
    RequestRefill();
}

void TDFTreeCtrl::Refill()
{
    m_refillDue = false;
    const std::vector<TreeNode> selected =
        m_toSelect ? std::vector{*std::exchange(m_toSelect, std::nullopt)} : GetSelectedNodes();
    const wxPoint scrolled = GetViewStart();
    DeleteAllItems();
    AddNodes(selected);
    CallAfter([this, scrolled] { Scroll(scrolled); });
}

void TDFTreeCtrl::AddNodes(const std::vector<TreeNode>& selected)
{
    if (!m_package.IsOpen())
        return;
    const wxTreeItemId root = AddRoot(ToWx(m_package.GetName()), OpenFolder, -1, new NodeData({}));
    for (int index = 0; index < kCategoryCount; ++index) {
        const auto kind = static_cast<ItemKind>(index);
        bool hasItems = false;
        const std::vector<TDFTreeItemData*> items = GetShownItems(kind, hasItems);
        if (items.empty() && (hasItems || m_package.IsHeaderOnly()))
            continue;

        TDFTreeItemData* record = IsItsOwnCategory(kind) && !items.empty() ? items.front() : nullptr;
        const wxTreeItemId category =
            AddNode(root, kCategories[index].label, kCategories[index].image, {kind, record}, selected);
        if (kCategories[index].image == Folder)
            SetItemImage(category, OpenFolder, wxTreeItemIcon_Expanded);
        if (record)
            continue;
        for (TDFTreeItemData* item : items) {
            const wxTreeItemId id =
                AddNode(category, item->GetName(), GetImageOf(*item), {std::nullopt, item}, selected);
            SetItemBold(id, std::count(m_bold.begin(), m_bold.end(), item) > 0);
        }
        if (!m_collapsed.contains(kind))
            Expand(category);
    }
    Expand(root);
}

wxTreeItemId TDFTreeCtrl::AddNode(const wxTreeItemId& parent, const std::string& label, int image, const TreeNode& node,
                                  const std::vector<TreeNode>& selected)
{
    const wxTreeItemId id = AppendItem(parent, ToWx(label), image, -1, new NodeData(node));
    if (node.item && !node.item->visible)
        SetItemTextColour(id, wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    if (std::ranges::count(selected, node) > 0)
        SelectItem(id);
    return id;
}

/// Main scores come first, and fonts and rules after the parts.
std::vector<TDFTreeItemData*> TDFTreeCtrl::GetShownItems(ItemKind category, bool& hasItems) const
{
    std::vector<TDFTreeItemData*> items = m_package.GetItems();
    std::erase_if(items, [&](const TDFTreeItemData* item) { return item->GetCategory() != category; });
    hasItems = !items.empty();
    std::erase_if(items, [&](const TDFTreeItemData* item) { return !item->visible && !m_showHidden; });
    if (category == ItemKind::SymbolicScore || category == ItemKind::ImageScore) {
        std::ranges::stable_sort(items, {}, [&](const TDFTreeItemData* item) {
            return item->GetKind() == category ? m_package.GetPartNumber(*item) : INT_MAX;
        });
    }
    return items;
}

int TDFTreeCtrl::GetImageOf(TDFTreeItemData& item) const
{
    if (!item.available)
        return Missing;
    if (std::count(m_hiddenParts.begin(), m_hiddenParts.end(), &item) > 0)
        return HiddenScore;
    return item.GetKind() == ItemKind::Extra ? File : kCategories[static_cast<int>(item.GetKind())].itemImage;
}

TreeNode TDFTreeCtrl::NodeAt(const wxTreeItemId& id) const
{
    const auto* data = id.IsOk() ? static_cast<const NodeData*>(GetItemData(id)) : nullptr;
    return data ? data->node : TreeNode{};
}

std::vector<TreeNode> TDFTreeCtrl::GetSelectedNodes() const
{
    wxArrayTreeItemIds ids;
    std::vector<TreeNode> nodes;
    for (std::size_t i = 0, count = GetSelections(ids); i < count; ++i)
        nodes.push_back(NodeAt(ids[i]));
    return nodes;
}

std::optional<TreeNode> TDFTreeCtrl::GetSelectedItem() const
{
    const std::vector<TreeNode> nodes = GetSelectedNodes();
    return nodes.size() == 1 ? std::optional(nodes.front()) : std::nullopt;
}

int TDFTreeCtrl::GetCategoryIndex(const wxTreeItemId& id) const
{
    const std::optional<ItemKind> category = NodeAt(id).category;
    return category ? static_cast<int>(*category) : -1;
}

bool TDFTreeCtrl::NewItem(const wxTreeItemId& id)
{
    const TreeNode node = NodeAt(id);
    if (node.item)
        return false;
    const bool writable = m_package.IsWritable();
    const TDFTreeItemData* added = partora::NewItem(m_package, node.category);
    return writable && (added || node.category != ItemKind::Print);
}

void TDFTreeCtrl::ImportScoreImagesAt(const wxTreeItemId& id)
{
    const TreeNode node = NodeAt(id);
    if (!node.item && node.category == ItemKind::ImageScore)
        ImportScoreImages(m_package);
    else if (m_package.IsWritable())
        m_package.SetModified();
}

bool TDFTreeCtrl::AddFromDescriptor(const wxTreeItemId& id)
{
    const TreeNode node = NodeAt(id);
    if (node.item)
        return false;
    const bool writable = m_package.IsWritable();
    partora::AddFromDescriptor(m_package, node.category);
    return writable;
}

bool TDFTreeCtrl::RemoveItem(const TreeNode& node)
{
    if (node.item)
        return partora::RemoveItem(*node.item);
    m_package.SetModified();
    return true;
}

void TDFTreeCtrl::RenameSelectedItem()
{
    if (wxArrayTreeItemIds ids; GetSelections(ids) == 1)
        EditLabel(ids[0]);
}

bool TDFTreeCtrl::HideShow(const wxTreeItemId& id)
{
    const TreeNode node = NodeAt(id);
    // An item that has just gone with its category must not come back.
    if (node.item && (node.item->visible || m_showHidden))
        partora::HideShow(*node.item);
    else if (!node.item && node.category)
        HideShowCategory(m_package, *node.category, m_showHidden);
    RequestRefill();
    return true;
}

void TDFTreeCtrl::CollapseAll()
{
    // A selected node is always shown, so the selection moves up to its category, as when the user closes one.
    wxArrayTreeItemIds ids;
    GetSelections(ids);
    for (const wxTreeItemId id : ids) {
        const wxTreeItemId category = GetItemParent(id);
        if (category.IsOk() && GetItemParent(category).IsOk()) {
            UnselectItem(id);
            SelectItem(category);
        }
    }
    for (int index = 0; index < kCategoryCount; ++index)
        m_collapsed.insert(static_cast<ItemKind>(index));
    RequestRefill();
}

void TDFTreeCtrl::SetShowHidden(bool on)
{
    m_showHidden = on;
    RequestRefill();
}

void TDFTreeCtrl::SetMark(Marks& marks, TDFTreeItemData& item, bool on)
{
    std::erase_if(marks, [&](const Handle<TDFTreeItemData>& marked) { return !marked || marked == &item; });
    if (on)
        marks.emplace_back(&item);
    RequestRefill();
}

void TDFTreeCtrl::MarkPart(int part, bool hidden)
{
    if (SymKFMainScore* score = m_package.GetSymbolicScore(part))
        SetMark(m_hiddenParts, *score, hidden);
}

void TDFTreeCtrl::PopUpMenuAt(const wxTreeItemId& id, wxPoint position)
{
    if (!id.IsOk())
        return;
    if (!IsSelected(id)) {
        UnselectAll();
        SelectItem(id);
    }
    const std::unique_ptr<wxMenu> entries = BuildItemMenu(m_package, GetSelectedNodes());
    if (entries->GetMenuItemCount() > 0)
        PopupMenu(entries.get(), position);
}

void TDFTreeCtrl::OnBeginLabelEdit(wxTreeEvent& event)
{
    if (const auto node = GetSelectedItem(); !node || !node->item || !CanRename(*node->item))
        event.Veto();
}

void TDFTreeCtrl::OnEndLabelEdit(wxTreeEvent& event)
{
    const TreeNode node = NodeAt(event.GetItem());
    if (event.IsEditCancelled() || !node.item || !RenameItem(*node.item, FromWx(event.GetLabel())))
        event.Veto();
}

void TDFTreeCtrl::OnActivated(wxTreeEvent& event)
{
    if (!NodeAt(event.GetItem()).item)
        return event.Skip();
    UnselectAll();
    SelectItem(event.GetItem());
    // The window that opens must not get the rest of the double click.
    wxQueueEvent(GetEventHandler(), new wxCommandEvent(wxEVT_MENU, menu::ItemOpen));
}

void TDFTreeCtrl::OnKeyDown(wxTreeEvent& event)
{
    if (event.GetKeyCode() != WXK_RETURN)
        return event.Skip();
    // Return opens the one selected node, which the toolkit does when the key goes on to it; with several it does
    // nothing.
    wxArrayTreeItemIds ids;
    if (GetSelections(ids) != 1)
        return;
    if (!event.GetKeyEvent().ShiftDown())
        return event.Skip();
    if (wxRect label; GetBoundingRect(ids[0], label, true))
        PopUpMenuAt(ids[0], label.GetTopRight() + wxPoint(4, 0));
}

}  // namespace partora
