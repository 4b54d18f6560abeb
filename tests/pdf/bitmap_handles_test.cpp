// GDI bitmap handles in the PDF writer: their sizes, through GDI and through
// GDI+ (whose temporary handle goes again); a bitmap encoded as JPEG at its
// quality, read back by libjpeg; a bitmap decoded through its DIB at every
// depth, with its progress and cancellation; and a DIB section placed on a
// page by its handle, read back with qpdf, pdfimages and libjpeg.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/LNullProgress.h"
#include "imaging/LGdiplusSession.h"
#include "pdf/BitmapHandleImages.h"
#include "pdf/PdfWriter.h"
#include "pdf_support.h"
#include "tests/platform/image_decoders.h"
#include "winplat/gdi.h"
#include "winplat/gdiplus.h"
#include "winplat/testing.h"

namespace {

using pdftest::OutputFile;
using winplat::test::CountLiveGdiObjects;
using winplat::test::GdiObjectKind;

// The colour of pixel (x, y) of the test pictures, by quadrant of 16 x 16
// blocks (whole JPEG blocks, so that the decoded colours stay near): red,
// green above; blue, white below.
uint32_t QuadrantColour(int x, int y, int width, int height)
{
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom)
        return right ? 0x00FF00 : 0xFF0000;
    return right ? 0xFFFFFF : 0x0000FF;
}

// A DIB section of the quadrant picture: 24 or 32 bits, or 8 bits whose
// colour table holds the four colours; bottom-up unless topDown.
struct DibSection {
    DibSection(int width, int height, WORD bits, bool topDown = false) : width(width), height(height)
    {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[256];
        } info = {};
        info.header.biSize = sizeof info.header;
        info.header.biWidth = width;
        info.header.biHeight = topDown ? -height : height;
        info.header.biPlanes = 1;
        info.header.biBitCount = bits;
        info.header.biCompression = BI_RGB;
        const uint32_t table[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
        if (bits == 8) {
            info.header.biClrUsed = 4;
            for (int i = 0; i < 4; ++i)
                info.colours[i] = RGBQUAD{BYTE(table[i]), BYTE(table[i] >> 8), BYTE(table[i] >> 16), 0};
        }
        void* memory = nullptr;
        handle = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &memory, nullptr, 0);
        EXPECT_NE(handle, nullptr);
        if (!handle)
            return;
        const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
        for (int y = 0; y < height; ++y) {
            BYTE* row = static_cast<BYTE*>(memory) + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
            for (int x = 0; x < width; ++x) {
                const uint32_t c = QuadrantColour(x, y, width, height);
                if (bits == 8) {
                    row[x] = BYTE(c == table[0] ? 0 : c == table[1] ? 1 : c == table[2] ? 2 : 3);
                    continue;
                }
                BYTE* p = row + static_cast<size_t>(x) * (bits / 8);
                p[0] = BYTE(c), p[1] = BYTE(c >> 8), p[2] = BYTE(c >> 16);
                if (bits == 32)
                    p[3] = 0xFF;
            }
        }
    }
    ~DibSection()
    {
        if (handle)
            DeleteObject(handle);
    }
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    int width, height;
    HBITMAP handle = nullptr;
};

// Records the progress reported and cancels at the question numbered
// cancelAt (1 the first).
class RecordingProgress : public LProgress
{
public:
    bool IsCancelled() override { return ++asked == cancelAt; }
    LResult Sleep(DWORD) override { return LResult::kDone; }
    LResult Wait(HANDLE, DWORD) override { return LResult::kDone; }
    LResult WaitAny(LHandleSet&, DWORD) override { return LResult::kDone; }
    void SetProgress(double fraction) override { fractions.push_back(fraction); }

    int asked = 0;
    int cancelAt = 0;
    std::vector<double> fractions;
};

// How far apart two colours are, the largest channel difference.
int Distance(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift : {0, 8, 16}) {
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        most = d > most ? d : most;
    }
    return most;
}

// Each quadrant's centre of a decoded JPEG against the quadrant's colour.
void ExpectQuadrants(const vtest::DecodedPixels& image)
{
    const int w = image.width, h = image.height;
    for (int y : {h / 4, 3 * h / 4})
        for (int x : {w / 4, 3 * w / 4}) {
            const uint8_t* p = image.At(x, y);
            const uint32_t got = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            EXPECT_LE(Distance(got, QuadrantColour(x, y, w, h)), 40) << "pixel " << x << "," << y;
        }
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

TEST(BitmapHandles, SizesComeFromGdiAndFromGdiplusThroughATemporaryHandle)
{
    DibSection section(40, 32, 24);
    int32_t width = 5, height = 5;
    GetBitmapHandleSize(section.handle, &width, &height);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 32);
    GetBitmapHandleSize(nullptr, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    LGdiplusSession session;
    Gdiplus::Bitmap bitmap(section.handle, nullptr);
    ASSERT_EQ(bitmap.GetLastStatus(), Gdiplus::Ok);
    const size_t bitmaps = CountLiveGdiObjects(GdiObjectKind::Bitmap);
    GetGdiplusBitmapSize(bitmap, &width, &height);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(CountLiveGdiObjects(GdiObjectKind::Bitmap), bitmaps) << "the temporary handle is gone";

    // A bitmap GDI+ could not make yields no handle: the outputs stay.
    Gdiplus::Bitmap nothing(static_cast<HBITMAP>(nullptr), nullptr);
    EXPECT_NE(nothing.GetLastStatus(), Gdiplus::Ok);
    width = 7, height = 9;
    GetGdiplusBitmapSize(nothing, &width, &height);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 9);
}

TEST(BitmapHandles, ABitmapIsEncodedAsJpegAtItsQuality)
{
    DibSection section(48, 32, 24);
    // libjpeg's quality scaling of the first luminance quantizer (16).
    const struct {
        int32_t quality;
        uint16_t firstQuantizer;
    } cases[] = {{80, 6}, {50, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        LArray<unsigned char> jpeg;
        uint64_t count = 0;
        EncodeBitmapHandleAsJpeg(section.handle, c.quality, jpeg, count);
        ASSERT_GT(count, 2u);
        ASSERT_EQ(count, jpeg.GetCount());
        vtest::JpegFacts facts;
        std::string message;
        ASSERT_TRUE(vtest::ReadJpeg(std::vector<uint8_t>(jpeg.GetData(), jpeg.GetData() + count), facts, message))
            << message;
        EXPECT_EQ(facts.image.width, 48);
        EXPECT_EQ(facts.image.height, 32);
        ASSERT_EQ(facts.luminanceTable.size(), 64u);
        EXPECT_EQ(facts.luminanceTable[0], c.firstQuantizer);
        ExpectQuadrants(facts.image);
    }
    // No bitmap, no bytes: the count stays as it was.
    const int startups = winplat::test::CountGdiplusStartups();
    LArray<unsigned char> none;
    uint64_t count = 77;
    EncodeBitmapHandleAsJpeg(nullptr, 80, none, count);
    EXPECT_EQ(count, 77u);
    EXPECT_EQ(winplat::test::CountGdiplusStartups(), startups) << "the call's session ended";
}

TEST(BitmapHandles, ABitmapIsDecodedThroughItsDibAtEveryDepth)
{
    const struct {
        const char* name;
        WORD bits;
        bool topDown;
        LPixelFormat format;
    } cases[] = {
        {"24 bits", 24, false, LPixelFormat::Bgr24},
        {"24 bits top-down", 24, true, LPixelFormat::Bgr24},
        {"32 bits", 32, false, LPixelFormat::Bgra32},
        {"8 bits with a colour table", 8, false, LPixelFormat::Bgr24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibSection section(9, 6, c.bits, c.topDown);
        LImage image;
        RecordingProgress progress;
        ASSERT_EQ(DecodeBitmapHandle(progress, section.handle, image), LResult::kDone);
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.GetFormat().GetPixelFormat(), c.format);
        EXPECT_EQ(image.GetFormat().GetWidth(), 9);
        EXPECT_EQ(image.GetFormat().GetHeight(), 6);
        EXPECT_FALSE(image.GetFormat().IsBottomUp());
        const size_t bytes = c.format == LPixelFormat::Bgra32 ? 4 : 3;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x) {
                const unsigned char* p =
                    image.GetPixels() + y * image.GetFormat().GetStride() + static_cast<int64_t>(x * bytes);
                EXPECT_EQ(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0], QuadrantColour(x, y, 9, 6))
                    << "pixel " << x << "," << y;
            }
        ASSERT_GE(progress.fractions.size(), 2u);
        EXPECT_EQ(progress.fractions[0], 0.0);
        EXPECT_EQ(progress.fractions[1], 0.3);
        for (size_t i = 2; i < progress.fractions.size(); ++i) {
            EXPECT_GE(progress.fractions[i], 0.3);
            EXPECT_LE(progress.fractions[i], 0.7 + 1e-12);
        }
    }

    DibSection section(9, 6, 24);
    for (int cancelAt : {1, 2}) {
        SCOPED_TRACE(cancelAt);
        LImage image;
        RecordingProgress cancelling;
        cancelling.cancelAt = cancelAt;
        EXPECT_EQ(DecodeBitmapHandle(cancelling, section.handle, image), LResult::kCancelled);
    }
    LImage image;
    LNullProgress progress;
    EXPECT_EQ(DecodeBitmapHandle(progress, nullptr, image), LResult::kFailed);
    EXPECT_EQ(DecodeBitmapHandle(progress, reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(0x1234)), image),
              LResult::kFailed);
}

// A DIB section placed by its handle: a JPEG of quality 80 at its pixel size
// where no size is given, flipped as every placement is.
TEST(DocumentImages, ABitmapHandleIsPlacedAsAJpegOfItsPixels)
{
    DibSection section(48, 32, 24);
    OutputFile out = pdftest::MakeOutputFile("handle.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 1);  // 612 x 791
        document.DrawBitmapHandle(section.handle, 0, 0, 0, 0);  // no page: nothing
        document.BeginPage();
        document.DrawBitmapHandle(nullptr, 0, 0, 10, 10);  // no bitmap: nothing
        document.DrawBitmapHandle(section.handle, 100, 50, 0, 0);
        document.EndPage();
        EXPECT_NE(document.GetImageList().GetHead(), nullptr);
    }
    const std::string file = pdftest::ReadHostFile(out.hostPath);
    pdftest::ExpectQpdfClean(out.hostPath);
    EXPECT_NE(pdftest::ObjectText(file, 1).find("/Width 48 /Height 32 /ColorSpace /DeviceRGB"), std::string::npos);
    const std::vector<std::string> pieces = pdftest::PageContentPieces(file);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], "q\r\n1 0 0 1 100 709 cm\r\n48 0 0 32 0 0 cm\r\n/IMG_000001 Do\r\nQ\r\n");

    const pdftest::ToolRun list = pdftest::RunCommand("pdfimages -list '" + out.hostPath + "'");
    EXPECT_NE(list.out.find("image      48    32  rgb     3   8  jpeg"), std::string::npos) << list.out;
    const std::string prefix = out.hostPath.substr(0, out.hostPath.rfind('/')) + "/handle-image";
    const pdftest::ToolRun extract = pdftest::RunCommand("pdfimages -j '" + out.hostPath + "' '" + prefix + "'");
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    const std::string jpeg = pdftest::ReadHostFile(prefix + "-000.jpg");
    vtest::JpegFacts facts;
    std::string message;
    ASSERT_TRUE(vtest::ReadJpeg(Bytes(jpeg), facts, message)) << message;
    EXPECT_EQ(facts.image.width, 48);
    EXPECT_EQ(facts.image.height, 32);
    ASSERT_EQ(facts.luminanceTable.size(), 64u);
    EXPECT_EQ(facts.luminanceTable[0], 6) << "quality 80";
    ExpectQuadrants(facts.image);
    std::remove((prefix + "-000.jpg").c_str());
}
