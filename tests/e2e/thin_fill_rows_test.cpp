// Filled rules thinner than a device pixel, as office programs draw a form's
// field rules (0.12 point tall), printed through vellumdrv as page images:
// the bands show each rule in exactly the rows (columns) whose pixel centres
// it covers, a centre on its top (left) edge included and one on its bottom
// (right) edge left out, with the default bands and with bands of 99 rows,
// one of whose ends a rule straddles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintSettings.h"
#include "parity_support.h"
#include "tests/e2e/page_measures.h"
#include "tests/support/temp_dir.h"

namespace {

using paritytest::Raster;

// A rule from 'from' to 'to' in device units (sixteenths, so that their
// points are exact), across the page from x 80 to 240 or down it from y 700
// to 800, and the rows or columns it must light.
struct Rule {
    const char* name;
    bool across;
    double from, to;
    std::vector<int> lit;
};

const Rule kRules[] = {
    {"over a row centre (106.36 to 106.84)", true, 106.375, 106.8125, {106}},
    {"between two row centres", true, 200.5625, 200.9375, {}},
    {"top on a row centre", true, 300.5, 300.625, {300}},
    {"bottom on a row centre", true, 400.375, 400.5, {}},
    {"over two row centres", true, 500.4375, 501.5625, {500, 501}},
    {"over the end of the sixth band of 99 rows", true, 593.4375, 594.5625, {593, 594}},
    {"over a column centre", false, 300.375, 300.8125, {300}},
    {"left on a column centre", false, 400.5, 400.5625, {400}},
    {"right on a column centre", false, 500.4375, 500.5, {}},
};

std::string Points(double device)
{
    char text[32];
    snprintf(text, sizeof text, "%.6f", device / 4);
    return text;
}

std::string RulesJob()
{
    std::string drawing;
    for (const Rule& rule : kRules) {
        const std::string x = rule.across ? "20" : Points(rule.from);
        const std::string y = rule.across ? Points(rule.from) : "175";
        const std::string width = rule.across ? "40" : Points(rule.to - rule.from);
        const std::string height = rule.across ? Points(rule.to - rule.from) : "25";
        drawing += std::string(drawing.empty() ? "" : ", ") + "{\"op\": \"fill-path\", \"colour\": \"#000000\", " +
                   "\"path\": [[\"rect\", " + x + ", " + y + ", " + width + ", " + height + "]]}";
    }
    return "{\"document\": \"Rules\", \"pages\": [{\"paper\": \"a7\", \"drawing\": [" + drawing + "]}]}";
}

bool IsBlack(const unsigned char* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

class ThinFillRows : public testing::TestWithParam<LONG>
{
};

TEST_P(ThinFillRows, TheBandsShowARuleExactlyWhereItCoversPixelCentres)
{
    PrintJob job;
    std::string error;
    ASSERT_TRUE(ParsePrintJob(RulesJob(), "rules.json", &job, &error)) << error;
    vtest::TempDir dir;
    std::string image;
    {
        paritytest::PrintSettingsKept kept;
        PrintRunOptions options;
        options.setOutput = true;
        options.output = dir.Join("rules.bmp");
        options.setPaper = true;
        options.paperSize = static_cast<DWORD>(job.pages[0].paperId);
        options.bandHeight = GetParam();
        PrintResult printed = PlayPrintJob(job, options);
        ASSERT_EQ(printed.outcome, PrintOutcome::kWritten) << printed.error;
        image = PrintHostPath(printed.path);
    }
    Raster page;
    ASSERT_TRUE(pagemeasure::ReadPageImage(image, &page)) << image;
    for (const Rule& rule : kRules) {
        // The rows (columns) near the rule that are black halfway along it.
        std::vector<int> lit;
        for (int i = static_cast<int>(rule.from) - 3; i <= static_cast<int>(rule.to) + 3; ++i) {
            if (IsBlack(rule.across ? page.At(160, i) : page.At(i, 750)))
                lit.push_back(i);
        }
        EXPECT_EQ(lit, rule.lit) << rule.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, ThinFillRows, testing::Values(0, 99),
                         [](const testing::TestParamInfo<LONG>& info) {
                             return info.param ? "BandsOf" + std::to_string(info.param) + "Rows"
                                               : std::string("DefaultBands");
                         });

}  // namespace
