// CLIPOBJ: rectangle enumeration in each order and batch size, counts,
// and the clip as a path the driver frees.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <ostream>
#include <vector>

#include "winplat/engine.h"
#include "winplat/engine_build.h"
#include "winplat/testing.h"

using winplat::test::EngineObjectKind;

// EXPECT_EQ on vectors of RECTL needs this equality, and PrintTo lets gtest show rectangles in
// failure messages.
static bool operator==(const RECTL& a, const RECTL& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static void PrintTo(const RECTL& r, std::ostream* os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// A buffer for room rectangles, as a driver lays one out.
struct EnumBuffer {
    // The byte size is the count word plus room rectangles; room 1 gives 4 + 16 = 20 bytes. The
    // word vector adds one word beyond bytes / 4.
    explicit EnumBuffer(ULONG room) : bytes(sizeof(ULONG) + room * sizeof(RECTL)), words(bytes / 4 + 1) {}
    ULONG bytes;
    std::vector<ULONG> words;
    // The count is the first ULONG of the ENUMRECTS layout.
    ULONG Count() const { return words[0]; }
    RECTL Rect(ULONG i) const
    {
        RECTL r;
        // Rectangles are copied out from the arcl offset rather than reading the buffer through an
        // ENUMRECTS pointer.
        std::memcpy(&r, reinterpret_cast<const BYTE*>(words.data()) + offsetof(ENUMRECTS, arcl) + i * sizeof(RECTL),
                    sizeof r);
        return r;
    }
};

// Enumerates the whole clip; every call but the last must answer TRUE.
std::vector<RECTL> EnumerateAll(CLIPOBJ* pco, ULONG direction, ULONG room)
{
    std::vector<RECTL> rects;
    // A limit of 0 places no cap on how many rectangles the start may count.
    CLIPOBJ_cEnumStart(pco, FALSE, CT_RECTANGLES, direction, 0);
    EnumBuffer buffer(room);
    // The guard ends the test after 100 calls if CLIPOBJ_bEnum never answers FALSE.
    for (int guard = 0; guard < 100; ++guard) {
        BOOL more = CLIPOBJ_bEnum(pco, buffer.bytes, buffer.words.data());
        EXPECT_LE(buffer.Count(), room);
        for (ULONG i = 0; i < buffer.Count(); ++i)
            rects.push_back(buffer.Rect(i));
        if (!more)
            break;
        EXPECT_GT(buffer.Count(), 0u) << "a batch that says more must bring something";
    }
    return rects;
}

// Two rows of two, given out of order.
const RECTL kTopLeft{0, 0, 10, 10}, kTopRight{20, 0, 30, 10}, kBottomLeft{0, 10, 10, 20},
    kBottomRight{20, 10, 30, 20};
// This given order is what CD_ANY must return unchanged.
const RECTL kRegion[] = {kBottomRight, kTopLeft, kBottomLeft, kTopRight};

}  // namespace

TEST(ClipEnumeration, RectanglesComeInTheAskedOrder)
{
    struct Case {
        ULONG direction;
        std::vector<RECTL> expected;
    };
    // RIGHTDOWN gives rows top first, left to right within a row. LEFTDOWN reverses within rows,
    // and the UP orders start from the bottom row.
    const Case cases[] = {
        {CD_ANY, {kBottomRight, kTopLeft, kBottomLeft, kTopRight}},
        {CD_RIGHTDOWN, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
        {CD_LEFTDOWN, {kTopRight, kTopLeft, kBottomRight, kBottomLeft}},
        {CD_RIGHTUP, {kBottomLeft, kBottomRight, kTopLeft, kTopRight}},
        {CD_LEFTUP, {kBottomRight, kBottomLeft, kTopRight, kTopLeft}},
    };
    CLIPOBJ* pco = winplat::engine::CreateRegionClip(kRegion, 4);
    ASSERT_NE(pco, nullptr);
    EXPECT_EQ(pco->iDComplexity, DC_COMPLEX);
    EXPECT_EQ(pco->iMode, TC_RECTANGLES);
    // The bounds are the union of the four rectangles.
    EXPECT_TRUE(pco->rclBounds == (RECTL{0, 0, 30, 20}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // Rooms of 1 and 3 must give the same sequence, so batch boundaries never reorder
        // rectangles.
        EXPECT_EQ(EnumerateAll(pco, c.direction, 1), c.expected);
        EXPECT_EQ(EnumerateAll(pco, c.direction, 3), c.expected);
    }
    winplat::engine::DeleteClipObj(pco);
}

TEST(ClipEnumeration, BatchLimitSplitsAndTheLastBatchSaysFalse)
{
    CLIPOBJ* pco = winplat::engine::CreateRegionClip(kRegion, 4);
    for (ULONG limit : {1u, 2u, 3u, 0u}) {
        SCOPED_TRACE(limit);
        // The engine batch limit caps each CLIPOBJ_bEnum call even though the buffer has room for
        // 8. A limit of 0 leaves only the room.
        winplat::test::SetEngineBatchLimit(limit);
        CLIPOBJ_cEnumStart(pco, TRUE, CT_RECTANGLES, CD_ANY, 0);
        EnumBuffer buffer(8);
        std::vector<ULONG> counts;
        std::vector<BOOL> answers;
        BOOL more;
        do {
            more = CLIPOBJ_bEnum(pco, buffer.bytes, buffer.words.data());
            counts.push_back(buffer.Count());
            answers.push_back(more);
        } while (more && counts.size() < 10);
        ULONG total = 0;
        for (ULONG c : counts) {
            EXPECT_LE(c, limit ? limit : 8);
            total += c;
        }
        EXPECT_EQ(total, 4u);
        // Example: limit 3 gives batches of 3 and 1, and (4 + 3 - 1) / 3 = 2 calls. Limit 0 gives
        // a single call.
        EXPECT_EQ(counts.size(), limit ? (4 + limit - 1) / limit : 1u);
        EXPECT_FALSE(answers.back());
    }
    // Restores the uncapped default so later tests see full batches.
    winplat::test::SetEngineBatchLimit(0);
    winplat::engine::DeleteClipObj(pco);
}

TEST(ClipEnumeration, StartCountsAgainstTheLimit)
{
    CLIPOBJ* pco = winplat::engine::CreateRegionClip(kRegion, 4);
    EXPECT_EQ(CLIPOBJ_cEnumStart(pco, FALSE, CT_RECTANGLES, CD_ANY, 0), 4u);
    EXPECT_EQ(CLIPOBJ_cEnumStart(pco, FALSE, CT_RECTANGLES, CD_ANY, 4), 4u);
    // A limit below the count (3 < 4) makes the start return 0xFFFFFFFF instead of the count.
    EXPECT_EQ(CLIPOBJ_cEnumStart(pco, FALSE, CT_RECTANGLES, CD_ANY, 3), 0xFFFFFFFFu);
    EXPECT_EQ(CLIPOBJ_cEnumStart(pco, FALSE, 1, CD_ANY, 0), 0u);  // not CT_RECTANGLES
    EXPECT_TRUE(EnumerateAll(pco, 99, 1).size() == 4u);           // an unknown order is any order
    winplat::engine::DeleteClipObj(pco);
}

TEST(ClipEnumeration, SimpleClipsGiveTheirBounds)
{
    const RECTL bounds{5, 6, 70, 80};
    CLIPOBJ* trivial = winplat::engine::CreateTrivialClip(bounds);
    CLIPOBJ* rect = winplat::engine::CreateRectClip(bounds);
    // {0, 0, 0, 9} has zero width and {3, 3, 2, 9} has right < left, so only bounds remains. That
    // makes the region DC_RECT.
    const RECTL one[] = {{0, 0, 0, 9}, bounds, {3, 3, 2, 9}};  // empty ones are dropped
    CLIPOBJ* single = winplat::engine::CreateRegionClip(one, 3);
    CLIPOBJ* none = winplat::engine::CreateRegionClip(nullptr, 0);
    EXPECT_EQ(trivial->iDComplexity, DC_TRIVIAL);
    EXPECT_EQ(rect->iDComplexity, DC_RECT);
    EXPECT_EQ(single->iDComplexity, DC_RECT);
    for (CLIPOBJ* pco : {trivial, rect, single}) {
        EXPECT_TRUE(pco->rclBounds == bounds);
        EXPECT_EQ(EnumerateAll(pco, CD_ANY, 1), std::vector<RECTL>{bounds});
    }
    EXPECT_TRUE(EnumerateAll(none, CD_ANY, 1).empty());
    // Each clip gets its own iUniq.
    EXPECT_NE(trivial->iUniq, rect->iUniq);
    for (CLIPOBJ* pco : {trivial, rect, single, none})
        EXPECT_TRUE(winplat::engine::DeleteClipObj(pco));
}

TEST(ClipEnumeration, BufferWithoutRoomEndsTheLoop)
{
    CLIPOBJ* pco = winplat::engine::CreateRegionClip(kRegion, 4);
    CLIPOBJ_cEnumStart(pco, FALSE, CT_RECTANGLES, CD_ANY, 0);
    ULONG words[4] = {77, 0, 0, 0};
    // One byte short of a header plus one rectangle: the call answers FALSE and overwrites the 77
    // with a count of 0.
    EXPECT_FALSE(CLIPOBJ_bEnum(pco, sizeof(ULONG) + sizeof(RECTL) - 1, words));
    EXPECT_EQ(words[0], 0u);
    // Two bytes cannot even hold the count, and a null buffer is refused too.
    EXPECT_FALSE(CLIPOBJ_bEnum(pco, 2, words));
    EXPECT_FALSE(CLIPOBJ_bEnum(pco, 64, nullptr));
    winplat::engine::DeleteClipObj(pco);
}

TEST(ClipPath, RegionBecomesClosedRectanglesTheDriverFrees)
{
    CLIPOBJ* pco = winplat::engine::CreateRegionClip(kRegion, 4);
    // The returned path belongs to the driver; the live count rises to 1 until EngDeletePath.
    PATHOBJ* ppo = CLIPOBJ_ppoGetPath(pco);
    ASSERT_NE(ppo, nullptr);
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(EngineObjectKind::Path), 1u);
    // Four closed rectangles give 12 curves, three for each rectangle.
    EXPECT_EQ(ppo->cCurves, 12u);
    PATHDATA pd;
    // TRUE because more subpaths follow this first rectangle.
    ASSERT_TRUE(PATHOBJ_bEnum(ppo, &pd));
    EXPECT_EQ(pd.flags, PD_BEGINSUBPATH | PD_RESETSTYLE | PD_ENDSUBPATH | PD_CLOSEFIGURE);
    ASSERT_EQ(pd.count, 4u);
    // kBottomRight, clockwise from its top left, in FIX.
    const POINTFIX expected[4] = {{320, 160}, {480, 160}, {480, 320}, {320, 320}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pd.pptfx[i].x, expected[i].x) << i;
        EXPECT_EQ(pd.pptfx[i].y, expected[i].y) << i;
    }
    EngDeletePath(ppo);
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(EngineObjectKind::Path), 0u);
    winplat::engine::DeleteClipObj(pco);
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(EngineObjectKind::Clip), 0u);
}

TEST(ClipPath, PathClipHandsOutACopyOfItsPath)
{
    winplat::engine::PathBuilder b;
    b.MoveTo(POINTFIX{17, 33});
    b.BezierTo(POINTFIX{100, 40}, POINTFIX{90, 200}, POINTFIX{40, 151});
    b.CloseFigure();
    CLIPOBJ* pco = winplat::engine::CreatePathClip(b);
    ASSERT_NE(pco, nullptr);
    EXPECT_EQ(pco->iDComplexity, DC_COMPLEX);
    EXPECT_EQ(pco->iMode, TC_PATHOBJ);
    // The bounds include the control points, rounded outward in whole units. x runs from 17/16 ≈
    // 1.06 down to 1, to 100/16 = 6.25 up to 7. y runs from 33/16 down to 2, to 200/16 = 12.5 up
    // to 13.
    EXPECT_TRUE(pco->rclBounds == (RECTL{1, 2, 7, 13}));  // rounded out to whole units
    // A path clip enumerates as the single bounding rectangle.
    EXPECT_EQ(EnumerateAll(pco, CD_ANY, 1), std::vector<RECTL>{pco->rclBounds});

    PATHOBJ* first = CLIPOBJ_ppoGetPath(pco);
    // Each call returns a separate copy, and the driver frees each one.
    PATHOBJ* second = CLIPOBJ_ppoGetPath(pco);
    ASSERT_TRUE(first && second && first != second);
    PATHDATA pd;
    // FALSE because this single subpath is the last. Its four points are the start point plus the
    // three Bézier points.
    EXPECT_FALSE(PATHOBJ_bEnum(first, &pd));
    EXPECT_EQ(pd.flags, PD_BEGINSUBPATH | PD_RESETSTYLE | PD_ENDSUBPATH | PD_CLOSEFIGURE | PD_BEZIERS);
    ASSERT_EQ(pd.count, 4u);
    EXPECT_EQ(pd.pptfx[3].y, 151);
    EngDeletePath(first);
    EngDeletePath(second);
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(EngineObjectKind::Path), 0u);

    // With engine creation forced to fail, no copy can be made and the call returns null.
    winplat::test::FailEngineCreation(true);
    EXPECT_EQ(CLIPOBJ_ppoGetPath(pco), nullptr);
    winplat::test::FailEngineCreation(false);
    winplat::engine::DeleteClipObj(pco);
}
