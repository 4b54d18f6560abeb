/*
 * Prepares a source surface for pixel reads: Init checks the surface's bits and row step, then
 * picks how Translate maps raw values, through a table built once for formats up to 8 bits, or per
 * pixel through an engine translation or a driver's table.
 */
#include "engine_source_pixels.h"

#include "winplat/engine.h"

namespace winplat {
namespace engine {

bool SourcePixels::Init(const SURFOBJ& surface, XLATEOBJ* pxlo)
{
    surface_ = &surface;
    bits_ = BitsPerPixel(surface.iBitmapFormat);
    table_.clear();
    xlate_ = nullptr;
    foreign_ = nullptr;
    const LONGLONG step = surface.lDelta < 0 ? -static_cast<LONGLONG>(surface.lDelta) : surface.lDelta;
    // For example a 10-pixel-wide 4bpp surface needs a row step of at least (40 + 7) / 8 = 5
    // bytes, whichever direction lDelta runs.
    if (bits_ == 0 || !surface.pvScan0 || surface.sizlBitmap.cx <= 0 || surface.sizlBitmap.cy <= 0 ||
        step < (static_cast<LONGLONG>(surface.sizlBitmap.cx) * bits_ + 7) / 8)
        return false;
    if (!pxlo || (pxlo->flXlate & XO_TRIVIAL))
        return true;
    const EngineXlate* own = Find<EngineXlate>(pxlo);
    if (!own && !((pxlo->flXlate & XO_TABLE) && pxlo->pulXlate))
        return false;
    if (bits_ <= 8) {
        table_.resize(size_t(1) << bits_);
        for (ULONG i = 0; i < table_.size(); ++i)
            table_[i] = own ? TranslateIndex(*own, i)
                            : (i < pxlo->cEntries ? pxlo->pulXlate[i] : 0);
        return true;
    }
    if (own)
        xlate_ = own;
    else
        foreign_ = pxlo;
    return true;
}

}  // namespace engine
}  // namespace winplat
