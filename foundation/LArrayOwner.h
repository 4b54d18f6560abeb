#pragma once
// LArrayOwner<T>: an owning pointer to an array made with new[], without a
// count (the caller keeps it). Freed with delete[] on destruction. Not
// copyable.
//
// Blocks from the constructor and from Reset/Allocate come from plain new[];
// Reallocate's come from LArrayAllocator<T> (LArrayAllocator.h). Elements of
// a class type are default-constructed (an LPointF array starts as (0, 0)
// points); other elements are uninitialised.
#include <cstdint>
#include <type_traits>

#include "foundation/LArrayAllocator.h"
#include "foundation/LCheckedAlloc.h"

template <typename T>
class LArrayOwner
{
public:
    LArrayOwner() = default;
    // count elements; null when the block cannot be had.
    explicit LArrayOwner(uint64_t count) : data_(LNewArray<T>(count)) {}
    ~LArrayOwner() { delete[] data_; }
    LArrayOwner(const LArrayOwner&) = delete;
    LArrayOwner& operator=(const LArrayOwner&) = delete;

    T* GetData() { return data_; }
    const T* GetData() const { return data_; }
    // Address of element index; no bounds test.
    T* At(uint64_t index) { return data_ + index; }
    const T* GetAt(uint64_t index) const { return data_ + index; }
    bool IsSet() const { return data_ != nullptr; }

    // Frees the block and takes one of count elements from
    // LArrayAllocator<T>; null when refused or failed. Returns IsSet().
    bool Reallocate(uint64_t count) { return Replace(LArrayAllocator<T>::Allocate, count); }

    // Byte arrays only: frees the block and takes count bytes from plain
    // new[]. Allocate is the same operation. Return IsSet().
    bool Reset(uint64_t count)
    {
        static_assert(std::is_same<T, unsigned char>::value, "Reset is a byte-array operation");
        return Replace(LNewArray<T>, count);
    }
    bool Allocate(uint64_t count) { return Reset(count); }

private:
    // The old block goes first, so that both are never held at once.
    bool Replace(T* (*allocate)(uint64_t), uint64_t count)
    {
        delete[] data_;
        data_ = allocate(count);
        return data_ != nullptr;
    }

    T* data_ = nullptr;
};
