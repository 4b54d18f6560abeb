#pragma once
// Reads the pixels of a bitmap surface of any uncompressed format and takes
// them through a colour translation to the destination's colour indices,
// for the engine's own drawing services. Indexed sources (up to 8 bits)
// are translated through a table made once; the others by the translation
// itself, or not at all when it is trivial or absent.
#include <vector>

#include "engine_objects.h"

namespace winplat {
namespace engine {

class SourcePixels
{
public:
    // False for a surface without bits or of a format without a pixel size,
    // a row step shorter than a row, or a translation that is neither the
    // engine's nor trivial nor a table.
    bool Init(const SURFOBJ& surface, XLATEOBJ* pxlo);

    // The raw value of pixel (x, y), which must lie in the surface.
    ULONG Raw(LONG x, LONG y) const
    {
        const BYTE* row = SurfaceRow(*surface_, y);
        switch (bits_) {
        case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
        case 8: return row[x];
        case 16: return row[2 * x] | (row[2 * x + 1] << 8);
        case 24: return row[3 * x] | (row[3 * x + 1] << 8) | (static_cast<ULONG>(row[3 * x + 2]) << 16);
        default: {
            const BYTE* p = row + 4 * static_cast<ptrdiff_t>(x);
            return p[0] | (p[1] << 8) | (static_cast<ULONG>(p[2]) << 16) | (static_cast<ULONG>(p[3]) << 24);
        }
        }
    }
    // A raw value in the destination's colour indices.
    ULONG Translate(ULONG raw) const
    {
        if (!table_.empty())
            return table_[raw];
        if (xlate_)
            return TranslateIndex(*xlate_, raw);
        if (foreign_)
            return raw < foreign_->cEntries ? foreign_->pulXlate[raw] : 0;
        return raw;
    }
    ULONG Bits() const { return bits_; }
    bool Contains(LONG x, LONG y) const
    {
        return x >= 0 && y >= 0 && x < surface_->sizlBitmap.cx && y < surface_->sizlBitmap.cy;
    }

private:
    const SURFOBJ* surface_ = nullptr;
    ULONG bits_ = 0;
    std::vector<ULONG> table_;
    const EngineXlate* xlate_ = nullptr;   // an engine translation that is not trivial
    const XLATEOBJ* foreign_ = nullptr;    // a driver's copy of a table
};

}  // namespace engine
}  // namespace winplat
