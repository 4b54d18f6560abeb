// An empty Letter page at 288 dpi in bands of 100 rows, played through the
// pass-through test plug-in: the Unidrv stand-in's own cost per page (32
// bands erased, copied for the host and handed to ImageProcessing, which
// copies them again). Target: at least 30 pages a second in a release build,
// so that the host never dominates an end-to-end job.
#include "unidrv_bench_host.h"

namespace {

void BM_EmptyLetterPage(benchmark::State& state) { PlayLetterPages(state, UnidrvPageProgram(), nullptr); }

}  // namespace

BENCHMARK(BM_EmptyLetterPage)->Unit(benchmark::kMillisecond);
