#include "pdf/PdfAppendGrowing.h"

void PdfAppendGrowing(LStringA& target, const char* text)
{
    const uint64_t needed = target.GetLength() + LStringA::GetTextLength(text) + 1;
    const uint64_t capacity = target.GetCapacity();
    // A failed doubling leaves the exact growth of Append to try.
    if (needed > capacity && capacity <= UINT64_MAX / 2)
        target.Reserve(needed > 2 * capacity ? needed : 2 * capacity);
    target.Append(text);
}
