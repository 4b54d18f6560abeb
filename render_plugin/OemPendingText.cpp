// The held-back text run of merge mode.
#include "render_plugin/OemPendingText.h"

#include "imaging/LGraphicsPath.h"
#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemJob.h"

namespace {

OemPendingRun g_pending;

}  // namespace

OemPendingRun& OemGetPendingRun() { return g_pending; }

void OemClearPendingText()
{
    g_pending.pending = false;
    g_pending.text.Assign(u"");
    g_pending.x = 0;
    g_pending.y = 0;
    g_pending.angle = 0;
    g_pending.bounds = RECTL{};
    g_pending.cut = false;
    g_pending.band = RECTL{};
}

void FlushPendingText()
{
    if (PdfDriverWriter* document = OemJob::GetDocument())
        FlushPendingTextTo(*document);
}

void FlushPendingTextTo(PdfDocument& document)
{
    if (!g_pending.pending)
        return;
    if (g_pending.cut) {
        const RECTL& b = g_pending.band;
        LGraphicsPath band;
        band.SetFillMode(true);
        band.AddRectangle(b.left / 4.0f, b.top / 4.0f, (b.right - b.left) / 4.0f, (b.bottom - b.top) / 4.0f);
        document.SaveGraphicsState();
        document.ClipPath(band);
    }
    document.DrawTextLines(g_pending.text.GetText(), g_pending.x, g_pending.y, static_cast<float>(g_pending.angle));
    if (g_pending.cut)
        document.RestoreGraphicsState();
    g_pending.pending = false;
    g_pending.cut = false;
    g_pending.text.Assign(u"");
}

void FitPendingTextToRect(PdfDocument& document, const WCHAR* text, const RECTL& bounds)
{
    // The margin as the single-precision value it has always been.
    const double margin = static_cast<double>(0.95f);
    document.SetWordSpacing(0);
    document.SetHorizontalScale(margin);
    int32_t width = document.MeasureTextWidth(text);
    if (width == 0)
        return;
    double scale = ((bounds.right - bounds.left) / 4.0) / width * 0.95;
    if (scale > 0)
        document.SetHorizontalScale(scale);
}
