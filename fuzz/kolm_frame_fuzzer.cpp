// What arrives over a peer's connections: message frames and clock frames. What is accepted must survive a round trip.
#include "kolm/p2p/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kolm;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto frame = MessageFrame::Parse(bytes)) {
        const MessageFrame again = MessageFrame::Parse(frame->Encode()).value();
        if (again.senderOffset != frame->senderOffset || again.stamp != frame->stamp || again.text != frame->text)
            std::abort();
    }
    if (const auto frame = SynchroFrame::Parse(bytes); frame && frame->Encode() != bytes)
        std::abort();
    return 0;
}
