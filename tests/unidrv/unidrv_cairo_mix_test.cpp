// The cairo renderer's raster operations: every kind of drawing with the
// mixes on a known background, a stroke and fill that changes each pixel
// once, and brushes without a colour.
#include <gtest/gtest.h>

#include <functional>

#include "tests/unidrv/render_fixture.h"

namespace {

using vtest::RenderedPage;
using vtest::RenderPage;
using winplat::engine::PathBuilder;

const ULONG kBackground = 0x336699;  // 0xRRGGBB
const COLORREF kPen = 0x0080F0;      // COLORREF of the pixel 0xF08000
const ULONG kPenPixel = 0xF08000;

struct MixCase {
    const char* name;
    ULONG mix;
    ULONG expected;  // the pixel the pen leaves on the background
};

void PrintTo(const MixCase& c, std::ostream* os) { *os << c.name; }

// The drawings, each covering (20, 20) and leaving (2, 2) alone.
struct Drawing {
    const char* name;
    std::function<UnidrvDrawOp&(UnidrvPageProgram*)> add;
};

const Drawing kDrawings[] = {
    {"brush fill", [](UnidrvPageProgram* p) -> UnidrvDrawOp& { return p->AddFillRect(RECTL{10, 10, 30, 30}, kPen); }},
    {"path fill",
     [](UnidrvPageProgram* p) -> UnidrvDrawOp& {
         return p->AddFillPath(UnidrvPageProgram::RectanglePath(RECTL{10, 10, 30, 30}), kPen);
     }},
    {"wide stroke",
     [](UnidrvPageProgram* p) -> UnidrvDrawOp& {
         PathBuilder path;
         path.MoveTo(POINTFIX{LTOFX(10), LTOFX(20)});
         path.LineTo(POINTFIX{LTOFX(30), LTOFX(20)});
         UnidrvDrawOp& op = p->AddStrokePath(path, kPen);
         op.pen.geometric = true;
         op.pen.width = 6;
         return op;
     }},
    {"cosmetic stroke",
     [](UnidrvPageProgram* p) -> UnidrvDrawOp& {
         PathBuilder path;
         path.MoveTo(POINTFIX{LTOFX(20), LTOFX(10)});
         path.LineTo(POINTFIX{LTOFX(20), LTOFX(30)});
         return p->AddStrokePath(path, kPen);
     }},
    {"line", [](UnidrvPageProgram* p) -> UnidrvDrawOp& { return p->AddLine(POINTL{10, 20}, POINTL{30, 20}, kPen); }},
    {"stroke and fill",
     [](UnidrvPageProgram* p) -> UnidrvDrawOp& {
         return p->AddStrokeAndFillPath(UnidrvPageProgram::RectanglePath(RECTL{10, 10, 30, 30}), kPen, kPen);
     }},
};

class UnidrvCairoMix : public testing::TestWithParam<MixCase>
{
};

TEST_P(UnidrvCairoMix, EveryDrawingAppliesTheMixToTheBackground)
{
    const MixCase& c = GetParam();
    for (const Drawing& drawing : kDrawings) {
        SCOPED_TRACE(drawing.name);
        UnidrvPageProgram program;
        program.AddFillRect(RECTL{0, 0, 40, 40}, RGB(0x33, 0x66, 0x99));
        drawing.add(&program).mix = c.mix | (R2_NOP << 8);
        RenderedPage page;
        std::string error;
        ASSERT_TRUE(RenderPage(program, 40, 40, 16, &page, &error)) << error;
        EXPECT_EQ(page.At(20, 20), c.expected);
        EXPECT_EQ(page.At(2, 2), kBackground);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mixes, UnidrvCairoMix,
    testing::Values(MixCase{"CopyPen", R2_COPYPEN, kPenPixel},
                    MixCase{"NotCopyPen", R2_NOTCOPYPEN, ~kPenPixel & 0xFFFFFF},
                    MixCase{"XorPen", R2_XORPEN, kBackground ^ kPenPixel},
                    MixCase{"Nop", R2_NOP, kBackground},
                    MixCase{"Black", R2_BLACK, 0x000000},
                    MixCase{"White", R2_WHITE, 0xFFFFFF},
                    MixCase{"Not", R2_NOT, ~kBackground & 0xFFFFFF},
                    MixCase{"MergePen", R2_MERGEPEN, kBackground | kPenPixel},
                    MixCase{"MaskPen", R2_MASKPEN, kBackground & kPenPixel},
                    MixCase{"MaskPenNot", R2_MASKPENNOT, kPenPixel & ~kBackground}),
    [](const testing::TestParamInfo<MixCase>& info) { return info.param.name; });

// The host's translucent brushes lay the mix's result over the pixel with
// their opacity, rounded to nearest, in every kind of drawing; black and
// white, which take no colour from the brush, stay opaque.
TEST(UnidrvCairoMix, TranslucentBrushesLayTheResultOverTheBackground)
{
    auto over = [](ULONG result, ULONG dest, ULONG opacity) {
        ULONG pixel = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            ULONG r = (result >> shift) & 0xFF, d = (dest >> shift) & 0xFF;
            pixel |= ((r * opacity + d * (255 - opacity) + 127) / 255) << shift;
        }
        return pixel;
    };
    struct Case {
        ULONG mix;
        BYTE opacity;
        ULONG result;
        ULONG applied;  // the opacity the result is laid over with
    };
    const Case cases[] = {{R2_COPYPEN, 128, kPenPixel, 128}, {R2_COPYPEN, 1, kPenPixel, 1},
                          {R2_XORPEN, 200, kBackground ^ kPenPixel, 200}, {R2_WHITE, 64, 0xFFFFFF, 255}};
    for (const Case& c : cases) {
        for (const Drawing& drawing : kDrawings) {
            SCOPED_TRACE(testing::Message() << drawing.name << ", mix " << c.mix << ", opacity " << int(c.opacity));
            UnidrvPageProgram program;
            program.AddFillRect(RECTL{0, 0, 40, 40}, RGB(0x33, 0x66, 0x99));
            UnidrvDrawOp& op = drawing.add(&program);
            op.mix = c.mix;
            op.brush.opacity = c.opacity;
            op.strokeBrush.opacity = c.opacity;
            RenderedPage page;
            std::string error;
            ASSERT_TRUE(RenderPage(program, 40, 40, 16, &page, &error)) << error;
            EXPECT_EQ(page.At(20, 20), over(c.result, kBackground, c.applied));
            EXPECT_EQ(page.At(2, 2), kBackground);
        }
    }
}

TEST(UnidrvCairoMix, StrokeAndFillChangesEveryPixelOnce)
{
    // With an exclusive or, a pixel under both the stroke and the fill gets
    // the stroke's colour once, never both colours.
    UnidrvPageProgram program;
    UnidrvDrawOp& op =
        program.AddStrokeAndFillPath(UnidrvPageProgram::RectanglePath(RECTL{10, 10, 30, 30}), 0x0000FF, 0x00FF00);
    op.mix = R2_XORPEN;
    op.pen.geometric = true;
    op.pen.width = 4;
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 40, 40, 40, &page, &error)) << error;
    EXPECT_EQ(page.At(10, 20), 0x00FFFFu);  // the stroke, inside the path: white ^ red
    EXPECT_EQ(page.At(8, 20), 0x00FFFFu);   // the stroke, outside it
    EXPECT_EQ(page.At(20, 20), 0xFF00FFu);  // the fill alone: white ^ green
    EXPECT_EQ(page.At(20, 4), 0xFFFFFFu);
    EXPECT_EQ(page.Count(0xFFFF00), 0u);    // nothing got both
}

TEST(UnidrvCairoMix, ABrushWithoutAColourDrawsOnlyWhatNeedsNone)
{
    UnidrvPageProgram program;
    program.AddFillPath(UnidrvPageProgram::RectanglePath(RECTL{0, 0, 10, 10}), 0).brush.solid = false;
    UnidrvDrawOp& black = program.AddFillPath(UnidrvPageProgram::RectanglePath(RECTL{10, 0, 20, 10}), 0);
    black.brush.solid = false;
    black.mix = R2_BLACK;
    UnidrvDrawOp& stroke = program.AddStrokeAndFillPath(UnidrvPageProgram::RectanglePath(RECTL{20, 0, 30, 10}),
                                                        0x0000FF, 0);
    stroke.brush.solid = false;  // the stroke is drawn, the fill is not
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 30, 10, 10, &page, &error)) << error;
    EXPECT_EQ(page.At(5, 5), 0xFFFFFFu);
    EXPECT_EQ(page.At(15, 5), 0x000000u);
    EXPECT_EQ(page.At(20, 5), 0xFF0000u);
    EXPECT_EQ(page.At(25, 5), 0xFFFFFFu);
}

}  // namespace
