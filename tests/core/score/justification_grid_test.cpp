/*
 * Checks the grid that spaces the figures of a measure, or of a column of measures, by their
 * times. A typical test writes music as text, fills and aligns a grid from it, spaces the rows by
 * the linear or the logarithmic rule, and stores the result back into the figures, where it is
 * read. The figures show nothing of a spacing until a store has run. Widths are in hundredths of a
 * unit, so extents are multiplied by 100 before they are compared. Measures and parts are counted
 * from one, figures and layers from zero.
 */
#include "core/score/griglia_giust.h"
#include "core/score/justification.h"
#include "support/score/test_score.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Sized as a measure sizes its own: twice the figures of its fullest layer, a column for each layer in use.
void Build(GrigliaGiust& grid, Battuta& measure)
{
    int most = 0;
    int used = 0;
    for (const Layer& layer : measure.GetLayers()) {
        // The fullest layer sets the row count, not the sum of the layers, and an empty layer
        // takes no column.
        most = std::max(most, layer.CountFigures());
        used += layer.IsEmpty() ? 0 : 1;
    }
    // The size has to be set before Fill. A half note against two quarters gives most = 2 and used
    // = 2, so Init(4, 2), of which only two rows end up with a time.
    grid.Init(2 * most, used);
    grid.Fill(measure);
    // Rows are aligned once everything is filled in; the callers space and store only after this.
    grid.Align();
}

/// The first measure of that music, its first note a grace note, and of the second layer's when given, laid out.
void WriteGracedFirst(TestScore& score, const char* music, const char* second = nullptr,
                      FigureStatus status = FigureStatus::Graced)
{
    score.Write(music);
    if (second)
        score.Write(second, {.layer = 1});
    // The status changes after the notes are in place, so the measure is told and the score
    // redrawn before a grid is built from it.
    score.Figure(1, 0).SetStatus(status);
    score.Measure(1).MusicChanged();
    score.editor.Redraw();
}

TEST(JustificationGrid, AHalfNoteAgainstTwoQuartersTakesBothRowsOfTheLinearSpacing)
{
    TestScore score;
    score.Write("C5/2");
    score.Write("E4/4 F4", {.layer = 1});
    GrigliaGiust grid;
    Build(grid, score.Measure(1));
    // Times are in whole notes from the start of the measure. The half note starts no row at 0.25,
    // yet it lasts through that one.
    EXPECT_THAT(grid.GetRowTimes(), ElementsAre(0, 0.25));

    // The shortest value counts as an eighth at most: an eighth would get 1500, so a quarter gets 3000.
    grid.SpaceLinear(12000);
    // A figure is given the sum of the rows it lasts through: the half note gets 3000 + 3000, and
    // each quarter only its own 3000.
    grid.StoreMain();
    EXPECT_EQ(grid.GetWidth(), 6000);
    EXPECT_EQ(score.Figure(1, 0).Spacings()[LayoutSlot::Main].automatic, 6000);
    EXPECT_EQ(score.Figure(1, 0, 1).Spacings()[LayoutSlot::Main].automatic, 3000);
    EXPECT_EQ(score.Figure(1, 1, 1).Spacings()[LayoutSlot::Main].automatic, 3000);
}

TEST(JustificationGrid, TheLogarithmicSpacingGivesEachHalvingOfTheValue720Hundredths)
{
    TestScore score;
    score.Write("C5/4 D5/8 E5 F5/2");
    GrigliaGiust grid;
    // A single layer, so each of the four figures has one row to itself and its stored spacing is
    // exactly that row's width.
    Build(grid, score.Measure(1));
    grid.SpaceLog(10);
    grid.StoreMain();
    // (halvings above the eighth + 10) x 720, each row rounded up to whole units.
    const int expected[] = {8000, 7200, 7200, 8700};
    // The quarter is one doubling above the eighth: 11 x 720 = 7920, rounded up to 8000. The half
    // is two above: 12 x 720 = 8640, rounded up to 8700. The eighths come to 7200 and need no
    // rounding.
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(score.Figure(1, index).Spacings()[LayoutSlot::Main].automatic, expected[index]) << index;
}

TEST(JustificationGrid, FiguresThatStartWithinATimeToleranceShareARow)
{
    TestScore score;
    Options().AutoBeaming = false;
    score.Write("C5/8 D5 E5 F5/4 G5/2");
    // Three eighths in the time of two start at 0, 1/12 and 1/6 and end at 1/4. Reached by adding
    // thirds, that end need not be the same float as the quarter's 0.25 in the other layer.
    ASSERT_TRUE(score.Join(MakeCommand(Cmd::Tuplet, {{kArgValue, 3}}), score.Figure(1, 0), score.Figure(1, 2)));
    score.Write("E4/4 F4 G4/2", {.layer = 1});
    Battuta& measure = score.Measure(1);
    measure.ApplyTimeSignature();
    GrigliaGiust grid;
    Build(grid, measure);
    const std::vector<float> times = grid.GetRowTimes();
    // The starts are 0, 1/12, 1/6, 1/4 and 1/2. A sixth row would mean that the two layers'
    // figures at 1/4 were kept apart. The size is asserted because the lines below index up to 4.
    ASSERT_EQ(times.size(), 5U) << "the triplet's end and the second quarter";
    EXPECT_NEAR(times[1], 1.0 / 12, 0.001);
    EXPECT_NEAR(times[3], 0.25, 0.001);
    EXPECT_NEAR(times[4], 0.5, 0.001);
}

TEST(JustificationGrid, ANarrowSpacingStillLeavesEachFigureItsRightExtentAndSevenUnits)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    GrigliaGiust grid;
    Build(grid, score.Measure(1));
    // At 1 for a whole note the time gives next to no width, so what is stored is the minimum
    // alone.
    grid.SpaceLinear(1);
    grid.StoreMain();
    for (int index = 0; index < 4; ++index) {
        const Figura& note = score.Figure(1, index);
        // The minimum depends on the drawn extent of each note, so it is worked out from the
        // figure: a right extent of 9 would give (9 + 7) x 100 = 1600.
        EXPECT_EQ(note.Spacings()[LayoutSlot::Main].automatic, (note.GetVU2Rgt() + 7) * 100) << index;
    }
}

TEST(JustificationGrid, AGraceNoteBeforeTheFirstNoteTakesARowOfItsOwnAndTheOtherLayersStartAfterIt)
{
    // A ghosted figure takes no time either.
    for (const FigureStatus status : {FigureStatus::Graced, FigureStatus::Ghosted}) {
        TestScore score;
        WriteGracedFirst(score, "D5/8 C5/1", "E4/1", status);
        Battuta& measure = score.Measure(1);
        GrigliaGiust grid;
        Build(grid, measure);
        // Two rows at the same time: the first holds the grace or ghosted figure, the second both
        // whole notes. Rows are therefore not identified by their time alone.
        EXPECT_THAT(grid.GetRowTimes(), ElementsAre(0, 0));
        grid.SpaceLinear(12000);
        grid.StoreMain();
        const Figura& grace = score.Figure(1, 0);
        const int row = grace.Spacings()[LayoutSlot::Main].automatic;
        // The product is cut to an int before it is compared, so a fraction lost in rounding
        // cannot fail the test.
        EXPECT_GE(row, static_cast<int>(grace.GetWidth() * 100 * 1.2)) << "a fifth wider than the grace note";
        // The first layer starts in the grace row and the second in the row below, so their start
        // offsets differ by exactly the width of the grace row.
        EXPECT_EQ(measure.GetMainOffset(1) - measure.GetMainOffset(0), row)
            << "the other layer waits for the grace row";
    }
}

TEST(JustificationGrid, GraceNotesBeforeALaterNoteShareTheRowJustAboveIt)
{
    for (const bool bothGraced : {false, true}) {
        TestScore score;
        score.Write("C5/2 D5/8 E5/2");
        score.Write(bothGraced ? "E4/2 F4/8 G4/2" : "E4/2 G4/2", {.layer = 1});
        // In the first layer the eighth between the two halves becomes a grace note and takes no
        // time, so the second half starts at 0.5 in both layers.
        score.Figure(1, 1).SetStatus(FigureStatus::Graced);
        if (bothGraced)
            score.Figure(1, 1, 1).SetStatus(FigureStatus::Graced);
        score.Measure(1).MusicChanged();
        score.editor.Redraw();
        GrigliaGiust grid;
        Build(grid, score.Measure(1));
        // The row count is the same with one grace note or two: graces of different layers that
        // precede the same time go into one row, not one each.
        EXPECT_THAT(grid.GetRowTimes(), ElementsAre(0, 0.5, 0.5)) << bothGraced;
        grid.SpaceLinear(12000);
        grid.StoreMain();
        const int grace = score.Figure(1, 1).Spacings()[LayoutSlot::Main].automatic;
        EXPECT_GE(grace, static_cast<int>(score.Figure(1, 1).GetWidth() * 100 * 1.2));
        // Both sides are the distance from the first note to the second half. Without a grace of
        // its own, the second layer's first note lasts through the grace row as well, so its
        // spacing alone has to equal the other layer's half plus grace.
        EXPECT_EQ(score.Figure(1, 0).Spacings()[LayoutSlot::Main].automatic + grace,
                  score.Figure(1, 0, 1).Spacings()[LayoutSlot::Main].automatic +
                      (bothGraced ? score.Figure(1, 1, 1).Spacings()[LayoutSlot::Main].automatic : 0))
            << "the notes after the graces stand together";
    }
}

TEST(JustificationGrid, AFirstFigureThatSticksOutToTheLeftMovesTheStartOfEveryLayer)
{
    TestScore score;
    score.Write("C#5/4 D5 E5 F5");
    score.Write("E4/1", {.layer = 1});
    Battuta& measure = score.Measure(1);
    const int left = score.Figure(1, 0).GetVU2Lft();
    // Two units of the left extent are absorbed before anything moves. An extent of 5 would give
    // an offset of 5 x 100 - 200 = 300; at 2 or less the formula would give nothing to see.
    ASSERT_GT(left, 2);
    GrigliaGiust grid;
    Build(grid, measure);
    grid.SpaceLinear(12000);
    grid.StoreMain();
    // The second layer's first note has no accidental, but it moves by the same amount, or the
    // notes of the first row would no longer line up.
    for (const int layer : {0, 1})
        EXPECT_EQ(measure.GetMainOffset(layer), left * 100 - 200) << layer;
}

TEST(JustificationGrid, EachStoreWritesItsOwnSpacingOfTheCurrentViewKind)
{
    // Each row pairs a store with the one slot and the one member it may write. StoreMain and
    // StoreBreak share a slot, as do StorePart and StoreWidth, and differ only in the member.
    struct Case {
        void (GrigliaGiust::*store)() const;
        LayoutSlot slot;
        int Spacing::*member;
    };
    for (const ViewKind kind : {ViewKind::Computer, ViewKind::Print}) {
        const bool print = kind == ViewKind::Print;
        for (const Case& test : {
                 Case{&GrigliaGiust::StoreMain, print ? LayoutSlot::PrintMain : LayoutSlot::Main, &Spacing::automatic},
                 Case{&GrigliaGiust::StorePart, print ? LayoutSlot::PrintPart : LayoutSlot::Part, &Spacing::automatic},
                 Case{&GrigliaGiust::StoreBreak, print ? LayoutSlot::PrintMain : LayoutSlot::Main,
                      &Spacing::lineBreaking},
                 Case{&GrigliaGiust::StoreWidth, print ? LayoutSlot::PrintPart : LayoutSlot::Part,
                      &Spacing::lineBreaking},
             }) {
            TestScore score;
            score.Write("C5/4 D5 E5 F5");
            Figura& first = score.Figure(1, 0);
            // Every slot starts from 1, a value the spacing does not produce here, so a store that
            // writes into a wrong slot or member shows up.
            for (const LayoutSlot slot : kLayoutSlots)
                first.Spacings()[slot] = {1, 1, 0};
            const ViewGuard guard;
            // The stores choose between the screen and the print slots by the current view kind,
            // so it is set before the grid is built and stored.
            CurView().CurViewKind = kind;
            GrigliaGiust grid;
            Build(grid, score.Measure(1));
            grid.SpaceLinear(12000);
            (grid.*test.store)();
            for (const LayoutSlot slot : kLayoutSlots) {
                for (int Spacing::*member : {&Spacing::automatic, &Spacing::lineBreaking}) {
                    // A quarter at 12000 for a whole note is 3000. That value may appear in one
                    // place only, and the 1 must survive in the others.
                    const bool written = slot == test.slot && member == test.member;
                    EXPECT_EQ(first.Spacings()[slot].*member, written ? 3000 : 1)
                        << static_cast<int>(kind) << " " << static_cast<int>(slot);
                }
            }
        }
    }
}

TEST(JustificationGrid, AJustifyingStoreTakesBackTheUserSpacingOfAJustifiedMeasureOnly)
{
    struct Case {
        void (GrigliaGiust::*store)() const;
        ViewScope scope;
        bool takesBack;
    };
    // StoreMain and StorePart set the automatic spacing, and clear what the user added. StoreBreak
    // and StoreWidth set the line breaking spacing and leave the user's values alone even in a
    // justified measure.
    for (const Case& test : {
             Case{&GrigliaGiust::StoreMain, ViewScope::FullScore, true},
             Case{&GrigliaGiust::StorePart, ViewScope::Part, true},
             Case{&GrigliaGiust::StoreBreak, ViewScope::FullScore, false},
             Case{&GrigliaGiust::StoreWidth, ViewScope::Part, false},
         }) {
        for (const bool justified : {false, true}) {
            TestScore score;
            score.Write("C5/4 D5 E5 F5");
            Battuta& measure = score.Measure(1);
            const LayoutSlot slot = GetLayoutSlot(test.scope, CurView().CurViewKind);
            // The flag is set by hand, for the same slot that the store writes, and before the
            // store, which looks at it to decide.
            measure.justification[slot].done = justified;
            // User values sit in two places, the start offset of the layer and the spacing of each
            // figure. Both have to be cleared together; different numbers tell them apart.
            measure.GetLayers().GetAt(0)->Offsets()[slot].user = 300;
            for (int index = 0; index < 4; ++index)
                score.Figure(1, index).Spacings()[slot].user = 200;
            GrigliaGiust grid;
            Build(grid, measure);
            grid.SpaceLinear(12000);
            (grid.*test.store)();
            const bool cleared = test.takesBack && justified;
            EXPECT_EQ(measure.GetLayers().GetAt(0)->Offsets()[slot].user, cleared ? 0 : 300)
                << static_cast<int>(slot) << " " << justified;
            for (int index = 0; index < 4; ++index)
                EXPECT_EQ(score.Figure(1, index).Spacings()[slot].user, cleared ? 0 : 200) << index;
        }
    }
}

TEST(JustificationGrid, OfNoRowsDoesNothing)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    // An odd value that no spacing would give, so that any write by the store below would be
    // noticed.
    score.Figure(1, 0).Spacings()[LayoutSlot::Main].automatic = 1234;
    GrigliaGiust grid;
    // With no rows and no columns, every later step still has to be callable in the usual order,
    // though the measure does have figures to offer.
    grid.Init(0, 0);
    grid.Fill(score.Measure(1));
    grid.Align();
    grid.SpaceLog(2);
    grid.StoreMain();
    EXPECT_THAT(grid.GetRowTimes(), IsEmpty());
    EXPECT_EQ(grid.GetWidth(), 0);
    EXPECT_EQ(score.Figure(1, 0).Spacings()[LayoutSlot::Main].automatic, 1234);
}

TEST(JustificationGrid, ClearingTheSpacingKeepsTheGraceRowsForTheNextPass)
{
    TestScore score;
    WriteGracedFirst(score, "D5/8 C5/2 C5", "E4/2 E4");

    GrigliaGiust fresh;
    Build(fresh, score.Measure(1));
    fresh.SpaceLog(3);
    GrigliaGiust reused;
    Build(reused, score.Measure(1));
    // At 24000 a half note's row gets 12000, while the logarithmic 3 asks for (2 + 3) x 720 =
    // 3600. If the wide rows were left in place, the last comparison would fail.
    reused.SpaceLinear(24000);
    reused.ClearSpacing();
    EXPECT_GT(reused.GetWidth(), 0) << "the grace row keeps its width";
    // Less than a spaced grid, since the rows of the two halves are back to nothing and only the
    // grace row counts.
    EXPECT_LT(reused.GetWidth(), fresh.GetWidth());
    reused.SpaceLog(3);
    EXPECT_EQ(reused.GetWidth(), fresh.GetWidth());
}

TEST(JustificationGrid, AColumnThatIsNeverJustifiedKeepsOnlyItsGraceRows)
{
    TestScore score;
    WriteGracedFirst(score, "D5/8 C5/2 C5");
    Battuta* const column[] = {&score.Measure(1)};

    // The first pass gives every figure a width, so the zeros expected after the second prove that
    // it wrote them and did not merely skip the notes.
    JustifyColumn(column, JustificationType::Logarithmic, 2);
    const int grace = score.Figure(1, 0).Spacings()[LayoutSlot::Main].automatic;
    ASSERT_GT(grace, 0);
    JustifyColumn(column, JustificationType::NotSet, 2);
    EXPECT_EQ(score.Figure(1, 0).Spacings()[LayoutSlot::Main].automatic, grace);
    for (const int index : {1, 2})
        EXPECT_EQ(score.Figure(1, index).Spacings()[LayoutSlot::Main].automatic, 0) << index;
}

TEST(JustificationGrid, SpacesAsAFreshGridAfterOtherSpacingsAndAfterMoreMeasures)
{
    // Sixteenths with accidentals crowd their neighbours at the narrow spacings, and not at the wide ones.
    TestScore score;
    score.Write("C5/16 F#5 G5 A#4 B4 C#5 D5/8 E5/4 F5/8 G#5/16 A5 | C#5/32 D#5 E5 F#5 G5/8 A5/4 B5/2");
    score.Write("E4/4 F#4/8 G4 A4/2", {.layer = 1});
    score.editor.Redraw();
    // The reference is a grid built anew for each spacing. A reused grid has to give the same
    // width, whatever it was spaced to before.
    const auto fresh = [&](JustificationType type, double value, std::span<Battuta* const> measures) {
        GrigliaGiust grid(measures);
        grid.Space(type, value);
        return grid.GetWidth();
    };
    const std::array<Battuta*, 1> first{&score.Measure(1)};
    const std::array<Battuta*, 2> both{&score.Measure(1), &score.Measure(2)};
    // Narrow and wide, logarithmic and linear take turns, so that each pass follows one of another
    // size. The narrowest comes first and again last, which leaves it in place for the store at
    // the end.
    const std::vector<std::pair<JustificationType, double>> spacings{
        {JustificationType::Logarithmic, 0},   {JustificationType::Logarithmic, 2}, {JustificationType::Linear, 100},
        {JustificationType::Logarithmic, 0.5}, {JustificationType::Linear, 50000},  {JustificationType::Logarithmic, 0},
    };
    EXPECT_LT(fresh(JustificationType::Logarithmic, 0, first), fresh(JustificationType::Logarithmic, 2, first));

    GrigliaGiust reused(first);
    for (const auto& [type, value] : spacings) {
        reused.Space(type, value);
        EXPECT_EQ(reused.GetWidth(), fresh(type, value, first)) << static_cast<int>(type) << " " << value;
    }
    // A measure added after spacing must count as if it had been there from the start, so the
    // reference now takes both measures. Align has to follow Fill again.
    reused.Fill(score.Measure(2));
    reused.Align();
    for (const auto& [type, value] : spacings) {
        reused.Space(type, value);
        EXPECT_EQ(reused.GetWidth(), fresh(type, value, both)) << static_cast<int>(type) << " " << value;
    }

    // At the narrowest spacing each figure still keeps its room from the next, and more before an accidental.
    reused.StoreMain();
    constexpr int kFigures = 11;
    for (int i = 0; i + 1 < kFigures; ++i) {
        const Figura& left = score.Figure(1, i);
        const Figura& right = score.Figure(1, i + 1);
        // The gap is one unit between the extents, or three when the right figure has an
        // accidental. The last of the eleven figures has no right neighbour here and is left out.
        const int gap = right.GetSigns(SignSlot::Accidental).empty() ? 1 : 3;
        EXPECT_GE(left.Spacings()[LayoutSlot::Main].automatic,
                  (left.GetExtents().right + gap + right.GetExtents().left) * 100)
            << i;
    }
}

TEST(JustificationGrid, WidensRowsForNeighboursAsTheyComeDownTheRowsAndAcrossTheColumns)
{
    // Words wider than their rows, over a dotted half note in the first part and over quarters in the second. Pairs of
    // neighbours are widened in the order of the row before the right one, and in a row by column: the long word of
    // the first part comes after the second part's first two pairs and leaves its last pair short.
    TestScore score;
    score.AddPart();
    score.Write("C5/2. D5/4");
    score.Write("C5/4 D5 E5 F5", {.place = 2});
    ASSERT_TRUE(score.Part(1).LinkLyricText("a Extraordinarilyextraordinarilyextraordinarily"));
    ASSERT_TRUE(score.Part(2).LinkLyricText("Long longerwords longerwords than"));
    score.editor.Redraw();
    const std::array measures{&score.Measure(1), &score.Measure(1, 2)};
    const auto room = [&](int place, int index) {
        return score.Part(place).GetLyrics().GetRoomFor(score.Figure(1, index, 0, place));
    };

    // The first part's notes stand in rows 0 and 3, the second's in rows 0 to 3; each row is the quarter's alone.
    std::vector<int> rows(4, 0);
    for (int r = 0; r < 4; ++r)
        rows[r] = (room(2, r).right + 7) * 100;
    for (const int r : {0, 3})
        rows[r] = std::max(rows[r], (room(1, r == 0 ? 0 : 1).right + 7) * 100);
    // Spreads what a pair lacks evenly over the rows between its two notes. With a need of 5000
    // and three rows of 1000, each gains 2000 / 3 = 666, cut to an int. The sum is taken once,
    // before the first row grows, so the shares are equal.
    const auto widen = [&](int place, int left, int right, int from, int to) {
        const int need = (room(place, left).right + 1 + room(place, right).left) * 100;
        int sum = 0;
        for (int r = from; r < to; ++r)
            sum += rows[r];
        for (int r = from; r < to && need > sum; ++r)
            rows[r] += (need - sum) / (to - from);
    };
    widen(2, 0, 1, 0, 1);
    widen(2, 1, 2, 1, 2);
    // Widens rows 0 to 2, the three that the dotted half lasts through. It must come before the
    // last pair, which then finds row 2 already wider and adds only what is still missing.
    widen(1, 0, 1, 0, 3);
    widen(2, 2, 3, 2, 3);
    // Rounds up to whole units after all the widening, not after each pair: 1666 becomes 1700, and
    // 1700 stays as it is.
    for (int& row : rows)
        row = (row + 99) / 100 * 100;

    GrigliaGiust grid(measures);
    grid.SpaceLinear(1);
    grid.StoreMain();
    std::vector<int> spaced;
    // The quarters of the second part last one row each, so their spacings are the rows
    // themselves. Row 3 is not compared, as no pair reaches past it.
    for (int index = 0; index < 3; ++index)
        spaced.push_back(score.Figure(1, index, 0, 2).Spacings()[LayoutSlot::Main].automatic);
    EXPECT_EQ(spaced, std::vector(rows.begin(), rows.begin() + 3));
}

}  // namespace
}  // namespace partora
