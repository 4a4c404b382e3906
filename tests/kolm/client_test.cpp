// What the client of one object makes of the events that come up to it.
#include "kolm/kolm_client.h"
#include "platform/maxhost/host.h"

#include <gmock/gmock.h>

namespace kolm {
namespace {

using testing::ElementsAre;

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
        ASSERT_TRUE(host.RunUntil([&] { return host.Console().size() >= 2; }, std::chrono::seconds(30)));
    }
    EXPECT_THAT(host.Console(), ElementsAre(") Rimosso utente: ", ") Rimosso utente: bob"));
    // Before any login the local user has no name, so the nameless removal is the own one.
    EXPECT_THAT(counts, ElementsAre(-2));
}

}  // namespace
}  // namespace kolm
