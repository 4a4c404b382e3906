/*
 * Checks the symbols of a music score (notes, rests, figure signs, bowing marks, beams, chord
 * diagrams, meters, tuplets and transposition) against the model they build and the strokes they
 * draw. Many tests write a few bars of text notation into a TestScore, give an edit command to one
 * figure and read its signs back by slot. For drawing, a RecordingDevice is made just before the
 * Draw call that it is to catch, since nothing hands it to the drawing code. Where a test reads
 * laid-out positions after a change, it first calls score.editor.Redraw(). Options() and CurView()
 * are shared by the tests, so several of them save a value and put it back at their end.
 */
#include "base/text.h"
#include "core/graphics/gboxes.h"
#include "core/graphics/glyphs.h"
#include "support/score/recording_device.h"
#include "support/score/test_score.h"
#include "symbols/armatura_chiave.h"
#include "symbols/dita_corde.h"
#include "symbols/editing_options.h"
#include "symbols/figure_text.h"
#include "symbols/gruppo_note.h"
#include "symbols/inspector.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "symbols/line_spanner.h"
#include "symbols/measure_signs.h"
#include "symbols/nota.h"
#include "symbols/pausa.h"
#include "symbols/spazio.h"
#include "symbols/symbol_groups.h"
#include "symbols/tempo.h"
#include "symbols/value_signs.h"

#include <gmock/gmock.h>

#include <memory>

namespace partora {
namespace {

/// Writes the music and answers its first note, on which a test puts its signs.
Nota& FirstNote(TestScore& score, std::string_view music)
{
    // Measures count from 1 and figures within a measure from 0, so (1, 0) is the first one
    // written. A beamed group is looked through: its members count one by one, and the group
    // itself is reached with GetContainer(). The answer is a reference into the score, so it must
    // not outlive the score or the note.
    score.Write(music);
    return score.Note(1, 0);
}

/// Gives the command twice: the first is carried out, and the second, the same sign again, is refused and changes
/// nothing in the score.
void ExpectOnlyOnce(TestScore& score, const EditCommand& command, DrawObject& target)
{
    // An ASSERT that fails here leaves this helper and not the test that called it, so the test
    // goes on with its own checks.
    ASSERT_TRUE(score.Apply(command, target));
    // The whole score is written out as text, not just the target, so a refused command that
    // altered a neighbour or a measure would show as a difference too.
    const std::string before = Describe(CurPartitura());
    EXPECT_FALSE(score.Apply(command, target)) << "the same sign again";
    EXPECT_EQ(Describe(CurPartitura()), before);
}

// Two slots with opposite rules: a new number of dots takes the place of the old one, while
// accidentals gather in their slot until one more is refused.
TEST(Note, DotsReplaceEachOtherAndAccidentalsAddUp)
{
    TestScore score;
    Nota& note = FirstNote(score, "C5/4");
    // The offset from OneDot is one less than the number of dots, so this asks for two: 0.25 +
    // 0.125 + 0.0625 = 0.4375. If the next command added to these instead of replacing them, the
    // value could not come down to 0.25 + 0.125 = 0.375.
    ASSERT_TRUE(score.Apply(Cmd::OneDot + 1, note));
    EXPECT_EQ(note.GetDuration(), 0.4375F);
    ASSERT_TRUE(score.Apply(Cmd::OneDot, note));
    EXPECT_EQ(note.GetDuration(), 0.375F);
    // Three dots this time, with a colour in the arguments: it has to reach the sign that the
    // command makes.
    EditCommand coloured = MakeCommand(Cmd::OneDot + 2, {{kArgColor, static_cast<int>(Color::Red)}});
    ASSERT_TRUE(score.Apply(coloured, note));
    EXPECT_EQ(note.GetSign(SignSlot::Dots)->GetColor(), Color::Red) << "the dots take the command's colour";

    ExpectOnlyOnce(score, MakeCommand(Cmd::Sharp), note);
    // The flat joins the sharp instead of ousting it, which makes two signs in the slot. The
    // natural that follows is refused, and the count below is still two.
    EXPECT_TRUE(score.Apply(Cmd::Flat, note));
    EXPECT_FALSE(score.Apply(Cmd::Natural, note));
    EXPECT_EQ(note.GetSigns(SignSlot::Accidental).size(), 2U);
}

// With n dots, for n up to three, a quarter lasts 0.25 * (2 - 1 / 2^n): three dots give 0.25 *
// 1.875 = 0.46875. A fourth dot is stored and drawn, but the value falls back to the plain 0.25.
// The floats can be compared exactly because each is a short sum of powers of two.
TEST(Dots, LengthenTheValueFromOneToThreeAndMoreAreOnlyDrawn)
{
    struct Case {
        int count;
        float duration;
    };
    TestScore score;
    Nota& note = FirstNote(score, "C5/4");
    for (const auto& [count, duration] :
         {Case{0, 0.25F}, Case{1, 0.375F}, Case{2, 0.4375F}, Case{3, 0.46875F}, Case{4, 0.25F}}) {
        note.SetDots(count);
        EXPECT_EQ(note.GetDots(), count);
        EXPECT_EQ(note.GetDuration(), duration) << count;
        const Indicazione* dots = note.GetSign(SignSlot::Dots);
        // The row of dots grows by 5 units a dot, so three reach 15. With no dots the slot may be
        // empty, hence the test for null, which counts as no room.
        EXPECT_EQ(dots ? dots->GetExtents().right : 0, 5 * count);
    }
}

// Neither of the first two commands names a side, so each sign has to find its own: the fermata
// above the figure, the pedal mark below.
TEST(FigureSigns, GoAboveOrBelowAsTheyShouldAndARepeatedOneChangesNothing)
{
    TestScore score;
    Nota& note = FirstNote(score, "C5/4 D5 E5 F5");
    ASSERT_TRUE(score.Apply(Cmd::FirstFermata, note));
    ASSERT_TRUE(score.Apply(Cmd::PedalDown, note));
    EXPECT_TRUE(note.GetSign(SignSlot::Fermata)->IsAbove());
    EXPECT_FALSE(note.GetSign(SignSlot::Instrument)->IsAbove());

    // The mark is chosen by the value argument and not by the offset in the command code: offset 6
    // with value 5 gives dynamic 5. There are thirty dynamics, numbered 0 to 29, so 40 is refused.
    const auto dynamic = [](int value) { return MakeCommand(Cmd::FirstDynamic + 6, {{kArgValue, value}}); };
    ExpectOnlyOnce(score, dynamic(5), note);
    EXPECT_FALSE(score.Apply(dynamic(40), note)) << "no such mark";
    EXPECT_FALSE(score.prompts.messages.empty()) << "a refused mark is reported";
    // The refused 40 came after the 5 had been set, so finding 5 here shows that a refusal leaves
    // the old mark in its place.
    EXPECT_EQ(static_cast<const TDinamico*>(note.GetSign(SignSlot::Dynamic))->GetDinamica(), 5);
    EXPECT_FALSE(score.Note(1, 1).GetSign(SignSlot::Dynamic));
    // The same refusal on a note that has no dynamic: here the danger is another one, that an
    // empty mark is attached before its number is looked at.
    EXPECT_FALSE(score.Apply(dynamic(40), score.Note(1, 1)));
    EXPECT_FALSE(score.Note(1, 1).GetSign(SignSlot::Dynamic)) << "a refused mark is not attached";

    const auto text = [](std::string words) { return MakeCommand(Cmd::GenericText, {}, std::move(words)); };
    const auto textOf = [](const Nota& owner) {
        // The cast and the dereference need a FigureText in the slot. The commands asserted below
        // put one on each note before this is called.
        return static_cast<const FigureText*>(owner.GetSign(SignSlot::Text))->GetText();
    };
    ExpectOnlyOnce(score, text("dolce"), note);
    // Two further texts, one on the same note and one on its neighbour. Words kept in a place
    // common to the texts would make the two answers below alike.
    ASSERT_TRUE(score.Apply(text("espressivo"), note));
    ASSERT_TRUE(score.Apply(text("cantabile"), score.Note(1, 1)));
    EXPECT_EQ(textOf(note), "espressivo") << "each text keeps its own words";
    EXPECT_EQ(textOf(score.Note(1, 1)), "cantabile");
}

TEST(FigureLink, OpensAComponentOrAnAddressAndMarksTheFigureVisited)
{
    struct Opener : LinkOpener {
        std::vector<std::string> components;
        std::vector<std::string> addresses;
        bool OpenComponent(const std::string& id) override
        {
            components.push_back(id);
            // One id is known. The false answer for the other is what has to lead to the message
            // "Cannot find: DEMO09" at the end.
            return id == "DEMO01000002";
        }
        void OpenWithAssociatedProgram(const std::string& address) override { addresses.push_back(address); }
    } opener;
    const Provide<LinkOpener> provided(opener);
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    // Blanks and quotation marks are in the address on purpose: they would show up at once if it
    // were split or quoted on its way.
    const std::string address = R"(https://example.org/a "b" c)";
    const std::string links[] = {"TdfCid:DEMO01000002", "TdfCid:DEMO09", address};
    for (int index = 0; index < 3; ++index) {
        score.Note(1, index).SetLink(links[index]);
        // The command counts as done even for the component that is not found, and that figure is
        // coloured as visited like the other two.
        ASSERT_TRUE(score.Apply(Cmd::FollowLink, score.Note(1, index)));
        EXPECT_EQ(score.Note(1, index).GetColor(), Color::Violet) << "kept, not a passing tint: " << links[index];
    }
    EXPECT_THAT(opener.components, testing::ElementsAre("DEMO01000002", "DEMO09"));
    EXPECT_THAT(opener.addresses, testing::ElementsAre(address)) << "passed on whole, quotes and all";
    EXPECT_THAT(score.prompts.messages, testing::ElementsAre("Cannot find: DEMO09"));
}

// The note is made by itself and is in no measure, so the spacing read here comes from its length
// alone.
TEST(Note, AsksForRoomInProportionToItsLengthBeforeTheMeasureIsJustified)
{
    TestScore score;
    Nota note(Kind::NSemiminima);
    note.SetDots(2);
    // Both numbers are 24000 for a whole note: two dots give 0.4375 * 24000 = 10500 and one dot
    // gives 0.375 * 24000 = 9000. The spacing is worked out again when the dots change.
    EXPECT_EQ(note.Spacings()->automatic, 10500);
    note.SetDots(1);
    EXPECT_EQ(note.Spacings()->automatic, 9000);
}

// A dot must not lie on a staff line. The third column is how far the dots stand from their figure
// in height: one staff step up from a line, one step down for the whole rest, and nothing for a
// note that is in a space already.
TEST(FigureSigns, DotsStandInASpaceAndAFermataClearsTheStaff)
{
    TestScore score;
    score.Write("F5/2 r/2 | r/1 | C4/4 G5 D4/2");
    const std::tuple<MeasurePosition, int, int> dotted[] = {
        {1, 0, kStaffStep},   // a note on a line: the space above
        {1, 1, kStaffStep},   // a half rest on a line
        {2, 0, -kStaffStep},  // a whole rest hangs from its line
        {3, 1, 0},            // a note in a space
    };
    for (const auto& [measure, index, height] : dotted) {
        // SetDots changes the figure directly and not through a command, so the measure is told
        // that its music changed before the redraw below lays it out.
        score.Figure(measure, index).SetDots(1);
        score.Measure(measure).MusicChanged();
    }
    Nota& low = score.Note(3, 0);
    // The note is C4, below the staff. A fermata set just over its head would land among the staff
    // lines, so its height here has to come from the staff and not from the note.
    ASSERT_TRUE(score.Apply(Cmd::FirstFermata, low));
    score.editor.Redraw();
    for (const auto& [measure, index, height] : dotted) {
        const Figura& figure = score.Figure(measure, index);
        // The height is taken relative to the figure, so the same three numbers hold wherever the
        // layout puts each measure.
        EXPECT_EQ(figure.GetSign(SignSlot::Dots)->GetPos().y - figure.GetPos().y, height) << measure << " " << index;
    }
    const Indicazione& fermata = *low.GetSign(SignSlot::Fermata);
    const Battuta& measure = *low.GetBattuta();
    const int topLine = measure.GetIntestazione(0).GetPos().y + measure.GetStaff(0).GetTopLine();
    // Heights grow upwards and the extents are distances from the sign's point, so y - down is the
    // foot of the fermata. It stands one unit over the top line.
    EXPECT_EQ(fermata.GetPos().y - fermata.GetExtents().down, topLine + 1);
}

// Staff steps count from the bottom line, E4 = 0, and lines lie on even steps. A3 is at step -4
// and so needs lines at -2 and -4 but none at -6; G5 at step 9 sits on top of the staff and does
// not reach a line at 10.
TEST(Note, LedgerLinesReachFromTheStaffToTheHead)
{
    TestScore score;
    score.Write("A3/1 | G5/1");
    // Looks at one pixel two units to the right of the head, where the head itself leaves no ink
    // and a ledger line sticks out. The step is turned into a height from the note: for A3 and
    // step -2 that is (-2 + 4) = 2 steps up.
    const auto hasLineAt = [&](const Nota& note, int step) {
        return score.IsInked(note.GetPos() +
                             GPoint{note.GetBaseExtents().right + 2, (step - note.GetStaffStep()) * kStaffStep});
    };
    EXPECT_TRUE(hasLineAt(score.Note(1, 0), -2));
    EXPECT_TRUE(hasLineAt(score.Note(1, 0), -4));
    EXPECT_FALSE(hasLineAt(score.Note(1, 0), -6));
    EXPECT_FALSE(hasLineAt(score.Note(2, 0), 10));
}

// A head made of letters is as wide as its text, so the ledger line of C4 has to be fitted to the
// measured text and not to an ordinary note head.
TEST(Note, ALetteredHeadsLedgerLineStartsWithinItsBox)
{
    TestScore score;
    score.Write("C4/4");
    Nota& note = score.Note(1, 0);
    note.SetHeadKind(HeadKind::Alphanum);
    note.SetHeadCode("AB");
    RecordingDevice device;
    note.Draw();
    const int half = MeasureText("AB", FontSlot::Text).right / 2;
    ASSERT_FALSE(device.lines.empty());
    // The ledger line is expected as the first stroke of the drawing, ahead of the stem.
    const RecordingDevice::Stroke line = device.lines.front();
    EXPECT_EQ(line.from.y, note.GetPos().y);
    // The line goes 2 units beyond each end of a box that runs from half - 1 left of the head's
    // point to half + 3 right of it. With a text 14 wide, half is 7 and the line runs from -8 to
    // +12.
    EXPECT_EQ(line.from.x, note.GetPos().x - half + 1 - 2);
    EXPECT_EQ(line.to.x, note.GetPos().x + half + 3 + 2);
}

// A 128th note has five flags. They begin at the tip of the stem and follow one another towards
// the head, 6 units apart, so the sign of the pitch turns with the stem: -6 when it points up, 6
// when it points down.
TEST(Note, StacksItsFlagsAlongTheStem)
{
    struct Case {
        const char* music;
        std::vector<int> flags;
        int pitch;
    };
    for (const auto& [music, flags, pitch] :
         {Case{"E4/128", {150, 150, 150, 106, 108}, -6}, Case{"A5/128", {208, 208, 208, 74, 71}, 6}}) {
        TestScore score;
        score.Write(music);
        const Nota& note = score.Note(1, 0);
        // The length of a stem is signed, positive upwards. Should the stem of one of these notes
        // ever point the other way, the rows above would no longer fit, and this stops the case
        // before misleading failures follow.
        ASSERT_EQ(note.GetStemLength() > 0, pitch < 0) << music;
        RecordingDevice device;
        score.Note(1, 0).Draw();

        std::vector<int> drawn = device.Codes();
        ASSERT_FALSE(drawn.empty());
        drawn.erase(drawn.begin());  // the head
        EXPECT_EQ(drawn, flags) << music;
        // Start plus signed length is the tip for either direction. Glyph 0 is the head, so flag i
        // lies (i - 1) * pitch from the tip: 0, -6, -12, -18, -24 for E4.
        const GPoint tip = note.GetStemStart() + GPoint{0, note.GetStemLength()};
        for (int i = 1; i < std::ssize(device.glyphs); ++i)
            EXPECT_EQ(device.glyphs[i].point, (tip + GPoint{0, (i - 1) * pitch})) << music << " flag " << i;
    }
}

// Low and high notes give stems up and down, quarters and eighths give stems without and with a
// flag, and each of the four is tried in both sizes. The stem must be as long on paper as
// GetStemLength() says.
TEST(Note, StandingAloneDrawsItsStemItsWholeLengthFromTheHead)
{
    for (const char* music : {"C4/4", "F5/4", "C4/8", "F5/8"}) {
        for (const bool small : {false, true}) {
            TestScore score;
            Nota& note = score.WriteNote(music, small);
            // A length of 0 would make the search below meaningless, as the end it looks for would
            // be the foot itself.
            ASSERT_NE(note.GetStemLength(), 0) << music;
            RecordingDevice device;
            note.Draw();
            const GPoint foot{note.GetStemX(), note.GetStemY()};
            // The strokes may hold ledger lines besides the stem, as under C4, so the stem is
            // picked out as the stroke that starts at the foot and stays at the same x.
            const auto stem = std::ranges::find_if(device.lines, [&](const RecordingDevice::Stroke& line) {
                return line.from == foot && line.to.x == foot.x;
            });
            ASSERT_NE(stem, device.lines.end()) << music << " " << small;
            EXPECT_EQ(stem->to.y, foot.y + note.GetStemLength()) << music << " " << small;
        }
    }
}

// The order of drawing decides what lies over what. The note gets a sign of each sort and the
// places of their codes in the recorded list are compared.
TEST(Note, DrawsTheFiguresSignsThenItsHeadAndStemThenItsOwnSignsAndItsFlagsLast)
{
    TestScore score;
    Nota& note = FirstNote(score, "A3/8");
    ASSERT_TRUE(score.ApplyEach({Cmd::Sharp, Cmd::OneDot, Cmd::FirstFinger + 1, Cmd::Staccato}, note));
    score.editor.Redraw();
    // Each call has a device of its own that ends with the call, so the codes it hands back belong
    // to that one drawing. The colour is the device's when the drawing is over.
    const auto drawnBy = [](auto draw) {
        RecordingDevice device;
        draw();
        return std::pair(device.Codes(), device.color);
    };
    // The dots are first drawn alone to learn which code they use; the same code is then looked
    // for in the drawing of the whole note.
    const int dot = drawnBy([&] { note.GetSign(SignSlot::Dots)->Draw(); }).first.at(0);
    const auto recorded = drawnBy([&] { note.Draw(); });
    const auto& drawn = recorded.first;
    // Gives the place of a code's first appearance, or the length of the list when it was not
    // drawn at all.
    const auto at = [&](int code) { return std::ranges::find(drawn, code) - drawn.begin(); };
    const int head = note.GetHeadGlyph();
    const int flag = (note.GetStemLength() > 0 ? glyph::kFlagUp : glyph::kFlagDown).code;
    // Makes sure that the flag was drawn before its place is compared; a missing one would answer
    // with the length of the list.
    ASSERT_LT(at(flag), std::ssize(drawn));
    EXPECT_LT(at(dot), at(head)) << "the dots are the figure's";
    EXPECT_LT(at(head), at(glyph::kSharp.code));
    EXPECT_LT(at(glyph::kSharp.code), at(note.GetSign(SignSlot::Articulation)->GetGlyph().code));
    EXPECT_EQ(at(flag), std::ssize(drawn) - 1) << "the flag comes last";
    // After its signs the note goes back to its own colour, and the device is left in that one.
    EXPECT_EQ(recorded.second, note.GetShownColor());
}

// DrawBody is a part of Draw: the list of what the full drawing gives, less the staccato, has to
// be the same as what the body gives.
TEST(Note, ItsBodyIsTheHeadStemFlagsAccidentalsDotsAndFingeringAlone)
{
    TestScore score;
    Nota& note = FirstNote(score, "A3/8");
    ASSERT_TRUE(score.ApplyEach({Cmd::Sharp, Cmd::OneDot, Cmd::FirstFinger + 1, Cmd::Staccato}, note));
    score.editor.Redraw();
    std::vector<int> all;
    {
        // The inner block ends this recording before the second device is made, so the two lists
        // do not run into each other.
        RecordingDevice device;
        note.Draw();
        all = device.Codes();
    }
    RecordingDevice device;
    note.DrawBody();
    const auto drawn = [&](Glyph glyph) { return !device.GlyphsOf(glyph).empty(); };
    EXPECT_TRUE(drawn(glyph::kSharp));
    EXPECT_TRUE(drawn(note.GetStemLength() > 0 ? glyph::kFlagUp : glyph::kFlagDown));
    EXPECT_FALSE(drawn(note.GetSign(SignSlot::Articulation)->GetGlyph())) << "the staccato is the note's";
    // Here the head comes first, while in the full drawing the dots come before it. That
    // difference in order is why both lists are sorted before they are compared.
    EXPECT_EQ(device.glyphs.front().code, note.GetHeadGlyph());
    // A3 lies two ledger lines below the staff, and the body still holds a single stroke.
    EXPECT_EQ(device.lines.size(), 1U) << "the stem, and no ledger line";
    std::vector<int> body = device.Codes();
    const auto staccato = std::ranges::find(all, note.GetSign(SignSlot::Articulation)->GetGlyph().code);
    ASSERT_NE(staccato, all.end());
    // Takes out one entry, not every entry with that code, so a staccato drawn twice in the full
    // drawing would leave the lists unequal.
    all.erase(staccato);
    std::ranges::sort(all);
    std::ranges::sort(body);
    EXPECT_EQ(body, all) << "all else that the note draws";
}

// The slash has its place at the tip of the stem, where the flag hangs, and rises 4 units from
// left to right for both directions: from tip - 7 to tip - 3 with the stem up, from tip + 3 to tip
// + 7 with the stem down.
TEST(Note, CrossesItsFlagWithTheSlashOfAGraceNote)
{
    for (const char* music : {"G4/8", "C6/8"}) {
        TestScore score;
        score.Write(music);
        Nota& note = score.Note(1, 0);
        note.SetAcciaccatura(true);
        RecordingDevice device;
        note.Draw();
        const GPoint tip = note.GetStemStart() + GPoint{0, note.GetStemLength()};
        ASSERT_FALSE(device.lines.empty()) << music;
        // The slash is expected as the last stroke, after the ledger lines and the stem.
        const RecordingDevice::Stroke slash = device.lines.back();
        if (note.GetStemLength() > 0) {
            EXPECT_EQ(slash.from, (tip + GPoint{-3, -7})) << music;
            // With the stem up, the right end is counted from the note's own x and only its height
            // from the tip. With the stem down, both ends are counted from the tip.
            EXPECT_EQ(slash.to, (GPoint{note.GetPos().x + 6, tip.y - 3})) << "from the head, not the stem";
        } else {
            EXPECT_EQ(slash.from, (tip + GPoint{-3, 3})) << music;
            EXPECT_EQ(slash.to, (tip + GPoint{3, 7})) << music;
        }
    }
}

// A note with a shorter value than both neighbours has a second beam that it shares with nobody,
// and gets a short piece instead. In the first row D5/16 stands between two eighths and its stub
// points left; in the second the stub is on the first note, where there is beam only to the right.
TEST(Beam, GivesANoteWithABeamOfItsOwnAStub)
{
    struct Case {
        const char* music;
        int stubbed;  ///< the note that has the stub
        int towards;  ///< -1 left, +1 right
    };
    for (const auto& [music, stubbed, towards] :
         {Case{"C5/8 D5/16 E5/8 r/16 r/8 r/2", 1, -1}, Case{"C5/16 D5/8 r/16 r/4 r/2", 0, +1}}) {
        TestScore score;
        score.Write(music);
        // The layer holds the group as one figure, so its first element is the group, whereas
        // score.Note(1, n) counts the notes inside it.
        Figura& group = *score.Measure(1).GetLayer(0).GetFigures().GetFirst();
        ASSERT_EQ(group.GetKind(), Kind::GruppoNote) << music;
        RecordingDevice device;
        group.Draw();

        ASSERT_EQ(device.bands.size(), 2U) << music;
        // Band 0 is the primary beam over the whole group, which leaves band 1 as the stub.
        const RecordingDevice::Stroke& stub = device.bands[1];
        const int stem = score.Note(1, stubbed).GetStemStart().x;
        EXPECT_EQ(stub.to.x - stub.from.x, 5) << music;
        // A stub to the left ends on its stem and a stub to the right begins there, so the end
        // that must meet the stem changes with the direction.
        EXPECT_EQ(towards < 0 ? stub.to.x : stub.from.x, stem) << music;
    }
}

// A value is carried on to the next note, so E5 is a 32nd like D5. The beams are then the primary
// from note 0 to 3, the sixteenth beam over notes 0 to 2, and the 32nd beam over notes 1 to 2.
TEST(Beam, JoinsTheNotesThatCarryEachLevelWithinThePrimaryBeam)
{
    TestScore score;
    score.Write("C5/16 D5/32 E5 F5/8 r/4 r/2");
    Figura& group = *score.Measure(1).GetLayer(0).GetFigures().GetFirst();
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    RecordingDevice device;
    group.Draw();
    const auto stem = [&](int note) { return score.Note(1, note).GetStemStart().x; };
    std::vector<std::pair<int, int>> spans;
    for (const RecordingDevice::Stroke& band : device.bands)
        spans.emplace_back(band.from.x, band.to.x);
    // Sorted, because the test is about which notes each beam joins and not about the order in
    // which the two inner ones are drawn.
    std::ranges::sort(spans);
    EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{stem(0), stem(2)}, {stem(0), stem(3)}, {stem(1), stem(2)}}));

    // Each level lies a beam pitch nearer to the heads than the one outside it, the primary beam outermost.
    ASSERT_EQ(device.bands.size(), 3U);
    const RecordingDevice::Stroke& primary = device.bands[0];
    EXPECT_EQ(primary.to.x, stem(3));
    // Gives the height of the sloping primary beam over any x. The multiplication comes before the
    // division, as with whole numbers the quotient of the slope alone would lose its fraction.
    const auto primaryAt = [&](int x) {
        return primary.from.y +
               (x - primary.from.x) * (primary.to.y - primary.from.y) / (primary.to.x - primary.from.x);
    };
    std::vector<int> depths;
    for (std::size_t band = 1; band < device.bands.size(); ++band) {
        const GPoint at = device.bands[band].from;
        // Measured straight down or up from the primary beam at the band's own start, since inner
        // beams may begin at a later stem where the primary is at another height. The absolute
        // value lets the test hold for either stem direction.
        depths.push_back(std::abs(primaryAt(at.x) - at.y));
    }
    std::ranges::sort(depths);
    ASSERT_EQ(depths.size(), 2U);
    // Beams are 6 units apart, so the two inner ones lie 6 and 12 from the primary. One unit of
    // leeway covers the cutting of sloped heights to whole units.
    EXPECT_NEAR(depths[0], 6, 1);
    EXPECT_NEAR(depths[1], 12, 1);
}

/// Each point of a beam is measured along the slope from where the beam line passes the first stem, and cut to a
/// whole unit there: the end of the line, the levels within it, and a stub from the stem that it hangs on. Where
/// the beam line passes the tip of a stem in the middle of the group, measuring from that stem would cut otherwise.
TEST(Beam, MeasuresEveryPointAlongTheSlopeFromTheFirstStem)
{
    // One beam other than the primary. Level 0 is the beam nearest to the heads; a stub has equal
    // from and to, and its sign says on which side of the stem it lies.
    struct Level {
        int level;  ///< from the heads outwards
        int from;   ///< notes of the group, from 0
        int to;
        int stub;  ///< 5 units to the right (1) or to the left (-1) of a lone note's stem
    };
    struct Case {
        const char* music;
        std::vector<Level> levels;  ///< as they are drawn, after the primary beam
        bool small = false;         ///< thinner beams, closer together
    };
    // In the first row the 32nds are notes 1 and 2, so level 0 joins those, and level 1, the
    // sixteenth beam, joins 0 to 4; the primary would be level 2. In the third row the eighth in
    // the middle parts two sixteenths, and each gets a stub towards it. The last row repeats the
    // first in small size.
    const Case kCases[] = {
        {"E4/16 G4/32 F4/32 E4/16 D4/16 r/4 r/2", {{0, 1, 2, 0}, {1, 0, 4, 0}}},
        {"C6/16 A5/32 B5/32 C6/8 r/4 r/2", {{0, 1, 2, 0}, {1, 0, 2, 0}}},
        {"G4/16 C5/8 A4/16 r/4 r/2", {{0, 0, 0, 1}, {0, 2, 2, -1}}},
        {"D4/16 A4/8 E4/16 r/4 r/2", {{0, 0, 0, 1}, {0, 2, 2, -1}}},
        {"E4/16 G4/32 F4/32 E4/16 D4/16 r/4 r/2", {{0, 1, 2, 0}, {1, 0, 4, 0}}, true},
    };
    int cut = 0;  // points where measuring from the stem that the line passes the tip of gives another height
    for (const Case& row : kCases) {
        TestScore score;
        score.Write(row.music);
        score.editor.Redraw();
        auto& group = static_cast<GruppoNote&>(*score.Figure(1, 0).GetContainer());
        ASSERT_EQ(group.GetKind(), Kind::GruppoNote) << row.music;
        // The size changes the beams' measures, so the group has to be laid out again before its
        // beam line is read.
        group.SetSmall(row.small);
        score.editor.Redraw();
        // In small size the beams are 4 units apart and 2 thick, otherwise 6 and 3.
        const int pitch = row.small ? 4 : 6;
        const int thick = row.small ? 2 : 3;
        const std::vector<Nota*> notes = group.GetNotes();
        RecordingDevice device;
        group.Draw();

        const GruppoNote::BeamLine& line = group.GetBeamLine();
        const auto stem = [&](int note) { return notes[static_cast<std::size_t>(note)]->GetStemStart().x; };
        // Follows the slope from a given point and cuts the rise towards zero to a whole unit:
        // over 25 units at a slope of 0.3 the rise of 7.5 becomes 7. Cutting once per point, from
        // one origin, keeps errors from adding up.
        const auto along = [&](GPoint from, int x) {
            return GPoint{x, from.y + static_cast<int>(static_cast<float>(x - from.x) * line.slope)};
        };
        const GPoint start{stem(0), line.GetY(stem(0))};
        // Works like along() and also counts where the result differs from GetY(x). The rise from
        // the origin is put on top of the start height so that levels above the first can be
        // compared with the beam line as well.
        const auto counted = [&](GPoint from, int x) {
            const GPoint point = along(from, x);
            cut += point.y - from.y + start.y != line.GetY(x);
            return point;
        };
        const GPoint end = counted(start, stem(std::ssize(notes) - 1));
        // Turns the offsets below round for groups with stems down, so one set of formulas serves
        // both directions.
        const int up = notes.front()->GetStemLength() > 0 ? 1 : -1;
        const int beams = group.CountBeams();
        ASSERT_EQ(device.bands.size(), row.levels.size() + 1) << row.music;
        // The beam line is the line of the innermost beam, and the primary lies beams - 1 pitches
        // outside it. Three beams of normal size give 2 * 6 - 3 = 9 units, the 3 being the
        // thickness, as a band is recorded from its inner edge.
        const GPoint primary{0, ((beams - 1) * pitch - thick) * up};
        EXPECT_EQ(device.bands[0].from, start + primary) << row.music;
        EXPECT_EQ(device.bands[0].to, end + primary) << row.music;
        EXPECT_EQ(device.bands[0].thickness, thick * up) << row.music;
        for (std::size_t index = 0; index < row.levels.size(); ++index) {
            const Level& level = row.levels[index];
            // Each level starts from the first stem, even if its first note is a later one. This
            // origin is what the whole test is about.
            const GPoint origin = start + GPoint{0, level.level * pitch * up};
            GPoint from = counted(origin, stem(level.from));
            GPoint to = counted(origin, stem(level.to));
            // A stub is 5 units wide and its rise is cut by itself: at a slope of 0.3 it is 1 and
            // not 1.5.
            const GPoint stub{5, static_cast<int>(5 * line.slope)};
            // A stub to the right starts at the stem and one to the left ends there. In both cases
            // the point on the stem comes from counted() and the free end is set off from it.
            if (level.stub > 0)
                to = from + stub;
            else if (level.stub < 0)
                from = to - stub;
            const RecordingDevice::Stroke& band = device.bands[index + 1];
            const GPoint inwards{0, thick * up};
            EXPECT_EQ(band.from, from - inwards) << row.music << " level " << index;
            EXPECT_EQ(band.to, to - inwards) << row.music << " level " << index;
            EXPECT_EQ(band.thickness, thick * up) << row.music;
        }

        // Where the layout has not placed the group, there is no beam line to draw, nor between stems one on the
        // other.
        const int shown = CurView().CurViewIndex;
        // Positions belong to a view, and the last slot is one in which the layout has not placed
        // this group. The notes are given positions there, so what is missing is the group's own
        // beam line.
        CurView().CurViewIndex = kViewSlots - 1;
        for (Nota* note : notes)
            note->SetPos(note->GetPos());
        RecordingDevice unplaced;
        group.Draw();
        EXPECT_TRUE(unplaced.bands.empty()) << row.music;
        CurView().CurViewIndex = shown;
        // Puts the last note onto the first, so the distance between the stems is 0 and no slope
        // can be worked out from it. The group must then draw no bands.
        notes.back()->SetPos(notes.front()->GetPos());
        RecordingDevice stacked;
        group.Draw();
        EXPECT_TRUE(stacked.bands.empty()) << row.music;
    }
    // If the two ways of measuring agreed at each point of the table, the checks above would pass
    // for either of them. This makes sure that the chosen music tells them apart.
    EXPECT_GT(cut, 0) << "no case where the two ways of measuring differ";
}

// For each rest within the group, the box of its ink must not touch a beam or a stem. The pieces
// cover stems up and down, single and paired rests, longer rests, and notes so low that the beams
// come up under the rests.
TEST(Rest, AmongBeamedNotesStandsClearOfTheBeamsAndTheStems)
{
    // High notes point their stems down, and their beams come down into the middle of the staff.
    for (const char* music : {"A5/16 r B5 A5 r/4 r/2", "A5/16 r/8 A5/16 r/4 r/2", "E4/16 r F4 r r/4 r/2",
                              "A5/32 r r A5 r/8 r/4 r/2", "C5/16 r C5 C5 r/4 r/2",
                              // Far below the staff, the notes hold their beams under the rests.
                              "E3/16 r/8 E3/16 r/4 r/2", "A3/16 r A3 A3 r/4 r/2"}) {
        TestScore score;
        score.Write(music);
        score.editor.Redraw();
        Figura& group = *score.Figure(1, 0).GetContainer();
        ASSERT_EQ(group.GetKind(), Kind::GruppoNote) << music;
        RecordingDevice device;
        group.Draw();
        for (Figura& member : group.GetMembers()) {
            if (!member.IsPausa())
                continue;
            // The box of what is really drawn is used, as the figure's nominal box may be smaller
            // or larger than its ink. value() throws if the rest draws nothing, which ends the
            // test as a failure.
            const GRect ink = GetDrawnBox(member).value();
            for (const RecordingDevice::Stroke& band : device.bands) {
                // Goes over the columns that rest and beam have in common. If they do not overlap,
                // the start lies past the end and the loop does not run.
                for (int x = std::max(ink.left, band.from.x); x <= std::min(ink.right, band.to.x); ++x) {
                    // The height of the beam at this x, found by its slope. The divisor is at
                    // least 1, so a band without width does not divide by zero.
                    const int y = band.from.y +
                                  (band.to.y - band.from.y) * (x - band.from.x) / std::max(1, band.to.x - band.from.x);
                    // The thickness is signed, negative when the band grows downwards, so the
                    // higher and the lower edge are sorted out with max and min before the
                    // one-unit column is made.
                    EXPECT_FALSE(
                        Meet(ink, GRect({x, std::max(y, y + band.thickness)}, {x, std::min(y, y + band.thickness)})))
                        << music << " at x " << x;
                }
            }
            for (const RecordingDevice::Stroke& stem : device.lines)
                EXPECT_FALSE(Meet(ink, GRect(stem.from, stem.to))) << music;
        }
    }
}

// A size command that would change nothing is refused, both for normal and for small. The grace
// status hides the length of a rest without losing it.
TEST(Rest, ChangesSizeOnlyWhenItShouldAndGetsItsLengthBack)
{
    TestScore score;
    score.Write("r/16 r/16 r/8 r/4 r/2");
    Figura& rest = score.Figure(1, 0);
    EXPECT_FALSE(score.Apply(Cmd::MakeNormal, rest)) << "already of normal size";
    ASSERT_TRUE(score.Apply(Cmd::MakeSmall, rest));
    EXPECT_FALSE(score.Apply(Cmd::MakeSmall, rest)) << "already small";
    EXPECT_TRUE(rest.IsSmall());

    rest.SetStatus(FigureStatus::Graced);
    // As a grace figure the sixteenth rest takes no time; back in normal status it has its 0.0625
    // again, so the value is kept apart from the status.
    EXPECT_EQ(rest.GetDuration(), 0);
    rest.SetStatus(FigureStatus::Normal);
    EXPECT_EQ(rest.GetDuration(), 0.0625F);

    const auto timpani = MakeCommand(Cmd::Timpani, {}, "G-D");
    // This goes to the next rest, which still has its full set of defaults, so the changes made to
    // the first one play no part.
    ExpectOnlyOnce(score, timpani, score.Figure(1, 1));
    EXPECT_TRUE(score.Figure(1, 1).GetSign(SignSlot::Instrument));
}

// A whole or half rest is drawn with a common block glyph but stands where its own rest glyph
// would, so its place is reckoned from one glyph and its shape taken from another. The small
// shapes must not shift it.
TEST(Rest, OfEitherSizeStandsWhereTheNormalOneWould)
{
    using namespace glyph;
    struct Case {
        const char* music;
        Glyph anchor;  ///< whose reference both sizes take
        Glyph normal;
        Glyph small;
    };
    for (const auto& [music, anchor, normal, small] :
         {Case{"r/8 r/8 r/4 r/2", kEighthRest, kEighthRest, kSmallEighthRest},
          Case{"r/2 r/2", kHalfRest, kRestBlock, kSmallRestBlock},
          Case{"r/1", kWholeRest, kRestBlock, kSmallRestBlock}}) {
        for (const bool smaller : {false, true}) {
            TestScore score;
            score.Write(music);
            Figura& rest = score.Figure(1, 0);
            // The size command is given for the small case alone; the normal rest is left as it
            // was written, since MakeNormal would be refused.
            ASSERT_TRUE(!smaller || score.Apply(Cmd::MakeSmall, rest));
            score.editor.Redraw();
            RecordingDevice device;
            rest.Draw();

            const Glyph drawn = smaller ? small : normal;
            // The pen is the rest's point plus the reference of the anchor glyph. Both sizes share
            // it, which is what keeps the small rest at the place of the normal one.
            const GPoint pen = rest.GetPos() + GetMetrics(anchor).ref;
            if (smaller) {
                // A small shape comes out as a text of one character at the pen, while a normal
                // one is recorded as a glyph. That is why the two sizes are looked up in different
                // lists.
                ASSERT_EQ(device.texts, std::vector<std::string>{std::string(1, static_cast<char>(drawn.code))});
                EXPECT_EQ(device.textPens[0], pen) << music;
            } else {
                ASSERT_EQ(device.Codes(), std::vector<int>{drawn.code}) << music;
                // A glyph is recorded by its corner, which is the pen less the glyph's own
                // reference. For the eighth rest both references are the same and cancel, leaving
                // the rest's position; for a block the difference of the two remains.
                EXPECT_EQ(device.glyphs[0].point, pen - GetMetrics(drawn).ref) << music;
            }
            if (anchor.code == kEighthRest.code) {
                EXPECT_THAT(device.lines, testing::IsEmpty());
                continue;
            }
            // The line that a whole or half rest hangs from or stands on spans its block.
            ASSERT_EQ(device.lines.size(), 1U) << music;
            const GlyphMetrics& block = GetMetrics(drawn);
            // The line is as long as the block of the size drawn, counted from the pen, but its
            // height is that of the rest's own point.
            EXPECT_EQ(device.lines[0].from, (GPoint{pen.x - block.left, rest.GetPos().y})) << music << smaller;
            EXPECT_EQ(device.lines[0].to, (GPoint{pen.x + block.right, rest.GetPos().y})) << music << smaller;
        }
    }
}

// The side argument is 1 in both cases, yet the sign goes above for an Immediate selection and
// below for a Symbol one. So the way the command came decides, not the argument.
TEST(Rest, TakesTheSideOfItsTimpaniSignFromHowTheCommandCame)
{
    for (const auto& [given, above] :
         {std::pair(SelectionType::Immediate, true), std::pair(SelectionType::Symbol, false)}) {
        TestScore score;
        score.Write("r/1");
        EditCommand timpani = MakeCommand(Cmd::Timpani, {{kArgSide, 1}, {kArgValue, 1}}, "G-D");
        timpani.SelectionType = given;
        ASSERT_TRUE(score.Apply(timpani, score.Figure(1, 0)));
        const auto* sign = static_cast<const Timpano*>(score.Figure(1, 0).GetSign(SignSlot::Instrument));
        ASSERT_TRUE(sign);
        EXPECT_EQ(sign->IsAbove(), above);
        EXPECT_TRUE(sign->HasArrow()) << "from the command's value";

        // Only the value is changed, from 1 to 0. That takes the arrow away and counts as another
        // sign; with nothing changed, the next command is refused.
        timpani.ArgV[kArgValue] = 0;
        ASSERT_TRUE(score.Apply(timpani, score.Figure(1, 0))) << "another value makes another sign";
        EXPECT_FALSE(static_cast<const Timpano*>(score.Figure(1, 0).GetSign(SignSlot::Instrument))->HasArrow());
        EXPECT_FALSE(score.Apply(timpani, score.Figure(1, 0))) << "the same again changes nothing";
    }
}

// Calls the rest's own handler directly. Of the four commands the second repeats the first and is
// refused; the third differs in its text and the fourth in its side, and each of these is done.
TEST(Rest, KeepsOneTimpaniSignAndReplacesItByAnotherTextOrSide)
{
    TestScore score;
    score.Write("r/4");
    auto& rest = static_cast<Pausa&>(score.Figure(1, 0));
    EditCommand timpani = MakeCommand(Cmd::Timpani, {{kArgValue, 1}}, "G-D");
    timpani.SelectionType = SelectionType::Immediate;
    EXPECT_EQ(rest.CmdPausaTimpano(timpani), CommandResult::Done);
    EXPECT_EQ(rest.CmdPausaTimpano(timpani), CommandResult::Refused);
    timpani.Text = "A-E";
    EXPECT_EQ(rest.CmdPausaTimpano(timpani), CommandResult::Done);
    timpani.SelectionType = SelectionType::Symbol;
    EXPECT_EQ(rest.CmdPausaTimpano(timpani), CommandResult::Done);
    // Three commands were carried out and one sign is left, so each took the place of the one
    // before. It is the last, which a Symbol selection puts below.
    const auto signs = rest.GetSigns(SignSlot::Instrument);
    ASSERT_EQ(signs.size(), 1U);
    EXPECT_FALSE(signs.front()->IsAbove());
}

// The command asks for step 10, above the staff, and the sign ignores it: for all three repeat
// commands the step that counts is that of the middle line.
TEST(RepeatSign, StandsOnTheMiddleLineWhereverItIsPut)
{
    for (const Cmd sign : {Cmd::RepeatBeat, Cmd::RepeatMeasure, Cmd::RepeatHalfMeasure}) {
        TestScore score;
        ASSERT_TRUE(score.Apply(MakeCommand(sign, {{kArgStep, 10}, {kArgStepIsPositive, 1}, {kArgAtStart, 1}}),
                                score.Measure(1)));
        EXPECT_EQ(score.Figure(1, 0).GetStaffStep(), kMiddleLineStep) << static_cast<int>(sign);
    }
}

// Same rule without a command: SetPos with a free point must correct both the step and the height,
// while the x of 40 is kept.
TEST(RepeatSign, PutAtAPointOfAnyStepLandsOnTheMiddleLineInTheRoomOfItsGlyph)
{
    RipMezzaBattuta placed;
    placed.PlaceAt(0);
    // The height that PlaceAt gives serves as the measure for the other sign, so no number for it
    // has to be written here.
    const int middle = placed.GetPos().y;
    RipMezzaBattuta sign;
    // A wrong step is set first, so that the middle line found afterwards must come from SetPos
    // and cannot be what was there from the start.
    sign.SetStaffStep(-3);
    sign.SetPos(nullptr, {40, 0});
    EXPECT_EQ(sign.GetStaffStep(), kMiddleLineStep);
    EXPECT_EQ(sign.GetPos(), (GPoint{40, middle}));
    EXPECT_EQ(sign.GetExtents().left, GetMetrics(glyph::kRepeatHalfMeasure).GetExtents().left);
}

// These signs have two boxes. GetExtents is the room of the glyph, known as soon as the object is
// made; GetBaseExtents stays at the small size of a figure, with 3 up and 4 to the left.
TEST(RepeatSign, TakesTheRoomOfItsGlyphFromTheStartAndKeepsTheSmallBoxOfAFigure)
{
    std::unique_ptr<Figura> signs[] = {std::make_unique<RipTempo>(), std::make_unique<RipBattuta>(),
                                       std::make_unique<RipMezzaBattuta>()};
    for (std::size_t i = 0; i < std::size(signs); ++i) {
        const Figura& sign = *signs[i];
        // The three signs use successive glyph codes from 151 on, in the order of the array, so
        // the index picks the glyph.
        const Extents glyph = GetMetrics(Glyph{static_cast<GlyphCode>(151 + i), FontSlot::Music}).GetExtents();
        EXPECT_EQ(sign.GetExtents().up, glyph.up) << i;
        EXPECT_EQ(sign.GetExtents().down, glyph.down) << i;
        EXPECT_EQ(sign.GetExtents().left, glyph.left) << i;
        EXPECT_EQ(sign.GetExtents().right, glyph.right) << i;
        EXPECT_EQ(sign.GetBaseExtents().up, 3) << i;
        EXPECT_EQ(sign.GetBaseExtents().left, 4) << i;
    }
}

TEST(RepeatSign, AHiddenOneAndAHiddenSpaceShowOnlyWhileInvisibleFiguresAreSeen)
{
    // Both options are shared with other tests and are put back at the end.
    const bool shown = Options().showSpaces;
    const bool seen = Options().seeInvisibleFigures;
    // Spaces are switched on throughout, so that whether the hidden space shows its outline
    // depends on seeInvisibleFigures alone.
    Options().showSpaces = true;
    for (const bool see : {false, true}) {
        Options().seeInvisibleFigures = see;
        RipBattuta repeat;
        Spazio space;
        repeat.SetStatus(FigureStatus::Hidden);
        space.SetStatus(FigureStatus::Hidden);
        RecordingDevice device;
        repeat.Draw();
        space.Draw();
        // The repeat sign is a glyph and the space an outline, so each is counted in a list of its
        // own: nothing in either while hidden figures are not seen, one in each when they are.
        EXPECT_EQ(device.glyphs.size(), see ? 1U : 0U);
        EXPECT_EQ(device.outlines.size(), see ? 1U : 0U);
    }
    Options().seeInvisibleFigures = seen;
    Options().showSpaces = shown;
}

// Drawing a space depends on the option, highlighting it does not: a selected space has to be
// visible even while spaces are hidden.
TEST(Space, ShowsItsBoxOnlyWhenSpacesAreShownAndIsHighlightedByItWhatever)
{
    const bool shown = Options().showSpaces;
    // The space has not been placed, so its box lies round (0, 0): 4 to the left, 3 to the right,
    // 3 up and 3 down.
    const GRect box{{-4, 3}, {3, -3}};
    for (const bool show : {false, true}) {
        Options().showSpaces = show;
        Spazio space;
        RecordingDevice device;
        space.Draw();
        if (show) {
            ASSERT_EQ(device.outlines.size(), 1U);
            EXPECT_EQ(device.outlines[0].rect, box);
            EXPECT_EQ(device.outlines[0].color, Color::LightGrey);
        } else {
            EXPECT_TRUE(device.outlines.empty());
        }
        // Forgets the outline of the plain drawing, so the two entries below are the highlight and
        // its removal whatever the option was.
        device.outlines.clear();
        space.Highlight();
        space.Unhighlight();
        ASSERT_EQ(device.outlines.size(), 2U) << show;
        EXPECT_EQ(device.outlines[0].rect, box);
        EXPECT_EQ(device.outlines[0].color, kHighlightColor);
        EXPECT_EQ(device.outlines[1].rect, box);
        EXPECT_EQ(device.outlines[1].color, Color::LightGrey) << "back in its own colour";
        EXPECT_EQ(space.GetColor(), Color::LightGrey);
    }
    Options().showSpaces = shown;
}

// The switch takes an int and answers a bool. Negative numbers count as on, so a check for 1 or
// for more than 0 would not do.
TEST(Space, TheShowSpacesSwitchTakesAnyNonZeroValueForOn)
{
    const bool shown = Spazio::GetShowSpaces();
    for (const auto& [value, on] : {std::pair(0, false), std::pair(1, true), std::pair(-3, true), std::pair(7, true)}) {
        Spazio::SetShowSpaces(value);
        EXPECT_EQ(Spazio::GetShowSpaces(), on) << value;
        Spazio space;
        RecordingDevice device;
        space.Draw();
        EXPECT_EQ(device.outlines.size(), on ? 1U : 0U) << value;
    }
    // Gives back the saved bool, which turns into 0 or 1 on its way into the int parameter.
    Spazio::SetShowSpaces(shown);
}

// Unlike many signs, a breath mark given twice is not refused but made again, so the second
// command is Done and one mark is left.
TEST(Space, ANewBreathMarkTakesThePlaceOfTheOldInTheColourOfTheCommand)
{
    TestScore score;
    Spazio space;
    EditCommand first = MakeCommand(Cmd::Breath, {{kArgColor, static_cast<int>(Color::Blue)}});
    ASSERT_EQ(space.CmdSpazioPrFiato(first), CommandResult::Done);
    const Indicazione* old = space.GetSign(SignSlot::Breath);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetColor(), Color::Blue);
    EditCommand second = MakeCommand(Cmd::Breath);
    // The first mark is replaced here, so the pointer to it is not used from this line on.
    ASSERT_EQ(space.CmdSpazioPrFiato(second), CommandResult::Done) << "a breath mark again is made anew";
    ASSERT_EQ(space.GetSigns(SignSlot::Breath).size(), 1U);
    EXPECT_EQ(space.GetSign(SignSlot::Breath)->GetKind(), Kind::PrFiato);
    EXPECT_NE(dynamic_cast<const PrFiato*>(space.GetSign(SignSlot::Breath)), nullptr);
}

// The direction slot holds one sign: the down-bow replaces the up-bow. A pizzicato shares the
// instrument slot with the bowing sign and clears away what that held.
TEST(Bowing, AnotherDirectionReplacesTheFirstAndTheSameChangesNothing)
{
    TestScore score;
    Nota& note = FirstNote(score, "G4/1");
    ExpectOnlyOnce(score, MakeCommand(Cmd::UpBow), note);
    ASSERT_TRUE(score.Apply(Cmd::DownBow, note));
    const auto directions = note.GetSigns(SignSlot::BowDirection);
    ASSERT_EQ(directions.size(), 1U);
    EXPECT_EQ(directions.front()->GetKind(), Kind::ArcoGiu);
    // The string number adds to the bowing instead of replacing it. It is set here so that there
    // is something besides the direction for the pizzicato to remove.
    ASSERT_TRUE(score.Apply(Cmd::FirstString + 2, note)) << "a string number goes with the bowing";
    ASSERT_TRUE(score.Apply(Cmd::Pizzicato, note));
    EXPECT_TRUE(note.GetSigns(SignSlot::BowDirection).empty())
        << "pizzicato takes the place of the bowing and its string";
    EXPECT_TRUE(note.GetSigns(SignSlot::StringNumber).empty());
    EXPECT_FALSE(score.Apply(Cmd::Pizzicato, note)) << "a second pizzicato";
}

// The bowing sign has two jobs: it shows a word, and it holds the direction, bow part, position
// and string number. Deleting it first takes the word and, without a word, the sign with what it
// holds. Taking its last held sign removes it too, but only while no word is shown.
TEST(Bowing, TheArcoLosesOnlyItsWordWhenDeletedWhileItHoldsOthersAndIsPlacedAnewWhenRepeated)
{
    TestScore score;
    Nota& note = FirstNote(score, "G4/1");
    // Puts the bowing sign and the four signs that it can hold on the note, all on side 1. It is
    // used twice, and needs a note without these signs, because some of the commands are refused
    // when repeated.
    const auto mark = [&] {
        for (const Cmd command : {Cmd::Arco, Cmd::UpBow, Cmd::BowTip, Cmd::Bridge, Cmd::FirstString + 2})
            ASSERT_TRUE(score.Apply(MakeCommand(command, {{kArgSide, 1}}), note)) << static_cast<int>(command);
    };
    mark();
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Arco, {{kArgSide, 1}}), note)) << "the same again is done";
    // Moving the word to the other side keeps the bowing sign's companions; the loop below checks
    // that all four are still there.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Arco, {{kArgSide, 0}}), note));
    EXPECT_FALSE(note.GetSign(SignSlot::Instrument)->IsAbove());
    for (const SignSlot slot :
         {SignSlot::BowDirection, SignSlot::BowPart, SignSlot::BowPosition, SignSlot::StringNumber})
        ASSERT_TRUE(note.GetSign(slot)) << static_cast<int>(slot);

    // First deletion: the word goes, the sign stays because it holds four others, and the count of
    // signs on the note remains 5.
    ASSERT_TRUE(score.Apply(Cmd::Delete, *note.GetSign(SignSlot::Instrument)));
    ASSERT_NE(note.GetSign(SignSlot::Instrument), nullptr);
    EXPECT_FALSE(static_cast<Arco&>(*note.GetSign(SignSlot::Instrument)).IsArcoShown()) << "only its word goes";
    EXPECT_EQ(note.GetSigns().GetCount(), 5) << "its direction, bow part, position and string number stay";
    // Second deletion of the same sign: it has no word left to lose, so the sign itself goes and
    // takes the other four with it.
    ASSERT_TRUE(score.Apply(Cmd::Delete, *note.GetSign(SignSlot::Instrument)));
    EXPECT_TRUE(note.GetSigns().IsEmpty()) << "without its word it goes with all it holds";

    // Its signs taken away one by one, it stays while it shows its word.
    mark();
    for (const SignSlot slot :
         {SignSlot::BowDirection, SignSlot::BowPart, SignSlot::BowPosition, SignSlot::StringNumber})
        ASSERT_TRUE(score.Apply(Cmd::Delete, *note.GetSign(slot))) << static_cast<int>(slot);
    // With the word shown, the sign has a reason to stay even after the last of the four has been
    // deleted.
    ASSERT_NE(note.GetSign(SignSlot::Instrument), nullptr);
    EXPECT_TRUE(static_cast<Arco&>(*note.GetSign(SignSlot::Instrument)).IsArcoShown());

    // Without its word it only holds the others, and goes with the last of them.
    note.ClearAttached();
    // An up-bow on a bare note brings a bowing sign without a word. When direction and string
    // number are then deleted in turn, the holder outlives the first and goes with the second.
    ASSERT_TRUE(score.Apply(Cmd::UpBow, note));
    ASSERT_TRUE(score.Apply(Cmd::FirstString + 1, note));
    ASSERT_TRUE(score.Apply(Cmd::Delete, *note.GetSign(SignSlot::BowDirection)));
    ASSERT_NE(note.GetSign(SignSlot::Instrument), nullptr) << "it still holds the string number";
    ASSERT_TRUE(score.Apply(Cmd::Delete, *note.GetSign(SignSlot::StringNumber)));
    EXPECT_TRUE(note.GetSigns().IsEmpty()) << "the last that it held takes it away";
}

// The setters hand the new sign over to the figure, which owns it from then on; the bowing sign
// answers with a plain pointer to it, or null when it could not be stored.
TEST(Bowing, TheArcoStoresItsSubSignsOnItsFigureEachInThePlaceOfTheOneBefore)
{
    Arco loose;
    // Without a figure there is nowhere to store the sign, so the answer is null.
    EXPECT_EQ(loose.SetDirezArco(std::make_unique<ArcoSu>()), nullptr) << "on no figure";

    TestScore score;
    Nota& note = FirstNote(score, "G4/1");
    ASSERT_TRUE(score.Apply(Cmd::Arco, note));
    ASSERT_EQ(note.GetSign(SignSlot::Instrument)->GetKind(), Kind::Arco);
    auto& arco = static_cast<Arco&>(*note.GetSign(SignSlot::Instrument));
    EXPECT_EQ(arco.GetPosizArco(), nullptr);
    // Each setter takes signs of its own sort. A Punta belongs to the bow-part slot, so it is
    // turned down as a position and nothing is stored.
    EXPECT_EQ(arco.SetPosizArco(std::make_unique<Punta>()), nullptr) << "a bow part is no position";
    ASSERT_NE(arco.SetDirezArco(std::make_unique<ArcoSu>()), nullptr);
    // The second direction takes the slot of the first, and the pointer returned for the first is
    // no longer to be used.
    ASSERT_NE(arco.SetDirezArco(std::make_unique<ArcoGiu>()), nullptr);
    ASSERT_NE(arco.SetParteArco(std::make_unique<Tallone>()), nullptr);
    Indicazione* position = arco.SetPosizArco(std::make_unique<Ponticello>());
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(arco.GetPosizArco(), position);
    ASSERT_EQ(note.GetSigns(SignSlot::BowDirection).size(), 1U);
    EXPECT_EQ(note.GetSign(SignSlot::BowDirection)->GetKind(), Kind::ArcoGiu);
    EXPECT_EQ(note.GetSign(SignSlot::BowPart)->GetKind(), Kind::Tallone);
}

std::array<int, 4> Sides(const Extents& extents)
{
    // Puts the four sides into an array, which can be compared and printed as one value.
    return {extents.up, extents.down, extents.left, extents.right};
}

// The bowing sign comes into being with the first sign that needs it, but invisibly: no word, no
// room. The Arco command then turns the word on in the same object.
TEST(Bowing, ItsWordIsShownOnlyByItsOwnCommand)
{
    TestScore score;
    Nota& note = FirstNote(score, "G4/1");
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::UpBow, {{kArgSide, 1}}), note));
    auto* bowing = dynamic_cast<Arco*>(note.GetSign(SignSlot::Instrument));
    ASSERT_NE(bowing, nullptr) << "an up-bow comes with a bowing sign to hold it";
    EXPECT_FALSE(bowing->IsArcoShown());
    EXPECT_TRUE(bowing->IsAbove()) << "where the command put the up-bow";
    // Without its word the sign takes no room on any side, so it cannot push other signs away from
    // the note.
    EXPECT_EQ(Sides(bowing->GetExtents()), Sides({}));
    {
        RecordingDevice device;
        bowing->Draw();
        EXPECT_THAT(device.texts, testing::IsEmpty());
    }
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Arco, {{kArgSide, 1}}), note));
    // The addresses are compared: the command must change the sign that is there, since a new one
    // would have to take over the up-bow.
    EXPECT_EQ(note.GetSign(SignSlot::Instrument), bowing) << "the same sign, now with its word";
    EXPECT_TRUE(bowing->IsArcoShown());
    EXPECT_EQ(Sides(bowing->GetExtents()), Sides(GetMetrics(glyph::kArcoWord).GetExtents()));
    {
        RecordingDevice device;
        bowing->Draw();
        EXPECT_THAT(device.texts, testing::ElementsAre("Arco"));
    }
    EXPECT_TRUE(score.Apply(MakeCommand(Cmd::Arco, {{kArgSide, 1}}), note)) << "given again it is done";
    EXPECT_NE(note.GetSign(SignSlot::BowDirection), nullptr);
    // Turning the word off brings the room back to nothing at once, without a redraw.
    bowing->ShowArco(false);
    EXPECT_EQ(Sides(bowing->GetExtents()), Sides({}));

    EditCommand other = MakeCommand(Cmd::Pizzicato);
    // The answer for a command that is not one of bowing is Unknown, which is not the same as
    // Refused: the sign does not deal with it at all.
    EXPECT_EQ(bowing->ArcoCommand(other, Side::Above), CommandResult::Unknown);
}

// The bowing sign passes a click on to what it holds. No Arco command is given here, so its word
// is not shown and the click has to fall to one of the four others.
TEST(Bowing, AClickFindsTheBowingSignThenItsStringNumberThenItsBowSigns)
{
    TestScore score;
    Nota& note = FirstNote(score, "G4/1");
    for (const Cmd command : {Cmd::UpBow, Cmd::BowTip, Cmd::Bridge, Cmd::FirstString + 2})
        ASSERT_TRUE(score.Apply(MakeCommand(command, {{kArgSide, 1}}), note)) << static_cast<int>(command);
    score.editor.Redraw();
    auto& bowing = static_cast<Arco&>(*note.GetSign(SignSlot::Instrument));
    // The order in which the held signs are asked: string number, direction, bow part, position.
    const SignSlot order[] = {SignSlot::StringNumber, SignSlot::BowDirection, SignSlot::BowPart, SignSlot::BowPosition};
    for (const SignSlot slot : order) {
        Indicazione& held = *note.GetSign(slot);
        // GetRect gives the place without the sign's current offset, so the offset is added to get
        // the point that a user would click. The check below takes away each sign's own offset in
        // turn.
        const GPoint point = held.GetRect().Center() + held.GetCurOffset();
        // Where two overlap, the one that comes first in the order answers.
        const auto first = std::ranges::find_if(order, [&](SignSlot other) {
            return note.GetSign(other)->GetRect().Contains(point - note.GetSign(other)->GetCurOffset());
        });
        DrawObject* found = nullptr;
        SelectionPath path;
        // With the centre of each sign as the click, the answer is 1 and the first sign in the
        // order whose box holds the point, which need not be the one clicked at when two overlap.
        EXPECT_EQ(bowing.SelectAt(point, 0, found, path), 1) << static_cast<int>(slot);
        EXPECT_EQ(found, note.GetSign(*first)) << static_cast<int>(slot);
        EXPECT_EQ(bowing.SelectAt(point, 1, found, path), 0) << "only the sign itself for another flag";

        // Selection by kind goes by the kind's number in the path and not by place, so it finds
        // exactly the sign meant even when others cover it.
        path.symbol = static_cast<std::int16_t>(ToInt(held.GetKind()));
        EXPECT_EQ(bowing.SelectByKind(path, 0, found), 1);
        EXPECT_EQ(found, &held);
    }

    // A pizzicato answers for its string number alone.
    ASSERT_TRUE(score.Apply(Cmd::Pizzicato, note));
    ASSERT_TRUE(score.Apply(Cmd::FirstString + 4, note));
    score.editor.Redraw();
    Indicazione& plucked = *note.GetSign(SignSlot::Instrument);
    Indicazione& string = *note.GetSign(SignSlot::StringNumber);
    DrawObject* found = nullptr;
    SelectionPath path;
    path.symbol = static_cast<std::int16_t>(ToInt(Kind::Corda));
    EXPECT_EQ(plucked.SelectByKind(path, 0, found), 1);
    EXPECT_EQ(found, &string);
}

// GetAttachedFor answers which sign on the note belongs to a command. It goes by what is there
// now: once the down-bow has replaced the up-bow, the up-bow command finds nothing.
TEST(Bowing, TheDownBowReplacesAnUpBowAndOnlyTheNewOneAnswersForItsCommand)
{
    TestScore score;
    Nota& note = FirstNote(score, "G4/1");
    ASSERT_TRUE(score.Apply(Cmd::UpBow, note));
    EXPECT_EQ(note.GetAttachedFor(MakeCommand(Cmd::UpBow)), note.GetSign(SignSlot::BowDirection));
    ASSERT_TRUE(score.Apply(Cmd::DownBow, note));
    ASSERT_EQ(note.GetSign(SignSlot::BowDirection)->GetKind(), Kind::ArcoGiu);
    EXPECT_EQ(note.GetAttachedFor(MakeCommand(Cmd::UpBow)), nullptr);
    EXPECT_EQ(note.GetAttachedFor(MakeCommand(Cmd::DownBow)), note.GetSign(SignSlot::BowDirection));
    EXPECT_EQ(note.GetAttachedFor(MakeCommand(Cmd::Arco)), note.GetSign(SignSlot::Instrument));
    EXPECT_EQ(note.GetAttachedFor(MakeCommand(Cmd::Pizzicato)), nullptr) << "it is no pizzicato";
    // Tip and frog share one slot, fingerboard and bridge another. Each command finds its sign
    // right after it is given, and the first of each pair loses its answer to the second.
    for (const auto& [command, slot] : {std::pair{Cmd::BowTip, SignSlot::BowPart},
                                        {Cmd::BowFrog, SignSlot::BowPart},
                                        {Cmd::Fingerboard, SignSlot::BowPosition},
                                        {Cmd::Bridge, SignSlot::BowPosition}}) {
        ASSERT_TRUE(score.Apply(command, note)) << static_cast<int>(command);
        EXPECT_EQ(note.GetAttachedFor(MakeCommand(command)), note.GetSign(slot)) << static_cast<int>(command);
    }
    EXPECT_EQ(note.GetAttachedFor(MakeCommand(Cmd::BowTip)), nullptr) << "the frog took the tip's place";
    EXPECT_EQ(note.GetAttachedFor(MakeCommand(Cmd::Fingerboard)), nullptr);
    ASSERT_TRUE(score.Apply(Cmd::FirstString + 5, note));
    // The note has string FirstString + 5 and is asked for FirstString + 1: any string command
    // finds the string number, whatever number it shows.
    EXPECT_EQ(note.GetAttachedFor(MakeCommand(Cmd::FirstString + 1)), note.GetSign(SignSlot::StringNumber));
}

// The same question put to the holding sign instead of the note, and its counterpart DeleteSym,
// which takes one held sign off the figure.
TEST(Bowing, EachSignAnswersForTheCommandsOfWhatItHoldsAndTakesThoseOffItsFigure)
{
    TestScore score;
    Nota& note = FirstNote(score, "G4/1");
    for (const Cmd command : {Cmd::Arco, Cmd::DownBow, Cmd::BowFrog, Cmd::Bridge, Cmd::FirstString + 3})
        ASSERT_TRUE(score.Apply(command, note)) << static_cast<int>(command);
    auto& bowing = static_cast<Arco&>(*note.GetSign(SignSlot::Instrument));
    const auto attached = [&](Cmd command) { return bowing.GetAttachedFor(MakeCommand(command)); };
    // For its own command the sign answers with itself, since it shows its word.
    EXPECT_EQ(attached(Cmd::Arco), &bowing);
    for (const auto& [command, slot] : {std::pair{Cmd::DownBow, SignSlot::BowDirection},
                                        {Cmd::BowFrog, SignSlot::BowPart},
                                        {Cmd::Bridge, SignSlot::BowPosition},
                                        {Cmd::FirstString, SignSlot::StringNumber},
                                        {Cmd::LastString, SignSlot::StringNumber}})
        EXPECT_EQ(attached(command), note.GetSign(slot)) << static_cast<int>(command);
    for (const Cmd other : {Cmd::UpBow, Cmd::BowTip, Cmd::Fingerboard, Cmd::Pizzicato, Cmd::Timpani, Cmd::Glasses})
        EXPECT_EQ(attached(other), nullptr) << static_cast<int>(other);

    // The position, the frog and the direction go one at a time, then the string number; the sign stays.
    EXPECT_FALSE(bowing.DeleteSym(note)) << "nothing that it holds";
    for (const SignSlot slot :
         {SignSlot::BowPosition, SignSlot::BowPart, SignSlot::BowDirection, SignSlot::StringNumber}) {
        // Counting before and after shows that one sign goes at a time: a deletion that took a
        // neighbour along would lower the count by more.
        const std::size_t before = note.GetSigns().GetCount();
        ASSERT_TRUE(bowing.DeleteSym(*note.GetSign(slot))) << static_cast<int>(slot);
        EXPECT_EQ(note.GetSign(slot), nullptr) << static_cast<int>(slot);
        EXPECT_EQ(note.GetSigns().GetCount(), before - 1) << static_cast<int>(slot);
    }
    // All four are gone and the sign is still on the note, as it shows its word.
    EXPECT_EQ(note.GetSign(SignSlot::Instrument), &bowing);
    EXPECT_EQ(attached(Cmd::FirstString), nullptr);

    // A pizzicato answers for itself and its string number only; a pedal mark and a timpani text for nothing else.
    ASSERT_TRUE(score.Apply(Cmd::Pizzicato, note));
    ASSERT_TRUE(score.Apply(Cmd::FirstString + 1, note));
    // The pizzicato is used through its class Violino, which carries out the same two calls with a
    // string number as the one thing that it can hold.
    auto& plucked = static_cast<Violino&>(*note.GetSign(SignSlot::Instrument));
    EXPECT_EQ(plucked.GetAttachedFor(MakeCommand(Cmd::Pizzicato)), &plucked);
    EXPECT_EQ(plucked.GetAttachedFor(MakeCommand(Cmd::FirstString + 6)), note.GetSign(SignSlot::StringNumber));
    EXPECT_EQ(plucked.GetAttachedFor(MakeCommand(Cmd::Arco)), nullptr);
    ASSERT_TRUE(plucked.DeleteSym(*note.GetSign(SignSlot::StringNumber)));
    EXPECT_EQ(note.GetSign(SignSlot::StringNumber), nullptr);
    EXPECT_FALSE(plucked.DeleteSym(plucked)) << "not itself";
    EXPECT_EQ(Violino().GetAttachedFor(MakeCommand(Cmd::Pizzicato)), nullptr) << "no pizzicato";
    EXPECT_EQ(PedalDown().GetAttachedFor(MakeCommand(Cmd::PedalDown)), nullptr);
    Timpano timpani;
    EXPECT_EQ(timpani.GetAttachedFor(MakeCommand(Cmd::Timpani)), &timpani);
    EXPECT_EQ(timpani.GetAttachedFor(MakeCommand(Cmd::Arco)), nullptr);
}

// ArcoCommand is called on the sign itself with the side as a separate argument. Besides making
// the sign, it fills in the command: kind and side afterwards describe what was made, and the
// colour given stays.
TEST(Bowing, ANewSignTakesTheColourOfItsCommandAndDescribesItselfInIt)
{
    TestScore score;
    Nota& note = FirstNote(score, "G4/1");
    ASSERT_TRUE(score.Apply(Cmd::Arco, note));
    auto& bowing = static_cast<Arco&>(*note.GetSign(SignSlot::Instrument));
    struct Case {
        Cmd command;
        Side mode;
        Kind kind;
        SignSlot slot;
    };
    // One row for each slot, with sides that alternate, so a side left over from the row before
    // would be noticed.
    for (const auto& [command, mode, kind, slot] :
         {Case{Cmd::DownBow, Side::Below, Kind::ArcoGiu, SignSlot::BowDirection},
          Case{Cmd::BowTip, Side::Above, Kind::Punta, SignSlot::BowPart},
          Case{Cmd::Fingerboard, Side::Below, Kind::Tastiera, SignSlot::BowPosition},
          Case{Cmd::FirstString + 5, Side::Above, Kind::Corda, SignSlot::StringNumber},
          Case{Cmd::Arco, Side::Below, Kind::Arco, SignSlot::Instrument}}) {
        EditCommand given = MakeCommand(command, {{kArgColor, static_cast<int>(Color::Green)}});
        ASSERT_EQ(bowing.ArcoCommand(given, mode), CommandResult::Done) << static_cast<int>(command);
        // Looked up again in its slot after each command, because the sign made may have taken the
        // place of an earlier one.
        const Indicazione& made = *note.GetSign(slot);
        EXPECT_EQ(made.GetKind(), kind);
        EXPECT_EQ(made.GetColor(), Color::Green) << ToInt(kind);
        EXPECT_EQ(made.IsAbove(), mode == Side::Above) << ToInt(kind);
        EXPECT_EQ(given.ArgV[kArgKind], ToInt(kind));
        EXPECT_EQ(given.ArgV[kArgSide], mode == Side::Above) << ToInt(kind);
        EXPECT_EQ(given.ArgV[kArgColor], static_cast<int>(Color::Green));
        EXPECT_EQ(given.Path1.symbol, 0) << "a command that is no deletion";
    }
    EXPECT_TRUE(bowing.IsArcoShown());
    EditCommand plain = MakeCommand(Cmd::UpBow);
    // No colour in this command. The bowing sign is green from the last row, so finding kForeColor
    // shows that the new up-bow does not inherit the colour of its holder.
    ASSERT_EQ(bowing.ArcoCommand(plain, Side::Below), CommandResult::Done);
    EXPECT_EQ(note.GetSign(SignSlot::BowDirection)->GetColor(), kForeColor) << "no colour given, its own kept";
}

// The bowing sign stands on side 1. A repeated up-bow on side 0 is done each time, while on side 1
// the first changes the sign and the second is refused. The same holds for tip and bridge: refusal
// needs the same kind on the holder's side.
TEST(Bowing, TheSameBowSignIsRefusedOnlyOnTheSideOfTheBowingSign)
{
    TestScore score;
    Nota& note = FirstNote(score, "G4/1");
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Arco, {{kArgSide, 1}}), note));
    struct Case {
        Cmd command;
        int side;
        bool done;
    };
    for (const auto& [command, side, done] :
         {Case{Cmd::UpBow, 0, true}, Case{Cmd::UpBow, 0, true}, Case{Cmd::UpBow, 1, true}, Case{Cmd::UpBow, 1, false},
          Case{Cmd::DownBow, 1, true}, Case{Cmd::BowTip, 0, true}, Case{Cmd::BowTip, 0, true},
          Case{Cmd::Bridge, 1, true}, Case{Cmd::Bridge, 1, false}}) {
        // Finds the sign in the slot that the command aims at. A command that is carried out may
        // replace it, so the pointer is read again only in the refused case, where it must still
        // be in its slot.
        const Indicazione* before = note.GetSign(GetSlot(command == Cmd::Bridge   ? Kind::Ponticello
                                                         : command == Cmd::BowTip ? Kind::Punta
                                                                                  : Kind::ArcoSu));
        EXPECT_EQ(score.Apply(MakeCommand(command, {{kArgSide, side}}), note), done)
            << static_cast<int>(command) << " " << side;
        if (!done) {
            EXPECT_EQ(note.GetSign(before->GetSlot()), before) << "left as it was";
        }
    }
    EXPECT_EQ(note.GetSign(SignSlot::BowDirection)->GetKind(), Kind::ArcoGiu);
}

// A bowing sign that shows nothing and holds nothing would be left on the note unseen, so it goes
// with its last held sign. With its word shown it stays.
TEST(Bowing, ABowingSignWithoutItsWordGoesWithTheLastSignThatItHolds)
{
    TestScore score;
    Nota& note = FirstNote(score, "G4/1");
    // Neither command is Arco, so the holder is made without its word, and holds two signs.
    for (const Cmd command : {Cmd::UpBow, Cmd::FirstString + 3})
        ASSERT_TRUE(score.Apply(command, note)) << static_cast<int>(command);
    ASSERT_NE(note.GetSign(SignSlot::Instrument), nullptr);
    ASSERT_TRUE(score.Apply(Cmd::Delete, *note.GetSign(SignSlot::BowDirection)));
    ASSERT_NE(note.GetSign(SignSlot::Instrument), nullptr) << "it still holds the string number";
    ASSERT_TRUE(score.Apply(Cmd::Delete, *note.GetSign(SignSlot::StringNumber)));
    EXPECT_TRUE(note.GetSigns().IsEmpty());

    // With its word it stays.
    for (const Cmd command : {Cmd::Arco, Cmd::UpBow})
        ASSERT_TRUE(score.Apply(command, note));
    ASSERT_TRUE(score.Apply(Cmd::Delete, *note.GetSign(SignSlot::BowDirection)));
    EXPECT_NE(note.GetSign(SignSlot::Instrument), nullptr);

    // Whatever takes its place takes what it holds.
    ASSERT_TRUE(score.Apply(Cmd::BowFrog, note));
    // Attached directly and not by a command. The pedal mark uses the instrument slot too, so the
    // bowing sign has to leave, and the frog that it held must not remain without a holder.
    note.Attach(std::make_unique<PedalDown>());
    EXPECT_EQ(note.GetSign(SignSlot::BowPart), nullptr);
    EXPECT_EQ(note.GetSign(SignSlot::Instrument)->GetKind(), Kind::PedalDown);
}

// A string number needs a holder. On a bare note a bowing sign is made for it, a pizzicato takes
// it as it is, and with a pedal mark in the instrument slot it is refused.
TEST(Bowing, AStringNumberGoesWithBowingOrPizzicatoAlone)
{
    TestScore score;
    Nota& note = FirstNote(score, "G4/1");
    ExpectOnlyOnce(score, MakeCommand(Cmd::FirstString + 2), note);
    ASSERT_NE(dynamic_cast<Arco*>(note.GetSign(SignSlot::Instrument)), nullptr);
    ASSERT_TRUE(score.Apply(Cmd::Pizzicato, note));
    ExpectOnlyOnce(score, MakeCommand(Cmd::FirstString + 4), note);
    EXPECT_EQ(note.GetSign(SignSlot::Instrument)->GetKind(), Kind::Pizzicato) << "the pizzicato holds it";
    note.Attach(std::make_unique<PedalUp>());
    EXPECT_FALSE(score.Apply(Cmd::FirstString + 1, note)) << "a pedal holds none";
}

// The code is a base plus 7 for each step of the frame plus the number less 1. The base is 79 for
// roman and 159 for arabic numerals: the roman 3 in Circled1 is 79 + 14 + 2 = 95, which is '_',
// and the arabic 7 in Circled2 is 159 + 21 + 6 = 186. Numbers outside 1 to 7 show '0'.
TEST(StringNumber, ShowsTheGlyphOfItsNumberNumeralsAndFrameAndZeroOutsideOneToSeven)
{
    struct Case {
        int number;
        bool roman;
        NumberFrame frame;
        int code;
    };
    for (const auto& [number, roman, frame, code] :
         {Case{3, true, NumberFrame::Circled1, '_'}, Case{1, false, NumberFrame::Plain, 159},
          Case{7, true, NumberFrame::Circled2, 'j'}, Case{7, false, NumberFrame::Circled2, 186},
          Case{0, true, NumberFrame::Brackets, '0'}, Case{8, false, NumberFrame::Plain, '0'}}) {
        Corda string(number, roman, frame);
        EXPECT_EQ(string.GetGlyphCode(), code) << number << roman;
        EXPECT_EQ(string.GetGlyph().font, FontSlot::SmallMusic);
    }
    Corda string(1, true, NumberFrame::Brackets);
    // A new number keeps the numerals and the frame: the 4 stays roman and in brackets, which
    // gives 79 + 7 + 3 = 89.
    string.SetCorda(4);
    EXPECT_EQ(string.GetNumber(), 4);
    EXPECT_EQ(string.GetGlyphCode(), 79 + 7 + 3);
    string.SetCorda(0);
    EXPECT_EQ(string.GetGlyphCode(), '0');

    // A frame of no name gives no glyph: nothing drawn, no room taken.
    TestScore score;
    // The value 4 lies beyond the four named frames, whose steps are 0 to 3, so the formula for
    // the code does not apply and 0 is the answer.
    Corda unframed(2, false, static_cast<NumberFrame>(4));
    EXPECT_EQ(unframed.GetGlyphCode(), 0);
    unframed.SetPos({100, 100});
    RecordingDevice device;
    unframed.Draw();
    EXPECT_TRUE(device.texts.empty() && device.glyphs.empty());
    EXPECT_EQ(unframed.GetExtents().right, 0);
}

// What the sign shows is not enough to tell whether it is the same: both zeros look alike, yet
// they differ in their numerals, so the second command is carried out.
TEST(StringNumber, IsRefusedOnlyWithTheSameNumberNumeralsAndFrameEvenForTheStringZero)
{
    const bool roman = Options().romanStringNumbers;
    TestScore score;
    Nota& note = FirstNote(score, "G4/1");
    // New string numbers take their numerals from this option, so it is set before the command and
    // not given in its arguments.
    Options().romanStringNumbers = false;
    ASSERT_TRUE(score.Apply(Cmd::FirstString, note));
    EXPECT_FALSE(score.Apply(Cmd::FirstString, note)) << "the same again";
    Options().romanStringNumbers = true;
    EXPECT_TRUE(score.Apply(Cmd::FirstString, note)) << "other numerals, though both show \"0\"";
    const auto* string = dynamic_cast<const Corda*>(note.GetSign(SignSlot::StringNumber));
    ASSERT_NE(string, nullptr);
    EXPECT_TRUE(string->IsRoman());
    Options().romanStringNumbers = roman;
}

/// Rules that answer a beam's direction for every sign.
struct BeamingRules : FormattingRules {
    // Each case of the test below sets this anew. The answer does not depend on the sign or the
    // figure asked about.
    RuleDirection answer = RuleDirection::Beam12;
    RuleDirection RuskaStemDir(Kind /*kind*/, const Figura& /*figure*/) const override { return answer; }
};

// A command from the log must bring back what was logged, not what the palette would give now.
// With IsUndo set, numerals and frame are read from the arguments instead of the options.
TEST(StringNumber, MadeAgainFromTheLogTakesTheNumeralsAndFrameThatWereLogged)
{
    const bool roman = Options().romanStringNumbers;
    const NumberFrame frame = Options().stringNumberFrame;
    TestScore score;
    Nota& note = FirstNote(score, "G4/1");
    Options().romanStringNumbers = false;
    Options().stringNumberFrame = NumberFrame::Plain;
    // Subvariant 1 stands for roman and variant 2 for the frame Circled1, against options that say
    // arabic and plain. The code is then 79 + 14 + 2 = 95 for string 3.
    EditCommand logged = MakeCommand(Cmd::FirstString + 3, {{kArgSubVariant, 1}, {kArgVariant, 2}});
    logged.IsUndo = true;
    ASSERT_TRUE(score.Apply(logged, note));
    const auto& string = static_cast<const Corda&>(*note.GetSign(SignSlot::StringNumber));
    EXPECT_TRUE(string.IsRoman());
    EXPECT_EQ(string.GetFrame(), NumberFrame::Circled1);
    EXPECT_EQ(string.GetGlyphCode(), 79 + 14 + 2);

    // A log replayed while the palette shows what the note has now still changes it to what was logged.
    Options().romanStringNumbers = true;
    Options().stringNumberFrame = NumberFrame::Circled1;
    EditCommand arabic = MakeCommand(Cmd::FirstString + 3, {{kArgSubVariant, 0}, {kArgVariant, 0}});
    arabic.IsUndo = true;
    // The options match the sign on the note at this point. Comparing the options with the sign
    // would find no difference and refuse; the comparison has to use the logged arguments.
    ASSERT_TRUE(score.Apply(arabic, note));
    const auto& replayed = static_cast<const Corda&>(*note.GetSign(SignSlot::StringNumber));
    EXPECT_FALSE(replayed.IsRoman());
    EXPECT_EQ(replayed.GetFrame(), NumberFrame::Plain);
    EXPECT_FALSE(score.Apply(arabic, note)) << "what the log gives is there already";
    Options().romanStringNumbers = roman;
    Options().stringNumberFrame = frame;
}

// Side 2 in a command leaves the choice to the rules. Their answer may be a beam's direction,
// neither above nor below, and then the sign counts as standing above.
TEST(Bowing, ASignPlacedByTheRulesStandsAboveForEveryAnswerButDown)
{
    for (const RuleDirection answer :
         {RuleDirection::Down, RuleDirection::Up, RuleDirection::Beam12, RuleDirection::Beam23}) {
        TestScore score;
        BeamingRules rules;
        rules.answer = answer;
        // Puts the rules in place for this round of the loop. The answer is set before that, so
        // the first command already meets the right one.
        const Provide<FormattingRules> provided{rules};
        Nota& note = FirstNote(score, "G4/1");
        const bool above = answer != RuleDirection::Down;
        for (const Cmd command : {Cmd::Arco, Cmd::UpBow, Cmd::BowTip, Cmd::Bridge, Cmd::FirstString + 2}) {
            ASSERT_TRUE(score.Apply(MakeCommand(command, {{kArgSide, 2}}), note)) << static_cast<int>(command);
        }
        for (const SignSlot slot : {SignSlot::Instrument, SignSlot::BowDirection, SignSlot::BowPart,
                                    SignSlot::BowPosition, SignSlot::StringNumber}) {
            // Two things are read from a sign: IsAbove, a plain yes or no, and GetPlacement, the
            // rules' answer as it was given. The second goes into the log, so a beam's direction
            // is not flattened to above.
            const Indicazione& sign = *note.GetSign(slot);
            EXPECT_EQ(sign.IsAbove(), above) << static_cast<int>(answer) << " " << static_cast<int>(slot);
            // The answer itself is kept and logged, a beam's direction as 2 or 3.
            EXPECT_EQ(sign.GetPlacement(), static_cast<int>(answer)) << static_cast<int>(slot);
            EditCommand entry;
            sign.FillLogEntry(entry);
            EXPECT_EQ(entry.ArgV[kArgSide], static_cast<int>(answer)) << static_cast<int>(slot);
        }
        // An up-bow placed plainly above is the same as the bowing sign's only when that stands above as plainly.
        EXPECT_FALSE(score.Apply(MakeCommand(Cmd::UpBow, {{kArgSide, 2}}), note)) << static_cast<int>(answer);
        // The down-bow clears the direction slot of the earlier up-bow, so the up-bow that follows
        // is a new sign with the plain side 1.
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::DownBow, {{kArgSide, 1}}), note));
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::UpBow, {{kArgSide, 1}}), note));
        // Now the rules are asked again. When they answer Up, the result is the placement that the
        // bow sign and its holder have already, and the command is refused. For the other three
        // answers something differs and it is done.
        EXPECT_EQ(score.Apply(MakeCommand(Cmd::UpBow, {{kArgSide, 2}}), note), answer != RuleDirection::Up)
            << static_cast<int>(answer);
    }
}

// The room of the sign is worked out anew after each change, so words and arrow may be set in any
// later step and not just in the constructor.
TEST(Timpani, TakesItsWordsAndArrowAfterItIsMadeAndItsRoomFollows)
{
    TestScore score;
    Timpano sign("", false);
    sign.SetText("G-C");
    EXPECT_EQ(sign.GetText(), "G-C");
    EXPECT_EQ(sign.GetExtents().left, 5);
    sign.SetArrow(true);
    EXPECT_TRUE(sign.HasArrow());
    // The arrow's tip is 4 units left of the text and its shaft is 30 long, which makes the 34.
    // Without the arrow 5 units are left for the frame.
    EXPECT_EQ(sign.GetExtents().left, 34) << "room for the arrow";
    EXPECT_EQ(sign.GetExtents().right, MeasureText("G-C", FontSlot::Text).right + 5);

    // The timpani command of a rest finds it; no other command does.
    score.Write("r/1");
    Figura& rest = score.Figure(1, 0);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Timpani, {}, "G-D"), rest));
    // A rest can be asked for the sign of a command as a note can, and another instrument's
    // command finds nothing there.
    EXPECT_EQ(rest.GetAttachedFor(MakeCommand(Cmd::Timpani)), rest.GetSign(SignSlot::Instrument));
    EXPECT_EQ(rest.GetAttachedFor(MakeCommand(Cmd::Arco)), nullptr);
}

// The sign has three parts: text, frame and arrow. Text and arrow wait until the sign has a place;
// the frame is drawn even at (0, 0).
TEST(Timpani, DrawsItsBoxEvenUnplacedAndItsArrowPointingAtItFromTheLeft)
{
    TestScore score;
    EXPECT_EQ(Timpano().GetText(), " ") << "a blank until its command gives it words";
    EXPECT_FALSE(Timpano().HasArrow());
    Timpano sign("G-C", true);
    const Extents extents = sign.GetExtents();
    EXPECT_EQ(extents.up, MeasureText("G-C", FontSlot::Text).up + 1);
    EXPECT_EQ(extents.down, 5);
    {
        RecordingDevice device;
        sign.Draw();
        EXPECT_TRUE(device.texts.empty()) << "no text at (0, 0)";
        EXPECT_TRUE(device.lines.empty()) << "nor an arrow";
        ASSERT_EQ(device.outlines.size(), 1U);
        // The frame is drawn 4 units out on the left and below, one less than the 5 that the
        // extents reserve there.
        EXPECT_EQ(device.outlines[0].rect, GRect::FromExtents({}, {extents.up, 4, 4, extents.right}));
    }
    const GPoint at{100, 60};
    sign.SetPos(at);
    RecordingDevice device;
    sign.Draw();
    EXPECT_EQ(device.texts, std::vector<std::string>{"G-C"});
    EXPECT_EQ(device.textPens, std::vector<GPoint>{at});
    ASSERT_EQ(device.outlines.size(), 1U);
    EXPECT_EQ(device.outlines[0].rect, GRect::FromExtents(at, {extents.up, 4, 4, extents.right}));
    // The arrow points at the frame's left edge, about half way up. With up = 12 the tip is at
    // (-4, 4) from the sign's point.
    const GPoint tip = at + GPoint{-4, extents.up / 2 - 2};
    ASSERT_EQ(device.lines.size(), 3U);
    for (const auto& line : device.lines)
        EXPECT_EQ(line.from, tip);
    // The shaft and the two barbs all begin at the tip. With up = 12 the shaft ends at (-34, 4)
    // and the barbs at (-14, -2) and (-14, 10), 6 units below and above the tip.
    EXPECT_EQ(device.lines[0].to, (tip + GPoint{-30, 0}));
    EXPECT_EQ(device.lines[1].to, (at + GPoint{-14, -2}));
    EXPECT_EQ(device.lines[2].to, (at + GPoint{-14, extents.up - 2}));
}

// Checked on the real canvas and not on a recording, since the draw mode affects the pixels and
// not the calls.
TEST(Space, AHighlightShowsItsBoxEvenWhenSpacesAreHiddenAndGoesBackToTheColourItSaved)
{
    TestScore score;
    score.Write("C5/2");
    ASSERT_TRUE(
        score.Apply(MakeCommand(Cmd::Space, {{kArgReference, score.Figure(1, 0).GetSeqNumber()}}), score.Measure(1)));
    score.editor.Redraw();
    Figura& space = score.Figure(1, 1);
    ASSERT_TRUE(space.IsSpace());
    const GRect box = space.GetRect();
    // Reads the corner of the frame. Score heights grow upwards and canvas rows downwards, so the
    // y is flipped first.
    const auto inked = [&] { return score.canvas.GetPixel(box.left, score.canvas.FlipY(box.top)); };
    EXPECT_NE(inked(), ToRgb(kHighlightColor));
    space.Highlight();
    EXPECT_EQ(inked(), ToRgb(kHighlightColor));

    // It leaves the screen drawing plainly: a highlight in exclusive or would take itself away when drawn again.
    Screen().SetDrwMode(DrawMode::Xor);
    // Twice in a row: drawn in exclusive or, the second would undo the first and the pixel would
    // lose the highlight colour.
    space.Highlight();
    space.Highlight();
    EXPECT_EQ(inked(), ToRgb(kHighlightColor));

    // And it goes back to the colour it saved.
    space.SetColor(Color::Blue);
    // Highlight saves the colour of that moment, blue. The change to green comes while the space
    // is highlighted, and the pixel must still go back to the saved blue.
    space.Highlight();
    space.SetColor(Color::Green);
    space.Unhighlight();
    EXPECT_EQ(inked(), ToRgb(Color::Blue));
}

// A group's box takes every member: a space after the last note stands no further right than that note, and the
// box still covers the note's head, which its frame and a click for the group show.
TEST(Space, AtTheEndOfABeamedGroupLeavesTheLastNoteInsideTheGroupsBox)
{
    TestScore score;
    score.Write("C5/8 D5 r/4 r/2");
    const Figura& last = score.Note(1, 1);
    auto& group = static_cast<GruppoNote&>(*score.Measure(1).GetLayer(0).GetFigures().GetFirst());
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    // Put straight into the group at the end of its members, without a command, so the redraw
    // below is what places it.
    group.InsertFigura(group.GetMembers().GetCount(), std::make_unique<Spazio>(0));
    score.editor.Redraw();
    // The group's box is read from its base extents round its own position, and the heads are read
    // in the same way, so the edges can be compared directly.
    const GRect box = GRect::FromExtents(group.GetPos(), group.GetBaseExtents());
    const GRect head = GRect::FromExtents(last.GetPos(), last.GetBaseExtents());
    EXPECT_GE(box.right, head.right);
    EXPECT_LE(box.left, GRect::FromExtents(score.Note(1, 0).GetPos(), score.Note(1, 0).GetBaseExtents()).left);
}

// The extra spacing of a space counts differently in the two bars. In a plain layer the measure
// grows but the next note stays where the first note's spacing puts it; in a beamed group the note
// after the space moves as well.
TEST(Space, MovesNoNeighbourButItsSpacingWidensTheMeasureAndMovesTheNotesOfABeamAfterIt)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5 | C5/8 D5 E5 F5 r/2");
    // The reference in the command is the first figure's number, and the new space lands right
    // after it, at index 1, in the plain bar and inside the group alike.
    for (const MeasurePosition measure : {1, 2}) {
        ASSERT_TRUE(score.Apply(
            MakeCommand(Cmd::Space, {{kArgReference, score.Figure(measure, 0).GetSeqNumber()}, {kArgSpaceSize, 50}}),
            score.Measure(measure)));
    }
    score.editor.Redraw();
    Layer& layer = score.Measure(1).GetLayer(0);
    Figura& space = score.Figure(1, 1);
    ASSERT_TRUE(space.IsSpace());
    space.Spacings()->user = 1200;
    score.editor.Redraw();
    // Adds up the spacing of the figures other than the space. The width has to be that sum plus
    // the 1200 given to the space.
    int others = 0;
    for (const Figura& figure : layer.GetFigures())
        others += figure.IsSpace() ? 0 : figure.GetSpacing();
    EXPECT_EQ(layer.GetWidth(), others + 1200) << "the measure counts the space's spacing";
    const Figura& first = score.Figure(1, 0);
    EXPECT_EQ(score.Figure(1, 2).GetPos().x - first.GetPos().x, SpacingToUnits(first.GetSpacing()))
        << "the next note stands where the first one's spacing puts it";

    // In a beamed group the members follow one another by their spacing, the space's included.
    Figura& group = *score.Measure(2).GetLayer(0).GetFigures().GetFirst();
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    Figura& inner = *group.GetMembers().GetAt(1);
    ASSERT_TRUE(inner.IsSpace());
    inner.Spacings()->user = 1200;
    score.editor.Redraw();
    const Figura& lead = *group.GetMembers().GetFirst();
    // Here the distance from the first note to the one after the space holds both spacings, while
    // in the first bar the 1200 is left out of it.
    EXPECT_EQ(group.GetMembers().GetAt(2)->GetPos().x - lead.GetPos().x, SpacingToUnits(lead.GetSpacing() + 1200));
}

// Checks the two boxes on a sign that a command has put into a measure and that is laid out. The
// base box is 3 up, 3 down, 4 left and 3 right.
TEST(RepeatSign, TakesTheRoomOfItsGlyphButIsHitInTheFiguresBox)
{
    TestScore score;
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::RepeatMeasure, {{kArgAtStart, 1}}), score.Measure(1)));
    score.editor.Redraw();
    const Figura& sign = score.Figure(1, 0);
    const auto sides = [](const Extents& extents) {
        return std::tuple(extents.up, extents.down, extents.left, extents.right);
    };
    EXPECT_EQ(sides(sign.GetBaseExtents()), std::tuple(3, 3, 4, 3));
    EXPECT_EQ(sides(sign.GetExtents()), sides(GetMetrics(glyph::Nth(glyph::kRepeatBeat, 1)).GetExtents()));
}

// Key numbers run 0 for none, 1 to 7 for sharps and from 8 on for flats, so 2 has two sharps and
// 10 has three flats. Going from one to the other, the two sharps are cancelled by naturals before
// the flats are written.
TEST(KeySignature, CancelsSharpsBeforeItsFlats)
{
    TestScore score;
    score.Write("r/1 | r/1");
    ASSERT_TRUE(score.Apply(Cmd::FirstKey + 2, score.Measure(1)));
    ASSERT_TRUE(score.Apply(Cmd::FirstKey + 10, score.Measure(2)));
    score.editor.Redraw();
    RecordingDevice device;
    score.Measure(2).GetIntestazione(0).Draw();

    const auto naturals = device.GlyphsOf(glyph::kNatural);
    const auto flats = device.GlyphsOf(glyph::kFlat);
    ASSERT_EQ(naturals.size(), 2U);
    ASSERT_EQ(flats.size(), 3U);
    // Positions are taken from the first natural. The signs are 8 apart without a gap between
    // naturals and flats: 0 and 8, then 16, 24 and 32.
    const int start = naturals[0].point.x;
    EXPECT_EQ(naturals[1].point.x - start, 8);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(flats[i].point.x - start, 16 + 8 * i) << "flat " << i;
    // F5 is at staff step 8 and B4 at step 4, so the first natural lies four steps above the first
    // flat.
    EXPECT_EQ(naturals[0].point.y - flats[0].point.y, 4 * kStaffStep) << "F sharp's line, then B flat's";

    ArmaturaChiave change(10);
    // The second argument is the key before this one. Two naturals and three flats make five
    // signs, the last of them 4 * 8 = 32 to the right, which is the extent expected.
    change.UpdateAlterazioni(Kind::CViolino, 2);
    EXPECT_EQ(change.GetBaseExtents().right, 32);
    EXPECT_EQ(change.GetBaseExtents().left, 5);
}

/// The diagram that the chord-diagram command sets above a score's one whole note, laid out; null when refused.
DitaCorde* DiagramAboveANote(TestScore& score, const std::string& diagram)
{
    // The diagram that comes back belongs to the note in this score, so it is valid as long as the
    // score is. Callers check for null before they use it.
    score.Write("G4/1");
    if (!score.Apply(MakeCommand(Cmd::ChordDiagram, {{kArgSide, static_cast<int>(Side::Above)}}, diagram),
                     score.Note(1, 0)))
        return nullptr;
    // The diagram's position is read by the tests that use this, so the layout has to be done
    // before it is handed out.
    score.editor.Redraw();
    return static_cast<DitaCorde*>(score.Note(1, 0).GetSign(SignSlot::ChordDiagram));
}

// The first part reads records with fields divided by semicolons. The fifth field packs barre and
// position: "1503" is barre "15" at position 3, and a bare "0" is barre "00" at position 0.
TEST(ChordDiagram, DrawsItsStringsAroundTheFigureAndItsBarreAtThePosition)
{
    for (const auto& [token, barre, position] : {std::tuple("0", "00", 0), std::tuple("1503", "15", 3)}) {
        const auto record = ParseChordRecord(Format("Am; 6; 1; xo221o; %s; 772317; \"first\"", token));
        ASSERT_TRUE(record) << token;
        EXPECT_EQ(record->shape.barre, barre);
        EXPECT_EQ(record->shape.position, position);
        EXPECT_EQ(record->comment, "first");
    }

    TestScore score;
    const ChordShape atTheNut = ParseChordRecord("Am; 6; 1; xo221o; 0; 772317;")->shape;
    DitaCorde* const shown = DiagramAboveANote(score, atTheNut.FormatText());
    ASSERT_TRUE(shown);
    DitaCorde& diagram = *shown;
    // Six strings 7 units apart span 35. At the nut they run from 14 left of the figure to 21
    // right of it, and these are the extents too.
    EXPECT_EQ(diagram.GetExtents().left, 14);
    EXPECT_EQ(diagram.GetExtents().right, 21);
    EXPECT_EQ(diagram.GetExtents().up, 55);
    EXPECT_GT(diagram.GetPos().y - diagram.GetExtents().down,
              score.Measure(1).GetIntestazione(0).GetPos().y + 4 * kStaffSpace)
        << "above the staff";

    RecordingDevice device;
    diagram.Draw();
    std::vector<int> strings;
    for (const RecordingDevice::Stroke& line : device.lines) {
        // A stroke whose ends share an x is a string; those that share a y are the frets, gathered
        // further down.
        if (line.from.x == line.to.x)
            strings.push_back(line.from.x - diagram.GetPos().x);
    }
    EXPECT_EQ(strings, (std::vector{-14, -7, 0, 7, 14, 21}));
    // In "xo221o" three characters are frets; the muted and the open strings get no dot.
    EXPECT_EQ(device.ellipses.size(), 3U) << "the fretted strings";
    for (const GRect& dot : device.ellipses) {
        EXPECT_EQ(dot.right - dot.left, 4) << "two units each side of its string";
        EXPECT_EQ(dot.top - dot.bottom, 6);
    }
    // A position of 0 draws the nut as a thick band along the top edge at y 16. It takes the place
    // of the thin line there, so the list of fret lines below starts at 8.
    ASSERT_EQ(device.bands.size(), 1U) << "the nut";
    EXPECT_EQ(device.bands[0].thickness, 3) << "from the top line down";
    EXPECT_EQ(device.bands[0].from, (diagram.GetPos() + GPoint{-14, 16}));
    EXPECT_EQ(device.bands[0].to, (diagram.GetPos() + GPoint{21, 16}));
    std::vector<int> frets;
    for (const RecordingDevice::Stroke& line : device.lines) {
        if (line.from.y == line.to.y) {
            frets.push_back(line.from.y - diagram.GetPos().y);
            EXPECT_EQ(line.from.x - diagram.GetPos().x, 21) << "from the last string";
            EXPECT_EQ(line.to.x - diagram.GetPos().x, -14) << "to the first";
        }
    }
    EXPECT_EQ(frets, (std::vector{8, 0, -8, -16, -24})) << "the nut is the top edge";
}

// The marks over the strings, the fingers below and the dots between are checked at the nut and at
// position 3. Away from the nut the strings shift 7 to the left and the upper texts come down by
// 3.
TEST(ChordDiagram, MarksOpenAndMutedStringsAboveAndFingersBelowWithADotOnEachFret)
{
    TestScore score;
    const auto width = [](const std::string& text) { return MeasureText(text, FontSlot::Text).right; };
    for (const int position : {0, 3}) {
        // Strings at -14 ... 21 at the nut, -21 ... 14 away from it.
        DitaCorde diagram("Am", 6, "xo215o", "00", position, "772937");
        diagram.SetPos({100, 100});
        const int first = position == 0 ? -14 : -21;
        // Turns a string number from 0 and an offset from that string into a point, so the
        // expectations read the same for both positions.
        const auto on = [&](int string, int x, int y) { return GPoint{100 + first + 7 * string + x, 100 + y}; };
        RecordingDevice device;
        diagram.Draw();
        // Finds the pen of the nth text with these words, which is needed because "o" is drawn for
        // two strings. A text that is missing is reported as a failure and answered with (0, 0),
        // so the checks after it still run.
        const auto pen = [&](const std::string& text, std::size_t nth = 0) {
            std::size_t seen = 0;
            for (std::size_t i = 0; i < device.texts.size(); ++i) {
                if (device.texts[i] == text && seen++ == nth)
                    return device.textPens[i];
            }
            ADD_FAILURE() << text << " not drawn";
            return GPoint{};
        };
        // Texts start at their pen, so half the width is taken off to centre them. The height is
        // 22 over the nut and 19 without it, and the name shows the same difference of 3 with 39
        // and 36.
        const int marks = position == 0 ? 22 : 19;
        EXPECT_EQ(pen("x"), on(0, -width("x") / 2, marks)) << position;
        EXPECT_EQ(pen("o"), on(1, -width("o") / 2, marks)) << position;
        EXPECT_EQ(pen("o", 1), on(5, -width("o") / 2, marks)) << position;
        EXPECT_EQ(pen("2"), on(2, -1 - width("2") / 2, -34)) << "a finger under its string";
        // In the finger text the digit 9 is shown as "T", while a 7 stands under each string that
        // has no finger.
        EXPECT_EQ(pen("T"), on(3, -1 - width("T") / 2, -34)) << "the thumb";
        EXPECT_EQ(pen("Am"), (GPoint{100 - width("Am") / 2, 100 + (position == 0 ? 39 : 36)}));
        // Rows 1 to 5 lie at 12, 4, -4, -12, -20.
        ASSERT_EQ(device.ellipses.size(), 3U) << position;
        // Row n lies at 20 - 8 * n. The frets 2, 1 and 5 on strings 2, 3 and 4 therefore give 4,
        // 12 and -20, in the order of the strings.
        for (const auto& [index, string, y] : {std::tuple{0, 2, 4}, {1, 3, 12}, {2, 4, -20}}) {
            EXPECT_EQ(device.ellipses[index], GRect::FromExtents(on(string, 0, y), {3, 3, 2, 2}))
                << position << " " << string;
        }
    }
}

// Away from the nut the position has to be written out, as "5 fr" beside the last string, and the
// top edge is an ordinary line.
TEST(ChordDiagram, AwayFromTheNutShowsItsPositionBesideTheLastString)
{
    TestScore score;
    // The diagram travels through the command as one text, so writing it out and reading it back
    // has to give the same text again.
    const std::string text = DitaCorde("A", 6, "o1322o", "00", 5, "711237").FormatText();
    EXPECT_EQ(text, "A o1322o 00 5 711237") << "name, frets, barre, position and fingers, as the command carries them";
    DitaCorde* const shown = DiagramAboveANote(score, text);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->FormatText(), text);
    DitaCorde& diagram = *shown;
    // Three units less than the 55 at the nut, in step with the texts above the diagram, which
    // come down by 3 as well.
    EXPECT_EQ(diagram.GetExtents().up, 52);
    RecordingDevice device;
    diagram.Draw();
    EXPECT_TRUE(device.bands.empty()) << "no nut";
    const auto label = std::ranges::find(device.texts, "5 fr");
    ASSERT_NE(label, device.texts.end());
    const GPoint pen = device.textPens[label - device.texts.begin()] - diagram.GetPos();
    EXPECT_EQ(pen, (GPoint{14 + 5, 8})) << "away from the nut the strings lie at -21 to 14";
    const auto top = std::ranges::count_if(device.lines, [&](const RecordingDevice::Stroke& line) {
        return line.from.y == line.to.y && line.from.y - diagram.GetPos().y == 16;
    });
    EXPECT_EQ(top, 1) << "a thin top line";
    // Three strings are asked for and two fingers given: the finger text is filled up with 7 to
    // the number of strings.
    EXPECT_EQ(DitaCorde("A", 3, "o1322o", "00", 5, "71").GetShape().fingers, "717") << "cut to three strings";
    EXPECT_EQ(DitaCorde("Am xo221o 00 0 772317 first").GetShape(), (ChordShape{"Am", "xo221o", "00", 0, "772317"}))
        << "nothing is read after the fingers";
    // The text ends before the barre, position and fingers. It is read as a diagram with the one
    // fret sign "o", and drawing that must get through without reading past any of the short
    // texts.
    DitaCorde broken("Am xo221o");
    EXPECT_EQ(broken.GetShape().frets, "o") << "a text that is no diagram";
    broken.Draw();
}

TEST(ChordDiagram, DrawsABarreOnlyOverItsOwnStrings)
{
    // A chords file or a score text may name any two characters; only strings of the chord make a barre.
    struct Case {
        const char* barre;
        std::optional<std::pair<int, int>> drawn;  // from the first string to the last, beside the figure
    };
    // The two characters are the first and the last string, counted from 1. At position 1 the
    // strings start at -21, so "25" runs from -21 + 7 = -14 to -21 + 28 = 7. Of the refused ones,
    // "17" goes past the sixth string, and "05" and "30" name a string 0.
    for (const auto& [barre, drawn] :
         {Case{"25", std::pair(-14, 7)}, Case{"16", std::pair(-21, 14)}, Case{"9z", std::nullopt},
          Case{"17", std::nullopt}, Case{"05", std::nullopt}, Case{"30", std::nullopt}, Case{"-3", std::nullopt}}) {
        TestScore score;
        score.Write("G4/1");
        const std::string shape = Format("Bb x13331 %s 1 713141", barre);
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::ChordDiagram, {{kArgSide, static_cast<int>(Side::Above)}}, shape),
                                score.Note(1, 0)))
            << barre;
        score.editor.Redraw();
        auto& diagram = static_cast<DitaCorde&>(*score.Note(1, 0).GetSign(SignSlot::ChordDiagram));
        // A barre that cannot be drawn is not corrected in the data, so writing the diagram out
        // again would give the same characters.
        EXPECT_EQ(diagram.GetShape().barre, barre) << "kept as it came";
        RecordingDevice device;
        diagram.Draw();
        if (!drawn) {
            EXPECT_TRUE(device.slurs.empty()) << barre;
            continue;
        }
        ASSERT_EQ(device.slurs.size(), 1U) << barre;
        EXPECT_EQ(device.slurs[0].GetStart().x - diagram.GetPos().x, drawn->first) << barre;
        EXPECT_EQ(device.slurs[0].GetEnd().x - diagram.GetPos().x, drawn->second) << barre;
        EXPECT_TRUE(device.slurs[0].IsUp()) << barre;
    }

    // Over the fret row of its first string, raised over the nut when that row is the first.
    struct Height {
        const char* shape;
        int start;
    };
    // The height is 17 - 8 * (fret - 1) for the fret of the barre's first string, with 3 more at
    // the nut when that fret is 1. "F 133211" at position 0 gives 20 and at position 1 gives 17;
    // "B x24442" starts at string 2 with fret 2 and gives 17 - 8 = 9.
    for (const auto& [shape, start] : {Height{"F 133211 16 0 134211", 17 + 3}, Height{"F 133211 16 1 134211", 17},
                                       Height{"B x24442 25 0 713331", 17 - 8}}) {
        DitaCorde diagram{std::string_view(shape)};
        diagram.SetPos({100, 100});
        RecordingDevice device;
        diagram.Draw();
        ASSERT_EQ(device.slurs.size(), 1U) << shape;
        EXPECT_EQ(device.slurs[0].GetStart().y, 100 + start) << shape;
        // The right end is one unit higher than the left one, so the arc is never quite level.
        EXPECT_EQ(device.slurs[0].GetEnd().y, 100 + start + 1) << shape;
    }
}

// Two colours in one sign: red reaches the name, while the barre keeps kForeColor.
TEST(ChordDiagram, DrawsItsBarreInTheColourOfNewObjectsAndItsNameInItsOwn)
{
    TestScore score;
    score.Write("G4/1");
    ASSERT_TRUE(score.Apply(
        MakeCommand(Cmd::ChordDiagram, {{kArgSide, static_cast<int>(Side::Above)}}, "Bb x13331 25 1 713141"),
        score.Note(1, 0)));
    score.editor.Redraw();
    auto& diagram = static_cast<DitaCorde&>(*score.Note(1, 0).GetSign(SignSlot::ChordDiagram));
    diagram.SetColor(Color::Red);
    RecordingDevice device;
    diagram.Draw();
    EXPECT_EQ(device.slurColors, std::vector{kForeColor});
    ASSERT_FALSE(device.textColors.empty());
    EXPECT_EQ(device.textColors.back(), Color::Red) << "the name, after the barre";
}

// A name or position label may be wider than the strings, so it could run into the diagram of the
// next note. Two chords are tried, one at the nut and one with a position label.
TEST(ChordDiagram, KeepsItsLabelsClearOfTheDiagramOnTheNextNote)
{
    constexpr int kMeasures = 16;
    for (const char* shape : {"Am xo221o 00 0 772317", "Bb7 x13131 25 3 713141"}) {
        TestScore score;
        std::string music = "G4/2 C5";
        // Sixteen bars with two diagrams each are more than enough to have a long run of
        // neighbours on one line of the score.
        for (int measure = 1; measure < kMeasures; ++measure)
            music += " | G4/2 C5";
        score.Write(music);
        for (MeasurePosition measure = 1; measure <= kMeasures; ++measure) {
            for (int index = 0; index < 2; ++index) {
                ASSERT_TRUE(
                    score.Apply(MakeCommand(Cmd::ChordDiagram, {{kArgSide, static_cast<int>(Side::Above)}}, shape),
                                score.Note(measure, index)));
            }
        }
        score.editor.Redraw();

        struct Span {
            int left;
            int right;
        };
        std::vector<Span> spans;  // on the first line, from the left end of all that a diagram draws to its right end
        for (MeasurePosition measure = 1; measure <= kMeasures; ++measure) {
            for (int index = 0; index < 2; ++index) {
                Indicazione& diagram = *score.Note(measure, index).GetSign(SignSlot::ChordDiagram);
                // Heights grow upwards, so a diagram more than 20 units lower than the one in the
                // first bar is on a later line and is left out. Comparing it with the last one of
                // the line before would make no sense.
                if (diagram.GetPos().y < score.Note(1, index).GetSign(SignSlot::ChordDiagram)->GetPos().y - 20)
                    continue;
                RecordingDevice device;
                diagram.Draw();
                // Starts out turned inside out, so that the first text sets both ends.
                Span span{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
                for (std::size_t text = 0; text < device.texts.size(); ++text) {
                    span.left = std::min(span.left, device.textPens[text].x);
                    span.right = std::max(span.right, device.textPens[text].x +
                                                          MeasureText(device.texts[text], FontSlot::Text).right);
                }
                spans.push_back(span);
            }
        }
        // Guards the loop below: with no spans, or very few, it would pass without having compared
        // anything to speak of.
        ASSERT_GT(spans.size(), 8U);
        for (std::size_t next = 1; next < spans.size(); ++next) {
            // Strictly less, so two labels that merely touch fail as well.
            EXPECT_LT(spans[next - 1].right, spans[next].left) << shape << ", diagram " << next;
        }
    }
}

// An octal escape takes three digits at most, so "3\3062" is a 3, the byte 306 and a 2. What comes
// before the byte 265 is shown and what comes after it is counted: the numerals show 3 and 2
// together, and the bar holds 5/8.
TEST(Meter, IsReadFromWhatTheUserTypes)
{
    const std::optional<Meter> compound = Meter::FromText("3\3062/8\2655/8");
    ASSERT_TRUE(compound);
    EXPECT_TRUE(compound->HasValuesOf({5, 8}));
    // Written out and read again, the meter must be equal to itself, shown text included.
    EXPECT_EQ(Meter::FromText(compound->ToText()), compound);
    // Refused are a denominator of 128, a zero on either side, a missing half, an empty text and a
    // letter in place of a number.
    for (const char* refused : {"4/128", "0/4", "4/0", "4", "", "x/4"})
        EXPECT_FALSE(Meter::FromText(refused)) << refused;
}

// The numerator typed has 25 digits. It is cut to 20 for display, while the denominator stays
// whole and the counted 5/8 is not touched.
TEST(Meter, CutsAShownNumeralAtTwentyCharacters)
{
    const std::optional<Meter> meter = Meter::FromText("1234567890123456789012345/8\2655/8");
    ASSERT_TRUE(meter);
    EXPECT_EQ(meter->shown, "12345678901234567890/8");
    EXPECT_TRUE(meter->HasValuesOf({5, 8}));
}

// Each numeral keeps a text and a number apart, so the upper one can show its compound text and
// still count as 5.
TEST(Meter, ItsTwoNumeralsShowTheShownTextsAndCountTheValues)
{
    Tempo time;
    time.SetMeter(*Meter::FromText("3\3062/8\2655/8"));
    EXPECT_EQ(time.GetNumerator().GetText(), "3\3062");
    EXPECT_EQ(time.GetNumerator().GetNumber(), 5);
    EXPECT_EQ(time.GetDenominator().GetText(), "8");
    EXPECT_EQ(time.GetDenominator().GetNumber(), 8);

    // Back to a plain meter, both numerals show their values again.
    time.SetMeter(*Meter::FromText("12/16"));
    EXPECT_EQ(time.GetNumerals(), (std::pair<std::string, std::string>("12", "16")));
    EXPECT_EQ(time.GetNumerator().GetNumber(), 12);

    // Each numeral draws itself, the narrower centred on the wider.
    time.SetMeter(*Meter::FromText("3\3062/8\2655/8"));
    time.SetPos({100, 50});
    RecordingDevice device;
    time.Draw();
    // The two widths are measured and not written down. With an upper one of 20 and a lower one of
    // 8, the lower numeral would start (20 - 8) / 2 = 6 further right, and the width of the whole
    // is the wider one.
    const int upper = MeasureText("3\3062", FontSlot::Music).right;
    const int lower = MeasureText("8", FontSlot::Music).right;
    ASSERT_GT(upper, lower);
    EXPECT_EQ(time.GetWidth(), upper);
    // The compound numerator comes out as a text and the single 8 as one glyph, so each is found
    // in its own list. The numerator stands two staff spaces above the denominator.
    EXPECT_EQ(device.texts, std::vector<std::string>{"3\3062"});
    EXPECT_EQ(device.textPens, (std::vector<GPoint>{GPoint{100, 50 + 2 * kStaffSpace}}));
    ASSERT_EQ(device.glyphs.size(), 1U);
    EXPECT_EQ(time.GetDenominator().GetPos(), (GPoint{100 + (upper - lower) / 2, 50}));
    EXPECT_EQ(time.GetNumerator().GetPos(), (GPoint{100, 50 + 2 * kStaffSpace}));
}

// Each class fixes its kind and its value in its constructor. The values halve from the whole rest
// at 1 down to 1/128 = 0.0078125, while rests of several bars and the repeat signs have 0.
TEST(Rests, AreClassesOfTheirKindWithTheirDuration)
{
    struct Case {
        std::unique_ptr<Figura> figure;
        Kind kind;
        float duration;
    };
    Case cases[] = {
        {std::make_unique<PQuattroBattute>(), Kind::PQuattroBattute, 0},
        {std::make_unique<PDueBattute>(), Kind::PDueBattute, 0},
        {std::make_unique<PSemibreve>(), Kind::PSemibreve, 1},
        {std::make_unique<PMinima>(), Kind::PMinima, 0.5F},
        {std::make_unique<PSemiminima>(), Kind::PSemiminima, 0.25F},
        {std::make_unique<PCroma>(), Kind::PCroma, 0.125F},
        {std::make_unique<PSemicroma>(), Kind::PSemicroma, 0.0625F},
        {std::make_unique<PBiscroma>(), Kind::PBiscroma, 0.03125F},
        {std::make_unique<PSemibiscroma>(), Kind::PSemibiscroma, 0.015625F},
        {std::make_unique<PFusa>(), Kind::PFusa, 0.0078125F},
        {std::make_unique<PGenerica>(), Kind::PGenerica, 1},
        {std::make_unique<RipTempo>(), Kind::RipTempo, 0},
        {std::make_unique<RipBattuta>(), Kind::RipBattuta, 0},
        {std::make_unique<RipMezzaBattuta>(), Kind::RipMezzaBattuta, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.figure->GetKind(), c.kind);
        // Grace status makes the duration 0, and normal status has to bring back the class's own
        // value and not a common default.
        c.figure->SetStatus(FigureStatus::Graced);
        EXPECT_EQ(c.figure->GetDuration(), 0) << ToInt(c.kind);
        c.figure->SetStatus(FigureStatus::Normal);
        EXPECT_EQ(c.figure->GetDuration(), c.duration) << "as before the grace, " << ToInt(c.kind);
    }

    // A rest of no value class takes no time, or the time it is made with.
    const Pausa plain;
    // 0.375 is a sum of powers of two, so it is the same number as double and as float and can be
    // compared exactly.
    const Pausa timed(0.375);
    for (const auto& [rest, duration] : {std::pair(&plain, 0.0F), std::pair(&timed, 0.375F)}) {
        EXPECT_EQ(rest->GetKind(), Kind::Pausa);
        EXPECT_EQ(rest->GetDuration(), duration);
        EXPECT_FALSE(rest->IsSmall());
    }
}

// Asked for their size directly after they are made, the rests must already have that of their
// glyph, because nothing has been laid out yet.
TEST(Rests, TakeTheRoomOfTheirGlyphBeforeALayerPlacesThem)
{
    using namespace glyph;
    struct Case {
        std::unique_ptr<Figura> rest;
        Glyph measured;
    };
    Case cases[] = {
        {std::make_unique<PQuattroBattute>(), kFourMeasureRest},
        {std::make_unique<PSemibreve>(), kWholeRest},  // not its block, which both whole and half rests draw
        {std::make_unique<PMinima>(), kHalfRest},
        {std::make_unique<PCroma>(), kEighthRest},
        {std::make_unique<PGenerica>(), kMultiMeasureRest},
    };
    for (const Case& c : cases) {
        // The four sides are put into vectors for the comparison, which then shows all of them
        // when one is wrong.
        const Extents expected = GetMetrics(c.measured).GetExtents();
        const Extents base = c.rest->GetBaseExtents();
        EXPECT_EQ((std::vector<int>{base.up, base.down, base.left, base.right}),
                  (std::vector<int>{expected.up, expected.down, expected.left, expected.right}))
            << ToInt(c.rest->GetKind());
    }

    // A rest of no value has no glyph, and keeps a figure's room when it is placed.
    TestScore score;
    Pausa plain;
    // Placing is the moment at which a rest with a glyph could take its size from it. This one has
    // none, so the default room of a figure must survive.
    plain.PlaceAt(10);
    const Extents base = plain.GetBaseExtents();
    EXPECT_EQ((std::vector<int>{base.up, base.down, base.left, base.right}),
              (std::vector<int>{kFigureExtents.up, kFigureExtents.down, kFigureExtents.left, kFigureExtents.right}));
}

// Pins down what each class sets in its constructor. Kind, font and text are read through the
// common base Text, since the array holds them as such.
TEST(MeasureSigns, EachIsAClassOfItsKindFontAndText)
{
    struct Case {
        std::unique_ptr<Text> sign;
        Kind kind;
        FontSlot font;
        std::string text;
    };
    Case cases[] = {
        {std::make_unique<Coda>(), Kind::Coda, FontSlot::Music, "$"},
        {std::make_unique<Segno>(), Kind::Segno, FontSlot::Music, "%"},
        {std::make_unique<Lettera>(), Kind::Lettera, FontSlot::Big, ""},
        {std::make_unique<TSalto>(), Kind::TSalto, FontSlot::Text, ""},
        {std::make_unique<TMovimento>(), Kind::TMovimento, FontSlot::Text, ""},
        {std::make_unique<NumGrande>(), Kind::TNumerico, FontSlot::None, ""},
        {std::make_unique<NumPausa>(), Kind::NumPausa, FontSlot::Big, ""},
        {std::make_unique<NumUguale>(), Kind::NumUguale, FontSlot::Text, ""},
        {std::make_unique<NumBattuta>(12), Kind::NumBattuta, FontSlot::Text, "12"},
        // The common base of the references keeps the font of any text until one is given.
        {std::make_unique<Riferimento>(Kind::Riferimento), Kind::Riferimento, Text().GetFont(), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.sign->GetKind(), c.kind);
        EXPECT_EQ(c.sign->GetFont(), c.font) << ToInt(c.kind);
        EXPECT_EQ(c.sign->GetText(), c.text) << ToInt(c.kind);
    }
}

// Valid numbers are 0 to 29. Both neighbours of that range are tried, 30 and -1, and leave the 5
// in place.
TEST(Dynamic, TakesOnlyOneOfItsThirtyDynamics)
{
    TDinamico mark(5);
    EXPECT_FALSE(mark.SetDinamica(30));
    EXPECT_FALSE(mark.SetDinamica(-1));
    EXPECT_EQ(mark.GetDinamica(), 5) << "a refused number changes nothing";
    ASSERT_TRUE(mark.SetDinamica(7));
    EXPECT_EQ(mark.GetGlyph().code, 70) << "mf";
    EXPECT_EQ(mark.GetGlyph().font, FontSlot::Music);
    ASSERT_TRUE(mark.SetDinamica(17));
    // Dynamics 17 and 19 have the same code in two fonts, so a comparison of codes alone would
    // take them for one mark. The glyph is copied before the number changes.
    const Glyph sp = mark.GetGlyph();
    ASSERT_TRUE(mark.SetDinamica(19));
    EXPECT_EQ(sp.code, mark.GetGlyph().code);
    EXPECT_NE(sp.font, mark.GetGlyph().font) << "the same code from the small font";
}

// The constructor takes any number, unlike SetDinamica, so a mark can exist that is none of the
// thirty. It must then behave as empty: no room on any side and nothing drawn.
TEST(Dynamic, OfNoneOfTheThirtyItNeitherDrawsNorTakesRoom)
{
    TestScore score;
    for (TDinamico mark : {TDinamico(), TDinamico(30), TDinamico(-1)}) {
        EXPECT_EQ(ToInt(mark.GetKind()), 142);
        const Extents room = mark.GetExtents();
        EXPECT_EQ(room.up, 0);
        EXPECT_EQ(room.down, 0);
        EXPECT_EQ(room.left, 0);
        EXPECT_EQ(room.right, 0);
        mark.SetPos({100, 100});
        RecordingDevice device;
        mark.Draw();
        EXPECT_TRUE(device.glyphs.empty() && device.texts.empty()) << mark.GetDinamica();
    }
    // A mark that starts empty is still usable: once it is given a valid number it has a glyph.
    TDinamico mark;
    ASSERT_TRUE(mark.SetDinamica(7));
    EXPECT_EQ(mark.GetGlyph().code, 70);
}

// The table is in the order of the dynamics' numbers, so the index of a row is the number given to
// the mark. Code, font, name, room and drawing are checked for each.
TEST(Dynamic, EachIsOneGlyphOfTheMusicFontsAndIsWrittenByItsName)
{
    struct Row {
        int code;
        bool small;
        const char* name;
    };
    constexpr Row kRows[] = {
        {229, false, "PPPPPP"}, {228, false, "PPPPP"},  {123, false, "PPPP"}, {122, false, "PPP"},
        {213, false, "PP"},     {112, false, "P"},      {80, false, "MP"},    {70, false, "MF"},
        {102, false, "F"},      {224, false, "FF"},     {225, false, "FFF"},  {137, false, "FFFF"},
        {226, false, "FFFFF"},  {227, false, "FFFFFF"}, {113, true, "FPP"},   {240, false, "FFP"},
        {241, false, "FFPP"},   {115, false, "SP"},     {116, false, "SF"},   {115, true, "SFF"},
        {116, true, "SFFF"},    {117, true, "SFFP"},    {118, true, "SFFZ"},  {119, true, "SFP"},
        {120, true, "SFPP"},    {126, false, "SFZ"},    {125, false, "FZ"},   {136, false, "FP"},
        {155, false, "RF"},     {114, true, "RFZ"},
    };
    TestScore score;
    // Must hold before the loop, which uses one index for both tables.
    ASSERT_EQ(GetDynamics().size(), std::size(kRows));
    TDinamico mark(0);
    for (int dynamic = 0; dynamic < std::ssize(kRows); ++dynamic) {
        const Row& row = kRows[dynamic];
        ASSERT_TRUE(mark.SetDinamica(dynamic));
        const Glyph expected{static_cast<GlyphCode>(row.code), row.small ? FontSlot::SmallMusic : FontSlot::Music};
        EXPECT_EQ(mark.GetGlyph().code, expected.code) << row.name;
        EXPECT_EQ(mark.GetGlyph().font, expected.font) << row.name;
        EXPECT_STREQ(GetDynamics()[dynamic].name, row.name);
        const Extents metrics = GetMetrics(expected).GetExtents();
        EXPECT_EQ(mark.GetExtents().up, metrics.up) << row.name;
        EXPECT_EQ(mark.GetExtents().right, metrics.right) << row.name;

        RecordingDevice device;
        mark.SetPos({100, 100});
        mark.Draw();
        // Marks from the small font are drawn as a text of one character, with the pen moved by
        // the glyph's reference; the others are recorded as a glyph at the mark's own point.
        if (row.small) {
            ASSERT_EQ(device.texts.size(), 1U) << row.name;
            EXPECT_EQ(device.texts.front(), std::string(1, static_cast<char>(row.code))) << row.name;
            EXPECT_EQ(device.textPens.front(), (GPoint{100, 100} + GetMetrics(expected).ref)) << row.name;
        } else {
            ASSERT_EQ(device.glyphs.size(), 1U) << row.name;
            EXPECT_EQ(device.glyphs.front().code, row.code) << row.name;
            EXPECT_EQ(device.glyphs.front().point, (GPoint{100, 100})) << row.name;
        }
    }
}

// Both kinds reserve the same room round their figure and differ in where the words begin: the
// generic text is moved left by half of its room, the annotation starts at the figure.
TEST(FigureTexts, CentreAGenericTextOnItsFigureAndStartAnAnnotationThere)
{
    TestScore score;
    const std::string words = "dolce";
    const Extents text = MeasureText(words, FontSlot::Text);
    for (const Kind kind : {Kind::TGenerico, Kind::Annotazione}) {
        FigureText sign(kind, words);
        EXPECT_EQ(sign.GetExtents().left, text.right / 2 + 2);
        EXPECT_EQ(sign.GetExtents().right, text.right / 2 + 1);
        EXPECT_EQ(sign.GetExtents().up, text.up);
        sign.SetPos({200, 50});
        RecordingDevice device;
        sign.Draw();
        ASSERT_EQ(device.texts.size(), 1U) << ToInt(kind);
        // Half of left plus right. Words 20 wide have 12 to the left and 11 to the right, so the
        // shift is 23 / 2 = 11 and the text begins at 189.
        const int shift = kind == Kind::TGenerico ? (text.right / 2 + 2 + text.right / 2 + 1) / 2 : 0;
        EXPECT_EQ(device.textPens.front(), (GPoint{200 - shift, 50})) << ToInt(kind);
    }

    // The third argument hides the text. It goes on taking its room, so hiding and showing does
    // not move what stands around it.
    FigureText hidden(Kind::TGenerico, words, true);
    hidden.SetPos({200, 50});
    const Extents shown = FigureText(Kind::TGenerico, words).GetExtents();
    EXPECT_EQ(hidden.GetExtents().left, shown.left) << "hiding keeps its room";
    {
        RecordingDevice device;
        hidden.Draw();
        EXPECT_TRUE(device.texts.empty());
    }
    {
        // Hiding belongs to the generic text alone.
        FigureText annotation(Kind::Annotazione, words, true);
        annotation.SetPos({200, 50});
        RecordingDevice device;
        annotation.Draw();
        EXPECT_EQ(device.texts.size(), 1U);
    }
    Options().showHiddenTexts = true;
    RecordingDevice device;
    hidden.Draw();
    EXPECT_EQ(device.texts.size(), 1U) << "while hidden symbols are shown";

    // One made without words is not hidden and draws nothing until it is given some.
    for (const Kind kind : {Kind::TGenerico, Kind::Annotazione}) {
        // Without words there is nothing to draw, but that is not the same as hidden: IsHidden
        // must stay false.
        FigureText blank(kind);
        EXPECT_FALSE(blank.IsHidden());
        blank.SetPos({200, 50});
        RecordingDevice nothing;
        blank.Draw();
        EXPECT_TRUE(nothing.texts.empty()) << ToInt(kind);
    }
}

// Other signs write things like their side into the log entry. These three add nothing, so the
// entry must come back as it went in.
TEST(FigureTexts, AndDynamicsLeaveTheLogRecordAsItWas)
{
    TDinamico mark(7);
    FigureText generic(Kind::TGenerico, "dolce");
    FigureText annotation(Kind::Annotazione, "rit.");
    for (const DrawObject* sign : std::initializer_list<const DrawObject*>{&mark, &generic, &annotation}) {
        EditCommand before;
        // A value other than the default is set beforehand, so that clearing the arguments would
        // be noticed as well as adding to them.
        before.ArgV[kArgColor] = 3;
        EditCommand entry = before;
        sign->FillLogEntry(entry);
        EXPECT_EQ(entry.ArgV, before.ArgV) << ToInt(sign->GetKind());
        EXPECT_EQ(entry.Path1, before.Path1) << ToInt(sign->GetKind());
    }
}

// Whether a line can be drawn depends on the kind of line and on the figures at its ends. A
// refused one must leave nothing behind in the part, hence the count of spanners.
TEST(Spanner, JoinsOnlyTheEndsThatItMay)
{
    struct Case {
        const char* music;
        Cmd line;
        int start;
        int end;
        bool joined;
    };
    for (const auto& [music, line, start, end, joined] : {
             Case{"C5/4 D5 E5 F5", Cmd::Slur, 0, 3, true}, Case{"C5/4 D5 E5 F5", Cmd::Slur, 1, 1, false},  // one figure
             Case{"r/4 D5 E5 F5", Cmd::Slur, 0, 3, false},                          // from a quarter rest
             Case{"C5/2. D5/8 r/16 r/32 r/64 r/128 r/128", Cmd::Slur, 0, 5, true},  // but a 128th rest may
             Case{"r/4 D5 E5 F5", Cmd::Crescendo, 0, 3, true},                      // a hairpin may start on a rest
         }) {
        TestScore score;
        score.Write(music);
        // The answer and the count are checked separately: a spanner that was made and then
        // refused by its ends must not stay in the list.
        EXPECT_EQ(score.Join(line, score.Figure(1, start), score.Figure(1, end)), joined) << music;
        EXPECT_EQ(score.Part().GetSpanners().GetCount(), joined ? 1 : 0) << music;
    }
}

// Each kind of line is offered four pairs of ends: a repeat sign, a quarter rest, a 128th rest and
// a space. Of the five the octave line alone takes the repeat sign, and the slur alone refuses the
// quarter rest.
TEST(Spanner, AnOctaveLineMayEndAtARepeatSignAndASlurAtNoRestUpToTheSixtyFourth)
{
    TestScore score;
    score.Write("C5/4 D5");
    Figura& note = score.Figure(1, 0);
    RipBattuta repeat;
    PSemiminima quarterRest;
    PFusa shortestRest;
    Spazio space;
    struct Case {
        Kind line;
        bool repeatSign;
        bool quarter;
        bool shortest;
        bool spaced;
    };
    for (const auto& [line, repeatSign, quarter, shortest, spaced] : {
             Case{Kind::ModifOttava, true, true, true, true},
             Case{Kind::Legatura, false, false, true, true},
             Case{Kind::LegaturaValore, false, true, true, true},
             Case{Kind::LegatQuadra, false, true, true, true},
             Case{Kind::Forcella, false, true, true, true},
         }) {
        // Tuplets and slurs have classes of their own and the remaining kinds come from
        // LineSpanner::Make, but SetEstremi is called on all of them through the common base.
        const std::unique_ptr<IntEsteso> spanner = line == Kind::LegatQuadra ? std::make_unique<LegatQuadra>(3, true)
                                                   : line == Kind::Legatura || line == Kind::LegaturaValore
                                                       ? std::unique_ptr<IntEsteso>(std::make_unique<Legatura>(line))
                                                       : LineSpanner::Make(line, 0);
        const int kind = ToInt(line);
        EXPECT_EQ(spanner->SetEstremi(&note, &repeat, true), repeatSign) << kind;
        // The same spanner is given new ends each time, so an earlier refusal must not affect a
        // later pair.
        EXPECT_EQ(spanner->SetEstremi(&quarterRest, &note, true), quarter) << kind;
        EXPECT_EQ(spanner->SetEstremi(&note, &shortestRest, true), shortest) << kind;
        EXPECT_EQ(spanner->SetEstremi(&space, &note, true), spaced) << kind;
    }
}

// The arguments are the duration, then the denominator and the numerator of the meter. In 4/4 a
// triplet scales by 2/3, so three eighths last 3 * 0.125 * 2/3 = 0.25. In 6/8 a duplet scales by
// 3/2 and so grows longer.
TEST(Tuplet, ScalesDurationsByItsNumberAndTheMeter)
{
    EXPECT_FLOAT_EQ(LegatQuadra(3, true).ScaleDuration(1, 4, 4), 2.0F / 3);
    EXPECT_FLOAT_EQ(LegatQuadra(2, true).ScaleDuration(1, 8, 6), 3.0F / 2);
    EXPECT_FLOAT_EQ(LegatQuadra(9, true).ScaleDuration(1, 4, 4), 8.0F / 9);
    EXPECT_FLOAT_EQ(LegatQuadra(4, true).ScaleDuration(1, 8, 6), 3.0F / 4);
    EXPECT_FLOAT_EQ(LegatQuadra(4, true).ScaleDuration(1, 16, 3), 5.0F / 8);
    EXPECT_FLOAT_EQ(LegatQuadra(5, true).ScaleDuration(1, 8, 4), 6.0F / 5);
    EXPECT_FLOAT_EQ(LegatQuadra(7, true).ScaleDuration(1, 8, 6), 6.0F / 7);
}

// The ratio depends on the number and the meter together: 5 gives 4/5 in 4/4, 6/5 in 2/8 and 3/5
// in 6/8. The numbers 0 and 1 leave the duration as it is, and 9 and 12 give 8/9 and 11/12, one
// less than the number over the number.
TEST(Tuplet, TakesItsRatioFromEveryBranchOfTheMeterRule)
{
    struct Case {
        int number;
        int denominator;
        int numerator;
        float ratio;
    };
    for (const auto& [number, denominator, numerator, ratio] : {
             Case{0, 4, 4, 1},    {1, 8, 6, 1},         {2, 4, 4, 1.5F},       {2, 8, 5, 5.0F / 8},
             {2, 4, 7, 7.0F / 4}, {3, 8, 6, 2.0F / 3},  {4, 4, 4, 1.5F},       {4, 8, 5, 5.0F / 8},
             {4, 4, 3, 3.0F / 4}, {4, 8, 9, 3.0F / 4},  {4, 16, 6, 5.0F / 8},  {4, 2, 3, 1},
             {5, 4, 4, 4.0F / 5}, {5, 8, 2, 6.0F / 5},  {5, 2, 2, 1},          {5, 4, 3, 4.0F / 5},
             {5, 8, 6, 3.0F / 5}, {5, 16, 9, 3.0F / 5}, {5, 2, 3, 1},          {6, 4, 4, 2.0F / 3},
             {7, 4, 4, 4.0F / 7}, {7, 4, 3, 6.0F / 7},  {7, 16, 12, 6.0F / 7}, {7, 2, 3, 1},
             {8, 4, 4, 1.5F},     {8, 8, 6, 3.0F / 4},  {9, 4, 4, 8.0F / 9},   {12, 8, 6, 11.0F / 12},
         }) {
        // Starts from 0.5 and not from 1, so that the duration has to be multiplied: the 6/5 of a
        // quintuplet in 2/8 makes 0.6. FLOAT_EQ allows for the rounding of thirds and fifths.
        EXPECT_FLOAT_EQ(LegatQuadra(number, true)
                            .ScaleDuration(0.5F, static_cast<float>(denominator), static_cast<float>(numerator)),
                        0.5F * ratio)
            << number << " in " << numerator << "/" << denominator;
    }
}

// CanJoin is asked directly, without making a spanner in the score. The refusal must hold with the
// rest at either end, and a tie takes the same sixteenth rest that a slur does not.
TEST(Slur, JoinsNoRestOfAValueThoughATieDoes)
{
    TestScore score;
    score.Write("C5/4 r/16 r/128");
    const Figura& note = score.Figure(1, 0);
    const Figura& sixteenth = score.Figure(1, 1);
    const Figura& shortest = score.Figure(1, 2);
    // The kinds are pinned as numbers: the sixteenth rest, 49, is refused by a slur, and the
    // 128th, 52, is accepted.
    ASSERT_EQ(ToInt(sixteenth.GetKind()), 49);
    ASSERT_EQ(ToInt(shortest.GetKind()), 52);
    const Legatura slur(Kind::Legatura);
    const Legatura tie(Kind::LegaturaValore);
    EXPECT_FALSE(slur.CanJoin(note, sixteenth));
    EXPECT_FALSE(slur.CanJoin(sixteenth, note));
    EXPECT_TRUE(slur.CanJoin(note, shortest)) << "a rest of the 128th is not of those a slur refuses";
    EXPECT_FALSE(slur.CanJoin(note, note));
    EXPECT_TRUE(tie.CanJoin(note, sixteenth));

    // Nor a beamed group as a whole, nor any of the repeat signs.
    TestScore beamed;
    beamed.Write("C5/8 D5 r/4 r/2");
    // The first element of the layer is the group and not its first note, which is what the slur
    // has to turn down.
    const Figura& group = *beamed.Measure(1).GetLayer(0).GetFigures().begin();
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    EXPECT_FALSE(slur.CanJoin(note, group));
    const RipTempo beat;
    const RipBattuta measure;
    const RipMezzaBattuta half;
    for (const Figura* repeat : std::initializer_list<const Figura*>{&beat, &measure, &half})
        EXPECT_FALSE(slur.CanJoin(note, *repeat)) << ToInt(repeat->GetKind());
}

// The bracket is drawn with a gap for the number. Moving it to the other side of the notes changes
// which part of the hook glyph gives the height of the line.
TEST(Tuplet, SetsItsNumberInTheGapOnTheSideAwayFromTheNotes)
{
    TestScore score;
    score.Write("G4/8 A4 F4 r/8 r/4 r/2");
    ASSERT_TRUE(score.Join(MakeCommand(Cmd::Tuplet, {{kArgValue, 3}, {kArgTupletLine, 1}}), score.Figure(1, 0),
                           score.Figure(1, 2)));
    IntEsteso& bracket = *score.Part().GetSpanners().begin();
    const GlyphMetrics& hooks = GetMetrics(glyph::kTupletBracket);
    for (const bool above : {true, false}) {
        // The side is set on the spanner directly, and the redraw that follows lays the bracket
        // out on that side.
        bracket.SetUpDown(above);
        score.editor.Redraw();
        RecordingDevice device;
        bracket.Draw();
        ASSERT_EQ(device.textPens.size(), 1U);
        ASSERT_FALSE(device.lines.empty());
        // The bracket's line is the last stroke, and its height is measured from the foot of the
        // bracket's first segment.
        const int line = device.lines.back().to.y;
        const int bottom = bracket.Segments().front().pos.y;
        // The left and right measures of the hook glyph serve as heights here: left for the line
        // of a bracket above the notes, right for one below.
        EXPECT_EQ(line - bottom, above ? hooks.left : hooks.right) << above;
        // Above the bracket the number stands on the line, below it hangs from its foot.
        EXPECT_EQ(device.textPens.front().y - bottom, above ? hooks.right : 0) << above;
    }
}

// Keys are numbered 0 for C, 1 to 7 by their sharps and from 8 on by their flats. The last
// argument asks for sharps where both spellings exist: C up a semitone is D flat, 12, or with that
// wish C sharp, 7.
TEST(Transposing, KeysMoveAlongTheFifths)
{
    EXPECT_EQ(TransposeKey(1, {2, true}, false), 3);
    // G down two semitones is F with one flat, the first number after the seven sharps, so the
    // result is 8 and not -1.
    EXPECT_EQ(TransposeKey(1, {2, false}, false), 8);
    EXPECT_EQ(TransposeKey(0, {1, true}, false), 12);
    EXPECT_EQ(TransposeKey(0, {1, true}, true), 7);
    EXPECT_EQ(TransposeKey(7, {1, true}, false), 2) << "C sharp major goes round to D major";
    EXPECT_EQ(TransposeKey(3, {12, false}, false), 3) << "the octave keeps the key";
}

// C major up seven semitones becomes G major. Accidentals are worked out against the new key,
// which has F sharp: the B flat turns into an F that needs a natural.
TEST(Transposing, NotesKeepTheirIntervalsAndTheirPitchUnderAnotherClef)
{
    TestScore score;
    score.Write("C5/4 F#4 F4 Bb4");
    score.Measure(1).Transpose({.interval = Interval{7, true}});
    EXPECT_EQ(score.Measure(1).GetIntestazione(0).GetTipoArmatura(), 1);
    // Steps count from the bottom line E4 = 0, so C5 at 5 moves to G5 at 9.
    EXPECT_EQ(score.Note(1, 0).GetStaffStep(), 9);
    EXPECT_FALSE(score.Note(1, 0).GetSign(SignSlot::Accidental));
    EXPECT_TRUE(score.Note(1, 1).FindSign(Kind::Diesis));
    // The written F4 follows an F sharp in the same bar and so sounds sharp as well. Transposed,
    // both are C sharp, and the second needs no sign of its own.
    EXPECT_FALSE(score.Note(1, 2).GetSign(SignSlot::Accidental)) << "the sharp before it still holds";
    EXPECT_TRUE(score.Note(1, 3).FindSign(Kind::Bequadro));

    // Only the clef is given, so the pitch stays and the step changes. Under the bass clef the
    // bottom line is G2, and G5 is three octaves above it: 3 * 7 = 21. Under CViolino8 the note is
    // written an octave higher than in the treble clef: 9 + 7 = 16.
    score.Measure(1).Transpose({.clef = Kind::CBasso});
    EXPECT_EQ(score.Note(1, 0).GetStaffStep(), 21);
    score.Measure(1).Transpose({.clef = Kind::CViolino8});
    EXPECT_EQ(score.Note(1, 0).GetStaffStep(), 16);
}

// Pitches lie between the semitones here, and each note must keep its quarter tone exactly, if
// need be by moving to another letter or another sign.
TEST(Transposing, KeepsQuarterTonesOnTheirNotes)
{
    TestScore score;
    score.Write("C5/4 E4 B4 F4");
    ASSERT_TRUE(score.Apply(Cmd::Sharp + 1, score.Note(1, 0)));
    ASSERT_TRUE(score.Apply(Cmd::Sharp + 2, score.Note(1, 1)));
    ASSERT_TRUE(score.Apply(Cmd::Sharp + 7, score.Note(1, 2)));
    ASSERT_TRUE(score.Apply(Cmd::Sharp + 8, score.Note(1, 3)));
    score.Measure(1).Transpose({.interval = Interval{2, true}});

    struct Case {
        int step;
        Kind accidental;
    };
    // In semitones above C: E is 4, raised by three quarter tones 5.5, and two more make 7.5, a
    // quarter above G at 7, so the step is that of G4. B at 11 raised by a quarter becomes 13.5,
    // which is C raised by 1.5 or three quarter tones.
    const Case expected[] = {
        {6, Kind::Diesis1Q},    // D5 a quarter tone higher
        {2, Kind::Diesis1Q},    // E4 raised by three quarters becomes G4 raised by one, not F double sharp
        {5, Kind::Diesis3Q},    // B4 raised by a quarter becomes C sharp, which D major has, raised by a quarter
        {2, Kind::Bequadro3Q},  // the natural lowered by a quarter keeps its own sign
    };
    for (int index = 0; index < std::ssize(expected); ++index) {
        const Nota& note = score.Note(1, index);
        EXPECT_EQ(note.GetStaffStep(), expected[index].step) << index;
        const auto accidentals = note.GetSigns(SignSlot::Accidental);
        // Exactly one sign must be there. The old one has to go when the transposed note takes
        // another.
        ASSERT_EQ(accidentals.size(), 1U) << index;
        EXPECT_EQ(accidentals.front()->GetKind(), expected[index].accidental) << index;
    }
}

// The new key and the spelling of the notes are decided together: if they fell apart, a note would
// get an accidental or the wrong step. In each row the note belongs to the new key, so no
// accidental may appear.
TEST(Transposing, SpellsTheNotesInTheKeyThatItWritesAlsoWhereTheKeyWrapsRound)
{
    struct Case {
        int key;
        Interval interval;
        bool preferSharps;
        const char* music;
        int newKey;
        int newStep;
    };
    // In the third row A4 at step 3 goes up 11 semitones to A flat 5 at step 10, and the key of
    // three sharps becomes 11, four flats. In the second, seven sharps up a whole tone would need
    // nine, so the key wraps round to three flats.
    for (const auto& [key, interval, preferSharps, music, newKey, newStep] : {
             Case{0, {1, true}, true, "C5/4", 7, 5},      // C to C sharp in C sharp major, not D flat
             Case{7, {2, true}, false, "C5/4", 10, 7},    // C sharp to E flat in E flat major, not D sharp
             Case{3, {11, true}, false, "A4/4", 11, 10},  // A to the A flat an octave less a semitone above
             Case{0, {1, false}, false, "C5/4", 5, 4},    // C down to B in B major: no wrap
         }) {
        TestScore score;
        // The key goes in before the music is written, so the notes are written under it: the C5
        // of the second row sounds as C sharp without a sign.
        ASSERT_TRUE(score.Apply(Cmd::FirstKey + key, score.Measure(1)));
        score.Write(music);
        score.Measure(1).Transpose({.interval = interval, .preferSharps = preferSharps});
        EXPECT_EQ(score.Measure(1).GetIntestazione(0).GetTipoArmatura(), newKey) << music << " in " << key;
        EXPECT_EQ(score.Note(1, 0).GetStaffStep(), newStep) << music << " in " << key;
        EXPECT_FALSE(score.Note(1, 0).GetSign(SignSlot::Accidental)) << music << " in " << key;
    }
}

// K2 puts a key of two sharps in the middle of the bar, and the transposition stops there. Up two
// semitones the header becomes D major, the same as K2, which is then superfluous and removed. Up
// three it becomes E flat major and K2 has to stay.
TEST(Transposing, AKeySignatureWithinTheMeasureEndsTheRangeAndGoesWhenTheHeaderNowGivesIt)
{
    struct Case {
        Interval interval;
        bool kept;
        int firstStep;
    };
    for (const auto& [interval, kept, firstStep] : {Case{{2, true}, false, 6}, Case{{3, true}, true, 7}}) {
        TestScore score;
        score.Write("C5/4 F4 K2 D5 F4 | E5/1");
        Battuta& first = score.Measure(1);
        // The answer is false when the range ended inside this measure. A clef was asked for as
        // well, but changing it would alter the part of the bar that is not transposed.
        EXPECT_FALSE(first.Transpose({.clef = Kind::CBasso, .interval = interval})) << interval.semitones;
        EXPECT_EQ(first.GetChiave(0).GetKind(), Kind::CViolino) << "the clef waits for the range to go on";
        // Four notes, and the key signature as a fifth figure when it is kept.
        EXPECT_EQ(first.GetLayer(0).GetFigures().GetCount(), kept ? 5 : 4) << interval.semitones;
        EXPECT_EQ(score.Note(1, 0).GetStaffStep(), firstStep) << "before the key signature";
        // The index of D5 depends on whether the key signature still counts as a figure before it:
        // 3 with it, 2 without.
        EXPECT_EQ(score.Note(1, kept ? 3 : 2).GetStaffStep(), 6) << "D5 after it stays";
    }
}

// A click selects the measure and the command empties its layer. The second part looks at the
// table that says whether a kind may be deleted at all, where a state of 0 stands for no.
TEST(Deleting, ClearsAMeasureWithPermissionButNeverAStaffOrAScreenObject)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    // The click lies half way along the measure and five staff steps above its position.
    const GPoint click{score.Measure(1).GetRect().Center().x, score.Measure(1).GetPos().y + 5 * kStaffStep};
    ASSERT_TRUE(score.Click(MakeCommand(Cmd::ClearMeasure), SelectionType::Symbol, SelObjType::Measure, click));
    EXPECT_TRUE(score.Measure(1).GetLayer(0).IsEmpty());

    for (const Kind kind : {Kind::None, Kind::Text, Kind::Button, Kind::Menu, Kind::TNumerico, Kind::Pentagramma})
        EXPECT_EQ(SymbolGroupTable::GetState(kind), 0) << ToInt(kind);
    for (const Kind kind : {Kind::Battuta, Kind::NSemiminima, Kind::Legatura, Kind::DitaCorde, Kind::NumBattuta})
        EXPECT_NE(SymbolGroupTable::GetState(kind), 0) << ToInt(kind);
}

// The rows cover the codes from 0 to 400 without a gap, so a kind added to a group or moved to
// another shows up here. Codes that belong to no group answer 0.
TEST(Deleting, EachKindBelongsToTheGroupOfItsFamily)
{
    struct Row {
        int first;
        int last;
        int group;
    };
    // clang-format off
    constexpr Row kRows[] = {
        {0, 8, 37},    {9, 9, 6},     {10, 18, 2},   {19, 19, 0},   {20, 38, 5},   {39, 40, 6},   {41, 71, 2},
        {72, 72, 8},   {73, 73, 9},   {74, 74, 10},  {75, 75, 12},  {76, 77, 11},  {78, 78, 30},  {79, 82, 0},
        {83, 83, 18},  {84, 84, 23},  {85, 85, 2},   {86, 86, 22},  {87, 87, 14},  {88, 88, 19},  {89, 90, 0},
        {91, 98, 13},  {99, 99, 20},  {100, 101, 0}, {102, 104, 21}, {105, 105, 0}, {106, 108, 21}, {109, 109, 0},
        {110, 111, 21}, {112, 112, 0}, {113, 114, 14}, {115, 115, 0}, {116, 117, 14}, {118, 118, 0}, {119, 120, 14},
        {121, 123, 0}, {124, 126, 24}, {127, 127, 0}, {128, 129, 24}, {130, 130, 0}, {131, 132, 24}, {133, 133, 0},
        {134, 136, 24}, {137, 137, 25}, {138, 141, 0}, {142, 142, 15}, {143, 143, 16}, {144, 144, 17}, {145, 146, 0},
        {147, 147, 2}, {148, 153, 7},  {154, 161, 5}, {162, 169, 0}, {170, 171, 14}, {172, 400, 0},
    };
    // clang-format on
    for (const Row& row : kRows) {
        for (int code = row.first; code <= row.last; ++code) {
            EXPECT_EQ(SymbolGroupTable::GetGroup(static_cast<Kind>(code)), row.group) << code;
            // The state follows the code alone: 0 up to code 8 and 2 from there on, including
            // codes of group 0.
            EXPECT_EQ(SymbolGroupTable::GetState(static_cast<Kind>(code)), code <= 8 ? 0 : 2) << code;
        }
    }
}

// A text that is no whole number, a negative one, and one of twenty nines, which is more than 64
// bits can hold, all leave the count empty instead of giving a wrong number.
TEST(MeasureCount, TakesOnlyANumberThatFits)
{
    EXPECT_EQ(Riferimento(Kind::NumPausa, "12").GetText(), "12");
    for (const char* refused : {"abc", "-1", "99999999999999999999"})
        EXPECT_EQ(Riferimento(Kind::NumPausa, refused).GetText(), "") << refused;
}

// The true stands for a dotted beat. A dotted quarter is 0.375 of a whole note, and at 120 to the
// minute it lasts 500 ms, so a whole note lasts 500 / 0.375 = 1333.33 ms.
TEST(TempoMark, GivesTheLengthOfAWholeNote)
{
    EXPECT_NEAR((Metronomo{Kind::NSemiminima, true, 120}.GetWholeMillis()), 1333.33, 0.01);
}

}  // namespace
}  // namespace partora
