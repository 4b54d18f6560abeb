// The path walker: segments of lines, Béziers and closes in the order of the
// points, a close after the segment whose last point carries the mark, and
// a Bézier whose points the path does not hold ending the walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/LGdiplusSession.h"
#include "imaging/LGraphicsPath.h"
#include "pdf/PdfPathIterator.h"

namespace {

// The kinds and point counts of a walk, as "kind/points" words.
std::string Walk(PdfPathIterator& segments)
{
    std::string walk;
    for (; segments.IsValid(); segments.Next())
        walk += std::to_string(segments.SegmentKind()) + "/" + std::to_string(segments.SegmentPointCount()) + " ";
    return walk;
}

TEST(PathSegments, FollowsTheFiguresOfAPath)
{
    LGdiplusSession gdiplus;
    LGraphicsPath path;
    float line[] = {0, 0, 10, 0, 10, 10};
    path.AddLines(line, 3);
    path.AddBezierFromLastPoint(LPointF(10, 20), LPointF(0, 20), LPointF(0, 10));
    path.CloseFigure();
    path.AddEllipse(50, 50, 5, 5);
    PdfPathIterator segments(path);
    EXPECT_EQ(Walk(segments), "0/1 1/1 1/1 3/3 128/0 0/1 3/3 3/3 3/3 3/3 128/0 ");
}

TEST(PathSegments, PointsOfABezierAreTheThreeAfterItsStart)
{
    BYTE types[] = {0, 3, 3, 0x83};
    Gdiplus::PointF points[] = {{0, 0}, {1, 2}, {3, 4}, {5, 6}};
    PdfPathIterator segments(types, points, 4);
    segments.Next();
    ASSERT_TRUE(segments.IsValid());
    ASSERT_EQ(segments.SegmentKind(), PdfPathIterator::kBezier);
    EXPECT_EQ(segments.SegmentPoints()[2].X, 5.0f);
    segments.Next();
    EXPECT_EQ(segments.SegmentKind(), PdfPathIterator::kClose);
    segments.Next();
    EXPECT_FALSE(segments.IsValid());
}

TEST(PathSegments, BezierCutShortEndsTheWalk)
{
    // Two points of a Bézier after the start: reading three would pass the
    // end of the arrays.
    BYTE types[] = {0, 1, 3, 3};
    Gdiplus::PointF points[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    PdfPathIterator segments(types, points, 4);
    EXPECT_EQ(Walk(segments), "0/1 1/1 ");
    PdfPathIterator empty(types, points, 0);
    EXPECT_FALSE(empty.IsValid());
}

}  // namespace
