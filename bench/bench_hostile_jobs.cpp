// Jobs that are large on purpose, through the whole print host as
// vellum-print prints them (the job read, played band by band through
// vellumdrv with cairo rendering each band, the PDF finished), at N and 10N
// of their drawing, so that the time per item shows whether the work grows
// with the input or faster:
//
// - BM_GradientTriangles/N: N triangles, each half an A4 page (the page's
//   diagonal halves, corners coloured at random), three to a page: what a
//   page's gradients may shade holds three of them.
// - BM_GradientRects/N: N rectangles, each the page, three to a page.
// - BM_RandomPath/N: a filled and a stroked path of N random line segments
//   each across an A4 page (they cross each other about N^2 / 10 times).
//
// Reported: ms per job and us per item; the per-item figures at N and 10N
// should be about the same. No target beyond that.
//
// - BM_GradientBound: the worst A0 pages the bound on a page's gradients
//   admits (four times the page's area, a triangle counting its rectangle
//   and two pixels a row), each the median of five prints as a ratio to
//   the anchor's in the same run: an A0 page with one gradient rectangle
//   over it. "slivers": triangles one pixel wide and the page's height,
//   as many as the bound holds (their rows cost the most); "triangles":
//   three of the page's diagonal halves; "rectangles": four of the page.
//   Target: each below 10 (a page of gradients at the bound takes at most
//   ten times a page with one). Measured: slivers 3.2, triangles 2.3,
//   rectangles 1.35 (anchor 3.3 s, Release, load average 21 on 15 cores).
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "host/print/PrintGradientWork.h"
#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintPaper.h"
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

std::string Job(const std::string& drawing, const char* paper = "a4")
{
    return std::string("{\"document\": \"Hostile\", \"pages\": [{\"paper\": \"") + paper + "\", \"drawing\": [" +
           drawing + "]}]}";
}

// A4 is 595 x 842 points.
std::string GradientJob(int count, bool triangles)
{
    // An operation, and a page, for each three entries.
    std::string pages;
    const int perOp = 3;
    for (int start = 0; start < count; start += perOp) {
        std::string drawing;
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
        drawing = "{\"op\": \"gradient-fill\", \"mode\": \"" + std::string(triangles ? "triangles" : "horizontal") +
                  "\", \"vertices\": [" + v + "], \"mesh\": [" + m + "]}";
        pages += std::string(pages.empty() ? "" : ",\n") + "{\"paper\": \"a4\", \"drawing\": [" + drawing + "]}";
    }
    return "{\"document\": \"Hostile\", \"pages\": [" + pages + "]}";
}

// A0 is 841 x 1189 mm, 2383.94 x 3370.39 points. count gradient entries over it: triangles (left, top), (right,
// top), (left, bottom), or rectangles from (left, top) to (right, bottom),
// with top and bottom beyond the page's, the k-th moved right by
// (k % columns) * step points; at most 3,000 entries an operation.
std::string A0GradientJob(int count, bool triangles, double left, double right, int columns, double step)
{
    std::string drawing;
    const int perOp = 3000;
    const size_t corners = triangles ? 3 : 2;
    for (int start = 0; start < count; start += perOp) {
        std::string v, m;
        std::mt19937 random(static_cast<unsigned>(start));
        for (int i = start; i < count && i < start + perOp; ++i) {
            const double dx = (i % columns) * step;
            const std::string l = std::to_string(left + dx), r = std::to_string(right + dx);
            const std::string at[3][2] = {{l, "-10"}, {r, triangles ? "-10" : "3400"}, {l, "3400"}};
            const size_t first = corners * static_cast<size_t>(i - start);
            m += std::string(m.empty() ? "[" : ", [");
            for (size_t k = 0; k < corners; ++k) {
                v += std::string(v.empty() ? "" : ", ") + "[" + at[k][0] + ", " + at[k][1] + ", \"" + Colour(random) +
                     "\"]";
                m += (k ? ", " : "") + std::to_string(first + k);
            }
            m += "]";
        }
        drawing += std::string(drawing.empty() ? "" : ",\n") + "{\"op\": \"gradient-fill\", \"mode\": \"" +
                   (triangles ? "triangles" : "horizontal") + "\", \"vertices\": [" + v + "], \"mesh\": [" + m + "]}";
    }
    return Job(drawing, "a0");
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

// Prints a job's text once through the whole host; its seconds, or -1 with
// *error when it was not printed.
double PrintOnce(const std::string& text, std::string* error)
{
    const std::string output = g_root.GetPath() + "/bound.pdf";
    const auto start = std::chrono::steady_clock::now();
    PrintJob job;
    if (!ParsePrintJob(text, g_root.GetPath() + "/bound.json", &job, error))
        return -1;
    PrintRunOptions options;
    options.setOutput = true;
    options.output = output;
    options.uiModuleName = nullptr;
    PrintResult result = PlayPrintJob(job, options);
    if (result.outcome != PrintOutcome::kWritten) {
        *error = result.error;
        return -1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::remove(output.c_str());
    return seconds;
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

void BM_GradientBound(benchmark::State& state)
{
    HostZlibRegistration zlib;
    // Slivers one pixel wide count three pixels a row: the page's area four
    // times over holds 4 x width / 3 of them, each in a column of its own.
    const LONG width = GetPrintPaper(FindPrintPaper("a0")).width;
    const int slivers = static_cast<int>(kPrintGradientPageAreas * width / (1 + kPrintGradientRowPixels));
    const struct {
        const char* name;
        std::string text;
    } jobs[] = {
        {"anchor", A0GradientJob(1, false, -10, 2400, 1, 0)},
        {"slivers", A0GradientJob(slivers, true, 0, 0.25, static_cast<int>(width), 0.25)},
        {"triangles", A0GradientJob(3, true, -10, 2400, 1, 0)},
        {"rectangles", A0GradientJob(static_cast<int>(kPrintGradientPageAreas), false, -10, 2400, 1, 0)},
    };
    state.counters["slivers"] = slivers;
    for (auto _ : state) {
        double anchor = 0;
        for (const auto& job : jobs) {
            std::vector<double> times;
            for (int i = 0; i < 5; ++i) {
                std::string error;
                const double seconds = PrintOnce(job.text, &error);
                if (seconds < 0) {
                    state.SkipWithError((std::string(job.name) + ": " + error).c_str());
                    return;
                }
                times.push_back(seconds);
            }
            std::sort(times.begin(), times.end());
            const double median = times[2];
            if (anchor == 0) {
                anchor = median;
                state.counters["anchor ms"] = median * 1e3;
            } else {
                state.counters[std::string(job.name) + "/anchor"] = median / anchor;
            }
        }
    }
}

}  // namespace

BENCHMARK(BM_GradientBound)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GradientTriangles)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GradientRects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RandomPath)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
