// PATHOBJ enumeration: batches under every limit, flags, Bezier grouping,
// whole-unit paths and bounds.
#include <gtest/gtest.h>

#include <vector>

#include "winplat/engine.h"
#include "winplat/engine_build.h"
#include "winplat/testing.h"

using winplat::engine::PathBuilder;

namespace {

// A point with fractional FIX parts, distinct for every n.
POINTFIX P(int n) { return POINTFIX{n * 16 + 3, n * 32 + 5}; }

// What a single PATHOBJ_bEnum call reported: its flags, its point count and its return value.
struct Batch {
    FLONG flags;
    ULONG count;
    bool more;
};

// Three figures: lines, curves and a line, closed; curves first; a lone point.
PathBuilder SamplePath()
{
    // 19 points in all. Figure one is a move, three lines, two Beziers and a closing line. Figure
    // two is a move and two Beziers. Figure three is a lone point.
    PathBuilder b;
    b.MoveTo(P(0));
    b.LineTo(P(1));
    b.LineTo(P(2));
    b.LineTo(P(3));
    b.BezierTo(P(4), P(5), P(6));
    b.BezierTo(P(7), P(8), P(9));
    b.LineTo(P(10));
    b.CloseFigure();
    // With false, the expected batches show this figure beginning without PD_RESETSTYLE.
    b.MoveTo(P(11), false);
    b.BezierTo(P(12), P(13), P(14));
    b.BezierTo(P(15), P(16), P(17));
    b.MoveTo(P(18));
    return b;
}

// Records every batch, including the last one returned with FALSE. The guard stops a path that
// never ends after 100 calls.
std::vector<Batch> Enumerate(PATHOBJ* ppo, std::vector<POINTFIX>* points)
{
    std::vector<Batch> batches;
    PATHOBJ_vEnumStart(ppo);
    for (int guard = 0; guard < 100; ++guard) {
        PATHDATA pd;
        BOOL more = PATHOBJ_bEnum(ppo, &pd);
        batches.push_back(Batch{pd.flags, pd.count, more != FALSE});
        for (ULONG i = 0; i < pd.count; ++i)
            points->push_back(pd.pptfx[i]);
        if (!more)
            break;
    }
    return batches;
}

// PD_BEGINSUBPATH, PD_ENDSUBPATH, PD_RESETSTYLE, PD_CLOSEFIGURE, PD_BEZIERS.
constexpr FLONG BS = PD_BEGINSUBPATH, ES = PD_ENDSUBPATH, RS = PD_RESETSTYLE, CF = PD_CLOSEFIGURE, BZ = PD_BEZIERS;

struct LimitCase {
    ULONG limit;
    std::vector<Batch> batches;
};

}  // namespace

TEST(PathEnumeration, BatchesUnderEachLimitDropNothing)
{
    // Limit 0 splits only where lines and curves meet or a figure ends. Under 1 and 2, a figure's
    // first batch still holds its start plus one point. Bezier batches keep whole triples, so
    // figure two opens with 4 points under every limit.
    const LimitCase cases[] = {
        {0, {{BS | RS, 4, true}, {BZ, 6, true}, {ES | CF, 1, true}, {BS | BZ | ES, 7, true}, {BS | RS | ES, 1, false}}},
        {1,
         {{BS | RS, 2, true}, {0, 1, true}, {0, 1, true}, {BZ, 3, true}, {BZ, 3, true}, {ES | CF, 1, true},
          {BS | BZ, 4, true}, {BZ | ES, 3, true}, {BS | RS | ES, 1, false}}},
        {2,
         {{BS | RS, 2, true}, {0, 2, true}, {BZ, 3, true}, {BZ, 3, true}, {ES | CF, 1, true}, {BS | BZ, 4, true},
          {BZ | ES, 3, true}, {BS | RS | ES, 1, false}}},
        {3,
         {{BS | RS, 3, true}, {0, 1, true}, {BZ, 3, true}, {BZ, 3, true}, {ES | CF, 1, true}, {BS | BZ, 4, true},
          {BZ | ES, 3, true}, {BS | RS | ES, 1, false}}},
    };
    PATHOBJ* ppo = SamplePath().Create();
    ASSERT_NE(ppo, nullptr);
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.limit);
        // Sets how many points a batch may hold. The rows show that 0 sets no limit.
        winplat::test::SetEngineBatchLimit(c.limit);
        std::vector<POINTFIX> points;
        std::vector<Batch> batches = Enumerate(ppo, &points);
        ASSERT_EQ(batches.size(), c.batches.size());
        for (size_t i = 0; i < batches.size(); ++i) {
            EXPECT_EQ(batches[i].flags, c.batches[i].flags) << "batch " << i;
            EXPECT_EQ(batches[i].count, c.batches[i].count) << "batch " << i;
            EXPECT_EQ(batches[i].more, c.batches[i].more) << "batch " << i;
        }
        // Joined together, the batches must give P(0) to P(18) exactly once each, in order.
        ASSERT_EQ(points.size(), 19u);
        for (int n = 0; n < 19; ++n) {
            EXPECT_EQ(points[n].x, P(n).x) << n;
            EXPECT_EQ(points[n].y, P(n).y) << n;
        }
    }
    // Restores the unlimited batches for the tests that follow.
    winplat::test::SetEngineBatchLimit(0);
    EXPECT_EQ(ppo->fl, PO_BEZIERS);
    // 8 curves: three lines, two Beziers and a line in figure one, plus two Beziers in figure two.
    // The lone point adds none.
    EXPECT_EQ(ppo->cCurves, 3u + 2u + 1u + 2u);
    EXPECT_TRUE(winplat::engine::DeletePathObj(ppo));
}

TEST(PathEnumeration, FinishedOrEmptyPathGivesNothing)
{
    PATHOBJ* empty = PathBuilder().Create();
    ASSERT_NE(empty, nullptr);
    // The preset values show that the call clears both count and flags.
    PATHDATA pd{PD_ALL, 7, nullptr};
    EXPECT_FALSE(PATHOBJ_bEnum(empty, &pd));
    EXPECT_EQ(pd.count, 0u);
    EXPECT_EQ(pd.flags, 0u);

    PathBuilder b;
    b.MoveTo(P(1));
    b.LineTo(P(2));
    PATHOBJ* line = b.Create();
    // A one-batch path returns FALSE on the first call, which already carries both points.
    EXPECT_FALSE(PATHOBJ_bEnum(line, &pd));
    EXPECT_EQ(pd.count, 2u);
    // Once enumeration has finished, later calls give nothing until PATHOBJ_vEnumStart.
    EXPECT_FALSE(PATHOBJ_bEnum(line, &pd));
    EXPECT_EQ(pd.count, 0u);
    PATHOBJ_vEnumStart(line);  // starts over
    EXPECT_FALSE(PATHOBJ_bEnum(line, &pd));
    EXPECT_EQ(pd.count, 2u);
    winplat::engine::DeletePathObj(empty);
    winplat::engine::DeletePathObj(line);
}

TEST(PathEnumeration, AllIntegersPathGivesWholeDeviceUnits)
{
    PathBuilder b;
    b.MoveTo(POINTFIX{LTOFX(10), LTOFX(-20)});
    b.LineTo(POINTFIX{LTOFX(300), LTOFX(40)});
    // PO_ALL_INTEGERS hands points out in whole device units instead of FIX.
    PATHOBJ* whole = b.Create(PO_ALL_INTEGERS);
    PATHOBJ* fixed = b.Create();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->fl, PO_ALL_INTEGERS);

    PATHDATA pd;
    PATHOBJ_bEnum(whole, &pd);
    ASSERT_EQ(pd.count, 2u);
    // LTOFX(10) comes out as 10.
    EXPECT_EQ(pd.pptfx[0].x, 10);
    EXPECT_EQ(pd.pptfx[0].y, -20);
    EXPECT_EQ(pd.pptfx[1].x, 300);
    PATHOBJ_bEnum(fixed, &pd);
    // The same path without the flag gives 300 * 16 = 4800.
    EXPECT_EQ(pd.pptfx[1].x, 300 * 16);

    // The bounds stay in FIX whatever the points are handed out in.
    RECTFX bounds;
    PATHOBJ_vGetBounds(whole, &bounds);
    EXPECT_EQ(bounds.xLeft, LTOFX(10));
    EXPECT_EQ(bounds.yBottom, LTOFX(40));

    PathBuilder fractional;
    fractional.MoveTo(POINTFIX{LTOFX(1) + 8, 0});
    // A point with a half-unit fraction (8/16) cannot be handed out as whole units, so Create
    // refuses it.
    EXPECT_EQ(fractional.Create(PO_ALL_INTEGERS), nullptr);
    winplat::engine::DeletePathObj(whole);
    winplat::engine::DeletePathObj(fixed);
}

TEST(PathBounds, CoverControlPointsAndEveryFigure)
{
    PathBuilder b;
    b.MoveTo(POINTFIX{100, 100});
    // The control points (-50, 400) lie off the curve but still count toward the bounds.
    b.BezierTo(POINTFIX{-50, 400}, POINTFIX{90, 90}, POINTFIX{200, 120});
    b.MoveTo(POINTFIX{150, 20});
    // The caller's PO_ELLIPSE is kept, and PO_BEZIERS is added because the path has a curve.
    PATHOBJ* ppo = b.Create(PO_ELLIPSE);
    RECTFX bounds{1, 1, 1, 1};
    PATHOBJ_vGetBounds(ppo, &bounds);
    EXPECT_EQ(bounds.xLeft, -50);
    EXPECT_EQ(bounds.yTop, 20);
    EXPECT_EQ(bounds.xRight, 200);
    EXPECT_EQ(bounds.yBottom, 400);
    EXPECT_EQ(ppo->fl, PO_BEZIERS | PO_ELLIPSE);

    PATHOBJ* empty = PathBuilder().Create();
    PATHOBJ_vGetBounds(empty, &bounds);
    // An empty path gives all-zero bounds.
    EXPECT_EQ(bounds.xLeft | bounds.yTop | bounds.xRight | bounds.yBottom, 0);
    winplat::engine::DeletePathObj(ppo);
    winplat::engine::DeletePathObj(empty);
}

TEST(PathBuilder, SegmentAfterCloseStartsAFigureAtTheStart)
{
    PathBuilder b;
    b.MoveTo(P(1));
    b.LineTo(P(2));
    b.CloseFigure();
    // A segment after CloseFigure starts a new figure at P(1), the start of the closed figure.
    b.LineTo(P(3));
    PATHOBJ* ppo = b.Create();
    PATHDATA pd;
    // The first batch returns TRUE because another figure follows.
    EXPECT_TRUE(PATHOBJ_bEnum(ppo, &pd));
    EXPECT_EQ(pd.flags, BS | RS | ES | CF);
    EXPECT_FALSE(PATHOBJ_bEnum(ppo, &pd));
    EXPECT_EQ(pd.flags, BS | ES);
    ASSERT_EQ(pd.count, 2u);
    EXPECT_EQ(pd.pptfx[0].x, P(1).x);
    EXPECT_EQ(pd.pptfx[1].x, P(3).x);
    winplat::engine::DeletePathObj(ppo);

    PathBuilder orphan;
    // A segment with no MoveTo marks the builder as failed, and Create then gives null.
    orphan.LineTo(P(1));
    EXPECT_TRUE(orphan.Failed());
    EXPECT_EQ(orphan.Create(), nullptr);
}

TEST(PathObjects, CallersPathSurvivesEngDeletePath)
{
    PathBuilder b;
    b.MoveTo(P(1));
    PATHOBJ* ppo = b.Create();
    // The path stays live and can still be enumerated, as the checks below show.
    EngDeletePath(ppo);  // not the driver's to free
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Path), 1u);
    PATHDATA pd;
    PATHOBJ_bEnum(ppo, &pd);
    EXPECT_EQ(pd.count, 1u);
    EXPECT_TRUE(winplat::engine::DeletePathObj(ppo));
    // A second delete fails, because the path is already gone.
    EXPECT_FALSE(winplat::engine::DeletePathObj(ppo));
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Path), 0u);
}
