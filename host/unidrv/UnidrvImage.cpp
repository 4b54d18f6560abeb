/*
 * Reads pixels of an UnidrvImage as 0x00RRGGBB colours. BitsOf and StrideOf give the row layout
 * that GetPixel indexes, and Scale widens a 16-bit channel to the 0..255 range.
 */
#include "host/unidrv/UnidrvImage.h"

namespace {

// Shifts the mask down to its lowest set bit and scales the channel so that its maximum maps to
// 255. For the red mask 0x7C00: shift 10, max 31, value 16 gives 16 * 255 / 31 = 131. A zero mask
// returns 0 and keeps the bit search from running forever.
ULONG Scale(ULONG value, ULONG mask)
{
    if (!mask)
        return 0;
    ULONG shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const ULONG max = mask >> shift;
    return ((value & mask) >> shift) * 255 / max;
}

}  // namespace

ULONG UnidrvImage::BitsOf(ULONG format)
{
    switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_16BPP: return 16;
    case BMF_24BPP: return 24;
    case BMF_32BPP: return 32;
    default: return 0;
    }
}

uint64_t UnidrvImage::StrideOf(LONG width, ULONG format)
{
    // Width times bits, rounded up to whole 32-bit words, in bytes: 3 pixels at 24 bpp give (72 +
    // 31) / 32 * 4 = 12. A negative width or an unknown format gives 0.
    return (uint64_t(width > 0 ? width : 0) * BitsOf(format) + 31) / 32 * 4;
}

ULONG UnidrvImage::GetPixel(LONG x, LONG y) const
{
    const BYTE* row = bits.data() + size_t(y) * size_t(stride);
    switch (format) {
    case BMF_1BPP:
    case BMF_4BPP:
    case BMF_8BPP: {
        const ULONG b = BitsOf(format);
        const size_t bit = size_t(x) * b;
        // Pixels are packed from the high bit down: at 4 bpp, x = 3 is bit 12, byte 1, shift 8 - 4
        // - 4 = 0, the low nibble. An index past the palette reads as black.
        const ULONG index = (row[bit / 8] >> (8 - b - bit % 8)) & ((1u << b) - 1);
        return index < palette.size() ? palette[index] & 0xFFFFFF : 0;
    }
    case BMF_16BPP: {
        // A 16-bit pixel is stored low byte first.
        const ULONG v = row[2 * x] | ULONG(row[2 * x + 1]) << 8;
        return Scale(v, masks[0]) << 16 | Scale(v, masks[1]) << 8 | Scale(v, masks[2]);
    }
    case BMF_24BPP: {
        const BYTE* p = row + 3 * size_t(x);
        // Bytes are stored blue, green, red; in the 32-bit case the fourth byte, alpha or unused,
        // is ignored.
        return ULONG(p[2]) << 16 | ULONG(p[1]) << 8 | p[0];
    }
    case BMF_32BPP: {
        const BYTE* p = row + 4 * size_t(x);
        return ULONG(p[2]) << 16 | ULONG(p[1]) << 8 | p[0];
    }
    default: return 0;
    }
}
