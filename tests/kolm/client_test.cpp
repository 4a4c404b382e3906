// What the client of one object makes of the events that come up to it.
#include "kolm/kolm_client.h"
#include "platform/maxhost/host.h"
#include "support/patched_object.h"

#include <gmock/gmock.h>

namespace kolm {
namespace {

using testing::ElementsAre;

// Feeds events to a client through SendEvent and checks what reaches the host's console and the
// three outlets, whose cords are lambdas that note each message in a local vector. No case counts
// on output being there when SendEvent returns: each runs the host until the expected amount has
// come, for at most 30 seconds. The client lives in an inner block, and the exact comparisons come
// after its destruction, so that surplus output spoils them too.
TEST(KolmClient, ReportsRemovedUsersAndKeepsFatalErrorsToItself)
{
    maxhost::Host host;
    maxhost::Object object;
    maxhost::Outlet status, messages, commands;
    std::vector<long> counts;
    status.cords.push_back([&](const maxhost::Message& message) { counts.push_back(message.LongAt(0)); });
    {
        KolmClient client(object, {status, messages, commands});
        for (const auto& [name, text] : {std::pair{"OnFatalError", "PeerManager, create_offset() failed"},
                                         {"OnUserRemoved", ""},
                                         {"OnUserRemoved", "bob"}})
            client.SendEvent({.name = name, .text = text});
        // The fatal error is sent first, so a line of its own would stand ahead of the removals
        // and break the exact list below. Two lines are enough to wait for, since each removal
        // writes one, even the nameless one.
        ASSERT_TRUE(host.RunUntil([&] { return host.Console().size() >= 2; }, std::chrono::seconds(30)));
    }
    EXPECT_THAT(host.Console(), ElementsAre(") Rimosso utente: ", ") Rimosso utente: bob"));
    // Before any login the local user has no name, so the nameless removal is the own one.
    EXPECT_THAT(counts, ElementsAre(-2));
}

TEST(KolmClient, WritesAFatalErrorThatItIsHandedDirectly)
{
    maxhost::Host host;
    maxhost::Object object;
    maxhost::Outlet status, messages, commands;
    {
        KolmClient client(object, {status, messages, commands});
        LayerEvent fatal{.name = "OnFatalError", .text = "PeerManager, create_offset() failed"};
        // Called directly, the handler writes a line with the event's name in front; the same
        // event sent through SendEvent in the case above leaves no line.
        client.OnFatalError(fatal);
        ASSERT_TRUE(host.RunUntil([&] { return !host.Console().empty(); }, std::chrono::seconds(30)));
    }
    EXPECT_THAT(host.Console(), ElementsAre(") OnFatalError: PeerManager, create_offset() failed"));
}

TEST(KolmClient, TurnsEachEventIntoItsLineOrOutput)
{
    maxhost::Host host;
    maxhost::Object object;
    maxhost::Outlet status, messages, commands;
    std::vector<long> counts;
    std::vector<std::string> said;
    status.cords.push_back([&](const maxhost::Message& message) { counts.push_back(message.LongAt(0)); });
    messages.cords.push_back([&](const maxhost::Message& message) {
        said.push_back(message.selector->name + " " + maxhost::ToText(message.atoms));
    });
    {
        KolmClient client(object, {status, messages, commands});
        for (const auto& [name, text] : {std::pair{"OnGroupCreated", "quartet\xB7violin"},
                                         {"OnGroupRemoved", "trio"},
                                         {"OnCommunicationError", "lost"},
                                         {"OnConnectionError", "refused"},
                                         {"OnDebugMessage", "trace"},
                                         {"OnInfoMessage", "hi"},
                                         {"OnSomethingElse", "never"},
                                         {"OnExtMessage", ""},
                                         {"OnExtMessage", "12 a"},
                                         {"OnExtMessage", "hello 3"},
                                         {"OnUserAdded", "bob"},
                                         {"OnUserAdded", "carol"},
                                         {"OnPeerDisconnected", ""}})
            client.SendEvent({.name = name, .text = text});
        // Nine of the thirteen events write a line; the unknown name and the three OnExtMessage do
        // not. Three change the count: the two additions and the disconnection.
        ASSERT_TRUE(
            host.RunUntil([&] { return host.Console().size() >= 9 && counts.size() >= 3; }, std::chrono::seconds(30)));
    }
    EXPECT_THAT(host.Console(),
                ElementsAre(") Creato gruppo: quartet", ") Rimosso gruppo: trio", ") CommunicationError: lost",
                            ") ConnectionError: refused", ") trace", ") INFO: hi", ") Aggiunto utente: bob",
                            ") Aggiunto utente: carol", ") Disconnected."));
    // The empty text puts out no message. A text that starts with a number gets the selector list,
    // while "hello 3" has its first word as selector.
    EXPECT_THAT(said, ElementsAre("list 12 a", "hello 3"));
    ASSERT_EQ(counts.size(), 3U);
    EXPECT_EQ(counts.back(), 0);
}

TEST(KolmClient, HoldsACommandUntilTheClockReachesItsTime)
{
    maxhost::Host host;
    maxhost::Object object;
    maxhost::Outlet status, messages, commands;
    std::vector<std::string> done;
    commands.cords.push_back([&](const maxhost::Message& message) {
        done.push_back(message.selector->name + " " + maxhost::ToText(message.atoms));
    });
    {
        KolmClient client(object, {status, messages, commands});
        // Before any connection the clock is the machine's own.
        const auto sent = std::chrono::steady_clock::now();
        const Stamp now = MachineStamp();
        // Sent last but due three seconds ago, "7 early" overtakes "late". The empty command puts
        // out nothing, hence two results for three events.
        for (const auto& [text, when] :
             {std::pair{"late", WrappingSum(now, 400'000)}, {"", now}, {"7 early", WrappingSum(now, -3'000'000)}})
            client.SendEvent({.name = "OnExtCommand", .text = text, .when = when});
        ASSERT_TRUE(host.RunUntil([&] { return done.size() >= 2; }, std::chrono::seconds(30)));
        EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(399));
    }
    // A text that starts with a number comes out as a list.
    EXPECT_THAT(done, ElementsAre("list 7 early", "late "));
}

}  // namespace
}  // namespace kolm
