// Flattening and transforming paths.
#include "gdiplus_flatten.h"

#include <cmath>

using namespace Gdiplus;

namespace winplat {
namespace gdiplus {

namespace {

// Upper limit on the segments one Bezier may produce, whatever its size or the flatness.
constexpr int kMaxSegments = 1 << 16;

// Evaluates the cubic in Bernstein form at t, in double. At t = 0.5 the four points are weighted
// 1/8, 3/8, 3/8 and 1/8.
PointF BezierPoint(const PointF p[4], double t)
{
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return PointF(static_cast<REAL>(a * p[0].X + b * p[1].X + c * p[2].X + d * p[3].X),
                  static_cast<REAL>(a * p[0].Y + b * p[1].Y + c * p[2].Y + d * p[3].Y));
}

}  // namespace

int BezierSegments(const PointF p[4], double flatness)
{
    double ax = double(p[0].X) - 2.0 * p[1].X + p[2].X, ay = double(p[0].Y) - 2.0 * p[1].Y + p[2].Y;
    double bx = double(p[1].X) - 2.0 * p[2].X + p[3].X, by = double(p[1].Y) - 2.0 * p[2].Y + p[3].Y;
    // Example: (0,0), (0,10), (10,10), (10,0) gives two differences of length about 14.14; at
    // flatness 0.25, sqrt(0.75 * 14.14 / 0.25) is about 6.5, so 7 segments. Evenly spaced
    // collinear points give M = 0 and so 1 segment.
    double m = std::fmax(std::hypot(ax, ay), std::hypot(bx, by));
    double n = std::ceil(std::sqrt(0.75 * m / flatness));
    if (!(n >= 1))
        return 1;  // also for coordinates that are not numbers
    return n > kMaxSegments ? kMaxSegments : static_cast<int>(n);
}

Status CheckFlatness(REAL flatness) { return std::isfinite(flatness) && flatness > 0 ? Ok : InvalidParameter; }

Status FlattenPoints(const PathPoints& source, const Affine* matrix, double flatness, PathPoints& out)
{
    out.Clear();
    size_t count = source.Size();
    if (!out.Reserve(count))
        return OutOfMemory;
    // A null matrix leaves the points as they are.
    auto map = [matrix](const PointF& p) { return matrix ? matrix->Apply(p) : p; };
    for (size_t i = 0; i < count; ++i) {
        BYTE type = source.types[i];
        if ((type & kTypeMask) != PathPointTypeBezier) {
            out.Add(map(source.points[i]), type);
            continue;
        }
        // Points i .. i + 2 are the rest of a Bezier from the point before.
        PointF curve[4] = {out.points.Back(), map(source.points[i]), map(source.points[i + 1]),
                           map(source.points[i + 2])};
        int segments = BezierSegments(curve, flatness);
        // Reserves room for this curve's segments plus every source point still to come, including
        // this Bezier's two further points.
        if (!out.Reserve(static_cast<size_t>(segments) + (count - i)))
            return OutOfMemory;
        // Only interior points are computed here. With one segment this loop adds nothing, and the
        // end point always comes straight from curve[3].
        for (int k = 1; k < segments; ++k)
            out.Add(BezierPoint(curve, double(k) / segments), PathPointTypeLine);
        // Flag bits outside kTypeMask sit on the Bezier's last point and move to the final line
        // point.
        BYTE marks = source.types[i + 2] & ~kTypeMask;
        out.Add(curve[3], static_cast<BYTE>(PathPointTypeLine | marks));
        i += 2;
    }
    return Ok;
}

}  // namespace gdiplus
}  // namespace winplat

using namespace winplat::gdiplus;

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipTransformPath(GpPath* path, GpMatrix* matrix)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!path)
        return InvalidParameter;
    // A null matrix leaves the path unchanged and still succeeds; the point types are never
    // touched.
    if (!matrix)
        return Ok;
    for (size_t i = 0; i < path->data.Size(); ++i)
        path->data.points[i] = matrix->affine.Apply(path->data.points[i]);
    return Ok;
}

Status WINAPI GdipFlattenPath(GpPath* path, GpMatrix* matrix, REAL flatness)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!path)
        return InvalidParameter;
    if (Status s = CheckFlatness(flatness); s != Ok)
        return s;
    // The result is built apart and swapped in only on success, so a failure leaves the path as it
    // was.
    PathPoints flat;
    if (Status s = FlattenPoints(path->data, matrix ? &matrix->affine : nullptr, flatness, flat); s != Ok)
        return s;
    path->data.Swap(flat);
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
