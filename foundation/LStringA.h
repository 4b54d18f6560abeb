#pragma once
// LStringA: an owning string of 8-bit text, above all the PDF object and
// content text built piece by piece before it goes to a file. The storage,
// growth and text operations are LStringBuffer's (LStringBuffer.h). Not
// copyable.
#include <cstdint>

#include "foundation/LStringBuffer.h"

class LStringA : public LStringBuffer<char>
{
public:
    // Unallocated: GetText() is "", GetBuffer() null.
    LStringA() = default;
    // A buffer of capacity bytes holding ""; unallocated for 0.
    explicit LStringA(uint64_t capacity) : LStringBuffer<char>(capacity) {}

    // One byte and a terminator after the text (nothing when the room cannot
    // be had).
    void AppendByte(char c) { AppendUnits(&c, 1); }

    // printf-style formatting by the library's narrow engine (LFormatEngine.h)
    // through an LStringAWriter, which grows the buffer fourfold from 260
    // bytes. AppendFormat keeps the text and returns the new total length;
    // Format replaces it and returns the new length. A null format returns 0
    // (AppendFormat leaves the text, Format leaves it empty). Arguments must
    // not lie in this string's buffer. The compiler checks the arguments
    // against the format: write the standard forms ("%lld", not "%I64d").
    uint64_t AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    uint64_t Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
