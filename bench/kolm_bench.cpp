// Ten members of one group on one host, at the real timings. Run it through scripts/with-network.
#include "../tests/kolm/private_network.h"
#include "kolm/cscw_layer.h"

#include <benchmark/benchmark.h>

#include <list>

namespace {

using namespace kolm;
using namespace std::chrono_literals;

/// Counts numbered messages, as long as they arrive in order.
class Member : public EventHandler {
public:
    std::atomic<bool> connected = false;
    std::atomic<bool> admitted = false;
    // Also the number of the next message expected, as they count from 0.
    std::atomic<int> received = 0;
    std::string name;
    // Declared last, so that the fields an event touches exist before the layer is made and until
    // it is gone.
    cscwLayer layer{*this};

private:
    // A gap stops the count for good: after 0 and 1, a 3 leaves `received` at 2, and so does all
    // that follows until a 2 comes. The text must be the bare number, without the separator that
    // `Send` appends.
    void ProcessEvent(LayerEvent& event) override
    {
        if (event.name == "OnPeerConnected")
            connected = true;
        else if (event.name == "OnUserAdded" && event.text == name)
            admitted = true;
        else if (event.name == "OnExtMessage" && event.text == std::to_string(received))
            ++received;
    }
};

bool Await(const std::function<bool()>& condition)
{
    const Deadline deadline({}, 60s);
    while (!condition() && !deadline.HasPassed())
        std::this_thread::sleep_for(20us);
    // Asked once more, so that a condition met during the last sleep still counts.
    return condition();
}

class Ensemble {
public:
    Ensemble()
    {
        for (int i = 0; i < kPortOffsets; ++i) {
            Member& member = members.emplace_back();
            member.name = "player" + std::to_string(i);
            member.layer.Core().Login(member.name);
            std::this_thread::sleep_for(100ms);
        }
        for (Member& member : members) {
            CscwCore& core = member.layer.Core();
            // The first member waits for no group and so creates it; the others wait until they
            // know of it and join. Each is admitted before the next one starts.
            Await([&] { return member.connected && (&member == &members.front() || core.GroupExists("band")); });
            core.GroupExists("band") ? core.JoinGroup("band") : core.CreateGroup("band", {});
            Await([&] { return member.admitted.load(); });
        }
        // For the first clock exchanges.
        std::this_thread::sleep_for(10s);
    }

    void Send() { members.front().layer.Core().SendExtMessage(std::to_string(m_sent++) + kFieldSeparator); }

    bool AwaitDelivery()
    {
        // The sender is among the members, so its own messages must come back to it as well.
        return Await([&] { return std::ranges::all_of(members, [&](Member& m) { return m.received == m_sent; }); });
    }

    // A list, because a member cannot be moved: its layer holds a reference to it.
    std::list<Member> members;

private:
    int m_sent = 0;
};

std::optional<Ensemble> ensemble;

void ClockSpread(benchmark::State& state)
{
    std::vector<Stamp> offsets;
    for (auto _ : state) {
        offsets.clear();
        // All members share the host's timer, so subtracting it leaves what each adds to it.
        // Offsets of 95, 120 and 140 would give a spread of 45.
        for (Member& member : ensemble->members)
            offsets.push_back(WrappingDifference(member.layer.Core().Peers().GetTime(), HiResTimer::Now()));
    }
    state.counters["spread_us"] = std::ranges::max(offsets) - std::ranges::min(offsets);
}
BENCHMARK(ClockSpread)->Iterations(2);

void Idle(benchmark::State& state)
{
    constexpr auto kDuration = 10s;
    // This is the CPU time of the whole process, so the sleep adds next to nothing and the peers'
    // threads make up the rest.
    const std::clock_t before = std::clock();
    for (auto _ : state)
        std::this_thread::sleep_for(kDuration);
    const double seconds = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
    state.counters["percent_of_a_core_per_peer"] = 100 * seconds / kDuration.count() / kPortOffsets;
}
// The percentage divides by a single `kDuration`, so it holds for one iteration only.
BENCHMARK(Idle)->Iterations(1)->Unit(benchmark::kSecond);

void MessagesToAll(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < state.range(); ++i)
            ensemble->Send();
        if (!ensemble->AwaitDelivery())
            state.SkipWithError("messages were lost or out of order");
    }
}
// Each repetition times one message, and the odd number makes the median a time that was really
// measured.
BENCHMARK(MessagesToAll)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(501)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MessagesToAll)->Arg(10'000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!IsPrivateNetwork()) {
        std::fputs("Run it through scripts/with-network\n", stderr);
        return 1;
    }
    ensemble.emplace();
    benchmark::RunSpecifiedBenchmarks();
    // The members leave here, before static objects are destroyed.
    ensemble.reset();
}
