#pragma once
// The pixel rows of a DIB as its BITMAPINFO describes them: every bit count
// GDI transfers (1, 4 and 8 through a colour table, 16 and 32 through
// channel masks, 24), rows padded to 4 bytes, bottom-up unless the height
// is negative. Pixels are read into and written from GDI's own 0xAARRGGBB.
#include <cstddef>
#include <vector>

#include "winplat/gdi.h"

namespace winplat {
namespace gdi {

struct DibRows {
    LONG width = 0;
    LONG height = 0;  // rows, always positive
    bool topDown = false;
    WORD bits = 0;
    DWORD compression = BI_RGB;
    DWORD masks[3] = {0, 0, 0};  // 16 and 32 bits: red, green, blue
    std::vector<DWORD> colours;  // 1 to 8 bits: 0x00RRGGBB, 2^bits entries
    size_t stride = 0;
};

// The rows info describes: its header (BITMAPINFOHEADER, or a V4 or V5
// header whose masks it takes) and, for 1 to 8 bits, when withColours, its
// colour table (clrUsed entries, or 2^bits; the rest black). False for
// another compression, bit count or impossible size.
bool ReadDibRows(const BITMAPINFO* info, bool withColours, DibRows* rows);
// The pixel x of a row in GDI's 0xAARRGGBB (alpha only from 32 bits).
DWORD ReadDibPixel(const DibRows& rows, const BYTE* row, LONG x);
// Writes a pixel; for 1 to 8 bits the nearest colour of the table.
void WriteDibPixel(const DibRows& rows, BYTE* row, LONG x, DWORD pixel);
// The index of the table's colour nearest to pixel.
DWORD NearestColour(const std::vector<DWORD>& colours, DWORD pixel);
// The colour table GetDIBits hands out for a bitmap without one of its own:
// black and white at 1 bit, the 16 standard colours at 4, at 8 bits a
// 6 x 6 x 6 colour cube followed by 40 grays.
std::vector<DWORD> DefaultColours(WORD bits);

}  // namespace gdi
}  // namespace winplat
