#pragma once
// The bounded reader of DIBs from outside data: bitmap resources, BMP
// files, the images of icon files. Every size, count and offset is checked
// against the bytes there before a pixel is read.
#include <vector>

#include "gdi_dib_rows.h"
#include "winplat/types.h"

namespace winplat {
namespace picture {

// Outside images larger than this many pixels are refused.
constexpr long long kLargestPicture = 1ll << 24;

struct PackedDib {
    // A BITMAPINFOHEADER of 40 bytes (biClrUsed 0, biSizeImage the rows'
    // size), then the full colour table of 1 to 8 bits or the three masks
    // of BI_BITFIELDS: a BITMAPINFO that CreateDIBSection takes.
    std::vector<BYTE> info;
    const BYTE* bits = nullptr;  // the rows, within the caller's bytes
    gdi::DibRows rows;           // the layout of the rows, colours read
    const BYTE* mask = nullptr;  // an icon's AND mask rows, or null
    size_t maskStride = 0;
};

// Reads a packed DIB of size bytes: a header of 40 bytes or more
// (BITMAPINFOHEADER, V4, V5), the colour table or masks, and the rows at
// bitsOffset from data (0: right after the table). An icon's header counts
// the rows twice: its colour rows, then a 1-bit AND mask. Uncompressed
// 1, 4, 8, 16, 24 and 32 bits only. False for anything short, damaged or
// larger than kLargestPicture.
bool ReadPackedDib(const BYTE* data, size_t size, size_t bitsOffset, bool icon, PackedDib* dib);
// The pixels of a read DIB as 0xAARRGGBB, top row first (alpha only from
// 32 bits).
std::vector<DWORD> DibPixels(const PackedDib& dib);

}  // namespace picture
}  // namespace winplat
