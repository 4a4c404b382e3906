// The group protocol, through the core and the facade of a peer that is not connected. A line is a sender's letter
// and a message; "." is the peer itself, "-x" loses peer x, "+g" asks to join group g and "*g" creates it.
#include "base/text.h"
#include "kolm/cscw_layer.h"

namespace {

class Sink : public kolm::EventHandler {
    void ProcessEvent(kolm::LayerEvent&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // As below a client, the facade works in this thread; its peer manager switches the threads on again.
    kolm::CommandQueue::threadForNextQueue = false;
    kolm::EventQueue::threadForNextQueue = false;
    Sink sink;
    kolm::cscwLayer layer(sink);
    layer.SetTarget("quartet", "violin");
    kolm::CscwCore& core = layer.Core();
    kolm::Stamp stamp = 0;
    for (const std::string_view line : partora::Split({reinterpret_cast<const char*>(data), size}, '\n')) {
        if (line.empty())
            continue;
        const std::string text(line.substr(1));
        switch (line.front()) {
        case '-': core.SendEvent({.name = "OnRemovePeer", .user = text}); break;
        case '+': core.JoinGroup(text); break;
        case '*': core.CreateGroup(text, {}); break;
        case '.': core.SendEvent({"OnMsgRcv", core.Peers().GetOwnNickname(), text, ++stamp}); break;
        default: core.SendEvent({"OnMsgRcv", {line.front()}, text, ++stamp});
        }
    }
    return 0;
}
