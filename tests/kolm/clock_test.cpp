// How many exchanges it takes to settle a peer's clock.
#include "kolm/p2p/peer_synchro.h"

#include <gmock/gmock.h>
#include <limits>

namespace kolm {
namespace {

// Checks how two clocks are brought together: the measuring of a peer's clock by repeated
// exchanges, the machine clock underneath, and the shared offset that moves only forward.
// SettleWithPeer gets its measurements and its permission to go on as callables, so the exchanges
// run here on fixed numbers without a network or real waiting.
TEST(Clock, ExchangesWithAPeerUntilTheirMeasurementsAgreeWithinAGrowingTolerance)
{
    struct Case {
        std::vector<Stamp> differences;
        std::size_t exchanges;
        const char* report;
    };
    // The report lists each difference with its tolerance in brackets, 30 at first and 30 more
    // each time. The absolute value counts and the limit itself is accepted: -31 misses 30, -61
    // misses 60, but -90 meets 90 and ends the exchanges.
    for (const auto& [differences, exchanges, report] : {
             Case{{0, 5}, 1, "0(30), --> valore finale: 0"},
             Case{{40, 50, 0}, 2, "40(30), 50(60), --> valore finale: 50"},
             Case{{45, 12}, 2, "45(30), 12(60), --> valore finale: 12"},
             Case{{-31, -61, -90}, 3, "-31(30), -61(60), -90(90), --> valore finale: -90"},
             Case{{-1, 0}, 1, "-1(30), --> valore finale: -1"},
         }) {
        std::size_t made = 0;
        EXPECT_EQ(
            SettleWithPeer([&, &differences = differences] { return differences.at(made++); }, [] { return true; }),
            report)
            << report;
        EXPECT_EQ(made, exchanges) << report;
    }

    // Out of time, the attempts end with the last difference, however large.
    int waits = 0;
    // The second callable is asked after an unsettled exchange: it answers true once, then false,
    // which allows exactly two.
    EXPECT_EQ(SettleWithPeer([] { return 500; }, [&] { return ++waits < 2; }),
              "500(30), 500(60), --> valore finale: 500");
}

TEST(Clock, TheMachineClockKeepsAllItsMicroseconds)
{
    using namespace std::chrono;
    const std::int64_t before = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    const std::int64_t now = HiResTimer::Now();
    const std::int64_t after = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    static_assert(sizeof now == sizeof HiResTimer::Now(), "beyond the 71 minutes of 32 bits");
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    // Division truncates toward zero, so the result is 0 for any gap below one second in either
    // direction.
    EXPECT_EQ(WrappingDifference(MachineStamp(), static_cast<Stamp>(now)) / 1'000'000, 0) << "the peers' low 32 bits";
}

TEST(Clock, AClockThatCannotBeReadGivesZeroAndSaysSo)
{
    constexpr clockid_t kNoSuchClock = 1000;
    testing::internal::CaptureStdout();
    EXPECT_EQ(HiResTimer::Now(kNoSuchClock), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "QueryPerformanceFrequency not present OR no QueryPerformanceCounter not installed\n");
}

TEST(Clock, AdoptsOnlyALaterClockWhereverTheOffsetsFallInTheirRange)
{
    constexpr Stamp kSecond = 1'000'000;
    constexpr Stamp kMax = std::numeric_limits<Stamp>::max();
    constexpr Stamp kMin = std::numeric_limits<Stamp>::min();
    struct Case {
        Stamp offset;
        Stamp step;
        bool adopted;
    };
    for (const auto& [offset, step, adopted] : {
             Case{0, 5 * kSecond, true},
             Case{0, -5 * kSecond, false},
             Case{0, 0, false},
             // Across the end of the signed range a later clock has the smaller offset, and an earlier one the larger.
             Case{kMax - 1000, 5 * kSecond, true},
             Case{kMin + 1000, -5 * kSecond, false},
             Case{kMin + 1000, 5 * kSecond, true},
             Case{kMax - 1000, -5 * kSecond, false},
         }) {
        SharedClock clock;
        clock.SetOffset(offset);
        // A plain comparison would fail at the edge: 2147482647 plus 5000000 wraps to -2142484649,
        // which is smaller yet later. The sign of the wrapped difference decides.
        clock.RaiseOffset(WrappingSum(offset, step));
        EXPECT_EQ(clock.GetOffset(), adopted ? WrappingSum(offset, step) : offset) << offset << " " << step;
    }
}

}  // namespace
}  // namespace kolm
