#pragma once
// LDrawText: DrawTextW, with the text copied to an aligned buffer first on
// Windows versions before 6, whose DrawTextW misreads a text at an odd
// address. The result is DrawTextW's.
#include <cstdint>

#include "winplat/types.h"

int32_t LDrawText(HDC hdc, const WCHAR* text, int32_t count, RECT* rect, UINT format);
