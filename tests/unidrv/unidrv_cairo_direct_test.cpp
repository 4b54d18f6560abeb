// The cairo renderer called directly on a band surface, for the drawing
// calls a page program does not make: Paint, brush fills with ternary
// raster operations, TextOut's opaque rectangle, gradients and blends, and
// surfaces it cannot draw on.
#include <gtest/gtest.h>

#include <vector>

#include "host/unidrv/UnidrvCairoRenderer.h"
#include "tests/unidrv/render_fixture.h"
#include "winplat/engine.h"
#include "winplat/testing.h"

namespace {

using winplat::engine::PathBuilder;

using vtest::kWhite;

// A white 24-bit top-down band over memory of its own.
class Band
{
public:
    // stride_ rounds 3 * width up to a multiple of 4, e.g. 10 pixels give 32. bits_ is declared
    // after stride_, so stride_ is set before the buffer is sized, and it starts all 0xFF (white).
    // The Band's own address serves as the device handle.
    Band(LONG width, LONG height)
        : width_(width), height_(height), stride_((width * 3 + 3) & ~3),
          bits_(static_cast<size_t>(stride_) * height, 0xFF)
    {
        device_ = winplat::engine::CreateDevice(reinterpret_cast<DHPDEV>(this));
        surface_ = winplat::engine::CreateBandSurface(device_, SIZEL{width, height}, BMF_24BPP, BMF_TOPDOWN,
                                                      bits_.data(), stride_);
    }
    // The surface is deleted before the device it was created on.
    ~Band()
    {
        if (surface_)
            winplat::engine::DeleteBandSurface(surface_);
        if (device_)
            winplat::engine::DeleteDevice(device_);
    }
    SURFOBJ* Get() { return surface_; }
    ULONG At(LONG x, LONG y) const { return vtest::PixelAt(bits_, stride_, x, y); }
    size_t Count(ULONG colour) const
    {
        size_t count = 0;
        for (LONG y = 0; y < height_; ++y)
            for (LONG x = 0; x < width_; ++x)
                count += At(x, y) == colour;
        return count;
    }

private:
    LONG width_, height_, stride_;
    std::vector<BYTE> bits_;
    HDEV device_ = nullptr;
    SURFOBJ* surface_ = nullptr;
};

// Engine objects freed at the end of a test.
struct Objects {
    std::vector<CLIPOBJ*> clips;
    std::vector<BRUSHOBJ*> brushes;
    ~Objects()
    {
        for (CLIPOBJ* c : clips)
            winplat::engine::DeleteClipObj(c);
        for (BRUSHOBJ* b : brushes)
            winplat::engine::DeleteBrushObj(b);
    }
    // The comma operator records the clip and then returns it, so creation and ownership fit in
    // one argument.
    CLIPOBJ* Clip(CLIPOBJ* c) { return clips.push_back(c), c; }
    BRUSHOBJ* Brush(COLORREF colour) { return brushes.push_back(winplat::engine::CreateSolidBrushObj(colour)), brushes.back(); }
};

TEST(UnidrvCairoDirect, PaintFillsTheClipRegion)
{
    Band band(20, 10);
    ASSERT_TRUE(band.Get());
    Objects objects;
    const RECTL rects[] = {{1, 1, 4, 4}, {10, 5, 15, 9}};
    UnidrvCairoRenderer renderer;
    POINTL origin{0, 0};
    EXPECT_TRUE(renderer.Paint(band.Get(), objects.Clip(winplat::engine::CreateRegionClip(rects, 2)),
                               objects.Brush(0x0000FF), &origin, R2_COPYPEN));
    // The clip rectangles hold 3 * 3 = 9 and 5 * 4 = 20 pixels; the rest stays white.
    EXPECT_EQ(band.Count(0xFF0000), 9u + 20u);
    EXPECT_EQ(band.At(3, 3), 0xFF0000u);
    EXPECT_EQ(band.At(14, 8), 0xFF0000u);
    EXPECT_EQ(band.At(5, 5), kWhite);
    // A trivial clip paints the whole band.
    EXPECT_TRUE(renderer.Paint(band.Get(), objects.Clip(winplat::engine::CreateTrivialClip(RECTL{0, 0, 1, 1})),
                               objects.Brush(0x00FF00), &origin, R2_COPYPEN));
    EXPECT_EQ(band.Count(0x00FF00), 200u);
}

TEST(UnidrvCairoDirect, BrushFillsTakeTheForegroundTernaryOperation)
{
    Band band(10, 4);
    ASSERT_TRUE(band.Get());
    Objects objects;
    UnidrvCairoRenderer renderer;
    BRUSHOBJ* red = objects.Brush(0x0000FF);
    RECTL left{0, 0, 5, 4}, right{5, 0, 10, 4};
    POINTL origin{0, 0};
    // PATCOPY, then PATINVERT over it, and DSTINVERT, which needs no brush.
    EXPECT_TRUE(renderer.BitBlt(band.Get(), nullptr, nullptr, nullptr, nullptr, &left, nullptr, nullptr, red, &origin,
                                0xF0F0));
    EXPECT_TRUE(renderer.BitBlt(band.Get(), nullptr, nullptr, nullptr, nullptr, &left, nullptr, nullptr, red, &origin,
                                0x5A5A));
    EXPECT_TRUE(renderer.BitBlt(band.Get(), nullptr, nullptr, nullptr, nullptr, &right, nullptr, nullptr, nullptr,
                                &origin, 0x5555));
    EXPECT_EQ(band.At(2, 2), 0x000000u);
    EXPECT_EQ(band.At(7, 2), 0x000000u);
    // SRCCOPY reads a source: without one the operation has nothing to
    // copy; with one (white) the source is copied.
    EXPECT_TRUE(renderer.BitBlt(band.Get(), nullptr, nullptr, nullptr, nullptr, &left, nullptr, nullptr, red, &origin,
                                0xCCCC));
    EXPECT_EQ(band.At(2, 2), 0x000000u);
    Band source(10, 4);
    // The Band's own origin doubles as the source point, so the white source is copied from its
    // corner.
    EXPECT_TRUE(renderer.BitBlt(band.Get(), source.Get(), nullptr, nullptr, nullptr, &left, &origin, nullptr, red,
                                &origin, 0xCCCC));
    EXPECT_EQ(band.At(2, 2), kWhite);
}

TEST(UnidrvCairoDirect, TextOutFillsItsOpaqueRectangleInsideTheClip)
{
    Band band(20, 10);
    ASSERT_TRUE(band.Get());
    Objects objects;
    UnidrvCairoRenderer renderer;
    RECTL opaque{2, 2, 18, 8};
    POINTL origin{0, 0};
    EXPECT_TRUE(renderer.TextOut(band.Get(), nullptr, nullptr,
                                 objects.Clip(winplat::engine::CreateRectClip(RECTL{0, 0, 10, 10})), nullptr, &opaque,
                                 objects.Brush(0), objects.Brush(0x00FFFF), &origin, R2_COPYPEN));
    // The opaque rectangle 2,2,18,8 cut by the clip 0,0,10,10 leaves 8 * 6 = 48 pixels. The opaque
    // brush 0x00FFFF is the pixel 0xFFFF00.
    EXPECT_EQ(band.Count(0xFFFF00), 8u * 6u);
}

TEST(UnidrvCairoDirect, RectangleGradientsRunFromEdgeToEdge)
{
    Band band(256, 8);
    ASSERT_TRUE(band.Get());
    UnidrvCairoRenderer renderer;
    // Black on the left to red on the right in the top half; white at the
    // top to blue at the bottom of the bottom half's left corner.
    TRIVERTEX vertices[4] = {{0, 0, 0, 0, 0, 0}, {256, 4, 0xFF00, 0, 0, 0}, {0, 4, 0xFF00, 0xFF00, 0xFF00, 0},
                             {4, 8, 0, 0, 0xFF00, 0}};
    // TRIVERTEX holds x, y, then 16-bit red, green, blue and alpha. The horizontal rectangle runs
    // from vertex 0 at 0,0 to vertex 1 at 256,4, i.e. rows 0..3.
    GRADIENT_RECT horizontal{0, 1};
    // The vertical rectangle spans vertex 2 at 0,4 and vertex 3 at 4,8, covering columns 0..3 of
    // rows 4..7.
    GRADIENT_RECT vertical{3, 2};  // the vertices in either order
    EXPECT_TRUE(renderer.GradientFill(band.Get(), nullptr, nullptr, vertices, 4, &horizontal, 1, nullptr, nullptr,
                                      GRADIENT_FILL_RECT_H));
    EXPECT_TRUE(renderer.GradientFill(band.Get(), nullptr, nullptr, vertices, 4, &vertical, 1, nullptr, nullptr,
                                      GRADIENT_FILL_RECT_V));
    ULONG last = 0;
    // Along row 1 the pixels carry red only, never decrease, and equal row 3. A horizontal
    // gradient is the same on every row.
    for (LONG x = 0; x < 256; ++x) {
        ULONG pixel = band.At(x, 1);
        EXPECT_EQ(pixel & 0xFFFF, 0u);
        EXPECT_GE(pixel, last);
        EXPECT_EQ(band.At(x, 3), pixel);
        last = pixel;
    }
    EXPECT_LE(band.At(0, 0), 0x010000u);
    EXPECT_GE(band.At(255, 0), 0xFE0000u);
    EXPECT_GE(band.At(2, 4), 0xDFDFFFu);  // near white
    EXPECT_LE(band.At(2, 7) & 0xFFFF00, 0x202000u);
    EXPECT_EQ(band.At(2, 7) & 0xFF, 0xFFu);
    // Column 4 lies on the vertical rectangle's exclusive right edge and stays white.
    EXPECT_EQ(band.At(4, 6), kWhite);
    // A triangle draws (its pixels are checked with the raster operations);
    // a mesh naming a vertex that is not there fails.
    GRADIENT_TRIANGLE triangle{0, 1, 2};
    EXPECT_TRUE(renderer.GradientFill(band.Get(), nullptr, nullptr, vertices, 4, &triangle, 1, nullptr, nullptr,
                                      GRADIENT_FILL_TRIANGLE));
    // Index 4 is past the four vertices given.
    GRADIENT_RECT outside{0, 4};
    EXPECT_FALSE(renderer.GradientFill(band.Get(), nullptr, nullptr, vertices, 4, &outside, 1, nullptr, nullptr,
                                       GRADIENT_FILL_RECT_H));
}

TEST(UnidrvCairoDirect, AlphaBlendIsTheEnginesBlend)
{
    Band band(4, 4), source(4, 4);
    ASSERT_TRUE(band.Get() && source.Get());
    UnidrvCairoRenderer renderer;
    RECTL all{0, 0, 4, 4};
    EXPECT_TRUE(renderer.BitBlt(source.Get(), nullptr, nullptr, nullptr, nullptr, &all, nullptr, nullptr, nullptr,
                                nullptr, 0x0000));  // BLACKNESS
    // Constant alpha 128 over black leaves 255 * (255 - 128) / 255 = 127 of the white, giving 0x7F
    // per channel.
    BLENDOBJ blend{{AC_SRC_OVER, 0, 128, 0}};
    EXPECT_TRUE(renderer.AlphaBlend(band.Get(), source.Get(), nullptr, nullptr, &all, &all, &blend));
    EXPECT_EQ(band.At(1, 1), 0x7F7F7Fu);
}

TEST(UnidrvCairoDirect, ASurfaceOtherThanA24BitBitmapIsRefused)
{
    Objects objects;
    UnidrvCairoRenderer renderer;
    SURFOBJ surface{};
    surface.sizlBitmap = SIZEL{4, 4};
    // The surface is filled out by hand as a 32-bit bitmap; only 24-bit bitmaps are drawn on.
    surface.iBitmapFormat = BMF_32BPP;
    BYTE bits[64] = {};
    surface.pvBits = surface.pvScan0 = bits;
    surface.lDelta = 16;
    PATHOBJ* path = UnidrvPageProgram::RectanglePath(RECTL{0, 0, 4, 4}).Create();
    ASSERT_TRUE(path);
    POINTL origin{0, 0};
    EXPECT_FALSE(renderer.FillPath(&surface, path, nullptr, objects.Brush(0), &origin, R2_COPYPEN, FP_ALTERNATEMODE));
    EXPECT_FALSE(renderer.LineTo(&surface, nullptr, objects.Brush(0), 0, 0, 3, 3, nullptr, R2_COPYPEN));
    EXPECT_FALSE(renderer.Paint(nullptr, nullptr, objects.Brush(0), &origin, R2_COPYPEN));
    // Nothing was written to the refused surface's bits.
    EXPECT_EQ(bits[0], 0);
    winplat::engine::DeletePathObj(path);
}

TEST(UnidrvCairoDirect, PathsAndRegionsHandedOutInSmallBatchesDrawTheSame)
{
    PathBuilder path;
    path.MoveTo(POINTFIX{LTOFX(2), LTOFX(2)});
    for (int i = 0; i < 12; ++i)
        path.LineTo(POINTFIX{LTOFX(2 + (i % 2 ? 30 : 3 * i)), LTOFX(3 + 2 * i)});
    path.BezierTo(POINTFIX{LTOFX(40), LTOFX(30)}, POINTFIX{LTOFX(0), LTOFX(40)}, POINTFIX{LTOFX(2), LTOFX(2)});
    path.CloseFigure();
    UnidrvPageProgram program;
    UnidrvDrawOp& fill = program.AddFillPath(path, 0x0000FF);
    fill.clip.kind = UnidrvClipKind::Rects;
    // Ten clip rectangles of three rows each, with one unclipped row between them.
    for (LONG y = 0; y < 40; y += 4)
        fill.clip.rects.push_back(RECTL{0, y, 40, y + 3});
    FLOAT_LONG dash, gap;
    dash.l = 2;
    gap.l = 1;
    program.AddStrokePath(path, 0x00FF00).pen.style = {dash, gap};
    vtest::RenderedPage whole, batched;
    std::string error;
    ASSERT_TRUE(vtest::RenderPage(program, 40, 40, 40, &whole, &error)) << error;
    // Limit 2 makes the engine hand out path points and clip rectangles in batches of two, so the
    // renderer must gather them over many calls. The result must match the unlimited rendering
    // byte for byte.
    winplat::test::SetEngineBatchLimit(2);
    ASSERT_TRUE(vtest::RenderPage(program, 40, 40, 40, &batched, &error)) << error;
    winplat::test::SetEngineBatchLimit(0);
    EXPECT_EQ(batched.pixels, whole.pixels);
    // More than 100 red pixels show the clipped fill drew something, so the comparison above is
    // not between two empty pages.
    EXPECT_GT(whole.Count(0xFF0000), 100u);
}

}  // namespace
