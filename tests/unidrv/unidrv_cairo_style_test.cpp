// The cairo renderer's line styles: cosmetic styles in style steps, the
// alternate style, geometric dashes, a first gap, odd counts, and a style
// that goes on from segment to segment and figure to figure.
#include <gtest/gtest.h>

#include <functional>

#include "tests/unidrv/render_fixture.h"

namespace {

using vtest::RenderedPage;
using vtest::RenderPage;
using winplat::engine::PathBuilder;

using vtest::kRed;
using vtest::Point;
using vtest::kRedPixel;


FLOAT_LONG Long(LONG value)
{
    FLOAT_LONG v;
    v.l = value;
    return v;
}

FLOAT_LONG Float(FLOATL value)
{
    FLOAT_LONG v;
    v.e = value;
    return v;
}

struct StyleCase {
    const char* name;
    std::function<void(UnidrvPageProgram*)> draw;
    LONG row;             // the row read back
    std::string pattern;  // its pixels from column 0: '#' on, '.' off
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class UnidrvCairoStyle : public testing::TestWithParam<StyleCase>
{
};

TEST_P(UnidrvCairoStyle, DashesAndGapsFallWhereTheStyleSays)
{
    const StyleCase& c = GetParam();
    UnidrvPageProgram program;
    c.draw(&program);
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 48, 12, 5, &page, &error)) << error;
    std::string row;
    for (LONG x = 0; x < static_cast<LONG>(c.pattern.size()); ++x)
        row += page.At(x, c.row) == kRedPixel ? '#' : '.';
    EXPECT_EQ(row, c.pattern);
}

// A cosmetic line along row 2 from column 0 to 30.
UnidrvDrawOp& Cosmetic(UnidrvPageProgram* p, std::vector<FLOAT_LONG> style)
{
    PathBuilder line;
    line.MoveTo(Point(0, 2));
    line.LineTo(Point(30, 2));
    UnidrvDrawOp& op = p->AddStrokePath(line, kRed);
    op.pen.style = style;
    return op;
}

// A geometric line 2 wide along row 4 from column 2 to 40, butt ends.
UnidrvDrawOp& Geometric(UnidrvPageProgram* p, std::vector<FLOAT_LONG> style)
{
    PathBuilder line;
    line.MoveTo(Point(2, 4));
    line.LineTo(Point(40, 4));
    UnidrvDrawOp& op = p->AddStrokePath(line, kRed);
    op.pen.geometric = true;
    op.pen.width = 2;
    op.pen.endCap = ENDCAP_BUTT;
    op.pen.style = style;
    return op;
}

INSTANTIATE_TEST_SUITE_P(
    Styles, UnidrvCairoStyle,
    testing::Values(
        // Style steps 1, 1, 3: an entry of 1 is three pixels.
        StyleCase{"CosmeticDashTwoGapOne", [](UnidrvPageProgram* p) { Cosmetic(p, {Long(2), Long(1)}); }, 2,
                  "######...######...######...###."},
        StyleCase{"CosmeticStartingWithAGap",
                  [](UnidrvPageProgram* p) { Cosmetic(p, {Long(2), Long(1)}).pen.startGap = true; }, 2,
                  "......###......###......###...."},
        // Three entries: dash 3, gap 6, dash 3, then the second round with
        // dashes and gaps swapped: gap 3, dash 6, gap 3.
        StyleCase{"CosmeticOddCount", [](UnidrvPageProgram* p) { Cosmetic(p, {Long(1), Long(2), Long(1)}); }, 2,
                  "###......###...######...###..."},
        StyleCase{"CosmeticAlternate", [](UnidrvPageProgram* p) { Cosmetic(p, {}).pen.alternate = true; }, 2,
                  "#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.."},
        StyleCase{"GeometricDashSixGapThree", [](UnidrvPageProgram* p) { Geometric(p, {Float(6), Float(3)}); }, 4,
                  "..######...######...######...######...##......"},
        // Round and square caps end where the style's dash ends: each dash
        // is drawn a width shorter and capped half a width at each end; a
        // dash no longer than the width is a dot where it starts (three
        // pixels at width 3, where the style's dash of 1 capped took four).
        StyleCase{"GeometricSquareCapsEndWhereTheDashEnds",
                  [](UnidrvPageProgram* p) { Geometric(p, {Float(6), Float(3)}).pen.endCap = ENDCAP_SQUARE; }, 4,
                  ".######...######...######...######...####....."},
        StyleCase{"GeometricRoundCapsEndWhereTheDashEnds",
                  [](UnidrvPageProgram* p) { Geometric(p, {Float(6), Float(3)}).pen.endCap = ENDCAP_ROUND; }, 4,
                  ".######...######...######...######...####....."},
        StyleCase{"GeometricSquareCapsMakeDotsOfShortDashes",
                  [](UnidrvPageProgram* p) {
                      UnidrvDrawOp& op = Geometric(p, {Float(1), Float(5)});
                      op.pen.width = 3;
                      op.pen.endCap = ENDCAP_SQUARE;
                  },
                  4, ".###...###...###...###...###...###...###......"},
        StyleCase{"GeometricRoundCapsMakeDotsOfShortDashes",
                  [](UnidrvPageProgram* p) {
                      UnidrvDrawOp& op = Geometric(p, {Float(1), Float(5)});
                      op.pen.width = 3;
                      op.pen.endCap = ENDCAP_ROUND;
                  },
                  4, ".###...###...###...###...###...###...###......"},
        StyleCase{"GeometricStartingWithAGap",
                  [](UnidrvPageProgram* p) { Geometric(p, {Float(6), Float(3)}).pen.startGap = true; }, 4,
                  "........###......###......###......###........"},
        StyleCase{"GeometricOddCountStartingWithAGap",
                  [](UnidrvPageProgram* p) {
                      Geometric(p, {Float(6), Float(3), Float(1)}).pen.startGap = true;
                  },
                  4, "........###.######...#......###.######........"},
        // The second figure goes on where the first (4 pixels) left the
        // style, unless it starts it anew.
        StyleCase{"CosmeticStyleGoesOnIntoTheNextFigure",
                  [](UnidrvPageProgram* p) {
                      PathBuilder path;
                      path.MoveTo(Point(0, 0));
                      path.LineTo(Point(4, 0));
                      path.MoveTo(Point(0, 6), false);
                      path.LineTo(Point(20, 6));
                      p->AddStrokePath(path, kRed).pen.style = {Long(2), Long(1)};
                  },
                  6, "##...######...######."},
        StyleCase{"CosmeticStyleStartsAnewWithAFigureThatAsks",
                  [](UnidrvPageProgram* p) {
                      PathBuilder path;
                      path.MoveTo(Point(0, 0));
                      path.LineTo(Point(4, 0));
                      path.MoveTo(Point(0, 6), true);
                      path.LineTo(Point(20, 6));
                      p->AddStrokePath(path, kRed).pen.style = {Long(2), Long(1)};
                  },
                  6, "######...######...##"},
        StyleCase{"GeometricStyleGoesOnIntoTheNextFigure",
                  [](UnidrvPageProgram* p) {
                      PathBuilder path;
                      path.MoveTo(Point(0, 0));
                      path.LineTo(Point(4, 0));
                      path.MoveTo(Point(0, 8), false);
                      path.LineTo(Point(20, 8));
                      UnidrvDrawOp& op = p->AddStrokePath(path, kRed);
                      op.pen.geometric = true;
                      op.pen.width = 2;
                      op.pen.endCap = ENDCAP_BUTT;
                      op.pen.style = {Float(6), Float(3)};
                  },
                  8, "##...######...######"}),
    [](const testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

TEST(UnidrvCairoStyle, ACosmeticStyleCountsThePixelsOfEachSegmentAlongItsLongAxis)
{
    // Down column 4 from row 2: pixels 5 and 6 of the style are on, 7 to 9
    // off, 10 to 15 on.
    PathBuilder path;
    path.MoveTo(Point(0, 2));
    path.LineTo(Point(4, 2));
    path.LineTo(Point(4, 14));
    UnidrvPageProgram program;
    program.AddStrokePath(path, kRed).pen.style = {Long(2), Long(1)};
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 8, 16, 5, &page, &error)) << error;
    std::string column;
    for (LONG y = 2; y < 14; ++y)
        column += page.At(4, y) == kRedPixel ? '#' : '.';
    EXPECT_EQ(column, "##...######.");
}

TEST(UnidrvCairoStyle, ADashedClosedFigureWithoutAGapKeepsItsCorners)
{
    // The first dash is longer than the whole outline: the figure stays
    // closed, so its start is a mitred corner and not two butt ends.
    UnidrvPageProgram program;
    UnidrvDrawOp& op = program.AddStrokePath(UnidrvPageProgram::RectanglePath(RECTL{4, 4, 24, 14}), kRed);
    op.pen.geometric = true;
    op.pen.width = 3;
    op.pen.endCap = ENDCAP_BUTT;
    op.pen.style = {Float(100), Float(4)};
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 30, 20, 20, &page, &error)) << error;
    EXPECT_EQ(page.At(3, 3), kRedPixel);
    EXPECT_EQ(page.At(24, 15), kRedPixel);
    EXPECT_EQ(page.At(14, 8), 0xFFFFFFu);
}

}  // namespace
