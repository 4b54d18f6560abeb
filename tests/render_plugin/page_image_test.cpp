// Image output: every page of a job becomes its own JPEG, BMP or TIFF file,
// named "a.ext", "a (1).ext", ..., each decoded by an independent reader and
// compared pixel by pixel with the host's own copy of the page's bands.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "render_plugin/OemJob.h"
#include "tests/imaging/imaging_support.h"
#include "tests/render_plugin/render_fixture.h"
#include "winplat/testing.h"

namespace {

struct Output {
    const char* what;
    std::u16string extension;
    std::string hostExtension;
};

const Output kOutputs[] = {{"JPEG", u".JPG", ".JPG"}, {"BMP", u".bmp", ".bmp"}, {"TIFF", u".tiff", ".tiff"}};

// A page of its own for each number: a coloured block that moves, on white.
UnidrvPageProgram PageProgram(int page)
{
    UnidrvPageProgram program;
    const LONG left = 20 + 60 * page;
    program.AddFillRect(RECTL{left, 30, left + 90, 150}, RGB(200 - 60 * page, 40 * page, 180));
    program.AddFillRect(RECTL{0, 170, 300, 180}, RGB(10, 120, 30));
    return program;
}

std::string PageFile(int page, const std::string& extension)
{
    std::string name = page == 0 ? "a" : "a (" + std::to_string(page) + ")";
    return imagetest::HostPathOnC("Out/" + name + extension);
}

// Mean and largest difference of the decoded page from the host's band
// copy (blue, green, red rows of `stride` bytes).
void Compare(const vtest::DecodedPixels& image, const std::vector<BYTE>& bands, LONG stride, double& mean,
             int& largest)
{
    double sum = 0;
    largest = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const BYTE* want = &bands[size_t(y) * stride + size_t(x) * 3];
            const uint8_t* got = image.At(x, y);
            for (int c = 0; c < 3; ++c) {
                int d = std::abs(int(got[c]) - int(want[2 - c]));
                sum += d;
                largest = d > largest ? d : largest;
            }
        }
    }
    mean = sum / (3.0 * image.width * image.height);
}

}  // namespace

TEST(PageImages, EveryPageIsAFileThatShowsTheHostsBands)
{
    vtest::MakeFolders(u"C:\\Out");
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.what);
        vtest::PutSetting(u"FileName", u"C:\\Out\\a" + output.extension);
        UnidrvHost host;
        // Bands of 64 rows: the page's 200 rows end in a short band.
        ASSERT_EQ(host.Load(vtest::RenderOptions(300, 200, 64)), S_OK) << host.GetErrorText();
        ASSERT_TRUE(host.StartDoc(u"Pictures", 1));
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            ASSERT_EQ(host.PrintPage(PageProgram(page)), S_OK) << host.GetErrorText();
            std::vector<BYTE> bands;
            LONG width = 0, height = 0, stride = 0;
            ASSERT_TRUE(host.GetBandStore().AssemblePage(&bands, &width, &height, &stride));
            ASSERT_EQ(width, 300);
            ASSERT_EQ(height, 200);

            vtest::DecodedPixels image;
            double dpi = 0;
            std::string message;
            ASSERT_TRUE(imagetest::DecodeImageFile(PageFile(page, output.hostExtension), image, dpi, message))
                << message;
            ASSERT_EQ(image.width, width);
            ASSERT_EQ(image.height, height);
            EXPECT_NEAR(dpi, 288, 0.05);
            double mean = 0;
            int largest = 0;
            Compare(image, bands, stride, mean, largest);
            if (output.hostExtension == ".JPG") {
                // Quality 60: close on the whole, edges blurred.
                EXPECT_LT(mean, 3.0);
            } else {
                EXPECT_EQ(largest, 0) << "lossless";
            }
        }
        EXPECT_TRUE(host.EndDoc());
        EXPECT_EQ(vtest::GetSetting(u"ActualFileName"), u"C:\\Out\\a (2)" + output.extension)
            << "the latest page's file";
    }
}

TEST(PageImages, TheJpegQualityIsSixty)
{
    vtest::MakeFolders(u"C:\\Out");
    vtest::PutSetting(u"FileName", u"C:\\Out\\a.jpg");
    UnidrvHost host;
    ASSERT_EQ(host.Load(vtest::RenderOptions(120, 80, 40)), S_OK) << host.GetErrorText();
    ASSERT_TRUE(host.StartDoc(u"Quality", 1));
    ASSERT_EQ(host.PrintPage(PageProgram(0)), S_OK) << host.GetErrorText();
    EXPECT_TRUE(host.EndDoc());
    vtest::JpegFacts facts;
    std::string message;
    ASSERT_TRUE(vtest::ReadJpeg(imagetest::ReadHostFile(imagetest::HostPathOnC("Out/a.jpg")), facts, message))
        << message;
    ASSERT_EQ(facts.luminanceTable.size(), 64u);
    EXPECT_EQ(facts.luminanceTable[0], (16 * (200 - 2 * 60) + 50) / 100) << "the DC step at quality 60";
}

// A page whose file cannot be created is skipped without a report; the next
// page tries the name again.
TEST(PageImages, APageFileThatCannotBeCreatedIsSkipped)
{
    vtest::PutSetting(u"FileName", u"C:\\Later\\a.bmp");
    UnidrvHost host;
    ASSERT_EQ(host.Load(vtest::RenderOptions(40, 30, 16)), S_OK) << host.GetErrorText();
    ASSERT_TRUE(host.StartDoc(u"Folder", 1));
    EXPECT_EQ(host.PrintPage(PageProgram(0)), S_OK) << host.GetErrorText();
    vtest::MakeFolders(u"C:\\Later");
    EXPECT_EQ(host.PrintPage(PageProgram(1)), S_OK) << host.GetErrorText();
    EXPECT_TRUE(host.EndDoc());
    EXPECT_EQ(imagetest::ReadFileBytes(u"C:\\Later\\a.bmp").size(), 54u + 120 * 30) << "the second page";
    EXPECT_FALSE(filetest::Exists(u"C:\\Later\\a (1).bmp"));
}

namespace {

// A page file that could not be written whole (a full disk) is no page: the
// page fails, so that the job is not taken for a printed one, and the empty
// or partial file goes; the pages before it stay.
TEST(PageImages, APageFileThatCannotBeWrittenWholeFailsThePageAndIsRemoved)
{
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.what);
        vtest::MakeFolders(u"C:\\Full");
        const std::u16string first = u"C:\\Full\\a" + output.extension;
        const std::u16string second = u"C:\\Full\\a (1)" + output.extension;
        vtest::PutSetting(u"FileName", first);
        UnidrvHost host;
        ASSERT_EQ(host.Load(vtest::RenderOptions(40, 30, 16)), S_OK) << host.GetErrorText();
        ASSERT_TRUE(host.StartDoc(u"Full", 1));
        EXPECT_EQ(host.PrintPage(PageProgram(0)), S_OK) << host.GetErrorText();
        winplat::test::FailFileWritesAfter(20);
        EXPECT_EQ(host.PrintPage(PageProgram(1)), E_FAIL);
        EXPECT_STREQ(host.GetErrorText(), "DrvSendPage failed");
        winplat::test::ClearFileFaults();
        EXPECT_TRUE(host.EndDoc());
        host.Unload();
        EXPECT_GT(imagetest::ReadFileBytes(first.c_str()).size(), 20u) << "the first page stays";
        EXPECT_EQ(GetFileAttributesW(second.c_str()), INVALID_FILE_ATTRIBUTES) << "the lost page's file goes";
        DeleteFileW(first.c_str());
    }
}

}  // namespace
