#pragma once
// A source bitmap of a raster call as Unidrv reads it: any uncompressed
// format of 1 to 32 bits, its pixels taken through the call's XLATEOBJ to
// the band's colour indices (PAL_BGR: blue in the low byte). Indexed
// sources (up to 8 bits) are translated through a table made once per call
// with XLATEOBJ_iXlate; deeper ones through the translation's bit fields
// (XLATEOBJ_cGetPalette with XO_SRCBITFIELDS) or its table, or as they are
// when it is trivial or absent. Every read is bounded by the surface.
#include <vector>

#include "winplat/ddi.h"

class UnidrvSourcePixels
{
public:
    // False for a surface without bits, of a format without a pixel size,
    // with a row step shorter than its rows, or a translation that is none
    // of the above.
    bool Init(const SURFOBJ* surface, XLATEOBJ* pxlo);

    bool Contains(LONG x, LONG y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    LONG Width() const { return width_; }
    LONG Height() const { return height_; }

    // The raw value of pixel (x, y) inside the surface: its bits as the
    // format lays them out (a 24-bit pixel's bytes as blue | green << 8 |
    // red << 16, 16 and 32 bits little-endian).
    ULONG Raw(LONG x, LONG y) const
    {
        const BYTE* row = scan0_ + static_cast<LONG_PTR>(y) * delta_;
        switch (bits_) {
        case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
        case 8: return row[x];
        case 16: return row[2 * x] | (row[2 * x + 1] << 8);
        case 24: {
            const BYTE* p = row + 3 * static_cast<LONG_PTR>(x);
            return p[0] | (p[1] << 8) | (static_cast<ULONG>(p[2]) << 16);
        }
        default: {
            const BYTE* p = row + 4 * static_cast<LONG_PTR>(x);
            return p[0] | (p[1] << 8) | (static_cast<ULONG>(p[2]) << 16) | (static_cast<ULONG>(p[3]) << 24);
        }
        }
    }
    // A raw value as a band colour index (24 bits).
    ULONG Translate(ULONG raw) const;
    ULONG At(LONG x, LONG y) const { return Translate(Raw(x, y)); }

    // Whether pixels are 24-bit BGR taken as they are (rows can be copied).
    bool IsPlainBgr() const { return bits_ == 24 && kind_ == Kind::AsIs; }
    ULONG Bits() const { return bits_; }
    const BYTE* Row(LONG y) const { return scan0_ + static_cast<LONG_PTR>(y) * delta_; }

private:
    enum class Kind { AsIs, Table, Fields };
    struct Field {
        int shift = 0;
        int width = 0;
    };
    static Field FieldOf(ULONG mask);
    static ULONG Widen(ULONG value, const Field& field);

    const BYTE* scan0_ = nullptr;
    LONG_PTR delta_ = 0;
    LONG width_ = 0;
    LONG height_ = 0;
    ULONG bits_ = 0;
    Kind kind_ = Kind::AsIs;
    std::vector<ULONG> table_;
    Field fields_[3];  // red, green, blue
};
