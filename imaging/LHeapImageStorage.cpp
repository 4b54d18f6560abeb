/*
 * Allocates a padded heap block, points data at its first 16-byte-aligned byte, and lets CanReuse
 * judge whether a later layout may keep the store.
 */
#include "imaging/LHeapImageStorage.h"

#include <cstdint>

#include "foundation/LCheckedAlloc.h"

namespace {
constexpr uint64_t kAlignment = 16;
}

LHeapImageStorage::LHeapImageStorage(uint64_t capacity) : capacity(capacity)
{
    if (capacity == 0 || capacity > UINT64_MAX - kAlignment)
        return;
    block = static_cast<unsigned char*>(LCheckedAlloc(capacity + kAlignment));
    if (!block)
        return;
    uintptr_t address = reinterpret_cast<uintptr_t>(block);
    // Padding to the next boundary: an address ending in 8 gives (16 - 8) % 16 = 8 bytes, an
    // aligned one gives 16 % 16 = 0.
    data = block + ((kAlignment - address % kAlignment) % kAlignment);
}

LHeapImageStorage::~LHeapImageStorage() { delete[] block; }

bool LHeapImageStorage::CanReuse(int32_t kind, uint64_t byteSize) const
{
    return kind == kHeap && capacity / 2 <= byteSize && byteSize <= capacity;
}
