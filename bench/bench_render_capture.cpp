// Band capture against a plain copy: a Letter page at 288 dpi (2448 x 3168
// pixels, 23.3 MB) in bands of 100 rows, handed to ImageProcessing band by
// band, beside one memcpy of the same bytes into a buffer of the same size.
// Target: capture within 1.5 times the copy's time per page.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "render_plugin/COemUni2.h"
#include "render_plugin/OemPdev.h"

namespace {

constexpr LONG kWidth = 2448;
constexpr LONG kHeight = 3168;
constexpr LONG kBandRows = 100;
constexpr LONG kStride = (kWidth * 3 + 3) & ~3;
constexpr size_t kPageBytes = static_cast<size_t>(kStride) * kHeight;

// The page's bytes, patterned so that nothing is all zeros.
std::vector<BYTE> MakePage()
{
    std::vector<BYTE> page(kPageBytes);
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<BYTE>(i * 7 + (i >> 12));
    return page;
}

void SetPagesPerSecond(benchmark::State& state)
{
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPageBytes));
}

void BM_CaptureLetterPage(benchmark::State& state)
{
    std::vector<BYTE> page = MakePage();
    COemUni2* plugin = new COemUni2;
    OemPdev* pdev = new OemPdev;
    pdev->ReservePageBuffer();
    pdev->SetCaptureOn(true);
    DEVOBJ devobj{};
    devobj.pdevOEM = pdev;
    IPPARAMS params{};
    params.dwSize = sizeof params;
    params.bBanding = TRUE;
    for (auto _ : state) {
        for (LONG top = 0; top < kHeight; top += kBandRows) {
            BITMAPINFOHEADER header{};
            header.biSize = sizeof header;
            header.biWidth = kWidth;
            header.biHeight = top + kBandRows <= kHeight ? kBandRows : kHeight - top;
            header.biPlanes = 1;
            header.biBitCount = 24;
            header.biSizeImage = static_cast<DWORD>(kStride * header.biHeight);
            params.ptOffset = POINT{0, top};
            PBYTE result = nullptr;
            plugin->ImageProcessing(&devobj, page.data() + static_cast<size_t>(top) * kStride, &header, nullptr, 0,
                                    &params, &result);
        }
        if (!pdev->HasCapturedPage()) {
            state.SkipWithError("the page was not captured");
            break;
        }
        benchmark::DoNotOptimize(pdev->GetCaptureData());
        pdev->EndCapturedPage();
    }
    SetPagesPerSecond(state);
    plugin->DisablePDEV(&devobj);
    plugin->Release();
}

void BM_MemcpyLetterPage(benchmark::State& state)
{
    std::vector<BYTE> page = MakePage();
    std::vector<BYTE> copy(kPageBytes);
    for (auto _ : state) {
        memcpy(copy.data(), page.data(), kPageBytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    SetPagesPerSecond(state);
}

}  // namespace

BENCHMARK(BM_CaptureLetterPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyLetterPage)->Unit(benchmark::kMillisecond);
