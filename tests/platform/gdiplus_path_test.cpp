// GDI+ paths: the figure rules, shapes, arcs and reading a path back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "gdiplus_fixture.h"

using namespace Gdiplus;

namespace {

using GdiplusPath = GdiplusTest;

// Short names for the point type bytes, so that each expected type list reads as one row. C is a
// flag that is ORed onto the type of a closed figure's last point, as in L | C.
constexpr BYTE S = PathPointTypeStart;
constexpr BYTE L = PathPointTypeLine;
constexpr BYTE B = PathPointTypeBezier;
constexpr BYTE C = PathPointTypeCloseSubpath;
// The fraction of a radius by which each control point of a quarter-ellipse Bezier lies from its
// on-curve point. The tests below scale it by each semi-axis, for example by 10 for a 20 x 20 box.
constexpr float kKappa = 0.5522847498f;

// One table row: build runs on a fresh path, and the path must then hold exactly these points with
// these type bytes.
struct FigureCase {
    const char* name;
    std::function<void(GraphicsPath&)> build;
    std::vector<PointF> points;
    std::vector<BYTE> types;
};

// The count is asserted first, so the loop never indexes past either vector; a failed ASSERT
// returns only from this helper. The default tolerance of 0 makes EXPECT_NEAR an exact comparison.
void ExpectPath(const GraphicsPath& path, const std::vector<PointF>& points, const std::vector<BYTE>& types,
                float tolerance = 0)
{
    PathContent content = ReadPath(path);
    ASSERT_EQ(content.points.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(content.points[i].X, points[i].X, tolerance) << "point " << i;
        EXPECT_NEAR(content.points[i].Y, points[i].Y, tolerance) << "point " << i;
    }
    // The types are compared as one vector, so a wrong, missing or extra flag fails once with both
    // lists printed.
    EXPECT_EQ(content.types, types);
}

}  // namespace

TEST_F(GdiplusPath, FollowsTheFigureRules)
{
    // pt1 = (10, 0) is where the first line of most cases ends, which is why it appears twice in
    // the StartFigure and CloseFigure rows.
    const PointF pt0(0, 0), pt1(10, 0), pt2(10, 10), pt3(20, 0), pt4(20, 10);
    const std::vector<FigureCase> cases = {
        {"a line from the last point adds no duplicate",
         [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             // This line begins at (10, 0), the last point, so only (10, 10) is appended as L.
             p.AddLine(10.0f, 0.0f, 10.0f, 10.0f);
         },
         {pt0, pt1, pt2},
         {S, L, L}},
        {"a line elsewhere joins with a line",
         [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             // This line starts away from (10, 0), so both of its ends are appended as L and no
             // new figure begins.
             p.AddLine(20.0f, 0.0f, 20.0f, 10.0f);
         },
         {pt0, pt1, pt3, pt4},
         {S, L, L, L}},
        {"StartFigure starts anew even at the last point",
         [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             // Although the next line begins at the last point, StartFigure forces a new S, so
             // (10, 0) is stored twice.
             p.StartFigure();
             p.AddLine(10.0f, 0.0f, 20.0f, 0.0f);
         },
         {pt0, pt1, pt1, pt3},
         {S, L, S, L}},
        {"CloseFigure marks the last point and starts anew",
         [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             // The closing flag goes on (10, 0), which becomes L | C. The next line then opens its
             // own figure with S.
             p.CloseFigure();
             p.AddLine(10.0f, 0.0f, 20.0f, 0.0f);
         },
         {pt0, pt1, pt1, pt3},
         {S, static_cast<BYTE>(L | C), S, L}},
        {"a Bezier from the last point continues the figure",
         [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             // The Bezier's first point equals the last point, so only its two control points and
             // its end are appended as B.
             p.AddBezier(10.0f, 0.0f, 10.0f, 10.0f, 20.0f, 10.0f, 20.0f, 0.0f);
         },
         {pt0, pt1, pt2, pt4, pt3},
         {S, L, B, B, B}},
        {"a Bezier elsewhere joins with a line",
         [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             const PointF curve[4] = {PointF(20, 0), PointF(20, 10), PointF(10, 10), PointF(10, 0)};
             // The curve starts at (20, 0), not at (10, 0), so that start is joined to the figure
             // as L, followed by the three B points.
             p.AddBeziers(curve, 4);
         },
         {pt0, pt1, pt3, pt4, pt2, pt1},
         {S, L, L, B, B, B}},
        {"a rectangle is a closed figure of its own",
         [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             // The rectangle opens a new S even inside an open figure and ends with L | C, so the
             // line after it starts yet another figure.
             p.AddRectangle(RectF(0, 0, 10, 10));
             p.AddLine(10.0f, 10.0f, 20.0f, 10.0f);
         },
         {pt0, pt1, pt0, pt1, pt2, PointF(0, 10), pt2, pt4},
         {S, L, S, L, L, static_cast<BYTE>(L | C), S, L}},
        {"a polygon is a closed figure of its own",
         [](GraphicsPath& p) {
             const PointF corners[3] = {PointF(0, 0), PointF(10, 0), PointF(10, 10)};
             p.AddPolygon(corners, 3);
             // The line starts at (10, 10), the polygon's last corner, yet gets S, because a
             // closed figure is never continued.
             p.AddLine(10.0f, 10.0f, 20.0f, 10.0f);
         },
         {pt0, pt1, pt2, pt2, pt4},
         {S, L, static_cast<BYTE>(L | C), S, L}},
        {"figure marks on an empty path change nothing",
         [](GraphicsPath& p) {
             // Both marks find no points to act on, so the line below is simply the first figure.
             p.CloseFigure();
             p.StartFigure();
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
         },
         {pt0, pt1},
         {S, L}},
        {"one point at the last point adds nothing",
         [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             const PointF again(10, 0);
             // A single point equal to the last point adds nothing, and the call still leaves the
             // status Ok, as checked below.
             p.AddLines(&again, 1);
         },
         {pt0, pt1},
         {S, L}},
        {"CloseAllFigures closes every figure",
         [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             p.StartFigure();
             p.AddLine(20.0f, 0.0f, 20.0f, 10.0f);
             // Each figure gets C on its last point, including the one that StartFigure split off.
             p.CloseAllFigures();
         },
         {pt0, pt1, pt3, pt4},
         {S, static_cast<BYTE>(L | C), S, static_cast<BYTE>(L | C)}},
        {"AddPath with connect continues the open figure",
         [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             GraphicsPath other;
             other.AddLine(10.0f, 0.0f, 10.0f, 10.0f);
             other.AddLine(20.0f, 0.0f, 20.0f, 10.0f);
             // The other path holds S, L, L, L. With connect, its first point (10, 0) equals this
             // path's last point, so it merges without a duplicate or a new S.
             p.AddPath(&other, TRUE);
         },
         {pt0, pt1, pt2, pt3, pt4},
         {S, L, L, L, L}},
        {"AddPath without connect keeps the other path's figures",
         [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             GraphicsPath other;
             other.AddLine(10.0f, 0.0f, 10.0f, 10.0f);
             // Without connect, the other path's S is kept even though it starts at this path's
             // last point.
             p.AddPath(&other, FALSE);
         },
         {pt0, pt1, pt1, pt2},
         {S, L, S, L}},
        {"AddPath of the path itself doubles it",
         [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             // The result doubles the path rather than growing without end, so only the two points
             // present at the call are copied.
             p.AddPath(&p, FALSE);
         },
         {pt0, pt1, pt0, pt1},
         {S, L, S, L}},
    };
    // Each case builds a fresh path, and SCOPED_TRACE prefixes any failure with the case's name.
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsPath path;
        c.build(path);
        EXPECT_EQ(path.GetLastStatus(), Ok);
        ExpectPath(path, c.points, c.types);
    }
}

TEST_F(GdiplusPath, RectangleIsItsFourCornersClosed)
{
    GraphicsPath path;
    ASSERT_EQ(path.AddRectangle(RectF(1, 2, 3, 4)), Ok);
    // RectF(x, y, w, h) = (1, 2, 3, 4) gives the corners (1, 2), (1 + 3, 2), (4, 2 + 4) and (1,
    // 6), in that order, with only the last one closed.
    ExpectPath(path, {PointF(1, 2), PointF(4, 2), PointF(4, 6), PointF(1, 6)}, {S, L, L, static_cast<BYTE>(L | C)});
}

TEST_F(GdiplusPath, EllipseIsFourBeziersClockwiseFromTheRight)
{
    GraphicsPath path;
    ASSERT_EQ(path.AddEllipse(0.0f, 0.0f, 20.0f, 10.0f), Ok);
    // The 20 x 10 box gives the centre (10, 5) and semi-axes 10 and 5. The ellipse starts at (20,
    // 5) and first moves to larger y. That makes 1 + 4 x 3 = 13 points, with the last equal to the
    // first and typed B | C.
    const float kx = kKappa * 10, ky = kKappa * 5;
    ExpectPath(path,
               {PointF(20, 5), PointF(20, 5 + ky), PointF(10 + kx, 10), PointF(10, 10), PointF(10 - kx, 10),
                PointF(0, 5 + ky), PointF(0, 5), PointF(0, 5 - ky), PointF(10 - kx, 0), PointF(10, 0),
                PointF(10 + kx, 0), PointF(20, 5 - ky), PointF(20, 5)},
               {S, B, B, B, B, B, B, B, B, B, B, B, static_cast<BYTE>(B | C)}, 1e-5f);
}

TEST_F(GdiplusPath, ArcsAreQuarterBeziersAtTrueAngles)
{
    struct ArcCase {
        const char* name;
        RectF box;
        float start, sweep;
        std::vector<PointF> points;
    };
    // k is the control-point offset for the radius-10 circles in the 20 x 20 boxes below.
    const float k = kKappa * 10;
    // The point at 45 degrees of a 200 x 100 ellipse lies on the ray at 45
    // degrees: (100 + t, 50 + t) with t = 1 / sqrt(1 / 100^2 + 1 / 50^2).
    const float t = static_cast<float>(1 / std::sqrt(1.0 / 10000 + 1.0 / 2500));
    // A sweep of 90 from 0 ends at (10, 20); a sweep of -90 ends at (10, 0). A start of -90 is the
    // same angle as 270, so that arc runs from the top, (10, 0), to (20, 10).
    const std::vector<ArcCase> cases = {
        {"a quarter clockwise", RectF(0, 0, 20, 20), 0, 90,
         {PointF(20, 10), PointF(20, 10 + k), PointF(10 + k, 20), PointF(10, 20)}},
        {"a quarter the other way", RectF(0, 0, 20, 20), 0, -90,
         {PointF(20, 10), PointF(20, 10 - k), PointF(10 + k, 0), PointF(10, 0)}},
        {"a start below 0 wraps", RectF(0, 0, 20, 20), -90, 90,
         {PointF(10, 0), PointF(10 + k, 0), PointF(20, 10 - k), PointF(20, 10)}},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsPath path;
        ASSERT_EQ(path.AddArc(c.box, c.start, c.sweep), Ok);
        // Each quarter arc is a single Bezier: S followed by three B.
        ExpectPath(path, c.points, {S, B, B, B}, 1e-4f);
    }

    GraphicsPath wide;
    // The ray angle of 45 degrees gives t = 1 / sqrt(0.0005) ≈ 44.72, so the arc ends near
    // (144.72, 94.72). Measuring 45 degrees around the ellipse's parameter instead would end near
    // (170.7, 85.4).
    ASSERT_EQ(wide.AddArc(0.0f, 0.0f, 200.0f, 100.0f, 0.0f, 45.0f), Ok);
    PointF last;
    ASSERT_EQ(wide.GetLastPoint(&last), Ok);
    EXPECT_NEAR(last.X, 100 + t, 1e-3);
    EXPECT_NEAR(last.Y, 50 + t, 1e-3);

    GraphicsPath circle;
    // The sweep is clamped to a full turn, so the result is four Beziers: 1 + 4 x 3 = 13 points
    // that start and end at 30 degrees.
    ASSERT_EQ(circle.AddArc(0.0f, 0.0f, 20.0f, 20.0f, 30.0f, 400.0f), Ok);  // clamped to 360
    PathContent content = ReadPath(circle);
    ASSERT_EQ(content.points.size(), 13u);
    EXPECT_TRUE(content.points.front().Equals(content.points.back()));
}

TEST_F(GdiplusPath, ArcInABoxWithoutAreaAddsNothing)
{
    // The boxes have zero width, zero height, and both.
    const RectF boxes[] = {RectF(5, 5, 0, 10), RectF(5, 5, 10, 0), RectF(5, 5, 0, 0)};
    for (const RectF& box : boxes) {
        GraphicsPath path;
        // An empty box is not an error: the call returns Ok and adds no points.
        EXPECT_EQ(path.AddArc(box, 0, 90), Ok);
        EXPECT_EQ(path.GetPointCount(), 0);
    }
    GraphicsPath path;
    // A zero sweep likewise adds nothing and returns Ok, while a NaN start angle is refused.
    EXPECT_EQ(path.AddArc(0.0f, 0.0f, 10.0f, 10.0f, 0.0f, 0.0f), Ok);
    EXPECT_EQ(path.GetPointCount(), 0);
    EXPECT_EQ(path.AddArc(0.0f, 0.0f, 10.0f, 10.0f, NAN, 90.0f), InvalidParameter);
}

TEST_F(GdiplusPath, AnArcContinuesTheOpenFigure)
{
    GraphicsPath path;
    // The line ends at (5, 10) and the arc starts at (20, 10), so they are joined by one L and the
    // arc's three B follow without a new S.
    path.AddLine(0.0f, 10.0f, 5.0f, 10.0f);
    ASSERT_EQ(path.AddArc(0.0f, 0.0f, 20.0f, 20.0f, 0.0f, 90.0f), Ok);
    EXPECT_EQ(ReadPath(path).types, (std::vector<BYTE>{S, L, L, B, B, B}));
}

TEST_F(GdiplusPath, RefusesBadCountsAndTypes)
{
    GraphicsPath path;
    const PointF points[5] = {};
    // A Bezier list must hold 1 + 3n points, so 3 and 5 are refused, unlike 4 or 7.
    EXPECT_EQ(path.AddBeziers(points, 3), InvalidParameter);
    EXPECT_EQ(path.AddBeziers(points, 5), InvalidParameter);
    EXPECT_EQ(path.AddLines(points, 0), InvalidParameter);
    EXPECT_EQ(path.AddPolygon(points, 2), InvalidParameter);
    EXPECT_EQ(path.AddLines(nullptr, 2), InvalidParameter);
    // None of the refused calls left a point behind.
    EXPECT_EQ(path.GetPointCount(), 0);

    // Only the first types.size() of the five zero points are read for each list.
    const std::vector<std::vector<BYTE>> badTypes = {
        {L, L},                                   // no Start first
        {S, B, B},                                // Bezier points not in threes
        {S, static_cast<BYTE>(L | C), L},         // closed in the middle of a figure
        {S, 2},                                   // no such type
    };
    for (const std::vector<BYTE>& types : badTypes) {
        GraphicsPath made(points, types.data(), static_cast<INT>(types.size()));
        EXPECT_EQ(made.GetLastStatus(), InvalidParameter);
    }
    // S, a group of three B, and a closing L | C make a valid figure. The fill mode argument is
    // kept on the new path.
    const BYTE good[5] = {S, B, B, B, static_cast<BYTE>(L | C)};
    GraphicsPath made(points, good, 5, FillModeWinding);
    EXPECT_EQ(made.GetLastStatus(), Ok);
    EXPECT_EQ(made.GetFillMode(), FillModeWinding);
}

TEST_F(GdiplusPath, ReadsBackPointsTypesAndData)
{
    GraphicsPath path;
    PointF last;
    // An empty path has no last point, so the call is refused.
    EXPECT_EQ(path.GetLastPoint(&last), InvalidParameter);
    path.AddLine(1.0f, 2.0f, 3.0f, 4.0f);
    ASSERT_EQ(path.GetLastPoint(&last), Ok);
    EXPECT_TRUE(last.Equals(PointF(3, 4)));

    PointF one[1];
    // A buffer of one point for a two-point path is reported as InsufficientBuffer.
    EXPECT_EQ(path.GetPathPoints(one, 1), InsufficientBuffer);
    PathData data;
    ASSERT_EQ(path.GetPathData(&data), Ok);
    ASSERT_EQ(data.Count, 2);
    EXPECT_TRUE(data.Points[1].Equals(PointF(3, 4)));
    EXPECT_EQ(data.Types[0], S);
    EXPECT_EQ(data.Types[1], L);
}

TEST_F(GdiplusPath, TransformMapsEveryPointAndResetEmpties)
{
    GraphicsPath path(FillModeWinding);
    path.AddLine(1.0f, 2.0f, 3.0f, 4.0f);
    Matrix matrix;
    // Scaling first and then appending the translation maps (1, 2) to (2, 6) and then (12, 26),
    // and maps (3, 4) to (6, 12) and then (16, 32).
    matrix.Scale(2, 3);
    matrix.Translate(10, 20, MatrixOrderAppend);
    ASSERT_EQ(path.Transform(&matrix), Ok);
    ExpectPath(path, {PointF(12, 26), PointF(16, 32)}, {S, L});
    // Reset empties the path and also restores the alternate fill mode, even though the path was
    // made with winding.
    ASSERT_EQ(path.Reset(), Ok);
    EXPECT_EQ(path.GetPointCount(), 0);
    EXPECT_EQ(path.GetFillMode(), FillModeAlternate);
}

TEST_F(GdiplusPath, IsVisibleFollowsTheFillMode)
{
    // Two nested squares drawn the same way: the inner one is a hole under
    // the alternate rule and filled under the winding rule.
    GraphicsPath path;
    path.AddRectangle(RectF(0, 0, 30, 30));
    path.AddRectangle(RectF(10, 10, 10, 10));
    // (5, 5) lies only in the outer square, (15, 15) in both squares, and (35, 15) in neither.
    EXPECT_TRUE(path.IsVisible(5.0f, 5.0f));
    EXPECT_FALSE(path.IsVisible(15.0f, 15.0f));
    EXPECT_FALSE(path.IsVisible(35.0f, 15.0f));
    path.SetFillMode(FillModeWinding);
    EXPECT_TRUE(path.IsVisible(15.0f, 15.0f));
}
