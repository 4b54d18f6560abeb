// Adding lines, curves and shapes to a path, by the figure rules of
// winplat/gdiplus_path.h. Each addition either happens whole or, when memory
// runs out, leaves the path as it was.
#include <cmath>

#include "gdiplus_curves.h"
#include "gdiplus_path_object.h"

using namespace Gdiplus;
using namespace winplat::gdiplus;

namespace {

// The common check for additions given an array: GDI+ running, path and array non-null, and at
// least `minimum` entries, which with every caller's minimum of 1 or more also rejects negative
// counts.
Status CheckPathAndPoints(const GpPath* path, const void* points, INT count, INT minimum)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!path || !points || count < minimum)
        return InvalidParameter;
    return Ok;
}

// Points that continue an open figure (the first joins it as a line, or is
// left out when it repeats the last point) or start a new one; the rest get
// `type`.
Status AddContinuing(GpPath* path, const PointF* points, size_t count, BYTE type)
{
    // Reserving all the room first makes this the only step that can fail, so on OutOfMemory the
    // path is left unchanged; the Adds below cannot fail afterwards.
    if (!path->data.Reserve(count))
        return OutOfMemory;
    size_t next = 1;
    // Example: an open figure ends at (10, 0) and the line (10, 0)-(20, 5) is added: the repeated
    // (10, 0) is dropped and only (20, 5) is appended as a Line. A Bezier run joined this way
    // follows that Start or Line point, keeping its points in threes.
    if (!path->FigureOpen())
        path->data.Add(points[0], PathPointTypeStart);
    else if (!SamePoint(points[0], path->data.points.Back()))
        path->data.Add(points[0], PathPointTypeLine);
    for (; next < count; ++next)
        path->data.Add(points[next], type);
    // The figure now ends with an unclosed point, so the next addition continues it.
    path->newFigure = false;
    return Ok;
}

// A closed figure of its own: Start, then `type` points, the last closed.
Status AddClosed(GpPath* path, const PointF* points, size_t count, BYTE type)
{
    if (!path->data.Reserve(count))
        return OutOfMemory;
    // A Start is written even when a figure is open, so the closed shape never joins the points
    // before it.
    path->data.Add(points[0], PathPointTypeStart);
    for (size_t i = 1; i < count; ++i)
        path->data.Add(points[i], type);
    path->data.types.Back() |= kClose;
    path->newFigure = true;
    return Ok;
}

void RectangleCorners(const RectF& rect, PointF corners[4])
{
    corners[0] = PointF(rect.X, rect.Y);
    corners[1] = PointF(rect.X + rect.Width, rect.Y);
    corners[2] = PointF(rect.X + rect.Width, rect.Y + rect.Height);
    corners[3] = PointF(rect.X, rect.Y + rect.Height);
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2)
{
    const PointF points[2] = {PointF(x1, y1), PointF(x2, y2)};
    return GdipAddPathLine2(path, points, 2);
}

Status WINAPI GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count)
{
    if (Status s = CheckPathAndPoints(path, points, count, 1); s != Ok)
        return s;
    return AddContinuing(path, points, static_cast<size_t>(count), PathPointTypeLine);
}

Status WINAPI GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4)
{
    const PointF points[4] = {PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4)};
    return GdipAddPathBeziers(path, points, 4);
}

Status WINAPI GdipAddPathBeziers(GpPath* path, const GpPointF* points, INT count)
{
    if (Status s = CheckPathAndPoints(path, points, count, 4); s != Ok)
        return s;
    // One start point, then whole three-point segments: 4, 7 or 10 points pass, while 5 or 6 are
    // refused.
    if ((count - 1) % 3 != 0)
        return InvalidParameter;
    return AddContinuing(path, points, static_cast<size_t>(count), PathPointTypeBezier);
}

Status WINAPI GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!path || !std::isfinite(startAngle) || !std::isfinite(sweepAngle))
        return InvalidParameter;
    // Room for a start point and four three-point Bezier segments.
    PointF points[13];
    int count = ArcBeziers(x, y, width, height, startAngle, sweepAngle, points);
    // When ArcBeziers yields no points, the call succeeds with the path untouched.
    if (count == 0)
        return Ok;
    return AddContinuing(path, points, static_cast<size_t>(count), PathPointTypeBezier);
}

Status WINAPI GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height)
{
    RectF rect(x, y, width, height);
    return GdipAddPathRectangles(path, &rect, 1);
}

Status WINAPI GdipAddPathRectangles(GpPath* path, const GpRectF* rects, INT count)
{
    if (Status s = CheckPathAndPoints(path, rects, count, 1); s != Ok)
        return s;
    // Reserving for every rectangle first means a shortage is reported before any rectangle is
    // added, and the AddClosed calls, whose status is not read, stay within that room.
    if (!path->data.Reserve(4 * static_cast<size_t>(count)))
        return OutOfMemory;
    for (INT i = 0; i < count; ++i) {
        PointF corners[4];
        RectangleCorners(rects[i], corners);
        AddClosed(path, corners, 4, PathPointTypeLine);
    }
    return Ok;
}

Status WINAPI GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!path)
        return InvalidParameter;
    PointF points[13];
    EllipseBeziers(x, y, width, height, points);
    // The 13 points form one closed figure: a start point and four Bezier segments.
    return AddClosed(path, points, 13, PathPointTypeBezier);
}

Status WINAPI GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count)
{
    // A polygon needs three points; it becomes a closed figure of lines.
    if (Status s = CheckPathAndPoints(path, points, count, 3); s != Ok)
        return s;
    return AddClosed(path, points, static_cast<size_t>(count), PathPointTypeLine);
}

Status WINAPI GdipAddPathPath(GpPath* path, const GpPath* addingPath, BOOL connect)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!path || !addingPath)
        return InvalidParameter;
    PathPoints copy;  // the source may be the path itself
    if (!copy.CopyFrom(addingPath->data))
        return OutOfMemory;
    size_t count = copy.Size();
    if (count == 0)
        return Ok;
    // Reserving before changing anything keeps the path unchanged on OutOfMemory.
    if (!path->data.Reserve(count))
        return OutOfMemory;
    size_t first = 0;
    // With connect and an open figure, the source's first point joins that figure instead of
    // starting one, keeping its flag bits other than the type, such as a close mark. If it repeats
    // the last point, only those bits are merged onto that point.
    if (connect && path->FigureOpen()) {
        BYTE marks = copy.types[0] & ~kTypeMask;
        if (SamePoint(copy.points[0], path->data.points.Back()))
            path->data.types.Back() |= marks;
        else
            path->data.Add(copy.points[0], static_cast<BYTE>(PathPointTypeLine | marks));
        first = 1;
    }
    // The remaining points keep their types, so later Starts in the source still begin separate
    // figures.
    for (size_t i = first; i < count; ++i)
        path->data.Add(copy.points[i], copy.types[i]);
    // If the last copied point carries a close mark, FigureOpen still reports no open figure.
    path->newFigure = false;
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
