/// The seven operations through which the analysis puts requests to the score model. Only the score, the part, the
/// part list and the bracket list answer the first one; every other hook answers 0 and changes nothing.
#pragma once

#include <cstdint>

namespace partora {

class ListaSpartiti;

/// Made by the one who asks, for the length of one call.
struct HookRequest {
    /// Asks a score for its list of parts.
    static constexpr std::int32_t kPartList = 0;

    HookRequest(std::int32_t code, std::int32_t value) : code(code), value(value) {}

    std::int32_t code;
    ListaSpartiti* list = nullptr;  ///< The answer to `kPartList`.
    std::int32_t value;             ///< For the hook that answers; none reads it.
};

class HookBlock {
public:
    virtual ~HookBlock() = default;

    virtual std::int32_t Hook0(HookRequest* /*request*/) { return 0; }
    virtual std::int32_t Hook1(HookRequest* /*request*/) { return 0; }
    virtual std::int32_t Hook2(HookRequest* /*request*/) { return 0; }
    virtual std::int32_t Hook3(HookRequest* /*request*/) { return 0; }
    virtual std::int32_t Hook4(HookRequest* /*request*/) { return 0; }
    virtual std::int32_t Hook5(HookRequest* /*request*/) { return 0; }
    virtual std::int32_t Hook6(HookRequest* /*request*/) { return 0; }

protected:
    HookBlock() = default;
    HookBlock(const HookBlock&) = default;
    HookBlock& operator=(const HookBlock&) = default;
};

}  // namespace partora
