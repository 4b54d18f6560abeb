#pragma once
// LFixedStringWriter: the formatting engines' sink over a caller's buffer of
// capacity UTF-16 units. It keeps at most capacity - 1 units and drops the
// rest; Finish stores the NUL after them. With capacity 0 nothing at all is
// written, not even the NUL.
#include <cstdint>

#include "winplat/types.h"

class LFixedStringWriter
{
public:
    LFixedStringWriter(WCHAR* buffer, uint64_t capacity)
        : buffer_(capacity > 0 ? buffer : nullptr), limit_(capacity > 0 ? capacity - 1 : 0)
    {
    }

    void Put(WCHAR unit)
    {
        if (length_ < limit_)
            buffer_[length_++] = unit;
    }
    void PutRun(const WCHAR* units, uint64_t count);
    // A NUL-terminated text.
    void PutText(const WCHAR* text);

    // The units kept so far.
    uint64_t GetCount() const { return length_; }

    // Stores the NUL after the text; writing may go on afterwards.
    void Finish()
    {
        if (buffer_)
            buffer_[length_] = 0;
    }

private:
    WCHAR* buffer_;
    uint64_t length_ = 0;
    uint64_t limit_;
};
