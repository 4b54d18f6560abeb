// A Letter page at 288 dpi in bands of 100 rows holding 200 polygons of 10
// segments each, filled and stroked by turns (strokes 3 pixels wide, mitred),
// played through the pass-through test plug-in: what Unidrv's cairo
// renderer costs per page, next to the same page with the solid renderer
// (which fills bounding boxes and skips strokes: the host's own share) and
// with cosmetic strokes.
#include "host/unidrv/UnidrvSolidRenderer.h"
#include "polygon_page.h"
#include "unidrv_bench_host.h"

namespace {

void BM_PolygonPageCairo(benchmark::State& state) { PlayLetterPages(state, PolygonPage(true), nullptr); }

void BM_PolygonPageCairoCosmetic(benchmark::State& state) { PlayLetterPages(state, PolygonPage(false), nullptr); }

void BM_PolygonPageSolid(benchmark::State& state)
{
    UnidrvSolidRenderer solid;
    PlayLetterPages(state, PolygonPage(true), &solid);
}

}  // namespace

BENCHMARK(BM_PolygonPageCairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonPageCairoCosmetic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonPageSolid)->Unit(benchmark::kMillisecond);
