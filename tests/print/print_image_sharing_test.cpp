// The images of a job are decoded once and shared by every operation that
// names the same file, across pages and across the check of the whole file
// and its reading page by page; the pixels a job holds decoded are bounded,
// and an image past the bound is the job's error naming it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/print/PrintImageCache.h"
#include "host/print/PrintJobReader.h"
#include "tests/print/bmp_fixture.h"
#include "tests/print/print_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// count stretch-blt operations of one image.
std::string Stretches(const std::string& image, int count)
{
    std::string drawing;
    for (int i = 0; i < count; ++i)
        drawing += std::string(i ? ", " : "") + R"({"op": "stretch-blt", "image": ")" + image +
                   R"(", "x": 0, "y": 0, "width": 100, "height": 50})";
    return drawing;
}

std::string PageOf(const std::string& drawing) { return "{\"drawing\": [" + drawing + "]}"; }

TEST(PrintImageSharing, OpsNamingOneFileShareOneDecodedImage)
{
    // Sixteen stretches, a pattern brush and two per-pixel blends of the
    // files, named directly and through "./": each file is decoded once.
    const std::string drawing =
        Stretches("im_24_9x6.bmp", 15) + ", " + Stretches("./im_24_9x6.bmp", 1) +
        R"(, {"op": "fill-rect", "x": 0, "y": 0, "width": 9, "height": 9, "brush": {"pattern": "im_24_9x6.bmp"}})" +
        R"(, {"op": "alpha-blend", "image": "rgb32_alpha_4x3.bmp", "x": 0, "y": 0, "width": 4, "height": 3,
              "per-pixel": true})" +
        R"(, {"op": "alpha-blend", "image": "rgb32_alpha_4x3.bmp", "x": 9, "y": 0, "width": 4, "height": 3,
              "per-pixel": true})";
    PrintJob job;
    std::string error;
    PrintImageCache images;
    ASSERT_TRUE(ParsePrintJob("{\"pages\": [" + PageOf(drawing) + "]}", vtest::BmpFixture("job.json"), &job, &error,
                              &images))
        << error;
    EXPECT_EQ(images.GetDecodeCount(), 2u);
    const std::vector<UnidrvDrawOp>& ops = job.pages[0].program.GetOps();
    ASSERT_EQ(ops.size(), 19u);
    std::set<const UnidrvImage*> seen;
    for (size_t i = 0; i < 16; ++i)
        seen.insert(ops[i].raster.image.get());
    seen.insert(ops[16].brush.pattern.get());
    EXPECT_EQ(seen.size(), 1u) << "every op of the file holds the same pixels";
    // The blends share one premultiplied copy, apart from the file's own.
    EXPECT_EQ(ops[17].raster.image, ops[18].raster.image);
    EXPECT_EQ(images.GetHeldPixels(), 9u * 6 + 2 * 4 * 3);

    // Without a cache of the caller's, the reading shares within itself.
    ASSERT_TRUE(ParsePrintJob("{\"pages\": [" + PageOf(Stretches("im_24_9x6.bmp", 3)) + ", " +
                                  PageOf(Stretches("im_24_9x6.bmp", 2)) + "]}",
                              vtest::BmpFixture("job.json"), &job, &error))
        << error;
    EXPECT_EQ(job.pages[0].program.GetOps()[0].raster.image, job.pages[1].program.GetOps()[1].raster.image);
}

TEST(PrintImageSharing, TheCheckAndThePagesDecodeEachFileOnce)
{
    vtest::TempDir dir;
    const std::string image = vtest::BmpFixture("im_24_9x6.bmp");
    const std::string job = dir.Join("job.json");
    vtest::WriteText(job, "{\"pages\": [" + PageOf(Stretches(image, 8)) + ", " + PageOf(Stretches(image, 8)) + "]}");
    PrintImageCache images;
    PrintJobHeader header;
    std::string error;
    ASSERT_TRUE(ScanPrintJobFile(job, &header, &error, &images)) << error;
    size_t pages = 0;
    ASSERT_TRUE(ReadPrintJobPages(
        job, [&pages](size_t, PrintJobPage&) { return ++pages > 0; }, &error, &images))
        << error;
    EXPECT_EQ(pages, 2u);
    EXPECT_EQ(images.GetDecodeCount(), 1u);
}

TEST(PrintImageSharing, ImagesPastTheBoundAreRefusedNamingTheImage)
{
    // A bound of 100 pixels: 54 + 20 fit, 33 more do not while a page
    // holds them all.
    const std::string drawing = Stretches("im_24_9x6.bmp", 2) + ", " + Stretches("pal8_full_5x4.bmp", 1) + ", " +
                                Stretches("rle4_11x3.bmp", 1);
    PrintJob job;
    std::string error;
    {
        PrintImageCache images(100);
        EXPECT_FALSE(ParsePrintJob("{\"pages\": [" + PageOf(drawing) + "]}", vtest::BmpFixture("job.json"), &job,
                                   &error, &images));
        EXPECT_NE(error.find("page 1, drawing 4 (stretch-blt): the image "), std::string::npos) << error;
        EXPECT_NE(error.find("rle4_11x3.bmp would bring the job's decoded images past 100 pixels"), std::string::npos)
            << error;
        EXPECT_TRUE(job.pages.empty());
    }
    {
        // A page by page reading lets go of what the pages before held.
        vtest::TempDir dir;
        const std::string file = dir.Join("job.json");
        vtest::WriteText(file, "{\"pages\": [" + PageOf(Stretches(vtest::BmpFixture("im_24_9x6.bmp"), 2)) + ", " +
                                   PageOf(Stretches(vtest::BmpFixture("pal8_full_5x4.bmp"), 1) + ", " +
                                          Stretches(vtest::BmpFixture("rle4_11x3.bmp"), 1)) +
                                   "]}");
        PrintImageCache images(100);
        PrintJobHeader header;
        EXPECT_TRUE(ScanPrintJobFile(file, &header, &error, &images)) << error;
        EXPECT_EQ(images.GetHeldPixels(), 20u + 33);
        // Whole, the job holds every page at once.
        PrintImageCache whole(100);
        EXPECT_FALSE(ReadPrintJobFile(file, &job, &error, &whole));
        EXPECT_NE(error.find("rle4_11x3.bmp would bring"), std::string::npos) << error;
    }
    {
        // An image larger than the bound by itself.
        PrintImageCache images(53);
        EXPECT_FALSE(ParsePrintJob("{\"pages\": [" + PageOf(Stretches("im_24_9x6.bmp", 1)) + "]}",
                                   vtest::BmpFixture("job.json"), &job, &error, &images));
        EXPECT_NE(error.find("im_24_9x6.bmp would bring the job's decoded images past 53 pixels"), std::string::npos)
            << error;
    }
}

}  // namespace
