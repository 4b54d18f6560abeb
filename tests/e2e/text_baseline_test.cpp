// Where a run in a standard face stands against the bands: "HHHH" (its
// stems end on the baseline) in Arial, Times New Roman and Courier New at
// sizes that fall between whole points and at tops a fifth of a point
// apart. The text's top is a whole point, so a run may stand up to half a
// point from the bands' baseline either way; over the table the offsets
// must centre on it instead of leaning one way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/text_band_ink.h"
#include "tests/e2e/text_pdf_support.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr double kSizes[] = {9.96, 11, 11.04, 12, 14.35};
constexpr int kTops = 6;
constexpr double kTopStep = 0.2;
// Points between the columns of the table and between its rows.
constexpr double kColumn = 90;
constexpr double kRow = 36;

// The baseline row of a run of "HHHH" in box (page pixels): the row most
// of its stems end on, as the median of each ink column's last ink row, so
// that a stem a rasteriser ends a row lower or higher does not count. -1
// for no ink.
int BaselineRow(const paritytest::Raster& r, const inktest::Box& box)
{
    std::vector<int> bottoms;
    for (int x = std::max(0, box.left); x < std::min(r.width, box.right); ++x) {
        for (int y = std::min(r.height, box.bottom) - 1; y >= std::max(0, box.top); --y) {
            if (inktest::IsInk(r.At(x, y))) {
                bottoms.push_back(y);
                break;
            }
        }
    }
    if (bottoms.empty())
        return -1;
    std::nth_element(bottoms.begin(), bottoms.begin() + bottoms.size() / 2, bottoms.end());
    return bottoms[bottoms.size() / 2];
}

struct Offsets {
    double mean = 0, min = 0, max = 0;
};

// The table of one face printed on one page: each run's baseline on the
// PDF page less the bands' (points, positive below), by size and top.
void MeasureFace(const std::string& face, double firstTop, std::vector<std::vector<double>>* table)
{
    std::vector<std::string> drawing;
    for (size_t s = 0; s < std::size(kSizes); ++s) {
        for (int t = 0; t < kTops; ++t) {
            texttest::TextOp op;
            op.text = "HHHH";
            op.face = face;
            op.size = kSizes[s];
            op.x = 40 + t * kColumn;
            op.y = firstTop + static_cast<double>(s) * kRow + t * kTopStep;
            drawing.push_back(texttest::ToJson(op));
        }
    }
    vtest::TempDir dir;
    inktest::Printed printed;
    inktest::PrintJobText(texttest::Job("Baselines", {drawing}), dir.Path(), "baselines", 0, &printed);
    if (::testing::Test::HasFatalFailure())
        return;
    table->assign(std::size(kSizes), std::vector<double>(kTops, 0));
    for (size_t s = 0; s < std::size(kSizes); ++s) {
        for (int t = 0; t < kTops; ++t) {
            const double top = firstTop + static_cast<double>(s) * kRow + t * kTopStep;
            const int left = static_cast<int>((40 + t * kColumn - 4) * inktest::kPoint);
            const inktest::Box box{left, static_cast<int>((top - 4) * inktest::kPoint),
                                   left + static_cast<int>((kColumn - 8) * inktest::kPoint),
                                   static_cast<int>((top + kRow - 4) * inktest::kPoint)};
            const int bands = BaselineRow(printed.bands, box);
            const int vector = BaselineRow(printed.vector, box);
            ASSERT_GE(bands, 0) << face << " " << kSizes[s] << " at " << top;
            ASSERT_GE(vector, 0) << face << " " << kSizes[s] << " at " << top;
            (*table)[s][t] = static_cast<double>(vector - bands) / inktest::kPoint;
        }
    }
}

Offsets Summarise(const std::vector<double>& values)
{
    Offsets o;
    o.min = *std::min_element(values.begin(), values.end());
    o.max = *std::max_element(values.begin(), values.end());
    for (double v : values)
        o.mean += v;
    o.mean /= static_cast<double>(values.size());
    return o;
}

TEST(TextBaseline, StandardFaceRunsCentreOnTheBandsBaseline)
{
    pdftest::ExpectReadersPresent();
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        SCOPED_TRACE(face);
        std::vector<std::vector<double>> table;
        MeasureFace(face, 100, &table);
        if (HasFatalFailure())
            return;
        std::printf("%s: baseline of the PDF page less the bands' (points, + below)\n", face);
        std::vector<double> all;
        for (size_t s = 0; s < std::size(kSizes); ++s) {
            std::printf("  %6.2f pt:", kSizes[s]);
            for (double v : table[s])
                std::printf(" %+5.2f", v);
            const Offsets row = Summarise(table[s]);
            std::printf("   mean %+5.2f\n", row.mean);
            all.insert(all.end(), table[s].begin(), table[s].end());
        }
        const Offsets whole = Summarise(all);
        std::printf("  all: mean %+5.2f, min %+5.2f, max %+5.2f\n", whole.mean, whole.min, whole.max);
        EXPECT_LE(std::fabs(whole.mean), 0.25);
        EXPECT_GE(whole.min, -0.75);
        EXPECT_LE(whole.max, 0.75);
    }
}

}  // namespace
