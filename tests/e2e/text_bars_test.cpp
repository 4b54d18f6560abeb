// Underline bars where the bands draw them: an underlined run of spaces
// (its bar the only ink of its page), upright, turned a quarter, across a
// band edge and on a background of its own, printed through both plug-ins
// as a vector page and with --raster, merged and not, in bands of 100
// rows. Both PDFs rendered at 288 dpi without anti-aliasing, the bar's
// edges on the vector page lie within half a point (2 pixels) of the band
// raster's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintSettings.h"
#include "parity_support.h"
#include "tests/e2e/banded_print.h"
#include "tests/pdf/pdf_support.h"
#include "tests/support/temp_dir.h"

namespace barstest {

using paritytest::Raster;

// An A7 page; bands of 100 rows have their edges every 25 points.
constexpr LONG kBandHeight = 100;
constexpr int kPixelsPerPoint = 4;  // at 288 dpi
constexpr int kReach = 2;           // half a point

struct BarCase {
    const char* name;
    const char* text;  // the text operation
    int edgeRow;       // a band edge (288 dpi rows) the bar must cross on the band raster; 0 for none
};

// The pages' bars, all red: the red pixels' bounds (inclusive), or a width
// of 0 for none.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool IsEmpty() const { return right < left; }
};

Box RedBounds(const Raster& page)
{
    Box box;
    bool any = false;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            const unsigned char* p = page.At(x, y);
            if (!(p[0] > 200 && p[1] < 80 && p[2] < 80))
                continue;
            if (!any) {
                box = Box{x, y, x, y};
                any = true;
            }
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Prints the pages, one operation each, and renders every page at 288 dpi.
std::vector<Raster> Print(const vtest::TempDir& dir, const std::string& name, const std::vector<BarCase>& cases,
                          bool merged, bool raster)
{
    std::vector<Raster> pages;
    std::string json = std::string("{\"document\": \"Bars") + (merged ? ".pdf" : "") + "\", \"pages\": [";
    for (size_t i = 0; i < cases.size(); ++i)
        json += std::string(i ? ", " : "") + "{\"paper\": \"a7\", \"drawing\": [" + cases[i].text + "]}";
    json += "]}";
    PrintJob job;
    std::string error;
    EXPECT_TRUE(ParsePrintJob(json, name, &job, &error)) << error;
    if (job.pages.empty())
        return pages;
    const std::string pdf = bandtest::PrintInBands(job, dir.Join(name + ".pdf"), kBandHeight, raster);
    pdftest::ToolRun render =
            pdftest::RunCommand("pdftoppm -r 288 -aa no -aaVector no '" + pdf + "' '" + dir.Join(name) + "'");
    EXPECT_EQ(render.exitCode, 0) << render.err;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string number = std::to_string(i + 1);
        number.insert(0, std::to_string(cases.size()).size() - number.size(), '0');
        pages.emplace_back();
        EXPECT_TRUE(paritytest::ReadPpm(dir.Join(name) + "-" + number + ".ppm", &pages.back())) << number;
    }
    return pages;
}

TEST(TextBars, UnderlinesLieWhereTheBandsDrawThem)
{
    pdftest::ExpectReadersPresent();
    // Arial 36: a bar 11 rows thick, 15 rows below the baseline, whose
    // top lies 36.3 points below the top of the cell.
    const std::vector<BarCase> cases = {
            {"upright", R"({"op": "text", "text": "        ", "x": 20, "y": 40,
                 "font": {"face": "Arial", "size": 36, "underline": true}, "colour": "#FF0000"})", 0},
            {"upright, small", R"({"op": "text", "text": "              ", "x": 20, "y": 40,
                 "font": {"face": "Times New Roman", "size": 10, "underline": true}, "colour": "#FF0000"})", 0},
            {"turned a quarter", R"({"op": "text", "text": "        ", "x": 40, "y": 240,
                 "font": {"face": "Arial", "size": 36, "underline": true, "escapement": 900}, "colour": "#FF0000"})",
             0},
            {"across a band edge", R"({"op": "text", "text": "        ", "x": 20, "y": 65.25,
                 "font": {"face": "Arial", "size": 36, "underline": true}, "colour": "#FF0000"})",
             100 * kPixelsPerPoint},
            {"on a background", R"({"op": "text", "text": "        ", "x": 20, "y": 40,
                 "font": {"face": "Arial", "size": 24, "underline": true}, "colour": "#FF0000",
                 "background": "#CCE0FF"})", 0},
    };
    paritytest::PrintSettingsKept kept;
    vtest::TempDir dir;
    const std::vector<Raster> bands = Print(dir, "raster", cases, false, true);
    ASSERT_EQ(bands.size(), cases.size());
    for (bool merged : {false, true}) {
        const std::vector<Raster> vector = Print(dir, merged ? "merged" : "vector", cases, merged, false);
        ASSERT_EQ(vector.size(), cases.size());
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(std::string(cases[i].name) + (merged ? ", merged" : ""));
            const Box want = RedBounds(bands[i]);
            const Box got = RedBounds(vector[i]);
            EXPECT_FALSE(want.IsEmpty()) << "the bands draw no bar";
            if (cases[i].edgeRow)
                EXPECT_TRUE(want.top < cases[i].edgeRow && want.bottom >= cases[i].edgeRow)
                        << "the bar rows " << want.top << " to " << want.bottom;
            EXPECT_FALSE(got.IsEmpty()) << "the vector page shows no bar";
            if (want.IsEmpty() || got.IsEmpty())
                continue;
            printf("underline %s%s: bands rows %d-%d columns %d-%d, vector rows %d-%d columns %d-%d\n",
                   cases[i].name, merged ? ", merged" : "", want.top, want.bottom, want.left, want.right, got.top,
                   got.bottom, got.left, got.right);
            EXPECT_NEAR(got.top, want.top, kReach);
            EXPECT_NEAR(got.bottom, want.bottom, kReach);
            EXPECT_NEAR(got.left, want.left, kReach);
            EXPECT_NEAR(got.right, want.right, kReach);
        }
    }
}

}  // namespace barstest
