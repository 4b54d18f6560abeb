// Widening with pens: caps, joins, dashes, bounds and outline hit tests.
#include <gtest/gtest.h>

#include <cmath>

#include "gdiplus_fixture.h"

using namespace Gdiplus;

namespace {

using GdiplusWiden = GdiplusTest;

// Widens a clone so one source path can be tried with several pens, and returns the bounds of the
// widened outline.
RectF WidenedBounds(const GraphicsPath& source, const Pen& pen)
{
    GraphicsPath* copy = source.Clone();
    RectF bounds;
    EXPECT_EQ(copy->Widen(&pen), Ok);
    EXPECT_EQ(copy->GetBounds(&bounds), Ok);
    delete copy;
    return bounds;
}

// A tolerance of 0 requires the exact value.
void ExpectRect(const RectF& actual, const RectF& expected, float tolerance)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Width, expected.Width, tolerance);
    EXPECT_NEAR(actual.Height, expected.Height, tolerance);
}

}  // namespace

TEST_F(GdiplusWiden, ALineGetsItsCaps)
{
    struct CapCase {
        LineCap cap;
        RectF bounds;
        float tolerance;
    };
    // Pen width 10 gives a half width of 5. A flat cap stops at the line's ends (x 0..100), while
    // every other cap sticks out 5 at both ends (x -5..105, width 110). Only the round cap is
    // flattened, hence its small tolerance.
    const CapCase cases[] = {
        {LineCapFlat, RectF(0, -5, 100, 10), 0},
        {LineCapSquare, RectF(-5, -5, 110, 10), 0},
        {LineCapRound, RectF(-5, -5, 110, 10), 1e-4f},
        {LineCapTriangle, RectF(-5, -5, 110, 10), 0},
        {LineCapSquareAnchor, RectF(-5, -5, 110, 10), 0},
    };
    GraphicsPath line;
    line.AddLine(0.0f, 0.0f, 100.0f, 0.0f);
    for (const CapCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cap));
        Pen pen(Color(0, 0, 0), 10);
        // Sets both the start and end cap; the dash cap plays no part since the pen is solid.
        pen.SetLineCap(c.cap, c.cap, DashCapFlat);
        ExpectRect(WidenedBounds(line, pen), c.bounds, c.tolerance);
    }
    // The round cap covers the half disc, the triangle only its inscribed
    // triangle.
    Pen round(Color(0, 0, 0), 10), triangle(Color(0, 0, 0), 10);
    round.SetEndCap(LineCapRound);
    triangle.SetEndCap(LineCapTriangle);
    // (103, 3) lies 4.24 from the end point, inside the radius-5 disc. The triangle with apex
    // (105, 0) and base at x = 100 reaches only 2 either side of the axis at x = 103.
    EXPECT_TRUE(line.IsOutlineVisible(103.0f, 3.0f, &round));
    EXPECT_FALSE(line.IsOutlineVisible(103.0f, 3.0f, &triangle));
    // SetEndCap changes the end cap only.
    EXPECT_FALSE(line.IsOutlineVisible(-1.0f, 0.0f, &round)) << "the start cap stays flat";
}

// Widening replaces the polyline with closed figures and sets winding fill, so overlapping pieces
// at the join do not cancel out.
TEST_F(GdiplusWiden, TheWidenedPathIsClosedPiecesFilledByWinding)
{
    GraphicsPath path;
    const PointF points[3] = {PointF(0, 0), PointF(100, 0), PointF(100, 100)};
    path.AddLines(points, 3);
    Pen pen(Color(0, 0, 0), 4);
    ASSERT_EQ(path.Widen(&pen), Ok);
    EXPECT_EQ(path.GetFillMode(), FillModeWinding);
    PathContent content = ReadPath(path);
    ASSERT_FALSE(content.types.empty());
    for (size_t i = 0; i < content.types.size(); ++i) {
        // A point is the last of its figure when the data ends or the next type byte is a bare
        // Start, and exactly those points must carry the close flag.
        bool last = i + 1 == content.types.size() || content.types[i + 1] == PathPointTypeStart;
        EXPECT_EQ((content.types[i] & PathPointTypeCloseSubpath) != 0, last) << i;
    }
    // The half width is 2, so y 1.5 lies in the stroke and 2.5 outside it.
    EXPECT_TRUE(path.IsVisible(50.0f, 1.5f));
    // (101, -1) is past the end of the horizontal band and above the vertical one, so only the
    // miter square reaching (102, -2) covers it.
    EXPECT_TRUE(path.IsVisible(101.0f, -1.0f)) << "the miter join";
    EXPECT_FALSE(path.IsVisible(50.0f, 2.5f));
}

TEST_F(GdiplusWiden, EachJoinShapesTheCorner)
{
    // A right angle at (100, 0) whose outer corner is (105, -5).
    GraphicsPath corner;
    const PointF points[3] = {PointF(0, 0), PointF(100, 0), PointF(100, 100)};
    corner.AddLines(points, 3);
    struct JoinCase {
        LineJoin join;
        // Their distances from the corner (100, 0) are 5.66, 4.24 and 2.83.
        bool at104, at103, at102;  // probes towards the outer corner
    };
    // A right angle's miter ratio of 1.41 is under the default limit of 10, so Miter and
    // MiterClipped both fill the square to (105, -5). Bevel keeps only x - y ≤ 105, the line from
    // (105, 0) to (100, -5), so 108 and 106 fall out and 104 stays. Round keeps radius 5.
    const JoinCase cases[] = {
        {LineJoinMiter, true, true, true},
        {LineJoinMiterClipped, true, true, true},
        {LineJoinBevel, false, false, true},
        {LineJoinRound, false, true, true},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.join));
        Pen pen(Color(0, 0, 0), 10);
        pen.SetLineJoin(c.join);
        EXPECT_EQ(corner.IsOutlineVisible(104.0f, -4.0f, &pen) != FALSE, c.at104);
        EXPECT_EQ(corner.IsOutlineVisible(103.0f, -3.0f, &pen) != FALSE, c.at103);
        EXPECT_EQ(corner.IsOutlineVisible(102.0f, -2.0f, &pen) != FALSE, c.at102);
        // Along a straight part every join gives the same band of half width 5, and (50, 50) lies
        // in the open inside of the corner.
        EXPECT_TRUE(corner.IsOutlineVisible(50.0f, 4.9f, &pen));
        EXPECT_FALSE(corner.IsOutlineVisible(50.0f, 5.2f, &pen));
        EXPECT_FALSE(corner.IsOutlineVisible(50.0f, 50.0f, &pen));
    }
}

TEST_F(GdiplusWiden, AnAcuteCornerReachesAsFarAsItsJoinAndLimit)
{
    // (0, 0) -> (100, 0) -> (0, 50): the outer edges are y = -5 and the
    // line through (100, 0) + 5 n2 along d2.
    GraphicsPath corner;
    const PointF points[3] = {PointF(0, 0), PointF(100, 0), PointF(0, 50)};
    corner.AddLines(points, 3);
    // Unit direction of the second segment, about (-0.894, 0.447).
    const double dx = -100 / std::hypot(100.0, 50.0), dy = 50 / std::hypot(100.0, 50.0);
    const double n2x = dy, n2y = -dx;  // the outer normal of the second segment
    // The point (102.24, 4.47) on the second segment's outer edge; it is also the bevel's
    // rightmost corner.
    const double ox = 100 + 5 * n2x, oy = 5 * n2y;
    // The two outer edges meet at tipX ≈ 121.18, about 21.8 from the corner, which is a miter
    // ratio of about 4.35.
    const double tipX = ox + (-5 - oy) / dy * dx;  // meets y = -5
    const double bevelX = ox;

    struct Reach {
        LineJoin join;
        REAL limit;
        double right;
        double tolerance;
    };
    // Limit 10 exceeds 4.35, so both miters reach the tip. Limit 2 does not, and MiterClipped
    // falls back to the bevel at 102.24. Round reaches 100 + 5 = 105 within the flattening
    // tolerance.
    const Reach cases[] = {
        {LineJoinMiter, 10, tipX, 1e-3},
        {LineJoinMiterClipped, 10, tipX, 1e-3},
        {LineJoinMiterClipped, 2, bevelX, 1e-3},
        {LineJoinBevel, 10, bevelX, 1e-3},
        {LineJoinRound, 10, 105, FlatnessDefault},
    };
    for (const Reach& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.join));
        Pen pen(Color(0, 0, 0), 10);
        pen.SetLineJoin(c.join);
        pen.SetMiterLimit(c.limit);
        RectF bounds = WidenedBounds(corner, pen);
        EXPECT_NEAR(bounds.GetRight(), c.right, c.tolerance);
        // Every join keeps the first segment's outer edge y = -5 as the top; the tip lies on that
        // edge too.
        EXPECT_NEAR(bounds.GetTop(), -5, 1e-4);
    }
    // A miter over its limit is cut off: farther than the bevel, short of
    // the tip.
    Pen cut(Color(0, 0, 0), 10);
    // The default join is a plain miter, and with limit 2 under the 4.35 ratio its right edge must
    // fall between 103.24 and 120.18.
    cut.SetMiterLimit(2);
    RectF bounds = WidenedBounds(corner, cut);
    EXPECT_GT(bounds.GetRight(), bevelX + 1);
    EXPECT_LT(bounds.GetRight(), tipX - 1);
}

// A half width of 2 gives bounds of exactly -2..102 by -2..52. A closed figure takes joins at
// every corner and no caps, so the round caps change nothing.
TEST_F(GdiplusWiden, AClosedFigureHasAHoleAndNoCaps)
{
    GraphicsPath box;
    box.AddRectangle(RectF(0, 0, 100, 50));
    Pen pen(Color(0, 0, 0), 4);
    pen.SetLineCap(LineCapRound, LineCapRound, DashCapFlat);
    ExpectRect(WidenedBounds(box, pen), RectF(-2, -2, 104, 54), 0);
    EXPECT_TRUE(box.IsOutlineVisible(0.0f, 25.0f, &pen));
    EXPECT_TRUE(box.IsOutlineVisible(1.9f, 25.0f, &pen));
    EXPECT_FALSE(box.IsOutlineVisible(2.1f, 25.0f, &pen));
    EXPECT_FALSE(box.IsOutlineVisible(50.0f, 25.0f, &pen));
    // (-1.9, -1.9) is 2.69 from the corner, outside a round join of radius 2 but inside the miter
    // square reaching (-2, -2).
    EXPECT_TRUE(box.IsOutlineVisible(-1.9f, -1.9f, &pen)) << "mitered corner";
}

TEST_F(GdiplusWiden, DashesLeaveGaps)
{
    GraphicsPath line;
    line.AddLine(0.0f, 0.0f, 100.0f, 0.0f);
    const REAL pattern[2] = {2, 1};  // at width 2: dashes of 4, gaps of 2
    struct DashCase {
        const char* name;
        REAL offset;
        DashCap cap;
        float x;
        bool inside;
    };
    // Dash 4 and gap 2 give a period of 6: dash 0..4, gap 4..6, dash 6..10. A radius-1 round cap
    // and a triangle cap with its apex one unit out both reach x = 5 on the axis, covering 4.5. An
    // offset of one width shifts the pattern by 2: dash 0..2, gap 2..4, dash 4..8.
    const DashCase cases[] = {
        {"in the first dash", 0, DashCapFlat, 1, true},
        {"in the first gap", 0, DashCapFlat, 5, false},
        {"in the second dash", 0, DashCapFlat, 7, true},
        {"round dash cap reaches into the gap", 0, DashCapRound, 4.5f, true},
        {"triangle dash cap stays near the axis", 0, DashCapTriangle, 4.5f, true},
        {"an offset of one width moves the gap", 1, DashCapFlat, 3, false},
        {"an offset of one width moves the dash", 1, DashCapFlat, 5, true},
    };
    for (const DashCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pen pen(Color(0, 0, 0), 2);
        pen.SetDashPattern(pattern, 2);
        pen.SetDashOffset(c.offset);
        pen.SetDashCap(c.cap);
        EXPECT_EQ(line.IsOutlineVisible(c.x, 0.0f, &pen) != FALSE, c.inside);
    }
    Pen dotted(Color(0, 0, 0), 2);
    // DashStyleDot uses a dash and a gap of one width each, 2 units here: dash 0..2, gap 2..4.
    dotted.SetDashStyle(DashStyleDot);
    EXPECT_TRUE(line.IsOutlineVisible(1.0f, 0.0f, &dotted));
    EXPECT_FALSE(line.IsOutlineVisible(3.0f, 0.0f, &dotted));
}

TEST_F(GdiplusWiden, BoundsWithAndWithoutAPen)
{
    GraphicsPath curve;
    curve.AddBezier(0.0f, 0.0f, 0.0f, 100.0f, 100.0f, 100.0f, 100.0f, 0.0f);
    RectF bounds;
    ASSERT_EQ(curve.GetBounds(&bounds), Ok);
    // The curve itself only reaches y = 75 at t = 0.5, so a tight box would be 75 high.
    ExpectRect(bounds, RectF(0, 0, 100, 100), 0);  // control points count

    GraphicsPath circle;
    circle.AddEllipse(0.0f, 0.0f, 100.0f, 100.0f);
    Pen pen(Color(0, 0, 0), 10);
    // The pen adds half its width, 5, on each side: -5..105.
    ASSERT_EQ(circle.GetBounds(&bounds, nullptr, &pen), Ok);
    // The joins of the flattened circle may stand out a little.
    ExpectRect(bounds, RectF(-5, -5, 110, 110), 2 * FlatnessDefault);
    EXPECT_TRUE(circle.IsOutlineVisible(0.0f, 50.0f, &pen));
    EXPECT_FALSE(circle.IsOutlineVisible(50.0f, 50.0f, &pen));

    Matrix twice(2, 0, 0, 2, 0, 0);
    // A matrix without a pen scales the plain bounds, so 0..100 becomes 0..200.
    ASSERT_EQ(circle.GetBounds(&bounds, &twice), Ok);
    ExpectRect(bounds, RectF(0, 0, 200, 200), 0);

    GraphicsPath empty;
    // The preset values show GetBounds overwrites the rect with an empty one for a path with no
    // points.
    bounds = RectF(1, 2, 3, 4);
    ASSERT_EQ(empty.GetBounds(&bounds, nullptr, &pen), Ok);
    ExpectRect(bounds, RectF(), 0);
    // Widening an empty path succeeds and adds nothing.
    ASSERT_EQ(empty.Widen(&pen), Ok);
    EXPECT_EQ(empty.GetPointCount(), 0);
}

TEST_F(GdiplusWiden, RefusesWhatItCannotDo)
{
    GraphicsPath line;
    line.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
    EXPECT_EQ(line.Widen(nullptr), InvalidParameter);
    Pen pen(Color(0, 0, 0), 1);
    // A negative flatness is refused and the path keeps its 2 points.
    EXPECT_EQ(line.Widen(&pen, nullptr, -1), InvalidParameter);
    EXPECT_EQ(line.GetPointCount(), 2);
    BOOL result = TRUE;
    // A null path is refused in the flat call.
    EXPECT_EQ(DllExports::GdipIsOutlineVisiblePathPoint(nullptr, 0, 0, nullptr, nullptr, &result), InvalidParameter);
}
