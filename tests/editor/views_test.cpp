// Frames, their menus and their modes.
#include "base/directories.h"
#include "base/ui/active_frame.h"
#include "base/ui/dialog.h"
#include "base/ui/toolkit_prompts.h"
#include "base/ui/wx_text.h"
#include "base/version.h"
#include "core/graphics/gscreen.h"
#include "core/score/score_operations.h"
#include "core/screen/mouse.h"
#include "dialogs/edits/performance_names.h"
#include "dialogs/jump_dialogs.h"
#include "dialogs/save_ett_dialog.h"
#include "dialogs/toolkit_dialogs.h"
#include "editor/bars/menu_bar.h"
#include "editor/bars/palette_frame.h"
#include "editor/bars/welcome.h"
#include "editor/editor_fixture.h"
#include "editor/logs/log_file.h"
#include "editor/views/changes_list.h"
#include "editor/views/lyric_frame.h"
#include "editor/views/view_manager.h"
#include "package/package.h"
#include "print/print_pages.h"
#include "symbols/measure_signs.h"
#include "symbols/spazio.h"

#include <gmock/gmock.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <clocale>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <thread>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;
using Frames = EditorTest;

/// Counts how often the jump dialog is asked for, and is always cancelled.
struct CountedJumps : EditorDialogs {
    // Read after each press of a tool: a count that has not moved shows that the tool was refused
    // before any dialog was asked for, which the prompts alone would not tell.
    int asked = 0;
    std::optional<Jump> RunJumpDlg(const std::vector<Label>&, int) override
    {
        // Counted before the answer, so that a cancelled dialog counts as well. The empty answer
        // is the cancelled one, and the view stays where it was.
        ++asked;
        return std::nullopt;
    }
};

// Walks the items that stand directly in each menu of the bar, not those inside submenus. An
// identifier that occurs in two menus, as 12 does in File and View, would be listed twice if both
// were disabled. The order is that of the menus, so tests that don't care for it compare without
// order.
std::vector<int> DisabledItems(const wxMenuBar& bar)
{
    std::vector<int> ids;
    for (std::size_t index = 0; index < bar.GetMenuCount(); ++index) {
        for (const wxMenuItem* item : bar.GetMenu(index)->GetMenuItems()) {
            if (!item->IsEnabled())
                ids.push_back(item->GetId());
        }
    }
    return ids;
}

/// The identifiers of the menu's items in order, "-" for a separator.
std::string ItemsOf(const wxMenu& menu)
{
    std::string ids;
    // The blank goes in front of an item once something is there already, so the text neither
    // starts nor ends with one. Items 44 and 45, a separator and 46 give "44", then "44 45", then
    // "44 45 -", and at last "44 45 - 46".
    for (const wxMenuItem* item : menu.GetMenuItems())
        ids += (ids.empty() ? "" : " ") + (item->IsSeparator() ? std::string("-") : std::to_string(item->GetId()));
    return ids;
}

// A host whose media view is on. A frame that opens while it is provided docks itself through
// Dock, and closing that frame calls Undock. It also hands out an analysis menu without items, so
// a docked bar gains the Analysis title and nothing under it.
struct DockingHost : EditorHost {
    struct Analysis : FrameMenu {
        // Handed out as a bare pointer because a wxWidgets menu bar owns the menus that are
        // appended to it. Keeping it in a smart pointer here would delete it twice.
        wxMenu* CreateMenu() override { return new wxMenu; }
        void OnCommand(int) override {}
    };
    // Goes up by one with each docking but back to nought at once on undocking. A value of 1
    // therefore shows exactly one docking since the last undocking, which is how the tests notice
    // a frame that docks a second time.
    int docked = 0;

    bool MediaViewOn() const override { return true; }
    void Dock(wxFrame&) override { ++docked; }
    void Undock() override { docked = 0; }
    std::unique_ptr<FrameMenu> MakeAnalysisMenu(wxVORozodFrame&, Package*, Partitura&, int) override
    {
        return std::make_unique<Analysis>();
    }
};

// Fills all the view slots, frees one from the middle and fills it again, and then closes frame
// after frame while the Notes palette is open. The palette has to be there before each closing and
// gone after the last one, and the score itself must outlive its views.
TEST_F(Frames, TenViewsOpenAndThePalettesCloseWithTheLast)
{
    // The score has two parts, so a view of part 3 is refused with the first of the two messages
    // expected below. The refusal takes no slot: the loop that follows still opens one view less
    // than there are slots, beside the one from Open.
    EXPECT_FALSE(OpenSymbolicView(nullptr, 3));
    Choose(Open(), 78);
    // The remainder by three runs through 1, 2, 0, 1 and so on, so the slots hold views of either
    // part and of the full score. Slot 0 is taken already by the view opened above, hence the
    // start at 1.
    for (int view = 1; view < kViewSlots; ++view)
        EXPECT_TRUE(OpenSymbolicView(nullptr, view % 3));
    EXPECT_FALSE(OpenSymbolicView(nullptr, 0));
    EXPECT_THAT(m_prompts.messages,
                ElementsAre("Symbolic Score not present", "No more views available\nclose a window and retry"));
    EXPECT_EQ(Views().FindFreeSlot(), -1);
    EXPECT_EQ(Views().GetWorkDir(), std::nullopt) << "no package is open";
    // Item 15 closes the frame. Taking one from the middle shows that the search for a free slot
    // finds a gap, and does not just count the open views.
    Choose(*Views().GetFrames().at(3), 15);
    EXPECT_EQ(Views().FindFreeSlot(), 3);
    EXPECT_TRUE(OpenSymbolicView(nullptr, 1));
    EXPECT_EQ(Views().GetFrames().at(3)->GetCanvas().GetView().CurViewIndex, 3) << "the freed slot is taken again";

    for (wxVORozodFrame* frame : Views().GetFrames()) {
        EXPECT_TRUE(frame->GetMenus().IsChecked(78));
        // Checked before the frame is closed, in every round: as long as one score frame is left
        // the palette must live, the last frame included. A palette that went with an earlier
        // frame would stop the test here.
        ASSERT_NE(FindPalette(PaletteId::Notes), nullptr);
        Choose(*frame, 15);
    }
    EXPECT_TRUE(OpenPalettes().empty());
    EXPECT_EQ(m_score.parts.GetCount(), 2);
}

TEST_F(Frames, AnEditOfOnePartRefreshesTheOtherViewsOfThatPartAndOfTheFullScore)
{
    // Views of the full score, part 2, part 1, the full score and part 2 again, which is the current one.
    for (const int part : {0, 2, 1, 0, 2})
        Open(part);
    // The position in this list equals the view slot here, as the frames were opened one after
    // another into empty slots: 0 and 3 show the full score, 1 and 4 part 2, and 2 part 1.
    const std::vector<wxVORozodFrame*> frames = Views().GetFrames();
    // Runs one refresh from a clean state and returns the slots that it marked. Every frame must
    // first have finished its layout, or a flag left from before would be taken for the work of
    // the refresh. The flags are read without letting events through in between, since a paint
    // would clear them.
    const auto refreshed = [&](const std::function<void()>& refresh) {
        for (wxVORozodFrame* frame : frames)
            WaitFor([frame] { return !frame->GetCanvas().GetWindow()->NeedsLayout(); });
        // The refresh treats the current view apart from the others, so the last frame is made
        // current again before each call.
        frames.back()->GetCanvas().SelectView();
        refresh();
        std::vector<int> slots;
        for (wxVORozodFrame* frame : frames) {
            if (frame->GetCanvas().GetWindow()->NeedsLayout())
                slots.push_back(frame->GetCanvas().GetView().CurViewIndex);
        }
        return slots;
    };
    // Part 2 is shown in slots 1 and 4, but 4 is the current view and is left out. Slots 0 and 3
    // follow because the full score holds every part. With true as the second argument, further
    // down, the same kind of call reaches all five slots, the current one too.
    EXPECT_THAT(refreshed([] { Views().RefreshViews(2, false); }), ElementsAre(0, 1, 3));
    EXPECT_THAT(refreshed([] { Views().RefreshViews(1, false); }), ElementsAre(0, 2, 3));
    EXPECT_THAT(refreshed([] { Views().RefreshViews(0, false); }), ElementsAre(0, 3));
    EXPECT_THAT(refreshed([] { Views().RefreshViews(1, true); }), ElementsAre(0, 1, 2, 3, 4));
    // An edit of the whole score is seen in every view.
    EXPECT_THAT(refreshed([] { Views().RefreshViews(0); }), ElementsAre(0, 1, 2, 3, 4));
    EXPECT_THAT(refreshed([] { Views().RefreshSlot(2); }), ElementsAre(2));
}

TEST_F(Frames, ANewWindowStartsALittleSmallerThanItsFramesDrawingSizeAndTakesItsCanvasAtTheFirstPaint)
{
    // Before any frame, the room of a view is where score windows are remembered, less a border.
    InitEditor(EditorStage::OpenScore);
    EXPECT_EQ(m_run.LayoutWidth, 1000 - 10);
    EXPECT_EQ(m_run.LayoutHeight, 800 - 10);

    ASSERT_TRUE(OpenSymbolicView(nullptr, 0));
    wxVORozodCanvas& canvas = Views().GetCurrentFrame()->GetCanvas();
    const KeboWindow& window = *canvas.GetWindow();
    // The drawing size of the canvas is its client area less the margin. All the sizes below are
    // measured against it: the image, the window and the room for layouts each start a little
    // short of it by an amount of their own, and meet it after the first paint.
    const wxSize device = canvas.GetClientSize() - wxSize(Canvas::kMargin, Canvas::kMargin);
    // The start of the score was laid out at the size that the window was first given, in an image with its margin.
    EXPECT_EQ(canvas.GetImage().GetWidth(), device.x - 15 + Canvas::kMargin);
    EXPECT_EQ(window.GetWidth(), device.x - 14);
    EXPECT_EQ(window.GetHeight(), device.y - 71);
    EXPECT_EQ(m_run.LayoutWidth, device.x - 10);
    EXPECT_EQ(m_run.LayoutHeight, device.y - 41);

    // The paint makes the window as large as the screen device draws on the canvas.
    WaitFor([&] { return !window.NeedsLayout(); });
    EXPECT_EQ(window.GetWidth(), device.x);
    EXPECT_EQ(window.GetHeight(), device.y);
    EXPECT_EQ(m_run.LayoutWidth, device.x) << "its layout gives the room of a view";
    EXPECT_EQ(m_run.LayoutHeight, device.y);
    canvas.RunInView([&] {
        EXPECT_EQ(Screen().GetWidth(), device.x);
        EXPECT_EQ(Screen().GetHeight() - Canvas::kMargin, device.y) << "the full score is its client area high";
    });
}

// Checks the same rule for a symbolic view and for an image view: a layout writes the window's
// whole size into the shared run state, and a Draw without a layout due leaves that state alone.
TEST_F(Frames, EachLayoutMakesTheWindowsWholeSizeTheRoomOfAViewAndARedrawWithoutOneLeavesIt)
{
    wxVORozodFrame& symbolic = Open();
    wxVORozodFrame& image = *OpenScoreFrame(std::make_unique<BlankPages>(), 1, "Pages");
    for (wxVORozodFrame* frame : {&symbolic, &image}) {
        wxVORozodCanvas& canvas = frame->GetCanvas();
        KeboWindow& window = *canvas.GetWindow();
        WaitFor([&] { return !window.NeedsLayout(); });
        canvas.RunInView([&] {
            // The last view opened has left the room of its start; this window's layout gives its own.
            m_run.LayoutWidth = m_run.LayoutHeight = 1;
            // The room was just set to 1 by 1, a size that no layout of these windows gives. If it
            // is still 1 after the drawing, no layout has run.
            window.Draw();
            EXPECT_EQ(m_run.LayoutWidth, 1) << "no layout was due";
            EXPECT_EQ(m_run.LayoutHeight, 1);
            const int width = window.GetWidth() - 40;
            const int height = window.GetHeight() - 30;
            // Resize has to report a change here, or the Draw after it would have no layout to
            // make. A failed ASSERT leaves the lambda only, so the loop would still go on to the
            // other frame.
            ASSERT_TRUE(window.Resize(width, height));
            window.Draw();
            EXPECT_EQ(m_run.LayoutWidth, width);
            EXPECT_EQ(m_run.LayoutHeight, height);
            window.Resize(width + 40, height + 30);
            // The way back goes through Layout directly instead of Draw, to show that the room is
            // set by the layout itself and not by the drawing around it.
            window.Layout();
            EXPECT_EQ(m_run.LayoutWidth, width + 40);
            EXPECT_EQ(m_run.LayoutHeight, height + 30);
        });
    }
}

// Follows one palette through its life beside two score frames: its window and canvas, a key that
// it swallows, its drawing, a click that works in view slot 0, and its closing, which must uncheck
// the menu item in both frames.
TEST_F(Frames, APaletteLivesOnASunkenCanvasThatSwallowsKeysAndItsClicksWorkInViewSlotZero)
{
    wxVORozodFrame& first = Open();
    // Moves the view in slot 0 five measures on. The second frame starts at measure 1, so the
    // first measure shown tells the two slots apart further down.
    Press(first, ToolId::FiveForward);
    wxVORozodFrame& second = Open();
    Choose(second, 78);
    const Palette& notes = *FindPalette(PaletteId::Notes);
    const wxMEMenuFrame& frame = notes.GetFrame();
    EXPECT_EQ(frame.GetName(), "frame");
    EXPECT_EQ(frame.GetClientSize(), wxSize(notes.GetWidth() + 10, notes.GetHeight() + 10));
    wxWindow& canvas = frame.GetCanvas();
    EXPECT_NE(dynamic_cast<wxScrolledWindow*>(&canvas), nullptr);
    EXPECT_EQ(canvas.GetName(), "panel");
    EXPECT_EQ(canvas.GetId(), 100);
    EXPECT_TRUE(canvas.HasFlag(wxBORDER_SUNKEN));
    EXPECT_EQ(canvas.GetBackgroundColour(), *wxLIGHT_GREY);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = '5';
    key.SetEventObject(&canvas);
    // ProcessEvent returns true when a handler has taken the event without skipping it. For a key
    // that means it is not passed on to the parent or to the toolkit's own handling.
    EXPECT_TRUE(canvas.GetEventHandler()->ProcessEvent(key)) << "a key goes nowhere";

    // Drawn into any context, the canvas shows its palette; one made by name has no palette to show.
    const auto inkDrawnBy = [&](wxMEMenuCanvas& drawer) {
        wxBitmap picture(notes.GetWidth(), notes.GetHeight(), 24);
        {
            // The block ends the life of the context before the picture is read. In wxWidgets a
            // bitmap should not be converted while it is still selected into a memory context.
            wxMemoryDC context(picture);
            context.SetBackground(*wxWHITE_BRUSH);
            context.Clear();
            drawer.OnDraw(context);
        }
        const wxImage image = picture.ConvertToImage();
        const unsigned char* data = image.GetData();
        return std::count_if(data, data + 3 * image.GetWidth() * image.GetHeight(),
                             [](unsigned char value) { return value != 255; });
    };
    EXPECT_GT(inkDrawnBy(notes.GetFrame().GetCanvas()), 0);
    wxMEMenuCanvas byName;
    EXPECT_EQ(inkDrawnBy(byName), 0);

    // Painting left view slot 0 current; the score view selects itself again.
    second.GetCanvas().RunForUser([] {});
    ASSERT_EQ(CurView().CurViewIndex, 1);
    ClickButton(PaletteId::Notes, 4);
    // The click travels through the event loop, so the command that it arms in the score is waited
    // for. The view index is read afterwards, when the click has been dealt with.
    WaitFor([&] { return Pending(second).CommandId == Cmd{102}; });
    EXPECT_EQ(CurView().CurViewIndex, 0);
    // The view works in its own slot again: its first measure is not the one of the view in slot 0.
    MeasurePosition shown = 0;
    // The measure is carried out of the lambda because the view is switched only while RunInView
    // runs. In slot 0 the value would be another than 1, since that view was moved on at the
    // start.
    second.GetCanvas().RunInView([&] { shown = CurPartitura().range->first; });
    EXPECT_EQ(shown, 1);
    second.GetCanvas().RunForUser([] {});
    EXPECT_EQ(CurView().CurViewIndex, 1);

    wxMEMenuFrame& window = notes.GetFrame();
    // A close event of the test's own, as the window manager would cause. From here on the palette
    // is looked up by its identifier and not through `notes`, which has left the list of open
    // palettes.
    wxCloseEvent closing(wxEVT_CLOSE_WINDOW, window.GetId());
    closing.SetEventObject(&window);
    window.ProcessWindowEvent(closing);
    EXPECT_EQ(FindPalette(PaletteId::Notes), nullptr);
    EXPECT_FALSE(first.GetMenus().IsChecked(78));
    EXPECT_FALSE(second.GetMenus().IsChecked(78));
}

// Types real keys while the palette's window is active and shows that the command armed by the
// click is still pending afterwards.
TEST_F(Frames, KeysTypedWhileAPaletteHasTheFocusHaveNoEffect)
{
    wxVORozodFrame& frame = Open();
    KeboMenu::CreateNotaMenu();
    ClickButton(PaletteId::Notes, 4);
    WaitFor([&] { return Pending(frame).CommandId == Cmd{102}; });
    wxMEMenuFrame& window = FindPalette(PaletteId::Notes)->GetFrame();
    // The typed keys go to whichever window has the focus. Typed before the palette is active they
    // would reach the score, and the test would fail for the wrong reason.
    WaitFor([&] { return window.IsActive(); });
    ASSERT_EQ(std::system("xdotool key 5 key s"), 0);
    // There is no change to wait for when nothing is meant to happen. Ten rounds of 15 ms, each
    // followed by the pending events, give the keys at least 150 ms to arrive before the command
    // is compared.
    for (int round = 0; round < 10; ++round) {
        wxMilliSleep(15);
        Settle();
    }
    EXPECT_EQ(Pending(frame).CommandId, Cmd{102}) << "the score did not hear the keys";
}

/// Notes each button that the open palettes are offered from its window, and takes every one.
class PaletteListener : public ScrObject {
public:
    std::vector<std::string> heard;
    std::vector<const Canvas*> windows;  ///< where drawing went as each was heard

    // It has no extent and draws nothing, so being in the list changes no picture. Its answers
    // don't look at the position either, which leaves the drawing area as the one thing that
    // decides whether it is offered an event.
    Extents GetExtents() const override { return {}; }
    void Draw() override {}
    bool LeftDown(GPoint point) override { return Note("left press", point); }
    int LeftUp(GPoint point) override { return Note("left release", point); }
    int RightDown(GPoint point) override { return Note("right press", point); }
    int RightUp(GPoint point) override { return Note("right release", point); }

private:
    // The common end of the four handlers. The text keeps the x of the point and leaves out its y:
    // a right press at x 3 becomes "right press 3". Returning true says that the event was taken,
    // which the handlers with an int result pass on as 1.
    bool Note(const std::string& what, GPoint point)
    {
        heard.push_back(Format("%s %d", what.c_str(), point.x));
        windows.push_back(CurView().CurCanvas.Get());
        return true;
    }
};

// Puts a listening object into the palette's window and sends it events one by one, with a
// different x for each kind, so that what was heard can be told apart. Then it paints the palette
// while another view is current, and once more after the palette has closed.
TEST_F(Frames, APaletteWindowHandsOnBothButtonsAndThePointerButNotTheMiddleButton)
{
    wxVORozodFrame& first = Open();
    wxVORozodFrame& second = Open();
    Choose(second, 78);
    wxMEMenuFrame& window = FindPalette(PaletteId::Notes)->GetFrame();
    EXPECT_EQ(window.GetTitle(), " Notes Menu") << "the palette's title as it stands";
    wxMEMenuCanvas& canvas = window.GetCanvas();
    // The reference is taken before the pointer is moved away. The list owns the object
    // afterwards, and the test reaches it through `listener` until it is deleted from the list.
    auto owned = std::make_unique<PaletteListener>();
    PaletteListener& listener = *owned;
    // An object answers for the image that it draws on. With the palette's image as its area the
    // listener is offered the palette's buttons and not those of the score.
    listener.SetDrawArea(&window.GetImage());
    ScreenObjectList().InsertEnd(std::move(owned));
    // Returns what ProcessEvent does: true when the canvas has handled the event, false when it
    // has no use for it, as with the middle button below.
    const auto send = [&](wxEventType type, int x) {
        wxMouseEvent mouse(type);
        mouse.SetPosition({x, 5});
        mouse.SetEventObject(&canvas);
        return canvas.GetEventHandler()->ProcessEvent(mouse);
    };
    const Canvas* score = &second.GetCanvas().GetImage();
    ASSERT_EQ(CurView().CurCanvas.Get(), score);

    EXPECT_TRUE(send(wxEVT_RIGHT_DOWN, 3));
    EXPECT_TRUE(send(wxEVT_RIGHT_UP, 4));
    EXPECT_TRUE(send(wxEVT_MOTION, 7));
    EXPECT_EQ(GetMouse().GetPos().x, 7) << "the pointer was followed";
    EXPECT_FALSE(send(wxEVT_MIDDLE_DOWN, 9));
    EXPECT_FALSE(send(wxEVT_MIDDLE_UP, 9));
    // Two entries for the two handled buttons. The movement was followed by the mouse object
    // without being offered here, and the middle button was passed over. With the list known to
    // hold two entries, the check of the windows after it cannot pass on an empty list.
    EXPECT_THAT(listener.heard, ElementsAre("right press 3", "right release 4"));
    EXPECT_THAT(listener.windows, testing::Each(&window.GetImage())) << "only the palette's own window answers";
    // While the listener was being asked, drawing went to the palette's image, as its own record
    // shows. Afterwards it must go to the score again, or the next drawing of the score would land
    // in the palette.
    EXPECT_EQ(CurView().CurCanvas.Get(), score) << "the score's window is current again";
    EXPECT_EQ(CurView().CurViewIndex, 0);

    // Painted while another view is current, the palette leaves view slot 0 current, as a click does.
    first.GetCanvas().RunForUser([] {});
    ASSERT_EQ(CurView().CurViewIndex, 0);
    second.GetCanvas().RunForUser([] {});
    ASSERT_EQ(CurView().CurViewIndex, 1);
    wxBitmap picture(20, 20, 24);
    wxMemoryDC context(picture);
    canvas.OnDraw(context);
    EXPECT_EQ(CurView().CurViewIndex, 0);
    // Taken out before the palette closes, because its drawing area is the image of that very
    // window.
    ScreenObjectList().Delete(&listener);

    // Closed, the palette has left the list while its window is still being taken down: a late paint shows nothing.
    ClosePalette(PaletteId::Notes);
    // The picture still holds what the earlier paint put there. It is wiped white first, so that a
    // single byte other than 255 shows that the late paint drew something.
    context.SetBackground(*wxWHITE_BRUSH);
    context.Clear();
    canvas.OnDraw(context);
    // Releases the picture from the context before it is converted, as wxWidgets wants it.
    context.SelectObject(wxNullBitmap);
    const wxImage painted = picture.ConvertToImage();
    // Twenty by twenty pixels of three bytes make 1200 values, and all of them must still be
    // white.
    EXPECT_TRUE(
        std::all_of(painted.GetData(), painted.GetData() + 3 * 20 * 20, [](unsigned char v) { return v == 255; }));
}

TEST_F(Frames, TheCanvasHandsEveryButtonAndKeyToTheScreensInboxesForTheListToRead)
{
    wxVORozodFrame& frame = Open();
    const wxPoint pixel{150, 90};
    // The screen's points have their y running upwards, while the toolkit counts pixels from the
    // top. FlipY turns one into the other by the height of the image.
    const GPoint clicked{pixel.x, frame.GetCanvas().GetImage().FlipY(pixel.y)};
    GPoint point;
    Click(frame.GetCanvas(), pixel);
    EXPECT_EQ(GetMouse().GetPos(), clicked);
    // The state is 0 when no button is held and no press is left unread. The call also writes the
    // last place into `point`, which the next line relies on.
    EXPECT_EQ(Screen().GetMouseState(point), 0) << "the list has read the release";
    EXPECT_EQ(point, clicked);
    Type(frame, "mousedown 1");
    EXPECT_EQ(Screen().GetMouseState(point), 4) << "the list has read the press; the button is held";
    // Each button is released before the next is pressed. A button still held would show in the
    // state read afterwards.
    Type(frame, "mouseup 1");
    Type(frame, "mousedown 3");
    EXPECT_EQ(Screen().GetMouseState(point), 1) << "the right button is held";
    Type(frame, "mouseup 3");
    EXPECT_EQ(Screen().GetMouseState(point), 0);

    Type(frame, "key F3");
    // The pending flag is spent once the object list has read the key, but GetKey still returns
    // the last one. Both are needed to tell a key that was read from one that never came.
    EXPECT_FALSE(Screen().TakeKeyPending()) << "the list has read the key";
    EXPECT_EQ(Screen().GetKey(), -61);
}

// A scrolled window that the toolkit makes from its class name alone.
template <class Canvas>
void ExpectMadeByName(const char* name)
{
    // Looks the class up in the toolkit's run-time register, which knows classes by name, and
    // makes one by its default constructor alone. Inside this template Canvas is the type handed
    // in, not the drawing surface that goes by the same name elsewhere.
    const wxClassInfo* info = wxClassInfo::FindClass(name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(wxString(info->GetBaseClassName1()), "wxScrolledWindow");
    // CreateObject leaves the new object to its caller, so it is held here and deleted at the end
    // of the check.
    const std::unique_ptr<wxObject> made(info->CreateObject());
    EXPECT_NE(dynamic_cast<Canvas*>(made.get()), nullptr);
}

// Drives the check dialog for measure 6 alone and double-clicks the line that it reports. The view
// must then start exactly there: measure 6 of both parts is shown, and neither the measure before
// it nor the first one.
TEST_F(Frames, AMeasureDoubleClickedInTheTimeCheckBecomesTheFirstThatTheScoreShows)
{
    const ToolkitDialogs dialogs;
    wxVORozodFrame& frame = Open();
    ASSERT_TRUE(CurWindow().Shows(&Measure(1, 1)));
    Choose(frame, 102);
    const WindowDriver check(*FindTopWindow("CheckMeasure"));
    // The same number goes into both fields, so the check covers one measure and its finding is
    // the first line of the log.
    check.Type("startmeasure", "6");
    check.Type("endmeasure", "6");
    check.Click("checkbutton");
    ASSERT_EQ(check.Items("log").at(0), "Flute, measure 6, Layer 1, Gap -4.0000");
    check.DoubleClick("log", 0);
    EXPECT_TRUE(CurWindow().Shows(&Measure(1, 6)) && CurWindow().Shows(&Measure(2, 6)));
    EXPECT_FALSE(CurWindow().Shows(&Measure(1, 5)) || CurWindow().Shows(&Measure(2, 1)));
    check.Click("closebutton");
    Settle();
}

TEST_F(Frames, AScoreIsDrawnOnAWhiteSunkenPanelThatCanBeMadeByName)
{
    ExpectMadeByName<wxVORozodCanvas>("wxVORozodCanvas");

    wxVORozodCanvas& canvas = Open().GetCanvas();
    EXPECT_NE(dynamic_cast<wxScrolledWindow*>(static_cast<wxWindow*>(&canvas)), nullptr);
    EXPECT_EQ(canvas.GetName(), "panel");
    EXPECT_EQ(canvas.GetId(), 100);
    EXPECT_TRUE(canvas.HasFlag(wxBORDER_SUNKEN));
    EXPECT_EQ(canvas.GetBackgroundColour(), *wxWHITE);

    // What the paint handler shows is drawn through OnDraw, into whatever context it is given, with the whole of the
    // drawing area as the screen's clip.
    wxBitmap bitmap(canvas.GetClientSize());
    wxMemoryDC memory(bitmap);
    memory.SetBackground(*wxRED_BRUSH);
    memory.Clear();
    // An odd little clip is set on purpose. The paint has to replace it by the whole drawing area;
    // otherwise the drawing would be cut to this corner.
    Screen().SetClipRect({{1, 2}, {3, 0}});
    canvas.OnDraw(memory);
    canvas.RunInView([] {
        // SetClipRect returns the clip that was in force before the call, and that is the value
        // compared. The rectangle runs from the top left to the bottom right with y upwards, hence
        // the height in its first corner and 0 in its second.
        EXPECT_EQ(Screen().SetClipRect({}), GRect({0, Screen().GetHeight()}, {Screen().GetWidth(), 0}));
    });
    memory.SelectObject(wxNullBitmap);
    const wxImage drawn = bitmap.ConvertToImage();
    // Every pixel is counted as white, black or other. The context was filled with red before the
    // paint, so any place that the drawing does not cover counts as other, next to the grey edges
    // of drawn lines. White has to outweigh all of that.
    std::map<std::string, int> colours;
    for (int y = 0; y < drawn.GetHeight(); ++y) {
        for (int x = 0; x < drawn.GetWidth(); ++x) {
            const bool white = drawn.GetRed(x, y) == 255 && drawn.GetGreen(x, y) == 255 && drawn.GetBlue(x, y) == 255;
            const bool black = drawn.GetRed(x, y) == 0 && drawn.GetGreen(x, y) == 0 && drawn.GetBlue(x, y) == 0;
            ++colours[white ? "white" : black ? "black" : "other"];
        }
    }
    EXPECT_GT(colours["black"], 100) << "the staves";
    EXPECT_GT(colours["white"], colours["other"]) << "the paper";
}

TEST_F(Frames, AFrameHoldsItsToolBarAndAOneFieldStatusLineByTheirNames)
{
    wxVORozodFrame& frame = Open();
    EXPECT_EQ(frame.GetName(), "frame");
    const wxWindow& tools = frame.GetTools();
    EXPECT_EQ(tools.GetName(), "layoutWindow");
    EXPECT_EQ(tools.GetId(), 1);
    EXPECT_EQ(tools.GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(tools.GetSize().y, 30);
    // The canvas starts where the tool bar ends: the bar stands at the top and is 30 high.
    EXPECT_EQ(frame.GetCanvas().GetPosition(), wxPoint(0, 30));
    const wxStatusBar* status = frame.GetStatusBar();
    // An assert and not an expectation, because the lines after it use the pointer. A docked frame
    // has no status line at all.
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetName(), "status_line");
    EXPECT_EQ(status->GetId(), 0);
    EXPECT_EQ(status->GetFieldsCount(), 1);
    EXPECT_TRUE(status->HasFlag(wxSTB_SIZEGRIP));
}

// Moves the real pointer with no button held and reads the result from the screen. The marker must
// appear over measure 2, then over measure 1, and by then be gone from measure 2.
TEST_F(Frames, ThePointerMarkerFollowsTheMouseWithoutAButton)
{
    wxVORozodFrame& frame = Open();
    wxVORozodCanvas& canvas = frame.GetCanvas();
    Type(frame, "key 4");
    WaitFor([&] { return canvas.GetWindow()->IsMarkerOn(); });
    // Over a measure, high above its staff: the marker shows the ledger lines that a note there would take.
    const auto moveAbove = [&](const Battuta& measure) {
        const wxPoint pointer = PointAtEnd(frame, measure, 16);
        const wxPoint place = canvas.ClientToScreen(pointer);
        Type(frame, Format("mousemove %d %d", place.x, place.y));
        return pointer;
    };
    // Counts black pixels in a strip of 25, twelve to either side of the pointer, in the row of
    // the lowest ledger lines. Nothing of the score is black there, so a count above nought means
    // that the marker is shown.
    const auto ledgerBlack = [&](wxPoint pointer, const Battuta& measure) {
        const ScreenShot shown = TakeScreenShot(canvas);
        const int y = PointAtEnd(frame, measure, 10).y;
        int black = 0;
        for (int x = pointer.x - 12; x <= pointer.x + 12; ++x)
            black += shown.At(x, y) == 0;
        return black;
    };

    const wxPoint first = moveAbove(Measure(1, 2));
    EXPECT_EQ(GetMouse().GetPos(), (GPoint{first.x, canvas.GetImage().FlipY(first.y)}));
    WaitFor([&] { return ledgerBlack(first, Measure(1, 2)) > 0; });
    const wxPoint second = moveAbove(Measure(1, 1));
    EXPECT_EQ(GetMouse().GetPos(), (GPoint{second.x, canvas.GetImage().FlipY(second.y)}));
    WaitFor([&] { return ledgerBlack(second, Measure(1, 1)) > 0; });
    // Looked at only after the marker was seen at the second place. Right after the movement it
    // might still have been standing at the first.
    EXPECT_EQ(ledgerBlack(first, Measure(1, 2)), 0) << "the marker has left the first place";
}

/// The window moves the marker itself: away from where the pointer was, to where it is, and only within the window.
TEST_F(Frames, TheMarkerFollowsThePointerOnlyWithinItsWindow)
{
    wxVORozodFrame& frame = Open();
    wxVORozodCanvas& canvas = frame.GetCanvas();
    // High above the staff of a measure, and the row of the ledger lines that a note there would take.
    const wxPoint pixel = PointAtEnd(frame, Measure(1, 2), 16);
    const int ledgerRow = PointAtEnd(frame, Measure(1, 2), 10).y;
    canvas.RunInView([&] {
        KeboWindow& window = CurWindow();
        const Canvas& image = canvas.GetImage();
        const GPoint above{pixel.x, image.FlipY(pixel.y)};
        // Copies the 25 pixels around the place in the row of the ledger lines. The comparison
        // with the copy taken before any marker also catches a marker that was wiped away with the
        // wrong background.
        const auto row = [&] {
            std::vector<std::uint32_t> pixels;
            for (int x = pixel.x - 12; x <= pixel.x + 12; ++x)
                pixels.push_back(image.GetPixel(x, ledgerRow));
            return pixels;
        };
        const std::vector<std::uint32_t> before = row();
        const auto changed = [&] { return row() != before; };

        // TrackMarker takes the place that the pointer left and the one that it came to, either of
        // which may be missing. It returns 0 here whether it draws or not, so the picture is what
        // decides.
        EXPECT_EQ(window.TrackMarker(std::nullopt, above), 0);
        EXPECT_FALSE(changed()) << "no marker is shown";
        window.MarkerOn();
        EXPECT_EQ(window.TrackMarker(std::nullopt, above), 0);
        EXPECT_TRUE(changed()) << "shown where the pointer came";
        // An x of -40 lies left of the window. The marker is still taken away at the old place,
        // though none is drawn at the new one; without that half a stale marker would stay behind
        // at the window's edge.
        EXPECT_EQ(window.TrackMarker(above, GPoint{-40, above.y}), 0);
        EXPECT_FALSE(changed()) << "taken away where it was, and not shown off the window";

        // A window that ends short of the place draws no marker there.
        const int width = window.GetWidth();
        // Twenty pixels short of the place, so the same point now lies outside. Resize marks the
        // window for layout without drawing it, and the row can still be compared with the copy
        // taken before. The width is put back afterwards for the checks that follow.
        window.Resize(pixel.x - 20, window.GetHeight());
        window.TrackMarker(std::nullopt, above);
        EXPECT_FALSE(changed()) << "outside the window";
        window.Resize(width, window.GetHeight());
        window.TrackMarker(std::nullopt, above);
        EXPECT_TRUE(changed());
        window.TrackMarker(above, std::nullopt);
        EXPECT_FALSE(changed());
        window.MarkerOff();
    });
}

TEST_F(Frames, APaletteWindowTakesTheParentTitlePlaceAndSizeItIsMadeWith)
{
    wxVORozodFrame& score = Open();
    // A palette of the test's own, built from the definition of the rests and not opened through
    // the menu. It therefore isn't in the list of open palettes, and the lookup further down finds
    // the editor's.
    Palette palette(GetPalette(PaletteId::Rests), true);
    auto* window = new wxMEMenuFrame(palette, &score, "Probe", {40, 50}, {120, 90});
    EXPECT_EQ(window->GetParent(), &score);
    EXPECT_EQ(window->GetTitle(), "Probe");
    EXPECT_EQ(window->GetName(), "frame");
    // For wxID_ANY the toolkit gives out negative identifiers, which cannot clash with the
    // positive ones that the menus and tools use.
    EXPECT_EQ(window->GetId() < 0, true) << "an identifier of the toolkit's choice";
    EXPECT_EQ(window->GetPosition(), wxPoint(40, 50));
    EXPECT_EQ(window->GetSize(), wxSize(120, 90));
    EXPECT_EQ(window->GetCanvas().GetPosition(), wxPoint(0, 0));
    // Top-level windows are taken down by Destroy, which lets their pending events run out first,
    // and not by delete.
    window->Destroy();

    // The editor's own palettes stand alone.
    KeboMenu::CreateRestsMenu();
    EXPECT_EQ(FindPalette(PaletteId::Rests)->GetFrame().GetParent(), nullptr);
}

// The first button of a palette turns it between a row and a column. The test calls the turning
// outside any click, then clicks the handle of one of two open palettes, and last checks what a
// closed palette leaves to the next one.
TEST_F(Frames, APalettesCanvasIsMadeByNameAndTheHandleTurnsOnlyThePaletteItsClickCameTo)
{
    ExpectMadeByName<wxMEMenuCanvas>("wxMEMenuCanvas");

    Open();
    KeboMenu::CreateRestsMenu();
    KeboMenu::CreateNotaMenu();
    ASSERT_TRUE(FindPalette(PaletteId::Rests) && FindPalette(PaletteId::Notes));
    EXPECT_NE(dynamic_cast<wxMEMenuCanvas*>(&FindPalette(PaletteId::Rests)->GetFrame().GetCanvas()), nullptr);
    const auto turned = [](PaletteId id) { return !FindPalette(id)->IsHorizontal(); };
    // Outside a click it has no palette to turn.
    m_errors.SetThreshold(Severity::Debug);
    KeboMenu::COrizzontal();
    EXPECT_THAT(m_prompts.messages.back(), testing::HasSubstr("COrizzontal()"));
    EXPECT_FALSE(turned(PaletteId::Rests) || turned(PaletteId::Notes));
    // The handle as text: its label and its size. In a row it is " V 12x25", and in a column " H
    // 25x12", so turning swaps the width and the height and changes the letter.
    const auto handle = [](PaletteId id) {
        const Button& item = FindPalette(id)->GetItem(0);
        return Format("%s %dx%d", item.GetText().c_str(), item.GetWidth(), item.GetHeight());
    };
    EXPECT_EQ(handle(PaletteId::Rests), " V 12x25");
    // Where the window system has put it, which is what a click finds and a closed palette remembers. The toolkit's
    // own idea of the place may be one that the window system reported before the window manager placed the window.
    const auto placed = [] { return FindPalette(PaletteId::Rests)->GetWindowPos() == GPoint{200, 100}; };
    // Away from the foot of the screen, where a column would not fit.
    FindPalette(PaletteId::Rests)->GetFrame().Move(200, 100);
    WaitFor(placed);
    ClickButton(PaletteId::Rests, 0);
    WaitFor([&] { return turned(PaletteId::Rests); });
    EXPECT_FALSE(turned(PaletteId::Notes));
    EXPECT_EQ(handle(PaletteId::Rests), " H 25x12");
    // Turning relabels and resizes the window, and either could move it. The pending events are
    // let through first, so that a late move would be seen.
    Settle();
    EXPECT_TRUE(placed());

    // Closed, it leaves its place and its direction to the next one.
    ClosePalette(PaletteId::Rests);
    // A new palette, not the old one turned back. That it starts as a column, and at the same
    // place, shows that both were remembered when the first was closed.
    KeboMenu::CreateRestsMenu();
    EXPECT_EQ(handle(PaletteId::Rests), " H 25x12");
    WaitFor(placed);

    // Built with its buttons in a column, a palette shows the other handle from the start.
    Palette stacked(GetPalette(PaletteId::Notes), false);
    EXPECT_EQ(stacked.GetItem(0).GetText(), " H");
    EXPECT_EQ(stacked.GetItem(0).GetWidth(), 25);
}

TEST_F(Frames, ADialogThatAPalettesButtonOpensBelongsOverThatPalette)
{
    Open();
    KeboMenu::CreateNotaMenu();
    Palette& notes = *FindPalette(PaletteId::Notes);
    wxWindow* owner = nullptr;
    // Button 1 gets an action that makes a dialog and notes its parent. The dialog is gone again
    // at the end of the statement; only the pointer to its parent is kept, to be compared and not
    // used.
    notes.SetTextItem(
        1, "?", FontSlot::Text, [&owner] { owner = Dialog("probe", "Probe").GetParent(); }, 0, false,
        kPaletteButtonColor, Button::kSide, Button::kSide);
    ClickButton(PaletteId::Notes, 1);
    WaitFor([&] { return owner != nullptr; });
    EXPECT_EQ(owner, &notes.GetFrame());
    // The same dialog made outside the click, while the palette is still open. It must get another
    // parent, so the ownership hangs on the click and not on the palette's being open.
    EXPECT_NE(Dialog("probe", "Probe").GetParent(), &notes.GetFrame()) << "outside its click";
}

// Looks at the palette's window style and at its narrow form, and then gives a button an action
// that asks for a closing. The score that is current closes, while the other score and the palette
// itself stay.
TEST_F(Frames, APaletteFloatsOnTopWithATinyCaptionAndAClickThatAsksForItClosesTheCurrentScore)
{
    wxVORozodFrame& other = Open(1);
    wxVORozodFrame& current = Open();
    KeboMenu::CreateNotaMenu();
    Palette& notes = *FindPalette(PaletteId::Notes);
    const wxMEMenuFrame& window = notes.GetFrame();
    // Each style is tested by itself, so a failure names the one that is missing.
    for (const long style : {wxSTAY_ON_TOP, wxSYSTEM_MENU, wxTINY_CAPTION, wxFRAME_TOOL_WINDOW})
        EXPECT_TRUE(window.HasFlag(style)) << style;
    // Turned into a narrow column, it keeps the palette's title as it stands.
    notes.SetHorizontal(false);
    notes.Relabel();
    EXPECT_LT(window.GetSize().x, 60);
    EXPECT_EQ(window.GetTitle(), ToWx(notes.GetTitle()));
    WindowDriver(notes.GetFrame()).Look("palette-column");

    // The result of a button's action is what counts here: kCloseWindow goes back through the
    // click as the palette's answer and is taken as a request to close the current score frame.
    notes.SetTextItem(
        1, "x", FontSlot::Text, [] { return ScrEvent::kCloseWindow; }, 0, false, kPaletteButtonColor, Button::kSide,
        Button::kSide);
    ASSERT_EQ(Views().GetCurrentFrame(), &current);
    ClickButton(PaletteId::Notes, 1);
    WaitFor([&] { return Views().GetFrames() == std::vector{&other}; });
    EXPECT_NE(FindPalette(PaletteId::Notes), nullptr) << "the palette stays open";
}

TEST_F(Frames, TheJumpChoicesOfTheRefrainsPaletteBelongOverTheScoreWindow)
{
    wxVORozodFrame& frame = Open();
    // The fixture answers prompts itself and shows no window. The toolkit's own prompts are put in
    // place until the end of the test, since the parent of a real window is what is being checked.
    ToolkitPrompts toolkit;
    const Provide<Prompts> prompts(toolkit);
    KeboMenu::CreateRefrainsMenu();
    for (const auto& [button, caption] : {std::pair{7, "Da Capo"}, {8, "Da Segno"}}) {
        wxWindow* parent = nullptr;
        std::string title;
        // Has to be arranged before the click. The chooser is modal and runs its own event loop,
        // so nothing after it would be reached until someone closes it, which this callback does
        // with its cancel button.
        InNextDialog([&parent, &title](const WindowDriver& window) {
            parent = window.Window().GetParent();
            title = window.Title();
            window.Click("cancel");
        });
        ClickButton(PaletteId::Refrains, button);
        WaitFor([&parent] { return parent != nullptr; });
        EXPECT_EQ(title, caption);
        EXPECT_EQ(parent, &frame) << caption;
    }

    // Asked from elsewhere, a chooser belongs where every dialog does.
    auto* main = new wxFrame(nullptr, wxID_ANY, "partora");
    auto* field = new wxTextCtrl(main, wxID_ANY);
    main->Show();
    main->Raise();
    field->SetFocus();
    // Activation comes from the window manager and takes a while. Asking earlier would still find
    // the score frame active.
    WaitFor([main] { return ActiveFrame() == main; });
    wxWindow* parent = nullptr;
    InNextDialog([&parent](const WindowDriver& window) {
        parent = window.Window().GetParent();
        window.Click("cancel");
    });
    Use<Prompts>().AskChoice("", "Add", {"Audio"});
    EXPECT_EQ(parent, main);
    // Destroy only schedules the deletion, and the events let through afterwards carry it out
    // before the fixture goes on.
    main->Destroy();
    Settle();
}

TEST_F(Frames, ThePerformanceLabelAndChangesDialogsBelongOverThePaletteWindow)
{
    wxVORozodFrame& frame = Open();
    Views().ClosePalettes();
    ToolkitPrompts toolkit;
    const Provide<Prompts> prompts(toolkit);
    const StoredPerformances stored = {{"Take", "a.ett", "a.wav"}};
    const std::vector<Label> labels = {{'A', 3}};
    // What a dialog looked like while it was open. The parent and the size are copied because the
    // window no longer exists when the test compares them.
    struct Seen {
        wxWindow* parent = nullptr;
        wxSize size;
    };
    const auto seen = [this](Seen& into) {
        InNextDialog([&into](const WindowDriver& window) {
            into = {window.Window().GetParent(), window.Window().GetSize()};
            // The dialogs don't share one closing button. The one that has "button6" is closed
            // with it and the others by their cancel button, so that the same helper serves the
            // performance, label and saving dialogs.
            window.Click(window.Window().FindWindow("button6") ? "button6" : "cancel");
        });
    };

    // With no palette open, the window that the user works in stands in.
    Seen chooser;
    seen(chooser);
    ChoosePerformance(stored, {"Midi generation", ""});
    EXPECT_EQ(chooser.parent, &frame);

    KeboMenu::CreateNotaMenu();
    wxWindow* palette = &FindPalette(PaletteId::Notes)->GetFrame();
    seen(chooser);
    ChoosePerformance(stored, {"Midi generation", ""});
    EXPECT_EQ(chooser.parent, palette);
    EXPECT_EQ(chooser.size, wxSize(500, 200)) << "the performance chooser's own size";

    Seen label;
    seen(label);
    RunLabelChoice("Label", labels);
    EXPECT_EQ(label.parent, palette);
    // The size of 500 by 200 is set for the performance chooser alone. This check would fail if it
    // were given to choosers in general.
    EXPECT_NE(label.size, wxSize(500, 200)) << "other choosers fit their entries";

    Seen save;
    seen(save);
    std::string name = "a.ett";
    RunSaveETTDlg("Save ETT", "a.wav", name, stored, 199);
    EXPECT_EQ(save.parent, palette);

    Choose(frame, 29);
    EXPECT_EQ(FindTopWindow("changes")->GetParent(), palette);
}

// The palettes stay on top of other windows and would hide a question. While a modal dialog is
// open they must give that up, and take it back afterwards. The same goes for a dialog that stays
// open beside the score, which itself is kept on top.
TEST_F(Frames, NoDialogOpensHiddenBelowThePalettes)
{
    Choose(Open(), 78);
    const wxFrame& palette = FindPalette(PaletteId::Notes)->GetFrame();
    const auto onTop = [&] { return palette.HasFlag(wxSTAY_ON_TOP); };
    EXPECT_TRUE(onTop());

    // Starts as true, so that the check fails if the callback never runs. The flag has to be read
    // while the dialog is open, since it is back to its old value as soon as ShowModal returns.
    bool onTopWhileAsking = true;
    InNextDialog([&](const WindowDriver&) { onTopWhileAsking = onTop(); });
    wxDialog(nullptr, wxID_ANY, "Question").ShowModal();
    EXPECT_FALSE(onTopWhileAsking) << "a question";
    EXPECT_TRUE(onTop());

    auto* beside = new wxDialog(&Open(), wxID_ANY, "Beside the score");
    beside->Show();
    // The dialog gets its place on top after it has been shown, through events, so these are let
    // through before the flag is read.
    Settle();
    EXPECT_TRUE(beside->HasFlag(wxSTAY_ON_TOP)) << "a dialog that stays open";
    InNextDialog([&](const WindowDriver&) { onTopWhileAsking = beside->HasFlag(wxSTAY_ON_TOP); });
    wxDialog(nullptr, wxID_ANY, "Question").ShowModal();
    EXPECT_FALSE(onTopWhileAsking) << "a question while a dialog is open";
    EXPECT_TRUE(beside->HasFlag(wxSTAY_ON_TOP));
}

TEST_F(Frames, MenusOfferWhatTheViewCanDo)
{
    wxVORozodFrame& full = Open();
    EXPECT_THAT(DisabledItems(full.GetMenus()), UnorderedElementsAre(51, 52, 53, 54, 55, 62));
    // Items 133 and 134, the spoken music and its parameters, are enabled but do nothing: no
    // prompt, and no command left waiting in the view.
    Choose(full, 133);
    Choose(full, 134);
    EXPECT_TRUE(m_prompts.messages.empty());
    EXPECT_EQ(Pending(full).CommandId, Cmd{});
    // A view of one part lacks the items that need the whole score in sight, for instance 18 for a
    // new part, 35 for cutting a measure column and 132 for the synchronisation. On the other hand
    // 54 and 55 are enabled here and not in the full score.
    EXPECT_THAT(DisabledItems(Open(1).GetMenus()),
                UnorderedElementsAre(0, 2, 8, 18, 19, 20, 21, 22, 23, 24, 25, 26, 29, 30, 31, 32, 33, 34, 35, 37, 39,
                                     48, 49, 51, 52, 53, 62, 132, 133, 134));
}

TEST_F(Frames, AnImageViewOffersOnlyWhatNeedsNoSymbols)
{
    const MEMenuBar& menus = OpenScoreFrame(std::make_unique<BlankPages>(), 0, "Pages")->GetMenus();
    std::vector<int> enabled;
    for (std::size_t index = 0; index < menus.GetMenuCount(); ++index) {
        // Separators are passed over, as they count as enabled and would fill the list. Item 12
        // comes twice in the expected list because it stands in the File menu and in the View
        // menu.
        for (const wxMenuItem* item : menus.GetMenu(index)->GetMenuItems()) {
            if (!item->IsSeparator() && item->IsEnabled())
                enabled.push_back(item->GetId());
        }
    }
    EXPECT_THAT(enabled,
                ElementsAre(10, 11, 12, 15, 44, 45, 12, 51, 53, 52, 62, 67, 68, 77, 126, 125, 132, 135, 136, 137));
}

// Replaces the image by one that writes down what it is asked for, and then works the window
// around it. The order of the notes shows which call of the window ends in which call of the
// image.
TEST_F(Frames, AnImageWindowHandsCommandsClicksAndStepsToItsImage)
{
    struct Pages : BlankPages {
        std::vector<std::string> asked;
        Pages() : BlankPages(40) {}
        void SetCommand(const EditCommand& command) override
        {
            asked.push_back("command " + std::to_string(static_cast<int>(command.CommandId)));
        }
        bool LeftDown(GPoint) override
        {
            asked.emplace_back("press");
            return true;
        }
        void Go(Move move) override { asked.push_back("move " + std::to_string(static_cast<int>(move))); }
        void JumpDialog() override { asked.emplace_back("jump"); }
        void GotoMeasure(int measure) override { asked.push_back("measure " + std::to_string(measure)); }
    };
    auto owned = std::make_unique<Pages>();
    // The frame takes the image over in the next statement. The reference stays good for as long
    // as that frame is open, which is to the end of the test.
    Pages& pages = *owned;
    OpenScoreFrame(std::move(owned), 0, "Pages")->GetCanvas().RunForUser([] {
        KeboWindow& window = CurWindow();
        window.SendCommand({Cmd::Label, SelectionType::Symbol, SelObjType::Measure});
        EXPECT_TRUE(window.LeftDown({5, 5}));
        // Left of the window, so the press is refused before it reaches the image. The list below
        // therefore holds a single "press".
        EXPECT_FALSE(window.LeftDown({-5, 5})) << "outside the window";
        window.NextPage();
        window.PrevPage();
        window.FastForward();
        window.FastBack();
        window.GotoEnd();
        window.JumpDialog();
        window.GotoMeasureVisible(7);
        EXPECT_EQ(window.GetMeasureCount(), 40);
    });
    // The opening has started the pages at their first.
    EXPECT_THAT(pages.asked, ElementsAre("move 0", "command 96", "press", "move 3", "move 2", "move 4", "move 1",
                                         "move 5", "jump", "measure 7"));
}

TEST_F(Frames, ItemsOfWhatThisVersionLacksSaySoInBoxesOfTheirOwn)
{
    wxVORozodFrame& frame = Open();
    // "Spoken Music" and its parameters may be chosen, and do nothing.
    for (const int item : {133, 134, 2, 101, 130, 132})
        Choose(frame, item);
    EXPECT_THAT(m_prompts.messages,
                ElementsAre("Please Use the REVARIZEVE Plug in on Finale", "Sorry! Not Available in this version.",
                            "Sorry! Not Available in this version.",
                            "No .wav or .mp3 files associated with the REVARIZEVE object"));
    // The first three captions are fixed. The fourth is compared with itself, so for that box only
    // its presence counts and not its wording.
    EXPECT_THAT(m_prompts.captions,
                testing::ElementsAreArray(std::vector<std::string>{"Import from Finale", "OnPercussions",
                                                                   "OnMIDIsettings", m_prompts.captions[3]}));
    EXPECT_THAT(std::vector<bool>(m_prompts.alone.begin(), m_prompts.alone.begin() + 3), testing::Each(true));
}

// Checks the titles of a part's window and of the full score's, and then what SaveLayout writes:
// the place of the frame, of the open palette, and of a synchroniser window that belongs to the
// frame.
TEST_F(Frames, TheMasterAndTheLecternsAreNamedAndTheFrameStoresWhereItAndItsPalettesStand)
{
    wxVORozodFrame& part = Open(1);
    EXPECT_EQ(part.GetCanvas().GetWindow()->GetTitle(), "Active");
    wxVORozodFrame& full = Open();
    EXPECT_EQ(full.GetCanvas().GetWindow()->GetTitle(), "Davavorir");
    Choose(full, 78);
    full.Move(40, 50);
    // The window manager carries out the move later. Saving before that would store the old place,
    // or one in between.
    WaitFor([&] { return full.GetPosition() == wxPoint(40, 50); });
    full.SaveLayout();
    const std::optional<WindowRect> stored = m_workspace.GetWindowRect(kScoreWindowName);
    ASSERT_TRUE(stored);
    EXPECT_EQ(wxPoint(stored->x, stored->y), full.GetPosition());
    const wxSize screen = wxGetDisplaySize();
    // The place of a palette is kept for a size of the screen, so the lookup needs the same size
    // as the saving had.
    EXPECT_TRUE(m_workspace.GetMenuPosition(static_cast<int>(PaletteId::Notes), screen.x, screen.y));

    // With it, the place of the synchroniser that it has open.
    auto* synchroniser = new wxFrame(&full, wxID_ANY, "", {61, 73}, {307, 211}, wxDEFAULT_FRAME_STYLE, kSyncWindowName);
    synchroniser->Show();
    Settle();
    full.SaveLayout();
    const std::optional<WindowRect> synchronising = m_workspace.GetWindowRect(kSyncWindowName);
    ASSERT_TRUE(synchronising);
    EXPECT_EQ(wxRect(synchronising->x, synchronising->y, synchronising->w, synchronising->h), synchroniser->GetRect());
    synchroniser->Destroy();
}

TEST_F(Frames, ADockedFrameHasFewerMenusAndIgnoresThePalettes)
{
    // Opened before the docking host is provided, so it stands by itself. The frame opened after
    // the host docks, and the test has one of either kind side by side.
    wxVORozodFrame& separate = Open();
    Fresh<DockingHost, EditorHost> host;
    ASSERT_TRUE(OpenSymbolicView(nullptr, 0));
    wxVORozodFrame& docked = *Views().GetCurrentFrame();
    std::string titles;
    // Edit and Symbols are missing from the titles of a docked frame, and Analysis is there
    // because the host makes such a menu.
    for (std::size_t index = 0; index < docked.GetMenus().GetMenuCount(); ++index)
        titles += FromWx(docked.GetMenus().GetMenuLabel(index)) + " ";
    EXPECT_EQ(titles, "File View Lyric Misc Format Analysis Execution Help ");
    const std::vector<std::string> kDockedItems{"8 - 10 - 11 12 - 15",
                                                "44 45 - 46 12 - 48 49 - 53 52 54 55",
                                                "58 59",
                                                "62 63 - 67",
                                                "103 104 - 125",
                                                "",
                                                "130 131 132 135",
                                                "136 - 137"};
    for (std::size_t index = 0; index < kDockedItems.size(); ++index) {
        // An entry left empty is passed over, which keeps the positions in this list in step with
        // the menus of the bar.
        if (!kDockedItems[index].empty()) {
            EXPECT_EQ(ItemsOf(*docked.GetMenus().GetMenu(index)), kDockedItems[index]) << index;
        }
    }
    EXPECT_FALSE(docked.GetTools().IsShown());

    // The palette opens from the separate frame while a docked frame is open too. Neither this nor
    // the item chosen in the docked frame may dock anything again, so the host still counts 1.
    Choose(separate, 78);
    Choose(docked, menu::kSeeLinks);
    EXPECT_EQ(host.docked, 1);
    docked.SaveLayout();
    const std::optional<WindowRect> stored = m_workspace.GetWindowRect(kScoreWindowName);
    ASSERT_TRUE(stored);
    // The size stored is that of the client area, not of the frame with its borders, whereas the
    // position is that of the frame.
    EXPECT_EQ(wxRect(stored->x, stored->y, stored->w, stored->h), wxRect(docked.GetPosition(), docked.GetClientSize()))
        << "a docked frame too stores where it stands";
    docked.Close();
    EXPECT_EQ(host.docked, 0);
}

TEST_F(Frames, SeeingAndEditingLinksExcludeEachOtherInASeparateFrame)
{
    wxVORozodFrame& frame = Open();
    const wxMenuBar& menus = frame.GetMenus();
    // Runs the same four checks both ways round. Choosing an item checks it and disables the
    // other; choosing it again takes both back, which also leaves the menus clean for the second
    // round.
    for (const auto& [item, other] :
         {std::pair{menu::kSeeLinks, menu::kEditLinks}, std::pair{menu::kEditLinks, menu::kSeeLinks}}) {
        Choose(frame, item);
        EXPECT_TRUE(menus.IsChecked(item)) << item;
        EXPECT_FALSE(menus.IsEnabled(other)) << item;
        Choose(frame, item);
        EXPECT_FALSE(menus.IsChecked(item)) << item;
        EXPECT_TRUE(menus.IsEnabled(other)) << item;
    }
}

// Builds bars that belong to no frame, so that what is enabled depends on nothing but the current
// view. The view is then changed by hand and EnableForView called again, and the list of disabled
// items must follow each time.
TEST_F(Frames, AMenuBarIsBuiltForItsDockingAndEnabledForTheCurrentView)
{
    MEMenuBar bar;
    // A view state in its first condition is current while this object lives. The changes made
    // through CurView further down go into it.
    const ViewGuard full{ViewState{}};
    bar.BuildMenus(true);
    EXPECT_EQ(bar.GetSymbolsMenu(), nullptr) << "a docked bar has none";
    ASSERT_NE(bar.GetViewMenu(), nullptr);
    EXPECT_EQ(ItemsOf(*bar.GetViewMenu()), "44 45 - 46 12 - 48 49 - 53 52 54 55");
    ASSERT_NE(bar.GetMiscMenu(), nullptr);
    EXPECT_EQ(ItemsOf(*bar.GetMiscMenu()), "62 63 - 67");
    // The jump items are left to the view that opens.
    EXPECT_THAT(DisabledItems(bar), UnorderedElementsAre(52, 53, 54, 55));
    CurView().ShowPart(1);
    // Must switch items on as well as off: 54 and 55 were disabled for the full score and are
    // enabled now that one part is shown, while 8, 48, 49 and 132 go the other way.
    bar.EnableForView();
    EXPECT_THAT(DisabledItems(bar), UnorderedElementsAre(8, 48, 49, 52, 53, 132));
    CurView().SymbolicView = false;
    CurView().ShowPart(0);
    bar.EnableForView();
    EXPECT_THAT(DisabledItems(bar), UnorderedElementsAre(8, 46, 48, 49, 54, 55, 58, 59, 63, 103, 104, 130, 131));

    // A part of an image score offers neither its metronome nor its synchronisation.
    MEMenuBar whole;
    CurView().ShowPart(1);
    // The view is still the image view from above, now with one part. BuildMenus enables the items
    // for the view itself, so no further call is needed before the checks.
    whole.BuildMenus(false);
    for (const int id : {77, 132, 112, 113})
        EXPECT_FALSE(whole.IsEnabled(id)) << id;
    for (const int id : {51, 52, 53, 135})
        EXPECT_TRUE(whole.IsEnabled(id)) << id;
}

TEST_F(Frames, TheAnalysisMenuIsAppendedAsItWasHandedIn)
{
    MEMenuBar bar;
    const ViewGuard full{ViewState{}};
    auto* analysis = new wxMenu;
    analysis->Append(1000, "Analyse");
    // Disabled by hand before the menu is handed over. If the bar enabled or disabled items in the
    // menu that it was given, this would show it.
    analysis->Enable(1000, false);
    // Has to come before BuildMenus, which puts the menu directly after Format. From then on the
    // bar owns it.
    bar.SetAnalysisMenu(analysis);
    bar.BuildMenus(false);
    ASSERT_EQ(bar.FindMenu("Analysis"), bar.FindMenu("Format") + 1);
    EXPECT_EQ(bar.GetMenu(bar.FindMenu("Analysis")), analysis);
    EXPECT_FALSE(bar.IsEnabled(1000)) << "enabling for the view leaves its items alone";
}

/// Each item as "id label", a check item marked "[ ]" or "[x]", a separator as "-", a submenu's items in braces.
std::vector<std::string> Described(const wxMenu& menu)
{
    std::vector<std::string> items;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) {
            items.emplace_back("-");
            continue;
        }
        // No item may carry a help text. The check sits here because this helper visits every item
        // of a menu, those of the submenus included.
        EXPECT_TRUE(item->GetHelp().empty()) << item->GetId();
        std::string text = std::to_string(item->GetId()) + " " + FromWx(item->GetItemLabel());
        if (item->IsCheckable())
            text += item->IsChecked() ? " [x]" : " [ ]";
        // The submenu is described by the same function and each of its items closed with a
        // semicolon. Item 111 with two check items becomes "111 Debug Ruska { 112 Debug Ruska
        // Insertion [ ]; 113 Debug Ruska Positioning [ ]; }".
        if (const wxMenu* submenu = item->GetSubMenu()) {
            text += " {";
            for (const std::string& inner : Described(*submenu))
                text += " " + inner + ";";
            text += " }";
        }
        items.push_back(text);
    }
    return items;
}

TEST_F(Frames, AWholeMenuBarHoldsEveryItemWithItsPlainLabelKindAndFirstCheckMark)
{
    wxVORozodFrame& frame = Open();
    EXPECT_TRUE(frame.GetMenus().IsChecked(menu::kLineBreaking)) << "the frame checks it for its view";
    // Opens the Notes and the Clefs palettes before the bar is built. A new bar marks the palettes
    // that are open already, which is why 78 and 87 carry "[x]" in the Symbols list below.
    Choose(frame, 78);
    Choose(frame, 87);
    MEMenuBar bar;
    const ViewGuard full{ViewState{}};
    bar.BuildMenus(false);
    std::vector<std::string> titles;
    for (std::size_t index = 0; index < bar.GetMenuCount(); ++index)
        titles.push_back(FromWx(bar.GetMenuLabel(index)));
    EXPECT_THAT(titles, ElementsAre("File", "Edit", "View", "Lyric", "Misc", "Symbols", "Format", "Execution", "Help"))
        << "without an analysis menu Format is followed by Execution";
    const auto menu = [&](const char* title) { return Described(*bar.GetMenu(bar.FindMenu(title))); };
    EXPECT_THAT(menu("File"),
                ElementsAre("0 Import MIDI...", "2 Import Finale", "-", "8 Export MIDI...", "-", "10 Save TALVOObject",
                            "-", "11 Print...", "12 Print Parameters...", "-", "15 Close"));
    // The labels are compared to the letter, blanks at the end included, as in item 35.
    EXPECT_THAT(menu("Edit"), testing::ElementsAreArray(std::vector<std::string>{"30 Undo Last",
                                                                                 "29 Undo Management",
                                                                                 "-",
                                                                                 "18 New Part...",
                                                                                 "19 Cut a Part",
                                                                                 "20 Copy a Part",
                                                                                 "21 Paste a Part",
                                                                                 "26 Move Parts",
                                                                                 "-",
                                                                                 "28 Transposition...",
                                                                                 "-",
                                                                                 "22 Splitting Layer -> Part",
                                                                                 "23 Merging Parts -> Layers",
                                                                                 "-",
                                                                                 "24 Joining Parts -> Multistaff",
                                                                                 "25 Disjoin Multistaff -> Parts",
                                                                                 "-",
                                                                                 "27 Move a Layer",
                                                                                 "-",
                                                                                 "31 New Measure Column Before",
                                                                                 "32 New Measure Column After",
                                                                                 "35 Cut a Measure Column ",
                                                                                 "39 Copy a Measure Column",
                                                                                 "37 Paste a Measure Column After",
                                                                                 "-",
                                                                                 "33 New Single Measure Before",
                                                                                 "34 New Single Measure After",
                                                                                 "36 Cut Single Measure",
                                                                                 "40 Copy Single Measure",
                                                                                 "38 Paste Single Measure Over",
                                                                                 "-",
                                                                                 "41 Cut a Page Box",
                                                                                 "42 Copy a Page Box",
                                                                                 "43 Paste a Page Box"}));
    EXPECT_THAT(
        menu("View"),
        testing::ElementsAreArray(std::vector<std::string>{
            "44 Computer View", "45 Print View", "-", "46 Computer View Parameters...", "12 Print Parameters...", "-",
            "48 Hide a Part", "49 Show Hidden Parts", "50 View/Identify Layer", "-", "51 See Barlines [ ]", "-",
            "53 Auto Fit to Window [x]", "52 Fit Image to Window", "54 Compress Measures", "55 Uncompress Measures"}));
    EXPECT_THAT(menu("Lyric"), ElementsAre("56 New Lyric", "57 Edit Lyric", "58 Hide Lyric", "59 Select Lyric"));
    EXPECT_THAT(menu("Misc"),
                ElementsAre("60 Open All Menu Symbols", "61 Close All Menu Symbols", "-", "62 Jump to Symbolic",
                            "63 Jump to Image", "-", "67 See Links [ ]", "68 Edit Links [ ]"));
    EXPECT_THAT(menu("Symbols"), testing::ElementsAreArray(std::vector<std::string>{"69 Time Signature...",
                                                                                    "70 Key Signature... [ ]",
                                                                                    "77 Metronome...",
                                                                                    "71 Dynamics...",
                                                                                    "76 Fretboards...",
                                                                                    "72 Annotations...",
                                                                                    "73 Generic Text...",
                                                                                    "-",
                                                                                    "74 Insert Page Text",
                                                                                    "75 Insert Page Image",
                                                                                    "-",
                                                                                    "78 Notes [x]",
                                                                                    "80 Small Notes [ ]",
                                                                                    "83 Accidentals [ ]",
                                                                                    "82 Rests [ ]",
                                                                                    "84 Augmentations [ ]",
                                                                                    "-",
                                                                                    "91 Expressions [ ]",
                                                                                    "92 Generic Symbols [ ]",
                                                                                    "93 Ornaments [ ]",
                                                                                    "95 Mutes [ ]",
                                                                                    "96 Harmonics [ ]",
                                                                                    "94 Fingering [ ]",
                                                                                    "98 Strings [ ]",
                                                                                    "99 Pedals [ ]",
                                                                                    "100 Violin [ ]",
                                                                                    "101 Percussions [ ]",
                                                                                    "97 Breath/glass [ ]",
                                                                                    "-",
                                                                                    "81 Beaming [ ]",
                                                                                    "85 Repeats [ ]",
                                                                                    "86 Barlines [ ]",
                                                                                    "87 Clefs [x]",
                                                                                    "88 Brackets [ ]",
                                                                                    "-",
                                                                                    "89 Horizontals [ ]",
                                                                                    "90 Refrains [ ]"}));
    // Line breaking is unchecked in a bar that belongs to no frame, though the open frame has it
    // checked: the frame sets that mark for its view after the bar is built. Automatic beaming is
    // on from the start.
    EXPECT_THAT(menu("Format"),
                testing::ElementsAreArray(std::vector<std::string>{
                    "102 Checking...", "103 Justification...", "104 Line Breaking [ ]", "126 Auto Beaming [x]",
                    "105 Beaming...", "106 Up/Down Stem...", "-", "108 Edit Ruska...", "110 ReLoad Ruska",
                    "111 Debug Ruska { 112 Debug Ruska Insertion [ ]; 113 Debug Ruska Positioning [ ]; }",
                    "114 see Invisible Figures [ ]", "115 see Anchorages [ ]", "-",
                    "116 Edit Font Tables { 117 Music Font 1; 118 Music Font 2; 119 Custom Font 1; 120 Custom Font 2; "
                    "121 Custom Font 3; 122 Custom Percussions; 123 Custom Pedals; }",
                    "-", "125 Score Excerpt"}));
    EXPECT_THAT(menu("Execution"), ElementsAre("127 Time...", "128 Labels...", "130 MIDI settings",
                                               "131 Orchestration...", "132 Synchronization...", "135 Initialize...",
                                               "133 Spoken Music", "134 Spoken Music parameters"));
    EXPECT_THAT(menu("Help"), ElementsAre("136 Help...", "-", "137 About..."));

    // Built while two palettes are open. A docked bar has no Symbols menu to mark them in, and
    // building it must cope with that.
    MEMenuBar docked;
    docked.BuildMenus(true);
    EXPECT_EQ(docked.GetSymbolsMenu(), nullptr) << "open palettes leave a docked bar as it is";
}

TEST_F(Frames, BothPrintParameterItemsReachOneHandlerAndOnlyTheKeySignatureOfTheTwoSignaturesTogglesItsMark)
{
    struct Dialogs : EditorDialogs {
        bool RunPrintParamsDlg() override
        {
            ++asked;
            return false;
        }
        int asked = 0;
    };
    Fresh<Dialogs, EditorDialogs> dialogs;
    wxVORozodFrame& frame = Open();
    // A search by identifier finds the item in the File menu first. Choose alone would therefore
    // test the same item twice, so the event of the one in the View menu is made by hand, with
    // that menu as its source.
    ASSERT_EQ(frame.GetMenus().FindItem(12)->GetMenu(), frame.GetMenus().GetMenu(0));
    Choose(frame, 12);
    wxMenu& view = *frame.GetMenus().GetViewMenu();
    wxCommandEvent fromView(wxEVT_MENU, 12);
    fromView.SetEventObject(&view);
    frame.ProcessWindowEvent(fromView);
    EXPECT_EQ(dialogs.asked, 2);

    // The first of each pair is 70, the key signature, which is a check item and must be marked
    // after it is chosen. The other, 69 for the time signature, is an ordinary item that cannot
    // carry a mark, so just its kind is checked.
    for (const auto& [id, checkable] : {std::pair{70, true}, {69, false}}) {
        const wxMenuItem& item = *frame.GetMenus().FindItem(id);
        EXPECT_EQ(item.IsCheckable(), checkable) << id;
        Choose(frame, id);
        EXPECT_TRUE(!checkable || item.IsChecked()) << id;
    }
}

// A paint has to switch to the view that it draws. The test gives the two views different states,
// has the one in the background painted, and checks that the user's view is current again
// afterwards.
TEST_F(Frames, PaintingAnotherViewLeavesTheUsersViewCurrent)
{
    wxVORozodFrame& full = Open();
    m_workspace.SetWindowRect(kScoreWindowName, {600, 400, 900, 600});
    wxVORozodFrame& part = Open(2);
    // Switches line breaking off in the part's view and leaves it on in the full score. After the
    // paint the value read through CurView tells which of the two is current.
    Choose(part, menu::kLineBreaking);
    full.GetCanvas().RequestLayout();
    WaitFor([&] { return !full.GetCanvas().GetWindow()->NeedsLayout(); });

    EXPECT_EQ(CurView().CurPartView, 2);
    EXPECT_FALSE(CurView().LineBreakMode);
    EXPECT_TRUE(full.GetCanvas().GetView().LineBreakMode);
    EXPECT_EQ(Views().GetCurrentFrame(), &part);

    part.Close();
    // With the user's view closed, the one that is left becomes current, so no caller is handed a
    // window that is gone.
    EXPECT_EQ(&CurWindow(), full.GetCanvas().GetWindow());
}

TEST_F(Frames, ADrawingThatGivesUpLineBreakingUnchecksItAndLaysTheViewOutAgain)
{
    wxVORozodFrame& part = Open(1);
    WaitFor([&] { return !part.GetCanvas().GetWindow()->NeedsLayout(); });
    // The precondition: line breaking has to be on and the view laid out, or the unchecked item at
    // the end would prove nothing.
    ASSERT_TRUE(part.GetMenus().IsChecked(menu::kLineBreaking));
    // A measure justified to keep no spacing at all leaves line breaking nothing to stretch.
    Measure(1, 3).MusicChanged();
    Measure(1, 3).justification.slots.fill({JustificationType::NotSet, 0, true});
    part.GetCanvas().RequestLayout();
    WaitFor([&] { return !part.GetCanvas().GetWindow()->NeedsLayout(); });
    EXPECT_FALSE(part.GetCanvas().GetView().LineBreakMode);
    EXPECT_FALSE(part.GetMenus().IsChecked(menu::kLineBreaking));
    EXPECT_THAT(m_prompts.messages, testing::Contains("Please Justify score"));
    // Giving up line breaking asks for one more layout. The events let through here carry it out,
    // and the check after it makes sure that this ends and does not ask for layouts for ever.
    Settle();
    EXPECT_FALSE(part.GetCanvas().GetWindow()->NeedsLayout()) << "laid out and drawn again with natural widths";
}

// The views place the same measures, and printing lays them out anew for the paper. The test
// compares where the full score has its first measures before and after a part is printed.
TEST_F(Frames, PrintingAPartLeavesTheFullScoreLaidOutInItsOwnWindow)
{
    struct Host : EditorHost {
        void PrintPages() override { printed = WritePrintFile(CurPartitura(), GetTempDir() / "part.ps"); }
        bool printed = false;
    };
    Fresh<Host, EditorHost> host;
    wxVORozodFrame& full = Open();
    WaitFor([&] { return !full.GetCanvas().GetWindow()->NeedsLayout(); });
    // Position and width of the first measure of both parts, six numbers, read in the view of the
    // full score. The positions belong to the shared measures, so they have to be read in the view
    // that is meant.
    const auto shown = [&] {
        std::vector<int> found;
        InView(full, [&] {
            for (const int part : {1, 2}) {
                const Battuta& first = Measure(part, 1);
                found.insert(found.end(), {first.GetPos().x, first.GetWidth(), first.GetPos().y});
            }
        });
        return found;
    };
    const std::vector<int> before = shown();
    wxVORozodFrame& part = Open(2);
    WaitFor([&] { return !part.GetCanvas().GetWindow()->NeedsLayout(); });

    Choose(part, 11);
    ASSERT_TRUE(host.printed);
    WaitFor([&] { return !full.GetCanvas().GetWindow()->NeedsLayout(); });
    EXPECT_EQ(shown(), before) << "the full score keeps its window's width and the room for the names";
    // One more layout of the full score on request. Equal numbers show that the layout after the
    // printing did not merely happen to match, but that nothing of the print's width stayed in the
    // settings.
    full.GetCanvas().RequestLayout();
    WaitFor([&] { return !full.GetCanvas().GetWindow()->NeedsLayout(); });
    EXPECT_EQ(shown(), before);
}

TEST_F(Frames, APartViewKeepsItsPartWhenPartsMoveAndClosesWhenItIsCut)
{
    wxVORozodFrame& full = Open();
    wxVORozodFrame& second = Open(2);
    Spartito& shown = *m_score.parts.GetAt(1);
    // Puts the second part in front of the first. The view has to follow the part itself and not
    // its number, so it now shows part 1 and still the same music.
    MovePart(*m_score.parts.GetFirst(), shown);
    ASSERT_EQ(m_score.parts.GetFirst(), &shown);
    full.GetCanvas().SelectView();
    second.GetCanvas().RunInView([&] { EXPECT_EQ(m_score.GetViewedPart(), &shown); });
    EXPECT_EQ(second.GetCanvas().GetShownPart(), 1);

    DeletePart(shown);
    // The closing comes about through events once the view is selected and finds its part gone. It
    // is waited for and not expected at once.
    second.GetCanvas().SelectView();
    WaitFor([&] { return Views().GetFrames().size() == 1; });
    EXPECT_EQ(Views().GetCurrentFrame(), &full);
    EXPECT_EQ(&CurWindow(), full.GetCanvas().GetWindow());
}

TEST_F(Frames, TheScoreKnowsWhatEachOpenViewShowsAndMovesTheViewsOfAPartWithItsMeasures)
{
    for (const int part : {0, 2, 1, 0})
        Open(part);
    // Each entry is the view slot and the part that it shows, with 0 for the full score.
    EXPECT_THAT(Use<ScoreViews>().GetOpenViews(),
                ElementsAre(OpenView{0, 0}, OpenView{1, 2}, OpenView{2, 1}, OpenView{3, 0}));
    // All views start at measure 4 of their part, the very place where the new measure goes in, so
    // that a view that moves ends at 5 and the others stay at 4.
    for (ViewRange& range : m_score.range.slots)
        range.first = 4;
    // A measure goes in before the fourth of the second part, from the view of the full score.
    Views().GetFrames().front()->GetCanvas().SelectView();
    EditCommand command{
        .CommandId = Cmd::AddMeasure, .SelectionType = SelectionType::Symbol, .SelObjType = SelObjType::Measure};
    command.Path1 = Measure(2, 4).GetPath();
    ASSERT_TRUE(CurWindow().GetScore().DoNetSymCmd(command));
    std::vector<MeasurePosition> firsts;
    for (int slot = 0; slot < 4; ++slot)
        firsts.push_back(m_score.range.slots[slot].first);
    // Only slot 1 shows part 2, whose measures have moved up by one: it goes from 4 to 5 and so
    // keeps the same music in sight. Part 1 has no new measure, and the full scores keep their
    // place.
    EXPECT_THAT(firsts, ElementsAre(4, 5, 4, 4));
}

TEST_F(Frames, ToolsMoveByMeasuresAndInThePrintViewByPages)
{
    for (Spartito& part : m_score.parts) {
        // Lengthens both parts to 200 measures, so that there are several pages to turn. The place
        // of the new measures does not matter, as they are put in near the front without notes.
        while (part.GetNumBattute() < 200)
            part.GetMeasures().AddBattuta(2);
    }
    wxVORozodFrame& frame = Open();
    const auto firstAfter = [&](ToolId tool) {
        Press(frame, tool);
        return m_score.range->first;
    };
    // From measure 1 five forward is 6, and one back is 5. The page tool leaves 5 as it is in the
    // computer view, though its prompt appears all the same.
    EXPECT_EQ(firstAfter(ToolId::FiveForward), 6);
    EXPECT_EQ(firstAfter(ToolId::OneBack), 5);
    EXPECT_EQ(firstAfter(ToolId::PageForward), 5);
    EXPECT_EQ(Prompt(frame), "Move one page after");

    Choose(frame, 45);
    const PageSize paper = m_score.setup.print.GetPageSize();
    EXPECT_EQ(m_score.parts.GetPrintArea(), GRect({0, 0}, {paper.width, paper.height})) << "the view takes its paper";
    // The end of the range is the measure after the last one shown, hence the first one of the
    // next page. It is read before the page is turned, because turning overwrites the range.
    const MeasurePosition secondPage = m_score.range->end;
    EXPECT_EQ(firstAfter(ToolId::PageForward), secondPage);
    EXPECT_EQ(m_score.range->page, 2);
    const MeasurePosition thirdPage = m_score.range->end;
    EXPECT_EQ(firstAfter(ToolId::PageForward), thirdPage);
    // Going back has to find the start of a page that was left behind. It must come out at the
    // same measure as the way forward did, or paging to and fro would drift.
    EXPECT_EQ(firstAfter(ToolId::PageBack), secondPage) << "back by the lines of a page";
    EXPECT_EQ(m_score.range->page, 2);
    // The scroll area follows the image a little later than the layout. The wait makes the picture
    // taken next show the finished state.
    WaitFor([&] { return frame.GetCanvas().GetVirtualSize().y >= frame.GetCanvas().GetImage().GetHeight(); });
    WindowDriver(frame).Look("print_view");

    Press(frame, ToolId::Mode);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Execution allowed only in Computer View!"));
}

TEST_F(Frames, ThePageToolsTurnThePagesOfTheFrameWorkedInLastWhicheverToolBarHoldsThem)
{
    for (Spartito& part : m_score.parts) {
        while (part.GetNumBattute() < 200)
            part.GetMeasures().AddBattuta(2);
    }
    wxVORozodFrame& paged = Open();
    Choose(paged, 45);
    wxVORozodFrame& other = Open();
    // Reads the page in the view of the frame asked for and then returns to the view that was
    // current. The checks in between therefore don't change which frame was worked in last.
    const auto page = [&](wxVORozodFrame& frame) {
        int shown = 0;
        frame.GetCanvas().RunInView([&] { shown = m_score.range->page; });
        return shown;
    };
    ASSERT_EQ(page(paged), 1);
    const MeasurePosition otherFirst = [&] {
        MeasurePosition first = 0;
        other.GetCanvas().RunInView([&] { first = m_score.range->first; });
        return first;
    }();

    // Makes the paged frame the one worked in last, without touching the tool bar of the other.
    // The press that follows goes to the other's tool bar, so that the two roles fall on different
    // frames.
    paged.GetCanvas().SelectView();
    Press(other, ToolId::PageForward);
    EXPECT_EQ(page(paged), 2) << "the frame worked in last turns its page";
    EXPECT_EQ(Prompt(other), "Move one page after") << "the prompt goes to the tool bar pressed";
    other.GetCanvas().RunInView([&] { EXPECT_EQ(m_score.range->first, otherFirst); });

    // The measure tools move their own frame's view.
    paged.GetCanvas().SelectView();
    Press(other, ToolId::OneForward);
    EXPECT_EQ(page(paged), 2);
    other.GetCanvas().RunInView([&] { EXPECT_EQ(m_score.range->first, otherFirst + 1); });
}

TEST_F(Frames, EachMeasureToolSaysWhereItGoesAndTheJumpToolAsksWithoutAPromptOnlyWhileNothingRuns)
{
    Fresh<CountedJumps, EditorDialogs> jumps;
    wxVORozodFrame& frame = Open();
    const std::pair<ToolId, const char*> kPrompts[] = {
        {ToolId::FirstMeasure, "Move to first measure"}, {ToolId::PageBack, "Move one page before"},
        {ToolId::FiveBack, "Move 5 measures before"},    {ToolId::OneBack, "Move 1 measure before"},
        {ToolId::OneForward, "Move 1 measure after"},    {ToolId::FiveForward, "Move 5 measures after"},
        {ToolId::PageForward, "Move one page after"},    {ToolId::LastMeasure, "Move to the end"},
    };
    for (const auto& [tool, prompt] : kPrompts) {
        Press(frame, tool);
        EXPECT_EQ(Prompt(frame), prompt);
    }
    Press(frame, ToolId::Jump);
    EXPECT_EQ(jumps.asked, 1);
    EXPECT_EQ(Prompt(frame), "Move to the end") << "the jump tool has no prompt of its own";
    // The measure tools go by the mode's name.
    frame.GetTools().SetMode("execution");
    EXPECT_EQ(frame.GetTools().GetMode(), "execution");
    Press(frame, ToolId::FirstMeasure);
    EXPECT_EQ(Prompt(frame), "Move to the end");
    frame.GetTools().SetMode("editing");
    // The mode is back at editing, so a refusal now comes from the phase alone. The count of one
    // is from the press before.
    for (const ExecPhase phase : {ExecPhase::Running, ExecPhase::Standby}) {
        m_execution.SetPhase(phase);
        Press(frame, ToolId::Jump);
        EXPECT_EQ(jumps.asked, 1);
    }
}

// Goes through the whole round: the first frame enters execution, the second is turned away, the
// first cannot leave while something runs, and once the phase is Locked it goes back to editing
// and sets the phase with it.
TEST_F(Frames, OneFrameAtATimeGoesIntoExecutionAndLeavesItOnlyOnceTheRunHasStopped)
{
    wxVORozodFrame& first = Open();
    wxVORozodFrame& second = Open();
    Press(first, ToolId::Mode);
    ASSERT_EQ(Views().GetExecFrame(), &first);
    Press(second, ToolId::Mode);
    EXPECT_THAT(m_prompts.messages, ElementsAre("Only one view can be in execution!"));
    EXPECT_THAT(m_prompts.captions, ElementsAre("Message"));
    EXPECT_EQ(first.GetTools().GetMode(), "execution");
    EXPECT_EQ(second.GetTools().GetMode(), "editing");
    EXPECT_EQ(Prompt(second), " Editing");
    EXPECT_EQ(Views().GetExecFrame(), &first);

    // The measure tools do nothing in execution, not even prompt.
    for (const ToolId tool : {ToolId::FirstMeasure, ToolId::PageBack, ToolId::FiveBack, ToolId::OneBack,
                              ToolId::OneForward, ToolId::FiveForward, ToolId::PageForward, ToolId::LastMeasure}) {
        Press(first, tool);
        EXPECT_EQ(Prompt(first), " Execution");
    }

    // In both phases the press of the mode button is without effect: the mode keeps its name and
    // the frame stays the one in execution.
    for (const ExecPhase phase : {ExecPhase::Running, ExecPhase::Standby}) {
        m_execution.SetPhase(phase);
        Press(first, ToolId::Mode);
        EXPECT_EQ(first.GetTools().GetMode(), "execution");
        EXPECT_EQ(Views().GetExecFrame(), &first);
    }
    m_execution.SetPhase(ExecPhase::Locked);
    Press(first, ToolId::Mode);
    EXPECT_EQ(first.GetTools().GetMode(), "editing");
    EXPECT_EQ(Prompt(first), " Editing") << "after the editing mode's own prompt";
    EXPECT_EQ(first.GetTools().GetTool(ToolId::Mode).GetLabel(), "--> Exec");
    EXPECT_EQ(Views().GetExecFrame(), nullptr);
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Editing);
}

TEST_F(Frames, InThePrintViewOnlyTheModeButtonAndTheInitialiseAndStartToolsAskForTheComputerView)
{
    wxVORozodFrame& frame = Open();
    // Execution is entered while the computer view is still shown, as the print view would refuse
    // it. Only then is the frame switched to the print view, so the execution tools are there to
    // be pressed.
    Press(frame, ToolId::Mode);
    Choose(frame, 45);
    const std::string refusal = "Execution allowed only in Computer View!";
    for (const auto& [tool, refused] : {std::pair{ToolId::Initialise, true},
                                        {ToolId::Start, true},
                                        {ToolId::Pause, false},
                                        {ToolId::Stop, false},
                                        {ToolId::Slower, false},
                                        {ToolId::Faster, false}}) {
        m_prompts.messages.clear();
        Press(frame, tool);
        // Counts this one refusal and leaves other messages alone. The tools may say something
        // else in this state, which is not the matter here.
        EXPECT_EQ(std::ranges::count(m_prompts.messages, refusal), refused ? 1 : 0) << static_cast<int>(tool);
    }
    // Leaving execution needs a stopped run. From editing, still in the print view, the next press
    // asks to enter again and is refused.
    m_execution.SetPhase(ExecPhase::Locked);
    Press(frame, ToolId::Mode);
    EXPECT_EQ(frame.GetTools().GetMode(), "editing");
    m_prompts.messages.clear();
    Press(frame, ToolId::Mode);
    EXPECT_THAT(m_prompts.messages, ElementsAre(refusal));
    EXPECT_EQ(frame.GetTools().GetMode(), "editing");
    EXPECT_EQ(Views().GetExecFrame(), nullptr);
}

TEST_F(Frames, TheSpaceToolsOfAnImageViewSwitchItsBarlinesOnAndNeverOff)
{
    wxVORozodFrame& frame = *OpenScoreFrame(std::make_unique<BlankPages>(), 0, "Pages");
    ASSERT_FALSE(frame.GetMenus().IsChecked(menu::kSeeBarlines));
    // Three presses in a row, the same tool at both ends, tell switching on from toggling: a
    // toggle would have the item unchecked after the second.
    for (const ToolId tool : {ToolId::LessSpace, ToolId::MoreSpace, ToolId::LessSpace}) {
        Press(frame, tool);
        EXPECT_TRUE(frame.GetMenus().IsChecked(menu::kSeeBarlines));
        EXPECT_TRUE(frame.GetCanvas().GetView().SeeBarlines);
    }
    wxVORozodFrame& symbolic = Open();
    Press(symbolic, ToolId::MoreSpace);
    EXPECT_FALSE(symbolic.GetMenus().IsChecked(menu::kSeeBarlines)) << "a symbolic view keeps its menu as it is";
}

TEST_F(Frames, TheToolBarSetsItsControlsSideBySideInOneRowAndTheModeGroupsShareTheirPlace)
{
    struct Row {
        // The identifier of a window within the tool bar, by which the control is found.
        int id;
        const char* name;  ///< Null where the control keeps the toolkit's name.
        int width;         ///< 0 for a picture's own width.
    };
    const Row kBoth[] = {{2, nullptr, 160}, {3, "editexec", 47}, {4, nullptr, 0},  {5, nullptr, 0},
                         {6, nullptr, 0},   {7, nullptr, 0},     {8, nullptr, 0},  {9, nullptr, 0},
                         {10, nullptr, 0},  {11, nullptr, 0},    {12, nullptr, 0}, {13, "separator", 6}};
    const Row kEditing[] = {{23, "layer", 29}, {24, nullptr, 0}, {25, nullptr, 0}, {26, "Color", 35}, {27, nullptr, 0},
                            {28, "auto", 35},  {29, nullptr, 0}, {30, nullptr, 0}, {31, "edit", 31},  {32, nullptr, 0}};
    const Row kExecution[] = {{15, nullptr, 0}, {16, nullptr, 0},  {17, nullptr, 0},  {18, nullptr, 0},
                              {19, nullptr, 0}, {20, nullptr, 40}, {21, nullptr, 40}, {22, nullptr, 0}};
    wxVORozodFrame& frame = Open();
    ToolBar& tools = frame.GetTools();
    EXPECT_EQ(tools.GetName(), "layoutWindow");
    EXPECT_EQ(tools.GetId(), 1);
    EXPECT_EQ(tools.GetWindowStyleFlag() & wxBORDER_MASK, wxBORDER_SIMPLE);
    EXPECT_EQ(tools.GetMode(), "editing");
    // Falls back to the tool bar itself when a control is missing. The failure is noted, and the
    // checks that follow have a window to work on instead of a null pointer.
    const auto control = [&](int id) -> wxWindow& {
        wxWindow* found = tools.FindWindow(id);
        EXPECT_NE(found, nullptr) << id;
        return found ? *found : tools;
    };
    // Each control starts where the one before it ends, and returns the x after it.
    const auto checkRow = [&](int x, std::span<const Row> rows) {
        for (const Row& row : rows) {
            const wxRect rect = control(row.id).GetRect();
            EXPECT_EQ(rect.x, x) << row.id;
            EXPECT_EQ(rect.y, 0) << row.id;
            EXPECT_EQ(rect.height, 29) << row.id;
            if (row.width) {
                EXPECT_EQ(rect.width, row.width) << row.id;
            }
            if (row.name) {
                EXPECT_EQ(control(row.id).GetName(), row.name) << row.id;
            }
            x = rect.GetRight() + 1;
        }
        return x;
    };
    EXPECT_EQ(control(2).GetSize(), wxSize(160, 29));
    for (const int fixed : {13, 20, 21, 23})
        EXPECT_EQ(control(fixed).GetSize().x, fixed == 13 ? 6 : fixed == 23 ? 29 : 40) << fixed;
    // The x at which the common controls end. Both groups are checked from this same x, so they
    // lie over each other and only the group of the current mode may be visible.
    const int groups = checkRow(0, kBoth);
    checkRow(groups, kEditing);
    checkRow(groups, kExecution);
    EXPECT_EQ(tools.GetSize().y, 30);
    EXPECT_FALSE(control(15).IsShown());
    // Within those widths every label that a tool may show is whole.
    constexpr int kPaddingAndBorder = 6;
    // A label may be changed while the control keeps its width. Each text, with 6 pixels for
    // padding and border, is therefore measured against the width fixed above, such as "L12"
    // against the 29 of the layer tool.
    for (const auto& [id, label] : {std::pair{3, "--> Exec"},
                                    {3, "--> Edit"},
                                    {23, "L12"},
                                    {26, "Color"},
                                    {28, "down"},
                                    {28, "auto"},
                                    {28, "up"},
                                    {31, "edit"}})
        EXPECT_LE(control(id).GetTextExtent(label).x + kPaddingAndBorder, control(id).GetSize().x) << label;

    Press(frame, ToolId::Mode);
    EXPECT_EQ(tools.GetMode(), "execution");
    EXPECT_TRUE(control(15).IsShown());
    EXPECT_FALSE(control(23).IsShown());
    Press(frame, ToolId::Mode);
    EXPECT_EQ(tools.GetMode(), "editing");
    EXPECT_TRUE(control(23).IsShown());
}

// Builds tool bars beside the frame's own one, under different mode names. "execution" shows its
// group from the start, while a name that is neither of the two known ones shows no group and
// makes the mode and jump buttons idle.
TEST_F(Frames, AToolBarShowsOnlyTheGroupOfTheModeItIsNamedAndItsModeButtonKnowsOnlyTheTwoModes)
{
    Fresh<CountedJumps, EditorDialogs> jumps;
    wxVORozodFrame& frame = Open();
    const auto build = [&](const std::string& mode) {
        return new ToolBar(mode, frame, wxID_ANY, wxDefaultPosition, {-1, ToolBar::kHeight}, wxBORDER_SIMPLE, "probe");
    };
    const auto shown = [](const ToolBar& tools, ToolId id) { return tools.GetTool(id).IsShown(); };

    ToolBar* executing = build("execution");
    EXPECT_EQ(FromWx(executing->GetPromptField().GetValue()), " Execution");
    EXPECT_EQ(executing->GetTool(ToolId::Mode).GetLabel(), "--> Edit");
    EXPECT_TRUE(shown(*executing, ToolId::Initialise));
    EXPECT_FALSE(shown(*executing, ToolId::Layer));
    executing->Destroy();

    // A mode of another name shows neither group, says nothing, and the mode button leaves it as it is.
    ToolBar* other = build("rehearsal");
    EXPECT_EQ(FromWx(other->GetPromptField().GetValue()), "");
    for (const ToolId id : {ToolId::Layer, ToolId::Delete, ToolId::Initialise, ToolId::Faster})
        EXPECT_FALSE(shown(*other, id)) << static_cast<int>(id);
    EXPECT_TRUE(shown(*other, ToolId::Jump));
    for (const ToolId id : {ToolId::Mode, ToolId::Jump}) {
        wxButton& tool = other->GetTool(id);
        // The helper for pressing tools works on the frame's own bar. The event for this other bar
        // is sent to its button directly.
        wxCommandEvent press(wxEVT_BUTTON, tool.GetId());
        tool.ProcessWindowEvent(press);
    }
    EXPECT_EQ(other->GetMode(), "rehearsal");
    EXPECT_EQ(Views().GetExecFrame(), nullptr);
    EXPECT_TRUE(m_prompts.messages.empty());
    EXPECT_EQ(jumps.asked, 0) << "the jump tool asks only in editing mode";
    // The counterpart to the refusal: the same tool in the frame's own bar, which is in editing
    // mode, does ask. Without it a jump dialog that never opened at all would pass.
    Press(frame, ToolId::Jump);
    EXPECT_EQ(jumps.asked, 1);
    other->Destroy();
}

TEST_F(Frames, WhatOneFramesToolsChooseShowsInTheToolBarsOfEveryFrame)
{
    // One input state serves all frames, and no tool bar shows another than the one that the next click uses.
    wxVORozodFrame& first = Open();
    wxVORozodFrame& second = Open();
    Press(first, ToolId::Layer);
    Press(first, ToolId::Stem);
    // Three presses take the head from index 0 to 3. The press in the other frame's bar goes on
    // from there to 4, which it could not do if each bar counted for itself.
    for (int press = 0; press < 3; ++press)
        Press(first, ToolId::Head);
    Press(first, ToolId::LineStyle);
    for (const wxVORozodFrame* frame : {&first, &second}) {
        const ToolBar& tools = frame->GetTools();
        EXPECT_EQ(tools.GetTool(ToolId::Layer).GetLabel(), "L2");
        EXPECT_EQ(tools.GetTool(ToolId::Stem).GetLabel(), "down");
        EXPECT_EQ(tools.HeadIndex(), 3);
        EXPECT_EQ(tools.LineStyleIndex(), 1);
    }
    // The other frame's head tool goes on from the head in use.
    Press(second, ToolId::Head);
    EXPECT_EQ(m_input.HeadKind, 8);
    EXPECT_EQ(first.GetTools().HeadIndex(), 4);
}

TEST_F(Frames, TheCounterFieldsKeepTheirWidthAndShowAThreeDigitValueWhole)
{
    wxVORozodFrame& frame = Open();
    ToolBar& tools = frame.GetTools();
    Press(frame, ToolId::Mode);
    // The second value has a sign besides its three digits and is the wider of the two. A field
    // that fits it fits the other as well.
    tools.ShowCounters(120, -100);
    for (wxTextCtrl* field : {&tools.GetCounterField1(), &tools.GetCounterField2()}) {
        EXPECT_EQ(field->GetSize(), wxSize(40, 29));
        // Asks the control how large it would have to be for its own text, borders included, which
        // measuring the text alone would leave out.
        const wxSize needed = field->GetSizeFromTextSize(field->GetTextExtent(field->GetValue()));
        EXPECT_LE(needed.x, field->GetSize().x) << field->GetValue();
    }
    WindowDriver(frame).Look("counters");
    Press(frame, ToolId::Mode);
}

/// The pixels that the window's scroll bars reach: as far as its scroll area or its image, whichever is larger.
wxSize ScrolledExtent(wxVORozodCanvas& canvas)
{
    // Makes sure on the way that both scroll units are 10 pixels, as the expected sizes of the
    // callers are worked out with ten pixels to a unit.
    int unitX = 0;
    int unitY = 0;
    canvas.GetScrollPixelsPerUnit(&unitX, &unitY);
    EXPECT_EQ(wxSize(unitX, unitY), wxSize(10, 10));
    return canvas.GetVirtualSize();
}

/// The scroll area of a window showing all parts (0) or one part alone, `low` pixels high in the computer view.
class ScrollAreas : public Frames, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ScrollAreas, TheLayoutSetsTheScrollAreaInTenPixelUnitsAndThePrintViewFromItsTop)
{
    // The first number is the part to show, with 0 for the full score. The second is a client
    // height that is too low for the music, so the view has to scroll down.
    const auto [shown, low] = GetParam();
    wxVORozodFrame& frame = Open(shown);
    wxVORozodCanvas& canvas = frame.GetCanvas();
    // Until a round of events leaves the image as it was.
    const auto laidOut = [&] {
        wxSize image;
        WaitFor([&] {
            canvas.Refresh();
            canvas.Update();
            Settle();
            const wxSize now(canvas.GetImage().GetWidth(), canvas.GetImage().GetHeight());
            // The computer view is as wide as its window.
            const bool sized = CurView().IsPrintView() || now.x == canvas.GetClientSize().x;
            return !canvas.GetWindow()->NeedsLayout() && sized && std::exchange(image, now) == now;
        });
    };
    const auto resize = [&](int width, int height) {
        frame.SetClientSize(width, height);
        // The canvas stands below the tool bar.
        WaitFor([&] { return frame.GetClientSize() == wxSize(width, height) && canvas.GetSize().y < height; });
        // Setting the client size of the frame reaches the canvas through a size event. Waiting
        // until the canvas is lower than the frame's client area makes sure that it has taken its
        // new place below the tool bar before the layout is judged.
        laidOut();
    };

    // A computer view wider than the 50 units shows all of its width, with no scroll bar across.
    resize(900, 400);
    EXPECT_EQ(frame.GetScrollUnits().across, 50);
    EXPECT_EQ(ScrolledExtent(canvas).x, canvas.GetClientSize().x);
    // A score that the window holds is as high as its client area, from whose top it is drawn; the image's margin
    // is out of sight below, and nothing scrolls down.
    const wxSize client = canvas.GetClientSize();
    if (shown == 0) {
        ASSERT_EQ(m_score.parts.GetArea().top, client.y) << "the score is shorter than the window";
        EXPECT_EQ(canvas.GetImage().GetHeight(), client.y + Canvas::kMargin);
    }
    // A whole division: the pixels left over below a full unit are dropped, and the margin of the
    // image is not counted.
    EXPECT_EQ(frame.GetScrollUnits().down, (canvas.GetImage().GetHeight() - Canvas::kMargin) / 10);
    EXPECT_EQ(ScrolledExtent(canvas).y, client.y);
    canvas.Scroll(5, 0);
    EXPECT_EQ(canvas.GetViewStart().x, 0);
    WindowDriver(frame).Look("wide_computer_view");

    // Down, as many units as the view's height holds.
    resize(760, low);
    const int height = canvas.GetImage().GetHeight() - Canvas::kMargin;
    ASSERT_GT(height + Canvas::kMargin, canvas.GetClientSize().y) << "the score is taller than the window";
    EXPECT_EQ(frame.GetScrollUnits(), (ScrollUnits{50, height / 10}));
    EXPECT_EQ(m_score.parts.GetArea().top, height);
    // The units leave a few rows of the image out below: the window scrolls over the whole image all the same.
    EXPECT_EQ(ScrolledExtent(canvas), wxSize(canvas.GetClientSize().x, canvas.GetImage().GetHeight()));

    // A layout that gives the same height leaves the view where it was scrolled to.
    canvas.Scroll(0, 1);
    canvas.RequestLayout();
    laidOut();
    EXPECT_EQ(canvas.GetViewStart(), wxPoint(0, 1));

    // The print view: the paper and two units more each way, from the top; again only when a count changes.
    Choose(frame, 45);
    laidOut();
    const PageSize paper = m_score.setup.print.GetPageSize();
    // The paper in units of ten pixels plus two more each way, so that its edge can be scrolled
    // clear of the window's border. A width of 1000, for example, gives 102 units.
    const ScrollUnits page{paper.width / 10 + 2, paper.height / 10 + 2};
    EXPECT_EQ(frame.GetScrollUnits(), page);
    EXPECT_EQ(canvas.GetViewStart(), wxPoint(0, 0));
    EXPECT_EQ(ScrolledExtent(canvas), wxSize(std::max(page.across * 10, canvas.GetClientSize().x), page.down * 10));
    // The same rule in the print view: the change to it went back to the top, but a further layout
    // with equal counts leaves the nine units alone.
    canvas.Scroll(0, 9);
    canvas.RequestLayout();
    laidOut();
    EXPECT_EQ(canvas.GetViewStart(), wxPoint(0, 9));
    EXPECT_EQ(frame.GetScrollUnits(), page);

    resize(760, 500);
    canvas.Scroll(0, 0);
    WindowDriver(frame).Look("page_view");
    canvas.Scroll(100, 100);
    WindowDriver(frame).Look("page_view_bottom");
}

// Runs the test for the full score and for part 2 alone, both with a low window of 200 pixels. The
// check that the score fits the high window applies to the full score only.
INSTANTIATE_TEST_SUITE_P(Views, ScrollAreas, testing::Values(std::pair(0, 200), std::pair(2, 200)));

TEST_F(Frames, TheComputerViewRunsItsLineAcrossTheViewRectangleButNotPastTheWindow)
{
    wxVORozodFrame& frame = Open();
    wxVORozodCanvas& canvas = frame.GetCanvas();
    // A reference into the live settings. Changing the margin through it takes effect with the
    // next layout, which the helper below asks for each time.
    PageBlock& margins = m_score.setup.screen.first;
    const Spartito& part = *m_score.parts.GetFirst();
    // Adds up where the first line ends: the left margin, the indent of the first system, and the
    // width over which its measures were spread.
    const auto lineEnd = [&] {
        canvas.RequestLayout();
        WaitFor([&] { return !canvas.GetWindow()->NeedsLayout(); });
        return margins.leftMargin + part.GetFirstIndent() + part.GetSystemBreakWidth(0);
    };

    // The view rectangle is the window's, which is the drawing size of the canvas, and takes in the column after its
    // last, as its borders belong to it.
    EXPECT_EQ(lineEnd(), m_score.parts.GetArea().Width() - margins.rightMargin);
    // The width of the area counts both of its border columns, hence one more than the drawing
    // size. With the right margin at nought the line ends exactly there.
    EXPECT_EQ(m_score.parts.GetArea().Width(), canvas.GetClientSize().x - Canvas::kMargin + 1);
    margins.rightMargin = 0;
    EXPECT_EQ(lineEnd(), canvas.GetClientSize().x - Canvas::kMargin + 1);
    EXPECT_EQ(canvas.GetImage().GetWidth(), canvas.GetClientSize().x);
}

TEST_F(Frames, AMeasureScrolledToStartsTheViewEvenWhenItIsInSight)
{
    for (Spartito& part : m_score.parts) {
        while (part.GetNumBattute() < 200)
            part.GetMeasures().AddBattuta(2);
    }
    wxVORozodFrame& frame = Open();
    // Two conditions for the test to mean anything: measure 3 is visible already, so a view that
    // moved only when needed would stay, and the score goes on beyond the window, so there is room
    // to move.
    ASSERT_GT(m_score.range->end, 3) << "the measure is in sight";
    ASSERT_LT(m_score.range->end, 200);
    frame.ScrollToMeasure(3);
    EXPECT_EQ(m_score.range->first, 3);
}

TEST_F(Frames, TheJumpItemsOpenTheOtherViewOfThePartAtTheMeasureInSight)
{
    // Writes down which opening is asked for, with the part and the measure, and opens nothing.
    struct Jumps : EditorHost {
        void OpenScore(int part, int measure) override { opened.push_back({"score", part, measure}); }
        void OpenImageScore(int part, int measure) override { opened.push_back({"image", part, measure}); }
        std::vector<std::tuple<std::string, int, int>> opened;
    };
    struct Pages : BlankPages {
        int GetShownMeasure() const override { return 7; }
    };
    const Fresh<Jumps, EditorHost> host;
    for (Spartito& part : m_score.parts) {
        while (part.GetNumBattute() < 200)
            part.GetMeasures().AddBattuta(2);
    }
    wxVORozodFrame& part = Open(2);
    part.ScrollToMeasure(5);
    Choose(part, menu::kJumpToImage);
    Choose(*OpenScoreFrame(std::make_unique<Pages>(), 1, "Pages"), menu::kJumpToSymbolic);
    // The first jump comes from part 2, scrolled to measure 5. The second comes from the image of
    // part 1, which says that it shows measure 7. Each has to carry its own part and measure over
    // to the other kind of view.
    EXPECT_THAT(host.opened, ElementsAre(std::tuple("image", 2, 5), std::tuple("score", 1, 7)));
}

/// The left button goes down at a pixel of the frame's canvas, as the user presses it there.
void PressLeftAt(wxVORozodFrame& frame, wxPoint pixel)
{
    // Runs in the view of the frame, as a press by the user would, and turns the pixel's y into
    // the score's upward one. There is no release, so nothing is dragged.
    frame.GetCanvas().RunForUser([&] { CurWindow().LeftDown({pixel.x, frame.GetCanvas().GetImage().FlipY(pixel.y)}); });
}

// Puts in two notes and ties them, so that playing the first must colour the second too. The
// listener is the way from playback to the frame. In the end the sounding note is deleted to show
// that its partner is still drawn as it should be.
TEST_F(Frames, PlaybackColoursTiedNotesAndSurvivesTheirDeletion)
{
    wxVORozodFrame& frame = Open();
    const auto click = [&](wxPoint pixel) { PressLeftAt(frame, pixel); };
    PressPaletteButton(PaletteId::Notes, 3);
    click(PointAtEnd(frame, Measure(1, 1), 3));
    click(PointAtEnd(frame, Measure(1, 1), 3));
    const std::vector<Figura*> notes = Measure(1, 1).GetNested();
    ASSERT_EQ(notes.size(), 2U);
    PressPaletteButton(PaletteId::Augmentations, 4);
    click(PointOf(frame, *notes[0]));

    const PlaybackListener listener = frame.MakePlaybackListener();
    const PlaybackEvent starts{PlaybackEvent::Type::NoteStarts, notes[0]};
    // Called from a thread of its own, which is joined before any event is let through. The
    // listener must therefore hand the work over and return; if it waited for the main thread,
    // both would wait for ever.
    std::jthread(listener, starts).join();
    WaitFor([&] { return notes[1]->GetShownColor() == kHighlightColor; });

    listener(starts);
    listener({PlaybackEvent::Type::AllStop});
    WaitFor([&] { return notes[1]->GetShownColor() != kHighlightColor; });
    // The notes have their old colour back, but the picture still shows the highlight: the end of
    // all notes changes the notes and does not draw them.
    const Canvas& image = frame.GetCanvas().GetImage();
    int highlighted = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x)
            highlighted += image.GetPixel(x, y) == ToRgb(kHighlightColor);
    }
    EXPECT_GT(highlighted, 0) << "all notes off draws nothing";
    // The vector still holds the pointer to the deleted note. From here on only the second note is
    // looked at.
    Measure(1, 1).DeleteSym(*notes[0]);
    WaitFor([&] { return notes[1]->GetShownColor() == kForeColor; });
}

TEST_F(Frames, TheNoteOffOfATiedChainsLastNoteRestoresEveryNoteOfTheChain)
{
    wxVORozodFrame& frame = Open();
    const auto click = [&](wxPoint pixel) { PressLeftAt(frame, pixel); };
    PressPaletteButton(PaletteId::Notes, 4);
    for (int note = 0; note < 3; ++note)
        click(PointAtEnd(frame, Measure(1, 1), 3));
    const std::vector<Figura*> notes = Measure(1, 1).GetNested();
    ASSERT_EQ(notes.size(), 3U);
    // Two ties for three notes, each put on the earlier note of a pair. Together they make one
    // chain from the first note to the last.
    for (int tied = 0; tied < 2; ++tied) {
        PressPaletteButton(PaletteId::Augmentations, 4);
        click(PointOf(frame, *notes[tied]));
    }
    const auto colours = [&] {
        std::vector<Color> shown;
        for (const Figura* note : notes)
            shown.push_back(note->GetShownColor());
        return shown;
    };

    const PlaybackListener listener = frame.MakePlaybackListener();
    listener({PlaybackEvent::Type::NoteStarts, notes[0]});
    WaitFor([&] { return colours() == std::vector(3, kHighlightColor); });
    // The note that stops is the last of the chain, not the one that was started. The colour must
    // be taken back along the ties to the first note, or it would stay lit.
    listener({PlaybackEvent::Type::NoteStops, notes[2]});
    WaitFor([&] { return colours() == std::vector(3, kForeColor); });
}

TEST_F(Frames, TheFirstNoteOfASlurStaysRedOnlyUntilTheSecondIsClicked)
{
    wxVORozodFrame& frame = Open();
    const auto click = [&](wxPoint pixel) { PressLeftAt(frame, pixel); };
    // Counts the highlighted pixels in the frame's picture. The colour of a note says what the
    // next drawing will use, while the picture shows whether that drawing has happened, and the
    // test needs both.
    const auto countRed = [&] {
        const Canvas& image = frame.GetCanvas().GetImage();
        int red = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x)
                red += image.GetPixel(x, y) == ToRgb(kHighlightColor);
        }
        return red;
    };
    PressPaletteButton(PaletteId::Notes, 3);
    // Each note gets a height of its own, 4, 5 and 6, so that later clicks on them can be told
    // apart.
    for (int note = 0; note < 3; ++note)
        click(PointAtEnd(frame, Measure(1, 1), 4 + note));
    const std::vector<Figura*> notes = Measure(1, 1).GetNested();
    ASSERT_EQ(notes.size(), 3U);
    ASSERT_EQ(countRed(), 0);

    frame.GetCanvas().RunForUser([] { PressPaletteButton(PaletteId::Horizontals, 1); });
    click(PointOf(frame, *notes[0]));
    EXPECT_EQ(notes[0]->GetColor(), kHighlightColor);
    EXPECT_GT(countRed(), 0);
    WindowDriver(frame).Look("slur_first_click");
    click(PointOf(frame, *notes[1]));
    EXPECT_EQ(notes[0]->GetColor(), kForeColor);
    EXPECT_EQ(countRed(), 0) << "the slur is drawn and nothing stays red";
    WindowDriver(frame).Look("slur_second_click");

    // A first click that is given up for another palette button leaves nothing red either.
    click(PointOf(frame, *notes[2]));
    EXPECT_GT(countRed(), 0);
    // Choosing another palette button gives up the half-made slur. The waiting note has to lose
    // its colour and be drawn again at once, as no second click will come to do it.
    PressPaletteButton(PaletteId::Notes, 3);
    EXPECT_EQ(notes[2]->GetColor(), kForeColor);
    EXPECT_EQ(countRed(), 0);
    WindowDriver(frame).Look("slur_given_up");
}

/// The commands that the log is told of, in turn.
struct RanCommands : ActionLog {
    // Notes the commands in the order in which the log is told of them. The arguments are not
    // kept, as the tests ask only which commands ran.
    void NotifyCommand(const EditCommand& command) override { ids.push_back(command.CommandId); }
    std::vector<Cmd> ids;
};

TEST_F(Frames, ClosingAnyViewStopsTheExecutionAndTellsTheScoreThatItsWindowCloses)
{
    Fresh<RanCommands, ActionLog> ran;
    wxVORozodFrame& full = Open();
    ASSERT_EQ(m_execution.GetPhase(), ExecPhase::Editing);
    // Closing a part's view is enough to lock the execution, even though the full score stays
    // open. The phase was checked just before, so the change comes from this closing.
    Open(1).Close();
    EXPECT_EQ(m_execution.GetPhase(), ExecPhase::Locked);
    full.Close();
    EXPECT_THAT(ran.ids, ElementsAre(Cmd::Quit, Cmd::Quit));
}

// Every open score lives in the one editor: a lectern told to quit closes its own view, and the editor stays.
TEST_F(Frames, ALecternToldToQuitClosesOnlyItsOwnView)
{
    Fresh<RanCommands, ActionLog> ran;
    wxVORozodFrame& full = Open();
    wxVORozodFrame& lectern = Open(1);
    bool answer = false;
    lectern.GetCanvas().RunInView([&] {
        EditCommand quit{Cmd::Quit};
        // The command goes in through the score, as one that arrives from elsewhere would, and not
        // through the frame. It returns before the frame is gone, which is why the closing is
        // waited for afterwards.
        answer = CurWindow().GetScore().DoNetSymCmd(quit);
    });
    EXPECT_TRUE(answer);
    WaitFor([&] { return Views().GetFrames() == std::vector{&full}; });
    // The view went as a closed view goes, telling its score so; the part it showed stays in the score.
    EXPECT_THAT(ran.ids, ElementsAre(Cmd::Quit));
    EXPECT_EQ(m_score.parts.GetCount(), 2);
    EXPECT_EQ(m_score.parts.GetFirst()->GetNumBattute(), 8);
}

// The master shows the whole score and goes to the end of its longest part; a lectern to the measure before the
// last of the first part. Both go to the top, and to the measure that the jump names.
TEST_F(Frames, TheMasterGoesToTheLastMeasureOfTheLongestPart)
{
    struct Jumps : EditorDialogs {
        EditorDialogs::Jump answer = Move::GotoEnd;
        std::optional<Jump> RunJumpDlg(const std::vector<Label>&, int) override { return answer; }
    };
    Fresh<Jumps, EditorDialogs> jumps;
    ListaBattute& oboe = m_score.parts.GetAt(1)->GetMeasures();
    while (oboe.GetCount() < 30)
        oboe.AddBattuta(oboe.GetCount() + 1);
    // The oboe was lengthened to 30 measures while the first part kept its 8. The full score goes
    // to 30, the end of the longest part, and the view of part 1 to 7, one before its last.
    for (const auto& [partNumber, lastShown] : {std::pair{0, 30}, std::pair{1, 7}}) {
        const int part = partNumber;
        const int end = lastShown;
        wxVORozodFrame& frame = Open(part);
        // Reads the first measure in the view of this frame. The tools and the jump are tried in
        // turn, with the first measure in between, so that a jump that does nothing cannot pass.
        const auto first = [&] {
            int shown = 0;
            frame.GetCanvas().RunInView([&] { shown = CurPartitura().range->first; });
            return shown;
        };
        Press(frame, ToolId::LastMeasure);
        EXPECT_EQ(first(), end) << part;
        Press(frame, ToolId::FirstMeasure);
        EXPECT_EQ(first(), 1) << part;
        jumps.answer = Move::GotoEnd;
        Press(frame, ToolId::Jump);
        EXPECT_EQ(first(), end) << part;
        jumps.answer = 5;
        Press(frame, ToolId::Jump);
        EXPECT_EQ(first(), 5) << part;
        frame.Close();
    }
}

// A lectern's edit changes the one score that every view shows, which then needs compiling again; the master's
// action log records what the master does, and the lectern's edit is none of it.
TEST_F(Frames, AnEditClickedOnALecternChangesTheScoreButNotTheMastersLog)
{
    wxVORozodFrame& lectern = Open(1);
    // Taken before the edit, because only the difference matters: the log must be exactly as long
    // afterwards, though the note is in the score and its state is Changed.
    const std::size_t logged = Log().Count();
    PressPaletteButton(PaletteId::Notes, 4);
    const wxPoint pixel = PointAtEnd(lectern, Measure(1, 2), 3);
    CurWindow().LeftDown({pixel.x, lectern.GetCanvas().GetImage().FlipY(pixel.y)});
    EXPECT_EQ(Figures(1, 2).size(), 1U);
    EXPECT_EQ(m_session.compileState, ScoreSession::CompileState::Changed);
    EXPECT_EQ(Log().Count(), logged);
}

TEST_F(Frames, AnImmediateCommandCarriedOutEndsTheBandBeingDraggedAndOneThatOnlyReturnsLeavesIt)
{
    Open();
    // Slower is carried out and ends the band, whereas Quit only returns here and leaves the band
    // to whoever armed it.
    for (const auto& [command, ended] : {std::pair{Cmd::Slower, true}, {Cmd::Quit, false}}) {
        CurWindow().SendCommand({.CommandId = command});
        // Armed after the command is sent. Sending a command that wants no rectangle drops a band,
        // so the other order would leave nothing to end.
        GetMouse().ArmBand();
        CurWindow().DoCommandImmediate();
        EXPECT_EQ(GetMouse().GetMode() == Mouse::Mode::None, ended) << static_cast<int>(command);
    }
    // The mouse is shared, and the second round has left a band armed.
    GetMouse().ResetMode();
}

// Puts an object that answers a release with kCloseWindow into the list before all others.
// Clicking then has to close the frame whose picture it draws on, while the other frame stays and
// becomes current.
TEST_F(Frames, AnObjectOfTheViewThatAnswersAReleaseWithAClosingClosesTheFrame)
{
    struct Closer : ScrObject {
        int LeftUp(GPoint) override { return ScrEvent::kCloseWindow; }
        Extents GetExtents() const override { return {}; }
        void Draw() override {}
    };
    wxVORozodFrame& other = Open(1);
    wxVORozodFrame& frame = Open();
    auto closer = std::make_unique<Closer>();
    // Kept to find the object again for its deletion. The list owns it from the next lines on and
    // does not drop it when the frame closes.
    const Closer* listed = closer.get();
    closer->SetDrawArea(&frame.GetCanvas().GetImage());
    ScreenObjectList().InsertAt(0, std::move(closer));
    Click(frame.GetCanvas(), {150, 90});
    WaitFor([&] { return Views().GetFrames() == std::vector{&other}; });
    EXPECT_EQ(Views().GetCurrentFrame(), &other);
    ScreenObjectList().Delete(listed);
}

TEST_F(Frames, AnImageViewShowsItsMeasureBoxesAndFitsItselfToTheWindowWhileAskedTo)
{
    struct Pages : BlankPages {
        void FitToWindow() override { ++fits; }
        void GoToPage(int page) override { asked.push_back("page " + std::to_string(page)); }
        void GotoMeasure(int measure) override { asked.push_back("measure " + std::to_string(measure)); }
        int fits = 0;
        std::vector<std::string> asked;
    };
    auto pages = std::make_unique<Pages>();
    const Pages& shown = *pages;
    ASSERT_TRUE(Main(nullptr, std::move(pages), 0));
    wxVORozodFrame& frame = *Views().GetCurrentFrame();
    WaitFor([&] { return frame.IsActive(); });

    Choose(frame, menu::kSeeBarlines);
    EXPECT_TRUE(frame.GetMenus().IsChecked(menu::kSeeBarlines));
    EXPECT_TRUE(frame.GetCanvas().GetView().SeeBarlines);

    // The window takes its new size when the canvas is painted next.
    const auto widen = [&](int by) {
        const int before = shown.fits;
        frame.SetSize(frame.GetSize() + wxSize(by, 0));
        WaitFor([&] {
            return frame.GetCanvas().GetWindow()->GetWidth() == frame.GetCanvas().GetClientSize().x - Canvas::kMargin;
        });
        return shown.fits - before;
    };
    EXPECT_GT(widen(40), 0) << "fitted after the window has changed";
    Choose(frame, menu::kAutoFit);
    EXPECT_FALSE(frame.GetMenus().IsChecked(menu::kAutoFit));
    EXPECT_EQ(widen(40), 0);
    // With fitting off, the window was widened and the pages left as they were. Switching it on
    // again has to catch up with that one size, and no more than once, even after the pending
    // events have run.
    const int unfitted = shown.fits;
    Choose(frame, menu::kAutoFit);
    WaitFor([&] { return shown.fits > unfitted; });
    Settle();
    EXPECT_EQ(shown.fits, unfitted + 1) << "the size it was not fitted to is fitted once auto fit is on again";
    Choose(frame, menu::kAutoFit);
    const int fitted = shown.fits;
    // Item 52 fits on request and without a paint. Automatic fitting is off at this point, so the
    // one extra call can only come from the item.
    Choose(frame, 52);
    EXPECT_EQ(shown.fits, fitted + 1) << "fitted when asked";

    // The media view's controls move the pages.
    frame.GotoPage(3);
    frame.GotoMeasure(5);
    EXPECT_THAT(shown.asked, ElementsAre("page 3", "measure 5"));
}

TEST_F(Frames, OpeningAllPalettesLeavesTheOpenOnesAsTheyAre)
{
    wxVORozodFrame& other = Open(1);
    wxVORozodFrame& frame = Open();
    Choose(frame, 78);
    // Remembered as an address: the palette must be the same object after all are opened, not one
    // that was closed and made anew.
    const Palette* notes = FindPalette(PaletteId::Notes);
    ASSERT_NE(notes, nullptr);
    Choose(frame, 60);
    std::vector<int> opened;
    for (const Palette* palette : OpenPalettes())
        opened.push_back(palette->GetId());
    // The palette opened by hand comes first, then the rest in the order in which they are opened.
    // The numbers match the menu items from 78 to 100, among which there is no 79.
    std::vector<int> order{78};
    for (int id = 80; id <= 97; ++id)
        order.push_back(id);
    order.insert(order.end(), {99, 98, 100});
    EXPECT_EQ(opened, order) << "the pedals open before the strings";
    EXPECT_EQ(FindPalette(PaletteId::Notes), notes);
    for (int id = 78; id <= 100; ++id) {
        EXPECT_TRUE(id == 79 || frame.GetMenus().IsChecked(id)) << id;
        EXPECT_TRUE(id == 79 || other.GetMenus().IsChecked(id)) << id << " in every frame";
    }
}

TEST_F(Frames, AnImageWithoutItsPrintViewIsNeitherPrintedNorShownPaged)
{
    struct Pages : BlankPages {
        void Print() override { done.emplace_back("print"); }
        void EditPrintParameters() override { done.emplace_back("parameters"); }
        std::vector<std::string> done;
    };
    auto pages = std::make_unique<Pages>();
    const Pages& shown = *pages;
    ASSERT_TRUE(Main(nullptr, std::move(pages), 0));
    wxVORozodFrame& frame = *Views().GetCurrentFrame();
    // Printing, print parameters and the print view are chosen in turn. None may reach the pages,
    // and the view has to stay the computer view.
    for (const int item : {11, 12, 45})
        Choose(frame, item);
    EXPECT_THAT(shown.done, testing::IsEmpty());
    EXPECT_EQ(frame.GetCanvas().GetView().CurViewKind, ViewKind::Computer);
}

TEST_F(Frames, TheAnalysisItemsGoToTheAnalysisMenuInTheFramesView)
{
    struct Host : EditorHost {
        struct Analysis : FrameMenu {
            // Holds references to the lists of the host. The menu belongs to its frame and may go
            // with it, while the host and what it has written down stay until the end of the test.
            Analysis(std::vector<std::pair<int, int>>& chosen, std::vector<int>& idled) : chosen(chosen), idled(idled)
            {
            }
            wxMenu* CreateMenu() override
            {
                auto* menu = new wxMenu;
                menu->Append(FrameMenu::kFirstId, "first");
                menu->Append(FrameMenu::kLastId, "last");
                return menu;
            }
            void OnCommand(int id) override { chosen.emplace_back(id, CurView().CurPartView); }
            void OnIdle() override { idled.push_back(CurView().CurPartView); }
            std::vector<std::pair<int, int>>& chosen;
            std::vector<int>& idled;
        };
        std::unique_ptr<FrameMenu> MakeAnalysisMenu(wxVORozodFrame&, Package*, Partitura&, int) override
        {
            return std::make_unique<Analysis>(chosen, idled);
        }
        std::vector<std::pair<int, int>> chosen;
        std::vector<int> idled;
    };
    Fresh<Host, EditorHost> host;
    wxVORozodFrame& part = Open(2);
    // Makes the full score current, so that the part noted by the menu shows whether the call was
    // run in the view of its own frame: 2, and not the 0 of the current view.
    Open();
    Choose(part, FrameMenu::kFirstId);
    // The two ends of the range of identifiers, 1000 and 1100. Both have to reach the menu, so
    // neither border may be left out.
    Choose(part, FrameMenu::kLastId);
    EXPECT_THAT(host.chosen, ElementsAre(std::pair{1000, 2}, std::pair{1100, 2}));
    // Idle events may have come while the frames were opening. The list is emptied so that it
    // shows just the one sent here.
    host.idled.clear();
    wxIdleEvent idle;
    part.ProcessWindowEvent(idle);
    EXPECT_THAT(host.idled, ElementsAre(2)) << "the menu's idle call runs in the frame's view too";
    // Asking for more idle time would have the toolkit send idle events without a pause and keep
    // the processor busy.
    EXPECT_FALSE(idle.MoreRequested());
}

// The first frame is placed from the top down to 400 and the second starts at 550, so neither
// covers the other. The second has the keys after opening, and raising the first must give them to
// its canvas and not just to its frame.
TEST_F(Frames, AFrameThatBecomesActiveTakesTheKeys)
{
    m_workspace.SetWindowRect(kScoreWindowName, {0, 0, 800, 400});
    wxVORozodFrame& first = Open();
    m_workspace.SetWindowRect(kScoreWindowName, {790, 550, 800, 400});
    wxVORozodFrame& second = Open(1);
    WaitFor([&] { return second.IsActive() && second.GetCanvas().HasFocus(); });
    first.Raise();
    WaitFor([&] { return first.IsActive(); });
    Settle();
    EXPECT_TRUE(first.GetCanvas().HasFocus());
}

TEST_F(Frames, AClickInAnotherFrameGivesItTheKeys)
{
    m_workspace.SetWindowRect(kScoreWindowName, {0, 0, 800, 400});
    wxVORozodFrame& first = Open();
    m_workspace.SetWindowRect(kScoreWindowName, {790, 550, 800, 400});
    wxVORozodFrame& second = Open(1);
    ASSERT_TRUE(second.IsActive());
    // A real click of the mouse, with no call to raise the frame. It has to do both: hand over the
    // keys and make the view of the full score current.
    Click(first.GetCanvas(), {300, 200});
    WaitFor([&] { return first.IsActive() && first.GetCanvas().HasFocus(); });
    EXPECT_EQ(Views().GetCurrentFrame(), &first);
    EXPECT_EQ(CurView().CurPartView, 0);
}

TEST_F(Frames, ThePointerOverAnotherFrameMakesItsViewCurrentWithoutAClick)
{
    m_workspace.SetWindowRect(kScoreWindowName, {0, 0, 800, 400});
    wxVORozodFrame& full = Open();
    m_workspace.SetWindowRect(kScoreWindowName, {790, 550, 800, 400});
    wxVORozodFrame& part = Open(2);
    ASSERT_EQ(CurView().CurPartView, 2);
    // A command text that moves the pointer into the given frame. A further action can be put on
    // its end, as the loop does with the click of the third button.
    const auto over = [](const wxVORozodFrame& frame) {
        const wxPoint place = frame.GetCanvas().ClientToScreen({300, 200});
        return Format("mousemove %d %d", place.x, place.y);
    };
    // A move, and a press of the right button, as the first event that the other canvas sees.
    for (const auto& [to, action, shown] : {std::tuple{&full, "", 0}, {&part, " click 3", 2}, {&full, "", 0}}) {
        Type(part, over(*to) + action);
        EXPECT_EQ(Views().GetCurrentFrame(), to) << shown;
        EXPECT_EQ(CurView().CurPartView, shown);
        EXPECT_EQ(CurView().PartWindowActive(), shown != 0);
        EXPECT_EQ(&CurWindow(), to->GetCanvas().GetWindow());
    }
}

TEST_F(Frames, ALyricEditorClosesWithItsFrame)
{
    wxVORozodFrame& frame = Open();
    LyricFrame& editor = frame.GetLyricEditor();
    ASSERT_NE(FindTopWindow("lyric_editor"), nullptr);
    EXPECT_EQ(&frame.GetLyricEditor(), &editor) << "the open one is brought forward";
    Choose(frame, 15);
    // Closed windows are deleted a little later. The pending events have to run before the lookup
    // by name can show that the editor is gone.
    Settle();
    EXPECT_EQ(FindTopWindow("lyric_editor"), nullptr);
}

TEST_F(Frames, AnEditInAPartRefreshesTheViewsOfThatPartAndOfTheFullScore)
{
    Open(1);
    Open(2);
    Open();
    wxVORozodFrame& editing = Open(2);
    Settle();
    // Read directly after the refresh, before a paint can clear the flags. The frames show part 1,
    // part 2, the full score and part 2 again, the last being the one edited in.
    std::vector<bool> refreshed;
    editing.GetCanvas().RunForUser([] { Views().RefreshViews(2); });
    for (const wxVORozodFrame* frame : Views().GetFrames())
        refreshed.push_back(frame->GetCanvas().GetWindow()->NeedsLayout());
    EXPECT_THAT(refreshed, ElementsAre(false, true, true, false))
        << "part 1 and the view edited in are left as they are";
}

TEST_F(Frames, AGaugeInTheStatusBarShowsProgressAndAnExecutionFixesTheSize)
{
    wxVORozodFrame& frame = Open();
    frame.StartGauge(80, "Reading pages");
    // Looked for by name below the status bar and cast, so that a null pointer means either that
    // there is no such window or that it is no gauge.
    const auto* gauge = dynamic_cast<wxGauge*>(wxWindow::FindWindowByName("gauge", frame.GetStatusBar()));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetRange(), 80);
    EXPECT_EQ(gauge->GetPosition(), wxPoint(100, 5));
    EXPECT_EQ(gauge->GetSize(), wxSize(200, 15));
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(0), "Reading pages");
    frame.SetGauge(30, "Page 3");
    WindowDriver(frame).Look("gauge_in_status_bar");
    EXPECT_EQ(gauge->GetValue(), 30);
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(0), "Page 3");
    // Takes the gauge and its text away together. The pointer from above leads nowhere after this,
    // so the next check searches by name again.
    frame.EndGauge();
    EXPECT_EQ(wxWindow::FindWindowByName("gauge", frame.GetStatusBar()), nullptr);
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(0), "");

    // Fixes the size by setting both limits to the present one. The default size as a limit, after
    // unlocking, means no limit to the toolkit.
    frame.LockSize();
    EXPECT_EQ(frame.GetMinSize(), frame.GetSize());
    EXPECT_EQ(frame.GetMaxSize(), frame.GetSize());
    frame.UnlockSize();
    EXPECT_EQ(frame.GetMinSize(), wxDefaultSize);
    EXPECT_EQ(frame.GetMaxSize(), wxDefaultSize);
}

TEST_F(Frames, ADockedFrameLocksItsSizeByTheMediaViewsGrip)
{
    struct Grip : DockingHost {
        void EnableResizeGrip(bool enabled) override { states.push_back(enabled); }
        std::vector<bool> states;
    };
    Fresh<Grip, EditorHost> host;
    ASSERT_TRUE(OpenSymbolicView(nullptr, 0));
    wxVORozodFrame& docked = *Views().GetCurrentFrame();
    ASSERT_TRUE(docked.IsDocked());
    // The limit that the frame has before the locking. In a docked frame only the host's grip is
    // switched off and on, and this value must be untouched.
    const wxSize least = docked.GetMinSize();
    docked.LockSize();
    docked.UnlockSize();
    EXPECT_THAT(host.states, ElementsAre(false, true));
    EXPECT_EQ(docked.GetMinSize(), least) << "the frame itself keeps its limits";
    docked.StartGauge(10, "Reading");
    EXPECT_EQ(docked.GetStatusBar(), nullptr) << "without a status bar there is no gauge";
    docked.EndGauge();
}

TEST_F(Frames, TheChangesListFollowsTheLogAndUndoesAfterAPartViewHasClosed)
{
    // Opened and closed first, so that the changes list has to work with what is left after a
    // part's view has gone.
    Open(1).Close();
    wxVORozodFrame& frame = Open();
    Choose(frame, 29);
    const WindowDriver list(*FindTopWindow("changes"));
    auto& lines = static_cast<wxListView&>(list.Control("listbox14"));
    // Undo with nothing chosen, on an empty list. It gives the first of the five messages
    // collected at the end.
    list.Click("button28");

    PressPaletteButton(PaletteId::Notes, 4);
    const wxPoint pixel = PointAtEnd(frame, Measure(1, 2), 3);
    CurWindow().LeftDown({pixel.x, frame.GetCanvas().GetImage().FlipY(pixel.y)});
    ASSERT_EQ(lines.GetItemCount(), 1);
    EXPECT_THAT(FromWx(lines.GetItemText(0)), testing::StartsWith(" X--LI-- Insertion Quarter note"));

    lines.Select(0);
    // Find colours the symbol red while its change stands. After the change has been undone the
    // same button reports yellow instead, which is the last message of the list.
    list.Click("button22");
    Choose(frame, 30);
    EXPECT_TRUE(Figures(1, 2).empty());
    EXPECT_EQ(lines.GetItemTextColour(0), *wxRED);
    EXPECT_EQ(lines.GetSelectedItemCount(), 0) << "the list was filled anew";
    // The selection went when the list was filled anew, so this Undo asks for a command again.
    // With the line chosen once more, the next one answers that the change has been undone
    // already.
    list.Click("button28");
    lines.Select(0);
    list.Click("button28");
    list.Click("button22");
    EXPECT_THAT(m_prompts.messages,
                ElementsAre("Select a Command", "The symbol is highlight in red", "Select a Command", "ALREADY DONE",
                            "The symbol is highlight in yellow"));
    list.Look("changes_list");
}

TEST_F(Frames, TheChangesListAnswersEachButtonAndShowsAnEntryWhole)
{
    wxVORozodFrame& frame = Open();
    Choose(frame, 29);
    const WindowDriver list(*FindTopWindow("changes"));
    EXPECT_EQ(list.Title(), "Changes List");
    std::vector<std::string> buttons;
    for (const char* button : {"button20", "button28", "button22", "button29", "button23", "button1", "button2"})
        buttons.push_back(list.Value(button));
    EXPECT_THAT(buttons, ElementsAre("Undo Last", "Undo", "Find", "Dependencies", "Filter", "?", "Close"));
    auto& lines = static_cast<wxListView&>(list.Control("listbox14"));
    EXPECT_EQ(lines.GetItemCount(), 0);
    for (const char* button : {"button28", "button29", "button22", "button23", "button1"})
        list.Click(button);
    // The Find button's message ends in a full stop and those of Undo and Dependencies do not, so
    // each button can be told by its own text.
    EXPECT_THAT(m_prompts.messages, ElementsAre("Select a Command", "Select a Command", "Select a Command.",
                                                "Not yet implemented", "Not yet implemented"));
    EXPECT_EQ(m_prompts.captions.back(), "Help");

    PressPaletteButton(PaletteId::Notes, 4);
    const wxPoint pixel = PointAtEnd(frame, Measure(1, 2), 3);
    CurWindow().LeftDown({pixel.x, frame.GetCanvas().GetImage().FlipY(pixel.y)});
    ASSERT_EQ(lines.GetItemCount(), 1);
    lines.Select(0);
    list.Click("button29");
    EXPECT_EQ(lines.GetItemTextColour(0), wxColour(0, 225, 0));
    EXPECT_TRUE(lines.IsSelected(0)) << "selected again after the list was filled anew";

    m_prompts.messages.clear();
    // An event as a double click on a line would send it. The index has to be set by hand, since
    // the handler goes by it to find the entry.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, lines.GetId());
    activated.SetEventObject(&lines);
    activated.m_itemIndex = 0;
    lines.GetEventHandler()->ProcessEvent(activated);
    ASSERT_EQ(m_prompts.messages.size(), 1U);
    EXPECT_EQ(m_prompts.messages[0], Log().GetEntries().at(0).Dump());
    EXPECT_EQ(m_prompts.captions.back(), "Complete Symbolic Command Received");

    Choose(frame, 29);
    int open = 0;
    // Counts the shown windows of that name among all top-level ones. Choosing the item again must
    // bring up the open list and not a second one.
    for (wxWindow* window : wxTopLevelWindows)
        open += window->IsShown() && window->GetName() == "changes";
    EXPECT_EQ(open, 1);
    EXPECT_EQ(lines.GetItemCount(), 1);
    list.Click("button20");
    EXPECT_EQ(lines.GetItemTextColour(0), *wxRED) << "undone by Undo Last";
    list.Click("button2");
    Settle();

    // A cleared log empties the list, which stays open; a change while it is hidden closes it.
    Choose(frame, 29);
    ASSERT_TRUE(FindTopWindow("changes"));
    Log().Clear();
    Settle();
    ASSERT_TRUE(FindTopWindow("changes"));
    EXPECT_EQ(static_cast<wxListView&>(WindowDriver(*FindTopWindow("changes")).Control("listbox14")).GetItemCount(), 0);
    m_prompts.messages.clear();
    WindowDriver(*FindTopWindow("changes")).Click("button22");
    EXPECT_THAT(m_prompts.messages, ElementsAre("Can't Find Object."))
        << "the first entry is chosen, and there is none";
    // A hidden list is not filled but closed by the next refresh. Choosing the item after that
    // makes a new one, and the count below, which takes hidden windows too, must still be one.
    FindTopWindow("changes")->Hide();
    RefreshChangesList();
    Settle();
    Choose(frame, 29);
    open = 0;
    for (wxWindow* window : wxTopLevelWindows)
        open += window->GetName() == "changes";
    EXPECT_EQ(open, 1) << "the hidden one is gone";
}

TEST_F(Frames, AFrameThatADialogDrawsIntoStaysTheCurrentOneUntilTheDialogIsDone)
{
    wxVORozodFrame& full = Open(0);
    wxVORozodFrame& part = Open(1);
    ASSERT_EQ(&CurFrame(), &part);
    // Sends the activation that the window system would send when the user goes to that frame,
    // without depending on when the window manager does so.
    const auto activate = [](wxVORozodFrame& frame) {
        wxActivateEvent event(wxEVT_ACTIVATE, true, frame.GetId());
        event.SetEventObject(&frame);
        frame.GetEventHandler()->ProcessEvent(event);
    };
    // Makes the frame current and holds it there. Activating another frame changes nothing until
    // the matching call lets go.
    full.OpenCanvasDC();
    EXPECT_EQ(&CurFrame(), &full);
    EXPECT_EQ(CurView().CurPartView, 0);
    EXPECT_EQ(CurView().CurWindow.Get(), &full);
    activate(part);
    EXPECT_EQ(&CurFrame(), &full) << "while the dialog draws";
    full.CloseCanvasDC();
    // One call too many, on purpose: it has to be without effect, and the next activation must
    // work as usual.
    full.CloseCanvasDC();
    activate(part);
    EXPECT_EQ(&CurFrame(), &part);
    EXPECT_EQ(CurView().CurPartView, 1);
}

TEST_F(Frames, TheEditorsStartMakesItsReadiestDialogsAvailableOnce)
{
    // A run without any stage behind it. The fixture has been through the start already, and a
    // stage does nothing the second time, so the registry would stay empty.
    EditorRun run;
    const Provide<EditorRun> fresh(run);
    DialogTexts texts;
    const Provide<DialogTexts> registry(texts);
    InitEditor(EditorStage::Start);
    EXPECT_THAT(texts.names, ElementsAre("dmetronome", "ETTdialog", "jump", "JMPBattuta", "Midi", "jumpinexec", "Label",
                                         "giustificazione", "changes", "Tabl_Dial", "cwparameters", "debugruska"));
}

TEST_F(Frames, TheChangesListIsNotShownBeforeTheEditorsStart)
{
    wxVORozodFrame& frame = Open();
    // An empty register, as before the start has filled it. The frame was opened while the
    // fixture's own one was in place.
    DialogTexts none;
    const Provide<DialogTexts> beforeTheStart(none);
    m_prompts.messages.clear();
    m_prompts.captions.clear();
    m_prompts.alone.clear();
    // Tries both ways to the list, the menu item and the direct call. Each gives the same message,
    // and neither opens a window.
    Choose(frame, 29);
    EXPECT_FALSE(FindTopWindow("changes"));
    EXPECT_FALSE(ShowChangesList("Changes List"));
    EXPECT_THAT(m_prompts.messages, ElementsAre("Error loading resources!", "Error loading resources!"));
    EXPECT_THAT(m_prompts.captions, testing::Each("Error!"));
    EXPECT_THAT(m_prompts.alone, ElementsAre(false, false)) << "the box opens over the palette window";
}

TEST_F(Frames, TheChangesListMarksWhatHangsOnAnEntryAndTellsWhenItsMeasureIsGone)
{
    wxVORozodFrame& frame = Open();
    Choose(frame, 29);
    const WindowDriver list(*FindTopWindow("changes"));
    auto& lines = static_cast<wxListView&>(list.Control("listbox14"));
    PressPaletteButton(PaletteId::Notes, 4);
    const wxPoint pixel = PointAtEnd(frame, Measure(1, 2), 3);
    CurWindow().LeftDown({pixel.x, frame.GetCanvas().GetImage().FlipY(pixel.y)});
    // An accent on the note that was put in.
    EditCommand accent = Log().GetEntries().at(0).command;
    accent.CommandId = Cmd::Accento;
    Log().Add(0, {}, accent, {}, {}, false, false);
    ASSERT_EQ(lines.GetItemCount(), 2);
    lines.Select(0);
    list.Click("button29");
    // The entry that was chosen and the one that hangs on it get two slightly different greens, 0
    // and 25 in their red share.
    EXPECT_EQ(lines.GetItemTextColour(0), wxColour(0, 225, 0));
    EXPECT_EQ(lines.GetItemTextColour(1), wxColour(25, 225, 0));

    // A change in a measure that the score no longer has.
    EditCommand lost = Log().GetEntries().at(0).command;
    // A measure number that the score does not have, as if the measure had been deleted since.
    // Find must report this and not search on.
    lost.Path1.measure = static_cast<MeasureKey>(999);
    Log().Add(0, {}, lost, {}, {}, false, false);
    lines.Select(2);
    list.Click("button22");
    EXPECT_THAT(m_prompts.messages, ElementsAre("Can't Find Object."));
}

TEST_F(Frames, TheEditorStartsInStagesThatEachRunOnceAndKnowsWhenAViewHasOpened)
{
    // A reference to the live bits, so each later comparison sees the present state. The lowest
    // bit, on the right, stands for the start, which the fixture has run; opening a score and
    // leaving add the second and the third.
    std::bitset<3>& done = Use<EditorRun>().stagesDone;
    EXPECT_EQ(done, std::bitset<3>("001"));
    // The start reads numbers the same everywhere and shows only errors and worse.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // Two reports of different weight. The first is held back by the threshold that the start
    // sets, and the second comes through, which marks the border from both sides.
    ReportError(ErrorArea::General, "EC_CMD_FAULT", "KeboMenu", "Test()");
    EXPECT_TRUE(m_prompts.messages.empty()) << "a warning";
    ReportError(ErrorArea::General, "EC_DRAWAREA_FAULT", "KeboMenu", "Test()");
    EXPECT_EQ(m_prompts.messages.size(), 1U) << "an error";
    m_prompts.messages.clear();
    EXPECT_FALSE(ScoreViewOpened());
    InitEditor(EditorStage::OpenScore);
    Open();
    EXPECT_TRUE(ScoreViewOpened());
    EXPECT_EQ(done, std::bitset<3>("011"));

    struct : Package {
        bool PrepareFolder(std::string_view) override { return true; }
    } package;
    Views().SetPackage(&package);
    InitEditor(EditorStage::Exit);
    EXPECT_EQ(Views().GetPackage(), nullptr);
    EXPECT_EQ(done, std::bitset<3>("111"));
    // The package is set again after the exit stage has cleared it. As this stage is done already,
    // the second call does nothing and the package stays.
    Views().SetPackage(&package);
    InitEditor(EditorStage::Exit);
    EXPECT_EQ(Views().GetPackage(), &package);
    // The package is a local object. The view manager must not keep a pointer to it beyond the end
    // of the test.
    Views().SetPackage(nullptr);

    NotifyPartAdded(1, "partName");
    EXPECT_THAT(m_prompts.messages, ElementsAre("TDFPartAdded"));
}

TEST_F(Frames, ClosingTheEditorClosesEveryFrameAndForgetsThePackageUntilTheNextScoreOpens)
{
    struct : Package {
        bool PrepareFolder(std::string_view) override { return true; }
    } package;
    ASSERT_TRUE(OpenSymbolicView(&package, 1));
    Open();
    // Says whether the editor has closed. The frames themselves go with the pending events, so
    // these are let through before the lists are looked at.
    EXPECT_TRUE(CloseEditor());
    Settle();
    EXPECT_TRUE(Views().GetFrames().empty());
    EXPECT_EQ(Views().GetPackage(), nullptr);
    EXPECT_EQ(Views().GetCurrentFrame(), nullptr);
    InitEditor(EditorStage::OpenScore);
    Open(2);
    EXPECT_EQ(Views().GetFrames().size(), 1U);
}

TEST_F(Frames, EveryOpenViewShowsAndHidesThePointerMarkerAndLosesThePalettesTogether)
{
    wxVORozodFrame& full = Open();
    wxVORozodFrame& part = Open(1);
    Choose(full, 78);
    ASSERT_NE(FindPalette(PaletteId::Notes), nullptr);
    const std::vector<wxVORozodFrame*> frames{&full, &part};
    const auto marked = [&] {
        std::vector<bool> on;
        for (const wxVORozodFrame* frame : frames)
            on.push_back(frame->GetCanvas().GetWindow()->IsMarkerOn());
        return on;
    };
    Views().HighlightOnAll();
    EXPECT_THAT(marked(), ElementsAre(true, true));
    Views().HighlightOffAll();
    EXPECT_THAT(marked(), ElementsAre(false, false));

    for (const wxVORozodFrame* frame : frames)
        EXPECT_TRUE(frame->GetMenus().IsChecked(78));
    // Called while both frames are open. The other way to the same end, closing the last frame,
    // could not show that the menu marks are taken back.
    Views().ClosePalettes();
    EXPECT_TRUE(OpenPalettes().empty());
    for (const wxVORozodFrame* frame : frames)
        EXPECT_FALSE(frame->GetMenus().IsChecked(78)) << "unchecked while the frames stay open";
    EXPECT_EQ(Views().GetFrames().size(), 2U);

    Views().CloseAll();
    Settle();
    EXPECT_TRUE(Views().GetFrames().empty());
    EXPECT_EQ(Views().GetCurrentFrame(), nullptr);
    // With no frame left there must be no current score window either, or later code would work on
    // a window that no longer exists.
    EXPECT_FALSE(CurView().CurScrObject) << "no score window is current";
}

TEST_F(Frames, TheLogOpensItsChangesListOnceAndClosesIt)
{
    Open();
    const auto countOpen = [] {
        int open = 0;
        // A window that is being taken down can still be in the toolkit's list. It is counted only
        // if it also answers as open.
        for (wxWindow* window : wxTopLevelWindows)
            open += window->GetName() == "changes" && WindowDriver(*window).IsOpen();
        return open;
    };
    Log().ShowChanges("Edits");
    Log().ShowChanges("Edits");
    Settle();
    ASSERT_EQ(countOpen(), 1);
    EXPECT_EQ(WindowDriver(*FindTopWindow("changes")).Title(), "Edits");
    Log().CloseChanges();
    Settle();
    EXPECT_EQ(countOpen(), 0);
    // A second closing, with no list open, must pass without effect.
    Log().CloseChanges();

    // Each showing fills the list again, under the busy cursor.
    m_prompts.busyCursors = 0;
    EXPECT_TRUE(ShowChangesList("Edits"));
    EXPECT_TRUE(ShowChangesList("Edits"));
    Settle();
    EXPECT_EQ(countOpen(), 1);
    EXPECT_EQ(m_prompts.busyCursors, 2);
    CloseChangesList();
    Settle();
    EXPECT_EQ(countOpen(), 0);

    // Closing the editor, as closing the package does, empties the log and closes its list.
    Log().ShowChanges("Changes List");
    Log().Add(0, {}, EditCommand{.CommandId = Cmd::Staccato}, {}, {}, false, false);
    // Chooses the entry so that there is a selection to lose. Closing the editor has to empty the
    // log and set the selection back to -1; a number left over would point at an entry that is
    // gone.
    Log().SetSelected(0);
    Settle();
    ASSERT_EQ(countOpen(), 1);
    EXPECT_TRUE(CloseEditor());
    Settle();
    EXPECT_EQ(countOpen(), 0);
    EXPECT_EQ(Log().Count(), 0U);
    EXPECT_EQ(Log().GetSelected(), -1);
}

TEST_F(Frames, AWindowNamesItsLabelsAndTheirMeasuresAndAsksBeforeCompiling)
{
    Measure(1, 3).SetSign(MeasureSlot::Label, std::make_unique<Riferimento>(Kind::Lettera, "B"));
    Measure(1, 6).SetSign(MeasureSlot::Label, std::make_unique<Riferimento>(Kind::Lettera, "C"));
    const KeboWindow& window = *Open().GetCanvas().GetWindow();
    EXPECT_EQ(window.GetLabelCount(), 2);
    EXPECT_EQ(window.GetLabelAt(0), 'B');
    EXPECT_EQ(window.GetLabelAt(1), 'C');
    // There are two labels, so index 2 is one past the last and gives 255 instead of a letter. A
    // letter that no measure carries gives measure 0 further down, as measures count from 1.
    EXPECT_EQ(window.GetLabelAt(2), 255);
    EXPECT_EQ(window.GetLabelMeasure('C'), 6);
    EXPECT_EQ(window.GetLabelMeasure('D'), 0);

    // The answers are used up in turn, one for each question. The wording changes with the state:
    // a changed score is simply asked about, while a compiled one is said not to need it.
    m_prompts.answers = {Answer::Yes, Answer::No};
    EXPECT_TRUE(window.AskCompile());
    m_session.compileState = ScoreSession::CompileState::Compiled;
    EXPECT_FALSE(window.AskCompile());
    EXPECT_THAT(m_prompts.messages, ElementsAre("Compile?", "Score doesn't need to be compiled. Compile anyway?"));
    EXPECT_EQ(m_prompts.captions.back(), " Compiling");
}

// Files number measures as they please, from 10 here; a measure put in later takes the next free number.
TEST_F(Frames, LabelsAndJumpsGoByTheNumbersThatTheFilesGiveTheMeasures)
{
    ListaBattute& measures = m_score.parts.GetFirst()->GetMeasures();
    // The part is built again with eight measures that carry the numbers 10 to 17. The label B
    // sits on the third, so its measure is given as 12 and not as 3.
    measures.DeleteAllBattute();
    for (int number = 10; number < 18; ++number)
        measures.Append(std::make_unique<Battuta>(), static_cast<MeasureKey>(number));
    Measure(1, 3).SetSign(MeasureSlot::Label, std::make_unique<Riferimento>(Kind::Lettera, "B"));
    Measure(2, 2).SetSign(MeasureSlot::Label, std::make_unique<Riferimento>(Kind::Lettera, "Z"));
    const KeboWindow& window = *Open().GetCanvas().GetWindow();
    EXPECT_EQ(window.GetLabelMeasure('B'), 12);
    m_prompts.messages.clear();
    m_errors.SetThreshold(Severity::Debug);
    // The label Z is on the second measure of part 2, whose number the first part does not know.
    // The result is 0, with a report that is seen only because the threshold was lowered.
    EXPECT_EQ(window.GetLabelMeasure('Z'), 0) << "the first part has no measure 2";
    EXPECT_THAT(m_prompts.messages, ElementsAre(testing::HasSubstr("GetBattEtichetta()")));

    struct Jumps : EditorDialogs {
        std::vector<Label> offered;
        EditorDialogs::Jump answer = Move::GotoStart;
        std::optional<Jump> RunJumpDlg(const std::vector<Label>& labels, int) override
        {
            offered = labels;
            return answer;
        }
    };
    Fresh<Jumps, EditorDialogs> jumps;
    // The new measure goes in at the second place and takes 18, the next free number. The order is
    // now 10, 18, 11, 12, 13 and so on.
    measures.AddBattuta(2);
    ASSERT_EQ(Measure(1, 4).Key(), MeasureKey{12});
    // Number 12 stands fourth now, and 18 second. Number 3 belongs to no measure and leads to the
    // first. Looking for a measure by its place instead of its number would go wrong for each of
    // these.
    for (const auto& [number, first] : {std::pair(12, 4), {13, 5}, {11, 3}, {18, 2}, {3, 1}, {16, 8}}) {
        jumps.answer = number;
        // Set to a measure that none of the jumps leads to, so that a jump without effect would
        // show.
        m_score.range->first = 6;
        CurWindow().JumpDialog();
        EXPECT_EQ(m_score.range->first, first) << number;
    }
    ASSERT_FALSE(jumps.offered.empty());
    EXPECT_EQ(jumps.offered[0].letter, 'B');
    EXPECT_EQ(jumps.offered[0].measure, 12);
}

TEST_F(Frames, TheLetterChosenForALabelWaitsForTheMeasureThatIsClicked)
{
    Measure(1, 1).SetSign(MeasureSlot::Label, std::make_unique<Riferimento>(Kind::Lettera, "B"));
    KeboWindow& window = *Open().GetCanvas().GetWindow();
    struct Labels : EditorDialogs {
        std::string offered;
        std::optional<std::string> answer;
        std::optional<std::string> RunLabelDlg(std::string_view letters) override
        {
            offered = letters;
            return answer;
        }
    };
    Fresh<Labels, EditorDialogs> labels;
    // The answer is still empty, which means cancelled. The letters in use are offered all the
    // same, but no command may be armed.
    window.LabelsDialog();
    EXPECT_EQ(labels.offered, "B");
    EXPECT_NE(window.GetScore().GetCommand().CommandId, Cmd::Label) << "nothing is armed when the user cancels";
    labels.answer = "C";
    window.LabelsDialog();
    // The armed command is compared through its numbers: the kind of selection and of object must
    // hold the values expected of a label on a measure. The letter travels along as text until a
    // measure is clicked.
    const EditCommand& armed = window.GetScore().GetCommand();
    EXPECT_EQ(static_cast<int>(armed.CommandId), 96);
    EXPECT_EQ(static_cast<int>(armed.SelectionType), 6);
    EXPECT_EQ(static_cast<int>(armed.SelObjType), 2);
    EXPECT_EQ(armed.Text, "C");
}

TEST_F(Frames, APressOrReleaseOutsideTheWindowIsNotTakenAndTheCommandStaysPending)
{
    wxVORozodCanvas& canvas = Open().GetCanvas();
    KeboWindow& window = *canvas.GetWindow();
    ASSERT_GT(window.GetWidth(), 10);
    // Outside the window and what its image shows of the score.
    const int width = std::max(window.GetWidth(), canvas.GetImage().GetWidth() - Canvas::kMargin);
    const int height = std::max(window.GetHeight(), canvas.GetImage().GetHeight() - Canvas::kMargin);
    // One point beyond each of the four sides. Both a press with a note pending and a release with
    // a band armed are tried at each of them.
    for (const GPoint outside : {GPoint{-1, 5}, GPoint{5, -1}, GPoint{width + 1, 5}, GPoint{5, height + 1}}) {
        window.SendCommand({.CommandId = Cmd::FirstNote + 2, .SelectionType = SelectionType::Insertion});
        EXPECT_FALSE(window.LeftDown(outside)) << outside.x << "," << outside.y;
        EXPECT_EQ(window.GetCommand().CommandId, Cmd::FirstNote + 2);
        window.SendCommand({.CommandId = Cmd::Delete, .SelectionType = SelectionType::Rectangle});
        GetMouse().ArmBand();
        EXPECT_EQ(window.LeftUp(outside), 0) << outside.x << "," << outside.y;
        EXPECT_EQ(GetMouse().GetMode(), Mouse::Mode::BandArmed) << "the band is the next object's to end";
        GetMouse().ResetMode();
    }
}

TEST_F(Frames, OnlyACommandThatWantsARectangleKeepsABandThatWasLeftOpen)
{
    KeboWindow& window = *Open().GetCanvas().GetWindow();
    const GPoint inside{window.GetWidth() / 2, window.GetHeight() / 2};
    for (const SelectionType type : {SelectionType::Rectangle, SelectionType::Symbol, SelectionType::Insertion}) {
        window.SendCommand({.CommandId = Cmd::Beam, .SelectionType = SelectionType::Rectangle});
        GetMouse().ArmBand();  // as a release outside the window leaves it
        // A second command after the band was left open. If it wants a rectangle too, the band
        // stays armed; for the other two kinds of selection it is dropped at once.
        window.SendCommand({.CommandId = Cmd::Beam, .SelectionType = type});
        EXPECT_EQ(GetMouse().GetMode(), type == SelectionType::Rectangle ? Mouse::Mode::BandArmed : Mouse::Mode::None)
            << static_cast<int>(type);
        // The press shows the consequence: only a band that is still armed is opened by it. A
        // leftover one would otherwise start a rectangle for a command that expects a single
        // symbol or a place.
        window.LeftDown(inside);
        EXPECT_EQ(GetMouse().GetMode() == Mouse::Mode::BandOpen, type == SelectionType::Rectangle)
            << static_cast<int>(type);
        GetMouse().ResetMode();
    }
}

TEST_F(Frames, OnlyANewSizeMarksTheWindowForLayout)
{
    KeboWindow& window = *Open().GetCanvas().GetWindow();
    const int width = window.GetWidth();
    const int height = window.GetHeight();
    // Clears the mark that the opening may have left, so that the flags read afterwards come from
    // Resize alone.
    window.Layout();
    EXPECT_FALSE(window.Resize(width, height));
    EXPECT_FALSE(window.NeedsLayout());
    EXPECT_TRUE(window.Resize(width, height + 10));
    EXPECT_TRUE(window.NeedsLayout());
    EXPECT_EQ(window.GetHeight(), height + 10);
}

TEST_F(Frames, HidingThePointerMarkerSaysWhetherItWasShown)
{
    KeboWindow& window = *Open().GetCanvas().GetWindow();
    window.MarkerOn();
    EXPECT_TRUE(window.MarkerOff());
    // The second call finds the marker hidden already and says so. A caller can use the answer to
    // show the marker again only if it was there before.
    EXPECT_FALSE(window.MarkerOff());
}

// Measures the waiting without a splash first, then looks at the splash in detail, and last tries
// the two ways in which it goes: by a call and by its own timer.
TEST_F(Frames, TheSplashStaysUntilItIsClosedOrItsTimeIsUp)
{
    // Without a splash the closing still waits the time asked for.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(CloseWelcome(1), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    EXPECT_TRUE(ShowWelcome());
    wxWindow* welcome = FindTopWindow("welcome");
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(CurWelcome(), welcome);
    EXPECT_TRUE(welcome->HasFlag(wxBORDER_RAISED));
    EXPECT_EQ(welcome->GetClientSize(), wxSize(437, 300));
    EXPECT_FALSE(welcome->HasFlag(wxCAPTION));
    EXPECT_EQ(welcome->GetId(), 1999);
    EXPECT_EQ(welcome->GetLabel(), "welcome");
    // The picture is the first child and the text the last. Both are cast, so a different kind of
    // control would end the test before it is used.
    const auto* picture = dynamic_cast<wxStaticBitmap*>(welcome->GetChildren().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetRect(), wxRect(5, 5, 424, 290));
    const auto* version = dynamic_cast<wxStaticText*>(welcome->GetChildren().back());
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(FromWx(version->GetLabel()), "REVARIZEVE Editor ver:8.7a, Jan  3 2005");
    EXPECT_TRUE(version->HasFlag(wxALIGN_CENTRE_HORIZONTAL) && version->HasFlag(wxST_NO_AUTORESIZE));
    EXPECT_EQ(version->GetFont().GetPointSize(), 12);
    EXPECT_EQ(version->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(version->GetFont().GetFamily(), wxFONTFAMILY_ROMAN);
    EXPECT_EQ(version->GetBackgroundColour(), *wxWHITE);
    EXPECT_EQ(version->GetRect().GetLeft(), 20);
    EXPECT_EQ(version->GetRect().width, 400);
    // The middle of the text is compared, not its top, so the check does not depend on the height
    // that the font gives it.
    EXPECT_EQ(version->GetRect().y + version->GetRect().height / 2, 250 + 9);
    WindowDriver(*welcome).Look("welcome");
    // Shown for no time, it has no timer of its own to close it.
    for (int round = 0; round < 12; ++round) {
        wxMilliSleep(100);
        Settle();
    }
    EXPECT_EQ(CurWelcome(), welcome);
    EXPECT_EQ(CloseWelcome(), 1);
    EXPECT_EQ(FindTopWindow("welcome"), nullptr);
    EXPECT_EQ(CurWelcome(), nullptr);

    // One shown for a second goes by itself; a later closing finds none.
    ShowWelcome(1);
    ASSERT_NE(CurWelcome(), nullptr);
    WaitFor([] { return !FindTopWindow("welcome"); });
    EXPECT_EQ(CurWelcome(), nullptr);
    // There is nothing left to close and no time to wait. The call still returns 1, as it did at
    // the start of the test.
    EXPECT_EQ(CloseWelcome(0), 1);
}

TEST_F(Frames, CopiesEachAnalysisFontThatTheFontsFolderLacksAndNamesOneThatCannotBeCopied)
{
    const Path program = GetTempDir() / "analysis-program";
    const Path fonts = GetTempDir() / "analysis-fonts";
    // One situation on disk: the fonts that come with the program, those in the fonts folder
    // already, and the messages that must follow. A font is missed only when neither place has it.
    struct Case {
        std::vector<const char*> inProgram;
        std::vector<const char*> installed;
        std::vector<std::string> messages;
    };
    const std::string la = "Problems installing font LA for music Analyser!";
    const std::string rhythm = "Problems installing font Rhythm for music Analyser!";
    // In the fourth case Rhythm is in both places and needs nothing, while LA is in neither and is
    // named. In the last case both are missing and LA is named first.
    const Case cases[] = {
        {{}, {"la______.ttf", "Rhythm.ttf"}, {}},
        {{"la______.ttf", "Rhythm.ttf"}, {}, {}},
        {{"la______.ttf"}, {}, {rhythm}},
        {{"Rhythm.ttf"}, {"Rhythm.ttf"}, {la}},
        {{}, {}, {la, rhythm}},
    };
    for (const Case& test : cases) {
        // A fonts folder that is not there yet is made.
        std::filesystem::remove_all(program);
        std::filesystem::remove_all(fonts);
        std::filesystem::create_directories(program);
        // The folder is made here only when a case puts something in it. In the others the
        // installation has to make it before it copies.
        if (!test.installed.empty())
            std::filesystem::create_directories(fonts);
        for (const char* file : test.inProgram)
            std::filesystem::copy_file(DataDir() / "font" / file, program / file);
        for (const char* file : test.installed)
            std::filesystem::copy_file(DataDir() / "font" / file, fonts / file);
        m_prompts.messages.clear();
        InstallAnalyserFonts(program, fonts);
        EXPECT_THAT(m_prompts.messages, testing::ElementsAreArray(test.messages)) << test.inProgram.size();
        // Compares the contents and not just the presence of each file, so an empty or cut-off
        // copy would be found too.
        for (const char* file : test.inProgram)
            EXPECT_EQ(ReadFile(fonts / file), ReadFile(DataDir() / "font" / file)) << file << " is copied";
    }
    EXPECT_EQ(m_prompts.captions.back(), "Please contact your supplier");
    std::filesystem::remove_all(program);
    std::filesystem::remove_all(fonts);

    // As the program starts: from the installed data into the desktop's own fonts folder.
    m_prompts.messages.clear();
    InstallAnalyserFonts();
    EXPECT_THAT(m_prompts.messages, testing::IsEmpty());
    for (const char* file : {"la______.ttf", "Rhythm.ttf"})
        EXPECT_EQ(ReadFile(UserDataDir().parent_path() / "fonts" / file), ReadFile(DataDir() / "font" / file)) << file;
}

}  // namespace
}  // namespace partora
