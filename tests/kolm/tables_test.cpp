/*
 * Checks in memory how heard peers are counted, aged and named, and how the message list and a
 * vote keep their entries. Some tests drive the peer table directly, others the manager, whose
 * reports an event handler collects. No clock is involved: a pulse is one call that adds a peer
 * and a cycle is one call that ages them, so the order of calls is the whole schedule.
 */
#include "kolm/p2p/peer_manager.h"
#include "kolm/p2p/peer_table.h"
#include "kolm/tables.h"

#include <gmock/gmock.h>

namespace kolm {
namespace {

constexpr PeerAddress kPeer{0xC0A80005, 7};

// IsConnected is asked right after each pulse, because it holds just when the count reaches three.
// The pulse under "other" does not count: "a" comes at pulses 1, 2 and 4, so the fourth entry is
// the true one.
TEST(PeerTable, APeerBecomesPresentOnItsThirdPulseOnly)
{
    PeerTable table;
    EXPECT_FALSE(table.IsConnected(kPeer));
    std::vector<bool> added, present;
    for (const char* nickname : {"a", "a", "other", "a", "a", "a"}) {
        added.push_back(table.AddOrRefresh(kPeer, nickname));
        present.push_back(table.IsConnected(kPeer));
    }
    EXPECT_THAT(added, testing::ElementsAre(true, false, false, false, false, false));
    EXPECT_THAT(present, testing::ElementsAre(false, false, false, true, false, false));
    EXPECT_EQ(table.GetNickname(kPeer), "a");
}

// AgeAll closes a cycle and returns the peers it dropped. The first call closes the cycle in which
// the peer was heard; the tenth silent one, the eleventh call in all, returns the peer.
TEST(PeerTable, APeerIsGoneAfterTenSilentCycles)
{
    PeerTable table;
    table.AddOrRefresh(kPeer, "a");
    ASSERT_TRUE(table.AgeAll().empty());
    for (int silent = 1; silent < 10; ++silent)
        EXPECT_TRUE(table.AgeAll().empty()) << silent;
    EXPECT_EQ(table.AgeAll(), std::vector{kPeer});
}

// With 10, cycles 1 to 9 bring a pulse and 10 to 18 are nine silent ones, then 19 (remainder 0) is
// heard again. With 9, cycles 1 to 8 bring a pulse and 9 to 18 are ten silent ones, so the removal
// falls on 18.
TEST(PeerTable, KeepsAPeerHeardInTenOfEveryNineteenCycles)
{
    for (const int heard : {10, 9}) {
        PeerTable table;
        table.AddOrRefresh(kPeer, "a");
        int removedAt = 0;
        for (int cycle = 1; cycle <= 100 && !removedAt; ++cycle) {
            if (cycle % 19 < heard)
                table.AddOrRefresh(kPeer, "a");
            if (!table.AgeAll().empty())
                removedAt = cycle;
        }
        if (heard == 10)
            EXPECT_EQ(removedAt, 0);
        else
            EXPECT_EQ(removedAt, 18) << "at the first nineteen cycles that hold only nine";
    }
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
    EXPECT_TRUE(table.Remove(ten));
    EXPECT_FALSE(table.Remove(ten));
    EXPECT_EQ(table.GetNickname(ten), "");
    EXPECT_EQ(table.FindAddressByNickname("twin"), two);
    table.Clear();
    EXPECT_TRUE(table.GetAddresses().empty());
    EXPECT_EQ(table.GetNickname(two), "");
}

/// What a peer manager tells the layer above about the peers it hears, before it has a network of its own.
struct Bookkeeping : EventHandler {
    Bookkeeping() : manager(*this) {}

    void ProcessEvent(LayerEvent& event) override { events.push_back(event); }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const LayerEvent& event : events) {
            EXPECT_EQ(event.kind, EventKind::Event) << event.name;
            EXPECT_EQ(event.source, EventSource::P2P) << event.name;
            EXPECT_EQ(event.number, 0) << event.name;
            lines.push_back(event.name + " " + event.user + "/" + event.text);
        }
        return lines;
    }

    // Declared before the manager, so it exists while the manager is built and until it is gone.
    std::vector<LayerEvent> events;
    PeerManager manager;
};

// Five pulses under "a" announce the peer once, at the third; the own address goes through the
// same call but is reported under another event name.
TEST(PeerManager, AnnouncesEachPeerOnceAndForgetsOnlyOthers)
{
    Bookkeeping peers;
    const PeerAddress own = peers.manager.GetOwnAddress();
    for (const char* nickname : {"a", "a", "changed", "a", "changed", "a", "a"})
        peers.manager.AddPeer(kPeer, nickname);
    for (int pulse = 0; pulse < 4; ++pulse)
        peers.manager.AddPeer(own, "me");
    peers.manager.RemovePeer({0x0A000009, 9});
    peers.manager.RemovePeer(own);
    EXPECT_THAT(peers.Lines(), testing::ElementsAre("OnAddPeer a/a", "OnPeerConnected me/me", "OnRemovePeer /"));

    // Both fall silent for ten cycles after the one in which they were heard; only the other peer is forgotten.
    peers.events.clear();
    for (int cycle = 0; cycle < 11; ++cycle)
        peers.manager.CheckPeers();
    EXPECT_THAT(peers.Lines(), testing::ElementsAre("OnRemovePeer a/"));
    EXPECT_EQ(peers.manager.GetPeerAddresses(), std::vector{own});
    EXPECT_EQ(peers.manager.GetNicknameOf(own), "me");
}

TEST(PeerManager, KnowsTheBasePortOfEveryKind)
{
    Bookkeeping peers;
    // The first round runs before InitPortTable and the second after it, so the bases hold in both
    // states.
    for (int filled = 0; filled < 2; ++filled) {
        for (const auto& [kind, base] : {std::pair{Port::Transponder, 24000},
                                         {Port::Tempester, 25000},
                                         {Port::Communicator, 26000},
                                         {Port::FileTransfer, 27000},
                                         {Port::CommunicatorSend, 28000},
                                         {Port::Synchro, 29000},
                                         {Port::ListenFile, 29000}}) {
            EXPECT_EQ(peers.manager.GetPort(kind), base) << base;
            EXPECT_EQ(peers.manager.GetOwnPort(kind), base) << "at the offset of a peer without a network";
        }
        peers.manager.InitPortTable();
    }
}

TEST(PeerManager, TakesANicknameOnlyFromThePeerFirstHeardUnderIt)
{
    Bookkeeping peers;
    const PeerAddress two{0x0A000002, 1}, ten{0x0A00000A, 1};
    for (int pulse = 0; pulse < 3; ++pulse) {
        peers.manager.AddPeer(two, "twin");
        peers.manager.AddPeer(ten, "twin");
    }
    // The later address would sort first, and so receive what is sent to the name.
    EXPECT_EQ(peers.manager.FindAddressByNickname("twin"), two);
    EXPECT_EQ(peers.manager.GetNicknameOf(ten), "");
    EXPECT_EQ(peers.manager.GetPeerAddresses(), std::vector{two});
    EXPECT_THAT(peers.Lines(), testing::ElementsAre("OnAddPeer twin/twin"));
    EXPECT_EQ(peers.manager.FindAddressByNickname("nobody"), std::nullopt);

    // Once the first has gone, the name is free.
    peers.manager.RemovePeer(two);
    peers.manager.AddPeer(ten, "twin");
    EXPECT_EQ(peers.manager.FindAddressByNickname("twin"), ten);
}

TEST(MessageLog, EndsAtTheKeyOrAtTheLastWholeRecordThatFits)
{
    MessageList log;
    log.Add("x", "v", 1);
    log.Add("y", "", 2);
    log.Add({3, "z", "w"});
    const std::string newest = "3\xB7z\xB7w";
    // The literals are split after \xA6 because a hex escape takes in all hex digits that follow,
    // here the 2 and the 1.
    const std::string all = newest + "\xA6"
                                     "2\xB7y\xB7\xA6"
                                     "1\xB7x\xB7v";
    // The key is the stamp at which the listing, newest first, stops without including it; 0 and
    // 99 match no entry, so everything is listed.
    EXPECT_EQ(log.LogText(0, all.size()), all);
    EXPECT_EQ(log.LogText(99, 100), all);
    EXPECT_EQ(log.LogText(2, 100), newest);
    EXPECT_EQ(log.LogText(3, 100), "");
    // The limit is one byte short: a separator and four bytes would follow the newest record, so
    // the next one is left out whole rather than cut.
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

TEST(MessageLog, OfTwoEntriesWithOneStampTheNewerIsRemoved)
{
    MessageList log;
    log.Add("old", "a", 5);
    log.Add({5, "new", "b"});
    EXPECT_TRUE(log.RemoveStamp(5));
    EXPECT_EQ(log.LogText(0), "5\xB7old\xB7"
                              "a");
}

// Dropping b removes its refusal, which would otherwise defeat the vote. It is still undecided
// then, since c has not answered; without c, a alone is left. The stranger is no voter, so its
// answer changes nothing.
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

// Three answers arrive before the first check, but from two voters, so c is still awaited.
// Afterwards b's later answer replaces its earlier one, and a single refusal outweighs two
// acceptances.
TEST(Validation, AVoterWhoAnswersTwiceCountsOnce)
{
    using Vote = Validation::Vote;
    Validation validation{.votes = {{"a", Vote::None}, {"b", Vote::None}, {"c", Vote::None}}};
    validation.Answer("a", Vote::Accepted);
    validation.Answer("a", Vote::Accepted);
    validation.Answer("b", Vote::Accepted);
    EXPECT_FALSE(validation.IsDecided());
    validation.Answer("b", Vote::Refused);
    validation.Answer("c", Vote::Accepted);
    EXPECT_TRUE(validation.IsDecided());
    EXPECT_FALSE(validation.IsApproved());
}

}  // namespace
}  // namespace kolm
