// The cairo renderer's fills: which pixels a shape covers (GDI's pixel
// centres, (x + 1/2, y + 1/2), and edge rule), the two fill rules, no anti-aliasing, and pages
// that come out the same whatever their bands.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "tests/unidrv/render_fixture.h"

namespace {

using vtest::RenderedPage;
using vtest::RenderPage;
using vtest::Rows;
using winplat::engine::PathBuilder;

using vtest::kRed;
using vtest::kWhite;
using vtest::kRedPixel;

POINTFIX Fix(double x, double y)
{
    return POINTFIX{static_cast<FIX>(std::lround(x * 16)), static_cast<FIX>(std::lround(y * 16))};
}

PathBuilder Polygon(std::initializer_list<POINTFIX> points)
{
    PathBuilder path;
    bool first = true;
    for (const POINTFIX& p : points) {
        if (first)
            path.MoveTo(p);
        else
            path.LineTo(p);
        first = false;
    }
    path.CloseFigure();
    return path;
}

struct ShapeCase {
    const char* name;
    std::function<void(UnidrvPageProgram*)> draw;
    std::string picture;  // '#' red, '.' white
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class UnidrvCairoShape : public testing::TestWithParam<ShapeCase>
{
};

TEST_P(UnidrvCairoShape, CoversExactlyThePixelsWhoseCentresLieInside)
{
    const ShapeCase& c = GetParam();
    UnidrvPageProgram program;
    c.draw(&program);
    std::string error;
    EXPECT_EQ(vtest::RenderPicture(program, c.picture, 100, {{kWhite, '.'}, {kRedPixel, '#'}}, &error), c.picture)
        << error;
}

INSTANTIATE_TEST_SUITE_P(
    Fills, UnidrvCairoShape,
    testing::Values(
        // A rectangle from (l, t) to (r, b) covers columns l to r - 1 and
        // rows t to b - 1: the 10 x 10 square at (2, 2).
        ShapeCase{"TenByTenRectangle", [](UnidrvPageProgram* p) { p->AddFillRect(RECTL{2, 2, 12, 12}, kRed); },
                  Rows({"..............", "..............", "..##########..", "..##########..", "..##########..",
                        "..##########..", "..##########..", "..##########..", "..##########..", "..##########..",
                        "..##########..", "..##########..", "..............", ".............."})},
        ShapeCase{"TenByTenRectanglePath",
                  [](UnidrvPageProgram* p) {
                      p->AddFillPath(UnidrvPageProgram::RectanglePath(RECTL{2, 2, 12, 12}), kRed);
                  },
                  Rows({"..............", "..............", "..##########..", "..##########..", "..##########..",
                        "..##########..", "..##########..", "..##########..", "..##########..", "..##########..",
                        "..##########..", "..##########..", "..............", ".............."})},
        // The hypotenuse x + y = 14 is a right edge: the centres on it
        // ((11, 2) to (2, 11)) stay out.
        ShapeCase{"RightTriangle",
                  [](UnidrvPageProgram* p) {
                      p->AddFillPath(Polygon({Fix(2, 2), Fix(12, 2), Fix(2, 12)}), kRed);
                  },
                  Rows({"..............", "..............", "..#########...", "..########....", "..#######.....",
                        "..######......", "..#####.......", "..####........", "..###.........", "..##..........",
                        "..#...........", "..............", "..............", ".............."})},
        // Here the hypotenuse is a left edge: its centres belong to the shape.
        ShapeCase{"MirroredTriangle",
                  [](UnidrvPageProgram* p) {
                      p->AddFillPath(Polygon({Fix(12, 2), Fix(12, 12), Fix(2, 12)}), kRed);
                  },
                  Rows({"..............", "..............", "...........#..", "..........##..", ".........###..",
                        "........####..", ".......#####..", "......######..", ".....#######..", "....########..",
                        "...#########..", "..##########..", "..............", ".............."})},
        // Corners between pixel centres: the centres inside, x 2 to 6 and
        // y 2 to 4.
        ShapeCase{"FractionalRectangle",
                  [](UnidrvPageProgram* p) {
                      p->AddFillPath(Polygon({Fix(2.5, 2.25), Fix(7.5, 2.25), Fix(7.5, 5.25), Fix(2.5, 5.25)}), kRed);
                  },
                  Rows({"..........", "..........", "..#####...", "..#####...", "..#####...", "..........",
                        "..........", ".........."})},
        // A diamond on whole units: its edges run through pixel centres,
        // which the upper left and lower left edges take and the right ones
        // leave out, so each row is odd and one pixel left of the middle.
        ShapeCase{"Diamond",
                  [](UnidrvPageProgram* p) {
                      p->AddFillPath(Polygon({Fix(6, 1), Fix(11, 6), Fix(6, 11), Fix(1, 6)}), kRed);
                  },
                  Rows({"............", ".....#......", "....###.....", "...#####....", "..#######...",
                        ".#########..", ".#########..", "..#######...", "...#####....", "....###.....",
                        ".....#......", "............", "............"})}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// Rules thinner than a pixel, as office programs fill a form's field rules:
// each shows in the rows (columns) whose centres it covers, a centre on its
// top (left) edge included and one on its bottom (right) edge left out, and
// nowhere else. The page's bands are 50 rows high: rows 48 to 51 straddle
// the first band's end.
struct ThinRuleCase {
    const char* name;
    bool across;      // a horizontal rule (from x 2 to 12), else a vertical one (y 2 to 12)
    double from, to;  // its top and bottom (left and right), device units
    FLONG fillMode;
    bool curved;  // its long sides drawn as straight curves
    std::vector<LONG> lit;
};

void PrintTo(const ThinRuleCase& c, std::ostream* os) { *os << c.name; }

class UnidrvCairoThinRule : public testing::TestWithParam<ThinRuleCase>
{
};

TEST_P(UnidrvCairoThinRule, ShowsExactlyWhereItCoversAPixelCentre)
{
    const ThinRuleCase& c = GetParam();
    auto at = [&](double along, double side) { return c.across ? Fix(along, side) : Fix(side, along); };
    PathBuilder rule;
    rule.MoveTo(at(2, c.from));
    if (c.curved)
        rule.BezierTo(at(5, c.from), at(9, c.from), at(12, c.from));
    else
        rule.LineTo(at(12, c.from));
    rule.LineTo(at(12, c.to));
    if (c.curved)
        rule.BezierTo(at(9, c.to), at(5, c.to), at(2, c.to));
    else
        rule.LineTo(at(2, c.to));
    rule.CloseFigure();
    UnidrvPageProgram program;
    program.AddFillPath(rule, kRed).fillMode = c.fillMode;
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 112, 112, 50, &page, &error)) << error;
    std::vector<LONG> lit;
    for (LONG i = 0; i < 112; ++i) {
        // Along the rule every pixel of a lit row (column) is lit, and
        // nothing is lit beside it.
        size_t count = 0;
        for (LONG k = 0; k < 112; ++k)
            count += (c.across ? page.At(k, i) : page.At(i, k)) == kRedPixel;
        if (count != 0)
            lit.push_back(i);
        EXPECT_TRUE(count == 0 || count == 10) << "row or column " << i << ": " << count;
    }
    EXPECT_EQ(lit, c.lit);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, UnidrvCairoThinRule,
    testing::Values(
        // 0.12 point from row 106.36 to 106.84: over the centre of row 106.
        ThinRuleCase{"OverARowCentre", true, 106.375, 106.8125, FP_ALTERNATEMODE, false, {106}},
        ThinRuleCase{"OverARowCentreByTheWindingRule", true, 106.375, 106.8125, FP_WINDINGMODE, false, {106}},
        ThinRuleCase{"OverARowCentreWithCurvedSides", true, 106.375, 106.8125, FP_ALTERNATEMODE, true, {106}},
        ThinRuleCase{"BetweenTwoRowCentres", true, 20.5625, 20.9375, FP_ALTERNATEMODE, false, {}},
        ThinRuleCase{"TopOnARowCentre", true, 30.5, 30.625, FP_ALTERNATEMODE, false, {30}},
        ThinRuleCase{"BottomOnARowCentre", true, 40.375, 40.5, FP_ALTERNATEMODE, false, {}},
        ThinRuleCase{"OverTwoRowCentres", true, 60.4375, 61.5625, FP_WINDINGMODE, false, {60, 61}},
        ThinRuleCase{"OverTheBandsEnd", true, 49.4375, 50.5625, FP_ALTERNATEMODE, false, {49, 50}},
        ThinRuleCase{"OverAColumnCentre", false, 70.375, 70.8125, FP_ALTERNATEMODE, false, {70}},
        ThinRuleCase{"BetweenTwoColumnCentres", false, 80.5625, 80.9375, FP_WINDINGMODE, false, {}},
        ThinRuleCase{"LeftOnAColumnCentre", false, 90.5, 90.5625, FP_ALTERNATEMODE, false, {90}},
        ThinRuleCase{"RightOnAColumnCentre", false, 95.4375, 95.5, FP_ALTERNATEMODE, false, {}}),
    [](const testing::TestParamInfo<ThinRuleCase>& info) { return info.param.name; });

// A five-pointed star drawn in one stroke overlaps itself in the middle:
// the pentagon there is inside once by the winding rule and twice (so out)
// by the even-odd rule.
PathBuilder Star(double cx, double cy, double r)
{
    PathBuilder star;
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < 5; ++k) {
        double a = -pi / 2 + (k * 2 % 5) * 2 * pi / 5;
        POINTFIX p = Fix(cx + r * std::cos(a), cy + r * std::sin(a));
        if (k == 0)
            star.MoveTo(p);
        else
            star.LineTo(p);
    }
    star.CloseFigure();
    return star;
}

TEST(UnidrvCairoFillRule, TheRulesDifferExactlyInTheStarsMiddle)
{
    const double cx = 40, cy = 40, r = 36;
    RenderedPage pages[2];
    const FLONG modes[2] = {FP_ALTERNATEMODE, FP_WINDINGMODE};
    for (int i = 0; i < 2; ++i) {
        UnidrvPageProgram program;
        program.AddFillPath(Star(cx, cy, r), kRed).fillMode = modes[i];
        std::string error;
        ASSERT_TRUE(RenderPage(program, 80, 80, 80, &pages[i], &error)) << error;
    }
    // The inner pentagon's corners lie r cos 72 / cos 36 from the middle,
    // its sides r cos 72 from it.
    const double corner = r * 0.30901699 / 0.80901699;
    const double side = r * 0.30901699;
    size_t differ = 0;
    for (LONG y = 0; y < 80; ++y) {
        for (LONG x = 0; x < 80; ++x) {
            ULONG evenOdd = pages[0].At(x, y), winding = pages[1].At(x, y);
            double distance = std::hypot(x - cx, y - cy);
            if (evenOdd != winding) {
                ++differ;
                EXPECT_LE(distance, corner) << x << "," << y;
                EXPECT_EQ(winding, kRedPixel) << x << "," << y;
                EXPECT_EQ(evenOdd, kWhite) << x << "," << y;
            } else if (distance < side - 1) {
                ADD_FAILURE() << "the rules agree inside the pentagon at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(differ, 300u);
    EXPECT_EQ(pages[0].At(40, 40), kWhite);
    EXPECT_EQ(pages[1].At(40, 40), kRedPixel);
}

// A page of many kinds of drawing: random polygons with curves, filled,
// stroked with every cap and join, dashed, mixed, clipped by rectangles and
// by a curved path, and a line.
UnidrvPageProgram BusyPage(LONG size, unsigned seed, bool oneColour)
{
    std::mt19937 random(seed);
    auto coordinate = [&]() { return static_cast<FIX>(random() % static_cast<unsigned>(size * 16)); };
    UnidrvPageProgram program;
    for (int i = 0; i < 48; ++i) {
        PathBuilder path;
        path.MoveTo(POINTFIX{coordinate(), coordinate()});
        for (int k = 0; k < 6; ++k) {
            if (k % 3 == 2)
                path.BezierTo(POINTFIX{coordinate(), coordinate()}, POINTFIX{coordinate(), coordinate()},
                              POINTFIX{coordinate(), coordinate()});
            else
                path.LineTo(POINTFIX{coordinate(), coordinate()});
        }
        if (i % 2)
            path.CloseFigure();
        COLORREF colour = oneColour ? kRed : random() & 0xFFFFFF;
        UnidrvDrawOp& op = i % 3 == 0   ? program.AddFillPath(path, colour)
                           : i % 3 == 1 ? program.AddStrokePath(path, colour)
                                        : program.AddStrokeAndFillPath(path, colour, oneColour ? kRed : ~colour);
        op.pen.geometric = i % 4 != 0;
        op.pen.width = static_cast<FLOATL>(1 + random() % 12);
        op.pen.join = random() % 3;
        op.pen.endCap = random() % 3;
        op.fillMode = i % 2 ? FP_WINDINGMODE : FP_ALTERNATEMODE;
        if (i % 5 == 0) {
            FLOAT_LONG a, b, c;
            if (op.pen.geometric) {
                a.e = 7, b.e = 3, c.e = 2;
            } else {
                a.l = 2, b.l = 1, c.l = 1;
            }
            op.pen.style = {a, b, c};
            op.pen.startGap = i % 10 == 0;
        }
        if (!oneColour && i % 7 == 0)
            op.mix = R2_XORPEN;
        if (i % 6 == 1) {
            op.clip.kind = UnidrvClipKind::Path;
            op.clip.path.MoveTo(Fix(size / 6.0, size / 6.0));
            op.clip.path.BezierTo(Fix(size, 0), Fix(size, size), Fix(size / 6.0, size * 5 / 6.0));
            op.clip.path.CloseFigure();
        } else if (i % 6 == 3) {
            op.clip.kind = UnidrvClipKind::Rects;
            op.clip.rects = {RECTL{0, 0, size / 2, size / 3}, RECTL{size / 2 + 5, size / 3 + 7, size, size - 3}};
        }
    }
    program.AddLine(POINTL{3, 5}, POINTL{size - 10, size - 20}, oneColour ? kRed : 0x123456);
    return program;
}

TEST(UnidrvCairoFill, OnlyThePenColourAndTheBackgroundAppear)
{
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(BusyPage(200, 11, true), 200, 200, 200, &page, &error)) << error;
    size_t red = page.Count(kRedPixel), white = page.Count(kWhite);
    EXPECT_EQ(red + white, 200u * 200u);
    EXPECT_GT(red, 2000u);
    EXPECT_GT(white, 2000u);
}

struct BandCase {
    const char* name;
    LONG bandHeight;
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class UnidrvCairoBands : public testing::TestWithParam<BandCase>
{
};

TEST_P(UnidrvCairoBands, APageInBandsEqualsThePageInOneBand)
{
    const LONG size = 240;
    UnidrvPageProgram program = BusyPage(size, 5, false);
    RenderedPage whole, banded;
    std::string error;
    ASSERT_TRUE(RenderPage(program, size, size, size, &whole, &error)) << error;
    ASSERT_TRUE(RenderPage(program, size, size, GetParam().bandHeight, &banded, &error)) << error;
    size_t differ = 0;
    for (LONG y = 0; y < size; ++y) {
        for (LONG x = 0; x < size; ++x) {
            if (whole.At(x, y) != banded.At(x, y) && differ++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << whole.At(x, y) << " in one band, "
                              << banded.At(x, y) << " in bands";
        }
    }
    EXPECT_EQ(differ, 0u);
}

INSTANTIATE_TEST_SUITE_P(Heights, UnidrvCairoBands,
                         testing::Values(BandCase{"OneRow", 1}, BandCase{"SevenRows", 7},
                                         BandCase{"ThirtySevenRows", 37}, BandCase{"HundredRows", 100}),
                         [](const testing::TestParamInfo<BandCase>& info) { return info.param.name; });

}  // namespace
