/// Shows the open package as a root, thirteen categories and their items. It owns nothing: every change of the package
/// is followed by a refill, which keeps what was selected and what was closed.
#pragma once

#include "base/settings.h"
#include "packagefiles/commands/item_commands.h"
#include "packagefiles/talvo_file.h"

#include <memory>
#include <optional>
#include <set>
#include <vector>
#include <wx/menu.h>
#include <wx/treectrl.h>

namespace partora {

class ItemViewer;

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

    /// Shows that package from now on, from its root, everything open and nothing selected; the package learns of
    /// its tree.
    void FillTree(TalvoFile& package);
    /// Null before the first fill.
    TalvoFile* GetPackage() const { return m_package; }

    /// Editor kinds of `OpenItem` and `OpenScore`: this program's own, or the one that the settings name. Any other
    /// is an outside editor, which opens nothing.
    static constexpr int kOwnEditor = TdfSettings::kOwnScoreEditor;
    static constexpr int kConfiguredEditor = 2;
    /// Of the media view's position slider, from 0, before anything opens.
    static constexpr int kMediaSlideRange = 500;
    /// The main window's openers; until it lends them, nothing opens.
    void UseViewer(ItemViewer& viewer) { m_viewer = &viewer; }
    /// What the node stands for, in its dialog, view, player or program. False for a node without an item and for a
    /// record the package refuses to show; a score answers true whichever editor it was meant for.
    bool OpenItem(const wxTreeItemId& id, int editorKind);
    /// The item's own editing program. Always true.
    bool EditItem(const wxTreeItemId& id);
    /// "Info View..." and "Info Edit...": false for a node without an item and when the package refuses.
    bool ShowItemInfo(const wxTreeItemId& id);
    bool EditItemInfo(const wxTreeItemId& id);
    /// A view of that part, showing the measure first unless it is 0. False when nothing opened.
    bool OpenScore(int editorKind, int part, int measure);
    bool OpenImageScore(int part, int measure);
    /// Takes effect when the present event has been handled.
    void RequestRefill();
    /// The same, and opens the item's category.
    void Reveal(const TDFTreeItemData& item);
    /// Refills with the item's node, and only it, selected.
    void SelectAfterRefill(TDFTreeItemData& item);
    /// The category's node stays, also while none of its items is shown, until the tree is filled again or the
    /// category's items are hidden: a drop files its files there.
    void KeepCategory(ItemKind category);

    std::vector<TreeNode> GetSelectedNodes() const;
    /// The selected node when exactly one node is selected, otherwise an invalid node.
    wxTreeItemId GetSelectedItem() const;
    /// What the node stands for; nothing for an invalid node.
    TreeNode NodeAt(const wxTreeItemId& id) const;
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
    /// Asks for a folder of pages, or of one folder of pages for each part, and shows what it brings.
    void ImportScoreImages();
    /// One folder of pages as the main score, the next part or the part of its name. False when its measures do not
    /// fit its pages.
    bool ImportScoreImageFolder(const Path& folder);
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

    /// The root and every category; nothing while no package is shown.
    void ExpandAll();
    /// Every category; the root stays open.
    void CollapseAll();
    bool ShowsHidden() const { return m_showHidden; }
    /// Sets the flag and applies it.
    void SetShowHidden(bool on);
    /// Puts the hidden items into the tree, or takes them out, as the flag now says.
    void ApplyShowHidden();

    /// "Save" on a node: the item into the component library. False for a node without an item and for a package
    /// that takes no changes.
    bool SaveComponentToLibrary(const wxTreeItemId& id);
    /// A file dropped on the main window: the formatting rules, or any file of a music-font set, which brings the
    /// whole set. What is added shows as `AppendComponentItem` has it.
    void AddRuleFile(const Path& file);
    void AddSymbolFontFiles(const Path& file);
    /// A file from outside as a component of that class, copied into the package folder and shown under its
    /// category. A document that the package holds already is not added again. Null when nothing was added.
    ExtKF* AddDocumentFile(const Path& file);
    ExtKF* AddVideoFile(const Path& file);
    ExtKF* AddAudioFile(const Path& file);
    ExtKF* AddScoreFile(const Path& file);
    ExtKF* AddBitmapFile(const Path& file);
    /// The node of an item that the package has just taken in: the package counts as changed, and the item's
    /// category opens. A font or rule file shows its name with dashes for dots until the tree is filled again.
    void AppendComponentItem(TDFTreeItemData& item);
    /// The component that already holds a file of that name and type, if any.
    ExtKF* FindItemByFile(const Path& file) const;
    bool IsFileLinked(const Path& file) const { return FindItemByFile(file) != nullptr; }
    /// "Move Down..." and "Move Up...": the node shows the neighbouring item of its kind afterwards and stays
    /// selected. False when there is none, or the item keeps its place.
    bool MoveItemDown(const wxTreeItemId& id) { return MoveItemAt(id, MoveDirection::Down); }
    bool MoveItemUp(const wxTreeItemId& id) { return MoveItemAt(id, MoveDirection::Up); }
    /// The place, from 0, of the node among the nodes of that category; -1 when it is not one of them.
    int GetChildPosition(int category, const wxTreeItemId& id) const;
    /// A part that the score moved, by part numbers counted from 1; its node follows the package's order.
    void MovePartItem(int from, int to);
    /// Null changes nothing.
    void SetItemBold(TDFTreeItemData* item, bool bold);
    using wxTreeCtrl::SetItemBold;
    /// "Auto Load": at most one item carries the mark. False for a node without an item.
    bool ToggleAutoLoad(const wxTreeItemId& id);
    /// Closes the score views that this tree opened, with the editor's state.
    void ReleaseEditor();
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
    void SetMark(Marks& marks, TDFTreeItemData& item, bool on);
    void MarkPart(int part, bool hidden);

    wxTreeItemId FindCategory(ItemKind category) const;
    wxTreeItemId FindChild(const wxTreeItemId& parent, int position) const;
    bool OpenNode(const wxTreeItemId& id);
    /// What opening an item does first to the media view.
    enum class MediaPreparation { Keep, Close, Reset };
    MediaPreparation GetMediaPreparation(const TDFTreeItemData* item) const;
    void PrepareMediaView(const TDFTreeItemData* item);
    bool MoveItemAt(const wxTreeItemId& id, MoveDirection direction);
    void PopUpMenuAt(wxMenu& entries, wxPoint position);

    void OnBeginLabelEdit(wxTreeEvent& event);
    void OnEndLabelEdit(wxTreeEvent& event);
    void OnItemActivated(wxTreeEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnKeyUp(wxKeyEvent& event);

    TalvoFile* m_package = nullptr;
    ItemViewer* m_viewer = nullptr;
    bool m_popupOpen = false;
    bool m_showHidden = false;
    bool m_refillDue = false;
    std::optional<TreeNode> m_toSelect;
    std::set<ItemKind> m_collapsed;
    std::set<ItemKind> m_kept;
    Marks m_bold;
    Marks m_hiddenParts;
    /// Fonts and rules added since the last fill, which show their names with dashes for dots until the next one.
    Marks m_dashed;
    /// The hidden items that showing them put back: they come after what was shown, until the next fill.
    Marks m_putBack;

    wxDECLARE_DYNAMIC_CLASS(TDFTreeCtrl);
};

/// The first node below `start`, depth first and children in order, whose label is `text`; an invalid node when none
/// is.
wxTreeItemId FindTreeItemByText(const wxTreeCtrl& tree, const wxTreeItemId& start, const std::string& text);

}  // namespace partora
