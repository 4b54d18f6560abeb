// The drawing hooks. The path hooks (FillPath, StrokePath,
// StrokeAndFillPath, LineTo) first draw a held-back text run, record the
// drawing on a vector PDF page (OemPathRecording.h) and pass the call on to
// Unidrv; a drawing that cannot be recorded as vectors is recorded from the
// band Unidrv rendered (OemBandFallback.h). Without a per-device object
// they fail and reach nothing, as every hook does. Unidrv's failure fails
// FillPath; the others answer TRUE whatever Unidrv answered, and then
// record no fallback.
#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemBandFallback.h"
#include "render_plugin/OemHooks.h"
#include "render_plugin/OemJob.h"
#include "render_plugin/OemPathRecording.h"
#include "render_plugin/OemRecording.h"
#include "render_plugin/OemUnidrvCall.h"

namespace {

// After Unidrv rendered a drawing that was not recorded as vectors: its clip
// bounds in the band, placed from the rendered pixels.
void RecordBandFallback(SURFOBJ* pso, CLIPOBJ* pco, LONG bandTop)
{
    if (pco && OemGetRecordingDocument())
        CopySurfaceRectToPdf(pso, &pco->rclBounds, bandTop);
}

// A path hook that records before Unidrv renders: record(document, band
// top) answers whether the drawing became vectors, passOn(pdev) calls
// Unidrv. Unidrv's failure is FALSE when failUnidrv is set; else TRUE.
template <typename Record, typename PassOn>
BOOL RecordThenPassOn(SURFOBJ* pso, CLIPOBJ* pco, bool failUnidrv, Record record, PassOn passOn)
{
    OemPdev* pdev = OemPdev::FromSurface(pso);
    if (!pdev)
        return FALSE;
    OemJob::DrawPendingRun();
    const LONG bandTop = pdev->GetBandTop();
    bool recorded = false;
    if (PdfDriverWriter* document = OemGetRecordingDocument())
        recorded = record(*document, bandTop);
    const BOOL result = passOn(pdev);
    if (result == FALSE || result == static_cast<BOOL>(DDI_ERROR))
        return failUnidrv ? FALSE : TRUE;
    if (!recorded)
        RecordBandFallback(pso, pco, bandTop);
    return TRUE;
}

}  // namespace

ULONG OemDitherColor(DHPDEV dhpdev, ULONG iMode, ULONG rgb, ULONG* pul)
{
    return OemCallUnidrv<INDEX_DrvDitherColor>(OemPdev::FromDhpdev(dhpdev), dhpdev, iMode, rgb, pul);
}

BOOL OemFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                 FLONG flOptions)
{
    // A fill is recorded only with a clip object, which GDI always gives.
    return RecordThenPassOn(
        pso, pco, true,
        [&](PdfDocument& document, LONG bandTop) {
            return pco && OemRecordFillPath(document, bandTop, ppo, pco, pbo, mix, flOptions);
        },
        [&](OemPdev* pdev) {
            return OemCallUnidrv<INDEX_DrvFillPath>(pdev, pso, ppo, pco, pbo, pptlBrushOrg, mix, flOptions);
        });
}

BOOL OemLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2, RECTL* prclBounds,
               MIX mix)
{
    OemPdev* pdev = OemPdev::FromSurface(pso);
    if (!pdev)
        return FALSE;
    OemJob::DrawPendingRun();
    const LONG bandTop = pdev->GetBandTop();
    // Unidrv first; its answer does not change what is recorded.
    BOOL result = OemCallUnidrv<INDEX_DrvLineTo>(pdev, pso, pco, pbo, x1, y1, x2, y2, prclBounds, mix);
    if (PdfDriverWriter* document = OemGetRecordingDocument()) {
        if (!OemRecordLine(*document, bandTop, pco, pbo, x1, y1, x2, y2, mix) && result)
            RecordBandFallback(pso, pco, bandTop);
    }
    return TRUE;
}

// The brush is realised for the target surface, the second argument.
BOOL OemRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo,
                     ULONG iHatch)
{
    return OemCallUnidrv<INDEX_DrvRealizeBrush>(OemPdev::FromSurface(psoTarget), pbo, psoTarget, psoPattern,
                                                psoMask, pxlo, iHatch);
}

BOOL OemStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                          LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                          FLONG flOptions)
{
    return RecordThenPassOn(
        pso, pco, false,
        [&](PdfDocument& document, LONG bandTop) {
            return OemRecordStrokeAndFillPath(document, bandTop, ppo, pco, pboStroke, plineattrs, pboFill, mixFill,
                                              flOptions);
        },
        [&](OemPdev* pdev) {
            return OemCallUnidrv<INDEX_DrvStrokeAndFillPath>(pdev, pso, ppo, pco, pxo, pboStroke, plineattrs,
                                                             pboFill, pptlBrushOrg, mixFill, flOptions);
        });
}

BOOL OemStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                   LINEATTRS* plineattrs, MIX mix)
{
    return RecordThenPassOn(
        pso, pco, false,
        [&](PdfDocument& document, LONG bandTop) {
            return OemRecordStrokePath(document, bandTop, ppo, pco, pbo, plineattrs, mix);
        },
        [&](OemPdev* pdev) {
            return OemCallUnidrv<INDEX_DrvStrokePath>(pdev, pso, ppo, pco, pxo, pbo, pptlBrushOrg, plineattrs,
                                                      mix);
        });
}

