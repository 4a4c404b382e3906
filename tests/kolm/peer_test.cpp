// One peer against others of its kind, and against sockets played by hand.
#include "base/files.h"
#include "kolm/call_filter.h"
#include "kolm/network_fixture.h"

#include <cstring>
#include <fcntl.h>
#include <map>
#include <net/if.h>
#include <sched.h>
#include <set>
#include <span>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>

namespace kolm {
namespace {

using testing::Contains;
using testing::ElementsAre;

class TestPeer : public PeerManagerClient {
public:
    explicit TestPeer(std::string nickname, const Timings& timings = kQuick)
        : m_nickname(std::move(nickname)), manager(events, timings)
    {
        manager.SetClient(*this);
        manager.CheckSharedDirectory(partora::PathToText(folder / "shared") + "//");
        manager.SelectNetworkInterface(true);
    }

    bool AwaitRawPeer() const { return events.Await("OnAddPeer", RawPeer::kNickname); }
    /// Until the raw peer is known and this peer's clock has settled with it.
    bool AwaitRawPeerSettled() const
    {
        return AwaitRawPeer() && events.Await("OnDebugMessage", "-1(30), --> valore finale: -1");
    }

private:
    std::string MakeNickname(const std::string&) override { return m_nickname; }
    bool AcceptFile(const std::string&, const std::string& name) override { return name != "unwanted"; }

    std::string m_nickname;

public:
    partora::TemporaryFolder folder;
    EventLog events;
    PeerManager manager;
};

using Peer = NetworkTest;

/// Each request for a file is read from a socket bound for it alone; the first is the one that claimed the offset.
bool AwaitRequestSocket(const EventLog& events, std::ptrdiff_t count)
{
    return Eventually([&] {
        return std::ranges::count(events.TextsOf("OnDebugMessage"),
                                  "FileReceiver::AnalyzeRequest(): Effettuato bind() socket UDP") >= count;
    });
}

/// A peer whose clock has settled with the raw peer, and the raw peer's listener for the connections that come back
/// for its offers. The listener opens after the clock has settled, so that no clock exchange waits there.
struct ReceivingPeer {
    /// Until the socket of the next request is bound.
    bool Ready() { return AwaitRequestSocket(peer.events, ++requests); }

    TestPeer peer{"a"};
    RawPeer raw;
    const bool settled = peer.AwaitRawPeerSettled();
    P2PSocket files = ListenerAt(29007);
    std::ptrdiff_t requests = 0;
};

TEST_F(Peer, AnswersPulsesAndNoticesArrivalSilenceAndFarewell)
{
    TestPeer peer("a nickname that is too long");
    P2PSocket answers = UdpAt(24002);
    P2PSocket pulses = UdpAt(25002);
    const Endpoint target{kTestHost, 24000};

    // A foreign port, a foreign network, and no pulse at all.
    for (int i = 0; i < 3; ++i) {
        UdpAt(25010).SendTo(target, RawPulse("sensing ", "port"));
        UdpAt(25003, 0x7F000001).SendTo({0x7F000001, 24000}, RawPulse("sensing ", "net"));
        pulses.SendTo(target, RawPulse("sensinG ", "word"));
    }
    for (int i = 0; i < 5; ++i) {
        pulses.SendTo(target, RawPulse("sensing ", "sixteen letters."));
        const std::string answer = NextDatagram(answers);
        EXPECT_EQ(answer.substr(0, 8), "hereIam ");
        EXPECT_EQ(answer.substr(12), "a nickname that\0"s);
    }
    EXPECT_THAT(peer.events.TextsOf("OnAddPeer"), ElementsAre("sixteen letters."));
    ASSERT_TRUE(peer.events.Await("OnRemovePeer"));

    UdpAt(24005).SendTo(target, RawPulse("hereIam ", "five"));
    ASSERT_TRUE(Eventually([&] { return peer.manager.GetNicknameOf({kTestHost, 5}) == "five"; }));
    UdpAt(25005).SendTo(target, RawPulse("goodbye ", "five"));
    ASSERT_TRUE(peer.events.Await("OnRemovePeer", 2));
    EXPECT_EQ(peer.events.Named("OnRemovePeer")[0].user, "sixteen letters.");
    EXPECT_EQ(peer.events.Named("OnRemovePeer")[1].user, "five");
    EXPECT_THAT(peer.events.TextsOf("OnPeerConnected"), ElementsAre("a nickname that"));
    EXPECT_THAT(peer.events.TextsOf("OnDebugMessage"), Contains("PulseSender, connecting on port 25000"));
    EXPECT_THAT(peer.events.TextsOf("OnDebugMessage"), Contains("PulseReceiver, listening on port 24000"));
    for (const LayerEvent& report : peer.events.Named("OnDebugMessage")) {
        if (report.text.starts_with("Pulse")) {
            EXPECT_EQ(report.time, 0) << report.text;
        }
    }

    // A farewell from a peer never heard is passed on all the same, without a nickname.
    UdpAt(25008).SendTo(target, RawPulse("goodbye ", "eight"));
    ASSERT_TRUE(peer.events.Await("OnRemovePeer", 3));
    EXPECT_EQ(peer.events.Named("OnRemovePeer")[2].user, "");

    // A longer datagram counts as far as a pulse goes, and a shorter one as far as it goes.
    // A pulse without a nickname is nobody's, though it is answered as any other.
    P2PSocket longer = UdpAt(25004), shorter = UdpAt(25006), nameless = UdpAt(25007);
    P2PSocket namelessAnswers = UdpAt(24007);
    for (int i = 0; i < 3; ++i) {
        nameless.SendTo(target, RawPulse("sensing ", ""));
        longer.SendTo(target, RawPulse("sensing ", "cut") + "tail");
        shorter.SendTo(target, "sensing \0\0\0\0ab"s);
    }
    EXPECT_EQ(NextDatagram(namelessAnswers).substr(0, 8), "hereIam ");
    EXPECT_TRUE(Eventually([&] { return peer.manager.GetNicknameOf({kTestHost, 4}) == "cut"; }));
    EXPECT_TRUE(Eventually([&] { return peer.manager.GetNicknameOf({kTestHost, 6}) == "ab"; }));
    EXPECT_THAT(peer.manager.GetPeerAddresses(), testing::Not(Contains(PeerAddress{kTestHost, 7})));
}

/// Sends a datagram in the name of any address of this host's network, as only a raw socket can.
void SendAs(Endpoint from, Endpoint to, const std::string& payload)
{
    const auto put16 = [](std::string& bytes, std::size_t at, std::uint32_t value) {
        bytes[at] = static_cast<char>(value >> 8);
        bytes[at + 1] = static_cast<char>(value);
    };
    constexpr std::size_t kIpHeader = 20, kUdpHeader = 8;
    std::string packet(kIpHeader + kUdpHeader, '\0');
    packet[0] = 0x45;
    put16(packet, 2, static_cast<std::uint32_t>(packet.size() + payload.size()));
    packet[8] = 64;
    packet[9] = IPPROTO_UDP;
    for (const auto& [at, address] : {std::pair{12u, from.ip}, std::pair{16u, to.ip}}) {
        put16(packet, at, address >> 16);
        put16(packet, at + 2, address & 0xFFFF);
    }
    put16(packet, kIpHeader, from.port);
    put16(packet, kIpHeader + 2, to.port);
    put16(packet, kIpHeader + 4, static_cast<std::uint32_t>(kUdpHeader + payload.size()));
    packet += payload;
    const int descriptor = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_RAW);
    ASSERT_GE(descriptor, 0);
    sockaddr_in target{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(to.ip)}, .sin_zero = {}};
    EXPECT_EQ(sendto(descriptor, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target),
              static_cast<ssize_t>(packet.size()));
    close(descriptor);
}

TEST_F(Peer, GoesOnHearingWhenAnAnswerCannotBeSent)
{
    TestPeer peer("echo");
    ASSERT_TRUE(peer.events.Await("OnPeerConnected"));
    // The network's broadcast address takes no answer from a socket that may not broadcast.
    SendAs({peer.manager.GetBroadcastAddress(), 25002}, {kTestHost, 24000}, RawPulse("sensing ", "everyone"));
    ASSERT_TRUE(peer.events.Await("OnDebugMessage", "PulseReceiver: error on sending echo!"));
    P2PSocket answers = UdpAt(24003);
    UdpAt(25003).SendTo({kTestHost, 24000}, RawPulse("sensing ", "three"));
    EXPECT_EQ(NextDatagram(answers).substr(0, 8), "hereIam ");
}

TEST_F(Peer, TakesTheFirstFreeOffsetPulsesItsOwnPortLastAndSaysGoodbyeToAll)
{
    Wiretap tap;
    ASSERT_TRUE(tap.IsOpen());
    // Each of the five ports of a peer, held by another program at one offset.
    const P2PSocket held[] = {UdpAt(24000), UdpAt(25001), ListenerAt(26002), UdpAt(27003), ListenerAt(29004)};
    TestPeer peer("tapped");
    ASSERT_EQ(peer.manager.GetPortOffset(), 5);
    EXPECT_THAT(peer.events.TextsOf("OnDebugMessage"), Contains("PeerManager, port offset: 5"));
    // It holds the five ports of that offset.
    for (const std::uint16_t port : {24005, 25005, 26005, 27005, 29005}) {
        P2PSocket other;
        EXPECT_EQ(port == 26005 || port == 29005 ? other.OpenTcp() : other.OpenUdp(), kSocketOk);
        EXPECT_EQ(other.Bind({kTestHost, port}, /*reuse=*/true), kAddressInUse) << port;
    }
    const Endpoint pulses{kTestHost, 25005};
    const std::string nickname = "tapped" + std::string(10, '\0');
    const IPv4 everyHost = peer.manager.GetBroadcastAddress();

    // Two whole cycles: the nine other ports in order, then its own, all bearing one time.
    std::vector<std::uint16_t> ports;
    std::set<std::string> times;
    for (int cycle = 0; cycle < 2; ++cycle) {
        times.clear();
        ports.clear();
        for (int i = 0; i < kPortOffsets; ++i) {
            const std::optional<Wiretap::Packet> pulse = tap.Next("sensing ");
            ASSERT_TRUE(pulse);
            EXPECT_EQ(pulse->from, pulses);
            EXPECT_EQ(pulse->to.ip, everyHost);
            EXPECT_EQ(pulse->bytes.size(), Pulse::kSize);
            EXPECT_EQ(pulse->bytes.substr(12), nickname);
            ports.push_back(pulse->to.port);
            times.insert(pulse->bytes.substr(8, 4));
        }
        EXPECT_THAT(ports, ElementsAre(24000, 24001, 24002, 24003, 24004, 24006, 24007, 24008, 24009, 24005));
        EXPECT_EQ(times.size(), 1U);
    }

    // The answer leaves from the port that heard the pulse; the peer never answers itself.
    UdpAt(25002).SendTo({kTestHost, 24005}, RawPulse("sensing ", "two"));
    const std::optional<Wiretap::Packet> answer = tap.Next("hereIam ");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->from, (Endpoint{kTestHost, 24005}));
    EXPECT_EQ(answer->to, (Endpoint{kTestHost, 24002}));
    EXPECT_FALSE(tap.Next("hereIam ", 500ms));

    peer.manager.DoDisconnect();
    ports.clear();
    while (const std::optional<Wiretap::Packet> farewell = tap.Next("goodbye ", 500ms)) {
        EXPECT_EQ(farewell->from, pulses);
        EXPECT_EQ(farewell->to.ip, everyHost);
        EXPECT_EQ(farewell->bytes.substr(12), nickname);
        ports.push_back(farewell->to.port);
    }
    EXPECT_THAT(ports, ElementsAre(24000, 24001, 24002, 24003, 24004, 24005, 24006, 24007, 24008, 24009));
}

TEST_F(Peer, DiscoveryBindsItsOwnSocketsWhenGivenNoneAndTellsWhichStepFailed)
{
    Wiretap tap;
    ASSERT_TRUE(tap.IsOpen());
    TestPeer peer("owner");
    ASSERT_TRUE(peer.events.Await("OnPeerConnected"));
    {
        // The peer's own discovery holds both of its ports.
        Explorer second(peer.manager);
        second.StartReceiver("second");
        second.StartSender("second");
        second.SendDisconnect();
        EXPECT_TRUE(peer.events.Await("OnCommunicationError", "PulseReceiver, sock.bind err: 10048"));
        EXPECT_TRUE(peer.events.Await("OnCommunicationError", "PulseSender, sock.bind err: 10048"));
        EXPECT_THAT(peer.events.TextsOf("OnCommunicationError"),
                    Contains("Explorer SendDisconnect, sock.bind err: 10048"));
    }
    peer.manager.DoDisconnect();
    while (tap.Next("goodbye ", 500ms)) {
    }

    // The interface and the offset stay known after disconnecting.
    const std::string alone = "alone" + std::string(11, '\0');
    const auto next = [&](std::string_view word, Milliseconds patience = kPatience) {
        std::optional<Wiretap::Packet> packet;
        while ((packet = tap.Next(word, patience)) && packet->bytes.substr(12) != alone) {
        }
        return packet;
    };
    Explorer explorer(peer.manager);
    explorer.StartReceiver("alone");
    explorer.StartSender("alone");
    const std::optional<Wiretap::Packet> pulse = next("sensing ");
    ASSERT_TRUE(pulse);
    EXPECT_EQ(pulse->from, (Endpoint{kTestHost, 25000}));
    EXPECT_EQ(pulse->to.ip, peer.manager.GetBroadcastAddress());
    // The receiver binds its socket on a thread of its own, which a busy machine may start only after the sender's
    // first pulse; a question sent before then is lost, as any datagram to a closed port, and is asked again.
    P2PSocket asking = UdpAt(25003);
    std::optional<Wiretap::Packet> answer;
    for (int asked = 0; !answer && asked < 30; ++asked) {
        asking.SendTo({kTestHost, 24000}, RawPulse("sensing ", "three"));
        answer = next("hereIam ", 1s);
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->from, (Endpoint{kTestHost, 24000}));
    EXPECT_EQ(answer->to, (Endpoint{kTestHost, 24003}));

    explorer.StopReceiver();
    explorer.StopSender();
    std::vector<std::uint16_t> ports;
    while (const std::optional<Wiretap::Packet> farewell = tap.Next("goodbye ", 500ms)) {
        EXPECT_EQ(farewell->from, (Endpoint{kTestHost, 25000}));
        ports.push_back(farewell->to.port);
    }
    EXPECT_EQ(ports.size(), 10U);
    EXPECT_THAT(peer.events.TextsOf("OnCommunicationError"), testing::Each(testing::HasSubstr("10048")));
}

TEST_F(Peer, TenFitOnAHostEvenWhenTheyConnectTogether)
{
    std::optional<TestPeer> peers[kPortOffsets];
    {
        // Each under a nickname of its own: a peer takes a nickname only from the first peer it hears under it.
        std::vector<std::jthread> connecting;
        for (int index = 0; auto& peer : peers)
            connecting.emplace_back([&peer, index = index++] { peer.emplace("peer" + std::to_string(index)); });
    }
    std::vector<int> offsets;
    for (const auto& peer : peers) {
        offsets.push_back(peer->manager.GetOwnAddress().offset);
        EXPECT_EQ(peer->manager.GetPortOffset(), offsets.back());
        EXPECT_EQ(peer->manager.GetOwnPort(Port::Transponder), 24000 + offsets.back());
        EXPECT_EQ(peer->manager.GetOwnPort(Port::ListenFile), 29000 + offsets.back());
        EXPECT_THAT(peer->events.TextsOf("OnDebugMessage"),
                    Contains("PeerManager, port offset: " + std::to_string(offsets.back())));
    }
    EXPECT_THAT(offsets, testing::UnorderedElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9));
    EXPECT_EQ(IpToString(peers[0]->manager.GetBroadcastAddress()), "10.77.0.255");
    EXPECT_EQ(peers[0]->manager.GetOwnAddress().ToString(), IpToString(kTestHost) + ":" + std::to_string(offsets[0]));

    TestPeer eleventh("late");
    EXPECT_THAT(eleventh.events.TextsOf("OnFatalError"), ElementsAre("PeerManager, create_offset() failed"));

    // The ports of a peer that leaves are free at once, whatever connections it had.
    ASSERT_TRUE(peers[3]->events.Await("OnAddPeer", 9));
    peers[3].reset();
    EXPECT_TRUE(eleventh.manager.SelectNetworkInterface(true));
    EXPECT_EQ(eleventh.manager.GetOwnAddress().offset, offsets[3]);
}

/// The second of two programs on one host: a copy of this test program, told so by its environment.
constexpr const char* kSecondProgram = "KOLM_SECOND_PROGRAM";

/// With a further setting in its environment, when one is given.
pid_t StartSecondProgram(const std::string& setting = {})
{
    std::vector<std::string> environment{kSecondProgram + "=1"s};
    if (!setting.empty())
        environment.push_back(setting);
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter="s + test.test_suite_name() + "." + test.name();
    char* argv[] = {program.data(), filter.data(), nullptr};
    pid_t child = 0;
    EXPECT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    return child;
}

/// The second program, once the first has heard of it; 0 when it cannot be started or is not heard of.
pid_t StartSecondProgramKnownTo(TestPeer& first)
{
    const pid_t second = StartSecondProgram();
    if (second <= 0)
        return 0;
    return first.events.Await("OnAddPeer", "second") ? second : 0;
}

/// Whether the second program ended by itself with that status.
testing::AssertionResult EndsWith(pid_t program, int expected)
{
    int status = -1;
    if (waitpid(program, &status, 0) != program)
        return testing::AssertionFailure() << "the second program cannot be waited for";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expected)
        return testing::AssertionFailure() << "it ended with " << status;
    return testing::AssertionSuccess();
}

TEST_F(Peer, TwoProgramsOnOneHostTalkAndPartWell)
{
    // The first keeps saying its words until the second leaves, since a message from a peer that is not yet present
    // is dropped.
    if (std::getenv(kSecondProgram)) {
        TestPeer second("second");
        EXPECT_EQ(second.manager.GetPortOffset(), 1);
        ASSERT_TRUE(Eventually([&] {
            Sleep({}, 20ms);
            return std::ranges::count(second.events.TextsOf("OnMsgRcv"), "hello second") > 0;
        }));
        // The first speaks only to a peer that it knows, so now it hears this.
        EXPECT_TRUE(second.manager.SendToPeer("first", "hello first"));
        return;
    }

    TestPeer first("first");
    ASSERT_EQ(first.manager.GetPortOffset(), 0);
    const pid_t second = StartSecondProgramKnownTo(first);
    ASSERT_GT(second, 0);
    EXPECT_EQ(first.manager.GetNicknameOf({kTestHost, 1}), "second");
    // The second may be noticed leaving, by its farewell or by a message that no longer reaches it, before its last
    // message has been read; that message is still handed on.
    EXPECT_TRUE(Eventually([&] {
        if (first.events.Named("OnRemovePeer").empty())
            first.manager.SendToPeer("second", "hello second");
        Sleep({}, 20ms);
        return !first.events.Named("OnRemovePeer").empty() &&
               std::ranges::count(first.events.TextsOf("OnMsgRcv"), "hello first") > 0;
    }));
    EXPECT_THAT(first.events.TextsOf("OnMsgRcv"), ElementsAre("hello first"));
    EXPECT_EQ(first.events.Named("OnRemovePeer").front().user, "second");
    EXPECT_TRUE(EndsWith(second, 0));
}

/// Bytes that show where a piece went astray.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);
    return bytes;
}

/// Files of those sizes of the pattern in the folder, by their texts.
Texts WritePatterns(const partora::Path& folder, std::span<const std::size_t> sizes)
{
    Texts paths;
    for (const std::size_t size : sizes) {
        const partora::Path path = folder / ("part" + std::to_string(size));
        EXPECT_TRUE(partora::WriteFile(path, Pattern(size)));
        paths.push_back(partora::PathToText(path));
    }
    return paths;
}

TEST_F(Peer, SendsFilesOneAfterTheOtherToAnotherProgram)
{
    constexpr std::size_t kSizes[] = {100'000, 2'000'000};
    if (std::getenv(kSecondProgram)) {
        TestPeer second("second");
        ASSERT_TRUE(Eventually([&] { return second.events.Named("OnFileReceived").size() >= 2; }));
        const Texts stored = second.events.TextsOf("OnFileReceived");
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(partora::ReadFile(partora::PathFromText(stored[i])), Pattern(kSizes[i])) << stored[i];
        return;
    }

    TestPeer first("first");
    const pid_t second = StartSecondProgramKnownTo(first);
    ASSERT_GT(second, 0);
    const Texts paths = WritePatterns(first.folder.GetPath(), kSizes);
    for (const std::string& path : paths)
        EXPECT_EQ(first.manager.SendFile("second", path, /*wait=*/true), 0);
    EXPECT_EQ(first.events.TextsOf("OnFileTransferComplete"), paths);
    EXPECT_TRUE(EndsWith(second, 0));
}

TEST_F(Peer, SendsALargeFileAfterASmallOneThatTheOtherProgramAnswered)
{
    constexpr std::size_t kSizes[] = {100'000, 32 << 20};
    if (std::getenv(kSecondProgram)) {
        TestPeer second("second");
        ASSERT_TRUE(second.events.Await("OnFileReceived"));
        const partora::Path small = partora::PathFromText(second.events.TextsOf("OnFileReceived").front());
        EXPECT_EQ(partora::ReadFile(small), Pattern(kSizes[0]));
        ASSERT_TRUE(AwaitRequestSocket(second.events, 2));
        EXPECT_TRUE(second.manager.SendToPeer("first", "got it"));
        ASSERT_TRUE(second.events.Await("OnFileReceived", 2));
        const partora::Path large = partora::PathFromText(second.events.TextsOf("OnFileReceived").back());
        EXPECT_EQ(partora::ReadFile(large), Pattern(kSizes[1]));
        return;
    }

    TestPeer first("first");
    const pid_t second = StartSecondProgramKnownTo(first);
    ASSERT_GT(second, 0);
    const Texts paths = WritePatterns(first.folder.GetPath(), kSizes);
    EXPECT_EQ(first.manager.SendFile("second", paths[0], /*wait=*/true), 0);
    ASSERT_TRUE(first.events.Await("OnMsgRcv", "got it"));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(first.manager.SendFile("second", paths[1], /*wait=*/true), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
    EXPECT_EQ(first.events.TextsOf("OnFileTransferComplete"), paths);
    EXPECT_THAT(first.events.TextsOf("OnConnectionError"), testing::IsEmpty());
    EXPECT_TRUE(EndsWith(second, 0));
}

TEST_F(Peer, OutlivesAProgramThatDiesWhileItsFileComes)
{
    constexpr std::size_t kLarge = 32 << 20;
    if (std::getenv(kSecondProgram)) {
        TestPeer second("second");
        ASSERT_TRUE(second.events.Await("OnFileTransferStart"));
        ASSERT_TRUE(Eventually([&] { return second.manager.GetIncomingTransfer().GetBytesDone() > 0; }));
        // Gone without a word once some of the file has come.
        std::_Exit(3);
    }

    TestPeer first("first");
    const pid_t second = StartSecondProgramKnownTo(first);
    ASSERT_GT(second, 0);
    ASSERT_TRUE(partora::WriteFile(first.folder / "take.wav", Pattern(kLarge)));
    const std::string large = partora::PathToText(first.folder / "take.wav");

    EXPECT_EQ(first.manager.SendFile("second", large, /*wait=*/true), 0);
    EXPECT_THAT(first.events.TextsOf("OnFileTransferStart"), ElementsAre(large));
    EXPECT_THAT(first.events.TextsOf("OnFileTransferAbort"), ElementsAre(large));
    EXPECT_TRUE(first.events.Named("OnFileTransferComplete").empty());
    const std::int32_t sent = first.manager.GetOutgoingTransfer().GetBytesDone();
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, static_cast<std::int32_t>(kLarge));
    EXPECT_TRUE(EndsWith(second, 3));
    ASSERT_TRUE(first.events.Await("OnRemovePeer"));
    EXPECT_EQ(first.events.Named("OnRemovePeer").front().user, "second");
}

TEST_F(Peer, ExchangesFramesAndOutlivesBadConnections)
{
    Timings timings = kQuick;
    timings.exchange = 1s;
    TestPeer peer("a", timings);
    RawPeer raw;
    ASSERT_TRUE(peer.AwaitRawPeer());
    EXPECT_TRUE(peer.events.Await("OnDebugMessage", "PeerComunicator, listening on port: 26000"));
    peer.manager.SendToList({"nobody", "raw"}, "ABC", -1500000);
    EXPECT_EQ(raw.NextFrame(), "0\xB7-1500000\xA6"
                               "ABC");
    // -1 stands for the present time.
    const Stamp before = peer.manager.GetTime();
    peer.manager.SendToList({"raw"}, "DEF", -1);
    const auto [header, text] = SplitAt(raw.NextFrame(), kItemSeparator);
    EXPECT_EQ(text, "DEF");
    const Stamp sent = ParseStamp(SplitAt(header, kFieldSeparator).second);
    EXPECT_GT(before, 0);
    EXPECT_TRUE(sent >= before && sent <= peer.manager.GetTime()) << sent;
    // Read once for all copies.
    peer.manager.SendToList({"raw", "raw"}, "GHI", -1);
    EXPECT_EQ(raw.NextFrame(), raw.NextFrame());

    const P2PSocket silent = ConnectTo(26000);
    ConnectTo(26000).ResetOnClose();
    ConnectTo(26000).Send("rubbish", Patiently());
    ConnectTo(26000).Send("8\xB7"
                          "1\xA6"
                          "from a stranger",
                          Patiently());
    raw.Say(std::string(MessageFrame::kMaxSize, 'x'));
    raw.Say("still there?");
    ASSERT_TRUE(peer.events.Await("OnMsgRcv"));
    const LayerEvent message = peer.events.Named("OnMsgRcv").front();
    EXPECT_EQ(std::tie(message.user, message.text, message.time), std::make_tuple("raw", "still there?", 42));
    ASSERT_TRUE(peer.events.Await("OnCommunicationError", 3));
    EXPECT_THAT(peer.events.TextsOf("OnCommunicationError"),
                testing::UnorderedElementsAre("PeerComunicator, sock.recv err: 10060",
                                              "PeerComunicator, sock.recv err: 10054",
                                              "PeerComunicator, sock.recv err: 10040"));
}

TEST_F(Peer, ARoundTripPassesPeersThatSayNothing)
{
    Timings timings = kQuick;
    timings.exchange = 2 * kPatience;
    TestPeer a("a", timings), b("b", timings);
    ASSERT_TRUE(a.events.Await("OnAddPeer") && b.events.Await("OnAddPeer"));
    std::vector<P2PSocket> silent;
    for (const TestPeer* peer : {&a, &b}) {
        for (int i = 0; i < 5; ++i)
            silent.push_back(ConnectTo(peer->manager.GetOwnAddress().At(Port::Communicator).port));
    }

    ASSERT_TRUE(a.manager.SendToPeer("b", "ping"));
    ASSERT_TRUE(b.events.Await("OnMsgRcv", "ping"));
    ASSERT_TRUE(b.manager.SendToPeer("a", "pong"));
    EXPECT_TRUE(a.events.Await("OnMsgRcv", "pong"));
    for (const P2PSocket& connection : silent)
        EXPECT_EQ(connection.AwaitInput({{}, 0ms}), kTimedOut) << "still waited for";

    // Nor do they hold up a farewell, which waits only for the messages that have arrived.
    b.manager.DoDisconnect();
    EXPECT_TRUE(a.events.Await("OnRemovePeer"));
    EXPECT_EQ(silent.front().AwaitInput({{}, 0ms}), kTimedOut) << "still waited for by a";
}

TEST_F(Peer, KeepsAMessageThatIsComingWhileACrowdOfConnectionsSaysNothing)
{
    TestPeer a("a");
    RawPeer raw;
    ASSERT_TRUE(a.AwaitRawPeer());
    const std::string frame = "7\xB7"
                              "42\xA6"
                              "a message that comes a little at a time";
    P2PSocket coming = ConnectTo(26000);
    std::jthread sender([&] {
        for (std::size_t at = 0; at < frame.size(); at += 2) {
            ASSERT_EQ(coming.Send(frame.substr(at, 2), Patiently()), kSocketOk);
            Sleep({}, 20ms);
        }
        coming.Close();
    });
    std::vector<P2PSocket> crowd;
    for (int i = 0; i < 100; ++i)
        crowd.push_back(ConnectTo(26000));
    sender.join();
    EXPECT_TRUE(a.events.Await("OnMsgRcv", frame.substr(frame.find('\xA6') + 1)));
}

TEST_F(Peer, AMessageThatStallsDelaysOnlyItself)
{
    TestPeer a("a"), b("b");
    ASSERT_TRUE(a.events.Await("OnAddPeer") && b.events.Await("OnAddPeer"));
    const std::string sender = std::to_string(b.manager.GetOwnAddress().offset);

    // One byte or two and then silence, in the name of another peer, of nobody, and of the sender itself.
    std::vector<P2PSocket> stalled;
    for (const std::string& opening : {"7"s, "x"s, sender, sender + "\xB7"}) {
        stalled.push_back(ConnectTo(26000));
        ASSERT_EQ(stalled.back().Send(opening, Patiently()), kSocketOk);
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_TRUE(b.manager.SendToPeer("a", "after " + opening));
        ASSERT_TRUE(a.events.Await("OnMsgRcv", "after " + opening));
        EXPECT_LT(std::chrono::steady_clock::now() - sent, 1500ms) << opening;
    }
}

TEST_F(Peer, TakesUpNoFurtherMessageWhileItHoldsTooMuchTextUnprocessed)
{
    TestPeer a("a");
    RawPeer raw;
    ASSERT_TRUE(a.AwaitRawPeer());
    a.events.HoldAt("first");
    raw.Say("first");
    ASSERT_TRUE(a.events.AwaitHeld());

    // A sender that outruns the processing fills the bound...
    const std::string longest(MessageFrame::kMaxText, 'x');
    const std::size_t count = PeerComunicator::kMostHeldText / longest.size() + 1;
    for (std::size_t i = 0; i < count; ++i)
        raw.Say(longest);
    // ...after which its connections wait in the backlog unread, however many it makes.
    const auto takenUp = [](const P2PSocket& connection) { return connection.AwaitInput({{}, 300ms}) == kSocketOk; };
    std::vector<P2PSocket> later;
    do {
        later.push_back(ConnectTo(26000));
        ASSERT_EQ(later.back().Send("7\xB7"
                                    "42\xA6"
                                    "later " +
                                        std::to_string(later.size()),
                                    Patiently()),
                  kSocketOk);
        ASSERT_EQ(later.back().ShutdownSend(), kSocketOk);
    } while (takenUp(later.back()) && later.size() < 100);
    EXPECT_FALSE(takenUp(later.back()));

    // Nothing is lost: once the texts are processed, the waiting messages are read.
    a.events.Release();
    EXPECT_TRUE(a.events.Await("OnMsgRcv", "later " + std::to_string(later.size())));
    EXPECT_EQ(a.events.Named("OnMsgRcv").size(), 1 + count + later.size());
}

TEST_F(Peer, TakesNoFrameInItsOwnNameFromAnotherProgram)
{
    TestPeer a("a");
    ASSERT_TRUE(a.events.Await("OnPeerConnected"));
    ConnectTo(26000).Send("0\xB7"
                          "1\xA6"
                          "spoken as a",
                          Patiently());
    a.manager.SendToAll("said by a");
    ASSERT_TRUE(a.events.Await("OnMsgRcv", "said by a"));
    EXPECT_THAT(a.events.TextsOf("OnMsgRcv"), ElementsAre("said by a"));
    EXPECT_EQ(a.events.Named("OnMsgRcv").front().user, "a");
}

TEST_F(Peer, DeliversLongTextsWholeAndDropsWhomItCannotReach)
{
    TestPeer a("a"), b("b");
    ASSERT_TRUE(a.events.Await("OnAddPeer") && a.events.Await("OnPeerConnected") && b.events.Await("OnAddPeer"));
    const std::string text(200'000, 'x');
    EXPECT_EQ(a.manager.SendToAll(text), 0);
    EXPECT_TRUE(a.events.Await("OnMsgRcv", text) && b.events.Await("OnMsgRcv", text));

    EXPECT_FALSE(a.manager.SendToPeer("nobody", "hello"));
    a.manager.AddPeer({kTestHost, 5}, "deaf");
    EXPECT_FALSE(a.manager.SendToPeer("deaf", "hello"));
    EXPECT_THAT(a.events.TextsOf("OnCommunicationError"),
                ElementsAre("PeerComunicator, sock.AConnect error: 10061, vIP: 10.77.0.1:5"));
    EXPECT_EQ(a.manager.GetNicknameOf({kTestHost, 5}), "");

    // A text that no receiver could take whole is not sent, and keeps the peer.
    EXPECT_FALSE(a.manager.SendToPeer("b", std::string(MessageFrame::kMaxText + 1, 'x')));
    EXPECT_EQ(a.events.TextsOf("OnCommunicationError").back(), "PeerComunicator, sock.send err: 10040");
    EXPECT_EQ(a.manager.GetNicknameOf(b.manager.GetOwnAddress()), "b");
}

/// The highest file descriptor that the process holds.
int HighestOpenFile()
{
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        highest = std::max(highest, std::stoi(entry.path().filename().string()));
    return highest;
}

TEST_F(Peer, TriesThreeTimesToConnectWhenTheSystemTakesItsSocketAway)
{
    // A socket that the system has taken away fails to connect with 10038.
    EventLog events;
    PeerManager manager(events, kQuick);
    int connected = 0;
    int takenAway = 0;
    PeerComunicator communicator(
        manager, [](P2PSocket& socket, IPv4 local) { return socket.OpenTcpFrom(local); },
        [&](P2PSocket& socket, Endpoint remote, const Deadline& deadline) {
            ++connected;
            return connected <= takenAway ? kNotASocket : socket.AConnect(remote, deadline);
        });
    const PeerAddress far{kTestHost, 9};

    takenAway = 3;
    EXPECT_FALSE(communicator.Send("lost", far, 1));
    EXPECT_EQ(connected, 3);
    EXPECT_THAT(events.TextsOf("OnCommunicationError"),
                ElementsAre("PeerComunicator, sock.AConnect error: 10038, vIP: 10.77.0.1:9, "
                            "reached max num of attempt (3)"));
    EXPECT_EQ(events.Named("OnRemovePeer").size(), 1u);

    P2PSocket listener = ListenerAt(26009);
    connected = 0;
    takenAway = 2;
    EXPECT_TRUE(communicator.Send("found", far, 2));
    EXPECT_EQ(connected, 3);
    std::string frame;
    AcceptFrom(listener).RecvToEnd(frame, MessageFrame::kMaxSize, Patiently());
    EXPECT_EQ(frame, "0\xB7"
                     "2\xA6"
                     "found");
    EXPECT_EQ(events.Named("OnCommunicationError").size(), 1u);

    // A socket taken away as it opens is not retried: its first option fails with the same number. Any other
    // failure to open is reported as such. Both keep the peer.
    int opened = 0;
    PeerComunicator takenAtOnce(manager, [&](P2PSocket&, IPv4) {
        ++opened;
        return kNotASocket;
    });
    EXPECT_FALSE(takenAtOnce.Send("lost", far, 3));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(events.TextsOf("OnCommunicationError").back(), "PeerComunicator, sock.setreusableaddress err: 10038");
    PeerComunicator starved(manager, [](P2PSocket&, IPv4) { return SocketError{10024}; });
    EXPECT_FALSE(starved.Send("lost", far, 4));
    EXPECT_EQ(events.TextsOf("OnCommunicationError").back(), "PeerComunicator, sock.open err: 10024");
    EXPECT_EQ(events.Named("OnCommunicationError").size(), 3u);
    EXPECT_EQ(events.Named("OnRemovePeer").size(), 1u);
}

TEST_F(Peer, AMessageListenerStartedWithoutASocketBindsItsOwnAndTellsWhichStepFailed)
{
    TestPeer peer("owner");
    ASSERT_TRUE(peer.events.Await("OnPeerConnected"));
    {
        // The peer's own listener holds the port.
        PeerComunicator second(peer.manager);
        second.Start();
        EXPECT_TRUE(peer.events.Await("OnCommunicationError", "PeerComunicator, sock.bind err: 10048"));
    }
    peer.manager.DoDisconnect();

    // Free, the port is taken; a message from a peer in the table is heard there.
    PeerComunicator alone(peer.manager);
    alone.Start();
    const std::string listening = "PeerComunicator, listening on port: 26000";
    ASSERT_TRUE(Eventually([&] { return std::ranges::count(peer.events.TextsOf("OnDebugMessage"), listening) >= 3; }));
    peer.manager.AddPeer({kTestHost, 7}, "seven");
    ASSERT_TRUE(Eventually([&] {
        P2PSocket sender;
        sender.OpenTcpFrom(kTestHost);
        return sender.AConnect({kTestHost, 26000}, {{}, 1s}) == kSocketOk && sender.Send("7\xB7"
                                                                                         "5\xA6"
                                                                                         "hello",
                                                                                         Patiently()) == kSocketOk;
    }));
    EXPECT_TRUE(peer.events.Await("OnMsgRcv", "hello"));
    EXPECT_EQ(peer.events.Named("OnMsgRcv").back().user, "seven");
    EXPECT_EQ(peer.events.Named("OnCommunicationError").size(), 1u);
    alone.Stop();
}

TEST_F(Peer, ReportsWhenItCannotOpenTheSocketsOfAnOffset)
{
    EventLog events;
    PeerManager manager(events, kQuick);
    // Leaves the process two free files: enough to read the interfaces, too few for the five sockets.
    rlimit files{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    const rlimit few{.rlim_cur = static_cast<rlim_t>(HighestOpenFile() + 8), .rlim_max = files.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    std::vector<int> filler;
    for (int file; (file = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        filler.push_back(file);
    for (int i = 0; i < 2 && !filler.empty(); ++i) {
        close(filler.back());
        filler.pop_back();
    }
    const bool connected = manager.DoConnect(IpToString(kTestHost));
    for (const int file : filler)
        close(file);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
    EXPECT_FALSE(connected);
    EXPECT_THAT(events.TextsOf("OnConnectionError"), ElementsAre("PeerManager, sock.open err: 10024"));
    EXPECT_THAT(events.TextsOf("OnFatalError"), ElementsAre("PeerManager, create_offset() failed"));
}

/// From now on the system refuses this thread and those it starts any socket of the IPv4 family.
bool RefuseIPv4Sockets()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_INET, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAFNOSUPPORT),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return FilterSystemCalls(filter);
}

TEST_F(Peer, CannotConnectWhereTheSystemGivesNoSockets)
{
    // A program whose system refuses it every IPv4 socket, from before its first peer manager is made.
    if (std::getenv(kSecondProgram)) {
        ASSERT_TRUE(RefuseIPv4Sockets());
        EventLog events;
        PeerManager manager(events, kQuick);
        EXPECT_THAT(events.TextsOf("OnFatalError"), ElementsAre("PeerManager, WSAStartup() failed"));
        EXPECT_EQ(events.Named("OnFatalError").front().time, 0);
        EXPECT_FALSE(manager.SelectNetworkInterface(true));
        EXPECT_FALSE(manager.DoConnect(IpToString(kTestHost)));
        EXPECT_FALSE(manager.IsConnected());
        EXPECT_EQ(events.Named("OnFatalError").size(), 1U);
        return;
    }

    const pid_t second = StartSecondProgram();
    ASSERT_GT(second, 0);
    EXPECT_TRUE(EndsWith(second, 0));
    // Here the sockets are there, and are readied once.
    EXPECT_TRUE(Startup());
    EXPECT_TRUE(Startup());
}

TEST_F(Peer, DiscoveryAndMessagesTellWhenTheyCannotOpenASocketOfTheirOwn)
{
    if (std::getenv(kSecondProgram)) {
        ASSERT_TRUE(RefuseIPv4Sockets());
        EventLog events;
        PeerManager manager(events, kQuick);
        Explorer explorer(manager);
        PeerComunicator communicator(manager);
        explorer.StartReceiver("r");
        explorer.StartSender("s");
        communicator.Start();
        ASSERT_TRUE(events.Await("OnCommunicationError", 3));
        explorer.SendDisconnect();
        using testing::StartsWith;
        EXPECT_THAT(events.TextsOf("OnCommunicationError"),
                    testing::UnorderedElementsAre(StartsWith("PulseReceiver, sock.open err: "),
                                                  StartsWith("PulseSender, sock.open err: "),
                                                  StartsWith("PeerComunicator, sock.open err: "),
                                                  StartsWith("Explorer SendDisconnect, sock.open err: ")));

        // Nor can either end of the clock.
        OfferSocket offer;
        PeerSynchro synchro(manager, offer);
        manager.AddPeer({kTestHost, 5}, "five");
        synchro.ServerStart();
        synchro.ClientStart();
        synchro.SynchroWithPeer({kTestHost, 5});
        EXPECT_TRUE(events.Await("OnDebugMessage", "-1(30), --> valore finale: -1"));
        synchro.Stop();
        EXPECT_THAT(
            events.TextsOf("OnConnectionError"),
            testing::IsSupersetOf({"P2PLib, SynchroClient::Prepare(), error on method: Socket.Open() 10047",
                                   "P2PLib, SynchroServer::SendSynchroMsg(), error on method: socket() 10047"}));
        return;
    }

    const pid_t second = StartSecondProgram();
    ASSERT_GT(second, 0);
    EXPECT_TRUE(EndsWith(second, 0));
}

TEST_F(Peer, HearsTheLastWordsOfAPeerThatLeaves)
{
    Timings timings = kQuick;
    timings.exchange = kPatience;
    timings.stall = kPatience;
    TestPeer a("a", timings), b("b");
    ASSERT_TRUE(a.events.Await("OnAddPeer") && b.events.Await("OnAddPeer"));

    // Behind a connection that has begun a frame in its sender's name the message waits until the farewell has
    // overtaken it.
    P2PSocket slow = ConnectTo(26000);
    ASSERT_EQ(slow.Send(std::to_string(b.manager.GetOwnAddress().offset), Patiently()), kSocketOk);
    ASSERT_TRUE(b.manager.SendToPeer("a", "fine"));
    b.manager.DoDisconnect();
    UdpAt(24005).SendTo({kTestHost, 24000}, RawPulse("hereIam ", "five"));
    ASSERT_TRUE(Eventually([&] { return a.manager.GetNicknameOf({kTestHost, 5}) == "five"; }));
    slow.Close();

    ASSERT_TRUE(a.events.Await("OnRemovePeer"));
    EXPECT_EQ(a.events.Named("OnRemovePeer").front().user, "b");
    EXPECT_THAT(a.events.TextsOf("OnMsgRcv"), ElementsAre("fine"));
}

TEST_F(Peer, HandsOnTheWordsOfAPeerThatFellSilentWhileTheyWaited)
{
    Timings timings = kQuick;
    timings.exchange = kPatience;
    timings.stall = kPatience;
    TestPeer a("a", timings), b("b");
    ASSERT_TRUE(a.events.Await("OnAddPeer") && b.events.Await("OnAddPeer"));
    const PeerAddress leaver = b.manager.GetOwnAddress();

    // The message has come, but waits behind a connection that has begun a frame in its sender's name; meanwhile its
    // sender stops pulsing and is forgotten.
    P2PSocket slow = ConnectTo(26000);
    ASSERT_EQ(slow.Send(std::to_string(leaver.offset), Patiently()), kSocketOk);
    ASSERT_TRUE(b.manager.SendToPeer("a", "fine"));
    b.manager.DoDisconnect();
    ASSERT_TRUE(Eventually([&] { return a.manager.GetNicknameOf(leaver).empty(); }));
    slow.Close();

    ASSERT_TRUE(Eventually([&] { return !a.events.TextsOf("OnMsgRcv").empty(); }));
    EXPECT_THAT(a.events.TextsOf("OnMsgRcv"), ElementsAre("fine"));
    EXPECT_EQ(a.events.Named("OnMsgRcv").front().user, "b");
}

TEST_F(Peer, HearsAMessageWhoseSenderFellSilentWhileItWasRead)
{
    Timings timings = kQuick;
    timings.exchange = kPatience;
    TestPeer a("a", timings);
    UdpAt(24005).SendTo({kTestHost, 24000}, RawPulse("hereIam ", "five"));
    ASSERT_TRUE(Eventually([&] { return a.manager.GetNicknameOf({kTestHost, 5}) == "five"; }));

    // The message came while its sender was known; it is still being read when the sender ages out.
    P2PSocket last = ConnectTo(26000);
    ASSERT_EQ(last.Send("5\xB7"
                        "7\xA6"
                        "last",
                        Patiently()),
              kSocketOk);
    ASSERT_TRUE(Eventually([&] { return a.manager.GetNicknameOf({kTestHost, 5}).empty(); }));
    ASSERT_EQ(last.Send(" words", Patiently()), kSocketOk);
    last.Close();

    ASSERT_TRUE(a.events.Await("OnMsgRcv"));
    EXPECT_THAT(a.events.TextsOf("OnMsgRcv"), ElementsAre("last words"));
    EXPECT_EQ(a.events.Named("OnMsgRcv").front().user, "five");
}

TEST_F(Peer, PassesUpOnlyMessagesWithATextFromAKnownSender)
{
    EventLog events;
    PeerManager manager(events, kQuick);
    manager.PassUpMessage("bob", "", 1);
    manager.PassUpMessage("", "from nobody", 2);
    manager.PassUpMessage("bob", "hi", 3);
    // By the sender's address, whose nickname the peer table gives.
    const PeerAddress bob{kTestHost, 3};
    manager.AddPeer(bob, "bob");
    manager.ReportMessage(bob, "", 4);
    manager.ReportMessage({kTestHost, 4}, "from nobody", 5);
    manager.ReportMessage(bob, "again", 6);
    ASSERT_EQ(events.Named("OnMsgRcv").size(), 2U);
    const LayerEvent message = events.Named("OnMsgRcv").front();
    EXPECT_EQ(std::tuple(message.user, message.text, message.time, message.kind),
              std::tuple("bob"s, "hi"s, 3, EventKind::Event));
    const LayerEvent byAddress = events.Named("OnMsgRcv").back();
    EXPECT_EQ(std::tuple(byAddress.user, byAddress.text, byAddress.time), std::tuple("bob"s, "again"s, 6));
}

/// Brings an interface of the calling thread's network up or down.
void SetInterfaceUp(const char* name, bool up)
{
    const int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strcpy(request.ifr_name, name);
    EXPECT_EQ(ioctl(descriptor, SIOCGIFFLAGS, &request), 0);
    request.ifr_flags = static_cast<short>(up ? request.ifr_flags | IFF_UP : request.ifr_flags & ~IFF_UP);
    EXPECT_EQ(ioctl(descriptor, SIOCSIFFLAGS, &request), 0);
    close(descriptor);
}

void BringUpLoopback()
{
    SetInterfaceUp("lo", true);
}

TEST_F(Peer, GoesOnPulsingWhenItsNetworkComesBack)
{
    TestPeer peer("steady");
    ASSERT_TRUE(peer.events.Await("OnPeerConnected"));
    SetInterfaceUp("veth0", false);
    ASSERT_TRUE(peer.events.Await("OnCommunicationError", "PulseSender, sock.sendto err: 10051"));
    SetInterfaceUp("veth0", true);
    // The cycle under way may end as the network returns; the next one is whole.
    Wiretap tap;
    ASSERT_TRUE(tap.IsOpen());
    for (int cycle = 0; cycle < 2; ++cycle) {
        std::optional<Wiretap::Packet> pulse;
        while ((pulse = tap.Next("sensing ")) && pulse->to.port != 24000) {
        }
        ASSERT_TRUE(pulse) << cycle;
    }
}

TEST_F(Peer, ConnectsOnlyWhenThereIsAnInterfaceToTake)
{
    // A network of this thread's own, which at first has no interface that is up, and then only the loopback one.
    std::jthread([] {
        ASSERT_EQ(unshare(CLONE_NEWNET), 0);
        EventLog events;
        PeerManager manager(events, kQuick);
        EXPECT_FALSE(manager.SelectNetworkInterface(true));
        EXPECT_THAT(events.TextsOf("OnConnectionError"), ElementsAre("Error: No network adapter present!"));

        BringUpLoopback();
        ASSERT_EQ(HostNameOf(0x7F000001), "localhost");
        EXPECT_FALSE(manager.SelectNetworkInterface(true));
        EXPECT_FALSE(manager.IsConnected());
        EXPECT_EQ(events.Named("OnConnectionError").size(), 1U);
        EXPECT_THAT(events.Named("OnSelectNetworkIntrface"), ElementsAre());
        EXPECT_THAT(events.Named("OnFatalError"), ElementsAre());

        // Without the skip the one interface is taken at once.
        EXPECT_TRUE(manager.SelectNetworkInterface(false));
        EXPECT_EQ(manager.GetOwnAddress().ToString(), "127.0.0.1:0");
        EXPECT_TRUE(events.Await("OnPeerConnected"));
    });
}

TEST_F(Peer, ListsAtMostTwentyInterfacesInTheSystemsOrder)
{
    std::jthread([] {
        ASSERT_EQ(unshare(CLONE_NEWNET), 0);
        BringUpLoopback();
        // Further addresses of the loopback interface, each listed as an interface of its own.
        const int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        std::vector<IPv4> expected{0x7F000001};
        for (unsigned alias = 1; alias <= 24; ++alias) {
            ifreq request{};
            std::snprintf(request.ifr_name, sizeof request.ifr_name, "lo:%u", alias);
            const IPv4 address = 0x7F010000 | alias;
            sockaddr_in where{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(address)}, .sin_zero = {}};
            std::memcpy(&request.ifr_addr, &where, sizeof where);
            ASSERT_EQ(ioctl(descriptor, SIOCSIFADDR, &request), 0) << alias;
            expected.push_back(address);
        }
        close(descriptor);
        expected.resize(kMostInterfaces);
        std::vector<IPv4> listed;
        std::ranges::transform(GetInterfaceList(), std::back_inserter(listed), &InterfaceRecord::address);
        EXPECT_EQ(listed, expected);
    });
}

TEST_F(Peer, DiscoveryKnowsPeersByHostAndOffset)
{
    EventLog events;
    PeerManager manager(events, kQuick);
    Explorer explorer(manager);
    // Present from its third pulse.
    for (int pulse = 0; pulse < 3; ++pulse)
        explorer.AddPeer(kTestHost, 5, "five");
    EXPECT_EQ(manager.GetNicknameOf({kTestHost, 5}), "five");
    EXPECT_THAT(events.TextsOf("OnAddPeer"), ElementsAre("five"));
    explorer.RemovePeer(kTestHost, 5);
    EXPECT_EQ(manager.GetNicknameOf({kTestHost, 5}), "");
    ASSERT_EQ(events.Named("OnRemovePeer").size(), 1U);
    EXPECT_EQ(events.Named("OnRemovePeer").front().user, "five");

    // A peer that is not heard again ages out.
    explorer.AddPeer(kTestHost, 6, "six");
    for (int cycle = 0; cycle < 20; ++cycle)
        explorer.CheckPeers();
    EXPECT_EQ(events.Named("OnRemovePeer").size(), 2U);

    // Its own events go up with the time that they carry.
    explorer.RaiseEvent({.name = "OnDebugMessage", .text = "found", .time = 7, .kind = EventKind::Debug});
    ASSERT_EQ(events.Named("OnDebugMessage").size(), 1U);
    EXPECT_EQ(events.Named("OnDebugMessage").front().time, 7);
}

/// Pushes a clock reading to the peer at offset 0, by hand, from a host of its peer table.
void PushClock(Stamp reading, IPv4 from = kTestHost)
{
    P2PSocket server;
    server.OpenTcpFrom(from);
    ASSERT_EQ(server.AConnect({kTestHost, 29000}, Patiently()), kSocketOk);
    std::string answer;
    server.Send("startsync \1\2\3\4\0\0\0\0"s, Patiently());
    server.RecvExactly(answer, 18, Patiently());
    EXPECT_EQ(answer, "roundsync \1\2\3\4\0\0\0\0"s);
    server.Send("end__sync " + EncodeInt32(reading) + "\5\6\7\10", Patiently());
    server.RecvToEnd(answer, 18, Patiently());
    EXPECT_EQ(answer, "checksync \5\6\7\10\0\0\0\0"s);
}

/// A clock of a peer alone on its host, with the events it raises.
struct LoneClock {
    EventLog events;
    PeerManager manager{events, kQuick};
    OfferSocket offer;
    PeerSynchro synchro{manager, offer};
};

TEST_F(Peer, StartsEachClockThreadOnceAndStopsOnlyOneThatRuns)
{
    LoneClock clock;
    EventLog& events = clock.events;
    PeerSynchro& synchro = clock.synchro;
    synchro.ServerStop();
    synchro.ClientStop();
    for (int i = 0; i < 2; ++i) {
        synchro.ServerStart();
        synchro.ClientStart(i == 0 ? ListenerAt(29005) : P2PSocket());
    }
    synchro.Stop();
    synchro.Stop();
    EXPECT_THAT(events.TextsOf("OnDebugMessage"),
                ElementsAre("PeerSynchro::ServerStart...", "PeerSynchro::ClientStart...", "PeerSynchro::ServerStop...",
                            "PeerSynchro::ClientStop..."));
    EXPECT_EQ(synchro.GetOffset(), 0);
    // Each server that starts pauses for the interval that servers start with.
    synchro.ServerStart();
    synchro.SetSynchroInterval(100ms);
    synchro.ServerStop();
    synchro.ServerStart();
    EXPECT_EQ(synchro.GetSynchroInterval(), 60'000ms);
    synchro.ServerStop();
    EXPECT_TRUE(synchro.RaiseOffset(5));
    EXPECT_FALSE(synchro.RaiseOffset(4));
    EXPECT_EQ(synchro.GetOffset(), 5);
}

TEST_F(Peer, KeepsARunningClockWhenStartedAgainAndStopsItsThreadsWhenItGoes)
{
    constexpr Stamp kAhead = 1'000'000'000;
    EventLog events;
    {
        PeerManager manager(events, kQuick);
        OfferSocket offer;
        PeerSynchro synchro(manager, offer);
        synchro.Start(ListenerAt(29005));
        const Stamp ahead = WrappingSum(synchro.GetOffset(), kAhead);
        ASSERT_TRUE(synchro.RaiseOffset(ahead));
        synchro.Start(P2PSocket());
        EXPECT_EQ(synchro.GetOffset(), ahead);
        EXPECT_GE(synchro.GetTime(), kAhead);

        synchro.Stop();
        synchro.Start(ListenerAt(29005));
        EXPECT_GE(synchro.GetTime(), 0);
        EXPECT_LT(synchro.GetTime(), 1'000'000);
    }
    const char* const kOnePeriod[] = {"PeerSynchro::ServerStart...", "PeerSynchro::ClientStart...",
                                      "PeerSynchro::ServerStop...", "PeerSynchro::ClientStop..."};
    Texts expected;
    for (int period = 0; period < 2; ++period)
        expected.insert(expected.end(), std::begin(kOnePeriod), std::end(kOnePeriod));
    EXPECT_EQ(events.TextsOf("OnDebugMessage"), expected);
}

TEST_F(Peer, StartsWithAListenerOfItsOwnWhenGivenNone)
{
    LoneClock clock;
    EventLog& events = clock.events;
    PeerSynchro& synchro = clock.synchro;
    synchro.Start();
    EXPECT_GE(synchro.GetTime(), 0);
    EXPECT_LT(synchro.GetTime(), 1'000'000);
    P2PSocket local;
    local.OpenTcp();
    EXPECT_EQ(local.AConnect({0x7F000001, 29000}, Patiently()), kSocketOk);
    synchro.Stop();
    EXPECT_THAT(events.TextsOf("OnDebugMessage"),
                ElementsAre("PeerSynchro::ServerStart...", "PeerSynchro::ClientStart...", "PeerSynchro::ServerStop...",
                            "PeerSynchro::ClientStop..."));
    EXPECT_THAT(events.TextsOf("OnConnectionError"), ElementsAre());
}

TEST_F(Peer, ListensAtItsClockPortByItselfWhenGivenNoListener)
{
    EventLog events;
    PeerManager manager(events);
    OfferSocket offer;
    {
        // Another listener holds the port: the client runs all the same, and tells of every accept that fails.
        const P2PSocket taken = ListenerAt(29000);
        PeerSynchro synchro(manager, offer);
        synchro.ClientStart();
        Sleep({}, 500ms);
    }
    const Texts errors = events.TextsOf("OnConnectionError");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), "P2PLib, SynchroClient::Prepare(), error on method: bind() 10048");
    const auto failedAccepts = std::ranges::count_if(errors, [](const std::string& text) {
        return text.starts_with("P2PLib, SynchroClient::WaitForSynchro(), error on method: accept() ");
    });
    EXPECT_GE(failedAccepts, 10) << "about one every 10 ms";

    // Free, the port is taken on every address of the host, and serves a host of the peer table.
    PeerSynchro synchro(manager, offer);
    synchro.ClientStart();
    manager.AddPeer({kTestHost, 5}, "five");
    PushClock(0);
    P2PSocket local;
    local.OpenTcp();
    EXPECT_EQ(local.AConnect({0x7F000001, 29000}, Patiently()), kSocketOk);
}

TEST_F(Peer, ReportsEveryFailedAcceptOfItsClockAndPassesEventsUpAsTheyAre)
{
    EventLog events;
    Timings timings = kQuick;
    timings.backOff = 10ms;
    PeerManager manager(events, timings);
    OfferSocket offer;
    PeerSynchro synchro(manager, offer);
    // A listener that was never opened fails each accept alike; each failure is told.
    synchro.ClientStart(P2PSocket());
    EXPECT_TRUE(events.Await("OnConnectionError", 3));
    synchro.ClientStop();
    for (const LayerEvent& event : events.Named("OnConnectionError")) {
        EXPECT_TRUE(event.text.starts_with("P2PLib, SynchroClient::WaitForSynchro(), error on method: accept() "))
            << event.text;
        EXPECT_EQ(std::tuple(event.time, event.kind, event.user, event.number), std::tuple(0, EventKind::Error, "", 0));
    }

    synchro.SendEvent(7, "OnDebugMessage", EventKind::Info, "ann", "text", EventSource::Cscw, 3);
    const LayerEvent sent = events.Named("OnDebugMessage").back();
    EXPECT_EQ(std::tuple(sent.time, sent.kind, sent.user, sent.text, sent.source, sent.number),
              std::tuple(7, EventKind::Info, "ann", "text", EventSource::Cscw, 3));
}

TEST_F(Peer, AdoptsTheLatestClockDespiteASilentPeer)
{
    constexpr Stamp kSecond = 1'000'000;
    Timings timings = kQuick;
    timings.exchange = 1s;
    TestPeer early("early", timings);
    EXPECT_EQ(early.manager.GetSynchroInterval(), 60'000ms);
    early.manager.SetSynchroInterval(100ms);
    EXPECT_EQ(early.manager.GetSynchroInterval(), 100ms);
    // Its clock takes exchanges from its own host once it has heard itself.
    ASSERT_TRUE(early.events.Await("OnPeerConnected"));
    PushClock(5 * kSecond);
    PushClock(0);
    const Stamp pushedAt = MachineStamp();
    const Stamp pushed = early.manager.GetTime();
    EXPECT_GE(pushed, 5 * kSecond);

    const P2PSocket neverAnswers = ListenerAt(29007);
    const RawPeer raw;
    ASSERT_TRUE(early.AwaitRawPeer());
    TestPeer late("late", timings);
    EXPECT_TRUE(Eventually([&] { return std::abs(early.manager.GetTime() - late.manager.GetTime()) < 5000; }));
    EXPECT_NEAR(early.manager.GetTime() - pushed, WrappingDifference(MachineStamp(), pushedAt), kSecond);
    EXPECT_TRUE(early.events.Await("OnDebugMessage", "-1(30), --> valore finale: -1"));
    EXPECT_TRUE(early.events.Await("OnConnectionError",
                                   "P2PLib, SynchroServer::SendSynchroMsg(), error on method: recv() 10060"));
    // What the clock's threads report carries no time of its own.
    for (const char* name : {"OnConnectionError", "OnDebugMessage"}) {
        for (const LayerEvent& event : early.events.Named(name)) {
            if (event.text.starts_with("P2PLib") || event.text.find("valore finale") != std::string::npos) {
                EXPECT_EQ(event.time, 0) << event.text;
            }
        }
    }
}

TEST_F(Peer, AdoptsAClockWhileOtherConnectionsToItsClockSayNothing)
{
    constexpr Stamp kSecond = 1'000'000;
    TestPeer a("a");
    ASSERT_TRUE(a.events.Await("OnPeerConnected"));
    // From its own host, so each would be waited for as an exchange; together far longer than any test waits.
    std::vector<P2PSocket> silent;
    for (int i = 0; i < 20; ++i)
        silent.push_back(ConnectTo(29000));
    PushClock(5 * kSecond);
    EXPECT_GE(a.manager.GetTime(), 5 * kSecond);
}

TEST_F(Peer, DropsTheExchangeInProgressWhenItDisconnects)
{
    Timings timings = kQuick;
    timings.exchange = 10s;
    timings.synchroInterval = 50ms;
    TestPeer peer("a", timings);
    P2PSocket listener = ListenerAt(29007);
    const RawPeer raw;
    ASSERT_TRUE(peer.AwaitRawPeer());
    P2PSocket silent = AcceptFrom(listener);
    std::string start;
    silent.RecvExactly(start, 18, Patiently());
    ASSERT_EQ(start.substr(0, 10), "startsync ");
    // Stopped while it waits for the answer: nothing is told of the attempts.
    peer.manager.DoDisconnect();
    EXPECT_THAT(peer.events.TextsOf("OnDebugMessage"), testing::Not(Contains(testing::HasSubstr("valore finale"))));
    EXPECT_THAT(peer.events.TextsOf("OnConnectionError"), testing::Not(Contains(testing::HasSubstr("SynchroServer"))));
}

TEST_F(Peer, PushesItsClockInFourFramesAndTellsWhomItCannotReach)
{
    Timings timings = kQuick;
    timings.synchroInterval = 50ms;
    TestPeer peer("a", timings);
    RawPeer raw;
    ASSERT_TRUE(peer.AwaitRawPeer());
    EXPECT_TRUE(peer.events.Await(
        "OnConnectionError",
        "P2PLib, SynchroServer::SendSynchroMsg(), error on method: connect() 10061, IP: 10.77.0.1:7"));

    P2PSocket listener = ListenerAt(29007);
    P2PSocket clock = AcceptFrom(listener);
    std::string start;
    clock.RecvExactly(start, 18, Patiently());
    EXPECT_EQ(start.substr(0, 10), "startsync ");
    EXPECT_EQ(start.substr(14), "\0\0\0\0"s);
    clock.Send("roundsync " + start.substr(10, 4) + "\0\0\0\0"s, Patiently());
    std::string end;
    clock.RecvExactly(end, 18, Patiently());
    // Its clock as it should read when the frame arrives, and its own timer.
    EXPECT_EQ(end.substr(0, 10), "end__sync ");
    EXPECT_NEAR(DecodeInt32(end.substr(10, 4)), peer.manager.GetTime(), 1'000'000);
    EXPECT_NEAR(WrappingDifference(MachineStamp(), DecodeInt32(end.substr(14))), 0, 1'000'000);
    clock.Send("checksync " + end.substr(14) + "\0\0\0\0"s, Patiently());
    std::string rest;
    EXPECT_EQ(clock.RecvToEnd(rest, 18, Patiently()), kSocketOk);
    EXPECT_EQ(rest, "");

    // Its own clock listens on every address of the host.
    P2PSocket local;
    local.OpenTcp();
    EXPECT_EQ(local.AConnect({0x7F000001, 29000}, Patiently()), kSocketOk);
}

TEST_F(Peer, TriesAgainWhileItsTwoMeasurementsOfTheDelayDisagree)
{
    TestPeer peer("a");
    std::optional<P2PSocket> listener = ListenerAt(29007);
    const RawPeer raw;
    ASSERT_TRUE(peer.AwaitRawPeer());
    {
        // The first frame comes back at once, the second late: the exchange answers the half of the one delay less
        // the whole of the other.
        P2PSocket clock = AcceptFrom(*listener);
        std::string frame;
        clock.RecvExactly(frame, 18, Patiently());
        clock.Send("roundsync " + frame.substr(10, 4) + "\0\0\0\0"s, Patiently());
        frame.clear();
        clock.RecvExactly(frame, 18, Patiently());
        Sleep({}, 40ms);
        clock.Send("checksync " + frame.substr(14) + "\0\0\0\0"s, Patiently());
        std::string rest;
        clock.RecvToEnd(rest, 18, Patiently());
    }
    listener.reset();
    ASSERT_TRUE(Eventually([&] {
        return std::ranges::any_of(peer.events.TextsOf("OnDebugMessage"), [](const std::string& text) {
            return text.ends_with(" -1(60), --> valore finale: -1");
        });
    }));
    for (const std::string& text : peer.events.TextsOf("OnDebugMessage")) {
        if (text.ends_with("valore finale: -1")) {
            const int first = std::stoi(text);
            EXPECT_LE(first, -30'000) << text;
            EXPECT_GT(first, -1'000'000) << text;
        }
    }
}

TEST_F(Peer, DropsAClockExchangeThatTakesAWrongStep)
{
    Timings timings = kQuick;
    timings.synchroInterval = 20ms;
    TestPeer peer("a", timings);
    ASSERT_TRUE(peer.events.Await("OnPeerConnected"));
    {
        // A frame that the network cuts in two is read whole.
        P2PSocket server = ConnectTo(29000);
        server.Send("startsync \1\2"s, Patiently());
        Sleep({}, 100ms);
        server.Send("\3\4\0\0\0\0"s, Patiently());
        std::string answer;
        server.RecvExactly(answer, 18, Patiently());
        EXPECT_EQ(answer, "roundsync \1\2\3\4\0\0\0\0"s);
        // An earlier clock ends the exchange well, and moves nothing.
        server.Send("end__sync \0\0\0\0\5\6\7\10"s, Patiently());
        server.RecvToEnd(answer, 18, Patiently());
        EXPECT_EQ(answer, "checksync \5\6\7\10\0\0\0\0"s);
    }
    for (const bool startsWell : {false, true}) {
        P2PSocket server = ConnectTo(29000);
        std::string answer;
        if (startsWell) {
            server.Send("startsync \1\2\3\4\0\0\0\0"s, Patiently());
            server.RecvExactly(answer, 18, Patiently());
            answer.clear();
        }
        server.Send((startsWell ? "checksync " : "roundsync ") + EncodeInt32(2'000'000'000) + "\0\0\0\0"s, Patiently());
        EXPECT_EQ(server.RecvToEnd(answer, 18, Patiently()), kSocketOk);
        EXPECT_EQ(answer, "") << startsWell;
    }
    // A server that hangs up before a whole frame has taken a wrong step, not made the connection fail.
    for (const std::string& said : {""s, "startsync \1\2"s, "startsync \1\2\3\4\0\0\0\0"s}) {
        P2PSocket server = ConnectTo(29000);
        server.Send(said, Patiently());
        std::string answer;
        if (said.size() == SynchroFrame::kSize)
            server.RecvExactly(answer, SynchroFrame::kSize, Patiently());
        server.ShutdownSend();
        EXPECT_EQ(server.RecvToEnd(answer, 18, Patiently()), kSocketOk);
        EXPECT_EQ(answer, "") << said.size();
    }
    // Nor does it answer a host outside its network.
    P2PSocket outsider;
    outsider.OpenTcp();
    ASSERT_EQ(outsider.AConnect({0x7F000001, 29000}, Patiently()), kSocketOk);
    outsider.Send("startsync \1\2\3\4\0\0\0\0"s, Patiently());
    std::string answer;
    outsider.RecvToEnd(answer, 18, Patiently());
    EXPECT_EQ(answer, "");
    EXPECT_LT(peer.manager.GetTime(), 1'000'000'000);
    EXPECT_THAT(peer.events.TextsOf("OnConnectionError"), ElementsAre());
    // Alone, it has nobody to exchange with.
    Sleep({}, 200ms);
    for (const std::string& text : peer.events.TextsOf("OnDebugMessage"))
        EXPECT_EQ(text.find("valore finale"), std::string::npos) << text;
}

TEST_F(Peer, EndsItsExchangeQuietlyWhenAPeerHangsUpBetweenFrames)
{
    Timings timings = kQuick;
    timings.synchroInterval = 50ms;
    TestPeer peer("a", timings);
    P2PSocket clock = ListenerAt(29007);
    const RawPeer raw;
    ASSERT_TRUE(peer.AwaitRawPeer());
    // After the first frame, and after the second.
    for (const bool answers : {false, true}) {
        P2PSocket connection = AcceptFrom(clock);
        std::string frame;
        ASSERT_EQ(connection.RecvExactly(frame, SynchroFrame::kSize, Patiently()), kSocketOk);
        if (answers) {
            connection.Send("roundsync " + frame.substr(10, 4) + "\0\0\0\0"s, Patiently());
            ASSERT_EQ(connection.RecvExactly(frame, SynchroFrame::kSize, Patiently()), kSocketOk);
            EXPECT_EQ(frame.substr(0, 10), "end__sync ");
        }
    }
    EXPECT_TRUE(Eventually([&] {
        return std::ranges::count(peer.events.TextsOf("OnDebugMessage"), "-1(30), --> valore finale: -1") >= 2;
    }));
    for (const std::string& text : peer.events.TextsOf("OnConnectionError"))
        EXPECT_FALSE(text.starts_with("P2PLib, SynchroServer::SendSynchroMsg()")) << text;
}

TEST_F(Peer, TellsOfAClockConnectionThatIsResetBetweenFrames)
{
    TestPeer peer("a");
    P2PSocket listener = ListenerAt(29007);
    const RawPeer raw;
    ASSERT_TRUE(peer.AwaitRawPeer());
    // Its server, after the first frame.
    P2PSocket connection = AcceptFrom(listener);
    std::string frame;
    ASSERT_EQ(connection.RecvExactly(frame, SynchroFrame::kSize, Patiently()), kSocketOk);
    connection.ResetOnClose();
    connection.Close();
    EXPECT_TRUE(peer.events.Await("OnConnectionError",
                                  "P2PLib, SynchroServer::SendSynchroMsg(), error on method: recv() 10054"));
    // Its client, after the answer to the first frame.
    P2PSocket server = ConnectTo(29000);
    server.Send("startsync \1\2\3\4\0\0\0\0"s, Patiently());
    ASSERT_EQ(server.RecvExactly(frame, SynchroFrame::kSize, Patiently()), kSocketOk);
    server.ResetOnClose();
    server.Close();
    EXPECT_TRUE(peer.events.Await("OnConnectionError",
                                  "P2PLib, SynchroClient::WaitForSynchro(), error on method: recv() 10054"));
}

TEST_F(Peer, PassesOverItsPeersInTheOrderOfItsTable)
{
    Timings timings = kQuick;
    timings.synchroInterval = 800ms;
    TestPeer peer("a", timings);
    ASSERT_TRUE(peer.events.Await("OnPeerConnected"));
    std::map<int, P2PSocket> clocks;
    for (const int offset : {7, 6})
        clocks.emplace(offset, ListenerAt(static_cast<std::uint16_t>(29000 + offset)));
    const auto hear = [&] {
        for (const int offset : {7, 6}) {
            for (int pulse = 0; pulse < 3; ++pulse)
                peer.manager.AddPeer({kTestHost, offset}, std::to_string(offset));
        }
    };
    // Each newcomer first, as it comes; then a pass in the order of the table, where ":6" comes before ":7".
    std::vector<int> served;
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (served.size() < 4 && std::chrono::steady_clock::now() < until) {
        hear();
        for (auto& [offset, listener] : clocks) {
            P2PSocket connection;
            Endpoint source;
            if (listener.Accept(connection, source, {{}, 10ms}) == kSocketOk)
                served.push_back(offset);
        }
    }
    EXPECT_THAT(served, ElementsAre(7, 6, 6, 7));
}

TEST_F(Peer, SynchronisesWithAPeerOnceForEachTimeThatItIsAdded)
{
    TestPeer peer("a");
    ASSERT_TRUE(peer.events.Await("OnPeerConnected"));
    P2PSocket clock = ListenerAt(29006);
    const auto add = [&] {
        for (int pulse = 0; pulse < 3; ++pulse)
            peer.manager.AddPeer({kTestHost, 6}, "six");
    };
    add();
    // While the first exchange waits for an answer, the peer leaves and comes back twice.
    P2PSocket first = AcceptFrom(clock);
    for (int again = 0; again < 2; ++again) {
        peer.manager.RemovePeer({kTestHost, 6});
        add();
    }
    ASSERT_EQ(peer.events.Named("OnAddPeer").size(), 3U);
    first.Close();
    for (int exchange = 0; exchange < 2; ++exchange) {
        P2PSocket connection;
        Endpoint source;
        EXPECT_EQ(clock.Accept(connection, source, {{}, 2s}), kSocketOk) << exchange;
    }
}

/// A second address of the test network on this host, for as long as it lives.
class SecondHost {
public:
    static constexpr IPv4 kAddress = kTestHost + 1;

    SecondHost()
    {
        const int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq request{};
        std::strcpy(request.ifr_name, kLabel);
        for (const auto& [command, value] :
             {std::pair(SIOCSIFADDR, kAddress), std::pair(SIOCSIFNETMASK, 0xFFFFFF00U)}) {
            const sockaddr_in where{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(value)}, .sin_zero = {}};
            std::memcpy(&request.ifr_addr, &where, sizeof where);
            EXPECT_EQ(ioctl(descriptor, command, &request), 0);
        }
        close(descriptor);
    }
    ~SecondHost() { SetInterfaceUp(kLabel, false); }
    SecondHost(const SecondHost&) = delete;
    SecondHost& operator=(const SecondHost&) = delete;

private:
    static constexpr const char* kLabel = "veth0:2";
};

TEST_F(Peer, AdoptsNoClockFromAHostThatIsNoPeer)
{
    TestPeer peer("a");
    ASSERT_TRUE(peer.events.Await("OnPeerConnected"));
    const SecondHost stranger;
    P2PSocket server;
    server.OpenTcpFrom(SecondHost::kAddress);
    ASSERT_EQ(server.AConnect({kTestHost, 29000}, Patiently()), kSocketOk);
    server.Send("startsync \1\2\3\4\0\0\0\0"s, Patiently());
    std::string answer;
    server.RecvToEnd(answer, 18, Patiently());
    EXPECT_EQ(answer, "");

    // Once it is heard as a peer, it is served.
    P2PSocket pulses = UdpAt(25003, SecondHost::kAddress);
    ASSERT_TRUE(Eventually([&] {
        pulses.SendTo({kTestHost, 24000}, RawPulse("sensing ", "b"));
        return peer.manager.GetNicknameOf({SecondHost::kAddress, 3}) == "b";
    }));
    PushClock(0, SecondHost::kAddress);
}

TEST_F(Peer, SynchronisesAtOnceWithEveryNewPeerOfItsTable)
{
    TestPeer peer("a");
    ASSERT_TRUE(peer.events.Await("OnPeerConnected"));
    P2PSocket clock = ListenerAt(29006);
    // Even with one that has no nickname.
    for (int pulse = 0; pulse < 3; ++pulse)
        peer.manager.AddPeer({kTestHost, 6}, "");
    ASSERT_EQ(peer.events.Named("OnAddPeer").size(), 1U);
    P2PSocket connection;
    Endpoint source;
    EXPECT_EQ(clock.Accept(connection, source, {{}, 5s}), kSocketOk);
}

TEST_F(Peer, SynchronisesWithEveryListedAddressThatItIsAskedForItsOwnIncluded)
{
    TestPeer peer("a");
    ASSERT_TRUE(peer.events.Await("OnPeerConnected"));
    OfferSocket offer;
    PeerSynchro synchro(peer.manager, offer);
    synchro.ServerStart();
    // The address that the table does not list is passed over; the own one is answered by the peer's own clock.
    synchro.SynchroWithPeer({kTestHost, 9});
    synchro.SynchroWithPeer(peer.manager.GetOwnAddress());
    const auto settled = [&] {
        std::vector<std::string> texts;
        std::ranges::copy_if(
            peer.events.TextsOf("OnDebugMessage"), std::back_inserter(texts),
            [](const std::string& text) { return text.find("--> valore finale: ") != std::string::npos; });
        return texts;
    };
    ASSERT_TRUE(Eventually([&] { return !settled().empty(); }));
    synchro.ServerStop();
    ASSERT_EQ(settled().size(), 1U);
    EXPECT_FALSE(settled().front().starts_with("-1(30)"));
}

TEST_F(Peer, PausesTheWholeIntervalAfterEachPass)
{
    using Clock = std::chrono::steady_clock;
    constexpr Milliseconds kInterval = 600ms;
    Timings timings = kQuick;
    timings.synchroInterval = kInterval;
    timings.exchange = 400ms;
    TestPeer peer("a", timings);
    // The raw peer's clock takes each exchange and never answers it.
    P2PSocket clock = ListenerAt(29007);
    const RawPeer raw;
    ASSERT_TRUE(peer.AwaitRawPeer());
    // The first exchange is the newcomer's; the passes follow.
    std::vector<std::pair<Clock::time_point, Clock::time_point>> exchanges;
    for (int exchange = 0; exchange < 3; ++exchange) {
        P2PSocket connection = AcceptFrom(clock);
        const Clock::time_point begun = Clock::now();
        std::string frames;
        connection.RecvToEnd(frames, 100, Patiently());
        exchanges.emplace_back(begun, Clock::now());
    }
    EXPECT_GE(exchanges[2].first - exchanges[1].second, kInterval - 100ms);
}

/// What a peer's clock shows beyond the machine's timer, which all programs on a host share.
Stamp OffsetOf(const PeerManager& manager)
{
    return WrappingDifference(manager.GetTime(), MachineStamp());
}

/// The offset of the first program's clock, for the second.
constexpr const char* kFirstOffset = "KOLM_FIRST_OFFSET";

TEST_F(Peer, TwoProgramsShareTheClockOfTheOneThatConnectedFirst)
{
    constexpr Stamp kError = 20'000;
    if (const char* first = std::getenv(kFirstOffset)) {
        TestPeer second("second");
        const Stamp adopted = static_cast<Stamp>(std::stol(first));
        EXPECT_GT(std::abs(WrappingDifference(OffsetOf(second.manager), adopted)), 500'000) << "its own clock at first";
        EXPECT_TRUE(
            Eventually([&] { return std::abs(WrappingDifference(OffsetOf(second.manager), adopted)) < kError; }));
        // Until its own server has pushed its clock to the first.
        EXPECT_TRUE(second.events.Await("OnAddPeer", "first"));
        EXPECT_TRUE(Eventually([&] {
            return std::ranges::any_of(second.events.TextsOf("OnDebugMessage"), [](const std::string& text) {
                return text.find("valore finale") != std::string::npos;
            });
        }));
        return;
    }

    TestPeer first("first");
    ASSERT_TRUE(first.events.Await("OnPeerConnected"));
    Sleep({}, 1s);
    const Stamp offset = OffsetOf(first.manager);
    const pid_t second = StartSecondProgram(kFirstOffset + "="s + std::to_string(offset));
    ASSERT_GT(second, 0);
    EXPECT_TRUE(EndsWith(second, 0));
    // The second's clock was the earlier one, so the first keeps its own.
    EXPECT_LT(std::abs(WrappingDifference(OffsetOf(first.manager), offset)), kError);
}

TEST_F(Peer, OffersAFileAtThePortOfItsClock)
{
    TestPeer peer("a");
    RawPeer raw;
    ASSERT_TRUE(peer.AwaitRawPeer());
    ASSERT_TRUE(partora::WriteFile(peer.folder / "tune.mid", "MThd"));
    const std::string path = partora::PathToText(peer.folder / "tune.mid");

    // The offer returns at once, before anybody has taken the file up.
    for (const bool stored : {true, false}) {
        EXPECT_EQ(peer.manager.SendFile("raw", path, /*wait=*/false), 0);
        EXPECT_EQ(NextDatagram(raw.offers), "\x71\x48");
        EXPECT_EQ(NextDatagram(raw.offers), "tune.mid");
        PushClock(0);
        {
            P2PSocket connection = ConnectTo(29000);
            std::string bytes;
            connection.RecvExactly(bytes, 8, Patiently());
            EXPECT_EQ(bytes, "\4\0\0\0MThd"s);
            if (!stored)
                connection.ResetOnClose();
        }
        // One offer at a time.
        ASSERT_TRUE(peer.events.Await(stored ? "OnFileTransferComplete" : "OnFileTransferAbort"));
    }
    EXPECT_THAT(peer.events.TextsOf("OnFileTransferComplete"), ElementsAre(path));
    EXPECT_THAT(peer.events.TextsOf("OnFileTransferAbort"), ElementsAre(path));
    const TransferStatus& status = peer.manager.GetOutgoingTransfer();
    EXPECT_EQ(std::tuple(status.GetFileLength(), status.GetFileName(), status.GetBytesDone(), status.GetPeer()),
              std::tuple(4, path, 4, "10.77.0.1:7"s));

    // An empty file is its length alone.
    ASSERT_TRUE(partora::WriteFile(peer.folder / "empty.mid", ""));
    const std::string empty = partora::PathToText(peer.folder / "empty.mid");
    {
        // A caller that waits is released when the transfer has ended.
        const std::jthread sender([&] { EXPECT_EQ(peer.manager.SendFile("raw", empty, /*wait=*/true), 0); });
        NextDatagram(raw.offers);
        EXPECT_EQ(NextDatagram(raw.offers), "empty.mid");
        P2PSocket connection = ConnectTo(29000);
        std::string bytes;
        connection.RecvExactly(bytes, 4, Patiently());
        EXPECT_EQ(bytes, "\0\0\0\0"s);
    }
    EXPECT_THAT(peer.events.TextsOf("OnFileTransferComplete"), ElementsAre(path, empty));
    EXPECT_EQ(peer.manager.SendFile("raw", partora::PathToText(peer.folder / "absent"), true), -1);

    // A file that has gone by the time its peer comes goes as an empty one, and completes.
    ASSERT_TRUE(partora::WriteFile(peer.folder / "gone.mid", "MThd"));
    const std::string gone = partora::PathToText(peer.folder / "gone.mid");
    EXPECT_EQ(peer.manager.SendFile("raw", gone, /*wait=*/false), 0);
    NextDatagram(raw.offers);
    EXPECT_EQ(NextDatagram(raw.offers), "gone.mid");
    ASSERT_TRUE(std::filesystem::remove(peer.folder / "gone.mid"));
    {
        P2PSocket connection = ConnectTo(29000);
        std::string bytes;
        connection.RecvExactly(bytes, 4, Patiently());
        EXPECT_EQ(bytes, "\0\0\0\0"s);
    }
    ASSERT_TRUE(peer.events.Await("OnFileTransferComplete", gone));

    // Only the start of a transfer bears the number of its sender.
    for (const LayerEvent& event : peer.events.Named("OnFileTransferStart"))
        EXPECT_NE(event.number, 0) << event.text;
    for (const char* name : {"OnFileTransferComplete", "OnFileTransferAbort"}) {
        for (const LayerEvent& event : peer.events.Named(name))
            EXPECT_EQ(std::tuple(event.number, event.user, event.source), std::tuple(0, "raw"s, EventSource::P2P))
                << name;
    }

    // Disconnecting ends the wait for a peer that never comes.
    const std::jthread sender([&] { EXPECT_EQ(peer.manager.SendFile("raw", path, /*wait=*/true), 0); });
    NextDatagram(raw.offers);
    peer.manager.DoDisconnect();
    EXPECT_TRUE(peer.events.Await("OnFileTransferRefused", path));
    EXPECT_EQ(peer.events.Named("OnFileTransferRefused").at(0).number, 0);
}

/// A peer that has offered the raw peer a file of more than a connection holds, so that the sender is held up by a
/// clock exchange that does not read; the offer's two datagrams are taken.
struct HeldUpOffer {
    HeldUpOffer()
    {
        if (!peer.AwaitRawPeer())
            return;
        ready = partora::WriteFile(peer.folder / "take.wav", file) &&
                peer.manager.SendFile("raw", path, /*wait=*/false) == 0;
        NextDatagram(raw.offers);
        NextDatagram(raw.offers);
    }

    TestPeer peer{"a"};
    RawPeer raw;
    const std::string file = Pattern(8 << 20);
    const std::string path = partora::PathToText(peer.folder / "take.wav");
    bool ready = false;
};

TEST_F(Peer, GivesItsFileToTheConnectionThatNeverSpeaksAndNotToALateClockExchange)
{
    HeldUpOffer offer;
    ASSERT_TRUE(offer.ready);
    auto& [peer, raw, file, path, ready] = offer;
    const std::string length = EncodeInt32(std::ssize(file));

    // The raw peer's clock exchange connects first and is slow to speak, so the file goes there at first.
    P2PSocket exchange = ConnectTo(29000);
    std::string bytes;
    ASSERT_EQ(exchange.RecvExactly(bytes, 4, Patiently()), kSocketOk);
    EXPECT_EQ(bytes, length);
    P2PSocket connection = ConnectTo(29000);
    // As a server of the clock does: its first frame, one frame read, and a close that resets the connection when
    // more has come than it read.
    exchange.Send("startsync \1\2\3\4\0\0\0\0"s, Patiently());
    exchange.RecvExactly(bytes, 18, Patiently());
    exchange.Close();

    // Its frame shows what it was, and the file goes whole to the connection that came for it.
    ASSERT_EQ(connection.RecvExactly(bytes, 4 + file.size(), Patiently()), kSocketOk);
    EXPECT_TRUE(bytes == length + file);
    connection.Close();
    ASSERT_TRUE(peer.events.Await("OnFileTransferComplete", path));
    EXPECT_THAT(peer.events.TextsOf("OnFileTransferStart"), ElementsAre(path));
    EXPECT_THAT(peer.events.TextsOf("OnFileTransferAbort"), ElementsAre());
    EXPECT_THAT(peer.events.TextsOf("OnCommunicationError"), ElementsAre());
    EXPECT_EQ(peer.manager.GetOutgoingTransfer().GetBytesDone(), std::ssize(file));
}

TEST_F(Peer, AnswersAClockExchangeThatSpeaksLateWhileItsHostTakesAFile)
{
    HeldUpOffer offer;
    ASSERT_TRUE(offer.ready);
    auto& [peer, raw, file, path, ready] = offer;
    P2PSocket connection = ConnectTo(29000);
    std::string bytes;
    ASSERT_EQ(connection.RecvExactly(bytes, 4, Patiently()), kSocketOk);

    // The file waits while the clock exchange, slow to begin, is served to its end.
    P2PSocket exchange = ConnectTo(29000);
    Sleep({}, 2 * kQuick.firstFrame);
    exchange.Send("startsync \1\2\3\4\0\0\0\0"s, Patiently());
    ASSERT_EQ(exchange.RecvExactly(bytes, 18, Patiently()), kSocketOk);
    EXPECT_EQ(bytes, "roundsync \1\2\3\4\0\0\0\0"s);
    exchange.Send("end__sync \0\0\0\0\5\6\7\10"s, Patiently());
    EXPECT_EQ(exchange.RecvToEnd(bytes, 18, Patiently()), kSocketOk);
    EXPECT_EQ(bytes, "checksync \5\6\7\10\0\0\0\0"s);

    ASSERT_EQ(connection.RecvExactly(bytes, file.size(), Patiently()), kSocketOk);
    EXPECT_TRUE(bytes == file);
    connection.Close();
    ASSERT_TRUE(peer.events.Await("OnFileTransferComplete", path));
}

TEST_F(Peer, MakesOneOfferAtATimeAndNoneWithoutAPeer)
{
    Timings timings = kQuick;
    timings.offer = 500ms;
    TestPeer peer("a", timings);
    RawPeer raw;
    ASSERT_TRUE(peer.AwaitRawPeer());
    ASSERT_TRUE(partora::WriteFile(peer.folder / "one.mid", "1"));
    ASSERT_TRUE(partora::WriteFile(peer.folder / "two.mid", "2"));
    const std::string one = partora::PathToText(peer.folder / "one.mid");
    const std::string two = partora::PathToText(peer.folder / "two.mid");
    const auto nothingSent = [&] {
        Datagram datagram;
        return raw.offers.RecvFrom(datagram, 1000, {{}, 200ms}) == kTimedOut;
    };

    // Both fail before anything is sent, and a caller that waits is released at once.
    EXPECT_EQ(peer.manager.SendFile("nobody", one, /*wait=*/true), 0);
    EXPECT_TRUE(nothingSent());
    EXPECT_EQ(peer.manager.SendFile("raw", one, /*wait=*/false), 0);
    EXPECT_EQ(NextDatagram(raw.offers), "\x71\x48");
    EXPECT_EQ(NextDatagram(raw.offers), "one.mid");
    EXPECT_EQ(peer.manager.SendFile("raw", two, /*wait=*/true), 0);
    EXPECT_TRUE(nothingSent());
    EXPECT_THAT(peer.events.TextsOf("OnCommunicationError"),
                ElementsAre("GivingFile: Errore nella richiesta al peer", "MakeSendingRequest: bind() fallita",
                            "GivingFile: Errore nella richiesta al peer"));

    // Nobody comes for the first: it is refused, and the next offer may go.
    ASSERT_TRUE(peer.events.Await("OnFileTransferRefused", one));
    EXPECT_EQ(peer.events.Named("OnFileTransferRefused").front().user, RawPeer::kNickname);
    EXPECT_EQ(peer.manager.SendFile("raw", two, /*wait=*/false), 0);
    NextDatagram(raw.offers);
    EXPECT_EQ(NextDatagram(raw.offers), "two.mid");
}

TEST_F(Peer, FailsAnOfferWhoseNameNoDatagramCanCarryAndFreesItsSocket)
{
    TestPeer peer("a");
    RawPeer raw;
    ASSERT_TRUE(peer.AwaitRawPeer());
    const std::string longest(255, 'n');
    ASSERT_TRUE(partora::WriteFile(peer.folder / longest, "1"));
    ASSERT_TRUE(partora::WriteFile(peer.folder / "one.mid", "1"));

    // The caller that waits is released at once.
    EXPECT_EQ(peer.manager.SendFile("raw", partora::PathToText(peer.folder / longest), /*wait=*/true), 0);
    // A caller whose thread the system refuses the socket that the offer leaves from fails likewise, and is released.
    std::jthread([&] {
        ASSERT_TRUE(RefuseIPv4Sockets());
        EXPECT_EQ(peer.manager.SendFile("raw", partora::PathToText(peer.folder / "one.mid"), /*wait=*/true), 0);
    }).join();
    EXPECT_THAT(peer.events.TextsOf("OnCommunicationError"),
                ElementsAre("MakeSendingRequest: sendto() fallita", "GivingFile: Errore nella richiesta al peer",
                            "MakeSendingRequest: socket() fallita", "GivingFile: Errore nella richiesta al peer"));
    EXPECT_TRUE(peer.events.Named("OnFileTransferRefused").empty());
    EXPECT_EQ(peer.manager.SendFile("raw", partora::PathToText(peer.folder / "one.mid"), /*wait=*/false), 0);
    EXPECT_EQ(NextDatagram(raw.offers), "\x71\x48");
    EXPECT_EQ(NextDatagram(raw.offers), "one.mid");
}

TEST_F(Peer, AbortsAnOfferWhenItsConnectionCannotBeAccepted)
{
    EventLog events;
    Timings timings = kQuick;
    timings.backOff = 10ms;
    PeerManager manager(events, timings);
    partora::TemporaryFolder folder;
    ASSERT_TRUE(partora::WriteFile(folder / "tune.mid", "MThd"));
    const std::string path = partora::PathToText(folder / "tune.mid");
    OfferSocket offer;
    ASSERT_TRUE(offer.Listen(kTestHost));
    const auto done = std::make_shared<Semaphore>();
    FileSender sender(offer, {kTestHost, 3}, path, manager, done);
    sender.Resume();

    // A listener that was never opened fails its accepts; the sender goes on as if the peer had come.
    PeerSynchro synchro(manager, offer);
    synchro.ClientStart(P2PSocket());
    ASSERT_TRUE(events.Await("OnFileTransferAbort"));
    done->Wait();
    synchro.ClientStop();
    EXPECT_THAT(events.TextsOf("OnFileTransferStart"), ElementsAre(path));
    EXPECT_TRUE(events.Named("OnFileTransferRefused").empty());
    EXPECT_THAT(events.TextsOf("OnCommunicationError"),
                ElementsAre("AcceptingConnection: Accept() fallita",
                            "FileSender::TransferringFile: file lenght err " + std::to_string(kNotASocket)));
    const LayerEvent error = events.Named("OnCommunicationError").front();
    EXPECT_EQ(std::tuple(error.kind, error.user, error.source, error.number),
              std::tuple(EventKind::Error, ""s, EventSource::P2P, 0));
    EXPECT_EQ(done->GetPending(), 0) << "signalled once";
}

TEST_F(Peer, AbortsAFileWhoseReceiverHangsUpHalfWayAndOffersTheNext)
{
    TestPeer peer("a");
    RawPeer raw;
    ASSERT_TRUE(peer.AwaitRawPeer());
    const std::string big(16 << 20, 'x');
    ASSERT_TRUE(partora::WriteFile(peer.folder / "big.wav", big));
    const std::string path = partora::PathToText(peer.folder / "big.wav");

    std::jthread sender([&] { EXPECT_EQ(peer.manager.SendFile("raw", path, /*wait=*/true), 0); });
    NextDatagram(raw.offers);
    EXPECT_EQ(NextDatagram(raw.offers), "big.wav");
    PushClock(0);
    {
        P2PSocket connection = ConnectTo(29000);
        std::string bytes;
        connection.RecvExactly(bytes, 4 + 1000, Patiently());
        EXPECT_EQ(bytes.substr(0, 4), "\0\0\0\1"s);
        connection.ResetOnClose();
    }
    ASSERT_TRUE(peer.events.Await("OnFileTransferAbort", path));
    EXPECT_TRUE(peer.events.Named("OnFileTransferComplete").empty());
    const Texts errors = peer.events.TextsOf("OnCommunicationError");
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_TRUE(errors[0].starts_with("FileSender::TransferringFile: send packet err ")) << errors[0];
    const LayerEvent start = peer.events.Named("OnFileTransferStart").at(0);
    EXPECT_EQ(std::tuple(start.text, start.user, start.kind, start.source),
              std::tuple(path, RawPeer::kNickname, EventKind::Event, EventSource::P2P));
    const TransferStatus& status = peer.manager.GetOutgoingTransfer();
    EXPECT_EQ(status.GetFileLength(), 16 << 20);
    EXPECT_LT(status.GetBytesDone(), 16 << 20) << "more than the sockets can hold";

    // The waiting caller is released, and the offer socket is free again.
    sender.join();
    EXPECT_EQ(peer.manager.SendFile("raw", path, /*wait=*/false), 0);
    NextDatagram(raw.offers);
    EXPECT_EQ(NextDatagram(raw.offers), "big.wav");
}

TEST_F(Peer, AbortsAFileThatShrinksWhileItIsSent)
{
    TestPeer peer("a");
    RawPeer raw;
    ASSERT_TRUE(peer.AwaitRawPeer());
    const partora::Path file = peer.folder / "take.wav";
    ASSERT_TRUE(partora::WriteFile(file, std::string(16 << 20, 'x')));
    const std::string path = partora::PathToText(file);

    std::jthread sender([&] { EXPECT_EQ(peer.manager.SendFile("raw", path, /*wait=*/true), 0); });
    NextDatagram(raw.offers);
    NextDatagram(raw.offers);
    PushClock(0);
    P2PSocket connection = ConnectTo(29000);
    std::string bytes;
    connection.RecvExactly(bytes, 4 + 1000, Patiently());
    EXPECT_EQ(bytes.substr(0, 4), "\0\0\0\1"s);
    // The sender is held up by the full connection when the file loses most of its bytes.
    ASSERT_TRUE(Eventually([&] { return peer.manager.GetOutgoingTransfer().GetBytesDone() > 0; }));
    std::filesystem::resize_file(file, 2000);
    std::string rest;
    connection.RecvToEnd(rest, 16 << 20, Patiently());
    sender.join();
    EXPECT_LT(bytes.size() + rest.size(), std::size_t{4 + (16 << 20)});
    EXPECT_THAT(peer.events.TextsOf("OnFileTransferAbort"), ElementsAre(path));
    EXPECT_TRUE(peer.events.Named("OnFileTransferComplete").empty());
}

TEST_F(Peer, ReceivesAnEmptyFileAndFailsATransferWhoseConnectionBackFails)
{
    TestPeer peer("a");
    RawPeer raw;
    ASSERT_TRUE(peer.AwaitRawPeerSettled());
    const std::string shared = partora::PathToText(peer.folder / "shared");

    // Nobody listens at the port that the offer names.
    raw.Offer("lost");
    ASSERT_TRUE(peer.events.Await("OnFileTransferAbort"));
    EXPECT_THAT(peer.events.TextsOf("OnFileTransferStart"), ElementsAre(shared + "/lost"));
    EXPECT_THAT(peer.events.TextsOf("OnCommunicationError"),
                ElementsAre("FileReceiver::ReplyRequest(), error on: La connessione con il peer non \xE8 riuscita. "
                            "Error:10061",
                            "FileReceiver::ReceivingFile(), error on: Ricezione lunghezza file fallita"));

    P2PSocket files = ListenerAt(29007);
    ASSERT_TRUE(AwaitRequestSocket(peer.events, 2));
    raw.Offer("empty");
    AcceptFrom(files).Send("\0\0\0\0"s, Patiently());
    ASSERT_TRUE(peer.events.Await("OnFileReceived"));
    EXPECT_EQ(partora::ReadFile(peer.folder / "shared" / "empty"), "");
    EXPECT_THAT(peer.events.TextsOf("OnFileTransferComplete"), ElementsAre(shared + "/empty"));
    // The connection closes last, once the socket of the next request is bound.
    ASSERT_TRUE(
        peer.events.Await("OnDebugMessage", "FileReceiver::CloseEnableAcceptSocket(): Chiusura ReceiveFileSocket"));
    const Texts debug = peer.events.TextsOf("OnDebugMessage");
    for (const char* line : {"FileReceiver::run(): FileReceiver waiting for connections...",
                             "FileReceiver::AnalyzeRequest(): Ricevuta porta di connessione: 29007",
                             "FileReceiver::AnalyzeRequest(): Ricevuto nome file: empty",
                             "FileReceiver::ReplyRequest(): Creata socket TCP per il trasferimento",
                             "FileReceiver::ReceivingFile(): Sto ricevendo il file",
                             "FileReceiver::ReceivingFile(): Ricezione lunghezza file OK",
                             "FileReceiver::ReceivingFile(): ReceivingFile: File aperto per la scrittura",
                             "FileReceiver::CloseEnableAcceptSocket(): Chiusura ReceiveFileSocket"})
        EXPECT_THAT(debug, Contains(line));

    // The socket of requests closes after each request, and the one that waits when the peer disconnects.
    const auto closings = [&] {
        return std::ranges::count(peer.events.TextsOf("OnDebugMessage"),
                                  "FileReceiver::CloseEnableAcceptSocket(): Chiusura AnalyzeRequestSocket");
    };
    ASSERT_TRUE(AwaitRequestSocket(peer.events, 3));
    EXPECT_EQ(closings(), 2);
    EXPECT_EQ(std::ranges::count(peer.events.TextsOf("OnDebugMessage"),
                                 "FileReceiver::CloseEnableAcceptSocket(): Chiusura ReceiveFileSocket"),
              1)
        << "only the connection back that was made";
    peer.manager.DoDisconnect();
    EXPECT_EQ(closings(), 3);
}

TEST_F(Peer, TellsWhichDatagramOfAnOfferWasBadAndNumbersAllItsReceptionsAlike)
{
    ReceivingPeer receiving;
    ASSERT_TRUE(receiving.settled);
    auto& [peer, raw, settled, files, requests] = receiving;

    ASSERT_TRUE(receiving.Ready());
    raw.offers.SendTo({kTestHost, 27000}, "abc");
    ASSERT_TRUE(receiving.Ready());
    raw.offers.SendTo({kTestHost, 27000}, "\x71\x4F");
    raw.offers.SendTo({kTestHost, 27000}, std::string(255, 'n'));
    ASSERT_TRUE(receiving.Ready());
    EXPECT_THAT(peer.events.TextsOf("OnCommunicationError"),
                ElementsAre("FileReceiver::AnalyzeRequest(), error on: Ricezione porta fallita",
                            "FileReceiver::AnalyzeRequest(), error on: Ricezione nome file fallita"));
    EXPECT_TRUE(peer.events.Named("OnFileTransferRequest").empty());
    EXPECT_EQ(peer.manager.GetIncomingTransfer().GetFileName(), "cancel") << "a failed request answers as a refusal";

    raw.Offer("one");
    AcceptFrom(files).Send("\1\0\0\0x"s, Patiently());
    ASSERT_TRUE(peer.events.Await("OnFileReceived"));
    const std::string path = partora::PathToText(peer.folder / "shared" / "one");
    for (const char* name : {"OnFileTransferRequest", "OnFileTransferStart", "OnFileTransferComplete"}) {
        const LayerEvent event = peer.events.Named(name).at(0);
        EXPECT_EQ(std::tuple(event.kind, event.source, event.user),
                  std::tuple(EventKind::Event, EventSource::P2P, "raw"s))
            << name;
        EXPECT_GT(event.time, 0) << name;
        EXPECT_EQ(event.text, name == "OnFileTransferRequest"s ? "one" : path) << name;
    }
    EXPECT_EQ(peer.events.Named("OnFileTransferRequest").at(0).number, 0);
    EXPECT_EQ(peer.events.Named("OnFileTransferComplete").at(0).number, 0);
    const int number = peer.events.Named("OnFileTransferStart").at(0).number;
    EXPECT_NE(number, 0);

    // The same receiver after the peer has connected again. The raw peer's clock port is closed meanwhile, so that
    // no exchange of the clock waits there for the file's listener.
    files.Close();
    peer.manager.DoDisconnect();
    ASSERT_TRUE(peer.manager.SelectNetworkInterface(true));
    ASSERT_TRUE(Eventually([&events = peer.events] {
        return std::ranges::count(events.TextsOf("OnDebugMessage"), "-1(30), --> valore finale: -1") >= 2;
    }));
    files = ListenerAt(29007);
    ASSERT_TRUE(receiving.Ready());
    raw.Offer("two");
    AcceptFrom(files).Send("\1\0\0\0y"s, Patiently());
    ASSERT_TRUE(peer.events.Await("OnFileReceived", 2));
    EXPECT_EQ(peer.events.Named("OnFileTransferStart").at(1).number, number);
}

TEST_F(Peer, DropsWhatIsOfferedWhileAFileComesAndServesTheNextRequest)
{
    ReceivingPeer receiving;
    ASSERT_TRUE(receiving.settled);
    auto& [peer, raw, settled, files, requests] = receiving;

    raw.Offer("first");
    {
        P2PSocket connection = AcceptFrom(files);
        raw.Offer("meanwhile");
        connection.Send("\1\0\0\0x"s, Patiently());
    }
    ASSERT_TRUE(peer.events.Await("OnFileReceived"));
    ASSERT_TRUE(AwaitRequestSocket(peer.events, 2));
    raw.Offer("next");
    AcceptFrom(files).Send("\1\0\0\0y"s, Patiently());
    ASSERT_TRUE(peer.events.Await("OnFileReceived", 2));
    EXPECT_THAT(peer.events.TextsOf("OnFileTransferRequest"), ElementsAre("first", "next"));
    EXPECT_EQ(partora::ReadFile(peer.folder / "shared" / "next"), "y");
}

TEST_F(Peer, ListensForTheNextOfferBeforeTheSenderSeesTheLastFileStored)
{
    ReceivingPeer receiving;
    ASSERT_TRUE(receiving.settled);
    auto& [peer, raw, settled, files, requests] = receiving;

    // The sender offers its next file as soon as the receiver closes the connection of the last one, and the
    // receiver's thread is held right there.
    peer.events.HoldAt("FileReceiver::CloseEnableAcceptSocket(): Chiusura ReceiveFileSocket");
    raw.Offer("first");
    {
        P2PSocket connection = AcceptFrom(files);
        std::string rest;
        connection.Send("\1\0\0\0x"s, Patiently());
        EXPECT_EQ(connection.RecvToEnd(rest, 0, Patiently()), kSocketOk);
    }
    ASSERT_TRUE(peer.events.AwaitHeld());
    raw.Offer("second");
    Sleep({}, 50ms);
    peer.events.Release();
    AcceptFrom(files).Send("\1\0\0\0y"s, Patiently());
    ASSERT_TRUE(peer.events.Await("OnFileReceived", 2));
    EXPECT_EQ(partora::ReadFile(peer.folder / "shared" / "second"), "y");
}

TEST_F(Peer, WithoutAClientRefusesEveryFile)
{
    EventLog events;
    PeerManager manager(events, kQuick);
    manager.SelectNetworkInterface(true);
    RawPeer raw;
    ASSERT_TRUE(events.Await("OnAddPeer"));
    ASSERT_TRUE(events.Await("OnDebugMessage", "-1(30), --> valore finale: -1"));
    P2PSocket files = ListenerAt(29007);
    raw.Offer("score");
    ASSERT_TRUE(events.Await("OnFileTransferRequest", "score"));
    EXPECT_EQ(files.AwaitInput({{}, 300ms}), kTimedOut);
    EXPECT_THAT(events.TextsOf("OnFileTransferStart"), ElementsAre());
}

TEST_F(Peer, StoresOnlyWholeFilesOfKnownPeersAndOnlyInItsDirectory)
{
    ReceivingPeer receiving;
    ASSERT_TRUE(receiving.settled);
    auto& [peer, raw, settled, files, requests] = receiving;
    const partora::Path shared = peer.folder / "shared";
    ASSERT_TRUE(partora::WriteFile(shared / "kept", "old"));
    ASSERT_TRUE(partora::WriteFile(shared / "UP", "other"));
    std::filesystem::create_symlink("kept", shared / "link");

    // Each offer waits for the socket of its own request.
    P2PSocket stranger = UdpAt(40000);
    ASSERT_TRUE(receiving.Ready());
    stranger.SendTo({kTestHost, 27000}, FileOffer::EncodePort(29008));
    stranger.SendTo({kTestHost, 27000}, "stranger");
    for (const std::string& name : {"unwanted"s, "cancel"s, "kept\0.exe"s}) {
        ASSERT_TRUE(receiving.Ready());
        raw.Offer(name);
    }
    for (const auto& [name, bytes] :
         {std::pair{"kept", "\11\0\0\0cut"s}, {"link", "\3\0\0\0new"s}, {"../up", "\3\0\0\0new"s}}) {
        ASSERT_TRUE(receiving.Ready());
        raw.Offer(name);
        AcceptFrom(files).Send(bytes, Patiently());
    }

    ASSERT_TRUE(peer.events.Await("OnFileReceived"));
    EXPECT_EQ(peer.events.Named("OnFileReceived").front().user, "10.77.0.1:7");
    EXPECT_THAT(peer.events.TextsOf("OnFileTransferRequest"),
                ElementsAre("stranger", "unwanted", "cancel", "kept", "link", "up"));
    EXPECT_EQ(peer.events.Named("OnFileTransferRequest").front().user, "");
    EXPECT_EQ(peer.events.Named("OnFileTransferRequest").back().user, RawPeer::kNickname);
    const TransferStatus& status = peer.manager.GetIncomingTransfer();
    EXPECT_EQ(std::tuple(status.GetFileLength(), status.GetFileName(), status.GetBytesDone(), status.GetPeer()),
              std::tuple(3, "up"s, 3, "10.77.0.1"s));
    EXPECT_EQ(peer.events.Named("OnFileTransferAbort").size(), 2U);
    EXPECT_EQ(partora::ReadFile(shared / "kept"), "old");
    EXPECT_EQ(partora::ReadFile(shared / "up"), "new");
    EXPECT_EQ(partora::ReadFile(shared / "UP"), "other");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 4);
}

TEST_F(Peer, RefusesAnOfferAtAPortOfNoPeerAndTakesOnlyTheAnnouncedLength)
{
    ReceivingPeer receiving;
    ASSERT_TRUE(receiving.settled);
    auto& [peer, raw, settled, files, requests] = receiving;
    const partora::Path shared = peer.folder / "shared";

    // A port below the file listeners names no peer of the table: the offer is told of and refused, and its name is
    // not taken for the port of another.
    ASSERT_TRUE(receiving.Ready());
    raw.offers.SendTo({kTestHost, 27000}, FileOffer::EncodePort(22));
    raw.offers.SendTo({kTestHost, 27000}, "low");
    ASSERT_TRUE(peer.events.Await("OnFileTransferRequest", "low"));
    EXPECT_EQ(peer.events.Named("OnFileTransferRequest").at(0).user, "");
    EXPECT_THAT(peer.events.TextsOf("OnDebugMessage"),
                Contains("FileReceiver::AnalyzeRequest(): Ricevuta porta di connessione: 22"));
    EXPECT_EQ(peer.manager.GetIncomingTransfer().GetFileName(), "cancel");

    // A length that is no length, one cut short, and more bytes than were announced.
    for (const auto& [name, bytes] :
         {std::pair{"negative", "\xFF\xFF\xFF\xFF"s}, {"cut", "\2\0"s}, {"/abs/olute", "\1\0\0\0xyz"s}}) {
        ASSERT_TRUE(receiving.Ready());
        raw.Offer(name);
        AcceptFrom(files).Send(bytes, Patiently());
    }
    ASSERT_TRUE(peer.events.Await("OnFileReceived"));
    EXPECT_THAT(peer.events.TextsOf("OnCommunicationError"),
                ElementsAre("FileReceiver::ReceivingFile(), error on: Ricezione lunghezza file fallita",
                            "FileReceiver::ReceivingFile(), error on: Ricezione lunghezza file fallita"));
    EXPECT_EQ(peer.events.Named("OnFileTransferAbort").size(), 2U);
    EXPECT_EQ(peer.events.Named("OnFileTransferStart").size(), 3U) << "none for the refused offer";
    EXPECT_EQ(partora::ReadFile(shared / "olute"), "x");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
}

TEST_F(Peer, GivesUpAFileThatTheDiskCannotHoldAndTakesTheNextOne)
{
    ReceivingPeer receiving;
    ASSERT_TRUE(receiving.settled);
    auto& [peer, raw, settled, files, requests] = receiving;
    const partora::Path shared = peer.folder / "shared";
    // A disk of 64 KiB, in the mount table of this test's own namespace.
    ASSERT_EQ(mount("tmpfs", shared.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
    const struct Unmount {
        const partora::Path& at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{shared};

    raw.Offer("big");
    {
        P2PSocket connection = AcceptFrom(files);
        constexpr std::int32_t kLength = 1 << 20;
        std::string answer;
        // The receiver stops reading when the disk is full and drops the connection, so the sending ends early.
        SocketError error = connection.Send(EncodeInt32(kLength), Patiently());
        for (int sent = 0; !error && sent < kLength; sent += 4096)
            error = connection.Send(std::string(4096, 'x'), Patiently());
        EXPECT_NE(error ? error : connection.RecvToEnd(answer, 0, Patiently()), kSocketOk);
    }
    ASSERT_TRUE(peer.events.Await("OnFileTransferAbort"));
    EXPECT_THAT(peer.events.TextsOf("OnFileTransferComplete"), ElementsAre());
    EXPECT_THAT(peer.events.TextsOf("OnCommunicationError"), Contains("ReceivingFile: Ricezione file fallita"));

    // Nothing of it is left to fill the disk, and the next file fits.
    ASSERT_TRUE(AwaitRequestSocket(peer.events, 2));
    raw.Offer("small");
    AcceptFrom(files).Send("\5\0\0\0score"s, Patiently());
    ASSERT_TRUE(peer.events.Await("OnFileReceived"));
    EXPECT_EQ(partora::ReadFile(shared / "small"), "score");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
}

TEST_F(Peer, LetsTheLayerAboveChooseAmongSeveralInterfaces)
{
    EventLog events;
    PeerManager manager(events, kQuick);
    EXPECT_TRUE(manager.SelectNetworkInterface(false));
    ASSERT_EQ(events.Named("OnSelectNetworkIntrface").size(), 1U);
    const LayerEvent choice = events.Named("OnSelectNetworkIntrface").front();
    EXPECT_EQ(std::tuple(choice.kind, choice.user, choice.text, choice.source, choice.number),
              std::tuple(EventKind::Event, ""s, ""s, EventSource::P2P, 0));
    EXPECT_THAT(choice.candidates, Contains(testing::Key("127.0.0.1")));
    EXPECT_THAT(choice.candidates, Contains(testing::Key("10.77.0.1")));
    EXPECT_FALSE(manager.IsConnected());
    // Nothing is bound until the choice is made.
    for (const std::uint16_t port : {24000, 25000, 27000})
        UdpAt(port);
    for (const std::uint16_t port : {26000, 29000})
        ListenerAt(port);

    EXPECT_FALSE(manager.DoConnect("10.77.0.9"));
    EXPECT_THAT(events.TextsOf("OnFatalError"),
                ElementsAre("PeerManager::DoConnect() it is impossible to select a network interface!"));
    ASSERT_TRUE(manager.DoConnect("10.77.0.1"));
    EXPECT_FALSE(manager.DoConnect("10.77.0.1"));
    EXPECT_FALSE(manager.SelectNetworkInterface(true));
    EXPECT_EQ(manager.GetOwnNickname(), "unknown_nickname");
    EXPECT_EQ(manager.GetOwnAddress().ToString(), "10.77.0.1:0");
    ASSERT_TRUE(events.Await("OnPeerConnected"));
    EXPECT_TRUE(manager.DoDisconnect());
    EXPECT_TRUE(manager.DoDisconnect());
    const std::vector<LayerEvent> gone = events.Named("OnPeerDisconnected");
    ASSERT_EQ(gone.size(), 1U);
    EXPECT_EQ(std::tuple(gone[0].user, gone[0].text), std::tuple("unknown_nickname"s, "unknown_nickname"s));
    EXPECT_THAT(events.TextsOf("OnDebugMessage"),
                testing::IsSupersetOf({"PeerManager, port offset: 0", "PeerSynchro::ServerStart...",
                                       "PeerSynchro::ClientStart...", "PeerSynchro::ServerStop...",
                                       "PeerSynchro::ClientStop..."}));
    // Its own events and those of its clock's starts and stops bear its running time.
    for (const char* name : {"OnSelectNetworkIntrface", "OnFatalError", "OnPeerDisconnected", "OnDebugMessage"}) {
        for (const LayerEvent& event : events.Named(name)) {
            if (event.name == "OnDebugMessage" && !event.text.starts_with("Peer"))
                continue;
            EXPECT_GT(event.time, 0) << event.text;
            EXPECT_LE(event.time, manager.GetRunningTime()) << event.text;
        }
    }

    // The clock starts from 0 at each connection.
    Sleep({}, 1s);
    ASSERT_TRUE(manager.DoConnect("10.77.0.1"));
    const Stamp restarted = manager.GetTime();
    EXPECT_GE(restarted, 0);
    EXPECT_LT(restarted, 1'000'000);
}

TEST_F(Peer, StopsItsFilesAndClockBeforeDiscoveryAndMessagesWhenItDisconnects)
{
    Wiretap tap;
    ASSERT_TRUE(tap.IsOpen());
    TestPeer peer("a");
    ASSERT_TRUE(peer.events.Await("OnPeerConnected"));
    peer.events.HoldAt("PeerSynchro::ClientStop...");
    std::jthread disconnecting([&] { peer.manager.DoDisconnect(); });
    ASSERT_TRUE(peer.events.AwaitHeld());
    // The port of file offers is free, and the clock's; the farewell is still to come, and messages are still taken.
    // The clock's port may still hold connections that are dying; a reusable bind is refused all the same while
    // anything listens there.
    for (const std::uint16_t port : {27000, 29000}) {
        P2PSocket other;
        port == 27000 ? other.OpenUdp() : other.OpenTcp();
        EXPECT_EQ(other.Bind({kTestHost, port}, port == 29000), kSocketOk) << port;
    }
    EXPECT_FALSE(tap.Next("goodbye ", 300ms));
    {
        P2PSocket message;
        message.OpenTcp();
        EXPECT_EQ(message.AConnect({kTestHost, 26000}, Patiently()), kSocketOk);
    }
    EXPECT_THAT(peer.events.Named("OnPeerDisconnected"), ElementsAre());
    peer.events.Release();
    disconnecting.join();
    EXPECT_TRUE(tap.Next("goodbye "));
    EXPECT_EQ(peer.events.Named("OnPeerDisconnected").size(), 1U);
}

/// Notes what the peer has reported by the time it is asked for its nickname.
class Witness : public PeerManagerClient {
public:
    explicit Witness(const EventLog& events) : m_events(events) {}

    Texts reported;
    /// The previous proposal of each question.
    Texts asked;

private:
    /// The first proposal is empty, and so is asked for again; the second is longer than a nickname may be.
    std::string MakeNickname(const std::string& previous) override
    {
        asked.push_back(previous);
        reported = m_events.TextsOf("OnDebugMessage");
        return asked.size() == 1 ? "" : "witness_of_the_names";
    }
    bool AcceptFile(const std::string&, const std::string&) override { return false; }

    const EventLog& m_events;
};

TEST_F(Peer, NamesItselfOnceItsClockRunsAndLeavesUnannouncedWhenItsOwnerNeverDisconnects)
{
    Wiretap tap;
    ASSERT_TRUE(tap.IsOpen());
    EventLog events;
    Witness witness(events);
    {
        PeerManager manager(events, kQuick);
        manager.SetClient(witness);
        ASSERT_TRUE(manager.DoConnect(IpToString(kTestHost)));
        ASSERT_TRUE(events.Await("OnPeerConnected"));
        EXPECT_EQ(manager.GetOwnNickname(), "witness_of_the_");
    }
    EXPECT_THAT(witness.asked, ElementsAre("", ""));
    EXPECT_THAT(witness.reported,
                testing::IsSupersetOf({"PeerSynchro::ServerStart...", "PeerSynchro::ClientStart..."}));
    EXPECT_THAT(witness.reported, testing::Not(Contains(testing::StartsWith("Pulse"))));
    EXPECT_FALSE(tap.Next("goodbye ", 500ms));
    EXPECT_THAT(events.TextsOf("OnPeerDisconnected"), ElementsAre());
}

using Sockets = NetworkTest;

TEST_F(Sockets, WaitForTheSetsThatAreReadyAndEndEitherDirection)
{
    P2PSocket listener = ListenerAt(23000);
    P2PSocket client;
    ASSERT_EQ(client.OpenTcp(), kSocketOk);
    client.SetNonBlocking(true);
    const SocketError connecting = client.Connect({kTestHost, 23000});
    EXPECT_TRUE(connecting == kWouldBlock || connecting == kSocketOk) << connecting;
    SocketSet writable;
    writable.Add(client);
    EXPECT_EQ(P2PSocket::Select(nullptr, &writable, nullptr, 5, 0), 1);
    P2PSocket server = AcceptFrom(listener);

    // Only what is ready stays in its set.
    SocketSet readable;
    readable.Add(server);
    readable.Add(server);
    readable.Add(listener);
    EXPECT_EQ(readable.Count(), 2U);
    EXPECT_EQ(P2PSocket::Select(&readable, nullptr, nullptr, 0, 1000), 0);
    ASSERT_EQ(client.Send("hi", Patiently()), kSocketOk);
    readable.Clear();
    readable.Add(server);
    readable.Add(listener);
    EXPECT_EQ(P2PSocket::Select(&readable, nullptr, nullptr, 5, 0), 1);
    EXPECT_TRUE(readable.Contains(server));
    EXPECT_FALSE(readable.Contains(listener));

    // A connection that fails is in the error set.
    P2PSocket refused;
    ASSERT_EQ(refused.OpenTcp(), kSocketOk);
    refused.SetNonBlocking(true);
    refused.Connect({kTestHost, 23009});
    SocketSet failed;
    failed.Add(refused);
    EXPECT_EQ(P2PSocket::Select(nullptr, nullptr, &failed, 5, 0), 1);
    EXPECT_TRUE(failed.Contains(refused));

    // A non-blocking socket does not wait, whatever its deadline.
    std::string bytes;
    server.SetNonBlocking(true);
    EXPECT_EQ(server.RecvSome(bytes, 10, Patiently()), kSocketOk);
    EXPECT_EQ(bytes, "hi");
    EXPECT_EQ(server.RecvSome(bytes, 10, Patiently()), kWouldBlock);
    server.SetNonBlocking(false);

    EXPECT_EQ(client.ShutdownSend(), kSocketOk);
    EXPECT_EQ(server.RecvSome(bytes, 10, Patiently()), kSocketOk);
    EXPECT_EQ(bytes, "hi") << "the end of the data";
    EXPECT_EQ(server.ShutdownRecv(), kSocketOk);
    P2PSocket unconnected;
    unconnected.OpenTcp();
    EXPECT_EQ(unconnected.ShutdownSend(), 10057);

    // Closing after a linger of no time resets the connection.
    EXPECT_EQ(server.SetLinger(false, 5), kSocketOk);
    EXPECT_EQ(server.SetLinger(true, 0), kSocketOk);
    server.Close();
    EXPECT_EQ(client.RecvSome(bytes, 10, Patiently()), kConnectionReset);
}

TEST_F(Sockets, HoldAtMostSixtyFourInASetAndBindNothingThatCannotBeReused)
{
    std::vector<P2PSocket> sockets(SocketSet::kMostSockets + 1);
    SocketSet all;
    for (P2PSocket& socket : sockets) {
        ASSERT_EQ(socket.OpenUdp(), kSocketOk);
        all.Add(socket);
    }
    EXPECT_EQ(all.Count(), SocketSet::kMostSockets);
    EXPECT_FALSE(all.Contains(sockets.back()));
    EXPECT_EQ(P2PSocket::Select(&all, nullptr, nullptr, 0, 0), 0);

    // A socket that is not open makes the wait fail at once.
    SocketSet withUnopened;
    withUnopened.Add(sockets.front());
    withUnopened.Add(P2PSocket());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(P2PSocket::Select(&withUnopened, nullptr, nullptr, 5, 0), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);

    P2PSocket unopened;
    EXPECT_EQ(unopened.Bind({kTestHost, 23001}, /*reuse=*/true), kNotASocket);
    P2PSocket udp;
    ASSERT_EQ(udp.Open(SOCK_DGRAM, 0), kSocketOk);
    EXPECT_EQ(udp.Bind({kTestHost, 23001}, /*reuse=*/true), kSocketOk);
    EXPECT_EQ(udp.LocalEndpoint(), (Endpoint{kTestHost, 23001}));
}

TEST_F(Sockets, AnswerTheErrorNumbersOfWindowsSockets)
{
    P2PSocket mismatched;
    EXPECT_EQ(mismatched.Open(SOCK_STREAM, IPPROTO_UDP), 10043) << "protocol not supported";
    P2PSocket udp;
    ASSERT_EQ(udp.OpenUdp(), kSocketOk);
    EXPECT_EQ(udp.Listen(5), 10045) << "operation not supported";
    EXPECT_EQ(udp.SetNoDelay(), 10042) << "bad protocol option";
    EXPECT_EQ(udp.Bind({kTestHost + 1, 23002}), 10049) << "address not available";
}

TEST_F(Sockets, TellWhetherTheOtherSideHasSpokenAndKeepItsResetForTheNextReceive)
{
    P2PSocket listener = ListenerAt(26009);
    for (const bool speaks : {false, true}) {
        P2PSocket near = ConnectTo(26009);
        P2PSocket far = AcceptFrom(listener);
        EXPECT_FALSE(near.HasData());
        if (speaks)
            far.Send("startsync "s, Patiently());
        near.Send("\4\0\0\0MThd"s, Patiently());
        std::string bytes;
        far.RecvExactly(bytes, 8, Patiently());
        far.ResetOnClose();
        far.Close();
        ASSERT_EQ(near.AwaitInput(Patiently()), kSocketOk);
        Sleep({}, 50ms);
        EXPECT_EQ(near.HasData(), speaks);
        EXPECT_EQ(near.RecvToEnd(bytes, 100, Patiently()), kConnectionReset) << speaks;
        EXPECT_EQ(bytes, speaks ? "startsync " : "") << speaks;
    }
}

TEST_F(Sockets, ReceiveOnceIntoABufferOfZerosThatKeepsItsLength)
{
    P2PSocket listener = ListenerAt(26009);
    P2PSocket near = ConnectTo(26009);
    P2PSocket far = AcceptFrom(listener);
    std::string buffer = "old contents here";
    ASSERT_EQ(far.Send("hi", Patiently()), kSocketOk);
    ASSERT_EQ(near.Recv(buffer, 10, {{}, 5s}), kSocketOk);
    EXPECT_EQ(buffer, "hi" + std::string(8, '\0'));

    // The end of the data is no failure, and leaves nothing but zeros.
    buffer = "old";
    ASSERT_EQ(far.ShutdownSend(), kSocketOk);
    EXPECT_EQ(near.Recv(buffer, 4, {{}, 5s}), kSocketOk);
    EXPECT_EQ(buffer, std::string(4, '\0'));
}

TEST_F(Sockets, AnswerForClosingAndSwitchingAndReuseOnlyWhenAsked)
{
    P2PSocket socket;
    EXPECT_EQ(socket.SetNonBlocking(true), kNotASocket);
    EXPECT_TRUE(socket.IsNonBlocking()) << "the mode is kept for the next socket";
    EXPECT_EQ(socket.Close(), kNotASocket);
    ASSERT_EQ(socket.OpenTcp(), kSocketOk);
    EXPECT_EQ(socket.SetNonBlocking(false), kSocketOk);
    EXPECT_EQ(socket.Close(), kSocketOk);
    EXPECT_EQ(socket.Close(), kNotASocket);

    // A stream socket reuses its address only when asked: two that are asked may share a port until one listens.
    for (const bool reuse : {false, true}) {
        P2PSocket first, second;
        ASSERT_EQ(first.OpenTcp(), kSocketOk);
        ASSERT_EQ(second.OpenTcp(), kSocketOk);
        ASSERT_EQ(first.Bind({kTestHost, 23003}, reuse), kSocketOk);
        EXPECT_EQ(second.Bind({kTestHost, 23003}, reuse), reuse ? kSocketOk : kAddressInUse) << reuse;
    }
}

TEST_F(Sockets, GiveUpConnectingToAnAbsentHostAtTheirDeadline)
{
    P2PSocket socket;
    ASSERT_EQ(socket.OpenTcp(), kSocketOk);
    socket.SetNonBlocking(true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(socket.AConnect({kTestHost + 1, 26000}, {{}, 1s}), kTimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
    EXPECT_FALSE(socket.IsNonBlocking());
}

}  // namespace
}  // namespace kolm
