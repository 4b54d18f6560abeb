// LGraphicsPath: the figures the path hooks build, arcs and quadratic
// curves as cubic Béziers, the bounds and points of flattened and widened
// copies and the outline hit test, with every GDI+ object it made deleted
// again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "imaging/LGdiplusSession.h"
#include "imaging/LGraphicsPath.h"
#include "imaging/LineStyle.h"
#include "winplat/testing.h"

namespace {

// These are the point-type bytes as GDI+ stores them. The 0x80 flag is combined with the type of
// the point that closes a figure.
constexpr BYTE S = 0;     // start
constexpr BYTE L = 1;     // line
constexpr BYTE B = 3;     // Bézier
constexpr BYTE C = 0x80;  // closes the figure

// A plain pair, so path contents can be kept without GDI+ types.
struct Point {
    float x, y;
};

struct Content {
    std::vector<Point> points;
    std::vector<BYTE> types;
};

// Read copies the points and type bytes of the GDI+ path behind an LGraphicsPath. On an empty path
// the count is 0, the two GDI+ reads are skipped, and both vectors stay empty.
Content Read(const LGraphicsPath& path)
{
    Content content;
    const Gdiplus::GraphicsPath* gdiplusPath = path.GetGdiplusPath();
    INT count = gdiplusPath->GetPointCount();
    std::vector<Gdiplus::PointF> points(count);
    content.types.resize(count);
    if (count > 0) {
        gdiplusPath->GetPathPoints(points.data(), count);
        gdiplusPath->GetPathTypes(content.types.data(), count);
    }
    for (const Gdiplus::PointF& point : points)
        content.points.push_back({point.X, point.Y});
    return content;
}

// Like the gradient fixture, the member session keeps GDI+ running. TearDown checks that no path
// or pen made during the test is still alive.
class GraphicsPath : public testing::Test
{
protected:
    void TearDown() override
    {
        using winplat::test::GdiplusObjectKind;
        for (GdiplusObjectKind kind : {GdiplusObjectKind::Path, GdiplusObjectKind::Pen})
            EXPECT_EQ(winplat::test::CountLiveGdiplusObjects(kind), 0u) << "kind " << static_cast<int>(kind);
    }

    LGdiplusSession gdiplus;
};

// Each case has a name for the trace, a build step applied to a fresh path, and the exact type
// bytes the path must end with.
struct FigureCase {
    const char* name;
    std::function<void(LGraphicsPath&)> build;
    std::vector<BYTE> types;
};

TEST_F(GraphicsPath, BuildsTheFiguresOfTheHooks)
{
    float polyline[] = {0, 0, 10, 0, 10, 10};
    float onward[] = {10, 10, 20, 10};
    float curves[] = {20, 0, 20, 10, 30, 10, 30, 0, 30, -10, 40, -10, 40, 0};
    // Counts in the expected types: a rectangle adds 4 points with the last one closing, and an
    // ellipse adds 13 (a start plus four Béziers of three) with the last one closing.
    const FigureCase cases[] = {
        {"a polyline closed", [&](LGraphicsPath& p) {
             p.StartFigure();
             p.AddLines(polyline, 3);
             p.CloseFigure();
         },
         {S, L, static_cast<BYTE>(L | C)}},
        {"Béziers from the last point continue a polyline", [&](LGraphicsPath& p) {
             p.StartFigure();
             p.AddLines(polyline, 3);
             // The Bézier starts at (10, 10), the polyline's last point. It adds three B points
             // and no new start.
             p.AddBezierFromLastPoint(LPointF(10, 20), LPointF(0, 20), LPointF(0, 10));
         },
         {S, L, L, B, B, B}},
        {"a second batch of lines continues the figure", [&](LGraphicsPath& p) {
             p.StartFigure();
             p.AddLines(polyline, 3);
             // Five points go in, but the types show one open figure of four points. The repeated
             // (10, 10) joining the two batches appears only once.
             p.AddLines(onward, 2);
         },
         {S, L, L, L}},
        {"a new subpath of Béziers starts its own figure", [&](LGraphicsPath& p) {
             p.StartFigure();
             p.AddLines(polyline, 3);
             p.StartFigure();
             // Seven points make one start and two Béziers of three points each. The StartFigure
             // before them gives them their own S.
             p.AddBeziers(curves, 7);
         },
         {S, L, L, S, B, B, B, B, B, B}},
        {"rectangle and ellipse are closed figures of their own", [&](LGraphicsPath& p) {
             // No StartFigure is called first, yet the first point still gets type S.
             p.AddLines(polyline, 3);
             p.AddRectangle(0, 0, 5, 5);
             p.AddEllipse(50, 50, 10, 5);
         },
         {S, L, L, S, L, L, static_cast<BYTE>(L | C), S, B, B, B, B, B, B, B, B, B, B, B, static_cast<BYTE>(B | C)}},
        {"nothing from the last point of an empty path", [&](LGraphicsPath& p) {
             // With no last point to start from, both hooks add nothing, so the expected type list
             // is empty.
             p.AddBezierFromLastPoint(LPointF(1, 1), LPointF(2, 2), LPointF(3, 3));
             p.AddQuadraticFromLastPoint(LPointF(1, 1), LPointF(2, 2));
         },
         {}},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh path per case keeps figures from one case out of the next.
        LGraphicsPath path;
        c.build(path);
        EXPECT_EQ(Read(path).types, c.types);
    }
}

TEST_F(GraphicsPath, FillModeStartsAlternate)
{
    LGraphicsPath path;
    // A new path uses alternate fill. SetFillMode(true) switches the GDI+ path to winding.
    EXPECT_FALSE(path.IsWindingFill());
    path.SetFillMode(true);
    EXPECT_TRUE(path.IsWindingFill());
    EXPECT_EQ(path.GetGdiplusPath()->GetFillMode(), Gdiplus::FillModeWinding);
    path.SetFillMode(false);
    EXPECT_EQ(path.GetGdiplusPath()->GetFillMode(), Gdiplus::FillModeAlternate);
}

TEST_F(GraphicsPath, EllipseSitsInItsBox)
{
    LGraphicsPath path;
    // From the checks, the arguments are a centre and two radii. The rightmost point is (50 + 10,
    // 40), and 13 points are one start plus four Béziers.
    path.AddEllipse(50, 40, 10, 5);
    Content content = Read(path);
    ASSERT_EQ(content.points.size(), 13u);
    // Four Béziers from the rightmost point.
    EXPECT_FLOAT_EQ(content.points[0].x, 60);
    EXPECT_FLOAT_EQ(content.points[0].y, 40);
    // Point 6 ends the second quarter, at the leftmost point (50 - 10, 40).
    EXPECT_FLOAT_EQ(content.points[6].x, 40);
    EXPECT_FLOAT_EQ(content.points[6].y, 40);
    LRectF bounds;
    path.GetFlattenedBounds(bounds);
    EXPECT_NEAR(bounds.left, 40, 1e-4);
    EXPECT_NEAR(bounds.top, 35, 1e-4);
    EXPECT_NEAR(bounds.right, 60, 1e-4);
    EXPECT_NEAR(bounds.bottom, 45, 1e-4);
}

TEST_F(GraphicsPath, QuadraticIsTheCubicWithTwoThirdControls)
{
    LGraphicsPath path;
    float start[] = {0, 0, 3, 0};
    path.AddLines(start, 2);
    // The curve starts at (3, 0), the last line point. Each cubic control lies two thirds of the
    // way from an end toward the quadratic control (6, 6), e.g. y = (0 + 2 x 6) / 3 = 4.
    path.AddQuadraticFromLastPoint(LPointF(6, 6), LPointF(9, 0));
    Content content = Read(path);
    ASSERT_EQ(content.points.size(), 5u);
    EXPECT_FLOAT_EQ(content.points[2].x, 5);  // (3 + 2 x 6) / 3
    EXPECT_FLOAT_EQ(content.points[2].y, 4);
    EXPECT_FLOAT_EQ(content.points[3].x, 7);  // (9 + 2 x 6) / 3
    EXPECT_FLOAT_EQ(content.points[3].y, 4);
    EXPECT_FLOAT_EQ(content.points[4].x, 9);
}

// Angles are in degrees. Rotation turns the arc about the box centre, clockwise on the page for
// positive values.
struct ArcCase {
    const char* name;
    float x, y, width, height, start, sweep, rotation;
    size_t points;        // 1 + 3 per Bézier
    Point first, last;    // the arc's ends
};

// gtest calls PrintTo to show a failing parameter, so only the case name is printed.
void PrintTo(const ArcCase& c, std::ostream* out) { *out << c.name; }

// The fixture inherits GraphicsPath, so every arc case also gets the leak checks in TearDown.
class Arcs : public GraphicsPath, public testing::WithParamInterface<ArcCase>
{
};

TEST_P(Arcs, AddsBeziersOfAtMost45Degrees)
{
    const ArcCase& c = GetParam();
    LGraphicsPath path;
    path.AddArc(c.x, c.y, c.width, c.height, c.start, c.sweep, c.rotation);
    Content content = Read(path);
    // The point count is checked first. If it differs, the indexes below would not match the
    // expected layout.
    ASSERT_EQ(content.points.size(), c.points);
    for (const Point& point : content.points) {
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    }
    // An arc that adds nothing has no ends to compare.
    if (c.points == 0)
        return;
    EXPECT_NEAR(content.points.front().x, c.first.x, 1e-4);
    EXPECT_NEAR(content.points.front().y, c.first.y, 1e-4);
    EXPECT_NEAR(content.points.back().x, c.last.x, 1e-4);
    EXPECT_NEAR(content.points.back().y, c.last.y, 1e-4);
    // An arc is one open figure: a start followed only by Bézier points.
    EXPECT_EQ(content.types[0], S);
    for (size_t i = 1; i < c.points; ++i)
        EXPECT_EQ(content.types[i], B) << "point " << i;
}

// The circle of radius 10 around (10, 10), and an ellipse 40 x 20 around
// (20, 10); y grows downwards, so positive sweeps turn clockwise on the page.
const ArcCase kArcCases[] = {
    {"SweepZeroAddsNothing", 0, 0, 20, 20, 0, 0, 0, 0, {}, {}},
    {"ZeroWidthAddsNothing", 0, 0, 0, 20, 0, 90, 0, 0, {}, {}},
    {"ZeroHeightAddsNothing", 0, 0, 20, 0, 0, 90, 0, 0, {}, {}},
    {"QuarterClockwise", 0, 0, 20, 20, 0, 90, 0, 7, {20, 10}, {10, 20}},
    {"QuarterTheOtherWay", 0, 0, 20, 20, 0, -90, 0, 7, {20, 10}, {10, 0}},
    {"StartBelowZeroWraps", 0, 0, 20, 20, -30, 30, 0, 1 + 3, {18.660254f, 5}, {20, 10}},
    {"HundredDegreesInThreePieces", 0, 0, 20, 20, 0, 100, 0, 10, {20, 10}, {8.263518f, 19.848078f}},
    {"FullCircleInEightPieces", 0, 0, 20, 20, 0, 360, 0, 25, {20, 10}, {20, 10}},
    {"SweepBeyond360IsClamped", 0, 0, 20, 20, 0, 720, 0, 25, {20, 10}, {20, 10}},
    {"TrueAnglesOnAnEllipse", 0, 0, 40, 20, 0, 90, 0, 7, {40, 10}, {20, 20}},
    {"RotatedAboutTheCentre", 0, 0, 40, 20, 0, 90, 90, 7, {20, 30}, {10, 10}},
};

// Worked cases: 100 degrees needs three pieces of at most 45 degrees, giving 1 + 9 = 10 points,
// and ends at (10 + 10 cos 100°, 10 + 10 sin 100°) = (8.2635, 19.8481). A start of -30 begins at
// (18.660, 5). Rotating the 40 by 20 ellipse by 90 degrees about (20, 10) moves its start (40, 10)
// to (20, 30).
INSTANTIATE_TEST_SUITE_P(Shapes, Arcs, testing::ValuesIn(kArcCases),
                         [](const testing::TestParamInfo<ArcCase>& info) { return info.param.name; });

TEST_F(GraphicsPath, CircleControlPointsUseTheExactFactor)
{
    LGraphicsPath path;
    path.AddArc(0, 0, 20, 20, 0, 360, 0);
    Content content = Read(path);
    ASSERT_EQ(content.points.size(), 25u);
    // The first control point lies k r below the start, k = sin(pi/4) x
    // (sqrt(4 + 3 tan^2(pi/8)) - 1) / 3, not 4/3 tan(pi/16).
    double half = std::tan(M_PI / 8);
    double k = std::sin(M_PI / 4) * (std::sqrt(4 + 3 * half * half) - 1) / 3;
    EXPECT_NEAR(k, 0.2651148, 1e-7);
    // The start (20, 10) has a vertical tangent, so the first control keeps x = 20 and drops 10k,
    // about 2.651, below it.
    EXPECT_NEAR(content.points[1].x, 20, 1e-5);
    EXPECT_NEAR(content.points[1].y, 10 + 10 * k, 1e-5);
}

TEST_F(GraphicsPath, BoundsAndPointsOfCopies)
{
    LGraphicsPath empty;
    LRectF bounds(1, 2, 3, 4);
    // On an empty path the bounds are set to zero instead of keeping (1, 2, 3, 4). The count check
    // shows no pen is left alive afterwards.
    empty.GetWidenedBounds(bounds, 5, nullptr);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.bottom, 0);
    EXPECT_EQ(winplat::test::CountLiveGdiplusObjects(winplat::test::GdiplusObjectKind::Pen), 0u);
    LArrayOwner<LPointF> points;
    int32_t count = 7;
    // An empty path sets the count to 0 and leaves the point array unset.
    empty.GetFlattenedPoints(points, count);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(points.IsSet());

    LGraphicsPath line;
    float ends[] = {10, 20, 110, 20};
    line.AddLines(ends, 2);
    // A width of 4 spreads 2 on each side of y = 20, giving 18 to 22. The default ends stop
    // exactly at x 10 and 110.
    line.GetWidenedBounds(bounds, 4, nullptr);
    EXPECT_NEAR(bounds.left, 10, 1e-4);
    EXPECT_NEAR(bounds.top, 18, 1e-4);
    EXPECT_NEAR(bounds.right, 110, 1e-4);
    EXPECT_NEAR(bounds.bottom, 22, 1e-4);
    LineStyle square;
    square.SetStartCap(LineStyle::kCapSquare);
    square.SetEndCap(LineStyle::kCapSquare);
    // Square caps reach half the width, 2, past each end: 10 - 2 = 8 and 110 + 2 = 112.
    line.GetWidenedBounds(bounds, 4, &square);
    EXPECT_NEAR(bounds.left, 8, 1e-4);
    EXPECT_NEAR(bounds.right, 112, 1e-4);

    LGraphicsPath curve;
    curve.AddArc(0, 0, 20, 20, 0, 90, 0);
    // The flattened copy has more than the four points asked for, running from (20, 10) to (10,
    // 20). The path itself is left unchanged.
    curve.GetFlattenedPoints(points, count);
    ASSERT_GT(count, 4);
    EXPECT_NEAR(points.GetAt(0)->X(), 20, 1e-4);
    EXPECT_NEAR(points.GetAt(count - 1)->Y(), 20, 1e-4);
    // The path itself keeps its two Béziers.
    EXPECT_EQ(Read(curve).points.size(), 7u);
}

TEST_F(GraphicsPath, OutlineHitTestAndWidening)
{
    LGraphicsPath line;
    float ends[] = {10, 20, 110, 20};
    line.AddLines(ends, 2);
    // Width 4 covers y 18 to 22, so y 21 is on the outline and y 23 is off it.
    EXPECT_TRUE(line.IsOutlineVisible(50, 21, 4, nullptr));
    EXPECT_FALSE(line.IsOutlineVisible(50, 23, 4, nullptr));
    LineStyle round;
    round.SetStartCap(LineStyle::kCapRound);
    // A round start cap reaches one unit left of (10, 20), to x 9. Without the cap that point is
    // outside.
    EXPECT_TRUE(line.IsOutlineVisible(9, 20, 4, &round));
    EXPECT_FALSE(line.IsOutlineVisible(9, 20, 4, nullptr));
    // Widen replaces the line with its outline, switches to winding fill, and keeps the 18 to 22
    // band as the path's own bounds.
    line.Widen(4, nullptr);
    EXPECT_TRUE(line.IsWindingFill());
    LPointF last;
    ASSERT_TRUE(line.GetLastPoint(last));
    LRectF bounds;
    line.GetFlattenedBounds(bounds);
    EXPECT_NEAR(bounds.top, 18, 1e-4);
    EXPECT_NEAR(bounds.bottom, 22, 1e-4);
}

}  // namespace
