// The cairo renderer's text: a run's opaque rectangle, its glyph outlines at
// their origins in the fore brush and its extra rectangles, in that order
// and inside the clip, on a band surface with fonts made by hand.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/unidrv/UnidrvCairoRenderer.h"
#include "tests/unidrv/render_fixture.h"
#include "winplat/engine.h"
#include "winplat/engine_build.h"

namespace {

using winplat::engine::PathBuilder;

// A white 24-bit top-down band over memory of its own.
class TextBand
{
public:
    // Each row takes three bytes a pixel, rounded up to a multiple of four: width 16 gives 48, and
    // width 5 gives 15 rounded up to 16. Every byte starts at 0xFF, so the whole band starts white
    // and reads back as '.'.
    TextBand(LONG width, LONG height)
        : width_(width), height_(height), stride_((width * 3 + 3) & ~3),
          bits_(static_cast<size_t>(stride_) * height, 0xFF)
    {
        // The band's own address is the device's dhpdev. The device is made first because the
        // surface is made on it.
        device_ = winplat::engine::CreateDevice(reinterpret_cast<DHPDEV>(this));
        // The surface draws straight into bits_, so bits_ must stay in place, and keep its size,
        // for as long as the surface lives.
        surface_ = winplat::engine::CreateBandSurface(device_, SIZEL{width, height}, BMF_24BPP, BMF_TOPDOWN,
                                                      bits_.data(), stride_);
    }
    // Objects are torn down in the reverse of the order they were made: the surface goes before
    // the device it was made on.
    ~TextBand()
    {
        winplat::engine::DeleteBandSurface(surface_);
        winplat::engine::DeleteDevice(device_);
    }
    SURFOBJ* Get() { return surface_; }
    // Writes one character a pixel, top row first, each row ending in a newline. A colour the
    // legend lacks shows as '?', so any stray colour fails the comparison with vtest::Rows.
    std::string Picture(const std::map<ULONG, char>& legend) const
    {
        std::string text;
        for (LONG y = 0; y < height_; ++y) {
            for (LONG x = 0; x < width_; ++x) {
                auto found = legend.find(vtest::PixelAt(bits_, stride_, x, y));
                text += found == legend.end() ? '?' : found->second;
            }
            text += '\n';
        }
        return text;
    }

private:
    // stride_ is declared before bits_, and members are set up in the order they are declared, so
    // bits_ can use stride_ for its size.
    LONG width_, height_, stride_;
    std::vector<BYTE> bits_;
    HDEV device_ = nullptr;
    SURFOBJ* surface_ = nullptr;
};

// A font of two glyphs standing on their origins, in FIX relative to them:
// 1 a 3 x 3 square, 2 an L one pixel thick.
class SquareFont
{
public:
    // Outlines run from y -3 to 0, so a glyph stands above its origin: glyph 1 at origin (2, 5)
    // covers columns 2 to 4 in rows 2 to 4. Only indices 1 and 2 are added, so any other index is
    // one the font lacks.
    SquareFont()
    {
        font_ = winplat::engine::CreateFontObj(winplat::engine::FontDescription{});
        PathBuilder square;
        square.MoveTo(POINTFIX{0, LTOFX(-3)});
        square.LineTo(POINTFIX{LTOFX(3), LTOFX(-3)});
        square.LineTo(POINTFIX{LTOFX(3), 0});
        square.LineTo(POINTFIX{0, 0});
        square.CloseFigure();
        winplat::engine::AddGlyphOutline(font_, 1, square, LTOFX(4));
        PathBuilder ell;
        // The L is a stem one pixel wide from y -3 to -1 on a foot three wide from -1 to 0. At
        // origin (6, 5) that is column 6 in rows 2 and 3, and columns 6 to 8 in row 4.
        ell.MoveTo(POINTFIX{0, LTOFX(-3)});
        ell.LineTo(POINTFIX{LTOFX(1), LTOFX(-3)});
        ell.LineTo(POINTFIX{LTOFX(1), LTOFX(-1)});
        ell.LineTo(POINTFIX{LTOFX(3), LTOFX(-1)});
        ell.LineTo(POINTFIX{LTOFX(3), 0});
        ell.LineTo(POINTFIX{0, 0});
        ell.CloseFigure();
        winplat::engine::AddGlyphOutline(font_, 2, ell, LTOFX(4));
    }
    ~SquareFont() { winplat::engine::DeleteFontObj(font_); }
    FONTOBJ* Get() { return font_; }

private:
    FONTOBJ* font_;
};

// Each Brushes object makes its two brushes when it is built and deletes both when it goes. The
// tests pass red as the fore brush and blue as the opaque brush.
struct Brushes {
    BRUSHOBJ* red = winplat::engine::CreateSolidBrushObj(0x0000FF);
    BRUSHOBJ* blue = winplat::engine::CreateSolidBrushObj(0xFF0000);
    ~Brushes()
    {
        winplat::engine::DeleteBrushObj(red);
        winplat::engine::DeleteBrushObj(blue);
    }
};

// The red brush's 0x0000FF reads back from the band as 0xFF0000, so '#' marks what the fore brush
// drew and 'b' marks what the opaque brush drew.
const std::map<ULONG, char> kTextLegend = {{0xFFFFFF, '.'}, {0xFF0000, '#'}, {0x0000FF, 'b'}};

struct TextCase {
    const char* name;
    std::vector<GLYPHPOS> glyphs;
    bool opaque;
    std::vector<RECTL> extra;  // without the closing zeros
    RECTL clip;                // empty: no clip
    // The foreground mix is in the low byte and the background mix in the next byte, as kCopy and
    // the NOP case build them.
    MIX mix;
    std::string picture;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class UnidrvCairoText : public testing::TestWithParam<TextCase>
{
};

// Every case draws on a 16 x 8 band. The run's bounds and the opaque rectangle are both (1,
// 1)-(15, 7), so the opaque fill covers columns 1 to 14 and rows 1 to 6.
TEST_P(UnidrvCairoText, DrawsOpaqueThenGlyphsThenExtraInsideTheClip)
{
    const TextCase& c = GetParam();
    TextBand band(16, 8);
    ASSERT_TRUE(band.Get());
    SquareFont font;
    Brushes brushes;
    STROBJ* pstro = winplat::engine::CreateStrObj(c.glyphs.data(), static_cast<ULONG>(c.glyphs.size()), nullptr,
                                                  RECTL{1, 1, 15, 7}, SO_GLYPHINDEX_TEXTOUT);
    // A case with an empty clip rectangle, such as the zeroed {} one, passes no clip at all.
    CLIPOBJ* clip = c.clip.right > c.clip.left ? winplat::engine::CreateRectClip(c.clip) : nullptr;
    RECTL opaque{1, 1, 15, 7};
    std::vector<RECTL> extra = c.extra;
    // The list handed over ends in the closing zero rectangle that the cases leave out.
    extra.push_back(RECTL{0, 0, 0, 0});
    POINTL origin{0, 0};
    UnidrvCairoRenderer renderer;
    // The opaque rectangle is passed only when the case asks for it.
    EXPECT_TRUE(renderer.TextOut(band.Get(), pstro, font.Get(), clip, extra.data(), c.opaque ? &opaque : nullptr,
                                 brushes.red, brushes.blue, &origin, c.mix));
    EXPECT_EQ(band.Picture(kTextLegend), c.picture);
    winplat::engine::DeleteStrObj(pstro);
    if (clip)
        winplat::engine::DeleteClipObj(clip);
}

const MIX kCopy = R2_COPYPEN | (R2_COPYPEN << 8);

// Glyph 1 at (2, 6) fills rows 3 to 5, and the extra rectangle (1, 5)-(15, 6) then paints row 5
// red over both glyph and background. A clip of columns 3 to 7 cuts all three layers alike.
// Origins two billion pixels away are skipped rather than wrapped onto the band.
INSTANTIATE_TEST_SUITE_P(
    Runs, UnidrvCairoText,
    testing::Values(
        TextCase{"GlyphsStandOnTheirOrigins",
                 {{1, nullptr, {2, 5}}, {2, nullptr, {6, 5}}, {1, nullptr, {11, 4}}},
                 false,
                 {},
                 {},
                 kCopy,
                 vtest::Rows({"................", "...........###..", "..###.#....###..", "..###.#....###..",
                              "..###.###.......", "................", "................", "................"})},
        TextCase{"OpaqueUnderGlyphsAndTheUnderlineOverThem",
                 {{1, nullptr, {2, 6}}, {2, nullptr, {6, 6}}},
                 true,
                 {{1, 5, 15, 6}},
                 {},
                 kCopy,
                 vtest::Rows({"................", ".bbbbbbbbbbbbbb.", ".bbbbbbbbbbbbbb.", ".b###b#bbbbbbbb.",
                              ".b###b#bbbbbbbb.", ".##############.", ".bbbbbbbbbbbbbb.", "................"})},
        TextCase{"AllCutToTheClip",
                 {{1, nullptr, {2, 6}}, {2, nullptr, {6, 6}}},
                 true,
                 {{1, 5, 15, 6}},
                 {3, 0, 8, 8},
                 kCopy,
                 vtest::Rows({"................", "...bbbbb........", "...bbbbb........", "...##b#b........",
                              "...##b#b........", "...#####........", "...bbbbb........", "................"})},
        // A foreground that changes nothing leaves the opaque rectangle alone.
        TextCase{"NopForegroundDrawsOnlyTheBackground",
                 {{1, nullptr, {2, 6}}},
                 true,
                 {{1, 5, 15, 6}},
                 {},
                 R2_NOP | (R2_COPYPEN << 8),
                 vtest::Rows({"................", ".bbbbbbbbbbbbbb.", ".bbbbbbbbbbbbbb.", ".bbbbbbbbbbbbbb.",
                              ".bbbbbbbbbbbbbb.", ".bbbbbbbbbbbbbb.", ".bbbbbbbbbbbbbb.", "................"})},
        // Glyphs far off the band are passed over, not drawn at a wrapped place.
        TextCase{"GlyphsOffTheBandAreLeft",
                 {{1, nullptr, {-2000000000, 5}}, {1, nullptr, {2, 2000000000}}, {1, nullptr, {8, 4}}},
                 false,
                 {},
                 {},
                 kCopy,
                 vtest::Rows({"................", "........###.....", "........###.....", "........###.....",
                              "................", "................", "................", "................"})}));

// Glyph 99 is not in the font and is skipped, while glyph 1 at (4, 3) still fills columns 4 to 6
// in rows 0 to 2. No clip, extra rectangles, opaque rectangle or opaque brush is passed.
TEST(UnidrvCairoTextGlyphs, AGlyphTheFontDoesNotHaveIsLeftOut)
{
    TextBand band(8, 4);
    SquareFont font;
    Brushes brushes;
    const GLYPHPOS glyphs[] = {{99, nullptr, {1, 3}}, {1, nullptr, {4, 3}}};
    STROBJ* pstro = winplat::engine::CreateStrObj(glyphs, 2, u"xy", RECTL{0, 0, 8, 4}, 0);
    POINTL origin{0, 0};
    UnidrvCairoRenderer renderer;
    EXPECT_TRUE(renderer.TextOut(band.Get(), pstro, font.Get(), nullptr, nullptr, nullptr, brushes.red, nullptr,
                                 &origin, kCopy));
    EXPECT_EQ(band.Picture(kTextLegend), vtest::Rows({"....###.", "....###.", "....###.", "........"}));
    winplat::engine::DeleteStrObj(pstro);
}

}  // namespace
