#pragma once
// LGraphicsPath: the library's path, a GDI+ GraphicsPath owned by an object
// with a virtual destructor. The path hooks collect each DDI path, clip
// region, rectangle or glyph outline in one, and the PDF writer turns it
// into path operators (PdfDocument::AppendPath), reading its points and
// types through GetGdiplusPath.
//
// Coordinates are floats; on the road of a job they are points with the
// origin at the page's top-left corner and y downwards (the PDF writer
// flips them). Figures follow GDI+'s rules (winplat/gdiplus_path.h):
// AddLines, AddBeziers, AddBezier and AddArc continue an open figure,
// AddRectangle and AddEllipse add closed figures of their own, StartFigure
// and CloseFigure end the current one.
//
// GDI+ must be running (LGdiplusSession) while a path is made or used.
// GDI+ status values stay in the wrapped object and are not acted upon;
// nothing here reports failure beyond the boolean answers named.
#include <cstdint>

#include "foundation/LArrayOwner.h"
#include "foundation/LPointF.h"
#include "foundation/LRectF.h"
#include "winplat/gdiplus.h"

class FontAttributes;
class LineStyle;
class LTextFormat;

class LGraphicsPath
{
public:
    // An empty path with fill mode alternate.
    LGraphicsPath();
    virtual ~LGraphicsPath();
    LGraphicsPath(const LGraphicsPath&) = delete;
    LGraphicsPath& operator=(const LGraphicsPath&) = delete;

    // Winding when true, else alternate (even-odd).
    void SetFillMode(bool winding);
    // Whether the fill mode is winding.
    bool IsWindingFill() const;
    // The next addition starts a new figure; the current one stays open.
    void StartFigure();
    // Closes the current figure (its last point gets the close mark).
    void CloseFigure();

    // A polyline of count points (x, y pairs: 2 x count floats).
    void AddLines(const float* points, int32_t count);
    // Connected cubic Béziers: count = 1 + 3k points (x, y pairs).
    void AddBeziers(const float* points, int32_t count);
    // One cubic Bézier.
    void AddBezier(const LPointF& p0, const LPointF& p1, const LPointF& p2, const LPointF& p3);
    // The Bézier (last point, p1, p2, p3) when the path has a last point;
    // else nothing.
    void AddBezierFromLastPoint(const LPointF& p1, const LPointF& p2, const LPointF& p3);
    void AddRectangle(float x, float y, float width, float height);
    // The ellipse in the box (cx - rx, cy - ry, 2 rx, 2 ry): a closed figure
    // of four Béziers.
    void AddEllipse(float cx, float cy, float rx, float ry);
    // An elliptical arc as Béziers of at most 45 degrees each: the ellipse
    // of the box (x, y, width, height) rotated by rotation about its centre,
    // from start, sweeping sweep (all in degrees). A box of zero width or
    // height, or a sweep of 0, adds nothing.
    void AddArc(float x, float y, float width, float height, float start, float sweep, float rotation);
    // The quadratic curve (p0, c, p2) as the cubic Bézier
    // (p0, (p0 + 2c) / 3, (p2 + 2c) / 3, p2).
    void AddQuadratic(const LPointF& p0, const LPointF& c, const LPointF& p2);
    // AddQuadratic from the last point, when the path has one.
    void AddQuadraticFromLastPoint(const LPointF& c, const LPointF& p2);
    // The outlines of text (terminated) in the font, laid out from origin.
    void AddString(const WCHAR* text, const FontAttributes& font, const LTextFormat& format, const LPointF& origin);
    // The same with count characters (-1: up to the terminator).
    void AddStringN(const WCHAR* text, int32_t count, const FontAttributes& font, const LTextFormat& format,
                    const LPointF& origin);

    // Replaces the path by the outline that a pen of width and style (null:
    // solid, flat caps, miter joins) would draw, flatness 0.25.
    void Widen(float width, const LineStyle* style);
    // Bounds of a flattened copy, as (left, top, right, bottom).
    void GetFlattenedBounds(LRectF& bounds) const;
    // Bounds of a widened copy; the zero rectangle for a path without
    // points.
    void GetWidenedBounds(LRectF& bounds, float width, const LineStyle* style) const;
    // Whether (x, y) lies on the outline a pen of width and style draws.
    bool IsOutlineVisible(float x, float y, float width, const LineStyle* style) const;
    // The points of a flattened copy: count is set; when it is above 0 the
    // array is reallocated to count points and filled (left as it was
    // otherwise).
    void GetFlattenedPoints(LArrayOwner<LPointF>& points, int32_t& count) const;
    bool IsEmpty() const;
    // True and the point when the path has one.
    bool GetLastPoint(LPointF& point) const;

    // The embedded GDI+ path, owned by this object.
    Gdiplus::GraphicsPath* GetGdiplusPath() { return &path; }
    const Gdiplus::GraphicsPath* GetGdiplusPath() const { return &path; }

private:
    Gdiplus::GraphicsPath path;
};
