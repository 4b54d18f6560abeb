// Images encoded through GDI+: JPEG and TIFF files read back with libjpeg
// and libtiff (size, resolution, colour within the codec's tolerance, the
// JPEG quality in the quantisation table), both row orders giving one file,
// and every way an encode fails, each leaving the stream's references
// balanced and no Bitmap alive.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/LNullProgress.h"
#include "imaging/LGdiplusImageEncoder.h"
#include "imaging/LGdiplusSession.h"
#include "imaging/LPixelIterator.h"
#include "imaging_support.h"
#include "tests/support/memory_stream.h"
#include "winplat/testing.h"

using winplat::test::CountLiveGdiplusObjects;
using winplat::test::GdiplusObjectKind;

namespace {

// The formats this path encodes. Bgra32 and Argb1555 also keep an alpha channel in TIFF.
const LPixelFormat kGdiplusFormats[] = {LPixelFormat::Bgr24, LPixelFormat::Bgra32, LPixelFormat::Rgb565,
                                        LPixelFormat::Argb1555};

// A smooth picture with a hard-edged block, which JPEG keeps close.
LImage* MakePicture(LPixelFormat format, int width, int height, bool bottomUp)
{
    // The caller owns the returned image. The gradient runs from 0 at the left edge to 255 at the
    // right (x·255/(width-1)), and alpha is 255 in the top half and 128 in the bottom half.
    LImage* image = new LImage(LImageFormat(format, width, height, bottomUp));
    // Writing in normal orientation gives the top-down and bottom-up images the same pixel at each
    // (x, y), which is what lets both row orders produce one file.
    LPixelWriteIterator to(*image, LImageOrientation::Normal);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, to.Next()) {
            bool block = x >= width / 4 && x < width / 2 && y >= height / 4 && y < height / 2;
            to.Write(block ? LPixelColour(250, 20, 40, 255)
                           : LPixelColour(uint8_t(x * 255 / (width - 1)), uint8_t(y * 255 / (height - 1)),
                                          uint8_t((x + y) * 3), uint8_t(y < height / 2 ? 255 : 128)));
        }
    // The values are per metre: 11811 × 0.0254 ≈ 300 and 5906 × 0.0254 ≈ 150.
    image->SetResolution(11811, 5906);  // 300 and 150 dpi
    return image;
}

LResult EncodeJpeg(const LImage& image, int32_t quality, vtest::MemoryStream& stream, LProgress& progress)
{
    LJpegSaveData data;
    data.image = &image;
    data.quality = quality;
    data.stream = &stream;
    // The encoder reports its outcome through result, so it starts as kDone.
    LResult result = LResult::kDone;
    EncodeJpegImage(result, progress, data);
    return result;
}

LResult EncodeTiff(const LImage& image, vtest::MemoryStream& stream, LProgress& progress, int32_t reserved = 0,
                   const CLSID* encoder = nullptr)
{
    // The session lives for the whole encode and supplies the TIFF encoder unless a row passes its
    // own. The reserved value and encoder are parameters only so the failure table can set them.
    LGdiplusSession session;
    LGdiplusSaveData data;
    data.image = &image;
    data.encoder = encoder ? encoder : &session.GetEncoder(LGdiplusSession::kTiff);
    data.stream = &stream;
    data.reserved = reserved;
    LResult result = LResult::kDone;
    EncodeImageWithGdiplus(result, progress, data);
    return result;
}

void ExpectBalanced(const vtest::MemoryStream& stream)
{
    // After an encode the stream holds only the test's own reference, every AddRef has its
    // Release, the encoder only wrote, and no GDI+ image is left alive.
    EXPECT_EQ(stream.references, 1u);
    EXPECT_EQ(stream.addRefs, stream.releases);
    EXPECT_EQ(stream.reads + stream.seeks, 0);
    EXPECT_EQ(CountLiveGdiplusObjects(GdiplusObjectKind::Image), 0u);
}

// Mean of |decoded - read| over the colour channels.
double MeanError(const LImage& image, const vtest::DecodedPixels& decoded)
{
    double sum = 0;
    LPixelIterator it(image, LImageOrientation::Normal);
    for (int y = 0; y < decoded.height; ++y)
        for (int x = 0; x < decoded.width; ++x, it.Next()) {
            LPixelColour c = it.Read();
            const uint8_t* got = decoded.At(x, y);
            sum += std::abs(got[0] - c.red) + std::abs(got[1] - c.green) + std::abs(got[2] - c.blue);
        }
    return sum / (3.0 * decoded.width * decoded.height);
}

}  // namespace

TEST(GdiplusEncoder, JpegAndTiffReadBackWithTheirSizeResolutionAndColours)
{
    const int width = 48, height = 40;
    for (LPixelFormat format : kGdiplusFormats) {
        SCOPED_TRACE(static_cast<int>(format));
        LOwner<LImage> topDown(MakePicture(format, width, height, false));
        LOwner<LImage> bottomUp(MakePicture(format, width, height, true));
        LNullProgress progress;

        vtest::MemoryStream jpeg, jpegBottomUp;
        ASSERT_EQ(EncodeJpeg(*topDown.Get(), 90, jpeg, progress), LResult::kDone);
        ASSERT_EQ(EncodeJpeg(*bottomUp.Get(), 90, jpegBottomUp, progress), LResult::kDone);
        // The JPEG bytes must be identical for both row orders, not merely close.
        EXPECT_TRUE(jpeg.bytes == jpegBottomUp.bytes) << "both row orders give one file";
        ExpectBalanced(jpeg);
        vtest::JpegFacts facts;
        std::string message;
        ASSERT_TRUE(vtest::ReadJpeg(jpeg.bytes, facts, message)) << message;
        EXPECT_EQ(facts.image.width, width);
        EXPECT_EQ(facts.image.height, height);
        EXPECT_EQ(facts.densityUnit, 1) << "dots per inch";
        EXPECT_EQ(facts.xDensity, 300);
        EXPECT_EQ(facts.yDensity, 150);
        // A tolerance of 4 allows for JPEG's loss at quality 90.
        EXPECT_LT(MeanError(*topDown.Get(), facts.image), 4.0);

        vtest::MemoryStream tiff, tiffBottomUp;
        ASSERT_EQ(EncodeTiff(*topDown.Get(), tiff, progress), LResult::kDone);
        ASSERT_EQ(EncodeTiff(*bottomUp.Get(), tiffBottomUp, progress), LResult::kDone);
        EXPECT_TRUE(tiff.bytes == tiffBottomUp.bytes);
        ExpectBalanced(tiff);
        vtest::TiffFacts tiffFacts;
        ASSERT_TRUE(vtest::ReadTiff(tiff.bytes, tiffFacts, message)) << message;
        EXPECT_EQ(tiffFacts.image.width, width);
        EXPECT_EQ(tiffFacts.image.height, height);
        EXPECT_EQ(tiffFacts.resolutionUnit, 2) << "inch";
        // The resolution is compared to the per-metre value converted to inches without rounding
        // to whole dpi: 11811 × 0.0254 = 299.9994 and 5906 × 0.0254 = 150.0124.
        EXPECT_NEAR(tiffFacts.xResolution, 11811 * 0.0254, 1e-3);
        EXPECT_NEAR(tiffFacts.yResolution, 5906 * 0.0254, 1e-3);
        // MeanError reads the image's stored pixels, so even the 16-bit formats must round-trip
        // exactly.
        EXPECT_EQ(MeanError(*topDown.Get(), tiffFacts.image), 0.0) << "TIFF is lossless";
        const bool alpha = format == LPixelFormat::Bgra32 || format == LPixelFormat::Argb1555;
        ASSERT_EQ(tiffFacts.image.channels, alpha ? 4 : 3);
        if (alpha) {
            // The bottom-left pixel lies in the half-transparent half: Bgra32 keeps 128, and
            // Argb1555 is expected to read back 255.
            EXPECT_EQ(tiffFacts.image.At(0, height - 1)[3], format == LPixelFormat::Bgra32 ? 128 : 255);
        }
    }
}

TEST(GdiplusEncoder, JpegQualityReachesTheEncoder)
{
    LOwner<LImage> image(MakePicture(LPixelFormat::Bgr24, 64, 64, true));
    size_t previous = 0;
    for (int32_t quality : {10, 60, 95}) {
        SCOPED_TRACE(quality);
        vtest::MemoryStream stream;
        imagetest::RecordingProgress progress;
        ASSERT_EQ(EncodeJpeg(*image.Get(), quality, stream, progress), LResult::kDone);
        // Each encode reports one status text and a single final fraction of 1.0.
        EXPECT_EQ(progress.statusTexts, std::vector<std::u16string>{u"Encoding JPEG image@0"});
        EXPECT_EQ(progress.fractions, std::vector<double>{1.0});
        vtest::JpegFacts facts;
        std::string message;
        ASSERT_TRUE(vtest::ReadJpeg(stream.bytes, facts, message)) << message;
        // The luminance DC step, 16 scaled by the quality as libjpeg scales it.
        int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
        ASSERT_EQ(facts.luminanceTable.size(), 64u);
        EXPECT_EQ(facts.luminanceTable[0], (16 * scale + 50) / 100);
        // The files grow strictly as the quality rises through 10, 60 and 95.
        EXPECT_GT(stream.bytes.size(), previous);
        previous = stream.bytes.size();
    }
    // The quality is not clamped: GDI+ refuses one outside 0..100.
    for (int32_t quality : {101, -1}) {
        vtest::MemoryStream stream;
        LNullProgress progress;
        EXPECT_EQ(EncodeJpeg(*image.Get(), quality, stream, progress), LResult::kFailed);
        // A refused quality fails before anything is written to the stream.
        EXPECT_EQ(stream.writes, 0);
        ExpectBalanced(stream);
    }
}

TEST(GdiplusEncoder, FailsWithoutLeavingABitmapOrAReference)
{
    LOwner<LImage> picture(MakePicture(LPixelFormat::Bgr24, 8, 8, false));
    const CLSID zero = GUID_NULL;
    // One failure scenario per row: formats this path refuses, an image with no pixels, a
    // cancelled progress, a nonzero reserved value, a given encoder, and a run with no session,
    // each with its expected result.
    const struct {
        const char* what;
        LPixelFormat format;  // None: the picture above
        int32_t width;
        int cancelAfter;
        int32_t reserved;
        const CLSID* encoder;
        bool withSession;
        LResult expected;
    } cases[] = {
        {"Rgb555", LPixelFormat::Rgb555, 8, -1, 0, nullptr, true, LResult::kFailed},
        {"Rgba32", LPixelFormat::Rgba32, 8, -1, 0, nullptr, true, LResult::kFailed},
        {"Packed4", LPixelFormat::Packed4, 8, -1, 0, nullptr, true, LResult::kFailed},
        {"Channel8", LPixelFormat::Channel8, 8, -1, 0, nullptr, true, LResult::kFailed},
        {"no pixels", LPixelFormat::Bgr24, 0, -1, 0, nullptr, true, LResult::kFailed},
        {"cancelled", LPixelFormat::None, 8, 0, 0, nullptr, true, LResult::kCancelled},
        {"reserved value", LPixelFormat::None, 8, -1, 1, nullptr, true, LResult::kFailed},
        {"all-zero encoder", LPixelFormat::None, 8, -1, 0, &zero, true, LResult::kFailed},
        {"GDI+ not running", LPixelFormat::None, 8, -1, 0, &zero, false, LResult::kFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An image of the row's format is built for every row, but it is only encoded when the
        // format is not None.
        LImage other(LImageFormat(c.format, c.width, 8, false));
        const LImage& image = c.format == LPixelFormat::None ? *picture.Get() : other;
        vtest::MemoryStream stream;
        imagetest::RecordingProgress progress(c.cancelAfter);
        LResult result = LResult::kDone;
        if (c.withSession) {
            result = EncodeTiff(image, stream, progress, c.reserved, c.encoder);
        } else {
            // Without a session the helper is bypassed, because EncodeTiff always opens one.
            LGdiplusSaveData data;
            data.image = &image;
            data.encoder = c.encoder;
            data.stream = &stream;
            EncodeImageWithGdiplus(result, progress, data);
        }
        EXPECT_EQ(result, c.expected);
        // Every failure path writes nothing, reports no progress fraction, and leaves the stream
        // balanced.
        EXPECT_EQ(stream.writes, 0);
        EXPECT_TRUE(progress.fractions.empty());
        ExpectBalanced(stream);
    }
}

TEST(GdiplusEncoder, ReportsAStreamThatFailsPartWay)
{
    // A 300×200 picture at quality 100 is large enough that each write limit is reached partway
    // through the encode.
    LOwner<LImage> image(MakePicture(LPixelFormat::Bgr24, 300, 200, false));
    for (size_t limit : {size_t(0), size_t(100), size_t(5000)}) {
        SCOPED_TRACE(limit);
        vtest::MemoryStream stream;
        stream.FailWritesAfter(limit, STG_E_MEDIUMFULL);
        LNullProgress progress;
        EXPECT_EQ(EncodeJpeg(*image.Get(), 100, stream, progress), LResult::kFailed);
        // The stream never holds more bytes than the limit allows.
        EXPECT_LE(stream.bytes.size(), limit);
        ExpectBalanced(stream);
        vtest::MemoryStream tiff;
        tiff.FailWritesAfter(limit, STG_E_MEDIUMFULL);
        EXPECT_EQ(EncodeTiff(*image.Get(), tiff, progress), LResult::kFailed);
        ExpectBalanced(tiff);
    }
}

TEST(GdiplusEncoder, AnOwnerKeepsTheBitmapOverTheImagesPixels)
{
    LGdiplusSession session;
    LOwner<LImage> image(MakePicture(LPixelFormat::Bgra32, 6, 4, true));
    LNullProgress progress;
    LResult result = LResult::kFailed;
    {
        LOwner<Gdiplus::Bitmap> bitmap;
        // MakeGdiplusBitmap stores the new Bitmap in the owner. The source is Bgra32, so it comes
        // out as 32bppARGB at 300 dpi.
        MakeGdiplusBitmap(result, progress, *image.Get(), bitmap, 0);
        ASSERT_EQ(result, LResult::kDone);
        ASSERT_TRUE(bitmap.IsSet());
        EXPECT_EQ(CountLiveGdiplusObjects(GdiplusObjectKind::Image), 1u);
        EXPECT_EQ(bitmap.Get()->GetWidth(), 6u);
        EXPECT_EQ(bitmap.Get()->GetHeight(), 4u);
        EXPECT_EQ(bitmap.Get()->GetPixelFormat(), Gdiplus::PixelFormat32bppARGB);
        EXPECT_NEAR(bitmap.Get()->GetHorizontalResolution(), 300.0, 1e-3);
        // A second Bitmap replaces the first.
        MakeGdiplusBitmap(result, progress, *image.Get(), bitmap, 0);
        EXPECT_EQ(CountLiveGdiplusObjects(GdiplusObjectKind::Image), 1u);
    }
    EXPECT_EQ(CountLiveGdiplusObjects(GdiplusObjectKind::Image), 0u);
    // Without a resolution GDI+ keeps its own (96 dpi).
    LImage plain(LImageFormat(LPixelFormat::Rgb565, 2, 2, false));
    Gdiplus::Bitmap* bitmap = nullptr;
    // CreateGdiplusBitmap hands back a raw pointer, which the caller deletes. The deletion comes
    // before the session declared at the top of the test is destroyed.
    CreateGdiplusBitmap(result, progress, plain, bitmap, 0);
    ASSERT_EQ(result, LResult::kDone);
    EXPECT_EQ(bitmap->GetHorizontalResolution(), 96.0f);
    delete bitmap;
}
