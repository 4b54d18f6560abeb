// EngAlphaBlend onto 24- and 32-bit BGR surfaces from sources of any
// uncompressed format, taken through their colour translation.
#include <algorithm>
#include <cstring>
#include <vector>

#include "alpha_blend_pixel.h"
#include "engine_objects.h"
#include "engine_source_pixels.h"
#include "winplat/engine.h"

namespace winplat {
namespace engine {
namespace {

using Pixel = winplat::BlendSource;

// The rectangles of the clip, each cut to area. An engine clip of several
// rectangles gives its own; any other clip, or one the engine did not make
// (a driver's copy of the public fields), is read through its public fields.
std::vector<RECTL> VisibleRects(const CLIPOBJ* pco, const RECTL& area)
{
    std::vector<RECTL> rects;
    EngineClip* clip = Find<EngineClip>(pco);
    if (clip && clip->pub.iDComplexity == DC_COMPLEX && clip->pub.iMode == TC_RECTANGLES) {
        for (const RECTL& r : clip->rects)
            rects.push_back(IntersectRects(r, area));
    } else if (!pco || pco->iDComplexity == DC_TRIVIAL) {
        rects.push_back(area);
    } else {
        rects.push_back(IntersectRects(pco->rclBounds, area));
    }
    return rects;
}

}  // namespace
}  // namespace engine
}  // namespace winplat

BOOL EngAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest, RECTL* prclSrc,
                   BLENDOBJ* pBlendObj)
{
    using namespace winplat::engine;
    EngineSurface* dest = Find<EngineSurface>(psoDest);
    EngineSurface* source = Find<EngineSurface>(psoSrc);
    if (!dest || !source || !prclDest || !prclSrc || !pBlendObj)
        return FALSE;
    const BLENDFUNCTION blend = pBlendObj->BlendFunction;
    const ULONG dest_bpp = BitsPerPixel(dest->pub.iBitmapFormat);
    const ULONG source_bpp = BitsPerPixel(source->pub.iBitmapFormat);
    const bool per_pixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    SourcePixels pixels;
    if (blend.BlendOp != AC_SRC_OVER || (dest_bpp != 24 && dest_bpp != 32) || (per_pixel && source_bpp != 32) ||
        !pixels.Init(source->pub, pxlo))
        return FALSE;
    const RECTL rd = *prclDest;
    const RECTL rs = *prclSrc;
    const SIZEL source_size = source->pub.sizlBitmap;
    if (IsEmptyRect(rd) || IsEmptyRect(rs) || rs.left < 0 || rs.top < 0 || rs.right > source_size.cx ||
        rs.bottom > source_size.cy)
        return FALSE;

    // In 64 bits: a destination rectangle may span more than a LONG holds.
    const LONGLONG source_width = rs.right - rs.left, source_height = rs.bottom - rs.top;
    const LONGLONG dest_width = static_cast<LONGLONG>(rd.right) - rd.left;
    const LONGLONG dest_height = static_cast<LONGLONG>(rd.bottom) - rd.top;
    const size_t dest_pixel_bytes = dest_bpp / 8;
    // Blending a surface onto itself reads from a copy of the source
    // rectangle, already translated.
    std::vector<ULONG> copy;
    if (source == dest) {
        copy.resize(static_cast<size_t>(source_width * source_height));
        for (LONG y = 0; y < source_height; ++y)
            for (LONG x = 0; x < source_width; ++x)
                copy[static_cast<size_t>(y * source_width + x)] = pixels.Raw(rs.left + x, rs.top + y);
    }
    auto source_pixel = [&](LONG x, LONG y) {
        const ULONG raw = copy.empty() ? pixels.Raw(x, y)
                                       : copy[static_cast<size_t>((y - rs.top) * source_width + (x - rs.left))];
        const ULONG colour = pixels.Translate(raw);
        const int alpha = source_bpp == 32 ? static_cast<int>(raw >> 24) : 255;
        return Pixel{static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                     static_cast<int>((colour >> 16) & 0xFF), alpha};
    };

    const RECTL area = IntersectRects(rd, RECTL{0, 0, dest->pub.sizlBitmap.cx, dest->pub.sizlBitmap.cy});
    for (const RECTL& r : VisibleRects(pco, area)) {
        for (LONG y = r.top; y < r.bottom; ++y) {
            // The source pixel under the centre of the destination pixel.
            LONG sy = rs.top + static_cast<LONG>((2 * (static_cast<LONGLONG>(y) - rd.top) + 1) * source_height /
                                                 (2 * dest_height));
            BYTE* row = SurfaceRow(dest->pub, y);
            for (LONG x = r.left; x < r.right; ++x) {
                LONG sx = rs.left + static_cast<LONG>((2 * (static_cast<LONGLONG>(x) - rd.left) + 1) * source_width /
                                                      (2 * dest_width));
                winplat::BlendPixel(source_pixel(sx, sy), row + x * dest_pixel_bytes, dest_bpp == 32, blend.SourceConstantAlpha,
                      per_pixel);
            }
        }
    }
    return TRUE;
}
