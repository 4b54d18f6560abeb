// Visual parity of whole jobs: each job file of this folder is printed as a
// vector PDF through vellumdrv, and the PDF's first page, rendered by
// pdftoppm at 288 dpi without anti-aliasing, is compared with the band
// raster the host renders of the same page. At most 1% of the pixels may
// differ by more than a small tolerance, and those only along the edges of
// what is drawn. The PDF must also pass qpdf --check. Each job's figures
// are printed, and recorded as test properties.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintPaper.h"
#include "host/print/PrintSettings.h"
#include "host/unidrv/UnidrvHost.h"
#include "pdf/pdf_support.h"
#include "support/temp_dir.h"

namespace {

// A channel may differ by this much (rounding of translucent colours).
constexpr int kTolerance = 8;
// A differing pixel lies along an edge when the host's raster changes
// colour within this many pixels of it.
constexpr int kEdgeReach = 2;

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // width x height x 3, rows top to bottom
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// A binary PPM (P6, maxval 255) as pdftoppm writes it.
bool ReadPpm(const std::string& path, Raster* raster)
{
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(file >> magic >> raster->width >> raster->height >> maxval) || magic != "P6" || maxval != 255)
        return false;
    file.get();
    raster->rgb.resize(static_cast<size_t>(raster->width) * raster->height * 3);
    file.read(reinterpret_cast<char*>(raster->rgb.data()), static_cast<std::streamsize>(raster->rgb.size()));
    return file.gcount() == static_cast<std::streamsize>(raster->rgb.size());
}

// The host's page from its bands (BGR rows padded to 4 bytes).
Raster FromBands(const std::vector<BYTE>& pixels, LONG width, LONG height, LONG stride)
{
    Raster raster;
    raster.width = width;
    raster.height = height;
    raster.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            const BYTE* p = &pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
            unsigned char* q = &raster.rgb[(static_cast<size_t>(y) * width + x) * 3];
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    }
    return raster;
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
    size_t offEdge = 0;  // differing pixels with no edge of the host's raster near
};

Parity Compare(const Raster& pdf, const Raster& host)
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
            bool edge = false;
            for (int dy = -kEdgeReach; dy <= kEdgeReach && !edge; ++dy) {
                for (int dx = -kEdgeReach; dx <= kEdgeReach && !edge; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height)
                        edge = Differs(host.At(nx, ny), host.At(x, y));
                }
            }
            parity.offEdge += !edge;
        }
    }
    return parity;
}

class JobParity : public testing::TestWithParam<const char*>
{
};

TEST_P(JobParity, VectorPdfMatchesTheBandRaster)
{
    const std::string name = GetParam();
    const std::string jobPath = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/" + name + ".json";
    PrintJob job;
    std::string error;
    ASSERT_TRUE(ReadPrintJobFile(jobPath, &job, &error)) << error;
    ASSERT_FALSE(job.pages.empty());
    vtest::TempDir dir;

    // The vector PDF through the plug-in, on the job's first paper.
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

    const std::string prefix = dir.Join(name);
    pdftest::ToolRun render = pdftest::RunCommand("pdftoppm -r 288 -aa no -aaVector no -f 1 -l 1 '" + pdfPath +
                                                  "' '" + prefix + "'");
    ASSERT_EQ(render.exitCode, 0) << render.err;
    Raster pdf;
    ASSERT_TRUE(ReadPpm(prefix + "-1.ppm", &pdf));

    // The host's own raster of the same page, bands kept.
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
    Raster raster = FromBands(pixels, width, height, stride);

    Parity parity = Compare(pdf, raster);
    const double percent = 100.0 * static_cast<double>(parity.differing) / static_cast<double>(parity.pixels);
    const double offEdge = 100.0 * static_cast<double>(parity.offEdge) / static_cast<double>(parity.pixels);
    printf("parity %s: %.3f%% of %zu pixels differ (%zu), %zu of them off the edges; pdf %dx%d, bands %dx%d\n",
           name.c_str(), percent, parity.pixels, parity.differing, parity.offEdge, pdf.width, pdf.height,
           raster.width, raster.height);
    RecordProperty("differing_percent", std::to_string(percent));
    EXPECT_LE(percent, 1.0);
    EXPECT_LE(offEdge, 0.01) << "pixels differ away from any edge";
}

INSTANTIATE_TEST_SUITE_P(Jobs, JobParity,
                         testing::Values("polygons-alternate", "polygons-winding", "strokes-caps-joins",
                                         "strokes-dashed", "clipped", "band-clips", "translucent", "curves"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* p = info.param; *p; ++p)
                                 name += *p == '-' ? '_' : *p;
                             return name;
                         });

}  // namespace
