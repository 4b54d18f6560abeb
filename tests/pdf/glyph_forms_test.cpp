// Glyph forms: the form of a glyph's outline and its placement by exact
// bytes, one form per outline however many bands and pages place it, each
// placing page naming it, and readers finding no text in them.
#include <gtest/gtest.h>

#include <string>

#include "imaging/LGdiplusSession.h"
#include "pdf/PdfWriter.h"
#include "pdf_support.h"

namespace {

using pdftest::ObjectText;
using pdftest::OutputFile;
using pdftest::ReadHostFile;

size_t CountInFile(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A right triangle 2 points wide and 2.5 high above its origin (y grows
// downward, as the text hook hands outlines), filled by the winding rule.
void AddTriangleOutline(LGraphicsPath& outline, float scale = 1)
{
    outline.SetFillMode(true);
    const float points[6] = {0, 0, 2 * scale, 0, 2 * scale, -2.5f * scale};
    outline.AddLines(points, 3);
    outline.CloseFigure();
}

// The bodies of the page objects in file order.
std::vector<std::string> PagesOfFile(const std::string& file)
{
    std::vector<std::string> pages;
    for (size_t at = file.find("<</Type/Page "); at != std::string::npos; at = file.find("<</Type/Page ", at + 1))
        pages.push_back(file.substr(at, file.find("endobj", at) - at));
    return pages;
}

TEST(GlyphForms, TheFormAndItsPlacementByTheirBytes)
{
    LGdiplusSession gdiplus;
    OutputFile out = pdftest::MakeOutputFile("glyph-form.pdf");
    int32_t object = 0;
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        ASSERT_FALSE(document.IsCompressing());
        document.BeginPage();
        LGraphicsPath outline;
        AddTriangleOutline(outline);
        object = document.GetNextObjectNumber();
        ASSERT_EQ(document.GetGlyphForm(outline), 1);
        const PdfGlyphPlacement placements[2] = {{1, 10.25, 20.5}, {1, -3, 100.75}};
        document.PlaceGlyphForms(Colour(255, 0, 0), placements, 2);
        document.EndPage();
    }
    const std::string file = ReadHostFile(out.hostPath);
    // In 1/64 point, y upward; bounds of its points; no colour of its own.
    EXPECT_EQ(ObjectText(file, object),
              "<</Type /XObject /Subtype /Form /BBox [0 0 128 160] /Matrix [0.015625 0 0 0.015625 0 0] "
              "/Resources <<>> /Length 33>>\r\nstream\r\n"
              "0 0 m\r\n128 0 l\r\n128 160 l\r\nh\r\nf\r\n"
              "\r\nendstream");
    // The origins on the page, y turned against its 842 points.
    EXPECT_EQ(ObjectText(file, object + 1),
              "<</Length 105>>\r\nstream\r\n"
              "q\r\n1.000000 0.000000 0.000000 rg\r\n"
              "q 1 0 0 1 10.25 821.5 cm /G1 Do Q\r\n"
              "q 1 0 0 1 -3 741.25 cm /G1 Do Q\r\n"
              "Q\r\n"
              "\r\nendstream");
    ASSERT_EQ(PagesOfFile(file).size(), 1u);
    EXPECT_NE(PagesOfFile(file)[0].find("/XObject << /G1 " + std::to_string(object) + " 0 R >> "),
              std::string::npos)
            << PagesOfFile(file)[0];
    pdftest::ExpectQpdfClean(out.hostPath);
}

TEST(GlyphForms, OneFormAnOutlineHoweverManyPlaceItAndEveryPageNamesIt)
{
    LGdiplusSession gdiplus;
    OutputFile out = pdftest::MakeOutputFile("glyph-forms.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        LGraphicsPath triangle, larger, empty;
        AddTriangleOutline(triangle);
        AddTriangleOutline(larger, 2);
        for (int page = 0; page < 2; ++page) {
            document.BeginPage();
            // Three bands' parts place the triangle; the larger one is
            // another outline, another form.
            for (int band = 0; band < 3; ++band) {
                const PdfGlyphPlacement placement{document.GetGlyphForm(triangle), 100.0 + band, 100.0 * band};
                EXPECT_EQ(placement.form, 1);
                document.PlaceGlyphForms(Colour(0, 0, 0), &placement, 1);
            }
            EXPECT_EQ(document.GetGlyphForm(larger), 2);
            EXPECT_EQ(document.GetGlyphForm(empty), 0);
            document.EndPage();
        }
        EXPECT_EQ(document.GetGlyphFormCount(), 2u);
    }
    const std::string file = ReadHostFile(out.hostPath);
    EXPECT_EQ(CountInFile(file, "/Subtype /Form"), 2u);
    for (const std::string& page : PagesOfFile(file))
        EXPECT_NE(page.find("/XObject << /G1 "), std::string::npos) << page;
    pdftest::ExpectQpdfClean(out.hostPath);
    // Outlines are no text: readers give none.
    pdftest::ToolRun text = pdftest::RunCommand("pdftotext -raw '" + out.hostPath + "' -");
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out.find_first_not_of(" \r\n\f"), std::string::npos) << text.out;
}

TEST(GlyphForms, NothingIsPlacedWithoutAPageOrAForm)
{
    LGdiplusSession gdiplus;
    OutputFile out = pdftest::MakeOutputFile("glyph-none.pdf");
    PdfWriter document(out.windowsPath.c_str(), 0);
    document.BeginPage();
    const int32_t objects = document.GetNextObjectNumber();
    const PdfGlyphPlacement unknown{7, 10, 10};
    document.PlaceGlyphForms(Colour(0, 0, 0), &unknown, 1);
    document.PlaceGlyphForms(Colour(0, 0, 0), nullptr, 0);
    EXPECT_EQ(document.GetNextObjectNumber(), objects);
}

}  // namespace
