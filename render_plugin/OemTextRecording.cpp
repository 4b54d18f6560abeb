// The text hook's recording: Unicode runs as PDF text, glyph-index runs as
// glyph outlines.
#include "render_plugin/OemTextRecording.h"

#include <cmath>

#include "foundation/LNumeric.h"
#include "foundation/LString.h"
#include "imaging/LGraphicsPath.h"
#include "pdf/FontAttributes.h"
#include "render_plugin/OemCrossingRuns.h"
#include "render_plugin/OemDrawingValues.h"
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

// The run's opaque rectangle (band device units) filled in the opaque
// brush's colour, inside the run's clip.
void RecordOpaqueRect(PdfDocument& document, LONG bandTop, const RECTL& rect, BRUSHOBJ* pboOpaque, CLIPOBJ* pco,
                      bool wholePath)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    OptionalColour colour;
    colour.SetIsSet(1);
    colour.SetColour(AlphaColour(Colour(static_cast<uint32_t>(BRUSHOBJ_ulGetBrushColor(pboOpaque) & 0xFFFFFF)), 255));
    bool clipped = false;
    if (!OemBeginClip(document, bandTop, pco, &clipped, wholePath))
        return;
    LGraphicsPath box;
    AddDeviceRect(box, rect, bandTop);
    document.FillPath(colour, box);
    OemEndClip(document, clipped);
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
                      RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, bool merge)
{
    RECTL bounds = pstro->rclBkGround;
    RECTL pageBounds = {bounds.left, LAddInt32Saturated(bounds.top, bandTop), bounds.right,
                        LAddInt32Saturated(bounds.bottom, bandTop)};
    // Handed again for a later band: it was recorded in the first band that
    // got it, whole; this band's clip is its say on the run's clip. A run
    // that no earlier band got (its clip missed them) is recorded here.
    const bool startsHere = !(bandTop > 0 && bounds.top < 0);
    if (!startsHere) {
        if (OemCrossingRun* earlier = OemFindCrossingRun(pageBounds, bandTop)) {
            OemAddBandClip(*earlier, pco, bounds, bandTop, bandWidth, bandHeight);
            return;
        }
        if (OemCrossingRunsLost())
            return;
    }
    // Across the band's bottom, a clip of rectangles is known only when
    // every band has had the run: its piece is reserved and written when
    // the page ends. A path clip's path is whole in every band: it is taken
    // without the band's bounds. Merged runs are drawn unclipped.
    const bool crosses = bounds.bottom > bandHeight;
    OemCrossingRun* crossing = crosses ? OemAddCrossingRun(pageBounds, bandTop) : nullptr;
    const bool defer = crossing && !merge && pco && pco->iMode == TC_RECTANGLES;
    const bool wholePath = crossing && pco && pco->iMode != TC_RECTANGLES;
    if (crossing) {
        OemAddBandClip(*crossing, pco, bounds, bandTop, bandWidth, bandHeight);
        // The bands above hid the run's top.
        crossing->cut = crossing->cut || !startsHere;
    }
    // A clip from the band's top down is the band's edge only where the
    // run starts in this band: above it, the bands that did not get it hid
    // it.
    CLIPOBJ* clip = startsHere && OemClipCutsOnlyTheBand(pco, bounds, bandHeight) ? nullptr : pco;
    if (defer) {
        crossing->clipPiece = document.ReserveClipPiece();
        clip = nullptr;
    }
    // The opaque rectangle lies under the glyphs: without it, text on a
    // background of its own (white on red) would be lost on the page.
    if (prclOpaque && pboOpaque)
        RecordOpaqueRect(document, bandTop, *prclOpaque, pboOpaque, clip, wholePath);
    LString text(pstro->pwszOrg, 0, pstro->cGlyphs);
    // The reserved "q" is closed whatever is drawn inside it.
    auto closeReserved = [&]() {
        if (defer && crossing->clipPiece)
            document.RestoreGraphicsState();
    };
    if (!text.GetBuffer()) {
        closeReserved();
        return;
    }

    OemPendingRun& held = OemGetPendingRun();
    if (merge) {
        if (held.pending && held.bounds.top == pageBounds.top && pageBounds.left < held.bounds.right) {
            held.bounds.right = LAddInt32Saturated(pageBounds.left, -kMergeGap);
            FitPendingTextToRect(document, held.text.GetText(), held.bounds);
        }
        FlushPendingTextTo(document);
    }

    double angle = GetTextAngle(pfo);
    float size = GetTextSize(pfo);
    Colour colour;
    if (pboFore) {
        colour = Colour(static_cast<uint32_t>(BRUSHOBJ_ulGetBrushColor(pboFore) & 0xFFFFFF));
        document.SetColour(colour);
    }
    if (pboOpaque) {
        ULONG back = BRUSHOBJ_ulGetBrushColor(pboOpaque);
        document.SetBackgroundColour((back & 0xFF) / 255.0, ((back >> 8) & 0xFF) / 255.0, ((back >> 16) & 0xFF) / 255.0);
    }

    STROBJ_vEnumStart(pstro);
    ULONG count = 0;
    GLYPHPOS* glyphs = nullptr;
    BOOL more = STROBJ_bEnum(pstro, &count, &glyphs);
    if (more == static_cast<BOOL>(DDI_ERROR) || count == 0 || !glyphs || !SelectFontFromFontObj(document, pfo, size)) {
        closeReserved();
        return;
    }
    int32_t x = RoundToInt(glyphs[0].ptl.x / static_cast<double>(kUnitsPerPoint));
    int32_t y = RoundToInt((static_cast<double>(glyphs[0].ptl.y) + bandTop) / kUnitsPerPoint - document.GetAscent());

    if (merge) {
        held.text.Assign(text.GetText());
        held.pending = true;
        held.x = x;
        held.y = y;
        held.angle = angle;
        held.bounds = pageBounds;
    } else {
        bool clipped = false;
        if (OemBeginClip(document, bandTop, clip, &clipped, wholePath)) {
            document.DrawTextLines(text.GetText(), x, y, static_cast<float>(angle));
            OemEndClip(document, clipped);
        }
    }
    closeReserved();

    IFIMETRICS* ifi = FONTOBJ_pifi(pfo);
    if (ifi && (ifi->fsSelection & FM_SEL_UNDERSCORE))
        RecordUnderline(document, colour, x, pageBounds.right, pageBounds.bottom / kUnitsPerPoint);
}

bool OemRecordGlyphOutlines(PdfDocument& document, LONG bandTop, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                            RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, MIX mix)
{
    STROBJ_vEnumStart(pstro);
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
    BOOL more = TRUE;
    while (more) {
        ULONG count = 0;
        GLYPHPOS* glyphs = nullptr;
        more = STROBJ_bEnum(pstro, &count, &glyphs);
        if (more == static_cast<BOOL>(DDI_ERROR) || !glyphs)
            break;
        for (ULONG i = 0; i < count; ++i) {
            HGLYPH handle = glyphs[i].hg;
            GLYPHDATA* data = nullptr;
            if (FONTOBJ_cGetGlyphs(pfo, FO_PATHOBJ, 1, &handle, reinterpret_cast<PVOID*>(&data)) != 1 || !data ||
                !data->gdf.ppo)
                continue;
            LGraphicsPath outline;
            if (PathObjToGraphicsPath(outline, data->gdf.ppo, glyphs[i].ptl.x,
                                      LAddInt32Saturated(glyphs[i].ptl.y, bandTop)))
                document.FillPath(foreground, outline);
        }
    }
    OemEndClip(document, clipped);
    return true;
}
