// Image output through vellum-print: a job printed to "C:\Out\a.JPG" (or
// .bmp, .tiff) gives one file per page, "a.JPG", "a (1).JPG", "a (2).JPG",
// each read back by an independent decoder at the page's size and
// resolution, showing the page's drawing.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "host/print/PrintPaper.h"
#include "tests/imaging/imaging_support.h"
#include "tests/print/print_fixture.h"
#include "tests/render_plugin/render_fixture.h"

namespace {

class PrintImages : public vtest::PrintTest
{
};

// Three A7 pages, each with a block of its own colour at 10 pt, 10 pt,
// 100 pt x 50 pt.
const char* const kColours[] = {"#C81E28", "#1E8C3C", "#283CB4"};
const int kRgb[3][3] = {{0xC8, 0x1E, 0x28}, {0x1E, 0x8C, 0x3C}, {0x28, 0x3C, 0xB4}};

std::string ThreePageJob()
{
    std::string text = "{\"document\": \"Pictures\", \"pages\": [";
    for (int page = 0; page < 3; ++page) {
        text += std::string(page ? ", " : "") + "{\"paper\": \"a7\", \"drawing\": [{\"op\": \"fill-rect\", " +
                "\"x\": 10, \"y\": 10, \"width\": 100, \"height\": 50, \"colour\": \"" + kColours[page] + "\"}]}";
    }
    return text + "]}";
}

}  // namespace

TEST_F(PrintImages, EachPageOfAJobBecomesItsOwnImageFile)
{
    vtest::MakeFolders(u"C:\\Out");
    const std::string folder = imagetest::HostPathOnC("Out/");
    for (const std::string extension : {".JPG", ".bmp", ".tiff"}) {
        SCOPED_TRACE(extension);
        vtest::PrintRun run = Print(ThreePageJob(), "--output 'C:\\Out\\a" + extension + "'");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "C:\\Out\\a (2)" + extension) << "the latest page's file";
        const std::string names[] = {"a", "a (1)", "a (2)"};
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(names[page]);
            vtest::DecodedPixels image;
            double dpi = 0;
            std::string message;
            ASSERT_TRUE(imagetest::DecodeImageFile(folder + names[page] + extension, image, dpi, message))
                << message;
            // The whole A7 page at 288 dpi.
            const UnidrvPaper a7 = GetPrintPaper(FindPrintPaper("a7"));
            EXPECT_EQ(image.width, a7.width);
            EXPECT_EQ(image.height, a7.height);
            EXPECT_NEAR(dpi, 288, 0.05);
            const int tolerance = extension == ".JPG" ? 6 : 0;
            // Inside the block (device units are four per point) and on the
            // white paper below it.
            const uint8_t* inside = image.At(240, 140);
            const uint8_t* outside = image.At(400, 700);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(inside[c], kRgb[page][c], tolerance) << "channel " << c;
                EXPECT_NEAR(outside[c], 255, tolerance) << "channel " << c;
            }
        }
        EXPECT_TRUE(imagetest::ReadHostFile(folder + "a (3)" + extension).empty()) << "no fourth file";
    }
}

// A raster-page PDF: each page is one Flate RGB image of the page as the
// bands rendered it, at 288 dpi, drawn over the whole page.
TEST_F(PrintImages, ARasterPdfHasOneImageOfItsRenderedPagePerPage)
{
    vtest::MakeFolders(u"C:\\Out");
    vtest::PrintRun run = Print(ThreePageJob(), "--raster --paper a7 --output 'C:\\Out\\raster.pdf'");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string pdf = imagetest::HostPathOnC("Out/raster.pdf");
    EXPECT_EQ(QpdfCheck(pdf), 0);
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "3");
    const UnidrvPaper a7 = GetPrintPaper(FindPrintPaper("a7"));
    int status = -1;
    const std::string list = vtest::RunCommand("pdfimages -list '" + pdf + "'", &status);
    ASSERT_EQ(status, 0);
    std::istringstream lines(list);
    std::string line;
    std::getline(lines, line), std::getline(lines, line);  // the heading
    for (int page = 1; page <= 3; ++page) {
        ASSERT_TRUE(std::getline(lines, line)) << list;
        std::istringstream words(line);
        int listedPage = 0, number = 0, width = 0, height = 0, components = 0, bits = 0;
        std::string type, colour, encoding;
        words >> listedPage >> number >> type >> width >> height >> colour >> components >> bits >> encoding;
        EXPECT_EQ(listedPage, page);
        EXPECT_EQ(width, a7.width);
        EXPECT_EQ(height, a7.height);
        EXPECT_EQ(colour, "rgb");
        EXPECT_EQ(bits, 8);
        EXPECT_EQ(encoding, "image");
    }
    EXPECT_FALSE(std::getline(lines, line)) << "one image per page: " << list;
    // Each page renders as its bands: the block in its colour, white paper.
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const std::string ppm = vtest::RunCommand("pdftoppm -r 72 -f " + std::to_string(page) + " -l " +
                                                      std::to_string(page) + " -x 40 -y 20 -W 1 -H 1 '" + pdf +
                                                      "' | tail -c 3",
                                                  &status);
        ASSERT_EQ(ppm.size(), 3u);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(uint8_t(ppm[c]), kRgb[page - 1][c], 2) << "channel " << c;
        const std::string white = vtest::RunCommand("pdftoppm -r 72 -f " + std::to_string(page) + " -l " +
                                                        std::to_string(page) + " -x 100 -y 150 -W 1 -H 1 '" + pdf +
                                                        "' | tail -c 3",
                                                    &status);
        ASSERT_EQ(white, std::string(3, '\xFF'));
    }
}

// A white brush fill reaches Unidrv as 0xFFFFFE, so that the band shows
// it (the page image keeps it) and the PDF records it as a white rectangle.
TEST_F(PrintImages, AWhiteBrushFillReachesUnidrvAsNearWhite)
{
    vtest::MakeFolders(u"C:\\Out");
    const std::string job = R"({"pages": [{"paper": "a7", "drawing": [
        {"op": "fill-rect", "x": 10, "y": 10, "width": 100, "height": 50, "colour": "#C81E28"},
        {"op": "fill-rect", "x": 20, "y": 20, "width": 20, "height": 20, "colour": "#FFFFFF"}]}]})";
    vtest::PrintRun run = Print(job, "--output 'C:\\Out\\white.bmp'");
    ASSERT_EQ(run.status, 0) << run.err;
    vtest::DecodedPixels image;
    double dpi = 0;
    std::string message;
    ASSERT_TRUE(imagetest::DecodeImageFile(imagetest::HostPathOnC("Out/white.bmp"), image, dpi, message)) << message;
    // The lowered byte is the device colour's low one: blue, on this
    // device's blue-green-red palette.
    const uint8_t* white = image.At(120, 120);  // 30 pt, 30 pt
    EXPECT_EQ(white[0], 0xFF);
    EXPECT_EQ(white[1], 0xFF);
    EXPECT_EQ(white[2], 0xFE);
    const uint8_t* red = image.At(200, 200);
    EXPECT_EQ(red[0], 0xC8);
}
