// Groups of several peers, driven through the facade.
#include "base/files.h"
#include "kolm/below_client.h"
#include "kolm/cscw_layer.h"
#include "kolm/network_fixture.h"

#include <memory>

namespace kolm {
namespace {

using partora::PathToText;
using testing::ElementsAre;
using testing::IsEmpty;

struct User {
    explicit User(const std::string& userName, const Timings& pace = kQuick) : name(userName), timings(pace)
    {
        core.Peers().CheckSharedDirectory(PathToText(folder.GetPath()));
        layer.SendCommand({"Login", "KOLM\xB7" + name});
        EXPECT_TRUE(events.Await("OnPeerConnected"));
    }

    void Create(const std::vector<std::string>& files = {})
    {
        layer.SendCommand({.name = "CreateGroup", .text = "quartet", .payload = files});
        AwaitAdmission();
    }

    void AskToJoin()
    {
        EXPECT_TRUE(events.Await("OnGroupCreated"));
        layer.SendCommand({"JoinGroup", "quartet"});
    }

    void Join(const User& administrator)
    {
        const std::size_t requests = administrator.events.Named("ACL").size();
        AskToJoin();
        EXPECT_TRUE(administrator.events.Await("ACL", requests + 1));
        AwaitAdmission();
    }

    void AwaitAdmission()
    {
        EXPECT_TRUE(events.Await("OnUserAdded", name));
        // A creator asks itself for the log: one round for the request, one for the answer.
        Settle();
        Settle();
    }

    /// Returns when all that has been sent to this peer so far is processed.
    void Settle()
    {
        const std::size_t seen = events.Named("SYN").size();
        core.Peers().SendToPeer(Nickname(), "SYN");
        EXPECT_TRUE(events.Await("SYN", seen + 1));
    }

    void Vote(std::size_t request, bool approve)
    {
        ASSERT_TRUE(events.Await("OnValidationRequest", request + 1));
        const LayerEvent asked = events.Named("OnValidationRequest")[request];
        layer.SendCommand({"SendValidationAnswer", approve ? "1" : "0", asked.user, asked.time});
    }

    std::string Nickname() { return core.Peers().GetOwnNickname(); }

    std::string name;
    partora::TemporaryFolder folder;
    EventLog events;
    BelowAClient below;
    Timings timings;
    cscwLayer layer{events, timings};
    CscwCore& core = layer.Core();
};

using Groups = NetworkTest;

TEST_F(Groups, AdmitInOrderAndRefuseBadNames)
{
    User alice("alice");
    alice.Create();
    User bob("bob"), twin("alice"), blank("  "), forger("x\xA6y\xB7z");
    // The creator hears of its group, then of itself as its first member.
    EXPECT_THAT(alice.events.TextsOf("OnInfoMessage"), testing::Contains("User 'alice' joined the group 'quartet'"));
    ASSERT_EQ(alice.events.Named("OnUserAdded").size(), 1U);
    EXPECT_EQ(alice.events.Named("OnUserAdded")[0].user, alice.Nickname());
    bob.Join(alice);
    EXPECT_THAT(bob.events.TextsOf("OnUserAdded"), ElementsAre("alice", "bob"));
    EXPECT_TRUE(alice.events.Await("OnUserAdded", 2));
    for (const auto& [user, reason] : {std::pair{&twin, "1"}, {&blank, "2"}, {&forger, "2"}}) {
        user->AskToJoin();
        EXPECT_TRUE(user->events.Await("OnJoinError", reason)) << user->name;
    }
    EXPECT_THAT(alice.core.GetUserNames(), ElementsAre("alice", "bob"));
    // A refused peer keeps the group in mind and may ask again.
    EXPECT_TRUE(twin.core.JoinGroup("quartet"));
    EXPECT_TRUE(twin.events.Await("OnJoinError", 2));

    EXPECT_FALSE(bob.core.JoinGroup("quartet") || bob.core.JoinGroup("trio") || bob.core.CreateGroup("quartet", {}) ||
                 bob.core.Login("again"));
    EXPECT_THAT(bob.events.TextsOf("OnInfoMessage"),
                testing::IsSupersetOf({"You are already member of the group quartet.", "No groups available.",
                                       "Errore - Gruppo gia' presente nella lista.", "You are already logged in..."}));

    twin.core.RefreshGroups();
    EXPECT_TRUE(twin.events.Await("OnGroupCreated", 2));
    bob.layer.SendCommand({"LeaveGroup"});
    ASSERT_TRUE(alice.events.Await("OnUserRemoved", "bob"));
    alice.layer.SendCommand({"LeaveGroup"});
    EXPECT_TRUE(twin.events.Await("OnGroupRemoved", "quartet"));
    EXPECT_THAT(twin.core.GetGroupNames(), IsEmpty());
}

TEST_F(Groups, HoldAPeerInOneGroupAtATimeAndTellOfItsLeaving)
{
    User alice("alice");
    ASSERT_TRUE(partora::WriteFile(alice.folder / "part", "la"));
    alice.Create({PathToText(alice.folder / "part")});
    // The creator's own request comes up as the addition of its files.
    ASSERT_EQ(alice.events.Named("OnAddToContext").size(), 1U);
    EXPECT_EQ(std::tuple(alice.events.Named("OnAddToContext")[0].user, alice.events.TextsOf("OnAddToContext")[0]),
              std::tuple(alice.Nickname(), "alice"s));

    User carol("carol");
    carol.layer.SendCommand({.name = "CreateGroup", .text = "trio"});
    carol.AwaitAdmission();
    User bob("bob");
    bob.Join(alice);
    ASSERT_TRUE(Eventually([&] { return bob.core.GroupExists("trio"); }));
    EXPECT_FALSE(bob.core.JoinGroup("trio"));
    EXPECT_EQ(bob.events.TextsOf("OnInfoMessage").back(), "It is impossible to join more groups at the same time.");

    bob.core.LeaveGroup();
    EXPECT_THAT(bob.events.TextsOf("OnInfoMessage"), testing::IsSupersetOf({"Leaving the current group..."}));
    ASSERT_EQ(bob.events.Named("OnGroupLeft").size(), 1U);
    const LayerEvent left = bob.events.Named("OnGroupLeft")[0];
    EXPECT_EQ(std::tuple(left.user, left.text, left.time, left.kind, left.source),
              std::tuple("bob"s, ""s, 0, EventKind::Event, EventSource::Cscw));
    bob.core.LeaveGroup();
    EXPECT_EQ(bob.events.TextsOf("OnInfoMessage").back(), "You aren't member of any group.");
    EXPECT_TRUE(alice.events.Await("OnInfoMessage", "User 'bob' left the group 'quartet'."));
}

TEST_F(Groups, PassToTheFirstRemainingMemberWithTheirLog)
{
    User alice("alice");
    alice.Create();
    alice.core.SendExtMessage("first\xB7"
                              "1");
    User bob("bob"), carol("carol"), dave("dave");
    bob.Join(alice);
    carol.Join(alice);
    carol.core.SendExtMessage("second\xB7"
                              "2");
    ASSERT_TRUE(bob.events.Await("OnExtMessage", "second") && dave.events.Await("OnGroupCreated"));

    alice.core.LeaveGroup();
    EXPECT_TRUE(bob.events.Await("OnInfoMessage", "You are the new administrator!"));
    EXPECT_TRUE(carol.events.Await("OnInfoMessage", "New administrator: " + bob.Nickname() + " - bob"));
    for (const User* member : {&bob, &carol})
        EXPECT_THAT(member->events.TextsOf("OnInfoMessage"), testing::Contains("The administrator left..."));
    ASSERT_TRUE(dave.events.Await("ADC"));
    dave.Join(bob);
    EXPECT_THAT(dave.core.GetUserNames(), ElementsAre("bob", "carol", "dave"));
    // Only the successor speaks; each member hears once of each newcomer, a newcomer of everyone before it.
    EXPECT_EQ(dave.events.Named("ADC").size(), 1U);
    ASSERT_TRUE(bob.events.Await("OnUserAdded", "dave") && carol.events.Await("OnUserAdded", "dave"));
    EXPECT_THAT(bob.events.TextsOf("OnUserAdded"), ElementsAre("alice", "bob", "carol", "dave"));
    EXPECT_THAT(carol.events.TextsOf("OnUserAdded"), ElementsAre("alice", "bob", "carol", "dave"));
    EXPECT_THAT(dave.events.TextsOf("OnUserAdded"), ElementsAre("bob", "carol", "dave"));
    EXPECT_THAT(dave.events.TextsOf("OnExtMessage"), ElementsAre("first", "second"));

    // An administrator that vanishes without leaving is replaced too.
    bob.core.Peers().DoDisconnect();
    EXPECT_TRUE(carol.events.Await("OnInfoMessage", "You are the new administrator!"));
    EXPECT_TRUE(dave.events.Await("OnUserRemoved", "bob"));
}

TEST_F(Groups, TakeANewAdministratorOnlyFromTheSuccessorOnceTheAdministratorIsGone)
{
    User alice("alice");
    alice.Create();
    User bob("bob"), carol("carol");
    bob.Join(alice);
    carol.Join(alice);

    // A member, and the one next in line while the administrator is still there, each claim the group.
    for (User* forger : {&carol, &bob}) {
        const std::size_t heard = alice.events.Named("ADC").size();
        forger->core.Peers().SendToAll("ADC quartet " + forger->Nickname());
        for (const User* user : {&alice, &bob, &carol})
            ASSERT_TRUE(user->events.Await("ADC", heard + 1)) << user->name;
    }
    // Whoever asks to join still asks her.
    for (User* member : {&bob, &carol}) {
        member->core.LeaveGroup();
        member->Join(alice);
    }
    EXPECT_THAT(alice.core.GetUserNames(), ElementsAre("alice", "bob", "carol"));
}

TEST_F(Groups, IgnoreWhatAnOutsiderSays)
{
    User alice("alice");
    alice.Create();
    alice.core.SendExtMessage("secret\xB7");
    RawPeer outsider;
    ASSERT_TRUE(alice.events.Await("OnAddPeer"));
    for (const std::string& text :
         {"USR raw\xB7mallory"s, "ADD raw\xB7mallory"s, "NJO 1"s, "COM 1\xB7x\xB7y"s, "RWG quartet"s, "EXT x\xB7y"s,
          "EXC x\xB7"
          "1"s,
          "VAL x\xB7y"s, "ACL "s, "RCE x"s, "ADC quartet nobody"s, "OnExtMessage x"s, "WKG cut"s, "RWG trio"s, "LEA"s,
          "REF"s})
        outsider.Say(text);
    ASSERT_TRUE(alice.events.Await("REF"));

    for (const char* name :
         {"OnJoinError", "OnExtCommand", "OnValidationRequest", "OnRemoveFromContext", "OnUserRemoved"})
        EXPECT_THAT(alice.events.TextsOf(name), IsEmpty()) << name;
    // Of a group that she does not know she hears all the same.
    EXPECT_THAT(alice.events.TextsOf("OnGroupRemoved"), ElementsAre("trio"));
    EXPECT_THAT(alice.events.TextsOf("OnExtMessage"), ElementsAre("secret"));
    EXPECT_THAT(alice.core.GetUserNames(), ElementsAre("alice"));
    EXPECT_THAT(alice.core.GetGroupNames(), ElementsAre("quartet"));
    for (const char* text : {"REF",
                             "WKG quartet\xB7"
                             "0",
                             "WKG quartet\xB7"
                             "0"})
        EXPECT_EQ(MessageFrame::Parse(outsider.NextFrame())->text, text);

    // The table still names her as the administrator.
    alice.core.LeaveGroup();
    EXPECT_TRUE(alice.events.Await("OnGroupRemoved", "quartet"));
}

TEST_F(Groups, TakeNoWordFromAPeerThatBorrowsTheNicknameOfAMember)
{
    User alice("alice");
    alice.Create();
    User bob("bob");
    bob.Join(alice);

    // Another program pulses under bob's nickname beside one that pulses under a name of its own, and speaks as him.
    RawPeer impostor(bob.Nickname(), 7);
    RawPeer raw(RawPeer::kNickname, 8);
    // And one under alice's own, which would have her admit a second user.
    RawPeer mirror(alice.Nickname(), 9);
    ASSERT_TRUE(alice.events.Await("OnAddPeer", RawPeer::kNickname));
    Sleep({}, 100ms);
    for (const std::string& text : {"EXT forged\xB7"s, "LEA"s})
        impostor.Say(text);
    mirror.Say("JOI mallory");
    bob.core.SendExtMessage("genuine\xB7");
    EXPECT_TRUE(alice.events.Await("OnExtMessage", "genuine"));
    alice.Settle();
    Sleep({}, 100ms);
    EXPECT_THAT(alice.events.TextsOf("OnExtMessage"), ElementsAre("genuine"));

    // Its goodbye, from an address of nobody, takes nobody away; farewells are dismissed in the order they come.
    impostor.Leave();
    raw.Leave();
    const auto departed = [&] {
        Texts users;
        std::ranges::transform(alice.events.Named("OnRemovePeer"), std::back_inserter(users), &LayerEvent::user);
        return users;
    };
    ASSERT_TRUE(Eventually([&] { return std::ranges::count(departed(), RawPeer::kNickname) > 0; }));
    EXPECT_THAT(departed(), ElementsAre("", RawPeer::kNickname));
    EXPECT_THAT(alice.events.Named("OnUserRemoved"), IsEmpty());
    EXPECT_THAT(alice.core.GetUserNames(), ElementsAre("alice", "bob"));
    EXPECT_EQ(alice.core.Peers().FindAddressByNickname(bob.Nickname())->offset, 1);
}

TEST_F(Groups, TakeTheAnnouncedCountAndTheRoleOfAnAdministratorThatLeaves)
{
    User bob("bob");
    RawPeer raw;
    ASSERT_TRUE(bob.events.Await("OnAddPeer", RawPeer::kNickname));
    const auto next = [&] { return MessageFrame::Parse(raw.NextFrame())->text; };
    EXPECT_EQ(next(), "REF");

    // The raw peer plays the administrator of a group that it announced with a count beyond the signed range.
    raw.Say("WKG band\xB7"
            "4294967295");
    ASSERT_TRUE(bob.events.Await("OnGroupCreated"));
    bob.layer.SendCommand({"JoinGroup", "band"});
    EXPECT_EQ(next(), "JOI bob");
    raw.Say("USR raw\xB7Rita");
    raw.Say("ADD " + bob.Nickname() +
            "\xB7"
            "bob");
    EXPECT_EQ(next(), "ACL ");
    EXPECT_THAT(bob.core.GetUserNames(), ElementsAre("Rita", "bob"));

    // It leaves: bob, the first that remains, takes the role and announces the group with the count he was told.
    raw.Say("LEA");
    EXPECT_EQ(next(), "ADC band " + bob.Nickname());
    raw.Say("REF");
    EXPECT_EQ(next(), "WKG band\xB7"
                      "4294967295");

    // Logging out leaves the group, which goes with its last member.
    bob.layer.SendCommand({"Logout"});
    EXPECT_EQ(next(), "RWG band");
    ASSERT_EQ(bob.events.Named("OnGroupLeft").size(), 1U);
    const LayerEvent left = bob.events.Named("OnGroupLeft")[0];
    EXPECT_EQ(std::tuple(left.time, left.kind, left.user, left.text, left.source, left.number),
              std::tuple(0, EventKind::Event, "bob"s, ""s, EventSource::Cscw, 0));
    EXPECT_EQ(bob.layer.GetLocalUser(), "");
    EXPECT_THAT(bob.core.GetGroupNames(), IsEmpty());
}

TEST_F(Groups, LoseAMemberWhoseCoreIsDestroyed)
{
    User alice("alice");
    alice.Create();
    {
        User bob("bob");
        bob.Join(alice);
    }
    EXPECT_TRUE(alice.events.Await("OnUserRemoved", "bob"));
    EXPECT_THAT(alice.core.GetUserNames(), ElementsAre("alice"));
}

TEST_F(Groups, SendTheirFilesBeforeAdmitting)
{
    User alice("alice");
    std::string binary;
    for (int i = 0; i < 300'001; ++i)
        binary += static_cast<char>(i * 7);
    const std::map<std::string, std::string> files{{"binary", binary}, {"empty", ""}, {"later", "la"}};
    for (const auto& [name, bytes] : files)
        ASSERT_TRUE(partora::WriteFile(alice.folder / name, bytes));
    const auto pathOf = [](User& user, const char* name) { return PathToText(user.folder / name); };
    EXPECT_FALSE(alice.core.CreateGroup("quartet", {pathOf(alice, "absent")}));
    alice.Create({pathOf(alice, "binary"), pathOf(alice, "empty")});

    User bob("bob");
    bob.Join(alice);
    EXPECT_THAT(bob.events.TextsOf("OnAddToContext"), ElementsAre(pathOf(bob, "binary"), pathOf(bob, "empty")));
    EXPECT_EQ(bob.events.Named("OnAddToContext").at(0).user, "alice");
    const std::size_t additions = bob.events.Named("ACS").size();
    EXPECT_FALSE(alice.core.AddToContext(pathOf(alice, "absent")));
    EXPECT_TRUE(alice.core.AddToContext(pathOf(alice, "later")));
    ASSERT_TRUE(bob.events.Await("ACS", additions + 1));
    EXPECT_EQ(bob.events.TextsOf("ACS").back(), pathOf(alice, "later"));
    EXPECT_EQ(bob.events.TextsOf("OnAddToContext").back(), pathOf(bob, "later"));
    // While files belong to a context, both sides name the other peer by its nickname; a file added later names the
    // receiving member by user name at the sender.
    const auto startedBy = [](const User& user) {
        std::vector<std::string> peers;
        for (const LayerEvent& start : user.events.Named("OnFileTransferStart"))
            peers.push_back(start.user);
        return peers;
    };
    EXPECT_THAT(startedBy(bob), ElementsAre(alice.Nickname(), alice.Nickname(), alice.Nickname()));
    EXPECT_THAT(startedBy(alice), ElementsAre(bob.Nickname(), bob.Nickname(), "bob"));
    for (const auto& [name, bytes] : files)
        EXPECT_TRUE(partora::ReadFile(bob.folder / name) == bytes) << name;

    std::filesystem::remove(alice.folder / "empty");
    User carol("carol");
    carol.AskToJoin();
    ASSERT_TRUE(carol.events.Await("OnJoinError", "3"));
    EXPECT_FALSE(partora::FileExists(carol.folder / "later"));
    EXPECT_TRUE(alice.core.RemoveFromContext(pathOf(alice, "empty")));
    EXPECT_TRUE(bob.events.Await("OnRemoveFromContext"));
    carol.Join(alice);
    EXPECT_THAT(carol.core.GetUserNames(), ElementsAre("alice", "bob", "carol"));
}

TEST_F(Groups, IntroduceJoinersWhoAskTogether)
{
    User alice("alice");
    ASSERT_TRUE(partora::WriteFile(alice.folder / "part", "la"));
    alice.Create({PathToText(alice.folder / "part")});
    User bob("bob"), carol("carol"), twin("bob");

    // The later requests arrive while the file is on its way to the first joiner. The two who ask under one name
    // reach the administrator in either order: the one heard second is refused.
    for (User* user : {&bob, &carol, &twin})
        user->AskToJoin();
    const auto refused = [](const User& user) {
        return std::ranges::count(user.events.TextsOf("OnJoinError"), "1") > 0;
    };
    ASSERT_TRUE(Eventually([&] { return refused(bob) || refused(twin); }));
    User& joined = refused(twin) ? bob : twin;
    EXPECT_FALSE(refused(joined));
    // Members are listed in the order they came in, which is the order they were heard in; all agree on it.
    alice.Settle();
    EXPECT_THAT(alice.core.GetUserNames(), testing::UnorderedElementsAre("alice", "bob", "carol"));
    for (User* user : {&joined, &carol}) {
        user->Settle();
        EXPECT_EQ(user->core.GetUserNames(), alice.core.GetUserNames()) << user->name;
    }
}

TEST_F(Groups, KeepTheirFilesFromAMembersNextGroup)
{
    User alice("alice"), bob("bob");
    ASSERT_TRUE(partora::WriteFile(alice.folder / "part", "la"));
    alice.Create({PathToText(alice.folder / "part")});
    bob.Join(alice);
    bob.core.LeaveGroup();
    EXPECT_FALSE(bob.core.RemoveFromContext(bob.events.TextsOf("OnAddToContext").at(0)));
}

TEST_F(Groups, KeepTheFilesOfTheirMembersFromAPeerOutsideTheGroup)
{
    Timings impatient = kQuick;
    impatient.offer = 1s;
    User alice("alice"), bob("bob"), mallory("mallory", impatient);
    alice.Create();
    bob.Join(alice);
    ASSERT_TRUE(partora::WriteFile(bob.folder / "score", "saved edit"));
    ASSERT_TRUE(partora::WriteFile(mallory.folder / "score", "forged"));
    ASSERT_TRUE(
        Eventually([&] { return !mallory.core.Peers().GetNicknameOf(bob.core.Peers().GetOwnAddress()).empty(); }));
    EXPECT_EQ(mallory.core.Peers().SendFile(bob.Nickname(), PathToText(mallory.folder / "score"), /*wait=*/true), 0);
    EXPECT_TRUE(mallory.events.Await("OnFileTransferRefused"));
    EXPECT_EQ(partora::ReadFile(bob.folder / "score"), "saved edit");
    EXPECT_THAT(bob.events.Named("OnFileReceived"), IsEmpty());
}

// The administrator sends its list of the members before it admits; a join that goes no further leaves it behind.
TEST_F(Groups, ForgetTheMembersOfAJoinThatWasNotCompleted)
{
    Timings impatient = kQuick;
    impatient.offer = 1s;
    User joiner("joiner");
    RawPeer administrator;
    ASSERT_TRUE(joiner.events.Await("OnAddPeer"));
    User bob("bob", impatient);
    administrator.Say("WKG band\xB7"
                      "0");
    ASSERT_TRUE(joiner.events.Await("OnGroupCreated"));
    const std::string list = "USR " + bob.Nickname() + "\xB7" + "bob";
    const auto toldOfBob = [&](std::size_t times) {
        ASSERT_TRUE(joiner.core.JoinGroup("band"));
        EXPECT_THAT(joiner.core.GetUserNames(), IsEmpty()) << "a join starts from no members";
        std::string request;
        for (int frame = 0; frame < 3 && !request.starts_with("JOI"); ++frame)
            request = MessageFrame::Parse(administrator.NextFrame())->text;
        EXPECT_EQ(request, "JOI joiner");
        administrator.Say(list);
        ASSERT_TRUE(joiner.events.Await("OnUserAdded", times));
        EXPECT_THAT(joiner.core.GetUserNames(), ElementsAre("bob"));
    };

    // Refused: the group stays in mind, its members do not.
    toldOfBob(1);
    administrator.Say("NJO 1");
    ASSERT_TRUE(joiner.events.Await("OnJoinError", "1"));
    EXPECT_THAT(joiner.core.GetUserNames(), IsEmpty());

    // Left before the admission came.
    toldOfBob(2);
    joiner.core.LeaveGroup();
    EXPECT_EQ(joiner.events.TextsOf("OnInfoMessage").back(), "You aren't member of any group.");
    EXPECT_THAT(joiner.core.GetUserNames(), IsEmpty());
    ASSERT_TRUE(partora::WriteFile(bob.folder / "score", "forged"));
    ASSERT_TRUE(
        Eventually([&] { return !bob.core.Peers().GetNicknameOf(joiner.core.Peers().GetOwnAddress()).empty(); }));
    EXPECT_EQ(bob.core.Peers().SendFile(joiner.Nickname(), PathToText(bob.folder / "score"), /*wait=*/true), 0);
    EXPECT_TRUE(bob.events.Await("OnFileTransferRefused"));
    EXPECT_THAT(joiner.events.Named("OnFileReceived"), IsEmpty());

    // A late admission from the administrator that it left no longer makes it a member.
    administrator.Say("ADD " + joiner.Nickname() + "\xB7" + "joiner");
    joiner.Settle();
    EXPECT_THAT(joiner.core.GetUserNames(), IsEmpty());
}

TEST_F(Groups, ReleaseAValidationOnlyWhenAllApprove)
{
    User alice("alice");
    alice.Create();
    User bob("bob"), carol("carol");
    bob.Join(alice);
    carol.Join(alice);
    // Bob asks the members he knows of.
    ASSERT_TRUE(bob.events.Await("OnUserAdded", "carol"));
    for (const char* message : {"refused", "approved", "abandoned"})
        bob.core.RequestValidation(message, "x");
    for (const std::size_t request : {0, 1, 2}) {
        alice.Vote(request, true);
        bob.Vote(request, true);
    }
    carol.Vote(0, false);
    carol.Vote(1, true);
    ASSERT_TRUE(alice.events.Await("OnExtMessage"));
    EXPECT_THAT(alice.events.TextsOf("OnExtMessage"), ElementsAre("approved"));
    EXPECT_EQ(alice.events.Named("OnExtMessage")[0].time, alice.events.Named("OnValidationRequest")[1].time);

    carol.core.LeaveGroup();
    EXPECT_TRUE(alice.events.Await("OnExtMessage", "abandoned"));
}

TEST_F(Groups, ReleaseNoValidationAskedForOutsideTheGroup)
{
    User alice("alice");
    // Outside a group the request reaches nobody, so nobody is asked to vote on it.
    alice.core.RequestValidation("unheard", "x");
    alice.Create();
    User bob("bob"), carol("carol");
    bob.Join(alice);
    carol.Join(alice);
    alice.core.RequestValidation("asked", "y");
    carol.core.LeaveGroup();
    ASSERT_TRUE(alice.events.Await("OnUserRemoved", "carol"));
    alice.Settle();
    EXPECT_THAT(alice.events.TextsOf("OnExtMessage"), IsEmpty());
}

TEST_F(Groups, TakeNoFileIntoTheContextAfterAnAdditionOfTheirOwn)
{
    User alice("alice");
    ASSERT_TRUE(partora::WriteFile(alice.folder / "part", "la"));
    alice.Create();
    User bob("bob");
    bob.Join(alice);
    EXPECT_TRUE(alice.core.AddToContext(PathToText(alice.folder / "part")));
    alice.Settle();

    ASSERT_TRUE(partora::WriteFile(bob.folder / "note", "do"));
    EXPECT_EQ(bob.core.Peers().SendFile(alice.Nickname(), PathToText(bob.folder / "note"), /*wait=*/true), 0);
    EXPECT_TRUE(alice.events.Await("OnFileReceived"));
    EXPECT_THAT(alice.events.TextsOf("OnAddToContext"), ElementsAre(PathToText(alice.folder / "part")));
    // A file outside the context names its member by user name; the end of the transfer knows only an address.
    ASSERT_EQ(alice.events.Named("OnFileTransferRequest").size(), 1U);
    EXPECT_EQ(alice.events.Named("OnFileTransferRequest")[0].user, "bob");
    EXPECT_EQ(alice.events.Named("OnFileReceived").at(0).user, "");
}

TEST_F(Groups, KnowTheUserByTheSecondFieldOfTheLoginAndKeepItUntilTheLogout)
{
    // With no interface but the loopback one, no login reaches the network.
    ASSERT_EQ(std::system("ip link set veth0 down"), 0);
    // The tests after this one need the network back.
    const std::shared_ptr<void> restore(nullptr, [](void*) { EXPECT_EQ(std::system("ip link set veth0 up"), 0); });
    EventLog events;
    const BelowAClient below;
    cscwLayer layer(events, kQuick);
    layer.SendCommand({"Login", "KOLM\xB7"
                                "anna\xB7"
                                "extra"});
    EXPECT_FALSE(layer.Core().Peers().IsConnected());
    EXPECT_EQ(layer.GetLocalUser(), "anna");
    layer.SendCommand({"Login", "PATCH\xB7"
                                "bruno"});
    EXPECT_EQ(layer.GetLocalUser(), "anna");
    ASSERT_THAT(events.TextsOf("OnInfoMessage"), ElementsAre("You are already logged in..."));
    const LayerEvent refusal = events.Named("OnInfoMessage")[0];
    EXPECT_EQ(std::tuple(refusal.user, refusal.kind, refusal.source),
              std::tuple(""s, EventKind::Info, EventSource::Cscw));

    layer.SendCommand({"Logout"});
    layer.SendCommand({"Login", "PATCH\xB7"
                                "bruno"});
    EXPECT_EQ(layer.GetLocalUser(), "bruno");
}

TEST_F(Groups, GreetANewPeerWithARequestForItsGroup)
{
    User alice("alice");
    alice.Create();
    User bob("bob");
    EXPECT_TRUE(bob.events.Await("OnGroupCreated"));
    for (User* user : {&alice, &bob}) {
        EXPECT_THAT(user->Nickname(), testing::MatchesRegex("[0-9a-f]+"));
        EXPECT_LE(user->Nickname().size(), 30U);
    }
    EXPECT_TRUE(alice.events.Await("OnInfoMessage", "AddPeer: " + bob.Nickname()));
    EXPECT_TRUE(alice.events.Await("REF"));
}

TEST_F(Groups, LeaveTheAnnouncementToTheAdministratorUntilTheRolePasses)
{
    // Bob, who hears the raw peer, is only a member at first: a newcomer must learn the group from its administrator.
    User bob("bob"), alice("alice");
    alice.Create();
    bob.Join(alice);
    RawPeer raw;
    ASSERT_TRUE(bob.events.Await("OnAddPeer", RawPeer::kNickname));
    const auto next = [&] { return MessageFrame::Parse(raw.NextFrame())->text; };
    EXPECT_EQ(next(), "REF");
    const std::size_t refreshes = bob.events.Named("REF").size();
    // Nor does a member answer a request to join.
    raw.Say("JOI mallory");
    raw.Say("REF");
    ASSERT_TRUE(bob.events.Await("REF", refreshes + 1));
    bob.core.Peers().SendToPeer(RawPeer::kNickname, "SYN");
    EXPECT_EQ(next(), "SYN");

    alice.core.LeaveGroup();
    EXPECT_EQ(next(), "ADC quartet " + bob.Nickname());
    raw.Say("REF");
    EXPECT_EQ(next(), "WKG quartet\xB7"
                      "0");
}

TEST_F(Groups, TakeTheInterfaceChosenBeforeAnyLogin)
{
    EventLog events;
    const BelowAClient below;
    cscwLayer layer(events, kQuick);
    LayerCommand choice{.name = "SetNetworkInterface", .text = "10.77.0.1"};
    layer.SendCommand(choice);
    EXPECT_TRUE(layer.Core().Peers().IsConnected());
    EXPECT_EQ(layer.Core().Peers().GetOwnAddress().ToString(), "10.77.0.1:0");
}

TEST_F(Groups, CarryACommandWithTheTimeToRunIt)
{
    User alice("alice");
    alice.Create();
    const Stamp before = alice.core.Peers().GetTime();
    alice.layer.SendCommand({"SendExtCommand", "start\xB7"
                                               "2000000"});
    alice.core.Peers().SendToPeer(alice.Nickname(), "EXC go\xB7"
                                                    "1500000.7");
    ASSERT_TRUE(alice.events.Await("OnExtCommand", 2));
    const std::vector<LayerEvent> commands = alice.events.Named("OnExtCommand");
    EXPECT_EQ(commands[0].text, "start");
    EXPECT_GE(WrappingDifference(commands[0].when, before), 2'000'000);
    EXPECT_LT(WrappingDifference(commands[0].when, before), 2'000'000 + 5'000'000);
    EXPECT_EQ(std::tuple(commands[1].text, commands[1].when), std::tuple("go"s, 1'500'000));
}

}  // namespace
}  // namespace kolm
