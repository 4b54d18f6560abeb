// Long paths: one Letter page holding a filled closed outline and a stroked
// polyline of N segments between them (argument: 12,500 / 25,000 / 50,000 /
// 100,000), neither crossing itself much, so that the work a renderer must
// do grows with N and not with N's crossings.
//
// - BM_LongPathRead: the job file checked and read back page by page
//   (ScanPrintJobFile, ReadPrintJobPages), as vellum-print reads it.
// - BM_LongPathRecord: the plug-in's recording alone: both paths recorded
//   into a deflated PDF through the path hooks' recording functions.
// - BM_LongPathHooks: the page played band by band through the Unidrv
//   stand-in and vellumdrv, with a band renderer that draws nothing.
// - BM_LongPathJob: the whole job as vellum-print prints it (read, played
//   through vellumdrv, each band rendered with cairo, the PDF finished).
// - BM_LongPathLinearity: each stage's time per segment at every N as a
//   ratio to its own figure at 12,500 segments in this run ("xN"), and the
//   largest to the smallest ("spread").
//
// Target: every stage's time per segment flat within 1.5x (spread <= 1.5).
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintSettings.h"
#include "host/unidrv/UnidrvBandRenderer.h"
#include "null_band_renderer.h"
#include "host/unidrv/UnidrvHost.h"
#include "host_zlib.h"
#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemPathRecording.h"
#include "winplat/engine_build.h"

namespace {

constexpr double kPi = 3.14159265358979;

// Points of the two paths in page points: a closed outline of half the
// segments about the page's centre, its radius waving gently, and an open
// polyline of the other half across the page, its y a slow wave.
struct LongPathPoints {
    std::vector<std::pair<double, double>> outline;
    std::vector<std::pair<double, double>> polyline;
};

LongPathPoints MakePoints(int segments)
{
    LongPathPoints points;
    const int half = segments / 2;
    for (int k = 0; k < half; ++k) {
        const double angle = 2 * kPi * k / half;
        const double radius = 200 + 12 * std::sin(angle * 40);
        points.outline.push_back({306 + radius * std::cos(angle), 396 + radius * std::sin(angle)});
    }
    for (int k = 0; k <= half; ++k) {
        const double x = 36 + 540.0 * k / half;
        points.polyline.push_back({x, 680 + 60 * std::sin(x / 9)});
    }
    return points;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The job file of the page, written to path.
bool WriteJob(const std::string& path, int segments)
{
    const LongPathPoints points = MakePoints(segments);
    std::string text = "{\"document\": \"Long paths\", \"pages\": [{\"paper\": \"letter\", \"drawing\": [\n";
    text += "{\"op\": \"fill-path\", \"colour\": \"#C0392B\", \"path\": [";
    for (size_t i = 0; i < points.outline.size(); ++i) {
        text += i == 0 ? "[\"move\", " : ", [\"line\", ";
        text += Number(points.outline[i].first) + ", " + Number(points.outline[i].second) + "]";
    }
    text += ", [\"close\"]]},\n";
    text += "{\"op\": \"stroke-path\", \"colour\": \"#1A5276\", \"pen\": {\"width\": 0.75}, \"path\": [";
    for (size_t i = 0; i < points.polyline.size(); ++i) {
        text += i == 0 ? "[\"move\", " : ", [\"line\", ";
        text += Number(points.polyline[i].first) + ", " + Number(points.polyline[i].second) + "]";
    }
    text += "]}]}]}\n";
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

// The two paths as the engine hands them to a hook, in device units.
std::vector<PATHOBJ*> MakePathObjects(int segments)
{
    const LongPathPoints points = MakePoints(segments);
    std::vector<PATHOBJ*> paths;
    for (int which = 0; which < 2; ++which) {
        const auto& list = which == 0 ? points.outline : points.polyline;
        winplat::engine::PathBuilder path;
        for (size_t i = 0; i < list.size(); ++i) {
            POINTFIX p{static_cast<FIX>(std::lround(list[i].first * 4 * 16)),
                       static_cast<FIX>(std::lround(list[i].second * 4 * 16))};
            if (i == 0)
                path.MoveTo(p);
            else
                path.LineTo(p);
        }
        if (which == 0)
            path.CloseFigure();
        paths.push_back(path.Create());
    }
    return paths;
}

// A platform root of the run's own, so that its files never mix with the
// user's; removed at the end.
class BenchRoot
{
public:
    BenchRoot()
    {
        char root[] = "/tmp/vellum-bench-long-XXXXXX";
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
    bool IsReady() const { return !path_.empty(); }
    const std::string& GetPath() const { return path_; }

private:
    std::string path_;
};

// One root for the whole run: the platform keeps the registry it opened.
BenchRoot g_root;

// Nanoseconds per segment of each stage, by segment count.
std::map<std::string, std::map<int, double>> g_perSegment;

// Times each iteration's body (wall time), reports ns/segment and keeps it.
template <class Body>
void TimeStage(benchmark::State& state, const char* stage, Body body)
{
    const int segments = static_cast<int>(state.range(0));
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!body()) {
            state.SkipWithError("the stage failed");
            return;
        }
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    const double perSegment = runs ? total / runs / segments : 0;
    state.counters["ns/segment"] = perSegment;
    g_perSegment[stage][segments] = perSegment;
}

void BM_LongPathRead(benchmark::State& state)
{
    const std::string job = g_root.GetPath() + "/long.json";
    if (!g_root.IsReady() || !WriteJob(job, static_cast<int>(state.range(0)))) {
        state.SkipWithError("no job file");
        return;
    }
    TimeStage(state, "read", [&job]() {
        PrintJobHeader header;
        std::string error;
        size_t pages = 0;
        return ScanPrintJobFile(job, &header, &error) &&
               ReadPrintJobPages(job, [&pages](size_t, PrintJobPage&) { return ++pages > 0; }, &error) &&
               pages == 1;
    });
}

void BM_LongPathRecord(benchmark::State& state)
{
    HostZlibRegistration zlib;
    const std::string output = g_root.GetPath() + "/record.pdf";
    std::vector<PATHOBJ*> paths = MakePathObjects(static_cast<int>(state.range(0)));
    BRUSHOBJ* fill = winplat::engine::CreateSolidBrushObj(RGB(0xC0, 0x39, 0x2B));
    BRUSHOBJ* stroke = winplat::engine::CreateSolidBrushObj(RGB(0x1A, 0x52, 0x76));
    const RECTL pageRect{0, 0, kUnidrvPaperLetter.width, kUnidrvPaperLetter.height};
    CLIPOBJ* clip = winplat::engine::CreateTrivialClip(pageRect);
    LINEATTRS line = winplat::engine::GeometricLineAttrs(3.0f, JOIN_ROUND, ENDCAP_ROUND, 10.0f);
    TimeStage(state, "record", [&]() {
        bool recorded = true;
        {
            PdfDriverWriter document(PrintWindowsPath(output).c_str(), 1);
            document.BeginPage();
            recorded = OemRecordFillPath(document, 0, paths[0], clip, fill, R2_COPYPEN, FP_WINDINGMODE) &&
                       OemRecordStrokePath(document, 0, paths[1], clip, stroke, &line, R2_COPYPEN);
            document.EndPage();
        }
        std::remove(output.c_str());
        return recorded;
    });
    for (PATHOBJ* path : paths)
        winplat::engine::DeletePathObj(path);
    winplat::engine::DeleteBrushObj(fill);
    winplat::engine::DeleteBrushObj(stroke);
    winplat::engine::DeleteClipObj(clip);
}

void BM_LongPathHooks(benchmark::State& state)
{
    HostZlibRegistration zlib;
    const std::string output = g_root.GetPath() + "/hooks.pdf";
    PutPrintFileName(PrintWindowsPath(output));
    const int segments = static_cast<int>(state.range(0));
    const LongPathPoints points = MakePoints(segments);
    UnidrvPageProgram page;
    for (int which = 0; which < 2; ++which) {
        const auto& list = which == 0 ? points.outline : points.polyline;
        winplat::engine::PathBuilder path;
        for (size_t i = 0; i < list.size(); ++i) {
            POINTFIX p{static_cast<FIX>(std::lround(list[i].first * 4 * 16)),
                       static_cast<FIX>(std::lround(list[i].second * 4 * 16))};
            if (i == 0)
                path.MoveTo(p);
            else
                path.LineTo(p);
        }
        if (which == 0) {
            path.CloseFigure();
            page.AddFillPath(path, RGB(0xC0, 0x39, 0x2B));
        } else {
            UnidrvDrawOp& op = page.AddStrokePath(path, RGB(0x1A, 0x52, 0x76));
            op.pen.geometric = true;
            op.pen.width = 3;
        }
    }
    NullRenderer renderer;
    UnidrvHostOptions options;
    options.paper = kUnidrvPaperLetter;
    options.renderer = &renderer;
    options.keepBandCopies = false;
    options.keepCallLog = false;
    UnidrvHost host;
    if (FAILED(host.Load(options))) {
        state.SkipWithError(host.GetErrorText());
        return;
    }
    TimeStage(state, "hooks", [&]() {
        host.StartDoc(u"Long paths", 1);
        const bool printed = SUCCEEDED(host.PrintPage(page));
        host.EndDoc();
        std::remove(output.c_str());
        return printed;
    });
}

void BM_LongPathJob(benchmark::State& state)
{
    HostZlibRegistration zlib;
    const std::string job = g_root.GetPath() + "/long.json";
    if (!g_root.IsReady() || !WriteJob(job, static_cast<int>(state.range(0)))) {
        state.SkipWithError("no job file");
        return;
    }
    PrintRunOptions options;
    options.setOutput = true;
    options.output = g_root.GetPath() + "/job.pdf";
    TimeStage(state, "job", [&]() {
        PrintJobHeader header;
        std::string error;
        if (!ScanPrintJobFile(job, &header, &error))
            return false;
        PrintJobSession session(options);
        if (!session.Start(header) ||
            !ReadPrintJobPages(job, [&session](size_t, PrintJobPage& page) { return session.PrintPage(page); },
                               &error))
            return false;
        const bool written = session.Finish().outcome == PrintOutcome::kWritten;
        std::remove(options.output.c_str());
        return written;
    });
}

void BM_LongPathLinearity(benchmark::State& state)
{
    for (auto _ : state) {
    }
    for (const auto& stage : g_perSegment) {
        const auto& figures = stage.second;
        if (figures.empty() || figures.begin()->second <= 0)
            continue;
        const double anchor = figures.begin()->second;
        double low = anchor, high = anchor;
        for (const auto& figure : figures) {
            state.counters[stage.first + " x" + std::to_string(figure.first)] = figure.second / anchor;
            low = std::min(low, figure.second);
            high = std::max(high, figure.second);
        }
        state.counters[stage.first + " spread"] = high / low;
    }
}

}  // namespace

#define LONG_PATH_SIZES ->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_LongPathRead) LONG_PATH_SIZES->Iterations(3);
BENCHMARK(BM_LongPathRecord) LONG_PATH_SIZES->Iterations(3);
BENCHMARK(BM_LongPathHooks) LONG_PATH_SIZES->Iterations(3);
BENCHMARK(BM_LongPathJob) LONG_PATH_SIZES->Iterations(2);
BENCHMARK(BM_LongPathLinearity)->Iterations(1);
