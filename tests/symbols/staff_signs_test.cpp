// What every staff carries at the start of a measure and at its end, as drawn: clefs, key signatures, the header
// that shows them, bar lines, and the accidentals that keys and notes draw.
#include "core/graphics/glyphs.h"
#include "support/score/recording_device.h"
#include "support/score/test_score.h"
#include "symbols/alteraz_composta.h"
#include "symbols/armatura_chiave.h"
#include "symbols/barra.h"
#include "symbols/chiave.h"
#include "symbols/intestazione.h"
#include "symbols/nota.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace partora {
namespace {

// One row gives the glyph code expected for a clef kind at each size. The clef tests that loop
// over these rows look the codes up in FontSlot::Music, so the codes mean nothing in another font.
struct ClefRow {
    Kind kind;
    GlyphCode normal;
    GlyphCode small;
};

// Kinds may share glyphs: CTenore, CContralto, CMezzoSoprano, CSoprano and CVuota all have 66 and
// 192, and CBasso and CBaritono both have 63 and 193. A code therefore doesn't identify a kind,
// and rules that hold for one kind must test the kind itself.
constexpr ClefRow kClefRows[] = {
    {Kind::CViolino, 38, 194},   {Kind::CViolino8, 86, 195},  {Kind::CViolino8Sopra, 69, 159},
    {Kind::CBasso, 63, 193},     {Kind::CBasso8, 203, 204},   {Kind::CBasso8Sopra, 140, 168},
    {Kind::CBassoOld, 130, 160}, {Kind::CBaritono, 63, 193},  {Kind::CTenore, 66, 192},
    {Kind::CTenore8, 81, 33},    {Kind::CContralto, 66, 192}, {Kind::CMezzoSoprano, 66, 192},
    {Kind::CSoprano, 66, 192},   {Kind::CPercusBox, 135, 34}, {Kind::CPercus2Lines, 131, 161},
    {Kind::CTab, 139, 212},      {Kind::CVuota, 66, 192},
};

// The expected room is computed from the metrics of the glyph in the row, so a change in the
// font's metrics moves both sides together, while a wrong glyph code shows up as a mismatch.
TEST(Clef, EachSizeTakesTheRoomOfItsOwnGlyphAndDrawsItInItsColour)
{
    TestScore score;
    for (const ClefRow& row : kClefRows) {
        const Kind kind = row.kind;
        for (const bool isSmall : {false, true}) {
            Chiave clef(kind, isSmall);
            clef.SetColor(Color::Blue);
            const GlyphCode code = isSmall ? row.small : row.normal;
            Extents room = GetMetrics(Glyph{code, FontSlot::Music}).GetExtents();
            // The normal CBasso is the one exception to the glyph's own extents: it claims 5 units
            // less below. CBaritono draws the same glyph 63 and keeps the full room, as does the
            // small CBasso, so the test is on kind and size, not on the code.
            if (kind == Kind::CBasso && !isSmall)
                room.down -= 5;
            // A lambda, because gtest evaluates the streamed message only when a check fails;
            // passing checks don't build the string.
            const auto what = [&] { return std::to_string(ToInt(kind)) + (isSmall ? " small" : " normal"); };
            EXPECT_EQ(clef.GetVU2Up(), room.up) << what();
            EXPECT_EQ(clef.GetVU2Dwn(), room.down) << what();
            EXPECT_EQ(clef.GetVU2Lft(), room.left) << what();
            EXPECT_EQ(clef.GetVU2Rgt(), room.right) << what();

            clef.PlaceOnStaff({100, 50});
            // Draw takes no device argument, so the recorder has to exist before the call to catch
            // what is drawn.
            RecordingDevice device;
            clef.Draw();
            // CVuota has the extents of glyph 66 or 192, checked above, yet puts nothing on the
            // device. The loop goes on here because there is no glyph to index and no drawing
            // colour to compare.
            if (kind == Kind::CVuota) {
                EXPECT_TRUE(device.glyphs.empty()) << "the empty clef only takes room";
                continue;
            }
            // An ASSERT rather than an EXPECT: the next lines read element 0, which would be out
            // of bounds on an empty list.
            ASSERT_EQ(device.glyphs.size(), 1U) << what();
            EXPECT_EQ(device.glyphs[0].code, code) << what();
            EXPECT_EQ(device.glyphs[0].point, clef.GetPos()) << what();
            EXPECT_EQ(device.color, Color::Blue) << what();
        }
    }
}

// The extents must follow SetClef and SetSmall without a redraw or a placement in between. A clef
// that kept the room of its earlier shape or size would fail at the step named in the message.
TEST(Clef, TakesTheRoomOfTheShapeAndSizeThatAReaderOrACommandGivesItAtOnce)
{
    TestScore score;
    for (const ClefRow& row : kClefRows) {
        // The size is read from the clef at the time of the call, so the one lambda serves each
        // step; the row supplies the shape.
        const auto expectRoom = [&row](const Chiave& clef, const char* step) {
            Extents room = GetMetrics(Glyph{clef.IsSmall() ? row.small : row.normal, FontSlot::Music}).GetExtents();
            if (row.kind == Kind::CBasso && !clef.IsSmall())
                room.down -= 5;
            const std::string what = std::to_string(ToInt(row.kind)) + " " + step;
            EXPECT_EQ(clef.GetVU2Up(), room.up) << what;
            EXPECT_EQ(clef.GetVU2Dwn(), room.down) << what;
            EXPECT_EQ(clef.GetVU2Lft(), room.left) << what;
            EXPECT_EQ(clef.GetVU2Rgt(), room.right) << what;
        };
        // The clef starts as a different kind from the row's, so that SetClef always has a change
        // to make. CTab is the usual start, and the CTab row starts from CViolino instead.
        Chiave clef(row.kind == Kind::CTab ? Kind::CViolino : Kind::CTab, true);
        clef.SetClef(row.kind);
        expectRoom(clef, "made small as another clef");
        clef.SetSmall(false);
        expectRoom(clef, "made normal");
        clef.SetSmall(true);
        expectRoom(clef, "made small again");
    }
}

// The user's displacement changes GetCurOffset but not the point at which a clef is drawn.
// Accidentals differ: their pen includes that offset.
TEST(Clef, IsDrawnWhereItStandsWhateverTheUserMovedItAndShowsItsHighlight)
{
    TestScore score;
    Chiave clef(Kind::CBasso);
    RecordingDevice device;
    clef.Draw();
    ASSERT_EQ(device.glyphs.size(), 1U);
    EXPECT_EQ(device.glyphs[0].point, (GPoint{0, 0})) << "never placed, it stands at the origin";

    clef.PlaceOnStaff({40, 20});
    *clef.Displacements() = {.dx = 2, .dy = 1};
    // Proves that the displacement registered. Without this, the check on the drawn point would
    // also pass if the move had been lost.
    ASSERT_NE(clef.GetCurOffset(), (GPoint{0, 0}));
    device.glyphs.clear();
    clef.Draw();
    ASSERT_EQ(device.glyphs.size(), 1U);
    // The clef was placed at y 20 and is lifted by 3 units for each step of its clef line: 20 + 18
    // = 38, which is six steps. The displacement of 2 and 1 adds nothing to either coordinate.
    EXPECT_EQ(device.glyphs[0].point, (GPoint{40, 38}));

    // The recorder still holds the colour of the last drawing, so it is reset to make sure that
    // the colour found next was set by Highlight.
    device.color = Color::Black;
    clef.Highlight();
    EXPECT_EQ(device.color, kHighlightColor);
    EXPECT_TRUE(device.outlines.empty()) << "a clef is not outlined as a space is";
    clef.Unhighlight();
    EXPECT_EQ(device.color, clef.GetColor());
}

// Both the two-argument SetPos and PlaceOnStaff add the clef's own lift to the y they are given,
// with or without a reference symbol. The lift depends on the kind, so the expectations are built
// from GetClefLine instead of fixed numbers.
TEST(Clef, SetAtAnOffsetFromAnotherSymbolOrFromNoneIsLiftedOntoItsLine)
{
    TestScore score;
    Chiave staff(Kind::CViolino);
    // The expected points below start from exactly this position: 5 + 10 = 15 and 7 + 20 = 27. The
    // reference contributes where it stands, and the lift added afterwards is that of the clef
    // being placed.
    staff.SetPos(GPoint{5, 7});
    for (const ClefRow& row : kClefRows) {
        for (const bool isSmall : {false, true}) {
            Chiave clef(row.kind, isSmall);
            const int lift = 3 * clef.GetClefLine();
            const auto what = [&] { return std::to_string(ToInt(row.kind)) + (isSmall ? " small" : " normal"); };
            clef.SetPos(nullptr, {10, 20});
            EXPECT_EQ(clef.GetPos(), (GPoint{10, 20 + lift})) << what();
            clef.SetPos(&staff, {10, 20});
            EXPECT_EQ(clef.GetPos(), (GPoint{15, 27 + lift})) << what();
            // PlaceOnStaff also returns the lift it applied. The point is again reference plus
            // offset plus lift: 5 + 1 = 6 across and 7 + 2 = 9 before the lift.
            EXPECT_EQ(clef.PlaceOnStaff(&staff, {1, 2}), lift) << what();
            EXPECT_EQ(clef.GetPos(), (GPoint{6, 9 + lift})) << what();
            // Calling through the base class shows that the lift is reached by virtual dispatch. A
            // SetPos in Chiave that merely hid the one in Figura would pass the calls above and
            // fail here.
            Figura& figure = clef;
            figure.SetPos(nullptr, {0, 0});
            EXPECT_EQ(clef.GetPos(), (GPoint{0, lift})) << what() << " through the figure";
        }
    }
}

TEST(Clef, AsksTheJustificationForTheSameRoomInEveryLayout)
{
    TestScore score;
    for (const ClefRow& row : kClefRows) {
        const Chiave clef(row.kind);
        // Each layout slot holds its own spacing, so a value set for just one layout would be
        // caught here.
        for (const LayoutSlot slot : kLayoutSlots)
            EXPECT_EQ(clef.Spacings()[slot].automatic, 1000) << ToInt(row.kind);
        EXPECT_EQ(clef.GetColor(), kForeColor) << ToInt(row.kind);
    }
}

TEST(KeySignature, StartsAsCMajorWithNothingToDraw)
{
    TestScore score;
    const ArmaturaChiave signature;
    EXPECT_EQ(signature.GetKind(), Kind::ArmaturaChiave);
    // The number is checked besides the enumerator, because the line above would still pass if the
    // enumerator were given another value.
    EXPECT_EQ(ToInt(signature.GetKind()), 22);
    EXPECT_EQ(signature.GetTipo(), 0);
    EXPECT_EQ(signature.GetPrevious(), 0);
    EXPECT_FALSE(signature.IsSameKind());
    EXPECT_EQ(signature.CountSharps() + signature.CountFlats() + signature.CountNaturals(), 0);
    EXPECT_EQ(signature.GetColor(), kForeColor);
    EXPECT_TRUE(signature.GetPlacedSigns().empty());
}

TEST(KeySignature, DrawsItsNaturalsThenItsOwnSignsInItsColour)
{
    TestScore score;
    struct Case {
        // Keys are numbered with the sharps first: 2, 3 and 4 are that many sharps. Flats come
        // after 7, so 9 is two flats and 10 is three; 0 has no signs.
        int key;
        int previous;
        // The codes are those of the plain accidentals: 110 is a natural, 35 a sharp and 98 a
        // flat. Their order matters, since the naturals have to come before the new signs.
        std::vector<int> codes;
    };
    // Naturals appear only when the kind of sign changes. Going from 2 to 10 cancels two sharps
    // and draws three flats, five glyphs in all, while going from 2 to 4 draws four sharps and
    // cancels nothing.
    for (const auto& [key, previous, codes] : {
             Case{10, 2, {110, 110, 98, 98, 98}},  // two sharps give way to three flats
             Case{3, 9, {110, 110, 35, 35, 35}},   // two flats give way to three sharps
             Case{4, 2, {35, 35, 35, 35}},
             Case{0, 0, {}},
         }) {
        ArmaturaChiave signature(key);
        signature.SetColor(Color::Green);
        // The signs depend on the clef and on the key before, so they are worked out here first,
        // then placed, then drawn.
        signature.UpdateAlterazioni(Kind::CViolino, previous);
        signature.PlaceOnStaff({0, 0});
        RecordingDevice device;
        signature.Draw();
        EXPECT_EQ(device.Codes(), codes) << key << " after " << previous;
        // An empty signature draws nothing, so the recorder has no drawing colour to compare.
        if (!codes.empty()) {
            EXPECT_EQ(device.color, Color::Green) << key << " after " << previous;
        }
        // The height doesn't depend on the signs: the empty key 0 reports the same 40 above and 0
        // below as a key with five glyphs.
        EXPECT_EQ(signature.GetVU2Up(), 40) << key;
        EXPECT_EQ(signature.GetVU2Dwn(), 0) << key;
    }
}

TEST(KeySignature, IsHighlightedByItsOutlineAsASpaceIs)
{
    TestScore score;
    ArmaturaChiave signature(2);
    signature.SetColor(Color::Green);
    // The previous key equals the signature's own, so there are no naturals to cancel.
    signature.UpdateAlterazioni(Kind::CViolino, 2);
    signature.PlaceOnStaff({50, 20});
    RecordingDevice device;
    signature.Highlight();
    EXPECT_TRUE(device.glyphs.empty()) << "its sharps are not drawn again";
    ASSERT_EQ(device.outlines.size(), 1U);
    EXPECT_EQ(device.outlines[0].rect, signature.GetRect());
    EXPECT_EQ(device.outlines[0].color, kHighlightColor);
    signature.Unhighlight();
    // The recorder isn't cleared between the two calls, so the count goes from one to two.
    // Unhighlight draws the same rectangle again in the signature's own colour, and the highlight
    // must not have altered that colour.
    ASSERT_EQ(device.outlines.size(), 2U);
    EXPECT_EQ(device.outlines[1].rect, signature.GetRect());
    EXPECT_EQ(device.outlines[1].color, Color::Green);
    EXPECT_EQ(signature.GetColor(), Color::Green);
}

// A clef or key change in mid-measure can carry signs and texts of its own. The test fixes the
// order of drawing, carried items first, and the colour left on the device after the change's own
// glyphs.
TEST(ClefAndKeyChange, DrawWhatTheyCarryThenTheirOwnGlyphs)
{
    TestScore score;
    const ClefAndKeyChange changes = WriteChangesCarryingSigns(score);
    Figura& clef = changes.clef;
    Figura& key = changes.key;
    // The positions read below are the result of the layout, so the score is redrawn after the
    // changes are written.
    score.editor.Redraw();
    for (Figura* figure : {&clef, &key}) {
        const Indicazione* breath = figure->GetSign(SignSlot::Breath);
        ASSERT_NE(breath, nullptr);
        // Heights are compared with the header of the first staff, which makes 33 independent of
        // where the staff stands on the page.
        EXPECT_EQ(breath->GetPos().y - score.Measure(1).GetIntestazione(0).GetPos().y, 33) << ToInt(figure->GetKind());
        EXPECT_EQ(figure->GetAttachedFor(MakeCommand(Cmd::Breath)), breath) << "the log finds it there";
        RecordingDevice device;
        figure->Draw();
        // The glasses are recorded among the texts and not among the glyphs, so their code is
        // turned into a string of one character to match.
        const std::string glasses(1, static_cast<char>(glyph::kGlasses.code));
        EXPECT_THAT(device.texts, testing::ElementsAre(glasses, "dolce", "take a breath")) << ToInt(figure->GetKind());
        // What it carries, the breath mark last, then its own glyphs.
        const std::vector<int> drawn =
            figure == &clef ? std::vector<int>{glyph::kBreath.code, glyph::kSmallBassClef.code}
                            : std::vector<int>{glyph::kBreath.code, glyph::kSharp.code, glyph::kSharp.code};
        EXPECT_EQ(device.Codes(), drawn) << ToInt(figure->GetKind());
        EXPECT_EQ(device.color, figure->GetColor()) << ToInt(figure->GetKind());
    }
}

// A header learns the key before it from the context passed to Update. With a context of two
// sharps, a header in three flats gets two naturals; with no context, the same header must drop
// them again.
TEST(MeasureHeader, CancelsAKeyOnlyAfterAMeasureOfTheOtherKind)
{
    TestScore score;
    Intestazione header;
    header.SetTipoArmatura(10);
    StaffContext sharps;
    sharps.key = 2;
    header.Update(LineKind::Inside, sharps);
    EXPECT_FALSE(header.GetArmatura().IsSameKind());
    EXPECT_EQ(header.GetArmatura().GetPrevious(), 2);
    EXPECT_EQ(header.GetArmatura().CountNaturals(), 2);
    EXPECT_EQ(header.GetExtents().up, 36);
    EXPECT_EQ(header.GetExtents().down, 12);
    EXPECT_EQ(header.GetExtents().left, 0);

    // The first measure of a part follows nothing: it shows its own key whole, and cancels nothing from before.
    header.Update(LineKind::PartStart, std::nullopt);
    // The same header is used again on purpose: the previous key of 2 and its two naturals, left
    // by the first Update, must not survive the second.
    EXPECT_TRUE(header.GetArmatura().IsSameKind());
    EXPECT_EQ(header.GetArmatura().CountNaturals(), 0);
    EXPECT_EQ(header.GetArmatura().GetVU2Lft(), 5);
    EXPECT_EQ(header.GetArmatura().GetVU2Rgt(), 24);
    Intestazione fresh;
    fresh.SetTipoArmatura(3);
    fresh.Update(LineKind::PartStart, std::nullopt);
    // Width is the room on the left plus the room on the right. Three sharps come to 29, the same
    // 5 and 24 that the three flats gave above.
    EXPECT_EQ(fresh.GetArmatura().GetWidth(), 5 + 24);

    EditCommand other = MakeCommand(Cmd::Sharp);
    EXPECT_EQ(fresh.SymCommand(other), CommandResult::Unknown) << "not a header's command";
}

TEST(MeasureHeader, DrawsItsClefThenItsKeyThenItsMeter)
{
    TestScore score;
    score.Write("C4/1 | C4/1");
    ASSERT_TRUE(score.Apply(Cmd::FirstKey + 9, score.Measure(1)));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TimeSignature, {}, "3/4"), score.Measure(2)));
    score.editor.Redraw();
    Intestazione& first = score.Measure(1).GetIntestazione(0);
    // The meter is first drawn alone to learn its numeral codes, so the test need not know how 3/4
    // is spelled in glyphs. The codes are copied before the second recorder is made for the whole
    // header.
    RecordingDevice meter;
    first.GetTempo().Draw();
    // With no numerals recorded, the expected list would end after the key, and the comparison
    // would pass for a header that drew no meter.
    ASSERT_FALSE(meter.glyphs.empty());
    // The start of the expected list: 38 is the normal CViolino glyph, and the two 98s are the
    // flats of key 9.
    std::vector<int> codes{38, 98, 98};
    const std::vector<int> numerals = meter.Codes();
    codes.insert(codes.end(), numerals.begin(), numerals.end());
    RecordingDevice device;
    first.Draw();
    EXPECT_EQ(device.Codes(), codes);

    // Neither clef nor key shows inside the line: the new meter stands a gap after the header's start.
    Intestazione& second = score.Measure(2).GetIntestazione(0);
    ASSERT_FALSE(second.ShowsClef() || second.ShowsKey());
    ASSERT_TRUE(second.ShowsTime());
    EXPECT_EQ(second.GetTempo().GetPos() - second.GetPos(), (GPoint{10, 0}));
    // The header reaches as far as its last visible part: the gap of 10 and then the width of the
    // meter.
    EXPECT_EQ(second.GetVU2Rgt(), second.GetTempo().GetWidth() + 10);
}

// What counts is the clef in force when the previous measure ends, not the one in its header. A
// change in mid-measure can therefore make a header show a clef equal to that of the header
// before.
TEST(MeasureHeader, ShowsTheClefWhereItDiffersFromTheClefInForceAtTheEndOfTheMeasureBefore)
{
    TestScore score;
    score.Write("C5/2 C5 | C5/1 | C5/1");
    ASSERT_TRUE(score.Apply(Cmd::FirstClef + 3, score.Measure(3)));
    // The first measure turns to the bass clef after its first half.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Space, {{kArgReference, score.Figure(1, 0).GetSeqNumber()},
                                                     {kArgSpaceCode, static_cast<int>(Cmd::FirstClef + 3)}}),
                            score.Measure(1)));
    // Confirms that the command put a bass clef after the first half note; without it, the second
    // header would have no reason to show its treble clef.
    ASSERT_EQ(score.Figure(1, 1).GetKind(), Kind::CBasso);
    score.editor.Redraw();
    const Intestazione& second = score.Measure(2).GetIntestazione(0);
    ASSERT_EQ(second.GetChiave().GetKind(), Kind::CViolino);
    EXPECT_TRUE(second.ShowsClef()) << "back to the treble clef, though the header before holds one too";
    EXPECT_FALSE(second.ShowsKey());
    const Intestazione& third = score.Measure(3).GetIntestazione(0);
    // The second measure holds no clef change, so its treble header is still in force at its end,
    // and the bass clef of the third measure differs from it.
    EXPECT_TRUE(third.ShowsClef()) << "a bass clef after a treble header";
}

// The room is measured from the bar's position to the right, with nothing on the left. Strokes
// give fixed widths, 3 for BDoppia and 5 for BFinale, and dots give the width of their glyph.
TEST(BarLine, IsAsWideAsItsStrokesAndDotsAndStartsAtItsPosition)
{
    TestScore score;
    const int start = GetMetrics(glyph::kStartRepeatDots).right;
    const int end = GetMetrics(glyph::kEndRepeatDots).right;
    ASSERT_EQ(glyph::kStartRepeatDots.code, 236);
    ASSERT_EQ(glyph::kEndRepeatDots.code, 145);
    struct Case {
        Barra bar;
        int right;
    };
    // BInizioFine has dots on both sides and so takes the sum of both widths. The repeat sign on a
    // BSingola adds no width.
    const Case cases[] = {
        {BSingola(), 0},   {BSingola(true), 0},          {BDoppia(), 3},     {BFinale(), 5}, {BInizioRit(), start},
        {BFineRit(), end}, {BInizioFine(), start + end}, {BInvisibile(), 0},
    };
    for (const auto& [bar, right] : cases) {
        EXPECT_EQ(bar.GetVU2Rgt(), right) << ToInt(bar.GetKind());
        EXPECT_EQ(bar.GetVU2Lft(), 0) << ToInt(bar.GetKind());
        EXPECT_EQ(bar.GetStaffLines(), 5) << ToInt(bar.GetKind());
    }
}

TEST(BarLine, TakesItsHeightFromTheLinesOfItsStaff)
{
    TestScore score;
    struct Case {
        int lines;
        int up;
        int down;
    };
    // Staff lines are 6 units apart, so from two lines up the height is 6 for each space: two
    // lines run from 6 to 12 above the position, and eight run from 12 below to 30 above, 42 in
    // all. One line has no space to span, and its bar is as tall as that of five lines.
    for (const auto& [lines, up, down] : {Case{1, 24, 0}, Case{2, 12, -6}, Case{3, 18, -6}, Case{4, 18, 0},
                                          Case{5, 24, 0}, Case{6, 24, 6}, Case{7, 30, 6}, Case{8, 30, 12}}) {
        Barra bar(Kind::BFinale);
        bar.SetStaffLines(lines);
        EXPECT_EQ(bar.GetVU2Up(), up) << lines << " lines";
        EXPECT_EQ(bar.GetVU2Dwn(), down) << lines << " lines";
        // Extensions add to the height given by the lines. The first value goes up, the second
        // goes down, and the part stretch lengthens only the lower end: five lines give 24 + 6 =
        // 30 above and 0 + 2 + 30 = 32 below.
        bar.SetExtent(6, 2);
        bar.SetPartStretch(30);
        EXPECT_EQ(bar.GetVU2Up(), up + 6) << lines << " lines";
        EXPECT_EQ(bar.GetVU2Dwn(), down + 32) << lines << " lines";
    }
}

TEST(BarLine, IsDrawnInItsColourAndTheSingleOneInItsLineType)
{
    TestScore score;
    for (const LineStyle style : {LineStyle::Solid, LineStyle::Dashed, LineStyle::Dotted}) {
        // Argument 0 of the command carries the line style. FromCommand returns an optional, which
        // is checked before it is read.
        const std::optional<Barra> single =
            Barra::FromCommand(MakeCommand(Cmd::SingleBar, {{0, static_cast<int>(style)}}));
        ASSERT_TRUE(single);
        Barra bar = *single;
        bar.SetColor(Color::Green);
        bar.SetPos({20, 10});
        RecordingDevice device;
        bar.Draw();
        // Comparing the whole list also shows that a single bar sets its line style exactly once.
        EXPECT_EQ(device.lineStyles, std::vector{style}) << static_cast<int>(style);
        EXPECT_EQ(device.color, Color::Green) << static_cast<int>(style);
    }
    // Any other bar line is drawn and answers as continuous, even when it was made with a style.
    Barra final(Kind::BFinale, LineStyle::Dashed);
    final.SetColor(Color::Green);
    RecordingDevice device;
    final.Draw();
    EXPECT_EQ(device.lineStyles, std::vector{LineStyle::Solid});
    EXPECT_EQ(final.GetLineType(), LineStyle::Solid);
    EXPECT_EQ(device.color, Color::Green);
}

TEST(BarLine, EachMeasureCommandMakesItsClass)
{
    TestScore score;
    struct Case {
        int command;
        Kind kind;
        // Tells command 90 from command 82: both make a BSingola, but only 90 gives it the repeat
        // sign.
        bool repeatSign;
    };
    for (const auto& [command, kind, repeatSign] : {
             Case{82, Kind::BSingola, false},
             Case{83, Kind::BDoppia, false},
             Case{84, Kind::BInizioRit, false},
             Case{85, Kind::BFineRit, false},
             Case{86, Kind::BInizioFine, false},
             Case{87, Kind::BFinale, false},
             Case{88, Kind::BInvisibile, false},
             Case{90, Kind::BSingola, true},
         }) {
        const std::optional<Barra> bar = Barra::FromCommand(MakeCommand(static_cast<Cmd>(command)));
        ASSERT_TRUE(bar) << command;
        EXPECT_EQ(bar->GetKind(), kind) << command;
        EXPECT_EQ(bar->HasRepeatSign(), repeatSign) << command;
        // These commands carry no style argument, and a bar made without one is solid.
        EXPECT_EQ(bar->GetLineType(), LineStyle::Solid) << command;
    }
    // 89 lies between two accepted commands and still makes no bar, so the accepted numbers can't
    // be treated as one unbroken range. 81 is just below the first.
    EXPECT_FALSE(Barra::FromCommand(MakeCommand(static_cast<Cmd>(89))));
    EXPECT_FALSE(Barra::FromCommand(MakeCommand(static_cast<Cmd>(81))));
}

TEST(BarLine, DrawsItsDotsOnEveryStaffOfTheMeasure)
{
    TestScore score(2);
    score.Write("C4/1");
    Battuta& measure = score.Measure(1);
    measure.ChangeBarra(Barra(Kind::BInizioFine));
    score.editor.Redraw();
    RecordingDevice device;
    measure.Draw();
    const auto start = device.GlyphsOf(glyph::kStartRepeatDots);
    const auto end = device.GlyphsOf(glyph::kEndRepeatDots);
    ASSERT_EQ(start.size(), 2U);
    ASSERT_EQ(end.size(), 2U);
    for (int staff = 0; staff < 2; ++staff) {
        const int y = measure.GetIntestazione(staff).GetPos().y;
        // The recorder keeps a glyph's point without its reference offset. Adding the offset back
        // gives the pen position, which has to match the y of that staff's header. The recorded
        // dots are expected in staff order.
        EXPECT_EQ(end[staff].point.y + GetMetrics(glyph::kEndRepeatDots).ref.y, y) << staff;
        EXPECT_EQ(start[staff].point.y + GetMetrics(glyph::kStartRepeatDots).ref.y, y) << staff;
    }
}

TEST(Accidental, EachClassDrawsItsGlyphPlainOrInBracketsAtEitherSize)
{
    TestScore score;
    struct Case {
        Kind kind;
        int code;
        int command;
        GlyphCode plain, small, bracketed, smallBracketed;
        int semitones;
    };
    // Kind codes run from 10 to 18 and then jump to 168 and 169, while the commands run from 230
    // to 240 in an order of their own. Kinds that don't shift by whole semitones answer 0, as the
    // natural does.
    const Case cases[] = {
        {Kind::DoppioDiesis, 10, 239, 154, 93, 137, 194, 2}, {Kind::DoppioBemolle, 11, 240, 167, 96, 138, 195, -2},
        {Kind::Diesis, 12, 230, 35, 73, 131, 188, 1},        {Kind::Diesis1Q, 13, 231, 176, 186, 130, 187, 0},
        {Kind::Diesis3Q, 14, 232, 177, 187, 132, 189, 0},    {Kind::Bemolle, 15, 233, 98, 105, 134, 191, -1},
        {Kind::Bemolle1Q, 16, 234, 178, 188, 133, 190, 0},   {Kind::Bemolle3Q, 17, 235, 180, 191, 135, 192, 0},
        {Kind::Bequadro, 18, 236, 110, 222, 136, 193, 0},    {Kind::Bequadro1Q, 168, 237, 218, 220, 139, 196, 0},
        {Kind::Bequadro3Q, 169, 238, 219, 221, 140, 197, 0},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(ToInt(row.kind), row.code);
        EXPECT_EQ(Alterazione::KindOf(static_cast<Cmd>(row.command)), row.kind) << row.command;
        EXPECT_EQ(Alterazione::GetSemitones(row.kind), row.semitones) << row.code;
        for (const bool bracketed : {false, true}) {
            for (const bool small : {false, true}) {
                Alterazione accidental(row.kind, bracketed);
                accidental.SetSmall(small);
                accidental.SetColor(Color::Green);
                // Brackets change the font as well as the code. 194 is the small bracketed double
                // sharp in SmallMusic but the small CViolino in Music, so code and font must be
                // checked together.
                const Glyph glyph{bracketed ? (small ? row.smallBracketed : row.bracketed)
                                            : (small ? row.small : row.plain),
                                  bracketed ? FontSlot::SmallMusic : FontSlot::Music};
                const auto what = [&] {
                    return std::to_string(row.code) + (bracketed ? " bracketed" : "") + (small ? " small" : "");
                };
                EXPECT_EQ(accidental.GetGlyph().code, glyph.code) << what();
                EXPECT_EQ(accidental.GetGlyph().font, glyph.font) << what();
                const Extents room = GetMetrics(glyph).GetExtents();
                EXPECT_EQ(accidental.GetVU2Up(), room.up) << what();
                EXPECT_EQ(accidental.GetVU2Dwn(), room.down) << what();
                EXPECT_EQ(accidental.GetVU2Lft(), room.left) << what();
                EXPECT_EQ(accidental.GetVU2Rgt(), room.right) << what();

                // It is drawn where it stands, moved as far as the user moved it.
                accidental.SetPos({60, 30});
                *accidental.Displacements() = {.dx = 1, .dy = -1};
                // The pen stands at the position plus the user's displacement plus the glyph's
                // reference offset.
                const GPoint pen = GPoint{60, 30} + accidental.GetCurOffset() + GetMetrics(glyph).ref;
                RecordingDevice device;
                accidental.Draw();
                EXPECT_EQ(device.color, Color::Green) << what();
                // Bracketed accidentals are drawn as text and plain ones as glyphs, and the
                // recorder keeps them in separate lists. A text pen already includes the reference
                // offset; a glyph's point doesn't, so it is added before comparing.
                if (bracketed) {
                    ASSERT_EQ(device.texts.size(), 1U) << what();
                    EXPECT_EQ(device.texts[0], std::string(1, static_cast<char>(glyph.code))) << what();
                    EXPECT_EQ(device.textPens[0], pen) << what();
                } else {
                    ASSERT_EQ(device.glyphs.size(), 1U) << what();
                    EXPECT_EQ(device.glyphs[0].code, glyph.code) << what();
                    EXPECT_EQ(device.glyphs[0].point + GetMetrics(glyph).ref, pen) << what();
                }
            }
        }
    }
    Alterazione original(Kind::Bemolle1Q, true);
    original.SetSmall(true);
    original.SetColor(Color::Green);
    // A copy must keep kind, brackets, size and colour. Code 190 appears only if brackets and
    // small size were both carried over.
    const Alterazione copy = original;
    EXPECT_EQ(copy.GetKind(), Kind::Bemolle1Q);
    EXPECT_TRUE(copy.IsBracketed());
    EXPECT_EQ(copy.GetGlyph().code, 190) << "small and bracketed";
    EXPECT_EQ(copy.GetColor(), Color::Green);

    // The numbers just outside 230 to 240 name no accidental.
    EXPECT_FALSE(Alterazione::KindOf(static_cast<Cmd>(229)));
    EXPECT_FALSE(Alterazione::KindOf(static_cast<Cmd>(241)));
}

TEST(Accidental, LogsItsPlaceAmongTheAccidentalsOfItsNote)
{
    TestScore score;
    score.Write("C5/1");
    Nota& note = score.Note(1, 0);
    const Alterazione loose(Kind::Diesis, true);
    EditCommand untouched{Cmd::Delete, SelectionType::Symbol, SelObjType::Symbol};
    loose.FillLogEntry(untouched);
    EXPECT_EQ(untouched.ArgV[kArgKind], 0) << "one that belongs to no note logs nothing";
    EXPECT_EQ(untouched.Path1.accidentalCount, 0);

    AlterazComposta& group = note.GetAlterazComposta();
    ASSERT_TRUE(group.AddAlterazione(Kind::Diesis, 0));
    // Positions count from 1, so the flat is number 2. The last argument comes back as
    // kArgSubVariant in the log entry, where 1 stands for brackets.
    ASSERT_TRUE(group.AddAlterazione(Kind::Bemolle, 1));
    Alterazione& flat = *group.GetAlterazione(2);
    flat.SetColor(Color::Green);
    for (const Cmd id : {Cmd::Delete, Cmd::Flat}) {
        EditCommand entry{id, SelectionType::Symbol, SelObjType::Symbol};
        // Both accidentals write to the same entry, the flat last, so the entry must end up
        // describing the flat. Nothing of the sharp may remain in the slot, colour or kind.
        group.GetAlterazione(1)->FillLogEntry(entry);
        flat.FillLogEntry(entry);
        EXPECT_EQ(entry.Path1.accidentalSlot, 2);
        EXPECT_EQ(entry.Path1.accidentalCount, 2);
        EXPECT_EQ(group.GetLastAdded(), 2);
        // The path names the accidental itself, 15 for a flat, only when the command deletes it.
        // For the command that adds one, the symbol stays 0, and the kind is found in the
        // arguments.
        EXPECT_EQ(entry.Path1.symbol, id == Cmd::Delete ? 15 : 0);
        EXPECT_EQ(entry.ArgV[kArgColor], static_cast<int>(Color::Green));
        EXPECT_EQ(entry.ArgV[kArgSubVariant], 1);
        EXPECT_EQ(entry.ArgV[kArgKind], 15);
    }
}

TEST(Accidental, ComesBackFromTheLogWithItsBracketsAndItsPlace)
{
    TestScore score;
    score.Write("C5/1");
    Nota& note = score.Note(1, 0);
    Options().bracketAccidentals = true;
    EditCommand replayed = MakeCommand(Cmd::Sharp);
    // Marks the command as coming from the log. The brackets are then taken from kArgSubVariant
    // instead of from the option, which is turned on here so that the two disagree.
    replayed.IsUndo = true;
    replayed.ArgV[kArgSubVariant] = 0;
    ASSERT_TRUE(score.Apply(replayed, note));
    EXPECT_FALSE(note.GetAlterazComposta().GetAlterazione(1)->IsBracketed()) << "the log's choice, not the toggle's";
    ASSERT_TRUE(score.Apply(Cmd::Flat, note));
    EXPECT_TRUE(note.GetAlterazComposta().GetAlterazione(2)->IsBracketed()) << "as the toggle stands";

    // A flat that stood first of two comes back first, before the sharp that is there now.
    Options().bracketAccidentals = false;
    AlterazComposta& accidentals = note.GetAlterazComposta();
    // Removes the bracketed flat, leaving the sharp alone in place 1, so that the replayed flat
    // has something to push aside.
    ASSERT_TRUE(accidentals.DeleteSym(*accidentals.GetAlterazione(2)));
    EditCommand flat = MakeCommand(Cmd::Flat);
    flat.IsUndo = true;
    flat.ArgV[kArgSubVariant] = 1;
    flat.Path1 = Partitura::Select(note).path;
    // The slot is the place where the flat stood, and the count of 2 includes the flat itself,
    // though the note holds one accidental at this moment.
    flat.Path1.accidentalSlot = 1;
    flat.Path1.accidentalCount = 2;
    ASSERT_TRUE(score.editor.DoNetSymCmd(flat));
    const AlterazComposta& group = note.GetAlterazComposta();
    ASSERT_EQ(group.GetCount(), 2);
    EXPECT_EQ(group.GetAlterazione(1)->GetKind(), Kind::Bemolle);
    EXPECT_TRUE(group.GetAlterazione(1)->IsBracketed());
    EXPECT_EQ(group.GetAlterazione(2)->GetKind(), Kind::Diesis);
    // The last one added is the flat in place 1, not the accidental with the highest number.
    EXPECT_EQ(group.GetLastAdded(), 1);
    EXPECT_EQ(flat.Path1.accidentalSlot, 1) << "and is logged where it stands";
}

// One staff step is 3 units and is added to y when the accidental is placed: step 4 turns 30 into
// 30 + 12 = 42.
TEST(Accidental, StandsItsStaffStepsAboveWhereItIsPlaced)
{
    Alterazione sharp(Kind::Diesis);
    EXPECT_EQ(sharp.GetStaffStep(), 0);
    sharp.SetPos({60, 30});
    EXPECT_EQ(sharp.GetPos(), (GPoint{60, 30}));
    sharp.SetStaffStep(4);
    sharp.SetPos({60, 30});
    EXPECT_EQ(sharp.GetPos(), (GPoint{60, 42}));

    Alterazione reference(Kind::Bemolle);
    reference.SetPos({20, 10});
    Alterazione copy = sharp;
    EXPECT_EQ(copy.GetStaffStep(), 4);
    copy.SetStaffStep(-2);
    // With a reference, the offset is added to its position and the step still counts: 20 + 5 = 25
    // across, and 10 + 0 - 6 = 4 for two steps down. The copy's earlier position plays no part.
    copy.SetPos(&reference, {5, 0});
    EXPECT_EQ(copy.GetPos(), (GPoint{25, 4}));
}

TEST(Accidental, TakesTheSizeOfItsNote)
{
    TestScore score;
    score.Write("C5/4 D5/4");
    Nota& note = score.Note(1, 0);
    ASSERT_TRUE(score.Apply(Cmd::Sharp, note));
    ASSERT_TRUE(score.Apply(Cmd::MakeSmall, note));
    score.editor.Redraw();
    ASSERT_TRUE(note.IsSmall());
    // 73 is the small plain sharp and 35 the normal one. The accidental is never given a command
    // itself; its size comes from the note. The score is redrawn after each size command, before
    // the glyph is read.
    EXPECT_EQ(note.GetAlterazComposta().GetAlterazione(1)->GetGlyph().code, 73);
    ASSERT_TRUE(score.Apply(Cmd::MakeNormal, note));
    score.editor.Redraw();
    EXPECT_EQ(note.GetAlterazComposta().GetAlterazione(1)->GetGlyph().code, 35);
}

}  // namespace
}  // namespace partora
