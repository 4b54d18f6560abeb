// Coordinates are what the PDF writer formats most, each by one
// crt::snprintf(buffer, n, "%f", x): ours against glibc's in the same run.
// Target: ours no slower than twice glibc's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "winplat/crt.h"

namespace {

// A page's worth of values: device units divided by 4 (quarters), points
// from transforms (any fraction), colour components, some negatives.
const std::vector<double>& Coordinates()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 random(1);
        std::uniform_int_distribution<int> device(0, 3200);
        std::uniform_real_distribution<double> points(-40.0, 800.0);
        std::uniform_real_distribution<double> colour(0.0, 1.0);
        std::vector<double> v;
        for (int i = 0; i < 4096; ++i) {
            switch (i % 4) {
            case 0:
                v.push_back(device(random) / 4.0);
                break;
            case 1:
            case 2:
                v.push_back(points(random));
                break;
            default:
                v.push_back(colour(random));
                break;
            }
        }
        return v;
    }();
    return values;
}

template <typename Format>
void FormatCoordinates(benchmark::State& state, Format format)
{
    const std::vector<double>& values = Coordinates();
    char buffer[64];
    size_t i = 0;
    for (auto _ : state) {
        int length = format(buffer, sizeof buffer, values[i++ & 4095]);
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(buffer);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CrtSnprintfCoordinate(benchmark::State& state)
{
    FormatCoordinates(state, [](char* b, size_t n, double x) { return crt::snprintf(b, n, "%f", x); });
}
BENCHMARK(BM_CrtSnprintfCoordinate);

void BM_GlibcSnprintfCoordinate(benchmark::State& state)
{
    FormatCoordinates(state, [](char* b, size_t n, double x) { return std::snprintf(b, n, "%f", x); });
}
BENCHMARK(BM_GlibcSnprintfCoordinate);

}  // namespace
