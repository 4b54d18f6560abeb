// The held-back text run of merge mode.
#include "render_plugin/OemPendingText.h"

#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemClipScope.h"
#include "render_plugin/OemJob.h"

namespace {

OemPendingRun g_pending;

// The gap a squeezed run keeps before its successor, device units.
constexpr double kMergeGap = 5;
// How far into the last glyph of a run a pair's kerning may place the next
// one, a share of the em: the largest kerning pairs of text faces (AV, Te,
// Yo, P.) stay within it.
constexpr double kKernReach = 0.2;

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
    g_pending.scale = 1;
    g_pending.clip.Clear();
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
    {
        OemClipScope clip(document, g_pending.clip);
        document.SetHorizontalScale(g_pending.scale);
        document.DrawTextLines(g_pending.text.GetText(), g_pending.x, g_pending.y,
                               static_cast<float>(g_pending.angle));
    }
    // A fitted scale is the held run's alone: every other run prints at
    // its own width.
    document.SetHorizontalScale(1.0);
    g_pending.pending = false;
    g_pending.scale = 1;
    g_pending.clip.Clear();
    g_pending.text.Assign(u"");
}

double FitPendingTextToRect(PdfDocument& document, const WCHAR* text, const RECTL& bounds, double ownScale)
{
    // The run's own width at full scale, unrounded: a short run would
    // otherwise be fitted to a width a point off.
    document.SetWordSpacing(0);
    document.SetHorizontalScale(1.0);
    double width = document.GetTextWidth(text);
    document.SetHorizontalScale(ownScale);
    if (!(width > 0))
        return ownScale;
    const double room = (static_cast<double>(bounds.right) - bounds.left) / 4.0;
    // Runs cut at words end in the space before the next word, which the
    // next run overlaps by a unit or two: when what the run shows fits its
    // room, it keeps its width, where the bands draw it.
    size_t shown = 0;
    for (size_t i = 0; text[i]; ++i)
        if (text[i] != u' ' && text[i] != 0x00A0 && text[i] != 0x3000)
            shown = i + 1;
    if (shown == 0)
        return ownScale;
    // A successor that starts inside the last glyph by no more than a pair
    // kerns (or by a unit or two of rounding) is where the source placed it:
    // the bands draw both at full width, overlapping as much.
    const double overlapKept = kMergeGap / 4.0 + kKernReach * document.GetFontSize();
    LString visible(text, 0, shown);
    if (visible.GetBuffer() && document.GetTextWidth(visible.GetText()) <= room + overlapKept)
        return ownScale;
    double scale = room / width * 0.95;
    if (!(scale > 0))
        return ownScale;
    document.SetHorizontalScale(scale);
    return scale;
}
