/// The main window: the open package in its tree, and the commands that act on it. In its media layout the media view
/// fills it and takes the tree in.
#pragma once

#include "app/command_ids.h"
#include "app/help_book.h"
#include "app/item_viewer.h"
#include "app/package_tree.h"
#include "media/tmm_canvas.h"
#include "packagefiles/commands/item_commands.h"
#include "packagefiles/talvo_file.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace partora {

class TDFFrame : public wxFrame, public MediaViewFrame {
public:
    /// The package editor's window, shown by the caller.
    TDFFrame(const wxString& title, const wxPoint& position, const wxSize& size);

    /// Takes the layout that was last used. Due once the application's services are in place.
    void Start();
    /// For the command line. False when it cannot be loaded.
    bool OpenAtStart(const Path& location);
    /// How the program is started, in a box of its own.
    static void ShowUsage();

    TalvoFile& GetPackage() { return m_package; }
    TDFTreeCtrl& GetTree() const { return *m_tree; }
    ItemViewer& GetViewer() { return m_viewer; }
    TMMCanvas& GetMediaCanvas() const { return *m_mediaCanvas; }

    void SavePackage();
    /// All that shows or plays something of the package.
    void CloseContentWindows();
    /// Leaves the media view, when it is on, with no content and its position slider at 0.
    void ResetMediaView();
    /// The newest lyric editor opened from the Tools menu, if it is still open.
    void CloseLyricEditor();
    void ShowHelpContents() { m_help.DisplayPage("Main page"); }
    /// The identification and, unless it is null, that classification as a page in the media view.
    void ShowRecordHtml(const TDFClassificationR* classification) { m_viewer.ShowRecordHtml(classification); }
    /// Switches the media view's resize grip. In the media view layout the frame keeps its size while the grip is off,
    /// and cannot be made smaller than the view's smallest size while it is on, as the grip's own limits have it.
    void SetMediaViewResizable(bool resizable);
    /// Saves every so many minutes while a package that can be saved is open and the settings have autosave on.
    void RestartAutosaveTimer(int minutes);
    const wxTimer& GetAutosaveTimer() const { return m_saveTimer; }
    /// The normal layout's place and size, as the workspace's "TDFEditor".
    void SaveWindowRect();
    void ToggleMediaView();
    bool ResizeMediaView(int dw, int dh) override;
    /// The menus and the status bar, after a change of the package's state.
    void UpdateStatus();
    /// The recent objects in the menu of the layout that is shown.
    void UpdateRecentMenu();
    /// The media view's menu as its button pops it up, with the recent objects and the checks of the moment.
    std::unique_ptr<wxMenu> BuildMediaMenu() const;

private:
    void BuildMenuBar();
    /// Each command closes the splash window first.
    void On(std::initializer_list<int> ids, void (TDFFrame::*handler)(wxCommandEvent&));

    void BindCommands();
    void OnMediaViewCommand(wxCommandEvent&);
    void OnBestView(wxCommandEvent&);
    void OnSaveWorkspace(wxCommandEvent&);
    void OnExpandAll(wxCommandEvent&);
    void OnCollapseAll(wxCommandEvent&);
    void OnShowHidden(wxCommandEvent&);
    void OnLyricEditor(wxCommandEvent&);
    /// The external programs of the Tools menu, each by its slot.
    void OnRunTool(wxCommandEvent& event);
    void OnRuskaEditor(wxCommandEvent&);
    /// The splash window stays.
    void OnInternalAudioPlayer(wxCommandEvent&);
    void OnSettings(wxCommandEvent&);
    void OnHelp(wxCommandEvent&);
    void OnAbout(wxCommandEvent&);
    void OnMediaMenuButton(wxCommandEvent&);

    void BindFileCommands();
    void OnNew(wxCommandEvent&);
    void OnOpen(wxCommandEvent&);
    void OnSave(wxCommandEvent&);
    void OnSaveAs(wxCommandEvent&);
    void OnPackAs(wxCommandEvent&);
    void OnUnpackAs(wxCommandEvent&);
    void OnClose(wxCommandEvent&);
    void OnImport(wxCommandEvent&);
    void OnExport(wxCommandEvent&);
    void OnExit(wxCommandEvent&);
    /// The entries of both recent-objects menus.
    void OnRecentObject(wxCommandEvent& event);
    void OpenPackageAt(const Path& location);
    void WriteCopy(const char* caption, bool (TalvoFile::*write)(const std::string&, const Path&));
    /// Runs a write of the package's files, during which the window does not close.
    template <class Write>
    auto Writing(Write write);
    void OnCloseWindow(wxCloseEvent& event);
    void ShowPackage();
    void ShowOpeningContent();
    void OnAutosaveTimer(wxTimerEvent&);

    void BindItemCommands();
    void OnItemOpen(wxCommandEvent&);
    void OnItemNew(wxCommandEvent&);
    void OnItemInfoView(wxCommandEvent&);
    void OnItemEdit(wxCommandEvent&);
    void OnItemInfoEdit(wxCommandEvent&);
    void OnItemAdd(wxCommandEvent&);
    void OnPrintRecord(wxCommandEvent&);
    void OnItemRename(wxCommandEvent&);
    void OnItemDelete(wxCommandEvent&);
    void OnItemSave(wxCommandEvent&);
    void OnItemHideShow(wxCommandEvent&);
    void OnItemsHideShow(wxCommandEvent&);
    void OnItemsDelete(wxCommandEvent&);
    void OnItemMoveDown(wxCommandEvent&);
    void OnItemMoveUp(wxCommandEvent&);
    void OnItemAutoLoad(wxCommandEvent&);
    void OnItemImportScoreImages(wxCommandEvent&);
    /// On the one selected node, when it carries an item; the tree follows what it did.
    void ForSelectedNode(const std::function<void(const wxTreeItemId&, TDFTreeItemData&)>& action);
    /// On the one selected node, when it has no item: a category, or the root, which has none.
    void ForSelectedCategory(const std::function<void(std::optional<ItemKind>)>& action);
    void MoveSelectedItem(MoveDirection direction);
    /// The menu for one node acts on it alone, the menu for several only while there are several.
    std::vector<TreeNode> GetSelectedNodes(bool several) const;
    void HideShowSelection(bool several);
    void DeleteSelection(bool several);

    void SetMediaView(bool on);
    void AskForMediaViewSize();
    void OnSize(wxSizeEvent& event);
    void StoreLayout();
    void PopUpMediaMenu();

    TalvoFile m_package;
    ItemViewer m_viewer{m_package};
    TDFTreeCtrl* m_tree;
    TMMCanvas* m_mediaCanvas;
    wxMenu* m_recentMenu = nullptr;
    /// What the media view had beyond its smallest size when it was last left.
    wxSize m_mediaExtra{0, 0};
    /// Whether the media view was last entered without a remembered place, and so belongs in the middle of the screen.
    bool m_centreMediaView = false;
    /// The client size that the media view asked for when it was entered, and the sizes that the window manager may
    /// still answer from before: that of the normal layout, and the same raised to the view's smallest.
    struct MediaSizeDue {
        wxSize client;
        std::array<wxSize, 2> stale;
        int asked = 0;
    };
    std::optional<MediaSizeDue> m_mediaSizeDue;
    wxWeakRef<wxFrame> m_lyricFrame;  ///< The newest of those without a score.
    wxTimer m_saveTimer{this, menu::AutosaveTimer};
    /// A progress box lets events through while it is updated, Exit among them.
    bool m_writing = false;
    HelpBook m_help;
};

/// The package of the application's main window, or of the first top-level window when the application names none;
/// null without either.
TalvoFile* GetOpenPackage();

}  // namespace partora
