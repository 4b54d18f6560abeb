#pragma once
// Gdiplus::GraphicsPath: figures of lines and cubic Beziers in float world
// coordinates, with one type byte per point (PathPointType) and a fill mode.
//
// Figure rules:
// - A figure is a Start point and the Line and Bezier points after it, up to
//   the next Start; a closed figure carries CloseSubpath on its last point.
// - The current figure is open while the path has points, its last point is
//   not closed and StartFigure has not been called since.
// - AddLine, AddLines, AddBezier, AddBeziers and AddArc continue an open
//   figure: their first point joins it as a Line point, or is left out when
//   it equals the last point (no duplicate point). Without an open figure
//   their first point is the Start of a new one.
// - AddRectangle(s), AddEllipse and AddPolygon always add closed figures of
//   their own: a rectangle as its corners (x, y), (x + w, y), (x + w, y + h),
//   (x, y + h), whatever its size; an ellipse as 13 points, four Beziers
//   clockwise (on a y-down page) from the rightmost point, whose control
//   points lie kappa = 4 (sqrt 2 - 1) / 3 = 0.5522847498 of a radius from
//   the axis points; a polygon as its points (at least 3).
// - AddArc adds the part of the ellipse in the box from startAngle, sweeping
//   sweepAngle degrees (clockwise when positive, at most 360 either way), as
//   one Bezier per quarter or less. Angles are true angles from the centre,
//   not ellipse parameters. A box of zero width or height, or a sweep of 0,
//   adds nothing.
// - StartFigure makes the next addition start a new figure and leaves the
//   current one open. CloseFigure marks the last point closed; the next
//   addition starts a new figure. CloseAllFigures closes every figure.
// - AddPath appends another path's figures; with connect, its first figure
//   continues an open figure as AddLines would.
// - Reset empties the path and sets the fill mode back to alternate.
// - Flatten turns each Bezier into lines no farther than the flatness from
//   the curve; end points stay exact; figure marks are kept.
// - Widen replaces the path by the outline the pen would stroke, after the
//   matrix: closed convex pieces (one per segment, join and cap, dashes
//   applied) whose union under the winding rule is the stroked area, so the
//   fill mode becomes winding. Caps and joins follow the pen; anchor caps
//   are drawn as their plain forms (square, round, triangle), custom caps
//   and the inset alignment as flat and centred; round parts are polygons
//   within the flatness.
// - GetBounds without a pen spans every point, Bezier control points too;
//   with a pen it spans the widened path (flatness 0.25).
// - IsOutlineVisible is true when the point lies in the widened path of the
//   pen (flatness 0.25, edges included); IsVisible when it lies inside the
//   flattened figures under the fill mode.
#include <new>

#include "winplat/gdiplus_brush.h"
#include "winplat/gdiplus_flat.h"
#include "winplat/gdiplus_matrix.h"
#include "winplat/gdiplus_pen.h"
#include "winplat/gdiplus_text.h"

namespace Gdiplus {

// A path's points and types, owned: GraphicsPath::GetPathData fills it.
class PathData
{
public:
    PathData() = default;
    ~PathData()
    {
        delete[] Points;
        delete[] Types;
    }
    PathData(const PathData&) = delete;
    PathData& operator=(const PathData&) = delete;

    INT Count = 0;
    PointF* Points = nullptr;
    BYTE* Types = nullptr;
};

class GraphicsPath : public GdiplusObjectStatus
{
public:
    GraphicsPath(FillMode fillMode = FillModeAlternate)
    {
        lastResult = DllExports::GdipCreatePath(fillMode, &nativePath);
    }
    GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode = FillModeAlternate)
    {
        lastResult = DllExports::GdipCreatePath2(points, types, count, fillMode, &nativePath);
    }
    virtual ~GraphicsPath() { DllExports::GdipDeletePath(nativePath); }
    GraphicsPath(const GraphicsPath&) = delete;
    GraphicsPath& operator=(const GraphicsPath&) = delete;

    // A copy, or null when it cannot be made.
    GraphicsPath* Clone() const
    {
        GpPath* clone = nullptr;
        Status status = DllExports::GdipClonePath(nativePath, &clone);
        return AdoptClone(status, clone, DllExports::GdipDeletePath,
                          [](GpPath* native) { return new (std::nothrow) GraphicsPath(native, Ok); });
    }

    Status Reset() { return SetStatus(DllExports::GdipResetPath(nativePath)); }
    FillMode GetFillMode() const
    {
        FillMode mode = FillModeAlternate;
        SetStatus(DllExports::GdipGetPathFillMode(nativePath, &mode));
        return mode;
    }
    Status SetFillMode(FillMode fillMode) { return SetStatus(DllExports::GdipSetPathFillMode(nativePath, fillMode)); }

    Status StartFigure() { return SetStatus(DllExports::GdipStartPathFigure(nativePath)); }
    Status CloseFigure() { return SetStatus(DllExports::GdipClosePathFigure(nativePath)); }
    Status CloseAllFigures() { return SetStatus(DllExports::GdipClosePathFigures(nativePath)); }

    Status AddLine(const PointF& point1, const PointF& point2) { return AddLine(point1.X, point1.Y, point2.X, point2.Y); }
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2)
    {
        return SetStatus(DllExports::GdipAddPathLine(nativePath, x1, y1, x2, y2));
    }
    Status AddLines(const PointF* points, INT count)
    {
        return SetStatus(DllExports::GdipAddPathLine2(nativePath, points, count));
    }
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle)
    {
        return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
    }
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
    {
        return SetStatus(DllExports::GdipAddPathArc(nativePath, x, y, width, height, startAngle, sweepAngle));
    }
    Status AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4)
    {
        return AddBezier(pt1.X, pt1.Y, pt2.X, pt2.Y, pt3.X, pt3.Y, pt4.X, pt4.Y);
    }
    Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4)
    {
        return SetStatus(DllExports::GdipAddPathBezier(nativePath, x1, y1, x2, y2, x3, y3, x4, y4));
    }
    // count = 1 + 3k points, k >= 1.
    Status AddBeziers(const PointF* points, INT count)
    {
        return SetStatus(DllExports::GdipAddPathBeziers(nativePath, points, count));
    }
    Status AddRectangle(const RectF& rect)
    {
        return SetStatus(DllExports::GdipAddPathRectangle(nativePath, rect.X, rect.Y, rect.Width, rect.Height));
    }
    Status AddRectangles(const RectF* rects, INT count)
    {
        return SetStatus(DllExports::GdipAddPathRectangles(nativePath, rects, count));
    }
    Status AddEllipse(const RectF& rect) { return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height); }
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height)
    {
        return SetStatus(DllExports::GdipAddPathEllipse(nativePath, x, y, width, height));
    }
    Status AddPolygon(const PointF* points, INT count)
    {
        return SetStatus(DllExports::GdipAddPathPolygon(nativePath, points, count));
    }
    Status AddPath(const GraphicsPath* addingPath, BOOL connect)
    {
        return SetStatus(
            DllExports::GdipAddPathPath(nativePath, addingPath ? addingPath->nativePath : nullptr, connect));
    }
    // Text outlines are not offered yet: NotImplemented (gdiplus_flat.h).
    Status AddString(const WCHAR* string, INT length, const FontFamily* family, INT style, REAL emSize,
                     const PointF& origin, const StringFormat* format)
    {
        RectF layout(origin.X, origin.Y, 0, 0);
        return AddString(string, length, family, style, emSize, layout, format);
    }
    Status AddString(const WCHAR* string, INT length, const FontFamily* family, INT style, REAL emSize,
                     const RectF& layoutRect, const StringFormat* format)
    {
        return SetStatus(DllExports::GdipAddPathString(nativePath, string, length,
                                                       family ? family->nativeFamily : nullptr, style, emSize,
                                                       &layoutRect, format ? format->nativeFormat : nullptr));
    }

    Status Transform(const Matrix* matrix)
    {
        return SetStatus(DllExports::GdipTransformPath(nativePath, matrix ? matrix->nativeMatrix : nullptr));
    }
    Status Flatten(const Matrix* matrix = nullptr, REAL flatness = FlatnessDefault)
    {
        return SetStatus(
            DllExports::GdipFlattenPath(nativePath, matrix ? matrix->nativeMatrix : nullptr, flatness));
    }
    Status Widen(const Pen* pen, const Matrix* matrix = nullptr, REAL flatness = FlatnessDefault)
    {
        return SetStatus(DllExports::GdipWidenPath(nativePath, pen ? pen->nativePen : nullptr,
                                                   matrix ? matrix->nativeMatrix : nullptr, flatness));
    }
    Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const
    {
        return SetStatus(DllExports::GdipGetPathWorldBounds(nativePath, bounds,
                                                            matrix ? matrix->nativeMatrix : nullptr,
                                                            pen ? pen->nativePen : nullptr));
    }

    INT GetPointCount() const
    {
        INT count = 0;
        SetStatus(DllExports::GdipGetPointCount(nativePath, &count));
        return count;
    }
    Status GetPathTypes(BYTE* types, INT count) const
    {
        return SetStatus(DllExports::GdipGetPathTypes(nativePath, types, count));
    }
    Status GetPathPoints(PointF* points, INT count) const
    {
        return SetStatus(DllExports::GdipGetPathPoints(nativePath, points, count));
    }
    Status GetLastPoint(PointF* lastPoint) const
    {
        return SetStatus(DllExports::GdipGetPathLastPoint(nativePath, lastPoint));
    }
    // Replaces the arrays of pathData by the path's points and types.
    Status GetPathData(PathData* pathData) const
    {
        if (!pathData)
            return SetStatus(InvalidParameter);
        INT count = 0;
        if (Status status = SetStatus(DllExports::GdipGetPointCount(nativePath, &count)); status != Ok)
            return status;
        delete[] pathData->Points;
        delete[] pathData->Types;
        pathData->Count = 0;
        pathData->Points = count > 0 ? new (std::nothrow) PointF[count] : nullptr;
        pathData->Types = count > 0 ? new (std::nothrow) BYTE[count] : nullptr;
        if (count > 0 && (!pathData->Points || !pathData->Types)) {
            delete[] pathData->Points;
            delete[] pathData->Types;
            pathData->Points = nullptr;
            pathData->Types = nullptr;
            return SetStatus(OutOfMemory);
        }
        if (count == 0)
            return Ok;
        GpPathData data = {count, pathData->Points, pathData->Types};
        Status status = SetStatus(DllExports::GdipGetPathData(nativePath, &data));
        if (status == Ok)
            pathData->Count = data.Count;
        return status;
    }

    BOOL IsVisible(REAL x, REAL y) const
    {
        BOOL result = FALSE;
        SetStatus(DllExports::GdipIsVisiblePathPoint(nativePath, x, y, nullptr, &result));
        return result;
    }
    BOOL IsVisible(const PointF& point) const { return IsVisible(point.X, point.Y); }
    BOOL IsOutlineVisible(REAL x, REAL y, const Pen* pen) const
    {
        BOOL result = FALSE;
        SetStatus(DllExports::GdipIsOutlineVisiblePathPoint(nativePath, x, y, pen ? pen->nativePen : nullptr,
                                                            nullptr, &result));
        return result;
    }
    BOOL IsOutlineVisible(const PointF& point, const Pen* pen) const { return IsOutlineVisible(point.X, point.Y, pen); }

protected:
    GraphicsPath(GpPath* native, Status status) : GdiplusObjectStatus(status), nativePath(native) {}

    GpPath* nativePath = nullptr;

    friend class PathGradientBrush;
};

inline PathGradientBrush::PathGradientBrush(const GraphicsPath* path)
{
    GpPathGradient* brush = nullptr;
    lastResult = DllExports::GdipCreatePathGradientFromPath(path ? path->nativePath : nullptr, &brush);
    SetNativeBrush(brush);
}

}  // namespace Gdiplus
