// CopyFirstLine: the first line of a text, bounded by the caller's buffer.
#include "pdf/CopyFirstLine.h"

namespace {

// Only CR and LF end a line; other separators stay inside it.
bool IsBreak(WCHAR c) { return c == u'\r' || c == u'\n'; }

}  // namespace

// src must not be null and must be terminated.
uint64_t GetFirstLineLength(const WCHAR* src)
{
    uint64_t length = 0;
    while (src[length] && !IsBreak(src[length]))
        ++length;
    return length;
}

const WCHAR* CopyFirstLine(const WCHAR* src, WCHAR* dst, uint64_t dstCount)
{
    uint64_t length = GetFirstLineLength(src);
    if (dstCount > 0) {
        // The copy is min(length, dstCount - 1): for length 10 and dstCount 4, three characters
        // and a terminator are written.
        uint64_t kept = length < dstCount - 1 ? length : dstCount - 1;
        for (uint64_t i = 0; i < kept; ++i)
            dst[i] = src[i];
        dst[kept] = 0;
    }
    const WCHAR* rest = src + length;
    // CR LF is consumed as one break. For "a\n\rb", only the LF is taken, so the next call sees an
    // empty line.
    if (*rest == u'\r') {
        ++rest;
        if (*rest == u'\n')
            ++rest;
    } else if (*rest == u'\n') {
        ++rest;
    }
    return rest;
}
