// The raster hooks of the loaded plug-in with Unidrv rendering for real:
// each call is drawn into the band first and the page then takes the
// band's pixels of the affected rectangle, byte for byte. PlgBlt places the
// parallelogram's bounds, AlphaBlend the blended destination, a StretchBlt
// without a clip its ordered destination, and Paint, GradientFill and
// TransparentBlt their band images; a pattern brush reaches the page
// through the plug-in's RealizeBrush.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/pdf/pdf_support.h"
#include "tests/render_plugin/content_pieces.h"
#include "tests/render_plugin/render_fixture.h"
#include "winplat/engine.h"
#include "winplat/engine_build.h"

namespace {

constexpr LONG kPage = 400;

struct Image {
    int width = 0;
    int height = 0;
    std::string dictionary;
    std::string data;
};

// Every image XObject of the file, in object order.
std::vector<Image> Images(const std::string& path)
{
    const std::string file = pdftest::ReadHostFile(path);
    std::vector<Image> images;
    for (int n = 1; n < 200; ++n) {
        const std::string text = pdftest::ObjectText(file, n);
        if (text.find("/Subtype /Image") == std::string::npos)
            continue;
        Image image;
        image.dictionary = text.substr(0, text.find(">>") + 2);
        sscanf(text.c_str() + text.find("/Width"), "/Width %d /Height %d", &image.width, &image.height);
        image.data = pdftest::StreamData(file, n);
        images.push_back(image);
    }
    return images;
}

class RasterPlacing : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(host.Load(vtest::RenderOptions(kPage, kPage, kPage)), S_OK) << host.GetErrorText();
        source = Make(winplat::engine::CreateBandSurface(host.GetDevice().GetHdev(), SIZEL{4, 2}, BMF_24BPP,
                                                         BMF_TOPDOWN, nullptr, 0));
        // R G B Y on top, black and white below, as 0xRRGGBB.
        const ULONG colours[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0, 0xFFFFFF, 0, 0xFFFFFF};
        for (LONG i = 0; i < 8; ++i) {
            BYTE* p = static_cast<BYTE*>(source->pvScan0) + (i / 4) * source->lDelta + (i % 4) * 3;
            p[0] = BYTE(colours[i]), p[1] = BYTE(colours[i] >> 8), p[2] = BYTE(colours[i] >> 16);
        }
    }
    void TearDown() override
    {
        for (CLIPOBJ* c : clips)
            winplat::engine::DeleteClipObj(c);
        for (BRUSHOBJ* b : brushes)
            winplat::engine::DeleteBrushObj(b);
        for (SURFOBJ* s : surfaces)
            winplat::engine::DeleteBandSurface(s);
    }
    SURFOBJ* Make(SURFOBJ* s) { return surfaces.push_back(s), s; }
    CLIPOBJ* Clip(const RECTL& r) { return clips.push_back(winplat::engine::CreateRectClip(r)), clips.back(); }
    SURFOBJ* Band() { return host.GetDevice().GetPageSurface(); }
    UnidrvDdiRouter& Router() { return host.GetDevice().GetRouter(); }

    // The band's pixels of a rectangle as the page's RGB bytes, read right
    // after the drawing.
    std::string BandRgb(const RECTL& r)
    {
        std::string rgb;
        SURFOBJ* band = Band();
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x) {
                const BYTE* p = static_cast<BYTE*>(band->pvScan0) + y * band->lDelta + x * 3;
                rgb += char(p[2]), rgb += char(p[1]), rgb += char(p[0]);
            }
        return rgb;
    }
    // One page drawn by draw into C:\\Out\\<file>; its host path.
    std::string Print(const std::string& file, const std::function<void()>& draw)
    {
        vtest::MakeFolders(u"C:\\Out");
        vtest::PutSetting(u"FileName", u"C:\\Out\\" + std::u16string(file.begin(), file.end()));
        EXPECT_TRUE(host.StartDoc(u"Raster", 1));
        EXPECT_TRUE(Router().StartPage(Band()));
        draw();
        EXPECT_TRUE(Router().SendPage(Band()));
        EXPECT_TRUE(host.EndDoc());
        const std::string path = std::string(std::getenv("WINPLAT_ROOT")) + "/drive_c/Out/" + file;
        pdftest::ExpectQpdfClean(path);
        return path;
    }
    // The one image the page holds, with its pixels equal to expected.
    void ExpectOneImage(const std::string& path, const RECTL& r, const std::string& expected)
    {
        std::vector<std::string> kinds;
        for (const std::string& piece : vtest::ContentPieces(path))
            kinds.push_back(vtest::KindOf(piece));
        EXPECT_EQ(kinds, std::vector<std::string>{"image"});
        const std::vector<Image> images = Images(path);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].width, r.right - r.left);
        EXPECT_EQ(images[0].height, r.bottom - r.top);
        EXPECT_EQ(images[0].data, expected) << images[0].dictionary;
    }

    UnidrvHost host;
    SURFOBJ* source = nullptr;
    std::vector<CLIPOBJ*> clips;
    std::vector<BRUSHOBJ*> brushes;
    std::vector<SURFOBJ*> surfaces;
};

TEST_F(RasterPlacing, PlgBltPlacesTheBandPixelsOfTheParallelogramsBoundsCutToTheClip)
{
    std::string rendered;
    // A quarter turn of the 4 x 2 source scaled to 8 x 16: its bounds
    // (100, 100)-(108, 116); the clip keeps its top 12 rows.
    const std::string path = Print("plg.pdf", [&] {
        POINTFIX corners[3] = {{LTOFX(108), LTOFX(100)}, {LTOFX(108), LTOFX(116)}, {LTOFX(100), LTOFX(100)}};
        RECTL src{0, 0, 4, 2};
        EXPECT_TRUE(Router().PlgBlt(Band(), source, nullptr, Clip(RECTL{0, 0, kPage, 112}), nullptr, nullptr, nullptr,
                                    corners, &src, nullptr, COLORONCOLOR));
        rendered = BandRgb(RECTL{100, 100, 108, 112});
    });
    // The source's red corner is at the top right now.
    EXPECT_EQ(rendered.substr(7 * 3, 3), std::string("\xFF\x00\x00", 3));
    ExpectOneImage(path, RECTL{100, 100, 108, 112}, rendered);
}

TEST_F(RasterPlacing, AlphaBlendPlacesTheBlendedDestinationSmallAsFlateLargeAsJpeg)
{
    std::string rendered;
    const RECTL small{20, 30, 60, 50};  // 40 x 20: 2,400 bytes
    const std::string path = Print("alpha.pdf", [&] {
        RECTL dest = small, src{0, 0, 1, 1};
        BLENDOBJ blend{{AC_SRC_OVER, 0, 128, 0}};
        EXPECT_TRUE(Router().AlphaBlend(Band(), source, nullptr, nullptr, &dest, &src, &blend));
        rendered = BandRgb(small);
    });
    // Red at 128 over the page band, which no banding has erased (black):
    // (255 x 128 + 127) / 255 in red.
    EXPECT_EQ(rendered.substr(0, 3), std::string("\x80\x00\x00", 3));
    ExpectOneImage(path, small, rendered);

    host.Unload();
    ASSERT_EQ(host.Load(vtest::RenderOptions(kPage, kPage, kPage)), S_OK);
    const std::string large = Print("alpha-large.pdf", [&] {
        RECTL dest{0, 0, 100, 50}, src{0, 0, 4, 2};
        BLENDOBJ blend{{AC_SRC_OVER, 0, 200, 0}};
        EXPECT_TRUE(Router().AlphaBlend(Band(), source, nullptr, nullptr, &dest, &src, &blend));
    });
    const pdftest::ToolRun list = pdftest::RunCommand("pdfimages -list '" + large + "'");
    EXPECT_NE(list.out.find("image     100    50  rgb     3   8  jpeg"), std::string::npos) << list.out;
}

TEST_F(RasterPlacing, AStretchBltWithoutAClipPlacesItsOrderedDestination)
{
    std::string rendered;
    const RECTL ordered{10, 20, 30, 40};
    const std::string path = Print("stretch.pdf", [&] {
        RECTL mirrored{30, 20, 10, 40}, src{0, 0, 4, 2};
        EXPECT_TRUE(Router().StretchBlt(Band(), source, nullptr, nullptr, nullptr, nullptr, nullptr, &mirrored, &src,
                                        nullptr, COLORONCOLOR));
        rendered = BandRgb(ordered);
    });
    // Mirrored: yellow on the left of the top row, red on the right.
    EXPECT_EQ(rendered.substr(0, 3), std::string("\xFF\xFF\x00", 3));
    EXPECT_EQ(rendered.substr(19 * 3, 3), std::string("\xFF\x00\x00", 3));
    ExpectOneImage(path, ordered, rendered);
}

TEST_F(RasterPlacing, APatternPaintIsTheBandImageOfItsClip)
{
    std::string rendered;
    const RECTL clip{50, 50, 70, 60};
    const std::string path = Print("paint.pdf", [&] {
        brushes.push_back(winplat::engine::CreateHatchBrushObj(HS_DIAGCROSS, RGB(255, 0, 0), RGB(255, 255, 255), Band()));
        POINTL origin{0, 0};
        EXPECT_TRUE(Router().Paint(Band(), Clip(clip), brushes.back(), &origin, R2_COPYPEN | (R2_COPYPEN << 8)));
        rendered = BandRgb(clip);
    });
    // (50, 50) lies on the hatch's diagonals (50 mod 8 = 2 on both axes).
    EXPECT_EQ(rendered.substr(0, 3), std::string("\xFF\x00\x00", 3));
    EXPECT_EQ(rendered.substr(3, 3), std::string("\xFF\xFF\xFF", 3));
    ExpectOneImage(path, clip, rendered);
    // The brush was realised through the plug-in's hook.
    const std::vector<UnidrvCall> routed = host.GetCallLog().Find(UnidrvCaller::Gdi, INDEX_DrvRealizeBrush);
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_TRUE(routed[0].hooked);
    EXPECT_EQ(routed[0].result, TRUE);
}

TEST_F(RasterPlacing, GradientFillIsTheBandImageOfItsExtentsInTheClip)
{
    std::string rendered;
    const std::string path = Print("gradient.pdf", [&] {
        TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {64, 16, 0, 0, 0xFF00, 0}};
        GRADIENT_RECT mesh{0, 1};
        RECTL extents{0, 0, 64, 16};
        EXPECT_TRUE(Router().GradientFill(Band(), Clip(RECTL{8, 0, kPage, kPage}), nullptr, v, 2, &mesh, 1, &extents,
                                          nullptr, GRADIENT_FILL_RECT_H));
        rendered = BandRgb(RECTL{8, 0, 64, 16});
    });
    ExpectOneImage(path, RECTL{8, 0, 64, 16}, rendered);
}

TEST_F(RasterPlacing, TransparentBltIsTheBandImageOfItsDestination)
{
    std::string rendered;
    const RECTL dest{40, 40, 48, 44};
    const std::string path = Print("transparent.pdf", [&] {
        RECTL d = dest, src{0, 0, 4, 2};
        // White is the key: the second row keeps only its black.
        EXPECT_TRUE(Router().TransparentBlt(Band(), source, nullptr, nullptr, &d, &src, 0xFFFFFF, 0));
        rendered = BandRgb(dest);
    });
    EXPECT_EQ(rendered.substr((2 * 8) * 3, 3), std::string("\x00\x00\x00", 3));
    ExpectOneImage(path, dest, rendered);
}

}  // namespace
