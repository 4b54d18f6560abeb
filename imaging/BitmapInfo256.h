#pragma once
// BitmapInfo256: a BITMAPINFOHEADER of 40 bytes with room for a full
// 256-entry colour table (or three channel masks) after it, for GetDIBits,
// which may write either past the header.
#include "winplat/gdi.h"

struct BitmapInfo256 {
    BITMAPINFOHEADER header = {sizeof(BITMAPINFOHEADER)};
    RGBQUAD colours[256] = {};

    BITMAPINFO* Get() { return reinterpret_cast<BITMAPINFO*>(this); }
};
static_assert(sizeof(BitmapInfo256) == 40 + 256 * 4, "a header and a full colour table");
