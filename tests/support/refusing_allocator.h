/// The program's own global allocation operators, which refuse what `AllocationRefused` says, for a test program that
/// runs out of memory on purpose. One source file of the program includes this and defines `AllocationRefused`.
#pragma once

#include <cstdlib>
#include <new>

/// Whether an allocation of that many bytes is to fail now.
bool AllocationRefused(std::size_t size);

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocationRefused(size) ? nullptr : std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept
{
    return operator new(size, nothrow);
}
void* operator new(std::size_t size)
{
    void* memory = operator new(size, std::nothrow);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
