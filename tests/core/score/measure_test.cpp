/*
 * Exercises Battuta, the measure, and the Layer objects that it holds: their figures, headers,
 * signs, spacing, beams, time check and transposition. Most tests write music as text into a
 * TestScore, apply an EditCommand or call the measure or layer directly, and read the result back
 * from the figures, the sign slots or the messages that the score's prompts recorded. Layout tests
 * first redraw the editor, since positions and widths are read from that pass, and then often
 * place the measure again under a chosen view. View, options and rules are state outside the
 * measure, so they are set after the TestScore is made and before the step that depends on them.
 */
#include "core/graphics/gboxes.h"
#include "core/graphics/gfont.h"
#include "support/score/recording_device.h"
#include "support/score/test_score.h"
#include "symbols/armatura_chiave.h"
#include "symbols/formatting_rules.h"
#include "symbols/legat_quadra.h"
#include "symbols/pausa.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Lists the top level of a layer only: a beamed group appears as one GruppoNote and a chord as one
// Accordo. Comparing this list before and after a command therefore shows whether a beam was made,
// kept or dissolved.
std::vector<Kind> GetKinds(const Layer& layer)
{
    std::vector<Kind> kinds;
    std::ranges::transform(layer.GetFigures(), std::back_inserter(kinds), &Figura::GetKind);
    return kinds;
}

/// A score whose first measure holds this music with no beams but those that the test makes.
struct UnbeamedMeasure {
    // The member score is built before this body runs, so the option is changed on a living
    // TestScore and the music is written last. With automatic beaming still on, eighths that fill
    // their measure would be grouped while they are written, and the places passed to Beam would
    // then name other figures.
    explicit UnbeamedMeasure(const std::string& music)
    {
        Options().AutoBeaming = false;
        score.Write(music);
    }
    // Measures are counted from 1 but layers from 0 here, whereas the layer argument of a command
    // counts from 1.
    Layer& GetLayer() { return score.Measure(1).GetLayer(0); }
    /// Beams the figures at these places of the first layer.
    bool Beam(int first, int last)
    {
        // Places are those of the top level at the moment of the call. After a beam over places 3
        // and 4 the new group stands at 3 and what stood at 5 moves to 4, so each further call
        // must count afresh.
        const ListaFigure& figures = GetLayer().GetFigures();
        // Argument 0 is the layer counted from 1, arguments 1 and 2 are the sequence numbers of
        // the two ends, and argument 3 is the stem mode, where 1 asks for stems up.
        return score.Apply(
            MakeCommand(
                Cmd::Beam,
                {{0, 1}, {1, figures.GetAt(first)->GetSeqNumber()}, {2, figures.GetAt(last)->GetSeqNumber()}, {3, 1}}),
            score.Measure(1));
    }

    TestScore score;
};

/// That many 128th notes on C5, one after the other.
std::string HundredTwentyEighths(int count)
{
    // Only the first note names its value and the following ones inherit it, so a count of 3 gives
    // "C5/128 C5 C5". A count below 1 still gives one note, because the first is written outside
    // the loop.
    std::string music = "C5/128";
    for (int note = 1; note < count; ++note)
        music += " C5";
    return music;
}

TEST(Measure, StartsWithTwoEmptyLayersOneStaffAndNothingJustified)
{
    const ViewGuard guard;
    const Battuta measure;
    // The list already holds two Layer objects while CountLayers answers 0, so the two counts are
    // not interchangeable: one tells what exists, the other does not count empty layers.
    EXPECT_EQ(measure.GetLayers().GetCount(), 2);
    EXPECT_EQ(measure.CountLayers(), 0);
    EXPECT_EQ(measure.GetIntestazioni().GetCount(), 1);
    EXPECT_EQ(measure.Position(), 1);
    EXPECT_EQ(measure.GetBarra().GetKind(), Kind::BSingola);
    EXPECT_EQ(measure.GetExtents().up, 50);
    EXPECT_EQ(measure.GetExtents().down, 50);
    for (const ViewKind kind : {ViewKind::Computer, ViewKind::Print}) {
        EXPECT_EQ(measure.GetMainJustType(kind), JustificationType::NotSet);
        EXPECT_EQ(measure.GetPartJustType(kind), JustificationType::NotSet);
        // Layouts 0 and 1 are both asked for each view kind, because every pair keeps a
        // justification of its own.
        EXPECT_FALSE(measure.IsJustified(0, kind));
        EXPECT_FALSE(measure.IsJustified(1, kind));
    }
    EXPECT_EQ(measure.GetNumBattuta(), nullptr);
}

TEST(Measure, HasOneToThreeStavesAndTakesOneForAnyOtherCount)
{
    // 0 and 4 lie just outside the accepted range of one to three, and both fall back to one
    // staff; 2 shows that a count within the range is taken as asked.
    for (const auto& [asked, made] : {std::pair(0, 1), std::pair(4, 1), std::pair(2, 2)})
        EXPECT_EQ(Battuta(asked).GetNumPentagrammi(), made) << asked;
    const Battuta three(3);
    EXPECT_EQ(three.GetIntestazione(1).GetChiave().GetKind(), Kind::CBasso);
    EXPECT_EQ(three.GetIntestazione(2).GetChiave().GetKind(), Kind::CMezzoSoprano);
    EXPECT_EQ(three.GetIntestazione(2).GetTipoArmatura(), 0);
}

// Reducing the number of staves puts the surplus headers aside and does not destroy them. Growing
// again hands back the same objects with their key, yet with the meter that the measure has by
// then.
TEST(Measure, GainsStavesWithTheirClefsAndTheFirstMeterAndGetsBackThoseItGaveUp)
{
    Battuta measure;
    // The meter is set on the first staff before the others exist, so finding 3/4 on the third
    // staff shows that a new staff copies it from the first.
    measure.GetIntestazione(0).SetMeter(*Meter::FromText("3/4"));
    measure.SetNumPentagrammi(3);
    ASSERT_EQ(measure.GetNumPentagrammi(), 3);
    EXPECT_EQ(measure.GetIntestazione(1).GetChiave().GetKind(), Kind::CBasso);
    EXPECT_EQ(measure.GetIntestazione(2).GetChiave().GetKind(), Kind::CMezzoSoprano);
    EXPECT_EQ(measure.GetIntestazione(2).GetTipoArmatura(), 0);
    EXPECT_TRUE(measure.GetIntestazione(2).GetMeter().HasValuesOf(*Meter::FromText("3/4")));
    // A new staff starts with key 0, so a key of 3 found later can only come from the header that
    // was put aside.
    measure.GetIntestazione(2).SetTipoArmatura(3);
    // The address is kept to show that the very same header returns, which equal values alone
    // would not prove.
    const Intestazione* third = &measure.GetIntestazione(2);
    // Both counts are out of range and each leaves one staff, so the measure goes from 3 staves to
    // 1 and stays there.
    for (const int count : {4, 0})
        measure.SetNumPentagrammi(count);
    EXPECT_EQ(measure.GetNumPentagrammi(), 1);
    measure.SetTempo("5/8");
    measure.SetNumPentagrammi(3);
    EXPECT_EQ(&measure.GetIntestazione(2), third);
    EXPECT_EQ(measure.GetIntestazione(2).GetTipoArmatura(), 3);
    EXPECT_TRUE(measure.GetIntestazione(2).GetMeter().HasValuesOf(*Meter::FromText("5/8")))
        << "a staff given back has the meter that was set while it was away";
}

// The clef in force at the end of a staff is found by going through the layers in order and taking
// the last clef on that staff. The order in which the clefs were inserted plays no part.
TEST(Measure, EndsWithTheLastClefOfItsStaffLayerByLayer)
{
    TestScore score(2);
    Battuta& measure = score.Measure(1);
    // The code is an offset from the first clef command, the layer counts from 1 and the staff
    // from 0. Each clef goes to the start of its layer, so a later one stands before an earlier
    // one in the same layer.
    const auto clef = [&](int code, int layer, int staff) {
        return score.Apply(MakeCommand(Cmd::Space, {{kArgSpaceCode, static_cast<int>(Cmd::FirstClef + code)},
                                                    {kArgAtStart, 1},
                                                    {kArgLayer, layer},
                                                    {kArgStaff, staff}}),
                           measure);
    };
    ASSERT_TRUE(clef(15, 1, 1));
    EXPECT_EQ(measure.BuildEndHeader(0).clef, Kind::CViolino) << "a clef of the other staff";
    EXPECT_EQ(measure.BuildEndHeader(1).clef, Kind::CTab);
    // The fourth layer receives its clef before the first layer receives two more, and it still
    // decides the result. Had the time of insertion counted, the clef with code 10 would be the
    // answer.
    ASSERT_TRUE(clef(8, 4, 0));
    ASSERT_TRUE(clef(3, 1, 0));
    ASSERT_TRUE(clef(10, 1, 0));
    EXPECT_EQ(measure.BuildEndHeaders().at(0).clef, Kind::CTenore) << "the fourth layer comes last";
}

// FindCommandTarget tells which existing object a command would change, or null when there is
// none. The table is checked while the measure still has no signs, because the tempo mark row
// expects null; the signs are added afterwards.
TEST(Measure, FindsWhatACommandActsOn)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    Battuta& measure = score.Measure(1);
    // The clef goes after the figure numbered 2, so it takes place 2 of the layer, between the
    // second and the third note.
    ASSERT_TRUE(score.Apply(
        MakeCommand(Cmd::Space, {{kArgSpaceCode, static_cast<int>(Cmd::FirstClef + 3)}, {kArgReference, 2}}), measure));
    const Figura& clef = *measure.GetLayer(0).GetFigures().GetAt(2);
    ASSERT_TRUE(IsClef(clef.GetKind()));
    const Figura& second = *measure.GetLayer(0).GetFigures().GetAt(1);
    Intestazione& header = measure.GetIntestazione(0);
    // A null target means that the command has nothing in the measure to act on.
    struct Case {
        Cmd id;
        CommandArgs args;
        const DrawObject* target;
    };
    // With a sequence number a clef or key command finds the figure so numbered, whatever its
    // kind: the last key command answers the clef here. Without a number it falls to the header,
    // and only the code FirstClef + 6 finds nothing there. Layer 0 in an unbeam command names no
    // layer, since that argument counts from 1.
    const Case cases[] = {
        {Cmd::Beam, {{0, 1}, {kArgSequenceNumber, 2}}, &second},
        {Cmd::Unbeam, {{0, 1}, {1, 2}}, &second},
        {Cmd::Unbeam, {{0, 0}, {1, 2}}, nullptr},
        {Cmd::FinalBar, {}, &measure.GetBarra()},
        {Cmd::TempoMark, {}, nullptr},
        {Cmd::RepeatMeasure, {{kArgReference, 2}}, &second},
        {Cmd::FirstClef + 3,
         {{kArgSpaceCode, static_cast<int>(Cmd::FirstClef + 3)}, {kArgSequenceNumber, clef.GetSeqNumber()}},
         &clef},
        {Cmd::FirstClef + 3, {}, &header.GetChiave()},
        {Cmd::FirstClef + 6, {}, nullptr},
        {Cmd::FirstKey + 2, {}, &header.GetArmatura()},
        {Cmd::LastKey,
         {{kArgSpaceCode, static_cast<int>(Cmd::LastKey)}, {kArgSequenceNumber, clef.GetSeqNumber()}},
         &clef},
        {Cmd::TimeSignature, {}, &header.GetTempo()},
        {Cmd::RepeatBeat, {{kArgReference, 2}}, &second},
        {Cmd::RepeatHalfMeasure, {{kArgReference, 2}}, &second},
        {Cmd::Delete, {}, nullptr},
    };
    for (const Case& row : cases)
        EXPECT_EQ(measure.FindCommandTarget(MakeCommand(row.id, row.args), 0), row.target) << static_cast<int>(row.id);
    // The bar line codes run in one range, and all of them answer the measure's bar line except
    // the single code just after the invisible one.
    for (auto code = Cmd::SingleBar; code <= Cmd::RepeatSignBar; code = code + 1) {
        const DrawObject* bar = code == Cmd::InvisibleBar + 1 ? nullptr : &measure.GetBarra();
        EXPECT_EQ(measure.FindCommandTarget(MakeCommand(code), 0), bar) << static_cast<int>(code);
    }

    // Six signs fill six different slots. The coda is left out of this list because it would take
    // the place of the segno.
    const EditCommand signs[] = {
        MakeCommand(Cmd::Label, {}, "A"),
        MakeCommand(Cmd::MeasureCount, {}, "4"),
        MakeCommand(Cmd::JumpText, {}, "D.S."),
        MakeCommand(Cmd::Segno),
        MakeCommand(Cmd::Scansion, {{kArgValue, 3}}),
        MakeCommand(Cmd::TempoMark, {{0, ToInt(Kind::NSemiminima)}, {1, 0}, {2, 96}}, "Andante"),
    };
    for (const EditCommand& command : signs)
        ASSERT_TRUE(score.Apply(command, measure)) << static_cast<int>(command.CommandId);
    // The segno and the coda share one slot, which the command between the jump text and the segno names too.
    const std::pair<Cmd, MeasureSlot> slots[] = {
        {Cmd::MeasureCount, MeasureSlot::Count},       {Cmd::JumpText, MeasureSlot::Jump},
        {Cmd::JumpText + 1, MeasureSlot::SegnoOrCoda}, {Cmd::Segno, MeasureSlot::SegnoOrCoda},
        {Cmd::Coda, MeasureSlot::SegnoOrCoda},         {Cmd::Label, MeasureSlot::Label},
        {Cmd::Scansion, MeasureSlot::Scansion},        {Cmd::TempoMark, MeasureSlot::TempoMark},
    };
    for (const auto& [id, slot] : slots) {
        // The slot is checked first, since a null slot and a null target would compare equal and
        // hide a sign that was not made.
        ASSERT_NE(measure.GetSign(slot), nullptr) << static_cast<int>(id);
        EXPECT_EQ(measure.FindCommandTarget(MakeCommand(id), 0), measure.GetSign(slot)) << static_cast<int>(id);
    }
}

// Each layer has separate offsets for the full score and for a part, and again for the computer
// and the print view. Setters that name a view kind write to that one, the others write to the
// current view kind, and a wrong slot would show as a 0 or as another slot's value.
TEST(Measure, KeepsTheSpacingOfEachLayerForEachLayoutAndViewKind)
{
    const ViewGuard guard;
    Battuta measure;
    measure.SetMainOffsetFor(3, 120, ViewKind::Print);
    // No view kind is given here, so the value lands in the computer view that is current now.
    // That is why the print view reads 0 for it further down.
    measure.SetPartBreakOffset(3, 40);
    measure.SetSpacePart(3, 300, ViewKind::Computer);
    EXPECT_EQ(measure.GetMainOffset(3), 0) << "the computer view";
    EXPECT_EQ(measure.GetSpacePart(3, ViewKind::Computer), 300);
    EXPECT_EQ(measure.GetSpaceMain(3, ViewKind::Computer), 0);
    CurView().CurViewKind = ViewKind::Print;
    EXPECT_EQ(measure.GetMainOffset(3), 120);
    EXPECT_EQ(measure.GetPartBreakOffset(3), 0);
    // The view kind has to go back to the computer before the part is shown, because 40 and 300
    // were both stored for that kind.
    CurView().CurViewKind = ViewKind::Computer;
    CurView().ShowPart(1);
    EXPECT_EQ(measure.GetLayer(3).Offsets()->lineBreaking, 40) << "what a part shown alone lays out with";
    EXPECT_EQ(measure.GetLayer(3).Offsets()->user, 300);
}

// Lookups differ in how deep they look and in how they treat a layer number out of range.
// GetFiguraNum sees the top level only and falls back to the first layer, while FindFiguraNested
// also looks into beamed groups and answers null for a layer that does not exist.
TEST(Measure, FindsItsFiguresByLayerAndNumber)
{
    TestScore score;
    // At the top level this gives the quarter, a beamed group of D5 and E5, the chord and the
    // rest, at places 0 to 3.
    score.Write("C5/4 D5/8 E5 F5+A5/4 r/4");
    score.Write("G4/1", {.layer = 2});
    const Battuta& measure = score.Measure(1);
    const Lista<Figura>& top = score.Measure(1).GetLayer(0).GetFigures();
    ASSERT_EQ(top.GetAt(1)->GetKind(), Kind::GruppoNote);
    const Figura& group = *top.GetAt(1);
    const Figura& member = *group.GetMembers().GetLast();
    const Figura& chord = *top.GetAt(2);
    const Figura& note = *chord.GetMembers().GetLast();

    EXPECT_EQ(measure.GetFiguraNum(-1, group.GetSeqNumber()), &group) << "a layer below the first stands for it";
    // Number 1 is also in use in the third layer, so getting the first figure of the first layer
    // shows which layer stood in for 12.
    EXPECT_EQ(measure.GetFiguraNum(12, 1), top.GetFirst());
    EXPECT_EQ(measure.GetFiguraNum(0, member.GetSeqNumber()), nullptr) << "only at the top";
    EXPECT_EQ(measure.FindFiguraNested(0, member.GetSeqNumber()), &member);
    EXPECT_EQ(measure.FindFiguraNested(-1, 1), nullptr);
    EXPECT_EQ(measure.FindFiguraNested(5, 1), nullptr) << "a layer not made";
    // FindFiguraAll reaches one level further than the group members, down to the single notes of
    // a chord.
    EXPECT_EQ(measure.FindFiguraAll(0, note.GetSeqNumber()), &note);
    EXPECT_EQ(measure.IndexInLayer(-1, chord), 2);
    EXPECT_EQ(measure.IndexInLayer(0, member), -1);
    EXPECT_EQ(measure.LayerOf(note), 0);
    EXPECT_EQ(measure.LayerOf(member), 0);
    EXPECT_EQ(measure.LayerOf(*score.Measure(1).GetLayer(2).GetFigures().GetFirst()), 2);
    // C5, D5, E5, the chord and the rest make 5, which beats the single whole note of the third
    // layer.
    EXPECT_EQ(measure.GetMaxLayerCount(), 5) << "a group by its members, a chord as one";
    EXPECT_EQ(measure.GetWholeMillis(), 6000) << "without a tempo mark";
    EXPECT_EQ(measure.GetFiguraLayer(note), 0);
    EXPECT_EQ(measure.GetFiguraLayer(*score.Measure(1).GetLayer(2).GetFigures().GetFirst()), 2);

    // A path names a figure of a layer by the measure, the layer from 1 and its numbers.
    SelectionPath path;
    // The first number in the path is that of the top-level figure and the second that of the
    // member inside it, so an inner figure can be found again without a search through the whole
    // layer.
    ASSERT_TRUE(measure.LocateFigura(path, member));
    EXPECT_EQ(path.measure, measure.Key());
    EXPECT_EQ(path.layer, 1);
    EXPECT_EQ(path.figure[0], group.GetSeqNumber());
    EXPECT_EQ(path.figure[1], member.GetSeqNumber());
    EXPECT_EQ(measure.FindByPosition(path), &member);
    EXPECT_EQ(path.level, kLayerTopLevel);
    SelectionPath outer;
    ASSERT_TRUE(measure.LocateFigura(outer, chord));
    EXPECT_EQ(outer.figure[1], 0);
    EXPECT_EQ(measure.FindByPosition(outer), &chord) << "without an inner number, the figure's own";
    // Layers in a path run from 1 to 12, so 0 and 13 are the nearest values outside.
    for (const int layer : {0, 13}) {
        SelectionPath outside = path;
        outside.layer = static_cast<std::int16_t>(layer);
        EXPECT_EQ(measure.FindByPosition(outside), nullptr) << layer;
    }
    SelectionPath elsewhere;
    // This note belongs to no layer, so the search fails, though the path has received the
    // measure's key by then. A caller must rely on the answer and not on the path having stayed
    // empty.
    const Nota loose(Kind::NSemiminima, 0);
    EXPECT_FALSE(measure.LocateFigura(elsewhere, loose));
    EXPECT_EQ(elsewhere.measure, measure.Key()) << "the measure is written all the same";
    elsewhere.measure = MeasureKey{99};
    EXPECT_EQ(measure.FindByPosition(elsewhere), nullptr) << "another measure's path";
}

// These operations change the measure directly, without a command. A meter goes to all staves,
// whereas a key or a clef goes only to the staff that is named.
TEST(Measure, SetsItsHeadersBarLineNumbersAndFiguresThroughItsOwnOperations)
{
    TestScore score(2);
    Battuta& measure = score.Measure(1);
    measure.SetTempo("3/8");
    for (const int staff : {0, 1})
        EXPECT_EQ(measure.GetIntestazione(staff).GetMeter().numerator, 3) << staff;
    Tempo first;
    EXPECT_EQ(measure.GetTempo(first).GetMeter().denominator, 8);
    measure.SetTipoArmatura(1, 4);
    EXPECT_EQ(measure.GetArmatura(1), 4);
    EXPECT_EQ(measure.GetArmatura(0), 0);
    measure.SetChiave(0, Chiave(Kind::CContralto));
    EXPECT_EQ(measure.GetChiave(0).GetKind(), Kind::CContralto);
    EXPECT_EQ(measure.GetIntestazioni().GetCount(), 2);

    Battuta copy(2);
    // CopyIntestazioni is given one header pointer for each staff, in order from the top, and
    // copies the contents into the staves that the measure already has.
    const Intestazione* headers[] = {&measure.GetIntestazione(0), &measure.GetIntestazione(1)};
    copy.CopyIntestazioni(headers);
    EXPECT_EQ(copy.GetChiave(0).GetKind(), Kind::CContralto);
    EXPECT_EQ(copy.GetArmatura(1), 4);
    // A default header has key 0, so copying one over the second staff wipes the key 4 that the
    // previous copy brought.
    copy.CopyIntestazione(1, Intestazione());
    EXPECT_EQ(copy.GetArmatura(1), 0);

    // The bar line is chosen by a small code: 0 is single, 2 final and 6 invisible. Codes outside
    // the known range, such as 9 and -1, fall back to the single bar line and are not refused.
    for (const auto& [barKind, kind] :
         {std::pair(0, Kind::BSingola), std::pair(2, Kind::BFinale), std::pair(6, Kind::BInvisibile),
          std::pair(9, Kind::BSingola), std::pair(-1, Kind::BSingola)}) {
        measure.ChangeBarra(barKind);
        EXPECT_EQ(measure.GetBarra().GetKind(), kind) << barKind;
        // SetBarra answers the bar line held by the measure itself, so the caller can go on
        // changing it through the reference.
        EXPECT_EQ(&measure.SetBarra(barKind), &measure.GetBarra());
    }

    measure.SetNPFirst(3);
    measure.SetNPSecond(2);
    measure.SetNPThird(1);
    EXPECT_EQ(std::tuple(measure.GetNPFirst(), measure.GetNPSecond(), measure.GetNPThird()), std::tuple(3, 2, 1));

    // AddFigura answers the sequence number that the figure received. Numbers belong to the layer,
    // so the first figure of a layer just made gets 1 and the next one 2.
    EXPECT_EQ(measure.AddFigura(std::make_unique<Nota>(Kind::NSemiminima, 0), 4), 1) << "the layer is made for it";
    EXPECT_EQ(measure.AddFigura(std::make_unique<Nota>(Kind::NSemiminima, 2), 4), 2);
    EXPECT_EQ(measure.GetLayer(4).GetFigures().GetLast()->GetBattuta(), &measure);
    // Moving the counter ahead to 20 leaves the two existing figures with 1 and 2; only the next
    // figure takes 20.
    measure.SetLayerNextNum(4, 20);
    EXPECT_EQ(measure.GetLayerNextNum(4), 20);
    measure.AddFigura(std::make_unique<Nota>(Kind::NSemiminima, 1), 4);
    EXPECT_EQ(measure.GetLayer(4).GetFigures().GetLast()->GetSeqNumber(), 20);
}

// What a click selects depends on the kind of object asked for. The measure is the last resort for
// symbols, refuses a request for a part, and ignores the height only for MeasureByX while the
// whole score is shown.
TEST(Measure, AClickOnNothingWithinItSelectsTheMeasureAndOnlyAColumnClickIgnoresItsHeight)
{
    TestScore score;
    score.Write("C5/2");
    Battuta& measure = score.Measure(1);
    const GRect rect = measure.GetRect();
    // Heights grow upwards, so top - 2 lies just inside the rectangle and top + 40 well above it.
    // The point near the right edge avoids the half note, the only figure in the measure.
    const GPoint empty{rect.right - 4, rect.top - 2};
    ASSERT_TRUE(rect.Contains(empty));
    EXPECT_EQ(measure.SelectAt(empty, SelObjType::Part), nullptr) << "the measure leaves the part to its part";
    EXPECT_EQ(measure.SelectAt(empty, SelObjType::Symbol), &measure) << "nothing else lies there";
    EXPECT_EQ(Partitura::HitTest(empty, SelObjType::Symbol).object, &measure);
    EXPECT_EQ(measure.SelectAt(empty, SelObjType::Measure), &measure);
    const GPoint above{empty.x, rect.top + 40};
    EXPECT_EQ(measure.SelectAt(above, SelObjType::Measure), nullptr);
    EXPECT_EQ(measure.SelectAt(above, SelObjType::MeasureByX), &measure) << "the whole score asks only for x";
    CurView().ShowPart(1);
    EXPECT_EQ(measure.SelectAt(above, SelObjType::MeasureByX), nullptr) << "a part view asks for the box";
}

// A space is only a placeholder, so a layer that holds nothing else does not count as a second
// voice. The layer argument 2 of the command names the layer with index 1.
TEST(Measure, ItsSecondLayerCountsAsUsedOnlyForAFigureThatIsNoSpace)
{
    TestScore score;
    score.Write("C5/1");
    Battuta& measure = score.Measure(1);
    EXPECT_FALSE(measure.SecondLayerUsed());
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Space, {{kArgLayer, 2}, {kArgAtStart, 1}}), measure));
    ASSERT_EQ(measure.GetLayer(1).GetFigures().GetCount(), 1);
    EXPECT_FALSE(measure.SecondLayerUsed());
    score.Write("E4/2", {.layer = 1});
    EXPECT_TRUE(measure.SecondLayerUsed());
}

// All the codes are applied to the same measure one after the other, each replacing the bar line
// before. The repeat sign comes last and is not a kind of its own: the bar line stays single and
// carries a flag.
TEST(MeasureCommands, EachBarLineCodeGivesItsBarLineWithTheStaffLinesOfThePart)
{
    struct Case {
        Cmd id;
        Kind kind;
        bool repeatSign;
    };
    TestScore score;
    Battuta& measure = score.Measure(1);
    for (const auto& [id, kind, repeatSign] :
         {Case{Cmd::SingleBar, Kind::BSingola, false}, Case{Cmd::SingleBar + 1, Kind::BDoppia, false},
          Case{Cmd::SingleBar + 2, Kind::BInizioRit, false}, Case{Cmd::SingleBar + 3, Kind::BFineRit, false},
          Case{Cmd::SingleBar + 4, Kind::BInizioFine, false}, Case{Cmd::SingleBar + 5, Kind::BFinale, false},
          Case{Cmd::InvisibleBar, Kind::BInvisibile, false}, Case{Cmd::RepeatSignBar, Kind::BSingola, true}}) {
        ASSERT_TRUE(score.Apply(id, measure)) << static_cast<int>(id);
        EXPECT_EQ(measure.GetBarra().GetKind(), kind) << static_cast<int>(id);
        EXPECT_EQ(measure.GetBarra().HasRepeatSign(), repeatSign) << static_cast<int>(id);
        // The new bar line has to take the number of lines of the first staff, or it would be
        // drawn too long or too short for a staff that does not have the usual five.
        EXPECT_EQ(measure.GetBarra().GetStaffLines(), measure.GetStaff(0).GetLines()) << static_cast<int>(id);
    }
}

// Each case gets a fresh score, so the segno and the coda, which share a slot, are both seen
// filling an empty one.
TEST(MeasureCommands, TheSignCommandsFillTheirSlotsFromTheTextAndArguments)
{
    struct Case {
        EditCommand command;
        MeasureSlot slot;
        Kind kind;
    };
    const Case cases[] = {
        {MakeCommand(Cmd::MeasureCount, {}, "4"), MeasureSlot::Count, Kind::NumUguale},
        {MakeCommand(Cmd::JumpText, {}, "D.S."), MeasureSlot::Jump, Kind::TSalto},
        {MakeCommand(Cmd::Segno), MeasureSlot::SegnoOrCoda, Kind::Segno},
        {MakeCommand(Cmd::Coda), MeasureSlot::SegnoOrCoda, Kind::Coda},
        {MakeCommand(Cmd::Label, {}, "C"), MeasureSlot::Label, Kind::Lettera},
        {MakeCommand(Cmd::Scansion, {{kArgValue, 3}}), MeasureSlot::Scansion, Kind::Scansione},
        {MakeCommand(Cmd::TempoMark, {{0, ToInt(Kind::NSemiminima)}, {1, 0}, {2, 96}}, "Andante"),
         MeasureSlot::TempoMark, Kind::Movimento},
    };
    for (const auto& [command, slot, kind] : cases) {
        TestScore score;
        Battuta& measure = score.Measure(1);
        ASSERT_TRUE(score.Apply(command, measure)) << static_cast<int>(command.CommandId);
        ASSERT_NE(measure.GetSign(slot), nullptr) << static_cast<int>(command.CommandId);
        EXPECT_EQ(measure.GetSign(slot)->GetKind(), kind);
        // Signs made from arguments alone have no text to compare, and the tempo mark is left out
        // although its command has one.
        if (!command.Text.empty() && kind != Kind::Movimento) {
            EXPECT_EQ(measure.GetSignText(slot), command.Text);
        }
    }
}

TEST(MeasureCommands, AKeyGoesToEveryStaffAndAClefOnlyToTheClickedOne)
{
    TestScore score(2);
    Battuta& measure = score.Measure(1);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::FirstKey + 2), measure));
    EXPECT_EQ(measure.GetArmatura(0), measure.GetArmatura(1));
    // Two staves that were both left at 0 would also be equal, so the key must be shown to have
    // changed at all.
    EXPECT_NE(measure.GetArmatura(0), 0);
    // The command code of a clef is its place in the clef table added to FirstClef. Looking the
    // place up keeps the test right when the table is reordered.
    const auto tenor = std::ranges::find(GetClefs(), Kind::CTenore, &ClefInfo::kind) - GetClefs().begin();
    EditCommand clef = MakeCommand(Cmd::FirstClef + static_cast<int>(tenor));
    // The clicked staff travels in the first path and counts from 0, so 1 is the lower staff.
    clef.Path1.staffPosition = 1;
    ASSERT_TRUE(score.Apply(clef, measure));
    EXPECT_EQ(measure.GetChiave(0).GetKind(), Kind::CViolino);
    EXPECT_EQ(measure.GetChiave(1).GetKind(), Kind::CTenore);
}

// Both layers are beamed by hand first. Each then has two top-level figures, the group and the
// dotted half; after the command each is back to three, which shows that the groups of both were
// dissolved and that no note was lost.
TEST(MeasureCommands, UnbeamingTheMeasureDissolvesTheGroupsOfEveryLayer)
{
    TestScore score;
    Options().AutoBeaming = false;
    score.Write("C5/8 D5 E5/2.");
    score.Write("C4/8 D4 E4/2.", {.layer = 1});
    Battuta& measure = score.Measure(1);
    for (const int layer : {1, 2})
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, layer}, {1, 1}, {2, 2}, {3, 1}}), measure)) << layer;
    ASSERT_EQ(measure.GetLayer(1).GetFigures().GetFirst()->GetKind(), Kind::GruppoNote);
    ASSERT_TRUE(score.Apply(Cmd::UnbeamMeasure, measure));
    for (const int layer : {0, 1})
        EXPECT_EQ(measure.GetLayer(layer).GetFigures().GetCount(), 3) << layer;
}

// A refused count must have no side effect: neither the sign nor the rest or repeat that would
// come with it may be left behind.
TEST(MeasureCommands, ACountThatIsNoNumberIsRefusedAndChangesNothing)
{
    struct Case {
        Cmd command;
        MeasureSlot slot;
        bool countless;  ///< may come without a count
    };
    for (const auto& [command, slot, countless] :
         {Case{Cmd::MeasureCount, MeasureSlot::Count, false}, Case{Cmd::GenericRest, MeasureSlot::Count, true},
          Case{Cmd::RepeatMeasure, MeasureSlot::RepeatCount, true}}) {
        TestScore score;
        Battuta& measure = score.Measure(1);
        for (const char* text : {"abc", "-2"}) {
            EXPECT_FALSE(score.Apply(MakeCommand(command, {{kArgAtStart, 1}}, text), measure))
                << static_cast<int>(command) << " " << text;
            // The generic rest and the repeated measure also insert a figure, so the text has to
            // be judged before the layer is touched.
            EXPECT_TRUE(measure.GetLayer(0).IsEmpty()) << static_cast<int>(command);
            EXPECT_FALSE(measure.GetSign(slot)) << static_cast<int>(command);
        }
        // Without any text the outcome differs: the plain measure count has nothing to show and is
        // refused, while a generic rest or a repeated measure is made and simply has no count.
        EXPECT_EQ(score.Apply(MakeCommand(command, {{kArgAtStart, 1}}), measure), countless)
            << static_cast<int>(command);
        EXPECT_FALSE(measure.GetSign(slot)) << static_cast<int>(command);

        ASSERT_TRUE(score.Apply(MakeCommand(command, {{kArgAtStart, 1}}, "3"), measure));
        EXPECT_EQ(measure.GetSignText(slot), "3");
        // Here a sign already exists, so a check made only after clearing the slot would lose the
        // "3".
        EXPECT_FALSE(score.Apply(MakeCommand(command, {{kArgAtStart, 1}}, "x"), measure));
        EXPECT_EQ(measure.GetSignText(slot), "3") << "the count that was there stays";
    }
}

// Making a beam over an existing group means taking that group in, so whether the beam is possible
// has to be settled first. Otherwise a refused command would leave the old group dissolved.
TEST(MeasureCommands, ABeamThatCannotBeMadeLeavesTheGroupItWouldHaveTakenIn)
{
    using enum Kind;
    UnbeamedMeasure measure("C5/4 D5/8 E5/4 F5/8 G5 A5");
    Layer& layer = measure.GetLayer();
    const auto beam = [&](int first, int last) { return measure.Beam(first, last); };
    // Places 3 and 4 are F5 and G5. Once they are joined the group stands at place 3 and A5 at
    // place 4, which is what the later calls refer to.
    ASSERT_TRUE(beam(3, 4));
    ASSERT_THAT(GetKinds(layer), ElementsAre(NSemiminima, NCroma, NSemiminima, GruppoNote, NCroma));

    // Both refusals end on the group, and in both a quarter note stands in the way: as the first
    // figure in one, between the ends in the other.
    EXPECT_FALSE(beam(2, 3)) << "from a quarter note";
    EXPECT_FALSE(beam(1, 3)) << "from an eighth note that a quarter note follows";
    EXPECT_THAT(GetKinds(layer), ElementsAre(NSemiminima, NCroma, NSemiminima, GruppoNote, NCroma));
    EXPECT_EQ(layer.GetFigures().GetAt(3)->GetMembers().GetCount(), 2);

    // The result is one group of three members and not a group inside a group.
    EXPECT_TRUE(beam(3, 4)) << "the group and the eighth note after it";
    EXPECT_THAT(GetKinds(layer), ElementsAre(NSemiminima, NCroma, NSemiminima, GruppoNote));
    EXPECT_EQ(layer.GetFigures().GetAt(3)->GetMembers().GetCount(), 3);
}

// A group at the start of the range may be extended, but a second group before the last figure
// makes the beam impossible.
TEST(MeasureCommands, ABeamFromAGroupTakesItInOnlyWhenNoOtherGroupStandsBeforeTheLastFigure)
{
    using enum Kind;
    UnbeamedMeasure measure("C5/8 D5 E5 F5 G5 A5 r/4");
    Layer& layer = measure.GetLayer();
    const auto beam = [&](int first, int last) { return measure.Beam(first, last); };
    ASSERT_TRUE(beam(0, 1));
    // The first beam has shortened the list, so places 1 and 2 are now E5 and F5.
    ASSERT_TRUE(beam(1, 2));
    ASSERT_THAT(GetKinds(layer), ElementsAre(GruppoNote, GruppoNote, NCroma, NCroma, PSemiminima));
    // Earlier messages are dropped so that the check sees exactly the one that the next refusal
    // gives.
    measure.score.prompts.messages.clear();
    EXPECT_FALSE(beam(0, 2)) << "over the second group";
    EXPECT_THAT(measure.score.prompts.messages, ElementsAre(testing::HasSubstr("Note2GruppoNote()")));
    EXPECT_THAT(GetKinds(layer), ElementsAre(GruppoNote, GruppoNote, NCroma, NCroma, PSemiminima));
    // The range runs from the group of E5 and F5 over G5 to A5, so the two old members and the two
    // single notes make 4.
    EXPECT_TRUE(beam(1, 3)) << "from the second group, with none between";
    EXPECT_THAT(GetKinds(layer), ElementsAre(GruppoNote, GruppoNote, PSemiminima));
    EXPECT_EQ(layer.GetFigures().GetAt(1)->GetMembers().GetCount(), 4);
}

// Mode 0 asks for stems down, 1 for up, and 3 and 4 for a beam between two staves. Values that
// name nothing, such as 5 and -1, are taken as up and do not make the command fail.
TEST(MeasureCommands, ABeamTakesTheStemsThatItsModeNamesAndUpForAnyOther)
{
    struct Case {
        int mode;
        GroupStems stems;
    };
    for (const auto& [mode, stems] :
         {Case{0, GroupStems::Down}, Case{1, GroupStems::Up}, Case{3, GroupStems::Staff12},
          Case{4, GroupStems::Staff23}, Case{5, GroupStems::Up}, Case{-1, GroupStems::Up}}) {
        UnbeamedMeasure measure("C5/8 D5 E5/2.");
        TestScore& score = measure.score;
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, 2}, {3, mode}}), score.Measure(1))) << mode;
        // The cast to GruppoNote holds because the assertion before it has made sure that the beam
        // exists, and the first figure is the group that starts with note 1.
        const auto& group = static_cast<const GruppoNote&>(*measure.GetLayer().GetFigures().GetFirst());
        EXPECT_EQ(group.GetStemDir(), stems) << mode;
    }
}

// A measure of two staves knows the staves 0 and 1, so 2 and -1 are the nearest ones that it
// lacks. The clefs of both staves are checked after each refusal, since falling back to another
// staff would change one of them silently.
TEST(MeasureCommands, AClefForAStaffThatTheMeasureLacksIsRefused)
{
    TestScore score(2);
    const auto clefFor = [](Kind kind, int staff) {
        EditCommand clef =
            MakeCommand(Cmd::FirstClef +
                        static_cast<int>(std::ranges::find(GetClefs(), kind, &ClefInfo::kind) - GetClefs().begin()));
        clef.Path1.staffPosition = static_cast<std::int16_t>(staff);
        return clef;
    };
    for (const int staff : {2, -1}) {
        EXPECT_FALSE(score.Apply(clefFor(Kind::CTenore, staff), score.Measure(1))) << staff;
        EXPECT_EQ(score.Measure(1).GetIntestazione(0).GetChiave().GetKind(), Kind::CViolino) << staff;
        EXPECT_EQ(score.Measure(1).GetIntestazione(1).GetChiave().GetKind(), Kind::CBasso) << staff;
    }
    EXPECT_TRUE(score.Apply(clefFor(Kind::CTenore, 1), score.Measure(1)));
    EXPECT_EQ(score.Measure(1).GetIntestazione(1).GetChiave().GetKind(), Kind::CTenore);
}

// The count belongs to the generic rest. Once the rest has a definite value the count would claim
// several measures for a rest of one, so replacing the value has to empty the slot too.
TEST(MeasureCommands, AGenericRestGivenAnotherValueNoLongerCountsMeasures)
{
    TestScore score;
    Battuta& measure = score.Measure(1);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::GenericRest, {{kArgAtStart, 1}}, "4"), measure));
    // The figure is fetched anew for each step, so the test does not rely on the old object
    // outliving the replacement.
    ASSERT_TRUE(measure.ReplaceFigura(score.Figure(1, 0), Kind::PSemibreve));
    EXPECT_EQ(score.Figure(1, 0).GetKind(), Kind::PSemibreve);
    EXPECT_FALSE(measure.GetSign(MeasureSlot::Count));
    EXPECT_FALSE(measure.ReplaceFigura(score.Figure(1, 0), Kind::NSemibreve)) << "a rest stays a rest";
}

// A space has no width of its own to change, so a command aimed at it acts on the figure before
// it, or on the start of the layer when nothing comes before. Each step is 300 hundredths, that is
// 3 units.
TEST(MeasureCommands, WiderAndNarrowerMoveTheFigureBeforeASpaceOrTheWholeLayer)
{
    TestScore score;
    // Together with the lines below this builds a space, C5, a second space and D5, at places 0 to
    // 3.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Space, {{kArgAtStart, 1}}), score.Measure(1)));
    score.Write("C5/2");
    ASSERT_TRUE(
        score.Apply(MakeCommand(Cmd::Space, {{kArgReference, score.Figure(1, 1).GetSeqNumber()}}), score.Measure(1)));
    score.Write("D5/2");
    ASSERT_TRUE(score.Figure(1, 0).IsSpace() && score.Figure(1, 2).IsSpace());

    const auto change = [&](Cmd command, int figure) {
        return score.Apply(
            MakeCommand(command, {{kArgLayer, 1}, {kArgReference, score.Figure(1, figure).GetSeqNumber()}}),
            score.Measure(1));
    };
    ASSERT_TRUE(change(Cmd::Wider, 2));
    EXPECT_EQ(score.Figure(1, 1).Spacings()->user, 300) << "the note before the space";
    // Two steps at the leading space add up on the layer: 300 + 300 = 600. The spacing of the
    // notes is not touched.
    ASSERT_TRUE(change(Cmd::Wider, 0));
    ASSERT_TRUE(change(Cmd::Wider, 0));
    EXPECT_EQ(score.Measure(1).GetLayer(0).Offsets()->user, 600) << "a space that nothing comes before";
    ASSERT_TRUE(change(Cmd::Narrower, 3));
    // The second space leads to C5 again, so its 300 goes back to 0, while D5, aimed at directly,
    // ends at -300.
    ASSERT_TRUE(change(Cmd::Narrower, 2));
    EXPECT_EQ(score.Figure(1, 1).Spacings()->user, 0);
    EXPECT_EQ(score.Figure(1, 3).Spacings()->user, -300);
}

// Layer 6 of the command has index 5, which was not made yet. The command must be refused without
// making the layer, so the list is asked directly, where null means that no layer exists.
TEST(MeasureCommands, WiderAndNarrowerChangeNothingInALayerThatIsNotThere)
{
    TestScore score;
    score.Write("C5/1");
    Battuta& measure = score.Measure(1);
    ASSERT_EQ(measure.GetLayers().GetAt(5), nullptr);
    for (const Cmd id : {Cmd::Wider, Cmd::Narrower}) {
        EXPECT_FALSE(score.Apply(MakeCommand(id, {{kArgLayer, 6}, {kArgAtStart, 1}}), measure));
        EXPECT_EQ(measure.GetLayers().GetAt(5), nullptr) << static_cast<int>(id);
    }
}

// The limit is a number of figures and not a duration: 64 notes of a 128th last only half a 4/4
// measure, yet the measure is full. The longest layer decides, so even an empty second layer takes
// nothing more.
TEST(MeasureCommands, AFullMeasureTakesNoNewFigureButANoteStillJoinsAChord)
{
    TestScore score;
    score.Write(HundredTwentyEighths(64));
    Battuta& measure = score.Measure(1);
    constexpr Cmd k128th = Cmd::FirstNote + 8;
    EXPECT_FALSE(score.Apply(MakeCommand(k128th, {{kArgReference, 1}}), measure));
    EXPECT_FALSE(score.Apply(MakeCommand(k128th, {{kArgLayer, 2}, {kArgAtStart, 1}}), measure)) << "any layer";
    EXPECT_FALSE(score.Apply(MakeCommand(Cmd::Space, {{kArgReference, 1}}), measure));
    EXPECT_EQ(measure.GetLayer(0).GetNested().size(), 64U);
    EXPECT_TRUE(measure.GetLayer(1).IsEmpty());

    // The added note turns the first note into a chord, and a chord counts as one figure, so the
    // total stays at 64 and the limit is kept.
    EXPECT_TRUE(score.Apply(
        MakeCommand(k128th, {{kArgStep, 7}, {kArgStepIsPositive, 1}, {kArgInto, 1}, {kArgReference, 1}}), measure));
    EXPECT_EQ(score.Figure(1, 0).GetKind(), Kind::Accordo);
}

// Each operation answers true when the sign was made. A refusal leaves the slot empty, which the
// table writes as Kind::None.
TEST(MeasureCommands, EachSignOfTheMeasureHasItsOwnOperationThatSaysWhetherItWasMade)
{
    struct Case {
        std::function<bool(Battuta&)> insert;
        MeasureSlot slot;
        Kind made;  ///< or `Kind::None` when nothing is made
        // An empty string means that no message is checked for that row; a wrong segno code is
        // such a row, where nothing is made.
        const char* report = "";
    };
    // For the shared slot 94 gives the segno and 95 the coda, and 93, just below, gives neither. A
    // count must be a number, and a metronome mark must name a note value, which a bar line kind
    // is not.
    const Case cases[] = {
        {[](Battuta& m) { return m.InsTSalto("D.C. al Fine"); }, MeasureSlot::Jump, Kind::TSalto},
        {[](Battuta& m) { return m.InsLettera("B"); }, MeasureSlot::Label, Kind::Lettera},
        {[](Battuta& m) { return m.InsSegnoCoda(94); }, MeasureSlot::SegnoOrCoda, Kind::Segno},
        {[](Battuta& m) { return m.InsSegnoCoda(95); }, MeasureSlot::SegnoOrCoda, Kind::Coda},
        {[](Battuta& m) { return m.InsSegnoCoda(93); }, MeasureSlot::SegnoOrCoda, Kind::None},
        {[](Battuta& m) { return m.InsScansione(3); }, MeasureSlot::Scansion, Kind::Scansione},
        {[](Battuta& m) { return m.InsNumPausa("12"); }, MeasureSlot::Count, Kind::NumPausa},
        {[](Battuta& m) { return m.InsNumUguale("x"); }, MeasureSlot::Count, Kind::None, "InsNumUguale()"},
        {[](Battuta& m) { return m.InsMovimento("Allegro", ToInt(Kind::NSemiminima), 0, 120); }, MeasureSlot::TempoMark,
         Kind::Movimento},
        {[](Battuta& m) { return m.InsMovimento("Allegro", ToInt(Kind::BDoppia), 0, 120); }, MeasureSlot::TempoMark,
         Kind::None, "InsMovimento()"},
    };
    for (const auto& [insert, slot, made, report] : cases) {
        TestScore score;
        Battuta& measure = score.Measure(1);
        EXPECT_EQ(insert(measure), made != Kind::None) << ToInt(made) << report;
        const DrawObject* sign = measure.GetSign(slot);
        EXPECT_EQ(sign ? sign->GetKind() : Kind::None, made) << report;
        if (*report) {
            EXPECT_THAT(
                score.prompts.messages,
                ElementsAre(testing::AllOf(testing::HasSubstr("Command_not_carried_out"), testing::HasSubstr(report))));
        }
    }
}

// Unlike the Beam command, these calls count layers from 0. They look figures up by number, so a
// layer or a number that does not exist gives null before anything is changed.
TEST(MeasureCommands, BeamsAreMadeAndUndoneByLayerAndNumber)
{
    TestScore score;
    Options().AutoBeaming = false;
    score.Write("C5/8 D5 E5 F5 G5/2 | C5/8 D5 E5/2.");
    score.Write("C4/8 D4 E4 F4 G4/2", {.layer = 1});
    Battuta& measure = score.Measure(1);
    EXPECT_FALSE(measure.Note2GruppoNote(2, GroupStems::Up, 1, 2)) << "a layer that is not there";
    EXPECT_FALSE(measure.Note2GruppoNote(0, GroupStems::Up, 1, 9)) << "a figure that is not there";
    for (const int layer : {0, 1}) {
        const GruppoNote* group = measure.Note2GruppoNote(layer, GroupStems::Up, 1, 4);
        ASSERT_TRUE(group) << layer;
        EXPECT_EQ(group->GetMembers().GetCount(), 4) << layer;
    }
    measure.DissolveLayerGroups(1);
    // There is no layer with index 5, and asking to dissolve its groups has no effect. The first
    // layer keeps its group as well, since only the named layer is touched.
    measure.DissolveLayerGroups(5);
    EXPECT_THAT(GetKinds(measure.GetLayer(0)), ElementsAre(Kind::GruppoNote, Kind::NMinima));
    EXPECT_EQ(measure.GetLayer(1).GetFigures().GetCount(), 5);

    // This group lives in the second measure, and no stem direction is given for it.
    const GruppoNote* stranger = score.Measure(2).Note2GruppoNote(0, std::nullopt, 1, 2);
    ASSERT_TRUE(stranger);
    // A group that the measure does not hold counts as already undone: the answer is true, there
    // is no message, and the measure's own group stays.
    EXPECT_TRUE(measure.GruppoNote2Note(stranger)) << "no layer of the measure holds it";
    EXPECT_EQ(measure.GetLayer(0).GetFigures().GetFirst()->GetKind(), Kind::GruppoNote);
    EXPECT_TRUE(measure.GruppoNote2Note(measure.GetLayer(0).GetFigures().GetFirst()));
    EXPECT_EQ(measure.GetLayer(0).GetFigures().GetCount(), 5);
    EXPECT_TRUE(score.prompts.messages.empty());
    // Null is treated as a failure, unlike a stranger's group, and the message names
    // Note2GruppoNote().
    EXPECT_FALSE(measure.GruppoNote2Note(nullptr));
    EXPECT_THAT(score.prompts.messages, ElementsAre(testing::AllOf(testing::HasSubstr("These_figures_cannot_be_beamed"),
                                                                   testing::HasSubstr("Note2GruppoNote()"))));
}

// Seven eighths leave room for one more, and the eighth note or rest completes the measure. With
// automatic beaming off only the note marked as a replay causes the layer to be beamed; a replayed
// rest does not.
TEST(MeasureCommands, OnlyANoteReplayedFromTheLogBeamsItsLayerWhereBeamingIsNotAutomatic)
{
    for (const auto& [command, beamed] : {std::pair(Cmd::FirstNote + 4, true), std::pair(Cmd::FirstRest + 5, false)}) {
        TestScore score;
        Options().AutoBeaming = false;
        score.Write("C5/8 D5 E5 F5 G5 A5 B5");
        EditCommand replayed = MakeCommand(command, {{kArgReference, score.Figure(1, 6).GetSeqNumber()}});
        // This flag is what makes the command a replay; without it the option would keep the layer
        // unbeamed.
        replayed.IsUndo = true;
        ASSERT_TRUE(score.Apply(replayed, score.Measure(1))) << static_cast<int>(command);
        const Lista<Figura>& figures = score.Measure(1).GetLayer(0).GetFigures();
        EXPECT_EQ(std::ranges::any_of(figures, [](const Figura& f) { return f.GetKind() == Kind::GruppoNote; }), beamed)
            << static_cast<int>(command);
    }
}

// Asking for a new value for one note of a chord changes all its notes together, since they share
// a stem. The answer is the note that was asked about, still the same object, so a selection on it
// stays valid.
TEST(MeasureCommands, AChordGivenAnotherValueKeepsItsHeadsAndAnswersTheNoteAskedFor)
{
    TestScore score;
    score.Write("C4+E4+G4/4 r/2.");
    Battuta& measure = score.Measure(1);
    Figura& chord = score.Figure(1, 0);
    // Places and head kinds are copied out beforehand, because the replacement could otherwise
    // change the very values that they are compared with.
    std::vector<std::pair<int, HeadKind>> heads;
    for (const Figura& note : chord.GetMembers())
        heads.emplace_back(note.GetPos().y, static_cast<const Nota&>(note).GetHeadKind());
    Figura& middle = *chord.GetMembers().GetAt(1);
    EXPECT_EQ(measure.ReplaceFigura(middle, Kind::NCroma), &middle);
    ASSERT_EQ(score.Figure(1, 0).GetKind(), Kind::Accordo);
    ASSERT_EQ(score.Figure(1, 0).GetMembers().GetCount(), 3);
    // The chord is fetched through the score again, so the check does not depend on the old chord
    // object being kept.
    for (int index = 0; index < 3; ++index) {
        const auto& note = static_cast<const Nota&>(*score.Figure(1, 0).GetMembers().GetAt(index));
        EXPECT_EQ(note.GetValue(), Kind::NCroma) << index;
        EXPECT_EQ(std::pair(note.GetPos().y, note.GetHeadKind()), heads[index]) << index;
    }
    EXPECT_EQ(measure.ReplaceFigura(score.Figure(1, 1), Kind::NCroma), nullptr) << "a rest stays a rest";
}

// The loop starts one kind below the breve and ends one above the shortest value, so it covers
// each accepted kind and one refused kind on either side, for which null is returned.
TEST(MeasureCommands, ANewNoteIsOfAValueFromTheBreveToThe128th)
{
    for (int kind = ToInt(Kind::NBreve) - 1; kind <= ToInt(Kind::NFusa) + 1; ++kind) {
        const std::unique_ptr<Nota> note = Battuta::NewNota(static_cast<Kind>(kind));
        const bool value = kind >= ToInt(Kind::NBreve) && kind <= ToInt(Kind::NFusa);
        ASSERT_EQ(note != nullptr, value) << kind;
        if (note) {
            EXPECT_EQ(note->GetValue(), static_cast<Kind>(kind));
        }
    }
}

// The answer tells whether the measure held the object: a figure or a sign of another measure
// gives false and stays where it is.
TEST(MeasureCommands, DeletingAFigureOrSignAnswersWhetherTheMeasureHeldIt)
{
    TestScore score;
    score.Write("C5/8 D5 E5 F5 G5/2 | C5/1");
    Battuta& measure = score.Measure(1);
    ASSERT_EQ(measure.GetLayer(0).GetFigures().GetFirst()->GetKind(), Kind::GruppoNote);
    ASSERT_EQ(measure.GetLayer(0).GetFigures().GetFirst()->GetMembers().GetCount(), 2);
    // Figure counts in playing order and looks into groups, so place 1 is D5, the second member of
    // the first group, and not the second group.
    const Figura& second = score.Figure(1, 1);
    EXPECT_FALSE(score.Measure(2).DeleteSym(second)) << "a figure of another measure";
    EXPECT_TRUE(measure.DeleteSym(second));
    // The measure is no longer full, so the beaming takes the other group away too.
    std::vector<int> steps;
    for (const Figura& figure : measure.GetLayer(0).GetFigures())
        steps.push_back(figure.GetStaffStep());
    // C5 stands at step 5, and each next note of the scale is one higher. Without D5, which had
    // step 6, the rest reads 5, 7, 8, 9.
    EXPECT_THAT(steps, ElementsAre(5, 7, 8, 9)) << "the group's other notes stand at the top in their order";

    ASSERT_TRUE(measure.InsMovimento("Lento", 0, 0, 0));
    EXPECT_FALSE(score.Measure(2).DeleteSym(*measure.GetMovimento()));
    EXPECT_TRUE(measure.DeleteSym(*measure.GetMovimento()));
    EXPECT_EQ(measure.GetMovimento(), nullptr);
}

// A rest may belong to a beam, so the group still makes sense after it is gone. Deleting a space
// through the measure ends the beam, and the three eighths come back to the top level.
TEST(MeasureCommands, DeletingARestFromABeamedGroupKeepsTheGroupButDeletingASpaceBreaksItUp)
{
    for (const bool space : {false, true}) {
        TestScore score;
        Options().AutoBeaming = false;
        score.Write("C5/8 D5 E5 F5/2");
        Battuta& measure = score.Measure(1);
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, 3}, {3, 1}}), measure));
        // Both commands aim after the figure numbered 1, which lies in the beam, so the new figure
        // becomes the second member of the group. The assertions below make sure of that before
        // the deletion is judged.
        EditCommand insertion = space ? MakeCommand(Cmd::Space, {{kArgReference, 1}})
                                      : MakeCommand(Cmd::FirstRest + 5, {{kArgReference, 1}, {kArgStemMode, 2}});
        ASSERT_TRUE(score.Apply(insertion, measure)) << space;
        const Figura& group = *measure.GetLayer(0).GetFigures().GetFirst();
        ASSERT_EQ(group.GetKind(), Kind::GruppoNote) << space;
        ASSERT_EQ(group.GetMembers().GetCount(), 4) << "the new figure went into the group";
        ASSERT_TRUE(measure.DeleteSym(*group.GetMembers().GetAt(1))) << space;
        std::vector<Kind> kinds;
        for (const Figura& figure : measure.GetLayer(0).GetFigures())
            kinds.push_back(figure.GetKind());
        const std::vector<Kind> expected = space ? std::vector{Kind::NCroma, Kind::NCroma, Kind::NCroma, Kind::NMinima}
                                                 : std::vector{Kind::GruppoNote, Kind::NMinima};
        EXPECT_EQ(kinds, expected) << space;
    }
}

// When one of two notes is deleted the chord has to become a plain note, and its stem is worked
// out again as if it had stood alone. The stem of the chord, chosen for two notes, would often
// point the wrong way or have the wrong length.
TEST(MeasureCommands, TheNoteLeftOfAChordOfTwoTakesItsPlaceWithTheStemThatTheRulesGiveItAlone)
{
    for (const auto& [music, kept] : {std::pair("C4+A5/4 r/4 r/2", "A5/4"), std::pair("A5+C4/4 r/4 r/2", "A5/4"),
                                      std::pair("A5+C4/4 r/4 r/2", "C4/4")}) {
        TestScore score;
        score.Write(music);
        Battuta& measure = score.Measure(1);
        const Figura& chord = score.Figure(1, 0);
        ASSERT_EQ(chord.GetKind(), Kind::Accordo);
        // A second score with only the remaining note supplies the expected stem, so the test does
        // not repeat the stem rules in numbers.
        TestScore lone;
        lone.Write(kept);
        const Nota& alone = lone.Note(1, 0);
        const auto keeps = [&](const Figura& note) { return note.GetStaffStep() == alone.GetStaffStep(); };
        // Members may stand in either order, as in "C4+A5" and "A5+C4", so the note to delete is
        // found by comparing staff steps and not by its place.
        const Figura& deleted =
            keeps(*chord.GetMembers().GetFirst()) ? *chord.GetMembers().GetLast() : *chord.GetMembers().GetFirst();
        ASSERT_TRUE(measure.DeleteSym(deleted));
        const auto& note = static_cast<const Nota&>(score.Figure(1, 0));
        ASSERT_EQ(note.GetKind(), Kind::NSemiminima) << music;
        EXPECT_EQ(measure.GetLayer(0).GetFigures().GetCount(), 3) << music;
        EXPECT_EQ(note.GetStemLength(), alone.GetStemLength()) << music << " keeps " << kept;
    }
}

// A click normally sets the insertion ratio; a replayed command has no click, so the ratio must
// come from its size argument or the space would take that of the last click.
TEST(MeasureCommands, ASpaceReplayedFromTheLogTakesTheInsertionRatioThatItWasMadeWith)
{
    TestScore score;
    score.Write("C5/2 D5/2");
    Battuta& measure = score.Measure(1);
    EditCommand replayed = MakeCommand(Cmd::Space, {{kArgReference, 1}, {kArgSpaceSize, 40}});
    replayed.IsUndo = true;
    ASSERT_EQ(measure.SymCommand(replayed), CommandResult::Done);
    EXPECT_EQ(measure.GetInsertionRatio(), 40);
}

// The dash is an extra on the single bar line, given by argument 0. The kind and the code 0 must
// stay as they are, because folding empty measures depends on a single bar line.
TEST(MeasureCommands, ADashedSingleBarLineIsStillASingleOne)
{
    TestScore score;
    Battuta& measure = score.Measure(1);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::SingleBar, {{0, 1}}), measure));
    EXPECT_EQ(measure.GetBarra().GetKind(), Kind::BSingola);
    EXPECT_EQ(measure.GetBarra().GetBarKind(), 0);
    EXPECT_EQ(measure.CanCompress(nullptr), Battuta::Compression::Folds);
}

// Without a step of its own a rest is placed by its value. The table holds the step of each kind,
// counted from the lowest line of the staff.
TEST(Layer, ARestAtItsOwnPlaceStandsAtTheStepOfItsValue)
{
    const std::pair<Kind, int> kSteps[] = {
        {Kind::PQuattroBattute, 5}, {Kind::PDueBattute, 5}, {Kind::PSemibreve, 6},
        {Kind::PMinima, 4},         {Kind::PSemiminima, 1}, {Kind::PCroma, 2},
        {Kind::PSemicroma, 0},      {Kind::PFusa, 0},       {Kind::PGenerica, 5},
    };
    for (const auto& [kind, step] : kSteps) {
        TestScore score;
        Battuta& measure = score.Measure(1);
        // The empty step asks for the default place. The answer is the number of the new rest, and
        // 0 would mean that it was refused.
        ASSERT_NE(measure.InsPausa(std::nullopt, kind, 0, 0, false, {0, true}, 0), 0) << ToInt(kind);
        EXPECT_EQ(score.Figure(1, 0).GetStaffStep(), step) << ToInt(kind);
    }
}

// Colouring a chord has to reach its members, since the chord itself keeps the default colour for
// its stem. Turning the colour off gives the notes the default back.
TEST(MovingLayers, ALayerTakesItsColourOrTheDefaultBackAndAChordColoursItsNotes)
{
    TestScore score;
    score.Write("C5/2 D5+F5", {.layer = 3});
    Battuta& measure = score.Measure(1);
    measure.ColourLayer(true, 3);
    const Figura& chord = score.Figure(1, 1, 3);
    EXPECT_EQ(score.Figure(1, 0, 3).GetShownColor(), Color::SeaGreen);
    EXPECT_EQ(chord.GetMembers().GetFirst()->GetShownColor(), Color::SeaGreen);
    EXPECT_EQ(chord.GetMembers().GetLast()->GetShownColor(), Color::SeaGreen);
    EXPECT_EQ(chord.GetShownColor(), kForeColor) << "its notes take the colour, not the chord with its stem";
    measure.ColourLayer(false, 3);
    EXPECT_EQ(score.Figure(1, 0, 3).GetShownColor(), kForeColor);
    EXPECT_EQ(chord.GetMembers().GetFirst()->GetShownColor(), kForeColor);
}

// Meter, key and clef are each changed alone against an otherwise equal header, so leaving one of
// them out of the comparison would make one of these checks fail.
TEST(Measure, TwoMeasuresHaveTheSameHeaderByTheClefKeyAndMeterOfTheirFirstStaff)
{
    TestScore score;
    score.EnsureMeasures(3);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TimeSignature, {}, "3/4"), score.Measure(3)));
    EXPECT_TRUE(score.Measure(1).SameHeader(score.Measure(2)));
    EXPECT_FALSE(score.Measure(2).SameHeader(score.Measure(3)));
    score.Measure(2).GetIntestazione(0).SetTipoArmatura(2);
    EXPECT_FALSE(score.Measure(1).SameHeader(score.Measure(2)));
    // The key is put back first; otherwise it would still tell the headers apart and the clef
    // would prove nothing.
    score.Measure(2).GetIntestazione(0).SetTipoArmatura(0);
    score.Measure(2).GetIntestazione(0).GetChiave().SetClef(Kind::CBasso);
    EXPECT_FALSE(score.Measure(1).SameHeader(score.Measure(2)));
}

// Each layer with figures is filled up to the meter with rests, longest first. In 5/4 the first
// layer holds 3/8, so 7/8 are still to come: a half, a quarter and an eighth. The second holds a
// half and gets the 3/4 left as a half and a quarter.
TEST(Measure, CompletesEachLayerThatHoldsFiguresWithRestsAndAnEmptyMeasureWithAMeasureRest)
{
    TestScore score;
    Battuta measure;
    measure.GetIntestazione(0).SetMeter(*Meter::FromText("5/4"));
    measure.AddFigura(std::make_unique<Nota>(Kind::NSemiminima), 0);
    measure.AddFigura(std::make_unique<Nota>(Kind::NCroma), 0);
    measure.AddFigura(std::make_unique<Nota>(Kind::NMinima), 1);
    measure.AddFigura(std::make_unique<Nota>(Kind::NSemibiscroma), 2);
    measure.CompleteLayers();
    // A whole rest would stand for the whole measure: what is longer than a half is written in halves.
    EXPECT_THAT(GetKinds(measure.GetLayer(0)),
                ElementsAre(Kind::NSemiminima, Kind::NCroma, Kind::PMinima, Kind::PSemiminima, Kind::PCroma));
    EXPECT_THAT(GetKinds(measure.GetLayer(1)), ElementsAre(Kind::NMinima, Kind::PMinima, Kind::PSemiminima));
    // 1.25 whole notes are the 5/4 of the meter. The values are sums of binary fractions, which a
    // float holds exactly, so plain equality is enough.
    EXPECT_EQ(measure.GetLayer(2).SumDurations(), 1.25F);
    EXPECT_TRUE(measure.GetLayer(3).IsEmpty()) << "a layer without figures stays absent";
    EXPECT_TRUE(measure.CheckTime());

    Battuta empty;
    // With no figures at all only the first layer gets a rest, the whole rest that stands for a
    // measure of any length.
    empty.CompleteLayers();
    EXPECT_THAT(GetKinds(empty.GetLayer(0)), ElementsAre(Kind::PSemibreve));
    EXPECT_TRUE(empty.GetLayer(1).IsEmpty());
    // A full layer is left as it is.
    empty.CompleteLayers();
    EXPECT_THAT(GetKinds(empty.GetLayer(0)), ElementsAre(Kind::PSemibreve));
}

// Spaces count towards the limit too: 63 notes and a space make 64. A repeat sign would be number
// 65 and is refused, while a rest that replaces the space leaves the count at 64.
TEST(Layer, AFullMeasureRefusesARepeatSignButLetsARestTakeThePlaceOfASpace)
{
    TestScore score;
    score.Write(HundredTwentyEighths(63));
    Battuta& measure = score.Measure(1);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Space, {{kArgReference, 63}}), measure));
    // The number of the space is kept because the rest has to name the figure whose place it
    // takes.
    const int space = measure.GetLayer(0).GetFigures().GetLast()->GetSeqNumber();
    ASSERT_EQ(measure.GetMaxLayerCount(), 64);
    score.prompts.messages.clear();
    EXPECT_FALSE(score.Apply(MakeCommand(Cmd::RepeatBeat, {{kArgReference, 1}}), measure));
    EXPECT_THAT(score.prompts.messages,
                ElementsAre(testing::AllOf(testing::HasSubstr("Measure_is_full"), testing::HasSubstr("Layer"),
                                           testing::HasSubstr("InsRipetizione()"))));
    constexpr Cmd kEighthRest = Cmd::FirstRest + 5;
    EXPECT_TRUE(score.Apply(MakeCommand(kEighthRest, {{kArgInto, 1}, {kArgReference, space}}), measure));
    EXPECT_EQ(measure.GetLayer(0).GetFigures().GetLast()->GetKind(), Kind::PCroma);
}

// One argument has two effects: a small note is also given the status of a grace note, while a
// rest is only drawn smaller and keeps its normal place in time.
TEST(Layer, AnInsertionTakesTheColourAndTheGraceSizeThatItsCommandAsksFor)
{
    TestScore score;
    Battuta& measure = score.Measure(1);
    constexpr Cmd kQuarter = Cmd::FirstNote + 3;
    ASSERT_TRUE(score.Apply(
        MakeCommand(kQuarter, {{kArgAtStart, 1}, {kArgColor, static_cast<int>(Color::Red)}, {kArgSmall, 1}}), measure));
    const Figura& note = score.Figure(1, 0);
    EXPECT_EQ(note.GetColor(), Color::Red);
    EXPECT_TRUE(note.IsSmall());
    EXPECT_EQ(note.GetStatus(), FigureStatus::Graced);
    constexpr Cmd kQuarterRest = Cmd::FirstRest + 4;
    ASSERT_TRUE(
        score.Apply(MakeCommand(kQuarterRest, {{kArgReference, note.GetSeqNumber()}, {kArgSmall, 1}}), measure));
    const Figura& rest = score.Figure(1, 1);
    EXPECT_TRUE(rest.IsSmall());
    EXPECT_EQ(rest.GetStatus(), FigureStatus::Normal) << "a rest is only made small";
    EXPECT_NE(rest.GetColor(), Color::Red) << "no colour asked for";
}

// The range covers one note and two rests. A beam needs more than one note to join, so the command
// must fail before the figures are moved into a group.
TEST(Layer, ABeamOverOneEighthNoteAndRestsIsRefusedAndLeavesTheLayerAsItWas)
{
    using enum Kind;
    TestScore score;
    Options().AutoBeaming = false;
    score.Write("C5/8 r/8 r/4 E5/2");
    Layer& layer = score.Measure(1).GetLayer(0);
    score.prompts.messages.clear();
    EXPECT_FALSE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, 3}, {3, 1}}), score.Measure(1)));
    EXPECT_THAT(GetKinds(layer), ElementsAre(NCroma, PCroma, PSemiminima, NMinima));
    EXPECT_THAT(score.prompts.messages,
                ElementsAre(testing::AllOf(testing::HasSubstr("These_figures_cannot_be_beamed"),
                                           testing::HasSubstr("Layer"), testing::HasSubstr("Note2GruppoNote()"))));
}

// Numbers are handed out once per layer and are not filled in later, so a number kept elsewhere
// cannot come to mean another figure. After 2 is deleted the next note gets 4, and the numbers
// read 1, 3, 4.
TEST(Layer, HandsOutANumberOnlyOnceAndLetsTheNumberOfAReplacedSpaceGo)
{
    TestScore score;
    score.Write("C5/4 D5 E5");
    Battuta& measure = score.Measure(1);
    ASSERT_TRUE(score.Apply(Cmd::Delete, score.Figure(1, 1)));
    score.Write("F5/4");
    std::vector<int> numbers;
    std::ranges::transform(measure.GetLayer(0).GetFigures(), std::back_inserter(numbers), &Figura::GetSeqNumber);
    EXPECT_THAT(numbers, ElementsAre(1, 3, 4));

    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Space, {{kArgReference, 4}}), measure));
    ASSERT_EQ(score.Figure(1, 3).GetSeqNumber(), 5);
    constexpr Cmd kQuarter = Cmd::FirstNote + 3;
    // The space had 5. The note that takes its place is a new figure and gets 6, and 5 is given
    // up.
    ASSERT_TRUE(score.Apply(MakeCommand(kQuarter, {{kArgInto, 1}, {kArgReference, 5}}), measure));
    EXPECT_EQ(score.Figure(1, 3).GetKind(), Kind::NSemiminima);
    EXPECT_EQ(score.Figure(1, 3).GetSeqNumber(), 6) << "a note in place of a space is numbered afresh";
}

// Both commands insert after the first note of the beam. A rest becomes a member and the group
// stays; a note ends the group, so all notes stand at the top level again and none has a
// container.
TEST(Layer, ARestJoinsTheBeamThatItIsPutIntoAndANoteBreaksItUp)
{
    constexpr Cmd kEighthRest = Cmd::FirstRest + 5;
    constexpr Cmd kEighth = Cmd::FirstNote + 4;
    for (const auto& [command, groups] : {std::pair(kEighthRest, 1), std::pair(kEighth, 0)}) {
        TestScore score;
        Options().AutoBeaming = false;
        score.Write("C5/8 D5 E5 F5/2");
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, 3}, {3, 1}}), score.Measure(1)));
        ASSERT_TRUE(score.Apply(MakeCommand(command, {{kArgReference, 1}}), score.Measure(1)));
        const Layer& layer = score.Measure(1).GetLayer(0);
        EXPECT_EQ(std::ranges::count(layer.GetFigures(), Kind::GruppoNote, &Figura::GetKind), groups);
        // The nested list runs over groups in playing order, so the inserted figure is at place 1
        // whether the beam is still there or not.
        const std::vector<Figura*> played = layer.GetNested();
        ASSERT_GE(played.size(), 2U);
        EXPECT_EQ(played[1]->IsPausa(), command == kEighthRest);
        EXPECT_EQ(played[1]->GetContainer() != nullptr, command == kEighthRest) << "inside the group, or after it";
    }
}

// Replacing works only on a space at the top level. For one inside a group the rest is refused
// with 0 and a message, and both the group and the space stay as they were.
TEST(Layer, ARestTakesThePlaceOnlyOfASpaceAtTheTopAndNotOfOneWithinABeam)
{
    TestScore score;
    Options().AutoBeaming = false;
    score.Write("C5/8 D5 r/4 r/2");
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, 2}, {3, 1}}), score.Measure(1)));
    Layer& layer = score.Measure(1).GetLayer(0);
    // The place is a pair: {1, false} means after the figure numbered 1, and {0, true} means the
    // start of the layer. Number 1 is in the beam, so this space goes into the group.
    const int inBeam = layer.InsSpazio({1, false}, 0, 0, 50);
    ASSERT_NE(layer.FindFiguraNested(inBeam)->GetContainer(), nullptr);
    const int atTop = layer.InsSpazio({0, true}, 0, 0, 50);
    score.prompts.messages.clear();
    EXPECT_EQ(layer.InsPausa(Kind::PCroma, std::nullopt, 0, true, {inBeam, false}), 0);
    EXPECT_THAT(score.prompts.messages,
                ElementsAre(testing::AllOf(testing::HasSubstr("InsPausa()"), testing::HasSubstr("Layer"))));
    EXPECT_TRUE(layer.FindFiguraNested(inBeam)->IsSpace()) << "the beam and its space stay";
    // The group now stands at place 1, because the other space was put before it at the start of
    // the layer.
    EXPECT_EQ(layer.GetFigures().GetAt(1)->GetKind(), Kind::GruppoNote);
    EXPECT_NE(layer.InsPausa(Kind::PCroma, std::nullopt, 0, true, {atTop, false}), 0);
    EXPECT_EQ(layer.GetFigures().GetFirst()->GetKind(), Kind::PCroma);
}

// The code handed to InsSpazio is a command number, and it decides whether a clef, a key signature
// or a plain space comes out. Clefs within a layer are small ones.
TEST(Layer, TakesSmallClefsAndKeySignaturesByTheirCommandsAndLaysOutTheKeyAtOnce)
{
    TestScore score;
    Layer& layer = score.Measure(1).GetLayer(0);
    const auto& alto = *layer.FindFiguraNum(layer.InsSpazio({0, true}, static_cast<int>(Cmd::FirstClef) + 10, 0, 0));
    EXPECT_EQ(alto.GetKind(), Kind::CContralto);
    EXPECT_TRUE(alto.IsSmall());
    EXPECT_EQ(layer.FindFiguraNum(layer.InsSpazio({0, true}, static_cast<int>(Cmd::LastClef), 0, 0))->GetKind(),
              Kind::CVuota);
    const auto& key = static_cast<const ArmaturaChiave&>(
        *layer.FindFiguraNum(layer.InsSpazio({0, true}, static_cast<int>(Cmd::FirstKey) + 3, 0, 0)));
    EXPECT_EQ(key.GetTipo(), 3);
    // The sharps and flats must be worked out on insertion, since a key whose signs were still
    // unknown would count 0 until the next layout.
    EXPECT_GT(key.CountSharps() + key.CountFlats(), 0) << "its signs known before the measure is laid out";
    EXPECT_EQ(key.GetStaffStep(), 0);
}

// Removing a figure through the layer treats the two cases differently: the beam stays when a
// plain space leaves it but is dissolved for a clef. Code 0 asks for the plain space.
TEST(Layer, ARestOrSpaceLeavesItsBeamButAClefTakenOutOfOneBreaksItUp)
{
    for (const int code : {0, static_cast<int>(Cmd::FirstClef)}) {
        TestScore score;
        Options().AutoBeaming = false;
        score.Write("C5/8 D5 r/4 r/2");
        Battuta& measure = score.Measure(1);
        Layer& layer = measure.GetLayer(0);
        // The space or clef goes between the two eighths before they are beamed, so the beam from
        // note 1 to note 2 takes it in as the middle one of three members.
        const int inner = layer.InsSpazio({1, false}, code, 0, 50);
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, 2}, {3, 1}}), measure));
        ASSERT_EQ(layer.GetFigures().GetFirst()->GetMembers().GetCount(), 3) << code;
        // The layer's own removal; the measure's deletion breaks the group up for a space too.
        ASSERT_TRUE(layer.RemoveFigure(*layer.FindFiguraNested(inner)));
        const bool beamed = layer.GetFigures().GetFirst()->GetKind() == Kind::GruppoNote;
        EXPECT_EQ(beamed, code == 0) << code;
        // Two eighths and two rests remain in both cases. CountFigures counts the members of a
        // group and not the group, so it gives 4 with or without the beam.
        EXPECT_EQ(layer.CountFigures(), 4) << code;
    }
}

// Mode 0 gives a negative stem length, which points down, and mode 1 a positive one, which points
// up. Modes that are neither leave the length that a newly made note has.
TEST(Layer, ANoteInsertedWithAStemModeThatNamesNoSideGetsNoStem)
{
    TestScore score;
    Layer& layer = score.Measure(1).GetLayer(0);
    // The expected length is read from a loose note, so the test does not fix the number that
    // stands for a note not yet given a stem.
    const int unstemmed = Nota(Kind::NSemiminima, 2).GetStemLength();
    struct Case {
        int mode;
        int sign;  ///< of the stem's length, 0 for the note's own
    };
    for (const auto& [mode, sign] : {Case{0, -1}, Case{1, 1}, Case{3, 0}, Case{-1, 0}}) {
        const int number = layer.InsNota(Kind::NSemiminima, 2, 0, static_cast<Side>(mode), false, {0, true}, {});
        ASSERT_NE(number, 0) << mode;
        const int stem = static_cast<const Nota&>(*layer.FindFiguraNum(number)).GetStemLength();
        // For sign 0 the length must equal that of the loose note; otherwise the product is
        // positive only when stem and sign agree.
        EXPECT_EQ(sign == 0 ? stem == unstemmed : stem * sign > 0, true) << mode << ": " << stem;
    }
}

// The head text is asked for through the prompts, which are given answers in advance. "ABC" is cut
// to "AB", an empty answer cancels the insertion, and the third round, for which no answer is
// left, does the same.
TEST(Layer, ALetteredHeadTakesTwoCharactersOfTheAnswerAndNothingIsInsertedWithout)
{
    constexpr Cmd kQuarter = Cmd::FirstNote + 3;
    TestScore score;
    score.prompts.texts = {"ABC", ""};
    for (const auto& [inserted, code] : {std::pair(true, "AB"), std::pair(false, ""), std::pair(false, "")}) {
        const bool done = score.Apply(MakeCommand(kQuarter, {{kArgHeadKind, 1}, {kArgAtStart, 1}}), score.Measure(1));
        EXPECT_EQ(done, inserted) << code;
    }
    ASSERT_EQ(score.Measure(1).GetLayer(0).GetFigures().GetCount(), 1);
    EXPECT_EQ(score.Note(1, 0).GetHeadCode(), "AB");
    EXPECT_EQ(score.prompts.captions.front(), "Head type");
    EXPECT_EQ(score.prompts.messages.front(), "Head value (max 2 chars):");
}

// All notes of a chord share one value, so a quarter joins the quarter with number 1 and is
// refused by the half with number 2.
TEST(Layer, ANoteJoinsANoteOfItsValueAsAChordButNoOther)
{
    constexpr Cmd kQuarter = Cmd::FirstNote + 3;
    TestScore score;
    score.Write("C5/4 D5/2");
    const auto into = [&](int reference, int chordNumber) {
        return score.Apply(MakeCommand(kQuarter, {{kArgStep, 9},
                                                  {kArgStepIsPositive, 1},
                                                  {kArgInto, 1},
                                                  {kArgReference, reference},
                                                  {kArgChordNumber, chordNumber}}),
                           score.Measure(1));
    };
    EXPECT_FALSE(into(2, 0));
    EXPECT_THAT(score.prompts.messages.back(), testing::HasSubstr("InsInAccordo()"));
    ASSERT_TRUE(into(1, 0));
    EXPECT_EQ(score.Figure(1, 0).GetKind(), Kind::Accordo);
    // The chord takes over the number of the note that it replaces at the top level, so references
    // to that number still lead to the same place.
    EXPECT_EQ(score.Figure(1, 0).GetSeqNumber(), 1) << "the number of the note that it was";

    // A chord replayed from the log comes with the number that it had, where no figure holds that number now.
    TestScore replayed;
    replayed.Write("C5/4 D5 E5/2");
    // Deleting the second note frees number 2, which the replayed chord then asks for. It gets 2
    // and does not keep the 1 of the note that it grew from.
    ASSERT_TRUE(replayed.Apply(Cmd::Delete, replayed.Figure(1, 1)));
    const auto intoLast = [&](int chordNumber) {
        return replayed.Apply(MakeCommand(kQuarter, {{kArgStep, 9},
                                                     {kArgStepIsPositive, 1},
                                                     {kArgInto, 1},
                                                     {kArgReference, 1},
                                                     {kArgChordNumber, chordNumber}}),
                              replayed.Measure(1));
    };
    ASSERT_TRUE(intoLast(2));
    EXPECT_EQ(replayed.Figure(1, 0).GetKind(), Kind::Accordo);
    EXPECT_EQ(replayed.Figure(1, 0).GetSeqNumber(), 2);
}

// Each insertion answers the number of the new figure, and 0 stands for a refusal. The numbers
// rise by one with each figure, and a refused call must leave the number of figures as it was.
TEST(Layer, AnswersTheNumberOfWhatItTakesAndNothingForWhatItRefuses)
{
    TestScore score;
    score.Write("C5/4 D5");
    Layer& layer = score.Measure(1).GetLayer(0);
    const int next = layer.GetNextNum();
    EXPECT_EQ(layer.InsNota(Kind::NCroma, 2, 0, Side::Above, false, {2, false}, HeadKind{}), next);
    EXPECT_EQ(layer.InsPausa(Kind::PSemiminima, std::nullopt, 0, false, {0, true}), next + 1);
    EXPECT_EQ(layer.InsSpazio({1, false}, 0, 0, 50), next + 2);
    EXPECT_EQ(layer.InsRipetizione(Kind::RipTempo, {1, false}, 0), next + 3);
    // The last argument names the number that the rest is to have, so it gets 40 and not the next
    // one from the counter. The space with number next + 2 goes.
    EXPECT_EQ(layer.InsPausa(Kind::PCroma, 1, 0, true, {next + 2, false}, 40), 40) << "in the space's place";
    const int count = layer.CountFigures();

    struct Refusal {
        std::function<int()> insert;
        const char* method;
    };
    // The refusals cover a kind that the method does not take, a reference 99 that no figure has,
    // a half note for a quarter's chord, and a rest meant to replace a note. The message for the
    // chord names InsInAccordo(), the inner step where the insertion fails.
    const Refusal refusals[] = {
        {[&] {
             return layer.InsNota(Kind::PCroma, 0, 0, Side::Above, false, {1, false}, HeadKind{});
         },
         "InsNota()"},
        {[&] {
             return layer.InsNota(Kind::NCroma, 0, 0, Side::Above, true, {99, false}, HeadKind{});
         },
         "InsNota()"},
        {[&] {
             return layer.InsNota(Kind::NMinima, 5, 0, Side::Above, true, {1, false}, HeadKind{});
         },
         "InsInAccordo()"},
        {[&] {
             return layer.InsNota(Kind::NCroma, 0, 0, Side::Above, false, {99, false}, HeadKind{});
         },
         "InsNota()"},
        {[&] {
             return layer.InsPausa(Kind::PCroma, std::nullopt, 0, true, {1, false});
         },
         "InsPausa()"},
        {[&] {
             return layer.InsPausa(Kind::NCroma, std::nullopt, 0, false, {1, false});
         },
         "InsPausa()"},
        {[&] {
             return layer.InsSpazio({99, false}, 0, 0, 50);
         },
         "InsSpazio()"},
        {[&] {
             return layer.InsRipetizione(Kind::Spazio, {1, false}, 0);
         },
         "InsRipetizione()"},
    };
    for (const Refusal& refusal : refusals) {
        score.prompts.messages.clear();
        EXPECT_EQ(refusal.insert(), 0) << refusal.method;
        EXPECT_THAT(score.prompts.messages, ElementsAre(testing::HasSubstr(refusal.method)));
    }
    score.prompts.messages.clear();
    // An unknown code is refused quietly: the answer is 0 as for the others, but there is no
    // message.
    EXPECT_EQ(layer.InsSpazio({1, false}, 999, 0, 50), 0) << "a code that names nothing";
    EXPECT_THAT(score.prompts.messages, testing::IsEmpty());
    EXPECT_EQ(layer.CountFigures(), count);
}

// Playing order lists single notes, chords and rests and leaves out the groups around them.
// IndexNested answers -1 for a figure that is not in that list, and the length of the list, here
// 5, for null.
TEST(Layer, KnowsWhereItsFiguresStandInPlayingOrder)
{
    TestScore score;
    score.Write("C5/4 D5/8 E5 F5+A5/4 r/4");
    score.Write("G5/1", {.from = 2});
    Layer& layer = score.Measure(1).GetLayer(0);
    const std::vector<Figura*> played = layer.GetNested();
    const Figura& group = *layer.GetFigures().GetAt(1);
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    EXPECT_EQ(layer.IndexNested(played[2]), 2);
    EXPECT_EQ(layer.IndexNested(&group), -1) << "a group is played as its notes";
    EXPECT_EQ(layer.IndexNested(nullptr), 5);
    EXPECT_EQ(layer.CountFigures(), 5);
    // Contains reaches further than the playing order: it accepts a group as well as its members,
    // and even a single note inside a chord.
    for (const Figura* figure :
         std::initializer_list<const Figura*>{played[0], &group, played[2], played[3]->GetMembers().GetLast()})
        EXPECT_TRUE(layer.Contains(*figure));
    EXPECT_FALSE(layer.Contains(score.Figure(2, 0)));

    // A group has a sequence number too and is not in the nested list, so the search for the
    // highest number starts with it.
    int highest = group.GetSeqNumber();
    for (const Figura* figure : played)
        highest = std::max<int>(highest, figure->GetSeqNumber());
    // A request for a number already handed out is raised above the highest in use, because two
    // figures with the same number could not be told apart in a path or a command. A higher
    // request such as 100 is taken as it is.
    layer.SetNextNum(1);
    EXPECT_GT(layer.GetNextNum(), highest) << "never to a number in use";
    layer.SetNextNum(100);
    EXPECT_EQ(layer.GetNextNum(), 100);
}

// The next figure is found across the borders of groups, in and out. Asked about one note of a
// chord, the layer answers what follows the whole chord and not the next note in it.
TEST(Layer, KnowsWhatIsPlayedAfterAFigure)
{
    TestScore score;
    score.Write("C5/4 D5/8 E5 F5+A5/4 r/4");
    const Layer& layer = score.Measure(1).GetLayer(0);
    const std::vector<Figura*> played = layer.GetNested();
    ASSERT_EQ(played.size(), 5U);
    ASSERT_NE(played[1]->GetContainer(), nullptr);
    EXPECT_EQ(layer.GetFollowing(*played[0]), played[1]) << "into the group";
    EXPECT_EQ(layer.GetFollowing(*played[1]), played[2]);
    EXPECT_EQ(layer.GetFollowing(*played[2]), played[3]) << "out of the group";
    EXPECT_EQ(layer.GetFollowing(*played[3]->GetMembers().GetFirst()), played[4]) << "from a note of the chord";
    EXPECT_EQ(layer.GetFollowing(*played[4]), nullptr);
}

TEST(Layer, WalksAndLocatesItsFiguresInPlayingOrder)
{
    TestScore score;
    score.Write("C5/4 D5/8 E5 F5+A5/4 r/4");
    const Layer& layer = score.Measure(1).GetLayer(0);
    std::vector<Figura*> walked;
    // GetNextNested is given no figure, so the layer keeps the place of the walk itself. Two walks
    // over the same layer must not be mixed, since the second would move the first along.
    for (Figura* figure = layer.GetFirstNested(); figure; figure = layer.GetNextNested())
        walked.push_back(figure);
    EXPECT_EQ(walked, layer.GetNested());
    ASSERT_EQ(walked.size(), 5U);

    // The top-level figure first, then the member of its group or the note of its chord.
    const Figura& chordNote = *walked[3]->GetMembers().GetLast();
    using Located = std::pair<const Figura*, const Figura*>;
    for (const auto& [figure, top] : {Located(walked[0], walked[0]), Located(walked[2], walked[2]->GetContainer()),
                                      Located(&chordNote, walked[3])}) {
        SelectionPath path;
        ASSERT_TRUE(score.Measure(1).LocateFigura(path, *figure));
        EXPECT_EQ(path.layer, 1);
        EXPECT_EQ(path.figure[0], top->GetSeqNumber());
        // A figure that stands at the top has no inner number, and the second number must then be
        // 0 and not a repeat of the first.
        EXPECT_EQ(path.figure[1], figure == top ? 0 : figure->GetSeqNumber());
    }
    score.Write("G5/1", {.from = 2});
    SelectionPath path;
    EXPECT_FALSE(layer.LocateFigura(path, score.Figure(2, 0)));
    // The path is filled in while the layer is searched, so after a failure it still names the
    // rest at the end. Its contents count only when the answer is true.
    EXPECT_EQ(path.figure[0], walked[4]->GetSeqNumber()) << "the last figure tried";
}

// A figure that comes with a free number keeps it, and the counter moves past it: after 7 the next
// figure gets 8. InsertAfterNumbered answers null for an anchor from another layer, though one
// number is used up by then.
TEST(Layer, PutsAFigureAtTheStartOrAfterOneOfItsOwnAndNowhereElse)
{
    TestScore score;
    score.Write("C5/4 D5 E5");
    Layer& layer = score.Measure(1).GetLayer(0);
    auto numbered = std::make_unique<Pausa>(Kind::PSemiminima);
    numbered->SetSeqNumber(7);
    EXPECT_EQ(layer.InsertTop(std::move(numbered)).GetSeqNumber(), 7) << "a figure keeps a number that is free";
    EXPECT_EQ(layer.GetFigures().GetFirst()->GetKind(), Kind::PSemiminima);
    EXPECT_EQ(layer.InsertTop(std::make_unique<Pausa>(Kind::PCroma)).GetSeqNumber(), 8);

    const Figura& last = *layer.GetFigures().GetLast();
    // The layer now starts with the eighth rest and the quarter rest, so the anchor at place 1 is
    // the quarter rest and the half rest lands at place 2, before C5.
    ASSERT_NE(layer.InsertAfterNumbered(*layer.GetFigures().GetAt(1), std::make_unique<Pausa>(Kind::PMinima)), nullptr);
    EXPECT_EQ(layer.GetFigures().GetAt(2)->GetKind(), Kind::PMinima);
    score.Write("G5/1", {.from = 2});
    const int next = layer.GetNextNum();
    EXPECT_EQ(layer.InsertAfterNumbered(score.Figure(2, 0), std::make_unique<Pausa>(Kind::PMinima)), nullptr);
    EXPECT_EQ(layer.GetNextNum(), next + 1) << "the figure was numbered all the same";
    EXPECT_EQ(layer.GetFigures().GetCount(), 6);
    EXPECT_EQ(layer.GetFigures().GetLast(), &last);
}

// A click is turned into a reference figure and a ratio, the share in percent of the way from that
// figure to the next. Before the first figure the way starts after the header, and after the last
// it ends at the bar line.
TEST(MeasureLayout, AClickBetweenFiguresGivesTheFigureBeforeItAndHowFarItLiesTowardsTheNext)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    score.editor.Redraw();
    Battuta& measure = score.Measure(1);
    const Lista<Figura>& figures = measure.GetLayer(0).GetFigures();
    // Without a header width of its column, the measure counts its own header.
    measure.UpdateWidth(0, measure.GetWidth());
    const int start = measure.GetPos().x + measure.GetIntestazione(0).GetWidth();
    const int first = figures.GetFirst()->GetPos().x;
    const int last = figures.GetLast()->GetPos().x;
    const int bar = measure.GetBarra().GetPos().x;
    // The click is four staff steps above the lowest line, which the checks below expect back as
    // step 4 above the staff's origin.
    const int y = measure.GetPos().y + 4 * kStaffStep;
    struct Case {
        int x;
        bool atStart;
        int reference;
        int ratio;
    };
    // The expected ratios use integer division like the positions. With 15 units between header
    // and figure the click would be 7 units in, and 100 * 7 / 15 gives 46 and not 50.
    for (const auto& [x, atStart, reference, ratio] : {
             Case{start + (first - start) / 2, true, 0, 100 * ((first - start) / 2) / (first - start)},
             Case{last + (bar - last) / 4, false, figures.GetLast()->GetSeqNumber(),
                  100 * ((bar - last) / 4) / (bar - last)},
         }) {
        Battuta::InsertionPoint place;
        ASSERT_TRUE(measure.LocateInsertion({x, y}, 0, place)) << x;
        EXPECT_TRUE(place.inside) << x;
        EXPECT_EQ(place.atStart, atStart) << x;
        EXPECT_EQ(place.reference, reference) << x;
        EXPECT_EQ(measure.GetInsertionRatio(), ratio) << x;
        EXPECT_EQ(place.step, 4) << x;
        EXPECT_TRUE(place.above) << x;
    }
    // The third argument names an empty layer, so there is no figure to refer to and the call
    // fails even though a mode was asked for.
    Battuta::InsertionPoint outside{.mode = 1};
    EXPECT_FALSE(measure.LocateInsertion({bar + 500, y}, 3, outside)) << "an empty layer has no nearest figure";
    EXPECT_FALSE(outside.inside);
}

// The ratio is worked out as a quotient times 100 and then cut off. 29 / 100 is held slightly
// below 0.29, so the product is just under 29 and gives 28, and 57 gives 56 in the same way.
// Rounding, or multiplying first, would change these results.
TEST(MeasureLayout, TheInsertionRatioIsTheShareOfTheWayTruncatedAsTheQuotientComesOut)
{
    TestScore score;
    score.Write("C5/1");
    score.editor.Redraw();
    Battuta& measure = score.Measure(1);
    Figura& note = *measure.GetLayer(0).GetFigures().GetFirst();
    const GPoint at = note.GetPos();
    // The bar line is set exactly 100 units after the note, so the distance of the click is also
    // its share in percent.
    measure.GetBarra().SetPos(at + GPoint{100, 0});
    for (const auto& [x, ratio] : {std::pair(29, 28), std::pair(57, 56), std::pair(50, 50), std::pair(99, 99)}) {
        Battuta::InsertionPoint place;
        ASSERT_TRUE(measure.LocateInsertion(at + GPoint{x, 0}, 0, place));
        EXPECT_EQ(measure.GetInsertionRatio(), ratio) << x;
    }
}

TEST(MeasureLayout, ALayerStartsAfterTheHeaderByTheSpacingOfTheViewAndTheLineBreakingSetting)
{
    // Each layout keeps where a layer starts as justified, as stretched to its line, and what the user added.
    struct Case {
        int part;
        bool lineBreaking;
        int expected;  // hundredths of a unit
    };
    for (const auto& [part, lineBreaking, expected] : {Case{0, false, 1000 + 300}, Case{0, true, 2000 + 300},
                                                       Case{1, false, 4000 + 700}, Case{1, true, 6000 + 700}}) {
        TestScore score;
        score.Write("C5/4 D5 E5 F5");
        score.editor.Redraw();
        Battuta& measure = score.Measure(1);
        const ViewGuard guard;
        CurView().ShowPart(part);
        CurView().LineBreakMode = lineBreaking;
        measure.SetMainOffset(0, 1000);
        measure.SetMainBreakOffset(0, 2000);
        measure.SetCurSpaceMain(0, 300);
        measure.SetPartOffset(0, 4000);
        measure.SetPartBreakOffset(0, 6000);
        measure.SetCurSpacePart(0, 700);
        // Any adjustment left by the redraw would be added to the width below, so it is cleared
        // first.
        measure.SetAdjustment(0);
        const int header = measure.GetHeaderWidth();
        int figures = 0;
        for (const Figura& figure : measure.GetLayer(0).GetFigures())
            figures += figure.GetSpacing();
        // Spacings are hundredths of a unit and are summed before they are rounded once: 1300
        // alone would give (1300 + 50) / 100 = 13. Rounding each figure by itself could shift the
        // total by several units. The fixed 15 is the room between the header and the first
        // figure.
        EXPECT_EQ(measure.ComputeWidth(0),
                  header + (figures + expected + 50) / 100 + 15 + measure.GetBarra().GetVU2Rgt())
            << part << lineBreaking;
        EXPECT_EQ(measure.GetLayer(0).GetWidth(), figures) << "the figures alone, whatever the spacing of the layer";
        // Without a header width of its column the measure takes its own widest header.
        const GPoint origin{100, 300};
        // The second argument is the header width shared by the measures above one another, and 0
        // leaves the measure to its own.
        measure.Place(origin, 0, 0, 12);
        EXPECT_EQ(score.Figure(1, 0).GetPos().x, origin.x + header + 15 + (expected + 50) / 100)
            << part << lineBreaking;
    }
}

// Grace notes are set back from the note that they belong to and not one after the other from the
// left. The last stands 2 units before the note, and each earlier one half the width of its
// successor further back.
TEST(MeasureLayout, GraceNotesStandBeforeTheirNoteAndASpaceBetweenItsNeighboursWithoutMovingThem)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    score.editor.Redraw();
    Layer& layer = score.Measure(1).GetLayer(0);
    for (int index = 0; index < 3; ++index) {
        score.Figure(1, index).SetStatus(FigureStatus::Graced);
        // The spacing that the redraw gave is cleared in all slots, so only the rule for grace
        // notes decides where they stand, whichever view is current.
        for (Spacing& spacing : score.Figure(1, index).Spacings().slots)
            spacing = {};
    }
    layer.Place(200);
    const int x = score.Figure(1, 3).GetPos().x;
    const int second = score.Figure(1, 1).GetWidth() / 2;
    const int third = score.Figure(1, 2).GetWidth() / 2;
    // The two halves are divided separately above, because each width is halved and cut off on its
    // own when the notes are placed.
    EXPECT_EQ(score.Figure(1, 0).GetPos().x, x - 2 - second - third);
    EXPECT_EQ(score.Figure(1, 1).GetPos().x, x - 2 - third);
    EXPECT_EQ(score.Figure(1, 2).GetPos().x, x - 2);

    TestScore spaced;
    spaced.Write("C5/2 D5/2");
    ASSERT_TRUE(spaced.Apply(MakeCommand(Cmd::Space, {{kArgReference, 1}, {kArgSpaceSize, 50}}), spaced.Measure(1)));
    spaced.editor.Redraw();
    spaced.Measure(1).GetLayer(0).Place(200);
    const Figura& before = spaced.Figure(1, 0);
    ASSERT_TRUE(spaced.Figure(1, 1).IsSpace());
    const Figura& after = spaced.Figure(1, 2);
    EXPECT_EQ(after.GetPos().x, before.GetPos().x + SpacingToUnits(before.GetSpacing())) << "the space takes no room";
    // A ratio of 50 puts the space halfway between its neighbours, with half a unit cut off when
    // the distance is odd.
    EXPECT_EQ(spaced.Figure(1, 1).GetPos().x, before.GetPos().x + (after.GetPos().x - before.GetPos().x) / 2);
}

/// High notes on their ledger lines push the marks over the staff up, each a staff space clear of the ink of the
/// figures beneath it, and those stacked over it go up with it; notes within the staff leave them where they stand.
TEST(MeasureLayout, ItsMarksRiseClearOfHighNotesBeneathThem)
{
    // The first two cases hold a note high above the staff, once among single notes and once
    // inside a beamed pair, so the ink of a group has to be looked at as well. The third stays
    // within or near the staff.
    struct Case {
        const char* music;
        bool rises;
    };
    for (const auto& [music, rises] :
         {Case{"C7/4 B6 A6 G6", true}, Case{"A4/8 C8 A4/4 G4/2", true}, Case{"C5/4 D5 E5 F5", false}}) {
        TestScore score;
        score.Write(music);
        Battuta& measure = score.Measure(1);
        ASSERT_TRUE(measure.InsMovimento("Allegro", ToInt(Kind::NSemiminima), 0, 120));
        ASSERT_TRUE(measure.InsLettera("B"));
        score.editor.Redraw();
        DrawObject& tempo = *measure.GetSign(MeasureSlot::TempoMark);
        const std::optional<GRect> mark = GetDrawnBox(tempo);
        ASSERT_TRUE(mark) << music;
        for (Figura& figure : measure.GetLayer(0).GetFigures()) {
            const std::optional<GRect> ink = GetDrawnBox(figure);
            ASSERT_TRUE(ink) << music;
            // Meet is given a staff space as margin, so a mark that only just misses the ink still
            // fails.
            EXPECT_FALSE(Meet(*mark, *ink, kStaffSpace)) << music << " at " << figure.GetPos().x;
        }
        // 48 units above the measure is where the lowest mark stands when nothing pushes it up.
        EXPECT_EQ(tempo.GetPos().y - measure.GetPos().y > 48, rises) << music;
        // The letter is placed from the tempo mark and not from the measure, so raising the mark
        // raises the letter by the same amount and the two cannot run into each other.
        EXPECT_EQ(measure.GetSign(MeasureSlot::Label)->GetPos().y, tempo.GetPos().y + tempo.GetVU2Up() + kStaffSpace)
            << music;
    }
}

TEST(MeasureLayout, ItsSignsStandAboveItOneOverAnotherAndItsJumpTextBelowItsEnd)
{
    // A part view shows the tempo mark and the rehearsal letter of every measure, whichever system it stands in.
    for (const auto& [leadsSystem, part] : {std::pair(true, 0), std::pair(false, 0), std::pair(false, 1)}) {
        TestScore score;
        score.Write("C5/1 | C5/1");
        const ViewGuard guard;
        CurView().ShowPart(part);
        // Either condition is enough to show the tempo mark and the letter: leading the system in
        // the full score, or being seen in a part view.
        const bool leads = leadsSystem || part != 0;
        Battuta& measure = score.Measure(2);
        ASSERT_TRUE(measure.InsMovimento("Allegro", ToInt(Kind::NSemiminima), 0, 120));
        ASSERT_TRUE(measure.InsScansione(3));
        ASSERT_TRUE(measure.InsSegnoCoda(94));
        ASSERT_TRUE(measure.InsLettera("B"));
        ASSERT_TRUE(measure.InsTSalto("D.C. al Fine"));
        score.editor.Redraw();
        // The redraw has already given the measure its place in the score, so the place wanted
        // here is set afterwards. Place must follow, because it works out the positions of the
        // signs from it.
        measure.SetBattuta(LineKind::LineStart, &score.Measure(1), leadsSystem);
        measure.Place(measure.GetPos(), 0, measure.GetWidth(), 12);
        const auto at = [&](MeasureSlot slot) { return measure.GetSign(slot)->GetPos() - measure.GetPos(); };
        // The signs are stacked upwards from 48: each adds its own upper extent and 6 units of
        // room. When the tempo mark is not shown it takes up no height, and the scansion moves
        // down to 48.
        int height = 48;
        if (leads) {
            EXPECT_EQ(at(MeasureSlot::TempoMark), (GPoint{0, height}));
            height += measure.GetSign(MeasureSlot::TempoMark)->GetVU2Up() + 6;
        }
        EXPECT_EQ(at(MeasureSlot::Scansion), (GPoint{0, height})) << leads;
        height += measure.GetSign(MeasureSlot::Scansion)->GetVU2Up() + 6;
        EXPECT_EQ(at(MeasureSlot::SegnoOrCoda), (GPoint{0, height})) << leads;
        height += measure.GetSign(MeasureSlot::SegnoOrCoda)->GetVU2Up() + 6;
        if (leads) {
            EXPECT_EQ(at(MeasureSlot::Label), (GPoint{0, height}));
        }
        const DrawObject& jump = *measure.GetSign(MeasureSlot::Jump);
        // The jump text ends flush with the right edge of the measure and hangs below it, so its
        // corner lies back by its width and down by its height.
        EXPECT_EQ(at(MeasureSlot::Jump), (GPoint{measure.GetWidth() - jump.GetWidth(), -jump.GetHeight()})) << leads;
        if (leads) {
            ASSERT_NE(measure.GetNumBattuta(), nullptr);
            EXPECT_EQ(measure.GetNumBattuta()->GetPos() - measure.GetPos(), (GPoint{0, 36}));
        }
        const std::vector<DrawObject*> shown = measure.GetShownSigns();
        EXPECT_EQ(std::ranges::count(shown, measure.GetSign(MeasureSlot::TempoMark)), leads ? 1 : 0);
        EXPECT_EQ(std::ranges::count(shown, measure.GetSign(MeasureSlot::Label)), leads ? 1 : 0);
    }
}

// The order of drawing matters where signs overlap, since what is drawn later lies on top. The
// measure is placed as the first of its line and leading its system, so that the number, the tempo
// mark and the letter are all shown.
TEST(MeasureLayout, DrawsItsNumberFirstAndItsTempoMarkAndRehearsalLetterLast)
{
    TestScore score;
    score.Write("C5/1 | C5/1");
    Battuta& measure = score.Measure(2);
    ASSERT_TRUE(measure.InsMovimento("Allegro", ToInt(Kind::NSemiminima), 0, 120));
    ASSERT_TRUE(measure.InsLettera("B"));
    ASSERT_TRUE(measure.InsTSalto("Fine"));
    score.editor.Redraw();
    measure.SetBattuta(LineKind::LineStart, &score.Measure(1), true);
    measure.Place(measure.GetPos(), 0, measure.GetWidth(), 12);
    // The recording device has to exist before Draw is called, so that it receives the texts.
    RecordingDevice device;
    measure.Draw();
    std::vector<std::string> texts;
    // Other symbols are drawn as text too, so only the four of interest are kept, in the order in
    // which they came. The tempo text is compared by its beginning, since more may follow the
    // word.
    std::ranges::copy_if(device.texts, std::back_inserter(texts), [](const std::string& text) {
        return text == "2" || text == "Fine" || text == "B" || text.starts_with("Allegro");
    });
    ASSERT_EQ(texts.size(), 4U) << testing::PrintToString(device.texts);
    EXPECT_EQ(texts[0], "2");
    EXPECT_EQ(texts[1], "Fine");
    EXPECT_TRUE(texts[2].starts_with("Allegro")) << texts[2];
    EXPECT_EQ(texts[3], "B");
}

// The jump text belongs to the part itself and shows everywhere, whereas the tempo mark and the
// letter speak for the whole score and are shown below the top part only when a part is seen
// alone.
TEST(MeasureLayout, BelowTheTopPartItsTempoMarkAndRehearsalLetterShowOnlyInAPartView)
{
    TestScore score;
    score.Write("C5/1 | C5/1");
    Battuta& measure = score.Measure(2);
    ASSERT_TRUE(measure.InsMovimento("Allegro", 0, 0, 0));
    ASSERT_TRUE(measure.InsLettera("B"));
    ASSERT_TRUE(measure.InsTSalto("Fine"));
    score.editor.Redraw();
    const ViewGuard guard;
    const auto shown = [&](MeasureSlot slot) {
        return std::ranges::count(measure.GetShownSigns(), measure.GetSign(slot));
    };
    for (const bool partView : {false, true}) {
        CurView().ShowPart(partView ? 1 : 0);
        // The place is set again after each change of the view, so the signs are judged for a
        // measure inside a line that does not lead the system.
        measure.SetBattuta(LineKind::Inside, &score.Measure(1), false);
        EXPECT_EQ(shown(MeasureSlot::TempoMark), partView ? 1 : 0) << partView;
        EXPECT_EQ(shown(MeasureSlot::Label), partView ? 1 : 0) << partView;
        EXPECT_EQ(shown(MeasureSlot::Jump), 1) << partView;
    }
}

// Mode 2 leaves the choice to the click, and the call writes the outcome back: 1 for into the
// figure, 0 for beside it. The borders of the head at its left and right extents already count as
// beside it.
TEST(MeasureLayout, AClickDecidesForInsertionIntoAFigureWhenItFallsWithinItsHead)
{
    TestScore score;
    score.Write("C5/2 D5/2");
    score.editor.Redraw();
    Battuta& measure = score.Measure(1);
    const Figura& second = score.Figure(1, 1);
    const int y = measure.GetIntestazione(0).GetPos().y;
    for (const auto& [x, into] : {std::pair(second.GetPos().x, 1), std::pair(second.GetPos().x - 1, 1),
                                  std::pair(second.GetPos().x - second.GetBaseExtents().left, 0),
                                  std::pair(second.GetPos().x + second.GetBaseExtents().right, 0)}) {
        Battuta::InsertionPoint place{.mode = 2};
        ASSERT_TRUE(measure.LocateInsertion({x, y}, 0, place));
        EXPECT_EQ(place.mode, into) << x - second.GetPos().x;
        if (into) {
            EXPECT_EQ(place.reference, second.GetSeqNumber());
        }
    }
}

// The sign is accepted when it is applied and only looked at during adjustment, where the rest in
// place of a second note makes it impossible. It is then removed from its slot and reported, so it
// is not tried again on the next layout.
TEST(MeasureLayout, ATremoloOrGlissandoWithNoNoteAfterItIsReportedUnderItsOwnNameAndGoes)
{
    for (const auto& [command, method] :
         {std::pair(Cmd::Tremolo, "AdjustTremolo()"), std::pair(Cmd::Glissando, "AdjustGlissato()")}) {
        TestScore score;
        score.Write("C5/2 r/2");
        ASSERT_TRUE(score.Apply(command == Cmd::Tremolo ? MakeCommand(command, {{kArgValue, 3}}) : MakeCommand(command),
                                score.Figure(1, 0)))
            << method;
        Battuta& measure = score.Measure(1);
        // Both adjustments run for both signs; the one whose sign is not there has nothing to
        // report, so the last message comes from the other.
        measure.AdjustTremolo(score.Figure(1, 0), 0);
        measure.AdjustGlissato(score.Figure(1, 0), 0);
        EXPECT_EQ(score.Figure(1, 0).GetSign(SignSlot::Ornament), nullptr) << method;
        ASSERT_FALSE(score.prompts.messages.empty()) << method;
        EXPECT_THAT(score.prompts.messages.back(), testing::HasSubstr(method));
        EXPECT_THAT(score.prompts.messages.back(), testing::HasSubstr("Battuta"));
    }
}

// The adjustment is the difference between the width that a line asked for and the natural width.
// It is kept in the measure, so a later call with 0 gives the same width again without the line
// being justified anew.
TEST(MeasureLayout, KeepsTheWidthOfItsLastJustificationAsAnAdjustment)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    Battuta& measure = score.Measure(1);
    score.editor.Redraw();
    const int laid = measure.GetWidth();
    EXPECT_EQ(measure.ComputeWidth(0), laid) << "as the line gave it";

    measure.SetAdjustment(0);
    // With the adjustment cleared this is the width of the contents alone, the base for the
    // numbers below.
    const int natural = measure.UpdateWidth(0, 0);
    EXPECT_EQ(measure.ComputeWidth(natural + 40), natural + 40);
    EXPECT_EQ(measure.GetAdjustment(), 40);
    EXPECT_EQ(measure.ComputeWidth(0), natural + 40);
    EXPECT_EQ(measure.GetWidth(), natural + 40);
    // The shared header is 10 units wider than the measure's own, which adds to the 40 of the
    // adjustment: 50 over the natural width.
    EXPECT_EQ(measure.UpdateWidth(measure.GetHeaderWidth() + 10, 0), natural + 50) << "a wider shared header";
}

// Without figures the width is the header, the part of the bar line to its right, the fixed 15
// units and the adjustment, which is carried along here as well.
TEST(MeasureLayout, AnEmptyMeasureIsAsWideAsItsHeaderItsBarLineAndItsAdjustment)
{
    TestScore score;
    score.EnsureMeasures(2);
    Battuta& measure = score.Measure(2);
    measure.SetAdjustment(0);
    const int header = measure.GetHeaderWidth();
    EXPECT_EQ(measure.ComputeWidth(0), header + measure.GetBarra().GetVU2Rgt() + 15);
    measure.SetAdjustment(7);
    EXPECT_EQ(measure.ComputeWidth(0), header + measure.GetBarra().GetVU2Rgt() + 15 + 7);
}

TEST(MeasureLayout, AMeasureJustifiedAloneKeepsItsTypeOnlyInAPartView)
{
    TestScore score;
    score.Write("C5/2 D5/8 E5 F5/4");
    Battuta& measure = score.Measure(1);
    const auto spacing = [&] { return score.Figure(1, 0).Spacings()->automatic; };
    TestScore empty;
    // A copy is taken, since comparing with the measure's own justification after the call would
    // compare it with itself.
    const Justification before = *empty.Measure(1).justification;
    // A measure without figures has no distances to share out, so its type must stay as it was.
    empty.Measure(1).Justify(JustificationType::Linear, 2000);
    EXPECT_EQ(empty.Measure(1).justification->type, before.type) << "nothing to space";

    for (const int part : {0, 1}) {
        CurView().ShowPart(part);
        const JustificationType kept = measure.justification->type;
        // The check on the kept type proves something only if it differs from Linear beforehand,
        // so that is made sure of in each round.
        ASSERT_NE(kept, JustificationType::Linear);
        measure.Justify(JustificationType::Linear, 2000);
        // The first result is kept to compare with the second: a larger value must spread the same
        // figures further apart.
        const int narrow = spacing();
        measure.Justify(JustificationType::Linear, 8000);
        EXPECT_GT(spacing(), narrow) << part;
        EXPECT_EQ(measure.justification->type, part ? JustificationType::Linear : kept) << part;
    }
    EXPECT_EQ(measure.justification->value, 8000);

    // A type that is neither logarithmic nor linear spaces nothing, and a part view keeps it.
    measure.Justify(JustificationType::NotSet, 8000);
    // A type that is neither of the two known ones clears the automatic spacing to 0 and does not
    // keep what the previous call gave.
    EXPECT_EQ(spacing(), 0);
    EXPECT_EQ(measure.justification->type, JustificationType::NotSet);
    CurView().ShowPart(0);
}

// A step is 3 units. Above the staff's lowest line the heights 2 to 4 give step 1 and 5 gives 2;
// below it -2 and -3 give -1, -4 to -6 give -2, and -7 gives -3. Heights from -1 to 1 belong to
// the line itself.
TEST(MeasureLayout, AClickTakesTheStaffStepOfItsHeight)
{
    // Above the staff a step reaches a unit to each side of its line; below it, from two units above its line down
    // to the line.
    TestScore score;
    score.Write("C5/2 D5/2");
    score.editor.Redraw();
    Battuta& measure = score.Measure(1);
    const int bottom = measure.GetIntestazione(0).GetPos().y;
    const int x = measure.GetRect().Center().x;
    for (const auto& [height, step] :
         {std::pair(1, 0), std::pair(2, 1), std::pair(4, 1), std::pair(5, 2), std::pair(-1, 0), std::pair(-2, -1),
          std::pair(-3, -1), std::pair(-4, -2), std::pair(-6, -2), std::pair(-7, -3)}) {
        Battuta::InsertionPoint place;
        ASSERT_TRUE(measure.LocateInsertion({x, bottom + height}, 0, place)) << height;
        // The place holds the step without a sign and tells the side by a flag, so the sign is put
        // back for the comparison. Step 0 counts as not above.
        EXPECT_EQ(place.above ? place.step : -place.step, step) << height;
        EXPECT_EQ(place.above, step > 0) << height;
    }
    // Locating a place must not insert anything, and the two notes are still the only figures.
    EXPECT_EQ(measure.CountFigures(), 2);
}

// The border is inclusive for the upper staff: at the full distance below its lowest line the
// click still belongs to staff 0, and one unit lower to staff 1. Far below the last staff the
// click stays with that last staff.
TEST(MeasureLayout, AClickGoesToTheStaffWhoseRoomItFallsInFromTheTopDown)
{
    // The room of each staff reaches a staff distance beyond its lines, so a click just under the lines of a staff
    // of five belongs to it, though it is nearer the middle of a staff of two below.
    TestScore score(2);
    // The unequal number of lines matters: choosing the staff by the nearest middle would send a
    // click just under the first staff to the second.
    score.Part().SetStaffLines(1, 2);
    score.editor.Redraw();
    Battuta& measure = score.Measure(1);
    const int bottom = measure.GetIntestazione(0).GetPos().y;
    // The measure's upper extent less the top line of its first staff is the room that a staff has
    // beyond its lines.
    const int distance = measure.GetVU2Up() - measure.GetStaff(0).GetTopLine();
    const int x = measure.GetRect().Center().x;
    for (const auto& [y, staff] : {std::pair(bottom - distance + 2, 0), std::pair(bottom - distance, 0),
                                   std::pair(bottom - distance - 1, 1), std::pair(bottom - 400, 1)}) {
        // This form of LocateInsertion takes the command itself and writes the staff that it found
        // into the arguments.
        EditCommand command = MakeCommand(Cmd::FirstNote, {{kArgLayer, 1}});
        ASSERT_TRUE(measure.LocateInsertion({x, y}, command));
        EXPECT_EQ(command.ArgV[kArgStaff], staff) << bottom - y;
    }
}

TEST(MeasureLayout, FindsTheFigureOfTheSecondLayerNearestAClick)
{
    TestScore score;
    score.Write("C5/2 D5/2");
    score.Write("E4/4 F4 G4 A4", {.layer = 1});
    score.editor.Redraw();
    Battuta& measure = score.Measure(1);
    const int y = measure.GetIntestazione(0).GetPos().y;
    int reference = -1;
    bool atStart = true;
    const Figura& third = score.Figure(1, 2, 1);
    const Figura& fourth = score.Figure(1, 3, 1);
    // Halfway between two figures the later one is taken; a figure nearer by one unit wins.
    const int middle = (third.GetPos().x + fourth.GetPos().x + 1) / 2;
    ASSERT_TRUE(measure.LocateFiguraAt({middle, y}, reference, atStart));
    EXPECT_EQ(reference, fourth.GetSeqNumber());
    EXPECT_FALSE(atStart);
    ASSERT_TRUE(measure.LocateFiguraAt({third.GetPos().x + 1, y}, reference, atStart));
    EXPECT_EQ(reference, third.GetSeqNumber());
    // Beyond the right edge there is no figure on the other side, and the last one is taken
    // however far away the click is.
    ASSERT_TRUE(measure.LocateFiguraAt({measure.GetRect().right + 100, y}, reference, atStart));
    EXPECT_EQ(reference, fourth.GetSeqNumber()) << "beyond the last";

    TestScore first;
    first.Write("C5/4 D5 E5 F5");
    first.editor.Redraw();
    // The notes all stand in the first layer here, so the second has nothing to offer and the call
    // answers false even though the click is right on a note.
    EXPECT_FALSE(first.Measure(1).LocateFiguraAt({first.Figure(1, 0).GetPos().x, y}, reference, atStart))
        << "only the second layer is looked into";
}

// Four justifications are kept, for two layouts in two view kinds, and each must be reachable
// alone. Layout 2 is ignored when it is set and read as not justified.
TEST(MeasureLayout, KeepsAJustificationForEachLayoutAndViewKind)
{
    Battuta measure;
    measure.SetJustified(0, ViewKind::Print, true);
    measure.SetJustified(1, ViewKind::Computer, true);
    measure.SetJustified(2, ViewKind::Computer, true);
    EXPECT_TRUE(measure.IsJustified(0, ViewKind::Print));
    EXPECT_FALSE(measure.IsJustified(0, ViewKind::Computer));
    EXPECT_TRUE(measure.IsJustified(1, ViewKind::Computer));
    EXPECT_FALSE(measure.IsJustified(2, ViewKind::Computer)) << "no such layout";
    EXPECT_FALSE(measure.IsJustified(1, ViewKind::Print));
    // A view kind that there is not, as a damaged file may give, is never justified and takes nothing.
    const auto noKind = static_cast<ViewKind>(2);
    measure.SetJustified(0, noKind, true);
    EXPECT_FALSE(measure.IsJustified(0, ViewKind::Computer));
    EXPECT_FALSE(measure.IsJustified(0, noKind));

    measure.SetMainJustType(JustificationType::Linear, ViewKind::Print);
    measure.SetMainJust(12000, ViewKind::Print);
    measure.SetPartJust(3.5, ViewKind::Computer);
    // The named slots and the accessors must lead to the same storage, so one side writes and the
    // other reads.
    EXPECT_EQ(measure.justification[LayoutSlot::PrintMain].type, JustificationType::Linear);
    EXPECT_EQ(measure.GetMainJust(ViewKind::Print), 12000);
    EXPECT_EQ(measure.GetMainJustType(ViewKind::Computer), JustificationType::NotSet);
    EXPECT_EQ(measure.justification[LayoutSlot::Part].value, 3.5);

    ViewGuard guard;
    // The accessors with Cur in their name take the view kind from the view, so the same call now
    // reaches the print values; the computer value 3.5 must stay untouched.
    CurView().CurViewKind = ViewKind::Print;
    EXPECT_EQ(measure.GetCurMainJust(), 12000);
    EXPECT_EQ(measure.GetCurMainJustType(), JustificationType::Linear);
    measure.SetCurPartJustType(JustificationType::Logarithmic);
    measure.SetCurPartJust(2);
    EXPECT_EQ(measure.GetPartJustType(ViewKind::Print), JustificationType::Logarithmic);
    EXPECT_EQ(measure.GetCurPartJust(), 2);
    EXPECT_EQ(measure.GetPartJust(ViewKind::Computer), 3.5);
}

// The reference is the last note of the group, yet the space is put after the whole group at the
// top level and does not become a member.
TEST(MeasureLayout, ASpaceAfterABeamedGroupStandsBetweenItsLastNoteAndTheNextFigure)
{
    // Whatever hangs on the space (a breath mark, the end of a hairpin) belongs after the group, not among its notes.
    TestScore score;
    score.Write("D5/8 E5 F5/2 G5/4");
    Battuta& measure = score.Measure(1);
    const Figura& group = *measure.GetLayer(0).GetFigures().GetFirst();
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    const Figura& last = *group.GetMembers().GetLast();
    ASSERT_TRUE(
        score.Apply(MakeCommand(Cmd::Space, {{kArgReference, last.GetSeqNumber()}, {kArgSpaceSize, 50}}), measure));
    score.editor.Redraw();
    const Lista<Figura>& top = measure.GetLayer(0).GetFigures();
    ASSERT_TRUE(top.GetAt(1)->IsSpace());
    const int next = top.GetAt(2)->GetPos().x;
    // The way is measured from the last note of the group and not from the group itself, whose own
    // position would put the space among the notes. 50 is the size given to the command, in
    // percent.
    EXPECT_EQ(top.GetAt(1)->GetPos().x, last.GetPos().x + 50 * (next - last.GetPos().x) / 100);
}

// A tremolo between two notes needs the next played note. A space has no duration and is passed
// over, while a rest separates the notes and makes the sign go at the next layout.
TEST(MeasureLayout, ATremoloReachesTheNextNoteOverASpaceButNotOverARest)
{
    for (const auto& [between, kept] : {std::pair(Cmd::Space, true), std::pair(Cmd::FirstRest + 4, false)}) {
        TestScore score;
        score.Write("C5/4");
        ASSERT_TRUE(score.Apply(MakeCommand(between, {{kArgReference, 1}}), score.Measure(1)));
        score.Write("D5/4 E5/2");
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Tremolo, {{kArgValue, 3}}), score.Figure(1, 0)));
        score.editor.Redraw();
        EXPECT_EQ(score.Figure(1, 0).GetSign(SignSlot::Ornament) != nullptr, kept) << static_cast<int>(between);
    }
}

// A count that goes with a rest or a repeat sign stands 24 units above that figure, wherever the
// figure is. A plain count has no figure to follow and stands over the middle of the measure.
TEST(MeasureLayout, ACountStandsOverTheRestOrRepeatThatItCountsAndFollowsItUpOrDown)
{
    TestScore score;
    score.EnsureMeasures(4);
    ASSERT_TRUE(
        score.Apply(MakeCommand(Cmd::GenericRest, {{kArgAtStart, 1}, {kArgStemMode, 2}}, "4"), score.Measure(1)));
    // The count of a repeated measure has a slot of its own, so it is looked up there and not with
    // the counts of rests.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::RepeatMeasure, {{kArgAtStart, 1}}, "2"), score.Measure(2)));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::MeasureCount, {}, "3"), score.Measure(3)));
    // A rest moved up the staff takes its count with it.
    ASSERT_TRUE(
        score.Apply(MakeCommand(Cmd::GenericRest,
                                {{kArgAtStart, 1}, {kArgStemMode, 1}, {kArgStep, 9}, {kArgStepIsPositive, 1}}, "5"),
                    score.Measure(4)));
    score.editor.Redraw();
    ASSERT_EQ(score.Figure(1, 0).GetStaffStep(), 5);
    ASSERT_EQ(score.Figure(4, 0).GetStaffStep(), 9);
    for (const auto& [position, slot] :
         {std::pair(1, MeasureSlot::Count), std::pair(2, MeasureSlot::RepeatCount), std::pair(4, MeasureSlot::Count)}) {
        EXPECT_EQ(score.Measure(position).GetSign(slot)->GetPos(), (score.Figure(position, 0).GetPos() + GPoint{0, 24}))
            << position;
    }
    // The same height is worked out from the staff: nine steps up for the rest and 24 more for the
    // count.
    EXPECT_EQ(score.Measure(4).GetSign(MeasureSlot::Count)->GetPos().y,
              score.Measure(4).GetIntestazione(0).GetPos().y + 9 * kStaffStep + 24);
    const Battuta& third = score.Measure(3);
    EXPECT_EQ(third.GetSign(MeasureSlot::Count)->GetPos(), (third.GetPos() + GPoint{third.GetWidth() / 2, 24}));
}

TEST(MeasureLayout, AMeasureThatEndsItsLineShowsItsMarkBelowItsEnd)
{
    TestScore score;
    Battuta& measure = score.Measure(1);
    // All slots are set, so the break is there whichever layout and view kind the redraw uses.
    for (bool& ends : measure.lineBreak.slots)
        ends = true;
    score.editor.Redraw();
    // The mark is a picture of 14 by 16 pixels whose lower left corner lies 20 units before the end, 20 below.
    const GPoint corner = measure.GetPos() + GPoint{measure.GetWidth() - 20, -20};
    // The picture is found by its colour on the canvas: the box grows with each blue pixel.
    // Heights of the score grow upwards while the rows of the canvas run downwards, which FlipY
    // converts.
    std::optional<GRect> ink;
    for (int x = corner.x - 10; x < corner.x + 30; ++x) {
        for (int y = corner.y - 10; y < corner.y + 30; ++y) {
            if (score.canvas.GetPixel(x, score.canvas.FlipY(y)) != ToRgb(Color::Blue))
                continue;
            const GRect pixel({x, y}, {x, y});
            ink = ink ? GRect({std::min(ink->left, x), std::max(ink->top, y)},
                              {std::max(ink->right, x), std::min(ink->bottom, y)})
                      : pixel;
        }
    }
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->left, corner.x);
    // Both edges of the box are pixels of the picture, so 1 is added to the difference to get the
    // width.
    EXPECT_EQ(ink->right - ink->left + 1, 14);
    EXPECT_EQ(ink->top - ink->bottom + 1, 16);
    EXPECT_NEAR(ink->bottom, corner.y, 1) << "the screen puts a picture's lowest row on or just above its corner";

    // On whatever device the measure is drawn.
    RecordingDevice device;
    measure.Draw();
    EXPECT_THAT(device.pictures, testing::ElementsAre(std::pair(corner, 16)));
}

// A number of 0 means that none is shown. The first measure of a part shows none at its start, and
// a measure within a line shows none in either view. In the full score only the leading system
// shows it, while in a part view the system does not matter.
TEST(MeasureLayout, ShowsItsNumberWhereItOpensALineAndInAPartViewWhateverSystemItLeads)
{
    struct Case {
        LineKind place;
        MeasurePosition position;
        bool partView;
        bool leadsSystem;
        bool shown;
    };
    using enum LineKind;
    const Case cases[] = {
        {PartStart, 1, false, true, false}, {PartStart, 2, false, true, true}, {LineStart, 1, false, true, true},
        {PageStart, 1, true, false, true},  {PageStart, 2, true, false, true}, {LineStart, 2, false, false, false},
        {Inside, 2, false, true, false},    {Inside, 2, true, true, false},
    };
    for (const Case& c : cases) {
        TestScore score;
        score.Write("C5/1 | C5/1");
        const ViewGuard guard;
        if (c.partView)
            CurView().ShowPart(1);
        Battuta& measure = score.Measure(c.position);
        measure.SetBattuta(c.place, nullptr, c.leadsSystem);
        EXPECT_EQ(measure.GetShownNumber(), c.shown ? c.position : 0)
            << static_cast<int>(c.place) << " measure " << c.position << " part view " << c.partView;
    }
}

// The frame is combined with the picture by exclusive or, so drawing it twice restores what was
// there. Highlighting is therefore a toggle, and each call must be matched by a second one before
// the measure is drawn anew.
TEST(MeasureLayout, AHighlightFramesTheMeasureByExclusiveOrAndASecondTakesTheFrameAway)
{
    TestScore score;
    score.Write("C5/1");
    Battuta& measure = score.Measure(1);
    score.editor.Redraw();
    const GRect frame = measure.GetRect();
    const GPoint top{(frame.left + frame.right) / 2, frame.top};
    // Three rows around the upper edge are read, so the test does not depend on the exact row on
    // which the line falls.
    const auto colours = [&] {
        std::set<std::uint32_t> seen;
        for (int dy = -1; dy <= 1; ++dy)
            seen.insert(score.canvas.GetPixel(top.x, score.canvas.FlipY(top.y + dy)));
        return seen;
    };
    ASSERT_THAT(colours(), ElementsAre(0xFFFFFF));
    measure.Highlight();
    EXPECT_THAT(colours(), testing::Contains(0xFFFFFF ^ ToRgb(kFrameColor))) << "the frame colour over white";
    measure.Highlight();
    EXPECT_THAT(colours(), ElementsAre(0xFFFFFF));
}

// The first layer decides on its own: when it is empty the check fails even if the second is full.
// A whole rest passes in 3/4 although its value is longer than the measure, because it stands for
// a whole measure in any meter.
TEST(TimeCheck, TheFirstLayerMustFillTheMeasureAndAWholeRestFillsAnyMeter)
{
    TestScore score;
    score.Write("C5/8 D5 E5 F5 G5 F5 E5 D5", {.layer = 1});
    EXPECT_FALSE(score.Measure(1).CheckTime()) << "nothing in the first layer";
    EXPECT_EQ(std::ranges::count(score.Measure(1).GetLayer(1).GetFigures(), Kind::GruppoNote, &Figura::GetKind), 4)
        << "yet the second is beamed";

    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TimeSignature, {}, "3/4"), score.Measure(1)));
    ASSERT_TRUE(score.Apply(Cmd::ClearMeasure, score.Measure(1)));
    // The measure is cleared first, so the whole rest is the only thing in it and the second layer
    // no longer matters.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::FirstRest + 2, {{kArgAtStart, 1}}), score.Measure(1)));
    EXPECT_TRUE(score.Measure(1).CheckTime());
}

// Gives the number of members for each beamed group, in order. Figures outside a group leave no
// trace, so an empty result means that nothing is beamed.
std::vector<int> GetGroupSizes(const Layer& layer)
{
    std::vector<int> groups;
    for (const Figura& figure : layer.GetFigures()) {
        if (figure.GetKind() == Kind::GruppoNote)
            groups.push_back(figure.GetMembers().GetCount());
    }
    return groups;
}

// Five eighths are too long for 2/4. Once three of them are a triplet they last 2/8, and with the
// other two the measure is full, which is when beaming takes place. With the shipped rules the
// triplet has its own beam, giving 3 and 2.
TEST(Beaming, ATupletIsOfferedWholeToOneBeamOfItsOwnUnlessTheRulesLetItJoinItsNeighbours)
{
    // The three rule sets are the shipped one, the shipped one with an added rule that beams
    // across tuplets in a single unit, and the shipped one without its section on beaming.
    enum class Rules { Shipped, TupletsJoinInOneUnit, None };
    struct Case {
        Rules rules;
        const char* music;
        int first, last;  ///< the ends of the triplet
        std::vector<int> groups;
    };
    const Case cases[] = {
        {Rules::Shipped, "C5/8 D5 E5 F5 G5", 0, 2, {3, 2}},
        // The beam cannot start on the quarter, and takes nothing else of the tuplet.
        {Rules::Shipped, "C5/4 D5/8 E5 F5/4", 0, 3, {}},
        {Rules::TupletsJoinInOneUnit, "C5/8 D5 E5 F5 G5", 0, 2, {5}},
        {Rules::TupletsJoinInOneUnit, "C5/8 D5 E5 F5 G5", 2, 4, {5}},
        {Rules::None, "C5/8 D5 E5 F5 G5", 0, 2, {3}},
    };
    const std::string shipped = ReadFromFontDir("Ruska.txt").value();
    for (const Case& c : cases) {
        TestScore score;
        // Without the beaming section only the triplet gets a beam, so {3} is expected. The
        // section is cut out between two headings of the rule text; if the second were not found,
        // substr would throw and the test would stop there.
        const std::string rules = c.rules == Rules::TupletsJoinInOneUnit
                                      ? shipped + "\nRULEPOS OneUnitWithTuplets MEASURE RELSTAFF NBEAT=1 GTinBEAT=ON;\n"
                                                  "posIF TIME=2;4 THEN OneUnitWithTuplets;\n"
                                      : shipped.substr(0, shipped.find("// ---- Automatic beaming")) +
                                            shipped.substr(shipped.find("// ---- Order of the signs"));
        if (c.rules != Rules::Shipped) {
            ASSERT_TRUE(score.rules.LoadRuska(rules, "test"));
        }
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TimeSignature, {}, "2/4"), score.Measure(1)));
        score.Write(c.music);
        ASSERT_TRUE(score.prompts.messages.empty()) << "too long for its measure, so not beamed yet";
        ASSERT_TRUE(
            score.Join(MakeCommand(Cmd::Tuplet, {{kArgValue, 3}}), score.Figure(1, c.first), score.Figure(1, c.last)));
        EXPECT_EQ(GetGroupSizes(score.Measure(1).GetLayer(0)), c.groups) << c.music << " " << c.first;
        EXPECT_THAT(score.prompts.messages, IsEmpty()) << c.music << ": a tuplet that no beam can take is no fault";
    }
}

// The notes add up to 3/4 as written, and the triplet takes two thirds of that, which is the 2/4
// of the measure.
TEST(Beaming, ATupletLastsWhatItsFiguresArePlayedFor)
{
    TestScore score;
    Options().AutoBeaming = false;
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TimeSignature, {}, "2/4"), score.Measure(1)));
    score.Write("C5/4 D5/8 E5 F5/4");
    ASSERT_TRUE(score.Join(MakeCommand(Cmd::Tuplet, {{kArgValue, 3}}), score.Figure(1, 0), score.Figure(1, 3)));
    Battuta& measure = score.Measure(1);
    measure.ApplyTimeSignature();
    const LegatQuadra* triplet = score.Figure(1, 0).GetLegatQuadra();
    ASSERT_TRUE(triplet);
    EXPECT_EQ(score.Figure(1, 2).GetLegatQuadra(), triplet) << "a figure between the ends belongs to the bracket";
    const std::vector<Figura*> figures = measure.GetLayer(0).GetNested();
    // The run starts at the second figure, inside the bracket: an eighth, an eighth and a quarter
    // make 1/2, and two thirds of it are 1/3. The index is passed by reference and is moved to the
    // last figure of the bracket.
    std::size_t at = 1;
    EXPECT_FLOAT_EQ(measure.GetLayer(0).TupletRunDuration(figures, at, *triplet), 1.0F / 3);
    EXPECT_EQ(at, 3U) << "on the bracket's end";
    EXPECT_TRUE(measure.CheckTime());
}

// Groups are formed within the beats of the meter, and a rest inside a group counts as a member:
// in 6/8 an eighth, a rest and an eighth make a group of 3.
TEST(Beaming, AGroupFollowsTheBeatsAndBreaksAtARestThatFillsABeat)
{
    struct Case {
        const char* meter;
        const char* music;
        std::vector<int> groups;  ///< the members of each beamed group, figure by figure
    };
    // In the second row the rests last from the second to the eleventh sixteenth. D5 is then alone
    // at the end of the third beat, and only E5, F5 and G5 fill the fourth, so a single group of 3
    // is left.
    const Case cases[] = {
        {"4/4", "C5/16 D5 E5 F5 G5 F5 E5 D5 C5 D5 E5 F5 G5 F5 E5 D5", {4, 4, 4, 4}},
        // A rest that runs over a beat leaves the notes around it apart.
        {"4/4", "C5/16 r/2 r/8 D5/16 E5/8 F5/16 G5", {3}},
        {"4/4", "C5/8 D5 r/4 E5/8 F5 G5/4", {2, 2}},
        {"2/4", "C5/8 r/4 D5/8", {}},
        {"6/8", "C5/8 r D5 E5 F5 G5", {3, 3}},
        {"3/4", "C5/8 D5 E5 F5 G5 A5", {2, 2, 2}},
        // No beam takes in a rest of two measures: the notes after it are beamed without the note before.
        {"4/4", "C5/16 r*2 D5/16 E5 F5 G5/4 A5/2", {3}},
        {"2/4", "C5/8 r*2 D5/8 E5/4", {}},
    };
    for (const Case& c : cases) {
        TestScore score;
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TimeSignature, {}, c.meter), score.Measure(1)));
        score.Write(c.music);
        EXPECT_EQ(GetGroupSizes(score.Measure(1).GetLayer(0)), c.groups) << c.meter << " " << c.music;
        EXPECT_THAT(score.prompts.messages, IsEmpty()) << c.meter << " " << c.music;
    }
}

// The rule gives the number of units into which the measure is divided. Eight eighths in 4/4 make
// two groups of 4 with two units and four groups of 2 with four units; in 3/4 a single unit joins
// all six.
TEST(Beaming, TheUnitsOfTheRuleSetWhereGroupsEndAndALongerNoteOrALoneEighthStaysUnbeamed)
{
    struct Case {
        const char* meter;
        int units;
        const char* music;
        std::vector<int> groups;
    };
    // In the third row the quarter F5 runs over the border of two beats. E5 and G5 are each left
    // alone beside it, so only the pairs C5 D5 and A5 B5 are beamed.
    const Case cases[] = {
        {"4/4", 2, "C5/8 D5 E5 F5 G5 A5 B5 C6", {4, 4}},  {"4/4", 4, "C5/8 D5 E5 F5 G5 A5 B5 C6", {2, 2, 2, 2}},
        {"4/4", 4, "C5/8 D5 E5 F5/4 G5/8 A5 B5", {2, 2}}, {"3/4", 1, "C5/8 D5 E5 F5 G5 A5", {6}},
        {"6/8", 2, "C5/8 r D5 E5 F5 G5", {3, 3}},
    };
    const std::string shipped = ReadFromFontDir("Ruska.txt").value();
    for (const Case& c : cases) {
        TestScore score;
        const std::string meter(c.meter);
        // The rule language writes the meter with a semicolon, so "4/4" becomes "4;4".
        const std::string time = meter.substr(0, meter.find('/')) + ";" + meter.substr(meter.find('/') + 1);
        ASSERT_TRUE(score.rules.LoadRuska(shipped + "\nRULEPOS Units MEASURE RELSTAFF NBEAT=" +
                                              std::to_string(c.units) + ";\nposIF TIME=" + time + " THEN Units;\n",
                                          "test"));
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TimeSignature, {}, c.meter), score.Measure(1)));
        score.Write(c.music);
        EXPECT_EQ(GetGroupSizes(score.Measure(1).GetLayer(0)), c.groups) << c.meter << " " << c.units << " " << c.music;
    }
}

// Beams are made only for a layer that fills its measure. Deleting an eighth takes all of them
// away, and writing one again brings them back without a command for it.
TEST(Beaming, ALayerThatFallsShortLosesItsBeamsUntilItIsCompleted)
{
    TestScore score;
    score.Write("C5/8 D5 E5 F5 G5 A5 B5 C6");
    Battuta& measure = score.Measure(1);
    ASSERT_FALSE(GetGroupSizes(measure.GetLayer(0)).empty());
    ASSERT_TRUE(score.Apply(Cmd::Delete, *measure.GetLayer(0).GetNested().back()));
    EXPECT_FLOAT_EQ(measure.GetTimeDifferences().at(0), -0.5F) << "an eighth in quarter beats";
    EXPECT_TRUE(GetGroupSizes(measure.GetLayer(0)).empty());
    score.Write("C6/8");
    EXPECT_FALSE(GetGroupSizes(measure.GetLayer(0)).empty());
    EXPECT_FLOAT_EQ(measure.GetTimeDifferences().at(0), 0);
}

// For each of the twelve layers the check can fill in a flag, 1 for a right length, and the
// difference from the meter in quarter beats. Either array may be left out by passing null.
TEST(TimeCheck, GivesAFlagAndADifferenceForEachOfTheTwelveLayers)
{
    TestScore score;
    Battuta& measure = score.Measure(1);
    std::array<std::uint8_t, kMostLayers> flags{};
    std::array<float, kMostLayers> differences{};
    // 7 is a value that no layer gives here, so an entry that the check did not write would be
    // noticed.
    differences.fill(7);
    EXPECT_FALSE(measure.CheckTime(&flags, &differences)) << "an empty measure";
    EXPECT_EQ(flags[0], 0);
    EXPECT_FLOAT_EQ(differences[0], -4) << "a whole measure of quarter beats missing";
    // An empty layer is a fault only for the first one; the other eleven count as right with a
    // difference of 0.
    EXPECT_EQ(std::ranges::count(flags, 1), kMostLayers - 1);
    EXPECT_EQ(std::ranges::count(differences, 0.0F), kMostLayers - 1);

    score.Write("C5/8 D5 E5 F5 G5 A5 B5 C6");
    // A half and a quarter in 4/4 leave a quarter open, which gives the -1 below. Two eighths
    // written later fill it.
    score.Write("C5/2 D5/4", {.layer = 1});
    EXPECT_FALSE(measure.CheckTime(&flags, nullptr));
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 0);
    EXPECT_FALSE(measure.CheckTime(nullptr, &differences));
    EXPECT_FLOAT_EQ(differences[1], -1) << "a quarter short";
    score.Write("E5/8 F5", {.layer = 1});
    EXPECT_TRUE(measure.CheckTime(&flags, &differences));
    EXPECT_EQ(std::ranges::count(flags, 1), kMostLayers);
    EXPECT_EQ(std::ranges::count(differences, 0.0F), kMostLayers);
}

// A clef inside a layer takes over from the header, so a change of the header's clef affects only
// the notes before it. False is the answer when the change was stopped in this way within the
// measure.
TEST(Transposing, AClefWithinTheMeasureEndsAClefChangeThere)
{
    TestScore score;
    score.Write("C5/4 D5");
    const auto treble = std::ranges::find(GetClefs(), Kind::CViolino, &ClefInfo::kind) - GetClefs().begin();
    ASSERT_TRUE(score.Apply(
        MakeCommand(Cmd::Space, {{kArgSpaceCode, static_cast<int>(Cmd::FirstClef + treble)}, {kArgReference, 2}}),
        score.Measure(1)));
    score.Write("E5/2");

    EXPECT_FALSE(score.Measure(1).Transpose({.clef = Kind::CBasso}));
    EXPECT_EQ(score.Measure(1).GetIntestazione(0).GetChiave().GetKind(), Kind::CBasso);
    // C5 moves from step 5 in the treble clef to step 17 in the bass clef, so it is still the same
    // pitch.
    EXPECT_EQ(score.Note(1, 0).GetStaffStep(), 5 + 12) << "before the clef";
    EXPECT_EQ(score.Note(1, 3).GetStaffStep(), 7) << "after it";
    EXPECT_EQ(score.Measure(1).GetLayer(0).GetFigures().GetCount(), 4);

    // The header gets back the treble clef that the layer also holds. That inner clef no longer
    // changes anything and is removed, which takes the count from 4 to 3.
    EXPECT_FALSE(score.Measure(1).Transpose({.clef = Kind::CViolino}));
    EXPECT_EQ(score.Measure(1).GetLayer(0).GetFigures().GetCount(), 3) << "a clef that the header now has goes";
    EXPECT_EQ(score.Note(1, 0).GetStaffStep(), 5);
}

// The shift is the number of steps that a note has to move to keep its pitch. C5 lies at step 5 in
// the treble and at 17 in the bass clef, which gives 12, and the way back gives -12. The treble
// clef that sounds an octave lower gives 12 - 7 = 5.
TEST(Transposing, AClefChangeKeepsThePitchOfTheNotesByTheOffsetsOfBothClefs)
{
    struct Case {
        Kind from;
        Kind to;
        int shift;
    };
    for (const auto& [from, to, shift] : {
             Case{Kind::CViolino, Kind::CBasso, 12}, Case{Kind::CBasso, Kind::CViolino, -12},
             Case{Kind::CViolino, Kind::CContralto, 6}, Case{Kind::CContralto, Kind::CSoprano, -4},
             Case{Kind::CTenore, Kind::CBaritono, 2}, Case{Kind::CMezzoSoprano, Kind::CMezzoSoprano, 0},
             Case{Kind::CPercusBox, Kind::CContralto, 0},  // a clef without pitch counts as the alto clef
             Case{Kind::CViolino8, Kind::CBasso, 5},       // what the notes sound stays, an octave below the treble
         })
        EXPECT_EQ(Battuta::ClefOffsetChange(from, to), shift) << ToInt(from) << " to " << ToInt(to);
}

// The answer is true when the change ran to the end of the measure, so that it can go on from
// there. The tenor-octave clef does not stop it, and the note after that clef is moved by 12 like
// the one before.
TEST(Transposing, OnlyTheClefsFromTrebleToSopranoEndAClefChangeWithinALayer)
{
    for (const auto& [within, ends] : {std::pair(Kind::CContralto, true), std::pair(Kind::CTenore8, false)}) {
        TestScore score;
        score.Write("C5/4 D5");
        const auto clef = std::ranges::find(GetClefs(), within, &ClefInfo::kind) - GetClefs().begin();
        ASSERT_TRUE(score.Apply(
            MakeCommand(Cmd::Space, {{kArgSpaceCode, static_cast<int>(Cmd::FirstClef + clef)}, {kArgReference, 2}}),
            score.Measure(1)));
        score.Write("E5/2");
        // The step is read before the change, because the note after the clef must either keep it
        // or move by exactly 12.
        const int after = score.Note(1, 3).GetStaffStep();
        EXPECT_EQ(score.Measure(1).ChangeClef(1, 0), !ends) << ToInt(within);
        EXPECT_EQ(score.Note(1, 0).GetStaffStep(), 5 + 12) << ToInt(within);
        EXPECT_EQ(score.Note(1, 3).GetStaffStep(), ends ? after : after + 12) << ToInt(within);
        EXPECT_EQ(score.Measure(1).GetLayer(0).GetFigures().GetCount(), 4) << "neither is the new clef";
    }
}

// Deleting the group itself is not the same as undoing the beam: the members go too, and only the
// quarter and the half are left.
TEST(MeasureCommands, DeletingABeamedGroupTakesItsNotesWithIt)
{
    TestScore score;
    score.Write("C5/8 D5 E5/4 F5/2");
    Battuta& measure = score.Measure(1);
    ASSERT_EQ(measure.GetLayer(0).GetFigures().GetFirst()->GetKind(), Kind::GruppoNote);
    EXPECT_TRUE(measure.DeleteSym(*measure.GetLayer(0).GetFigures().GetFirst()));
    EXPECT_THAT(GetKinds(measure.GetLayer(0)), ElementsAre(Kind::NSemiminima, Kind::NMinima));
}

// Staves are counted from 1 in these calls, and 0 stands for all of them. Staff 2 does not exist
// here, so each call must leave the notes, the key and the clef alone instead of falling back to
// the only staff.
TEST(Transposing, AStaffNumberOnAOneStaffMeasureSelectsNothing)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    Battuta& measure = score.Measure(1);
    measure.ShiftSteps(2, 2);
    EXPECT_FALSE(measure.TransposeKey({2, true}, 2, false));
    EXPECT_FALSE(measure.ChangeClef(1, 2));
    EXPECT_FALSE(measure.Transpose({.clef = Kind::CBasso, .stepShift = 2, .staff = 2}));
    EXPECT_EQ(score.Note(1, 0).GetStaffStep(), 5);
    EXPECT_EQ(measure.GetArmatura(0), 0);
    EXPECT_EQ(measure.GetChiave(0).GetKind(), Kind::CViolino);

    measure.ShiftSteps(-2, 0);
    EXPECT_EQ(score.Note(1, 0).GetStaffStep(), 3) << "0 names every staff";
}

// The target is made when it is not there, and the first layer receives the new, empty one in
// exchange.
TEST(MovingLayers, ASwapIntoALayerThatIsNotThereLeavesTheFirstEmpty)
{
    TestScore score;
    score.Write("C5/1");
    score.Write("E5/2 F5", {.layer = 1});
    score.Measure(1).SwapLayers(0, 5);
    EXPECT_TRUE(score.Measure(1).GetLayer(0).IsEmpty());
    EXPECT_EQ(score.Note(1, 0, 5).GetStaffStep(), 5);
    // Layer 5 now holds the whole note, so this swap brings it to layer 1 and takes E5 and F5 to
    // layer 5, where F5 is found at step 8.
    score.Measure(1).SwapLayers(1, 5);
    EXPECT_EQ(score.Note(1, 0, 1).GetStaffStep(), 5);
    EXPECT_EQ(score.Note(1, 1, 5).GetStaffStep(), 8);
}

// The offsets belong to the layer and not to its slot. If they stayed behind, the figures would
// start where the other layer's figures had started.
TEST(MovingLayers, SwappedLayersTakeTheirSpacingAlong)
{
    TestScore score;
    score.Write("C5/1");
    Battuta& measure = score.Measure(1);
    measure.GetLayer(0).Offsets()->user = 300;
    measure.GetLayer(1).Offsets()->user = -300;
    measure.SwapLayers(0, 1);
    EXPECT_EQ(measure.GetLayer(0).Offsets()->user, -300);
    EXPECT_EQ(measure.GetLayer(1).Offsets()->user, 300);
    measure.SwapLayers(0, 7);
    EXPECT_EQ(measure.GetLayer(0).Offsets()->user, 0) << "a new layer in the first slot";
    EXPECT_EQ(measure.GetLayer(7).Offsets()->user, -300);
}

// A swap stays within the measure, so the numbers 1, 3, 4 remain valid. Moving into another
// measure adds the figures as new ones, which closes the series to 1, 2, 3 and makes them point to
// that measure.
TEST(MovingLayers, AMovedLayerNumbersItsFiguresAfreshWhereasASwapKeepsTheirNumbers)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/1");
    Battuta& first = score.Measure(1);
    first.GetLayer(0).RemoveFigure(score.Figure(1, 1));
    first.SwapLayers(0, 1);
    std::vector<int> numbers;
    std::ranges::transform(first.GetLayer(1).GetFigures(), std::back_inserter(numbers), &Figura::GetSeqNumber);
    EXPECT_THAT(numbers, ElementsAre(1, 3, 4));

    Battuta& second = score.Measure(2);
    // The second layer of the source becomes the fourth of the target, so the figures are looked
    // for at index 3.
    second.TakeLayersAsFurther(first);
    EXPECT_TRUE(first.GetLayer(1).IsEmpty());
    numbers.clear();
    std::ranges::transform(second.GetLayer(3).GetFigures(), std::back_inserter(numbers), &Figura::GetSeqNumber);
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3));
    EXPECT_EQ(second.GetLayer(3).GetFigures().GetFirst()->GetBattuta(), &second);
}

// Figures are moved and not copied: the source layers are empty afterwards, and each moved figure
// must answer the new measure, since its position and commands depend on it.
TEST(MovingLayers, TheFirstTwoLayersOfAnotherMeasureBecomeTheThirdAndFourth)
{
    TestScore score;
    score.Write("C5/1 | D5/2 E5");
    score.Write("F4/1", {.layer = 1, .from = 2});
    Battuta& into = score.Measure(1);
    Battuta& from = score.Measure(2);
    into.TakeLayersAsFurther(from);
    EXPECT_EQ(into.GetLayer(2).GetFigures().GetCount(), 2);
    EXPECT_EQ(into.GetLayer(3).GetFigures().GetCount(), 1);
    EXPECT_EQ(into.GetLayer(3).GetFigures().GetFirst()->GetBattuta(), &into);
    EXPECT_EQ(into.GetLayer(0).GetFigures().GetCount(), 1) << "its own first layer stays";
    EXPECT_TRUE(from.GetLayer(0).IsEmpty());
    EXPECT_TRUE(from.GetLayer(1).IsEmpty());
}

// A staff can be taken out of a measure only if each layer stays on one staff, which
// LayersOnOneStaff tells. A chord whose notes lie on two staves makes it false, since it could not
// be divided.
TEST(MovingLayers, AStaffGoesIntoTheLayersOfAnotherPartAndComesBackOutOfThem)
{
    TestScore score(2);
    score.Write("C5/2 D5");
    score.Write("E3/1", {.layer = 1, .staff = 1});
    Battuta& both = score.Measure(1);
    ASSERT_TRUE(both.LayersOnOneStaff());
    EXPECT_EQ(both.GetLayer(1).GetStaffRange(), std::pair(1, 1));
    // An empty layer gives a lowest staff above its highest, 4 and -1, so a caller that looks for
    // the staves between them finds none.
    EXPECT_EQ(both.GetLayer(5).GetStaffRange(), std::pair(4, -1)) << "an empty layer";

    Battuta lower;
    // The new measure has one staff, so the figures change from staff 1 to staff 0, and they start
    // again in the first layer.
    lower.TakeStaff(both, 1);
    EXPECT_EQ(lower.GetLayer(0).GetFigures().GetCount(), 1);
    EXPECT_EQ(lower.GetLayer(0).GetFigures().GetFirst()->GetStaff(), 0);
    EXPECT_TRUE(both.GetLayer(1).IsEmpty());
    EXPECT_EQ(both.GetLayer(0).GetFigures().GetCount(), 2) << "the upper staff stays";

    // On the way back the staff number becomes 1 again, and the figures go to the layer with index
    // 4, clear of the layers that the staff above uses.
    both.TakeIntoStaff(lower, 1);
    EXPECT_EQ(both.GetLayer(4).GetFigures().GetCount(), 1);
    EXPECT_EQ(both.GetLayer(4).GetFigures().GetFirst()->GetStaff(), 1);

    score.Write("C5+E3/1", {.layer = 2, .from = 2});
    score.Measure(2).GetLayer(2).GetFigures().GetFirst()->GetMembers().GetLast()->SetStaff(1);
    EXPECT_FALSE(score.Measure(2).LayersOnOneStaff()) << "a chord across both staves";
}

// The answer tells why a measure may or may not join a run of empty ones. Meter and header are
// compared with the measure before, which may be null when there is none.
TEST(Compressing, AnEmptyMeasureFoldsUnlessItsBarLineMeterOrTempoMarkSetsItApart)
{
    using enum Battuta::Compression;
    TestScore score;
    score.EnsureMeasures(4);
    score.Write("C5/1", {.from = 4});
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TimeSignature, {}, "3/4"), score.Measure(2)));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TempoMark, {}, "Lento"), score.Measure(3)));
    Battuta& first = score.Measure(1);
    EXPECT_EQ(first.CanCompress(nullptr), Folds);
    EXPECT_EQ(score.Measure(2).CanCompress(&first), StartsRun) << "another meter";
    EXPECT_EQ(score.Measure(3).CanCompress(&score.Measure(2)), StartsRun) << "a tempo mark";
    EXPECT_EQ(score.Measure(4).CanCompress(nullptr), HoldsNote);
    // Code 2 is the final bar line. Folding would hide it, so even an otherwise empty measure is
    // kept apart.
    first.SetBarra(2);
    EXPECT_EQ(first.CanCompress(nullptr), OtherBarLine);
}

// The measure that stands for the run takes its key, position and tempo mark from the first and
// its bar line from the last, so nothing at either end is lost. The generic rest goes into the
// second layer, and the first stays empty.
TEST(Compressing, AMultiMeasureRestCountsItsMeasuresAndEndsWithTheBarLineOfTheLast)
{
    TestScore score;
    score.EnsureMeasures(4);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TempoMark, {}, "Lento"), score.Measure(2)));
    score.Measure(4).SetBarra(2);
    Battuta rest;
    rest.BuildMultiRest(score.Measure(2), score.Measure(4), 3);
    EXPECT_EQ(rest.Key(), score.Measure(2).Key());
    EXPECT_EQ(rest.Position(), 2);
    EXPECT_EQ(rest.GetCompressedCount(), 3);
    EXPECT_EQ(rest.GetSignText(MeasureSlot::Count), "3");
    ASSERT_NE(rest.GetMovimento(), nullptr);
    EXPECT_EQ(rest.GetBarra().GetBarKind(), 2);
    ASSERT_EQ(rest.GetLayer(1).GetFigures().GetCount(), 1);
    EXPECT_EQ(rest.GetLayer(1).GetFigures().GetFirst()->GetKind(), Kind::PGenerica);
    EXPECT_TRUE(rest.GetLayer(0).IsEmpty());
}

// Two rules for the second layer and for keys: a space alone does not make a second voice, and a
// key code set on one staff is stored unchanged and leaves the other staff alone.
TEST(Measure, HasASecondVoiceOnlyForAFigureThatIsNoSpaceAndTakesAKeyCodeForOneStaff)
{
    TestScore score(2);
    score.Write("C5/1");
    Battuta& measure = score.Measure(1);
    EXPECT_FALSE(measure.HasSecondVoice());
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Space, {{kArgLayer, 2}, {kArgAtStart, 1}}), measure));
    EXPECT_FALSE(measure.HasSecondVoice()) << "a space is no voice";
    score.Write("E4/2", {.layer = 1});
    EXPECT_TRUE(measure.HasSecondVoice());

    measure.SetIntestazioneSpazio(1, 24);
    EXPECT_EQ(std::pair(measure.GetArmatura(0), measure.GetArmatura(1)), std::pair(0, 24)) << "stored as it is";
    ArmaturaChiave& key = measure.GetIntestazione(1).GetArmatura();
    // The sharps and flats are worked out only by this call, for a given clef, so it has to come
    // before they are counted.
    key.UpdateAlterazioni(Kind::CBasso, 0);
    EXPECT_EQ(std::pair(key.CountSharps(), key.CountFlats()), std::pair(0, 2)) << "code 24 draws as 9 does";

    PosFigura where;
    ASSERT_TRUE(measure.LocateFigura(where, *measure.GetLayer(1).GetFigures().GetLast()));
    EXPECT_EQ(std::tuple(where.measure, where.layer), std::tuple(measure.Key(), std::int16_t{2}));
}

// The spacing accessors without a view kind follow the current view, so the view is switched in
// each round while the others are told the kind. All twelve layers must answer 0, including those
// that were not made yet.
TEST(Measure, StartsWithNoSpacingInAnyLayerAndFiveLinesToAStaffWithoutAPart)
{
    const ViewGuard guard;
    Battuta measure(3);
    for (const ViewKind kind : {ViewKind::Computer, ViewKind::Print}) {
        CurView().CurViewKind = kind;
        for (int layer = 0; layer < kMostLayers; ++layer) {
            EXPECT_EQ(std::tuple(measure.GetMainOffset(layer), measure.GetPartOffset(layer),
                                 measure.GetSpaceMain(layer, kind), measure.GetSpacePart(layer, kind)),
                      std::tuple(0, 0, 0, 0))
                << layer;
        }
    }
    for (int staff = 0; staff < 3; ++staff)
        EXPECT_EQ(measure.GetStaff(staff).GetLines(), 5) << staff;
    // The codes by which the files and dialogs know them.
    EXPECT_EQ(static_cast<int>(JustificationType::Logarithmic), 0);
    // These numbers are stored outside the program, so reordering the enumerators would change the
    // meaning of existing files.
    EXPECT_EQ(static_cast<int>(JustificationType::Linear), 1);
    EXPECT_EQ(static_cast<int>(JustificationType::NotSet), 2);
    EXPECT_EQ(static_cast<int>(LineKind::LineStart), 2);
    EXPECT_EQ(static_cast<int>(LineKind::PageStart), 5);
}

// The time of a whole note follows from the metronome mark: 60 quarters a minute are 1000
// milliseconds each, so a whole note lasts 4000.
TEST(Measure, TakesItsBigNumberAndScansionAndTimesAWholeNoteByItsTempoMark)
{
    TestScore score;
    Battuta& measure = score.Measure(1);
    measure.SetNumGrande(std::make_unique<Riferimento>(Kind::NumPausa, "12"));
    measure.SetScansione(std::make_unique<Scansione>(3));
    ASSERT_NE(measure.GetNumGrande(), nullptr);
    EXPECT_EQ(measure.GetNumGrande()->GetKind(), Kind::NumPausa);
    EXPECT_EQ(measure.GetSignText(MeasureSlot::Count), "12");
    ASSERT_NE(measure.GetSign(MeasureSlot::Scansion), nullptr);
    EXPECT_EQ(static_cast<Scansione*>(measure.GetSign(MeasureSlot::Scansion))->GetBeats(), 3);

    EXPECT_EQ(measure.GetWholeMillis(), 6000) << "without a tempo mark";
    ASSERT_TRUE(measure.InsMovimento("Adagio", ToInt(Kind::NSemiminima), 0, 60));
    EXPECT_FLOAT_EQ(measure.GetWholeMillis(), 4000);
    EXPECT_FLOAT_EQ(measure.GetMovimento()->GetMetronomo()->GetBeatDuration(), 0.25F);
    // Setting the slot replaces the old mark. With a tempo mark but no metronome the answer is 0
    // and not the 6000 used when there is no mark at all, so callers have to tell the two apart.
    measure.SetSign(MeasureSlot::TempoMark, std::make_unique<Movimento>("Adagio"));
    EXPECT_EQ(measure.GetWholeMillis(), 0) << "a tempo mark without a metronome mark";
}

// The stems are cleared by hand, so a length other than 0 afterwards can only come from
// ArrangeLayers. The casts hold because the music consists of half notes, with no rests, chords or
// beams.
TEST(Measure, ArrangingItsLayersGivesEveryNoteOfEachLayerItsStemAgain)
{
    TestScore score;
    score.Write("C5/2 D5/2");
    score.Write("E4/2 F4/2", {.layer = 2});
    Battuta& measure = score.Measure(1);
    const std::vector<Figura*> figures = measure.GetNested();
    ASSERT_EQ(figures.size(), 4U);
    for (Figura* figure : figures)
        static_cast<Nota*>(figure)->ClearStem();
    measure.ArrangeLayers();
    for (const Figura* figure : figures)
        EXPECT_NE(static_cast<const Nota*>(figure)->GetStemLength(), 0) << figure->GetSeqNumber();
}

/// Answers every stem up and notes each question with the layer of the figure asked about and whether it is traced.
struct StemQuestions : FormattingRules {
    // Each question is noted before it is answered, so the list shows the order and the number of
    // questions as well as their subject.
    RuleDirection RuskaStemDir(Kind /*kind*/, const Figura& figure) const override
    {
        asked.push_back("direction " + std::to_string(figure.GetLayerIndex()) + (figure.IsTraced() ? " traced" : ""));
        return RuleDirection::Up;
    }
    float RuskaStemLength(const Figura& figure, bool /*up*/) const override
    {
        asked.push_back("length " + std::to_string(figure.GetLayerIndex()) + (figure.IsTraced() ? " traced" : ""));
        // A fraction is returned on purpose: the stem below comes out as 17, which shows that the
        // length is cut off and not rounded.
        return 17.6F;
    }
    // The rules are asked through const functions, so the record has to be mutable.
    mutable std::vector<std::string> asked;
};

TEST(Measure, TheRulesGiveItsStemsFromTheLastLayerOnTracingOnlyTheLengthOfANormalStem)
{
    TestScore score;
    Options().AutoBeaming = false;
    score.Write("C5/4 D5/4 E5/2");
    score.Write("G4/2", {.layer = 2});
    ASSERT_TRUE(score.Apply(Cmd::MakeSmall, score.Figure(1, 1)));
    StemQuestions rules;
    const Provide<FormattingRules> providing{rules};
    score.Measure(1).ApplyRuskaStems();
    // The third layer is asked first. In the first layer the small D5 gets a question about the
    // direction but none about the length, which is why two directions follow each other. Tracing
    // is on only while the length is asked for.
    EXPECT_THAT(rules.asked, ElementsAre("direction 2", "length 2 traced", "direction 0", "length 0 traced",
                                         "direction 0", "direction 0", "length 0 traced"));
    EXPECT_EQ(score.Note(1, 0).GetStemLength(), 17);
    EXPECT_EQ(score.Note(1, 1).GetStemLength(), Nota::kSmallStem) << "a small note takes the plain stem";
    EXPECT_FALSE(score.Figure(1, 0).IsTraced());
}

// Clear resets the paths, the arguments, the text and the replay flag, but keeps the command
// number and the two selection kinds, so the same command can be aimed again.
TEST(EditCommand, AClearedCommandKeepsOnlyItsNumberAndHowItIsAimed)
{
    EditCommand command{.CommandId = Cmd::Delete,
                        .SelectionType = SelectionType::Symbol,
                        .SelObjType = SelObjType::Measure,
                        .Path1 = {.layer = 2},
                        .Path3 = {.part = 1},
                        .Text = "text",
                        .IsUndo = true};
    // One argument is given a negative value, so comparing the whole array with a fresh one shows
    // that it was reset.
    command.ArgV[8] = -3;
    command.Clear();
    EXPECT_EQ(command.CommandId, Cmd::Delete);
    EXPECT_EQ(command.SelectionType, SelectionType::Symbol);
    EXPECT_EQ(command.SelObjType, SelObjType::Measure);
    EXPECT_EQ(command.Path1, SelectionPath{});
    EXPECT_EQ(command.Path3, SelectionPath{});
    EXPECT_EQ(command.ArgV, decltype(command.ArgV){});
    EXPECT_TRUE(command.Text.empty());
    EXPECT_FALSE(command.IsUndo);
    // The arguments are 16-bit numbers and the text has a limit of 200; both are checked when the
    // test is compiled, so a change to either cannot pass unnoticed.
    static_assert(std::is_same_v<decltype(command.ArgV)::value_type, std::int16_t>);
    static_assert(EditCommand::kMaxText == 200);
}

TEST(Measure, AClickOnItTakesTheStaffOfItsBandAndABorderGoesToTheLowerStaff)
{
    for (const int staves : {2, 3}) {
        TestScore score(staves);
        score.Write("C5/1");
        const Battuta& measure = score.Measure(1);
        const GRect rect = measure.GetRect();
        // Each staff has the measure's height above its first staff on each side of its lines.
        const int band = 2 * measure.GetVU2Up() - (kStaffSpace * measure.GetStaff(0).GetLines() - kStaffSpace);
        // Each height from the bottom to the top is tried. Counting down from the top, the
        // quotient reaches the next whole number exactly at a border, which is why a border
        // belongs to the lower staff.
        for (int y = rect.bottom; y <= rect.top; ++y)
            ASSERT_EQ(measure.GetStaffAt(y), (measure.GetPos().y + measure.GetVU2Up() - y) / band)
                << staves << " " << y;
    }
}

}  // namespace
}  // namespace partora
