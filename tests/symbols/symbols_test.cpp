#include "support/score/test_score.h"
#include "symbols/legat_quadra.h"

namespace partora {
namespace {

TEST(Note, DotsReplaceEachOtherAndAccidentalsAddUp)
{
    TestScore score;
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    ASSERT_TRUE(score.Apply(Cmd::OneDot + 1, note));
    EXPECT_EQ(note.GetDuration(), 0.4375F);
    ASSERT_TRUE(score.Apply(Cmd::OneDot, note));
    EXPECT_EQ(note.GetDuration(), 0.375F);

    EXPECT_TRUE(score.Apply(Cmd::Sharp, note));
    EXPECT_FALSE(score.Apply(Cmd::Sharp, note));
    EXPECT_TRUE(score.Apply(Cmd::Flat, note));
    EXPECT_FALSE(score.Apply(Cmd::Natural, note));
    EXPECT_EQ(note.GetSigns(SignSlot::Accidental).size(), 2U);
}

TEST(Note, LedgerLinesReachFromTheStaffToTheHead)
{
    TestScore score;
    score.Write("A3/1 | G5/1");
    const auto hasLineAt = [&](const Nota& note, int step) {
        return score.IsInked(note.GetPos() +
                             GPoint{note.GetBaseExtents().right + 2, (step - note.GetStaffStep()) * kStaffStep});
    };
    EXPECT_TRUE(hasLineAt(score.Note(1, 0), -2));
    EXPECT_TRUE(hasLineAt(score.Note(1, 0), -4));
    EXPECT_FALSE(hasLineAt(score.Note(1, 0), -6));
    EXPECT_FALSE(hasLineAt(score.Note(2, 0), 10));
}

TEST(Meter, IsReadFromWhatTheUserTypes)
{
    const std::optional<Meter> compound = Meter::FromText("3\3062/8\2655/8");
    ASSERT_TRUE(compound);
    EXPECT_TRUE(compound->HasValuesOf({5, 8}));
    EXPECT_EQ(Meter::FromText(compound->ToText()), compound);
    for (const char* refused : {"4/128", "0/4", "4/0", "4", "", "x/4"})
        EXPECT_FALSE(Meter::FromText(refused)) << refused;
}

TEST(Tuplet, ScalesDurationsByItsNumberAndTheMeter)
{
    EXPECT_FLOAT_EQ(LegatQuadra(3, true).ScaleDuration(1, 4, 4), 2.0F / 3);
    EXPECT_FLOAT_EQ(LegatQuadra(2, true).ScaleDuration(1, 8, 6), 3.0F / 2);
    EXPECT_FLOAT_EQ(LegatQuadra(9, true).ScaleDuration(1, 4, 4), 8.0F / 9);
}

TEST(Transposing, KeysMoveAlongTheFifths)
{
    EXPECT_EQ(TransposeKey(1, {2, true}, false), 3);
    EXPECT_EQ(TransposeKey(1, {2, false}, false), 8);
    EXPECT_EQ(TransposeKey(0, {1, true}, false), 12);
    EXPECT_EQ(TransposeKey(0, {1, true}, true), 7);
}

TEST(Transposing, NotesKeepTheirIntervalsAndTheirPitchUnderAnotherClef)
{
    TestScore score;
    score.Write("C5/4 F#4 F4 Bb4");
    score.Measure(1).Transpose({.interval = Interval{7, true}});
    EXPECT_EQ(score.Measure(1).GetIntestazione(0).GetTipoArmatura(), 1);
    EXPECT_EQ(score.Note(1, 0).GetStaffStep(), 9);
    EXPECT_FALSE(score.Note(1, 0).GetSign(SignSlot::Accidental));
    EXPECT_TRUE(score.Note(1, 1).FindSign(Kind::Diesis));
    EXPECT_FALSE(score.Note(1, 2).GetSign(SignSlot::Accidental)) << "the sharp before it still holds";
    EXPECT_TRUE(score.Note(1, 3).FindSign(Kind::Bequadro));

    score.Measure(1).Transpose({.clef = Kind::CBasso});
    EXPECT_EQ(score.Note(1, 0).GetStaffStep(), 21);
    score.Measure(1).Transpose({.clef = Kind::CViolino8});
    EXPECT_EQ(score.Note(1, 0).GetStaffStep(), 16);
}

TEST(MeasureCount, TakesOnlyANumberThatFits)
{
    EXPECT_EQ(Riferimento(Kind::NumPausa, "12").GetText(), "12");
    for (const char* refused : {"abc", "-1", "99999999999999999999"})
        EXPECT_EQ(Riferimento(Kind::NumPausa, refused).GetText(), "") << refused;
}

TEST(TempoMark, GivesTheLengthOfAWholeNote)
{
    EXPECT_NEAR((Metronomo{Kind::NSemiminima, true, 120}.GetWholeMillis()), 1333.33, 0.01);
}

}  // namespace
}  // namespace partora
