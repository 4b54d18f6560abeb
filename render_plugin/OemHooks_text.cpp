// The text hook. A run without a font or glyphs is dropped and does not
// reach Unidrv; a run of glyphs is drawn whatever its width (combining
// marks alone have none). A Unicode run is recorded as PDF text and passed
// on; a glyph-index run is recorded as glyph outlines, passed on, and
// recorded from the band when its colours have no vector form. A run of
// characters handed without its Unicode text is passed on and recorded
// from the band.
#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemBandFallback.h"
#include "render_plugin/OemHooks.h"
#include "render_plugin/OemJob.h"
#include "render_plugin/OemRecording.h"
#include "render_plugin/OemTextRecording.h"
#include "render_plugin/OemUnidrvCall.h"

BOOL OemTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix)
{
    OemPdev* pdev = OemPdev::FromSurface(pso);
    if (!pdev)
        return FALSE;
    if (!pfo || !pstro || pstro->cGlyphs == 0)
        return TRUE;
    PdfDriverWriter* document = OemGetRecordingDocument();
    auto passOn = [&]() {
        return OemCallUnidrv<INDEX_DrvTextOut>(pdev, pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque,
                                               pptlOrg, mix);
    };
    if (!document) {
        passOn();
        return TRUE;
    }
    const LONG bandTop = pdev->GetBandTop();
    const bool glyphIndexes = (pstro->flAccel & SO_GLYPHINDEX_TEXTOUT) != 0;
    if (glyphIndexes || !pstro->pwszOrg) {
        // Outlines need no text; characters without their text can only
        // be taken from the band.
        bool recorded = glyphIndexes && OemRecordGlyphOutlines(*document, bandTop, pstro, pfo, pco, prclOpaque,
                                                               pboFore, pboOpaque, mix, prclExtra);
        BOOL result = passOn();
        if (result && result != static_cast<BOOL>(DDI_ERROR) && !recorded && pco && OemGetRecordingDocument())
            CopySurfaceRectToPdf(pso, &pco->rclBounds, bandTop);
        return TRUE;
    }
    OemRecordTextRun(*document, bandTop, pso->sizlBitmap.cx, pso->sizlBitmap.cy, pstro, pfo, pco, prclOpaque, pboFore, pboOpaque,
                     OemJob::IsMergeOn(), prclExtra);
    passOn();
    return TRUE;
}
