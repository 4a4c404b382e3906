// The tables of the cooperative layer, what its facade answers, and how the core takes the group protocol, all
// without a network: the messages are handed to the core as the peer manager would hand them.
#include "kolm/below_client.h"
#include "kolm/cscw_layer.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace kolm {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

// Exercises the group, context and log tables on their own, and then the core and its facade
// through a Stack, which hands protocol messages to the core as OnMsgRcv events. A message is a
// three-letter code, a blank and fields, where \xB7 separates fields and \xA6 separates entries.
// The core answers within the call, so what a Top has recorded when SendEvent returns is the whole
// reaction. Most protocol cases first join a group administered by ann, because membership decides
// whose word and whose files count.
TEST(Group, AnswersForItsMembersByNicknameOrUserName)
{
    Group group;
    EXPECT_EQ(std::tuple(group.GetName(), group.GetAdmin(), group.GetCount(), group.UserCount()),
              std::tuple(""s, ""s, 0, 0U));
    group.SetName("quartet");
    group.SetAdmin("A");
    group.SetCount(5);
    group.AddUser("A", "Anna");
    group.AddUser("B", "Bruno");
    // Adding does not look for an earlier entry, so the nickname A is now listed twice.
    group.AddUser("A", "Again");

    std::vector<std::string> listed;
    for (const UserEntry& user : group.GetUsers())
        listed.push_back(user.nickname + "=" + user.name);
    EXPECT_THAT(listed, ElementsAre("A=Anna", "B=Bruno", "A=Again"));

    struct Case {
        const char* text;
        int index;
    } const cases[] = {{"A", 0}, {"Anna", 0}, {"B", 1}, {"Bruno", 1}, {"Again", 2}, {"anna", -1}, {"", -1}};
    // The search compares nickname and user name exactly and returns the first match in list
    // order: "A" gives 0 although entry 2 has that nickname too, while "Again" can only match
    // entry 2. Other letter case and empty text give -1.
    for (const Case& c : cases)
        EXPECT_EQ(group.IndexOfUser(c.text), c.index) << c.text;

    // Clearing drops the name, the administrator and the members but leaves the count, which is
    // still 5 afterwards.
    group.Clear();
    EXPECT_EQ(std::tuple(group.GetName(), group.GetAdmin(), group.GetCount(), group.UserCount()),
              std::tuple(""s, ""s, 5, 0U));
}

TEST(GroupTable, TakesAnAnnouncementFromItsThreeFields)
{
    GroupTable groups;
    groups.Add("ann", "quartet", 4);
    // A second administrator may announce a name that is already listed. Both entries stay;
    // looking up the administrator by group name gives bob here, while each count is found by its
    // administrator.
    groups.Add("bob", "quartet", 7);
    EXPECT_EQ(groups.Count(), 2U);
    EXPECT_EQ(groups.GetAdmin("quartet"), "bob");
    EXPECT_EQ(groups.GetCount("ann"), 4);
    EXPECT_EQ(groups.GetCount("bob"), 7);
    groups.Clear();
    EXPECT_EQ(groups.Count(), 0U);
}

TEST(MessageLog, KeepsTheVotesAndAnswersOfACompleteEntry)
{
    MessageList log;
    log.Add("m1", "a", 1);
    MessageEntry voted{.stamp = 2, .message = "m2", .argument = "b"};
    voted.votes = {{"ann", 1}, {"bob", -1}, {"carl", 0}};
    voted.answers = 2;
    log.Add(voted);

    // Entries are added at the front, so the first one popped is the one added last. Its votes and
    // answers come back as they were stored, whereas the entry built from three fields starts with
    // none.
    const std::optional<MessageEntry> newest = log.PopFront();
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->votes, voted.votes);
    EXPECT_EQ(newest->answers, 2);
    const std::optional<MessageEntry> built = log.PopFront();
    ASSERT_TRUE(built);
    EXPECT_EQ(std::tuple(built->stamp, built->message, built->argument, built->votes.size(), built->answers),
              std::tuple(1, "m1"s, "a"s, 0U, 0));
}

TEST(Group, RebuildsFromItsListEveryMemberThatTheListNames)
{
    Group group;
    group.AddUser("old", "Olga");
    // A member whose user name is empty is a member still, as in the list of the one who wrote it.
    group.SetUsersFromText("A\xB7"
                           "Anna\xA6"
                           "B\xB7\xA6"
                           "C\xB7"
                           "Carl");
    std::vector<std::string> listed;
    for (const UserEntry& user : group.GetUsers())
        listed.push_back(user.nickname + "=" + user.name);
    // The list replaces the members instead of adding to them: Olga, who was there before, is
    // gone.
    EXPECT_THAT(listed, ElementsAre("A=Anna", "B=", "C=Carl"));
    // Writing gives back the very text that was read, without a separator after the last member.
    // The literals are broken after an escape wherever a hex digit follows, because "\xB7A" would
    // take the A of Anna into the escape.
    EXPECT_EQ(group.UserListText(), "A\xB7"
                                    "Anna\xA6"
                                    "B\xB7\xA6"
                                    "C\xB7"
                                    "Carl");
}

TEST(Context, KeepsItsFilesInTheOrderOfAddition)
{
    ContextList context;
    context.Add("a.txt");
    context.Add("b.txt");
    context.Add("a.txt");
    // Only the first match goes: from a.txt, b.txt, a.txt the later a.txt remains, behind b.txt.
    // Names must match in letter case.
    EXPECT_TRUE(context.Remove("a.txt"));
    EXPECT_FALSE(context.Remove("A.txt"));
    EXPECT_THAT(context.GetAll(), ElementsAre("b.txt", "a.txt"));
    context.SetAll({"y", "x"});
    EXPECT_THAT(context.GetAll(), ElementsAre("y", "x"));
}

TEST(MessageLog, WritesTheEntriesNewerThanTheKey)
{
    MessageList log;
    log.Add("m1", "a", 1);
    log.Add("m2", "", 2);
    log.Add("m3", "c", 3);
    // Newest entry first, each as stamp, message and argument. An empty argument keeps its
    // separator, so that every entry has three fields.
    EXPECT_EQ(log.LogText(0), "3\xB7m3\xB7"
                              "c\xA6"
                              "2\xB7m2\xB7\xA6"
                              "1\xB7m1\xB7"
                              "a");
    // The key itself is excluded: with 2, only the entry stamped 3 is newer.
    EXPECT_EQ(log.LogText(2), "3\xB7m3\xB7"
                              "c");
}

// Stands above the facade and keeps a copy of every event that comes up, in order of arrival.
class Top : public EventHandler {
public:
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const LayerEvent& event : events)
            names.push_back(event.name);
        return names;
    }

    std::vector<LayerEvent> events;

private:
    void ProcessEvent(LayerEvent& event) override { events.push_back(event); }
};

/// A facade and its core that hear the messages of peers as though they had come over the network.
struct Stack {
    std::vector<LayerEvent> Receive(const std::string& sender, const std::string& text)
    {
        top.events.clear();
        // The fixed time 77 lets a case tell the time of arrival from a time that the message text
        // carries or that the core sets itself.
        layer.Core().SendEvent({.name = "OnMsgRcv", .user = sender, .text = text, .time = 77});
        return top.events;
    }

    std::vector<LayerEvent> Lose(const std::string& nickname)
    {
        top.events.clear();
        layer.Core().SendEvent({.name = "OnRemovePeer", .user = nickname});
        // The information lines are erased from the recorded events themselves, not just from the
        // result, so Names() does not see them afterwards either. A case that needs them must send
        // OnRemovePeer directly.
        std::erase_if(top.events, [](const LayerEvent& event) { return event.kind != EventKind::Event; });
        return top.events;
    }

    /// Joins the group that ann announces and administers, and is told that ann is its only member.
    void JoinAnnsGroup(const std::string& group)
    {
        Receive("ann", "WKG " + group +
                           "\xB7"
                           "0");
        // No ADD message follows, so the join stays unfinished: the core knows ann's member list
        // but does not count as admitted, and its own user is not in that list.
        ASSERT_TRUE(layer.Core().JoinGroup(group));
        Receive("ann", "USR ann\xB7"
                       "Anna");
    }

    /// Ann's list then names bea as a member too.
    void AlsoHearOfBea()
    {
        Receive("ann", "USR ann\xB7"
                       "Anna\xA6"
                       "bea\xB7"
                       "Bea");
    }

    // Declared ahead of the layer, which takes a reference to it on construction; members are
    // built in this order and destroyed in reverse, so the reference stays valid throughout.
    Top top;
    BelowAClient below;
    cscwLayer layer{top};
};

TEST(Facade, AnswersForTheCore)
{
    Stack stack;
    cscwLayer& layer = stack.layer;
    EXPECT_FALSE(layer.GroupExists("quartet"));
    stack.Receive("ann", "WKG quartet\xB7"
                         "0");
    EXPECT_TRUE(layer.GroupExists("quartet"));
    EXPECT_FALSE(layer.GroupExists("Quartet"));
    EXPECT_EQ(layer.GetLocalUser(), "");

    const Stamp before = layer.Core().GetTime();
    // Both readings come from the same clock, the facade's a moment later; the wrapping difference
    // holds even if the stamp passes the end of its range between them.
    EXPECT_LE(WrappingDifference(layer.GetTime(), before), 1'000'000);

    // Of a word addressed to the violin and one to the cello, only the target's goes up, without its address.
    const auto heardByTarget = [&](const std::string& event, const std::string& word) {
        stack.top.events.clear();
        for (const std::string target : {"violin", "cello"})
            layer.SendEvent({.name = event, .text = "\xB1" + target + " " + word});
        // Anything but exactly one event gives an empty string, so that neither a message to the
        // wrong target getting through nor the right one getting lost can pass for the expected
        // word.
        return stack.top.events.size() == 1 ? stack.top.events[0].text : std::string();
    };
    layer.SetTarget("quartet", "cello");
    EXPECT_EQ(heardByTarget("OnExtMessage", "hi"), "hi");
    // Creating a group sets the target too; its files are no business of the target.
    layer.SetTarget("trio", "violin", std::vector<std::string>{"a.txt"});
    EXPECT_EQ(heardByTarget("OnExtCommand", "go"), "go");
}

TEST(GroupProtocol, RemovesAGroupOnlyAtItsAdministratorsWordAndPassesOnTheUnknown)
{
    Stack stack;
    stack.Receive("ann", "WKG quartet\xB7"
                         "0");
    struct Case {
        const char* sender;
        const char* group;
        const char* raised;
        bool known;
    } const cases[] = {
        {"zed", "quartet", "RWG", true},
        {"zed", "trio", "OnGroupRemoved", true},
        {"ann", "quartet", "OnGroupRemoved", false},
    };
    // The cases share one stack and build on each other: known tells whether quartet is still
    // listed after each. From zed, who does not administer it, the removal goes up under its bare
    // code and changes nothing; for trio, which is not listed, it is reported as a removal whoever
    // sends it.
    for (const Case& c : cases) {
        const std::vector<LayerEvent> up = stack.Receive(c.sender, "RWG "s + c.group);
        ASSERT_EQ(up.size(), 1U) << c.group;
        EXPECT_EQ(std::tuple(up[0].name, up[0].text), std::tuple(c.raised, c.group)) << c.sender;
        EXPECT_EQ(stack.layer.GroupExists("quartet"), c.known) << c.sender;
    }
}

TEST(GroupProtocol, TakesANewAdministratorForTheGroupNamedUpToTheBlank)
{
    Stack stack;
    stack.Receive("ann", "WKG big\xB7"
                         "0");
    stack.Receive("ann", "WKG big band\xB7"
                         "0");
    // The text is cut at the first blank: the group is big and its new administrator band. Read as
    // the group "big band", it would have touched the other entry.
    const std::vector<LayerEvent> up = stack.Receive("band", "ADC big band");
    ASSERT_EQ(up.size(), 1U);
    EXPECT_EQ(up[0].name, "ADC");
    // Losing band shows who administers what: big goes with it, while "big band" still belongs to
    // ann.
    stack.Lose("band");
    EXPECT_FALSE(stack.layer.GroupExists("big"));
    EXPECT_TRUE(stack.layer.GroupExists("big band"));
}

TEST(GroupProtocol, AnEmptyUserListChangesNoMemberAndIsConsumed)
{
    Stack stack;
    stack.JoinAnnsGroup("quartet");
    EXPECT_THAT(stack.layer.Core().GetUserNames(), ElementsAre("Anna"));
    // A USR without any list is not taken as a list of nobody: Anna stays, and nothing goes up.
    EXPECT_TRUE(stack.Receive("ann", "USR").empty());
    EXPECT_THAT(stack.layer.Core().GetUserNames(), ElementsAre("Anna"));

    const std::vector<LayerEvent> up = stack.Receive("ann", "USR ann\xB7"
                                                            "Anna\xA6"
                                                            "bob\xB7"
                                                            "Bruno");
    ASSERT_EQ(up.size(), 2U);
    // The addition is reported with time 0, not with the 77 at which the message came, and with
    // the cooperative layer as its source.
    EXPECT_EQ(std::tuple(up[1].name, up[1].user, up[1].text, up[1].time, up[1].source),
              std::tuple("OnUserAdded"s, "bob"s, "Bruno"s, 0, EventSource::Cscw));
}

TEST(GroupProtocol, OnlyARefusalForWantOfTheContextEndsItsReception)
{
    Stack stack;
    stack.JoinAnnsGroup("quartet");
    stack.AlsoHearOfBea();
    PeerManager& peers = stack.layer.Core().Peers();
    EXPECT_TRUE(peers.AskAcceptFile("bea", "a.txt"));
    // CSS opens the reception of the context and names the sender by user name, Anna. From here on
    // only ann, the peer of that name, may send files; bea, accepted a moment ago as a member, is
    // refused.
    stack.Receive("ann", "CSS Anna");
    EXPECT_TRUE(peers.AskAcceptFile("ann", "a.txt"));
    EXPECT_FALSE(peers.AskAcceptFile("bea", "a.txt"));
    for (const char* reason : {"1", "2"}) {
        const std::vector<LayerEvent> up = stack.Receive("ann", "NJO "s + reason);
        ASSERT_EQ(up.size(), 1U);
        EXPECT_EQ(std::tuple(up[0].name, up[0].text), std::tuple("OnJoinError"s, reason));
        // That bea is still refused shows the reception to be open after reasons 1 and 2; a
        // finished one would let every listed member send again.
        EXPECT_FALSE(peers.AskAcceptFile("bea", "a.txt")) << reason;
        EXPECT_TRUE(peers.AskAcceptFile("ann", "a.txt")) << reason;
    }
    // Refused before its admission, it forgot the list, so that nobody sends it files any more.
    stack.Receive("ann", "NJO 3");
    EXPECT_FALSE(peers.AskAcceptFile("ann", "a.txt"));
    EXPECT_THAT(stack.layer.Core().GetUserNames(), testing::IsEmpty());
}

TEST(Core, TakesFilesOnlyFromTheMembersOfItsGroup)
{
    Stack stack;
    PeerManager& peers = stack.layer.Core().Peers();
    // Without a group there is no member list, and so nobody whose file would be accepted.
    EXPECT_FALSE(peers.AskAcceptFile("ann", "a.txt"));
    stack.JoinAnnsGroup("quartet");
    EXPECT_TRUE(peers.AskAcceptFile("ann", "a.txt"));
    EXPECT_FALSE(peers.AskAcceptFile("zed", "a.txt"));
}

TEST(Core, EndsTheArrivalOfAContextWhenItLeavesTheGroup)
{
    Stack stack;
    stack.JoinAnnsGroup("quartet");
    stack.AlsoHearOfBea();
    PeerManager& peers = stack.layer.Core().Peers();
    stack.Receive("ann", "CSS Anna");
    // Bea's refusal proves that the reception is open before the group is left; otherwise the
    // refusals below would say nothing about its end.
    ASSERT_FALSE(peers.AskAcceptFile("bea", "a.txt"));
    // Never admitted, it has no group to leave, but it waits for no context and forgets the administrator's list.
    stack.layer.SendCommand({"LeaveGroup"});
    for (const char* nickname : {"ann", "bea"})
        EXPECT_FALSE(peers.AskAcceptFile(nickname, "a.txt")) << nickname;
    EXPECT_THAT(stack.layer.Core().GetUserNames(), testing::IsEmpty());
}

TEST(GroupProtocol, ReadsAnEmptyNumberAsZeroButDropsAMessageWithoutItsField)
{
    Stack stack;
    stack.JoinAnnsGroup("quartet");
    // Each group has an administrator of its own, who announces it.
    struct Case {
        const char* sender;
        const char* text;
        const char* raised;
        Stamp when;
    } const cases[] = {
        {"tom", "WKG trio\xB7", "OnGroupCreated", 0},
        {"dan", "WKG duo\xB7x", "OnGroupCreated", 0},
        {"sol", "WKG solo", "WKG", 0},
        // A group without a name is announced like any other.
        {"nan",
         "WKG \xB7"
         "5",
         "OnGroupCreated", 0},
        {"ann", "EXC go\xB7", "OnExtCommand", 0},
        {"ann", "EXC go\xB7x", "OnExtCommand", 0},
        {"ann", "EXC go\xB7-7.9", "OnExtCommand", -7},
        {"ann", "EXC go", "EXC", 0},
    };
    // With a separator present, an empty or unreadable number counts as 0, and -7.9 is cut to -7,
    // not rounded to -8. Without the separator the message goes up under its bare code.
    for (const Case& c : cases) {
        const std::vector<LayerEvent> up = stack.Receive(c.sender, c.text);
        ASSERT_EQ(up.size(), 1U) << c.text;
        EXPECT_EQ(std::tuple(up[0].name, up[0].when), std::tuple(c.raised, c.when)) << c.text;
    }
    EXPECT_TRUE(stack.layer.GroupExists("trio") && stack.layer.GroupExists("duo") && stack.layer.GroupExists(""));
    // The announcement without its count left no entry in the table.
    EXPECT_FALSE(stack.layer.GroupExists("solo"));
}

TEST(MessageLog, AJoinerHearsTheLogOldestFirstAndThenWhatCameWhileItJoinedNewestFirst)
{
    Stack stack;
    stack.JoinAnnsGroup("quartet");
    // These arrive in the middle of the join, and are held back to be heard again once the log has
    // come.
    for (const char* text : {"EXT early\xB7"
                             "1",
                             "EXT late\xB7"
                             "2"})
        ASSERT_EQ(stack.Receive("ann", text).size(), 1U);

    const auto heard = [&](const char* log) {
        std::vector<std::string> seen;
        for (const LayerEvent& event : stack.Receive("ann", log))
            seen.push_back(event.name + " " + event.text + " " + std::to_string(event.time));
        return seen;
    };
    // The log is written newest first, 9 before 8, and is heard the other way round. The two held
    // messages follow, latest first, with their time of arrival, 77, rather than the 1 and 2 in
    // their text.
    EXPECT_THAT(
        heard("COM 9\xB7newer\xB7"
              "b\xA6"
              "8\xB7older\xB7"
              "a"),
        ElementsAre("OnExtMessage older 8", "OnExtMessage newer 9", "OnExtMessage late 77", "OnExtMessage early 77"));
    // The join is over: what comes now goes to the log, and is not heard again.
    ASSERT_EQ(stack.Receive("ann", "EXT after\xB7").size(), 1U);
    EXPECT_THAT(heard("COM"), testing::IsEmpty());
}

TEST(PeerLoss, RemovesTheMemberFirstAndThenTheGroupThatItAdministered)
{
    Stack stack;
    stack.JoinAnnsGroup("quartet");
    // A group of another administrator, to show that a loss takes away only what the lost peer
    // administered.
    stack.Receive("cid", "WKG trio\xB7"
                         "0");
    std::vector<LayerEvent> up = stack.Lose("ann");
    std::vector<std::string> seen;
    for (const LayerEvent& event : up)
        seen.push_back(event.name + " " + event.user + " " + event.text);
    // The member's removal carries nickname and user name, the group's removal the nickname and
    // the group. The loss itself goes up last, after its consequences.
    EXPECT_THAT(seen, ElementsAre("OnUserRemoved ann Anna", "OnGroupRemoved ann quartet", "OnRemovePeer ann "));
    EXPECT_FALSE(stack.layer.GroupExists("quartet"));

    up = stack.Lose("zed");
    EXPECT_THAT(stack.top.Names(), ElementsAre("OnRemovePeer"));
    EXPECT_TRUE(stack.layer.GroupExists("trio"));

    // Every loss is also told as a line of information.
    stack.top.events.clear();
    // Sent directly, since Lose would strip the very line that is looked for.
    stack.layer.Core().SendEvent({.name = "OnRemovePeer", .user = "zed"});
    ASSERT_FALSE(stack.top.events.empty());
    EXPECT_EQ(std::tuple(stack.top.events[0].name, stack.top.events[0].text, stack.top.events[0].kind),
              std::tuple("OnInfoMessage"s, "RemovePeer zed"s, EventKind::Info));
}

TEST(GroupProtocol, CodesWithoutAnEventOfTheirOwnGoUpUnderTheirCode)
{
    Stack stack;
    stack.JoinAnnsGroup("quartet");
    // Each from a peer whose word counts for it; none of them renames its event.
    for (const char* text :
         {"ACK 5", "NAC 5", "ADC quartet ann", "REF", "ACL ", "SYN", "CSS Anna", "CSE", "ACS a.txt"}) {
        const std::vector<LayerEvent> up = stack.Receive("ann", text);
        ASSERT_EQ(up.size(), 1U) << text;
        // The first three letters of the text are the code, and the event bears them as its name.
        EXPECT_EQ(up[0].name, std::string(text).substr(0, 3)) << text;
        EXPECT_EQ(std::tuple(up[0].source, up[0].kind), std::tuple(EventSource::Cscw, EventKind::Event)) << text;
    }
    // The time question is answered as information, naming the member who asks.
    const std::vector<LayerEvent> up = stack.Receive("ann", "GST");
    ASSERT_EQ(up.size(), 1U);
    // The answer names ann by her user name, while the removal of a file below names her by
    // nickname.
    EXPECT_EQ(std::tuple(up[0].name, up[0].user, up[0].kind, up[0].number),
              std::tuple("OnInfoMessage"s, "Anna"s, EventKind::Info, 0));
    // The value depends on the clock, so only its form is checked: digits and a sign.
    EXPECT_EQ(up[0].text.find_first_not_of("-0123456789"), std::string::npos) << up[0].text;

    // A member's removal of a file is told even where the context never held it.
    const std::vector<LayerEvent> removal = stack.Receive("ann", "RCE absent.txt");
    ASSERT_EQ(removal.size(), 1U);
    EXPECT_EQ(std::tuple(removal[0].name, removal[0].user, removal[0].text),
              std::tuple("OnRemoveFromContext"s, "ann"s, "absent.txt"s));
}

TEST(Core, ForgetsTheAnnouncedGroupsAtARefreshAndAtTheLogout)
{
    Stack stack;
    for (const char* group : {"trio", "duo", "quartet"})
        stack.Receive("ann"s + group, "WKG "s + group + "\xB7" + "0");
    EXPECT_THAT(stack.layer.Core().GetGroupNames(), ElementsAre("trio", "duo", "quartet"));
    // A refresh empties the table at once; the groups come back only as their administrators
    // announce them again.
    stack.layer.Core().RefreshGroups();
    EXPECT_TRUE(stack.layer.Core().GetGroupNames().empty());
    EXPECT_FALSE(stack.layer.GroupExists("trio"));

    stack.JoinAnnsGroup("quartet");
    EXPECT_TRUE(stack.layer.GroupExists("quartet"));
    stack.top.events.clear();
    stack.layer.SendCommand({"Logout"});
    // Logging out forgets the group although ann has not withdrawn it.
    EXPECT_FALSE(stack.layer.GroupExists("quartet"));
    EXPECT_EQ(stack.layer.GetLocalUser(), "");
}

TEST(PeerLoss, KeepsAGroupThatLivesOnUnderItsSuccessor)
{
    Stack stack;
    stack.JoinAnnsGroup("quartet");
    stack.Receive("ann", "USR ann\xB7"
                         "Anna\xA6"
                         "cid\xB7"
                         "Cid");
    // The members elect cid at once; the group they still work in is not reported gone.
    EXPECT_THAT(stack.Lose("ann"),
                testing::Not(testing::Contains(testing::Field(&LayerEvent::name, "OnGroupRemoved"))));
    ASSERT_TRUE(stack.layer.GroupExists("quartet"));
    // The joining user does not appear, as it was never admitted. Cid is therefore the last
    // member, and the group ends with the next loss.
    EXPECT_THAT(stack.layer.Core().GetUserNames(), ElementsAre("Cid"));
    const std::vector<LayerEvent> up = stack.Lose("cid");
    EXPECT_THAT(stack.top.Names(), ElementsAre("OnUserRemoved", "OnGroupRemoved", "OnRemovePeer"));
    EXPECT_FALSE(stack.layer.GroupExists("quartet"));
}

TEST(PeerLoss, ElectsTheFirstRemainingMemberThatHasANickname)
{
    struct Case {
        const char* list;
        const char* successor;
        bool kept;
    } const cases[] = {
        {"\xB7Ghost\xA6"
         "ann\xB7"
         "Anna\xA6"
         "cid\xB7"
         "Cid",
         "New administrator: cid - Cid", true},
        // Nobody is left who could speak for the group.
        {"\xB7Ghost\xA6"
         "ann\xB7"
         "Anna",
         nullptr, false},
    };
    for (const Case& c : cases) {
        Stack stack;
        stack.JoinAnnsGroup("quartet");
        // This list replaces the one from the join and puts a member without a nickname first, so
        // that choosing simply the first remaining one would pick Ghost.
        stack.Receive("ann", "USR "s + c.list);
        stack.top.events.clear();
        stack.layer.Core().SendEvent({.name = "OnRemovePeer", .user = "ann"});
        const std::string left = "User 'Anna' left the group 'quartet'.";
        std::vector<std::string> told;
        for (const LayerEvent& event : stack.top.events) {
            if (event.name == "OnInfoMessage" && event.text != "RemovePeer ann")
                told.push_back(event.text);
        }
        // The election is told between the administrator's departure and the line about the member
        // that left; without a candidate that middle line is missing.
        if (c.successor)
            EXPECT_THAT(told, ElementsAre("The administrator left...", c.successor, left)) << c.list;
        else
            EXPECT_THAT(told, ElementsAre("The administrator left...", left)) << c.list;
        EXPECT_EQ(stack.layer.GroupExists("quartet"), c.kept) << c.list;
    }
}

TEST(Core, RefusesAGroupWithAnUnreadableFileBeforeLookingAtItsNameAndWithoutAWord)
{
    Stack stack;
    stack.Receive("ann", "WKG quartet\xB7"
                         "0");
    const std::string absent = (std::filesystem::path(testing::TempDir()) / "kolm-core-absent").string();
    // Removes what an earlier run may have left, so that the path surely cannot be read.
    std::filesystem::remove(absent);
    stack.top.events.clear();
    // Both the file and the name are unacceptable here. Had the name been looked at first, its
    // error line would have gone up; the silence shows that the files come first. The second call,
    // without files, gets as far as the name.
    EXPECT_FALSE(stack.layer.Core().CreateGroup("quartet", {absent}));
    EXPECT_TRUE(stack.top.events.empty());
    EXPECT_FALSE(stack.layer.Core().CreateGroup("quartet", {}));
    ASSERT_EQ(stack.top.events.size(), 1U);
    EXPECT_EQ(stack.top.events[0].text, "Errore - Gruppo gia' presente nella lista.");
}

TEST(Core, PassesUpUnchangedWhatThePeerManagerReportsAndTellsOfEachNewcomer)
{
    Stack stack;
    for (const char* name : {"OnPeerConnected", "OnPeerDisconnected", "OnSelectNetworkIntrface", "OnConnectionError",
                             "OnCommunicationError", "OnDebugMessage", "OnInfoMessage", "OnFatalError"}) {
        stack.top.events.clear();
        stack.layer.Core().SendEvent({.name = name,
                                      .user = "u",
                                      .text = "a\xB7"
                                              "b",
                                      .time = 9,
                                      .number = 4});
        // Exactly one event, equal in every compared field: the text is not split at its
        // separator, and the source is still the peer layer.
        ASSERT_EQ(stack.top.events.size(), 1U) << name;
        const LayerEvent& up = stack.top.events[0];
        EXPECT_EQ(std::tuple(up.name, up.user, up.text, up.time, up.source, up.number),
                  std::tuple(std::string(name), "u"s,
                             "a\xB7"
                             "b"s,
                             9, EventSource::P2P, 4));
    }

    stack.top.events.clear();
    const Stamp before = stack.layer.GetTime();
    stack.layer.Core().SendEvent({.name = "OnAddPeer", .user = "bob"});
    // The newcomer is told twice, first as a line of information with the nickname only in its
    // text, then as the event itself with the nickname as its user.
    ASSERT_EQ(stack.top.events.size(), 2U);
    const LayerEvent& info = stack.top.events[0];
    EXPECT_EQ(std::tuple(info.name, info.user, info.text, info.kind, info.source, info.number),
              std::tuple("OnInfoMessage"s, ""s, "AddPeer: bob"s, EventKind::Info, EventSource::Cscw, 0));
    EXPECT_LE(WrappingDifference(info.time, before), 1'000'000);
    EXPECT_EQ(std::tuple(stack.top.events[1].name, stack.top.events[1].user, stack.top.events[1].source),
              std::tuple("OnAddPeer"s, "bob"s, EventSource::P2P));
}

TEST(Core, AgreesToMakeAMissingSharedDirectory)
{
    Stack stack;
    const std::filesystem::path made = std::filesystem::path(testing::TempDir()) / "kolm-core-shared";
    // Clears away any directory of an earlier run; otherwise the call could succeed without having
    // made one.
    std::filesystem::remove_all(made);
    EXPECT_TRUE(stack.layer.Core().Peers().CheckSharedDirectory(made.string()));
    EXPECT_TRUE(std::filesystem::is_directory(made));
}

}  // namespace
}  // namespace kolm
