// Lines that a band edge cuts read back whole and in order: a listing of
// `ls -l` in Courier New 9, a word a run as a terminal's window prints it,
// one line across each band edge of 100 rows with its baseline from 2.5 to
// 7 points below the edge, so that the edge passes above the small
// letters, through the digits and capitals and above them. Printed through
// both plug-ins, merged and not, each line comes back from pdftotext -raw
// and from MuPDF as the line it is, the lines in their order.
#include <gtest/gtest.h>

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

namespace lineordertest {

constexpr LONG kBandHeight = 100;  // 25 points
constexpr int kLines = 10;
// Courier New 9: 5.4 points a character; its cell's top lies 0.8325 em
// (7.4925 points) above the baseline.
constexpr double kAdvance = 5.4;
constexpr double kAscent = 7.4925;

// The words of line k, as the listing shows them.
std::vector<std::string> Words(int k)
{
    return {"prw-rw-r--", "1", "penguin", "penguin", "0", "Oct", "16", "21:4" + std::to_string(k), "mypipe"};
}

// The text without white space.
std::string Squeezed(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f')
            out += c;
    }
    return out;
}

std::string Job(bool merged)
{
    std::string drawing;
    for (int k = 0; k < kLines; ++k) {
        // The edge at 25 (k + 2) points; the baseline 2.5 + k / 2 below it.
        const double baseline = 25.0 * (k + 2) + 2.5 + 0.5 * k;
        double column = 0;
        for (const std::string& word : Words(k)) {
            char op[320];
            snprintf(op, sizeof op,
                     R"(%s{"op": "text", "text": "%s", "x": %.4f, "y": %.4f, )"
                     R"("font": {"face": "Courier New", "size": 9}, "colour": "#000000"})",
                     drawing.empty() ? "" : ", ", word.c_str(), 20 + column * kAdvance, baseline - kAscent);
            drawing += op;
            column += word.size() + 1;
        }
    }
    return std::string("{\"document\": \"Listing") + (merged ? ".pdf" : "") +
           "\", \"pages\": [{\"paper\": \"a5\", \"drawing\": [" + drawing + "]}]}";
}

// Where each line's words come back in a reader's text: the position of
// the line, its words run together, in the text run together; npos when
// it does not come back whole.
std::vector<size_t> LinePlaces(const std::string& text)
{
    const std::string squeezed = Squeezed(text);
    std::vector<size_t> places;
    for (int k = 0; k < kLines; ++k) {
        std::string line;
        for (const std::string& word : Words(k))
            line += word;
        places.push_back(squeezed.find(line));
    }
    return places;
}

TEST(TextLineOrder, LinesABandEdgeCutsReadBackWholeAndInOrder)
{
    pdftest::ExpectReadersPresent();
    paritytest::PrintSettingsKept kept;
    vtest::TempDir dir;
    for (bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "merged" : "not merged");
        PrintJob job;
        std::string error;
        ASSERT_TRUE(ParsePrintJob(Job(merged), "listing.json", &job, &error)) << error;
        const std::string pdf =
                bandtest::PrintInBands(job, dir.Join(merged ? "merged.pdf" : "listing.pdf"), kBandHeight, false);
        ASSERT_FALSE(pdf.empty());
        const pdftest::ToolRun poppler = pdftest::RunCommand("pdftotext -raw -enc UTF-8 '" + pdf + "' -");
        ASSERT_EQ(poppler.exitCode, 0) << poppler.err;
        const pdftest::ToolRun mupdf = pdftest::RunCommand("mutool draw -q -F txt -o - '" + pdf + "' 2>/dev/null");
        ASSERT_EQ(mupdf.exitCode, 0) << mupdf.err;
        for (const pdftest::ToolRun* reader : {&poppler, &mupdf}) {
            const char* name = reader == &poppler ? "pdftotext -raw" : "mutool";
            const std::vector<size_t> places = LinePlaces(reader->out);
            for (int k = 0; k < kLines; ++k) {
                EXPECT_NE(places[k], std::string::npos) << name << ": line " << k << " not whole in\n" << reader->out;
                if (k > 0 && places[k] != std::string::npos && places[k - 1] != std::string::npos)
                    EXPECT_GT(places[k], places[k - 1]) << name << ": line " << k << " before the one above it";
            }
        }
    }
}

}  // namespace lineordertest
