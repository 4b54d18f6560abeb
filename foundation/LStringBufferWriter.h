#pragma once
// LStringBufferWriter<C>: the growing sink of the formatting engines
// (LFormatEngine.h), over an LString or LStringA; LStringAWriter and
// LStringWriter are its two forms. It writes straight into the target's
// buffer and sets the target's length when it terminates.
//
// Attaching reserves 260 units on the target. Append mode keeps the
// target's text and writes after it; overwrite mode sets its length to 0.
// Whenever a unit would fill the buffer (no room left for the NUL), the
// buffer grows fourfold, so a long content stream costs few reallocations:
// from an unallocated string 260, then 1,040, 4,160, ... units. A growth
// that cannot be had drops what does not fit; nothing is ever written past
// the buffer.
//
// The target must not be used otherwise while the writer lives, and texts
// handed to the writer must not lie in the target's buffer. Terminate runs
// when the writer goes.
#include <cstdint>
#include <cstring>

#include "foundation/LStringBuffer.h"

enum class LWriteMode { kOverwrite, kAppend };

template <typename C>
class LStringBufferWriter
{
public:
    // The units reserved on attaching.
    static constexpr uint64_t kInitialCapacity = 260;

    LStringBufferWriter(LStringBuffer<C>& target, LWriteMode mode);
    ~LStringBufferWriter() { Terminate(); }
    LStringBufferWriter(const LStringBufferWriter&) = delete;
    LStringBufferWriter& operator=(const LStringBufferWriter&) = delete;

    void Put(C unit)
    {
        if (length_ + 1 >= capacity_ && !Grow(1))
            return;
        buffer_[length_++] = unit;
    }
    void PutRun(const C* units, uint64_t count)
    {
        if (count == 0)
            return;
        if (count >= capacity_ - length_ && !Grow(count))
            count = capacity_ > length_ ? capacity_ - length_ - 1 : 0;
        if (count > 0)
            memcpy(buffer_ + length_, units, count * sizeof(C));
        length_ += count;
    }
    // A NUL-terminated text.
    void PutText(const C* text) { PutRun(text, LStringBuffer<C>::GetTextLength(text)); }

    // The target's length as written so far.
    uint64_t GetCount() const { return length_; }

    // Sets the target's length, which stores the NUL after the text; returns
    // the target's buffer (null when it has none). Writing may go on.
    C* Terminate();

private:
    // Room for count more units and the NUL: the capacity quadruples until
    // it holds them. False when that cannot be had.
    bool Grow(uint64_t count);

    LStringBuffer<C>& target_;
    C* buffer_ = nullptr;
    uint64_t length_ = 0;
    uint64_t capacity_ = 0;
};

extern template class LStringBufferWriter<char>;
extern template class LStringBufferWriter<WCHAR>;
