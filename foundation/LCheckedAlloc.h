#pragma once
// Allocation without exceptions. Every block the library owns comes from the
// non-throwing new[]; a failure, or an element count whose byte count does
// not fit in 64 bits, yields null.
//
// The checked forms add a memory test: a request above 1,000,000 bytes is
// refused when it exceeds half the memory the machine has available, so that
// a bad size read from a file cannot take the machine's last memory.
#include <cstdint>
#include <new>

// The non-throwing new[] of count elements (default-initialised). Null when
// the block cannot be had or when count * sizeof(T) does not fit: the count
// is tested before new[] is called, which would otherwise throw for it.
template <typename T>
inline T* LNewArray(uint64_t count)
{
    // Room for the count the runtime keeps in front of arrays of elements
    // with destructors.
    constexpr uint64_t kArrayHeader = 64 + alignof(T);
    if (count > (UINT64_MAX - kArrayHeader) / sizeof(T))
        return nullptr;
    return new (std::nothrow) T[count];
}

// Available memory: the smaller of the available virtual memory and the
// available page file, as GlobalMemoryStatusEx reports them. When the call
// fails the figures preset before it stand: 4,294,967,295 and 2^64 - 1.
uint64_t LGetAvailableMemory();

// The memory test: true when bytes is at most 1,000,000 or at most half of
// LGetAvailableMemory() (rounded down).
bool LIsAffordable(uint64_t bytes);

// bytes bytes, uninitialised, when the memory test passes; null otherwise or
// when the allocation fails. The block is made as new unsigned char[bytes]
// and is freed with delete[] as unsigned char*. Refusals are silent.
void* LCheckedAlloc(uint64_t bytes);

// count elements (default-initialised) when count * sizeof(T) passes the
// memory test; null otherwise, when the product does not fit in 64 bits, or
// when the allocation fails. Freed with delete[].
template <typename T>
inline T* LCheckedAllocArray(uint64_t count)
{
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(count, static_cast<uint64_t>(sizeof(T)), &bytes))
        return nullptr;
    if (!LIsAffordable(bytes))
        return nullptr;
    return LNewArray<T>(count);
}
