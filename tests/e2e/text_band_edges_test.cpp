// Text runs at band edges, printed through both plug-ins as vector pages
// and with --raster, merged and not, with the default bands and with bands
// of 100 rows. Unidrv hands a run to every band it touches, and each band
// draws what came before the run first: a page filled white, a cell's
// fill. The vector page must show every part of the run where the bands
// draw it, over what came before it in that band, and its text must come
// back once however many bands hand it, also when its cell only touches a
// band edge.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintSettings.h"
#include "parity_support.h"
#include "tests/e2e/banded_print.h"
#include "tests/e2e/text_pdf_support.h"
#include "tests/support/temp_dir.h"

namespace bandedgestest {

using paritytest::FarInk;
using paritytest::InkFigures;
using paritytest::Raster;

// An A7 page (839 x 1190 device units): ten bands of 119 rows, edges
// every 29.75 points; bands of 100 rows have theirs every 25 points.
const char kWhitePage[] = R"({"op": "fill-rect", "x": 0, "y": 0, "width": 210, "height": 298, "colour": "#FFFFFF"})";

struct Printed {
    std::string pdf;
    std::vector<Raster> pages;  // at 144 dpi, no anti-aliasing
};

// Prints the pages (each a list of drawing operations) as one job and
// renders every page.
Printed Print(const vtest::TempDir& dir, const std::string& name, const std::vector<std::string>& pages, bool merged,
              LONG bandHeight, bool raster)
{
    Printed printed;
    std::string json = std::string("{\"document\": \"Edges") + (merged ? ".pdf" : "") + "\", \"pages\": [";
    for (size_t i = 0; i < pages.size(); ++i)
        json += std::string(i ? ", " : "") + "{\"paper\": \"a7\", \"drawing\": [" + pages[i] + "]}";
    json += "]}";
    PrintJob job;
    std::string error;
    EXPECT_TRUE(ParsePrintJob(json, name, &job, &error)) << error;
    if (job.pages.empty())
        return printed;
    printed.pdf = bandtest::PrintInBands(job, dir.Join(name + ".pdf"), bandHeight, raster);
    // The standard fonts shown in the bands' faces: what is left is where
    // the system puts the runs' parts.
    const std::string faces = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/standard-faces.conf";
    pdftest::ToolRun render = pdftest::RunCommand("FONTCONFIG_FILE='" + faces + "' pdftoppm -r 144 -aa no -aaVector no '" +
                                                  printed.pdf + "' '" + dir.Join(name) + "'");
    EXPECT_EQ(render.exitCode, 0) << render.err;
    for (size_t i = 0; i < pages.size(); ++i) {
        std::string number = std::to_string(i + 1);
        // pdftoppm numbers the pages with as many digits as the last has.
        number.insert(0, std::to_string(pages.size()).size() - number.size(), '0');
        printed.pages.emplace_back();
        EXPECT_TRUE(paritytest::ReadPpm(dir.Join(name) + "-" + number + ".ppm", &printed.pages.back())) << number;
    }
    return printed;
}

struct Setting {
    bool merged;
    LONG bandHeight;
};

const Setting kSettings[] = {{false, 0}, {true, 0}, {false, 100}, {true, 100}};

std::string Describe(const Setting& s)
{
    return std::string(s.merged ? "merged" : "not merged") + ", bands of " +
           (s.bandHeight ? std::to_string(s.bandHeight) + " rows" : std::string("a tenth"));
}

struct EdgeCase {
    const char* name;
    std::string drawing;  // the page's operations
};

// Runs across band edges over what the bands draw before them: the
// vector page shows their ink where the band raster does.
TEST(TextBandEdges, ARunAcrossBandEdgesIsDrawnOverWhatEachBandDrewBeforeIt)
{
    pdftest::ExpectReadersPresent();
    const std::vector<EdgeCase> cases = {
            {"a heading over a page filled white",
             std::string(kWhitePage) + R"(, {"op": "text", "text": "Heading", "x": 12, "y": 44,
                 "font": {"face": "Arial", "size": 28, "weight": 700}, "colour": "#1F4E79"})"},
            {"a row's text over its cell's fill",
             R"({"op": "fill-rect", "x": 10, "y": 50, "width": 190, "height": 16, "colour": "#DCE6F1"},
                {"op": "text", "text": "North-east 47,113", "x": 14, "y": 52,
                 "font": {"face": "Arial", "size": 11}, "colour": "#000000"})"},
            {"a run on a background of its own over a dark fill",
             R"({"op": "fill-path", "path": [["rect", 0, 40, 210, 40]], "colour": "#1F4E79"},
                {"op": "text", "text": "Label", "x": 14, "y": 50, "font": {"face": "Arial", "size": 16},
                 "colour": "#000000", "background": "#FFF2CC"})"},
            {"an upward label across several bands",
             std::string(kWhitePage) + R"(, {"op": "text", "text": "APPLICANT DETAILS", "x": 20, "y": 150,
                 "font": {"face": "Arial", "size": 12, "weight": 700, "escapement": 900}, "colour": "#1F4E79"})"},
            {"Chinese over a page filled white",
             std::string(kWhitePage) + R"(, {"op": "text", "text": "年度报告", "x": 12, "y": 48,
                 "font": {"face": "Droid Sans Fallback", "size": 20}, "colour": "#000000"})"},
    };
    std::vector<std::string> pages;
    for (const EdgeCase& c : cases)
        pages.push_back(c.drawing);
    // The paper and the pages' format are settings: left as they were.
    paritytest::PrintSettingsKept kept;
    vtest::TempDir dir;
    for (const Setting& setting : kSettings) {
        SCOPED_TRACE(Describe(setting));
        const std::string suffix = std::to_string(setting.merged) + "-" + std::to_string(setting.bandHeight);
        Printed raster = Print(dir, "raster-" + suffix, pages, setting.merged, setting.bandHeight, true);
        Printed vector = Print(dir, "vector-" + suffix, pages, setting.merged, setting.bandHeight, false);
        ASSERT_EQ(vector.pages.size(), cases.size());
        ASSERT_EQ(raster.pages.size(), cases.size());
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            const InkFigures ofVector = FarInk(vector.pages[i], raster.pages[i], 2);
            const InkFigures ofRaster = FarInk(raster.pages[i], vector.pages[i], 2);
            printf("band edges, %s, %s: %.3f%% of the vector ink, %.3f%% of the raster's far from the other's\n",
                   cases[i].name, Describe(setting).c_str(), ofVector.Percent(), ofRaster.Percent());
            EXPECT_GT(ofRaster.ink, 200u);
            EXPECT_LE(ofVector.Percent(), 0.5) << "ink on the vector page only";
            EXPECT_LE(ofRaster.Percent(), 0.5) << "ink on the band raster only";
        }
    }
}

// How often a word comes back from a reader's text.
size_t WordCount(const std::string& text, const std::string& word)
{
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++count;
    return count;
}

struct OnceCase {
    const char* name;
    LONG bandHeight;  // 0: a tenth of the page
    std::string drawing;
};

// A run whose cell touches a band edge, or crosses one, is read back once
// by pdftotext and by MuPDF, merged and not.
TEST(TextBandEdges, ARunThatTouchesABandEdgeIsReadBackOnce)
{
    pdftest::ExpectReadersPresent();
    const std::vector<OnceCase> cases = {
            {"a cell whose top is a band's first row", 0,
             R"({"op": "text", "text": "Edgetop", "x": 12, "y": 59.5, "font": {"face": "Arial", "size": 12},
                 "colour": "#000000"})"},
            {"a cell on a background whose top is a band's first row", 0,
             R"({"op": "text", "text": "Edgefill", "x": 12, "y": 59.5, "font": {"face": "Arial", "size": 12},
                 "colour": "#000000", "background": "#DCE6F1"})"},
            {"a cell whose top is a 100-row band's first row", 100,
             R"({"op": "text", "text": "Edgehundred", "x": 12, "y": 50, "font": {"face": "Times New Roman",
                 "size": 9}, "colour": "#000000"})"},
            {"a cell whose bottom is a band's last row", 100,
             // Liberation Sans's cell is 2288 / 2048 of the em high: 22.34375
             // points at 20 points, so from 27.65625 it ends 50 points (200
             // rows) down.
             R"({"op": "text", "text": "Edgebottom", "x": 12, "y": 27.65625, "font": {"face": "Arial",
                 "size": 20}, "colour": "#000000"})"},
            {"a run across three bands of 100 rows", 100,
             R"({"op": "text", "text": "Highrun", "x": 12, "y": 20, "font": {"face": "Arial", "size": 44},
                 "colour": "#000000"})"},
            {"an upward run across many bands", 0,
             R"({"op": "text", "text": "Upwardlabel", "x": 30, "y": 200, "font": {"face": "Arial", "size": 14,
                 "escapement": 900}, "colour": "#000000"})"},
    };
    const char* const words[] = {"Edgetop", "Edgefill", "Edgehundred", "Edgebottom", "Highrun", "Upwardlabel"};
    vtest::TempDir dir;
    paritytest::PrintSettingsKept kept;
    for (size_t i = 0; i < cases.size(); ++i) {
        for (bool merged : {false, true}) {
            SCOPED_TRACE(std::string(cases[i].name) + (merged ? ", merged" : ""));
            const std::string name = "once" + std::to_string(i) + (merged ? "m" : "");
            Printed vector = Print(dir, name, {cases[i].drawing}, merged, cases[i].bandHeight, false);
            if (vector.pdf.empty())
                continue;
            pdftest::ToolRun poppler = pdftest::RunCommand("pdftotext -raw -enc UTF-8 '" + vector.pdf + "' -");
            pdftest::ToolRun mupdf = pdftest::RunCommand("mutool draw -q -F txt -o - '" + vector.pdf + "' 2>/dev/null");
            EXPECT_EQ(WordCount(poppler.out, words[i]), 1u) << "pdftotext -raw: " << poppler.out;
            EXPECT_EQ(WordCount(mupdf.out, words[i]), 1u) << "mutool: " << mupdf.out;
        }
    }
}

}  // namespace bandedgestest
