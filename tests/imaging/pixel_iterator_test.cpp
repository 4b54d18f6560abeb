// The pixel iterators: every pixel format read and written in every
// orientation, over whole images and rectangles, in both row orders; the
// widening of 5- and 6-bit channels; the layouts in memory; and the walks
// that must stay empty.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "imaging/LExternalImageStorage.h"
#include "imaging/LPixelReaders.h"
#include "imaging/LPixelWriteIterator.h"
#include "imaging_support.h"

using imagetest::TestColour;

namespace {

// All eight formats, in the same order as Name's table.
const LPixelFormat kFormats[] = {LPixelFormat::Bgra32,   LPixelFormat::Bgr24,  LPixelFormat::Rgb565,
                                 LPixelFormat::Argb1555, LPixelFormat::Rgb555, LPixelFormat::Rgba32,
                                 LPixelFormat::Packed4,  LPixelFormat::Channel8};

const char* Name(LPixelFormat format)
{
    // The table is indexed by the enum's integer value, so it is right only while the formats 0 to
    // 7 keep this order. Any other value reads as "None".
    static const char* const names[] = {"Bgra32", "Bgr24",  "Rgb565",  "Argb1555",
                                        "Rgb555", "Rgba32", "Packed4", "Channel8"};
    int code = static_cast<int>(format);
    return code >= 0 && code < 8 ? names[code] : "None";
}

// Nearest 8-bit value of an n-bit channel, as the layouts define it.
uint8_t Exact(uint32_t value, uint32_t top) { return static_cast<uint8_t>((value * 255 + top / 2) / top); }

// What a reader of `format` gives back for a colour written in it.
LPixelColour RoundTrip(LPixelFormat format, const LPixelColour& c)
{
    // Each channel is cut to the top bits its format keeps, then widened back. For Rgb565, red
    // 0x12 keeps 0x12 >> 3 = 2, which widens to Exact(2, 31) = 16. Argb1555 keeps one alpha bit,
    // set from 128 up. Channel8 keeps blue only, with alpha 0. Packed4 always reads opaque
    // magenta.
    switch (format) {
    case LPixelFormat::Bgra32:
    case LPixelFormat::Rgba32:
        return c;
    case LPixelFormat::Bgr24:
        return LPixelColour(c.red, c.green, c.blue, 255);
    case LPixelFormat::Rgb565:
        return LPixelColour(Exact(c.red >> 3, 31), Exact(c.green >> 2, 63), Exact(c.blue >> 3, 31), 255);
    case LPixelFormat::Argb1555:
        return LPixelColour(Exact(c.red >> 3, 31), Exact(c.green >> 3, 31), Exact(c.blue >> 3, 31),
                            c.alpha >= 128 ? 255 : 0);
    case LPixelFormat::Rgb555:
        return LPixelColour(Exact(c.red >> 3, 31), Exact(c.green >> 3, 31), Exact(c.blue >> 3, 31), 255);
    case LPixelFormat::Channel8:
        return LPixelColour(0, 0, c.blue, 0);
    default:
        return LPixelColour(255, 0, 255, 255);  // Packed4: opaque magenta
    }
}

struct PicturePoint {
    int x, y;
};

// The picture position of out(x, y) in a c x d area.
PicturePoint Source(int orientation, int x, int y, int c, int d)
{
    switch (orientation) {
    case 0: return {x, y};
    case 1: return {c - 1 - y, x};
    case 2: return {c - 1 - x, d - 1 - y};
    case 3: return {y, d - 1 - x};
    case 4: return {y, x};
    case 5: return {x, d - 1 - y};
    case 6: return {c - 1 - y, d - 1 - x};
    default: return {c - 1 - x, y};
    }
}

// These orientations run output rows along picture columns, so each output row holds d pixels
// instead of c.
bool Rotated(int orientation) { return orientation == 1 || orientation == 3 || orientation == 4 || orientation == 6; }

std::string Describe(const LPixelColour& c)
{
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "," +
           std::to_string(c.alpha);
}

// Reads the c x d area at (left, top) with the orientation and compares every
// pixel with the colour painted at its picture position.
void ExpectWalk(const LImage& image, int left, int top, int c, int d, int orientation)
{
    LPixelFormat format = image.GetFormat().format;
    LPixelIterator it(image, left, top, c, d, static_cast<LImageOrientation>(orientation));
    ASSERT_TRUE(it.IsValid());
    EXPECT_EQ(it.GetTotal(), c * d);
    // For example, orientation 1 on the 5 x 3 image gives 3 pixels per output row.
    const int perRow = Rotated(orientation) ? d : c;
    EXPECT_EQ(it.GetPixelsPerRow(), perRow);
    int visited = 0, wrong = 0;
    for (; it.IsValid(); it.Next(), ++visited) {
        // The visit count is split into output x and y. In orientation 1 with c = 5, visit 4 is
        // out(1, 1), which Source maps to picture position (3, 1).
        PicturePoint p = Source(orientation, visited % perRow, visited / perRow, c, d);
        // Source works relative to the area, so the area's corner is added back before looking up
        // the painted colour.
        LPixelColour want = RoundTrip(format, TestColour(left + p.x, top + p.y));
        LPixelColour got = it.Read();
        // Every mismatch fails the test, but only the first three are described, to keep the
        // output short.
        if (got != want && ++wrong <= 3)
            ADD_FAILURE() << "visit " << visited << " (" << p.x << ", " << p.y << "): got " << Describe(got)
                          << ", want " << Describe(want);
    }
    EXPECT_EQ(visited, c * d);
    // Calling Next once more past the last pixel must not make the iterator valid again.
    it.Next();  // nothing past the end
    EXPECT_FALSE(it.IsValid());
}

}  // namespace

TEST(PixelIterator, ReadsAndWritesEveryFormatInEveryOrientationAndRowOrder)
{
    // An odd width such as 5 leaves padding at the end of each row in the narrower formats.
    const int width = 5, height = 3;  // odd widths give padded rows
    for (LPixelFormat format : kFormats) {
        for (bool bottomUp : {false, true}) {
            SCOPED_TRACE(std::string(Name(format)) + (bottomUp ? ", bottom-up" : ", top-down"));
            LImage painted(LImageFormat(format, width, height, bottomUp));
            ASSERT_TRUE(painted.IsValid());
            imagetest::PaintTestPicture(painted);
            for (int o = 0; o < 8; ++o) {
                SCOPED_TRACE("orientation " + std::to_string(o));
                ExpectWalk(painted, 0, 0, width, height, o);
                // The 3 x 2 rectangle at (1, 1) ends at column 4 and row 3, so it fits exactly
                // inside the 5 x 3 image.
                ExpectWalk(painted, 1, 1, 3, 2, o);

                // Written through the orientation, the picture reads back in
                // place.
                LImage written(LImageFormat(format, width, height, bottomUp));
                // Zeroed first, so anything the write iterator skips cannot match the expected
                // picture by chance.
                std::memset(written.GetPixels(), 0, written.GetFormat().GetByteSize());
                LPixelWriteIterator to(written, static_cast<LImageOrientation>(o));
                const int perRow = Rotated(o) ? height : width;
                for (int k = 0; to.IsValid(); to.Next(), ++k) {
                    PicturePoint p = Source(o, k % perRow, k / perRow, width, height);
                    // Output pixel k gets the colour of the picture position it maps to, so a
                    // plain walk of the result must see the painted picture.
                    to.Write(TestColour(p.x, p.y));
                }
                ExpectWalk(written, 0, 0, width, height, 0);
            }
        }
    }
}

TEST(PixelIterator, KeepsTheRowOrderInMemory)
{
    // A bottom-up image holds the picture's bottom row first: its memory
    // rows are the top-down image's in reverse.
    for (LPixelFormat format : kFormats) {
        SCOPED_TRACE(Name(format));
        LImage topDown(LImageFormat(format, 7, 4, false));
        LImage bottomUp(LImageFormat(format, 7, 4, true));
        ASSERT_TRUE(topDown.IsValid() && bottomUp.IsValid());
        const size_t size = topDown.GetFormat().GetByteSize();
        // Both buffers are filled with the same byte, so any padding the painting never touches
        // still compares equal in the memcmp.
        std::memset(topDown.GetPixels(), 0xEE, size);
        std::memset(bottomUp.GetPixels(), 0xEE, size);
        imagetest::PaintTestPicture(topDown);
        imagetest::PaintTestPicture(bottomUp);
        const int64_t stride = topDown.GetFormat().stride;
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(0, std::memcmp(topDown.GetPixels() + y * stride, bottomUp.GetPixels() + (3 - y) * stride,
                                     size_t(stride)))
                << "row " << y;
    }
}

TEST(PixelIterator, StoresEachFormatsLayout)
{
    const LPixelColour colour(0x12, 0x34, 0x56, 0x78);  // red, green, blue, alpha
    const LPixelColour opaque(0xFF, 0x00, 0x00, 200);
    const struct {
        LPixelFormat format;
        LPixelColour colour;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {LPixelFormat::Bgra32, colour, {0x56, 0x34, 0x12, 0x78}},
        {LPixelFormat::Rgba32, colour, {0x12, 0x34, 0x56, 0x78}},
        {LPixelFormat::Bgr24, colour, {0x56, 0x34, 0x12, 0xEE}},
        {LPixelFormat::Rgb565, colour, {0xAA, 0x11}},    // 0x1000 | 0x01A0 | 0x000A
        {LPixelFormat::Argb1555, colour, {0xCA, 0x08}},  // alpha below 128: bit 15 clear
        {LPixelFormat::Argb1555, opaque, {0x00, 0xFC}},  // 0xFC00
        {LPixelFormat::Argb1555, LPixelColour(0xFF, 0, 0, 100), {0x00, 0x7C}},
        {LPixelFormat::Rgb555, opaque, {0x00, 0xFC}},  // the alpha bit is stored too
        {LPixelFormat::Channel8, colour, {0x56, 0xEE}},
        {LPixelFormat::Packed4, colour, {0xEE, 0xEE}},  // writes are ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.format));
        LImage image(LImageFormat(c.format, 1, 1, false));
        ASSERT_TRUE(image.IsValid());
        // Bytes the write does not touch keep 0xEE, which the expected byte lists rely on.
        std::memset(image.GetPixels(), 0xEE, 4);
        LPixelWriteIterator to(image, LImageOrientation::Normal);
        to.Write(c.colour);
        EXPECT_EQ(std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + c.bytes.size()), c.bytes);
    }
}

TEST(PixelIterator, WidensFiveAndSixBitChannelsByBitReplication)
{
    // The rule: bit replication, with four 5-bit and thirty-four 6-bit
    // values moved by one; that is the nearest 8-bit value each time.
    for (uint32_t v = 0; v < 32; ++v) {
        // For v = 3, replication gives 24, but the nearest value is Exact(3, 31) = 780 / 31 = 25,
        // so 24 is moved up by one.
        uint32_t replicated = (v << 3) | (v >> 2);
        if (replicated == 24 || replicated == 57)
            ++replicated;
        if (replicated == 198 || replicated == 231)
            --replicated;
        EXPECT_EQ(LWiden5(v), replicated) << v;
        EXPECT_EQ(LWiden5(v), Exact(v, 31)) << v;
    }
    for (uint32_t v = 0; v < 64; ++v) {
        uint32_t replicated = (v << 2) | (v >> 4);
        // For v = 11, replication gives 44, while Exact(11, 63) = 45.
        if (replicated >= 44 && replicated <= 60)
            ++replicated;
        else if (replicated >= 195 && replicated <= 211)
            --replicated;
        EXPECT_EQ(LWiden6(v), replicated) << v;
        EXPECT_EQ(LWiden6(v), Exact(v, 63)) << v;
    }
    const struct {
        LPixelFormat format;
        uint16_t word;
        LPixelColour expected;
    } words[] = {
        {LPixelFormat::Rgb565, 0xFFFF, LPixelColour(255, 255, 255, 255)},
        {LPixelFormat::Rgb565, 0x0841, LPixelColour(8, 8, 8, 255)},        // red 1, green 2, blue 1
        {LPixelFormat::Rgb565, 11 << 5, LPixelColour(0, 45, 0, 255)},       // green 11
        {LPixelFormat::Argb1555, 0x8000, LPixelColour(0, 0, 0, 255)},
        {LPixelFormat::Argb1555, 0x7FFF, LPixelColour(255, 255, 255, 0)},
        {LPixelFormat::Rgb555, 0x7FFF, LPixelColour(255, 255, 255, 255)},   // bit 15 is not read
        {LPixelFormat::Rgb555, 0x8000 | (3 << 10), LPixelColour(25, 0, 0, 255)},
    };
    for (const auto& w : words) {
        SCOPED_TRACE(std::string(Name(w.format)) + " word " + std::to_string(w.word));
        LImage image(LImageFormat(w.format, 1, 1, false));
        // The 16-bit word is stored low byte first.
        image.GetPixels()[0] = static_cast<uint8_t>(w.word);
        image.GetPixels()[1] = static_cast<uint8_t>(w.word >> 8);
        // The entry 0x8000 | (3 << 10) reads as red Exact(3, 31) = 25 with alpha 255, because
        // Rgb555 ignores bit 15.
        EXPECT_EQ(Describe(LPixelIterator(image, LImageOrientation::Normal).Read()), Describe(w.expected));
    }
    LImage channel(LImageFormat(LPixelFormat::Channel8, 1, 1, false));
    channel.GetPixels()[0] = 0x80;
    // Channel8 reads its byte into blue and returns alpha 0.
    EXPECT_EQ(Describe(LPixelIterator(channel, LImageOrientation::Normal).Read()), "0,0,128,0");
}

TEST(PixelIterator, PositionsRunsAndPatterns)
{
    LImage image(LImageFormat(LPixelFormat::Bgra32, 4, 3, true));
    imagetest::PaintTestPicture(image);
    // Rotating the 4 x 3 picture gives a 3 x 4 output.
    LPixelIterator it(image, LImageOrientation::Rotate90Cw);  // 3 x 4 output
    it.SetPosition(2, 1);
    ASSERT_TRUE(it.IsValid());
    // The index is x + y times the 3 pixels per output row, which is 5.
    EXPECT_EQ(it.GetIndex(), 2 + 1 * 3);
    // Source(3, 2, 1, 4, 3) = (1, 3 - 1 - 2) = (1, 0).
    PicturePoint p = Source(3, 2, 1, 4, 3);
    EXPECT_EQ(it.Read(), TestColour(p.x, p.y));
    it.SetPosition(3, 0);  // beyond the row
    EXPECT_FALSE(it.IsValid());
    it.SetPosition(0, 0);
    uint32_t run[20] = {};
    // ReadRun returns how many pixels it read. The second call asks for 20 but gets only the 12 -
    // 5 = 7 that are left.
    EXPECT_EQ(it.ReadRun(run, 5), 5);
    EXPECT_EQ(it.ReadRun(run + 5, 20), 7) << "stops at the end";
    for (int k = 0; k < 12; ++k) {
        PicturePoint q = Source(3, k % 3, k / 3, 4, 3);
        EXPECT_EQ(run[k], TestColour(q.x, q.y).GetValue()) << k;
    }

    LPixelWriteIterator to(image, LImageOrientation::Normal);
    const uint32_t pattern[] = {0x11223344, 0x55667788, 0x99AABBCC};
    // The first call writes 7 pixels by cycling the pattern, p0 p1 p2 p0 p1 p2 p0. The second
    // continues from pixel 7 but restarts at the pattern's first entry and is cut to the 5 pixels
    // left, writing p0 p1 p0 p1 p0.
    EXPECT_EQ(to.WritePattern(pattern, 3, 7), 7);
    EXPECT_EQ(to.WritePattern(pattern, 2, 100), 5);
    LPixelIterator back(image, LImageOrientation::Normal);
    uint32_t values[12];
    ASSERT_EQ(back.ReadRun(values, 12), 12);
    const uint32_t expected[12] = {pattern[0], pattern[1], pattern[2], pattern[0], pattern[1], pattern[2],
                                   pattern[0], pattern[0], pattern[1], pattern[0], pattern[1], pattern[0]};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(values[k], expected[k]) << k;
}

TEST(PixelIterator, StaysEmptyForWalksItCannotMake)
{
    // Sixty-four real bytes stand behind headers far larger than that, so a walk that ever started
    // would read out of bounds. Each walk below must be refused up front.
    unsigned char memory[64] = {};
    LImage small(LImageFormat(LPixelFormat::Bgr24, 4, 4, false));
    LImage empty;
    // Headers too large for int32 offsets, over memory that must never be
    // touched: 0x7FFFFFFF bytes, and a 4-bit picture whose pixel count and
    // byte steps outgrow int32 while its byte size does not.
    LImageFormat large(LPixelFormat::Bgra32, 0x4000, 0x8000, false);
    // A 0x10000-byte stride over 0x8000 rows makes 0x80000000 bytes, one more than 0x7FFFFFFF.
    large.stride = 0x10000;
    LImage tooLarge(large, new LExternalImageStorage(memory, sizeof memory));
    LImage packed(LImageFormat(LPixelFormat::Packed4, 65536, 65535, false),
                  new LExternalImageStorage(memory, sizeof memory));
    ASSERT_TRUE(tooLarge.IsValid());
    ASSERT_TRUE(packed.IsValid());
    // Packed4 uses half a byte per pixel. So 65536 x 65535 pixels is 4294901760, beyond int32,
    // while 32768 bytes per row x 65535 rows = 2147450880 still fits.
    ASSERT_TRUE(packed.GetFormat().FitsInt32());
    const struct {
        const char* what;
        const LImage* image;
        int x, y, width, height;
    } cases[] = {
        {"no pixels", &empty, 0, 0, 0, 0},
        {"0x7FFFFFFF bytes or more", &tooLarge, 0, 0, 0x4000, 0x8000},
        {"pixel count beyond int32", &packed, 0, 0, 65536, 65535},
        {"empty rectangle", &small, 1, 1, 0, 2},
        {"negative size", &small, 3, 3, -2, -2},
        {"reaches outside", &small, 2, 2, 3, 1},
        {"starts outside", &small, -1, 0, 2, 2},
        {"wraps around", &small, 0x7FFFFFFF, 0, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int o = 0; o < 8; ++o) {
            EXPECT_FALSE(LPixelIterator(*c.image, c.x, c.y, c.width, c.height,
                                        static_cast<LImageOrientation>(o)).IsValid());
        }
        // The whole-image constructor is only checked for the three cases whose rectangle is the
        // entire image.
        if (c.width == c.image->GetFormat().width && c.height == c.image->GetFormat().height) {
            EXPECT_FALSE(LPixelIterator(*c.image, LImageOrientation::Normal).IsValid());
        }
    }
    // Packed4 reads opaque magenta everywhere without reading memory.
    LImage four(LImageFormat(LPixelFormat::Packed4, 9, 2, false));
    int count = 0;
    for (LPixelIterator it(four, LImageOrientation::Transverse); it.IsValid(); it.Next(), ++count)
        EXPECT_EQ(Describe(it.Read()), "255,0,255,255");
    // The 9 x 2 image gives 18 reads in the Transverse order, each one opaque magenta.
    EXPECT_EQ(count, 18);
}
