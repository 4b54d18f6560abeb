#pragma once
// LArray<T>: an owning array {data, count}. The block is made with new[] and
// freed with delete[]; count is the number of elements in use. There is no
// separate capacity: whoever allocates the block sets a count no larger than
// it (Reallocate, then SetCount). An empty array has no block and count 0.
//
// The array never claims elements it has no storage for: a constructor or
// reallocation whose block cannot be had leaves count 0, and a reallocation
// to fewer elements lowers the count to the block's size.
//
// Reallocate takes its block from LArrayAllocator<T> (LArrayAllocator.h):
// LCheckedAlloc for bytes, plain new[] for float and unsigned short, the
// checked array allocation for other types.
//
// Only LArray<unsigned char>, the byte buffer, resizes itself: Resize,
// ResizeDiscard, SetSizeExact, ReallocateNoLimit (a compile error for any
// other T).
//
// Not copyable: an array is a member or local of its owner.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/LArrayAllocator.h"
#include "foundation/LArrayView.h"
#include "foundation/LCheckedAlloc.h"
#include "foundation/LNumeric.h"

template <typename T>
class LArray
{
public:
    LArray() = default;
    // count elements, uninitialised, from the non-throwing new[]; empty when
    // the block cannot be had.
    explicit LArray(uint64_t count) : data_(LNewArray<T>(count)), count_(data_ ? count : 0) {}
    ~LArray() { delete[] data_; }
    LArray(const LArray&) = delete;
    LArray& operator=(const LArray&) = delete;

    // The block (null when there is none).
    T* GetData() { return data_; }
    const T* GetConstData() const { return data_; }
    // Address of element index, for writing / for reading; no bounds test.
    T* At(uint64_t index) { return data_ + index; }
    const T* GetAt(uint64_t index) const { return data_ + index; }

    uint64_t GetCount() const { return count_; }
    // Sets the count of elements in use; nothing is allocated or freed. The
    // caller guarantees that the block holds count elements.
    void SetCount(uint64_t count) { count_ = count; }
    bool IsSet() const { return data_ != nullptr; }
    bool IsEmpty() const { return count_ == 0; }

    // Frees the block and takes a new, uninitialised one of count elements
    // from LArrayAllocator<T>; the old contents are gone. The count stays
    // (the caller sets it next) unless the new block is smaller, and is 0
    // when the block cannot be had. Returns whether there is a block.
    bool Reallocate(uint64_t count) { return Replace(LArrayAllocator<T>::Allocate, count); }

    // Frees the block: no data, count 0.
    void Clear()
    {
        delete[] data_;
        data_ = nullptr;
        count_ = 0;
    }

    // Copies the view's elements into the block and sets the count to the
    // view's. Nothing is allocated: the caller has made the block large
    // enough. Without a block (a reallocation that failed) nothing is copied
    // and the count becomes 0.
    void Assign(LArrayView<T> view)
    {
        if (!data_) {
            count_ = 0;
            return;
        }
        const T* source = view.GetData();
        for (uint64_t i = 0; i < view.GetCount(); ++i)
            data_[i] = source[i];
        count_ = view.GetCount();
    }

    // Hands the block to the caller, who frees it with delete[]; the array is
    // left empty. Null for an empty array.
    T* Detach()
    {
        T* block = data_;
        data_ = nullptr;
        count_ = 0;
        return block;
    }

    // Frees the block and takes block (made with new[], or null) in its
    // place, with count elements in use; the caller guarantees that block
    // holds them. A growing writer moves its data into a larger block so.
    void Adopt(T* block, uint64_t count)
    {
        delete[] data_;
        data_ = block;
        count_ = block ? count : 0;
    }

    // Byte buffers only.
    //
    // Resize: nothing when count equals the current count. Otherwise a new
    // block from LCheckedAlloc (none for 0) receives the first
    // min(old, new) bytes and replaces the old one. When the block cannot be
    // had the buffer is left empty (no data, count 0) and its contents lost.
    void Resize(uint64_t count) { ResizeBytes(count, true); }
    // As Resize, without copying: the new block is uninitialised.
    void ResizeDiscard(uint64_t count) { ResizeBytes(count, false); }
    // Nothing when count equals the current count. Otherwise the block is
    // replaced by an uninitialised one of exactly count bytes from plain
    // new[] (none for 0); count 0 when it cannot be had.
    void SetSizeExact(uint64_t count)
    {
        static_assert(std::is_same<T, unsigned char>::value, "SetSizeExact is a byte-buffer operation");
        if (count == count_)
            return;
        delete[] data_;
        data_ = count ? LNewArray<T>(count) : nullptr;
        count_ = data_ ? count : 0;
    }
    // As Reallocate, with plain new[]: no memory test.
    bool ReallocateNoLimit(uint64_t count)
    {
        static_assert(std::is_same<T, unsigned char>::value, "ReallocateNoLimit is a byte-buffer operation");
        return Replace(LNewArray<T>, count);
    }

private:
    // The old block goes first, so that both are never held at once.
    bool Replace(T* (*allocate)(uint64_t), uint64_t count)
    {
        delete[] data_;
        data_ = allocate(count);
        count_ = data_ ? LMin(count_, count) : 0;
        return data_ != nullptr;
    }

    void ResizeBytes(uint64_t count, bool keep)
    {
        static_assert(std::is_same<T, unsigned char>::value, "Resize is a byte-buffer operation");
        if (count == count_)
            return;
        T* block = nullptr;
        if (count > 0) {
            block = static_cast<T*>(LCheckedAlloc(count));
            if (!block)
                count = 0;
        }
        uint64_t kept = LMin(count_, count);
        if (keep && kept > 0)
            memcpy(block, data_, kept);
        delete[] data_;
        data_ = block;
        count_ = count;
    }

    T* data_ = nullptr;
    uint64_t count_ = 0;
};
