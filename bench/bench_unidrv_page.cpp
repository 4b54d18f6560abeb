// An empty Letter page at 288 dpi in bands of 100 rows, played through the
// pass-through test plug-in: the Unidrv stand-in's own cost per page (32
// bands erased, copied for the host and handed to ImageProcessing, which
// copies them again). Target: at least 30 pages a second in a release build,
// so that the host never dominates an end-to-end job.
#include <benchmark/benchmark.h>

#include "host/unidrv/UnidrvHost.h"

namespace {

void BM_EmptyLetterPage(benchmark::State& state)
{
    UnidrvHostOptions options;
    options.moduleName = u"vellum_test_plugin";
    options.paper = kUnidrvPaperLetter;
    options.bandHeight = 100;
    UnidrvHost host;
    if (FAILED(host.Load(options))) {
        state.SkipWithError(host.GetErrorText());
        return;
    }
    host.StartDoc(u"Benchmark", 1);
    UnidrvPageProgram page;
    for (auto _ : state) {
        if (FAILED(host.PrintPage(page))) {
            state.SkipWithError(host.GetErrorText());
            break;
        }
        host.GetCallLog().Clear();
    }
    host.EndDoc();
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_EmptyLetterPage)->Unit(benchmark::kMillisecond);
