#include "support/score/test_score.h"
#include "symbols/accordo.h"
#include "symbols/chiave.h"
#include "symbols/gruppo_note.h"
#include "symbols/pausa.h"
#include "symbols/spazio.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

std::vector<Kind> GetKinds(const GruppoNote& group)
{
    std::vector<Kind> kinds;
    std::ranges::transform(group.GetMembers(), std::back_inserter(kinds), &Figura::GetKind);
    return kinds;
}

TEST(BeamedGroup, KeepsItsStemAtLeastTenUnitsLongOrFiveForCueNotes)
{
    struct Case {
        bool small;
        int asked;
        int kept;
    };
    for (const auto& [small, asked, kept] : {Case{false, 3, 10},
                                             {false, -3, -10},
                                             {false, 0, 10},
                                             {false, 27, 27},
                                             {false, -12, -12},
                                             {true, 3, 5},
                                             {true, -3, -5},
                                             {true, 0, 5}}) {
        GruppoNote group;
        group.SetSmall(small);
        group.SetStemLength(asked);
        EXPECT_EQ(group.GetStemLength(), kept) << small << " " << asked;
    }
    GruppoNote group;
    EXPECT_EQ(group.GetStemLength(), 10);
    group.SetStemDir(GroupStems::Down);
    EXPECT_EQ(group.GetStemDir(), GroupStems::Down);
    EXPECT_EQ(group.GetStemLength(), -20);
    group.SetStemDir(GroupStems::Staff12);
    EXPECT_EQ(group.GetStemDir(), GroupStems::Staff12);
    EXPECT_EQ(group.GetStemLength(), -20) << "across staves only the direction changes";
    group.SetStemUp();
    EXPECT_EQ(group.GetStemDir(), GroupStems::Up);
    EXPECT_EQ(group.GetStemLength(), 20);
    group.SetSmall(true);
    group.SetStemDown();
    EXPECT_EQ(group.GetStemLength(), -10);
}

TEST(BeamedGroup, TakesShortNotesOfOneSizeWithWhatMayStandBetweenThemAfterTheFirst)
{
    GruppoNote group;
    std::unique_ptr<Figura> rest = std::make_unique<PCroma>();
    EXPECT_TRUE(group.AddFigura(rest)) << "passed over";
    EXPECT_TRUE(rest) << "it stays with the caller";
    EXPECT_TRUE(group.GetMembers().IsEmpty());

    struct Offer {
        std::unique_ptr<Figura> figure;
        bool answer;
        bool taken;
    };
    auto small = std::make_unique<Nota>(Kind::NSemicroma);
    small->SetSmall(true);
    Offer offers[] = {
        {std::make_unique<Nota>(Kind::NCroma), true, true},
        {std::make_unique<Nota>(Kind::NSemiminima), false, false},
        {std::move(small), false, false},
        {std::make_unique<PCroma>(), true, true},
        {std::make_unique<PDueBattute>(), false, false},
        {std::make_unique<Spazio>(), true, true},
        {std::make_unique<Chiave>(Kind::CBasso), true, true},
        {std::make_unique<Accordo>(Kind::NFusa), true, true},
        {std::make_unique<ArmaturaChiave>(2), false, false},
    };
    for (Offer& offer : offers) {
        const Kind kind = offer.figure->GetKind();
        EXPECT_EQ(group.AddFigura(offer.figure), offer.answer) << ToInt(kind);
        EXPECT_EQ(offer.figure == nullptr, offer.taken) << ToInt(kind);
    }
    EXPECT_THAT(GetKinds(group),
                testing::ElementsAre(Kind::NCroma, Kind::PCroma, Kind::Spazio, Kind::CBasso, Kind::Accordo));
    EXPECT_EQ(group.GetMembers().GetLast()->GetContainer(), &group);
}

TEST(BeamedGroup, LetsRestsInAndOutAndGivesItsLastNoteBackWithAStemAndFlagsOfItsOwn)
{
    TestScore score;
    GruppoNote group;
    for (const int step : {2, 4}) {
        std::unique_ptr<Figura> note = std::make_unique<Nota>(Kind::NCroma, step);
        ASSERT_TRUE(group.AddFigura(note));
    }
    Figura& first = *group.GetMembers().GetFirst();
    std::unique_ptr<Figura> rest = std::make_unique<PSemicroma>();
    const Figura* restAddress = rest.get();
    std::unique_ptr<Figura> clef = std::make_unique<Chiave>(Kind::CBasso);
    EXPECT_FALSE(group.InsertRestAfter(first, clef));
    EXPECT_TRUE(clef);
    std::unique_ptr<Figura> outsider = std::make_unique<Nota>(Kind::NCroma);
    EXPECT_FALSE(group.InsertRestAfter(*outsider, rest));
    EXPECT_TRUE(group.InsertRestAfter(first, rest));
    EXPECT_THAT(GetKinds(group), testing::ElementsAre(Kind::NCroma, Kind::PSemicroma, Kind::NCroma));

    EXPECT_EQ(group.RemoveRest(first), nullptr) << "a note is no rest";
    std::unique_ptr<Figura> back = group.RemoveRest(*restAddress);
    EXPECT_EQ(back.get(), restAddress);
    EXPECT_EQ(back->GetContainer(), nullptr);

    std::unique_ptr<Figura> replaced = group.ReplaceFigura(first, std::make_unique<Nota>(Kind::NSemicroma, 3));
    EXPECT_EQ(replaced.get(), &first);
    EXPECT_EQ(group.GetFirstNota()->GetValue(), Kind::NSemicroma);
    EXPECT_EQ(group.GetFirstNota()->GetContainer(), &group);

    std::unique_ptr<Figura> last = group.RemoveLastFigura();
    ASSERT_TRUE(last);
    auto& note = static_cast<Nota&>(*last);
    EXPECT_EQ(note.GetStaffStep(), 4);
    EXPECT_TRUE(note.GetFlag());
    EXPECT_NE(note.GetStemLength(), 0);
    EXPECT_TRUE(group.RemoveLastFigura());
    EXPECT_EQ(group.RemoveLastFigura(), nullptr);
}

TEST(BeamedGroup, GivesItsSingleNotesThePlainStemOfADirectionButLeavesItsChords)
{
    GruppoNote group;
    std::unique_ptr<Figura> figures[] = {std::make_unique<Nota>(Kind::NCroma), std::make_unique<Accordo>(Kind::NCroma),
                                         std::make_unique<Nota>(Kind::NSemicroma)};
    for (std::unique_ptr<Figura>& figure : figures) {
        if (figure->GetKind() == Kind::Accordo)
            static_cast<Accordo&>(*figure).AddNota(std::make_unique<Nota>(Kind::NCroma));
        ASSERT_TRUE(group.AddFigura(figure));
    }
    auto& chord = static_cast<Nota&>(*group.GetMembers().GetAt(1));
    chord.SetStemLength(17);
    group.SetNotesStemDown();
    EXPECT_EQ(group.GetFirstNota()->GetStemLength(), -20);
    EXPECT_EQ(group.GetLastNota()->GetStemLength(), -20);
    EXPECT_EQ(chord.GetStemLength(), 17);
    group.SetNotesStemUp();
    EXPECT_EQ(group.GetLastNota()->GetStemLength(), 20);
    EXPECT_EQ(chord.GetStemLength(), 17);

    group.SetGroupStatus(FigureStatus::Graced);
    EXPECT_EQ(group.GetStatus(), FigureStatus::Graced);
    EXPECT_EQ(group.GetLastNota()->GetStatus(), FigureStatus::Graced);
    EXPECT_EQ(chord.GetMembers().GetFirst()->GetStatus(), FigureStatus::Graced);
}

}  // namespace
}  // namespace partora
