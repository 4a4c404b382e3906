/// The five sockets of one port offset. They stay bound from the search for a free offset until the peer disconnects,
/// so two peers that connect at the same moment never take the same one.
#pragma once

#include "kolm/p2p/p2p_socket.h"

namespace kolm {

/// Servers of other clocks that may wait while one is answered.
constexpr int kSynchroBacklog = 150;
/// Bytes that the pulse receiver's socket holds.
constexpr int kPulseBuffer = 16384;

struct PortBlock {
    SocketError Open();
    /// False when one of the ports is taken.
    bool Bind(PeerAddress own);

    P2PSocket transponder;
    P2PSocket tempester;
    P2PSocket communicator;
    P2PSocket fileTransfer;
    P2PSocket synchro;
};

}  // namespace kolm
