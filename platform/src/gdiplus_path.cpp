// Paths: creation, copies, figure marks and reading points and types back.
#include "gdiplus_path_object.h"

using namespace Gdiplus;
using namespace winplat::gdiplus;

namespace winplat {
namespace gdiplus {

// Walks the types once, counting Bezier points since the last Start or Line; each Start or Line,
// and the end of the array, needs that count to be a multiple of three. For example Start, Bezier,
// Bezier, Bezier, Line passes, while Start, Bezier, Bezier, Line fails at the Line. An empty array
// passes, which lets GdipCreatePath2 make an empty path.
bool AreValidTypes(const BYTE* types, size_t count)
{
    size_t bezierRun = 0;  // Bezier points since the last other point
    for (size_t i = 0; i < count; ++i) {
        BYTE kind = types[i] & kTypeMask;
        if (i == 0 && kind != PathPointTypeStart)
            return false;
        if (kind == PathPointTypeBezier) {
            ++bezierRun;
        } else if (kind == PathPointTypeLine || kind == PathPointTypeStart) {
            if (bezierRun % 3 != 0)
                return false;
            bezierRun = 0;
        } else {
            return false;
        }
        bool closed = (types[i] & kClose) != 0;
        // The short-circuit reads types[i + 1] only when it exists; a point counts as last of its
        // figure when it ends the array or the next point is a Start.
        bool lastOfFigure = i + 1 == count || (types[i + 1] & kTypeMask) == PathPointTypeStart;
        if (closed && !lastOfFigure)
            return false;
    }
    return bezierRun % 3 == 0;
}

}  // namespace gdiplus
}  // namespace winplat

namespace {

// The first check of most path functions here: GDI+ must be running, then the path must be
// non-null.
Status CheckPath(const GpPath* path)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    return path ? Ok : InvalidParameter;
}

// Checks a copy-out call: the path, an output buffer and enough room.
Status CheckCopyOut(const GpPath* path, const void* out, INT count)
{
    if (Status s = CheckPath(path); s != Ok)
        return s;
    if (!out || count < 0)
        return InvalidParameter;
    // Example: for a path of 5 points, count 4 gives InsufficientBuffer; count 5 or more gives Ok,
    // and the callers then write just the 5 points.
    return static_cast<size_t>(count) < path->data.Size() ? InsufficientBuffer : Ok;
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipCreatePath(FillMode fillMode, GpPath** path) { return GdipCreatePath2(nullptr, nullptr, 0, fillMode, path); }

// Every validation runs before allocation, and *path is nulled first so any failure after the null
// check leaves the caller holding null.
Status WINAPI GdipCreatePath2(const GpPointF* points, const BYTE* types, INT count, FillMode fillMode, GpPath** path)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!path)
        return InvalidParameter;
    *path = nullptr;
    if (count < 0 || (count > 0 && (!points || !types)) || !IsValidFillMode(fillMode))
        return InvalidParameter;
    // With count 0 the types may be null; the loop in AreValidTypes does not run, so no pointer is
    // read.
    if (!AreValidTypes(types, static_cast<size_t>(count)))
        return InvalidParameter;
    GpPath* created = NewObject<GpPath>(Kind::Path);
    if (!created)
        return OutOfMemory;
    // Deleting on failure also uncounts the object through its LiveObject member.
    if (!created->data.points.Assign(points, count) || !created->data.types.Assign(types, count)) {
        delete created;
        return OutOfMemory;
    }
    created->fillMode = fillMode;
    // An unclosed last figure of the given points stays open, so the next addition continues it
    // (see FigureOpen).
    created->newFigure = false;
    *path = created;
    return Ok;
}

Status WINAPI GdipClonePath(GpPath* path, GpPath** clone)
{
    if (Status s = CheckPath(path); s != Ok)
        return s;
    if (!clone)
        return InvalidParameter;
    *clone = nullptr;
    GpPath* created = NewObject<GpPath>(Kind::Path);
    if (!created)
        return OutOfMemory;
    if (!created->data.CopyFrom(path->data)) {
        delete created;
        return OutOfMemory;
    }
    created->fillMode = path->fillMode;
    // Copying newFigure makes the clone's next addition join or start a figure exactly as the
    // source's would.
    created->newFigure = path->newFigure;
    *clone = created;
    return Ok;
}

// Unlike the other functions there is no running check, so a path can still be deleted while GDI+
// is not running.
Status WINAPI GdipDeletePath(GpPath* path)
{
    if (!path)
        return InvalidParameter;
    delete path;
    return Ok;
}

Status WINAPI GdipResetPath(GpPath* path)
{
    if (Status s = CheckPath(path); s != Ok)
        return s;
    path->data.Clear();
    // A reset path behaves as a new one: empty, alternate fill mode, and the next addition
    // starting a figure.
    path->fillMode = FillModeAlternate;
    path->newFigure = true;
    return Ok;
}

Status WINAPI GdipGetPointCount(GpPath* path, INT* count)
{
    if (Status s = CheckPath(path); s != Ok)
        return s;
    if (!count)
        return InvalidParameter;
    *count = static_cast<INT>(path->data.Size());
    return Ok;
}

Status WINAPI GdipGetPathTypes(GpPath* path, BYTE* types, INT count)
{
    if (Status s = CheckCopyOut(path, types, count); s != Ok)
        return s;
    for (size_t i = 0; i < path->data.Size(); ++i)
        types[i] = path->data.types[i];
    return Ok;
}

Status WINAPI GdipGetPathPoints(GpPath* path, GpPointF* points, INT count)
{
    if (Status s = CheckCopyOut(path, points, count); s != Ok)
        return s;
    for (size_t i = 0; i < path->data.Size(); ++i)
        points[i] = path->data.points[i];
    return Ok;
}

Status WINAPI GdipGetPathData(GpPath* path, GpPathData* data)
{
    if (Status s = CheckPath(path); s != Ok)
        return s;
    if (!data)
        return InvalidParameter;
    // Both buffers are checked against the same data->Count before anything is written, so a
    // buffer that is too small leaves both untouched.
    if (Status s = CheckCopyOut(path, data->Points, data->Count); s != Ok)
        return s;
    if (Status s = CheckCopyOut(path, data->Types, data->Count); s != Ok)
        return s;
    // The checks above already passed, so the statuses of these two copies need no test.
    GdipGetPathPoints(path, data->Points, data->Count);
    GdipGetPathTypes(path, data->Types, data->Count);
    // On entry Count was the buffers' capacity; on return it is the number of points written.
    data->Count = static_cast<INT>(path->data.Size());
    return Ok;
}

Status WINAPI GdipGetPathFillMode(GpPath* path, FillMode* fillMode)
{
    if (Status s = CheckPath(path); s != Ok)
        return s;
    if (!fillMode)
        return InvalidParameter;
    *fillMode = path->fillMode;
    return Ok;
}

Status WINAPI GdipSetPathFillMode(GpPath* path, FillMode fillMode)
{
    if (Status s = CheckPath(path); s != Ok)
        return s;
    if (!IsValidFillMode(fillMode))
        return InvalidParameter;
    path->fillMode = fillMode;
    return Ok;
}

Status WINAPI GdipStartPathFigure(GpPath* path)
{
    if (Status s = CheckPath(path); s != Ok)
        return s;
    path->newFigure = true;
    return Ok;
}

Status WINAPI GdipClosePathFigure(GpPath* path)
{
    if (Status s = CheckPath(path); s != Ok)
        return s;
    // On an empty path only newFigure changes.
    if (path->data.Size() > 0)
        path->data.types.Back() |= kClose;
    path->newFigure = true;
    return Ok;
}

Status WINAPI GdipClosePathFigures(GpPath* path)
{
    if (Status s = CheckPath(path); s != Ok)
        return s;
    PathPoints& data = path->data;
    // FigureEnd steps from one Start to the next, and one less than its result is each figure's
    // last point. Example: Start, Line, Start, Line, Line marks indices 1 and 4.
    for (size_t first = 0; first < data.Size(); first = data.FigureEnd(first))
        data.types[data.FigureEnd(first) - 1] |= kClose;
    path->newFigure = true;
    return Ok;
}

Status WINAPI GdipGetPathLastPoint(GpPath* path, GpPointF* lastPoint)
{
    if (Status s = CheckPath(path); s != Ok)
        return s;
    // An empty path has no last point, so the call is refused rather than reading one.
    if (!lastPoint || path->data.Size() == 0)
        return InvalidParameter;
    *lastPoint = path->data.points.Back();
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
