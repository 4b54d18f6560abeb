#pragma once
// PdfVector<T>: a growing array of plain values for the writer's per-object
// and per-page bookkeeping (offsets, page numbers), where a linked list
// would walk to its end for every append. Values live in blocks of
// kBlockSize that are never moved: growing adds a block and copies nothing,
// so memory is what the values need plus one block at most, even while it
// grows. A block that cannot be had leaves the vector as it was and the
// append answers false. Not copyable.
#include <cstdint>
#include <type_traits>

#include "foundation/LCheckedAlloc.h"

template <typename T>
class PdfVector
{
    static_assert(std::is_trivially_copyable<T>::value, "PdfVector holds plain values");

public:
    static constexpr uint64_t kBlockSize = 1024;

    PdfVector() = default;
    ~PdfVector()
    {
        for (uint64_t i = 0; i < blockCount_; ++i)
            delete[] blocks_[i];
        delete[] blocks_;
    }
    PdfVector(const PdfVector&) = delete;
    PdfVector& operator=(const PdfVector&) = delete;

    uint64_t GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    // Element index (below GetCount); no bounds test.
    T& operator[](uint64_t index) { return blocks_[index / kBlockSize][index % kBlockSize]; }
    const T& operator[](uint64_t index) const { return blocks_[index / kBlockSize][index % kBlockSize]; }

    bool Append(const T& value)
    {
        if (count_ == blockCount_ * kBlockSize && !AddBlock())
            return false;
        (*this)[count_++] = value;
        return true;
    }

    // No elements; the blocks stay for the next ones.
    void Clear() { count_ = 0; }
    // Lets the last value go (nothing when empty); its block stays.
    void DropLast() { count_ = count_ ? count_ - 1 : 0; }

private:
    bool AddBlock()
    {
        if (blockCount_ == tableSize_) {
            uint64_t size = tableSize_ ? tableSize_ * 2 : 8;
            T** table = LNewArray<T*>(size);
            if (!table)
                return false;
            for (uint64_t i = 0; i < blockCount_; ++i)
                table[i] = blocks_[i];
            delete[] blocks_;
            blocks_ = table;
            tableSize_ = size;
        }
        T* block = LNewArray<T>(kBlockSize);
        if (!block)
            return false;
        blocks_[blockCount_++] = block;
        return true;
    }

    T** blocks_ = nullptr;
    uint64_t tableSize_ = 0;
    uint64_t blockCount_ = 0;
    uint64_t count_ = 0;
};
