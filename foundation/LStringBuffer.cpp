/*
 * Implements LStringBuffer's storage for char and WCHAR, instantiated explicitly at the end. Every
 * growth goes through ReplaceBuffer, which allocates the exact size asked for, copies the kept
 * text and the new units, and only then frees the old buffer. Reserve, AppendUnits and AssignUnits
 * are its three callers. A failed allocation returns before any member changes.
 */
#include "foundation/LStringBuffer.h"

#include <cstring>

#include "foundation/LCheckedAlloc.h"
#include "winplat/crt.h"

namespace {

uint64_t UnitCount(const char* text) { return strlen(text); }
uint64_t UnitCount(const WCHAR* text) { return crt::wcslen(text); }

template <typename C>
void CopyUnits(C* destination, const C* source, uint64_t count)
{
    // memmove rather than memcpy, and no call at all for a count of 0, so a null source or
    // destination is not touched for an empty copy.
    if (count > 0)
        memmove(destination, source, count * sizeof(C));
}

}  // namespace

template <typename C>
LStringBuffer<C>::LStringBuffer(uint64_t capacity)
{
    if (capacity == 0)
        return;
    buffer_ = LNewArray<C>(capacity);
    if (!buffer_)
        return;
    buffer_[0] = 0;
    capacity_ = capacity;
}

template <typename C>
LStringBuffer<C>::~LStringBuffer()
{
    delete[] buffer_;
}

template <typename C>
const C* LStringBuffer<C>::GetText() const
{
    static const C kEmpty[1] = {0};
    return buffer_ ? buffer_ : kEmpty;
}

template <typename C>
void LStringBuffer<C>::SetLength(uint64_t count)
{
    // Also refuses every count while the string is unallocated, since capacity is then 0.
    if (count >= capacity_)
        return;
    length_ = count;
    buffer_[count] = 0;
}

template <typename C>
bool LStringBuffer<C>::Reserve(uint64_t count)
{
    return capacity_ >= count || ReplaceBuffer(count, length_, nullptr, 0);
}

template <typename C>
void LStringBuffer<C>::Append(const C* text)
{
    AppendUnits(text, UnitCount(text));
}

template <typename C>
void LStringBuffer<C>::Append(const LStringBuffer& other)
{
    if (other.length_ > 0)
        AppendUnits(other.buffer_, other.length_);
}

template <typename C>
void LStringBuffer<C>::AppendUnits(const C* text, uint64_t count)
{
    // Rejects a count for which length + count + 1 would wrap.
    if (count > UINT64_MAX - 1 - length_)
        return;
    // Example: length 5 and capacity 8, appending 4 units needs 10, so a new buffer of exactly 10
    // units is made.
    uint64_t needed = length_ + count + 1;
    if (needed > capacity_) {
        ReplaceBuffer(needed, length_, text, count);
        return;
    }
    CopyUnits(buffer_ + length_, text, count);
    length_ += count;
    buffer_[length_] = 0;
}

template <typename C>
bool LStringBuffer<C>::AssignUnits(const C* text, uint64_t count)
{
    return count < UINT64_MAX && ReplaceBuffer(count + 1, 0, text, count);
}

template <typename C>
bool LStringBuffer<C>::ReplaceBuffer(uint64_t capacity, uint64_t kept, const C* text, uint64_t count)
{
    C* fresh = LNewArray<C>(capacity);
    if (!fresh)
        return false;
    CopyUnits(fresh, buffer_, kept);
    CopyUnits(fresh + kept, text, count);
    // Only now may the old buffer go: text may lie in it.
    delete[] buffer_;
    buffer_ = fresh;
    capacity_ = capacity;
    length_ = kept + count;
    buffer_[length_] = 0;
    return true;
}

template <typename C>
void LStringBuffer<C>::Clear()
{
    if (!buffer_)
        return;
    buffer_[0] = 0;
    length_ = 0;
}

template <typename C>
bool LStringBuffer<C>::IsEmpty() const
{
    // Reads the first unit rather than length_, so text written through GetBuffer without
    // SetLength still counts.
    return !buffer_ || buffer_[0] == 0;
}

template <typename C>
uint64_t LStringBuffer<C>::GetTextLength(const C* text)
{
    return UnitCount(text);
}

template class LStringBuffer<char>;
template class LStringBuffer<WCHAR>;
