#pragma once
// PdfGlyphOutline: one glyph's outline as GetGlyphOutlineW writes it for
// GGO_NATIVE, read in place. The bytes are a series of contours, each a
// TTPOLYGONHEADER {cb: the contour's bytes with its curves; dwType;
// pfxStart} of 16 bytes followed by TTPOLYCURVE records {wType: 1 line,
// 2 quadratic spline, 3 cubic spline; cpfx; cpfx POINTFX}, each
// 4 + 8 x cpfx bytes. Values are little-endian; points are signed 16.16.
//
// The bytes come from a font and are not trusted: IsWellFormed says whether
// every record lies within the data (and every curve within its contour),
// and Walk hands out nothing unless it does, so a damaged glyph is drawn
// not at all rather than in part. The bytes belong to the caller and must
// outlive the object.
#include <cstdint>

#include "pdf/PdfGlyphOutlineSink.h"

class PdfGlyphOutline
{
public:
    static constexpr uint32_t kHeaderSize = 16;
    static constexpr uint32_t kCurveHeaderSize = 4;
    static constexpr uint32_t kPointSize = 8;

    PdfGlyphOutline(const uint8_t* bytes, uint64_t size) : data(bytes), count(bytes ? size : 0) {}

    // Every contour header fits, its cb covers at least the header and ends
    // within the data, its curves are lines or splines that fit in the
    // contour and end exactly at cb, and the contours end exactly at the
    // data's end. An empty outline is well formed.
    bool IsWellFormed() const;

    // For every contour: MoveTo its start; its curves (a quadratic spline
    // as a chain of quadratic curves through the on-curve points implied
    // between consecutive off-curve points; a cubic spline as cubic curves
    // of three points each); then LineTo back to the start. Each point is
    // divided by divisor. Nothing when the outline is not well formed.
    // Returns whether it walked.
    bool Walk(PdfGlyphOutlineSink& sink, double divisor) const;

private:
    struct Point {
        double x;
        double y;
    };
    uint32_t ReadDword(uint64_t offset) const;
    uint16_t ReadWord(uint64_t offset) const;
    Point ReadPoint(uint64_t offset, double divisor) const;
    // One curve record at offset (already known to fit); cur is the pen.
    void WalkCurve(uint64_t offset, Point start, Point& cur, PdfGlyphOutlineSink& sink, double divisor) const;

    const uint8_t* data;
    uint64_t count;
};
