#include "kolm/p2p/peer_table.h"
#include "kolm/tables.h"

#include <gmock/gmock.h>

namespace kolm {
namespace {

constexpr PeerAddress kPeer{0xC0A80005, 7};

TEST(PeerTable, APeerBecomesPresentOnItsThirdPulseOnly)
{
    PeerTable table;
    std::vector<bool> present;
    for (const char* nickname : {"a", "a", "other", "a", "other", "a", "a"})
        present.push_back(table.AddOrRefresh(kPeer, nickname));
    EXPECT_THAT(present, testing::ElementsAre(false, false, false, true, false, false, false));
}

TEST(PeerTable, APeerIsGoneAfterTenSilentCycles)
{
    PeerTable table;
    table.AddOrRefresh(kPeer, "a");
    ASSERT_TRUE(table.AgeAll().empty());
    for (int silent = 1; silent < 10; ++silent)
        EXPECT_TRUE(table.AgeAll().empty()) << silent;
    EXPECT_EQ(table.AgeAll(), std::vector{kPeer});
}

TEST(PeerTable, ListsAndFindsPeersInTheOrderOfTheirAddressTexts)
{
    PeerTable table;
    const PeerAddress two{0x0A000002, 1}, ten{0x0A00000A, 1};
    table.AddOrRefresh(two, "twin");
    table.AddOrRefresh(ten, "twin");
    EXPECT_EQ(table.GetAddresses(), (std::vector{ten, two}));
    EXPECT_EQ(table.FindAddressByNickname("twin"), ten);
    EXPECT_EQ(table.FindAddressByNickname("nobody"), std::nullopt);
    EXPECT_EQ(table.Remove(ten), "twin");
    EXPECT_EQ(table.Remove(ten), "");
    EXPECT_EQ(table.GetNickname(ten), "");
    EXPECT_EQ(table.FindAddressByNickname("twin"), two);
}

TEST(MessageLog, EndsAtTheKeyOrAtTheLastWholeRecordThatFits)
{
    MessageList log;
    log.Add("x", "v", 1);
    log.Add("y", "", 2);
    log.Add({3, "z", "w"});
    const std::string newest = "3\xB7z\xB7w";
    const std::string all = newest + "\xA6"
                                     "2\xB7y\xB7\xA6"
                                     "1\xB7x\xB7v";
    EXPECT_EQ(log.LogText(0, all.size()), all);
    EXPECT_EQ(log.LogText(99, 100), all);
    EXPECT_EQ(log.LogText(2, 100), newest);
    EXPECT_EQ(log.LogText(3, 100), "");
    EXPECT_EQ(log.LogText(0, newest.size() + 4), newest);
    EXPECT_EQ(MessageList().LogText(0, 100), "");

    EXPECT_EQ(log.OldestStamp(), 1);
    EXPECT_TRUE(log.RemoveStamp(2));
    EXPECT_FALSE(log.RemoveStamp(2));
    EXPECT_EQ(log.Count(), 2U);
    EXPECT_EQ(log.PopFrontMessage(), "z");
    EXPECT_EQ(log.PopFrontMessage(), "x");
    EXPECT_EQ(log.PopFrontMessage(), "");
    EXPECT_TRUE(log.IsEmpty());
}

TEST(Validation, AVoterWhoLeavesTakesItsAnswerAlong)
{
    using Vote = Validation::Vote;
    Validation validation{.votes = {{"a", Vote::None}, {"b", Vote::None}, {"c", Vote::None}}};
    validation.Answer("a", Vote::Accepted);
    validation.Answer("b", Vote::Refused);
    validation.Answer("stranger", Vote::Accepted);
    validation.DropVoter("b");
    EXPECT_FALSE(validation.IsDecided());
    validation.DropVoter("c");
    EXPECT_TRUE(validation.IsDecided() && validation.IsApproved());
}

}  // namespace
}  // namespace kolm
