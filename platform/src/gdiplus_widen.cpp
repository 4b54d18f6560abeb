// Widening paths with a pen.
#include "gdiplus_widen.h"

#include <cmath>

#include "gdiplus_flatten.h"
#include "gdiplus_stroke.h"

using namespace Gdiplus;

namespace winplat {
namespace gdiplus {
namespace {

// Anchor caps are drawn as their plain forms; custom caps as flat.
CapShape ShapeOf(LineCap cap)
{
    // Diamond and arrow anchors both become the triangle cap. Flat and every value not listed,
    // including custom caps, fall to Flat.
    switch (cap) {
    case LineCapSquare:
    case LineCapSquareAnchor:
        return CapShape::Square;
    case LineCapRound:
    case LineCapRoundAnchor:
        return CapShape::Round;
    case LineCapTriangle:
    case LineCapDiamondAnchor:
    case LineCapArrowAnchor:
        return CapShape::Triangle;
    default:
        return CapShape::Flat;
    }
}

CapShape ShapeOf(DashCap cap)
{
    // Any value other than DashCapRound or DashCapTriangle is drawn flat.
    return cap == DashCapRound ? CapShape::Round : (cap == DashCapTriangle ? CapShape::Triangle : CapShape::Flat);
}

}  // namespace

// Flattens the source through the matrix, builds one StrokeStyle from the pen, then strokes each
// flattened figure separately into out through a single PieceSink. The output is cleared only
// after flattening succeeds. A failure while stroking can leave pieces already written, which is
// why GdipWidenPath widens into a temporary.
Status WidenPoints(const PathPoints& source, const GpPen& pen, const Affine* matrix, double flatness,
                   PathPoints& out)
{
    PathPoints flat;
    if (Status s = FlattenPoints(source, matrix, flatness, flat); s != Ok)
        return s;
    // A negative pen width is treated as its magnitude.
    double width = std::fabs(double(pen.width));
    GpVector<REAL> dashes;  // the pattern in world units
    // A solid pen leaves the dash list empty, which StrokeDashed strokes solid. Pen dashes are in
    // multiples of the width, so with width 4 a dash of 3 becomes 12 world units.
    if (pen.dashStyle != DashStyleSolid) {
        if (!dashes.Reserve(pen.dashes.Size()))
            return OutOfMemory;
        for (size_t i = 0; i < pen.dashes.Size(); ++i)
            dashes.Push(static_cast<REAL>(pen.dashes[i] * width));
    }
    StrokeStyle style;
    style.halfWidth = width / 2;
    style.startCap = ShapeOf(pen.startCap);
    style.endCap = ShapeOf(pen.endCap);
    style.dashCap = ShapeOf(pen.dashCap);
    style.join = pen.lineJoin;
    style.miterLimit = pen.miterLimit;
    style.flatness = flatness;
    style.dashes = dashes.Data();
    style.dashCount = dashes.Size();
    // The offset is also in multiples of the width, so it is scaled the same way as the dashes.
    style.dashOffset = pen.dashOffset * width;

    out.Clear();
    PieceSink sink(out);
    GpVector<Vec> figure;
    for (size_t first = 0; first < flat.Size();) {
        size_t end = flat.FigureEnd(first);
        figure.Clear();
        if (!figure.Reserve(end - first))
            return OutOfMemory;
        for (size_t i = first; i < end; ++i)
            figure.Push(Vec{flat.points[i].X, flat.points[i].Y});
        // A figure counts as closed when the type of its last point carries kClose. It then gets
        // joins all round and no caps.
        bool closed = (flat.types[end - 1] & kClose) != 0;
        if (Status s = StrokeDashed(figure.Data(), figure.Size(), closed, style, sink); s != Ok)
            return s;
        first = end;
    }
    return Ok;
}

}  // namespace gdiplus
}  // namespace winplat

using namespace winplat::gdiplus;

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipWidenPath(GpPath* path, GpPen* pen, GpMatrix* matrix, REAL flatness)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!path || !pen)
        return InvalidParameter;
    if (Status s = CheckFlatness(flatness); s != Ok)
        return s;
    PathPoints widened;
    if (Status s = WidenPoints(path->data, *pen, matrix ? &matrix->affine : nullptr, flatness, widened); s != Ok)
        return s;
    // The path changes only after widening has fully succeeded, and its old points are freed along
    // with widened.
    path->data.Swap(widened);
    // The pieces overlap, so the winding rule is needed to fill their union; the alternate rule
    // would cancel the overlaps.
    path->fillMode = FillModeWinding;
    path->newFigure = true;
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
