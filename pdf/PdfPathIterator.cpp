// PdfPathIterator: segments of a GDI+ path from its point types.
#include "pdf/PdfPathIterator.h"

namespace {

// PathPointType: the low three bits give the kind, bit 7 closes the
// figure.
constexpr BYTE kTypeMask = 0x07;
constexpr BYTE kCloseMark = 0x80;
constexpr BYTE kTypeLine = 1;
constexpr BYTE kTypeBezier = 3;

}  // namespace

PdfPathIterator::PdfPathIterator(const LGraphicsPath& path)
{
    const Gdiplus::GraphicsPath* gdiplusPath = path.GetGdiplusPath();
    INT pointCount = gdiplusPath->GetPointCount();
    if (pointCount <= 0)
        return;
    uint64_t wanted = static_cast<uint64_t>(pointCount);
    if (!types.Reallocate(wanted) || !points.Reallocate(wanted))
        return;
    // count stays 0 unless both copies succeed, so a failed copy leaves a walk with no segments.
    if (gdiplusPath->GetPathTypes(types.GetData(), pointCount) != Gdiplus::Ok ||
        gdiplusPath->GetPathPoints(points.GetData(), pointCount) != Gdiplus::Ok)
        return;
    types.SetCount(wanted);
    points.SetCount(wanted);
    count = pointCount;
}

PdfPathIterator::PdfPathIterator(const BYTE* pointTypes, const Gdiplus::PointF* pathPoints, int32_t count)
{
    Assign(pointTypes, pathPoints, count);
}

void PdfPathIterator::Assign(const BYTE* pointTypes, const Gdiplus::PointF* pathPoints, int32_t pointCount)
{
    if (pointCount <= 0 || !pointTypes || !pathPoints)
        return;
    uint64_t wanted = static_cast<uint64_t>(pointCount);
    if (!types.Reallocate(wanted) || !points.Reallocate(wanted))
        return;
    // Copied element by element into the iterator's own arrays, so the caller's arrays need not
    // outlive it.
    for (uint64_t i = 0; i < wanted; ++i) {
        *types.At(i) = pointTypes[i];
        *points.At(i) = pathPoints[i];
    }
    types.SetCount(wanted);
    points.SetCount(wanted);
    count = pointCount;
}

bool PdfPathIterator::IsValid() const
{
    if (index >= count)
        return false;
    // A Bézier needs its three points inside the path.
    if (!closePending && (TypeAt(index) & kTypeMask) == kTypeBezier)
        return count - index >= 3;
    return true;
}

int32_t PdfPathIterator::SegmentKind() const
{
    // While a close is pending, the cursor stays on the marked segment's first point; only the
    // kind and the point count change.
    if (closePending)
        return kClose;
    switch (TypeAt(index) & kTypeMask) {
    case kTypeLine:
        return kLine;
    case kTypeBezier:
        return kBezier;
    default:
        return kStart;
    }
}

int32_t PdfPathIterator::SegmentPointCount() const
{
    if (closePending)
        return 0;
    switch (TypeAt(index) & kTypeMask) {
    case 0:
    case kTypeLine:
        return 1;
    case kTypeBezier:
        return 3;
    default:
        return 0;
    }
}

const Gdiplus::PointF* PdfPathIterator::SegmentPoints() const { return points.GetConstData() + index; }

void PdfPathIterator::Next()
{
    if (!IsValid())
        return;
    // The close mark is looked for on the segment's last point, which is index + 2 for a Bézier.
    // Example: types 0, 1, 0x81 give a start, a line, a line, then a close. The following Next
    // clears closePending and moves index to 3, which ends the walk.
    int32_t last = (TypeAt(index) & kTypeMask) == kTypeBezier ? index + 2 : index;
    if (!closePending && (TypeAt(last) & kCloseMark) != 0) {
        closePending = true;
        return;
    }
    index = last + 1;
    closePending = false;
}
