// Jobs that are large on purpose, through the whole print host as
// vellum-print prints them (the job read, played band by band through
// vellumdrv with cairo rendering each band, the PDF finished), at N and 10N
// of their drawing, so that the time per item shows whether the work grows
// with the input or faster:
//
// - BM_GradientTriangles/N: one gradient-fill of N triangles, each half an
//   A4 page (the page's diagonal halves, corners coloured at random).
// - BM_GradientRects/N: one gradient-fill of N rectangles, each the page.
// - BM_RandomPath/N: a filled and a stroked path of N random line segments
//   each across an A4 page (they cross each other about N^2 / 10 times).
//
// Reported: ms per job and us per item; the per-item figures at N and 10N
// should be about the same. No target beyond that.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host_zlib.h"

namespace {

// A platform root of the run's own, removed at the end.
class BenchRoot
{
public:
    BenchRoot()
    {
        char root[] = "/tmp/vellum-bench-hostile-XXXXXX";
        if (mkdtemp(root)) {
            path_ = root;
            setenv("WINPLAT_ROOT", root, 1);
        }
    }
    ~BenchRoot()
    {
        if (!path_.empty() && std::system(("rm -rf '" + path_ + "'").c_str()) != 0)
            std::fprintf(stderr, "%s stayed\n", path_.c_str());
    }
    const std::string& GetPath() const { return path_; }

private:
    std::string path_;
};

BenchRoot g_root;

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string Colour(std::mt19937& random)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(random() & 0xFFFFFF));
    return text;
}

std::string Job(const std::string& drawing)
{
    return "{\"document\": \"Hostile\", \"pages\": [{\"paper\": \"a4\", \"drawing\": [" + drawing + "]}]}";
}

// A4 is 595 x 842 points.
std::string GradientJob(int count, bool triangles)
{
    // At most 10,000 vertices an operation: an operation for each 2,500
    // entries.
    std::string drawing;
    const int perOp = 2500;
    for (int start = 0; start < count; start += perOp) {
        std::string v, m;
        std::mt19937 again(static_cast<unsigned>(start));
        for (int i = start; i < count && i < start + perOp; ++i) {
            const int first = 4 * (i - start);
            const double corners[4][2] = {{0, 0}, {595, 0}, {595, 842}, {0, 842}};
            for (int k = 0; k < 4; ++k)
                v += std::string(v.empty() ? "" : ", ") + "[" + Number(corners[k][0]) + ", " +
                     Number(corners[k][1]) + ", \"" + Colour(again) + "\"]";
            if (!m.empty())
                m += ", ";
            if (triangles)
                m += "[" + std::to_string(first + (i % 2)) + ", " + std::to_string(first + 1 + (i % 2)) + ", " +
                     std::to_string(i % 2 ? first : first + 3) + "]";
            else
                m += "[" + std::to_string(first) + ", " + std::to_string(first + 2) + "]";
        }
        drawing += std::string(drawing.empty() ? "" : ",\n") + "{\"op\": \"gradient-fill\", \"mode\": \"" +
                   (triangles ? "triangles" : "horizontal") + "\", \"vertices\": [" + v + "], \"mesh\": [" + m + "]}";
    }
    return Job(drawing);
}

std::string RandomPathJob(int segments)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(0, 595), y(0, 842);
    std::string drawing;
    for (int which = 0; which < 2; ++which) {
        std::string path;
        for (int i = 0; i <= segments; ++i)
            path += std::string(i == 0 ? "[\"move\", " : ", [\"line\", ") + Number(x(random)) + ", " +
                    Number(y(random)) + "]";
        drawing += which == 0 ? "{\"op\": \"fill-path\", \"colour\": \"#C0392B\", \"fill-mode\": \"winding\", "
                                "\"path\": [" + path + ", [\"close\"]]},\n"
                              : "{\"op\": \"stroke-path\", \"colour\": \"#1A5276\", \"pen\": {\"width\": 0.75}, "
                                "\"path\": [" + path + "]}";
    }
    return Job(drawing);
}

void PrintJobText(benchmark::State& state, const std::string& text, int items)
{
    HostZlibRegistration zlib;
    const std::string output = g_root.GetPath() + "/hostile.pdf";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PrintJob job;
        std::string error;
        if (!ParsePrintJob(text, g_root.GetPath() + "/hostile.json", &job, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        PrintRunOptions options;
        options.setOutput = true;
        options.output = output;
        options.uiModuleName = nullptr;
        PrintResult result = PlayPrintJob(job, options);
        if (result.outcome != PrintOutcome::kWritten) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::remove(output.c_str());
    }
    state.counters["us/item"] = seconds * 1e6 / (static_cast<double>(items) * state.iterations());
}

void BM_GradientTriangles(benchmark::State& state)
{
    PrintJobText(state, GradientJob(static_cast<int>(state.range(0)), true), static_cast<int>(state.range(0)));
}

void BM_GradientRects(benchmark::State& state)
{
    PrintJobText(state, GradientJob(static_cast<int>(state.range(0)), false), static_cast<int>(state.range(0)));
}

void BM_RandomPath(benchmark::State& state)
{
    PrintJobText(state, RandomPathJob(static_cast<int>(state.range(0))), static_cast<int>(state.range(0)));
}

}  // namespace

BENCHMARK(BM_GradientTriangles)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GradientRects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RandomPath)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
