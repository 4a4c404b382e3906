/// Lets the next layer that a test makes work as it does below a client.
#pragma once

#include "kolm/p2p/layer_queue.h"

namespace kolm {

/// Made just before a layer, so that its queues process in the caller's thread instead of taking threads as the
/// top of a stack does. At its end the switches are on again, as the program starts with them.
struct BelowAClient {
    BelowAClient() { Switch(false); }
    ~BelowAClient() { Switch(true); }
    BelowAClient(const BelowAClient&) = delete;
    BelowAClient& operator=(const BelowAClient&) = delete;

    static void Switch(bool on)
    {
        CommandQueue::threadForNextQueue = on;
        EventQueue::threadForNextQueue = on;
    }
};

}  // namespace kolm
