// Unidrv's own drawing functions: each marks the band drawn and renders
// through the device's band renderer.
#include "host/unidrv/UnidrvArgWords.h"
#include "host/unidrv/UnidrvDdi.h"
#include "host/unidrv/UnidrvDescribe.h"
#include "host/unidrv/UnidrvDevice.h"
#include "host/unidrv/UnidrvRealizedBrush.h"

namespace {

// DrvDitherColor's answer that GDI should use the nearest solid colour.
constexpr ULONG kDitherSolid = 0;

// Formats a ROP or mix code as at least four hex digits after its label. For example,
// DescribeRop("rop4", 0x1234) gives rop4=1234 and DescribeRop("mix", 0x2A) gives mix=002A; wider
// values print more digits.
std::string DescribeRop(const char* name, ULONG value) { return UnidrvFormat("%s=%04X", name, value); }

}  // namespace

// Shared path for every drawing call that renders. P is taken from the renderer member's signature
// and A from the arguments given, which are passed to that member unchanged and so must convert to
// P. Callers build the detail string before Render runs, so it is formatted even when the surface
// has no device.
template <typename... P, typename... A>
BOOL UnidrvDdi::Render(SURFOBJ* target, ULONG index, const std::string& detail,
                       BOOL (UnidrvBandRenderer::*render)(P...), A... args)
{
    UnidrvDevice* device = UnidrvDevice::FromSurface(target);
    // A surface with no UnidrvDevice fails with FALSE and leaves no log entry and no band mark.
    if (!device)
        return FALSE;
    size_t entry = Enter(device, index, detail, UnidrvArgWords(args...));
    // The band is marked drawn before rendering and regardless of the renderer's result, so a band
    // is marked even when the renderer then fails.
    device->MarkBandDrawn();
    // The renderer is the device's own, reached through a member-function pointer so one template
    // serves every drawing call.
    BOOL result = (device->GetRenderer().*render)(args...);
    Leave(device, entry, result);
    return result;
}

BOOL UnidrvDdi::AlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                           RECTL* prclSrc, BLENDOBJ* pBlendObj)
{
    // The device is looked up from the destination surface, not the source.
    return Render(psoDest, INDEX_DrvAlphaBlend,
                  "dest=" + UnidrvDescribeRect(prclDest) + " src=" + UnidrvDescribeRect(prclSrc) +
                      " clip=" + UnidrvDescribeClip(pco),
                  &UnidrvBandRenderer::AlphaBlend, psoDest, psoSrc, pco, pxlo, prclDest, prclSrc, pBlendObj);
}

BOOL UnidrvDdi::BitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
                       POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4)
{
    // The trailing " source" appears only when a source surface is given, so blits with and
    // without a source can be told apart in the log.
    return Render(psoTrg, INDEX_DrvBitBlt,
                  "trg=" + UnidrvDescribeRect(prclTrg) + " clip=" + UnidrvDescribeClip(pco) + " brush=" +
                      UnidrvDescribeBrush(pbo) + " " + DescribeRop("rop4", rop4) + (psoSrc ? " source" : ""),
                  &UnidrvBandRenderer::BitBlt, psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo,
                  pptlBrush, rop4);
}

BOOL UnidrvDdi::CopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                         POINTL* pptlSrc)
{
    return Render(psoDest, INDEX_DrvCopyBits,
                  "dest=" + UnidrvDescribeRect(prclDest) + " clip=" + UnidrvDescribeClip(pco),
                  &UnidrvBandRenderer::CopyBits, psoDest, psoSrc, pco, pxlo, prclDest, pptlSrc);
}

// Not routed through Render, so it marks no band. It never writes pul and answers kDitherSolid
// both for an unknown dhpdev and after logging. rgb prints as six hex digits, so 0x1234 shows as
// rgb=001234.
ULONG UnidrvDdi::DitherColor(DHPDEV dhpdev, ULONG iMode, ULONG rgb, ULONG* pul)
{
    UnidrvDevice* device = UnidrvDevice::FromDhpdev(dhpdev);
    if (!device)
        return kDitherSolid;
    size_t entry = Enter(device, INDEX_DrvDitherColor, UnidrvFormat("mode=%u rgb=%06X", iMode, rgb),
                         UnidrvArgWords(dhpdev, iMode, rgb, pul));
    Leave(device, entry, kDitherSolid);
    return kDitherSolid;
}

BOOL UnidrvDdi::FillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                         FLONG flOptions)
{
    // flOptions is logged in decimal as the fill value after the mix.
    return Render(pso, INDEX_DrvFillPath,
                  "path=" + UnidrvDescribePath(ppo) + " clip=" + UnidrvDescribeClip(pco) + " brush=" +
                      UnidrvDescribeBrush(pbo) + " " + DescribeRop("mix", mix) + UnidrvFormat(" fill=%u", flOptions),
                  &UnidrvBandRenderer::FillPath, pso, ppo, pco, pbo, pptlBrushOrg, mix, flOptions);
}

BOOL UnidrvDdi::GradientFill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex, ULONG nVertex,
                             PVOID pMesh, ULONG nMesh, RECTL* prclExtents, POINTL* pptlDitherOrg, ULONG ulMode)
{
    // Vertex and mesh counts are logged as given; the vertex and mesh arrays themselves go only to
    // the renderer.
    return Render(psoDest, INDEX_DrvGradientFill,
                  "extents=" + UnidrvDescribeRect(prclExtents) + " clip=" + UnidrvDescribeClip(pco) +
                      UnidrvFormat(" vertices=%u mesh=%u mode=%u", nVertex, nMesh, ulMode),
                  &UnidrvBandRenderer::GradientFill, psoDest, pco, pxlo, pVertex, nVertex, pMesh, nMesh, prclExtents,
                  pptlDitherOrg, ulMode);
}

BOOL UnidrvDdi::LineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2, RECTL* prclBounds,
                       MIX mix)
{
    // Endpoints are logged as given; for example, x1=0, y1=0, x2=10, y2=20 gives from=0,0
    // to=10,20.
    return Render(pso, INDEX_DrvLineTo,
                  UnidrvFormat("from=%d,%d to=%d,%d", x1, y1, x2, y2) + " bounds=" + UnidrvDescribeRect(prclBounds) +
                      " clip=" + UnidrvDescribeClip(pco) + " brush=" + UnidrvDescribeBrush(pbo) + " " +
                      DescribeRop("mix", mix),
                  &UnidrvBandRenderer::LineTo, pso, pco, pbo, x1, y1, x2, y2, prclBounds, mix);
}

BOOL UnidrvDdi::Paint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix)
{
    // Paint has no target rectangle, so only clip, brush and mix describe it.
    return Render(
        pso, INDEX_DrvPaint,
        "clip=" + UnidrvDescribeClip(pco) + " brush=" + UnidrvDescribeBrush(pbo) + " " + DescribeRop("mix", mix),
        &UnidrvBandRenderer::Paint, pso, pco, pbo, pptlBrushOrg, mix);
}

BOOL UnidrvDdi::PlgBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco, XLATEOBJ* pxlo,
                       COLORADJUSTMENT* pca, POINTL* pptlBrushOrg, POINTFIX* pptfx, RECTL* prcl, POINTL* pptl,
                       ULONG iMode)
{
    // prcl is labelled src in the log; the parallelogram points pptfx are passed to the renderer
    // but not described.
    return Render(
        psoTrg, INDEX_DrvPlgBlt,
        "src=" + UnidrvDescribeRect(prcl) + " clip=" + UnidrvDescribeClip(pco) + UnidrvFormat(" mode=%u", iMode),
        &UnidrvBandRenderer::PlgBlt, psoTrg, psoSrc, psoMsk, pco, pxlo, pca, pptlBrushOrg, pptfx, prcl, pptl, iMode);
}

BOOL UnidrvDdi::RealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo,
                             ULONG iHatch)
{
    // This also bypasses Render: realizing a brush draws nothing, so no band is marked. The device
    // is found from the target surface only for Enter and Leave. The realization itself uses the
    // pattern, colour translation and hatch, while psoMask is logged but not passed on.
    UnidrvDevice* device = UnidrvDevice::FromSurface(psoTarget);
    if (!device)
        return FALSE;
    size_t entry = Enter(device, INDEX_DrvRealizeBrush,
                         "brush=" + UnidrvDescribeBrush(pbo) + UnidrvFormat(" hatch=%u", iHatch),
                         UnidrvArgWords(pbo, psoTarget, psoPattern, psoMask, pxlo, iHatch));
    const BOOL result = UnidrvRealizedBrush::Realize(pbo, psoPattern, pxlo, iHatch);
    Leave(device, entry, result);
    return result;
}

BOOL UnidrvDdi::StretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                           COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                           ULONG iMode)
{
    return Render(psoDest, INDEX_DrvStretchBlt,
                  "dest=" + UnidrvDescribeRect(prclDest) + " src=" + UnidrvDescribeRect(prclSrc) +
                      " clip=" + UnidrvDescribeClip(pco) + UnidrvFormat(" mode=%u", iMode),
                  &UnidrvBandRenderer::StretchBlt, psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest,
                  prclSrc, pptlMask, iMode);
}

BOOL UnidrvDdi::StretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                              COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc,
                              POINTL* pptlMask, ULONG iMode, BRUSHOBJ* pbo, ROP4 rop4)
{
    // The brush and ROP are logged in addition to StretchBlt's fields, while iMode is passed on
    // but not logged.
    return Render(psoDest, INDEX_DrvStretchBltROP,
                  "dest=" + UnidrvDescribeRect(prclDest) + " src=" + UnidrvDescribeRect(prclSrc) + " clip=" +
                      UnidrvDescribeClip(pco) + " brush=" + UnidrvDescribeBrush(pbo) + " " + DescribeRop("rop4", rop4),
                  &UnidrvBandRenderer::StretchBltROP, psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest,
                  prclSrc, pptlMask, iMode, pbo, rop4);
}

BOOL UnidrvDdi::StrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                                  LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                                  FLONG flOptions)
{
    // Stroke and fill brushes are described separately, while the single mixFill is logged under
    // the mix label.
    return Render(pso, INDEX_DrvStrokeAndFillPath,
                  "path=" + UnidrvDescribePath(ppo) + " clip=" + UnidrvDescribeClip(pco) +
                      " stroke=" + UnidrvDescribeBrush(pboStroke) + " fill=" + UnidrvDescribeBrush(pboFill) + " " +
                      DescribeRop("mix", mixFill) + UnidrvFormat(" mode=%u", flOptions),
                  &UnidrvBandRenderer::StrokeAndFillPath, pso, ppo, pco, pxo, pboStroke, plineattrs, pboFill,
                  pptlBrushOrg, mixFill, flOptions);
}

BOOL UnidrvDdi::StrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                           LINEATTRS* plineattrs, MIX mix)
{
    // plineattrs and pxo go only to the renderer; the log shows path, clip, brush and mix.
    return Render(pso, INDEX_DrvStrokePath,
                  "path=" + UnidrvDescribePath(ppo) + " clip=" + UnidrvDescribeClip(pco) +
                      " brush=" + UnidrvDescribeBrush(pbo) + " " + DescribeRop("mix", mix),
                  &UnidrvBandRenderer::StrokePath, pso, ppo, pco, pxo, pbo, pptlBrushOrg, plineattrs, mix);
}

BOOL UnidrvDdi::TextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                        BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix)
{
    // A null pstro logs glyphs=0 instead of being dereferenced, and the renderer still receives it
    // as given.
    return Render(
        pso, INDEX_DrvTextOut,
        UnidrvFormat("glyphs=%u", pstro ? pstro->cGlyphs : 0) + " opaque=" + UnidrvDescribeRect(prclOpaque) + " clip=" +
            UnidrvDescribeClip(pco) + " fore=" + UnidrvDescribeBrush(pboFore) + " " + DescribeRop("mix", mix),
        &UnidrvBandRenderer::TextOut, pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque, pptlOrg, mix);
}

BOOL UnidrvDdi::TransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                               RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved)
{
    // The transparent colour prints as six hex digits, so iTransColor 0xFF shows as
    // transparent=0000FF. ulReserved is passed on without being logged.
    return Render(psoDst, INDEX_DrvTransparentBlt,
                  "dest=" + UnidrvDescribeRect(prclDst) + " src=" + UnidrvDescribeRect(prclSrc) +
                      " clip=" + UnidrvDescribeClip(pco) + UnidrvFormat(" transparent=%06X", iTransColor),
                  &UnidrvBandRenderer::TransparentBlt, psoDst, psoSrc, pco, pxlo, prclDst, prclSrc, iTransColor,
                  ulReserved);
}
