// The text hook's recording: Unicode runs as PDF text, glyph-index runs as
// glyph outlines.
#include "render_plugin/OemTextRecording.h"

#include <cmath>

#include "foundation/LNumeric.h"
#include "foundation/LString.h"
#include "imaging/LGraphicsPath.h"
#include "imaging/FontAttributes.h"
#include "render_plugin/OemClipScope.h"
#include "render_plugin/OemDrawingValues.h"
#include "render_plugin/OemGlyphForms.h"
#include "render_plugin/OemHeldClip.h"
#include "render_plugin/OemOwedText.h"
#include "render_plugin/OemPathConversion.h"
#include "render_plugin/OemPendingText.h"
#include "render_plugin/OemRunGlyphs.h"
#include "render_plugin/OemTextRunPlan.h"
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

// A rectangle of band device units as page points, in double: its sides may
// lie anywhere in 32 bits, so their sums and differences may not fit one.
void AddDeviceRect(LGraphicsPath& path, const RECTL& rect, LONG bandTop)
{
    path.AddRectangle(static_cast<float>(rect.left / static_cast<double>(kUnitsPerPoint)),
                      static_cast<float>((static_cast<double>(rect.top) + bandTop) / kUnitsPerPoint),
                      static_cast<float>((static_cast<double>(rect.right) - rect.left) / kUnitsPerPoint),
                      static_cast<float>((static_cast<double>(rect.bottom) - rect.top) / kUnitsPerPoint));
}

// The bars handed with a run filled in the run's colour.
void RecordExtraRects(PdfDocument& document, const Colour& colour, const RECTL* rects, LONG bandTop)
{
    ForEachBar(rects, [&](const RECTL& rect) {
        LGraphicsPath bar;
        AddDeviceRect(bar, rect, bandTop);
        document.FillPathWithColour(colour, bar);
    });
}

// The clip of a run's part as the plan has it: the band's rows, or the
// run's clip. False when the clip cannot be had.
bool TakePartClip(OemHeldClip& held, const OemTextRunPlan& plan)
{
    return plan.cutToBand ? held.TakeRect(plan.band) : held.TakeFrom(plan.clip, plan.bandTop);
}

// The clip bracket of a run's part as the plan has it. Not open, having
// written nothing, when the clip cannot be had.
class PartClipScope
{
public:
    PartClipScope(PdfDocument& document, const OemTextRunPlan& plan)
        : taken_(TakePartClip(held_, plan)), scope_(document, held_)
    {
    }
    bool IsOpen() const { return taken_; }

private:
    OemHeldClip held_;
    bool taken_;
    OemClipScope scope_;
};

// The run's opaque rectangle (band device units) filled in the opaque
// brush's colour, inside the clip of the run's part.
void RecordOpaqueRect(PdfDocument& document, const OemTextRunPlan& plan, const RECTL& rect, BRUSHOBJ* pboOpaque)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    OptionalColour colour;
    colour.SetIsSet(1);
    colour.SetColour(AlphaColour(Colour(static_cast<uint32_t>(BRUSHOBJ_ulGetBrushColor(pboOpaque) & 0xFFFFFF)), 255));
    PartClipScope clip(document, plan);
    if (!clip.IsOpen())
        return;
    LGraphicsPath box;
    AddDeviceRect(box, rect, plan.bandTop);
    document.FillPath(colour, box);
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

// Calls add(outline, x, y) for each glyph of the run that has an outline
// path, at its position in page device units; stops, false, when add does.
template <typename Add>
bool ForEachGlyphOutline(STROBJ* pstro, FONTOBJ* pfo, LONG bandTop, Add add)
{
    return ForEachGlyphData(pstro, pfo, [&](const POINTL& at, const GLYPHDATA& data) {
        return !data.gdf.ppo || add(data.gdf.ppo, at.x, LAddInt32Saturated(at.y, bandTop));
    });
}

}  // namespace

namespace {

// The font request of a FONTOBJ at size points; false without metrics.
bool FontFromFontObj(FONTOBJ* pfo, float size, FontAttributes* font)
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
    *font = FontAttributes(faceName, size, flags);
    return true;
}

}  // namespace

bool SelectFontFromFontObj(PdfDocument& document, FONTOBJ* pfo, float size)
{
    FontAttributes font(nullptr, 0, 0);
    if (!FontFromFontObj(pfo, size, &font))
        return false;
    document.SelectFont(font);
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

namespace {

// Keeps the run's text as it would be written here, for the band of its
// baseline to settle or, when that band never gets the run, to be written
// later (OemOwedText.h). Without a free record, or when the text's font or
// clip cannot be had here, this band writes it at once.
void LeaveText(PdfDocument& document, const OemTextRunPlan& plan, STROBJ* pstro, FONTOBJ* pfo, const LString& text,
               double angle, const Colour* colour)
{
    FontAttributes font(nullptr, 0, 0);
    if (!plan.hasGlyph || !FontFromFontObj(pfo, GetTextSize(pfo), &font))
        return;
    OemOwedText* owed = OemOweText(plan.crossing->serial);
    if (owed)
        owed->text.Assign(text.GetText());
    if (owed && owed->text.GetBuffer() && TakePartClip(owed->clip, plan)) {
        document.SelectFont(font);
        owed->baselineRow = plan.baselineRow;
        owed->font = font;
        owed->coloured = colour != nullptr;
        if (colour)
            owed->colour = *colour;
        owed->x = plan.x;
        owed->y = document.GetLineTopForBaseline(OemTextBaseline(plan));
        owed->angle = angle;
        owed->scale = LayoutScale(document, pstro, pfo, text, angle);
        return;
    }
    if (owed)
        OemSettleText(plan.crossing->serial);
    PartClipScope clip(document, plan);
    if (!clip.IsOpen())
        return;
    document.SelectFont(font);
    if (colour)
        document.SetColour(*colour);
    const double scale = LayoutScale(document, pstro, pfo, text, angle);
    document.SetHorizontalScale(scale);
    const int32_t y = document.GetLineTopForBaseline(OemTextBaseline(plan));
    document.DrawTextLines(text.GetText(), plan.x, y, static_cast<float>(angle));
    document.SetHorizontalScale(1.0);
    plan.crossing->textWritten = true;
}

// The part of a run the plan gives this band: the held run's hand-off, the
// opaque rectangle, the text (or, where another band writes it, the
// glyphs' outlines) and the bars, in that order.
void WriteTextRun(PdfDocument& document, const OemTextRunPlan& plan, STROBJ* pstro, FONTOBJ* pfo,
                  const RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, bool merge, const RECTL* prclExtra)
{
    // The held run came before this one: it is drawn before anything of
    // this run, its background too, which covers it where the bands do.
    OemPendingRun& held = OemGetPendingRun();
    if (merge) {
        if (plan.writesText && held.pending && held.bounds.top == plan.pageBounds.top &&
            plan.pageBounds.left < held.bounds.right) {
            held.bounds.right = LAddInt32Saturated(plan.pageBounds.left, -kMergeGap);
            held.scale = FitPendingTextToRect(document, held.text.GetText(), held.bounds, held.scale);
        }
        FlushPendingTextTo(document);
    }

    // The opaque rectangle lies under the glyphs: without it, text on a
    // background of its own (white on red) would be lost on the page.
    if (prclOpaque && pboOpaque)
        RecordOpaqueRect(document, plan, *prclOpaque, pboOpaque);
    LString text(pstro->pwszOrg, 0, pstro->cGlyphs);
    if (!text.GetBuffer())
        return;

    Colour colour;
    if (pboFore)
        colour = Colour(static_cast<uint32_t>(BRUSHOBJ_ulGetBrushColor(pboFore) & 0xFFFFFF));
    const double angle = GetTextAngle(pfo);
    if (plan.writesText) {
        float size = GetTextSize(pfo);
        if (pboFore)
            document.SetColour(colour);
        if (pboOpaque) {
            ULONG back = BRUSHOBJ_ulGetBrushColor(pboOpaque);
            document.SetBackgroundColour((back & 0xFF) / 255.0, ((back >> 8) & 0xFF) / 255.0,
                                         ((back >> 16) & 0xFF) / 255.0);
        }
        if (!plan.hasGlyph || !SelectFontFromFontObj(document, pfo, size))
            return;
        const int32_t y = document.GetLineTopForBaseline(OemTextBaseline(plan));
        const double scale = LayoutScale(document, pstro, pfo, text, angle);
        // A held run is drawn later, in the clip it came with.
        if (merge && !TakePartClip(held.clip, plan))
            return;
        if (plan.crossing) {
            plan.crossing->textWritten = true;
            OemSettleText(plan.crossing->serial);
        }
        if (merge) {
            held.text.Assign(text.GetText());
            held.pending = true;
            held.x = plan.x;
            held.y = y;
            held.angle = angle;
            held.bounds = plan.pageBounds;
            held.scale = scale;
        } else {
            // A crossing run's part: its clip and its text in one piece.
            if (plan.crossing)
                document.BeginJoinedPiece();
            {
                PartClipScope clip(document, plan);
                if (clip.IsOpen()) {
                    document.SetHorizontalScale(scale);
                    document.DrawTextLines(text.GetText(), plan.x, y, static_cast<float>(angle));
                    document.SetHorizontalScale(1.0);
                }
            }
            document.EndJoinedPiece();
        }
    } else {
        // Another band writes the text: this band's part is its glyphs'
        // outlines, as the band draws them.
        if (pboFore) {
            // Its clip and its glyphs in one piece.
            document.BeginJoinedPiece();
            {
                PartClipScope clip(document, plan);
                if (clip.IsOpen())
                    OemFillGlyphOutlines(document, plan.bandTop, pstro, pfo, colour, plan.shown);
            }
            document.EndJoinedPiece();
        }
        if (plan.leavesText)
            LeaveText(document, plan, pstro, pfo, text, angle, pboFore ? &colour : nullptr);
    }

    // The underline and strike-out where GDI puts them and the bands fill
    // them, upright or turned, in the run's clip as the bands cut it: each
    // band its own part of a bar.
    if (OemHasBars(prclExtra)) {
        PartClipScope clip(document, plan);
        if (clip.IsOpen())
            RecordExtraRects(document, colour, prclExtra, plan.bandTop);
    }
}

}  // namespace

void OemRecordTextRun(PdfDocument& document, LONG bandTop, LONG bandWidth, LONG bandHeight, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                      RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, bool merge, const RECTL* prclExtra)
{
    // Text a band above this one left to the band of its baseline, which
    // has passed without writing it.
    if (OemTextsOwed()) {
        if (merge)
            FlushPendingTextTo(document);
        OemWriteOwedTexts(document, bandTop);
    }
    const OemTextRunPlan plan =
            OemPlanTextRun(bandTop, bandWidth, bandHeight, pstro, pfo, pco, prclOpaque, prclExtra);
    if (plan.recordsNothing)
        return;
    WriteTextRun(document, plan, pstro, pfo, prclOpaque, pboFore, pboOpaque, merge, prclExtra);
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
    OemClipScope clip(document, bandTop, pco);
    if (!clip.IsOpen())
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
    ForEachBar(prclExtra, [&](const RECTL& bar) {
        LGraphicsPath box;
        AddDeviceRect(box, bar, bandTop);
        document.FillPath(foreground, box);
    });
    return true;
}
