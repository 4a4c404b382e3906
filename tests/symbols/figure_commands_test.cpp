/*
 * Checks how a figure answers edit commands: a tiny score is written from text, a command is sent
 * to one of its figures, and the sign slot, colour or spacing is read back. Commands go through
 * the test score, which tells success from failure and collects the prompts shown, or straight to
 * the figure's SymCommand where Done, Refused and Unknown must be told apart. A slot keeps its
 * sign from one command to the next, so within a test the order of commands matters. Measures are
 * counted from 1 and figures within them from 0.
 */
#include "base/service.h"
#include "support/score/test_score.h"
#include "symbols/dita_corde.h"
#include "symbols/figure_text.h"
#include "symbols/inspector.h"
#include "symbols/nota.h"
#include "symbols/spazio.h"
#include "symbols/value_signs.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using testing::AllOf;
using testing::HasSubstr;

TEST(FigureCommands, DotsFromACommandGiveTheRoomOfTheDottedValue)
{
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    ASSERT_TRUE(score.Apply(Cmd::OneDot + 1, note));
    EXPECT_EQ(note.GetDots(), 2);
    // Room grows in step with the dotted value. A plain quarter takes 6000, one dot makes it 6000
    // x 1.5 = 9000, and two dots make it 6000 x 1.75 = 10500.
    EXPECT_EQ(note.GetAutoSpaceMain(), 10500);
    // The code sets the number of dots and does not add to it: one dot sent to a doubly dotted
    // note brings the room down from 10500 to 9000.
    ASSERT_TRUE(score.Apply(Cmd::OneDot, note));
    EXPECT_EQ(note.GetAutoSpaceMain(), 9000);
}

TEST(FigureCommands, DotsThatCompleteTheMeasureBringItsBeams)
{
    TestScore score;
    // A figure without a duration takes the last one written, so this is a quarter and five
    // eighths, 2 + 5 = 7 eighths. The dot makes the quarter three eighths long and the sum reaches
    // 8.
    score.Write("C5/4 D5/8 E5 F5 G5 A5");
    // Counts afresh at each call, so the same lambda serves before and after the command. Beams
    // show up as GruppoNote figures in the layer itself.
    const auto groups = [&] {
        return std::ranges::count(score.Measure(1).GetLayer(0).GetFigures(), Kind::GruppoNote, &Figura::GetKind);
    };
    ASSERT_EQ(groups(), 0) << "an eighth short";
    Nota& note = score.Note(1, 0);
    ASSERT_TRUE(score.Apply(Cmd::OneDot, note));
    EXPECT_GT(groups(), 0);
}

TEST(FigureCommands, AnswerWhichSignEachCodeAddressesAndLeaveOtherCodesAlone)
{
    TestScore score;
    score.Write("C5/4 r/4");
    Nota& note = score.Note(1, 0);
    // One sign is made for each slot looked up below. All the commands carry the same words,
    // though only some of the signs have any use for them.
    const Cmd made[] = {Cmd::OneDot,       Cmd::FirstFermata + 2, Cmd::Glasses,   Cmd::PedalUp,
                        Cmd::FirstDynamic, Cmd::GenericText,      Cmd::Annotation};
    for (const Cmd id : made)
        ASSERT_TRUE(score.Apply(MakeCommand(id, {}, "lento"), note)) << static_cast<int>(id);
    // Most of these codes differ from the ones that made the signs: the sign made by PedalUp is
    // found through PedalDown, and the third fermata through the first and last codes. A code
    // leads to a slot, whatever variant is in it.
    const std::pair<Cmd, SignSlot> addressed[] = {
        {Cmd::OneDot, SignSlot::Dots},           {Cmd::ThreeDots, SignSlot::Dots},
        {Cmd::FirstFermata, SignSlot::Fermata},  {Cmd::LastFermata, SignSlot::Fermata},
        {Cmd::Glasses, SignSlot::Glasses},       {Cmd::PedalDown, SignSlot::Instrument},
        {Cmd::LastDynamic, SignSlot::Dynamic},   {Cmd::GenericText, SignSlot::Text},
        {Cmd::Annotation, SignSlot::Annotation},
    };
    for (const auto& [id, slot] : addressed) {
        // Without this check an empty slot would let the next line pass by comparing null with
        // null.
        ASSERT_NE(note.GetSign(slot), nullptr);
        EXPECT_EQ(note.GetAttachedFor(MakeCommand(id)), note.GetSign(slot)) << static_cast<int>(id);
    }
    EXPECT_EQ(note.GetAttachedFor(MakeCommand(Cmd::ChordDiagram)), nullptr) << "it has none";
    EXPECT_EQ(note.GetAttachedFor(MakeCommand(Cmd::Timpani)), nullptr) << "a note has no timpani sign";
    EXPECT_EQ(note.GetAttachedFor(MakeCommand(Cmd::Breath)), nullptr) << "only a space has a breath mark";
    // The space goes in at the start of the measure and becomes figure 0 there, the index that the
    // note had until now. That is why the note is not looked up again afterwards.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Space, {{kArgAtStart, 1}}), score.Measure(1)));
    Figura& space = score.Figure(1, 0);
    ASSERT_TRUE(space.IsSpace());
    ASSERT_TRUE(score.Apply(Cmd::Breath, space));
    ASSERT_NE(space.GetSign(SignSlot::Breath), nullptr);
    EXPECT_EQ(space.GetAttachedFor(MakeCommand(Cmd::Breath)), space.GetSign(SignSlot::Breath));

    // This figure belongs to no score, so the command goes to it directly. Unknown means that the
    // code is not one the figure handles, which is a different answer from Refused.
    Figura plain(0.25);
    for (const int code : {173, 217, 218, 220}) {
        EditCommand command = MakeCommand(static_cast<Cmd>(code));
        EXPECT_EQ(plain.SymCommand(command), CommandResult::Unknown) << code;
    }
}

TEST(FigureCommands, APedalTakesThePlaceOfAnyTechniqueSignAndARefusedDynamicIsReportedByName)
{
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    // Pizzicato and the pedals share the Instrument slot, so the pedal has to push this sign out.
    ASSERT_TRUE(score.Apply(Cmd::Pizzicato, note));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::PedalDown, {{kArgSide, 1}}), note));
    EXPECT_EQ(note.GetSign(SignSlot::Instrument)->GetKind(), Kind::PedalDown);
    // Left to itself a pedal goes below, so finding it above proves that the side argument was
    // read.
    EXPECT_TRUE(note.GetSign(SignSlot::Instrument)->IsAbove()) << "as the command chose";

    EXPECT_FALSE(score.Apply(MakeCommand(Cmd::FirstDynamic + 6, {{kArgValue, 40}}), note));
    ASSERT_FALSE(score.prompts.messages.empty());
    // The prompt names the area, the message key, the class and the handler that refused. Prompts
    // pile up in the list, so the newest is read from the back.
    EXPECT_THAT(score.prompts.messages.back(), AllOf(HasSubstr("Area generale"), HasSubstr("Command_not_carried_out"),
                                                     HasSubstr("Figura"), HasSubstr("CmdFiguraTDinamico()")));
    EXPECT_FALSE(score.Apply(MakeCommand(Cmd::ChordDiagram, {}, "no chord at all"), note));
    EXPECT_THAT(score.prompts.messages.back(),
                AllOf(HasSubstr("Command_not_carried_out"), HasSubstr("Figura"), HasSubstr("CmdFiguraDitaCorde()")));
    // A text that can't be read as a chord must not leave an empty diagram behind.
    EXPECT_EQ(note.GetSign(SignSlot::ChordDiagram), nullptr);
}

TEST(FigureCommands, DeletingASignEmptiesItsSlotAndDeletingTheDotsGivesTheRoomBack)
{
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    for (const Cmd id :
         {Cmd::OneDot, Cmd::FirstFermata, Cmd::Glasses, Cmd::FirstDynamic, Cmd::GenericText, Cmd::Annotation})
        ASSERT_TRUE(score.Apply(MakeCommand(id, {}, "lento"), note));
    // Six signs hang on the note, yet the room is that of one dot alone: 6000 x 1.5. The others
    // add nothing to it.
    EXPECT_EQ(note.GetAutoSpaceMain(), 9000);
    for (const SignSlot slot : {SignSlot::Dots, SignSlot::Fermata, SignSlot::Glasses, SignSlot::Dynamic, SignSlot::Text,
                                SignSlot::Annotation}) {
        EXPECT_TRUE(note.DeleteSym(*note.GetSign(slot))) << static_cast<int>(slot);
        EXPECT_EQ(note.GetSign(slot), nullptr);
    }
    EXPECT_EQ(note.GetAutoSpaceMain(), 6000);
    // A sign that is not attached to the note is turned down, and the answer is false.
    const Spazio elsewhere;
    EXPECT_FALSE(note.DeleteSym(elsewhere));
}

TEST(FigureCommands, TakeTheSideThatTheyAreGivenOrTheirOwnAndDoNothingForTheSameMarkOrWordsAgain)
{
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    constexpr int kBelow = 0;
    constexpr int kAbove = 1;
    constexpr int kAutomatic = 2;
    struct Case {
        Cmd id;
        int side;
        SignSlot slot;
        bool above;
    };
    // All cases act on the same note, so a later one meets the sign of an earlier one in its slot.
    // With the automatic side, fermata and glasses go above, while pedal, dynamic and text go
    // below. The dynamic and the text "lento" left here are still on the note in the second half
    // of the test.
    for (const auto& [id, side, slot, above] : {
             Case{Cmd::FirstFermata, kAutomatic, SignSlot::Fermata, true},
             Case{Cmd::FirstFermata + 1, kBelow, SignSlot::Fermata, false},
             Case{Cmd::Glasses, kAutomatic, SignSlot::Glasses, true},
             Case{Cmd::PedalDown, kAutomatic, SignSlot::Instrument, false},
             Case{Cmd::PedalUp, kAbove, SignSlot::Instrument, true},
             Case{Cmd::FirstDynamic, kAutomatic, SignSlot::Dynamic, false},
             Case{Cmd::GenericText, kAutomatic, SignSlot::Text, false},
         }) {
        ASSERT_TRUE(score.Apply(MakeCommand(id, {{kArgSide, side}}, "lento"), note)) << static_cast<int>(id);
        EXPECT_EQ(note.GetSign(slot)->IsAbove(), above) << static_cast<int>(id);
    }

    // Sends straight to the figure, because a refusal has to be seen as Refused and not merely as
    // a failure.
    const auto send = [&](Cmd id, CommandArgs args, std::string text = {}) {
        EditCommand command = MakeCommand(id, std::move(args), std::move(text));
        return note.SymCommand(command);
    };
    ASSERT_EQ(send(Cmd::FirstDynamic + 6, {{kArgValue, 5}, {kArgSide, kBelow}}), CommandResult::Done);
    const Indicazione* dynamic = note.GetSign(SignSlot::Dynamic);
    // The code differs from the one before, but the value 5 is the same, and when a value is given
    // it decides the mark. Same mark and same side leave nothing to do.
    EXPECT_EQ(send(Cmd::FirstDynamic, {{kArgValue, 5}, {kArgSide, kBelow}}), CommandResult::Refused)
        << "the same mark on the same side";
    EXPECT_EQ(note.GetSign(SignSlot::Dynamic), dynamic);
    ASSERT_EQ(send(Cmd::FirstDynamic, {{kArgValue, 5}, {kArgSide, kAbove}}), CommandResult::Done);
    EXPECT_TRUE(note.GetSign(SignSlot::Dynamic)->IsAbove());

    // Refused because the last case of the table already put "lento" below the note.
    EXPECT_EQ(send(Cmd::GenericText, {{kArgSide, kBelow}}, "lento"), CommandResult::Refused);
    // For a text the value argument is the hidden flag, whereas for a dynamic it picks the mark.
    ASSERT_EQ(send(Cmd::GenericText, {{kArgSide, kBelow}, {kArgValue, 1}}, "presto"), CommandResult::Done);
    const auto& words = static_cast<const FigureText&>(*note.GetSign(SignSlot::Text));
    EXPECT_EQ(words.GetText(), "presto");
    EXPECT_TRUE(words.IsHidden());
    // The table made no annotation, so this first one is new and only its repetition is refused.
    ASSERT_EQ(send(Cmd::Annotation, {{kArgSide, kAbove}}, "lento"), CommandResult::Done);
    EXPECT_EQ(send(Cmd::Annotation, {{kArgSide, kAbove}}, "lento"), CommandResult::Refused);
    EXPECT_EQ(send(Cmd::Annotation, {{kArgSide, kBelow}}, "lento"), CommandResult::Done) << "a new side";
}

TEST(FigureCommands, AFermataTakesItsTypeFromTheCodeAndTheColourGivenAndReplacesTheOldOne)
{
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    for (const FermataType type : {FermataType::Medium, FermataType::Long, FermataType::Short}) {
        // The type is the distance from the first fermata code, so the enum's values and the order
        // of the codes must stay in step.
        const int code = static_cast<int>(Cmd::FirstFermata) + static_cast<int>(type);
        ASSERT_TRUE(
            score.Apply(MakeCommand(static_cast<Cmd>(code), {{kArgColor, static_cast<int>(Color::Blue)}}), note));
        // A second fermata must replace the first. The count would reach 2 or 3 during the loop if
        // they were stacked.
        ASSERT_EQ(note.GetSigns(SignSlot::Fermata).size(), 1U) << code;
        const auto& fermata = static_cast<const Corona&>(*note.GetSign(SignSlot::Fermata));
        EXPECT_EQ(fermata.GetType(), type);
        EXPECT_EQ(fermata.GetColor(), Color::Blue);
    }
    EXPECT_TRUE(score.Apply(MakeCommand(Cmd::ChordDiagram, {{kArgSide, 2}}, "Bb x13331 25 1 713141"), note));
    ASSERT_NE(note.GetSign(SignSlot::ChordDiagram), nullptr);
    EXPECT_TRUE(note.GetSign(SignSlot::ChordDiagram)->IsAbove()) << "above unless told otherwise";
}

TEST(FigureCommands, OnlyTheDotsFermataGlassesAndPedalsTakeTheCommandsColourAndFillItsLogEntry)
{
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    struct Case {
        Cmd id;
        SignSlot slot;
        bool logged;
    };
    for (const auto& [id, slot, logged] : {
             Case{Cmd::OneDot + 1, SignSlot::Dots, true},
             Case{Cmd::FirstFermata + 2, SignSlot::Fermata, true},
             Case{Cmd::Glasses, SignSlot::Glasses, true},
             Case{Cmd::PedalUp, SignSlot::Instrument, true},
             Case{Cmd::PedalDown, SignSlot::Instrument, true},
             Case{Cmd::ChordDiagram, SignSlot::ChordDiagram, false},
             Case{Cmd::FirstDynamic + 4, SignSlot::Dynamic, false},
             Case{Cmd::GenericText, SignSlot::Text, false},
             Case{Cmd::Annotation, SignSlot::Annotation, false},
         }) {
        // The command is kept in a variable because SymCommand writes the kind of the sign into
        // its arguments, and that entry is read back below. The chord diagram needs a text it can
        // parse, the rest take plain words.
        EditCommand command = MakeCommand(id, {{kArgValue, 4}, {kArgColor, static_cast<int>(Color::Blue)}},
                                          id == Cmd::ChordDiagram ? "Bb x13331 25 1 713141" : "lento");
        ASSERT_EQ(note.SymCommand(command), CommandResult::Done) << static_cast<int>(id);
        const Indicazione* sign = note.GetSign(slot);
        ASSERT_NE(sign, nullptr) << static_cast<int>(id);
        // Comparing with the flag tests both directions: the listed signs must turn blue, and the
        // others must not.
        EXPECT_EQ(sign->GetColor() == Color::Blue, logged) << static_cast<int>(id);
        EXPECT_EQ(command.ArgV[kArgKind] == ToInt(sign->GetKind()), logged) << static_cast<int>(id);
    }
}

TEST(FigureCommands, AFigureWithoutALinkOpensTheImageScoreAtItsMeasureAndTheLinkIsEditedInItsDialog)
{
    struct Opener : LinkOpener {
        std::vector<std::pair<int, const Battuta*>> opened;
        void OpenImageScore(int part, const Battuta& measure) override { opened.emplace_back(part, &measure); }
    } opener;
    struct Dialogs : Inspector {
        std::vector<Figura*> asked;
        void RunLinkDlg(Figura& figure) override { asked.push_back(&figure); }
    } dialogs;
    // The recorders are declared before these objects and so outlive them, which matters as the
    // commands reach the recorders through them.
    const Provide<LinkOpener> providedOpener(opener);
    const Provide<Inspector> providedDialogs(dialogs);
    TestScore score;
    // The note sits in the second measure, so handing over the first one by mistake would be
    // noticed.
    score.Write("C5/4 | D5/4");
    Nota& note = score.Note(2, 0);
    ASSERT_TRUE(score.Apply(Cmd::FollowLink, note));
    ASSERT_EQ(opener.opened.size(), 1U);
    EXPECT_EQ(opener.opened[0].first, CurView().CurPartView);
    EXPECT_EQ(opener.opened[0].second, &score.Measure(2));
    // The note counts as visited even though it has no link of its own.
    EXPECT_EQ(note.GetColor(), Color::Violet);
    ASSERT_TRUE(score.Apply(Cmd::EditLink, note));
    EXPECT_EQ(dialogs.asked, std::vector<Figura*>{&note});
}

TEST(FigureCommands, AFollowedLinkIsMarkedVisitedOnceItHasBeenOpened)
{
    struct Opener : LinkOpener {
        // Has to be set before a link is followed, since both overrides read the colour through
        // it.
        const Figura* figure = nullptr;
        std::vector<Color> seen;  ///< the figure's colour as each link was opened
        bool OpenComponent(const std::string& /*id*/) override
        {
            seen.push_back(figure->GetColor());
            // Reporting failure here is what brings up the "Cannot find" prompt checked at the
            // end.
            return false;
        }
        void OpenWithAssociatedProgram(const std::string& /*address*/) override { seen.push_back(figure->GetColor()); }
    } opener;
    const Provide<LinkOpener> provided(opener);
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    opener.figure = &note;
    const Color unvisited = note.GetColor();
    ASSERT_NE(unvisited, Color::Violet);
    for (const char* link : {"https://example.org", "TdfCid:DEMO09"}) {
        // The first round leaves the note violet, so the colour is put back to make the second
        // round start unvisited.
        note.SetColor(unvisited);
        note.SetLink(link);
        ASSERT_TRUE(score.Apply(Cmd::FollowLink, note)) << link;
        EXPECT_EQ(note.GetColor(), Color::Violet) << link;
    }
    // Both openers still saw the old colour, so the note is marked after the call and not before.
    // It is marked even when the component was not found.
    EXPECT_THAT(opener.seen, testing::ElementsAre(unvisited, unvisited));
    // Only the component link fails, and the prompt shows its id without the "TdfCid:" prefix.
    EXPECT_THAT(score.prompts.messages, testing::ElementsAre("Cannot find: DEMO09"));
    EXPECT_THAT(score.prompts.captions, testing::ElementsAre("Message"));
}

// Another dynamic for a figure that has one is the same mark changed: where the user moved it and its colour stay.
TEST(FigureCommands, AChangedDynamicKeepsItsPlaceAndColourAndARefusedOneChangesNothing)
{
    TestScore score;
    score.Write("C5/4 r/4 r/2");
    Nota& note = score.Note(1, 0);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::FirstDynamic, {{kArgValue, 5}, {kArgSide, 0}}), note));
    // The pointer is kept to prove later that the very same object was changed and not replaced by
    // a new one.
    auto* mark = static_cast<TDinamico*>(note.GetSign(SignSlot::Dynamic));
    ASSERT_NE(mark, nullptr);
    // Stands for a mark that the user has dragged and coloured, neither of which the command knows
    // about.
    mark->Displacements()[LayoutSlot::Main] = {1.5F, -2};
    mark->SetColor(Color::Red);

    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::FirstDynamic + 3, {{kArgValue, 7}, {kArgSide, 1}}), note));
    ASSERT_EQ(note.GetSign(SignSlot::Dynamic), mark) << "the mark itself changes";
    EXPECT_EQ(mark->GetDinamica(), 7);
    EXPECT_TRUE(mark->IsAbove());
    EXPECT_EQ(mark->Displacements()[LayoutSlot::Main], (Displacement{1.5F, -2}));
    EXPECT_EQ(mark->GetColor(), Color::Red);
    EXPECT_EQ(note.GetSigns(SignSlot::Dynamic).size(), 1U);

    // The value 40 is refused although the side given with it is acceptable. The mark stays at 7
    // and above, so nothing is half applied.
    EXPECT_FALSE(score.Apply(MakeCommand(Cmd::FirstDynamic, {{kArgValue, 40}, {kArgSide, 0}}), note));
    EXPECT_EQ(mark->GetDinamica(), 7);
    EXPECT_TRUE(mark->IsAbove());
    ASSERT_TRUE(score.Apply(
        MakeCommand(Cmd::FirstDynamic, {{kArgValue, 2}, {kArgColor, static_cast<int>(Color::Blue)}}), note));
    EXPECT_EQ(mark->GetDinamica(), 2);
    EXPECT_EQ(mark->GetColor(), Color::Red) << "the command's colour is only for the dots, fermata, glasses and pedals";
}

}  // namespace
}  // namespace partora
