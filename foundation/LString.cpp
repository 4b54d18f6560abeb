/*
 * LString's own constructors and trims. Allocation goes through LStringBuffer's AssignUnits. Both
 * trims write a NUL into the buffer and then let SettleLengthOnNul derive the new length from it.
 */
#include "foundation/LString.h"

#include <cstring>

LString::LString(const WCHAR* text)
{
    AssignUnits(text, GetTextLength(text));
}

LString::LString(const LString& other) : LStringBuffer<WCHAR>()
{
    if (other.buffer_)
        AssignUnits(other.buffer_, other.length_);
}

LString::LString(const WCHAR* text, uint64_t start, uint64_t count)
{
    uint64_t length = GetTextLength(text);
    if (start >= length || count == 0)
        return;
    uint64_t rest = length - start;
    // Example: "hello" with start 1 and count 10 gives rest 4, so the string holds "ello".
    AssignUnits(text + start, count < rest ? count : rest);
}

void LString::Assign(const WCHAR* text)
{
    AssignUnits(text, GetTextLength(text));
}

void LString::TrimLeft()
{
    if (!buffer_ || length_ == 0)
        return;
    if (buffer_[0] == u' ') {
        uint64_t first = 0;
        while (buffer_[first] == u' ')
            ++first;
        // The rest moves to the front with its NUL.
        memmove(buffer_, buffer_ + first, (length_ - first + 1) * sizeof(WCHAR));
    }
    SettleLengthOnNul();
}

void LString::TrimRight()
{
    if (!buffer_ || length_ == 0)
        return;
    uint64_t end = GetTextLength(buffer_);
    while (end > 0 && buffer_[end - 1] == u' ')
        --end;
    buffer_[end] = 0;
    SettleLengthOnNul();
}

void LString::SettleLengthOnNul()
{
    // Searches only below the old length: for "  ab" TrimLeft leaves "ab", NUL, "b", NUL; the
    // highest NUL below 4 is at 2, so the length becomes 2.
    for (uint64_t i = length_; i-- > 0;) {
        if (buffer_[i] == 0) {
            length_ = i;
            return;
        }
    }
}
