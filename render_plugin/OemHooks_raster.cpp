// The raster hooks. Unidrv renders the operation into the band first; then,
// on a vector PDF page, the rectangle it touched is copied from the band
// into the page as an image (OemBandFallback.h), so that the page shows
// there exactly what Unidrv drew. A white solid fill without a source is
// recorded as a white rectangle instead. Each first draws a held-back text
// run, so that the page keeps the drawing order.
//
// Results: CopyBits answers Unidrv's failure as FALSE; AlphaBlend, BitBlt,
// PlgBlt and the StretchBlts answer TRUE once they have a per-device
// object; Paint, GradientFill and TransparentBlt answer what Unidrv
// answered. Only what Unidrv drew is recorded.
#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemBandFallback.h"
#include "render_plugin/OemClipScope.h"
#include "render_plugin/OemHooks.h"
#include "render_plugin/OemJob.h"
#include "render_plugin/OemPathRecording.h"
#include "render_plugin/OemRecording.h"
#include "render_plugin/OemUnidrvCall.h"

namespace {

constexpr ULONG kWhite = 0x00FFFFFF;
// The colour Unidrv is given for a white brush: its own white fill would
// leave the band untouched, while the PDF page needs the white recorded.
constexpr ULONG kNearWhite = 0x00FFFFFE;
constexpr ROP4 kPatCopy = 0xF0F0;

RECTL Ordered(const RECTL& r)
{
    RECTL o = r;
    if (o.left > o.right)
        o.left = r.right, o.right = r.left;
    if (o.top > o.bottom)
        o.top = r.bottom, o.bottom = r.top;
    return o;
}

// The clip's bounds when there is a clip, else the destination.
RECTL RecordedRect(const CLIPOBJ* pco, const RECTL* dest)
{
    if (pco)
        return pco->rclBounds;
    return dest ? Ordered(*dest) : RECTL{0, 0, 0, 0};
}

// The destination ordered and cut to the clip's bounds.
RECTL DestInClip(const CLIPOBJ* pco, const RECTL* dest)
{
    if (!dest)
        return pco ? pco->rclBounds : RECTL{0, 0, 0, 0};
    RECTL r = Ordered(*dest);
    if (pco) {
        const RECTL& b = pco->rclBounds;
        r.left = r.left > b.left ? r.left : b.left;
        r.top = r.top > b.top ? r.top : b.top;
        r.right = r.right < b.right ? r.right : b.right;
        r.bottom = r.bottom < b.bottom ? r.bottom : b.bottom;
    }
    return r;
}

// The parallelogram's bounds in whole device units (FIX is 28.4); the fourth
// corner in 64 bits, as it may lie outside what a FIX holds.
RECTL ParallelogramBounds(const POINTFIX* p)
{
    const LONGLONG xs[4] = {p[0].x, p[1].x, p[2].x, LONGLONG(p[1].x) + p[2].x - p[0].x};
    const LONGLONG ys[4] = {p[0].y, p[1].y, p[2].y, LONGLONG(p[1].y) + p[2].y - p[0].y};
    LONGLONG minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
    for (int i = 1; i < 4; ++i) {
        minX = xs[i] < minX ? xs[i] : minX;
        maxX = xs[i] > maxX ? xs[i] : maxX;
        minY = ys[i] < minY ? ys[i] : minY;
        maxY = ys[i] > maxY ? ys[i] : maxY;
    }
    // Floor the low edges and ceil the high ones.
    return RECTL{LONG(minX >> 4), LONG(minY >> 4), LONG((maxX + 15) >> 4), LONG((maxY + 15) >> 4)};
}

// After Unidrv drew into rect of the band: its pixels on the page.
void RecordBandRect(SURFOBJ* pso, const RECTL& rect, LONG bandTop)
{
    if (OemGetRecordingDocument())
        CopySurfaceRectToPdf(pso, &rect, bandTop);
}

// A white rectangle in page points, inside the clip; false when the clip
// cannot be had (the caller then copies the band).
bool RecordWhiteRect(PdfDocument& document, LONG bandTop, CLIPOBJ* pco, const RECTL& r)
{
    OemClipScope clip(document, bandTop, pco);
    if (!clip.IsOpen())
        return false;
    LGraphicsPath path;
    // The sums and differences in double: the sides may lie anywhere in 32 bits.
    path.AddRectangle(float(r.left) / 4.0f, float(double(r.top) + bandTop) / 4.0f,
                      float(double(r.right) - r.left) / 4.0f, float(double(r.bottom) - r.top) / 4.0f);
    document.FillPathWithColour(Colour(255, 255, 255), path);
    return true;
}

}  // namespace

BOOL OemAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest, RECTL* prclSrc,
                   BLENDOBJ* pBlendObj)
{
    OemPdev* pdev = OemPdev::FromSurface(psoDest);
    if (!pdev)
        return FALSE;
    OemJob::DrawPendingRun();
    // Unidrv blends onto what the band already holds; the page then takes
    // the blended pixels, not the source over white.
    const BOOL drawn =
        OemCallUnidrv<INDEX_DrvAlphaBlend>(pdev, psoDest, psoSrc, pco, pxlo, prclDest, prclSrc, pBlendObj);
    if (drawn && prclDest && OemGetRecordingDocument()) {
        RECTL rect = Ordered(*prclDest);
        if (OemCutToBand(psoDest, pco, rect))
            CopySurfaceRectAsImage(psoDest, &rect, pdev->GetBandTop());
    }
    return TRUE;
}

BOOL OemBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
               POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4)
{
    OemPdev* pdev = OemPdev::FromSurface(psoTrg);
    if (!pdev)
        return FALSE;
    OemJob::DrawPendingRun();
    const bool white = pbo && pbo->iSolidColor == kWhite;
    if (white)
        pbo->iSolidColor = kNearWhite;
    const BOOL result = OemCallUnidrv<INDEX_DrvBitBlt>(pdev, psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc,
                                                       pptlMask, pbo, pptlBrush, rop4);
    if (white)
        pbo->iSolidColor = kWhite;
    if (!result)
        return TRUE;
    if (PdfDriverWriter* document = OemGetRecordingDocument()) {
        const LONG bandTop = pdev->GetBandTop();
        const RECTL rect = RecordedRect(pco, prclTrg);
        const bool whiteFill = white && (rop4 & 0xFFFF) == kPatCopy && !psoSrc;
        if (!whiteFill || !RecordWhiteRect(*document, bandTop, pco, rect))
            CopySurfaceRectToPdf(psoTrg, &rect, bandTop);
    }
    return TRUE;
}

BOOL OemCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest, POINTL* pptlSrc)
{
    OemPdev* pdev = OemPdev::FromSurface(psoDest);
    if (!pdev)
        return FALSE;
    OemJob::DrawPendingRun();
    if (!OemCallUnidrv<INDEX_DrvCopyBits>(pdev, psoDest, psoSrc, pco, pxlo, prclDest, pptlSrc))
        return FALSE;
    RecordBandRect(psoDest, RecordedRect(pco, prclDest), pdev->GetBandTop());
    return TRUE;
}

BOOL OemGradientFill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex, ULONG nVertex, PVOID pMesh,
                     ULONG nMesh, RECTL* prclExtents, POINTL* pptlDitherOrg, ULONG ulMode)
{
    OemPdev* pdev = OemPdev::FromSurface(psoDest);
    if (!pdev)
        return FALSE;
    OemJob::DrawPendingRun();
    const BOOL result = OemCallUnidrv<INDEX_DrvGradientFill>(pdev, psoDest, pco, pxlo, pVertex, nVertex, pMesh, nMesh,
                                                             prclExtents, pptlDitherOrg, ulMode);
    if (result)
        RecordBandRect(psoDest, DestInClip(pco, prclExtents), pdev->GetBandTop());
    return result;
}

BOOL OemPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix)
{
    OemPdev* pdev = OemPdev::FromSurface(pso);
    if (!pdev)
        return FALSE;
    OemJob::DrawPendingRun();
    const BOOL result = OemCallUnidrv<INDEX_DrvPaint>(pdev, pso, pco, pbo, pptlBrushOrg, mix);
    if (result && pco)
        RecordBandRect(pso, pco->rclBounds, pdev->GetBandTop());
    return result;
}

BOOL OemPlgBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco, XLATEOBJ* pxlo,
               COLORADJUSTMENT* pca, POINTL* pptlBrushOrg, POINTFIX* pptfx, RECTL* prcl, POINTL* pptl, ULONG iMode)
{
    OemPdev* pdev = OemPdev::FromSurface(psoTrg);
    if (!pdev)
        return FALSE;
    OemJob::DrawPendingRun();
    const BOOL drawn = OemCallUnidrv<INDEX_DrvPlgBlt>(pdev, psoTrg, psoSrc, psoMsk, pco, pxlo, pca, pptlBrushOrg,
                                                      pptfx, prcl, pptl, iMode);
    // The page takes what Unidrv drew into the parallelogram's bounds, in
    // the band's own format, not the application's source.
    if (drawn && pptfx && OemGetRecordingDocument()) {
        RECTL rect = ParallelogramBounds(pptfx);
        if (OemCutToBand(psoTrg, pco, rect))
            CopySurfaceRectAsImage(psoTrg, &rect, pdev->GetBandTop());
    }
    return TRUE;
}

BOOL OemStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                   COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                   ULONG iMode)
{
    OemPdev* pdev = OemPdev::FromSurface(psoDest);
    if (!pdev)
        return FALSE;
    OemJob::DrawPendingRun();
    if (OemCallUnidrv<INDEX_DrvStretchBlt>(pdev, psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest,
                                           prclSrc, pptlMask, iMode))
        RecordBandRect(psoDest, RecordedRect(pco, prclDest), pdev->GetBandTop());
    return TRUE;
}

BOOL OemStretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                      COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                      ULONG iMode, BRUSHOBJ* pbo, ROP4 rop4)
{
    OemPdev* pdev = OemPdev::FromSurface(psoDest);
    if (!pdev)
        return FALSE;
    OemJob::DrawPendingRun();
    if (OemCallUnidrv<INDEX_DrvStretchBltROP>(pdev, psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest,
                                              prclSrc, pptlMask, iMode, pbo, rop4))
        RecordBandRect(psoDest, RecordedRect(pco, prclDest), pdev->GetBandTop());
    return TRUE;
}

BOOL OemTransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                       RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved)
{
    OemPdev* pdev = OemPdev::FromSurface(psoDst);
    if (!pdev)
        return FALSE;
    OemJob::DrawPendingRun();
    const BOOL result = OemCallUnidrv<INDEX_DrvTransparentBlt>(pdev, psoDst, psoSrc, pco, pxlo, prclDst, prclSrc,
                                                               iTransColor, ulReserved);
    if (result)
        RecordBandRect(psoDst, DestInClip(pco, prclDst), pdev->GetBandTop());
    return result;
}
