/*
 * Checks the signs that a note carries: on which side they stand, which glyph they draw and where,
 * what they write into a log entry and how they are found again. Most tests write one note into a
 * TestScore and give it signs, either through edit commands applied to the score or directly
 * through the note's EspressComposta, which keeps them in an order of its own and not in the order
 * of their adding. Drawing takes no device argument; a RecordingDevice alive during the call picks
 * it up. Tests that depend on the rules put their own in place with Provide.
 */
#include "core/graphics/glyphs.h"
#include "support/score/recording_device.h"
#include "support/score/test_score.h"
#include "symbols/accordo.h"
#include "symbols/espress_composta.h"
#include "symbols/formatting_rules.h"
#include "symbols/nota.h"
#include "symbols/value_signs.h"

#include <gmock/gmock.h>

#include <memory>

namespace partora {
namespace {

/// Rules that give one answer for the side of every sign, and keep the declared symbols of the rules they stand in
/// for.
struct AnsweringRules : FormattingRules {
    explicit AnsweringRules(const FormattingRules& declaring) : declaring(declaring) {}

    // Held by reference, so the rules passed in must outlive this object.
    const FormattingRules& declaring;
    RuleDirection answer = RuleDirection::Up;
    bool genericAbove = true;

    RuleDirection RuskaStemDir(Kind /*kind*/, const Figura& /*figure*/) const override { return answer; }
    bool RuskaGenericPlacement(Glyph /*glyph*/, const Figura& /*figure*/) const override { return genericAbove; }
    // The type needs its namespace here because the method of the same name hides it inside the
    // class.
    const partora::RuskaSymbols& RuskaSymbols() const override { return declaring.RuskaSymbols(); }
};

// Makes new signs on each call, so that a side or colour set in one case cannot leak into the
// next. The last two are constructed directly because they take a value besides their kind.
std::vector<std::unique_ptr<Indicazione>> MakeNoteSigns()
{
    std::vector<std::unique_ptr<Indicazione>> signs;
    for (const Kind kind :
         {Kind::Staccato, Kind::Martellato, Kind::ConSordBrass, Kind::ViaSordText, Kind::ArmoniciStrings})
        signs.push_back(Indicazione::Make(kind));
    signs.push_back(std::make_unique<Diteggiato>(3));
    signs.push_back(std::make_unique<EspGenerica>(0));
    return signs;
}

TEST(FixedArticulations, EachIsAddedByItsNoteCommandAndDrawsTheGlyphOfItsSideInItsRoom)
{
    TestScore score;
    score.Write("C5/1");
    struct Row {
        Kind kind;
        // The number behind the kind, checked on its own so that a reordered enumeration is
        // noticed.
        int code;
        int above;
        int below;
        int command;
    };
    // Equal glyph codes mean that the sign looks the same on both sides, as 107 does for the
    // staccato; the martellato turns from 169 above to 210 below.
    for (const auto& [kind, code, above, below, command] : {
             Row{Kind::Staccato, 91, 107, 107, 271},
             Row{Kind::Tenuto, 92, 95, 95, 265},
             Row{Kind::Martellato, 93, 169, 210, 269},
             Row{Kind::Accento, 94, 62, 62, 268},
             Row{Kind::Sforzato, 95, 94, 118, 267},
             Row{Kind::MartDolce, 96, 60, 61, 270},
             Row{Kind::PuntoAllung, 97, 79, 79, 266},
         }) {
        EXPECT_EQ(ToInt(kind), code);
        EXPECT_EQ(Indicazione::Make(kind)->GetPlacement(), 1) << "above until it is placed";
        for (const int placement : {1, 0}) {
            Nota& note = score.Note(1, 0);
            ASSERT_TRUE(score.Apply(MakeCommand(static_cast<Cmd>(command), {{kArgSide, placement}}), note)) << code;
            Indicazione* sign = note.FindSign(kind);
            ASSERT_NE(sign, nullptr) << code;
            EXPECT_EQ(sign->GetPlacement(), placement) << code;
            const Glyph glyph = sign->GetGlyph();
            EXPECT_EQ(glyph.code, placement == 1 ? above : below) << code;
            EXPECT_EQ(glyph.font, FontSlot::Music) << code;
            const Extents room = sign->GetExtents();
            const Extents metrics = GetMetrics(glyph).GetExtents();
            // Tied into tuples, the four reaches are compared in one expectation: the sign takes
            // exactly the room of its glyph, with no margin.
            EXPECT_EQ(std::tie(room.up, room.down, room.left, room.right),
                      std::tie(metrics.up, metrics.down, metrics.left, metrics.right))
                << code;
            // Made anew for each sign, so the recorded codes hold this one drawing and nothing
            // from the pass before.
            RecordingDevice device;
            sign->Draw();
            EXPECT_EQ(device.Codes(), std::vector<int>{placement == 1 ? above : below}) << code;
            // Leaves the note bare for the next side, where FindSign could otherwise return the
            // sign of this pass.
            ASSERT_TRUE(note.DeleteSym(*sign)) << code;
        }
    }
}

TEST(SignPlacement, BelowAboveOrAsTheRulesSayWhereAnyAnswerButDownStandsAbove)
{
    TestScore score;
    score.Write("C5/1");
    const Nota& note = score.Note(1, 0);
    // Rules() is asked before Provide puts this object in its place; asked afterwards, it would
    // give this object, and RuskaSymbols would call itself without end.
    AnsweringRules rules(Rules());
    // Declared after the rules and therefore destroyed before them, so the rules in force never
    // refer to a dead object.
    const Provide<FormattingRules> provided{rules};
    struct Case {
        Side mode;
        RuleDirection answer;
        bool genericAbove;
        bool above;
        int placement;  ///< of the signs that the rules place by their kind
    };
    for (const auto& [mode, answer, genericAbove, above, placement] : {
             // The two fixed modes are paired with answers that point the other way, so they pass
             // only if the rules' answer has no say.
             Case{Side::Below, RuleDirection::Up, true, false, 0},
             Case{Side::Above, RuleDirection::Down, false, true, 1},
             Case{Side::Automatic, RuleDirection::Up, true, true, 1},
             Case{Side::Automatic, RuleDirection::Down, false, false, 0},
             Case{Side::Automatic, RuleDirection::Beam12, true, true, 1},
             Case{Side::Automatic, RuleDirection::Beam23, true, true, 1},
         }) {
        rules.answer = answer;
        rules.genericAbove = genericAbove;
        for (const auto& sign : MakeNoteSigns()) {
            // Starts from the opposite side, so that a SetPlacement that did nothing would be
            // caught.
            sign->SetAbove(!above);
            sign->SetPlacement(mode, note);
            EXPECT_EQ(sign->IsAbove(), above) << ToInt(sign->GetKind()) << " " << static_cast<int>(answer);
            // The generic sign is checked by IsAbove alone, as the placement column does not cover
            // it.
            if (sign->GetKind() != Kind::EspGenerica) {
                EXPECT_EQ(sign->GetPlacement(), placement) << ToInt(sign->GetKind());
            }
        }
    }
    // A mode of no name leaves the side as it was.
    for (const auto& sign : MakeNoteSigns()) {
        // The rules still answer as in the last case, which would put a sign above. Starting below
        // therefore shows that the unknown mode does not fall back to asking them.
        sign->SetAbove(false);
        sign->SetPlacement(static_cast<Side>(3), note);
        EXPECT_FALSE(sign->IsAbove()) << ToInt(sign->GetKind());
    }
}

TEST(SignDrawing, NoteSignsStandAtTheirReferencePlusTheUsersDisplacement)
{
    TestScore score;
    for (const auto& sign : MakeNoteSigns()) {
        sign->SetPos({100, 200});
        *sign->Displacements() = {1, 2};
        sign->SetColor(Color::Blue);
        RecordingDevice device;
        sign->Draw();
        EXPECT_EQ(device.color, Color::Blue) << ToInt(sign->GetKind());
        // One step of displacement is worth 6 units: 100 + 1 * 6 = 106 and 200 + 2 * 6 = 212.
        const GPoint shown{106, 212};
        // A sign drawn as a glyph is recorded under glyphs and is done here; the others are
        // recorded by the pen position of their text.
        if (!device.glyphs.empty()) {
            EXPECT_EQ(device.glyphs[0].point, shown) << ToInt(sign->GetKind());
            continue;
        }
        ASSERT_EQ(device.textPens.size(), 1U) << ToInt(sign->GetKind());
        // The words stand at their anchor glyph; a glyph of another font at its own reference.
        const Glyph anchor = sign->GetKind() == Kind::ViaSordText ? glyph::kMuteOffWord : sign->GetGlyph();
        // A text pen starts at the shown point moved by the reference offset of the anchor's
        // metrics, whereas a recorded glyph keeps the shown point itself.
        EXPECT_EQ(device.textPens[0], shown + GetMetrics(anchor).ref) << ToInt(sign->GetKind());
    }
}

TEST(SignLog, NamesTheKindSideAndColourAndAnArticulationItsPlaceInItsNote)
{
    TestScore score;
    score.Write("C5/1");
    Nota& note = score.Note(1, 0);

    // An articulation that no note carries logs nothing.
    Staccato loose;
    // The 5 is a marker: it is still there afterwards only if the call wrote no kind.
    EditCommand untouched = MakeCommand(Cmd::Delete, {{kArgKind, 5}});
    loose.FillLogEntry(untouched);
    EXPECT_EQ(untouched.ArgV[kArgKind], 5);

    // The accent goes in before the staccato on purpose, so that the places logged below can
    // differ from the order of adding.
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Accento, {{kArgSide, 0}}), note));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Staccato, {{kArgSide, 0}}), note));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::MuteOnText, {{kArgSide, 0}}), note));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::HarmonicBrass, {{kArgSide, 1}}), note));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::GenericArticulation, {{kArgValue, 1}, {kArgSide, 1}}), note));
    for (const Kind kind : {Kind::Accento, Kind::Staccato, Kind::EspGenerica, Kind::ConSordText, Kind::ArmoniciBrass}) {
        Indicazione* sign = note.FindSign(kind);
        ASSERT_NE(sign, nullptr) << ToInt(kind);
        sign->SetColor(Color::Green);
        // The path names the symbol only in a Delete entry; under another command it stays 0,
        // while the kind, side and colour are written for both.
        for (const Cmd id : {Cmd::Delete, Cmd::Staccato}) {
            EditCommand entry = MakeCommand(id);
            sign->FillLogEntry(entry);
            EXPECT_EQ(entry.ArgV[kArgKind], ToInt(kind));
            EXPECT_EQ(entry.Path1.symbol, id == Cmd::Delete ? ToInt(kind) : 0) << ToInt(kind);
            EXPECT_EQ(entry.ArgV[kArgSide], sign->GetPlacement()) << ToInt(kind);
            EXPECT_EQ(entry.ArgV[kArgColor], static_cast<int>(Color::Green)) << ToInt(kind);
        }
    }
    EditCommand accent;
    note.FindSign(Kind::Accento)->FillLogEntry(accent);
    // Places count from 1: staccato 1, accent 2, generic articulation 3. The mute and the harmonic
    // do not count, so five signs on the note give a count of 3.
    EXPECT_EQ(accent.Path1.accidentalSlot, 2) << "after the staccato";
    EXPECT_EQ(accent.Path1.accidentalCount, 3);
    EXPECT_EQ(accent.ArgV[kArgSide], 0);
    // This is the place of the accent just logged, although the generic articulation at 3 was
    // added after it.
    EXPECT_EQ(note.GetEspressComposta().GetLastAdded(), 2);
    EditCommand generic;
    note.FindSign(Kind::EspGenerica)->FillLogEntry(generic);
    EXPECT_EQ(generic.ArgV[kArgValue], 1) << "the symbol's index";
    EXPECT_EQ(generic.Path1.accidentalSlot, 3);
}

TEST(SignLog, AnArticulationOfAOneNoteChordLogsItsPlaceInTheGroupThatHoldsIt)
{
    TestScore score;
    Accordo chord(Kind::NSemiminima);
    ASSERT_NE(chord.AddNota(std::make_unique<Nota>(Kind::NSemiminima)), nullptr);
    ASSERT_EQ(chord.GetMembers().GetCount(), 1);
    // Here the articulations belong to the chord and not to its single note, so the chord is
    // passed as their carrier.
    EspressComposta& group = chord.GetEspressComposta();
    ASSERT_TRUE(group.AddEspressione(Kind::Tenuto, Side::Below, chord));
    // Added second but placed first, which moves the tenuto to place 2 of 2.
    ASSERT_TRUE(group.AddEspressione(Kind::Staccato, Side::Below, chord));
    EditCommand entry = MakeCommand(Cmd::Delete);
    group.FindEspressione(Kind::Tenuto)->FillLogEntry(entry);
    EXPECT_EQ(entry.Path1.accidentalSlot, 2);
    EXPECT_EQ(entry.Path1.accidentalCount, 2);
    EXPECT_EQ(entry.Path1.symbol, ToInt(Kind::Tenuto));
    EXPECT_EQ(entry.ArgV[kArgSide], 0);
    // Again the place of the sign just logged, and not that of the staccato, which was added last
    // and stands at 1.
    EXPECT_EQ(group.GetLastAdded(), 2);
}

// The formatting rules ask a note's group for the articulation of a palette command by the command's number.
TEST(ArticulationGroup, AnswersEachArticulationCommandWithItsOwnMemberOnly)
{
    TestScore score;
    score.Write("C5/1");
    Nota& note = score.Note(1, 0);
    EspressComposta& group = note.GetEspressComposta();
    struct Case {
        int command;
        int kind;
    };
    // Commands and kinds do not run in parallel: 266 belongs to 97 but 267 to 95, so one cannot be
    // computed from the other by an offset.
    const Case cases[] = {{265, 92}, {266, 97}, {267, 95}, {268, 94}, {269, 93}, {270, 96}, {271, 91}};
    for (const Case& one : cases) {
        EXPECT_EQ(group.FindByCommand(static_cast<Cmd>(one.command)), nullptr) << one.command << " before any is added";
    }
    for (const auto& [command, kind] : cases) {
        // Five members are held at most during the loop. The sixth and the seventh case each first
        // take out the member in front, so every addition finds room.
        if (group.GetCount() == 5)
            group.DeleteSym(*group.GetMember(1));
        ASSERT_TRUE(group.AddEspressione(static_cast<Kind>(kind), Side::Above, note)) << kind;
        const Indicazione* found = group.FindByCommand(static_cast<Cmd>(command));
        ASSERT_NE(found, nullptr) << command;
        EXPECT_EQ(ToInt(found->GetKind()), kind) << command;
    }
    // Neither number is among the seven commands above, so even a filled group answers null.
    EXPECT_EQ(group.FindByCommand(static_cast<Cmd>(264)), nullptr);
    EXPECT_EQ(group.FindByCommand(static_cast<Cmd>(273)), nullptr);
}

TEST(ArticulationGroup, DrawsAndAsksItsMembersInTheirOrder)
{
    TestScore score;
    score.Write("C5/1");
    Nota& note = score.Note(1, 0);
    EspressComposta& group = note.GetEspressComposta();
    ASSERT_TRUE(group.AddEspressione(Kind::Accento, Side::Above, note));
    ASSERT_TRUE(group.AddEspressione(Kind::Staccato, Side::Above, note));
    // Members are counted from 1, and the staccato comes first although the accent was added
    // before it.
    Espressione& staccato = *group.GetMember(1);
    Espressione& accent = *group.GetMember(2);
    staccato.SetPos({100, 200});
    accent.SetPos({100, 230});
    RecordingDevice device;
    group.Draw();
    EXPECT_EQ(device.Codes(), (std::vector<int>{glyph::kStaccato.code, glyph::kAccent.code}));

    DrawObject* found = nullptr;
    SelectionPath path;
    // The hit both sets the object and writes its kind into the path.
    EXPECT_EQ(group.SelectAt({100, 230}, 0, found, path), 1);
    EXPECT_EQ(found, &accent);
    EXPECT_EQ(path.symbol, ToInt(Kind::Accento));
    EXPECT_EQ(group.SelectAt({400, 400}, 0, found, path), 0);
    // A miss clears the object left from the hit before, so a caller cannot go on with a stale
    // one.
    EXPECT_EQ(found, nullptr);
    // The other way round, the path's symbol is now the input and the object the answer.
    path.symbol = static_cast<std::int16_t>(Kind::Staccato);
    EXPECT_EQ(group.SelectByKind(path, 0, found), 1);
    EXPECT_EQ(found, &staccato);
    path.symbol = static_cast<std::int16_t>(Kind::Tenuto);
    EXPECT_EQ(group.SelectByKind(path, 0, found), 0);
}

/// A rule file may declare one name twice, for two glyphs: a note keeps both, told apart by their index.
TEST(ArticulationGroup, KeepsTwoDeclaredSymbolsOfOneNameAndLogsEachByItsIndex)
{
    TestScore score;
    score.Write("C5/1");
    Nota& note = score.Note(1, 0);
    // Answers with a table of its own that the test can extend, without touching the declared
    // symbols of the rules in force.
    struct TwiceDeclaring : AnsweringRules {
        using AnsweringRules::AnsweringRules;
        partora::RuskaSymbols table;
        const partora::RuskaSymbols& RuskaSymbols() const override { return table; }
    };
    TwiceDeclaring rules(Rules());
    rules.table = Rules().RuskaSymbols();
    ASSERT_GT(rules.table.GetCount(), 0);
    // The index that the added entry will get: with n symbols declared, numbered from 0, the next
    // one is n.
    const int again = rules.table.GetCount();
    // The setters take no index; they fill the entry behind the last one, and NextSymbol then
    // closes it. Only the code differs from symbol 0.
    rules.table.SetSymbolName(rules.table.GetSymbolName(0));
    rules.table.SetSymbolFont(rules.table.GetSymbolFont(0));
    rules.table.SetSymbolCode(static_cast<int>(rules.table.GetSymbolCode(0)) + 1);
    rules.table.NextSymbol();
    const Provide<FormattingRules> provided{rules};

    EspressComposta& group = note.GetEspressComposta();
    ASSERT_TRUE(group.AddEspressione(Kind::EspGenerica, Side::Above, note, 0));
    ASSERT_TRUE(group.AddEspressione(Kind::EspGenerica, Side::Above, note, again)) << "another glyph of that name";
    // The same index a second time is refused, so it is the index and not the name that makes a
    // duplicate.
    EXPECT_FALSE(group.AddEspressione(Kind::EspGenerica, Side::Above, note, again));
    ASSERT_EQ(group.GetCount(), 2);
    for (const int index : {0, again}) {
        const Espressione* member = group.FindEspressione(Kind::EspGenerica, index);
        ASSERT_NE(member, nullptr) << index;
        EditCommand logged;
        member->FillLogEntry(logged);
        EXPECT_EQ(logged.ArgV[kArgValue], index);
    }
}

TEST(MuteSelection, APathFindsAMuteOfAVariantAndNeverOneOfNone)
{
    TestScore score;
    ConSord words(static_cast<int>(Kind::ConSordText));
    ConSord none(999);
    SelectionPath path;
    // Starts on a real object, so that the null below proves that a failed search clears it.
    DrawObject* found = &none;
    EXPECT_EQ(none.SelectByKind(path, 0, found), 0) << "its kind is as unset as a path naming no sign";
    EXPECT_EQ(found, nullptr);
    path.symbol = static_cast<std::int16_t>(Kind::ConSordText);
    EXPECT_EQ(words.SelectByKind(path, 0, found), 1);
    EXPECT_EQ(found, &words);
}

}  // namespace
}  // namespace partora
