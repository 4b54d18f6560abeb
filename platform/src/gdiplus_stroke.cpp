// Segment, join and cap pieces of a stroked polyline.
#include "gdiplus_stroke.h"

#include <cmath>

#include "gdiplus_vector.h"

using namespace Gdiplus;

namespace winplat {
namespace gdiplus {
namespace {

Vec Add(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec Scale(Vec a, double s) { return {a.x * s, a.y * s}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
Vec Unit(Vec a)
{
    // A zero vector would produce NaN. StrokePolyline drops repeated points before any direction
    // is taken.
    double length = std::hypot(a.x, a.y);
    return {a.x / length, a.y / length};
}
// Perpendicular: a quarter turn of d.
Vec Normal(Vec d) { return {-d.y, d.x}; }

// Steps of a whole circle whose inscribed polygon stays within the flatness.
int CircleSteps(double radius, double flatness)
{
    // A chord spanning 2φ strays r(1 − cos φ) from the circle, so φ = acos(1 − f/r) and the step
    // count is π/φ. Worked example: r = 10, f = 0.25 gives 14.02, then 15, rounded up to a
    // multiple of four: 16. When f ≥ r, 8 steps are used.
    int steps = 8;
    if (radius > 0 && flatness < radius) {
        double n = std::ceil(M_PI / std::acos(1 - flatness / radius));
        steps = n > 1024 ? 1024 : (n < 8 ? 8 : static_cast<int>(n));
    }
    return (steps + 3) / 4 * 4;
}

// Points centre + r (a cos t + b sin t) for t from 0 to angle, both ends in.
bool AddArcPoints(GpVector<Vec>& out, Vec centre, Vec a, Vec b, double angle, double radius, double flatness)
{
    // The step count is the arc's share of a whole circle, at least 1. A half circle with 16
    // circle steps gives 8 steps and 9 points.
    int steps = static_cast<int>(std::ceil(angle / (2 * M_PI) * CircleSteps(radius, flatness)));
    if (steps < 1)
        steps = 1;
    // Reserving first means the Push calls in the loop cannot fail partway.
    if (!out.Reserve(out.Size() + steps + 1))
        return false;
    for (int i = 0; i <= steps; ++i) {
        double t = angle * i / steps;
        out.Push(Add(centre, Scale(Add(Scale(a, std::cos(t)), Scale(b, std::sin(t))), radius)));
    }
    return true;
}

class Stroker
{
public:
    Stroker(const StrokeStyle& style, PieceSink& sink) : style_(style), sink_(sink), h_(style.halfWidth) {}

    bool Segment(Vec a, Vec b, Vec d)
    {
        // Each side of the segment is offset by half the width. PieceSink sets the winding, so the
        // corner order here does not matter.
        Vec n = Scale(Normal(d), h_);
        Vec quad[4] = {Add(a, n), Add(b, n), Sub(b, n), Sub(a, n)};
        return sink_.Add(quad, 4);
    }

    // The join at b from direction d1 into direction d2.
    bool Join(Vec b, Vec d1, Vec d2)
    {
        // Equal directions need no join. A full reversal (cross 0, dot < 0) falls through with
        // side 1 and theta π.
        double cross = Cross(d1, d2), dot = Dot(d1, d2);
        if (cross == 0 && dot > 0)
            return true;  // straight on
        // Outer side: away from the turn. w = d1 points from o1 towards o2.
        double side = cross > 0 ? -1 : 1;
        Vec o1 = Scale(Normal(d1), side), o2 = Scale(Normal(d2), side);
        // Theta is the turn angle, from 0 to π.
        double theta = std::atan2(std::fabs(cross), dot);
        Vec p1 = Add(b, Scale(o1, h_)), p2 = Add(b, Scale(o2, h_));
        LineJoin join = style_.join;
        if (join == LineJoinRound) {
            GpVector<Vec> fan;
            if (!fan.Push(b) || !AddArcPoints(fan, b, o1, d1, theta, h_, style_.flatness))
                return false;
            return sink_.Add(fan.Data(), fan.Size());
        }
        if (join == LineJoinMiter || join == LineJoinMiterClipped) {
            double half = theta / 2;
            // The ratio is the distance from b to the tip over the half width. A 90° turn gives
            // 1.414, which fits the default limit of 10. The tip is then b + (o1 + o2)·h, at
            // distance h√2.
            double ratio = 1 / std::cos(half);
            if (std::cos(half) > 0 && ratio <= style_.miterLimit) {
                Vec tip = Add(b, Scale(Add(o1, o2), h_ / (1 + dot)));
                Vec piece[4] = {b, p1, tip, p2};
                return sink_.Add(piece, 4);
            }
            if (join == LineJoinMiter) {
                // Cut the miter where it reaches the limit from b.
                double along = h_ * (style_.miterLimit - std::cos(half)) / std::sin(half);
                Vec piece[5] = {b, p1, Add(p1, Scale(d1, along)), Sub(p2, Scale(d2, along)), p2};
                return sink_.Add(piece, 5);
            }
        }
        // A bevel is used for LineJoinBevel, and for MiterClipped once the limit is exceeded.
        Vec bevel[3] = {b, p1, p2};
        return sink_.Add(bevel, 3);
    }

    // The cap at end point e, f pointing out of the line.
    bool Cap(Vec e, Vec f, CapShape shape)
    {
        Vec n = Scale(Normal(f), h_), ahead = Scale(f, h_);
        switch (shape) {
        case CapShape::Square: {
            // The square cap extends half the width past the end point.
            Vec piece[4] = {Add(e, n), Add(Add(e, n), ahead), Add(Sub(e, n), ahead), Sub(e, n)};
            return sink_.Add(piece, 4);
        }
        case CapShape::Triangle: {
            Vec piece[3] = {Add(e, n), Add(e, ahead), Sub(e, n)};
            return sink_.Add(piece, 3);
        }
        case CapShape::Round: {
            GpVector<Vec> half;
            // A half circle swings from one side of the line through the point ahead to the other
            // side.
            if (!AddArcPoints(half, e, Normal(f), f, M_PI, h_, style_.flatness))
                return false;
            return sink_.Add(half.Data(), half.Size());
        }
        case CapShape::Flat:
            // A flat cap adds nothing; the segment ends exactly at e.
            break;
        }
        return true;
    }

private:
    const StrokeStyle& style_;
    PieceSink& sink_;
    double h_;
};

}  // namespace

bool PieceSink::Add(const Vec* points, size_t count)
{
    // This is the shoelace sum, twice the signed area. Negative pieces are emitted in reverse, so
    // every piece winds the same way.
    double area = 0;
    for (size_t i = 0; i < count; ++i) {
        const Vec& a = points[i];
        const Vec& b = points[(i + 1) % count];
        area += a.x * b.y - b.x * a.y;
    }
    if (!out_.Reserve(count))
        return false;
    for (size_t k = 0; k < count; ++k) {
        const Vec& p = points[area < 0 ? count - 1 - k : k];
        out_.Add(PointF(static_cast<REAL>(p.x), static_cast<REAL>(p.y)),
                 k == 0 ? PathPointTypeStart : PathPointTypeLine);
    }
    // Each piece becomes one closed subpath: a Start point, then Line points, with the last one
    // marked as closing.
    out_.types.Back() |= kClose;
    return true;
}

Status StrokePolyline(const Vec* points, size_t count, bool closed, CapShape startCap, CapShape endCap,
                      const StrokeStyle& style, PieceSink& sink)
{
    GpVector<Vec> p;
    if (!p.Reserve(count))
        return OutOfMemory;
    // Repeated consecutive points are dropped, so every segment has length and Unit never divides
    // by zero.
    for (size_t i = 0; i < count; ++i) {
        if (p.Empty() || points[i].x != p.Back().x || points[i].y != p.Back().y)
            p.Push(points[i]);
    }
    // A closed input that repeats its first point at the end loses that copy, because the
    // wrap-around segment already supplies it.
    if (closed && p.Size() > 1 && p[0].x == p.Back().x && p[0].y == p.Back().y)
        p.Truncate(p.Size() - 1);
    size_t n = p.Size();
    // Fewer than two distinct points give no segments and no caps.
    if (n < 2)
        return Ok;  // nothing of length to stroke

    size_t segments = closed ? n : n - 1;
    auto direction = [&p, n](size_t i) { return Unit(Sub(p[(i + 1) % n], p[i])); };
    Stroker stroker(style, sink);
    for (size_t i = 0; i < segments; ++i) {
        if (!stroker.Segment(p[i], p[(i + 1) % n], direction(i)))
            return OutOfMemory;
    }
    size_t firstJoin = closed ? 0 : 1;
    // Open paths join only the inner vertices, 1 through n − 2. Closed paths join every vertex;
    // with n = 4, vertex 0 joins segment 3 into segment 0.
    for (size_t v = firstJoin; v < (closed ? n : n - 1); ++v) {
        size_t before = (v + segments - 1) % segments;
        if (!stroker.Join(p[v], direction(before), direction(v)))
            return OutOfMemory;
    }
    if (!closed) {
        // The start cap faces back along the first segment, and the end cap faces forward along
        // the last.
        if (!stroker.Cap(p[0], Scale(direction(0), -1), startCap) ||
            !stroker.Cap(p[n - 1], direction(n - 2), endCap))
            return OutOfMemory;
    }
    return Ok;
}

Status StrokeDashed(const Vec* points, size_t count, bool closed, const StrokeStyle& style, PieceSink& sink)
{
    // This bounds the work: if the pattern would repeat more than 2^20 dashes, a solid stroke is
    // drawn instead.
    constexpr double kMaxDashes = 1 << 20;
    GpVector<Vec> walk;
    // A closed path gets its first point appended, so the walk covers the closing segment.
    if (!walk.Assign(points, count) || (closed && count > 0 && !walk.Push(points[0])))
        return OutOfMemory;
    double total = 0;
    for (size_t i = 0; i + 1 < walk.Size(); ++i)
        total += std::hypot(walk[i + 1].x - walk[i].x, walk[i + 1].y - walk[i].y);
    double period = 0;
    for (size_t i = 0; i < style.dashCount; ++i)
        period += style.dashes[i];
    // With no pattern, a period that is not positive (including NaN), or too many dashes, the path
    // is stroked solid with the pen's own caps.
    if (style.dashCount == 0 || !(period > 0) || !(total / period * style.dashCount <= kMaxDashes))
        return StrokePolyline(points, count, closed, style.startCap, style.endCap, style, sink);

    // Find where the offset puts the start in the pattern.
    double phase = std::fmod(style.dashOffset, period);
    // fmod keeps the offset's sign, so negative phases are moved into range. Worked example:
    // offset −1 with {3, 1} gives 3, which then steps to index 1 with phase 0, starting in a
    // 1-unit gap.
    if (phase < 0)
        phase += period;
    size_t index = 0;
    // Stopping at the last entry keeps index in range when rounding leaves the phase at the full
    // period.
    while (index + 1 < style.dashCount && phase >= style.dashes[index]) {
        phase -= style.dashes[index];
        ++index;
    }
    double remaining = style.dashes[index] - phase;
    // Even entries are dashes and odd entries are gaps.
    bool on = index % 2 == 0;

    GpVector<Vec> dash;
    bool dashAtStart = true;
    auto emit = [&](bool atEnd) {
        // On an open path, the first dash takes the start cap and the last takes the end cap.
        // Every other dash end, and every end on a closed path, takes the dash cap.
        CapShape start = dashAtStart && !closed ? style.startCap : style.dashCap;
        CapShape end = atEnd && !closed ? style.endCap : style.dashCap;
        return StrokePolyline(dash.Data(), dash.Size(), false, start, end, style, sink);
    };
    if (on && !dash.Push(walk[0]))
        return OutOfMemory;
    for (size_t i = 0; i + 1 < walk.Size(); ++i) {
        Vec a = walk[i], b = walk[i + 1];
        double length = std::hypot(b.x - a.x, b.y - a.y);
        double pos = 0;
        // A cut happens wherever the segment outlasts the current entry. An entry ending exactly
        // on a vertex leaves remaining at 0, so the cut falls at the start of the next segment.
        while (length - pos > remaining) {
            pos += remaining;
            Vec cut = Add(a, Scale(Sub(b, a), pos / length));
            if (on) {
                // A dash ends at the cut and is stroked. A gap ends at the cut, and the next dash
                // begins there.
                if (!dash.Push(cut))
                    return OutOfMemory;
                if (Status s = emit(false); s != Ok)
                    return s;
                dash.Clear();
            } else {
                dash.Clear();
                if (!dash.Push(cut))
                    return OutOfMemory;
                // The first dash is over once any gap ends, so only that dash carries the start
                // cap.
                dashAtStart = false;
            }
            on = !on;
            // The pattern wraps around after its last entry.
            index = (index + 1) % style.dashCount;
            remaining = style.dashes[index];
        }
        // Whatever is left of the current entry carries over into the next segment.
        remaining -= length - pos;
        // Vertices inside a dash become points of its polyline, so dashes bend with the path and
        // get joins.
        if (on && !dash.Push(b))
            return OutOfMemory;
    }
    // A trailing dash is stroked with the end cap only if it has at least two points.
    if (on && dash.Size() >= 2)
        return emit(true);
    return Ok;
}

}  // namespace gdiplus
}  // namespace winplat
