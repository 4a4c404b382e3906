#include "core/command_groups.h"
#include "core/error_manager.h"
#include "core/graphics/gscreen.h"
#include "core/screen/menu.h"
#include "support/recorded_prompts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace partora {
namespace {

using testing::ElementsAre;

class Palette : public testing::Test {
protected:
    Palette()
    {
        m_menu.SetDrawArea(&m_area);
        m_menu.Init(4);
        for (int i = 0; i < 4; ++i)
            SetItem(i, "x", [this, i] { m_clicks.push_back(i); });
        m_menu.ComputeSize();
    }

    void SetItem(int index, std::string text, Button::Click click)
    {
        m_menu.SetTextItem(index, std::move(text), FontSlot::Text, std::move(click), 0, false, kPaletteButtonColor,
                           Button::kSide, Button::kSide);
    }

    GPoint Over(int item) const { return m_menu.GetItemRect(item).Center(); }

    RecordedPrompts m_prompts;
    Canvas m_area{120, 120};
    ScrList<Menu> m_list;
    Menu& m_menu = [this]() -> Menu& {
        auto menu = std::make_unique<Menu>("Notes", 78, 4, true);
        Menu& added = *menu;
        m_list.InsertEnd(std::move(menu));
        return added;
    }();
    std::vector<int> m_clicks;
};

TEST_F(Palette, IsAsLongAsItsHandleAndItemsInEitherDirection)
{
    EXPECT_EQ(std::pair(m_menu.GetWidth(), m_menu.GetHeight()), std::pair(97, 29));
    m_menu.SetHorizontal(false);
    m_menu.ComputeSize();
    EXPECT_EQ(std::pair(m_menu.GetWidth(), m_menu.GetHeight()), std::pair(29, 97));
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
        const Extents handle = horizontal ? Extents{.up = 25, .right = 12} : Extents{.up = 12, .right = 25};
        EXPECT_EQ(palette.GetWidth(), handle.right + 4 + (horizontal ? 2 * (Button::kSide + 2) : 0)) << horizontal;
        EXPECT_EQ(palette.GetHeight(), handle.up + 4 + (horizontal ? 0 : 2 * (Button::kSide + 2))) << horizontal;
    }
}

TEST_F(Palette, IsAsBroadAsItsLastItemWithItsHandleAtTheUsualSide)
{
    for (int i = 1; i < 4; ++i)
        m_menu.GetItem(i).SetSize(60, 16);
    m_menu.SetHorizontal(false);
    m_menu.ComputeSize();
    EXPECT_EQ(std::pair(m_menu.GetWidth(), m_menu.GetHeight()), std::pair(64, 2 + (12 + 2) + 3 * (16 + 2)));
    EXPECT_EQ(std::pair(m_menu.GetItem(0).GetWidth(), m_menu.GetItem(0).GetHeight()), std::pair(25, 12));
    EXPECT_EQ(m_menu.GetItem(1).GetWidth(), 60) << "the items keep their own size";

    m_menu.GetItem(3).SetSize(25, 30);
    m_menu.SetHorizontal(true);
    m_menu.ComputeSize();
    EXPECT_EQ(std::pair(m_menu.GetWidth(), m_menu.GetHeight()), std::pair(2 + (12 + 2) + 2 * (60 + 2) + 25 + 2, 34));
    EXPECT_EQ(std::pair(m_menu.GetItem(0).GetWidth(), m_menu.GetItem(0).GetHeight()), std::pair(12, 25));
}

TEST_F(Palette, KnowsWhichItemIsPressedAndWhichWasChosen)
{
    m_menu.LeftDown(Over(2));
    EXPECT_EQ(m_menu.GetPressedItem(), 2);
    m_menu.LeftUp(Over(3));
    EXPECT_EQ(std::pair(m_menu.GetPressedItem(), m_menu.GetChosenItem()), std::pair(-1, -1));
    m_menu.LeftDown(Over(3));
    EXPECT_TRUE(m_menu.LeftUp(Over(3)));
    EXPECT_EQ(std::pair(m_menu.GetPressedItem(), m_menu.GetChosenItem()), std::pair(-1, 3));
    EXPECT_FALSE(m_menu.LeftUp(Over(3))) << "nothing is pressed";
    EXPECT_THAT(m_clicks, ElementsAre(3));

    m_menu.Init(4);
    EXPECT_EQ(m_menu.GetChosenItem(), -1);
    EXPECT_EQ(m_menu.GetItem(1).GetText(), "x") << "as many items as before are kept";
    m_menu.Init(3);
    EXPECT_EQ(m_menu.GetItem(1).GetText(), "");
}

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
    EXPECT_EQ(m_area.GetPixel(rect.left + 3, m_area.FlipY(rect.bottom + 3)), ToRgb(Color::Red));
    const auto inkOf = [this](int item) {
        const GPoint centre = Over(item);
        return m_area.GetPixel(centre.x, m_area.FlipY(centre.y));
    };
    EXPECT_EQ(inkOf(2), ToRgb(kLightBevelColor)) << "a button that never reacts is greyed";
    EXPECT_EQ(inkOf(3), ToRgb(kForeColor));

    for (const int item : {2, 3, 1}) {
        m_list.DispatchEvent(m_area, MouseAction::LeftDown, Over(item));
        m_list.DispatchEvent(m_area, MouseAction::LeftUp, Over(item));
    }
    EXPECT_THAT(m_clicks, ElementsAre(3, 1));
}

TEST_F(Palette, AWordReadsWholeInsideItsButton)
{
    for (const char* word : {"8va", "15ma", " Pizz.", "Anch", " Nam", "VII."}) {
        SetItem(1, word, {});
        m_menu.Draw();
        const GRect rect = m_menu.GetItemRect(1);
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
        EXPECT_GE(inked.back() - inked.front(), 10) << word;
    }
}

TEST_F(Palette, ClicksOnlyWhatIsPressedAndReleasedInItsOwnWindow)
{
    const auto drag = [this](const Canvas& area, int from, int to) {
        m_list.DispatchEvent(area, MouseAction::LeftDown, Over(from));
        m_list.DispatchEvent(area, MouseAction::LeftUp, Over(to));
    };
    drag(m_area, 2, 3);
    EXPECT_FALSE(m_menu.GetItem(2).IsPressed());
    drag(Canvas(120, 120), 1, 1);
    drag(m_area, 3, 3);
    EXPECT_THAT(m_clicks, ElementsAre(3));
}

TEST_F(Palette, FunctionKeysClickItsItems)
{
    EXPECT_TRUE(m_list.DispatchKey(kKeyF1 - 1));
    EXPECT_FALSE(m_list.DispatchKey(kKeyF1 - 4));
    EXPECT_FALSE(m_list.DispatchKey('a'));
    EXPECT_THAT(m_clicks, ElementsAre(1));
}

TEST_F(Palette, AnInactivePaletteIgnoresPressesReleasesAndKeys)
{
    m_menu.LeftDown(Over(2));
    m_menu.SetActive(false);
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
        m_list.DeleteAll();
        m_clicks.push_back(CurView().CurViewIndex);
    });
    m_list.DispatchKey(kKeyF1 - 1);
    EXPECT_THAT(m_clicks, ElementsAre(3));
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
    mouse.Update(MouseAction::Move, {10, 70});
    EXPECT_TRUE(edgeIsDrawn());

    mouse.Hide();
    mouse.Hide();
    mouse.Show();
    EXPECT_FALSE(edgeIsDrawn());
    mouse.Show();
    EXPECT_TRUE(edgeIsDrawn());

    mouse.Update(MouseAction::LeftUp, {10, 70});
    mouse.Update(MouseAction::Move, {0, 0});
    EXPECT_FALSE(edgeIsDrawn());
    EXPECT_EQ(mouse.GetBand(), GRect({10, 70}, {60, 20}));
}

}  // namespace
}  // namespace partora
