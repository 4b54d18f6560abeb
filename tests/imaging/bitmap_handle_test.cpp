// The bitmap holder: resources loaded with their alpha prepared (checked
// against ImageMagick's decoding of the same files), drawn with AlphaBlend,
// and saved as BMP and JPEG files that ImageMagick and libjpeg read back.
#include <gtest/gtest.h>

#include "imaging/BitmapHandle.h"
#include "imaging_support.h"
#include "picture_support.h"
#include "tests/foundation/failing_allocation.h"
#include "winplat/testing.h"

using namespace picturetest;

namespace {

// A holder a test fills with a bitmap of its own, so that a depth the
// loader would convert reaches the savers as it is.
class HeldBitmap : public BitmapHandle
{
public:
    // Replace lets a test hand the holder a bitmap that LoadFromResource never converted, such as
    // an 8-bit DIB section.
    void Hold(HBITMAP bitmap) { Replace(bitmap); }
};

class BitmapHandleTest : public ::testing::Test
{
protected:
    // Resources are registered for each test; the instance is used by tests that call LoadImageW
    // directly.
    void SetUp() override { instance = RegisterPictureResources(); }
    HINSTANCE instance = nullptr;
};

// A resource id and the fixture file that ImageMagick decodes to give the expected pixels.
struct AlphaCase {
    WORD id;
    const char* file;
};

TEST_F(BitmapHandleTest, ThirtyTwoBitResourcesArePremultipliedAsImageMagickDecodesThem)
{
    const AlphaCase cases[] = {{kAlpha32, "alpha32_bgra_200_100_50_128_2x2.bmp"},
                               {kAlphaGradient, "alpha32_gradient_4x3.bmp"}};
    for (const AlphaCase& c : cases) {
        SCOPED_TRACE(c.file);
        Rgba reference;
        std::string message;
        // The reference holds bytes taken here as red, green, blue, alpha for each pixel.
        ASSERT_TRUE(MagickRgba(FixturePath(c.file), reference, message)) << message;
        BitmapHandle bitmap;
        ASSERT_TRUE(bitmap.LoadFromResource(int32_t(c.id)));
        int width = 0, height = 0;
        std::vector<DWORD> pixels = BitmapPixels(bitmap.GetHandle(), &width, &height);
        ASSERT_EQ(width, reference.width);
        ASSERT_EQ(height, reference.height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = reference.At(x, y);
                const DWORD a = p[3];
                // Premultiply with truncation into an ARGB DWORD with red in bits 16 to 23: a red
                // of 200 at alpha 128 gives 200 * 128 / 255 = 100.
                const DWORD expected = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
                EXPECT_EQ(pixels[size_t(y) * width + x], expected) << x << "," << y;
            }
    }
}

TEST_F(BitmapHandleTest, APixelOf200_100_50At128BecomesHalfItsColour)
{
    BitmapHandle bitmap;
    ASSERT_TRUE(bitmap.LoadFromResource(int32_t(kAlpha32)));
    int width = 0, height = 0;
    std::vector<DWORD> pixels = BitmapPixels(bitmap.GetHandle(), &width, &height);
    // The name lists blue 200, green 100, red 50, alpha 128. Halved with truncation these give
    // 100, 50 and 25, that is 0x64, 0x32 and 0x19.
    ASSERT_FALSE(pixels.empty());
    // Blue 100, green 50, red 25, alpha 128.
    EXPECT_EQ(pixels[0], 0x80193264u);
}

TEST_F(BitmapHandleTest, EightBitKeyGreyTurnsTransparentInRowsPaddedPastTheWidth)
{
    Rgba reference;
    std::string message;
    ASSERT_TRUE(MagickRgba(FixturePath("pal8_key_grey_5x4.bmp"), reference, message)) << message;
    // Loading by resource name and by numeric id must give the same pixels.
    for (const bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "by name" : "by id");
        BitmapHandle bitmap;
        ASSERT_TRUE(byName ? bitmap.LoadFromResource(u"keygrey") : bitmap.LoadFromResource(int32_t(kKeyGrey8)));
        int32_t width = 0, height = 0;
        ASSERT_TRUE(bitmap.GetSize(&width, &height));
        EXPECT_EQ(width, 5);
        EXPECT_EQ(height, 4);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        HDC screen = GetDC(nullptr);
        // With no bits and zero lines, GetDIBits only fills the header. biBitCount then shows the
        // held bitmap is 32-bit, not the resource's 8 bits.
        ASSERT_TRUE(GetDIBits(screen, bitmap.GetHandle(), 0, 0, nullptr, &info, DIB_RGB_COLORS));
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(info.bmiHeader.biBitCount, 32);
        int w = 0, h = 0;
        std::vector<DWORD> pixels = BitmapPixels(bitmap.GetHandle(), &w, &h);
        // Rows of 5 one-byte pixels are padded to 8 bytes in the resource; only the 20 real pixels
        // may come out.
        ASSERT_EQ(pixels.size(), 20u);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                const uint8_t* p = reference.At(x, y);
                // The grey 192, 192, 192 becomes 0, fully transparent. Every other pixel is opaque
                // with alpha 0xFF and its colour unchanged.
                const bool key = p[0] == 192 && p[1] == 192 && p[2] == 192;
                const DWORD expected = key ? 0u : 0xFF000000u | DWORD(p[0]) << 16 | DWORD(p[1]) << 8 | p[2];
                EXPECT_EQ(pixels[size_t(y) * 5 + x], expected) << x << "," << y;
            }
    }
}

TEST_F(BitmapHandleTest, AMissingResourceLeavesTheHolderEmpty)
{
    BitmapHandle bitmap;
    ASSERT_TRUE(bitmap.LoadFromResource(int32_t(kAlpha32)));
    // A failed load drops the bitmap held from the earlier load rather than keeping it.
    EXPECT_FALSE(bitmap.LoadFromResource(int32_t(kPal4)));
    EXPECT_FALSE(bitmap.IsValid());
    // The 7s must be overwritten with 0 even though GetSize fails.
    int32_t width = 7, height = 7;
    EXPECT_FALSE(bitmap.GetSize(&width, &height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    // No live GDI bitmap shows that the earlier bitmap was deleted, not just forgotten.
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Bitmap), 0u);
}

TEST_F(BitmapHandleTest, DrawAlphaOntoWhiteMatchesImageMagicksFlatten)
{
    struct DrawCase {
        WORD id;
        const char* file;
        int scale;  // 1: DrawAlpha; 2: stretched to twice the size
    };
    const DrawCase cases[] = {{kAlpha32, "alpha32_bgra_200_100_50_128_2x2.bmp", 1},
                              {kAlphaGradient, "alpha32_gradient_4x3.bmp", 1},
                              {kAlphaGradient, "alpha32_gradient_4x3.bmp", 2}};
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " x" + std::to_string(c.scale));
        Rgba flat;
        std::string message;
        // ImageMagick's flatten over white is the reference for AlphaBlend onto a white canvas.
        ASSERT_TRUE(MagickRgba(FixturePath(c.file), flat, message, "-background white -flatten")) << message;
        BitmapHandle bitmap;
        ASSERT_TRUE(bitmap.LoadFromResource(int32_t(c.id)));
        const int width = flat.width * c.scale, height = flat.height * c.scale;
        // Drawn at (1, 2) on a canvas one pixel wider and two taller each way.
        WhiteCanvas canvas(width + 2, height + 4);
        if (c.scale == 1)
            bitmap.DrawAlpha(canvas.dc, 1, 2);
        else
            bitmap.DrawAlphaStretched(canvas.dc, 1, 2, width, height);
        for (int y = 0; y < height + 4; ++y)
            for (int x = 0; x < width + 2; ++x) {
                const COLORREF got = GetPixel(canvas.dc, x, y);
                // The drawn rectangle starts at (1, 2) and is width by height canvas pixels.
                const bool inside = x >= 1 && x < width + 1 && y >= 2 && y < height + 2;
                if (!inside) {
                    // Outside the rectangle the canvas must stay pure white: the draw may not
                    // spill.
                    EXPECT_EQ(got, 0xFFFFFFu) << x << "," << y;
                    continue;
                }
                // Integer division maps each 2 by 2 block of the stretched output back to one
                // source pixel.
                const uint8_t* p = flat.At((x - 1) / c.scale, (y - 2) / c.scale);
                // A COLORREF keeps red in its low byte, so this order matches the reference's red,
                // green, blue.
                const int channels[3] = {int(got & 0xFF), int(got >> 8 & 0xFF), int(got >> 16 & 0xFF)};
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(channels[i], p[i], 1) << x << "," << y << " channel " << i;
            }
    }
}

TEST_F(BitmapHandleTest, DrawingWithoutABitmapDrawsNothing)
{
    BitmapHandle bitmap;
    WhiteCanvas canvas(2, 2);
    bitmap.DrawAlpha(canvas.dc, 0, 0);
    bitmap.DrawAlphaStretched(canvas.dc, 0, 0, 2, 2);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), 0xFFFFFFu);
    // The one live DC is the canvas's own, so drawing with no bitmap created no DC and left none
    // behind.
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::DC), 1u);
}

struct SavedBmp {
    std::vector<uint8_t> bytes;
    // Little-endian reads, matching the byte order of BMP header fields.
    uint32_t U32(size_t at) const
    {
        return bytes[at] | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
    }
    uint16_t U16(size_t at) const { return uint16_t(bytes[at] | bytes[at + 1] << 8); }
};

TEST_F(BitmapHandleTest, SaveAsBmpWritesFilesImageMagickReadsAsTheSource)
{
    struct SaveCase {
        const char* name;
        WORD id;
        bool raw;  // the resource as loaded, its depth kept
        const char* file;
        size_t size;
        uint16_t bits;
    };
    const SaveCase cases[] = {
        // 54 + 2 rows of 12 bytes.
        {"24-bit 3 x 2", kRgb24, false, "rgb24_3x2.bmp", 78, 24},
        // 8 bits saved as 24: 54 + 4 rows of 16 bytes.
        {"8-bit 5 x 4", kKeyGrey8, true, "pal8_key_grey_5x4.bmp", 118, 24},
        // 32 bits premultiplied, as held: 54 + 2 rows of 8 bytes.
        {"32-bit 2 x 2", kAlpha32, false, nullptr, 70, 32},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeldBitmap bitmap;
        // LoadImageW with LR_CREATEDIBSECTION keeps the resource's own 8-bit depth, so SaveAsBmp
        // must do the conversion to 24 bits itself.
        if (c.raw)
            bitmap.Hold(static_cast<HBITMAP>(
                LoadImageW(instance, MAKEINTRESOURCEW(c.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        else
            ASSERT_TRUE(bitmap.LoadFromResource(int32_t(c.id)));
        ASSERT_TRUE(bitmap.IsValid());
        ASSERT_TRUE(bitmap.SaveAsBmp(u"C:\\saved.bmp"));
        // The C: path is in the test's file system; HostPathOnC gives ImageMagick the same file's
        // path on the host.
        SavedBmp saved{imagetest::ReadFileBytes(u"C:\\saved.bmp")};
        ASSERT_EQ(saved.bytes.size(), c.size);
        // 0x4D42 is "BM" read little-endian.
        EXPECT_EQ(saved.U16(0), 0x4D42);
        EXPECT_EQ(saved.U32(2), c.size);
        // The pixel data starts at byte 54 even for the 8-bit source, so no palette is written.
        EXPECT_EQ(saved.U32(10), 54u);
        EXPECT_EQ(saved.U32(14), 40u);
        EXPECT_EQ(saved.U16(28), c.bits);
        EXPECT_EQ(saved.U32(34), c.size - 54);
        // The 32-bit file holds premultiplied pixels, which would not match the source's decoding,
        // so only its header is checked.
        if (!c.file)
            continue;
        Rgba source, written;
        std::string message;
        ASSERT_TRUE(MagickRgba(FixturePath(c.file), source, message)) << message;
        // The "bmp:" prefix makes ImageMagick use its BMP reader.
        ASSERT_TRUE(MagickRgba("bmp:" + imagetest::HostPathOnC("saved.bmp"), written, message)) << message;
        EXPECT_EQ(written.width, source.width);
        EXPECT_EQ(written.height, source.height);
        EXPECT_EQ(written.pixels, source.pixels);
    }
}

TEST_F(BitmapHandleTest, SaveAsBmpAnswersFalseOnAShortWrite)
{
    BitmapHandle bitmap;
    ASSERT_TRUE(bitmap.LoadFromResource(int32_t(kRgb24)));
    // The pixels' write crosses the limit.
    winplat::test::FailFileWritesAfter(60);
    EXPECT_FALSE(bitmap.SaveAsBmp(u"C:\\short.bmp"));
    winplat::test::ClearFileFaults();
    // The same path succeeds once the fault is cleared, so the earlier failure came from the write
    // limit.
    EXPECT_TRUE(bitmap.SaveAsBmp(u"C:\\short.bmp"));
}

TEST_F(BitmapHandleTest, SaveAsBmpWithoutABitmapOrFolderAnswersFalse)
{
    BitmapHandle empty;
    EXPECT_FALSE(empty.SaveAsBmp(u"C:\\empty.bmp"));
    // Nothing is created at all when there is no bitmap.
    EXPECT_TRUE(imagetest::ReadFileBytes(u"C:\\empty.bmp").empty());
    BitmapHandle bitmap;
    ASSERT_TRUE(bitmap.LoadFromResource(int32_t(kRgb24)));
    EXPECT_FALSE(bitmap.SaveAsBmp(u"C:\\no such folder\\x.bmp"));
}

TEST_F(BitmapHandleTest, WithoutMemoryForThePixelsTheBitmapStaysAndNoFileIsWritten)
{
    struct FailCase {
        WORD id;
        const WCHAR* path;
    };
    for (const FailCase& c : {FailCase{kAlpha32, u"C:\\alpha32.bmp"}, FailCase{kKeyGrey8, u"C:\\keygrey8.bmp"}}) {
        SCOPED_TRACE(c.id);
        HeldBitmap bitmap;
        HBITMAP raw = static_cast<HBITMAP>(
            LoadImageW(instance, MAKEINTRESOURCEW(c.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(raw, nullptr);
        bitmap.Hold(raw);
        int width = 0, height = 0;
        const std::vector<DWORD> before = BitmapPixels(raw, &width, &height);
        ASSERT_FALSE(before.empty());
        {
            // Allocations fail only inside this scope. PrepareAlpha gives no result, so the checks
            // below show it left the raw bitmap and its pixels alone.
            vtest::FailingAllocations failing;
            bitmap.PrepareAlpha();
            EXPECT_FALSE(bitmap.SaveAsBmp(c.path));
        }
        EXPECT_EQ(bitmap.GetHandle(), raw);
        EXPECT_EQ(BitmapPixels(bitmap.GetHandle(), &width, &height), before);
        EXPECT_TRUE(imagetest::ReadFileBytes(c.path).empty());
        // With memory again both work.
        bitmap.PrepareAlpha();
        // With memory back, PrepareAlpha puts a new bitmap in place of the raw one.
        EXPECT_NE(bitmap.GetHandle(), raw);
        EXPECT_TRUE(bitmap.SaveAsBmp(c.path));
    }
}

TEST_F(BitmapHandleTest, SaveAsJpegWritesQuality80AndDisposesBeforeGdiplusEnds)
{
    BitmapHandle bitmap;
    ASSERT_TRUE(bitmap.LoadFromResource(int32_t(kSmooth24)));
    ASSERT_TRUE(bitmap.SaveAsJpeg(u"C:\\saved.jpg", 80));
    // Every GDI+ image is disposed before GDI+ is shut down, and the startup count is back at 0
    // after the save.
    EXPECT_EQ(winplat::test::CountGdiplusLateDisposals(), 0u);
    EXPECT_EQ(winplat::test::CountLiveGdiplusObjects(winplat::test::GdiplusObjectKind::Image), 0u);
    EXPECT_EQ(winplat::test::CountGdiplusStartups(), 0);

    vtest::JpegFacts facts;
    std::string message;
    ASSERT_TRUE(vtest::ReadJpeg(imagetest::ReadFileBytes(u"C:\\saved.jpg"), facts, message)) << message;
    // Quality 80 scales the standard luminance table by 40 %: its first
    // entry 16 becomes 6.
    ASSERT_EQ(facts.luminanceTable.size(), 64u);
    // For quality 80 the scale is 200 - 2 * 80 = 40 %, rounded: (16 * 40 + 50) / 100 = 6.
    EXPECT_EQ(facts.luminanceTable[0], (16 * 40 + 50) / 100);
    int status = -1;
    // identify's %Q prints the quality it estimates from the file's tables.
    const std::string quality = vtest::RunCommand(
        "/usr/bin/identify -format '%Q' 'jpeg:" + imagetest::HostPathOnC("saved.jpg") + "' 2>/dev/null", &status);
    EXPECT_EQ(quality, "80");
    Rgba source, written;
    ASSERT_TRUE(MagickRgba(FixturePath("smooth24_16x8.bmp"), source, message)) << message;
    ASSERT_TRUE(MagickRgba("jpeg:" + imagetest::HostPathOnC("saved.jpg"), written, message)) << message;
    ASSERT_EQ(written.width, 16);
    ASSERT_EQ(written.height, 8);
    ASSERT_EQ(facts.image.width, 16);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            for (int i = 0; i < 3; ++i) {
                // The lossy file may differ from the source by up to 24, while libjpeg's and
                // ImageMagick's decodings must agree within 2.
                EXPECT_NEAR(written.At(x, y)[i], source.At(x, y)[i], 24) << x << "," << y;
                EXPECT_NEAR(facts.image.At(x, y)[i], written.At(x, y)[i], 2) << x << "," << y;
            }
}

TEST_F(BitmapHandleTest, SaveAsJpegWithoutABitmapWritesNothing)
{
    BitmapHandle bitmap;
    EXPECT_FALSE(bitmap.SaveAsJpeg(u"C:\\none.jpg", 80));
    EXPECT_TRUE(imagetest::ReadFileBytes(u"C:\\none.jpg").empty());
    // With no bitmap, GDI+ is never started.
    EXPECT_EQ(winplat::test::CountGdiplusStartups(), 0);
}

}  // namespace
