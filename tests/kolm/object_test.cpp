// The module, loaded into the host and running at its real pace.
#include "kolm/call_filter.h"
#include "kolm/kolm_client.h"
#include "kolm/network_fixture.h"
#include "support/patched_object.h"

#include <sys/syscall.h>

namespace kolm {
namespace {

using maxhost::PatchedObject;
using testing::ElementsAre;

// One set of numbers serves both sides: 0, 1 and 2 pick the inlet in `Send` and the outlet in
// `Last`, `Take` and `Output`.
enum { kCommands, kMessages, kStatus };

// Each test gets a host of its own with the module loaded. The constructor runs before `SetUp`
// checks for the private network, so no object may join before the test body.
class KolmObject : public NetworkTest {
protected:
    // A constructor cannot return early as ASSERT does, hence EXPECT: after a failed load the test
    // body still runs.
    KolmObject() { EXPECT_TRUE(host.Load(KOLM_MODULE)); }

    // Returns as soon as the join is sent. A caller must wait with `Prints` or `Outputs` before it
    // relies on the membership.
    PatchedObject Joining(const std::string& arguments)
    {
        PatchedObject object(host.New("kolm"));
        object.Send(kStatus, "join " + arguments);
        return object;
    }

    // Looks through all that the console holds, so a line printed before the call counts too. The
    // whole line must match.
    bool Prints(const std::string& line)
    {
        return host.RunUntil([&] { return std::ranges::count(host.Console(), line) > 0; }, kPatience);
    }

    // Sees only the newest output of the outlet. Wait for the last line expected: an earlier one
    // may already be covered by its successor.
    bool Outputs(const PatchedObject& object, int outlet, const std::string& line)
    {
        return host.RunUntil([&] { return object.Last(outlet) == line; }, kPatience);
    }

    maxhost::Host host;
};

/// From now on the system refuses this thread any thread of its own, as it does when the process has used up its
/// threads.
bool RefuseThreads()
{
    // A jump counts the instructions to skip, first when equal, then when not. clone3 skips one
    // and lands on the EAGAIN return; clone skips none and lands there too; any other call skips
    // one more and is allowed. Both calls are listed because it depends on the C library which of
    // them starts a thread.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return FilterSystemCalls(filter);
}

TEST(KolmModule, MakesAnObjectWithoutAClientWhenItHasNoThreadsAndLeavesTheHostRunning)
{
    // A system call filter cannot be taken off again, so it goes on a thread that ends with the
    // test. The host is made inside as well, after the filter, so that the object is created under
    // it.
    std::jthread([] {
        ASSERT_TRUE(RefuseThreads());
        maxhost::Host host;
        ASSERT_TRUE(host.Load(KOLM_MODULE));
        // Drops the line printed on loading, so that the list below holds only what the object
        // says.
        host.Console().clear();
        PatchedObject object(host.New("kolm"));
        EXPECT_EQ(object.Get().InletCount(), 3);
        EXPECT_EQ(object.Get().OutletCount(), 3);
        object.Send(kStatus, "join alice quartet");
        object.Send(kMessages, "ALL hello world");
        object.Send(kCommands, "ALL 0 start");
        object.Send(kStatus, "leave");
        object.Send(kCommands, "join alice quartet");
        // The condition is never true: this runs the host for the full 200 ms, time for a late
        // line or output to show itself.
        host.RunUntil([] { return false; }, std::chrono::milliseconds(200));
        // Only the last message complains, since "join" does not belong to the commands inlet. The
        // four at their proper inlets pass in silence.
        EXPECT_THAT(host.Console(), ElementsAre("kolm: wrong inlet command"));
        for (int outlet = 0; outlet < 3; ++outlet)
            EXPECT_THAT(object.Output(outlet), testing::IsEmpty());
    }).join();
}

TEST_F(KolmObject, SaysWhatIsWrongWithAMessage)
{
    EXPECT_THAT(host.Console(),
                ElementsAre(testing::MatchesRegex(
                    "kolm loaded\\. ver\\. [A-Z][a-z]{2} [ 123][0-9] [0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2}")));
    // The class has no palette entry, and the object takes no notice of the words after its name.
    maxhost::Patcher patcher;
    EXPECT_EQ(host.NewFromMenu("kolm", patcher, {}), nullptr);
    PatchedObject object(host.New("kolm", maxhost::atombuf_text("quartet 4 2.5")));
    // Inlet, message, complaint. The longest delay is the last whole millisecond whose
    // microseconds fit 32 signed bits: 2147483 gives 2147483000, below 2147483647, while 2147484
    // gives 2147484000. The "%s" row shows that a user's word is printed as it stands and never
    // read as a format.
    const std::tuple<int, const char*, const char*> cases[] = {
        {kCommands, "join alice quartet", "kolm: wrong inlet command"},
        {kMessages, "leave", "kolm: wrong inlet command"},
        {kStatus, "join alice", "kolm: bad arguments for message \"join\""},
        {kMessages, "ALL hello", "kolm: too few arguments"},
        {kCommands, "ALL x y z", "kolm: too much arguments"},
        {kStatus, "%s x y", "kolm: wrong inlet for %s command"},
        {kStatus, "join x\xA6y quartet", "kolm: reserved character in x\xA6y"},
        {kMessages, "ALL \xB1violin x", "kolm: reserved character in \xB1violin"},
        {kCommands, "ALL 1 x\xB7y", "kolm: reserved character in x\xB7y"},
        {kCommands, "ALL 2147484 start", "kolm: delay longer than 2147483 ms"},
        {kMessages, "assist 1 2", "kolm: doesn't understand \"assist\""},
    };
    // The console is emptied each time and read without running the host, so each complaint must
    // be the only line and must come during `Send` itself.
    for (const auto& [inlet, text, complaint] : cases) {
        host.Console().clear();
        object.Send(inlet, text);
        EXPECT_THAT(host.Console(), ElementsAre(complaint));
    }
}

TEST_F(KolmObject, PlaysInAQuartet)
{
    PatchedObject alice = Joining("alice quartet");
    for (const char* line : {"alice) Connected.", "alice) Creato gruppo: quartet", "alice) Aggiunto utente: alice"})
        ASSERT_TRUE(Prints(line)) << line;
    PatchedObject bob = Joining("bob quartet violin");
    ASSERT_TRUE(Outputs(alice, kStatus, "int 2") && Outputs(bob, kStatus, "int 2"));
    PatchedObject carol = Joining("%n%s quartet cello");
    ASSERT_TRUE(Outputs(carol, kStatus, "int 3") && Prints("bob) Aggiunto utente: %n%s"));

    // Once alice has this command she has sent the log, so nothing that she says is repeated.
    carol.Send(kCommands, "ALL -3 ready");
    ASSERT_TRUE(Outputs(alice, kCommands, "ready"));
    // Alice has no target, so she also gets what is meant for others, with the target in front:
    // "violin hello". Bob, the violin, gets "hello", and carol, the cello, nothing. An empty text
    // puts out nothing. The last text goes to everybody and marks the end of the batch.
    for (const char* text : {"violin hello world", "ALL \"\" x", "ALL 12 \"\"", "ALL Espa\xF1ol x"})
        alice.Send(kMessages, text);
    for (const PatchedObject* member : {&alice, &bob, &carol})
        ASSERT_TRUE(Outputs(*member, kMessages, "Espa\xF1ol"));
    EXPECT_THAT(alice.Take(kMessages), ElementsAre("violin hello", "list 12", "Espa\xF1ol"));
    EXPECT_THAT(bob.Take(kMessages), ElementsAre("hello", "list 12", "Espa\xF1ol"));
    EXPECT_THAT(carol.Take(kMessages), ElementsAre("list 12", "Espa\xF1ol"));

    // Taken before the sending, so the measured time cannot come out too short. The check allows
    // 50 ms less than the 500 ms asked for, as the members' clocks agree only roughly.
    const auto sent = std::chrono::steady_clock::now();
    // "never" is due after 2000 seconds. With the delay behind the word, "start" must not come out
    // early, or the time check fails. SELF stands for bob's own target, so alice sees "violin
    // tune" and carol nothing.
    for (const char* text : {"ALL 2000000 never", "ALL start 500", "ALL 500 start", "SELF 0 tune"})
        bob.Send(kCommands, text);
    for (const PatchedObject* member : {&alice, &bob, &carol}) {
        ASSERT_TRUE(Outputs(*member, kCommands, "start"));
        EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(450));
    }
    EXPECT_THAT(alice.Take(kCommands), ElementsAre("ready", "violin tune", "start"));
    EXPECT_THAT(carol.Take(kCommands), ElementsAre("ready", "start"));

    alice.Send(kStatus, "leave");
    EXPECT_TRUE(Prints("bob) INFO: You are the new administrator!"));
    EXPECT_TRUE(Prints("alice) Disconnected.") && Outputs(alice, kStatus, "int 0") && Outputs(bob, kStatus, "int 2"));
    // Back under a new name and now with a target, the object is sent the log again, and "hello"
    // comes without the target in front.
    alice.Send(kStatus, "join dave quartet violin");
    ASSERT_TRUE(Outputs(alice, kMessages, "Espa\xF1ol") && Outputs(bob, kStatus, "int 3"));
    EXPECT_THAT(alice.Take(kMessages), ElementsAre("hello", "list 12", "Espa\xF1ol"));

    // What is still scheduled for a freed object must not reach it.
    bob.Send(kCommands, "ALL 300 late");
    bob.Send(kMessages, "ALL sent x");
    // "sent" left bob after the command did, so its arrival is the sign that carol has "late"
    // pending when she is freed.
    ASSERT_TRUE(Outputs(carol, kMessages, "sent"));
    carol.Free();
    EXPECT_TRUE(Outputs(bob, kCommands, "late") && Outputs(bob, kStatus, "int 2"));
}

TEST_F(KolmObject, NamesItsInletsAndOutletsAlike)
{
    PatchedObject object(host.New("kolm"));
    for (const maxhost::Side side : {maxhost::Side::Inlet, maxhost::Side::Outlet}) {
        std::vector<std::string> hints;
        // 3 and -1 lie just outside the range, and must leave the hint as it was.
        for (const int index : {0, 1, 2, 3, -1}) {
            std::string hint = "unchanged";
            object.Get().Assist(side, index, hint);
            hints.push_back(hint);
        }
        EXPECT_THAT(hints, ElementsAre("Commands", "Messages", "Status", "unchanged", "unchanged"));
    }
}

TEST_F(KolmObject, KeepsItsTargetForALaterJoinToAllAndLosesItToAJoinWithoutOne)
{
    PatchedObject alice = Joining("alice quartet violin");
    // Alice must be in the group before bob joins, since the test counts on her being the one who
    // sends the log.
    ASSERT_TRUE(Prints("alice) Aggiunto utente: alice"));
    PatchedObject bob = Joining("bob quartet cello");
    ASSERT_TRUE(Outputs(alice, kStatus, "int 2") && Outputs(bob, kStatus, "int 2"));
    // Once alice has bob's command she has sent him the log, so nothing that she says is repeated to him.
    bob.Send(kCommands, "ALL 0 ready");
    ASSERT_TRUE(Outputs(alice, kCommands, "ready") && Outputs(bob, kCommands, "ready"));
    bob.Take(kCommands);

    // A join to ALL keeps the target violin, so SELF passes bob by. The join without a target
    // further down clears it, and SELF then reaches everybody.
    alice.Send(kStatus, "join alice quartet ALL");
    alice.Send(kMessages, "SELF violinists x");
    alice.Send(kCommands, "ALL 0 \"\"");
    alice.Send(kStatus, "join alice quartet");
    alice.Send(kMessages, "SELF everybody x");
    // A real number travels with six decimals, and gives no delay.
    alice.Send(kMessages, "ALL 2.5 x");
    alice.Send(kCommands, "ALL 1.5 never");
    alice.Send(kCommands, "ALL 0 end");
    ASSERT_TRUE(Outputs(bob, kMessages, "list 2.500000") && Outputs(bob, kCommands, "end"));
    EXPECT_THAT(bob.Take(kMessages), ElementsAre("everybody", "list 2.500000"));
    EXPECT_THAT(bob.Take(kCommands), ElementsAre("end"));
    ASSERT_TRUE(Outputs(alice, kMessages, "list 2.500000"));
    EXPECT_THAT(alice.Take(kMessages), ElementsAre("violinists", "everybody", "list 2.500000"));
}

TEST_F(KolmObject, TakesTheFirstOfTwoInterfacesAndCanRetryAFailedJoin)
{
    // Up to the removal at the end there are only EXPECTs: an ASSERT would return early and leave
    // this address to the tests that follow.
    ASSERT_EQ(std::system("ip address add 10.78.0.1/24 dev veth1"), 0);
    std::vector<P2PSocket> occupied;
    // A peer needs all its ports at one offset, so one occupied port at each of the ten offsets
    // makes the join fail.
    for (int offset = 0; offset < kPortOffsets; ++offset)
        occupied.push_back(ListenerAt(26000 + offset));
    PatchedObject alice = Joining("alice quartet");

    // Frees port 26009, which leaves 9 as the only offset to be had.
    occupied.pop_back();
    alice.Send(kStatus, "join alice quartet");
    EXPECT_TRUE(Prints("alice) PeerManager, port offset: 9") && Outputs(alice, kStatus, "int 1"));
    // The failed first join came up before these lines, and the object keeps it to itself.
    EXPECT_THAT(host.Console(), testing::Not(testing::Contains(testing::HasSubstr("create_offset() failed"))));
    EXPECT_EQ(std::system("ip address delete 10.78.0.1/24 dev veth1"), 0);
}

TEST_F(KolmObject, AClientLoggedInByItsUserNameAloneHeadsItsLinesWithIt)
{
    maxhost::Object object;
    maxhost::Outlet status, messages, commands;
    {
        KolmClient client(object, {status, messages, commands});
        EXPECT_TRUE(client.Login("KOLM", "anna"));
        EXPECT_TRUE(Prints("anna) Connected."));
        client.Logout();
        EXPECT_TRUE(Prints("anna) Disconnected."));
        // Leaving forgets the target too, so that a later join to everybody keeps none.
        client.Login("KOLM", Membership{"anna", "quartet", "violin"});
        // The target is set by the time `Login` returns; the host has not run in between.
        EXPECT_EQ(client.GetTarget(), "violin");
        client.Logout();
        EXPECT_EQ(client.GetTarget(), "");
    }
}

}  // namespace
}  // namespace kolm
