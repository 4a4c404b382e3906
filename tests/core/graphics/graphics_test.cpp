#include "base/directories.h"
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
    EXPECT_FALSE(font.ReadFon(name, [&](const std::string&) { return whole.substr(0, whole.size() - 1); }));
    EXPECT_FALSE(font.ReadFon("../font/" + name));
    EXPECT_FALSE(font.HasPixels('A'));
    ASSERT_TRUE(font.ReadFon(name));
    EXPECT_TRUE(font.HasPixels('A'));
}

TEST_F(Graphics, ALineOfAMetricsTableStartsWithItsCode)
{
    const auto [code, metrics] = ParseMetricsLine("0x41 1 2 3 4 5 6").value();
    EXPECT_EQ(code, 'A');
    EXPECT_EQ(metrics, (GlyphMetrics{.down = 1, .up = 2, .right = 3, .left = 4, .ref = {5, 6}}));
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

TEST_F(Graphics, AFaultEndsTheProgramAndAMalformedMessageFileIsNamed)
{
    const TemporaryFolder folder;
    std::filesystem::copy(DataDir() / "errmsg", folder.GetPath());
    SetDirVariable(kErrorDirVariable, folder.GetPath());
    ASSERT_TRUE(WriteFile(folder / "net.err", "EC_FIRST 4 Grave\n") && errors.LoadErrFiles());
    ReportError(ErrorArea::Network, "EC_FIRST", "LdMas", "SetPage()");
    EXPECT_NE(fatalStatus, 0);

    ASSERT_TRUE(WriteFile(folder / "net.err", "EC_FIRST 4\n"));
    EXPECT_FALSE(errors.LoadErrFiles());
    EXPECT_THAT(prompts.messages.back(), testing::HasSubstr("net.err"));
    SetDirVariable(kErrorDirVariable, DataDir() / "errmsg");
}

TEST_F(Graphics, ABlankTakesRoom)
{
    EXPECT_GT(MeasureText("a b", FontSlot::Text).right, MeasureText("ab", FontSlot::Text).right + 1);
}

TEST_F(Graphics, ASlurIsTheSameFromEitherEndAndEachTimeItIsDrawn)
{
    const Slur slur({5, 100}, {55, 110});
    Screen().SetColor(kForeColor);
    Screen().DrawSlur(slur);
    const int ink = CountInk();
    EXPECT_GT(ink, 50);
    Screen().DrawSlur(slur);
    Screen().DrawSlur(Slur({55, 110}, {5, 100}));
    EXPECT_EQ(CountInk(), ink);

    EXPECT_TRUE(slur.HitTest({30, 100 + static_cast<int>(slur.Evaluate(0.5))}));
    EXPECT_FALSE(slur.HitTest({30, 90}));
    const Slur tiny({0, 0}, {3, 0});
    EXPECT_LT(std::max(tiny.GetStartHeight(), tiny.GetEndHeight()), 10);
}

}  // namespace
}  // namespace partora
