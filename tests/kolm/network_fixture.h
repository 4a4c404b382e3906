/// What the network tests share: a record of a layer's events, and a peer played by hand.
#pragma once

#include "kolm/p2p/peer_manager.h"
#include "kolm/private_network.h"

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

namespace kolm {

using namespace std::chrono_literals;
using namespace std::string_literals;
using Texts = std::vector<std::string>;

/// Long enough for a loaded machine; a test that passes never waits it out.
constexpr Milliseconds kPatience = 30s;

inline Deadline Patiently()
{
    return {{}, kPatience};
}

constexpr Timings kQuick{.pulseGap = 1ms, .pulsePause = 200ms, .filePause = 1ms};

inline bool Eventually(const std::function<bool()>& condition)
{
    for (const Deadline deadline = Patiently(); !deadline.HasPassed(); Sleep({}, 2ms)) {
        if (condition())
            return true;
    }
    return false;
}

class NetworkTest : public testing::Test {
    void SetUp() override { ASSERT_TRUE(IsPrivateNetwork()) << "Run it through scripts/with-network"; }
};

class EventLog : public EventHandler {
public:
    std::vector<LayerEvent> Named(const std::string& name) const
    {
        const std::lock_guard guard(m_lock);
        std::vector<LayerEvent> events;
        std::ranges::copy_if(m_events, std::back_inserter(events), [&](const auto& e) { return e.name == name; });
        return events;
    }

    Texts TextsOf(const std::string& name) const
    {
        Texts texts;
        std::ranges::transform(Named(name), std::back_inserter(texts), &LayerEvent::text);
        return texts;
    }

    bool Await(const std::string& name, std::size_t count = 1) const
    {
        return Eventually([&] { return Named(name).size() >= count; });
    }

    bool Await(const std::string& name, const std::string& text) const
    {
        return Eventually([&] { return std::ranges::count(TextsOf(name), text) > 0; });
    }

    /// Keeps the thread that raises the next event with this text waiting until `Release`.
    void HoldAt(std::string text)
    {
        const std::lock_guard guard(m_lock);
        m_holdAt = std::move(text);
    }

    bool AwaitHeld() const
    {
        return Eventually([&] {
            const std::lock_guard guard(m_lock);
            return m_held;
        });
    }

    void Release()
    {
        const std::lock_guard guard(m_lock);
        m_held = false;
        m_changed.notify_all();
    }

private:
    void ProcessEvent(LayerEvent& event) override
    {
        std::unique_lock guard(m_lock);
        m_events.push_back(event);
        if (m_holdAt && event.text == *m_holdAt) {
            m_holdAt.reset();
            m_held = true;
            m_changed.wait(guard, [this] { return !m_held; });
        }
    }

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<LayerEvent> m_events;
    std::optional<std::string> m_holdAt;
    bool m_held = false;
};

inline P2PSocket UdpAt(std::uint16_t port, IPv4 ip = kTestHost)
{
    P2PSocket socket;
    socket.OpenUdp();
    EXPECT_EQ(socket.Bind({ip, port}), kSocketOk);
    return socket;
}

inline P2PSocket ListenerAt(std::uint16_t port)
{
    P2PSocket socket;
    socket.OpenTcp();
    EXPECT_EQ(socket.Bind({kTestHost, port}, /*reuse=*/true), kSocketOk);
    socket.Listen();
    return socket;
}

inline P2PSocket ConnectTo(std::uint16_t port)
{
    P2PSocket socket;
    socket.OpenTcpFrom(kTestHost);
    EXPECT_EQ(socket.AConnect({kTestHost, port}, Patiently()), kSocketOk);
    return socket;
}

inline P2PSocket AcceptFrom(P2PSocket& listener)
{
    P2PSocket connection;
    Endpoint source;
    EXPECT_EQ(listener.Accept(connection, source, Patiently()), kSocketOk);
    return connection;
}

inline std::string NextDatagram(P2PSocket& socket)
{
    Datagram datagram;
    EXPECT_EQ(socket.RecvFrom(datagram, 1000, Patiently()), kSocketOk);
    return datagram.bytes;
}

inline std::string RawPulse(const std::string& word, std::string nickname)
{
    nickname.resize(16);
    return word + "\0\0\0\0"s + nickname;
}

/// Every datagram that reaches this host, seen as a capture program sees it, whoever it is for. Broadcasts that a
/// peer sends come back to its own host, so each of them is seen once.
class Wiretap {
public:
    struct Packet {
        Endpoint from;
        Endpoint to;
        std::string bytes;
    };

    Wiretap() : m_descriptor(socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_UDP)) {}
    ~Wiretap() { close(m_descriptor); }
    Wiretap(const Wiretap&) = delete;
    Wiretap& operator=(const Wiretap&) = delete;

    bool IsOpen() const { return m_descriptor >= 0; }

    /// The next datagram that starts with the word; none when it does not come in time.
    std::optional<Packet> Next(std::string_view word, Milliseconds patience = kPatience)
    {
        for (const Deadline deadline({}, patience); WaitFor(m_descriptor, POLLIN, deadline) == WaitResult::Ready;) {
            std::string bytes(65536, '\0');
            const ssize_t length = recv(m_descriptor, bytes.data(), bytes.size(), 0);
            if (length <= 0)
                continue;
            bytes.resize(static_cast<std::size_t>(length));
            std::optional<Packet> packet = Parse(bytes);
            if (packet && packet->bytes.starts_with(word))
                return packet;
        }
        return std::nullopt;
    }

private:
    static std::uint32_t Number(std::string_view bytes, std::size_t at, std::size_t size)
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
        return value;
    }

    /// An IPv4 header of any length, then the UDP header.
    static std::optional<Packet> Parse(std::string_view bytes)
    {
        constexpr std::size_t kUdpHeader = 8;
        if (bytes.empty())
            return std::nullopt;
        const std::size_t header = (static_cast<std::uint8_t>(bytes[0]) & 0x0F) * 4u;
        if (bytes.size() < header + kUdpHeader)
            return std::nullopt;
        const auto port = [&](std::size_t at) { return static_cast<std::uint16_t>(Number(bytes, header + at, 2)); };
        return Packet{{Number(bytes, 12, 4), port(0)},
                      {Number(bytes, 16, 4), port(2)},
                      std::string(bytes.substr(header + kUdpHeader))};
    }

    int m_descriptor;
};

/// A peer at offset 7, or at the offset given, that keeps itself known to the peer at offset 0 under its nickname
/// and does nothing else of its own accord.
class RawPeer {
public:
    static constexpr const char* kNickname = "raw";

    explicit RawPeer(std::string nickname = kNickname, int offset = 7)
        : m_nickname(std::move(nickname)), m_offset(offset)
    {
    }

    void Say(const std::string& text)
    {
        ConnectTo(26000).Send(std::to_string(m_offset) +
                                  "\xB7"
                                  "42\xA6" +
                                  text,
                              Patiently());
    }

    std::string NextFrame()
    {
        std::string frame;
        AcceptFrom(m_messages).RecvToEnd(frame, MessageFrame::kMaxSize, Patiently());
        return frame;
    }

    /// The two datagrams of an offer.
    void Offer(const std::string& name)
    {
        offers.SendTo({kTestHost, 27000}, "\x71\x4F");
        offers.SendTo({kTestHost, 27000}, name);
    }

    /// Falls silent and says goodbye under its nickname.
    void Leave()
    {
        m_pulses.request_stop();
        m_pulses.join();
        m_pulser.SendTo({kTestHost, 24000}, RawPulse("goodbye ", m_nickname));
    }

private:
    std::uint16_t Port(std::uint16_t base) const { return static_cast<std::uint16_t>(base + m_offset); }

    const std::string m_nickname;
    const int m_offset;

public:
    P2PSocket offers = UdpAt(Port(27000));

private:
    P2PSocket m_messages = ListenerAt(Port(26000));
    P2PSocket m_pulser = UdpAt(Port(25000));
    std::jthread m_pulses{[this](std::stop_token stop) {
        while (Sleep(stop, 20ms))
            m_pulser.SendTo({kTestHost, 24000}, RawPulse("sensing ", m_nickname));
    }};
};

}  // namespace kolm
