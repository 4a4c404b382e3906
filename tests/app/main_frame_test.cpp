/*
 * Drives a whole main window the way a user would: commands go in as menu events, answers to
 * prompts are queued beforehand, and results are read from the tree, status line, score windows
 * and stored settings. The fixture gives each test a shown frame without a package and settings
 * loaded from emptied folders. Many tests then make a package, pick a node by its label, send a
 * command, let pending events settle and compare labels, pictures or messages. Further groups
 * cover pop-up menus, the media view, the help window and the settings dialog. Frame, prompts and
 * settings are shared within a test, so the order of its commands matters.
 */
#include "app/app.h"
#include "app/command_ids.h"
#include "app/icons.h"
#include "app/item_menu.h"
#include "app/main_frame.h"
#include "app/services.h"
#include "app/settings_dialog.h"
#include "base/external_programs.h"
#include "base/files.h"
#include "base/workspace.h"
#include "core/error_manager.h"
#include "core/score/partitura.h"
#include "editor/bars/welcome.h"
#include "editor/editor.h"
#include "editor/lectern/kebo_window.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "media/recordings.h"
#include "media/tdf_image_frame.h"
#include "package/classification.h"
#include "package/component_groups.h"
#include "package/image_score_component.h"
#include "package/media_components.h"
#include "package/performance_component.h"
#include "package/print_record.h"
#include "package/score_components.h"
#include "packagefiles/commands/add_file.h"
#include "packagefiles/commands/score_image_import.h"
#include "print/print_pages.h"
#include "support/desktop_programs.h"
#include "support/gui/gui_test.h"
#include "support/recorded_prompts.h"
#include "support/web_server.h"

#include <gmock/gmock.h>
#include <regex>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/slider.h>

namespace partora {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Holds the main window under test and the helpers that work it. The helpers look nodes up anew by
// label at each call and keep no tree ids, so a refill between two steps cannot leave them holding
// a node that is gone.
class MainWindow : public GuiTest {
protected:
    MainWindow()
    {
        // Both folders are emptied before anything is loaded. Recent packages, window rectangles
        // or editor settings left by an earlier test would otherwise change what this one sees.
        std::filesystem::remove_all(ConfigDir());
        std::filesystem::remove_all(UserDataDir());
        Use<WorkSpace>().Load();
        // The walks below start in the normal layout; a first start would show the media view.
        Use<WorkSpace>().SetMMView(false);
        // Settings and messages are loaded before the frame is made. The second load runs only
        // when the first succeeded, so one failed expectation here stands for either.
        EXPECT_TRUE(Use<TdfSettings>().Load() && Use<ErrorManager>().LoadErrFiles());
        frame = new TDFFrame("TALVO Editor", wxDefaultPosition, wxDefaultSize);
        // The services need the frame, which does not exist while the members are constructed;
        // that is why they sit in an optional and are filled here, before the frame starts.
        services.emplace(*frame);
        frame->Start();
        frame->Show();
        // Several tests compare window sizes and positions, which are reliable only after the
        // window manager has put its border around the window.
        AwaitFrame(*frame);
        // A start must be silent. A message left over here would also upset the exact message
        // lists that the tests compare later.
        EXPECT_THAT(prompts.messages, ElementsAre());
    }

    ~MainWindow() override
    {
        // The package is closed directly, without the question about unsaved changes, so a test
        // may end with a modified one. Destroy only schedules a top-level window for deletion; the
        // second Settle lets that happen before the members go.
        frame->GetPackage().Close();
        Settle();
        frame->Destroy();
        Settle();
    }

    // Sends the command as a menu event and handles what it leads to before returning. A typed
    // text replaces the queue for text prompts; without one the queue stays as the test set it,
    // and an empty queue acts as a prompt that was turned down.
    void Choose(int id, const char* typed = nullptr)
    {
        if (typed)
            prompts.texts = {typed};
        // The event goes straight to the frame and does not look at whether the menu entry is
        // enabled, so a test can also send a command that the menu would grey out.
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
        Settle();
    }

    // Makes the node the only selected one first, since the item commands work on the selection.
    void Choose(const char* node, int id)
    {
        Select(node);
        Choose(id);
    }

    // Lists the nodes depth first, each parent before its children. Labels walks the same list, so
    // a position found among the labels is also the position of the node. An empty tree gives an
    // empty list, as it has no root to start from.
    std::vector<wxTreeItemId> Nodes(wxTreeItemId from = {}) const
    {
        const TDFTreeCtrl& tree = frame->GetTree();
        if (tree.IsEmpty())
            return {};
        // Only the outermost call may come without a node and then starts at the root; the
        // recursion passes valid children, so it cannot fall back to the root and run on for ever.
        std::vector nodes{from.IsOk() ? from : tree.GetRootItem()};
        wxTreeItemIdValue cursor;
        for (wxTreeItemId child = tree.GetFirstChild(nodes[0], cursor); child.IsOk();
             child = tree.GetNextSibling(child))
            std::ranges::copy(Nodes(child), std::back_inserter(nodes));
        return nodes;
    }

    // Pending events are handled first, because the tree is refilled by an event that the command
    // only requested. Read earlier, the labels would still be the old ones.
    std::vector<std::string> Labels() const
    {
        Settle();
        std::vector<std::string> labels;
        for (const wxTreeItemId& node : Nodes())
            labels.push_back(FromWx(frame->GetTree().GetItemText(node)));
        return labels;
    }

    // Labels settles the tree before Nodes is called, so both lists describe the same state. The
    // first node with the label wins. An unknown label gives the position past the end, where `at`
    // throws, so a misspelt name cannot select some other node.
    void Select(const std::string& label)
    {
        const std::vector<std::string> labels = Labels();
        frame->GetTree().UnselectAll();
        frame->GetTree().SelectItem(Nodes().at(std::ranges::find(labels, label) - labels.begin()));
    }

    // Hands the file to the same operation that the window's drop target uses for a package,
    // without a drag. The node may appear only after the next Settle, which Choose, Select and
    // Labels all carry out.
    void Drop(const std::string& name)
    {
        EXPECT_TRUE(WriteFile(GetTempDir() / name, "bytes"));
        DropFiles(frame->GetPackage(), {GetTempDir() / name});
    }

    /// A new package of two documents, "a.txt" and "b.txt", shown in its tree.
    TDFTreeCtrl& NewPackageOfTwoDocuments()
    {
        Choose(menu::New, "Demo");
        Drop("a.txt");
        Drop("b.txt");
        Settle();
        return frame->GetTree();
    }

    std::string Status() const { return FromWx(frame->GetStatusBar()->GetStatusText(2)); }

    /// A copy of the example package in that folder, open in the media view.
    void OpenExampleInMediaView(const TemporaryFolder& copy)
    {
        // A copy is opened because tests add files to the package and save it, which must not
        // touch the example itself.
        std::filesystem::copy(DataDir() / "examples/ode-to-joy.tdf", copy / "ode-to-joy.tdf",
                              std::filesystem::copy_options::recursive);
        Choose(menu::MediaView);
        // An ASSERT in a helper leaves the helper only. The calling test goes on, so its own first
        // expectations still have to hold when the package did not open.
        ASSERT_TRUE(frame->OpenAtStart(copy / "ode-to-joy.tdf"));
        Settle();
    }

    /// The saved package again, as a header-only file of it names it.
    void ReopenAsHeaderOnly()
    {
        // The package must have been saved, or there is no header file to read and `value` throws.
        // Every "FULL" in the header becomes "HEADER", and the result is written beside the
        // original with the other extension. Opening the folder then picks the header-only file
        // up, which the status line shows as "HEADER".
        const Path folder = frame->GetPackage().GetFolder();
        const std::string name = frame->GetPackage().GetName();
        const std::string header = ReadFile(folder / (name + ".tdf")).value();
        ASSERT_TRUE(WriteFile(folder / (name + ".hkf"), std::regex_replace(header, std::regex("FULL"), "HEADER")));
        ASSERT_TRUE(frame->OpenAtStart(folder));
        Settle();
    }

    // The prompts come first among the members, so they already record while the constructor body
    // builds and starts the window.
    RecordedPrompts prompts;
    // A plain pointer, since a wxWidgets top-level window is ended by Destroy and deletes itself.
    TDFFrame* frame;
    std::optional<Services> services;
};

// Without a package the window still has a tree and a status, but refuses to save. A new package
// brings every category with it, empty or not, together with a main score and a single part below
// "Symbolic".
TEST_F(MainWindow, ANewPackageShowsItsCategoriesAndItsScore)
{
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->GetStatusBar()->GetName(), "status_line");
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 3);
    const TDFTreeCtrl& tree = frame->GetTree();
    EXPECT_EQ(tree.GetId(), 1000);
    constexpr long kTreeStyle = wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_MULTIPLE | wxTR_HAS_VARIABLE_ROW_HEIGHT;
    // The mask includes wxTR_NO_LINES, which the expected value lacks. The comparison therefore
    // also checks that the lines between nodes are not switched off, and it ignores other style
    // bits.
    EXPECT_EQ(tree.GetWindowStyleFlag() & (kTreeStyle | wxTR_NO_LINES), kTreeStyle);
    EXPECT_EQ(tree.GetBorder(), wxBORDER_SUNKEN);
    // Neither a header nor a pack: the state that the status tells before anything is opened.
    EXPECT_EQ(Status(), "FULL OBJECT");
    Choose(menu::Save);
    EXPECT_THAT(prompts.messages, ElementsAre("Open a TALVOOBJECT before!"));
    Choose(menu::New, "Demo");
    EXPECT_THAT(Labels(), ElementsAre("Demo", "Identification", "Classification", "Groups", "Printing", "Symbolic",
                                      "Main Score", "Single Part", "Score Images", "Other Scores", "Audio", "Video",
                                      "Lyrics", "Performance", "Documents", "Images"));
    EXPECT_EQ(Status(), "FULL OBJECT");
}

// The second frame is neither started nor shown, so no stored rectangle and no window manager has
// touched the values passed to its constructor. It is destroyed here, as the fixture looks after
// its own frame only.
TEST_F(MainWindow, IsMadeWithTheTitlePlaceAndSizeItIsGiven)
{
    auto* other = new TDFFrame("Other", {30, 40}, {300, 500});
    EXPECT_EQ(other->GetTitle(), "Other");
    EXPECT_EQ(other->GetName(), "frame");
    EXPECT_EQ(other->GetRect(), wxRect(30, 40, 300, 500));
    other->Destroy();
    Settle();
}

// Checks the window as it stands before a package is opened: the timer exists and belongs to the
// frame but does not run, and the media view exists as a hidden child while the tree takes the
// full client area.
TEST_F(MainWindow, TheWindowHoldsItsStatusLineAutosaveTimerAndDropTargetWithTheMediaViewHidden)
{
    const wxStatusBar& status = *frame->GetStatusBar();
    EXPECT_EQ(status.GetId(), 0);
    EXPECT_EQ(status.GetFieldsCount(), 3);
    EXPECT_EQ(status.GetName(), "status_line");
    EXPECT_TRUE(status.HasFlag(wxSTB_SIZEGRIP));
    EXPECT_EQ(FromWx(status.GetStatusText(0)), "");
    EXPECT_EQ(frame->GetAutosaveTimer().GetOwner(), frame);
    EXPECT_EQ(frame->GetAutosaveTimer().GetId(), 97);
    EXPECT_FALSE(frame->GetAutosaveTimer().IsRunning());
    EXPECT_NE(frame->GetDropTarget(), nullptr);
    EXPECT_FALSE(frame->GetMediaCanvas().IsShown());
    EXPECT_EQ(frame->GetMediaCanvas().GetParent(), frame);
    EXPECT_EQ(frame->GetTree().GetParent(), frame);
    EXPECT_EQ(frame->GetTree().GetRect(), wxRect(frame->GetClientSize())) << "the tree fills the window";
    EXPECT_EQ(frame->GetWindowStyleFlag() & wxDEFAULT_FRAME_STYLE, wxDEFAULT_FRAME_STYLE);
    EXPECT_EQ(frame->GetParent(), nullptr);
}

// The search compares the nodes below its starting point and not that point itself: from the root,
// "Demo" is not found although the root bears that label. Below "Audio" there is no "Single Part",
// the letter case has to match, and an invalid starting node gives an invalid result.
TEST_F(MainWindow, ANodeIsFoundByItsLabelDepthFirstBelowWhereTheSearchStarts)
{
    Choose(menu::New, "Demo");
    const TDFTreeCtrl& tree = frame->GetTree();
    const wxTreeItemId root = tree.GetRootItem();
    const wxTreeItemId part = FindTreeItemByText(tree, root, "Single Part");
    ASSERT_TRUE(part.IsOk());
    EXPECT_EQ(FromWx(tree.GetItemText(tree.GetItemParent(part))), "Symbolic");
    const wxTreeItemId audio = FindTreeItemByText(tree, root, "Audio");
    ASSERT_TRUE(audio.IsOk());
    EXPECT_FALSE(FindTreeItemByText(tree, audio, "Single Part").IsOk());
    EXPECT_FALSE(FindTreeItemByText(tree, root, "Demo").IsOk());
    EXPECT_FALSE(FindTreeItemByText(tree, root, "single part").IsOk());
    EXPECT_FALSE(FindTreeItemByText(tree, wxTreeItemId(), "Audio").IsOk());
}

// The submenu of the recent objects is not walked, its entry counts as one. The sum holds five
// separators for Tools' neighbours and Tools together with the real entries, so an added line in
// any of the four menus changes it.
TEST_F(MainWindow, NoMenuEntryCarriesAHelpText)
{
    const wxMenuBar& bar = *frame->GetMenuBar();
    int entries = 0;
    for (std::size_t index = 0; index < bar.GetMenuCount(); ++index) {
        for (const wxMenuItem* entry : bar.GetMenu(index)->GetMenuItems()) {
            EXPECT_EQ(entry->GetHelp(), "") << FromWx(entry->GetItemLabelText());
            ++entries;
        }
    }
    EXPECT_EQ(entries, 14 + 9 + 23 + 3) << "the entries of File, Edit, Tools and Help, separators included";
}

// Pins number, label with its "&" mark, check state and order of each entry in one string per
// menu. Other code sends commands by these numbers, so an entry that moves or is renumbered has to
// show up here.
TEST_F(MainWindow, TheMenuBarHoldsEachCommandUnderItsNumberInItsPlace)
{
    // Each entry as "number label", a check item marked by "?", a separator as "-".
    const auto entries = [](const wxMenu& menu) {
        std::string line;
        for (const wxMenuItem* entry : menu.GetMenuItems()) {
            if (!line.empty())
                line += "|";
            line += entry->IsSeparator() ? "-"
                                         : std::to_string(entry->GetId()) + " " + FromWx(entry->GetItemLabel()) +
                                               (entry->IsCheckable() ? "?" : "");
        }
        return line;
    };
    const wxMenuBar& bar = *frame->GetMenuBar();
    ASSERT_EQ(bar.GetMenuCount(), 4U);
    const std::pair<const char*, const char*> expected[] = {
        {"&File", "1 &New...|0 &Open...|6 &Close|7 &Import from Database...|-|2 &Save|3 Save &As...|4 &Pack As...|"
                  "5 &Unpack As...|8 &Export to Database|-|11 &Recent TDF Objects|-|10 E&xit"},
        {"&Edit", "23 &MediaView Mode?|-|24 &Best View?|-|26 &Expand All|27 &Collapse All|28 &Show Hidden?|-|"
                  "25 &Save Workspace"},
        {"&Tools",
         "33 &Lyric Editor...|34 &Text Editor...|35 &Font Editor...|36 R&uska Editor...|37 F&ret Editor...|-|"
         "38 &Image Slicer...|39 Image &Watermarker...|40 Image Watermark Reader...|"
         "41 &Printed Score Watermark Reader...|42 Image Converter...|-|43 Internal &Audio Player...|"
         "44 External Audio &Player...|45 CD Trace Extractor...|46 Audio Converter...|47 Audio Watermarker...|"
         "48 Audio Watermark Reader...|-|49 Video Player...|50 Browser...|-|51 &Settings..."},
        {"&Help", "55 &Help...|-|56 &About..."}};
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        EXPECT_EQ(FromWx(bar.GetMenuLabel(index)), expected[index].first);
        EXPECT_EQ(entries(*bar.GetMenu(index)), expected[index].second) << expected[index].first;
    }
    // FindItem also searches submenus, so the entry for the recent objects is found without
    // knowing in which menu it stands. It must carry a submenu even while the list is empty.
    const wxMenuItem* recent = bar.FindItem(menu::Recent);
    ASSERT_TRUE(recent && recent->GetSubMenu());
}

// "First" is saved and opened again so that it stands in the list of recent objects. "Second" is
// then made and left unsaved, so that each of the five commands in the loop has changes to lose.
TEST_F(MainWindow, NothingDropsUnsavedChangesUnasked)
{
    Choose(menu::New, "First");
    Choose(menu::Save);
    prompts.paths = {frame->GetPackage().GetFolder()};
    Choose(menu::Open);
    Choose(menu::New, "Second");

    // No answer is queued, and an unanswered question counts as No. Each command must therefore
    // ask exactly once and leave "Second" open; had one of them gone through, the next round would
    // find another root label.
    for (const int id : {menu::New, menu::Open, menu::FirstRecent, menu::Close, menu::Exit}) {
        prompts.messages.clear();
        Choose(id);
        EXPECT_THAT(prompts.messages, ElementsAre("Close it and discard changes ?")) << id;
        EXPECT_EQ(Labels().at(0), "Second");
    }
    // With Yes the same command goes ahead and drops "Second".
    prompts.answers = {Answer::Yes};
    Choose(menu::FirstRecent);
    EXPECT_EQ(Labels().at(0), "First");
}

// A second settings object plays the other program: it loads the stored list, adds a package and
// saves. The settings held by the window know nothing of it, so opening a package must take the
// stored list into account and not simply write its own back.
TEST_F(MainWindow, ThePackagesThatAnotherProgramOpenedStayInTheRecentObjects)
{
    Choose(menu::New, "Demo");
    Choose(menu::Save);
    const Path demo = frame->GetPackage().GetFolder();
    TdfSettings other;
    other.Load();
    other.AddRecentObject("/opened elsewhere");
    ASSERT_TRUE(other.Save());
    prompts.paths = {demo};
    Choose(menu::Open);
    // The submenu is rebuilt along with the opening, and the newest package stands first. Opening
    // "Demo" again moves it to the front without listing it twice, which leaves two entries.
    Settle();
    const wxMenu& recent = *frame->GetMenuBar()->FindItem(menu::Recent)->GetSubMenu();
    ASSERT_EQ(recent.GetMenuItemCount(), 2U);
    EXPECT_EQ(FromWx(recent.FindItemByPosition(0)->GetItemLabelText()), PathToText(demo));
    EXPECT_EQ(FromWx(recent.FindItemByPosition(1)->GetItemLabelText()), "/opened elsewhere");
    TdfSettings next;
    next.Load();
    EXPECT_EQ(next.GetRecentObjects(), (std::vector<Path>{demo, "/opened elsewhere"}));
}

TEST_F(MainWindow, OnlyExitRemembersTheMediaViewsPlaceAndSize)
{
    Choose(menu::New, "Demo");
    Choose(menu::MediaView);
    prompts.messages.clear();
    // The rectangle is made up and unlike any the view really has. As long as it is still stored,
    // nobody has written the view's true place over it.
    const WindowRect mark{1, 2, 3, 4};
    Use<TdfSettings>().SetTmmValues(mark);
    // Answered No, so that the program goes on.
    frame->Close();
    Settle();
    EXPECT_THAT(prompts.messages, ElementsAre("Close it and discard changes ?"));
    EXPECT_EQ(Use<TdfSettings>().GetTmmValues(), mark) << "closing the window";
    // Exit stores the place before it asks whether to discard the changes, so the stored rectangle
    // differs although the answer is No and the window stays.
    Choose(menu::MediaExit);
    EXPECT_THAT(prompts.messages, ElementsAre("Close it and discard changes ?", "Close it and discard changes ?"));
    EXPECT_NE(Use<TdfSettings>().GetTmmValues(), mark) << "Exit";
    EXPECT_TRUE(frame->IsShown());
}

// Runs through the file commands in three states: without a package, with a saved one and with a
// modified one. `alone` records for each box whether it belongs to no window, which is what
// separates these boxes from the plain warnings.
TEST_F(MainWindow, TheFileCommandsAskTheirNamesAndQuestionsInBoxesOfTheirOwn)
{
    const auto forget = [&] {
        prompts.messages.clear();
        prompts.captions.clear();
        prompts.alone.clear();
        prompts.requests.clear();
    };
    for (const int id : {menu::SaveAs, menu::PackAs, menu::UnpackAs, menu::Export}) {
        prompts.messages.clear();
        Choose(id);
        EXPECT_THAT(prompts.messages, ElementsAre("Open a TALVOOBJECT before!")) << id;
    }
    Choose(menu::New, "Demo");
    Choose(menu::Save);
    // No text is queued, so each name prompt is turned down. The command must then end after that
    // one box, without a second question and without a change to the open package.
    for (const auto& [id, caption] : {std::pair{menu::SaveAs, "Save As"},
                                      {menu::PackAs, "Pack As"},
                                      {menu::UnpackAs, "Unpack As"},
                                      {menu::New, "New"}}) {
        forget();
        Choose(id);
        EXPECT_THAT(prompts.messages, ElementsAre("Insert REVARIZEVE Object Name:")) << caption;
        EXPECT_THAT(prompts.captions, ElementsAre(caption));
        EXPECT_THAT(prompts.alone, ElementsAre(true)) << caption;
        EXPECT_EQ(Labels().at(0), "Demo") << caption;
    }
    forget();
    // The name "Demo" is taken by the open package's own folder. The command asks for the name
    // first and then about the existing object; Cancel ends it there.
    prompts.answers = {Answer::Cancel};
    Choose(menu::New, "Demo");
    EXPECT_THAT(prompts.captions, ElementsAre("New", "Message"));
    EXPECT_THAT(prompts.alone, ElementsAre(true, true)) << "the question on a name that is taken";

    Choose(menu::SaveAs, "Copy");
    EXPECT_EQ(Labels().at(0), "Copy");
    EXPECT_FALSE(frame->GetPackage().IsModified());
    // Remembers where the package lives. Export writes a copy elsewhere, and afterwards the
    // package must still belong to its old folder.
    const Path home = frame->GetPackage().GetFolder();
    const Path exported = TdfSettings::GetTdfPath() / "export" / "Copy.tdf";
    // Set by hand so that the flag has something to lose: after the export it must be cleared
    // again.
    frame->GetPackage().SetModified();
    forget();
    prompts.answers = {Answer::Yes};
    Choose(menu::Export);
    EXPECT_THAT(prompts.messages,
                ElementsAre("Do you want to export the REVARIZEVE object to:\n   " + PathToText(exported),
                            "Created export directory: " + PathToText(exported), HasSubstr("Copy")));
    EXPECT_THAT(prompts.captions, ElementsAre("Export to DataBase", "Message", testing::_));
    EXPECT_THAT(prompts.alone, ElementsAre(true, true, testing::_));
    EXPECT_TRUE(FileExists(exported / "Copy.tdf"));
    EXPECT_EQ(frame->GetPackage().GetFolder(), home);
    EXPECT_FALSE(frame->GetPackage().IsModified());

    frame->GetPackage().SetModified();
    forget();
    // With unsaved changes, Import asks before it lets the user browse. The unanswered question
    // means No, so no folder is requested.
    Choose(menu::Import);
    EXPECT_THAT(prompts.messages, ElementsAre("The REVARIZEVE object has been modified !"));
    EXPECT_THAT(prompts.captions, ElementsAre("Import from DB in any way?"));
    EXPECT_THAT(prompts.alone, ElementsAre(true));
    EXPECT_THAT(prompts.requests, ElementsAre()) << "No ends the command";

    // A header-only package is not exported, and nothing is said.
    Choose(menu::Save);
    ReopenAsHeaderOnly();
    forget();
    Choose(menu::Export);
    EXPECT_THAT(prompts.messages, ElementsAre());
}

/// Save As, Pack As and Unpack As go on with the same package under its new name: only the root's label changes.
TEST_F(MainWindow, ACopyUnderAnotherNameKeepsTheTreeAsTheUserLeftIt)
{
    Choose(menu::New, "Demo");
    Drop("a.txt");
    Drop("song.mp3");
    TDFTreeCtrl& tree = frame->GetTree();
    // Looks the node up by its current label each time, since ids taken before a command need not
    // survive it.
    const auto node = [&](const std::string& label) {
        const std::vector<std::string> labels = Labels();
        return Nodes().at(std::ranges::find(labels, label) - labels.begin());
    };
    // One category is closed and one stays open, and a recording is selected. A tree that had been
    // filled anew would lose at least one of these three, which is how the loop below notices it.
    tree.Collapse(node("Documents"));
    Select("song.mp3");
    for (const auto& [id, name, status] : {std::tuple{menu::SaveAs, "Copy", "FULL OBJECT"},
                                           {menu::PackAs, "Packed", "PACKED"},
                                           {menu::UnpackAs, "Plain", "FULL OBJECT"}}) {
        // Each round starts from a modified package, so the cleared flag at its end shows that
        // writing the copy also counts as saving the package that goes on under the new name.
        frame->GetPackage().SetModified();
        Choose(id, name);
        EXPECT_EQ(Labels().at(0), name);
        EXPECT_FALSE(tree.IsExpanded(node("Documents"))) << name;
        EXPECT_TRUE(tree.IsExpanded(node("Audio"))) << name;
        ASSERT_TRUE(tree.GetSelectedItem().IsOk()) << name;
        // The selection is read through the node's item and not its label, so it must still lead
        // to the same recording in the package.
        EXPECT_EQ(tree.NodeAt(tree.GetSelectedItem()).item->GetName(), "song.mp3") << name;
        EXPECT_FALSE(frame->GetPackage().IsModified()) << name;
        EXPECT_EQ(Status(), status) << name;
    }
}

TEST_F(MainWindow, ANewPackageTakesTheNameOfAnotherOnlyWhenTheUserSaysSo)
{
    // A folder of that name holds it, even an empty one.
    ASSERT_TRUE(EnsurePath(TalvoFile::FolderFor("Taken")));
    const std::string question = "This object already exists! Do you want to overwrite it?";

    // Cancel ends the command, so no package is made and the tree stays empty.
    prompts.texts = {"Taken"};
    prompts.answers = {Answer::Cancel};
    Choose(menu::New);
    EXPECT_THAT(Labels(), ElementsAre());

    // No leads back to the name prompt: the first typed name is refused, the second is taken
    // without a question because nothing bears it.
    prompts.texts = {"Taken", "Free"};
    prompts.answers = {Answer::No};
    Choose(menu::New);
    EXPECT_EQ(Labels().at(0), "Free");

    prompts.texts = {"Taken"};
    // Two answers are needed: "Free" was never saved, so one question is about dropping it and the
    // other about the name that is taken. The latter has then been asked once in each of the three
    // attempts.
    prompts.answers = {Answer::Yes, Answer::Yes};
    Choose(menu::New);
    EXPECT_EQ(Labels().at(0), "Taken");
    EXPECT_EQ(std::ranges::count(prompts.messages, question), 3);

    // A name with a folder in it is asked about by its last part; such a name makes no package.
    Choose(menu::Save);
    // Both kinds of slash count as a folder separator. The last part, "Taken", is what the
    // question is about, and Yes leads on to the refusal because no package can bear the whole
    // typed name. The package was saved before the loop, so no question about lost changes mixes
    // in.
    for (const char* typed : {"sub/Taken", "sub\\Taken"}) {
        prompts.StartOver(Answer::Yes);
        prompts.texts = {typed};
        Choose(menu::New);
        EXPECT_THAT(prompts.messages, ElementsAre("Insert REVARIZEVE Object Name:", question,
                                                  "Cannot create the object \"" + std::string(typed) + "\""));
        EXPECT_EQ(Labels().at(0), "Taken");
    }
}

TEST_F(MainWindow, OpenAndImportChooseTheirFolderInABrowsingWindow)
{
    // No path is queued, so both browsing windows are left without a choice. That is enough to
    // record what each of them was asked to show, and it leaves no package open.
    Choose(menu::Open);
    Choose(menu::Import);
    ASSERT_EQ(prompts.requests.size(), 2);
    // Open starts in the storage directory without its closing slash.
    const std::string storage = PathToText(TdfSettings::GetTdfPath());
    // The storage directory ends with a slash, without which the substring below would cut off a
    // letter of the folder's name.
    ASSERT_TRUE(storage.ends_with('/'));
    for (const auto& [request, message, folder] :
         {std::tuple{prompts.requests[0], "Open REVARIZEVE Object",
                     PathFromText(storage.substr(0, storage.size() - 1))},
          std::tuple{prompts.requests[1], "Import REVARIZEVE Object from the DataBase",
                     TdfSettings::GetTdfPath() / "import"}}) {
        EXPECT_EQ(request.title, "Browsing");
        EXPECT_EQ(request.message, message);
        EXPECT_EQ(request.folder, folder);
        EXPECT_TRUE(request.bare) << "made with no style flags";
    }
    EXPECT_THAT(Labels(), ElementsAre());
}

// A damaged package is still refused, but the user hears of it once, from the command, and the open package stays.
TEST_F(MainWindow, OpenAndImportOfAPackageThatCannotBeLoadedSayOnlyThatTheObjectIsNotFound)
{
    // The open package is saved first, so neither command has unsaved changes to ask about and the
    // refusal is the only message.
    Choose(menu::New, "Demo");
    Choose(menu::Save);
    const Path demo = frame->GetPackage().GetFolder();
    ASSERT_TRUE(FileExists(demo / "Demo.tdf"));
    const TemporaryFolder copies;
    std::filesystem::copy(demo, copies / "Spoilt.tdf", std::filesystem::copy_options::recursive);
    ASSERT_TRUE(WriteFile(copies / "Spoilt.tdf" / "Demo.tdf", "no header at all\n"));
    // One folder exists but its header cannot be read, the other does not exist. Both commands
    // must give the same single warning for both and keep "Demo" open.
    for (const Path& folder : {copies / "Spoilt.tdf", copies / "Missing.tdf"}) {
        for (const int command : {menu::Open, menu::Import}) {
            prompts.StartOver();
            prompts.paths = {folder};
            Choose(command);
            EXPECT_THAT(prompts.messages, ElementsAre("Object not found")) << folder << " " << command;
            EXPECT_THAT(prompts.captions, ElementsAre("Error!"));
            EXPECT_THAT(prompts.icons, ElementsAre(Icon::Warning));
            EXPECT_THAT(prompts.alone, ElementsAre(false));
            EXPECT_EQ(frame->GetPackage().GetFolder(), demo);
        }
    }
}

// A timing of the symbolic score opens the full score and starts its execution there, which a score without a
// metronome mark refuses.
TEST_F(MainWindow, ATimingRunsItsPerformanceInTheScoreItOpens)
{
    Choose(menu::New, "Demo");
    Choose(menu::Save);
    ExecKF& timing = frame->GetPackage().Add(std::make_unique<ExecKF>("Timing"));
    timing.descriptorPending = false;
    frame->GetTree().RequestRefill();
    Settle();
    // The performance sits in the package like any other item, and the messages so far are
    // dropped, so that what follows comes from opening it alone.
    prompts.messages.clear();
    Choose("Timing", menu::ItemOpen);
    ASSERT_EQ(Views().GetFrames().size(), 1);
    // The full score is view 0, while the parts are counted from 1. The window stays open although
    // the execution was refused.
    EXPECT_EQ(Views().GetCurrentFrame()->GetCanvas().GetView().CurPartView, 0);
    EXPECT_THAT(prompts.messages, ElementsAre("Metronome not present: impossible to continue!"));
}

// In the media view a timed score keeps its place: the steps through it and the position slider stay off while the
// play button offers to pause.
TEST_F(MainWindow, ATimingInTheMediaViewTakesAwayTheStepsAndThePosition)
{
    TemporaryFolder copy;
    OpenExampleInMediaView(copy);
    ExecKF& timing = frame->GetPackage().Add(std::make_unique<ExecKF>("Timing"));
    timing.descriptorPending = false;
    frame->GetTree().RequestRefill();
    Settle();
    TMMCanvas& view = frame->GetMediaCanvas();
    Choose("Timing", menu::ItemOpen);
    Settle();
    ASSERT_EQ(view.GetContentMode(), ContentMode::Score);
    // Number 12 is the position slider, the others are the buttons that step through what is
    // shown.
    for (const int control : {1, 2, 3, 4, 5, 6, 12})
        EXPECT_FALSE(view.FindControl(control)->IsEnabled()) << control;
    // State 1 is the one in which the play button offers the pause.
    EXPECT_EQ(view.GetPlayState(), 1);
}

TEST_F(MainWindow, APartOpensByItsNumberWhateverIsHiddenAndAFailedLoadLeavesItOpen)
{
    Choose(menu::New, "Demo");
    CurPartitura().AddNewSpartito(1, 1, "Viola");
    Choose(menu::Save);
    // Hiding the first part leaves "Viola" as the second node of its category, yet its number is
    // still 2. The view opened from it must go by that number and not by the place in the tree.
    Choose("Single Part", menu::ItemHideShow);
    EXPECT_THAT(Labels(), Not(Contains("Single Part")));
    Choose(frame->GetPackage().GetSymbolicScore(2)->GetName().c_str(), menu::ItemOpen);
    ASSERT_EQ(Views().GetFrames().size(), 1);
    EXPECT_EQ(Views().GetCurrentFrame()->GetCanvas().GetView().CurPartView, 2);

    prompts.answers = {Answer::Yes, Answer::Yes};
    // The temporary folder holds no package. The failed load is reported, and the score window of
    // the package that was already open stays.
    prompts.paths = {GetTempDir()};
    Choose(menu::Open);
    EXPECT_EQ(prompts.messages.back(), "Object not found");
    EXPECT_EQ(Views().GetFrames().size(), 1);

    // Closing the package in earnest takes its score windows along and empties the tree.
    Choose(menu::Close);
    EXPECT_THAT(Views().GetFrames(), ElementsAre());
    EXPECT_THAT(Labels(), ElementsAre());
}

TEST_F(MainWindow, SaveWorkspaceAlsoKeepsWhereTheScoreWindowIs)
{
    Choose(menu::New, "Demo");
    Choose("Main Score", menu::ItemOpen);
    ASSERT_EQ(Views().GetFrames().size(), 1U);
    // Where the window manager puts the window is known only once it has framed it.
    AwaitFrame(*Views().GetCurrentFrame());
    // An impossible rectangle is stored first. If the command left out the score window, this one
    // would still be there afterwards.
    Use<WorkSpace>().SetWindowRect(kScoreWindowName, {-1, -1, 1, 1});
    // The windows are read as the command finds them: on a busy machine the window manager may still move or
    // size them while the events after the command are handled.
    const wxFrame& score = *Views().GetCurrentFrame();
    // The score window is stored by its outer position and its inner size, unlike the main window,
    // whose outer width is compared below.
    const WindowRect expected{score.GetPosition().x, score.GetPosition().y, score.GetClientSize().x,
                              score.GetClientSize().y};
    const int mainWidth = frame->GetSize().x;
    Choose(menu::SaveWorkspace);
    EXPECT_EQ(Use<WorkSpace>().GetWindowRect(kScoreWindowName), expected);
    // A newly loaded workspace shows that the rectangles reached the file and not just the object
    // in memory.
    WorkSpace saved;
    saved.Load();
    EXPECT_EQ(saved.GetWindowRect(kScoreWindowName), expected);
    EXPECT_EQ(saved.GetWindowRect(kMainWindowName)->w, mainWidth);
    Choose(menu::Close);
}

/// "Open..." hands the one selected node to the tree whatever it is; on a category nothing opens, and the media view's
/// slider is made ready for an item as for any other.
TEST_F(MainWindow, OpenOnACategoryOpensNothingButReadiesTheMediaView)
{
    const TemporaryFolder copy;
    OpenExampleInMediaView(copy);
    prompts.paths = {copy / "ode-to-joy.tdf"};
    // The slider is found by its window name within the media view, as the view has no accessor
    // for it.
    const auto* slider = static_cast<wxSlider*>(wxWindow::FindWindowByName("position", &frame->GetMediaCanvas()));
    ASSERT_NE(slider, nullptr);
    Choose("Main Score", menu::ItemOpen);
    ASSERT_EQ(frame->GetMediaCanvas().GetContentMode(), ContentMode::Score);
    // A score counts its measures from 1, so the lowest value tells whether the slider belongs to
    // a score or to something played by time, which starts at 0.
    ASSERT_EQ(slider->GetMin(), 1) << "the measures of the score";
    const std::size_t frames = Views().GetFrames().size();
    // A category has no item to open, yet the slider is reset to the general range as for one. The
    // score that was shown stays, and no further window appears.
    Choose("Symbolic", menu::ItemOpen);
    EXPECT_EQ(slider->GetMin(), 0);
    EXPECT_EQ(slider->GetMax(), TDFTreeCtrl::kMediaSlideRange);
    EXPECT_EQ(frame->GetMediaCanvas().GetContentMode(), ContentMode::Score) << "what is shown stays";
    EXPECT_EQ(Views().GetFrames().size(), frames);
    EXPECT_THAT(prompts.messages, ElementsAre());
    Choose(menu::MediaClose);
    Choose(menu::MediaMediaView);
}

// The setting chooses the program for scores. With 1, the value of an outside editor, no view
// opens in this program; with the value of its own editor the same command opens one.
TEST_F(MainWindow, TheTreeOpensAScoreOnlyWhenTheSettingsNameThisProgramsEditor)
{
    Choose(menu::New, "Demo");
    Use<TdfSettings>().defaultEditor = 1;
    Choose("Main Score", menu::ItemOpen);
    EXPECT_THAT(Views().GetFrames(), ElementsAre());
    Use<TdfSettings>().defaultEditor = TdfSettings::kOwnScoreEditor;
    Choose("Main Score", menu::ItemOpen);
    EXPECT_EQ(Views().GetFrames().size(), 1);
}

// Follows two documents through moving, deleting and hiding, and reads the tree after each step.
TEST_F(MainWindow, TheTreeFollowsAddingMovingHidingAndDeleting)
{
    NewPackageOfTwoDocuments();
    Choose("b.txt", menu::ItemMoveUp);
    const std::vector<std::string> moved = Labels();
    EXPECT_THAT(std::vector(moved.end() - 4, moved.end()), ElementsAre("Documents", "b.txt", "a.txt", "Images"));
    // The selection stays on the second node, which now shows the other item.
    std::vector<std::string> selected;
    for (const wxTreeItemId& node : Nodes())
        if (frame->GetTree().IsSelected(node))
            selected.push_back(FromWx(frame->GetTree().GetItemText(node)));
    EXPECT_THAT(selected, ElementsAre("a.txt"));

    // A category stays, but deleting it counts as a change.
    Choose(menu::Save);
    // The answer is Yes, but a category cannot be removed and its items are not removed in its
    // place. The package was saved just before, so the change flag comes from this command.
    prompts.answers = {Answer::Yes};
    Choose("Documents", menu::ItemDelete);
    EXPECT_TRUE(frame->GetPackage().IsModified());
    EXPECT_THAT(Labels(), testing::AllOf(Contains("Documents"), Contains("a.txt")));

    prompts.answers = {Answer::Yes};
    Choose("a.txt", menu::ItemDelete);
    // "b.txt" was the last visible document, so hiding it takes the whole category out of the
    // tree.
    Choose("b.txt", menu::ItemHideShow);
    EXPECT_THAT(Labels(), Not(Contains("Documents")));
    // Check only sets the mark on the entry and sends no event. The command is sent separately and
    // reads the mark, so both lines are needed, in this order.
    frame->GetMenuBar()->Check(menu::ShowHidden, true);
    Choose(menu::ShowHidden);
    // The hidden document comes back, the deleted one does not: deletion removes it from the
    // package, while hiding leaves it there.
    EXPECT_THAT(Labels(), testing::AllOf(Contains("b.txt"), Not(Contains("a.txt"))));
}

// A category hides everything below it and an item hides just itself. On the root the command
// counts as handled but changes nothing.
TEST_F(MainWindow, HideShowOnATreeNodeKeepsToItsCategoryAndLeavesTheRootAlone)
{
    NewPackageOfTwoDocuments();
    Drop("take.wav");
    TDFTreeCtrl& tree = frame->GetTree();
    const auto node = [&](const std::string& label) {
        const std::vector<std::string> labels = Labels();
        return Nodes().at(std::ranges::find(labels, label) - labels.begin());
    };
    const std::vector<std::string> all = Labels();
    EXPECT_TRUE(tree.HideShow(tree.GetRootItem()));
    EXPECT_EQ(Labels(), all);

    EXPECT_TRUE(tree.HideShow(node("Documents")));
    EXPECT_THAT(Labels(), AllOf(Not(Contains("Documents")), Not(Contains("a.txt")), Contains("take.wav")));

    // While hidden items are shown, a category with every item hidden shows them all again; a record turns over.
    tree.SetShowHidden(true);
    EXPECT_TRUE(tree.HideShow(node("Documents")));
    EXPECT_TRUE(tree.HideShow(node("take.wav")));
    Settle();
    // Read from the items themselves and not from the tree, because with hidden items shown the
    // tree lists both sorts.
    std::vector<std::string> visible;
    for (const TDFTreeItemData* item : frame->GetPackage().GetItems())
        if (item->visible)
            visible.push_back(item->GetName());
    EXPECT_THAT(visible, AllOf(Contains("a.txt"), Contains("b.txt"), Not(Contains("take.wav"))));
}

TEST_F(MainWindow, APartLeftOutOfTheFullScoreIsMarkedByItsNumber)
{
    Choose(menu::New, "Demo");
    // Adds a second part, which is item number 2 of the symbolic scores once the package is saved;
    // number 0 is the main score and number 1 the single part.
    CurPartitura().AddNewSpartito(1, 1, "Viola");
    Choose(menu::Save);
    ASSERT_NE(frame->GetPackage().GetSymbolicScore(2), nullptr);
    Settle();
    // Read as the tree stands, before any refill: the mark shows at once.
    const auto images = [&] {
        const TDFTreeCtrl& tree = frame->GetTree();
        std::vector<int> shown;
        wxTreeItemIdValue cursor;
        for (wxTreeItemId node = tree.GetFirstChild(FindTreeItemByText(tree, tree.GetRootItem(), "Symbolic"), cursor);
             node.IsOk(); node = tree.GetNextSibling(node))
            shown.push_back(tree.GetItemImage(node));
        return shown;
    };
    // Picture 11 is that of a score, 29 that of a hidden part and 30 that of a file that is not
    // there.
    EXPECT_THAT(images(), ElementsAre(11, 11, 11));
    frame->GetTree().MarkPartHidden(2);
    // No part has the number 9, and the call leaves the nodes as they are.
    frame->GetTree().MarkPartHidden(9);
    EXPECT_THAT(images(), ElementsAre(11, 11, 29));
    Settle();
    EXPECT_THAT(images(), ElementsAre(11, 11, 29)) << "a refill keeps the mark";
    frame->GetTree().MarkPartShown(2);
    EXPECT_THAT(images(), ElementsAre(11, 11, 11));

    // The marks are the pictures of a hidden part and of a score, also for a part whose file has gone; the next fill
    // shows such a part with the error icon again once it is shown.
    frame->GetPackage().GetSymbolicScore(1)->available = false;
    frame->GetTree().FillTree(frame->GetPackage());
    EXPECT_THAT(images(), ElementsAre(11, 30, 11));
    frame->GetTree().MarkPartHidden(1);
    EXPECT_THAT(images(), ElementsAre(11, 29, 11));
    Settle();
    EXPECT_THAT(images(), ElementsAre(11, 29, 11));
    frame->GetTree().MarkPartShown(1);
    EXPECT_THAT(images(), ElementsAre(11, 11, 11));
    Settle();
    EXPECT_THAT(images(), ElementsAre(11, 30, 11));
}

TEST_F(MainWindow, NewAndImportOnATreeNodeKeepToWhatTheNodeIs)
{
    Choose(menu::New, "Demo");
    Drop("a.txt");
    Choose(menu::Save);
    TDFTreeCtrl& tree = frame->GetTree();
    const auto node = [&](const std::string& label) {
        const std::vector<std::string> labels = Labels();
        return Nodes().at(std::ranges::find(labels, label) - labels.begin());
    };
    // An item is no place for a new one, so the call is refused before it counts as a change. The
    // package was saved shortly before, which makes the clear flag meaningful.
    EXPECT_FALSE(tree.NewItem(node("a.txt")));
    EXPECT_FALSE(frame->GetPackage().IsModified());
    // A prompt turned down still counts as a change, as on the root and a category without entries.
    for (const char* label : {"Audio", "Demo", "Symbolic"}) {
        // Saved in each round, so the flag checked below belongs to this one node. No name is
        // queued, so nothing is created on "Audio".
        Choose(menu::Save);
        EXPECT_TRUE(tree.NewItem(node(label))) << label;
        EXPECT_TRUE(frame->GetPackage().IsModified()) << label;
    }
    EXPECT_THAT(prompts.captions, Contains("New Audio"));

    // Importing score images on any other node, an item's too, only counts as a change.
    Choose(menu::Save);
    // The requests are compared by their number before and after: on a document the call asks for
    // no folder, on "Score Images" for one.
    const std::size_t asked = prompts.requests.size();
    frame->GetTree().ImportScoreImagesAt(node("a.txt"));
    EXPECT_TRUE(frame->GetPackage().IsModified());
    EXPECT_EQ(prompts.requests.size(), asked);
    frame->GetTree().ImportScoreImagesAt(node("Score Images"));
    EXPECT_EQ(prompts.requests.size(), asked + 1);
}

TEST_F(MainWindow, AComponentWhoseFileHasGoneIsMarkedInTheTreeWhenItIsOpened)
{
    Choose(menu::New, "Demo");
    Drop("take.wav");
    // Returns the picture number for the wanted state of the node, the normal one unless told
    // otherwise.
    const auto image = [&](wxTreeItemIcon which = wxTreeItemIcon_Normal) {
        const std::vector<std::string> labels = Labels();
        return frame->GetTree().GetItemImage(Nodes().at(std::ranges::find(labels, "take.wav") - labels.begin()), which);
    };
    const int present = image();
    // The file goes behind the program's back, so the tree still shows the ordinary picture until
    // someone tries to open the item.
    ASSERT_TRUE(std::filesystem::remove(frame->GetPackage().GetFolder() / "take.wav"));
    Choose("take.wav", menu::ItemOpen);
    EXPECT_THAT(prompts.messages, Contains("Sorry! the component:\ntake.wav\nis not available."));
    // The missing-file picture, whether the item is selected or not.
    const int missing = image();
    EXPECT_NE(missing, present);
    EXPECT_EQ(missing, 30);
    EXPECT_EQ(image(wxTreeItemIcon_Selected), 30);
    // A complete fill must not bring the ordinary picture back while the file is missing.
    frame->GetTree().FillTree(frame->GetPackage());
    EXPECT_EQ(image(), missing);
}

TEST_F(MainWindow, HiddenRecordsAndScoresComeBackInTheirPlaces)
{
    // Hides a record that stands for its whole category, a record within a category and the main
    // score, then brings them back, hides them again and checks that each returns to its place in
    // the usual order.
    Choose(menu::New, "Demo");
    frame->GetPackage().Add(std::make_unique<TDFClassificationR>(TDFClassificationR::ForLanguage("Italian")));
    frame->GetTree().RequestRefill();
    // "Italian" is the only classification, so hiding it also removes "Classification", while
    // "Symbolic" keeps its single part and stays.
    for (const char* node : {"Identification", "Italian", "Main Score"})
        Choose(node, menu::ItemHideShow);
    EXPECT_THAT(Labels(),
                ElementsAre("Demo", "Groups", "Printing", "Symbolic", "Single Part", "Score Images", "Other Scores",
                            "Audio", "Video", "Lyrics", "Performance", "Documents", "Images"));

    frame->GetMenuBar()->Check(menu::ShowHidden, true);
    Choose(menu::ShowHidden);
    const std::vector<std::string> shown = Labels();
    // The first eight labels cover the three returned nodes and their neighbours; what follows
    // them is not compared.
    EXPECT_THAT(std::vector(shown.begin(), shown.begin() + 8),
                ElementsAre("Demo", "Identification", "Classification", "Italian", "Groups", "Printing", "Symbolic",
                            "Main Score"));

    frame->GetMenuBar()->Check(menu::ShowHidden, false);
    Choose(menu::ShowHidden);
    EXPECT_THAT(Labels(),
                AllOf(Not(Contains("Classification")), Not(Contains("Identification")), Not(Contains("Main Score"))));

    // Expand All opens again what Collapse All closed, and so it stays through a refill.
    Choose(menu::CollapseAll);
    Choose(menu::ExpandAll);
    Drop("a.txt");
    std::vector<std::string> closed;
    // Collects nodes that have children but are closed. The list must be empty after the drop,
    // although the drop changed the tree once more.
    for (const wxTreeItemId& node : Nodes())
        if (frame->GetTree().ItemHasChildren(node) && !frame->GetTree().IsExpanded(node))
            closed.push_back(FromWx(frame->GetTree().GetItemText(node)));
    EXPECT_THAT(closed, ElementsAre());
}

TEST_F(MainWindow, TheCommandsForOneNodeAndForSeveralKeepToTheirOwn)
{
    NewPackageOfTwoDocuments();
    // Selecting a second node adds it to the selection, because the tree allows several; Select
    // alone would clear the first one.
    const auto selectBoth = [&] {
        Select("a.txt");
        const std::vector<std::string> labels = Labels();
        frame->GetTree().SelectItem(Nodes().at(std::ranges::find(labels, "b.txt") - labels.begin()));
    };

    // Each entry of the menu for several nodes asks, or acts, only while several are selected.
    prompts.messages.clear();
    prompts.answers = {Answer::Yes};
    // With one node selected, the delete command for several still asks its question but then
    // removes nothing, in spite of the Yes. The hide command for several does nothing and says
    // nothing.
    Choose("a.txt", menu::ItemsDelete);
    Choose("a.txt", menu::ItemsHideShow);
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("remove the components")));
    EXPECT_THAT(Labels(), AllOf(Contains("a.txt"), Contains("b.txt")));
    EXPECT_TRUE(frame->GetPackage().GetItems().back()->visible);

    // The one selected node is the node itself, on which the tree's own operations work.
    Select("a.txt");
    TDFTreeCtrl& tree = frame->GetTree();
    // GetSelectedItem gives a valid node only when exactly one is selected. With none or two it is
    // invalid, which is how the commands for one node know to keep away.
    const wxTreeItemId selected = tree.GetSelectedItem();
    EXPECT_EQ(selected, FindTreeItemByText(tree, tree.GetRootItem(), "a.txt"));
    EXPECT_EQ(tree.NodeAt(selected).item, frame->GetPackage().GetItemsOfKind(ItemKind::Document).at(0));
    tree.UnselectAll();
    EXPECT_FALSE(tree.GetSelectedItem().IsOk()) << "nothing selected";
    Select("a.txt");
    selectBoth();
    EXPECT_FALSE(tree.GetSelectedItem().IsOk()) << "two nodes are no one node";
    // The entries for one node leave several alone.
    prompts.answers = {Answer::Yes};
    Choose(menu::ItemDelete);
    Choose(menu::ItemHideShow);
    EXPECT_THAT(Labels(), AllOf(Contains("a.txt"), Contains("b.txt")));

    // Both documents are hidden by the command for several, and their category, now empty of
    // visible items, goes with them.
    selectBoth();
    Choose(menu::ItemsHideShow);
    EXPECT_THAT(Labels(), Not(Contains("Documents")));

    // "New..." and "Add..." on the package's root make nothing, and a rename counts as a change as soon as it starts.
    for (const int id : {menu::ItemNew, menu::ItemAdd, menu::ItemRename}) {
        // Saving first clears the flag for each of the three commands. The rename has to run on an
        // item, since the root takes no new name.
        Choose(menu::Save);
        Choose(id == menu::ItemRename ? "Main Score" : "Demo", id);
        EXPECT_TRUE(frame->GetPackage().IsModified()) << id;
        // Ends a label edit that the rename started and discards its text, so that the next step
        // does not meet an open edit field.
        frame->GetTree().EndEditLabel(frame->GetTree().GetFocusedItem(), true);
    }
    EXPECT_THAT(Labels(), Contains("Main Score"));
}

TEST_F(MainWindow, ReturnOnSeveralNodesOpensNothing)
{
    Choose(menu::New, "Demo");
    // Runs the same two-node selection with and without Shift, as the two mean different things
    // for one node.
    for (const bool shift : {true, false}) {
        Select("Single Part");
        const std::vector<std::string> labels = Labels();
        frame->GetTree().SelectItem(Nodes().at(std::ranges::find(labels, "Main Score") - labels.begin()));
        // As the toolkit delivers a key: the character follows unless the key press was taken.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_RETURN;
        key.m_shiftDown = shift;
        key.SetEventObject(&frame->GetTree());
        // ProcessEvent tells whether the press was taken. Only an untaken press is followed by the
        // character event, just as with a real key.
        if (!frame->GetTree().GetEventHandler()->ProcessEvent(key)) {
            key.SetEventType(wxEVT_CHAR);
            frame->GetTree().GetEventHandler()->ProcessEvent(key);
        }
        // The release is sent in either case. It is the event on which the tree acts for Return,
        // so a test that stopped at the press would prove little.
        key.SetEventType(wxEVT_KEY_UP);
        frame->GetTree().GetEventHandler()->ProcessEvent(key);
        Settle();
        EXPECT_THAT(Views().GetFrames(), ElementsAre()) << shift;
    }
}

/// A tree that records its pop-up menus instead of showing them.
class RecordingTree : public TDFTreeCtrl {
public:
    /// One line a menu: where it opened, then its entries, checked ones with "*".
    std::vector<std::string> shown;
    // Run once while the next menu is open, which lets a test click in that moment.
    std::function<void()> whileOpen;

protected:
    // Called in place of the real pop-up, which would wait for a user. The entries are read here
    // because the menu need not outlive the call, and true reports the menu as shown.
    bool DoPopupMenu(wxMenu* menu, int x, int y) override
    {
        std::string line = std::to_string(x) + "," + std::to_string(y) + ":";
        for (const wxMenuItem* entry : menu->GetMenuItems())
            line += FromWx(entry->GetItemLabelText()) + (entry->IsCheckable() && entry->IsChecked() ? "*" : "") + "|";
        shown.push_back(line);
        // The exchange empties the hook before running it. If the hook leads to another menu, this
        // function does not run it a second time.
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
        return true;
    }
};

// Searches depth first like FindTreeItemByText but also looks at the starting node, so a test can
// find the root by its label. A label that is nowhere gives an invalid id, which callers check
// with IsOk. The tree must not be empty when no starting node is given.
wxTreeItemId NodeLabelled(const wxTreeCtrl& tree, const std::string& label, wxTreeItemId from = {})
{
    from = from.IsOk() ? from : tree.GetRootItem();
    if (FromWx(tree.GetItemText(from)) == label)
        return from;
    wxTreeItemIdValue cursor;
    for (wxTreeItemId child = tree.GetFirstChild(from, cursor); child.IsOk(); child = tree.GetNextSibling(child)) {
        if (const wxTreeItemId found = NodeLabelled(tree, label, child); found.IsOk())
            return found;
    }
    return {};
}

/// Where the mouse points at a node's label.
wxPoint PointAt(const wxTreeCtrl& tree, const std::string& label)
{
    // Asks for the rectangle of the label alone. The call fails for a node that is not visible,
    // for example below a closed category, hence the check. The point lies two pixels into the
    // label at half its height: a label at x 40, y 100 and 20 high gives 42, 110.
    wxRect shown;
    EXPECT_TRUE(tree.GetBoundingRect(NodeLabelled(tree, label), shown, true)) << label;
    return shown.GetPosition() + wxPoint(2, shown.height / 2);
}

// Delivers the mouse event directly to the tree's handlers, so neither the real pointer nor the
// window that has the focus plays a part.
void Press(wxTreeCtrl& tree, wxEventType type, wxPoint where)
{
    wxMouseEvent event(type);
    event.SetPosition(where);
    event.SetEventObject(&tree);
    tree.GetEventHandler()->ProcessEvent(event);
}

// Sends only the release of the key, the event to which the tree answers for Return.
void ReleaseReturn(wxTreeCtrl& tree, bool shift)
{
    wxKeyEvent key(wxEVT_KEY_UP);
    key.m_keyCode = WXK_RETURN;
    key.m_shiftDown = shift;
    key.SetEventObject(&tree);
    tree.GetEventHandler()->ProcessEvent(key);
}

// The result is sorted, so the tests do not depend on the order in which the toolkit reports the
// selected nodes.
std::vector<std::string> SelectedLabels(const wxTreeCtrl& tree)
{
    wxArrayTreeItemIds ids;
    std::vector<std::string> labels;
    for (std::size_t i = 0, count = tree.GetSelections(ids); i < count; ++i)
        labels.push_back(FromWx(tree.GetItemText(ids[i])));
    std::ranges::sort(labels);
    return labels;
}

// First checks the tree class on its own, then the pictures of the nodes in the main window's
// tree.
TEST_F(MainWindow, TheTreeIsMadeByItsClassNameAndPicturesEachNodeByItsKind)
{
    const wxClassInfo* info = wxClassInfo::FindClass("TDFTreeCtrl");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsKindOf(wxCLASSINFO(wxTreeCtrl)));
    // The object is made in two steps: by its class name without a window, then with Create. No id
    // is passed, so the 1000 checked below is the default of the class.
    auto* made = dynamic_cast<TDFTreeCtrl*>(info->CreateObject());
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->Create(frame));
    EXPECT_EQ(made->GetId(), 1000);
    EXPECT_EQ(made->GetImageList()->GetImageCount(), 31);
    for (int image = 0; image < 31; ++image)
        EXPECT_TRUE(made->GetImageList()->GetBitmap(image).IsOk()) << image;
    EXPECT_TRUE(made->IsEmpty());
    made->Destroy();
    // A package file that belongs to no window has no tree, while the one of the main window knows
    // the tree that shows it.
    EXPECT_EQ(TalvoFile().GetTree(), nullptr);
    EXPECT_EQ(frame->GetPackage().GetTree(), static_cast<PackageTree*>(&frame->GetTree()));

    Choose(menu::New, "Demo");
    Drop("take.wav");
    Drop("a.txt");
    Drop("gone.wav");
    Drop("ruska.txt");
    Drop("clip.avi");
    Drop("cover.png");
    frame->GetPackage().Add(std::make_unique<TDFClassificationR>(TDFClassificationR::ForLanguage("Italian")));
    ASSERT_TRUE(std::filesystem::remove(frame->GetPackage().GetFolder() / "gone.wav"));
    // The file was removed just before, and opening the item makes the tree notice it, so that the
    // missing-file picture is part of the comparison.
    Choose("gone.wav", menu::ItemOpen);
    Settle();
    const TDFTreeCtrl& tree = frame->GetTree();
    // The pictures of one node in its normal, selected and expanded state; -1 stands for none. For
    // most rows the selected picture is the next number, but the root keeps 2 and a missing file
    // keeps 30. "Classification" and "Printing" do not change to the open folder 4 when they are
    // expanded.
    struct Case {
        const char* label;
        int image, selected, expanded;
    };
    for (const Case& shown : {Case{"Demo", 2, 2, 4},
                              {"Identification", 27, 28, 4},
                              {"Classification", 15, 16, 15},
                              {"Italian", 9, 10, -1},
                              {"Groups", 13, 14, 4},
                              {"Printing", 25, 26, 25},
                              {"Symbolic", 2, 3, 4},
                              {"Main Score", 11, 12, -1},
                              {"ruska-txt", 0, 1, -1},
                              {"Audio", 2, 3, 4},
                              {"take.wav", 5, 6, -1},
                              {"gone.wav", 30, 30, -1},
                              {"a.txt", 19, 20, -1},
                              {"clip.avi", 7, 8, -1},
                              {"cover.png", 23, 24, -1}}) {
        const wxTreeItemId node = NodeLabelled(tree, shown.label);
        ASSERT_TRUE(node.IsOk()) << shown.label;
        EXPECT_EQ(tree.GetItemImage(node, wxTreeItemIcon_Normal), shown.image) << shown.label;
        EXPECT_EQ(tree.GetItemImage(node, wxTreeItemIcon_Selected), shown.selected) << shown.label;
        EXPECT_EQ(tree.GetItemImage(node, wxTreeItemIcon_Expanded), shown.expanded) << shown.label;
    }
    // A rule file that has just been added has dashes for dots until the tree is filled again.
    frame->GetTree().FillTree(frame->GetPackage());
    EXPECT_TRUE(NodeLabelled(tree, "ruska.txt").IsOk());
}

TEST_F(MainWindow, TheScoreImageImportPutsANodeAtItsPlaceAndTakesASymbolicOneAway)
{
    Choose(menu::New, "Demo");
    Drop("take.wav");
    Settle();
    PackageTree& tree = *frame->GetPackage().GetTree();
    // Inserts a second node for an item that is already shown. Position 1 puts it right behind the
    // first one.
    tree.InsertItemAt(1, *frame->GetPackage().GetSymbolicScore(0));
    TDFTreeItemData& recording = *frame->GetPackage().GetItemsOfKind(ItemKind::Audio).front();
    tree.InsertItemAt(0, recording);
    // Position 9 lies beyond the end and appends. With the insertion at 0 the recording now stands
    // three times in its category, and the two inserted nodes carry the pictures 0 and 1 in place
    // of those of a recording.
    tree.InsertItemAt(9, recording);
    const auto children = [&](const char* category) {
        const TDFTreeCtrl& shown = frame->GetTree();
        std::vector<std::string> nodes;
        wxTreeItemIdValue cursor;
        for (wxTreeItemId node = shown.GetFirstChild(NodeLabelled(shown, category), cursor); node.IsOk();
             node = shown.GetNextSibling(node)) {
            nodes.push_back(FromWx(shown.GetItemText(node)) + " " + std::to_string(shown.GetItemImage(node)) + "/" +
                            std::to_string(shown.GetItemImage(node, wxTreeItemIcon_Selected)));
        }
        return nodes;
    };
    EXPECT_THAT(children("Symbolic"), ElementsAre("Main Score 11/12", "Main Score 11/12", "Single Part 11/12"));
    EXPECT_THAT(children("Audio"), ElementsAre("take.wav 0/1", "take.wav 5/6", "take.wav 0/1"));

    // Takes away the node inserted above. Then only positions 0 and 1 are left, so the next call
    // with 2 finds nothing and changes nothing.
    tree.DeleteSymbolicItem(1);
    tree.DeleteSymbolicItem(2);
    EXPECT_THAT(children("Symbolic"), ElementsAre("Main Score 11/12", "Single Part 11/12"));
    tree.DeleteSymbolicItem(0);
    EXPECT_THAT(children("Symbolic"), ElementsAre("Single Part 11/12"));
}

// Each sort of component has its own picture, and the next one when selected.
TEST_F(MainWindow, EachSortOfItemHasItsOwnPicture)
{
    Choose(menu::New, "Demo");
    // Four sorts come from dropped files, told apart by their extensions, and six are added as
    // objects because they have no single file behind them here.
    for (const char* name : {"song.mp3", "clip.mpg", "notes.pdf", "cover.png"})
        Drop(name);
    frame->GetPackage().Add(std::make_unique<TDFClassificationR>("French"));
    frame->GetPackage().Add(std::make_unique<TDFPrintR>("Opening"));
    frame->GetPackage().Add(std::make_unique<ScoreKF>("Sketch"));
    frame->GetPackage().Add(std::make_unique<LyrKF>("Words"));
    frame->GetPackage().Add(std::make_unique<ExecKF>("Show"));
    frame->GetPackage().Add(std::make_unique<ImgKF>("Pages"));
    frame->GetTree().FillTree(frame->GetPackage());
    const TDFTreeCtrl& tree = frame->GetTree();
    std::vector<std::string> shown;
    for (const char* category : {"Classification", "Printing", "Score Images", "Other Scores", "Audio", "Video",
                                 "Lyrics", "Performance", "Documents", "Images"}) {
        wxTreeItemIdValue cursor;
        // The first child stands for its category; every category in the list must have one, or
        // the test stops with its name.
        const wxTreeItemId node = tree.GetFirstChild(NodeLabelled(tree, category), cursor);
        ASSERT_TRUE(node.IsOk()) << category;
        shown.push_back(std::string(category) + " " + std::to_string(tree.GetItemImage(node)) + "/" +
                        std::to_string(tree.GetItemImage(node, wxTreeItemIcon_Selected)));
    }
    EXPECT_THAT(shown, ElementsAre("Classification 9/10", "Printing 0/1", "Score Images 21/22", "Other Scores 11/12",
                                   "Audio 5/6", "Video 7/8", "Lyrics 0/1", "Performance 0/1", "Documents 19/20",
                                   "Images 23/24"));
}

TEST_F(MainWindow, TheTreeAddsAFileOfEachClassWithItsNodeInItsOpenedCategory)
{
    Choose(menu::New, "Demo");
    TDFTreeCtrl& tree = frame->GetTree();
    // All categories are closed, so the open ones found later were opened by adding a file.
    tree.CollapseAll();
    struct Case {
        // A pointer to the tree's member function that adds files of one class, so one loop can
        // run the same checks over five of them.
        ExtKF* (TDFTreeCtrl::*add)(const Path&);
        const char* file;
        const char* category;
        int image;
    };
    for (const Case& row : {Case{&TDFTreeCtrl::AddDocumentFile, "notes.txt", "Documents", 19},
                            Case{&TDFTreeCtrl::AddVideoFile, "clip.avi", "Video", 7},
                            Case{&TDFTreeCtrl::AddAudioFile, "song.mp3", "Audio", 5},
                            Case{&TDFTreeCtrl::AddScoreFile, "full.sco", "Other Scores", 11},
                            Case{&TDFTreeCtrl::AddBitmapFile, "cover.png", "Images", 23}}) {
        // Clears the change flag in each round; the flag set afterwards is then due to this one
        // file.
        Choose(menu::Save);
        ASSERT_TRUE(WriteFile(GetTempDir() / row.file, "bytes"));
        const ExtKF* added = (tree.*row.add)(GetTempDir() / row.file);
        ASSERT_NE(added, nullptr) << row.file;
        EXPECT_TRUE(frame->GetPackage().IsModified()) << row.file;
        // The file is copied into the package's folder with its content, and the node refers to
        // that copy.
        EXPECT_EQ(ReadFile(frame->GetPackage().GetFolder() / row.file), "bytes");
        Settle();
        const wxTreeItemId node = NodeLabelled(tree, row.file);
        ASSERT_TRUE(node.IsOk()) << row.file;
        EXPECT_EQ(FromWx(tree.GetItemText(tree.GetItemParent(node))), row.category);
        EXPECT_TRUE(tree.IsExpanded(tree.GetItemParent(node))) << row.file;
        EXPECT_EQ(tree.GetItemImage(node), row.image) << row.file;
    }
    // A document that is there already is not added a second time.
    EXPECT_EQ(tree.AddDocumentFile(GetTempDir() / "notes.txt"), nullptr);
    EXPECT_EQ(frame->GetPackage().GetItemsOfKind(ItemKind::Document).size(), 1U);
}

TEST_F(MainWindow, ShowHiddenPutsTheHiddenItemsAfterTheShownOnesAndAHiddenPartAfterTheRuleFile)
{
    Choose(menu::New, "Demo");
    CurPartitura().AddNewSpartito(1, 1, "Viola");
    Choose(menu::Save);
    for (const char* name : {"a.txt", "b.txt", "ruska.txt"})
        Drop(name);
    TDFTreeCtrl& tree = frame->GetTree();
    tree.FillTree(frame->GetPackage());
    const std::string viola = frame->GetPackage().GetSymbolicScore(2)->GetName();
    const auto children = [&](const char* category) {
        Settle();
        std::vector<std::string> labels;
        wxTreeItemIdValue cursor;
        for (wxTreeItemId node = tree.GetFirstChild(NodeLabelled(tree, category), cursor); node.IsOk();
             node = tree.GetNextSibling(node))
            labels.push_back(FromWx(tree.GetItemText(node)));
        return labels;
    };
    // Hides a document, the main score and the first part, three cases that return to different
    // places.
    for (const char* node : {"a.txt", "Main Score", "Single Part"})
        Choose(node, menu::ItemHideShow);
    frame->GetMenuBar()->Check(menu::ShowHidden, true);
    Choose(menu::ShowHidden);
    // The main score goes back to the front, while the single part is appended and so lands behind
    // the rule file. A hidden document likewise comes back behind the visible one.
    EXPECT_THAT(children("Symbolic"), ElementsAre("Main Score", viola, "ruska.txt", "Single Part"));
    EXPECT_THAT(children("Documents"), ElementsAre("b.txt", "a.txt"));
    // They keep those places while they are shown, until the tree is filled again.
    Drop("c.txt");
    EXPECT_THAT(children("Documents"), ElementsAre("b.txt", "a.txt", "c.txt"));
    tree.FillTree(frame->GetPackage());
    EXPECT_THAT(children("Symbolic"), ElementsAre("Main Score", "Single Part", viola, "ruska.txt"));
    EXPECT_THAT(children("Documents"), ElementsAre("a.txt", "b.txt", "c.txt"));

    // A hidden rule file comes back under its category too, at its end.
    Choose("ruska.txt", menu::ItemHideShow);
    // The first round takes the hidden items out of the tree, the second puts them back. Single
    // part and rule file are both hidden by now, so both are appended, in this order, behind
    // "Viola".
    for (const bool shown : {false, true}) {
        frame->GetMenuBar()->Check(menu::ShowHidden, shown);
        Choose(menu::ShowHidden);
    }
    EXPECT_THAT(children("Symbolic"), ElementsAre("Main Score", viola, "Single Part", "ruska.txt"));
}

// What showing the hidden items puts back carries the pictures of its kind, and a category made for it those of the
// category, with the open folder when it opens unless it is a classification or print category.
TEST_F(MainWindow, WhatShowHiddenPutsBackIsPicturedByItsKind)
{
    Choose(menu::New, "Demo");
    frame->GetPackage().Add(std::make_unique<TDFClassificationR>(TDFClassificationR::ForLanguage("Italian")));
    frame->GetPackage().Add(std::make_unique<TDFPrintR>("Opening"));
    Drop("a.txt");
    Settle();
    // The main score is known by what it is, not by a label that the user may have changed.
    ASSERT_TRUE(RenameItem(*frame->GetPackage().GetSymbolicScore(0), "Full"));
    frame->GetTree().RequestRefill();
    // Hides two records that stand for their own categories, one classification, one print record,
    // one document and the main score, each the only or the first of its category.
    for (const char* node : {"Identification", "Groups", "Italian", "Opening", "a.txt", "Full"})
        Choose(node, menu::ItemHideShow);
    frame->GetMenuBar()->Check(menu::ShowHidden, true);
    Choose(menu::ShowHidden);

    const TDFTreeCtrl& tree = frame->GetTree();
    wxTreeItemIdValue cursor;
    EXPECT_EQ(tree.GetItemText(tree.GetFirstChild(NodeLabelled(tree, "Symbolic"), cursor)), "Full");
    // Writes label and the three picture numbers in one string, normal/selected/expanded, where -1
    // means no picture for that state.
    const auto pictures = [&](const char* label) {
        const wxTreeItemId node = NodeLabelled(tree, label);
        return std::string(label) + " " + std::to_string(tree.GetItemImage(node)) + "/" +
               std::to_string(tree.GetItemImage(node, wxTreeItemIcon_Selected)) + "/" +
               std::to_string(tree.GetItemImage(node, wxTreeItemIcon_Expanded));
    };
    std::vector<std::string> shown;
    for (const char* label :
         {"Identification", "Groups", "Classification", "Italian", "Printing", "Opening", "Documents", "a.txt"})
        shown.push_back(pictures(label));
    EXPECT_THAT(shown,
                ElementsAre("Identification 27/28/4", "Groups 13/14/4", "Classification 15/16/15", "Italian 9/10/-1",
                            "Printing 25/26/25", "Opening 0/1/-1", "Documents 2/3/4", "a.txt 19/20/-1"));
    // An invalid colour means that none was set for the node, so a hidden item cannot be told from
    // a visible one by its text.
    EXPECT_FALSE(tree.GetItemTextColour(NodeLabelled(tree, "a.txt")).IsOk()) << "written as any other node";
    const std::vector<std::string> labels = Labels();
    EXPECT_THAT(std::vector(labels.begin(), labels.begin() + 6),
                ElementsAre("Demo", "Identification", "Classification", "Italian", "Groups", "Printing"));

    // Taken out again, each goes with its category, which held nothing else.
    frame->GetMenuBar()->Check(menu::ShowHidden, false);
    Choose(menu::ShowHidden);
    EXPECT_THAT(Labels(),
                AllOf(Not(Contains("Identification")), Not(Contains("Groups")), Not(Contains("Classification")),
                      Not(Contains("Documents")), Not(Contains("Printing")), Contains("Lyrics")));
    EXPECT_EQ(frame->GetPackage().GetItemsOfKind(ItemKind::Document).size(), 1U) << "the items stay in the package";
}

TEST_F(MainWindow, ARightClickShowsTheMenuOfWhatIsUnderTheMouse)
{
    NewPackageOfTwoDocuments();
    // Loading automatically is switched on so that the recorded menu has a checked entry, shown by
    // the "*".
    frame->GetPackage().GetSymbolicScore(0)->autoload = true;
    Settle();
    // A second tree beside the window's own one, filled from the same package, since only this
    // class records its menus. It is tall enough for all nodes, as a click needs a visible label.
    auto* tree = new RecordingTree;
    ASSERT_TRUE(tree->Create(frame, TDFTreeCtrl::kId, {0, 0}, {400, 800}));
    tree->FillTree(frame->GetPackage());
    tree->Raise();
    Settle();
    const auto selectBoth = [&] {
        tree->UnselectAll();
        tree->SelectItem(NodeLabelled(*tree, "a.txt"));
        tree->SelectItem(NodeLabelled(*tree, "b.txt"));
    };
    // Cuts off the position in front of the first colon and leaves the entries of the newest menu.
    const auto entries = [&] {
        const std::string& line = tree->shown.back();
        return line.substr(line.find(':') + 1);
    };

    // Another node takes the selection and shows its own menu; one of the selection shows the menu for several.
    selectBoth();
    // The right click on a node outside the selection first makes that node the selection, then
    // builds its menu.
    Press(*tree, wxEVT_RIGHT_DOWN, PointAt(*tree, "Main Score"));
    ASSERT_EQ(tree->shown.size(), 1U);
    EXPECT_EQ(entries(), "Open...|Info View...|Info Edit...|Rename|Hide/Show|Auto Load*|");
    EXPECT_THAT(SelectedLabels(*tree), ElementsAre("Main Score"));
    selectBoth();
    // Clicked on a selected node, the selection of two stays and the shorter menu for several
    // appears.
    Press(*tree, wxEVT_RIGHT_DOWN, PointAt(*tree, "a.txt"));
    ASSERT_EQ(tree->shown.size(), 2U);
    EXPECT_EQ(entries(), "Hide/Show|Delete|");
    EXPECT_THAT(SelectedLabels(*tree), ElementsAre("a.txt", "b.txt"));

    // Below the last node there is nothing to offer, and a click while a menu is open is left alone.
    Press(*tree, wxEVT_RIGHT_DOWN, PointAt(*tree, "Images") + wxPoint(0, 200));
    // Clicks on the root while the menu of "Symbolic" is open. Of the two clicks only the outer
    // one adds a menu, and the click below the last node adds none, so the count goes from two to
    // three.
    tree->whileOpen = [&] { Press(*tree, wxEVT_RIGHT_DOWN, PointAt(*tree, "Demo")); };
    Press(*tree, wxEVT_RIGHT_DOWN, PointAt(*tree, "Symbolic"));
    ASSERT_EQ(tree->shown.size(), 3U);
    EXPECT_EQ(entries(), "Hide/Show|");

    // Shift+Return shows the menu of the one selected node just right of its label.
    wxRect label;
    ASSERT_TRUE(tree->GetBoundingRect(NodeLabelled(*tree, "Symbolic"), label, true));
    ReleaseReturn(*tree, true);
    ASSERT_EQ(tree->shown.size(), 4U);
    // The menu opens four pixels right of the label's last pixel and at its upper edge. A label at
    // x 40 that is 60 wide ends at 99, which puts the menu at 103.
    EXPECT_EQ(tree->shown.back(),
              std::to_string(label.GetRight() + 4) + "," + std::to_string(label.GetTop()) + ":Hide/Show|");
    // The keys' menu of a score that loads automatically shows its check as the mouse's does.
    tree->UnselectAll();
    tree->SelectItem(NodeLabelled(*tree, "Main Score"));
    ReleaseReturn(*tree, true);
    ASSERT_EQ(tree->shown.size(), 5U);
    EXPECT_EQ(entries(), "Open...|Info View...|Info Edit...|Rename|Hide/Show|Auto Load*|");
    // With two nodes selected it shows nothing.
    selectBoth();
    // The count stays at five: with two nodes selected the key has no single label to open a menu
    // beside.
    ReleaseReturn(*tree, true);
    EXPECT_EQ(tree->shown.size(), 5U);
    tree->Destroy();
}

TEST_F(MainWindow, HideShowOnTheSymbolicCategoryTakesItsRuleFileWithItAndNothingElse)
{
    TDFTreeCtrl& tree = NewPackageOfTwoDocuments();
    Drop("ruska.txt");
    Settle();
    // Lists the items by their flag in the order of the package, which is not the order of the
    // tree.
    const auto hidden = [&] {
        std::vector<std::string> names;
        for (const TDFTreeItemData* item : frame->GetPackage().GetItems())
            if (!item->visible)
                names.push_back(item->GetName());
        return names;
    };
    // The rule file is shown below "Symbolic" and so is hidden together with the scores.
    EXPECT_TRUE(tree.HideShow(NodeLabelled(tree, "Symbolic")));
    Settle();
    EXPECT_THAT(hidden(), ElementsAre("Main Score", "Single Part", "ruska.txt"));
    EXPECT_THAT(Labels(), AllOf(Not(Contains("Symbolic")), Contains("Documents"), Contains("a.txt")));

    // While hidden items are shown, a category of which some items are hidden and some not stays as it is.
    tree.SetShowHidden(true);
    Settle();
    Choose("b.txt", menu::ItemHideShow);
    // One document is visible and one is hidden at this point. The call still counts as handled,
    // but neither flag changes.
    EXPECT_TRUE(tree.HideShow(NodeLabelled(tree, "Documents")));
    Settle();
    EXPECT_THAT(hidden(), ElementsAre("Main Score", "Single Part", "b.txt", "ruska.txt"));
    EXPECT_THAT(Labels(), AllOf(Contains("Symbolic"), Contains("Single Part"), Contains("b.txt")));
}

TEST_F(MainWindow, HideShowOnACategoryAndOneOfItsItemsTogetherHidesThemAll)
{
    TDFTreeCtrl& tree = NewPackageOfTwoDocuments();
    const auto visible = [&] {
        std::vector<std::string> names;
        for (const TDFTreeItemData* item : frame->GetPackage().GetItemsOfKind(ItemKind::Document))
            if (item->visible)
                names.push_back(item->GetName());
        return names;
    };
    // The item's node goes with its category, before its own turn comes.
    wxArrayTreeItemIds ids;
    // The category comes first in the list. By the time the document's turn comes its node has
    // gone from the tree, and it must be neither shown again nor looked up through the dead node.
    ids.Add(NodeLabelled(tree, "Documents"));
    ids.Add(NodeLabelled(tree, "a.txt"));
    EXPECT_TRUE(tree.HideShowItems(ids));
    Settle();
    EXPECT_THAT(visible(), ElementsAre());

    // While hidden items are shown, a category turns over as a whole.
    tree.SetShowHidden(true);
    Settle();
    // Starting with both hidden, the first call shows both and the second hides both. The labels
    // stay in either case, because hidden items are being shown.
    for (const std::vector<std::string>& expected : {std::vector<std::string>{"a.txt", "b.txt"}, {}}) {
        EXPECT_TRUE(tree.HideShow(NodeLabelled(tree, "Documents")));
        Settle();
        EXPECT_EQ(visible(), expected);
        EXPECT_THAT(Labels(), AllOf(Contains("a.txt"), Contains("b.txt")));
    }
}

TEST_F(MainWindow, HideShowAndDeleteOnSeveralNodesAnswerForTheLastOne)
{
    TDFTreeCtrl& tree = NewPackageOfTwoDocuments();
    // An empty list has no last node to answer for, so both calls give false.
    EXPECT_FALSE(tree.HideShowItems({}));
    EXPECT_FALSE(tree.RemoveItems({}));
    std::vector<TreeNode> documents;
    wxArrayTreeItemIds nodes;
    for (TDFTreeItemData* item : frame->GetPackage().GetItemsOfKind(ItemKind::Document)) {
        // Keeps each document by its item and without a tree id. The nodes disappear once the
        // documents are hidden, and the removal below must still reach the items.
        documents.push_back({std::nullopt, item});
        nodes.Add(NodeLabelled(tree, item->GetName()));
    }
    ASSERT_EQ(nodes.size(), 2U);
    EXPECT_TRUE(tree.HideShowItems(nodes));
    EXPECT_THAT(Labels(), AllOf(Not(Contains("a.txt")), Not(Contains("b.txt"))));
    // Works on hidden items too and asks nothing; the question belongs to the menu command.
    EXPECT_TRUE(tree.RemoveItems(documents));
    EXPECT_THAT(frame->GetPackage().GetItemsOfKind(ItemKind::Document), ElementsAre());
}

TEST_F(MainWindow, TheTreeOpensWhatANodeStandsForAndSaysWhetherItCould)
{
    Choose(menu::New, "Demo");
    Drop("a.txt");
    Choose(menu::Save);
    Settle();
    TDFTreeCtrl& tree = frame->GetTree();
    const auto node = [&](const char* label) { return NodeLabelled(tree, label); };
    // A category has nothing to open or to show; editing it is done at once.
    EXPECT_FALSE(tree.OpenItem(node("Symbolic"), TDFTreeCtrl::kConfiguredEditor));
    EXPECT_FALSE(tree.ShowItemInfo(node("Symbolic")));
    EXPECT_FALSE(tree.EditItemInfo(node("Symbolic")));
    EXPECT_TRUE(tree.EditItem(node("Symbolic")));

    // An outside editor opens nothing, though the score's node counts as handled.
    EXPECT_TRUE(tree.OpenItem(node("Main Score"), 1));
    EXPECT_FALSE(tree.OpenScore(1, 0, 0));
    Settle();
    EXPECT_THAT(Views().GetFrames(), ElementsAre());
    ASSERT_EQ(Use<TdfSettings>().defaultEditor, TdfSettings::kOwnScoreEditor);
    // The value for the configured editor looks into the settings, which name the program's own
    // one. This opens a part; the main score opened below makes a second window.
    EXPECT_TRUE(tree.OpenScore(TDFTreeCtrl::kConfiguredEditor, 1, 0));
    Settle();
    EXPECT_EQ(Views().GetFrames().size(), 1U);
    EXPECT_TRUE(tree.OpenItem(node("Main Score"), TDFTreeCtrl::kOwnEditor));
    Settle();
    EXPECT_EQ(Views().GetFrames().size(), 2U);

    // From here on the package holds only its header. Information can then be neither shown nor
    // edited, and each refusal has its own wording.
    ReopenAsHeaderOnly();
    prompts.messages.clear();
    EXPECT_FALSE(tree.ShowItemInfo(NodeLabelled(tree, "a.txt")));
    EXPECT_FALSE(tree.EditItemInfo(NodeLabelled(tree, "a.txt")));
    EXPECT_THAT(prompts.messages, ElementsAre("Clear Header, sorry I can't open the object",
                                              "Clear Header, sorry I can't edit object info"));
}

TEST_F(MainWindow, TheTreeOpensAScoreAtTheMeasureAskedForAndTheInformationOfRecordsAndShows)
{
    Choose(menu::New, "Demo");
    // Each part is lengthened to 160 measures, so that a window opened at measure 100 cannot have
    // been showing it from the start.
    for (Spartito& part : CurPartitura().parts) {
        while (part.GetNumBattute() < 160)
            part.GetMeasures().AddBattuta(part.GetNumBattute() + 1);
    }
    TDFTreeCtrl& tree = frame->GetTree();
    const auto firstShown = [] {
        MeasurePosition first = 0;
        // The range belongs to the view of one canvas, so it is read while that view is the
        // current one.
        Views().GetCurrentFrame()->GetCanvas().RunInView([&] { first = GetListaSpartiti().GetShownRange().first; });
        return first;
    };
    // 0 stands for no particular measure, and the window then begins with the first.
    for (const int measure : {100, 0}) {
        ASSERT_TRUE(tree.OpenScore(TDFTreeCtrl::kOwnEditor, 0, measure));
        Settle();
        EXPECT_EQ(firstShown(), measure == 0 ? 1 : measure);
        Views().CloseAll();
        Settle();
    }

    // Edit hands a component to the program that the desktop edits its files with.
    DesktopPrograms desktop("writer");
    Drop("a.txt");
    tree.RequestRefill();
    Choose("a.txt", menu::ItemEdit);
    ASSERT_EQ(desktop.started.size(), 1U);
    EXPECT_EQ(desktop.started[0].front(), "writer");
    EXPECT_EQ(Path(desktop.started[0].back()).filename(), "a.txt");

    // The slide show of a performance is edited in its own window; a performance without one has nothing to edit.
    ExecKF& show = frame->GetPackage().Add(std::make_unique<ExecKF>("Show"));
    show.slideShow.emplace();
    frame->GetPackage().Add(std::make_unique<ExecKF>("Synchronised"));
    tree.RequestRefill();
    Settle();
    // The answer is true though there is nothing to edit; the missing window is what tells the two
    // performances apart.
    EXPECT_TRUE(tree.EditItemInfo(NodeLabelled(tree, "Synchronised")));
    Settle();
    EXPECT_EQ(FindTopWindow("EditImageSequence"), nullptr);
    EXPECT_TRUE(tree.EditItemInfo(NodeLabelled(tree, "Show")));
    Settle();
    wxWindow* editor = FindTopWindow("EditImageSequence");
    ASSERT_NE(editor, nullptr);
    editor->Close();
    Settle();

    // A header-only package shows its records, though not its components.
    Choose(menu::Save);
    ReopenAsHeaderOnly();
    std::string shown;
    // The information opens as a modal dialog, so the hook that notes its name and ends it must be
    // in place before the call.
    InNextDialog([&](const WindowDriver& dialog) {
        shown = FromWx(dialog.Window().GetName());
        static_cast<wxDialog&>(dialog.Window()).EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(tree.ShowItemInfo(NodeLabelled(tree, "Identification")));
    EXPECT_NE(shown, "");
    prompts.messages.clear();
    // Saving a component is refused as well, because the header alone does not hold the
    // component's file.
    EXPECT_FALSE(tree.SaveComponentToLibrary(NodeLabelled(tree, "a.txt")));
    EXPECT_THAT(prompts.messages, ElementsAre("Clear Header, sorry I can't save objects"));
}

TEST_F(MainWindow, InfoViewShowsARecordInItsDialogOrAClassificationInTheMediaView)
{
    Choose(menu::New, "Demo");
    frame->GetPackage().Add(std::make_unique<TDFClassificationR>(TDFClassificationR::ForLanguage("Italian")));
    frame->GetPackage().Add(std::make_unique<TDFPrintR>("Opening"));
    frame->GetTree().RequestRefill();
    std::vector<std::string> titles;
    // Arms the hook for one dialog and notes its title. The list of titles then also serves as a
    // count of the dialogs that were shown.
    const auto closeNextDialog = [&] {
        InNextDialog([&](const WindowDriver& dialog) {
            titles.push_back(static_cast<wxDialog&>(dialog.Window()).GetTitle().utf8_string());
        });
    };
    for (const char* record : {"Italian", "Opening", "Groups"}) {
        // The group record has no dialog. Arming the hook for it would leave it waiting, and it
        // would catch a later dialog that the test expects elsewhere.
        if (std::string_view(record) != "Groups")
            closeNextDialog();
        Choose(record, menu::ItemInfoView);
    }
    EXPECT_EQ(titles.size(), 2U);
    EXPECT_NE(titles.front(), titles.back());

    Choose(menu::MediaView);
    Settle();
    // In the media view the classification appears as a page and not as a dialog, so the number of
    // titles grows by the print record alone, from two to three.
    Choose("Italian", menu::ItemInfoView);
    EXPECT_EQ(frame->GetMediaCanvas().GetContentMode(), ContentMode::Document);
    closeNextDialog();
    Choose("Opening", menu::ItemInfoView);
    EXPECT_EQ(titles.size(), 3U);
    EXPECT_EQ(titles.back(), titles[1]) << "a print record has its dialog in either layout";

    // Info Edit opens the dialog of every record but the group record, in either layout.
    for (const char* record : {"Identification", "Italian", "Opening"}) {
        closeNextDialog();
        Choose(record, menu::ItemInfoEdit);
    }
    // Three more dialogs for the three records make six. The classification has its dialog here
    // too, although the media view is on.
    EXPECT_EQ(titles.size(), 6U);
    EXPECT_TRUE(frame->GetTree().EditItemInfo(NodeLabelled(frame->GetTree(), "Groups")));
}

TEST_F(MainWindow, TheTreeLooksUpMovesAndMarksTheItemsOfItsNodes)
{
    Choose(menu::New, "Demo");
    for (const char* name : {"a.txt", "b.txt", "c.txt", "take.wav"})
        Drop(name);
    Settle();
    TDFTreeCtrl& tree = frame->GetTree();
    const auto node = [&](const char* label) { return NodeLabelled(tree, label); };
    const auto documents = static_cast<int>(ItemKind::Document);

    // A file is known by its name in any folder and letter case, among the components of its own kind only.
    const TemporaryFolder elsewhere;
    // Folder and letter case both differ from the dropped file; the bare name decides.
    EXPECT_EQ(tree.FindItemByFile(elsewhere / "TAKE.WAV"), frame->GetPackage().GetItemsOfKind(ItemKind::Audio).at(0));
    EXPECT_TRUE(tree.IsFileLinked(elsewhere / "B.txt"));
    // "take.avi" shares its stem with the recording but belongs to another kind, "take.fon" is of
    // no kind in this package and "d.txt" was not added.
    for (const char* unlinked : {"take.avi", "take.fon", "d.txt"})
        EXPECT_FALSE(tree.IsFileLinked(elsewhere / unlinked)) << unlinked;

    EXPECT_EQ(tree.GetChildPosition(documents, node("b.txt")), 1);
    EXPECT_EQ(tree.GetChildPosition(documents, node("take.wav")), -1);
    EXPECT_EQ(tree.GetChildPosition(static_cast<int>(ItemKind::Video), node("a.txt")), -1) << "no such category";

    // The order a, b, c becomes a, c, b. The selected place stays selected and now shows "c.txt",
    // because the move swaps what the two nodes show.
    EXPECT_TRUE(tree.MoveItemDown(node("b.txt")));
    Settle();
    EXPECT_EQ(tree.GetChildPosition(documents, node("b.txt")), 2);
    EXPECT_THAT(SelectedLabels(tree), ElementsAre("c.txt")) << "the node that was moved stays selected";
    // "b.txt" is now the last one and "a.txt" the first, so neither has a neighbour on that side
    // and both calls are refused.
    EXPECT_FALSE(tree.MoveItemDown(node("b.txt")));
    EXPECT_FALSE(tree.MoveItemUp(node("a.txt")));
    EXPECT_TRUE(tree.MoveItemUp(node("b.txt")));
    Settle();
    EXPECT_EQ(tree.GetChildPosition(documents, node("b.txt")), 1);

    const auto marked = [&] {
        std::vector<std::string> names;
        for (const TDFTreeItemData* item : frame->GetPackage().GetItems())
            if (item->autoload)
                names.push_back(item->GetName());
        return names;
    };
    EXPECT_FALSE(tree.ToggleAutoLoad(node("Documents")));
    // The mark belongs to one item at a time: setting it on the recording takes it from the
    // document, and setting it there again clears it.
    EXPECT_TRUE(tree.ToggleAutoLoad(node("a.txt")));
    EXPECT_TRUE(tree.ToggleAutoLoad(node("take.wav")));
    EXPECT_THAT(marked(), ElementsAre("take.wav"));
    EXPECT_TRUE(tree.ToggleAutoLoad(node("take.wav")));
    EXPECT_THAT(marked(), ElementsAre());

    // A null item is accepted and does nothing.
    tree.SetItemBold(nullptr, true);
    tree.SetItemBold(frame->GetPackage().GetItemsOfKind(ItemKind::Audio).at(0), true);
    Settle();
    EXPECT_TRUE(tree.IsBold(node("take.wav")));
    EXPECT_FALSE(tree.IsBold(node("a.txt")));

    prompts.messages.clear();
    // A category is no component. The call is refused without a message, unlike the refusal of a
    // header-only package.
    EXPECT_FALSE(tree.SaveComponentToLibrary(node("Documents")));
    EXPECT_THAT(prompts.messages, ElementsAre());
}

/// What showing the hidden items puts back stands at the end of its category, so the node beside another need not be
/// the next item of the package.
TEST_F(MainWindow, WhileHiddenItemsAreShownAMoveTakesTheNodeBesideIt)
{
    Choose(menu::New, "Demo");
    frame->GetPackage().Add(std::make_unique<TDFClassificationR>(TDFClassificationR::ForLanguage("Italian")));
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        Drop(name);
    Settle();
    TDFTreeCtrl& tree = frame->GetTree();
    const auto node = [&](const char* label) { return NodeLabelled(tree, label); };
    // Gives the order in the tree, then "|", then the order in the package, as the two differ
    // while hidden items are shown.
    const auto documents = [&] {
        Settle();
        std::string shown;
        wxTreeItemIdValue cursor;
        for (wxTreeItemId child = tree.GetFirstChild(node("Documents"), cursor); child.IsOk();
             child = tree.GetNextSibling(child))
            shown += FromWx(tree.GetItemText(child)) + " ";
        shown += "|";
        for (const TDFTreeItemData* item : frame->GetPackage().GetItemsOfKind(ItemKind::Document))
            shown += " " + item->GetName();
        return shown;
    };
    Choose("a.txt", menu::ItemHideShow);
    frame->GetMenuBar()->Check(menu::ShowHidden, true);
    Choose(menu::ShowHidden);
    ASSERT_EQ(documents(), "b.txt c.txt a.txt | a.txt b.txt c.txt");

    // The neighbour in the tree is "a.txt", so these two change places in both orders: the package
    // goes from a, b, c to c, b, a. A move by the package's order would have found nothing behind
    // "c.txt".
    EXPECT_TRUE(tree.MoveItemDown(node("c.txt")));
    EXPECT_EQ(documents(), "b.txt a.txt c.txt | c.txt b.txt a.txt");
    EXPECT_THAT(SelectedLabels(tree), ElementsAre("a.txt"));
    EXPECT_FALSE(tree.MoveItemUp(node("b.txt")));
    // The same rule upwards: "a.txt" swaps with "b.txt" beside it in the tree, and the package
    // turns from c, b, a into c, a, b.
    EXPECT_TRUE(tree.MoveItemUp(node("a.txt")));
    EXPECT_EQ(documents(), "a.txt b.txt c.txt | c.txt a.txt b.txt");
    EXPECT_TRUE(tree.MoveItemDown(node("b.txt")));
    EXPECT_EQ(documents(), "a.txt c.txt b.txt | b.txt a.txt c.txt");

    // A record that is its category's node has no neighbour, even with the group record's category beside it.
    frame->GetMenuBar()->Check(menu::ShowHidden, false);
    Choose(menu::ShowHidden);
    // Hiding the only classification removes the category between the two records, so "Groups"
    // becomes the direct neighbour of "Identification". Neither may move past the other all the
    // same.
    Choose("Italian", menu::ItemHideShow);
    Settle();
    ASSERT_EQ(FromWx(tree.GetItemText(tree.GetNextSibling(node("Identification")))), "Groups");
    EXPECT_FALSE(tree.MoveItemDown(node("Identification")));
    EXPECT_FALSE(tree.MoveItemUp(node("Groups")));
    // The identification must stay the first item of the package after the refused moves.
    EXPECT_EQ(frame->GetPackage().GetItems().at(0), frame->GetPackage().GetIdentification());
}

/// The score moves a part behind the part at the place it is moved to, and the tree shows the new order.
TEST_F(MainWindow, APartThatTheScoreMovesFollowsInTheTree)
{
    Choose(menu::New, "Demo");
    TalvoFile& package = frame->GetPackage();
    ASSERT_TRUE(package.Save(Report::No));
    // Source and target are the same, so no part moves, but the package counts as changed. It was
    // saved just before to make that visible.
    frame->GetTree().MovePartItem(1, 1);
    EXPECT_TRUE(package.IsModified()) << "whether or not a part moved";
    package.InsertPartItem(2, "Violin");
    package.InsertPartItem(3, "Viola");
    frame->GetTree().RequestRefill();
    const auto parts = [&] {
        const std::vector<std::string> labels = Labels();
        // Cuts the labels from the main score up to the next category, which leaves the scores in
        // their order.
        return std::vector(std::ranges::find(labels, "Main Score"), std::ranges::find(labels, "Score Images"));
    };
    ASSERT_THAT(parts(), ElementsAre("Main Score", "Single Part", "Violin", "Viola"));
    frame->GetTree().MovePartItem(1, 1);
    EXPECT_THAT(parts(), ElementsAre("Main Score", "Single Part", "Violin", "Viola"));
    // Moved from place 1 to 3, the part lands behind the one that stood there and becomes the
    // last. Moved back from 3 to 1, it again lands behind the part at that place and so becomes
    // the second, not the first.
    frame->GetTree().MovePartItem(1, 3);
    EXPECT_THAT(parts(), ElementsAre("Main Score", "Violin", "Viola", "Single Part"));
    frame->GetTree().MovePartItem(3, 1);
    EXPECT_THAT(parts(), ElementsAre("Main Score", "Violin", "Single Part", "Viola"));
}

TEST_F(MainWindow, CodeWithoutTheMainWindowFindsItsPackage)
{
    // Code that holds no frame reaches the same package object through this function, not a copy.
    EXPECT_EQ(GetOpenPackage(), &frame->GetPackage());
}

TEST_F(MainWindow, PrintingMarksTheScoreWithItsIdentifierAndTheLocalDistributor)
{
    Choose(menu::New, "Demo");
    const ComponentId id = frame->GetPackage().GetSymbolicScore(0)->GetComponentId();
    // The distributor's field is six characters wide: an empty identifier is filled up with
    // blanks, and "SHOP0123" is cut to "SHOP01". Publisher, kind and number come unchanged from
    // the score's own identifier.
    for (const auto& [distributor, field] : {std::pair{"", "      "}, {"SHOP0123", "SHOP01"}}) {
        frame->GetPackage().GetIdentification()->localDistributorId = distributor;
        const WatermarkCode code = Use<PrintHost>().GetWatermarkCode(0);
        EXPECT_EQ(code.GetPublisher() + "|" + code.GetKind() + "|" + code.GetNumber() + "|" + code.GetDistributor(),
                  id.publisher + "|" + id.kind + "|" + id.number + "|" + field)
            << distributor;
    }
}

TEST_F(MainWindow, PrintingReadsTheStoredWatermarkTypeAsANumberAndKeepsItWhenTheCodeIsLeftAlone)
{
    Choose(menu::New, "Demo");
    SymKFMainScore& score = *frame->GetPackage().GetSymbolicScore(0);
    // The first text is no number and reads as 0. Writing the code back unchanged must leave the
    // stored text as it was, so the words are not replaced by "0".
    for (const auto& [stored, type] : {std::pair{"watermark type", 0}, {"0", 0}, {"1", 1}, {"2", 2}, {"13", 13}}) {
        score.SetWatermark("watermark", stored, "");
        const WatermarkCode code = Use<PrintHost>().GetWatermarkCode(0);
        EXPECT_EQ(static_cast<int>(code.GetType()), type) << stored;
        Use<PrintHost>().SetWatermarkCode(0, code);
        EXPECT_EQ(score.GetWatermark().algorithm, stored);
    }
}

// One code feeds two places: the distributor goes into the identification record, number and type
// go to the score. The type is stored as the text of its number, here "1".
TEST_F(MainWindow, PrintingWritesTheCodeAsThePrintDialogLeftItBackIntoThePackage)
{
    Choose(menu::New, "Demo");
    WatermarkCode code = Use<PrintHost>().GetWatermarkCode(0);
    code.SetNumber("000777");
    code.SetDistributor("SHOP99");
    code.SetType(WatermarkCode::Type::LineHiding);
    Use<PrintHost>().SetWatermarkCode(0, code);
    const auto& package = frame->GetPackage();
    EXPECT_EQ(package.GetIdentification()->localDistributorId, "SHOP99");
    EXPECT_EQ(package.GetSymbolicScore(0)->GetComponentId().number, "000777");
    EXPECT_EQ(package.GetSymbolicScore(0)->GetWatermark().algorithm, "1");
    // The next print starts from them.
    const WatermarkCode next = Use<PrintHost>().GetWatermarkCode(0);
    EXPECT_EQ(next.GetNumber() + "|" + next.GetDistributor(), "000777|SHOP99");
    EXPECT_EQ(next.GetType(), WatermarkCode::Type::LineHiding);
}

TEST_F(MainWindow, TheTreeReleasesOnlyTheEditorThatItOpened)
{
    Choose(menu::New, "Demo");
    TDFTreeCtrl& tree = frame->GetTree();
    // Opens a view without the tree's help. ReleaseEditor must leave it alone, since the tree
    // closes only what it opened itself.
    InitEditor(EditorStage::OpenScore);
    ASSERT_TRUE(OpenSymbolicView(&frame->GetPackage(), 0));
    tree.ReleaseEditor();
    EXPECT_EQ(Views().GetFrames().size(), 1U) << "a view that the tree did not open";
    Views().CloseAll();

    ASSERT_TRUE(tree.OpenScore(TDFTreeCtrl::kOwnEditor, 1, 0));
    Settle();
    tree.ReleaseEditor();
    Settle();
    EXPECT_THAT(Views().GetFrames(), ElementsAre());
}

TEST_F(MainWindow, ADoubleClickOrReturnOpensAnItemAndACategoryOpensOrCloses)
{
    Choose(menu::New, "Demo");
    TDFTreeCtrl& tree = frame->GetTree();
    // The toolkit's activation of a node by itself opens nothing.
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, &tree, NodeLabelled(tree, "Main Score"));
    // The toolkit sends this event in addition to the mouse or key event. If the tree acted on it
    // too, one double click would open two windows.
    tree.GetEventHandler()->ProcessEvent(activated);
    Settle();
    EXPECT_THAT(Views().GetFrames(), ElementsAre());

    ASSERT_TRUE(tree.IsExpanded(NodeLabelled(tree, "Symbolic")));
    // On an open category a double click closes it and also selects it. Below the last node, a
    // double click changes neither the selection nor the tree.
    Press(tree, wxEVT_LEFT_DCLICK, PointAt(tree, "Symbolic"));
    Settle();
    EXPECT_FALSE(tree.IsExpanded(NodeLabelled(tree, "Symbolic")));
    EXPECT_THAT(SelectedLabels(tree), ElementsAre("Symbolic"));
    Press(tree, wxEVT_LEFT_DCLICK, PointAt(tree, "Images") + wxPoint(0, 200));
    EXPECT_THAT(SelectedLabels(tree), ElementsAre("Symbolic"));
    // Return goes to the selected category and opens no score window.
    ReleaseReturn(tree, false);
    Settle();
    EXPECT_THAT(Views().GetFrames(), ElementsAre());

    // The score must be visible again before it can be selected and the single part clicked by its
    // position.
    Press(tree, wxEVT_LEFT_DCLICK, PointAt(tree, "Symbolic"));
    Select("Main Score");
    ReleaseReturn(tree, false);
    Settle();
    EXPECT_EQ(Views().GetFrames().size(), 1U);
    Press(tree, wxEVT_LEFT_DCLICK, PointAt(tree, "Single Part"));
    Settle();
    EXPECT_EQ(Views().GetFrames().size(), 2U);
}

TEST_F(MainWindow, ExpandAndCollapseAllWantAnOpenPackageAndShowHiddenDoesNot)
{
    // Both commands give the same warning as the file commands, attached to a window. The four
    // lists are cleared in each round so that each command is judged alone.
    for (const int id : {menu::ExpandAll, menu::CollapseAll}) {
        Choose(id);
        EXPECT_THAT(prompts.messages, ElementsAre("Open a TALVOOBJECT before!")) << id;
        EXPECT_THAT(prompts.captions, ElementsAre("Warning!")) << id;
        EXPECT_THAT(prompts.icons, ElementsAre(Icon::Warning)) << id;
        EXPECT_THAT(prompts.alone, ElementsAre(false)) << id;
        prompts.messages.clear();
        prompts.captions.clear();
        prompts.icons.clear();
        prompts.alone.clear();
    }
    // This command only stores how the tree is to be filled, so it makes sense without a package
    // and is silent.
    frame->GetMenuBar()->Check(menu::ShowHidden, true);
    Choose(menu::ShowHidden);
    EXPECT_THAT(prompts.messages, ElementsAre());
}

TEST_F(MainWindow, CollapseAllClosesEveryCategoryWhateverIsSelected)
{
    Choose(menu::New, "Demo");
    Drop("a.txt");
    Select("a.txt");
    const std::vector<std::string> labels = Labels();
    // Selects a second node in another category, so that the command meets a selection inside two
    // of the categories it closes.
    frame->GetTree().SelectItem(Nodes().at(std::ranges::find(labels, "Main Score") - labels.begin()));
    Choose(menu::CollapseAll);
    Settle();

    const TDFTreeCtrl& tree = frame->GetTree();
    std::vector<std::string> open, selected;
    for (const wxTreeItemId& node : Nodes()) {
        if (tree.IsExpanded(node))
            open.push_back(FromWx(tree.GetItemText(node)));
        if (tree.IsSelected(node))
            selected.push_back(FromWx(tree.GetItemText(node)));
    }
    // The root stays open, otherwise the categories would vanish too. The selected items are no
    // longer visible, and the selection passes to their categories.
    EXPECT_THAT(open, ElementsAre("Demo"));
    EXPECT_THAT(selected, ElementsAre("Symbolic", "Documents"));

    frame->GetTree().ExpandAll();
    Settle();
    for (const wxTreeItemId& node : Nodes()) {
        if (tree.ItemHasChildren(node)) {
            EXPECT_TRUE(tree.IsExpanded(node)) << tree.GetItemText(node);
        }
    }
    // The tree's own operation, which the command uses, keeps to the categories too.
    frame->GetTree().CollapseAll();
    Settle();
    // The list is used again for the second walk, which calls the tree's function directly and not
    // through the menu.
    open.clear();
    for (const wxTreeItemId& node : Nodes()) {
        if (tree.IsExpanded(node))
            open.push_back(FromWx(tree.GetItemText(node)));
    }
    EXPECT_THAT(open, ElementsAre("Demo"));
}

TEST_F(MainWindow, EachNodeOffersWhatSuitsIt)
{
    Choose(menu::New, "Demo");
    Drop("a.txt");
    Drop("ruska.txt");
    // An extra file of no known sort, for which the menu is empty: not even hiding is offered.
    frame->GetPackage().Add(std::make_unique<SymKFExtra>("notes.txt", ExtraKind::None));
    frame->GetTree().RequestRefill();
    const std::string item = "Open...|Edit...|Info View...|Info Edit...|Rename|Delete|Save|Move Up...|Move Down...|"
                             "Hide/Show|Auto Load";
    // Each row pairs a node with the entries expected for it. The root and the categories offer
    // only what creates or hides, the main score offers no deletion, and the document has the full
    // list.
    for (const auto& [node, entries] : {std::pair<std::string, std::string>{"Demo", "New...|Add...|Hide/Show"},
                                        {"Identification", "Info View...|Info Edit...|Hide/Show"},
                                        {"Groups", "Hide/Show"},
                                        {"Classification", "New...|Add...|Hide/Show"},
                                        {"Printing", "New...|Hide/Show"},
                                        {"Symbolic", "Hide/Show"},
                                        {"Score Images", "Import score images...|Hide/Show"},
                                        {"Main Score", "Open...|Info View...|Info Edit...|Rename|Hide/Show|Auto Load"},
                                        {"ruska-txt", "Open...|Rename|Delete|Hide/Show"},
                                        {"notes-txt", ""},
                                        {"a.txt", item}}) {
        Select(node);
        std::string labels;
        const auto menu = BuildItemMenu(frame->GetPackage(), frame->GetTree().GetSelectedNodes());
        for (const wxMenuItem* entry : menu->GetMenuItems()) {
            labels += (labels.empty() ? "" : "|") + FromWx(entry->GetItemLabelText());
            // Hide/Show is a check item that is never checked.
            if (entry->GetId() == menu::ItemHideShow) {
                EXPECT_TRUE(entry->IsCheckable() && !entry->IsChecked()) << node;
            }
        }
        EXPECT_EQ(labels, entries) << node;
    }
    // The categories of the two records that every package has offer nothing while no record stands for them.
    for (const ItemKind record : {ItemKind::Identification, ItemKind::Groups})
        EXPECT_EQ(BuildItemMenu(frame->GetPackage(), {TreeNode{record, {}}})->GetMenuItemCount(), 0U);
}

TEST_F(MainWindow, AHeaderOnlyPackageShowsOnlyWhatItHolds)
{
    Choose(menu::New, "Demo");
    Drop("a.txt");
    Choose(menu::Save);
    ReopenAsHeaderOnly();

    // Categories without an item do not appear here, in contrast to a full package, which lists
    // all of them.
    EXPECT_THAT(Labels(), ElementsAre("Demo", "Identification", "Groups", "Symbolic", "Main Score", "Single Part",
                                      "Documents", "a.txt"));
    EXPECT_EQ(Status(), "HEADER");
    // What would write the package, and the command that shows hidden items, are greyed; the
    // package can still be read.
    for (const int id : {menu::Save, menu::SaveAs, menu::PackAs, menu::UnpackAs, menu::Export, menu::ShowHidden})
        EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(id)) << id;

    Select("a.txt");
    // No edit field may open, since the new name could not be kept.
    frame->GetTree().RenameSelectedItem();
    Settle();
    EXPECT_EQ(frame->GetTree().GetEditControl(), nullptr);

    Select("Documents");
    wxArrayTreeItemIds ids;
    ASSERT_EQ(frame->GetTree().GetSelections(ids), 1U);
    // Works on the category's node directly, not through the menu, and must refuse with its own
    // message.
    EXPECT_FALSE(frame->GetTree().NewItem(ids[0]));
    EXPECT_EQ(prompts.messages.back(), "Clear Header, sorry I can't add objects");
}

// A packed package can be opened and looked at, and its way back to a changeable one is "Unpack
// As", the one of the five writing commands that stays enabled.
TEST_F(MainWindow, APackedPackageOpensButOffersNoChanges)
{
    Choose(menu::New, "Demo");
    Drop("song.mp3");
    Choose(menu::PackAs, "Small");
    prompts.paths = {frame->GetPackage().GetFolder()};
    Choose(menu::Open);
    EXPECT_EQ(Status(), "PACKED");
    for (const int id : {menu::Save, menu::SaveAs, menu::PackAs, menu::Export})
        EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(id)) << id;
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(menu::UnpackAs));
    Choose("Main Score", menu::ItemOpen);
    EXPECT_EQ(Views().GetFrames().size(), 1);

    Select("song.mp3");
    std::vector<std::string> enabled;
    const auto entries = BuildItemMenu(frame->GetPackage(), frame->GetTree().GetSelectedNodes());
    for (const wxMenuItem* entry : entries->GetMenuItems()) {
        if (entry->IsEnabled())
            enabled.push_back(FromWx(entry->GetItemLabelText()));
    }
    // What remains reads the component or, with "Auto Load", changes only how the package starts.
    // The category's three entries are all greyed.
    EXPECT_THAT(enabled, ElementsAre("Open...", "Info View...", "Auto Load"));
    Select("Classification");
    const auto category = BuildItemMenu(frame->GetPackage(), frame->GetTree().GetSelectedNodes());
    ASSERT_EQ(category->GetMenuItemCount(), 3U);
    for (const wxMenuItem* entry : category->GetMenuItems())
        EXPECT_FALSE(entry->IsEnabled()) << FromWx(entry->GetItemLabelText());

    Choose(menu::UnpackAs, "Large");
    EXPECT_EQ(Status(), "FULL OBJECT");
    // Unpacking must pass without any message that contains "not", as a refusal or failure would.
    EXPECT_THAT(prompts.messages, Not(Contains(HasSubstr("not"))));
}

TEST_F(MainWindow, EachRecordAndAPerformanceOffersItsEntriesUnderTheirNumbers)
{
    Choose(menu::New, "Demo");
    const auto listed = [&](TDFTreeItemData& item) {
        std::string line;
        // The three items stand outside the package and have no node in the tree: a TreeNode with
        // an item is enough to build a menu. " off" would mark a greyed entry, and none is
        // expected here.
        const auto entries = BuildItemMenu(frame->GetPackage(), {{std::nullopt, &item}});
        for (const wxMenuItem* entry : entries->GetMenuItems()) {
            line += (line.empty() ? "" : "|") + std::to_string(entry->GetId()) + " " +
                    FromWx(entry->GetItemLabelText()) + (entry->IsEnabled() ? "" : " off");
        }
        return line;
    };
    TDFClassificationR classification = TDFClassificationR::ForLanguage("Italian");
    TDFPrintR print("Opening");
    ExecKF show("Show");
    EXPECT_EQ(listed(classification),
              "61 Info View...|63 Info Edit...|66 Rename|67 Delete|68 Save|73 Move Up...|72 Move Down...|69 Hide/Show");
    EXPECT_EQ(
        listed(print),
        "61 Info View...|63 Info Edit...|65 Print|66 Rename|67 Delete|73 Move Up...|72 Move Down...|69 Hide/Show");
    EXPECT_EQ(listed(show), "57 Play...|63 Edit...|66 Rename|67 Delete|73 Move Up...|72 Move Down...|69 Hide/Show|"
                            "74 Auto Load");
}

TEST_F(MainWindow, InAPackageThatTakesNoChangesTheMenuOfOneNodeGreysItsEditingEntriesAndThatOfSeveralNone)
{
    NewPackageOfTwoDocuments();
    Choose(menu::Save);
    // The package is reopened as header-only, so it takes no changes. The lambda lists only the
    // entries that stay enabled.
    ReopenAsHeaderOnly();
    const auto enabled = [&](const std::vector<TreeNode>& nodes) {
        std::string labels;
        const auto entries = BuildItemMenu(frame->GetPackage(), nodes);
        for (const wxMenuItem* entry : entries->GetMenuItems()) {
            if (entry->IsEnabled())
                labels += (labels.empty() ? "" : "|") + FromWx(entry->GetItemLabelText());
        }
        return labels;
    };
    TDFClassificationR classification = TDFClassificationR::ForLanguage("Italian");
    TDFPrintR print("Opening");
    ExecKF show("Show");
    Package& package = frame->GetPackage();
    // Each row shows what is left for one record: viewing, and per sort saving, printing, playing
    // or loading automatically. The group record is left with nothing.
    for (const auto& [item, entries] : {std::pair<TDFTreeItemData*, std::string>{&classification, "Info View...|Save"},
                                        {&print, "Info View...|Print"},
                                        {&show, "Play...|Auto Load"},
                                        {package.GetSymbolicScore(0), "Open...|Info View...|Auto Load"},
                                        {package.GetIdentification(), "Info View..."},
                                        {package.GetGroupRecord(), ""}})
        EXPECT_EQ(enabled({{std::nullopt, item}}), entries) << item->GetName();

    // The commands for several nodes say themselves what they refuse.
    Select("a.txt");
    frame->GetTree().SelectItem(NodeLabelled(frame->GetTree(), "b.txt"));
    // The menu for several nodes greys nothing, so the refusals have to come from the commands, as
    // checked below.
    EXPECT_EQ(enabled(frame->GetTree().GetSelectedNodes()), "Hide/Show|Delete");
    prompts.messages.clear();
    prompts.captions.clear();
    prompts.answers = {Answer::Yes};
    Choose(menu::ItemsDelete);
    Choose(menu::ItemsHideShow);
    // Five messages from two commands: one question, then for each of the two nodes a refusal to
    // delete and a refusal to hide.
    EXPECT_THAT(prompts.messages, ElementsAre("Do you want to remove the components and the related files?\n"
                                              "The real deletion will be performed while saving the object.",
                                              "Clear Header, sorry I can't delete the object",
                                              "Clear Header, sorry I can't delete the object",
                                              "A Protected TALVOObject cannot be modified",
                                              "A Protected TALVOObject cannot be modified"));
    EXPECT_EQ(prompts.captions.front(), "Delete");
    EXPECT_THAT(Labels(), AllOf(Contains("a.txt"), Contains("b.txt")));

    prompts.messages.clear();
    // No answer is left in the queue, so the question counts as answered No and no refusal follows
    // it.
    Choose("a.txt", menu::ItemDelete);
    EXPECT_THAT(prompts.messages, ElementsAre("Do you want to remove the component and the related files?\n"
                                              "The real deletion will be performed while saving the object."));
}

TEST_F(MainWindow, ALabelEditedInPlaceNamesTheItemUnlessItIsEmpty)
{
    Choose(menu::New, "Demo");
    Drop("song.mp3");
    Choose(menu::Save);
    TDFTreeCtrl& tree = frame->GetTree();
    // Renames through the real edit field and reports whether one opened at all. The false passed
    // to EndEditLabel keeps the typed text; true would throw it away.
    const auto rename = [&](const std::string& label, const char* typed) {
        Select(label);
        tree.RenameSelectedItem();
        wxTextCtrl* edit = tree.GetEditControl();
        if (!edit)
            return false;
        edit->SetValue(typed);
        tree.EndEditLabel(NodeLabelled(tree, label), false);
        Settle();
        return true;
    };
    const auto name = [&] { return frame->GetPackage().GetItemsOfKind(ItemKind::Audio).at(0)->GetName(); };
    for (const char* fixed : {"Demo", "Audio", "Identification", "Groups"})
        EXPECT_FALSE(rename(fixed, "Other")) << fixed;
    // The edit field opens, but an empty text is not taken: label and item keep the old name, and
    // the package does not count as changed.
    EXPECT_TRUE(rename("song.mp3", ""));
    EXPECT_EQ(name(), "song.mp3");
    EXPECT_THAT(Labels(), Contains("song.mp3"));
    EXPECT_FALSE(frame->GetPackage().IsModified());
    EXPECT_TRUE(rename("song.mp3", "Intro"));
    EXPECT_EQ(name(), "Intro");
    EXPECT_THAT(Labels(), Contains("Intro"));
    EXPECT_TRUE(frame->GetPackage().IsModified());

    // A packed package takes a new name too, without counting it as a change that it could not save.
    Choose(menu::Save);
    Choose(menu::PackAs, "Small");
    prompts.paths = {frame->GetPackage().GetFolder()};
    Choose(menu::Open);
    ASSERT_EQ(Status(), "PACKED");
    // In a packed package the name changes in memory and the flag stays clear, which is right as
    // the package cannot be saved under it.
    EXPECT_TRUE(rename("Intro", "Theme"));
    EXPECT_EQ(name(), "Theme");
    EXPECT_FALSE(frame->GetPackage().IsModified());
}

TEST_F(MainWindow, AFilledTreeShowsItsRootFirstWhereverTheLastPackageWasScrolledTo)
{
    Choose(menu::New, "Demo");
    // Sixty files make the list longer than the window, so that there is something to scroll.
    for (int file = 0; file < 60; ++file)
        Drop("page" + std::to_string(file) + ".txt");
    Settle();
    TDFTreeCtrl& tree = frame->GetTree();
    tree.ScrollTo(NodeLabelled(tree, "page59.txt"));
    Settle();
    // Makes sure that the root has really left the view; otherwise the last comparison would hold
    // without any work by the fill.
    ASSERT_NE(tree.GetFirstVisibleItem(), tree.GetRootItem());
    tree.DeleteAllItems();
    tree.FillTree(frame->GetPackage());
    Settle();
    EXPECT_EQ(tree.GetFirstVisibleItem(), tree.GetRootItem());
}

TEST_F(MainWindow, TheTreeImportsTheChosenSubfolderAsTheMainScoreAndTheOthersAsPartsInNameOrder)
{
    Choose(menu::New, "Demo");
    const TemporaryFolder pages;
    // The folders are made out of order and each picture has its own width, so both the sorting by
    // name and the origin of a page can be read off later.
    for (const auto& [folder, width] : {std::pair{"b", 20}, {"a", 10}, {"c", 30}}) {
        ASSERT_TRUE(EnsurePath(pages / folder));
        ASSERT_TRUE(wxImage(width, 60).SaveFile(PathToWx(pages / folder / "p1.png"), wxBITMAP_TYPE_PNG));
    }
    TDFTreeCtrl& tree = frame->GetTree();
    prompts.paths = {pages.GetPath()};
    // The choice counts "None" as 0, so 3 is the folder "c". Its width of 30 identifies it below
    // as the main score.
    prompts.choices = {3};
    tree.ImportScoreImages();
    ASSERT_THAT(prompts.offered, ElementsAre(ElementsAre("None", "a", "b", "c")));
    // A folder named like a part takes that part's place again.
    EXPECT_TRUE(tree.ImportScoreImageFolder(pages / "a"));
    Settle();
    std::vector<std::string> shown;
    wxTreeItemIdValue cursor;
    for (wxTreeItemId node = tree.GetFirstChild(NodeLabelled(tree, "Score Images"), cursor); node.IsOk();
         node = tree.GetNextSibling(node)) {
        shown.push_back(FromWx(tree.GetItemText(node)) + " " + std::to_string(tree.GetItemImage(node)) + "/" +
                        std::to_string(tree.GetItemImage(node, wxTreeItemIcon_Selected)));
    }
    EXPECT_THAT(shown, ElementsAre("Main Score 21/22", "a 21/22", "b 21/22"));
    EXPECT_EQ(frame->GetPackage().GetImageScore(0)->ReadPages().at(0).width, 30);
    EXPECT_TRUE(frame->GetPackage().IsModified());
}

TEST_F(MainWindow, ImportingScoreImagesAsksForAFolderOnlyOnItsCategoryButAlwaysCountsAsAChange)
{
    Choose(menu::New, "Demo");
    // The second value tells whether a folder request is expected. The change flag is set in both
    // rows, even where nothing was asked, and no folder is chosen in either.
    for (const auto& [node, asked] : {std::pair{"Audio", false}, {"Score Images", true}}) {
        Choose(menu::Save);
        prompts.requests.clear();
        Choose(node, menu::ItemImportScoreImages);
        EXPECT_EQ(prompts.requests.size(), asked ? 1U : 0U) << node;
        EXPECT_TRUE(frame->GetPackage().IsModified()) << node;
    }
}

TEST_F(MainWindow, APackageOpenedFromAnAddressOffersItsEditingEntriesAndItsCommandsSayWhyTheyRefuse)
{
    NewPackageOfTwoDocuments();
    Choose(menu::Save);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "");
    const Path folder = frame->GetPackage().GetFolder();
    // Serves the folder above the package, so that the address below consists of the server, the
    // package's folder and its header file.
    const WebServer server(folder.parent_path());
    ASSERT_TRUE(frame->OpenAtStart(server.GetAddress() + "/" + folder.filename().string() + "/Demo.tdf"));
    Settle();
    ASSERT_TRUE(frame->GetPackage().IsRemote());
    const std::string shown = FromWx(frame->GetStatusBar()->GetStatusText(1));
    EXPECT_EQ(shown, frame->GetPackage().GetBaseAddress());
    EXPECT_THAT(shown, testing::StartsWith(server.GetAddress())) << "the status shows where the package came from";
    const auto enabled = [&](const std::string& node) {
        Select(node);
        std::string labels;
        const auto menu = BuildItemMenu(frame->GetPackage(), frame->GetTree().GetSelectedNodes());
        for (const wxMenuItem* entry : menu->GetMenuItems()) {
            if (entry->IsEnabled())
                labels += (labels.empty() ? "" : "|") + FromWx(entry->GetItemLabelText());
        }
        return labels;
    };
    // Unlike a header-only or packed package, a remote one greys nothing in its menus; the
    // commands themselves refuse.
    EXPECT_EQ(enabled("a.txt"), "Open...|Edit...|Info View...|Info Edit...|Rename|Delete|Save|Move Up...|Move "
                                "Down...|Hide/Show|Auto Load");
    EXPECT_EQ(enabled("Documents"), "New...|Add...|Hide/Show");

    prompts.messages.clear();
    prompts.answers = {Answer::Yes};
    for (const auto& [node, command] : {std::pair{"a.txt", menu::ItemDelete},
                                        {"b.txt", menu::ItemMoveUp},
                                        {"a.txt", menu::ItemHideShow},
                                        {"a.txt", menu::ItemInfoEdit},
                                        {"Documents", menu::ItemNew},
                                        {"Documents", menu::ItemAdd}})
        Choose(node, command);
    // Six commands give seven messages: the deletion first asks its question, is answered Yes and
    // is then refused like the other five.
    EXPECT_THAT(prompts.messages,
                ElementsAre(HasSubstr("Do you want to remove the component"),
                            "A Protected TALVOObject cannot be modified", "A Protected TALVOObject cannot be modified",
                            "A Protected TALVOObject cannot be modified", "A Protected TALVOObject cannot be modified",
                            "A Protected TALVOObject cannot be modified",
                            "A Protected TALVOObject cannot be modified"));
    EXPECT_THAT(Labels(), AllOf(Contains("a.txt"), Contains("b.txt")));
    EXPECT_FALSE(frame->GetPackage().IsModified());
}

/// A dropped file's category comes back at its place, though its items are all hidden and nothing new is added to it,
/// and stays until the tree is filled again or the category hidden.
TEST_F(MainWindow, ADropBringsBackTheCategoryOfItsFile)
{
    Choose(menu::New, "Demo");
    Drop("a.pdf");
    // Hiding the only document takes "Documents" out of the tree, which is the state from which
    // the drop has to bring it back.
    Choose("a.pdf", menu::ItemHideShow);
    EXPECT_THAT(Labels(), Not(Contains("Documents")));

    wxArrayString names;
    names.Add(PathToWx(GetTempDir() / "a.pdf"));
    prompts.messages.clear();
    // No refuses to overwrite the file, so the package gains nothing new and the existing item
    // stays hidden.
    prompts.answers = {Answer::No};
    EXPECT_TRUE(dynamic_cast<wxFileDropTarget&>(*frame->GetDropTarget()).OnDropFiles(0, 0, names));
    Settle();
    EXPECT_THAT(prompts.messages, ElementsAre("The file is already present in the project, overwrite it?"));
    const std::vector<std::string> labels = Labels();
    const auto documents = std::ranges::find(labels, "Documents");
    ASSERT_NE(documents, labels.end());
    // The category returns between its usual neighbours and not at the end of the tree.
    EXPECT_EQ(*std::prev(documents), "Performance");
    EXPECT_EQ(*std::next(documents), "Images");
    const TDFTreeCtrl& tree = frame->GetTree();
    const wxTreeItemId node = NodeLabelled(tree, "Documents");
    EXPECT_EQ(tree.GetItemImage(node), 2);
    EXPECT_EQ(tree.GetItemImage(node, wxTreeItemIcon_Selected), 3);
    EXPECT_EQ(tree.GetItemImage(node, wxTreeItemIcon_Expanded), 4);
    // Other commands leave it; hiding it takes it away.
    Choose(menu::ExpandAll);
    // An empty category survives another command on the tree, and hiding it works although it
    // shows no item.
    EXPECT_THAT(Labels(), Contains("Documents"));
    Choose("Documents", menu::ItemHideShow);
    EXPECT_THAT(Labels(), Not(Contains("Documents")));
}

TEST_F(MainWindow, OnlyAHeaderOnlyPackageRefusesADrop)
{
    EXPECT_TRUE(WriteFile(GetTempDir() / "a.txt", "words"));
    wxArrayString names;
    names.Add(PathToWx(GetTempDir() / "a.txt"));
    // Calls the window's own drop target, so its yes or no is the answer that the dragging program
    // would get.
    const auto drop = [&] {
        const bool taken = dynamic_cast<wxFileDropTarget&>(*frame->GetDropTarget()).OnDropFiles(0, 0, names);
        Settle();
        return taken;
    };
    // Without a package the drop is taken, and the add operation of each file says what is wrong.
    EXPECT_TRUE(WriteFile(GetTempDir() / "b.wav", "sound"));
    names.Add(PathToWx(GetTempDir() / "b.wav"));
    // Two files give two messages, one for each attempt to add.
    EXPECT_TRUE(drop());
    EXPECT_THAT(prompts.messages, ElementsAre("Open a TALVOOBJECT before!", "Open a TALVOOBJECT before!"));

    Choose(menu::New, "Demo");
    Choose(menu::Save);
    ReopenAsHeaderOnly();
    prompts.messages.clear();
    prompts.captions.clear();
    prompts.alone.clear();
    // The header-only package refuses the drop as a whole: one message for two files, and no
    // attempt to add either.
    EXPECT_FALSE(drop());
    EXPECT_THAT(prompts.messages, ElementsAre("A Protected TALVOObject cannot be modified"));
    EXPECT_THAT(prompts.captions, ElementsAre("Message"));
    EXPECT_THAT(prompts.alone, ElementsAre(true)) << "the box belongs to no window";
    EXPECT_THAT(Labels(), Not(Contains("a.txt")));
}

TEST_F(MainWindow, AMissingRecentObjectAndPrintingARecordAnswerWithAMessage)
{
    Choose(menu::New, "Demo");
    const Path gone = GetTempDir() / "Gone";
    // A path that does not exist is put into the list, and its place there gives the command: the
    // first recent object has the number FirstRecent and each further one the next.
    Use<TdfSettings>().AddRecentObject(gone);
    const std::vector<Path> recent = Use<TdfSettings>().GetRecentObjects();
    prompts.messages.clear();
    Choose(menu::FirstRecent + static_cast<int>(std::ranges::find(recent, gone) - recent.begin()));
    Choose(menu::ItemPrint);
    EXPECT_THAT(prompts.messages, ElementsAre("'" + PathToText(gone) + "' doesn't exists!", "Under construction"));
    EXPECT_EQ(Labels().at(0), "Demo");
}

/// The package's score and its other windows close before its successor is looked for, so a missing one leaves the
/// package open without them.
TEST_F(MainWindow, AMissingRecentObjectIsReportedOnceThePackagesWindowsHaveClosed)
{
    Choose(menu::New, "Demo");
    Choose("Main Score", menu::ItemOpen);
    ASSERT_EQ(Views().GetFrames().size(), 1);
    // Besides the score, the lyric editor is a window that belongs to the package and has to close
    // with it.
    Choose(menu::LyricEditor);
    ASSERT_NE(wxWindow::FindWindowByName("lyric_editor"), nullptr);
    const Path gone = GetTempDir() / "Gone";
    Use<TdfSettings>().AddRecentObject(gone);
    const std::vector<Path> recent = Use<TdfSettings>().GetRecentObjects();
    prompts.messages.clear();
    Choose(menu::FirstRecent + static_cast<int>(std::ranges::find(recent, gone) - recent.begin()));
    EXPECT_THAT(prompts.messages, ElementsAre("'" + PathToText(gone) + "' doesn't exists!"));
    // The score windows are already gone when the message has been given. The editor is looked for
    // after another Settle, because its destruction is deferred.
    EXPECT_THAT(Views().GetFrames(), ElementsAre());
    Settle();
    EXPECT_EQ(wxWindow::FindWindowByName("lyric_editor"), nullptr);
    // The failed opening leaves the package itself as it was.
    EXPECT_EQ(Labels().at(0), "Demo");
}

TEST_F(MainWindow, AnExitWhileThePackageIsWrittenIsRefused)
{
    Choose(menu::New, "Demo");
    Drop("song.mp3");
    int refused = 0;
    // Tries to close the window while the package is being packed. Close returns false when the
    // window refuses, so `refused` counts the refusals; the progress is reported once here, hence
    // 1.
    prompts.onProgress = [&] { refused += !frame->Close(); };
    Choose(menu::PackAs, "Small");
    // The hook refers to a local variable and would otherwise run again with later progress.
    prompts.onProgress = nullptr;
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(Status(), "PACKED");
    EXPECT_EQ(Labels().at(0), "Small");
}

TEST_F(MainWindow, TheStatusAndTheMenusForgetAPackageThatIsClosed)
{
    Choose(menu::New, "Demo");
    Drop("song.mp3");
    Choose(menu::PackAs, "Small");
    EXPECT_EQ(Status(), "PACKED");
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(menu::Save));
    Choose(menu::Close);
    // Without a package the status falls back to its first text, and the commands that the packed
    // package had greyed are available again.
    EXPECT_EQ(Status(), "FULL OBJECT");
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(menu::Save));
}

TEST_F(MainWindow, TheMediaViewOpensTheMarkedItemAndGivesTheTreeBack)
{
    const TemporaryFolder copy;
    std::filesystem::copy(DataDir() / "examples/ode-to-joy.tdf", copy / "ode-to-joy.tdf",
                          std::filesystem::copy_options::recursive);
    // The size before the first switch, with which the window is compared after it has returned
    // from the media view.
    const wxSize normal = frame->GetClientSize();
    Choose(menu::MediaView);
    ASSERT_TRUE(frame->OpenAtStart(copy / "ode-to-joy.tdf"));
    Settle();
    // The command turns the mark over, so it is sent only when the mark is not yet set; otherwise
    // it would remove it.
    if (!frame->GetPackage().GetSymbolicScore(0)->autoload)
        Choose("Main Score", menu::ItemAutoLoad);
    Choose(menu::Save);
    prompts.paths = {copy / "ode-to-joy.tdf"};
    Choose(menu::MediaOpen);
    EXPECT_EQ(frame->GetMediaCanvas().GetContentMode(), ContentMode::Score);
    const auto* slider = static_cast<wxSlider*>(wxWindow::FindWindowByName("position", &frame->GetMediaCanvas()));
    EXPECT_EQ(slider->GetMin(), 1) << "the score opened by itself has its measures on the slider";

    // Pretends that something is playing, so that the reset to 0 by opening the record can be
    // seen.
    frame->GetMediaCanvas().SetPlayState(1);
    Choose("Identification", menu::ItemOpen);
    ASSERT_EQ(frame->GetMediaCanvas().GetContentMode(), ContentMode::Document);
    EXPECT_EQ(frame->GetMediaCanvas().GetPlayState(), 0) << "the view is reset for the record";
    EXPECT_EQ(frame->GetMediaCanvas().GetContentFrame()->GetTitle(), "") << "the record page has no title";
    WindowDriver(*frame).Look("media_view");

    Choose(menu::MediaMediaView);
    EXPECT_EQ(frame->GetTree().GetParent(), frame);
    EXPECT_FALSE(Use<WorkSpace>().GetMMView());
    // The toolkit sizes top-level windows in its own time.
    WaitUntil([&] { return frame->GetClientSize() == normal; });
    EXPECT_EQ(frame->GetClientSize(), normal) << "the window shrinks with each visit to the media view";
}

/// In the media view a package that marks nothing to open by itself shows its classification as a page, whether it is
/// opened or reopened from the recent objects; one without a classification shows nothing.
TEST_F(MainWindow, ClosingThePackageInTheMediaViewLeavesItsSliderAtZero)
{
    TemporaryFolder copy;
    OpenExampleInMediaView(copy);
    TMMCanvas& view = frame->GetMediaCanvas();
    // Control 12 is the position slider. It is looked up at each call and not kept.
    const auto slider = [&view] { return static_cast<wxSlider*>(view.FindControl(12))->GetValue(); };
    ASSERT_EQ(view.GetContentMode(), ContentMode::Score);
    ASSERT_NE(slider(), 0) << "the score's first measure";
    prompts.answers = {Answer::Yes};
    // The answer is queued in case the package asks about changes. After closing, the view must
    // have neither content nor frame, and the slider must have left the measure it stood on.
    Choose(menu::MediaClose);
    EXPECT_EQ(view.GetContentMode(), ContentMode::Nothing);
    EXPECT_EQ(view.GetContentFrame(), nullptr);
    EXPECT_EQ(slider(), 0);
}

TEST_F(MainWindow, APackageOpenedInTheMediaViewWithoutAMarkedItemShowsItsClassification)
{
    Choose(menu::New, "Demo");
    // The classification is made in the language of the settings, the one the media view looks
    // for, and its title is what the page is recognised by.
    auto work = TDFClassificationR::ForLanguage(Use<TdfSettings>().language);
    work.title = "Aida";
    frame->GetPackage().Add(std::make_unique<TDFClassificationR>(work));
    Choose(menu::Save);
    const Path demo = frame->GetPackage().GetFolder();
    Choose(menu::New, "Bare");
    Choose(menu::Save);
    const Path bare = frame->GetPackage().GetFolder();
    Choose(menu::MediaView);
    Settle();
    TMMCanvas& view = frame->GetMediaCanvas();
    // Gives the text of the page only when the view really shows a document; an empty text stands
    // for no page.
    const auto shownPage = [&]() -> std::string {
        Settle();
        auto* page = dynamic_cast<wxHtmlWindow*>(wxWindow::FindWindowByName("page", &view));
        return view.GetContentMode() == ContentMode::Document && page ? FromWx(page->ToText()) : "";
    };

    prompts.paths = {demo};
    Choose(menu::MediaOpen);
    EXPECT_THAT(shownPage(), HasSubstr("Aida"));
    prompts.paths = {bare};
    // "Bare" has no classification, so the page of "Demo" must be gone and nothing may take its
    // place.
    Choose(menu::MediaOpen);
    EXPECT_EQ(view.GetContentMode(), ContentMode::Nothing);
    const std::vector<Path> recent = Use<TdfSettings>().GetRecentObjects();
    // The media view's recent entries have numbers of their own, counted from MediaFirstRecent in
    // the order of the same list.
    Choose(menu::MediaFirstRecent + static_cast<int>(std::ranges::find(recent, demo) - recent.begin()));
    EXPECT_THAT(shownPage(), HasSubstr("Aida"));
    EXPECT_EQ(Use<TdfSettings>().GetRecentObjects().front(), demo) << "the newest again";
}

TEST_F(MainWindow, TheMediaViewsMenuCarriesTheRecentObjectsAndTheChecksOfTheMoment)
{
    Use<TdfSettings>().AddRecentObject("/first");
    // The "&" in the path must come back as one plain character. A menu takes a single "&" as the
    // mark of a shortcut letter, so the label has to double it.
    Use<TdfSettings>().AddRecentObject("/second & last");
    Choose(menu::MediaView);
    const bool first = Use<BestViewSetting>().on;
    // Both settings are tried, the original one last, so the value is back in place when the loop
    // ends.
    for (const bool best : {!first, first}) {
        Use<BestViewSetting>().on = best;
        const std::unique_ptr<wxMenu> entries = frame->BuildMediaMenu();
        EXPECT_TRUE(entries->IsChecked(menu::MediaMediaView));
        EXPECT_EQ(entries->IsChecked(menu::MediaBestView), best);
        const wxMenu& recent = *entries->FindItem(menu::MediaRecent)->GetSubMenu();
        ASSERT_EQ(recent.GetMenuItemCount(), 2U);
        EXPECT_EQ(recent.FindItemByPosition(0)->GetId(), menu::MediaFirstRecent);
        EXPECT_EQ(recent.FindItemByPosition(0)->GetItemLabelText(), "/second & last");
        EXPECT_EQ(recent.FindItemByPosition(1)->GetItemLabelText(), "/first");
    }
    const std::unique_ptr<wxMenu> entries = frame->BuildMediaMenu();
    // These labels are compared with their "&" marks, so the shortcut letters are pinned as well.
    for (const auto& [id, label] : {std::pair(menu::MediaExit, "E&xit"),
                                    {menu::MediaAbout, "&About"},
                                    {menu::MediaOpen, "&Open"},
                                    {menu::MediaMediaView, "&MediaView Mode"},
                                    {menu::MediaClose, "&Close"},
                                    {menu::MediaSettings, "&Settings..."},
                                    {menu::MediaRecent, "&Recent TDF Objects"},
                                    {menu::MediaBestView, "&Best View"}}) {
        const wxMenuItem* entry = entries->FindItem(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(FromWx(entry->GetItemLabel()), label) << id;
        EXPECT_EQ(entry->GetHelp(), "") << id;
    }
}

TEST_F(MainWindow, TheMediaViewTakesItsRememberedSizeOrFourFifthsOfTheScreen)
{
    const TMMCanvas& view = frame->GetMediaCanvas();
    // The toolkit sizes top-level windows in its own time.
    const auto extraSize = [&](wxSize expected) {
        WaitUntil([&] { return view.GetExtraSize() == expected; });
        return view.GetExtraSize();
    };
    const wxSize screen = wxGetDisplaySize();
    // The extra size is what the view has beyond its smallest 800 by 600. A screen of 1280 by 1024
    // gives 1024 by 819, so the extra is 224 by 219. On a screen that is too small for a positive
    // extra the test stops.
    const wxSize fromScreen = screen * 8 / 10 - wxSize(800, 600);
    ASSERT_GT(fromScreen.x, 0);
    ASSERT_GT(fromScreen.y, 0);
    Choose(menu::MediaView);
    EXPECT_EQ(extraSize(fromScreen), fromScreen);
    // The menu and status bars go after the view has its size, and the frame is centred again when they have.
    const auto isCentred = [&](const wxRect& r) {
        return std::abs(2 * r.x + r.width - screen.x) <= 2 && std::abs(2 * r.y + r.height - screen.y) <= 2;
    };
    WaitUntil([&] { return isCentred(frame->GetRect()); });
    const wxRect centred = frame->GetRect();
    EXPECT_LE(std::abs(2 * centred.x + centred.width - screen.x), 2);
    EXPECT_LE(std::abs(2 * centred.y + centred.height - screen.y), 2);

    // A stored width or height of 0 keeps what the view has; each switch gives the same size.
    Choose(menu::MediaMediaView);
    const WindowRect stored = Use<TdfSettings>().GetTmmValues().value();
    // Leaving the media view stored its size, which is the extra and not the full size of the
    // window.
    EXPECT_EQ(wxSize(stored.w, stored.h), fromScreen);
    for (int round = 0; round < 3; ++round) {
        // The width 0 must be replaced by the one the view had, the height 100 is taken as it
        // stands. Three rounds would reveal a size that grows or shrinks a little with each
        // switch.
        Use<TdfSettings>().SetTmmValues({stored.x, stored.y, 0, 100});
        Choose(menu::MediaView);
        EXPECT_EQ(extraSize({fromScreen.x, 100}), wxSize(fromScreen.x, 100)) << round;
        Choose(menu::MediaMediaView);
    }
}

/// What plays or shows belongs to the layout that is left, a recording that plays unseen too.
TEST_F(MainWindow, SwitchingTheLayoutEndsWhatPlaysAndShows)
{
    const TemporaryFolder copy;
    OpenExampleInMediaView(copy);
    TMMCanvas& view = frame->GetMediaCanvas();
    ASSERT_TRUE(WriteFile(copy / "take.wav", MakeTone(30)));
    DropFiles(frame->GetPackage(), {copy / "take.wav"});
    frame->GetTree().RequestRefill();
    Choose("Main Score", menu::ItemOpen);
    // With a score shown, the recording plays without taking the view over, so there are two
    // things to end: the shown score and the unseen player.
    Choose("take.wav", menu::ItemOpen);
    ASSERT_TRUE(view.HasPlayerFrame());
    ASSERT_EQ(view.GetContentMode(), ContentMode::Score);

    Choose(menu::MediaMediaView);
    EXPECT_FALSE(view.HasPlayerFrame());
    EXPECT_THAT(Views().GetFrames(), ElementsAre());
    // Coming back to the media view must not bring the player or the score back.
    Choose(menu::MediaView);
    EXPECT_FALSE(view.HasPlayerFrame());
    EXPECT_EQ(view.GetContentMode(), ContentMode::Nothing);
}

TEST_F(MainWindow, ARecordingTakesTheMediaViewFromAScoreOnlyWhileThatIsExecuted)
{
    const TemporaryFolder copy;
    OpenExampleInMediaView(copy);
    Drop("take.wav");
    frame->GetTree().RequestRefill();
    // The name is taken from the newest item, so the command finds the node whatever label the
    // drop has given it.
    const std::string recording = frame->GetPackage().GetItems().back()->GetName();

    for (const bool executing : {false, true}) {
        Choose("Main Score", menu::ItemOpen);
        ASSERT_EQ(frame->GetMediaCanvas().GetContentMode(), ContentMode::Score);
        // Marks the score's window as the one that is being executed. In that round the recording
        // replaces the score, in the other it stays behind it.
        if (executing)
            Views().SetExecFrame(Views().GetCurrentFrame());
        Choose(recording.c_str(), menu::ItemOpen);
        EXPECT_EQ(frame->GetMediaCanvas().GetContentMode() == ContentMode::Score, !executing);
    }
}

/// Before an item opens, the media view closes what shows, or everything, or nothing, by the item's kind and by
/// whether a recording plays unseen; a score shown without one has its measures on the position slider.
TEST_F(MainWindow, OpeningAnItemPreparesTheMediaViewForItsKind)
{
    const TemporaryFolder copy;
    OpenExampleInMediaView(copy);
    TMMCanvas& view = frame->GetMediaCanvas();
    const auto& slider = *static_cast<wxSlider*>(wxWindow::FindWindowByName("position", &view));

    Choose("Main Score", menu::ItemOpen);
    ASSERT_EQ(view.GetContentMode(), ContentMode::Score);
    int measures = 0;
    // The number of measures belongs to the canvas's view, so it is read while that view is
    // current, and it must equal the slider's upper end.
    Views().GetCurrentFrame()->GetCanvas().RunInView([&] { measures = CurWindow().GetMeasureCount(); });
    ASSERT_GT(measures, 1);
    EXPECT_EQ(std::pair(slider.GetMin(), slider.GetMax()), std::pair(1, measures));

    ASSERT_TRUE(WriteFile(copy / "take.wav", MakeTone(30)));
    DropFiles(frame->GetPackage(), {copy / "take.wav"});
    // The audio file does not exist, so this performance cannot start; closing what went before
    // must happen all the same.
    frame->GetPackage().Add(std::make_unique<ExecKF>("Show")).slideShow.emplace().SetAudioFile("nowhere.wav");
    frame->GetTree().RequestRefill();
    // A score that is being edited stays, and the recording plays on unseen behind it.
    Choose("take.wav", menu::ItemOpen);
    EXPECT_EQ(view.GetContentMode(), ContentMode::Score);
    // The slider now belongs to the recording with the range 0 to 500, although the score is still
    // what is shown.
    EXPECT_EQ(std::pair(slider.GetMin(), slider.GetMax()), std::pair(0, 500));
    ASSERT_TRUE(view.HasPlayerFrame());

    // A record closes what is shown and leaves the recording playing.
    Choose("Identification", menu::ItemOpen);
    EXPECT_EQ(view.GetContentMode(), ContentMode::Document);
    // The record replaced the score, whose window is closed, not merely covered.
    EXPECT_THAT(Views().GetFrames(), ElementsAre());
    EXPECT_TRUE(view.HasPlayerFrame());

    // A performance ends everything, the recording too, even when it cannot start.
    Choose("Show", menu::ItemOpen);
    EXPECT_FALSE(view.HasPlayerFrame());
    EXPECT_EQ(view.GetContentMode(), ContentMode::Nothing);
}

/// An image shown stays for the next one; beside a recording only what shows is closed, and a film ends everything.
TEST_F(MainWindow, OpeningAnImageOrAFilmPreparesTheMediaViewForWhatItShows)
{
    const TemporaryFolder copy;
    OpenExampleInMediaView(copy);
    TMMCanvas& view = frame->GetMediaCanvas();
    for (const char* name : {"first.png", "second.png"})
        ASSERT_TRUE(wxImage(8, 8).SaveFile(PathToWx(copy / name), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(WriteFile(copy / "take.wav", MakeTone(30)));
    ASSERT_TRUE(WriteFile(copy / "clip.avi", "not a film"));
    DropFiles(frame->GetPackage(), {copy / "first.png", copy / "second.png", copy / "take.wav", copy / "clip.avi"});
    frame->GetTree().RequestRefill();

    Choose("first.png", menu::ItemOpen);
    ASSERT_EQ(view.GetContentMode(), ContentMode::Image);
    // The name is a marker: if the next image is shown in the same window, the name is still
    // there.
    view.GetContentFrame()->SetName("first shown");
    Choose("second.png", menu::ItemOpen);
    EXPECT_EQ(view.GetContentFrame()->GetName(), "first shown");

    Choose("take.wav", menu::ItemOpen);
    ASSERT_TRUE(view.HasPlayerFrame());
    EXPECT_EQ(view.GetContentMode(), ContentMode::Image);
    // The same command behaves differently beside a recording: the image window is closed and made
    // anew, so the marker is lost, while the player goes on.
    Choose("first.png", menu::ItemOpen);
    EXPECT_TRUE(view.HasPlayerFrame());
    ASSERT_EQ(view.GetContentMode(), ContentMode::Image);
    EXPECT_NE(view.GetContentFrame()->GetName(), "first shown");
    // A node without an item and the group record leave the media view as it is.
    view.GetContentFrame()->SetName("shown");
    for (const char* node : {"Images", "Groups"}) {
        ASSERT_TRUE(NodeLabelled(frame->GetTree(), node).IsOk()) << node;
        // Calls the tree directly with the configured editor. Neither node leads to an item that
        // opens, so player and image window must both be untouched.
        frame->GetTree().OpenItem(NodeLabelled(frame->GetTree(), node), TDFTreeCtrl::kConfiguredEditor);
        Settle();
        EXPECT_TRUE(view.HasPlayerFrame()) << node;
        ASSERT_NE(view.GetContentFrame(), nullptr) << node;
        EXPECT_EQ(view.GetContentFrame()->GetName(), "shown") << node;
    }

    // The file is no real film, yet the player has ended, because the view is cleared before the
    // film is tried.
    Choose("clip.avi", menu::ItemOpen);
    EXPECT_FALSE(view.HasPlayerFrame());
}

TEST_F(MainWindow, AnImageScoreOpenedInTheMediaViewHasItsPagesOnTheSlider)
{
    const TemporaryFolder copy;
    OpenExampleInMediaView(copy);
    ASSERT_TRUE(EnsurePath(copy / "pages"));
    for (const char* name : {"p1.png", "p2.png", "p3.png"})
        ASSERT_TRUE(wxImage(40, 60).SaveFile(PathToWx(copy / "pages" / name), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(ImportScoreImageFolder(frame->GetPackage(), copy / "pages"));
    frame->GetTree().RequestRefill();
    Settle();
    // Opened by its number and page directly, not through a node. Three pictures in the folder
    // make three pages, so the slider runs from 1 to 3.
    ASSERT_TRUE(frame->GetTree().OpenImageScore(0, 0));
    Settle();
    const auto& slider = *static_cast<wxSlider*>(wxWindow::FindWindowByName("position", &frame->GetMediaCanvas()));
    EXPECT_EQ(std::pair(slider.GetMin(), slider.GetMax()), std::pair(1, 3));
}

/// Whether a page was made or not, the media view can then neither browse nor zoom, and its transport works only a
/// recording that plays unseen.
TEST_F(MainWindow, TheRecordPageLeavesTheMediaViewOnlyTheTransportOfTheRecordingBehindIt)
{
    const TemporaryFolder copy;
    OpenExampleInMediaView(copy);
    TMMCanvas& view = frame->GetMediaCanvas();
    const WindowDriver window(*frame);
    // Writes one digit for each control, 1 when it is enabled, so a whole group is compared as one
    // string in the order of its list.
    const auto enabled = [&](std::initializer_list<const char*> controls) {
        std::string states;
        for (const char* control : controls)
            states += window.Control(control).IsEnabled() ? '1' : '0';
        return states;
    };
    const std::initializer_list<const char*> browsing = {"start", "fastback", "previous",    "next",
                                                         "end",   "zoomout",  "fastforward", "zoomin"};
    const std::initializer_list<const char*> transport = {"stop", "play", "slower", "faster"};

    Choose("Main Score", menu::ItemOpen);
    ASSERT_TRUE(WriteFile(copy / "take.wav", MakeTone(30)));
    DropFiles(frame->GetPackage(), {copy / "take.wav"});
    frame->GetTree().RequestRefill();
    Choose("take.wav", menu::ItemOpen);
    ASSERT_TRUE(view.HasPlayerFrame());
    ASSERT_EQ(view.GetContentMode(), ContentMode::Score);
    Settle();
    // Without this the zeros below would prove nothing, since the buttons might have been off all
    // along.
    ASSERT_NE(enabled(browsing), "00000000") << "the score can be browsed";

    const TemporaryFolder noTemplates;
    // With an empty font folder there is no template and no page can be made. The folder is set
    // back right after the call, as later pages need it.
    StoreDirVariable(kFontDirVariable, noTemplates.GetPath());
    frame->ShowRecordHtml(nullptr);
    StoreDirVariable(kFontDirVariable, DataDir() / "font");
    EXPECT_EQ(view.GetContentMode(), ContentMode::Score) << "no page";
    // The buttons go off although the score is still shown. The transport stays on for the
    // recording behind it.
    EXPECT_EQ(enabled(browsing), "00000000");
    EXPECT_EQ(enabled(transport), "1111");

    frame->ShowRecordHtml(nullptr);
    Settle();
    EXPECT_EQ(view.GetContentMode(), ContentMode::Document);
    EXPECT_EQ(enabled(browsing), "00000000");
    EXPECT_EQ(enabled(transport), "1111");

    frame->GetPackage().Add(std::make_unique<ExecKF>("Show")).slideShow.emplace().SetAudioFile("nowhere.wav");
    frame->GetTree().RequestRefill();
    // A performance that cannot start still ends the recording, which leaves the transport with
    // nothing to work.
    Choose("Show", menu::ItemOpen);
    ASSERT_FALSE(view.HasPlayerFrame());
    frame->ShowRecordHtml(nullptr);
    Settle();
    EXPECT_EQ(enabled(transport), "0000");
}

/// The media view's grip rests while a docked score is performed; the frame then keeps its size too.
TEST_F(MainWindow, TheMediaViewsGripIsSwitchedByTheMainWindow)
{
    Choose(menu::MediaView);
    Settle();
    const wxWindow& grip = *wxWindow::FindWindowByName("grip", &frame->GetMediaCanvas());
    frame->SetMediaViewResizable(false);
    EXPECT_FALSE(grip.IsEnabled());
    // The frame is pinned by a smallest size equal to its present one. Giving the grip back lifts
    // the upper limit, for which wxDefaultSize means none.
    EXPECT_EQ(frame->GetMinSize(), frame->GetSize());
    frame->SetMediaViewResizable(true);
    EXPECT_TRUE(grip.IsEnabled());
    EXPECT_EQ(frame->GetMaxSize(), wxDefaultSize);
    // Switched off once more, so that the closing below has something to undo.
    frame->SetMediaViewResizable(false);
    frame->CloseContentWindows();
    EXPECT_TRUE(grip.IsEnabled()) << "closing what shows gives the grip back";
}

TEST_F(MainWindow, TheMediaViewGrowsByWhatItIsAskedWithinTheScreenAndNeverBelowItsSmallestSize)
{
    Choose(menu::MediaView);
    Settle();
    const TMMCanvas& view = frame->GetMediaCanvas();
    const auto settled = [&](wxSize expected) {
        WaitUntil([&] { return view.GetExtraSize() == expected; });
        return view.GetExtraSize();
    };
    const wxSize before = view.GetExtraSize();
    // One pixel less than the smallest size is already refused, and so is growth by a whole
    // screen. A refusal changes nothing, not even the direction that was 0.
    EXPECT_FALSE(frame->ResizeMediaView(-before.x - 1, 0));
    EXPECT_FALSE(frame->ResizeMediaView(0, -before.y - 1));
    EXPECT_FALSE(frame->ResizeMediaView(wxGetDisplaySize().x, 0));
    EXPECT_FALSE(frame->ResizeMediaView(0, wxGetDisplaySize().y));
    EXPECT_EQ(view.GetExtraSize(), before);
    // Shrinking by exactly the extra size is allowed and ends at the smallest size, from which the
    // next request grows again.
    EXPECT_TRUE(frame->ResizeMediaView(-before.x, -before.y));
    EXPECT_EQ(settled({0, 0}), wxSize(0, 0));
    EXPECT_TRUE(frame->ResizeMediaView(30, 20));
    EXPECT_EQ(settled({30, 20}), wxSize(30, 20));
}

TEST_F(MainWindow, EachBestViewClickSwitchesTheFitOfPicturesFromEitherMenu)
{
    // Remembered because the setting may start either way. The commands are even in number, so it
    // ends as it began.
    const bool first = Use<BestViewSetting>().on;
    Choose(menu::BestView);
    EXPECT_EQ(Use<BestViewSetting>().on, !first);
    EXPECT_EQ(frame->GetMenuBar()->IsChecked(menu::BestView), !first);
    Choose(menu::BestView);
    EXPECT_EQ(Use<BestViewSetting>().on, first);

    Choose(menu::MediaView);
    Choose(menu::MediaBestView);
    EXPECT_EQ(Use<BestViewSetting>().on, !first);
    // The change was made in the media view, whose menu is built separately; the menu bar has to
    // show it once it is back.
    Choose(menu::MediaMediaView);
    EXPECT_EQ(frame->GetMenuBar()->IsChecked(menu::BestView), !first) << "the normal layout's menu follows";
    Choose(menu::BestView);
    EXPECT_EQ(Use<BestViewSetting>().on, first);
}

TEST_F(MainWindow, AutosaveRunsOnlyForAPackageThatCanBeSavedAndEveryGivenMinutes)
{
    TdfSettings& settings = Use<TdfSettings>();
    const wxTimer& timer = frame->GetAutosaveTimer();
    settings.autosave = true;
    // Autosave is on, but without a package there is nothing to save, so the timer does not start.
    frame->RestartAutosaveTimer(5);
    EXPECT_FALSE(timer.IsRunning()) << "no package";

    Choose(menu::New, "Demo");
    struct Case {
        bool autosave;
        int minutes;
        int interval;
    };
    // Minutes become milliseconds: 5 gives 300,000 and 7 gives 420,000. With autosave off, or with
    // minutes of 0 or less, the timer stops, which the comparison treats as an interval of 0.
    for (const auto& [autosave, minutes, interval] :
         {Case{true, 5, 300'000}, {true, 7, 420'000}, {false, 5, 0}, {true, 0, 0}, {true, -1, 0}}) {
        settings.autosave = autosave;
        frame->RestartAutosaveTimer(minutes);
        EXPECT_EQ(timer.IsRunning() ? timer.GetInterval() : 0, interval) << autosave << " " << minutes;
    }

    settings.autosave = true;
    settings.autosaveMinutes = 3;
    // Started with 5 minutes while the settings say 3. The next restart, by closing and opening
    // packages, has to take the 3, which are 180,000 milliseconds.
    frame->RestartAutosaveTimer(5);
    Choose(menu::Save);
    Choose(menu::Close);
    EXPECT_FALSE(timer.IsRunning()) << "closing the package restarts the timer with the settings' minutes";
    Choose(menu::New, "Other");
    EXPECT_EQ(timer.GetInterval(), 180'000);
    EXPECT_TRUE(timer.IsRunning());
    // The timer is stopped and the settings are set back, so that no autosave runs while the
    // window is taken down.
    settings.autosave = false;
    settings.autosaveMinutes = 0;
    frame->RestartAutosaveTimer(0);
}

TEST_F(MainWindow, TheWorkspaceKeepsTheOuterRectangleAndLacksNone)
{
    Choose(menu::SaveWorkspace);
    const WindowRect stored = Use<WorkSpace>().GetWindowRect(kMainWindowName).value();
    EXPECT_EQ(wxSize(stored.w, stored.h), frame->GetSize());
    EXPECT_NE(frame->GetSize(), frame->GetClientSize()) << "the bars lie inside the rectangle";
    // The new size lets the second store be told from the first.
    frame->SetSize(frame->GetSize() + wxSize(10, 20));
    Settle();
    frame->SaveWindowRect();
    EXPECT_EQ(Use<WorkSpace>().GetWindowRect(kMainWindowName)->h, frame->GetSize().y);

    Choose(menu::MediaView);
    // An empty rectangle is no usable size. The window must then take the toolkit's default size
    // and not shrink to nothing.
    Use<WorkSpace>().SetWindowRect(kMainWindowName, {});
    Choose(menu::MediaMediaView);
    WaitUntil([&] { return frame->GetSize() == wxTopLevelWindow::GetDefaultSize(); });
    EXPECT_EQ(frame->GetSize(), wxTopLevelWindow::GetDefaultSize());
}

TEST_F(MainWindow, TheMainWindowTakesTheRectangleOfTheWorkspaceWhateverBordersItWasGivenFirst)
{
    // A second window takes its rectangle from the workspace when it starts, before it is shown.
    auto* next = new TDFFrame("TALVO Editor", wxDefaultPosition, wxDefaultSize);
    next->Start();
    Settle();
    // So the toolkit sizes it when it reckons with a dialog's thinner borders until the window manager tells the
    // window's own: it keeps the inside, and the outer rectangle grows by the difference.
    next->SetSize(250, 704);
    next->Show();
    AwaitFrame(*next);
    // It takes its size again once it is first activated, which on a busy machine comes a while after it is framed.
    WaitUntil([&] { return next->GetSize() == wxSize(250, 700); });
    // The outer height is 700 again although 704 was set in between.
    EXPECT_EQ(next->GetSize(), wxSize(250, 700));
    next->Destroy();
    Settle();
}

TEST_F(MainWindow, ALyricOpensAsAPageOfItsWordsEvenBeforeItHasAny)
{
    const auto page = [] {
        // The walk keeps the last page it meets, which is the newest, because the toolkit appends
        // new top-level windows to its list. "no page" stands for none and is ruled out explicitly
        // at the end.
        wxHtmlWindow* newest = nullptr;
        for (const wxWindow* window : wxTopLevelWindows) {
            if (auto* found = dynamic_cast<wxHtmlWindow*>(window->FindWindow("page")))
                newest = found;
        }
        return newest ? FromWx(newest->ToText()) : "no page";
    };
    const TemporaryFolder copy;
    std::filesystem::copy(DataDir() / "examples/ode-to-joy.tdf", copy / "ode-to-joy.tdf",
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(frame->OpenAtStart(copy / "ode-to-joy.tdf"));
    Choose("Voice:German", menu::ItemOpen);
    // The markup must have been interpreted and not shown as text, hence the check for the tag
    // beside the one for the words.
    EXPECT_THAT(page(), AllOf(HasSubstr("Freude"), Not(HasSubstr("<body>"))));

    frame->CloseContentWindows();
    Select("Lyrics");
    // A new lyric opens its information dialog, which is modal; the hook that presses its button
    // must be set before the command is sent.
    InNextDialog([](const WindowDriver& information) { information.Click("b4"); });
    Choose(menu::ItemNew, "Words");
    Choose("Words", menu::ItemOpen);
    EXPECT_THAT(page(), AllOf(Not(HasSubstr("Freude")), Not(HasSubstr("<body>")), Not(HasSubstr("no page"))));
}

TEST_F(MainWindow, ANewItemOpensItsCategoryAndStaysInItsGroupWhenItsInformationIsLeftUnchanged)
{
    Choose(menu::New, "Demo");
    Drop("song.mp3");
    const auto audio = [&] {
        const std::vector<std::string> labels = Labels();
        return Nodes().at(std::ranges::find(labels, "Audio") - labels.begin());
    };
    // The category is closed so that its being open afterwards is the work of the new item.
    frame->GetTree().Collapse(audio());
    Settle();
    Select("Audio");
    InNextDialog([](const WindowDriver& information) { information.Click("b4"); });
    Choose(menu::ItemNew, "Intro");
    EXPECT_TRUE(frame->GetTree().IsExpanded(audio()));
    EXPECT_THAT(Labels(), Contains("Intro"));

    const Package& package = frame->GetPackage();
    // The newest item stands last in the package. Its type and name are checked before its group
    // is looked up.
    const auto* intro = dynamic_cast<const AudioKF*>(package.GetItems().back());
    ASSERT_TRUE(intro && intro->GetName() == "Intro");
    const ComponentGroup* group = package.GetGroupRecord()->FindComponentGroup(intro->GetComponentId());
    ASSERT_TRUE(group);
    InNextDialog(
        [](const WindowDriver& information) { static_cast<wxDialog&>(information.Window()).EndModal(wxID_CANCEL); });
    // The dialog is cancelled, so nothing changed; the item must still be in the very same group
    // object, not moved to an equal one.
    Choose("Intro", menu::ItemInfoEdit);
    EXPECT_EQ(package.GetGroupRecord()->FindComponentGroup(intro->GetComponentId()), group);

    // One that has lost its group is filed again.
    frame->GetPackage().GetGroupRecord()->RemoveComponentFromGroup(*intro);
    ASSERT_EQ(package.GetGroupRecord()->FindComponentGroup(intro->GetComponentId()), nullptr);
    InNextDialog(
        [](const WindowDriver& information) { static_cast<wxDialog&>(information.Window()).EndModal(wxID_CANCEL); });
    Choose("Intro", menu::ItemInfoEdit);
    EXPECT_NE(package.GetGroupRecord()->FindComponentGroup(intro->GetComponentId()), nullptr);
}

TEST_F(MainWindow, EachToolStartsTheProgramOfItsSlotAndTheRuleEditorOpensTheRuleFile)
{
    // Gives each extension a viewer of its own name, so the command that is started tells which
    // file type was looked up.
    DesktopPrograms desktop([](const std::string& extension) { return extension + "-viewer"; });
    for (int slot = 0; slot < kProgramSlotCount; ++slot)
        Use<TdfSettings>().SetProgramCommand(ProgramSlot(slot), "tool" + std::to_string(slot));

    // Pairs each command with its slot. Number 36, the rule editor, is left out and checked below;
    // so is 43, the program's own player, which starts nothing outside.
    const std::pair<int, int> kTools[] = {{34, 0}, {35, 1},  {37, 3},  {38, 4},  {39, 5},  {40, 6},  {41, 7}, {42, 8},
                                          {44, 9}, {45, 10}, {46, 11}, {47, 12}, {48, 13}, {49, 14}, {50, 15}};
    for (const auto& [id, slot] : kTools) {
        Choose(id);
        EXPECT_THAT(desktop.started, ElementsAre(Arguments{"tool" + std::to_string(slot)})) << id;
        desktop.started.clear();
    }
    // The rule file is found whatever the case of its name.
    Choose(menu::RuskaEditor);
    ASSERT_EQ(desktop.started.size(), 1u);
    ASSERT_EQ(desktop.started[0].size(), 2u);
    EXPECT_EQ(desktop.started[0][0], "txt-viewer");
    const Path opened = desktop.started[0][1];
    // The folder must be exact while the name is compared in lower case, since the file may be
    // written in either.
    EXPECT_EQ(opened.parent_path(), (TdfSettings::GetFontPath() / "ruska.txt").parent_path());
    EXPECT_EQ(ToLower(opened.filename().native()), "ruska.txt");
    EXPECT_TRUE(FileExists(opened)) << "the rule file is the editor's to keep";
    EXPECT_THAT(prompts.messages, ElementsAre());
}

TEST_F(MainWindow, RenameAsksForOneNode)
{
    Choose(menu::New, "Demo");
    prompts.messages.clear();
    prompts.captions.clear();
    prompts.alone.clear();
    // First no node is selected, then two. The command needs exactly one, so both give the same
    // error.
    frame->GetTree().UnselectAll();
    Choose(menu::ItemRename);
    Select("Identification");
    frame->GetTree().SelectItem(Nodes().at(0));
    Choose(menu::ItemRename);
    EXPECT_THAT(prompts.messages, ElementsAre("Please select some item first!", "Please select some item first!"));
    EXPECT_THAT(prompts.captions, ElementsAre("Tree sample error", "Tree sample error"));
    EXPECT_THAT(prompts.alone, ElementsAre(false, false));

    // A package that takes no changes is not counted as changed by a rename that it will refuse.
    Drop("song.mp3");
    Choose(menu::PackAs, "Small");
    // The rename begins, but a packed package does not count it as a change, in contrast to a full
    // one.
    Choose("song.mp3", menu::ItemRename);
    EXPECT_FALSE(frame->GetPackage().IsModified());
    frame->GetTree().EndEditLabel(frame->GetTree().GetFocusedItem(), true);
}

TEST_F(MainWindow, BothDeleteQuestionsStandAloneWithTheMarkOfAQuestion)
{
    Choose(menu::New, "Demo");
    Drop("song.mp3");
    Drop("take.wav");
    prompts.messages.clear();
    prompts.alone.clear();
    prompts.icons.clear();
    // Neither question has an answer queued, so both count as No. The second command is meant for
    // several nodes and asks in the plural although one is selected.
    Choose("song.mp3", menu::ItemDelete);
    Choose("take.wav", menu::ItemsDelete);
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("remove the component and"), HasSubstr("the components and")));
    EXPECT_THAT(prompts.alone, ElementsAre(true, true));
    EXPECT_THAT(prompts.icons, ElementsAre(Icon::Question, Icon::Question));
    EXPECT_THAT(Labels(), AllOf(Contains("song.mp3"), Contains("take.wav"))) << "both answered No";
}

TEST_F(MainWindow, TheLyricEditorOfToolsIsAWindowOfItsOwn)
{
    Choose(menu::LyricEditor);
    auto* editor = dynamic_cast<wxFrame*>(wxWindow::FindWindowByName("lyric_editor"));
    ASSERT_NE(editor, nullptr);
    AwaitFrame(*editor);
    EXPECT_EQ(editor->GetParent(), nullptr);
    EXPECT_EQ(editor->GetTitle(), "Lyric Editor");
    EXPECT_EQ(editor->GetSize(), wxSize(450, 300));
    EXPECT_EQ(editor->GetPosition(), wxPoint(100, 100));
    // Only the newest is the main window's to close.
    Choose(menu::LyricEditor);
    frame->CloseLyricEditor();
    Settle();
    EXPECT_EQ(wxWindow::FindWindowByName("lyric_editor"), editor);
    editor->Destroy();
    Settle();

    // One that the user closes is forgotten: there is nothing left for the main window to close.
    Choose(menu::LyricEditor);
    auto* closed = dynamic_cast<wxFrame*>(wxWindow::FindWindowByName("lyric_editor"));
    ASSERT_NE(closed, nullptr);
    // Closed from its own side, as a user would do it. The call below must then find nothing to
    // close; a pointer that was still kept would lead to a destroyed window.
    closed->Close(true);
    Settle();
    EXPECT_EQ(wxWindow::FindWindowByName("lyric_editor"), nullptr);
    frame->CloseLyricEditor();
    Settle();
}

TEST_F(MainWindow, SwitchingTheLayoutClosesTheLyricEditor)
{
    // The loop goes into the media view and back again, and opens a new editor before each switch.
    for (const int command : {menu::MediaView, menu::MediaMediaView}) {
        Choose(menu::LyricEditor);
        ASSERT_NE(wxWindow::FindWindowByName("lyric_editor"), nullptr);
        Choose(command);
        Settle();
        EXPECT_EQ(wxWindow::FindWindowByName("lyric_editor"), nullptr) << command;
    }
}

TEST_F(MainWindow, TheHelpWindowComesBackAsTheUserLeftIt)
{
    // The help window is known by being shown and by a title that starts with "Help"; null stands
    // for none.
    const auto helpWindow = [] {
        const auto found = std::ranges::find_if(wxTopLevelWindows, [](const wxWindow* window) {
            return window->IsShown() && FromWx(window->GetLabel()).starts_with("Help");
        });
        return found == wxTopLevelWindows.end() ? nullptr : *found;
    };
    Config config;
    // The help window reads its size from these two entries. They are flushed before it opens, so
    // that a separate reader of the configuration finds them.
    config.Write("/hcW", 600);
    config.Write("/hcH", 400);
    ASSERT_TRUE(config.Flush());
    frame->ShowHelpContents();
    Settle();
    wxWindow* help = helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetSize(), wxSize(600, 400));
    const auto* book = dynamic_cast<wxHtmlHelpFrame*>(help);
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith("index.html")) << "the main page";

    help->SetSize(500, 300);
    Settle();
    // Closing writes the present size back to the same entries, which a new Config object then
    // reads.
    help->Close();
    Settle();
    EXPECT_EQ(helpWindow(), nullptr);
    EXPECT_EQ(Config().Read("/hcW"), "500");
    EXPECT_EQ(Config().Read("/hcH"), "300");
}

// The start-up says that it could not load what the command line names; the load does not say why as well.
TEST_F(MainWindow, AStartThatCannotLoadItsPackageLeavesTheTellingToTheStart)
{
    const TemporaryFolder empty;
    // Three locations that cannot be loaded: something that looks like an option, a path that does
    // not exist and an empty folder. Each gives false and no message.
    for (const Path& location : {Path("-i"), empty / "no such package", empty.GetPath()}) {
        prompts.messages.clear();
        EXPECT_FALSE(frame->OpenAtStart(location)) << location;
        EXPECT_THAT(prompts.messages, testing::IsEmpty()) << location;
    }
    EXPECT_FALSE(frame->GetPackage().IsOpen());
}

TEST_F(MainWindow, TheUsageBoxAndAMissingHelpBookStandAlone)
{
    TDFFrame::ShowUsage();
    const TemporaryFolder noHelp;
    // The help book is looked for below this directory during Start. It is pointed to an empty
    // folder just for that call and set back right after.
    StoreDirVariable(kErrorDirVariable, noHelp.GetPath());
    auto* other = new TDFFrame("TALVO Editor", wxDefaultPosition, wxDefaultSize);
    other->Start();
    StoreDirVariable(kErrorDirVariable, DataDir() / "errmsg");
    EXPECT_THAT(prompts.messages, ElementsAre("TALVO Editor\nplease use the following syntax:\n\n"
                                              "$ partora <pathname-filename.tdf>",
                                              "Failed adding book helpfiles/main.hhp"));
    EXPECT_THAT(prompts.captions, ElementsAre("Message", "Message"));
    EXPECT_THAT(prompts.alone, ElementsAre(true, true));
    other->Destroy();
    Settle();
}

/// Without its book the help window still opens, on no page; a main window that goes while it is open closes it.
TEST_F(MainWindow, AMainWindowThatGoesWhileItsHelpIsOpenClosesItAndKeepsItsSize)
{
    // A window started without its book can still open the help, which then shows no page.
    const TemporaryFolder noHelp;
    StoreDirVariable(kErrorDirVariable, noHelp.GetPath());
    auto* other = new TDFFrame("TALVO Editor", wxDefaultPosition, wxDefaultSize);
    other->Start();
    StoreDirVariable(kErrorDirVariable, DataDir() / "errmsg");
    other->ShowHelpContents();
    Settle();
    const auto help = std::ranges::find_if(wxTopLevelWindows, [](const wxWindow* window) {
        return window->IsShown() && dynamic_cast<const wxHtmlHelpFrame*>(window);
    });
    ASSERT_NE(help, wxTopLevelWindows.end());
    EXPECT_EQ(static_cast<wxHtmlHelpFrame*>(*help)->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage(), "");
    (*help)->SetSize(500, 300);
    Settle();
    // The window goes while its help is open. It must take the help window along and still store
    // the size that was set above.
    other->Destroy();
    Settle();
    EXPECT_EQ(std::ranges::count_if(wxTopLevelWindows,
                                    [](const wxWindow* window) {
                                        return window->IsShown() && dynamic_cast<const wxHtmlHelpFrame*>(window);
                                    }),
              0);
    EXPECT_EQ(Config().Read("/hcW"), "500");
    EXPECT_EQ(Config().Read("/hcH"), "300");
}

TEST_F(MainWindow, TheHelpBooksIndexIsKeptBesideTheBook)
{
    const TemporaryFolder messages;
    // A copy of the book is used, because the index is written beside it and the program's own
    // data must stay unchanged.
    std::filesystem::copy(DataDir() / "errmsg/helpfiles", messages / "helpfiles");
    StoreDirVariable(kErrorDirVariable, messages.GetPath());
    auto* other = new TDFFrame("TALVO Editor", wxDefaultPosition, wxDefaultSize);
    other->Start();
    StoreDirVariable(kErrorDirVariable, DataDir() / "errmsg");
    EXPECT_TRUE(FileExists(messages / "helpfiles/main.hhp.cached"));
    EXPECT_THAT(prompts.messages, ElementsAre());
    other->Destroy();
    Settle();
}

// The folder is given with a closing slash and must contain the program that is running, which for
// this test is "app_test".
TEST(Application, KnowsTheFolderOfItsProgram)
{
    const std::string folder = TDFApp::GetProgramDir();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(FileExists(PathFromText(folder) / "app_test")) << folder;
}

TEST_F(MainWindow, CarriesTheProgramsIcon)
{
    ASSERT_TRUE(FileExists(DataDir() / "icons/talvo_in.svg"));
    ASSERT_EQ(frame->GetIcons().GetIconCount(), 1U);
    const wxIcon shown = frame->GetIcons().GetIconByIndex(0);
    const wxImage picture = wxBitmap(shown).ConvertToImage();
    // The installed picture is loaded at the width the frame's icon has, so the two can be
    // compared pixel by pixel.
    const wxImage installed = LoadAppIcon("talvo_in", shown.GetWidth()).ConvertToImage();
    ASSERT_EQ(picture.GetSize(), installed.GetSize());
    // Collects three colour bytes for each pixel and then, where the image has transparency, one
    // byte for each: 16 by 16 pixels give 768 bytes, or 1024 with transparency.
    const auto pixels = [](const wxImage& image) {
        const auto count = static_cast<std::size_t>(image.GetWidth() * image.GetHeight());
        std::vector<unsigned char> bytes(image.GetData(), image.GetData() + 3 * count);
        if (image.HasAlpha())
            bytes.insert(bytes.end(), image.GetAlpha(), image.GetAlpha() + count);
        return bytes;
    };
    EXPECT_EQ(pixels(picture), pixels(installed));
}

TEST_F(MainWindow, TheInternalAudioPlayerIsOneWindowAtATime)
{
    // A closed window may still stand in the toolkit's list until it is deleted, so those
    // scheduled for destruction are left out of the count.
    const auto players = [] {
        std::vector<wxWindow*> open;
        for (wxWindow* window : wxTopLevelWindows) {
            if (window->IsShown() && window->GetLabel() == "Mp3/Wave multirate player" &&
                !wxTheApp->IsScheduledForDestruction(window))
                open.push_back(window);
        }
        return open;
    };
    Choose(menu::InternalAudioPlayer);
    Choose(menu::InternalAudioPlayer);
    ASSERT_EQ(players().size(), 1U) << "the second request turns to the open player";
    wxWindow* first = players().front();
    // After the user closes the player the window must forget it, or the next request would turn
    // to a player that is gone.
    first->Close();
    Settle();
    EXPECT_THAT(players(), ElementsAre());
    Choose(menu::InternalAudioPlayer);
    EXPECT_EQ(players().size(), 1U) << "once closed, the next request opens a new one";
    frame->CloseContentWindows();
    Settle();
}

TEST_F(MainWindow, TheAudioPlayerOpensBesideTheSplashWindow)
{
    // The splash window counts only while it is shown, as one that is being closed can still be
    // found by its name.
    const auto splashShown = [] {
        const wxWindow* splash = wxWindow::FindWindowByName("welcome");
        return splash && splash->IsShown();
    };
    ShowWelcome();
    ASSERT_TRUE(splashShown());
    // Opening the player leaves the splash window alone, whereas About and Help close it.
    Choose(menu::InternalAudioPlayer);
    EXPECT_TRUE(splashShown());
    CloseWelcome();
    frame->CloseContentWindows();
}

TEST_F(MainWindow, AboutFromEitherMenuAndHelpCloseTheSplashWindow)
{
    const auto splashShown = [] {
        const wxWindow* splash = wxWindow::FindWindowByName("welcome");
        return splash && splash->IsShown();
    };
    // The splash window is shown anew for each menu's entry, and the captions are cleared so that
    // each About box is counted by itself.
    for (const int id : {menu::About, menu::MediaAbout}) {
        ShowWelcome();
        ASSERT_TRUE(splashShown());
        prompts.captions.clear();
        Choose(id);
        EXPECT_FALSE(splashShown()) << id;
        EXPECT_THAT(prompts.captions, ElementsAre("About")) << id;
    }

    // Help closes it before the help book opens.
    ShowWelcome();
    Choose(menu::Help);
    EXPECT_FALSE(splashShown());
    const auto help = std::ranges::find_if(wxTopLevelWindows, [](const wxWindow* window) {
        return window->IsShown() && FromWx(window->GetLabel()).starts_with("Help");
    });
    // The help window stands outside the fixture's frame and is closed here, so that the test
    // leaves none behind.
    ASSERT_NE(help, wxTopLevelWindows.end());
    (*help)->Close();
    Settle();
}

TEST_F(MainWindow, SaveOnANodeCopiesItsComponentIntoTheLibrary)
{
    Choose(menu::New, "Demo");
    Drop("song.mp3");
    // Save on a node copies the one component into the library folder, not the package into its
    // own.
    Choose("song.mp3", menu::ItemSave);
    EXPECT_TRUE(FileExists(TdfSettings::GetTdfPath() / "components/song.mp3"));
}

TEST_F(MainWindow, AddOnACategoryShowsTheComponentFromTheLibraryInItsOpenedCategory)
{
    Choose(menu::New, "Demo");
    Drop("song.mp3");
    Choose("song.mp3", menu::ItemSave);
    // Saved before the next package is made, so that "Second" comes up without a question about
    // lost changes.
    Choose(menu::Save);
    Choose(menu::New, "Second");
    ASSERT_EQ(frame->GetPackage().GetName(), "Second");
    TDFTreeCtrl& tree = frame->GetTree();
    tree.CollapseAll();
    Settle();
    // The library offers a list, and 0 takes its first entry, the file saved there from the other
    // package.
    prompts.choices = {0};
    Choose("Audio", menu::ItemAdd);
    const wxTreeItemId node = NodeLabelled(tree, "song.mp3");
    ASSERT_TRUE(node.IsOk());
    EXPECT_TRUE(tree.IsExpanded(tree.GetItemParent(node)));
    EXPECT_EQ(std::pair(tree.GetItemImage(node), tree.GetItemImage(node, wxTreeItemIcon_Selected)), std::pair(5, 6));
    // The component's file has to be copied into this package's folder as well, or the node would
    // refer to nothing.
    EXPECT_TRUE(FileExists(frame->GetPackage().GetFolder() / "song.mp3"));
}

TEST_F(MainWindow, SettingsAreStoredAndAutosaveSaves)
{
    Choose(menu::New, "Demo");
    InNextDialog([](const WindowDriver& dialog) {
        dialog.Look("settings");
        dialog.Type("tc16", "my browser");
        dialog.Select("c1", "ITA");
        auto& notebook = dynamic_cast<wxNotebook&>(dialog.Control("notebook"));
        notebook.SetSelection(1);
        // The controls of the second page are reached through a driver for that page, because
        // names such as "tc5" and "c1" exist on both pages.
        const WindowDriver editor(*notebook.GetCurrentPage());
        editor.Click("cb1");
        editor.Type("tc5", "7");
        dialog.Click("ok_b");
    });
    Choose(menu::Settings);
    // A new settings object reads the file, so these checks cover what was stored and not just
    // what is in memory.
    TdfSettings stored;
    stored.Load();
    EXPECT_EQ(stored.GetProgramCommand(ProgramSlot::Browser), "my browser");
    EXPECT_EQ(stored.language, "ITA");
    EXPECT_TRUE(stored.autosave);
    // The main window saves at the new interval from now on.
    EXPECT_TRUE(frame->GetAutosaveTimer().IsRunning());
    EXPECT_EQ(frame->GetAutosaveTimer().GetInterval(), 7 * 60'000);

    // A timer with the autosave id and the frame as its owner. Notify sends its event at once, so
    // the test need not wait seven minutes.
    wxTimer timer(frame, menu::AutosaveTimer);
    timer.Notify();
    EXPECT_FALSE(frame->GetPackage().IsModified());
    EXPECT_TRUE(FileExists(TalvoFile::FolderFor("Demo") / "Demo.tdf"));
}

TEST_F(MainWindow, EachCategoryNodeKnowsItsIndexAndNoOtherNodeHasOne)
{
    Choose(menu::New, "Demo");
    Drop("song.mp3");
    const std::vector<std::string> labels = Labels();
    const std::vector<wxTreeItemId> nodes = Nodes();
    const auto index = [&](const std::string& label) {
        return frame->GetTree().GetCategoryIndex(nodes.at(std::ranges::find(labels, label) - labels.begin()));
    };
    EXPECT_EQ(index("Demo"), -1);
    EXPECT_EQ(index("Identification"), 0);  // a category that carries its record
    // The index counts the categories in the order they are shown, from "Identification" as 0 to
    // "Audio" as 7. The root, an item and an invalid node give -1.
    EXPECT_EQ(index("Audio"), 7);
    EXPECT_EQ(index("song.mp3"), -1);
    EXPECT_EQ(frame->GetTree().GetCategoryIndex(wxTreeItemId()), -1);
}

TEST_F(MainWindow, AddAndDeleteOnANodeAnswerWhetherTheNodeTookThem)
{
    Choose(menu::New, "Demo");
    Drop("song.mp3");
    Choose(menu::Save);
    const auto node = [&](const std::string& label) {
        const std::vector<std::string> labels = Labels();
        return Nodes().at(std::ranges::find(labels, label) - labels.begin());
    };
    TDFTreeCtrl& tree = frame->GetTree();
    TalvoFile& package = frame->GetPackage();
    // An item takes no further item below it: the call is refused and the package does not count
    // as changed.
    EXPECT_FALSE(tree.AddFromDescriptor(node("song.mp3")));
    EXPECT_FALSE(package.IsModified());
    // Nothing is offered for lyrics, performances, print records or score images, and the package counts as changed
    // all the same.
    const std::size_t items = package.GetItems().size();
    for (const char* category : {"Lyrics", "Performance", "Printing", "Score Images"}) {
        Choose(menu::Save);
        EXPECT_TRUE(tree.AddFromDescriptor(node(category))) << category;
        EXPECT_TRUE(package.IsModified()) << category;
    }
    EXPECT_EQ(package.GetItems().size(), items);
    EXPECT_THAT(prompts.offered, testing::IsEmpty());

    Choose(menu::Save);
    // Removing a category counts as handled and as a change, but its items stay. The main score is
    // refused, and an ordinary item really goes.
    EXPECT_TRUE(tree.RemoveItem(node("Audio")));
    EXPECT_TRUE(package.IsModified());
    EXPECT_THAT(Labels(), Contains("song.mp3"));
    EXPECT_FALSE(tree.RemoveItem(node("Main Score")));
    EXPECT_TRUE(tree.RemoveItem(node("song.mp3")));
    EXPECT_THAT(Labels(), Not(Contains("song.mp3")));
}

TEST_F(MainWindow, TheSettingsDialogTakesEveryFieldAsTypedAndCancelKeepsTheSettings)
{
    // The program slots are there once the settings are loaded.
    TdfSettings settings;
    settings.Load();
    settings.language.clear();
    // Turns to the page before giving a driver for it, since the controls are worked as a user
    // would, on the visible page.
    const auto page = [](const WindowDriver& dialog, int number) {
        auto& notebook = dynamic_cast<wxNotebook&>(dialog.Control("notebook"));
        notebook.SetSelection(number);
        return WindowDriver(*notebook.GetCurrentPage());
    };
    using Steps = std::function<void(const WindowDriver&, const WindowDriver&, const WindowDriver&)>;
    // Shows the dialog modally and runs the steps inside it. The first page is fetched first, so
    // the dialog stands on the second page when the steps begin.
    const auto run = [&](const Steps& steps) {
        InNextDialog([&](const WindowDriver& dialog) {
            const WindowDriver programs = page(dialog, 0);
            steps(dialog, programs, page(dialog, 1));
        });
        ShowSettingsDialog(settings);
    };

    run([](const WindowDriver& dialog, const WindowDriver& programs, const WindowDriver& editor) {
        // No program command has been set yet, and with an empty language the choice has no
        // selection rather than the first entry.
        for (int field = 1; field <= 16; ++field)
            EXPECT_EQ(programs.Value(Format("tc%d", field)), "") << field;
        EXPECT_EQ(dynamic_cast<wxChoice&>(programs.Control("c1")).GetSelection(), wxNOT_FOUND);
        EXPECT_EQ(dynamic_cast<wxChoice&>(editor.Control("c1")).GetStringSelection(), "Standard Dezed Ezevuz");
        EXPECT_FALSE(dynamic_cast<wxCheckBox&>(editor.Control("cb1")).GetValue());
        EXPECT_EQ(editor.Value("tc5"), "0");
        EXPECT_FALSE(editor.Control("tc5").IsEnabled());
        // A browse that is cancelled leaves its field as it was.
        programs.Type("tc3", "ruska");
        programs.Click("b3");
        EXPECT_EQ(programs.Value("tc3"), "ruska");
        editor.Click("cb1");
        EXPECT_TRUE(editor.Control("tc5").IsEnabled());
        // The minutes are read from the leading digits, so "15min" gives 15, while "abc" in the
        // next run has none and gives 0.
        editor.Type("tc5", "15min");
        editor.Type("tc4", "/srv/my fonts");
        dialog.Click("ok_b");
    });
    EXPECT_EQ(settings.language, "");
    EXPECT_EQ(settings.autosaveMinutes, 15);
    EXPECT_EQ(settings.GetProgramCommand(ProgramSlot{2}), "ruska");
    // The directory in use gets a closing slash, but the stored entry stays as it was typed.
    EXPECT_EQ(GetDirVariable(kFontDirVariable), "/srv/my fonts/");
    EXPECT_EQ(Config().Read("/paths/fontpath"), "/srv/my fonts");

    run([](const WindowDriver& dialog, const WindowDriver&, const WindowDriver& editor) {
        editor.Type("tc5", "abc");
        dialog.Click("ok_b");
    });
    EXPECT_EQ(settings.autosaveMinutes, 0);

    run([](const WindowDriver& dialog, const WindowDriver& programs, const WindowDriver& editor) {
        programs.Type("tc16", "other browser");
        programs.Select("c1", "RUS");
        editor.Click("cb1");
        dialog.Click("cancel_b");
    });
    TdfSettings stored;
    stored.Load();
    // After Cancel both the object in hand and the stored file must still have the values of the
    // runs before, autosave included, although its box was clicked.
    for (const TdfSettings* held : {&settings, &stored}) {
        EXPECT_EQ(held->GetProgramCommand(ProgramSlot::Browser), "");
        EXPECT_EQ(held->language, "");
        EXPECT_TRUE(held->autosave);
    }
}

TEST_F(MainWindow, TheSettingsDialogIsCentredOnTheScreenWithTheWidthItSettlesTo)
{
    TdfSettings settings;
    InNextDialog([](const WindowDriver& dialog) {
        // The window manager frames the dialog and its height may change by the borders after it is first centred;
        // on a busy machine that comes a while after it shows.
        const wxSize screen = wxGetDisplaySize();
        // Both centres are compared within one pixel, because halving an odd size rounds.
        const auto centred = [&] {
            const wxRect shown = dialog.Window().GetScreenRect();
            return std::abs(shown.x + shown.width / 2 - screen.x / 2) <= 1 &&
                   std::abs(shown.y + shown.height / 2 - screen.y / 2) <= 1;
        };
        AwaitFrame(dialog.Window());
        WaitUntil(centred);
        const wxRect shown = dialog.Window().GetScreenRect();
        EXPECT_NEAR(shown.x + shown.width / 2, screen.x / 2, 1);
        EXPECT_NEAR(shown.y + shown.height / 2, screen.y / 2, 1);
        dialog.Click("cancel_b");
    });
    ShowSettingsDialog(settings);
}

TEST_F(MainWindow, TheSettingsDialogsControlsCarryTheirNamesAndNumbersAndEachButtonBrowsesForItsOwnField)
{
    TdfSettings settings;
    settings.Load();
    // The dialog is built as an object and not shown, which is enough to look at its controls and
    // to call its handlers directly.
    TDFConfigDlg dialog(settings);
    EXPECT_EQ(dialog.GetId(), 1);
    EXPECT_EQ(dialog.GetName(), "dialogBox");
    EXPECT_EQ(dialog.GetTitle(), "Settings dialog");
    auto& notebook = dynamic_cast<wxNotebook&>(*dialog.FindWindow("notebook"));
    ASSERT_EQ(notebook.GetPageCount(), 2U);
    struct Page {
        const char* tab;
        const char* name;
        int id;
        const char* face;
    };
    // The two pages differ in id and font face but share background, border and font size.
    for (const auto& [index, page] : {std::pair{0, Page{"TDF Editor", "C_panel1", 101, "MS Sans Serif"}},
                                      {1, Page{"Dezed Ezevuz", "C_panel2", 6153, "MS Shell Dlg"}}}) {
        const wxWindow& panel = *notebook.GetPage(index);
        EXPECT_EQ(notebook.GetPageText(index), page.tab);
        EXPECT_EQ(panel.GetName(), page.name);
        EXPECT_EQ(panel.GetId(), page.id);
        EXPECT_EQ(panel.GetBackgroundColour(), wxColour(0xD4, 0xD0, 0xC8)) << page.name;
        EXPECT_TRUE(panel.HasFlag(wxNO_BORDER)) << page.name;
        EXPECT_EQ(panel.GetFont().GetPointSize(), 8) << page.name;
        EXPECT_EQ(panel.GetFont().GetFaceName(), page.face) << page.name;
    }
    // One control with the page it stands on. Names may repeat, even on one page, so the number is
    // what the look-up below goes by.
    struct Control {
        int page;
        int id;
        const char* name;
        const char* label;  ///< of a text, a box, a button or a check box; fields have none
    };
    // clang-format off
    const Control controls[] = {
        {0, 6186, "statictext4", "TDF Objects storage location"}, {0, 6185, "tc0", ""}, {0, 6160, "bu1", "..."},
        {0, 6184, "c1", "Language"}, {0, 6183, "c1", ""}, {0, 6188, "staticbox6", "External Applications"},
        {0, 6033, "st1", "Text Editor"}, {0, 6045, "tc1", ""}, {0, 6182, "b1", "..."},
        {0, 6035, "st3", "Font Editor"}, {0, 6078, "tc2", ""}, {0, 6139, "b2", "..."},
        {0, 6075, "st7", "Ruska Editor"}, {0, 6082, "tc3", ""}, {0, 6141, "b3", "..."},
        {0, 6077, "st9", "Fret Editor"}, {0, 6084, "tc4", ""}, {0, 6143, "b4", "..."},
        {0, 6087, "st11", "Image Slicer"}, {0, 6090, "tc5", ""}, {0, 6145, "b5", "..."},
        {0, 6034, "st2", "Image Watermarker"}, {0, 6048, "tc6", ""}, {0, 6148, "b6", "..."},
        {0, 6088, "st12", "Image Watermarker Reader"}, {0, 6091, "tc7", ""}, {0, 6150, "b7", "..."},
        {0, 6086, "st10", "Printed Score Watermarker Reader"}, {0, 6089, "tc8", ""}, {0, 6152, "b8", "..."},
        {0, 6036, "st4", "Image Converter"}, {0, 6079, "tc9", ""}, {0, 6128, "b9", "..."},
        {0, 6074, "st6", "External Audio Player"}, {0, 6081, "tc10", ""}, {0, 6129, "b10", "..."},
        {0, 6076, "st8", "Cd Trace Extractor"}, {0, 6083, "tc11", ""}, {0, 6142, "b11", "..."},
        {0, 6121, "statictext6", "Audio Converter"}, {0, 6116, "tc12", ""}, {0, 6144, "b12", "..."},
        {0, 6122, "statictext7", "Audio Watermarker"}, {0, 6117, "tc13", ""}, {0, 6146, "b13", "..."},
        {0, 6123, "statictext8", "Audio Watermarker Reader"}, {0, 6118, "tc14", ""}, {0, 6147, "b14", "..."},
        {0, 6124, "statictext9", "Video Player"}, {0, 6119, "tc15", ""}, {0, 6149, "b15", "..."},
        {0, 6125, "statictext10", "Browser"}, {0, 6120, "tc16", ""}, {0, 6151, "b16", "..."},
        {1, 6189, "staticbox1", ""},
        {1, 6167, "statictext15", "Error Messages Directory"}, {1, 6156, "tc3", ""}, {1, 6161, "bu3", "..."},
        {1, 6166, "statictext14", "Fonts Directory"}, {1, 6158, "tc4", ""}, {1, 6163, "bu4", "..."},
        {1, 6165, "statictext13", "Midi Directory"}, {1, 6157, "tc2", ""}, {1, 6162, "bu2", "..."},
        {1, 6168, "statictext16", "Default Dezed Ezevuz"}, {1, 6159, "c1", ""},
        {1, 6191, "cb1", "Auto Save"}, {1, 6192, "statictext6", "Time (min)"}, {1, 6190, "tc5", ""},
    };
    // clang-format on
    for (const Control& control : controls) {
        const wxWindow* found = notebook.GetPage(control.page)->FindWindow(control.id);
        ASSERT_NE(found, nullptr) << control.id;
        EXPECT_EQ(found->GetName(), control.name) << control.id;
        // Text fields and choices have no label of their own, so for them an empty one is compared
        // and not whatever the toolkit returns.
        const bool field = dynamic_cast<const wxTextCtrl*>(found) || dynamic_cast<const wxChoice*>(found);
        EXPECT_EQ(field ? "" : FromWx(found->GetLabel()), control.label) << control.id;
    }
    // A look-up of c1 on the first page finds the language, not its label.
    const auto* language = dynamic_cast<wxChoice*>(notebook.GetPage(0)->FindWindow("c1"));
    ASSERT_NE(language, nullptr);
    std::vector<std::string> languages;
    for (const wxString& code : language->GetStrings())
        languages.push_back(FromWx(code));
    EXPECT_THAT(languages, ElementsAre("ENG", "ITA", "FR", "GR", "FIN", "DK", "AU", "SP", "CH", "POR", "RUS"));

    const auto entry = [&](int page, int id) -> wxTextCtrl& {
        return dynamic_cast<wxTextCtrl&>(*notebook.GetPage(page)->FindWindow(id));
    };
    const auto text = [&](int page, int id) { return FromWx(entry(page, id).GetValue()); };
    // The directories are shown as the program holds them, each ending in a separator.
    for (const auto& [id, variable] : {std::pair{6185, kScoreDirVariable},
                                       {6157, kMidiDirVariable},
                                       {6156, kErrorDirVariable},
                                       {6158, kFontDirVariable}}) {
        // The score directory stands on the first page, the three others on the second.
        const std::string shown = text(id == 6185 ? 0 : 1, id);
        EXPECT_EQ(shown, PathToText(GetDirVariable(variable).value())) << id;
        EXPECT_TRUE(shown.ends_with('/')) << id;
    }
    const wxString fonts = entry(1, 6158).GetValue();
    const std::string midi = text(1, 6157);
    // Three paths for four buttons: they are used up in order, and the fourth browse finds none
    // and counts as cancelled.
    prompts.paths = {"/opt/editor", "/srv/fonts", "/usr/bin/browser"};
    dialog.OnBrowse(6182);
    dialog.OnBrowse(6163);
    dialog.OnBrowse(6151);
    dialog.OnBrowse(6162);  // cancelled
    ASSERT_EQ(prompts.requests.size(), 4U);
    EXPECT_EQ(prompts.requests[0].title, "Browse");
    EXPECT_EQ(prompts.requests[0].wildcard, "*.*");
    EXPECT_EQ(prompts.requests[0].folder, Path());
    EXPECT_EQ(prompts.requests[0].name, "");
    EXPECT_EQ(prompts.requests[1].title, "Choose directory");
    EXPECT_EQ(prompts.requests[1].folder, Path());
    // Each button fills the field beside it, on its own page, and the cancelled one leaves the
    // directory as it was.
    EXPECT_EQ(text(0, 6045), "/opt/editor");
    EXPECT_EQ(text(1, 6158), "/srv/fonts");
    EXPECT_EQ(text(0, 6120), "/usr/bin/browser");
    EXPECT_EQ(text(1, 6157), midi);
    // The directories are the program's own; they stay as they were.
    entry(1, 6158).ChangeValue(fonts);

    dynamic_cast<wxCheckBox&>(*notebook.GetPage(1)->FindWindow(6191)).SetValue(true);
    // Setting a check box by code sends no event, so the handler that enables the minutes has to
    // be called here.
    dialog.OnAutoSave();
    EXPECT_TRUE(notebook.GetPage(1)->FindWindow(6190)->IsEnabled());
    dialog.StoreControls();
    EXPECT_EQ(settings.GetProgramCommand(ProgramSlot{0}), "/opt/editor");
    EXPECT_EQ(settings.GetProgramCommand(ProgramSlot::Browser), "/usr/bin/browser");
    EXPECT_TRUE(settings.autosave);
    // Filling the controls from the settings again must give back what was just stored, which
    // closes the circle between the two.
    dialog.FillControls();
    EXPECT_EQ(text(0, 6045), "/opt/editor");
}

TEST_F(MainWindow, TheSettingsDialogShowsTheHeldSettingsAndEveryButtonFillsItsOwnField)
{
    // The settings are filled in by hand and not loaded, so what the dialog shows can come only
    // from the object it was given.
    TdfSettings settings;
    settings.language = "FR";
    settings.autosave = true;
    settings.autosaveMinutes = 25;
    TDFConfigDlg dialog(settings);
    EXPECT_EQ(dialog.GetWindowStyleFlag() & ~wxTAB_TRAVERSAL, wxDEFAULT_DIALOG_STYLE);
    auto& notebook = dynamic_cast<wxNotebook&>(*dialog.FindWindow("notebook"));
    const WindowDriver programs(*notebook.GetPage(0));
    const WindowDriver editor(*notebook.GetPage(1));
    EXPECT_EQ(dynamic_cast<wxChoice&>(programs.Control("c1")).GetStringSelection(), "FR");
    EXPECT_EQ(dynamic_cast<wxChoice&>(editor.Control("c1")).GetSelection(), 0);
    EXPECT_TRUE(dynamic_cast<wxCheckBox&>(editor.Control("cb1")).GetValue());
    EXPECT_EQ(editor.Value("tc5"), "25");
    EXPECT_TRUE(editor.Control("tc5").IsEnabled());
    // A click on the box, unlike setting it by code, runs the handler and greys the minutes.
    editor.Click("cb1");
    EXPECT_FALSE(editor.Control("tc5").IsEnabled());

    // Folders for bu1 to bu4, programs for the others.
    std::vector<std::tuple<const WindowDriver*, std::string, std::string, bool>> buttons = {
        {&programs, "bu1", "tc0", true},
        {&editor, "bu2", "tc2", true},
        {&editor, "bu3", "tc3", true},
        {&editor, "bu4", "tc4", true}};
    // The buttons b1 to b16 belong to the fields of the same number and choose a program, while
    // the four in the table above choose a folder.
    for (int slot = 1; slot <= 16; ++slot)
        buttons.emplace_back(&programs, Format("b%d", slot), Format("tc%d", slot), false);
    for (const auto& [page, button, field, folder] : buttons) {
        prompts.requests.clear();
        // The path contains the button's own name, so a field filled by the wrong button is
        // noticed.
        prompts.paths = {Path("/chosen/" + button)};
        page->Click(button);
        ASSERT_EQ(prompts.requests.size(), 1U) << button;
        EXPECT_EQ(prompts.requests[0].title, folder ? "Choose directory" : "Browse") << button;
        EXPECT_EQ(page->Value(field), "/chosen/" + button) << button;
    }
}

TEST_F(MainWindow, TheSettingsDialogSaysWhenItsSettingsCouldNotBeSavedAndKeepsAnEditorItDoesNotList)
{
    TdfSettings settings;
    // 1 is an editor that the dialog's choice does not list. Storing the controls must keep it and
    // not replace it by the entry that is shown.
    settings.defaultEditor = 1;
    TDFConfigDlg dialog(settings);
    auto& notebook = dynamic_cast<wxNotebook&>(*dialog.FindWindow("notebook"));
    dynamic_cast<wxTextCtrl&>(*notebook.GetPage(0)->FindWindow(6120)).ChangeValue("unsaved browser");
    // A folder where the settings file belongs cannot be written over.
    std::filesystem::remove(ConfigDir() / "settings.ini");
    // A folder in the file's place makes the write fail whatever rights the user has. It is
    // removed again at the end, so that the settings can be written there afterwards.
    std::filesystem::create_directories(ConfigDir() / "settings.ini");
    dialog.StoreControls();
    EXPECT_THAT(prompts.messages, ElementsAre("The settings could not be saved"));
    EXPECT_THAT(prompts.captions, ElementsAre("Error!"));
    EXPECT_THAT(prompts.icons, ElementsAre(Icon::Warning));
    EXPECT_EQ(settings.defaultEditor, 1);
    std::filesystem::remove(ConfigDir() / "settings.ini");
}

}  // namespace
}  // namespace partora
