/*
 * Checks how rests, spaces and repeat signs draw, take room, answer commands, get selected and
 * write themselves into the edit log. Some tests build a figure on its own and call it directly;
 * others write a line of music into a TestScore and send commands through its Apply, which reaches
 * a figure or a measure. Draw takes no device argument, so a RecordingDevice has to exist before
 * the call, and its recorded codes, points, texts and lines are what gets compared. Log tests go
 * through FillLogEntry, which fills the path and arguments of an EditCommand, or LogAttached,
 * which passes the attached signs to a callback one by one.
 */
#include "core/graphics/glyphs.h"
#include "support/score/recording_device.h"
#include "support/score/test_score.h"
#include "symbols/chiave.h"
#include "symbols/editing_options.h"
#include "symbols/figure_text.h"
#include "symbols/gruppo_note.h"
#include "symbols/inspector.h"
#include "symbols/pausa.h"
#include "symbols/spazio.h"

#include <gmock/gmock.h>

#include <memory>

namespace partora {
namespace {

using namespace glyph;

TEST(RestDrawing, EachValueDrawsItsGlyphOfEitherSizeAtTheReferenceOfItsNormalAnchor)
{
    // The anchor is the glyph whose reference point fixes the pen. It differs from the drawn glyph
    // for the semibreve and minima rests: both draw kRestBlock, but take their place from
    // kWholeRest and kHalfRest.
    struct Case {
        std::unique_ptr<Pausa> rest;
        Glyph normal;
        Glyph small;
        Glyph anchor;
    };
    Case cases[] = {
        {std::make_unique<PQuattroBattute>(), kFourMeasureRest, kSmallFourMeasureRest, kFourMeasureRest},
        {std::make_unique<PDueBattute>(), kTwoMeasureRest, kSmallTwoMeasureRest, kTwoMeasureRest},
        {std::make_unique<PSemibreve>(), kRestBlock, kSmallRestBlock, kWholeRest},
        {std::make_unique<PMinima>(), kRestBlock, kSmallRestBlock, kHalfRest},
        {std::make_unique<PSemiminima>(), kQuarterRest, kSmallQuarterRest, kQuarterRest},
        {std::make_unique<PCroma>(), kEighthRest, kSmallEighthRest, kEighthRest},
        {std::make_unique<PSemicroma>(), kRest16th, kSmallRest16th, kRest16th},
        {std::make_unique<PBiscroma>(), kRest32nd, kSmallRest32nd, kRest32nd},
        {std::make_unique<PSemibiscroma>(), kRest64th, kSmallRest64th, kRest64th},
        {std::make_unique<PFusa>(), kRest128th, kSmallRest128th, kRest128th},
        // The rest of many measures has no small form.
        {std::make_unique<PGenerica>(), kMultiMeasureRest, kMultiMeasureRest, kMultiMeasureRest},
    };
    for (Case& c : cases) {
        const int kind = ToInt(c.rest->GetKind());
        c.rest->PlaceAt(40);
        // Worked out once, before the size loop, because the small form has to put its own
        // reference on the same spot as the normal one. Changing the size must not move the rest.
        const GPoint pen = c.rest->GetPos() + GetMetrics(c.anchor).ref;
        for (const bool small : {false, true}) {
            c.rest->SetSmall(small);
            // A new recorder for each size, so the counts below cover a single Draw.
            RecordingDevice device;
            c.rest->Draw();
            const Glyph drawn = small ? c.small : c.normal;
            if (drawn.font == FontSlot::Music) {
                ASSERT_EQ(device.Codes(), std::vector<int>{drawn.code}) << kind << small;
                // A music glyph is recorded at its origin, so its reference is added back to get
                // the pen. With a reference of (3, 5) and a pen at (43, 25), the recorded point
                // would be (40, 20).
                EXPECT_EQ(device.glyphs[0].point + GetMetrics(drawn).ref, pen) << kind << small;
            } else {
                // A glyph from another font arrives as a one-character text, and its recorded pen
                // is compared directly, with no reference added.
                ASSERT_EQ(device.texts, std::vector<std::string>{std::string(1, static_cast<char>(drawn.code))})
                    << kind;
                EXPECT_EQ(device.textPens[0], pen) << kind;
            }
            // Only the semibreve and minima rests add a line to their block, exactly one in either
            // size.
            const bool lined = c.rest->GetKind() == Kind::PSemibreve || c.rest->GetKind() == Kind::PMinima;
            EXPECT_EQ(device.lines.size(), lined ? 1U : 0U) << kind << small;
        }
    }
}

TEST(RestDrawing, AHiddenRestDrawsNothing)
{
    TestScore score;
    PCroma rest;
    // The case table above shows that a PCroma normally draws a glyph, so the empty list here
    // comes from the status.
    rest.SetStatus(FigureStatus::Hidden);
    RecordingDevice device;
    rest.Draw();
    EXPECT_TRUE(device.glyphs.empty());
}

TEST(RestDrawing, ARestOfNoValueClassDrawsOnlyItsSigns)
{
    TestScore score;
    score.Write("r/4 r/2");
    auto& rest = static_cast<Pausa&>(score.Figure(1, 0));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Timpani, {}, "G-D"), rest));
    // The sign is attached while the rest is still a quarter. Only then does the rest get the
    // plain Kind::Pausa, which has no glyph of its own, so the text "G-D" is all that is left to
    // draw.
    rest.SetValue(Kind::Pausa);
    score.editor.Redraw();
    // Created after Redraw, so that it records this one rest and not the whole score.
    RecordingDevice device;
    rest.Draw();
    EXPECT_THAT(device.texts, testing::ElementsAre("G-D"));
    EXPECT_THAT(device.Codes(), testing::IsEmpty());
    EXPECT_THAT(device.lines, testing::IsEmpty());
}

TEST(RestLog, NamesItsPlaceItsNeighbourAndItsLook)
{
    TestScore score;
    score.Write("C5/4 r/4 r/2");
    Figura& first = score.Figure(1, 0);
    Figura& rest = score.Figure(1, 1);
    ASSERT_TRUE(rest.IsPausa());
    rest.SetSmall(true);
    rest.SetColor(Color::Blue);

    EditCommand deleted = MakeCommand(Cmd::Delete);
    rest.FillLogEntry(deleted);
    EXPECT_EQ(deleted.Path1.part, 1);
    EXPECT_EQ(deleted.Path1.measure, score.Measure(1).Key());
    EXPECT_EQ(deleted.Path1.layer, 1);
    EXPECT_EQ(deleted.ArgV[kArgLayer], 1);
    // The path has three figure slots. A rest standing directly in its layer fills the first with
    // its sequence number and leaves the others at 0.
    EXPECT_EQ(deleted.Path1.figure, (std::array<std::int16_t, 3>{rest.GetSeqNumber(), 0, 0}));
    EXPECT_EQ(deleted.ArgV[kArgSequenceNumber], rest.GetSeqNumber());
    // The reference is the sequence number of the figure just before, here the C5. Cmd::Space
    // takes the same argument to say which figure the new space follows.
    EXPECT_EQ(deleted.ArgV[kArgReference], first.GetSeqNumber());
    EXPECT_EQ(deleted.ArgV[kArgAtStart], 0);
    EXPECT_EQ(deleted.ArgV[kArgKind], ToInt(Kind::PSemiminima));
    EXPECT_EQ(deleted.Path1.symbol, ToInt(Kind::PSemiminima)) << "a deletion names the kind in its path";
    EXPECT_EQ(deleted.ArgV[kArgStaff], 0);
    EXPECT_EQ(deleted.Path1.staffPosition, 0);
    EXPECT_EQ(deleted.ArgV[kArgStatus], 0);
    // The staff step is logged as a magnitude and a separate sign flag: a step of -2 becomes 2 and
    // 0, a step of 6 becomes 6 and 1. A step of 0 counts as not positive.
    EXPECT_EQ(deleted.ArgV[kArgStep], std::abs(rest.GetStaffStep()));
    EXPECT_EQ(deleted.ArgV[kArgStepIsPositive], rest.GetStaffStep() > 0);
    EXPECT_EQ(deleted.ArgV[kArgColor], static_cast<int>(Color::Blue));
    EXPECT_EQ(deleted.ArgV[kArgSmall], 1);
    EXPECT_EQ(deleted.ArgV[kArgInto], 0);

    // Only the command id and the figure differ from the case above. Without a deletion the path's
    // symbol stays 0, and with no figure before it the note logs reference 0 and sets the at-start
    // flag instead.
    EditCommand other = MakeCommand(Cmd::MakeSmall);
    first.FillLogEntry(other);
    EXPECT_EQ(other.Path1.symbol, 0);
    EXPECT_EQ(other.ArgV[kArgReference], 0);
    EXPECT_EQ(other.ArgV[kArgAtStart], 1) << "the first of its layer";
}

TEST(RestLog, LogsItsSignsInTheOrderTheyComeBack)
{
    TestScore score;
    score.Write("r/4 r/2");
    Figura& rest = score.Figure(1, 0);
    // The signs are attached in exactly the reverse of the order expected below, so a log that
    // merely followed the order of attachment would fail.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Timpani, {}, "G-D"), rest));
    ASSERT_TRUE(score.Apply(Cmd::OneDot, rest));
    ASSERT_TRUE(score.Apply(Cmd::Glasses, rest));
    ASSERT_TRUE(score.Apply(Cmd::FirstFermata, rest));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Annotation, {}, "rit."), rest));
    std::vector<Kind> logged;
    rest.LogAttached([&](const DrawObject& sign) { logged.push_back(sign.GetKind()); });
    EXPECT_THAT(logged, testing::ElementsAre(Kind::Annotazione, Kind::Corona, Kind::Occhiali, Kind::PuntoValore,
                                             Kind::Timpano));
}

TEST(RestCommands, DeleteTheTimpaniSignAndOpenTheRestsDialog)
{
    TestScore score;
    score.Write("r/4 r/2");
    auto& rest = static_cast<Pausa&>(score.Figure(1, 0));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Timpani, {}, "G-D"), rest));
    const Indicazione* timpani = rest.GetSign(SignSlot::Instrument);
    ASSERT_NE(timpani, nullptr);
    EXPECT_TRUE(rest.DeleteSym(*timpani));
    // The slot is asked again instead of using the old pointer, since the sign it pointed to has
    // been deleted from the rest.
    EXPECT_EQ(rest.GetSign(SignSlot::Instrument), nullptr);

    // Stands in for the real dialog: it notes which rest it was opened for and gives back a preset
    // answer.
    struct Dialogs : Inspector {
        std::vector<const Pausa*> shown;
        bool answer = true;
        bool RunEditRestsDlg(Pausa& rest) override
        {
            shown.push_back(&rest);
            return answer;
        }
    } dialogs;
    const Provide<Inspector> provided(dialogs);
    EXPECT_TRUE(rest.Inspect());
    // Inspect hands on the dialog's answer, so a cancelled dialog makes it return false. The
    // dialog is still opened, hence two entries in the list.
    dialogs.answer = false;
    EXPECT_FALSE(rest.Inspect());
    EXPECT_THAT(dialogs.shown, testing::ElementsAre(&rest, &rest));
}

TEST(SpaceCommands, OnlyTheGlassesTextsAndBreathAreASpacesOwn)
{
    TestScore score;
    Spazio space;
    for (const Cmd id : {Cmd::MakeSmall, Cmd::OneDot, Cmd::FirstFermata, Cmd::Timpani, Cmd::FirstDynamic, Cmd::Delete,
                         Cmd::ChordDiagram}) {
        EditCommand command = MakeCommand(id);
        // Unknown means that the space does not handle the command itself, which differs from
        // refusing it. Delete is among these, yet it works on a space when sent through the
        // score's Apply, as the breath height test does.
        EXPECT_EQ(space.SymCommand(command), CommandResult::Unknown) << static_cast<int>(id);
    }
    EXPECT_THAT(score.prompts.messages, testing::IsEmpty()) << "not one of its own, and nothing reported";
    for (const Cmd id : {Cmd::Glasses, Cmd::GenericText, Cmd::Annotation, Cmd::Breath}) {
        EditCommand command = MakeCommand(id, {}, "a tempo");
        EXPECT_EQ(space.SymCommand(command), CommandResult::Done) << static_cast<int>(id);
        if (id == Cmd::Breath) {
            // SymCommand writes into the command it is given, so the caller can log the kind of
            // the sign just made.
            EXPECT_EQ(command.ArgV[kArgKind], ToInt(Kind::PrFiato)) << "the new mark fills the log's record";
        }
    }
    const Indicazione* breath = space.GetSign(SignSlot::Breath);
    ASSERT_NE(breath, nullptr);
    EXPECT_TRUE(space.DeleteSym(*breath));
    EXPECT_EQ(space.GetSign(SignSlot::Breath), nullptr);
}

TEST(SpaceSize, KeepsTheSizeItWasGivenAndPlacesAFarOneTenTimesTheWayOff)
{
    EXPECT_EQ(Spazio().GetNominalDuration(), 0.0F) << "a space takes no time";
    EXPECT_EQ(static_cast<int>(Spazio().GetColor()), 2);
    // The size is stored untouched and only the place is limited, to ten times the distance in
    // either direction. Over a distance of 100 the bounds are -1000 and 1000: 40 stays 40, 5000
    // becomes 1000 and -3000 becomes -1000.
    for (const auto& [size, place] : {std::pair(40, 40), std::pair(5000, 1000), std::pair(-3000, -1000)}) {
        const Spazio space(size);
        EXPECT_EQ(space.GetSize(), size) << "what the files write back";
        EXPECT_EQ(space.Between(0, 100), place) << size;
    }
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    // A new space is ordered from the measure, not from a figure. The reference names the first
    // note, so the space lands at index 1.
    ASSERT_TRUE(score.Apply(
        MakeCommand(Cmd::Space, {{kArgReference, score.Figure(1, 0).GetSeqNumber()}, {kArgSpaceSize, 5000}}),
        score.Measure(1)));
    ASSERT_TRUE(score.Figure(1, 1).IsSpace());
    EditCommand logged = MakeCommand(Cmd::Delete);
    score.Figure(1, 1).FillLogEntry(logged);
    EXPECT_EQ(logged.ArgV[kArgSpaceSize], 5000) << "undone as it was";
}

TEST(RepeatSigns, AreFiguresOfTheirOwnKindAndGlyphOnTheMiddleLine)
{
    TestScore score;
    std::unique_ptr<Ripetizione> signs[] = {std::make_unique<RipTempo>(), std::make_unique<RipBattuta>(),
                                            std::make_unique<RipMezzaBattuta>()};
    // Kinds and glyph codes are written as plain numbers on purpose of comparison, so renumbering
    // a constant makes this test fail.
    const int kinds[] = {67, 68, 69};
    const int glyphs[] = {151, 152, 153};
    for (std::size_t i = 0; i < std::size(signs); ++i) {
        Ripetizione& sign = *signs[i];
        EXPECT_EQ(ToInt(sign.GetKind()), kinds[i]);
        // A step that SetPos has to override: repeat signs stand on the middle line, step 4,
        // whatever they were given before.
        sign.SetStaffStep(-3);
        sign.SetPos(nullptr, {40, 0});
        EXPECT_EQ(sign.GetStaffStep(), 4);
        RecordingDevice device;
        sign.Draw();
        EXPECT_EQ(device.Codes(), std::vector<int>{glyphs[i]});
    }
    EXPECT_EQ(ToInt(Ripetizione().GetKind()), 41) << "the figure's own";
}

TEST(SpaceBreath, StandsAtOneHeightAboveTheStaffWhereverTheSpaceIs)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    std::vector<int> heights;
    for (const int step : {-2, 6}) {
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Space, {{kArgReference, score.Figure(1, 0).GetSeqNumber()},
                                                         {kArgStep, std::abs(step)},
                                                         {kArgStepIsPositive, step > 0}}),
                                score.Measure(1)));
        Figura& space = score.Figure(1, 1);
        ASSERT_TRUE(space.IsSpace());
        space.SetStaffStep(step);
        ASSERT_TRUE(score.Apply(Cmd::Breath, space));
        score.editor.Redraw();
        const Indicazione* breath = space.GetSign(SignSlot::Breath);
        ASSERT_NE(breath, nullptr);
        // Taking step * kStaffStep from the space's y gives the height of step 0, the same for
        // both passes. For step -2 that is y + 2 * kStaffStep, for step 6 it is y - 6 *
        // kStaffStep, and the breath mark is 33 above it each time.
        heights.push_back(breath->GetPos().y - (space.GetPos().y - step * kStaffStep));
        EXPECT_EQ(breath->GetPos().x, space.GetPos().x);
        // Removes the space so that the next pass inserts its own at index 1 again.
        ASSERT_TRUE(score.Apply(Cmd::Delete, space));
    }
    EXPECT_THAT(heights, testing::ElementsAre(33, 33));
}

TEST(SpaceBreath, StandsAtItsHeightAsSoonAsItIsMade)
{
    TestScore score;
    Spazio space;
    space.SetStaffStep(-2);
    space.PlaceAt(100);
    EditCommand command = MakeCommand(Cmd::Breath);
    // No redraw follows, so the command itself has to place the mark. The space's step and
    // position must therefore be set first.
    ASSERT_EQ(space.CmdSpazioPrFiato(command), CommandResult::Done);
    const Indicazione* breath = space.GetSign(SignSlot::Breath);
    ASSERT_NE(breath, nullptr);
    EXPECT_EQ(breath->GetPos(), (GPoint{100, space.GetPos().y + 2 * kStaffStep + 33}));
}

TEST(FigureLayout, ASpaceAndARepeatSignTakeTheirOwnRoomAgainWhenLaidOut)
{
    TestScore score;
    Spazio space;
    RipTempo repeat;
    for (Figura* figure : std::initializer_list<Figura*>{&space, &repeat}) {
        figure->PlaceAt(10);
        // Enlarges the room first; otherwise a Layout that left the extents alone would pass as
        // well.
        figure->GrowExtents(20, 20);
        figure->Layout(LayoutPass::UnderSlurs);
    }
    // Flattens the extents into up, down, left, right, so that one comparison covers all four
    // sides.
    const auto sides = [](const Extents& extents) {
        return std::vector<int>{extents.up, extents.down, extents.left, extents.right};
    };
    EXPECT_EQ(sides(space.GetExtents()), (std::vector<int>{3, 3, 4, 3}));
    EXPECT_EQ(sides(space.GetBaseExtents()), (std::vector<int>{3, 3, 4, 3}));
    EXPECT_EQ(sides(repeat.GetExtents()), sides(GetMetrics(kRepeatBeat).GetExtents()));
}

TEST(SpaceLog, WritesItsSizeAndTheLastNoteOfAGroupBeforeIt)
{
    TestScore score;
    score.Write("C5/8 D5 r/4 r/2");
    // The two eighths form one group, which takes a single place in the layer's list. That is why
    // the space put after the second note is found at index 1.
    auto& group = static_cast<GruppoNote&>(*score.Measure(1).GetLayer(0).GetFigures().GetFirst());
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    ASSERT_TRUE(score.Apply(
        MakeCommand(Cmd::Space, {{kArgReference, group.GetMembers().GetLast()->GetSeqNumber()}, {kArgSpaceSize, 40}}),
        score.Measure(1)));
    const auto& figures = score.Measure(1).GetLayer(0).GetFigures();
    const Figura* space = figures.GetAt(1);
    ASSERT_TRUE(space && space->IsSpace());
    EditCommand logged = MakeCommand(Cmd::Delete);
    space->FillLogEntry(logged);
    EXPECT_EQ(logged.ArgV[kArgSpaceSize], 40);
    // The log names the last note inside the group, not the group itself, matching the reference
    // the space was inserted with.
    EXPECT_EQ(logged.ArgV[kArgReference], group.GetMembers().GetLast()->GetSeqNumber());
    EXPECT_EQ(logged.ArgV[kArgAtStart], 0);
    EXPECT_EQ(logged.ArgV[kArgKind], ToInt(Kind::Spazio));
}

TEST(FigureDefaults, ARestARepeatSignAndASpaceClearedKeepTheirOwnRoomAndColour)
{
    TestScore score;
    PCroma rest;
    RipBattuta repeat;
    Spazio space;
    space.SetColor(Color::Blue);
    for (Figura* figure : std::initializer_list<Figura*>{&rest, &repeat, &space})
        figure->ClearAttached();
    const auto sides = [](const Extents& extents) {
        return std::vector<int>{extents.up, extents.down, extents.left, extents.right};
    };
    EXPECT_EQ(sides(rest.GetBaseExtents()), sides(GetMetrics(kEighthRest).GetExtents()));
    EXPECT_EQ(sides(repeat.GetExtents()), sides(GetMetrics(kRepeatMeasure).GetExtents()));
    // The two sets of extents differ for a repeat sign: its current room is that of its glyph,
    // while its base stays the general figure room. For the rest above, the base is already the
    // glyph's.
    EXPECT_EQ(sides(repeat.GetBaseExtents()), sides(kFigureExtents));
    EXPECT_EQ(space.GetColor(), kSpaceColor);
}

TEST(RepeatSignDrawing, DrawsItsGlyphAtItsReferenceOfOneSizeAndOneOfNoSignDrawsNothing)
{
    TestScore score;
    std::unique_ptr<Ripetizione> signs[] = {std::make_unique<RipTempo>(), std::make_unique<RipBattuta>(),
                                            std::make_unique<RipMezzaBattuta>(), std::make_unique<Ripetizione>()};
    const Glyph glyphs[] = {kRepeatBeat, kRepeatMeasure, kRepeatHalfMeasure};
    for (std::size_t i = 0; i < std::size(signs); ++i) {
        Ripetizione& sign = *signs[i];
        sign.SetSmall(true);
        sign.PlaceAt(30);
        RecordingDevice device;
        sign.Draw();
        // The fourth sign is a plain Ripetizione with no entry in glyphs. It has to leave the loop
        // here, before glyphs[i] would be read past its end.
        if (i == std::size(glyphs)) {
            EXPECT_TRUE(device.glyphs.empty());
            EXPECT_EQ(sign.GetExtents().up, kFigureExtents.up) << "the room of a figure";
            EXPECT_EQ(sign.GetExtents().left, kFigureExtents.left);
            continue;
        }
        // SetSmall(true) above changes nothing here: the same glyph code is expected as at normal
        // size.
        ASSERT_EQ(device.Codes(), std::vector<int>{glyphs[i].code}) << i;
        EXPECT_EQ(device.glyphs[0].point, sign.GetPos()) << i;
        EXPECT_EQ(sign.GetStaffStep(), kMiddleLineStep);
    }
}

TEST(SpaceLog, LogsItsBreathMarkAfterItsOtherSigns)
{
    TestScore score;
    Spazio space;
    // The breath mark is attached first and still has to be logged last.
    for (const Cmd id : {Cmd::Breath, Cmd::Glasses, Cmd::Annotation}) {
        EditCommand command = MakeCommand(id, {}, "rit.");
        ASSERT_EQ(space.SymCommand(command), CommandResult::Done) << static_cast<int>(id);
    }
    std::vector<Kind> logged;
    space.LogAttached([&](const DrawObject& sign) { logged.push_back(sign.GetKind()); });
    EXPECT_THAT(logged, testing::ElementsAre(Kind::Annotazione, Kind::Occhiali, Kind::PrFiato));
}

TEST(SpaceSelection, AClefOrKeySignatureIsHitWhereverItsGlyphsReachAndTakenForASymbolAFigureOrANote)
{
    TestScore score;
    score.Write("C5/4 K3 D5/4");
    score.editor.Redraw();
    CViolino clef;
    // The clef is not part of the score, so it gets its number by hand. The key signature gets the
    // same one, which lets one expected value serve both.
    clef.SetSeqNumber(7);
    clef.PlaceAt(50);
    Figura& key = score.Figure(1, 1);
    ASSERT_EQ(key.GetKind(), Kind::ArmaturaChiave);
    key.SetSeqNumber(7);
    for (Figura* sign : std::initializer_list<Figura*>{&clef, &key}) {
        const Extents room = sign->GetExtents();
        // Just inside the top right corner of what it draws.
        const GPoint corner = sign->GetPos() + GPoint{room.right, room.up};
        // Each pair is a selection flag and whether a clef or key signature may be taken under it:
        // 0, 4 and 6 accept it, 5 and 2 do not.
        for (const auto& [flag, taken] :
             {std::pair(0, true), std::pair(4, true), std::pair(6, true), std::pair(5, false), std::pair(2, false)}) {
            SelectionPath path = score.Measure(1).GetPath();
            path.level = kLayerTopLevel;
            DrawObject* found = nullptr;
            // The return value tells only that the point hit the sign. Under flag 5 or 2 it is
            // still 1, but found stays null and the path gets no sequence number.
            EXPECT_EQ(sign->SelectAt(corner, flag, found, path), 1) << ToInt(sign->GetKind()) << " " << flag;
            EXPECT_EQ(found, taken ? sign : nullptr) << ToInt(sign->GetKind()) << " " << flag;
            EXPECT_EQ(path.figure[0], taken ? 7 : 0) << flag;

            // Here the number in the path decides the return value. After a refused SelectAt it is
            // 0, which does not match 7, so the result is 0. Once it is set to 7 the result is 1
            // under every flag, while found still depends on the flag.
            EXPECT_EQ(sign->SelectByKind(path, flag, found), taken ? 1 : 0) << flag;
            path.figure[0] = 7;
            EXPECT_EQ(sign->SelectByKind(path, flag, found), 1) << flag;
            EXPECT_EQ(found, taken ? sign : nullptr) << flag;
        }
        SelectionPath path;
        DrawObject* found = nullptr;
        // Moves right from the sign's right edge by its whole width plus 2. With left 4 and right
        // 10 that is 16 units past the edge, clearly a miss.
        EXPECT_EQ(sign->SelectAt(corner + GPoint{room.left + room.right + 2, 0}, 0, found, path), 0);
    }
}

TEST(RestCommands, ATimpaniSignOfAnotherNumberTakesThePlaceOfTheOld)
{
    TestScore score;
    score.Write("r/4 r/2");
    auto& rest = static_cast<Pausa&>(score.Figure(1, 0));
    EditCommand timpani = MakeCommand(Cmd::Timpani, {{kArgValue, 1}}, "G-D");
    EXPECT_EQ(rest.CmdPausaTimpano(timpani), CommandResult::Done);
    // The text stays "G-D", so the number alone makes this a new sign. Sending number 2 once more
    // is refused because nothing would change.
    timpani.ArgV[kArgValue] = 2;
    EXPECT_EQ(rest.CmdPausaTimpano(timpani), CommandResult::Done) << "another number";
    EXPECT_EQ(rest.CmdPausaTimpano(timpani), CommandResult::Refused) << "the same again";
    const auto* sign = static_cast<const Timpano*>(rest.GetSign(SignSlot::Instrument));
    ASSERT_NE(sign, nullptr);
    // The arrow comes with number 2, which shows that the second sign now holds the slot.
    EXPECT_TRUE(sign->HasArrow());
}

TEST(SpaceDrawing, DrawsItsBreathMarkOverItsBox)
{
    // Keeps the order across two kinds of output, which the base recorder holds in separate lists.
    // Both overrides pass the call on, so Codes() still works below.
    struct OrderedDevice : RecordingDevice {
        std::string order;  ///< 'b' a box, 'g' a glyph
        void DrawRect(const GRect& rect, bool filled) override
        {
            order += 'b';
            RecordingDevice::DrawRect(rect, filled);
        }
        void DrawText(GPoint pen, std::string_view text, FontSlot slot) override
        {
            order += 'g';
            RecordingDevice::DrawText(pen, text, slot);
        }
    };
    TestScore score;
    // The setting belongs to the class and outlives this test's space, so its earlier value is
    // kept for the last line to put back.
    const bool shown = Spazio::GetShowSpaces();
    Spazio::SetShowSpaces(1);
    Spazio space;
    for (const Cmd id : {Cmd::Glasses, Cmd::Breath}) {
        EditCommand command = MakeCommand(id);
        ASSERT_EQ(space.SymCommand(command), CommandResult::Done);
    }
    OrderedDevice device;
    space.Draw();
    EXPECT_EQ(device.order, "gbg") << "the glasses, the box, then the breath mark";
    EXPECT_EQ(device.Codes().back(), glyph::kBreath.code);
    Spazio::SetShowSpaces(shown);
}

}  // namespace
}  // namespace partora
