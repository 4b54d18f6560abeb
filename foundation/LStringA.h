#pragma once
// LStringA: an owning string of 8-bit text, above all the PDF object and
// content text built piece by piece before it goes to a file. The storage,
// growth and text operations are LStringBuffer's (LStringBuffer.h). Not
// copyable.
//
// Printf-style formatting into the string (AppendFormat, Format) belongs in
// this class, beside the formatting engine; it grows the buffer through
// Reserve and sets the length with SetLength.
#include <cstdint>

#include "foundation/LStringBuffer.h"

class LStringA : public LStringBuffer<char>
{
public:
    // Unallocated: GetText() is "", GetBuffer() null.
    LStringA() = default;
    // A buffer of capacity bytes holding ""; unallocated for 0.
    explicit LStringA(uint64_t capacity) : LStringBuffer<char>(capacity) {}
};
