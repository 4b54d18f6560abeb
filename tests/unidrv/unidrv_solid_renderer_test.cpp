// The solid renderer behind Unidrv's own drawing functions: the raster
// operations of brush fills and what each kind of drawing fills.
#include <gtest/gtest.h>

#include <functional>

#include "host/unidrv/UnidrvPagePlayer.h"
#include "host/unidrv/UnidrvSolidRenderer.h"
#include "tests/unidrv/render_fixture.h"

namespace {

// GetRop4 takes a MIX whose two bytes hold the same R2 code and returns the ternary ROP4. The
// table is indexed by code minus 1 because R2_BLACK is 1; for example R2_COPYPEN, 13, maps to
// expected[12], 0xF0F0.
TEST(UnidrvRop, EveryBinaryRasterOperationBecomesItsTernaryCode)
{
    // The ternary codes of the sixteen binary operations (pattern and
    // destination only), in R2_ order.
    const ROP4 expected[16] = {0x0000, 0x0505, 0x0A0A, 0x0F0F, 0x5050, 0x5555, 0x5A5A, 0x5F5F,
                               0xA0A0, 0xA5A5, 0xAAAA, 0xAFAF, 0xF0F0, 0xF5F5, 0xFAFA, 0xFFFF};
    for (ULONG code = R2_BLACK; code <= R2_WHITE; ++code)
        EXPECT_EQ(UnidrvPagePlayer::GetRop4(code | (code << 8)), expected[code - 1]) << code;
    // Codes outside 1 to 16 give 0xAAAA, the code that keeps the destination as it is.
    EXPECT_EQ(UnidrvPagePlayer::GetRop4(0), 0xAAAAu);   // no such operation: leave the page alone
    EXPECT_EQ(UnidrvPagePlayer::GetRop4(17), 0xAAAAu);
}

// One fill scenario: draw adds operations to the page program, probes hold the expected colours of
// single pixels, and drawn is the expected state of the first band's blank flag.
struct FillCase {
    const char* name;
    std::function<void(UnidrvPageProgram*)> draw;
    std::vector<std::pair<POINTL, ULONG>> probes;  // pixel and its 0xRRGGBB colour
    bool drawn;                                     // the band is not blank
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class UnidrvSolidFill : public testing::TestWithParam<FillCase>
{
};

TEST_P(UnidrvSolidFill, FillsWhatTheOperationCovers)
{
    const FillCase& c = GetParam();
    // The solid renderer is handed to the host through its options, so Unidrv's own drawing
    // functions render with it.
    UnidrvSolidRenderer solid;
    UnidrvHostOptions options = vtest::TestPluginOptions(100, 100, 100);
    options.renderer = &solid;
    UnidrvHost host;
    ASSERT_EQ(host.Load(options), S_OK) << host.GetErrorText();
    UnidrvPageProgram page;
    c.draw(&page);
    ASSERT_EQ(host.PrintPage(page), S_OK) << host.GetErrorText();
    std::vector<BYTE> pixels;
    LONG width = 0, height = 0, stride = 0;
    // The bands are stitched into one buffer; stride is needed to address rows in it when probing.
    ASSERT_TRUE(host.GetBandStore().AssemblePage(&pixels, &width, &height, &stride));
    for (const auto& probe : c.probes)
        EXPECT_EQ(vtest::PixelAt(pixels, stride, probe.first.x, probe.first.y), probe.second)
            << probe.first.x << "," << probe.first.y;
    // Only the first band's blank flag is checked, and it tracks whether drawing happened, not
    // whether pixels changed.
    EXPECT_EQ(host.GetBandStore().GetBands()[0].blank, !c.drawn);
}

using vtest::kRed;
using vtest::kWhite;

// Cases use the full raster-operation path. Rectangles exclude their right and bottom edges, so in
// CopyPen pixel 19,19 is red while 20,20 stays white. Red XORed over white, and the inverse of
// red, both give 0x00FFFF. A pattern brush, R2_NOP, and strokes or lines leave pixels white but
// still mark the band as drawn.
INSTANTIATE_TEST_SUITE_P(
    Fills, UnidrvSolidFill,
    testing::Values(
        FillCase{"CopyPen",
                 [](UnidrvPageProgram* p) { p->AddFillRect(RECTL{10, 10, 20, 20}, kRed); },
                 {{{10, 10}, 0xFF0000}, {{19, 19}, 0xFF0000}, {{20, 20}, kWhite}},
                 true},
        FillCase{"XorPenOverWhite",
                 [](UnidrvPageProgram* p) { p->AddFillRect(RECTL{10, 10, 20, 20}, kRed).mix = R2_XORPEN; },
                 {{{15, 15}, 0x00FFFF}},
                 true},
        FillCase{"NotCopyPen",
                 [](UnidrvPageProgram* p) { p->AddFillRect(RECTL{10, 10, 20, 20}, kRed).mix = R2_NOTCOPYPEN; },
                 {{{15, 15}, 0x00FFFF}},
                 true},
        FillCase{"BlacknessNeedsNoBrushColour",
                 [](UnidrvPageProgram* p) {
                     // R2_BLACK does not read the brush, so a non-solid brush still gives black.
                     UnidrvDrawOp& op = p->AddFillRect(RECTL{10, 10, 20, 20}, kRed);
                     op.mix = R2_BLACK;
                     op.brush.solid = false;
                 },
                 {{{15, 15}, 0x000000}},
                 true},
        FillCase{"PatternBrushDrawsNothingButMarksTheBand",
                 [](UnidrvPageProgram* p) { p->AddFillRect(RECTL{10, 10, 20, 20}, kRed).brush.solid = false; },
                 {{{15, 15}, kWhite}},
                 true},
        FillCase{"NopLeavesThePage",
                 [](UnidrvPageProgram* p) { p->AddFillRect(RECTL{10, 10, 20, 20}, kRed).mix = R2_NOP; },
                 {{{15, 15}, kWhite}},
                 true},
        FillCase{"ClipRegionCutsTheFill",
                 [](UnidrvPageProgram* p) {
                     // The fill covers the whole page but lands only in the three clip rectangles;
                     // 30,30 and 60,60 lie outside them, the latter on an excluded edge.
                     UnidrvDrawOp& op = p->AddFillRect(RECTL{0, 0, 100, 100}, kRed);
                     op.clip.kind = UnidrvClipKind::Rects;
                     op.clip.rects = {RECTL{0, 0, 10, 10}, RECTL{50, 50, 60, 60}, RECTL{70, 0, 80, 10}};
                 },
                 {{{5, 5}, 0xFF0000}, {{55, 55}, 0xFF0000}, {{75, 5}, 0xFF0000}, {{30, 30}, kWhite},
                  {{60, 60}, kWhite}},
                 true},
        FillCase{"PathFillsItsBounds",
                 [](UnidrvPageProgram* p) {
                     // The triangle is filled as its bounding box, 30 to 60 on each axis, so
                     // 59,59, beyond the diagonal side, is still green.
                     winplat::engine::PathBuilder triangle;
                     triangle.MoveTo(POINTFIX{LTOFX(30), LTOFX(30)});
                     triangle.LineTo(POINTFIX{LTOFX(60), LTOFX(30)});
                     triangle.LineTo(POINTFIX{LTOFX(30), LTOFX(60)});
                     triangle.CloseFigure();
                     p->AddFillPath(triangle, 0x00FF00);
                 },
                 {{{30, 30}, 0x00FF00}, {{59, 59}, 0x00FF00}, {{60, 60}, kWhite}},
                 true},
        FillCase{"PathClipCountsAsItsBounds",
                 [](UnidrvPageProgram* p) {
                     // A path clip counts as its bounding box, 40 to 50, so 39 and 50 on the row
                     // fall outside.
                     UnidrvDrawOp& op = p->AddFillRect(RECTL{0, 0, 100, 100}, kRed);
                     op.clip.kind = UnidrvClipKind::Path;
                     op.clip.path = UnidrvPageProgram::RectanglePath(RECTL{40, 40, 50, 50});
                 },
                 {{{45, 45}, 0xFF0000}, {{39, 45}, kWhite}, {{50, 45}, kWhite}},
                 true},
        FillCase{"StrokeAndFillFillsWithTheFillBrush",
                 [](UnidrvPageProgram* p) {
                     // The probe expects 0x0000FF, the second colour with its bytes in the probes'
                     // 0xRRGGBB order, so the fill used the fill colour and not kRed.
                     p->AddStrokeAndFillPath(UnidrvPageProgram::RectanglePath(RECTL{10, 10, 20, 20}), kRed,
                                             0xFF0000);
                 },
                 {{{15, 15}, 0x0000FF}},
                 true},
        FillCase{"StrokesAndLinesAreNotRendered",
                 [](UnidrvPageProgram* p) {
                     p->AddStrokePath(UnidrvPageProgram::RectanglePath(RECTL{10, 10, 20, 20}), kRed);
                     p->AddLine(POINTL{0, 50}, POINTL{99, 50}, kRed);
                 },
                 {{{10, 10}, kWhite}, {{50, 50}, kWhite}},
                 true}),
    [](const testing::TestParamInfo<FillCase>& info) { return info.param.name; });

}  // namespace
