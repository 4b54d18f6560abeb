// The cairo band renderer: fills, strokes and lines.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/unidrv/UnidrvCairoRenderer.h"
#include "host/unidrv/UnidrvRop3.h"
#include "host/unidrv/UnidrvStrokeBounds.h"
#include "winplat/engine.h"

namespace {

// A geometric pen's world-to-device transform: the linear part of the
// XFORMOBJ (the identity without one, or for one that cannot be inverted),
// and how much it stretches a length at most and at least.
struct PenTransform {
    // The linear part alone, with no translation: only the pen's shape and the stretch of its
    // width are taken from it, while the path itself stays in device space.
    cairo_matrix_t matrix;
    double largest = 1;
    double smallest = 1;
};

PenTransform ReadPenTransform(XFORMOBJ* pxo)
{
    PenTransform pen;
    cairo_matrix_init_identity(&pen.matrix);
    XFORML x{};
    // With no transform, or one that cannot be read, the pen keeps the identity, so world and
    // device units match and both stretches stay 1.
    if (!pxo || XFORMOBJ_iGetXform(pxo, &x) == DDI_ERROR)
        return pen;
    const double a = x.eM11, b = x.eM12, c = x.eM21, d = x.eM22;
    // A determinant within 1e-9 of zero, or any value that is not finite, also leaves the
    // identity. This is why StrokeInto can invert pen.matrix without a check.
    const double det = a * d - b * c;
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d) || !std::isfinite(det) ||
        std::fabs(det) < 1e-9)
        return pen;
    // GDI maps (x, y) to (x eM11 + y eM21, x eM12 + y eM22).
    cairo_matrix_init(&pen.matrix, a, b, c, d, 0, 0);
    pen.largest = UnidrvStrokeBounds::LargestStretch(a, b, c, d);
    pen.smallest = UnidrvStrokeBounds::SmallestStretch(a, b, c, d);
    return pen;
}

// The pen's width in world units: never below one device pixel.
double PenWidth(const LINEATTRS* attrs, const PenTransform& pen)
{
    // A width that is negative or not a number counts as zero, so the lower bound below sets it.
    double width = attrs->elWidth.e;
    if (!std::isfinite(width) || width < 0)
        width = 0;
    // The width is raised to 1 / smallest, which the pen's least stretch maps to one device pixel,
    // and capped at 1e7. For example, smallest = 0.5 gives a width of at least 2 world units.
    return std::min(std::max(width, 1 / pen.smallest), 1e7);
}

// End caps other than square and butt, including unknown values, are drawn round.
cairo_line_cap_t CairoCap(ULONG cap)
{
    switch (cap) {
    case ENDCAP_SQUARE:
        return CAIRO_LINE_CAP_SQUARE;
    case ENDCAP_BUTT:
        return CAIRO_LINE_CAP_BUTT;
    default:
        return CAIRO_LINE_CAP_ROUND;
    }
}

// Joins other than bevel and miter are drawn round.
cairo_line_join_t CairoJoin(ULONG join)
{
    switch (join) {
    case JOIN_BEVEL:
        return CAIRO_LINE_JOIN_BEVEL;
    case JOIN_MITER:
        return CAIRO_LINE_JOIN_MITER;
    default:
        return CAIRO_LINE_JOIN_ROUND;
    }
}

double MiterLimit(const LINEATTRS* attrs)
{
    // A miter limit that is not finite falls back to 10; any other limit is capped at 1e6.
    return std::isfinite(attrs->eMiterLimit) ? std::min<double>(attrs->eMiterLimit, 1e6) : 10.0;
}

}  // namespace

RECTL UnidrvCairoRenderer::StrokeReach(XFORMOBJ* pxo, const LINEATTRS* attrs) const
{
    // Cosmetic pens (no LA_GEOMETRIC, or no attributes) reach only the path's own pixel bounds.
    if (!attrs || !(attrs->fl & LA_GEOMETRIC))
        return path_.GetPixelBounds();
    PenTransform pen = ReadPenTransform(pxo);
    // The half width is turned into device pixels by the largest stretch. A width of 4 under a
    // stretch of 2 reaches 4 pixels past the path, before joins and caps add their share.
    UnidrvStrokeBounds bounds(PenWidth(attrs, pen) * pen.largest / 2, attrs->iJoin, attrs->iEndCap,
                              MiterLimit(attrs));
    const std::vector<POINTFIX>& points = path_.GetPoints();
    for (const UnidrvPathReader::Figure& figure : path_.GetFigures()) {
        for (size_t i = figure.first; i < figure.first + figure.count; ++i) {
            // Path points are 28.4 fixed point, hence the division by 16.
            if (i == figure.first)
                bounds.MoveTo(points[i].x / 16.0, points[i].y / 16.0);
            else
                bounds.LineTo(points[i].x / 16.0, points[i].y / 16.0);
        }
        bounds.EndFigure(figure.closed);
    }
    return bounds.GetPixels();
}

void UnidrvCairoRenderer::FillInto(FLONG flOptions, BYTE level)
{
    // Not cairo's fill: cairo tests a centre on a slanted edge a little
    // above the row's centre line, so that edges through centres fall
    // either way; GDI's rule is exact.
    spans_.Start(path_, flOptions == FP_WINDINGMODE);
    // Spans come only from within the clip box, so each memset stays inside the mask. level is
    // what StrokeAndFillPath later tells apart from the stroke.
    BYTE* pixels = mask_.Pixels();
    const LONG stride = mask_.Stride();
    const RECTL& box = clip_.GetBox();
    spans_.ForEachSpan(box, [&](LONG y, LONG left, LONG right) {
        memset(pixels + static_cast<LONG_PTR>(y) * stride + left, level, static_cast<size_t>(right - left));
    });
    // Records the box as written, since the spans write to the mask's pixels directly.
    mask_.Touched(box);
}

void UnidrvCairoRenderer::StrokeThin(const LINEATTRS* attrs)
{
    thin_.Start(attrs);
    BYTE* pixels = mask_.Pixels();
    const RECTL& box = clip_.GetBox();
    for (size_t f = 0; f < path_.GetFigures().size(); ++f) {
        // A figure marked resetStyle restarts the style pattern; otherwise the style runs on from
        // the previous figure.
        if (path_.GetFigures()[f].resetStyle)
            thin_.ResetStyle();
        // polyline_ is reused for each figure and overwritten by FlattenFigure.
        path_.FlattenFigure(f, &polyline_);
        for (size_t i = 0; i + 1 < polyline_.size(); ++i)
            thin_.Draw(polyline_[i], polyline_[i + 1], pixels, mask_.Stride(), box);
    }
    mask_.Touched(box);
}

void UnidrvCairoRenderer::StrokeInto(cairo_t* cr, XFORMOBJ* pxo, const LINEATTRS* attrs)
{
    // Cosmetic pens go to the mask directly, through the thin-line drawer, and never touch cairo.
    if (!attrs || !(attrs->fl & LA_GEOMETRIC)) {
        StrokeThin(attrs);
        return;
    }
    PenTransform pen = ReadPenTransform(pxo);
    // The save/restore pair keeps the line settings and matrix from leaking into later drawing on
    // cr.
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_set_line_width(cr, PenWidth(attrs, pen));
    cairo_set_line_cap(cr, CairoCap(attrs->iEndCap));
    cairo_set_line_join(cr, CairoJoin(attrs->iJoin));
    cairo_set_miter_limit(cr, MiterLimit(attrs));
    // When Start returns false the path is stroked whole, with no dashes.
    if (!dashes_.Start(attrs)) {
        // The path is made in device space; the pen then takes the world's.
        cairo_new_path(cr);
        cairo_identity_matrix(cr);
        path_.AppendTo(cr);
        // Cairo takes the pen's shape from the matrix in force at the stroke, not when the path
        // was built.
        cairo_set_matrix(cr, &pen.matrix);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    cairo_matrix_t inverse = pen.matrix;
    cairo_matrix_invert(&inverse);
    // The dashes receive the inverse's linear part, the map from device back to world space.
    dashes_.SetMeasure(inverse.xx, inverse.yx, inverse.xy, inverse.yy);
    // Round and square caps extend past a dash's ends, so the dashes are fitted to the pen width
    // for these two only.
    if (attrs->iEndCap == ENDCAP_ROUND || attrs->iEndCap == ENDCAP_SQUARE)
        dashes_.FitCaps(PenWidth(attrs, pen));
    // pieces_ is cleared once and filled across all figures, so a single stroke draws every dash.
    pieces_.clear();
    for (size_t f = 0; f < path_.GetFigures().size(); ++f) {
        if (path_.GetFigures()[f].resetStyle)
            dashes_.ResetStyle();
        path_.FlattenFigure(f, &polyline_);
        dashes_.Cut(polyline_, path_.GetFigures()[f].closed, &pieces_);
    }
    cairo_new_path(cr);
    cairo_identity_matrix(cr);
    for (const UnidrvDashes::Dash& dash : pieces_) {
        const double dx = UnidrvPathReader::kCairoOffsetX, dy = UnidrvPathReader::kCairoOffsetY;
        cairo_move_to(cr, dash.points[0].x + dx, dash.points[0].y + dy);
        for (size_t i = 1; i < dash.points.size(); ++i)
            cairo_line_to(cr, dash.points[i].x + dx, dash.points[i].y + dy);
        if (dash.closed)
            cairo_close_path(cr);
    }
    cairo_set_matrix(cr, &pen.matrix);
    cairo_stroke(cr);
    cairo_restore(cr);
}

BOOL UnidrvCairoRenderer::FillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                                   MIX mix, FLONG flOptions)
{
    if (!IsDrawable(pso))
        return FALSE;
    UnidrvPixelWriter writer = MakeWriter(UnidrvRasterOp::FromMix(mix), pbo);
    // A pattern or hatch brush fills through its realised pattern.
    const BYTE rop3 = UnidrvRop3::FromRop2(mix & 0xFF);
    UnidrvBrushPixels pattern;
    // The brush's pattern is used only when all three hold: the operation reads a pattern, the
    // brush has one, and the pattern initialises.
    const bool patterned = UnidrvRop3::ReadsPattern(rop3) && HasPattern(pbo) && pattern.Init(pbo, pptlBrushOrg);
    if ((writer.WritesNothing() && !patterned) || !path_.Read(ppo) || path_.IsEmpty())
        return TRUE;
    cairo_t* cr = nullptr;
    Area area = BeginDrawing(pso, pco, path_.GetPixelBounds(), &cr);
    // A clip that misses the drawing entirely counts as success; any other state that is not Ready
    // fails.
    if (area != Area::Ready)
        return area == Area::Missed;
    // The fill is drawn at full level, so the Apply below with levels 1 to 255 takes every filled
    // pixel.
    FillInto(flOptions, 255);
    if (!EndDrawing(cr))
        return FALSE;
    if (patterned)
        ApplyBrush(pso, pattern, rop3, 1, 255);
    else
        Apply(pso, writer, 1, 255);
    return TRUE;
}

BOOL UnidrvCairoRenderer::StrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                                     POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix)
{
    if (!IsDrawable(pso))
        return FALSE;
    UnidrvPixelWriter writer = MakeWriter(UnidrvRasterOp::FromMix(mix), pbo);
    if (writer.WritesNothing() || !path_.Read(ppo) || path_.IsEmpty())
        return TRUE;
    cairo_t* cr = nullptr;
    Area area = BeginDrawing(pso, pco, StrokeReach(pxo, plineattrs), &cr);
    if (area != Area::Ready)
        return area == Area::Missed;
    StrokeInto(cr, pxo, plineattrs);
    if (!EndDrawing(cr))
        return FALSE;
    Apply(pso, writer, 1, 255);
    return TRUE;
}

BOOL UnidrvCairoRenderer::StrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                            BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                            POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions)
{
    if (!IsDrawable(pso))
        return FALSE;
    // Both writers use the fill's mix.
    UnidrvRasterOp op = UnidrvRasterOp::FromMix(mixFill);
    UnidrvPixelWriter fill = MakeWriter(op, pboFill);
    UnidrvPixelWriter stroke = MakeWriter(op, pboStroke);
    if ((fill.WritesNothing() && stroke.WritesNothing()) || !path_.Read(ppo) || path_.IsEmpty())
        return TRUE;
    RECTL reach = StrokeReach(pxo, plineattrs);
    const RECTL inside = path_.GetPixelBounds();
    // The drawing area is the union of the stroke's reach and the fill's bounds, since either may
    // stick out past the other.
    reach = RECTL{std::min(reach.left, inside.left), std::min(reach.top, inside.top),
                  std::max(reach.right, inside.right), std::max(reach.bottom, inside.bottom)};
    cairo_t* cr = nullptr;
    Area area = BeginDrawing(pso, pco, reach, &cr);
    if (area != Area::Ready)
        return area == Area::Missed;
    // The fill at a level of its own, the stroke over it at full coverage:
    // every pixel is changed once, by the stroke where it covers the fill.
    if (!fill.WritesNothing())
        FillInto(flOptions, kFillUnderStroke);
    if (!stroke.WritesNothing())
        StrokeInto(cr, pxo, plineattrs);
    if (!EndDrawing(cr))
        return FALSE;
    // The fill takes levels 1 to 254 and the stroke only 255, so a pixel the stroke has raised to
    // 255 is not written by the fill as well.
    Apply(pso, fill, 1, 254);
    Apply(pso, stroke, 255, 255);
    return TRUE;
}

BOOL UnidrvCairoRenderer::LineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2,
                                 RECTL* prclBounds, MIX mix)
{
    if (!IsDrawable(pso))
        return FALSE;
    UnidrvPixelWriter writer = MakeWriter(UnidrvRasterOp::FromMix(mix), pbo);
    if (writer.WritesNothing())
        return TRUE;
    // kCoordinateLimit is divided by 16 to give whole pixels, so the LTOFX conversion below stays
    // within the reader's fixed-point range.
    const LONG limit = UnidrvPathReader::kCoordinateLimit / 16;
    auto clamp = [limit](LONG v) { return std::max(-limit, std::min(limit, v)); };
    x1 = clamp(x1);
    y1 = clamp(y1);
    x2 = clamp(x2);
    y2 = clamp(y2);
    // The right and bottom are exclusive, hence the +2: one more than the end pixel, and a pixel
    // of margin on each side. For example, (5, 5) to (10, 5) reaches {4, 4, 12, 7}.
    RECTL reach{std::min(x1, x2) - 1, std::min(y1, y2) - 1, std::max(x1, x2) + 2, std::max(y1, y2) + 2};
    cairo_t* cr = nullptr;
    Area area = BeginDrawing(pso, pco, reach, &cr);
    if (area != Area::Ready)
        return area == Area::Missed;
    // No attributes: a plain, unstyled thin line.
    thin_.Start(nullptr);
    thin_.Draw(POINTFIX{LTOFX(x1), LTOFX(y1)}, POINTFIX{LTOFX(x2), LTOFX(y2)}, mask_.Pixels(), mask_.Stride(),
               clip_.GetBox());
    // The mask was written directly, so the box is marked as touched before EndDrawing.
    mask_.Touched(clip_.GetBox());
    if (!EndDrawing(cr))
        return FALSE;
    Apply(pso, writer, 1, 255);
    return TRUE;
}
