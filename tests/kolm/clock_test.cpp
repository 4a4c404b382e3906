// How many exchanges it takes to settle a peer's clock.
#include "kolm/p2p/peer_synchro.h"

#include <gmock/gmock.h>

namespace kolm {
namespace {

TEST(Clock, ExchangesWithAPeerUntilTheirMeasurementsAgreeWithinAGrowingTolerance)
{
    struct Case {
        std::vector<Stamp> differences;
        std::size_t exchanges;
        const char* report;
    };
    for (const auto& [differences, exchanges, report] : {
             Case{{0, 5}, 1, "0(30), --> valore finale: 0"},
             Case{{40, 50, 0}, 2, "40(30), 50(60), --> valore finale: 50"},
             Case{{45, 12}, 2, "45(30), 12(60), --> valore finale: 12"},
             Case{{-31, -61, -90}, 3, "-31(30), -61(60), -90(90), --> valore finale: -90"},
             Case{{-1, 0}, 1, "-1(30), --> valore finale: -1"},
         }) {
        std::size_t made = 0;
        EXPECT_EQ(SettleWithPeer([&] { return differences.at(made++); }, [] { return true; }), report) << report;
        EXPECT_EQ(made, exchanges) << report;
    }

    // Out of time, the attempts end with the last difference, however large.
    int waits = 0;
    EXPECT_EQ(SettleWithPeer([] { return 500; }, [&] { return ++waits < 2; }),
              "500(30), 500(60), --> valore finale: 500");
}

}  // namespace
}  // namespace kolm
