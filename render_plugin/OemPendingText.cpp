// The held-back text run of merge mode.
#include "render_plugin/OemPendingText.h"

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
    document.DrawTextLines(g_pending.text.GetText(), g_pending.x, g_pending.y, static_cast<float>(g_pending.angle));
    g_pending.pending = false;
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
    double scale = ((static_cast<double>(bounds.right) - bounds.left) / 4.0) / width * 0.95;
    if (scale > 0)
        document.SetHorizontalScale(scale);
}
