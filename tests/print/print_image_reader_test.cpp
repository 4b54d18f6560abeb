// The print host's image reader: every BMP layout of the imaging fixtures
// (tests/imaging/bmp, made by ImageMagick and by a script) read into the
// source bitmap GDI would hand over, pixel for pixel as ImageMagick reads
// the same file; PNG and JPEG made by ImageMagick; and the refusals of
// files whose sizes, offsets, masks or runs do not hold. Named rows: a
// delta past the end of its line (ImageMagick wraps it onto the next line)
// and top-down run lengths are refused.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/print/PrintImageReader.h"
#include "tests/print/bmp_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {


// Runs ImageMagick's convert with the given arguments and returns what it writes to standard
// output, with its exit status put in status and its error text dropped; it is used both to make
// test files, where the output is ignored, and to dump a file's pixels.
std::string Magick(const std::string& arguments, int* status)
{
    return vtest::RunCommand("/usr/bin/convert " + arguments + " 2>/dev/null", status);
}

// Writes v as two bytes, low byte first, the byte order of BMP headers: 0x1234 becomes 0x34, 0x12.
void Put16(std::vector<BYTE>& b, uint32_t v) { b.push_back(BYTE(v)), b.push_back(BYTE(v >> 8)); }
// Writes v as two little-endian halves, low half first, so 2835 becomes 0x13, 0x0B, 0, 0.
void Put32(std::vector<BYTE>& b, uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

// A BMP file: file header, a header of headerSize bytes (masks inside from
// 52 bytes), then rest (masks, table, pixels); the pixel offset is where
// rest's pixels start (pixelsAt bytes into rest).
std::vector<BYTE> Bmp(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t used,
                      const std::vector<BYTE>& rest, size_t pixelsAt, uint32_t headerSize = 40,
                      std::vector<uint32_t> masks = {})
{
    // The 14-byte file header: signature, a zero file size, zeroed reserved words, then the pixel
    // offset. With a 40-byte header and Palette(8), which is 32 bytes, at pixelsAt 32 the offset
    // is 14 + 40 + 32 = 86.
    std::vector<BYTE> b = {'B', 'M'};
    Put32(b, 0), Put32(b, 0), Put32(b, uint32_t(14 + headerSize + pixelsAt));
    // Width and height are cast to unsigned as they are, so a negative height such as -2 keeps its
    // two's complement bits and reads back as top-down.
    Put32(b, headerSize), Put32(b, uint32_t(width)), Put32(b, uint32_t(height));
    // One plane, written at byte 26 of the file (the byte the "two planes" case overwrites), then
    // bits, compression, a zero image size and 2835 pixels per metre on both axes.
    Put16(b, 1), Put16(b, bits), Put32(b, compression), Put32(b, 0), Put32(b, 2835), Put32(b, 2835);
    // After colours used and colours important, the buffer holds 14 + 40 = 54 bytes.
    Put32(b, used), Put32(b, 0);
    // Masks go in only while the buffer is shorter than the header's end, so a 40-byte header
    // takes none (they belong in rest), a 56-byte header takes four at bytes 54 to 69, and surplus
    // masks are dropped.
    for (uint32_t m : masks)
        if (b.size() < 14 + headerSize)
            Put32(b, m);
    // Zero-fills the header up to headerSize, or shrinks it: a 20-byte header cuts the buffer to
    // 34 bytes, keeping only size, width, height, planes, bits and compression.
    b.resize(14 + headerSize, 0);
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

// Colour table entries of four bytes each, blue first, so n entries take 4 * n bytes; Palette(8)
// is the 32 bytes the RLE cases pass as pixelsAt.
std::vector<BYTE> Palette(int n)
{
    std::vector<BYTE> b;
    for (int i = 0; i < n; ++i)
        b.insert(b.end(), {BYTE(200 - i), BYTE(100 + i), BYTE(i), 0});
    return b;
}

// Concatenates the parts in order, such as a colour table followed by its pixel data.
std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Every pixel of image against ImageMagick's reading of path.
void ExpectAsImageMagick(const UnidrvImage& image, const std::string& path, int tolerance)
{
    // ImageMagick dumps 8-bit RGBA, four bytes a pixel, rows from the top, so its size must be
    // width * height * 4 before any pixel is compared.
    int status = -1;
    const std::string rgba = Magick("'" + path + "' -depth 8 rgba:-", &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(rgba.size(), size_t(image.width) * image.height * 4);
    int mismatches = 0;
    for (LONG y = 0; y < image.height; ++y)
        for (LONG x = 0; x < image.width; ++x) {
            // GetPixel's value is taken apart as red in bits 16 to 23, green in 8 to 15 and blue
            // in 0 to 7.
            const ULONG ours = image.GetPixel(x, y);
            const BYTE* m = reinterpret_cast<const BYTE*>(rgba.data()) + (size_t(y) * image.width + x) * 4;
            const int r = (ours >> 16) & 0xFF, g = (ours >> 8) & 0xFF, b = ours & 0xFF;
            // Each colour channel may differ by at most tolerance; a tolerance of 1 lets 200 match
            // 199 or 201.
            bool same = std::abs(r - m[0]) <= tolerance && std::abs(g - m[1]) <= tolerance &&
                        std::abs(b - m[2]) <= tolerance;
            // Alpha is compared exactly, and only for 32-bit images that carry it, from byte 3 of
            // the pixel's four bytes in the row.
            if (image.format == BMF_32BPP && image.alpha)
                same = same && image.bits[size_t(y) * image.stride + 4 * size_t(x) + 3] == m[3];
            // Only the first three mismatches are reported, to keep the output short, while the
            // count goes on to the end.
            if (!same && ++mismatches < 4)
                ADD_FAILURE() << "pixel " << x << "," << y << " ours " << r << "," << g << "," << b
                              << " ImageMagick " << int(m[0]) << "," << int(m[1]) << "," << int(m[2]) << ","
                              << int(m[3]);
        }
    EXPECT_EQ(mismatches, 0);
}

TEST(PrintImageReader, ReadsEveryBmpLayoutInItsOwnFormatAsImageMagickReadsIt)
{
    // Each fixture with the format and alpha flag the reader must give it, one row per BMP layout.
    const struct {
        const char* file;
        ULONG format;
        bool alpha;
    } cases[] = {
        {"im_24_9x6.bmp", BMF_24BPP, false},        {"im_pal4_7x5.bmp", BMF_4BPP, false},
        {"im_pal1_6x3.bmp", BMF_1BPP, false},       {"im_565_8x3.bmp", BMF_16BPP, false},
        {"im_v5_32_alpha_5x4.bmp", BMF_32BPP, true}, {"im_v5_32_gradient_alpha_5x4.bmp", BMF_32BPP, true},
        {"pal1_full_13x5.bmp", BMF_1BPP, false},    {"pal4_full_7x5.bmp", BMF_4BPP, false},
        {"pal4_short5_9x3.bmp", BMF_4BPP, false},   {"pal8_full_5x4.bmp", BMF_8BPP, false},
        {"pal8_short20_7x3.bmp", BMF_8BPP, false},  {"rle8_9x4.bmp", BMF_8BPP, false},
        {"rle4_11x3.bmp", BMF_4BPP, false},         {"im_rle8_11x4.bmp", BMF_8BPP, false},
        {"rgb555_7x3.bmp", BMF_16BPP, false},
        {"rgb565_fields40_7x3.bmp", BMF_16BPP, false}, {"rgb565_v5_5x2.bmp", BMF_16BPP, false},
        {"rgb24_bottomup_5x3.bmp", BMF_24BPP, false}, {"rgb24_topdown_5x3.bmp", BMF_24BPP, false},
        {"rgb32_noalpha_4x3.bmp", BMF_32BPP, false}, {"rgb32_alpha_4x3.bmp", BMF_32BPP, true},
        {"core_pal8_6x2.bmp", BMF_8BPP, false},     {"core_24_3x2.bmp", BMF_24BPP, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        UnidrvImage image;
        std::string error;
        ASSERT_TRUE(ReadPrintImageFile(vtest::BmpFixture(c.file), &image, &error)) << error;
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.alpha, c.alpha);
        // Rows are padded to a multiple of four bytes, and bits holds exactly height such rows.
        EXPECT_EQ(image.stride % 4, 0);
        EXPECT_EQ(image.bits.size(), size_t(image.stride) * image.height);
        // Indexed images get one palette entry per possible index value, for example 16 entries
        // when BitsOf gives 4, however many the file's table holds.
        if (c.format <= BMF_8BPP)
            EXPECT_EQ(image.palette.size(), size_t(1) << UnidrvImage::BitsOf(c.format));
        // 5- and 6-bit channels: ImageMagick repeats the high bits.
        ExpectAsImageMagick(image, vtest::BmpFixture(c.file), c.format == BMF_16BPP ? 1 : 0);
    }
}

TEST(PrintImageReader, DecodesPngAndJpegIntoRgbRows)
{
    vtest::TempDir dir;
    // Each case names its file, the convert arguments that make it, the expected format and alpha,
    // and the per-channel tolerance against ImageMagick's own reading.
    const struct {
        const char* name;
        const char* make;
        ULONG format;
        bool alpha;
        int tolerance;
    } cases[] = {
        {"opaque.png", "-size 13x7 gradient:red-blue -depth 8", BMF_24BPP, false, 0},
        // libpng composes translucent pixels through linear light: 1 apart.
        {"alpha.png", "-size 9x5 gradient:'rgba(255,0,0,1)'-'rgba(0,0,255,0.2)' -depth 8", BMF_32BPP, true, 1},
        {"gray.png", "-size 6x4 gradient:black-white -colorspace Gray -depth 8", BMF_24BPP, false, 0},
        {"palette.png", "-size 10x3 gradient:green-yellow -colors 4 PNG8:", BMF_24BPP, false, 0},
        {"colour.jpg", "-size 21x11 gradient:red-blue -quality 95", BMF_24BPP, false, 2},
        {"gray.jpg", "-size 8x8 gradient:black-white -colorspace Gray", BMF_24BPP, false, 2},
        {"cmyk.jpg", "-size 8x6 gradient:cyan-yellow -colorspace CMYK", BMF_24BPP, false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Join(c.name);
        std::string make = c.make;
        // The PNG8: prefix must run straight into the file name, so that case puts the quoted path
        // right after it with no space, as in PNG8:'/tmp/d/palette.png'; the other cases put a
        // space before the path.
        const size_t prefix = make.find("PNG8:");
        int status = -1;
        Magick(prefix == std::string::npos ? make + " '" + path + "'" : make + "'" + path + "'", &status);
        ASSERT_EQ(status, 0);
        UnidrvImage image;
        std::string error;
        ASSERT_TRUE(ReadPrintImageFile(path, &image, &error)) << error;
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.alpha, c.alpha);
        ExpectAsImageMagick(image, path, c.tolerance);
    }
}

TEST(PrintImageReader, RefusesWhatTheBytesDoNotHold)
{
    // One 24-bit pixel padded to the four bytes of a BMP row.
    const std::vector<BYTE> pixel = {1, 2, 3, 0};
    // RLE8 codes: a run of two index 5, end of line, a run of two index 7, end of line, end of
    // bitmap.
    const std::vector<BYTE> rle2x2 = {2, 5, 0, 0, 2, 7, 0, 0, 0, 1};
    const struct {
        const char* name;
        std::vector<BYTE> file;
        // A null here marks a file that must be read; otherwise the error must hold this text.
        const char* says;  // null: read
    } cases[] = {
        {"one 24-bit pixel", Bmp(1, 1, 24, 0, 0, pixel, 0), nullptr},
        {"width 0", Bmp(0, 1, 24, 0, 0, pixel, 0), "width must be at least 1"},
        {"height 0", Bmp(1, 0, 24, 0, 0, pixel, 0), "height must not be 0"},
        {"height INT32_MIN", Bmp(1, INT32_MIN, 24, 0, 0, pixel, 0), "height must not be 0"},
        {"a 20-byte header", Bmp(1, 1, 24, 0, 0, pixel, 0, 20), "unknown size"},
        {"two planes", [&] { auto b = Bmp(1, 1, 24, 0, 0, pixel, 0); b[26] = 2; return b; }(), "plane count"},
        {"7 bits", Bmp(1, 1, 7, 0, 0, pixel, 0), "bit count must be"},
        {"compression 4", Bmp(1, 1, 24, 4, 0, pixel, 0), "compression is not"},
        {"RLE8 at 4 bits", Bmp(2, 2, 4, 1, 16, Join({Palette(16), rle2x2}), 64), "BI_RLE8 needs 8 bits"},
        {"bitfields at 24 bits", Bmp(1, 1, 24, 3, 0, pixel, 0), "BI_BITFIELDS needs 16 or 32"},
        {"more colours than 8 bits index", Bmp(1, 1, 8, 0, 257, Palette(257), 1028), "more entries"},
        {"short colour table", Bmp(1, 1, 8, 0, 16, Palette(3), 64), "ends inside its colour table"},
        {"short pixel rows", Bmp(3, 3, 24, 0, 0, std::vector<BYTE>(20, 0), 0), "ends before the last row"},
        {"pixel offset past the end", Bmp(1, 1, 24, 0, 0, pixel, 100), "past the end of the file"},
        {"pixel offset inside the table", Bmp(1, 1, 8, 0, 4, Join({Palette(4), pixel}), 4), "points into"},
        {"top-down RLE8", Bmp(2, -2, 8, 1, 8, Join({Palette(8), rle2x2}), 32), "cannot run top-down"},
        {"RLE8 2x2", Bmp(2, 2, 8, 1, 8, Join({Palette(8), rle2x2}), 32), nullptr},
        {"RLE8 without its end", Bmp(2, 2, 8, 1, 8, Join({Palette(8), {2, 5, 0, 0, 2, 7}}), 32),
         "ends before its end code"},
        {"RLE8 delta out of the image", Bmp(2, 2, 8, 1, 8, Join({Palette(8), {0, 2, 9, 0, 0, 1}}), 32),
         "delta moves outside"},
        {"RLE8 absolute run past the data", Bmp(4, 1, 8, 1, 8, Join({Palette(8), {0, 4, 1, 2}}), 32),
         "ends inside an absolute run"},
        {"RLE8 too many lines", Bmp(1, 1, 8, 1, 8, Join({Palette(8), {1, 1, 0, 0, 0, 0, 0, 1}}), 32),
         "more lines than the image"},
        {"masks that share a bit", Bmp(1, 1, 16, 3, 0, {0, 0, 0, 0}, 0, 56, {0xF800, 0x0FE0, 0x1F, 0}),
         "share a bit"},
        {"a 16-bit mask past 16 bits", Bmp(1, 1, 16, 3, 0, {0, 0, 0, 0}, 0, 56, {0x10000, 0x7E0, 0x1F, 0}),
         "wider than the pixel"},
        {"masks after a 40-byte header, cut off", Bmp(1, 1, 16, 3, 0, {0, 0xF8, 0, 0}, 0), "inside its channel masks"},
        {"masks after a 40-byte header",
         Bmp(1, 1, 16, 3, 0, {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0, 0xFF, 0xFF, 0, 0}, 12), nullptr},
        {"larger than the limit", Bmp(20000, 1, 24, 0, 0, pixel, 0), "larger than 16384"},
        {"too many pixels", Bmp(16384, 8192, 1, 0, 0, Palette(2), 8), "larger than 16384"},
        {"not an image", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, "not a BMP, DIB, PNG or JPEG"},
        {"PNG cut short", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}, "PNG"},
        {"JPEG of nothing", {0xFF, 0xD8, 0xFF, 0xD9}, "JPEG data cannot be decoded"},
        // A frame 20000 pixels wide up to its scan: refused before decoding, with the reason.
        {"JPEG wider than the limit",
         {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 1, 0x4E, 0x20, 1, 1, 0x11, 0, 0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0},
         "larger than 16384"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnidrvImage image;
        std::string error;
        // Decodes from memory, so these hand-made files need no temporary folder.
        const bool read = DecodePrintImage(c.file.data(), c.file.size(), &image, &error);
        // Cases without expected text must succeed, with the error shown if they do not.
        if (!c.says) {
            EXPECT_TRUE(read) << error;
            continue;
        }
        // A refusal must both fail and name its reason in the error text.
        EXPECT_FALSE(read);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// A RLE8 2x2 image codes colour 5 in its bottom row and 7 in its top row;
// a delta skips pixels, which keep index 0.
TEST(PrintImageReader, ExpandsRunLengthsWithDeltasIntoIndexes)
{
    // Traced from the bottom row: 3,5 writes three 5s and 0,0 ends the line; 0,2,1,0 moves one
    // pixel right, then 2,7 writes two 7s; 3,6 writes three 6s at the top and 0,1 ends the bitmap.
    const std::vector<BYTE> file =
        Bmp(3, 3, 8, 1, 8, Join({Palette(8), {3, 5, 0, 0, 0, 2, 1, 0, 2, 7, 0, 0, 3, 6, 0, 1}}), 32);
    UnidrvImage image;
    std::string error;
    ASSERT_TRUE(DecodePrintImage(file.data(), file.size(), &image, &error)) << error;
    // Rows in the order the decoded bits hold them, top row first, though the file codes the
    // bottom row first.
    const BYTE expected[3][3] = {{6, 6, 6}, {0, 7, 7}, {5, 5, 5}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.bits[size_t(y) * image.stride + x], expected[y][x]) << x << "," << y;
}

}  // namespace

namespace {

TEST(PrintImageReader, RefusesTheNamedRowsOfTheFixtures)
{
    // Each fixture must be refused with an error that names its file.
    for (const char* name : {"refused_rle8_delta.bmp", "refused_rle8_topdown.bmp"}) {
        SCOPED_TRACE(name);
        UnidrvImage image;
        std::string error;
        EXPECT_FALSE(ReadPrintImageFile(vtest::BmpFixture(name), &image, &error));
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

}  // namespace
