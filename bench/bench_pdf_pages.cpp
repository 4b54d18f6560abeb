// Writing many pages: the PDF writer's speed in pages a second, and its
// memory as the page count grows. Every page holds three small content
// pieces ("q", a line, "Q"), as a page of vector drawing does.
//
// Target: the peak memory of writing 10,000 pages is within 10% of that of
// writing 100 pages (BM_PeakMemoryAsPagesGrow fails otherwise). Peak memory
// is the resident set at its peak (getrusage), measured in a child process
// for each page count so that the two do not share a peak; the writer's
// own heap peak (every operator new counted) is reported beside it: it
// grows by the cross-reference offsets, about 12 bytes an object.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <string>

#include "host_zlib.h"
#include "pdf/PdfWriter.h"
#include "winplat/registry.h"

// ---- Counting every operator new of the process ---------------------------

namespace {

std::atomic<uint64_t> g_live{0};
std::atomic<uint64_t> g_peak{0};

void* Allocate(size_t size)
{
    void* block = malloc(size ? size : 1);
    if (block) {
        uint64_t live = g_live += malloc_usable_size(block);
        uint64_t peak = g_peak.load();
        while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
        }
    }
    return block;
}

void Release(void* block)
{
    if (!block)
        return;
    g_live -= malloc_usable_size(block);
    free(block);
}

}  // namespace

void* operator new(size_t size)
{
    void* block = Allocate(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

namespace {

const char kLine[] = "0.000000 0.000000 m\r\n612.000000 791.000000 l\r\nS\r\n";
const WCHAR kOutput[] = u"C:\\bench.pdf";

bool WritePages(int pages)
{
    PdfWriter document(kOutput, 1);
    for (int page = 0; page < pages; ++page) {
        document.BeginPage();
        document.SaveGraphicsState();
        document.WriteContent(kLine, document.IsCompressing());
        document.RestoreGraphicsState();
        document.EndPage();
    }
    return document.FinishDocument();
}

struct JobMemory {
    bool ok = false;
    uint64_t maxRssKiB = 0;
    uint64_t heapPeakBytes = 0;
};

// Writes the pages in a child process: its peak resident set and the heap
// peak of the writing alone.
JobMemory MeasureInChild(int pages)
{
    JobMemory memory;
    int channel[2];
    if (pipe(channel) != 0)
        return memory;
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        uint64_t before = g_live.load();
        g_peak = before;
        uint64_t report = WritePages(pages) ? g_peak.load() - before : 0;
        ssize_t sent = write(channel[1], &report, sizeof report);
        _exit(sent == sizeof report && report ? 0 : 1);
    }
    close(channel[1]);
    if (child > 0) {
        ssize_t got = read(channel[0], &memory.heapPeakBytes, sizeof memory.heapPeakBytes);
        int status = 0;
        struct rusage usage{};
        if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
            got == sizeof memory.heapPeakBytes) {
            memory.ok = true;
            memory.maxRssKiB = static_cast<uint64_t>(usage.ru_maxrss);  // KiB on Linux
        }
    }
    close(channel[0]);
    return memory;
}

void BM_PeakMemoryAsPagesGrow(benchmark::State& state)
{
    JobMemory few;
    JobMemory many;
    for (auto _ : state) {
        few = MeasureInChild(100);
        many = MeasureInChild(10000);
    }
    if (!few.ok || !many.ok) {
        state.SkipWithError("the writer failed in a child process");
        return;
    }
    double growth = static_cast<double>(many.maxRssKiB) / static_cast<double>(few.maxRssKiB);
    state.counters["peak_KiB_100"] = static_cast<double>(few.maxRssKiB);
    state.counters["peak_KiB_10000"] = static_cast<double>(many.maxRssKiB);
    state.counters["peak_growth"] = growth;
    state.counters["heap_KiB_100"] = static_cast<double>(few.heapPeakBytes) / 1024.0;
    state.counters["heap_KiB_10000"] = static_cast<double>(many.heapPeakBytes) / 1024.0;
    if (growth > 1.10)
        state.SkipWithError("peak memory at 10,000 pages is more than 10% above that at 100 pages");
}

void BM_Pages(benchmark::State& state)
{
    int pages = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!WritePages(pages)) {
            state.SkipWithError("the writer failed");
            break;
        }
    }
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * pages, benchmark::Counter::kIsRate);
}

// The same with the host's zlib registered as the zlib DLL.
void BM_PagesDeflated(benchmark::State& state)
{
    HostZlibRegistration zlib;
    if (!zlib.IsRegistered()) {
        state.SkipWithError("the host's zlib cannot be registered");
        return;
    }
    BM_Pages(state);
}

}  // namespace

// The memory benchmark first: its children start from a process that has
// not yet written anything.
BENCHMARK(BM_PeakMemoryAsPagesGrow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pages)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagesDeflated)->Arg(10000)->Unit(benchmark::kMillisecond);

// A platform root of its own, so that the benchmark neither reads nor
// changes the user's registry and files.
int main(int argc, char** argv)
{
    char root[] = "/tmp/vellum-bench-XXXXXX";
    if (!mkdtemp(root))
        return 1;
    setenv("WINPLAT_ROOT", root, 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::string remove = std::string("rm -rf '") + root + "'";
    return system(remove.c_str()) == 0 ? 0 : 1;
}
