// Unidrv's bitmap drawing into a 24-bit band of 2,448 x 337 pixels (a
// Letter band at 288 dpi), in megapixels a second of destination, beside a
// memcpy of the same bytes: BitBlt SRCCOPY from a 24-bit source (rows
// copied as they are), BitBlt of a 256-colour source through its palette,
// BitBlt with a ternary code that reads all three inputs, StretchBlt at
// twice the size (COLORONCOLOR) and at half (HALFTONE), and AlphaBlend of a
// premultiplied 32-bit source. Each reports its pixels as items, so the
// ratio to BM_Memcpy's items a second is the figure to read.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "host/unidrv/UnidrvCairoRenderer.h"
#include "winplat/engine.h"
#include "winplat/engine_build.h"

namespace {

constexpr LONG kWidth = 2448;
constexpr LONG kHeight = 337;

struct Surfaces {
    Surfaces(ULONG sourceFormat, LONG sourceWidth, LONG sourceHeight)
    {
        device = winplat::engine::CreateDevice(reinterpret_cast<DHPDEV>(this));
        band = winplat::engine::CreateBandSurface(device, SIZEL{kWidth, kHeight}, BMF_24BPP, BMF_TOPDOWN, nullptr, 0);
        source = winplat::engine::CreateBandSurface(device, SIZEL{sourceWidth, sourceHeight}, sourceFormat,
                                                    BMF_TOPDOWN, nullptr, 0);
        BYTE* bits = static_cast<BYTE*>(source->pvBits);
        for (ULONG i = 0; i < source->cjBits; ++i)
            bits[i] = static_cast<BYTE>(i * 7);
    }
    ~Surfaces()
    {
        winplat::engine::DeleteBandSurface(source);
        winplat::engine::DeleteBandSurface(band);
        winplat::engine::DeleteDevice(device);
    }
    HDEV device;
    SURFOBJ* band;
    SURFOBJ* source;
};

void Count(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 3);
}

void BM_Memcpy(benchmark::State& state)
{
    std::vector<BYTE> from(static_cast<size_t>(kWidth) * kHeight * 3, 1), to(from.size());
    for (auto _ : state) {
        memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    Count(state);
}

void BitBlt(benchmark::State& state, ULONG format, XLATEOBJ* xlate, ROP4 rop4)
{
    Surfaces s(format, kWidth, kHeight);
    UnidrvCairoRenderer renderer;
    BRUSHOBJ* brush = winplat::engine::CreateSolidBrushObj(RGB(10, 200, 30));
    RECTL rect{0, 0, kWidth, kHeight};
    POINTL origin{0, 0};
    for (auto _ : state)
        renderer.BitBlt(s.band, s.source, nullptr, nullptr, xlate, &rect, &origin, nullptr, brush, &origin, rop4);
    winplat::engine::DeleteBrushObj(brush);
    Count(state);
}

void BM_BitBltSrcCopy(benchmark::State& state) { BitBlt(state, BMF_24BPP, nullptr, 0xCCCC); }

void BM_BitBltPalette(benchmark::State& state)
{
    std::vector<RGBQUAD> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[static_cast<size_t>(i)] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 3), 0};
    XLATEOBJ* xlate = winplat::engine::CreatePaletteXlateObj(palette.data(), 256);
    BitBlt(state, BMF_8BPP, xlate, 0xCCCC);
    winplat::engine::DeleteXlateObj(xlate);
}

// 0xB8: (S & P) | (D & ~P), a code without a shortcut.
void BM_BitBltTernary(benchmark::State& state) { BitBlt(state, BMF_24BPP, nullptr, 0xB8B8); }

void Stretch(benchmark::State& state, LONG sourceWidth, LONG sourceHeight, ULONG mode)
{
    Surfaces s(BMF_24BPP, sourceWidth, sourceHeight);
    UnidrvCairoRenderer renderer;
    RECTL dest{0, 0, kWidth, kHeight}, src{0, 0, sourceWidth, sourceHeight};
    for (auto _ : state)
        renderer.StretchBlt(s.band, s.source, nullptr, nullptr, nullptr, nullptr, nullptr, &dest, &src, nullptr, mode);
    Count(state);
}

void BM_StretchBltDouble(benchmark::State& state) { Stretch(state, kWidth / 2, kHeight / 2 + 1, COLORONCOLOR); }
void BM_StretchBltHalftoneHalf(benchmark::State& state) { Stretch(state, kWidth * 2, kHeight * 2, HALFTONE); }

void BM_AlphaBlendPerPixel(benchmark::State& state)
{
    Surfaces s(BMF_32BPP, kWidth, kHeight);
    UnidrvCairoRenderer renderer;
    RECTL rect{0, 0, kWidth, kHeight};
    BLENDOBJ blend{{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}};
    // Premultiplied: no channel above its alpha.
    BYTE* bits = static_cast<BYTE*>(s.source->pvBits);
    for (ULONG i = 0; i + 3 < s.source->cjBits; i += 4)
        bits[i] = bits[i + 1] = bits[i + 2] = static_cast<BYTE>(bits[i + 3] / 2);
    for (auto _ : state)
        renderer.AlphaBlend(s.band, s.source, nullptr, nullptr, &rect, &rect, &blend);
    Count(state);
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BitBltSrcCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BitBltPalette)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BitBltTernary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchBltDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchBltHalftoneHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphaBlendPerPixel)->Unit(benchmark::kMillisecond);
