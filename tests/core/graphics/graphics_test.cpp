#include "base/directories.h"
#include "core/error_manager.h"
#include "core/graphics/canvas.h"
#include "core/graphics/gboxes.h"
#include "core/graphics/glyphs.h"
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

    /// Around the pixels that are not white, in the score's coordinates.
    std::optional<GRect> FindInk() const
    {
        std::optional<GRect> box;
        for (int row = 0; row < canvas.GetHeight(); ++row) {
            for (int column = 0; column < canvas.GetWidth(); ++column) {
                if (canvas.GetPixel(column, row) == 0xFFFFFF)
                    continue;
                const GPoint point{column, canvas.FlipY(row)};
                box = box ? GRect({std::min(box->left, point.x), std::max(box->top, point.y)},
                                  {std::max(box->right, point.x), std::min(box->bottom, point.y)})
                          : GRect(point, point);
            }
        }
        return box;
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

/// A sign made of what the score draws: a glyph, a line, a beam and a slur.
class Drawing : public DrawObject {
public:
    explicit Drawing(std::function<void()> draw) : m_draw(std::move(draw)) {}
    Extents GetExtents() const override { return {}; }
    void Draw() override { m_draw(); }

private:
    std::function<void()> m_draw;
};

TEST_F(Graphics, AnObjectTakesNoCommandUnlessItsClassSaysSo)
{
    Drawing sign([] {});
    EditCommand command{.CommandId = Cmd::Staccato};
    EXPECT_EQ(sign.Command(command), CommandResult::Unknown);
    EXPECT_EQ(sign.SymCommand(command), CommandResult::Unknown);
    EXPECT_THAT(prompts.messages,
                testing::ElementsAre(testing::AllOf(testing::HasSubstr("DrawObject"), testing::HasSubstr("Command()")),
                                     testing::HasSubstr("SymCommand()")));
}

TEST_F(Graphics, TheRecordedBoxIsAroundTheInkThatTheScreenDraws)
{
    const std::function<void()> draws[] = {
        [] {
            DrawGlyph({20, 250}, glyph::kFlat);
        },
        [] {
            DrawGlyph({30, 250}, glyph::kSharp);
        },
        [] {
            CurDevice().DrawText({5, 200}, "Ab", FontSlot::Text);
        },
        [] {
            CurDevice().DrawLine({3, 40}, {50, 60});
        },
        [] {
            CurDevice().DrawBand({10, 100}, {40, 106}, 3);
        },
        [] {
            CurDevice().DrawBand({10, 100}, {40, 94}, -3);
        },
        [] {
            CurDevice().DrawRect({{10, 100}, {40, 80}}, false);
        },
        [] {
            CurDevice().DrawSlur(Slur({5, 300}, {55, 303}));
        },
    };
    for (const auto& draw : draws) {
        canvas.Clear();
        Screen().SetColor(kForeColor);
        Drawing sign(draw);
        sign.Draw();
        EXPECT_EQ(GetDrawnBox(sign), FindInk()) << &draw - draws;
    }
    Drawing nothing([] {});
    EXPECT_EQ(GetDrawnBox(nothing), std::nullopt);
}

TEST_F(Graphics, SignsMeetWhenTooFewUnitsLieBetweenTheirBoxes)
{
    GBoxes boxes;
    Drawing left([] { CurDevice().DrawRect({{0, 10}, {10, 0}}, true); });
    Drawing right([] { CurDevice().DrawRect({{12, 10}, {21, 0}}, true); });
    Drawing both([] {
        CurDevice().DrawLine({0, 0}, {1, 1});
        CurDevice().DrawLine({30, 30}, {31, 31});
    });
    boxes.Record(left);
    boxes.Record(right);
    EXPECT_EQ(boxes.Record(both), GRect({0, 31}, {31, 0}));
    const GRect box = *boxes.GetBox(left);
    // Two free units lie between the first two.
    EXPECT_THAT(boxes.FindMeeting(box, 2, &left), testing::ElementsAre(&both));
    EXPECT_THAT(boxes.FindMeeting(box, 3, &left), testing::ElementsAre(&right, &both));
    EXPECT_FALSE(Meet(box, *boxes.GetBox(right), 2));
    EXPECT_TRUE(Meet(box, box.InflateSides(0, 0, 0, 0)));
    boxes.Clear();
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

}  // namespace
}  // namespace partora
