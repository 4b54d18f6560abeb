// Flattening Beziers into lines within the flatness.
#include <gtest/gtest.h>

#include <cmath>

#include "gdiplus_fixture.h"

using namespace Gdiplus;

namespace {

using GdiplusFlatten = GdiplusTest;

// Evaluates the cubic Bezier in Bernstein form, in double precision. t = 0 gives p[0] and t = 1
// gives p[3].
PointF Bezier(const PointF p[4], double t)
{
    double u = 1 - t;
    return PointF(static_cast<REAL>(u * u * u * p[0].X + 3 * u * u * t * p[1].X + 3 * u * t * t * p[2].X +
                                    t * t * t * p[3].X),
                  static_cast<REAL>(u * u * u * p[0].Y + 3 * u * u * t * p[1].Y + 3 * u * t * t * p[2].Y +
                                    t * t * t * p[3].Y));
}

// Projects p onto the line through a and b, then clamps t to [0,1] so points beyond either end
// measure to that endpoint. A zero-length segment gives t = 0, the distance to a.
double DistanceToSegment(const PointF& p, const PointF& a, const PointF& b)
{
    double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

// The smallest distance over each pair of consecutive points; a line with fewer than two points
// gives INFINITY.
double DistanceToPolyline(const PointF& p, const std::vector<PointF>& line)
{
    double best = INFINITY;
    for (size_t i = 0; i + 1 < line.size(); ++i)
        best = std::fmin(best, DistanceToSegment(p, line[i], line[i + 1]));
    return best;
}

}  // namespace

TEST_F(GdiplusFlatten, KeepsTheEndsAndStaysWithinTheFlatness)
{
    const PointF curves[][4] = {
        {PointF(0, 0), PointF(0, 100), PointF(100, 100), PointF(100, 0)},
        {PointF(10, 10), PointF(300, -50), PointF(-200, 80), PointF(40, 15)},  // an S with a loop
        {PointF(0, 0), PointF(1, 0), PointF(2, 0), PointF(3, 0)},              // already straight
    };
    // Flatness values coarse, default and fine, each tried on every curve.
    const REAL flatnesses[] = {1.0f, FlatnessDefault, 0.01f};
    for (const auto& curve : curves) {
        for (REAL flatness : flatnesses) {
            GraphicsPath path;
            // Four points add exactly one cubic curve.
            path.AddBeziers(curve, 4);
            // A null matrix flattens without transforming.
            ASSERT_EQ(path.Flatten(nullptr, flatness), Ok);
            PathContent flat = ReadPath(path);
            ASSERT_GE(flat.points.size(), 2u);
            // The ends are compared exactly: flattening must keep the curve's first and last
            // points unchanged.
            EXPECT_TRUE(flat.points.front().Equals(curve[0]));
            EXPECT_TRUE(flat.points.back().Equals(curve[3]));
            // After flattening, the path holds only a start point followed by line points.
            EXPECT_EQ(flat.types.front(), PathPointTypeStart);
            for (size_t i = 1; i < flat.types.size(); ++i)
                EXPECT_EQ(flat.types[i], PathPointTypeLine);
            double worst = 0;
            // Samples the curve at 2001 evenly spaced t values. The worst distance to the polyline
            // must stay within the flatness plus small slack; at 0.01 the limit is 0.01001 +
            // 0.0001.
            for (int i = 0; i <= 2000; ++i)
                worst = std::fmax(worst, DistanceToPolyline(Bezier(curve, i / 2000.0), flat.points));
            EXPECT_LE(worst, flatness * 1.001 + 1e-4) << "flatness " << flatness;
        }
    }
}

TEST_F(GdiplusFlatten, FinerFlatnessNeedsMorePoints)
{
    // The same 200 by 100 ellipse is flattened at flatness ten times finer each step, and the
    // point count must strictly grow.
    INT counts[3] = {};
    const REAL flatnesses[3] = {1.0f, 0.1f, 0.01f};
    for (int i = 0; i < 3; ++i) {
        GraphicsPath path;
        path.AddEllipse(0.0f, 0.0f, 200.0f, 100.0f);
        path.Flatten(nullptr, flatnesses[i]);
        counts[i] = path.GetPointCount();
    }
    EXPECT_LT(counts[0], counts[1]);
    EXPECT_LT(counts[1], counts[2]);
}

TEST_F(GdiplusFlatten, KeepsCloseMarksAppliesTheMatrixAndRefusesBadFlatness)
{
    GraphicsPath path;
    path.AddEllipse(0.0f, 0.0f, 10.0f, 10.0f);
    // Translates by 100 in x.
    Matrix shift(1, 0, 0, 1, 100, 0);
    ASSERT_EQ(path.Flatten(&shift, 0.1f), Ok);
    PathContent flat = ReadPath(path);
    // The last point must keep the close-subpath mark along with the line type.
    EXPECT_EQ(flat.types.back(), PathPointTypeLine | PathPointTypeCloseSubpath);
    // The ellipse's first point is (10,5), its right-hand middle, which the shift moves to
    // (110,5).
    EXPECT_TRUE(flat.points.front().Equals(PointF(110, 5)));
    // Every point must lie within 0.1 of the radius-5 circle centred on (105,5).
    for (const PointF& p : flat.points)
        EXPECT_NEAR(std::hypot(p.X - 105, p.Y - 5), 5, 0.1);

    EXPECT_EQ(path.Flatten(nullptr, 0), InvalidParameter);
    EXPECT_EQ(path.Flatten(nullptr, NAN), InvalidParameter);
    // The refused flatnesses leave the flattened path as it was, with the same point count.
    EXPECT_EQ(path.GetPointCount(), static_cast<INT>(flat.points.size()));
}
