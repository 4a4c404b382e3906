// The staff signs, the attached signs and the spanners, as a reader of the printed page meets them.
#include "core/graphics/gboxes.h"
#include "core/graphics/glyphs.h"
#include "support/reported_errors.h"
#include "support/score/recording_device.h"
#include "support/score/test_score.h"
#include "symbols/abbellimento.h"
#include "symbols/alteraz_composta.h"
#include "symbols/armatura_chiave.h"
#include "symbols/barra.h"
#include "symbols/chiave.h"
#include "symbols/figure_text.h"
#include "symbols/formatting_rules.h"
#include "symbols/indicazione.h"
#include "symbols/intestazione.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "symbols/line_spanner.h"
#include "symbols/measure_signs.h"
#include "symbols/nota.h"
#include "symbols/pausa.h"
#include "symbols/spazio.h"
#include "symbols/tempo.h"
#include "symbols/value_signs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace partora {
namespace {

/// A sign's room, side by side with the room it should take.
void ExpectSameExtents(const Extents& actual, const Extents& expected, Kind kind)
{
    // The four sides are compared separately so that a failure names the side that differs. The
    // kind's number is appended because the callers run this in loops, where the place of the
    // failure alone would not tell which row of the table was being checked.
    EXPECT_EQ(actual.up, expected.up) << ToInt(kind);
    EXPECT_EQ(actual.down, expected.down) << ToInt(kind);
    EXPECT_EQ(actual.left, expected.left) << ToInt(kind);
    EXPECT_EQ(actual.right, expected.right) << ToInt(kind);
}

// Two readers of a typed meter are checked with tables. Meter::FromText makes a meter or nothing,
// while Tempo::CheckText merely classes the form of the text. They do not agree everywhere: "4/"
// and "/4" have the Plain form, yet FromText refuses both, so passing the check does not promise a
// meter.
TEST(Meter, TakesTheFormsOfATypedTextAndNoOther)
{
    // A refused row gives just its text and a zero numerator. Aggregate initialisation then leaves
    // the denominator at 0 and the symbol false, and these are not looked at, since the loop
    // compares values only when a meter came back.
    struct Case {
        const char* text;
        int numerator;  ///< 0: refused
        int denominator;
        bool symbol;
    };
    // An octal escape takes at most three digits, so \3062 is the byte \306 followed by the
    // character 2, and \2655 is the byte \265 followed by 5. The part before \265 is what is
    // shown, the part after it what is counted: 3\3062/8\2655/8 counts as 5 over 8.
    for (const auto& [text, numerator, denominator, symbol] : {
             Case{"4/4", 4, 4, false}, Case{"c", 4, 4, true}, Case{"C", 2, 2, true}, Case{"12/16", 12, 16, false},
             Case{"12/160", 12, 16, false},  // cut to its first five characters
             Case{"4/128", 0}, Case{"0/4", 0}, Case{"4/0", 0}, Case{"4/", 0}, Case{"/4", 0}, Case{"x", 0},
             Case{"3/4/4", 0}, Case{"123/4", 0}, Case{"3\3062/8\2655/8", 5, 8, false},
             Case{"9/128\265125/128", 125, 128, false},            // the counted values may have three digits
             Case{"3\3062/8\2650/8", 0}, Case{"3 2/8\2655/8", 0},  // blanks pass the check, but are not shown
         }) {
        // Zero can mark a refusal in the table because no accepted meter has a zero numerator:
        // "0/4" is itself among the refused texts. The ASSERT stops the test when the two
        // disagree, before an empty optional could be read.
        const std::optional<Meter> meter = Meter::FromText(text);
        ASSERT_EQ(meter.has_value(), numerator != 0) << text;
        if (meter) {
            // HasValuesOf looks at the counted values, so the symbol needs a comparison of its
            // own: "c" and "4/4" both count 4 over 4 and differ in the flag alone.
            EXPECT_TRUE(meter->HasValuesOf({numerator, denominator})) << text;
            EXPECT_EQ(meter->symbol, symbol) << text;
        }
    }

    using enum Tempo::TextForm;
    struct Form {
        const char* text;
        Tempo::TextForm form;
    };
    // The byte \306 has to stand between two digits: first, last before the slash, or doubled, it
    // makes the text Invalid. A blank or a c is taken anywhere before the slash, even in front,
    // and gives Compound; after the slash it gives Invalid.
    for (const auto& [text, form] :
         {Form{"4/", Plain}, Form{"3\3062/8", Compound}, Form{"\3063/8", Invalid}, Form{"3\306/8", Invalid},
          Form{"3\306\3062/8", Invalid}, Form{"3/4/4", Invalid}, Form{"a/4", Invalid}, Form{"c", Plain},
          Form{"/4", Plain}, Form{" 3/4", Compound}, Form{"c3/4", Compound}, Form{"3C/4", Compound},
          Form{"3/ 4", Invalid}, Form{"3/4c", Invalid}})
        EXPECT_EQ(Tempo::CheckText(text), form) << text;
    // The casts pin the numbers behind the names: Compound is 2, Plain 1 and Invalid 0. Reordering
    // the enumerators would leave the table above green but fail here, which matters to a caller
    // that uses the form as a number or as a truth value.
    EXPECT_EQ(static_cast<int>(Tempo::CheckText("3\3062/8")), 2);
    EXPECT_EQ(static_cast<int>(Tempo::CheckText("5/8")), 1);
    EXPECT_EQ(static_cast<int>(Tempo::CheckText("x")), 0);
}

// Equals is not symmetric. The symbol of the object is overlooked when the argument is plain
// numerals, but a symbol asked for by the argument must be there.
TEST(Meter, CommonTimeEqualsItsNumeralsButNotTheOtherWayRound)
{
    Tempo common;
    common.SetMeter(*Meter::FromText("c"));
    EXPECT_TRUE(common.Equals(*Meter::FromText("4/4")));
    // "C" counts 2 over 2 and "c" 4 over 4, so here the values alone already make the two differ,
    // whatever is done with the symbol.
    EXPECT_FALSE(common.Equals(*Meter::FromText("C")));
    Tempo numerals;
    numerals.SetMeter(*Meter::FromText("4/4"));
    // Both sides count 4 over 4. The answer is still no, because the argument carries the symbol
    // and this signature shows numerals.
    EXPECT_FALSE(numerals.Equals(*Meter::FromText("c")));

    Tempo compound;
    compound.SetMeter(*Meter::FromText("3\3062/8\2655/8"));
    // GetNumerals returns the upper and the lower text as shown. The upper one keeps its separator
    // byte, so it is "3\3062" although the meter counts 5, and that is why the comparison with a
    // plain 5/8 fails below.
    EXPECT_EQ(compound.GetNumerals().first, "3\3062");
    EXPECT_EQ(compound.GetNumerals().second, "8");
    EXPECT_FALSE(compound.Equals(*Meter::FromText("5/8"))) << "the numerals that it shows differ";
}

// SetText parses first and replaces the meter only when the parse succeeds, so a refused text can
// be tried without saving the old meter. Equals with a text parses it too, but changes nothing.
TEST(Meter, IsSetFromATextComparedWithOneAndCopiedAsPlainNumerals)
{
    Tempo meter;
    EXPECT_TRUE(meter.SetText("3/4"));
    EXPECT_EQ(meter.GetNumeratore(), 3);
    EXPECT_EQ(meter.GetDenominatore(), 4);
    EXPECT_FALSE(meter.SetText("4/0"));
    EXPECT_FALSE(meter.SetText("x"));
    EXPECT_EQ(meter.GetMeter().ToText(), "3/4") << "a refused text changes nothing";
    EXPECT_TRUE(meter.Equals("3/4"));
    EXPECT_FALSE(meter.Equals("3/8"));
    EXPECT_FALSE(meter.Equals("x"));

    // From here on the signature shows the symbol, and the later comparisons and the second copy
    // at the end rely on that state. The checks must therefore stay in this order.
    ASSERT_TRUE(meter.SetText("c"));
    EXPECT_TRUE(meter.Equals("4/4")) << "the symbol is not compared with numerals";
    EXPECT_TRUE(meter.Equals("c"));
    EXPECT_FALSE(meter.Equals("C"));
    // Compare this with "x" above, which answers no. Here the shown part reads well but the
    // counted part "a/8" does not, and the answer is yes, which tells the caller that there is
    // nothing to change.
    EXPECT_TRUE(meter.Equals("3\3062/8\265a/8")) << "a text that is no meter leaves the signature as it is";

    Tempo compound;
    ASSERT_TRUE(compound.SetText("3\3062/8\2655/8"));
    compound.SetColor(Color::Red);
    EXPECT_TRUE(compound.Equals("3\3062/8\2655/8"));
    EXPECT_FALSE(compound.Equals("5/8"));
    Tempo copy;
    // SetTempo takes over the counted values and the symbol, but neither the compound numerals nor
    // the colour. From a red signature that shows 3 and 2 over 8 comes a plain 5 over 8 in the
    // default colour.
    copy.SetTempo(compound);
    EXPECT_EQ(copy.GetNumerals(), (std::pair<std::string, std::string>{"5", "8"})) << "plain numerals of the values";
    // A newly made Tempo supplies the default colour, so the check holds whatever that colour is.
    EXPECT_EQ(copy.GetColor(), Tempo().GetColor());
    // Differs compares what a copy would carry over. The copy shows "5" where its source shows
    // "3\3062", and yet the two do not differ, because their counted values and symbol flags
    // agree.
    EXPECT_FALSE(copy.Differs(compound));
    EXPECT_TRUE(copy.Differs(meter));
    copy.SetTempo(meter);
    EXPECT_TRUE(copy.GetMeter().symbol);
    EXPECT_FALSE(copy.Differs(meter));
}

/// A header command leaves the signature alone when its text reads as what the numerals already show.
TEST(Meter, ComparesATextWithWhatItsNumeralsShow)
{
    // Three signatures are built once and shared by the rows of the table: one with compound
    // numerals, one with the symbol and one with plain numerals. Equals leaves them unchanged, so
    // the order of the rows is free.
    Tempo compound;
    ASSERT_TRUE(compound.SetText("3\3062/8\2655/8"));
    Tempo common;
    ASSERT_TRUE(common.SetText("c"));
    Tempo plain;
    ASSERT_TRUE(plain.SetText("12/16"));
    struct Case {
        const Tempo* meter;
        const char* text;
        bool equal;
    };
    // The shown part is compared as it is written, the counted part as numbers. "04/4" counts 4
    // over 4 but would show another numeral, so it differs, while "05/8" after the separator reads
    // as 5 over 8 and is equal.
    for (const auto& [meter, text, equal] : {
             Case{&common, "4/4", true}, Case{&common, "4/04", false}, Case{&common, "04/4", false},
             Case{&common, "4/4\2654/4", true},
             Case{&plain, "12/160", true},  // read as the first five characters, as it would be set
             Case{&plain, "12/16\26512/16", true},
             Case{&compound, "3\3062/8\26505/8", true},  // the counted values are read as numbers
             Case{&compound, "3\3062/8\2655/16", false}, Case{&compound, "3\3062/08\2655/8", false},
             Case{&compound, "3\3062/8\2655/8\2655/8", true},  // a second separator: no meter, left alone
         })
        EXPECT_EQ(meter->Equals(text), equal) << text;
}

// Update receives the place of the measure and what the staff carried before it, and from these
// settles which of clef, key and meter show. The header's room then follows from that choice.
TEST(MeasureHeader, ShowsWhatItsPlaceCallsForAndWhatChanged)
{
    TestScore score;
    // A default StaffContext matches what a new header holds, so "same" means that nothing
    // changed. The other two differ from it in one field each, which keeps the cause of every
    // shown sign plain.
    const StaffContext same;
    StaffContext newKey;
    newKey.key = 3;
    StaffContext newMeter;
    newMeter.meter = *Meter::FromText("3/4");
    struct Case {
        LineKind place;
        // An empty optional means that no measure comes before, which is different from a measure
        // before with the same clef, key and meter.
        std::optional<StaffContext> previous;
        TimeDisplay display;
        bool clef, key, time;
    };
    using enum LineKind;
    using enum TimeDisplay;
    // A part start shows the three signs and a line start the clef and the key. Inside a line a
    // sign shows when it differs from the context before. The display setting touches the meter
    // alone: Hidden drops it even at the part start, Shown forces it even where nothing changed.
    for (const auto& [place, previous, display, clef, key, time] : {
             Case{PartStart, std::nullopt, Automatic, true, true, true},
             Case{PartStart, std::nullopt, Hidden, true, true, false},
             Case{Inside, same, Automatic, false, false, false},
             Case{Inside, same, Shown, false, false, true},
             Case{Inside, newKey, Automatic, false, true, false},
             Case{LineStart, same, Automatic, true, true, false},
             Case{PageStart, newMeter, Automatic, true, true, true},
         }) {
        Intestazione header;
        header.SetTimeDisplay(display);
        header.Update(place, previous);
        EXPECT_EQ(header.ShowsClef(), clef) << static_cast<int>(place);
        EXPECT_EQ(header.ShowsKey(), key) << static_cast<int>(place);
        EXPECT_EQ(header.ShowsTime(), time) << static_cast<int>(place);
        // The room is the sum of the shown signs, each with its gap: the clef's two extents plus
        // 10, the key's width plus 5, the meter's width plus 10. A hidden sign adds neither width
        // nor gap, so a header inside a line with nothing new is 0 wide.
        const int width =
            (clef ? header.GetChiave().MeasureGlyph().left + header.GetChiave().MeasureGlyph().right + 10 : 0) +
            (key ? header.GetArmatura().GetWidth() + 5 : 0) + (time ? header.GetTempo().GetWidth() + 10 : 0);
        EXPECT_EQ(header.GetVU2Rgt(), width) << static_cast<int>(place);
    }
}

// A LineKind can hold a number that none of its names has. Such a place decides nothing by itself:
// the flags from the previous Update stay, and a difference from the previous context can still
// add a sign.
TEST(MeasureHeader, APlaceOfNoKnownKindKeepsWhatWasShownAndAddsWhatChanged)
{
    TestScore score;
    StaffContext newKey;
    newKey.key = 3;
    // The two starting states are opposites: after PartStart the clef and meter are shown, after
    // Inside with no context nothing is. Running both proves that the unknown code keeps the flags
    // and does not set them to a fixed value.
    for (const LineKind before : {LineKind::PartStart, LineKind::Inside}) {
        Intestazione header;
        EXPECT_EQ(ToInt(header.GetKind()), 0) << "reached through its measure, not by kind";
        header.Update(before, std::nullopt);
        for (const int code : {1, 3, 6}) {
            header.Update(static_cast<LineKind>(code), std::nullopt);
            EXPECT_EQ(header.ShowsClef(), before == LineKind::PartStart) << code;
            EXPECT_EQ(header.ShowsTime(), before == LineKind::PartStart) << code;
        }
        // The header holds key 0 and the context before holds key 3, so the key has changed and
        // shows even though the place is not a known one. The clef keeps whatever state the first
        // Update gave it.
        header.Update(static_cast<LineKind>(1), newKey);
        EXPECT_TRUE(header.ShowsKey());
        EXPECT_EQ(header.ShowsClef(), before == LineKind::PartStart);
        // In a header that was Inside, the key is the one sign shown, so the width is exactly its
        // width plus 5. After PartStart the clef and the meter stand beside it and the header must
        // be wider.
        const int width = header.GetArmatura().GetWidth() + 5;
        if (before == LineKind::Inside)
            EXPECT_EQ(header.GetVU2Rgt(), width);
        else
            EXPECT_GT(header.GetVU2Rgt(), width);
    }
}

// SymCommand has three answers, and the difference matters to the caller: Done for a change,
// Refused for a command the header knows but that changes nothing or cannot be read, and Unknown
// for a command that is not the header's.
TEST(MeasureHeader, AnswersWhetherAClefKeyOrMeterCommandChangedIt)
{
    TestScore score;
    Battuta& measure = score.Measure(1);
    Intestazione& header = measure.GetIntestazione(0);
    // The small flag serves as a tracer. A refused command leaves the clef object alone, so it
    // stays small; a command that does change the clef puts a new one there at normal size.
    header.GetChiave().SetSmall(true);
    EXPECT_FALSE(score.Apply(Cmd::FirstClef, measure)) << "a treble clef already";
    EXPECT_TRUE(header.GetChiave().IsSmall()) << "and left as it was";
    EXPECT_TRUE(score.Apply(Cmd::FirstClef + 1, measure));
    EXPECT_EQ(header.GetChiave().GetKind(), Kind::CViolino8);
    EXPECT_FALSE(header.GetChiave().IsSmall());

    // The measure hands key and meter commands to every staff, and answers for none; the header answers.
    const auto answer = [&](EditCommand command) { return header.SymCommand(command); };
    EXPECT_EQ(answer(MakeCommand(Cmd::FirstKey)), CommandResult::Refused) << "C major already";
    // The offset from FirstKey is the number of the key, and it is stored as given: command
    // FirstKey + 24 leaves 24 in the header, not the number of the major key that has the same
    // signs.
    EXPECT_EQ(answer(MakeCommand(Cmd::FirstKey + 24)), CommandResult::Done);
    EXPECT_EQ(header.GetTipoArmatura(), 24);

    const auto meter = [](const char* text) { return MakeCommand(Cmd::TimeSignature, {}, text); };
    EXPECT_EQ(answer(meter("4/4")), CommandResult::Refused);
    // Each text is tried on the header directly and then through its measure. After each one the
    // meter must still be 4 over 4, which shows that a refusal happens before anything is written.
    for (const char* refused : {"4/0", "0/4", "4/", "4/128", "x"}) {
        EXPECT_EQ(answer(meter(refused)), CommandResult::Refused) << refused;
        EXPECT_FALSE(score.Apply(meter(refused), measure)) << refused;
        EXPECT_TRUE(header.GetMeter().HasValuesOf({4, 4})) << refused;
    }
    // The next steps depend on one another. "c" sets the symbol, "4/4" then equals it and is
    // refused, "04/4" differs as written and so replaces the symbol with numerals, after which
    // "4/4" equals what is shown and is refused again.
    EXPECT_EQ(answer(meter("c")), CommandResult::Done);
    EXPECT_TRUE(header.GetMeter().symbol);
    EXPECT_EQ(answer(meter("4/4")), CommandResult::Refused) << "the symbol is not compared with numerals";
    EXPECT_TRUE(header.GetMeter().symbol);
    EXPECT_EQ(answer(meter("04/4")), CommandResult::Done) << "what the numerals would show differs";
    EXPECT_FALSE(header.GetMeter().symbol);
    EXPECT_EQ(answer(meter("4/4")), CommandResult::Refused);
    // 122 lies just below the first clef command, 123, and 171 is no command of the header either.
    // Both must answer Unknown and not Refused, so that the caller can tell a foreign command from
    // one that had no effect.
    for (const int other : {122, 171})
        EXPECT_EQ(answer(MakeCommand(static_cast<Cmd>(other))), CommandResult::Unknown) << other;

    // Each clef command gives its own class, at normal size.
    const Kind clefs[] = {
        Kind::CViolino,  Kind::CViolino8,  Kind::CViolino8Sopra, Kind::CBasso,   Kind::CBasso8,    Kind::CBasso8Sopra,
        Kind::CBassoOld, Kind::CBaritono,  Kind::CTenore,        Kind::CTenore8, Kind::CContralto, Kind::CMezzoSoprano,
        Kind::CSoprano,  Kind::CPercusBox, Kind::CPercus2Lines,  Kind::CTab,     Kind::CVuota};
    // The clef commands run from 123 in the order of the array, so a clef's place in the array is
    // its offset from the first command. Inserting a clef in the middle of either one would shift
    // all those after it.
    int command = 123;
    for (const Kind clef : clefs) {
        // The clef is made small again before each command, so that finding it at normal size
        // afterwards proves that this command did it and not an earlier one.
        header.GetChiave().SetSmall(true);
        EXPECT_EQ(answer(MakeCommand(static_cast<Cmd>(command))), CommandResult::Done) << command;
        EXPECT_EQ(header.GetChiave().GetKind(), clef) << command;
        EXPECT_FALSE(header.GetChiave().IsSmall()) << command;
        // The increment happens here, after the second use of the same number, so both calls of a
        // round send the same command. The second finds the clef already there and is refused.
        EXPECT_EQ(answer(MakeCommand(static_cast<Cmd>(command++))), CommandResult::Refused) << "the same again";
    }
}

// A clef can be replaced by a command or by copying another header. Either way the new clef must
// not inherit the colour or the displacement of the old one, because these belonged to the sign
// that is gone.
TEST(MeasureHeader, AClefCommandOrACopyGivesANewClefInTheDefaultColourWhereTheLayoutPutsIt)
{
    TestScore score;
    // A colour and a displacement that differ from the defaults are put on the clef, so that a
    // replacement which kept the old object, or copied its look, would be noticed.
    const auto dressUp = [](Intestazione& header) {
        header.GetChiave().SetColor(Color::Red);
        *header.GetChiave().Displacements() = Displacement{4, -2};
    };
    Intestazione other;
    other.SetChiave(Chiave(Kind::CBasso));
    // The two ways of change are kept as functions of one signature, so the same checks run on
    // both. The second captures "other" by reference, which must therefore outlive the loop.
    const std::function<void(Intestazione&)> kChanges[] = {
        [](Intestazione& header) {
            EditCommand command{.CommandId = Cmd::FirstClef + 3};
            // An ASSERT leaves the function it stands in, here the lambda and not the test, and
            // for that the lambda has to return void. The checks after the call still run when it
            // fails.
            ASSERT_EQ(header.SymCommand(command), CommandResult::Done);
        },
        [&](Intestazione& header) { header.Copy(other); },
    };
    for (const auto& change : kChanges) {
        Intestazione header;
        dressUp(header);
        change(header);
        EXPECT_EQ(header.GetChiave().GetKind(), Kind::CBasso);
        EXPECT_EQ(header.GetChiave().GetColor(), kForeColor);
        EXPECT_EQ(*header.GetChiave().Displacements(), Displacement{});
    }
    // A clef command that finds the clef already there leaves it as it is.
    Intestazione same;
    // This header already has the bass clef that the command asks for. The command is refused, so
    // the red colour put on by dressUp has to survive.
    same.SetChiave(Chiave(Kind::CBasso));
    dressUp(same);
    EditCommand command{.CommandId = Cmd::FirstClef + 3};
    EXPECT_EQ(same.SymCommand(command), CommandResult::Refused);
    EXPECT_EQ(same.GetChiave().GetColor(), Color::Red);
}

// The horizontal places are built up from the left: a gap of 10, the clef, a gap of 5, the key, a
// gap of 10, the meter. Positions are taken relative to the header, so the place of the measure on
// the page does not matter.
TEST(MeasureHeader, SetsClefKeyAndMeterSideBySide)
{
    TestScore score;
    score.Write("C4/1 | C4/1 | C4/1");
    // The third command from FirstClef is the bass clef. The keys then go from two sharps to
    // three, so that the second measure has a key change and nothing else to show.
    ASSERT_TRUE(score.Apply(Cmd::FirstClef + 3, score.Measure(1)));
    ASSERT_TRUE(score.Apply(Cmd::FirstKey + 2, score.Measure(1)));
    ASSERT_TRUE(score.Apply(Cmd::FirstKey + 3, score.Measure(2)));
    score.editor.Redraw();

    // Subtracting the header's position makes the results independent of the part, the system and
    // the margins that the layout has chosen.
    const auto at = [](const Intestazione& header, const DrawObject& sign) { return sign.GetPos() - header.GetPos(); };
    Intestazione& first = score.Measure(1).GetIntestazione(0);
    const Chiave& clef = first.GetChiave();
    const ArmaturaChiave& key = first.GetArmatura();
    const Extents glyph = clef.MeasureGlyph();
    ASSERT_TRUE(first.ShowsClef() && first.ShowsKey() && first.ShowsTime());
    // A sign's position is its reference point, not its left edge, so the clef stands at the gap
    // of 10 plus its left extent. The height of 18 is the fourth line, 6 steps of 3 units above
    // the bottom one.
    EXPECT_EQ(at(first, clef), (GPoint{glyph.left + 10, 18})) << "the bass clef's line is the fourth";
    // This is where the key's room begins: the gap before the clef, the clef's two extents and the
    // gap of 5 before the key. The meter's place is counted from here as well, so an error in it
    // would show twice.
    const int keyX = glyph.left + glyph.right + 10 + 5;
    // The key is placed 6 units below the bottom line, two steps down. The single accidentals are
    // then placed from this origin, so it is not the height of any of them.
    EXPECT_EQ(at(first, key), (GPoint{keyX + key.GetVU2Lft(), -6})) << "on the step of E";
    EXPECT_EQ(at(first, first.GetTempo()), (GPoint{keyX + key.GetWidth() + 10, 0}));

    // Inside the line only the new key shows; the clef is not drawn, and ends where the header begins.
    Intestazione& second = score.Measure(2).GetIntestazione(0);
    // The hidden clef is still placed: its right extent is taken off, so that its box ends where
    // the header begins. It takes no room, and the key begins with its gap of 5 as if there were
    // no clef.
    ASSERT_FALSE(second.ShowsClef());
    ASSERT_TRUE(second.ShowsKey());
    EXPECT_EQ(at(second, second.GetChiave()), (GPoint{-glyph.right, 18}));
    EXPECT_EQ(at(second, second.GetArmatura()), (GPoint{5 + second.GetArmatura().GetVU2Lft(), -6}));
    EXPECT_EQ(second.GetVU2Rgt(), second.GetArmatura().GetWidth() + 5);
}

// A hit is tested against the boxes of the header's three signs, whether or not they are shown.
// SelectAt hands back the sign and not the header.
TEST(MeasureHeader, AnswersAHitOnItsClefKeyOrMeterShownOrNot)
{
    TestScore score;
    score.Write("C4/1 | C4/1");
    ASSERT_TRUE(score.Apply(Cmd::FirstKey + 3, score.Measure(2)));
    score.editor.Redraw();
    // The middle of a sign's box is taken because it lies inside it whatever the size of the
    // glyph, so the test does not depend on the metrics of the font.
    const auto middle = [](const DrawObject& sign) {
        const GRect box = sign.GetRect();
        return GPoint{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    };

    Intestazione& first = score.Measure(1).GetIntestazione(0);
    for (const DrawObject* sign :
         std::initializer_list<const DrawObject*>{&first.GetChiave(), &first.GetArmatura(), &first.GetTempo()})
        EXPECT_TRUE(first.IsPointIn(middle(*sign))) << ToInt(sign->GetKind());
    // The point is 2 units in from the left, within the 10 units left before the clef, and at mid
    // height. It lies inside the header's own room, so a header that tested its whole box would
    // wrongly answer yes.
    EXPECT_FALSE(first.IsPointIn(first.GetPos() + GPoint{2, 12})) << "the gap before the clef holds no sign";

    // Inside the line only the new key shows; its clef, hidden, ends where the header begins.
    Intestazione& second = score.Measure(2).GetIntestazione(0);
    ASSERT_FALSE(second.ShowsClef());
    // The hidden clef still answers at its place left of the header. A click there can therefore
    // reach the clef in force, although no clef is drawn.
    EXPECT_TRUE(second.IsPointIn(middle(second.GetChiave())));
    EXPECT_TRUE(second.IsPointIn(middle(second.GetArmatura())));

    // Chosen, it answers with the sign that was hit.
    DrawObject* found = nullptr;
    SelectionPath path;
    EXPECT_EQ(second.SelectAt(middle(second.GetChiave()), 0, found, path), 1);
    EXPECT_EQ(found, &second.GetChiave());
    // "found" still points to the clef of the other header at this moment, so the next check also
    // shows that a hit overwrites the old result.
    EXPECT_EQ(first.SelectAt(middle(first.GetTempo()), 0, found, path), 1);
    EXPECT_EQ(found, &first.GetTempo());
    // The pointer holds the meter from the hit before. Finding it null afterwards proves that a
    // miss clears it, so a caller may test the pointer as well as the returned number.
    EXPECT_EQ(first.SelectAt(first.GetPos() + GPoint{2, 12}, 0, found, path), 0);
    EXPECT_EQ(found, nullptr);
}

// The setters take over a given sign whole, and the Copy calls fill a sign that the caller owns.
// In neither direction does the caller get hold of the header's own object.
TEST(MeasureHeader, HandsOutCopiesOfItsSignsAndTakesAMeterFromAText)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    Intestazione& header = score.Measure(1).GetIntestazione(0);
    // Key 3 has three sharps. In this numbering 1 to 7 are sharps and 8 to 14 are flats, so that
    // 10 further down is three flats.
    header.SetTipoArmatura(3);
    header.GetChiave().SetColor(Color::Red);
    header.SetChiave(Chiave(Kind::CBasso));
    EXPECT_EQ(header.GetChiave().GetKind(), Kind::CBasso);
    EXPECT_EQ(header.GetChiave().GetColor(), kForeColor) << "the clef given replaces the one it had";
    // A clef that is small, coloured and displaced goes in with all three. This is the difference
    // from a clef command or a copied header, which give a clef of normal size in the default
    // colour.
    Chiave moved(Kind::CTenore, true);
    moved.SetColor(Color::Green);
    *moved.Displacements() = Displacement{1, -1};
    header.SetChiave(moved);
    EXPECT_TRUE(header.GetChiave().IsSmall());
    EXPECT_EQ(header.GetChiave().GetColor(), Color::Green);
    EXPECT_EQ(*header.GetChiave().Displacements(), (Displacement{1, -1}));
    header.SetChiave(Chiave(Kind::CBasso));
    ArmaturaChiave key;
    header.CopyArmatura(key);
    EXPECT_EQ(key.GetTipo(), 3);
    // A full copy: the layout of the one it copies, three naturals after three flats and then three sharps.
    ArmaturaChiave& own = header.GetArmatura();
    // The previous key is set by hand to three flats and marked as not of the same kind.
    // UpdateAlterazioni without arguments then lays the signs out from what was stored, so the two
    // calls are needed in this order.
    own.SetPrevious(10, false);
    own.UpdateAlterazioni();
    header.CopyArmatura(key);
    // Three naturals cancel the flats and three sharps follow, with no flat of its own. Comparing
    // the five values as one tuple makes a failure print the whole state of the copy.
    EXPECT_EQ(std::tuple(key.CountNaturals(), key.CountSharps(), key.CountFlats(), key.GetPrevious(), key.IsSameKind()),
              std::tuple(3, 3, 0, 10, false));
    const auto box = [](const Extents& room) { return std::tuple(room.up, room.down, room.left, room.right); };
    EXPECT_EQ(box(key.GetBaseExtents()), box(own.GetBaseExtents()));
    EXPECT_EQ(box(key.GetExtents()), box(own.GetExtents()));
    // Three naturals and three sharps make six placed signs. The copy holds them without having
    // been laid out itself.
    EXPECT_EQ(key.GetPlacedSigns().size(), 6U);
    // The rows build on one another. "x/4" is refused and leaves the 3 over 4 of the row before,
    // so its expected values are those of the first row and it must stay second.
    for (const auto& [text, numerator, denominator] : {std::tuple("3/4", 3, 4), {"x/4", 3, 4}, {"6/8", 6, 8}}) {
        header.SetTempoText(text);
        Tempo time;
        header.CopyTempo(time);
        EXPECT_EQ(time.GetMeter().numerator, numerator) << text;
        EXPECT_EQ(time.GetMeter().denominator, denominator) << text;
        // The copy is changed to 2 over 2 and the header is read again. Had CopyTempo handed out
        // something shared, the header would now say 2.
        time.SetMeter({.numerator = 2, .denominator = 2});
        EXPECT_EQ(header.GetMeter().numerator, numerator) << "a copy, not the header's own";
    }
}

// A header made by copying has its clef at normal size. The source must keep its small clef, and
// its key must stay on the lines of that clef, though the small glyph itself stands lower.
TEST(MeasureHeader, CopiesASmallClefAtNormalSize)
{
    TestScore score;
    score.Write("C4/1");
    ASSERT_TRUE(score.Apply(Cmd::FirstClef + 3, score.Measure(1)));
    ASSERT_TRUE(score.Apply(Cmd::FirstKey + 1, score.Measure(1)));
    Intestazione& small = score.Measure(1).GetIntestazione(0);
    small.GetChiave().SetSmall(true);

    // The small glyph stands lower, but the key keeps to the lines of a bass clef: F sharp on the fourth line.
    score.editor.Redraw();
    // One sharp is expected, since the key is FirstKey + 1. The size is asserted before the first
    // element is read.
    const auto signs = small.GetArmatura().GetPlacedSigns();
    ASSERT_EQ(signs.size(), 1U);
    // Step 6 is the fourth line from the bottom, where F stands under a bass clef. Had the key
    // followed the lower place of the small glyph, the sharp would stand lower too.
    EXPECT_EQ(signs[0].point.y - small.GetPos().y, 6 * kStaffStep);

    // The argument pairs are an index into ArgV and its value. The new measure is filled from the
    // one it is added to, which is the copy that this test is about.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::AddMeasure, {{1, 1}}), score.Measure(1)));
    // The address is compared to make sure that measure 1 is still the source. Without this check
    // the two headers could have changed places and the test would look for the small clef in the
    // wrong one.
    ASSERT_EQ(&score.Measure(1).GetIntestazione(0), &small) << "the new measure comes after it";
    const Chiave& copied = score.Measure(2).GetIntestazione(0).GetChiave();
    EXPECT_EQ(copied.GetKind(), Kind::CBasso);
    EXPECT_FALSE(copied.IsSmall());
    EXPECT_TRUE(small.GetChiave().IsSmall());
}

// A context can name a kind that is no clef. Copy then keeps the clef, including its small size,
// but still takes the key and the meter, so the three parts are accepted independently.
TEST(MeasureHeader, ACopyOfAKindThatIsNoClefKeepsTheClefButTakesKeyAndMeter)
{
    Intestazione header;
    header.SetChiave(Chiave(Kind::CBasso, true));
    // NMinima is a note value. Key 5 and 3 over 8 go with it to prove that the unusable clef does
    // not make Copy give up on the rest.
    header.Copy({Kind::NMinima, 5, *Meter::FromText("3/8")});
    EXPECT_EQ(header.GetChiave().GetKind(), Kind::CBasso);
    EXPECT_TRUE(header.GetChiave().IsSmall());
    EXPECT_EQ(header.GetTipoArmatura(), 5);
    EXPECT_TRUE(header.GetMeter().HasValuesOf({3, 8}));
    // With a real clef the old one is replaced and the small size is lost, as in a clef change by
    // command. The empty braces give a default meter.
    header.Copy({Kind::CTenore8, 0, {}});
    EXPECT_EQ(header.GetChiave().GetKind(), Kind::CTenore8);
    EXPECT_FALSE(header.GetChiave().IsSmall());
}

// A compound meter has two sides, the values that are counted and the numerals that are shown. A
// copied header takes the values alone, so 3 and 2 over 8 becomes 5 over 8 in the new measure.
TEST(MeasureHeader, ACopyCountsTheCompoundMeterButShowsItsValues)
{
    TestScore score;
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TimeSignature, {}, "3\3062/8\2655/8"), score.Measure(1)));
    ASSERT_TRUE(score.Apply(Cmd::FirstClef + 3, score.Measure(1)));
    // Meter::shown holds the part of the text before the separator \265. It must survive a clef
    // change, although the clef is replaced in the same header.
    EXPECT_EQ(score.Measure(1).GetIntestazione(0).GetMeter().shown, "3\3062/8") << "a clef change keeps it";

    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::AddMeasure, {{1, 1}}), score.Measure(1)));
    ASSERT_EQ(score.Part().GetNumBattute(), 2);
    // Both measures count 5 over 8 and have the bass clef, whichever of them is the new one. The
    // difference is looked for afterwards, in what they show.
    for (const MeasurePosition position : {1, 2}) {
        const Intestazione& header = score.Measure(position).GetIntestazione(0);
        EXPECT_TRUE(header.GetMeter().HasValuesOf({5, 8})) << position;
        EXPECT_EQ(header.GetChiave().GetKind(), Kind::CBasso) << position;
    }
    // The copy is recognised by its empty "shown" text and not by its place. The other measure is
    // then 3 minus that number: 3 - 1 is 2 and 3 - 2 is 1. If neither text were empty, the next
    // check would fail for measure 2.
    const int copied = score.Measure(1).GetIntestazione(0).GetMeter().shown.empty() ? 1 : 2;
    EXPECT_EQ(score.Measure(copied).GetIntestazione(0).GetMeter().shown, "") << "the new measure shows 5 over 8";
    EXPECT_EQ(score.Measure(3 - copied).GetIntestazione(0).GetMeter().shown, "3\3062/8");
}

// Copying a header takes its clef, key and counted meter. The time display setting, the flags of
// what is shown and the room are results of the header's own layout and stay as they were.
TEST(MeasureHeader, CopiesAnotherHeadersClefKeyAndMeterInTheDefaultColour)
{
    TestScore score;
    Intestazione other;
    other.SetChiave(Chiave(Kind::CTenore, true));
    other.SetTipoArmatura(4);
    ASSERT_TRUE(other.GetTempo().SetText("3\3062/8\2655/8"));
    other.SetTimeDisplay(TimeDisplay::Shown);
    // The source is made to show its three signs while the target shows none, so a Copy that took
    // over the flags or the width would be caught by the last two checks.
    other.Update(LineKind::PartStart, std::nullopt);

    Intestazione header;
    // The target's meter gets a colour of its own first. It has to be the default afterwards,
    // which shows that the copied signature replaces the old look and does not keep it.
    header.GetTempo().SetColor(Color::Red);
    header.Update(LineKind::Inside, std::nullopt);
    header.Copy(other);
    EXPECT_EQ(header.GetChiave().GetKind(), Kind::CTenore);
    EXPECT_FALSE(header.GetChiave().IsSmall());
    EXPECT_EQ(header.GetTipoArmatura(), 4);
    EXPECT_TRUE(header.GetMeter().HasValuesOf({5, 8}));
    EXPECT_EQ(header.GetTempo().GetNumerals(), (std::pair<std::string, std::string>{"5", "8"}));
    EXPECT_EQ(header.GetTempo().GetColor(), kForeColor) << "a copied time signature takes the default colour";
    EXPECT_EQ(header.GetTimeDisplay(), TimeDisplay::Automatic);
    EXPECT_FALSE(header.ShowsClef() || header.ShowsKey() || header.ShowsTime()) << "what it shows is its own";
    EXPECT_EQ(header.GetVU2Rgt(), 0);
}

// Placing the header places its signs in the same call. Update must come first, because it settles
// which signs show and with that the room each one takes.
TEST(MeasureHeader, PlacesItsSignsWhenItIsPlaced)
{
    TestScore score;
    Intestazione header;
    header.SetTipoArmatura(2);
    header.Update(LineKind::PartStart, std::nullopt);
    // The header's vertical room is 36 above and 12 below its origin, the bottom line of the
    // staff. On the left it asks for nothing, since the gap before the clef lies inside its room.
    EXPECT_EQ(header.GetVU2Up(), 36);
    EXPECT_EQ(header.GetVU2Dwn(), 12);
    EXPECT_EQ(header.GetVU2Lft(), 0);

    // The call goes through the base class, as by code that knows the header merely as a drawn
    // object. The places below show that the signs follow even then.
    static_cast<DrawObject&>(header).SetPos(nullptr, {100, 50});
    const Extents glyph = header.GetChiave().MeasureGlyph();
    const ArmaturaChiave& key = header.GetArmatura();
    // As in the layout of a whole score: 10 before the clef, its two extents, then 5 before the
    // key. The meter follows after the key's width and another 10.
    const int keyX = glyph.left + glyph.right + 10 + 5;
    EXPECT_EQ(header.GetPos(), (GPoint{100, 50}));
    EXPECT_EQ(header.GetChiave().GetPos().x, 100 + glyph.left + 10);
    EXPECT_EQ(key.GetPos().x, 100 + keyX + key.GetVU2Lft());
    EXPECT_EQ(header.GetTempo().GetPos(), (GPoint{100 + keyX + key.GetWidth() + 10, 50}));
}

// Hiding a sign does not reset it. It keeps the place and the accidentals of its last layout, so
// its old data can be read until it is shown again.
TEST(MeasureHeader, LeavesWhatItHidesWhereAndAsItWasLaidOutLast)
{
    TestScore score;
    Intestazione header;
    header.SetTipoArmatura(2);
    header.Update(LineKind::PartStart, std::nullopt);
    static_cast<DrawObject&>(header).SetPos(nullptr, {100, 50});
    // The place and the width are remembered while both signs are shown. They are the values
    // expected later, after the header has been moved and its key changed.
    const GPoint meter = header.GetTempo().GetPos();
    const int keyWidth = header.GetArmatura().GetWidth();

    // Inside a line with what the measure before ends with, nothing shows; the meter stays put and the key, given
    // more sharps meanwhile, keeps the signs it was last laid out with.
    header.SetTipoArmatura(4);
    // The header's own context is given as the one before it, so nothing differs and inside a line
    // nothing shows. The move to x = 300 therefore passes the meter by.
    header.Update(LineKind::Inside, header.GetContext());
    ASSERT_FALSE(header.ShowsKey() || header.ShowsTime());
    static_cast<DrawObject&>(header).SetPos(nullptr, {300, 50});
    EXPECT_EQ(header.GetTempo().GetPos(), meter);
    EXPECT_EQ(header.GetArmatura().GetWidth(), keyWidth);
    // The key is already 4, but its laid-out signs are still the two sharps of the last layout.
    // CountSharps answers for the layout and not for the stored key.
    EXPECT_EQ(header.GetArmatura().CountSharps(), 2);

    // Shown again, both follow.
    header.Update(LineKind::LineStart, header.GetContext());
    // A line start shows the key, so Update lays it out again, and the four sharps and their
    // greater width appear without a separate call.
    EXPECT_EQ(header.GetArmatura().CountSharps(), 4);
    EXPECT_GT(header.GetArmatura().GetWidth(), keyWidth);
}

TEST(KeySignature, LaysOutMinorKeysAsTheirMajorAndCMajorAsNothing)
{
    // "left" and "right" are the room expected on either side and "naturals" the signs that cancel
    // the key before. The key and the previous key use the same numbering.
    struct Case {
        int key;
        int previous;
        int left, right, naturals;
    };
    // After a key of its own kind the room is 8 units a sign: 24 modulo 15 is 9, two flats, so 16.
    // With naturals in front it ends where the last sign stands: two naturals and three flats are
    // five signs, the last of them at 32.
    for (const auto& [key, previous, left, right, naturals] : {
             Case{0, 0, 0, 0, 0}, Case{24, 24, 5, 16, 0},  // G minor: two flats
             Case{4, 2, 5, 32, 0}, Case{0, 3, 0, 0, 0},    // sharps to fewer sharps, or to C major
             Case{10, 2, 5, 32, 2}, Case{2, 9, 5, 24, 2},  // flats and sharps cancel each other
             Case{45, 45, 0, 0, 0},                        // stored as it is, drawn modulo 15
         }) {
        ArmaturaChiave signature(key);
        signature.UpdateAlterazioni(Kind::CViolino, previous);
        // The stored number is returned unchanged, even for 45, which draws like C major. Reducing
        // it on the way in would lose the difference between a minor key and its major.
        EXPECT_EQ(signature.GetTipo(), key);
        EXPECT_EQ(signature.GetBaseExtents().left, left) << key << " after " << previous;
        EXPECT_EQ(signature.GetBaseExtents().right, right) << key << " after " << previous;
        EXPECT_EQ(signature.CountNaturals(), naturals) << key << " after " << previous;
    }
}

TEST(Meter, IsNotDrawnBeforeItsHeaderHasPlacedIt)
{
    TestScore score;
    // Draw takes no device as an argument. It reaches this one because the recording device exists
    // at that moment, which is why these tests build it before they draw.
    RecordingDevice device;
    Tempo meter;
    meter.SetMeter(*Meter::FromText("3/4"));
    meter.Draw();
    EXPECT_TRUE(device.glyphs.empty());
    // The place (10, 0) has a zero height and still counts as placed; it is the pair (0, 0) that
    // stands for a sign without a place. The two glyphs are the digits 3 and 4.
    meter.SetPos({10, 0});
    meter.Draw();
    EXPECT_EQ(device.glyphs.size(), 2U);
}

// The wider numeral sets the room and stays at the left edge, and the narrower one is moved in by
// half the difference. With "12/8" the 12 stands at 100 and the 8 at 100 plus half of what the 12
// is wider.
TEST(Meter, CentresItsNarrowerNumeralOverTheWiderAndIsTenWideAsASymbol)
{
    TestScore score;
    for (const char* text : {"12/8", "3/16", "4/4", "3\3062/8\2655/8"}) {
        Tempo meter;
        meter.SetMeter(*Meter::FromText(text));
        meter.SetPos({100, 50});
        RecordingDevice device;
        meter.Draw();
        const int upper = meter.GetNumerator().GetVU2Rgt();
        const int lower = meter.GetDenominator().GetVU2Rgt();
        // The upper numeral stands 12 units above the lower one, at 62 over 50. One of the two
        // shifts is zero in each row, because max cuts the negative difference off, and both are
        // zero for "4/4".
        EXPECT_EQ(meter.GetExtents().right, std::max(upper, lower)) << text;
        EXPECT_EQ(meter.GetExtents().up, 24) << text;
        EXPECT_EQ(meter.GetNumerator().GetPos(), (GPoint{100 + std::max(lower - upper, 0) / 2, 62})) << text;
        EXPECT_EQ(meter.GetDenominator().GetPos(), (GPoint{100 + std::max(upper - lower, 0) / 2, 50})) << text;
    }
    // A symbol has a fixed width of 10. UpdateWidth is called as well because it measures
    // numerals, and for a symbol it must not put another width in place of the 10.
    for (const char* text : {"c", "C"}) {
        Tempo meter;
        meter.SetMeter(*Meter::FromText(text));
        EXPECT_EQ(meter.GetExtents().right, 10) << text;
        meter.UpdateWidth();
        EXPECT_EQ(meter.GetExtents().right, 10) << text;
    }
    // The same width is reached without placing the signature, so the room of a meter can be asked
    // before the layout gives it a position.
    Tempo plain;
    plain.SetMeter(*Meter::FromText("12/8"));
    plain.UpdateWidth();
    EXPECT_EQ(plain.GetVU2Rgt(), std::max(plain.GetNumerator().GetVU2Rgt(), plain.GetDenominator().GetVU2Rgt()));
}

// SetPos hands the place on to the two numerals at once, without a Draw in between. A caller that
// reads their positions need not draw first.
TEST(Meter, PlacesItsNumeralsWhenItIsPlaced)
{
    TestScore score;
    Tempo meter;
    ASSERT_TRUE(meter.SetText("12/8"));
    meter.SetPos({100, 50});
    const int upper = meter.GetNumerator().GetVU2Rgt();
    const int lower = meter.GetDenominator().GetVU2Rgt();
    // This guards the check below: were both numerals equally wide, the shift would be zero and a
    // signature that did not centre at all would pass.
    ASSERT_GT(upper, lower);
    EXPECT_EQ(meter.GetNumerator().GetPos(), (GPoint{100, 62}));
    EXPECT_EQ(meter.GetDenominator().GetPos(), (GPoint{100 + (upper - lower) / 2, 50}));
}

TEST(Meter, DrawsItsSymbolOrItsNumeralsInItsColour)
{
    TestScore score;
    // Each symbol is paired with the glyph that should be drawn for it. The numeric code alone is
    // compared, since the device records codes.
    for (const auto& [text, symbol] : {std::pair{"c", glyph::kCommonTime}, std::pair{"C", glyph::kCutTime}}) {
        Tempo meter;
        ASSERT_TRUE(meter.SetText(text));
        meter.SetPos({100, 50});
        *meter.Displacements() = Displacement{2, 2};
        meter.SetColor(Color::Red);
        RecordingDevice device;
        meter.Draw();
        ASSERT_EQ(device.Codes(), std::vector{static_cast<int>(symbol.code)}) << text;
        // The device holds a glyph's point less the glyph's reference point, so adding the
        // reference gives the pen. It stands 6 units above the origin. The displacement of 2 by 2
        // would have moved it by 12 units each way.
        EXPECT_EQ(device.glyphs[0].point + GetMetrics(symbol).ref, (GPoint{100, 56})) << "the user's move not counted";
        EXPECT_EQ(device.color, Color::Red) << text;
    }

    Tempo meter;
    ASSERT_TRUE(meter.SetText("12/16"));
    EXPECT_EQ(meter.GetVU2Dwn(), 0);
    EXPECT_EQ(meter.GetVU2Lft(), 0);
    meter.SetPos({100, 50});
    meter.SetColor(Color::Green);
    RecordingDevice device;
    meter.Draw();
    // A numeral of two digits reaches the device as one text, while the single digits of a 3/4 are
    // recorded as glyphs. That is why this case looks at "texts" and the one before at "Codes".
    EXPECT_EQ(device.texts, (std::vector<std::string>{"12", "16"}));
    EXPECT_EQ(device.textColors, (std::vector{Color::Green, Color::Green}));
    // The colour is handed down to the two numerals and is not applied merely while drawing, so it
    // can be read from them afterwards.
    EXPECT_EQ(meter.GetNumerator().GetColor(), Color::Green);
    EXPECT_EQ(meter.GetDenominator().GetColor(), Color::Green);
}

// A clef's line is counted in steps from the bottom line, and a step is 3 units. The small form of
// some clefs stands on another line: the bass clef goes from 18 to 12 units, step 6 to step 4.
TEST(Clef, StandsOnItsLineAndTheNormalBassClefAsksForLessRoomBelow)
{
    TestScore score;
    struct Case {
        Kind kind;
        bool small;
        int lift;
    };
    for (const auto& [kind, small, lift] :
         {Case{Kind::CViolino, true, 6}, Case{Kind::CBasso, false, 18}, Case{Kind::CBasso, true, 12},
          Case{Kind::CBasso8, true, 12}, Case{Kind::CBaritono, false, 12}, Case{Kind::CBaritono, true, 6},
          Case{Kind::CBasso8Sopra, true, 18}, Case{Kind::CSoprano, false, 0}, Case{Kind::CTab, false, 18}}) {
        Chiave clef(kind, small);
        // PlaceOnStaff takes the left end of the bottom line and adds the lift of the clef itself.
        // The test subtracts that origin again, so 18 means 18 units above the bottom line.
        clef.PlaceOnStaff({100, 50});
        EXPECT_EQ(clef.GetPos().y - 50, lift) << ToInt(kind) << " small " << small;
    }

    // The normal bass clef gives up 5 units of its glyph's room below. The baritone clef draws the
    // same glyph and keeps them, so the reduction hangs on the kind and not on the glyph; the
    // small bass clef has a glyph of its own.
    const int bassDown = GetMetrics(glyph::kBassClef).GetExtents().down;
    EXPECT_EQ(Chiave(Kind::CBasso).MeasureGlyph().down, bassDown - 5);
    EXPECT_EQ(Chiave(Kind::CBaritono).MeasureGlyph().down, bassDown) << "the same glyph, its own room";
    EXPECT_EQ(Chiave(Kind::CBasso, true).MeasureGlyph().down, GetMetrics(glyph::kSmallBassClef).GetExtents().down);
    // The extents are there as soon as the clef is made. The layout can thus reserve room for a
    // clef before it knows where the clef will stand.
    const Chiave unplaced(Kind::CBasso);
    EXPECT_EQ(unplaced.GetVU2Dwn(), bassDown - 5) << "a clef has its room before it is placed";
    EXPECT_EQ(unplaced.GetVU2Up(), GetMetrics(glyph::kBassClef).GetExtents().up);
}

// Each instance of this template has the same type, a plain function that returns a base pointer,
// so the table below can hold a maker for every clef class side by side.
template <class Clef>
std::unique_ptr<Chiave> MakeClef()
{
    return std::make_unique<Clef>();
}

// The table ties together what a clef class stands for: its kind, command, family, line and glyph,
// and the line of its small form. A new clef needs a row here at the place that its command number
// gives it.
TEST(Clef, EachShapeIsAClassWithItsHeaderCommandFamilyLineAndGlyph)
{
    TestScore score;
    // "line" and "smallLine" are steps from the bottom line. A glyph of 0 means that the clef
    // draws nothing and is turned into an empty list of codes when compared.
    struct Case {
        std::unique_ptr<Chiave> (*make)();
        Kind kind;
        int family;
        int line;
        int glyph;
        int smallLine;
    };
    const Case cases[] = {
        {MakeClef<CViolino>, Kind::CViolino, 2, 2, 38, 2},
        {MakeClef<CViolino8>, Kind::CViolino8, 2, 2, 86, 2},
        {MakeClef<CViolino8Sopra>, Kind::CViolino8Sopra, 2, 2, 69, 2},
        {MakeClef<CBasso>, Kind::CBasso, 8, 6, 63, 4},
        {MakeClef<CBasso8>, Kind::CBasso8, 8, 6, 203, 4},
        {MakeClef<CBasso8Sopra>, Kind::CBasso8Sopra, 8, 6, 140, 6},
        {MakeClef<CBassoOld>, Kind::CBassoOld, 8, 6, 130, 6},
        {MakeClef<CBaritono>, Kind::CBaritono, 8, 4, 63, 2},
        {MakeClef<CTenore>, Kind::CTenore, 5, 6, 66, 6},
        {MakeClef<CTenore8>, Kind::CTenore8, 5, 6, 81, 6},
        {MakeClef<CContralto>, Kind::CContralto, 5, 4, 66, 4},
        {MakeClef<CMezzoSoprano>, Kind::CMezzoSoprano, 5, 2, 66, 2},
        {MakeClef<CSoprano>, Kind::CSoprano, 5, 0, 66, 0},
        {MakeClef<CPercusBox>, Kind::CPercusBox, 8, 6, 135, 6},
        {MakeClef<CPercus2Lines>, Kind::CPercus2Lines, 8, 6, 131, 6},
        {MakeClef<CTab>, Kind::CTab, 8, 6, 139, 6},
        {MakeClef<CVuota>, Kind::CVuota, 8, 6, 0, 6},
    };
    // The commands are counted along with the rows, so the order of the table has to be that of
    // the command numbers.
    int command = 123;
    for (const Case& row : cases) {
        const std::unique_ptr<Chiave> clef = row.make();
        EXPECT_EQ(clef->GetKind(), row.kind);
        EXPECT_FALSE(clef->IsSmall()) << ToInt(row.kind);
        EXPECT_EQ(clef->GetCommand(), static_cast<Cmd>(command++)) << ToInt(row.kind);
        EXPECT_EQ(clef->GetClefFamily(), row.family) << ToInt(row.kind);
        EXPECT_EQ(clef->GetClefLine(), row.line) << ToInt(row.kind);
        clef->PlaceOnStaff({100, 50});
        // The height follows from the line: 6 for the bass clef gives 18 units and its small line,
        // 4, gives 12. The clef is placed a second time after SetSmall, because the lift is worked
        // out when it is placed.
        EXPECT_EQ(clef->GetPos().y - 50, 3 * row.line) << ToInt(row.kind);
        RecordingDevice device;
        clef->Draw();
        EXPECT_EQ(device.Codes(), row.glyph ? std::vector{row.glyph} : std::vector<int>{}) << ToInt(row.kind);

        clef->SetSmall(true);
        EXPECT_EQ(clef->GetClefLine(), row.smallLine) << ToInt(row.kind) << " small";
        // The family must not change with the size. It stays 8 for a small bass clef even though
        // its line moves from 6 to 4.
        EXPECT_EQ(clef->GetClefFamily(), row.family) << ToInt(row.kind) << " small";
        clef->PlaceOnStaff({100, 50});
        EXPECT_EQ(clef->GetPos().y - 50, 3 * row.smallLine) << ToInt(row.kind) << " small";
    }
}

// The box of a mute word is the measure of the word corrected by fixed amounts: 3 less above, 2
// less below and 8 less at the right. The left side is a constant of the kind, 5 or 6.
TEST(Mute, TheWordsAskForTheirOwnRoomAroundTheirAnchor)
{
    TestScore score;
    for (const auto& [kind, word, left] :
         {std::tuple(Kind::ConSordText, "Sord.", 5), std::tuple(Kind::ViaSordText, "Via sord.", 6)}) {
        const Extents text = MeasureText(word, FontSlot::Text);
        const Extents mute = Indicazione(kind).GetExtents();
        EXPECT_EQ(mute.up, text.up - 3) << word;
        EXPECT_EQ(mute.down, text.down - 2) << word;
        EXPECT_EQ(mute.left, left) << word;
        EXPECT_EQ(mute.right, text.right - 8) << word;
    }
}

// Some of these signs are glyphs and some are words, and a few mix both for their box. The first
// table checks the room, the other two what is really drawn and where.
TEST(Technique, TheWordsAndBowSignsAskForTheRoomOfTheirKind)
{
    TestScore score;
    const auto text = [](const char* word) { return MeasureText(word, FontSlot::Text); };
    const auto glyph = [](Glyph code) { return GetMetrics(code).GetExtents(); };
    const Extents pont = text("pont.");
    const Extents tast = text("tast.");
    const Extents frog = glyph(glyph::kBowFrog);
    const Extents tip = glyph(glyph::kBowTip);
    // The word "pont." is held around its anchor: half its width less 4 at the left and half plus
    // 3 at the right. The box for "tast." instead adds glyph extents to those of the word, and the
    // two bow signs get a unit more below.
    for (const auto& [kind, room] : {
             std::pair(Kind::Arco, glyph(glyph::kArcoWord)),
             std::pair(Kind::Pizzicato, glyph(glyph::kPizzicatoWord)),
             std::pair(Kind::Ponticello, Extents{pont.up - 3, pont.down + 1, pont.right / 2 - 4, pont.right / 2 + 3}),
             std::pair(Kind::Tastiera, Extents{tast.up + glyph(glyph::kFingerboardWord).up, tast.down + frog.down,
                                               frog.left, tast.right + frog.right}),
             std::pair(Kind::Punta, Extents{tip.up, tip.down + 1, tip.left, tip.right}),
             std::pair(Kind::Tallone, Extents{frog.up, frog.down + 1, frog.left - 4, frog.right + 4}),
             std::pair(Kind::ArcoGiu, glyph(Glyph{88, FontSlot::Music})),
             std::pair(Kind::ArcoSu, glyph(Glyph{104, FontSlot::Music})),
         }) {
        // The sign is asked for its extents straight after it is made. Its room depends on its
        // kind and not on a place.
        ExpectSameExtents(Indicazione(kind).GetExtents(), room, kind);
    }
    // The bow signs draw their glyphs; the words draw at the reference point of theirs.
    for (const auto& [kind, code] :
         {std::pair{Kind::ArcoGiu, 88}, {Kind::ArcoSu, 104}, {Kind::Punta, 121}, {Kind::Tallone, 120}}) {
        // Make returns a sign of the class that belongs to the kind. The words below are drawn
        // from a plain Indicazione built with the kind, so both ways of creating one are
        // exercised.
        std::unique_ptr<Indicazione> drawn = Indicazione::Make(kind);
        drawn->SetPos({40, 40});
        RecordingDevice device;
        drawn->Draw();
        EXPECT_EQ(device.Codes(), std::vector<int>{code}) << ToInt(kind);
    }
    for (const auto& [kind, word, reference] :
         {std::tuple{Kind::Ponticello, "pont.", 28}, std::tuple{Kind::Tastiera, "tast.", 29},
          std::tuple{Kind::Pizzicato, "Pizz.", 31}}) {
        Indicazione drawn(kind);
        drawn.SetPos({40, 40});
        RecordingDevice device;
        drawn.Draw();
        EXPECT_EQ(device.texts, std::vector<std::string>{word});
        // The number in the table is the glyph whose reference point says where the word starts.
        // That glyph is not drawn; it serves as an anchor, so the pen is the sign's position plus
        // its reference.
        const GPoint pen = GPoint{40, 40} + GetMetrics(Glyph{static_cast<GlyphCode>(reference), FontSlot::Music}).ref;
        EXPECT_EQ(device.textPens, std::vector<GPoint>{pen});
    }
}

/// What a box leaves out goes unseen when signs are kept apart.
TEST(Technique, TheBoxesOfWordsBowSignsAndClefsHoldAllTheirInk)
{
    TestScore score;
    // Signs of three families are collected behind the base class, since the check needs nothing
    // but a box, a position and Draw.
    std::vector<std::unique_ptr<DrawObject>> signs;
    for (const Kind kind : {Kind::ConSordText, Kind::ViaSordText, Kind::Ponticello, Kind::Tastiera, Kind::Arco,
                            Kind::Pizzicato, Kind::Punta, Kind::Tallone, Kind::ArcoSu, Kind::ArcoGiu})
        signs.push_back(std::make_unique<Indicazione>(kind));
    // The counts of stem strokes run from a single one to more than the five that have a height of
    // their own, so that the stacked ones are covered as well.
    for (const int strokes : {1, 2, 5, 8})
        signs.push_back(std::make_unique<Suddivisione>(strokes));
    for (const ClefInfo& clef : GetClefs()) {
        for (const bool small : {false, true}) {
            auto made = std::make_unique<Chiave>(clef.kind, small);
            // A clef gets its lift from PlaceOnStaff. It is done here at the origin, before the
            // clef is stored as a plain drawn object that no longer offers that call.
            made->PlaceOnStaff({0, 0});
            signs.push_back(std::move(made));
        }
    }
    for (const std::unique_ptr<DrawObject>& sign : signs) {
        // The offset is added to the present position and does not replace it, so a clef keeps its
        // lift. It also brings the sign far enough from the edge for the search around it.
        const GPoint at = sign->GetPos() + GPoint{300, 300};
        sign->SetPos(at);
        // The canvas is shared by all the signs and has to be emptied before each of them;
        // otherwise the ink of the one before would be counted for the next.
        score.canvas.Clear();
        sign->Draw();
        // The search covers 80 units on each side of the sign and grows the rectangle point by
        // point. It stays empty when no ink is found, and ink further out than 80 units would not
        // be seen.
        std::optional<GRect> ink;
        for (int x = at.x - 80; x < at.x + 80; ++x) {
            for (int y = at.y - 80; y < at.y + 80; ++y) {
                if (score.IsInked({x, y}))
                    ink = ink ? GRect({std::min(ink->left, x), std::min(ink->bottom, y)},
                                      {std::max(ink->right, x), std::max(ink->top, y)})
                              : GRect{{x, y}, {x, y}};
            }
        }
        const GRect box = sign->GetRect();
        // The empty clef is the one sign that may leave no ink. For any other kind a blank canvas
        // stops the test, because the box check below would then be skipped unnoticed.
        ASSERT_TRUE(ink || sign->GetKind() == Kind::CVuota) << ToInt(sign->GetKind());
        if (ink) {
            // The message gives ink and box relative to the sign's position, so the side on which
            // the ink sticks out, and by how much, can be read off directly.
            EXPECT_TRUE(ink->IsInside(box))
                << ToInt(sign->GetKind()) << ": ink from " << ink->left - at.x << ", " << ink->bottom - at.y << " to "
                << ink->right - at.x << ", " << ink->top - at.y << "; box from " << box.left - at.x << ", "
                << box.bottom - at.y << " to " << box.right - at.x << ", " << box.top - at.y;
        }
    }
}

TEST(KeySignature, CancelsThePreviousKeyThatItsOwnerGivesItUnlessTheyAreOfOneKind)
{
    TestScore score;
    ArmaturaChiave signature(10);
    // The owner, here the test, says that a key of two sharps came before the three flats. The
    // signature does not look for it in the score; it stores what it is given and lays out the
    // naturals from it.
    signature.UpdateAlterazioni(Kind::CViolino, 2);
    EXPECT_FALSE(signature.IsSameKind());
    EXPECT_EQ(signature.GetPrevious(), 2);
    signature.PlaceOnStaff({0, 0});
    // The points are turned into x and step on the staff. Dividing by the step gives exact numbers
    // because the signature stands at height 0.
    std::vector<std::pair<int, int>> placed;
    for (const auto& [point, glyph] : signature.GetPlacedSigns())
        placed.emplace_back(point.x, point.y / kStaffStep);
    // Two naturals on the first sharps' steps, then three flats on theirs, from two pitches further right.
    EXPECT_EQ(placed, (std::vector<std::pair<int, int>>{{0, 8}, {8, 5}, {16, 4}, {24, 7}, {32, 3}}));
    // Two naturals and three flats fill five places 8 units apart, so the last sign stands at 32,
    // and that is also the right end of the room.
    EXPECT_EQ(signature.CountFlats(), 3);
    EXPECT_EQ(signature.GetBaseExtents().right, 32);

    // The signature is moved before it is copied. A copy that laid its signs out anew from the
    // origin would have them somewhere else and fail the comparison below.
    signature.PlaceOnStaff({40, 12});
    ArmaturaChiave copy;
    copy.CopyFrom(signature);
    EXPECT_EQ(copy.GetPrevious(), 2);
    EXPECT_EQ(copy.CountNaturals(), 2);
    EXPECT_FALSE(copy.IsSameKind());
    // The glyph of each pair is left out on purpose: what counts here is where the signs stand,
    // and the counts checked above already tell what they are.
    const auto pointsOf = [](const ArmaturaChiave& key) {
        std::vector<GPoint> points;
        for (const auto& [point, glyph] : key.GetPlacedSigns())
            points.push_back(point);
        return points;
    };
    EXPECT_EQ(pointsOf(copy), pointsOf(signature)) << "a copy shows its signs where the original does";

    // 12 has flats, like 10, so nothing is cancelled. The stored previous key is then the
    // signature's own, 10, and not the 12 that was passed.
    signature.UpdateAlterazioni(Kind::CViolino, 12);
    EXPECT_TRUE(signature.IsSameKind());
    EXPECT_EQ(signature.GetPrevious(), 10) << "of one kind, it follows itself";

    struct Case {
        int key;
        int previous;
        bool sameKind;
        int left, right, naturals;
    };
    // With no layout from an owner the left room is 0 and the right end is the place of the last
    // sign, 8 units a sign: three sharps end at 16, four naturals at 24, no sign at -8. Marked as
    // the same kind, two sharps take 5 and 16.
    for (const auto& [key, previous, sameKind, left, right, naturals] : {
             Case{3, 0, false, 0, 16, 0},  // a previous key that no owner gave
             Case{0, 0, false, 0, -8, 0},
             Case{0, 11, false, 0, 24, 4},
             Case{2, 2, true, 5, 16, 0},
         }) {
        ArmaturaChiave laidOut(key);
        // SetPrevious stores the key before and the verdict on their kinds without checking one
        // against the other, so a row can hold a pair that UpdateAlterazioni with a previous key
        // would judge differently.
        laidOut.SetPrevious(previous, sameKind);
        laidOut.UpdateAlterazioni();
        EXPECT_EQ(laidOut.GetBaseExtents().left, left) << key << " after " << previous;
        EXPECT_EQ(laidOut.GetBaseExtents().right, right) << key << " after " << previous;
        EXPECT_EQ(laidOut.CountNaturals(), naturals) << key << " after " << previous;
    }
}

/// A key signature between two notes that has asked for no room in any layout yet.
Figura& KeyWithoutRoom(TestScore& score)
{
    // The setting belongs to the current view and is changed before the notes are written, so that
    // it already holds when they are laid out.
    CurView().LineBreakMode = false;
    score.Write("C5/2 K3 D5/2");
    // The key stands between the two half notes, hence index 1. Its kind is checked so that a
    // change in the notation of the helper cannot make the tests below measure a note.
    Figura& key = score.Figure(1, 1);
    EXPECT_EQ(key.GetKind(), Kind::ArmaturaChiave);
    // The spacing is emptied in each layout slot. Whatever a slot holds afterwards was put there
    // by GetSpacing, which is what the tests using this key look for.
    for (const LayoutSlot slot : kLayoutSlots)
        key.Spacings()[slot] = {};
    return key;
}

TEST(KeySignature, WithinALayerKeepsTheRoomItAsksBeforeAJustificationSpacesIt)
{
    TestScore score;
    Figura& key = KeyWithoutRoom(score);
    // GetSpacing is more than a getter: when the current layout has no spacing yet, it works one
    // out, 120 for each unit of width, and stores it there. The checks of "automatic" below depend
    // on this call having run.
    const int asked = key.GetSpacing();
    EXPECT_EQ(asked, key.GetWidth() * 120);
    EXPECT_GT(asked, 0);
    // The arrow on Spacings reaches the slot of the current view, the index a named slot. Only the
    // first may have been filled here.
    EXPECT_EQ(key.Spacings()->automatic, asked);
    EXPECT_EQ(key.Spacings()[LayoutSlot::Part].automatic, 0) << "only in the current layout";
}

TEST(KeySignature, KeepsTheRoomItAsksInTheLayoutOfThePartWindowThere)
{
    TestScore score;
    Figura& key = KeyWithoutRoom(score);
    // The part window is tried on screen and in print. These are two slots, Part and PrintPart, so
    // both must be filled by the loop while Main stays empty.
    for (const ViewKind kind : {ViewKind::Computer, ViewKind::Print}) {
        // The view is copied, changed and then made current by the guard. When the guard goes out
        // of scope the view from before is back, so the rounds do not build on one another.
        ViewState part = CurView();
        part.ShowPart(1);
        part.CurViewKind = kind;
        const ViewGuard inPart{part};
        EXPECT_EQ(key.GetSpacing(), key.GetWidth() * 120);
    }
    EXPECT_EQ(key.Spacings()[LayoutSlot::Part].automatic, key.GetWidth() * 120);
    EXPECT_EQ(key.Spacings()[LayoutSlot::PrintPart].automatic, key.GetWidth() * 120);
    EXPECT_EQ(key.Spacings()[LayoutSlot::Main].automatic, 0);

    // Once justified, it keeps the justification's spacing.
    key.Spacings()->automatic = 500;
    // A spacing that is already there is returned as it is: 500 stays 500 and is not replaced by
    // the width times 120. This is how a justified line keeps its distances.
    EXPECT_EQ(key.GetSpacing(), 500);
    EXPECT_EQ(key.Spacings()->automatic, 500);
}

// Key 7 with 7 as the key before gives seven sharps and no naturals, the fullest signature of one
// kind. If these stay in reach of the staff, so does any shorter run of sharps.
TEST(KeySignature, KeepsItsAccidentalsOnTheStaffUnderEveryClef)
{
    TestScore score;
    for (const ClefInfo& clef : GetClefs()) {
        ArmaturaChiave signature(7);
        signature.UpdateAlterazioni(clef.kind, 7);
        signature.PlaceOnStaff({0, 0});
        for (const auto& [point, glyph] : signature.GetPlacedSigns()) {
            // The lines lie on steps 0 to 8. One step more on either side is the space just
            // outside the staff, the furthest that a sign may stand.
            EXPECT_GE(point.y, -1 * kStaffStep) << ToInt(clef.kind);
            EXPECT_LE(point.y, 9 * kStaffStep) << ToInt(clef.kind);
        }
    }
}

// The steps are listed in the order in which the accidentals are drawn, not from low to high, so
// the table checks the usual order of sharps and flats as well as their heights.
TEST(KeySignature, PutsEachAccidentalOnItsStepAndRaisesOnlyThoseFarBelowTheStaff)
{
    TestScore score;
    struct Case {
        Kind clef;
        int key;
        std::vector<int> steps;  ///< on the staff, from its bottom line
    };
    for (const auto& [clef, key, steps] : {
             Case{Kind::CViolino, 7, {8, 5, 9, 6, 3, 7, 4}}, Case{Kind::CViolino, 14, {4, 7, 3, 6, 2, 5, 1}},
             Case{Kind::CSoprano, 14, {-1, 2, 5, 1, 4, 0, 3}},  // B stays just below the staff, the rest go up
         }) {
        ArmaturaChiave signature(key);
        // The key is given as its own predecessor, so that nothing is cancelled and the list holds
        // the seven accidentals alone.
        signature.UpdateAlterazioni(clef, key);
        signature.PlaceOnStaff({0, 0});
        std::vector<int> placed;
        int x = 0;
        for (const auto& [point, glyph] : signature.GetPlacedSigns()) {
            placed.push_back(point.y / kStaffStep);
            // The signs follow at 8 units each from the left end, without a wider gap anywhere.
            // The running x also proves that none was left out between two others.
            EXPECT_EQ(point.x, x) << ToInt(clef) << ", key " << key;
            x += 8;
        }
        EXPECT_EQ(placed, steps) << ToInt(clef) << ", key " << key;
    }
}

TEST(KeySignature, AfterAClefChangeStandsOnTheLinesOfThatClef)
{
    TestScore score;
    score.Write("C5/2 C5");
    // The lambda asks for a clef or key to be put right after a figure, which is named by its
    // sequence number. Indices cannot be used for that, since they shift with every insertion.
    const auto space = [&](Cmd code, const Figura& after) {
        return score.Apply(
            MakeCommand(Cmd::Space, {{kArgReference, after.GetSeqNumber()}, {kArgSpaceCode, static_cast<int>(code)}}),
            score.Measure(1));
    };
    // After this the clef is figure 1, so the key that is put after it becomes figure 2. The
    // figure indices below count on this order.
    ASSERT_TRUE(space(Cmd::FirstClef + 3, score.Figure(1, 0)));
    ASSERT_EQ(score.Figure(1, 1).GetKind(), Kind::CBasso);
    ASSERT_TRUE(space(Cmd::FirstKey + 2, score.Figure(1, 1)));
    score.editor.Redraw();

    const auto& change = static_cast<const ArmaturaChiave&>(score.Figure(1, 2));
    // The bottom line is taken from the header of the staff. Subtracting it turns the heights on
    // the page into steps on the staff.
    const int bottom = score.Measure(1).GetIntestazione(0).GetPos().y;
    std::vector<int> steps;
    for (const auto& [point, glyph] : change.GetPlacedSigns())
        steps.push_back((point.y - bottom) / kStaffStep);
    // A clef inside a measure is small, and its glyph stands lower than the normal one. The key
    // must keep to the lines of the clef's kind, not to the place of that glyph.
    ASSERT_TRUE(score.Figure(1, 1).IsSmall());
    EXPECT_EQ(steps, (std::vector<int>{6, 3}))
        << "F sharp on the fourth line and C sharp in the second space, after a small bass clef too";
}

// The clef in force at a key signature depends on time across the layers of the staff and not on
// the order within one layer. Both outcomes are set up: a key after the clef and one that comes
// before it.
TEST(KeySignature, FollowsAClefChangeInAnotherLayerThatComesBeforeIt)
{
    TestScore score;
    score.Write("C5/2 C5");
    // The second layer has rests whose first quarter ends before the half note of the first layer
    // does, so something put after it comes earlier than something put after that half note.
    score.Write("r/4 r r/2", {.layer = 1});
    // The layer is an index from 0 in this test's helpers, but the command counts layers from 1,
    // hence the addition.
    const auto space = [&](Cmd code, int layer, const Figura& after) {
        return score.Apply(MakeCommand(Cmd::Space, {{kArgLayer, layer + 1},
                                                    {kArgReference, after.GetSeqNumber()},
                                                    {kArgSpaceCode, static_cast<int>(code)}}),
                           score.Measure(1));
    };
    // The order of the three commands matters. The flats are put after the same rest as the clef
    // and later than it, so they land between the two and stand before the clef.
    ASSERT_TRUE(space(Cmd::FirstClef + 3, 1, score.Figure(1, 0, 1))) << "a bass clef after the first quarter";
    ASSERT_TRUE(space(Cmd::FirstKey + 2, 0, score.Figure(1, 0))) << "D major after the first half";
    ASSERT_TRUE(space(Cmd::FirstKey + 9, 1, score.Figure(1, 0, 1))) << "and B flat major after the clef";
    score.editor.Redraw();

    const int bottom = score.Measure(1).GetIntestazione(0).GetPos().y;
    const auto stepsOf = [&](const Figura& figure) {
        std::vector<int> steps;
        for (const auto& [point, glyph] : static_cast<const ArmaturaChiave&>(figure).GetPlacedSigns())
            steps.push_back((point.y - bottom) / kStaffStep);
        return steps;
    };
    // The sharps come after the first half note, when the clef of the other layer has already
    // taken effect at the first quarter. They stand on steps 6 and 3 as under a bass clef.
    EXPECT_EQ(stepsOf(score.Figure(1, 1)), (std::vector<int>{6, 3})) << "sharps on bass lines";
    ASSERT_EQ(score.Figure(1, 1, 1).GetKind(), Kind::ArmaturaChiave) << "the flats come before the clef";
    EXPECT_EQ(stepsOf(score.Figure(1, 1, 1)), (std::vector<int>{4, 7})) << "so they stand on treble lines";
}

TEST(BarLine, ReachesFromTheLowestToTheHighestLineOfItsStaff)
{
    // "up" and "down" are measured from the bottom line of a normal staff of five lines. A
    // negative "down" therefore means that the bar line ends above that line.
    struct Case {
        int lines;
        int up;
        int down;
    };
    // Another view index gives a view in which this score has not been laid out. The lambda reads
    // the current view when it is called, not when it is made.
    const auto inAnotherView = [] {
        ViewState state = CurView();
        state.CurViewIndex = 3;
        return state;
    };
    // Lines are 6 units apart. Five lines span 24. Three lines are the middle ones, from 6 to 18,
    // so the reach below is -6. Seven add a line at each end, 30 and 6. A single line gets the bar
    // line of five.
    for (const auto& [lines, up, down] : {Case{5, 24, 0}, Case{1, 24, 0}, Case{3, 18, -6}, Case{7, 30, 6}}) {
        TestScore score;
        score.Part().SetStaffLines(0, lines);
        score.editor.Redraw();
        const Barra& bar = score.Measure(1).GetBarra();
        EXPECT_EQ(bar.GetVU2Up(), up) << lines << " lines";
        EXPECT_EQ(bar.GetVU2Dwn(), down) << lines << " lines";
        // The guard is made after the first two checks, so the same bar line is asked once in the
        // view that laid it out and once in one that did not. The height of the staff must not
        // depend on a layout.
        const ViewGuard other{inAnotherView()};
        EXPECT_EQ(bar.GetVU2Up(), up) << lines << " lines, in a view that has not laid it out";
        EXPECT_EQ(bar.GetVU2Dwn(), down) << lines << " lines, in a view that has not laid it out";
    }

    // Stretched down to the part below in the full score, it stays the height of its staff in every other view.
    TestScore score;
    score.AddPart();
    // The bracket joins the two parts, which is what makes the layout stretch the bar line
    // downwards to the second staff.
    CurPartitura().brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2));
    score.editor.Redraw();
    const Barra& bar = score.Measure(1).GetBarra();
    EXPECT_GT(bar.GetVU2Dwn(), 0);
    // The stretch belongs to the view that was laid out. In the other one the bar line falls back
    // to its own staff, 24 up and 0 down.
    const ViewGuard other{inAnotherView()};
    EXPECT_EQ(bar.GetVU2Up(), 24);
    EXPECT_EQ(bar.GetVU2Dwn(), 0);
}

// The reach has two sources that add up: the extent set by the line layout and a stretch set by
// the part. Setting the one does not reset the other.
TEST(BarLine, IsStretchedBeyondItsStaffByTheLineLayoutAndByItsPart)
{
    TestScore score;
    Barra bar(Kind::BDoppia);
    bar.SetExtent(0, 0);
    EXPECT_EQ(bar.GetVU2Up(), 24);
    EXPECT_EQ(bar.GetVU2Dwn(), 0);
    // The first number goes on top of the 24 of the staff and the second below it. With a part
    // stretch of 30 the bar line reaches 24 + 6 = 30 up and 10 + 30 = 40 down.
    bar.SetExtent(6, 10);
    bar.SetPartStretch(30);
    EXPECT_EQ(bar.GetVU2Up(), 30);
    EXPECT_EQ(bar.GetVU2Dwn(), 40);
    bar.SetExtent(0, 0);
    EXPECT_EQ(bar.GetVU2Dwn(), 30) << "the part's stretch stays";
    EXPECT_STREQ(bar.GetXMLType(), "DOUBLE");
    EXPECT_STREQ(BInizioFine().GetXMLType(), "START_END_REFRAIN");
}

// The bar lines of the different classes are stored as plain Barra objects, so what the checks
// read must be data of the base class. A value given by an override would be lost in that copy.
TEST(BarLine, EachClassHasItsBarKindAndOnlyTheSingleOneALineType)
{
    TestScore score;
    struct Case {
        Barra bar;
        Kind kind;
        int barKind;
    };
    const Case cases[] = {
        {BSingola(), Kind::BSingola, 0},       {BDoppia(), Kind::BDoppia, 1},   {BFinale(), Kind::BFinale, 2},
        {BInizioRit(), Kind::BInizioRit, 3},   {BFineRit(), Kind::BFineRit, 4}, {BInizioFine(), Kind::BInizioFine, 5},
        {BInvisibile(), Kind::BInvisibile, 6},
    };
    // The row is taken by value because SetLineType changes the bar line, and the table itself is
    // const.
    for (Case row : cases) {
        EXPECT_EQ(row.bar.GetKind(), row.kind);
        EXPECT_EQ(row.bar.GetBarKind(), row.barKind) << ToInt(row.kind);
        // A dashed line is offered to each class. The single bar line keeps it and the others go
        // on answering Solid, without an error.
        row.bar.SetLineType(LineStyle::Dashed);
        EXPECT_EQ(row.bar.GetLineType(), row.kind == Kind::BSingola ? LineStyle::Dashed : LineStyle::Solid)
            << ToInt(row.kind);
    }
    EXPECT_EQ(Barra().GetBarKind(), 0) << "a bar line of no kind answers as the base does";
    EXPECT_TRUE(BSingola(true).HasRepeatSign());
    EXPECT_FALSE(BSingola().HasRepeatSign());
    EXPECT_EQ(BSingola(true).GetLineType(), LineStyle::Solid);
}

TEST(BarLine, DrawsTheStrokesAndDotsOfItsKind)
{
    // The reference x and the right extent of the dots glyph are the two measures from which the
    // strokes of the repeat bars are placed. Taking them from the font keeps the table free of
    // numbers that change with it.
    const int r = GetMetrics(glyph::kEndRepeatDots).ref.x;
    const int R = GetMetrics(glyph::kEndRepeatDots).right;
    using Span = std::pair<int, int>;
    // "thin" and "thick" are offsets from the bar line's position: a single x for a line, and a
    // left and right x for a filled bar. The glyph entries give the x of the pen and not of the
    // recorded point.
    struct Case {
        Kind kind;
        std::vector<int> thin;
        std::vector<Span> thick;
        std::vector<std::pair<int, int>> glyphPens;  ///< code and x
    };
    // A final bar has a thin line at 0 and a thick one from 3 to 5. In an end repeat the thin line
    // stands at the reference of the dots and the thick one starts 3 further on. The double repeat
    // joins an end and a start, the second half shifted by the dots' right extent.
    for (const auto& [kind, thin, thick, glyphPens] : {
             Case{Kind::BSingola, {0}, {}, {}},
             Case{Kind::BDoppia, {0, 3}, {}, {}},
             Case{Kind::BFinale, {0}, {{3, 5}}, {}},
             Case{Kind::BFineRit, {r}, {{r + 3, R}}, {{145, 0}}},
             Case{Kind::BInizioRit, {5}, {{0, 2}}, {{236, 0}}},
             Case{Kind::BInizioFine, {r, R + 5}, {{r + 3, R}, {R, R + 2}}, {{145, 0}, {236, R}}},
             Case{Kind::BInvisibile, {}, {}, {}},
         }) {
        TestScore score;
        score.Write("C4/1");
        Battuta& measure = score.Measure(1);
        // The bar line is exchanged in a real measure and laid out again, so that its position and
        // reach come from the layout and not from the test.
        measure.ChangeBarra(Barra(kind));
        score.editor.Redraw();
        RecordingDevice device;
        // A bar line is drawn in two calls, its own strokes and then the sign at the height of a
        // staff. The recorded lists hold what both produced.
        measure.GetBarra().Draw();
        measure.GetBarra().DrawSign(measure.GetIntestazione(0).GetPos().y);

        const GPoint at = measure.GetBarra().GetPos();
        std::vector<int> lines;
        for (const RecordingDevice::Stroke& line : device.lines) {
            lines.push_back(line.from.x - at.x);
            // A stroke may run upwards or downwards. Ordering its two heights first makes the
            // check independent of the direction.
            EXPECT_EQ(std::minmax(line.from.y, line.to.y), std::minmax(at.y, at.y + 24)) << ToInt(kind);
        }
        // A thick bar is the device's rectangle between its two offsets, over the height of the thin lines.
        std::vector<Span> bars;
        for (const GRect& bar : device.filledRects) {
            bars.emplace_back(bar.left - at.x, bar.right - at.x);
            EXPECT_EQ(std::pair(bar.bottom, bar.top), std::pair(at.y, at.y + 24)) << ToInt(kind);
        }
        std::vector<std::pair<int, int>> pens;
        for (const auto& [code, point] : device.glyphs) {
            // The reference is added back to the recorded point, because the table names the place
            // of the pen. Its height must be that of the bar line.
            pens.emplace_back(code, point.x + GetMetrics(Glyph{code, FontSlot::Music}).ref.x - at.x);
            EXPECT_EQ(point.y + GetMetrics(Glyph{code, FontSlot::Music}).ref.y, at.y) << ToInt(kind);
        }
        EXPECT_EQ(lines, thin) << ToInt(kind);
        EXPECT_EQ(bars, thick) << ToInt(kind);
        EXPECT_EQ(pens, glyphPens) << ToInt(kind);
    }

    // The single bar line with the repeat sign: the sign at its reference offset, then a continuous line.
    const std::optional<Barra> repeat = Barra::FromCommand(MakeCommand(Cmd::RepeatSignBar));
    // FromCommand returns an optional. It is asserted before the lines below read through it.
    ASSERT_TRUE(repeat);
    EXPECT_EQ(repeat->GetKind(), Kind::BSingola);
    EXPECT_TRUE(repeat->HasRepeatSign());
    EXPECT_EQ(repeat->GetLineType(), LineStyle::Solid);
    // Argument 0 of the single bar command chooses the line style, and 1 makes it dashed. The bar
    // line with the repeat sign above stays solid.
    EXPECT_EQ(Barra::FromCommand(MakeCommand(Cmd::SingleBar, {{0, 1}}))->GetLineType(), LineStyle::Dashed);
    TestScore score;
    score.Write("C4/1");
    score.Measure(1).ChangeBarra(*repeat);
    score.editor.Redraw();
    RecordingDevice device;
    const Barra& bar = score.Measure(1).GetBarra();
    // DrawSign alone is called here, so the single recorded glyph can only come from the sign and
    // not from the line.
    bar.DrawSign(bar.GetPos().y);
    ASSERT_EQ(device.glyphs.size(), 1U);
    EXPECT_EQ(device.glyphs[0].point, bar.GetPos()) << "its reference point on the bar line";
}

// An ornament has at most one accidental above and one below, and its kind decides which of them
// exist: a turn has both, a mordent has room for one on either side, a trill for one above.
TEST(Ornament, TakesTheAccidentalsThatItHasRoomFor)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    // The side travels as an argument of the command. Automatic leaves the choice to the ornament,
    // which takes the place above first.
    const auto accidental = [](Cmd id, Side side) { return MakeCommand(id, {{kArgSide, static_cast<int>(side)}}); };
    // The ornament is fetched from the note's slot and cast, so a call is valid only after the
    // note has been given one.
    const auto ornamentOf = [&](int index) -> Abbellimento& {
        return static_cast<Abbellimento&>(*score.Note(1, index).GetSign(SignSlot::Ornament));
    };

    ASSERT_TRUE(score.Apply(Cmd::LowerTurn, score.Note(1, 0)));
    Abbellimento& turn = ornamentOf(0);
    EXPECT_TRUE(score.Apply(accidental(Cmd::Sharp, Side::Automatic), turn));
    EXPECT_TRUE(score.Apply(accidental(Cmd::Flat, Side::Automatic), turn)) << "below, the upper one being there";
    EXPECT_EQ(turn.GetAlterazione(true)->GetKind(), Kind::Diesis);
    EXPECT_EQ(turn.GetAlterazione(false)->GetKind(), Kind::Bemolle);
    EXPECT_FALSE(score.Apply(accidental(Cmd::Natural, Side::Automatic), turn)) << "both taken";

    ASSERT_TRUE(score.Apply(Cmd::UpperMordent, score.Note(1, 1)));
    Abbellimento& mordent = ornamentOf(1);
    // The mordent accepts an accidental below as its single one. After that the place above,
    // though empty, is refused too.
    EXPECT_TRUE(score.Apply(accidental(Cmd::Sharp, Side::Below), mordent));
    EXPECT_FALSE(score.Apply(accidental(Cmd::Flat, Side::Above), mordent)) << "a mordent has one";

    ASSERT_TRUE(score.Apply(Cmd::Trill, score.Note(1, 2)));
    Abbellimento& trill = ornamentOf(2);
    EXPECT_FALSE(score.Apply(accidental(Cmd::Sharp, Side::Below), trill)) << "a trill has none below";
    EXPECT_FALSE(score.Apply(accidental(Cmd::NaturalUp, Side::Above), trill)) << "no quarter-tone natural";
    EXPECT_TRUE(score.Apply(accidental(Cmd::Sharp, Side::Above), trill));
    // The refused commands before must leave nothing behind below the trill.
    EXPECT_FALSE(trill.GetAlterazione(false));

    EXPECT_TRUE(mordent.DelAlterazione(nullptr)) << "none matches the missing upper one";
    EXPECT_TRUE(mordent.GetAlterazione(false)) << "and the lower one stays";

    // The log finds the accidental that a command gave by the side that the command wrote back.
    EditCommand upper = accidental(Cmd::Natural, Side::Above);
    ASSERT_TRUE(score.Apply(Cmd::UpperTurn, score.Note(1, 3)));
    Abbellimento& other = ornamentOf(3);
    // SymCommand writes the side that was used back into the command. AlterazioneFor reads it from
    // there, so it has to be called with this same object and after the command has run.
    ASSERT_EQ(other.SymCommand(upper), CommandResult::Done);
    EXPECT_EQ(other.AlterazioneFor(upper), other.GetAlterazione(true));
    EditCommand lower = accidental(Cmd::Flat, Side::Below);
    ASSERT_EQ(other.SymCommand(lower), CommandResult::Done);
    EXPECT_EQ(other.AlterazioneFor(lower), other.GetAlterazione(false));
    // SetAccSup takes the accidental over and replaces the one that is above, without the refusal
    // that a command would meet at a place already taken.
    other.SetAccSup(std::make_unique<Diesis>());
    EXPECT_EQ(other.GetAlterazione(true)->GetKind(), Kind::Diesis);
}

TEST(Ornament, EachClassIsMadeWithItsKindAndNothingElse)
{
    TestScore score;
    // The derived ornaments are copied into plain Abbellimento objects. Their kind and number
    // therefore have to be stored in the base.
    const std::pair<Abbellimento, Kind> made[] = {
        {GInferiore(), Kind::GInferiore}, {GSuperiore(), Kind::GSuperiore},
        {GSlash(), Kind::GSlash},         {GUp(), Kind::GUp},
        {MInferiore(), Kind::MInferiore}, {MSuperiore(), Kind::MSuperiore},
        {Trillo(), Kind::Trillo},         {Tremolo(), Kind::Tremolo},
        {Glissato(), Kind::Glissato},
    };
    for (const auto& [ornament, kind] : made) {
        EXPECT_EQ(ornament.GetKind(), kind);
        EXPECT_EQ(ornament.GetNumber(), 0) << ToInt(kind);
        // A new ornament is placed above until a command or the rules say otherwise, and has no
        // accidental on either side.
        EXPECT_TRUE(ornament.IsAbove()) << ToInt(kind);
        EXPECT_FALSE(ornament.GetAlterazione(true) || ornament.GetAlterazione(false)) << ToInt(kind);
    }
    // The number means different things by kind: for a glissando it is the wave flag, for a
    // tremolo the count of strokes, for a trill the count of waves.
    EXPECT_EQ(Glissato(true).GetNumber(), 1) << "wavy";
    Tremolo tremolo;
    tremolo.SetNumber(3);
    EXPECT_EQ(tremolo.GetNumber(), 3);
}

TEST(Ornament, EachNoteCommandMakesItsOrnamentWithTheGlyphOfItsClass)
{
    TestScore score;
    score.Write("C5/1");
    struct Case {
        Cmd command;
        Kind kind;
        Glyph glyph;
    };
    // The slashed and the upward turn come from the small music font; double mordents have glyphs of their own.
    for (const auto& [command, kind, glyph] : {Case{Cmd::Trill, Kind::Trillo, {235, FontSlot::Music}},
                                               Case{Cmd::LowerMordent, Kind::MInferiore, {77, FontSlot::Music}},
                                               Case{Cmd::DoubleLowerMordent, Kind::MInferiore, {202, FontSlot::Music}},
                                               Case{Cmd::UpperMordent, Kind::MSuperiore, {109, FontSlot::Music}},
                                               Case{Cmd::DoubleUpperMordent, Kind::MSuperiore, {196, FontSlot::Music}},
                                               Case{Cmd::LowerTurn, Kind::GInferiore, {82, FontSlot::Music}},
                                               Case{Cmd::UpperTurn, Kind::GSuperiore, {84, FontSlot::Music}},
                                               Case{Cmd::SlashedTurn, Kind::GSlash, {122, FontSlot::SmallMusic}},
                                               Case{Cmd::UpwardTurn, Kind::GUp, {121, FontSlot::SmallMusic}}}) {
        // The same note takes one ornament after another. A new one replaces that in the slot, so
        // the reference to the ornament must be fetched again in each round and not kept.
        Nota& note = score.Note(1, 0);
        ASSERT_TRUE(score.Apply(command, note)) << static_cast<int>(command);
        auto& ornament = static_cast<Abbellimento&>(*note.GetSign(SignSlot::Ornament));
        EXPECT_EQ(ornament.GetKind(), kind) << static_cast<int>(command);
        // Code and font are compared separately. A code alone would not do, since the turns of the
        // small music font use codes that stand for other signs in the normal one.
        EXPECT_EQ(ornament.GetGlyph().code, glyph.code) << static_cast<int>(command);
        EXPECT_EQ(ornament.GetGlyph().font, glyph.font) << static_cast<int>(command);
        ExpectSameExtents(ornament.GetExtents(), GetMetrics(glyph).GetExtents(), kind);
    }
    for (const auto& [command, kind, wavy] :
         {std::tuple{Cmd::Glissando, Kind::Glissato, 0}, std::tuple{Cmd::WavyGlissando, Kind::Glissato, 1},
          std::tuple{Cmd::Tremolo, Kind::Tremolo, 0}}) {
        Nota& note = score.Note(1, 0);
        ASSERT_TRUE(score.Apply(command, note)) << static_cast<int>(command);
        auto& ornament = static_cast<Abbellimento&>(*note.GetSign(SignSlot::Ornament));
        EXPECT_EQ(ornament.GetKind(), kind) << static_cast<int>(command);
        // For a tremolo the number would be its strokes, so the wave flag is compared for the
        // glissandos alone.
        if (kind == Kind::Glissato) {
            EXPECT_EQ(ornament.GetNumber(), wavy) << static_cast<int>(command);
        }
    }
}

/// Rules that give one answer for every sign.
struct OneAnswerRules : FormattingRules {
    // The answer is read at each call, so a test may change it after the rules are installed. It
    // has to be set before the command whose sign it should place.
    RuleDirection answer = RuleDirection::Up;
    // The kind and the figure are ignored, so the place of a sign in these tests depends on the
    // chosen answer and on nothing about the note.
    RuleDirection RuskaStemDir(Kind /*kind*/, const Figura& /*figure*/) const override { return answer; }
};

TEST(Ornament, StandsBelowAboveOrWhereTheRulesPutIt)
{
    struct Case {
        Side side;
        RuleDirection answer;
        bool above;
    };
    // A side given by the command wins over the rules, as the first two rows show by pairing each
    // side with the opposite answer. For Automatic just Down means below; the two beam answers
    // count as above.
    for (const auto& [side, answer, above] :
         {Case{Side::Below, RuleDirection::Up, false}, Case{Side::Above, RuleDirection::Down, true},
          Case{Side::Automatic, RuleDirection::Up, true}, Case{Side::Automatic, RuleDirection::Down, false},
          Case{Side::Automatic, RuleDirection::Beam12, true}, Case{Side::Automatic, RuleDirection::Beam23, true}}) {
        TestScore score;
        OneAnswerRules rules;
        rules.answer = answer;
        // The rules are in force while this object lives. They are declared before it, and so
        // destroyed after it, which keeps the reference valid to the end.
        const Provide<FormattingRules> provided{rules};
        score.Write("C5/1 C5/1");
        Nota& note = score.Note(1, 0);
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::UpperMordent, {{kArgSide, static_cast<int>(side)}}), note));
        const Indicazione& ornament = *note.GetSign(SignSlot::Ornament);
        EXPECT_EQ(ornament.IsAbove(), above) << static_cast<int>(side) << " " << static_cast<int>(answer);
        // The flag is 1 or 0 whatever the rules answered, and so is the side that the log entry carries.
        EXPECT_EQ(ornament.GetPlacement(), above ? 1 : 0) << static_cast<int>(answer);
        // The log entry has to carry the side that was reached, 1 or 0, not the Automatic of the
        // command. Replaying it then gives the same place even under other rules.
        EditCommand entry;
        ornament.FillLogEntry(entry);
        EXPECT_EQ(entry.ArgV[kArgSide], above ? 1 : 0) << static_cast<int>(answer);
        Nota& other = score.Note(1, 1);
        // The trill is first fixed above by its command. SetAutoPlacement then drops that choice
        // and asks the rules again, so under the answer Down it has to go below.
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Trill, {{kArgSide, 1}}), other));
        other.SetAutoPlacement();
        EXPECT_EQ(other.GetSign(SignSlot::Ornament)->GetPlacement(), answer != RuleDirection::Down ? 1 : 0)
            << "placed again by the rules";
    }
}

// A refused accidental and a foreign command get the same answer, Unknown, and neither may write
// into the command's arguments.
TEST(Ornament, RefusesTheQuarterToneNaturalsAndAnswersNoOtherCommand)
{
    TestScore score;
    GInferiore turn;
    for (const Cmd id : {Cmd::NaturalUp, Cmd::NaturalDown}) {
        EditCommand command = MakeCommand(id, {{kArgSide, 1}});
        EXPECT_EQ(turn.SymCommand(command), CommandResult::Unknown) << static_cast<int>(id);
        // The argument in which the place is written back stays 0, the number for no accidental.
        EXPECT_EQ(command.ArgV[kArgSequenceNumber], 0) << static_cast<int>(id);
    }
    // The argument is preset to 5 so that a write of 0 would show as well.
    EditCommand other = MakeCommand(Cmd::Trill, {{kArgSequenceNumber, 5}});
    EXPECT_EQ(turn.SymCommand(other), CommandResult::Unknown);
    EXPECT_EQ(other.ArgV[kArgSequenceNumber], 5) << "left as it was";
    // Side 0 is below. The place written back is 2, since the places count 1 for above and 2 for
    // below.
    EditCommand doubleSharp = MakeCommand(Cmd::DoubleSharp, {{kArgSide, 0}});
    EXPECT_EQ(turn.SymCommand(doubleSharp), CommandResult::Done);
    EXPECT_EQ(doubleSharp.ArgV[kArgSequenceNumber], 2) << "below";
    EXPECT_EQ(turn.GetAlterazione(false)->GetKind(), Kind::DoppioDiesis);

    // The slashed turn draws from the small music font.
    GSlash slashed;
    slashed.SetPos({50, 50});
    RecordingDevice device;
    slashed.Draw();
    // A glyph of the small music font reaches the device as a text of one character and not as a
    // glyph, so the code is looked for in "texts" and "glyphs" must be empty.
    EXPECT_EQ(device.texts, std::vector<std::string>{std::string(1, static_cast<char>(122))});
    EXPECT_TRUE(device.glyphs.empty());
}

// SelectAt asks the upper accidental, then the lower one and then the ornament itself, so an
// accidental wins where the boxes overlap.
TEST(Ornament, AClickFindsItsUpperAccidentalThenItsLowerOneThenTheOrnament)
{
    TestScore score;
    GSuperiore turn;
    turn.SetPos({100, 100});
    // The returned number is the place taken, 1 above and 2 below. Testing it here makes sure that
    // the two pointers fetched next are not null.
    ASSERT_EQ(turn.SetAlterazione(Kind::Diesis, Side::Above), 1);
    ASSERT_EQ(turn.SetAlterazione(Kind::Bemolle, Side::Below), 2);
    Alterazione* upper = turn.GetAlterazione(true);
    Alterazione* lower = turn.GetAlterazione(false);
    // The accidentals are set 20 units above and below the turn by hand, because no layout runs in
    // this test. Their centres are then clear of each other.
    upper->SetPos({100, 120});
    lower->SetPos({100, 80});
    for (const auto& [point, expected] : {std::pair<GPoint, DrawObject*>{upper->GetRect().Center(), upper},
                                          {lower->GetRect().Center(), lower},
                                          {turn.GetRect().Center(), &turn}}) {
        DrawObject* found = nullptr;
        SelectionPath path;
        EXPECT_EQ(turn.SelectAt(point, 0, found, path), 1);
        EXPECT_EQ(found, expected);
        // The path records the kind of the sign that was hit, so that SelectByKind can find it
        // again later without the point.
        EXPECT_EQ(path.symbol, ToInt(expected->GetKind()));
    }
    DrawObject* found = nullptr;
    SelectionPath path;
    EXPECT_EQ(turn.SelectAt({400, 400}, 0, found, path), 0);
    // With the kind of the lower accidental in the path the search has to pass over the upper one;
    // with the turn's own kind it ends at the turn.
    path.symbol = static_cast<std::int16_t>(ToInt(Kind::Bemolle));
    EXPECT_EQ(turn.SelectByKind(path, 0, found), 1);
    EXPECT_EQ(found, lower);
    path.symbol = static_cast<std::int16_t>(ToInt(Kind::GSuperiore));
    EXPECT_EQ(turn.SelectByKind(path, 0, found), 1);
    EXPECT_EQ(found, &turn);
}

TEST(Ornament, DrawsItsLowerAccidentalFirstAndATrillAsItsSignFollowedByItsWaves)
{
    TestScore score;
    GInferiore turn;
    ASSERT_TRUE(turn.SetAlterazione(Kind::Diesis, Side::Above));
    ASSERT_TRUE(turn.SetAlterazione(Kind::Bemolle, Side::Below));
    {
        RecordingDevice device;
        turn.Draw();
        // The drawing order is lower accidental, ornament, upper accidental, which differs from
        // the order in which clicks are tried.
        EXPECT_EQ(device.Codes(), (std::vector<int>{turn.GetAlterazione(false)->GetGlyph().code, 82,
                                                    turn.GetAlterazione(true)->GetGlyph().code}));
    }

    Trillo trill;
    const Extents plain = trill.GetExtents();
    trill.SetNumber(4);
    // Each wave adds 21 units at the right, so four add 84. The sign's own extent was taken before
    // SetNumber and serves as the base.
    EXPECT_EQ(trill.GetExtents().right, plain.right + 84);
    trill.SetPos({100, 200});
    RecordingDevice device;
    trill.Draw();
    ASSERT_EQ(device.texts, std::vector<std::string>{std::string(4, static_cast<char>(230))});
    const Glyph sign{235, FontSlot::Music};
    // The waves start where the pen stands after the trill sign. The advance of the font gives
    // that distance, which need not be the glyph's right extent.
    const int advance = Screen().GetFont(FontSlot::Music).GetAdvance(sign.code);
    const GPoint pen = GPoint{100, 200} + GetMetrics(sign).ref + GPoint{advance, 0};
    EXPECT_EQ(device.textPens[0], pen) << "the waves follow the sign as one text";
}

// DelAlterazione compares the pointer it is given with the places that the ornament has. A null
// pointer thus matches an empty place, and the answers tell which places each kind looks at.
TEST(Ornament, OnlyTurnsAndMordentsLookBelowForTheAccidentalToDelete)
{
    TestScore score;
    Trillo trill;
    EXPECT_TRUE(trill.DelAlterazione(nullptr)) << "none matches the missing upper one";
    ASSERT_TRUE(trill.SetAlterazione(Kind::Diesis, Side::Above));
    // The trill now has its upper accidental, so null matches nothing there. A turn or a mordent
    // would go on to look below.
    EXPECT_FALSE(trill.DelAlterazione(nullptr)) << "a trill has nothing below to match";
    EXPECT_TRUE(trill.GetAlterazione(true));
    for (const Kind kind : {Kind::Tremolo, Kind::Glissato}) {
        Abbellimento ornament(kind);
        // A tremolo and a glissando have no places for accidentals. Deletion finds nothing, even
        // for a null pointer, and each attempt to add one answers 0.
        EXPECT_FALSE(ornament.DelAlterazione(nullptr)) << ToInt(kind);
        for (const Side side : {Side::Below, Side::Above, Side::Automatic})
            EXPECT_EQ(ornament.SetAlterazione(Kind::Diesis, side), 0) << ToInt(kind) << " takes none";
    }
    MSuperiore mordent;
    ASSERT_TRUE(mordent.SetAlterazione(Kind::Diesis, Side::Above));
    EXPECT_TRUE(mordent.DelAlterazione(nullptr)) << "the missing lower one";

    // Deleting one of its accidentals as a symbol attached to it.
    GInferiore turn;
    ASSERT_EQ(turn.SetAlterazione(Kind::Diesis, Side::Below), 2);
    // This sharp is of the same kind as the one on the turn but another object. That it is not
    // accepted shows that DeleteSym goes by identity and not by kind.
    const Diesis stranger;
    EXPECT_FALSE(turn.DeleteSym(stranger));
    EXPECT_TRUE(turn.DeleteSym(*turn.GetAlterazione(false)));
    EXPECT_FALSE(turn.GetAlterazione(false));
}

TEST(Ornament, AnswersWhereItPutTheAccidentalThatItWasGiven)
{
    TestScore score;
    // A step is one call and its answer. The steps of a row run on the same ornament, so an
    // accidental that was taken in one step blocks its place in the next.
    struct Step {
        Side side;
        Kind kind;
        int answer;  ///< 1 above, 2 below, 0 none
    };
    struct Case {
        Kind ornament;
        std::vector<Step> steps;
    };
    // 7 is a side of no name. The two rows that begin with it get the answer 1, so the accidental
    // goes above.
    const auto other = static_cast<Side>(7);
    for (const auto& [ornament, steps] : {
             Case{Kind::GInferiore,
                  {{Side::Automatic, Kind::Diesis, 1},
                   {Side::Automatic, Kind::Bemolle, 2},
                   {Side::Automatic, Kind::Bequadro, 0}}},
             Case{Kind::GSlash,
                  {{other, Kind::DoppioDiesis, 1}, {other, Kind::Diesis, 0}, {Side::Below, Kind::Bequadro1Q, 0}}},
             Case{Kind::MInferiore, {{Side::Below, Kind::Bemolle, 2}, {Side::Above, Kind::Diesis, 0}}},
             Case{Kind::MSuperiore, {{other, Kind::DoppioBemolle, 1}, {Side::Below, Kind::Diesis, 0}}},
             Case{Kind::Trillo,
                  {{Side::Below, Kind::Diesis, 0}, {Side::Automatic, Kind::Diesis, 1}, {Side::Above, Kind::Diesis, 0}}},
             Case{Kind::Glissato, {{Side::Above, Kind::Diesis, 0}}},
         }) {
        Abbellimento made(ornament);
        // The order within a row carries the meaning: the turn answers 1, then 2, then 0 for three
        // automatic calls, because each call finds one place less.
        for (const auto& [side, kind, answer] : steps) {
            EXPECT_EQ(made.SetAlterazione(kind, side), answer)
                << ToInt(ornament) << ", " << ToInt(kind) << " at " << static_cast<int>(side);
        }
    }
}

// The group has two slots, numbered from 1. It refuses a second accidental of the same kind as
// well as a third of any, keeps the slots filled from the front, and remembers which accidental
// was handled last.
TEST(Accidentals, AreAGroupOfTwoThatKnowsWhichCameLast)
{
    TestScore score;
    score.Write("C5/1");
    Nota& note = score.Note(1, 0);
    AlterazComposta& group = note.GetAlterazComposta();
    // The second argument is the wish for brackets, and 0 means none. It matters at the end of the
    // test, where the editor's toggle is on.
    ASSERT_TRUE(group.AddAlterazione(Kind::Diesis, 0));
    EXPECT_FALSE(group.AddAlterazione(Kind::Diesis, 0)) << "a second sharp";
    EXPECT_EQ(group.GetCount(), 1);
    ASSERT_TRUE(group.AddAlterazione(Kind::Bemolle, 0));
    EXPECT_EQ(group.GetAlterazione(2)->GetKind(), Kind::Bemolle);
    // The last one is given as a slot number and not as a pointer, so it has to be kept up to date
    // when the slots are swapped or closed up.
    EXPECT_EQ(group.GetLastAdded(), 2);
    EXPECT_FALSE(group.AddAlterazione(Kind::Bequadro, 0)) << "a third";
    // ForCommand finds the accidental that a command stands for. A command for one that is not in
    // the group and a command for something else both give null.
    EXPECT_EQ(group.ForCommand(Cmd::Flat), group.GetAlterazione(2));
    EXPECT_EQ(group.ForCommand(Cmd::Natural), nullptr);
    EXPECT_EQ(group.ForCommand(Cmd::Trill), nullptr);
    EXPECT_EQ(group.FindAlterazione(Kind::Diesis), group.GetAlterazione(1));

    group.Swap();
    EXPECT_EQ(group.GetAlterazione(1)->GetKind(), Kind::Bemolle);
    EditCommand logged;
    // Writing the log entry has a side effect: the accidental that is logged becomes the last one.
    // Before this call the last one was not in slot 1 for certain, after it it is.
    group.GetAlterazione(1)->FillLogEntry(logged);
    EXPECT_EQ(group.GetLastAdded(), 1) << "logging an accidental makes it the last";
    // The flat is in slot 1 after the swap. When it goes, the sharp moves up from slot 2, so a
    // pointer to an accidental remains usable but its slot number does not.
    ASSERT_TRUE(group.DeleteSym(*group.GetAlterazione(1)));
    EXPECT_EQ(group.GetCount(), 1);
    EXPECT_EQ(group.GetAlterazione(1)->GetKind(), Kind::Diesis) << "the other moves to slot 1";
    EXPECT_EQ(group.GetAlterazione(2), nullptr);

    // Brackets come as asked for, or as the editor's toggle stands.
    Options().bracketAccidentals = true;
    ASSERT_TRUE(group.AddAlterazione(Kind::Bequadro, AlterazComposta::kBracketsAsToggled));
    EXPECT_TRUE(group.GetAlterazione(2)->IsBracketed());
    group.DeleteSym(*group.GetAlterazione(2));
    // The toggle is still on, and the explicit 0 overrules it. The earlier natural had to be
    // deleted first, since a second of its kind is refused.
    ASSERT_TRUE(group.AddAlterazione(Kind::Bequadro, 0));
    EXPECT_FALSE(group.GetAlterazione(2)->IsBracketed());
}

// A group draws its members in its own order, answers a click with the member that was hit and
// finds a member by its kind, clearing the result when there is none.
TEST(SignGroups, DrawAndAnswerForTheirMembersInTheirOrder)
{
    TestScore score;
    score.Write("C5/1");
    Nota& note = score.Note(1, 0);
    AlterazComposta& accidentals = note.GetAlterazComposta();
    EspressComposta& articulations = note.GetEspressComposta();
    ASSERT_TRUE(accidentals.AddAlterazione(Kind::Diesis, 0));
    ASSERT_TRUE(accidentals.AddAlterazione(Kind::Bemolle, 0));
    // The accent is added before the staccato, and still the staccato is drawn first, as the
    // expected codes show. The order of a group of articulations is thus not the order of adding.
    ASSERT_TRUE(articulations.AddEspressione(Kind::Accento, Side::Above, note));
    ASSERT_TRUE(articulations.AddEspressione(Kind::Staccato, Side::Above, note));
    // The members get their positions in the layout. Without it their boxes would not lie where
    // the click below is aimed.
    score.editor.Redraw();

    struct Case {
        const SignGroup& group;
        Indicazione& second;
        std::vector<int> codes;
    };
    for (const auto& [group, second, codes] :
         {Case{accidentals, *accidentals.GetAlterazione(2), {glyph::kSharp.code, glyph::kFlat.code}},
          Case{articulations, *articulations.GetMember(2), {glyph::kStaccato.code, glyph::kAccent.code}}}) {
        RecordingDevice device;
        group.Draw();
        EXPECT_EQ(device.Codes(), codes);

        DrawObject* found = nullptr;
        SelectionPath path;
        EXPECT_EQ(group.SelectAt(second.GetRect().Center(), 0, found, path), 1);
        EXPECT_EQ(found, &second);
        EXPECT_EQ(path.symbol, ToInt(second.GetKind()));
        // The point is 200 units above the note, beyond any sign on it. The miss also has to reset
        // "found", which still holds the second member.
        EXPECT_EQ(group.SelectAt(note.GetPos() + GPoint{0, 200}, 0, found, path), 0);
        EXPECT_EQ(found, nullptr);

        path.symbol = static_cast<std::int16_t>(ToInt(second.GetKind()));
        EXPECT_EQ(group.SelectByKind(path, 0, found), 1);
        EXPECT_EQ(found, &second);
        // A natural is in neither group, so the search by kind has to answer 0 for both and clear
        // the pointer.
        path.symbol = static_cast<std::int16_t>(ToInt(Kind::Bequadro));
        EXPECT_EQ(group.SelectByKind(path, 0, found), 0);
        EXPECT_EQ(found, nullptr);
    }
}

TEST(Ornament, ATremoloReachesOverItsStrokesToTheNextNote)
{
    TestScore score;
    Abbellimento tremolo(Kind::Tremolo, 3);
    // The ends are given from right to left. The ornament stores the left one as its position and
    // the distance as its width, so a caller need not sort them.
    tremolo.SetEstremi({40, 10}, {10, 10});
    EXPECT_EQ(tremolo.GetPos(), (GPoint{10, 10})) << "from the left";
    // The stack of three strokes is 3 * 7 - 4 = 17 units, and its half rounded up is 9. That gives
    // 9 + 8 = 17 above and 9 - 10 = -1 below.
    EXPECT_EQ(tremolo.GetVU2Up(), 17);
    EXPECT_EQ(tremolo.GetVU2Dwn(), -1);
    EXPECT_EQ(tremolo.GetVU2Rgt(), 30);

    RecordingDevice device;
    tremolo.Draw();
    ASSERT_EQ(device.bands.size(), 3U);
    // The third stroke drawn is the lowest of the three and serves as the base. The first one lies
    // 7 above it and the second 14.
    const int base = device.bands[2].from.y;
    EXPECT_EQ(device.bands[0].from.y - base, 7);
    EXPECT_EQ(device.bands[1].from.y - base, 14);

    Abbellimento trill(Kind::Trillo, 4);
    EXPECT_EQ(trill.GetVU2Rgt() - Abbellimento(Kind::Trillo).GetVU2Rgt(), 84);
}

// The stored count and the drawn count differ. The number given is kept for the file and the log,
// while the drawing and the room use it cut to the range from 0 to 10.
TEST(Ornament, ATrillKeepsTheWavesItIsGivenAndDrawsTenAtMost)
{
    TestScore score;
    struct Case {
        int waves;
        int drawn;
    };
    const int plain = Abbellimento(Kind::Trillo).GetVU2Rgt();
    for (const auto& [waves, drawn] : {Case{12, 10}, Case{10, 10}, Case{-3, 0}}) {
        Abbellimento trill(Kind::Trillo, waves);
        EXPECT_EQ(trill.GetNumber(), waves) << "as the file or command gave it";
        // Twelve waves take the room of ten, 210 units, and a negative count takes no more than
        // the sign itself.
        EXPECT_EQ(trill.GetVU2Rgt() - plain, 21 * drawn) << waves;
        RecordingDevice device;
        trill.Draw();
        // Even without waves a text is sent to the device, an empty one, so the count of texts is
        // 1 in each row.
        ASSERT_EQ(device.texts.size(), 1U) << waves;
        EXPECT_EQ(device.texts[0], std::string(drawn, static_cast<char>(230))) << waves;
    }
}

TEST(Ornament, ATremoloStacksEveryStrokeAndKeepsItsRoomForAnyCount)
{
    TestScore score;
    struct Case {
        int strokes;
        int up;
        int down;
    };
    // Between points at one height: half the stack, rounded up, with 8 more above and 10 less below, or 12 and 13
    // for an even count.
    for (const auto& [strokes, up, down] : {Case{0, 10, -15}, Case{1, 10, -8}, Case{2, 17, -8}, Case{8, 38, 13}}) {
        // The numbers fit a stack of 7 units a stroke less 4. Eight strokes give 52, half of it
        // 26, so 26 + 12 = 38 above and 26 - 13 = 13 below. No strokes give -4, half of it -2, so
        // 10 and -15.
        Abbellimento tremolo(Kind::Tremolo, strokes);
        tremolo.SetEstremi({10, 10}, {40, 10});
        EXPECT_EQ(tremolo.GetVU2Up(), up) << strokes;
        EXPECT_EQ(tremolo.GetVU2Dwn(), down) << strokes;
    }

    Abbellimento tremolo(Kind::Tremolo, 9);
    tremolo.SetEstremi({10, 10}, {40, 10});
    RecordingDevice device;
    tremolo.Draw();
    ASSERT_EQ(device.bands.size(), 9U) << "every stroke is drawn";
    const int base = device.bands[2].from.y;
    std::vector<int> lifts;
    for (const auto& band : device.bands)
        lifts.push_back(band.from.y - base);
    // The strokes go outwards from the first one in turns, one above and one below: 7, 14, 0, 21,
    // -7, 28, -14. That uses up the seven places, and any later stroke is drawn over the first at
    // 7.
    EXPECT_EQ(lifts, (std::vector<int>{7, 14, 0, 21, -7, 28, -14, 7, 7})) << "the eighth and ninth over the first";

    EXPECT_EQ(Abbellimento(Kind::Tremolo, 12).GetNumber(), 12) << "a tremolo keeps the count it is given";
    Abbellimento none(Kind::Tremolo, -2);
    none.SetEstremi({10, 10}, {40, 10});
    // The device is shared with the tremolo before, so its bands are removed first; otherwise the
    // nine recorded ones would still be there.
    device.bands.clear();
    none.Draw();
    EXPECT_TRUE(device.bands.empty()) << "no strokes below one";
}

// The wave is made of bands along the distance, so without a distance there are none. The straight
// line is one band from end to end and is sent even when both ends meet.
TEST(Ornament, AWavyGlissandoThatEndsWhereItStartsDrawsNothing)
{
    TestScore score;
    Glissato wavy(true);
    wavy.SetEstremi({20, 20}, {20, 20});
    {
        RecordingDevice device;
        wavy.Draw();
        EXPECT_TRUE(device.bands.empty());
    }
    Glissato straight;
    straight.SetEstremi({20, 20}, {20, 20});
    RecordingDevice device;
    straight.Draw();
    EXPECT_EQ(device.bands.size(), 1U) << "a straight one is still its one band";
}

TEST(Ornament, AGlissandoFollowsItsPointsFromLeftToRight)
{
    TestScore score;
    // Given right to left, it is stored from the left point; the wave rises by 3 units around the slope, each band
    // drawn from the next point back to the one before.
    Glissato wavy(true);
    wavy.SetEstremi({30, 16}, {10, 10});
    // The left point is the position although it was given second. The reach is then counted from
    // it: 6 units of rise and 3 of wave give 9 above, and the wave alone gives 3 below.
    EXPECT_EQ(wavy.GetPos(), (GPoint{10, 10}));
    EXPECT_EQ(wavy.GetVU2Up(), 9);
    EXPECT_EQ(wavy.GetVU2Dwn(), 3);
    EXPECT_EQ(wavy.GetVU2Rgt(), 20);
    // The drawing starts at the reference of glyph 24 from the position. That glyph only lends its
    // reference point; it is not itself among the recorded shapes.
    const GPoint origin = GPoint{10, 10} + GetMetrics(Glyph{24, FontSlot::Music}).ref;
    // The height is cut to a whole number, so the literal 6.28 matters. At i = 10 the slope gives
    // 3 and the sine of 6.28 lies just below zero, so the sum of about 2.99 becomes 2 and not 3.
    const auto point = [&](int i) {
        return origin + GPoint{i, static_cast<int>(3 * std::sin(6.28 * i / 10) + 6 * i / 20)};
    };
    {
        RecordingDevice device;
        wavy.Draw();
        // One band is drawn for each unit of the width, 20 in all, and 21 points are needed for
        // them.
        ASSERT_EQ(device.bands.size(), 20U);
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(device.bands[i].from, point(i + 1)) << i;
            EXPECT_EQ(device.bands[i].to, point(i)) << i;
            EXPECT_EQ(device.bands[i].thickness, 2) << i;
        }
    }
    Glissato straight;
    straight.SetEstremi({10, 30}, {40, 20});
    // The straight line falls by 10 units from left to right. With 3 units around it this leaves 3
    // above the start and 10 + 3 = 13 below.
    EXPECT_EQ(straight.GetVU2Up(), 3);
    EXPECT_EQ(straight.GetVU2Dwn(), 13);
    EXPECT_EQ(straight.GetVU2Lft(), 0);
    EXPECT_EQ(straight.GetVU2Rgt(), 30);
    RecordingDevice device;
    straight.Draw();
    // A straight glissando takes its reference from glyph 25, the wavy one from 24. Both ends are
    // shifted by the same amount, so the slope is kept.
    const GPoint ref = GetMetrics(Glyph{25, FontSlot::Music}).ref;
    ASSERT_EQ(device.bands.size(), 1U);
    EXPECT_EQ(device.bands[0].from, (GPoint{10, 30} + ref));
    EXPECT_EQ(device.bands[0].to, (GPoint{40, 20} + ref));
}

TEST(Ornament, LogsItsKindPlaceAndVariant)
{
    TestScore score;
    struct Case {
        Kind kind;
        int number;
        int side;     ///< ArgV0
        int variant;  ///< ArgV11
    };
    // Turns, mordents and the trill log their side and the double flag, a glissando 1 and its wave flag, a tremolo
    // its strokes.
    for (const auto& [kind, number, side, variant] :
         {Case{Kind::GInferiore, 0, 1, 0}, Case{Kind::MSuperiore, 1, 1, 1}, Case{Kind::MInferiore, 0, 1, 0},
          Case{Kind::Trillo, 0, 1, 0}, Case{Kind::Glissato, 1, 1, 1}, Case{Kind::Glissato, 0, 1, 0},
          Case{Kind::Tremolo, 3, 3, 0}}) {
        // No command has placed these ornaments, so their side is the initial one, above, which is
        // logged as 1. A tremolo writes its strokes in the same argument, which is why its row has
        // 3 there.
        const Abbellimento ornament(kind, number);
        EditCommand entry;
        ornament.FillLogEntry(entry);
        EXPECT_EQ(entry.ArgV[kArgKind], ToInt(kind));
        EXPECT_EQ(entry.ArgV[0], side) << ToInt(kind) << " " << number;
        EXPECT_EQ(entry.ArgV[11], variant) << ToInt(kind) << " " << number;
    }

    // The entry starts as a copy of the pending command: a trill clears the double flag and keeps its waves where
    // the trill command reads them.
    EditCommand entry = MakeCommand(Cmd::Delete, {{11, 1}});
    // The entry comes in with the double flag set. The trill has to clear it, since it knows no
    // double form, and puts its three waves in argument 1.
    Abbellimento(Kind::Trillo, 3).FillLogEntry(entry);
    EXPECT_EQ(entry.ArgV[11], 0);
    EXPECT_EQ(entry.ArgV[1], 3);
}

/// A score whose first system ends with the measure that comes before the one returned.
MeasurePosition WriteTwoSystems(TestScore& score, const char* measure)
{
    // The print view and the page settings have to be in place before the music is written and
    // laid out, because they decide where the systems break.
    CurView().CurViewKind = ViewKind::Print;
    PageBlock& page = CurPartitura().GetViewedSetup().print.first;
    page.systemsPerPage = 3;
    page.staffDistance = 35;
    std::string music = measure;
    // Sixty equal measures are meant to overflow the first system whatever the chosen measure
    // contains. If they did not, the failure at the end would report it.
    constexpr int kMeasures = 60;
    for (int i = 1; i < kMeasures; ++i)
        music += std::string(" | ") + measure;
    score.Write(music);
    score.editor.Redraw();
    // The search starts at 2 because measure 1 opens the first system itself. The first later
    // measure that is not inside a line opens the second, so the one before it closes the first.
    for (MeasurePosition position = 2; position <= kMeasures; ++position) {
        if (score.Measure(position).GetLineKind() != LineKind::Inside)
            return position;
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, so a value still has
    // to be returned after it.
    ADD_FAILURE() << "one system";
    return 1;
}

// The spanner is drawn on a recording device of its own, and the slurs are returned by value, so
// they outlive that device. The cast is needed because Draw is not const: drawing also writes into
// the segments, which the tests on the kept height rely on.
std::vector<Slur> DrawSlurs(const IntEsteso& spanner)
{
    RecordingDevice device;
    const_cast<IntEsteso&>(spanner).Draw();
    return device.slurs;
}

TEST(Tie, RunsLevelToTheEdgeOfTheSystemAndOnFromIt)
{
    TestScore score;
    const MeasurePosition next = WriteTwoSystems(score, "G4/1");
    // The tie command is given on the last note of the first system. The tie joins it to the first
    // note of the next, so the drawing splits into two pieces.
    ASSERT_TRUE(score.Apply(Cmd::Tie, score.Note(next - 1, 0)));
    score.editor.Redraw();
    const IntEsteso& tie = *score.Part().GetSpanners().begin();
    const std::vector<Slur> slurs = DrawSlurs(tie);
    ASSERT_EQ(slurs.size(), 2U);
    // Each piece has both ends at one height, but the two pieces are not compared with each other
    // in height, just in the side to which they bend.
    EXPECT_EQ(slurs[0].GetStart().y, slurs[0].GetEnd().y);
    EXPECT_EQ(slurs[1].GetStart().y, slurs[1].GetEnd().y);
    EXPECT_EQ(slurs[0].IsUp(), slurs[1].IsUp());
    EXPECT_LT(slurs[0].GetStart().x, slurs[0].GetEnd().x);
    EXPECT_LT(slurs[1].GetStart().x, slurs[1].GetEnd().x);
}

TEST(Tie, TakesUpAgainAfterTheClefKeyAndMeterOfTheNextSystem)
{
    // A grace note at the start of the system stands just after the clef.
    for (const bool grace : {false, true}) {
        TestScore score;
        score.Write(grace ? "K0" : "K3");
        const MeasurePosition next = WriteTwoSystems(score, grace ? "G4/8 G4/1" : "G4/1");
        // With a grace note the tied note is the second of its measure. The grace note itself
        // stands nearer to the clef, where the carried line would begin.
        const int tied = grace ? 1 : 0;
        ASSERT_TRUE(score.Apply(Cmd::Tie, score.Note(next - 1, tied)));
        // A hairpin over the same two notes is added, so that the place where a line is taken up
        // again is checked for a spanner of another kind too.
        ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Note(next - 1, tied), score.Note(next, tied)));
        if (grace) {
            for (MeasurePosition position = 1; position <= score.Part().GetNumBattute(); ++position) {
                // The first note of each measure is turned into a grace note by its status.
                // MusicChanged has to follow, to tell the measure that its contents are different
                // before the next layout.
                score.Figure(position, 0).SetStatus(FigureStatus::Graced);
                score.Measure(position).MusicChanged();
            }
        }
        score.editor.Redraw();
        Battuta& opening = score.Measure(next);
        // The box is that of the ink of the header, which may be empty, hence the optional. The
        // carried lines are measured against its right end.
        const std::optional<GRect> header = GetDrawnBox(opening.GetIntestazione(0));
        ASSERT_TRUE(header);
        for (IntEsteso& spanner : score.Part().GetSpanners()) {
            ASSERT_EQ(spanner.Segments().size(), 2U) << grace;
            // The carried segment starts at least 2 units beyond the signs of the header. On the
            // first system the segment ends 2 units past the bar line instead.
            EXPECT_GE(spanner.Segments()[1].pos.x, header->right + 2) << ToInt(spanner.GetKind()) << grace;
            EXPECT_EQ(spanner.Segments()[0].pos.x + spanner.Segments()[0].width,
                      score.Measure(next - 1).GetBarra().GetPos().x + 2)
                << "the line closes just past the bar";
        }
        const std::vector<Slur> slurs = DrawSlurs(*score.Part().GetSpanners().begin());
        ASSERT_EQ(slurs.size(), 2U);
        EXPECT_GT(slurs[1].GetStart().x, header->right + 1) << grace;
    }
}

/// Carried to the next system, the ties of a chord whose notes show a natural and a sharp end before those signs and
/// before the heads beside them, and a tie that bends towards the sharp of a note above passes clear of it.
TEST(Tie, TakenUpOnTheNextSystemEndsClearOfTheAccidentalsAndHeadsInItsWay)
{
    // A tie that the user turned above its note, towards the accidentals of the notes above, or none.
    struct Case {
        const char* chord;
        int turnedAbove;
    };
    // The value -1 means that no tie is turned. In the last chord 2 is the index of the member
    // whose tie is put above, counted from the lowest note, so the third note.
    for (const Case& row :
         {Case{"Fn4+G#4/1", -1}, Case{"En4+F#4+A4/1", -1}, Case{"C#5+Dn5/1", -1}, Case{"D3+G#3+C4+F4+A#4+D5/1", 2}}) {
        const char* chord = row.chord;
        TestScore score;
        const MeasurePosition next = WriteTwoSystems(score, chord);
        // Joining the two chords makes a tie for each pair of notes, so there are as many spanners
        // as members. This is checked below before the curves are measured.
        ASSERT_TRUE(score.Join(Cmd::Tie, score.Figure(next - 1, 0), score.Figure(next, 0))) << chord;
        for (IntEsteso& tie : score.Part().GetSpanners()) {
            // The tie is found by the identity of its end note. The flag is set before the redraw,
            // since the layout has to find a way for the curve on the side that was chosen.
            if (row.turnedAbove >= 0 &&
                &*tie.GetEndFigure() == &*std::next(score.Figure(next, 0).GetMembers().begin(), row.turnedAbove))
                tie.SetUpDown(true);
        }
        score.editor.Redraw();
        std::vector<GRect> inWay;
        for (Figura& note : score.Figure(next, 0).GetMembers()) {
            for (Indicazione* accidental : note.GetSigns(SignSlot::Accidental))
                inWay.push_back(*GetDrawnBox(*accidental));
            // A head is taken as a box 3 units up and down and as wide as the note. The tie's own
            // head is included, because the carried piece ends in front of it.
            inWay.push_back(GRect::FromExtents(note.GetPos(), {3, 3, 0, note.GetWidth()}));
        }
        // Two heads and two accidentals are the least that any of these chords puts in the way.
        // Fewer boxes would mean that the accidentals were not drawn and the test checked nothing.
        ASSERT_GE(inWay.size(), 4U) << chord;
        EXPECT_EQ(score.Part().GetSpanners().GetCount(), score.Figure(next, 0).GetMembers().GetCount()) << chord;
        for (const IntEsteso& tie : score.Part().GetSpanners()) {
            const std::vector<Slur> slurs = DrawSlurs(tie);
            ASSERT_EQ(slurs.size(), 2U) << chord;
            // The first piece belongs to the system before; the second is the one that runs into
            // the accidentals.
            const Slur& carried = slurs[1];
            // Long and flat enough to read as a tie, however little room the accidentals leave.
            const int length = carried.GetEnd().x - carried.GetStart().x;
            EXPECT_GE(length, 3 * kStaffSpace) << chord;
            // The height of the curve at its middle may be a fifth of its length at most.
            // Otherwise the layout could dodge the accidentals with a short and steep arc.
            EXPECT_LE(std::abs(carried.Evaluate(0.5)), length / 5.0) << chord;
            // The crescent as it is drawn, its thicker middle too, keeps a unit clear of them.
            RecordingDevice device;
            // The curve is drawn as strokes, and the ends of the strokes are tested. This covers
            // the thick middle as well, which the mathematical curve alone would leave out.
            carried.Draw(device);
            ASSERT_FALSE(device.lines.empty()) << chord;
            for (const RecordingDevice::Stroke& stroke : device.lines) {
                for (const GRect& box : inWay) {
                    for (const GPoint point : {stroke.from, stroke.to})
                        EXPECT_FALSE(Meet(GRect(point, point), box, 1)) << chord << " at " << point.x << "," << point.y;
                }
            }
        }
    }
}

/// The ties of a chord with a second leave it clear of the head beside their own, and two that bend to one side keep
/// apart along their whole length, as the ties of a third do.
TEST(Tie, OfAChordWithASecondKeepsClearOfTheHeadsBesideItsOwnAndOfTheOtherTies)
{
    // The chords have a second at the bottom, at the top, alone and between other notes, so that
    // the displaced head lies on either side. The last one adds dots.
    for (const char* chord : {"E4+F4+A4/2", "C5+E5+F5/2", "F4+G4/2", "D4+E4+A4+C5/2", "E4+F4+A4/4."}) {
        TestScore score;
        CurView().CurViewKind = ViewKind::Print;
        // The same chord is written twice, so that each note has a partner to be tied to.
        score.Write(std::string(chord) + " " + chord);
        ASSERT_TRUE(score.Join(Cmd::Tie, score.Figure(1, 0), score.Figure(1, 1))) << chord;
        score.editor.Redraw();
        std::vector<std::vector<GPoint>> curves;
        for (const IntEsteso& tie : score.Part().GetSpanners()) {
            const std::vector<Slur> slurs = DrawSlurs(tie);
            ASSERT_EQ(slurs.size(), 1U) << chord;
            RecordingDevice device;
            slurs[0].Draw(device);
            // emplace_back returns a reference to the new list, which stays valid while this tie
            // is handled; the next round adds to "curves" and may move the lists.
            std::vector<GPoint>& points = curves.emplace_back();
            for (const RecordingDevice::Stroke& stroke : device.lines)
                points.insert(points.end(), {stroke.from, stroke.to});
            for (const int index : {0, 1}) {
                for (const Figura& note : score.Figure(1, index).GetMembers()) {
                    // The heads that the tie joins are left out, since it starts and ends beside
                    // them. What remains are the heads of the other notes of both chords.
                    if (&note == tie.GetStartFigure() || &note == tie.GetEndFigure())
                        continue;
                    const GRect head = GRect::FromExtents(note.GetPos(), {3, 3, 0, note.GetWidth()});
                    // No margin is asked for here: the curve may come close to a neighbouring head
                    // but not touch it. Between two ties a unit is demanded below.
                    for (const GPoint point : points)
                        EXPECT_FALSE(Meet(GRect(point, point), head)) << chord << " at " << point.x << "," << point.y;
                }
            }
        }
        ASSERT_EQ(curves.size(), static_cast<std::size_t>(score.Figure(1, 0).GetMembers().GetCount())) << chord;
        // Each pair of ties is compared once, point by point along both curves. Starting the inner
        // loop after the outer index leaves out comparing a tie with itself.
        for (std::size_t one = 0; one < curves.size(); ++one) {
            for (std::size_t other = one + 1; other < curves.size(); ++other) {
                for (const GPoint a : curves[one]) {
                    for (const GPoint b : curves[other])
                        EXPECT_FALSE(Meet(GRect(a, a), GRect(b, b), 1)) << chord << " at " << a.x << "," << a.y;
                }
            }
        }
    }
}

/// A tie leaves its note a unit clear of the dots and the flag that stand where it starts: the dot of a note in a space
/// on either side, that of a note on a line only above it, and the flag of a chord that comes down to its top note.
TEST(Tie, StartsBeyondTheDotsAndTheFlagInItsWay)
{
    struct Case {
        const char* music;
        bool moves;
    };
    // The flag tells whether anything stands where the tie would start. G4 lies on a line, so its
    // dot goes into the space above and the tie below passes it; A4 and C5 lie in spaces, with the
    // dot right beside the head.
    for (const auto& [music, moves] : {Case{"A4/2. A4/4", true}, Case{"C5/2. C5/4", true}, Case{"G4/2. G4/4", false},
                                       Case{"E4+G4+C5/8 E4+G4+C5/4.", true}}) {
        TestScore score;
        CurView().CurViewKind = ViewKind::Print;
        score.Write(music);
        ASSERT_TRUE(score.Join(Cmd::Tie, score.Figure(1, 0), score.Figure(1, 1))) << music;
        score.editor.Redraw();
        Figura& first = score.Figure(1, 0);
        std::vector<GRect> inWay;
        // Visiting the figure and its members covers a single note and a chord alike, so the dots
        // are found wherever they are attached.
        first.ForSelfAndMembers([&](Figura& one) {
            if (Indicazione* dots = one.GetSign(SignSlot::Dots))
                inWay.push_back(*GetDrawnBox(*dots));
        });
        if (const std::optional<GRect> flags = static_cast<const Nota&>(first).GetFlagsBox())
            inWay.push_back(*flags);
        // Each piece of music was chosen because it has a dot or a flag. An empty list would let
        // the loops below pass without a comparison.
        ASSERT_FALSE(inWay.empty()) << music;
        bool cleared = true;
        for (const IntEsteso& tie : score.Part().GetSpanners()) {
            const std::vector<Slur> slurs = DrawSlurs(tie);
            ASSERT_EQ(slurs.size(), 1U) << music;
            RecordingDevice device;
            slurs[0].Draw(device);
            for (const RecordingDevice::Stroke& stroke : device.lines) {
                for (const GRect& box : inWay)
                    EXPECT_FALSE(Meet(GRect(stroke.from, stroke.to), box, 1)) << music << " at " << stroke.from.x;
            }
            const Figura& note = *tie.GetStartFigure();
            // A tie with a free way starts 2 units beyond the right side of its note. The flag
            // stays true only while each tie of the chord does so.
            cleared = cleared && slurs[0].GetStart().x == note.GetPos().x + note.GetBaseExtents().right + 2;
        }
        // For the rows that move it is enough that one tie starts elsewhere. For the others every
        // tie has to keep the usual start.
        EXPECT_NE(cleared, moves) << music << ": a tie with nothing in its way starts just beyond its head";
    }
}

TEST(Slur, LeavesTheSystemAboveOrBelowBothOfItsNotes)
{
    // The side is given in the command and set once more on the slur, so the layout that follows
    // works with the side that the check expects.
    for (const bool above : {true, false}) {
        TestScore score;
        // A5 and F4 lie nine steps apart. The difference makes it visible at which of the two
        // notes the slur leaves the system.
        const MeasurePosition next = WriteTwoSystems(score, "A5/2 F4");
        Figura& start = score.Note(next - 1, 0);
        Figura& end = score.Note(next, 1);
        ASSERT_TRUE(score.Join(MakeCommand(Cmd::Slur, {{kArgSpannerSide, above}}), start, end));
        IntEsteso& slur = *score.Part().GetSpanners().begin();
        slur.SetUpDown(above);
        score.editor.Redraw();
        const std::vector<Slur> slurs = DrawSlurs(slur);
        ASSERT_EQ(slurs.size(), 2U);
        const int high = start.GetPos().y;  // A5, above the F4 that ends it
        // At the edge of a system it stands 17 units beyond the farther of its two notes.
        EXPECT_EQ(slurs[0].GetEnd().y, above ? high + 17 : high + 3 * (end.GetStaffStep() - start.GetStaffStep()) - 17)
            << above;
        // Measured from the F4, the slur above starts 9 * 3 + 17 = 44 units up, still clear of the
        // A5 it comes from. Below, the F4 is itself the lower note and 17 units suffice.
        EXPECT_EQ(slurs[1].GetStart().y - end.GetPos().y,
                  above ? 3 * (start.GetStaffStep() - end.GetStaffStep()) + 17 : -17)
            << above;
    }
}

/// One segment of a spanner between the first two figures of a measure, laid by hand where the test wants it.
IntEsteso& LaySpanner(TestScore& score, std::unique_ptr<IntEsteso> made, GPoint at, int width)
{
    // The part takes the spanner over, and the returned reference stays good until it is deleted
    // there. The two figures are the first two of measure 1, so the music must have been written
    // before.
    IntEsteso& spanner = *score.Part().GetSpanners().Add(std::move(made), score.Figure(1, 0), score.Figure(1, 1));
    // Old segments are removed first. AddSegm then makes a new active one, and the three setters
    // after it work on the active segment, so they would have nothing to write to if called
    // earlier.
    spanner.ClearSegms();
    spanner.AddSegm();
    spanner.SetAbsPosX(at.x);
    spanner.SetAbsPosY(at.y);
    spanner.SizeSegm(width);
    return spanner;
}

// A piece in a middle system has no note at either end. It runs at the height of its segment from
// end to end, and the displacements of the ends, which belong to the notes, are left out of it.
TEST(Slur, APieceWithNeitherOfItsNotesRunsFlatWhereverItsEndsWereMoved)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    IntEsteso& slur = LaySpanner(score, std::make_unique<Legatura>(), {100, 60}, 80);
    // Both flags are cleared, which is what marks this piece as one that shows neither its start
    // nor its end.
    slur.SetStartInView(false);
    slur.SetEndInView(false);
    *slur.Displacements() = {1, 2};
    *slur.EndDisplacements() = {3, -1};
    const std::vector<Slur> drawn = DrawSlurs(slur);
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0].GetStart(), (GPoint{100, 60}));
    EXPECT_EQ(drawn[0].GetEnd(), (GPoint{180, 60}));
}

// In the same situation a tie, unlike a slur, does follow its displacements. Its height comes from
// its start note and not from the segment, since a tie joins notes of equal pitch.
TEST(Tie, AcrossAWholeSystemRunsLevelAtTheHeightOfItsStart)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    IntEsteso& tie = LaySpanner(score, std::make_unique<LegaturaValore>(), {100, 60}, 80);
    tie.SetStartInView(false);
    tie.SetEndInView(false);
    *tie.Displacements() = {1, 2};
    *tie.EndDisplacements() = {3, -1};
    // The first two figures lie at different heights, which is asserted, so a level taken from the
    // wrong note would be noticed.
    const int startY = score.Figure(1, 0).GetPos().y;
    ASSERT_NE(startY, score.Figure(1, 1).GetPos().y);
    for (const bool above : {true, false}) {
        tie.SetUpDown(above);
        const std::vector<Slur> drawn = DrawSlurs(tie);
        ASSERT_EQ(drawn.size(), 1U);
        // A tie lies 2 units above or below the head. The height of 60 given to the segment plays
        // no part in it.
        const int level = startY + (above ? 2 : -2);
        EXPECT_EQ(drawn[0].GetStart(), (GPoint{100, 60} + tie.GetCurOffset() + GPoint{0, level - 60})) << above;
        EXPECT_EQ(drawn[0].GetEnd(), (GPoint{100 + 80 + tie.GetCurEndOffsetX(), level + tie.GetCurEndOffsetY()}))
            << above;
        EXPECT_EQ(drawn[0].IsUp(), above);
        // Drawing writes the level back into the segment, less the displacement. The line after
        // this puts 60 back, so that the second round starts from the same state as the first.
        EXPECT_EQ(tie.Segments().at(0).pos.y, level) << "kept without the user's displacement";
        tie.Segments().at(0).pos.y = 60;
    }
}

// A slur's end lies beside the head, 7 units off, when the stem leaves it on that side and no stem between the ends
// points there; else it clears the head by 3. A negative height factor turns that end to the other side. A tie's ends
// lie 2 units off its notes.
TEST(Slur, LeavesEachNoteBesideItsHeadOrClearOfItOnTheSideOfItsEnd)
{
    TestScore score;
    score.Write("G4/4 D5 E5 F5");
    // The G below the middle of the staff has its stem up and the D above it its stem down, which
    // is asserted next. A slur therefore meets a stem at one end and none at the other, on either
    // side.
    const auto& g = static_cast<const Nota&>(score.Figure(1, 0));
    const auto& d = static_cast<const Nota&>(score.Figure(1, 1));
    ASSERT_GT(g.GetStemLength(), 0);
    ASSERT_LT(d.GetStemLength(), 0);
    // Over the head means its extent plus 3. The four values are worked out from the heads, so the
    // table compares with 7 and 2 as the fixed distances.
    const int overG = g.GetBaseExtents().up + 3;
    const int underG = -(g.GetBaseExtents().down + 3);
    const int overD = d.GetBaseExtents().up + 3;
    const int underD = -(d.GetBaseExtents().down + 3);
    struct Case {
        Kind kind;
        bool above;
        double k;  // both height factors
        int upStems;
        int downStems;
        int fromG;
        int fromD;
    };
    // Above, the G has its stem on that side and is left 7 units off, the D is cleared. An upward
    // stem between the ends makes the G cleared too. A factor of -1 turns both ends under, where
    // the D has the stem. The ties keep 2 units in any case.
    for (const Case& row : {
             Case{Kind::Legatura, true, 1, 0, 0, 7, overD},
             Case{Kind::Legatura, true, 1, 1, 0, overG, overD},
             Case{Kind::Legatura, true, -1, 0, 0, underG, -7},
             Case{Kind::Legatura, false, 1, 0, 0, underG, -7},
             Case{Kind::Legatura, false, 1, 0, 1, underG, underD},
             Case{Kind::Legatura, false, -1, 0, 0, 7, overD},
             Case{Kind::LegaturaValore, true, 1, 1, 1, 2, 2},
             Case{Kind::LegaturaValore, false, 1, 1, 1, -2, -2},
         }) {
        // A new slur is laid for each row and deleted at the end of the round, so the reference
        // must not be used after that.
        auto& slur = static_cast<Legatura&>(LaySpanner(score, std::make_unique<Legatura>(row.kind), g.GetPos(), 40));
        slur.SetUpDown(row.above);
        slur.SetShape({0, row.k, 0, row.k});
        slur.SetStartInView(true);
        slur.SetEndInView(true);
        // The counts of stems are set by hand because no layout runs here. They stand for notes
        // between the two ends, of which this slur has none.
        slur.Segments().at(0).upStems = row.upStems;
        slur.Segments().at(0).downStems = row.downStems;
        const std::vector<Slur> drawn = DrawSlurs(slur);
        ASSERT_EQ(drawn.size(), 1U);
        const std::string trace = std::to_string(ToInt(row.kind)) + " " + std::to_string(row.above) + " " +
                                  std::to_string(row.k) + " " + std::to_string(row.upStems + row.downStems);
        EXPECT_EQ(drawn[0].GetStart().y - g.GetPos().y, row.fromG) << trace;
        EXPECT_EQ(drawn[0].GetEnd().y - d.GetPos().y, row.fromD) << trace;
        EXPECT_EQ(drawn[0].IsUp(), row.above) << trace;
        score.Part().GetSpanners().DeleteSpanner(&slur);
    }

    // A space is left 7 units off on the side of its end; a figure of no stem is cleared when a stem lies between.
    for (const double k : {1.0, -1.0}) {
        // The figures here are made outside a score and given to the slur directly. The slur does
        // not own them, and they live until the end of the round.
        Spazio space;
        space.SetPos({100, 50});
        Figura plain(0.25);
        plain.SetPos({140, 60});
        Legatura slur;
        ASSERT_TRUE(slur.SetEstremi(&space, &plain, true));
        slur.AddSegm();
        slur.SetAbsPosX(100);
        slur.SetAbsPosY(50);
        slur.SizeSegm(40);
        slur.SetStartInView(true);
        slur.SetEndInView(true);
        slur.SetShape({0, k, 0, 1});
        slur.Segments().at(0).upStems = 1;
        const std::vector<Slur> drawn = DrawSlurs(slur);
        ASSERT_EQ(drawn.size(), 1U);
        // The space has no head to clear, so the slur keeps 7 units from it even though a stem is
        // counted between the ends: 50 + 7 = 57, or 50 - 7 = 43 for a negative factor.
        EXPECT_EQ(drawn[0].GetStart().y, k >= 0 ? 57 : 43) << k;
        EXPECT_EQ(drawn[0].GetEnd().y, 60 + plain.GetBaseExtents().up + 3) << k;
    }
}

TEST(Slur, AndATieKeepInTheirSegmentTheHeightAtWhichTheirCurveBegins)
{
    for (const Kind kind : {Kind::Legatura, Kind::LegaturaValore}) {
        TestScore score;
        score.Write("C5/4 D5 E5 F5");
        IntEsteso& slur = LaySpanner(score, std::make_unique<Legatura>(kind), {100, 60}, 40);
        slur.SetStartInView(true);
        slur.SetEndInView(true);
        *slur.Displacements() = {1, 2};
        const std::vector<Slur> drawn = DrawSlurs(slur);
        ASSERT_EQ(drawn.size(), 1U);
        // Without the user's displacement, which the curve has.
        EXPECT_EQ(slur.Segments().at(0).pos.y, drawn[0].GetStart().y - slur.GetCurOffset().y) << ToInt(kind);
        // The height given to the segment was 60. That it changed shows that drawing did write to
        // it, while x stays at 100 because the height alone is kept.
        EXPECT_NE(slur.Segments().at(0).pos.y, 60) << ToInt(kind);
        EXPECT_EQ(slur.Segments().at(0).pos.x, 100) << ToInt(kind);
    }
}

TEST(Slur, LeavesAChordFromItsOuterHeadBesideOrBeyondIt)
{
    // Above: beside the top head when the chord's stem points up, beyond that head when it points down.
    for (const bool stemUp : {true, false}) {
        TestScore score;
        // The low chord has its stem up and the high one its stem down. The assertions after this
        // make sure of it, since the expected distance hangs on the stem.
        score.Write(stemUp ? "C4+E4/4 D5 E5 F5" : "C6+E6/4 D5 E5 F5");
        const Figura& chord = score.Figure(1, 0);
        ASSERT_EQ(chord.GetKind(), Kind::Accordo);
        ASSERT_EQ(static_cast<const Nota&>(chord).GetStemLength() > 0, stemUp);
        // The members of a chord are ordered from the lowest note to the highest, so the last one
        // is the outer head for a slur above.
        const Figura& top = *chord.GetMembers().GetLast();
        IntEsteso& slur = LaySpanner(score, std::make_unique<Legatura>(), chord.GetPos(), 40);
        slur.SetUpDown(true);
        slur.SetStartInView(true);
        slur.SetEndInView(true);
        const std::vector<Slur> drawn = DrawSlurs(slur);
        ASSERT_EQ(drawn.size(), 1U);
        // With the stem up the slur leaves beside the head, 7 units over the note. With the stem
        // down there is nothing beside it, and it clears the head by 3.
        EXPECT_EQ(drawn[0].GetStart().y, top.GetPos().y + (stemUp ? 7 : top.GetBaseExtents().up + 3)) << stemUp;
    }

    // Without both of its figures it draws nothing and is never hit.
    Legatura alone;
    // This slur has a segment but no figures. Neither drawing nor a hit test may reach for them,
    // so both end without a result.
    alone.AddSegm();
    alone.SizeSegm(40);
    EXPECT_TRUE(DrawSlurs(alone).empty());
    EXPECT_FALSE(alone.IsPointIn({20, 1}));
}

// UpdateFigExtents enlarges the room of the two notes so that other signs keep off the curve. The
// test builds the same curve itself and compares the growth.
TEST(Slur, MakesRoomAtBothNotesForTheCurveOfItsFirstSegment)
{
    for (const double k1 : {1.0, -1.0}) {
        TestScore score;
        score.Write("G4/4 D5 E5 F5");
        Figura& start = score.Figure(1, 0);
        Figura& end = score.Figure(1, 1);
        auto& slur = static_cast<Legatura&>(LaySpanner(score, std::make_unique<Legatura>(), start.GetPos(), 40));
        slur.SetUpDown(true);
        // A negative first factor makes the curve begin below its note, so the room at the start
        // has to grow downwards while the one at the end still grows upwards.
        slur.SetShape({0, k1, 0, 1});
        // The extents are taken before the update, because the growth is added to what the notes
        // already asked for.
        const Extents startBefore = start.GetExtents();
        const Extents endBefore = end.GetExtents();
        slur.UpdateFigExtents();
        // A curve two units beyond the heads (below at the start, for a negative factor), measured near its ends.
        const int startY = start.GetPos().y + (k1 >= 0 ? 2 : -2);
        const Slur curve({start.GetPos().x, startY}, {start.GetPos().x + 40, end.GetPos().y + 2}, true);
        // The height of the curve near its start is cut to whole units, and 4 units are added: 2
        // for the distance to the head and 2 for spare is one way to split them, but the sum is
        // what the notes get.
        const int startRoom = static_cast<int>(curve.GetStartHeight()) + 4;
        if (k1 >= 0)
            EXPECT_EQ(start.GetExtents().up, startBefore.up + startRoom);
        else
            EXPECT_EQ(start.GetExtents().down, startBefore.down + startRoom) << "the start's room below";
        // The end keeps its factor of 1 in both rounds, so its room grows above whatever the start
        // does.
        EXPECT_EQ(end.GetExtents().up, endBefore.up + static_cast<int>(curve.GetEndHeight()) + 4) << k1;
    }
}

TEST(Slur, TakesTheAutomaticShapeUntilTheUserGivesItOne)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    for (const Kind kind : {Kind::Legatura, Kind::LegaturaValore}) {
        Legatura slur(kind);
        EXPECT_EQ(slur.GetKind(), kind);
        // The default shape has no offsets and a factor of 1 at both ends. It does not count as
        // given by the user.
        EXPECT_EQ(slur.GetShape(), (SlurShape{0, 1, 0, 1}));
        EXPECT_FALSE(slur.HasUserShape());
        EXPECT_EQ(slur.GetSegmHeight(80), 10);

        // Without its figures it is neither drawn nor hit.
        slur.AddSegm();
        slur.SizeSegm(80);
        RecordingDevice device;
        slur.Draw();
        EXPECT_TRUE(device.slurs.empty()) << ToInt(kind);
        EXPECT_FALSE(slur.IsPointIn({40, 5})) << ToInt(kind);

        // Without a shape from the user, ApplyShape works in the other direction: the curve keeps
        // its automatic shape and the slur remembers it. The curve is therefore asked for its
        // shape before the call.
        Slur curve({0, 0}, {60, 0});
        const SlurShape automatic = curve.GetShape();
        slur.ApplyShape(curve);
        EXPECT_FALSE(curve.HasUserShape());
        EXPECT_EQ(slur.GetShape(), automatic) << "it keeps the shape that it was last given";

        slur.SetShape({2, -1, 3, 0.5});
        // Once the user has set a shape, ApplyShape writes it into the curve and the slur's own
        // stays as it is.
        EXPECT_TRUE(slur.HasUserShape());
        Slur shaped({0, 0}, {60, 0});
        slur.ApplyShape(shaped);
        EXPECT_TRUE(shaped.HasUserShape());
        EXPECT_EQ(shaped.GetShape().k1, -1);
        EXPECT_EQ(shaped.GetShape().k2, 0.5);
        EXPECT_EQ(slur.GetShape(), (SlurShape{2, -1, 3, 0.5}));
    }
}

TEST(TupletBracket, CentresItsNumberInTheGapOfItsLine)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    // An odd width of the number in an even segment shows how the halves are rounded.
    int number = 2;
    // The loop looks for a number whose printed width is odd. The limit of 100 keeps it from
    // running on in a font where no such number exists; the ASSERT below then reports it.
    while (number < 100 && MeasureText(std::to_string(number), FontSlot::Text).right % 2 == 0)
        ++number;
    const int w = MeasureText(std::to_string(number), FontSlot::Text).right;
    ASSERT_EQ(w % 2, 1);
    IntEsteso& tuplet = LaySpanner(score, std::make_unique<LegatQuadra>(number, true), {100, 60}, 60);
    RecordingDevice device;
    tuplet.Draw();
    ASSERT_EQ(device.textPens.size(), 1U);
    // With an odd width w the halves are cut. For w = 7 the number starts at 100 + 53 / 2 = 126,
    // and the gap in the line goes from 100 + 46 / 2 = 123 to 137, twice the width of the number.
    EXPECT_EQ(device.textPens[0].x, 100 + (60 - w) / 2);
    // A bracket with a gap has four strokes: the left hook, the left half, the right hook and the
    // right half, in this order.
    ASSERT_EQ(device.lines.size(), 4U);
    EXPECT_EQ(device.lines[1].to.x, 100 + (60 - 2 * w) / 2) << "the line stops short of the number";
    EXPECT_EQ(device.lines[3].to.x, device.lines[1].to.x + 2 * w) << "and takes up again beyond it";
}

TEST(TupletBracket, FollowsTheMovesOfItsStartAndEndAndIsMadeWithItsLine)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    const LegatQuadra made;
    const GlyphMetrics& bracket = GetMetrics(glyph::kTupletBracket);
    EXPECT_EQ(made.GetKind(), Kind::LegatQuadra);
    EXPECT_EQ(made.GetTupleNumber(), 0);
    // The flag reads the other way round from the constructor: the getter is true for a bracket
    // without a line, while the constructor takes true for one with a line.
    EXPECT_FALSE(made.GetTupleLine()) << "the no-line flag is clear";
    EXPECT_EQ(made.GetSegmHeight(0), bracket.left + bracket.right);

    IntEsteso& tuplet = LaySpanner(score, std::make_unique<LegatQuadra>(3, true), {100, 60}, 60);
    // The negative number is ignored without an error and the 3 stays.
    static_cast<LegatQuadra&>(tuplet).SetTupleNumber(-1);
    EXPECT_EQ(static_cast<LegatQuadra&>(tuplet).GetTupleNumber(), 3) << "no tuplet has a negative number";
    // Its start goes 6 units left and 12 up, its end 18 units right.
    *tuplet.Displacements() = {-1, 2};
    *tuplet.EndDisplacements() = {3, 0};
    // The expected places depend on the width of the number and on how far the two notes reach to
    // the outside, which is where the hooks stand.
    const int w = MeasureText("3", FontSlot::Text).right;
    const int a = score.Figure(1, 0).GetBaseExtents().left;
    const int b = score.Figure(1, 1).GetBaseExtents().right;
    RecordingDevice device;
    for (const bool above : {true, false}) {
        tuplet.SetUpDown(above);
        device.textPens.clear();
        device.lines.clear();
        tuplet.Draw();
        ASSERT_EQ(device.textPens.size(), 1U);
        // The bracket now runs from 94 to 178, 84 units. The number is centred in that, so it
        // starts at 94 + (84 - w) / 2, and it is lifted by the 12 units of the start.
        EXPECT_EQ(device.textPens[0], (GPoint{100 + (60 + 18 + 6 - w) / 2 - 6, 60 + 12 + (above ? bracket.right : 0)}))
            << above;
        // The line lies higher or lower within the bracket's room depending on the side, since its
        // hooks have to fit between it and the notes.
        const int y = 60 + 12 + (above ? bracket.left : bracket.right);
        ASSERT_EQ(device.lines.size(), 4U);
        EXPECT_EQ(device.lines[0].to, (GPoint{100 - a - 6, y})) << above;
        EXPECT_EQ(device.lines[1].to, (GPoint{100 - 6 + (60 + 18 + 6 - 2 * w) / 2, y})) << above;
        EXPECT_EQ(device.lines[2].to, (GPoint{100 + b + 60 + 18, y})) << above;
        // Each hook is as long as the glyph's left extent and points towards the notes.
        const int hook = above ? -bracket.left : bracket.left;
        EXPECT_EQ(device.lines[0].from, (GPoint{100 - a - 6, y + hook})) << above;
        EXPECT_EQ(device.lines[2].from, (GPoint{100 + b + 60 + 18, y + hook})) << above;
    }
    // The colour is set after the spanner was drawn once, so the recorded colours are emptied
    // before the second drawing.
    tuplet.SetColor(Color::Blue);
    device.textColors.clear();
    tuplet.Draw();
    EXPECT_EQ(device.textColors, std::vector<Color>{Color::Blue}) << "the number in the bracket's colour";
    EXPECT_EQ(device.color, Color::Blue);
}

// A line style reaches the strokes of a bend and the curve of a slur. A tuplet bracket accepts the
// call, but its four strokes stay solid.
TEST(Spanner, ABendAndASlurAreDrawnInTheirLineStyleAndATupletBracketSolid)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    RecordingDevice device;
    for (const LineStyle style : {LineStyle::Dashed, LineStyle::Dotted}) {
        IntEsteso& bend = LaySpanner(score, LineSpanner::Make(Kind::Bend, 0), {100, 60}, 60);
        IntEsteso& tuplet = LaySpanner(score, std::make_unique<LegatQuadra>(3, true), {100, 60}, 60);
        IntEsteso& slur = LaySpanner(score, std::make_unique<Legatura>(), {100, 60}, 60);
        slur.SetStartInView(true);
        slur.SetEndInView(true);
        for (IntEsteso* spanner : {&bend, &tuplet, &slur})
            spanner->SetLineStyle(style);
        // The styles add up on the device from one drawing to the next, so they are emptied before
        // each spanner is drawn.
        device.lineStyles.clear();
        bend.Draw();
        EXPECT_THAT(device.lineStyles, testing::ElementsAre(style, style, style));
        device.lineStyles.clear();
        tuplet.Draw();
        EXPECT_THAT(device.lineStyles, testing::Each(LineStyle::Solid));
        EXPECT_THAT(device.lineStyles, testing::SizeIs(4));
        const std::vector<Slur> drawn = DrawSlurs(slur);
        ASSERT_EQ(drawn.size(), 1U);
        EXPECT_EQ(drawn[0].GetLineStyle(), style);
        // The three spanners are removed at the end of the round, and the next round lays new ones
        // with the other style at the same place.
        for (IntEsteso* spanner : {&bend, &tuplet, &slur})
            spanner->Destroy();
    }
}

// For a spanner the symbol in the path is its number, not its kind as for a sign on a note. Two
// waves of one kind in the same part can thus be told apart.
TEST(Spanner, AHitWritesItsNumberIntoThePathByWhichItAloneIsFoundAgain)
{
    TestScore score;
    // Each entry names a command and the first and last figure it joins. The numbers of the
    // spanners follow the order of the entries, 1 and 2.
    ASSERT_TRUE(score.WriteSpanned("C5/4 D5 E5 F5", {{Cmd::Wave, 0, 1}, {Cmd::Wave, 2, 3}}));
    IntEsteso& first = *score.Part().GetSpanners().FindByNumber(1);
    IntEsteso& second = *score.Part().GetSpanners().FindByNumber(2);
    const Segm& segment = second.Segments().at(0);
    // Half the width and half the height from the segment's position give a point that is surely
    // inside its box, whatever the layout made of it.
    const GPoint inside = segment.pos + GPoint{segment.width / 2, segment.height / 2};
    DrawObject* found = nullptr;
    SelectionPath path;
    for (const int flag : {0, 1}) {
        path.symbol = 0;
        // The first wave is asked about a point on the second. It has to answer 0, leave no object
        // and not write its own number into the path.
        EXPECT_EQ(first.SelectAt(inside, flag, found, path), 0);
        EXPECT_EQ(found, nullptr);
        EXPECT_EQ(second.SelectAt(inside, flag, found, path), 1) << flag;
        EXPECT_EQ(found, &second) << "the flag is not looked at";
        EXPECT_EQ(path.symbol, 2) << "its number, not its kind";
    }
    EXPECT_EQ(first.SelectByKind(path, 0, found), 0);
    EXPECT_EQ(second.SelectByKind(path, 0, found), 1);
    EXPECT_EQ(found, &second);
    // With the flag at 1 the spanner still says that the number is its own, but hands out no
    // object. A caller has to look at the flag it passed before it uses the pointer.
    EXPECT_EQ(second.SelectByKind(path, 1, found), 1);
    EXPECT_EQ(found, nullptr);

    // Without segments in the view there is no box that could be hit, even at the position where
    // the spanner was before.
    first.ClearSegms();
    EXPECT_EQ(first.SelectAt(first.GetPos(), 0, found, path), 0) << "no segment in this view";
}

TEST(Spanner, IsHitAlongAllTheLengthItIsDrawnWhereverItsStartWasMoved)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    IntEsteso& bend = LaySpanner(score, LineSpanner::Make(Kind::Bend, 0), {100, 60}, 60);
    *bend.Displacements() = {-2, 0};
    // Drawn from 12 units before the segment to its end.
    for (const int x : {89, 130, 157})
        EXPECT_TRUE(bend.IsPointIn({x, 61})) << x;
    // The segment ends at 160, and its start was moved from 100 to 88 by two units of
    // displacement. The points just outside, 161 and 87, have to miss.
    EXPECT_FALSE(bend.IsPointIn({161, 61}));
    EXPECT_FALSE(bend.IsPointIn({87, 61}));
}

TEST(Spanner, CountsTheStemsThatPointUpOrDownAmongTheFiguresItPasses)
{
    TestScore score;
    // Between the first F and the last G lie two quarters, a chord, a whole note and a rest. They
    // are chosen so that a stem up, a stem down and no stem all occur.
    score.Write("F4/4 C4 C6 C4+E4 | D5/1 | r/4 G4/2.");
    ASSERT_TRUE(score.Join(Cmd::Wave, score.Figure(1, 0), score.Figure(3, 1)));
    score.editor.Redraw();
    const IntEsteso& wave = *score.Part().GetSpanners().begin();
    // The three measures have to share one system. With a break the counts would be split over two
    // segments.
    ASSERT_EQ(wave.Segments().size(), 1U);
    const Segm& segment = wave.Segments().front();
    EXPECT_EQ(segment.figures, 5) << "two notes, a chord, a whole note and a rest";
    EXPECT_EQ(segment.upStems, 2) << "the low note and the chord";
    EXPECT_EQ(segment.downStems, 1) << "the high note; the whole note and the rest have none";
}

TEST(TupletBracket, AndABendMakeRoomAtBothFiguresOnTheirSide)
{
    struct Case {
        Kind kind;
        bool noLine;
        bool above;
    };
    for (const auto& [kind, noLine, above] :
         {Case{Kind::LegatQuadra, false, true}, Case{Kind::LegatQuadra, false, false},
          Case{Kind::LegatQuadra, true, false}, Case{Kind::Bend, false, true}, Case{Kind::Bend, false, false}}) {
        TestScore score;
        // The first two notes have the same pitch, so one expected number does for both ends.
        score.Write("C5/4 C5 E5 F5");
        Figura& first = score.Figure(1, 0);
        std::unique_ptr<IntEsteso> made;
        if (kind == Kind::Bend)
            made = std::make_unique<Bend>();
        else
            made = std::make_unique<LegatQuadra>(3, true);
        const int y = first.GetPos().y;
        // The spanner is laid 40 units above or below the first note, and this distance is part of
        // the expected room.
        IntEsteso& spanner = LaySpanner(score, std::move(made), {first.GetPos().x, y + (above ? 40 : -40)}, 30);
        if (kind == Kind::LegatQuadra)
            static_cast<LegatQuadra&>(spanner).SetTupleLine(noLine);
        spanner.SetUpDown(above);
        // The extents from before are needed for the bracket without a line, which must leave them
        // as they are.
        const Extents before = first.GetExtents();
        spanner.UpdateFigExtents();
        const int height = GetMetrics(glyph::kTupletBracket).left + GetMetrics(glyph::kTupletBracket).right;
        // With a line the notes get the height of the bracket plus the 40 units to it as their
        // whole reach on that side, not as an addition to what they had.
        const int grown = noLine ? (above ? before.up : before.down) : height + 40;
        EXPECT_EQ(above ? first.GetExtents().up : first.GetExtents().down, grown) << ToInt(kind) << noLine << above;
        EXPECT_EQ(above ? score.Figure(1, 1).GetExtents().up : score.Figure(1, 1).GetExtents().down, grown)
            << ToInt(kind) << noLine << above;
    }
}

// A hairpin that goes on over a system break is drawn in two pieces. The second one begins at half
// the opening, so that it reads as a continuation.
TEST(Hairpin, ACrescendoOnTheNextSystemStartsHalfOpen)
{
    TestScore score;
    const MeasurePosition next = WriteTwoSystems(score, "G4/1");
    // The end lies one measure beyond the start of the new system, so that the second piece has a
    // length of its own.
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Note(next - 1, 0), score.Note(next + 1, 0)));
    score.editor.Redraw();
    IntEsteso& hairpin = *score.Part().GetSpanners().begin();
    ASSERT_EQ(hairpin.Segments().size(), 2U);
    RecordingDevice device;
    hairpin.Draw();
    ASSERT_EQ(device.lines.size(), 4U);
    const GlyphMetrics& sign = GetMetrics(glyph::kHairpin);
    // This is the distance between the two strokes at the open end. The height of the laid-out
    // segment is another value: it is halved and doubled again in whole numbers, which makes it
    // even.
    const int opening = sign.down + 12 - sign.up;
    EXPECT_EQ(hairpin.GetSegmHeight(100), (sign.down + sign.up + 12) / 2 * 2);
    EXPECT_EQ(device.lines[0].from.y, device.lines[1].from.y) << "the first segment starts at a point";
    EXPECT_EQ(device.lines[2].from.y - device.lines[3].from.y, opening / 2) << "the second starts half open";
    // Two strokes belong to each piece. The index of the stroke, found from its address, chooses
    // the first stroke of its own piece, and both must end at the same x.
    for (const auto& line : device.lines)
        EXPECT_EQ(line.to.x, device.lines[&line - device.lines.data() < 2 ? 0 : 2].to.x);
}

TEST(Hairpin, IsLaidOutWithItsFullRoomAndKeepsTheRoomOfItsOpeningOnceDrawn)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Note(1, 0), score.Note(1, 3)));
    // The diminuendo lies within the crescendo, so the two need different heights, and one of them
    // is stacked under the other.
    ASSERT_TRUE(score.Join(Cmd::Diminuendo, score.Note(1, 1), score.Note(1, 2)));
    const GlyphMetrics& sign = GetMetrics(glyph::kHairpin);
    std::vector<int> first;
    // The layout and the drawing are repeated because drawing writes to the segments. Three rounds
    // show that the result settles at once and does not creep.
    for (int round = 0; round < 3; ++round) {
        score.editor.Redraw();
        score.editor.Draw();
        std::vector<int> heights;
        std::vector<int> placed;
        for (IntEsteso& hairpin : score.Part().GetSpanners()) {
            ASSERT_EQ(hairpin.Segments().size(), 1U);
            ASSERT_FALSE(hairpin.GetUpDown());
            heights.push_back(hairpin.Segments()[0].height);
            placed.push_back(hairpin.Segments()[0].pos.y);
        }
        // After the drawing each segment has the height of its opening, not the larger one it was
        // laid out with.
        EXPECT_EQ(heights, std::vector<int>(2, sign.down + 12)) << round;
        if (round == 0)
            first = placed;
        EXPECT_EQ(placed, first) << "laying out and drawing again moves nothing";
    }
    // The stacking happens in the layout, before the drawing reduces the height. The distance of
    // the two is therefore the full laid-out height plus 2, although the segments have become
    // smaller by now.
    const int laidOut = (sign.down + sign.up + 12) / 2 * 2;
    EXPECT_EQ(std::abs(first[0] - first[1]), 2 + laidOut)
        << "the outer one is laid out below the inner one with its full room";
}

TEST(Spanner, EachLineClassIsMadeForItsKindAndAnswersForItsOwnData)
{
    TestScore score;
    const auto hairpin = LineSpanner::Make(Kind::Forcella, LineSpanner::kCrescendo);
    // The cast succeeds only if Make built the class itself and not a general line with that kind,
    // so it is checked before the class's own methods are used.
    auto* forcella = dynamic_cast<Forcella*>(hairpin.get());
    ASSERT_NE(forcella, nullptr);
    EXPECT_TRUE(forcella->IsCrescendo());
    forcella->SetCrescendo(false);
    EXPECT_FALSE(forcella->IsCrescendo());
    EXPECT_EQ(forcella->GetLineStyle(), LineStyle::Solid);

    const auto octave = LineSpanner::Make(Kind::ModifOttava, 2);
    ASSERT_NE(dynamic_cast<ModifOttava*>(octave.get()), nullptr);
    EXPECT_EQ(dynamic_cast<ModifOttava&>(*octave).GetOctaveType(), 2);

    const auto refrain = LineSpanner::Make(Kind::CambioRit, 'B');
    auto* change = dynamic_cast<CambioRit*>(refrain.get());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetRefChar(), 'B');
    change->SetText('C');
    EXPECT_EQ(change->GetRefChar(), 'C');

    // The spanner made here is temporary. It lives until the end of the statement, long enough for
    // the pointer to be compared with null.
    EXPECT_NE(dynamic_cast<Onda*>(LineSpanner::Make(Kind::Onda, 0).get()), nullptr);
    EXPECT_NE(dynamic_cast<Freccia*>(LineSpanner::Make(Kind::Freccia, 0).get()), nullptr);
    EXPECT_NE(dynamic_cast<TrilloOnda*>(LineSpanner::Make(Kind::TrilloOnda, 0).get()), nullptr);
    EXPECT_NE(dynamic_cast<PedaleFinoA*>(LineSpanner::Make(Kind::PedaleFinoA, 0).get()), nullptr);
    EXPECT_EQ(LineSpanner::Make(Kind::Bend, 0)->GetKind(), Kind::Bend);
}

// A style can be set on any spanner, but just four kinds keep it. The others answer Solid
// afterwards and log 0, so a file cannot pick up a style that is not drawn.
TEST(Spanner, OnlySlursTiesHairpinsAndBendsKeepALineStyle)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    std::vector<std::unique_ptr<IntEsteso>> spanners;
    spanners.push_back(std::make_unique<Legatura>(Kind::Legatura));
    spanners.push_back(std::make_unique<Legatura>(Kind::LegaturaValore));
    spanners.push_back(std::make_unique<LegatQuadra>(3, true));
    for (const Kind kind : {Kind::Forcella, Kind::Bend, Kind::ModifOttava, Kind::Onda, Kind::Freccia, Kind::TrilloOnda,
                            Kind::PedaleFinoA, Kind::CambioRit})
        spanners.push_back(LineSpanner::Make(kind, 0));
    for (const std::unique_ptr<IntEsteso>& spanner : spanners) {
        const Kind kind = spanner->GetKind();
        const bool styled =
            kind == Kind::Legatura || kind == Kind::LegaturaValore || kind == Kind::Forcella || kind == Kind::Bend;
        spanner->SetLineStyle(LineStyle::Dotted);
        EXPECT_EQ(spanner->GetLineStyle(), styled ? LineStyle::Dotted : LineStyle::Solid) << ToInt(kind);
        // The entry names both ends of the spanner, so they have to be set before it can be
        // filled.
        ASSERT_TRUE(spanner->SetEstremi(&score.Note(1, 0), &score.Note(1, 3), true));
        EditCommand entry;
        spanner->FillLogEntry(entry);
        // 2 is the number of the dotted style in the log and 0 that of the solid one.
        EXPECT_EQ(entry.ArgV[kArgLineStyle], styled ? 2 : 0) << ToInt(kind);
    }
}

TEST(Spanner, WorksOnTheSegmentThatIsActiveInTheCurrentView)
{
    using testing::HasSubstr;
    TestScore score;
    // The wave belongs to no part here, so its segments are made and chosen by the test alone.
    const auto wave = LineSpanner::Make(Kind::Onda, 0);
    // Asking for the first segment is allowed when there is none and reports nothing. The five
    // calls after it need an active segment, and each reports its own name, as the list of
    // messages shows.
    EXPECT_EQ(wave->GetFirstSegm(), nullptr);
    EXPECT_EQ(wave->GetVU2Up(), 0);
    EXPECT_EQ(wave->GetVU2Rgt(), 0);
    EXPECT_EQ(wave->GetAbsPos(), GPoint{});
    wave->SetWidth(5);
    wave->GoNextActiveSegm();
    // The matcher looks for the kind of error, the class and the method, and leaves the rest of
    // the wording open.
    const auto reported = [](const char* method) {
        return testing::AllOf(HasSubstr("Segment_not_found"), HasSubstr("IntEsteso"), HasSubstr(method));
    };
    EXPECT_THAT(score.prompts.messages,
                testing::ElementsAre(reported("GetVU2Up()"), reported("GetVU2Rgt()"), reported("GetAbsPos()"),
                                     reported("SetWidth()"), reported("GoNextActiveSegm()")));

    // AddSegm makes the new segment the active one, so the setters in the loop fill each in turn
    // without choosing it first.
    for (int i = 0; i < 3; ++i) {
        wave->AddSegm();
        wave->SetAbsPosX(100 * i);
        wave->SetAbsPosY(-i);
        wave->SetWidth(30 + i);
    }
    ASSERT_EQ(wave->Segments().size(), 3U);
    EXPECT_EQ(wave->GetFirstSegm(), &wave->Segments().front());
    EXPECT_EQ(wave->GetVU2Rgt(), 32) << "the segment added last is active";
    // The height of a segment is held between 3 and 200: 1 and 2 become 3, and 500 becomes 200.
    // The limits themselves are kept.
    for (const auto& [asked, given] : {std::pair(1, 3), {2, 3}, {3, 3}, {200, 200}, {500, 200}}) {
        wave->SetHeight(asked);
        EXPECT_EQ(wave->GetVU2Up(), given) << asked;
    }
    // The first segment was placed at (0, 0), the second at (100, -1). Reading the position after
    // each move tells which one is active.
    wave->GoFirstSegm();
    EXPECT_EQ(wave->GetAbsPos(), GPoint{});
    wave->GoNextActiveSegm();
    EXPECT_EQ(wave->GetAbsPos(), (GPoint{100, -1}));
    // The second of three segments is active. The new one is put after it and the old third one is
    // dropped, so the count stays at 3 and the last one is empty.
    wave->AddSegm();
    ASSERT_EQ(wave->Segments().size(), 3U) << "a new segment follows the active one and ends the chain";
    EXPECT_EQ(wave->Segments().back().pos, GPoint{});
    EXPECT_EQ(wave->GetVU2Rgt(), 0);
    // The last segment was active, so this step leaves none. The next reading has to report an
    // error again, which is counted instead of matched because earlier messages are still in the
    // list.
    wave->GoNextActiveSegm();
    const std::size_t reports = score.prompts.messages.size();
    EXPECT_EQ(wave->GetVU2Up(), 0) << "past the last segment none is active";
    EXPECT_EQ(score.prompts.messages.size(), reports + 1);

    {
        // The lambda is called at once and yields a changed copy of the current view, which the
        // guard then makes current for this block.
        const ViewGuard other{[] {
            ViewState state = CurView();
            state.CurViewIndex = 2;
            return state;
        }()};
        EXPECT_EQ(wave->GetFirstSegm(), nullptr) << "each view has segments of its own";
        wave->AddSegm();
    }
    // The segment added in the other view did not touch the three of this one.
    ASSERT_EQ(wave->Segments().size(), 3U);
    RecordingDevice device;
    wave->Draw();
    EXPECT_FALSE(device.glyphs.empty());
    EXPECT_EQ(wave->GetExtents().right, 0) << "no segment is active once it is drawn";
    wave->ClearSegms();
    EXPECT_EQ(wave->GetFirstSegm(), nullptr);
    device.glyphs.clear();
    wave->Draw();
    EXPECT_TRUE(device.glyphs.empty());
}

TEST(Spanner, KeepsItsEndsAndTheirMeasuresAndCountsTheFiguresBetweenThem)
{
    using testing::HasSubstr;
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | C5/8 D5 E5 F5 G5/2");
    Figura& first = score.Note(1, 0);
    Figura& last = score.Note(1, 3);
    const auto wave = LineSpanner::Make(Kind::Onda, 0);
    EXPECT_TRUE(wave->GetUpDown());
    // A spanner needs two different figures, and a beamed group cannot be an end. A missing end is
    // allowed at this stage, so the answer alone does not tell that the spanner is complete.
    EXPECT_FALSE(wave->SetEstremi(&first, &first, true));
    EXPECT_TRUE(wave->SetEstremi(&first, nullptr, false)) << "an end may be missing until it joins a part";
    EXPECT_TRUE(wave->SetEstremi(&first, &last, false));
    EXPECT_FALSE(wave->GetUpDown());
    // The group is reached through the layer, since the helper that counts the figures of a
    // measure passes through it to the notes inside.
    Figura* group = score.Measure(2).GetLayers().GetFirst()->GetFigures().GetFirst();
    ASSERT_EQ(group->GetKind(), Kind::GruppoNote);
    EXPECT_FALSE(wave->SetEstremi(&first, group, true));
    EXPECT_EQ(wave->GetEndFigure(), &last) << "a refused end leaves the ends as they were";
    // The measures of the ends are set along with the figures. SetBattEstremo overrides one of
    // them, numbered 1 and 2, and leaves the other.
    EXPECT_EQ(wave->GetBattEstremo(1), &score.Measure(1));
    wave->SetBattEstremo(2, &score.Measure(2));
    EXPECT_EQ(wave->GetBattEstremo(2), &score.Measure(2));
    EXPECT_EQ(wave->GetBattEstremo(1), &score.Measure(1));

    wave->AddSegm();
    // The second D lies between the ends and is counted. The second call passes the start itself,
    // which is reported and not counted, so the total remains 1.
    wave->UpdateGambiInterni(score.Note(1, 1));
    wave->UpdateGambiInterni(first);
    EXPECT_EQ(wave->Segments()[0].figures, 1) << "its ends are not counted";
    EXPECT_THAT(score.prompts.messages, testing::ElementsAre(HasSubstr("UpdateGambiInterni()")));

    ASSERT_TRUE(score.Join(Cmd::Wave, score.Note(1, 0), score.Note(2, 3)));
    score.editor.Redraw();
    IntEsteso& joined = *score.Part().GetSpanners().begin();
    // For a spanner joined in a score the layout fills in the measures, the flags of what is in
    // view and the counts, which had to be set by hand above.
    EXPECT_EQ(joined.GetBattEstremo(1), &score.Measure(1));
    EXPECT_EQ(joined.GetBattEstremo(2), &score.Measure(2));
    EXPECT_TRUE(joined.GetStartInView());
    EXPECT_TRUE(joined.GetEndInView());
    EXPECT_TRUE(joined.GetEnded());
    ASSERT_EQ(joined.Segments().size(), 1U);
    EXPECT_EQ(joined.Segments()[0].figures, 6) << "three quarters and three eighths lie between its ends";
}

// The log entry has to find both ends again, so it names for each the part, the measure, the layer
// and the figure. The side, the number and the data of the kind follow as arguments.
TEST(Spanner, DescribesItsEndsSideNumberAndOwnDataInALogEntry)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | G5/4 A5 B5 C6", {.layer = 1});
    Figura& first = score.Note(1, 1, 1);
    Figura& last = score.Note(2, 2, 1);
    struct Case {
        std::unique_ptr<IntEsteso> spanner;
        std::vector<std::pair<int, int>> own;
        bool slurLike;
    };
    // The cases own their spanners through unique pointers, which cannot be copied out of a braced
    // list, so the array is filled element by element.
    Case cases[4];
    // The bracket is made without a line, and the argument in the log is then 1: it is the flag
    // for no line.
    cases[0] = {std::make_unique<LegatQuadra>(5, false), {{kArgValue, 5}, {kArgTupletLine, 1}}, true};
    cases[1] = {LineSpanner::Make(Kind::ModifOttava, 3), {{kArgVariant, 3}}, false};
    cases[2] = {LineSpanner::Make(Kind::Forcella, LineSpanner::kCrescendo), {{kArgSubVariant, 1}}, false};
    cases[3] = {std::make_unique<Legatura>(Kind::Legatura), {}, true};
    for (Case& one : cases) {
        IntEsteso& spanner = *one.spanner;
        const int kind = ToInt(spanner.GetKind());
        EXPECT_EQ(spanner.IsSlurLike(), one.slurLike) << kind;
        ASSERT_TRUE(spanner.SetEstremi(&first, &last, false)) << kind;
        spanner.SetId(9);
        // The same entry is filled for a deletion and for another command. Only in a deletion does
        // the symbol of the first path carry the spanner's number; the argument has it in both.
        for (const Cmd id : {Cmd::Delete, Cmd::Slur}) {
            EditCommand entry{.CommandId = id};
            spanner.FillLogEntry(entry);
            EXPECT_EQ(entry.Path1.part, score.Part().GetNumero()) << kind;
            EXPECT_EQ(entry.Path1.container, PathContainer::Measures) << kind;
            EXPECT_EQ(entry.Path1.measure, score.Measure(1).Key()) << kind;
            // The path counts layers from 1 and the argument from 0. The music stands in the
            // second layer, so they are 2 and 1.
            EXPECT_EQ(entry.Path1.layer, 2) << kind;
            EXPECT_EQ(entry.Path1.figure[0], first.GetSeqNumber()) << kind;
            EXPECT_EQ(entry.Path2.measure, score.Measure(2).Key()) << kind;
            EXPECT_EQ(entry.Path2.figure[0], last.GetSeqNumber()) << kind;
            EXPECT_EQ(entry.Path1.symbol, id == Cmd::Delete ? 9 : 0) << "a deletion names the spanner by its number";
            EXPECT_EQ(entry.Path2.symbol, 0) << kind;
            EXPECT_EQ(entry.ArgV[kArgSpannerLayer], 1) << kind;
            EXPECT_EQ(entry.ArgV[kArgSpannerSide], 0) << kind;
            EXPECT_EQ(entry.ArgV[kArgSequenceNumber], 9) << kind;
            EXPECT_EQ(entry.ArgV[kArgKind], kind);
            for (const auto& [arg, value] : one.own)
                EXPECT_EQ(entry.ArgV[arg], value) << kind << " " << arg;
        }
    }
}

// A spanner has no signs attached to it, so what it offers to the log is itself, once.
TEST(Spanner, HandsItselfToTheLogAsItsAttachedSymbol)
{
    TestScore score;
    const auto wave = LineSpanner::Make(Kind::Onda, 0);
    std::vector<const DrawObject*> logged;
    wave->LogAttached([&](const DrawObject& symbol) { logged.push_back(&symbol); });
    EXPECT_EQ(logged, std::vector<const DrawObject*>{wave.get()});
}

// Only a hairpin, an octave line and a refrain change write data of their own into a log entry; the other lines
// leave the entry's arguments as the command gave them.
TEST(LineSpanner, OnlyAHairpinAnOctaveLineAndARefrainChangeLogDataOfTheirOwn)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    // This value is put into the three arguments beforehand. Where it is still found afterwards,
    // the spanner wrote nothing.
    constexpr std::int16_t kGiven = 77;
    struct Case {
        Kind kind;
        int variant;
        int arg;  ///< where its own data goes, or -1
    };
    for (const auto& [kind, variant, arg] :
         {Case{Kind::Forcella, LineSpanner::kCrescendo, kArgSubVariant}, Case{Kind::ModifOttava, 3, kArgVariant},
          Case{Kind::CambioRit, 'B', kArgValue}, Case{Kind::Onda, 0, -1}, Case{Kind::Freccia, 0, -1},
          Case{Kind::TrilloOnda, 0, -1}, Case{Kind::PedaleFinoA, 0, -1}, Case{Kind::Bend, 0, -1}}) {
        const std::unique_ptr<LineSpanner> spanner = LineSpanner::Make(kind, variant);
        ASSERT_TRUE(spanner->SetEstremi(&score.Note(1, 0), &score.Note(1, 3), true));
        EditCommand entry{.CommandId = Cmd::Wave};
        for (const int own : {kArgValue, kArgVariant, kArgSubVariant})
            entry.ArgV[own] = kGiven;
        spanner->FillLogEntry(entry);
        // One of the three arguments may change, the one named in the row; for -1 none of them
        // matches and the preset value has to stay in all three.
        for (const int own : {kArgValue, kArgVariant, kArgSubVariant})
            EXPECT_EQ(entry.ArgV[own], own == arg ? variant : kGiven) << ToInt(kind) << " " << own;
    }
}

TEST(Spanner, NamesAnEndInABeamedGroupOrAChordByItsContainerAndItsOwnNumber)
{
    TestScore score;
    score.Write("C5/8 D5 E5 F5 C4+E4/2");
    // The helper counts notes through the beamed group, so index 1 is the second eighth. Its
    // container is the group, which the path has to name first.
    Figura& eighth = score.Figure(1, 1);
    ASSERT_NE(eighth.GetContainer(), nullptr);
    const Figura& group = *eighth.GetContainer();
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    Figura& chord = score.Figure(1, 4);
    ASSERT_EQ(chord.GetKind(), Kind::Accordo);
    Figura& lower = *chord.GetMembers().GetFirst();
    Legatura tie(Kind::LegaturaValore);
    // The two notes have different pitches, which does not matter here: the ends are just stored,
    // and the test is about how they are named.
    ASSERT_TRUE(tie.SetEstremi(&eighth, &lower, true));
    EditCommand entry{.CommandId = Cmd::Tie};
    tie.FillLogEntry(entry);
    // The path goes from the outside in: the group or the chord first, then the number of the note
    // within it.
    EXPECT_EQ(entry.Path1.figure[0], group.GetSeqNumber());
    EXPECT_EQ(entry.Path1.figure[1], eighth.GetSeqNumber());
    // A note of a chord of several notes is named too, so that the entry finds it again.
    EXPECT_EQ(entry.Path2.figure[0], chord.GetSeqNumber());
    EXPECT_EQ(entry.Path2.figure[1], lower.GetSeqNumber());
}

TEST(Spanner, KeepsItsViewFlagsAndTheDisplacementOfItsEnd)
{
    using testing::HasSubstr;
    TestScore score;
    const auto wave = LineSpanner::Make(Kind::Onda, 0);
    // The three setters write to the active segment. There is none yet, and each reports that by
    // its name.
    wave->SetAbsPosX(1);
    wave->SetAbsPosY(1);
    wave->SetHeight(10);
    EXPECT_THAT(score.prompts.messages,
                testing::ElementsAre(HasSubstr("SetAbsPosX()"), HasSubstr("SetAbsPosY()"), HasSubstr("SetHeight()")));
    EXPECT_FALSE(wave->GetStartInView());
    EXPECT_FALSE(wave->GetEndInView());
    EXPECT_FALSE(wave->GetEnded());
    // The flags are the view's: kept without a segment, and cleared with the segments.
    wave->SetStartInView(true);
    wave->SetEndInView(true);
    EXPECT_TRUE(wave->GetStartInView());
    EXPECT_TRUE(wave->GetEndInView());
    // Clearing the segments clears both flags, even though they could be set while there was no
    // segment.
    wave->ClearSegms();
    EXPECT_FALSE(wave->GetStartInView());
    EXPECT_FALSE(wave->GetEndInView());
    wave->AddSegm();
    // The start is marked on the first segment and the end on the second, but both are read back
    // together, since they are kept for the view and not for a segment.
    wave->SetStartInView(true);
    wave->AddSegm();
    wave->SetEndInView(true);
    wave->SetEnded(true);
    EXPECT_TRUE(wave->GetStartInView());
    EXPECT_TRUE(wave->GetEndInView());
    EXPECT_TRUE(wave->GetEnded());
    wave->SetEndInView(false);
    EXPECT_FALSE(wave->GetEndInView()) << "the last sizing of the segment holds";

    *wave->EndDisplacements() = {1.5F, -2.2F};
    // A displacement counts 6 units to one. 1.5 gives 9, and -2.2 gives -13.2, which is cut
    // towards zero to -13.
    EXPECT_EQ(wave->GetCurEndOffsetX(), 9);
    EXPECT_EQ(wave->GetCurEndOffsetY(), -13);
}

/// Draws `spanner` as one segment of that width, on a device of its own, once `mark` has marked the sized segment.
void DrawOneSegment(IntEsteso& spanner, int width, RecordingDevice& device,
                    const std::function<void(IntEsteso&)>& mark = nullptr)
{
    // Clearing the segments also resets the view flags, so a test that needs one has to set it in
    // "mark", which runs after the segment is there and sized.
    spanner.ClearSegms();
    spanner.AddSegm();
    spanner.SizeSegm(width);
    if (mark)
        mark(spanner);
    // The lists that the tests compare are emptied, so a device can serve for many drawings. The
    // text colours and the line styles are not among them; tests that look at these empty or trim
    // them themselves.
    device.glyphs.clear();
    device.texts.clear();
    device.textPens.clear();
    device.lines.clear();
    spanner.Draw();
}

TEST(LineSpanner, DrawsASegmentOfAnyWidthAsItsClassSays)
{
    TestScore score;
    RecordingDevice device;

    // Waves every 9.6 units, from 7.2 units before the reference, as many as the segment holds and one or two more.
    const auto wave = LineSpanner::Make(Kind::Onda, 0);
    // A width of 12 holds one full wave of 9.6 and gives 3 glyphs, 24 holds two and gives 4, and 0
    // still gives 2. With a negative width nothing is drawn.
    for (const auto& [width, glyphs] : {std::pair(12, 3U), {24, 4U}, {0, 2U}, {-20, 0U}}) {
        DrawOneSegment(*wave, width, device);
        EXPECT_EQ(device.GlyphsOf(glyph::kLineWave).size(), glyphs) << width;
    }
    const auto trill = LineSpanner::Make(Kind::TrilloOnda, 0);
    // The trill line starts with its sign, and 11 units leave room for a single wave after it.
    DrawOneSegment(*trill, 11, device);
    EXPECT_EQ(device.Codes(),
              (std::vector<int>{static_cast<int>(glyph::kTrill.code), static_cast<int>(glyph::kLineWave.code)}));

    // An octave line: its sign, a dash every 9 units after it, and a hook towards the notes.
    const auto octave = LineSpanner::Make(Kind::ModifOttava, 1);
    octave->SetUpDown(false);
    const GlyphMetrics& sign = GetMetrics(glyph::kOctave8vb);
    // The sign takes its width off the segment before the dashes are counted. The expected end of
    // the line is shifted down by the height of the sign, as the line lies below.
    const int signWidth = sign.left + sign.right;
    const GPoint end = GetMetrics(glyph::kOctaveLineBelow).ref + GPoint{0, -(sign.up + sign.down)};
    for (const int width : {signWidth + 5, signWidth + 9 * 4 + 8}) {
        DrawOneSegment(*octave, width, device);
        // One dash is drawn for every 9 full units after the sign. The first width leaves 5 units,
        // so none; the second leaves 44, so four with 8 left over.
        const std::size_t dashes = static_cast<std::size_t>((width - signWidth) / 9);
        ASSERT_EQ(device.lines.size(), dashes + 2) << width;
        // The hook is recorded right after the dashes and is followed by one more stroke that
        // closes the line, which makes the two extra ones.
        const auto& hook = device.lines[dashes];
        EXPECT_EQ(hook.from, (end + GPoint{width, 0})) << width;
        EXPECT_EQ(hook.to, (end + GPoint{width, 9})) << "below the notes it hooks upwards";
        EXPECT_EQ(device.lines.back().to, (end + GPoint{width - 9, 0}));
    }
    EXPECT_EQ(device.texts, std::vector<std::string>{std::string(1, static_cast<char>(glyph::kOctave8vb.code))})
        << "8vb is a glyph of the small music font";
    // Type 7 has no sign of its own to take a height from.
    const auto unknown = LineSpanner::Make(Kind::ModifOttava, 7);
    unknown->AddSegm();
    unknown->SizeSegm(50);
    EXPECT_EQ(unknown->GetVU2Up(), 50) << "an octave line of no known type is as high as it is long";

    // A pedal line that is shorter than its sign still runs to the release sign at its end.
    const auto pedal = LineSpanner::Make(Kind::PedaleFinoA, 0);
    DrawOneSegment(*pedal, 10, device);
    ASSERT_EQ(device.lines.size(), 1U);
    // The line starts 26 units in, behind the pedal sign. In a segment of 10 it runs back by 16
    // units to the release sign at the end.
    EXPECT_EQ(device.lines[0].to.x - device.lines[0].from.x, 10 - 26);
    EXPECT_EQ(pedal->GetVU2Up(), 0) << "none is active after drawing";

    // An arrow's barbs are two thirds of its length, at most 20.
    const auto arrow = LineSpanner::Make(Kind::Freccia, 0);
    // At 90 units two thirds would be 60, so the limit of 20 applies. At 15 the barbs are 10 long,
    // and the height has come down to 3, the least that a segment may have.
    for (const auto& [width, barb, height] : {std::tuple(90, 20, 14), {15, 10, 3}}) {
        DrawOneSegment(*arrow, width, device);
        ASSERT_EQ(device.lines.size(), 3U);
        EXPECT_EQ(device.lines[1].from.x - device.lines[1].to.x, barb) << width;
        EXPECT_EQ(arrow->Segments()[0].height, height) << width;
    }
}

TEST(LineSpanner, ADiminuendoClosesOnlyWhereItEndsAndARefrainShowsItsLetterOnlyWhereItStarts)
{
    TestScore score;
    RecordingDevice device;
    const GlyphMetrics& sign = GetMetrics(glyph::kHairpin);
    // The opening is derived from the metrics of the hairpin sign, as the distance of the strokes
    // at the left end, where a diminuendo is widest.
    const int opening = sign.down + 12 - sign.up;
    const auto hairpin = LineSpanner::Make(Kind::Forcella, LineSpanner::kDiminuendo);
    for (const bool ends : {true, false}) {
        DrawOneSegment(*hairpin, 60, device, [ends](IntEsteso& segment) { segment.SetEndInView(ends); });
        ASSERT_EQ(device.lines.size(), 2U);
        // Open at its left end, and at its right end a point or, going on to the next system, a narrower opening.
        EXPECT_EQ(device.lines[0].from.x, 60);
        EXPECT_EQ(device.lines[0].to, (GPoint{0, opening}));
        EXPECT_EQ(device.lines[1].to, (GPoint{0, 0}));
        // Where it ends, both strokes meet at half the opening. Where it goes on, they stand at
        // three quarters and one quarter, which leaves half the opening between them.
        EXPECT_EQ(device.lines[0].from.y, ends ? opening / 2 : 3 * opening / 4) << ends;
        EXPECT_EQ(device.lines[1].from.y, ends ? opening / 2 : opening / 4) << ends;
    }

    const auto refrain = LineSpanner::Make(Kind::CambioRit, 'B');
    for (const bool starts : {true, false}) {
        DrawOneSegment(*refrain, 50, device, [starts](IntEsteso& segment) { segment.SetStartInView(starts); });
        // The text is the letter followed by a blank and a full stop. On a segment that continues
        // from another system neither the text nor the rising line is drawn.
        EXPECT_EQ(device.texts, starts ? std::vector<std::string>{"B ."} : std::vector<std::string>()) << starts;
        ASSERT_EQ(device.lines.size(), starts ? 2U : 1U);
        // The top line is drawn last, so it is the back of the list both with and without the
        // letter's line before it.
        const auto& top = device.lines.back();
        EXPECT_EQ(top.to.x - top.from.x, 50);
        EXPECT_EQ(top.from.y, top.to.y);
        if (starts) {
            EXPECT_EQ(device.lines[0].to, top.from) << "the letter's line rises to the top line";
        }
    }
    refrain->SetColor(Color::Red);
    // The colours of the texts from the earlier rounds are still on the device, since
    // DrawOneSegment does not remove them.
    device.textColors.clear();
    DrawOneSegment(*refrain, 50, device, [](IntEsteso& segment) { segment.SetStartInView(true); });
    EXPECT_THAT(device.textColors, testing::ElementsAre(Color::Red)) << "the letter in the colour of its line";
    EXPECT_EQ(device.color, Color::Red);
}

TEST(LineSpanner, AHairpinIsDrawnInItsLineStyleAndPedalAndRefrainLinesAreAsTallAsTheirClassSays)
{
    TestScore score;
    RecordingDevice device;
    for (const LineStyle style : {LineStyle::Solid, LineStyle::Dashed, LineStyle::Dotted}) {
        const auto hairpin = LineSpanner::Make(Kind::Forcella, LineSpanner::kCrescendo);
        hairpin->SetLineStyle(style);
        DrawOneSegment(*hairpin, 60, device, [](IntEsteso& segment) { segment.SetStartInView(true); });
        // The styles of the hairpins drawn before are still in the list. All but the last two are
        // cut off, and these two are the strokes of the present one.
        device.lineStyles.erase(device.lineStyles.begin(), device.lineStyles.end() - 2);
        EXPECT_EQ(device.lineStyles, (std::vector<LineStyle>{style, style})) << static_cast<int>(style);
    }

    const auto pedal = LineSpanner::Make(Kind::PedaleFinoA, 0);
    pedal->AddSegm();
    pedal->SizeSegm(80);
    // A pedal line has a fixed height of 24. A refrain line has that of its text, so it follows
    // the font.
    EXPECT_EQ(pedal->GetVU2Up(), 24);
    const auto refrain = LineSpanner::Make(Kind::CambioRit, 'C');
    refrain->AddSegm();
    refrain->SizeSegm(80);
    EXPECT_EQ(refrain->GetVU2Up(), Screen().GetFont(FontSlot::Text).GetHeight()) << "as tall as its text";
}

TEST(LineSpanner, AHairpinAnswersHowFarItOpensAndMakesThePieceBeingLaidHoldIt)
{
    TestScore score;
    RecordingDevice device;
    const auto hairpin = LineSpanner::Make(Kind::Forcella, LineSpanner::kCrescendo);
    // The hairpin is drawn first to learn the opening and the height that drawing leaves in the
    // segment. Both are the expected values for the part below, which does not draw.
    DrawOneSegment(*hairpin, 60, device);
    ASSERT_EQ(device.lines.size(), 2U);
    const int drawnHeight = hairpin->Segments().at(0).height;

    hairpin->ClearSegms();
    hairpin->AddSegm();
    // The segment starts as high as it may be. GetOpening then has to reduce it to the height that
    // the hairpin really needs, so the call changes the piece that is being laid.
    hairpin->SetHeight(kHighestSegment);
    const int opening = hairpin->GetOpening();
    EXPECT_EQ(opening, device.lines[0].to.y - device.lines[1].to.y) << "as wide as it is drawn at its open end";
    EXPECT_EQ(hairpin->Segments().at(0).height, drawnHeight);

    // The reports go to this object while the provider lives, so they can be read as text and
    // compared. It is declared first because the provider refers to it.
    ReportedErrors errors;
    const Provide<ErrorManager> providing{errors};
    hairpin->ClearSegms();
    // The opening does not depend on a segment, so it is still answered. What cannot be done is to
    // adjust the height, and that is reported.
    EXPECT_EQ(hairpin->GetOpening(), opening);
    EXPECT_THAT(errors.reports, testing::ElementsAre("1 EC_SEGM_NOTFOUND IntEsteso GetOpening()"));
}

TEST(LineSpanner, PlacesItsGlyphsAndLinesFromTheDisplacementsOfItsEnds)
{
    TestScore score;
    RecordingDevice device;
    const auto ref = [](Glyph glyph) { return GetMetrics(glyph).ref; };
    // The displacements are turned into units here: the start moves by 12 and 6, the end by 30.
    // The lines below are therefore drawn from 12 to 130 for a segment of 100.
    const GPoint off = Displacement{2, 1}.ToUnits();
    const int endX = Displacement{5, 0}.ToUnits().x;
    const int width = 100;  // as laid out; drawn from off.x to width + endX
    // The displacements are put on the spanner before the drawing and are not part of the segment,
    // so they survive its being cleared.
    const auto draw = [&](IntEsteso& spanner) {
        *spanner.Displacements() = Displacement{2, 1};
        *spanner.EndDisplacements() = Displacement{5, 0};
        DrawOneSegment(spanner, width, device);
    };

    // The pedal sign at the reference of its line, the line from 26 units on, the release sign at its end.
    const auto pedal = LineSpanner::Make(Kind::PedaleFinoA, 0);
    for (const bool above : {true, false}) {
        pedal->SetUpDown(above);
        draw(*pedal);
        const GPoint p = off + ref(above ? glyph::kPedalLineAbove : glyph::kPedalLineBelow);
        ASSERT_EQ(device.Codes(), (std::vector<int>{234, 239})) << above;
        EXPECT_EQ(device.glyphs[0].point + ref(glyph::kPedalDown), p) << "drawn with its pen at the line's start";
        ASSERT_EQ(device.lines.size(), 1U);
        EXPECT_EQ(device.lines[0].from, (p + GPoint{26, 0}));
        // The length is that of the segment plus the move of the end less that of the start: 100 +
        // 30 - 12 = 118. It is counted from the reference point of the line.
        EXPECT_EQ(device.lines[0].to, (GPoint{p.x + width + endX - off.x, p.y}));
        EXPECT_EQ(device.glyphs[1].point, device.lines[0].to) << "its reference at the line's end";
    }

    // The octave sign half its width on, from its own reference, in its own font.
    for (const auto& [type, sign] : {std::pair{0, glyph::kOctave8va}, std::pair{1, glyph::kOctave8vb},
                                     std::pair{2, glyph::kOctave15ma}, std::pair{3, glyph::kOctave15mb}}) {
        const auto octave = LineSpanner::Make(Kind::ModifOttava, type);
        // The four signs come from two fonts. Those of the normal music font are recorded as
        // glyphs, the others as texts with a pen, so the same expected pen is compared in two
        // ways.
        draw(*octave);
        const GlyphMetrics& metrics = GetMetrics(sign);
        const GPoint pen = off + metrics.ref + GPoint{(metrics.left + metrics.right) / 2, 0};
        if (sign.font == FontSlot::Music) {
            ASSERT_EQ(device.Codes(), std::vector{static_cast<int>(sign.code)});
            EXPECT_EQ(device.glyphs[0].point + GetMetrics(Glyph{sign.code, FontSlot::Music}).ref, pen);
        } else {
            ASSERT_EQ(device.textPens.size(), 1U);
            EXPECT_EQ(device.textPens[0], pen);
        }
    }

    // The first wave 7.2 units before the wave's reference; the trill sign at the reference of its line.
    const auto wave = LineSpanner::Make(Kind::Onda, 0);
    draw(*wave);
    ASSERT_FALSE(device.glyphs.empty());
    // The step back of 7.2 is taken off before the cut to whole units, so the cast has to enclose
    // the whole difference.
    EXPECT_EQ(device.glyphs[0].point + ref(glyph::kLineWave),
              (off + GPoint{static_cast<int>(ref(glyph::kLineWave).x - 7.2), ref(glyph::kLineWave).y}));
    const auto trill = LineSpanner::Make(Kind::TrilloOnda, 0);
    draw(*trill);
    ASSERT_GE(device.glyphs.size(), 2U);
    EXPECT_EQ(device.glyphs[0].point + ref(glyph::kTrill), off + ref(glyph::kTrillLineSign));
    EXPECT_EQ(device.glyphs[1].point + ref(glyph::kLineWave), (off + ref(glyph::kTrillLineWave) + GPoint{2, 0}))
        << "the first wave 2.4 units on, the fraction dropped";

    // An arrow's tip at the displaced end, halfway up its segment.
    const auto arrow = LineSpanner::Make(Kind::Freccia, 0);
    draw(*arrow);
    // The tip and the shaft lie at half the height in whole numbers, and the two barbs end at the
    // bottom and at the top of the segment.
    const int height = arrow->Segments()[0].height;
    ASSERT_EQ(device.lines.size(), 3U);
    // The tip stands at 130, the displaced end. The barbs go back 20 units from there, which is
    // their limit for a line of this length.
    EXPECT_EQ(device.lines[0].from, (GPoint{width + endX, height / 2 + off.y}));
    EXPECT_EQ(device.lines[0].to, (GPoint{off.x, height / 2 + off.y}));
    EXPECT_EQ(device.lines[1].to, (GPoint{width + endX - 20, off.y}));
    EXPECT_EQ(device.lines[2].to, (GPoint{width + endX - 20, height + off.y}));

    // A refrain change: its text at the reference of glyph 10, its line rising from that of glyph 9.
    const auto refrain = LineSpanner::Make(Kind::CambioRit, 'A');
    *refrain->Displacements() = Displacement{2, 1};
    *refrain->EndDisplacements() = Displacement{5, 0};
    // The start flag is set in the callback, because the letter and its rising line are drawn only
    // on the segment where the refrain change starts.
    DrawOneSegment(*refrain, width, device, [](IntEsteso& segment) { segment.SetStartInView(true); });
    ASSERT_EQ(device.textPens.size(), 1U);
    EXPECT_EQ(device.textPens[0], off + ref(glyph::kRefrainText));
    ASSERT_EQ(device.lines.size(), 2U);
    EXPECT_EQ(device.lines[0].from, off + ref(glyph::kRefrainLine));
    EXPECT_EQ(device.lines[1].to.x - device.lines[1].from.x, width + endX - off.x);
}

// An octave line has its own rule for ends: it takes rests and a measure repeat sign as well. What
// it shares with the other lines is that it refuses a single figure and a beamed group.
TEST(OctaveLine, JoinsRestsAndRepeatSignsButNeitherOneFigureNorABeamedGroup)
{
    TestScore score;
    score.Write("C5/8 D5 r/4 r/2");
    RipBattuta repeat;
    const auto octave = LineSpanner::Make(Kind::ModifOttava, 0);
    Figura* group = score.Measure(1).GetLayer(0).GetFigures().GetFirst();
    ASSERT_EQ(group->GetKind(), Kind::GruppoNote);
    Figura& rest = score.Figure(1, 2);
    Figura& other = score.Figure(1, 3);
    // The kind is checked to lie among the rests, so that a different reading of the notation
    // cannot turn the test into one about notes.
    ASSERT_TRUE(IsBetween(rest.GetKind(), Kind::PQuattroBattute, Kind::PGenerica));
    EXPECT_FALSE(octave->SetEstremi(&rest, &rest, true));
    EXPECT_FALSE(octave->SetEstremi(group, &rest, true));
    EXPECT_TRUE(octave->SetEstremi(&rest, &other, true));
    EXPECT_TRUE(octave->SetEstremi(&rest, &repeat, true));
    // The same two ends are refused by a wave, which shows that the repeat sign is an exception
    // for the octave line.
    EXPECT_FALSE(LineSpanner::Make(Kind::Onda, 0)->SetEstremi(&rest, &repeat, true)) << "other lines take no repeat";
}

TEST(Bend, IsABracketLineWithHooksTowardsTheNotesEndingTwoUnitsShort)
{
    TestScore score;
    score.Write("C5/4 D5");
    RecordingDevice device;
    const GlyphMetrics& bracket = GetMetrics(glyph::kTupletBracket);
    const auto bend = LineSpanner::Make(Kind::Bend, 0);
    // The bend is given its two notes without being added to the part. It needs them because its
    // left end is set by the extent of the first one.
    ASSERT_TRUE(bend->SetEstremi(&score.Figure(1, 0), &score.Figure(1, 1), true));
    const int left = -score.Figure(1, 0).GetBaseExtents().left;
    for (const bool above : {true, false}) {
        bend->SetUpDown(above);
        DrawOneSegment(*bend, 60, device);
        ASSERT_EQ(device.lines.size(), 3U) << above;
        // The heights are counted from the segment's position, which is (0, 0) here, and the
        // line's level depends on the side. The right end is at 58, 2 units short of the 60 of the
        // segment.
        const int y = above ? bracket.left : bracket.right;
        const int hook = above ? -bracket.left : bracket.left;
        EXPECT_EQ(device.lines[0].from, (GPoint{left, y + hook})) << above;
        EXPECT_EQ(device.lines[0].to, (GPoint{left, y})) << above;
        EXPECT_EQ(device.lines[1].to, (GPoint{58, y})) << above;
        EXPECT_EQ(device.lines[2].to, (GPoint{58, y + hook})) << above;
    }
    EXPECT_EQ(bend->GetSegmHeight(60), bracket.left + bracket.right);
}

// A segment is at least 3 units high, so the wave's own height counts only when it is more than
// that.
TEST(TrillLine, IsAsTallAsItsWave)
{
    TestScore score;
    ASSERT_TRUE(score.WriteSpanned("C5/4 D5 E5 F5", {{Cmd::TrillLine, 0, 3}}));
    const GlyphMetrics& wave = GetMetrics(glyph::kLineWave);
    EXPECT_EQ(score.Part().GetSpanners().begin()->Segments().at(0).height, std::max(3, wave.up + wave.down));
}

TEST(Spanner, IsFoundByItsNumberAndHasSegmentsOnlyInTheViewsThatShowIt)
{
    TestScore score;
    ASSERT_TRUE(score.WriteSpanned("C5/4 D5 E5 F5", {{Cmd::Wave, 0, 3}, {Cmd::Arrow, 1, 2}}));
    for (IntEsteso& spanner : score.Part().GetSpanners()) {
        ASSERT_FALSE(spanner.Segments().empty());
        const Segm& segment = spanner.Segments().front();
        // The bounds are the least and the greatest height that a segment can have, so they hold
        // for a line of any kind and length.
        EXPECT_GE(segment.height, 3);
        EXPECT_LE(segment.height, 200);
        const GPoint inside = segment.pos + GPoint{segment.width / 2, segment.height / 2};
        // The list of spanners is searched by a point and by a number, and both have to lead to
        // the same object. The arrow lies over part of the wave, so the right one has to be
        // chosen.
        EXPECT_EQ(score.Part().GetSpanners().SelectAt(inside), &spanner);
        EXPECT_EQ(score.Part().GetSpanners().FindByNumber(spanner.GetId()), &spanner);
        const ViewGuard other{[] {
            ViewState state = CurView();
            state.CurViewIndex = 2;
            return state;
        }()};
        EXPECT_TRUE(spanner.Segments().empty()) << "nothing laid out in another view";
    }
}

TEST(Spanner, ALayoutOfOneViewLeavesTheSegmentsOfAnotherAsTheyWere)
{
    TestScore score;
    ASSERT_TRUE(score.WriteSpanned("C5/4 D5 E5 F5", {{Cmd::Wave, 0, 3}}));
    IntEsteso& wave = *score.Part().GetSpanners().begin();
    // The other view differs from the current one in its index alone. That is enough for the
    // spanner to keep separate segments for it.
    ViewState other = CurView();
    other.CurViewIndex = 2;
    {
        // In the other view a segment is laid by hand with values that no layout would choose, so
        // that any change to it would show.
        const ViewGuard view(other);
        wave.AddSegm();
        wave.SetAbsPosX(-40);
        wave.SetAbsPosY(17);
        wave.SizeSegm(33);
        wave.SetStartInView(true);
    }
    score.editor.Redraw();
    ASSERT_EQ(wave.Segments().size(), 1U);
    // The layout of the first view made a segment of its own and did not take over the one laid by
    // hand at -40.
    EXPECT_NE(wave.Segments()[0].pos.x, -40);
    const ViewGuard view(other);
    // Back in the other view the segment, its width and the start flag are as they were set,
    // although the spanner was laid out in between.
    ASSERT_EQ(wave.Segments().size(), 1U);
    EXPECT_EQ(wave.Segments()[0].pos, (GPoint{-40, 17}));
    EXPECT_EQ(wave.Segments()[0].width, 33);
    EXPECT_TRUE(wave.GetStartInView());
}

TEST(MeasureSigns, KeepTheirOwnWordsAndCountTheirBeats)
{
    TestScore score;
    // The text is changed after the sign is made. The sign still has the old words, so it keeps a
    // copy and the caller's string may go away.
    std::string words = "D.S. al Coda";
    const Riferimento jump(Kind::TSalto, words);
    words = "changed";
    EXPECT_EQ(jump.GetText(), "D.S. al Coda");
    EXPECT_EQ(Riferimento(Kind::Coda).GetText(), "$");
    EXPECT_EQ(Riferimento(Kind::Segno).GetText(), "%");
    // As tall as the music font, as any text is as tall as its font.
    for (const Kind kind : {Kind::Coda, Kind::Segno}) {
        const Riferimento sign(kind);
        ExpectSameExtents(sign.GetExtents(), MeasureText(sign.GetText(), FontSlot::Music), kind);
    }

    const GlyphMetrics& bar = GetMetrics(glyph::kScansion);
    // Three beats end at 2 bar distances plus 3 units. Without beats the formula gives one
    // distance to the left, a negative right extent.
    EXPECT_EQ(Scansione(0).GetVU2Rgt(), -bar.right);
    EXPECT_EQ(Scansione(3).GetVU2Rgt(), 3 + 2 * bar.right);
    // Below and to the left by the bar's descent; above, as high as the bars are drawn from their reference point.
    const Extents beats = Scansione(3).GetExtents();
    EXPECT_EQ(std::tie(beats.up, beats.down, beats.left), std::tuple(bar.ref.y + bar.up, 2 * bar.down, bar.down));
}

// The counts over a measure are numerals: in a music font they take a numeral's heights once placed. A measure
// repeat's count is a large number, which is in no font until its maker gives it the music font.
TEST(MeasureSigns, ACountIsPlacedAsANumeralIs)
{
    TestScore score;
    // A new large number has no font. The test further down shows that the command which makes a
    // repeat sign gives it the music font.
    EXPECT_EQ(NumGrande().GetFont(), FontSlot::None);
    const auto heights = [](const Extents& extents) { return std::pair(extents.up, extents.down); };
    // The three kinds of count are compared with a real numeral in three fonts. The numeral is the
    // yardstick, so no height has to be written into the test.
    for (const FontSlot font : {FontSlot::Music, FontSlot::Big, FontSlot::Text}) {
        for (const Kind kind : {Kind::TNumerico, Kind::NumPausa, Kind::NumUguale}) {
            Riferimento count(kind, "12");
            count.SetFont(font);
            TNumerico numeral(font);
            ASSERT_TRUE(numeral.SetText("12"));
            // Both are placed before they are compared, since a count takes the heights of a
            // numeral at that moment and not when it is made.
            count.SetPos({40, 30});
            numeral.SetPos({40, 30});
            EXPECT_EQ(heights(count.GetExtents()), heights(numeral.GetExtents())) << ToInt(kind);
            EXPECT_EQ(count.GetPos(), numeral.GetPos()) << ToInt(kind);
            EXPECT_EQ(count.GetExtents().right, MeasureText("12", font).right) << ToInt(kind);
        }
    }
    // A reference sign of the music font keeps the heights of its font.
    Riferimento coda(Kind::Coda);
    coda.SetPos({40, 30});
    EXPECT_EQ(heights(coda.GetExtents()), heights(MeasureText("$", FontSlot::Music)));

    score.Write("C5/4 D5 E5 F5");
    score.EnsureMeasures(2);
    // The text "3" is the count over the repeat sign. The measure must exist beforehand, which is
    // why the score was extended to two measures.
    ASSERT_TRUE(
        score.Apply(MakeCommand(Cmd::RepeatMeasure, {{kArgLayer, 1}, {kArgAtStart, 1}}, "3"), score.Measure(2)));
    score.editor.Redraw();
    // The cast to a reference throws if the slot holds a sign of another class, so a wrong sign
    // ends the test here and is not read as a count.
    const auto& repeats = dynamic_cast<const Riferimento&>(*score.Measure(2).GetSign(MeasureSlot::RepeatCount));
    EXPECT_EQ(repeats.GetFont(), FontSlot::Music);
    EXPECT_EQ(heights(repeats.GetExtents()), std::pair(-6, 6));
}

TEST(MeasureSigns, AreDrawnOnlyOnceTheyArePlaced)
{
    TestScore score;
    Scansione beats(3);
    // Record runs the drawing and returns the box of what was drawn, or nothing when there was no
    // ink. The test can thus ask for ink without knowing the shapes.
    const auto ink = [](DrawObject& sign) {
        GBoxes boxes;
        return boxes.Record(nullptr, [&] { sign.Draw(); });
    };
    EXPECT_FALSE(ink(beats)) << "at (0, 0)";
    beats.SetPos({100, 50});
    const GlyphMetrics& bar = GetMetrics(glyph::kScansion);
    const std::optional<GRect> drawn = ink(beats);
    ASSERT_TRUE(drawn);
    // Three bars stand at two distances from each other, so the ink has to be at least that wide.
    EXPECT_GE(drawn->right - drawn->left, 2 * bar.right) << "three bars, " << bar.right << " apart";
    EXPECT_LE(drawn->top, 50 + beats.GetExtents().up) << "the box reaches the top of the bars";

    // A letter or jump text never given its words draws nothing, yet answers a box without width.
    for (const Kind kind : {Kind::Lettera, Kind::TSalto}) {
        Riferimento unset(kind);
        // The sign is placed, so what keeps it from being drawn is its empty text. Once it has
        // words, the same sign at the same place is drawn.
        unset.SetPos({100, 50});
        EXPECT_FALSE(ink(unset)) << ToInt(kind);
        EXPECT_EQ(unset.GetExtents().right, 0) << ToInt(kind);
        unset.SetText("A");
        EXPECT_TRUE(ink(unset)) << ToInt(kind);
    }

    // A timpani text keeps its box but shows neither its text nor its arrow until it is placed.
    Timpano timpani("G-D", true);
    // The first round leaves the sign at (0, 0), which stands for no place, the second gives it
    // one. The text and the three strokes of the arrow have to appear together.
    for (const GPoint at : {GPoint{}, GPoint{100, 50}}) {
        timpani.SetPos(at);
        RecordingDevice device;
        timpani.Draw();
        const bool placed = at != GPoint{};
        EXPECT_EQ(device.texts.size(), placed ? 1U : 0U);
        EXPECT_EQ(device.lines.size(), placed ? 3U : 0U) << "the arrow";
        EXPECT_EQ(timpani.GetPosition(), at);
        if (placed) {
            EXPECT_EQ(device.textPens.at(0), timpani.GetPosition()) << "its words start there";
        }
    }
}

TEST(MeasureSigns, DrawTheirTextInTheirColourFromTheReferenceOfTheirGlyph)
{
    TestScore score;
    const auto ref = [](GlyphCode code) { return GetMetrics(Glyph{code, FontSlot::Music}).ref; };
    struct Case {
        // The signs are held as texts, which all of them are, and "shift" is the offset from the
        // position to the pen. It is zero for those that start right at their position.
        std::unique_ptr<Text> sign;
        std::string text;
        GPoint shift;  ///< from the shown position to the pen
    };
    Case cases[] = {
        {std::make_unique<Lettera>(), "B", ref(15)},   {std::make_unique<TSalto>(), "D.C.", ref(14)},
        {std::make_unique<TMovimento>(), "Lento", {}}, {std::make_unique<NumPausa>(), "12", {}},
        {std::make_unique<NumUguale>(), "3", {}},      {std::make_unique<NumBattuta>(12), "12", {}},
    };
    // The displacement gives 12 units to the right and 18 down, so the shown place is (112, 32).
    // The pen is counted from there.
    const GPoint shown = GPoint{100, 50} + Displacement{2, -3}.ToUnits();
    for (Case& c : cases) {
        // The measure number has its text from its constructor. The others start empty and get
        // theirs here, and SetText has to accept it.
        if (c.sign->GetText().empty()) {
            EXPECT_TRUE(c.sign->SetText(c.text));
        }
        c.sign->SetPos({100, 50});
        *c.sign->Displacements() = Displacement{2, -3};
        c.sign->SetColor(Color::Green);
        RecordingDevice device;
        c.sign->Draw();
        ASSERT_THAT(device.texts, testing::ElementsAre(c.text)) << ToInt(c.sign->GetKind());
        EXPECT_EQ(device.textPens[0], shown + c.shift) << ToInt(c.sign->GetKind());
        EXPECT_EQ(device.textColors[0], Color::Green) << ToInt(c.sign->GetKind());
    }

    // A coda and a segno are their character of the music font, drawn from the reference of that glyph; a new colour
    // changes nothing else. At (0, 0) in the current view they are not drawn, in another view where they have a place
    // of their own they are.
    for (const auto& [kind, code] : {std::pair{Kind::Coda, 36}, std::pair{Kind::Segno, 37}}) {
        const std::unique_ptr<Text> sign =
            kind == Kind::Coda ? std::unique_ptr<Text>(new Coda) : std::unique_ptr<Text>(new Segno);
        sign->SetPos({100, 50});
        std::vector<RecordingDevice::DrawnGlyph> drawn;
        // The sign is drawn twice with different colours. The glyph and its place must be the same
        // in both, so the colour changes nothing else.
        for (const Color color : {Color::Red, Color::Blue}) {
            sign->SetColor(color);
            RecordingDevice device;
            sign->Draw();
            ASSERT_EQ(device.Codes(), std::vector{code}) << ToInt(kind);
            EXPECT_EQ(device.glyphs[0].point, (GPoint{100, 50})) << ToInt(kind);
            EXPECT_EQ(device.color, color) << ToInt(kind);
        }
        ViewState other = CurView();
        other.CurViewIndex = 2;
        const ViewGuard view(other);
        // The sign has a place in the first view, but none in the one that is current now. Places
        // are kept for each view, so nothing may be drawn until it gets one here.
        RecordingDevice unplaced;
        sign->Draw();
        EXPECT_TRUE(unplaced.glyphs.empty()) << ToInt(kind);
        sign->SetPos({30, 40});
        RecordingDevice placed;
        sign->Draw();
        ASSERT_EQ(placed.Codes(), std::vector{code}) << ToInt(kind);
        EXPECT_EQ(placed.glyphs[0].point, (GPoint{30, 40})) << ToInt(kind);
    }
}

TEST(MeasureSigns, AScansionDrawsOneFilledBarForEachBeat)
{
    TestScore score;
    const GlyphMetrics& bar = GetMetrics(glyph::kScansion);
    // A count made without a number has no beats and draws nothing even when it is placed.
    EXPECT_EQ(Scansione().GetBeats(), 0) << "until its creator sets them";
    Scansione none;
    none.SetPos({100, 50});
    RecordingDevice empty;
    none.Draw();
    EXPECT_TRUE(empty.filledRects.empty());
    EXPECT_EQ(none.GetVU2Rgt(), -bar.right);

    Scansione three(3);
    three.SetPos({100, 50});
    *three.Displacements() = Displacement{1, 1};
    RecordingDevice device;
    three.Draw();
    // The bars start from the reference of their glyph, and the displacement of 1 by 1 moves them
    // by 6 units each way.
    const GPoint anchor = GPoint{100, 50} + bar.ref + Displacement{1, 1}.ToUnits();
    ASSERT_EQ(device.filledRects.size(), 3U);
    for (int beat = 0; beat < 3; ++beat) {
        // Each bar is a filled rectangle from one corner to the opposite one. The bars follow at
        // the glyph's right extent, and each is as wide as its left extent, so a gap stays between
        // them.
        const GPoint a = anchor + GPoint{beat * bar.right, -bar.up};
        const GPoint b = anchor + GPoint{beat * bar.right + bar.left, bar.up};
        EXPECT_EQ(device.filledRects[beat], GRect(a, b)) << beat;
    }
}

TEST(TempoMark, SetsItsPiecesOneSmallGapApart)
{
    TestScore score;
    Movimento mark("Allegro", Metronomo{Kind::NSemiminima, false, 100});
    mark.SetPos({100, 50});
    // The placed mark is returned by value. The references to its pieces below point into this
    // copy and are good as long as it lives.
    const std::optional<Metronomo> metronome = mark.GetPlacedMark();
    ASSERT_TRUE(metronome);
    ASSERT_EQ(metronome->GetKind(), Kind::Metronomo);
    const Nota& beat = *metronome->GetNota();
    const auto width = [](std::string_view text) { return MeasureText(text, FontSlot::Text).right; };
    const auto x = [](const DrawObject& piece) { return piece.GetPos().x; };
    // The mark starts 2 units after the words. Inside it the pieces are 4 units apart, except
    // before the closing bracket, which follows the number directly.
    EXPECT_EQ(x(metronome->GetOpening()), 100 + width("Allegro") + 2);
    EXPECT_EQ(x(beat), x(metronome->GetOpening()) + width("(") + 4);
    EXPECT_EQ(beat.GetPos().y, 50) << "on the line of the text";
    EXPECT_EQ(x(metronome->GetEquals()), x(beat) + beat.GetVU2Rgt() + 4);
    EXPECT_EQ(x(metronome->GetNumber()), x(metronome->GetEquals()) + width("=") + 4);
    EXPECT_EQ(x(metronome->GetClosing()), x(metronome->GetNumber()) + width("100")) << "no gap before the )";
    // The total is the width of the pieces, the 2 units before the mark and 16 for the gaps inside
    // and after it.
    EXPECT_EQ(mark.GetExtents().right,
              width("Allegro") + 2 + width("(") + beat.GetWidth() + width("=") + width("100") + width(")") + 16);
    const Extents number = MeasureText("100", FontSlot::Text);
    // The height is that of the number or of the note, whichever reaches further on that side.
    // Below there is a unit more.
    EXPECT_EQ(mark.GetExtents().up, std::max(number.up, beat.GetVU2Up()));
    EXPECT_EQ(mark.GetExtents().down, std::max(number.down, beat.GetVU2Dwn()) + 1) << "a unit below the pieces";

    // A mark drawn in the marking's colour, and one whose beat names no note: "(", "=", the number and ")".
    mark.SetColor(Color::Blue);
    RecordingDevice device;
    mark.Draw();
    EXPECT_THAT(device.texts, testing::ElementsAre("Allegro", "(", "=", "100", ")"));
    Metronomo noteless;
    // A chord is not a note value, so the mark ends up without a note. The other four pieces are
    // still drawn.
    EXPECT_FALSE(noteless.SetNota(Kind::Accordo, false));
    EXPECT_TRUE(noteless.SetNumero(60));
    noteless.SetPos({100, 50});
    RecordingDevice bare;
    noteless.Draw();
    EXPECT_THAT(bare.texts, testing::ElementsAre("(", "=", "60", ")"));
}

TEST(TempoMark, LaysItsPiecesOutFromWhereItIsShownInTheColourOfTheMarking)
{
    TestScore score;
    // The mark has a displacement of its own, 12 to the right and 6 down. It is set before SetPos,
    // since that call lays the pieces out from the shown place.
    Metronomo metronome(Kind::NSemibreve, false, 60);
    *metronome.Displacements() = Displacement{2, -1};
    metronome.SetPos({100, 50});
    // The position itself stays without the displacement. The pieces, on the other hand, stand
    // where they are shown, at (112, 44).
    EXPECT_EQ(metronome.GetPos(), (GPoint{100, 50}));
    const GPoint shown = GPoint{100, 50} + Displacement{2, -1}.ToUnits();
    EXPECT_EQ(metronome.GetOpening().GetPos(), shown) << "its own displacement moves every piece";
    EXPECT_EQ(metronome.GetNota()->GetPos().y, shown.y);

    Movimento mark("Allegro", Metronomo{Kind::NSemiminima, true, 100});
    mark.SetPos({100, 50});
    // Inside a marking the mark is not placed by its caller. The marking puts it at the end of its
    // words, 2 units on, when it is placed itself.
    EXPECT_EQ(mark.GetMetronomo()->GetPos(), mark.GetMarkPen()) << "placed with the marking";
    EXPECT_EQ(mark.GetMarkPen(), (GPoint{100 + MeasureText("Allegro", FontSlot::Text).right + 2, 50}));
    mark.SetColor(Color::Blue);
    RecordingDevice device;
    mark.Draw();
    // The five texts are the words, the two brackets, the equals sign and the number. All of them
    // have the colour that was given to the marking.
    ASSERT_EQ(device.texts.size(), 5U);
    for (const Color color : device.textColors)
        EXPECT_EQ(color, Color::Blue);
}

// As any text, its words show nothing where they stand at (0, 0); a marking that has no place yet shows nothing at all.
TEST(TempoMark, ShowsNothingBeforeItIsPlacedAndNoWordsAtTheCorner)
{
    TestScore score;
    Movimento mark("Allegro", Metronomo{Kind::NSemiminima, false, 100});
    {
        RecordingDevice device;
        mark.Draw();
        EXPECT_TRUE(device.texts.empty());
        EXPECT_TRUE(device.glyphs.empty());
    }
    // The marking is placed 6 units in, and the displacement moves it back by 6, so that it is
    // shown exactly at (0, 0) although it does have a place.
    mark.SetPos({6, 0});
    *mark.Displacements() = Displacement{-1, 0};
    ASSERT_EQ(mark.GetShownPos(), GPoint{});
    {
        RecordingDevice device;
        mark.Draw();
        // The words count as unplaced at the corner and are left out. The mark stands after them
        // and so at another point, which is why it is drawn.
        EXPECT_THAT(device.texts, testing::ElementsAre("(", "=", "100", ")"))
            << "words moved onto the corner are not shown, the mark after them is";
    }
    *mark.Displacements() = Displacement{};
    RecordingDevice device;
    mark.Draw();
    EXPECT_THAT(device.texts, testing::ElementsAre("Allegro", "(", "=", "100", ")"));
}

TEST(TempoMark, ItsBeatIsASmallNoteWithItsStemUpAndTheDurationOfItsValue)
{
    TestScore score;
    constexpr float kWhole = 1;
    // The durations are parts of a whole note and halve from row to row, from the breve with 2 to
    // the last with 1/128. A dot adds half of the value.
    for (const auto& [beat, duration] : {std::pair{Kind::NBreve, 2 * kWhole},
                                         {Kind::NSemibreve, kWhole},
                                         {Kind::NMinima, kWhole / 2},
                                         {Kind::NSemiminima, kWhole / 4},
                                         {Kind::NCroma, kWhole / 8},
                                         {Kind::NSemicroma, kWhole / 16},
                                         {Kind::NBiscroma, kWhole / 32},
                                         {Kind::NSemibiscroma, kWhole / 64},
                                         {Kind::NFusa, kWhole / 128}}) {
        for (const bool dotted : {false, true}) {
            Metronomo metronome;
            ASSERT_TRUE(metronome.SetNota(beat, dotted)) << ToInt(beat);
            const Nota& note = *metronome.GetNota();
            EXPECT_EQ(note.GetValue(), beat);
            EXPECT_TRUE(note.IsSmall());
            // The breve and the semibreve have no stem. The comparison relies on the note values
            // being declared from the longest to the shortest.
            if (beat >= Kind::NMinima) {
                EXPECT_GT(note.GetStemLength(), 0) << "stem up";
            }
            EXPECT_EQ(note.GetStaffStep(), 0);
            EXPECT_EQ(note.GetDots(), dotted ? 1 : 0);
            EXPECT_FLOAT_EQ(metronome.GetBeatDuration(), dotted ? duration * 1.5F : duration) << ToInt(beat);
        }
    }
    Metronomo metronome(Kind::NMinima, false, 60);
    // A refused note leaves the mark without any, so the old beat is lost and the duration is 0.
    EXPECT_FALSE(metronome.SetNota(Kind::PSemibreve, false));
    EXPECT_EQ(metronome.GetNota(), nullptr) << "the note it had is gone";
    EXPECT_EQ(metronome.GetBeatDuration(), 0);
    // A refused number behaves differently from a refused note: the old number, 60, stays.
    EXPECT_FALSE(metronome.SetNumero(-1));
    EXPECT_EQ(metronome.GetNumero(), 60);
}

TEST(TempoMark, TakesItsNumberAndNoteOnlyTogetherWithItsText)
{
    TestScore score;
    Movimento mark("Adagio");
    // The marking has no metronome mark yet. The note and the number of the call are dropped, and
    // the words alone are taken, which still counts as a success.
    EXPECT_TRUE(mark.SetMovimento("Largo", Kind::NMinima, false, 40)) << "without a metronome mark, the text";
    EXPECT_EQ(mark.GetText(), "Largo");
    EXPECT_FALSE(mark.GetMetronomo());
    // The mark has to be added by a call of its own. It starts without a note, and the next
    // SetMovimento fills it.
    EXPECT_TRUE(mark.SetMetronomo());
    ASSERT_TRUE(mark.GetMetronomo());
    EXPECT_FALSE(mark.GetMetronomo()->GetNota()) << "a new mark has no note";
    EXPECT_TRUE(mark.SetMovimento("Lento", Kind::NSemiminima, true, 120));
    EXPECT_EQ(mark.GetText(), "Lento");
    EXPECT_FLOAT_EQ(mark.GetMetronomo()->GetBeatDuration(), 0.375F);
    // 120 beats a minute are 500 milliseconds each. The beat is a dotted quarter, 0.375 of a whole
    // note, so a whole note lasts 500 / 0.375 = 1333.33.
    EXPECT_NEAR(mark.GetWholeMillis(), 1333.33, 0.01);
    // The number is checked before anything is written, so the words and the beat also stay as
    // they were.
    EXPECT_FALSE(mark.SetMovimento("Vivo", Kind::NCroma, false, -1));
    EXPECT_EQ(mark.GetText(), "Lento") << "a refused number changes nothing";
    EXPECT_EQ(mark.GetMetronomo()->GetBeat(), Kind::NSemiminima);
    // The mark can be copied with its note. The copy answers for itself and does not need the
    // marking any more.
    const Metronomo copy = *mark.GetMetronomo();
    EXPECT_EQ(copy.GetBeat(), Kind::NSemiminima);
    EXPECT_TRUE(copy.IsDotted());
    EXPECT_EQ(copy.GetNumero(), 120);
}

TEST(TempoMark, IsEditedAsOneTextAndKeepsItsMarkWhenTheTailIsMissing)
{
    TestScore score;
    Movimento mark("Allegro", Metronomo{Kind::NSemiminima, false, 120});
    // After the star come one digit for the note value, one for the dot and then the number: 3 is
    // the quarter, 0 no dot, and 120 the beats.
    EXPECT_EQ(mark.ToDialogText(), "Allegro*30120");
    mark.SetDialogText("Largo*4060");
    EXPECT_EQ(mark.GetText(), "Largo");
    ASSERT_TRUE(mark.GetMetronomo());
    EXPECT_EQ(mark.GetMetronomo()->GetBeat(), Kind::NCroma);
    EXPECT_EQ(mark.GetMetronomo()->GetNumero(), 60);
    // The second digit is 1, so the quarter is dotted, and the number is what remains, 80.
    mark.SetDialogText("Lento*3180");
    EXPECT_EQ(mark.GetMetronomo()->GetBeat(), Kind::NSemiminima) << "digit 3 is a quarter";
    EXPECT_TRUE(mark.GetMetronomo()->IsDotted());
    // The last star separates the tail, so the one between a and b belongs to the words. The tail
    // is empty here, and the mark keeps its beat and its number.
    mark.SetDialogText("Presto a*b*");
    EXPECT_EQ(mark.GetText(), "Presto a*b");
    EXPECT_EQ(mark.GetMetronomo()->GetNumero(), 80) << "the mark stays";
    // The digit 0 stands for the breve and 9 for no value, in which case the quarter is taken. The
    // character at index 6 is the one right after the star, and it chooses the expected kind.
    for (const char* text : {"Lento*0060", "Lento*9060"}) {
        mark.SetDialogText(text);
        EXPECT_EQ(mark.GetMetronomo()->GetBeat(), text[6] == '0' ? Kind::NBreve : Kind::NSemiminima) << text;
        EXPECT_FALSE(mark.GetMetronomo()->IsDotted()) << text;
    }
    // 60 quarters a minute last a second each, so a whole note takes 4000 milliseconds. Without a
    // mark there is no tempo and the answer is 0.
    EXPECT_FLOAT_EQ((Metronomo{Kind::NSemiminima, false, 60}.GetWholeMillis()), 4000);
    EXPECT_EQ(Movimento("Adagio", std::nullopt).GetWholeMillis(), 0);
}

TEST(Fingering, DrawsAFingerOutOfRangeAsTheFirstAndLogsWhatItShows)
{
    struct Case {
        int finger;
        int style;
        int code;
    };
    // Style 1 writes A to F, style 2 G to L, any other the digits.
    for (const auto& [finger, style, code] : {Case{0, 0, '0'}, Case{5, 0, '5'}, Case{-1, 0, '1'}, Case{0, 1, 'A'},
                                              Case{0, 2, 'G'}, Case{7, 2, 'H'}, Case{3, 9, '3'}}) {
        const Diteggiato fingering(finger, style);
        EXPECT_EQ(fingering.GetGlyph().code, code) << finger << " in style " << style;
        EditCommand entry;
        fingering.FillLogEntry(entry);
        EXPECT_EQ(entry.ArgV[kArgKind], static_cast<int>(Kind::Diteggiato));
        EXPECT_EQ(entry.ArgV[kArgValue], style);
        EXPECT_EQ(entry.ArgV[kArgGlyph], code);
        // The entry keeps the finger as it was given, even out of range, next to the character
        // that is shown. Both are needed, since the one cannot be worked out from the other.
        EXPECT_EQ(entry.ArgV[kArgDigit], finger);
    }
    Diteggiato changed(1, 2);
    changed.SetFinger(0);
    EXPECT_EQ(changed.GetGlyph().code, 'G');
    EXPECT_EQ(Diteggiato().GetFinger(), 1);
}

TEST(SignFamilies, TellTheirMembersByCodeAndMakeNothingOfAnotherCode)
{
    TestScore score;
    struct Case {
        // The makers turn a code into a sign of their family. They are stored as functions with
        // one return type, to which the pointers of the three classes convert.
        std::function<std::unique_ptr<Indicazione>(int)> make;
        int code;
        char variant;
        SignSlot slot;
    };
    const auto conSord = [](int code) { return std::make_unique<ConSord>(code); };
    const auto viaSord = [](int code) { return std::make_unique<ViaSord>(code); };
    const auto harmonic = [](int code) { return std::make_unique<Armonici>(code); };
    // The cast to a reference throws if a class of the table is no variant sign, so a wrong
    // hierarchy would be noticed at once.
    const auto variant = [](const Indicazione& sign) { return dynamic_cast<const VariantSign&>(sign).GetVariant(); };
    // The same code can be a member in one family and nothing in another: 104 is the last variant
    // for putting the mute on and none for taking it off, while for 106 it is the other way round.
    for (const auto& [make, code, expected, slot] : {
             Case{conSord, 102, 'o', SignSlot::Mute},
             Case{conSord, 103, 'a', SignSlot::Mute},
             Case{conSord, 104, 't', SignSlot::Mute},
             Case{conSord, 106, 0, SignSlot::Mute},
             Case{viaSord, 106, 'o', SignSlot::Mute},
             Case{viaSord, 107, 'a', SignSlot::Mute},
             Case{viaSord, 108, 't', SignSlot::Mute},
             Case{viaSord, 104, 0, SignSlot::Mute},
             Case{harmonic, 110, 'a', SignSlot::Harmonic},
             Case{harmonic, 111, 'o', SignSlot::Harmonic},
             Case{harmonic, 112, 0, SignSlot::Harmonic},
         }) {
        const std::unique_ptr<Indicazione> sign = make(code);
        EXPECT_EQ(variant(*sign), expected) << code;
        EXPECT_EQ(sign->GetSlot(), slot) << code;
        EXPECT_EQ(sign->GetKind(), expected ? static_cast<Kind>(code) : Kind::None) << code;
        // The sign is placed and then moved by (1, 2). A sign without a variant ignores both calls
        // and stays at (0, 0).
        sign->SetPos(nullptr, {100, 200});
        sign->MovePos({1, 2});
        EXPECT_EQ(sign->GetPos(), (expected ? GPoint{101, 202} : GPoint{})) << code << ": one of no variant stays put";
        if (slot == SignSlot::Mute) {
            EXPECT_EQ(dynamic_cast<const Sordina&>(*sign).GetPosition(), (expected ? GPoint{101, 202} : GPoint{}))
                << code;
        }
        // The other overload of SetPos is tried as well. A sign of no variant has no glyph, no
        // text and no room, and it cannot be hit even at the place it was given.
        if (expected == 0) {
            sign->SetPos({100, 200});
            RecordingDevice device;
            sign->Draw();
            EXPECT_TRUE(device.glyphs.empty() && device.texts.empty()) << code;
            ExpectSameExtents(sign->GetExtents(), {}, Kind::None);
            EXPECT_FALSE(sign->IsPointIn({100, 200})) << code;
        }
    }
}

TEST(AttachedSign, DrawsTheGlyphOfItsKindAndPlacementAndTakesItsRoomFromIt)
{
    TestScore score;
    struct Case {
        Kind kind;
        int above;
        int below;
    };
    // The two codes differ where a sign has a form of its own for below, as three of the
    // articulations do. For the others the same glyph is drawn on both sides.
    for (const auto& [kind, above, below] : {
             Case{Kind::Staccato, 107, 107},
             Case{Kind::Tenuto, 95, 95},
             Case{Kind::Martellato, 169, 210},
             Case{Kind::Accento, 62, 62},
             Case{Kind::Sforzato, 94, 118},
             Case{Kind::MartDolce, 60, 61},
             Case{Kind::PuntoAllung, 79, 79},
             Case{Kind::ConSordBrass, 43, 43},
             Case{Kind::ConSordStrings, 133, 133},
             Case{Kind::ViaSordBrass, 45, 45},
             Case{Kind::ViaSordStrings, 134, 134},
             Case{Kind::ArmoniciStrings, 200, 200},
             Case{Kind::ArmoniciBrass, 201, 201},
             Case{Kind::PedalDown, 234, 234},
             Case{Kind::PedalUp, 42, 42},
         }) {
        for (const bool isAbove : {true, false}) {
            const std::unique_ptr<Indicazione> made = Indicazione::Make(kind);
            Indicazione& sign = *made;
            EXPECT_EQ(sign.GetKind(), kind);
            EXPECT_TRUE(sign.IsAbove()) << "placed above until told otherwise";
            // The side is set before the extents are read, because the glyph and with it the room
            // depend on it.
            sign.SetAbove(isAbove);
            sign.SetPos({100, 200});
            RecordingDevice device;
            sign.Draw();
            const int code = isAbove ? above : below;
            ASSERT_EQ(device.Codes(), std::vector{code}) << ToInt(kind) << (isAbove ? " above" : " below");
            // The recorded point is the position itself: these glyphs are drawn with the pen at
            // their reference point, which the device takes off again.
            EXPECT_EQ(device.glyphs[0].point, (GPoint{100, 200})) << ToInt(kind);
            const Extents room = GetMetrics(Glyph{static_cast<GlyphCode>(code), FontSlot::Music}).GetExtents();
            ExpectSameExtents(sign.GetExtents(), room, kind);
        }
    }
}

TEST(PedalMark, IsATechniqueSignAndOneOfNoParticularKindDrawsNothing)
{
    TestScore score;
    for (const Kind kind : {Kind::Pedal, Kind::PedalDown, Kind::PedalUp})
        EXPECT_EQ(GetSlot(kind), SignSlot::Instrument) << ToInt(kind);
    EXPECT_EQ(PedalDown().GetKind(), Kind::PedalDown);
    EXPECT_EQ(PedalUp().GetKind(), Kind::PedalUp);
    // The general pedal sign has a kind but no glyph. It belongs to the same slot as the two real
    // ones and can stand in the program without showing anything.
    Pedal pedal;
    EXPECT_EQ(pedal.GetKind(), Kind::Pedal);
    RecordingDevice device;
    pedal.Draw();
    EXPECT_TRUE(device.glyphs.empty());
    EXPECT_TRUE(device.texts.empty());
}

TEST(PedalMark, DrawsInItsColourWhereItIsShownAndIsSelectedAroundItsPosition)
{
    TestScore score;
    for (const auto& [kind, code] : {std::pair{Kind::PedalDown, 234}, std::pair{Kind::PedalUp, 42}}) {
        const std::unique_ptr<Indicazione> sign = Indicazione::Make(kind);
        sign->SetAbove(false);
        sign->SetPos({100, 200});
        sign->SetColor(Color::Red);
        *sign->Displacements() = Displacement{3, -2};
        RecordingDevice device;
        sign->Draw();
        ASSERT_EQ(device.Codes(), std::vector{code}) << ToInt(kind);
        // The glyph follows the user's displacement, 18 to the right and 12 down, so it is shown
        // at (118, 188).
        EXPECT_EQ(device.glyphs[0].point, (GPoint{100, 200} + Displacement{3, -2}.ToUnits())) << ToInt(kind);
        EXPECT_EQ(device.color, Color::Red) << ToInt(kind);
        const Extents room = GetMetrics(Glyph{static_cast<GlyphCode>(code), FontSlot::Music}).GetExtents();
        // The box is reckoned from the position without the displacement, while the hit is tried
        // at the place where the sign is shown.
        EXPECT_EQ(sign->GetRect(), GRect::FromExtents({100, 200}, room)) << ToInt(kind);
        EXPECT_TRUE(sign->IsPointIn(GPoint{100, 200} + Displacement{3, -2}.ToUnits())) << ToInt(kind);
    }
}

TEST(Mute, TheWordsStandAtTheirAnchorGlyph)
{
    TestScore score;
    for (const auto& [kind, word, anchor] :
         {std::tuple(Kind::ConSordText, "Sord.", 26), std::tuple(Kind::ViaSordText, "Via sord.", 27)}) {
        const std::unique_ptr<Indicazione> made = Indicazione::Make(kind);
        Indicazione& mute = *made;
        mute.SetPos({100, 200});
        RecordingDevice device;
        mute.Draw();
        ASSERT_EQ(device.texts, std::vector<std::string>{word});
        // The anchor glyph is not drawn. Its reference point tells where the word begins, and each
        // of the two words has an anchor of its own.
        const GPoint pen = GPoint{100, 200} + GetMetrics(Glyph{static_cast<GlyphCode>(anchor), FontSlot::Music}).ref;
        EXPECT_EQ(device.textPens[0], pen) << word;
    }
}

TEST(ValueSigns, FermataGlassesAndBreathDrawTheGlyphOfTheirPlaceAndTakeItsRoom)
{
    TestScore score;
    // The side of a fermata is chosen after it is made, and the lambda does both, so that the
    // table can list finished signs.
    const auto fermata = [](FermataType type, bool above) {
        auto made = std::make_unique<Corona>(type);
        made->SetAbove(above);
        return made;
    };
    struct Case {
        std::unique_ptr<Indicazione> sign;
        Glyph glyph;
    };
    Case cases[] = {
        {fermata(FermataType::Medium, true), glyph::kFermataAbove},
        {fermata(FermataType::Long, true), glyph::kLongFermataAbove},
        {fermata(FermataType::Short, true), glyph::kShortFermataAbove},
        {fermata(FermataType::Medium, false), glyph::kFermataBelow},
        {fermata(FermataType::Long, false), glyph::kLongFermataBelow},  // of the small music font
        {fermata(FermataType::Short, false), glyph::kShortFermataBelow},
        {Indicazione::Make(Kind::Occhiali), glyph::kGlasses},
        {Indicazione::Make(Kind::PrFiato), glyph::kBreath},
    };
    for (Case& one : cases) {
        Indicazione& sign = *one.sign;
        const int code = one.glyph.code;
        sign.SetPos({100, 200});
        RecordingDevice device;
        sign.Draw();
        const GPoint pen = GPoint{100, 200} + GetMetrics(one.glyph).ref;
        // The way a glyph is recorded depends on its font: one of the normal music font as a code
        // with its point, one of the small font as a text with its pen. Both branches check the
        // same place.
        if (one.glyph.font == FontSlot::Music) {
            ASSERT_EQ(device.Codes(), std::vector{code}) << ToInt(sign.GetKind());
            EXPECT_EQ(device.glyphs[0].point, (GPoint{100, 200})) << code;
        } else {
            ASSERT_EQ(device.texts, std::vector<std::string>{std::string(1, static_cast<char>(code))}) << code;
            EXPECT_EQ(device.textPens[0], pen) << code;
        }
        ExpectSameExtents(sign.GetExtents(), GetMetrics(one.glyph).GetExtents(), sign.GetKind());
    }
    // These two checks make sure that the table really contains glyphs of the small font, without
    // which the second branch above would not run.
    EXPECT_EQ(glyph::kLongFermataBelow.font, FontSlot::SmallMusic);
    EXPECT_EQ(glyph::kGlasses.font, FontSlot::SmallMusic);
}

TEST(ValueSigns, AFermataOfATypeOfNoNameTakesTheRoomOfThePlainOneBelowAndShowsItOnlyThere)
{
    TestScore score;
    for (const bool above : {true, false}) {
        // The number 5 is no fermata type. Its room is that of the plain fermata below on both
        // sides, but the glyph is drawn only when the sign is below.
        Corona fermata(static_cast<FermataType>(5));
        fermata.SetAbove(above);
        fermata.SetPos({100, 200});
        RecordingDevice device;
        fermata.Draw();
        EXPECT_EQ(device.Codes(), above ? std::vector<int>{} : std::vector<int>{glyph::kFermataBelow.code});
        ExpectSameExtents(fermata.GetExtents(), GetMetrics(glyph::kFermataBelow).GetExtents(), Kind::Corona);
    }
}

TEST(ValueSigns, DotsWithoutACountDrawNothingAndTakeNoRoom)
{
    TestScore score;
    PuntoValore none(0);
    none.SetPos({100, 200});
    RecordingDevice device;
    none.Draw();
    EXPECT_TRUE(device.glyphs.empty());
    // Either no text at all or an empty one is accepted, since neither leaves a mark on the page.
    EXPECT_TRUE(device.texts.empty() || device.texts == std::vector<std::string>{""});
    EXPECT_EQ(none.GetExtents().right, 0);
}

TEST(ValueSigns, StartWithOneDotAMediumFermataAndNoStrokesOrWaves)
{
    TestScore score;
    const Corona fermata;
    EXPECT_EQ(fermata.GetType(), FermataType::Medium);
    EXPECT_EQ(PuntoValore().GetCount(), 1);
    EXPECT_EQ(Suddivisione().GetStrokes(), 0);
    Arpeggio arpeggio;
    EXPECT_EQ(arpeggio.GetDirection(), ArpeggioDirection::None);
    EXPECT_EQ(arpeggio.GetLength(), 0);
    EXPECT_TRUE(Occhiali().IsAbove());
    EXPECT_EQ(PrFiato().GetKind(), Kind::PrFiato);
    // The signs have to be of their own classes and not general ones with the same kind, which the
    // casts find out.
    EXPECT_NE(dynamic_cast<Occhiali*>(Indicazione::Make(Kind::Occhiali).get()), nullptr);
    EXPECT_NE(dynamic_cast<PrFiato*>(Indicazione::Make(Kind::PrFiato).get()), nullptr);
}

TEST(ValueSigns, DotsWavesAndStrokesFollowTheirCount)
{
    TestScore score;
    const GPoint anchor{100, 200};
    {
        PuntoValore dots(3);
        dots.SetPos(anchor);
        RecordingDevice device;
        dots.Draw();
        EXPECT_EQ(device.texts, std::vector<std::string>{"..."});
        // The dots are drawn as one text that starts at the position itself, with no reference of
        // a glyph added.
        EXPECT_EQ(device.textPens, std::vector{anchor}) << "no reference point";
        ExpectSameExtents(dots.GetExtents(), {2, 1, 1, 15}, Kind::PuntoValore);
    }
    // Three waves fill a height of 35. An arpeggio upwards replaces the last and topmost wave with
    // its arrow, one downwards the first and lowest.
    for (const auto& [direction, codes] : {
             std::pair(ArpeggioDirection::None, std::vector{214, 214, 214}),
             std::pair(ArpeggioDirection::Up, std::vector{214, 214, 223}),
             std::pair(ArpeggioDirection::Down, std::vector{231, 214, 214}),
         }) {
        Arpeggio arpeggio(direction);
        arpeggio.SetHeight(35);
        arpeggio.SetPos(anchor);
        RecordingDevice device;
        arpeggio.Draw();
        ASSERT_EQ(device.Codes(), codes);
        const GPoint wave = GetMetrics(glyph::kArpeggioWave).ref;
        for (int i = 0; i < 3; ++i) {
            // The waves stand 10 units apart, the first of them 10 below the position. The code in
            // the list may be an arrow, but the pen is that of the wave in either case.
            const GPoint pen = anchor + GPoint{0, 10 * i - 10} + wave;
            EXPECT_EQ(device.glyphs[i].point, pen - GetMetrics(Glyph{static_cast<GlyphCode>(codes[i])}).ref) << i;
        }
        const GlyphMetrics& metrics = GetMetrics(glyph::kArpeggioWave);
        ExpectSameExtents(arpeggio.GetExtents(), {34, -4, metrics.left, metrics.right}, Kind::Arpeggio);
    }
    {
        // With a direction of no name not even the waves are drawn, although the height was set.
        Arpeggio nameless(static_cast<ArpeggioDirection>(3));
        nameless.SetHeight(35);
        nameless.SetPos(anchor);
        RecordingDevice device;
        nameless.Draw();
        EXPECT_TRUE(device.glyphs.empty()) << "a direction of no name";
    }

    // The second and the fourth stroke lie below the first, the third and the fifth above it; every later one lies on
    // the fifth.
    for (const auto& [count, drops] : {
             std::pair(0, std::vector<int>{}),
             std::pair(1, std::vector{11}),
             std::pair(3, std::vector{11, 14, 8}),
             std::pair(5, std::vector{11, 14, 8, 17, 5}),
             std::pair(7, std::vector{11, 14, 8, 17, 5, 5, 5}),
             std::pair(12, std::vector{11, 14, 8, 17, 5, 5, 5, 5, 5, 5, 5, 5}),
         }) {
        Suddivisione strokes(count);
        strokes.SetPos(anchor);
        RecordingDevice device;
        strokes.Draw();
        std::vector<int> drawn;
        for (const RecordingDevice::DrawnGlyph& one : device.glyphs) {
            EXPECT_EQ(one.code, glyph::kStemStroke.code);
            // The drop is how far the pen lies below the position, so a greater number is a lower
            // stroke.
            drawn.push_back((anchor - (one.point + GetMetrics(glyph::kStemStroke).ref)).y);
        }
        EXPECT_EQ(drawn, drops) << count;
    }
}

TEST(ValueSigns, LogTheirKindColourAndWhatTheyCarry)
{
    TestScore score;
    struct Case {
        std::unique_ptr<Indicazione> sign;
        std::vector<std::pair<int, int>> entries;  ///< argument, value
    };
    // The two signs that need another side than the initial one are made before the table, because
    // the side is set by a call and not in the constructor.
    auto fermata = std::make_unique<Corona>(FermataType::Short);
    fermata->SetAbove(false);
    auto glasses = Indicazione::Make(Kind::Occhiali);
    glasses->SetAbove(false);
    Case cases[] = {
        {std::move(fermata), {{kArgSide, 0}, {kArgVariant, 2}}},
        {std::move(glasses), {{kArgSide, 0}}},
        {std::make_unique<PuntoValore>(2), {{kArgSubVariant, 2}}},
        {std::make_unique<PrFiato>(), {{kArgSide, 0}}},
        {std::make_unique<Corda>(3, true, NumberFrame::Circled1),
         {{kArgSide, 1}, {kArgDigit, 3}, {kArgSubVariant, 1}, {kArgVariant, 2}, {kArgGlyph, 79 + 14 + 2}}},
        {std::make_unique<Corda>(1, false, NumberFrame::Plain),
         {{kArgDigit, 1}, {kArgSubVariant, 0}, {kArgGlyph, 159}}},
    };
    for (Case& one : cases) {
        one.sign->SetColor(Color::Red);
        // The entry is filled for a deletion and for another command. The kind goes into the path
        // only for the deletion, where it names the sign to be removed; the arguments are the same
        // for both.
        for (const Cmd id : {Cmd::Delete, Cmd::Inspect}) {
            EditCommand entry;
            entry.CommandId = id;
            one.sign->FillLogEntry(entry);
            const int kind = ToInt(one.sign->GetKind());
            EXPECT_EQ(entry.ArgV[kArgKind], kind);
            EXPECT_EQ(entry.ArgV[kArgColor], static_cast<int>(Color::Red)) << kind;
            EXPECT_EQ(entry.Path1.symbol, id == Cmd::Delete ? kind : 0) << kind;
            for (const auto& [argument, value] : one.entries)
                EXPECT_EQ(entry.ArgV[argument], value) << kind << " argument " << argument;
        }
    }

    // Stem strokes, which cannot be taken back alone, leave the entry as it was.
    Suddivisione strokes(3);
    strokes.SetColor(Color::Red);
    EditCommand before = MakeCommand(Cmd::Delete, {{kArgColor, 2}});
    // The entry is copied and compared afterwards. The colour in it is not red, so a stroke that
    // wrote its colour would be noticed.
    EditCommand entry = before;
    strokes.FillLogEntry(entry);
    EXPECT_EQ(entry.ArgV, before.ArgV);
    EXPECT_EQ(entry.Path1, before.Path1);
}

TEST(AttachedSigns, DrawStrokesAtTheirDropsAndAnArpeggioEndingInItsDirection)
{
    TestScore score;
    // The recorded points are turned back into pens by adding the reference of each glyph, so that
    // the places can be compared with the position.
    const auto pensOf = [](const RecordingDevice& device) {
        std::vector<GPoint> pens;
        for (const auto& drawn : device.glyphs)
            pens.push_back(drawn.point + GetMetrics(Glyph{drawn.code, FontSlot::Music}).ref);
        return pens;
    };
    {
        Suddivisione strokes(5);
        strokes.SetPos({100, 200});
        RecordingDevice device;
        strokes.Draw();
        EXPECT_EQ(device.Codes(), std::vector<int>(5, 'q'));
        // The heights are 200 less the drops 11, 14, 8, 17 and 5: the first in the middle, then
        // one below and one above it in turn.
        EXPECT_EQ(pensOf(device), (std::vector<GPoint>{GPoint{100, 189}, GPoint{100, 186}, GPoint{100, 192},
                                                       GPoint{100, 183}, GPoint{100, 195}}));
    }
    {
        Suddivisione none(0);
        none.SetPos({100, 200});
        RecordingDevice device;
        none.Draw();
        EXPECT_TRUE(device.glyphs.empty());
    }
    for (const auto& [direction, codes] : {std::pair{ArpeggioDirection::None, std::vector<int>{214, 214, 214}},
                                           std::pair{ArpeggioDirection::Up, std::vector<int>{214, 214, 223}},
                                           std::pair{ArpeggioDirection::Down, std::vector<int>{231, 214, 214}}}) {
        Arpeggio arpeggio(direction);
        arpeggio.SetHeight(35);
        // The height of 35 gives a reach of 34 above, and the -4 below means that the ink starts
        // above the position. It can be asked before the arpeggio is placed.
        EXPECT_EQ(arpeggio.GetExtents().up, 34);
        EXPECT_EQ(arpeggio.GetExtents().down, -4);
        arpeggio.SetPos({100, 200});
        RecordingDevice device;
        arpeggio.Draw();
        EXPECT_EQ(device.Codes(), codes);
    }
    PuntoValore dots(3);
    EXPECT_EQ(dots.GetExtents().right, 15);
    Corona fermata(FermataType::Long);
    fermata.SetAbove(false);
    // Below, the long fermata uses a glyph of the small music font, so a caller needs the font
    // along with the code.
    EXPECT_EQ(fermata.GetGlyph().code, 123);
    EXPECT_EQ(fermata.GetGlyph().font, FontSlot::SmallMusic);
}

}  // namespace
}  // namespace partora
