// EngAlphaBlend: exact bytes for constant and per-pixel alpha, stretching,
// clipping, and the calls it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "winplat/engine.h"
#include "winplat/engine_build.h"
#include "winplat/testing.h"

namespace {

// A top-down surface over its own bytes, rows of exactly width pixels.
class Surface
{
public:
    // Rows are width times the bytes per pixel with no padding: 4 for 32bpp, 3 for 24bpp,
    // otherwise 1. The vector is resized to stride times height, so an empty byte list gives a
    // zero-filled surface. bytes_ is declared before pso_, so the buffer exists before the surface
    // is made over its data; it must not be resized afterwards.
    Surface(HDEV hdev, LONG width, LONG height, ULONG format, std::vector<BYTE> bytes)
        : bytes_(std::move(bytes))
    {
        LONG stride = width * (format == BMF_32BPP ? 4 : format == BMF_24BPP ? 3 : 1);
        bytes_.resize(stride * height);
        pso_ = winplat::engine::CreateBandSurface(hdev, SIZEL{width, height}, format, BMF_TOPDOWN, bytes_.data(),
                                                  stride);
    }
    // Every Surface must be destroyed before TearDown, which fails if any surface is still live.
    ~Surface() { winplat::engine::DeleteBandSurface(pso_); }
    SURFOBJ* Get() const { return pso_; }
    const std::vector<BYTE>& Bytes() const { return bytes_; }

private:
    std::vector<BYTE> bytes_;
    SURFOBJ* pso_;
};

std::vector<BYTE> Repeat(std::vector<BYTE> pixel, int times)
{
    std::vector<BYTE> bytes;
    for (int i = 0; i < times; ++i)
        bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    return bytes;
}

class AlphaBlendTest : public testing::Test
{
protected:
    void SetUp() override { hdev_ = winplat::engine::CreateDevice(nullptr); }
    void TearDown() override
    {
        winplat::engine::DeleteDevice(hdev_);
        EXPECT_EQ(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Surface), 0u);
    }
    HDEV hdev_ = nullptr;
};

// The fields follow BLENDFUNCTION order: operation, flags, source constant alpha, alpha format.
BLENDOBJ Blend(BYTE constant_alpha, BYTE format) { return BLENDOBJ{{AC_SRC_OVER, 0, constant_alpha, format}}; }

}  // namespace

TEST_F(AlphaBlendTest, PremultipliedPixelsOverWhite)
{
    // Opaque red, transparent, half-covered orange (premultiplied), opaque white.
    Surface source(hdev_, 2, 2, BMF_32BPP, {0, 0, 255, 255, 0, 0, 0, 0, 0, 64, 128, 128, 255, 255, 255, 255});
    // The destination rectangle starts at (1, 1), so row 0 and column 0 must stay white.
    Surface dest(hdev_, 3, 3, BMF_24BPP, Repeat({255, 255, 255}, 9));
    RECTL to{1, 1, 3, 3}, from{0, 0, 2, 2};
    BLENDOBJ blend = Blend(255, AC_SRC_ALPHA);
    ASSERT_TRUE(EngAlphaBlend(dest.Get(), source.Get(), nullptr, nullptr, &to, &from, &blend));
    // The premultiplied half-covered pixel adds white times (255 - 128) / 255 = 127 to each
    // channel. That gives 0 + 127, 64 + 127 and 128 + 127.
    const std::vector<BYTE> expected = {
        255, 255, 255, 255, 255, 255, 255, 255, 255,  // row 0 untouched
        255, 255, 255, 0,   0,   255, 255, 255, 255,  // red; transparent leaves white
        255, 255, 255, 127, 191, 255, 255, 255, 255,  // 255 - 128 of white is 127 more
    };
    EXPECT_EQ(dest.Bytes(), expected);
}

TEST_F(AlphaBlendTest, ConstantAlphaOnEveryCombination)
{
    struct Case {
        const char* what;
        ULONG source_format;
        std::vector<BYTE> source;
        ULONG dest_format;
        std::vector<BYTE> dest;
        BYTE constant_alpha;
        BYTE alpha_format;
        std::vector<BYTE> expected;
    };
    // Worked case "premultiplied with constant": a constant alpha of 128 scales the source to {0,
    // 32, 64, alpha 64}. White is kept at 255 × (255 - 64) / 255 = 191, giving 191, 223, 255. For
    // a 24-bit source the alpha counts as opaque, which is why the 32-bit destination's alpha
    // becomes 51.
    const Case cases[] = {
        {"24 over 24 at 128", BMF_24BPP, {0, 0, 255}, BMF_24BPP, {255, 255, 255}, 128, 0, {127, 127, 255}},
        {"opaque constant copies", BMF_24BPP, {1, 2, 3}, BMF_24BPP, {200, 200, 200}, 255, 0, {1, 2, 3}},
        {"zero constant keeps", BMF_24BPP, {1, 2, 3}, BMF_24BPP, {200, 201, 202}, 0, 0, {200, 201, 202}},
        {"24 over 32 blends the alpha too", BMF_24BPP, {0, 0, 0}, BMF_32BPP, {100, 100, 100, 0}, 51, 0,
         {80, 80, 80, 51}},
        {"premultiplied with constant", BMF_32BPP, {0, 64, 128, 128}, BMF_24BPP, {255, 255, 255}, 128,
         AC_SRC_ALPHA, {191, 223, 255}},
        {"premultiplied over 32", BMF_32BPP, {100, 50, 0, 100}, BMF_32BPP, {10, 20, 30, 40}, 255, AC_SRC_ALPHA,
         {106, 62, 18, 124}},
    };
    for (const Case& c : cases) {
        // Each case runs on fresh 1×1 surfaces, and SCOPED_TRACE names the case in any failure.
        SCOPED_TRACE(c.what);
        Surface source(hdev_, 1, 1, c.source_format, c.source);
        Surface dest(hdev_, 1, 1, c.dest_format, c.dest);
        RECTL rect{0, 0, 1, 1};
        BLENDOBJ blend = Blend(c.constant_alpha, c.alpha_format);
        ASSERT_TRUE(EngAlphaBlend(dest.Get(), source.Get(), nullptr, nullptr, &rect, &rect, &blend));
        EXPECT_EQ(dest.Bytes(), c.expected);
    }
}

TEST_F(AlphaBlendTest, StretchesByNearestPixel)
{
    // Two source pixels stretched over four columns and two rows: each source column covers two
    // destination columns, and the single source row fills both rows.
    Surface source(hdev_, 2, 1, BMF_24BPP, {0, 0, 255, 255, 0, 0});
    Surface dest(hdev_, 4, 2, BMF_24BPP, Repeat({9, 9, 9}, 8));
    RECTL to{0, 0, 4, 2}, from{0, 0, 2, 1};
    BLENDOBJ blend = Blend(255, 0);
    ASSERT_TRUE(EngAlphaBlend(dest.Get(), source.Get(), nullptr, nullptr, &to, &from, &blend));
    std::vector<BYTE> row = Repeat({0, 0, 255}, 2);
    for (BYTE b : Repeat({255, 0, 0}, 2))
        row.push_back(b);
    std::vector<BYTE> expected = row;
    expected.insert(expected.end(), row.begin(), row.end());
    EXPECT_EQ(dest.Bytes(), expected);
}

TEST_F(AlphaBlendTest, DestinationWiderThanALongSpansIsSafe)
{
    Surface source(hdev_, 2, 1, BMF_24BPP, {0, 0, 255, 255, 0, 0});
    Surface dest(hdev_, 4, 1, BMF_24BPP, Repeat({9, 9, 9}, 4));
    // The rectangle spans the whole LONG range, so its width of 2^32 - 1 does not fit in a LONG.
    // Pixel x = 0 lies 2^31 from the left edge, so it maps to source column 2^31 × 2 / (2^32 - 1),
    // just over 1. Only the four pixels inside the surface are written.
    RECTL to{-2147483647 - 1, 0, 2147483647, 1}, from{0, 0, 2, 1};
    BLENDOBJ blend = Blend(255, 0);
    ASSERT_TRUE(EngAlphaBlend(dest.Get(), source.Get(), nullptr, nullptr, &to, &from, &blend));
    // The surface lies just right of the rectangle's middle: the second source pixel.
    EXPECT_EQ(dest.Bytes(), Repeat({255, 0, 0}, 4));
}

TEST_F(AlphaBlendTest, StaysInsideTheClip)
{
    Surface source(hdev_, 4, 1, BMF_24BPP, Repeat({0, 0, 0}, 4));
    RECTL rect{0, 0, 4, 1};
    BLENDOBJ blend = Blend(255, 0);
    // A black source over a white destination shows exactly which columns the clip lets through.
    const RECTL middle{1, 0, 3, 1};
    const RECTL pieces[] = {{0, 0, 1, 1}, {3, 0, 4, 1}};
    CLIPOBJ* rect_clip = winplat::engine::CreateRectClip(middle);
    CLIPOBJ* region = winplat::engine::CreateRegionClip(pieces, 2);
    // A driver's own copy of a complex clip's public fields: only its bounds count.
    CLIPOBJ copy = *region;
    copy.rclBounds = middle;
    struct Case {
        CLIPOBJ* clip;
        std::vector<BYTE> expected;
    };
    const std::vector<BYTE> w = {255, 255, 255}, k = {0, 0, 0};
    auto join = [](std::vector<std::vector<BYTE>> pixels) {
        std::vector<BYTE> bytes;
        for (auto& p : pixels)
            bytes.insert(bytes.end(), p.begin(), p.end());
        return bytes;
    };
    // A null clip paints all four columns. The rectangle paints columns 1 and 2, and the region
    // paints columns 0 and 3.
    const Case cases[] = {
        {nullptr, join({k, k, k, k})},
        {rect_clip, join({w, k, k, w})},
        {region, join({k, w, w, k})},
        {&copy, join({w, k, k, w})},
    };
    for (const Case& c : cases) {
        Surface dest(hdev_, 4, 1, BMF_24BPP, Repeat(w, 4));
        ASSERT_TRUE(EngAlphaBlend(dest.Get(), source.Get(), c.clip, nullptr, &rect, &rect, &blend));
        EXPECT_EQ(dest.Bytes(), c.expected);
    }
    // TearDown counts only surfaces, so the clips are deleted here.
    winplat::engine::DeleteClipObj(rect_clip);
    winplat::engine::DeleteClipObj(region);
}

TEST_F(AlphaBlendTest, OntoItselfReadsTheSourceFirst)
{
    Surface both(hdev_, 3, 1, BMF_24BPP, {10, 10, 10, 20, 20, 20, 30, 30, 30});
    // Source and destination overlap by one pixel. Blending left to right in place would copy 10
    // into both pixels, so the expected 20 at the end proves the source was read before it was
    // overwritten.
    RECTL to{1, 0, 3, 1}, from{0, 0, 2, 1};
    BLENDOBJ blend = Blend(255, 0);
    ASSERT_TRUE(EngAlphaBlend(both.Get(), both.Get(), nullptr, nullptr, &to, &from, &blend));
    EXPECT_EQ(both.Bytes(), (std::vector<BYTE>{10, 10, 10, 10, 10, 10, 20, 20, 20}));
}

TEST_F(AlphaBlendTest, RefusesWhatItCannotBlend)
{
    // Empty byte lists give zero-filled surfaces; only whether each call is accepted is checked.
    Surface rgb(hdev_, 2, 2, BMF_24BPP, {});
    Surface rgba(hdev_, 2, 2, BMF_32BPP, {});
    Surface indexed(hdev_, 2, 2, BMF_8BPP, {});
    // outside reaches past the 2×2 source, and empty has zero width.
    RECTL all{0, 0, 2, 2}, outside{1, 1, 3, 3}, empty{1, 1, 1, 2};
    BLENDOBJ plain = Blend(255, 0), per_pixel = Blend(255, AC_SRC_ALPHA);
    // An operation value of 1 is not AC_SRC_OVER.
    BLENDOBJ other_op{{1, 0, 255, 0}};
    ULONG table[2] = {0, 1};
    XLATEOBJ trivial{0, XO_TRIVIAL, PAL_BGR, PAL_BGR, 0, nullptr};
    XLATEOBJ lookup{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, table};
    XLATEOBJ fields{0, 0, PAL_BITFIELDS, PAL_BGR, 0, nullptr};  // a copy: its masks are not in it
    struct Case {
        const char* what;
        SURFOBJ* dest;
        SURFOBJ* source;
        XLATEOBJ* xlate;
        RECTL* to;
        RECTL* from;
        BLENDOBJ* blend;
        BOOL result;
    };
    // An 8-bit source is accepted with or without a table translation, but never with per-pixel
    // alpha. Per-pixel alpha also needs a 32-bit source, and an 8-bit destination is refused
    // outright.
    const Case cases[] = {
        {"plain", rgba.Get(), rgb.Get(), nullptr, &all, &all, &plain, TRUE},
        {"trivial translation", rgb.Get(), rgba.Get(), &trivial, &all, &all, &per_pixel, TRUE},
        {"table translation of an 8-bit source", rgb.Get(), indexed.Get(), &lookup, &all, &all, &plain, TRUE},
        {"8-bit destination", indexed.Get(), rgb.Get(), nullptr, &all, &all, &plain, FALSE},
        {"8-bit source as it is", rgb.Get(), indexed.Get(), nullptr, &all, &all, &plain, TRUE},
        {"per-pixel alpha of an 8-bit source", rgb.Get(), indexed.Get(), &lookup, &all, &all, &per_pixel, FALSE},
        {"a translation it cannot read", rgb.Get(), rgba.Get(), &fields, &all, &all, &plain, FALSE},
        {"per-pixel alpha without alpha", rgba.Get(), rgb.Get(), nullptr, &all, &all, &per_pixel, FALSE},
        {"source outside its surface", rgb.Get(), rgba.Get(), nullptr, &all, &outside, &plain, FALSE},
        {"empty destination", rgb.Get(), rgba.Get(), nullptr, &empty, &all, &plain, FALSE},
        {"other operation", rgb.Get(), rgba.Get(), nullptr, &all, &all, &other_op, FALSE},
        {"no blend", rgb.Get(), rgba.Get(), nullptr, &all, &all, nullptr, FALSE},
        {"no source", rgb.Get(), nullptr, nullptr, &all, &all, &plain, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EngAlphaBlend(c.dest, c.source, nullptr, c.xlate, c.to, c.from, c.blend), c.result) << c.what;
}
