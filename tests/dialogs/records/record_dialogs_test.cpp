/*
 * Drives the record, link and print dialogs as real wxWidgets windows and checks what they show,
 * what they write back and what they answer. A test builds a record or adds components to the
 * fixture's package, queues callbacks with InNextDialog, then calls the function that shows the
 * dialog. The callbacks run in the order queued, one for each dialog that opens, while that call
 * is still running. They must therefore be queued before the call, the one for an outer dialog
 * ahead of those for the dialogs it leads to. Messages and questions go to the fixture's
 * RecordedPrompts, which keeps their texts and supplies the typed answers.
 */
#include "dialogs/records/record_dialogs.h"

#include "base/service.h"
#include "base/text.h"
#include "base/ui/active_frame.h"
#include "dialogs/records/link_option.h"
#include "dialogs/records/record_lists.h"
#include "dialogs/records/tdf_dialog.h"
#include "package/image_score_component.h"
#include "package/media_components.h"
#include "package/performance_component.h"
#include "package/score_components.h"
#include "support/gui/gui_test.h"
#include "support/gui/palette_owner.h"
#include "support/recorded_prompts.h"

#include <functional>
#include <gmock/gmock.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/statbox.h>

namespace partora {
namespace {

using testing::ElementsAre;
using Window = const WindowDriver&;

/// The text that names a control: its own caption beside it, or the label above a long text.
std::string CaptionOf(const wxWindow& control)
{
    // The caption after the control has to be tried first. In a row of date fields the sibling
    // before "tc4" is the label "-", while the one after it is the static text "mm"; asking for
    // the earlier sibling first would name the month field "-".
    if (const wxWindow* next = control.GetNextSibling(); next && next->GetName() == "staticText")
        return next->GetLabel().utf8_string();
    // Reached when no static text follows the control. The window names tell the two kinds of text
    // apart: "label" for one that stands before its field, "staticText" for one that follows it.
    if (const wxWindow* previous = control.GetPrevSibling(); previous && previous->GetName() == "label")
        return previous->GetLabel().utf8_string();
    // A control with neither neighbour yields an empty text, which the tables below write as ""
    // for lists and fields that carry no caption.
    return {};
}

/// The title of the box that a control stands in.
std::string BoxOf(const wxWindow& control)
{
    // A control counts as inside a box only when it is the box's child window; one that is a child
    // of the page gives an empty title. The cast of a null parent is null as well, so a window
    // without a parent also ends in the empty text.
    const auto* box = dynamic_cast<const wxStaticBox*>(control.GetParent());
    return box ? box->GetLabel().utf8_string() : std::string();
}

/// Within what the desktop's frame may shift a window by its title bar.
bool IsCentredOnScreen(const wxWindow& window)
{
    constexpr int kFrameShift = 32;
    const wxRect screen = wxDisplay(&window).GetGeometry();
    // Compares middles rather than corners, so the size of the window plays no part. On a screen
    // of 1920 by 1080 the middle may lie from 928 to 992 across and from 508 to 572 down.
    const wxPoint middle = window.GetScreenRect().GetPosition() + window.GetSize() / 2;
    return std::abs(middle.x - screen.GetWidth() / 2) <= kFrameShift &&
           std::abs(middle.y - screen.GetHeight() / 2) <= kFrameShift;
}

/// Whether the window stands centred on the screen once the desktop has framed and placed it, which on a busy
/// machine can come a while after the dialog is shown.
bool EndsCentredOnScreen(wxWindow& window)
{
    GuiTest::AwaitFrame(window);
    // Polls the position instead of reading it once, and passes on whether the condition was met,
    // so a window that stays off centre gives false and the calling expectation fails.
    return GuiTest::WaitUntil([&window] { return IsCentredOnScreen(window); });
}

/// A record dialog stands alone, centred on the screen, under the name that every record dialog has.
void ExpectAloneAndCentred(Window window, const std::string& title)
{
    EXPECT_EQ(window.Title(), title);
    EXPECT_EQ(window.Window().GetName(), "dialogBox");
    EXPECT_EQ(window.Window().GetParent(), nullptr);
    EXPECT_TRUE(EndsCentredOnScreen(window.Window()));
}

// Fixture of every test here. GoogleTest builds a new one for each test, so the package and the
// recorded prompts start fresh and nothing that one test adds or answers reaches the next.
class RecordDialogs : public GuiTest {
protected:
    // Leaves a package with an identification and a group record but no component. Tests that need
    // a component add it themselves, which keeps the lists of the link dialog down to what the
    // test put there.
    RecordDialogs()
    {
        package.Add(std::make_unique<TDFIdentificationR>());
        package.Add(std::make_unique<GroupRecord>());
    }

    // Turns the notebook to the page and returns a driver bound to that page's window. The binding
    // matters because control names repeat: "tc1" exists on several pages, and a search from the
    // page finds its own. Even a call made just to read a value changes the page shown, so a test
    // that checks which page the dialog itself brought forward must read the selection before
    // calling this.
    static WindowDriver Page(Window window, int page)
    {
        auto& notebook = dynamic_cast<wxNotebook&>(window.Control("notebook"));
        notebook.SetSelection(page);
        return WindowDriver(*notebook.GetCurrentPage());
    }

    // Hands the new component over to the package, which owns it from then on, and returns the
    // reference that Package::Add gives back. The identifier is set before the hand-over, so the
    // package receives a component that already has it; the link tests rely on it in texts such as
    // "TdfCid:ABCD13000001".
    template <class Component>
    Component& Add(const std::string& name, const char* id)
    {
        auto component = std::make_unique<Component>(name);
        component->SetComponentId(ComponentId(id));
        return package.Add(std::move(component));
    }

    // Reports every folder as prepared without doing anything, so components can be added with no
    // directory behind the package.
    struct : Package {
        bool PrepareFolder(std::string_view) override { return true; }
    } package;
    // Questions take their answers from its "texts", front to back, and a question asked after the
    // last answer counts as cancelled. Messages, captions, icons and whether a prompt stood alone
    // pile up over the whole test, so a test that shows several dialogs either expects them all or
    // clears them in between.
    RecordedPrompts prompts;
};

// Presses OK three times in one dialog. The first two attempts are refused and leave it open with
// a message; the third closes it and writes the fields into the record.
TEST_F(RecordDialogs, AnIdentificationNeedsItsRequiredFields)
{
    TDFIdentificationR record;
    // Gives the second code a known type, so that the check at the end can tell a type that was
    // kept from one that was overwritten.
    record.isxx[1].type = IsxxType::Isrc;
    InNextDialog([](Window window) {
        window.Look("identification-1");
        Window first = Page(window, 0);
        first.Type("tc7", "");
        // Moves away from the page with the emptied publisher. The selection read after OK can
        // then be 0 only because the failed check brought the first page forward.
        Page(window, 1);
        window.Click("ok_b");
        EXPECT_EQ(dynamic_cast<wxNotebook&>(window.Control("notebook")).GetSelection(), 0);

        // Type, month and day are given without leading zeros. "1.10" is a version of two whole
        // numbers, 1 and 10, not a decimal fraction; read as a fraction it would lose its last
        // digit and equal 1.1.
        for (const auto& [field, text] :
             {std::pair{"tc7", "Us"}, {"tc3", "2003"}, {"tc4", "2"}, {"tc5", "28"}, {"tc6", "1.10"}})
            first.Type(field, text);
        // Only the status is missing now: its page comes forward, and the choice takes the focus.
        window.Click("ok_b");
        // Has to be read before the next call of Page, which would itself select page 1 and make
        // this check pass whatever the dialog did.
        EXPECT_EQ(dynamic_cast<wxNotebook&>(window.Control("notebook")).GetSelection(), 1);
        EXPECT_EQ(wxWindow::FindFocus(), &Page(window, 1).Control("c1"));
        Window second = Page(window, 1);
        // The trailing blank belongs to the row's text in the list, and the selection is made by
        // that text.
        second.Select("c1", "internet ");
        // Types are matched by their capital letters: "ISMN" changes the first code's type, while
        // "isbn" is no known type and leaves the second at Isrc.
        second.Type("tc1", "ISMN");
        second.Type("tc3", "isbn");
        window.Look("identification-2");
        window.Click("ok_b");
    });
    // Like every record dialog, it answers false after OK.
    ASSERT_FALSE(ShowIdentificationDialog(DialogMode::Edit, record));
    // One message per refused OK. The first joins both failed rules, a line each, in the order of
    // the rules; the second holds the status alone, since the publisher had been filled in by
    // then. The accepted OK adds none.
    EXPECT_THAT(prompts.messages,
                ElementsAre("Publisher is missing\nPublishing Status is missing\n", "Publishing Status is missing\n"));
    // DateValue holds day, month and year in that order, while the dialog's fields run year,
    // month, day. So "2003", "2" and "28" in tc3 to tc5 become {28, 2, 2003}.
    EXPECT_EQ(record.preparationDate, (DateValue{28, 2, 2003}));
    EXPECT_EQ(std::pair(record.majorVersion, record.minorVersion), std::pair(1, 10));
    EXPECT_EQ(record.publishingStatus, PublishingStatus::Internet);
    EXPECT_EQ(std::pair(record.isxx[0].type, record.isxx[1].type), std::pair(IsxxType::Ismn, IsxxType::Isrc));
}

// Eight emptied fields give five lines, because some rules cover several of them: tc1 and tc2 make
// up the TDFID, tc3 to tc5 the date, and tc6, tc7 and tc9 stand alone. The status, which a new
// record lacks, is the sixth. The second publisher in tc8 is left out as it is not required.
TEST_F(RecordDialogs, AnEmptiedIdentificationNamesEveryMissingFieldInOrder)
{
    TDFIdentificationR record;
    InNextDialog([](Window window) {
        Window first = Page(window, 0);
        for (const char* field : {"tc1", "tc2", "tc3", "tc4", "tc5", "tc6", "tc7", "tc9"})
            first.Type(field, "");
        window.Click("ok_b");
        // With both halves of the identifier empty the focus goes to the number in tc2, not to the
        // code in tc1: the number is the half that is looked at first.
        EXPECT_EQ(wxWindow::FindFocus(), &first.Control("tc2"));
        window.Click("cancel_b");
    });
    // Cancel answers true, the opposite of OK. The record dialogs share this sense of the result,
    // so a caller must not read true as "accepted".
    EXPECT_TRUE(ShowIdentificationDialog(DialogMode::Edit, record));
    EXPECT_THAT(prompts.messages,
                ElementsAre("TDFID is missing\nDate Of Preparation is missing\nVersion is missing\n"
                            "Publisher is missing\nMusic Geographic Area is missing\nPublishing Status is missing\n"));
    EXPECT_THAT(prompts.captions, ElementsAre("Not valid input"));
    EXPECT_THAT(prompts.icons, ElementsAre(Icon::Warning));
    EXPECT_THAT(prompts.alone, ElementsAre(false)) << "over the dialog";
}

TEST_F(RecordDialogs, TheContentStandsEightPixelsInsideAndTheButtonsCentre21PixelsAboveTheBottom)
{
    // Where the content area and a button stand in the client area: its four edges, counted inwards from the
    // client area's own, and how far the button's bottom edge lies above the bottom.
    const auto frame = [](Window window, const char* content) {
        // Frames and sizes settle only after the dialog has been shown, so the measurements wait
        // for that.
        GuiTest::AwaitFrame(window.Window());
        const wxSize client = window.Window().GetClientSize();
        const wxRect area = window.Control(content).GetRect();
        const wxRect ok = window.Control("ok_b").GetRect();
        EXPECT_EQ(ok.height, window.Control("ok_b").GetBestSize().y) << "its natural height";
        // wxRect's right and bottom edges are the last pixels inside, hence the extra 1 in each
        // distance. The fifth value is the gap under the button minus the gap that puts its centre
        // 21 pixels up: for a button 26 pixels high that gap is 21 - 13 = 8, and a button in its
        // place gives 0.
        return std::vector{area.x, area.y, client.x - area.GetRight() - 1, client.y - area.GetBottom() - 1,
                           client.y - ok.GetBottom() - 1 - (21 - ok.height / 2)};
    };
    TDFIdentificationR record;
    for (const DialogMode mode : {DialogMode::Edit, DialogMode::View}) {
        // The 44 below the notebook is the band that holds the buttons. It is the same with one
        // button or two, which is why both modes run through the same numbers.
        InNextDialog([&](Window window) { EXPECT_THAT(frame(window, "notebook"), ElementsAre(8, 8, 8, 44, 0)); });
        ShowIdentificationDialog(mode, record);
    }
    AudioKF& audio = Add<AudioKF>("Song", "ABCD11000001");
    InNextDialog([&](Window window) {
        // The panel's own margin is inside the content area; its first field stands further in.
        const std::vector<int> edges = frame(window, "tc1");
        EXPECT_EQ(edges.back(), 0);
        EXPECT_GE(edges.front(), 8);
    });
    ShowAudioKFDialog(DialogMode::Edit, audio);
}

// Both fittings add 8 pixels on either side, 8 above and the 44 of the button band below, so 16
// across and 52 down. The panel of 277 by 130 gives 293 by 182, and the notebook of 377 by 305
// gives 393 by 357. FitToPanel adds the height of a caption on top of that; FitToNotebook does
// not.
TEST_F(RecordDialogs, TheRecordFrameAddsItsMarginsAndTheBandOfItsButtonsToWhatItHolds)
{
    TDFDialog dialog(DialogMode::Edit, "Frame", kRecordDialogId);
    dialog.SetPosition({40, 60});
    const wxWindow panel(&dialog, wxID_ANY, wxDefaultPosition, {277, 130});
    dialog.FitToPanel(panel);
    // GetMetric answers -1 where the platform does not know the height; the lower bound turns that
    // into no addition at all.
    const int caption = std::max(0, wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, &dialog));
    EXPECT_EQ(dialog.GetSize(), wxSize(293, 182 + caption));
    const wxWindow notebook(&dialog, wxID_ANY, wxDefaultPosition, {377, 305});
    dialog.FitToNotebook(notebook);
    EXPECT_EQ(dialog.GetSize(), wxSize(393, 357));
    // Fitting changes the size alone; the position set at the start survives both calls.
    EXPECT_EQ(dialog.GetPosition(), wxPoint(40, 60));
}

// Calls the check directly, without showing the dialog. A rule is a message and a function that
// returns the control at fault, or null when the rule is met.
TEST_F(RecordDialogs, ACheckKeepsTheMessagesOfTheFailedRulesInOrderAndTheFirstControlAtFault)
{
    TDFDialog dialog(DialogMode::Edit, "Rules", kRecordDialogId);
    wxWindow first(&dialog, wxID_ANY);
    wxWindow second(&dialog, wxID_ANY);
    bool filled = false;
    // The rules capture "filled" by reference, so changing it later changes the outcome of the
    // next check without adding the rules again.
    dialog.AddRule("Title is missing", [&]() -> wxWindow* { return filled ? nullptr : &first; });
    dialog.AddRule("Never missing", []() -> wxWindow* { return nullptr; });
    dialog.AddRule("Year is missing", [&]() -> wxWindow* { return filled ? nullptr : &second; });
    EXPECT_EQ(dialog.GetFocusControl(), nullptr);

    EXPECT_FALSE(dialog.CheckInput());
    EXPECT_THAT(dialog.GetErrors(), ElementsAre("Title is missing", "Year is missing"));
    // The first failed rule decides the focus. The year's rule fails too, but it may not move the
    // focus on to the second control.
    EXPECT_EQ(dialog.GetFocusControl(), &first);
    EXPECT_THAT(prompts.messages, testing::IsEmpty()) << "only OK shows them";

    filled = true;
    // A new check starts from nothing: the errors and the control of the failed one before it are
    // gone, not added to.
    EXPECT_TRUE(dialog.CheckInput());
    EXPECT_THAT(dialog.GetErrors(), testing::IsEmpty());
    EXPECT_EQ(dialog.GetFocusControl(), nullptr);
}

TEST_F(RecordDialogs, ViewingClosesUncheckedAndTheButtonsStandAboutTheMiddle)
{
    const auto middle = [](Window window) { return window.Window().GetClientSize().x / 2; };
    TDFIdentificationR record;
    InNextDialog([&](Window window) {
        EXPECT_EQ(window.Window().FindWindow("cancel_b"), nullptr);
        const wxRect ok = window.Control("ok_b").GetRect();
        // The lone OK button straddles the middle of the dialog. The tolerance of one pixel takes
        // up the halves lost when odd widths are divided.
        EXPECT_NEAR(ok.x + ok.width / 2, middle(window), 1);
        window.Click("ok_b");
        EXPECT_FALSE(window.IsOpen()) << "the empty required fields are not checked";
    });
    EXPECT_FALSE(ShowIdentificationDialog(DialogMode::View, record));
    EXPECT_THAT(prompts.messages, testing::IsEmpty());

    InNextDialog([&](Window window) {
        // The two buttons keep 30 pixels between them, 15 on each side of the middle. In a client
        // area 400 wide OK ends at 185 and Cancel starts at 215.
        EXPECT_EQ(window.Control("ok_b").GetRect().GetRight() + 1, middle(window) - 15);
        EXPECT_EQ(window.Control("cancel_b").GetRect().x, middle(window) + 15);

        // The page keys go no further than the first and the last page, and act when they are released.
        auto& notebook = dynamic_cast<wxNotebook&>(window.Control("notebook"));
        std::vector<int> pages;
        // Each key is sent twice, as a press and as a release, and the page is noted after each.
        // Page Up leaves 0 and 0; the first Page Down gives 0 at the press and 1 at the release;
        // the second gives 1 and 1, as there is no third page.
        for (const int key : {WXK_PAGEUP, WXK_PAGEDOWN, WXK_PAGEDOWN}) {
            for (const wxEventType type : {wxEVT_CHAR_HOOK, wxEVT_KEY_UP}) {
                wxKeyEvent press(type);
                press.m_keyCode = key;
                window.Window().GetEventHandler()->ProcessEvent(press);
                pages.push_back(notebook.GetSelection());
            }
        }
        EXPECT_THAT(pages, ElementsAre(0, 0, 0, 1, 1, 1));
        window.Click("cancel_b");
    });
    ShowIdentificationDialog(DialogMode::Edit, record);
}

// The quality level is shown as an unsigned number of 16 bits, so -2 appears as 65536 - 2 = 65534.
// Cancel keeps the record's -2. OK, even when viewing, stores the number that was on show, so the
// record then holds 65534 and no longer the value it was opened with.
TEST_F(RecordDialogs, AnIdentificationShowsTheDateBetweenDashesAndTheQualityLevelInSixteenBits)
{
    TDFIdentificationR record;
    record.qualityLevel = -2;
    InNextDialog([](Window window) {
        Window first = Page(window, 0);
        // What stands in the row of the date, in order.
        std::vector<std::string> row;
        // Follows the sibling order, which is the order the controls were created in, from the
        // year up to the version field. Separators have the window name "label" and enter the row
        // by their text, the fields by their name.
        for (const wxWindow* child = &first.Control("tc3"); child; child = child->GetNextSibling()) {
            if (child->GetName() == "tc6")
                break;
            if (child->GetName() == "staticText")  // a field's own caption
                continue;
            row.push_back(child->GetName() == "label" ? child->GetLabel().ToStdString()
                                                      : child->GetName().ToStdString());
        }
        EXPECT_THAT(row, ElementsAre("tc3", "-", "tc4", "-", "tc5"));
        // Does not stop at the version field as the walk above does, so it covers the labels of
        // the fields further down this page as well.
        for (const wxWindow* child = &first.Control("tc3"); child; child = child->GetNextSibling()) {
            const wxFont font = child->GetFont();
            if (child->GetName() == "label") {
                EXPECT_EQ(std::pair(font.GetFaceName().utf8_string(), font.GetPointSize()),
                          std::pair(std::string("Arial"), 10));
            }
        }
        EXPECT_EQ(Page(window, 1).Value("tc7"), "65534");
        window.Click("cancel_b");
    });
    EXPECT_TRUE(ShowIdentificationDialog(DialogMode::Edit, record));
    EXPECT_EQ(record.qualityLevel, -2);

    // Viewing writes back what it showed.
    InNextDialog([](Window window) { window.Click("ok_b"); });
    EXPECT_FALSE(ShowIdentificationDialog(DialogMode::View, record));
    EXPECT_EQ(record.qualityLevel, 65534);
}

// Fills every member with a text of its own, checks that each shows in its field, types a new one
// and looks for it in the same member afterwards. As the texts are built from the labels, two
// fields that were swapped, in showing or in storing, fail the comparison.
TEST_F(RecordDialogs, EachIdentificationFieldStandsBesideItsLabelAndGoesBackIntoItsMember)
{
    using R = TDFIdentificationR;
    // One row ties a control to its label, its box and the member it edits. The pointer to member
    // lets the same table fill the record, check the dialog and verify the result.
    struct Text {
        int page;
        const char* control;
        const char* label;
        const char* box;
        std::string R::*member;
    };
    const Text texts[] = {
        {0, "tc7", "Publisher", "", &R::publisher},
        {0, "tc8", "Second Publisher", "", &R::secondPublisher},
        {0, "tc9", "Music Geographic Area", "", &R::musicGeographicArea},
        {1, "tc8", "Catalogue identification", "", &R::catalogId},
        {1, "tc9", "ServerURL", "", &R::uri},
        {1, "tc10", "Location Publishing", "", &R::publishingLocation},
        {1, "tc11", "Local Distributor ID", "", &R::localDistributorId},
        {1, "tc12", "Local Distributor Name", "", &R::localDistributorName},
        {1, "tc13", "Responsible Name", "", &R::responsibleName},
    };
    // Indexed by page number, so the order of the two inner lists matters. These controls get
    // their values by hand below, since they do not map one to one onto a text member: several
    // share the identifier, the date or a code.
    const std::vector<std::array<const char*, 3>> others[] = {
        {{"tc1", "code", "TDFID"},
         {"tc2", "number", "TDFID"},
         {"tc3", "yyyy", "Date of preparation"},
         {"tc4", "mm", "Date of preparation"},
         {"tc5", "gg", "Date of preparation"},
         {"tc6", "Version", ""}},
        {{"tc1", "", "ISxx"},
         {"tc2", "", "ISxx"},
         {"tc3", "", "ISxx"},
         {"tc4", "", "ISxx"},
         {"tc5", "", "ISxx"},
         {"tc6", "", "ISxx"},
         {"tc7", "Quality Level", ""},
         {"c1", "Publishing status", ""}},
    };
    TDFIdentificationR record;
    for (const Text& text : texts)
        record.*text.member = std::string("old ") + text.label;
    // The leading zeros belong to the number's text and are shown as they stand. The number typed
    // later, "7", is stored as "7" and gets no zeros added.
    record.SetObjectId(ObjectId{"PUB1", "00012"});
    record.preparationDate = DateValue{9, 11, 2001};
    record.majorVersion = 3;
    record.minorVersion = 7;
    record.isxx = {IsxxCode{IsxxType::Isrc, "R-1"}, IsxxCode{IsxxType::Isbn, "B-2"}, IsxxCode{IsxxType::Ismn, "M-3"}};
    record.publishingStatus = PublishingStatus::Unpublished;
    record.qualityLevel = 4;

    InNextDialog([&](Window window) {
        ExpectAloneAndCentred(window, "Identification dialog");
        const auto& notebook = dynamic_cast<const wxNotebook&>(window.Control("notebook"));
        std::vector<std::string> tabs;
        std::vector<std::string> panels;
        for (std::size_t page = 0; page < notebook.GetPageCount(); ++page) {
            tabs.push_back(notebook.GetPageText(page).utf8_string());
            panels.push_back(notebook.GetPage(page)->GetName().utf8_string());
        }
        EXPECT_THAT(tabs, ElementsAre("Part1", "Part2"));
        EXPECT_THAT(panels, ElementsAre("IdR_panel1", "IdR_panel2"));
        // Must come before the loop below, whose calls of Page turn the notebook.
        EXPECT_EQ(notebook.GetSelection(), 0);
        for (int page = 0; page < 2; ++page) {
            for (const auto& [control, label, box] : others[page]) {
                EXPECT_EQ(CaptionOf(Page(window, page).Control(control)), label) << page << " " << control;
                EXPECT_EQ(BoxOf(Page(window, page).Control(control)), box) << page << " " << control;
            }
        }
        Window first = Page(window, 0);
        EXPECT_THAT((std::vector{first.Value("tc1"), first.Value("tc2"), first.Value("tc3"), first.Value("tc4"),
                                 first.Value("tc5"), first.Value("tc6")}),
                    ElementsAre("PUB1", "00012", "2001", "11", "9", "3.7"));
        Window second = Page(window, 1);
        EXPECT_THAT((std::vector{second.Value("tc1"), second.Value("tc2"), second.Value("tc3"), second.Value("tc4"),
                                 second.Value("tc5"), second.Value("tc6"), second.Value("tc7")}),
                    ElementsAre("ISRC", "R-1", "ISBN", "B-2", "ISMN", "M-3", "4"));
        EXPECT_THAT(second.Items("c1"), ElementsAre("published", "unpublished", "master", "internet "));
        // The choice is checked by index as well as by its rows: Unpublished is row 1 of the four.
        EXPECT_EQ(dynamic_cast<wxChoice&>(second.Control("c1")).GetSelection(), 1);
        for (const Text& text : texts) {
            Window page = Page(window, text.page);
            EXPECT_EQ(CaptionOf(page.Control(text.control)), text.label) << text.control;
            // Read before the new text is typed into the same field; the other way round it would
            // check the typing and not what the dialog loaded.
            EXPECT_EQ(page.Value(text.control), std::string("old ") + text.label);
            page.Type(text.control, std::string("new ") + text.label);
        }
        first.Type("tc1", "AB");
        first.Type("tc2", "7");
        // Each half of the version is read by its leading digits, so "4x" gives 4 and "9y" gives
        // 9. The quality level follows the same rule further down, where "12 points" is stored as
        // 12.
        first.Type("tc6", "4x.9y");
        second.Type("tc2", "new R");
        // Changes the third code's type alone. Its code stays "M-3", which shows that type and
        // code are stored independently of each other.
        second.Type("tc5", "ISBN");
        second.Type("tc7", "12 points");
        second.Select("c1", "published");
        window.Click("ok_b");
    });
    ASSERT_FALSE(ShowIdentificationDialog(DialogMode::Edit, record));
    for (const Text& text : texts)
        EXPECT_EQ(record.*text.member, std::string("new ") + text.label);
    EXPECT_EQ(std::pair(record.objectId.publisher, record.objectId.number),
              std::pair(std::string("AB"), std::string("7")))
        << "unpadded";
    EXPECT_EQ(std::pair(record.majorVersion, record.minorVersion), std::pair(4, 9));
    EXPECT_EQ(std::pair(record.isxx[0].type, record.isxx[0].code), std::pair(IsxxType::Isrc, std::string("new R")));
    EXPECT_EQ(std::pair(record.isxx[2].type, record.isxx[2].code), std::pair(IsxxType::Isbn, std::string("M-3")));
    EXPECT_EQ(record.qualityLevel, 12);
    EXPECT_EQ(record.publishingStatus, PublishingStatus::Published);
}

// Views a record whose texts are in no list, then edits it. The two performers are equal on
// purpose: changing the second must leave the first alone, which works only if the dialog goes by
// the row and not by the name. The dash inside the name also matters, as the rows join name and
// role with a dash.
TEST_F(RecordDialogs, AClassificationShowsTheUsualRowForAnUnlistedValueAndEditsTheSelectedPerformer)
{
    TDFClassificationR record = TDFClassificationR::ForLanguage("Latin");
    record.nationality = "Atlantis";
    record.title = "";  // viewing does not ask for one
    record.performers = {{"Anna-Maria", "Soprano"}, {"Anna-Maria", "Soprano"}};

    InNextDialog([](Window window) {
        for (int page = 0; page < 6; ++page) {
            Page(window, page);
            window.Look("classification-" + std::to_string(page + 1));
        }
        EXPECT_FALSE(Page(window, 0).IsEnabled("tc6"));
        EXPECT_FALSE(Page(window, 4).IsEnabled("tc1")) << "the long text too";
        // Every field, choice and button of every page, but the list of performers.
        std::vector<std::string> enabled;
        // A std::function, because the lambda calls itself for the children of each child. It goes
        // down before it tests the control, so controls nested in boxes are reached too.
        std::function<void(const wxWindow&)> collect = [&](const wxWindow& parent) {
            for (const wxWindow* control : parent.GetChildren()) {
                collect(*control);
                const bool editable = dynamic_cast<const wxTextCtrl*>(control) ||
                                      dynamic_cast<const wxChoice*>(control) ||
                                      dynamic_cast<const wxComboBox*>(control) ||
                                      dynamic_cast<const wxButton*>(control) || dynamic_cast<const wxListBox*>(control);
                // Asks for the control's own state. IsEnabled would also be false below a disabled
                // parent and so could hide a control that was itself left enabled.
                if (editable && control->IsThisEnabled())
                    enabled.push_back(control->GetName().utf8_string());
            }
        };
        for (int page = 0; page < 6; ++page)
            collect(Page(window, page).Window());
        // The list stays usable when viewing, because choosing a row is how the reader gets to see
        // a performer's name and role.
        EXPECT_THAT(enabled, ElementsAre("lb"));
        EXPECT_EQ(window.Window().FindWindow("cancel_b"), nullptr) << "viewing has no Cancel";
        // "Atlantis" is not in the list, so the choice falls back on its usual row. OK then stores
        // that row, and the languages likewise become "ITA".
        EXPECT_EQ(Page(window, 0).Value("tc11"), "I Italy");
        window.Click("ok_b");
    });
    EXPECT_FALSE(EditClassification(DialogMode::View, record));
    // Viewing writes back what it showed.
    EXPECT_EQ(record.language + " " + record.nationality + " " + record.originalLanguage, "ITA I Italy ITA");
    record.title = "Lieder";

    InNextDialog([](Window window) {
        // The page keys turn the page wherever the focus is, a long text included.
        Window annotation = Page(window, 4);
        annotation.Control("tc1").SetFocus();
        wxKeyEvent release(wxEVT_KEY_UP);
        release.m_keyCode = WXK_PAGEUP;
        // Sent to the text control itself and not to the dialog, as a real key would be. The page
        // before the annotation is 3.
        annotation.Control("tc1").GetEventHandler()->ProcessEvent(release);
        EXPECT_EQ(dynamic_cast<wxNotebook&>(window.Control("notebook")).GetSelection(), 3);

        Window performers = Page(window, 5);
        // Chosen by index, as the text "Anna-Maria-Soprano" would fit both rows.
        performers.SelectRow("lb", 1);
        performers.Type("tc2", "Alto");
        performers.Click("b2");
        // "New" leaves the selection, and its "Save" appends.
        performers.Click("b1");
        // The changed row is still chosen after "New", yet the fields are empty. The next "Save"
        // must therefore go by the fact that "New" was pressed and not by the selection, or Ben
        // would overwrite the second Anna-Maria.
        EXPECT_EQ(performers.Value("lb"), "Anna-Maria-Alto");
        EXPECT_EQ(performers.Value("tc1") + performers.Value("tc2"), "");
        performers.Type("tc1", "Ben");
        performers.Type("tc2", "Bass");
        performers.Click("b2");
        window.Click("ok_b");
    });
    ASSERT_FALSE(EditClassification(DialogMode::Edit, record));
    // The third field of a performer is left open by the wildcard; these checks cover name and
    // role.
    EXPECT_THAT(record.performers, ElementsAre(testing::FieldsAre("Anna-Maria", "Soprano", testing::_),
                                               testing::FieldsAre("Anna-Maria", "Alto", testing::_),
                                               testing::FieldsAre("Ben", "Bass", testing::_)));
}

// Opens a record with no languages, nationality or dates, and types numbers with other characters
// around them. An incomplete date is not refused in this dialog: the fields are read as far as
// they go, and what makes no valid date is stored as empty.
TEST_F(RecordDialogs, AFreshClassificationOpensOnTheUsualRowsAndReadsNumbersByTheirLeadingDigits)
{
    TDFClassificationR record;
    record.instrumentTonality = InstrumentTonality::B;
    InNextDialog([](Window window) {
        Window main = Page(window, 0);
        EXPECT_EQ(main.Value("tc8") + " " + main.Value("tc9") + " " + main.Value("tc11"), "ITA ITA I Italy");
        Window review = Page(window, 2);
        for (const WindowDriver& page : {main, review}) {
            for (const char* field : {"tc1", "tc2", "tc3"})
                EXPECT_EQ(page.Value(field), "0") << field;
        }
        Window classification = Page(window, 1);
        EXPECT_EQ(classification.Value("tc5"), "") << "an empty ensemble replaces the first row";
        EXPECT_EQ(Page(window, 3).Value("c1"), "B");
        EXPECT_THAT(Page(window, 5).Items("lb"), ElementsAre());

        // "19x5" stops at the x, so the composition year is 19 and the date {30, 4, 19}. " -12 BC"
        // skips the blank and keeps the sign, which gives an epoch start of -12.
        for (const auto& [field, text] : {std::pair{"tc1", "19x5"}, {"tc2", "4"}, {"tc3", "30"}, {"tc4", " -12 BC"}})
            main.Type(field, text);
        main.Select("tc11", "ST S\xE3o Tom\xE9 and Pr\xEDncipe");  // stored in the 8-bit text of the row
        main.Select("tc8", "FR");
        // April has 30 days, so the 31st makes the whole review date empty instead of moving it
        // into May.
        for (const auto& [field, text] : {std::pair{"tc1", "2001"}, {"tc2", "4"}, {"tc3", "31"}})
            review.Type(field, text);
        // Title, genre and style are filled because OK refuses a classification without them. The
        // duration "x" has no leading digit and is stored as 0; it does not keep the dialog open.
        for (const auto& [field, text] : {std::pair{"tc1", "Lieder"},
                                          {"tc5", "vce and organ"},
                                          {"tc6", "song"},
                                          {"tc7", "romantic"},
                                          {"tc12", "x"}})
            classification.Type(field, text);
        Page(window, 3).Select("c1", "G");
        window.Click("ok_b");
    });
    ASSERT_FALSE(EditClassification(DialogMode::Edit, record));
    EXPECT_EQ(record.compositionDate, (DateValue{30, 4, 19}));
    EXPECT_TRUE(record.reviewDate.IsEmpty());
    EXPECT_EQ(std::pair(record.epochStart, record.duration), std::pair(-12, 0));
    // The classification's own language was not touched and is still stored as "ITA", the row the
    // dialog opened on, though the record had none before.
    EXPECT_EQ(record.nationality + "|" + record.originalLanguage + "|" + record.language + "|" + record.ensemble,
              "ST S\xE3o Tom\xE9 and Pr\xEDncipe|FR|ITA|vce and organ");
    EXPECT_EQ(record.instrumentTonality, InstrumentTonality::G);
}

TEST_F(RecordDialogs, AClassificationStoresADateThatCannotBeAsNought)
{
    // A month past the end, a day too many for June and one too many for February. The year field
    // keeps 1900 in each case, so the record ends up empty only because the date as a whole is
    // rejected.
    for (const auto& [month, day] : {std::pair{"13", "1"}, {"6", "31"}, {"2", "30"}}) {
        TDFClassificationR record = TDFClassificationR::ForLanguage("ENG");
        // Starts with a valid date, so that a dialog which merely left the old date in place would
        // fail here.
        record.compositionDate = {1, 1, 1900};
        InNextDialog([month = month, day = day](Window window) {
            Window main = Page(window, 0);
            main.Type("tc2", month);
            main.Type("tc3", day);
            window.Click("ok_b");
        });
        ASSERT_FALSE(EditClassification(DialogMode::Edit, record));
        EXPECT_TRUE(record.compositionDate.IsEmpty()) << month << "/" << day;
    }
}

TEST_F(RecordDialogs, AClassificationShowsItsDatesBetweenDashesAndItsEpochAroundASlash)
{
    TDFClassificationR record;
    InNextDialog([](Window window) {
        // What stands from the first field to the last of each page's row of dates, in order.
        const auto row = [](Window page, const char* first, const char* last) {
            std::vector<std::string> shown;
            for (const wxWindow* child = &page.Control(first); child; child = child->GetNextSibling()) {
                if (child->GetName() != "staticText")  // a field's own caption
                    shown.push_back(child->GetName() == "label" ? child->GetLabel().ToStdString()
                                                                : child->GetName().ToStdString());
                if (child->GetName() == last)
                    break;
            }
            return shown;
        };
        EXPECT_THAT(row(Page(window, 0), "tc1", "tc3"), ElementsAre("tc1", "-", "tc2", "-", "tc3"));
        EXPECT_THAT(row(Page(window, 0), "tc4", "tc5"), ElementsAre("tc4", "/", "tc5"));
        EXPECT_THAT(row(Page(window, 2), "tc1", "tc3"), ElementsAre("tc1", "-", "tc2", "-", "tc3"));
        window.Click("cancel_b");
    });
    EXPECT_TRUE(EditClassification(DialogMode::Edit, record));
}

// Does for the six pages of a classification what the identification test does for its two, and
// also pins the control numbers, the sizes of the lists and the state in which the page of
// performers opens.
TEST_F(RecordDialogs, EachClassificationFieldStandsBesideItsLabelAndGoesBackIntoItsMember)
{
    using R = TDFClassificationR;
    struct Text {
        int page;
        const char* control;
        const char* label;
        std::string R::*member;
    };
    const Text texts[] = {
        {0, "tc6", "Author", &R::author},
        {0, "tc7", "Unique short name", &R::uniqueShortName},
        {0, "tc10", "Location of composition", &R::compositionLocation},
        {0, "tc12", "Dedicated to", &R::dedicatedTo},
        {0, "tc13", "Commitment", &R::commitment},
        {0, "tc14", "First execution", &R::firstExecution},
        {1, "tc1", "Title", &R::title},
        {1, "tc2", "Parallel title", &R::parallelTitle},
        {1, "tc3", "Act", &R::act},
        {1, "tc4", "Movement", &R::movement},
        {1, "tc5", "Piece type or ensemble", &R::ensemble},
        {1, "tc6", "Genre", &R::genre},
        {1, "tc7", "Style", &R::style},
        {1, "tc8", "Purpose", &R::purpose},
        {1, "tc9", "Extracted from", &R::extractedFrom},
        {1, "tc10", "A sequence number", &R::sequenceNumber},
        {1, "tc11", "Alphanumeric numbering", &R::alphanumericNumbering},
        {2, "tc4", "Reviewer", &R::reviewer},
        {2, "tc5", "Critical review", &R::criticalReview},
        {3, "tc1", "Piece tonality", &R::pieceTonality},
        {3, "tc2", "Instrument", &R::instrument},
        {4, "tc1", "A textual description", &R::textualDescription},
    };
    // The other controls, by page: name, label and the box that holds them.
    const std::vector<std::array<const char*, 3>> others[] = {
        {{"tc1", "yyyy", "Date of composition"},
         {"tc2", "mm", "Date of composition"},
         {"tc3", "gg", "Date of composition"},
         {"tc4", "year1", "Epoch"},
         {"tc5", "year2", "Epoch"},
         {"tc8", "Original language", ""},
         {"tc9", "Language of this classification", ""},
         {"tc11", "Nationality", ""}},
        {{"tc12", "Duration", ""}},
        {{"tc1", "yyyy", "Date of review"}, {"tc2", "mm", "Date of review"}, {"tc3", "gg", "Date of review"}},
        {{"c1", "Instrument tonality", ""}},
        {},
        {{"lb", "", ""}, {"tc1", "Name", ""}, {"tc2", "Role", ""}},
    };
    // ForLanguage supplies the texts that OK requires, unlike a default record. The loop then
    // overwrites them, again with texts that are not empty.
    TDFClassificationR record = TDFClassificationR::ForLanguage("ENG");
    for (const Text& text : texts)
        record.*text.member = std::string("old ") + text.label;
    record.duration = 95;
    record.epochEnd = 1830;

    InNextDialog([&](Window window) {
        ExpectAloneAndCentred(window, "Classification dialog");
        const auto& notebook = dynamic_cast<const wxNotebook&>(window.Control("notebook"));
        std::vector<std::string> tabs;
        for (std::size_t page = 0; page < notebook.GetPageCount(); ++page)
            tabs.push_back(notebook.GetPageText(page).utf8_string());
        EXPECT_THAT(tabs, ElementsAre("Main", "Classification", "Review", "Tonality", "Annotation", "Performers"));
        for (int page = 0; page < 6; ++page) {
            for (const auto& [control, label, box] : others[page]) {
                EXPECT_EQ(CaptionOf(Page(window, page).Control(control)), label) << page << " " << control;
                EXPECT_EQ(BoxOf(Page(window, page).Control(control)), box) << page << " " << control;
            }
        }
        for (const auto& [control, label] : {std::pair{"b1", "New"}, {"b2", "Save"}, {"b3", "Delete"}})
            EXPECT_EQ(Page(window, 5).Control(control).GetLabel(), label);
        // Fixed numbers running on from 6116 in this order, so a control inserted in between would
        // shift or break the ones after it.
        for (const auto& [control, id] :
             {std::pair{"lb", 6116}, {"tc1", 6117}, {"tc2", 6118}, {"b1", 6119}, {"b2", 6120}, {"b3", 6121}})
            EXPECT_EQ(Page(window, 5).Control(control).GetId(), id) << control;
        std::vector<std::string> panels;
        for (std::size_t page = 0; page < notebook.GetPageCount(); ++page)
            panels.push_back(notebook.GetPage(page)->GetName().utf8_string());
        EXPECT_THAT(panels, ElementsAre("CR_panel1", "CR_panel2", "CR_panel3", "CR_panel4", "CR_panel5", "CR_panel6"));
        // The two language lists have 11 rows each and the nationality 193, the same counts that
        // the test of the fixed lists finds.
        for (const char* choice : {"tc8", "tc9", "tc11"})
            EXPECT_EQ(Page(window, 0).Items(choice).size(), std::string(choice) == "tc11" ? 193u : 11u) << choice;
        EXPECT_THAT(Page(window, 3).Items("c1"), ElementsAre("A", "B", "C", "G"));
        EXPECT_EQ(Page(window, 1).Items("tc5").size(), 73u);
        // With neither style bit set a combo box is a drop-down with a free text field. That is
        // what allows an ensemble outside the 73 rows, such as "vce and organ", to be typed.
        EXPECT_EQ(Page(window, 1).Control("tc5").GetWindowStyleFlag() & (wxCB_READONLY | wxCB_SIMPLE), 0)
            << "a drop-down list that takes any text";
        // Until a performer is chosen, only "New" can be used.
        for (const char* control : {"tc1", "tc2", "b2", "b3"})
            EXPECT_FALSE(Page(window, 5).IsEnabled(control)) << control;
        EXPECT_TRUE(Page(window, 5).IsEnabled("b1"));
        EXPECT_EQ(Page(window, 1).Value("tc12"), "95");
        EXPECT_EQ(Page(window, 0).Value("tc5"), "1830");
        for (const Text& text : texts) {
            Window page = Page(window, text.page);
            EXPECT_EQ(CaptionOf(page.Control(text.control)), text.label) << text.control;
            EXPECT_EQ(page.Value(text.control), std::string("old ") + text.label);
            page.Type(text.control, std::string("new ") + text.label);
        }
        window.Click("ok_b");
    });
    ASSERT_FALSE(EditClassification(DialogMode::Edit, record));
    for (const Text& text : texts)
        EXPECT_EQ(record.*text.member, std::string("new ") + text.label);
}

TEST_F(RecordDialogs, TheFixedListsHoldEveryRowInItsOrder)
{
    wxDialog parent(nullptr, wxID_ANY, "lists");
    // The controls are children of the dialog, which deletes them when it goes out of scope; the
    // field wrappers are given plain pointers made with new.
    const ChoiceField languages(new wxChoice(&parent, wxID_ANY));
    const ChoiceField countries(new wxChoice(&parent, wxID_ANY));
    const ComboField ensembles(new wxComboBox(&parent, wxID_ANY));
    FillLanguageChoice(languages);
    FillCountryChoice(countries);
    FillEnsembleChoice(ensembles);
    const auto row = [](const auto& field, int index) { return FromWx(field->GetString(index)); };

    EXPECT_EQ(languages.Count(), 11);
    EXPECT_EQ(row(languages, 0) + " " + row(languages, 10), "ENG RUS");
    // Stops the test if the count is off, because the rows read next, up to 192, exist only when
    // the count is right.
    ASSERT_EQ(countries.Count(), 193);
    // The member states first, then the others by their code.
    EXPECT_EQ(row(countries, 14) + ", " + row(countries, 15) + ", " + row(countries, 192),
              "UK United Kingdom, AD Andorra, ZW Zimbabwe");
    EXPECT_EQ(row(countries, 46), "CI C\xF4te d'Ivoire");
    ASSERT_EQ(ensembles.Count(), 73);
    EXPECT_EQ(row(ensembles, 24) + "|" + row(ensembles, 72), "vocal quartett  (B, T, A, S)|pf, recit");
}

// Adds two languages, deletes one of them and then edits the recording. The first callback works
// the list; the second answers the dialog that "Additional information" opens while the first is
// still in the middle of its clicks.
TEST_F(RecordDialogs, TheInformationDialogLeadsToEachRecordOfAComponent)
{
    auto& film = Add<VideoKF>("Film", "ABCD12000001");
    // The main classification gets the same language that is added next. Deleting "Classification
    // en" by language would hit this record, so the test can tell that from deleting the row's own
    // record.
    film.classifications.front().language = "en";
    prompts.texts = {"en", "de"};
    InNextDialog([](Window window) {
        for (int added = 0; added < 2; ++added) {
            window.Select("lb1", "Classification");
            window.Click("b2");
        }
        // Each language added stands straight after the first classification.
        EXPECT_THAT(window.Items("lb1"), ElementsAre("Identification", "Classification", "Classification de",
                                                     "Classification en", "Watermark", "Additional information"));
        // The new row stands after the first classification, which stays chosen for the next one.
        EXPECT_EQ(window.Value("lb1"), "Classification");
        EXPECT_TRUE(window.IsEnabled("b2"));
        // The main classification can be added to but not deleted.
        EXPECT_FALSE(window.IsEnabled("b3"));

        window.Look("information");
        window.Select("lb1", "Classification en");
        window.Click("b3");
        window.Select("lb1", "Additional information");
        window.Click("b1");
        window.Click("b4");
    });
    InNextDialog([](Window window) {
        window.Look("video");
        // "12 s" is refused and the dialog stays open, so the loop can type again into the same
        // field; "+5" is accepted as 5 and closes it. Were the first text accepted, the second
        // round would have no dialog to type into.
        for (const char* duration : {"12 s", "+5"}) {
            window.Type("tc5", duration);
            window.Click("ok_b");
        }
    });
    // "Close" makes it answer false.
    EXPECT_FALSE(ShowItemDialog(DialogMode::Edit, film));
    // The last message and not the only one, as the questions for the two languages were recorded
    // before it.
    EXPECT_EQ(prompts.messages.back(), "Duration must be an integer number\n");
    EXPECT_EQ(film.recording.duration, 5);
    // The deleted row's own record goes, not the first record of that language.
    ASSERT_EQ(film.classifications.size(), 2u);
    // Two records are left: the main one, still with its own name "Italian", and the added "de".
    EXPECT_EQ(film.classifications[0].GetName() + " " + film.classifications[1].language, "Italian de");
}

// Rows 0 to 5 are the identification, the main classification, two of language "en", the watermark
// and the additional information. The two equal rows differ in the author of their records, which
// shows whether a row opens the record it stands for.
TEST_F(RecordDialogs, TheInformationDialogEnablesByRowAndOpensEachRowsOwnRecord)
{
    auto& film = Add<VideoKF>("Film", "ABCD12000001");
    film.classifications.push_back(TDFClassificationR::ForLanguage("en"));
    film.classifications.push_back(TDFClassificationR::ForLanguage("en"));
    film.classifications[2].author = "Brahms";
    const std::string files = film.fileName + "|" + film.secondText;
    // A single, empty answer for two questions. The first adds a classification without a
    // language; the second finds no answer left and counts as cancelled.
    prompts.texts = {""};
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Title(), "Information dialog");
        EXPECT_EQ(window.Control("b1").GetLabel(), "Edit");
        // Add and Delete, by the row chosen.
        for (const auto& [row, enabled] : {std::pair{1, "b2"}, {2, "b3"}, {0, ""}, {4, ""}, {5, ""}}) {
            window.SelectRow("lb1", row);
            EXPECT_EQ(std::string(window.IsEnabled("b2") ? "b2" : "") + (window.IsEnabled("b3") ? "b3" : ""), enabled)
                << row;
        }
        // The watermark opens nothing; the second row of one language shows its own record.
        window.Select("lb1", "Watermark");
        // No callback is queued for this click. If the watermark did open a dialog, it would take
        // the callback meant for the Brahms record, and that one's checks would fail.
        window.Click("b1");
        // Row 3 is the second "en" and stands for classifications[2]. Choosing by text could not
        // tell it from row 2.
        window.SelectRow("lb1", 3);
        window.Click("b1");
        window.Select("lb1", "Identification");
        window.Click("b1");
        // A language is taken as typed, even none; a cancelled question adds nothing.
        for (int asked = 0; asked < 2; ++asked) {
            window.Select("lb1", "Classification");
            window.Click("b2");
        }
        EXPECT_EQ(window.Items("lb1")[2], "Classification ");
        // Browsing is for editing, and changes no row of the list.
        const auto rows = window.Items("lb1");
        ASSERT_TRUE(window.IsEnabled("b5"));
        window.Click("b5");
        EXPECT_EQ(window.Items("lb1"), rows);
        window.Click("b4");
    });
    InNextDialog([](Window window) {
        EXPECT_EQ(Page(window, 0).Value("tc6"), "Brahms");
        window.Click("cancel_b");
    });
    InNextDialog([](Window window) {
        Page(window, 0).Type("tc8", "Vienna");
        // A new identification has no publishing status, and OK would refuse it; choosing one is
        // what lets the second publisher be stored.
        Page(window, 1).Select("c1", "master");
        window.Click("ok_b");
    });
    EXPECT_FALSE(ShowItemDialog(DialogMode::Edit, film));
    EXPECT_EQ(film.GetIdentificationPart().secondPublisher, "Vienna");
    ASSERT_EQ(film.classifications.size(), 4u);
    // The new record is at the end of the component's classifications, although its row was put in
    // at index 2. A row's place in the list therefore does not tell which record it stands for.
    EXPECT_EQ(film.classifications.back().language, "");
    EXPECT_THAT(prompts.messages, testing::Contains("Insert Language:"));
    EXPECT_THAT(prompts.captions, testing::Contains("New Classification"));
    EXPECT_EQ(film.fileName + "|" + film.secondText, files);
}

// Checks the read-only form: the first button reads "View", nothing can be added, deleted or
// browsed, and the records opened from it have no Cancel. The close box ends the dialog with true,
// while its "Close" button gives false.
TEST_F(RecordDialogs, ViewingAComponentsInformationOpensEachRecordToView)
{
    auto& timing = Add<ExecKF>("Timing", "ABCD12000001");
    InNextDialog([](Window window) {
        EXPECT_THAT(window.Items("lb1"), ElementsAre("Identification", "Classification", "Watermark"));
        EXPECT_EQ(window.Control("b1").GetLabel(), "View");
        window.Select("lb1", "Classification");
        EXPECT_FALSE(window.IsEnabled("b2") || window.IsEnabled("b3") || window.IsEnabled("b5"));
        window.Click("b1");
        window.Select("lb1", "Identification");
        window.Click("b1");
        // The close box is another end than "Close".
        window.Window().Close();
    });
    // Two more callbacks, one for the classification and one for the identification that the first
    // callback opens in turn.
    for (int record = 0; record < 2; ++record) {
        InNextDialog([](Window window) {
            EXPECT_EQ(window.Window().FindWindow("cancel_b"), nullptr);
            window.Click("ok_b");
        });
    }
    EXPECT_TRUE(ShowItemDialog(DialogMode::View, timing));
}

TEST_F(RecordDialogs, TheInformationDialogNumbersItsControlsAndViewsEachRecordItOpens)
{
    auto& film = Add<VideoKF>("Film", "ABCD12000001");
    film.classifications.push_back(TDFClassificationR::ForLanguage("fr"));
    film.classifications.push_back(TDFClassificationR::ForLanguage("es"));
    film.classifications[2].author = "Falla";
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Window().GetParent(), nullptr);
        EXPECT_THAT(window.Items("lb1"), ElementsAre("Identification", "Classification", "Classification fr",
                                                     "Classification es", "Watermark", "Additional information"));
        EXPECT_EQ(dynamic_cast<wxListBox&>(window.Control("lb1")).HasMultipleSelection(), false);
        for (const auto& [control, id, label] : {std::tuple{"b1", 102, "View"},
                                                 {"b2", 103, "Add"},
                                                 {"b3", 104, "Delete"},
                                                 {"b4", 105, "Close"},
                                                 {"b5", 106, "Browse"}}) {
            EXPECT_EQ(window.Control(control).GetId(), id) << control;
            EXPECT_EQ(window.Control(control).GetLabel(), label) << control;
        }
        EXPECT_EQ(window.Control("lb1").GetId(), 101);
        EXPECT_FALSE(window.IsEnabled("b2") || window.IsEnabled("b3") || window.IsEnabled("b5"));
        // A language row would allow deleting when editing; in viewing the choice of row changes
        // nothing about the two buttons.
        window.Select("lb1", "Classification es");
        EXPECT_FALSE(window.IsEnabled("b2") || window.IsEnabled("b3"));
        window.Click("b1");
        window.Select("lb1", "Additional information");
        window.Click("b1");
        window.Click("b4");
    });
    // The language row opens its own record, and the recording opens to view as well.
    InNextDialog([](Window window) {
        EXPECT_EQ(Page(window, 0).Value("tc6"), "Falla");
        EXPECT_FALSE(Page(window, 0).IsEnabled("tc6"));
        window.Click("ok_b");
    });
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Window().FindWindow("cancel_b"), nullptr);
        EXPECT_FALSE(window.IsEnabled("tc5"));
        window.Click("ok_b");
    });
    EXPECT_FALSE(ShowItemDialog(DialogMode::View, film));
    EXPECT_EQ(film.classifications.size(), 3u);

    // Opened for editing with no row chosen yet: adding and deleting wait for a choice, while
    // browsing is available at once.
    InNextDialog([](Window window) {
        EXPECT_FALSE(window.IsEnabled("b2") || window.IsEnabled("b3"));
        EXPECT_TRUE(window.IsEnabled("b5"));
        window.Click("b4");
    });
    EXPECT_FALSE(ShowItemDialog(DialogMode::Edit, film));
}

// Goes through nine components, one of each type listed. Each row of the list is counted, so a
// missing "Additional information" and one too many are both noticed.
TEST_F(RecordDialogs, OnlyRecordingsFilmsLyricsDocumentsAndImagesHaveAdditionalInformation)
{
    std::vector<std::unique_ptr<TDFRefModel>> components;
    components.push_back(std::make_unique<SymKFMainScore>());
    components.push_back(std::make_unique<ImgKF>());
    components.push_back(std::make_unique<ScoreKF>());
    components.push_back(std::make_unique<AudioKF>());
    components.push_back(std::make_unique<VideoKF>());
    components.push_back(std::make_unique<LyrKF>());
    components.push_back(std::make_unique<ExecKF>());
    components.push_back(std::make_unique<DocKF>());
    components.push_back(std::make_unique<BitmapKF>());
    for (auto& owned : components) {
        TDFRefModel& component = package.Add(std::move(owned));
        const int kind = static_cast<int>(component.GetKind());
        // The expected kinds are written as numbers here, independent of the dialog's own
        // decision. The first three rows are common to all, so the list has 4 rows with the
        // additional information and 3 without.
        const bool additional = kind == 7 || kind == 8 || kind == 9 || kind == 11 || kind == 12;
        InNextDialog([=](Window window) {
            EXPECT_EQ(window.Items("lb1").back(), additional ? "Additional information" : "Watermark") << kind;
            EXPECT_EQ(window.Items("lb1").size(), additional ? 4u : 3u) << kind;
            EXPECT_EQ(window.Window().GetName(), "dialogBox");
            // Centred on the screen, give or take the desktop's frame.
            EXPECT_TRUE(EndsCentredOnScreen(window.Window())) << kind;
            window.Click("b4");
        });
        EXPECT_FALSE(ShowItemDialog(DialogMode::Edit, component)) << kind;
        // Another kind has nothing further to show, and opens nothing.
        if (!additional) {
            EXPECT_FALSE(ShowAdditionalInformation(DialogMode::Edit, component, nullptr)) << kind;
        }
    }
}

// Some components start without any classification. The list still offers the main row, because
// that is the row from which a first one is added; opening it with "b1" does nothing, as there is
// no record behind it.
TEST_F(RecordDialogs, AComponentWithoutAClassificationShowsItsRowAndOpensNothingFromIt)
{
    auto& rules = package.Add(std::make_unique<SymKFExtra>("Ruska.txt", ExtraKind::Rules));
    ASSERT_TRUE(rules.classifications.empty());
    prompts.texts = {"de"};
    InNextDialog([](Window window) {
        EXPECT_THAT(window.Items("lb1"), ElementsAre("Identification", "Classification", "Watermark"));
        window.Select("lb1", "Classification");
        EXPECT_TRUE(window.IsEnabled("b2"));
        EXPECT_FALSE(window.IsEnabled("b3"));
        window.Click("b1");
        window.Click("b2");
        // The added record is the component's first and only one, yet it gets a language row of
        // its own below the main row and is not merged into it.
        EXPECT_THAT(window.Items("lb1"),
                    ElementsAre("Identification", "Classification", "Classification de", "Watermark"));
        window.Click("b4");
    });
    EXPECT_FALSE(ShowItemDialog(DialogMode::Edit, rules));
    ASSERT_EQ(rules.classifications.size(), 1u);
    EXPECT_EQ(rules.classifications.front().language, "de");

    // The row of the language added can be deleted like that of any other, and takes its record with it.
    auto& fonts = package.Add(std::make_unique<SymKFExtra>("Font.fon", ExtraKind::ScreenFont));
    prompts.texts = {"de"};
    InNextDialog([](Window window) {
        window.Select("lb1", "Classification");
        window.Click("b2");
        window.Select("lb1", "Classification de");
        // Checks the buttons before pressing: on a language row adding is off and deleting on. A
        // disabled button would make the click do nothing and hide the reason for a later failure.
        EXPECT_FALSE(window.IsEnabled("b2"));
        ASSERT_TRUE(window.IsEnabled("b3"));
        window.Click("b3");
        EXPECT_THAT(window.Items("lb1"), ElementsAre("Identification", "Classification", "Watermark"));
        EXPECT_FALSE(window.IsEnabled("b3"));
        window.Click("b4");
    });
    EXPECT_FALSE(ShowItemDialog(DialogMode::Edit, fonts));
    EXPECT_TRUE(fonts.classifications.empty());
}

// Shows each of the five component dialogs twice, ended by OK and by Cancel, and checks what they
// share: the answer, the frame, the name, the identifier and the place on the screen. The arrays
// of functions, titles and labels run in parallel, so a new dialog needs an entry at the same
// place in all three.
TEST_F(RecordDialogs, EachComponentsDialogAnswersFalseAfterOk)
{
    AudioKF& audio = Add<AudioKF>("Song", "ABCD11000001");
    VideoKF& video = Add<VideoKF>("Film", "ABCD12000001");
    BitmapKF& picture = Add<BitmapKF>("Cover", "ABCD13000001");
    DocKF& document = Add<DocKF>("Notes", "ABCD09000001");
    LyrKF& lyrics = Add<LyrKF>("Words", "ABCD10000001");
    const std::function<bool()> shows[] = {
        [&] { return ShowAudioKFDialog(DialogMode::Edit, audio); },
        [&] { return ShowVideoKFDialog(DialogMode::Edit, video); },
        [&] { return ShowBitmapKFDialog(DialogMode::Edit, picture); },
        [&] { return ShowDocKFDialog(DialogMode::Edit, document); },
        [&] { return ShowLyrKFDialog(DialogMode::Edit, lyrics); },
    };
    const char* const titles[] = {"Audio dialog", "Video dialog", "Bitmap dialog", "Documents dialog", "Lyrics dialog"};
    const std::string recording = "st1 Director|st2 Place of recording|st3 Condition of recording|st5 Duration|";
    const std::string writing = "st1 Dimension|";
    const std::string labels[] = {recording, recording, "st1 Place of recording|st3 Condition of recording|", writing,
                                  writing};
    for (int shown = 0; const auto& show : shows) {
        for (const char* end : {"ok_b", "cancel_b"}) {
            InNextDialog([=, title = titles[shown], named = labels[shown]](Window window) {
                std::string shownLabels;
                // Collects whichever of these labels the dialog has. A missing window is skipped,
                // so the joined text shows both a wrong caption and a label too few or too many.
                for (const char* label : {"st1", "st2", "st3", "st5"}) {
                    if (window.Window().FindWindow(label))
                        shownLabels += std::string(label) + " " + window.Value(label) + "|";
                }
                EXPECT_EQ(shownLabels, named) << title;
                // The film's, the documents' and the lyrics' fields stand in a panel with a double border.
                const bool doubled = std::string(title) == "Video dialog" || std::string(title) == "Documents dialog" ||
                                     std::string(title) == "Lyrics dialog";
                const long border = window.Control("tc1").GetParent()->GetWindowStyleFlag() & wxBORDER_MASK;
                EXPECT_EQ(border == wxBORDER_DOUBLE, doubled) << title;
                if (std::string(end) == "ok_b") {
                    EXPECT_TRUE(EndsCentredOnScreen(window.Window())) << title;
                }
                // A title bar with its window menu, at a fixed size; the toolkit adds the traversal by Tab.
                EXPECT_EQ(window.Title(), title);
                // Compares the whole style once the Tab bit is masked out. That also rules out a
                // sizing border, which would be an extra bit.
                EXPECT_EQ(window.Window().GetWindowStyleFlag() & ~wxTAB_TRAVERSAL,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
                    << title;
                EXPECT_EQ(std::pair(window.Window().GetName(), window.Window().GetId()),
                          std::pair(wxString("dialogBox"), 1));
                // Without pages the page keys do nothing.
                wxKeyEvent pageDown(wxEVT_KEY_UP);
                pageDown.m_keyCode = WXK_PAGEDOWN;
                // These dialogs have no notebook. The key must pass without effect, and the typing
                // right after it shows that the dialog still works.
                window.Control("tc3").GetEventHandler()->ProcessEvent(pageDown);
                window.Type("tc3", "Berlin");
                window.Click(end);
            });
            // OK has to give false and Cancel true, so the expected answer is simply whether the
            // button was another than OK.
            EXPECT_EQ(show(), std::string(end) != "ok_b") << shown << end;
        }
        ++shown;
    }
    // The same field, tc3, feeds a different member in each dialog: the condition of a recording,
    // the condition of a picture and the author of lyrics.
    EXPECT_EQ(audio.recording.condition + picture.recordingCondition + lyrics.author, "BerlinBerlinBerlin");

    // Viewing has no Cancel, and its OK is an OK too.
    for (const auto& viewing : {std::function([&] { return ShowAudioKFDialog(DialogMode::View, audio); }),
                                std::function([&] { return ShowDocKFDialog(DialogMode::View, document); })}) {
        InNextDialog([](Window window) { window.Click("ok_b"); });
        EXPECT_FALSE(viewing());
    }
}

// The callbacks here only look and press no closing button, so the answers of the dialogs are not
// checked.
TEST_F(RecordDialogs, RecordDialogsKeepTheirSizeAndBelongToTheWindowThatOpensThem)
{
    const auto isFixed = [](Window window) { return (window.Window().GetWindowStyleFlag() & wxRESIZE_BORDER) == 0; };
    TDFIdentificationR identification;
    InNextDialog([&](Window window) {
        EXPECT_TRUE(isFixed(window));
        EXPECT_EQ(std::pair(window.Window().GetId(), window.Control("notebook").GetId()), std::pair(1, 1));
    });
    ShowIdentificationDialog(DialogMode::Edit, identification);
    TDFClassificationR classification;
    InNextDialog([&](Window window) { EXPECT_TRUE(isFixed(window) && window.Window().GetId() == 1); });
    EditClassification(DialogMode::Edit, classification);

    auto& song = Add<AudioKF>("Song", "ABCD11000001");
    wxWindow* information = nullptr;
    InNextDialog([&](Window window) {
        EXPECT_TRUE(isFixed(window));
        // Kept so that the inner dialog's parent can be compared with it. The comparison happens
        // while the outer dialog is still open, since the inner one is opened by its button.
        information = &window.Window();
        window.Select("lb1", "Additional information");
        window.Click("b1");
    });
    InNextDialog([&](Window window) {
        EXPECT_EQ(window.Window().GetParent(), information);
        EXPECT_TRUE(isFixed(window) && window.Window().GetId() == 1);
        EXPECT_EQ(window.Control("st5").GetLabel(), "Duration");
    });
    ShowItemDialog(DialogMode::Edit, song);

    // The watermark code belongs over the editor's palettes.
    const PaletteOwner owner;
    WatermarkCode code;
    InNextDialog([&](Window window) { EXPECT_EQ(window.Window().GetParent(), owner.palettes); });
    EditWatermarkCode(code);
}

// An emptied text is missing, but a single blank is enough to pass: the texts are neither trimmed
// nor judged. The negative epoch goes through the dialog as "-500" and comes back unchanged.
TEST_F(RecordDialogs, AClassificationNamesItsMissingTextsAndKeepsAYearBeforeChrist)
{
    TDFClassificationR record = TDFClassificationR::ForLanguage("Latin");
    record.epochStart = -500;
    InNextDialog([](Window window) {
        Window classification = Page(window, 1);
        for (const char* field : {"tc1", "tc6", "tc7"})
            classification.Type(field, "");
        // Turns to the last page, so that the selection found after OK is due to the failed check.
        // It is read before the next call of Page for the same reason.
        Page(window, 5);
        window.Click("ok_b");
        EXPECT_EQ(dynamic_cast<wxNotebook&>(window.Control("notebook")).GetSelection(), 1);
        EXPECT_EQ(wxWindow::FindFocus(), &classification.Control("tc1"));
        EXPECT_EQ(Page(window, 0).Value("tc4"), "-500");
        // A blank is a title.
        for (const char* field : {"tc1", "tc6", "tc7"})
            classification.Type(field, " ");
        window.Click("ok_b");
    });
    EXPECT_FALSE(EditClassification(DialogMode::Edit, record));
    EXPECT_THAT(prompts.messages, ElementsAre("Title is missing\nGenre is missing\nStyle is missing\n"));
    EXPECT_THAT(prompts.captions, ElementsAre("Not valid input"));
    EXPECT_THAT(prompts.icons, ElementsAre(Icon::Warning));
    EXPECT_EQ(record.epochStart, -500);
    EXPECT_EQ(record.title + record.genre + record.style, "   ");
}

TEST_F(RecordDialogs, APerformerIsShownWhenViewingAndTheLastOneDeletedLeavesOnlyNew)
{
    TDFClassificationR record;
    record.performers = {{"Anna", "Soprano"}};
    // Joins the names of the enabled controls into one text, so a single comparison covers all
    // five: "" means none, and "tc1tc2b1" means the two fields and "New".
    const auto enabled = [](Window page) {
        std::string which;
        for (const char* control : {"tc1", "tc2", "b1", "b2", "b3"})
            which += page.IsEnabled(control) ? control : "";
        return which;
    };
    InNextDialog([&](Window window) {
        Window performers = Page(window, 5);
        performers.SelectRow("lb", 0);
        EXPECT_EQ(performers.Value("tc1") + "-" + performers.Value("tc2"), "Anna-Soprano");
        EXPECT_EQ(enabled(performers), "");
        window.Click("ok_b");
    });
    EXPECT_FALSE(EditClassification(DialogMode::View, record));

    InNextDialog([&](Window window) {
        Window performers = Page(window, 5);
        performers.SelectRow("lb", 0);
        performers.Click("b3");
        EXPECT_THAT(performers.Items("lb"), ElementsAre());
        // The fields stay open, but only "New" can add what they hold.
        EXPECT_EQ(enabled(performers), "tc1tc2b1");
        performers.Type("tc1", "Ben");
        // "Save" is disabled at this point, so the press changes nothing and "Ben" is not added.
        // After "New" the same button stores "Carla", whose empty role leaves the dash at the end
        // of the row.
        performers.Click("b2");
        EXPECT_THAT(performers.Items("lb"), ElementsAre());
        performers.Click("b1");
        performers.Type("tc1", "Carla");
        performers.Click("b2");
        EXPECT_THAT(performers.Items("lb"), ElementsAre("Carla-"));
        window.Click("cancel_b");
    });
    // Cancel leaves the performers as they were, whatever was deleted and added.
    EXPECT_TRUE(EditClassification(DialogMode::Edit, record));
    EXPECT_THAT(record.performers, ElementsAre(testing::FieldsAre("Anna", "Soprano", testing::_)));
}

TEST_F(RecordDialogs, ViewingTurnsToThePerformersWithoutChoosingOne)
{
    TDFClassificationR record;
    record.performers = {{"Anna", "Soprano"}, {"Ben", "Bass"}};
    InNextDialog([](Window window) {
        Settle();
        auto& notebook = dynamic_cast<wxNotebook&>(window.Control("notebook"));
        // Page Down, released where the focus is, five times over.
        for (int page = 0; page < 5; ++page) {
            // Looks for the focus again in every round, since turning the page can move it.
            // Sending the keys to the first control found would test just the page that was left.
            wxWindow* focus = wxWindow::FindFocus();
            ASSERT_NE(focus, nullptr);
            wxKeyEvent release(wxEVT_KEY_UP);
            release.m_keyCode = WXK_PAGEDOWN;
            focus->GetEventHandler()->ProcessEvent(release);
            Settle();
        }
        ASSERT_EQ(notebook.GetSelection(), 5);
        const WindowDriver performers(*notebook.GetCurrentPage());
        // Arriving at the page by key must not choose the first row by itself: the list and both
        // fields are empty until a row is selected.
        EXPECT_EQ(performers.Value("lb") + "|" + performers.Value("tc1") + "|" + performers.Value("tc2"), "||");
        performers.SelectRow("lb", 1);
        EXPECT_EQ(performers.Value("tc1") + "-" + performers.Value("tc2"), "Ben-Bass");
        window.Click("ok_b");
    });
    EXPECT_FALSE(EditClassification(DialogMode::View, record));
}

// Follows "New" and "Save" through their states. "Save" is available at once after "New" unless an
// existing performer was chosen before it; then it waits until something is typed. The rows grow
// from two to five and one is deleted, which leaves the four records checked at the end.
TEST_F(RecordDialogs, NewAfterChoosingAPerformerWaitsForTypingBeforeItCanSave)
{
    TDFClassificationR record = TDFClassificationR::ForLanguage("ENG");
    record.performers = {{"Anna", "Soprano"}, {"Ben", "Bass"}};
    InNextDialog([](Window window) {
        // Turning to the page, once the dialog stands, chooses nobody, and "New" may save at once.
        Settle();
        Window performers = Page(window, 5);
        EXPECT_EQ(performers.Value("lb") + performers.Value("tc1"), "");
        performers.Click("b1");
        EXPECT_TRUE(performers.IsEnabled("b2"));
        // Saves two empty fields, which is allowed and appends a performer without name or role,
        // the second record of the final list.
        performers.Click("b2");

        performers.Select("lb", "Anna-Soprano");
        performers.Click("b1");
        EXPECT_FALSE(performers.IsEnabled("b2"));
        // The fields were emptied by "New", so typing the role alone stores a performer with no
        // name, and Anna's own row is left as it was.
        performers.Type("tc2", "Alto");
        EXPECT_TRUE(performers.IsEnabled("b2"));
        performers.Click("b2");

        // After a Save nothing is being changed, and "New" may save at once.
        performers.Click("b1");
        EXPECT_TRUE(performers.IsEnabled("b2"));
        performers.Type("tc1", "Carla");
        performers.Click("b2");

        // What is left chosen after a deletion is shown as a choice is.
        performers.Select("lb", "Ben-Bass");
        performers.Click("b3");
        // With Ben gone the rows are Anna, the empty one, Alto and Carla. The choice lands on the
        // last of them, and the fields follow it.
        EXPECT_EQ(performers.Value("lb") + "|" + performers.Value("tc1") + "|" + performers.Value("tc2"),
                  "Carla-|Carla|");
        for (const char* control : {"tc1", "tc2", "b1", "b3"})
            EXPECT_TRUE(performers.IsEnabled(control)) << control;
        EXPECT_FALSE(performers.IsEnabled("b2"));
        performers.Click("b1");
        // Carla counts as chosen, although the deletion and not the user picked her, so "New"
        // again waits for typing.
        EXPECT_FALSE(performers.IsEnabled("b2"));
        window.Click("ok_b");
    });
    ASSERT_FALSE(EditClassification(DialogMode::Edit, record));
    EXPECT_THAT(record.performers,
                ElementsAre(testing::FieldsAre("Anna", "Soprano", testing::_), testing::FieldsAre("", "", testing::_),
                            testing::FieldsAre("", "Alto", testing::_), testing::FieldsAre("Carla", "", testing::_)));
}

// Takes one link through seven rounds of the dialog. EditLink answers true when the link was
// changed, unlike the record dialogs, and false when it stayed as it was, whether by OK without a
// choice or by Cancel. A component is written as "TdfCid:" followed by its identifier.
TEST_F(RecordDialogs, ALinkIsAnAddressOrAComponent)
{
    Add<AudioKF>("Song", "ABCD11000001");
    Add<BitmapKF>("Cover", "ABCD13000001");
    std::string link = "http://localhost/";
    // The dialog belongs over the score window in use, and over no window without one, not over the palette in use.
    struct ActivePalette : PaletteOwner {
        wxWindow* Get() const override { return palettes; }
    } const palette;
    // Top-level windows of wxWidgets are to be ended with Destroy and not with delete, hence the
    // deleter of its own.
    const std::unique_ptr<wxFrame, void (*)(wxFrame*)> score(
        new wxFrame(nullptr, wxID_ANY, "Score", {40, 40}, {400, 300}), [](wxFrame* frame) { frame->Destroy(); });
    score->Show();
    Settle();
    InNextDialog([&](Window window) {
        EXPECT_EQ(window.Window().GetParent(), score.get());
        AwaitFrame(window.Window());
        const wxPoint middle = window.Window().GetScreenRect().GetPosition() + window.Window().GetSize() / 2;
        // Where the score window was put; the desktop may not have told it yet.
        const wxPoint scoreMiddle(40 + 400 / 2, 40 + 300 / 2);
        EXPECT_LE(std::abs(middle.x - scoreMiddle.x) + std::abs(middle.y - scoreMiddle.y), 32) << "centred over it";
        // The component choice must be switched on before a kind is selected, because a kind fills
        // the component list only while that choice is active.
        window.Click("choice2");
        window.Select("choice3", "Images");
        window.Select("intlink", "Cover");
        window.Look("link");
        window.Click("button6");
        EXPECT_EQ(dynamic_cast<wxDialog&>(window.Window()).GetReturnCode(), 5100);
    });
    EXPECT_TRUE(EditLink(&package, link, score.get()));
    EXPECT_EQ(link, "TdfCid:ABCD13000001");

    // The linked component is shown under its kind but not chosen, so OK alone leaves the link as it was.
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Window().GetParent(), nullptr);
        EXPECT_TRUE(EndsCentredOnScreen(window.Window()));
        EXPECT_EQ(window.Value("choice2"), "1");
        EXPECT_EQ(window.Value("choice3"), "Images");
        EXPECT_THAT(window.Items("intlink"), ElementsAre("Cover"));
        EXPECT_EQ(window.Value("intlink"), "");
        window.Click("button6");
    });
    EXPECT_FALSE(EditLink(&package, link, nullptr));
    EXPECT_EQ(link, "TdfCid:ABCD13000001");

    // An address that is emptied takes the link away; a component row left unchosen keeps it.
    InNextDialog([](Window window) {
        window.Click("choice");
        window.Type("extlink", "");
        window.Click("button6");
    });
    // Choosing the address with an empty text is a change, from the component to no link, and so
    // answers true.
    EXPECT_TRUE(EditLink(&package, link, nullptr));
    EXPECT_EQ(link, "");
    InNextDialog([](Window window) {
        // Asks for a component but names none. The link, empty by now, is kept and the answer is
        // false.
        window.Click("choice2");
        window.Click("button6");
    });
    EXPECT_FALSE(EditLink(&package, link, nullptr));

    // A component that the package no longer holds is offered under no kind, and OK keeps the link to it.
    link = "TdfCid:ABCD13000009";
    InNextDialog([](Window window) {
        // The identifier matches nothing in the package, so no kind can be worked out from it and
        // the list shows its first row, "Audio", with no components below.
        EXPECT_EQ(window.Value("choice2") + "|" + window.Value("choice3"), "1|Audio");
        EXPECT_THAT(window.Items("intlink"), ElementsAre());
        window.Click("button6");
    });
    EXPECT_FALSE(EditLink(&package, link, nullptr));
    EXPECT_EQ(link, "TdfCid:ABCD13000009");

    // Cancel keeps the link, whatever was typed.
    link = "http://localhost/";
    InNextDialog([](Window window) {
        window.Type("extlink", "http://localhost/other");
        window.Click("button7");
        EXPECT_EQ(dynamic_cast<wxDialog&>(window.Window()).GetReturnCode(), 5101);
    });
    EXPECT_FALSE(EditLink(&package, link, nullptr));
    EXPECT_EQ(link, "http://localhost/");
}

// Works on the dialog object without showing it, so the checks can mix the user's actions through
// the driver with calls a caller would make.
TEST_F(RecordDialogs, TheLinkDialogOffersTheKindsThePackageHolds)
{
    Add<AudioKF>("Song", "ABCD11000001");
    Add<AudioKF>("Take", "ABCD11000002");
    Add<ExecKF>("Timing", "ABCD12000001");
    Add<BitmapKF>("Cover", "ABCD13000001");
    LinkOption dialog(&package);
    const WindowDriver window(dialog);
    // The first five rows are fixed; the kinds found in the package follow them. Two recordings
    // add one "Audio", and the performance adds nothing, since it has no slide show.
    EXPECT_THAT(window.Items("choice3"),
                ElementsAre("Audio", "Video", "Documents", "Images", "Performance", "Audio", "Images"));
    EXPECT_EQ(window.Value("choice3"), "Audio");
    EXPECT_EQ(std::pair(dialog.GetTitle().utf8_string(), dialog.GetName().utf8_string()),
              std::pair(std::string("Hypermedia Link Definition"), std::string("linkoption2")));
    constexpr long kFrame = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU;
    EXPECT_EQ(dialog.GetWindowStyleFlag() & kFrame, kFrame);
    EXPECT_TRUE(dialog.IsExternalLink());
    EXPECT_TRUE(dynamic_cast<wxTextCtrl&>(window.Control("extlink")).IsEditable());
    for (const char* name : {"choice", "choice2", "extlink", "choice3", "intlink"}) {
        const wxFont font = window.Control(name).GetFont();
        EXPECT_EQ(std::pair(font.GetFaceName().utf8_string(), font.GetPointSize()), std::pair(std::string("Arial"), 10))
            << name;
    }

    // While the address is chosen, a kind leaves the component list alone.
    window.Select("choice3", "Images");
    EXPECT_THAT(window.Items("intlink"), ElementsAre());
    window.Click("choice2");
    EXPECT_FALSE(dynamic_cast<wxTextCtrl&>(window.Control("extlink")).IsEditable());
    window.Select("choice3", "Audio");
    EXPECT_THAT(window.Items("intlink"), ElementsAre("Song", "Take"));
    // A performance that times a score is no slide show, and no link points to it.
    window.Select("choice3", "Performance");
    EXPECT_THAT(window.Items("intlink"), ElementsAre());
    EXPECT_EQ(dialog.GetInternalLink(), nullptr);

    dialog.SetLinkKind("Scores");
    // A name outside the list leaves no kind chosen, which the dialog reports as -1.
    EXPECT_EQ(dialog.GetLinkKind(), -1);
    // Adds a row to the component list without choosing it. The component becomes the internal
    // link only when its row is selected, as the two checks of GetInternalLink below show.
    dialog.SelectInternalLink("Cover", *package.GetItems<BitmapKF>().front());
    // A kind set by the caller is no choice of the user's: the rows the caller added stay.
    dialog.SetLinkKind("Audio");
    EXPECT_EQ(dialog.GetLinkKind(), 0);
    EXPECT_THAT(window.Items("intlink"), ElementsAre("Cover"));
    EXPECT_EQ(dialog.GetInternalLink(), nullptr);
    window.SelectRow("intlink", 0);
    EXPECT_EQ(dialog.GetInternalLink(), package.GetItems<BitmapKF>().front());
    dialog.SelectExternal();
    EXPECT_THAT(window.Items("intlink"), ElementsAre("Cover"));

    // A performance that shows slides is offered under its kind, where it is the only one listed.
    Add<ExecKF>("Slides", "ABCD12000002").slideShow.emplace();
    LinkOption slides(&package);
    const WindowDriver slidesWindow(slides);
    EXPECT_THAT(slidesWindow.Items("choice3"),
                ElementsAre("Audio", "Video", "Documents", "Images", "Performance", "Audio", "Images", "Performance"));
    slidesWindow.Click("choice2");
    slidesWindow.Select("choice3", "Performance");
    EXPECT_THAT(slidesWindow.Items("intlink"), ElementsAre("Slides"));
}

TEST_F(RecordDialogs, TheLinkDialogNumbersItsControlsAndChoosesAKindFromAFixedList)
{
    LinkOption dialog(&package);
    const WindowDriver window(dialog);
    EXPECT_NE(dialog.GetWindowStyleFlag() & wxRAISED_BORDER, 0);
    const std::pair<const char*, int> kIds[] = {{"choice", 107},  {"choice2", 108}, {"extlink", 103}, {"choice3", 6001},
                                                {"intlink", 104}, {"button6", 105}, {"button7", 106}};
    for (const auto& [name, id] : kIds)
        EXPECT_EQ(window.Control(name).GetId(), id) << name;
    EXPECT_EQ(FromWx(window.Control("button6").GetLabel()) + "/" + FromWx(window.Control("button7").GetLabel()),
              "OK/Cancel");
    EXPECT_EQ(BoxOf(window.Control("choice")), "LinkOption");
    EXPECT_EQ(std::pair(window.Control("staticbox10").GetId(), window.Control("staticbox10").GetLabel().utf8_string()),
              std::pair(109, std::string("LinkOption")));
    // The layout's own font is the buttons' and the box's; the choices, the address and the lists have theirs.
    for (const wxWindow* shown : {static_cast<wxWindow*>(&dialog), &window.Control("button6"),
                                  &window.Control("button7"), &window.Control("staticbox10")}) {
        const wxFont font = shown->GetFont();
        EXPECT_EQ(std::pair(font.GetFaceName().utf8_string(), font.GetPointSize()),
                  std::pair(std::string("MS Shell Dlg"), 8))
            << shown->GetName();
    }
    const auto* kinds = dynamic_cast<wxComboBox*>(&window.Control("choice3"));
    ASSERT_TRUE(kinds) << "a combo box";
    // A read-only combo box, so a kind can be picked but no other text typed. It differs in this
    // from the combo box of the ensembles.
    EXPECT_NE(kinds->GetWindowStyleFlag() & wxCB_READONLY, 0);
    EXPECT_EQ(window.Control("intlink").GetWindowStyleFlag() & (wxLB_MULTIPLE | wxLB_EXTENDED), 0);
    EXPECT_EQ(dialog.GetLinkKind(), 0) << "\"Audio\" shown";
}

// The first dialog is left without OK, so even a calculated distance stays out of the parameters.
// The second is confirmed, and the whole structure is compared with a copy in which just the
// expected members were changed; any other member touched by OK would make the two differ.
TEST_F(RecordDialogs, PrintParametersChangeOnlyWhatWasShownAndConfirmed)
{
    PrintParams params{.magnification = 0.75F};
    const PrintParams start = params;
    InNextDialog([&](Window window) {
        // A count of 0 is calculated first and must not upset the dialog; the count of 3 after it
        // still gives its result.
        window.Type("textctrl4", "0");
        window.Click("BCalculate");
        window.Type("textctrl4", "3");
        window.Click("BCalculate");
        EXPECT_EQ(window.Value("textctrl5"), "65");
        window.Look("print-parameters");
    });
    // Like every record dialog, it answers false after OK.
    EXPECT_TRUE(EditPrintParams(DialogMode::Edit, params, {.page = 2, .staves = 2}));
    EXPECT_EQ(params, start);

    // Without a symbolic score the count and the distance are not shown, and OK stores them as the 0 they read.
    InNextDialog([](Window window) {
        for (const char* field : {"choice-mag", "textctrl4", "textctrl5"})
            EXPECT_FALSE(window.IsEnabled(field)) << field;
        window.Type("tc1", "12mm");
        window.Click("checkbox6");
        window.Click("ok_b");
    });
    EXPECT_FALSE(EditPrintParams(DialogMode::Edit, params, {.symbolic = false}));
    // "12mm" is stored as 12 and the check box turns the page number over from what it was. The
    // factor 0.75 is not named here and therefore has to survive, though its choice is disabled
    // and the list does not hold it.
    PrintParams expected = start;
    expected.first.topMargin = 12;
    expected.first.pageNumber = !start.first.pageNumber;
    expected.first.systemsPerPage = expected.first.staffDistance = 0;
    EXPECT_EQ(params, expected);
}

// Three dialogs can stand over one another here, and each writes to the record at its own OK.
// Cancelling an outer dialog drops only the outer one's own fields: the margin typed there is
// lost, the fingerprint confirmed further in is kept.
TEST_F(RecordDialogs, EachInnerPrintDialogTakesEffectAtItsOwnOk)
{
    TDFPrintR record;
    // Queues the two callbacks for the fingerprint dialog and the text dialog behind it. It must
    // be called after the outer dialog's callback has been queued, or these would be used up by
    // the wrong windows.
    const auto fingerprint = [this](const std::string& text) {
        InNextDialog([](Window window) { window.Click("b-fing"); });
        InNextDialog([=](Window window) {
            window.Type("textf2", text);
            window.Click("ok_b");
        });
    };

    // The parameters dialog goes on to the fingerprints, which are kept although it is cancelled.
    InNextDialog([](Window window) {
        window.Type("tc1", "12");
        window.Click("fingerprint");
        window.Click("cancel_b");
    });
    fingerprint("For Anna");
    EXPECT_TRUE(EditPrintParams(DialogMode::Edit, record.params));
    EXPECT_EQ(record.params.fingerprints[1], "For Anna");

    // The two fingerprint dialogs answer as the others do.
    InNextDialog([](Window window) {
        window.Click("b-fing");
        window.Click("ok_b");
    });
    InNextDialog([](Window window) {
        window.Type("textf2", "For Ben");
        window.Click("ok_b");
    });
    EXPECT_FALSE(EditFingerParams(DialogMode::Edit, record.params));
    EXPECT_EQ(record.params.fingerprints[1], "For Ben");
    InNextDialog([](Window window) {
        window.Type("textf1", "Lost");
        window.Click("cancel_b");
    });
    EXPECT_TRUE(EditFingerText(DialogMode::Edit, record.params));
    // Compared with a new object, as the first text was not changed by any confirmed dialog:
    // "Lost" was typed and cancelled, and the others went into the second text.
    EXPECT_EQ(record.params.fingerprints[0], PrintParams().fingerprints[0]);
    EXPECT_EQ(record.params.first.topMargin, PrintParams().first.topMargin);

    // The record dialog copies nothing itself: the parameters it leads to are kept, however it ends.
    for (const char* end : {"ok_b", "cancel_b"}) {
        InNextDialog([=](Window window) {
            window.Click("b3");
            window.Click(end);
        });
        InNextDialog([](Window window) {
            window.Type("tc2", "21");
            window.Click("ok_b");
        });
        // Reset in each round, so the 21 found afterwards comes from this round and not from the
        // one before.
        record.params.first.bottomMargin = 0;
        EXPECT_EQ(EditPrintRecord(DialogMode::Edit, record), std::string(end) != "ok_b") << end;
        EXPECT_EQ(record.params.first.bottomMargin, 21) << end;
    }
}

TEST_F(RecordDialogs, ANewPrintRecordGetsTheCodeOfItsType)
{
    TDFPrintR record;
    InNextDialog([](Window window) {
        window.Select("listbox1", "Main Score");
        window.Select("radiobox1", "Documents");
        window.Look("new-print");
        window.Click("ok_b");
    });
    // Unlike the other record dialogs this one answers true after OK.
    EXPECT_TRUE(EditNewPrint(DialogMode::Edit, record));
    EXPECT_TRUE(!record.isPart && record.printType == PrintType::Documents);
}

// The last argument says whether the watermark may be changed. Without permission the box is shown
// checked and locked, and confirming still switches the watermark on in the code.
TEST_F(RecordDialogs, AWatermarkCanBeChangedOnlyWherePermitted)
{
    PrintJobSettings settings;
    WatermarkCode code;
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Control("check-RE").GetLabel(), "");
        EXPECT_EQ(window.Value("cb1"), "1");
        EXPECT_FALSE(window.IsEnabled("cb1") || window.IsEnabled("b1"));
        window.Click("b-ok");
    });
    EXPECT_TRUE(ShowPrintingDialog(settings, code, false));
    EXPECT_TRUE(code.GetFlag());

    InNextDialog([](Window window) {
        window.Look("printing");
        window.Select("pagenumpos", "Left Right");
        window.Click("b1");
        window.Click("b-ok");
    });
    InNextDialog([](Window window) {
        window.Look("watermark");
        window.Type("textctrl3", "AB");
        window.Type("textctrl4", "1234");
        window.Click("button2");
    });
    EXPECT_TRUE(ShowPrintingDialog(settings, code, true));
    EXPECT_TRUE(code.GetFlag() && settings.pageNumberPosition == PageNumberPosition::Alternating);
    // The publisher has four places and is filled up with zeros, "AB" becoming "AB00"; the kind
    // has two and is cut, "1234" becoming "12".
    EXPECT_EQ(code.GetPublisher() + " " + code.GetKind(), "AB00 12");

    // The code dialog takes effect at its own OK, though "Printing" is then cancelled.
    code.SetFlag(false);
    InNextDialog([](Window window) {
        window.Click("b1");
        window.Click("b-del");
        EXPECT_EQ(dynamic_cast<wxDialog&>(window.Window()).GetReturnCode(), 6040);
    });
    InNextDialog([](Window window) {
        window.Type("textctrl3", "CDEFG");
        window.Click("button2");
    });
    EXPECT_FALSE(ShowPrintingDialog(settings, code, true));
    // "CDEFG" is cut to its four places. The flag, cleared before the call, is set again by the
    // inner dialog's OK, and the cancelled outer dialog does not take either of them back.
    EXPECT_TRUE(code.GetPublisher() == "CDEF" && code.GetFlag());
}

// Each dialog that a print record leads to is fixed in size, is the record dialogs' own identifier and belongs to the
// dialog that opened it.
TEST_F(RecordDialogs, EachPrintDialogBelongsToTheOneThatOpensIt)
{
    const auto isFixed = [](Window window) { return (window.Window().GetWindowStyleFlag() & wxRESIZE_BORDER) == 0; };
    // The desktop's frame may shift it by its title bar.
    constexpr int kFrameShift = 32;
    const auto offCentre = [](Window window) {
        const wxRect screen = wxDisplay(&window.Window()).GetGeometry();
        const wxPoint middle = window.Window().GetScreenRect().GetPosition() + window.Window().GetSize() / 2;
        return wxPoint(std::abs(middle.x - screen.GetWidth() / 2), std::abs(middle.y - screen.GetHeight() / 2));
    };
    const auto isCentred = [&](Window window) {
        const wxPoint off = offCentre(window);
        return off.x <= kFrameShift && off.y <= kFrameShift;
    };
    // Waits first and ignores the result, then checks the two directions one by one, so a failure
    // says which dialog is off and in which direction.
    const auto expectCentred = [&](Window window) {
        EndsCentredOnScreen(window.Window());
        EXPECT_LE(offCentre(window).x, kFrameShift) << window.Title() << " centred across";
        EXPECT_LE(offCentre(window).y, kFrameShift) << window.Title() << " and down";
    };
    const auto expectRecordDialog = [&](Window window, const char* title) {
        EXPECT_EQ(window.Title(), title);
        EXPECT_EQ(window.Window().GetId(), 1) << title;
        EXPECT_EQ(window.Window().GetName(), "dialogBox") << title;
        EXPECT_TRUE(isFixed(window)) << title;
        expectCentred(window);
    };
    TDFPrintR record;
    // A count that can be recognised: the parameters dialog two levels down has to show this 7 in
    // its count field.
    record.params.first.systemsPerPage = 7;
    // Each dialog opens the next by its button and is cancelled once that one has closed.
    struct Step {
        const char* title;
        const char* opensNext;
        std::function<void(Window)> checks;
    };
    const Step chain[] = {
        {"Print Record dialog", "b3", {}},
        {"Print Parameters", "fingerprint",
         [](Window window) {
             EXPECT_FALSE(window.IsEnabled("BCalculate"));
             EXPECT_EQ(window.Value("textctrl4"), "7") << "the count of systems";
         }},
        {"Print Parameters Fingerprint", "b-fing", {}},
        {"Textual Fingerprint", nullptr, {}},
    };
    wxWindow* opener = nullptr;
    for (const Step& step : chain) {
        // Runs after the loop has ended, when the record dialog is shown. "step" refers to an
        // element of the array, which still exists then; a copy local to the loop would be gone
        // and would have to be captured by value.
        InNextDialog([&](Window window) {
            expectRecordDialog(window, step.title);
            if (opener) {
                // Skipped for the first dialog, which has no opener in the chain. Afterwards
                // "opener" holds the dialog before, set just before its button was pressed.
                EXPECT_EQ(window.Window().GetParent(), opener) << step.title;
            }
            opener = &window.Window();
            // The name of the picture comes from the title: "Print Record dialog" becomes
            // "print-record-dialog".
            window.Look(ReplaceAll(ToLower(step.title), " ", "-"));
            if (step.checks)
                step.checks(window);
            if (step.opensNext)
                window.Click(step.opensNext);
            window.Click("cancel_b");
        });
    }
    EXPECT_TRUE(EditPrintRecord(DialogMode::Edit, record));

    InNextDialog([&](Window window) {
        EXPECT_EQ(window.Title(), "New Print dialog");
        EXPECT_NE(window.Window().GetId(), 1);
        EXPECT_TRUE(isFixed(window));
        expectCentred(window);
        window.Click("cancel_b");
    });
    EXPECT_FALSE(EditNewPrint(DialogMode::Edit, record));

    // "Printing" belongs over the editor's palettes.
    const PaletteOwner owner;
    PrintJobSettings settings;
    WatermarkCode code;
    InNextDialog([&](Window window) {
        EXPECT_EQ(window.Window().GetParent(), owner.palettes);
        // Over the palettes the desktop places the dialog only once it has framed it, in its own time.
        AwaitFrame(window.Window());
        WaitUntil([&] { return isCentred(window); });
        expectCentred(window);
        window.Click("b-del");
    });
    EXPECT_FALSE(ShowPrintingDialog(settings, code, true));
}

// Every control of the print dialogs by its name: its label, the box it stands in, its identifier and its rows.
TEST_F(RecordDialogs, EachPrintDialogLabelsItsControlsAndNumbersItsButtons)
{
    // Rows leave out what they do not check: an identifier of wxID_ANY and an empty list of items
    // are skipped, while an empty label or box is compared and means that there is none.
    struct Control {
        const char* name;
        const char* label;
        const char* box = "";
        int id = wxID_ANY;
        std::vector<std::string> items = {};
    };
    using Controls = std::vector<Control>;
    const auto expect = [](Window window, const Controls& controls) {
        for (const Control& control : controls) {
            const wxWindow& shown = window.Control(control.name);
            // Buttons, check boxes and radio boxes carry their label themselves; for the rest it
            // is a text beside them, which CaptionOf finds.
            const bool ownLabel = dynamic_cast<const wxButton*>(&shown) || dynamic_cast<const wxCheckBox*>(&shown) ||
                                  dynamic_cast<const wxRadioBox*>(&shown);
            EXPECT_EQ(ownLabel ? shown.GetLabel().utf8_string() : CaptionOf(shown), control.label) << control.name;
            EXPECT_EQ(BoxOf(shown), control.box) << control.name;
            if (control.id != wxID_ANY) {
                EXPECT_EQ(shown.GetId(), control.id) << control.name;
            }
            if (!control.items.empty()) {
                EXPECT_EQ(window.Items(control.name), control.items) << control.name;
            }
        }
    };
    const Controls listPair = {{"lb1", "", "Covers"},
                               {"lb2", "", "Documents"},
                               {"b1", "Add", "", 106},
                               {"b2", "Del", "", 107},
                               {"b3", "Parameters", "", 108}};
    // The labels are compared character by character, so the two blanks before "(mm)" and the one
    // at the end of "Print Page No. " count.
    const Controls parameters = {
        {"tc1", "Top", "Margin (mm)"},
        {"tc2", "Bottom", "Margin (mm)"},
        {"tc3", "Left", "Margin (mm)"},
        {"tc4", "Right", "Margin (mm)"},
        {"c2", "Page Format", "", wxID_ANY, {"A4", "A3", "A4R", "A3R"}},
        {"c1", "Printer Resolution", "", wxID_ANY, {"300 dpi", "600 dpi"}},
        {"choice-mag",
         "Magnification",
         "",
         wxID_ANY,
         {"0.5", "0.6", "0.7", "0.8", "0.9", "1.0", "1.1", "1.2", "1.3", "1.4", "1.5"}},
        {"tc5", "Line Lenght  (mm)"},
        {"textctrl4", "N. Staffs/Systems"},
        {"textctrl5", "Distance between Staffs:"},
        {"checkbox6", "Print Page No. "},
        {"BCalculate", "Calculate", "", 6028},
    };
    const Controls fingerprint = {{"lb1", "", "Fingerprint"},
                                  {"lb2", "", "Documents"},
                                  {"b1", "Add", "", 106},
                                  {"b2", "Del", "", 107},
                                  {"b-fing", "Add Text", "", 6005}};
    const Controls texts = {{"textf1", "F1"}, {"textf2", "F2"}, {"textf3", "F3"}};
    const std::pair<const Controls*, const char*> chain[] = {
        {&listPair, "b3"}, {&parameters, "fingerprint"}, {&fingerprint, "b-fing"}, {&texts, nullptr}};
    for (const auto& step : chain) {
        // Plain copies for the capture below, which outlives this round of the loop. The pointer
        // itself stays good, as the tables live until the test ends.
        const Controls* controls = step.first;
        const char* next = step.second;
        InNextDialog([=](Window window) {
            expect(window, *controls);
            if (next)
                window.Click(next);
        });
    }
    TDFPrintR record;
    EditPrintRecord(DialogMode::Edit, record);

    InNextDialog([&](Window window) {
        expect(
            window,
            {{"textctrl5", "Insert Name"},
             {"listbox1", ""},
             {"radiobox1", "Select Type", "", wxID_ANY, {"Symbolic", "Image Score", "Lyric", "Documents", "Braille"}}});
    });
    EditNewPrint(DialogMode::Edit, record);

    PrintJobSettings settings;
    WatermarkCode code;
    InNextDialog([&](Window window) {
        EXPECT_EQ(window.Title(), "Printing");
        EXPECT_EQ(window.Window().GetName(), "tdfprintw");
        expect(window, {{"check-RE", "", "", wxID_ANY, {"Real", "Empty"}},
                        {"firstpagenum", "First page numbering"},
                        {"pagenumpos", "Page num position", "", wxID_ANY, {"Center", "Right", "Left Right"}},
                        {"cb1", "Enable Watermark"},
                        {"b1", "Options", "", 6048},
                        {"b-ok", "OK", "", 6039},
                        {"b-del", "Cancel", "", 6040}});
        window.Click("b1");
    });
    InNextDialog([&](Window window) {
        EXPECT_EQ(window.Window().GetName(), "dialog1");
        expect(window, {{"textctrl3", "Copyright owner (4 char)", "Watermark data"},
                        {"textctrl4", "Component type (4 char)", "Watermark data"},
                        {"textctrl5", "Component ID (4 char)", "Watermark data"},
                        {"textctrl6", "LDID (6 char)", "Watermark data"},
                        {"radiobox1", "Watermark Type", "", wxID_ANY, {"Staff Modulation", "Line Hiding"}},
                        {"button2", "OK", "", 101}});
    });
    ShowPrintingDialog(settings, code, true);
}

// Viewing disables the lists and their buttons but not "Parameters", since that leads on to more
// to look at. The dialog opened from it is disabled in turn, and both are left by OK.
TEST_F(RecordDialogs, ViewingAPrintRecordStillOpensItsParametersToView)
{
    TDFPrintR record;
    InNextDialog([](Window window) {
        for (const char* control : {"lb1", "lb2", "b1", "b2"})
            EXPECT_FALSE(window.IsEnabled(control)) << control;
        window.Click("b3");
        window.Click("ok_b");
    });
    InNextDialog([](Window window) {
        for (const char* control :
             {"tc1", "c2", "c1", "choice-mag", "textctrl4", "textctrl5", "checkbox6", "BCalculate"})
            EXPECT_FALSE(window.IsEnabled(control)) << control;
        window.Click("ok_b");
    });
    EXPECT_FALSE(EditPrintRecord(DialogMode::View, record));

    // When editing, the lists' buttons only name themselves.
    InNextDialog([](Window window) {
        window.Click("b1");
        window.Click("b2");
        window.Click("cancel_b");
    });
    EXPECT_TRUE(EditPrintRecord(DialogMode::Edit, record));
    InNextDialog([](Window window) {
        window.Click("b1");
        window.Click("b2");
        window.Click("cancel_b");
    });
    EXPECT_TRUE(EditFingerParams(DialogMode::Edit, record.params));
    // The first two texts come from the print record dialog and the last two from the fingerprint
    // dialog, which have buttons of the same names but different messages. Viewing beforehand
    // added none.
    EXPECT_THAT(prompts.messages, ElementsAre("OnAdd", "OnDel", "Add", "Del"));
    EXPECT_THAT(prompts.captions, ElementsAre("Message", "Message", "Message", "Message"));

    InNextDialog([](Window window) {
        for (const char* control : {"lb1", "lb2", "b1", "b2", "b-fing"})
            EXPECT_FALSE(window.IsEnabled(control)) << control;
        window.Click("ok_b");
    });
    EXPECT_FALSE(EditFingerParams(DialogMode::View, record.params));
    InNextDialog([](Window window) {
        for (const char* control : {"textf1", "textf2", "textf3"})
            EXPECT_FALSE(window.IsEnabled(control)) << control;
        window.Click("ok_b");
    });
    EXPECT_FALSE(EditFingerText(DialogMode::View, record.params));
}

// The list runs in tenths from 0.5 to 1.5, eleven rows. A factor between two rows, such as 0.75,
// is shown as no choice and not rounded to a neighbour, and OK then stores no new factor.
TEST_F(RecordDialogs, TheMagnificationShowsOnlyAFactorOfItsList)
{
    for (const auto& row : {std::pair{0.75F, ""}, {1.2F, "1.2"}, {0.5F, "0.5"}}) {
        const float factor = row.first;
        const std::string shown = row.second;
        PrintParams params{.magnification = factor};
        InNextDialog([&](Window window) {
            EXPECT_EQ(window.Value("choice-mag"), shown) << factor;
            EXPECT_EQ(window.Items("choice-mag").size(), 11U);
            EXPECT_FALSE(window.IsEnabled("tc5"));
            window.Click("ok_b");
        });
        EXPECT_FALSE(EditPrintParams(DialogMode::Edit, params));
        EXPECT_EQ(params.magnification, factor) << "no entry chosen keeps the factor";
    }
}

// The rule is "not the main score", so leaving the list untouched gives a part as well. A null
// pointer in a case means that the control is left as it opened: no row chosen, or the type
// "Symbolic".
TEST_F(RecordDialogs, ANewPrintRecordIsOfAPartUnlessTheMainScoreIsChosen)
{
    struct Case {
        const char* part;
        const char* type;
        bool isPart;
        PrintType printType;
    };
    for (const Case& item :
         {Case{nullptr, "Braille", true, PrintType::Braille}, Case{"Part3", "Lyric", true, PrintType::Lyrics},
          Case{"Main Score", nullptr, false, PrintType::Symbolic}}) {
        const char* part = item.part;
        const char* type = item.type;
        TDFPrintR record;
        InNextDialog([&](Window window) {
            EXPECT_THAT(window.Items("listbox1"), ElementsAre("Main Score", "Part1", "Part2", "Part3", "Part4"));
            EXPECT_EQ(window.Value("listbox1"), "");
            EXPECT_EQ(window.Value("radiobox1"), "Symbolic");
            EXPECT_EQ(window.Value("textctrl5"), "");
            window.Type("textctrl5", "Booklet");
            if (part)
                window.Select("listbox1", part);
            if (type)
                window.Select("radiobox1", type);
            window.Click("ok_b");
        });
        EXPECT_TRUE(EditNewPrint(DialogMode::Edit, record));
        EXPECT_EQ(record.isPart, item.isPart) << (part ? part : "nothing");
        EXPECT_EQ(record.printType, item.printType) << (type ? type : "untouched");
        EXPECT_EQ(record.GetName(), "Booklet");
    }
}

TEST_F(RecordDialogs, PrintingWritesTheChosenPagesNumbersAndWatermark)
{
    PrintJobSettings settings;
    WatermarkCode code;
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Value("check-RE"), "Real");
        EXPECT_EQ(window.Value("pagenumpos"), "Right");
        window.Select("check-RE", "Empty");
        window.Type("firstpagenum", "iv");
        window.Select("pagenumpos", "Center");
        // Pressed three times in all, on to off, off to on and off again, so the dialog is
        // confirmed without the watermark while both states of the options button have been seen.
        window.Click("cb1");
        EXPECT_FALSE(window.IsEnabled("b1")) << "no options without the watermark";
        window.Click("cb1");
        EXPECT_TRUE(window.IsEnabled("b1"));
        window.Click("cb1");
        window.Click("b-ok");
        EXPECT_EQ(dynamic_cast<wxDialog&>(window.Window()).GetReturnCode(), 6039) << "the button's own number";
    });
    EXPECT_TRUE(ShowPrintingDialog(settings, code, true));
    EXPECT_TRUE(settings.emptyPages);
    EXPECT_EQ(settings.firstPageNumber, "iv");
    EXPECT_EQ(settings.pageNumberPosition, PageNumberPosition::Centre);
    EXPECT_FALSE(code.GetFlag());
}

TEST_F(RecordDialogs, PrintMarginsAreReadByTheirLeadingNumberAndAPartCountsItsStaves)
{
    struct Case {
        const char* typed;
        int stored;
    };
    // Blanks before the number, a sign and anything after it are accepted: "12mm" gives 12, " -3"
    // gives -3 and "+4" gives 4. Where no number leads, as in "" and "x1", the margin becomes 0,
    // and the dialog closes all the same.
    for (const Case& margin : {Case{"12mm", 12}, Case{"", 0}, Case{" -3", -3}, Case{"+4", 4}, Case{"x1", 0}}) {
        PrintParams params;
        params.first.stavesPerPage = 9;
        params.first.systemsPerPage = 2;
        InNextDialog([&](Window window) {
            // Counting by staves shows the 9 and not the 2 systems. OK writes the field back to
            // the count it came from and leaves the other alone, so both numbers are as they were.
            EXPECT_EQ(window.Value("textctrl4"), "9") << "the count of staves";
            window.Type("tc4", margin.typed);
            window.Click("ok_b");
        });
        EXPECT_FALSE(EditPrintParams(DialogMode::Edit, params, {.bySystems = false}));
        EXPECT_EQ(params.first.rightMargin, margin.stored) << margin.typed;
        EXPECT_EQ(std::pair(params.first.stavesPerPage, params.first.systemsPerPage), std::pair(9, 2));
    }

    // The close box of "Printing" is no OK: nothing is written.
    PrintJobSettings settings;
    const PrintJobSettings untouched = settings;
    WatermarkCode code;
    InNextDialog([](Window window) {
        window.Select("check-RE", "Empty");
        window.Click("cb1");
        window.Window().Close();
    });
    EXPECT_FALSE(ShowPrintingDialog(settings, code, true));
    EXPECT_EQ(settings.emptyPages, untouched.emptyPages);
    EXPECT_EQ(settings.firstPageNumber, untouched.firstPageNumber);
    // Compared with a new code: the box was switched in the dialog, but closing the window stores
    // neither the settings nor the flag.
    EXPECT_EQ(code.GetFlag(), WatermarkCode().GetFlag());
}

TEST_F(RecordDialogs, AWatermarkCodeIsCutAndPaddedToItsFieldsAndKeptWithoutOk)
{
    WatermarkCode code;
    // The close box is its only way out without OK.
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Title(), "Insert Watermark");
        int buttons = 0;
        for (const wxWindow* child : window.Window().GetChildren())
            buttons += dynamic_cast<const wxButton*>(child) ? 1 : 0;
        // Counts the buttons among the dialog's direct children; with OK as the one button there
        // is no Cancel to press.
        EXPECT_EQ(buttons, 1);
        window.Type("textctrl3", "XY");
        window.Select("radiobox1", "Line Hiding");
        window.Window().Close();
        EXPECT_FALSE(window.IsOpen());
    });
    EXPECT_FALSE(EditWatermarkCode(code));
    // A new code is filled with asterisks, 4 for the publisher and 6 each for number and
    // distributor, 16 together. That they are all still there shows that "XY" was not stored.
    EXPECT_EQ(code.GetPublisher() + code.GetNumber() + code.GetDistributor(), "****************");
    EXPECT_FALSE(code.GetFlag() || code.GetType() == WatermarkCode::Type::LineHiding);

    InNextDialog([&](Window window) {
        window.Type("textctrl5", "");
        window.Type("textctrl6", "12345678");
        window.Select("radiobox1", "Line Hiding");
        EXPECT_TRUE(EndsCentredOnScreen(window.Window()));
        EXPECT_EQ(window.Window().GetName(), "dialog1");
        EXPECT_EQ(std::pair(window.Control("button2").GetId(), window.Control("button2").GetLabel().utf8_string()),
                  std::pair(101, std::string("OK")));
        window.Click("button2");
        // The code is enabled at the press and the dialog ends with the button's own number; its fields follow once
        // the dialog has ended.
        EXPECT_EQ(dynamic_cast<wxDialog&>(window.Window()).GetReturnCode(), 101);
        EXPECT_TRUE(code.GetFlag());
        // Still the 12 asterisks of number and distributor, read while the dialog is on its way
        // out. Code that needs the typed values has to wait until EditWatermarkCode has returned.
        EXPECT_EQ(code.GetNumber() + code.GetDistributor(), "************");
    });
    EXPECT_TRUE(EditWatermarkCode(code));
    // An empty number is filled up to "000000", and the eight digits typed for the distributor are
    // cut to the first six.
    EXPECT_EQ(code.GetNumber() + " " + code.GetDistributor(), "000000 123456");
    EXPECT_TRUE(code.GetType() == WatermarkCode::Type::LineHiding && code.GetFlag());
}

// Opens on a code with every field set, changes two of the four texts and the type, and checks
// that the untouched number and distributor come back as they were.
TEST_F(RecordDialogs, AWatermarkCodeOpensOnItsFieldsAndKeepsWhatIsTypedToTheirWidths)
{
    WatermarkCode code;
    code.SetPublisher("PUBL");
    code.SetKind("07");
    code.SetNumber("ABC123");
    code.SetDistributor("SHOP01");
    code.SetType(WatermarkCode::Type::LineHiding);
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Value("textctrl3") + "|" + window.Value("textctrl4") + "|" + window.Value("textctrl5") + "|" +
                      window.Value("textctrl6"),
                  "PUBL|07|ABC123|SHOP01");
        EXPECT_EQ(window.Value("radiobox1"), "Line Hiding");
        // The component type's label speaks of four characters; its field holds two.
        window.Type("textctrl3", "AB");
        window.Type("textctrl4", "ABCD");
        window.Select("radiobox1", "Staff Modulation");
        window.Click("button2");
    });
    EXPECT_TRUE(EditWatermarkCode(code));
    EXPECT_EQ(code.GetPublisher() + "|" + code.GetKind() + "|" + code.GetNumber() + "|" + code.GetDistributor(),
              "AB00|AB|ABC123|SHOP01");
    EXPECT_EQ(code.GetType(), WatermarkCode::Type::StaffModulation);
}

// Types that match neither row of the radio box, one above and one below, both open on the first
// row. Confirming stores what was shown, so the unknown type is replaced even though the user
// chose nothing.
TEST_F(RecordDialogs, AWatermarkOfAnotherTypeOpensOnTheFirstTypeAndTakesTheOneConfirmed)
{
    for (const int type : {2, -1}) {
        WatermarkCode code;
        code.SetType(static_cast<WatermarkCode::Type>(type));
        InNextDialog([](Window window) {
            EXPECT_EQ(window.Value("radiobox1"), "Staff Modulation");
            window.Click("button2");
        });
        EXPECT_TRUE(EditWatermarkCode(code));
        EXPECT_EQ(code.GetType(), WatermarkCode::Type::StaffModulation) << type;
    }
}

// The field takes an optional sign and digits, and an empty field or a lone sign counts as 0.
// Anything else in the text, a point or a unit, is refused with a message. This is stricter than
// the print margins, where "12mm" is read as 12.
TEST_F(RecordDialogs, AComponentsNumberFieldTakesADecimalIntegerOrNothing)
{
    AudioKF& audio = Add<AudioKF>("Song", "ABCD11000001");
    struct Case {
        const char* typed;
        bool accepted;
        int stored;
    };
    for (const Case& row : {Case{"120", true, 120}, Case{"-5", true, -5}, Case{"+5", true, 5}, Case{"", true, 0},
                            Case{"-", true, 0}, Case{"1.5", false, 0}, Case{"12 s", false, 0}}) {
        // A value that none of the cases types, so a stored 0 can be told from a duration that was
        // left alone.
        audio.recording.duration = 99;
        prompts.messages.clear();
        InNextDialog([&](Window window) {
            window.Type("tc5", row.typed);
            window.Type("tc3", " open air ");
            window.Click("ok_b");
            // Still open after OK means refused. The focus must then be on the duration, and
            // Cancel is needed to end the dialog, which makes its answer true.
            if (window.IsOpen()) {
                EXPECT_EQ(wxWindow::FindFocus(), &window.Control("tc5")) << row.typed;
                window.Click("cancel_b");
            }
        });
        EXPECT_EQ(ShowAudioKFDialog(DialogMode::Edit, audio), !row.accepted) << row.typed;
        EXPECT_EQ(audio.recording.duration, row.accepted ? row.stored : 99) << row.typed;
        if (row.accepted) {
            // The blanks around the text are stored too.
            EXPECT_EQ(audio.recording.condition, " open air ");
        } else {
            EXPECT_THAT(prompts.messages, ElementsAre("Duration must be an integer number\n")) << row.typed;
        }
    }

    // Nought is shown as a digit; closing the window is not an OK.
    audio.recording.duration = 0;
    InNextDialog([](Window window) {
        window.Look("audio");
        EXPECT_EQ(window.Value("tc5"), "0");
        window.Type("tc5", "7");
        window.Window().Close();
    });
    EXPECT_TRUE(ShowAudioKFDialog(DialogMode::Edit, audio));
    EXPECT_EQ(audio.recording.duration, 0);

    prompts.messages.clear();
    DocKF& document = Add<DocKF>("Notes", "ABCD09000001");
    InNextDialog([](Window window) {
        window.Look("documents");
        window.Type("tc1", "A4");
        window.Click("ok_b");
        window.Click("cancel_b");
    });
    EXPECT_TRUE(ShowDocKFDialog(DialogMode::Edit, document));
    EXPECT_THAT(prompts.messages, ElementsAre("Dimension must be an integer number\n"));
}

// Opens with a code type and a status outside their ranges, which show as an empty text and as no
// choice. It then runs through the two halves of the identifier and finally confirms a date that
// does not exist.
TEST_F(RecordDialogs, AnIdentificationPointsAtTheMissingHalfOfItsIdAndStoresAnImpossibleDateAsNought)
{
    TDFIdentificationR record;
    record.isxx[0].type = static_cast<IsxxType>(5);
    record.publishingStatus = static_cast<PublishingStatus>(7);
    InNextDialog([](Window window) {
        Window second = Page(window, 1);
        EXPECT_EQ(second.Value("tc1"), "") << "a type that has no name";
        EXPECT_EQ(dynamic_cast<wxChoice&>(second.Control("c1")).GetSelection(), wxNOT_FOUND);
        // Chosen before the first OK, so that the identifier alone is at fault in the loop and
        // decides the focus.
        second.Select("c1", "master");
        Window first = Page(window, 0);
        for (const auto& [code, number, focus] : {std::tuple{"AB", "", "tc2"}, {"", "12", "tc1"}}) {
            first.Type("tc1", code);
            first.Type("tc2", number);
            window.Click("ok_b");
            EXPECT_EQ(wxWindow::FindFocus(), &first.Control(focus)) << code << number;
        }
        // Completes the identifier, as the number "12" is still there from the last round of the
        // loop. 31 February is a filled-in date, so it passes the check for missing fields but is
        // stored as {0, 0, 0}; "2" alone is read as version 2.0.
        for (const auto& [field, text] :
             {std::pair{"tc1", "AB"}, {"tc3", "2003"}, {"tc4", "2"}, {"tc5", "31"}, {"tc6", "2"}})
            first.Type(field, text);
        window.Click("ok_b");
    });
    EXPECT_FALSE(ShowIdentificationDialog(DialogMode::Edit, record));
    EXPECT_EQ(record.preparationDate, (DateValue{0, 0, 0}));
    EXPECT_EQ(std::pair(record.majorVersion, record.minorVersion), std::pair(2, 0));
    EXPECT_EQ(record.publishingStatus, PublishingStatus::Master);

    InNextDialog([](Window window) {
        Window first = Page(window, 0);
        // The date stored as nought is shown as three zeros and not as empty fields.
        EXPECT_THAT((std::vector{first.Value("tc3"), first.Value("tc4"), first.Value("tc5"), first.Value("tc6")}),
                    ElementsAre("0", "0", "0", "2.0"));
        window.Click("cancel_b");
    });
    ShowIdentificationDialog(DialogMode::Edit, record);
}

TEST_F(RecordDialogs, ViewingAnIdentificationOrARecordingDisablesEveryField)
{
    struct Fields {
        int count = 0;
        std::vector<std::string> enabled;
    };
    const std::function<void(const wxWindow&, Fields&)> collect = [&](const wxWindow& parent, Fields& fields) {
        for (const wxWindow* child : parent.GetChildren()) {
            if (dynamic_cast<const wxTextCtrl*>(child) || dynamic_cast<const wxChoice*>(child)) {
                // The number of fields found is checked along with the enabled ones. Without it a
                // search that found nothing would pass, as its list of enabled fields would be
                // empty too.
                ++fields.count;
                if (child->IsEnabled())
                    fields.enabled.push_back(child->GetName().ToStdString());
            }
            collect(*child, fields);
        }
    };
    // Fills "fields" from inside the dialog's callback and returns it after "show" has ended, when
    // the callback has run.
    const auto view = [&](const std::function<bool()>& show) {
        Fields fields;
        InNextDialog([&](Window window) {
            collect(window.Window(), fields);
            window.Click("ok_b");
        });
        EXPECT_FALSE(show());
        return fields;
    };
    TDFIdentificationR record;
    const Fields identification = view([&] { return ShowIdentificationDialog(DialogMode::View, record); });
    // Nine text fields on the first page, and thirteen with one choice on the second: 9 + 14 = 23.
    EXPECT_EQ(identification.count, 23);
    EXPECT_THAT(identification.enabled, testing::IsEmpty());
    AudioKF& audio = Add<AudioKF>("Song", "ABCD11000001");
    const Fields recording = view([&] { return ShowAudioKFDialog(DialogMode::View, audio); });
    EXPECT_EQ(recording.count, 4);
    EXPECT_THAT(recording.enabled, testing::IsEmpty());
}

}  // namespace
}  // namespace partora
