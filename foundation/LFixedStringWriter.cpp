/*
 * Bulk and text puts for the fixed-buffer sink. Both stop at limit_ and drop the rest without any
 * error, and neither stores the NUL.
 */
#include "foundation/LFixedStringWriter.h"

#include <cstring>

void LFixedStringWriter::PutRun(const WCHAR* units, uint64_t count)
{
    uint64_t room = limit_ - length_;
    if (count > room)
        count = room;
    if (count > 0)
        memcpy(buffer_ + length_, units, count * sizeof(WCHAR));
    length_ += count;
}

void LFixedStringWriter::PutText(const WCHAR* text)
{
    for (; *text && length_ < limit_; ++text)
        buffer_[length_++] = *text;
}
