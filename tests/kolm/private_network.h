/// The network that scripts/with-network makes.
#pragma once

#include "kolm/p2p/address.h"

#include <algorithm>
#include <net/if.h>

namespace kolm {

constexpr IPv4 kTestHost = 0x0A4D0001;

/// Nothing may broadcast unless this holds.
inline bool IsPrivateNetwork()
{
    const std::vector<InterfaceRecord> interfaces = GetInterfaceList();
    return interfaces.size() == 2 && interfaces.back().address == kTestHost && if_nametoindex("veth1") != 0;
}

}  // namespace kolm
