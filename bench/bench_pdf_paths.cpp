// Writing vector paths: the PDF writer's speed in path points a second for
// fills of one figure of n line points, and of n ellipses (four Béziers
// each), as the path hooks hand them over.
//
// Target: the cost per point stays flat as paths grow: the per-point time
// of a 100,000-point fill is within twice that of a 1,000-point one
// (compare the items-per-second counters of BM_FillPolyline).
#include <benchmark/benchmark.h>

#include <vector>

#include "imaging/LGdiplusSession.h"
#include "imaging/LGraphicsPath.h"
#include "pdf/PdfWriter.h"

namespace {

const WCHAR kOutput[] = u"C:\\bench_paths.pdf";

OptionalColour Red()
{
    OptionalColour colour;
    colour.SetIsSet(1);
    colour.SetColour(AlphaColour(Colour(255, 0, 0), 255));
    return colour;
}

void BM_FillPolyline(benchmark::State& state)
{
    LGdiplusSession gdiplus;
    int32_t count = static_cast<int32_t>(state.range(0));
    std::vector<float> points;
    for (int32_t i = 0; i < count; ++i) {
        points.push_back(static_cast<float>(i % 500) + 0.25f);
        points.push_back(static_cast<float>((i * 7) % 800) + 0.5f);
    }
    LGraphicsPath path;
    path.AddLines(points.data(), count);
    path.CloseFigure();
    PdfWriter document(kOutput, 99);
    document.BeginPage();
    OptionalColour red = Red();
    for (auto _ : state)
        document.FillPath(red, path);
    document.EndPage();
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_StrokeEllipses(benchmark::State& state)
{
    LGdiplusSession gdiplus;
    int32_t count = static_cast<int32_t>(state.range(0));
    LGraphicsPath path;
    for (int32_t i = 0; i < count; ++i)
        path.AddEllipse(static_cast<float>(i % 500), static_cast<float>(i % 800), 5, 3);
    LineStyle style;
    style.SetDashStyle(LineStyle::kDashDot);
    PdfWriter document(kOutput, 99);
    document.BeginPage();
    OptionalColour red = Red();
    for (auto _ : state)
        document.StrokePath(red, path, 1.5f, &style);
    document.EndPage();
    state.SetItemsProcessed(state.iterations() * count * 13);
}

}  // namespace

BENCHMARK(BM_FillPolyline)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeEllipses)->Arg(1000)->Unit(benchmark::kMillisecond);
