#pragma once
// CopyFirstLine: the first line of a text, up to its first CR or LF.
#include <cstdint>

#include "winplat/types.h"

// Characters of src before its first CR, LF or terminator.
uint64_t GetFirstLineLength(const WCHAR* src);
// dst = the first line of src, cut to dstCount - 1 characters and always
// terminated (nothing is written for a dstCount of 0). Returns the position
// after the line's break: after both characters of a CR LF pair, at the
// terminator for the last line. Size dst with GetFirstLineLength + 1 to
// keep the whole line.
const WCHAR* CopyFirstLine(const WCHAR* src, WCHAR* dst, uint64_t dstCount);
