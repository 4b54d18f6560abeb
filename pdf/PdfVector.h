#pragma once
// PdfVector<T>: a growing array of plain values for the writer's per-object
// and per-page bookkeeping (offsets, page numbers), where a linked list
// would walk to its end for every append. The block doubles when full, so
// an append costs constant time on average; a block that cannot be had
// leaves the vector as it was and the append answers false. Not copyable.
#include <cstdint>
#include <type_traits>

#include "foundation/LCheckedAlloc.h"

template <typename T>
class PdfVector
{
    static_assert(std::is_trivially_copyable<T>::value, "PdfVector holds plain values");

public:
    PdfVector() = default;
    ~PdfVector() { delete[] data_; }
    PdfVector(const PdfVector&) = delete;
    PdfVector& operator=(const PdfVector&) = delete;

    uint64_t GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    // Element index (below GetCount); no bounds test.
    T& operator[](uint64_t index) { return data_[index]; }
    const T& operator[](uint64_t index) const { return data_[index]; }

    bool Append(const T& value)
    {
        if (count_ == capacity_ && !Grow())
            return false;
        data_[count_++] = value;
        return true;
    }

    // No elements; the block stays for the next ones.
    void Clear() { count_ = 0; }

private:
    bool Grow()
    {
        uint64_t capacity = capacity_ ? capacity_ * 2 : 16;
        T* block = LNewArray<T>(capacity);
        if (!block)
            return false;
        for (uint64_t i = 0; i < count_; ++i)
            block[i] = data_[i];
        delete[] data_;
        data_ = block;
        capacity_ = capacity;
        return true;
    }

    T* data_ = nullptr;
    uint64_t count_ = 0;
    uint64_t capacity_ = 0;
};
