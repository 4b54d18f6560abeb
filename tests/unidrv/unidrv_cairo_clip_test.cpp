// The cairo renderer's clipping: regions of rectangles and paths, for
// fills, strokes and lines, and the clip path handed back to the engine.
#include <gtest/gtest.h>

#include "tests/unidrv/render_fixture.h"
#include "winplat/testing.h"

namespace {

using vtest::RenderedPage;
using vtest::RenderPage;
using vtest::Rows;
using winplat::engine::PathBuilder;

using vtest::kRed;
using vtest::kWhite;
using vtest::kRedPixel;

// A closed triangle through (2,1), (15,4) and (5,11), small enough for the 18 x 14 pages of these
// tests.
PathBuilder Triangle()
{
    PathBuilder path;
    path.MoveTo(POINTFIX{LTOFX(2), LTOFX(1)});
    path.LineTo(POINTFIX{LTOFX(15), LTOFX(4)});
    path.LineTo(POINTFIX{LTOFX(5), LTOFX(11)});
    path.CloseFigure();
    return path;
}

TEST(UnidrvCairoClip, ARegionOfRectanglesCutsAFill)
{
    UnidrvPageProgram program;
    UnidrvDrawOp& op = program.AddFillPath(UnidrvPageProgram::RectanglePath(RECTL{0, 0, 16, 12}), kRed);
    op.clip.kind = UnidrvClipKind::Rects;
    op.clip.rects = {RECTL{1, 1, 5, 4}, RECTL{8, 2, 14, 6}, RECTL{3, 7, 12, 11}};
    RenderedPage page;
    std::string error;
    // The page is one band of 12 rows, so the clip rectangles are used at page coordinates. Each
    // rectangle fills its left and top edges but not its right and bottom, e.g. 1,1,5,4 fills
    // columns 1..4 of rows 1..3.
    ASSERT_TRUE(RenderPage(program, 16, 12, 12, &page, &error)) << error;
    EXPECT_EQ(page.Picture({{kWhite, '.'}, {kRedPixel, '#'}}),
              Rows({"................", ".####...........", ".####...######..", ".####...######..",
                    "........######..", "........######..", "................", "...#########....",
                    "...#########....", "...#########....", "...#########....", "................"}));
}

// A clip path admits what a fill of that path covers, pixel for pixel.
struct PathClipCase {
    const char* name;
    // A plain function pointer: the cases' lambdas capture nothing and convert to it.
    void (*draw)(UnidrvPageProgram*);
};

void PrintTo(const PathClipCase& c, std::ostream* os) { *os << c.name; }

class UnidrvCairoPathClip : public testing::TestWithParam<PathClipCase>
{
};

TEST_P(UnidrvCairoPathClip, AdmitsExactlyWhatTheClipPathCovers)
{
    RenderedPage filled, clipped;
    std::string error;
    UnidrvPageProgram reference;
    reference.AddFillPath(Triangle(), kRed).fillMode = FP_WINDINGMODE;
    // The reference is filled in one band of 14 rows. The clipped drawing uses bands of 5 rows (5,
    // 5 and 4), so the clip path must also be shifted band by band to match.
    ASSERT_TRUE(RenderPage(reference, 18, 14, 14, &filled, &error)) << error;
    UnidrvPageProgram program;
    GetParam().draw(&program);
    ASSERT_TRUE(RenderPage(program, 18, 14, 5, &clipped, &error)) << error;
    EXPECT_EQ(clipped.Picture({{kWhite, '.'}, {kRedPixel, '#'}}), filled.Picture({{kWhite, '.'}, {kRedPixel, '#'}}));
}

// Returns the same operation so the call can be chained onto an Add call.
UnidrvDrawOp& ClipToTriangle(UnidrvDrawOp& op)
{
    op.clip.kind = UnidrvClipKind::Path;
    op.clip.path = Triangle();
    return op;
}

// The stroke's 40-pixel pen covers the whole page from any point of its path, so only the clip
// shapes what is drawn.
INSTANTIATE_TEST_SUITE_P(
    Drawings, UnidrvCairoPathClip,
    testing::Values(PathClipCase{"BrushFill",
                                 [](UnidrvPageProgram* p) { ClipToTriangle(p->AddFillRect(RECTL{0, 0, 18, 14}, kRed)); }},
                    PathClipCase{"PathFill",
                                 [](UnidrvPageProgram* p) {
                                     ClipToTriangle(p->AddFillPath(
                                         UnidrvPageProgram::RectanglePath(RECTL{0, 0, 18, 14}), kRed));
                                 }},
                    PathClipCase{"WideStroke",
                                 [](UnidrvPageProgram* p) {
                                     UnidrvDrawOp& op = ClipToTriangle(p->AddStrokePath(
                                         UnidrvPageProgram::RectanglePath(RECTL{4, 3, 14, 11}), kRed));
                                     op.pen.geometric = true;
                                     op.pen.width = 40;
                                 }}),
    [](const testing::TestParamInfo<PathClipCase>& info) { return info.param.name; });

TEST(UnidrvCairoClip, APathClipCutsOneDrawingAndNotTheNext)
{
    UnidrvPageProgram program;
    // The clip is copied out of the first operation so each green line can reuse it.
    const UnidrvClip triangle = ClipToTriangle(program.AddFillRect(RECTL{0, 0, 18, 14}, kRed)).clip;
    program.AddLine(POINTL{0, 12}, POINTL{18, 12}, kRed);
    for (LONG x = 0; x < 18; ++x)
        program.AddLine(POINTL{x, 0}, POINTL{x, 14}, 0x00FF00).clip = triangle;
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 18, 14, 14, &page, &error)) << error;
    // The green lines only cover the triangle; the red line below it is whole.
    EXPECT_EQ(page.Count(kRedPixel), 18u);
    EXPECT_EQ(page.At(6, 5), 0x00FF00u);
    EXPECT_EQ(page.At(16, 5), kWhite);
    EXPECT_EQ(page.At(0, 12), kRedPixel);
}

TEST(UnidrvCairoClip, TheClipPathIsHandedBackToTheEngine)
{
    UnidrvPageProgram program;
    ClipToTriangle(program.AddFillRect(RECTL{0, 0, 18, 14}, kRed));
    // Live engine paths are counted before and after rendering in three bands. An unchanged count
    // shows the renderer released every clip path it obtained.
    size_t before = winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Path);
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 18, 14, 5, &page, &error)) << error;
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Path), before);
    EXPECT_GT(page.Count(kRedPixel), 40u);
}

TEST(UnidrvCairoClip, AClipPathTheEngineCannotGiveFailsTheDrawing)
{
    UnidrvHost host;
    ASSERT_EQ(host.Load(vtest::TestPluginOptions(18, 14, 14)), S_OK) << host.GetErrorText();
    PATHOBJ* path = UnidrvPageProgram::RectanglePath(RECTL{0, 0, 18, 14}).Create();
    CLIPOBJ* clip = winplat::engine::CreatePathClip(Triangle());
    BRUSHOBJ* brush = winplat::engine::CreateSolidBrushObj(kRed);
    ASSERT_TRUE(path && clip && brush);
    host.StartDoc(u"Clip", 1);
    UnidrvDevice& device = host.GetDevice();
    POINTL origin{};
    // The router is driven directly to get a band surface without playing a program.
    ASSERT_TRUE(device.GetRouter().StartPage(device.GetPageSurface()));
    ASSERT_TRUE(device.GetRouter().StartBanding(device.GetPageSurface(), &origin));
    SURFOBJ* band = device.GetBandSurface();
    // With engine object creation failing, FillPath under a path clip returns FALSE. The same call
    // succeeds once creation works again, so the failure comes from the clip path alone.
    winplat::test::FailEngineCreation(true);
    BOOL failed = device.GetRenderer().FillPath(band, path, clip, brush, &origin, R2_COPYPEN, FP_ALTERNATEMODE);
    winplat::test::FailEngineCreation(false);
    BOOL drawn = device.GetRenderer().FillPath(band, path, clip, brush, &origin, R2_COPYPEN, FP_ALTERNATEMODE);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(drawn);
    // The test created these objects itself, so it deletes them.
    winplat::engine::DeletePathObj(path);
    winplat::engine::DeleteClipObj(clip);
    winplat::engine::DeleteBrushObj(brush);
}

}  // namespace
