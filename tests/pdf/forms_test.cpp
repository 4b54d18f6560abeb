// Form XObjects: numbering and names, the form's dictionary by exact bytes,
// the placement piece and its scales (a side of 0 keeps scale 1), the
// resources a form and a placing page must name, and a document with a
// form placed twice on a page and once on a later page, checked by qpdf
// and probed in pdftoppm's and mutool's renderings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/LMatrix4.h"
#include "foundation/LStrFunctions.h"
#include "imaging/AlphaColour.h"
#include "imaging/FontAttributes.h"
#include "pdf/PdfWriter.h"
#include "pdf_support.h"
#include "raster_pair.h"

namespace {

using pdftest::ObjectText;
using pdftest::OutputFile;
using pdftest::ReadHostFile;

// The bodies of the page objects in file order.
std::vector<std::string> PageObjects(const std::string& file)
{
    std::vector<std::string> pages;
    for (size_t at = file.find("<</Type/Page "); at != std::string::npos; at = file.find("<</Type/Page ", at + 1))
        pages.push_back(file.substr(at, file.find("endobj", at) - at));
    return pages;
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string FormName(PdfDocument& document, int32_t number)
{
    char name[kLNameSize];
    document.MakeFormName(name, number);
    return name;
}

TEST(FormNumbers, CountFromOneAndEndFormWithoutAFormIsMinusOne)
{
    OutputFile out = pdftest::MakeOutputFile("numbers.pdf");
    PdfWriter document(out.windowsPath.c_str(), 0);
    document.BeginPage();
    const int32_t objects = document.GetNextObjectNumber();
    EXPECT_EQ(document.EndForm(), -1);
    EXPECT_EQ(document.GetNextObjectNumber(), objects);  // nothing written
    document.BeginForm(10, 10);
    EXPECT_EQ(document.EndForm(), 1);
    document.BeginForm(10, 10);
    EXPECT_EQ(document.EndForm(), 2);
    EXPECT_EQ(document.EndForm(), -1);
    EXPECT_EQ(FormName(document, 5), "/Fm_000005");
    EXPECT_EQ(FormName(document, 1234567), "/Fm_1234567");
    // A negative number names the next form and moves the counter on.
    EXPECT_EQ(FormName(document, -1), "/Fm_000003");
    document.BeginForm(10, 10);
    EXPECT_EQ(document.EndForm(), 4);
    // Placing by a negative number finds nothing and takes no number.
    EXPECT_FALSE(document.PlaceForm(-1, 0, 0, 0, 0));
    document.BeginForm(10, 10);
    EXPECT_EQ(document.EndForm(), 5);
    document.EndPage();
}

TEST(FormObject, AFormWithoutResourcesNamesOnlyThePdfProcSet)
{
    OutputFile out = pdftest::MakeOutputFile("form-bytes.pdf");
    int32_t number = 0;
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        document.BeginPage();
        document.BeginForm(100, 50);
        document.WriteContent("0 0 m\r\n", false);
        number = document.GetNextObjectNumber();
        document.EndForm();
        document.EndPage();
    }
    const std::string file = ReadHostFile(out.hostPath);
    EXPECT_EQ(ObjectText(file, number),
              "<</Type /XObject /Subtype /Form /FormType 1 /BBox [0 0 100.000000 50.000000] /Matrix [1 0 0 1 0 0] "
              "/Resources <</ProcSet [/PDF ] >>  /Length 7 >>\r\nstream\r\n0 0 m\r\n\r\nendstream");
    // Registered on the page it ended on.
    std::vector<std::string> pages = PageObjects(file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("/XObject << /Fm_000001 " + std::to_string(number) + " 0 R >> "), std::string::npos);
    // Nothing of the form reached the page's contents.
    EXPECT_EQ(pages[0].find("/Contents"), std::string::npos);
}

// The path piece still open when the form ends is part of the form: left
// open, it would be written later onto the page, in the form's coordinates.
TEST(FormObject, ThePathPieceOpenAtTheEndIsPartOfTheForm)
{
    OutputFile out = pdftest::MakeOutputFile("form-path.pdf");
    int32_t number = 0;
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        document.BeginPage();
        document.BeginForm(100, 50);
        document.StrokeRectangle(10, 10, 20, 20);
        number = document.GetNextObjectNumber();
        document.EndForm();
        document.EndPage();
    }
    const std::string file = ReadHostFile(out.hostPath);
    EXPECT_NE(pdftest::StreamData(file, number).find("10.000000 20.000000 20.000000 20.000000 re\r\nS\r\n"),
              std::string::npos)
        << ObjectText(file, number);
    EXPECT_TRUE(pdftest::PageContentPieces(file).empty());
}

// A translucent colour and a pattern painted in a form: the form's own
// resources name the ExtGState and the pattern its content uses.
TEST(FormObject, NamesTheExtGStatesAndPatternsItsContentUses)
{
    OutputFile out = pdftest::MakeOutputFile("form-resources.pdf");
    int32_t number = 0;
    int32_t state = 0;
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        document.BeginPage();
        document.BeginForm(100, 50);
        char colour[kLNameSize];
        state = document.GetNextObjectNumber();
        document.MakeColourOperator(AlphaColour(Colour(255, 0, 0), 128), colour, false);
        document.AddPatternResource("/P1", 3);
        document.WriteContent((std::string("q ") + colour + " 0 0 10 10 re f Q\r\n").c_str(), false);
        number = document.GetNextObjectNumber();
        document.EndForm();
        // Resources named after the form ended belong to the page only.
        document.AddPatternResource("/P2", 4);
        document.EndPage();
    }
    const std::string file = ReadHostFile(out.hostPath);
    const std::string form = ObjectText(file, number);
    const std::string n = std::to_string(state);
    EXPECT_NE(form.find("/ExtGState << /A" + n + " " + n + " 0 R  >> /Pattern << /P1 3 0 R >> >> "),
              std::string::npos)
        << form;
    EXPECT_EQ(form.find("/P2"), std::string::npos);
    std::vector<std::string> pages = PageObjects(file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("/Pattern << /P2 4 0 R  /P1 3 0 R >> "), std::string::npos) << pages[0];
}

struct PlaceCase {
    const char* name;
    double formWidth, formHeight;
    double x, y, width, height;
    const char* piece;
};

TEST(FormPlacement, ScalesEachSideThatIsGivenAndKeepsOneOtherwise)
{
    // The page is 842 high: the lower-left corner is 842 - y - the placed
    // height, so that the form's top is at y whatever its scale.
    const PlaceCase cases[] = {
        {"width only", 100, 50, 10, 100, 200, 0,
         "q\r\n1 0 0 1 10.000000 692.000000 cm\r\n2.000000 0 0 1.000000 0 0 cm\r\n/Fm_000001 Do\r\nQ\r\n"},
        {"height only", 100, 50, 0, 0, -5, 100,
         "q\r\n1 0 0 1 0.000000 742.000000 cm\r\n1.000000 0 0 2.000000 0 0 cm\r\n/Fm_000001 Do\r\nQ\r\n"},
        {"both smaller", 100, 50, 1.5, 2.5, 50, 25,
         "q\r\n1 0 0 1 1.500000 814.500000 cm\r\n0.500000 0 0 0.500000 0 0 cm\r\n/Fm_000001 Do\r\nQ\r\n"},
        // A form of width and height 0 has no scale to give: 1, not inf.
        {"form of size 0", 0, 0, 10, 10, 200, 100,
         "q\r\n1 0 0 1 10.000000 832.000000 cm\r\n1.000000 0 0 1.000000 0 0 cm\r\n/Fm_000001 Do\r\nQ\r\n"},
        {"form of height 0", 40, 0, 10, 10, 80, 100,
         "q\r\n1 0 0 1 10.000000 832.000000 cm\r\n2.000000 0 0 1.000000 0 0 cm\r\n/Fm_000001 Do\r\nQ\r\n"},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        OutputFile out = pdftest::MakeOutputFile("place.pdf");
        {
            PdfWriter document(out.windowsPath.c_str(), 0);
            document.BeginPage();
            document.BeginForm(c.formWidth, c.formHeight);
            ASSERT_EQ(document.EndForm(), 1);
            EXPECT_TRUE(document.PlaceForm(1, c.x, c.y, c.width, c.height));
            document.EndPage();
        }
        std::vector<std::string> pieces = pdftest::PageContentPieces(ReadHostFile(out.hostPath));
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0], c.piece);
    }
}

TEST(FormPlacement, RefusesWhileAFormIsOpenWithoutAPageOrForAnUnknownNumber)
{
    OutputFile out = pdftest::MakeOutputFile("refused.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        document.BeginPage();
        document.BeginForm(10, 10);
        EXPECT_EQ(document.EndForm(), 1);
        EXPECT_FALSE(document.PlaceForm(2, 0, 0, 0, 0));
        document.BeginForm(10, 10);
        EXPECT_FALSE(document.PlaceForm(1, 0, 0, 0, 0));
        EXPECT_EQ(document.EndForm(), 2);
        document.EndPage();
        EXPECT_FALSE(document.PlaceForm(1, 0, 0, 0, 0));
    }
    EXPECT_TRUE(pdftest::PageContentPieces(ReadHostFile(out.hostPath)).empty());
}

// A page after the one the form ended on names the form when it places it;
// placing it twice names it once.
TEST(FormPlacement, ALaterPageNamesTheFormItPlaces)
{
    OutputFile out = pdftest::MakeOutputFile("later.pdf");
    int32_t number = 0;
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        document.BeginPage();
        document.BeginForm(10, 10);
        number = document.GetNextObjectNumber();
        document.EndForm();
        document.EndPage();
        document.BeginPage();
        EXPECT_TRUE(document.PlaceForm(1, 0, 0, 0, 0));
        EXPECT_TRUE(document.PlaceForm(1, 20, 0, 0, 0));
        document.EndPage();
    }
    std::vector<std::string> pages = PageObjects(ReadHostFile(out.hostPath));
    ASSERT_EQ(pages.size(), 2u);
    const std::string entry = "/Fm_000001 " + std::to_string(number) + " 0 R";
    EXPECT_EQ(CountOf(pages[1], entry), 1u) << pages[1];
    EXPECT_EQ(CountOf(pages[0], entry), 1u) << pages[0];
}

// A form 60 x 40: its left half blue above and translucent red below, its
// right half a red-to-blue gradient through a pattern in the form's own
// space.
int32_t WriteSampleForm(PdfDocument& document)
{
    document.BeginForm(60, 40);
    document.FillRectangle(0, 0, 1, 0, 0, 30, 20);
    char colour[kLNameSize];
    document.MakeColourOperator(AlphaColour(Colour(255, 0, 0), 128), colour, false);
    document.WriteContent((std::string("q ") + colour + " 0 0 30 20 re f Q\r\n").c_str(), false);
    const int32_t function = document.GetNextObjectNumber();
    document.WriteObject("<</FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1>>", -1);
    const int32_t shading = document.WriteAxialShading(30, 0, 60, 0, function, "DeviceRGB", false);
    document.AddPatternResource("/P1", document.WriteShadingPattern(shading));
    document.WriteContent("q /Pattern cs /P1 scn 30 0 30 40 re f Q\r\n", false);
    return document.EndForm();
}

TEST(FormDocument, PlacedTwiceOnAPageAndOnceOnALaterOneBothReadersAgree)
{
    pdftest::ExpectReadersPresent();
    pdftest::RegisterHostZlib();
    OutputFile out = pdftest::MakeOutputFile("forms.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        ASSERT_TRUE(document.IsCompressing());
        document.BeginPage();
        const int32_t form = WriteSampleForm(document);
        ASSERT_EQ(form, 1);
        EXPECT_TRUE(document.PlaceForm(form, 50, 50, 0, 0));
        EXPECT_TRUE(document.PlaceForm(form, 200, 50, 120, 80));
        document.EndPage();
        document.BeginPage();
        EXPECT_TRUE(document.PlaceForm(form, 100, 300, 60, 40));
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
    }
    pdftest::ExpectQpdfClean(out.hostPath);
    pdftest::ExpectMutoolRenders(out.hostPath);
    pdftest::ExpectPdfinfoPages(out.hostPath, 2, {595, 842});
    // The translucent red over white is (255, 127, 127); the gradient runs
    // over the form's x 30..60.
    pdftest::ExpectProbesInBothReaders(out.hostPath, 1,
                                       {
                                           {"first, blue", 60, 55, 0x0000FF},
                                           {"first, translucent red", 60, 85, 0xFF7F7F},
                                           {"first, gradient start", 82, 70, 0xEA0015},
                                           {"first, gradient middle", 95, 70, 0x7B0084},
                                           {"first, gradient end", 108, 70, 0x0D00F2},
                                           {"second, blue", 220, 60, 0x0000FF},
                                           {"second, translucent red", 220, 120, 0xFF7F7F},
                                           {"second, gradient middle", 290, 90, 0x7D0082},
                                           {"between them", 150, 70, 0xFFFFFF},
                                       },
                                       12);
    pdftest::ExpectProbesInBothReaders(out.hostPath, 2,
                                       {
                                           {"later page, blue", 110, 305, 0x0000FF},
                                           {"later page, translucent red", 110, 335, 0xFF7F7F},
                                           {"later page, gradient middle", 145, 320, 0x7B0084},
                                           {"where the first page had it", 60, 55, 0xFFFFFF},
                                       },
                                       12);
}


// Pixels of a rendered region near a colour (each channel within 40).
int CountNear(const pdftest::Raster& raster, int x0, int y0, int x1, int y1, long colour)
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            long pixel = raster.Pixel(x, y);
            bool near = pixel >= 0;
            for (int shift : {16, 8, 0})
                near = near && std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) <= 40;
            n += near ? 1 : 0;
        }
    }
    return n;
}

// Text in a band of the page, 100 points high from its top, and the colour
// its ink must have there (no ink of any other of the three colours).
struct InkBand {
    int page;
    int top;
    long colour;
};

struct FormColourCase {
    const char* name;
    void (*draw)(PdfDocument& document);
    std::vector<InkBand> bands;
};

void PrintTo(const FormColourCase& c, std::ostream* out) { *out << c.name; }

void BigText(PdfDocument& document, const char16_t* text, int32_t top)
{
    document.DrawTextLinesAt(text, 50, top);
}

// A form draws into its own content: the colour its text is written in must
// be written there, and the page's text after the form cannot count on a
// colour that the form's content set.
const FormColourCase kFormColourCases[] = {
    {"TextAfterTheFormKeepsTheColourSetInIt",
     [](PdfDocument& d) {
         d.BeginPage();
         d.SelectFont(FontAttributes(u"Courier", 60, 1));
         d.SetColour(Colour(255, 0, 0));
         BigText(d, u"HHH", 50);
         d.BeginForm(300, 100);
         d.SetColour(Colour(0, 0, 255));
         BigText(d, u"HHH", 0);
         const int32_t form = d.EndForm();
         BigText(d, u"HHH", 200);
         d.PlaceForm(form, 0, 400, 0, 0);
         d.EndPage();
     },
     {{1, 50, 0xFF0000}, {1, 200, 0x0000FF}, {1, 400, 0x0000FF}}},
    {"TheFormWritesTheColourThePageHadInEffect",
     [](PdfDocument& d) {
         d.BeginPage();
         d.SelectFont(FontAttributes(u"Courier", 60, 1));
         d.SetColour(Colour(255, 0, 0));
         BigText(d, u"HHH", 50);
         d.BeginForm(300, 100);
         BigText(d, u"HHH", 0);
         const int32_t form = d.EndForm();
         d.EndPage();
         d.BeginPage();
         d.PlaceForm(form, 0, 400, 0, 0);
         d.EndPage();
     },
     {{1, 50, 0xFF0000}, {2, 400, 0xFF0000}}},
};

class FormColour : public testing::TestWithParam<FormColourCase>
{
};

TEST_P(FormColour, TextIsDrawnInTheColourAskedFor)
{
    pdftest::ExpectReadersPresent();
    const FormColourCase& c = GetParam();
    OutputFile out = pdftest::MakeOutputFile(std::string("form-colour-") + c.name + ".pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        c.draw(document);
        ASSERT_TRUE(document.FinishDocument());
    }
    pdftest::ExpectQpdfClean(out.hostPath);
    for (int reader = 0; reader < 2; ++reader) {
        const char* name = reader == 0 ? "pdftoppm" : "mutool draw";
        int renderedPage = 0;
        pdftest::Raster raster;
        for (const InkBand& band : c.bands) {
            if (band.page != renderedPage) {
                renderedPage = band.page;
                raster = reader == 0 ? pdftest::RenderPageWithPoppler(out.hostPath, band.page)
                                     : pdftest::RenderPageWithMupdf(out.hostPath, band.page);
            }
            const int bottom = band.top + 100;
            EXPECT_GT(CountNear(raster, 0, band.top, 595, bottom, band.colour), 200)
                << name << ", page " << band.page << ", band at " << band.top;
            for (long other : {0xFF0000L, 0x0000FFL, 0x000000L}) {
                if (other != band.colour)
                    EXPECT_EQ(CountNear(raster, 0, band.top, 595, bottom, other), 0)
                        << name << ", page " << band.page << ", band at " << band.top << ": ink of " << std::hex
                        << other;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, FormColour, testing::ValuesIn(kFormColourCases),
                         [](const testing::TestParamInfo<FormColourCase>& info) { return info.param.name; });

}  // namespace
