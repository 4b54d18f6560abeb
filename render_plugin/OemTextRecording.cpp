// The text hook's recording: Unicode runs as PDF text, glyph-index runs as
// glyph outlines.
#include "render_plugin/OemTextRecording.h"

#include <cfloat>
#include <cmath>

#include "foundation/LNumeric.h"
#include "foundation/LString.h"
#include "imaging/LGraphicsPath.h"
#include "pdf/FontAttributes.h"
#include "render_plugin/OemCrossingRuns.h"
#include "render_plugin/OemDrawingValues.h"
#include "render_plugin/OemHeldClip.h"
#include "render_plugin/OemPathConversion.h"
#include "render_plugin/OemPathRecording.h"
#include "render_plugin/OemPendingText.h"
#include "winplat/engine.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Device units per point.
constexpr int32_t kUnitsPerPoint = 4;
// The gap a squeezed run keeps before its successor, device units.
constexpr LONG kMergeGap = 5;
// How far GDI's placing of a run's last glyph may lie from the font's
// advances before the run is scaled to it: points, and a share of the run.
constexpr double kLayoutDrift = 0.5;
constexpr double kLayoutDriftShare = 0.01;

int32_t RoundToInt(double value) { return LRoundToInt32(value); }

// The underline of a run: a line under its background, in the run's colour
// and the writer's underline width, stroked as a drawing of its own.
void RecordUnderline(PdfDocument& document, const Colour& colour, int32_t x, LONG right, LONG bottom)
{
    LGraphicsPath line;
    const float points[4] = {static_cast<float>(x), static_cast<float>(bottom),
                             static_cast<float>(right / kUnitsPerPoint), static_cast<float>(bottom)};
    line.AddLines(points, 2);
    double thickness = 0;
    document.GetUnderlineMetrics(&thickness);
    document.StrokePathWithColour(colour, line, static_cast<float>(thickness), nullptr);
}

// A rectangle of band device units as page points, in double: its sides may
// lie anywhere in 32 bits, so their sums and differences may not fit one.
void AddDeviceRect(LGraphicsPath& path, const RECTL& rect, LONG bandTop)
{
    path.AddRectangle(static_cast<float>(rect.left / static_cast<double>(kUnitsPerPoint)),
                      static_cast<float>((static_cast<double>(rect.top) + bandTop) / kUnitsPerPoint),
                      static_cast<float>((static_cast<double>(rect.right) - rect.left) / kUnitsPerPoint),
                      static_cast<float>((static_cast<double>(rect.bottom) - rect.top) / kUnitsPerPoint));
}

// The bars handed with a turned run (band device units, up to the first
// empty rectangle), filled in the run's colour.
void RecordExtraRects(PdfDocument& document, const Colour& colour, const RECTL* rects, LONG bandTop)
{
    for (; rects && !(rects->left == 0 && rects->top == 0 && rects->right == 0 && rects->bottom == 0); ++rects) {
        if (rects->right <= rects->left || rects->bottom <= rects->top)
            continue;
        LGraphicsPath bar;
        AddDeviceRect(bar, *rects, bandTop);
        document.FillPathWithColour(colour, bar);
    }
}

// Whether a rectangular clip holds all of the run's background within the
// band (background in band units): it is then the band's edge, not the
// application's clip.
bool ClipCutsOnlyTheBand(CLIPOBJ* pco, const RECTL& background, LONG bandHeight)
{
    if (!pco || pco->iDComplexity != DC_RECT)
        return false;
    const RECTL& clip = pco->rclBounds;
    return clip.left <= background.left && clip.right >= background.right &&
           clip.top <= LMaxInt32(background.top, 0) && clip.bottom >= LMinInt32(background.bottom, bandHeight);
}

// The clip of a run's part: the band's rows (band, page device units) when
// given, else the clip of pco. False when the clip cannot be had.
bool TakePartClip(OemHeldClip& held, LONG bandTop, CLIPOBJ* pco, const RECTL* band)
{
    return band ? held.TakeRect(*band) : held.TakeFrom(pco, bandTop);
}

// The clip prologue of a run's part; *clipped as for OemBeginClip.
bool BeginPart(PdfDocument& document, LONG bandTop, CLIPOBJ* pco, const RECTL* band, bool* clipped)
{
    OemHeldClip held;
    *clipped = false;
    if (!TakePartClip(held, bandTop, pco, band))
        return false;
    *clipped = held.Begin(document);
    return true;
}

// The run's opaque rectangle (band device units) filled in the opaque
// brush's colour, inside the run's clip (or cut to the band's rows).
void RecordOpaqueRect(PdfDocument& document, LONG bandTop, const RECTL& rect, BRUSHOBJ* pboOpaque, CLIPOBJ* pco,
                      const RECTL* band)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    OptionalColour colour;
    colour.SetIsSet(1);
    colour.SetColour(AlphaColour(Colour(static_cast<uint32_t>(BRUSHOBJ_ulGetBrushColor(pboOpaque) & 0xFFFFFF)), 255));
    bool clipped = false;
    if (!BeginPart(document, bandTop, pco, band, &clipped))
        return;
    LGraphicsPath box;
    AddDeviceRect(box, rect, bandTop);
    document.FillPath(colour, box);
    OemEndClip(document, clipped);
}

// The first glyph's origin (band device units); false when the engine
// gives no glyph.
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

// The first and last glyph origins of the run (band device units) and its
// glyph count; false when the engine gives no glyph.
bool GlyphEnds(STROBJ* pstro, POINTL* first, POINTL* last, ULONG* count)
{
    *count = 0;
    STROBJ_vEnumStart(pstro);
    BOOL more = TRUE;
    while (more) {
        ULONG batch = 0;
        GLYPHPOS* glyphs = nullptr;
        more = STROBJ_bEnum(pstro, &batch, &glyphs);
        if (more == static_cast<BOOL>(DDI_ERROR) || !glyphs)
            break;
        if (batch == 0)
            continue;
        if (*count == 0)
            *first = glyphs[0].ptl;
        *last = glyphs[batch - 1].ptl;
        *count += batch;
    }
    STROBJ_vEnumStart(pstro);
    return *count > 0;
}

// The horizontal scale at which the run's text, in the selected font, runs
// from its first glyph's origin to its last where GDI placed them, where
// the two part: GDI's advances of a simulated bold are wider than the
// font's own, and a face that cannot be embedded is written in a standard
// font of other widths. Each glyph of a long run would then stand ever
// farther from where the bands draw it. Any other run, and one whose ends
// agree within rounding (half a point, or 1% of the run), keeps its width.
double LayoutScale(PdfDocument& document, STROBJ* pstro, FONTOBJ* pfo, const LString& text, double angle)
{
    if (!(pfo->flFontType & FO_SIM_BOLD) && document.IsTrueTypeSelected())
        return 1;
    POINTL first = {}, last = {};
    ULONG count = 0;
    if (!GlyphEnds(pstro, &first, &last, &count) || count < 2 || count > text.GetLength())
        return 1;
    // Along the baseline, which runs (cos, -sin) in device space.
    const double along = ((static_cast<double>(last.x) - first.x) * std::cos(angle) -
                          (static_cast<double>(last.y) - first.y) * std::sin(angle)) /
                         kUnitsPerPoint;
    LString head(text.GetText(), 0, count - 1);
    if (!head.GetBuffer())
        return 1;
    const double scale = document.GetHorizontalScale();
    document.SetHorizontalScale(1.0);
    const double natural = document.GetTextWidth(head.GetText());
    document.SetHorizontalScale(scale);
    if (!(natural > 0) || !(along > 0))
        return 1;
    const double drift = std::fabs(along - natural);
    if (drift <= kLayoutDrift || drift <= natural * kLayoutDriftShare)
        return 1;
    return along / natural;
}

RECTL Union(const RECTL& a, const RECTL& b)
{
    return RECTL{LMinInt32(a.left, b.left), LMinInt32(a.top, b.top), LMaxInt32(a.right, b.right),
                 LMaxInt32(a.bottom, b.bottom)};
}

// What a run may touch in its band (band device units): its background,
// its opaque rectangle and its glyphs' ink; and that ink alone.
struct RunExtent {
    RECTL reach;
    RECTL ink;
    bool inked = false;
};

// Calls visit(position, data) for each glyph of the run whose data the
// font object gives (FO_PATHOBJ); stops, false, when visit does. The run's
// enumeration starts again afterwards.
template <typename Visit>
bool ForEachGlyphData(STROBJ* pstro, FONTOBJ* pfo, Visit visit)
{
    STROBJ_vEnumStart(pstro);
    bool whole = true;
    BOOL more = TRUE;
    while (more && whole) {
        ULONG count = 0;
        GLYPHPOS* glyphs = nullptr;
        more = STROBJ_bEnum(pstro, &count, &glyphs);
        if (more == static_cast<BOOL>(DDI_ERROR) || !glyphs)
            break;
        for (ULONG i = 0; i < count && whole; ++i) {
            HGLYPH handle = glyphs[i].hg;
            GLYPHDATA* data = nullptr;
            if (FONTOBJ_cGetGlyphs(pfo, FO_PATHOBJ, 1, &handle, reinterpret_cast<PVOID*>(&data)) != 1 || !data)
                continue;
            whole = visit(glyphs[i].ptl, *data);
        }
    }
    STROBJ_vEnumStart(pstro);
    return whole;
}

RunExtent GetRunExtent(STROBJ* pstro, FONTOBJ* pfo, const RECTL* opaque)
{
    RunExtent extent;
    extent.reach = pstro->rclBkGround;
    if (opaque && opaque->right > opaque->left && opaque->bottom > opaque->top)
        extent.reach = Union(extent.reach, *opaque);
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

bool Overlap(const RECTL& a, const RECTL& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Calls add(outline, x, y) for each glyph of the run that has an outline
// path, at its position in page device units; stops, false, when add does.
template <typename Add>
bool ForEachGlyphOutline(STROBJ* pstro, FONTOBJ* pfo, LONG bandTop, Add add)
{
    return ForEachGlyphData(pstro, pfo, [&](const POINTL& at, const GLYPHDATA& data) {
        return !data.gdf.ppo || add(data.gdf.ppo, at.x, LAddInt32Saturated(at.y, bandTop));
    });
}

// The run's glyphs whose ink reaches into shown (band device units) as
// their outlines, filled in colour by the winding rule as the bands fill
// them, in one piece. The others are cut away by the band: a line of text
// across a band's edge would otherwise write every glyph's outline once a
// band. A glyph whose ink is not known is kept.
void FillGlyphOutlines(PdfDocument& document, LONG bandTop, STROBJ* pstro, FONTOBJ* pfo, const Colour& colour,
                       const RECTL& shown)
{
    LGraphicsPath outlines;
    outlines.SetFillMode(true);
    if (!ForEachGlyphData(pstro, pfo, [&](const POINTL& at, const GLYPHDATA& data) {
            const RECTL& ink = data.rclInk;
            if (ink.right > ink.left && ink.bottom > ink.top) {
                // A unit round the ink, against rounding of its bounds.
                const RECTL placed{LAddInt32Saturated(LAddInt32Saturated(ink.left, at.x), -1),
                                   LAddInt32Saturated(LAddInt32Saturated(ink.top, at.y), -1),
                                   LAddInt32Saturated(LAddInt32Saturated(ink.right, at.x), 1),
                                   LAddInt32Saturated(LAddInt32Saturated(ink.bottom, at.y), 1)};
                if (!Overlap(placed, shown))
                    return true;
            }
            return !data.gdf.ppo || PathObjToGraphicsPath(outlines, data.gdf.ppo, at.x, LAddInt32Saturated(at.y, bandTop));
        }) || outlines.IsEmpty())
        return;
    OptionalColour fill;
    fill.SetIsSet(1);
    fill.SetColour(AlphaColour(colour, 255));
    document.FillPath(fill, outlines);
}

}  // namespace

bool SelectFontFromFontObj(PdfDocument& document, FONTOBJ* pfo, float size)
{
    IFIMETRICS* ifi = pfo ? FONTOBJ_pifi(pfo) : nullptr;
    if (!ifi)
        return false;
    int32_t flags = 0;
    if ((ifi->fsSelection & FM_SEL_BOLD) || ifi->usWinWeight >= 600)
        flags |= FontAttributes::kBold;
    if (ifi->fsSelection & FM_SEL_ITALIC)
        flags |= FontAttributes::kItalic;
    // The face name lies inside the metrics' own bytes: it is read no
    // further than they reach.
    WCHAR faceName[FontAttributes::kFaceSize] = {};
    if (ifi->dpwszFaceName >= static_cast<PTRDIFF>(sizeof(IFIMETRICS)) &&
        static_cast<uint64_t>(ifi->dpwszFaceName) < ifi->cjThis) {
        const WCHAR* face = reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(ifi) + ifi->dpwszFaceName);
        uint64_t room = (ifi->cjThis - static_cast<uint64_t>(ifi->dpwszFaceName)) / sizeof(WCHAR);
        for (uint64_t i = 0; i + 1 < FontAttributes::kFaceSize && i < room && face[i]; ++i)
            faceName[i] = face[i];
    }
    document.SelectFont(FontAttributes(faceName, size, flags));
    return true;
}

double GetTextAngle(FONTOBJ* pfo)
{
    XFORMOBJ* xform = FONTOBJ_pxoGetXform(pfo);
    POINTL vector = {0, 10000};
    if (!xform || !XFORMOBJ_bApplyXform(xform, XF_LTOL, 1, &vector, &vector))
        return 0;
    if (vector.x == 0 && vector.y == 0)
        return -kPi / 2;
    return kPi / 2 - std::atan2(static_cast<double>(vector.y), static_cast<double>(vector.x));
}

float GetTextSize(FONTOBJ* pfo)
{
    XFORMOBJ* xform = FONTOBJ_pxoGetXform(pfo);
    IFIMETRICS* ifi = FONTOBJ_pifi(pfo);
    XFORML matrix = {};
    if (!xform || !ifi || XFORMOBJ_iGetXform(xform, &matrix) == DDI_ERROR || pfo->sizLogResPpi.cy <= 0)
        return 2;
    float length = std::sqrt(matrix.eM21 * matrix.eM21 + matrix.eM22 * matrix.eM22);
    float size = static_cast<float>(static_cast<double>(length) * ifi->fwdUnitsPerEm * 72 / pfo->sizLogResPpi.cy);
    return size < 2 ? 2 : size;
}

void OemRecordTextRun(PdfDocument& document, LONG bandTop, LONG bandWidth, LONG bandHeight, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                      RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, bool merge, const RECTL* prclExtra)
{
    RECTL bounds = pstro->rclBkGround;
    RECTL pageBounds = {bounds.left, LAddInt32Saturated(bounds.top, bandTop), bounds.right,
                        LAddInt32Saturated(bounds.bottom, bandTop)};
    // Without a first glyph only the opaque rectangle is recorded.
    POINTL origin = {};
    const bool hasGlyph = FirstGlyphOrigin(pstro, &origin);
    // A run that reaches beyond its band is handed again by every band it
    // touches: each draws its own part, in its own order, and one of them
    // writes its text.
    const RunExtent extent = GetRunExtent(pstro, pfo, prclOpaque);
    const RECTL& reach = extent.reach;
    const OemRunKey key{pageBounds, POINTL{origin.x, LAddInt32Saturated(origin.y, bandTop)}, pstro->cGlyphs,
                        OemHashRunText(pstro->pwszOrg, pstro->cGlyphs)};
    OemCrossingRun* crossing = hasGlyph ? OemFindCrossingRun(key, bandTop) : nullptr;
    if (crossing) {
        crossing->lastBandTop = bandTop;
    } else if (hasGlyph) {
        // Handed for a band it has nothing in (GDI's bounds of a run hold a
        // margin): the bands it touches draw it.
        if (reach.bottom <= 0 || reach.top >= bandHeight)
            return;
        // An earlier band may have got it, and the table could not keep it.
        if (reach.top < 0 && OemCrossingRunsLost())
            return;
        if (reach.top < 0 || reach.bottom > bandHeight)
            crossing = OemAddCrossingRun(key, bandTop, LAddInt32Saturated(reach.bottom, bandTop));
    }
    const RECTL band = {0, bandTop, bandWidth, LAddInt32Saturated(bandTop, bandHeight)};
    // A run in its band alone: a clip that holds all of its background is
    // the band's edge, not the application's.
    CLIPOBJ* clip = pco;
    if (!crossing && ClipCutsOnlyTheBand(pco, bounds, bandHeight))
        clip = nullptr;
    // Its part in this band, cut to the band: by the band's own clip, or by
    // the band's rows when the clip is trivial.
    const RECTL* cut = crossing && (!pco || pco->iDComplexity == DC_TRIVIAL) ? &band : nullptr;
    // The text is written by the first band that shows some of the run's
    // ink: a reader may leave out text that its clip hides whole.
    RECTL shown = {0, 0, bandWidth, bandHeight};
    if (pco && pco->iDComplexity != DC_TRIVIAL)
        shown = RECTL{LMaxInt32(shown.left, pco->rclBounds.left), LMaxInt32(shown.top, pco->rclBounds.top),
                      LMinInt32(shown.right, pco->rclBounds.right), LMinInt32(shown.bottom, pco->rclBounds.bottom)};
    const bool writesText =
            !crossing || (!crossing->textWritten && Overlap(extent.inked ? extent.ink : bounds, shown));

    // The held run came before this one: it is drawn before anything of
    // this run, its background too, which covers it where the bands do.
    OemPendingRun& held = OemGetPendingRun();
    if (merge) {
        if (writesText && held.pending && held.bounds.top == pageBounds.top && pageBounds.left < held.bounds.right) {
            held.bounds.right = LAddInt32Saturated(pageBounds.left, -kMergeGap);
            held.scale = FitPendingTextToRect(document, held.text.GetText(), held.bounds, held.scale);
        }
        FlushPendingTextTo(document);
    }

    // The opaque rectangle lies under the glyphs: without it, text on a
    // background of its own (white on red) would be lost on the page.
    if (prclOpaque && pboOpaque)
        RecordOpaqueRect(document, bandTop, *prclOpaque, pboOpaque, clip, cut);
    LString text(pstro->pwszOrg, 0, pstro->cGlyphs);
    if (!text.GetBuffer())
        return;

    Colour colour;
    if (pboFore)
        colour = Colour(static_cast<uint32_t>(BRUSHOBJ_ulGetBrushColor(pboFore) & 0xFFFFFF));
    const int32_t x = RoundToInt(origin.x / static_cast<double>(kUnitsPerPoint));
    const double angle = GetTextAngle(pfo);
    if (writesText) {
        float size = GetTextSize(pfo);
        if (pboFore)
            document.SetColour(colour);
        if (pboOpaque) {
            ULONG back = BRUSHOBJ_ulGetBrushColor(pboOpaque);
            document.SetBackgroundColour((back & 0xFF) / 255.0, ((back >> 8) & 0xFF) / 255.0,
                                         ((back >> 16) & 0xFF) / 255.0);
        }
        if (!hasGlyph || !SelectFontFromFontObj(document, pfo, size))
            return;
        int32_t y = document.GetLineTopForBaseline((static_cast<double>(origin.y) + bandTop) / kUnitsPerPoint);
        const double scale = LayoutScale(document, pstro, pfo, text, angle);
        // A held run is drawn later, in the clip it came with.
        if (merge && !TakePartClip(held.clip, bandTop, clip, cut))
            return;
        if (crossing)
            crossing->textWritten = true;
        if (merge) {
            held.text.Assign(text.GetText());
            held.pending = true;
            held.x = x;
            held.y = y;
            held.angle = angle;
            held.bounds = pageBounds;
            held.scale = scale;
        } else {
            bool clipped = false;
            if (BeginPart(document, bandTop, clip, cut, &clipped)) {
                document.SetHorizontalScale(scale);
                document.DrawTextLines(text.GetText(), x, y, static_cast<float>(angle));
                document.SetHorizontalScale(1.0);
                OemEndClip(document, clipped);
            }
        }
    } else if (pboFore) {
        // Another band wrote the text: this band's part is its glyphs'
        // outlines, as the band draws them.
        bool clipped = false;
        if (BeginPart(document, bandTop, clip, cut, &clipped)) {
            FillGlyphOutlines(document, bandTop, pstro, pfo, colour, shown);
            OemEndClip(document, clipped);
        }
    }

    IFIMETRICS* ifi = FONTOBJ_pifi(pfo);
    if (ifi && (ifi->fsSelection & FM_SEL_UNDERSCORE)) {
        // In the run's clip, as the bands cut it.
        bool clipped = false;
        if (BeginPart(document, bandTop, clip, cut, &clipped)) {
            // A bar along the background's bottom fits an upright run only.
            if (std::fabs(angle) > FLT_MIN)
                RecordExtraRects(document, colour, prclExtra, bandTop);
            else
                RecordUnderline(document, colour, x, pageBounds.right, pageBounds.bottom / kUnitsPerPoint);
            OemEndClip(document, clipped);
        }
    }
}

bool OemRecordGlyphOutlines(PdfDocument& document, LONG bandTop, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                            RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, MIX mix, const RECTL* prclExtra)
{
    OptionalColour background;
    background.SetIsSet(0);
    if (prclOpaque && !ColourFromMix(background, (mix >> 8) & 0xFF, pboOpaque))
        return false;
    OptionalColour foreground;
    if (!ColourFromMix(foreground, mix & 0xFF, pboFore))
        return false;
    bool clipped = false;
    if (!OemBeginClip(document, bandTop, pco, &clipped))
        return false;
    if (prclOpaque && background.IsSet()) {
        LGraphicsPath box;
        AddDeviceRect(box, *prclOpaque, bandTop);
        document.FillPath(background, box);
    }
    ForEachGlyphOutline(pstro, pfo, bandTop, [&](PATHOBJ* ppo, LONG x, LONG y) {
        LGraphicsPath outline;
        if (PathObjToGraphicsPath(outline, ppo, x, y))
            document.FillPath(foreground, outline);
        return true;
    });
    // The underline and strike-out bars handed with the run, up to the
    // first empty rectangle, as the bands fill them.
    for (const RECTL* bar = prclExtra; bar && !(bar->left == 0 && bar->top == 0 && bar->right == 0 && bar->bottom == 0);
         ++bar) {
        if (bar->right <= bar->left || bar->bottom <= bar->top)
            continue;
        LGraphicsPath box;
        AddDeviceRect(box, *bar, bandTop);
        document.FillPath(foreground, box);
    }
    OemEndClip(document, clipped);
    return true;
}
