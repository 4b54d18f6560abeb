// GDI+ Save into a COM stream with the JPEG, TIFF and PNG encoders, each
// file read back with the codec library's own reader: pixels, resolution,
// the quality reaching the JPEG encoder, stride direction, the stream's use
// and its failures, and the requests Save refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gdiplus_fixture.h"
#include "gdiplus_image_support.h"
#include "image_decoders.h"
#include "tests/support/memory_stream.h"

using namespace Gdiplus;
using vtest::ExpectedPixel;
using vtest::FormatName;
using vtest::MakeMemory;
using vtest::MemoryStream;
using vtest::PixelMemory;
using vtest::ReferencePixel;
using vtest::Rgba;

namespace {

// Every per-format test runs on these seven formats. Three of them carry alpha, which decides
// whether an encoder writes three or four channels.
const PixelFormat kFormats[] = {PixelFormat24bppRGB,    PixelFormat32bppRGB,     PixelFormat32bppARGB,
                                PixelFormat32bppPARGB,  PixelFormat16bppRGB565,  PixelFormat16bppRGB555,
                                PixelFormat16bppARGB1555};

// One EncoderQuality parameter, as the imaging library builds it.
struct QualityParameter {
    // Value points at the quality member inside this object. Copying is deleted because a copy's
    // block would still point at the original's member.
    explicit QualityParameter(ULONG value) : quality(value)
    {
        block.Count = 1;
        block.Parameter[0].Guid = EncoderQuality;
        block.Parameter[0].NumberOfValues = 1;
        block.Parameter[0].Type = EncoderParameterValueTypeLong;
        block.Parameter[0].Value = &quality;
    }
    QualityParameter(const QualityParameter&) = delete;

    ULONG quality;
    EncoderParameters block;
};

// Pixels of a seeded noise, which no codec squeezes small.
PixelMemory NoiseMemory(int width, int height)
{
    PixelMemory memory;
    // Each row is width x 3 bytes rounded up to a multiple of 4. For example, width 5 gives 15
    // bytes, rounded to 16; width 300 gives 900, which needs no rounding.
    int stride = (width * 3 + 3) & ~3;
    memory.bytes.resize(size_t(stride) * height);
    // A linear congruential step from a fixed seed, so every run makes the same bytes. Each byte
    // takes bits 16 to 23 of the state.
    unsigned state = 12345;
    for (BYTE& b : memory.bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<BYTE>(state >> 16);
    }
    memory.scan0 = memory.bytes.data();
    memory.stride = stride;
    return memory;
}

// Mean of |decoded - expected| over the colour channels, alpha left out.
double MeanError(const vtest::DecodedPixels& image, PixelFormat format)
{
    // The sum runs over three channels of every pixel, so dividing by 3 x width x height gives the
    // mean error per channel on the 0 to 255 scale.
    double sum = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            Rgba want = ExpectedPixel(format, ReferencePixel(x, y, image.width, image.height));
            const uint8_t* got = image.At(x, y);
            sum += std::abs(got[0] - want.r) + std::abs(got[1] - want.g) + std::abs(got[2] - want.b);
        }
    }
    return sum / (3.0 * image.width * image.height);
}

class GdiplusSave : public GdiplusTest
{
protected:
    // The encoders are looked up by format name. A failed ASSERT here stops the test before any
    // case uses a missing encoder.
    void SetUp() override
    {
        GdiplusTest::SetUp();
        jpeg = vtest::EncoderClsid(u"JPEG");
        tiff = vtest::EncoderClsid(u"TIFF");
        png = vtest::EncoderClsid(u"PNG");
        ASSERT_NE(jpeg, GUID_NULL);
        ASSERT_NE(tiff, GUID_NULL);
        ASSERT_NE(png, GUID_NULL);
    }

    // The file Save writes into a fresh stream; the stream must be left
    // with the references it had and never be read or sought.
    std::vector<BYTE> SaveToMemory(Bitmap& bitmap, const CLSID& encoder, const EncoderParameters* parameters = nullptr)
    {
        MemoryStream stream;
        EXPECT_EQ(bitmap.Save(&stream, &encoder, parameters), Ok);
        // A count of 1 after Save means every AddRef it made was matched by a Release.
        EXPECT_EQ(stream.references, 1u);
        EXPECT_EQ(stream.reads + stream.seeks + stream.otherCalls, 0);
        return stream.bytes;
    }

    // The reference picture in `format` saved with the encoder, at the
    // resolution of a 288-dpi page that went through pixels per metre
    // (11338 x 0.0254) across and at 144.3 dpi down.
    std::vector<BYTE> SavePicture(PixelFormat format, int width, int height, const CLSID& encoder,
                                  const EncoderParameters* parameters = nullptr)
    {
        PixelMemory memory = MakeMemory(format, width, height, false, 8);
        Bitmap bitmap(width, height, memory.stride, format, memory.scan0);
        EXPECT_EQ(bitmap.SetResolution(287.9852f, 144.3f), Ok);
        return SaveToMemory(bitmap, encoder, parameters);
    }

    // These stay GUID_NULL until SetUp finds each encoder.
    CLSID jpeg = GUID_NULL;
    CLSID tiff = GUID_NULL;
    CLSID png = GUID_NULL;
};

// The size and channel count are asserted before any indexing; four channels are expected when the
// format has alpha. Mismatches are counted, but only the first three are reported, and then one
// final check fails.
void ExpectPixels(const vtest::DecodedPixels& image, PixelFormat format, int width, int height)
{
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    ASSERT_EQ(image.channels, IsAlphaPixelFormat(format) ? 4 : 3);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba want = ExpectedPixel(format, ReferencePixel(x, y, width, height));
            const uint8_t* got = image.At(x, y);
            // Premultiplied colours lose precision at partial alpha.
            int tolerance = format == PixelFormat32bppPARGB && want.a > 0 && want.a < 255 ? 2 : 0;
            bool same = std::abs(got[0] - want.r) <= tolerance && std::abs(got[1] - want.g) <= tolerance &&
                        std::abs(got[2] - want.b) <= tolerance && (image.channels == 3 || got[3] == want.a);
            if (!same && ++wrong <= 3) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): got " << int(got[0]) << " " << int(got[1]) << " "
                              << int(got[2]) << (image.channels == 4 ? " " + std::to_string(got[3]) : "")
                              << ", want " << want.r << " " << want.g << " " << want.b << " " << want.a;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace

TEST_F(GdiplusSave, TiffKeepsEveryPixelAndTheResolution)
{
    const int width = 29, height = 23;
    for (PixelFormat format : kFormats) {
        SCOPED_TRACE(FormatName(format));
        vtest::TiffFacts facts;
        std::string message;
        // The decoder's message says why reading failed.
        ASSERT_TRUE(vtest::ReadTiff(SavePicture(format, width, height, tiff), facts, message)) << message;
        EXPECT_EQ(facts.directories, 1);
        EXPECT_EQ(facts.bitsPerSample, 8);
        EXPECT_EQ(facts.photometric, 2) << "RGB";
        EXPECT_EQ(facts.compression, 5) << "LZW";
        EXPECT_EQ(facts.extraSamples, IsAlphaPixelFormat(format) ? std::vector<uint16_t>{2} : std::vector<uint16_t>{})
            << "unassociated alpha";
        EXPECT_EQ(facts.resolutionUnit, 2) << "inch";
        // The TIFF resolution keeps the dpi values as set, so the check needs no rounding.
        EXPECT_NEAR(facts.xResolution, 287.9852, 1e-3);
        EXPECT_NEAR(facts.yResolution, 144.3, 1e-3);
        ExpectPixels(facts.image, format, width, height);
    }
}

TEST_F(GdiplusSave, PngKeepsEveryPixelAndTheResolution)
{
    const int width = 29, height = 23;
    for (PixelFormat format : kFormats) {
        SCOPED_TRACE(FormatName(format));
        vtest::PngFacts facts;
        std::string message;
        ASSERT_TRUE(vtest::ReadPng(SavePicture(format, width, height, png), facts, message)) << message;
        EXPECT_EQ(facts.bitDepth, 8);
        EXPECT_EQ(facts.colorType, IsAlphaPixelFormat(format) ? 6 : 2) << "RGBA or RGB";
        ASSERT_TRUE(facts.hasPhys);
        EXPECT_EQ(facts.physUnit, 1) << "metre";
        EXPECT_EQ(facts.xPixelsPerUnit, 11338u);  // dpi / 0.0254, rounded
        // 144.3 / 0.0254 ≈ 5681.1, which rounds to 5681.
        EXPECT_EQ(facts.yPixelsPerUnit, 5681u);
        ExpectPixels(facts.image, format, width, height);
    }
}

TEST_F(GdiplusSave, JpegKeepsTheColoursWithinTheCodecsToleranceAndTheDensity)
{
    const int width = 48, height = 40;
    // One quality block of 95 is reused for every format.
    QualityParameter quality(95);
    for (PixelFormat format : kFormats) {
        SCOPED_TRACE(FormatName(format));
        vtest::JpegFacts facts;
        std::string message;
        ASSERT_TRUE(vtest::ReadJpeg(SavePicture(format, width, height, jpeg, &quality.block), facts, message))
            << message;
        EXPECT_TRUE(facts.jfif);
        EXPECT_EQ(facts.densityUnit, 1) << "dots per inch";
        // The density is stored in whole dots per inch: 287.9852 rounds to 288 and 144.3 to 144.
        EXPECT_EQ(facts.xDensity, 288) << "rounded";
        EXPECT_EQ(facts.yDensity, 144);
        EXPECT_FALSE(facts.progressive);
        ASSERT_EQ(facts.components, 3);
        EXPECT_EQ(facts.samplingH[0], 2) << "4:2:0";
        EXPECT_EQ(facts.samplingV[0], 2);
        // Each sampling factor is at least 1, so a sum of 4 means every chroma factor is 1, which
        // is half the luminance resolution in both directions.
        EXPECT_EQ(facts.samplingH[1] + facts.samplingV[1] + facts.samplingH[2] + facts.samplingV[2], 4);
        ASSERT_EQ(facts.image.width, width);
        ASSERT_EQ(facts.image.height, height);
        // The colour of every format, alpha dropped (a swapped channel or a
        // flipped picture errs by about 100); the premultiplied picture
        // alternates colour and black in its lower third, which 4:2:0
        // cannot follow as closely.
        EXPECT_LT(MeanError(facts.image, format), format == PixelFormat32bppPARGB ? 12.0 : 6.0);
    }
}

TEST_F(GdiplusSave, JpegQualityReachesTheEncoder)
{
    const int width = 64, height = 64;
    PixelMemory memory = MakeMemory(PixelFormat24bppRGB, width, height);
    Bitmap bitmap(width, height, memory.stride, PixelFormat24bppRGB, memory.scan0);
    size_t previousSize = 0;
    double previousError = 1e9;
    // The qualities rise, so each step must give a larger file and a smaller error. The starting
    // values of 0 and 1e9 let the first step pass.
    for (ULONG q : {5u, 25u, 50u, 75u, 95u, 100u}) {
        SCOPED_TRACE(testing::Message() << "quality " << q);
        QualityParameter quality(q);
        std::vector<BYTE> file = SaveToMemory(bitmap, jpeg, &quality.block);
        vtest::JpegFacts facts;
        std::string message;
        ASSERT_TRUE(vtest::ReadJpeg(file, facts, message)) << message;
        // The DC step of the luminance table scaled as the IJG quality
        // scale does it: 5000 / q below 50, else 200 - 2q percent of 16.
        int scale = q < 50 ? 5000 / int(q) : 200 - 2 * int(q);
        int dc = std::min(255, std::max(1, (16 * scale + 50) / 100));
        ASSERT_EQ(facts.luminanceTable.size(), 64u);
        EXPECT_EQ(facts.luminanceTable[0], dc);
        double error = MeanError(facts.image, PixelFormat24bppRGB);
        EXPECT_GT(file.size(), previousSize) << "a higher quality gives a larger file";
        EXPECT_LT(error, previousError) << "and a closer picture";
        previousSize = file.size();
        previousError = error;
    }
    QualityParameter seventyFive(75);
    // Saving without parameters must produce exactly the same bytes as an explicit quality of 75.
    EXPECT_EQ(SaveToMemory(bitmap, jpeg), SaveToMemory(bitmap, jpeg, &seventyFive.block)) << "75 is the default";
    QualityParameter zero(0);
    EXPECT_FALSE(SaveToMemory(bitmap, jpeg, &zero.block).empty()) << "0 is the lowest quality, not an error";
}

TEST_F(GdiplusSave, BottomUpMemoryGivesTheSameFileAsTopDown)
{
    const int width = 21, height = 17;
    for (PixelFormat format : {PixelFormat24bppRGB, PixelFormat32bppARGB, PixelFormat16bppRGB565}) {
        PixelMemory topDown = MakeMemory(format, width, height, false, 0);
        // The two memories differ only in the last two arguments of MakeMemory, and each encoder
        // must write byte-identical files from them.
        PixelMemory bottomUp = MakeMemory(format, width, height, true, 12);
        Bitmap first(width, height, topDown.stride, format, topDown.scan0);
        Bitmap second(width, height, bottomUp.stride, format, bottomUp.scan0);
        for (const CLSID* encoder : {&jpeg, &tiff, &png}) {
            // The encoder is labelled by its offset from jpeg in the member order.
            SCOPED_TRACE(testing::Message() << FormatName(format) << ", encoder " << (encoder - &jpeg));
            std::vector<BYTE> a = SaveToMemory(first, *encoder);
            ASSERT_FALSE(a.empty());
            EXPECT_TRUE(a == SaveToMemory(second, *encoder));
        }
    }
}

TEST_F(GdiplusSave, WritesSequentiallyFromTheStreamsPosition)
{
    PixelMemory memory = MakeMemory(PixelFormat32bppARGB, 20, 10);
    Bitmap bitmap(20, 10, memory.stride, PixelFormat32bppARGB, memory.scan0);
    const std::vector<BYTE> prefix = {'H', 'E', 'A', 'D'};
    for (const CLSID* encoder : {&jpeg, &tiff, &png}) {
        SCOPED_TRACE(testing::Message() << "encoder " << (encoder - &jpeg));
        MemoryStream stream;
        // The stream already holds four bytes, with its position at their end, so Save must append
        // after them without rewriting them.
        stream.bytes = prefix;
        stream.position = prefix.size();
        ASSERT_EQ(bitmap.Save(&stream, encoder), Ok);
        EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), stream.bytes.begin()));
        // What follows the prefix must equal what a fresh stream receives.
        EXPECT_EQ(stream.From(prefix.size()), SaveToMemory(bitmap, *encoder));
        EXPECT_EQ(stream.reads, 0);
        EXPECT_EQ(stream.seeks, 0);
        EXPECT_EQ(stream.otherCalls, 0);
        EXPECT_GE(stream.addRefs, 1) << "held for the call";
        EXPECT_EQ(stream.addRefs, stream.releases);
        EXPECT_EQ(stream.references, 1u);
    }
}

TEST_F(GdiplusSave, ReportsAStreamThatRefusesWrites)
{
    // Noise at quality 100 makes a JPEG larger than one output buffer, so
    // that failures in the middle of the compression are reached too.
    const int width = 300, height = 300;
    PixelMemory memory = NoiseMemory(width, height);
    Bitmap bitmap(width, height, memory.stride, PixelFormat24bppRGB, memory.scan0);
    QualityParameter best(100);
    // Writes fail once limit bytes are stored. A result of S_OK makes the stream report success
    // while storing less than it was given, which Save must still treat as failure.
    struct Case {
        const CLSID* encoder;
        size_t limit;
        HRESULT result;
    } cases[] = {
        {&jpeg, 0, STG_E_MEDIUMFULL},   {&jpeg, 1000, STG_E_MEDIUMFULL}, {&jpeg, 70000, STG_E_MEDIUMFULL},
        {&jpeg, 70000, S_OK},           {&tiff, 0, STG_E_MEDIUMFULL},    {&tiff, 500, S_OK},
        {&png, 0, STG_E_MEDIUMFULL},    {&png, 500, STG_E_MEDIUMFULL},   {&png, 30000, S_OK},
    };
    // The file must exceed twice the largest limit, so that a limit of 70000 falls in the middle
    // of compression.
    ASSERT_GT(SaveToMemory(bitmap, jpeg, &best.block).size(), 140000u);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "encoder " << (c.encoder - &jpeg) << ", limit " << c.limit
                                        << (c.result == S_OK ? ", short write" : ""));
        MemoryStream stream;
        stream.FailWritesAfter(c.limit, c.result);
        EXPECT_EQ(bitmap.Save(&stream, c.encoder, &best.block), Win32Error);
        // Nothing past the limit reaches the stream.
        EXPECT_LE(stream.bytes.size(), c.limit);
        EXPECT_EQ(stream.addRefs, stream.releases);
        EXPECT_EQ(stream.references, 1u);
    }
}

TEST_F(GdiplusSave, ACodecErrorBecomesAStatus)
{
    // JPEG frames are at most 65535 pixels wide: libjpeg stops in
    // jpeg_start_compress, before anything is written.
    const int width = 70000;
    // One row of 70000 grey pixels needs 210000 bytes, which is already a multiple of 4.
    std::vector<BYTE> pixels(size_t(width) * 3, 0x80);
    Bitmap bitmap(width, 1, (width * 3 + 3) & ~3, PixelFormat24bppRGB, pixels.data());
    ASSERT_EQ(bitmap.GetLastStatus(), Ok);
    MemoryStream stream;
    EXPECT_EQ(bitmap.Save(&stream, &jpeg), GenericError);
    // The failure comes before any write, and the references are still balanced.
    EXPECT_EQ(stream.writes, 0);
    EXPECT_EQ(stream.addRefs, stream.releases);
    EXPECT_EQ(stream.references, 1u);
    // The same picture is fine for PNG.
    vtest::PngFacts facts;
    std::string message;
    EXPECT_TRUE(vtest::ReadPng(SaveToMemory(bitmap, png), facts, message)) << message;
    EXPECT_EQ(facts.image.width, width);
}

TEST_F(GdiplusSave, RefusesBadRequestsWithoutTouchingTheStream)
{
    BYTE pixels[16 * 4] = {};
    // The 4 x 4 picture uses 32 bits per pixel, so a stride of 16 bytes.
    Bitmap bitmap(4, 4, 16, PixelFormat32bppRGB, pixels);
    const CLSID bmp = vtest::EncoderClsid(u"BMP");
    const CLSID gif = vtest::EncoderClsid(u"GIF");
    ULONG tooHigh = 101, fine = 50;
    // Each block breaks one rule on an otherwise valid quality of 50. otherCategory carries 101
    // under a category that JPEG does not read, so it passes.
    EncoderParameters shortType = {1, {{EncoderQuality, 1, EncoderParameterValueTypeShort, &fine}}};
    EncoderParameters twoValues = {1, {{EncoderQuality, 2, EncoderParameterValueTypeLong, &fine}}};
    EncoderParameters noValue = {1, {{EncoderQuality, 1, EncoderParameterValueTypeLong, nullptr}}};
    EncoderParameters high = {1, {{EncoderQuality, 1, EncoderParameterValueTypeLong, &tooHigh}}};
    EncoderParameters otherCategory = {1, {{EncoderCompression, 1, EncoderParameterValueTypeLong, &tooHigh}}};
    struct Case {
        const char* what;
        const CLSID* encoder;
        const EncoderParameters* parameters;
        Status expected;
    } cases[] = {
        {"no encoder", nullptr, nullptr, InvalidParameter},
        {"no such encoder", &GUID_NULL, nullptr, UnknownImageFormat},
        {"a format, not an encoder", &ImageFormatJPEG, nullptr, UnknownImageFormat},
        {"BMP", &bmp, nullptr, NotImplemented},
        {"GIF", &gif, nullptr, NotImplemented},
        {"quality of the wrong type", &jpeg, &shortType, InvalidParameter},
        {"two qualities", &jpeg, &twoValues, InvalidParameter},
        {"quality without a value", &jpeg, &noValue, InvalidParameter},
        {"quality above 100", &jpeg, &high, InvalidParameter},
        {"a category JPEG ignores", &jpeg, &otherCategory, Ok},
        {"quality, which TIFF ignores", &tiff, &high, Ok},
        {"quality, which PNG ignores", &png, &noValue, Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream stream;
        EXPECT_EQ(bitmap.Save(&stream, c.encoder, c.parameters), c.expected);
        EXPECT_EQ(stream.references, 1u);
        EXPECT_EQ(stream.addRefs, stream.releases);
        // Only refused requests must leave the stream unwritten; accepted ones write their file.
        if (c.expected != Ok) {
            EXPECT_EQ(stream.writes, 0);
        }
    }
    // A null stream is refused.
    EXPECT_EQ(bitmap.Save(static_cast<IStream*>(nullptr), &jpeg), InvalidParameter);
    MemoryStream stream;
    // A null image is refused through the flat API before the stream is touched, not even by
    // AddRef.
    EXPECT_EQ(DllExports::GdipSaveImageToStream(nullptr, &stream, &jpeg, nullptr), InvalidParameter);
    EXPECT_EQ(stream.writes + stream.addRefs, 0);
}

TEST_F(GdiplusSave, ABitmapOfItsOwnStartsTransparentBlack)
{
    // A bitmap made without memory is 32bpp ARGB. The PNG must therefore decode to 5 x 4 pixels of
    // four zero bytes each, 80 bytes in all.
    Bitmap bitmap(5, 4);
    ASSERT_EQ(bitmap.GetPixelFormat(), PixelFormat32bppARGB);
    vtest::PngFacts facts;
    std::string message;
    ASSERT_TRUE(vtest::ReadPng(SaveToMemory(bitmap, png), facts, message)) << message;
    ASSERT_EQ(facts.image.pixels.size(), 5u * 4u * 4u);
    EXPECT_TRUE(std::all_of(facts.image.pixels.begin(), facts.image.pixels.end(), [](uint8_t v) { return v == 0; }));
}
