/*
 * Operates real dialogs and the ToolkitPrompts boxes the way a user would. A modal box blocks its
 * caller, so InNextDialog is given a handler before the call that opens the box; the handler then
 * inspects the box through a WindowDriver and usually presses a button. Modeless dialogs return
 * from Open at once and are driven directly, with Settle letting pending work run. Tests of the
 * free prompt functions first install ToolkitPrompts through a Provide object, while the others
 * call it directly.
 */
#include "base/ui/dialog.h"

#include "base/prompts.h"
#include "base/ui/toolkit_prompts.h"
#include "support/gui/gui_test.h"

#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/progdlg.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace partora {
namespace {

using Dialogs = GuiTest;

TEST_F(Dialogs, StayOpenUntilTheEntryIsAcceptedAndSpeakLatin1)
{
    Dialog dialog("sample", "Sample");
    Form columns = dialog.Body().Row();
    // wxWidgets reads an ampersand in a label as a mnemonic mark, so this title exercises a text
    // that contains one.
    Form box = columns.Box("Rock & Roll");
    const TextField name = box.Text("name", "Name", 20);
    box.Choice("staves", "Number of Staves", NumberedItems(1, 3)).Set(0);
    box.Spin("step", "Step", -24, 24);
    box.Check("hidden", "Hidden");
    box.Radio("side", "Draw", {"Up", "Down"});
    columns.Box("Parts").List("parts", {"Flute", "Oboe"}, {16, 4});
    // The function decides whether OK may close the dialog: while the name is empty it returns
    // false and the dialog stays.
    dialog.AddOk("ok", [&] { return !name.Get().empty(); });
    dialog.AddCancel("cancel");
    dialog.AddExtra("help", "Help", [] {});

    InNextDialog([](const WindowDriver& window) {
        window.Look("sample");
        // The name is still empty at this first click, so OK is refused. Only the second click,
        // after the typing, ends Run.
        window.Click("ok");
        EXPECT_TRUE(window.IsOpen());
        window.Type("name", "Fl\xFBte");
        window.Click("ok");
    });
    EXPECT_TRUE(dialog.Run());
    // The program sees one Latin-1 byte, FB, where the control holds the Unicode character U+00FB.
    // The escape ends before the t, which is no hexadecimal digit. Both reads come after Run, so
    // the controls must outlast the closing.
    EXPECT_EQ(name.Get(), "Fl\xFBte");
    EXPECT_EQ(name->GetValue(), L"Fl\u00FBte");
}

TEST_F(Dialogs, CancelRevertsUnlessTheSubjectIsGone)
{
    for (const bool exists : {true, false}) {
        int reverts = 0;
        // Open does not wait for the dialog to close, so the dialog lives on the heap. The test
        // never deletes it and instead checks that it has left the top windows.
        auto* dialog = new Dialog("modeless", "Modeless");
        dialog->AddCancel("cancel", [&] { ++reverts; });
        // The predicate also guards the cancel callback: when it gives false, the click closes the
        // dialog but reverts nothing.
        dialog->KeepOpenWhile([=] { return exists; });
        dialog->Open();
        // The click has to come before Settle. With the predicate false, settling first would
        // close the dialog by itself and leave no button to click.
        WindowDriver(*dialog).Click("cancel");
        Settle();
        EXPECT_EQ(reverts, exists ? 1 : 0);
        EXPECT_FALSE(FindTopWindow("modeless"));
    }
}

TEST_F(Dialogs, CloseByThemselvesWhenTheSubjectIsGone)
{
    bool exists = true;
    auto* dialog = new Dialog("modeless", "Modeless");
    dialog->AddCancel("cancel");
    // The flag is captured by reference, so the dialog sees the change made after Open.
    dialog->KeepOpenWhile([&] { return exists; });
    dialog->Open();
    Settle();
    // The first Settle proves that the dialog stays while its subject exists; the second, that the
    // predicate is asked again later.
    EXPECT_TRUE(FindTopWindow("modeless"));
    exists = false;
    Settle();
    EXPECT_FALSE(FindTopWindow("modeless"));
}

TEST_F(Dialogs, PromptsGiveTheAnswerOrNothing)
{
    ToolkitPrompts prompts;
    InNextDialog([](const WindowDriver& window) {
        window.Select("choices", "B");
        window.Click("ok");
    });
    // The result is an index counted from zero, so "B" gives 1.
    EXPECT_EQ(prompts.AskChoice("", "Label", {"A", "B"}, BoxOwner::ActiveWindow), 1);
    InNextDialog([](const WindowDriver& window) { window.Click("cancel"); });
    // Cancelling gives no value at all, neither the old text nor an empty one, so a caller can
    // tell it from an emptied field.
    EXPECT_EQ(prompts.AskText("Name:", "Rename", "old", BoxOwner::ActiveWindow), std::nullopt);
}

TEST_F(Dialogs, BoxesShowTheirCaptionAndGiveTheButtonPressed)
{
    ToolkitPrompts prompts;
    struct Case {
        const char* caption;
        bool withCancel;
        const char* pressed;
        Answer answer;
    };
    for (const auto& [caption, withCancel, pressed, answer] : {Case{"Message", true, "cancel", Answer::Cancel},
                                                               {"Message", true, "no", Answer::No},
                                                               {"Delete", false, "yes", Answer::Yes},
                                                               {"Export to DataBase", false, "no", Answer::No}}) {
        // Not every compiler lets a lambda capture structured bindings, so the three it needs are
        // copied under their own names.
        InNextDialog([&, caption = caption, withCancel = withCancel, pressed = pressed](const WindowDriver& window) {
            EXPECT_EQ(window.Title(), caption);
            EXPECT_EQ(window.Value("message"), "Do you want to overwrite it?");
            // Without withCancel the button is absent, not merely disabled.
            EXPECT_EQ(window.Window().FindWindow("cancel") != nullptr, withCancel);
            window.Click(pressed);
        });
        EXPECT_EQ(prompts.Ask("Do you want to overwrite it?", caption, withCancel, BoxOwner::ActiveWindow), answer)
            << caption << pressed;
    }
    for (const char* caption : {"Message", "Error", "Execution ended"}) {
        InNextDialog([&](const WindowDriver& window) {
            EXPECT_EQ(window.Title(), caption);
            EXPECT_FALSE(window.Window().FindWindow("yes"));
            window.Look("messagebox");
            window.Click("ok");
        });
        prompts.Tell("The file could not be written.", caption, Icon::Warning, BoxOwner::ActiveWindow);
    }
    // The title bar also holds the box's icon and the window manager's buttons.
    constexpr int kTitleBarControls = 100;
    const std::string longCaption = "The REVARIZEVE object has been modified !";
    InNextDialog([&](const WindowDriver& window) {
        AwaitFrame(window.Window());
        window.Look("modified");
        // The caption is longer than the question, so a box fitted to its message alone would cut
        // the title short. The width must cover the caption's text plus the 100 pixels allowed for
        // the controls.
        EXPECT_GE(window.Window().GetSize().x, window.Window().GetTextExtent(longCaption).x + kTitleBarControls);
        window.Click("no");
    });
    EXPECT_EQ(prompts.Ask("Close it and discard changes ?", longCaption, false, BoxOwner::ActiveWindow), Answer::No);
}

TEST_F(Dialogs, AQuestionShowsTheIconItIsGiven)
{
    ToolkitPrompts prompts;
    for (const Icon icon : {Icon::None, Icon::Question}) {
        InNextDialog([icon](const WindowDriver& window) {
            const wxWindowList& children = window.Window().GetChildren();
            // An icon shows up as a wxStaticBitmap among the direct children; one nested deeper
            // would not be found.
            const bool pictured = std::any_of(children.begin(), children.end(),
                                              [](wxWindow* child) { return dynamic_cast<wxStaticBitmap*>(child); });
            EXPECT_EQ(pictured, icon != Icon::None);
            window.Click("no");
        });
        EXPECT_EQ(prompts.Ask("Do you want to remove it?", "Delete", false, BoxOwner::None, icon), Answer::No);
    }
}

TEST_F(Dialogs, ABareFolderChooserTakesNoStyleFlags)
{
    ToolkitPrompts prompts;
    for (const auto& [bare, expected] : {std::pair{true, 0L}, {false, long{wxDD_DEFAULT_STYLE}}}) {
        // The starting value matches neither expected style, so the comparison fails if the
        // handler never runs.
        long style = -1;
        std::string title;
        InNextDialog([&style, &title](const WindowDriver& window) {
            // Tab traversal concerns keyboard focus and is no folder chooser flag, so it is masked
            // out before the comparison.
            style = window.Window().GetWindowStyleFlag() & ~wxTAB_TRAVERSAL;
            title = window.Title();
        });
        EXPECT_EQ(prompts.AskFolder({.title = "Browsing", .message = "Open REVARIZEVE Object", .bare = bare}),
                  std::nullopt);
        EXPECT_EQ(title, "Browsing");
        EXPECT_EQ(style, expected) << bare;
    }
}

TEST_F(Dialogs, AQuestionCanOfferOkAndCancel)
{
    ToolkitPrompts prompts;
    for (const auto& [pressed, answer] : {std::pair{"ok", true}, {"cancel", false}}) {
        InNextDialog([&, pressed = pressed](const WindowDriver& window) {
            // An empty caption stays empty; no default title takes its place.
            EXPECT_EQ(window.Title(), "");
            EXPECT_TRUE(window.Window().FindWindow("ok") && window.Window().FindWindow("cancel"));
            EXPECT_FALSE(window.Window().FindWindow("yes") || window.Window().FindWindow("no"));
            window.Click(pressed);
        });
        EXPECT_EQ(prompts.AskOkCancel("Do you want to override it?", ""), answer) << pressed;
    }
}

TEST_F(Dialogs, ABoxBelongsToTheWindowInUseUnlessItStandsAlone)
{
    ToolkitPrompts prompts;
    // The frame must be shown and settled before a box opens, or there would be no active window
    // for the box to belong to.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Score");
    frame->Show();
    Settle();
    for (const BoxOwner owner : {BoxOwner::ActiveWindow, BoxOwner::None}) {
        InNextDialog([&](const WindowDriver& window) {
            EXPECT_EQ(window.Window().GetParent(), owner == BoxOwner::None ? nullptr : frame);
            // Nor does the window manager keep a box that stands alone over the window in use.
            const auto& box = dynamic_cast<const wxDialog&>(window.Window());
            // wxWidgets can choose a parent for a modal dialog that was created without one. A
            // null GetParent alone would therefore not prove that the box stands alone.
            EXPECT_EQ(box.GetParentForModalDialog(), owner == BoxOwner::None ? nullptr : frame);
            EXPECT_EQ(window.Title(), "Message");
            window.Click("ok");
        });
        prompts.Tell("Score Violin", "Message", Icon::None, owner);

        // The same holds for the choice of one entry.
        InNextDialog([&](const WindowDriver& window) {
            EXPECT_EQ(window.Window().GetParent(), owner == BoxOwner::None ? nullptr : frame);
            window.Click("ok");
        });
        // OK is pressed without selecting anything, so the 0 shows that the first entry is
        // selected from the start.
        EXPECT_EQ(prompts.AskChoice("Choose", "Import", {"None", "a"}, owner), 0);
    }
    // wxWidgets frames are ended with Destroy and not with delete, so that events still waiting
    // for them do not meet a dead object.
    frame->Destroy();
}

TEST_F(Dialogs, AProgressBoxStandsAloneHoldsTheProgramAndHidesWhenDone)
{
    ToolkitPrompts prompts;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Score");
    frame->Show();
    Settle();
    prompts.BeginProgress("Importing...", "", 2);
    wxProgressDialog* box = nullptr;
    // BeginProgress returns while its box is open, so the box is looked up among the top-level
    // windows. The cast gives null for the frame, and the first progress box found is kept.
    for (wxWindow* window : wxTopLevelWindows)
        box = box ? box : dynamic_cast<wxProgressDialog*>(window);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetTitle(), "Importing...");
    EXPECT_EQ(box->GetParent(), nullptr);
    EXPECT_FALSE(box->FindWindow(wxID_CANCEL)) << "it cannot be stopped";
    EXPECT_FALSE(frame->IsEnabled());
    prompts.UpdateProgress(1, "Track 1");
    EXPECT_EQ(box->GetMessage(), "Track 1");
    EXPECT_TRUE(box->IsShown());
    // The value reaches the maximum of 2 given to BeginProgress, which hides the box even before
    // EndProgress is called.
    prompts.UpdateProgress(2, "Track 2");
    EXPECT_FALSE(box->IsShown());
    prompts.EndProgress();
    EXPECT_TRUE(frame->IsEnabled());
    frame->Destroy();
}

TEST_F(Dialogs, TheTextPromptStandsAloneWithTheTextToEdit)
{
    ToolkitPrompts prompts;
    // GetTextFromUser takes no prompts object; it uses the one provided here. Being declared after
    // prompts, this object is destroyed first, so the provided prompts never dangle.
    const Provide<Prompts> provided(prompts);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Score");
    frame->Show();
    Settle();
    InNextDialog([&](const WindowDriver& window) {
        EXPECT_EQ(window.Window().GetParent(), nullptr);
        EXPECT_EQ(window.Title(), "Jump");
        EXPECT_EQ(window.Value("text"), "Fine");
        // Typing replaces the text offered for editing: the result is "Coda", not "FineCoda".
        window.Type("text", "Coda");
        window.Click("ok");
    });
    std::string text = "Fine";
    EXPECT_TRUE(GetTextFromUser("Jump text:", text, 30, "Jump"));
    EXPECT_EQ(text, "Coda");
    frame->Destroy();
}

TEST_F(Dialogs, TheInformationBoxAndTheYesOrNoQuestionStandAloneCentredOnTheScreen)
{
    ToolkitPrompts prompts;
    const Provide<Prompts> provided(prompts);
    // The small frame sits in the screen's corner, with its middle near (150, 100). A box centred
    // on the frame instead of the screen would thus miss the expected point by far on a screen of
    // usual size.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Score", {0, 0}, {300, 200});
    frame->Show();
    Settle();
    const auto pictured = [](const WindowDriver& window) {
        const wxWindowList& children = window.Window().GetChildren();
        return std::any_of(children.begin(), children.end(),
                           [](wxWindow* child) { return dynamic_cast<wxStaticBitmap*>(child); });
    };
    const auto centred = [](const WindowDriver& window) {
        // A busy window manager may place the box only some time after it shows.
        AwaitFrame(window.Window());
        // The client area leaves out panels and task bars, so the centre can differ from that of
        // the whole display.
        const wxRect screen = wxDisplay(&window.Window()).GetClientArea();
        // Half the size added to the top left corner gives the middle: a box of 200 by 100 at
        // (400, 300) has it at (500, 350).
        const wxPoint middle = window.Window().GetScreenRect().GetPosition() + window.Window().GetSize() / 2;
        // Give or take the window manager's frame.
        constexpr int kFrame = 40;
        EXPECT_NEAR(middle.x, screen.x + screen.width / 2, kFrame);
        EXPECT_NEAR(middle.y, screen.y + screen.height / 2, kFrame);
    };
    InNextDialog([&](const WindowDriver& window) {
        EXPECT_EQ(window.Window().GetParent(), nullptr);
        EXPECT_EQ(window.Title(), "  ");
        EXPECT_EQ(window.Value("message"), "Score saved");
        EXPECT_TRUE(pictured(window)) << "the information icon";
        EXPECT_FALSE(window.Window().FindWindow("yes") || window.Window().FindWindow("cancel"));
        centred(window);
        window.Click("ok");
    });
    InfoBox("Score saved");
    // Closing the question by its window is no Yes.
    InNextDialog([&](const WindowDriver& window) {
        EXPECT_EQ(window.Window().GetParent(), nullptr);
        EXPECT_EQ(window.Title(), "Confirm");
        EXPECT_FALSE(pictured(window));
        // A box with only Yes and No has no button that stands for closing, so the handler closes
        // the window itself.
        EXPECT_FALSE(window.Window().FindWindow("ok") || window.Window().FindWindow("cancel"));
        centred(window);
        window.Window().Close();
    });
    EXPECT_FALSE(AskYesNo("Overwrite?", "Confirm"));
    // The prompt asks its question.
    InNextDialog([&](const WindowDriver& window) {
        const wxWindowList& children = window.Window().GetChildren();
        EXPECT_TRUE(std::any_of(children.begin(), children.end(), [](wxWindow* child) {
            return dynamic_cast<wxStaticText*>(child) && child->GetLabel() == "Part name:";
        }));
        window.Click("cancel");
    });
    std::string name = "Violin";
    EXPECT_FALSE(GetTextFromUser("Part name:", name, 80, "Part"));
    // Cancelling empties the caller's string, so the name it held before is lost, and a caller
    // that wants to keep it needs a copy.
    EXPECT_EQ(name, "");
    frame->Destroy();
}

TEST_F(Dialogs, TheHourglassStaysUntilTheOutermostBusySpellEnds)
{
    ToolkitPrompts prompts;
    const Provide<Prompts> provided(prompts);
    BeginBusy();
    {
        // This spell is nested in the one begun above. Leaving the block takes the count from two
        // to one, so the hourglass stays until EndBusy brings it to zero.
        const BusyCursor inner;
        EXPECT_TRUE(wxIsBusy());
    }
    EXPECT_TRUE(wxIsBusy());
    EndBusy();
    EXPECT_FALSE(wxIsBusy());
}

}  // namespace
}  // namespace partora
