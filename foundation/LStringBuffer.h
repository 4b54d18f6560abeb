#pragma once
// LStringBuffer<C>: the storage and the operations that LString (UTF-16
// units) and LStringA (bytes) share. A string keeps an explicit length beside
// a NUL-terminated buffer made with new[]:
//   buffer    null while unallocated;
//   length    units before the terminating NUL;
//   capacity  units the buffer holds, the NUL included.
// With a buffer, length < capacity and buffer[length] is NUL; without one,
// length and capacity are 0 and the text reads as "".
//
// Strings grow to exactly the size asked for. A growth whose buffer cannot be
// allocated changes nothing: the string keeps its old contents and nothing
// is written. Text passed in may lie inside the string's own buffer.
#include <cstdint>

#include "winplat/types.h"

template <typename C>
class LStringBuffer
{
public:
    typedef C Unit;

    LStringBuffer(const LStringBuffer&) = delete;
    LStringBuffer& operator=(const LStringBuffer&) = delete;

    // The text; "" (never null) while unallocated.
    const C* GetText() const;
    // The buffer itself; null while unallocated.
    C* GetBuffer() { return buffer_; }
    const C* GetBuffer() const { return buffer_; }
    uint64_t GetLength() const { return length_; }
    uint64_t GetCapacity() const { return capacity_; }

    // length = count and buffer[count] = NUL, for a caller that wrote the
    // text into the buffer itself. Ignored unless count < capacity.
    void SetLength(uint64_t count);

    // Makes the capacity at least count units, keeping the text; a string
    // never shrinks. Returns whether the capacity is now at least count.
    bool Reserve(uint64_t count);

    // Appends a NUL-terminated text, growing to exactly length + added + 1.
    void Append(const C* text);
    // Appends another string's length units; nothing when it is empty, so
    // appending an empty string allocates nothing.
    void Append(const LStringBuffer& other);

    // With a buffer: the text becomes "" and the buffer and capacity stay.
    void Clear();
    // True when unallocated or when the first unit is NUL.
    bool IsEmpty() const;

    // Units before the NUL of a NUL-terminated text.
    static uint64_t GetTextLength(const C* text);

protected:
    LStringBuffer() = default;
    // A buffer of capacity units holding ""; unallocated for 0.
    explicit LStringBuffer(uint64_t capacity);
    ~LStringBuffer();

    // Appends count units from text.
    void AppendUnits(const C* text, uint64_t count);
    // Replaces the contents with count units from text and a NUL, in a new
    // buffer of exactly count + 1 units; the old buffer is freed afterwards.
    // Returns false, with the contents unchanged, when it cannot be had.
    bool AssignUnits(const C* text, uint64_t count);

    C* buffer_ = nullptr;
    uint64_t length_ = 0;
    uint64_t capacity_ = 0;

private:
    // Moves to a new buffer of capacity units holding the first kept units of
    // the text, then count units from text, then a NUL (kept + count <
    // capacity). Returns false, with nothing changed, when the buffer cannot
    // be had.
    bool ReplaceBuffer(uint64_t capacity, uint64_t kept, const C* text, uint64_t count);
};

extern template class LStringBuffer<char>;
extern template class LStringBuffer<WCHAR>;
