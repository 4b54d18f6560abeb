// Raster operations through vellum-print, one job per family: the vector
// PDF passes qpdf --check, pdfimages lists the band images, and the page
// rendered by pdftoppm at 288 dpi shows each operation's colours where the
// job put them; the same job with --raster shows them on its page image.
// Exclusive-or mixes, hatch and pattern brushes reach the vector page
// through the band fallback.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/print/ppm_page.h"
#include "tests/print/print_fixture.h"

namespace {

struct Probe {
    double x, y;      // points from the top left
    int red, green, blue;
    int tolerance;
};

// The share of a colour among the pixels of a square (a brush's lines);
// with ink, the share of pixels that are not of that colour (a brush's
// lines whatever their shade).
struct Share {
    double x, y, size;  // points
    int red, green, blue;
    double least, most;
    bool ink = false;
};

using vtest::PpmPage;
using vtest::ReadPpm;

class PrintRasterPages : public vtest::PrintTest
{
protected:
    void SetUp() override
    {
        int status = -1;
        const std::string images[][2] = {
            {"red.bmp", "-size 160x160 xc:red -type TrueColor BMP3:"},
            {"blue8.bmp", "-size 160x160 xc:blue -type Palette -colors 4 BMP3:"},
            {"quad.bmp", "-size 1x1 xc:red xc:lime +append \\( -size 1x1 xc:blue xc:white +append \\) -append "
                         "-type TrueColor BMP3:"},
            {"half.png", "-size 40x40 xc:'rgba(0,0,255,0.5)' -depth 8 PNG32:"},
            {"checker.bmp", "-size 2x2 xc:black -fill white -draw 'point 0,0' -draw 'point 1,1' -type Palette BMP3:"},
        };
        for (const auto& image : images) {
            vtest::RunCommand("/usr/bin/convert " + image[1] + "'" + dir_.Join(image[0]) + "' 2>&1", &status);
            ASSERT_EQ(status, 0) << image[0];
        }
        vtest::RunCommand("cp '" + std::string(VELLUM_SOURCE_DIR) + "/examples/images/key-magenta.bmp' '" +
                              dir_.Join("key.bmp") + "'",
                          &status);
        ASSERT_EQ(status, 0);
    }

    // Prints the job vector and --raster, and probes both pages.
    // Brush shares are probed on the raster page, and on the vector page
    // when vectorShares.
    void Check(const struct Job& job, bool vectorShares = false);
    int prints_ = 0;

    // The job's A7 page printed (vector, or --raster) and rendered at 288 dpi.
    void PrintAndRender(const std::string& drawing, bool raster, PpmPage* page, std::string* imagesList)
    {
        // A file of its own for each print: the plug-in never writes over one.
        const std::string pdf = dir_.Join("page" + std::to_string(++prints_) + ".pdf");
        vtest::PrintRun run = Print("{\"document\": \"Raster\", \"pages\": [{\"paper\": \"a7\", \"drawing\": [" +
                                        drawing + "]}]}",
                                    std::string(raster ? "--raster " : "--text ") + "--paper a7 --output '" + pdf + "'");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(QpdfCheck(pdf), 0);
        int status = -1;
        *imagesList = vtest::RunCommand("pdfimages -list '" + pdf + "' 2>&1", &status);
        ASSERT_EQ(status, 0);
        const std::string prefix = dir_.Join("page" + std::to_string(prints_));
        vtest::RunCommand("pdftoppm -r 288 -aa no -aaVector no -singlefile '" + pdf + "' '" + prefix + "' 2>&1",
                          &status);
        ASSERT_EQ(status, 0);
        ASSERT_TRUE(ReadPpm(prefix + ".ppm", page));
    }
};

struct Job {
    const char* name;
    std::string drawing;
    std::vector<Probe> probes;
    std::vector<Share> shares;
};

const Job kJobs[] = {
        {"copy-bits and bit-blt",
         R"({"op": "copy-bits", "image": "red.bmp", "x": 20, "y": 20},
            {"op": "copy-bits", "image": "blue8.bmp", "x": 80, "y": 20},
            {"op": "fill-rect", "x": 20, "y": 80, "width": 40, "height": 40, "colour": "#FFFF00"},
            {"op": "bit-blt", "image": "red.bmp", "x": 20, "y": 80, "rop": "SRCINVERT"},
            {"op": "bit-blt", "x": 80, "y": 80, "width": 40, "height": 40, "rop": "PATINVERT",
             "brush": {"colour": "#0000FF"}})",
         {{40, 40, 255, 0, 0, 2}, {100, 40, 0, 0, 255, 2}, {40, 100, 0, 255, 0, 2}, {100, 100, 255, 255, 0, 2},
          {70, 40, 255, 255, 255, 0}},
         {}},
        {"stretch-blt",
         R"({"op": "stretch-blt", "image": "quad.bmp", "x": 20, "y": 20, "width": 80, "height": 80,
             "mode": "colour-on-colour"},
            {"op": "stretch-blt", "image": "red.bmp", "x": 20, "y": 120, "width": 40, "height": 40,
             "rop": "NOTSRCCOPY"})",
         {{40, 40, 255, 0, 0, 2}, {80, 40, 0, 255, 0, 2}, {40, 80, 0, 0, 255, 2}, {80, 80, 255, 255, 255, 2},
          {40, 140, 0, 255, 255, 2}},
         {}},
        {"plg-blt",
         R"({"op": "plg-blt", "image": "quad.bmp", "corners": [[20, 20], [100, 20], [20, 100]],
             "mode": "colour-on-colour"},
            {"op": "plg-blt", "image": "quad.bmp", "corners": [[100, 120], [20, 120], [100, 200]],
             "mode": "colour-on-colour"})",
         {{40, 40, 255, 0, 0, 3}, {80, 80, 255, 255, 255, 3}, {80, 140, 255, 0, 0, 3}, {40, 140, 0, 255, 0, 3}},
         {}},
        {"alpha-blend",
         R"({"op": "alpha-blend", "image": "red.bmp", "x": 20, "y": 20, "width": 40, "height": 40, "alpha": 0.5},
            {"op": "alpha-blend", "image": "half.png", "x": 80, "y": 20, "width": 40, "height": 40,
             "per-pixel": true})",
         {{40, 40, 255, 128, 128, 4}, {100, 40, 128, 128, 255, 4}},
         {}},
        {"transparent-blt",
         R"({"op": "fill-rect", "x": 20, "y": 20, "width": 64, "height": 64, "colour": "#00FF00"},
            {"op": "transparent-blt", "image": "key.bmp", "x": 20, "y": 20, "width": 64, "height": 64,
             "key": "#FF00FF"})",
         {{52, 52, 192, 57, 43, 3}, {24, 24, 0, 255, 0, 3}},
         {}},
        {"gradient-fill",
         R"({"op": "gradient-fill", "mode": "horizontal", "vertices": [[20, 20, "#000000"], [120, 60, "#FFFFFF"]],
             "mesh": [[0, 1]]},
            {"op": "gradient-fill", "mode": "triangles",
             "vertices": [[20, 80, "#FF0000"], [120, 80, "#FF0000"], [20, 180, "#FF0000"]], "mesh": [[0, 1, 2]]})",
         {{70, 40, 128, 128, 128, 12}, {30, 40, 26, 26, 26, 14}, {40, 100, 255, 0, 0, 3}, {110, 170, 255, 255, 255, 0}},
         {}},
        {"exclusive-or, hatch and pattern brushes",
         R"({"op": "fill-rect", "x": 20, "y": 20, "width": 40, "height": 40, "colour": "#FFFF00"},
            {"op": "fill-path", "path": [["rect", 30, 30, 40, 40]], "colour": "#0000FF", "mix": "xor-pen"},
            {"op": "fill-rect", "x": 20, "y": 90, "width": 40, "height": 40,
             "brush": {"hatch": "cross", "colour": "#FF0000"}},
            {"op": "fill-path", "path": [["rect", 80, 90, 40, 40]], "brush": {"pattern": "checker.bmp"}},
            {"op": "paint", "clip": {"rects": [[20, 150, 40, 40]]}, "brush": {"hatch": "horizontal",
             "colour": "#00FF00"}})",
         {{40, 40, 255, 255, 255, 2}, {65, 65, 255, 255, 0, 2}, {25, 25, 255, 255, 0, 2}},
         {{30, 100, 16, 255, 0, 0, 0.15, 0.35}, {90, 100, 16, 0, 0, 0, 0.35, 0.65},
          {30, 160, 16, 0, 255, 0, 0.08, 0.2}, {30, 100, 16, 255, 255, 255, 0.15, 0.5, true},
          {90, 100, 16, 255, 255, 255, 0.35, 1, true}, {30, 160, 16, 255, 255, 255, 0.08, 0.3, true}}},
        // The brush's lines on white: none at all where a brush is lost.
        {"hatch brushes through bit-blt and fill-path",
         R"({"op": "bit-blt", "x": 20, "y": 20, "width": 40, "height": 40, "rop": "PATCOPY",
             "brush": {"hatch": "diagonal-cross", "colour": "#0000FF"}},
            {"op": "fill-rect", "x": 80, "y": 20, "width": 40, "height": 40, "colour": "#FFFF00"},
            {"op": "bit-blt", "x": 80, "y": 20, "width": 40, "height": 40, "rop": "PATINVERT",
             "brush": {"hatch": "vertical", "colour": "#FF0000"}},
            {"op": "fill-path", "path": [["move", 20, 90], ["line", 60, 90], ["line", 20, 130], ["close"]],
             "brush": {"hatch": "forward-diagonal", "colour": "#00FF00", "background": "#000000"}},
            {"op": "fill-path", "path": [["rect", 80, 90, 20, 20]], "brush": {"hatch": "horizontal",
             "colour": "#FF00FF"}, "clip": {"path": [["move", 70, 80], ["line", 200, 80], ["line", 200, 200],
             ["line", 70, 200], ["close"]]}})",
         {},
         {{30, 30, 16, 255, 255, 255, 0.15, 0.65, true}, {90, 30, 16, 0, 0, 255, 0.08, 0.4, true},
          {22, 92, 10, 0, 0, 0, 0.08, 0.5, true}, {82, 92, 16, 255, 255, 255, 0.08, 0.4, true}}},
};

void PrintRasterPages::Check(const Job& job, bool vectorShares)
{
    {
        for (bool raster : {false, true}) {
            SCOPED_TRACE(std::string(job.name) + (raster ? ", --raster" : ", vector"));
            PpmPage page;
            std::string images;
            PrintAndRender(job.drawing, raster, &page, &images);
            if (HasFatalFailure())
                return;
            // Band copies are Flate images, large placed surfaces JPEG.
            EXPECT_TRUE(images.find(" image ") != std::string::npos || images.find(" jpeg ") != std::string::npos)
                << images;
            for (const Probe& p : job.probes) {
                const unsigned char* c = page.At(int(p.x * 4), int(p.y * 4));
                EXPECT_NEAR(c[0], p.red, p.tolerance) << "red at " << p.x << "," << p.y;
                EXPECT_NEAR(c[1], p.green, p.tolerance) << "green at " << p.x << "," << p.y;
                EXPECT_NEAR(c[2], p.blue, p.tolerance) << "blue at " << p.x << "," << p.y;
            }
            for (const Share& s : job.shares) {
                // The vector page places each band's copy at whole points:
                // a copy whose band edge lies between points is stretched
                // by a row and resampled, so its lines keep their place
                // and their ink, not their exact colours.
                if (!raster && (!vectorShares || !s.ink))
                    continue;
                int hits = 0, all = 0;
                for (int y = int(s.y * 4); y < int((s.y + s.size) * 4); ++y)
                    for (int x = int(s.x * 4); x < int((s.x + s.size) * 4); ++x, ++all) {
                        const unsigned char* c = page.At(x, y);
                        const bool same = std::abs(c[0] - s.red) < 8 && std::abs(c[1] - s.green) < 8 &&
                                          std::abs(c[2] - s.blue) < 8;
                        hits += same != s.ink;
                    }
                const double share = double(hits) / all;
                EXPECT_GE(share, s.least) << "at " << s.x << "," << s.y;
                EXPECT_LE(share, s.most) << "at " << s.x << "," << s.y;
            }
        }
    }
}


TEST_F(PrintRasterPages, EachOperationFamilyShowsItsColoursOnThePdfAndRasterPages)
{
    for (const Job& job : kJobs)
        Check(job);
}

// Hatch and pattern brushes have no solid colour: the path, BitBlt and
// Paint hooks place the band's pixels of what Unidrv drew with them.
TEST_F(PrintRasterPages, HatchAndPatternBrushesReachTheVectorPage)
{
    Check(kJobs[6], true);
    Check(kJobs[7], true);
}

// A fill under a path clip far larger than itself: the clip's bounds
// bound the clip only where the drawing touches it, so its band image is
// the fill's size, not the clip's.
TEST_F(PrintRasterPages, ABandImageUnderAPathClipIsTheDrawingsSize)
{
    PpmPage page;
    std::string images;
    PrintAndRender(R"({"op": "fill-path", "path": [["rect", 80, 90, 20, 20]], "brush": {"hatch": "horizontal",
                       "colour": "#FF00FF"}, "clip": {"path": [["move", 10, 10], ["line", 200, 10], ["line", 200, 280],
                       ["line", 10, 280], ["close"]]}})",
                   false, &page, &images);
    if (HasFatalFailure())
        return;
    // pdfimages -list: two heading lines, then one line per image.
    std::istringstream lines(images);
    std::string line;
    int listed = 0, rows = 0;
    for (int i = 0; std::getline(lines, line); ++i) {
        if (i < 2)
            continue;
        std::istringstream fields(line);
        std::string pageNumber, number, type;
        int width = 0, height = 0;
        fields >> pageNumber >> number >> type >> width >> height;
        ++listed;
        rows += height;
        EXPECT_EQ(width, 80) << line;
    }
    EXPECT_GE(listed, 1) << images;
    EXPECT_EQ(rows, 80) << images;
}

}  // namespace
