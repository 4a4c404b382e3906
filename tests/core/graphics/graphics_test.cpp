/*
 * Checks the drawing layer pixel by pixel: lines, colours, bitmap fonts, texts, numerals, slurs
 * and the placing, colouring and selecting of drawn objects. Most tests use a fixture that makes a
 * small canvas the target of the current view, draw through Screen() or the current device, and
 * then read pixels or count ink. Tests of slurs and texts send their strokes to a recording device
 * instead, and box tests compare a recorded box with the ink found. Screen() does not belong to
 * the fixture, so tests that change its mode or fonts set them back before they end.
 */
#include "base/directories.h"
#include "core/error_manager.h"
#include "core/graphics/canvas.h"
#include "core/graphics/color.h"
#include "core/graphics/fon_format.h"
#include "core/graphics/gboxes.h"
#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"
#include "core/graphics/slur.h"
#include "core/graphics/text.h"
#include "support/recorded_prompts.h"
#include "support/score/recording_device.h"

#include <cairo.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace partora {
namespace {

/// A font file of `size` bytes holding only its header: the rows above the base line, the height and the codes.
std::string FontFile(std::size_t size, char ascent, char height, char first, char last)
{
    // The zero bytes left in the file matter: a glyph table entry that a test does not fill has
    // width 0 and offset 0. Callers choose a size that leaves room for the table and for the
    // bitmaps they write afterwards.
    std::string file(size, '\0');
    file[fon::kAscentAt] = ascent;
    file[fon::kHeightAt] = height;
    file[fon::kFirstCodeAt] = first;
    file[fon::kLastCodeAt] = last;
    return file;
}

/// A source that has only the one file, which must outlive it.
FontSource OnlyFile(std::string name, const std::string& file)
{
    // The closure keeps a reference to the file, so bytes changed after this call are seen by the
    // next read. Any other name, such as that of the font's metrics table, gets no file, and the
    // font is still read without it.
    return [name = std::move(name), &file](const std::string& asked) {
        return asked == name ? std::optional(file) : std::nullopt;
    };
}

// Gives each test a blank canvas of its own as the current one. The members depend on their order:
// the error manager exists before it is provided, and the view guard is built before the
// constructor body changes the view, so that it can put the former view back at the end.
class Graphics : public testing::Test {
protected:
    Graphics()
    {
        EXPECT_TRUE(errors.LoadErrFiles());
        // The handler notes the status where a fault would otherwise end the program. It stays 0
        // as long as no fault was reported.
        errors.SetFatalHandler([this](int status) { fatalStatus = status; });
        CurView().CurCanvas = &canvas;
    }

    /// Around the pixels that are not white, in the score's coordinates.
    std::optional<GRect> FindInk() const
    {
        // Score coordinates grow upwards, so the top is the largest y and the bottom the smallest.
        // Both edges belong to the box: a single pixel gives a box whose corners are the same
        // point. A blank canvas gives no box at all.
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

    // Counts pixels that differ from white, not strokes: drawing over ink adds nothing, and
    // drawing in white takes ink away. Tests therefore compare counts before and after a step.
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
    // Both ends of a line are inked, so 10 to 19 gives ten pixels. On a canvas 506 high, y lands
    // on row 500 - y: 0 on row 500 and 500 on row 0, which leaves five rows below the foot of the
    // score.
    Screen().DrawLine({10, 0}, {19, 0});
    EXPECT_EQ(canvas.GetPixel(10, 500), 0U);
    EXPECT_EQ(CountInk(), 10);
    Screen().DrawPixel({40, 500});
    EXPECT_EQ(canvas.GetPixel(40, 0), 0U);
    EXPECT_EQ(CountInk(), 11);
}

TEST_F(Graphics, ARawPixelIsNotTurnedOverAndTheLineStylesLeaveGaps)
{
    GScreen& screen = Screen();
    screen.SetColor(kForeColor);
    // The raw point is taken as column 3, row 4. Turned over like other points it would land on
    // row 496.
    screen.DrawPixelRaw({3, 4});
    screen.EndPage();
    EXPECT_EQ(canvas.GetPixel(3, 4), 0U);
    EXPECT_EQ(CountInk(), 1);

    std::vector<int> inked;
    for (const LineStyle style : {LineStyle::Solid, LineStyle::Dashed, LineStyle::Dotted}) {
        const int before = CountInk();
        // The style's number sets the height of its line, so the three lines do not overlap and
        // the difference in ink belongs to one style. Solid inks 41 pixels, from 10 to 50 with
        // both ends.
        const int y = 100 + 10 * static_cast<int>(style);
        screen.MoveTo({10, y});
        screen.LineTo({50, y}, style);
        inked.push_back(CountInk() - before);
    }
    EXPECT_EQ(inked[0], 41);
    EXPECT_LT(inked[1], inked[0]);
    EXPECT_LT(inked[2], inked[1]);
    EXPECT_GT(inked[2], 0);
}

TEST_F(Graphics, ALineLeavesThePenAtItsEndAndALineDrawnNowhereLeavesItWhereItWas)
{
    GScreen& screen = Screen();
    screen.SetColor(kForeColor);
    screen.DrawLine({10, 50}, {20, 50});
    // No MoveTo() comes before this: the stroke sets out from (20, 50), where DrawLine() ended,
    // and so passes through (20, 55).
    screen.LineTo({20, 60});
    EXPECT_EQ(canvas.GetPixel(20, canvas.FlipY(55)), 0U) << "from the end of the line before";

    canvas.Clear();
    screen.MoveTo({0, 100});
    {
        // Without a canvas the line is not drawn and the pen stays at (0, 100). The next LineTo()
        // therefore inks column 0 from 100 to 110, eleven pixels, and nothing at x 30. Had the pen
        // moved, a slanting line from (30, 100) would appear.
        const ViewGuard nowhere({.CurCanvas = nullptr});
        screen.LineTo({30, 100});
    }
    screen.LineTo({0, 110});
    EXPECT_EQ(canvas.GetPixel(0, canvas.FlipY(100)), 0U);
    EXPECT_EQ(canvas.GetPixel(30, canvas.FlipY(100)), 0xFFFFFFU);
    EXPECT_EQ(CountInk(), 11);
}

// These calls belong to the common device interface, so code that draws on any device may make
// them on the screen too. There they must stay without effect, even with a colour set and points
// inside the canvas.
TEST_F(Graphics, TheLineSlotsOfThePrinterDrawNothingOnTheScreen)
{
    GDevice& device = Screen();
    device.SetColor(kForeColor);
    device.LineToXY(10, 20);
    device.LineToPoint({30, 40});
    device.LineFromTo({1, 2}, {50, 400});
    EXPECT_EQ(CountInk(), 0);
}

TEST_F(Graphics, TextGoesToTheTextPositionInTheCurrentBitmapFontOrInTheTextFont)
{
    GScreen& screen = Screen();
    screen.SetColor(kForeColor);
    // Runs a drawing on a canvas of its own and returns its pixels row by row, so that two ways of
    // drawing can be compared as whole images. The guard lends that canvas to the view for the
    // length of the call and leaves the fixture's canvas blank.
    const auto drawn = [](const std::function<void()>& draw) {
        Canvas image(60, 506);
        const ViewGuard on({.CurCanvas = &image});
        draw();
        std::vector<std::uint32_t> pixels;
        for (int row = 0; row < image.GetHeight(); ++row) {
            for (int column = 0; column < image.GetWidth(); ++column)
                pixels.push_back(image.GetPixel(column, row));
        }
        return pixels;
    };
    const auto blank = drawn([] {});

    const FontSlot before = screen.SetFont(FontSlot::Big);
    screen.SetTextPos({5, 100});
    const auto atPosition = drawn([&screen] { screen.DrawText("Wa"); });
    EXPECT_NE(atPosition, blank);
    EXPECT_EQ(atPosition, drawn([&screen] { screen.DrawText({5, 100}, "Wa", FontSlot::Big); }));
    screen.SetTextPos(5, 200);
    // The position may be given as a point or as two numbers. It is kept between the calls: the
    // DrawString() further down starts from this same (5, 200), although it uses the other kind of
    // font.
    EXPECT_EQ(drawn([&screen] { screen.DrawText("Wa"); }), drawn([&screen] {
                  screen.DrawText({5, 200}, "Wa", FontSlot::Big);
              }));
    screen.SetFont(before);

    const SystemFont font{.pointSize = 14};
    screen.SetTextFont(font);
    const auto string = drawn([&screen] { screen.DrawString("Wa"); });
    EXPECT_NE(string, blank);
    EXPECT_EQ(string, drawn([&screen, &font] { screen.DrawString({5, 200}, "Wa", font); }));
    EXPECT_EQ(screen.GetStringWidth("Wa"), MeasureText(font, "Wa").width);
    EXPECT_EQ(screen.GetStringHeight("Wa"), MeasureText(font, "Wa").height);
    EXPECT_GT(screen.GetStringWidth("Wa"), 0);
    // Measuring the text font depends on a canvas too: without one, width and height are 0 rather
    // than the values just compared.
    const ViewGuard nowhere({.CurCanvas = nullptr});
    EXPECT_EQ(screen.GetStringWidth("Wa"), 0);
    EXPECT_EQ(screen.GetStringHeight("Wa"), 0);
}

TEST_F(Graphics, ColoursComeFromTheirIndexAndGreyLevelsWrapAround)
{
    struct Case {
        int index;
        std::uint32_t rgb;
    };
    // Indices 0 to 15 are palette entries, and those tried between them and 100 are black. From
    // 100 on, the grey level is the index less 100, kept to one byte: 228 gives 128, or 0x808080,
    // 355 gives 255, which is white, and 356 gives 256, which wraps to 0.
    for (const auto [index, rgb] :
         {Case{0, 0xFFFFFF}, Case{1, 0}, Case{2, 0xC0C0C0}, Case{4, 0x00CE67}, Case{9, 0x8000FF}, Case{15, 0xFFFFAE},
          Case{16, 0}, Case{99, 0}, Case{100, 0}, Case{228, 0x808080}, Case{355, 0xFFFFFF}, Case{356, 0}}) {
        EXPECT_EQ(ToRgb(static_cast<Color>(index)), rgb) << index;
        Screen().SetColor(static_cast<Color>(index));
        // A line whose ends are the same point inks one pixel. Each case draws over the one
        // before, so the pixel has to take the new colour even after white.
        Screen().DrawLine({30, 30}, {30, 30});
        EXPECT_EQ(canvas.GetPixel(30, canvas.FlipY(30)), rgb) << index;
    }
}

// The valid indices are 0 to 11, and -1 and 12 lie just outside them. Layer 1 is red as well, so a
// red result does not by itself tell that an index was out of range.
TEST(EditColours, EachOfTheTwelveLayersHasItsOwnAndAnyOtherIndexIsRed)
{
    constexpr std::uint32_t kLayers[] = {0x0000FF, 0xFF0000, 0xFFFF00, 0x00CE67, 0x00FF00, 0x00BBBB,
                                         0x00FFFF, 0x8000FF, 0xFF00FF, 0xFF8000, 0x804000, 0xFFFFAE};
    for (int layer = 0; layer < 12; ++layer)
        EXPECT_EQ(ToRgb(GetEditColour(layer)), kLayers[layer]) << layer;
    for (const int index : {-1, 12, 100})
        EXPECT_EQ(GetEditColour(index), Color::Red) << index;
}

TEST_F(Graphics, ARaisedFrameIsLitFromTheTopLeftAndAPictureWithoutPixelsIsACrossedBox)
{
    // The left edge at x 10 and the top at y 40 are light, the right edge at x 30 and the bottom
    // at y 20 dark. Passing false swaps the two colours, and the second frame covers the first.
    Screen().Draw3DFrame({{10, 40}, {30, 20}}, true);
    EXPECT_EQ(canvas.GetPixel(10, canvas.FlipY(30)), ToRgb(kLightBevelColor));
    EXPECT_EQ(canvas.GetPixel(20, canvas.FlipY(40)), ToRgb(kLightBevelColor));
    EXPECT_EQ(canvas.GetPixel(30, canvas.FlipY(30)), ToRgb(kDarkBevelColor));
    EXPECT_EQ(canvas.GetPixel(20, canvas.FlipY(20)), ToRgb(kDarkBevelColor));
    Screen().Draw3DFrame({{10, 40}, {30, 20}}, false);
    EXPECT_EQ(canvas.GetPixel(10, canvas.FlipY(30)), ToRgb(kDarkBevelColor));
    EXPECT_EQ(canvas.GetPixel(30, canvas.FlipY(30)), ToRgb(kLightBevelColor));

    // The picture has a size but no pixels. Placed at (10, 100) and 20 units each way, it shows
    // ink at the corners (10, 101), (29, 101) and (29, 120). The point (20, 105) stays white
    // because the diagonals cross near y 110, well above it.
    Screen().DrawPicture({10, 100}, Picture{.width = 20, .height = 20});
    for (const GPoint ink : {GPoint{10, 110}, GPoint{20, 120}, GPoint{10, 101}, GPoint{29, 101}, GPoint{29, 120}})
        EXPECT_EQ(canvas.GetPixel(ink.x, canvas.FlipY(ink.y)), 0U) << ink.x << "," << ink.y;
    EXPECT_EQ(canvas.GetPixel(20, canvas.FlipY(105)), 0xFFFFFFU);
}

TEST_F(Graphics, ABraceIsItsCurveRowByRowMirroredAboutItsMiddleAndABracketHasATwoUnitStemAndHooks)
{
    constexpr int kWidth = 7;
    constexpr GPoint kFoot{10, 20};
    // Lists the inked columns of one score row, counted from the left edge of the shape. The
    // result is in rising order, which the exact comparisons below rely on, and may go beyond the
    // width of the box, as the hooks of the bracket do.
    const auto inkedColumns = [&](int y) {
        std::vector<int> columns;
        for (int column = 0; column < canvas.GetWidth(); ++column) {
            if (canvas.GetPixel(column, canvas.FlipY(y)) != 0xFFFFFF)
                columns.push_back(column - kFoot.x);
        }
        return columns;
    };
    for (const int height : {2, 3, 40, 101}) {
        canvas.Clear();
        Screen().SetColor(Color::Black);
        Screen().DrawBrace({{kFoot.x, kFoot.y + height}, {kFoot.x + kWidth, kFoot.y}});
        // Integer division puts the middle of an odd height on the lower row: 3 gives 1, as 2
        // does, and 101 gives 50. A height below 2 would give 0, and the division for t could not
        // be done.
        const int half = height / 2;
        for (int row = 0; row <= half; ++row) {
            // t runs from -1/3 at the middle row to 1 at the end. At both -1/3 and 2/3 the curve t
            // * t * (1 - t) reaches 4/27, about 0.148. Times 7 * 6.6666665 that is 6.9, cut to 6,
            // so the column is 7 - 6 - 1 = 0, the far left. At t = 1 the product is 0 and the
            // column is 6.
            const float t = (4.0F * static_cast<float>(row) / static_cast<float>(half) - 1) * 0.33333334F;
            const float v = t * t * (1 - t);
            // Past t = 0 a second curve, scaled to one unit less, thickens the stroke: at t = 2/3
            // it gives 0.148 * 40 = 5.9, cut to 5, and so column 1 beside column 0. Where both
            // curves fall on the same column it must be listed once, because a pixel is found
            // once.
            std::vector<int> expected{kWidth - static_cast<int>(v * (kWidth * 6.6666665F)) - 1};
            if (t > 0)
                expected.push_back(kWidth - static_cast<int>(v * ((kWidth - 1) * 6.6666665F)) - 1);
            std::ranges::sort(expected);
            expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
            EXPECT_EQ(inkedColumns(kFoot.y + half + row), expected) << height << " row " << row;
            EXPECT_EQ(inkedColumns(kFoot.y + half - row), expected) << height << " row " << row;
        }
        if (height <= 3) {
            EXPECT_EQ(inkedColumns(kFoot.y + half), std::vector<int>{0}) << "the middle points to the left";
            EXPECT_EQ(inkedColumns(kFoot.y + half + 1), std::vector<int>{kWidth - 1}) << "the ends lie right";
        }
    }

    // The columns are relative to the foot, so 10 means canvas column 20. The hooks reach beyond
    // the box on the right and by 4 units above and below it; one unit further the rows are blank.
    canvas.Clear();
    Screen().DrawBracket({{kFoot.x, kFoot.y + 40}, {kFoot.x + kWidth, kFoot.y}});
    EXPECT_EQ(inkedColumns(kFoot.y + 20), (std::vector<int>{0, 1}));
    EXPECT_THAT(inkedColumns(kFoot.y + 44), testing::Contains(10)) << "the upper hook rises 4 units over 10";
    EXPECT_THAT(inkedColumns(kFoot.y - 4), testing::Contains(10)) << "the lower hook falls 4 units over 10";
    EXPECT_TRUE(inkedColumns(kFoot.y + 45).empty());
    EXPECT_TRUE(inkedColumns(kFoot.y - 5).empty());
}

// The line inks 60 pixels, one in each column. The outline crosses it, and a second pass in the
// same mode and colour has to bring back the line's own pixels at the crossings as well, so the
// count is 60 again and not a few short.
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

TEST_F(Graphics, OrKeepsWhiteAndAndKeepsTheColourAndAnUnknownModeCopies)
{
    const GRect box({5, 5}, {40, 40});
    Screen().SetColor(Color::Red);
    // The modes combine the bits of the colour with those of the canvas. White has all bits set:
    // white or red is still white, so no ink appears, while white and red leaves 0xFF0000.
    Screen().SetDrwMode(DrawMode::Or);
    Screen().DrawRect(box, true);
    EXPECT_EQ(CountInk(), 0);
    Screen().SetDrwMode(DrawMode::And);
    Screen().DrawRect(box, true);
    EXPECT_EQ(canvas.GetPixel(20, canvas.FlipY(20)), 0xFF0000U);

    // Xor is set first so that a refused mode can be told from Copy. If the unknown mode left Xor
    // in force, the second of the two equal rectangles would undo the first and the pixel would
    // not be blue. The call is also reported once.
    Screen().SetDrwMode(DrawMode::Xor);
    Screen().SetDrwMode(static_cast<DrawMode>(2));
    EXPECT_THAT(prompts.messages, testing::ElementsAre(testing::HasSubstr("SetDrwMode()")));
    Screen().SetColor(Color::Blue);
    Screen().DrawRect(box, true);
    Screen().DrawRect(box, true);
    EXPECT_EQ(canvas.GetPixel(20, canvas.FlipY(20)), 0x0000FFU) << "drawn over, not undone";
    Screen().SetDrwMode(DrawMode::Copy);
}

TEST_F(Graphics, TheInboxesAnswerAButtonOnceThenWhatIsHeldAndTheLastKeyAgain)
{
    GScreen& screen = Screen();
    // SetFont() answers the slot that was current before, so a caller can put it back later. None
    // is not taken as a font: it is answered with None, and the current slot after it is Music.
    EXPECT_EQ(screen.SetFont(FontSlot::None), FontSlot::None);
    EXPECT_EQ(screen.GetFont(), FontSlot::Music);
    EXPECT_EQ(screen.SetFont(FontSlot::Text), FontSlot::Music);
    EXPECT_EQ(screen.SetFont(FontSlot::Text), FontSlot::Text);
    screen.SetFont(FontSlot::Music);

    GPoint point;
    screen.SetMousePos({5, 100});
    // The first question after an event returns the event's bits and uses them up; the next
    // returns the button held, 1 for right, 2 for middle and 4 for left. The numbers do not add up
    // across presses: after right and middle, a left press gives 4 and not 7.
    for (const auto& [bits, held] : {std::pair{MouseBits::kRightDown, 1}, std::pair{MouseBits::kMiddleDown, 2},
                                     std::pair{MouseBits::kLeftDown, 4}, std::pair{MouseBits::kLeftUp, 0}}) {
        screen.SetMouseButtons(bits);
        EXPECT_EQ(screen.GetMouseState(point), bits);
        EXPECT_EQ(screen.GetMouseState(point), held) << bits;
    }
    // The mouse position comes in counted from the top and is turned over like the canvas: 500 -
    // 100 = 400.
    EXPECT_EQ(point, (GPoint{5, 400})) << "turned over in a window of client height 506";

    // The key and the note that it is new are kept apart. TakeKeyPending() clears the note and
    // leaves the key, which GetKey() then repeats. GetKey() clears the note as well, as the
    // question after 'b' shows, so code that needs to know whether a key is new has to ask before
    // it reads the key.
    screen.SetKey('a');
    EXPECT_TRUE(screen.TakeKeyPending());
    EXPECT_FALSE(screen.TakeKeyPending());
    EXPECT_EQ(screen.GetKey(), 'a');
    EXPECT_EQ(screen.GetKey(), 'a');
    screen.SetKey('b');
    EXPECT_EQ(screen.GetKey(), 'b');
    EXPECT_FALSE(screen.TakeKeyPending());
}

TEST_F(Graphics, ATruncatedFontIsRefusedAndLeavesTheGlyphsAsTheyWere)
{
    const std::string name = Screen().GetFont(FontSlot::Big).GetName();
    const std::string whole = ReadFromFontDir(name).value();
    GFont font;
    // The steps grow with the size: each length up to 16 is tried, then about one in every
    // sixteenth of the length reached, which keeps the test short and still cuts header, table and
    // bitmaps. The length one byte short of the whole may be skipped by these steps and is tried
    // after the loop.
    for (std::size_t size = 0; size < whole.size(); size += 1 + size / 16)
        ASSERT_FALSE(font.ReadFon(name, [&](const std::string&) { return whole.substr(0, size); })) << size;
    EXPECT_FALSE(font.ReadFon(name, [&](const std::string&) { return whole.substr(0, whole.size() - 1); }));
    // A name with a path in it is refused, even where the path might lead back to the font folder.
    EXPECT_FALSE(font.ReadFon("../font/" + name));
    EXPECT_FALSE(font.HasPixels('A'));
    ASSERT_TRUE(font.ReadFon(name));
    EXPECT_TRUE(font.HasPixels('A'));

    // By now the font holds good glyphs, so this shows what a failed read leaves behind. A damaged
    // file and an absent one both keep the glyphs and differ in the name alone, so HasPixels()
    // does not tell whether the last read succeeded.
    EXPECT_FALSE(font.ReadFon(name, [&](const std::string&) { return whole.substr(0, 1000); }));
    EXPECT_EQ(font.GetName(), name) << "a damaged file keeps the name";
    EXPECT_FALSE(font.ReadFon("none.fon", [](const std::string&) { return std::nullopt; }));
    EXPECT_EQ(font.GetName(), "") << "a file that cannot be opened empties it";
    EXPECT_TRUE(font.HasPixels('A'));
}

TEST_F(Graphics, AGlyphTenPixelsWideIsReadFromTwoColumnsOfBytes)
{
    // One glyph 'A', two rows high, stored column by column after the glyph table.
    std::string file = FontFile(600, 2, 2, 'A', 'A');
    // The entry holds the width at its start and the bitmap's offset two bytes on, counted from
    // kResourceAt. One offset byte is written here and the next stays 0, so the bitmap has to lie
    // less than 256 bytes after kResourceAt.
    file[fon::kGlyphTableAt] = 10;
    file[fon::kGlyphTableAt + 2] = static_cast<char>(590 - fon::kResourceAt);
    // Builds a new font from the same file with two bytes exchanged. The source answers any name
    // but the font's with a line of metrics, so the table is found whatever name it is asked for
    // by.
    const auto read = [&](char first, char second) {
        file[590] = first;  // rows 0 and 1 of columns 0-7
        file[591] = 0;
        file[592] = second;  // rows 0 and 1 of columns 8-15
        file[593] = 0;
        GFont font;
        EXPECT_TRUE(font.ReadFon("test.fon", [&](const std::string& name) {
            return name == "test.fon" ? std::optional(file) : std::optional<std::string>("0x41 1 2 3 4 5 6\n");
        }));
        return font;
    };
    // The highest bit is the leftmost pixel. 0x80 inks column 0, and 0x40 in the second byte
    // column inks 8 + 1 = 9, so the advance is 9 + 1 = 10. Row 0 of a glyph with two rows above
    // the base line lies at y 1.
    const GFont wide = read('\x80', '\x40');
    EXPECT_EQ(wide.GetAdvance('A'), 10);
    EXPECT_EQ(wide.GetInkBox('A'), GRect({0, 1}, {9, 1}));
    EXPECT_EQ(wide.GetMetrics('A'), (GlyphMetrics{.down = 1, .up = 2, .right = 3, .left = 4, .ref = {5, 6}}));
    // 0x08 in the second byte inks column 8 + 4 = 12, and the advance becomes 13 although the
    // table says 10. The padding bits of the last byte thus have to be 0 in a font file if the
    // stated width is to hold.
    EXPECT_EQ(read('\x80', '\x08').GetAdvance('A'), 13) << "a pixel beyond the width still counts";
    EXPECT_FALSE(read(0, 0).HasPixels('A'));

    GFont missing;
    EXPECT_FALSE(missing.ReadFon("none.fon", [](const std::string&) { return std::nullopt; }));
    // The list is compared as a whole, so it also shows that the good reads above reported
    // nothing.
    EXPECT_THAT(prompts.messages, testing::ElementsAre("Error opening font: \"none.fon\"\n"));
}

TEST_F(Graphics, ABitmapStoredBeforeThePreviousOneLiesInTheSecondBankOfALargeFont)
{
    // 'A' lies near the end of the first 64 KB; 'B' has a smaller offset, which counts from the second bank.
    constexpr std::size_t kFirstAt = fon::kResourceAt + 0xFF00;
    constexpr std::size_t kWrappedAt = fon::kResourceAt + 0x10;
    // The file ends with the byte that holds the bitmap of 'B' in the second bank; one byte less
    // would cut that glyph off.
    std::string file = FontFile(kWrappedAt + 0x10000 + 1, 1, 1, 'A', 'B');
    file[fon::kGlyphTableAt] = 8;
    // The offset has its low byte first: 0xFF in the second byte gives 'A' 0xFF00. 'B' has 0x10,
    // which is smaller than the offset before it, and so means 0x10010. The rule depends on the
    // entries being read in the order of their codes.
    file[fon::kGlyphTableAt + 3] = '\xFF';
    file[fon::kGlyphTableAt + fon::kGlyphEntrySize] = 8;
    file[fon::kGlyphTableAt + fon::kGlyphEntrySize + 2] = 0x10;
    file[kFirstAt] = '\x80';              // 'A': column 0
    file[kWrappedAt] = '\x80';            // what 'B' would be without the bank
    file[kWrappedAt + 0x10000] = '\x10';  // 'B': column 3
    const GFont font("big.fon", OnlyFile("big.fon", file));
    EXPECT_EQ(font.GetInkBox('A'), GRect({0, 0}, {0, 0}));
    // 0x10 inks column 3 and the decoy 0x80 inks column 0, so the box tells which of the two bytes
    // was read.
    EXPECT_EQ(font.GetInkBox('B'), GRect({3, 0}, {3, 0}));

    // A font whose last code comes before its first has no glyphs, and is still read with its table.
    std::swap(file[fon::kFirstCodeAt], file[fon::kLastCodeAt]);
    std::vector<std::string> asked;
    // The table's name comes from the font's name with another extension, and it is asked for
    // after the font. Its line sets metrics for code 66, 'B', whether or not the font has a glyph
    // for it, so metrics alone do not prove that there is anything to draw.
    const GFont empty("big.fon", [&](const std::string& name) {
        asked.push_back(name);
        return name == "big.fon" ? std::optional(file) : std::optional<std::string>("66 1 2 3 4 5 6\n");
    });
    EXPECT_EQ(empty.GetName(), "big.fon");
    EXPECT_THAT(asked, testing::ElementsAre("big.fon", "big.tbl"));
    EXPECT_FALSE(empty.HasPixels('A'));
    EXPECT_FALSE(empty.HasPixels('B'));
    EXPECT_EQ(empty.GetMetrics('B').up, 2);
}

TEST_F(Graphics, APackagesFontReplacesTheGlyphsItHasAndTheirMetricsAndLeavesTheOthers)
{
    GScreen& screen = Screen();
    // Taken as a copy, because ReloadFonts() changes the font inside the screen and the comparison
    // needs the state before it.
    const GFont installed = screen.GetFont(FontSlot::Music);
    // The package's music font has only 'A', whose table line gives it new metrics.
    std::string file = FontFile(600, 1, 1, 'A', 'A');
    file[fon::kGlyphTableAt] = 8;
    file[fon::kGlyphTableAt + 2] = static_cast<char>(590 - fon::kResourceAt);
    file[590] = '\x80';
    std::vector<std::string> asked;
    // The source answers two names itself and passes all others on to the installed folder, so the
    // other fonts are reloaded unchanged. Names are collected to show which files a reload asks
    // for.
    screen.ReloadFonts([&](const std::string& name) -> std::optional<std::string> {
        asked.push_back(name);
        if (name == "musica__.fon")
            return file;
        if (name == "musica__.tbl")
            return "65 1 2 3 4 5 6\n";
        return ReadFromFontDir(name);
    });
    const GFont& music = screen.GetFont(FontSlot::Music);
    EXPECT_EQ(music.GetMetrics('A'), (GlyphMetrics{.down = 1, .up = 2, .right = 3, .left = 4, .ref = {5, 6}}));
    EXPECT_EQ(music.GetInkBox('A'), GRect({0, 0}, {0, 0}));
    const GlyphCode plus = glyph::kMeterPlus.code;
    EXPECT_EQ(music.GetMetrics(plus), installed.GetMetrics(plus)) << "a code that the package's font lacks";
    EXPECT_EQ(music.GetInkBox(plus), installed.GetInkBox(plus));
    EXPECT_THAT(asked, testing::IsSupersetOf({"musica__.fon", "musica2_.fon", "arial2__.fon", "bigfont_.fon"}));
    EXPECT_THAT(asked, testing::Not(testing::Contains("music2a_.fon")));
    // The screen would otherwise go on with the package's 'A', so the installed fonts are read
    // again.
    screen.ReloadFonts(ReadFromFontDir);
}

TEST_F(Graphics, AFontDrawsItsGlyphsOnTheirBaseLineOneAdvanceApart)
{
    // 'A' two rows high above the base line: its first pixel is the top left one; '-' has no pixels.
    std::string file = FontFile(800, 2, 2, '-', 'A');
    // The table has one entry for each code from the first to the last, so the entry of 'A' is 65
    // - 45 = 20 entries after that of '-'.
    const std::size_t entryA = fon::kGlyphTableAt + fon::kGlyphEntrySize * ('A' - '-');
    file[entryA] = 6;
    file[entryA + 2] = static_cast<char>(700 - fon::kResourceAt);
    file[700] = '\x84';  // row 0: columns 0 and 5
    const GFont font("test.fon", OnlyFile("test.fon", file));
    ASSERT_EQ(font.GetName(), "test.fon");
    ASSERT_EQ(font.GetAdvance('-'), 1);

    // In the A8 format each pixel is one byte of alpha, so a value other than 0 means ink. Rows
    // lie one stride apart, which may be more than 24 bytes. The surface has to be flushed before
    // its bytes are read directly.
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_A8, 24, 8), cairo_surface_destroy);
    cairo_t* context = cairo_create(surface.get());
    font.DrawString(context, 2, 5, "A-A");
    cairo_destroy(context);
    cairo_surface_flush(surface.get());
    const unsigned char* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::vector<int> inked;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 24; ++column) {
            // A pixel is noted as 10 * column + row, which is unique because there are fewer than
            // ten rows. The scan goes row by row, and the expected pixels, all on row 4, therefore
            // come in the order of their columns.
            if (pixels[row * stride + column] != 0)
                inked.push_back(10 * column + row);
        }
    }
    // Row 0 of the glyph lies on pixel row 5 + 1 - 2; the second 'A' comes 6 + 1 columns on.
    EXPECT_THAT(inked, testing::ElementsAre(10 * 2 + 4, 10 * 7 + 4, 10 * 9 + 4, 10 * 14 + 4));
}

TEST_F(Graphics, EachBuiltInFontKnowsItsSlotAndAFontReadTwiceIsTheSame)
{
    for (const FontSlot slot : {FontSlot::Music, FontSlot::SmallMusic, FontSlot::Music2, FontSlot::Text, FontSlot::Big})
        EXPECT_EQ(Screen().GetFont(slot).GetIndex(), slot) << static_cast<int>(slot);

    const std::string name = Screen().GetFont(FontSlot::Music).GetName();
    GFont font(name);
    // The copy is made before the second read, so the loop compares the first reading with the
    // second. SetIndex() in between changes none of the measures compared.
    const GFont first = font;
    ASSERT_TRUE(font.ReadFon(name));
    EXPECT_EQ(font.SetIndex(FontSlot::Music), 0);
    for (int code = 0; code < 256; ++code) {
        const auto glyph = static_cast<GlyphCode>(code);
        EXPECT_EQ(font.GetMetrics(glyph), first.GetMetrics(glyph)) << code;
        EXPECT_EQ(font.GetAdvance(glyph), first.GetAdvance(glyph)) << code;
        EXPECT_EQ(font.GetInkBox(glyph), first.GetInkBox(glyph)) << code;
        EXPECT_EQ(font.GetHeight(glyph), first.GetHeight(glyph)) << code;
        EXPECT_EQ(font.GetAscent(glyph), first.GetAscent(glyph)) << code;
    }
}

TEST_F(Graphics, ACodeThatTheFontLacksHasNoHeight)
{
    // Only '-' and 'A', three rows high with two above the base line.
    const std::string file = FontFile(800, 2, 3, '-', 'A');
    const GFont font("test.fon", OnlyFile("test.fon", file));
    for (const GlyphCode code : {GlyphCode{'-'}, GlyphCode{'A'}}) {
        EXPECT_EQ(font.GetHeight(code), 3) << code;
        EXPECT_EQ(font.GetAscent(code), 2) << code;
    }
    // The codes tried are the direct neighbours of the range, 'B' after 'A' and ',' before '-'.
    // Inside the range a glyph has the font's height even without a pixel, as both glyphs here
    // show.
    EXPECT_EQ(font.GetHeight('B'), 0);
    EXPECT_EQ(font.GetAscent(','), 0);
}

TEST_F(Graphics, ALineOfAMetricsTableStartsWithItsCode)
{
    // The code may be written as in C: 0x41, 65 and 0101 all mean 'A'. Six metrics follow it, in
    // the order down, up, right, left and the two reference coordinates. A line with fewer, or
    // with a code beyond 255, gives no value.
    const auto [code, metrics] = ParseMetricsLine("0x41 1 2 3 4 5 6").value();
    EXPECT_EQ(code, 'A');
    EXPECT_EQ(metrics, (GlyphMetrics{.down = 1, .up = 2, .right = 3, .left = 4, .ref = {5, 6}}));
    EXPECT_FALSE(ParseMetricsLine("0x41 1 2 3"));
    EXPECT_FALSE(ParseMetricsLine("65 1 2 3 4 5")) << "six numbers";
    EXPECT_FALSE(ParseMetricsLine("300 1 2 3 4 5 6")) << "no such code";
    EXPECT_EQ(ParseMetricsLine("0101 1 2 3 4 5 6")->first, 'A') << "octal";
}

TEST_F(Graphics, AReportIsShownOnlyFromTheThresholdUp)
{
    ReportError(ErrorArea::Musical, "EC_FIG_NOTFOUND", "Battuta", "SetBarra()");
    EXPECT_THAT(prompts.messages, testing::ElementsAre(testing::HasSubstr("SetBarra()")));
    // The same report is made again with a higher threshold, so the threshold alone decides. A
    // suppressed report adds no prompt, and the fatal handler is not called either.
    errors.SetThreshold(Severity::Fault);
    ReportError(ErrorArea::Musical, "EC_FIG_NOTFOUND", "Battuta", "SetBarra()");
    EXPECT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(fatalStatus, 0);
}

TEST_F(Graphics, AFaultEndsTheProgramAndAMalformedMessageFileEndsItWithoutAWord)
{
    const TemporaryFolder folder;
    std::filesystem::copy(DataDir() / "errmsg", folder.GetPath());
    // The error manager finds its files through this variable, so it has to be set before
    // LoadErrFiles(). The whole message folder is copied first because one file is replaced and
    // the others must still load.
    StoreDirVariable(kErrorDirVariable, folder.GetPath());
    ASSERT_TRUE(WriteFile(folder / "net.err", "EC_FIRST 4 Grave\n") && errors.LoadErrFiles());
    ReportError(ErrorArea::Network, "EC_FIRST", "LdMas", "SetPage()");
    EXPECT_NE(fatalStatus, 0);

    // The line now lacks its text. Loading fails with a false return and no prompt, which the
    // number of messages taken beforehand shows, so the caller has to look at the result.
    ASSERT_TRUE(WriteFile(folder / "net.err", "EC_FIRST 4\n"));
    const std::size_t shown = prompts.messages.size();
    EXPECT_FALSE(errors.LoadErrFiles());
    EXPECT_EQ(prompts.messages.size(), shown);
    // The temporary folder goes away with the test, so the variable must stop naming it.
    StoreDirVariable(kErrorDirVariable, DataDir() / "errmsg");
}

TEST_F(Graphics, ABlankTakesRoom)
{
    // A glyph without pixels can have an advance of 1. The blank has to take more than that single
    // unit.
    EXPECT_GT(MeasureText("a b", FontSlot::Text).right, MeasureText("ab", FontSlot::Text).right + 1);
}

TEST_F(Graphics, ATextMeasuresItselfInTheFontItIsGiven)
{
    Text text(FontSlot::Text);
    EXPECT_TRUE(text.SetChar('W'));
    EXPECT_EQ(text.GetText(), "W");
    const Extents small = text.GetExtents();
    EXPECT_EQ(small.right, MeasureText("W", FontSlot::Text).right);
    // The font changes and the text does not, yet the extents are new: SetFont() measures the text
    // again, so a caller need not set it a second time.
    text.SetFont(FontSlot::Big);
    EXPECT_EQ(text.GetFont(), FontSlot::Big);
    EXPECT_GT(text.GetExtents().right, small.right);
    EXPECT_GT(text.GetExtents().up, small.up);
    EXPECT_EQ(text.GetTextWidth(), text.GetExtents().right) << "what a printed word is measured by";
}

TEST_F(Graphics, TheScreenMeasuresInItsCurrentFontAndReadsNegativeGlyphCodesAsTheUpperHalf)
{
    GScreen& screen = Screen();
    const FontSlot before = screen.SetFont(FontSlot::Big);
    const GFont& big = screen.GetFont(FontSlot::Big);
    EXPECT_EQ(screen.GetFontAscent(), big.GetAscent());
    EXPECT_EQ(screen.GetFontHeight(), big.GetHeight());
    EXPECT_GT(screen.GetTextWidth("Wa"), screen.GetTextWidth("W"));
    EXPECT_EQ(screen.GetTextWidth("Wa"), big.GetTextWidth("Wa"));
    EXPECT_EQ(screen.GetTextWidth(""), 0);
    screen.SetFont(before);

    const int plus = glyph::kMeterPlus.code;
    const GlyphMetrics& metrics = screen.GetFont(FontSlot::Music).GetMetrics(glyph::kMeterPlus.code);
    // If all metrics were 0, the comparisons below would hold for a wrong glyph too.
    ASSERT_GT(metrics.right, 0);
    // A code from 128 up that was held in a signed char arrives less 256: 200 would come as -56.
    // Both forms have to find the same glyph.
    for (const int code : {plus, plus - 256}) {
        EXPECT_EQ(screen.GetGlyphUp(code, FontSlot::Music), metrics.up) << code;
        EXPECT_EQ(screen.GetGlyphDown(code, FontSlot::Music), metrics.down) << code;
        EXPECT_EQ(screen.GetGlyphLeft(code, FontSlot::Music), metrics.left) << code;
        EXPECT_EQ(screen.GetGlyphRight(code, FontSlot::Music), metrics.right) << code;
        EXPECT_EQ(screen.GetGlyphRefX(code, FontSlot::Music), metrics.ref.x) << code;
        EXPECT_EQ(screen.GetGlyphRefY(code, FontSlot::Music), metrics.ref.y) << code;
    }
}

TEST_F(Graphics, ANumeralShowsOnlyTheDigitsOfANumberThatIsNotNegative)
{
    struct Case {
        std::string_view text;
        bool taken;
        std::string_view shown;
        int value;
    };
    for (const auto& [text, taken, shown, value] : {
             Case{"12", true, "12", 12}, Case{"007", true, "7", 7}, Case{"", true, "0", 0}, Case{"12a", false, "", 5},
             Case{"-3", false, "", 5},
             Case{"12345678901234567890123", false, "", 5},  // beyond what its value can count
         }) {
        TNumerico numeral;
        // Every case starts from 5, so a refused text can be told by its value, which stays 5
        // while the shown text becomes empty. An accepted text is shown as the number it means:
        // "007" becomes "7" and an empty text becomes "0".
        ASSERT_TRUE(numeral.SetNumber(5));
        EXPECT_EQ(numeral.SetText(text), taken) << text;
        EXPECT_EQ(numeral.GetText(), shown) << text;
        EXPECT_EQ(numeral.GetNumber(), value) << text;
    }
    TNumerico numeral;
    EXPECT_EQ(numeral.GetNumber(), -1);
    EXPECT_TRUE(numeral.SetNumber(0));
    EXPECT_EQ(numeral.GetText(), "0");
    // A refused number, unlike a refused text, leaves the shown text alone as well: it is still
    // "0".
    EXPECT_FALSE(numeral.SetNumber(-1));
    EXPECT_EQ(std::pair(numeral.GetText(), numeral.GetNumber()), std::pair(std::string("0"), 0));
}

TEST_F(Graphics, ATimeSignatureNumeralShowsOneTextAndCountsAnother)
{
    NumTempo numeral;
    EXPECT_TRUE(numeral.SetShownText(std::string(1, NumTempo::kPlus)));
    EXPECT_TRUE(numeral.SetShownText(std::string("3") + NumTempo::kPlus + "2"));
    EXPECT_TRUE(numeral.SetValueText("5"));
    // The literal is split because a hexadecimal escape takes in all the hex digits that follow
    // it: joined, the 2 would become part of the escape.
    EXPECT_EQ(std::pair(numeral.GetText(), numeral.GetNumber()), std::pair(std::string("3\xC6"
                                                                                       "2"),
                                                                           5));
    EXPECT_FALSE(numeral.SetValueText("3+2")) << "the value stays";
    EXPECT_EQ(numeral.GetNumber(), 5);
    // A plain '+' is refused and empties the shown text, as a refused text does in other numerals.
    // The value has its own setter and stays 5.
    EXPECT_FALSE(numeral.SetShownText("3+2")) << "the plus sign is the music font's";
    EXPECT_EQ(std::pair(numeral.GetText(), numeral.GetNumber()), std::pair(std::string(), 5));
    EXPECT_TRUE(numeral.SetShownText(""));
}

TEST_F(Graphics, ANumeralInAMusicFontIsAsHighAsAStaffSpaceWhateverItsDigits)
{
    for (const std::string_view digits : {"1", "1234567"}) {
        TNumerico small(FontSlot::SmallMusic);
        // The digits are set before the numeral is placed. Its height is then the same for one
        // digit and for seven, and only the width to the right follows the digits.
        small.SetText(digits);
        small.SetPos(nullptr, {100, 200});
        const Extents extents = small.GetExtents();
        EXPECT_EQ(std::pair(extents.up, extents.down), std::pair(-6, 6)) << digits;
        EXPECT_EQ(extents.right, MeasureText(digits, FontSlot::SmallMusic).right) << digits;
        EXPECT_EQ(small.GetPos(), (GPoint{100, 200}));
    }
    TNumerico second(FontSlot::Music2);
    second.SetNumber(3);
    // Placed through a reference to the base class, the numeral still gets its own treatment: its
    // position moves from (100, 200) to (98, 206), while the one in the small font stayed where it
    // was put.
    DrawObject& placed = second;
    placed.SetPos(nullptr, {100, 200});
    EXPECT_EQ(std::pair(second.GetExtents().up, second.GetExtents().down), std::pair(6, 0)) << "placed as any sign";
    EXPECT_EQ(second.GetPos(), (GPoint{98, 206}));
    // New digits replace the extents that placing had set by the font's own measures. Code that
    // needs the fixed height has to place the numeral again after changing its number.
    second.SetNumber(4);
    EXPECT_EQ(second.GetExtents().up, MeasureText("4", FontSlot::Music2).up) << "measured again with its digits";

    TNumerico text(FontSlot::Text);
    text.SetNumber(3);
    text.SetPos(nullptr, {100, 200});
    EXPECT_EQ(text.GetExtents().up, MeasureText("3", FontSlot::Text).up);
}

TEST_F(Graphics, ANumeralIsCopiedWithItsTextFontAndValueAndOnlyWhenAskedWithItsPlace)
{
    EXPECT_EQ(TNumerico().GetFont(), FontSlot::None) << "a numeral is given its font";
    EXPECT_EQ(NumTempo().GetFont(), FontSlot::None);
    TNumerico original(FontSlot::SmallMusic);
    original.SetNumber(12);
    original.SetPos(nullptr, {40, 30});
    original.SetColor(Color::Red);
    // Text, value, font and extents are copied in both cases. The flag decides about the rest:
    // with it the copy stands at (40, 30) in red, without it at (0, 0) in the default colour.
    for (const bool withBase : {true, false}) {
        const TNumerico copy(original, withBase);
        EXPECT_EQ(copy.GetText(), "12") << withBase;
        EXPECT_EQ(copy.GetNumber(), 12) << withBase;
        EXPECT_EQ(copy.GetFont(), FontSlot::SmallMusic) << withBase;
        EXPECT_EQ(std::pair(copy.GetExtents().up, copy.GetExtents().down), std::pair(-6, 6)) << withBase;
        EXPECT_EQ(copy.GetPos(), (withBase ? GPoint{40, 30} : GPoint{})) << withBase;
        EXPECT_EQ(copy.GetColor(), withBase ? Color::Red : TNumerico().GetColor()) << withBase;
    }
}

TEST(Slurs, RiseWithTheirChordAndBendWhereTheUserTurnsAFactor)
{
    const Slur hundred({0, 0}, {100, 0});
    EXPECT_NEAR(hundred.GetShape().dx1, 19.65, 1e-9) << "the cap of 18 holds only from 150 on";
    EXPECT_NEAR(hundred.GetArch().control1, 13.0, 1e-9);

    Slur bent({0, 0}, {100, 0});
    bent.SetUserShape({.k1 = -1});
    // With the first factor turned to -1 the curve dips below the chord near its start and still
    // rises above it near its end.
    EXPECT_LT(bent.Evaluate(0.1), 0);
    EXPECT_GT(bent.Evaluate(0.9), 0);

    const Slur upright({10, 0}, {10, 50});
    // At t = 0.5 a cubic Bezier curve weighs each inner point by 3/8. Ends at height 0 and two
    // inner points at height c thus give 0.75 * c.
    EXPECT_NEAR(upright.Evaluate(0.5), 0.75 * upright.GetArch().control1, 1e-9) << "a vertical chord lies flat";

    const Slur wide({0, 0}, {900, 0});
    // The height is cut to a whole number, so the curve lies from 0 to just under 1 above top. The
    // point at top + 4 is then at most 4 away, the reach of a slur this long, and the one at top +
    // 5 is more than 4 away.
    const int top = static_cast<int>(wide.Evaluate(0.5));
    EXPECT_TRUE(wide.HitTest({450, top + 4}));
    EXPECT_FALSE(wide.HitTest({450, top + 5}));
}

TEST(Slurs, AnswerNothingOffTheCurve)
{
    const Slur slur({0, 0}, {100, 20});
    // The range from 0 to 1 is kept without any slack: even 1e-12 beyond an end gives
    // kOffTheCurve. Callers that step along a curve have to clamp their last step, since rounding
    // may carry it past 1.
    for (const double t : {-0.1, 1.5, -1e-12, 1 + 1e-12})
        EXPECT_EQ(slur.Evaluate(t), kOffTheCurve) << t;
    EXPECT_EQ((Bezier{0, 1, 2, 3}.Evaluate(1 + 1e-12)), kOffTheCurve);
    EXPECT_NEAR(slur.Evaluate(1), 20, 1e-9);
    EXPECT_EQ((Bezier{5, 1, 2, 3}.Evaluate(2)), kOffTheCurve);
    EXPECT_EQ((Bezier{5, 5, 5, 5}.Evaluate(0.5)), 0) << "heights are counted from the start";
}

TEST(Slurs, GoWhereTheyAreForcedAndOtherwiseAwayFromTwoUpwardStems)
{
    struct Case {
        bool forced;
        int direction;
        bool startStemUp;
        bool endStemUp;
        bool up;
    };
    // Unless forced, the slur turns down when both stems point up and up when one of them does
    // not; the direction given is then ignored. When forced, the stems are ignored: 1 means up,
    // while 2 and 3 mean down.
    for (const auto& [forced, direction, startStemUp, endStemUp, up] :
         {Case{false, 1, true, true, false}, Case{false, 2, true, false, true}, Case{true, 2, false, false, false},
          Case{true, 1, true, true, true}, Case{true, 3, true, true, false}}) {
        Slur slur({0, 0}, {100, 0});
        slur.SetDirInputs(
            {.forced = forced, .forcedDirection = direction, .startStemUp = startStemUp, .endStemUp = endStemUp});
        slur.ChooseDirection();
        EXPECT_EQ(slur.IsUp(), up) << forced << direction << startStemUp << endStemUp;
        EXPECT_EQ(slur.Evaluate(0.5) > 0, up);
    }
}

TEST(Slurs, NewEndsKeepTheFactorsButNotAsTheUsersShape)
{
    Slur slur({0, 0}, {100, 0});
    slur.SetUserShape({.k1 = -1});
    EXPECT_TRUE(slur.HasUserShape());
    // The ends are given from right to left and stored from left to right, so the start becomes
    // (50, 0). The mark of a user's shape is dropped while the factor of -1 stays and goes on
    // bending the curve.
    slur.Set({150, 0}, {50, 0});
    EXPECT_FALSE(slur.HasUserShape());
    EXPECT_EQ(slur.GetStart(), (GPoint{50, 0}));
    EXPECT_EQ(slur.GetShape().k1, -1);
    EXPECT_LT(slur.Evaluate(0.1), 0);

    const double below = Slur({0, 0}, {100, 0}, false).Evaluate(0.5);
    slur = Slur({0, 0}, {100, 0});
    // The slur is upward here and takes the shape of a downward one with both inner points 6
    // higher. At the middle these count 3/8 each, so the curve lies 0.75 * 6 = 4.5 above the plain
    // downward slur.
    slur.SetControlsDown(6);
    EXPECT_NEAR(slur.Evaluate(0.5), below + 0.75 * 6, 1e-9) << "both inner points raised by the offset";
}

TEST(Slurs, MeasureTheBoxOfTheLinesTheyDraw)
{
    struct Case {
        GPoint from;
        GPoint to;
        bool up;
        LineStyle style;
        double k1;
    };
    using enum LineStyle;
    for (const auto& [from, to, up, style, k1] :
         {Case{{0, 0}, {12, 0}, true, Solid, 1}, Case{{40, 10}, {5, 30}, false, Solid, 1},
          Case{{0, 0}, {300, -60}, true, Solid, 1}, Case{{0, 0}, {900, 40}, false, Solid, -2.5},
          Case{{0, 0}, {10, 50}, true, Solid, 1}, Case{{3, 7}, {250, 7}, true, Dashed, 1},
          Case{{0, 0}, {420, 30}, false, Dashed, 0.5}, Case{{0, 0}, {30, 5}, true, Dotted, 1},
          Case{{0, 0}, {380, -20}, false, Dotted, 3}}) {
        Slur slur(from, to, up, style);
        slur.SetUserShape({.k1 = k1});
        GBoxes boxes;
        // The recorder collects the box of the strokes actually drawn, and GetDrawnBox() works it
        // out from the slur alone. They must agree exactly, for both directions, ends given in
        // either order, all three styles and factors that bend the curve across its chord.
        const std::optional<GRect> drawn = boxes.Record(nullptr, [&] { slur.Draw(boxes); });
        ASSERT_TRUE(drawn);
        const std::optional<GRect> measured = slur.GetDrawnBox();
        ASSERT_TRUE(measured) << to.x;
        EXPECT_EQ(*measured, *drawn) << from.x << "," << from.y << " to " << to.x << "," << to.y << " style "
                                     << static_cast<int>(style);
    }
}

TEST_F(Graphics, ASlurIsDrawnInItsOwnColourAndNewEndsMakeItSolidInTheColourTheyBring)
{
    // The screen's colour is red and the slur has none given. An exact set of two inks shows that
    // no red pixel was left by any of the strokes.
    Screen().SetColor(Color::Red);
    Screen().DrawSlur(Slur({5, 100}, {55, 110}));
    std::set<std::uint32_t> inks;
    for (int row = 0; row < canvas.GetHeight(); ++row) {
        for (int column = 0; column < canvas.GetWidth(); ++column)
            inks.insert(canvas.GetPixel(column, row));
    }
    EXPECT_EQ(inks, (std::set<std::uint32_t>{0xFFFFFF, ToRgb(kForeColor)})) << "the colour that new objects get";

    RecordingDevice device;
    Slur slur({0, 0}, {100, 0}, true, LineStyle::Dotted, Color::Blue);
    slur.Draw(device);
    EXPECT_EQ(device.color, Color::Blue);
    // New ends also reset the style: the dotted slur becomes solid. A caller that wants to keep
    // the style has to set it after Set(), as the next call but one does.
    slur.Set({0, 0}, {80, 10}, Color::Green);
    EXPECT_EQ(slur.GetLineStyle(), LineStyle::Solid);
    EXPECT_EQ(slur.GetColor(), Color::Green);
    slur.SetLineStyle(LineStyle::Dashed);
    EXPECT_EQ(slur.GetLineStyle(), LineStyle::Dashed);
}

TEST_F(Graphics, ASlurIsTheSameFromEitherEndAndEachTimeItIsDrawn)
{
    const Slur slur({5, 100}, {55, 110});
    Screen().SetColor(kForeColor);
    Screen().DrawSlur(slur);
    const int ink = CountInk();
    // The slur runs from column 5 to column 55. Drawing it again, or with its ends exchanged, must
    // hit the same pixels, so the count may not grow by even one.
    EXPECT_GT(ink, 50);
    Screen().DrawSlur(slur);
    Screen().DrawSlur(Slur({55, 110}, {5, 100}));
    EXPECT_EQ(CountInk(), ink);

    // Column 30 is halfway between 5 and 55, where t is 0.5, and Evaluate() counts heights from
    // the start, hence the 100 added. The point at 90 lies under the chord, on the side away from
    // the curve.
    EXPECT_TRUE(slur.HitTest({30, 100 + static_cast<int>(slur.Evaluate(0.5))}));
    EXPECT_FALSE(slur.HitTest({30, 90}));
    const Slur tiny({0, 0}, {3, 0});
    EXPECT_LT(std::max(tiny.GetStartHeight(), tiny.GetEndHeight()), 10);
}

/// How many strokes a broken slur of `step` draws: it steps from its start to its end, and draws on the first
/// `drawn` of every `drawn + skipped` steps.
int CountBrokenStrokes(double step, int drawn, int skipped)
{
    // A step of 0.05 gives i from 0 to 20, both ends counted. Dashed, four of every six are drawn:
    // twelve in the first eighteen and the last three, fifteen in all. The 1e-9 keeps the last
    // step when i * step comes out slightly above 1.
    int strokes = 0;
    for (int i = 0; i * step <= 1 + 1e-9; ++i)
        strokes += i % (drawn + skipped) < drawn;
    return strokes;
}

/// And a solid one: the whole curve from its start on, then the curve bar its ends twice over, the second time its
/// middle alone, each from the point after the first.
int CountSolidStrokes(double step, double thinEnd)
{
    // For a step of 0.05 and a thin end of 0.1 the whole curve takes 21 strokes. From 0.1 to 0.9
    // there are 16 more and from 0.2 to 0.8 another 12, which makes 49. The counters start at 1
    // because the first point of these passes draws nothing.
    int strokes = CountBrokenStrokes(step, 1, 0);
    for (const double margin : {thinEnd, 0.2}) {
        for (int i = 1; margin + i * step <= 1 - margin + 1e-9; ++i)
            ++strokes;
    }
    return strokes;
}

TEST(Slurs, AreTracedInFinerStepsTheLongerTheyAre)
{
    struct Case {
        LineStyle style;
        int length;
        double step;
        double thinEnd = 0;
    };
    using enum LineStyle;
    for (const auto& [style, length, step, thinEnd] : {
             Case{Solid, 50, 0.05, 0.1},       Case{Solid, 100, 0.025, 0.05},    Case{Solid, 300, 0.0125, 0.025},
             Case{Solid, 600, 0.0085, 0.0125}, Case{Solid, 900, 0.0055, 0.0085}, Case{Dashed, 50, 0.05},
             Case{Dashed, 100, 0.03},          Case{Dashed, 200, 0.02},          Case{Dashed, 300, 0.015},
             Case{Dashed, 340, 0.009},         Case{Dashed, 400, 0.006},         Case{Dotted, 30, 0.015},
             Case{Dotted, 50, 0.012},          Case{Dotted, 70, 0.0086},         Case{Dotted, 80, 0.0076},
             Case{Dotted, 100, 0.0064},        Case{Dotted, 130, 0.0058},        Case{Dotted, 160, 0.0052},
             Case{Dotted, 200, 0.0044},        Case{Dotted, 300, 0.0036},        Case{Dotted, 330, 0.003},
             Case{Dotted, 350, 0.0024},        Case{Dotted, 380, 0.002},         Case{Dotted, 450, 0.0018},
         }) {
        RecordingDevice device;
        Slur({0, 0}, {length, 0}, true, style).Draw(device);
        // Solid slurs need the thin end as well as the step; the other styles leave it at 0 and do
        // not use it. Dashes draw four steps and skip two, dots draw two and skip seven.
        const int expected = style == Solid    ? CountSolidStrokes(step, thinEnd)
                             : style == Dashed ? CountBrokenStrokes(step, 4, 2)
                                               : CountBrokenStrokes(step, 2, 7);
        EXPECT_EQ(static_cast<int>(device.lines.size()), expected) << static_cast<int>(style) << " " << length;
        ASSERT_FALSE(device.lines.empty());
        EXPECT_EQ(device.lines.front().from, (GPoint{0, 0})) << "every style sets out from the start";
        EXPECT_EQ(device.lines.front().to, (GPoint{0, 0})) << "with its first step on the start itself";
    }
}

TEST(Slurs, AreHitFartherAwayOnceTheyAreLong)
{
    struct Case {
        LineStyle style;
        int length;
        int tolerance;  // the farthest whole distance that hits, for tolerances of 2.5, 3 and 4
    };
    using enum LineStyle;
    for (const auto& [style, length, tolerance] :
         {Case{Solid, 50, 2}, Case{Solid, 600, 3}, Case{Solid, 900, 4}, Case{Dashed, 350, 2}, Case{Dashed, 400, 4},
          Case{Dotted, 380, 2}, Case{Dotted, 450, 4}}) {
        // Nothing of the curve lies left of its start, so its start is the nearest point of it.
        const Slur slur({100, 0}, {100 + length, 0}, true, style);
        // The start is at x 100. For a tolerance of 2.5 the point at 98 is 2 away and hits, and
        // the one at 97 is 3 away and misses. For a tolerance of 3 the point at 97 still hits, so
        // the limit itself counts as a hit.
        EXPECT_TRUE(slur.HitTest({100 - tolerance, 0})) << static_cast<int>(style) << " " << length;
        EXPECT_FALSE(slur.HitTest({99 - tolerance, 0})) << static_cast<int>(style) << " " << length;
    }
}

TEST_F(Graphics, ATextIsDrawnWhereItIsPlacedAndMovedNotBeforeItIsPlaced)
{
    // Draw() names no device, yet its texts arrive in this recorder, so it has to exist before the
    // first Draw().
    RecordingDevice device;
    Text text(FontSlot::Text);
    text.SetText("Allegro");
    // A position of (0, 0) counts as not yet placed, and a displacement does not change that.
    // Displacements are in staff spaces: after SetPos() the pen comes to one space right of the
    // position and two above it.
    text.Displacements()[CurView().CurLayoutSlot()] = {.dx = 1, .dy = 2};
    text.Draw();
    EXPECT_TRUE(device.texts.empty()) << "at (0, 0), whatever its displacement";
    text.SetPos({100, 50});
    text.Draw();
    ASSERT_EQ(device.texts.size(), 1U);
    EXPECT_EQ(device.texts[0], "Allegro");
    EXPECT_EQ(device.textPens[0], (GPoint{100 + kStaffSpace, 50 + 2 * kStaffSpace}));
    text.SetText("");
    text.Draw();
    EXPECT_EQ(device.texts.size(), 1U) << "nothing to draw";
}

/// A sign made of what the score draws: a glyph, a line, a beam and a slur.
class Drawing : public DrawObject {
public:
    // The function is kept and runs at each Draw(), so what it captures by reference has to live
    // as long as the sign. It may refer to the sign itself, which is complete by the time it is
    // drawn. An empty function would throw std::bad_function_call.
    explicit Drawing(std::function<void()> draw) : m_draw(std::move(draw)) {}
    Extents GetExtents() const override { return {}; }
    void Draw() override { m_draw(); }

private:
    std::function<void()> m_draw;
};

TEST_F(Graphics, ACommandThatRunsOutOfMemoryIsReportedUnderTheClassOfItsObjectAndRefused)
{
    class Starved : public Drawing {
    public:
        Starved() : Drawing([] {}) {}
        CommandResult SymCommand(EditCommand& /*command*/) override { throw std::bad_alloc(); }
    };
    // Takes the place of the fixture's error manager and writes down each report, so nothing is
    // prompted and no fault ends the program. The name hides the fixture's member on purpose of
    // this test alone.
    struct Reports : ErrorManager {
        void Report(ErrorArea area, std::string_view code, std::string_view className, std::string_view method) override
        {
            reports.push_back(std::to_string(static_cast<int>(area)) + " " + std::string(code) + " " +
                              std::string(className) + " " + std::string(method));
        }
        std::vector<std::string> reports;
    } errors;
    const Provide<ErrorManager> providing{errors};
    Starved starved;
    EditCommand command{.CommandId = Cmd::Staccato};
    // The exception must not leave the dispatcher: it turns into a report and a refusal. The class
    // name in that report is the object's own, Starved, although the call goes through a common
    // function.
    EXPECT_EQ(DispatchSymCommand(starved, command), CommandResult::Refused);
    EXPECT_THAT(errors.reports, testing::ElementsAre("0 EC_MEMORYFAULT Starved SymCommand()"));

    Drawing plain([] {});
    EXPECT_EQ(DispatchSymCommand(plain, command), CommandResult::Unknown) << "any other answer passes through";
}

TEST_F(Graphics, AnObjectTakesNoCommandUnlessItsClassSaysSo)
{
    Drawing sign([] {});
    EditCommand command{.CommandId = Cmd::Staccato};
    EXPECT_EQ(sign.Command(command), CommandResult::Unknown);
    EXPECT_EQ(sign.SymCommand(command), CommandResult::Unknown);
    // The base class reports each call as well as answering Unknown, so a class that expects
    // commands has to override both methods to stay quiet.
    EXPECT_THAT(prompts.messages,
                testing::ElementsAre(testing::AllOf(testing::HasSubstr("DrawObject"), testing::HasSubstr("Command()")),
                                     testing::HasSubstr("SymCommand()")));
}

TEST_F(Graphics, HighlightingKeepsTheColourThatUnhighlightingGivesBack)
{
    std::vector<Color> drawnIn;
    Drawing sign([&] { drawnIn.push_back(sign.GetShownColor()); });
    sign.SetColor(Color::Blue);
    sign.Highlight();
    EXPECT_EQ(sign.GetSavedColor(), Color::Blue);
    // A colour set while the sign is highlighted is lost: Unhighlight() brings back the blue saved
    // by Highlight(). The lambda records one colour per drawing, so each of the two calls draws
    // the sign once.
    sign.SetColor(Color::Green);
    sign.Unhighlight();
    EXPECT_EQ(sign.GetColor(), Color::Blue);
    EXPECT_THAT(drawnIn, testing::ElementsAre(kHighlightColor, Color::Blue));
}

TEST_F(Graphics, AHighlightLendsTheHighlightColourUntilItIsTakenAwayAndACopyTakesTheColourKept)
{
    std::vector<Color> drawnIn;
    Drawing sign([&] { drawnIn.push_back(sign.GetShownColor()); });
    sign.SetColor(Color::Blue);
    sign.Highlight();
    // The colour at this moment is already the highlight colour. Saving it again would lose the
    // blue, and the sign could never be given its own colour back.
    sign.Highlight();
    EXPECT_EQ(sign.GetColor(), kHighlightColor);
    EXPECT_EQ(sign.GetKeptColor(), Color::Blue) << "a second highlight keeps the colour saved by the first";
    const Drawing copy(sign);
    EXPECT_EQ(copy.GetColor(), Color::Blue);
    sign.Unhighlight();
    EXPECT_EQ(sign.GetColor(), Color::Blue);
    // The saved colour changes here while the sign is not highlighted. Unhighlight() still draws,
    // which gives the fourth entry of the list, but it does not take the saved green.
    sign.SaveColor(Color::Green);
    sign.Unhighlight();
    EXPECT_EQ(sign.GetColor(), Color::Blue) << "what is not highlighted keeps its colour";
    EXPECT_THAT(drawnIn, testing::ElementsAre(kHighlightColor, kHighlightColor, Color::Blue, Color::Blue));
}

TEST_F(Graphics, AnObjectIsDisplacedApartInEachKindOfViewAndMovesByWhatItIsGiven)
{
    Drawing sign([] {});
    sign.Displacements()[LayoutSlot::PrintPart] = {1.9F, -1.9F};
    sign.Displacements()[LayoutSlot::Main] = {2.0F, 0.5F};
    // A displacement counts in staff spaces of 6 units and is cut towards zero: 1.9 gives 11.4 and
    // so 11, -1.9 gives -11 and 0.5 gives 3. The two flags choose the slot, and slots that were
    // not set answer 0.
    EXPECT_EQ(std::pair(sign.GetOffsetX(false, true), sign.GetOffsetY(false, true)), std::pair(11, -11));
    EXPECT_EQ(std::pair(sign.GetOffsetX(true, false), sign.GetOffsetY(true, false)), std::pair(12, 3));
    EXPECT_EQ(std::pair(sign.GetOffsetX(true, true), sign.GetOffsetX(false, false)), std::pair(0, 0));
    {
        const ViewGuard part(ViewState{.CurViewKind = ViewKind::Print, .ViewScope = ViewScope::Part});
        EXPECT_EQ(std::pair(sign.GetCurOffsetX(), sign.GetCurOffsetY()), std::pair(11, -11));
    }
    EXPECT_EQ(sign.MovePos({3, 4}), (GPoint{3, 4}));
    // Moves add up: (3, 4) and then (1, 1) end at (4, 5), and each call answers the new position.
    EXPECT_EQ(sign.MovePos({1, 1}), (GPoint{4, 5}));
    EXPECT_EQ(GetCurrentEditCommand(), nullptr) << "no score window is open";
}

TEST_F(Graphics, AnObjectIsPlacedInEachViewApartAndABandTakesItWhereItWasLaidOut)
{
    class Sign : public DrawObject {
    public:
        Sign() : DrawObject(Kind::Staccato) {}
        Extents GetExtents() const override { return {.up = 4, .down = 4, .left = 5, .right = 5}; }
        void Draw() override {}
    } sign, reference;
    EXPECT_EQ(sign.GetColor(), Color::Black) << "the default drawing colour";
    EXPECT_EQ(sign.GetPos(), (GPoint{0, 0}));
    {
        const ViewGuard guard(ViewState{.CurViewIndex = 3});
        reference.SetPos({40, 60});
        // With a reference, the point is an offset from where the reference stands: 40 + 10 and 60
        // - 5 give (50, 55). The reference has to be placed first, in the same view.
        sign.SetPos(&reference, {10, -5});
        EXPECT_EQ(sign.GetPos(), (GPoint{50, 55})) << "relative to the reference in the same view";
    }
    EXPECT_EQ(sign.GetPos(), (GPoint{0, 0})) << "another view keeps its own place";
    sign.SetPos(nullptr, {100, 50});
    sign.Displacements()[LayoutSlot::Main] = {20.0F, 0.0F};
    // A band ignores the displacement, while a click follows it. The sign covers x 95 to 105 and y
    // 46 to 54 where it was laid out, inside the first band by one unit all round. Displaced by 20
    // * 6 = 120 units it is drawn around x 220, where the click hits.
    EXPECT_TRUE(sign.IsInRect(GRect({94, 55}, {106, 45})));
    EXPECT_FALSE(sign.IsInRect(GRect({214, 55}, {226, 45}))) << "not where it is drawn";
    EXPECT_TRUE(sign.IsPointIn({220, 50}));
    EXPECT_FALSE(sign.IsPointIn({100, 50}));
    const Sign copy(sign);
    EXPECT_EQ(copy.GetPos(), sign.GetPos());
    EXPECT_EQ(copy.Displacements()[LayoutSlot::Main], sign.Displacements()[LayoutSlot::Main]);
}

TEST_F(Graphics, AClickHitsAnObjectWhereItIsDrawnAndAPathChoosesItByItsKind)
{
    class Sign : public DrawObject {
    public:
        Sign() : DrawObject(Kind::Staccato) {}
        Extents GetExtents() const override { return {.up = 4, .down = 4, .left = 5, .right = 5}; }
        void Draw() override {}
    } sign;
    sign.SetPos({100, 50});
    sign.Displacements()[LayoutSlot::Main] = {2.0F, 0.0F};
    struct Row {
        GPoint point;
        int flag;
        int hit;
        bool chosen;
    };
    // Displaced by 2 * 6 = 12 units, the sign is hit from x 107 to 117, edges included: 117 hits
    // and 118 misses. With a flag other than 0 a hit is answered but nothing is chosen.
    for (const Row& row : {Row{{105 + 12, 50}, 0, 1, true}, Row{{94, 50}, 0, 0, false},
                           Row{{100 + 12, 53}, 1, 1, false}, Row{{105 + 13, 50}, 1, 0, false}}) {
        // The pointer starts on the sign, so a null afterwards shows that a miss, or a call that
        // only asks, clears it.
        DrawObject* found = &sign;
        SelectionPath path;
        EXPECT_EQ(sign.SelectAt(row.point, row.flag, found, path), row.hit) << row.point.x;
        EXPECT_EQ(found, row.chosen ? &sign : nullptr) << row.point.x;
        EXPECT_EQ(path.symbol, row.chosen ? static_cast<std::int16_t>(Kind::Staccato) : 0) << row.point.x;
    }

    DrawObject* found = &sign;
    const SelectionPath staccato{.symbol = static_cast<std::int16_t>(Kind::Staccato)};
    EXPECT_EQ(sign.SelectByKind(staccato, 1, found), 1);
    EXPECT_EQ(found, nullptr) << "a flag only asks";
    EXPECT_EQ(sign.SelectByKind(staccato, 0, found), 1);
    EXPECT_EQ(found, &sign);
    EXPECT_EQ(sign.SelectByKind({.symbol = static_cast<std::int16_t>(Kind::Accento)}, 0, found), 0);
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(sign.DeleteSym(sign)) << "nothing hangs on the base";
}

TEST_F(Graphics, TheRecordedBoxIsAroundTheInkThatTheScreenDraws)
{
    // The same function serves twice because it asks for the current device when it runs:
    // sign.Draw() puts ink on the screen, and GetDrawnBox() records the box without needing the
    // pixels. A function that named Screen() directly would not be recorded.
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
        // FindInk() looks at the whole canvas, so ink of the drawing before would widen the box.
        // The colour has to differ from white to be found at all.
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
    // Two short lines far apart give one box from (0, 31) to (31, 0). The empty space between them
    // counts as occupied, so this sign meets the right one although their inks do not touch.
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
    // A distance of 3 asks for more room than there is, so the right sign now meets the left one
    // as well. The sign given last is left out of the answer; its own box would otherwise meet
    // itself.
    EXPECT_THAT(boxes.FindMeeting(box, 3, &left), testing::ElementsAre(&right, &both));
    EXPECT_FALSE(Meet(box, *boxes.GetBox(right), 2));
    EXPECT_TRUE(Meet(box, box.InflateSides(0, 0, 0, 0)));
    boxes.Clear();
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

}  // namespace
}  // namespace partora
