// Text runs across band edges: their clips gathered band by band.
#include "render_plugin/OemCrossingRuns.h"

#include "foundation/LNumeric.h"
#include "imaging/LGraphicsPath.h"
#include "winplat/engine.h"

namespace {

// Runs across a band's bottom on one page; a page of text has a line or
// two of them at each band edge.
constexpr ULONG kMaxRuns = 256;

OemCrossingRun g_runs[kMaxRuns];
ULONG g_count = 0;
bool g_lost = false;

constexpr float kUnitsPerPoint = 4.0f;

bool SameRect(const RECTL& a, const RECTL& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void AddRect(OemCrossingRun& run, const RECTL& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    if (run.rectCount == OemCrossingRun::kMaxRects) {
        // No room: the last rectangle grows to hold this one too, showing
        // more rather than losing text.
        RECTL& last = run.rects[run.rectCount - 1];
        last.left = LMinInt32(last.left, rect.left);
        last.top = LMinInt32(last.top, rect.top);
        last.right = LMaxInt32(last.right, rect.right);
        last.bottom = LMaxInt32(last.bottom, rect.bottom);
        return;
    }
    run.rects[run.rectCount++] = rect;
}

}  // namespace

bool OemClipCutsOnlyTheBand(CLIPOBJ* pco, const RECTL& background, LONG bandHeight)
{
    if (!pco || pco->iDComplexity != DC_RECT)
        return false;
    const RECTL& clip = pco->rclBounds;
    return clip.left <= background.left && clip.right >= background.right &&
           clip.top <= LMaxInt32(background.top, 0) && clip.bottom >= LMinInt32(background.bottom, bandHeight);
}

OemCrossingRun* OemAddCrossingRun(const RECTL& bounds, LONG bandTop)
{
    if (g_count == kMaxRuns) {
        g_lost = true;
        return nullptr;
    }
    OemCrossingRun& run = g_runs[g_count++];
    run = OemCrossingRun{};
    run.bounds = bounds;
    run.lastBandTop = bandTop;
    run.seenBottom = bandTop;
    return &run;
}

OemCrossingRun* OemFindCrossingRun(const RECTL& bounds, LONG bandTop)
{
    // The same run drawn twice at one place has two entries: each band
    // hands both, and each takes the first entry it has not yet had.
    for (ULONG i = 0; i < g_count; ++i) {
        if (SameRect(g_runs[i].bounds, bounds) && g_runs[i].lastBandTop < bandTop)
            return &g_runs[i];
    }
    return nullptr;
}

bool OemCrossingRunsLost() { return g_lost; }

void OemAddBandClip(OemCrossingRun& run, CLIPOBJ* pco, const RECTL& background, LONG bandTop, LONG bandWidth,
                    LONG bandHeight)
{
    // A band between that did not get the run hid its part there.
    if (bandTop != run.seenBottom)
        run.cut = true;
    run.lastBandTop = bandTop;
    run.seenBottom = bandTop + bandHeight;
    run.trivial = !pco || pco->iDComplexity == DC_TRIVIAL;
    if (run.trivial || OemClipCutsOnlyTheBand(pco, background, bandHeight)) {
        AddRect(run, RECTL{0, bandTop, bandWidth, bandTop + bandHeight});
        return;
    }
    run.cut = true;
    if (pco->iMode != TC_RECTANGLES) {
        // Not a clip of rectangles: its bounds.
        const RECTL& b = pco->rclBounds;
        AddRect(run, RECTL{b.left, LAddInt32Saturated(b.top, bandTop), b.right,
                           LAddInt32Saturated(b.bottom, bandTop)});
        return;
    }
    CLIPOBJ_cEnumStart(pco, FALSE, CT_RECTANGLES, CD_ANY, 0);
    struct {
        ULONG c;
        RECTL arcl[8];
    } batch;
    BOOL more = TRUE;
    while (more) {
        batch.c = 0;
        more = CLIPOBJ_bEnum(pco, sizeof batch, reinterpret_cast<ULONG*>(&batch));
        for (ULONG i = 0; i < batch.c && i < 8; ++i) {
            const RECTL& r = batch.arcl[i];
            AddRect(run, RECTL{r.left, LAddInt32Saturated(r.top, bandTop), r.right,
                               LAddInt32Saturated(r.bottom, bandTop)});
        }
    }
}

void OemFinishCrossingRuns(PdfDocument& document)
{
    for (ULONG i = 0; i < g_count; ++i) {
        OemCrossingRun& run = g_runs[i];
        if (!run.clipPiece)
            continue;
        // The bands after the last one that got the run hid the rest.
        if (run.seenBottom < run.bounds.bottom && !run.trivial)
            run.cut = true;
        if (!run.cut) {
            document.WriteReservedClip(run.clipPiece, nullptr);
            continue;
        }
        LGraphicsPath clip;
        // The rectangles never overlap within a band, and bands never
        // overlap: inside by the winding rule.
        clip.SetFillMode(true);
        for (ULONG r = 0; r < run.rectCount; ++r) {
            const RECTL& b = run.rects[r];
            // In double: the sides may lie anywhere in 32 bits.
            clip.AddRectangle(b.left / kUnitsPerPoint, b.top / kUnitsPerPoint,
                              static_cast<float>((static_cast<double>(b.right) - b.left) / kUnitsPerPoint),
                              static_cast<float>((static_cast<double>(b.bottom) - b.top) / kUnitsPerPoint));
        }
        if (run.rectCount == 0)
            clip.AddRectangle(0, 0, 0, 0);
        document.WriteReservedClip(run.clipPiece, &clip);
    }
    OemClearCrossingRuns();
}

void OemClearCrossingRuns()
{
    g_count = 0;
    g_lost = false;
}
