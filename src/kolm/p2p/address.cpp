/*
 * Turns IPv4 addresses into text and back, and tells which peer a port belongs to. Addresses are
 * kept in the host's byte order: they are converted as they come out of the system's structures
 * and converted back for a name lookup. Host names go through the dotted parser first and reach
 * the system's resolver only when that refuses them. Failures come back as an empty optional,
 * false, an empty list or the dotted text, not as exceptions of this code's own.
 */
#include "kolm/p2p/address.h"

#include "base/text.h"

#include <algorithm>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <netdb.h>

namespace kolm {
namespace {

IPv4 AddressIn(const sockaddr* address)
{
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

}  // namespace

std::string IpToString(IPv4 address)
{
    return partora::Format("%u.%u.%u.%u", address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF, address & 0xFF);
}

std::string MakePeerAddress(IPv4 address, std::uint16_t port)
{
    // The bases in `Port` are multiples of a hundred, so the remainder is the offset alone,
    // whatever the kind of port.
    constexpr int kOffsetDigits = 100;
    return IpToString(address) + ':' + std::to_string(port % kOffsetDigits);
}

namespace {

/// One part of a dotted address in its base; none for an empty part or a digit outside the base.
std::optional<std::uint64_t> ParseAddressPart(std::string_view part)
{
    int base = 10;
    if (part.starts_with("0x")) {
        base = 16;
        part.remove_prefix(2);
    } else if (part.size() > 1 && part.starts_with('0')) {
        // A lone "0" does not come here and is read as a decimal zero.
        base = 8;
        part.remove_prefix(1);
    } else if (part.empty()) {
        return std::nullopt;
    }
    constexpr std::uint64_t kLargest = 0xFFFFFFFF;
    std::uint64_t value = 0;
    for (const char digit : part) {
        // A character that is no digit leaves the figure at the base, so the one test below
        // refuses it along with digits that are too large, such as 8 in an octal part.
        int figure = base;
        if (digit >= '0' && digit <= '9')
            figure = digit - '0';
        else if (digit >= 'a' && digit <= 'f')
            figure = digit - 'a' + 10;
        else if (digit >= 'A' && digit <= 'F')
            figure = digit - 'A' + 10;
        if (figure >= base)
            return std::nullopt;
        value = value * base + figure;
        // Checked after every digit, so the value is below 2^32 before each multiplication and 64
        // bits cannot overflow.
        if (value > kLargest)
            return std::nullopt;
    }
    return value;
}

}  // namespace

bool ParseIPv4(std::string_view text, IPv4& address)
{
    constexpr std::size_t kMostParts = 4;
    std::vector<std::uint64_t> parts;
    for (std::size_t at = 0;; ++at) {
        // Without a further dot the part runs to the end of the text. After a trailing dot one
        // empty part is still read, which refuses "10.1.".
        const std::size_t end = std::min(text.find('.', at), text.size());
        const std::optional<std::uint64_t> part = ParseAddressPart(text.substr(at, end - at));
        if (!part || parts.size() == kMostParts)
            return false;
        parts.push_back(*part);
        if ((at = end) == text.size())
            break;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] > 0xFF)
            return false;
        value |= parts[i] << (24 - 8 * i);
    }
    // "10.1.515" has three parts, so the last has 32 - 16 = 16 bits; 515 fits and fills the two
    // low bytes as 2 and 3, which gives 10.1.2.3. A single part has all 32 bits.
    const std::size_t lastBits = 32 - 8 * (parts.size() - 1);
    if (parts.back() >> lastBits != 0)
        return false;
    address = static_cast<IPv4>(value | parts.back());
    return true;
}

std::optional<IPv4> ResolveHost(const std::string& name)
{
    if (IPv4 address = 0; ParseIPv4(name, address))
        return address;
    // Restricting the family to IPv4 is what makes the cast in `AddressIn` valid for the result.
    const addrinfo hints{.ai_family = AF_INET};
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0)
        return std::nullopt;
    const IPv4 first = AddressIn(found->ai_addr);
    freeaddrinfo(found);
    return first;
}

std::optional<PeerAddress> PeerAddress::Of(Endpoint endpoint, Port kind)
{
    // Computed as int, so that a port below the base turns negative instead of wrapping. For the
    // transponder, 24007 gives 7, while 25003 gives 1003 and is refused.
    const int offset = endpoint.port - static_cast<int>(kind);
    if (offset < 0 || offset >= kPortOffsets)
        return std::nullopt;
    return PeerAddress{endpoint.ip, offset};
}

std::vector<InterfaceRecord> GetInterfaceList()
{
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0)
        return {};
    std::vector<InterfaceRecord> interfaces;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before the family is
        // read.
        if (interfaces.size() < kMostInterfaces && entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET &&
            (entry->ifa_flags & IFF_UP))
            interfaces.push_back({AddressIn(entry->ifa_addr), AddressIn(entry->ifa_netmask), entry->ifa_flags});
    }
    freeifaddrs(first);
    return interfaces;
}

std::string HostNameOf(IPv4 address)
{
    // One at a time, since ThreadSanitizer cannot see the resolver's own locks.
    static std::mutex lock;
    const std::lock_guard guard(lock);

    const sockaddr_in query{.sin_family = AF_INET, .sin_addr = {htonl(address)}};
    char name[NI_MAXHOST];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&query), sizeof query, name, sizeof name, nullptr, 0, 0) != 0)
        return IpToString(address);
    return name;
}

}  // namespace kolm
