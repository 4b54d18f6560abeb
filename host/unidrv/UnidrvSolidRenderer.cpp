/*
 * Every call that fills comes down to FillWith with a rectangle and a raster operation. A BitBlt
 * without a source uses its target rectangle and ROP4. Paint uses the clip bounds, or the whole
 * band when there is no clip. FillPath and StrokeAndFillPath use the path's bounds, and TextOut
 * uses its opaque rectangle with R2_COPYPEN. FillWith needs a 24-bit band with bits, takes the
 * brush's solid colour, reads the clip as rectangles cut to the band, and writes each row of each
 * rectangle through UnidrvPixelWriter. The other calls draw nothing and return TRUE, so the engine
 * takes them as done.
 */
#include "host/unidrv/UnidrvSolidRenderer.h"

#include <cstring>

#include "host/unidrv/UnidrvClipArea.h"
#include "host/unidrv/UnidrvPixelWriter.h"
#include "winplat/engine.h"

namespace {

// An iSolidColor of all ones marks a brush with no solid colour, such as a pattern brush.
constexpr ULONG kNoSolidColour = 0xFFFFFFFFu;

// Fills area with the operation when the band is one this renderer draws
// on and the operation has the colour it needs; a path clip counts as its
// bounds.
void FillWith(SURFOBJ* pso, const RECTL& area, CLIPOBJ* pco, BRUSHOBJ* pbo, UnidrvRasterOp op)
{
    // An invalid operation, such as a ROP4 that reads the source, reaches here and draws nothing.
    if (!pso || pso->iBitmapFormat != BMF_24BPP || !pso->pvScan0 || !op.IsValid())
        return;
    ULONG colour = pbo ? pbo->iSolidColor : kNoSolidColour;
    // An operation that ignores the pen (R2_BLACK, R2_NOT) fills even without a colour; a pattern
    // brush with one that reads the pen is skipped, since patterns are never drawn here.
    if (op.ReadsPen() && colour == kNoSolidColour)
        return;
    UnidrvClipArea clip;
    bool failed = false;
    // If the clip reads as nothing to draw, or the read fails, the band is left untouched.
    if (!clip.Read(pco, pso->sizlBitmap.cx, pso->sizlBitmap.cy, area, false, &failed))
        return;
    UnidrvPixelWriter writer(op, colour);
    for (const RECTL& r : clip.GetRects()) {
        // Rows run from top up to but not including bottom; each row starts at pvScan0 plus y
        // times lDelta, so a negative lDelta (a bottom-up band) walks upward.
        for (LONG y = r.top; y < r.bottom; ++y)
            writer.WriteSpan(static_cast<BYTE*>(pso->pvScan0) + static_cast<LONG_PTR>(y) * pso->lDelta, r.left,
                             r.right);
    }
}

// The pixels whose centres lie inside a path's bounds.
RECTL PathArea(PATHOBJ* ppo)
{
    RECTFX bounds{};
    PATHOBJ_vGetBounds(ppo, &bounds);
    // Path bounds are 28.4 fixed point, 16 units to a pixel, and pixel i's centre is at 16i + 8,
    // so adding 7 and shifting by 4 keeps pixels whose centres lie inside. For example, xLeft 40
    // and xRight 72 (2.5 and 4.5 pixels) give 2 and 4, which covers pixels 2 and 3.
    return RECTL{(bounds.xLeft + 7) >> 4, (bounds.yTop + 7) >> 4, (bounds.xRight + 7) >> 4,
                 (bounds.yBottom + 7) >> 4};
}

}  // namespace

void UnidrvSolidRenderer::EraseBand(SURFOBJ* band)
{
    // Bytes of 0xFF make every 24-bit pixel white; cjBits covers the whole band.
    if (band && band->pvBits)
        memset(band->pvBits, 0xFF, band->cjBits);
}

BOOL UnidrvSolidRenderer::BitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                 XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask,
                                 BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4)
{
    // The mask, the source translation and the brush origin play no part in the fill.
    if (prclTrg && !psoSrc)
        FillWith(psoTrg, *prclTrg, pco, pbo, UnidrvRasterOp::FromRop4(rop4));
    return TRUE;
}

BOOL UnidrvSolidRenderer::CopyBits(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) { return TRUE; }

BOOL UnidrvSolidRenderer::Paint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix)
{
    // The fill area is the clip's bounds; FillWith then cuts it to the clip's rectangles.
    if (pso)
        FillWith(pso, pco ? pco->rclBounds : RECTL{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy}, pco, pbo,
                 UnidrvRasterOp::FromMix(mix));
    return TRUE;
}

BOOL UnidrvSolidRenderer::FillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                                   MIX mix, FLONG flOptions)
{
    // The whole bounding rectangle is filled, not the path's shape.
    if (ppo)
        FillWith(pso, PathArea(ppo), pco, pbo, UnidrvRasterOp::FromMix(mix));
    return TRUE;
}

BOOL UnidrvSolidRenderer::StrokePath(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*, MIX)
{
    return TRUE;
}

BOOL UnidrvSolidRenderer::StrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                            BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                            POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions)
{
    // Only the fill is drawn; the stroke brush and line attributes are not used.
    if (ppo)
        FillWith(pso, PathArea(ppo), pco, pboFill, UnidrvRasterOp::FromMix(mixFill));
    return TRUE;
}

BOOL UnidrvSolidRenderer::LineTo(SURFOBJ*, CLIPOBJ*, BRUSHOBJ*, LONG, LONG, LONG, LONG, RECTL*, MIX) { return TRUE; }

BOOL UnidrvSolidRenderer::TextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                                  RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                                  MIX mix)
{
    // The opaque rectangle is always copied with the opaque brush, whatever the text's mix.
    if (prclOpaque)
        FillWith(pso, *prclOpaque, pco, pboOpaque, UnidrvRasterOp::FromMix(R2_COPYPEN));
    return TRUE;
}

BOOL UnidrvSolidRenderer::StretchBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*,
                                     RECTL*, RECTL*, POINTL*, ULONG)
{
    return TRUE;
}

BOOL UnidrvSolidRenderer::StretchBltROP(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*,
                                        POINTL*, RECTL*, RECTL*, POINTL*, ULONG, BRUSHOBJ*, ROP4)
{
    return TRUE;
}

BOOL UnidrvSolidRenderer::PlgBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*,
                                 POINTFIX*, RECTL*, POINTL*, ULONG)
{
    return TRUE;
}

BOOL UnidrvSolidRenderer::AlphaBlend(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, RECTL*, BLENDOBJ*)
{
    return TRUE;
}

BOOL UnidrvSolidRenderer::GradientFill(SURFOBJ*, CLIPOBJ*, XLATEOBJ*, TRIVERTEX*, ULONG, PVOID, ULONG, RECTL*,
                                       POINTL*, ULONG)
{
    return TRUE;
}

BOOL UnidrvSolidRenderer::TransparentBlt(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, RECTL*, ULONG, ULONG)
{
    return TRUE;
}
