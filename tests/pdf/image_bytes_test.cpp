// The bytes of whole files with images, pinned: bitmaps of every layout
// DrawBitmap copies (rows either way up, padded strides, alpha, formats read
// pixel by pixel), one whose deflated pixels run past a megabyte, and a page
// of many JPEG and RGB images, whose resource dictionary lists every name in
// its order, and JPEG placements of every size and place, each deflated on
// its own. A faster copy or deflate must give these files byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "imaging/LImage.h"
#include "pdf/PdfWriter.h"
#include "pdf_support.h"

namespace {

using pdftest::OutputFile;
using pdftest::Fnv1a;
using pdftest::ReadHostFile;

// Every byte of the image's block, the stride's padding too: smooth bands
// with noise where `noise` says, so that rows differ and deflate has work.
void Fill(LImage& image, bool noise)
{
    std::mt19937 random(5);
    unsigned char* p = image.GetPixels();
    const uint64_t size = image.GetFormat().GetByteSize();
    for (uint64_t i = 0; p && i < size; ++i)
        p[i] = noise ? static_cast<unsigned char>(random()) : static_cast<unsigned char>((i / 7) * 13 + (i % 5));
}

std::string WriteBitmapFile(const LImage& image, const char* name)
{
    OutputFile out = pdftest::MakeOutputFile(name);
    {
        PdfWriter document(out.windowsPath.c_str(), 1);
        document.BeginPage();
        document.DrawBitmap(image, 12.25f, 30, 0, 0);
        document.DrawImage(image, 100, 200, 300, 150);
        document.EndPage();
    }
    return ReadHostFile(out.hostPath);
}

TEST(ImageBytes, BitmapsOfEveryLayoutGiveThePinnedFiles)
{
    pdftest::RegisterHostZlib();
    const struct {
        const char* name;
        LPixelFormat format;
        int32_t width, height;
        bool bottomUp, noise;
        uint64_t hash;
    } cases[] = {
        {"bgr24 top-down, padded rows", LPixelFormat::Bgr24, 37, 23, false, false, 0x15f1103b5c117dd7ull},
        {"bgr24 bottom-up, padded rows", LPixelFormat::Bgr24, 37, 23, true, false, 0x19bbff0e121f3c87ull},
        {"bgr24 bottom-up, whole rows", LPixelFormat::Bgr24, 64, 9, true, true, 0x27c007d3ea5a739full},
        {"bgra32 top-down", LPixelFormat::Bgra32, 19, 11, false, true, 0x2db62c8249843736ull},
        {"bgra32 bottom-up", LPixelFormat::Bgra32, 19, 11, true, false, 0xb7d1c83fa1803e4eull},
        {"rgb565 bottom-up", LPixelFormat::Rgb565, 21, 13, true, true, 0x7ff6d66c6b6d1e7eull},
        {"rgba32 top-down", LPixelFormat::Rgba32, 5, 3, false, true, 0x85643553d974a1c7ull},
        {"channel8 bottom-up", LPixelFormat::Channel8, 33, 7, true, false, 0x8b76cc1877c754c4ull},
        // Noise: the deflated pixels outgrow a megabyte.
        {"bgr24 noise past a megabyte", LPixelFormat::Bgr24, 701, 599, true, true, 0xbd17d26791a3fd40ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LImage image(LImageFormat(c.format, c.width, c.height, c.bottomUp));
        ASSERT_TRUE(image.IsValid());
        Fill(image, c.noise);
        const std::string file = WriteBitmapFile(image, "bitmap-bytes.pdf");
        ASSERT_FALSE(file.empty());
        if (pdftest::ZlibMakesPinnedBytes())
            EXPECT_EQ(Fnv1a(file), c.hash) << std::hex << Fnv1a(file);
    }
}

TEST(ImageBytes, APageOfManyImagesGivesThePinnedFile)
{
    pdftest::RegisterHostZlib();
    std::vector<uint8_t> rgb(6 * 4 * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t(i * 11);
    // The smallest baseline JPEG frame the scanner reads: SOI, SOF0, EOI.
    const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x04, 0x00, 0x06, 0x03, 0x01,
                            0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
    OutputFile out = pdftest::MakeOutputFile("many-images.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 1);
        for (int page = 0; page < 2; ++page) {
            document.BeginPage();
            for (int i = 0; i < 300; ++i) {
                if (i % 3 == 0)
                    document.DrawRgbPixels(rgb.data(), i, 2 * i, 6, 4, 12, 8, rgb.size());
                else
                    document.DrawJpegBytes(jpeg, sizeof jpeg, i, 3 * i, 6, 4);
            }
            document.EndPage();
        }
    }
    const std::string file = ReadHostFile(out.hostPath);
    EXPECT_NE(file.find("/XObject << /IMG_000600 "), std::string::npos);
    if (pdftest::ZlibMakesPinnedBytes())
        EXPECT_EQ(Fnv1a(file), 0xd64b6743d22b6ae0ull) << std::hex << Fnv1a(file);
}

TEST(ImageBytes, JpegPlacementsOfEverySizeGiveThePinnedFile)
{
    pdftest::RegisterHostZlib();
    // The smallest baseline frames the scanner reads, in colour and in gray.
    const uint8_t colour[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x04, 0x00, 0x06, 0x03, 0x01,
                              0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
    const uint8_t gray[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x01, 0x2C, 0x00,
                            0xC8, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xD9};
    OutputFile out = pdftest::MakeOutputFile("jpeg-placements.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 1);
        uint32_t seed = 30;
        auto next = [&seed](int32_t range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
        };
        for (int page = 0; page < 2; ++page) {
            document.BeginPage();
            for (int i = 0; i < 400; ++i) {
                // Sizes from none (the pixel size) to large, places off the
                // page on every side, numbers of one to seven digits.
                const int32_t scale = i % 4 == 0 ? 1 : i % 4 == 1 ? 10 : i % 4 == 2 ? 1000 : 100000;
                const int32_t x = next(2 * scale + 1) - scale;
                const int32_t y = next(2 * scale + 1) - scale / 2;
                const int32_t width = i % 9 == 0 ? 0 : next(scale + 1);
                const int32_t height = i % 11 == 0 ? 0 : next(scale + 1);
                if (i % 5 == 0)
                    document.DrawJpegBytes(gray, sizeof gray, x, y, width, height);
                else
                    document.DrawJpegBytes(colour, sizeof colour, x, y, width, height);
            }
            document.EndPage();
        }
    }
    // The frames carry no scan for a reader to decode: the file's structure
    // is checked here, the placements below.
    pdftest::ExpectXrefPointsAtObjects(out.hostPath);
    const std::string file = ReadHostFile(out.hostPath);
    // Every placement piece is zlib's own level-9 deflate of its bytes.
    int placements = 0;
    for (int number = 1; number < 2000; ++number) {
        const std::string object = pdftest::ObjectText(file, number);
        if (object.find("/FlateDecode") == std::string::npos)
            continue;
        SCOPED_TRACE(number);
        const std::string packed = pdftest::StreamData(file, number);
        std::string piece;
        ASSERT_TRUE(pdftest::Inflate(packed, &piece));
        EXPECT_TRUE(packed == pdftest::DeflatedByZlib(piece)) << piece;
        EXPECT_NE(piece.find(" Do\r\nQ\r\n"), std::string::npos) << piece;
        ++placements;
    }
    EXPECT_EQ(placements, 800);
    if (pdftest::ZlibMakesPinnedBytes()) {
        EXPECT_EQ(file.size(), 314201u);
        EXPECT_EQ(Fnv1a(file), 0x480e843211794bfeull) << std::hex << Fnv1a(file);
    }
}

}  // namespace
