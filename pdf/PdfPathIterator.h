#pragma once
// PdfPathIterator: a cursor over the segments of an LGraphicsPath, as the
// PDF writer turns them into path operators. It works on its own copy of
// the path's point types and points, so the path may change afterwards.
//
// Segments: a start (one point, "m"), a line (one point, "l"), a Bézier
// (three points, "c"), and a close ("h", no point) after the segment whose
// last point carries the close mark. A Bézier whose three points the path
// does not hold ends the walk there.
#include <cstdint>

#include "foundation/LArray.h"
#include "imaging/LGraphicsPath.h"
#include "winplat/gdiplus.h"

class PdfPathIterator
{
public:
    // Segment kinds.
    static constexpr int32_t kStart = 0;
    static constexpr int32_t kLine = 1;
    static constexpr int32_t kBezier = 3;
    static constexpr int32_t kClose = 128;

    // Copies the path's types and points; a copy that cannot be had gives a
    // walk without segments.
    explicit PdfPathIterator(const LGraphicsPath& path);
    // The same over count point types and points of the caller's.
    PdfPathIterator(const BYTE* pointTypes, const Gdiplus::PointF* pathPoints, int32_t count);
    virtual ~PdfPathIterator() = default;
    PdfPathIterator(const PdfPathIterator&) = delete;
    PdfPathIterator& operator=(const PdfPathIterator&) = delete;

    // A segment is at the cursor.
    bool IsValid() const;
    int32_t SegmentKind() const;
    // 1 for a start or a line, 3 for a Bézier, 0 for a close.
    int32_t SegmentPointCount() const;
    // The segment's points (SegmentPointCount of them).
    const Gdiplus::PointF* SegmentPoints() const;
    // Moves to the next segment (nothing when not valid).
    void Next();

private:
    // Takes copies of count types and points; nothing when they cannot be
    // had.
    void Assign(const BYTE* pointTypes, const Gdiplus::PointF* pathPoints, int32_t count);
    BYTE TypeAt(int32_t index) const { return types.GetConstData()[index]; }

    LArray<BYTE> types;
    LArray<Gdiplus::PointF> points;
    int32_t count = 0;
    int32_t index = 0;
    bool closePending = false;
};
