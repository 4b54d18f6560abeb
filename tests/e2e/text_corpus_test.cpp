// Text pages shaped like real documents (doc-*.json: a letter, a table of
// filled rows, two columns of 9-point text, a form with upward labels,
// large headings, polytonic Greek with marks in runs of their own, Hebrew,
// Chinese and Japanese, a statement as a viewer prints it again (a word, a
// space or a kerned glyph a run), chart labels turned, underlined, on
// backgrounds and cut by rectangle and path clips, and turned in embedded
// pieces (Greek and Cyrillic in Arial and Times New Roman, DejaVu Sans,
// a run of Latin and Greek pieces), font samples in faces
// that are not installed, in simulated bold and italic, Chinese headings in
// simulated bold and all nine weights, a sampler of characters (ligatures,
// soft and no-break hyphens and spaces, symbols, pairs beyond the BMP,
// joiners, combining marks, scripts the face lacks), justified and aligned
// paragraphs, tab leaders, super- and subscripts and mixed sizes on one
// baseline, fine print of 4 to 6 points and glyphs taller than a band, on
// band edges and the page's last rows), each printed merged (a document
// name ending ".pdf") and not, with the default bands (a tenth of the page)
// and with bands of 100 rows, so that many runs cross band edges; the band
// raster, the same whether merged or not, is printed once a band height.
//
// Every job must give each run's text back exactly once, to pdftotext -raw
// and to MuPDF alike: the characters the readers give (white space aside)
// are those of the job's runs, each as often as the runs hold it, whatever
// the reading order. And the vector page must look like the band raster:
// both PDFs (the vector one and the one printed with --raster) rendered by
// pdftoppm at 144 dpi without anti-aliasing, at most 0.5% of the ink of
// either may lie farther than 2 pixels from ink of the other. Ink is a pixel
// darker than the page's light fills (paritytest::FarInk; pdftoppm averages
// the raster page's image where it shrinks it, so its ink edges come out
// grey), so a glyph that one page lacks shows, which edge distance alone
// would not see. Both figures are printed per job.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintPaper.h"
#include "host/print/PrintSettings.h"
#include "host/unidrv/UnidrvDrawOp.h"
#include "parity_support.h"
#include "tests/e2e/text_pdf_support.h"
#include "tests/pdf/pdf_support.h"
#include "tests/support/temp_dir.h"

namespace {

using paritytest::FarInk;
using paritytest::InkFigures;
using paritytest::Raster;

// The limits the corpus is held to.
constexpr int kInkReach = 2;            // pixels at 144 dpi
constexpr double kMostFarInk = 0.5;     // per cent of a page's ink
// The PDF names standard fonts (Helvetica for Arial, Times-Roman for Times
// New Roman), which poppler shows in URW's designs (Nimbus Sans, Nimbus
// Roman) where the bands show Liberation's of the same widths: the large
// bold headings' glyphs differ in shape by more than the reach. Rendered
// with standard-faces.conf, the same faces show on both pages.
constexpr double kMostFarInkOtherFaces = 1.0;

// The UTF-8 text as code points, white space left out.
std::vector<char32_t> CodePoints(const std::string& text)
{
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        // pdftotext puts right-to-left text between embedding marks of its
        // own; they are no character of the runs.
        const bool bidiControl = point == 0x200E || point == 0x200F || (point >= 0x202A && point <= 0x202E) ||
                                 (point >= 0x2066 && point <= 0x2069);
        if (point != ' ' && point != '\t' && point != '\n' && point != '\r' && point != '\f' && !bidiControl)
            points.push_back(point);
    }
    return points;
}

// Counts a character as both readers give it back: a no-break space as
// the space it shows, which neither gives back as its own, and a Latin
// ligature as its letters, which MuPDF gives.
void Count(std::map<char32_t, int>& counts, char32_t point)
{
    static const char* const kLigatures[] = {"ff", "fi", "fl", "ffi", "ffl"};
    if (point >= 0xFB00 && point <= 0xFB04) {
        for (const char* letter = kLigatures[point - 0xFB00]; *letter; ++letter)
            ++counts[static_cast<char32_t>(*letter)];
        return;
    }
    if (point != ' ' && point != 0x00A0)
        ++counts[point];
}

std::map<char32_t, int> Counts(const std::string& text)
{
    std::map<char32_t, int> counts;
    for (char32_t point : CodePoints(text))
        Count(counts, point);
    return counts;
}

std::string Utf8(char32_t point)
{
    std::string out;
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
    return out;
}

// Where a reader's characters differ in number from the runs': "x +1" for
// a character given once too often, "x -1" for one missing.
std::string CountDifferences(const std::map<char32_t, int>& expected, const std::map<char32_t, int>& read)
{
    std::string out;
    std::map<char32_t, int> all = expected;
    for (const auto& entry : read)
        all.emplace(entry.first, 0);
    int shown = 0;
    for (const auto& entry : all) {
        const auto e = expected.find(entry.first);
        const auto r = read.find(entry.first);
        const int difference = (r == read.end() ? 0 : r->second) - (e == expected.end() ? 0 : e->second);
        if (difference == 0)
            continue;
        if (++shown > 40) {
            out += " ...";
            break;
        }
        char number[32];
        snprintf(number, sizeof number, "%+d", difference);
        out += " " + Utf8(entry.first) + " (U+" + [&] {
            char hex[16];
            snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(entry.first));
            return std::string(hex);
        }() + ") " + number;
    }
    return out;
}

// The texts of the page's text operations, in the job's order, as code
// points (UTF-16 pairs joined), white space left out.
std::map<char32_t, int> RunCounts(const PrintJob& job)
{
    std::map<char32_t, int> counts;
    for (const UnidrvDrawOp& op : job.pages[0].program.GetOps()) {
        if (op.kind != UnidrvDrawKind::Text)
            continue;
        const std::u16string& text = op.text.text;
        for (size_t i = 0; i < text.size(); ++i) {
            char32_t point = text[i];
            if (point >= 0xD800 && point < 0xDC00 && i + 1 < text.size()) {
                point = 0x10000 + ((point - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            }
            Count(counts, point);
        }
    }
    return counts;
}

struct Corpus {
    const char* name;
};

// A job at one band height, printed unmerged and merged: the band raster
// is the same for both, so it is printed once.
struct CorpusCase {
    Corpus job;
    LONG bandHeight;  // 0: a tenth of the page
};

void PrintTo(const CorpusCase& c, std::ostream* os) { *os << c.job.name << " bands " << c.bandHeight; }

void ExpectInkNear(const std::string& label, const Raster& vector, const Raster& raster, double limit)
{
    const InkFigures ofVector = FarInk(vector, raster, kInkReach);
    const InkFigures ofRaster = FarInk(raster, vector, kInkReach);
    printf("text corpus %s: %.3f%% of the vector page's ink (%zu of %zu px) and %.3f%% of the band raster's "
           "(%zu of %zu px) lie farther than %d px from the other's\n",
           label.c_str(), ofVector.Percent(), ofVector.far, ofVector.ink, ofRaster.Percent(), ofRaster.far,
           ofRaster.ink, kInkReach);
    EXPECT_GT(ofRaster.ink, 1000u) << label << ": the band raster shows almost nothing";
    EXPECT_LE(ofVector.Percent(), limit) << label << ": ink on the vector page only";
    EXPECT_LE(ofRaster.Percent(), limit) << label << ": ink on the band raster only";
}

class TextCorpus : public testing::TestWithParam<CorpusCase>
{
protected:
    // Prints the job (vector or raster) into dir_, checks it with qpdf and
    // renders its first page at 144 dpi; the PDF's path.
    std::string PrintAndRender(const PrintJob& job, bool raster, Raster* page, Raster* sameFaces = nullptr)
    {
        const CorpusCase& c = GetParam();
        const bool merged = job.documentName.size() >= 4 &&
                            job.documentName.compare(job.documentName.size() - 4, 4, u".pdf") == 0;
        const std::string name =
            std::string(c.job.name) + (raster ? "-raster" : merged ? "-vector-merged" : "-vector");
        PrintRunOptions options;
        options.setOutput = true;
        options.output = dir_.Join(name + ".pdf");
        options.setPaper = true;
        options.paperSize = static_cast<DWORD>(job.pages[0].paperId);
        options.setRaster = true;
        options.raster = raster;
        options.bandHeight = c.bandHeight;
        PrintResult printed = PlayPrintJob(job, options);
        EXPECT_EQ(printed.outcome, PrintOutcome::kWritten) << printed.error;
        const std::string pdf = PrintHostPath(printed.path);
        pdftest::ExpectQpdfClean(pdf);
        pdftest::ToolRun render = pdftest::RunCommand("pdftoppm -r 144 -aa no -aaVector no -f 1 -l 1 '" + pdf +
                                                      "' '" + dir_.Join(name) + "'");
        EXPECT_EQ(render.exitCode, 0) << render.err;
        EXPECT_TRUE(paritytest::ReadPpm(dir_.Join(name) + "-1.ppm", page)) << name;
        if (sameFaces) {
            const std::string faces = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/standard-faces.conf";
            render = pdftest::RunCommand("FONTCONFIG_FILE='" + faces + "' pdftoppm -r 144 -aa no -aaVector no -f 1 -l 1 '" +
                                         pdf + "' '" + dir_.Join(name + "-same") + "'");
            EXPECT_EQ(render.exitCode, 0) << render.err;
            EXPECT_TRUE(paritytest::ReadPpm(dir_.Join(name + "-same") + "-1.ppm", sameFaces)) << name;
        }
        return pdf;
    }

    vtest::TempDir dir_;
};

TEST_P(TextCorpus, EveryRunReadOnceAndTheInkWhereTheBandsPutIt)
{
    const CorpusCase& c = GetParam();
    pdftest::ExpectReadersPresent();
    const std::string jobPath = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/" + c.job.name + ".json";
    PrintJob job;
    std::string error;
    ASSERT_TRUE(ReadPrintJobFile(jobPath, &job, &error)) << error;
    ASSERT_EQ(job.pages.size(), 1u);
    ASSERT_EQ(job.documentName.find(u".pdf"), std::u16string::npos) << "the job's own name does not merge";
    pdftest::RegisterHostZlib();

    // The paper and the pages' format are settings: left as they were.
    paritytest::PrintSettingsKept kept;
    Raster raster;
    PrintAndRender(job, true, &raster);
    if (HasFailure())
        return;
    const std::map<char32_t, int> expected = RunCounts(job);
    const std::u16string documentName = job.documentName;
    for (bool merged : {false, true}) {
        job.documentName = documentName + (merged ? u".pdf" : u"");
        const std::string label = std::string(c.job.name) + (merged ? " merged" : " unmerged") + ", bands of " +
                                  (c.bandHeight ? std::to_string(c.bandHeight) + " rows" : std::string("a tenth"));
        SCOPED_TRACE(label);
        Raster vector, same;
        const std::string pdf = PrintAndRender(job, false, &vector, &same);
        if (HasFailure())
            return;
        pdftest::ExpectMutoolRenders(pdf);

        // Each run's text once, to both readers.
        pdftest::ToolRun poppler = pdftest::RunCommand("pdftotext -raw -enc UTF-8 '" + pdf + "' -");
        ASSERT_EQ(poppler.exitCode, 0) << poppler.err;
        pdftest::ToolRun mupdf = pdftest::RunCommand("mutool draw -q -F txt -o - '" + pdf + "' 2>/dev/null");
        ASSERT_EQ(mupdf.exitCode, 0) << mupdf.err;
        const std::map<char32_t, int> byPoppler = Counts(poppler.out);
        const std::map<char32_t, int> byMupdf = Counts(mupdf.out);
        EXPECT_TRUE(byPoppler == expected) << label << ": pdftotext -raw gives"
                                           << CountDifferences(expected, byPoppler) << "\n" << poppler.out;
        EXPECT_TRUE(byMupdf == expected) << label << ": mutool gives" << CountDifferences(expected, byMupdf)
                                         << "\n" << mupdf.out;

        // The ink of each page near ink of the other, with the standard
        // fonts shown in the bands' faces and in poppler's own.
        ExpectInkNear(label + " (the bands' faces)", same, raster, kMostFarInk);
        ExpectInkNear(label + " (poppler's faces)", vector, raster, kMostFarInkOtherFaces);
    }
}

const Corpus kCorpus[] = {
        {"doc-letter"},
        {"doc-table"},
        {"doc-columns"},
        {"doc-form"},
        {"doc-headings"},
        {"doc-greek"},
        {"doc-rtl"},
        {"doc-cjk"},
        {"doc-viewer"},
        {"doc-turns"},
        {"doc-faces"},
        {"doc-chars"},
        {"doc-layout"},
        {"doc-sizes"},
};

std::vector<CorpusCase> AllCases()
{
    std::vector<CorpusCase> cases;
    for (const Corpus& job : kCorpus) {
        for (LONG bandHeight : {0, 100})
            cases.push_back({job, bandHeight});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Documents, TextCorpus, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<CorpusCase>& info) {
                             std::string name;
                             for (const char* p = info.param.job.name; *p; ++p)
                                 name += *p == '-' ? '_' : *p;
                             name += info.param.bandHeight ? "_bands" + std::to_string(info.param.bandHeight)
                                                           : std::string("_tenths");
                             return name;
                         });

}  // namespace
