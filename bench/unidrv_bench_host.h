#pragma once
// The Unidrv stand-in with the pass-through test plug-in on a Letter page at
// 288 dpi in bands of 100 rows, printing one page program per benchmark
// iteration (the call log cleared after each), with pages a second as a
// counter.
#include <benchmark/benchmark.h>

#include "host/unidrv/UnidrvHost.h"

inline void PlayLetterPages(benchmark::State& state, const UnidrvPageProgram& page, UnidrvBandRenderer* renderer)
{
    UnidrvHostOptions options;
    options.moduleName = u"vellum_test_plugin";
    options.paper = kUnidrvPaperLetter;
    options.bandHeight = 100;
    options.renderer = renderer;
    UnidrvHost host;
    if (FAILED(host.Load(options))) {
        state.SkipWithError(host.GetErrorText());
        return;
    }
    host.StartDoc(u"Benchmark", 1);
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
