// The rectangle helpers in their fixed colours, by the exact text they leave
// in the open path piece, and truncation to an integer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "pdf_support.h"
#include "probe_document.h"

namespace {

// One row of the table: a label for SCOPED_TRACE, a call made on a freshly begun page, and the
// exact text that call must leave in the open path piece, with CR LF after each operator.
struct HelperCase {
    const char* name;
    std::function<void(PdfDocument&)> draw;
    const char* path;
};

// Worked y values: the black fill at y 20 with height 40 lands at 842 - 20 - 40 = 782, and the
// stroke at y 20 with height 400 at 842 - 20 - 400 = 422; fills end with f and use rg, strokes end
// with S and use RG.
TEST(RectangleHelpers, LeaveTheirOperatorsInThePathPiece)
{
    // The A4 page is 842 high: y flips to 842 - y, less the height.
    const HelperCase cases[] = {
        {"black fill", [](PdfDocument& d) { d.FillRectangleBlack(10, 20, 30, 40); },
         "0.000000 0.000000 0.000000 rg\r\n10.000000 782.000000 30.000000 40.000000 re\r\nf\r\n"},
        {"gray fill", [](PdfDocument& d) { d.FillRectangleGray(40, 30, 200, 30); },
         "0.500000 0.500000 0.500000 rg\r\n40.000000 782.000000 200.000000 30.000000 re\r\nf\r\n"},
        {"black stroke", [](PdfDocument& d) { d.StrokeRectangle(20, 20, 400, 400); },
         "0.000000 0.000000 0.000000 RG\r\n20.000000 422.000000 400.000000 400.000000 re\r\nS\r\n"},
        {"white stroke colour", [](PdfDocument& d) { d.SetStrokeColourWhite(); }, "1.000000 1.000000 1.000000 RG\r\n"},
    };
    for (const HelperCase& c : cases) {
        SCOPED_TRACE(c.name);
        pdftest::OutputFile out = pdftest::MakeOutputFile("helpers.pdf");
        // A new output file and document for each case, so a path left open by one case cannot
        // show up in the next case's text.
        pdftest::ProbeDocument document(out.windowsPath.c_str(), 0);
        document.BeginPage();
        c.draw(document);
        // Even the colour-only case must leave the path open: setting the stroke colour alone
        // starts a path piece.
        EXPECT_TRUE(document.IsPathOpen());
        EXPECT_EQ(std::string(document.GetPathText()), c.path);
        document.EndPage();
    }
}

// Calls made before BeginPage leave no path, and nothing from them carries over: the first fill on
// the page has no RG, so the earlier white stroke colour was dropped rather than queued.
TEST(RectangleHelpers, DrawNothingWithoutAPage)
{
    pdftest::OutputFile out = pdftest::MakeOutputFile("no-page.pdf");
    pdftest::ProbeDocument document(out.windowsPath.c_str(), 0);
    document.StrokeRectangle(20, 20, 400, 400);
    document.SetStrokeColourWhite();
    EXPECT_FALSE(document.IsPathOpen());
    document.BeginPage();
    document.FillRectangleBlack(0, 0, 1, 1);
    EXPECT_EQ(std::string(document.GetPathText()).find("RG"), std::string::npos);
    document.EndPage();
}

// Truncation goes toward zero (-10.9 gives -10, -0.5 gives 0). Values beyond the int32 range clamp
// to INT32_MAX or INT32_MIN, +infinity gives INT32_MAX and NaN gives 0; 2147483646.7 is still in
// range and keeps 2147483646.
TEST(TruncateToInt, TruncatesTowardsZeroWithinInt32)
{
    const struct {
        double value;
        int32_t result;
    } cases[] = {
        {10.0, 10},         {10.9, 10},         {-10.9, -10},
        {0.0, 0},           {-0.5, 0},          {2147483646.7, 2147483646},
        {1e10, INT32_MAX},  {-1e10, INT32_MIN}, {std::numeric_limits<double>::infinity(), INT32_MAX},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PdfDocument::TruncateToInt(c.value), c.result) << c.value;
}

}  // namespace
