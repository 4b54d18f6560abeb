// The DIB decoder: every BMP layout (files under bmp/, made by ImageMagick
// and by scripts/make-bmp-fixtures.py) decoded to the pixels ImageMagick
// reads from the same file; the run-length rules, masks, alpha rule and
// every refusal on small hand-made DIBs; and the faults once found: short
// pixel data, masks after a 40-byte header, 3-byte core colour entries,
// impossible sizes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/LMemoryReadStream.h"
#include "foundation/LNullProgress.h"
#include "imaging/LDibDecoder.h"
#include "imaging_support.h"
#include "tests/support/child_process.h"

namespace {

// A missing file yields an empty vector, which the ASSERT_GT on the file size then reports.
std::vector<uint8_t> FixtureBytes(const std::string& name)
{
    std::ifstream file(std::string(VELLUM_SOURCE_DIR) + "/tests/imaging/bmp/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Starts as failed with bitCount 0; Decode overwrites both fields.
struct Decoded {
    LResult result = LResult::kFailed;
    int32_t bitCount = 0;
    LImage image;
};

// Decodes a DIB (no file header) with pixelOffset.
void Decode(const std::vector<uint8_t>& dib, Decoded& out, uint64_t pixelOffset = 0, LProgress* progress = nullptr)
{
    LMemoryReadStream stream;
    // The stream reads `dib` in place, so `dib` must outlive the decode.
    stream.GetReader().Attach(dib.data(), dib.size());
    LDibLoadData data(&stream, &out.image);
    // Callers here pass 0 when the rows follow the header and colour table directly, and otherwise
    // an offset from the start of the DIB, such as 42.
    data.pixelOffset = pixelOffset;
    LNullProgress none;
    // DecodeDibImage reports through this reference, and its value is then copied to out.result.
    LResult result = LResult::kDone;
    DecodeDibImage(result, progress ? *progress : none, data);
    out.result = result;
    // bitCount comes from the load data after decoding; the refusals below expect it to stay 0.
    out.bitCount = data.bitCount;
}

// The pixel at picture (x, y) of a decoded image.
LPixelColour ColourAt(const LImage& image, int x, int y)
{
    // A 1-by-1 region at (x, y) read in Normal orientation: the pixel in picture coordinates, top
    // row first.
    LPixelIterator it(image, x, y, 1, 1, LImageOrientation::Normal);
    return it.Read();
}

// Little-endian field writers for hand-made DIBs.
void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    // 0x1234 becomes bytes 0x34, 0x12.
    b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    // Low half first: 0x12345678 becomes bytes 78 56 34 12.
    Put16(b, v & 0xFFFF), Put16(b, v >> 16);
}

// A BITMAPINFOHEADER-family header of `size` bytes; masks inside from 52.
std::vector<uint8_t> Header(int32_t width, int32_t height, uint16_t bits, uint32_t compression = BI_RGB,
                            uint32_t clrUsed = 0, uint32_t size = 40, std::vector<uint32_t> masks = {})
{
    // The fixed fields fill 40 bytes. Masks go at byte 40 onward only while the header is shorter
    // than `size`, so a 40-byte header holds none, a 52-byte header three and a 56-byte header
    // four. Zeros pad up to `size`. A smaller `size` such as 30 still gives 40 bytes, with 30 in
    // the first field.
    std::vector<uint8_t> b;
    Put32(b, size), Put32(b, uint32_t(width)), Put32(b, uint32_t(height));
    Put16(b, 1), Put16(b, bits), Put32(b, compression), Put32(b, 0);
    Put32(b, 2835), Put32(b, 2835), Put32(b, clrUsed), Put32(b, 0);
    for (size_t i = 0; i < masks.size() && b.size() < size; ++i)
        Put32(b, masks[i]);
    b.resize(size > b.size() ? size : b.size(), 0);
    return b;
}

// A colour table of n entries: entry i is (red i, green 100 + i, blue 200 - i).
std::vector<uint8_t> Table(int n, int entrySize = 4)
{
    // Entries are stored blue, green, red, plus a zero reserved byte when 4 bytes each. Core
    // headers use 3-byte entries. For i above 255 the bytes wrap.
    std::vector<uint8_t> b;
    for (int i = 0; i < n; ++i) {
        b.push_back(uint8_t(200 - i)), b.push_back(uint8_t(100 + i)), b.push_back(uint8_t(i));
        if (entrySize == 4)
            b.push_back(0);
    }
    return b;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The colour of Table's entry i, given as red, green, blue.
LPixelColour TableColour(int i) { return LPixelColour(uint8_t(i), uint8_t(100 + i), uint8_t(200 - i)); }

}  // namespace

// ---- Real BMP files against ImageMagick ------------------------------------

TEST(DibDecoder, DecodesEveryBmpLayoutAsImageMagickReadsIt)
{
    const struct {
        const char* file;
        int32_t bitCount;
    } cases[] = {
        {"im_24_9x6.bmp", 24},         {"im_pal4_7x5.bmp", 4},
        {"im_pal1_6x3.bmp", 1},        {"im_565_8x3.bmp", 16},       {"im_v5_32_alpha_5x4.bmp", 32},
        {"im_v5_32_gradient_alpha_5x4.bmp", 32},                     {"pal1_full_13x5.bmp", 1},
        {"pal4_full_7x5.bmp", 4},      {"pal4_short5_9x3.bmp", 4},   {"pal8_full_5x4.bmp", 8},
        {"pal8_short20_7x3.bmp", 8},   {"rle8_9x4.bmp", 8},          {"rle4_11x3.bmp", 4},
        {"rgb555_7x3.bmp", 16},        {"rgb565_fields40_7x3.bmp", 16}, {"rgb565_v5_5x2.bmp", 16},
        {"rgb24_bottomup_5x3.bmp", 24}, {"rgb24_topdown_5x3.bmp", 24}, {"rgb32_noalpha_4x3.bmp", 32},
        {"rgb32_alpha_4x3.bmp", 32},   {"core_pal8_6x2.bmp", 8},     {"core_24_3x2.bmp", 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> file = FixtureBytes(c.file);
        // The file header ends at byte 14; bytes 10 to 13 hold the offset of the pixels from the
        // start of the file.
        ASSERT_GT(file.size(), 26u);
        // The DIB handed to the decoder starts after the 14-byte file header, so the offset is
        // reduced by 14.
        const uint32_t offBits = file[10] | (file[11] << 8) | (file[12] << 16) | (uint32_t(file[13]) << 24);
        const std::vector<uint8_t> dib(file.begin() + 14, file.end());
        Decoded d;
        Decode(dib, d, offBits - 14);
        ASSERT_EQ(d.result, LResult::kDone);
        EXPECT_EQ(d.bitCount, c.bitCount);

        int status = -1;
        const std::string path = std::string(VELLUM_SOURCE_DIR) + "/tests/imaging/bmp/" + c.file;
        // ImageMagick writes raw 8-bit RGBA, top row first, with stderr discarded; a nonzero
        // status fails the case.
        const std::string rgba = vtest::RunCommand("/usr/bin/convert 'bmp:" + path + "' -depth 8 rgba:- 2>/dev/null",
                                                   &status);
        ASSERT_EQ(status, 0);
        const LImageFormat& f = d.image.GetFormat();
        ASSERT_EQ(rgba.size(), size_t(f.width) * f.height * 4);
        // Alpha is compared only for 32-bit images.
        const bool alpha = c.bitCount == 32;
        // 5- and 6-bit channels scale to 0..255 rounded to nearest, where
        // ImageMagick repeats the high bits: they may differ by 1.
        const int tolerance = c.bitCount == 16 ? 1 : 0;
        auto differs = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
        // Every mismatch is counted, but only the first three are printed.
        int mismatches = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const LPixelColour p = ColourAt(d.image, x, y);
                const uint8_t* m = reinterpret_cast<const uint8_t*>(rgba.data()) + (size_t(y) * f.width + x) * 4;
                if (differs(p.red, m[0]) || differs(p.green, m[1]) || differs(p.blue, m[2]) || (alpha && p.alpha != m[3]))
                    if (++mismatches < 4)
                        ADD_FAILURE() << "pixel " << x << "," << y << " ours " << int(p.red) << "," << int(p.green)
                                      << "," << int(p.blue) << "," << int(p.alpha) << " ImageMagick " << int(m[0])
                                      << "," << int(m[1]) << "," << int(m[2]) << "," << int(m[3]);
            }
        EXPECT_EQ(mismatches, 0);
    }
}

// What the decoder refuses of real files: a delta escape, top-down run
// lengths, and ImageMagick's RLE8, which codes each line's padding as pixels
// past the width (every pixel must lie inside its line).
TEST(DibDecoder, RefusesDeltasTopDownRunLengthsAndPixelsPastTheLine)
{
    // The whole file after its file header, decoded with pixel offset 0; each one must fail.
    for (const char* name : {"refused_rle8_delta.bmp", "refused_rle8_topdown.bmp", "im_rle8_11x4.bmp"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> file = FixtureBytes(name);
        Decoded d;
        Decode(std::vector<uint8_t>(file.begin() + 14, file.end()), d);
        EXPECT_EQ(d.result, LResult::kFailed);
        EXPECT_EQ(d.bitCount, 0);
    }
}

// ---- Hand-made DIBs: the rules and refusals ---------------------------------

TEST(DibDecoder, DecodesTheEdgeCasesOfEachLayout)
{
    // A run of 2 of index 5 ends its line with the escape 0 0, then a run of 2 of index 7 ends its
    // line, then 0 1 ends the bitmap. Rows run bottom up, so picture row 1 is colour 5 and row 0
    // is colour 7.
    const std::vector<uint8_t> rle2x2 = {2, 5, 0, 0, 2, 7, 0, 0, 0, 1};
    // The RLE4 runs unpack nibbles high first: 0x12, 0x30 gives indices 1, 2, 3, and an encoded 3,
    // 0x61 gives 6, 1, 6. Absolute runs are padded to an even byte count: 3 pixels in 2 bytes need
    // none, 5 pixels in 3 bytes need one. In 555, 0x4000 has red 16, which gives 16 × 255 / 31 ≈
    // 131.6, rounded to 132.
    const struct {
        const char* name;
        std::vector<uint8_t> dib;
        // The expected GetCode(); the pixel is checked only for cases that expect 0 and decoded to
        // kDone.
        int result;
        int x, y;  // a pixel to check when done
        // The short rows give 15 bytes where two 24-bit rows of 2 pixels, each padded to 8, need
        // 16. Two 8-bit rows of 4 need 8 but get 7. The core cases' 12-byte header holds size,
        // width, height, planes and bits as 16-bit fields.
        LPixelColour expected;
    } cases[] = {
        {"8 bits, clrUsed 0: a 256-entry table before the rows",
         Join({Header(1, 1, 8), Table(256), {255, 0, 0, 0}}), 0, 0, 0, TableColour(255)},
        {"RLE8 2x2: colour 5 in the bottom row", Join({Header(2, 2, 8, BI_RLE8, 8), Table(8), rle2x2}), 0, 1, 1,
         TableColour(5)},
        {"RLE8 2x2: colour 7 in the top row", Join({Header(2, 2, 8, BI_RLE8, 8), Table(8), rle2x2}), 0, 0, 0,
         TableColour(7)},
        {"RLE8 without the end of bitmap",
         Join({Header(2, 2, 8, BI_RLE8, 8), Table(8), {2, 5, 0, 0, 2, 7, 0, 0}}), 2},
        {"RLE8 end of line after one of two pixels",
         Join({Header(2, 2, 8, BI_RLE8, 8), Table(8), {1, 5, 0, 0, 2, 7, 0, 0, 0, 1}}), 2},
        {"RLE8 end of bitmap right after the last pixel",
         Join({Header(2, 1, 8, BI_RLE8, 8), Table(8), {2, 3, 0, 1}}), 0, 1, 0, TableColour(3)},
        {"RLE8 pixels past the line", Join({Header(2, 1, 8, BI_RLE8, 8), Table(8), {3, 3, 0, 1}}), 2},
        {"RLE8 delta", Join({Header(2, 2, 8, BI_RLE8, 8), Table(8), {0, 2, 1, 1, 0, 1}}), 2},
        {"RLE8 top-down", Join({Header(2, -1, 8, BI_RLE8, 8), Table(8), {2, 3, 0, 1}}), 2},
        {"RLE8 absolute run of 3 with its filler",
         Join({Header(3, 1, 8, BI_RLE8, 8), Table(8), {0, 3, 1, 2, 3, 0, 0, 1}}), 0, 2, 0, TableColour(3)},
        {"RLE4 absolute run of 3 pixels in 2 bytes, no filler",
         Join({Header(3, 1, 4, BI_RLE4, 8), Table(8), {0, 3, 0x12, 0x30, 0, 1}}), 0, 2, 0, TableColour(3)},
        {"RLE4 absolute run of 5 pixels in 3 bytes and a filler",
         Join({Header(5, 1, 4, BI_RLE4, 8), Table(8), {0, 5, 0x12, 0x34, 0x50, 0x00, 0, 1}}), 0, 4, 0,
         TableColour(5)},
        {"RLE4 absolute run of 5 pixels without its filler",
         Join({Header(5, 1, 4, BI_RLE4, 8), Table(8), {0, 5, 0x12, 0x34, 0x50, 0, 1}}), 2},
        {"RLE4 encoded run alternates the nibbles",
         Join({Header(3, 1, 4, BI_RLE4, 8), Table(8), {3, 0x61, 0, 1}}), 0, 2, 0, TableColour(6)},
        {"RLE run-length data cut inside a pair", Join({Header(2, 1, 8, BI_RLE8, 8), Table(8), {2}}), 2},
        {"RLE absolute run cut short", Join({Header(4, 1, 8, BI_RLE8, 8), Table(8), {0, 4, 1, 2}}), 2},
        {"RLE index equal to clrUsed", Join({Header(1, 1, 8, BI_RLE8, 8), Table(8), {1, 8, 0, 1}}), 2},
        {"16-bit 0x7FFF is white", Join({Header(1, 1, 16), {0xFF, 0x7F, 0, 0}}), 0, 0, 0,
         LPixelColour(255, 255, 255)},
        {"16-bit 0x4000 is red 132", Join({Header(1, 1, 16), {0x00, 0x40, 0, 0}}), 0, 0, 0, LPixelColour(132, 0, 0)},
        {"masks sharing a bit (56-byte header)",
         Join({Header(1, 1, 16, BI_BITFIELDS, 0, 56, {0xF800, 0x0FE0, 0x001F, 0}), {0, 0, 0, 0}}), 2},
        {"a 16-bit mask past 16 bits",
         Join({Header(1, 1, 16, BI_BITFIELDS, 0, 56, {0x10000, 0x07E0, 0x001F, 0}), {0, 0, 0, 0}}), 2},
        {"BI_BITFIELDS 565 masks after a 40-byte header",
         Join({Header(1, 1, 16, BI_BITFIELDS), {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0}, {0x00, 0xF8, 0, 0}}),
         0, 0, 0, LPixelColour(255, 0, 0)},
        {"BI_BITFIELDS 565 masks inside a 52-byte header",
         Join({Header(1, 1, 16, BI_BITFIELDS, 0, 52, {0xF800, 0x07E0, 0x001F}), {0xE0, 0x07, 0, 0}}), 0, 0, 0,
         LPixelColour(0, 255, 0)},
        {"32-bit fields with an alpha mask (V4 header)",
         Join({Header(1, 1, 32, BI_BITFIELDS, 0, 108, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}), {10, 20, 30, 40}}), 0,
         0, 0, LPixelColour(10, 20, 30, 40)},
        {"palette index equal to clrUsed", Join({Header(1, 1, 8, BI_RGB, 4), Table(4), {4, 0, 0, 0}}), 2},
        {"4-bit short palette, last index used", Join({Header(2, 1, 4, BI_RGB, 5), Table(5), {0x04, 0, 0, 0}}), 0, 0,
         0, TableColour(0)},
        {"core header: 3-byte colour entries",
         Join({{12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 8, 0}, Table(256, 3), {1, 255, 0, 0}}), 0, 1, 0, TableColour(255)},
        {"core header 24-bit", Join({{12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 24, 0}, {1, 2, 3, 0}}), 0, 0, 0,
         LPixelColour(3, 2, 1)},
        {"compression 4", Join({Header(1, 1, 24, 4), {0, 0, 0, 0}}), 2},
        {"RLE8 at 4 bits", Join({Header(1, 1, 4, BI_RLE8, 2), Table(2), {1, 0, 0, 1}}), 2},
        {"RLE4 at 8 bits", Join({Header(1, 1, 8, BI_RLE4, 2), Table(2), {1, 0, 0, 1}}), 2},
        {"BI_BITFIELDS at 24 bits", Join({Header(1, 1, 24, BI_BITFIELDS, 0, 56), {0, 0, 0, 0}}), 2},
        {"bit count 2", Join({Header(1, 1, 2), Table(4), {0, 0, 0, 0}}), 2},
        {"clrUsed 257", Join({Header(1, 1, 8, BI_RGB, 257), Table(257), {0, 0, 0, 0}}), 2},
        {"colour table cut short", Join({Header(1, 1, 8, BI_RGB, 16), Table(3)}), 2},
        {"header cut short", Header(1, 1, 24, BI_RGB, 0, 30), 2},
        {"header size 20", Join({{20, 0, 0, 0}, std::vector<uint8_t>(36, 0), {1, 2, 3, 0}}), 2},
        {"header size larger than the bytes", Join({Header(1, 1, 24, BI_RGB, 0, 4000)}), 2},
        {"width 0", Join({Header(0, 1, 24), {0, 0, 0, 0}}), 2},
        {"width -3", Join({Header(-3, 1, 24), {0, 0, 0, 0}}), 2},
        {"height 0", Join({Header(1, 0, 24)}), 2},
        {"height INT32_MIN", Join({Header(1, INT32_MIN, 24), {0, 0, 0, 0}}), 2},
        {"24-bit rows short by one byte", Join({Header(2, 2, 24), std::vector<uint8_t>(15, 0)}), 2},
        {"8-bit rows short by one byte", Join({Header(4, 2, 8, BI_RGB, 2), Table(2), std::vector<uint8_t>(7, 0)}),
         2},
        {"a huge image over a few bytes", Join({Header(60000, 60000, 1, BI_RGB, 2), Table(2), {0, 0, 0, 0}}), 2},
        {"a huge RLE image over a few bytes", Join({Header(60000, 60000, 8, BI_RLE8, 2), Table(2), {0, 1}}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d;
        Decode(c.dib, d);
        EXPECT_EQ(d.result.GetCode(), c.result);
        if (c.result == 0 && d.result == LResult::kDone) {
            const LPixelColour p = ColourAt(d.image, c.x, c.y);
            EXPECT_EQ(p.red, c.expected.red);
            EXPECT_EQ(p.green, c.expected.green);
            EXPECT_EQ(p.blue, c.expected.blue);
            // Alpha is compared only when the image decoded to Bgra32; other formats carry no
            // alpha.
            if (d.image.GetFormat().GetPixelFormat() == LPixelFormat::Bgra32)
                EXPECT_EQ(p.alpha, c.expected.alpha);
        }
    }
}

TEST(DibDecoder, AThirtyTwoBitImageWithoutAlphaBecomesOpaqueAndOneWithAlphaKeepsIt)
{
    Decoded none;
    // Every fourth byte is 0, so each pixel comes out opaque; bytes 1, 2, 3 are blue, green, red
    // and read as (3, 2, 1).
    Decode(Join({Header(2, 1, 32), {1, 2, 3, 0, 4, 5, 6, 0}}), none);
    ASSERT_EQ(none.result, LResult::kDone);
    EXPECT_EQ(ColourAt(none.image, 0, 0), LPixelColour(3, 2, 1, 255));
    EXPECT_EQ(ColourAt(none.image, 1, 0), LPixelColour(6, 5, 4, 255));

    Decoded some;
    // One nonzero fourth byte makes all of them count as alpha, so the first pixel has alpha 0.
    Decode(Join({Header(2, 1, 32), {1, 2, 3, 0, 4, 5, 6, 128}}), some);
    ASSERT_EQ(some.result, LResult::kDone);
    EXPECT_EQ(ColourAt(some.image, 0, 0), LPixelColour(3, 2, 1, 0));
    EXPECT_EQ(ColourAt(some.image, 1, 0), LPixelColour(6, 5, 4, 128));
}

TEST(DibDecoder, ReadsThePixelsAtTheirOffsetAndRefusesAnOffsetInsideTheTable)
{
    // Two bytes of something between the header and the rows.
    const std::vector<uint8_t> dib = Join({Header(1, 1, 24), {9, 9}, {7, 8, 9, 0}});
    Decoded d;
    // 42 is the 40-byte header plus the 2 stray bytes; the pixel bytes 7, 8, 9 read as red 9,
    // green 8, blue 7.
    Decode(dib, d, 42);
    ASSERT_EQ(d.result, LResult::kDone);
    EXPECT_EQ(ColourAt(d.image, 0, 0), LPixelColour(9, 8, 7));
    Decoded inside;
    // The 2-entry table fills bytes 40 to 47, so offset 41 lies inside it and is refused.
    Decode(Join({Header(1, 1, 8, BI_RGB, 2), Table(2), {0, 0, 0, 0}}), inside, 41);
    EXPECT_EQ(inside.result, LResult::kFailed);
}

TEST(DibDecoder, ReportsItsStatusAndProgressAndStopsWhenCancelled)
{
    // 200 rows of one 24-bit pixel, each padded to 4 bytes: 800 bytes.
    const std::vector<uint8_t> dib = Join({Header(1, 200, 24), std::vector<uint8_t>(800, 0x40)});
    imagetest::RecordingProgress progress;
    Decoded d;
    Decode(dib, d, 0, &progress);
    ASSERT_EQ(d.result, LResult::kDone);
    ASSERT_FALSE(progress.statusTexts.empty());
    EXPECT_EQ(progress.statusTexts[0], u"Decoding DIB image@0");
    EXPECT_EQ(progress.fractions.front(), 0.0);
    // At most one report per 1% of the rows: the last is 199 / 200.
    EXPECT_GE(progress.fractions.back(), 0.99);
    EXPECT_LE(progress.fractions.size(), 102u);
    // The resolution is taken from the header, where Header writes 2835.
    EXPECT_EQ(d.image.GetFormat().resolutionX, 2835);

    for (int cancelAfter : {0, 5}) {
        imagetest::RecordingProgress cancelling(cancelAfter);
        Decoded c;
        Decode(dib, c, 0, &cancelling);
        EXPECT_EQ(c.result, LResult::kCancelled);
        // bitCount stays 0 for a cancelled decode, as it does for a refusal.
        EXPECT_EQ(c.bitCount, 0);
    }
}
