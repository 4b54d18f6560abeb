// The cairo renderer's pens: the caps, joins and miter limit of wide lines,
// a pen's world-to-device transform, and one-pixel lines.
#include <gtest/gtest.h>

#include <vector>

#include "tests/unidrv/render_fixture.h"

namespace {

using vtest::RenderedPage;
using vtest::RenderPage;
using vtest::Rows;
using winplat::engine::PathBuilder;

using vtest::kRed;
using vtest::kWhite;
using vtest::Point;
using vtest::kRedPixel;

struct Probe {
    LONG x, y;
    bool on;
};

void ExpectProbes(const RenderedPage& page, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes)
        EXPECT_EQ(page.At(p.x, p.y), p.on ? kRedPixel : kWhite) << p.x << "," << p.y;
}

UnidrvDrawOp& WidePen(UnidrvDrawOp& op, FLOATL width, ULONG join, ULONG cap)
{
    op.pen.geometric = true;
    op.pen.width = width;
    op.pen.join = join;
    op.pen.endCap = cap;
    return op;
}

struct CapCase {
    const char* name;
    ULONG cap;
    size_t minPixels, maxPixels;
    std::vector<Probe> probes;
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class UnidrvCairoCap : public testing::TestWithParam<CapCase>
{
};

TEST_P(UnidrvCairoCap, EndsTheLineAsItsStyleSays)
{
    // A line from (10, 20) to (30, 20), 8 wide: rows 16 to 23.
    const CapCase& c = GetParam();
    PathBuilder line;
    line.MoveTo(Point(10, 20));
    line.LineTo(Point(30, 20));
    UnidrvPageProgram program;
    WidePen(program.AddStrokePath(line, kRed), 8, JOIN_ROUND, c.cap);
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 40, 40, 12, &page, &error)) << error;
    EXPECT_GE(page.Count(kRedPixel), c.minPixels);
    EXPECT_LE(page.Count(kRedPixel), c.maxPixels);
    ExpectProbes(page, c.probes);
    ExpectProbes(page, {{20, 15, false}, {20, 16, true}, {20, 23, true}, {20, 24, false}});
}

INSTANTIATE_TEST_SUITE_P(
    Caps, UnidrvCairoCap,
    testing::Values(
        // Columns 10 to 29.
        CapCase{"Butt", ENDCAP_BUTT, 160, 160, {{9, 20, false}, {10, 20, true}, {29, 20, true}, {30, 20, false}}},
        // Half the width further at each end: columns 6 to 33.
        CapCase{"Square", ENDCAP_SQUARE, 224, 224, {{6, 17, true}, {5, 20, false}, {33, 23, true}, {34, 20, false}}},
        // Half discs: (7, 20) lies 3 from the end, (6, 17) 5 from it.
        CapCase{"Round", ENDCAP_ROUND, 161, 223,
                {{7, 20, true}, {6, 17, false}, {32, 20, true}, {33, 23, false}}}),
    [](const testing::TestParamInfo<CapCase>& info) { return info.param.name; });

struct JoinCase {
    const char* name;
    ULONG join;
    std::vector<Probe> probes;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class UnidrvCairoJoin : public testing::TestWithParam<JoinCase>
{
};

TEST_P(UnidrvCairoJoin, TurnsTheCornerAsItsStyleSays)
{
    // A right angle at (30, 30), 8 wide: the miter fills the corner square
    // up to (34, 34), the bevel cuts it along x + y = 64, the round join is
    // a disc of 4 about the corner.
    const JoinCase& c = GetParam();
    PathBuilder corner;
    corner.MoveTo(Point(10, 30));
    corner.LineTo(Point(30, 30));
    corner.LineTo(Point(30, 10));
    UnidrvPageProgram program;
    WidePen(program.AddStrokePath(corner, kRed), 8, c.join, ENDCAP_BUTT);
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 40, 40, 32, &page, &error)) << error;
    ExpectProbes(page, c.probes);
    ExpectProbes(page, {{31, 32, true}, {20, 33, true}, {20, 34, false}, {33, 20, true}, {34, 20, false}});
}

INSTANTIATE_TEST_SUITE_P(Joins, UnidrvCairoJoin,
                         testing::Values(JoinCase{"Miter", JOIN_MITER, {{33, 33, true}, {32, 33, true}}},
                                         JoinCase{"Bevel", JOIN_BEVEL, {{33, 33, false}, {32, 33, false}}},
                                         JoinCase{"Round", JOIN_ROUND, {{33, 33, false}, {32, 33, true}}}),
                         [](const testing::TestParamInfo<JoinCase>& info) { return info.param.name; });

TEST(UnidrvCairoPen, AMiterLongerThanTheLimitBecomesABevel)
{
    // The apex of a V 36.9 degrees wide: its miter is 3.16 widths long, its
    // tip 6.3 above the apex at (20, 10).
    PathBuilder v;
    v.MoveTo(Point(10, 40));
    v.LineTo(Point(20, 10));
    v.LineTo(Point(30, 40));
    for (FLOATL limit : {10.0f, 2.0f}) {
        SCOPED_TRACE(limit);
        UnidrvPageProgram program;
        WidePen(program.AddStrokePath(v, kRed), 4, JOIN_MITER, ENDCAP_BUTT).pen.miterLimit = limit;
        RenderedPage page;
        std::string error;
        ASSERT_TRUE(RenderPage(program, 40, 44, 8, &page, &error)) << error;
        EXPECT_EQ(page.At(20, 6), limit > 3.16f ? kRedPixel : kWhite);
        EXPECT_EQ(page.At(20, 4), limit > 3.16f ? kRedPixel : kWhite);
        EXPECT_EQ(page.At(20, 3), kWhite);
        EXPECT_EQ(page.At(20, 10), kRedPixel);
    }
}

TEST(UnidrvCairoPen, ThePensTransformStretchesItsWidthAndDashes)
{
    // Width 2 and dashes of 4 and 2 in world units; the world is stretched
    // 2 times across the page and 3 times down it, so the horizontal line is
    // 6 rows thick with dashes of 8 and gaps of 4 pixels.
    PathBuilder line;
    line.MoveTo(Point(4, 10));
    line.LineTo(Point(36, 10));
    UnidrvPageProgram program;
    UnidrvDrawOp& op = WidePen(program.AddStrokePath(line, kRed), 2, JOIN_MITER, ENDCAP_BUTT);
    op.pen.xform = XFORML{2, 0, 0, 3, 0, 0};
    FLOAT_LONG dash, gap;
    dash.e = 4;
    gap.e = 2;
    op.pen.style = {dash, gap};
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 40, 20, 9, &page, &error)) << error;
    ExpectProbes(page, {{3, 10, false}, {4, 10, true}, {11, 10, true}, {12, 10, false}, {15, 10, false},
                        {16, 10, true}, {5, 6, false}, {5, 7, true}, {5, 12, true}, {5, 13, false}});
    EXPECT_EQ(page.Count(kRedPixel), 6u * (8 + 8 + 8));  // columns 4-11, 16-23, 28-35
}

struct ThinCase {
    const char* name;
    void (*draw)(UnidrvPageProgram*);
    std::string picture;
};

void PrintTo(const ThinCase& c, std::ostream* os) { *os << c.name; }

class UnidrvCairoThinLine : public testing::TestWithParam<ThinCase>
{
};

TEST_P(UnidrvCairoThinLine, LightsOnePixelAStepWithoutTheLast)
{
    const ThinCase& c = GetParam();
    UnidrvPageProgram program;
    c.draw(&program);
    std::string error;
    EXPECT_EQ(vtest::RenderPicture(program, c.picture, 4, {{kWhite, '.'}, {kRedPixel, '#'}, {0x00FFFF, 'x'}}, &error),
              c.picture)
        << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UnidrvCairoThinLine,
    testing::Values(
        // Half a pixel off at every other column: the lower pixel is taken.
        ThinCase{"LineToAcrossBands",
                 [](UnidrvPageProgram* p) { p->AddLine(POINTL{2, 3}, POINTL{12, 8}, kRed); },
                 Rows({"..............", "..............", "..............", "..#...........", "...##.........",
                       ".....##.......", ".......##.....", ".........##...", "...........#..", ".............."})},
        // Rows 8 up to 2, x = 3 + (8 - y) 2 / 7 rounded.
        ThinCase{"SteepLineUpwards",
                 [](UnidrvPageProgram* p) { p->AddLine(POINTL{3, 8}, POINTL{5, 1}, kRed); },
                 Rows({"........", "........", ".....#..", "....#...", "....#...", "....#...", "....#...",
                       "...#....", "...#....", "........"})},
        // An exclusive or shows that every pixel of the outline, the corners
        // too, is changed once.
        ThinCase{"ClosedOutlineWithExclusiveOr",
                 [](UnidrvPageProgram* p) {
                     p->AddStrokePath(UnidrvPageProgram::RectanglePath(RECTL{2, 2, 8, 6}), kRed).mix = R2_XORPEN;
                 },
                 Rows({"..........", "..........", "..xxxxxxx.", "..x.....x.", "..x.....x.", "..x.....x.",
                       "..xxxxxxx.", ".........."})}),
    [](const testing::TestParamInfo<ThinCase>& info) { return info.param.name; });

TEST(UnidrvCairoPen, AGeometricPenNarrowerThanAPixelDrawsOnePixelWide)
{
    PathBuilder line;
    line.MoveTo(Point(2, 2));
    line.LineTo(Point(30, 9));
    UnidrvPageProgram program;
    WidePen(program.AddStrokePath(line, kRed), 0.1f, JOIN_MITER, ENDCAP_BUTT);
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 32, 12, 12, &page, &error)) << error;
    // No column of the line is left empty.
    for (LONG x = 2; x < 30; ++x) {
        bool any = false;
        for (LONG y = 0; y < 12; ++y)
            any = any || page.At(x, y) == kRedPixel;
        EXPECT_TRUE(any) << x;
    }
}

}  // namespace
