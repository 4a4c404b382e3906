/// Where a peer is: its host, and the offset that it adds to every port so that ten peers fit on one host.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolm {

/// In the host's byte order.
using IPv4 = std::uint32_t;
constexpr IPv4 kAnyAddress = 0;

std::string IpToString(IPv4 address);
/// The dotted address and the offset that the last two digits of the port give, as in "192.168.0.5:7" for 24007.
std::string MakePeerAddress(IPv4 address, std::uint16_t port);
/// Reads the classic dotted forms: one to four parts, each decimal, octal after "0" or hexadecimal after "0x"; the
/// last part fills the bits that the others leave. False, and nothing stored, for anything else.
bool ParseIPv4(std::string_view text, IPv4& address);
/// A dotted address, or else the first IPv4 address of the host's name.
std::optional<IPv4> ResolveHost(const std::string& name);

struct Endpoint {
    IPv4 ip = kAnyAddress;
    std::uint16_t port = 0;

    auto operator<=>(const Endpoint&) const = default;
};

/// The ports of the peer at offset 0.
enum class Port : std::uint16_t {
    Transponder = 24000,       ///< Receives pulses and answers them.
    Tempester = 25000,         ///< Sends pulses.
    Communicator = 26000,      ///< Receives messages.
    FileTransfer = 27000,      ///< Receives file offers.
    Synchro = 29000,           ///< Serves clock exchanges,
    ListenFile = 29000,        ///< and the file on offer.
    CommunicatorSend = 28000,  ///< Kept in the port table; messages leave from any port.
};

constexpr int kPortOffsets = 10;

struct PeerAddress {
    IPv4 ip = kAnyAddress;
    int offset = 0;

    /// The peer that owns this port of the given kind; none when the port lies outside the kind's ten.
    static std::optional<PeerAddress> Of(Endpoint endpoint, Port kind);

    Endpoint At(Port kind) const { return {ip, static_cast<std::uint16_t>(static_cast<int>(kind) + offset)}; }
    /// As in "192.168.0.5:3".
    std::string ToString() const { return IpToString(ip) + ':' + std::to_string(offset); }

    bool operator==(const PeerAddress&) const = default;
};

struct InterfaceRecord {
    IPv4 address = kAnyAddress;
    IPv4 netmask = 0;
    /// As the system gives them, `IFF_UP` and the others.
    std::uint32_t flags = 0;

    IPv4 Broadcast() const { return address | ~netmask; }
    bool Reaches(IPv4 other) const { return (other & netmask) == (address & netmask); }
};

/// The interfaces that are up, in the system's order, at most this many.
constexpr std::size_t kMostInterfaces = 20;
/// The interfaces that are up, in the system's order.
std::vector<InterfaceRecord> GetInterfaceList();

/// The dotted text when the address has no name.
std::string HostNameOf(IPv4 address);

}  // namespace kolm
