/*
 * Takes the layout of a page through its stages and checks what they leave behind. PlaceSystems
 * sets out empty systems for a LayoutRun, BreakGreedy or BreakBalanced then fills one line from
 * the run's current measure, and Layout goes through the whole page. Drawing, hit tests and rubber
 * bands read the positions that an earlier layout left in the parts, so they come last. The run
 * carries its position along, so a test that starts over makes a new one. The view's kind and line
 * mode, reached through CurView(), are shared state that changes the outcome.
 */
#include "core/graphics/canvas.h"
#include "core/score/justification.h"
#include "core/score/page_layout.h"
#include "support/score/recording_device.h"
#include "support/score/test_score.h"

#include <gmock/gmock.h>

#include <functional>
#include <numeric>
#include <optional>

namespace partora {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

/// In every part.
void WriteMeasures(TestScore& score, int count, const std::string& measure = "C5/1")
{
    // The first measure stands outside the loop, which adds a bar and a measure for the others: a
    // count of 3 gives "C5/1 | C5/1 | C5/1".
    std::string music = measure;
    for (int i = 1; i < count; ++i)
        music += " | " + measure;
    score.Write(music);
}

/// A measure of four quarters in each of two parts, drawn.
void WriteTwoParts(TestScore& score)
{
    score.AddPart();
    score.Write("C5/4 D5 E5 F5");
    // Comes after the call without a place, which writes to every part; the other way round that
    // music would reach the second part last.
    score.Write("E4/4 F4 G4 A4", {.place = 2});
    // Gives the figures the rectangles that the tests of pointing and selecting read.
    score.editor.Redraw();
}

constexpr PageSize kPage{1000, 800};
// As wide as kPage, so lines are equally long, but high enough for several systems below each
// other.
constexpr PageSize kTall{1000, 2000};

// Returns the widths as plain numbers, so they can still be compared after a later layout has
// changed the measures.
std::vector<int> GetMeasureWidths(const System& system)
{
    std::vector<int> widths;
    for (const Battuta* measure : system.GetMeasures())
        widths.push_back(measure->GetWidth());
    return widths;
}

TEST(PageStages, TheSystemsStandInPlaceBeforeTheLinesAreFilledAndTheFirstLeavesRoomForTheNames)
{
    TestScore score(1, "Oboe");
    score.AddPart(2, "Contrabassoon");
    // The longest name belongs to the hidden part on purpose: if it were measured, the first line
    // would start too far to the right.
    score.AddPart(1, "Contrabassoon and horn").shown = false;
    WriteMeasures(score, 40);
    const ViewGuard view;
    CurView().CurViewKind = ViewKind::Print;
    ListaSpartiti& parts = CurPartitura().parts;

    LayoutRun run(CurPartitura(), kTall);
    // Read before PlaceSystems, which widens the run's bracket room by the column of names; the
    // lines after the first need the narrower value.
    const int bracketRoom = run.bracketRoom;
    parts.PlaceSystems(run);
    const Spartito& oboe = score.Part(1);
    const Spartito& bassoon = score.Part(2);
    ASSERT_GE(oboe.Systems().size(), 2U);
    EXPECT_EQ(bassoon.Systems().size(), oboe.Systems().size());
    EXPECT_THAT(score.Part(3).Systems(), IsEmpty()) << "a hidden part has no systems";
    const int left = run.margins.leftMargin;
    const int right = kTall.width - run.margins.rightMargin;
    for (std::size_t line = 0; line < oboe.Systems().size(); ++line) {
        for (const Spartito* part : {&oboe, &bassoon}) {
            const System& system = part->Systems()[line];
            // At this stage a system has a place and a length, but no measures yet.
            EXPECT_THAT(system.GetMeasures(), IsEmpty()) << line;
            // Every line ends on the right margin. The first begins farther right, so its width is
            // smaller by the same amount.
            EXPECT_EQ(system.origin.x + part->GetSystemBreakWidth(line), right) << line;
            EXPECT_EQ(system.length, part->GetSystemBreakWidth(line)) << line;
        }
        EXPECT_LT(bassoon.Systems()[line].origin.y, oboe.Systems()[line].origin.y) << "the second part lies below";
        if (line > 0) {
            EXPECT_EQ(oboe.Systems()[line].origin.x, left + bracketRoom) << line;
            EXPECT_LT(oboe.Systems()[line].origin.y, bassoon.Systems()[line - 1].origin.y) << line;
        }
    }
    const int firstLeft = oboe.Systems()[0].origin.x;
    // What remains after the margin and the brackets is the names column: the widest shown name
    // and a gap of 3.
    EXPECT_EQ(firstLeft - left - bracketRoom, MeasureText("Contrabassoon", FontSlot::Text).right + 3)
        << "the widest name shown counts, and a hidden part's does not";
    EXPECT_EQ(run.bracketRoom, firstLeft - left) << "the bracket room takes in the names";
    EXPECT_EQ(oboe.GetFirstIndent(), firstLeft - left) << "indents count from the left margin";
    EXPECT_EQ(oboe.GetIndent(), bracketRoom);

    // Filling the lines leaves the systems where they were placed, their music between the staves being ordinary.
    std::vector<GPoint> placed;
    for (const System& system : bassoon.Systems())
        placed.push_back(system.origin);
    // The first run was already changed by PlaceSystems, so the whole layout starts from a fresh
    // one.
    LayoutRun whole(CurPartitura(), kTall);
    parts.Layout(whole);
    ASSERT_FALSE(bassoon.Systems().empty());
    for (std::size_t line = 0; line < bassoon.Systems().size(); ++line)
        EXPECT_EQ(bassoon.Systems()[line].origin, placed[line]) << line;
    // One entry for each line, holding the measure that the line starts with.
    EXPECT_EQ(whole.lineStarts.size(), bassoon.Systems().size());
    EXPECT_EQ(whole.lineStarts.front(), 1);
}

TEST(PageStages, PartsStandTwiceTheDistanceApartAndLinesTwiceMoreInPagesAndOnTheScreen)
{
    // A part of two staves over a part of one; five-line staves have their top line 24 above the origin and their
    // bottom line on it, and the two staves of the upper part lie 24 + 2 x 40 apart.
    TestScore score(2, "Piano");
    score.AddPart(1, "Oboe");
    WriteMeasures(score, 40);
    const ViewGuard view;
    ListaSpartiti& parts = CurPartitura().parts;
    const Spartito& piano = score.Part(1);
    const Spartito& oboe = score.Part(2);
    constexpr int kDistance = 40;
    // The column is as wide as the longer of the two names, here the first, and the gap of 3.
    const int names = MeasureText("Piano", FontSlot::Text).right + 3;
    const auto ys = [](const Spartito& part) {
        std::vector<int> placed;
        for (const System& system : part.Systems())
            placed.push_back(system.origin.y);
        return placed;
    };

    CurView().CurViewKind = ViewKind::Print;
    CurPartitura().setup.print.first = {.topMargin = 60,
                                        .bottomMargin = 40,
                                        .leftMargin = 30,
                                        .rightMargin = 20,
                                        .systemsPerPage = 3,
                                        .staffDistance = kDistance};
    LayoutRun run(CurPartitura(), kTall);
    const int bracketRoom = run.bracketRoom;
    const int nameColumn = names + bracketRoom;
    parts.PlaceSystems(run);
    // 2000 - 60 - 40 - 24 = 1876; the oboe 24 + 80 + 104 lower; the next line 80 + 80 below the oboe's origin.
    EXPECT_THAT(ys(piano), ElementsAre(1876, 1508, 1140));
    // A line takes 208 from the piano down to the oboe and 160 to the next piano, so it repeats
    // every 368: 1668, 1300, 932. A fourth oboe at 564 would still clear the bottom margin, so it
    // is systemsPerPage that ends the page at three.
    EXPECT_THAT(ys(oboe), ElementsAre(1668, 1300, 932));
    // From the top line of the upper staff to the origin of the lower: 24 + 2 x 40.
    EXPECT_EQ(piano.GetSystemHeight(), 104);
    for (const Spartito* part : {&piano, &oboe}) {
        EXPECT_EQ(part->Systems()[0].origin.x, 30 + nameColumn);
        EXPECT_EQ(part->Systems()[1].origin.x, 30 + bracketRoom);
        EXPECT_EQ(part->GetSystemBreakWidth(0), 1000 - 30 - 20 - nameColumn);
        EXPECT_EQ(part->GetSystemBreakWidth(1), 1000 - 30 - 20 - bracketRoom);
        EXPECT_EQ(part->GetFirstIndent(), nameColumn);
        EXPECT_EQ(part->GetIndent(), bracketRoom);
    }
    EXPECT_EQ(run.bracketRoom, nameColumn) << "the names column takes the place of the brackets' room";

    // The computer view is as high as its parts with the distance above and below each staff and the margins:
    // 30 + 20 + 3 x (24 + 80 - 1) = 359, above a window of 300; and at least the window's client area, which is the
    // window and the margin of its image.
    CurView().CurViewKind = ViewKind::Computer;
    CurPartitura().setup.screen.first = {
        .topMargin = 30, .bottomMargin = 20, .leftMargin = 10, .rightMargin = 10, .staffDistance = kDistance};
    EXPECT_EQ(MeasurePage(CurPartitura(), {1000, 300}).height, 359);
    EXPECT_EQ(MeasurePage(CurPartitura(), {1000, 500}).height, 500 + Canvas::kMargin);
    // Between the two cases: the window with its image margin, 355 + 6, is just higher than the
    // 359 that the parts need, so the larger one counts.
    EXPECT_EQ(MeasurePage(CurPartitura(), {1000, 355}).height, 361);
    LayoutRun screen(CurPartitura(), {1000, 359});
    // Removes the three systems of the print view, so that the lists of heights below hold what
    // the computer view places.
    for (Spartito& part : parts)
        part.Systems().clear();
    parts.PlaceSystems(screen);
    EXPECT_EQ(parts.GetArea().top, 359) << "the view's room reaches up to the top of its parts";
    // A single system, at 265, with the oboe 208 lower at 57.
    EXPECT_THAT(ys(piano), ElementsAre(359 - 30 - 40 - 24));
    EXPECT_THAT(ys(oboe), ElementsAre(359 - 30 - 40 - 24 - 208));
    EXPECT_EQ(piano.GetFirstIndent(), nameColumn);
    // In the computer view the one line carries the names, so the ordinary indent includes their
    // column as well.
    EXPECT_EQ(piano.GetIndent(), nameColumn);
    EXPECT_EQ(oboe.GetSystemBreakWidth(0), 1000 - 10 - 10 - nameColumn);
}

TEST(PageStages, TheDistanceThatFillsAPageLeavesNoRoomForAnotherStaffSpaceBelowTheLastSystem)
{
    // The staves of each part from the top down, and how many systems the page is to hold.
    struct Case {
        std::vector<int> staves;
        int systems;
    };
    for (const auto& [staves, systems] : {Case{{1}, 13}, Case{{2, 1}, 4}, Case{{1, 1, 1, 1, 1}, 3}}) {
        TestScore score(staves.front());
        for (std::size_t i = 1; i < staves.size(); ++i)
            score.AddPart(staves[i]);
        const ViewGuard view;
        CurView().CurViewKind = ViewKind::Print;
        PrintParams& format = CurPartitura().setup.print;
        // Counts staves, not parts: the parts {2, 1} give 3.
        const int count = std::reduce(staves.begin(), staves.end());
        const int distance = FitFullScoreDistance(format, 1, count, systems);
        format.first.systemsPerPage = systems;
        // The fitted distance goes into the format before the run is made from it, so the placing
        // below really uses it.
        format.first.staffDistance = distance;
        LayoutRun run(CurPartitura(), format.GetPageSize());
        CurPartitura().parts.PlaceSystems(run);
        // The last part is the one whose bottom staff can run into the bottom margin.
        const Spartito& lowest = score.Part(static_cast<int>(staves.size()));
        ASSERT_EQ(std::ssize(lowest.Systems()), systems) << count;
        // Below the bottom line of the last staff the distance is kept, and then the bottom margin.
        const int spare = lowest.GetStavesRect(lowest.Systems().back()).bottom - distance - format.first.bottomMargin;
        EXPECT_GE(spare, 0) << count;
        // The bound is what one more unit of distance would cost: 2 for each gap between
        // neighbouring staves, 2 more between systems, and 1 at either end. For 3 staves in 4
        // systems that is 22 + 6 + 2 = 30, the same as 2 x 12 + 8 - 2.
        EXPECT_LT(spare, 2 * count * systems + 2 * systems - 2) << count << " one more unit of distance would not fit";
    }
}

TEST(PageStages, ALineWhoseMusicNeedsRoomBetweenItsStavesLowersWhatStandsBelowIt)
{
    TestScore score;
    score.AddPart();
    WriteMeasures(score, 40);
    const ViewGuard view;
    CurView().CurViewKind = ViewKind::Print;
    ListaSpartiti& parts = CurPartitura().parts;
    // An ordinary run gives the positions against which the lowered ones are measured.
    LayoutRun plain(CurPartitura(), kTall);
    parts.PlaceSystems(plain);
    ASSERT_GE(score.Part(1).Systems().size(), 2U);
    std::vector<std::vector<GPoint>> placed;
    // Indexed by part and then by line, both from 0.
    for (const Spartito& part : parts) {
        placed.emplace_back();
        for (const System& system : part.Systems())
            placed.back().push_back(system.origin);
    }

    // The first line asks for 40 more units below the upper part's staff than the staves have.
    constexpr int kMore = 40;
    const GPoint down{0, kMore};
    PageFit fit;
    // The gap asked for is the whole room between the two staves. They already have twice the
    // staff distance, so just the 40 beyond that is added. The second value, 0, asks for nothing
    // below the lower part.
    fit.gaps[1] = {2 * plain.margins.staffDistance + kMore, 0};
    LayoutRun run(CurPartitura(), kTall, SpareLines::None, fit);
    parts.Layout(run);
    const Spartito& upper = score.Part(1);
    const Spartito& lower = score.Part(2);
    ASSERT_GE(upper.Systems().size(), 2U);
    EXPECT_EQ(upper.Systems()[0].origin, placed[0][0]);
    // The extra room is recorded with the system above the gap, although it is the lower part that
    // moves.
    EXPECT_THAT(upper.Systems()[0].spread, ElementsAre(kMore));
    EXPECT_EQ(lower.Systems()[0].origin, placed[1][0] - down);
    EXPECT_THAT(lower.Systems()[0].spread, IsEmpty());
    EXPECT_EQ(lower.GetPos(), placed[1][0] - down) << "the part stands with its first system";
    // The later lines asked for nothing themselves, yet they sink by the same 40 because the line
    // above them became higher.
    for (std::size_t line = 1; line < upper.Systems().size(); ++line) {
        EXPECT_EQ(upper.Systems()[line].origin, placed[0][line] - down) << line;
        EXPECT_EQ(lower.Systems()[line].origin, placed[1][line] - down) << line;
    }
    EXPECT_EQ(run.spreadAbove, kMore);

    // Below the last staff of a line there is four times the distance less the next line's top line, 176 here, before
    // the music asks for more.
    PageFit atEnd;
    // Now the upper gap asks for nothing and the room below the lower part is 10 more than the
    // line has: 186 against 176.
    atEnd.gaps[1] = {0, 4 * plain.margins.staffDistance - 24 + 10};
    LayoutRun ending(CurPartitura(), kTall, SpareLines::None, atEnd);
    parts.Layout(ending);
    EXPECT_THAT(upper.Systems()[0].spread, IsEmpty());
    EXPECT_THAT(lower.Systems()[0].spread, ElementsAre(10));
    // Both parts of the first line keep their places; what sinks is the next line.
    EXPECT_EQ(upper.Systems()[1].origin, placed[0][1] - GPoint({0, 10}));
    // Exactly the 176 at hand, the largest request that moves nothing.
    atEnd.gaps[1] = {0, 4 * plain.margins.staffDistance - 24};
    LayoutRun enough(CurPartitura(), kTall, SpareLines::None, atEnd);
    parts.Layout(enough);
    EXPECT_THAT(lower.Systems()[0].spread, IsEmpty()) << "the room that the line has already";
    EXPECT_EQ(upper.Systems()[1].origin, placed[0][1]);
}

TEST(PageStages, AGreedyLineTakesTheColumnsThatFitAndEndsAfterAMarkedMeasure)
{
    TestScore score;
    score.AddPart();
    WriteMeasures(score, 12);
    const ViewGuard view;
    // Without this mode the columns are not stretched to fill the line.
    CurView().LineBreakMode = false;
    ListaSpartiti& parts = CurPartitura().parts;
    // Makes a new run for each page width, because a run that has placed columns no longer stands
    // at measure 1.
    const auto greedy = [&](PageSize page) {
        LayoutRun run(CurPartitura(), page);
        parts.PlaceSystems(run);
        const int columns = parts.BreakGreedy(run, 0);
        EXPECT_EQ(run.position, 1 + columns) << "the run moves past the columns it placed";
        for (const Spartito& part : parts)
            EXPECT_EQ(std::ssize(part.Systems()[0].GetMeasures()), columns);
        return columns;
    };

    // On a wide page every measure has its natural width; a line exactly as long as three of them takes three.
    const int all = greedy({20'000, 800});
    ASSERT_EQ(all, 12);
    // Taken while all twelve measures stand on one line, so the widths of any shorter line can be
    // worked out from them.
    const std::vector<int> natural = GetMeasureWidths(score.Part().Systems()[0]);
    const int unused = score.Part().GetSystemBreakWidth(0) - std::reduce(natural.begin(), natural.end());
    // Takes the empty rest and measures 4 to 12 off the page, leaving a line of just three
    // measures. If all twelve were 100 wide on a line of 19,800, the rest would be 18,600, and a
    // page of 20,000 - 18,600 - 900 = 500 would have a line of 300.
    const int threeWide = 20'000 - unused - std::reduce(natural.begin() + 3, natural.end());
    EXPECT_EQ(greedy({threeWide, 800}), 3) << "the third column ends on the line's end";
    EXPECT_EQ(greedy({threeWide - 1, 800}), 2) << "one unit more than the line";
    EXPECT_EQ(GetMeasureWidths(score.Part().Systems()[0]), std::vector(natural.begin(), natural.begin() + 2))
        << "greedy columns keep their natural widths in the full score";

    // Every greedy line is as long as the first part's first line.
    CurView().CurViewKind = ViewKind::Print;
    ASSERT_EQ(greedy({20'000, 800}), 12);
    // Measured again in the print view, so the test does not rely on both views giving the same
    // widths.
    const std::vector<int> printed = GetMeasureWidths(score.Part().Systems()[0]);
    LayoutRun paged(CurPartitura(), {20'000, 800});
    parts.PlaceSystems(paged);
    ASSERT_GE(score.Part().Systems().size(), 2U);
    // Shortens the first line to its first two columns and leaves the second long, so the two
    // lines would give different counts.
    for (Spartito& part : parts)
        part.SetSystemBreakWidth(printed[0] + printed[1], 0);
    EXPECT_EQ(parts.BreakGreedy(paged, 1), 2) << "the second line is much longer";
    CurView().CurViewKind = ViewKind::Computer;

    // The break is set in the second part alone; the first has none at this measure.
    score.Measure(2, 2).lineBreak = PerLayout<bool>(true);
    score.Measure(2, 2).MusicChanged();
    EXPECT_EQ(greedy({20'000, 800}), 2) << "a line break in any part ends the column's line";

    for (Spartito& part : parts)
        part.shown = false;
    LayoutRun none(CurPartitura(), kPage);
    parts.PlaceSystems(none);
    EXPECT_EQ(parts.BreakGreedy(none, 0), 0) << "no part";
    // No shown part gives 0 and not -1, which the balanced line keeps for measures that were never
    // justified.
    EXPECT_EQ(parts.BreakBalanced(none, 0), 0);
}

TEST(PageStages, ABalancedLineFillsItsWidthAndAnswersMinusOneForMeasuresNeverJustified)
{
    TestScore score;
    WriteMeasures(score, 30, "C5/4 D5 E5 F5");
    const ViewGuard view;
    CurView().ShowPart(1);
    ListaSpartiti& parts = CurPartitura().parts;
    const Spartito& part = score.Part();

    CurView().LineBreakMode = true;
    LayoutRun run(CurPartitura(), kPage);
    parts.PlaceSystems(run);
    ASSERT_GE(part.Systems().size(), 3U);
    const int first = parts.BreakBalanced(run, 0);
    // More than one measure but not all thirty: the line is full and others are left for the next.
    ASSERT_GT(first, 1);
    ASSERT_LT(first, 30);
    const System& line = part.Systems()[0];
    ASSERT_EQ(std::ssize(line.GetMeasures()), first);
    const Battuta& last = *line.GetMeasures().back();
    // The last measure must end exactly where the line does, which natural widths would reach by
    // chance at best.
    EXPECT_EQ(last.GetPos().x + last.GetWidth(), line.origin.x + part.GetSystemBreakWidth(0)) << "flush";
    // Goes on with the same run, whose position now follows the first line: after a line of 5
    // measures it starts with measure 6.
    const int second = parts.BreakBalanced(run, 1);
    EXPECT_GT(second, 0);
    EXPECT_EQ(part.Systems()[1].GetMeasures().front(), &score.Measure(first + 1));
    EXPECT_TRUE(CurView().LineBreakMode);

    // A column that was never justified cannot be stretched: nothing is placed, and the greedy line takes its place.
    score.prompts.messages.clear();
    // Puts one measure back to the state of never having been justified; a single one is enough to
    // stop the whole line.
    JustifyColumn(std::array{&score.Measure(1)}, JustificationType::NotSet, 0);
    LayoutRun again(CurPartitura(), kPage);
    parts.PlaceSystems(again);
    EXPECT_EQ(parts.BreakBalanced(again, 0), -1);
    EXPECT_THAT(score.prompts.messages, ElementsAre("Please Justify score"));
    EXPECT_FALSE(CurView().LineBreakMode);
    // The position is still 1 and the system is empty, so the greedy call below can fill the same
    // line with the same run.
    EXPECT_EQ(again.position, 1) << "the line starts again";
    EXPECT_THAT(part.Systems()[0].GetMeasures(), IsEmpty());
    EXPECT_GT(parts.BreakGreedy(again, 0), 0);

    // The whole page does the same, and the lines after it keep their natural widths.
    CurView().LineBreakMode = true;
    // The failed line above turned the mode off, so it was switched on again; the messages are
    // cleared to count those of this page.
    score.prompts.messages.clear();
    JustifyColumn(std::array{&score.Measure(1)}, JustificationType::NotSet, 0);
    LayoutRun page(CurPartitura(), kPage);
    parts.Layout(page);
    // One message for the page, not one for every line.
    EXPECT_THAT(score.prompts.messages, ElementsAre("Please Justify score"));
    ASSERT_GE(part.Systems().size(), 3U);
    EXPECT_THAT(part.Systems()[2].GetMeasures(), testing::Not(IsEmpty()));
}

TEST(PageStages, AColumnIsJustifiedOnlyWhenOneOfItsMeasuresIsNotAsItsFirstJustifiedMeasureWas)
{
    // The state of the upper and the lower measure before the call, and the state that both must
    // have after it.
    struct Case {
        Justification first;
        Justification second;
        Justification result;
    };
    using enum JustificationType;
    // In turn: neither measure has a type, so Logarithmic 2.0 is used; the lower one's Linear 50
    // is taken over by both; the upper one's Logarithmic 3.5 wins over the lower's Linear 50; and
    // two equal, finished measures stay as they are.
    for (const auto& [first, second, result] :
         {Case{{NotSet, 0, false}, {NotSet, 0, false}, {Logarithmic, 2.0, true}},
          Case{{NotSet, 0, false}, {Linear, 50, false}, {Linear, 50, true}},
          Case{{Logarithmic, 3.5, true}, {Linear, 50, false}, {Logarithmic, 3.5, true}},
          Case{{Linear, 40, true}, {Linear, 40, true}, {Linear, 40, true}}}) {
        TestScore score;
        score.AddPart();
        score.Write("C5/4 D5 E5 F5");
        Battuta& upper = score.Measure(1, 1);
        Battuta& lower = score.Measure(1, 2);
        *upper.justification = first;
        *lower.justification = second;
        // What the user moved by hand stays when nothing needs justifying.
        upper.GetLayers().GetAt(0)->Offsets()->user = 7;
        ListaSpartiti::JustifyCursorColumn(std::array{&upper, &lower});
        for (const Battuta* measure : {&upper, &lower}) {
            EXPECT_EQ(measure->justification->type, result.type)
                << static_cast<int>(first.type) << static_cast<int>(second.type);
            EXPECT_EQ(measure->justification->value, result.value);
            // Both measures count as justified afterwards, also those that began with false.
            EXPECT_TRUE(measure->justification->done);
        }
        EXPECT_EQ(upper.GetLayers().GetAt(0)->Offsets()->user, 7) << "kept";
    }
}

TEST(PageStages, OnlyTheFiguresOfThePlacedMeasuresThatAreCountedAreLaidOut)
{
    TestScore score;
    // A dotted half and a quarter fill the measure, and the dot is a sign with a position of its
    // own that can be watched.
    WriteMeasures(score, 3, "C5/2. D5/4");
    const auto dot = [&](MeasurePosition position) { return score.Figure(position, 0).GetSign(SignSlot::Dots); };
    ASSERT_NE(dot(1), nullptr);
    ListaSpartiti& parts = CurPartitura().parts;
    LayoutRun run(CurPartitura(), kPage);
    parts.PlaceSystems(run);
    ASSERT_EQ(parts.BreakGreedy(run, 0), 3);
    // Laying out all three first gives the positions that the dots must return to.
    parts.LayoutPlacedFigures(3);
    std::vector<GPoint> laidOut;
    for (MeasurePosition position = 1; position <= 3; ++position)
        laidOut.push_back(dot(position)->GetPos());
    // Moved aside, a dot comes back only when the figure that carries it is laid out.
    const GPoint aside{-500, -500};
    for (MeasurePosition position = 1; position <= 3; ++position)
        dot(position)->SetPos(aside);
    // The argument counts measures from the start of what was placed, so 2 covers the first and
    // the second.
    parts.LayoutPlacedFigures(2);
    EXPECT_EQ(dot(1)->GetPos(), laidOut[0]);
    EXPECT_EQ(dot(2)->GetPos(), laidOut[1]);
    EXPECT_EQ(dot(3)->GetPos(), aside) << "the third measure is not counted";
}

TEST(PageStages, TheDrawnPageIsThatOfTheShownPartsWithTheirNamesAndTheLinesThatJoinThem)
{
    TestScore score(1, "Oboe");
    score.AddPart(1, "Viola");
    score.AddPart(1, "Horn").shown = false;
    score.Write("C5/4 D5 E5 F5 | G5/1");
    CurPartitura().parts.ArrangeShownParts();
    ListaSpartiti& parts = CurPartitura().parts;
    LayoutRun run(CurPartitura(), kPage);
    parts.Layout(run);

    struct Drawn {
        std::vector<std::string> texts;
        std::size_t glyphs;
        std::ptrdiff_t joins;
    };
    // The joining line is recognised by its ends: from the top of the upper part's staff to the
    // bottom of the lower part's.
    const int top = score.Part(1).GetStavesRect(score.Part(1).Systems()[0]).top;
    const int bottom = score.Part(2).GetStavesRect(score.Part(2).Systems()[0]).bottom;
    // Each drawing gets a recorder of its own, so texts, glyphs and lines of one drawing are not
    // added to those of another.
    const auto record = [&](const std::function<void()>& draw) {
        const RecordingDevice device;
        draw();
        return Drawn{device.texts, device.glyphs.size(), std::ranges::count_if(device.lines, [&](const auto& line) {
                         return line.from.y == top && line.to.y == bottom;
                     })};
    };
    const Drawn all = record([&] { parts.DrawAll(CurPartitura()); });
    // The hidden Horn is missing, and the names come in the order of the parts.
    EXPECT_THAT(all.texts, ElementsAre("Oboe", "Viola"));
    EXPECT_GT(all.glyphs, 0U);
    EXPECT_EQ(all.joins, 1) << "the line that begins the system";

    // Each part lays out what its systems hold and draws it again, with the same lines.
    const Drawn parted = record([&] { parts.DrawParts(); });
    EXPECT_EQ(parted.texts, all.texts);
    EXPECT_EQ(parted.glyphs, all.glyphs);
    EXPECT_EQ(parted.joins, 1);

    // A run that asks for it draws the page when it is laid out.
    const Drawn laidOut = record([&] {
        LayoutRun drawing(CurPartitura(), kPage);
        // Without this flag a layout just places things; with it the same page must appear with no
        // separate call to draw.
        drawing.draws = true;
        parts.Layout(drawing);
    });
    EXPECT_EQ(laidOut.texts, all.texts);
    EXPECT_EQ(laidOut.glyphs, all.glyphs);
    EXPECT_EQ(laidOut.joins, 1);
}

TEST(PageStages, OnPaperThePageIsClearedAndItsPrintableAreaFramedBeforeTheMusicIsDrawn)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/1");
    ListaSpartiti& parts = CurPartitura().parts;
    /// Counts the glyphs drawn before the page is cleared.
    struct Device : RecordingDevice {
        // Stays empty until the first filled rectangle, so that "no fill" can be told from "a fill
        // before the first glyph".
        std::optional<std::size_t> glyphsBeforeFill;
        void DrawRect(const GRect& rect, bool filled) override
        {
            // Later filled rectangles must not overwrite the count, as they may belong to the
            // music.
            if (filled && !glyphsBeforeFill)
                glyphsBeforeFill = glyphs.size();
            RecordingDevice::DrawRect(rect, filled);
        }
    };
    for (const ViewKind kind : {ViewKind::Computer, ViewKind::Print}) {
        CurView().CurViewKind = kind;
        LayoutRun run(CurPartitura(), kPage);
        parts.Layout(run);
        // Made after the layout, so it records nothing but the drawing of the page.
        Device device;
        parts.DrawAll(CurPartitura());
        ASSERT_GT(device.glyphs.size(), 0U);
        const PrintParams& format = CurPartitura().setup.print;
        const PageSize paper = format.GetPageSize();
        const GRect page({0, 0}, {paper.width, paper.height});
        // On the screen the page is neither cleared nor framed here, and the checks for paper are
        // skipped.
        if (kind == ViewKind::Computer) {
            EXPECT_THAT(device.filledRects, Not(Contains(page)));
            EXPECT_TRUE(device.outlines.empty());
            continue;
        }
        // The margins are those of the page that the view's range currently shows.
        const PageBlock& margins = format.GetPageBlock(CurPartitura().range->page);
        ASSERT_FALSE(device.filledRects.empty());
        EXPECT_EQ(device.filledRects.front(), page);
        EXPECT_EQ(device.glyphsBeforeFill, 0U) << "the music is drawn over the cleared page";
        ASSERT_FALSE(device.outlines.empty());
        EXPECT_EQ(device.outlines.front().rect,
                  GRect({margins.leftMargin, margins.bottomMargin},
                        {paper.width - margins.rightMargin + 1, paper.height - margins.topMargin}));
        EXPECT_EQ(device.outlines.front().color, Color::LightGrey);
        // The frame is grey, so the colour must be set back for whatever is drawn next.
        EXPECT_EQ(device.color, kForeColor);
    }
}

TEST(PageStages, ARubberBandIsAnsweredByTheFirstShownPartThatItTakesFiguresIn)
{
    TestScore score;
    WriteTwoParts(score);
    const ListaSpartiti& parts = CurPartitura().parts;
    // Spans the first two figures of a part's measure, one unit beyond them on every side; heights
    // count upwards, so the larger top and the smaller bottom enclose both.
    const auto band = [&](int place) {
        const GRect left = score.Figure(1, 0, 0, place).GetRect();
        const GRect right = score.Figure(1, 1, 0, place).GetRect();
        return GRect({left.left - 1, std::max(left.top, right.top) + 1},
                     {right.right + 1, std::min(left.bottom, right.bottom) - 1});
    };
    SelectionPath first;
    SelectionPath last;
    ASSERT_TRUE(parts.RectSelect(band(2), 0, first, last));
    EXPECT_EQ(first.part, score.Part(2).GetNumero());
    EXPECT_EQ(last.part, score.Part(2).GetNumero());
    // The path names the ends of the selection by sequence number: the first note and the second,
    // not the two after them.
    EXPECT_EQ(first.figure[0], score.Figure(1, 0, 0, 2).GetSeqNumber());
    EXPECT_EQ(last.figure[0], score.Figure(1, 1, 0, 2).GetSeqNumber());
    EXPECT_FALSE(parts.RectSelect(GRect({-100, -100}, {-90, -90}), 0, first, last));

    // A part that the view does not show is not asked, though its systems are still where they were.
    score.Part(2).shown = false;
    EXPECT_FALSE(parts.RectSelect(band(2), 0, first, last));
    const ViewGuard view;
    // In a part view the chosen part counts as shown even though its own flag is still off.
    CurView().ShowPart(2);
    EXPECT_TRUE(parts.RectSelect(band(2), 0, first, last)) << "a part view shows it";
    EXPECT_FALSE(parts.RectSelect(band(1), 0, first, last)) << "and none other";
}

TEST(PageStages, APageForwardStartsAfterTheRangeOfTheLeadingPartAndCountsTheNextPage)
{
    TestScore score;
    score.AddPart();
    score.EnsureMeasures(6);
    const ListaSpartiti& parts = CurPartitura().parts;
    // The end is one past the last measure: 2 to 4 shows measures 2 and 3, so the next page starts
    // with 4 and ends at 7, after the sixth.
    ViewRange range{.first = 2, .end = 4, .page = 3};
    ASSERT_TRUE(parts.PageForward(range));
    EXPECT_EQ(range.first, 4);
    EXPECT_EQ(range.end, 7) << "open to the last measure";
    EXPECT_EQ(range.page, 4);
    // With the end already past the last measure nothing follows, and the range is left as it was.
    EXPECT_FALSE(parts.PageForward(range)) << "the range reaches the end";
    EXPECT_EQ(range.first, 4);
    EXPECT_EQ(range.page, 4);

    // A part view goes by its own part.
    while (score.Part(2).GetNumBattute() > 3)
        score.Part(2).GetMeasures().DeleteBattuta(*score.Part(2).GetMeasures().At(score.Part(2).GetNumBattute()));
    const ViewGuard view;
    CurView().ShowPart(2);
    // Ends after measure 3, the last of the second part. The first part still has six, so going by
    // it would wrongly find another page.
    ViewRange shorter{.first = 1, .end = 4, .page = 1};
    EXPECT_FALSE(parts.PageForward(shorter));
    EXPECT_EQ(shorter.page, 1);
}

TEST(PageStages, AClickOrThePointerIsAnsweredByTheShownPartThatHoldsThePoint)
{
    TestScore score;
    WriteTwoParts(score);
    const ListaSpartiti& parts = CurPartitura().parts;
    Figura& note = score.Figure(1, 1, 0, 2);
    const PartHit hit = parts.HitTest(note.GetRect().Center(), SelObjType::Figure);
    EXPECT_EQ(hit.part, &score.Part(2));
    EXPECT_EQ(hit.object, &note);
    EXPECT_EQ(hit.measure, &score.Measure(1, 2));
    // A hit without a part counts as false.
    EXPECT_FALSE(parts.HitTest({-100, -100}, SelObjType::Figure));

    const Spartito& lower = score.Part(2);
    const System& system = lower.Systems().at(0);
    const int staffY = system.origin.y - lower.GetStaffDepth(0, system);
    // Three steps below the staff's lowest line is just under the first ledger line, which runs
    // two steps below it, so the preview has to draw that line.
    const GPoint pointer{system.origin.x + system.length - 20, staffY - 3 * kStaffStep};
    const GPoint ledger{pointer.x, staffY - 2 * kStaffStep};
    parts.DrawLedgerPreview(pointer);
    EXPECT_TRUE(score.IsInked(ledger));
    // Drawing the same preview twice removes it, and this also leaves the place blank for the
    // check with the hidden part.
    parts.DrawLedgerPreview(pointer);
    EXPECT_FALSE(score.IsInked(ledger)) << "drawn again, it goes";

    // A part that the view does not show answers nothing, though its systems are still where they were.
    score.Part(2).shown = false;
    EXPECT_FALSE(parts.HitTest(note.GetRect().Center(), SelObjType::Figure));
    parts.DrawLedgerPreview(pointer);
    EXPECT_FALSE(score.IsInked(ledger));
}

}  // namespace
}  // namespace partora
