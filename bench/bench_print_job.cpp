// Whole jobs through the print host: a 1,000-page job of empty A4 pages
// played through vellumdrv by the job player (settings hand-over, the
// plug-in loaded through the Unidrv stand-in, every page band by band, the
// PDF finished), reported as pages a second. Target: at least 500 pages a
// second in a release build (about 2,000 on a 2026 desktop), so that the
// host and the lifecycle never dominate what the drawing costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/print/PrintJobPlayer.h"

namespace {

void BM_EmptyPagesThroughTheHost(benchmark::State& state)
{
    // The benchmark's own platform root, so that its files never mix with
    // the user's.
    char root[] = "/tmp/vellum-bench-XXXXXX";
    if (!mkdtemp(root)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("WINPLAT_ROOT", root, 1);
    PrintJob job;
    job.pages.resize(static_cast<size_t>(state.range(0)));
    for (PrintJobPage& page : job.pages)
        page.paperId = 5;
    PrintRunOptions options;
    options.setOutput = true;
    options.output = std::string(root) + "/job.pdf";
    for (auto _ : state) {
        PrintResult result = PlayPrintJob(job, options);
        if (result.outcome != PrintOutcome::kWritten) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        state.PauseTiming();
        std::remove(options.output.c_str());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
    std::string cleanup = std::string("rm -rf '") + root + "'";
    if (std::system(cleanup.c_str()) != 0)
        state.SkipWithError("the temporary folder stayed");
}

}  // namespace

BENCHMARK(BM_EmptyPagesThroughTheHost)->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1);
