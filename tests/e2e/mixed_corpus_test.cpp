// Whole documents where text, vectors and images meet (mix-*.json, written
// by make-mixed-corpus.py): a report page of text over a photo and a
// gradient, under and over translucent panels, between two turned pale
// watermarks (one drawn first, one last), and a table whose cells (each its
// fill, its text on an opaque background clipped to the cell, the grid over
// them) cross the bands' edges; an invoice of lines whose runs have fills,
// images, blends, glyph-index runs, highlights and raster operations (an
// inversion, a pattern inverted, an exclusive-or pen) between them; and a
// long catalogue of 120 pages on four papers, with empty pages between, the
// same photo on every page, and faces that are embedded (DejaVu Sans for
// Verdana; Greek and Cyrillic in Liberation Sans) on the first pages, on
// some between and on the last ones.
//
// Each is printed merged (a document name ending ".pdf") and not, in bands
// of a tenth of the page and of 100 rows, as a vector PDF and as page
// images (BMP, the bands Unidrv drew), and:
// - the PDF passes qpdf --check, every image of it reads back in
//   pdfimages, pdffonts shows each face once (a subset with its map), and
//   ots-sanitize takes every embedded subset;
// - pdftotext -raw and MuPDF give every character of the job's Unicode runs
//   back as often as the runs hold it (white space aside), over all pages;
// - each page compared looks like its page image (page_measures.h) in
//   pdftoppm without smoothing showing the standard fonts in the bands'
//   faces (standard-faces.conf), and in MuPDF with its own faces: far ink
//   and off colour within the limits below.
// The same documents as JPEG, TIFF and BMP page images: each file decodes
// in libjpeg, libtiff or ImageMagick at the page's paper size and 288 dpi,
// TIFF and BMP give the same pixels, and each looks like the vector page.
// The figures of every case are printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintPaper.h"
#include "host/print/PrintSettings.h"
#include "host/unidrv/UnidrvDrawOp.h"
#include "parity_support.h"
#include "tests/e2e/page_measures.h"
#include "tests/e2e/text_pdf_support.h"
#include "tests/imaging/imaging_support.h"
#include "tests/pdf/pdf_support.h"
#include "tests/support/temp_dir.h"

namespace mixedcorpus {
namespace {

using namespace pagemeasure;

// Far ink and off colour, per cent, in the bands' faces: what the vector
// corpus holds vectors and images to.
constexpr double kMostFarInk = 0.1;
// The reach of far ink: a point at 288 dpi.
constexpr int kTextReach = 4;
constexpr double kMostOffColour = 0.1;
// MuPDF shows Helvetica and Times in its own faces (URW's designs), whose
// glyphs differ in shape from Liberation's here and there by more than a
// point.
constexpr double kMostFarInkOtherFaces = 0.5;

struct MixedJob {
    const char* name;
    // The pages compared with their images, from 1; empty: every page.
    std::vector<int> pages;
    // The PDF's paper (the setting PaperSize, by name), the same for every
    // page; empty: the first page's. What a page draws beyond it is cut
    // off, its text too.
    const char* pdfPaper;
};

const MixedJob kJobs[] = {
        {"mix-report", {}, ""},
        {"mix-merge", {}, ""},
        // A4 with the embedded faces, an empty page, A5 with the embedded
        // faces again, the last page with them once more; on Legal paper,
        // which holds every page.
        {"mix-long", {1, 7, 26, 120}, "uslegal"},
};

const MixedJob& FindJob(const char* name)
{
    for (const MixedJob& job : kJobs) {
        if (std::string(job.name) == name)
            return job;
    }
    return kJobs[0];
}

struct MixedCase {
    const char* job;
    bool merged;
    LONG bandHeight;  // 0: a tenth of the page
};

void PrintTo(const MixedCase& c, std::ostream* os)
{
    *os << c.job << (c.merged ? " merged" : "") << " bands " << c.bandHeight;
}

std::string Label(const MixedCase& c)
{
    return std::string(c.job) + (c.merged ? " merged" : " unmerged") + ", bands of " +
           (c.bandHeight ? std::to_string(c.bandHeight) + " rows" : std::string("a tenth"));
}

// pdftoppm without smoothing, the standard fonts in the bands' faces.
Reader BandFacesReader()
{
    static const std::string command = "FONTCONFIG_FILE='" + std::string(VELLUM_SOURCE_DIR) +
                                       "/tests/e2e/standard-faces.conf' " + kReaders[0].command;
    return Reader{"pdftoppm", command.c_str()};
}

// The UTF-8 text as code points counted, white space left out.
std::map<char32_t, int> Counts(const std::string& text)
{
    std::map<char32_t, int> counts;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (point != ' ' && point != '\t' && point != '\n' && point != '\r' && point != '\f')
            ++counts[point];
    }
    return counts;
}

// The characters of the job's Unicode runs (glyph-index runs are drawn as
// outlines, which carry no text), white space left out.
std::map<char32_t, int> RunCounts(const PrintJob& job)
{
    std::map<char32_t, int> counts;
    for (const PrintJobPage& page : job.pages) {
        for (const UnidrvDrawOp& op : page.program.GetOps()) {
            if (op.kind != UnidrvDrawKind::Text || op.text.glyphIndex)
                continue;
            for (char16_t unit : op.text.text) {
                if (unit != u' ')
                    ++counts[unit];
            }
        }
    }
    return counts;
}

// Where a reader's counts differ from the runs': "U+0041 +1" for a
// character given once too often, "-1" for one missing.
std::string CountDifferences(const std::map<char32_t, int>& expected, const std::map<char32_t, int>& read)
{
    std::map<char32_t, int> all = expected;
    for (const auto& entry : read)
        all.emplace(entry.first, 0);
    std::string out;
    for (const auto& entry : all) {
        const auto e = expected.find(entry.first);
        const auto r = read.find(entry.first);
        const int difference = (r == read.end() ? 0 : r->second) - (e == expected.end() ? 0 : e->second);
        if (difference == 0)
            continue;
        char text[48];
        snprintf(text, sizeof text, " U+%04X %+d", static_cast<unsigned>(entry.first), difference);
        out += text;
    }
    return out;
}

// The job with only the given pages (from 1), in their order.
PrintJob PagesOf(const PrintJob& job, const std::vector<int>& pages)
{
    PrintJob part = job;
    part.pages.clear();
    for (int page : pages)
        part.pages.push_back(job.pages[static_cast<size_t>(page - 1)]);
    return part;
}

// The pages compared of a job, from 1.
std::vector<int> ComparedPages(const MixedJob& mixed, const PrintJob& job)
{
    std::vector<int> pages = mixed.pages;
    if (pages.empty()) {
        for (size_t i = 0; i < job.pages.size(); ++i)
            pages.push_back(static_cast<int>(i + 1));
    }
    return pages;
}

// The name of the n-th file (from 0) of a job's page images given as
// folder/base + extension: base, base (1), base (2), ...
std::string PageFile(const std::string& folder, const std::string& base, const std::string& extension, size_t n)
{
    return folder + "/" + base + (n ? " (" + std::to_string(n) + ")" : "") + extension;
}

bool LoadJob(const char* name, bool merged, PrintJob* job)
{
    const std::string path = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/" + name + ".json";
    std::string error;
    EXPECT_TRUE(ReadPrintJobFile(path, job, &error)) << error;
    EXPECT_EQ(job->documentName.find(u".pdf"), std::u16string::npos) << "the job's own name does not merge";
    if (merged)
        job->documentName += u".pdf";
    return !::testing::Test::HasFailure();
}

class Printer
{
public:
    Printer(LONG bandHeight, const MixedJob& mixed) : bandHeight_(bandHeight), pdfPaper_(mixed.pdfPaper) {}

    // Prints the job into the folder as file (".pdf": a vector PDF; an
    // image extension: page images); the first file's host path.
    std::string Print(const PrintJob& job, const std::string& file)
    {
        PrintRunOptions options;
        options.setOutput = true;
        options.output = dir_.Join(file);
        options.setPaper = true;
        options.paperSize = static_cast<DWORD>(*pdfPaper_ ? FindPrintPaper(pdfPaper_) : job.pages[0].paperId);
        options.raster = false;
        options.bandHeight = bandHeight_;
        PrintResult printed = PlayPrintJob(job, options);
        EXPECT_EQ(printed.outcome, PrintOutcome::kWritten) << printed.error;
        return dir_.Join(file);
    }

    const vtest::TempDir& Dir() const { return dir_; }

private:
    LONG bandHeight_;
    const char* pdfPaper_;
    vtest::TempDir dir_;
};

// pdffonts: each face once (its subset tag aside), every CID font an
// embedded subset with its map; ots-sanitize takes every subset.
void ExpectFontsSound(const std::string& pdf, const std::string& folder, const std::string& label)
{
    std::map<std::string, int> faces;
    for (const texttest::FontRow& row : texttest::Fonts(pdf)) {
        const bool subset = row.name.size() > 7 && row.name[6] == '+';
        ++faces[subset ? row.name.substr(7) : row.name];
        if (row.type == "CID TrueType") {
            EXPECT_TRUE(subset) << label << ": " << row.name;
            EXPECT_EQ(row.embedded + row.subset + row.unicode, "yesyesyes") << label << ": " << row.name;
        }
    }
    for (const auto& face : faces)
        EXPECT_EQ(face.second, 1) << label << ": " << face.first << " is written as " << face.second << " fonts";

    const std::string bytes = pdftest::ReadHostFile(pdf);
    int subsets = 0;
    for (size_t at = 0; (at = bytes.find("/FontFile2 ", at)) != std::string::npos; ++at) {
        const std::string number = bytes.substr(at + 11, bytes.find(' ', at + 11) - at - 11);
        const std::string file = folder + "/font" + number + ".ttf";
        pdftest::ToolRun extract = pdftest::RunCommand("( qpdf --show-object=" + number +
                                                       " --filtered-stream-data '" + pdf + "' > '" + file + "' )");
        ASSERT_EQ(extract.exitCode, 0) << extract.err;
        pdftest::ToolRun ots = pdftest::RunCommand("ots-sanitize '" + file + "' '" + file + ".ots'");
        EXPECT_EQ(ots.exitCode, 0) << label << ": font object " << number << ": " << ots.err << ots.out;
        EXPECT_EQ(ots.err, "") << label << ": font object " << number;
        ++subsets;
    }
    printf("mixed corpus %s: %zu fonts, %d subsets\n", label.c_str(), faces.size(), subsets);
}

// pdftotext -raw and MuPDF give each character of the runs once.
void ExpectTextReadOnce(const PrintJob& job, const std::string& pdf, const std::string& label)
{
    const std::map<char32_t, int> expected = RunCounts(job);
    pdftest::ToolRun poppler = pdftest::RunCommand("pdftotext -raw -enc UTF-8 '" + pdf + "' -");
    ASSERT_EQ(poppler.exitCode, 0) << poppler.err;
    pdftest::ToolRun mupdf = pdftest::RunCommand("mutool draw -q -F txt -o - '" + pdf + "' 2>/dev/null");
    ASSERT_EQ(mupdf.exitCode, 0) << mupdf.err;
    const std::map<char32_t, int> byPoppler = Counts(poppler.out);
    const std::map<char32_t, int> byMupdf = Counts(mupdf.out);
    size_t characters = 0;
    for (const auto& entry : expected)
        characters += static_cast<size_t>(entry.second);
    printf("mixed corpus %s: %zu characters; pdftotext -raw%s, mutool%s\n", label.c_str(), characters,
           byPoppler == expected ? " gives them all once" : CountDifferences(expected, byPoppler).c_str(),
           byMupdf == expected ? " gives them all once" : CountDifferences(expected, byMupdf).c_str());
    EXPECT_TRUE(byPoppler == expected) << label << ": pdftotext -raw gives" << CountDifferences(expected, byPoppler);
    EXPECT_TRUE(byMupdf == expected) << label << ": mutool gives" << CountDifferences(expected, byMupdf);
}

struct Limits {
    double farInk;
    double offColour;
};

// The vector page against a page image, in one reader: the figures printed,
// far ink at half a point (as vectors and images are held) and at a point
// (as text is: the text hook puts a run at whole points), held to the
// limits at a point.
void ExpectPageLike(const Raster& vector, const Raster& image, const std::string& label, const Limits& limits)
{
    const InkFigures ofVector = pagemeasure::FarInk(vector, image, kTextReach);
    const InkFigures ofImage = pagemeasure::FarInk(image, vector, kTextReach);
    const InkFigures halfVector = FarInk(vector, image);
    const InkFigures halfImage = FarInk(image, vector);
    const ColourFigures colour = OffColour(vector, image);
    printf("mixed corpus %s: far ink %.3f%% of the vector page's (%zu of %zu px), %.3f%% of the page image's "
           "(%zu of %zu px); at half a point %.3f%%, %.3f%%; off colour %.3f%% of %zu even px (%zu)\n",
           label.c_str(), ofVector.Percent(), ofVector.far, ofVector.ink, ofImage.Percent(), ofImage.far,
           ofImage.ink, halfVector.Percent(), halfImage.Percent(), colour.Percent(), colour.even, colour.off);
    EXPECT_LE(ofVector.Percent(), limits.farInk) << label << ": ink on the vector page only";
    EXPECT_LE(ofImage.Percent(), limits.farInk) << label << ": ink on the page image only";
    EXPECT_LE(colour.Percent(), limits.offColour) << label << ": the vector page in other colours";
}

class MixedCorpus : public testing::TestWithParam<MixedCase>
{
};

TEST_P(MixedCorpus, EveryPageLooksLikeItsImageAndEveryRunReadsBackOnce)
{
    const MixedCase& c = GetParam();
    pdftest::ExpectReadersPresent();
    PrintJob job;
    ASSERT_TRUE(LoadJob(c.job, c.merged, &job));
    const MixedJob& mixed = FindJob(c.job);
    const std::vector<int> pages = ComparedPages(mixed, job);
    pdftest::RegisterHostZlib();
    const std::string label = Label(c);

    // The paper and the pages' format are settings: left as they were.
    paritytest::PrintSettingsKept kept;
    Printer printer(c.bandHeight, mixed);
    printer.Print(PagesOf(job, pages), "page.bmp");
    const std::string pdf = printer.Print(job, "page.pdf");
    if (HasFailure())
        return;
    pdftest::ExpectQpdfClean(pdf);
    ExpectImagesReadBack(pdf, printer.Dir().Path(), label);
    ExpectFontsSound(pdf, printer.Dir().Path(), label);
    ExpectTextReadOnce(job, pdf, label);

    for (size_t i = 0; i < pages.size(); ++i) {
        Raster image;
        ASSERT_TRUE(ReadPageImage(PageFile(printer.Dir().Path(), "page", ".bmp", i), &image)) << pages[i];
        const std::string page = label + ", page " + std::to_string(pages[i]);
        Raster vector;
        ASSERT_TRUE(RenderPage(BandFacesReader(), pdf, pages[i], printer.Dir().Path(), &vector));
        ExpectPageLike(vector, image, page + ", pdftoppm", {kMostFarInk, kMostOffColour});
        ASSERT_TRUE(RenderPage(kReaders[1], pdf, pages[i], printer.Dir().Path(), &vector));
        ExpectPageLike(vector, image, page + ", mutool", {kMostFarInkOtherFaces, kMostOffColour});
    }
}

std::vector<MixedCase> AllCases()
{
    std::vector<MixedCase> cases;
    for (const char* job : {"mix-report", "mix-merge"}) {
        for (bool merged : {false, true}) {
            for (LONG bandHeight : {0, 100})
                cases.push_back({job, merged, bandHeight});
        }
    }
    // The long document once: merged, in bands of 100 rows.
    cases.push_back({"mix-long", true, 100});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Documents, MixedCorpus, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<MixedCase>& info) {
                             std::string name;
                             for (const char* p = info.param.job; *p; ++p)
                                 name += *p == '-' ? '_' : *p;
                             name += info.param.merged ? "_merged" : "_unmerged";
                             name += info.param.bandHeight ? "_bands" + std::to_string(info.param.bandHeight)
                                                           : std::string("_tenths");
                             return name;
                         });

// The same documents as page images of each kind.
struct ImageCase {
    const char* job;
    const char* extension;
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.job << " " << c.extension; }

class MixedPageImages : public testing::TestWithParam<ImageCase>
{
};

TEST_P(MixedPageImages, DecodeAtTheirPaperAndLookLikeTheVectorPages)
{
    const ImageCase& c = GetParam();
    PrintJob whole;
    ASSERT_TRUE(LoadJob(c.job, false, &whole));
    const MixedJob& mixed = FindJob(c.job);
    const std::vector<int> pages = ComparedPages(mixed, whole);
    const PrintJob job = PagesOf(whole, pages);
    pdftest::RegisterHostZlib();
    paritytest::PrintSettingsKept kept;
    Printer printer(0, mixed);
    const std::string extension = c.extension;
    printer.Print(job, std::string("page") + c.extension);
    const std::string pdf = printer.Print(job, "page.pdf");
    // The lossless kinds give the bands' pixels: the same in every one.
    if (extension != ".bmp")
        printer.Print(job, "same.bmp");
    if (HasFailure())
        return;
    for (size_t i = 0; i < job.pages.size(); ++i) {
        const std::string label = std::string(c.job) + " page " + std::to_string(pages[i]) + " as " + c.extension;
        vtest::DecodedPixels decoded;
        double dpi = 0;
        std::string message;
        ASSERT_TRUE(imagetest::DecodeImageFile(PageFile(printer.Dir().Path(), "page", extension, i), decoded, dpi,
                                               message))
                << label << ": " << message;
        const UnidrvPaper paper = GetPrintPaper(job.pages[i].paperId);
        EXPECT_EQ(decoded.width, paper.width) << label;
        EXPECT_EQ(decoded.height, paper.height) << label;
        EXPECT_NEAR(dpi, 288, 0.05) << label;
        ASSERT_EQ(decoded.channels, 3) << label;
        Raster image;
        image.width = decoded.width;
        image.height = decoded.height;
        image.rgb = decoded.pixels;
        if (extension != ".jpg") {
            Raster bands;
            ASSERT_TRUE(ReadPageImage(PageFile(printer.Dir().Path(), extension == ".bmp" ? "page" : "same", ".bmp", i),
                                      &bands));
            EXPECT_TRUE(bands.rgb == image.rgb) << label << ": other pixels than the bands'";
        }
        Raster vector;
        ASSERT_TRUE(RenderPage(BandFacesReader(), pdf, static_cast<int>(i + 1), printer.Dir().Path(), &vector));
        // JPEG at quality 60 too: its noise is fainter than ink, and it
        // leaves few pixels of one colour all round where fills meet.
        ExpectPageLike(vector, image, label, {kMostFarInk, kMostOffColour});
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MixedPageImages,
                         testing::Values(ImageCase{"mix-report", ".jpg"}, ImageCase{"mix-report", ".tif"},
                                         ImageCase{"mix-merge", ".bmp"}, ImageCase{"mix-long", ".jpg"}),
                         [](const testing::TestParamInfo<ImageCase>& info) {
                             std::string name;
                             for (const char* p = info.param.job; *p; ++p)
                                 name += *p == '-' ? '_' : *p;
                             return name + "_" + std::string(info.param.extension + 1);
                         });

}  // namespace
}  // namespace mixedcorpus
