#include "render_plugin/OemPathRecording.h"

#include "render_plugin/OemClipScope.h"
#include "render_plugin/OemDrawingValues.h"
#include "render_plugin/OemPathConversion.h"
#include "winplat/engine.h"

namespace {

// The foreground ROP2 code of a MIX.
int ForegroundMix(MIX mix) { return static_cast<int>(mix & 0xFF); }

// A cosmetic line lights the pixels whose centres (the whole device units)
// lie nearest it, one pixel across; pixel (x, y) covers the page from
// (x, y) to (x + 1, y + 1). Drawn one pixel wide through the pixels'
// middles, half a unit further right and down, the line covers them and
// nothing beside them, where at the units themselves it would run along
// their edges, which a reader at the bands' resolution then shows on either
// side, or leaves out. Fills and geometric pens cover the pixels whose
// centres lie inside their outlines, whose edges do not move.
constexpr double kCosmeticShift = 0.5;

// The line's style and width in points, as the writer's strokes take them.
struct Pen {
    explicit Pen(const LINEATTRS* la)
        : width(LineWidthInPoints(la)), given(la != nullptr), cosmetic(!la || !(la->fl & LA_GEOMETRIC))
    {
        if (la)
            LineAttrsToPen(style, la);
    }
    const LineStyle* Style() const { return given ? &style : nullptr; }
    double Shift() const { return cosmetic ? kCosmeticShift : 0.0; }

    LineStyle style;
    float width;
    bool given;
    bool cosmetic;
};

// The engine path in points, moved by shift device units right and down;
// with a fill mode it takes its rule. False when the path cannot be had.
bool ReadPath(LGraphicsPath& path, LONG bandTop, PATHOBJ* ppo, const FLONG* fillMode, double shift)
{
    if (!PathObjToGraphicsPath(path, ppo, shift, bandTop + shift))
        return false;
    if (fillMode)
        path.SetFillMode(IsWindingFill(*fillMode));
    return true;
}

// The engine path in points, painted by paint(path) inside the clip. False
// when the path cannot be had.
template <typename Paint>
bool PaintPath(PdfDocument& document, LONG bandTop, PATHOBJ* ppo, CLIPOBJ* pco, const FLONG* fillMode, double shift,
               Paint paint)
{
    LGraphicsPath path;
    if (!ReadPath(path, bandTop, ppo, fillMode, shift))
        return false;
    OemClipScope clip(document, bandTop, pco);
    if (!clip.IsOpen())
        return false;
    paint(path);
    return true;
}

}  // namespace

bool OemRecordStrokePath(PdfDocument& document, LONG bandTop, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                         LINEATTRS* plineattrs, MIX mix)
{
    OptionalColour colour;
    if (!ColourFromMix(colour, ForegroundMix(mix), pbo))
        return false;
    if (!colour.IsSet())
        return true;
    const Pen pen(plineattrs);
    return PaintPath(document, bandTop, ppo, pco, nullptr, pen.Shift(), [&](const LGraphicsPath& path) {
        document.StrokePath(colour, path, pen.width, pen.Style());
    });
}

bool OemRecordFillPath(PdfDocument& document, LONG bandTop, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, MIX mix,
                       FLONG flOptions)
{
    OptionalColour colour;
    if (!ColourFromMix(colour, ForegroundMix(mix), pbo))
        return false;
    if (!colour.IsSet())
        return true;
    return PaintPath(document, bandTop, ppo, pco, &flOptions, 0.0,
                     [&](const LGraphicsPath& path) { document.FillPath(colour, path); });
}

bool OemRecordStrokeAndFillPath(PdfDocument& document, LONG bandTop, PATHOBJ* ppo, CLIPOBJ* pco,
                                BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill, MIX mixFill,
                                FLONG flOptions)
{
    OptionalColour stroke;
    OptionalColour fill;
    if (!ColourFromMix(stroke, ForegroundMix(mixFill), pboStroke) ||
        !ColourFromMix(fill, ForegroundMix(mixFill), pboFill))
        return false;
    if (!stroke.IsSet() && !fill.IsSet())
        return true;
    const Pen pen(plineattrs);
    // A cosmetic outline takes the path moved as its own.
    LGraphicsPath moved;
    if (pen.cosmetic && !ReadPath(moved, bandTop, ppo, nullptr, pen.Shift()))
        return false;
    // The fill first and the stroke over it, as GDI paints: the stroke is
    // seen whole. An unset colour draws nothing. The bands paint each pixel
    // once, by the stroke where it covers the fill: a translucent stroke
    // shows over the page there, so the fill leaves out what it covers.
    const bool translucentStroke =
        fill.IsSet() && stroke.IsSet() && stroke.GetColour().GetAlpha() != AlphaColour::kOpaque;
    return PaintPath(document, bandTop, ppo, pco, &flOptions, 0.0, [&](const LGraphicsPath& path) {
        const LGraphicsPath& outline = pen.cosmetic ? moved : path;
        if (translucentStroke)
            document.FillPathOutsideStroke(fill, path, outline, pen.width, pen.Style());
        else
            document.FillPath(fill, path);
        document.StrokePath(stroke, outline, pen.width, pen.Style());
    });
}

bool OemRecordLine(PdfDocument& document, LONG bandTop, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2,
                   LONG y2, MIX mix)
{
    OptionalColour colour;
    if (!ColourFromMix(colour, ForegroundMix(mix), pbo))
        return false;
    if (!colour.IsSet())
        return true;
    // In double: a LONG plus the band top may not fit a LONG. Through the
    // middles of its pixels, as a cosmetic stroke.
    const double top = bandTop + kCosmeticShift;
    const float points[4] = {static_cast<float>((x1 + kCosmeticShift) / 4.0), static_cast<float>((y1 + top) / 4.0),
                             static_cast<float>((x2 + kCosmeticShift) / 4.0), static_cast<float>((y2 + top) / 4.0)};
    LGraphicsPath path;
    path.AddLines(points, 2);
    OemClipScope clip(document, bandTop, pco);
    if (!clip.IsOpen())
        return false;
    document.StrokePath(colour, path, LineWidthInPoints(nullptr), nullptr);
    return true;
}
