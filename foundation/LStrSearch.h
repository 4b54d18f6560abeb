#pragma once
// Searching and reading inside NUL-terminated texts (none accepts null).
#include <cstdint>

#include "winplat/types.h"

// The first place in text where needle occurs, ASCII letters compared
// without regard to case (crt::toupper of each character), or null; null
// when needle is longer than text. An empty needle is found at the start.
const char* LStrFindNoCaseA(const char* text, const char* needle);
const WCHAR* LStrFindNoCaseW(const WCHAR* text, const WCHAR* needle);

// The first place in text where needle occurs, case-sensitive (wcsstr).
const WCHAR* LStrStrW(const WCHAR* text, const WCHAR* needle);

// The value of the leading hexadecimal digits (0-9, A-F, a-f), each taken as
// value * 16 + digit, stopping at the first other character; 0 when the text
// starts with none. Past 32 bits the value wraps.
uint32_t LHexToUInt(const char* text);
uint32_t LHexToUIntW(const WCHAR* text);
