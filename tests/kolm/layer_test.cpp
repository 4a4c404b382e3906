// Addresses, the facade's targets and the tables, checked without a network.
#include "base/text.h"
#include "kolm/below_client.h"
#include "kolm/cscw_layer.h"
#include "kolm/p2p/address.h"
#include "kolm/p2p/layer_queue.h"
#include "kolm/p2p/listeners.h"
#include "kolm/p2p/peer_manager.h"
#include "kolm/p2p/wire.h"
#include "kolm/tables.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <type_traits>

#include <gmock/gmock.h>

namespace kolm {
namespace {

using testing::ElementsAre;
using namespace std::string_literals;

// The first part lands in the top byte, so Ip(10, 0, 0, 5) is 0x0A000005. The parts are not
// masked: a part above 255 would spill into its left neighbour, so callers keep each within 0 to
// 255.
constexpr IPv4 Ip(unsigned a, unsigned b, unsigned c, unsigned d)
{
    return a << 24 | b << 16 | c << 8 | d;
}

// A peer is an IPv4 address plus a small number, and the number is added to the base of a port
// kind. Peer 1 therefore has 24001 as its transponder port and 29001 as its file port, which is
// also its synchro port.
TEST(Addresses, PortsOffsetsAndBroadcast)
{
    const PeerAddress one{Ip(10, 0, 0, 5), 1};
    EXPECT_EQ(one.At(Port::Transponder).port, 24001);
    EXPECT_EQ(one.At(Port::ListenFile).port, 29001);
    EXPECT_EQ(one.At(Port::Synchro).port, one.At(Port::ListenFile).port);
    EXPECT_EQ((PeerAddress{Ip(10, 0, 0, 5), 3}.ToString()), "10.0.0.5:3");
    // The way back from a port to a peer needs the port kind, whose base is taken off again: 24007
    // leaves 7. An offset of 10, from 24010, is out of range and gives an empty optional instead
    // of a peer.
    EXPECT_EQ(PeerAddress::Of({Ip(192, 168, 0, 5), 24007}, Port::Transponder)->ToString(), "192.168.0.5:7");
    EXPECT_FALSE(PeerAddress::Of({Ip(192, 168, 0, 5), 24010}, Port::Transponder));
    EXPECT_EQ((InterfaceRecord{Ip(192, 168, 1, 20), Ip(255, 255, 255, 0)}.Broadcast()), Ip(192, 168, 1, 255));
}

TEST(Texts, SplittingKeepsEmptyParts)
{
    // The literals are cut after the separator because a hex escape swallows every hex digit that
    // follows: "\xB7b" in one piece would be read as a single escape. With n separators the result
    // has n + 1 parts, so a trailing separator yields a last empty part.
    EXPECT_THAT(partora::Split("a\xB7"
                               "b\xB7",
                               kFieldSeparator),
                ElementsAre("a", "b", ""));
    EXPECT_THAT(partora::Split("", kFieldSeparator), ElementsAre(""));
    EXPECT_THAT(partora::Split("a\xB7\xB7"
                               "b",
                               kFieldSeparator),
                ElementsAre("a", "", "b"));
    // SplitAt cuts at the first separator and leaves later ones in the second half. Without a
    // separator the whole text is the first half and the second is empty.
    EXPECT_EQ(SplitAt("x y z", ' '), (std::pair<std::string, std::string>{"x", "y z"}));
    EXPECT_EQ(SplitAt("xyz", ' '), (std::pair<std::string, std::string>{"xyz", ""}));

    std::vector<std::string> parts{"kept"};
    // SplitString appends to what the vector already holds and answers the new size of the vector,
    // not the number of parts it added: 1 kept + 3 added = 4.
    EXPECT_EQ(SplitString("a\xB7"
                          "b\xB7",
                          parts, kFieldSeparator),
              4U);
    EXPECT_THAT(parts, ElementsAre("kept", "a", "b", ""));
    std::vector<std::string> empty;
    EXPECT_EQ(SplitString("", empty, kFieldSeparator), 1U);
    EXPECT_THAT(empty, ElementsAre(""));

    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(IntToString(2147483647), "2147483647");
    // Trim takes off spaces and no other white space, so a leading tab stays where it is, and a
    // text of nothing but spaces becomes empty.
    EXPECT_EQ(Trim("  x y  "), "x y");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("\tx "), "\tx");
}

TEST(Addresses, ReadTheClassicDottedFormsAndNameAPeerByItsPort)
{
    struct Case {
        const char* text;
        std::optional<IPv4> address;
    };
    // The last part fills the bytes that remain: in "10.1" the 1 fills three bytes, in "1.2.65535"
    // the 65535 fills two and becomes 255.255, and 3232235525 fills four. A leading 0 means octal,
    // so 012 is 10 and 08 is refused, since 8 is no octal digit. A part one above its room is
    // refused too, as 65536 in two bytes or 4294967296 in four.
    for (const auto& [text, expected] : {
             Case{"10.1", Ip(10, 0, 0, 1)},
             Case{"0x7f.1", Ip(127, 0, 0, 1)},
             Case{"012.0.0.1", Ip(10, 0, 0, 1)},
             Case{"192.168.0.5", Ip(192, 168, 0, 5)},
             Case{"3232235525", Ip(192, 168, 0, 5)},
             Case{"1.2.65535", Ip(1, 2, 255, 255)},
             Case{"1.2.3.4.5", std::nullopt},
             Case{"1..2", std::nullopt},
             Case{"1.2.", std::nullopt},
             Case{"", std::nullopt},
             Case{"256.1.1.1", std::nullopt},
             Case{"0X7f.0.0.1", std::nullopt},
             Case{"08.0.0.1", std::nullopt},
             Case{"1.2.65536", std::nullopt},
             Case{"4294967296", std::nullopt},
             Case{"1.2.3.256", std::nullopt},
         }) {
        // The 7 is a marker: after a refusal the address must still hold it, because ParseIPv4
        // writes its result only for a text that it accepts.
        IPv4 address = 7;
        EXPECT_EQ(ParseIPv4(text, address), expected.has_value()) << text;
        EXPECT_EQ(address, expected.value_or(7)) << text;
    }
    EXPECT_EQ(ResolveHost("10.1"), Ip(10, 0, 0, 1));
    EXPECT_EQ(ResolveHost("localhost"), Ip(127, 0, 0, 1));

    // Here no port kind is given, and the number of the peer is still found for ports of different
    // bases: 24007 gives 7 and 26003 gives 3.
    EXPECT_EQ(MakePeerAddress(Ip(192, 168, 0, 5), 24007), "192.168.0.5:7");
    EXPECT_EQ(MakePeerAddress(Ip(10, 0, 0, 5), 26003), "10.0.0.5:3");
}

// The table takes two entries under one name, and its methods disagree on which they use. GetAdmin
// answers from the last match, while GetCount, SetAdmin and Remove work on the first. GetCount
// also accepts an administrator in place of a group name.
TEST(Tables, GroupsKeepTheirOrderAndDuplicates)
{
    GroupTable groups;
    groups.Add({"a", "quartet", 1});
    groups.Add({"b", "quartet", 2});
    groups.Add({"c", "trio", 3});
    EXPECT_EQ(groups.Count(), 3U);
    EXPECT_EQ(groups.GetAdmin("quartet"), "b");
    EXPECT_EQ(groups.GetCount("quartet"), 1);
    EXPECT_EQ(groups.GetCount("c"), 3);
    EXPECT_EQ(groups.GetCount("duo"), -1);
    EXPECT_EQ(groups.GetAdmin("duo"), "");
    // The new administrator goes to the first quartet, the one with count 1. GetAdmin reads the
    // last one and so still says "b", while GetCount("z") finds the changed entry.
    groups.SetAdmin("quartet", "z");
    EXPECT_EQ(groups.GetAdmin("quartet"), "b");
    EXPECT_EQ(groups.GetCount("z"), 1);
    // One call removes one entry: the first quartet goes and the second, of "b" with count 2,
    // remains and answers from then on.
    EXPECT_TRUE(groups.Remove("quartet"));
    EXPECT_FALSE(groups.Remove("duo"));
    EXPECT_TRUE(groups.Contains("quartet"));
    EXPECT_EQ(groups.RemoveAdministeredBy("c"), "trio");
    EXPECT_FALSE(groups.Contains("trio"));
    ASSERT_EQ(groups.GetNames(), std::vector<std::string>{"quartet"});
    EXPECT_EQ(groups.GetAdmin("quartet"), "b");
    EXPECT_EQ(groups.GetCount("quartet"), 2);

    // The list text puts 0xB7 between a nickname and its name and 0xA6 between users, and
    // SetUsersFromText reads the same form back in the same order.
    Group group;
    group.admin = "A";
    group.users = {{"A", "Anna"}, {"B", "Bruno"}};
    EXPECT_EQ(group.UserListText(), "A\xB7"
                                    "Anna\xA6"
                                    "B\xB7"
                                    "Bruno");
    Group copy;
    copy.SetUsersFromText(group.UserListText());
    EXPECT_EQ(copy.Nicknames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(copy.NameOf("B"), "Bruno");
    EXPECT_FALSE(group.RemoveUser("nobody"));
    EXPECT_EQ(group.users.size(), 2U);
    // Removing the administrator from the users does not clear the admin field. It is emptied when
    // the last user goes, so in between it can name somebody who is no longer in the list.
    group.RemoveUser("A");
    EXPECT_EQ(group.admin, "A");
    group.RemoveUser("B");
    EXPECT_EQ(group.admin, "");
}

// A message carries its target in the third field, a command in the second. The target is taken
// out and written as 0xB1, the name and a space: in front of both remaining fields of a message,
// but only in front of the first field of a command. An empty target is dropped without leaving a
// mark.
TEST(Targets, AreWrittenInFrontOfEachPart)
{
    using Rewrite = void (*)(LayerCommand&);
    struct Case {
        Rewrite rewrite;
        std::string given;
        std::string sent;
    } const cases[] = {
        {cscwLayer::AddTargetToMessage,
         "hi\xB7"
         "arg\xB7"
         "violin",
         "\xB1violin hi\xB7\xB1violin arg"},
        {cscwLayer::AddTargetToMessage, "hi\xB7\xB7", "hi\xB7"},
        // Fields beyond the third are not read: the target is the third.
        {cscwLayer::AddTargetToMessage,
         "hi\xB7"
         "a\xB7"
         "b\xB7"
         "c",
         "\xB1"
         "b hi\xB7\xB1"
         "b a"},
        {cscwLayer::AddTargetToCommand,
         "start\xB7"
         "violin\xB7"
         "2000000",
         "\xB1violin start\xB7"
         "2000000"},
        {cscwLayer::AddTargetToCommand,
         "start\xB7\xB7"
         "5",
         "start\xB7"
         "5"},
    };
    for (const Case& c : cases) {
        // A fresh command is made for each case because the rewrite changes its text in place.
        LayerCommand command{.text = c.given};
        c.rewrite(command);
        EXPECT_EQ(command.text, c.sent) << c.given;
    }
}

// Stands at the upper end of the stack under test and keeps a copy of each event that gets that
// far, in order of arrival. It leaves the handled flag alone, so the copies show the flag as the
// layer below passed it on.
class Top : public EventHandler {
public:
    std::vector<LayerEvent> events;

private:
    void ProcessEvent(LayerEvent& event) override { events.push_back(event); }
};

// An external message or command is heard when it has no target, when its target is empty, or when
// the target equals the layer's own name. The mark is then taken off, and of the fields only the
// first is left in the text: "\xB1violin hello\xB7\xB1violin x" becomes "hello" for violin.
TEST(Targets, DecideWhichObjectHearsAMessage)
{
    struct Case {
        std::string own;
        std::string text;
        std::optional<std::string> heard;
    } const cases[] = {
        {"violin", "\xB1violin hello\xB7\xB1violin x", "hello"},
        {"cello", "\xB1violin hello\xB7\xB1violin x", std::nullopt},
        {"", "\xB1violin hello\xB7\xB1violin x", "violin hello"},
        {"cello", "hello\xB7x", "hello"},
        {"cello", "\xB1 hello", "hello"},
    };
    for (const Case& c : cases) {
        for (const char* name : {"OnExtMessage", "OnExtCommand"}) {
            Top top;
            const BelowAClient below;
            cscwLayer layer(top);
            layer.SetTarget("quartet", c.own);
            layer.SendEvent({.name = name, .text = c.text});
            if (!c.heard) {
                EXPECT_TRUE(top.events.empty()) << c.text;
                continue;
            }
            ASSERT_EQ(top.events.size(), 1U) << c.text;
            EXPECT_EQ(top.events[0].text, *c.heard) << c.own << " " << name;
        }
    }
    // The filter belongs to the two external events alone. Other events keep their text as it
    // came, even when it begins with a mark for somebody else: here cello still passes on a text
    // marked for violin.
    Top top;
    const BelowAClient below;
    cscwLayer layer(top);
    layer.SetTarget("quartet", "cello");
    layer.SendEvent({.name = "OnUserAdded",
                     .text = "\xB1violin a\xB7"
                             "b"});
    ASSERT_EQ(top.events.size(), 1U);
    EXPECT_EQ(top.events[0].text, "\xB1violin a\xB7"
                                  "b");
}

/// The events that the peer and report listeners answer, each by the operation of its name.
const std::vector<std::string> kListenerEvents = {"OnMsgRcv",
                                                  "OnFileTransferRequest",
                                                  "OnFileTransferRefused",
                                                  "OnFileTransferStart",
                                                  "OnFileTransferComplete",
                                                  "OnFileReceived",
                                                  "OnFileTransferAbort",
                                                  "OnAddPeer",
                                                  "OnRemovePeer",
                                                  "OnPeerConnected",
                                                  "OnPeerDisconnected",
                                                  "OnSelectNetworkIntrface",
                                                  "OnCommunicationError",
                                                  "OnConnectionError",
                                                  "OnDebugMessage",
                                                  "OnInfoMessage",
                                                  "OnFatalError"};

TEST(Facade, HandsEachEventToTheOperationOfItsNameAndPassesOnTheRestUntouched)
{
    // The facade has to be all three listeners, since it is through their operations that it
    // answers peer, report and group events by name.
    static_assert(std::is_base_of_v<PeerListener, cscwLayer> && std::is_base_of_v<ReportListener, cscwLayer> &&
                  std::is_base_of_v<CscwListener, cscwLayer>);
    Top top;
    const BelowAClient below;
    cscwLayer layer(top);
    layer.SetTarget("quartet", "cello");
    // The text is addressed to violin while the layer is cello. A filter that reached beyond the
    // two external events would swallow these events, and the count of one below would fail.
    const std::string addressed = "\xB1violin a\xB7"
                                  "b";
    std::vector<std::string> names = kListenerEvents;
    names.insert(names.end(), {"OnGroupCreated", "OnUserAdded", "OnUserRemoved", "OnGroupRemoved", "OnJoinError",
                               "OnAddToContext", "OnRemoveFromContext", "OnValidationRequest", "OnGroupLeft", "JOI"});
    for (const std::string& name : names) {
        top.events.clear();
        layer.SendEvent({.name = name, .user = "u", .text = addressed, .time = 5, .number = 2});
        ASSERT_EQ(top.events.size(), 1U) << name;
        const LayerEvent& up = top.events[0];
        // The fields are compared together so that a change to any one of them on the way up
        // shows, along with the name of the event that suffered it.
        EXPECT_EQ(std::tuple(up.name, up.user, up.text, up.time, up.number), std::tuple(name, "u"s, addressed, 5, 2));
    }
}

// Overrides one report operation and two peer operations and leaves the rest to the base classes.
// Each override notes a word of its own beside the event's name, so a call that went to the wrong
// operation can be told from the right one.
class Listener : public PeerListener, public ReportListener {
public:
    std::vector<std::string> heard;

private:
    bool OnFatalError(LayerEvent& event) override
    {
        heard.push_back("fatal " + event.name);
        return true;
    }
    bool OnAddPeer(LayerEvent& event) override
    {
        heard.push_back("peer " + event.name);
        return true;
    }
    bool OnSelectNetworkIntrface(LayerEvent& event) override
    {
        heard.push_back("select " + event.name);
        return true;
    }
};

TEST(Listeners, DispatchExactNamesOnly)
{
    Listener listener;
    std::vector<bool> answers;
    for (const char* name : {"OnFatalError", "OnAddPeer", "OnUserAdded", "OnSelectNetworkIntrface",
                             "OnSelectNetworkInterface", "onaddpeer"}) {
        LayerEvent event{.name = name};
        // Both bases have a Dispatch, so the call has to name the one it means. Each event gives
        // two answers, peer first and report second, which makes twelve for the six names:
        // "OnFatalError" gives false, true and "OnAddPeer" gives true, false.
        answers.push_back(listener.PeerListener::Dispatch(event));
        answers.push_back(listener.ReportListener::Dispatch(event));
        // Dispatching alone does not mark an event as handled. That is left to the operation, and
        // none of those here does it.
        EXPECT_FALSE(event.handled);
    }
    EXPECT_THAT(listener.heard, ElementsAre("fatal OnFatalError", "peer OnAddPeer", "select OnSelectNetworkIntrface"));
    // The operation's own answer comes back; a name without an operation, or one left alone, answers false.
    EXPECT_THAT(answers, ElementsAre(false, true, true, false, false, false, true, false, false, false, false, false));
    // This is a name that the peer listener knows but that Listener does not override, so the
    // operation of the base class runs and answers false.
    LayerEvent left{.name = "OnMsgRcv"};
    EXPECT_FALSE(listener.PeerListener::Dispatch(left));
}

/// A queue below `above` that writes down what its operations hear.
class HearingQueue : public PeerListenerQueue {
public:
    explicit HearingQueue(EventHandler& above) : PeerListenerQueue(&above) {}

    std::vector<std::string> heard;
};

/// A layer that takes the arrivals of peers for itself and is told of fatal errors.
class ListeningLayer : public HearingQueue {
public:
    using HearingQueue::HearingQueue;

private:
    // Answering true does not stop an event. As handled stays false here, the queue still passes
    // the fatal error to the layer above.
    bool OnFatalError(LayerEvent& event) override
    {
        heard.push_back("fatal " + event.text);
        return true;
    }
    // Setting handled is what keeps the event in this layer, and so "OnAddPeer" is missing from
    // what the top receives.
    bool OnAddPeer(LayerEvent& event) override
    {
        heard.push_back("peer " + event.user);
        event.handled = true;
        return true;
    }
};

TEST(Listeners, AQueueProcessesTheEventsOfItsNamesAndPassesOnTheRest)
{
    Top top;
    const BelowAClient below;
    ListeningLayer layer(top);
    layer.SendEvent({.name = "OnFatalError", .text = "no offset", .kind = EventKind::Error});
    layer.SendEvent({.name = "OnAddPeer", .user = "bob"});
    layer.SendEvent({.name = "OnUserAdded", .user = "carl"});
    // One letter in the wrong case is enough to make this an unknown name: no operation runs and
    // the event goes up like any other.
    layer.SendEvent({.name = "OnAddpeer", .user = "dan"});
    EXPECT_THAT(layer.heard, ElementsAre("fatal no offset", "peer bob"));
    std::vector<std::string> passedOn;
    for (const LayerEvent& event : top.events)
        passedOn.push_back(event.name);
    EXPECT_THAT(passedOn, ElementsAre("OnFatalError", "OnUserAdded", "OnAddpeer"));
}

/// Turns a received message into a report of its own, as the core does with some codes.
class Renaming : public HearingQueue {
public:
    using HearingQueue::HearingQueue;

private:
    // The name changes while the event is being dispatched. A dispatcher that went on comparing
    // names after the call would find the new name too and call OnInfoMessage for the same event.
    bool OnMsgRcv(LayerEvent& event) override
    {
        heard.push_back("message");
        event.name = "OnInfoMessage";
        return true;
    }
    bool OnInfoMessage(LayerEvent&) override
    {
        heard.push_back("info");
        return true;
    }
};

TEST(Listeners, CallOneOperationForAnEventThatItsOperationRenames)
{
    Top top;
    const BelowAClient below;
    Renaming layer(top);
    layer.SendEvent({.name = "OnMsgRcv"});
    layer.SendEvent({.name = "OnInfoMessage"});
    // One entry for each event sent. A second dispatch of the renamed event would give "message",
    // "info", "info".
    EXPECT_THAT(layer.heard, ElementsAre("message", "info"));
    ASSERT_EQ(top.events.size(), 2U);
    // The operation works on the event itself and not on a copy, so the layer above sees it under
    // its new name.
    EXPECT_EQ(top.events[0].name, "OnInfoMessage");
}

/// Hears every one of the network's events and writes down which operation was called.
class HearingAll : public HearingQueue {
public:
    using HearingQueue::HearingQueue;

private:
    // The operation passes its own name as a literal instead of reading event.name, so a
    // dispatcher that called the wrong operation would be found out. Marking the event as handled
    // keeps it from the top, which the test relies on.
    void Heard(std::string operation, LayerEvent& event)
    {
        heard.push_back(std::move(operation));
        event.handled = true;
    }
    bool OnMsgRcv(LayerEvent& event) override
    {
        Heard("OnMsgRcv", event);
        return true;
    }
    bool OnFileTransferRequest(LayerEvent& event) override
    {
        Heard("OnFileTransferRequest", event);
        return true;
    }
    bool OnFileTransferRefused(LayerEvent& event) override
    {
        Heard("OnFileTransferRefused", event);
        return true;
    }
    bool OnFileTransferStart(LayerEvent& event) override
    {
        Heard("OnFileTransferStart", event);
        return true;
    }
    bool OnFileTransferComplete(LayerEvent& event) override
    {
        Heard("OnFileTransferComplete", event);
        return true;
    }
    bool OnFileReceived(LayerEvent& event) override
    {
        Heard("OnFileReceived", event);
        return true;
    }
    bool OnFileTransferAbort(LayerEvent& event) override
    {
        Heard("OnFileTransferAbort", event);
        return true;
    }
    bool OnAddPeer(LayerEvent& event) override
    {
        Heard("OnAddPeer", event);
        return true;
    }
    bool OnRemovePeer(LayerEvent& event) override
    {
        Heard("OnRemovePeer", event);
        return true;
    }
    bool OnPeerConnected(LayerEvent& event) override
    {
        Heard("OnPeerConnected", event);
        return true;
    }
    bool OnPeerDisconnected(LayerEvent& event) override
    {
        Heard("OnPeerDisconnected", event);
        return true;
    }
    bool OnSelectNetworkIntrface(LayerEvent& event) override
    {
        Heard("OnSelectNetworkIntrface", event);
        return true;
    }
    bool OnCommunicationError(LayerEvent& event) override
    {
        Heard("OnCommunicationError", event);
        return true;
    }
    bool OnConnectionError(LayerEvent& event) override
    {
        Heard("OnConnectionError", event);
        return true;
    }
    bool OnDebugMessage(LayerEvent& event) override
    {
        Heard("OnDebugMessage", event);
        return true;
    }
    bool OnInfoMessage(LayerEvent& event) override
    {
        Heard("OnInfoMessage", event);
        return true;
    }
    bool OnFatalError(LayerEvent& event) override
    {
        Heard("OnFatalError", event);
        return true;
    }
};

TEST(Listeners, EachOfTheSeventeenNamesReachesItsOwnOperationAndNoNearName)
{
    const std::vector<std::string>& names = kListenerEvents;
    for (const std::string& name : names) {
        // The stack is made anew for each name, so that what is heard can be compared with exactly
        // that one name.
        Top top;
        const BelowAClient below;
        HearingAll layer(top);
        layer.SendEvent({.name = name});
        EXPECT_THAT(layer.heard, ElementsAre(name));
        EXPECT_TRUE(top.events.empty()) << name;

        // One letter off, in case, missing or added: nothing is called and the event goes on as it came.
        std::string upper = name;
        // The cast to unsigned char is required because std::toupper is undefined for negative
        // values other than EOF. The last letter of each name is lower case, so this always yields
        // a different text, as in "OnMsgRcV".
        upper.back() = static_cast<char>(std::toupper(static_cast<unsigned char>(upper.back())));
        // The four neighbours catch comparisons that ignore case, compare only a prefix or skip
        // leading blanks.
        for (const std::string& near : {upper, name.substr(0, name.size() - 1), name + "s", " " + name}) {
            // The layer and the top are used again for each neighbour, so both records are emptied
            // first. The first round would otherwise still hold the exact name heard above.
            layer.heard.clear();
            top.events.clear();
            layer.SendEvent({.name = near, .text = "t"});
            EXPECT_TRUE(layer.heard.empty()) << near;
            ASSERT_EQ(top.events.size(), 1U) << near;
            EXPECT_EQ(top.events[0].name, near);
            EXPECT_EQ(top.events[0].text, "t");
            EXPECT_FALSE(top.events[0].handled);
        }
    }
}

/// Answers true for the one group event that it hears.
class HearingGroupEvents : public CscwListener {
public:
    std::vector<std::string> heard;

private:
    bool OnValidationRequest(LayerEvent& event) override
    {
        heard.push_back(event.name);
        return true;
    }
};

TEST(Listeners, GroupEventsGiveTheAnswerOfTheirOperation)
{
    HearingGroupEvents listener;
    std::vector<bool> answers;
    // The names end with one in the wrong case and one that belongs to the peer listener. Both
    // answer false, as do the nine group events whose operations are not overridden.
    for (const char* name : {"OnUserAdded", "OnUserRemoved", "OnJoinError", "OnGroupCreated", "OnGroupRemoved",
                             "OnExtMessage", "OnExtCommand", "OnAddToContext", "OnRemoveFromContext",
                             "OnValidationRequest", "onValidationRequest", "OnMsgRcv"}) {
        LayerEvent event{.name = name};
        answers.push_back(listener.Dispatch(event));
    }
    EXPECT_THAT(listener.heard, ElementsAre("OnValidationRequest"));
    EXPECT_THAT(answers,
                ElementsAre(false, false, false, false, false, false, false, false, false, true, false, false));
}

}  // namespace
}  // namespace kolm

namespace kolm {
namespace {

// Says no to both questions that the manager may ask. The nickname is merely a value that the
// interface demands.
class Refusing : public PeerManagerClient {
    std::string MakeNickname(const std::string&) override { return "n"; }
    bool AcceptFile(const std::string&, const std::string&) override { return false; }
    bool ConfirmCreateDirectory(const std::string&) override { return false; }
};

TEST(SharedDirectory, IsCheckedMadeOrRefused)
{
    const std::filesystem::path scratch = std::filesystem::path(testing::TempDir()) / "kolm-shared";
    // Leftovers of an earlier run would make "made" exist already, and the messages about its
    // creation would then be missing from the list compared at the end.
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    const std::string file = (scratch / "plain").string();
    // The stream is a temporary, closed at the end of this statement, so the file is on disk
    // before the manager looks at it.
    std::ofstream(file) << "x";

    Top top;
    PeerManager manager(top);
    EXPECT_EQ(manager.GetSharedDirectory(), ".");
    // A plain file cannot serve as the directory. It is refused with a message, whereas a path
    // that does not exist yet is acted on below.
    EXPECT_FALSE(manager.CheckSharedDirectory(file));
    // Trailing separators of both kinds are cut off before the path is used and stored, so
    // "made//\" becomes "made". With no client set to ask, the missing directory is simply
    // created.
    EXPECT_TRUE(manager.CheckSharedDirectory(scratch.string() + "/made//\\"));
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "made"));
    EXPECT_EQ(manager.GetSharedDirectory(), scratch.string() + "/made");
    // The root keeps its one separator, which is all it is.
    EXPECT_TRUE(manager.CheckSharedDirectory("//"));
    EXPECT_EQ(manager.GetSharedDirectory(), "/");
    // The file is looked for on disk first, and its absence is what gives -1 here, as the message
    // in the list below shows.
    EXPECT_EQ(manager.SendFile("bob", (scratch / "absent").string(), true), -1);

    Refusing refusing;
    manager.SetClient(refusing);
    const std::string kept = (scratch / "kept").string();
    // The client declines the creation, so nothing appears on disk. The answer is still true and
    // the path is still taken over, so true does not promise that the directory exists.
    EXPECT_TRUE(manager.CheckSharedDirectory(kept));
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_EQ(manager.GetSharedDirectory(), kept);

    // The messages follow the calls above in order. The root adds none because it exists, and the
    // declined directory has its "doesn't exist" line without a "Creating" line after it.
    std::vector<std::string> texts;
    for (const LayerEvent& event : top.events) {
        EXPECT_EQ(event.name, "OnDebugMessage");
        texts.push_back(event.text);
    }
    const std::string made = scratch.string() + "/made";
    EXPECT_THAT(texts,
                ElementsAre("The path you chosen already exist but it isn't a directory!",
                            "The directory '" + made + "' doesn't exist.", "Creating the directory '" + made + "'...",
                            "The file '" + (scratch / "absent").string() + "' doesn't exist!",
                            "The directory '" + kept + "' doesn't exist."));
}

}  // namespace
}  // namespace kolm

namespace kolm {
namespace {

/// What the core raises for a peer message from the sender.
std::vector<LayerEvent> Receive(Top& top, cscwLayer& layer, const std::string& sender, const std::string& text)
{
    // Emptying the top first makes the result hold just what this one message caused. The message
    // enters at the core, beneath the facade, so it runs through the group protocol and then
    // through the facade's operations before it is recorded. The result is a copy and outlives the
    // next call.
    top.events.clear();
    layer.Core().SendEvent({.name = "OnMsgRcv", .user = sender, .text = text, .time = 77});
    return top.events;
}

// The limit of two groups counts per announcer. Bob's band is there to show it: it survives
// everything that ann announces and is still listed at the end.
TEST(GroupProtocol, AnAnnouncerHoldsOnlyItsLastTwoGroupsAndKeepsOneThatItsSuccessorTakesOver)
{
    Top top;
    const BelowAClient below;
    cscwLayer layer(top);
    Receive(top, layer, "bob",
            "WKG band\xB7"
            "2");
    Receive(top, layer, "ann",
            "WKG quartet\xB7"
            "5");
    // Ann has left the quartet to its members and announces a new group before carl, who takes it over, says so.
    std::vector<LayerEvent> up = Receive(top, layer, "ann",
                                         "WKG trio\xB7"
                                         "3");
    ASSERT_EQ(up.size(), 1U);
    EXPECT_EQ(std::tuple(up[0].name, up[0].user, up[0].text), std::tuple("OnGroupCreated"s, "ann"s,
                                                                         "trio\xB7"
                                                                         "3"s));
    // This hands the quartet to carl, so it no longer counts among ann's groups. The announcement
    // of trio before it raised no removal, because quartet and trio together were just within
    // ann's limit.
    Receive(top, layer, "carl", "ADC quartet carl");
    EXPECT_THAT(layer.Core().GetGroupNames(), testing::ElementsAre("band", "quartet", "trio"));
    up = Receive(top, layer, "carl", "RWG quartet");
    ASSERT_EQ(up.size(), 1U);
    EXPECT_EQ(std::tuple(up[0].name, up[0].text), std::tuple("OnGroupRemoved"s, "quartet"s));

    // A third group gives up the oldest of the two, however many it announces.
    Receive(top, layer, "ann",
            "WKG duo\xB7"
            "2");
    up = Receive(top, layer, "ann",
                 "WKG solo\xB7"
                 "1");
    // Ann holds trio and duo when solo arrives, so trio, the older, has to go. Its removal is
    // raised before the creation of solo, and under ann's name.
    ASSERT_EQ(up.size(), 2U);
    EXPECT_EQ(std::tuple(up[0].name, up[0].user, up[0].text), std::tuple("OnGroupRemoved"s, "ann"s, "trio"s));
    EXPECT_EQ(up[1].name, "OnGroupCreated");
    // Each round pushes out ann's oldest group, so the table stays at three entries whatever
    // number of groups one peer announces.
    for (int i = 0; i < 1000; ++i)
        Receive(top, layer, "ann", "WKG group " + std::to_string(i) + "\xB7" + "1");
    EXPECT_THAT(layer.Core().GetGroupNames(), testing::ElementsAre("band", "group 998", "group 999"));
}

TEST(GroupProtocol, AnnouncementsAndUnknownCodesFromAnyPeer)
{
    Top top;
    const BelowAClient below;
    cscwLayer layer(top);

    std::vector<LayerEvent> up = Receive(top, layer, "ann",
                                         "WKG quartet\xB7"
                                         "5");
    ASSERT_EQ(up.size(), 1U);
    EXPECT_EQ(std::tuple(up[0].name, up[0].text, up[0].source), std::tuple("OnGroupCreated"s,
                                                                           "quartet\xB7"
                                                                           "5"s,
                                                                           EventSource::Cscw));
    EXPECT_TRUE(layer.Core().GroupExists("quartet"));
    // The group is already known, so no second creation is raised. The message goes up under its
    // own code instead.
    up = Receive(top, layer, "ann",
                 "WKG quartet\xB7"
                 "9");
    ASSERT_EQ(up.size(), 1U);
    EXPECT_EQ(up[0].name, "WKG");

    // Unknown codes go up under their own names, unless such a name could pass for that of an event.
    struct Unknown {
        // In this table a null name stands for a text of which nothing may reach the top. The
        // three such texts begin with "On", and "OnX" shows that the prefix is enough even when no
        // event has that name.
        const char* text;
        const char* name;
        const char* rest;
    } const unknown[] = {
        {"XYZ some rest", "XYZ", "some rest"}, {"SYN", "SYN", ""},
        {"HELLO there", "HELLO", "there"},     {"OnFatalError boom", nullptr, ""},
        {"OnExtMessage hi", nullptr, ""},      {"OnX", nullptr, ""},
    };
    for (const Unknown& u : unknown) {
        up = Receive(top, layer, "zed", u.text);
        if (!u.name) {
            EXPECT_TRUE(up.empty()) << u.text;
            continue;
        }
        ASSERT_EQ(up.size(), 1U) << u.text;
        EXPECT_EQ(std::tuple(up[0].name, up[0].text, up[0].user, up[0].source, up[0].kind),
                  std::tuple(u.name, u.rest, "zed"s, EventSource::Cscw, EventKind::Event))
            << u.text;
    }

    // A leave from a peer that no list holds changes nothing and goes no further: a removal would lower the count
    // of members that the object shows.
    up = Receive(top, layer, "zed", "LEA");
    EXPECT_TRUE(up.empty());

    // This one is turned into an information for the user: the sender is left out, while the time
    // of the message, 77, is kept.
    up = Receive(top, layer, "zed", "GST");
    ASSERT_EQ(up.size(), 1U);
    EXPECT_EQ(std::tuple(up[0].name, up[0].user, up[0].kind, up[0].time),
              std::tuple("OnInfoMessage"s, ""s, EventKind::Info, 77));

    up = Receive(top, layer, "ann", "NJO 2");
    ASSERT_EQ(up.size(), 0U) << "only the administrator of the group being joined refuses";
    up = Receive(top, layer, "ann", "RWG quartet");
    ASSERT_EQ(up.size(), 1U);
    EXPECT_EQ(up[0].name, "OnGroupRemoved");
    EXPECT_FALSE(layer.Core().GroupExists("quartet"));
}

}  // namespace
}  // namespace kolm

namespace kolm {
namespace {

// One thread works through the records, so they come out in the order in which they went in. The
// record named "slow" holds that thread until the test releases it, which lets Stop be called
// while a record is in hand.
TEST(Queues, ProcessInArrivalOrderAndStopOnlyAfterTheRecordInHand)
{
    std::mutex lock;
    std::vector<std::string> processed;
    std::atomic<bool> release = false;
    std::atomic<bool> slowBegun = false;
    LayerQueue<LayerEvent> queue;
    queue.Start([&](LayerEvent& event) {
        slowBegun = slowBegun || event.name == "slow";
        // The wait comes before the lock is taken, so the processing thread does not hold the list
        // while it spins.
        while (event.name == "slow" && !release)
            std::this_thread::yield();
        const std::lock_guard guard(lock);
        processed.push_back(event.name);
    });
    for (const char* name : {"a", "b", "slow", "later"})
        queue.Append({.name = name});
    // Once "slow" has begun, "a" and "b" are done and "later" is still waiting.
    while (!slowBegun)
        std::this_thread::yield();
    // Stop waits for the record in hand, and that one waits for the release further down. Called
    // in this thread, Stop would never return.
    std::thread stopper([&] { queue.Stop(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release = true;
    stopper.join();

    const std::lock_guard guard(lock);
    // Nothing is claimed about "later": the sleep makes it likely, not certain, that Stop is under
    // way before the release. What must hold is that "slow" was finished and not cut off.
    ASSERT_GE(processed.size(), 3U);
    EXPECT_THAT(std::vector(processed.begin(), processed.begin() + 3), ElementsAre("a", "b", "slow"));
}

}  // namespace
}  // namespace kolm

namespace kolm {
namespace {

TEST(Queues, ProcessWhatTwoThreadsAppendAtOnceEachOnceInTheirOrder)
{
    constexpr int kEach = 500;
    std::mutex lock;
    std::vector<std::string> processed;
    LayerQueue<LayerCommand> queue;
    queue.Start([&](LayerCommand& command) {
        const std::lock_guard guard(lock);
        processed.push_back(command.name);
    });
    {
        // The threads join when the block ends, so the 1000 records are all appended before the
        // waiting below begins.
        std::vector<std::jthread> producers;
        for (const char* producer : {"a", "b"}) {
            producers.emplace_back([&queue, producer] {
                for (int i = 0; i < kEach; ++i)
                    queue.Append({.name = producer + std::to_string(i)});
            });
        }
    }
    for (;;) {
        // The guard lives for one round of the loop, which gives the processing thread its turn
        // between two looks at the size.
        const std::lock_guard guard(lock);
        if (processed.size() >= 2 * kEach)
            break;
    }
    queue.Stop();

    // Each producer has its own counter, starting at 0. A lost, doubled or overtaking record
    // breaks the match: after "a0" and "a1" the next from "a" must be "a2", wherever the records
    // of "b" fall in between.
    std::map<char, int> next;
    for (const std::string& name : processed)
        EXPECT_EQ(std::stoi(name.substr(1)), next[name[0]]++) << name;
    EXPECT_EQ(next['a'], kEach);
    EXPECT_EQ(next['b'], kEach);
}

TEST(Queues, LetTheirOwnProcessingAppendToThem)
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> processed;
    LayerQueue<LayerCommand> queue;
    // The append happens inside the processing of "first". A queue that kept its own lock during
    // processing would block itself here.
    queue.Start([&](LayerCommand& command) {
        if (command.name == "first")
            queue.Append({.name = "follow-up"});
        const std::lock_guard guard(lock);
        processed.push_back(command.name);
        changed.notify_all();
    });
    queue.Append({.name = "first"});
    std::unique_lock guard(lock);
    // The wait gives up the lock while it sleeps, so the processing thread can add its names. The
    // limit of five seconds ends the wait if the follow-up never comes, and the comparison then
    // fails.
    changed.wait_for(guard, std::chrono::seconds(5), [&] { return processed.size() == 2; });
    EXPECT_THAT(processed, ElementsAre("first", "follow-up"));
    // The lock must be free before Stop, because the processing thread may need it to finish the
    // record in hand, and Stop waits for that record.
    guard.unlock();
    queue.Stop();
}

/// Counts its passes until it is told to end.
class Counter : public Thread {
public:
    // The thread is ended here, while passes and the override of run still exist. In the base
    // destructor this part of the object would already be gone.
    ~Counter() override { Terminate(); }

    std::atomic<int> passes = 0;

private:
    int run() override
    {
        // Sleep is where the body takes notice of the outside: the loop goes on as long as it
        // answers true and has no other way out.
        while (Sleep(std::chrono::milliseconds(1)))
            ++passes;
        return 7;
    }
};

/// Waits until the counter has passed at least once more.
void AwaitPass(const Counter& counter)
{
    // The start value is read once, and the loop ends as soon as the counter differs from it.
    // There is no time limit, so the counter must be running when this is called.
    for (const int start = counter.passes; counter.passes == start;)
        std::this_thread::yield();
}

bool StaysStill(const Counter& counter)
{
    // A pass that had begun before the suspension may still end.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A running counter sleeps about a millisecond per pass, so it would move many times in the 30
    // milliseconds that follow.
    const int start = counter.passes;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return counter.passes == start;
}

TEST(Thread, IsMadeSuspendedRunsOnlyWithoutSuspensionsAndEndsWhenTerminated)
{
    Counter counter;
    EXPECT_FALSE(counter.IsCreated());
    // A priority set before the thread exists is remembered and applied when Resume makes it.
    counter.SetPriority(-2);
    counter.Resume();
    EXPECT_TRUE(counter.IsCreated());
    EXPECT_TRUE(counter.IsRunning());
    EXPECT_EQ(counter.GetSuspendCount(), 0);
    errno = 0;
    const int creatorNice = getpriority(PRIO_PROCESS, 0);
    // A lower priority becomes a higher nice value, counted from that of the creating thread and
    // capped at 19. From nice 0, -2 gives 2 and the later -4 gives 4, not 6, as each setting
    // replaces the one before.
    EXPECT_EQ(getpriority(PRIO_PROCESS, counter.GetThreadId()), std::min(creatorNice + 2, 19));
    counter.SetPriority(-4);
    EXPECT_EQ(getpriority(PRIO_PROCESS, counter.GetThreadId()), std::min(creatorNice + 4, 19)) << "at once";
    AwaitPass(counter);

    // Suspend answers the count before the call, so the first gives 0 and the second 1.
    // Suspensions add up, and the thread moves again only after as many resumes.
    EXPECT_EQ(counter.Suspend(), 0);
    EXPECT_EQ(counter.Suspend(), 1);
    EXPECT_EQ(counter.GetSuspendCount(), 2);
    EXPECT_FALSE(counter.IsRunning());
    EXPECT_TRUE(StaysStill(counter));
    counter.Resume();
    EXPECT_EQ(counter.GetSuspendCount(), 1);
    EXPECT_TRUE(StaysStill(counter));
    counter.Resume();
    EXPECT_TRUE(counter.IsRunning());
    AwaitPass(counter);

    EXPECT_EQ(counter.GetExitCode(), Thread::kStillActive);
    // Termination is final. The suspend count turns to -1 and the exit code is 0, not the 7 that
    // run returns at its end, and a later Resume changes neither.
    counter.Terminate();
    EXPECT_FALSE(counter.IsCreated());
    EXPECT_FALSE(counter.IsRunning());
    EXPECT_EQ(counter.GetSuspendCount(), -1);
    EXPECT_EQ(counter.GetExitCode(), 0);
    counter.Resume();
    EXPECT_FALSE(counter.IsCreated()) << "an ended thread is not made again";
    EXPECT_EQ(counter.GetSuspendCount(), -1);
    EXPECT_EQ(counter.GetExitCode(), 0);

    // Made without being resumed, it has not begun; ended while suspended, it never begins.
    Counter idle;
    // Create alone makes the thread with one suspension already counted, which the first Resume
    // would take away.
    ASSERT_TRUE(idle.Create());
    EXPECT_EQ(idle.GetSuspendCount(), 1);
    EXPECT_FALSE(idle.IsRunning());
    EXPECT_TRUE(StaysStill(idle));
    idle.Terminate();
    EXPECT_EQ(idle.passes, 0);
    EXPECT_EQ(idle.GetExitCode(), 0);
}

TEST(Thread, KeepsTheAnswerOfABodyThatEndsByItself)
{
    struct Brief : Thread {
        ~Brief() override { Terminate(); }
        int run() override { return 7; }
    } brief;
    brief.Resume();
    // The exit code reads as still active until the body has returned, so it serves here as the
    // sign of the end.
    while (brief.GetExitCode() == Thread::kStillActive)
        std::this_thread::yield();
    EXPECT_EQ(brief.GetExitCode(), 7);
    EXPECT_TRUE(brief.IsCreated()) << "the owner has not ended it";

    // The body of the base class does nothing and answers 0.
    Thread plain;
    plain.Resume();
    while (plain.GetExitCode() == Thread::kStillActive)
        std::this_thread::yield();
    EXPECT_EQ(plain.GetExitCode(), 0);

    // Ending a thread that was never made only marks it ended.
    Thread unmade;
    unmade.Terminate();
    EXPECT_FALSE(unmade.IsCreated());
    EXPECT_EQ(unmade.GetSuspendCount(), -1);
}

TEST(Mutex, IsTakenAgainByItsHolderAndFreedByAsManyUnlocks)
{
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    // The try is made in another thread because the holder itself would always succeed with a
    // mutex that it can take again. The thread is joined before the result is read, and a lock
    // that was won is given back at once.
    const auto free = [&] {
        bool taken = false;
        std::jthread([&] {
            taken = mutex.try_lock();
            if (taken)
                mutex.Unlock();
        }).join();
        return taken;
    };
    // Two locks need two unlocks, so after the first one the mutex is still held.
    mutex.Unlock();
    EXPECT_FALSE(free());
    mutex.Unlock();
    EXPECT_TRUE(free());

    // The answers are the system's: none for a lock and its release, a refusal for a release by another thread.
    EXPECT_EQ(mutex.Lock(), 0);
    // The refused release leaves the lock with its holder, which is why the unlock after it still
    // succeeds.
    std::jthread([&] { EXPECT_EQ(mutex.Unlock(), EPERM); }).join();
    EXPECT_EQ(mutex.Unlock(), 0);
    EXPECT_TRUE(free());
}

TEST(Semaphore, KeepsItsShadowCountsAndHoldsAtMostAHundredPermits)
{
    Semaphore early;
    // A signal given before anybody waits is kept, so the Wait that follows returns at once.
    early.Signal();
    EXPECT_EQ(early.GetPending(), 1);
    early.Wait();
    EXPECT_EQ(early.GetPending(), 0);
    EXPECT_FALSE(early.IsWaiting());

    Semaphore late;
    std::jthread waiter([&] { late.Wait(); });
    // Signalling only after the waiter is seen waiting makes this the opposite order to the case
    // above.
    while (!late.IsWaiting())
        std::this_thread::yield();
    late.Signal();
    waiter.join();
    EXPECT_FALSE(late.IsWaiting());
    EXPECT_EQ(late.GetPending(), 0);

    // The 101st signal is lost, though the count of signals given says otherwise.
    Semaphore full;
    for (int i = 0; i < 101; ++i)
        full.Signal();
    EXPECT_EQ(full.GetPending(), 101);
    for (int i = 0; i < 100; ++i)
        full.Wait();
    // The hundred waits have used up the permits that were really there, though the shadow count
    // still shows one pending. Another wait therefore blocks until a further signal arrives.
    std::atomic<bool> passed = false;
    std::jthread last([&] {
        full.Wait();
        passed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(passed);
    full.Signal();
    last.join();
    EXPECT_TRUE(passed);
}

}  // namespace
}  // namespace kolm

namespace kolm {
namespace {

/// A layer that notes what it processes, and handles the records named "mine".
struct NotingLayer : CommandHandler, EventHandler {
    explicit NotingLayer(std::string layerName, NotingLayer* below = nullptr, NotingLayer* above = nullptr)
        : EventHandler(above), name(std::move(layerName))
    {
        if (below)
            SetLayerBelow(*below);
    }

    void ProcessCommand(LayerCommand& command) override
    {
        // The record is noted before the flag is considered, so records that arrive already
        // handled are seen as well. The flag is only ever raised here, never taken back.
        seen.push_back(name + ":" + command.name);
        command.handled = command.handled || command.name == "mine";
    }
    void ProcessEvent(LayerEvent& event) override
    {
        seen.push_back(name + ":" + event.name);
        event.handled = event.handled || event.name == "mine";
    }

    std::string name;
    std::vector<std::string> seen;
};

TEST(Layers, ProcessWhatIsSentToThemAndPassOnOnlyWhatIsLeft)
{
    // The same steps run once downwards with commands, from first to middle, and once upwards with
    // events, from bottom to top. The entry is the layer that the records are handed to, and next
    // is its neighbour in that direction.
    for (const bool commands : {true, false}) {
        NotingLayer top("top");
        NotingLayer bottom("bottom", nullptr, &top);
        NotingLayer middle("middle", &bottom, &top);
        NotingLayer first("first", &middle);
        NotingLayer& entry = commands ? first : bottom;
        NotingLayer& next = commands ? middle : top;
        const auto send = [&](const char* name, bool handled) {
            if (commands)
                entry.SendCommand({.name = name, .handled = handled});
            else
                entry.SendEvent({.name = name, .handled = handled});
        };
        // A sent record is processed by the entry even when it is already handled, but goes no
        // further then. The second is marked as handled by the entry itself and stops there too.
        send("done", true);
        send("mine", false);
        // Posting skips the entry's own processing and hands the record straight to the neighbour,
        // so "posted" is missing from what the entry has seen.
        if (commands)
            entry.PostCommand({.name = "posted"});
        else
            entry.PostEvent({.name = "posted"});

        EXPECT_THAT(entry.seen, ElementsAre(entry.name + ":done", entry.name + ":mine")) << commands;
        EXPECT_THAT(next.seen, ElementsAre(next.name + ":posted")) << commands;
    }
}

}  // namespace
}  // namespace kolm

namespace kolm {
namespace {

using namespace std::chrono_literals;

/// A layer whose two queues have threads when the switches say so as it is made. It notes what it processes, and
/// whether that happened in the thread of whoever handed it in.
class QueuedLayer : public EventQueue, public CommandQueue {
public:
    /// Without `start`, its threads never begin, and what it is handed waits.
    explicit QueuedLayer(NotingLayer* below = nullptr, NotingLayer* above = nullptr, bool start = true)
        : EventQueue(above)
    {
        if (below)
            SetLayerBelow(*below);
        // The threads start in the body of the constructor, when the lock, the lists and the
        // maker's id are ready for them. Started from a base constructor, they could reach members
        // that do not exist yet.
        if (start) {
            StartEvents();
            StartCommands();
        }
    }
    std::size_t Processed()
    {
        const std::lock_guard guard(m_lock);
        return m_commands.size() + m_events.size();
    }
    // The threads must be stopped before the members go, since processing uses the lock and the
    // lists of this class.
    ~QueuedLayer() override { Finish(); }

    /// After the record in hand, nothing more is processed.
    void Finish()
    {
        StopEvents();
        StopCommands();
    }
    /// What the layer processed of each kind, once there are that many or a few seconds have passed.
    std::pair<std::vector<std::string>, std::vector<std::string>> Await(std::size_t commands, std::size_t events)
    {
        std::unique_lock guard(m_lock);
        // After five seconds the wait ends anyway, and the caller gets what there is, so a missing
        // record shows as a failed comparison and not as a hanging test.
        m_changed.wait_for(guard, 5s, [&] { return m_commands.size() >= commands && m_events.size() >= events; });
        return {m_commands, m_events};
    }

private:
    void ProcessCommand(LayerCommand& command) override
    {
        Note(m_commands, command.name);
        command.handled = command.handled || command.name == "mine";
    }
    void ProcessEvent(LayerEvent& event) override
    {
        Note(m_events, event.name);
        event.handled = event.handled || event.name == "mine";
    }
    void Note(std::vector<std::string>& seen, const std::string& name)
    {
        const std::lock_guard guard(m_lock);
        // " here" means that the call ran in the thread that made the layer, which in these tests
        // is also the one that sends. " queued" means that a thread of the queue did it.
        seen.push_back(name + (std::this_thread::get_id() == m_maker ? " here" : " queued"));
        m_changed.notify_all();
    }

    const std::thread::id m_maker = std::this_thread::get_id();
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_commands;
    std::vector<std::string> m_events;
};

// The switches are shared by all queues and are looked at while a queue is made, so they have to
// be set before the layer in question. Changing them does nothing to layers that already exist.
void SwitchQueueThreads(bool on)
{
    CommandQueue::threadForNextQueue = on;
    EventQueue::threadForNextQueue = on;
}

/// Leaves the switches as the program starts with them.
struct LayerQueues : testing::Test {
    // The fixture is destroyed after a failed assertion too, so a test that turned the threads off
    // cannot leave them off for the next one.
    ~LayerQueues() override { SwitchQueueThreads(true); }
};

// Stacks are built from the top down. The first queue made takes the threads and the following
// ones get none, until a PeerManager has been made as the bottom of the stack. After that the next
// queue counts as a top again.
TEST_F(LayerQueues, GiveThreadsToTheTopOfEachStackOnly)
{
    SwitchQueueThreads(true);
    QueuedLayer top;
    QueuedLayer below;
    EXPECT_TRUE(top.HasCommandThread());
    EXPECT_TRUE(top.HasEventThread());
    EXPECT_FALSE(below.HasCommandThread());
    EXPECT_FALSE(below.HasEventThread());
    {
        NotingLayer client("client");
        const PeerManager bottom(client);
    }
    QueuedLayer nextTop;
    EXPECT_TRUE(nextTop.HasCommandThread());
    EXPECT_TRUE(nextTop.HasEventThread());
}

TEST_F(LayerQueues, ThreadTheFacadeAndTheCoreOnlyAtTheTopOfAStack)
{
    static_assert(std::is_base_of_v<EventQueue, PeerListenerQueue>);
    static_assert(std::is_base_of_v<CommandQueue, CscwCore>);
    SwitchQueueThreads(true);
    Top top;
    {
        const QueuedLayer client;
        // The client and this facade are not connected to each other. Being made second is enough
        // to leave the facade without threads.
        const cscwLayer below(top);
        EXPECT_TRUE(client.HasCommandThread());
        EXPECT_FALSE(below.HasCommandThread());
        EXPECT_FALSE(below.HasEventThread());
    }
    // The switches are not set again by the test, so the stack made in the block has left them on
    // for this facade. Its own core lies beneath it and so gets no threads.
    cscwLayer alone(top);
    EXPECT_TRUE(alone.HasCommandThread());
    EXPECT_TRUE(alone.HasEventThread());
    EXPECT_FALSE(alone.Core().HasCommandThread());
    EXPECT_FALSE(alone.Core().HasEventThread());
}

TEST_F(LayerQueues, AThreadedQueueTakesWhatIsPostedAndWhatIsSentUnhandled)
{
    struct Case {
        bool threaded;
        std::vector<std::string> processed;
        std::vector<std::string> passedOn;
    };
    // With threads, a sent record that is already handled is dropped, and posted ones are
    // processed here even when handled. Without threads it is the other way round: "done" is
    // processed on the spot, while "posted" and "last" go straight to the neighbour. In both cases
    // a record that was processed goes on only if it is unhandled.
    for (const auto& [threaded, processed, passedOn] : {
             Case{true, {"posted queued", "sent queued", "last queued"}, {"sent", "last"}},
             Case{false, {"done here", "sent here"}, {"posted", "sent", "last"}},
         }) {
        // The neighbours are plain handlers and not queues, so they do not use up the switch
        // before the layer is made.
        SwitchQueueThreads(threaded);
        NotingLayer below("below");
        NotingLayer above("above");
        QueuedLayer layer(&below, &above);
        EXPECT_EQ(layer.HasCommandThread(), threaded);

        layer.SendCommand({.name = "done", .handled = true});
        layer.PostCommand({.name = "posted", .handled = true});
        layer.SendCommand(0, "sent", "", "", "", "cscwLayer", {});
        layer.PostCommand(0, "last", "", "", "", "cscwLayer", {});
        layer.SendEvent({.name = "done", .handled = true});
        layer.PostEvent({.name = "posted", .handled = true});
        layer.SendEvent(0, "sent", EventKind::Event, "", "", EventSource::P2P, 0);
        layer.PostEvent(0, "last", EventKind::Info, "", "", EventSource::Cscw, 0);

        const auto [commands, events] = layer.Await(processed.size(), processed.size());
        // The wait above ends when the last record is noted, which is before it is passed on.
        // Finishing lets the record in hand complete, and it also makes it right to read the
        // neighbours' lists, which have no lock.
        layer.Finish();
        EXPECT_EQ(commands, processed) << threaded;
        EXPECT_EQ(events, processed) << threaded;
        std::vector<std::string> downwards, upwards;
        for (const std::string& seen : below.seen)
            downwards.push_back(seen.substr(seen.find(':') + 1));
        for (const std::string& seen : above.seen)
            upwards.push_back(seen.substr(seen.find(':') + 1));
        EXPECT_EQ(downwards, passedOn) << threaded;
        EXPECT_EQ(upwards, passedOn) << threaded;
    }
}

TEST_F(LayerQueues, DropWhatIsStillWaitingWhenTheyEnd)
{
    SwitchQueueThreads(true);
    NotingLayer below("below");
    NotingLayer above("above");
    {
        // The layer has threads that are not started, so the records stay in its queues for
        // certain and the result does not hang on timing.
        QueuedLayer layer(&below, &above, false);
        ASSERT_TRUE(layer.HasCommandThread());
        for (const char* name : {"a", "b"}) {
            layer.PostCommand({.name = name});
            layer.SendEvent({.name = name});
        }
        EXPECT_EQ(layer.Processed(), 0U);
    }
    // Both neighbours outlive the layer. Their empty lists show that its end neither processed the
    // waiting records nor passed them on.
    EXPECT_TRUE(below.seen.empty());
    EXPECT_TRUE(above.seen.empty());
}

TEST_F(LayerQueues, BuildRecordsFromTheirSevenValues)
{
    // Keeps whole copies of the records, so that each field can be compared after the call that
    // built them has returned.
    struct Bottom : CommandHandler, EventHandler {
        void ProcessCommand(LayerCommand& command) override { commands.push_back(command); }
        void ProcessEvent(LayerEvent& event) override { events.push_back(event); }
        std::vector<LayerCommand> commands;
        std::vector<LayerEvent> events;
    } bottom;
    // Every value differs from its neighbours, so two arguments of the same type that changed
    // places would be noticed. The same holds for the event, whose time comes first and whose
    // number comes last.
    bottom.SendCommand(7, "CreateGroup", "kind", "user", "quartet", "cscwLayer", {"a.txt"});
    bottom.SendEvent(-3, "OnUserAdded", EventKind::Debug, "user", "text", EventSource::Cscw, 9);
    ASSERT_EQ(bottom.commands.size(), 1U);
    ASSERT_EQ(bottom.events.size(), 1U);
    const LayerCommand& command = bottom.commands[0];
    EXPECT_EQ(std::tie(command.context, command.name, command.kind, command.user, command.text, command.destination),
              std::make_tuple(7, "CreateGroup", "kind", "user", "quartet", "cscwLayer"));
    EXPECT_THAT(command.payload, ElementsAre("a.txt"));
    EXPECT_FALSE(command.handled);
    const LayerEvent& event = bottom.events[0];
    EXPECT_EQ(std::tie(event.time, event.name, event.kind, event.user, event.text, event.source, event.number),
              std::make_tuple(-3, "OnUserAdded", EventKind::Debug, "user", "text", EventSource::Cscw, 9));
    // Neither this field nor the handled flag is among the seven values, so both keep their
    // defaults.
    EXPECT_EQ(event.when, 0);
    EXPECT_FALSE(event.handled);
}

}  // namespace
}  // namespace kolm
