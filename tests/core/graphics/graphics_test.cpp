#include "core/error_manager.h"
#include "core/graphics/canvas.h"
#include "core/graphics/gscreen.h"
#include "support/recorded_prompts.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

class Graphics : public testing::Test {
protected:
    Graphics()
    {
        EXPECT_TRUE(errors.LoadErrFiles());
        errors.SetFatalHandler([this](int status) { fatalStatus = status; });
        CurView().CurCanvas = &canvas;
    }

    int CountInk() const
    {
        int count = 0;
        for (int row = 0; row < canvas.GetHeight(); ++row) {
            for (int column = 0; column < canvas.GetWidth(); ++column)
                count += canvas.GetPixel(column, row) != 0xFFFFFF;
        }
        return count;
    }

    RecordedPrompts prompts;
    ErrorManager errors;
    Provide<ErrorManager> providedErrors{errors};
    int fatalStatus = 0;
    ViewGuard view;
    Canvas canvas{60, 506};
};

TEST_F(Graphics, TheScoreCountsUpwardsFromTheFootOfTheWindow)
{
    Screen().SetColor(kForeColor);
    Screen().DrawLine({10, 0}, {19, 0});
    EXPECT_EQ(canvas.GetPixel(10, 500), 0U);
    EXPECT_EQ(CountInk(), 10);
}

TEST_F(Graphics, DrawingTwiceInXorModeRestoresTheImage)
{
    Screen().SetColor(kForeColor);
    Screen().DrawLine({0, 20}, {59, 20});
    Screen().SetDrwMode(DrawMode::Xor);
    Screen().SetColor(Color::LightGrey);
    Screen().DrawRect({{5, 5}, {40, 40}}, false);
    EXPECT_GT(CountInk(), 150);
    Screen().DrawRect({{5, 5}, {40, 40}}, false);
    Screen().SetDrwMode(DrawMode::Copy);
    EXPECT_EQ(CountInk(), 60);
}

TEST_F(Graphics, ATruncatedFontIsRefusedAndLeavesTheGlyphsAsTheyWere)
{
    const std::string name = Screen().GetFont(FontSlot::Big).GetName();
    const std::string whole = ReadFromFontDir(name).value();
    GFont font;
    for (std::size_t size = 0; size < whole.size(); size += 1 + size / 16)
        ASSERT_FALSE(font.ReadFon(name, [&](const std::string&) { return whole.substr(0, size); })) << size;
    EXPECT_FALSE(font.HasPixels('A'));
    ASSERT_TRUE(font.ReadFon(name));
    EXPECT_TRUE(font.HasPixels('A'));
}

TEST_F(Graphics, ALineOfAMetricsTableStartsWithItsCode)
{
    EXPECT_EQ(ParseMetricsLine("0x41 1 2 3 4 5 6").value().first, 'A');
    EXPECT_FALSE(ParseMetricsLine("0x41 1 2 3"));
}

TEST_F(Graphics, AReportIsShownOnlyFromTheThresholdUp)
{
    ReportError(ErrorArea::Musical, "EC_FIG_NOTFOUND", "Battuta", "SetBarra()");
    EXPECT_THAT(prompts.messages, testing::ElementsAre(testing::HasSubstr("SetBarra()")));
    errors.SetThreshold(Severity::Fault);
    ReportError(ErrorArea::Musical, "EC_FIG_NOTFOUND", "Battuta", "SetBarra()");
    EXPECT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(fatalStatus, 0);
}

}  // namespace
}  // namespace partora
