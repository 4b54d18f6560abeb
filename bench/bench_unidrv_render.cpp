// A Letter page at 288 dpi in bands of 100 rows holding 200 polygons of 10
// segments each, filled and stroked by turns (strokes 3 pixels wide, mitred),
// played through the pass-through test plug-in: what Unidrv's cairo
// renderer costs per page, next to the same page with the solid renderer
// (which fills bounding boxes and skips strokes: the host's own share) and
// with cosmetic strokes.
#include <cmath>
#include <random>

#include "host/unidrv/UnidrvSolidRenderer.h"
#include "unidrv_bench_host.h"

namespace {

UnidrvPageProgram PolygonPage(bool geometric)
{
    std::mt19937 random(288);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    UnidrvPageProgram page;
    for (int i = 0; i < 200; ++i) {
        // Ten segments about a centre, up to 150 pixels out.
        double cx = 150 + unit(random) * (kUnidrvPaperLetter.width - 300);
        double cy = 150 + unit(random) * (kUnidrvPaperLetter.height - 300);
        winplat::engine::PathBuilder path;
        for (int k = 0; k < 10; ++k) {
            double angle = k * 2 * 3.14159265358979 / 10;
            double radius = 40 + unit(random) * 110;
            POINTFIX p{static_cast<FIX>(std::lround((cx + radius * std::cos(angle)) * 16)),
                       static_cast<FIX>(std::lround((cy + radius * std::sin(angle)) * 16))};
            if (k == 0)
                path.MoveTo(p);
            else
                path.LineTo(p);
        }
        path.CloseFigure();
        COLORREF colour = random() & 0xFFFFFF;
        if (i % 2 == 0) {
            page.AddFillPath(path, colour);
            continue;
        }
        UnidrvDrawOp& op = page.AddStrokePath(path, colour);
        op.pen.geometric = geometric;
        op.pen.width = 3;
    }
    return page;
}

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
