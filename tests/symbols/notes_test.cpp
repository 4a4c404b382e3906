// Notes, chords and beams as the edit commands leave them.
#include "base/text.h"
#include "core/graphics/gboxes.h"
#include "core/graphics/gfont.h"
#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"
#include "core/score/score_services.h"
#include "core/score/spartito.h"
#include "support/score/recording_device.h"
#include "support/score/test_score.h"
#include "symbols/abbellimento.h"
#include "symbols/accordo.h"
#include "symbols/chiave.h"
#include "symbols/formatting_rules.h"
#include "symbols/gruppo_note.h"
#include "symbols/inspector.h"
#include "symbols/nota.h"
#include "symbols/transposition.h"
#include "symbols/value_signs.h"
#include "textformat/ruska/ruska.h"

#include <functional>
#include <gmock/gmock.h>
#include <initializer_list>
#include <memory>

namespace partora {
namespace {

using testing::ElementsAre;

/// Puts these signs above the first note of the first measure, one after the other, and lays the note out; answers
/// how far a sign of each kind stands right of the note, or nothing when a sign is refused.
std::function<int(Kind)> ShiftsOfSignsAbove(TestScore& score, std::initializer_list<Cmd> signs)
{
    // Figures are addressed by measure counted from 1 and by index counted from 0, so (1, 0) is
    // the first figure of the first measure.
    Nota& note = score.Note(1, 0);
    // Stops at the first refused sign and answers an empty function, which is false in a
    // condition. Callers assert on it before they call it, since calling an empty std::function
    // throws.
    for (const Cmd sign : signs)
        if (!score.Apply(MakeCommand(sign, {{kArgSide, static_cast<int>(Side::Above)}}), note))
            return {};
    score.editor.Redraw();
    // The closure keeps a reference to the note inside the score, so it is good only while that
    // score lives and the note is not replaced. The sign asked for must exist, because the result
    // of FindSign is dereferenced directly.
    return [&note](Kind kind) { return note.FindSign(kind)->GetPos().x - note.GetPos().x; };
}

/// `music` on the upper staff, a whole rest on the lower, and the first four figures beamed by hand across both.
void BeamFourAcrossStaves(TestScore& score, const char* music)
{
    // Switched off so that Write leaves the notes single and the command below forms the group
    // with the mode wanted here.
    Options().AutoBeaming = false;
    score.Write(music);
    score.Write("r/1", {.staff = 1});
    // Argument 2 is the number of the last figure in the beam and argument 3 the mode: 0 turns the
    // stems down, 1 up, and 3 lays the beam between the staves. The check is an EXPECT, so the
    // helper goes on after a failure and its caller has to look at HasFailure().
    EXPECT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, 4}, {3, 3}}), score.Measure(1)));
    score.editor.Redraw();
}

/// Takes the label of every rule shown while the rules are debugged.
struct RuleTraces : RuleDebugger {
    std::vector<std::string> labels;
    // Registers this object as the rule debugger for as long as it lives. The labels are declared
    // first, so they exist before any call can arrive.
    Provide<RuleDebugger> installed{*this};
    void RunDebugRuskaDlg(const std::string& label, const std::string&, const std::string&) override
    {
        labels.push_back(label);
    }
};

// Distances of the heads from the chord's own x, in the order of the members, lowest first. A 0 is
// a head in the chord's main column; a positive value lies to the right of it, a negative one to
// the left.
std::vector<int> GetOffsetsFromTheChord(const Figura& chord)
{
    std::vector<int> offsets;
    for (const Figura& note : chord.GetMembers())
        offsets.push_back(note.GetPos().x - chord.GetPos().x);
    return offsets;
}

TEST(NoteValues, AreClassesFromTheBreveToThe128thWithTheirKindAndDuration)
{
    struct Case {
        std::unique_ptr<Nota> note;
        Kind kind;
        float duration;
    };
    // Each duration is half the one before, from 2 down to 1/128 = 0.0078125. These are powers of
    // two, which a float holds exactly, so plain equality is enough.
    Case cases[] = {
        {std::make_unique<NBreve>(), Kind::NBreve, 2.0F},
        {std::make_unique<NSemibreve>(), Kind::NSemibreve, 1.0F},
        {std::make_unique<NMinima>(), Kind::NMinima, 0.5F},
        {std::make_unique<NSemiminima>(), Kind::NSemiminima, 0.25F},
        {std::make_unique<NCroma>(), Kind::NCroma, 0.125F},
        {std::make_unique<NSemicroma>(), Kind::NSemicroma, 0.0625F},
        {std::make_unique<NBiscroma>(), Kind::NBiscroma, 0.03125F},
        {std::make_unique<NSemibiscroma>(), Kind::NSemibiscroma, 0.015625F},
        {std::make_unique<NFusa>(), Kind::NFusa, 0.0078125F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.note->GetKind(), c.kind);
        EXPECT_EQ(c.note->GetDuration(), c.duration) << ToInt(c.kind);
        EXPECT_EQ(c.note->GetStemLength(), 0) << ToInt(c.kind);
        EXPECT_FALSE(c.note->IsAcciaccatura()) << ToInt(c.kind);
    }
    // The head of a breve does not wait for the rules: its glyph is already known on a note that
    // was never laid out.
    EXPECT_EQ(NBreve().GetHeadGlyph(), 164) << "before any layout";
}

TEST(NoteValues, ABreveAndAWholeNoteKnowTheRightSideOfTheirHeadBeforeTheirFirstLayout)
{
    TestScore score;
    // Breve and whole note take the right edge from their head's glyph at construction. The
    // quarter has to start with the general kFigureExtents, since its head is chosen at layout.
    EXPECT_EQ(NBreve().GetBaseExtents().right, GetMetrics(glyph::kBreveHead).right);
    EXPECT_EQ(NSemibreve().GetBaseExtents().right, GetMetrics(glyph::kWholeHead).right);
    EXPECT_EQ(NSemiminima().GetBaseExtents().right, kFigureExtents.right) << "its head is the rules' choice";
}

TEST(NoteValues, ClearedOfTheirSignsAreAsNewWithoutStemFlagSlashOrTie)
{
    TestScore score;
    score.Write("C5/8 r/8 r/4 r/2 | C5/1");
    Nota& eighth = score.Note(1, 0);
    // Both commands go through on the lone eighth, which has the flag that the slash needs. The
    // slash also makes the note small, so one command gives clearing two states to undo.
    ASSERT_TRUE(score.ApplyEach({Cmd::Staccato, Cmd::Acciaccatura}, eighth));
    eighth.SetTieStart(true);
    eighth.SetTraced(true);
    // Confirms that there is a stem and a flag to lose; otherwise the zeros after clearing would
    // prove nothing.
    ASSERT_NE(eighth.GetStemLength(), 0);
    ASSERT_TRUE(eighth.GetFlag());
    // Resets more than the signs: stem length, flag, slash, small size, tie start and trace mark
    // all go back, while the kind, and with it the value, stays.
    eighth.ClearAttached();
    EXPECT_EQ(eighth.GetKind(), Kind::NCroma);
    EXPECT_TRUE(eighth.GetSigns().IsEmpty());
    EXPECT_EQ(eighth.GetStemLength(), 0);
    EXPECT_FALSE(eighth.GetFlag());
    EXPECT_FALSE(eighth.IsAcciaccatura());
    EXPECT_FALSE(eighth.IsSmall());
    EXPECT_FALSE(eighth.IsTieStart());
    EXPECT_FALSE(eighth.IsTraced());

    Nota& whole = score.Note(2, 0);
    whole.SetSmall(true);
    // Makes the whole note measure itself at cue size first, so the last check shows that clearing
    // restores the right side of the full-size head.
    whole.UpdateStemExtents();
    whole.ClearAttached();
    EXPECT_EQ(whole.GetBaseExtents().right, GetMetrics(glyph::kWholeHead).right);
}

TEST(NoteValues, TakeThePlainStemOfTheirSizeAndASlashThatMakesThemSmall)
{
    // The plain stem is 20 units, or 10 at cue size, and its sign is the direction: positive
    // upwards, negative downwards. A whole note has no stem and answers 0 whichever side is asked
    // for.
    NSemiminima small;
    small.SetSmall(true);
    small.SetStemUp();
    EXPECT_EQ(small.GetStemLength(), 10);
    NSemiminima normal;
    normal.SetStemDown();
    EXPECT_EQ(normal.GetStemLength(), -20);
    NSemibreve whole;
    whole.SetStemUp();
    EXPECT_EQ(whole.GetStemLength(), 0);
    whole.SetStemDown();
    EXPECT_EQ(whole.GetStemLength(), 0);

    // Made from a duration, the note has no value class. It still gets the plain stem, but
    // UpdateStemExtents leaves its box at the common kFigureExtents.
    Nota plain(0.25);
    plain.SetStemUp();
    EXPECT_EQ(plain.GetStemLength(), 20) << "a note of no value class";
    plain.UpdateStemExtents();
    EXPECT_EQ(plain.GetBaseExtents().up, kFigureExtents.up) << "it measures nothing of its own";

    NCroma eighth;
    // The slash implies cue size, but the two are separate states: taking the slash away does not
    // restore the normal size. The MakeNormal command, tested further down, is what ends both.
    eighth.SetAcciaccatura(true);
    EXPECT_TRUE(eighth.IsSmall()) << "a grace note is drawn at cue size";
    EXPECT_TRUE(eighth.IsAcciaccatura());
    eighth.SetAcciaccatura(false);
    EXPECT_FALSE(eighth.IsAcciaccatura());
    EXPECT_TRUE(eighth.IsSmall()) << "taking the slash away leaves the size";
}

TEST(NoteValues, APlainNoteBeginsWithoutValueTimeStemOrFlag)
{
    // Kind 55 is that of a note without a value class. It counts as a note all the same, but has
    // no duration until one is given.
    const Nota plain;
    EXPECT_EQ(ToInt(plain.GetKind()), 55);
    EXPECT_TRUE(plain.IsNota());
    EXPECT_EQ(plain.GetDuration(), 0.0F);
    EXPECT_EQ(plain.GetStemLength(), 0);
    EXPECT_FALSE(plain.GetFlag());
    EXPECT_FALSE(plain.IsTieStart());
}

TEST(NoteExtents, OfABreveAreThoseOfTheBreveHeadOfItsSizeWhateverItsHead)
{
    TestScore score;
    struct Case {
        bool small;
        HeadKind head;
        GlyphCode glyph;
    };
    // The glyph number depends on the size alone: 164 at normal size and 174 at cue size. The
    // lettered head kinds, which on other notes draw a text in a box, must not change the extents
    // of a breve.
    for (const auto& [small, head, glyph] :
         {Case{false, HeadKind::Classic, 164}, Case{true, HeadKind::Classic, 174}, Case{false, HeadKind::Alphanum, 164},
          Case{true, HeadKind::AlphanumSquare, 174}}) {
        NBreve breve;
        breve.SetSmall(small);
        breve.SetHeadKind(head);
        breve.SetHeadCode("ABC");
        breve.UpdateStemExtents();
        // The expected box is the glyph's own on all four sides, so neither a stem nor the letters
        // may leave a trace in it.
        const Extents expected = GetMetrics({glyph}).GetExtents();
        const Extents& base = breve.GetBaseExtents();
        EXPECT_EQ(std::tie(base.up, base.down, base.left, base.right),
                  std::tie(expected.up, expected.down, expected.left, expected.right))
            << glyph << " head kind " << static_cast<int>(head);
    }
}

TEST(NoteReplacement, TheNewNoteTakesTheSignsThatGoWithTheValueAndLeavesTheRest)
{
    TestScore score;
    score.Write("C5/4 D5/8");
    Nota& old = score.Note(1, 0);
    // Fills the note with signs of both sorts, those that move to a replacement and those that
    // stay. Side 1 and the text "lento" go with each command alike, and UpBow comes after Arco so
    // that it joins the bowing sign already there.
    for (const Cmd id : {Cmd::Staccato, Cmd::Trill, Cmd::FirstFermata, Cmd::FirstDynamic, Cmd::GenericText,
                         Cmd::Annotation, Cmd::MuteOnStrings, Cmd::Sharp, Cmd::OneDot, Cmd::Glasses, Cmd::FirstFinger,
                         Cmd::HarmonicStrings, Cmd::StemStrokes, Cmd::Arco, Cmd::UpBow})
        ASSERT_TRUE(score.Apply(MakeCommand(id, {{kArgSide, 1}}, "lento"), old)) << static_cast<int>(id);
    old.SetLink("page2");
    std::vector<const Indicazione*> moved;
    // Addresses are collected before the move, so that the loop below can tell moved signs from
    // copies. The assertion inside makes sure that each slot was filled at all, since a null entry
    // would be dereferenced later.
    for (const SignSlot slot : {SignSlot::Articulation, SignSlot::Ornament, SignSlot::Fermata, SignSlot::Dynamic,
                                SignSlot::Text, SignSlot::Annotation, SignSlot::Mute, SignSlot::Accidental,
                                SignSlot::Dots, SignSlot::Instrument, SignSlot::BowDirection}) {
        ASSERT_NE(old.GetSign(slot), nullptr) << static_cast<int>(slot);
        moved.push_back(old.GetSign(slot));
    }

    NCroma replacement;
    replacement.MoveAttachedFrom(old);
    // The same object must turn up in the same slot of the new note and be gone from the old one.
    // Reading the slot through the old address works because ownership has passed to
    // `replacement`, which lives to the end of the test.
    for (const Indicazione* sign : moved) {
        EXPECT_EQ(replacement.GetSign(sign->GetSlot()), sign) << static_cast<int>(sign->GetSlot());
        EXPECT_EQ(old.GetSign(sign->GetSlot()), nullptr) << static_cast<int>(sign->GetSlot());
    }
    EXPECT_EQ(replacement.GetDots(), 1);
    // Glasses, fingering, harmonic and stem strokes stay behind; a caller that discards the old
    // note after the move loses them with it.
    for (const SignSlot slot : {SignSlot::Glasses, SignSlot::Fingering, SignSlot::Harmonic, SignSlot::StemStrokes}) {
        EXPECT_EQ(replacement.GetSign(slot), nullptr) << static_cast<int>(slot);
        EXPECT_NE(old.GetSign(slot), nullptr) << static_cast<int>(slot);
    }
    EXPECT_EQ(replacement.GetLink(), "page2");
    EXPECT_EQ(old.GetLink(), "page2") << "the link is copied";
}

TEST(NoteDeletion, OfTheBowingSignTakesOnlyItsWordWhileItHoldsABowSign)
{
    TestScore score;
    score.Write("C5/4 D5/4 E5/4");
    Nota& held = score.Note(1, 0);
    ASSERT_TRUE(score.ApplyEach({Cmd::Arco, Cmd::UpBow}, held));
    auto& bowing = static_cast<Arco&>(*held.GetSign(SignSlot::Instrument));
    Indicazione& direction = *held.GetSign(SignSlot::BowDirection);
    // The Arco in the Instrument slot is two things at once: a visible word and the holder of bow
    // signs. Deleting it while it holds the up-bow hides just the word, so the object and the
    // up-bow must keep their addresses.
    EXPECT_TRUE(held.DeleteSym(bowing));
    ASSERT_EQ(held.GetSign(SignSlot::Instrument), &bowing);
    EXPECT_FALSE(bowing.IsArcoShown());
    EXPECT_EQ(held.GetSign(SignSlot::BowDirection), &direction);
    // Now the holder has neither a word nor a sign left, and it goes too. The reference `bowing`
    // is dead from here on, which is why the later checks fetch the sign again.
    EXPECT_TRUE(held.DeleteSym(direction));
    EXPECT_EQ(held.GetSign(SignSlot::Instrument), nullptr) << "the last sign it held takes it away";
    // An up-bow on a bare note brings its holder along without the word. There is no word to hide
    // when such a holder is deleted, so it takes the up-bow with it and the note is left empty.
    ASSERT_TRUE(score.Apply(Cmd::UpBow, held));
    ASSERT_FALSE(static_cast<const Arco&>(*held.GetSign(SignSlot::Instrument)).IsArcoShown());
    EXPECT_TRUE(held.DeleteSym(*held.GetSign(SignSlot::Instrument)));
    EXPECT_TRUE(held.GetSigns().IsEmpty()) << "a sign without its word goes whole with all it holds";

    Nota& alone = score.Note(1, 1);
    ASSERT_TRUE(score.Apply(Cmd::Arco, alone));
    EXPECT_TRUE(alone.DeleteSym(*alone.GetSign(SignSlot::Instrument)));
    EXPECT_TRUE(alone.GetSigns().IsEmpty()) << "a word that holds nothing goes whole";

    Nota& plucked = score.Note(1, 2);
    // A pizzicato can hold a string number, but it does not split into word and holder as the Arco
    // does: deleting it takes both signs.
    ASSERT_TRUE(score.ApplyEach({Cmd::Pizzicato, Cmd::FirstString + 1}, plucked));
    ASSERT_NE(plucked.GetSign(SignSlot::StringNumber), nullptr);
    EXPECT_TRUE(plucked.DeleteSym(*plucked.GetSign(SignSlot::Instrument)));
    EXPECT_TRUE(plucked.GetSigns().IsEmpty()) << "a pizzicato takes its string number with it";
}

TEST(NoteFlag, IsStoredForTheValuesWithFlagsAndFollowsWhereTheNoteStands)
{
    // The constructor of an eighth leaves the flag off, and setting it is up to whoever makes the
    // note. Write does so for an eighth that stands alone, as the score below shows.
    NCroma fresh;
    EXPECT_FALSE(fresh.GetFlag()) << "a new note has none until its maker gives it";
    fresh.SetFlag(true);
    EXPECT_TRUE(fresh.GetFlag());
    // These four values have no flags, so SetFlag(true) must be ignored instead of stored.
    for (Kind value : {Kind::NBreve, Kind::NSemibreve, Kind::NMinima, Kind::NSemiminima}) {
        Nota note(value);
        note.SetFlag(true);
        EXPECT_FALSE(note.GetFlag()) << ToInt(value);
    }

    TestScore score;
    // Indices run through beams as if they were not there but count a chord as one figure: 0 is
    // the lone eighth, 2 to 4 are the beamed D5, E5 and the F5+A5 chord, and 5 is the G5 quarter.
    score.Write("C5/8 r/8 D5/16 E5/16 F5+A5/8 G5/4 A5/4");
    Nota& alone = score.Note(1, 0);
    Nota& quarter = score.Note(1, 5);
    EXPECT_TRUE(alone.GetFlag()) << "an eighth that stands alone";
    EXPECT_FALSE(quarter.GetFlag()) << "a quarter has none";
    ASSERT_TRUE(score.Figure(1, 2).GetContainer());
    Figura& group = *score.Figure(1, 2).GetContainer();
    ASSERT_EQ(group.GetMembers().GetCount(), 3);
    // Each member of the beam answers without a flag, the chord included, since an Accordo can be
    // treated as a Nota. The heads inside the chord are asked separately below.
    for (const Figura& member : group.GetMembers())
        EXPECT_FALSE(static_cast<const Nota&>(member).GetFlag()) << "the beam stands for them";
    const Figura& chord = *group.GetMembers().GetLast();
    ASSERT_EQ(chord.GetKind(), Kind::Accordo);
    for (const Figura& head : chord.GetMembers())
        EXPECT_FALSE(static_cast<const Nota&>(head).GetFlag()) << "the chord draws the stem of its heads";

    // The group hands the last member over to the caller, who owns it from then on. Removing the
    // chord leaves two notes, which still share a beam; the second removal leaves one, and that
    // one gets its flag back although it still stands in the group.
    std::unique_ptr<Figura> released = static_cast<GruppoNote&>(group).RemoveLastFigura();
    EXPECT_TRUE(static_cast<Nota&>(*released).GetFlag()) << "the beam gives a note it lets go its flags back";
    EXPECT_FALSE(static_cast<Nota&>(*group.GetMembers().GetFirst()).GetFlag());
    released = static_cast<GruppoNote&>(group).RemoveLastFigura();
    EXPECT_TRUE(static_cast<Nota&>(*group.GetMembers().GetFirst()).GetFlag()) << "a beam of one note draws none";

    // A change of value settles the flag by itself, in both directions, without a redraw.
    quarter.SetValue(Kind::NCroma);
    EXPECT_TRUE(quarter.GetFlag()) << "a quarter made an eighth";
    alone.SetValue(Kind::NSemiminima);
    EXPECT_FALSE(alone.GetFlag()) << "an eighth made a quarter";
}

TEST(NoteInspect, InABeamShowsTheNumbersOfTheBeamBeforeTheNoteDialog)
{
    // Stands in for the note dialog: it lists the notes it was opened for and answers true at
    // once. The list keeps the order of the calls, so the last check also shows that the beamed
    // note came first.
    struct NoteDialog : Inspector {
        std::vector<const Nota*> opened;
        bool RunEditNotesDlg(Nota& note) override
        {
            opened.push_back(&note);
            return true;
        }
    } dialog;
    // Installed before the score exists and kept for the whole test, so that both Inspect() calls
    // end in the list above.
    const Provide<Inspector> provided{dialog};
    TestScore score;
    // The first eighth must stand in a beam and the quarter at index 6 alone. Both are asserted
    // below, so a change in the automatic beaming shows itself there and not as a puzzling message
    // count.
    score.Write("C5/8 D5 E5 F5 G5 A5 B5/4");
    Nota& beamed = score.Note(1, 0);
    ASSERT_TRUE(beamed.GetContainer());
    const auto& group = static_cast<const GruppoNote&>(*beamed.GetContainer());
    EXPECT_TRUE(beamed.Inspect());
    ASSERT_EQ(score.prompts.messages.size(), 1U);
    // The expected text is built from the group's own getters, so it checks which values are shown
    // and in which order, not what they are. The prompt lists run in parallel: entry 0 of each
    // describes the same box.
    EXPECT_EQ(score.prompts.messages[0],
              Format("MEAN=%f\nMHL=%f\nDELTA=%f\nBEAMDIS=%f\nSTAFFNUMBER=%d", group.GetMean(), group.GetMiddle(),
                     group.GetDelta(), group.GetBeamDistance(), group.CountStaves()));
    EXPECT_EQ(score.prompts.captions[0], "Message");
    EXPECT_EQ(score.prompts.icons[0], Icon::Information) << "an information box";
    EXPECT_TRUE(score.prompts.alone[0]) << "centred as every information box";
    Nota& alone = score.Note(1, 6);
    ASSERT_FALSE(alone.GetContainer());
    EXPECT_TRUE(alone.Inspect());
    EXPECT_EQ(score.prompts.messages.size(), 1U) << "a note alone opens only its dialog";
    EXPECT_THAT(dialog.opened, ElementsAre(&beamed, &alone));
}

TEST(NoteApi, ClearStemTakesAnyStemAwayAndShiftXMovesTheHeadInTheWindowShown)
{
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    ASSERT_NE(note.GetStemLength(), 0);
    note.ClearStem();
    EXPECT_EQ(note.GetStemLength(), 0);
    // A copy of the position, taken before the shifts. Both shifts start from the place at the
    // time: 8 and then -3 end 5 to the right of the start.
    const GPoint at = note.GetPos();
    note.ShiftX(8);
    EXPECT_EQ(note.GetPos(), (at + GPoint{8, 0}));
    note.ShiftX(-3);
    EXPECT_EQ(note.GetPos(), (at + GPoint{5, 0}));
}

/// What of `figure` the command addresses, with the path of `by` and the kind of an articulation.
DrawObject* FindAttachedFor(Figura& figure, Cmd id, const Figura& by, Kind kind = Kind::None)
{
    // The kind goes into kArgKind, which tells one articulation from another; the other calls in
    // these tests leave it at None. Path1 is the path of `by`, so that a chord can tell which of
    // its notes is meant.
    EditCommand command = MakeCommand(id, {{kArgKind, ToInt(kind)}});
    command.Path1 = by.GetPath();
    return figure.GetAttachedFor(command);
}

TEST(AttachedFor, IsTheSignThatACommandAddressesOrNothing)
{
    TestScore score;
    score.Write("C5/4 r/4 C5+E5/2");
    Nota& note = score.Note(1, 0);
    // Gives the note one sign for each way of matching tried below: an accidental, an
    // articulation, a fermata, a fingering and an ornament.
    ASSERT_TRUE(score.ApplyEach({Cmd::Sharp, Cmd::Staccato, Cmd::FirstFermata, Cmd::FirstFinger, Cmd::Trill}, note));
    // Answers Kind::None when nothing is found, so that a missing sign can be compared like any
    // other kind.
    const auto kindFor = [&](Cmd id, Kind kind = Kind::None) {
        const DrawObject* found = FindAttachedFor(note, id, note, kind);
        return found ? found->GetKind() : Kind::None;
    };
    // Accidentals are matched by kind, so a flat command does not find the sharp. Fermata,
    // fingering and ornament are matched by slot: LowerMordent finds the trill, because that is
    // the ornament standing where the mordent would go.
    EXPECT_EQ(kindFor(Cmd::Sharp), Kind::Diesis);
    EXPECT_EQ(kindFor(Cmd::Flat), Kind::None) << "the note has no flat";
    EXPECT_EQ(kindFor(Cmd::Staccato, Kind::Staccato), Kind::Staccato);
    EXPECT_EQ(kindFor(Cmd::Tenuto, Kind::Tenuto), Kind::None);
    EXPECT_EQ(kindFor(Cmd::FirstFermata + 1), Kind::Corona) << "any fermata command, whatever its type";
    EXPECT_EQ(kindFor(Cmd::LastFinger), Kind::Diteggiato);
    EXPECT_EQ(kindFor(Cmd::LowerMordent), Kind::Trillo) << "the ornament, whatever it is";
    EXPECT_EQ(kindFor(Cmd::Glasses), Kind::None);
    EXPECT_EQ(kindFor(Cmd::Timpani), Kind::None) << "only a rest has a timpani sign";
    EXPECT_EQ(kindFor(Cmd::Delete), Kind::None);
    // A size command addresses the note itself, not one of its signs.
    EXPECT_EQ(FindAttachedFor(note, Cmd::MakeNormal, note), &note);

    Figura& rest = score.Figure(1, 1);
    // A timpani sign takes its text with the command. The same id that found nothing on the note
    // finds the sign on the rest.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Timpani, {}, "G-D"), rest));
    ASSERT_NE(FindAttachedFor(rest, Cmd::Timpani, rest), nullptr);
    EXPECT_EQ(FindAttachedFor(rest, Cmd::Timpani, rest)->GetKind(), Kind::Timpano);

    // The path decides within a chord: with a sharp on the top note alone, the same command finds
    // it by the top note's path and nothing by the lowest note's. The arpeggio belongs to the
    // chord and is found by the chord's own path.
    auto& chord = static_cast<Accordo&>(score.Figure(1, 2));
    Nota& top = chord.GetLastNota();
    ASSERT_TRUE(score.Apply(Cmd::Sharp, top));
    ASSERT_TRUE(score.Apply(Cmd::Arpeggio, chord));
    ASSERT_NE(FindAttachedFor(chord, Cmd::Sharp, top), nullptr);
    EXPECT_EQ(FindAttachedFor(chord, Cmd::Sharp, top)->GetKind(), Kind::Diesis);
    EXPECT_EQ(FindAttachedFor(chord, Cmd::Sharp, chord.GetFirstNota()), nullptr) << "of the note the path names";
    ASSERT_NE(FindAttachedFor(chord, Cmd::Arpeggio, chord), nullptr);
    EXPECT_EQ(FindAttachedFor(chord, Cmd::Arpeggio, chord)->GetKind(), Kind::Arpeggio);
    EXPECT_EQ(FindAttachedFor(chord, Cmd::MakeNormal, top), &top);
}

TEST(NoteExtents, ReachPastTheFlagsAndBesideTheHeadByTheNoteStandingAloneOrBeamed)
{
    TestScore score;
    // Rests fill the first measure and leave the sixteenth with its flags; the second measure has
    // eighths alone, which are beamed by themselves.
    score.Write("A4/16 r/16 r/8 r/4 r/2 | C5/8 D5 E5 F5 G5 A5 B5 C6");
    // Only one note inside the beam is made small, which gives a normal and a cue-size member of
    // the same beam to compare.
    score.Apply(Cmd::MakeSmall, score.Note(2, 1));
    score.editor.Redraw();
    struct Case {
        Nota& note;
        int beyondStem;
        int right;
    };
    // A lone sixteenth reaches 6 past its stem, the pitch of its second flag, and 11 to the right
    // for the flags. A beamed note reaches 5 past the stem and stays as narrow as its head: 3, or
    // 1 at cue size.
    for (const auto& [note, beyondStem, right] :
         {Case{score.Note(1, 0), 6, 11}, Case{score.Note(2, 0), 5, 3}, Case{score.Note(2, 1), 5, 1}}) {
        const Extents& extents = note.GetBaseExtents();
        const int stem = note.GetStemLength();
        // The stem's sign picks the side to measure, so the check holds for stems up and down.
        EXPECT_EQ(stem > 0 ? extents.up : extents.down, std::abs(stem) + beyondStem) << ToInt(note.GetKind());
        EXPECT_EQ(extents.right, right) << ToInt(note.GetKind()) << (note.IsSmall() ? " small" : "");
    }
}

TEST(NoteExtents, PlacedOnAStaffTakeTheBoxOfTheirHeadStemAndFlags)
{
    TestScore score;
    NCroma eighth;
    eighth.SetFlag(true);
    eighth.SetStemLength(20);
    eighth.SetStaffStep(2);
    // The point given counts as step 0: step 2 at 3 units a step raises y from 10 to 16. SetPos
    // also measures the note, so its box is ready without a layout: the single flag ends at the
    // stem's tip, 20 up, and reaches 11 to the right.
    eighth.SetPos(nullptr, GPoint{10, 10});
    EXPECT_EQ(eighth.GetPos(), (GPoint{10, 16})) << "raised by two steps";
    const Extents& base = eighth.GetBaseExtents();
    EXPECT_EQ(std::tie(base.up, base.down, base.left, base.right), std::make_tuple(20, 3, 4, 11));
    const Extents current = eighth.GetExtents();
    EXPECT_EQ(std::tie(current.up, current.right), std::tie(base.up, base.right));
}

TEST(NoteExtents, ReachPastTheStemByTheFlagsOfTheirValueAndSize)
{
    TestScore score;
    // Expected boxes follow from the stem. The first flag ends at the tip and each further one
    // adds 6, or 4 at cue size: a thirty-second with a stem of 20 reaches 20 + 2 * 6 = 32, a small
    // one with 10 reaches 18. With its flag off, such a value adds 5 instead; a quarter or half
    // adds nothing. A stem up with flags widens the right side to 11, or 6 when small; a stem down
    // does not.
    struct Case {
        std::unique_ptr<Nota> note;
        bool small;
        bool flag;
        int stem;
        Extents extents;
    };
    // Without a head glyph yet, a head is 3 up and down, 4 to the left and 3 to the right, at cue size 1, 2, 2, 1.
    Case cases[] = {
        {std::make_unique<NCroma>(), false, true, 20, {20, 3, 4, 11}},
        {std::make_unique<NCroma>(), true, true, 10, {10, 2, 2, 6}},
        {std::make_unique<NCroma>(), false, false, 20, {25, 3, 4, 3}},
        {std::make_unique<NSemicroma>(), false, true, 20, {26, 3, 4, 11}},
        {std::make_unique<NSemicroma>(), false, true, -20, {3, 26, 4, 3}},
        {std::make_unique<NSemicroma>(), true, true, -10, {1, 14, 2, 1}},
        {std::make_unique<NBiscroma>(), false, true, 20, {32, 3, 4, 11}},
        {std::make_unique<NBiscroma>(), true, true, 10, {18, 2, 2, 6}},
        {std::make_unique<NSemibiscroma>(), false, true, -20, {3, 38, 4, 3}},
        {std::make_unique<NSemibiscroma>(), true, true, 10, {22, 2, 2, 6}},
        {std::make_unique<NFusa>(), false, true, 20, {44, 3, 4, 11}},
        {std::make_unique<NFusa>(), true, false, -10, {1, 15, 2, 1}},
        {std::make_unique<NSemiminima>(), false, false, -20, {3, 20, 4, 3}},
        {std::make_unique<NMinima>(), true, false, 10, {10, 2, 2, 1}},
    };
    for (Case& c : cases) {
        // Size, flag and stem are set first because UpdateStemExtents, called last, works the box
        // out from all three.
        c.note->SetSmall(c.small);
        c.note->SetFlag(c.flag);
        c.note->SetStemLength(c.stem);
        c.note->UpdateStemExtents();
        const Extents& base = c.note->GetBaseExtents();
        EXPECT_EQ(std::tie(base.up, base.down, base.left, base.right),
                  std::tie(c.extents.up, c.extents.down, c.extents.left, c.extents.right))
            << ToInt(c.note->GetKind()) << (c.small ? " small" : "") << (c.flag ? " flagged" : "") << " stem "
            << c.stem;
    }
}

TEST(NoteExtents, OfAWholeNoteMeasureOnlyItsRightSideOnTheHead)
{
    TestScore score;
    score.Write("C5/1 | D5/1 | G4+A4/1");
    score.Apply(Cmd::MakeSmall, score.Note(2, 0));
    score.editor.Redraw();
    const GlyphMetrics& head = GetMetrics(glyph::kWholeHead);
    struct Case {
        const Figura& note;
        Extents extents;
    };
    // Alone, just the right side comes from the glyph and the other three keep the fixed 3, 3 and
    // 4; at cue size the right side is 2. As a head in a chord the note takes all four sides from
    // the glyph.
    for (const auto& [note, extents] :
         {Case{score.Note(1, 0), {3, 3, 4, head.right}}, Case{score.Note(2, 0), {3, 3, 4, 2}},
          Case{*score.Figure(3, 0).GetMembers().GetFirst(), {head.up, head.down, head.left, head.right}}}) {
        const Extents& base = note.GetBaseExtents();
        EXPECT_EQ(std::tie(base.up, base.down, base.left, base.right),
                  std::tie(extents.up, extents.down, extents.left, extents.right))
            << (note.IsSmall()        ? "small"
                : note.GetContainer() ? "in a chord"
                                      : "alone");
    }
}

TEST(NoteSize, ChangesOnlyWhereItCanAndGivesTheStemItsLength)
{
    TestScore score;
    // A quarter, a 128th and an unbeamed eighth, then a measure of beamed eighths: each refusal
    // below needs its own kind of note.
    score.Write("C5/4 D5/128 E5/8 | C5/8 D5 E5 F5 G5 A5 B5 C6");

    Nota& quarter = score.Note(1, 0);
    // Compared without its sign, since the rules choose the direction. It must exceed 10, or the
    // shortening to 10 further down would prove nothing.
    const int stem = std::abs(quarter.GetStemLength());
    ASSERT_GT(stem, 10);
    // Becoming small turns the quarter into a grace note: its status is Graced, its duration 0 and
    // its stem 10. MakeNormal restores size and duration and takes the direction of the new stem
    // from kArgSide.
    ASSERT_TRUE(score.Apply(Cmd::MakeSmall, quarter));
    EXPECT_TRUE(quarter.IsSmall());
    EXPECT_EQ(quarter.GetStatus(), FigureStatus::Graced);
    EXPECT_EQ(quarter.GetDuration(), 0);
    EXPECT_EQ(std::abs(quarter.GetStemLength()), 10) << "a grace note has a short stem";
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::MakeNormal, {{kArgSide, static_cast<int>(Side::Above)}}), quarter));
    EXPECT_FALSE(quarter.IsSmall());
    EXPECT_EQ(quarter.GetDuration(), 0.25F);
    EXPECT_GT(quarter.GetStemLength(), 10) << "upwards, as long as the rules say";
    EXPECT_FALSE(score.Apply(Cmd::MakeNormal, quarter)) << "already of normal size";
    ASSERT_TRUE(score.Apply(Cmd::MakeSmall, quarter));
    // A side that is neither above nor below still restores the size but gives the stem no new
    // length, so the short 10 of the grace note remains.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::MakeNormal, {{kArgSide, 5}}), quarter));
    EXPECT_FALSE(quarter.IsSmall());
    EXPECT_EQ(quarter.GetStemLength(), 10) << "a mode of no name keeps the stem";
    EXPECT_FALSE(score.Apply(Cmd::Acciaccatura, quarter)) << "only an eighth note takes the slash";

    Nota& shortest = score.Note(1, 1);
    ASSERT_TRUE(score.Apply(Cmd::MakeSmall, shortest));
    EXPECT_FALSE(score.Apply(Cmd::MakeNormal, shortest)) << "a 128th stays a grace note";
    EXPECT_TRUE(shortest.IsSmall());

    Nota& beamed = score.Note(2, 0);
    ASSERT_TRUE(beamed.GetContainer());
    // A slash crosses a flag, and a beamed note has none. The two checks that follow make sure
    // that the refused command did not shrink the note first.
    EXPECT_FALSE(score.Apply(Cmd::Acciaccatura, beamed)) << "a note of a beam has no flag to slash";
    EXPECT_FALSE(beamed.IsSmall());
    EXPECT_FALSE(beamed.IsAcciaccatura());

    Nota& eighth = score.Note(1, 2);
    ASSERT_TRUE(score.Apply(Cmd::Acciaccatura, eighth));
    EXPECT_TRUE(eighth.IsSmall());
    EXPECT_TRUE(eighth.IsAcciaccatura());
    EXPECT_EQ(eighth.GetDuration(), 0);
    EXPECT_FALSE(score.Apply(Cmd::Acciaccatura, eighth));
    // Sets the size without the command: the note is slashed but no longer small. MakeNormal then
    // refuses, as for any note of normal size, and must not remove the slash on the way. Setting
    // it small again lets the next MakeNormal go through.
    eighth.SetSmall(false);
    EXPECT_FALSE(score.Apply(Cmd::MakeNormal, eighth));
    EXPECT_TRUE(eighth.IsAcciaccatura()) << "a refused command changes nothing";
    eighth.SetSmall(true);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::MakeNormal, {{kArgSide, 1}}), eighth));
    EXPECT_FALSE(eighth.IsAcciaccatura()) << "the slash goes with the small size";
    EXPECT_EQ(eighth.GetDuration(), 0.125F);
}

TEST(NoteSize, AGraceNoteKeepsTheSideOfItsStemOrItsLackOfOne)
{
    TestScore score;
    score.Write("C5/4 D5/8 r/8 r/2");
    // The quarter at index 0 takes MakeSmall and the eighth at index 1 takes the slash, which
    // needs a flag.
    for (const Cmd grace : {Cmd::MakeSmall, Cmd::Acciaccatura}) {
        Nota& note = score.Note(1, grace == Cmd::MakeSmall ? 0 : 1);
        ASSERT_TRUE(note.GetFlag() || grace == Cmd::MakeSmall);
        // A note may stand without a stem. Turning it into a grace note must not give it one, so 0
        // stays 0, while 20 becomes 10 and -20 becomes -10. Between the three rounds MakeNormal
        // brings the note back, since a note already small would refuse the command.
        note.ClearStem();
        ASSERT_TRUE(score.Apply(grace, note)) << static_cast<int>(grace);
        EXPECT_EQ(note.GetStemLength(), 0) << static_cast<int>(grace);
        EXPECT_TRUE(note.IsSmall());
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::MakeNormal, {{kArgSide, static_cast<int>(Side::Above)}}), note));
        note.SetStemLength(20);
        ASSERT_TRUE(score.Apply(grace, note));
        EXPECT_EQ(note.GetStemLength(), 10) << static_cast<int>(grace);
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::MakeNormal, {{kArgSide, static_cast<int>(Side::Above)}}), note));
        note.SetStemLength(-20);
        ASSERT_TRUE(score.Apply(grace, note));
        EXPECT_EQ(note.GetStemLength(), -10) << static_cast<int>(grace);
    }
}

TEST(NoteSize, BackToNormalIsRefusedOnlyToANoteThatABeamJoinsToOthers)
{
    TestScore score;
    score.Write("C5/8 D5/8 r/4 r/2");
    auto& group = static_cast<GruppoNote&>(*score.Figure(1, 0).GetContainer());
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    Nota& first = score.Note(1, 0);
    // Making a beamed note small is allowed; the way back is refused as long as the beam has taken
    // its flag.
    ASSERT_TRUE(score.Apply(Cmd::MakeSmall, first));
    EXPECT_FALSE(score.Apply(Cmd::MakeNormal, first)) << "beamed, without a flag";
    EXPECT_TRUE(first.IsSmall());
    // Once the other note has left, the remaining one gets its flag back although it still stands
    // in the group, and with the flag MakeNormal goes through.
    const std::unique_ptr<Figura> last = group.RemoveLastFigura();
    ASSERT_TRUE(first.GetFlag()) << "the only note of its group";
    EXPECT_TRUE(score.Apply(MakeCommand(Cmd::MakeNormal, {{kArgSide, 1}}), first));
    EXPECT_FALSE(first.IsSmall());
}

TEST(NoteSize, BackToNormalShowsHowTheRulesGiveTheNewStemWhileTheyAreDebugged)
{
    RuleTraces debugger;
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    ASSERT_TRUE(score.Apply(Cmd::MakeSmall, note));
    // The option is on for the one command alone, so that the writing and MakeSmall before it
    // leave no labels. Afterwards the note must not be marked as traced, or the next layout would
    // show its rules again.
    Options().RuskaInsertionDebug = true;
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::MakeNormal, {{kArgSide, static_cast<int>(Side::Below)}}), note));
    Options().RuskaInsertionDebug = false;
    EXPECT_THAT(debugger.labels, testing::Contains("STEM LENGTH"));
    EXPECT_FALSE(note.IsTraced()) << "asked once";
}

TEST(NoteCommands, AddAccidentalsUpToTwoAndReplaceOrnamentsOfAnyKind)
{
    TestScore score;
    score.Write("C5/4 D5/4");
    Nota& note = score.Note(1, 0);
    // At most two accidentals, no two of one kind, and the newer one last in the list. A third is
    // refused even though its kind is new.
    ASSERT_TRUE(score.Apply(Cmd::Sharp, note));
    EXPECT_FALSE(score.Apply(Cmd::Sharp, note)) << "one of that kind already";
    ASSERT_TRUE(score.Apply(Cmd::Flat, note));
    const auto accidentals = note.GetSigns(SignSlot::Accidental);
    ASSERT_EQ(accidentals.size(), 2U);
    EXPECT_EQ(accidentals.back()->GetKind(), Kind::Bemolle);
    EXPECT_EQ(accidentals.back()->GetOwner(), &note);
    EXPECT_FALSE(score.Apply(Cmd::Natural, note)) << "a third";

    // Looks the sign up on every call, because replacing an ornament may put a new object in the
    // slot and a kept pointer would then be stale.
    const auto ornament = [&]() { return static_cast<const Abbellimento*>(note.GetSign(SignSlot::Ornament)); };
    // The double and the single mordent share one kind and differ in GetNumber(), 1 and 0. Asking
    // for the single form therefore changes the ornament instead of being refused as a repetition.
    ASSERT_TRUE(score.Apply(Cmd::DoubleUpperMordent, note));
    EXPECT_EQ(ornament()->GetKind(), Kind::MSuperiore);
    EXPECT_EQ(ornament()->GetNumber(), 1) << "double";
    ASSERT_TRUE(score.Apply(Cmd::UpperMordent, note));
    EXPECT_EQ(ornament()->GetNumber(), 0) << "single";

    // For a tremolo, kArgSide carries the number of strokes, and GetNumber() answers it. The same
    // number twice is refused, another number goes through.
    const auto tremolo = [](int strokes) { return MakeCommand(Cmd::Tremolo, {{kArgSide, strokes}}); };
    ASSERT_TRUE(score.Apply(tremolo(3), note)) << "takes the place of the mordent";
    EXPECT_EQ(ornament()->GetKind(), Kind::Tremolo);
    EXPECT_FALSE(score.Apply(tremolo(3), note)) << "the same strokes";
    ASSERT_TRUE(score.Apply(tremolo(2), note));
    EXPECT_EQ(ornament()->GetNumber(), 2);

    Nota& pedalled = score.Note(1, 1);
    // Pedal, bowing and pizzicato compete for the one Instrument slot. A string number is refused
    // beside a pedal, whereas the up-bow brings its own Arco and pushes the pedal out. The
    // pizzicato then removes the Arco together with the up-bow it held, and takes side 0, below.
    ASSERT_TRUE(score.Apply(Cmd::PedalDown, pedalled));
    EXPECT_FALSE(score.Apply(Cmd::FirstString + 1, pedalled)) << "a string number goes with no pedal";
    const auto instrument = [&]() { return pedalled.GetSign(SignSlot::Instrument)->GetKind(); };
    ASSERT_TRUE(score.Apply(Cmd::UpBow, pedalled)) << "a bowing sign takes the pedal's place";
    EXPECT_EQ(instrument(), Kind::Arco);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Pizzicato, {{kArgSide, 0}}), pedalled));
    EXPECT_EQ(instrument(), Kind::Pizzicato) << "in place of the bowing";
    EXPECT_FALSE(pedalled.GetSign(SignSlot::Instrument)->IsAbove());
    EXPECT_FALSE(pedalled.GetSign(SignSlot::BowDirection)) << "the up-bow went with its bowing";
    EXPECT_FALSE(score.Apply(Cmd::Pizzicato, pedalled)) << "a second pizzicato";

    // Codes that a note does not handle answer Unknown, which is distinct from Refused: the
    // command was not the note's at all. SymCommand is called directly here because score.Apply
    // answers just true or false.
    for (const int code : {246, 250, 283, 284, 285, 286, 287}) {
        EditCommand other = MakeCommand(static_cast<Cmd>(code));
        EXPECT_EQ(note.SymCommand(other), CommandResult::Unknown) << code;
    }
}

TEST(NoteCommands, EachCodeMakesItsSignOnTheSideItNamesAndWritesItIntoTheCommand)
{
    struct Row {
        int code;
        int kind;
        bool placed;
    };
    // Each row gives a command code, the number of the kind it must make, and whether the sign
    // follows the side asked for. Some codes share a kind, for example 243 and 244, or 251 and
    // 252.
    constexpr Row kRows[] = {
        {230, 12, false}, {231, 13, false},  {232, 14, false},  {233, 15, false}, {234, 16, false}, {235, 17, false},
        {236, 18, false}, {237, 168, false}, {238, 169, false}, {239, 10, false}, {240, 11, false}, {241, 114, false},
        {242, 113, true}, {243, 121, false}, {244, 121, false}, {245, 120, true}, {247, 170, true}, {248, 171, true},
        {249, 119, true}, {251, 117, true},  {252, 117, true},  {253, 116, true}, {254, 116, true}, {259, 99, true},
        {264, 99, true},  {265, 92, true},   {266, 97, true},   {267, 95, true},  {268, 94, true},  {269, 93, true},
        {270, 96, true},  {271, 91, true},   {273, 106, true},  {274, 107, true}, {275, 108, true}, {276, 102, true},
        {277, 103, true}, {278, 104, true},  {279, 110, true},  {280, 111, true}, {282, 128, true},
    };
    for (const Row& row : kRows) {
        // Both sides are tried, on a fresh note each time; 0 puts the sign below and 1 above. Rows
        // with `placed` false are made either way, but their side is not compared.
        for (const int side : {0, 1}) {
            TestScore score;
            score.Write("C5/4");
            Nota& note = score.Note(1, 0);
            // Kept in a variable because SymCommand takes the command by reference and writes the
            // kind it made into kArgKind. A log of the command can then name the sign.
            EditCommand command =
                MakeCommand(static_cast<Cmd>(row.code), {{kArgSide, side}, {kArgColor, static_cast<int>(Color::Blue)}});
            ASSERT_EQ(note.SymCommand(command), CommandResult::Done) << row.code;
            EXPECT_EQ(command.ArgV[kArgKind], row.kind) << row.code << " logs the sign it made";
            // Searched by kind and not by slot, so the table needs no slot column and a sign of
            // the wrong kind counts as missing.
            const auto made = std::ranges::find_if(
                note.GetSigns(), [&](const Indicazione& sign) { return ToInt(sign.GetKind()) == row.kind; });
            ASSERT_NE(made, note.GetSigns().end()) << row.code;
            EXPECT_EQ(made->GetColor(), Color::Blue) << row.code;
            EXPECT_EQ(made->GetOwner(), &note) << row.code;
            if (row.placed) {
                EXPECT_EQ(made->IsAbove(), side == 1) << row.code;
            }
        }
    }
}

TEST(NoteCommands, StemStrokesAreLoggedAsTheirCommandCameWithItsCount)
{
    // Keeps a copy of each command reported to the action log. The Provide member installs it for
    // the lifetime of `log`, which is declared before the score and so is in place before anything
    // is applied.
    struct Log : ActionLog {
        std::vector<EditCommand> commands;
        Provide<ActionLog> provided{*this};
        void NotifyCommand(const EditCommand& command) override { commands.push_back(command); }
    } log;
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    // The count of strokes travels in kArgSide. The arguments must be logged exactly as they came,
    // with no kind written into them; a blue colour is sent along to show that the strokes take
    // the foreground colour regardless.
    const EditCommand strokes =
        MakeCommand(Cmd::StemStrokes, {{kArgSide, 3}, {kArgColor, static_cast<int>(Color::Blue)}});
    ASSERT_TRUE(score.Apply(strokes, note));
    ASSERT_FALSE(log.commands.empty());
    EXPECT_EQ(log.commands.back().ArgV, strokes.ArgV) << "a replay of the log gives the same three strokes";
    EXPECT_EQ(note.GetSign(SignSlot::StemStrokes)->GetColor(), kForeColor);
}

TEST(NoteLogEntry, NamesTheFigureThatALogReinsertsItAfter)
{
    TestScore score;
    score.Write("G4+B4/4 C5/8 D5/8 r/2");
    Figura& chord = score.Figure(1, 0);
    const Figura& upper = *chord.GetMembers().GetLast();
    const Figura& lower = *chord.GetMembers().GetFirst();
    // For a head in a chord, the path goes chord first, then note, and kArgInto with
    // kArgChordNumber says that the note belongs back in that chord. With two heads the reference
    // is the other head. Layers are logged counting from 1.
    EditCommand entry;
    upper.FillLogEntry(entry);
    EXPECT_EQ(entry.Path1.figure[0], chord.GetSeqNumber());
    EXPECT_EQ(entry.Path1.figure[1], upper.GetSeqNumber());
    EXPECT_EQ(entry.ArgV[kArgInto], 1);
    EXPECT_EQ(entry.ArgV[kArgChordNumber], chord.GetSeqNumber());
    EXPECT_EQ(entry.ArgV[kArgReference], lower.GetSeqNumber()) << "the other note of the chord";
    EXPECT_EQ(entry.ArgV[kArgAtStart], 0);
    EXPECT_EQ(entry.ArgV[kArgLayer], 1);
    EXPECT_EQ(entry.ArgV[kArgKind], ToInt(upper.GetKind()));

    const Nota& first = score.Note(1, 1);
    const Nota& second = score.Note(1, 2);
    ASSERT_TRUE(first.GetContainer() && first.GetContainer()->GetKind() == Kind::GruppoNote);
    // In a beam the path names the group and then the note. The first member has nothing before it
    // inside the group, so it refers to the figure in front of the group; the second refers to the
    // first.
    EditCommand beamed;
    first.FillLogEntry(beamed);
    EXPECT_EQ(beamed.Path1.figure[0], first.GetContainer()->GetSeqNumber());
    EXPECT_EQ(beamed.Path1.figure[1], first.GetSeqNumber());
    EXPECT_EQ(beamed.ArgV[kArgReference], chord.GetSeqNumber()) << "the figure before the group";
    EXPECT_EQ(beamed.ArgV[kArgInto], 0);
    second.FillLogEntry(beamed);
    EXPECT_EQ(beamed.ArgV[kArgReference], first.GetSeqNumber()) << "the member before it";

    // Filled twice: the entry of a chord's head leaves kArgInto and a reference behind, and the
    // entry of the chord must overwrite that reference. As the first figure of its layer the chord
    // has none, so kArgReference is 0 and kArgAtStart is 1.
    EditCommand opening;
    lower.FillLogEntry(opening);
    chord.FillLogEntry(opening);
    EXPECT_EQ(opening.ArgV[kArgAtStart], 1) << "nothing before it in the layer";
    EXPECT_EQ(opening.ArgV[kArgReference], 0);
}

TEST(NoteLogEntry, NamesANoteOfAChordInABeamByGroupChordAndNoteAndWritesWhereItStands)
{
    TestScore score(2);
    // The beam holds a pair and a triad, so that heads lie three levels deep. The second line of
    // music goes to another layer on the lower staff and supplies the note for the deletion entry.
    score.Write("C5/8 G4+B4/8 G4+B4+D5/8 E5/8 r/2");
    score.Write("C4/4 r/4 r/2", {.layer = 1, .staff = 1});
    const Figura& pair = score.Figure(1, 1);
    const Figura& triad = score.Figure(1, 2);
    ASSERT_TRUE(pair.GetContainer() && pair.GetContainer()->GetKind() == Kind::GruppoNote);
    ASSERT_EQ(triad.GetMembers().GetCount(), 3);
    const auto member = [](const Figura& chord, int index) -> const Figura& {
        return *chord.GetMembers().GetAt(index);
    };
    struct Case {
        const Figura* note;
        int reference;  ///< the other note of a pair, the chord itself when it has more
    };
    // In a pair the reference is the other head. In a triad, where more than one other head
    // remains, it is the chord itself, for the lowest head as for the highest.
    for (const Case& one :
         {Case{&member(pair, 0), member(pair, 1).GetSeqNumber()},
          Case{&member(pair, 1), member(pair, 0).GetSeqNumber()}, Case{&member(triad, 0), triad.GetSeqNumber()},
          Case{&member(triad, 2), triad.GetSeqNumber()}}) {
        const Figura& chord = *one.note->GetContainer();
        EditCommand entry;
        one.note->FillLogEntry(entry);
        // The three places of Path1.figure are all used here: group, chord and note, from the
        // outside in.
        EXPECT_EQ(entry.Path1.figure[0], chord.GetContainer()->GetSeqNumber()) << "the group";
        EXPECT_EQ(entry.Path1.figure[1], chord.GetSeqNumber());
        EXPECT_EQ(entry.Path1.figure[2], one.note->GetSeqNumber());
        EXPECT_EQ(entry.ArgV[kArgInto], 1);
        EXPECT_EQ(entry.ArgV[kArgChordNumber], chord.GetSeqNumber());
        EXPECT_EQ(entry.ArgV[kArgReference], one.reference) << one.note->GetSeqNumber();
        EXPECT_EQ(entry.ArgV[kArgAtStart], 0);
    }

    // The third argument is the layer counted from 0, and the log counts it from 1, hence the 2
    // below. The staff is logged as it is, counted from 0.
    Nota& low = score.Note(1, 0, 1);
    low.SetHeadKind(HeadKind::AlphanumSquare);
    low.SetColor(Color::Blue);
    EditCommand deletion = MakeCommand(Cmd::Delete);
    low.FillLogEntry(deletion);
    EXPECT_EQ(deletion.Path1.layer, 2);
    EXPECT_EQ(deletion.ArgV[kArgLayer], 2);
    EXPECT_EQ(deletion.Path1.staffPosition, 1);
    EXPECT_EQ(deletion.ArgV[kArgStaff], 1);
    EXPECT_EQ(deletion.Path1.symbol, ToInt(Kind::NSemiminima)) << "a deletion names what it deleted";
    // A step is split into its size and a flag for its sign, so that -2 is logged as 2 with 0. The
    // stem is reduced to a flag as well, 1 for upwards and 0 otherwise.
    EXPECT_EQ(deletion.ArgV[kArgStep], std::abs(low.GetStaffStep()));
    EXPECT_EQ(deletion.ArgV[kArgStepIsPositive], low.GetStaffStep() > 0);
    EXPECT_EQ(deletion.ArgV[kArgStemMode], low.GetStemLength() > 0);
    EXPECT_EQ(deletion.ArgV[kArgHeadKind], static_cast<int>(HeadKind::AlphanumSquare));
    EXPECT_EQ(deletion.ArgV[kArgColor], static_cast<int>(Color::Blue));
    EXPECT_EQ(deletion.ArgV[kArgSequenceNumber], low.GetSeqNumber());
    EXPECT_EQ(deletion.ArgV[kArgStatus], static_cast<int>(FigureStatus::Normal));
    // With Staccato in place of Delete the symbol stays 0: it is filled in when a log must know
    // what was taken away.
    EditCommand other = MakeCommand(Cmd::Staccato);
    low.FillLogEntry(other);
    EXPECT_EQ(other.Path1.symbol, 0);
}

TEST(NoteLogEntry, OfTheOnlyNoteOfAChordNamesItInTheChordsPlace)
{
    TestScore score;
    score.Write("C5/4 G4+B4/4 C5/8 G4+B4/8 r/4");
    // Index 1 is a quarter chord in the layer; index 3 is an eighth chord after another eighth,
    // the case for a chord inside a beamed group.
    for (const int index : {1, 3}) {
        auto& chord = static_cast<Accordo&>(score.Figure(1, index));
        ASSERT_EQ(chord.GetKind(), Kind::Accordo);
        // RemoveNota leaves a chord with a single head standing in its place. Such a head is
        // logged as if it were the figure itself, with kArgInto and the chord number at 0.
        ASSERT_TRUE(chord.RemoveNota(*chord.GetMembers().GetLast()));
        const Figura& note = *chord.GetMembers().GetFirst();
        EditCommand entry;
        note.FillLogEntry(entry);
        const SelectionPath place = chord.GetPath();
        EXPECT_EQ(entry.Path1.level, place.level) << index;
        // Turns the chord's level into an index of Path1.figure: 0 for a chord in the layer, 1 for
        // one in a group. The head takes the chord's own place there and the next place stays 0.
        const auto at = static_cast<std::size_t>(place.level - kLayerTopLevel);
        EXPECT_EQ(entry.Path1.figure[at], note.GetSeqNumber()) << index;
        if (at > 0) {
            EXPECT_EQ(entry.Path1.figure[0], chord.GetContainer()->GetSeqNumber()) << "the group";
        }
        EXPECT_EQ(entry.Path1.figure[at + 1], 0) << index;
        EXPECT_EQ(entry.ArgV[kArgInto], 0) << index;
        EXPECT_EQ(entry.ArgV[kArgChordNumber], 0) << index;
        EXPECT_EQ(entry.ArgV[kArgReference], score.Figure(1, index - 1).GetSeqNumber()) << index;
    }
}

TEST(NoteLogEntry, ListsTheAttachedSignsInTheOrderThatALogGivesThemBack)
{
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    // The signs are applied in an order unlike the one expected below, which shows that logging
    // follows an order of its own.
    for (const Cmd command :
         {Cmd::Staccato, Cmd::Tenuto, Cmd::MuteOnText, Cmd::FirstFinger + 2, Cmd::Flat, Cmd::Natural, Cmd::Trill,
          Cmd::StemStrokes, Cmd::UpBow, Cmd::Arco, Cmd::FirstString + 1, Cmd::FirstFermata, Cmd::FirstDynamic + 3,
          Cmd::HarmonicStrings, Cmd::BowTip, Cmd::Bridge, Cmd::Glasses, Cmd::OneDot})
        ASSERT_TRUE(score.Apply(MakeCommand(command, {{kArgSide, 1}}), note)) << static_cast<int>(command);
    // These three are sent apart from the loop because each carries a text of its own.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::GenericText, {}, "dolce"), note));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Annotation, {}, "note"), note));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::ChordDiagram, {{kArgSide, 1}}, "Bb x13331 25 1 713141"), note));
    std::vector<Kind> logged;
    note.LogAttached([&](const DrawObject& symbol) { logged.push_back(symbol.GetKind()); });
    // The annotation comes first, and string number, bow direction, bow part and bow position come
    // before the Arco that holds them. Articulations follow the accidentals, harmonic and
    // fingering.
    EXPECT_THAT(logged,
                ElementsAre(Kind::Annotazione, Kind::Corona, Kind::DitaCorde, Kind::Occhiali, Kind::PuntoValore,
                            Kind::Corda, Kind::ArcoSu, Kind::Punta, Kind::Ponticello, Kind::Arco, Kind::Trillo,
                            Kind::Bemolle, Kind::Bequadro, Kind::ArmoniciStrings, Kind::Diteggiato, Kind::Staccato,
                            Kind::Tenuto, Kind::ConSordText, Kind::Suddivisione, Kind::TDinamico, Kind::TGenerico))
        << "the dynamic and the text last, so that the figure comes back with them";
}

TEST(NoteLogEntry, ABowingSignReadWithItsWordIsLoggedWithItsNote)
{
    // The readers show the word without the sign's own command; undoing the deletion of the note must bring it back.
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    // Attach takes over the object and hands back a plain pointer to it, which stays good while
    // the note owns the sign. ShowArco(true) sets the word directly, with no command involved, so
    // LogAttached has to read the state of the sign itself.
    auto* bowing = static_cast<Arco*>(note.Attach(std::make_unique<Arco>()));
    ASSERT_NE(bowing, nullptr);
    bowing->ShowArco(true);
    std::vector<Kind> logged;
    note.LogAttached([&](const DrawObject& symbol) { logged.push_back(symbol.GetKind()); });
    EXPECT_THAT(logged, ElementsAre(Kind::Arco));
}

TEST(GenericArticulation, IsOneThatTheRulesDeclare)
{
    TestScore score;
    score.Write("C5/1");
    Nota& note = score.Note(1, 0);
    // The number of symbols that the loaded rules declare. Valid indices run from 0 to one less,
    // so `declared` itself is the first that must be refused.
    const int declared = Rules().RuskaSymbols().GetCount();
    ASSERT_GT(declared, 1);
    const auto articulation = [](int index) { return MakeCommand(Cmd::GenericArticulation, {{kArgValue, index}}); };
    for (const int index : {-1, declared, 2000})
        EXPECT_FALSE(score.Apply(articulation(index), note)) << index;
    EXPECT_TRUE(note.GetSigns(SignSlot::Articulation).empty());
    EXPECT_TRUE(score.Apply(articulation(0), note));
    EXPECT_FALSE(score.Apply(articulation(0), note)) << "the same symbol twice";
    EXPECT_TRUE(score.Apply(articulation(1), note)) << "another symbol";
    EXPECT_EQ(note.GetSigns(SignSlot::Articulation).size(), 2U);
    // A bad index or a repeated symbol is refused silently, without a message box.
    EXPECT_THAT(score.prompts.messages, testing::IsEmpty());
    EXPECT_EQ(Rules().RuskaSymbols().FindSymbol("not declared"), -1);
    EXPECT_EQ(Rules().RuskaSymbols().FindSymbol(Rules().RuskaSymbols().GetSymbolName(1)), 1);
}

TEST(Articulations, StandInTheOrderOfTheirKindsAndFiveAtMost)
{
    TestScore score;
    score.Write("C5/1");
    Nota& note = score.Note(1, 0);
    const auto kinds = [&] {
        std::vector<Kind> found;
        for (const Indicazione* sign : note.GetSigns(SignSlot::Articulation))
            found.push_back(sign->GetKind());
        return found;
    };
    // Applied as accent, staccato, tenuto but held as staccato, tenuto, accent, the order of their
    // kind numbers. A second sign of a kind already there is refused.
    ASSERT_TRUE(score.ApplyEach({Cmd::Accento, Cmd::Staccato, Cmd::Tenuto}, note));
    EXPECT_FALSE(score.Apply(Cmd::Accento, note)) << "a second accent";
    EXPECT_THAT(kinds(), ElementsAre(Kind::Staccato, Kind::Tenuto, Kind::Accento));
    EditCommand logged;
    // Index 1 of the list is logged as place 2 of 3: the log counts from 1. Articulations reuse
    // the path fields named for accidentals.
    note.GetSigns(SignSlot::Articulation)[1]->FillLogEntry(logged);
    EXPECT_EQ(logged.Path1.accidentalSlot, 2) << "the log keeps where the tenuto stands";
    EXPECT_EQ(logged.Path1.accidentalCount, 3);

    // Deleting from the middle closes the gap, and new members are sorted in again: with staccato
    // and accent left, tenuto, martellato and sforzato fill the group up to its limit of five.
    ASSERT_TRUE(score.Apply(Cmd::Delete, *note.GetSigns(SignSlot::Articulation)[1]));
    EXPECT_THAT(kinds(), ElementsAre(Kind::Staccato, Kind::Accento));
    ASSERT_TRUE(score.ApplyEach({Cmd::Tenuto, Cmd::Martellato, Cmd::Sforzato}, note));
    EXPECT_FALSE(score.Apply(Cmd::MartDolce, note)) << "a sixth";
    EXPECT_THAT(kinds(), ElementsAre(Kind::Staccato, Kind::Tenuto, Kind::Martellato, Kind::Accento, Kind::Sforzato));
}

TEST(Articulations, AreAGroupThatKeepsItsSideAndWhichCameLast)
{
    TestScore score;
    score.Write("C5/1");
    Nota& note = score.Note(1, 0);
    EspressComposta& group = note.GetEspressComposta();
    const auto kinds = [&] {
        std::vector<Kind> found;
        // Positions in the group count from 1; 0 and one past the count answer null, as checked
        // below.
        for (int position = 1; position <= group.GetCount(); ++position)
            found.push_back(group.GetMember(position)->GetKind());
        return found;
    };
    ASSERT_TRUE(group.AddEspressione(Kind::Accento, Side::Above, note));
    ASSERT_TRUE(group.AddEspressione(Kind::Staccato, Side::Above, note));
    ASSERT_TRUE(group.AddEspressione(Kind::Tenuto, Side::Above, note));
    // The tenuto came last and stands between the other two, so the last added position is 2, not
    // 3.
    EXPECT_EQ(group.GetLastAdded(), 2);
    // Refused before anything changes: the group's side remains above although the repeated accent
    // asked for below.
    EXPECT_FALSE(group.AddEspressione(Kind::Accento, Side::Below, note)) << "a second accent";
    EXPECT_TRUE(group.IsAbove()) << "a refused member leaves the side";
    EXPECT_THAT(kinds(), ElementsAre(Kind::Staccato, Kind::Tenuto, Kind::Accento));
    EXPECT_EQ(group.FindEspressione(Kind::Accento), group.GetMember(3));
    EXPECT_EQ(group.FindByCommand(Cmd::Staccato), group.GetMember(1));
    EXPECT_EQ(group.FindByCommand(Cmd::Martellato), nullptr);
    EXPECT_EQ(group.FindByCommand(Cmd::Trill), nullptr) << "no articulation command";
    EXPECT_EQ(group.GetMember(0), nullptr);
    EXPECT_EQ(group.GetMember(4), nullptr);

    // The note is no member of the group, so DeleteSym answers false and removes nothing.
    EXPECT_FALSE(group.DeleteSym(note));
    ASSERT_TRUE(group.DeleteSym(*group.GetMember(2)));
    EXPECT_THAT(kinds(), ElementsAre(Kind::Staccato, Kind::Accento));

    // The side that one member was given stays for the next, unless it is told one.
    ASSERT_TRUE(group.AddEspressione(Kind::Martellato, Side::Below, note));
    // A side that is neither above nor below leaves the group's own side in force, which the
    // martellato has just set to below.
    ASSERT_TRUE(group.AddEspressione(Kind::Sforzato, static_cast<Side>(3), note));
    EXPECT_FALSE(group.FindEspressione(Kind::Sforzato)->IsAbove());
    // Gives the new member a side of its own. The group keeps its side and its last added
    // position: in order the five are staccato, martellato, accent, sforzato and MartDolce, so the
    // sforzato's 4 still stands.
    ASSERT_TRUE(group.AddEspressioneAt(Kind::MartDolce, true));
    EXPECT_TRUE(group.FindEspressione(Kind::MartDolce)->IsAbove());
    EXPECT_FALSE(group.IsAbove());
    EXPECT_EQ(group.GetLastAdded(), 4) << "the sforzato's, as the reader's member leaves it";
    EXPECT_FALSE(group.AddEspressioneAt(Kind::Tenuto, true)) << "a sixth";

    EditCommand logged;
    // Filling a log entry is not a pure read: it moves the group's last added position to the
    // member logged.
    group.GetMember(1)->FillLogEntry(logged);
    EXPECT_EQ(group.GetLastAdded(), 1) << "logging a member makes it the last";
}

TEST(Articulations, KeepTheirSideForAModeOfNoName)
{
    TestScore score;
    score.Write("C5/1");
    Nota& note = score.Note(1, 0);
    Martellato martellato;
    martellato.SetAbove(false);
    // The value 3 names neither side; the articulation ignores it and stays below, where it was
    // put just before.
    martellato.SetPlacement(static_cast<Side>(3), note);
    EXPECT_FALSE(martellato.IsAbove());
    martellato.SetPlacement(Side::Above, note);
    EXPECT_TRUE(martellato.IsAbove());
}

TEST(GenericArticulation, IsFoundInTheGroupBySymbolAndMeasuredIntoTheTable)
{
    TestScore score;
    score.Write("C5/1");
    Nota& note = score.Note(1, 0);
    EspressComposta& group = note.GetEspressComposta();
    const RuskaSymbols& rules = Rules().RuskaSymbols();
    ASSERT_GT(rules.GetCount(), 1);
    // Symbol 1 goes in before symbol 0, and that order is kept: members of this kind are not
    // sorted by symbol. The symbol's index tells them apart, both in refusing a repetition and in
    // FindEspressione.
    ASSERT_TRUE(group.AddEspressione(Kind::EspGenerica, Side::Above, note, 1));
    ASSERT_TRUE(group.AddEspressione(Kind::EspGenerica, Side::Above, note, 0));
    EXPECT_FALSE(group.AddEspressione(Kind::EspGenerica, Side::Above, note, 1)) << "the same symbol twice";
    EXPECT_EQ(group.GetCount(), 2);
    const auto* second = dynamic_cast<const EspGenerica*>(group.FindEspressione(Kind::EspGenerica, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, group.GetMember(2)) << "in the order added";
    // The command alone does not say which symbol is meant, so the first generic member answers,
    // here the one with symbol 1.
    EXPECT_EQ(group.FindByCommand(Cmd::GenericArticulation), group.GetMember(1));

    EXPECT_EQ(second->GetName(), rules.GetSymbolName(0));
    EXPECT_EQ(second->GetGlyph().code, rules.GetSymbolCode(0));
    // A declared font is found by its name and turned into an index; the glyph's font slot is
    // FirstDeclared plus that index. A name that was not declared answers -1, hence the check
    // before the index is used.
    const int font = rules.FindFont(rules.GetSymbolFont(0));
    ASSERT_GE(font, 0);
    EXPECT_EQ(second->GetFontIndex(), font);
    EXPECT_EQ(static_cast<int>(second->GetGlyph().font), static_cast<int>(FontSlot::FirstDeclared) + font);
    EXPECT_EQ(rules.FindFont("\"not declared\""), -1);

    // The rules' table must hold the same six measures as the glyph in its font, and an unknown
    // measure such as 7 reads as 0.
    const GlyphMetrics& metrics = GetMetrics(second->GetGlyph());
    EXPECT_EQ(rules.GetSymbolMetric(0, SymbolMetric::Up), metrics.up);
    EXPECT_EQ(rules.GetSymbolMetric(0, SymbolMetric::Down), metrics.down);
    EXPECT_EQ(rules.GetSymbolMetric(0, SymbolMetric::Left), metrics.left);
    EXPECT_EQ(rules.GetSymbolMetric(0, SymbolMetric::Right), metrics.right);
    EXPECT_EQ(rules.GetSymbolMetric(0, SymbolMetric::RefX), metrics.ref.x);
    EXPECT_EQ(rules.GetSymbolMetric(0, SymbolMetric::RefY), metrics.ref.y);
    EXPECT_EQ(rules.GetSymbolMetric(0, static_cast<SymbolMetric>(7)), 0);
}

TEST(Chord, RefusesANoteOfAnotherValueOrOnAStepItHasAndLeavesItWithTheCaller)
{
    Accordo chord(Kind::NSemiminima);
    // Step 4 goes in before step 2; the chord sorts its heads, so step 2 ends up as the first
    // note.
    ASSERT_NE(chord.AddNota(std::make_unique<Nota>(Kind::NSemiminima, 4)), nullptr);
    ASSERT_NE(chord.AddNota(std::make_unique<Nota>(Kind::NSemiminima, 2)), nullptr);
    auto again = std::make_unique<Nota>(Kind::NSemiminima, 2);
    // AddNota empties the pointer only on success. std::move is a mere cast, so after a refusal
    // nothing has been moved and the caller still owns the note.
    EXPECT_EQ(chord.AddNota(std::move(again)), nullptr);
    ASSERT_NE(again, nullptr) << "the refused note stays with the caller";
    auto other = std::make_unique<Nota>(Kind::NMinima, 6);
    EXPECT_EQ(chord.AddNota(std::move(other)), nullptr);
    EXPECT_NE(other, nullptr);
    ASSERT_EQ(chord.GetMembers().GetCount(), 2);
    EXPECT_EQ(chord.GetFirstNota().GetStaffStep(), 2);
    EXPECT_EQ(chord.GetLastNota().GetStaffStep(), 4);
}

TEST(Chord, ChangesItsSizeAndSlashByItsOwnOperationsThatItsCommandsGoThrough)
{
    TestScore score;
    // The rest after the eighth chord keeps it out of a beam, so it has the flag on which the
    // slash depends.
    score.Write("C5+E5/8 r/8 F4+A4/4 r/2");
    auto& eighth = static_cast<Accordo&>(score.Figure(1, 0));
    auto& quarter = static_cast<Accordo&>(score.Figure(1, 2));
    ASSERT_EQ(eighth.GetKind(), Kind::Accordo);
    ASSERT_EQ(quarter.GetKind(), Kind::Accordo);
    ASSERT_TRUE(eighth.GetFlag());
    ASSERT_NE(eighth.GetStemLength(), 0);
    // Kept as a factor, because the rules choose the direction and the expected lengths below must
    // follow it.
    const int side = eighth.GetStemLength() > 0 ? 1 : -1;
    // True when the test holds for the chord itself and for each of its heads. The casts are valid
    // because an Accordo is a Nota as well.
    const auto all = [&](auto&& test) {
        bool each = true;
        eighth.ForSelfAndMembers([&](Figura& note) { each = each && test(static_cast<Nota&>(note)); });
        return each;
    };

    EXPECT_EQ(eighth.MakeNormal(), CommandResult::Refused) << "not small";
    EXPECT_EQ(eighth.MakeSmall(), CommandResult::Done);
    EXPECT_TRUE(all([](const Nota& note) { return note.IsSmall(); }));
    EXPECT_EQ(eighth.GetStemLength(), side * Nota::kSmallStem);
    EXPECT_EQ(eighth.MakeSmall(), CommandResult::Refused) << "small already";

    // The slash can be added to a chord that is small already, although MakeSmall itself is
    // refused in that state.
    EXPECT_EQ(eighth.MakeAcciaccatura(), CommandResult::Done);
    EXPECT_TRUE(all([](const Nota& note) { return note.IsAcciaccatura() && note.IsSmall(); }));
    EXPECT_EQ(eighth.MakeAcciaccatura(), CommandResult::Refused) << "slashed already";

    EXPECT_EQ(eighth.MakeNormal(), CommandResult::Done);
    EXPECT_TRUE(all([](const Nota& note) { return !note.IsAcciaccatura() && !note.IsSmall(); }));
    // The direction found at the start survives both changes of size; just the length goes from
    // kSmallStem to kPlainStem.
    EXPECT_EQ(eighth.GetStemLength(), side * Nota::kPlainStem);

    EXPECT_EQ(quarter.MakeAcciaccatura(), CommandResult::Refused) << "only a chord of eighths";
    EXPECT_FALSE(quarter.IsSmall());
    // Takes the flag away, as a beam does. Without it the slash is refused, and the chord must not
    // have shrunk on the way.
    eighth.SetFlag(false);
    EXPECT_EQ(eighth.MakeAcciaccatura(), CommandResult::Refused) << "no flag to slash";
    EXPECT_FALSE(eighth.IsSmall());
    eighth.SetFlag(true);

    // A command given to one of the notes reaches the chord.
    ASSERT_TRUE(score.Apply(Cmd::Acciaccatura, eighth.GetLastNota()));
    EXPECT_TRUE(all([](const Nota& note) { return note.IsAcciaccatura() && note.IsSmall(); }));
    // Given to the chord as a command, MakeSmall is refused for the same reason as the operation
    // above: the slashed chord is small already.
    EXPECT_FALSE(score.Apply(Cmd::MakeSmall, eighth));
    ASSERT_TRUE(score.Apply(Cmd::MakeNormal, eighth.GetFirstNota()));
    EXPECT_TRUE(all([](const Nota& note) { return !note.IsAcciaccatura() && !note.IsSmall(); }));
}

TEST(Chord, PutsEachSecondNoteOfAClusterAcrossTheStem)
{
    struct Case {
        const char* music;
        bool stemUp;
        std::vector<int> offsets;  ///< from the lowest note
    };
    // Heads a step apart cannot share a column. With the stem up the count starts at the lowest
    // head and each second one moves 8 to the right; with the stem down it starts at the highest
    // and they move 7 to the left. In F4+G4+C5 the C5 has no neighbour, so it stays in column 0.
    for (const auto& [music, stemUp, offsets] :
         {Case{"G4+A4+B4+C5/4 r/4 r/2", true, {0, 8, 0, 8}}, Case{"B4+C5+D5+E5/4 r/4 r/2", false, {-7, 0, -7, 0}},
          Case{"F4+G4+C5/4 r/4 r/2", true, {0, 8, 0}}}) {
        TestScore score;
        score.Write(music);
        score.editor.Redraw();
        const auto& chord = static_cast<const Nota&>(score.Figure(1, 0));
        ASSERT_EQ(chord.GetKind(), Kind::Accordo) << music;
        // The direction is asserted before the offsets, because with the stem on the other side
        // all expected numbers would be different.
        ASSERT_EQ(chord.GetStemLength() > 0, stemUp) << music;
        EXPECT_EQ(GetOffsetsFromTheChord(chord), offsets) << music;
    }
}

TEST(Chord, TakesTheBoxOfTheNoteAtTheFootOfItsStemUpToTheTip)
{
    struct Case {
        const char* music;
        Extents extents;  ///< the stem's length is added to up (stem up) or down (stem down)
    };
    // A chord stands at the head nearest the stem's tip, so on the other side its box spans the
    // heads at 3 units a step plus 3 for half a head: G4+B4 with the stem up reaches 2 * 3 + 3 = 9
    // down. A head pushed across the stem adds 8 on the right (3 + 8 = 11) or 7 on the left (4 + 7
    // = 11). Past the tip come 5 without flags, 0 with one flag and 6 with two.
    for (const auto& [music, extents] : {
             Case{"G4+B4+D5/4 r/4 r/2", {15, 5, 4, 3}},   // the highest head above, room for a beam beyond the stem
             Case{"G4+A4/4 r/4 r/2", {5, 6, 4, 11}},      // a head beside the stem
             Case{"G4+B4/8 r/8 r/4 r/2", {0, 9, 4, 11}},  // the flag
             Case{"G4+B4/16 r/16 r/8 r/4 r/2", {6, 9, 4, 11}}, Case{"D5+F5/4 r/4 r/2", {9, 5, 4, 3}},
             Case{"D5+E5/4 r/4 r/2", {6, 5, 11, 3}}, Case{"G4+A4/1", {5, 6, 6, 15}},  // whole notes side by side
         }) {
        TestScore score;
        score.Write(music);
        score.editor.Redraw();
        const auto& chord = static_cast<const Nota&>(score.Figure(1, 0));
        ASSERT_EQ(chord.GetKind(), Kind::Accordo) << music;
        const int stem = chord.GetStemLength();
        const Extents& base = chord.GetBaseExtents();
        // The stem's length is left to the rules: it is added on the side to which the stem
        // points, and max turns it into 0 on the other.
        EXPECT_EQ(base.up, extents.up + std::max(stem, 0)) << music;
        EXPECT_EQ(base.down, extents.down + std::max(-stem, 0)) << music;
        EXPECT_EQ(base.left, extents.left) << music;
        EXPECT_EQ(base.right, extents.right) << music;
    }
}

TEST(Chord, PutsAnAccidentalBesideTheHeadsUnlessItWouldRunIntoOnePlacedAbove)
{
    const GlyphMetrics& sharp = GetMetrics(glyph::kSharp);
    // One column is the width of a sharp plus the gap of 4 to whatever stands right of it.
    const int column = sharp.left + sharp.right + 4;
    struct Case {
        const char* music;
        std::vector<int> columns;  ///< from the heads to the right edge of each accidental, from the lowest note up
    };
    for (const auto& [music, columns] : {
             // Each sharp reaches the one above it.
             Case{"C#4+E#4+G#4/4 r/4 r/2", {4 + 2 * column, 4 + column, 4}},
             // The sharp on B4 is clear of the flat on F5, which stands left of the sharp on G5, but would touch
             // that sharp beside the heads.
             Case{"G#5+Fb5+B#4/4 r/4 r/2", {4 + column, 4 + column, 4}},
             Case{"E4+G#4+C#5+E5/4 r/4 r/2", {4 + column, 4}},
         }) {
        TestScore score;
        score.Write(music);
        score.editor.Redraw();
        const Figura& chord = score.Figure(1, 0);
        ASSERT_EQ(chord.GetKind(), Kind::Accordo);
        std::vector<int> placed;
        int left = 0;
        // Members run from the lowest up, which is the order of `columns`; heads without an
        // accidental add no entry, so the list can be shorter than the chord.
        for (const Figura& note : chord.GetMembers()) {
            if (const Indicazione* accidental = note.GetSign(SignSlot::Accidental)) {
                // Measured from the left edge of the heads, not from the chord's centre, so the
                // nearest column gives the bare gap of 4.
                placed.push_back(chord.GetPos().x - chord.GetBaseExtents().left - accidental->GetRect().right);
                left = std::max(left, chord.GetPos().x - accidental->GetRect().left);
            }
        }
        EXPECT_EQ(placed, columns) << music;
        EXPECT_EQ(chord.GetExtents().left, left) << music << ": the column furthest left";
    }
}

/// From the lowest head to the top of the stem, whatever the chord carries above and below them.
TEST(Chord, RunsItsArpeggioAlongItsHeadsAndStem)
{
    TestScore score;
    score.Write("C4+E4+G4/4 r/4 r/2 | F#4+A4+D5/4 r/4 r/2 | C4+E4+G4/4 r/4 r/2");
    ASSERT_TRUE(score.ApplyEach({Cmd::FirstFermata, Cmd::FirstDynamic}, score.Figure(3, 0)));
    for (const MeasurePosition measure : {1, 2, 3}) {
        Figura& chord = score.Figure(measure, 0);
        ASSERT_TRUE(score.Apply(Cmd::Arpeggio, chord));
        score.editor.Redraw();
        auto& arpeggio = static_cast<Arpeggio&>(*chord.GetSign(SignSlot::Arpeggio));
        const Extents& base = chord.GetBaseExtents();
        if (measure == 3) {
            // Makes sure that the third measure can tell the two heights apart: the full height of
            // the chord must exceed that of heads and stem by at least two wave pieces, or a wrong
            // length could go unnoticed.
            ASSERT_GE(chord.GetHeight() / 10, (base.up + base.down) / 10 + 2) << "the fermata and dynamic add to it";
        }
        // Integer division rounds down to whole wave pieces of 10: a box of 47 gives a length of
        // 40 and four glyphs.
        EXPECT_EQ(arpeggio.GetLength(), (base.up + base.down) / 10 * 10) << measure;
        EXPECT_EQ(arpeggio.GetPos().y, chord.GetPos().y - base.down) << measure;
        {
            // The inner block limits the recorder to this one drawing of the chord, so the glyph
            // count holds no waves from elsewhere.
            RecordingDevice device;
            chord.Draw();
            EXPECT_EQ(std::ranges::count(device.Codes(), glyph::kArpeggioWave.code), (base.up + base.down) / 10)
                << measure;
        }
        EXPECT_EQ(arpeggio.GetRect().left, chord.GetPos().x - chord.GetExtents().left) << measure;
        for (const Figura& note : chord.GetMembers()) {
            if (const Indicazione* accidental = note.GetSign(SignSlot::Accidental)) {
                EXPECT_LT(arpeggio.GetRect().right, accidental->GetRect().left) << "left of the accidentals";
            }
        }
    }
}

TEST(Selection, OfOverlappingSignsTakesTheFiguresOwnFirstAndAChordsBeforeItsNotes)
{
    TestScore score;
    score.Write("C5/4 r/4 r/2 | F#4+A4+D5/4 r/4 r/2");
    Figura& note = score.Figure(1, 0);
    ASSERT_TRUE(score.Apply(Cmd::Staccato, note));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::FirstDynamic + 5, {{kArgValue, 5}}), note));
    Figura& chord = score.Figure(2, 0);
    ASSERT_TRUE(score.Apply(Cmd::Arpeggio, chord));
    score.editor.Redraw();

    // Moved by hand onto another sign.
    Indicazione& dynamic = *note.GetSign(SignSlot::Dynamic);
    const Indicazione& staccato = *note.GetSign(SignSlot::Articulation);
    // Shifts the dynamic by the distance between the two centres, so that its centre falls on the
    // staccato's and one point hits both.
    dynamic.SetPos(dynamic.GetPos() + staccato.GetRect().Center() - dynamic.GetRect().Center());
    EXPECT_EQ(note.SelectAt(staccato.GetRect().Center(), SelObjType::Symbol), &dynamic);

    Indicazione& arpeggio = *chord.GetSign(SignSlot::Arpeggio);
    const Indicazione& sharp = *chord.GetMembers().GetFirst()->GetSign(SignSlot::Accidental);
    // The same overlap again, between a sign of the chord and a sign of one of its heads; here the
    // chord's own sign must win.
    arpeggio.SetPos(arpeggio.GetPos() + sharp.GetRect().Center() - arpeggio.GetRect().Center());
    EXPECT_EQ(chord.SelectAt(sharp.GetRect().Center(), SelObjType::Symbol), &arpeggio);
    const GPoint head = chord.GetMembers().GetLast()->GetPos();
    // The chord's box covers its heads, yet a click on a head finds that head at this level and
    // not the chord.
    EXPECT_EQ(chord.SelectAt(head, SelObjType::Symbol), chord.GetMembers().GetLast()) << "within the chord's box";
}

TEST(Chord, ItsDotsAreThoseOfEachOfItsNotes)
{
    TestScore score;
    score.Write("G4+B4/4. r/8 r/2");
    Figura& chord = score.Figure(1, 0);
    // A quarter with one dot lasts 0.25 + 0.125 = 0.375. Chord and heads both answer a dot, and
    // the duration must count it once.
    ASSERT_EQ(chord.GetDuration(), 0.375F);
    for (const FigureStatus status : {FigureStatus::Hidden, FigureStatus::Normal}) {
        chord.SetStatus(status);
        EXPECT_EQ(chord.GetDuration(), 0.375F) << "dotted once, whatever the status";
    }

    // The chord is dotted already; the same command with a colour still goes through and colours
    // the dots of the heads.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::OneDot, {{kArgColor, static_cast<int>(Color::Blue)}}), chord));
    for (const Figura& note : chord.GetMembers())
        EXPECT_EQ(note.GetSign(SignSlot::Dots)->GetColor(), Color::Blue) << "the dots that are drawn";
    // Deleting the dots of one head undots the chord and its other heads too, so that their counts
    // stay alike and the duration falls back to 0.25.
    ASSERT_TRUE(score.Apply(Cmd::Delete, *chord.GetMembers().GetLast()->GetSign(SignSlot::Dots)));
    EXPECT_EQ(chord.GetDots(), 0);
    for (const Figura& note : chord.GetMembers())
        EXPECT_EQ(note.GetDots(), 0);
    EXPECT_EQ(chord.GetDuration(), 0.25F);
}

TEST(Chord, TakesOneToThreeDotsOnEveryNoteAndNoOtherCount)
{
    TestScore score;
    score.Write("G4+B4+D5/4 G4/4 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    Figura& note = score.Figure(1, 1);
    note.SetDots(2);
    // The chord's count first, then that of each head, so one comparison covers all four.
    const auto dots = [&chord] {
        std::vector<int> counts{chord.GetDots()};
        for (const Figura& note : chord.GetMembers())
            counts.push_back(note.GetDots());
        return counts;
    };
    // Two dots on a quarter give 0.25 + 0.125 + 0.0625 = 0.4375. The second argument decides
    // whether the automatic spacing is worked out anew: with true it equals that of the
    // double-dotted G4 next to it, with false it stays.
    chord.SetPuntiValore(2, true);
    EXPECT_EQ(dots(), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(chord.GetDuration(), 0.4375F);
    EXPECT_EQ(chord.GetAutoSpaceMain(), note.GetAutoSpaceMain()) << "spaced as a note dotted twice";
    // Counts outside 1 to 3 are ignored; in particular 0 does not remove the dots.
    for (const int refused : {0, 4, -1}) {
        chord.SetPuntiValore(refused, true);
        EXPECT_EQ(dots(), (std::vector<int>{2, 2, 2, 2})) << refused;
    }
    const int spacing = chord.GetAutoSpaceMain();
    chord.SetPuntiValore(1, false);
    EXPECT_EQ(dots(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(chord.GetAutoSpaceMain(), spacing) << "its spacing left alone";
}

TEST(Chord, DrawsTheSignsOfTheWholeChord)
{
    TestScore score;
    score.Write("G4+B4+D5/2 r/2");
    Figura& chord = score.Figure(1, 0);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::StemStrokes, {{kArgSide, 3}}), chord));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::ChordDiagram, {}, "Am xo221o 00 0 772317"), chord));
    ASSERT_TRUE(score.Apply(Cmd::FirstFermata, chord));
    score.editor.Redraw();

    // The recorder comes after the redraw, so it holds one drawing of the chord and the counts can
    // be exact.
    RecordingDevice device;
    chord.Draw();
    EXPECT_EQ(device.GlyphsOf(glyph::kStemStroke).size(), 3U);
    EXPECT_THAT(device.texts, testing::Contains("Am")) << "the name of the chord diagram";
    EXPECT_EQ(device.GlyphsOf(glyph::kFermataAbove).size(), 1U);
}

TEST(Chord, TakesItsValueAndTheBoxOfItsHeadFromTheFirstNote)
{
    TestScore score;
    Accordo chord(Kind::NSemiminima);
    // The chord was made for quarters, but being empty it adopts the value of the first note it
    // gets. From then on that value decides, so a quarter is refused although the constructor
    // named it.
    ASSERT_NE(chord.AddNota(std::make_unique<Nota>(Kind::NMinima, 2)), nullptr);
    EXPECT_EQ(chord.GetValue(), Kind::NMinima);
    EXPECT_EQ(chord.GetDuration(), 0.5F);
    EXPECT_EQ(chord.AddNota(std::make_unique<Nota>(Kind::NSemiminima, 4)), nullptr) << "the first note's value holds";
    EXPECT_NE(chord.AddNota(std::make_unique<Nota>(Kind::NMinima, 4)), nullptr);

    // Before any layout has chosen the heads, a head without a glyph has a box of its size.
    Accordo small(Kind::NCroma);
    // Set before the note comes in: the chord hands its size on, so the chord and the head both
    // answer the cue-size box of 1, 2, 2, 1.
    small.SetSmall(true);
    Nota& note = *small.AddNota(std::make_unique<Nota>(Kind::NCroma, 2));
    for (const Extents& box : {small.GetBaseExtents(), note.GetBaseExtents()}) {
        EXPECT_EQ(box.up, 1);
        EXPECT_EQ(box.down, 2);
        EXPECT_EQ(box.left, 2);
        EXPECT_EQ(box.right, 1);
    }
}

TEST(Chord, WithoutAnAutomaticSpacingTakesThatOfItsFirstNoteInTheWindowShown)
{
    for (const ViewScope scope : {ViewScope::FullScore, ViewScope::Part}) {
        // The scope set here decides which of the two spacings counts as shown. State and guard
        // are made anew in each pass, so one scope does not reach into the next.
        ViewState state;
        state.ViewScope = scope;
        const ViewGuard view(state);
        Accordo chord(Kind::NSemiminima);
        // Zero means that no automatic spacing is set. In the full score the chord then takes the
        // note's 700 and leaves the part's at 0; in a part it takes 900 and leaves the main one at
        // 0.
        chord.SetAutoSpaceMain(0);
        chord.SetAutoSpacePart(0);
        auto note = std::make_unique<Nota>(Kind::NSemiminima, 2);
        note->SetAutoSpaceMain(700);
        note->SetAutoSpacePart(900);
        chord.AddNota(std::move(note));
        const bool part = scope == ViewScope::Part;
        EXPECT_EQ(chord.GetAutoSpaceMain(), part ? 0 : 700) << part;
        EXPECT_EQ(chord.GetAutoSpacePart(), part ? 900 : 0) << part;

        // A new chord has a spacing of its own already, so the first note's 700 must not overwrite
        // it.
        Accordo spaced(Kind::NSemiminima);
        const int own = spaced.GetAutoSpaceMain();
        ASSERT_NE(own, 0);
        auto other = std::make_unique<Nota>(Kind::NSemiminima, 2);
        other->SetAutoSpaceMain(700);
        spaced.AddNota(std::move(other));
        EXPECT_EQ(spaced.GetAutoSpaceMain(), own) << "a chord that has a spacing keeps it";
    }
}

TEST(Chord, ChangesSizeWithThePlainStemOfTheSizeOnTheSideItHad)
{
    for (const char* music : {"G4+B4/4 r/4 r/2", "D5+F5/4 r/4 r/2"}) {
        TestScore score;
        score.Write(music);
        auto& chord = static_cast<Nota&>(score.Figure(1, 0));
        score.editor.Redraw();
        // The two chords differ in height, so that stems on either side can be covered; the
        // direction is read from the layout and must survive both commands.
        const int side = chord.GetStemLength() > 0 ? 1 : -1;
        ASSERT_TRUE(score.Apply(Cmd::MakeSmall, chord));
        EXPECT_EQ(chord.GetStemLength(), side * Nota::kSmallStem) << music;
        ASSERT_TRUE(score.Apply(Cmd::MakeNormal, chord));
        EXPECT_EQ(chord.GetStemLength(), side * Nota::kPlainStem) << music;
    }
}

TEST(Chord, ForOneOfItsNotesAClickBesideTheHeadsFindsItsSignsAndThoseOfEachHead)
{
    TestScore score;
    score.Write("C4+E4+G4/4 r/4 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    ASSERT_TRUE(score.Apply(Cmd::Arpeggio, chord));
    ASSERT_TRUE(score.Apply(Cmd::Sharp, *chord.GetMembers().GetFirst()));
    score.editor.Redraw();
    const Indicazione& arpeggio = *chord.GetSign(SignSlot::Arpeggio);
    const Indicazione& sharp = *chord.GetMembers().GetFirst()->GetSign(SignSlot::Accidental);
    // A click beside the heads is tried at two levels with the same answers. Measure and Group are
    // not a chord's levels, so there SelectAt answers null even at a point that hits the sharp.
    for (const SelObjType level : {SelObjType::Symbol, SelObjType::SingleNote}) {
        EXPECT_EQ(chord.SelectAt(arpeggio.GetRect().Center(), level), &arpeggio) << static_cast<int>(level);
        EXPECT_EQ(chord.SelectAt(sharp.GetRect().Center(), level), &sharp) << static_cast<int>(level);
        const Figura& top = *chord.GetMembers().GetLast();
        EXPECT_EQ(chord.SelectAt(top.GetPos(), level), &top) << static_cast<int>(level);
    }
    for (const SelObjType level : {SelObjType::Measure, SelObjType::Group})
        EXPECT_EQ(chord.SelectAt(sharp.GetRect().Center(), level), nullptr) << static_cast<int>(level);
}

TEST(Chord, AClickWritesTheChordsNumberIntoThePathAndThatOfTheNoteItReaches)
{
    TestScore score;
    score.Write("C4+E4+G4/4 r/4 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    ASSERT_TRUE(score.Apply(Cmd::Arpeggio, chord));
    ASSERT_TRUE(score.Apply(Cmd::Sharp, chord.GetFirstNota()));
    score.editor.Redraw();
    const Figura& top = chord.GetLastNota();
    const Indicazione& sharp = *chord.GetFirstNota().GetSign(SignSlot::Accidental);
    const Indicazione& arpeggio = *chord.GetSign(SignSlot::Arpeggio);
    const std::int16_t number = chord.GetSeqNumber();
    // `figures` and `level` are what the click must leave in the path. The chord answers at level
    // 4, the value of kLayerTopLevel, and a head or its sign at 5; the second place of `figures`
    // then holds the head's number.
    struct Case {
        GPoint point;
        SelObjType type;
        const DrawObject* found;
        std::array<std::int16_t, 3> figures;
        std::int16_t level;
        Kind symbol;
    };
    for (const auto& [point, type, expected, figures, level, symbol] : {
             Case{top.GetPos(), SelObjType::Symbol, &top, {number, top.GetSeqNumber(), 0}, 5, Kind::Figura},
             Case{top.GetPos(), SelObjType::SingleNote, &top, {number, top.GetSeqNumber(), 0}, 5, Kind::Figura},
             Case{top.GetPos(), SelObjType::Figure, &chord, {number, 0, 0}, 4, Kind::Figura},
             Case{top.GetPos(), SelObjType::NoteOrChord, &chord, {number, 0, 0}, 4, Kind::Figura},
             Case{sharp.GetRect().Center(),
                  SelObjType::Symbol,
                  &sharp,
                  {number, chord.GetFirstNota().GetSeqNumber(), 0},
                  5,
                  Kind::Diesis},
             Case{arpeggio.GetRect().Center(), SelObjType::SingleNote, &arpeggio, {number, 0, 0}, 4, Kind::Arpeggio},
             Case{top.GetPos(), SelObjType::Measure, nullptr, {0, 0, 0}, 4, Kind::Figura},
         }) {
        SelectionPath path;
        // The caller prepares the path with the level of the layer and the symbol Figura. A miss
        // answers 0 and must leave both as they were, with no figure number written, as the last
        // row demands.
        path.level = kLayerTopLevel;
        path.symbol = ToInt(Kind::Figura);
        DrawObject* found = nullptr;
        // This overload answers 1 or 0, hands the object back through `found` and fills the path
        // as it goes down.
        EXPECT_EQ(chord.SelectAt(point, static_cast<int>(type), found, path), expected ? 1 : 0) << ToInt(symbol);
        EXPECT_EQ(found, expected) << static_cast<int>(type) << " " << ToInt(symbol);
        EXPECT_EQ(path.figure, figures) << static_cast<int>(type) << " " << ToInt(symbol);
        EXPECT_EQ(path.level, level) << static_cast<int>(type) << " " << ToInt(symbol);
        EXPECT_EQ(path.symbol, ToInt(symbol)) << static_cast<int>(type);
    }
}

TEST(Chord, DrawsItsArticulationsFirstAmongItsSignsAndItsArpeggioLast)
{
    TestScore score;
    score.Write("G4+B4+D5/2 r/2");
    Figura& chord = score.Figure(1, 0);
    // Applied in exactly the reverse of the drawing order expected below, so that order cannot
    // come from the sequence of commands.
    ASSERT_TRUE(score.ApplyEach(
        {Cmd::Arpeggio, Cmd::HarmonicStrings, Cmd::MuteOnBrass, Cmd::FirstFermata, Cmd::Accento}, chord));
    score.editor.Redraw();

    RecordingDevice device;
    chord.Draw();
    const std::vector<int> signs = {glyph::kAccent.code, glyph::kFermataAbove.code, glyph::kBrassMuteOn.code,
                                    glyph::kStringHarmonic.code, glyph::kArpeggioWave.code};
    std::vector<int> drawn;
    for (const int code : device.Codes()) {
        // Keeps the codes of the five signs and drops repetitions in a row, because the arpeggio
        // is drawn as a column of equal glyphs.
        if (std::ranges::find(signs, code) != signs.end() && (drawn.empty() || drawn.back() != code))
            drawn.push_back(code);
    }
    EXPECT_EQ(drawn, signs);
}

TEST(Chord, GivesANewArpeggioItsHeightAtOnce)
{
    TestScore score;
    score.Write("C4+E4+G4/4 r/4 r/2");
    Figura& chord = score.Figure(1, 0);
    // The layout is done before the command and not repeated after it, so the length read below is
    // the one given on creation. It is the height of the chord's box rounded down to tens.
    score.editor.Redraw();
    EditCommand command = MakeCommand(Cmd::ArpeggioUp);
    ASSERT_EQ(chord.SymCommand(command), CommandResult::Done);
    const auto& arpeggio = static_cast<const Arpeggio&>(*chord.GetSign(SignSlot::Arpeggio));
    const Extents& base = chord.GetBaseExtents();
    EXPECT_EQ(arpeggio.GetLength(), (base.up + base.down) / 10 * 10);
    EXPECT_GT(arpeggio.GetLength(), 0);
}

TEST(Chord, ArrangesItsNotesAgainWhenItsStemChangesSide)
{
    TestScore score;
    score.Write("G4+A4/4 r/4 r/2");
    auto& chord = static_cast<Nota&>(score.Figure(1, 0));
    score.editor.Redraw();
    ASSERT_GT(chord.GetStemLength(), 0);
    ASSERT_EQ(GetOffsetsFromTheChord(chord), (std::vector<int>{0, 8}));
    // After the stem has been turned over by hand, UpdateStemExtents arranges the heads for the
    // new side: offsets of 0 and 8 around a stem up become -7 and 0 around a stem down. The box
    // must follow as well, at least 20 down for the stem.
    chord.SetStemLength(-20);
    chord.UpdateStemExtents();
    EXPECT_EQ(GetOffsetsFromTheChord(chord), (std::vector<int>{-7, 0}));
    EXPECT_EQ(chord.GetExtents().down, chord.GetBaseExtents().down);
    EXPECT_GE(chord.GetBaseExtents().down, 20);
}

TEST(Chord, IsMarkedByAFrameAroundIt)
{
    // A beamed group is marked as a chord is.
    for (const char* music : {"G4+B4+D5/2 r/2", "C5/8 D5 E5 F5 r/2"}) {
        TestScore score;
        score.Write(music);
        // Taken from the layer and not through score.Figure, because that would reach into a beam
        // and give a single note instead of the group.
        Figura& figure = *score.Measure(1).GetLayer(0).GetFigures().GetAt(0);
        score.editor.Redraw();
        figure.Highlight();

        // The outline may fall on the pixel beside the edge.
        const auto isFramedAt = [&](GPoint point) {
            // Looks at the nine pixels around the point, one to each side. FlipY turns the score's
            // y, which grows upwards, into the row of the canvas.
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    // Drawn by exclusive or: the frame colour over a staff line, its opposite over white.
                    const std::uint32_t pixel = score.canvas.GetPixel(point.x + dx, score.canvas.FlipY(point.y + dy));
                    if (pixel == (0xFFFFFF ^ ToRgb(kFrameColor)) || pixel == ToRgb(kFrameColor))
                        return true;
                }
            }
            return false;
        };
        // The frame is looked for at the middle of each of its four edges, once after Highlight
        // and once after Unhighlight.
        const GRect frame = figure.GetRect();
        const GPoint middle = frame.Center();
        for (const GPoint edge : {GPoint{frame.left, middle.y}, GPoint{frame.right, middle.y},
                                  GPoint{middle.x, frame.top}, GPoint{middle.x, frame.bottom}})
            EXPECT_TRUE(isFramedAt(edge)) << music << " at " << edge.x << "," << edge.y;
        const GPoint head = figure.GetMembers().GetFirst()->GetPos();
        EXPECT_EQ(score.canvas.GetPixel(head.x, score.canvas.FlipY(head.y)), ToRgb(kForeColor))
            << music << ": the notes as they were";

        // Drawing the same frame again by exclusive or restores what was there, so neither colour
        // may remain at the four edges.
        figure.Unhighlight();
        for (const GPoint edge : {GPoint{frame.left, middle.y}, GPoint{frame.right, middle.y},
                                  GPoint{middle.x, frame.top}, GPoint{middle.x, frame.bottom}})
            EXPECT_FALSE(isFramedAt(edge)) << music << ": the frame is taken away at " << edge.x << "," << edge.y;
    }
}

TEST(Beam, LiesFlatWhereItsSlopeWouldLeaveAStemTooShort)
{
    // The first group rises evenly and keeps the slope of the rules. In the second a low E4 is
    // followed by a much higher A5, and the beam lies flat.
    for (const auto& [music, sloped] :
         {std::pair("C5/16 D5 E5 F5 r/4 r/2", true), std::pair("E4/16 A5 B4 B5 r/4 r/2", false)}) {
        TestScore score;
        score.Write(music);
        score.editor.Redraw();
        // Null for a note without a beam, so pointer and kind are both asserted before the cast.
        const Figura* beamed = score.Figure(1, 0).GetContainer();
        ASSERT_TRUE(beamed && beamed->GetKind() == Kind::GruppoNote) << music;
        const auto& group = static_cast<const GruppoNote&>(*beamed);
        // For a beamed group this call answers the slope that the rules give, not a length. The
        // assertion after it demands that the slope is not 0, since otherwise the flat case would
        // pass for the wrong reason.
        const float ruled = Rules().RuskaStemLength(group, group.GetStemDir() == GroupStems::Up);
        ASSERT_NE(ruled, 0) << music;
        EXPECT_EQ(group.GetBeamLine().slope, sloped ? ruled : 0) << music;
    }
}

TEST(Articulations, StayWithinTheStaffAfterOneWhoseRuleKeepsItThereUntilARuleSaysOtherwise)
{
    struct Case {
        const char* staccato;  ///< the place that the staccato's rule gives
        bool tenutoInside;     ///< the tenuto has no rule of its own
    };
    for (const auto& [staccato, tenutoInside] : {Case{"ONSTAFF", true}, Case{"OUTSIDESTAFF", false}}) {
        TestScore score;
        // This small rule set has a place for the staccato and none for the tenuto, so the tenuto
        // must follow whatever the staccato's rule said.
        ASSERT_TRUE(score.rules.LoadRuska(Format("RULEPRI STACCATO TENUTO LEG;\n"
                                                 "RULEPOS Dot STACCATO RELNOTE %s DX=0 DY=0;\n"
                                                 "posIF NOTE ONLINE THEN Dot;\n",
                                                 staccato),
                                          "test"));
        score.Write("G4/1");
        Nota& note = score.Note(1, 0);
        for (const Cmd sign : {Cmd::Staccato, Cmd::Tenuto})
            ASSERT_TRUE(score.Apply(MakeCommand(sign, {{kArgSide, static_cast<int>(Side::Above)}}), note));
        score.editor.Redraw();
        // The top line is step 8, so for G4 at step 2 it lies 6 steps above the note. A tenuto
        // whose lower edge is less than 3 above that line counts as inside the staff.
        const int topLine = note.GetPos().y + (8 - note.GetStaffStep()) * kStaffStep;
        const Indicazione& tenuto = *note.FindSign(Kind::Tenuto);
        EXPECT_EQ(tenuto.GetRect().bottom < topLine + 3, tenutoInside) << staccato;
    }
}

TEST(Articulations, WithoutARuleOfTheirOwnTakeTheOffsetsOfTheOneBefore)
{
    TestScore score;
    // The tenuto stands between two ruled signs and has no rule. It must inherit the staccato's
    // DX=1, while the accent's own rule with DX=0 ends the inheritance.
    ASSERT_TRUE(score.rules.LoadRuska("RULEPRI STACCATO TENUTO ACCENTO LEG FINGER;\n"
                                      "RULEPOS Dot STACCATO RELNOTE OUTSIDESTAFF DX=1 DY=0;\n"
                                      "RULEPOS Stress ACCENTO RELNOTE OUTSIDESTAFF DX=0 DY=0;\n"
                                      "posIF NOTE ONLINE THEN Dot;\n"
                                      "posIF NOTE ONLINE THEN Stress;\n",
                                      "test"));
    score.Write("G4/1");
    const auto shift = ShiftsOfSignsAbove(score, {Cmd::Staccato, Cmd::Tenuto, Cmd::Accento});
    ASSERT_TRUE(shift);
    // If the staccato stood at 0 as well, the comparisons below could not tell an inherited offset
    // from none.
    ASSERT_NE(shift(Kind::Staccato), 0);
    EXPECT_EQ(shift(Kind::Tenuto), shift(Kind::Staccato)) << "no rule of its own";
    EXPECT_EQ(shift(Kind::Accento), 0) << "its own rule without offsets";
}

TEST(Articulations, ALengtheningDotKeepsTheOffsetsOfTheOneBeforeEvenUnderARuleOfItsOwn)
{
    for (const char* place : {"ONSTAFF", "OUTSIDESTAFF"}) {
        TestScore score;
        // The lengthening dot has a rule with zero offsets, tried with both places, and still
        // stands where the staccato's offset put the sign before it. The accent after it goes back
        // to 0 by its own rule.
        ASSERT_TRUE(score.rules.LoadRuska(Format("RULEPRI STACCATO PUNTOALL ACCENTO LEG;\n"
                                                 "RULEPOS Dot STACCATO RELNOTE OUTSIDESTAFF DX=1 DY=0;\n"
                                                 "RULEPOS Portato PUNTOALL RELNOTE %s DX=0 DY=0;\n"
                                                 "RULEPOS Stress ACCENTO RELNOTE DX=0 DY=0;\n"
                                                 "posIF NOTE ONLINE THEN Dot;\n"
                                                 "posIF NOTE ONLINE THEN Portato;\n"
                                                 "posIF NOTE ONLINE THEN Stress;\n",
                                                 place),
                                          "test"));
        score.Write("G4/1");
        const auto shift = ShiftsOfSignsAbove(score, {Cmd::Staccato, Cmd::PuntoAllung, Cmd::Accento});
        ASSERT_TRUE(shift);
        ASSERT_NE(shift(Kind::Staccato), 0);
        EXPECT_EQ(shift(Kind::PuntoAllung), shift(Kind::Staccato)) << place;
        EXPECT_EQ(shift(Kind::Accento), 0) << place << ": a rule of its own";
    }
}

TEST(Fingering, KeepsARoomOfItsOwnAboveAStaccatoDot)
{
    TestScore score;
    // In the upper of two voices the dots go above, over the stems, and the fingerings above them.
    score.Write("F5/8 E5 D5 C5 D5/4 B4");
    score.Write("D4/2 D4", {.layer = 1});
    for (int index = 0; index < 4; ++index) {
        ASSERT_TRUE(score.Apply(Cmd::Staccato, score.Note(1, index)));
        ASSERT_TRUE(score.Apply(Cmd::FirstFinger + (5 - index), score.Note(1, index)));
    }
    score.editor.Redraw();
    for (int index = 0; index < 4; ++index) {
        const Figura& note = score.Note(1, index);
        // Boxes of the drawn ink, not of the layout extents, so the test sees what would collide
        // on the page. An empty optional would mean that nothing was drawn.
        const std::optional<GRect> dot = GetDrawnBox(*note.FindSign(Kind::Staccato));
        const std::optional<GRect> finger = GetDrawnBox(*note.GetSign(SignSlot::Fingering));
        ASSERT_TRUE(dot && finger);
        EXPECT_GT(finger->bottom, dot->top) << "above the dot";
        // Asked with a margin of 3, so the finger must not merely miss the dot but keep a little
        // room.
        EXPECT_FALSE(Meet(*finger, *dot, 3)) << "note " << index;
    }
}

TEST(Dynamic, BelowAStaffWithWordsStandsClearOfThem)
{
    // Catches the words where the lyrics would draw them. Each word is drawn through the current
    // device inside Record, which keeps the box of its ink; ties and lines do not matter here and
    // are dropped.
    struct WordBoxes : LyricPainter {
        GBoxes boxes;
        void DrawWord(GPoint pen, std::string_view word) override
        {
            boxes.Record(nullptr, [&] { CurDevice().DrawText(pen, word, FontSlot::Text); });
        }
        void DrawTie(GPoint, GPoint) override {}
        void DrawLine(GPoint, GPoint) override {}
    };
    TestScore score;
    // Stems down reach into the line of the words.
    score.Write("C5/4 D5 E5 F5 | G4/4 A5 B5 C6");
    ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText("Freu-de, scho-ner Got-ter-fun-ken,", score.Part()));
    const std::vector<Figura*> marked{&score.Figure(1, 1), &score.Figure(2, 0), &score.Figure(2, 2)};
    for (Figura* figure : marked)
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::FirstDynamic + 5, {{kArgValue, 5}, {kArgSide, 0}}), *figure));
    score.editor.Redraw();

    WordBoxes words;
    score.Part().GetLyrics().Draw(score.Part().Systems(), words);
    // Without recorded words the comparison below would run over an empty list and pass.
    ASSERT_FALSE(words.boxes.GetBoxes().empty());
    for (Figura* figure : marked) {
        Indicazione& dynamic = *figure->GetSign(SignSlot::Dynamic);
        // A dynamic moved above its note would miss the words without any effort, so the side is
        // asserted before the comparison and the height after it.
        ASSERT_FALSE(dynamic.IsAbove());
        const GRect ink = GetDrawnBox(dynamic).value();
        for (const GBoxes::Drawn& word : words.boxes.GetBoxes())
            EXPECT_FALSE(Meet(ink, word.box, 4)) << figure->GetSeqNumber();
        EXPECT_LT(ink.top, figure->GetPos().y) << "still below its note";
    }
}

GRect GetHeadBox(const Nota& note)
{
    // Draws the head glyph alone at the note's position, so stem, flags, accidentals and ledger
    // lines do not enter the box. value() throws if nothing was drawn.
    GBoxes boxes;
    return boxes.Record(&note, [&] { DrawGlyph(note.GetPos(), {note.GetHeadGlyph()}); }).value();
}

TEST(Accidental, StandsItsGapLeftOfTheHeadAndWidensTheNoteByIt)
{
    for (const bool small : {false, true}) {
        TestScore score;
        score.Write("C5/4");
        Nota& note = score.Note(1, 0);
        ASSERT_TRUE(score.Apply(Cmd::Sharp, note));
        if (small) {
            ASSERT_TRUE(score.Apply(Cmd::MakeSmall, note));
        }
        score.editor.Redraw();
        const int gap = small ? 2 : 4;
        const Indicazione& sharp = *note.GetSign(SignSlot::Accidental);
        const Extents room = sharp.GetExtents();
        EXPECT_EQ(sharp.GetPos().y, note.GetPos().y) << small;
        // The sharp's right edge plus the gap equals the left edge of the head; the gap is 4 at
        // normal size and 2 at cue size. The note's own box then grows to the left by the sharp's
        // full width and that gap.
        EXPECT_EQ(sharp.GetPos().x + room.right, note.GetPos().x - note.GetBaseExtents().left - gap) << small;
        EXPECT_EQ(note.GetExtents().left, note.GetBaseExtents().left + room.left + room.right + gap) << small;
    }
}

TEST(Accidental, KeepsClearOfItsHeadAndOfTheNoteBeforeIt)
{
    constexpr int kFromItsHead = 2;
    constexpr int kFromTheNoteBefore = 4;
    for (const char* music : {"C5/16 D5 Eb5 F5 G5/8 G5 r/2", "G4/8 Bb4 C5 Eb5 D5/2", "F5/8 Eb5 D5/4 F4/8 Eb4 D4/4",
                              "Ab5/4 C6 Bb5/8 Ab5 G5/16 F#5 G5 Ab5", "C5/16 Db5 C5 Bb4 C5/4 r/2"}) {
        TestScore score;
        // On the printed page, where the measures of a line share its width.
        CurView().CurViewKind = ViewKind::Print;
        // Three further measures follow the first, so that its notes have to share the line and
        // the clearances are tested where room is short.
        score.Write(std::string(music) +
                    " | G5/4. Eb5/8 C5/16 D5 Eb5 F5 G5/8 G5 | Ab5/4 C6 B5/2 | C6/8 G5 Eb5 C5 D5/4 B4");
        score.editor.Redraw();
        const std::vector<Figura*> figures = score.Measure(1).GetNested();
        for (std::size_t i = 0; i < figures.size(); ++i) {
            for (Indicazione* sign : figures[i]->GetSigns(SignSlot::Accidental)) {
                const GRect accidental = GetDrawnBox(*sign).value();
                // The cast is made inside the loop over accidentals, which a rest does not enter.
                const auto& note = static_cast<const Nota&>(*figures[i]);
                EXPECT_LE(accidental.right + kFromItsHead, GetHeadBox(note).left - 1) << music << " " << i;
                if (i > 0) {
                    // The whole drawn box of the figure before counts here, not just its head, and
                    // the margin is wider than the one to the sign's own head.
                    EXPECT_FALSE(Meet(accidental, GetDrawnBox(*figures[i - 1]).value(), kFromTheNoteBefore))
                        << music << " " << i;
                }
            }
        }
    }
}

TEST(Beam, KeepsClearOfTheAccidentalsUnderIt)
{
    constexpr int kClearance = 2;
    for (const char* music : {"E4/8 Bb4 F4 Eb5 r/2", "F4/16 Eb5 G4 Bb4 r/4 r/2", "C5/8 Ab4 F4 Db5 r/2",
                              "G4/8 Eb5 A4/8 F#5 r/2", "A5/8 Gb4 B5/8 Ab4 r/2", "C6/16 Db5 B5 Eb5 r/4 r/2"})
        for (const bool small : {false, true}) {
            TestScore score;
            score.Write(music);
            // Small notes have short stems, so that there the beam has to give way.
            for (Figura* member : score.Measure(1).GetNested()) {
                // Sizes are set directly on notes and groups, without commands, and the redraw
                // below lays everything out again. GetContainer answers a const pointer, hence the
                // const_cast; a group is set once for each member, with the same value.
                member->SetSmall(small);
                if (const Figura* group = member->GetContainer(); group && group->GetKind() == Kind::GruppoNote)
                    const_cast<Figura*>(group)->SetSmall(small);
            }
            score.editor.Redraw();
            // Each member draws its group anew into a recorder of its own, so the bands examined
            // are those of the beam over this note.
            for (Figura* member : score.Measure(1).GetNested()) {
                const Figura* group = member->GetContainer();
                if (!group || group->GetKind() != Kind::GruppoNote)
                    continue;
                RecordingDevice device;
                const_cast<Figura*>(group)->Draw();
                for (Indicazione* sign : member->GetSigns(SignSlot::Accidental)) {
                    const GRect accidental = GetDrawnBox(*sign).value();
                    for (const auto& band : device.bands) {
                        // Both vertical edges of the accidental are tried, since a sloping beam
                        // may clear one and touch the other.
                        for (const int x : {accidental.left, accidental.right}) {
                            // A band that does not pass over this edge of the accidental, such as
                            // a stub elsewhere in the group, cannot touch it there.
                            if (x < std::min(band.from.x, band.to.x) || x > std::max(band.from.x, band.to.x))
                                continue;
                            // Height of the band at x by linear interpolation between its ends.
                            // The max keeps a band of no width from dividing by zero.
                            const int y = band.from.y + (band.to.y - band.from.y) * (x - band.from.x) /
                                                            std::max(1, band.to.x - band.from.x);
                            // The sign of the thickness says to which side the band grows. At y =
                            // 100 a thickness of 3 covers 98 to 100 and one of -3 covers 100 to
                            // 102; `near` is the lower edge and `far` the upper.
                            const int near = band.thickness > 0 ? y - band.thickness + 1 : y;
                            const int far = band.thickness > 0 ? y : y - band.thickness - 1;
                            const bool above = near > accidental.top;
                            // Counts the free rows between the two shapes, hence the 1 taken off.
                            // When the band lies higher, the gap runs from the accidental's top to
                            // the band's lower edge; otherwise from the band's upper edge to the
                            // accidental's bottom.
                            EXPECT_GE(above ? near - accidental.top - 1 : accidental.bottom - far - 1, kClearance)
                                << music << (small ? " small" : "") << " at " << x;
                        }
                    }
                }
            }
        }
}

TEST(Beam, EachStemReachesIntoItsOutermostBeam)
{
    struct Case {
        const char* music;
        bool small;
        int beyondTheLine;
    };
    // `beyondTheLine` is how far the stem passes the beam line, counted in the direction of the
    // stem. With a single beam it stops 2 short, or exactly on the line at cue size; with a second
    // beam it goes 4 past in both sizes.
    for (const auto& [music, small, beyondTheLine] :
         {Case{"C5/8 C5 r/4 r/2", false, -2}, Case{"C5/16 C5 r/8 r/4 r/2", false, 4}, Case{"C5/8 C5 r/4 r/2", true, 0},
          Case{"C5/16 C5 r/8 r/4 r/2", true, 4}}) {
        TestScore score;
        score.Write(music);
        auto& group = static_cast<GruppoNote&>(*score.Figure(1, 0).GetContainer());
        ASSERT_EQ(group.GetKind(), Kind::GruppoNote) << music;
        // The size is set on the members and on the group itself, and the redraw then works out
        // stems and beam for it.
        if (small) {
            for (Figura& member : group.GetMembers())
                member.SetSmall(true);
            group.SetSmall(true);
        }
        score.editor.Redraw();
        for (const Figura& member : group.GetMembers()) {
            const auto& note = static_cast<const Nota&>(member);
            const int direction = note.GetStemLength() > 0 ? 1 : -1;
            // The stem starts beside the head, not at its centre, so the tip and the line are
            // compared at the stem's own x.
            const GPoint foot = note.GetStemStart();
            // Multiplying by the direction makes the expected numbers the same for stems up and
            // down.
            EXPECT_EQ((foot.y + note.GetStemLength() - group.GetBeamLine().GetY(foot.x)) * direction, beyondTheLine)
                << music << small;
        }
    }
}

TEST(Beam, ACrossStaffStemEndsOnTheBeamLine)
{
    TestScore score(2);
    Options().AutoBeaming = false;
    score.Write("G5/16 C5 E4 A4 r/4 r/2");
    score.Write("r/1", {.staff = 1});
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, 4}, {3, 3}}), score.Measure(1)));
    score.editor.Redraw();
    auto& group = static_cast<GruppoNote&>(*score.Measure(1).GetLayer(0).GetFigures().GetFirst());
    ASSERT_EQ(group.GetStemDir(), GroupStems::Staff12);
    // A group that had its stems down before it went across the staves keeps a negative stem length; its stems
    // still turn towards the beam between the staves, as they do with a positive one.
    std::vector<bool> upwards[2];
    // Only the sign differs between the two passes. The notes' stems must come out alike, since
    // their direction follows from where each head lies with respect to the beam.
    for (const int length : {20, -20}) {
        group.SetStemLength(length);
        score.Look(length > 0 ? "cross_staff_beam" : "cross_staff_beam_negative");
        for (const Figura& member : group.GetMembers()) {
            const auto& note = static_cast<const Nota&>(member);
            const GPoint foot = note.GetStemStart();
            // Foot plus signed length is the tip, and it must meet the line at the foot's x.
            EXPECT_EQ(foot.y + note.GetStemLength(), group.GetBeamLine().GetY(foot.x))
                << note.GetStaffStep() << " " << length;
            // The comparison serves as an index: false, 0, for the positive length and true, 1,
            // for the negative.
            upwards[length < 0].push_back(note.GetStemLength() > 0);
        }
    }
    EXPECT_EQ(upwards[0], upwards[1]);
    EXPECT_EQ(upwards[0], (std::vector<bool>{false, false, true, true})) << "the lower notes up, the higher down";
}

TEST(Beam, AcrossStavesShowsHowTheRulesGiveItsSlopeWhenOneOfItsNotesIsTraced)
{
    // One debugger serves both passes, so its labels are cleared in each pass once the first
    // layout is over.
    RuleTraces debugger;
    for (const int stems : {1, 3}) {
        TestScore score(2);
        Options().AutoBeaming = false;
        score.Write("G5/16 C5 E4 A4 r/4 r/2");
        score.Write("r/1", {.staff = 1});
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, 4}, {3, stems}}), score.Measure(1)));
        score.editor.Redraw();
        auto& group = static_cast<GruppoNote&>(*score.Measure(1).GetLayer(0).GetFigures().GetFirst());
        ASSERT_EQ(group.IsCrossStaff(), stems == 3);
        debugger.labels.clear();
        Options().RuskaInsertionDebug = true;
        // Marks one member, not the group, for tracing. In mode 3 the group must notice it and
        // show its slope rule once; in mode 1 no such label may appear.
        group.GetNotes()[2]->SetTraced(true);
        score.editor.Redraw();
        Options().RuskaInsertionDebug = false;
        EXPECT_EQ(std::ranges::count(debugger.labels, "BEAM SLOPE"), stems == 3 ? 1 : 0) << stems;
        EXPECT_FALSE(group.IsTraced());
    }
}

// The primary beam lies on the line where the stems end. Each further level joins two neighbours that both carry it,
// a beam pitch away from the line on the side of the first one's head; a level that one note alone carries is a stub.
TEST(Beam, AcrossStavesJoinsTheNotesThatShareALevelBesideThePrimaryBeamAndStubsALoneOne)
{
    // One secondary beam, told by the stems at which it starts and ends, its shift from them, and
    // the note on whose side it lies. A stub starts and ends at the same stem and is 5 long, so
    // one of its shifts is 5 or -5.
    struct Band {
        int from;
        int fromShift;  ///< along x from that note's stem
        int to;
        int toShift;
        int side;  ///< the note on whose side of the line it lies
    };
    struct Case {
        const char* music;
        int last;  ///< the number of the last figure beamed
        std::vector<Band> secondary;
    };
    // In the first row all four are sixteenths, so three bands join the neighbours. In the second
    // just the outer notes are, and they are not neighbours: each gets a stub pointing inwards,
    // from 0 to +5 and from -5 to 0. In the third the one sixteenth is the middle note and has its
    // stub on the left.
    for (const auto& [music, last, secondary] :
         {Case{"C7/16 B6 D3 C3 r/4 r/2", 4, {{0, 0, 1, 0, 0}, {1, 0, 2, 0, 1}, {2, 0, 3, 0, 2}}},
          Case{"G5/16 C5/8 E4/8 A4/16 r/8 r/2", 4, {{0, 0, 0, 5, 0}, {3, -5, 3, 0, 3}}},
          Case{"C7/8 B6/16 D3/8 r/16 r/2 r/8", 3, {{1, -5, 1, 0, 1}}}}) {
        TestScore score(2);
        Options().AutoBeaming = false;
        score.Write(music);
        score.Write("r/1", {.staff = 1});
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, last}, {3, 3}}), score.Measure(1)));
        score.editor.Redraw();
        auto& group = static_cast<GruppoNote&>(*score.Measure(1).GetLayer(0).GetFigures().GetFirst());
        ASSERT_TRUE(group.IsCrossStaff()) << music;
        const std::vector<Nota*> notes = group.GetNotes();
        const auto note = [&](int index) -> const Nota& { return *notes[static_cast<std::size_t>(index)]; };
        const auto stem = [&](int index) { return note(index).GetStemStart().x; };
        // Along the slope from where the line passes the first stem.
        const GruppoNote::BeamLine& beam = group.GetBeamLine();
        // Repeats the rounding expected of the drawing: the height at the first stem is taken once
        // and the slope times the distance is cut to an integer, so the points can be compared
        // exactly.
        const auto onLine = [&](int x, int pitch) {
            return GPoint{x,
                          beam.GetY(stem(0)) + static_cast<int>(static_cast<float>(x - stem(0)) * beam.slope) + pitch};
        };
        RecordingDevice device;
        group.Draw();
        // One primary band plus the expected secondary ones, and no more. The primary one is drawn
        // first, so the secondary bands start at index 1.
        ASSERT_EQ(device.bands.size(), secondary.size() + 1) << music;
        const RecordingDevice::Stroke& primary = device.bands[0];
        EXPECT_EQ(primary.from, onLine(stem(0), 0)) << music;
        EXPECT_EQ(primary.to, onLine(stem(static_cast<int>(notes.size()) - 1), 0)) << music;
        EXPECT_EQ(primary.thickness, 3) << music;
        for (std::size_t index = 0; index < secondary.size(); ++index) {
            const Band& wanted = secondary[index];
            const RecordingDevice::Stroke& band = device.bands[index + 1];
            // A note with its stem up has its head below the line, so a beam on its side lies 6
            // lower; with the stem down it lies 6 higher.
            const int pitch = note(wanted.side).GetStemLength() > 0 ? -6 : 6;
            EXPECT_EQ(band.from, onLine(stem(wanted.from) + wanted.fromShift, pitch)) << music << " " << index;
            EXPECT_EQ(band.to, onLine(stem(wanted.to) + wanted.toShift, pitch)) << music << " " << index;
            EXPECT_EQ(band.thickness, 3) << music << " " << index;
        }
        // Where the beams of a pair lie on the side of the first note, a second stem that comes to the line from the
        // other side goes on through them.
        for (std::size_t index = 1; index < notes.size(); ++index) {
            const Nota& first = *notes[index - 1];
            const Nota& second = *notes[index];
            // A stem has to cross the secondary beam just for two neighbours that both carry the
            // second level and whose stems come from opposite sides.
            const bool shares = CountFlags(first.GetValue()) > 1 && CountFlags(second.GetValue()) > 1;
            if (!shares || (first.GetStemLength() > 0) == (second.GetStemLength() > 0))
                continue;
            const int x = second.GetStemStart().x;
            const int line = onLine(x, 0).y;
            // The second stem has to cross the band on the first note's side. With thickness 3 a
            // band at line - 6 fills down to line - 8; one at line + 6 has its top there and its
            // body towards the line.
            const int reach = first.GetStemLength() > 0 ? line - 8 : line + 6;
            EXPECT_TRUE(std::ranges::any_of(device.lines,
                                            [&](const RecordingDevice::Stroke& stroke) {
                                                return stroke.from == GPoint{x, line} && stroke.to == GPoint{x, reach};
                                            }))
                << music << " " << index;
        }
    }
}

TEST(Beam, PassesThroughTheStemTipOfTheNoteNearestIt)
{
    // The 64ths have the longer stems, but the beam starts from the higher note, whose stem the beam meets first;
    // stems down, from the lower one. That stem keeps the length that the rules give it, and reaches into the beams.
    // Cue notes are no exception: the rules give their stems too.
    struct Case {
        const char* music;
        int stems;      ///< the beam command's mode: 0 down, 1 up
        int reference;  ///< among the notes of the group
        bool small = false;
    };
    for (const auto& [music, stems, reference, small] :
         {Case{"G4/16 F4/64 F4 F4/32 r/8 r/4 r/2", 1, 0}, Case{"F5/16 G5/64 G5 G5/32 r/8 r/4 r/2", 0, 0},
          Case{"F4/64 F4 F4/32 G4/16 r/8 r/4 r/2", 1, 3}, Case{"G4/16 F4/64 F4 F4/32 r/8 r/4 r/2", 1, 0, true},
          Case{"F5/16 G5/64 G5 G5/32 r/8 r/4 r/2", 0, 0, true}}) {
        TestScore score;
        // Beaming is left to the command, so that `stems` alone decides the direction.
        Options().AutoBeaming = false;
        score.Write(music);
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Beam, {{0, 1}, {1, 1}, {2, 4}, {3, stems}}), score.Measure(1)))
            << music;
        score.editor.Redraw();
        auto& group = static_cast<GruppoNote&>(*score.Measure(1).GetLayer(0).GetFigures().GetFirst());
        ASSERT_EQ(group.GetKind(), Kind::GruppoNote) << music;
        // The group is resized after a first layout and laid out again, so that in the small rows
        // the final stems come from the cue size.
        group.SetSmall(small);
        score.editor.Redraw();
        const std::vector<Nota*> notes = group.GetNotes();
        ASSERT_EQ(notes.size(), 4U) << music;
        const Nota& nearest = *notes[static_cast<std::size_t>(reference)];
        const int direction = stems == 1 ? 1 : -1;
        // The part of the stem that runs through the beams: one pitch for each beam, less 8, or 4
        // at cue size. What is left of the nearest note's stem must be exactly the length that the
        // rules give.
        const int throughBeams = group.CountBeams() * group.GetBeamPitch() - (small ? 4 : 8);
        EXPECT_EQ(nearest.GetStemLength() - direction * throughBeams,
                  direction * static_cast<int>(Rules().RuskaStemLength(nearest, direction > 0)))
            << music << (small ? " small" : "");
    }
}

TEST(Beam, AcrossStavesPassesThroughTheMiddleAtTheStemOfTheNoteNearestIt)
{
    // Rising, falling and turning: the stem of the note nearest to the middle between the outer heads ends there.
    for (const char* music : {"C3/16 D3 B6 C7 r/4 r/2", "C7/16 B6 D3 C3 r/4 r/2", "C3/16 C7 C3 D7 r/4 r/2"}) {
        TestScore score(2);
        BeamFourAcrossStaves(score, music);
        // The helper reports with EXPECT and returns nothing, so its failure is picked up here
        // before the group is cast.
        ASSERT_FALSE(testing::Test::HasFailure()) << music;
        const auto& group = static_cast<const GruppoNote&>(*score.Measure(1).GetLayer(0).GetFigures().GetFirst());
        ASSERT_EQ(group.GetStemDir(), GroupStems::Staff12) << music;
        // A level beam would have the same height at every stem, and the test would not show which
        // note was chosen.
        ASSERT_NE(group.GetBeamLine().slope, 0) << music;
        const std::vector<Nota*> notes = group.GetNotes();
        const auto [lowest, highest] =
            std::ranges::minmax(notes, {}, [](const Nota* note) { return note->GetPos().y; });
        const int middle = (lowest->GetPos().y + highest->GetPos().y) / 2;
        // min_element answers an iterator to a pointer, hence the double dereference. The tip of
        // the note found, its height plus the signed stem length, must be the middle itself.
        const Nota& nearest = **std::ranges::min_element(
            notes, {}, [&](const Nota* note) { return std::abs(note->GetPos().y - middle); });
        EXPECT_EQ(nearest.GetPos().y + nearest.GetStemLength(), middle) << music;
    }
}

TEST(BreathMark, StandsAtOneHeightAboveTheStaff)
{
    TestScore score;
    score.Write("C5/4 D5 E5 F5");
    for (const int after : {0, 2}) {
        // The space goes in after the figure with this number. The first insertion shifts the
        // later indices by one, so index 2 is then D5 and the spaces end up at 1 and 3.
        const int number = score.Figure(1, after).GetSeqNumber();
        ASSERT_TRUE(
            score.Apply(MakeCommand(Cmd::Space, {{kArgReference, number}, {kArgSpaceSize, 60}}), score.Measure(1)));
    }
    Figura& low = score.Figure(1, 1);
    Figura& high = score.Figure(1, 3);
    ASSERT_TRUE(low.IsSpace() && high.IsSpace());
    // Steps far apart, -2 and 6, show that the mark's height does not depend on where the space
    // stands: both marks must be 33 above the bottom line.
    low.SetStaffStep(-2);
    high.SetStaffStep(6);
    ASSERT_TRUE(score.Apply(Cmd::Breath, low));
    ASSERT_TRUE(score.Apply(Cmd::Breath, high));
    EXPECT_FALSE(score.Apply(Cmd::Sharp, low)) << "not a command of a space";
    score.editor.Redraw();
    const int bottomLine = score.Measure(1).GetIntestazione(0).GetPos().y;
    EXPECT_EQ(low.GetSign(SignSlot::Breath)->GetPos().y - bottomLine, 33);
    EXPECT_EQ(high.GetSign(SignSlot::Breath)->GetPos().y - bottomLine, 33);
}

TEST(Transposing, ReadsEachNoteInItsOwnClefAndKeepsTheModeOfTheKey)
{
    struct Case {
        Kind clef;
        int stepOfB;  ///< where that clef writes a B
    };
    // B flat up a whole tone is C natural in D major, whatever the clef that shows it.
    for (const auto& [clef, stepOfB] : {Case{Kind::CBasso8, 2}, Case{Kind::CBasso8Sopra, 2}, Case{Kind::CBassoOld, 2},
                                        Case{Kind::CTenore8, 5}, Case{Kind::CViolino, 4}}) {
        TestScore score;
        // A clef's command is FirstClef plus its place in GetClefs(), so the search turns the kind
        // into a command. The treble clef is there already, and its command is skipped.
        const auto clefs = GetClefs();
        const auto command =
            Cmd::FirstClef + static_cast<int>(std::ranges::find(clefs, clef, &ClefInfo::kind) - clefs.begin());
        if (clef != Kind::CViolino) {
            ASSERT_TRUE(score.Apply(command, score.Measure(1))) << ToInt(clef);
        }
        score.Write("C5/1");
        Nota& note = score.Note(1, 0);
        note.SetStaffStep(stepOfB);
        ASSERT_TRUE(score.Apply(Cmd::Flat, note));
        // An interval of 2 upwards is a whole tone: key 0 becomes key 2, D major, and the note
        // goes up one step. Read in the wrong clef, the written step would be another letter and
        // the signs would not come out as a single natural for each clef.
        score.Measure(1).Transpose({.interval = Interval{2, true}});
        EXPECT_EQ(score.Measure(1).GetIntestazione(0).GetTipoArmatura(), 2) << ToInt(clef);
        EXPECT_EQ(note.GetStaffStep(), stepOfB + 1) << ToInt(clef);
        const auto accidentals = note.GetSigns(SignSlot::Accidental);
        ASSERT_EQ(accidentals.size(), 1U) << ToInt(clef);
        EXPECT_EQ(accidentals.front()->GetKind(), Kind::Bequadro) << ToInt(clef);
    }

    // Minor keys repeat the numbering of the major ones from 15 on: 15 + 2 has two sharps, 15 + 8
    // one flat. Within a mode 1 to 7 are sharps and 8 to 14 flats, as the key table further down
    // shows.
    constexpr int kMinor = 15;
    EXPECT_EQ(TransposeKey(kMinor + 2, {2, true}, false), kMinor + 4) << "B minor to C sharp minor";
    EXPECT_EQ(TransposeKey(kMinor + 1, {2, false}, false), kMinor + 8) << "E minor to D minor";
}

TEST(Transposing, ReadsANaturalBeforeAnotherAccidentalAsThatOneOnlyWhenItIsASharpOrAFlat)
{
    struct Case {
        Cmd after;
        std::vector<Kind> shown;  ///< by the D a whole tone higher, in D major
    };
    // C with a natural and a sharp counts as C sharp and becomes D sharp, shown with its sharp.
    // Before a double sign the natural wins: C natural becomes D, which needs nothing in D major.
    for (const auto& [after, shown] : {Case{Cmd::Sharp, {Kind::Diesis}}, Case{Cmd::Flat, {Kind::Bemolle}},
                                       Case{Cmd::DoubleSharp, {}}, Case{Cmd::DoubleFlat, {}}}) {
        TestScore score;
        score.Write("C5/1");
        Nota& note = score.Note(1, 0);
        ASSERT_TRUE(score.Apply(Cmd::Natural, note));
        ASSERT_TRUE(score.Apply(after, note));
        // Both signs must be there before the move; with the natural alone the double rows would
        // give the same result.
        ASSERT_EQ(note.GetSigns(SignSlot::Accidental).size(), 2U);
        score.Measure(1).Transpose({.interval = Interval{2, true}});
        std::vector<Kind> kinds;
        for (const Indicazione* accidental : note.GetSigns(SignSlot::Accidental))
            kinds.push_back(accidental->GetKind());
        EXPECT_EQ(kinds, shown) << static_cast<int>(after);
    }
}

std::vector<Kind> GetAccidentalKinds(const Nota& note)
{
    std::vector<Kind> kinds;
    for (const Indicazione* accidental : note.GetSigns(SignSlot::Accidental))
        kinds.push_back(accidental->GetKind());
    return kinds;
}

TEST(Pitch, FollowsTheClefAndTheLineOfFifths)
{
    // Step 0 is the bottom line. Letters count from E as 0, so the treble clef gives 0 there and
    // the bass clef 2, for G, in octave -2. The same step therefore needs a clef before it means a
    // pitch.
    Nota note(Kind::NSemiminima, 0);
    EXPECT_EQ(note.GetLetter(Kind::CViolino), 0) << "E on the treble clef's bottom line";
    EXPECT_EQ(note.GetLetter(Kind::CBasso), 2) << "G on the bass clef's";
    EXPECT_EQ(note.GetOctave(Kind::CBasso), -2);
    EXPECT_EQ(note.GetLetter(Kind::CContralto), 1);
    EXPECT_EQ(Nota::GetClefOffset(Kind::CBasso8), Nota::GetClefOffset(Kind::CBasso))
        << "a clef with an octave sign shows its notes on the lines of the plain clef";
    note.SetStaffStep(5);
    EXPECT_EQ(note.GetOctave(Kind::CViolino), 0);
    // On the line of fifths natural C has place 15; a sharp adds 7 and a flat takes 7 away. So C
    // sharp is 15 + 7 = 22 and C double flat 15 - 14 = 1.
    EXPECT_EQ(note.GetFifthsPosition(Kind::CViolino, Kind::Bequadro), 15) << "C";
    EXPECT_EQ(note.GetFifthsPosition(Kind::CViolino, Kind::Diesis), 22) << "C sharp";
    EXPECT_EQ(note.GetFifthsPosition(Kind::CViolino, Kind::DoppioBemolle), 1) << "C double flat";
    EXPECT_EQ(Nota::GetAccidentalShift(Kind::Diesis1Q), 0);

    constexpr int kLetterF = 1;
    // One entry for each letter, holding what is in force for it. GetEffectiveAccidental also
    // writes its answer back, so the table is reset before the second question; without that, the
    // F sharp found in key 1 would still hold in key 0.
    AccidentalStates states = kNoAccidentalsWritten;
    note.SetStaffStep(1);
    EXPECT_EQ(note.GetEffectiveAccidental(1, states, kLetterF), ToInt(Kind::Diesis)) << "from the key";
    states = kNoAccidentalsWritten;
    EXPECT_EQ(note.GetEffectiveAccidental(0, states, kLetterF), kNothingWritten);
    note.GetAlterazComposta().AddAlterazione(Kind::Bequadro, 0);
    note.GetAlterazComposta().AddAlterazione(Kind::DoppioDiesis, 0);
    EXPECT_EQ(note.GetEffectiveAccidental(1, states, kLetterF), ToInt(Kind::Bequadro))
        << "a natural before a double sharp";
    // With the note's own signs gone, the natural stored by the call before is what holds, ahead
    // of the key's F sharp.
    note.RemoveSigns(SignSlot::Accidental);
    EXPECT_EQ(note.GetEffectiveAccidental(1, states, kLetterF), ToInt(Kind::Bequadro)) << "what was written holds";
}

/// Transposes a note of the first measure as the measure's commands do, with no accidental written before it.
void TransposeInFirstMeasure(TestScore& score, Nota& note, int interval, bool up)
{
    // Two tables, one for what is in force before the transposition and one for what is in force
    // after it. Starting both empty makes the note behave as the first of its measure.
    AccidentalStates old = kNoAccidentalsWritten;
    AccidentalStates now = kNoAccidentalsWritten;
    note.Transpose(score.Measure(1), interval, old, 0, now, up);
}

TEST(Pitch, ATransposedNoteIsSpeltFromTheIntervalAndWhatIsInForce)
{
    // Intervals are counted in fifths: 1 is a fifth up, 7 a semitone on the same letter, as from C
    // to C sharp, and -5 a minor second up, as from C to D flat. The sign of the interval does not
    // give the direction; `up` does.
    constexpr int kFifthUp = 1;
    constexpr int kSemitoneUp = 7;
    struct Case {
        const char* what;
        int newKey;
        int interval;
        bool up;
        std::vector<Kind> before;
        int step;
        std::vector<Kind> after;
    };
    constexpr int kMinorSecond = -5;
    // C stands at step 5 and place 15. A fifth up is place 16, G, at step 9; -5 leads to place 10,
    // D flat, at step 6. In C major C sharp needs its sign, in D major none because the key has
    // it. An interval of 0 or 12 keeps the sign, and a quarter tone is carried along unchanged.
    for (const auto& [what, newKey, interval, up, before, step, after] : {
             Case{"C to G, in G major", 1, kFifthUp, true, {}, 9, {}},
             Case{"C to C sharp, in D major", 2, kSemitoneUp, true, {}, 5, {}},
             Case{"C to C sharp, in C major", 0, kSemitoneUp, true, {}, 5, {Kind::Diesis}},
             Case{"C flat to C, in C major", 0, kSemitoneUp, true, {Kind::Bemolle}, 5, {}},
             Case{"C to C flat, in G major", 1, -kSemitoneUp, false, {}, 5, {Kind::Bemolle}},
             Case{"C to B, a minor second down", 0, -kMinorSecond, false, {}, 4, {}},
             Case{"C to D flat, a minor second up", 0, kMinorSecond, true, {}, 6, {Kind::Bemolle}},
             Case{"C to the octave", 0, 12, true, {Kind::Diesis}, 12, {Kind::Diesis}},
             Case{"no interval", 0, 0, true, {Kind::Diesis}, 5, {Kind::Diesis}},
             Case{"a quarter tone stays", 0, kFifthUp, true, {Kind::Diesis1Q}, 9, {Kind::Diesis1Q}},
         }) {
        TestScore score;
        score.Write("C5/1");
        // The measure gets the new key before the note is moved, because that key decides which
        // signs have to be written.
        score.Measure(1).SetTipoArmatura(0, newKey);
        Nota& note = score.Note(1, 0);
        note.SetStaffStep(5);
        for (const Kind kind : before)
            note.GetAlterazComposta().AddAlterazione(kind, 0);
        TransposeInFirstMeasure(score, note, interval, up);
        EXPECT_EQ(note.GetStaffStep(), step) << what;
        EXPECT_EQ(GetAccidentalKinds(note), after) << what;
    }
}

TEST(Pitch, TransposedNotesOfALayerShareWhatIsInForce)
{
    constexpr int kFifthUp = 1;
    TestScore score;
    score.Write("C5/4 C5/4 C5/4 C5/4");
    // Kind::None marks the third note, which carries no sign of its own and so depends on what the
    // notes before it left in force.
    const Kind written[] = {Kind::Diesis, Kind::Diesis, Kind::None, Kind::Bequadro};
    const std::vector<Kind> shown[] = {{Kind::Diesis}, {Kind::Diesis}, {}, {Kind::Bequadro}};
    const char* what[] = {"C sharp to G sharp", "a second sharp stays", "a C after the sharp is one too",
                          "a natural after the sharp"};
    // Shared by all four notes and passed on from each to the next, as within one measure. The
    // third C has no sign but counts as C sharp, so it becomes G sharp, and the sharp already in
    // force on G makes a further sign needless.
    AccidentalStates old = kNoAccidentalsWritten;
    AccidentalStates now = kNoAccidentalsWritten;
    for (int index = 0; index < 4; ++index) {
        Nota& note = score.Note(1, index);
        note.SetStaffStep(5);
        if (written[index] != Kind::None) {
            ASSERT_TRUE(note.GetAlterazComposta().AddAlterazione(written[index], 0));
        }
        note.Transpose(score.Measure(1), kFifthUp, old, 0, now, true);
        EXPECT_EQ(note.GetStaffStep(), 9) << what[index];
        EXPECT_EQ(GetAccidentalKinds(note), shown[index]) << what[index];
    }
}

TEST(Pitch, TakesTheOffsetOfEachClefTheShiftOfEachAccidentalAndTheAlterationsOfEachKey)
{
    struct ClefCase {
        Kind clef;
        int offset;
    };
    // The offset is counted in steps from the treble clef: the bass clef's -12, for example, makes
    // its bottom line a G. CTab, the percussion clefs and CVuota answer 0, as do the treble clefs
    // with an octave sign.
    for (const auto& [clef, offset] :
         {ClefCase{Kind::CViolino, 0}, ClefCase{Kind::CViolino8, 0}, ClefCase{Kind::CBasso, -12},
          ClefCase{Kind::CBaritono, -10}, ClefCase{Kind::CTenore, -8}, ClefCase{Kind::CContralto, -6},
          ClefCase{Kind::CMezzoSoprano, -4}, ClefCase{Kind::CSoprano, -2}, ClefCase{Kind::CViolino8Sopra, 0},
          ClefCase{Kind::CTab, 0}, ClefCase{Kind::CPercusBox, 0}, ClefCase{Kind::CPercus2Lines, 0},
          ClefCase{Kind::CVuota, 0}}) {
        EXPECT_EQ(Nota::GetClefOffset(clef), offset) << ToInt(clef);
    }
    struct ShiftCase {
        Kind accidental;
        int shift;
    };
    for (const auto& [accidental, shift] :
         {ShiftCase{Kind::DoppioDiesis, 2}, ShiftCase{Kind::DoppioBemolle, -2}, ShiftCase{Kind::Diesis, 1},
          ShiftCase{Kind::Bemolle, -1}, ShiftCase{Kind::Bequadro, 0}, ShiftCase{Kind::Bemolle3Q, 0}}) {
        EXPECT_EQ(Nota::GetAccidentalShift(accidental), shift) << ToInt(accidental);
    }

    // Letters from E: E F G A B C D.
    struct KeyCase {
        int key;
        std::array<int, 7> alterations;
    };
    // Key 3 has three sharps, F, G and C, at letters 1, 2 and 5; key 10 has three flats, E, A and
    // B, at letters 0, 3 and 4. Numbers outside the table, such as -1 and 30, alter nothing.
    for (const auto& [key, alterations] : {
             KeyCase{0, {0, 0, 0, 0, 0, 0, 0}},
             KeyCase{1, {0, 1, 0, 0, 0, 0, 0}},
             KeyCase{3, {0, 1, 1, 0, 0, 1, 0}},
             KeyCase{7, {1, 1, 1, 1, 1, 1, 1}},
             KeyCase{8, {0, 0, 0, 0, -1, 0, 0}},
             KeyCase{10, {-1, 0, 0, -1, -1, 0, 0}},
             KeyCase{14, {-1, -1, -1, -1, -1, -1, -1}},
             KeyCase{-1, {0, 0, 0, 0, 0, 0, 0}},
             KeyCase{30, {0, 0, 0, 0, 0, 0, 0}},
         }) {
        for (int letter = 0; letter < 7; ++letter)
            EXPECT_EQ(KeyAlteration(key, letter), alterations[letter]) << "key " << key << ", letter " << letter;
    }
}

TEST(Pitch, TheAccidentalInForceIsTheNotesOwnThenWhatWasWrittenThenTheKey)
{
    constexpr int kLetterB = 4;
    // `before` is the entry of the letter when the note arrives and `inForce` what must hold after
    // it. Both use kind numbers: 12 is a sharp, 15 a flat, 18 a natural, 10 a double sharp and 11
    // a double flat.
    struct Case {
        const char* what;
        std::vector<Kind> written;
        int key;
        int before;
        int inForce;
    };
    // A sign on the note wins over the entry, and the entry over the key. In key 8 B is flat: a
    // bare B answers 15, unless a natural, 18, was written before. A quarter tone decides nothing
    // and passes the entry on, even an empty one, without falling back on the key.
    for (const auto& [what, written, key, before, inForce] : {
             Case{"a sharp", {Kind::Diesis}, 8, kNothingWritten, 12},
             Case{"a double flat", {Kind::DoppioBemolle}, 0, 12, 11},
             Case{"a natural and a sharp", {Kind::Bequadro, Kind::Diesis}, 0, kNothingWritten, 12},
             Case{"a natural and a flat", {Kind::Bequadro, Kind::Bemolle}, 0, kNothingWritten, 15},
             Case{"a natural alone", {Kind::Bequadro}, 8, 15, 18},
             Case{"a quarter tone leaves what holds", {Kind::Diesis1Q}, 8, 12, 12},
             Case{"a quarter tone is no note without accidentals",
                  {Kind::Diesis1Q},
                  8,
                  kNothingWritten,
                  kNothingWritten},
             Case{"the flat of the key", {}, 8, kNothingWritten, 15},
             Case{"what was written before the key", {}, 8, 18, 18},
         }) {
        // The constant serves both as step and as letter, since in the treble clef both start from
        // E on the bottom line.
        Nota note(Kind::NSemiminima, kLetterB);
        for (const Kind kind : written)
            note.GetAlterazComposta().AddAlterazione(kind, 0);
        AccidentalStates states = kNoAccidentalsWritten;
        states[kLetterB] = before;
        EXPECT_EQ(note.GetEffectiveAccidental(key, states, kLetterB), inForce) << what;
        // The answer is also stored in the table, where the notes that follow on the same letter
        // will find it.
        EXPECT_EQ(states[kLetterB], inForce) << what;
    }
}

TEST(Pitch, ATransposedNoteShowsWhatItsClassNeedsAfterWhatIsInForceForItsNewLetter)
{
    // A C on the third space, reminded by a natural where it "had" accidentals, goes to C double flat (-14 fifths),
    // C flat (-7), G (+1), C sharp (+7) or C double sharp (+14).
    constexpr int kLetterC = 5;
    constexpr int kLetterG = 2;
    const std::vector<Kind> none;
    const std::vector<Kind> natural{Kind::Bequadro};
    // `state` is what is in force for the new letter before the note, `had` whether the note
    // carried a sign of its own, and `stateAfter` what the note leaves behind. The numbers are
    // kinds, as in the test above.
    struct Case {
        const char* what;
        int interval;
        int newKey;
        int state;
        bool had;
        std::vector<Kind> shown;
        int stateAfter;
    };
    // A sign is written when the new alteration differs from what holds, or as a repetition when
    // the note had one before. A change from sharp to flat or back, or from a double sign to a
    // single one of its sort, puts a natural in front. A natural that the key gives anyway writes
    // nothing and leaves the entry empty.
    for (const auto& [what, interval, newKey, state, had, shown, stateAfter] : {
             Case{"double flat repeated", -14, 0, 11, true, {Kind::DoppioBemolle}, 11},
             Case{"double flat in force", -14, 0, 11, false, none, 11},
             Case{"double flat anew", -14, 0, 15, false, {Kind::DoppioBemolle}, 11},
             Case{"flat of the key", -7, 14, kNothingWritten, false, none, 15},
             Case{"flat not in the key", -7, 0, kNothingWritten, false, {Kind::Bemolle}, 15},
             Case{"flat after a natural", -7, 14, 18, false, {Kind::Bemolle}, 15},
             Case{"flat repeated", -7, 0, 15, true, {Kind::Bemolle}, 15},
             Case{"flat in force", -7, 0, 15, false, none, 15},
             Case{"flat after a sharp", -7, 0, 12, false, {Kind::Bequadro, Kind::Bemolle}, 15},
             Case{"flat after a double flat", -7, 0, 11, false, {Kind::Bequadro, Kind::Bemolle}, 15},
             Case{"natural after a sharp", 1, 0, 12, false, natural, 18},
             Case{"natural repeated", 1, 0, 18, true, natural, 18},
             Case{"natural in force", 1, 0, 18, false, none, 18},
             Case{"natural against the key", 1, 3, kNothingWritten, false, natural, 18},
             Case{"natural of the key", 1, 0, kNothingWritten, false, none, kNothingWritten},
             Case{"sharp of the key", 7, 2, kNothingWritten, false, none, 12},
             Case{"sharp not in the key", 7, 0, kNothingWritten, false, {Kind::Diesis}, 12},
             Case{"sharp after a natural", 7, 2, 18, false, {Kind::Diesis}, 12},
             Case{"sharp repeated", 7, 0, 12, true, {Kind::Diesis}, 12},
             Case{"sharp after a flat", 7, 0, 15, false, {Kind::Bequadro, Kind::Diesis}, 12},
             Case{"sharp after a double sharp", 7, 0, 10, false, {Kind::Bequadro, Kind::Diesis}, 12},
             Case{"double sharp in force", 14, 0, 10, false, none, 10},
             Case{"double sharp anew", 14, 0, 12, true, {Kind::DoppioDiesis}, 10},
         }) {
        TestScore score;
        score.Write("C5/1");
        score.Measure(1).SetTipoArmatura(0, newKey);
        Nota& note = score.Note(1, 0);
        note.SetStaffStep(5);
        if (had)
            note.GetAlterazComposta().AddAlterazione(Kind::Bequadro, 0);
        // The interval of a fifth is the one that changes the letter, from C to G; the others,
        // multiples of 7, just alter the C.
        const int newLetter = interval == 1 ? kLetterG : kLetterC;
        AccidentalStates old = kNoAccidentalsWritten;
        AccidentalStates now = kNoAccidentalsWritten;
        now[newLetter] = state;
        note.Transpose(score.Measure(1), interval, old, 0, now, interval > 0);
        EXPECT_EQ(note.GetStaffStep(), interval == 1 ? 9 : 5) << what;
        EXPECT_EQ(GetAccidentalKinds(note), shown) << what;
        EXPECT_EQ(now[newLetter], stateAfter) << what;
        // The table for the old side keeps what the note showed before the move: its natural, 18,
        // or nothing.
        EXPECT_EQ(old[kLetterC], had ? 18 : kNothingWritten) << what;
    }
}

TEST(Pitch, ATransposedNoteStaysOnTheLineOfFifthsAndTakesTheOctaveOfItsDirection)
{
    struct Case {
        const char* what;
        int step;
        Kind accidental;
        int interval;
        bool up;
        int newStep;
        std::vector<Kind> shown;
    };
    // Places on the line run from F double flat, 0, to B double sharp, 34, and a result outside
    // moves by 12 to a place that sounds the same. B sharp is 27; 27 + 9 = 36, less 12 is 24, D
    // sharp. F double flat, 0, less 14 needs 12 added twice to reach 10, D flat. The same interval
    // of -1 goes down or up by `up` alone.
    for (const auto& [what, step, accidental, interval, up, newStep, shown] : {
             Case{"B sharp up nine fifths wraps round to D sharp", 4, Kind::Diesis, 9, true, 6, {Kind::Diesis}},
             Case{"C flat down nine fifths wraps round to A flat", 5, Kind::Bemolle, -9, false, 3, {Kind::Bemolle}},
             Case{"E down a fourth is the A below", 0, Kind::None, -1, false, -4, {}},
             Case{"C down a fourth is the F below", 5, Kind::None, -1, false, 1, {}},
             Case{"A up a fourth is the D above", 3, Kind::None, -1, true, 6, {}},
             Case{"an octave down keeps the sharp", 5, Kind::Diesis, -12, false, -2, {Kind::Diesis}},
             Case{"F double flat down two semitones wraps round twice to D flat",
                  1,
                  Kind::DoppioBemolle,
                  -14,
                  false,
                  -1,
                  {Kind::Bemolle}},
             Case{"B double sharp up two semitones wraps round twice to D sharp",
                  4,
                  Kind::DoppioDiesis,
                  14,
                  true,
                  6,
                  {Kind::Diesis}},
         }) {
        TestScore score;
        score.Write("C5/1");
        Nota& note = score.Note(1, 0);
        // The C5 that was written is a mere carrier; step and accidental are set by hand to the
        // pitch under test.
        note.SetStaffStep(step);
        if (accidental != Kind::None)
            note.GetAlterazComposta().AddAlterazione(accidental, 0);
        TransposeInFirstMeasure(score, note, interval, up);
        EXPECT_EQ(note.GetStaffStep(), newStep) << what;
        EXPECT_EQ(GetAccidentalKinds(note), shown) << what;
    }

    // Last, the same in the bass clef, where step 0 is a G. A fifth up is D, four steps higher.
    // The clef is set by its command, found by its place in GetClefs().
    TestScore bass;
    const auto clefs = GetClefs();
    ASSERT_TRUE(bass.Apply(
        Cmd::FirstClef + static_cast<int>(std::ranges::find(clefs, Kind::CBasso, &ClefInfo::kind) - clefs.begin()),
        bass.Measure(1)));
    ASSERT_EQ(bass.Measure(1).GetChiave(0).GetKind(), Kind::CBasso);
    bass.Write("C5/1");
    Nota& g = bass.Note(1, 0);
    g.SetStaffStep(0);
    TransposeInFirstMeasure(bass, g, 1, true);
    EXPECT_EQ(g.GetStaffStep(), 4) << "the G on the bass clef's bottom line goes up to the D in its middle";
}

TEST(NoteLayout, DrawsALedgerLineOnEveryLineFromTheStaffToTheHeadAndBeyondItsEdges)
{
    struct Case {
        const char* music;
        std::vector<int> lines;  ///< from the head, upwards
    };
    for (const bool small : {false, true}) {
        // Lines are given relative to the head, 6 apart. A3 stands on a ledger line and needs the
        // one above as well, so 0 and 6; B3 hangs under the C4 line, so 3. D4 and G5 touch the
        // staff and need none. Above the staff the further lines lie below the head, hence -6 and
        // -3.
        for (const auto& [music, lines] :
             {Case{"A3/4", {0, 6}}, Case{"B3/4", {3}}, Case{"C4/4", {0}}, Case{"D4/4", {}}, Case{"G5/4", {}},
              Case{"A5/4", {0}}, Case{"B5/4", {-3}}, Case{"C6/4", {-6, 0}}}) {
            TestScore score;
            Nota& note = score.WriteNote(music, small);
            RecordingDevice device;
            note.Draw();
            const int overhang = small ? 1 : 2;
            const GlyphMetrics& head = GetMetrics(Glyph{note.GetHeadGlyph()});
            std::vector<int> drawn;
            for (const RecordingDevice::Stroke& line : device.lines) {
                // Skips the stem, which is recorded as a line as well but is not level.
                if (line.from.y != line.to.y)
                    continue;
                drawn.push_back(line.from.y - note.GetPos().y);
                EXPECT_EQ(line.from.x, note.GetPos().x - head.left - overhang) << music << " " << small;
                EXPECT_EQ(line.to.x, note.GetPos().x + head.right + overhang) << music << " " << small;
            }
            // Sorted, so that the order in which the lines are drawn does not matter.
            std::ranges::sort(drawn);
            EXPECT_EQ(drawn, lines) << music << " " << small;
        }
    }
}

TEST(NoteLayout, PutsTheSecondAccidentalLeftOfTheFirstByItsWidthAndTheGap)
{
    for (const bool small : {false, true}) {
        TestScore score;
        score.Write("C5/4");
        Nota& note = score.Note(1, 0);
        ASSERT_TRUE(score.ApplyEach({Cmd::Natural, Cmd::Sharp}, note));
        if (small) {
            ASSERT_TRUE(score.Apply(Cmd::MakeSmall, note));
        }
        score.editor.Redraw();
        const auto accidentals = note.GetSigns(SignSlot::Accidental);
        ASSERT_EQ(accidentals.size(), 2U);
        const int gap = small ? 2 : 4;
        // The sharp, added last, stands nearest the head and the natural, added first, farther
        // out.
        const Indicazione& nearest = *accidentals.back();
        const Indicazione& farther = *accidentals.front();
        const Extents near = nearest.GetExtents();
        const Extents far = farther.GetExtents();
        // Distance from the note to the left edge of the nearer sign, its gap included. The
        // farther sign is set from there with the same gap, and the note's box must reach to that
        // sign's far edge.
        const int left = note.GetBaseExtents().left + near.left + near.right + gap;
        EXPECT_EQ(nearest.GetPos().x, note.GetPos().x - note.GetBaseExtents().left - near.right - gap) << small;
        EXPECT_EQ(farther.GetPos().x, note.GetPos().x - left - far.right - gap) << small;
        EXPECT_EQ(note.GetExtents().left, left + far.left + far.right + gap) << small;
        EXPECT_EQ(farther.GetPos().y, note.GetPos().y);
        // The height of the box must take in the taller of the two signs, not just the head and
        // stem.
        EXPECT_GE(note.GetExtents().up, std::max(near.up, far.up));
        EXPECT_GE(note.GetExtents().down, std::max(near.down, far.down));
    }
}

TEST(NoteLayout, SetsAnArticulationItsGapFromTheNoteAndWithinTheStaffInASpace)
{
    struct Case {
        const char* music;
        Cmd sign;
        const char* place;  ///< that its rule gives
        int dy;
        int gap;  ///< from the note's lower extent to the articulation's top; none when pushed below the staff
    };
    constexpr int kPushed = 0;
    // Outside the staff a staccato keeps 4 and a tenuto 3; DY=1 adds 6, giving 10. On the staff
    // the sign goes into a space: under G4, which lies on a line, the staccato is 6 away, under
    // A4, in a space, 3, and the tenuto each time 1 less. The last row forces the staccato of a G4
    // out below the staff.
    for (const auto& [music, sign, place, dy, gap] : {
             Case{"A3/4", Cmd::Staccato, "OUTSIDESTAFF", 0, 4},
             Case{"A3/4", Cmd::Tenuto, "OUTSIDESTAFF", 0, 3},
             Case{"A3/4", Cmd::Staccato, "OUTSIDESTAFF", 1, 10},
             Case{"G4/4", Cmd::Staccato, "ONSTAFF", 0, 6},
             Case{"A4/4", Cmd::Staccato, "ONSTAFF", 0, 3},
             Case{"G4/4", Cmd::Tenuto, "ONSTAFF", 0, 5},
             Case{"A4/4", Cmd::Tenuto, "ONSTAFF", 0, 2},
             Case{"G4/4", Cmd::Staccato, "OUTSIDESTAFF", 0, kPushed},
         }) {
        TestScore score;
        // Both signs get the same place and offset, so one rule text serves the staccato and the
        // tenuto rows alike.
        ASSERT_TRUE(score.rules.LoadRuska(Format("RULEPRI STACCATO TENUTO LEG;\n"
                                                 "RULEPOS Dot STACCATO RELNOTE %s DX=0 DY=%d;\n"
                                                 "RULEPOS Line TENUTO RELNOTE %s DX=0 DY=%d;\n"
                                                 "posIF NOTE INSINGLELAYER THEN Dot;\n"
                                                 "posIF NOTE INSINGLELAYER THEN Line;\n",
                                                 place, dy, place, dy),
                                          "test"));
        score.Write(music);
        Nota& note = score.Note(1, 0);
        ASSERT_TRUE(score.Apply(MakeCommand(sign, {{kArgSide, static_cast<int>(Side::Below)}}), note));
        score.editor.Redraw();
        const Indicazione& articulation = *note.GetSign(SignSlot::Articulation);
        // Upper edge of the sign; the score's y grows upwards, so the extent is added.
        const int top = articulation.GetPos().y + articulation.GetExtents().up;
        const std::string what = Format("%s %d %s %d", music, static_cast<int>(sign), place, dy);
        if (gap == kPushed) {
            // A sign pushed out is measured from the staff's lower edge, not from the note: its
            // top lies 3 below that edge.
            const Battuta& measure = *note.GetBattuta();
            const int lower = measure.GetIntestazione(0).GetPos().y - measure.GetStaff(0).GetDrop();
            EXPECT_EQ(top, lower - 3) << what;
        } else {
            EXPECT_EQ(note.GetPos().y - note.GetBaseExtents().down - top, gap) << what;
        }
        // The note's box must end at the lower edge of the sign, wherever the sign was put.
        EXPECT_EQ(note.GetExtents().down, note.GetPos().y - articulation.GetPos().y + articulation.GetExtents().down)
            << what;
    }
}

/// The shipped rules with a placement order of their own.
struct OrderedRules : Ruska {
    // The type is qualified because the member function below has the same name and hides it
    // inside this struct.
    partora::RuskaPriorityList order;
    Provide<FormattingRules> installed{*this};
    explicit OrderedRules(std::initializer_list<Kind> kinds)
    {
        // The installed rules come first, then the order is built entry by entry. FindSlur runs
        // last, when the slur's entry, Kind::Legatura, has been added.
        LoadInstalled();
        for (const Kind kind : kinds)
            order.AddValue(ToInt(kind));
        order.FindSlur();
    }
    const partora::RuskaPriorityList& RuskaPriorityList() const override { return order; }
};

TEST(NoteLayout, PlacesInTheOrderOnlyTheSignsThatTheOrderStacksAndLeavesTheRestToTheFigure)
{
    // Answers how high the fermata stands above the note under a given order. The checks are
    // EXPECT, because ASSERT leaves with an empty return, which a lambda that answers a number
    // cannot do.
    const auto fermataHeight = [](std::initializer_list<Kind> order) {
        TestScore score;
        // Made after the score, so that these rules are the ones in force for the layout below; it
        // is destroyed before the score.
        OrderedRules rules(order);
        score.Write("A3/4");
        Nota& note = score.Note(1, 0);
        EXPECT_TRUE(score.Apply(MakeCommand(Cmd::Staccato, {{kArgSide, static_cast<int>(Side::Below)}}), note));
        EXPECT_TRUE(score.Apply(Cmd::FirstFermata, note));
        score.editor.Redraw();
        return note.GetSign(SignSlot::Fermata)->GetPos().y - note.GetPos().y;
    };
    // The height must be the same whether or not the order names the fermata. If the order placed
    // it as well, the first fermata would be stacked twice and stand higher.
    EXPECT_EQ(fermataHeight({Kind::Staccato, Kind::Legatura, Kind::Corona}),
              fermataHeight({Kind::Staccato, Kind::Legatura}))
        << "the figure places its fermata once";
}

TEST(NoteLayout, StacksEachOtherSignWithTheGapAndTheOffsetsOfItsStep)
{
    struct Case {
        Cmd command;
        SignSlot slot;
        int gap;
        bool offsets;  ///< whether it takes the offsets that its rule gives
        int dx;
    };
    // The words for the rule text, one for each row of the table below and in the same order.
    constexpr const char* kWords[] = {"FINGER", "WITHMUTE", "HARM",       "PIZZICATO", "BOWUP",
                                      "STRING", "PUNTA",    "PONTICELLO", "TRILL"};
    std::string order = "RULEPRI LEG";
    std::string offsets;
    for (const char* word : kWords) {
        // All signs stand behind LEG, and each word gets a rule with one unit of x and y that
        // applies to a note in a single layer. Loaded with just the order, the signs show their
        // bare gaps; with the offsets added, the test sees which of them take an offset.
        order += Format(" %s", word);
        offsets +=
            Format("RULEPOS Off%s %s RELNOTE DX=1 DY=1;\nposIF NOTE INSINGLELAYER THEN Off%s;\n", word, word, word);
    }
    order += ";\n";
    for (const bool ruled : {false, true}) {
        // `offsets` is false for fingering, mute and harmonic: these keep their plain gap even
        // when a rule offers an offset. The string number has an x of its own, 3 to the left.
        for (const auto& [command, slot, gap, takesOffsets, dx] : {
                 Case{Cmd::FirstFinger + 1, SignSlot::Fingering, 1, false, 0},
                 Case{Cmd::MuteOnBrass, SignSlot::Mute, 2, false, 0},
                 Case{Cmd::HarmonicStrings, SignSlot::Harmonic, 2, false, 0},
                 Case{Cmd::Pizzicato, SignSlot::Instrument, 1, true, 0},
                 Case{Cmd::UpBow, SignSlot::BowDirection, 1, true, 0},
                 Case{Cmd::FirstString + 1, SignSlot::StringNumber, 1, true, -3},
                 Case{Cmd::BowTip, SignSlot::BowPart, 1, true, 0},
                 Case{Cmd::Bridge, SignSlot::BowPosition, 1, true, 0},
                 Case{Cmd::Trill, SignSlot::Ornament, 2, true, 0},
             }) {
            TestScore score;
            ASSERT_TRUE(score.rules.LoadRuska(order + (ruled ? offsets : ""), "test"));
            score.Write("A3/1");
            Nota& note = score.Note(1, 0);
            ASSERT_TRUE(score.Apply(MakeCommand(command, {{kArgSide, static_cast<int>(Side::Below)}}), note));
            score.editor.Redraw();
            const Indicazione& sign = *note.GetSign(slot);
            const std::string what = Format("%d %d", static_cast<int>(command), ruled);
            // Without a stem a unit of x is 7, and one of y is 6.
            const bool moved = ruled && takesOffsets;
            // The signs hang below the note, and here DY=1 moves them up, towards it, so the
            // offset shortens the gap by 6. For the articulations in the test further up, DY=1
            // below the note widened the gap by the same 6.
            EXPECT_EQ(note.GetPos().y - note.GetBaseExtents().down - (sign.GetPos().y + sign.GetExtents().up),
                      gap - (moved ? 6 : 0))
                << what;
            EXPECT_EQ(sign.GetPos().x - note.GetPos().x, dx + (moved ? 7 : 0)) << what;
            // For a string number or bow sign the Instrument slot holds an Arco without its word.
            // It has no width, and the note's box must end at the sign itself, not at the holder.
            if (const Indicazione* holder = note.GetSign(SignSlot::Instrument);
                holder && slot != SignSlot::Instrument) {
                EXPECT_LE(holder->GetWidth(), 0) << what;
                EXPECT_EQ(note.GetExtents().down, note.GetPos().y - sign.GetPos().y + sign.GetExtents().down)
                    << what << ": a bowing sign without its word is not placed";
            }
        }
    }
}

TEST(NoteLayout, PutsTheStemStrokesByTheStemAndLeavesATremoloToTheMeasure)
{
    // Covers a stem up, a stem down and a whole note with none. The strokes stand at the glyph's
    // reference point, moved by (6, 20) when the stem goes up.
    for (const char* music : {"A3/4", "C6/4", "C5/1"}) {
        TestScore score;
        score.Write(std::string(music) + " C5/4");
        Nota& note = score.Note(1, 0);
        score.editor.Redraw();
        // Taken before any sign is added. After the strokes and the tremolo the box must be the
        // same, so neither sign takes up room around the note.
        const Extents plain = note.GetExtents();
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::StemStrokes, {{kArgSide, 3}}), note));
        ASSERT_TRUE(score.Apply(Cmd::Tremolo, note));
        score.editor.Redraw();
        const GPoint at = GetMetrics(glyph::kStemStroke).ref + (note.GetStemLength() > 0 ? GPoint{6, 20} : GPoint{});
        EXPECT_EQ(note.GetSign(SignSlot::StemStrokes)->GetPos() - note.GetPos(), at) << music;
        const Extents now = note.GetExtents();
        EXPECT_EQ((std::array{now.up, now.down, now.left, now.right}),
                  (std::array{plain.up, plain.down, plain.left, plain.right}))
            << music;
    }
}

/// Keeps the colour that each line and each filled rectangle was drawn in.
struct ColourRecorder : RecordingDevice {
    std::vector<Color> lineColors;
    std::vector<Color> fillColors;
    void DrawLine(GPoint from, GPoint to, LineStyle style) override
    {
        // `color` is the recorder's current colour, noted before the line is passed on to the base
        // class, so that the colours keep step with the recorded lines.
        lineColors.push_back(color);
        RecordingDevice::DrawLine(from, to, style);
    }
    void DrawRect(const GRect& rect, bool filled) override
    {
        // Outlines are left out here; the base recorder's entries for them carry their own colour.
        if (filled)
            fillColors.push_back(color);
        RecordingDevice::DrawRect(rect, filled);
    }
};

TEST(NoteDrawing, ALetteredHeadFillsItsBoxFramesItOrReversesItAndLeavesTheStemInTheNotesColour)
{
    struct Case {
        HeadKind head;
        Color fill;
        bool framed;
        Color text;
    };
    for (const int side : {1, -1}) {
        // Alphanum fills a white box, AlphanumSquare adds a frame in the note's colour, and
        // AlphanumReverse swaps fill and text: a blue box with white letters.
        for (const auto& [head, fill, framed, text] :
             {Case{HeadKind::Alphanum, Color::White, false, Color::Blue},
              Case{HeadKind::AlphanumSquare, Color::White, true, Color::Blue},
              Case{HeadKind::AlphanumReverse, Color::Blue, false, Color::White}}) {
            TestScore score;
            // The sign of DX and DY picks the corner of the box at which the stem starts: 1 the
            // upper right, -1 the lower left.
            ASSERT_TRUE(score.rules.LoadRuska(Format("RULEPOS Foot STEMSTART RELNOTE DX=%d DY=%d;\n"
                                                     "posIF NOTE INSINGLELAYER THEN Foot;\n",
                                                     side, side),
                                              "test"));
            score.Write("C5/4");
            Nota& note = score.Note(1, 0);
            note.SetColor(Color::Blue);
            note.SetHeadKind(head);
            note.SetHeadCode("AB");
            score.editor.Redraw();
            // These rules give no stem length.
            note.SetStemLength(side * Nota::kPlainStem);
            // Half the text's width sets the box: it reaches from half + 1 left of the note to
            // half + 3 right of it, and from 7 below to 6 above. The text itself starts at half to
            // the left and 4 below.
            const int half = MeasureText("AB", FontSlot::Text).right / 2;
            const GPoint at = note.GetPos();
            const std::string what = Format("%d %d", static_cast<int>(head), side);

            ColourRecorder device;
            note.Draw();
            const GRect box{{at.x - half - 1, at.y - 7}, {at.x + half + 3, at.y + 6}};
            // Exactly one filled box: neither the frame nor the letters may bring a second fill.
            ASSERT_EQ(device.filledRects.size(), 1U) << what;
            EXPECT_EQ(device.filledRects.front(), box) << what;
            EXPECT_EQ(device.fillColors.front(), fill) << what;
            ASSERT_EQ(device.outlines.size(), framed ? 1U : 0U) << what;
            if (framed) {
                EXPECT_EQ(device.outlines.front().rect, box);
                EXPECT_EQ(device.outlines.front().color, Color::Blue);
            }
            ASSERT_THAT(device.texts, ElementsAre("AB")) << what;
            EXPECT_EQ(device.textPens.front(), (GPoint{at.x - half, at.y - 4})) << what;
            EXPECT_EQ(device.textColors.front(), text) << what;
            ASSERT_FALSE(device.lineColors.empty());
            // The stem is the last line drawn. After a reversed head with white letters the pen
            // must be blue again, or the stem would come out white.
            EXPECT_EQ(device.lineColors.back(), Color::Blue) << what << ": the stem";
            EXPECT_EQ(device.color, Color::Blue) << what;
            // The foot of the stem on the edge of the box that the rules name.
            const GPoint foot = side > 0 ? GPoint{at.x + half + 3, at.y + 6} : GPoint{at.x - half - 1, at.y - 7};
            EXPECT_EQ((GPoint{note.GetStemX(), note.GetStemY()}), foot) << what;
            EXPECT_EQ(device.lines.back().from, foot) << what;
        }
    }
}

TEST(NoteDrawing, AHiddenNoteOfAValueDrawsNothingUnlessInvisibleFiguresAreShown)
{
    TestScore score;
    score.Write("C5/8");
    Nota& note = score.Note(1, 0);
    note.SetStatus(FigureStatus::Hidden);
    {
        // The block ends this recorder before the option is switched, so the second drawing goes
        // to a fresh one.
        RecordingDevice device;
        note.Draw();
        EXPECT_TRUE(device.glyphs.empty());
        EXPECT_TRUE(device.lines.empty());
    }
    // With the option on, the same hidden note draws its head and stem without a change of status.
    Options().seeInvisibleFigures = true;
    RecordingDevice device;
    note.Draw();
    EXPECT_THAT(device.Codes(), testing::Contains(note.GetHeadGlyph()));
    EXPECT_FALSE(device.lines.empty()) << "its stem";
}

TEST(NoteLayout, StacksAnOrnamentBetweenItsAccidentalsAndPushesAllButTheOuterOneOutOfTheStaff)
{
    for (const bool above : {true, false}) {
        TestScore score;
        // A low note for signs above and a high one for signs below, so that in both cases the
        // whole staff lies in the way of the stack.
        score.Write(above ? "A3/1" : "C6/1");
        Nota& note = score.Note(1, 0);
        ASSERT_TRUE(score.Apply(
            MakeCommand(Cmd::UpperTurn, {{kArgSide, static_cast<int>(above ? Side::Above : Side::Below)}}), note));
        auto& turn = static_cast<Abbellimento&>(*note.GetSign(SignSlot::Ornament));
        // The turn gets a sharp above and a flat below, so one accidental lies between it and the
        // staff and the other beyond it.
        ASSERT_TRUE(turn.SetAlterazione(Kind::Diesis, Side::Above));
        ASSERT_TRUE(turn.SetAlterazione(Kind::Bemolle, Side::Below));
        score.editor.Redraw();
        const Battuta& measure = *note.GetBattuta();
        const int bottomLine = measure.GetIntestazione(0).GetPos().y;
        const auto top = [](const DrawObject& sign) { return sign.GetPos().y + sign.GetExtents().up; };
        const auto bottom = [](const DrawObject& sign) { return sign.GetPos().y - sign.GetExtents().down; };
        // GetAlterazione(true) is the accidental above the ornament and GetAlterazione(false) the
        // one below. The inner one is on the note's side, so for a stack above the note it is the
        // lower.
        const Alterazione& inner = *turn.GetAlterazione(!above);
        const Alterazione& outer = *turn.GetAlterazione(above);
        if (above) {
            // The inner accidental is measured against the staff, 2 beyond its edge. The ornament
            // and the outer accidental follow outwards with 2 between neighbours.
            EXPECT_EQ(bottom(inner), bottomLine + measure.GetStaff(0).GetTopLine() + 2);
            EXPECT_EQ(bottom(turn), top(inner) + 2);
            EXPECT_EQ(bottom(outer), top(turn) + 2);
        } else {
            EXPECT_EQ(top(inner), bottomLine - measure.GetStaff(0).GetDrop() - 2);
            EXPECT_EQ(top(turn), bottom(inner) - 2);
            EXPECT_EQ(top(outer), bottom(turn) - 2);
        }
        EXPECT_EQ(turn.GetPos().x, note.GetPos().x) << above;
        EXPECT_EQ(inner.GetPos().x, note.GetPos().x + 1) << above;
        EXPECT_EQ(outer.GetPos().x, note.GetPos().x + 1) << above;
    }
}

TEST(NoteDrawing, DrawsTheFlagsOfItsValueAndSizeFromTheTipOfTheStem)
{
    struct Case {
        const char* music;
        bool small;
        std::vector<int> flags;
        int pitch;  ///< from one flag to the next, upwards
    };
    // One flag for each level of the value, from 1 for an eighth to 5 for a 128th. At normal size
    // each further flag steps 6 back along the stem; at cue size it steps 4 out beyond the tip, so
    // the sign of the pitch turns over.
    for (const auto& [music, small, flags, pitch] : {
             Case{"E4/8", false, {106}, 0},
             Case{"A5/8", false, {74}, 0},
             Case{"E4/8", true, {59}, 0},
             Case{"A5/8", true, {58}, 0},
             Case{"E4/16", false, {106, 108}, -6},
             Case{"A5/32", false, {208, 74, 71}, 6},
             Case{"E4/64", true, {59, 59, 59, 59}, 4},
             Case{"A5/128", true, {58, 58, 58, 58, 58}, -4},
         }) {
        TestScore score;
        Nota& note = score.WriteNote(music, small);
        ASSERT_TRUE(note.GetFlag());
        RecordingDevice device;
        note.Draw();
        std::vector<RecordingDevice::DrawnGlyph> drawn = device.glyphs;
        ASSERT_FALSE(drawn.empty());
        drawn.erase(drawn.begin());  // the head
        const GPoint tip{note.GetStemX(), note.GetStemY() + note.GetStemLength()};
        std::vector<int> codes;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            codes.push_back(drawn[i].code);
            EXPECT_EQ(drawn[i].point, (tip + GPoint{0, static_cast<int>(i) * pitch})) << music << " flag " << i;
        }
        EXPECT_EQ(codes, flags) << music << " " << small;
    }
}

TEST(NoteDrawing, PlacesAllFlagsOfAStemByTheReferencePointOfOneGlyph)
{
    // A music font whose flags have reference points of their own.
    const std::string font = Screen().GetFont(FontSlot::Music).GetName();
    // The table of glyph measures has the font's file name with the last three characters
    // replaced.
    const std::string table = font.substr(0, font.size() - 3) + "tbl";
    // Passes files through unchanged except the table, to which it appends measures of five flag
    // glyphs with reference points unlike each other. The assertion after loading confirms that
    // the added rows are the ones used.
    const auto source = [&](const std::string& name) {
        std::optional<std::string> bytes = ReadFromFontDir(name);
        if (bytes && name == table)
            *bytes += "\n106 16 0 4 0 2 3\n74 0 15 5 0 -1 1\n208 0 15 5 0 3 5\n58 0 8 3 0 1 -2\n59 9 0 2 0 -1 4\n";
        return bytes;
    };
    // The font belongs to the shared screen, so it has to be put back even if an assertion leaves
    // the test early; the destructor does that. It holds its own copy of the name and is declared
    // before the font is changed.
    struct Restore {
        std::string font;
        ~Restore() { Screen().LoadFont(FontSlot::Music, font, ReadFromFontDir); }
    } restore{font};
    ASSERT_TRUE(Screen().LoadFont(FontSlot::Music, font, source));
    ASSERT_EQ(GetMetrics(Glyph{74, FontSlot::Music}).ref, (GPoint{-1, 1}));

    struct Case {
        const char* music;
        bool small;
        std::vector<GPoint> pens;  ///< from the tip of the stem
    };
    // The two flags of the E4 sixteenth are different glyphs, yet both are set from one point, (2,
    // 3), the second 6 lower at (2, -3). Likewise the three flags of the A5 thirty-second share x
    // = 3 and rise by 6 from y = 5.
    for (const Case& shown : {
             Case{"E4/16", false, {{2, 3}, {2, -3}}},
             Case{"A5/8", false, {{3, -5}}},
             Case{"A5/32", false, {{3, 5}, {3, 11}, {3, 17}}},
             Case{"E4/8", true, {{1, -2}}},
             Case{"A5/8", true, {{-1, -4}}},
             Case{"E4/64", true, {{1, -2}, {1, 2}, {1, 6}, {1, 10}}},
         }) {
        TestScore score;
        Nota& note = score.WriteNote(shown.music, shown.small);
        RecordingDevice device;
        note.Draw();
        const GPoint tip{note.GetStemX(), note.GetStemY() + note.GetStemLength()};
        std::vector<GPoint> pens;
        // Starts at 1 to skip the head. Adding the glyph's own reference point to the pen gives
        // the point at which the flag was asked to stand.
        for (std::size_t i = 1; i < device.glyphs.size(); ++i) {
            const RecordingDevice::DrawnGlyph& drawn = device.glyphs[i];
            pens.push_back(drawn.point + GetMetrics(Glyph{drawn.code, FontSlot::Music}).ref - tip);
        }
        EXPECT_EQ(pens, shown.pens) << shown.music << " " << shown.small;
    }
}

TEST(NoteLayout, ShowsHowTheRulesGiveTheStemTheHeadAndTheFootOfTheStemInThatOrder)
{
    for (const char* music : {"C5/4", "C5+E5/4", "C5/0"}) {
        for (const bool small : {false, true}) {
            RuleTraces debugger;
            TestScore score;
            score.Write(music);
            Nota& note = static_cast<Nota&>(score.Figure(1, 0));
            if (small) {
                ASSERT_TRUE(score.Apply(Cmd::MakeSmall, note));
            }
            score.editor.Redraw();
            // Labels from before are dropped; what counts is the single layout with the option on
            // and the note marked.
            debugger.labels.clear();
            Options().RuskaInsertionDebug = true;
            note.SetTraced(true);
            score.editor.Redraw();
            Options().RuskaInsertionDebug = false;
            const bool chord = note.GetKind() == Kind::Accordo;
            std::vector<std::string> shown;
            // A small note gets the fixed short stem, so no stem rule is shown for it. A chord
            // leaves the choice of heads to its members and shows no head rule. The breve shows
            // the stem rule too, although it draws no stem.
            if (!small)
                shown.push_back("STEM LENGTH");
            if (!chord)
                shown.push_back("NOTE HEAD");
            shown.push_back("STEM START");
            EXPECT_EQ(debugger.labels, shown) << music << " " << small;
            EXPECT_FALSE(note.IsTraced()) << music << " " << small;
        }
    }
}

// Only a beam gives its notes their stems: a traced note of a chord shows the stem rule before its head.
TEST(NoteLayout, ATracedNoteOfAChordShowsTheStemRuleBeforeItsHead)
{
    RuleTraces debugger;
    TestScore score;
    score.Write("C5+E5/4");
    Figura& chord = score.Figure(1, 0);
    ASSERT_EQ(chord.GetKind(), Kind::Accordo);
    score.editor.Redraw();
    debugger.labels.clear();
    Options().RuskaInsertionDebug = true;
    chord.GetMembers().GetFirst()->SetTraced(true);
    score.editor.Redraw();
    Options().RuskaInsertionDebug = false;
    const std::vector<std::string> shown{"STEM LENGTH", "NOTE HEAD", "STEM START"};
    // The labels may go on after these three, so just the beginning is compared. The size is
    // asserted first, because std::equal, given one end only, would read past a shorter list.
    ASSERT_GE(debugger.labels.size(), shown.size());
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), debugger.labels.begin()))
        << testing::PrintToString(debugger.labels);
}

TEST(Chord, KeepsItsNotesFromTheLowestStaffUpAndFromTheLowestStepUpWhateverTheOrderTheyCameIn)
{
    TestScore score;
    score.Write("G4+B4+A4/4 r/4 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    score.editor.Redraw();
    // Written as G4, B4, A4 and kept as steps 2, 3, 4. The neighbours are found by this order: A4,
    // in the middle, crosses the stem to 8 and widens the chord's right side by the same 8.
    std::vector<int> steps;
    for (const Figura& note : chord.GetMembers())
        steps.push_back(note.GetStaffStep());
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 4}));
    ASSERT_GT(chord.GetStemLength(), 0);
    EXPECT_EQ(GetOffsetsFromTheChord(chord), (std::vector<int>{0, 8, 0}));
    EXPECT_EQ(chord.GetBaseExtents().right, chord.GetFirstNota().GetBaseExtents().right + 8);

    Accordo across(Kind::NSemiminima);
    // The pairs are staff and step, given out of order. Staff 1 is the lower one and comes first,
    // and steps rise within a staff.
    for (const auto& [staff, step] : {std::pair(0, 2), std::pair(1, 6), std::pair(0, -2), std::pair(1, 0)}) {
        auto note = std::make_unique<Nota>(Kind::NSemiminima, step);
        note->SetStaff(staff);
        ASSERT_NE(across.AddNota(std::move(note)), nullptr);
    }
    EXPECT_EQ(across.GetStaff(), -1) << "on two staves";
    std::vector<std::pair<int, int>> order;
    for (const Figura& note : across.GetMembers())
        order.emplace_back(note.GetStaff(), note.GetStaffStep());
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 0}, {1, 6}, {0, -2}, {0, 2}})) << "the lower staff first";
    // Counted against the middle line, step 4: the step 6 is above it, while 0, -2 and 2 are
    // below, whichever staff they stand on.
    EXPECT_EQ(across.CountNotesAbove(), 1);
    EXPECT_EQ(across.CountNotesBelow(), 3);
}

TEST(Chord, OfWholeNotesHasNoStemAndOfQuarterNotesNoFlag)
{
    Accordo whole(Kind::NSemibreve);
    whole.AddNota(std::make_unique<Nota>(Kind::NSemibreve, 2));
    // The length is silently ignored for whole notes, and likewise the flag for quarters; the
    // eighth shows that a chord does store a flag where its value has one.
    whole.SetStemLength(20);
    EXPECT_EQ(whole.GetStemLength(), 0);
    Accordo quarter(Kind::NSemiminima);
    quarter.AddNota(std::make_unique<Nota>(Kind::NSemiminima, 2));
    quarter.SetFlag(true);
    EXPECT_FALSE(quarter.GetFlag());
    Accordo eighth(Kind::NCroma);
    eighth.AddNota(std::make_unique<Nota>(Kind::NCroma, 2));
    eighth.SetFlag(true);
    EXPECT_TRUE(eighth.GetFlag());
}

TEST(Chord, ReachesToTheDotsOfItsNotes)
{
    TestScore score;
    score.Write("G4+B4/4. r/8 r/2");
    Figura& chord = score.Figure(1, 0);
    score.editor.Redraw();
    for (const Figura& note : chord.GetMembers()) {
        const Indicazione& dots = *note.GetSign(SignSlot::Dots);
        // Dots stand 1 beyond the right side of the chord's box, in the same column for both
        // heads, and the chord's extents must take them in.
        EXPECT_EQ(dots.GetPos().x, chord.GetPos().x + dots.GetExtents().left + chord.GetBaseExtents().right + 1);
        EXPECT_GE(chord.GetPos().x + chord.GetExtents().right, dots.GetRect().right);
    }
}

TEST(Chord, LetsOneOfItsNotesGoWhenAskedToDeleteItAndInAMeasureGivesWayToTheLastNote)
{
    Accordo loose(Kind::NSemiminima);
    for (const int step : {2, 4, 6})
        ASSERT_NE(loose.AddNota(std::make_unique<Nota>(Kind::NSemiminima, step)), nullptr);
    EXPECT_TRUE(loose.DeleteSym(*loose.GetMembers().GetAt(1)));
    ASSERT_EQ(loose.GetMembers().GetCount(), 2);
    EXPECT_EQ(loose.GetFirstNota().GetStaffStep(), 2);
    EXPECT_EQ(loose.GetLastNota().GetStaffStep(), 6);
    // Equal in value and step to the note just removed, but no member of this chord: deletion goes
    // by identity.
    const Nota stranger(Kind::NSemiminima, 4);
    EXPECT_FALSE(loose.DeleteSym(stranger)) << "not one of its notes";

    TestScore score;
    score.Write("G4+B4/4 r/4 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    // Read before the deletion, since the chord may not be used after it: with one note left, the
    // measure puts that note in the chord's place. The note keeps its number and no longer has a
    // container.
    const int number = chord.GetFirstNota().GetSeqNumber();
    EXPECT_TRUE(chord.DeleteSym(chord.GetLastNota()));
    const Figura& left = score.Figure(1, 0);
    EXPECT_EQ(left.GetKind(), Kind::NSemiminima);
    EXPECT_EQ(left.GetSeqNumber(), number);
    EXPECT_EQ(left.GetContainer(), nullptr);
}

// Put on a staff, a chord in a measure stands on the staff and at the step of the note at the tip of its stem,
// wherever the point lies; its notes follow only when it is set there.
TEST(Chord, IsPlacedOnTheStaffOfItsNoteAtTheTipOfItsStem)
{
    TestScore score;
    score.Write("G4+B4/4 r/4 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    score.editor.Redraw();
    const GPoint laid = chord.GetPos();
    // The head nearest the tip is the lowest with a stem down and the highest with a stem up. Its
    // step is the chord's own step.
    const Nota& tip = chord.GetStemLength() < 0 ? chord.GetFirstNota() : chord.GetLastNota();
    ASSERT_EQ(chord.GetStaffStep(), tip.GetStaffStep());
    const GPoint elsewhere{laid.x + 40, laid.y + 500};
    // Just x is taken from the point; the 500 added to y has no effect, as the height comes from
    // the step. PlaceOnStaff answers that height above the bottom line and leaves the heads,
    // whereas SetPos moves them as well.
    EXPECT_EQ(chord.PlaceOnStaff(nullptr, elsewhere), tip.GetStaffStep() * kStaffStep);
    EXPECT_EQ(chord.GetPos(), (GPoint{elsewhere.x, laid.y}));
    EXPECT_EQ(tip.GetPos().x, laid.x) << "its notes stay";
    chord.SetPos(nullptr, elsewhere);
    EXPECT_EQ(chord.GetPos(), (GPoint{elsewhere.x, laid.y}));
    for (const Figura& note : chord.GetMembers())
        EXPECT_EQ(note.GetPos().x, elsewhere.x) << "its notes follow";
}

TEST(Chord, AGracedChordTakesNoTime)
{
    TestScore score;
    score.Write("G4+B4/4 r/4 r/2");
    Figura& chord = score.Figure(1, 0);
    // The status is handed on to each head, in both directions: set back to Normal, the chord and
    // its heads last 0.25 again.
    chord.SetStatus(FigureStatus::Graced);
    EXPECT_EQ(chord.GetDuration(), 0.0F);
    for (const Figura& note : chord.GetMembers()) {
        EXPECT_EQ(note.GetStatus(), FigureStatus::Graced);
        EXPECT_EQ(note.GetDuration(), 0.0F);
    }
    chord.SetStatus(FigureStatus::Normal);
    EXPECT_EQ(chord.GetDuration(), 0.25F);
    EXPECT_EQ(chord.GetMembers().GetLast()->GetDuration(), 0.25F);
}

TEST(Chord, LocatesOneOfItsNotesInAPathAtTheDepthOfAChordOfTheLayerOrOfABeamedGroup)
{
    TestScore score;
    score.Write("G4+B4/4 r/4 r/2");
    const auto& chord = static_cast<const Accordo&>(score.Figure(1, 0));
    const Figura& top = chord.GetLastNota();
    for (const bool inGroup : {false, true}) {
        SelectionPath path;
        // Filler numbers show which places are written. In the layer the head goes to index 1 and
        // the 9 stays; in a group index 1 belongs to the chord, so the 8 stays and the head goes
        // to index 2.
        path.figure = {7, 8, 9};
        ASSERT_TRUE(chord.LocateNota(path, top, inGroup));
        EXPECT_EQ(path.figure, (std::array<std::int16_t, 3>{7, inGroup ? std::int16_t{8} : top.GetSeqNumber(),
                                                            inGroup ? top.GetSeqNumber() : std::int16_t{9}}));
        const Nota stranger(Kind::NSemiminima, 2);
        EXPECT_FALSE(chord.LocateNota(path, stranger, inGroup));
    }
}

TEST(Chord, FindsByPathItselfItsNotesItsSignsAndTheAccidentalsOfItsNotes)
{
    TestScore score;
    score.Write("C4+E4+G4/4 r/4 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    ASSERT_TRUE(score.Apply(Cmd::Arpeggio, chord));
    Nota& top = chord.GetLastNota();
    ASSERT_TRUE(score.Apply(Cmd::Sharp, top));
    score.editor.Redraw();
    // Takes the path by value, so that setting the symbol leaves the caller's path alone. The
    // answer and the out parameter must agree: 1 comes with an object, anything else without.
    const auto find = [&](SelectionPath path, Kind symbol, SelObjType flag) {
        path.symbol = static_cast<std::int16_t>(symbol);
        DrawObject* found = nullptr;
        const int answer = chord.SelectByKind(path, static_cast<int>(flag), found);
        EXPECT_EQ(answer == 1, found != nullptr);
        return found;
    };
    const SelectionPath toChord = chord.GetPath();
    const SelectionPath toNote = top.GetPath();
    ASSERT_GT(toNote.level, toChord.level);
    struct Case {
        const char* what;
        // Refers to one of the two paths declared above the table, which outlive it.
        const SelectionPath& path;
        Kind symbol;
        SelObjType flag;
        const DrawObject* found;
    };
    const DrawObject* none = nullptr;
    // Kind::None in the symbol asks for the figure itself, another kind for a sign. The level of
    // the path decides between chord and head, and the flag limits what may answer: the arpeggio
    // is given for Symbol and not for NoteOrChord.
    for (const auto& [what, path, symbol, flag, found] : {
             Case{"the chord as a figure", toChord, Kind::None, SelObjType::Figure, &chord},
             Case{"the chord as a symbol", toChord, Kind::None, SelObjType::Symbol, &chord},
             Case{"the chord as a note or chord", toChord, Kind::None, SelObjType::NoteOrChord, &chord},
             Case{"no single note in the chord's own path", toChord, Kind::None, SelObjType::SingleNote, none},
             Case{"a note of it as a single note", toNote, Kind::None, SelObjType::SingleNote, &top},
             Case{"a note's path as a figure names the chord", toNote, Kind::None, SelObjType::Figure, &chord},
             Case{"a note's path names no symbol of the chord", toNote, Kind::None, SelObjType::Symbol, none},
             Case{"its arpeggio", toChord, Kind::Arpeggio, SelObjType::Symbol, chord.GetSign(SignSlot::Arpeggio)},
             Case{"only as a symbol", toChord, Kind::Arpeggio, SelObjType::NoteOrChord, none},
             Case{"the sharp of a note", toNote, Kind::Diesis, SelObjType::Symbol, top.GetSign(SignSlot::Accidental)},
             Case{"no sharp of the chord itself", toChord, Kind::Diesis, SelObjType::Symbol, none},
         }) {
        EXPECT_EQ(find(path, symbol, flag), found) << what;
    }
    SelectionPath other = toChord;
    other.figure[0] = static_cast<std::int16_t>(other.figure[0] + 1);
    EXPECT_EQ(find(other, Kind::None, SelObjType::Figure), nullptr) << "another figure's path";
}

TEST(Chord, GivesEachOfItsNotesTheDotsThatItTakesAndTheHeadsThatTheRulesChoose)
{
    for (const int dots : {1, 2, 3}) {
        TestScore score;
        score.Write("G4+B4/8 r/8 r/4 r/2");
        Figura& chord = score.Figure(1, 0);
        // The dot commands follow each other, so one dot is OneDot itself and three are OneDot +
        // 2.
        ASSERT_TRUE(score.Apply(Cmd::OneDot + (dots - 1), chord)) << dots;
        EXPECT_EQ(chord.GetDots(), dots);
        for (const Figura& note : chord.GetMembers()) {
            EXPECT_EQ(note.GetDots(), dots);
            ASSERT_NE(note.GetSign(SignSlot::Dots), nullptr);
        }
    }
    TestScore score;
    score.Write("G4+B4/2 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    score.editor.Redraw();
    ASSERT_NE(chord.GetLastNota().GetHeadGlyph(), 0);
    EXPECT_EQ(chord.GetHeadGlyph(), chord.GetLastNota().GetHeadGlyph());

    // A chord outside any measure, where no layout picks the heads. SetHeadCodes asks the rules
    // directly and must reach the same glyph as the chord in the score.
    Accordo loose(Kind::NMinima);
    for (const int step : {2, 4})
        loose.AddNota(std::make_unique<Nota>(Kind::NMinima, step));
    loose.SetHeadCodes();
    EXPECT_EQ(loose.GetHeadGlyph(), chord.GetHeadGlyph()) << "by the rules, as in a measure";
    for (const Figura& note : loose.GetMembers())
        EXPECT_EQ(static_cast<const Nota&>(note).GetHeadGlyph(), chord.GetHeadGlyph());
}

TEST(Chord, StacksTheFingeringsOfItsNotesAboveFromTheLowestOrBelowFromTheHighest)
{
    TestScore score;
    score.Write("G4+B4+D5/2 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    EXPECT_TRUE(chord.IsFingeringAbove());
    // Each head gets a finger of its own, in the order of the members, lowest first.
    int finger = 1;
    for (Figura& note : chord.GetMembers())
        ASSERT_TRUE(score.Apply(Cmd::FirstFinger + finger++, note));
    const auto top = [](const Indicazione& sign) { return sign.GetPos().y + sign.GetExtents().up; };
    const auto bottom = [](const Indicazione& sign) { return sign.GetPos().y - sign.GetExtents().down; };
    for (const bool above : {true, false}) {
        chord.SetFingeringSide(above);
        score.editor.Redraw();
        std::vector<const Indicazione*> fingerings;
        for (const Figura& note : chord.GetMembers())
            fingerings.push_back(note.GetSign(SignSlot::Fingering));
        // Below the chord the stack starts with the highest head, so the list is turned over; in
        // both cases the next entry then lies farther out, with 1 between neighbours.
        if (!above)
            std::ranges::reverse(fingerings);
        for (std::size_t i = 1; i < fingerings.size(); ++i) {
            if (above) {
                EXPECT_EQ(bottom(*fingerings[i]), top(*fingerings[i - 1]) + 1) << i;
            } else {
                EXPECT_EQ(top(*fingerings[i]), bottom(*fingerings[i - 1]) - 1) << i;
            }
        }
        // The farthest fingering is the edge of the chord's box on that side, so the chord makes
        // room for the whole stack.
        const Indicazione& outermost = *fingerings.back();
        EXPECT_EQ(above ? chord.GetPos().y + chord.GetExtents().up : chord.GetPos().y - chord.GetExtents().down,
                  above ? top(outermost) : bottom(outermost))
            << above;
    }
}

TEST(AttachedFor, OfAChordIsItsOwnSignOrThatOfTheNoteThatThePathNames)
{
    TestScore score;
    score.Write("G4+B4/2 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    // Applied to the chord, these signs belong to it as a whole; the fingering further down is
    // given to one head.
    ASSERT_TRUE(score.ApplyEach({Cmd::Trill, Cmd::MuteOnBrass, Cmd::HarmonicStrings, Cmd::FirstString + 2}, chord));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Tenuto, {{kArgSide, static_cast<int>(Side::Above)}}), chord));
    Nota& top = chord.GetLastNota();
    ASSERT_TRUE(score.Apply(Cmd::FirstFinger + 2, top));
    struct Case {
        Cmd id;
        Kind kind;
        const Figura& by;
        const DrawObject* found;
    };
    // The chord's own signs are found by family: LowerMordent finds the trill and MuteOffText the
    // brass mute. A fingering belongs to one head, so the same command finds it by the top note's
    // path and nothing by the first note's.
    for (const auto& [id, kind, by, found] : {
             Case{Cmd::LowerMordent, Kind::None, chord, chord.GetSign(SignSlot::Ornament)},
             Case{Cmd::Tenuto, Kind::Tenuto, chord, chord.GetSign(SignSlot::Articulation)},
             Case{Cmd::MuteOffText, Kind::None, chord, chord.GetSign(SignSlot::Mute)},
             Case{Cmd::HarmonicBrass, Kind::None, chord, chord.GetSign(SignSlot::Harmonic)},
             Case{Cmd::FirstString + 5, Kind::None, chord, chord.GetSign(SignSlot::StringNumber)},
             Case{Cmd::LastFinger, Kind::None, top, top.GetSign(SignSlot::Fingering)},
             Case{Cmd::LastFinger, Kind::None, chord.GetFirstNota(), nullptr},
         }) {
        // A missing sign would make `found` null and let a wrong null answer pass, so null is
        // allowed just in the row that means it.
        if (&by != &chord.GetFirstNota()) {
            ASSERT_NE(found, nullptr) << static_cast<int>(id);
        }
        EXPECT_EQ(FindAttachedFor(chord, id, by, kind), found) << static_cast<int>(id);
    }
}

TEST(NoteDrawing, ABreveDrawsTheBreveHeadOfItsSize)
{
    for (const bool small : {false, true}) {
        TestScore score;
        Nota& note = score.WriteNote("C5/0", small);
        ASSERT_EQ(note.GetKind(), Kind::NBreve);
        RecordingDevice device;
        note.Draw();
        // ElementsAre demands that the head be the one glyph drawn: 164, or 174 at cue size.
        EXPECT_THAT(device.Codes(), ElementsAre(small ? 174 : 164)) << small;
    }
}

TEST(Chord, GivesEachOfItsNotesTheFootOfTheStemThatTheRulesGiveTheChord)
{
    for (const int side : {1, -1}) {
        TestScore score;
        score.Write("G4+B4+D5/2 r/2");
        // Loaded after the music is written, so the redraw is what applies the rule. Offsets of 1
        // mean the upper right corner of each head's box, -1 the lower left.
        ASSERT_TRUE(score.rules.LoadRuska(Format("RULEPOS Foot STEMSTART RELNOTE DX=%d DY=%d;\n"
                                                 "posIF NOTE INSINGLELAYER THEN Foot;\n",
                                                 side, side),
                                          "test"));
        score.editor.Redraw();
        for (const Figura& member : score.Figure(1, 0).GetMembers()) {
            const auto& note = static_cast<const Nota&>(member);
            // A head of no glyph, as these rules choose none, has a box of its own size.
            const Extents head = note.GetBaseExtents();
            const GPoint expected = side > 0 ? GPoint{head.right, head.up} : GPoint{-head.left, -head.down};
            EXPECT_EQ(note.GetStemStart() - note.GetPos(), expected) << side;
        }
    }
}

TEST(NoteLayout, PutsTheAccidentalsBesideTheHeadAlreadyUnderTheSlurs)
{
    TestScore score;
    score.Write("C5/4 r/4 r/2");
    Nota& note = score.Note(1, 0);
    ASSERT_TRUE(score.Apply(Cmd::Sharp, note));
    score.editor.Redraw();
    const Indicazione& sharp = *note.GetSign(SignSlot::Accidental);
    const GPoint beside = sharp.GetPos() - note.GetPos();
    // Moves the head 30 to the right without laying its signs out, so the sharp stays behind. The
    // assertion proves that the next step has something to do.
    note.PlaceAt(note.GetPos().x + 30);
    ASSERT_NE(sharp.GetPos() - note.GetPos(), beside) << "left where it stood";
    // The pass under the slurs already sets the accidental beside the head again, but does not
    // count it in the note's box, since the slurs are to pass over the head alone.
    EXPECT_EQ(note.Layout(LayoutPass::UnderSlurs), LayoutPass::UnderSlurs);
    EXPECT_EQ(sharp.GetPos() - note.GetPos(), beside);
    EXPECT_EQ(note.GetExtents().left, note.GetBaseExtents().left) << "the slurs pass over the head alone";
}

TEST(SignOrder, SlursPassAtTheLastOfTheirEntries)
{
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Accento, {{kArgSide, static_cast<int>(Side::Above)}}), note));
    score.editor.Redraw();
    const int usual = note.GetReachUnderSlur(true);
    // A further RULEPRI line is appended to the shipped rules. Its LEG is then the last slur
    // entry, and signs listed before it are placed under the slurs, so the note reaches farther.
    ASSERT_TRUE(score.rules.LoadRuska(ReadFromFontDir("Ruska.txt").value() + "\nRULEPRI LEG;\n", "test"));
    score.editor.Redraw();
    EXPECT_GT(note.GetReachUnderSlur(true), usual) << "the accent now lies under the slurs";
}

// One entry of the order stands for a whole family of signs: each member is placed where the entry stands.
TEST(SignOrder, AnEntryForAFamilyPlacesEachOfItsSigns)
{
    for (const auto& [id, entry] : {std::pair(Cmd::LowerMordent, "MORDENT"), std::pair(Cmd::UpperMordent, "MORDENT"),
                                    std::pair(Cmd::UpperTurn, "TURN"), std::pair(Cmd::SlashedTurn, "TURN"),
                                    std::pair(Cmd::UpwardTurn, "TURN"), std::pair(Cmd::MuteOnBrass, "WITHMUTE"),
                                    std::pair(Cmd::MuteOnText, "WITHMUTE"), std::pair(Cmd::HarmonicStrings, "HARM")}) {
        TestScore score;
        score.Write("C5/4");
        Nota& note = score.Note(1, 0);
        ASSERT_TRUE(score.Apply(MakeCommand(id, {{kArgSide, static_cast<int>(Side::Above)}}), note))
            << static_cast<int>(id);
        score.editor.Redraw();
        const int usual = note.GetReachUnderSlur(true);
        // The family's word goes in front of a new LEG, so a sign that the entry covers now lies
        // under the slurs and adds to the reach measured before.
        ASSERT_TRUE(
            score.rules.LoadRuska(ReadFromFontDir("Ruska.txt").value() + "\nRULEPRI " + entry + " LEG;\n", "test"));
        score.editor.Redraw();
        EXPECT_GT(note.GetReachUnderSlur(true), usual) << static_cast<int>(id) << " now lies under the slurs";
    }
}

TEST(SignOrder, TheOutermostSignUnderTheSlursIsTheLastOfTheirEntriesOnThatSide)
{
    TestScore score;
    score.Write("C5/4 D5/4");
    Nota& note = score.Note(1, 0);
    // A staccato below and three signs above; in the shipped order just the tenuto of these three
    // stands under the slurs.
    for (const auto& [id, side] : {std::pair(Cmd::Staccato, Side::Below), std::pair(Cmd::Tenuto, Side::Above),
                                   std::pair(Cmd::Accento, Side::Above), std::pair(Cmd::UpBow, Side::Above)})
        ASSERT_TRUE(score.Apply(MakeCommand(id, {{kArgSide, static_cast<int>(side)}}), note)) << static_cast<int>(id);
    score.editor.Redraw();
    // Kind::None means that there is no sign, so that each side can be compared in one expression.
    const auto outermost = [&](bool above) {
        const Indicazione* sign = note.GetOutermostSign(above);
        return sign ? sign->GetKind() : Kind::None;
    };
    EXPECT_EQ(outermost(true), Kind::Tenuto) << "the accent and the bowing stand over the slurs";
    EXPECT_EQ(outermost(false), Kind::Staccato);
    EXPECT_EQ(score.Note(1, 1).GetOutermostSign(true), nullptr);

    // Loading new rules is enough: the order is read when the question is asked, with no redraw
    // between. The signs above now all stand before the last LEG, and the up-bow is the outermost
    // of them.
    ASSERT_TRUE(score.rules.LoadRuska(ReadFromFontDir("Ruska.txt").value() + "\nRULEPRI LEG;\n", "test"));
    EXPECT_EQ(outermost(true), Kind::ArcoSu) << "all now stand under the slurs, the bowing last";
}

TEST(Chord, SlashesEveryNoteOfAGraceChordAndTakesOneArpeggio)
{
    TestScore score;
    score.Write("G4+B4+D5/8 r/8 r/4 r/2 | G4+B4/4 r/4 r/2");
    auto& chord = static_cast<Nota&>(score.Figure(1, 0));
    ASSERT_EQ(chord.GetKind(), Kind::Accordo);
    // The chord's own slash comes first, then one entry for each head, so that Each checks them
    // together.
    const auto slashes = [&] {
        std::vector<bool> slashed{chord.IsAcciaccatura()};
        for (const Figura& note : chord.GetMembers())
            slashed.push_back(static_cast<const Nota&>(note).IsAcciaccatura());
        return slashed;
    };
    ASSERT_TRUE(score.Apply(Cmd::Acciaccatura, chord));
    EXPECT_THAT(slashes(), testing::Each(true));
    EXPECT_EQ(std::abs(chord.GetStemLength()), 10);
    EXPECT_FALSE(score.Apply(Cmd::Acciaccatura, chord)) << "slashed already";
    ASSERT_TRUE(score.Apply(Cmd::MakeNormal, chord));
    EXPECT_THAT(slashes(), testing::Each(false));
    EXPECT_FALSE(score.Apply(Cmd::Acciaccatura, score.Figure(2, 0))) << "a quarter-note chord has no flag";

    // The slot takes one arpeggio, whatever its form: Arpeggio + 1 is another command of the
    // family and is refused as well.
    ASSERT_TRUE(score.Apply(Cmd::Arpeggio, chord));
    EXPECT_FALSE(score.Apply(Cmd::Arpeggio + 1, chord)) << "a second arpeggio";
}

TEST(Chord, ArrangesItsHeadsByNameForAStemUpOrDown)
{
    TestScore score;
    score.Write("G4+A4+B4/4 r/4 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    score.editor.Redraw();
    // SetStemUp fixes the direction and ArrangeStemUp then places the heads for it; the pair of
    // calls is repeated for a stem down. The middle A4 of the three neighbours crosses the stem, 8
    // to the right for a stem up and 7 to the left for a stem down, and the chord's box widens by
    // the same amount.
    chord.SetStemUp();
    chord.ArrangeStemUp();
    EXPECT_EQ(GetOffsetsFromTheChord(chord), (std::vector<int>{0, 8, 0}));
    EXPECT_EQ(chord.GetBaseExtents().right, chord.GetFirstNota().GetBaseExtents().right + 8);
    chord.SetStemDown();
    chord.ArrangeStemDown();
    EXPECT_EQ(GetOffsetsFromTheChord(chord), (std::vector<int>{0, -7, 0}));
    EXPECT_EQ(chord.GetBaseExtents().left, chord.GetLastNota().GetBaseExtents().left + 7);
}

TEST(Chord, PlacesTheAccidentalsAndDotsOfItsNotesAgainByName)
{
    TestScore score;
    score.Write("F#4+A4+C#5/4. r/8 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    score.editor.Redraw();
    std::vector<Indicazione*> signs;
    for (const Figura& note : chord.GetMembers()) {
        for (const SignSlot slot : {SignSlot::Accidental, SignSlot::Dots}) {
            for (Indicazione* sign : note.GetSigns(slot))
                signs.push_back(sign);
        }
    }
    ASSERT_EQ(signs.size(), 5U);
    std::vector<GPoint> placed;
    for (Indicazione* sign : signs) {
        placed.push_back(sign->GetPos());
        sign->SetPos({0, 0});
    }
    chord.PlaceAccidentalsAndDots();
    for (std::size_t i = 0; i < signs.size(); ++i) {
        EXPECT_EQ(signs[i]->GetPos().x, placed[i].x) << i;
        EXPECT_EQ(signs[i]->GetPos().y, placed[i].y) << i;
    }
}

TEST(Chord, TakesAnArpeggioByItsOwnOperationsOnlyOnce)
{
    for (const bool up : {false, true}) {
        TestScore score;
        score.Write("G4+B4+D5/4 r/4 r/2");
        auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
        EditCommand command;
        command.CommandId = up ? Cmd::ArpeggioUp : Cmd::Arpeggio;
        ASSERT_EQ(up ? chord.CmdAccordoArpeggioUp(command) : chord.CmdAccordoArpeggio(command), CommandResult::Done);
        const auto* arpeggio = static_cast<const Arpeggio*>(chord.GetSign(SignSlot::Arpeggio));
        ASSERT_NE(arpeggio, nullptr);
        EXPECT_EQ(arpeggio->GetDirection(), up ? ArpeggioDirection::Up : ArpeggioDirection::None);
        EXPECT_EQ(chord.CmdAccordoArpeggio(command, ArpeggioDirection::Down), CommandResult::Refused);
        EXPECT_EQ(chord.GetSign(SignSlot::Arpeggio), arpeggio);
        EXPECT_EQ(arpeggio->GetDirection(), up ? ArpeggioDirection::Up : ArpeggioDirection::None);
    }
}

}  // namespace
}  // namespace partora
