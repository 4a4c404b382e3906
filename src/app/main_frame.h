/// The main window: the open package in its tree, and the commands that act on it. In its media layout the media view
/// fills it and takes the tree in.
#pragma once

#include "app/command_ids.h"
#include "app/item_viewer.h"
#include "app/package_tree.h"
#include "packagefiles/talvo_file.h"

#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/timer.h>

namespace partora {

class TDFFrame : public wxFrame {
public:
    TDFFrame();

    /// Takes the layout that was last used. Due once the application's services are in place.
    void Start();
    /// For the command line. False when it cannot be loaded.
    bool OpenAtStart(const Path& location);

    TalvoFile& GetPackage() { return m_package; }
    TDFTreeCtrl& GetTree() const { return *m_tree; }
    ItemViewer& GetViewer() { return m_viewer; }
    TMMCanvas& GetMediaCanvas() const { return *m_mediaCanvas; }

    void SavePackage();
    /// All that shows or plays something of the package.
    void CloseContentWindows();
    void ShowHelpContents() { m_help.Display("Main page"); }
    void SetResizable(bool resizable);
    /// With the interval that the settings now give.
    void RestartAutosaveTimer();

private:
    void BuildMenuBar();
    void BindCommands();
    void On(std::initializer_list<int> ids, std::function<void()> action);
    void UpdateStatus();

    void BindFileCommands();
    void OnNew();
    void OnOpen();
    void OnRecentObject(std::size_t index);
    void OpenPackageAt(const Path& location);
    void WriteCopy(const char* caption, bool (TalvoFile::*write)(const std::string&, const Path&));
    /// Runs a write of the package's files, during which the window does not close.
    template <class Write>
    auto Writing(Write write);
    void OnCloseWindow(wxCloseEvent& event);
    void ShowPackage();
    void ShowOpeningContent();
    void OnAutosaveTimer();

    void BindItemCommands();
    void OnItem(int id, std::function<void(TDFTreeItemData&)> action);
    /// For a node without an item: a category, or the root, which has none.
    void OnCategory(int id, std::function<void(std::optional<ItemKind>)> action);
    /// The menu for one node acts on it alone, the menu for several only while there are several.
    std::vector<TreeNode> GetSelectedNodes(bool several) const;
    void HideShowSelection(bool several);
    void DeleteSelection(bool several);

    void SetMediaView(bool on);
    void StoreLayout();
    void ToggleBestView();
    void PopUpMediaMenu();

    TalvoFile m_package;
    ItemViewer m_viewer{m_package};
    TDFTreeCtrl* m_tree;
    TMMCanvas* m_mediaCanvas;
    wxMenu* m_recentMenu = nullptr;
    /// What the media view had beyond its smallest size when it was last left.
    wxSize m_mediaExtra{0, 0};
    wxWeakRef<wxFrame> m_lyricFrame;  ///< The newest of those without a score.
    wxTimer m_saveTimer{this, menu::AutosaveTimer};
    /// A progress box lets events through while it is updated, Exit among them.
    bool m_writing = false;
    wxHtmlHelpController m_help;
};

}  // namespace partora
