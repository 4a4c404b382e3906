#include "kolm/p2p/address.h"

#include "base/text.h"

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

std::optional<PeerAddress> PeerAddress::Of(Endpoint endpoint, Port kind)
{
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
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && (entry->ifa_flags & IFF_UP))
            interfaces.push_back({AddressIn(entry->ifa_addr), AddressIn(entry->ifa_netmask)});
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
