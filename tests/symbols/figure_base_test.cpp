/*
 * Checks the behaviour that figures of a score share: duration and spacing, status, tuplet
 * brackets, placement, the layout of attached signs, drawing order and selection. Each test has a
 * TestScore that is made before its figures and so outlives them. A figure is given its staff step
 * and position first, then its signs, then Layout places the signs and widens the figure's box,
 * and drawing or selection comes last. Attach hands a sign over to the figure, and the tests go on
 * using it through the pointer that Attach returns. The selection tests run tables of clicks and
 * paths through shared helpers, which compare the answer, the object found and, for clicks, what
 * was written into the path.
 */
#include "core/graphics/glyphs.h"
#include "support/score/recording_device.h"
#include "support/score/test_score.h"
#include "symbols/dita_corde.h"
#include "symbols/figure_text.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "symbols/nota.h"
#include "symbols/pausa.h"
#include "symbols/spazio.h"
#include "symbols/value_signs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace partora {
namespace {

// Builds the view that a ViewGuard then puts in force for its block; fields not named here keep
// their defaults.
ViewState ViewOf(ViewScope scope, ViewKind kind, bool lineBreaking)
{
    ViewState view;
    view.ViewScope = scope;
    view.CurViewKind = kind;
    view.LineBreakMode = lineBreaking;
    return view;
}

TEST(FigureDuration, DotsLengthenTheValueAndTheRoomThatTheFullScoreGivesIt)
{
    TestScore score;
    Figura quarter(0.25);
    for (const ViewKind kind : {ViewKind::Computer, ViewKind::Print}) {
        const ViewGuard view(ViewOf(ViewScope::FullScore, kind, false));
        // The value 0.25 gives 6000, so the room grows by 24000 for a whole. The same holds for
        // both view kinds before any dots are set.
        EXPECT_EQ(quarter.GetAutoSpaceMain(), 6000) << "sixty units for an unjustified quarter";
        EXPECT_EQ(quarter.GetAutoSpacePart(), 6000);
        EXPECT_EQ(quarter.GetUserSpaceMain() + quarter.GetBreakSpaceMain(), 0);
    }

    // Two dots make the value 0.25 * 1.75 = 0.4375, and the room follows in proportion: 6000 *
    // 1.75 = 10500. One of the stored values changes, the full score's for the view kind in force;
    // the part's and those for print stay at 6000.
    quarter.SetPuntoValore(std::make_unique<PuntoValore>(2), true);
    EXPECT_EQ(quarter.GetDuration(), 0.4375F);
    EXPECT_EQ(quarter.GetAutoSpaceMain(), 10500);
    EXPECT_EQ(quarter.GetAutoSpacePart(), 6000) << "only the full score of the view kind shown";
    EXPECT_EQ(quarter.GetAutoSpacePart(ViewKind::Print), 6000);
    {
        const ViewGuard print(ViewOf(ViewScope::FullScore, ViewKind::Print, false));
        EXPECT_EQ(quarter.GetAutoSpaceMain(), 6000);
    }

    // Changing from two dots to four takes the duration back from 0.4375 to 0.25, but the room of
    // 10500 given for the two dots is left as it was.
    quarter.SetPuntoValore(std::make_unique<PuntoValore>(4), false);
    EXPECT_EQ(quarter.GetDuration(), 0.25F) << "four dots are only drawn";
    EXPECT_EQ(quarter.GetAutoSpaceMain(), 10500) << "not reset";
    // A null pointer takes the dots away.
    quarter.SetPuntoValore(nullptr, true);
    EXPECT_EQ(quarter.GetDots(), 0);
}

TEST(FigureSpacing, TheWindowAndLineBreakingChooseWhichValuesAddUp)
{
    TestScore score;
    Figura figure(0.25);
    // The values have different digits and sizes, so that each sum below shows which two were
    // added: 1010, for example, can only be the break space 1000 and the user space 10.
    figure.SetAutoSpaceMain(100);
    figure.SetAutoSpacePart(200);
    figure.SetUserSpaceMain(10);
    figure.SetUserSpacePart(20);
    figure.SetBreakSpaceMain(1000);
    figure.SetBreakSpacePart(2000);
    figure.SetAutoSpaceMain(300, ViewKind::Print);
    figure.SetAutoSpacePart(400, ViewKind::Print);
    figure.SetUserSpaceMain(30, ViewKind::Print);
    figure.SetUserSpacePart(40, ViewKind::Print);
    {
        // The setters for break space are used here without a view kind and write to the kind in
        // force, so the print values have to be set under a print view.
        const ViewGuard print(ViewOf(ViewScope::FullScore, ViewKind::Print, false));
        figure.SetBreakSpaceMain(3000);
        figure.SetBreakSpacePart(4000);
    }
    EXPECT_EQ(figure.GetUserSpacePart(ViewKind::Print), 40);
    EXPECT_EQ(figure.GetUserSpaceMain(ViewKind::Print), 30);
    EXPECT_EQ(figure.GetAutoSpacePart(ViewKind::Print), 400);

    struct Case {
        ViewScope scope;
        ViewKind kind;
        bool lineBreaking;
        int spacing;
    };
    // Without line breaking the automatic and the user space add up, as in 100 + 10 = 110. With it
    // the break space takes the place of the automatic one, as in 1000 + 10 = 1010. The scope
    // chooses between full score and part, the kind between screen and print values.
    for (const auto& [scope, kind, lineBreaking, spacing] : {
             Case{ViewScope::FullScore, ViewKind::Computer, false, 110},
             Case{ViewScope::Part, ViewKind::Computer, false, 220},
             Case{ViewScope::FullScore, ViewKind::Computer, true, 1010},
             Case{ViewScope::Part, ViewKind::Computer, true, 2020},
             Case{ViewScope::FullScore, ViewKind::Print, false, 330},
             Case{ViewScope::Part, ViewKind::Print, false, 440},
             Case{ViewScope::FullScore, ViewKind::Print, true, 3030},
             Case{ViewScope::Part, ViewKind::Print, true, 4040},
         }) {
        const ViewGuard view(ViewOf(scope, kind, lineBreaking));
        const int part = scope == ViewScope::Part ? 1 : 0;
        EXPECT_EQ(figure.GetSpacing(), spacing) << part << lineBreaking << static_cast<int>(kind);
        // GetSpacingFor gets line breaking and part as numbers but still takes the view kind from
        // the view in force.
        EXPECT_EQ(figure.GetSpacingFor(lineBreaking ? 1 : 0, part), spacing);
        // A choice other than 0 or 1, or a part of -1, falls back to the unbroken full score: 100
        // + 10 = 110, or 300 + 30 = 330 in print. This holds even when the part asked for is 1.
        EXPECT_EQ(figure.GetSpacingFor(2, part), kind == ViewKind::Print ? 330 : 110) << "no such choice";
        EXPECT_EQ(figure.GetSpacingFor(1, -1), kind == ViewKind::Print ? 330 : 110);
    }
}

TEST(FigureStatus, GracedAndGhostedTakeNoTimeAndOnlyAValueGetsItsTimeBack)
{
    TestScore score;
    NSemiminima note;
    Figura plain(0.25);
    // The cast gives both list entries one type, without which the type of the list could not be
    // deduced.
    for (Figura* figure : {static_cast<Figura*>(&note), &plain}) {
        const bool hasValue = figure == &note;
        figure->SetStatus(FigureStatus::Hidden);
        EXPECT_EQ(figure->GetDuration(), 0.25F) << "hidden keeps its time";
        EXPECT_EQ(figure->GetColor(), Color::Red);
        // The colour is set back so that the red found after Ghosted comes from that status and
        // not from Hidden.
        figure->SetColor(kForeColor);
        figure->SetStatus(FigureStatus::Ghosted);
        EXPECT_EQ(figure->GetDuration(), 0.0F);
        EXPECT_EQ(figure->GetColor(), Color::Red);
        figure->SetStatus(FigureStatus::Normal);
        // The note's class stands for a quarter, so its time can be found again. The plain figure
        // held 0.25 as a mere number, which Ghosted set to 0, and it stays at 0.
        EXPECT_EQ(figure->GetDuration(), hasValue ? 0.25F : 0.0F) << hasValue;
        EXPECT_EQ(figure->GetStatus(), FigureStatus::Normal);
    }
    Nota free(0.5);
    free.SetStatus(FigureStatus::Graced);
    EXPECT_EQ(free.GetDuration(), 0.0F);
    EXPECT_EQ(free.GetColor(), kForeColor) << "a grace note keeps its colour";
    free.SetStatus(FigureStatus::Normal);
    EXPECT_EQ(free.GetDuration(), 0.0F) << "a note of no value class has no time to take back";
}

TEST(FigureTuplet, AFigureKeepsItsFirstBracketAndForgetsOnlyThatOne)
{
    TestScore score;
    Figura figure(0.125);
    LegatQuadra first(3, true);
    LegatQuadra second(3, true);
    // SetLegatQuadra returns the bracket that the figure holds afterwards, so the second call
    // answers with the first bracket and changes nothing.
    EXPECT_EQ(figure.SetLegatQuadra(first), &first);
    EXPECT_EQ(figure.SetLegatQuadra(second), &first);
    figure.ClearLegatQuadra(&second);
    EXPECT_EQ(figure.GetLegatQuadra(), &first) << "not its bracket";
    EXPECT_EQ(figure.GetRealDuration(4, 4), first.ScaleDuration(0.125F, 4, 4));

    LegatQuadra four(4, true);
    Figura eighth(0.125);
    eighth.SetLegatQuadra(four);
    // Four notes take the time of three here, so the eighth lasts 0.125 * 3 / 4 = 0.09375. The
    // arguments are 8 and then 6, the denominator before the count.
    EXPECT_EQ(eighth.GetRealDuration(8, 6), 0.125F * 3 / 4) << "six eighths: the denominator comes first";

    // The answer is false because nothing was deleted, yet the link to the bracket is gone. The
    // bracket is a local of this test and can still be asked for its kind, and the duration is no
    // longer scaled.
    EXPECT_FALSE(figure.DeleteSym(first)) << "the bracket is not its to delete";
    EXPECT_EQ(figure.GetLegatQuadra(), nullptr);
    EXPECT_EQ(first.GetKind(), Kind::LegatQuadra);
    EXPECT_EQ(figure.GetRealDuration(4, 4), 0.125F);
}

TEST(FigureState, ClearingItsSignsEmptiesItButKeepsItsKindDurationSpacingAndLink)
{
    TestScore score;
    Figura chord;
    Figura figure(0.5);
    LegatQuadra tuplet(3, true);
    Legatura slur;
    // Each value set from here on differs from the one expected after clearing, so a field that
    // was passed over would show.
    EXPECT_EQ(figure.SetStaff(1), 1);
    figure.SetStaffStep(5);
    figure.SetSeqNumber(7);
    figure.SetSmall(true);
    figure.SetFigureCount(3);
    figure.SetContainer(&chord);
    figure.SetLegatQuadra(tuplet);
    figure.SetStatus(FigureStatus::Hidden);
    figure.SetLink("TdfCid:DEMO01000002");
    figure.SetUserSpaceMain(40);
    figure.AddSpannerRef(SpannerRole::Continues, slur);
    figure.SetDots(1);
    figure.Attach(std::make_unique<Corona>(FermataType::Long));
    // The box is grown beyond the figure's own, so that its return to 3, 3, 4, 3 below can be
    // seen.
    figure.GrowExtents(20, 20);
    ASSERT_EQ(figure.GetSpannerRef(0)->role, SpannerRole::Continues);
    EXPECT_EQ(figure.GetSpannerRef(0)->spanner.Get(), &slur);
    // An index past the last reference, or a negative one, gives an empty result instead of
    // failing.
    EXPECT_FALSE(figure.GetSpannerRef(1));
    EXPECT_FALSE(figure.GetSpannerRef(-1));
    EXPECT_EQ(figure.GetContainer(), &chord);
    EXPECT_EQ(figure.GetFigureCount(), 3);

    figure.ClearAttached();
    EXPECT_EQ(figure.GetKind(), Kind::Figura);
    EXPECT_TRUE(figure.GetSigns().IsEmpty());
    EXPECT_EQ(figure.GetStaff(), 0);
    EXPECT_EQ(figure.GetStaffStep(), 0);
    EXPECT_EQ(figure.GetSeqNumber(), 0);
    EXPECT_FALSE(figure.IsSmall());
    // The count goes back to 1, not 0: a cleared figure still counts as one.
    EXPECT_EQ(figure.GetFigureCount(), 1);
    EXPECT_EQ(figure.GetContainer(), nullptr);
    EXPECT_EQ(figure.GetLegatQuadra(), nullptr);
    EXPECT_EQ(figure.GetStatus(), FigureStatus::Normal);
    EXPECT_FALSE(figure.GetSpannerRef(0));
    // Both the box widened by signs and the base box go back to 3 up, 3 down, 4 left and 3 right.
    for (const Extents& extents : {figure.GetExtents(), figure.GetBaseExtents()})
        EXPECT_EQ(std::tuple(extents.up, extents.down, extents.left, extents.right), std::tuple(3, 3, 4, 3));
    EXPECT_EQ(figure.GetDuration(), 0.5F);
    EXPECT_EQ(figure.GetUserSpaceMain(), 40);
    EXPECT_EQ(figure.GetLink(), "TdfCid:DEMO01000002");
    figure.ClearSpannerRefs();
}

/// A figure four steps up with room of its own, and a staff at (10, 100) to place it on.
class FigurePlacement : public ::testing::Test {
protected:
    FigurePlacement()
    {
        // The staff is itself a plain figure here; the tests use it for the position that offsets
        // are measured from.
        staff.SetPos({10, 100});
        figure.SetStaffStep(4);
        figure.GrowExtents(9, 8);
    }

    TestScore score;
    Figura staff;
    Figura figure;
};

TEST_F(FigurePlacement, OnAStaffItRisesByItsStepAndKeepsItsExtents)
{
    // A step is 3 units high, so step 4 rises by 12, which is also the value returned. The
    // position is 10 + 5 = 15 across and 100 + 2 + 12 = 114 up. The box keeps the 9 and 8 given in
    // the fixture.
    EXPECT_EQ(figure.PlaceOnStaff(&staff, {5, 2}), 12);
    EXPECT_EQ(figure.GetPos(), (GPoint{15, 114}));
    EXPECT_EQ(figure.GetExtents().up, 9);
    EXPECT_EQ(figure.GetExtents().down, 8);
    figure.SetStaffStep(-3);
    // Without a staff the offset counts from zero: step -3 gives -9, and 2 - 9 = -7.
    EXPECT_EQ(figure.PlaceOnStaff(nullptr, {5, 2}), -9);
    EXPECT_EQ(figure.GetPos(), (GPoint{5, -7}));
}

TEST_F(FigurePlacement, SetOnAStaffItRisesByItsStepAndTakesBackItsOwnBox)
{
    // The position comes out as with PlaceOnStaff, but the box grown to 9 and 8 falls back to the
    // figure's own. Room made for signs is therefore lost and has to be made again by a Layout
    // after SetPos.
    figure.SetPos(&staff, {5, 2});
    EXPECT_EQ(figure.GetPos(), (GPoint{15, 114}));
    EXPECT_EQ(std::tuple(figure.GetVU2Up(), figure.GetVU2Dwn(), figure.GetVU2Lft(), figure.GetVU2Rgt()),
              std::tuple(3, 3, 4, 3));
    figure.SetStaffStep(-1);
    figure.SetPos(nullptr, {5, 2});
    // Step -1 lowers the offset of 2 by 3 units, to -1.
    EXPECT_EQ(figure.GetPos(), (GPoint{5, -1}));
}

TEST(FigureLayout, WithoutAMeasureItsSignsStayClearOfALineAtZero)
{
    TestScore score;
    for (const bool above : {true, false}) {
        Figura figure(0.25);
        // The figure stands on the far side of the line, 30 units off. Stacked on the figure
        // alone, the sign would lie across or short of zero, so its place shows that the line
        // decides: the near edge ends at 1 above or at -1 below.
        figure.SetPos({0, above ? -30 : 30});
        auto fermata = std::make_unique<Corona>(FermataType::Medium);
        fermata->SetAbove(above);
        Indicazione& sign = *figure.Attach(std::move(fermata));
        figure.Layout(LayoutPass::OutsideSlurs);
        const Extents size = sign.GetExtents();
        if (above)
            EXPECT_EQ(sign.GetPos().y - size.down, 1);
        else
            EXPECT_EQ(sign.GetPos().y + size.up, -1);
        // The figure's box grows to the far edge of the sign, which is the distance between the
        // two positions plus the sign's extent on that side.
        EXPECT_EQ(above ? figure.GetExtents().up : figure.GetExtents().down,
                  std::abs(sign.GetPos().y - figure.GetPos().y) + (above ? size.up : size.down));
    }
}

// Dots go into a space: beside the top hook of a rest, and into the space above a figure that sits on a line.
TEST(FigureLayout, DotsStandInTheSpaceBesideTheFigureAndWidenIt)
{
    TestScore score;
    struct Case {
        // A function makes a new figure for each row, since the rows need different classes.
        std::function<std::unique_ptr<Figura>()> make;
        int step;
        int height;
    };
    // For a plain figure, step 2 is on a line and its dots go up 3 units, one step, while step -1
    // is in a space and they stay level. PSemibreve gives -3 at step 6 and at step 5 alike.
    const Case cases[] = {
        {[] { return std::make_unique<PSemibreve>(); }, 6, -3},
        {[] { return std::make_unique<PSemibreve>(); }, 5, -3},
        {[] { return std::make_unique<PSemiminima>(); }, 4, 15},
        {[] { return std::make_unique<PSemicroma>(); }, 3, 12},
        {[] { return std::make_unique<PCroma>(); }, 4, 9},
        {[] { return std::make_unique<PBiscroma>(); }, 5, 18},
        {[] { return std::make_unique<PSemibiscroma>(); }, 2, 21},
        {[] { return std::make_unique<PMinima>(); }, 1, 0},
        {[] { return std::make_unique<Figura>(0.25); }, 2, 3},
        {[] { return std::make_unique<Figura>(0.25); }, -1, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Figura> figure = c.make();
        // The step has to be set before SetPos, which uses it for the height: step 4 puts the
        // figure at 12, and dots 15 above it stand at 27.
        figure->SetStaffStep(c.step);
        figure->SetPos(nullptr, {40, 0});
        figure->SetDots(2);
        // The dots are placed in the first pass, unlike the signs stacked outside the figure,
        // which wait for the second.
        figure->Layout(LayoutPass::UnderSlurs);
        const Indicazione& dots = *figure->GetSign(SignSlot::Dots);
        const Extents size = dots.GetExtents();
        const Extents base = figure->GetBaseExtents();
        EXPECT_EQ(dots.GetPos().y - figure->GetPos().y, c.height) << ToInt(figure->GetKind()) << " " << c.step;
        // One unit is left between the right edge of the base box and the left edge of the dots.
        // The box then widens by that unit and the width of the dots.
        EXPECT_EQ(dots.GetPos().x - figure->GetPos().x, base.right + size.left + 1);
        EXPECT_EQ(figure->GetExtents().right, base.right + dots.GetWidth() + 1);
        // Dots raise or lower an edge of the box only where they reach past it. At a height of 21
        // the term for the lower edge is the dots' own extent less 21, so the base extent is kept
        // unless that is larger.
        EXPECT_EQ(figure->GetExtents().up, std::max(base.up, c.height + size.up));
        EXPECT_EQ(figure->GetExtents().down, std::max(base.down, size.down - c.height));
    }
}

// In a measure a sign above is kept one unit clear of the top line, one below one unit clear of the bottom line.
TEST(FigureLayout, InAMeasureItsSignsStayClearOfTheStaff)
{
    TestScore score;
    // There are two rests, one for each side, so that the sign of the first round does not take
    // part in the second.
    score.Write("r/4 r/4");
    Battuta& measure = score.Measure(1);
    for (const bool above : {true, false}) {
        Figura& rest = score.Figure(1, above ? 0 : 1);
        auto fermata = std::make_unique<Corona>(FermataType::Medium);
        fermata->SetAbove(above);
        Indicazione& sign = *rest.Attach(std::move(fermata));
        score.editor.Redraw();
        // Setting the position again takes back the figure's own box, so that room it got during
        // the redraw is not counted in the layout checked here.
        rest.SetPos(nullptr, rest.GetPos());
        rest.Layout(LayoutPass::OutsideSlurs);
        // The height of the staff is read after the redraw, which lays out the measure. The top
        // line is measured upwards from it and the drop downwards.
        const int staffY = measure.GetIntestazione(0).GetPos().y;
        const Extents size = sign.GetExtents();
        if (above)
            EXPECT_EQ(sign.GetPos().y - size.down, staffY + measure.GetStaff(0).GetTopLine() + 1);
        else
            EXPECT_EQ(sign.GetPos().y + size.up, staffY - measure.GetStaff(0).GetDrop() - 1);
    }
}

TEST(FigureLayout, SignsPlacedLaterStandOutsideThoseBefore)
{
    TestScore score;
    Figura figure(0.25);
    figure.SetPos({0, 100});
    // Attached in another order than they are placed: glasses, dynamic, fermata.
    std::vector<std::unique_ptr<Indicazione>> made;
    made.push_back(std::make_unique<Occhiali>());
    made.push_back(std::make_unique<TDinamico>(5));
    made.push_back(std::make_unique<Corona>(FermataType::Medium));
    std::vector<Indicazione*> signs;
    // The signs are moved into the figure, so the plain pointers returned are kept in the order of
    // attachment for the checks.
    for (std::unique_ptr<Indicazione>& sign : made) {
        sign->SetAbove(true);
        signs.push_back(figure.Attach(std::move(sign)));
    }
    figure.Layout(LayoutPass::OutsideSlurs);
    const Indicazione& glasses = *signs[0];
    const Indicazione& dynamic = *signs[1];
    const Indicazione& fermata = *signs[2];
    // The sum is the figure's height of 100, the 3 units of its own box and a gap of 1. Each later
    // sign repeats the gap of 1 above the top edge of the one before.
    EXPECT_EQ(fermata.GetPos().y - fermata.GetExtents().down, 100 + 3 + 1) << "first, on the figure";
    EXPECT_EQ(dynamic.GetPos().y - dynamic.GetExtents().down, fermata.GetPos().y + fermata.GetExtents().up + 1);
    EXPECT_EQ(glasses.GetPos().y - glasses.GetExtents().down, dynamic.GetPos().y + dynamic.GetExtents().up + 1);
    EXPECT_EQ(figure.GetExtents().up, glasses.GetPos().y + glasses.GetExtents().up - 100);
}

// From the inside out: fermata, dynamic, text, annotation, glasses, pedal mark, chord diagram. A hidden text takes
// no place while invisible figures are not shown, and the first pass places none of them.
TEST(FigureLayout, TheSecondPassStacksEachSignOutsideTheOnesBeforeIt)
{
    TestScore score;
    for (const bool hiddenText : {false, true}) {
        Figura figure(0.25);
        figure.SetPos({0, 100});
        std::vector<std::unique_ptr<Indicazione>> made;
        made.push_back(std::make_unique<Corona>(FermataType::Medium));
        made.push_back(std::make_unique<TDinamico>(5));
        made.push_back(std::make_unique<FigureText>(Kind::TGenerico, "rit.", hiddenText));
        made.push_back(std::make_unique<FigureText>(Kind::Annotazione, "see"));
        made.push_back(std::make_unique<Occhiali>());
        made.push_back(Indicazione::Make(Kind::PedalDown));
        made.push_back(std::make_unique<DitaCorde>("Am", 6, "xo221o", "00", 0, "772317"));
        std::vector<Indicazione*> signs;
        // The signs start far from the figure, at a point that stacking does not lead to. One
        // still found there has not been placed.
        constexpr GPoint kAside{-500, -500};
        for (std::unique_ptr<Indicazione>& sign : made) {
            sign->SetAbove(true);
            sign->SetPos(kAside);
            signs.push_back(figure.Attach(std::move(sign)));
            ASSERT_TRUE(signs.back());
        }
        figure.Layout(LayoutPass::UnderSlurs);
        for (const Indicazione* sign : signs)
            EXPECT_EQ(sign->GetPos(), kAside) << ToInt(sign->GetKind());

        figure.Layout(LayoutPass::OutsideSlurs);
        // This is the outer edge of the stack so far. It starts at the top of the base box, 100 +
        // 3, and moves to the top of each sign placed.
        int top = 100 + figure.GetBaseExtents().up;
        for (const Indicazione* sign : signs) {
            if (hiddenText && sign->GetKind() == Kind::TGenerico) {
                EXPECT_EQ(sign->GetPos(), kAside);
                // The edge is not moved for the hidden text, so the annotation is expected right
                // above the dynamic, with no gap left for the text.
                continue;
            }
            EXPECT_EQ(sign->GetPos().y - sign->GetExtents().down, top + 1) << ToInt(sign->GetKind()) << hiddenText;
            // Placing also brings the sign from -500 to the figure's own x.
            EXPECT_EQ(sign->GetPos().x, 0);
            top = sign->GetPos().y + sign->GetExtents().up;
        }
        EXPECT_EQ(figure.GetExtents().up, top - 100);
    }
}

TEST(FigureLayout, AnswersThePassItRanForEveryKindOfFigure)
{
    TestScore score;
    // A lone note, the members of a chord, a beamed group and a rest.
    score.Write("C5/4 E4+G4/4 C5/8 D5 r/4");
    for (Figura& figure : score.Measure(1).GetLayer(0).GetFigures()) {
        for (const LayoutPass pass : {LayoutPass::UnderSlurs, LayoutPass::OutsideSlurs})
            EXPECT_EQ(figure.Layout(pass), pass) << ToInt(figure.GetKind());
    }
}

TEST(FigureDrawing, DrawsItsDotsFermataAndDynamicInThatOrderAndNothingWhileHidden)
{
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    // The dynamic is added first and the dot last, the reverse of the order in which they are
    // expected to be drawn.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::FirstDynamic, {{kArgValue, 5}}), note));
    ASSERT_TRUE(score.Apply(Cmd::FirstFermata, note));
    ASSERT_TRUE(score.Apply(Cmd::OneDot, note));
    score.editor.Redraw();
    const std::vector<int> signs = {glyph::kDot.code, note.GetSign(SignSlot::Fermata)->GetGlyph().code,
                                    note.GetSign(SignSlot::Dynamic)->GetGlyph().code};
    {
        // Draw is given no device and works on the current one, so the recording device has to
        // exist before the call.
        RecordingDevice device;
        note.Draw();
        std::vector<int> drawn;
        // The note draws other glyphs too, such as its head. Keeping just the three codes leaves
        // their order to compare.
        std::ranges::copy_if(device.Codes(), std::back_inserter(drawn),
                             [&](int code) { return std::ranges::find(signs, code) != signs.end(); });
        EXPECT_EQ(drawn, signs);
    }

    RipBattuta repeat;
    Figura plain(0.25);
    plain.Attach(std::make_unique<Corona>(FermataType::Medium));
    for (Figura* figure : {static_cast<Figura*>(&note), static_cast<Figura*>(&repeat), &plain}) {
        figure->SetStatus(FigureStatus::Hidden);
        // Each round has a new device, so the glyphs recorded in the redraw at the end of a round
        // are not taken for those of the next figure.
        RecordingDevice device;
        figure->Draw();
        EXPECT_TRUE(device.glyphs.empty()) << ToInt(figure->GetKind());
        score.editor.Redraw();
    }
    // The repeat sign is still hidden from the loop above; the option alone makes it appear.
    Options().seeInvisibleFigures = true;
    RecordingDevice device;
    repeat.Draw();
    EXPECT_FALSE(device.glyphs.empty()) << "shown when invisible figures are";
}

/// A sign of a figure that notes down when it is drawn and is hit anywhere in its box.
class MarkedSign : public Indicazione {
public:
    // The list belongs to the test and is held by reference, so it has to outlive the sign. The
    // tests declare it before the figure that owns the signs.
    MarkedSign(Kind kind, SignSlot slot, std::vector<SignSlot>& drawn) : Indicazione(kind, slot), m_drawn(drawn) {}
    Extents GetExtents() const override { return {2, 2, 2, 2}; }
    void Draw() override
    {
        m_drawn.push_back(GetSlot());
        // The sign leaves the device in a colour of its own, so a figure that did not set its
        // colour again after its signs would be noticed.
        CurDevice().SetColor(Color::Blue);
    }

private:
    std::vector<SignSlot>& m_drawn;
};

using enum SignSlot;
/// The figure's own signs, each in its slot.
constexpr SignSlot kOwnSlots[] = {Instrument, Annotation, Text, Dynamic, ChordDiagram, Glasses, Fermata, Dots};

TEST(FigureDrawing, DrawsEachOfItsSignsInItsTurnAndEndsInItsOwnColour)
{
    TestScore score;
    std::vector<SignSlot> drawn;
    Figura figure(0.25);
    figure.SetColor(Color::Green);
    // The signs are attached in exactly the reverse of the order expected below, so drawing them
    // as attached would fail.
    for (const SignSlot slot : kOwnSlots)
        ASSERT_TRUE(figure.Attach(std::make_unique<MarkedSign>(Kind::None, slot, drawn)));
    RecordingDevice device;
    figure.Draw();
    EXPECT_EQ(drawn,
              (std::vector<SignSlot>{Dots, Fermata, Glasses, ChordDiagram, Dynamic, Text, Annotation, Instrument}));
    // The last sign set blue, so the green has to come from the figure after all its signs.
    EXPECT_EQ(device.color, Color::Green);
}

// A bowing sign is followed by the bow's direction, position and part and then by its string number; a pizzicato by
// its string number alone, the bow's signs keeping their own turn after it.
TEST(FigureDrawing, DrawsTheSignsThatABowingSignHoldsRightAfterItInTheirOrder)
{
    TestScore score;
    // The held signs are attached before the technique sign and the dynamic last, yet the dynamic
    // is drawn first: the slot decides and not the time of attaching. Bow position and part also
    // change places between the two cases, which tells signs drawn with the bowing sign from signs
    // drawn in their own turn.
    constexpr SignSlot kHeld[] = {StringNumber, BowDirection, BowPart, BowPosition};
    for (const auto& [technique, order] :
         {std::pair{Kind::Arco,
                    std::vector<SignSlot>{Dynamic, Instrument, BowDirection, BowPosition, BowPart, StringNumber}},
          {Kind::Pizzicato,
           std::vector<SignSlot>{Dynamic, Instrument, StringNumber, BowDirection, BowPart, BowPosition}}}) {
        std::vector<SignSlot> drawn;
        Figura figure(0.25);
        for (const SignSlot slot : kHeld)
            ASSERT_TRUE(figure.Attach(std::make_unique<MarkedSign>(Kind::None, slot, drawn)));
        ASSERT_TRUE(figure.Attach(std::make_unique<MarkedSign>(technique, Instrument, drawn)));
        ASSERT_TRUE(figure.Attach(std::make_unique<MarkedSign>(Kind::None, Dynamic, drawn)));
        RecordingDevice device;
        figure.Draw();
        EXPECT_EQ(drawn, order) << ToInt(technique);
    }
}

// Declared ahead because the next test uses it before its definition further down.
SelectionPath AtDepth(int depth);

// Signs that lie on each other: a click takes the fermata before the dots, a path that names a kind the instrument
// sign before the fermata.
TEST(FigureSelection, SignsOnEachOtherAreTakenInTheirOrder)
{
    TestScore score;
    std::vector<SignSlot> drawn;
    for (const bool byPath : {false, true}) {
        Figura figure(0.25);
        figure.SetSeqNumber(7);
        figure.SetPos({100, 100});
        // All eight signs share one kind and one point, so neither can tell them apart and the
        // order of search alone decides which is found. They lie 40 units above the figure, out of
        // reach of its own box.
        for (const SignSlot slot : kOwnSlots)
            figure.Attach(std::make_unique<MarkedSign>(Kind::Corona, slot, drawn))->SetPos({100, 140});
        std::vector<SignSlot> taken;
        // Each round finds one sign and removes it, so the next round reaches the one behind it.
        // The slots noted down give the whole order of search.
        while (!figure.GetSigns().IsEmpty()) {
            // Selection writes into the path, so each round begins with a new one.
            SelectionPath path = AtDepth(0);
            DrawObject* found = nullptr;
            if (byPath) {
                path.figure[0] = 7;
                path.symbol = static_cast<std::int16_t>(ToInt(Kind::Corona));
                ASSERT_EQ(figure.SelectByKind(path, 0, found), 1);
            } else {
                ASSERT_EQ(figure.SelectAt({100, 140}, 0, found, path), 1);
            }
            const auto& sign = *static_cast<const Indicazione*>(found);
            // The slot is read before TakeSign, after which the figure no longer holds the sign.
            taken.push_back(sign.GetSlot());
            figure.TakeSign(sign);
        }
        const std::vector<SignSlot> clicked{Fermata, Dots, Glasses,    ChordDiagram,
                                            Dynamic, Text, Annotation, Instrument};
        const std::vector<SignSlot> named{Instrument, Fermata, Glasses, ChordDiagram, Dots, Dynamic, Text, Annotation};
        EXPECT_EQ(taken, byPath ? named : clicked);
    }
}

TEST(FigureSelection, ABandTakesTheWholeBoxAndAClickForTheFigureNeverTakesASign)
{
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::FirstFermata, {{kArgSide, 1}}), note));
    score.editor.Redraw();
    const Figura& figure = note;
    // The band is just the figure's own box. It is enough although the fermata is attached, so the
    // sign need not be inside. With 2 units to the left in place of 4 the box is cut and does not
    // count.
    EXPECT_TRUE(figure.Figura::IsInRect(GRect::FromExtents(note.GetPos(), {3, 3, 4, 3})));
    EXPECT_FALSE(figure.Figura::IsInRect(GRect::FromExtents(note.GetPos(), {3, 3, 2, 3}))) << "part of the box";

    const Indicazione& fermata = *note.GetSign(SignSlot::Fermata);
    // Naming the base class calls its version even where the note has one of its own.
    EXPECT_EQ(note.Figura::SelectAt(fermata.GetPos(), SelObjType::Symbol), &fermata);
    EXPECT_EQ(note.Figura::SelectAt(fermata.GetPos(), SelObjType::Figure), nullptr);
    EXPECT_EQ(note.Figura::SelectAt(note.GetPos(), SelObjType::Figure), &note);
}

/// A quarter numbered 7 at (100, 100) with a fermata well above it.
struct NumberedFigure {
    Figura figure{0.25};
    // Points to the sign owned by the figure; it is valid as long as the figure keeps that sign.
    Indicazione* fermata;

    NumberedFigure()
    {
        figure.SetSeqNumber(7);
        figure.SetPos({100, 100});
        fermata = figure.Attach(std::make_unique<Corona>(FermataType::Medium));
        // At 40 units above the figure the fermata's box does not meet the figure's, so a click
        // hits one or the other.
        fermata->SetPos({100, 140});
    }
};

SelectionPath AtDepth(int depth)
{
    SelectionPath path;
    // The level of a path is the top layer level plus the depth, and the same depth is the index
    // into the path's figure numbers. Those numbers start at 0, which the checks below read as
    // nothing written.
    path.level = static_cast<std::int16_t>(kLayerTopLevel + depth);
    return path;
}

/// A path at depth 0 naming a figure's number and a kind of sign, what `SelectByKind` answers under a flag and
/// what it finds.
struct FoundByKind {
    std::int16_t number;
    Kind symbol;
    int flag;
    int answer;
    const DrawObject* found;
};

void ExpectFoundByKind(DrawObject& object, std::initializer_list<FoundByKind> cases)
{
    for (const FoundByKind& each : cases) {
        SelectionPath path = AtDepth(0);
        path.figure[0] = each.number;
        path.symbol = static_cast<std::int16_t>(each.symbol);
        // The result starts as the object itself, so an expected null shows that the call cleared
        // it and did not just leave it alone.
        DrawObject* hit = &object;
        const std::string trace =
            std::to_string(each.number) + " " + std::to_string(ToInt(each.symbol)) + " " + std::to_string(each.flag);
        EXPECT_EQ(object.SelectByKind(path, each.flag, hit), each.answer) << trace;
        EXPECT_EQ(hit, each.found) << trace;
    }
}

/// A click at a point under a flag, what `SelectAt` answers and what it finds.
struct FoundAt {
    GPoint point;
    int flag;
    int answer;
    const DrawObject* found;
};

/// Each click on the figure, numbered 7, with a path at that depth: the number is written at the depth when it finds
/// anything, the signs' kind goes into the path, and the depths above are left alone.
void ExpectFoundAt(Figura& figure, int depth, std::initializer_list<FoundAt> cases)
{
    for (const FoundAt& each : cases) {
        SelectionPath path = AtDepth(depth);
        // Starts as the figure, so that a miss has to set it to null to pass.
        DrawObject* hit = &figure;
        const std::string trace =
            std::to_string(each.point.x) + "," + std::to_string(each.point.y) + " " + std::to_string(each.flag);
        EXPECT_EQ(figure.SelectAt(each.point, each.flag, hit, path), each.answer) << trace;
        EXPECT_EQ(hit, each.found) << trace;
        EXPECT_EQ(path.figure[depth], each.answer ? 7 : 0) << trace;
        // At depth 0 the first number is the one just checked, so the look at the depth above
        // makes sense from 1 on.
        if (depth > 0) {
            EXPECT_EQ(path.figure[0], 0) << trace;
        }
        // The path gets a kind only when a sign was taken; for the figure itself and for a miss it
        // stays 0.
        const bool sign = each.found && each.found != &figure;
        EXPECT_EQ(path.symbol, sign ? ToInt(static_cast<const Indicazione*>(each.found)->GetKind()) : 0) << trace;
    }
}

TEST(FigureSelection, AClickWritesTheFigureNumberAtThePathDepthAndOnlyASymbolClickReachesItsSigns)
{
    TestScore score;
    NumberedFigure numbered;
    const DrawObject* figure = &numbered.figure;
    // The base box around (100, 100) runs from 96 to 103 across and from 97 to 103 up, borders
    // included, so 95 across and 96 up just miss. At the fermata's point flag 0 finds the sign
    // while flag 4, which asks for the figure, finds nothing.
    ExpectFoundAt(numbered.figure, 1,
                  {
                      {{100, 100}, 4, 1, figure},
                      {{96, 103}, 0, 1, figure},  // the base box, borders included
                      {{103, 97}, 4, 1, figure},
                      {{95, 100}, 4, 0, nullptr},
                      {{100, 96}, 0, 0, nullptr},
                      {{100, 140}, 4, 0, nullptr},
                      {{100, 140}, 0, 1, numbered.fermata},
                      {{100, 100}, 2, 0, nullptr},
                  });
}

TEST(FigureSelection, APathFindsTheFigureByItsNumberAndItsSignsByKind)
{
    TestScore score;
    NumberedFigure numbered;
    const DrawObject* figure = &numbered.figure;
    // The number has to match before a kind is looked at: 6 with Corona finds nothing although the
    // fermata is there. Kind None means the figure itself, under flags 0 and 4 but not 1, and a
    // sign is found under flag 0 but not 4.
    ExpectFoundByKind(numbered.figure, {
                                           {7, Kind::None, 0, 1, figure},
                                           {7, Kind::None, 4, 1, figure},
                                           {7, Kind::None, 1, 0, nullptr},
                                           {8, Kind::None, 0, 0, nullptr},
                                           {7, Kind::Corona, 0, 1, numbered.fermata},
                                           {7, Kind::Corona, 4, 0, nullptr},
                                           {7, Kind::TDinamico, 0, 0, nullptr},
                                           {6, Kind::Corona, 0, 0, nullptr},
                                       });
}

/// A space numbered 7 at (100, 100) with a breath mark well above it.
struct NumberedSpace {
    Spazio space;
    // Owned by the space, like the fermata in NumberedFigure.
    Indicazione* breath;

    NumberedSpace()
    {
        space.SetSeqNumber(7);
        space.SetPos({100, 100});
        breath = space.Attach(Indicazione::Make(Kind::PrFiato));
        breath->SetPos({100, 140});
    }
};

TEST(SpaceSelection, AnyClickOnTheBoxIsAHitAndTakesTheSpaceForASymbolAFigureOrANote)
{
    TestScore score;
    NumberedSpace numbered;
    const DrawObject* space = &numbered.space;
    struct Case {
        GPoint point;
        int flag;
        int answer;
        const DrawObject* found;
        // The number written is listed apart from the answer because for a space the two can
        // differ. Flag 2 on the box answers 1 and writes nothing, and flag 4 on the breath mark
        // answers 1 and writes 7 but takes nothing. ExpectFoundAt, which ties the number to the
        // answer, would not fit.
        std::int16_t written;
    };
    for (const auto& [point, flag, answer, found, written] : {
             Case{{100, 100}, 6, 1, space, 7},
             Case{{96, 103}, 4, 1, space, 7},
             Case{{103, 97}, 0, 1, space, 7},
             Case{{100, 100}, 2, 1, nullptr, 0},
             Case{{95, 100}, 6, 0, nullptr, 0},
             Case{{100, 140}, 0, 1, numbered.breath, 7},
             Case{{100, 140}, 4, 1, nullptr, 7},  // the breath mark is hit but not taken
             Case{{100, 160}, 0, 0, nullptr, 0},
         }) {
        SelectionPath path = AtDepth(1);
        DrawObject* hit = &numbered.space;
        EXPECT_EQ(numbered.space.SelectAt(point, flag, hit, path), answer) << point.x << "," << point.y << " " << flag;
        EXPECT_EQ(hit, found) << point.x << "," << point.y << " " << flag;
        EXPECT_EQ(path.figure[1], written) << point.x << "," << point.y << " " << flag;
    }
}

TEST(SpaceSelection, APathFindsTheSpaceForANoteTooAndItsBreathMarkByKind)
{
    TestScore score;
    NumberedSpace numbered;
    const DrawObject* space = &numbered.space;
    // Under flag 1 a matching number answers 1 but finds nothing, where the plain figure above
    // answers 0. A caller therefore has to look at the object found as well as at the answer.
    ExpectFoundByKind(numbered.space, {
                                          {7, Kind::None, 6, 1, space},
                                          {7, Kind::None, 0, 1, space},
                                          {7, Kind::None, 1, 1, nullptr},
                                          {8, Kind::None, 0, 0, nullptr},
                                          {7, Kind::PrFiato, 0, 1, numbered.breath},
                                          {8, Kind::PrFiato, 0, 0, nullptr},  // another figure's mark
                                          {7, Kind::PrFiato, 4, 0, nullptr},
                                      });
}

TEST(FigureSelection, ABandSweptOverALayerLeavesTheFirstAndLastNumbersInside)
{
    TestScore score;
    Figura figures[3];
    for (int index = 0; index < 3; ++index) {
        figures[index].SetSeqNumber(index + 1);
        // The figures stand at 10, 30 and 50, and each box reaches 4 to the left and 3 to the
        // right.
        figures[index].SetPos({10 + 20 * index, 0});
    }
    // The band fits the last two boxes exactly: 30 - 4 = 26 and 50 + 3 = 53. The first box, from 6
    // to 13, lies outside.
    const GRect lastTwo{{26, 3}, {53, -3}};
    SelectionPath first = AtDepth(0);
    SelectionPath last = AtDepth(0);
    std::vector<int> answers;
    // The calls share both paths and have to run in layer order: the first hit writes 2 and it
    // stays, while the last number is overwritten by each hit and ends at 3.
    for (const Figura& figure : figures)
        answers.push_back(figure.IsInRect(lastTwo, 0, first, last));
    EXPECT_EQ(answers, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(first.figure[0], 2);
    EXPECT_EQ(last.figure[0], 3);

    SelectionPath kept = AtDepth(1);
    kept.figure[1] = 9;
    EXPECT_EQ(figures[1].IsInRect(lastTwo, 0, kept, last), 1);
    EXPECT_EQ(kept.figure[1], 9) << "a first number already written stays";
    EXPECT_EQ(figures[1].IsInRect(lastTwo, 1, first, last), 0) << "only a plain band selects";
    // Starting at 27 the band cuts one unit off the second box, which begins at 26, and that is
    // enough to leave it out.
    EXPECT_EQ(figures[1].IsInRect(GRect{{27, 3}, {53, -3}}, 0, first, last), 0) << "part of the box";
}

// A note answers for itself to the note levels, and reaches its own signs after those of every figure.
TEST(NoteSelection, TheNoteLevelsTakeTheNoteAndASymbolClickOrPathReachesItsOwnSigns)
{
    TestScore score;
    NSemiminima note;
    note.SetSeqNumber(7);
    note.SetPos({100, 100});
    Indicazione& staccato = *note.Attach(std::make_unique<Staccato>());
    staccato.SetPos({100, 140});
    Indicazione& fermata = *note.Attach(std::make_unique<Corona>(FermataType::Medium));
    fermata.SetPos({100, 180});
    const DrawObject* self = &note;
    // Flags 5 and 6 take the note as 0 and 4 do, while 7 takes nothing. The staccato and the
    // fermata are reached under flag 0; at the staccato's point flag 5 gives no hit, not even the
    // note, since the point is outside the note's box.
    ExpectFoundAt(note, 0,
                  {
                      {{100, 100}, 5, 1, self},
                      {{100, 100}, 6, 1, self},
                      {{100, 100}, 0, 1, self},
                      {{100, 100}, 4, 1, self},
                      {{100, 100}, 7, 0, nullptr},
                      {{100, 140}, 0, 1, &staccato},
                      {{100, 140}, 5, 0, nullptr},
                      {{100, 180}, 0, 1, &fermata},
                      {{300, 300}, 0, 0, nullptr},
                  });
    // The same flags hold for a path with the matching number. A kind that the note does not
    // carry, such as Accento, gives no hit and does not fall back to the note.
    ExpectFoundByKind(note, {
                                {7, Kind::None, 5, 1, self},
                                {7, Kind::None, 6, 1, self},
                                {7, Kind::None, 4, 1, self},
                                {7, Kind::None, 7, 0, nullptr},
                                {8, Kind::None, 5, 0, nullptr},
                                {7, Kind::Staccato, 0, 1, &staccato},
                                {7, Kind::Staccato, 5, 0, nullptr},
                                {7, Kind::Corona, 0, 1, &fermata},
                                {7, Kind::Accento, 0, 0, nullptr},
                            });
}

}  // namespace
}  // namespace partora
