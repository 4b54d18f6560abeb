// The text hook's plan of a run: the rules of its parts across bands.
#include "render_plugin/OemTextRunPlan.h"

#include "foundation/LNumeric.h"
#include "render_plugin/OemRunGlyphs.h"
#include "winplat/engine.h"

namespace {

// Device units per point.
constexpr int32_t kUnitsPerPoint = 4;

RECTL Union(const RECTL& a, const RECTL& b)
{
    return RECTL{LMinInt32(a.left, b.left), LMinInt32(a.top, b.top), LMaxInt32(a.right, b.right),
                 LMaxInt32(a.bottom, b.bottom)};
}

// What a run may touch in its band: its background, its opaque rectangle,
// its bars and its glyphs' ink; and that ink alone.
struct RunExtent {
    RECTL reach;
    RECTL ink;
    bool inked = false;
};

RunExtent GetRunExtent(STROBJ* pstro, FONTOBJ* pfo, const RECTL* opaque, const RECTL* bars)
{
    RunExtent extent;
    extent.reach = pstro->rclBkGround;
    if (opaque && opaque->right > opaque->left && opaque->bottom > opaque->top)
        extent.reach = Union(extent.reach, *opaque);
    // A bar may reach below the background into the next band, which then
    // draws its part of it.
    ForEachBar(bars, [&](const RECTL& bar) { extent.reach = Union(extent.reach, bar); });
    ForEachGlyphData(pstro, pfo, [&](const POINTL& at, const GLYPHDATA& data) {
        const RECTL& ink = data.rclInk;
        if (ink.right <= ink.left || ink.bottom <= ink.top)
            return true;
        const RECTL placed{LAddInt32Saturated(ink.left, at.x), LAddInt32Saturated(ink.top, at.y),
                           LAddInt32Saturated(ink.right, at.x), LAddInt32Saturated(ink.bottom, at.y)};
        extent.ink = extent.inked ? Union(extent.ink, placed) : placed;
        extent.inked = true;
        return true;
    });
    if (extent.inked)
        extent.reach = Union(extent.reach, extent.ink);
    return extent;
}

// The first glyph's origin; false when the engine gives no glyph.
bool FirstGlyphOrigin(STROBJ* pstro, POINTL* origin)
{
    STROBJ_vEnumStart(pstro);
    ULONG count = 0;
    GLYPHPOS* glyphs = nullptr;
    BOOL more = STROBJ_bEnum(pstro, &count, &glyphs);
    STROBJ_vEnumStart(pstro);
    if (more == static_cast<BOOL>(DDI_ERROR) || count == 0 || !glyphs)
        return false;
    *origin = glyphs[0].ptl;
    return true;
}

// Whether a rectangular clip holds all of the run's background within the
// band: it is then the band's edge, not the application's clip.
bool ClipCutsOnlyTheBand(CLIPOBJ* pco, const RECTL& background, LONG bandHeight)
{
    if (!pco || pco->iDComplexity != DC_RECT)
        return false;
    const RECTL& clip = pco->rclBounds;
    return clip.left <= background.left && clip.right >= background.right &&
           clip.top <= LMaxInt32(background.top, 0) && clip.bottom >= LMinInt32(background.bottom, bandHeight);
}

}  // namespace

OemTextWriting OemBandTextWriting(const OemRunInBand& run)
{
    if (!run.crossing)
        return OemTextWriting::kWrite;
    // Once; and by a band that shows some of its ink: a reader may leave
    // out text that its clip hides whole.
    if (run.textWritten || !OemRectsOverlap(run.ink, run.shown))
        return OemTextWriting::kOutlines;
    // The band of its baseline (the first glyph's origin) writes it, so
    // that the runs of one line, whose ink may begin above or below an edge
    // that cuts the line, come back together and in order; or a band below
    // it, when that one showed none of the run.
    if (run.origin.y < run.bandHeight)
        return OemTextWriting::kWrite;
    // A band above it when the ink ends there, so that no later band shows
    // any; else it leaves the text to the band of the baseline.
    return run.ink.bottom <= run.bandHeight ? OemTextWriting::kWrite : OemTextWriting::kLeave;
}

OemTextRunPlan OemPlanTextRun(LONG bandTop, LONG bandWidth, LONG bandHeight, STROBJ* pstro, FONTOBJ* pfo,
                              CLIPOBJ* pco, const RECTL* prclOpaque, const RECTL* prclExtra)
{
    OemTextRunPlan plan;
    plan.bandTop = bandTop;
    const RECTL& bounds = pstro->rclBkGround;
    plan.pageBounds = RECTL{bounds.left, LAddInt32Saturated(bounds.top, bandTop), bounds.right,
                            LAddInt32Saturated(bounds.bottom, bandTop)};
    plan.hasGlyph = FirstGlyphOrigin(pstro, &plan.origin);
    // A run that reaches beyond its band is handed again by every band it
    // touches: each draws its own part, in its own order, and one of them
    // writes its text.
    const RunExtent extent = GetRunExtent(pstro, pfo, prclOpaque, prclExtra);
    const RECTL& reach = extent.reach;
    const OemRunKey key{plan.pageBounds, POINTL{plan.origin.x, LAddInt32Saturated(plan.origin.y, bandTop)},
                        pstro->cGlyphs, OemHashRunText(pstro->pwszOrg, pstro->cGlyphs)};
    OemCrossingRun* crossing = plan.hasGlyph ? OemFindCrossingRun(key, bandTop) : nullptr;
    if (crossing) {
        crossing->lastBandTop = bandTop;
    } else if (plan.hasGlyph) {
        // Handed for a band it has nothing in: the bands it touches draw it.
        // An earlier band may have got it, and the table could not keep it.
        if (reach.bottom <= 0 || reach.top >= bandHeight || (reach.top < 0 && OemCrossingRunsLost())) {
            plan.recordsNothing = true;
            return plan;
        }
        if (reach.top < 0 || reach.bottom > bandHeight)
            crossing = OemAddCrossingRun(key, bandTop, LAddInt32Saturated(reach.bottom, bandTop));
    }
    plan.crossing = crossing;
    plan.band = RECTL{0, bandTop, bandWidth, LAddInt32Saturated(bandTop, bandHeight)};
    // A run in its band alone: a clip that holds all of its background is
    // the band's edge, not the application's.
    plan.clip = pco;
    if (!crossing && ClipCutsOnlyTheBand(pco, bounds, bandHeight))
        plan.clip = nullptr;
    // Its part in this band, cut to the band: by the band's own clip, or by
    // the band's rows when the clip is trivial.
    plan.cutToBand = crossing && (!pco || pco->iDComplexity == DC_TRIVIAL);
    plan.shown = RECTL{0, 0, bandWidth, bandHeight};
    if (pco && pco->iDComplexity != DC_TRIVIAL)
        plan.shown = RECTL{LMaxInt32(plan.shown.left, pco->rclBounds.left), LMaxInt32(plan.shown.top, pco->rclBounds.top),
                           LMinInt32(plan.shown.right, pco->rclBounds.right),
                           LMinInt32(plan.shown.bottom, pco->rclBounds.bottom)};
    OemRunInBand inBand;
    inBand.ink = extent.inked ? extent.ink : bounds;
    inBand.origin = plan.origin;
    inBand.shown = plan.shown;
    inBand.bandHeight = bandHeight;
    inBand.crossing = crossing != nullptr;
    inBand.textWritten = crossing && crossing->textWritten;
    const OemTextWriting writing = OemBandTextWriting(inBand);
    plan.writesText = writing == OemTextWriting::kWrite;
    plan.leavesText = writing == OemTextWriting::kLeave;
    plan.baselineRow = LAddInt32Saturated(plan.origin.y, bandTop);
    plan.x = LRoundToInt32(plan.origin.x / static_cast<double>(kUnitsPerPoint));
    return plan;
}

double OemTextBaseline(const OemTextRunPlan& plan)
{
    return (static_cast<double>(plan.origin.y) + plan.bandTop) / kUnitsPerPoint;
}
