#pragma once
// Text jobs printed through the loaded vellumdrv in bands of a chosen
// height, and compared with the bands Unidrv drew of the same job: the PDF
// rendered by pdftoppm at 288 dpi without anti-aliasing, with the standard
// families shown in the bands' faces (standard-faces.conf), and the host's
// band raster of the page. Ink is any pixel that is not white; ink "apart"
// has no ink of the other raster within a reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/print/PrintJobReader.h"
#include "host/print/PrintSettings.h"
#include "host/unidrv/UnidrvHost.h"
#include "tests/e2e/parity_support.h"
#include "tests/pdf/pdf_support.h"
#include "winplat/gdi_font.h"

namespace inktest {

using paritytest::Raster;

// A point at 288 dpi, in pixels.
constexpr int kPoint = 4;

struct Printed {
    std::string pdf;  // host path
    Raster vector;    // the PDF's first page
    Raster bands;     // the bands of the same page
    size_t passedOn = 0;  // runs that reached Unidrv's DrvTextOut
};

// Prints the one-page job text (the format of vellum-print's job files)
// into folder as name.pdf, in bands of bandHeight rows (0: a tenth of the
// page). The job's fonts are loaded for the time of the job.
inline void PrintJobText(const std::string& jobText, const std::string& folder, const std::string& name,
                         LONG bandHeight, Printed* out)
{
    PrintJob job;
    std::string error;
    ASSERT_TRUE(ParsePrintJob(jobText, name + ".json", &job, &error)) << error;
    ASSERT_EQ(job.pages.size(), 1u);
    paritytest::JobFontsLoaded fonts(job.fonts);
    ASSERT_TRUE(fonts.Loaded());
    pdftest::RegisterHostZlib();
    UnidrvHostOptions options;
    options.moduleName = u"vellumdrv";
    options.paper = kUnidrvPaperA4;
    options.bandHeight = bandHeight;
    UnidrvHost host;
    ASSERT_EQ(host.Load(options), S_OK) << host.GetErrorText();
    out->pdf = folder + "/" + name + ".pdf";
    ASSERT_TRUE(PutPrintFileName(PrintWindowsPath(out->pdf)));
    ASSERT_TRUE(host.StartDoc(job.documentName.c_str(), 1));
    ASSERT_EQ(host.PrintPage(job.pages[0].program), S_OK) << host.GetErrorText();
    std::vector<BYTE> pixels;
    LONG width = 0, height = 0, stride = 0;
    ASSERT_TRUE(host.GetBandStore().AssemblePage(&pixels, &width, &height, &stride));
    out->bands = paritytest::FromBands(pixels, width, height, stride);
    out->passedOn = host.GetCallLog().Find(UnidrvCaller::Unidrv, INDEX_DrvTextOut).size();
    ASSERT_TRUE(host.EndDoc());
    pdftest::ExpectQpdfClean(out->pdf);
    pdftest::ExpectMutoolRenders(out->pdf);

    const std::string prefix = folder + "/" + name;
    const std::string faces = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/standard-faces.conf";
    pdftest::ToolRun render = pdftest::RunCommand("FONTCONFIG_FILE='" + faces +
                                                  "' pdftoppm -r 288 -aa no -aaVector no -f 1 -l 1 '" + out->pdf +
                                                  "' '" + prefix + "'");
    ASSERT_EQ(render.exitCode, 0) << render.err;
    ASSERT_TRUE(paritytest::ReadPpm(prefix + "-1.ppm", &out->vector));
}

inline bool IsInk(const unsigned char* p) { return p[0] < 224 || p[1] < 224 || p[2] < 224; }

// Pixel boxes, page pixels, right and bottom excluded.
struct Box {
    int left, top, right, bottom;
};

// Counts of one raster's ink against the other's.
struct InkApart {
    size_t ink = 0;    // ink pixels of the first raster in the box
    size_t apart = 0;  // of those, with no ink of the second within reach
};

// The first raster's ink in box against the second's ink anywhere.
inline InkApart CompareInk(const Raster& a, const Raster& b, const Box& box, int reach)
{
    // Ink counts of b summed over rectangles from the origin.
    const int w = b.width, h = b.height;
    std::vector<uint32_t> sums(static_cast<size_t>(w + 1) * (h + 1), 0);
    for (int y = 0; y < h; ++y) {
        uint32_t row = 0;
        for (int x = 0; x < w; ++x) {
            row += IsInk(b.At(x, y)) ? 1 : 0;
            sums[static_cast<size_t>(y + 1) * (w + 1) + x + 1] = sums[static_cast<size_t>(y) * (w + 1) + x + 1] + row;
        }
    }
    auto count = [&](int x0, int y0, int x1, int y1) {  // [x0, x1) x [y0, y1), clamped
        x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(w, x1), y1 = std::min(h, y1);
        if (x0 >= x1 || y0 >= y1)
            return uint32_t{0};
        auto at = [&](int x, int y) { return sums[static_cast<size_t>(y) * (w + 1) + x]; };
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
    };
    InkApart result;
    for (int y = std::max(0, box.top); y < std::min(a.height, box.bottom); ++y) {
        for (int x = std::max(0, box.left); x < std::min(a.width, box.right); ++x) {
            if (!IsInk(a.At(x, y)))
                continue;
            ++result.ink;
            if (count(x - reach, y - reach, x + reach + 1, y + reach + 1) == 0)
                ++result.apart;
        }
    }
    return result;
}

// The leftmost and rightmost ink columns in box (-1 for none).
inline void InkColumns(const Raster& r, const Box& box, int* first, int* last)
{
    *first = *last = -1;
    for (int x = std::max(0, box.left); x < std::min(r.width, box.right); ++x) {
        for (int y = std::max(0, box.top); y < std::min(r.height, box.bottom); ++y) {
            if (IsInk(r.At(x, y))) {
                if (*first < 0)
                    *first = x;
                *last = x;
                break;
            }
        }
    }
}

// The characters MuPDF reads, white space left out.
inline std::string MuPdfText(const std::string& pdf)
{
    pdftest::ToolRun text = pdftest::RunCommand("mutool draw -q -F txt -o - '" + pdf + "'");
    EXPECT_EQ(text.exitCode, 0) << text.err;
    std::string out;
    for (char c : text.out) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\f')
            out += c;
    }
    return out;
}

// The whole page.
inline Box PageBox(const Raster& r) { return Box{0, 0, r.width, r.height}; }

}  // namespace inktest
