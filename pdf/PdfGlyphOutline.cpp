// PdfGlyphOutline: GDI's native outline records, checked against their
// byte count and walked as path segments.
#include "pdf/PdfGlyphOutline.h"

#include "pdf/PdfFixed.h"

namespace {

constexpr uint16_t kLine = 1;
constexpr uint16_t kQuadraticSpline = 2;
constexpr uint16_t kCubicSpline = 3;

}  // namespace

// Assembled little-endian byte by byte, so the result depends neither on the host's byte order nor
// on the data's alignment.
uint32_t PdfGlyphOutline::ReadDword(uint64_t offset) const
{
    const uint8_t* p = data + offset;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t PdfGlyphOutline::ReadWord(uint64_t offset) const
{
    const uint8_t* p = data + offset;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

PdfGlyphOutline::Point PdfGlyphOutline::ReadPoint(uint64_t offset, double divisor) const
{
    // POINTFX: x then y, each FIXED {fract, value}, which read together as
    // one little-endian signed 16.16 value.
    int32_t x = static_cast<int32_t>(ReadDword(offset));
    int32_t y = static_cast<int32_t>(ReadDword(offset + 4));
    return Point{FixedToDouble(x) / divisor, FixedToDouble(y) / divisor};
}

bool PdfGlyphOutline::IsWellFormed() const
{
    uint64_t offset = 0;
    // Each pass checks one contour: its 16-byte header must fit, then cb must cover that header
    // and end within the data. The checks subtract from count instead of adding to offset, so a
    // huge cb cannot wrap around.
    while (offset < count) {
        if (count - offset < kHeaderSize)
            return false;
        uint64_t cb = ReadDword(offset);
        if (cb < kHeaderSize || cb > count - offset)
            return false;
        uint64_t end = offset + cb;
        uint64_t position = offset + kHeaderSize;
        while (position < end) {
            if (end - position < kCurveHeaderSize)
                return false;
            uint16_t type = ReadWord(position);
            if (type != kLine && type != kQuadraticSpline && type != kCubicSpline)
                return false;
            // Computed in 64 bits from cpfx, at most 4 + 65535 × 8, so it cannot overflow; a curve
            // running past cb fails even when it would fit in the data.
            uint64_t size = kCurveHeaderSize + static_cast<uint64_t>(ReadWord(position + 2)) * kPointSize;
            if (size > end - position)
                return false;
            position += size;
        }
        // The next contour starts exactly where cb ends, so the contours must tile the data to its
        // end.
        offset = end;
    }
    return true;
}

bool PdfGlyphOutline::Walk(PdfGlyphOutlineSink& sink, double divisor) const
{
    // The reads below make no bounds checks and rely on the checks IsWellFormed has just made.
    if (!IsWellFormed())
        return false;
    uint64_t offset = 0;
    while (offset < count) {
        uint64_t end = offset + ReadDword(offset);
        // pfxStart sits at byte 8 of the header, after cb and dwType.
        Point start = ReadPoint(offset + 8, divisor);
        sink.MoveTo(start.x, start.y);
        Point cur = start;
        uint64_t position = offset + kHeaderSize;
        while (position < end) {
            WalkCurve(position, start, cur, sink, divisor);
            position += kCurveHeaderSize + static_cast<uint64_t>(ReadWord(position + 2)) * kPointSize;
        }
        // Sent even when the last curve already ends at the start; the sink then gets a
        // zero-length segment.
        sink.LineTo(start.x, start.y);
        offset = end;
    }
    return true;
}

void PdfGlyphOutline::WalkCurve(uint64_t offset, Point start, Point& cur, PdfGlyphOutlineSink& sink,
                                double divisor) const
{
    uint16_t type = ReadWord(offset);
    uint32_t points = ReadWord(offset + 2);
    auto point = [&](uint32_t i) { return ReadPoint(offset + kCurveHeaderSize + uint64_t{i} * kPointSize, divisor); };
    if (type == kLine) {
        for (uint32_t i = 0; i < points; ++i) {
            cur = point(i);
            sink.LineTo(cur.x, cur.y);
        }
    } else if (type == kQuadraticSpline) {
        uint32_t i = 0;
        while (i < points) {
            Point control = point(i++);
            Point end{0, 0};
            // With points A, B, C: control A leaves two points, so the end is the midpoint of A
            // and B; then control B leaves one point, so the end is C. That gives two curves, each
            // starting at the pen.
            if (points - i == 1) {
                end = point(i++);
            } else if (points - i > 1) {
                // Between two off-curve points lies the on-curve point
                // halfway between them.
                Point next = point(i);
                end = Point{(control.x + next.x) / 2, (control.y + next.y) / 2};
            }
            sink.QuadraticTo(cur.x, cur.y, control.x, control.y, end.x, end.y);
            cur = end;
        }
    } else {
        // Three points a curve: two controls and the end; a record one
        // point short ends its last curve at the contour's start.
        uint32_t i = 0;
        // Five points give two curves: p0 and p1 to p2, then p3 and p4 to the contour's start.
        while (i + 1 < points) {
            Point c1 = point(i);
            Point c2 = point(i + 1);
            i += 2;
            Point end = start;
            if (i < points)
                end = point(i++);
            sink.CubicTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
            cur = end;
        }
    }
}
