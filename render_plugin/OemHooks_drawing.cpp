// The drawing hooks.
#include "render_plugin/OemHooks.h"
#include "render_plugin/OemUnidrvCall.h"

BOOL OemAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest, RECTL* prclSrc,
                   BLENDOBJ* pBlendObj)
{
    return OemCallUnidrv<INDEX_DrvAlphaBlend>(OemPdev::FromSurface(psoDest), psoDest, psoSrc, pco, pxlo, prclDest,
                                              prclSrc, pBlendObj);
}

BOOL OemBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
               POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4)
{
    return OemCallUnidrv<INDEX_DrvBitBlt>(OemPdev::FromSurface(psoTrg), psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg,
                                          pptlSrc, pptlMask, pbo, pptlBrush, rop4);
}

BOOL OemCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest, POINTL* pptlSrc)
{
    return OemCallUnidrv<INDEX_DrvCopyBits>(OemPdev::FromSurface(psoDest), psoDest, psoSrc, pco, pxlo, prclDest,
                                            pptlSrc);
}

ULONG OemDitherColor(DHPDEV dhpdev, ULONG iMode, ULONG rgb, ULONG* pul)
{
    return OemCallUnidrv<INDEX_DrvDitherColor>(OemPdev::FromDhpdev(dhpdev), dhpdev, iMode, rgb, pul);
}

BOOL OemFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                 FLONG flOptions)
{
    return OemCallUnidrv<INDEX_DrvFillPath>(OemPdev::FromSurface(pso), pso, ppo, pco, pbo, pptlBrushOrg, mix,
                                            flOptions);
}

BOOL OemGradientFill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex, ULONG nVertex, PVOID pMesh,
                     ULONG nMesh, RECTL* prclExtents, POINTL* pptlDitherOrg, ULONG ulMode)
{
    return OemCallUnidrv<INDEX_DrvGradientFill>(OemPdev::FromSurface(psoDest), psoDest, pco, pxlo, pVertex, nVertex,
                                                pMesh, nMesh, prclExtents, pptlDitherOrg, ulMode);
}

BOOL OemLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2, RECTL* prclBounds,
               MIX mix)
{
    return OemCallUnidrv<INDEX_DrvLineTo>(OemPdev::FromSurface(pso), pso, pco, pbo, x1, y1, x2, y2, prclBounds,
                                          mix);
}

BOOL OemPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix)
{
    return OemCallUnidrv<INDEX_DrvPaint>(OemPdev::FromSurface(pso), pso, pco, pbo, pptlBrushOrg, mix);
}

BOOL OemPlgBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco, XLATEOBJ* pxlo,
               COLORADJUSTMENT* pca, POINTL* pptlBrushOrg, POINTFIX* pptfx, RECTL* prcl, POINTL* pptl, ULONG iMode)
{
    return OemCallUnidrv<INDEX_DrvPlgBlt>(OemPdev::FromSurface(psoTrg), psoTrg, psoSrc, psoMsk, pco, pxlo, pca,
                                          pptlBrushOrg, pptfx, prcl, pptl, iMode);
}

// The brush is realised for the target surface, the second argument.
BOOL OemRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo,
                     ULONG iHatch)
{
    return OemCallUnidrv<INDEX_DrvRealizeBrush>(OemPdev::FromSurface(psoTarget), pbo, psoTarget, psoPattern,
                                                psoMask, pxlo, iHatch);
}

BOOL OemStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                   COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                   ULONG iMode)
{
    return OemCallUnidrv<INDEX_DrvStretchBlt>(OemPdev::FromSurface(psoDest), psoDest, psoSrc, psoMask, pco, pxlo,
                                              pca, pptlHTOrg, prclDest, prclSrc, pptlMask, iMode);
}

BOOL OemStretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                      COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                      ULONG iMode, BRUSHOBJ* pbo, ROP4 rop4)
{
    return OemCallUnidrv<INDEX_DrvStretchBltROP>(OemPdev::FromSurface(psoDest), psoDest, psoSrc, psoMask, pco, pxlo,
                                                 pca, pptlHTOrg, prclDest, prclSrc, pptlMask, iMode, pbo, rop4);
}

BOOL OemStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                          LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                          FLONG flOptions)
{
    return OemCallUnidrv<INDEX_DrvStrokeAndFillPath>(OemPdev::FromSurface(pso), pso, ppo, pco, pxo, pboStroke,
                                                     plineattrs, pboFill, pptlBrushOrg, mixFill, flOptions);
}

BOOL OemStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                   LINEATTRS* plineattrs, MIX mix)
{
    return OemCallUnidrv<INDEX_DrvStrokePath>(OemPdev::FromSurface(pso), pso, ppo, pco, pxo, pbo, pptlBrushOrg,
                                              plineattrs, mix);
}

BOOL OemTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix)
{
    return OemCallUnidrv<INDEX_DrvTextOut>(OemPdev::FromSurface(pso), pso, pstro, pfo, pco, prclExtra, prclOpaque,
                                           pboFore, pboOpaque, pptlOrg, mix);
}

BOOL OemTransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                       RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved)
{
    return OemCallUnidrv<INDEX_DrvTransparentBlt>(OemPdev::FromSurface(psoDst), psoDst, psoSrc, pco, pxlo, prclDst,
                                                  prclSrc, iTransColor, ulReserved);
}
