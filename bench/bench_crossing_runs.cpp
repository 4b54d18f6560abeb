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
// Measured (Release, deflated): bytes and objects of the default bands as
// ratios to the one-band page of the same run, ten pages, before -> after:
//   doc-letter    2.99x 2.43x -> 1.48x 1.47x  (one band 246.9 KiB, 1267)
//   doc-table     2.65x 2.61x -> 1.75x 1.95x  (346.0 KiB, 1675)
//   doc-columns   3.06x 1.83x -> 1.22x 1.13x  (397.6 KiB, 2015)
//   doc-form      2.55x 2.99x -> 1.83x 2.19x  (158.3 KiB, 629)
//   doc-headings  2.06x 1.36x -> 1.23x 1.12x  (47.0 KiB, 194)
//   doc-viewer    1.93x 1.73x -> 1.20x 1.13x  (339.6 KiB, 1875)
//   doc-layout    2.05x 2.27x -> 1.27x 1.22x  (803.2 KiB, 4385)
//   doc-sizes     2.25x 3.62x -> 1.30x 1.52x  (176.5 KiB, 385)
// one page: doc-letter 2.93x 2.36x -> 1.81x 1.62x, doc-columns 3.04x 1.81x
// -> 1.46x 1.25x, doc-headings 1.98x 1.30x -> 2.25x 1.65x (its large glyphs'
// forms are written for its one page). Before: each band part the glyphs'
// full outlines in a piece of their own, inside "q", clip and "Q" pieces;
// after: one form per outline and document, placed by each band part, the
// part's clip and placements (and the text band's clip and text) in one
// piece. Above the target stay: drawings across band edges that are not
// text (the letter's page fill and the table's rules and cells, a part in
// every band, four pieces each), a part's placements (about 220 bytes a
// part on the letter), and the forms of a short document.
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
