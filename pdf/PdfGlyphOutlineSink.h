#pragma once
// PdfGlyphOutlineSink: what PdfGlyphOutline::Walk hands out, one segment at
// a time, in the order the outline's records give them. Points are the
// records' 16.16 values divided by the walk's divisor, relative to the
// glyph's origin, y up.
class PdfGlyphOutlineSink
{
public:
    virtual ~PdfGlyphOutlineSink() = default;
    // A contour's first point.
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    // The quadratic curve from (x0, y0) over (cx, cy) to (x2, y2).
    virtual void QuadraticTo(double x0, double y0, double cx, double cy, double x2, double y2) = 0;
    virtual void CubicTo(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
};
