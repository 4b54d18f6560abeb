// The small writers beside the path operators: the text matrix, font
// entries of the page's resources (each added once), and 16.16 fixed-point
// values.
#include <gtest/gtest.h>

#include <string>

#include "pdf/PdfFixed.h"
#include "pdf/PdfWriter.h"
#include "pdf_support.h"

namespace {

TEST(ContentHelpers, TextMatrixTakesRotationAndTranslation)
{
    LMatrix4 m;
    m.Set(0, 0, 0.5);
    m.Set(0, 1, -1);
    m.Set(1, 0, 2);
    m.Set(1, 1, 0.25);
    m.Set(3, 0, 100);
    m.Set(3, 1, 700.5);
    m.Set(2, 2, 9);  // not part of the text matrix
    LStringA text;
    text.Append("BT\r\n");
    PdfDocument::WriteTextMatrix(text, m);
    EXPECT_STREQ(text.GetText(), "BT\r\n0.500000 -1.000000 2.000000 0.250000 100.000000 700.500000 Tm\r\n");
}

TEST(ContentHelpers, FontEntriesAreAddedOncePerPage)
{
    pdftest::OutputFile out = pdftest::MakeOutputFile("fonts.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 99);
        document.BeginPage();
        document.AddFontResource("/F1 7 0 R");
        document.AddFontResource("/F2 8 0 R");
        document.AddFontResource("/F1 7 0 R");
        document.EndPage();
        document.BeginPage();
        document.AddFontResource("/F2 8 0 R");
        document.EndPage();
        // Fonts 7 and 8 of the entries stand for objects written elsewhere;
        // only the page dictionaries are of interest here.
        EXPECT_TRUE(document.FinishDocument());
    }
    std::string file = pdftest::ReadHostFile(out.hostPath);
    EXPECT_NE(file.find("/Font << /F2 8 0 R  /F1 7 0 R >> "), std::string::npos);
    EXPECT_NE(file.find("/Font << /F2 8 0 R >> "), std::string::npos);
}

TEST(ContentHelpers, FixedPointValues)
{
    struct Row {
        int32_t fixed;
        double value;
    } rows[] = {
        {0x00018000, 1.5},
        {static_cast<int32_t>(0xFFFF8000u), -0.5},
        {static_cast<int32_t>(0xFFFE0000u), -2.0},
        {0x00000001, 1.0 / 65536},
        {0, 0},
    };
    for (const Row& row : rows) {
        EXPECT_DOUBLE_EQ(FixedToDouble(row.fixed), row.value) << row.fixed;
        EXPECT_EQ(DoubleToFixed(row.value), row.fixed) << row.value;
    }
    // The integer part keeps 16 bits.
    EXPECT_EQ(DoubleToFixed(65536.25), 0x00004000);
    EXPECT_EQ(DoubleToFixed(1e300), 0);
}

}  // namespace
