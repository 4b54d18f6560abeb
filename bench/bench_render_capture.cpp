// Band capture against a plain copy: a Letter page at 288 dpi (2448 x 3168
// pixels, 23.3 MB) in bands of 100 rows, handed to ImageProcessing band by
// band, beside one memcpy of the same bytes into a buffer of the same size.
// BM_CaptureLetterPage keeps one plug-in object across pages (the later
// pages of a document); target: within 1.5 times the copy's time per page.
// BM_CaptureFirstLetterPage makes a new device context for every page (the
// first page of a document, whose buffer is sized there), beside
// BM_MemcpyIntoFreshMemory, a copy into a new mapping of its own; target:
// within 2 times that copy. BM_CaptureRatios reports both ratios of the run.
//
// A first page meets memory the process never touched: every page of its
// buffer faults in. So both first-page figures take new mappings each
// time: the copy maps its own, and the allocator hands large blocks out as
// mappings of their own, as in a new process (glibc would otherwise raise
// its mapping threshold after the first free and give the freed block back,
// already faulted in, to every later iteration).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/mman.h>

#include <chrono>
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

double g_msPerPage[4] = {};  // capture, first page, copy, copy into fresh memory

void SetPagesPerSecond(benchmark::State& state)
{
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPageBytes));
}

// Hands the page to ImageProcessing band by band.
void HandPage(COemUni2* plugin, DEVOBJ* devobj, const std::vector<BYTE>& page)
{
    IPPARAMS params{};
    params.dwSize = sizeof params;
    params.bBanding = TRUE;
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
        plugin->ImageProcessing(devobj, const_cast<BYTE*>(page.data()) + static_cast<size_t>(top) * kStride, &header,
                                nullptr, 0, &params, &result);
    }
}

// Large blocks as mappings of their own, freed back to the system, as a new
// process has them before its first large free.
void KeepLargeBlocksMapped() { mallopt(M_MMAP_THRESHOLD, 128 * 1024); }

// Wall time of the iterations so far, per page, into g_msPerPage[slot].
class PageTimer
{
public:
    explicit PageTimer(int slot) : slot_(slot) {}
    void Start() { start_ = std::chrono::steady_clock::now(); }
    void Stop()
    {
        total_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
        g_msPerPage[slot_] = total_ / ++pages_;
    }

private:
    int slot_;
    std::chrono::steady_clock::time_point start_;
    double total_ = 0;
    int pages_ = 0;
};

void BM_CaptureLetterPage(benchmark::State& state)
{
    std::vector<BYTE> page = MakePage();
    COemUni2* plugin = new COemUni2;
    OemPdev* pdev = new OemPdev;
    pdev->ReservePageBuffer();
    pdev->SetPageRows(kHeight);  // as EnablePDEV records GDIINFO's rows
    pdev->SetCaptureOn(true);
    DEVOBJ devobj{};
    devobj.pdevOEM = pdev;
    PageTimer timer(0);
    for (auto _ : state) {
        timer.Start();
        HandPage(plugin, &devobj, page);
        if (!pdev->HasCapturedPage()) {
            state.SkipWithError("the page was not captured");
            break;
        }
        benchmark::DoNotOptimize(pdev->GetCaptureData());
        pdev->EndCapturedPage();
        timer.Stop();
    }
    SetPagesPerSecond(state);
    plugin->DisablePDEV(&devobj);
    plugin->Release();
}

// The first page of a document: a new device context, its buffer reserved
// as EnablePDEV reserves it, captures one page and goes.
void BM_CaptureFirstLetterPage(benchmark::State& state)
{
    std::vector<BYTE> page = MakePage();
    KeepLargeBlocksMapped();
    COemUni2* plugin = new COemUni2;
    PageTimer timer(1);
    for (auto _ : state) {
        timer.Start();
        OemPdev* pdev = new OemPdev;
        pdev->ReservePageBuffer();
        pdev->SetPageRows(kHeight);
        pdev->SetCaptureOn(true);
        DEVOBJ devobj{};
        devobj.pdevOEM = pdev;
        HandPage(plugin, &devobj, page);
        if (!pdev->HasCapturedPage()) {
            state.SkipWithError("the page was not captured");
            plugin->DisablePDEV(&devobj);
            break;
        }
        benchmark::DoNotOptimize(pdev->GetCaptureData());
        plugin->DisablePDEV(&devobj);
        timer.Stop();
    }
    SetPagesPerSecond(state);
    plugin->Release();
}

void BM_MemcpyLetterPage(benchmark::State& state)
{
    std::vector<BYTE> page = MakePage();
    std::vector<BYTE> copy(kPageBytes);
    PageTimer timer(2);
    for (auto _ : state) {
        timer.Start();
        memcpy(copy.data(), page.data(), kPageBytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        timer.Stop();
    }
    SetPagesPerSecond(state);
}

// The copy into a new mapping, unmapped after: every page of it is touched
// for the first time, as the first page's capture touches its buffer.
void BM_MemcpyIntoFreshMemory(benchmark::State& state)
{
    std::vector<BYTE> page = MakePage();
    KeepLargeBlocksMapped();
    PageTimer timer(3);
    for (auto _ : state) {
        timer.Start();
        void* mapped = mmap(nullptr, kPageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            state.SkipWithError("no memory to map");
            break;
        }
        memcpy(mapped, page.data(), kPageBytes);
        benchmark::DoNotOptimize(mapped);
        benchmark::ClobberMemory();
        munmap(mapped, kPageBytes);
        timer.Stop();
    }
    SetPagesPerSecond(state);
}

void BM_CaptureRatios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    if (g_msPerPage[2] <= 0 || g_msPerPage[3] <= 0) {
        state.SkipWithError("the copies did not run");
        return;
    }
    state.counters["capture/memcpy"] = g_msPerPage[0] / g_msPerPage[2];
    state.counters["first/fresh memcpy"] = g_msPerPage[1] / g_msPerPage[3];
}

}  // namespace

BENCHMARK(BM_CaptureLetterPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureFirstLetterPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyLetterPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyIntoFreshMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureRatios)->Iterations(1);
