#pragma once
// LHeapImageStorage: pixels in a heap block the store owns, starting on a
// 16-byte boundary. The block is capacity + 16 bytes from the checked
// allocation (which refuses large requests when memory is short), so the
// aligned area always holds capacity bytes. A capacity of 0, or a refused
// allocation, leaves the data pointer null: the owner tests GetData.
#include "imaging/LImageStorage.h"

class LHeapImageStorage final : public LImageStorage
{
public:
    explicit LHeapImageStorage(uint64_t capacity);
    ~LHeapImageStorage() override;

    // kHeap, and byteSize between half the capacity (rounded down) and the
    // capacity: a store stays in use for a somewhat smaller layout.
    bool CanReuse(int32_t kind, uint64_t byteSize) const override;
    int32_t GetKind() const override { return kHeap; }
    uint64_t GetCapacity() const { return capacity; }

private:
    unsigned char* block = nullptr;
    uint64_t capacity;
};
