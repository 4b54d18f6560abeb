// Visual parity of the text jobs of this folder (text-*.json): each is
// printed as a vector PDF through vellumdrv, not merged, and its first
// page, rendered by pdftoppm at 288 dpi without anti-aliasing, is compared
// with the band raster the host renders of the same page.
//
// The PDF names standard fonts (Helvetica for Arial, Times-Roman for Times
// New Roman, Courier), which the reader shows in faces of its own choosing:
// poppler asks fontconfig, which answers URW's Nimbus Sans, Nimbus Roman
// and Nimbus Mono PS, while the bands show Liberation Sans, Serif and Mono
// of the same widths. So the page is rendered twice:
// - with standard-faces.conf, which shows those families in the bands'
//   faces: what is left is the system's own placing, sizing and widths. At
//   most 1% of the pixels may differ, and none farther than a point from
//   an edge (the text hook rounds a run's place to whole points, so every
//   glyph edge may move by up to a point). The underline is the exception:
//   the hook draws it at the bottom of the run's box, three points below
//   GDI's bar at 24 points.
// - as poppler chooses: there the designs differ too. Nimbus Mono's long
//   serifs reach up to five points from the bands' ink, and the page of
//   faces and sizes holds so many glyph edges that they are 1.4% of it.
// An edge is a change of colour in the band raster. Where white ink meets
// the white page past a clip there is none to see: Courier's clipped run
// has a glyph stem moved by a pixel there, 6 pixels from the nearest edge
// the bands show. Both figures are printed per job and rendering.
// Glyph-index runs, drawn from the bands' own outlines, meet a point
// either way.
//
// The embedding jobs (embed-*.json) show in the PDF the subsets of the very
// font files the bands draw, so their glyphs meet a point, with two
// exceptions. A style the font lacks is simulated differently: the bands
// thicken a glyph by a 24th of the em and advance by that much more, the PDF
// strokes the outline a 50th of the size wide and advances by the font's
// width, so Droid Sans Fallback's simulated bold drifts up to three points
// by the end of its line. And a character only the outline face has is
// drawn by the bands as the face's missing glyph (nothing), by the PDF as
// the outline face's filled pieces, up to seven points from the bands' ink.
// The fixtures' job is not compared: three of its faces may not be embedded
// and show as the standard font, while the bands draw the fixtures' boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "parity_support.h"
#include "tests/pdf/pdf_support.h"
#include "tests/support/temp_dir.h"

namespace {

using paritytest::Differs;
using paritytest::Raster;

// A point at 288 dpi.
constexpr int kPoint = 4;

struct TextDifferences {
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

TextDifferences CompareText(const Raster& pdf, const Raster& host)
{
    TextDifferences parity;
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
    // With the bands' faces: at most 1% of the pixels differ, none farther
    // than this from an edge.
    int reachPoints;
    // With poppler's own faces.
    double substitutedPercent;
    int substitutedReachPoints;
};

void PrintTo(const Job& job, std::ostream* os) { *os << job.name; }

class TextParity : public testing::TestWithParam<Job>
{
};

// Checks one rendering against the bands; both figures printed.
void ExpectParity(const std::string& label, const Raster& pdf, const Raster& bands, double maxPercent,
                  int reachPoints)
{
    TextDifferences parity = CompareText(pdf, bands);
    const double percent = 100.0 * static_cast<double>(parity.differing) / static_cast<double>(parity.pixels);
    printf("text parity %s: %.3f%% of %zu pixels differ (%zu); farthest from an edge %d px (at %d, %d)\n",
           label.c_str(), percent, parity.pixels, parity.differing, parity.farthest, parity.farX, parity.farY);
    ::testing::Test::RecordProperty(label + "_differing_percent", std::to_string(percent));
    ::testing::Test::RecordProperty(label + "_farthest_from_edge_px", std::to_string(parity.farthest));
    EXPECT_LE(percent, maxPercent) << label;
    EXPECT_LE(parity.farthest, reachPoints * kPoint)
        << label << ": a pixel differs farther than " << reachPoints << " point(s) from any edge, at ("
        << parity.farX << ", " << parity.farY << ")";
}

TEST_P(TextParity, VectorTextMatchesTheBandRaster)
{
    const Job& job = GetParam();
    const std::string name = job.name;
    vtest::TempDir dir;
    paritytest::JobPages pages;
    paritytest::PrintAndRender(name, dir.Path(), "", &pages);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(pages.documentName.find(u".pdf"), std::u16string::npos) << "the parity jobs are not merged";
    pdftest::ExpectMutoolRenders(pages.pdfPath);
    // The page's size in whole points may give pdftoppm a few pixels less
    // or more: the pages are compared from their top left.
    ASSERT_LE(std::abs(pages.pdf.width - pages.bands.width), 4);
    ASSERT_LE(std::abs(pages.pdf.height - pages.bands.height), 4);
    ExpectParity(name + " (poppler's faces)", pages.pdf, pages.bands, job.substitutedPercent,
                 job.substitutedReachPoints);

    const std::string prefix = dir.Join(name + "-same");
    const std::string faces = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/standard-faces.conf";
    pdftest::ToolRun render = pdftest::RunCommand("FONTCONFIG_FILE='" + faces +
                                                  "' pdftoppm -r 288 -aa no -aaVector no -f 1 -l 1 '" +
                                                  pages.pdfPath + "' '" + prefix + "'");
    ASSERT_EQ(render.exitCode, 0) << render.err;
    Raster same;
    ASSERT_TRUE(paritytest::ReadPpm(prefix + "-1.ppm", &same));
    ExpectParity(name + " (the bands' faces)", same, pages.bands, 1.0, job.reachPoints);
}

INSTANTIATE_TEST_SUITE_P(Jobs, TextParity,
                         testing::Values(Job{"text-faces", 1, 1.5, 3}, Job{"text-backgrounds", 3, 1, 3},
                                         Job{"text-rotated", 1, 1, 2}, Job{"text-clips", 1, 1, 2},
                                         Job{"text-glyph-index", 1, 1, 1}, Job{"text-courier", 2, 1, 5},
                                         Job{"embed-dejavu-accents", 1, 1, 1}, Job{"embed-serif-styles", 3, 1, 3},
                                         Job{"embed-cyrillic", 1, 1, 1}, Job{"embed-cjk", 1, 1, 1},
                                         Job{"embed-opensymbol", 1, 1, 1}, Job{"embed-outline-only", 7, 1, 7}),
                         [](const testing::TestParamInfo<Job>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += *p == '-' ? '_' : *p;
                             return name;
                         });

}  // namespace
