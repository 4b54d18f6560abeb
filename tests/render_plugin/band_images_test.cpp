// Band images on a vector PDF page, in the plug-in's own process: the
// rectangle of a 24-bit band copied as an RGB image (bytes swapped to red
// first, up to the last pixel), its placement in points exactly where its
// pixels were (a quarter point a pixel, also from a band top between
// points, so that copies of neighbouring bands meet), a rectangle cut to
// the band, the caller's rectangle left as it was, bottom-up bands read by
// their signed row step, formats other than 24-bit refused; surfaces of
// 10,240 bytes and more as JPEG of quality 80, smaller ones as Flate.
// qpdf and pdfimages read every file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemBandFallback.h"
#include "render_plugin/OemJob.h"
#include "render_plugin/OemSurfaceImage.h"
#include "tests/pdf/pdf_support.h"
#include "tests/render_plugin/content_pieces.h"
#include "tests/render_plugin/render_fixture.h"

namespace {

// A 24-bit band whose pixel (x, y) is blue x, green y, red x + y, rows
// padded to 4 bytes, top-down or bottom-up in memory.
struct Band {
    Band(LONG width, LONG height, bool bottomUp, ULONG format = BMF_24BPP)
    {
        const LONG stride = (width * 3 + 3) & ~3;
        bits.assign(size_t(stride) * size_t(height), 0);
        for (LONG y = 0; y < height; ++y)
            for (LONG x = 0; x < width; ++x) {
                const LONG row = bottomUp ? height - 1 - y : y;
                BYTE* p = bits.data() + size_t(row) * stride + size_t(x) * 3;
                p[0] = BYTE(x), p[1] = BYTE(y), p[2] = BYTE(x + y);
            }
        so.sizlBitmap = SIZEL{width, height};
        so.cjBits = ULONG(bits.size());
        so.pvBits = bits.data();
        so.pvScan0 = bottomUp ? bits.data() + size_t(height - 1) * stride : bits.data();
        so.lDelta = bottomUp ? -stride : stride;
        so.iBitmapFormat = format;
        so.fjBitmap = bottomUp ? 0 : BMF_TOPDOWN;
    }
    std::vector<BYTE> bits;
    SURFOBJ so{};
};

// The RGB bytes the page should hold for the band's rectangle.
std::string ExpectedRgb(LONG left, LONG top, LONG right, LONG bottom)
{
    std::string rgb;
    for (LONG y = top; y < bottom; ++y)
        for (LONG x = left; x < right; ++x)
            rgb += char(x + y), rgb += char(y), rgb += char(x);
    return rgb;
}

// The open page's height in points.
int g_pageHeight = 0;

// A PDF job of one page in the documents folder; its file after `draw`.
std::string PrintOnePage(const std::string& name, const std::function<void()>& draw)
{
    const std::string root = std::getenv("WINPLAT_ROOT");
    vtest::MakeFolders(u"C:\\out");
    vtest::PutSetting(u"FileName", u"C:\\out\\" + std::u16string(name.begin(), name.end()));
    OemJob::StartJob(u"band.pdf");
    OemJob::CreateDocument();
    PdfDriverWriter* document = OemJob::GetDocument();
    EXPECT_NE(document, nullptr);
    if (!document)
        return "";
    OemJob::BeginPdfPage(*document);
    g_pageHeight = document->GetPageHeight();
    draw();
    document->EndPage();
    EXPECT_TRUE(OemJob::FinishDocument());
    const std::string path = root + "/drive_c/out/" + name;
    pdftest::ExpectQpdfClean(path);
    return path;
}

struct CopyCase {
    const char* name;
    bool bottomUp;
    ULONG format;
    RECTL rect;
    LONG bandTop;
    bool placed;
    RECTL copied;  // the band's pixels in the image
    double x, y, w, h;  // the placement in points, y from the top: exactly where the pixels were
};

// The writer's piece for that placement: its right and lower edges in by a
// thousandth of a point.
std::string Placement(double x, double y, double w, double h, int image)
{
    const double in = 0.001;
    char piece[256];
    snprintf(piece, sizeof piece, "q\r\n1 0 0 1 %f %f cm\r\n%f 0 0 %f 0 0 cm\r\n/IMG_%06d Do\r\nQ\r\n", x,
             g_pageHeight - y - h + in, w - in, h - in, image);
    return piece;
}

const CopyCase kCopyCases[] = {
    {"10 x 10 at (8, 4) in the band at 12", false, BMF_24BPP, {8, 4, 18, 14}, 12, true, {8, 4, 18, 14}, 2, 4, 2.5, 2.5},
    {"a bottom-up band by its signed row step", true, BMF_24BPP, {8, 4, 18, 14}, 12, true, {8, 4, 18, 14}, 2, 4, 2.5, 2.5},
    {"cut at the band's right and bottom edges", false, BMF_24BPP, {30, 20, 60, 50}, 0, true, {30, 20, 40, 30}, 7.5, 5, 2.5, 2.5},
    {"cut at the band's left and top edges", false, BMF_24BPP, {-5, -7, 3, 2}, 0, true, {0, 0, 3, 2}, 0, 0, 0.75, 0.5},
    {"a band whose top falls between points", false, BMF_24BPP, {1, 0, 7, 3}, 99, true, {1, 0, 7, 3}, 0.25, 24.75, 1.5, 0.75},
    {"an empty rectangle", false, BMF_24BPP, {5, 5, 5, 9}, 0, false, {}, 0, 0, 0, 0},
    {"an inverted rectangle", false, BMF_24BPP, {9, 9, 5, 5}, 0, false, {}, 0, 0, 0, 0},
    {"outside the band", false, BMF_24BPP, {50, 0, 60, 10}, 0, false, {}, 0, 0, 0, 0},
    {"a 32-bit band", false, BMF_32BPP, {0, 0, 4, 4}, 0, false, {}, 0, 0, 0, 0},
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class BandCopy : public testing::TestWithParam<CopyCase>
{
};

TEST_P(BandCopy, PlacesTheRenderedPixelsOfItsRectangle)
{
    const CopyCase& c = GetParam();
    Band band(40, 30, c.bottomUp, c.format);
    RECTL rect = c.rect;
    const std::string path = PrintOnePage("copy.pdf", [&] {
        EXPECT_EQ(CopySurfaceRectToPdf(&band.so, &rect, c.bandTop), TRUE);
    });
    EXPECT_EQ(rect.left, c.rect.left);  // the caller's rectangle is its own
    EXPECT_EQ(rect.bottom, c.rect.bottom);
    const std::string file = pdftest::ReadHostFile(path);
    const std::vector<std::string> pieces = vtest::ContentPieces(path);
    if (!c.placed) {
        EXPECT_TRUE(pieces.empty());
        EXPECT_EQ(file.find("/Subtype /Image"), std::string::npos);
        return;
    }
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], Placement(c.x, c.y, c.w, c.h, 1));
    const LONG w = c.copied.right - c.copied.left, h = c.copied.bottom - c.copied.top;
    const std::string dictionary = "<</Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " +
                                   std::to_string(h) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
                                   std::to_string(w * h * 3) + " >>";
    EXPECT_EQ(pdftest::ObjectText(file, 1).substr(0, dictionary.size()), dictionary);
    EXPECT_EQ(pdftest::StreamData(file, 1),
              ExpectedRgb(c.copied.left, c.copied.top, c.copied.right, c.copied.bottom));
}

INSTANTIATE_TEST_SUITE_P(Rects, BandCopy, testing::ValuesIn(kCopyCases),
                         [](const testing::TestParamInfo<CopyCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(BandImages, SurfacesOfTenThousandBytesAndMoreAreJpegSmallerOnesFlate)
{
    pdftest::RegisterHostZlib();
    Band big(100, 50, false);   // 15,000 bytes of RGB
    Band small(40, 20, false);  // 2,400 bytes
    const std::string path = PrintOnePage("surfaces.pdf", [&] {
        const RECTL bigRect{0, 0, 100, 50};
        CopySurfaceRectAsImage(&big.so, &bigRect, 0);
        const RECTL smallRect{0, 0, 40, 20};
        CopySurfaceRectAsImage(&small.so, &smallRect, 400);
        const RECTL empty{0, 0, 0, 1};  // no room: no JPEG
        WriteSurfaceToPdf(&big.so, &empty, 0);
    });
    const pdftest::ToolRun list = pdftest::RunCommand("pdfimages -list '" + path + "'");
    EXPECT_NE(list.out.find("image     100    50  rgb     3   8  jpeg"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("image      40    20  rgb     3   8  image"), std::string::npos) << list.out;
    EXPECT_EQ(list.out.find("jpeg", list.out.find("jpeg") + 1), std::string::npos) << list.out;
    const std::vector<std::string> pieces = vtest::ContentPieces(path);
    ASSERT_EQ(pieces.size(), 2u);
    // 100 x 50 device units are 25 x 12.5 points.
    EXPECT_EQ(pieces[0], Placement(0, 0, 25, 12.5, 1));
    EXPECT_EQ(pieces[1], Placement(0, 100, 10, 5, 2));
}

}  // namespace
