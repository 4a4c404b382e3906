// The rule file and the fonts that are installed with the program, together.
#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"
#include "support/score/test_score.h"
#include "symbols/sign_commands.h"
#include "textformat/ruska/ruska.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

namespace partora {
namespace {

bool HasPixels(Glyph glyph)
{
    return Screen().GetFont(glyph.font).HasPixels(glyph.code);
}

TEST(ShippedRules, GiveStemsTheirDirectionAndLength)
{
    // A positive length is a stem up, a negative one a stem down. The note farthest from the
    // middle line B4 decides: in E4+C5, E4 is four steps below and C5 one above, so the stem goes
    // up. With both ends two steps away, G4+A4+D5 has more notes below and goes up, while G4+D5
    // goes down. F3 and E6 lie ten steps from B4 and get 30 instead of 21, which reaches that line
    // at three units a step.
    const std::pair<const char*, int> cases[] = {
        {"G4/4", 21},    {"B4/4", -21},    {"D5/8", -21},      {"F3/4", 30},     {"E6/2", -30},
        {"E4+C5/4", 21}, {"G4+F5/4", -21}, {"G4+A4+D5/4", 21}, {"G4+D5/4", -21}, {"E6+G6/4", -30},
    };
    for (const auto& [music, length] : cases) {
        TestScore score;
        score.Write(music);
        EXPECT_EQ(score.Note(1, 0).GetStemLength(), length) << music;
    }
}

TEST(ShippedRules, TurnTwoVoicesAndTheirSignsAwayFromEachOther)
{
    TestScore score;
    // Each voice is written where its chord would turn the other way if it were alone: layer 1
    // lies below the middle line, layer 0 above it. Index 1 is the first of two eighths, so that a
    // pair is checked as well as a chord.
    score.Write("E4+G4+A4/4 G4/8 A4", {.layer = 1});
    score.Write("C5+E5/4 D5/8 E5");
    for (const int layer : {0, 1}) {
        Nota& chord = score.Note(1, 0, layer);
        score.Apply(Cmd::Staccato, chord);
        EXPECT_EQ(chord.IsStemUp(), layer == 0);
        EXPECT_EQ(chord.FindSign(Kind::Staccato)->IsAbove(), layer == 0);
        EXPECT_EQ(score.Note(1, 1, layer).IsStemUp(), layer == 0);
    }
}

TEST(ShippedRules, BeamChordsByTheirOutermostNotes)
{
    TestScore score;
    // G5 is five steps above the middle line and A4 one below, so the first pair goes down; C4 is
    // six below and D5 two above, so the second goes up. The rest counts as index 2, which makes
    // the second pair start at 3.
    score.Write("B4+D5+G5/8 A4+C5+F5 r/4 C4+E4+C5/8 D4+F4+D5 r/4");
    // The groups are dissolved between turns, so a direction left over from one turn must not
    // change the next.
    for (int beamed = 1; beamed <= 3; ++beamed) {
        score.editor.Redraw();
        EXPECT_FALSE(score.Note(1, 0).IsStemUp()) << "beamed " << beamed << " times";
        EXPECT_TRUE(score.Note(1, 3).IsStemUp()) << "beamed " << beamed << " times";
        score.Measure(1).DissolveGroups();
        score.Measure(1).UpdateLayers();
    }
}

TEST(ShippedRules, BeamByTheMeter)
{
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"4/4", {2, 2, 2, 2}}, {"3/4", {2, 2, 2}}, {"6/8", {3, 3}}, {"3/8", {3}}, {"5/8", {3, 2}}, {"7/8", {4, 3}},
    };
    for (const auto& [meter, expected] : cases) {
        TestScore score;
        score.Apply(MakeCommand(Cmd::TimeSignature, {}, meter), score.Measure(1));
        // The duration is in whole notes: 3/4 and 6/8 both get six eighths and differ only in
        // their grouping.
        for (int i = 0; i < Meter::FromText(meter)->GetDuration() * 8; ++i)
            score.Write("A4/8");
        std::vector<int> sizes;
        for (const Figura& figure : score.Measure(1).GetLayer(0).GetFigures())
            sizes.push_back(figure.GetMembers().GetCount());
        EXPECT_EQ(sizes, expected) << meter;
    }
}

TEST(ShippedRules, PutDotsAndDashesInTheMiddleOfASpace)
{
    for (const auto& signs : {std::vector{Cmd::Staccato}, {Cmd::Tenuto}, {Cmd::Staccato, Cmd::Tenuto}}) {
        TestScore score;
        score.Write("G4/4 A4 B4 C5");
        for (int index = 0; index < 4; ++index) {
            for (const Cmd sign : signs)
                score.Apply(sign, score.Note(1, index));
            score.editor.Redraw();
            const Nota& note = score.Note(1, index);
            // Going down by the note's own step gives the height of the bottom line. A sign at an
            // odd number of steps from it is in a space; a remainder of 0 would be a line.
            const int bottomLine = note.GetPos().y - note.GetStaffStep() * kStaffStep;
            for (const Indicazione& sign : note.GetSigns())
                EXPECT_EQ(std::abs(sign.GetPos().y - bottomLine) % kStaffSpace, kStaffStep) << index;
        }
    }
}

TEST(ShippedRules, HaveAHeadOfEveryKindValueAndSize)
{
    const InstalledRules rules;
    // The value of the note is not stored: several values may share a glyph, but two entries under
    // one code mean that two kinds or sizes look the same.
    std::map<GlyphCode, std::set<std::pair<int, bool>>> users;
    for (int head = 0; head < kHeadKinds; ++head) {
        for (const Kind value : {Kind::NSemibreve, Kind::NMinima, Kind::NSemiminima, Kind::NFusa}) {
            for (const bool small : {false, true}) {
                Nota note(value);
                note.SetHeadKind(static_cast<HeadKind>(head));
                note.SetSmall(small);
                if (!IsAlphanumeric(note.GetHeadKind()))
                    users[rules.RuskaNoteHead(note)].emplace(head, small);
            }
        }
    }
    for (const auto& [code, kinds] : users) {
        EXPECT_TRUE(HasPixels({code})) << +code;
        EXPECT_EQ(kinds.size(), 1U) << +code;
    }
    for (const auto& [value, head] : {std::pair{Kind::NSemibreve, glyph::kWholeHead},
                                      {Kind::NMinima, glyph::kHalfHead},
                                      {Kind::NCroma, glyph::kBlackHead}})
        EXPECT_EQ(rules.RuskaNoteHead(Nota(value)), head.code);
}

TEST(ShippedRules, PlaceEverySignAndDeclaredSymbol)
{
    std::vector<EditCommand> commands{MakeCommand(Cmd::Trill), MakeCommand(Cmd::FirstString + 1),
                                      MakeCommand(Cmd::FirstFinger + 1)};
    for (const SignCommand& row : kSignCommands) {
        if (row.kind != Kind::Glissato)
            commands.push_back(MakeCommand(row.command));
    }
    TestScore score;
    // An empty symbol table would otherwise let the loop below pass without testing anything.
    ASSERT_GT(Rules().RuskaSymbols().GetCount(), 0);
    for (int index = 0; index < Rules().RuskaSymbols().GetCount(); ++index) {
        EXPECT_TRUE(HasPixels(Rules().RuskaSymbols().GetSymbols()[index].glyph)) << index;
        commands.push_back(MakeCommand(Cmd::GenericArticulation, {{kArgValue, index}}));
    }

    for (const EditCommand& command : commands) {
        // A fresh note for each command keeps earlier signs from pushing the new one away.
        score.Apply(Cmd::ClearMeasure, score.Measure(1));
        score.Write("E5/4");
        const Nota& note = score.Note(1, 0);
        ASSERT_TRUE(score.Apply(command, score.Note(1, 0)));
        score.editor.Redraw();
        // A bowing sign that only holds the bow's sign takes no room.
        const Indicazione* placed = nullptr;
        for (const Indicazione& sign : note.GetSigns()) {
            if (sign.GetWidth() > 0)
                placed = &sign;
        }
        ASSERT_NE(placed, nullptr);
        // Heights grow upwards, so this is the gap between the sign's lower edge and the note's
        // top.
        const int clearance = placed->GetRect().bottom - note.GetPos().y - note.GetBaseExtents().up;
        EXPECT_THAT(clearance, testing::AllOf(testing::Gt(0), testing::Le(2 * kStaffSpace)))
            << static_cast<int>(command.CommandId);
    }
}

}  // namespace
}  // namespace partora
