// Colour operators and the colour state: opaque colours as "RG" / "rg",
// translucent ones through an ExtGState object each, named after its
// number and listed in the page's resources; the fill colour that the text
// writer takes up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "a4_format.h"
#include "imaging/LGdiplusSession.h"
#include "imaging/LGraphicsPath.h"
#include "pdf/PdfWriter.h"
#include "pdf_support.h"
#include "probe_document.h"

namespace {

OptionalColour Translucent(BYTE red, BYTE green, BYTE blue, BYTE alpha)
{
    OptionalColour colour;
    colour.SetIsSet(1);
    colour.SetColour(AlphaColour(Colour(red, green, blue), alpha));
    return colour;
}

using pdftest::kSquare;

class ColourOperators : public testing::Test
{
protected:
    LGdiplusSession gdiplus;
    pdftest::OutputFile out = pdftest::MakeOutputFile("colours.pdf");
};

TEST_F(ColourOperators, EachTranslucentPaintWritesItsOwnExtGState)
{
    {
        PdfWriter document(out.windowsPath.c_str(), 99);
        document.BeginPage();
        LGraphicsPath path;
        path.AddRectangle(10, 10, 20, 20);
        document.StrokePath(Translucent(255, 0, 0, 128), path, 1, nullptr);
        document.StrokePath(Translucent(255, 0, 0, 128), path, 1, nullptr);
        document.FillPath(Translucent(0, 0, 255, 64), path);
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
    }
    std::string file = pdftest::ReadHostFile(out.hostPath);
    // Object 1 is the first ExtGState, 2 the first stroke, and so on.
    EXPECT_EQ(pdftest::ObjectText(file, 1), "<</Type /ExtGState /CA 0.501961>> ");
    EXPECT_EQ(pdftest::ObjectText(file, 3), "<</Type /ExtGState /CA 0.501961>> ");
    EXPECT_EQ(pdftest::ObjectText(file, 5), "<</Type /ExtGState /ca 0.250980>> ");
    std::vector<std::string> expected = {
        "1.000000 w\r\n[] 0 d\r\nq 1.000000 0.000000 0.000000 RG /A1 gs\r\n" + kSquare + "S Q\r\n",
        "1.000000 w\r\n[] 0 d\r\nq 1.000000 0.000000 0.000000 RG /A3 gs\r\n" + kSquare + "S Q\r\n",
        "q 0.000000 0.000000 1.000000 rg /A5 gs\r\n" + kSquare + "f* Q\r\n",
    };
    EXPECT_EQ(pdftest::PageContentPieces(file), expected);
    // The entries are pushed at the front: the latest first.
    EXPECT_NE(file.find("/ExtGState << /A5 5 0 R   /A3 3 0 R   /A1 1 0 R  >> "), std::string::npos);
    pdftest::ExpectQpdfClean(out.hostPath);
    pdftest::ExpectMutoolRenders(out.hostPath);
}

TEST_F(ColourOperators, PaintingWithoutAPageWritesOnlyTheExtGState)
{
    {
        PdfWriter document(out.windowsPath.c_str(), 99);
        LGraphicsPath path;
        path.AddRectangle(10, 10, 20, 20);
        document.FillPath(Translucent(0, 0, 0, 0), path);
        document.StrokePath(Translucent(0, 0, 0, 255), path, 1, nullptr);
        document.ClipPath(path);
        document.DrawLine(0, 0, 10, 10);
        // The next page holds only what is drawn on it.
        document.BeginPage();
        document.SaveGraphicsState();
        document.RestoreGraphicsState();
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
    }
    std::string file = pdftest::ReadHostFile(out.hostPath);
    EXPECT_EQ(pdftest::ObjectText(file, 1), "<</Type /ExtGState /ca 0.000000>> ");
    EXPECT_EQ(pdftest::PageContentPieces(file), (std::vector<std::string>{"q\r\n", "Q\r\n"}));
    pdftest::ExpectQpdfClean(out.hostPath);
}

TEST_F(ColourOperators, FillColourStateFollowsSetColour)
{
    pdftest::ProbeDocument document(out.windowsPath.c_str(), 99);
    document.BeginPage();
    document.SetColour(Colour(255, 0, 51));
    const double* text = document.GetTextColour();
    EXPECT_DOUBLE_EQ(text[0], 1.0);
    EXPECT_DOUBLE_EQ(text[1], 0.0);
    EXPECT_DOUBLE_EQ(text[2], 0.2);
    document.SetBackgroundColour(0.25, 0.5, 0.75);
    EXPECT_DOUBLE_EQ(document.GetBackgroundColour()[2], 0.75);
    // The colour operator text of an unset colour is empty, of a set one
    // the operator alone.
    char operatorText[260] = "left over";
    OptionalColour unset;
    document.MakeOptionalColourOperator(unset, operatorText, false);
    EXPECT_STREQ(operatorText, "");
    document.MakeColourOperator(AlphaColour(Colour(0, 0, 255), 255), operatorText, false);
    EXPECT_STREQ(operatorText, "0.000000 0.000000 1.000000 rg");
}

}  // namespace
