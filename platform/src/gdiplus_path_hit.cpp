// Path bounds and hit tests.
#include <cmath>

#include "gdiplus_flatten.h"
#include "gdiplus_widen.h"

using namespace Gdiplus;
using namespace winplat::gdiplus;

namespace {

constexpr double kHitFlatness = FlatnessDefault;

// Takes the min and max over the stored points; Bezier control points are included, so the box
// holds the curves but may be larger than them. An empty set gives a zero rectangle.
RectF BoundsOf(const PathPoints& data)
{
    if (data.Size() == 0)
        return RectF();
    REAL left = data.points[0].X, right = left, top = data.points[0].Y, bottom = top;
    for (size_t i = 1; i < data.Size(); ++i) {
        const PointF& p = data.points[i];
        left = std::fmin(left, p.X);
        right = std::fmax(right, p.X);
        top = std::fmin(top, p.Y);
        bottom = std::fmax(bottom, p.Y);
    }
    return RectF(left, top, right - left, bottom - top);
}

// Edges of the closed polygon data[first, end) that a ray from (x, y)
// towards +x crosses (half-open in y): their count, and their sum with
// upward crossings +1 and downward ones -1 (the winding number).
void CountCrossings(const PathPoints& data, size_t first, size_t end, double x, double y, int* winding,
                    int* crossings)
{
    for (size_t i = first; i < end; ++i) {
        const PointF& a = data.points[i];
        // The last point pairs with the first, so every figure is treated as closed, open ones
        // included.
        const PointF& b = data.points[i + 1 < end ? i + 1 : first];
        bool aBelow = a.Y <= y, bBelow = b.Y <= y;
        if (aBelow == bBelow)
            continue;
        // side is the cross product of the edge and the vector to the point. Example: edge (10, 0)
        // to (10, 10) and point (5, 5) give side 50, a counted crossing with winding +1; point
        // (15, 5) gives -50, and that edge, lying left of the point, is not counted.
        double side = (double(b.X) - a.X) * (y - a.Y) - (x - a.X) * (double(b.Y) - a.Y);
        if (aBelow && side > 0) {
            ++*winding;
            ++*crossings;
        } else if (!aBelow && side < 0) {
            --*winding;
            ++*crossings;
        }
    }
}

// True when (x, y) lies in the convex polygon of positive area, edges
// included (within a small tolerance for the rounding of the corners).
bool InConvex(const PathPoints& data, size_t first, size_t end, double x, double y)
{
    constexpr double kTolerance = 1e-4;
    for (size_t i = first; i < end; ++i) {
        const PointF& a = data.points[i];
        const PointF& b = data.points[i + 1 < end ? i + 1 : first];
        double ex = double(b.X) - a.X, ey = double(b.Y) - a.Y;
        double length = std::hypot(ex, ey);
        // A repeated point gives no edge direction and is passed over.
        if (length == 0)
            continue;
        // The point's signed distance from each edge line must not fall below -kTolerance.
        // Example: edge (0, 0) to (10, 0) gives 5 for (5, 5) and -5 for (5, -5), so the inside
        // lies where y grows and the figure must run that way round.
        if ((ex * (y - a.Y) - ey * (x - a.X)) / length < -kTolerance)
            return false;
    }
    return true;
}

Status CheckHitTest(const GpPath* path, const GpGraphics* graphics, const BOOL* result)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!path || !result)
        return InvalidParameter;
    // Only a null graphics is handled; any graphics gives NotImplemented.
    return graphics ? NotImplemented : Ok;
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!path || !bounds)
        return InvalidParameter;
    if (path->data.Size() == 0) {
        *bounds = RectF();
        return Ok;
    }
    // With a pen, widening takes the matrix itself; without one, the path's points are copied and
    // each copy is mapped, leaving the path unchanged.
    const Affine* affine = matrix ? &matrix->affine : nullptr;
    PathPoints shape;
    if (pen) {
        if (Status s = WidenPoints(path->data, *pen, affine, kHitFlatness, shape); s != Ok)
            return s;
    } else {
        if (!shape.CopyFrom(path->data))
            return OutOfMemory;
        for (size_t i = 0; affine && i < shape.Size(); ++i)
            shape.points[i] = affine->Apply(shape.points[i]);
    }
    *bounds = BoundsOf(shape);
    return Ok;
}

Status WINAPI GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics* graphics, BOOL* result)
{
    if (Status s = CheckHitTest(path, graphics, result); s != Ok)
        return s;
    PathPoints flat;
    // Curves are flattened to lines without a matrix, so x and y are read in the path's own
    // coordinates.
    if (Status s = FlattenPoints(path->data, nullptr, kHitFlatness, flat); s != Ok)
        return s;
    int winding = 0, crossings = 0;
    for (size_t first = 0; first < flat.Size(); first = flat.FigureEnd(first))
        CountCrossings(flat, first, flat.FigureEnd(first), x, y, &winding, &crossings);
    // Example: a point inside two overlapping squares traced the same way round has winding 2 and
    // 2 crossings, so it is inside for winding fill and outside for alternate.
    bool inside = path->fillMode == FillModeWinding ? winding != 0 : crossings % 2 != 0;
    *result = inside ? TRUE : FALSE;
    return Ok;
}

Status WINAPI GdipIsOutlineVisiblePathPoint(GpPath* path, REAL x, REAL y, GpPen* pen, GpGraphics* graphics,
                                            BOOL* result)
{
    if (Status s = CheckHitTest(path, graphics, result); s != Ok)
        return s;
    if (!pen)
        return InvalidParameter;
    PathPoints outline;
    if (Status s = WidenPoints(path->data, *pen, nullptr, kHitFlatness, outline); s != Ok)
        return s;
    bool hit = false;
    // The point hits when it lies inside any widened figure; the loop stops at the first hit.
    for (size_t first = 0; first < outline.Size() && !hit; first = outline.FigureEnd(first))
        hit = InConvex(outline, first, outline.FigureEnd(first), x, y);
    *result = hit ? TRUE : FALSE;
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
