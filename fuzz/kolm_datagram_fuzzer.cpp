// The datagrams that anybody on the network can send to a peer: pulses and file offers. Lines are datagrams.
#include "base/text.h"
#include "kolm/p2p/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kolm;
    OfferReader reader;
    for (const std::string_view bytes : partora::Split({reinterpret_cast<const char*>(data), size}, '\n')) {
        if (const auto pulse = Pulse::Parse(bytes); pulse && Pulse::Parse(pulse->Encode())->nickname != pulse->nickname)
            std::abort();

        if (reader.Read({{}, std::string(bytes)}) != OfferReader::Step::Name)
            continue;
        const auto& [from, name] = reader.Offer();
        const bool escapes = name.empty() || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != name.npos;
        if (escapes || from.offset < 0 || from.offset >= kPortOffsets)
            std::abort();
    }
    return 0;
}
