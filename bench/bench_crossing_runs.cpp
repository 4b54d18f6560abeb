// Text runs across band edges: what they cost a page. Each text job of the
// end-to-end corpus (one page) is printed through the whole host twice, in
// one band of the page's height (no run crosses a band edge: the anchor)
// and in the default bands (a tenth of the page), where every band a run
// touches draws its part. Reported per job and band height: the PDF's bytes
// and objects, and, for the default bands, both as a ratio to the anchor of
// the same run ("bytes x", "objects x").
//
// Target: a text page at most 1.25 times the bytes and the objects of the
// same page in one band.
//
// Measured (Release, deflated; the objects of /Size less one):
//   before (each band part the glyphs' full outlines, a piece of its own):
//     doc-letter   ...
//   after (each glyph's outline a form written once, placed by each part):
//     doc-letter   ...
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintSettings.h"
#include "host_zlib.h"

namespace {

// A band taller than any page: the page is one band.
constexpr LONG kOneBand = 1 << 20;
// The longer job: the page printed this many times, so that what a document
// writes once (fonts, glyph forms) is shared by its pages.
constexpr int kPages = 10;

const char* const kJobs[] = {
        "doc-letter", "doc-table", "doc-columns", "doc-form", "doc-headings", "doc-viewer", "doc-layout", "doc-sizes",
};

struct PageFigures {
    uint64_t bytes = 0;
    uint64_t objects = 0;
};

// Bytes and objects of the PDF at path (the trailer's /Size less the free
// entry 0); false when it cannot be read.
bool ReadFigures(const std::string& path, PageFigures* figures)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream all;
    all << in.rdbuf();
    const std::string bytes = all.str();
    const size_t size = bytes.rfind("/Size ");
    if (size == std::string::npos)
        return false;
    figures->bytes = bytes.size();
    figures->objects = std::strtoull(bytes.c_str() + size + 6, nullptr, 10) - 1;
    return true;
}

// The anchor's figures by job, for the ratios of the default bands.
std::map<std::string, PageFigures>& Anchors()
{
    static std::map<std::string, PageFigures> anchors;
    return anchors;
}

void BM_TextPage(benchmark::State& state, const char* name, LONG bandHeight, int pages)
{
    char root[] = "/tmp/vellum-bench-XXXXXX";
    if (!mkdtemp(root)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("WINPLAT_ROOT", root, 1);
    PageFigures figures;
    {
        HostZlibRegistration zlib;
        PrintJob job;
        std::string error;
        const std::string path = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/" + name + ".json";
        if (!ReadPrintJobFile(path, &job, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const PrintJobPage page = job.pages[0];
        job.pages.assign(static_cast<size_t>(pages), page);
        PrintRunOptions options;
        options.setOutput = true;
        options.output = std::string(root) + "/page.pdf";
        options.setPaper = true;
        options.paperSize = static_cast<DWORD>(job.pages[0].paperId);
        options.bandHeight = bandHeight;
        std::string written;
        for (auto _ : state) {
            std::remove(options.output.c_str());
            PrintResult result = PlayPrintJob(job, options);
            if (result.outcome != PrintOutcome::kWritten) {
                state.SkipWithError(result.error.c_str());
                return;
            }
            written = PrintHostPath(result.path);
        }
        if (!ReadFigures(written, &figures))
            state.SkipWithError("the PDF cannot be read");
    }
    state.counters["bytes"] = static_cast<double>(figures.bytes);
    state.counters["objects"] = static_cast<double>(figures.objects);
    const std::string key = std::string(name) + "/" + std::to_string(pages);
    if (bandHeight == kOneBand) {
        Anchors()[key] = figures;
    } else {
        auto anchor = Anchors().find(key);
        if (anchor != Anchors().end() && anchor->second.bytes && anchor->second.objects) {
            state.counters["bytes x"] = static_cast<double>(figures.bytes) / anchor->second.bytes;
            state.counters["objects x"] = static_cast<double>(figures.objects) / anchor->second.objects;
        }
    }
    std::string cleanup = std::string("rm -rf '") + root + "'";
    if (std::system(cleanup.c_str()) != 0)
        state.SkipWithError("the temporary folder stayed");
}

int RegisterAll()
{
    for (int pages : {1, kPages}) {
        for (const char* name : kJobs) {
            const std::string prefix = std::string("BM_TextPage/") + name + "/pages:" + std::to_string(pages);
            benchmark::RegisterBenchmark((prefix + "/one-band").c_str(), BM_TextPage, name, kOneBand, pages)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((prefix + "/bands").c_str(), BM_TextPage, name, LONG(0), pages)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
        }
    }
    return 0;
}

const int registered = RegisterAll();

}  // namespace
