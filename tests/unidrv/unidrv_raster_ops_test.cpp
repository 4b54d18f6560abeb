// Unidrv's bitmap drawing called directly on a band surface, pixel by pixel
// against references worked out here: every ternary raster operation, each
// source depth through its colour translation, the stretching modes,
// parallelograms, blends, key colours, gradients, pattern and hatch brushes
// lined up across bands, and clips.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "host/unidrv/UnidrvCairoRenderer.h"
#include "host/unidrv/UnidrvPageProgram.h"
#include "host/unidrv/UnidrvRealizedBrush.h"
#include "tests/unidrv/render_fixture.h"
#include "winplat/engine.h"
#include "winplat/engine_build.h"

namespace {

using winplat::engine::PathBuilder;

using vtest::kWhite;
constexpr ULONG kBlack = 0x000000;

// Unidrv's DrvRealizeBrush as the engine reaches it in these tests.
BOOL Realize(BRUSHOBJ* pbo, SURFOBJ*, SURFOBJ* pattern, SURFOBJ*, XLATEOBJ* pxlo, ULONG hatch)
{
    return UnidrvRealizedBrush::Realize(pbo, pattern, pxlo, hatch);
}

// The engine device of the tests' surfaces, realising brushes as Unidrv.
class Device
{
public:
    Device() : hdev_(winplat::engine::CreateDevice(reinterpret_cast<DHPDEV>(this)))
    {
        winplat::engine::SetDeviceBrushRealizer(hdev_, &Realize);
    }
    // Each test declares its Device before its surfaces and RopObjects, so the device is deleted
    // only after they are gone.
    ~Device() { winplat::engine::DeleteDevice(hdev_); }
    HDEV Get() const { return hdev_; }

private:
    HDEV hdev_;
};

// A top-down surface of any format over memory of its own, its pixels set
// and read as raw values (24 bits: 0xRRGGBB, the band's colour indices).
class Surface
{
public:
    Surface(const Device& device, LONG width, LONG height, ULONG format = BMF_24BPP, BYTE fill = 0xFF)
        : width_(width), bits_(BitsOf(format))
    {
        // Rows are padded to whole 32-bit words. For example, 6 pixels at 24 bits are 144 bits,
        // and (144 + 31) / 32 * 4 gives 20 bytes; 3 pixels at 4 bits are 12 bits, giving 4 bytes.
        stride_ = static_cast<LONG>(((static_cast<LONGLONG>(width) * bits_ + 31) / 32) * 4);
        // The fill byte sets every byte, padding included. The default 0xFF makes a 24-bit band
        // white. memory_ is never resized afterwards, because the band surface points straight
        // into it.
        memory_.assign(static_cast<size_t>(stride_) * height, fill);
        // BMF_TOPDOWN puts row 0 at the start of memory_, which is the layout Set, At and Picture
        // index by.
        so_ = winplat::engine::CreateBandSurface(device.Get(), SIZEL{width, height}, format, BMF_TOPDOWN,
                                                 memory_.data(), stride_);
    }
    ~Surface()
    {
        // Creation may have returned null, and then there is nothing to delete.
        if (so_)
            winplat::engine::DeleteBandSurface(so_);
    }
    SURFOBJ* Get() { return so_; }
    // Writes a raw value in the surface's own packing. At 1 bit the leftmost pixel is the byte's
    // top bit: x = 3 clears mask 0x80 >> 3 = 0x10 and puts the value's low bit at bit 4. At 4 bits
    // an even x takes the high nibble and an odd x the low one. Wider formats store the value's
    // bytes lowest first, so 0xRRGGBB lands as BB, GG, RR.
    void Set(LONG x, LONG y, ULONG value)
    {
        BYTE* row = memory_.data() + static_cast<size_t>(y) * stride_;
        switch (bits_) {
        case 1: row[x / 8] = static_cast<BYTE>((row[x / 8] & ~(0x80 >> (x % 8))) | ((value & 1) << (7 - x % 8))); break;
        case 4: row[x / 2] = static_cast<BYTE>(x % 2 ? (row[x / 2] & 0xF0) | (value & 15) : (row[x / 2] & 15) | (value << 4)); break;
        default:
            for (ULONG b = 0; b < bits_ / 8; ++b)
                row[static_cast<size_t>(x) * (bits_ / 8) + b] = static_cast<BYTE>(value >> (8 * b));
        }
    }
    ULONG At(LONG x, LONG y) const { return vtest::PixelAt(memory_, stride_, x, y); }
    // The pixels as rows of characters from a legend of colours.
    std::string Picture(const std::map<ULONG, char>& legend) const
    {
        std::string text;
        // The height is not stored; it comes back as the buffer size over the stride. A value
        // missing from the legend prints as '?', so an unexpected colour still fails a comparison
        // visibly.
        for (LONG y = 0; y < static_cast<LONG>(memory_.size() / stride_); ++y) {
            for (LONG x = 0; x < width_; ++x) {
                auto found = legend.find(At(x, y));
                text += found == legend.end() ? '?' : found->second;
            }
            text += '\n';
        }
        return text;
    }

private:
    // Indexed by the BMF_ format constant, where BMF_1BPP is 1 through BMF_32BPP at 6. Any other
    // format gives 0 bits.
    static ULONG BitsOf(ULONG format)
    {
        const ULONG bits[] = {0, 1, 4, 8, 16, 24, 32};
        return format < 7 ? bits[format] : 0;
    }
    LONG width_;
    ULONG bits_;
    LONG stride_ = 0;
    std::vector<BYTE> memory_;
    SURFOBJ* so_ = nullptr;
};

// Maps the exact raw colours used in the pictures to single characters; any other shade reads as
// '?'.
const std::map<ULONG, char> kRopLegend = {{kWhite, '.'}, {kBlack, '#'}, {0xFF0000, 'R'}, {0x00FF00, 'G'},
                                       {0x0000FF, 'B'}, {0xFFFF00, 'Y'}};

// Engine objects freed at the end of a test.
struct RopObjects {
    // Owns the engine objects a test creates, and deletes them when the test ends. It is declared
    // after the Device, so it is destroyed before the device.
    std::vector<CLIPOBJ*> clips;
    std::vector<BRUSHOBJ*> brushes;
    std::vector<XLATEOBJ*> xlates;
    ~RopObjects()
    {
        for (CLIPOBJ* c : clips)
            winplat::engine::DeleteClipObj(c);
        for (BRUSHOBJ* b : brushes)
            winplat::engine::DeleteBrushObj(b);
        for (XLATEOBJ* x : xlates)
            winplat::engine::DeleteXlateObj(x);
    }
    // The comma operator returns the object just recorded, so a test can create and register it in
    // one expression.
    CLIPOBJ* Clip(CLIPOBJ* c) { return clips.push_back(c), c; }
    BRUSHOBJ* Brush(BRUSHOBJ* b) { return brushes.push_back(b), b; }
    XLATEOBJ* Xlate(XLATEOBJ* x) { return xlates.push_back(x), x; }
};

// The colour index of a COLORREF in the band (0xRRGGBB).
ULONG Index(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// --- Ternary raster operations ---------------------------------------------

// The reference: each bit of the result is the code's bit (P*4 + S*2 + D).
ULONG Reference(BYTE code, ULONG p, ULONG s, ULONG d)
{
    // Works on the 24 colour bits one at a time. Take code 0xCC: with P = 0, S = 1, D = 0 the
    // index is 2, and bit 2 of 0xCC is 1, so the result copies the source.
    ULONG result = 0;
    for (int bit = 0; bit < 24; ++bit) {
        const int index = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
        result |= static_cast<ULONG>((code >> index) & 1) << bit;
    }
    return result;
}

TEST(UnidrvRasterOps, EveryTernaryCodeOnOnePixelFollowsItsBits)
{
    Device device;
    // Every pairing of pattern, source and destination bits appears in
    // each channel: P F0, S CC, D AA, and other mixtures in the others.
    const COLORREF pen = RGB(0x0F, 0x3C, 0xF0);
    const ULONG p = Index(pen), s = 0x55CCC3, d = 0x33AA96;
    RopObjects objects;
    BRUSHOBJ* brush = objects.Brush(winplat::engine::CreateSolidBrushObj(pen));
    // The brush's colour must equal the band index of the pen, or the reference would compute with
    // pattern bits the renderer never saw.
    ASSERT_EQ(brush->iSolidColor, p);
    UnidrvCairoRenderer renderer;
    // Fresh 1 x 1 surfaces on each pass, so every code starts from the same destination d and
    // source s.
    for (int code = 0; code < 256; ++code) {
        Surface target(device, 1, 1), source(device, 1, 1);
        target.Set(0, 0, d);
        source.Set(0, 0, s);
        RECTL rect{0, 0, 1, 1};
        POINTL origin{0, 0};
        // The same code sits in both bytes of the ROP4, for example 0x66 becomes 0x6666.
        // Foreground and background therefore agree, and no mask is needed.
        EXPECT_TRUE(renderer.BitBlt(target.Get(), source.Get(), nullptr, nullptr, nullptr, &rect, &origin, nullptr,
                                    brush, &origin, static_cast<ROP4>(code | (code << 8))));
        EXPECT_EQ(target.At(0, 0), Reference(static_cast<BYTE>(code), p, s, d)) << "ROP3 " << code;
    }
}

TEST(UnidrvRasterOps, AMaskChoosesTheForegroundOrTheBackgroundCode)
{
    Device device;
    // The mask is filled with 0, so only the bits set at x = 1 and x = 3 are on. The target keeps
    // its default white fill.
    Surface target(device, 4, 1), source(device, 4, 1), mask(device, 4, 1, BMF_1BPP, 0);
    for (LONG x = 0; x < 4; ++x)
        source.Set(x, 0, 0xFF0000);
    mask.Set(1, 0, 1);
    mask.Set(3, 0, 1);
    UnidrvCairoRenderer renderer;
    RECTL rect{0, 0, 4, 1};
    POINTL origin{0, 0};
    // Foreground SRCCOPY, background the destination: the source where the
    // mask is set.
    EXPECT_TRUE(renderer.BitBlt(target.Get(), source.Get(), mask.Get(), nullptr, nullptr, &rect, &origin, &origin,
                                nullptr, &origin, 0xAACC));
    EXPECT_EQ(target.Picture(kRopLegend), ".R.R\n");
}

// --- Sources of every depth through their translation -----------------------

struct DepthCase {
    const char* name;
    ULONG format;
    std::vector<ULONG> raw;  // the source's four pixels
    // Chooses which translation object the test builds for the source.
    enum { Trivial, Palette, Fields } xlate;
    // Read only for Fields: the red, green and blue masks in that order.
    FLONG masks[3];
    std::vector<ULONG> expected;  // the band's colours
};

// RGBQUAD lists blue, green, then red. Entry 1 is red, 2 green, 3 blue, 4 white, 5 yellow and 6
// grey; entries 0 and 7 to 15 are black.
const RGBQUAD kPalette[16] = {{0, 0, 0, 0},     {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0},
                              {255, 255, 255, 0}, {0, 255, 255, 0}, {128, 128, 128, 0}};

// The 16-bit expectations widen a field by repeating its top bits. The 5-5-5 red field of 0x4000
// is 16, and (16 << 3) | (16 >> 2) = 0x84. The 5-6-5 green field of 0x0400 is 32, and (32 << 2) |
// (32 >> 4) = 0x82. In the last case the first mask, 0xFF, takes red from the low byte, so
// 0x563412 becomes 0x123456.
const DepthCase kDepthCases[] = {
    {"1 bit through a palette", BMF_1BPP, {0, 1, 1, 0}, DepthCase::Palette, {}, {kBlack, 0xFF0000, 0xFF0000, kBlack}},
    {"4 bits through a palette", BMF_4BPP, {1, 2, 3, 6}, DepthCase::Palette, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080}},
    {"8 bits through a palette", BMF_8BPP, {4, 5, 0, 2}, DepthCase::Palette, {}, {kWhite, 0xFFFF00, kBlack, 0x00FF00}},
    {"16 bits 5-5-5", BMF_16BPP, {0x7FFF, 0x4000, 0x03E0, 0x001F}, DepthCase::Fields, {0x7C00, 0x03E0, 0x001F},
     {kWhite, 0x840000, 0x00FF00, 0x0000FF}},
    {"16 bits 5-6-5", BMF_16BPP, {0xF800, 0x07E0, 0x0400, 0xFFFF}, DepthCase::Fields, {0xF800, 0x07E0, 0x001F},
     {0xFF0000, 0x00FF00, 0x008200, kWhite}},
    {"24 bits as they are", BMF_24BPP, {0x123456, 0xFF0000, 0x00FF00, 0x0000FF}, DepthCase::Trivial, {},
     {0x123456, 0xFF0000, 0x00FF00, 0x0000FF}},
    {"32 bits as they are, the fourth byte dropped", BMF_32BPP, {0x80123456, 0xFFFF0000, 0, 0x000000FF},
     DepthCase::Trivial, {}, {0x123456, 0xFF0000, kBlack, 0x0000FF}},
    {"32 bits by masks in the other order", BMF_32BPP, {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00563412},
     DepthCase::Fields, {0x000000FF, 0x0000FF00, 0x00FF0000}, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456}},
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

class SourceDepth : public testing::TestWithParam<DepthCase>
{
};

TEST_P(SourceDepth, CopyBitsTranslatesEveryPixel)
{
    const DepthCase& c = GetParam();
    Device device;
    RopObjects objects;
    // The source is filled with 0, so any bits no pixel covers, such as a row's padding, are zero.
    Surface source(device, 4, 1, c.format, 0);
    for (LONG x = 0; x < 4; ++x)
        source.Set(x, 0, c.raw[static_cast<size_t>(x)]);
    XLATEOBJ* xlate = nullptr;
    if (c.xlate == DepthCase::Palette)
        xlate = objects.Xlate(winplat::engine::CreatePaletteXlateObj(kPalette, 16));
    else if (c.xlate == DepthCase::Fields)
        xlate = objects.Xlate(winplat::engine::CreateBitfieldsXlateObj(c.masks[0], c.masks[1], c.masks[2]));
    else
        xlate = objects.Xlate(winplat::engine::CreateTrivialXlateObj());
    // Every case needs a translation object, the trivial one included; a failed creation stops the
    // test.
    ASSERT_TRUE(xlate);
    Surface band(device, 6, 1);
    UnidrvCairoRenderer renderer;
    // The destination is x 1 to 5 on a band 6 wide. The checks on pixels 0 and 5 show that nothing
    // is written outside the rectangle.
    RECTL rect{1, 0, 5, 1};
    POINTL from{0, 0};
    EXPECT_TRUE(renderer.CopyBits(band.Get(), source.Get(), nullptr, xlate, &rect, &from));
    EXPECT_EQ(band.At(0, 0), kWhite);
    for (LONG x = 0; x < 4; ++x)
        EXPECT_EQ(band.At(x + 1, 0), c.expected[static_cast<size_t>(x)]) << "pixel " << x;
    EXPECT_EQ(band.At(5, 0), kWhite);
}

// gtest names take only letters, digits and underscores, so every other character becomes '_'. For
// example, "16 bits 5-5-5" becomes 16_bits_5_5_5.
INSTANTIATE_TEST_SUITE_P(Formats, SourceDepth, testing::ValuesIn(kDepthCases),
                         [](const testing::TestParamInfo<DepthCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(UnidrvRasterOps, CopyBitsKeepsToTheSourceTheClipAndAnOverlappingCopy)
{
    Device device;
    RopObjects objects;
    // The band starts white and the source is all red.
    Surface band(device, 6, 3), source(device, 2, 2);
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 2; ++x)
            source.Set(x, y, 0xFF0000);
    UnidrvCairoRenderer renderer;
    // A destination larger than the source: only the source's pixels; a
    // clip rectangle cuts them further.
    RECTL rect{0, 0, 4, 3};
    POINTL from{0, 0};
    // Only column 1 should turn red: the clip removes x = 0, the source's 2 x 2 size ends the copy
    // at x = 2, and it also leaves row 2 alone.
    const RECTL clip{1, 0, 6, 3};
    EXPECT_TRUE(renderer.CopyBits(band.Get(), source.Get(), objects.Clip(winplat::engine::CreateRectClip(clip)),
                                  nullptr, &rect, &from));
    EXPECT_EQ(band.Picture(kRopLegend), ".R....\n.R....\n......\n");
    // The band onto itself, moved right by one: read before it is written.
    RECTL moved{1, 0, 6, 3};
    // Each destination pixel x takes band pixel x - 1. Copied left to right in place, column 2
    // would read column 1 after it had turned white, so a red column 2 shows the reads come first.
    EXPECT_TRUE(renderer.CopyBits(band.Get(), band.Get(), nullptr, nullptr, &moved, &from));
    EXPECT_EQ(band.Picture(kRopLegend), "..R...\n..R...\n......\n");
}

TEST(UnidrvRasterOps, APathClipKeepsABitmapInsideThePath)
{
    Device device;
    RopObjects objects;
    // The source is filled with 0 and so is black; the band is white.
    Surface band(device, 8, 8), source(device, 8, 8, BMF_24BPP, 0);
    PathBuilder triangle;
    // LTOFX turns whole pixels into fixed-point coordinates. The triangle's hypotenuse runs from
    // (8,0) to (0,8), so a pixel is inside when x + 0.5 + y + 0.5 < 8. (6,0) gives 7 and is
    // inside; (4,5) gives 10 and is outside.
    triangle.MoveTo(POINTFIX{0, 0});
    triangle.LineTo(POINTFIX{LTOFX(8), 0});
    triangle.LineTo(POINTFIX{0, LTOFX(8)});
    triangle.CloseFigure();
    CLIPOBJ* clip = objects.Clip(winplat::engine::CreatePathClip(triangle));
    ASSERT_TRUE(clip);
    UnidrvCairoRenderer renderer;
    RECTL rect{0, 0, 8, 8};
    POINTL from{0, 0};
    EXPECT_TRUE(renderer.CopyBits(band.Get(), source.Get(), clip, nullptr, &rect, &from));
    EXPECT_EQ(band.At(0, 0), kBlack);
    EXPECT_EQ(band.At(7, 7), kWhite);
    EXPECT_EQ(band.At(6, 0), kBlack);
    EXPECT_EQ(band.At(0, 6), kBlack);
    // The centres of (7, 0) and (0, 7) lie on the slanted edge, a right one.
    EXPECT_EQ(band.At(7, 0), kWhite);
    EXPECT_EQ(band.At(0, 7), kWhite);
    EXPECT_EQ(band.At(4, 5), kWhite);
}

// --- Stretching --------------------------------------------------------------

struct StretchCase {
    const char* name;
    ULONG mode;
    std::vector<ULONG> source;  // one row
    RECTL dest;                 // on a row of 4
    std::vector<ULONG> expected;
};

constexpr ULONG kGrey = 0x808080;

// Each case shrinks four pixels into two, or enlarges two into four. COLORONCOLOR maps destination
// centre 0.5 to source position 1.0, which is pixel 1 (white), and centre 1.5 to 3.0, which is
// pixel 3 (red). HALFTONE averages black and white to 127.5, which the expectation rounds to 0x80.
// Destination pixels the rectangle does not reach keep the band's white.
const StretchCase kStretchCases[] = {
    {"black on white keeps the black of a shrunk pair", BLACKONWHITE, {kBlack, kWhite, kWhite, kWhite}, {0, 0, 2, 1},
     {kBlack, kWhite, kWhite, kWhite}},
    {"white on black keeps the white", WHITEONBLACK, {kBlack, kWhite, kBlack, kBlack}, {0, 0, 2, 1},
     {kWhite, kBlack, kWhite, kWhite}},
    {"colour on colour takes the pixel under the centre", COLORONCOLOR, {kBlack, kWhite, kBlack, 0xFF0000},
     {0, 0, 2, 1}, {kWhite, 0xFF0000, kWhite, kWhite}},
    {"halftone averages", HALFTONE, {kBlack, kWhite, 0xFF0000, 0xFF0000}, {0, 0, 2, 1}, {kGrey, 0xFF0000, kWhite, kWhite}},
    {"enlarging repeats each pixel", COLORONCOLOR, {0xFF0000, 0x0000FF}, {0, 0, 4, 1},
     {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF}},
    {"enlarging by halftone too", HALFTONE, {0xFF0000, 0x0000FF}, {0, 0, 4, 1}, {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF}},
    {"an inverted destination mirrors", COLORONCOLOR, {0xFF0000, 0x00FF00, 0x0000FF, kBlack}, {4, 0, 0, 1},
     {kBlack, 0x0000FF, 0x00FF00, 0xFF0000}},
    {"a destination past the band is cut", COLORONCOLOR, {0xFF0000, 0x0000FF}, {2, 0, 6, 1},
     {kWhite, kWhite, 0xFF0000, 0xFF0000}},
};

void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }

class StretchMode : public testing::TestWithParam<StretchCase>
{
};

TEST_P(StretchMode, CombinesTheSourcePixelsOfEachDestinationPixel)
{
    const StretchCase& c = GetParam();
    Device device;
    // The source row is as wide as the case's list, which is two or four pixels.
    const LONG width = static_cast<LONG>(c.source.size());
    Surface source(device, width, 1), band(device, 4, 1);
    for (LONG x = 0; x < width; ++x)
        source.Set(x, 0, c.source[static_cast<size_t>(x)]);
    UnidrvCairoRenderer renderer;
    // The source rectangle always covers the whole source row.
    RECTL dest = c.dest, src{0, 0, width, 1};
    EXPECT_TRUE(renderer.StretchBlt(band.Get(), source.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, &dest, &src,
                                    nullptr, c.mode));
    for (LONG x = 0; x < 4; ++x)
        EXPECT_EQ(band.At(x, 0), c.expected[static_cast<size_t>(x)]) << "pixel " << x;
}

INSTANTIATE_TEST_SUITE_P(Modes, StretchMode, testing::ValuesIn(kStretchCases),
                         [](const testing::TestParamInfo<StretchCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// MERGECOPY is the source AND the brush. Magenta 0xFF00FF AND yellow 0xFFFF00 gives red 0xFF0000,
// and the single source pixel is stretched over both band pixels.
TEST(UnidrvRasterOps, StretchBltRopAppliesItsCodeWithTheBrush)
{
    Device device;
    RopObjects objects;
    Surface source(device, 1, 1), band(device, 2, 1);
    source.Set(0, 0, 0xFF00FF);
    UnidrvCairoRenderer renderer;
    RECTL dest{0, 0, 2, 1}, src{0, 0, 1, 1};
    // MERGECOPY: source and brush.
    EXPECT_TRUE(renderer.StretchBltROP(band.Get(), source.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, &dest,
                                       &src, nullptr, COLORONCOLOR,
                                       objects.Brush(winplat::engine::CreateSolidBrushObj(RGB(255, 255, 0))), 0xC0C0));
    EXPECT_EQ(band.At(0, 0), 0xFF0000u);
    EXPECT_EQ(band.At(1, 0), 0xFF0000u);
}

// --- Parallelograms -----------------------------------------------------------

struct PlgCase {
    // Each corner lies on pixel edges. In "upright", (1,1), (3,1) and (1,3) put the 2 x 2 source
    // onto pixels 1 and 2 of rows 1 and 2.
    const char* name;
    POINTL corners[3];  // where the source's top left, top right and bottom left go
    const char* picture;
};

// A 2 x 2 source: R G on top, B Y below, onto a 4 x 4 band.
const PlgCase kPlgCases[] = {
    {"upright", {{1, 1}, {3, 1}, {1, 3}}, "....\n.RG.\n.BY.\n....\n"},
    {"enlarged", {{0, 0}, {4, 0}, {0, 4}}, "RRGG\nRRGG\nBBYY\nBBYY\n"},
    {"mirrored left to right", {{3, 1}, {1, 1}, {3, 3}}, "....\n.GR.\n.YB.\n....\n"},
    {"upside down", {{1, 3}, {3, 3}, {1, 1}}, "....\n.BY.\n.RG.\n....\n"},
    {"a quarter turn clockwise", {{3, 1}, {3, 3}, {1, 1}}, "....\n.BR.\n.YG.\n....\n"},
    {"a quarter turn anticlockwise", {{1, 3}, {1, 1}, {3, 3}}, "....\n.GY.\n.RB.\n....\n"},
    {"sheared", {{0, 0}, {2, 0}, {2, 4}}, "RG..\n.RG.\n.BY.\n..BY\n"},
};

// Lets gtest print a parallelogram case by its name.
void PrintTo(const PlgCase& c, std::ostream* os) { *os << c.name; }

class Parallelogram : public testing::TestWithParam<PlgCase>
{
};

TEST_P(Parallelogram, EachPixelTakesTheSourcePixelItsCentreMapsTo)
{
    const PlgCase& c = GetParam();
    Device device;
    Surface source(device, 2, 2), band(device, 4, 4);
    source.Set(0, 0, 0xFF0000);
    source.Set(1, 0, 0x00FF00);
    source.Set(0, 1, 0x0000FF);
    source.Set(1, 1, 0xFFFF00);
    // The corners are converted to fixed point exactly as the whole-pixel values in the table, so
    // the cases' pixel centres map to source positions with no rounding.
    POINTFIX corners[3];
    for (int i = 0; i < 3; ++i)
        corners[i] = POINTFIX{LTOFX(c.corners[i].x), LTOFX(c.corners[i].y)};
    RECTL src{0, 0, 2, 2};
    UnidrvCairoRenderer renderer;
    EXPECT_TRUE(renderer.PlgBlt(band.Get(), source.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, corners, &src,
                                nullptr, COLORONCOLOR));
    EXPECT_EQ(band.Picture(kRopLegend), c.picture);
}

INSTANTIATE_TEST_SUITE_P(Corners, Parallelogram, testing::ValuesIn(kPlgCases),
                         [](const testing::TestParamInfo<PlgCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// --- Blends and key colours ---------------------------------------------------

struct AlphaCase {
    const char* name;
    ULONG format;
    ULONG source;       // raw
    BYTE constant;
    bool perPixel;
    ULONG expected;     // over white
};

// Worked over white: a constant of 128 on black leaves 255 × 127 / 255 = 0x7F per channel.
// Premultiplied half red has alpha 0x80 and red 0x80, so red = 0x80 + 0x7F = 0xFF and the other
// channels = 0x7F. With per-pixel alpha 0xFF and a constant of 128, the constant alone halves the
// source.
const AlphaCase kAlphaCases[] = {
    {"opaque constant", BMF_24BPP, 0x0000FF, 255, false, 0x0000FF},
    {"half constant", BMF_24BPP, 0x000000, 128, false, 0x7F7F7F},
    {"nothing", BMF_24BPP, 0x000000, 0, false, kWhite},
    {"premultiplied half black", BMF_32BPP, 0x80000000, 255, true, 0x7F7F7F},
    {"premultiplied half red", BMF_32BPP, 0x80800000, 255, true, 0xFF7F7F},
    {"premultiplied transparent", BMF_32BPP, 0x00000000, 255, true, kWhite},
    {"premultiplied and a constant", BMF_32BPP, 0xFF000000, 128, true, 0x7F7F7F},
};

void PrintTo(const AlphaCase& c, std::ostream* os) { *os << c.name; }

class Blend : public testing::TestWithParam<AlphaCase>
{
};

TEST_P(Blend, LaysTheSourceOverTheBand)
{
    const AlphaCase& c = GetParam();
    Device device;
    Surface source(device, 1, 1, c.format, 0), band(device, 2, 1);
    source.Set(0, 0, c.source);
    // The fields are the blend operation, the flags, the constant alpha, and the alpha format.
    // AC_SRC_ALPHA asks for the source's own alpha, which is premultiplied.
    BLENDOBJ blend{{AC_SRC_OVER, 0, c.constant, static_cast<BYTE>(c.perPixel ? AC_SRC_ALPHA : 0)}};
    RECTL dest{0, 0, 1, 1}, src{0, 0, 1, 1};
    UnidrvCairoRenderer renderer;
    EXPECT_TRUE(renderer.AlphaBlend(band.Get(), source.Get(), nullptr, nullptr, &dest, &src, &blend));
    EXPECT_EQ(band.At(0, 0), c.expected);
    // The second band pixel lies outside the destination and must stay white.
    EXPECT_EQ(band.At(1, 0), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Alpha, Blend, testing::ValuesIn(kAlphaCases),
                         [](const testing::TestParamInfo<AlphaCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(UnidrvRasterOps, ABlendOfAnIndexedSourceGoesThroughItsPaletteAndThePathClip)
{
    Device device;
    RopObjects objects;
    // Every source byte is filled with index 1, red in kPalette. The path covers x 0 to 2, so only
    // the left half of the band may change.
    Surface source(device, 4, 4, BMF_8BPP, 1), band(device, 4, 4);
    PathBuilder half;
    half.MoveTo(POINTFIX{0, 0});
    half.LineTo(POINTFIX{LTOFX(2), 0});
    half.LineTo(POINTFIX{LTOFX(2), LTOFX(4)});
    half.LineTo(POINTFIX{0, LTOFX(4)});
    half.CloseFigure();
    BLENDOBJ blend{{AC_SRC_OVER, 0, 255, 0}};
    RECTL dest{0, 0, 4, 4}, src{0, 0, 4, 4};
    UnidrvCairoRenderer renderer;
    EXPECT_TRUE(renderer.AlphaBlend(band.Get(), source.Get(), objects.Clip(winplat::engine::CreatePathClip(half)),
                                    objects.Xlate(winplat::engine::CreatePaletteXlateObj(kPalette, 16)), &dest, &src,
                                    &blend));
    EXPECT_EQ(band.Picture(kRopLegend), "RR..\nRR..\nRR..\nRR..\n");
}

TEST(UnidrvRasterOps, TransparentBltLeavesOutTheKeyColour)
{
    Device device;
    RopObjects objects;
    // The source is filled with index 0. Only (1,0) is set to red and (0,1) to green, so (0,0) and
    // (1,1) hold the key and leave their 2 x 2 blocks white once stretched onto the 4 x 4 band.
    Surface source(device, 2, 2, BMF_8BPP, 0), band(device, 4, 4);
    source.Set(1, 0, 1);
    source.Set(0, 1, 2);
    RECTL dest{0, 0, 4, 4}, src{0, 0, 2, 2};
    UnidrvCairoRenderer renderer;
    // The key is the source's raw index 0 (black in the palette).
    EXPECT_TRUE(renderer.TransparentBlt(band.Get(), source.Get(), nullptr,
                                        objects.Xlate(winplat::engine::CreatePaletteXlateObj(kPalette, 16)), &dest,
                                        &src, 0, 0));
    EXPECT_EQ(band.Picture(kRopLegend), "..RR\n..RR\nGG..\nGG..\n");
}

// --- Gradients ----------------------------------------------------------------

TRIVERTEX Vertex(LONG x, LONG y, ULONG rgb)
{
    // Each 8-bit channel goes into the high byte of its 16-bit COLOR16, and alpha is 0. The
    // expected colours below are the high bytes of the interpolated values.
    return TRIVERTEX{x, y, static_cast<COLOR16>(((rgb >> 16) & 0xFF) << 8), static_cast<COLOR16>(((rgb >> 8) & 0xFF) << 8),
                     static_cast<COLOR16>((rgb & 0xFF) << 8), 0};
}

TEST(UnidrvRasterOps, GradientRectanglesRunFromEdgeToEdge)
{
    Device device;
    Surface band(device, 4, 4);
    TRIVERTEX v[2] = {Vertex(0, 0, 0x000000), Vertex(4, 4, 0xFF0000)};
    GRADIENT_RECT rect{0, 1};
    UnidrvCairoRenderer renderer;
    EXPECT_TRUE(renderer.GradientFill(band.Get(), nullptr, nullptr, v, 2, &rect, 1, nullptr, nullptr,
                                      GRADIENT_FILL_RECT_H));
    // Centres at 1/8, 3/8, 5/8, 7/8 of 0xFF00.
    EXPECT_EQ(band.At(0, 0), 0x1F0000u);
    // Horizontal rectangles vary only with x, so row 3 matches row 0. Pixel 1 takes 0xFF00 × 3/8 =
    // 0x5FA0, whose high byte is 0x5F.
    EXPECT_EQ(band.At(1, 3), 0x5F0000u);
    EXPECT_EQ(band.At(2, 0), 0x9F0000u);
    EXPECT_EQ(band.At(3, 2), 0xDF0000u);
    EXPECT_TRUE(renderer.GradientFill(band.Get(), nullptr, nullptr, v, 2, &rect, 1, nullptr, nullptr,
                                      GRADIENT_FILL_RECT_V));
    // The vertical fill varies with y instead, so column 3 of row 0 takes the first value and row
    // 3 the last.
    EXPECT_EQ(band.At(3, 0), 0x1F0000u);
    EXPECT_EQ(band.At(0, 3), 0xDF0000u);
}

TEST(UnidrvRasterOps, GradientTrianglesWeighTheirCornersAndShareAnEdgeOnce)
{
    Device device;
    Surface band(device, 8, 8);
    // Two triangles that make the square (0,0)-(8,8), red at the top left.
    TRIVERTEX v[4] = {Vertex(0, 0, 0xFF0000), Vertex(8, 0, 0x000000), Vertex(8, 8, 0x000000), Vertex(0, 8, 0x000000)};
    GRADIENT_TRIANGLE mesh[2] = {{0, 1, 2}, {0, 2, 3}};
    UnidrvCairoRenderer renderer;
    // Drawn with an exclusive or over black, a pixel drawn twice would
    // show; here each triangle is drawn once onto white, and none is left.
    EXPECT_TRUE(renderer.GradientFill(band.Get(), nullptr, nullptr, v, 4, mesh, 2, nullptr, nullptr,
                                      GRADIENT_FILL_TRIANGLE));
    // The band starts white, so a white pixel here is one neither triangle drew.
    size_t white = 0;
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 8; ++x)
            white += band.At(x, y) == kWhite;
    EXPECT_EQ(white, 0u);
    // The top-left pixel's centre (0.5, 0.5) has red weight 1 - 1/16: in
    // the upper triangle (0,0),(8,0),(8,8) red falls with x.
    EXPECT_EQ(band.At(0, 0), 0xEF0000u);
    // The centre (7.5, 7.5) lies on the shared diagonal, and both triangles give red weight 1/16
    // there: 0xFF00 / 16 = 0x0FF0, whose high byte is 0x0F.
    EXPECT_EQ(band.At(7, 7), 0x0F0000u);
    // (3.5, 4.5) lies below the diagonal, where red falls with y: 3.5 / 8.
    EXPECT_EQ(band.At(3, 4), 0x6F0000u);
    // A single triangle covers only the pixels whose centres are inside;
    // those on its shared diagonal belong to one side.
    Surface lone(device, 8, 8);
    EXPECT_TRUE(renderer.GradientFill(lone.Get(), nullptr, nullptr, v, 4, mesh, 1, nullptr, nullptr,
                                      GRADIENT_FILL_TRIANGLE));
    size_t drawn = 0;
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 8; ++x)
            drawn += lone.At(x, y) != kWhite;
    Surface other(device, 8, 8);
    EXPECT_TRUE(renderer.GradientFill(other.Get(), nullptr, nullptr, v, 4, mesh + 1, 1, nullptr, nullptr,
                                      GRADIENT_FILL_TRIANGLE));
    size_t drawnOther = 0;
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 8; ++x)
            drawnOther += other.At(x, y) != kWhite;
    // Since the two triangles fill the whole square between them, a total of exactly 64 means no
    // pixel is claimed by both.
    EXPECT_EQ(drawn + drawnOther, 64u);
    // A mesh naming a corner that is not there is refused.
    GRADIENT_TRIANGLE bad{0, 1, 4};
    // Index 4 is past the four vertices given.
    EXPECT_FALSE(renderer.GradientFill(band.Get(), nullptr, nullptr, v, 4, &bad, 1, nullptr, nullptr,
                                       GRADIENT_FILL_TRIANGLE));
}

TEST(UnidrvRasterOps, GradientTrianglesAtTheFarthestCoordinatesCoverTheBand)
{
    // Corners at the ends of 32 bits: their areas take more than 64 bits,
    // yet the band inside is one colour, every pixel of it.
    Device device;
    // The corners span the whole 32-bit range. A difference of nearly 2^32 squared in the area's
    // cross product does not fit in 64 bits.
    const LONG far = 2147483647;
    const LONG near = -2147483647 - 1;
    const struct {
        TRIVERTEX v[3];
    } cases[] = {
        {{Vertex(near, near, 0x402080), Vertex(far, near, 0x402080), Vertex(0, far, 0x402080)}},
        {{Vertex(far, far, 0x402080), Vertex(near, far, 0x402080), Vertex(far, near, 0x402080)}},
        {{Vertex(near, -8, 0x402080), Vertex(far, -8, 0x402080), Vertex(4, far, 0x402080)}},
    };
    UnidrvCairoRenderer renderer;
    for (const auto& c : cases) {
        Surface band(device, 8, 8);
        TRIVERTEX v[3] = {c.v[0], c.v[1], c.v[2]};
        GRADIENT_TRIANGLE mesh{0, 1, 2};
        EXPECT_TRUE(renderer.GradientFill(band.Get(), nullptr, nullptr, v, 3, &mesh, 1, nullptr, nullptr,
                                          GRADIENT_FILL_TRIANGLE));
        for (LONG y = 0; y < 8; ++y)
            for (LONG x = 0; x < 8; ++x) {
                // The weights meet the area in double precision: a channel may
                // come out one below its value.
                const ULONG p = band.At(x, y);
                // Every corner is 0x402080, so every channel must come out as that value or one
                // less.
                const ULONG r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
                EXPECT_TRUE((r == 0x40 || r == 0x3F) && (g == 0x20 || g == 0x1F) && (b == 0x80 || b == 0x7F))
                    << std::hex << p << " at " << std::dec << x << "," << y;
            }
    }
}

// --- Brushes ------------------------------------------------------------------

struct HatchCase {
    ULONG style;
    const char* picture;  // an 8 x 8 fill from the origin
};

const HatchCase kHatchCases[] = {
    {HS_HORIZONTAL, "########\n........\n........\n........\n........\n........\n........\n........\n"},
    {HS_VERTICAL, "#.......\n#.......\n#.......\n#.......\n#.......\n#.......\n#.......\n#.......\n"},
    {HS_FDIAGONAL, "#.......\n.#......\n..#.....\n...#....\n....#...\n.....#..\n......#.\n.......#\n"},
    {HS_BDIAGONAL, ".......#\n......#.\n.....#..\n....#...\n...#....\n..#.....\n.#......\n#.......\n"},
    {HS_CROSS, "########\n#.......\n#.......\n#.......\n#.......\n#.......\n#.......\n#.......\n"},
    {HS_DIAGCROSS, "#......#\n.#....#.\n..#..#..\n...##...\n...##...\n..#..#..\n.#....#.\n#......#\n"},
};

class Hatch : public testing::TestWithParam<HatchCase>
{
};

TEST_P(Hatch, PaintsItsStyleInItsColours)
{
    Device device;
    RopObjects objects;
    // The band is filled with grey 0x80 bytes, which the legend does not know. A picture made only
    // of '#' and '.' therefore shows the brush covered every pixel.
    Surface band(device, 8, 8, BMF_24BPP, 0x80);
    BRUSHOBJ* hatch = objects.Brush(
        winplat::engine::CreateHatchBrushObj(GetParam().style, RGB(0, 0, 0), RGB(255, 255, 255), band.Get()));
    ASSERT_TRUE(hatch);
    // A hatch brush is not solid, so its solid colour is 0xFFFFFFFF rather than a band index.
    EXPECT_EQ(hatch->iSolidColor, 0xFFFFFFFFu);
    UnidrvCairoRenderer renderer;
    POINTL origin{0, 0};
    EXPECT_TRUE(renderer.Paint(band.Get(), nullptr, hatch, &origin, R2_COPYPEN));
    EXPECT_EQ(band.Picture(kRopLegend), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(Styles, Hatch, testing::ValuesIn(kHatchCases),
                         [](const testing::TestParamInfo<HatchCase>& info) {
                             // Names each case by the numeric value of its style, such as HS_0.
                             return "HS_" + std::to_string(info.param.style);
                         });

TEST(UnidrvRasterOps, ABrushLinesUpAcrossTwoBands)
{
    Device device;
    RopObjects objects;
    // A 3 x 3 pattern of 4-bit pixels: a diagonal of red, through a
    // palette. The same fill of a 7 x 10 page in one band and in two bands
    // of 5 rows, each with the brush origin at the page's origin.
    Surface pattern(device, 3, 3, BMF_4BPP, 0x44);
    for (LONG i = 0; i < 3; ++i)
        pattern.Set(i, i, 1);
    XLATEOBJ* palette = objects.Xlate(winplat::engine::CreatePaletteXlateObj(kPalette, 16));
    UnidrvCairoRenderer renderer;
    Surface whole(device, 7, 10), top(device, 7, 5), bottom(device, 7, 5);
    // The rectangle and brush origin are given in page rows, moved up by the band's top. With
    // origin y = -5 the bottom band's row 0 lines up with page row 5, as it does in the whole
    // page.
    auto fill = [&](Surface& band, LONG bandTop) {
        BRUSHOBJ* brush = objects.Brush(winplat::engine::CreatePatternBrushObj(pattern.Get(), palette, band.Get()));
        ASSERT_TRUE(brush);
        RECTL rect{1, 2 - bandTop, 6, 9 - bandTop};
        POINTL origin{0, -bandTop};
        // 0xF0F0 is PATCOPY in both bytes, so only the brush is used and no source is needed.
        EXPECT_TRUE(renderer.BitBlt(band.Get(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, brush,
                                    &origin, 0xF0F0));
    };
    fill(whole, 0);
    fill(top, 0);
    fill(bottom, 5);
    EXPECT_EQ(top.Picture(kRopLegend) + bottom.Picture(kRopLegend), whole.Picture(kRopLegend));
    // Row 2 is red at x = 2 and 5, row 3 only at x = 3, and so on. Columns 0 and 6 and rows 0 and
    // 9 stay white, outside the rectangle.
    EXPECT_EQ(whole.Picture(kRopLegend), vtest::Rows({".......", ".......", "..R..R.", "...R...", ".R..R..", "..R..R.",
                                                   "...R...", ".R..R..", "..R..R.", "......."}));
}

TEST(UnidrvRasterOps, APatternBrushFillsAPathAndExclusiveOrsWithPatInvert)
{
    Device device;
    RopObjects objects;
    Surface band(device, 8, 2);
    BRUSHOBJ* hatch =
        objects.Brush(winplat::engine::CreateHatchBrushObj(HS_VERTICAL, RGB(255, 0, 0), RGB(255, 255, 255), band.Get()));
    // The path object is made for this call and deleted right after FillPath.
    PATHOBJ* ppo = UnidrvPageProgram::RectanglePath(RECTL{0, 0, 4, 2}).Create();
    ASSERT_TRUE(ppo);
    UnidrvCairoRenderer renderer;
    POINTL origin{0, 0};
    // The vertical hatch puts a red line at x = 0 every 8 pixels with white between. Filling x 0
    // to 4 therefore reds only column 0, and the hatch's white leaves the rest unchanged.
    EXPECT_TRUE(renderer.FillPath(band.Get(), ppo, nullptr, hatch, &origin, R2_COPYPEN | (R2_COPYPEN << 8),
                                  FP_ALTERNATEMODE));
    winplat::engine::DeletePathObj(ppo);
    EXPECT_EQ(band.Picture(kRopLegend), "R.......\nR.......\n");
    // PATINVERT of the same brush: red over red gives black, white over
    // white black, and over the untouched white the inverse of white.
    RECTL rect{0, 0, 8, 1};
    // 0x5A is the brush XOR the destination, over row 0 only. At x = 0 red XOR red and at x = 1 to
    // 3 white XOR white both give 0, and at x = 4 to 7 the hatch's white XOR the band's white is
    // also 0, so the row turns black. Row 1 is left as it was.
    EXPECT_TRUE(renderer.BitBlt(band.Get(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, hatch,
                                &origin, 0x5A5A));
    EXPECT_EQ(band.Picture(kRopLegend), "########\nR.......\n");
}

}  // namespace
