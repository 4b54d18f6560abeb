// Visual parity of whole jobs: each job file of this folder is printed as a
// vector PDF through vellumdrv, and the PDF's first page, rendered by
// pdftoppm at 288 dpi without anti-aliasing, is compared with the band
// raster the host renders of the same page. At most 1% of the pixels may
// differ by more than a small tolerance, and those only along the edges of
// what is drawn. The PDF must also pass qpdf --check. Each job's figures
// are printed, and recorded as test properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "parity_support.h"
#include "tests/support/temp_dir.h"

namespace {

using paritytest::Differs;
using paritytest::Raster;

// A differing pixel lies along an edge when the host's raster changes
// colour within this many pixels of it.
constexpr int kEdgeReach = 2;

struct Parity {
    size_t pixels = 0;
    size_t differing = 0;
    size_t offEdge = 0;  // differing pixels with no edge of the host's raster near
};

Parity Compare(const Raster& pdf, const Raster& host)
{
    Parity parity;
    const int width = std::min(pdf.width, host.width);
    const int height = std::min(pdf.height, host.height);
    parity.pixels = static_cast<size_t>(width) * height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!Differs(pdf.At(x, y), host.At(x, y)))
                continue;
            ++parity.differing;
            bool edge = false;
            for (int dy = -kEdgeReach; dy <= kEdgeReach && !edge; ++dy) {
                for (int dx = -kEdgeReach; dx <= kEdgeReach && !edge; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height)
                        edge = Differs(host.At(nx, ny), host.At(x, y));
                }
            }
            parity.offEdge += !edge;
        }
    }
    return parity;
}

class JobParity : public testing::TestWithParam<const char*>
{
};

TEST_P(JobParity, VectorPdfMatchesTheBandRaster)
{
    const std::string name = GetParam();
    vtest::TempDir dir;
    paritytest::JobPages pages;
    paritytest::PrintAndRender(name, dir.Path(), "", &pages);
    if (HasFatalFailure())
        return;
    const Raster& pdf = pages.pdf;
    const Raster& raster = pages.bands;

    Parity parity = Compare(pdf, raster);
    const double percent = 100.0 * static_cast<double>(parity.differing) / static_cast<double>(parity.pixels);
    const double offEdge = 100.0 * static_cast<double>(parity.offEdge) / static_cast<double>(parity.pixels);
    printf("parity %s: %.3f%% of %zu pixels differ (%zu), %zu of them off the edges; pdf %dx%d, bands %dx%d\n",
           name.c_str(), percent, parity.pixels, parity.differing, parity.offEdge, pdf.width, pdf.height,
           raster.width, raster.height);
    RecordProperty("differing_percent", std::to_string(percent));
    EXPECT_LE(percent, 1.0);
    EXPECT_LE(offEdge, 0.01) << "pixels differ away from any edge";
}

INSTANTIATE_TEST_SUITE_P(Jobs, JobParity,
                         testing::Values("polygons-alternate", "polygons-winding", "strokes-caps-joins",
                                         "strokes-dashed", "clipped", "band-clips", "translucent", "curves"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* p = info.param; *p; ++p)
                                 name += *p == '-' ? '_' : *p;
                             return name;
                         });

}  // namespace
