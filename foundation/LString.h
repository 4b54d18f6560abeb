#pragma once
// LString: an owning string of UTF-16 text (paths, settings, text to draw,
// font names). The storage, growth and text operations are LStringBuffer's
// (LStringBuffer.h); the copy constructor, assignment from a text, the
// substring constructor and the space trimming are its own.
#include <cstdint>

#include "foundation/LStringBuffer.h"
#include "winplat/types.h"

class LString : public LStringBuffer<WCHAR>
{
public:
    // Unallocated: GetText() is "", GetBuffer() null.
    LString() = default;
    // A copy of text (not null) in a buffer of exactly its length + 1; "" is
    // allocated too (capacity 1).
    explicit LString(const WCHAR* text);
    // A copy of an allocated string has capacity length + 1; a copy of an
    // unallocated string is unallocated.
    LString(const LString& other);
    // A buffer of capacity characters holding ""; unallocated for 0.
    explicit LString(uint64_t capacity) : LStringBuffer<WCHAR>(capacity) {}
    // The substring of text (not null) of up to count characters from start:
    // min(count, length - start) characters in a buffer of exactly that + 1.
    // Unallocated when start is at or past the end or count is 0.
    LString(const WCHAR* text, uint64_t start, uint64_t count);
    LString& operator=(const LString&) = delete;

    // Replaces the contents with a copy of text in a new buffer of exactly
    // its length + 1; the old buffer is freed afterwards, so text may lie in
    // it.
    void Assign(const WCHAR* text);
    // One character and a terminator after the text (nothing when the room
    // cannot be had).
    void AppendChar(WCHAR c) { AppendUnits(&c, 1); }

    // Remove leading / trailing spaces (U+0020 only; tabs and other white
    // space stay).
    void TrimLeft();
    void TrimRight();

    // printf-style formatting by the library's wide engine (LFormatEngine.h)
    // through an LStringWriter, which grows the buffer fourfold from 260
    // characters. AppendFormat keeps the text and returns the new total
    // length; Format replaces it and returns the new length. A null format
    // returns 0. Arguments must not lie in this string's buffer.
    uint64_t AppendFormat(const WCHAR* format, ...);
    uint64_t Format(const WCHAR* format, ...);

private:
    // After a trim: the length becomes the index of the highest NUL below it.
    void SettleLengthOnNul();
};
