/*
 * Realize reads the pattern through UnidrvSourcePixels, which translates every pixel to a band
 * colour, then asks the engine for one block sized for the header plus every pixel and fills it
 * row by row, row 0 first. Of hands that block back only for a brush with no device solid colour,
 * and only when the block carries the signature and a positive size. UnidrvBrushPixels::Init tries
 * three sources in order: the device solid colour, the realised pattern, then the logical RGB
 * colour.
 */
#include "host/unidrv/UnidrvRealizedBrush.h"

#include <cstddef>

#include "host/unidrv/UnidrvSourcePixels.h"
#include "winplat/engine.h"

namespace {

constexpr ULONG kNoSolidColour = 0xFFFFFFFFu;

}  // namespace

BOOL UnidrvRealizedBrush::Realize(BRUSHOBJ* pbo, SURFOBJ* psoPattern, XLATEOBJ* pxlo, ULONG iHatch)
{
    UnidrvSourcePixels source;
    if (!pbo || !source.Init(psoPattern, pxlo))
        return FALSE;
    // Worked in 64 bits so width times height cannot wrap before the limit check; 2048 by 512 is
    // exactly kMaxPixels and passes.
    const ULONGLONG count = static_cast<ULONGLONG>(source.Width()) * static_cast<ULONGLONG>(source.Height());
    if (count > kMaxPixels)
        return FALSE;
    // offsetof stops at the pixel array, so the block holds the header and exactly count pixels;
    // at kMaxPixels that is about 4 MiB, which fits the ULONG size.
    const ULONGLONG bytes = offsetof(UnidrvRealizedBrush, pixels) + count * sizeof(ULONG);
    UnidrvRealizedBrush* brush = static_cast<UnidrvRealizedBrush*>(BRUSHOBJ_pvAllocRbrush(pbo, static_cast<ULONG>(bytes)));
    if (!brush)
        return FALSE;
    brush->signature = kSignature;
    brush->width = source.Width();
    brush->height = source.Height();
    brush->hatch = iHatch;
    ULONG* pixel = brush->pixels;
    for (LONG y = 0; y < source.Height(); ++y)
        for (LONG x = 0; x < source.Width(); ++x)
            *pixel++ = source.At(x, y);
    return TRUE;
}

const UnidrvRealizedBrush* UnidrvRealizedBrush::Of(BRUSHOBJ* pbo)
{
    // A brush with a device solid colour has no realisation to look up.
    if (!pbo || pbo->iSolidColor != kNoSolidColour)
        return nullptr;
    const UnidrvRealizedBrush* brush = static_cast<const UnidrvRealizedBrush*>(BRUSHOBJ_pvGetRbrush(pbo));
    // A block that Realize did not fill, or one with no pixels, is treated as no realisation.
    return brush && brush->signature == kSignature && brush->width > 0 && brush->height > 0 ? brush : nullptr;
}

bool UnidrvBrushPixels::Init(BRUSHOBJ* pbo, const POINTL* origin)
{
    pattern_ = nullptr;
    // The origin is set before the null check, so At has a defined origin even after a failed
    // Init.
    origin_ = origin ? *origin : POINTL{0, 0};
    if (!pbo)
        return false;
    if (pbo->iSolidColor != kNoSolidColour) {
        colour_ = pbo->iSolidColor & 0xFFFFFF;
        return true;
    }
    if ((pattern_ = UnidrvRealizedBrush::Of(pbo)) != nullptr)
        return true;
    // A brush without a device colour may still carry a logical RGB one.
    const ULONG rgb = BRUSHOBJ_ulGetBrushColor(pbo);
    if (rgb == kNoSolidColour)
        return false;
    // The logical colour keeps red in its low byte; swapping the outer bytes gives the band's
    // blue-low order, e.g. 0x00332211 becomes 0x00112233.
    colour_ = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return true;
}
