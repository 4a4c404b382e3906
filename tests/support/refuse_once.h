/// The program's own allocation operators with the refusal that most memory tests need: after `RefuseOnce`, the next
/// allocation of exactly that many bytes fails, and only that one; after `RefuseAfter`, the one that follows so many
/// others, whatever its size. One source file of the test program includes this.
#pragma once

#include "support/refusing_allocator.h"

#include <cstddef>

namespace refuse_once {
/// 0 while nothing is to fail.
inline std::size_t refusedBytes = 0;
/// Below 0 while nothing is to fail.
inline long allocationsLeft = -1;
}  // namespace refuse_once

/// 0 refuses nothing.
inline void RefuseOnce(std::size_t size)
{
    refuse_once::refusedBytes = size;
}

/// Below 0 refuses nothing.
inline void RefuseAfter(long allocations)
{
    refuse_once::allocationsLeft = allocations;
}

bool AllocationRefused(std::size_t size)
{
    if (refuse_once::allocationsLeft >= 0 && refuse_once::allocationsLeft-- == 0)
        return true;
    if (refuse_once::refusedBytes == 0 || size != refuse_once::refusedBytes)
        return false;
    refuse_once::refusedBytes = 0;
    return true;
}
