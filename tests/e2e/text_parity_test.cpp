// Visual parity of the text jobs of this folder (text-*.json): each is
// printed as a vector PDF through vellumdrv, not merged, and its first
// page, rendered by pdftoppm at 288 dpi without anti-aliasing, is compared
// with the band raster the host renders of the same page. The PDF shows
// the standard fonts poppler substitutes, the bands the installed faces of
// the same metrics, so glyph shapes differ slightly along their edges: at
// most 1% of the pixels may differ, and none farther from an edge of the
// band raster than a point (the PDF's underline sits a little lower than
// the bands' bar, the designs differ) plus a point for the run's place,
// whose top and line bottom the text hook rounds to whole points: every
// glyph edge of a run placed a pixel or more off differs. Two jobs need
// more: the page of faces and sizes holds so many glyph edges that they
// are 1.4% of its pixels, and at 24 points bold italic the two designs'
// quotes and euro differ by up to three points. Courier is a job of its
// own: poppler shows it in a Courier with long serifs, the bands in a
// sans-serif face of Courier's widths, so its serifs reach up to five
// points from the bands' ink. Both figures are printed per job. Glyph-index
// runs, drawn from the bands' own outlines, meet a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "parity_support.h"
#include "pdf/pdf_support.h"
#include "support/temp_dir.h"

namespace {

using paritytest::Differs;
using paritytest::Raster;

// A point at 288 dpi.
constexpr int kPoint = 4;

struct Parity {
    size_t pixels = 0;
    size_t differing = 0;
    int farthest = 0;  // the largest distance of a differing pixel from an edge, pixels
    int farX = -1, farY = -1;
};

// The distance (in the larger of x and y) from (x, y) to the nearest pixel
// of the band raster whose colour differs from that at (x, y): an edge;
// reach + 1 when there is none within reach.
int EdgeDistance(const Raster& host, int x, int y, int reach)
{
    for (int r = 1; r <= reach; ++r) {
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r)
                    continue;
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < host.width && ny < host.height && Differs(host.At(nx, ny), host.At(x, y)))
                    return r;
            }
        }
    }
    return reach + 1;
}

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
            const int distance = EdgeDistance(host, x, y, 6 * kPoint);
            if (distance > parity.farthest) {
                parity.farthest = distance;
                parity.farX = x;
                parity.farY = y;
            }
        }
    }
    return parity;
}

struct Job {
    const char* name;
    double percent;   // at most this share of the pixels may differ
    int reachPoints;  // how far from an edge a differing pixel may lie
};

void PrintTo(const Job& job, std::ostream* os) { *os << job.name; }

class TextParity : public testing::TestWithParam<Job>
{
};

TEST_P(TextParity, VectorTextMatchesTheBandRaster)
{
    const std::string name = GetParam().name;
    const int reach = GetParam().reachPoints * kPoint;
    vtest::TempDir dir;
    paritytest::JobPages pages;
    paritytest::PrintAndRender(name, dir.Path(), "", &pages);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(pages.documentName.find(u".pdf"), std::u16string::npos) << "the parity jobs are not merged";
    pdftest::ExpectMutoolRenders(pages.pdfPath);
    const Raster& pdf = pages.pdf;
    const Raster& bands = pages.bands;
    // The page's size in whole points may give pdftoppm a few pixels less
    // or more: the pages are compared from their top left.
    ASSERT_LE(std::abs(pdf.width - bands.width), 4);
    ASSERT_LE(std::abs(pdf.height - bands.height), 4);

    Parity parity = Compare(pdf, bands);
    const double percent = 100.0 * static_cast<double>(parity.differing) / static_cast<double>(parity.pixels);
    printf("text parity %s: %.3f%% of %zu pixels differ (%zu); farthest from an edge %d px (at %d, %d)\n",
           name.c_str(), percent, parity.pixels, parity.differing, parity.farthest, parity.farX, parity.farY);
    RecordProperty("differing_percent", std::to_string(percent));
    RecordProperty("farthest_from_edge_px", std::to_string(parity.farthest));
    EXPECT_LE(percent, GetParam().percent);
    EXPECT_LE(parity.farthest, reach) << "a pixel differs farther than a point from any edge, at (" << parity.farX
                                       << ", " << parity.farY << ")";
}

INSTANTIATE_TEST_SUITE_P(Jobs, TextParity,
                         testing::Values(Job{"text-faces", 1.5, 3}, Job{"text-backgrounds", 1, 3},
                                         Job{"text-rotated", 1, 2}, Job{"text-clips", 1, 2},
                                         Job{"text-glyph-index", 1, 1}, Job{"text-courier", 1, 5}),
                         [](const testing::TestParamInfo<Job>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += *p == '-' ? '_' : *p;
                             return name;
                         });

}  // namespace
