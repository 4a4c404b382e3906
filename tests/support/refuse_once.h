/// The program's own allocation operators with the refusal that most memory tests need: after `RefuseOnce`, the next
/// allocation of exactly that many bytes fails, and only that one. One source file of the test program includes this.
#pragma once

#include "support/refusing_allocator.h"

#include <cstddef>

namespace refuse_once {
/// 0 while nothing is to fail.
inline std::size_t refusedBytes = 0;
}  // namespace refuse_once

/// 0 refuses nothing.
inline void RefuseOnce(std::size_t size)
{
    refuse_once::refusedBytes = size;
}

bool AllocationRefused(std::size_t size)
{
    if (refuse_once::refusedBytes == 0 || size != refuse_once::refusedBytes)
        return false;
    refuse_once::refusedBytes = 0;
    return true;
}
