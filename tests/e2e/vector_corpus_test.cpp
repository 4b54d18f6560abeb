// Pages shaped like real documents that draw everything but text (vec-*.json,
// written by make-vector-corpus.py: charts, an engineering drawing, a
// brochure of photos under translucent panels, a form of hatched boxes under
// raster operations and mixes, a slide of gradients and indexed images),
// each printed as a vector PDF and as page images (a BMP of the bands
// Unidrv drew), with the default bands (a tenth of the page) and with bands
// of 99 rows, whose tops fall between whole points.
//
// The PDF passes qpdf --check, and every image of it reads back in
// pdfimages. Rendered at 288 dpi, one device pixel a pixel, by pdftoppm
// without anti-aliasing and by MuPDF (smoothing: without it MuPDF leaves
// out a line one pixel wide that runs through the pixels' middles at a
// slant), the vector page must look like the page image:
// - ink (luminance below 160) farther than 2 pixels (half a point) from
//   faint ink (below 200) of the other page, at most kMostFarInk of either
//   page's ink: what one page lacks or has misplaced shows, the lighter
//   edges a smoothing reader gives lines and images do not;
// - colour: of the pixels where the page image shows one colour all round
//   (no change within 2 pixels: fills, not edges), at most kMostOffColour
//   per cent may differ from the vector page by more than kColourTolerance
//   in a channel; a fill in the wrong colour, a panel at the wrong opacity,
//   a seam between band images shows there.
// Hairlines (vec-rules.json) and swatches drawn by the bands pixel by pixel
// (vec-swatches.json) are held closer, pixel by pixel (below). The figures
// of each case are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintSettings.h"
#include "parity_support.h"
#include "tests/e2e/page_measures.h"
#include "tests/pdf/pdf_support.h"
#include "tests/support/temp_dir.h"

namespace vectorcorpus {
namespace {

using namespace pagemeasure;

constexpr double kMostFarInk = 0.1;     // per cent of a page's ink
constexpr double kMostOffColour = 0.1;  // per cent of the even pixels
// Hairlines: a pixel the bands light is shown so when no channel is
// further off than this; the share shown, the lit pixels more.
constexpr int kLitTolerance = 64;
constexpr double kLeastShown = 98.0;  // per cent
constexpr double kMostStray = 2.0;    // per cent

struct CorpusCase {
    const char* job;
    LONG bandHeight;  // 0: a tenth of the page
};

void PrintTo(const CorpusCase& c, std::ostream* os) { *os << c.job << " bands " << c.bandHeight; }

// Prints jobs of this folder and renders their PDFs, in a folder of its own.
class CorpusPrinter
{
public:
    // Prints the job into dir_ as name + extension (".pdf": a vector PDF;
    // ".bmp": page images); the file's host path.
    std::string Print(const PrintJob& job, const std::string& file)
    {
        PrintRunOptions options;
        options.setOutput = true;
        options.output = dir_.Join(file);
        options.setPaper = true;
        options.paperSize = static_cast<DWORD>(job.pages[0].paperId);
        options.raster = false;
        options.bandHeight = bandHeight_;
        PrintResult printed = PlayPrintJob(job, options);
        EXPECT_EQ(printed.outcome, PrintOutcome::kWritten) << printed.error;
        return PrintHostPath(printed.path);
    }

    // tests/e2e/name.json printed as page images and as a vector PDF (the
    // paper and the pages' format are settings: left as they were), the
    // PDF checked by qpdf and the band image read. False, with the failure
    // reported, when any of it fails.
    bool PrintPdfAndImage(const std::string& name, PrintJob* job, std::string* pdf, Raster* image)
    {
        const std::string jobPath = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/" + name + ".json";
        std::string error;
        if (!ReadPrintJobFile(jobPath, job, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        pdftest::RegisterHostZlib();
        std::string bmp;
        {
            paritytest::PrintSettingsKept kept;
            bmp = Print(*job, "page.bmp");
            *pdf = Print(*job, "page.pdf");
        }
        if (::testing::Test::HasFailure())
            return false;
        pdftest::ExpectQpdfClean(*pdf);
        if (!ReadPageImage(bmp, image)) {
            ADD_FAILURE() << bmp;
            return false;
        }
        return true;
    }

    // The first page of pdf as reader renders it.
    bool Render(const Reader& reader, const std::string& pdf, Raster* page)
    {
        return RenderPage(reader, pdf, 1, dir_.Path(), page);
    }

    LONG bandHeight_ = 0;
    vtest::TempDir dir_;
};

class VectorCorpus : public testing::TestWithParam<CorpusCase>, protected CorpusPrinter
{
protected:
    VectorCorpus() { bandHeight_ = GetParam().bandHeight; }
};

TEST_P(VectorCorpus, TheVectorPageLooksLikeThePageImage)
{
    const CorpusCase& c = GetParam();
    pdftest::ExpectReadersPresent();
    PrintJob job;
    std::string pdf;
    Raster image;
    if (!PrintPdfAndImage(c.job, &job, &pdf, &image))
        return;
    ASSERT_EQ(job.pages.size(), 1u);
    const std::string label = std::string(c.job) + ", bands of " +
                              (c.bandHeight ? std::to_string(c.bandHeight) + " rows" : std::string("a tenth"));
    ExpectImagesReadBack(pdf, dir_.Path(), label);

    for (const Reader& reader : kReaders) {
        Raster vector;
        ASSERT_TRUE(Render(reader, pdf, &vector)) << reader.name;
        const InkFigures ofVector = FarInk(vector, image);
        const InkFigures ofImage = FarInk(image, vector);
        const ColourFigures colour = OffColour(vector, image);
        printf("vector corpus %s, %s: far ink %.3f%% of the vector page's (%zu of %zu px), %.3f%% of the page "
               "image's (%zu of %zu px); off colour %.3f%% of %zu even px (%zu)\n",
               label.c_str(), reader.name, ofVector.Percent(), ofVector.far, ofVector.ink, ofImage.Percent(),
               ofImage.far, ofImage.ink, colour.Percent(), colour.even, colour.off);
        EXPECT_GT(ofImage.ink, 10000u) << label << ": the page image shows almost nothing";
        EXPECT_LE(ofVector.Percent(), kMostFarInk) << label << ", " << reader.name << ": ink on the vector page only";
        EXPECT_LE(ofImage.Percent(), kMostFarInk) << label << ", " << reader.name << ": ink on the page image only";
        EXPECT_LE(colour.Percent(), kMostOffColour) << label << ", " << reader.name << ": fills in other colours";
    }
}

// Hairlines (vec-rules.json: one device pixel wide, across and down, at
// whole and quarter points, in bands of both heights) as a smoothing reader
// shows them at 288 dpi: on the pixels the bands light, as dark as there.
// A line drawn along the pixels' edges instead, and cut to the pixels it
// lights, as its clip is, shows half as dark, or not at all.
class Hairlines : public testing::TestWithParam<LONG>, protected CorpusPrinter
{
protected:
    Hairlines() { bandHeight_ = GetParam(); }
};

struct LitFigures {
    size_t lit = 0;     // ink pixels of the page image
    size_t shown = 0;   // of them, those the vector page shows in their colour
    size_t stray = 0;   // ink pixels of the vector page where the page image has none
    double ShownPercent() const { return lit ? 100.0 * static_cast<double>(shown) / static_cast<double>(lit) : 0.0; }
    double StrayPercent() const { return lit ? 100.0 * static_cast<double>(stray) / static_cast<double>(lit) : 0.0; }
};

LitFigures Lit(const Raster& vector, const Raster& image)
{
    LitFigures figures;
    const int width = std::min(vector.width, image.width);
    const int height = std::min(vector.height, image.height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool lit = IsInk(image.At(x, y));
            figures.lit += lit;
            figures.shown += lit && Near(vector.At(x, y), image.At(x, y), kLitTolerance);
            figures.stray += !lit && IsInk(vector.At(x, y));
        }
    }
    return figures;
}

TEST_P(Hairlines, ShowOnThePixelsTheBandsLight)
{
    PrintJob job;
    std::string pdf;
    Raster image;
    if (!PrintPdfAndImage("vec-rules", &job, &pdf, &image))
        return;
    for (const Reader& reader : kSmoothingReaders) {
        Raster vector;
        ASSERT_TRUE(Render(reader, pdf, &vector)) << reader.name;
        const LitFigures figures = Lit(vector, image);
        const std::string bands = GetParam() ? std::to_string(GetParam()) + " rows" : std::string("a tenth");
        printf("hairlines, bands of %s, %s: %.3f%% of the %zu px the bands light shown so, %.3f%% as many more "
               "lit\n",
               bands.c_str(), reader.name, figures.ShownPercent(), figures.lit, figures.StrayPercent());
        EXPECT_GT(figures.lit, 100000u);
        EXPECT_GE(figures.ShownPercent(), kLeastShown) << reader.name;
        EXPECT_LE(figures.StrayPercent(), kMostStray) << reader.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, Hairlines, testing::Values(0, 99),
                         [](const testing::TestParamInfo<LONG>& info) {
                             return info.param ? "bands" + std::to_string(info.param) : std::string("tenths");
                         });

// Swatches (vec-swatches.json: hatches, pattern brushes, raster operations
// and indexed images at their own size, all at whole points, which the
// bands draw pixel by pixel) at 288 dpi, one device pixel a pixel: every
// reader shows the page image's pixels as they are, at most kMostOffPixels
// per cent of the page in another colour (more than kColourTolerance in a
// channel). An image a reader scales by a pixel and smooths shows each
// line of a hatch spread over two pixels, half as dark.
constexpr double kMostOffPixels = 0.01;  // per cent of the page

class BandPixels : public testing::TestWithParam<LONG>, protected CorpusPrinter
{
protected:
    BandPixels() { bandHeight_ = GetParam(); }
};

struct LabelledReader {
    const char* label;
    Reader reader;
};

const LabelledReader kOneToOneReaders[] = {
    {"pdftoppm without smoothing", kReaders[0]},
    {"pdftoppm", kSmoothingReaders[0]},
    {"mutool without smoothing", {"mutool", "mutool draw -q -r 288 -A 0 -o '{ppm}' '{pdf}' {page}"}},
    {"mutool", kReaders[1]},
};

TEST_P(BandPixels, ShowOneToOne)
{
    PrintJob job;
    std::string pdf;
    Raster image;
    if (!PrintPdfAndImage("vec-swatches", &job, &pdf, &image))
        return;
    ExpectImagesReadBack(pdf, dir_.Path(), "swatches");
    const std::string bands = GetParam() ? std::to_string(GetParam()) + " rows" : std::string("a tenth");
    for (const LabelledReader& reader : kOneToOneReaders) {
        Raster vector;
        ASSERT_TRUE(Render(reader.reader, pdf, &vector)) << reader.label;
        const int width = std::min(vector.width, image.width);
        const int height = std::min(vector.height, image.height);
        size_t off = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                off += !Near(vector.At(x, y), image.At(x, y), kColourTolerance);
        }
        const size_t all = static_cast<size_t>(width) * static_cast<size_t>(height);
        const double percent = all ? 100.0 * static_cast<double>(off) / static_cast<double>(all) : 100.0;
        printf("swatches, bands of %s, %s: %.4f%% of the page's %zu px in another colour (%zu)\n", bands.c_str(),
               reader.label, percent, all, off);
        EXPECT_GT(all, 7000000u) << reader.label;
        EXPECT_LE(percent, kMostOffPixels) << reader.label;
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, BandPixels, testing::Values(0, 99),
                         [](const testing::TestParamInfo<LONG>& info) {
                             return info.param ? "bands" + std::to_string(info.param) : std::string("tenths");
                         });

std::vector<CorpusCase> AllCases()
{
    std::vector<CorpusCase> cases;
    for (const char* job : {"vec-chart", "vec-drawing", "vec-brochure", "vec-form", "vec-slide"}) {
        for (LONG bandHeight : {0, 99})
            cases.push_back({job, bandHeight});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Documents, VectorCorpus, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<CorpusCase>& info) {
                             std::string name;
                             for (const char* p = info.param.job; *p; ++p)
                                 name += *p == '-' ? '_' : *p;
                             name += info.param.bandHeight ? "_bands" + std::to_string(info.param.bandHeight)
                                                           : std::string("_tenths");
                             return name;
                         });

}  // namespace
}  // namespace vectorcorpus
