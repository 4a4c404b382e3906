/*
 * Exercises palettes and their buttons, the list that hands out input, score frames and palette
 * windows, back buffers, and the mouse with its box and rubber band. Fixtures put canvases, mice,
 * error managers and window hosts in force through scoped providers, so member order decides
 * set-up and, reversed, teardown. Input is left in the inboxes of the shared Screen() and
 * collected by DispatchEvent; results are read back from canvas pixels, recorded messages and the
 * host's log. Screen() is shared between tests, so one that changes its window size or mouse puts
 * that back before it ends.
 */
#include "base/workspace.h"
#include "core/command_groups.h"
#include "core/error_manager.h"
#include "core/graphics/gscreen.h"
#include "core/screen/lwindow.h"
#include "core/screen/menu.h"
#include "support/recorded_prompts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace partora {
namespace {

using testing::ElementsAre;

// Holds one row palette of four items, item 0 being the handle, inside a list that dispatches to
// it. Tests either call the palette directly or go through Send, Click and Key, which take the
// list's route with its window and view checks.
class Palette : public testing::Test {
protected:
    Palette()
    {
        // The draw area comes first because ComputeSize places the items by direction only for a
        // palette that has one, as the column test below shows.
        m_menu.SetDrawArea(&m_area);
        m_menu.Init(4);
        for (int i = 0; i < 4; ++i)
            SetItem(i, "x", [this, i] { m_clicks.push_back(i); });
        // Item sizes are settled by now, so the total can be worked out. The handle was set up as
        // a square like the others, yet it counts as 12 wide here.
        m_menu.ComputeSize();
    }

    void SetItem(int index, std::string text, Button::Click click)
    {
        m_menu.SetTextItem(index, std::move(text), FontSlot::Text, std::move(click), 0, false, kPaletteButtonColor,
                           Button::kSide, Button::kSide);
    }

    // Item rectangles are in the score's axis, with y counted upward, so this point can go
    // straight to LeftDown and LeftUp. Send turns it over for the window.
    GPoint Over(int item) const { return m_menu.GetItemRect(item).Center(); }

    /// Leaves a button and a place in the screen's inboxes, as the window where they happened does, and dispatches.
    ScrEvent Send(Canvas& area, int bits, GPoint point = {})
    {
        // The canvas in force at dispatch tells the list which window the mouse event belongs to.
        // The guard holds only for this call, so two calls may come from different windows.
        const ViewGuard view({.CurCanvas = &area});
        // The inbox holds window coordinates, with y counted downward. FlipY turns the score's y
        // into the window's, and dispatch turns it back.
        Screen().SetMousePos({point.x, area.FlipY(point.y)});
        Screen().SetMouseButtons(bits);
        return m_list.DispatchEvent();
    }
    void Click(Canvas& area, int from, int to)
    {
        // Press and release are dispatched separately because each dispatch yields one event
        // record. Different items for from and to make a press that is released elsewhere.
        Send(area, MouseBits::kLeftDown, Over(from));
        Send(area, MouseBits::kLeftUp, Over(to));
    }
    bool Key(int key)
    {
        Screen().SetKey(key);
        // Bits of 0 mean no button event, so the answer is that of the key alone.
        return Send(m_area, 0).answer != 0;
    }

    RecordedPrompts m_prompts;
    Mouse m_mouse;
    Provide<Mouse> m_providedMouse{m_mouse};
    Canvas m_area{120, 120};
    // Owns the palette. It is declared after the mouse and the canvas, so the palette is destroyed
    // while both still exist.
    ScrList<Menu> m_list;
    // The reference is taken before ownership moves into the list; the object itself stays where
    // it is. The list must be declared above this member, since the initialiser already inserts
    // into it. Once the list deletes the palette, this reference must not be used.
    Menu& m_menu = [this]() -> Menu& {
        auto menu = std::make_unique<Menu>("Notes", 78, 4, true);
        Menu& added = *menu;
        m_list.InsertEnd(std::move(menu));
        return added;
    }();
    // Item numbers in the order their clicks ran. The clicks capture the fixture, not the palette,
    // so they can still write here after the palette is gone.
    std::vector<int> m_clicks;
};

TEST_F(Palette, IsAsLongAsItsHandleAndItemsInEitherDirection)
{
    // The row is a border of 2, the handle with its gap, and three buttons with theirs: 2 + (12 +
    // 2) + 3 * (25 + 2) = 97. The height is 25 with 2 on either side, 29. A column swaps the two
    // sums.
    EXPECT_EQ(std::pair(m_menu.GetWidth(), m_menu.GetHeight()), std::pair(97, 29));
    m_menu.SetHorizontal(false);
    m_menu.ComputeSize();
    EXPECT_EQ(std::pair(m_menu.GetWidth(), m_menu.GetHeight()), std::pair(29, 97));
    // With y counted upward, the greater y is the higher place, so a column runs downward from
    // item 0 to item 3.
    EXPECT_GT(Over(0).y, Over(3).y) << "the handle is on top";
}

TEST(PaletteDescription, GivesTheTitleTheNumberTheItemsAndTheirDirection)
{
    for (const bool horizontal : {true, false}) {
        const Menu palette("Rests", 80, 3, horizontal);
        EXPECT_EQ(palette.GetTitle(), "Rests");
        EXPECT_EQ(palette.GetId(), 80);
        EXPECT_EQ(palette.GetItemCount(), 3);
        EXPECT_EQ(palette.IsHorizontal(), horizontal);
        EXPECT_EQ(palette.GetPressedItem(), -1);
        EXPECT_EQ(palette.GetChosenItem(), -1);
        // The handle is 12 along the palette and 25 across it, so its extents swap with the
        // direction. For three items in a row the width is 12 + 4 + 2 * 27 = 70 and the height 25
        // + 4 = 29.
        const Extents handle = horizontal ? Extents{.up = 25, .right = 12} : Extents{.up = 12, .right = 25};
        EXPECT_EQ(palette.GetWidth(), handle.right + 4 + (horizontal ? 2 * (Button::kSide + 2) : 0)) << horizontal;
        EXPECT_EQ(palette.GetHeight(), handle.up + 4 + (horizontal ? 0 : 2 * (Button::kSide + 2))) << horizontal;
    }
}

// A palette made as a column already reports the size of a column, but its item corners keep the
// places of a row until ComputeSize runs with a draw area. Code that needs item places has to set
// the area and compute first.
TEST(PaletteDescription, AColumnStandsItsItemsOneAboveTheOtherOnlyOnceItHasAWindow)
{
    Menu column("Rests", 80, 3, false);
    const auto places = [&column] {
        std::vector<std::pair<int, int>> corners;
        for (int item = 0; item < column.GetItemCount(); ++item)
            corners.emplace_back(column.GetItemRect(item).left, column.GetItemRect(item).bottom);
        return corners;
    };
    // Still a row: corners are 25 + 2 = 27 apart, and the handle occupies a full step like any
    // other item.
    EXPECT_THAT(places(), ElementsAre(std::pair(0, 0), std::pair(27, 0), std::pair(54, 0)));
    EXPECT_EQ(std::pair(column.GetWidth(), column.GetHeight()), std::pair(29, 2 + (12 + 2) + 2 * (25 + 2)));
    Canvas area(120, 120);
    column.SetDrawArea(&area);
    column.ComputeSize();
    // Now stacked from the bottom up: the last item at 0, the one before it at 27, and the handle
    // on top at 54.
    EXPECT_THAT(places(), ElementsAre(std::pair(0, 54), std::pair(0, 27), std::pair(0, 0)));
}

TEST(PaletteDescription, APaletteAndItsButtonsAreKnownByTheirKinds)
{
    EXPECT_EQ(ToInt(Menu("Rests", 80, 3, true).GetKind()), 4);
    EXPECT_EQ(ToInt(Button().GetKind()), 3);
    EXPECT_EQ(ToInt(LWindow().GetKind()), 0) << "a window is not numbered";
}

// The breadth across the palette is taken from the last item alone, not from the largest, while
// the length adds up the items' own sizes. The handle's size is set anew for the direction at each
// ComputeSize.
TEST_F(Palette, IsAsBroadAsItsLastItemWithItsHandleAtTheUsualSide)
{
    for (int i = 1; i < 4; ++i)
        m_menu.GetItem(i).SetSize(60, 16);
    m_menu.SetHorizontal(false);
    m_menu.ComputeSize();
    // The breadth is 60 + 4 = 64. The height is 2 + 14 + 3 * 18 = 70, because the items are now 16
    // high and only the handle keeps its 12.
    EXPECT_EQ(std::pair(m_menu.GetWidth(), m_menu.GetHeight()), std::pair(64, 2 + (12 + 2) + 3 * (16 + 2)));
    EXPECT_EQ(std::pair(m_menu.GetItem(0).GetWidth(), m_menu.GetItem(0).GetHeight()), std::pair(25, 12));
    EXPECT_EQ(m_menu.GetItem(1).GetWidth(), 60) << "the items keep their own size";

    m_menu.GetItem(3).SetSize(25, 30);
    m_menu.SetHorizontal(true);
    m_menu.ComputeSize();
    // Items 1 and 2 are still 60 wide and item 3 is 25: 2 + 14 + 124 + 27 = 167. The height
    // follows item 3, 30 + 4 = 34, although the others are only 16 high.
    EXPECT_EQ(std::pair(m_menu.GetWidth(), m_menu.GetHeight()), std::pair(2 + (12 + 2) + 2 * (60 + 2) + 25 + 2, 34));
    EXPECT_EQ(std::pair(m_menu.GetItem(0).GetWidth(), m_menu.GetItem(0).GetHeight()), std::pair(12, 25));
}

TEST_F(Palette, CarriesItsItemsWhereverItIsPlaced)
{
    for (const bool horizontal : {true, false}) {
        m_menu.SetHorizontal(horizontal);
        m_menu.ComputeSize();
        const ViewGuard view({.CurCanvas = &m_area});
        // The offset from the palette's corner is what a move must keep. It is measured anew for
        // each direction, since ComputeSize has just rearranged the items.
        const GPoint before = m_menu.GetItem(1).GetPos() - m_menu.GetPos();
        m_menu.SetPos(nullptr, {10, 20});
        EXPECT_EQ(m_menu.GetItem(1).GetPos() - m_menu.GetPos(), before) << horizontal;
        // The palette's position is its lower left corner. In a row the handle stands there; in a
        // column it is the last item, because the handle is on top.
        EXPECT_EQ(m_menu.GetItem(horizontal ? 0 : 3).GetPos(), (GPoint{10, 20})) << horizontal;
    }
}

// Init with a negative count leaves an empty palette and reports once, and the palette stays
// usable: a later Init with a valid count fills it again.
TEST_F(Palette, ACountOfItemsThatCannotBeHadIsReportedAndLeavesNone)
{
    ErrorManager errors;
    const Provide<ErrorManager> provided(errors);
    // The message texts come from the error files, so they are loaded before a report is provoked
    // and compared.
    ASSERT_TRUE(errors.LoadErrFiles());
    m_menu.Init(-1);
    EXPECT_EQ(m_menu.GetItemCount(), 0);
    EXPECT_THAT(m_prompts.messages,
                ElementsAre(testing::AllOf(testing::HasSubstr("Menu."), testing::HasSubstr("Init"))));
    // With no items there is nothing for a function key to reach, so it has to be declined, not
    // looked up.
    EXPECT_FALSE(m_menu.KeyDown(kKeyF1));
    m_menu.Init(2);
    EXPECT_EQ(m_menu.GetItemCount(), 2);
}

// The pressed item lasts from press to release, and the chosen one is set by a release over the
// same item. In both, -1 stands for no item. Initialising again clears the choice in any case but
// replaces the buttons only if their number changes.
TEST_F(Palette, KnowsWhichItemIsPressedAndWhichWasChosen)
{
    m_menu.LeftDown(Over(2));
    EXPECT_EQ(m_menu.GetPressedItem(), 2);
    m_menu.LeftUp(Over(3));
    // Pressed on 2 and released on 3: the press is used up and nothing is chosen, so the next
    // release needs a press of its own.
    EXPECT_EQ(std::pair(m_menu.GetPressedItem(), m_menu.GetChosenItem()), std::pair(-1, -1));
    m_menu.LeftDown(Over(3));
    EXPECT_TRUE(m_menu.LeftUp(Over(3)));
    EXPECT_EQ(std::pair(m_menu.GetPressedItem(), m_menu.GetChosenItem()), std::pair(-1, 3));
    EXPECT_FALSE(m_menu.LeftUp(Over(3))) << "nothing is pressed";
    EXPECT_THAT(m_clicks, ElementsAre(3));

    m_menu.Init(4);
    EXPECT_EQ(m_menu.GetChosenItem(), -1);
    EXPECT_EQ(m_menu.GetItem(1).GetText(), "x") << "as many items as before are kept";
    // From four items to three the count differs, so the buttons are made anew and their texts are
    // empty.
    m_menu.Init(3);
    EXPECT_EQ(m_menu.GetItem(1).GetText(), "");
}

// Valid indexes run from 0 to 3, so 4 and -1 lie just outside at either end. Setting up such an
// item is passed over in silence, while changing its text is reported.
TEST_F(Palette, AnItemOutsideThePaletteIsNotChangedAndItsNewTextIsReported)
{
    ErrorManager errors;
    const Provide<ErrorManager> provided(errors);
    ASSERT_TRUE(errors.LoadErrFiles());
    SetItem(4, "y", {});
    SetItem(-1, "y", {});
    m_menu.SetDrawItem(4, {}, {}, 0, false, kPaletteButtonColor, 25, 25);
    m_menu.ChangeTextItem(1, "R2");
    EXPECT_EQ(m_menu.GetItem(1).GetText(), "R2");
    EXPECT_TRUE(m_prompts.messages.empty());
    m_menu.ChangeTextItem(4, "R2");
    EXPECT_THAT(m_prompts.messages,
                ElementsAre(testing::AllOf(testing::HasSubstr("ChangeTextItem()"), testing::HasSubstr("Menu"))));
}

TEST_F(Palette, ItemsTakeTheGroupMarkColourAndSizeTheyAreSetUpWith)
{
    // Draws a filled block of two pixels to each side of the centre, so reading the centre pixel
    // alone shows the colour the face was drawn in.
    const Button::DrawFace face = [](const GRect& rect) {
        const GPoint centre = rect.Center();
        Screen().DrawRect(GRect(centre - GPoint{2, 2}, centre + GPoint{2, 2}), true);
    };
    const auto click = [this](int item) { return [this, item] { m_clicks.push_back(item); }; };
    m_menu.SetTextItem(1, " Pizzicato", FontSlot::Text, click(1), 0, true, Color::Red, 25, 25);
    m_menu.SetDrawItem(2, face, click(2), CommandGroups::kNeverEnabled, false, kPaletteButtonColor, 30, 18);
    m_menu.SetDrawItem(3, face, click(3), 5, false, kPaletteButtonColor, 25, 25);
    m_menu.ComputeSize();

    const Button& text = m_menu.GetItem(1);
    EXPECT_EQ(std::pair(text.GetWidth(), text.GetHeight()), std::pair(25, 25)) << "a long text does not widen it";
    EXPECT_TRUE(text.IsMarked());
    EXPECT_EQ(std::pair(m_menu.GetItem(2).GetWidth(), m_menu.GetItem(2).GetHeight()), std::pair(30, 18));
    EXPECT_EQ(m_menu.GetItem(2).GetGroup(), CommandGroups::kNeverEnabled);

    m_menu.Draw();
    const GRect rect = m_menu.GetItemRect(1);
    // Three pixels in from the lower left corner lies past the edge, on the button's own colour,
    // and still clear of the long text.
    EXPECT_EQ(m_area.GetPixel(rect.left + 3, m_area.FlipY(rect.bottom + 3)), ToRgb(Color::Red));
    const auto inkOf = [this](int item) {
        const GPoint centre = Over(item);
        return m_area.GetPixel(centre.x, m_area.FlipY(centre.y));
    };
    // The face asks for no colour of its own, so the button has to choose it before calling the
    // face: light for a group that is never enabled, the drawing colour for group 5.
    EXPECT_EQ(inkOf(2), ToRgb(kLightBevelColor)) << "a button that never reacts is greyed";
    EXPECT_EQ(inkOf(3), ToRgb(kForeColor));

    // Item 2 goes first and leaves no entry, so the record holds 3 and 1 only.
    for (const int item : {2, 3, 1})
        Click(m_area, item, item);
    EXPECT_THAT(m_clicks, ElementsAre(3, 1));
}

TEST_F(Palette, AWordReadsWholeInsideItsButton)
{
    for (const char* word : {"8va", "15ma", " Pizz.", "Anch", " Nam", "VII."}) {
        SetItem(1, word, {});
        m_menu.Draw();
        const GRect rect = m_menu.GetItemRect(1);
        // Columns, counted from the button's left edge, in which some pixel differs from the
        // button's colour. Each column is entered once, at its first such pixel, so the front and
        // back of the list are the word's outermost columns.
        std::vector<int> inked;
        for (int x = rect.left + 1; x < rect.right; ++x) {
            for (int y = rect.bottom + 1; y < rect.top; ++y) {
                if (m_area.GetPixel(x, m_area.FlipY(y)) != ToRgb(kPaletteButtonColor)) {
                    inked.push_back(x - rect.left);
                    break;
                }
            }
        }
        ASSERT_FALSE(inked.empty()) << word;
        EXPECT_GT(inked.front(), 1) << word << ": the word touches the left edge";
        EXPECT_LT(inked.back(), rect.right - rect.left - 1) << word << ": the word touches the right edge";
        // A minimum spread, so that a word cut off to a sliver does not pass merely because it
        // keeps clear of both edges.
        EXPECT_GE(inked.back() - inked.front(), 10) << word;
    }
}

TEST_F(Palette, GlyphsOfAMusicFontStandInTheMiddleOfTheirButtonSideBySide)
{
    // A quarter note, a dotted one with three dots, a fermata.
    for (const char* glyphs : {"q", "Q . . .", "U"}) {
        m_menu.SetTextItem(1, glyphs, FontSlot::Music2, {}, 0, false, kPaletteButtonColor, Button::kSide,
                           Button::kSide);
        m_menu.Draw();
        const GRect rect = m_menu.GetItemRect(1);
        // The bounds start crossed over. If no pixel is found they stay so, and the check that
        // left is not beyond right fails instead of measuring an empty drawing.
        int left = rect.right;
        int right = rect.left;
        // The scan leaves out two pixels at each edge and looks for the drawing colour alone, so
        // that the button's border is not taken for part of a glyph.
        for (int x = rect.left + 2; x < rect.right - 1; ++x) {
            for (int y = rect.bottom + 2; y < rect.top - 1; ++y) {
                if (m_area.GetPixel(x, m_area.FlipY(y)) == ToRgb(kForeColor)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_LE(left, right) << glyphs;
        EXPECT_GT(left, rect.left + 2) << glyphs << ": touches the left edge";
        EXPECT_LT(right, rect.right - 2) << glyphs << ": touches the right edge";
        // The middle of the ink may be one pixel off the button's centre, which leaves room for
        // rounding when the widths are odd.
        EXPECT_LE(std::abs((left + right) / 2 - rect.Center().x), 1) << glyphs;
    }
}

// Covers two ways a click can fail: released over another item, and sent from a canvas that is not
// the palette's. The last click shows that neither leaves something behind that would block a
// proper one.
TEST_F(Palette, ClicksOnlyWhatIsPressedAndReleasedInItsOwnWindow)
{
    Click(m_area, 2, 3);
    EXPECT_FALSE(m_menu.GetItem(2).IsPressed());
    Canvas elsewhere(120, 120);
    Click(elsewhere, 1, 1);
    Click(m_area, 3, 3);
    EXPECT_THAT(m_clicks, ElementsAre(3));
}

TEST_F(Palette, WhileDrawingGoesToAnotherWindowItTakesNoPressNorRelease)
{
    Canvas elsewhere(120, 120);
    m_menu.LeftDown(Over(1));
    // Selecting a canvas that is neither the palette's nor the current window's makes it the other
    // window. The palette compares it with its own area and declines presses, releases and keys
    // alike.
    Screen().GSelectWindow(&elsewhere);
    EXPECT_FALSE(m_menu.LeftUp(Over(1)));
    EXPECT_FALSE(m_menu.LeftDown(Over(2)));
    EXPECT_FALSE(m_menu.KeyDown(kKeyF1 - 2));
    Screen().GSelectWindow(&m_area);
    // Selecting the palette's own area lifts the refusal. The press is made again here, so the
    // release below does not depend on what became of the one before the switch.
    EXPECT_TRUE(m_menu.LeftDown(Over(1)));
    EXPECT_TRUE(m_menu.LeftUp(Over(1)));
    Screen().GSelectCurrentWindow();
    EXPECT_TRUE(m_menu.KeyDown(kKeyF1 - 2));
    EXPECT_THAT(m_clicks, ElementsAre(1, 2));
}

// What a click returns travels from the button through the palette into the list's event record. A
// press answers 1 whatever the click would say; a release carries the click's own value, here 2
// for kCloseWindow and 0 for a click that did nothing.
TEST_F(Palette, AReleaseBringsWhatTheClickAnswersIntoTheListsRecord)
{
    SetItem(1, "x", [] { return ScrEvent::kCloseWindow; });
    SetItem(2, "x", [] { return 0; });
    EXPECT_EQ(Send(m_area, MouseBits::kLeftDown, Over(1)).answer, 1) << "a press answers only that it was taken";
    const ScrEvent closing = Send(m_area, MouseBits::kLeftUp, Over(1));
    EXPECT_EQ(std::tuple(closing.type, closing.answer), std::tuple(ScrEvent::Type::LeftRelease, 2));
    EXPECT_EQ(m_menu.GetChosenItem(), 1);

    Send(m_area, MouseBits::kLeftDown, Over(2));
    EXPECT_EQ(Send(m_area, MouseBits::kLeftUp, Over(2)).answer, 0);
    EXPECT_EQ(m_menu.GetChosenItem(), -1) << "a click that did nothing chooses nothing";
    // A function key passes the click's value on as a release does, without a press before it.
    EXPECT_EQ(m_menu.KeyDown(kKeyF1 - 1), 2);
}

// Codes count down from kKeyF1, so kKeyF1 - 1 clicks item 1. With items 0 to 3, kKeyF1 - 4 is the
// first code past the end and is declined, as is an ordinary letter.
TEST_F(Palette, FunctionKeysClickItsItems)
{
    EXPECT_TRUE(Key(kKeyF1 - 1));
    EXPECT_FALSE(Key(kKeyF1 - 4));
    EXPECT_FALSE(Key('a'));
    EXPECT_THAT(m_clicks, ElementsAre(1));
}

TEST_F(Palette, AnInactivePaletteIgnoresPressesReleasesAndKeys)
{
    m_menu.LeftDown(Over(2));
    m_menu.SetActive(false);
    // The press was taken while the palette was active, yet its release is ignored: activity is
    // checked at each event, not only when a press begins.
    EXPECT_FALSE(m_menu.LeftUp(Over(2)));
    EXPECT_FALSE(m_menu.LeftDown(Over(1)));
    EXPECT_FALSE(m_menu.KeyDown(kKeyF1));
    EXPECT_TRUE(m_clicks.empty());
    m_menu.SetActive(true);
    EXPECT_TRUE(m_menu.KeyDown(kKeyF1 - 1));
    EXPECT_THAT(m_clicks, ElementsAre(1));
}

TEST_F(Palette, AClickRunsInTheUsersViewAndMayCloseThePalette)
{
    const ViewGuard view({.CurViewIndex = 3});
    SetItem(1, "x", [this] {
        // This destroys the palette, and the button with it, while the button's click is still
        // running. The click goes on to use what it captured, so it has to run from something that
        // outlives the button, and nothing may touch m_menu afterwards.
        m_list.DeleteAll();
        m_clicks.push_back(CurView().CurViewIndex);
    });
    Screen().SetKey(kKeyF1 - 1);
    // Dispatched directly instead of through Key, because Send would put a view of its own in
    // force and the index 3 would not be seen by the click.
    m_list.DispatchEvent();
    EXPECT_THAT(m_clicks, ElementsAre(3));
}

/// Frames as the view manager makes them, and what the screen asked of it.
class RecordedWindows : public WindowHost {
public:
    // Stands in for a real window: the canvas takes the drawing, and a request to close is only
    // noted, so the frame stays alive for the test to look at.
    struct Frame : ScreenWindow {
        Frame(int width, int height, GPoint place, std::string_view title)
            : image(width, height), place(place), title(title)
        {
        }
        Canvas& GetClientImage() override { return image; }
        GPoint GetScreenPos() const override { return place; }
        void SetCaption(std::string_view text) override { title = text; }
        void CloseSelf() override { closeAsked = true; }

        Canvas image;
        GPoint place;
        std::string title;
        bool closeAsked = false;
    };

    ScreenWindow* NewScoreFrame(int width, int height, bool partWindow, std::string_view title) override
    {
        log.push_back(std::string(partWindow ? "part" : "score") + " frame " + std::to_string(width) + " x " +
                      std::to_string(height) + " " + std::string(title));
        // The host owns the frame and lends out a plain pointer. The pointer stays good while the
        // vector grows, since only the unique_ptr moves, and ends when RemoveWindow erases the
        // frame.
        return frames.emplace_back(std::make_unique<Frame>(width, height, GPoint{}, title)).get();
    }
    ScreenWindow* NewDrawArea(GPoint at, int width, int height, ScrObject&, std::string_view title) override
    {
        // Refusing comes before the log entry and the new frame, so a refused area leaves no trace
        // in either.
        if (refuseAreas)
            return nullptr;
        log.push_back("area at " + std::to_string(at.x) + " " + std::to_string(at.y) + ", " + std::to_string(width) +
                      " x " + std::to_string(height) + " " + std::string(title));
        // Takes off again what the palette adds for its window's borders and caption: a palette of
        // 70 x 29 asks for 72 x 47 and gets a client image of 70 x 29.
        return frames.emplace_back(std::make_unique<Frame>(width - 2, height - 18, at, title)).get();
    }
    void RemoveWindow(ScreenWindow& window) override
    {
        // The title has to be read before the erase below, which destroys the frame and leaves the
        // reference dangling. The cast holds because the windows passed in were made by this host.
        log.push_back("remove " + static_cast<Frame&>(window).title);
        std::erase_if(frames, [&window](const std::unique_ptr<Frame>& frame) { return frame.get() == &window; });
    }
    void DeleteScreenObjectOf(ScreenWindow& window) override
    {
        log.push_back("delete the object of " + static_cast<Frame&>(window).title);
    }
    void ClearCurrentFrame() override { log.push_back("no current frame"); }

    std::vector<std::unique_ptr<Frame>> frames;
    std::vector<std::string> log;
    bool refuseAreas = false;
};

// Gives each test a recording host and a view of its own. The view is declared after the host, so
// it ends first and the frames are not destroyed under a view that still points at them.
class Windows : public testing::Test {
protected:
    Windows() { EXPECT_TRUE(errors.LoadErrFiles()); }

    RecordedPrompts prompts;
    ErrorManager errors;
    Provide<ErrorManager> providedErrors{errors};
    RecordedWindows host;
    Provide<WindowHost> providedHost{host};
    ViewGuard view;
    GScreen& screen = Screen();
};

TEST_F(Windows, AScoreFrameOpensAtTheConfiguredSizeAndIsDrawnInFromTheStart)
{
    // The frame is made under the default title and gets its caption afterwards, which is why the
    // log shows the default title while the frame itself says Flute.
    ScreenWindow* part = screen.GOpen("Flute", true);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(CurView().ViewScope, ViewScope::Part);
    EXPECT_EQ(CurView().CurWindow.Get(), part);
    EXPECT_EQ(host.frames.back()->title, "Flute");
    // SetClipRect returns the rectangle it replaces, which is how the clip is read here. The
    // configured 1000 x 900 gives a frame of 994 x 894, and a further 6 come off each side of that
    // for the margin.
    EXPECT_EQ(screen.SetClipRect({}), GRect({0, 888}, {988, 0})) << "the whole window less its margin";
    screen.SetColor(kForeColor);
    screen.DrawPixel({0, 0});
    // y is turned over by the drawable height, not by the image's 894 rows: y 0 lands in row 888.
    EXPECT_EQ(part->GetClientImage().GetPixel(0, 888), 0U);

    screen.GOpen(std::nullopt, false);
    EXPECT_EQ(CurView().ViewScope, ViewScope::FullScore);
    EXPECT_EQ(host.frames.back()->title, "TALVO Dezed Ezevuz");
    screen.SetWindowSize(true, 500, 400);
    screen.GOpen(std::nullopt, true);
    // Puts back the size the other tests count on, since the screen is shared. With 500 x 400 the
    // frame came to 494 x 394, the same 6 less.
    screen.SetWindowSize(true, 1000, 900);
    EXPECT_THAT(host.log,
                ElementsAre("part frame 994 x 894 TALVO Dezed Ezevuz", "score frame 994 x 894 TALVO Dezed Ezevuz",
                            "part frame 494 x 394 TALVO Dezed Ezevuz"));
}

// Opening a palette's window must not steal drawing from the score: the score is selected again
// once the area is made. Only an explicit GSelectWindow makes the palette the other window, and
// GSelectCurrentWindow ends that and returns the score.
TEST_F(Windows, APaletteWindowIsTheOtherWindowWhileItIsDrawnIn)
{
    ScreenWindow* score = screen.GOpen(std::nullopt, false);
    Menu palette("Notes", 78, 3, true);
    ScreenWindow* area = palette.GNewDrawArea(30, 40);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(host.log.back(), "area at 30 40, 72 x 47 Notes") << "2 wider and 18 higher than the palette";
    EXPECT_EQ(palette.GetWindow(), area);
    EXPECT_EQ(palette.GetDrawArea(), &area->GetClientImage());
    EXPECT_EQ(palette.GetWindowPos(), (GPoint{30, 40}));
    EXPECT_EQ(palette.GetItemRect(0).left, 2) << "the palette stands 2 from its window's corner";
    EXPECT_EQ(CurView().CurCanvas.Get(), &score->GetClientImage()) << "the current window is selected again";
    EXPECT_EQ(screen.GetOtherWindow(), nullptr);

    screen.GSelectWindow(palette.GetDrawArea());
    EXPECT_EQ(screen.GetOtherWindow(), palette.GetDrawArea());
    EXPECT_EQ(CurView().CurCanvas.Get(), palette.GetDrawArea());
    EXPECT_EQ(screen.GSelectCurrentWindow(), score);
    EXPECT_EQ(screen.GetOtherWindow(), nullptr);
    EXPECT_EQ(CurView().CurCanvas.Get(), &score->GetClientImage());
}

TEST_F(Windows, APaletteWhoseWindowCannotBeMadeIsReportedAndHasNone)
{
    screen.GOpen(std::nullopt, false);
    Menu palette("Notes", 78, 3, true);
    host.refuseAreas = true;
    EXPECT_EQ(palette.GNewDrawArea(30, 40), nullptr);
    EXPECT_EQ(palette.GetWindow(), nullptr);
    EXPECT_EQ(palette.GetDrawArea(), nullptr);
    EXPECT_THAT(prompts.messages, ElementsAre(testing::HasSubstr("GNewDrawArea()")));
}

// Without a selected canvas the screen reports a width of 0 instead of failing. Selecting null
// takes the canvas away even when a score window is open; selecting the score's own image brings
// it back.
TEST_F(Windows, NoDrawingWindowIsActiveUntilAScoreWindowSelectsItself)
{
    EXPECT_EQ(CurView().CurCanvas.Get(), nullptr);
    screen.GSelectWindow(nullptr);
    EXPECT_EQ(CurView().CurCanvas.Get(), nullptr);
    EXPECT_EQ(screen.GetWidth(), 0) << "nothing to draw in";
    ScreenWindow* score = screen.GOpen(std::nullopt, false);
    screen.GSelectWindow(nullptr);
    EXPECT_EQ(screen.GetWidth(), 0);
    screen.GSelectWindow(&score->GetClientImage());
    EXPECT_EQ(CurView().CurCanvas.Get(), &score->GetClientImage());
    EXPECT_GT(screen.GetWidth(), 0);
}

TEST_F(Windows, AClosingPaletteLeavesItsPlaceAndDirectionToTheWorkspaceWhichKnowsPalettes78To100)
{
    const TemporaryFolder nothingToImport;
    WorkSpace workspace;
    workspace.Load(nothingToImport.GetPath());
    const Provide<WorkSpace> providedWorkspace{workspace};
    screen.GOpen(std::nullopt, false);
    // The identifiers straddle both ends of the range: 78 and 100 are the last ones kept, 77 and
    // 101 the first ones dropped. Each palette opens at its own x, so positions mixed up between
    // identifiers would show.
    for (const int id : {77, 78, 100, 101}) {
        Menu palette("Notes", id, 3, true);
        palette.GNewDrawArea(30 + id, 40);
        // The direction changes after the window is made, so what is stored must be the state at
        // closing and not the one the palette opened with.
        palette.SetHorizontal(false);
        palette.Close();
    }
    for (const int id : {78, 100})
        EXPECT_EQ(workspace.GetMenuPosition(id, 1280, 1024), (MenuPosition{30 + id, 40, false})) << id;
    for (const int id : {77, 101})
        EXPECT_EQ(workspace.GetMenuPosition(id, 1280, 1024), std::nullopt) << id;
}

// Closing by canvas removes the window at once, while closing by window object only asks it to
// close itself. Three bad calls follow, a null of each type and a canvas that belongs to no
// window, and each gives one report.
TEST_F(Windows, ClosingTheCurrentWindowDestroysItsScreenObjectAndAMissingWindowIsReported)
{
    ScreenWindow* score = screen.GOpen(std::nullopt, false);
    host.frames.back()->title = "score";
    Menu palette("Notes", 78, 3, true);
    palette.GNewDrawArea(30, 40);
    screen.GSelectWindow(palette.GetDrawArea());
    screen.GCloseWindow(palette.GetDrawArea());
    EXPECT_THAT(host.log, ElementsAre(testing::_, testing::_, "remove Notes"));
    EXPECT_EQ(CurView().CurCanvas.Get(), nullptr) << "it was the active window";
    EXPECT_EQ(CurView().CurWindow.Get(), score);
    EXPECT_TRUE(prompts.messages.empty());

    screen.GCloseWindow(&score->GetClientImage());
    // The order matters: the screen object goes while its window still exists, then the window,
    // and only then is the current frame cleared. The host reads the window's title in the first
    // two steps.
    EXPECT_THAT(host.log, ElementsAre(testing::_, testing::_, testing::_, "delete the object of score", "remove score",
                                      "no current frame"));
    EXPECT_EQ(CurView().CurWindow.Get(), nullptr);

    screen.GCloseWindow(static_cast<const Canvas*>(nullptr));
    screen.GCloseWindow(static_cast<ScreenWindow*>(nullptr));
    const Canvas unknown(10, 10);
    screen.GCloseWindow(&unknown);
    EXPECT_EQ(prompts.messages.size(), 3U);
    EXPECT_THAT(prompts.messages, testing::Each(testing::HasSubstr("GCloseWindow()")));

    ScreenWindow* other = screen.GOpen(std::nullopt, false);
    screen.GCloseWindow(other);
    EXPECT_TRUE(host.frames.back()->closeAsked) << "a window object is asked to close itself";
}

// Slots 0 and 1 are the pair that is drawn into by turns; slot 2 holds what the last swap kept.
// The test follows two pixels, one drawn before the swap and one after it, to tell which buffer a
// copy came from.
TEST_F(Windows, AViewDrawnIntoABackBufferIsCopiedToItsWindowAndKeptAtEachSwap)
{
    ScreenWindow* score = screen.GOpen(std::nullopt, false);
    Canvas& window = score->GetClientImage();
    BackBuffer* first = screen.GetBackBuffer(0);
    BackBuffer* second = screen.GetBackBuffer(1);
    BackBuffer* kept = screen.GetBackBuffer(2);
    ASSERT_TRUE(first && second && kept);
    EXPECT_EQ(screen.GetBackBuffer(3), nullptr);
    EXPECT_EQ(std::pair(first->GetImage().GetWidth(), first->GetImage().GetHeight()), std::pair(1600, 1200));

    screen.SetBackBuffer(*first);
    EXPECT_EQ(screen.GetHeight(), 888) << "y is turned over by the window's height";
    screen.SetColor(kForeColor);
    screen.DrawPixel({5, 10});
    // The buffer is 1200 high, but the row is 888 - 10 = 878, so buffer and window agree on where
    // a point lies and areas can be copied between them unshifted.
    EXPECT_EQ(first->GetImage().GetPixel(5, 878), 0U);
    EXPECT_EQ(window.GetPixel(5, 878), 0xFFFFFFU);

    screen.CreateClientDC(*score);
    // A null source means the buffer that was last drawn in, so selecting the window for drawing
    // must not forget it. The area takes in the point at 5, 10.
    screen.Blit(nullptr, 0, 20, 20, 20);
    EXPECT_EQ(window.GetPixel(5, 878), 0U) << "copied from the buffer drawn in";

    // Exchanges the first two slots and copies the whole drawn buffer into the third. The buffers
    // themselves stay in place, so pointers taken earlier remain good and merely answer to another
    // slot.
    screen.SwapBuffers();
    EXPECT_EQ(screen.GetBackBuffer(0), second);
    EXPECT_EQ(screen.GetBackBuffer(1), first);
    EXPECT_EQ(kept->GetImage().GetPixel(5, 878), 0U) << "the whole buffer is kept";

    screen.SetBackBuffer(*first);
    screen.DrawPixel({6, 10});
    screen.CreateClientDC(*score);
    window.Clear();
    screen.Blit(kept, 0, 20, 20, 20);
    // The kept buffer dates from the swap, so it holds the first pixel but not the one drawn
    // since. Copying from the first buffer afterwards brings that one too.
    EXPECT_EQ(std::pair(window.GetPixel(5, 878), window.GetPixel(6, 878)), std::pair(0U, 0xFFFFFFU));
    screen.Blit(first, 0, 20, 20, 20);
    EXPECT_EQ(window.GetPixel(6, 878), 0U);

    screen.DeleteDC();
    EXPECT_EQ(CurView().CurCanvas.Get(), nullptr);
    // There is no canvas to copy to any more, so this call has only to return without effect.
    screen.Blit(nullptr, 0, 20, 20, 20);
}

/// Takes what it is told to take, and notes every event that it is offered.
class Probe : public ScrObject {
public:
    // The log is held by reference, so it must outlive the probe.
    Probe(std::string name, std::vector<std::string>& log, bool takes)
        : m_name(std::move(name)), m_log(log), m_takes(takes)
    {
    }
    // The extents are empty, yet probes are offered events at any point: the list does not compare
    // the position with an object's rectangle and leaves that to the object.
    Extents GetExtents() const override { return {}; }
    void Draw() override {}
    bool LeftDown(GPoint) override { return Note("press"); }
    int LeftUp(GPoint) override { return Note("release"); }
    int RightDown(GPoint) override
    {
        Note("right press");
        // Answers 0 whatever the probe was told to take, so no probe ever claims a right press and
        // the list offers it onward to the end.
        return 0;
    }
    int KeyDown(int key) override { return Note("key " + std::to_string(key)); }

private:
    bool Note(const std::string& what)
    {
        m_log.push_back(m_name + " " + what);
        return m_takes;
    }

    std::string m_name;
    std::vector<std::string>& m_log;
    bool m_takes;
};

class ScreenObjects : public testing::Test {
protected:
    ScreenObjects()
    {
        EXPECT_TRUE(errors.LoadErrFiles());
        struct Row {
            const char* name;
            int viewSlot;
            bool takes;
        };
        // The rows are chosen by order and slot: the first belongs to view 2 and takes everything,
        // the second refuses, and two more take. Slot -1 means that an object belongs to no
        // particular view. The order tells which object a press or a release reaches first.
        for (const Row& row :
             {Row{"second view", 2, true}, Row{"any", -1, false}, Row{"first", -1, true}, Row{"late", -1, true}}) {
            auto probe = std::make_unique<Probe>(row.name, log, row.takes);
            probe->SetViewSlot(row.viewSlot);
            objects.InsertEnd(std::move(probe));
        }
    }

    // Takes window coordinates, unlike the palette's Send. On the canvas of 100 x 100 with its
    // margin of 6, a window y of 20 becomes 94 - 20 = 74 in the score's axis.
    ScrEvent Press(int bits, GPoint window = {10, 20})
    {
        Screen().SetMousePos(window);
        Screen().SetMouseButtons(bits);
        return objects.DispatchEvent();
    }

    RecordedPrompts prompts;
    ErrorManager errors;
    Provide<ErrorManager> providedErrors{errors};
    Mouse mouse;
    Provide<Mouse> providedMouse{mouse};
    Canvas canvas{100, 100};
    ViewGuard view{ViewState{.CurCanvas = &canvas}};
    std::vector<std::string> log;
    // Declared after the log and the canvas, so the probes are destroyed before what they refer
    // to.
    ScrList<Probe> objects;
};

TEST_F(ScreenObjects, APressGoesToTheFirstObjectOfTheCurrentViewThatTakesItAndAReleaseToAnyObject)
{
    ScrEvent event = Press(MouseBits::kLeftDown);
    // The probe of view 2 is skipped because another view is current, the next one is offered the
    // press and declines, and the one after takes it. The last is not asked.
    EXPECT_THAT(log, ElementsAre("any press", "first press"));
    EXPECT_EQ(event.type, ScrEvent::Type::LeftPress);
    EXPECT_EQ(event.answer, 1);
    EXPECT_EQ(event.object, objects.GetAt(2));
    EXPECT_EQ(event.position, (GPoint{10, 74})) << "in the score's axis";
    EXPECT_TRUE(event.moved);

    log.clear();
    event = Press(MouseBits::kLeftUp);
    // A release disregards the view slot, so the very first object gets it. The pointer is where
    // it was at the press, hence no movement in the record.
    EXPECT_THAT(log, ElementsAre("second view release"));
    EXPECT_EQ(event.object, objects.GetFirst());
    EXPECT_FALSE(event.moved);

    event = Press(MouseBits::kRightDown);
    EXPECT_EQ(std::tuple(event.type, event.answer, event.object), std::tuple(ScrEvent::Type::RightPress, 0, nullptr));

    log.clear();
    Screen().SetKey('x');
    event = Press(MouseBits::kLeftDown);
    // A press and a key waiting together are both handed out, the press first. The single record
    // returned is the key's, with its object and without a position.
    EXPECT_THAT(log, ElementsAre("any press", "first press", "second view key 120"));
    EXPECT_EQ(std::tuple(event.type, event.key, event.object),
              std::tuple(ScrEvent::Type::Key, 120, objects.GetFirst()));
    EXPECT_EQ(event.position, GPoint{}) << "a key has no place";

    log.clear();
    event = objects.DispatchEvent();
    // Both inboxes were emptied by the call before, so nothing is reported. The position is filled
    // in only when the pointer has moved, as the next call shows.
    EXPECT_EQ(std::tuple(event.type, event.position, event.moved), std::tuple(ScrEvent::Type::None, GPoint{}, false));
    Screen().SetMousePos({30, 20});
    event = objects.DispatchEvent();
    EXPECT_EQ(std::tuple(event.type, event.position, event.moved),
              std::tuple(ScrEvent::Type::None, GPoint{30, 74}, true));
    EXPECT_TRUE(log.empty()) << "a button held down is no new event";
}

TEST_F(ScreenObjects, AnObjectAddedComesLastAndStandsWhereItsFrameStandsAndAMiddleButtonGoesToNone)
{
    auto added = std::make_unique<Probe>("added", log, true);
    const Probe* last = added.get();
    objects.Add(std::move(added));
    EXPECT_EQ(objects.GetLast(), last);
    EXPECT_EQ(objects.GetCount(), 5);
    RecordedWindows::Frame own(30, 30, {120, 45}, "own");
    EXPECT_EQ(objects.GetLast()->GetWindowPos(), GPoint{}) << "without a frame";
    objects.GetLast()->SetWindow(&own);
    EXPECT_EQ(objects.GetLast()->GetWindowPos(), (GPoint{120, 45})) << "where its frame stands";

    // A middle button yields neither an event type nor an offer to an object, in contrast to the
    // right release below, which is named in the record though no object takes it.
    for (const int bits : {MouseBits::kMiddleDown, MouseBits::kMiddleUp}) {
        const ScrEvent event = Press(bits);
        EXPECT_EQ(std::tuple(event.type, event.answer, event.object), std::tuple(ScrEvent::Type::None, 0, nullptr))
            << bits;
    }
    EXPECT_TRUE(log.empty());
    const ScrEvent release = Press(MouseBits::kRightUp);
    EXPECT_EQ(std::tuple(release.type, release.answer, release.object),
              std::tuple(ScrEvent::Type::RightRelease, 0, nullptr))
        << "no object takes it";
}

// An object with a draw area gets the mouse only from that canvas; one without an area gets it
// from any. Keys ignore both the canvas and the view slot.
TEST_F(ScreenObjects, TheMouseGoesOnlyToTheObjectsOfTheWindowItCameInAndAKeyToAny)
{
    Canvas palette(60, 60);
    objects.GetAt(2)->SetDrawArea(&palette);
    objects.GetAt(3)->SetDrawArea(&canvas);
    Press(MouseBits::kLeftDown);
    EXPECT_THAT(log, ElementsAre("any press", "late press")) << "the first that takes presses is in another window";

    log.clear();
    {
        // The release comes from the palette's canvas and still reaches the first probe, which has
        // no area of its own and so is not tied to a window.
        const ViewGuard inPalette({.CurCanvas = &palette});
        Press(MouseBits::kLeftUp);
    }
    EXPECT_THAT(log, ElementsAre("second view release"));
    log.clear();
    Screen().SetKey('k');
    objects.DispatchEvent();
    EXPECT_THAT(log, ElementsAre("second view key 107"));
}

TEST_F(ScreenObjects, TheBoxThatFollowsThePointerStaysInItsOwnWindow)
{
    Canvas palette(60, 60);
    const auto inked = [](const Canvas& in, GPoint point) { return in.GetPixel(point.x, in.FlipY(point.y)) == 0; };
    mouse.SetDefaultBox();
    // In the score's axis this is 20, 50. The box hangs to the right of the pointer and below it,
    // so 25, 45 lies inside.
    Screen().SetMousePos({20, 44});
    mouse.Update();
    ASSERT_TRUE(inked(canvas, {25, 45}));

    {
        const ViewGuard inPalette({.CurCanvas = &palette});
        Screen().SetMousePos({10, 20});
        mouse.Update();
        EXPECT_FALSE(inked(palette, {15, 30})) << "nothing is drawn over the palette";
        EXPECT_FALSE(inked(canvas, {25, 45})) << "nor left behind in the score";
        // Hiding and showing again is what drawing code does around its own work. In a foreign
        // window the pair must not bring the box onto that window's canvas.
        mouse.Hide();
        mouse.Show();
        EXPECT_FALSE(inked(palette, {15, 30}));
    }
    Screen().SetMousePos({40, 44});
    mouse.Update();
    EXPECT_TRUE(inked(canvas, {45, 45})) << "back where it belongs";
    EXPECT_FALSE(inked(canvas, {25, 45}));
}

TEST_F(ScreenObjects, TheListFindsItsObjectsAndReportsOneThatItDoesNotHold)
{
    RecordedWindows host;
    const Provide<WindowHost> providedHost(host);
    ScreenWindow* area = Screen().NewDrawArea(0, 0, 20, 20, *objects.GetLast(), "late");
    objects.GetLast()->SetWindow(area);
    objects.GetLast()->SetDrawArea(&area->GetClientImage());
    EXPECT_EQ(objects.FindByWindow(area), objects.GetLast());
    EXPECT_EQ(objects.FindByArea(area->GetClientImage()), objects.GetLast());
    EXPECT_EQ(objects.FindOtherWindowObject(), nullptr);
    Screen().GSelectWindow(&area->GetClientImage());
    EXPECT_EQ(objects.FindOtherWindowObject(), objects.GetLast());
    // Asked outside a dispatch, so there is no object being served, and the lookup goes by the
    // canvas in force.
    EXPECT_EQ(objects.FindActive(), objects.GetLast()) << "between events, the one that draws into the active window";
    Screen().GSelectWindow(&canvas);
    EXPECT_EQ(objects.FindActive(), nullptr) << "none draws into the score";

    Probe stranger("stranger", log, true);
    objects.Delete(&stranger);
    EXPECT_THAT(prompts.messages,
                ElementsAre(testing::AllOf(testing::HasSubstr("ScrList"), testing::HasSubstr("Delete()"))));
    objects.Delete(objects.GetFirst());
    EXPECT_EQ(objects.GetCount(), 3);
    ScrList<Probe> empty;
    // An empty list ignores the request without a report: the count of messages stays at the one
    // from the list that held other objects.
    empty.Delete(&stranger);
    EXPECT_EQ(prompts.messages.size(), 1U);

    ScrList<Menu> palettes;
    for (const int id : {78, 80, 78})
        palettes.InsertEnd(std::make_unique<Menu>("Notes", id, 2, true));
    // Two palettes share the identifier 78, and the search returns the later one, so a palette
    // added last hides an older one of the same number.
    EXPECT_EQ(palettes.FindById(78), palettes.GetLast());
    EXPECT_EQ(palettes.FindById(81), nullptr);
}

TEST_F(ScreenObjects, TheMouseKnowsWhereItWasAndHangsAFilledBoxByDefault)
{
    const auto inked = [this](GPoint point) { return canvas.GetPixel(point.x, canvas.FlipY(point.y)) == 0; };
    mouse.SetDefaultBox();
    Screen().SetMousePos({20, 44});
    Screen().SetMouseButtons(MouseBits::kLeftDown);
    EXPECT_EQ(mouse.Update(), MouseBits::kLeftDown);
    // Update reports a press once and a held button from then on, so the same bits read twice do
    // not count as two presses.
    EXPECT_EQ(mouse.Update(), 4) << "the left button is held";
    EXPECT_EQ(mouse.GetPos(), (GPoint{20, 50}));
    EXPECT_FALSE(mouse.HasMoved());
    EXPECT_TRUE(inked({25, 45})) << "inside the filled box";

    mouse.SetBox(10, 10);
    // A box of 10 x 10 at 20, 50 reaches from x 20 to 30 and from y 50 down to 40. The point 25,
    // 45 is its middle and 20, 45 lies on its left edge, which tells an outline from a filled box.
    EXPECT_FALSE(inked({25, 45})) << "an outline";
    EXPECT_TRUE(inked({20, 45}));

    Screen().SetMousePos({30, 44});
    mouse.Update();
    EXPECT_TRUE(mouse.HasMoved());
    EXPECT_EQ(mouse.GetPrevPos(), (GPoint{20, 50}));
    mouse.Hide();
    EXPECT_FALSE(mouse.IsShown());
    mouse.Show();
    EXPECT_TRUE(mouse.IsShown());
    mouse.ResetMode();
}

TEST_F(ScreenObjects, AShowThatNoHideWentBeforeLeavesTheBoxAsItIs)
{
    const auto inked = [this](GPoint point) { return canvas.GetPixel(point.x, canvas.FlipY(point.y)) == 0; };
    mouse.SetDefaultBox();
    Screen().SetMousePos({20, 44});
    mouse.Update();
    ASSERT_TRUE(inked({25, 45}));
    // The surplus call must alter neither the box nor the hide level. Were it counted, the next
    // Hide would merely cancel it and leave the box on the canvas during drawing.
    mouse.Show();
    EXPECT_TRUE(inked({25, 45}));
    EXPECT_TRUE(mouse.IsShown());
    mouse.Hide();
    EXPECT_FALSE(inked({25, 45})) << "the next pair still erases";
    mouse.Show();
    EXPECT_TRUE(inked({25, 45}));
}

TEST_F(ScreenObjects, AnInactiveButtonIgnoresInputAndADrawnOneHasNoLabel)
{
    Button button;
    button.SetDrawItem([](const GRect&) {}, 25, 25, {}, false, kPaletteButtonColor);
    button.SetActive(false);
    EXPECT_FALSE(button.LeftDown({5, 5}));
    button.SetActive(true);
    EXPECT_TRUE(button.LeftDown({5, 5}));
    EXPECT_TRUE(button.LeftUp({5, 5}));
    // A drawn button has no label to change, so this is reported, but the text is stored
    // nevertheless.
    button.ChangeText("Flt");
    EXPECT_EQ(button.GetText(), "Flt") << "kept all the same";
    EXPECT_THAT(prompts.messages,
                ElementsAre(testing::AllOf(testing::HasSubstr("Button"), testing::HasSubstr("ChangeText()"))));
}

TEST_F(ScreenObjects, AButtonReleasedOverItselfRunsItsClickAndMakesTheCurrentWindowActiveAgain)
{
    RecordedWindows::Frame score(100, 100, {}, "score");
    CurView().CurWindow = &score;
    int clicks = 0;
    Button button;
    button.SetTextItem(
        "x", FontSlot::Text, 25, 25, [&clicks] { ++clicks; }, false, kPaletteButtonColor);
    ASSERT_TRUE(button.LeftDown({5, 5}));
    // The button is 25 wide, so x 40 is outside. The press ends without a click, and the canvas in
    // force stays what it was, since only a click that runs selects the current window.
    EXPECT_FALSE(button.LeftUp({40, 5})) << "released beside it";
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(CurView().CurCanvas.Get(), &canvas);

    ASSERT_TRUE(button.LeftDown({5, 5}));
    EXPECT_TRUE(button.LeftUp({5, 5}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(CurView().CurCanvas.Get(), &score.image);

    RecordedWindows::Frame own(30, 30, {}, "own");
    auto shown = std::make_unique<Probe>("shown", log, false);
    shown->SetWindow(&own);
    const Probe& listed = *shown;
    // Puts an object of the same window on the shared list, which is what marks that window as
    // being on screen. The button's release then asks the window to close instead of running the
    // click, and does so without a press.
    ScreenObjectList().InsertEnd(std::move(shown));
    button.SetWindow(&own);
    EXPECT_FALSE(button.LeftUp({5, 5})) << "the button of a window on screen closes it";
    EXPECT_TRUE(own.closeAsked);
    EXPECT_EQ(clicks, 1);
    // The probe refers to a local frame and to the fixture's log, so it must leave the shared list
    // before this test ends.
    ScreenObjectList().Delete(&listed);
}

// A click that returns a number has it passed on. One that returns nothing counts as done and
// answers 1, and so do an empty function and no click at all, so neither may be called blindly.
TEST_F(ScreenObjects, AReleaseAnswersWhatTheButtonsClickAnswers)
{
    RecordedWindows::Frame score(100, 100, {}, "score");
    CurView().CurWindow = &score;
    const std::function<void()> none;
    for (const auto& [click, answer] : {std::pair{Button::Click([] { return 2; }), 2},
                                        {Button::Click([] { return 0; }), 0},
                                        {Button::Click([] {}), 1},
                                        {Button::Click(none), 1},
                                        {Button::Click(), 1}}) {
        Button button;
        button.SetTextItem("x", FontSlot::Text, 25, 25, click, false, kPaletteButtonColor);
        ASSERT_TRUE(button.LeftDown({5, 5}));
        EXPECT_EQ(button.LeftUp({5, 5}), answer);
    }
}

/// A lectern window of the size it is given.
class Framed : public LWindow {
public:
    Framed(int width, int height) { SetSize(width, height); }
};

TEST_F(ScreenObjects, AWindowKeepsAShortTitleAndTheScreensClipWhileItDrawsInside)
{
    Framed window(40, 20);
    window.SetPos({10, 30});
    // Titles are cut at 199 characters, and the length actually kept is returned: 250 go in, 199
    // stay.
    EXPECT_EQ(window.SetTitle(std::string(250, 'a')), 199U);
    EXPECT_EQ(window.GetTitle().size(), 199U);

    const GRect outer({0, 90}, {90, 0});
    Screen().SetClipRect(outer);
    window.BeginClip();
    // Reading the clip this way also replaces it, so EndClip has to restore the rectangle saved at
    // BeginClip whatever was set in between.
    EXPECT_EQ(Screen().SetClipRect(GRect{}), window.GetRect());
    window.EndClip();
    EXPECT_EQ(Screen().SetClipRect(outer), outer);

    window.Draw();
    // The window covers x 10 to 50 and y 30 to 50. This point lies 10 above its top and 3 to its
    // left, so the frame and caption reach beyond the window's own rectangle.
    EXPECT_EQ(canvas.GetPixel(7, canvas.FlipY(60)), 0xC0C0C0U) << "the caption band above the window";
    EXPECT_EQ(canvas.GetPixel(9, canvas.FlipY(40)), 0x808080U) << "the window sinks into its frame";
}

TEST_F(ScreenObjects, ClearingAWindowFillsItsRectangleInItsColourAndLeavesTheRestOfTheCanvas)
{
    Framed window(40, 20);
    window.SetPos({30, 50});
    window.SetColor(Color::Red);
    // A mode that combines with what is already there would give another colour than red, so Clear
    // has to fill in plain copying mode by itself.
    Screen().SetDrwMode(DrawMode::Xor);
    window.Clear();
    EXPECT_EQ(canvas.GetPixel(45, canvas.FlipY(60)), ToRgb(Color::Red)) << "inside, whatever the mode was";
    // The window covers x 30 to 70 and y 50 to 70, and the points sit close around it. The one at
    // x 70 shows that the right edge itself is not filled.
    for (const GPoint outside : {GPoint{10, 10}, GPoint{29, 60}, GPoint{45, 49}, GPoint{70, 60}, GPoint{45, 71}})
        EXPECT_EQ(canvas.GetPixel(outside.x, canvas.FlipY(outside.y)), ToRgb(kWindowBackColor))
            << outside.x << " " << outside.y;
}

TEST(Mouse, DragsARubberBandThatLeavesNoTrace)
{
    const RecordedPrompts prompts;
    Canvas canvas(100, 100);
    const ViewGuard view({.CurCanvas = &canvas});
    const auto edgeIsDrawn = [&] { return canvas.GetPixel(10, canvas.FlipY(40)) == 0; };

    Mouse mouse;
    mouse.ArmBand();
    mouse.Update(MouseAction::LeftDown, {60, 20});
    // The drag goes up and to the left, so the band spans x 10 to 60 and y 20 to 70, and the
    // watched point 10, 40 lies on its left edge.
    mouse.Update(MouseAction::Move, {10, 70});
    EXPECT_TRUE(edgeIsDrawn());

    mouse.Hide();
    mouse.Hide();
    // Two hides need two shows: after the first the band is still off the canvas, and only the
    // second draws it again.
    mouse.Show();
    EXPECT_FALSE(edgeIsDrawn());
    mouse.Show();
    EXPECT_TRUE(edgeIsDrawn());

    mouse.Update(MouseAction::LeftUp, {10, 70});
    mouse.Update(MouseAction::Move, {0, 0});
    EXPECT_FALSE(edgeIsDrawn());
    // The corners come out ordered as upper left and lower right, although the drag began at the
    // lower right.
    EXPECT_EQ(mouse.GetBand(), GRect({10, 70}, {60, 20}));
}

TEST(Mouse, ABandReleasedAwayFromItsLastCornerIsTheBandThatWasDrawn)
{
    const RecordedPrompts prompts;
    Canvas canvas(100, 100);
    const ViewGuard view({.CurCanvas = &canvas});
    Mouse mouse;
    mouse.ArmBand();
    mouse.Update(MouseAction::LeftDown, {60, 20});
    mouse.Update(MouseAction::Move, {10, 70});
    // The release point differs from the last move and is not used: the band is the one last
    // drawn, which is also the one that must be erased. Afterwards the mouse is armed again for
    // another band.
    mouse.Update(MouseAction::LeftUp, {15, 80});
    EXPECT_EQ(mouse.GetBand(), GRect({10, 70}, {60, 20}));
    EXPECT_EQ(mouse.GetMode(), Mouse::Mode::BandArmed);
    // Looks at the whole canvas, because erasing at the release point instead of the drawn corner
    // would leave lines in places that a single probe could overlook.
    for (int row = 0; row < canvas.GetHeight(); ++row) {
        for (int column = 0; column < canvas.GetWidth(); ++column)
            ASSERT_EQ(canvas.GetPixel(column, row), 0xFFFFFFU) << column << " " << row;
    }
}

TEST_F(Palette, TheItemStaysPressedWhileItsClickRunsAndIsChosenFromThen)
{
    std::vector<std::pair<int, int>> seen;
    // The click notes the palette's state from within: item 2 is still pressed and already chosen.
    // The press is cleared only after the click returns.
    SetItem(2, "x", [this, &seen] { seen.emplace_back(m_menu.GetPressedItem(), m_menu.GetChosenItem()); });
    Click(m_area, 2, 2);
    EXPECT_THAT(seen, ElementsAre(std::pair(2, 2)));
    EXPECT_EQ(std::pair(m_menu.GetPressedItem(), m_menu.GetChosenItem()), std::pair(-1, 2));
}

TEST(PaletteDescription, AColumnIsVerticalAndARowIsNot)
{
    Menu palette("Rests", 80, 3, false);
    EXPECT_TRUE(palette.IsVertical());
    palette.SetHorizontal(true);
    EXPECT_FALSE(palette.IsVertical());
}

TEST_F(Windows, AFramesDrawingIsBracketedAndABitmapIsCopiedToTheSamePlaceOfTheWindow)
{
    ScreenWindow* score = screen.GOpen(std::nullopt, false);
    Canvas& window = score->GetClientImage();
    screen.EndFrameDC();
    EXPECT_EQ(CurView().CurCanvas.Get(), nullptr);
    screen.SetColor(kForeColor);
    screen.DrawPixel({5, 10});
    EXPECT_EQ(window.GetPixel(5, 878), 0xFFFFFFU) << "nothing is drawn without a context";

    BackBuffer& buffer = *screen.GetBackBuffer(0);
    screen.BeginFrameDC(*score);
    EXPECT_EQ(CurView().CurCanvas.Get(), &window);
    screen.SetBackBuffer(buffer);
    screen.DrawPixel({5, 10});
    // Selects the window again after drawing into the buffer. The window is still white, so the
    // pixel went to the buffer alone, and the null source below must still find that buffer.
    screen.BeginFrameDC(*score);
    EXPECT_EQ(window.GetPixel(5, 878), 0xFFFFFFU);
    screen.DrawBitmap(nullptr, 0, 20, 20, 20);
    EXPECT_EQ(window.GetPixel(5, 878), 0U) << "from the buffer drawn in, y turned over";
    window.Clear();
    screen.DrawBitmap(&buffer, 0, 20, 20, 20);
    EXPECT_EQ(window.GetPixel(5, 878), 0U);
    screen.EndFrameDC();
    EXPECT_EQ(CurView().CurCanvas.Get(), nullptr);
}

// The cursor kind is kept by the screen itself and passed on to the current window's canvas, not
// to whichever canvas is being drawn in. Hence the palette's canvas stays at 0 while the score's
// changes.
TEST_F(Windows, TheScreenKeepsTheLastCursorKindWithOrWithoutACanvasAndShowsItOverTheCurrentWindow)
{
    screen.DeleteDC();
    screen.SetCursorKind(3);
    EXPECT_EQ(screen.GetCursorKind(), 3);
    ScreenWindow* score = screen.GOpen(std::nullopt, false);
    Menu palette("Notes", 78, 3, true);
    palette.GNewDrawArea(30, 40);
    screen.GSelectWindow(palette.GetDrawArea());
    screen.SetCursorKind(1);
    EXPECT_EQ(screen.GetCursorKind(), 1);
    EXPECT_EQ(score->GetClientImage().GetCursorKind(), 1) << "while drawing goes to another window";
    EXPECT_EQ(palette.GetDrawArea()->GetCursorKind(), 0);
    screen.SetBackBuffer(*screen.GetBackBuffer(0));
    screen.SetCursorKind(2);
    EXPECT_EQ(score->GetClientImage().GetCursorKind(), 2) << "while drawing goes into a buffer";
    // Moves the kind away from 0 first, so that the 0 set after returning to the score is a real
    // change on both the screen and its canvas.
    screen.SetCursorKind(1);
    screen.GSelectCurrentWindow();
    screen.SetCursorKind(0);
    EXPECT_EQ(std::pair(screen.GetCursorKind(), score->GetClientImage().GetCursorKind()), std::pair(0, 0));
}

TEST(Mouse, TheScreenHandsOutTheMouseItWasGivenUnlessAScopeProvidesOne)
{
    Mouse given;
    Screen().SetMouse(&given);
    EXPECT_EQ(Screen().GetMouse(), &given);
    EXPECT_EQ(&GetMouse(), &given);
    {
        Mouse provided;
        // A provided mouse takes precedence over the one handed to the screen, for the length of
        // the scope.
        const Provide<Mouse> scope(provided);
        EXPECT_EQ(&GetMouse(), &provided);
    }
    // The screen holds only a pointer, and the mouse is a local, so it must be withdrawn before it
    // goes. GetMouse still returns a mouse then, just not this one.
    Screen().SetMouse(nullptr);
    EXPECT_NE(&GetMouse(), &given);
}

TEST(Mouse, EndingAHideLevelShowsTheBoxAgainOnlyAtTheLast)
{
    const RecordedPrompts prompts;
    Canvas canvas(100, 100);
    const ViewGuard view({.CurCanvas = &canvas});
    Mouse mouse;
    const Provide<Mouse> provided(mouse);
    mouse.SetDefaultBox();
    Screen().SetMousePos({20, 44});
    mouse.Update();
    const auto inked = [&canvas] { return canvas.GetPixel(25, canvas.FlipY(45)) == 0; };
    ASSERT_TRUE(inked());
    mouse.Hide();
    mouse.Hide();
    // Ends one of two levels, so the box stays off. The call after it ends the last level and
    // draws the box where it was.
    mouse.EndHide();
    EXPECT_FALSE(inked());
    EXPECT_FALSE(mouse.IsShown());
    mouse.EndHide();
    EXPECT_TRUE(inked());
    EXPECT_TRUE(mouse.IsShown());
}

TEST_F(Windows, AClosedPaletteClosesItsWindowAndKnowsItIsClosed)
{
    screen.GOpen(std::nullopt, false);
    Menu palette("Notes", 78, 3, true);
    palette.GNewDrawArea(30, 40);
    EXPECT_FALSE(palette.IsClosed());
    // This palette is a local that no list owns, so it survives its own closing and can be asked
    // about it. Its window is removed and its area pointer cleared.
    palette.Close();
    EXPECT_TRUE(palette.IsClosed());
    EXPECT_EQ(host.log.back(), "remove Notes");
    EXPECT_EQ(palette.GetDrawArea(), nullptr) << "its window is gone";

    // One on screen leaves the list of screen objects, which destroys it.
    ScrList<ScrObject> onScreen;
    // Close takes no list as an argument, so the palette has to find this one through what the
    // scope provides.
    const Provide<ScrList<ScrObject>> providedList{onScreen};
    auto owned = std::make_unique<Menu>("Rests", 80, 3, true);
    // A handle is taken before ownership moves to the list, and it turns null when its palette is
    // destroyed. A plain pointer could not show that after Close, which ends with the palette
    // deleted.
    const Handle<Menu> listed(owned.get());
    onScreen.Add(std::move(owned));
    listed->GNewDrawArea(30, 40);
    listed->Close();
    EXPECT_EQ(listed.Get(), nullptr);
    EXPECT_TRUE(onScreen.IsEmpty());
}

}  // namespace
}  // namespace partora
