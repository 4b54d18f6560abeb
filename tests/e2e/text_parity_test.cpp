// Visual parity of the text jobs of this folder (text-*.json): each is
// printed as a vector PDF through vellumdrv, not merged, and its first
// page, rendered by pdftoppm at 288 dpi without anti-aliasing, is compared
// with the band raster the host renders of the same page. The PDF shows
// the standard fonts poppler substitutes, the bands the installed faces of
// the same metrics, so glyph shapes differ slightly along their edges: at
// most 1% of the pixels may differ, and none farther from an edge of the
// band raster than a point (the PDF's underline sits a little lower than
// the bands' bar, the designs differ) plus a point for the run's place,
// whose top and line bottom the text hook rounds to whole points: every
// glyph edge of a run placed a pixel or more off differs. Two jobs need
// more: the page of faces and sizes holds so many glyph edges that they
// are 1.4% of its pixels, and at 24 points bold italic the two designs'
// quotes and euro differ by up to three points. Courier is a job of its
// own: poppler shows it in a Courier with long serifs, the bands in a
// sans-serif face of Courier's widths, so its serifs reach up to five
// points from the bands' ink. Both figures are printed per job. Glyph-index
// runs, drawn from the bands' own outlines, meet a point.
//
// The embedding jobs (embed-*.json) show in the PDF the subsets of the very
// font files the bands draw, so their glyphs meet a point, with two
// exceptions. A style the font lacks is simulated differently: the bands
// thicken a glyph by a 24th of the em and advance by that much more, the PDF
// strokes the outline a 50th of the size wide and advances by the font's
// width, so Droid Sans Fallback's simulated bold drifts up to three points
// by the end of its line. And a character only the outline face has is
// drawn by the bands as the face's missing glyph (nothing), by the PDF as
// the outline face's filled pieces, up to seven points from the bands' ink.
// The fixtures' job is not compared: three of its faces may not be embedded
// and show as the standard font, while the bands draw the fixtures' boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintPaper.h"
#include "host/print/PrintSettings.h"
#include "host/unidrv/UnidrvHost.h"
#include "pdf/pdf_support.h"
#include "support/temp_dir.h"
#include "winplat/gdi_font.h"

namespace {

// A channel may differ by this much.
constexpr int kTolerance = 8;
// A point at 288 dpi.
constexpr int kPoint = 4;

struct Page {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top to bottom
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// A binary PPM (P6, maxval 255) as pdftoppm writes it.
bool ReadPpm(const std::string& path, Page* page)
{
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(file >> magic >> page->width >> page->height >> maxval) || magic != "P6" || maxval != 255)
        return false;
    file.get();
    page->rgb.resize(static_cast<size_t>(page->width) * page->height * 3);
    file.read(reinterpret_cast<char*>(page->rgb.data()), static_cast<std::streamsize>(page->rgb.size()));
    return file.gcount() == static_cast<std::streamsize>(page->rgb.size());
}

// The host's page from its bands (BGR rows padded to 4 bytes).
Page FromBands(const std::vector<BYTE>& pixels, LONG width, LONG height, LONG stride)
{
    Page page;
    page.width = width;
    page.height = height;
    page.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            const BYTE* p = &pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
            unsigned char* q = &page.rgb[(static_cast<size_t>(y) * width + x) * 3];
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    }
    return page;
}

bool Differs(const unsigned char* a, const unsigned char* b)
{
    for (int c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) > kTolerance)
            return true;
    }
    return false;
}

struct Parity {
    size_t pixels = 0;
    size_t differing = 0;
    int farthest = 0;  // the largest distance of a differing pixel from an edge, pixels
    int farX = -1, farY = -1;
};

// The distance (in the larger of x and y) from (x, y) to the nearest pixel
// of the band raster whose colour differs from that at (x, y): an edge;
// reach + 1 when there is none within reach.
int EdgeDistance(const Page& host, int x, int y, int reach)
{
    for (int r = 1; r <= reach; ++r) {
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r)
                    continue;
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < host.width && ny < host.height && Differs(host.At(nx, ny), host.At(x, y)))
                    return r;
            }
        }
    }
    return reach + 1;
}

Parity Compare(const Page& pdf, const Page& host)
{
    Parity parity;
    const int width = std::min(pdf.width, host.width);
    const int height = std::min(pdf.height, host.height);
    parity.pixels = static_cast<size_t>(width) * height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!Differs(pdf.At(x, y), host.At(x, y)))
                continue;
            ++parity.differing;
            const int distance = EdgeDistance(host, x, y, 6 * kPoint);
            if (distance > parity.farthest) {
                parity.farthest = distance;
                parity.farX = x;
                parity.farY = y;
            }
        }
    }
    return parity;
}

struct Job {
    const char* name;
    double percent;   // at most this share of the pixels may differ
    int reachPoints;  // how far from an edge a differing pixel may lie
};

void PrintTo(const Job& job, std::ostream* os) { *os << job.name; }

class TextParity : public testing::TestWithParam<Job>
{
};

TEST_P(TextParity, VectorTextMatchesTheBandRaster)
{
    const std::string name = GetParam().name;
    const int reach = GetParam().reachPoints * kPoint;
    const std::string jobPath = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/" + name + ".json";
    PrintJob job;
    std::string error;
    ASSERT_TRUE(ReadPrintJobFile(jobPath, &job, &error)) << error;
    ASSERT_FALSE(job.pages.empty());
    ASSERT_EQ(job.documentName.find(u".pdf"), std::u16string::npos) << "the parity jobs are not merged";
    vtest::TempDir dir;

    pdftest::RegisterHostZlib();
    PrintRunOptions options;
    options.setOutput = true;
    options.output = dir.Join(name + ".pdf");
    options.setPaper = true;
    options.paperSize = static_cast<DWORD>(job.pages[0].paperId);
    PrintResult printed = PlayPrintJob(job, options);
    ASSERT_EQ(printed.outcome, PrintOutcome::kWritten) << printed.error;
    const std::string pdfPath = PrintHostPath(printed.path);
    pdftest::ExpectQpdfClean(pdfPath);
    pdftest::ExpectMutoolRenders(pdfPath);

    const std::string prefix = dir.Join(name);
    pdftest::ToolRun render = pdftest::RunCommand("pdftoppm -r 288 -aa no -aaVector no -f 1 -l 1 '" + pdfPath +
                                                  "' '" + prefix + "'");
    ASSERT_EQ(render.exitCode, 0) << render.err;
    Page pdf;
    ASSERT_TRUE(ReadPpm(prefix + "-1.ppm", &pdf));

    // The bands draw the job's own fonts too, loaded as the job loads them.
    struct JobFonts {
        std::vector<std::u16string> loaded;
        ~JobFonts()
        {
            for (const std::u16string& path : loaded)
                RemoveFontResourceExW(path.c_str(), FR_PRIVATE, nullptr);
        }
    } fonts;
    for (const std::string& font : job.fonts) {
        fonts.loaded.push_back(PrintWindowsPath(font));
        ASSERT_NE(AddFontResourceExW(fonts.loaded.back().c_str(), FR_PRIVATE, nullptr), 0) << font;
    }
    UnidrvHostOptions hostOptions;
    hostOptions.moduleName = u"vellum_test_plugin";
    hostOptions.paper = GetPrintPaper(job.pages[0].paperId);
    hostOptions.bandHeight = options.bandHeight;
    UnidrvHost host;
    ASSERT_TRUE(SUCCEEDED(host.Load(hostOptions))) << host.GetErrorText();
    ASSERT_TRUE(SUCCEEDED(host.PrintPage(job.pages[0].program))) << host.GetErrorText();
    std::vector<BYTE> pixels;
    LONG width = 0, height = 0, stride = 0;
    ASSERT_TRUE(host.GetBandStore().AssemblePage(&pixels, &width, &height, &stride));
    Page bands = FromBands(pixels, width, height, stride);
    // The page's size in whole points may give pdftoppm a few pixels less
    // or more: the pages are compared from their top left.
    ASSERT_LE(std::abs(pdf.width - bands.width), 4);
    ASSERT_LE(std::abs(pdf.height - bands.height), 4);

    // VELLUM_PARITY_DUMP names a folder that receives both pages, to look at.
    if (const char* dump = std::getenv("VELLUM_PARITY_DUMP")) {
        for (const Page* page : {&pdf, &bands}) {
            std::ofstream out(std::string(dump) + "/" + name + (page == &pdf ? "-pdf.ppm" : "-bands.ppm"),
                              std::ios::binary);
            out << "P6\n" << page->width << " " << page->height << "\n255\n";
            out.write(reinterpret_cast<const char*>(page->rgb.data()), static_cast<std::streamsize>(page->rgb.size()));
        }
    }
    Parity parity = Compare(pdf, bands);
    const double percent = 100.0 * static_cast<double>(parity.differing) / static_cast<double>(parity.pixels);
    printf("text parity %s: %.3f%% of %zu pixels differ (%zu); farthest from an edge %d px (at %d, %d)\n",
           name.c_str(), percent, parity.pixels, parity.differing, parity.farthest, parity.farX, parity.farY);
    RecordProperty("differing_percent", std::to_string(percent));
    RecordProperty("farthest_from_edge_px", std::to_string(parity.farthest));
    EXPECT_LE(percent, GetParam().percent);
    EXPECT_LE(parity.farthest, reach) << "a pixel differs farther than a point from any edge, at (" << parity.farX
                                       << ", " << parity.farY << ")";
}

INSTANTIATE_TEST_SUITE_P(Jobs, TextParity,
                         testing::Values(Job{"text-faces", 1.5, 3}, Job{"text-backgrounds", 1, 3},
                                         Job{"text-rotated", 1, 2}, Job{"text-clips", 1, 2},
                                         Job{"text-glyph-index", 1, 1}, Job{"text-courier", 1, 5},
                                         Job{"embed-dejavu-accents", 1, 1}, Job{"embed-serif-styles", 1, 3},
                                         Job{"embed-cyrillic", 1, 1}, Job{"embed-cjk", 1, 1},
                                         Job{"embed-opensymbol", 1, 1}, Job{"embed-outline-only", 1, 7}),
                         [](const testing::TestParamInfo<Job>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += *p == '-' ? '_' : *p;
                             return name;
                         });

}  // namespace
