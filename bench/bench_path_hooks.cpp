// The path hooks' own cost: a job of 100 Letter pages, each holding 200
// polygons of 10 segments (2,000 segments a page), filled and stroked by
// turns, played band by band through the Unidrv stand-in, at the host's
// default bands (argument 2 = 0) and in 100-row bands (= 100).
//
// - BM_PluginPathPages: vellumdrv records every drawing into a vector PDF.
// - BM_NoHookPathPages: the baseline, the host's own share: the test
//   plug-in hooking nothing and taking no bands, the same job.
// Both run with a band renderer that draws nothing, so the band rendering
// is out of the figures; the plug-in's cost per page is the difference of
// the two ("ms/page" counters, wall time).
// - BM_RecordPolygonPages: the plug-in's recording alone, each polygon
//   recorded once per page as a hook records it (no banding, no host).
// - BM_CairoPdfPathPages: cairo's own PDF surface drawing the same polygons
//   on 100 pages, for comparison.
// - BM_PluginCostToCairo: the ratios of the run, the plug-in's cost per
//   page to cairo's time per page, deflated and plain, at both band heights.
//
// Argument 1 deflates the content with the host's zlib, 0 writes it plain.
// Targets: deflated at most 1.2x cairo at the default bands and 2.0x at
// 100-row bands; plain at most 0.3x and 0.5x.
// The PDF sizes are reported as "bytes".
#include <benchmark/benchmark.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/print/PrintSettings.h"
#include "host/unidrv/UnidrvBandRenderer.h"
#include "null_band_renderer.h"
#include "host/unidrv/UnidrvHost.h"
#include "tests/unidrv/modules/test_plugin_state.h"
#include "host_zlib.h"
#include "winplat/loader.h"
#include "pdf/PdfDriverWriter.h"
#include "polygon_page.h"
#include "render_plugin/OemPathRecording.h"
#include "winplat/engine_build.h"

namespace {

constexpr int kPages = 100;

// ms/page of the runs so far, by plug-in (0 vellumdrv, 1 no hooks), deflate
// and band height (0 default, 1 100 rows); cairo's alone.
double g_msPerPage[2][2][2] = {};
double g_cairoMsPerPage = 0;

// Wall time per page of the iterations so far.
class PageClock
{
public:
    void Start() { start_ = std::chrono::steady_clock::now(); }
    void Stop(int pages)
    {
        total_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
        pages_ += pages;
    }
    double MillisecondsPerPage() const { return pages_ ? total_ / pages_ : 0; }

private:
    std::chrono::steady_clock::time_point start_;
    double total_ = 0;
    int pages_ = 0;
};

double FileBytes(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) : 0;
}

// 1 when the file's streams are deflated, so that a run says what it measured.
double IsDeflated(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return text.find("/FlateDecode") != std::string::npos ? 1 : 0;
}

// The counters of a run that wrote output: its time per page, the file's
// size and whether its streams were deflated; the file is removed.
void ReportOutput(benchmark::State& state, const PageClock& clock, const std::string& output)
{
    state.counters["ms/page"] = clock.MillisecondsPerPage();
    state.counters["bytes"] = FileBytes(output);
    state.counters["deflated"] = IsDeflated(output);
    remove(output.c_str());
}

// One job of kPages polygon pages per iteration through a plug-in.
void PlayPolygonJobs(benchmark::State& state, const WCHAR* module, int plugin)
{
    // Argument 1: content deflated with the host's zlib; 0: written plain.
    HostZlibRegistration zlib(state.range(0) != 0);
    const std::string output = "/tmp/vellum-bench-path-hooks.pdf";
    PutPrintFileName(PrintWindowsPath(output));
    const UnidrvPageProgram page = PolygonPage(true);
    NullRenderer renderer;
    UnidrvHostOptions options;
    options.moduleName = module;
    options.paper = kUnidrvPaperLetter;
    options.bandHeight = static_cast<LONG>(state.range(1));
    options.renderer = &renderer;
    options.keepBandCopies = false;
    UnidrvHost host;
    if (FAILED(host.Load(options))) {
        state.SkipWithError(host.GetErrorText());
        return;
    }
    PageClock clock;
    for (auto _ : state) {
        remove(output.c_str());
        clock.Start();
        host.StartDoc(u"Benchmark", 1);
        for (int i = 0; i < kPages; ++i) {
            if (FAILED(host.PrintPage(page))) {
                state.SkipWithError(host.GetErrorText());
                return;
            }
            host.GetCallLog().Clear();
        }
        host.EndDoc();
        clock.Stop(kPages);
    }
    g_msPerPage[plugin][state.range(0) != 0][state.range(1) != 0] = clock.MillisecondsPerPage();
    ReportOutput(state, clock, output);
}

void BM_PluginPathPages(benchmark::State& state) { PlayPolygonJobs(state, u"vellumdrv", 0); }

// The test plug-in told to hook nothing and to take no bands: what the host
// costs without any plug-in work.
void BM_NoHookPathPages(benchmark::State& state)
{
    TestPluginState quiet;
    quiet.hookAll = false;
    quiet.implementImageProcessing = false;
    HMODULE module = LoadLibraryW(u"vellum_test_plugin");
    auto attach = module ? reinterpret_cast<TestPluginAttachFunction>(
                               reinterpret_cast<void (*)()>(GetProcAddress(module, "TestPluginAttach")))
                         : nullptr;
    if (!attach) {
        state.SkipWithError("the test plug-in cannot be attached");
        if (module)
            FreeLibrary(module);
        return;
    }
    attach(&quiet);
    PlayPolygonJobs(state, u"vellum_test_plugin", 1);
    attach(nullptr);
    FreeLibrary(module);
}

void BM_RecordPolygonPages(benchmark::State& state)
{
    HostZlibRegistration zlib(state.range(0) != 0);
    const std::string output = "/tmp/vellum-bench-record.pdf";
    const UnidrvPageProgram page = PolygonPage(true);
    // The engine objects a hook receives, made once.
    std::vector<PATHOBJ*> paths;
    std::vector<BRUSHOBJ*> brushes;
    for (const UnidrvDrawOp& op : page.GetOps()) {
        paths.push_back(op.path.Create());
        brushes.push_back(winplat::engine::CreateSolidBrushObj(
            op.kind == UnidrvDrawKind::FillPath ? op.brush.colour : op.strokeBrush.colour));
    }
    const RECTL pageRect{0, 0, kUnidrvPaperLetter.width, kUnidrvPaperLetter.height};
    CLIPOBJ* clip = winplat::engine::CreateTrivialClip(pageRect);
    LINEATTRS line = winplat::engine::GeometricLineAttrs(3.0f, JOIN_MITER, ENDCAP_BUTT, 10.0f);
    PageClock clock;
    for (auto _ : state) {
        clock.Start();
        {
            PdfDriverWriter document(PrintWindowsPath(output).c_str(), 1);
            for (int i = 0; i < kPages; ++i) {
                document.BeginPage();
                for (size_t k = 0; k < paths.size(); ++k) {
                    if (page.GetOps()[k].kind == UnidrvDrawKind::FillPath)
                        OemRecordFillPath(document, 0, paths[k], clip, brushes[k], R2_COPYPEN, FP_ALTERNATEMODE);
                    else
                        OemRecordStrokePath(document, 0, paths[k], clip, brushes[k], &line, R2_COPYPEN);
                }
                document.EndPage();
            }
        }
        clock.Stop(kPages);
    }
    ReportOutput(state, clock, output);
    for (size_t k = 0; k < paths.size(); ++k) {
        winplat::engine::DeletePathObj(paths[k]);
        winplat::engine::DeleteBrushObj(brushes[k]);
    }
    winplat::engine::DeleteClipObj(clip);
}

// The same polygons on a cairo PDF surface: device units scaled to points,
// strokes 3 units wide and mitred.
void BM_CairoPdfPathPages(benchmark::State& state)
{
    const std::string output = "/tmp/vellum-bench-cairo.pdf";
    const UnidrvPageProgram page = PolygonPage(true);
    PageClock clock;
    for (auto _ : state) {
        clock.Start();
        cairo_surface_t* surface = cairo_pdf_surface_create(output.c_str(), kUnidrvPaperLetter.width / 4.0,
                                                            kUnidrvPaperLetter.height / 4.0);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 0.25, 0.25);
        for (int i = 0; i < kPages; ++i) {
            for (const UnidrvDrawOp& op : page.GetOps()) {
                for (const winplat::engine::PathFigure& figure : op.path.Figures()) {
                    cairo_move_to(cr, figure.start.x / 16.0, figure.start.y / 16.0);
                    for (const winplat::engine::PathRun& run : figure.runs) {
                        for (const POINTFIX& p : run.points)
                            cairo_line_to(cr, p.x / 16.0, p.y / 16.0);
                    }
                    if (figure.closed)
                        cairo_close_path(cr);
                }
                const bool fill = op.kind == UnidrvDrawKind::FillPath;
                const COLORREF c = fill ? op.brush.colour : op.strokeBrush.colour;
                cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
                if (fill) {
                    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                    cairo_fill(cr);
                } else {
                    cairo_set_line_width(cr, op.pen.width);
                    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                    cairo_stroke(cr);
                }
            }
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        clock.Stop(kPages);
    }
    g_cairoMsPerPage = clock.MillisecondsPerPage();
    ReportOutput(state, clock, output);
}

// The run's ratios: (plug-in - no hooks) / cairo, per page.
void BM_PluginCostToCairo(benchmark::State& state)
{
    for (auto _ : state) {
    }
    if (g_cairoMsPerPage <= 0) {
        state.SkipWithError("cairo did not run");
        return;
    }
    const char* names[2][2] = {{"plain/cairo", "plain100/cairo"}, {"deflated/cairo", "deflated100/cairo"}};
    for (int deflate = 0; deflate < 2; ++deflate) {
        for (int bands = 0; bands < 2; ++bands) {
            const double cost = g_msPerPage[0][deflate][bands] - g_msPerPage[1][deflate][bands];
            state.counters[names[deflate][bands]] = cost / g_cairoMsPerPage;
        }
    }
    state.counters["cairo ms/page"] = g_cairoMsPerPage;
}

}  // namespace

BENCHMARK(BM_PluginPathPages)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 100})
    ->Args({1, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_NoHookPathPages)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 100})
    ->Args({1, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_RecordPolygonPages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CairoPdfPathPages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PluginCostToCairo)->Iterations(1);
