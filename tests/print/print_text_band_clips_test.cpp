// Text across a band's edge under clips whose edges lie near that band
// edge, through vellum-print: each band hands the run with its own part of
// the clip only, and the vector page must show the run as the band raster
// does: cut where the application's clip ends, whole where it does not,
// never lost, and its text read back once.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/print/ppm_page.h"
#include "tests/print/print_fixture.h"

namespace {

using vtest::PpmPage;
using vtest::ReadPpm;

// The rows and the columns of an area (device pixels) that hold ink.
struct Ink {
    std::vector<bool> rows, columns;
};

Ink InkOf(const PpmPage& page, int left, int top, int right, int bottom)
{
    Ink ink;
    ink.rows.assign(size_t(bottom - top), false);
    ink.columns.assign(size_t(right - left), false);
    for (int y = top; y < bottom && y < page.height; ++y)
        for (int x = left; x < right && x < page.width; ++x)
            if (page.Inked(x, y)) {
                ink.rows[size_t(y - top)] = true;
                ink.columns[size_t(x - left)] = true;
            }
    return ink;
}

// Lines inked in one and with no ink within reach lines in the other.
int Unmatched(const std::vector<bool>& one, const std::vector<bool>& other, int reach)
{
    int count = 0;
    for (size_t i = 0; i < one.size(); ++i) {
        if (!one[i])
            continue;
        bool near = false;
        for (int d = -reach; d <= reach && !near; ++d) {
            const long j = long(i) + d;
            near = j >= 0 && j < long(other.size()) && other[size_t(j)];
        }
        count += !near;
    }
    return count;
}

int InkedCount(const std::vector<bool>& lines)
{
    int count = 0;
    for (bool inked : lines)
        count += inked;
    return count;
}

// An A7 page has bands of 119 rows: the second band edge lies 59.5 points
// down. The run's background reaches from about 50 to 73 points.
const char kRun[] = R"("op": "text", "text": "HHHHHHHH", "x": 50, "y": 50, "font": {"face": "Arial", "size": 20},
                       "colour": "#000000")";

struct Case {
    const char* name;
    const char* clip;  // the op's "clip" member, or empty
    // Columns inked in one page only: a slanted clip edge turns the few
    // rows by which the two faces' glyph tops differ into columns.
    int columnSlack = 2;
};

const Case kCases[] = {
        {"a clip ending one point past the band edge", R"("clip": {"rects": [[40, 40, 160, 20.5]]})"},
        {"a clip ending at the band edge", R"("clip": {"rects": [[40, 40, 160, 19.5]]})"},
        {"a clip starting one point past the band edge", R"("clip": {"rects": [[40, 60.5, 160, 30]]})"},
        {"a clip starting at the band edge", R"("clip": {"rects": [[40, 59.5, 160, 30]]})"},
        {"a clip ending one point above the band edge", R"("clip": {"rects": [[40, 40, 160, 18.5]]})"},
        {"two windows across the band edge", R"("clip": {"rects": [[40, 40, 40, 40], [120, 40, 40, 40]]})"},
        {"two windows, one ending past the band edge",
         R"("clip": {"rects": [[40, 40, 40, 21], [120, 40, 40, 40]]})"},
        {"a triangle across the band edge",
         R"("clip": {"path": [["move", 40, 45], ["line", 200, 45], ["line", 40, 75], ["close"]]})", 12},
        {"a clip holding the run", R"("clip": {"rects": [[40, 40, 160, 40]]})"},
        {"no clip", ""},
};

class PrintTextBandClips : public vtest::PrintTest
{
protected:
    // One page a case, printed (vector, or --raster); each page rendered at
    // 288 dpi and its text read back.
    void PrintAndRender(bool raster, std::vector<PpmPage>* pages, std::vector<std::string>* texts)
    {
        std::string job = "{\"document\": \"Clips\", \"pages\": [";
        for (const Case& c : kCases) {
            job += std::string(&c == kCases ? "" : ", ") + "{\"paper\": \"a7\", \"drawing\": [{" + kRun +
                   (c.clip[0] ? ", " : "") + c.clip + "}]}";
        }
        job += "]}";
        const std::string name = raster ? "raster" : "vector";
        const std::string pdf = dir_.Join(name + ".pdf");
        vtest::PrintRun run = Print(job, std::string(raster ? "--raster" : "--text") + " --paper a7 --output '" + pdf + "'");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(QpdfCheck(pdf), 0);
        int status = -1;
        std::string text = vtest::RunCommand("pdftotext -enc UTF-8 '" + pdf + "' - 2>&1", &status);
        ASSERT_EQ(status, 0);
        const std::string prefix = dir_.Join(name);
        vtest::RunCommand("pdftoppm -r 288 -aa no -aaVector no '" + pdf + "' '" + prefix + "' 2>&1", &status);
        ASSERT_EQ(status, 0);
        const size_t count = sizeof kCases / sizeof kCases[0];
        // pdftoppm numbers the pages with as many digits as the last has.
        const size_t digits = std::to_string(count).size();
        for (size_t i = 0; i < count; ++i) {
            // pdftotext ends every page with a form feed.
            const size_t end = text.find('\f');
            texts->push_back(text.substr(0, end));
            text.erase(0, end == std::string::npos ? text.size() : end + 1);
            pages->emplace_back();
            std::string number = std::to_string(i + 1);
            number.insert(0, digits - number.size(), '0');
            ASSERT_TRUE(ReadPpm(prefix + "-" + number + ".ppm", &pages->back()));
        }
    }
};

TEST_F(PrintTextBandClips, TheVectorPageShowsTheRunAsTheBandRasterDoes)
{
    std::vector<PpmPage> vectors, rasters;
    std::vector<std::string> texts, rasterTexts;
    PrintAndRender(false, &vectors, &texts);
    PrintAndRender(true, &rasters, &rasterTexts);
    if (HasFatalFailure())
        return;
    for (size_t i = 0; i < vectors.size(); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.name);
        // The run's text once, however it is clipped.
        EXPECT_NE(texts[i].find("HHHHHHHH"), std::string::npos) << texts[i];
        EXPECT_EQ(texts[i].find("HHHHHHHH"), texts[i].rfind("HHHHHHHH")) << texts[i];
        // Points 36 to 84 down, 36 to 210 across.
        const Ink v = InkOf(vectors[i], 144, 144, 840, 336);
        const Ink r = InkOf(rasters[i], 144, 144, 840, 336);
        EXPECT_GT(InkedCount(r.rows), 8);
        // The PDF's face is metric-compatible with the band's, not the
        // same: up to four lines of difference at a glyph's edge.
        EXPECT_EQ(Unmatched(v.rows, r.rows, 4), 0) << "rows inked on the vector page only";
        EXPECT_EQ(Unmatched(r.rows, v.rows, 4), 0) << "rows inked on the band raster only";
        EXPECT_LE(Unmatched(v.columns, r.columns, 2), c.columnSlack) << "columns inked on the vector page only";
        EXPECT_LE(Unmatched(r.columns, v.columns, 2), c.columnSlack) << "columns inked on the band raster only";
    }
}

}  // namespace
