/// How long a peer pauses and waits. Tests shorten these.
#pragma once

#include "kolm/p2p/threads.h"

namespace kolm {

struct Timings {
    /// Between the pulses of one cycle, and between cycles.
    Milliseconds pulseGap{10};
    Milliseconds pulsePause{1000};
    /// Between passes of the clock server, and between its exchanges with one peer.
    Milliseconds synchroInterval{60'000};
    Milliseconds synchroRetry{50};
    /// After each exchange that the clock's listener serves, and after each of its accepts that fails.
    Milliseconds synchroPause{10};
    Milliseconds connect{1000};
    /// For a whole message to arrive, or a whole clock exchange.
    Milliseconds exchange{3000};
    /// A message that has begun and then brings nothing for this long holds up no later message of its sender.
    Milliseconds stall{250};
    /// How long the clock's listener lets a connection from the host that a file is offered to bring its first
    /// frame before it passes the connection on to the offer. It only spares clock exchanges: the offer knows one
    /// that speaks later by its frame, and gives it up.
    Milliseconds firstFrame{250};
    /// For a peer to take up a file offer, and for each piece of the file.
    Milliseconds offer{25'000};
    /// After each file of a context.
    Milliseconds filePause{100};
    /// After a failure that would only repeat itself at once.
    Milliseconds backOff{1000};
};

}  // namespace kolm
