/*
 * Shows a package as a tree of categories with their items, and turns mouse, keyboard and menu
 * gestures into work on those items. FillTree sets the package, which some methods then use
 * unchecked. The usual change alters the package or a set of marks and calls RequestRefill; the
 * queued Refill deletes the nodes, and AddNodes builds them again from that state. Tree ids
 * therefore die with a refill, while the category and item handle of a TreeNode carry over.
 * Opening goes from OpenNode through a queued menu command to OpenItem, which picks the viewer's
 * method.
 */
#include "app/package_tree.h"

#include "app/command_ids.h"
#include "app/icons.h"
#include "app/item_menu.h"
#include "app/item_viewer.h"
#include "app/main_frame.h"
#include "base/service.h"
#include "base/settings.h"
#include "base/text.h"
#include "base/ui/wx_text.h"
#include "editor/bars/welcome.h"
#include "editor/editor.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "package/score_components.h"
#include "packagefiles/commands/add_file.h"
#include "packagefiles/commands/component_library.h"
#include "packagefiles/commands/item_commands.h"
#include "packagefiles/commands/score_image_import.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <wx/artprov.h>
#include <wx/imaglist.h>

namespace partora {
namespace {

constexpr int kIconSize = 16;

/// The icons of the tree, which its images number in this order. The selected picture of an item is the next one.
constexpr const char* kIcons[] = {
    "icon1",
    "icon2",
    "icon3",
    "icon4",
    "icon5",
    "tdfaudiofile",
    "tdfaudiosel",
    "tdfvideofile",
    "tdfvideosel",
    "tdfclasscard",
    "tdfclasscardsel",
    "tdfsymb",
    "tdfsymbsel",
    "tdfgroups",
    "tdfgroupssel",
    "tdfclass",
    "tdfclasssel",
    "tdfsymbolic",
    "tdfsymbolicsel",
    "tdfdocument",
    "tdfdocumentsel",
    "tdfimgscore",
    "tdfimgscoresel",
    "tdfimage",
    "tdfimagesel",
    "tdfprinting",
    "tdfprintingsel",
    "tdfidentification",
    "tdfidentificationsel",
    "tdfsymbhide",
    "WXICON_ERROR",
};
/// The toolkit's own picture of an error.
constexpr std::string_view kErrorIcon = "WXICON_ERROR";

// Each value is a position in kIcons: Audio is 5, "tdfaudiofile", and 6 after it is "tdfaudiosel".
// An icon put in or taken out there shifts the values behind it. HiddenPart has no selected
// picture of its own, since 30 is already the error icon.
enum Image : int {
    AnyItem = 0,
    Folder = 2,
    FolderSelected = 3,
    OpenFolder = 4,
    Audio = 5,
    Video = 7,
    ClassCard = 9,
    Score = 11,
    Groups = 13,
    Classification = 15,
    Document = 19,
    ImageScore = 21,
    Picture = 23,
    Printing = 25,
    Identification = 27,
    HiddenPart = 29,
    Unavailable = 30,
};

// The first three pictures are those of the category's own node: normal, selected and expanded.
// itemImage is the normal picture of an item whose kind has this row's number.
struct Category {
    const char* label;
    Image image;
    Image selected;
    Image expanded;
    Image itemImage;
};

// The row number is the value of the ItemKind: AddNodes casts the index to the kind, and
// GetImageOf casts the kind to the index. The rows must therefore stay in the order of the
// enumeration, or labels and pictures go to the wrong kinds.
constexpr Category kCategories[kCategoryCount] = {
    {"Identification", Identification, Image(Identification + 1), OpenFolder, AnyItem},
    {"Classification", Classification, Image(Classification + 1), Classification, ClassCard},
    {"Groups", Groups, Image(Groups + 1), OpenFolder, AnyItem},
    {"Printing", Printing, Image(Printing + 1), Printing, AnyItem},
    {"Symbolic", Folder, FolderSelected, OpenFolder, Score},
    {"Score Images", Folder, FolderSelected, OpenFolder, ImageScore},
    {"Other Scores", Folder, FolderSelected, OpenFolder, Score},
    {"Audio", Folder, FolderSelected, OpenFolder, Audio},
    {"Video", Folder, FolderSelected, OpenFolder, Video},
    {"Lyrics", Folder, FolderSelected, OpenFolder, AnyItem},
    {"Performance", Folder, FolderSelected, OpenFolder, AnyItem},
    {"Documents", Folder, FolderSelected, OpenFolder, Document},
    {"Images", Folder, FolderSelected, OpenFolder, Picture},
};

// The tree control owns this object and deletes it with its node, so the TreeNode is held by value
// and callers get copies.
struct NodeData : wxTreeItemData {
    explicit NodeData(TreeNode shown) : node(std::move(shown)) {}
    TreeNode node;
};

// For these kinds the category's node carries the first shown item itself and gets no children.
bool IsItsOwnCategory(ItemKind kind)
{
    return kind == ItemKind::Identification || kind == ItemKind::Groups;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TDFTreeCtrl, wxTreeCtrl);

// Leaves the base class uncreated and goes through Create, so that this constructor and a default
// construction followed by Create set up the same icons and handlers.
TDFTreeCtrl::TDFTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
{
    Create(parent, id, position, size, style);
}

bool TDFTreeCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
{
    if (!wxTreeCtrl::Create(parent, id, position, size, style, wxDefaultValidator, "tree"))
        return false;
    SetMinSize(wxDefaultSize);
    auto* images = new wxImageList(kIconSize, kIconSize, true, 1);
    for (const std::string_view name : kIcons) {
        // The images are numbered in the order in which they are added, which is what ties the
        // Image values to kIcons.
        images->Add(name == kErrorIcon ? wxArtProvider::GetBitmap(wxART_ERROR, wxART_OTHER, {kIconSize, kIconSize})
                                       : LoadAppIcon("tree/" + std::string(name), kIconSize));
    }
    // Assigning, unlike SetImageList, makes the control the owner, so the list created above needs
    // no delete.
    AssignImageList(images);

    // The tree events are bound for the id kId. A control created with another id would get its
    // mouse and key handlers below, but none of these.
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &TDFTreeCtrl::OnItemActivated, this, kId);
    Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &TDFTreeCtrl::OnBeginLabelEdit, this, kId);
    Bind(wxEVT_TREE_END_LABEL_EDIT, &TDFTreeCtrl::OnEndLabelEdit, this, kId);
    Bind(wxEVT_RIGHT_DOWN, &TDFTreeCtrl::OnRightDown, this);
    Bind(wxEVT_LEFT_DCLICK, &TDFTreeCtrl::OnLeftDoubleClick, this);
    Bind(wxEVT_KEY_UP, &TDFTreeCtrl::OnKeyUp, this);
    // What the user closed stays closed through refills.
    for (const auto& change : {wxEVT_TREE_ITEM_COLLAPSED, wxEVT_TREE_ITEM_EXPANDED}) {
        // One handler serves both events, since it asks the tree for the node's present state and
        // not the event for its type. The root has no category, so its state is not remembered.
        Bind(
            change,
            [this](wxTreeEvent& event) {
                if (const auto category = NodeAt(event.GetItem()).category; category && IsExpanded(event.GetItem()))
                    m_collapsed.erase(*category);
                else if (category)
                    m_collapsed.insert(*category);
            },
            kId);
    }
    return true;
}

// Unlike Refill, this runs at once and drops the state that belonged to the previous contents,
// with no selection carried over.
void TDFTreeCtrl::FillTree(TalvoFile& package)
{
    m_package = &package;
    package.SetTree(*this);
    // The sets are emptied before AddNodes reads them; otherwise categories closed in the last
    // package would start closed in this one.
    m_collapsed.clear();
    m_kept.clear();
    m_dashed.clear();
    m_putBack.clear();
    DeleteAllItems();
    AddNodes({});
    // Another package starts at its root, wherever the last one was scrolled to.
    if (!IsEmpty())
        ScrollTo(GetRootItem());
}

// The flag merges requests: three calls within one event handler queue a single Refill. Because it
// waits for the event loop, the ids that the caller is still using stay valid until the caller has
// returned.
void TDFTreeCtrl::RequestRefill()
{
    if (!std::exchange(m_refillDue, true))
        CallAfter(&TDFTreeCtrl::Refill);
}

// Only the remembered state changes here; the category's node opens when the refill finds it no
// longer among the collapsed ones.
void TDFTreeCtrl::Reveal(const TDFTreeItemData& item)
{
    m_collapsed.erase(item.GetCategory());
    RequestRefill();
}

// Replaces the present selection at the next refill, once. The node is given without a category,
// so it matches an item below a category and not a category node that carries its record. A later
// call before the refill takes the place of this one.
void TDFTreeCtrl::SelectAfterRefill(TDFTreeItemData& item)
{
    m_toSelect = TreeNode{std::nullopt, &item};
    RequestRefill();
}

// Lets AddNodes show a category that has nothing to show at the moment, where it would otherwise
// be left out because its items are hidden or only the header is loaded.
void TDFTreeCtrl::KeepCategory(ItemKind category)
{
    m_kept.insert(category);
    RequestRefill();
}

void TDFTreeCtrl::Refill()
{
    // Cleared first, so that a request made while the nodes are being built queues another refill
    // and is not lost.
    m_refillDue = false;
    // The selection is saved as TreeNodes, since DeleteAllItems makes the ids useless. The
    // exchange also empties m_toSelect, so that the refill after this one goes back to the user's
    // own selection.
    const std::vector<TreeNode> selected =
        m_toSelect ? std::vector{*std::exchange(m_toSelect, std::nullopt)} : GetSelectedNodes();
    const wxPoint scrolled = GetViewStart();
    DeleteAllItems();
    AddNodes(selected);
    // The position is in scroll units, as GetViewStart gave it. It is put back through the queue,
    // after any scrolling that selecting and expanding cause.
    CallAfter([this, scrolled] { Scroll(scrolled); });
}

void TDFTreeCtrl::AddNodes(const std::vector<TreeNode>& selected)
{
    if (!m_package || !m_package->IsOpen())
        return;
    // The root carries a TreeNode with neither category nor item, which is how other methods tell
    // it from a category.
    const wxTreeItemId root = AddRoot(ToWx(m_package->GetName()), Folder, Folder, new NodeData({}));
    SetItemImage(root, OpenFolder, wxTreeItemIcon_Expanded);
    for (int index = 0; index < kCategoryCount; ++index) {
        const auto kind = static_cast<ItemKind>(index);
        bool hasItems = false;
        const std::vector<TDFTreeItemData*> items = GetShownItems(kind, hasItems);
        // An empty result has two meanings. A category whose items are all hidden is left out, and
        // one with no items at all stays, unless only the header is loaded. With two hidden
        // recordings Audio disappears; with none it is shown empty. A kept category is shown in
        // either case.
        if (items.empty() && (hasItems || m_package->IsHeaderOnly()) && !m_kept.contains(kind))
            continue;

        // The node then has both a category and an item. Code that wants an item tests node.item,
        // and code that wants a plain category has to test that there is none.
        TDFTreeItemData* record = IsItsOwnCategory(kind) && !items.empty() ? items.front() : nullptr;
        const Category& shown = kCategories[index];
        const wxTreeItemId category = AddNode(root, shown.label, shown.image, shown.selected, {kind, record}, selected);
        SetItemImage(category, shown.expanded, wxTreeItemIcon_Expanded);
        if (record)
            continue;
        for (TDFTreeItemData* item : items) {
            const int image = GetImageOf(*item);
            // There is no picture after the error icon, which therefore stands for both.
            const int selectedImage = image == Unavailable ? Unavailable : GetImageOf(*item, true);
            // Affects the label alone: an item named "a.b" in m_dashed reads "a-b", and its name
            // is unchanged. FillTree empties the list, so the full name shows again when the
            // package is next filled.
            const bool dashed = std::count(m_dashed.begin(), m_dashed.end(), item) > 0;
            const std::string label = dashed ? ReplaceAll(item->GetName(), ".", "-") : item->GetName();
            const wxTreeItemId id = AddNode(category, label, image, selectedImage, {std::nullopt, item}, selected);
            // This overload takes a tree id and changes the node now. The class's own overload
            // takes an item and only records the mark for this line to read.
            SetItemBold(id, std::count(m_bold.begin(), m_bold.end(), item) > 0);
        }
        // Opening it raises the expanded event, whose handler erases the category from
        // m_collapsed, where it is not.
        if (!m_collapsed.contains(kind))
            Expand(category);
    }
    Expand(root);
}

wxTreeItemId TDFTreeCtrl::AddNode(const wxTreeItemId& parent, const std::string& label, int image, int selectedImage,
                                  const TreeNode& node, const std::vector<TreeNode>& selected)
{
    const wxTreeItemId id = AppendItem(parent, ToWx(label), image, selectedImage, new NodeData(node));
    // The ids are new at this point, so the old selection is found by comparing category and item.
    // A selected item that is no longer shown has no equal here and drops out of the selection.
    if (std::ranges::count(selected, node) > 0)
        SelectItem(id);
    return id;
}

/// Main scores come first, and fonts and rules after the parts. Of the items that showing the hidden ones put back, a
/// main score comes first, another part after the last font or rule file, and any other item at the end.
std::vector<TDFTreeItemData*> TDFTreeCtrl::GetShownItems(ItemKind category, bool& hasItems) const
{
    std::vector<TDFTreeItemData*> items = m_package->GetItems();
    std::erase_if(items, [&](const TDFTreeItemData* item) { return item->GetCategory() != category; });
    // Taken before the hidden items go, so that AddNodes can tell a category without items from
    // one whose items are all hidden.
    hasItems = !items.empty();
    std::erase_if(items, [&](const TDFTreeItemData* item) { return !item->visible && !m_showHidden; });
    std::vector<TDFTreeItemData*> putBack;
    // The put-back items are taken out in package order before the sort, which would otherwise mix
    // them in by part number. They are placed one at a time further down.
    std::erase_if(items, [&](TDFTreeItemData* item) {
        const bool back = std::count(m_putBack.begin(), m_putBack.end(), item) > 0;
        if (back)
            putBack.push_back(item);
        return back;
    });
    const bool scores = category == ItemKind::SymbolicScore || category == ItemKind::ImageScore;
    if (scores) {
        // Parts are ordered by number, and files of another kind in the same category get INT_MAX
        // and so come last. Part 2, a font and part 1 become part 1, part 2, font. The sort is
        // stable, so several fonts keep the package's order.
        std::ranges::stable_sort(items, {}, [&](const TDFTreeItemData* item) {
            return item->GetKind() == category ? m_package->GetPartNumber(*item) : INT_MAX;
        });
    }
    for (TDFTreeItemData* item : putBack) {
        const bool part = scores && item->GetKind() == category;
        // Part number 0 is the main score. It goes to the very front, also before parts that were
        // sorted above.
        if (part && m_package->GetPartNumber(*item) == 0) {
            items.insert(items.begin(), item);
        } else if (part && category == ItemKind::SymbolicScore) {
            // Searches from the back for the last file that is not a part; base() of the reverse
            // iterator is the place right after it. Putting part 3 back into part 1, part 2, font
            // gives part 1, part 2, font, part 3.
            const auto lastExtra = std::find_if(items.rbegin(), items.rend(), [&](const TDFTreeItemData* shown) {
                return shown->GetKind() != category;
            });
            // Without such a file base() would be the beginning, so that case is sent to the end
            // explicitly. Inserting invalidates the iterators, which is why the search is done
            // anew for each item.
            items.insert(lastExtra == items.rend() ? items.end() : lastExtra.base(), item);
        } else {
            items.push_back(item);
        }
    }
    return items;
}

int TDFTreeCtrl::GetImageOf(TDFTreeItemData& item, bool selected) const
{
    // A part left out of the full score changes only its normal picture, whether its file is there or not.
    if (!selected && std::count(m_hiddenParts.begin(), m_hiddenParts.end(), &item) > 0)
        return HiddenPart;
    // The same picture is returned for the selected state. Adding 1 to it would run past the image
    // list.
    if (!item.available)
        return Unavailable;
    // The item's kind chooses the row, not the category it is listed under, so an Extra file among
    // the scores gets the plain picture.
    const int image =
        item.GetKind() == ItemKind::Extra ? AnyItem : kCategories[static_cast<int>(item.GetKind())].itemImage;
    return selected ? image + 1 : image;
}

// An invalid id gives an empty node, so the result of GetSelectedItem can be passed on without a
// test. The cast relies on the nodes being created with NodeData; a node added with other data
// would break it.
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

// Several nodes can be selected, and this answers only for exactly one. None and many both give an
// invalid id, which callers read as nothing to act on.
wxTreeItemId TDFTreeCtrl::GetSelectedItem() const
{
    wxArrayTreeItemIds ids;
    return GetSelections(ids) == 1 ? ids[0] : wxTreeItemId();
}

// The answer is -1 for the root, for an item below a category and for an invalid id. A category
// node that carries its record still gives its index.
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
    const bool writable = m_package->IsWritable();
    // The qualifier is needed, since the member of the same name hides the function of the
    // namespace.
    const TDFTreeItemData* added = partora::NewItem(*m_package, node.category);
    // In a writable package the answer is true even when nothing was added, except for Print,
    // where an item must have come of it.
    return writable && (added || node.category != ItemKind::Print);
}

void TDFTreeCtrl::ImportScoreImagesAt(const wxTreeItemId& id)
{
    const TreeNode node = NodeAt(id);
    if (!node.item && node.category == ItemKind::ImageScore)
        ImportScoreImages();
    if (m_package->IsWritable())
        m_package->SetModified();
}

void TDFTreeCtrl::ImportScoreImages()
{
    if (m_package)
        partora::ImportScoreImages(*m_package);
}

bool TDFTreeCtrl::ImportScoreImageFolder(const Path& folder)
{
    // Without a package there is nothing to import, and that counts as success.
    return !m_package || partora::ImportScoreImageFolder(*m_package, folder);
}

bool TDFTreeCtrl::AddFromDescriptor(const wxTreeItemId& id)
{
    const TreeNode node = NodeAt(id);
    if (node.item)
        return false;
    const bool writable = m_package->IsWritable();
    partora::AddFromDescriptor(*m_package, node.category);
    // Says that the package could be written to, not that a file was added.
    return writable;
}

bool TDFTreeCtrl::RemoveItem(const TreeNode& node)
{
    if (node.item)
        return partora::RemoveItem(*node.item);
    m_package->SetModified();
    return true;
}

bool TDFTreeCtrl::RemoveItems(const std::vector<TreeNode>& nodes)
{
    bool removed = false;
    for (const TreeNode& node : nodes)
        removed = RemoveItem(node);
    return removed;
}

void TDFTreeCtrl::RenameSelectedItem()
{
    if (const wxTreeItemId id = GetSelectedItem(); id.IsOk())
        EditLabel(id);
}

bool TDFTreeCtrl::HideShow(const wxTreeItemId& id)
{
    const TreeNode node = NodeAt(id);
    // An item that has just gone with its category must not come back.
    if (node.item && (node.item->visible || m_showHidden))
        partora::HideShow(*node.item);
    else if (!node.item && node.category)
        HideShowCategory(*m_package, *node.category, m_showHidden);
    // A category that holds hidden items only goes, as it would after a fill.
    if (!m_showHidden && (node.item || node.category))
        m_kept.erase(node.item ? node.item->GetCategory() : *node.category);
    RequestRefill();
    return true;
}

// The ids stay valid through the loop because HideShow only queues its refill. With a category and
// its items selected together, the category hides them all, and the items that follow are passed
// over instead of being shown again.
bool TDFTreeCtrl::HideShowItems(const wxArrayTreeItemIds& ids)
{
    bool done = false;
    for (const wxTreeItemId id : ids)
        done = HideShow(id);
    return done;
}

void TDFTreeCtrl::CollapseAll()
{
    // A selected node is always shown, so the selection moves up to its category, as when the user closes one.
    wxArrayTreeItemIds ids;
    GetSelections(ids);
    for (const wxTreeItemId id : ids) {
        const wxTreeItemId category = GetItemParent(id);
        // Having a grandparent marks an item below a category. The parent of a category is the
        // root, which has no parent, so categories and the root keep their selection.
        if (category.IsOk() && GetItemParent(category).IsOk()) {
            UnselectItem(id);
            SelectItem(category);
        }
    }
    // Includes the categories that are not in the tree at the moment, so that one which appears
    // later starts closed too. The root is opened by AddNodes whatever this set holds.
    for (int index = 0; index < kCategoryCount; ++index)
        m_collapsed.insert(static_cast<ItemKind>(index));
    RequestRefill();
}

void TDFTreeCtrl::ExpandAll()
{
    // An empty tree has no root, and Expand would be given an invalid id.
    if (IsEmpty())
        return;
    // Without this, the next refill would leave closed again what was closed before. The nodes
    // themselves are opened below at once, with no refill needed.
    m_collapsed.clear();
    Expand(GetRootItem());
    wxTreeItemIdValue cursor;
    for (wxTreeItemId node = GetFirstChild(GetRootItem(), cursor); node.IsOk(); node = GetNextSibling(node)) {
        if (ItemHasChildren(node))
            Expand(node);
    }
}

void TDFTreeCtrl::SetShowHidden(bool on)
{
    m_showHidden = on;
    ApplyShowHidden();
}

void TDFTreeCtrl::ApplyShowHidden()
{
    // The list is made anew from the items hidden at this moment. An item that is made visible
    // afterwards stays in it and so keeps its place in the tree until the setting is next applied.
    m_putBack.clear();
    // Categories kept in view although their items are hidden go with the hidden items.
    if (!m_showHidden)
        m_kept.clear();
    if (m_showHidden && m_package) {
        for (TDFTreeItemData* item : m_package->GetItems()) {
            if (!item->visible)
                m_putBack.emplace_back(item);
        }
    }
    RequestRefill();
}

bool TDFTreeCtrl::SaveComponentToLibrary(const wxTreeItemId& id)
{
    TDFTreeItemData* item = NodeAt(id).item.Get();
    return item && partora::SaveComponentToLibrary(*item);
}

void TDFTreeCtrl::AddRuleFile(const Path& file)
{
    if (m_package)
        partora::AddRuleFile(*m_package, file);
}

void TDFTreeCtrl::AddSymbolFontFiles(const Path& file)
{
    if (m_package)
        partora::AddSymbolFontFiles(*m_package, file);
}

ExtKF* TDFTreeCtrl::AddDocumentFile(const Path& file)
{
    return m_package ? partora::AddDocumentFile(*m_package, file) : nullptr;
}

ExtKF* TDFTreeCtrl::AddVideoFile(const Path& file)
{
    return m_package ? partora::AddVideoFile(*m_package, file) : nullptr;
}

ExtKF* TDFTreeCtrl::AddAudioFile(const Path& file)
{
    return m_package ? partora::AddAudioFile(*m_package, file) : nullptr;
}

ExtKF* TDFTreeCtrl::AddScoreFile(const Path& file)
{
    return m_package ? partora::AddScoreFile(*m_package, file) : nullptr;
}

ExtKF* TDFTreeCtrl::AddBitmapFile(const Path& file)
{
    return m_package ? partora::AddBitmapFile(*m_package, file) : nullptr;
}

void TDFTreeCtrl::AppendComponentItem(TDFTreeItemData& item)
{
    // Goes through the item's owner and not m_package, so it does not depend on the package that
    // the tree shows.
    item.GetOwner().SetModified();
    if (item.GetKind() == ItemKind::Extra)
        m_dashed.emplace_back(&item);
    // Its node is appended, after those that showing the hidden items put back.
    if (!m_putBack.empty() && item.GetKind() != ItemKind::SymbolicScore && item.GetKind() != ItemKind::ImageScore)
        m_putBack.emplace_back(&item);
    Reveal(item);
}

ExtKF* TDFTreeCtrl::FindItemByFile(const Path& file) const
{
    return m_package ? partora::FindItemByFile(*m_package, file) : nullptr;
}

/// The neighbour is the node beside it, as the next fill shows them: what showing the hidden items put back stands
/// after the rest, and changes places with the node beside it too.
bool TDFTreeCtrl::MoveItemAt(const wxTreeItemId& id, MoveDirection direction)
{
    const TreeNode node = NodeAt(id);
    // Category nodes are refused here, among them Identification and Groups nodes that carry a
    // record.
    if (!m_package || node.category || !node.item)
        return false;
    bool hasItems = false;
    // The order on the screen differs from the package's, so the neighbour has to be looked up in
    // the list that the tree is filled from.
    std::vector<TDFTreeItemData*> shown = GetShownItems(node.item->GetCategory(), hasItems);
    // Reversing lets one search serve both directions. To move B up in A, B, C, the list becomes
    // C, B, A, and the element after B is A.
    if (direction == MoveDirection::Up)
        std::ranges::reverse(shown);
    const auto at = std::ranges::find(shown, node.item.Get());
    // The tests depend on their order: at + 1 may be formed only once the item is known to be in
    // the list. An item at the edge has no neighbour, and nothing is exchanged.
    if (at == shown.end() || at + 1 == shown.end() || !ExchangeItems(*node.item, **(at + 1)))
        return false;
    TDFTreeItemData& other = **(at + 1);
    // If one of the two was put back and the other was not, the entry passes to the other, as the
    // selection does below. If both are in the list, the two entries change places.
    for (Handle<TDFTreeItemData>& back : m_putBack) {
        if (back == node.item.Get())
            back = &other;
        else if (back == &other)
            back = node.item.Get();
    }
    SelectAfterRefill(other);
    return true;
}

int TDFTreeCtrl::GetChildPosition(int category, const wxTreeItemId& id) const
{
    // The index is checked before the cast, as callers may pass the -1 that GetCategoryIndex gives
    // for a node that is no category.
    if (category < 0 || category >= kCategoryCount)
        return -1;
    const wxTreeItemId parent = FindCategory(static_cast<ItemKind>(category));
    if (!parent.IsOk())
        return -1;
    wxTreeItemIdValue cursor;
    int position = 0;
    // The position counts from 0 over the nodes as displayed, fonts and rule files included, the
    // same count that FindChild and InsertItemAt use.
    for (wxTreeItemId node = GetFirstChild(parent, cursor); node.IsOk(); node = GetNextSibling(node), ++position) {
        if (node == id)
            return position;
    }
    return -1;
}

void TDFTreeCtrl::MovePartItem(int from, int to)
{
    if (m_package)
        m_package->MovePartItem(from, to);
}

void TDFTreeCtrl::SetItemBold(TDFTreeItemData* item, bool bold)
{
    // Only the mark is stored; AddNodes makes the node bold at the refill that SetMark requests.
    if (item)
        SetMark(m_bold, *item, bold);
}

bool TDFTreeCtrl::ToggleAutoLoad(const wxTreeItemId& id)
{
    TDFTreeItemData* item = NodeAt(id).item.Get();
    if (!item)
        return false;
    partora::ToggleAutoLoad(*item);
    RequestRefill();
    return true;
}

void TDFTreeCtrl::ReleaseEditor()
{
    if (m_viewer && m_viewer->TakeEditorOpened())
        CloseEditor();
}

void TDFTreeCtrl::SetMark(Marks& marks, TDFTreeItemData& item, bool on)
{
    // Removes the item's old entry together with entries whose items are gone. Marking twice
    // therefore leaves one entry, and an item is unmarked by not being added again.
    std::erase_if(marks, [&](const Handle<TDFTreeItemData>& marked) { return !marked || marked == &item; });
    if (on)
        marks.emplace_back(&item);
    RequestRefill();
}

void TDFTreeCtrl::MarkPart(int part, bool hidden)
{
    SymKFMainScore* score = m_package ? m_package->GetSymbolicScore(part) : nullptr;
    if (!score)
        return;
    SetMark(m_hiddenParts, *score, hidden);
    // Its node shows the mark at once, not only once the refill has come.
    const wxTreeItemId category = FindCategory(ItemKind::SymbolicScore);
    wxTreeItemIdValue cursor;
    for (wxTreeItemId node = category.IsOk() ? GetFirstChild(category, cursor) : wxTreeItemId(); node.IsOk();
         node = GetNextSibling(node)) {
        // Only the normal picture is set; the selected one stays, as GetImageOf has it. The refill
        // later arrives at its picture from m_hiddenParts.
        if (NodeAt(node).item == score)
            SetItemImage(node, hidden ? HiddenPart : Score);
    }
}

// Looked up by the node's data and not by its place, since AddNodes leaves some categories out and
// the kind's number is then not the node's position.
wxTreeItemId TDFTreeCtrl::FindCategory(ItemKind category) const
{
    if (IsEmpty())
        return {};
    wxTreeItemIdValue cursor;
    for (wxTreeItemId node = GetFirstChild(GetRootItem(), cursor); node.IsOk(); node = GetNextSibling(node)) {
        if (NodeAt(node).category == category)
            return node;
    }
    return {};
}

wxTreeItemId TDFTreeCtrl::FindChild(const wxTreeItemId& parent, int position) const
{
    if (!parent.IsOk() || position < 0)
        return {};
    wxTreeItemIdValue cursor;
    wxTreeItemId node = GetFirstChild(parent, cursor);
    // Counting stops at the last child, so a position past the end gives an invalid id, as a
    // negative one does.
    for (; node.IsOk() && position > 0; --position)
        node = GetNextSibling(node);
    return node;
}

// Changes the tree directly and keeps the other nodes with their ids. The next refill does not
// know this position and places the item by the package's order.
void TDFTreeCtrl::InsertItemAt(int position, TDFTreeItemData& item)
{
    const wxTreeItemId category = FindCategory(item.GetCategory());
    if (!category.IsOk())
        return;
    const int image = item.GetKind() == ItemKind::SymbolicScore ? Score : AnyItem;
    // Created after the category was found, since an early return would leak it. From the
    // insertion on, the tree owns it.
    auto* data = new NodeData({std::nullopt, &item});
    // Counts the direct children. With three of them, positions 0 to 2 insert before that node; 3,
    // anything higher and a negative position append.
    if (position >= 0 && static_cast<std::size_t>(position) < GetChildrenCount(category, false))
        InsertItem(category, static_cast<std::size_t>(position), ToWx(item.GetName()), image, image + 1, data);
    else
        AppendItem(category, ToWx(item.GetName()), image, image + 1, data);
}

// Removes the node and leaves the item in the package, so a refill would show it again if it is
// still there.
void TDFTreeCtrl::DeleteSymbolicItem(int position)
{
    if (const wxTreeItemId node = FindChild(FindCategory(ItemKind::SymbolicScore), position); node.IsOk())
        Delete(node);
}

std::unique_ptr<wxMenu> TDFTreeCtrl::BuildItemMenu(const wxTreeItemId& id) const
{
    return partora::BuildItemMenu(*m_package, {NodeAt(id)});
}

bool TDFTreeCtrl::OpenItem(const wxTreeItemId& id, int editorKind)
{
    TDFTreeItemData* item = NodeAt(id).item.Get();
    if (!m_viewer || !m_package)
        return false;
    // Comes before the test for an item, so a category prepares the view too; with no item, what
    // is shown is kept.
    if (m_viewer->IsMediaViewOn())
        PrepareMediaView(item);
    CloseWelcome();
    if (!item)
        return false;
    // Items that are not components have no content of their own to open, and their information
    // page is shown instead.
    if (!item->IsComponent())
        return ShowItemInfo(id);
    if (m_package->IsHeaderOnly()) {
        if (auto* frame = dynamic_cast<TDFFrame*>(wxGetTopLevelParent(this)); frame && !m_viewer->IsMediaViewOn())
            frame->UpdateStatus();
        // With only the header loaded, a component's content is fetched when it is opened. If that
        // fails, opening ends here, before a viewer is asked to show it.
        if (auto* component = dynamic_cast<TDFRefModel*>(item);
            component && !m_package->LoadComponentIfNeeded(*component))
            return false;
    }
    const int position = m_package->GetPartNumber(*item);
    if (item->GetKind() == ItemKind::SymbolicScore)
        OpenScore(editorKind, position, 0);
    else if (item->GetKind() == ItemKind::ImageScore)
        OpenImageScore(position, 0);
    else
        m_viewer->OpenItem(*item);
    return true;
}

/// What the media view keeps of what it shows when an item of this kind opens: a recording that plays unseen goes on
/// for most kinds, a score that is being edited goes on under a recording, an image gives way to the next image.
TDFTreeCtrl::MediaPreparation TDFTreeCtrl::GetMediaPreparation(const TDFTreeItemData* item) const
{
    const TMMCanvas& view = *m_viewer->GetMediaView();
    const bool player = view.HasPlayerFrame();
    const ContentMode mode = view.GetContentMode();
    // No item is treated like Groups, which leaves the view as it is.
    switch (item ? item->GetKind() : ItemKind::Groups) {
    case ItemKind::Groups: return MediaPreparation::Keep;
    case ItemKind::Audio:
        if (player)
            return MediaPreparation::Keep;
        if (mode == ContentMode::Score) {
            // The score gives way to a recording only when an executing frame exists and is
            // docked. Without one, or with an undocked one, the score stays.
            const wxVORozodFrame* executing = Views().GetExecFrame();
            return executing && executing->IsDocked() ? MediaPreparation::Reset : MediaPreparation::Keep;
        }
        return mode == ContentMode::VideoPlayer || mode == ContentMode::SlideShow ? MediaPreparation::Reset
                                                                                  : MediaPreparation::Keep;
    case ItemKind::Video:
    case ItemKind::Performance: return MediaPreparation::Reset;
    case ItemKind::Image:
        // A player frame is closed before the mode is looked at, so an image replaces a playing
        // recording even in image mode.
        if (player)
            return MediaPreparation::Close;
        return mode == ContentMode::Image ? MediaPreparation::Keep : MediaPreparation::Reset;
    default: return player ? MediaPreparation::Close : MediaPreparation::Reset;
    }
}

void TDFTreeCtrl::PrepareMediaView(const TDFTreeItemData* item)
{
    // Expects a viewer with its media view on, as OpenItem has tested; the pointers are not
    // checked again.
    TMMCanvas& view = *m_viewer->GetMediaView();
    // The slider's range is set in all three cases, also when the content stays.
    view.SetSlideStart(0);
    view.SetSlideRange(kMediaSlideRange);
    switch (GetMediaPreparation(item)) {
    case MediaPreparation::Keep: break;
    case MediaPreparation::Close: view.CloseContentFrame(); break;
    case MediaPreparation::Reset:
        // Reset closes the content windows of the whole main window, where Close takes just the
        // view's content frame. In another kind of top-level window the closing is left out, and
        // the slider and play state are still put back.
        if (auto* frame = dynamic_cast<TDFFrame*>(wxGetTopLevelParent(this)))
            frame->CloseContentWindows();
        view.SetSlidePosition(0);
        view.UpdateSlide();
        view.SetPlayState(0);
        view.RefreshPlayButton();
        break;
    }
}

bool TDFTreeCtrl::EditItem(const wxTreeItemId& id)
{
    CloseWelcome();
    if (TDFTreeItemData* item = NodeAt(id).item.Get())
        item->Edit();
    return true;
}

bool TDFTreeCtrl::ShowItemInfo(const wxTreeItemId& id)
{
    TDFTreeItemData* item = NodeAt(id).item.Get();
    return item && m_viewer && m_viewer->ShowItemInfo(*item);
}

bool TDFTreeCtrl::EditItemInfo(const wxTreeItemId& id)
{
    TDFTreeItemData* item = NodeAt(id).item.Get();
    return item && m_viewer && m_viewer->EditItemInfo(*item);
}

bool TDFTreeCtrl::OpenScore(int editorKind, int part, int measure)
{
    // kConfiguredEditor is replaced by the editor from the settings. With any result other than
    // kOwnEditor nothing is opened here, and the answer is false.
    const int editor = editorKind == kConfiguredEditor ? Use<TdfSettings>().defaultEditor : editorKind;
    if (editor != kOwnEditor || !m_viewer || !m_package)
        return false;
    return m_viewer->OpenScoreAt(part, measure);
}

bool TDFTreeCtrl::OpenImageScore(int part, int measure)
{
    if (!m_viewer || !m_package)
        return false;
    return m_viewer->OpenImageScoreAt(part, measure);
}

/// Opening is a command of the main window, which runs once the gesture is over, so that the window that opens does
/// not get the rest of it. Only a node without an item has nothing to open.
bool TDFTreeCtrl::OpenNode(const wxTreeItemId& id)
{
    if (!NodeAt(id).item)
        return false;
    // The event carries no node: its handler opens the one that is selected when it runs, so
    // callers must have made this node the single selection. wxQueueEvent takes over the event and
    // deletes it.
    wxQueueEvent(GetEventHandler(), new wxCommandEvent(wxEVT_MENU, menu::ItemOpen));
    return true;
}

void TDFTreeCtrl::PopUpMenuAt(wxMenu& entries, wxPoint position)
{
    PopupMenu(&entries, position);
}

void TDFTreeCtrl::OnBeginLabelEdit(wxTreeEvent& event)
{
    // With several nodes selected GetSelectedItem gives an invalid id, so editing is refused then
    // too.
    if (const TreeNode node = NodeAt(GetSelectedItem()); !node.item || !CanRename(*node.item))
        event.Veto();
}

void TDFTreeCtrl::OnEndLabelEdit(wxTreeEvent& event)
{
    const TreeNode node = NodeAt(event.GetItem());
    // Vetoing makes the control put the old label back. It happens for a cancelled edit and when
    // RenameItem refuses the new text, so label and item name do not drift apart.
    if (event.IsEditCancelled() || !node.item || !RenameItem(*node.item, FromWx(event.GetLabel())))
        event.Veto();
}

void TDFTreeCtrl::OnItemActivated(wxTreeEvent&)
{
    // Double clicks and Return are taken when the mouse button or the key comes, where opening can fail.
}

void TDFTreeCtrl::OnRightDown(wxMouseEvent& event)
{
    // The menu's own event loop lets a second click through.
    if (m_popupOpen || !m_package)
        return;
    const wxTreeItemId id = HitTest(event.GetPosition());
    if (!id.IsOk())
        return;
    // A right click inside the selection keeps it and brings the menu for all its nodes; a click
    // outside it selects the clicked node alone first.
    if (!IsSelected(id)) {
        UnselectAll();
        SelectItem(id);
    }
    const std::unique_ptr<wxMenu> entries = partora::BuildItemMenu(*m_package, GetSelectedNodes());
    // PopUpMenuAt returns once the menu has closed, so the flag covers the time in which events
    // still reach this handler. The menu must live as long, which the unique_ptr above sees to.
    m_popupOpen = true;
    PopUpMenuAt(*entries, event.GetPosition());
    m_popupOpen = false;
}

void TDFTreeCtrl::OnLeftDoubleClick(wxMouseEvent& event)
{
    const wxTreeItemId id = HitTest(event.GetPosition());
    if (!id.IsOk())
        return;
    // Reduces the selection to this node, since the queued open command acts on a single selected
    // one.
    UnselectAll();
    SelectItem(id);
    if (OpenNode(id))
        return;
    // What cannot be opened opens or closes, as a double click does in any tree.
    if (ItemHasChildren(id))
        Toggle(id);
    event.Skip();
}

void TDFTreeCtrl::OnKeyUp(wxKeyEvent& event)
{
    // Acts on one selected node only; with none or several, Return goes on to the default
    // handling.
    const wxTreeItemId id = GetSelectedItem();
    if (event.GetKeyCode() != WXK_RETURN || !id.IsOk())
        return event.Skip();
    if (event.ShiftDown()) {
        // Shift and Return bring up the node's menu 4 pixels to the right of its label. A node
        // without a visible rectangle gets no menu. The temporary menu lives until the end of the
        // whole statement, and so until the pop-up has closed.
        if (wxRect label; GetBoundingRect(id, label, true))
            PopUpMenuAt(*BuildItemMenu(id), label.GetTopRight() + wxPoint(4, 0));
    } else if (!OpenNode(id)) {
        event.Skip();
    }
}

// Searches below start, depth first, and does not compare start itself. Of several equal texts the
// first in that order wins: a match under the first child comes before the second child. The
// displayed label is compared, so an item in m_dashed is found by its dashed form.
wxTreeItemId FindTreeItemByText(const wxTreeCtrl& tree, const wxTreeItemId& start, const std::string& text)
{
    if (!start.IsOk())
        return {};
    wxTreeItemIdValue cursor;
    for (wxTreeItemId node = tree.GetFirstChild(start, cursor); node.IsOk(); node = tree.GetNextSibling(node)) {
        if (FromWx(tree.GetItemText(node)) == text)
            return node;
        if (const wxTreeItemId found = FindTreeItemByText(tree, node, text); found.IsOk())
            return found;
    }
    return {};
}

}  // namespace partora
