/*
 * Renders one page with both pdftoppm and mutool draw at 72 dpi and checks single pixels in each.
 * Each renderer writes a P6 image to a file named after the PDF, the reader and the page, and
 * ReadPpm turns it into a Raster, reporting a bad or short image through gtest with the reader's
 * name. ExpectProbesInBothReaders needs the two rasters to have equal, nonzero sizes, then checks
 * every probe in each, comparing red, green and blue one by one.
 */
#include "raster_pair.h"

#include <cstdlib>
#include <sstream>

namespace pdftest {

namespace {

Raster ReadPpm(const std::string& path, const char* reader)
{
    Raster raster;
    std::string image = ReadHostFile(path);
    std::istringstream header(image);
    std::string magic;
    int maximum = 0;
    if (!(header >> magic >> raster.width >> raster.height >> maximum) || magic != "P6" || maximum != 255) {
        ADD_FAILURE() << reader << " wrote no P6 image";
        return Raster();
    }
    size_t start = static_cast<size_t>(header.tellg()) + 1;
    size_t size = static_cast<size_t>(raster.width) * raster.height * 3;
    if (image.size() < start + size) {
        ADD_FAILURE() << reader << "'s image is cut short";
        return Raster();
    }
    raster.rgb = image.substr(start, size);
    return raster;
}

// Shift 16, 8 or 0 picks red, green or blue: 0x336699 with shift 8 gives 0x66.
int Channel(long colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

}  // namespace

Raster RenderPageWithPoppler(const std::string& hostPath, int page)
{
    EXPECT_TRUE(HasTool("pdftoppm")) << "pdftoppm is not on PATH: run scripts/setup.sh";
    const std::string n = std::to_string(page);
    // The page number in the prefix keeps renders of different pages from overwriting each other.
    const std::string prefix = hostPath + ".poppler" + n;
    ToolRun run =
        RunCommand("pdftoppm -r 72 -f " + n + " -l " + n + " -singlefile '" + hostPath + "' '" + prefix + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return ReadPpm(prefix + ".ppm", "pdftoppm");
}

Raster RenderPageWithMupdf(const std::string& hostPath, int page)
{
    EXPECT_TRUE(HasTool("mutool")) << "mutool is not on PATH: run scripts/setup.sh";
    const std::string out = hostPath + ".mupdf" + std::to_string(page) + ".pnm";
    // -c rgb makes the .pnm output a P6 image that ReadPpm accepts; the trailing argument selects
    // the page.
    ToolRun run = RunCommand("mutool draw -q -r 72 -c rgb -o '" + out + "' '" + hostPath + "' " +
                             std::to_string(page));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The one line a mutool without colour management always prints.
    const std::string noIcc = "warning: ICC support is not available\n";
    std::string err = run.err;
    if (err.compare(0, noIcc.size(), noIcc) == 0)
        err.erase(0, noIcc.size());
    EXPECT_EQ(err, "");
    return ReadPpm(out, "mutool draw");
}

void ExpectProbesInBothReaders(const std::string& hostPath, int page, const std::vector<PixelProbe>& probes,
                               int tolerance)
{
    Raster poppler = RenderPageWithPoppler(hostPath, page);
    Raster mupdf = RenderPageWithMupdf(hostPath, page);
    ASSERT_GT(poppler.width, 0);
    ASSERT_EQ(poppler.width, mupdf.width);
    ASSERT_EQ(poppler.height, mupdf.height);
    for (const PixelProbe& probe : probes) {
        for (const Raster* raster : {&poppler, &mupdf}) {
            const char* reader = raster == &poppler ? "pdftoppm" : "mutool draw";
            long pixel = raster->Pixel(probe.x, probe.y);
            // A pixel outside the raster is -1 and fails; with tolerance 8 and expected 0xFF0000,
            // 0xF80505 passes since every channel differs by at most 7.
            bool near = pixel >= 0;
            for (int shift : {16, 8, 0})
                near = near && std::abs(Channel(pixel, shift) - Channel(probe.expected, shift)) <= tolerance;
            char text[64];
            snprintf(text, sizeof text, "%06lX, expected %06lX", static_cast<unsigned long>(pixel),
                     static_cast<unsigned long>(probe.expected));
            EXPECT_TRUE(near) << "page " << page << ", " << probe.what << " at (" << probe.x << ", " << probe.y
                              << ") in " << reader << ": " << text;
        }
    }
}

}  // namespace pdftest
