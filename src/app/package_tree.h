/// Shows the open package as a root, thirteen categories and their items. It owns nothing: every change of the package
/// is followed by a refill, which keeps what was selected and what was closed.
#pragma once

#include "packagefiles/talvo_file.h"

#include <memory>
#include <optional>
#include <set>
#include <vector>
#include <wx/menu.h>
#include <wx/treectrl.h>

namespace partora {

/// What a node stands for. The root has neither; the identification and the group record are their categories' items.
struct TreeNode {
    std::optional<ItemKind> category;
    Handle<TDFTreeItemData> item;

    bool operator==(const TreeNode&) const = default;
};

class TDFTreeCtrl : public wxTreeCtrl, public PackageTree {
public:
    static constexpr wxWindowID kId = 1000;
    static constexpr long kStyle =
        wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_MULTIPLE | wxTR_HAS_VARIABLE_ROW_HEIGHT | wxBORDER_SUNKEN;

    /// For creation by the class's name; `Create` makes the window.
    TDFTreeCtrl() = default;
    /// Its pop-up menus, and a double click as "Open...", reach the parent as menu commands. Shows nothing until the
    /// first `FillTree`.
    TDFTreeCtrl(wxWindow* parent, wxWindowID id = kId, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = kStyle);
    bool Create(wxWindow* parent, wxWindowID id = kId, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = kStyle);

    /// Shows that package from now on, everything open and nothing selected; the package learns of its tree.
    void FillTree(TalvoFile& package);
    /// Null before the first fill.
    TalvoFile* GetPackage() const { return m_package; }
    /// Takes effect when the present event has been handled.
    void RequestRefill();
    /// The same, and opens the item's category.
    void Reveal(const TDFTreeItemData& item);
    /// Refills with the item's node, and only it, selected.
    void SelectAfterRefill(TDFTreeItemData& item);

    std::vector<TreeNode> GetSelectedNodes() const;
    /// None unless exactly one node is selected.
    std::optional<TreeNode> GetSelectedItem() const;
    /// 0-12 for a category's node, which the kind codes of its items number; -1 for the root and an item's node.
    int GetCategoryIndex(const wxTreeItemId& id) const;
    void RenameSelectedItem();
    /// Hide/Show on one node: an item's visible flag turns over (a hidden one only while hidden items are shown); a
    /// category's items all turn hidden, or, while hidden items are shown, all turn over unless some are hidden and
    /// some not. The root changes nothing. Always true.
    bool HideShow(const wxTreeItemId& id);
    /// Hide/Show on each node in turn; the last answer, false for none.
    bool HideShowItems(const wxArrayTreeItemIds& ids);
    /// "New..." on a node: false for an item's node, for a package that takes no changes and for a print record
    /// turned down; otherwise true, the package counting as changed whatever the user then chose.
    bool NewItem(const wxTreeItemId& id);
    /// "Import score images..." on a node: imports on the Score Images category; the package counts as changed
    /// whatever the node.
    void ImportScoreImagesAt(const wxTreeItemId& id);
    /// "Add..." on a node: false for an item's node and for a package that takes no changes, true otherwise, whatever
    /// the user then chose.
    bool AddFromDescriptor(const wxTreeItemId& id);
    /// "Delete" on a node. A category and the root stay, and the package counts as changed. False when the package
    /// or the item refuses.
    bool RemoveItem(const wxTreeItemId& id) { return RemoveItem(NodeAt(id)); }
    /// The same for a node taken before: one whose item has gone with another one since then is done with.
    bool RemoveItem(const TreeNode& node);
    /// "Delete" on each node in turn; the last answer, false for none.
    bool RemoveItems(const std::vector<TreeNode>& nodes);

    /// Every category; the root stays open.
    void CollapseAll();
    bool ShowsHidden() const { return m_showHidden; }
    void SetShowHidden(bool on);

    void MarkBold(TDFTreeItemData& item, bool bold) { SetMark(m_bold, item, bold); }
    /// The node of a part that the full score leaves out, by the part's number (0 = the main score), which is its
    /// place among the Symbolic nodes while none of them is hidden. A number without a part changes nothing.
    void MarkPartHidden(int part) { MarkPart(part, true); }
    void MarkPartShown(int part) { MarkPart(part, false); }

    /// Until the next refill, which puts every node where the package's order has it.
    void InsertItemAt(int position, TDFTreeItemData& item) override;
    void DeleteSymbolicItem(int position) override;

    /// The menu of one node.
    std::unique_ptr<wxMenu> BuildItemMenu(const wxTreeItemId& id) const;

private:
    using Marks = std::vector<Handle<TDFTreeItemData>>;

    void Refill();
    void AddNodes(const std::vector<TreeNode>& selected);
    wxTreeItemId AddNode(const wxTreeItemId& parent, const std::string& label, int image, int selectedImage,
                         const TreeNode& node, const std::vector<TreeNode>& selected);
    std::vector<TDFTreeItemData*> GetShownItems(ItemKind category, bool& hasItems) const;
    int GetImageOf(TDFTreeItemData& item, bool selected = false) const;
    TreeNode NodeAt(const wxTreeItemId& id) const;
    void SetMark(Marks& marks, TDFTreeItemData& item, bool on);
    void MarkPart(int part, bool hidden);

    wxTreeItemId FindCategory(ItemKind category) const;
    wxTreeItemId FindChild(const wxTreeItemId& parent, int position) const;
    bool OpenNode(const wxTreeItemId& id);
    void PopUpMenuAt(wxMenu& entries, wxPoint position);

    void OnBeginLabelEdit(wxTreeEvent& event);
    void OnEndLabelEdit(wxTreeEvent& event);
    void OnItemActivated(wxTreeEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnKeyUp(wxKeyEvent& event);

    TalvoFile* m_package = nullptr;
    bool m_popupOpen = false;
    bool m_showHidden = false;
    bool m_refillDue = false;
    std::optional<TreeNode> m_toSelect;
    std::set<ItemKind> m_collapsed;
    Marks m_bold;
    Marks m_hiddenParts;

    wxDECLARE_DYNAMIC_CLASS(TDFTreeCtrl);
};

}  // namespace partora
