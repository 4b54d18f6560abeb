// Which band writes the text of a run that crosses band edges, over a
// table of band geometries: each run is handed, as Unidrv hands it, to
// every band of 100 rows that its background or ink touches, each band
// seeing it in its own units with its clip's bounds; exactly one band may
// write its text, and the table names which.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "render_plugin/OemTextRunPlan.h"

namespace {

constexpr LONG kBandHeight = 100;
constexpr LONG kBandWidth = 2000;

struct BandCase {
    const char* name;
    RECTL background;  // page rows
    RECTL ink;
    LONG originY;      // the first glyph's origin, page rows
    RECTL clip;        // the application's clip; all zeros: none
    bool writtenBefore;  // a band above the first one here wrote (or holds) its text
    std::vector<int> writers;  // the bands that write the text
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

RECTL Moved(const RECTL& r, LONG top) { return RECTL{r.left, r.top - top, r.right, r.bottom - top}; }

// The bands that write the run's text, in band order. A band that leaves
// the text to the band of the baseline keeps it: when no band has written
// it by the time the bands have passed the baseline (or the page ends),
// it is written as the last band that left it kept it, and counts as that
// band's.
std::vector<int> Writers(const BandCase& c)
{
    const RECTL reach{std::min(c.background.left, c.ink.left), std::min(c.background.top, c.ink.top),
                      std::max(c.background.right, c.ink.right), std::max(c.background.bottom, c.ink.bottom)};
    const bool clipped = c.clip.right > c.clip.left;
    bool written = c.writtenBefore;
    int leftBy = -1;
    std::vector<int> writers;
    auto settleLeft = [&] {
        if (leftBy >= 0 && !written) {
            writers.push_back(leftBy);
            written = true;
        }
        leftBy = -1;
    };
    for (int band = 0; band * kBandHeight < reach.bottom; ++band) {
        const LONG top = band * kBandHeight;
        if (c.originY < top)
            settleLeft();
        if (reach.bottom <= top || reach.top >= top + kBandHeight)
            continue;
        OemRunInBand run;
        run.ink = Moved(c.ink, top);
        run.origin = POINTL{c.ink.left, c.originY - top};
        run.shown = RECTL{0, 0, kBandWidth, kBandHeight};
        if (clipped) {
            const RECTL clip = Moved(c.clip, top);
            run.shown = RECTL{std::max(run.shown.left, clip.left), std::max(run.shown.top, clip.top),
                              std::min(run.shown.right, clip.right), std::min(run.shown.bottom, clip.bottom)};
            // A band the clip leaves nothing of is not handed the run.
            if (run.shown.bottom <= run.shown.top)
                continue;
        }
        run.bandHeight = kBandHeight;
        run.crossing = reach.top < top || reach.bottom > top + kBandHeight || written;
        run.textWritten = written;
        switch (OemBandTextWriting(run)) {
        case OemTextWriting::kWrite:
            writers.push_back(band);
            written = true;
            leftBy = -1;
            break;
        case OemTextWriting::kLeave:
            leftBy = band;
            break;
        case OemTextWriting::kOutlines:
            break;
        }
    }
    settleLeft();
    return writers;
}

class BandWritesText : public testing::TestWithParam<BandCase>
{
};

TEST_P(BandWritesText, OneBandWritesTheText)
{
    const BandCase& c = GetParam();
    EXPECT_EQ(Writers(c), c.writers);
}

const BandCase kBandCases[] = {
    // Background and ink inside band 1.
    {"InsideOneBand", {100, 120, 600, 160}, {102, 125, 598, 158}, 150, {}, false, {1}},
    // The background reaches a row into band 1; the ink stays above.
    {"TouchingAnEdgeFromAbove", {100, 60, 600, 101}, {102, 65, 598, 99}, 95, {}, false, {0}},
    // The background starts a row above band 1; the ink below its edge.
    {"TouchingAnEdgeFromBelow", {100, 99, 600, 140}, {102, 102, 598, 138}, 130, {}, false, {1}},
    // The edge at row 100 cuts through the ink, the baseline above it.
    {"CrossingOneEdgeBaselineAbove", {100, 60, 600, 110}, {102, 62, 598, 107}, 95, {}, false, {0}},
    // The edge cuts the capitals' tops, the baseline below it: the band
    // of the baseline writes it, as the line's other runs.
    {"CrossingOneEdgeBaselineBelow", {100, 80, 600, 125}, {102, 85, 598, 122}, 115, {}, false, {1}},
    // A heading taller than a band, over the edges at rows 100 and 200,
    // the baseline in band 2.
    {"CrossingTwoEdges", {100, 90, 900, 310}, {104, 95, 896, 305}, 280, {}, false, {2}},
    // The clip hides the ink in band 0: band 1 shows the first of it.
    {"ClippedAboveTheEdge", {100, 80, 600, 125}, {102, 85, 598, 122}, 115, {0, 100, 2000, 300}, false, {1}},
    // Its text written by a band above, and held there (merge mode): no
    // later band writes it again.
    {"HeldRun", {100, 80, 600, 125}, {102, 85, 598, 122}, 115, {}, true, {}},
    // Turned a quarter, reading upward: the first glyph at the bottom, in
    // band 2, writes it; the run reaches up over two edges.
    {"TurnedRun", {100, 30, 160, 262}, {104, 40, 150, 258}, 258, {}, false, {2}},
    // Only raised marks (quotes), all above the edge, the baseline below
    // it: band 1 would show none of the ink, so band 0 writes it.
    {"InkAboveTheEdgeBaselineBelow", {100, 80, 600, 125}, {102, 84, 598, 96}, 115, {}, false, {0}},
    // The clip ends in band 0, above the edge: band 1 gets nothing of it.
    {"ClipEndingAboveTheEdge", {100, 80, 600, 125}, {102, 85, 598, 122}, 115, {0, 0, 2000, 96}, false, {0}},
    // The clip hides the band of the baseline: the band below writes it.
    {"ClipHidingTheBaselinesBand", {100, 90, 900, 310}, {104, 95, 896, 305}, 150, {0, 200, 2000, 400}, false,
     {2}},
    // The clip ends at the edge at row 100, the baseline below it: band 0,
    // which cannot tell that clip from one that goes on, leaves the text to
    // band 1, which is not handed the run; the text is written as band 0
    // kept it.
    {"ClipEndingAtTheEdge", {100, 80, 600, 125}, {102, 85, 598, 122}, 115, {40, 60, 1800, 100}, false, {0}},
    // Under a clip across the edge, as a table's cell clips its text, the
    // band of the baseline.
    {"ClipAcrossTheEdge", {100, 80, 600, 125}, {102, 85, 598, 122}, 115, {40, 60, 1800, 140}, false, {1}},
};

INSTANTIATE_TEST_SUITE_P(Geometries, BandWritesText, testing::ValuesIn(kBandCases),
                         [](const testing::TestParamInfo<BandCase>& info) { return info.param.name; });

}  // namespace
