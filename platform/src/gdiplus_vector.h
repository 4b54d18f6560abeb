/*
 * Keeps trivially copyable values in a single malloc block that grows with realloc, so a failed
 * growth answers false and leaves the old contents in place. Reserve grows the capacity by
 * half-again steps, or to the exact request when that is larger, and never beyond INT_MAX. Append,
 * Push and Assign copy bytes in with memcpy. Truncate and Clear only lower the count and keep the
 * block. Copying is deleted; CopyFrom copies contents and Swap exchanges whole buffers.
 */
#pragma once
// A growable array of plain values for the GDI+ objects: growth that fails
// answers false instead of throwing, so the flat API can answer OutOfMemory.
// Sizes stay within INT, as GDI+ counts are INT.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace winplat {
namespace gdiplus {

template <typename T>
class GpVector
{
    // realloc moves the elements and memcpy copies them as raw bytes, which is only valid for
    // trivially copyable types.
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");

public:
    GpVector() = default;
    ~GpVector() { std::free(data_); }
    GpVector(const GpVector&) = delete;
    GpVector& operator=(const GpVector&) = delete;

    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    T* Data() { return data_; }
    const T* Data() const { return data_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    // Requires a non-empty vector.
    T& Back() { return data_[size_ - 1]; }
    const T& Back() const { return data_[size_ - 1]; }

    bool Reserve(size_t capacity)
    {
        if (capacity <= capacity_)
            return true;
        if (capacity > static_cast<size_t>(INT_MAX))
            return false;
        // Example: with capacity 10, a request for 11 grows the capacity to 15, while a request
        // for 20 gets exactly 20. With capacity 0 the half-again step is 0, so the request is
        // used.
        size_t grown = capacity_ + capacity_ / 2;
        if (grown < capacity || grown > static_cast<size_t>(INT_MAX))
            grown = capacity;
        // If realloc fails, it keeps the old block, so data_ and capacity_ stay valid and
        // unchanged.
        void* block = std::realloc(data_, grown * sizeof(T));
        if (!block)
            return false;
        data_ = static_cast<T*>(block);
        capacity_ = grown;
        return true;
    }
    bool Append(const T* items, size_t count)
    {
        // Comparing count with INT_MAX minus size_ first means size_ plus count cannot overflow
        // and the size stays within INT.
        if (count > static_cast<size_t>(INT_MAX) - size_ || !Reserve(size_ + count))
            return false;
        // The copy is skipped for zero items, because items may then be null, as when CopyFrom
        // copies an empty vector.
        if (count > 0)
            std::memcpy(data_ + size_, items, count * sizeof(T));
        size_ += count;
        return true;
    }
    bool Push(const T& item) { return Append(&item, 1); }
    bool Assign(const T* items, size_t count)
    {
        // On failure the vector is left empty, not holding its old contents.
        size_ = 0;
        return Append(items, count);
    }
    bool CopyFrom(const GpVector& other) { return Assign(other.data_, other.size_); }
    void Truncate(size_t size)
    {
        if (size < size_)
            size_ = size;
    }
    void Clear() { size_ = 0; }
    void Swap(GpVector& other)
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace gdiplus
}  // namespace winplat
