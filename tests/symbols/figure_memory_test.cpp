// A figure command whose sign cannot be made says which command it was and leaves the figure as it was; a part's
// measures stay as they were when a measure cannot be made.
#include "core/view_state.h"
#include "support/refuse_once.h"
#include "support/score/test_score.h"
#include "symbols/accordo.h"
#include "symbols/dita_corde.h"
#include "symbols/figure_text.h"
#include "symbols/spazio.h"
#include "symbols/value_signs.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <new>
#include <string>

namespace partora {
namespace {

// A command paired with the report that its failure must leave. `refused` is the allocation size
// handed to RefuseOnce; className and method are looked for in the message. Rows built just for
// ReportsOnce put 0 in `refused`, because that matcher reads nothing but the two names.
struct Refusal {
    Cmd id;
    std::size_t refused;
    const char* className;
    const char* method;
};

// Arms the refusal after the command has been built, so that its arguments and text cannot use it
// up, and disarms it with 0 before returning, so that the caller's own assertions allocate freely.
// The value 5 goes with whatever command is sent; `text` stays empty unless the caller gives one.
CommandResult SendRefusing(Figura& figure, const Refusal& refusal, std::string text = {})
{
    EditCommand command = MakeCommand(refusal.id, {{kArgValue, 5}}, std::move(text));
    RefuseOnce(refusal.refused);
    const CommandResult result = figure.SymCommand(command);
    RefuseOnce(0);
    return result;
}

// ElementsAre with a single matcher demands exactly one message: a silent failure and a report
// given twice both miss. The three substrings must occur in that one message, in any order.
testing::Matcher<const std::vector<std::string>&> ReportsOnce(const Refusal& refusal)
{
    return testing::ElementsAre(testing::AllOf(testing::HasSubstr("Area generale"),
                                               testing::HasSubstr("Classe : " + std::string(refusal.className)),
                                               testing::HasSubstr("Metodo : " + std::string(refusal.method))));
}

TEST(FigureMemory, ASignThatCannotBeMadeIsReportedUnderItsCommandAndTheFigureKeepsWhatItHad)
{
    // The size picks out the class whose creation fails inside the command. Two rows share
    // sizeof(FigureText), so there the method name alone tells the generic text from the
    // annotation.
    for (const Refusal& refusal : {
             Refusal{Cmd::OneDot, sizeof(PuntoValore), "Figura", "CmdFiguraPunto()"},
             Refusal{Cmd::FirstFermata, sizeof(Corona), "Figura", "CmdFiguraCorona()"},
             Refusal{Cmd::Glasses, sizeof(Indicazione), "Figura", "CmdFiguraOcchiali()"},
             Refusal{Cmd::PedalUp, sizeof(PedalUp), "Figura", "CmdFiguraPedalUp()"},
             Refusal{Cmd::PedalDown, sizeof(PedalDown), "Figura", "CmdFiguraPedalDown()"},
             Refusal{Cmd::ChordDiagram, sizeof(DitaCorde), "Figura", "CmdFiguraDitaCorde()"},
             Refusal{Cmd::FirstDynamic, sizeof(TDinamico), "Figura", "CmdFiguraTDinamico()"},
             Refusal{Cmd::GenericText, sizeof(FigureText), "Figura", "CmdFiguraTGenerico()"},
             Refusal{Cmd::Annotation, sizeof(FigureText), "Figura", "CmdFiguraAnnotazione()"},
         }) {
        // A fresh score for each row gives an empty message list and a note that no earlier row
        // has touched.
        TestScore score;
        score.Write("C5/4 r/4 r/2");
        Figura& note = score.Figure(1, 0);
        const int signs = note.GetSigns().GetCount();
        EXPECT_EQ(SendRefusing(note, refusal, "Bb x13331 25 1 713141"), CommandResult::Refused) << refusal.method;
        EXPECT_THAT(score.prompts.messages, ReportsOnce(refusal));
        EXPECT_EQ(note.GetSigns().GetCount(), signs) << refusal.method;
    }
}

TEST(FigureMemory, ABowOrStringSignThatCannotBeMadeIsReportedUnderTheBowingCommandAndTheOneThereStays)
{
    // The refusal together with a sign already standing in the same slot. Filling the slot first
    // lets the test tell a kept sign from one that was removed before its successor could be made.
    struct Case {
        Refusal refusal;
        Cmd before;  ///< the other sign of that place, there already
        SignSlot slot;
    };
    // Fingerboard and Bridge expect the same method name, CmdArcoTastiera(), although the refused
    // sizes name different classes. The string number is reported by class Violino, not Arco.
    for (const auto& [refusal, before, slot] : {
             Case{{Cmd::UpBow, sizeof(ArcoSu), "Arco", "CmdArcoArcoSu()"}, Cmd::DownBow, SignSlot::BowDirection},
             Case{{Cmd::DownBow, sizeof(ArcoGiu), "Arco", "CmdArcoArcoGiu()"}, Cmd::UpBow, SignSlot::BowDirection},
             Case{{Cmd::BowTip, sizeof(Punta), "Arco", "CmdArcoPunta()"}, Cmd::BowFrog, SignSlot::BowPart},
             Case{{Cmd::BowFrog, sizeof(Tallone), "Arco", "CmdArcoTallone()"}, Cmd::BowTip, SignSlot::BowPart},
             Case{
                 {Cmd::Fingerboard, sizeof(Tastiera), "Arco", "CmdArcoTastiera()"}, Cmd::Bridge, SignSlot::BowPosition},
             Case{{Cmd::Bridge, sizeof(Ponticello), "Arco", "CmdArcoTastiera()"},
                  Cmd::Fingerboard,
                  SignSlot::BowPosition},
             Case{{Cmd::FirstString + 2, sizeof(Corda), "Violino", "CmdViolinoCorda()"},
                  Cmd::FirstString + 4,
                  SignSlot::StringNumber},
         }) {
        TestScore score;
        score.Write("C5/4 r/4 r/2");
        Figura& note = score.Figure(1, 0);
        // Arco goes first so that the Instrument slot holds an Arco, which the second pass below
        // addresses directly; `before` then occupies the slot under test.
        for (const Cmd first : {Cmd::Arco, before}) {
            EditCommand command = MakeCommand(first);
            ASSERT_EQ(note.SymCommand(command), CommandResult::Done) << static_cast<int>(first);
        }
        const int signs = note.GetSigns().GetCount();
        // Kept as an address: a new sign of equal kind put in its place would pass a comparison by
        // kind but fails this one.
        const Indicazione* there = note.GetSign(slot);
        ASSERT_NE(there, nullptr);
        // Sent to the note, whose first sign of that kind cannot be made, or to the bowing sign itself.
        for (const bool toTheNote : {true, false}) {
            // Both passes use one score, and ReportsOnce accepts a single message, so the first
            // pass's report has to go before the second.
            score.prompts.messages.clear();
            EditCommand command = MakeCommand(refusal.id);
            RefuseOnce(refusal.refused);
            const CommandResult result =
                toTheNote ? note.SymCommand(command)
                          : static_cast<Arco&>(*note.GetSign(SignSlot::Instrument)).ArcoCommand(command, Side::Above);
            RefuseOnce(0);
            EXPECT_EQ(result, CommandResult::Refused) << refusal.method << toTheNote;
            EXPECT_THAT(score.prompts.messages, ReportsOnce(refusal)) << toTheNote;
            EXPECT_EQ(note.GetSigns().GetCount(), signs) << refusal.method << toTheNote;
            EXPECT_EQ(note.GetSign(slot), there) << refusal.method << toTheNote;
        }
    }
}

// Dots set for their own sake, as a metronome mark's note takes them, are reported as the dots command's.
TEST(NoteMemory, ASignThatCannotBeMadeIsReportedUnderTheNoteCommandAndTheNoteKeepsWhatItHad)
{
    struct Case {
        Cmd id;
        const char* method;
        Cmd before = Cmd::Nothing;  ///< a sign of the same place, there already
    };
    // No sizes are needed here, since the refusal below counts allocations instead of matching
    // them. The single and the double form of a mordent share one method name, as do the first and
    // the last finger.
    for (const auto& [id, method, before] : {
             Case{Cmd::Sharp, "CmdNotaDiesis()"},
             Case{Cmd::Sharp1Q, "CmdNotaDiesis1Q()"},
             Case{Cmd::Sharp3Q, "CmdNotaDiesis3Q()"},
             Case{Cmd::Flat, "CmdNotaBemolle()", Cmd::Sharp},
             Case{Cmd::Flat1Q, "CmdNotaBemolle1Q()"},
             Case{Cmd::Flat3Q, "CmdNotaBemolle3Q()"},
             Case{Cmd::Natural, "CmdNotaBequadro()"},
             Case{Cmd::NaturalUp, "CmdNotaBequadro1Q()"},
             Case{Cmd::NaturalDown, "CmdNotaBequadro3Q()"},
             Case{Cmd::DoubleSharp, "CmdNota2Diesis()"},
             Case{Cmd::DoubleFlat, "CmdNota2Bemolle()"},
             Case{Cmd::Tremolo, "CmdNotaTremolo()", Cmd::Trill},
             Case{Cmd::Trill, "CmdNotaTrillo()"},
             Case{Cmd::Glissando, "CmdNotaGlissato()"},
             Case{Cmd::WavyGlissando, "CmdNotaGlissonda()"},
             Case{Cmd::UpperTurn, "CmdNotaGruppettoSup1()"},
             Case{Cmd::SlashedTurn, "CmdNotaTurnSlash()"},
             Case{Cmd::UpwardTurn, "CmdNotaTurnUp()"},
             Case{Cmd::LowerTurn, "CmdNotaGruppettoInf1()"},
             Case{Cmd::UpperMordent, "CmdNotaMordenteSup()"},
             Case{Cmd::DoubleUpperMordent, "CmdNotaMordenteSup()"},
             Case{Cmd::LowerMordent, "CmdNotaMordenteInf()"},
             Case{Cmd::DoubleLowerMordent, "CmdNotaMordenteInf()"},
             Case{Cmd::StemStrokes, "CmdNotaSuddivisione()"},
             Case{Cmd::FirstFinger, "CmdNotaDito()", Cmd::FirstFinger + 3},
             Case{Cmd::LastFinger, "CmdNotaDito()"},
             Case{Cmd::Tenuto, "CmdNotaTenuto()"},
             Case{Cmd::PuntoAllung, "CmdNotaPuntoAll()"},
             Case{Cmd::Sforzato, "CmdNotaSforzato()"},
             Case{Cmd::Accento, "CmdNotaAccento()"},
             Case{Cmd::Martellato, "CmdNotaMartellato()"},
             Case{Cmd::MartDolce, "CmdNotaMartDolce()"},
             Case{Cmd::Staccato, "CmdNotaStaccato()", Cmd::Tenuto},
             Case{Cmd::GenericArticulation, "CmdNotaEspGeneric()"},
             Case{Cmd::MuteOffBrass, "CmdNotaViaSordinaOttoni()"},
             Case{Cmd::MuteOffStrings, "CmdNotaViaSordinaArchi()"},
             Case{Cmd::MuteOffText, "CmdNotaViaSordinaTesto()", Cmd::MuteOnText},
             Case{Cmd::MuteOnBrass, "CmdNotaConSordinaOttoni()"},
             Case{Cmd::MuteOnStrings, "CmdNotaConSordinaArchi()"},
             Case{Cmd::MuteOnText, "CmdNotaConSordinaTesto()"},
             Case{Cmd::HarmonicStrings, "CmdNotaArmoniciArchi()", Cmd::HarmonicBrass},
             Case{Cmd::HarmonicBrass, "CmdNotaArmoniciOttoni()"},
             Case{Cmd::Arco, "CmdNotaStrArco()"},
             Case{Cmd::Pizzicato, "CmdNotaPizzicato()", Cmd::Arco},
         }) {
        TestScore score;
        score.Write("C5/4 r/4 r/2");
        Figura& note = score.Figure(1, 0);
        if (before != Cmd::Nothing) {
            EditCommand first = MakeCommand(before, {{kArgSide, 1}});
            ASSERT_EQ(note.SymCommand(first), CommandResult::Done) << method;
        }
        const int signs = note.GetSigns().GetCount();
        // Built before the refusal is armed, because from then on the next allocation fails
        // whatever its size. kArgSide holds the side, or for a tremolo and stem strokes the number
        // of strokes, so 1 is usable in each row.
        EditCommand command = MakeCommand(id, {{kArgSide, 1}, {kArgValue, 0}});
        // The very next allocation is the new sign's.
        RefuseAfter(0);
        const CommandResult result = note.SymCommand(command);
        RefuseAfter(-1);
        EXPECT_EQ(result, CommandResult::Refused) << method;
        EXPECT_THAT(score.prompts.messages, ReportsOnce({id, 0, "Nota", method})) << static_cast<int>(id);
        EXPECT_EQ(note.GetSigns().GetCount(), signs) << method;
    }
}

// A string number or bow sign needs an Arco in the note's Instrument slot to hold it. Here the
// holder itself is refused, so the report comes from the Nota, whereas in the earlier test the
// holder exists and the report names Arco or Violino.
TEST(NoteMemory, ABowingSignThatCannotBeMadeForAStringOrBowCommandIsReportedByTheNote)
{
    for (const auto& [id, method] :
         {std::pair{Cmd::FirstString + 1, "CmdNotaCorda()"}, std::pair{Cmd::UpBow, "CmdNotaStrArco()"},
          std::pair{Cmd::BowTip, "CmdNotaStrArco()"}, std::pair{Cmd::Bridge, "CmdNotaStrArco()"}}) {
        TestScore score;
        score.Write("C5/4 r/4 r/2");
        Figura& note = score.Figure(1, 0);
        EditCommand command = MakeCommand(id, {{kArgSide, 1}});
        RefuseOnce(sizeof(Arco));
        const CommandResult result = note.SymCommand(command);
        RefuseOnce(0);
        EXPECT_EQ(result, CommandResult::Refused) << method;
        EXPECT_THAT(score.prompts.messages, ReportsOnce({id, 0, "Nota", method})) << method;
        // No half-made state may remain, neither a holder without its sign nor a sign without a
        // holder.
        EXPECT_TRUE(note.GetSigns().IsEmpty()) << method;
        EditCommand again = MakeCommand(id, {{kArgSide, 1}});
        EXPECT_EQ(note.SymCommand(again), CommandResult::Done) << "once memory is there again";
    }
}

// SetDots is called without any command, yet the report names the figure's dots command. The
// dotted quarter starts with one dot: the refused SetDots(2) must leave that 1, and the same call
// goes to 2 once memory is back.
TEST(FigureMemory, DotsThatCannotBeMadeAreReportedAndTheFigureKeepsItsOwn)
{
    TestScore score;
    score.Write("C5/4. r/8 r/2");
    Figura& note = score.Figure(1, 0);
    RefuseOnce(sizeof(PuntoValore));
    const bool set = note.SetDots(2);
    RefuseOnce(0);
    EXPECT_FALSE(set);
    EXPECT_THAT(score.prompts.messages, ReportsOnce({Cmd::OneDot, 0, "Figura", "CmdFiguraPunto()"}));
    EXPECT_EQ(note.GetDots(), 1);
    EXPECT_TRUE(note.SetDots(2));
    EXPECT_EQ(note.GetDots(), 2);
}

TEST(FigureMemory, AChordReportsDotsAndArpeggiosThatCannotBeMadeUnderItsOwnOperations)
{
    // The upward arpeggio reports under a method of its own, while ArpeggioDown reports as
    // CmdAccordoArpeggio(), the same as the plain one. In the dots row the arpeggio slot is empty
    // from the start.
    for (const Refusal& refusal : {
             Refusal{Cmd::OneDot + 1, sizeof(PuntoValore), "Accordo", "SetPuntiValore()"},
             Refusal{Cmd::Arpeggio, sizeof(Arpeggio), "Accordo", "CmdAccordoArpeggio()"},
             Refusal{Cmd::ArpeggioUp, sizeof(Arpeggio), "Accordo", "CmdAccordoArpeggioUp()"},
             Refusal{Cmd::ArpeggioDown, sizeof(Arpeggio), "Accordo", "CmdAccordoArpeggio()"},
         }) {
        TestScore score;
        score.Write("G4+B4/4 r/4 r/2");
        auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
        EXPECT_EQ(SendRefusing(chord, refusal), CommandResult::Refused) << refusal.method;
        EXPECT_THAT(score.prompts.messages, ReportsOnce(refusal));
        EXPECT_EQ(chord.GetSign(SignSlot::Arpeggio), nullptr) << refusal.method;
        // The command goes through once memory is there again.
        EditCommand again = MakeCommand(refusal.id);
        EXPECT_EQ(chord.SymCommand(again), CommandResult::Done) << refusal.method;
    }
}

// A new last measure would take over the final bar line, so the existing one must still have it
// after the failure. Once the command goes through, the lookup by key 3 and the position 3 must
// give the same measure, which shows that keys and positions agree.
TEST(MeasureMemory, AMeasureThatCannotBeMadeIsReportedByTheListAndTheMeasuresStayAsTheyWere)
{
    TestScore score;
    score.EnsureMeasures(2);
    const ListaBattute& measures = score.Part().GetMeasures();

    RefuseOnce(sizeof(Battuta));
    EXPECT_FALSE(score.Apply(MakeCommand(Cmd::AddMeasure, {{1, 1}}), score.Measure(2)));
    RefuseOnce(0);
    EXPECT_THAT(score.prompts.messages, ReportsOnce({Cmd::AddMeasure, 0, "ListaBattute", "CmdAddBattuta()"}));
    ASSERT_EQ(measures.GetCount(), 2);
    EXPECT_EQ(score.Measure(2).GetBarra().GetKind(), Kind::BFinale) << "the last measure keeps the final bar line";
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::AddMeasure, {{1, 1}}), score.Measure(2)));
    EXPECT_EQ(measures.GetCount(), 3);
    EXPECT_EQ(measures.FindBattuta(static_cast<MeasureKey>(3)), measures.At(3));

    // The last measure left gives way to a fresh one only when that can be made.
    score.prompts.messages.clear();
    ASSERT_TRUE(score.Apply(Cmd::DeleteMeasure, score.Measure(3)));
    ASSERT_TRUE(score.Apply(Cmd::DeleteMeasure, score.Measure(2)));
    // Measure 1 is now the last one left, and a note makes it recognisable. Deleting it needs a
    // replacement measure first; with that refused, the deletion fails and the whole note must
    // still be there.
    score.Write("C5/1");
    RefuseOnce(sizeof(Battuta));
    EXPECT_FALSE(score.Apply(Cmd::DeleteMeasure, score.Measure(1)));
    RefuseOnce(0);
    // Contains instead of ReportsOnce: the list may hold further messages, and just the one from
    // Init() matters.
    EXPECT_THAT(score.prompts.messages, testing::Contains(testing::AllOf(testing::HasSubstr("Classe : ListaBattute"),
                                                                         testing::HasSubstr("Metodo : Init()"))));
    ASSERT_EQ(measures.GetCount(), 1);
    EXPECT_EQ(score.Figure(1, 0).GetKind(), Kind::NSemibreve);
}

TEST(MeasureMemory, APartKeepsItsMeasuresWhereverMemoryRunsOutAsItsListStartsAgain)
{
    TestScore score;
    score.EnsureMeasures(3);
    score.Write("C5/1");
    ListaBattute& measures = score.Part().GetMeasures();
    // Each allocation in turn fails, until one start goes through.
    long refused = 0;
    // RefuseAfter(n) lets n allocations pass and fails the next, so the sweep hits the allocations
    // inside Init() one by one. It ends at the first start that succeeds; the break skips the
    // increment, so `refused` is then the number of failed starts. The bound of 1000 keeps a start
    // that goes on failing from looping for ever.
    for (bool failed = true; failed && refused < 1000; ++refused) {
        RefuseAfter(refused);
        failed = false;
        try {
            measures.Init();
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        // Off again before the assertions, whose own strings need memory.
        RefuseAfter(-1);
        if (!failed)
            break;
        ASSERT_EQ(measures.GetCount(), 3) << "allocation " << refused;
        EXPECT_EQ(measures.FindBattuta(static_cast<MeasureKey>(3)), measures.At(3)) << "allocation " << refused;
        EXPECT_EQ(score.Figure(1, 0).GetKind(), Kind::NSemibreve) << "allocation " << refused;
    }
    // At least one start must have failed, otherwise the checks inside the loop never ran.
    EXPECT_GT(refused, 0);
    ASSERT_EQ(measures.GetCount(), 1);
    EXPECT_EQ(measures.FindBattuta(static_cast<MeasureKey>(1)), measures.At(1));
    EXPECT_EQ(measures.At(1)->GetBarra().GetKind(), Kind::BFinale);
}

// Measure 1 holds a note and 2 to 4 are empty, so with compression on in a part view they form one
// run. While the measure for its rest cannot be made, ShownBattuta(2) answers measure 2 with a
// count of 1; with memory back, the same call counts 3, for measures 2, 3 and 4.
TEST(MeasureMemory, ARunWhoseRestCannotBeMadeIsShownMeasureByMeasure)
{
    TestScore score;
    score.EnsureMeasures(4);
    score.Write("C5/1");
    ListaBattute& measures = score.Part().GetMeasures();
    measures.CompressBatt(true);
    CurView().ShowPart(1);

    RefuseOnce(sizeof(Battuta));
    const auto [shown, count] = measures.ShownBattuta(2);
    RefuseOnce(0);
    EXPECT_EQ(shown, measures.At(2));
    EXPECT_EQ(count, 1);
    EXPECT_THAT(score.prompts.messages, ReportsOnce({Cmd::AddMeasure, 0, "ListaBattute", "CompressBatt()"}));
    EXPECT_EQ(measures.ShownBattuta(2).second, 3);
    // The view is reached through CurView(), not through the score, so it is set back here.
    CurView().ShowPart(0);
}

TEST(FigureMemory, AChordWithoutRoomForANoteReportsItAndKeepsTheNotesThatItHad)
{
    TestScore score;
    score.Write("G4+B4/4 r/4 r/2");
    auto& chord = static_cast<Accordo&>(score.Figure(1, 0));
    ASSERT_EQ(chord.GetMembers().GetCount(), 2);
    auto note = std::make_unique<Nota>(Kind::NSemiminima, 8);
    // Two notes fill the room that the chord has; a third needs twice as much.
    RefuseOnce(4 * sizeof(std::unique_ptr<Figura>));
    // AddNota both reports and throws, unlike the commands above, which answer Refused. The member
    // list must be untouched: G4 and B4 stand at steps 2 and 4, and 4 is still the last.
    EXPECT_THROW(chord.AddNota(std::move(note)), std::bad_alloc);
    RefuseOnce(0);
    EXPECT_THAT(score.prompts.messages, ReportsOnce({Cmd::Arpeggio, 0, "Accordo", "AddNota()"}));
    ASSERT_EQ(chord.GetMembers().GetCount(), 2);
    EXPECT_EQ(chord.GetLastNota().GetStaffStep(), 4);
    EXPECT_NE(chord.AddNota(std::make_unique<Nota>(Kind::NSemiminima, 8)), nullptr) << "once memory is there again";
}

// Unlike the notes and figures in the tests above, the space does not keep its old mark: the first
// Breath succeeds, and the refused second one leaves the slot empty. The space stands in no score;
// the TestScore collects the message.
TEST(FigureMemory, ABreathMarkThatCannotBeMadeIsReportedByTheSpaceWhichIsLeftWithoutOne)
{
    TestScore score;
    Spazio space;
    EditCommand first = MakeCommand(Cmd::Breath);
    ASSERT_EQ(space.SymCommand(first), CommandResult::Done);
    EXPECT_EQ(SendRefusing(space, {Cmd::Breath, sizeof(PrFiato), "Spazio", "CmdSpazioPrFiato"}),
              CommandResult::Refused);
    EXPECT_THAT(score.prompts.messages, ReportsOnce({Cmd::Breath, 0, "Spazio", "CmdSpazioPrFiato"}));
    EXPECT_EQ(space.GetSign(SignSlot::Breath), nullptr);
}

}  // namespace
}  // namespace partora
