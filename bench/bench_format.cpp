// The PDF writer formats every path point through LStringA::AppendFormat:
// the engine hands each "%f" alone to crt::snprintf. Here the move-to of a
// content stream, "%f %f m\r\n", by the engine against one crt::snprintf of
// the whole format (and glibc's, for scale) in the same run.
// Target: the engine no slower than twice the plain crt::snprintf loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "foundation/LStringA.h"
#include "winplat/crt.h"

namespace {

// Points of a page: quarters of device units and arbitrary fractions.
const std::vector<double>& Coordinates()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 random(7);
        std::uniform_int_distribution<int> device(0, 3200);
        std::uniform_real_distribution<double> points(-40.0, 800.0);
        std::vector<double> v;
        for (int i = 0; i < 4096; ++i)
            v.push_back(i % 2 ? device(random) / 4.0 : points(random));
        return v;
    }();
    return values;
}

void BM_AppendFormatMoveTo(benchmark::State& state)
{
    const std::vector<double>& values = Coordinates();
    LStringA stream;
    size_t i = 0;
    for (auto _ : state) {
        if ((i & 1023) == 0)
            stream.Clear();  // a content stream of 512 points, its buffer kept
        uint64_t length = stream.AppendFormat("%f %f m\r\n", values[i & 4095], values[(i + 1) & 4095]);
        benchmark::DoNotOptimize(length);
        i += 2;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendFormatMoveTo);

template <typename Format>
void FormatMoveTo(benchmark::State& state, Format format)
{
    const std::vector<double>& values = Coordinates();
    char buffer[128];
    size_t i = 0;
    for (auto _ : state) {
        int length = format(buffer, sizeof buffer, values[i & 4095], values[(i + 1) & 4095]);
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(buffer);
        i += 2;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CrtSnprintfMoveTo(benchmark::State& state)
{
    FormatMoveTo(state, [](char* b, size_t n, double x, double y) {
        return crt::snprintf(b, n, "%f %f m\r\n", x, y);
    });
}
BENCHMARK(BM_CrtSnprintfMoveTo);

void BM_GlibcSnprintfMoveTo(benchmark::State& state)
{
    FormatMoveTo(state, [](char* b, size_t n, double x, double y) {
        return std::snprintf(b, n, "%f %f m\r\n", x, y);
    });
}
BENCHMARK(BM_GlibcSnprintfMoveTo);

}  // namespace
