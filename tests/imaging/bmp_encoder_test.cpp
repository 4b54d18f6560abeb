// The BMP and DIB writers: exact bytes of small files, alpha over the
// background, every pixel format read back by ImageMagick's BMP reader, both row
// orders giving one file, and the results of failed writes, cancelled
// progress, bad settings and images without pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/LNullProgress.h"
#include "foundation/LStreamInstance.h"
#include "foundation/LUserSettings.h"
#include "imaging/LBmpEncoder.h"
#include "imaging/LDibEncoder.h"
#include "imaging/LJpegSettings.h"
#include "imaging/LPixelIterator.h"
#include "imaging_support.h"
#include "winplat/testing.h"

namespace {

// Writes the image as a BMP file C:\<name> with the settings; the result.
LResult WriteBmp(const LImage& image, const LBmpSettings& settings, const char16_t* path, LProgress& progress)
{
    LFileStreamInstance stream;
    EXPECT_TRUE(stream.GetFile().Create(path, 3000));
    LBmpSaveData data;
    data.image = &image;
    data.settings = &settings;
    data.stream = &stream;
    LResult result = LResult::kDone;
    // The encoder reports through result, so it starts at kDone and any other code comes from the
    // encoder.
    EncodeBmpImage(result, progress, data);
    return result;
}

// Default settings write 24 bits over a white background.
std::vector<uint8_t> BmpBytes(const LImage& image, const LBmpSettings& settings = LBmpSettings())
{
    LNullProgress progress;
    EXPECT_EQ(WriteBmp(image, settings, u"C:\\out.bmp", progress), LResult::kDone);
    return imagetest::ReadFileBytes(u"C:\\out.bmp");
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    // A little-endian read of a header field.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

// The pixel formats the independent reader test and the row-order test cover.
const LPixelFormat kReadable[] = {LPixelFormat::Bgra32, LPixelFormat::Bgr24,  LPixelFormat::Rgb565,
                                  LPixelFormat::Argb1555, LPixelFormat::Rgb555, LPixelFormat::Rgba32,
                                  LPixelFormat::Channel8};

// Blends one channel with >> 8 rather than / 255: Over(255, 128, 255) = (32640 + 32385) >> 8 =
// 254.
uint8_t Over(uint8_t c, uint8_t a, uint8_t background) { return uint8_t((c * a + background * (255 - a)) >> 8); }

}  // namespace

TEST(BmpEncoder, WritesA1x1WhitePixelIn58Bytes)
{
    // The last argument, false here, asks for top-down rows; true gives bottom-up.
    LImage image(LImageFormat(LPixelFormat::Bgr24, 1, 1, false));
    image.Fill(LPixelColour(255, 255, 255));
    // 58 = 14 + 40 + 4: one 3-byte pixel padded to 4.
    const std::vector<uint8_t> expected = {
        'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
        40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,  // size, 1 x 1, 24-bit, 4 bytes
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // resolution, colours
        0xFF, 0xFF, 0xFF, 0x00,                          // the pixel, padded
    };
    EXPECT_EQ(BmpBytes(image), expected);
}

TEST(BmpEncoder, BlendsAlphaOverTheBackground)
{
    // settingsFormat 0 writes 24 bits blended over the background; 1 writes 32 bits.
    const struct {
        LPixelColour pixel;
        LPixelColour background;
        // Alpha 0 still gives 254, since 255 * 255 >> 8 = 254. Alpha 255 is stored as is, because
        // blending would turn 30 into 29.
        int settingsFormat;
        std::vector<uint8_t> stored;  // blue, green, red (, alpha)
    } cases[] = {
        {LPixelColour(255, 0, 0, 128), LPixelColour(255, 255, 255), 0, {126, 126, 254}},
        {LPixelColour(10, 200, 30, 0), LPixelColour(255, 255, 255), 0, {254, 254, 254}},
        {LPixelColour(10, 200, 30, 255), LPixelColour(255, 255, 255), 0, {30, 200, 10}},
        {LPixelColour(200, 100, 50, 64), LPixelColour(0, 0, 255), 0,
         {Over(50, 64, 255), Over(100, 64, 0), Over(200, 64, 0)}},
        {LPixelColour(255, 0, 0, 128), LPixelColour(255, 255, 255), 1, {0, 0, 255, 255}},  // 32-bit: opaque
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixel.alpha) + " as " + std::to_string(c.settingsFormat));
        // An Rgba32 image with bottom-up rows, so its bytes are reordered on the way out.
        LImage image(LImageFormat(LPixelFormat::Rgba32, 1, 1, true));
        image.Fill(c.pixel);
        LBmpSettings settings;
        settings.SetPixelFormat(c.settingsFormat);
        settings.SetBackgroundColour(c.background);
        std::vector<uint8_t> file = BmpBytes(image, settings);
        ASSERT_EQ(file.size(), 58u);
        // The pixel bytes start right after the 54 header bytes.
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.begin() + 54 + c.stored.size()), c.stored);
    }
    // A Bgra32 image written as 32 bits keeps its alpha and its resolution.
    LImage keep(LImageFormat(LPixelFormat::Bgra32, 1, 1, false));
    keep.Fill(LPixelColour(1, 2, 3, 4));
    keep.SetResolution(11811, 5906);
    LBmpSettings thirtyTwo;
    thirtyTwo.SetPixelFormat(1);
    std::vector<uint8_t> file = BmpBytes(keep, thirtyTwo);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.end()), (std::vector<uint8_t>{3, 2, 1, 4}));
    // Offsets 38 and 42 are the horizontal and vertical pixels per metre.
    EXPECT_EQ(U32(file, 38), 11811u);
    EXPECT_EQ(U32(file, 42), 5906u);
}

TEST(BmpEncoder, EveryFormatReadsBackThroughAnIndependentReader)
{
    const int width = 13, height = 6;
    for (LPixelFormat format : kReadable) {
        for (int settingsFormat : {0, 1}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(format)) + " as " + std::to_string(settingsFormat));
            // Only the Rgb565 images are made bottom-up here.
            LImage image(LImageFormat(format, width, height, format == LPixelFormat::Rgb565));
            imagetest::PaintTestPicture(image);
            LBmpSettings settings;
            settings.SetPixelFormat(settingsFormat);
            std::vector<uint8_t> file = BmpBytes(image, settings);
            // 24 bits: 13 * 3 = 39, padded to 40. 32 bits: 13 * 4 = 52.
            const uint32_t rowBytes = settingsFormat == 0 ? (width * 3 + 3) & ~3u : width * 4;
            EXPECT_EQ(U32(file, 2), file.size());
            EXPECT_EQ(U32(file, 10), 54u);
            EXPECT_EQ(U32(file, 34), rowBytes * height) << "biSizeImage";
            EXPECT_EQ(file.size(), 54 + rowBytes * height);
            vtest::DecodedPixels decoded;
            std::string message;
            // The reader's bytes are compared below as red, green, blue.
            ASSERT_TRUE(imagetest::ReadBmp(imagetest::HostPathOnC("out.bmp"), decoded, message)) << message;
            ASSERT_EQ(decoded.width, width);
            ASSERT_EQ(decoded.height, height);
            LPixelIterator it(image, LImageOrientation::Normal);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x, it.Next()) {
                    LPixelColour c = it.Read();
                    // 24 bits blend over white; an image already 32-bit keeps
                    // its colours (the reader shows no alpha).
                    bool blended = settingsFormat == 0 && c.alpha != 255;
                    const uint8_t* got = decoded.At(x, y);
                    ASSERT_EQ(got[0], blended ? Over(c.red, c.alpha, 255) : c.red) << x << ", " << y;
                    ASSERT_EQ(got[1], blended ? Over(c.green, c.alpha, 255) : c.green) << x << ", " << y;
                    ASSERT_EQ(got[2], blended ? Over(c.blue, c.alpha, 255) : c.blue) << x << ", " << y;
                }
            }
        }
    }
}

TEST(BmpEncoder, TopDownAndBottomUpSourcesGiveTheSameFile)
{
    for (LPixelFormat format : kReadable) {
        SCOPED_TRACE(static_cast<int>(format));
        LImage topDown(LImageFormat(format, 9, 7, false));
        LImage bottomUp(LImageFormat(format, 9, 7, true));
        imagetest::PaintTestPicture(topDown);
        imagetest::PaintTestPicture(bottomUp);
        // The encoder writes rows in one order whichever order the source holds, so both files
        // must match byte for byte.
        EXPECT_EQ(BmpBytes(topDown), BmpBytes(bottomUp));
    }
}

TEST(BmpEncoder, ReportsFailuresCancellationAndProgress)
{
    LImage image(LImageFormat(LPixelFormat::Bgr24, 3, 10, false));
    image.Fill(LPixelColour(1, 2, 3));
    LBmpSettings settings;

    // Progress: the status text, then the rows from 0.2 to 1.0.
    imagetest::RecordingProgress progress;
    ASSERT_EQ(WriteBmp(image, settings, u"C:\\a.bmp", progress), LResult::kDone);
    EXPECT_EQ(progress.statusTexts,
              (std::vector<std::u16string>{u"Encoding BMP image@0", u"Encoding DIB image@0"}));
    ASSERT_EQ(progress.fractions.size(), 10u);
    // Ten rows share 0.2 to 1.0, 0.08 each, so the first is 0.28.
    EXPECT_DOUBLE_EQ(progress.fractions.front(), 0.2 + 0.8 / 10);
    EXPECT_DOUBLE_EQ(progress.fractions.back(), 1.0);
    // 3 pixels of 3 bytes is 9, padded to 12.
    EXPECT_EQ(imagetest::ReadFileBytes(u"C:\\a.bmp").size(), 54u + 12 * 10) << "biSizeImage 12 x height";

    const struct {
        const char* what;
        // writeLimit of 0 means no limit; cancelAfter of -1 means never cancel.
        uint64_t writeLimit;  // bytes the disk takes; 0 for no limit
        int cancelAfter;
        int settingsFormat;
        bool withPixels;
        LResult expected;
        size_t fileSize;
    } cases[] = {
        {"disk full in the file header", 6, -1, 0, true, LResult::kFailed, 6},
        {"disk full in the info header", 30, -1, 0, true, LResult::kFailed, 30},
        {"disk full part-way through the rows", 54 + 12 * 4 + 5, -1, 0, true, LResult::kFailed, 54 + 12 * 4 + 5},
        {"cancelled after the third row", 0, 2, 0, true, LResult::kCancelled, 54 + 12 * 3},
        {"a settings format read as 5", 0, -1, 5, true, LResult::kFailed, 14},
        {"an image without pixels", 0, -1, 0, false, LResult::kFailed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LBmpSettings bad;
        // SetPixelFormat ignores values other than 0 and 1, so 5 can only arrive through the user
        // settings.
        if (c.settingsFormat == 5) {
            LUserSettings::WriteInt(u"Images", u"BMPPixelFormat", 5);
            bad.Load(u"Images");
            ASSERT_EQ(bad.GetPixelFormat(), 5);
        }
        if (c.writeLimit)
            winplat::test::FailFileWritesAfter(c.writeLimit);
        imagetest::RecordingProgress cancelling(c.cancelAfter);
        LImage empty;
        LResult result = WriteBmp(c.withPixels ? image : empty, bad, u"C:\\b.bmp", cancelling);
        // Cleared straight after the write, so later rows and tests write freely.
        winplat::test::ClearFileFaults();
        EXPECT_EQ(result, c.expected);
        // A failed write keeps what had been written: the 14-byte file header for format 5,
        // nothing for an empty image.
        EXPECT_EQ(imagetest::ReadFileBytes(u"C:\\b.bmp").size(), c.fileSize);
    }
}

TEST(BmpEncoder, DibWriterTakesOnly24And32BitOutput)
{
    LImage image(LImageFormat(LPixelFormat::Bgra32, 3, 2, false));
    imagetest::PaintTestPicture(image);
    for (LPixelFormat output : {LPixelFormat::Bgr24, LPixelFormat::Bgra32, LPixelFormat::Rgb565,
                                LPixelFormat::Channel8}) {
        SCOPED_TRACE(static_cast<int>(output));
        LFileStreamInstance stream;
        ASSERT_TRUE(stream.GetFile().Create(u"C:\\c.dib", 3000));
        LDibSaveData data;
        data.image = &image;
        data.format = output;
        data.stream = &stream;
        // 7 is put in to show the writer resets it: a successful write reports 0 colour table
        // entries.
        data.colourTableEntries = 7;
        LNullProgress progress;
        LResult result = LResult::kDone;
        EncodeDibImage(result, progress, data);
        const bool accepted = output == LPixelFormat::Bgr24 || output == LPixelFormat::Bgra32;
        EXPECT_EQ(result, accepted ? LResult::kDone : LResult::kFailed);
        // Closed before the file is read back.
        stream.GetFile().Close();
        std::vector<uint8_t> file = imagetest::ReadFileBytes(u"C:\\c.dib");
        if (!accepted) {
            EXPECT_TRUE(file.empty());
            continue;
        }
        EXPECT_EQ(data.colourTableEntries, 0);
        const size_t rowBytes = 12;  // 9 bytes padded, or 3 x 4
        // A DIB has no 14-byte file header, so biSizeImage sits at offset 20.
        ASSERT_EQ(file.size(), 40 + 2 * rowBytes);
        EXPECT_EQ(U32(file, 20), 2 * rowBytes);
        // Bottom row first.
        LPixelColour bottomLeft = LPixelIterator(image, 0, 1, 1, 1, LImageOrientation::Normal).Read();
        EXPECT_EQ(file[40], bottomLeft.blue);
        EXPECT_EQ(file[42], bottomLeft.red);
        if (output == LPixelFormat::Bgr24) {
            // Bytes 49 to 51 are the 24-bit first row's padding: 40 + 9 = 49.
            EXPECT_EQ(std::vector<uint8_t>(file.begin() + 49, file.begin() + 52), (std::vector<uint8_t>{0, 0, 0}));
        } else {
            EXPECT_EQ(file[43], bottomLeft.alpha);
        }
    }
}

TEST(BmpEncoder, EncoderSettingsKeepTheirRangesInTheUserSettings)
{
    const struct {
        int32_t quality;
        int32_t kept;
    } qualities[] = {{60, 60}, {0, 0}, {100, 100}, {101, 100}, {-1, 100}};
    for (const auto& q : qualities) {
        LJpegSettings settings;
        settings.SetQuality(q.quality);
        EXPECT_EQ(settings.GetQuality(), q.kept) << q.quality;
        LUserSettings::WriteInt(u"Images", u"JPEGQuality", q.quality);
        LJpegSettings loaded;
        // Set to 7 first, so the loaded quality must come from the user settings.
        loaded.SetQuality(7);
        loaded.Load(u"Images");
        EXPECT_EQ(loaded.GetQuality(), q.kept) << q.quality;
    }
    LJpegSettings saved;
    saved.SetQuality(35);
    saved.Save(u"Images");
    // A default of -5 would show if nothing had been written.
    EXPECT_EQ(LUserSettings::ReadInt(u"Images", u"JPEGQuality", -5), 35);
    LJpegSettings missing;
    missing.Load(u"Elsewhere");
    // A section with no stored quality gives 100.
    EXPECT_EQ(missing.GetQuality(), 100);

    LBmpSettings bmp;
    bmp.SetPixelFormat(1);
    bmp.SetPixelFormat(2);  // ignored
    EXPECT_EQ(bmp.GetPixelFormat(), 1);
    bmp.Save(u"Images");
    LBmpSettings loaded;
    loaded.Load(u"Images");
    EXPECT_EQ(loaded.GetPixelFormat(), 1);
    // The background is opaque white unless it has been set.
    EXPECT_EQ(loaded.GetBackgroundColour(), LPixelColour(255, 255, 255, 255));
}
