// Text drawn as an image: the text helper's pixels (alignment, the mask
// rule, colours), the two image objects a text becomes (the gray mask
// numbered just below the RGB image that names it, dictionaries by their
// bytes, only the RGB image a page resource), where the layout functions
// place the image, and real readers: qpdf, mutool and pdftoppm, which must
// show the text dark where it is drawn and the page white around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/LArray.h"
#include "foundation/LNumeric.h"
#include "imaging/FontAttributes.h"
#include "pdf/PdfTextHelper.h"
#include "pdf/PdfWriter.h"
#include "pdf_support.h"

namespace {

using pdftest::ObjectText;
using pdftest::ReadHostFile;
using pdftest::StreamData;

// 595 x 842 points at 72 dpi.
constexpr int32_t kFormat = 99;
constexpr int kPageHeight = 842;

// A document whose runs are drawn as images, the mode nothing in the
// system sets.
class ImageTextDocument : public PdfWriter
{
public:
    using PdfWriter::PdfWriter;
    void UseImageText() { textMode = 1; }
};

struct Rendered {
    std::vector<unsigned char> bytes;
    int32_t width = 0;
    int32_t height = 0;
};

Rendered Mask(PdfTextHelper& helper, const WCHAR* text, int32_t align = TextBoxOptions::kLeft)
{
    Rendered r;
    TextBoxOptions options;
    options.horizontalAlign = align;
    LArray<unsigned char> bytes;
    EXPECT_TRUE(helper.RenderTextToMask(text, options, bytes, &r.width, &r.height));
    r.bytes.assign(bytes.GetData(), bytes.GetData() + bytes.GetCount());
    return r;
}

// The first and last column with ink in rows [top, bottom); -1 without.
std::pair<int, int> InkColumns(const Rendered& mask, int top, int bottom)
{
    int first = -1, last = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (mask.bytes[size_t(y) * mask.width + x] == 0)
                continue;
            if (first < 0 || x < first)
                first = x;
            last = std::max(last, x);
        }
    }
    return {first, last};
}

// Numbers "%f" prints.
std::string Fixed(double value)
{
    char text[64];
    snprintf(text, sizeof text, "%f", value);
    return text;
}

TEST(TextImage, TheMaskRuleCountsWhiteAsNothingAndDarkAsCover)
{
    const struct {
        unsigned char r, g, b, mask;
    } cases[] = {
        {255, 255, 255, 0},  // pure white: not covered (the weights alone give 1)
        {255, 255, 254, 1},  // almost white
        {0, 0, 0, 255},      // black: covered
        {128, 128, 128, 127},  // 255 - 128: the weights add up to 1
        {255, 0, 0, 201},      // 255 - (int)54.213
        {0, 255, 0, 73},       // 255 - (int)182.376
        {0, 0, 255, 237},      // 255 - (int)18.411
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b));
        EXPECT_EQ(PdfTextHelper::MaskValue(c.r, c.g, c.b), c.mask);
    }
}

TEST(TextImage, ColourChannelsBecomeRoundedClampedBytes)
{
    const struct {
        double channels[3];
        uint32_t colorRef;
    } cases[] = {
        {{0, 0, 0}, 0x000000},
        {{1, 1, 1}, 0xFFFFFF},
        {{0.5, 0.2, 0.1}, 0x1A3380},    // 127.5 rounds up, 51, 25.5 rounds up
        {{1.5, -0.25, 0.999}, 0xFF00FF},  // held within 0..255; 254.745 is 255
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorRef);
        EXPECT_EQ(PdfTextHelper::ToColour(c.channels).GetColorRef(), c.colorRef);
    }
}

TEST(TextImage, TheHelperPaintsTheTextAtItsMeasuredSizeAligned)
{
    PdfTextHelper helper;
    TextBoxOptions left;
    LArray<unsigned char> none;
    int32_t width = 0, height = 0;
    // No font yet: nothing to paint with.
    EXPECT_FALSE(helper.RenderTextToMask(u"text", left, none, &width, &height));
    helper.SetFontSpec(FontAttributes(u"Arial", 12, 0), 3.0);
    EXPECT_FALSE(helper.RenderTextToMask(u"", left, none, &width, &height));

    Rendered one = Mask(helper, u"Image text");
    EXPECT_EQ(one.width, LRoundToInt32(helper.GetTextWidth(u"Image text") + 0.49));
    EXPECT_EQ(one.height, LRoundToInt32(helper.MeasureTextHeight(u"Image text", one.width) + 0.49));
    EXPECT_EQ(one.bytes.size(), size_t(one.width) * size_t(one.height));
    size_t covered = 0;
    for (const unsigned char v : one.bytes) {
        EXPECT_TRUE(v == 0 || v == 255) << "glyphs are drawn without anti-aliasing";
        covered += v == 255;
    }
    EXPECT_GT(covered, one.bytes.size() / 20);
    EXPECT_LT(covered, one.bytes.size() / 2);

    // A long line over a short one: the short line's ink where the
    // alignment puts it in the image.
    const WCHAR* lines = u"MMMMMMMMMMMM\r\nMM";
    const struct {
        int32_t align;
        const char* name;
    } cases[] = {{TextBoxOptions::kLeft, "left"}, {TextBoxOptions::kCentre, "centre"},
                 {TextBoxOptions::kRight, "right"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rendered two = Mask(helper, lines, c.align);
        ASSERT_GT(two.height, 0);
        const std::pair<int, int> top = InkColumns(two, 0, two.height / 2);
        const std::pair<int, int> bottom = InkColumns(two, two.height / 2 + 2, two.height);
        ASSERT_GE(bottom.first, 0);
        const int shortWidth = bottom.second - bottom.first;
        EXPECT_LT(shortWidth * 3, top.second - top.first);
        const int middle = (bottom.first + bottom.second) / 2;
        if (c.align == TextBoxOptions::kLeft)
            EXPECT_LE(bottom.first, top.first + 2);
        else if (c.align == TextBoxOptions::kRight)
            EXPECT_GE(bottom.second, top.second - 2);
        else
            EXPECT_NEAR(middle, two.width / 2, two.width / 20);
    }
}

TEST(TextImage, ARunBecomesAMaskAndAnRgbImageThatNamesIt)
{
    // No zlib: both streams are plain, so their bytes can be read.
    pdftest::OutputFile out = pdftest::MakeOutputFile("text-image.pdf");
    int32_t first = 0;
    int32_t width = 0, height = 0;
    double runWidth = 0;
    {
        ImageTextDocument document(out.windowsPath.c_str(), kFormat);
        document.BeginPage();
        document.SelectFont(FontAttributes(u"Arial", 12, 0));
        document.SetFillColour(1, 0, 0);
        document.SetBackgroundColour(0, 0, 1);
        document.UseImageText();
        const WCHAR* text = u"Drawn as an image";
        runWidth = document.GetRunWidth(text);
        width = static_cast<int32_t>(std::ceil(document.GetTextHelper().GetTextWidth(text)));
        height = static_cast<int32_t>(std::ceil(document.GetTextHelper().MeasureTextHeight(text, width)));
        first = document.GetNextObjectNumber();
        // The angle is not used: an image is drawn upright.
        document.DrawTextAtInt(text, 100, 200, 0.5f);
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
        ASSERT_NE(document.GetImageList().GetHead(), nullptr);
        EXPECT_STREQ(document.GetImageList().GetHead()->name, "/IMG_000002");
        EXPECT_EQ(document.GetImageList().GetCount(), 2u);
    }
    // The measuring font is three times the size: so is the image.
    EXPECT_NEAR(width / 3.0, runWidth, runWidth * 0.1);
    const std::string file = ReadHostFile(out.hostPath);
    const std::string size = "/Width " + std::to_string(width) + " /Height " + std::to_string(height);
    const size_t pixels = size_t(width) * size_t(height);

    const std::string mask = StreamData(file, first);
    ASSERT_EQ(mask.size(), pixels);
    EXPECT_EQ(ObjectText(file, first), "<</Type /XObject /Subtype /Image " + size +
                                           " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " +
                                           std::to_string(pixels) + " >>\r\nstream\r\n" + mask + "\r\nendstream");
    const std::string rgb = StreamData(file, first + 1);
    ASSERT_EQ(rgb.size(), pixels * 3);
    EXPECT_EQ(ObjectText(file, first + 1), "<</Type /XObject /Subtype /Image " + size + " /SMask " +
                                               std::to_string(first) +
                                               " 0 R /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
                                               std::to_string(pixels * 3) + " >>\r\nstream\r\n" + rgb +
                                               "\r\nendstream");
    // Where the mask covers, the text colour; elsewhere the background.
    size_t covered = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const std::string pixel = rgb.substr(i * 3, 3);
        if (mask[i] == '\xFF') {
            ++covered;
            EXPECT_EQ(pixel, std::string("\xFF\0\0", 3)) << "pixel " << i;
        } else {
            ASSERT_EQ(mask[i], '\0') << "pixel " << i;
            EXPECT_EQ(pixel, std::string("\0\0\xFF", 3)) << "pixel " << i;
        }
    }
    EXPECT_GT(covered, 0u);

    // Lower-left corner at the flipped point, a third of the pixel size.
    EXPECT_EQ(StreamData(file, first + 2), "q\r\n1 0 0 1 100 " + std::to_string(kPageHeight - 200) + " cm\r\n" +
                                               Fixed(width / 3.0) + " 0 0 " + Fixed(height / 3.0) +
                                               " 0 0 cm\r\n/IMG_000002 Do\r\nQ\r\n");
    // Only the RGB image is a resource of the page; no text was written.
    EXPECT_NE(file.find("/XObject << /IMG_000002 " + std::to_string(first + 1) + " 0 R"), std::string::npos);
    EXPECT_EQ(file.find("/IMG_000001 "), std::string::npos);
    EXPECT_EQ(file.find("BT\r\n"), std::string::npos);
    EXPECT_NE(file.find("/ImageC"), std::string::npos);
    pdftest::ExpectQpdfClean(out.hostPath);
}

TEST(TextImage, TheLayoutFunctionsPlaceTheWholeTextAsOneImage)
{
    // Each function hands the whole text once, at the bottom of its
    // wrapped height, x by its own rule; the image's lower-left corner is
    // that point flipped.
    const WCHAR* text = u"First line\r\nsecond";
    const struct {
        const char* name;
        int kind;
    } cases[] = {{"DrawTextLines", 0}, {"DrawTextLinesAt", 1}, {"DrawTextRight", 2}, {"DrawTextCentred", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pdftest::OutputFile out = pdftest::MakeOutputFile("text-image-layout.pdf");
        double expectX = 0;
        double expectY = 0;
        {
            ImageTextDocument document(out.windowsPath.c_str(), kFormat);
            document.BeginPage();
            document.SelectFont(FontAttributes(u"Times New Roman", 14, 0));
            document.UseImageText();
            const int32_t textWidth = document.MeasureTextWidth(text);
            expectY = kPageHeight - (60 + document.MeasureTextHeight(text, document.GetPageWidth()));
            switch (c.kind) {
            case 0:
                document.DrawTextLines(text, 50, 60, 0);
                expectX = 50;
                break;
            case 1:
                document.DrawTextLinesAt(text, 50, 60);
                expectX = 50;
                break;
            case 2:
                document.DrawTextRight(text, 50, 60, 300);
                expectX = 50 + 300 - textWidth;
                break;
            default:
                document.DrawTextCentred(text, 50, 60, 300);
                expectX = LRoundToInt32(50 + (300.0 - textWidth) / 2);
                break;
            }
            document.EndPage();
        }
        const std::string file = ReadHostFile(out.hostPath);
        std::vector<std::string> places;
        static const std::regex kPlace("1 0 0 1 (-?[0-9]+) (-?[0-9]+) cm\r\n");
        for (const std::string& piece : pdftest::PageContentPieces(file))
            for (std::sregex_iterator it(piece.begin(), piece.end(), kPlace), end; it != end; ++it)
                places.push_back((*it)[1].str() + " " + (*it)[2].str());
        ASSERT_EQ(places.size(), 1u) << "one image for the whole text";
        EXPECT_EQ(places[0], std::to_string(int(expectX)) + " " + std::to_string(int(expectY)));
        EXPECT_NE(file.find("/IMG_000002 Do"), std::string::npos);
    }
}

TEST(TextImage, ReadersShowTheTextDarkWhereItIsDrawnAndNothingAround)
{
    pdftest::RegisterHostZlib();
    pdftest::OutputFile out = pdftest::MakeOutputFile("text-image-readers.pdf");
    {
        ImageTextDocument document(out.windowsPath.c_str(), kFormat);
        document.BeginPage();
        document.SelectFont(FontAttributes(u"Arial", 36, FontAttributes::kBold));
        document.UseImageText();
        // The background colour stays black: only the mask keeps the box
        // from being painted whole.
        document.DrawTextLines(u"HEAVY INK", 72, 100, 0);
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
    }
    const std::string file = ReadHostFile(out.hostPath);
    EXPECT_NE(file.find("/SMask "), std::string::npos);
    EXPECT_NE(file.find(" /Filter /FlateDecode>>"), std::string::npos);
    pdftest::ExpectQpdfClean(out.hostPath);
    pdftest::ExpectMutoolRenders(out.hostPath);
    const pdftest::ToolRun list = pdftest::RunCommand("pdfimages -list '" + out.hostPath + "'");
    EXPECT_NE(list.out.find(" smask "), std::string::npos) << list.out;

    const pdftest::Raster page = pdftest::RenderFirstPage(out.hostPath);
    ASSERT_GT(page.width, 0);
    // The text's box: from x 72, about 40 points high below y 100.
    size_t dark = 0, white = 0, box = 0;
    for (int y = 100; y < 140; ++y) {
        for (int x = 72; x < 300; ++x) {
            const long p = page.Pixel(x, y);
            ++box;
            dark += p >= 0 && (p & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && ((p >> 16) & 0xFF) < 80;
            white += p == 0xFFFFFF;
        }
    }
    EXPECT_GT(dark, box / 10) << "the text is dark where it is drawn";
    EXPECT_GT(white, box / 3) << "around the glyphs the page shows through";
    // Nothing outside the text's box.
    for (int y : {20, 80, 200}) {
        for (int x = 0; x < page.width; x += 7)
            EXPECT_EQ(page.Pixel(x, y), 0xFFFFFF) << x << ", " << y;
    }
}

TEST(TextImage, NothingIsPlacedWithoutAFontOrForAnEmptyText)
{
    pdftest::OutputFile out = pdftest::MakeOutputFile("text-image-none.pdf");
    {
        ImageTextDocument document(out.windowsPath.c_str(), kFormat);
        document.BeginPage();
        document.UseImageText();
        // The helper has no font until the first selection.
        EXPECT_TRUE(document.DrawTextAsImage(u"no font", 10, 10, TextBoxOptions{}));
        document.SelectFont(FontAttributes(u"Arial", 12, 0));
        EXPECT_TRUE(document.DrawTextAsImage(u"", 10, 10, TextBoxOptions{}));
        document.DrawTextLines(u"", 10, 10, 0);
        document.EndPage();
        EXPECT_EQ(document.GetImageList().GetHead(), nullptr);
    }
    const std::string file = ReadHostFile(out.hostPath);
    EXPECT_EQ(file.find("/XObject"), std::string::npos);
    pdftest::ExpectQpdfClean(out.hostPath);
}

}  // namespace
