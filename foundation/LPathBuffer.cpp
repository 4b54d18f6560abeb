/*
 * Implements the bounded path buffer: appends stop at kMaxLength characters, text_ stays
 * NUL-terminated after each change, and cut_ records that input was dropped until Clear.
 */
#include "foundation/LPathBuffer.h"

#include <cstring>

void LPathBuffer::Append(const WCHAR* text, uint64_t limit)
{
    if (limit > kMaxLength)
        limit = kMaxLength;
    // A limit at or below the current length appends nothing, yet any remaining text still sets
    // cut_.
    while (*text && length_ < limit)
        text_[length_++] = *text++;
    text_[length_] = 0;
    if (*text)
        cut_ = true;
}

void LPathBuffer::AppendRun(const WCHAR* text, uint64_t count)
{
    // length_ never passes kMaxLength, so room cannot underflow.
    uint64_t room = kMaxLength - length_;
    if (count > room) {
        count = room;
        cut_ = true;
    }
    memcpy(text_ + length_, text, count * sizeof(WCHAR));
    length_ += count;
    text_[length_] = 0;
}

void LPathBuffer::Truncate(uint64_t length)
{
    // A shorter text keeps any earlier cut_ mark.
    if (length < length_) {
        length_ = length;
        text_[length_] = 0;
    }
}

void LPathBuffer::Clear()
{
    length_ = 0;
    text_[0] = 0;
    cut_ = false;
}

bool LPathBuffer::CopyTo(WCHAR* out) const
{
    // The NUL is copied too.
    memcpy(out, text_, (length_ + 1) * sizeof(WCHAR));
    return !cut_;
}
