// Smooth shadings: the stitching function, axial and radial shadings and
// shading patterns by exact bytes, texts longer than a fixed buffer written
// whole, the luminosity soft mask's two objects, and a page painted through
// patterns and a soft mask, checked by qpdf and probed in pdftoppm's and
// mutool's renderings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/LMatrix4.h"
#include "pdf/PdfWriter.h"
#include "pdf_support.h"
#include "raster_pair.h"

namespace {

using pdftest::ObjectText;
using pdftest::OutputFile;
using pdftest::ReadHostFile;

// The six affine values go into the 4x4 matrix as a, b in row 0, c, d in row 1 and e, f in row 3.
// The pattern case shows they come back out as /Matrix [a b c d e f], for example Matrix(2, 0.5,
// -0.5, 2, 10, 20.25) gives [2 0.5 -0.5 2 10 20.25].
LMatrix4 Matrix(double a, double b, double c, double d, double e, double f)
{
    LMatrix4 m;
    m.Set(0, 0, a);
    m.Set(0, 1, b);
    m.Set(1, 0, c);
    m.Set(1, 1, d);
    m.Set(3, 0, e);
    m.Set(3, 1, f);
    return m;
}

// write performs one object-writing call and returns the object number the writer reports; text is
// that object's body exactly as it appears in the file.
struct ShadingCase {
    const char* name;
    std::function<int32_t(PdfDocument&)> write;
    std::string text;
};

// Each case checks three things. The returned number is the one GetNextObjectNumber gave just
// before the call, the counter moves on by exactly one, and the object's body read back from the
// file matches byte for byte.
TEST(ShadingObjects, WriteTheirTextsUnderNewNumbers)
{
    // Six hundred digits passed as the function list, so the object text is far longer than a 260-
    // or 520-byte buffer.
    const std::string longList(600, '7');
    // The radial case writes the circle twice at the same centre: first with the given radius 50,
    // then with radius 0. The extend flag writes the same boolean for both ends.
    const ShadingCase cases[] = {
        {"stitching function",
         [](PdfDocument& d) { return d.WriteStitchingFunction("0.5", "0 1 0 1", "3 0 R 4 0 R"); },
         "<</FunctionType 3 /Domain [0 1] /Functions [3 0 R 4 0 R] /Bounds[0.5] /Encode [0 1 0 1]>>"},
        {"axial, not extended",
         [](PdfDocument& d) { return d.WriteAxialShading(0, 0, 100, 50.5, 7, "DeviceRGB", false); },
         "<</ShadingType 2 /ColorSpace /DeviceRGB /Coords [0.000000 0.000000 100.000000 50.500000] "
         "/Function 7 0 R /Extend [false false]>>"},
        {"axial, extended",
         [](PdfDocument& d) { return d.WriteAxialShading(-1, 2, 3, -4, 12, "DeviceGray", true); },
         "<</ShadingType 2 /ColorSpace /DeviceGray /Coords [-1.000000 2.000000 3.000000 -4.000000] "
         "/Function 12 0 R /Extend [true true]>>"},
        {"radial",
         [](PdfDocument& d) { return d.WriteRadialShading(100, 100, 50, 8, "DeviceRGB", false); },
         "<</ShadingType 3 /ColorSpace /DeviceRGB /Coords [100.000000 100.000000 50.000000 100.000000 "
         "100.000000 0] /Function 8 0 R /Extend [false false]>>"},
        {"pattern", [](PdfDocument& d) { return d.WriteShadingPattern(9); },
         "<</Type /Pattern /PatternType 2 /Shading 9 0 R>>"},
        {"pattern with matrix",
         [](PdfDocument& d) { return d.WriteShadingPatternWithMatrix(9, Matrix(2, 0.5, -0.5, 2, 10, 20.25)); },
         "<</Type /Pattern /Matrix [2.000000 0.500000 -0.500000 2.000000 10.000000 20.250000] /PatternType 2 "
         "/Shading 9 0 R>>"},
        // Longer than any fixed buffer of 260 or 520 bytes: written whole.
        {"stitching function of a long list",
         [&](PdfDocument& d) { return d.WriteStitchingFunction("0.5", "0 1 0 1", longList.c_str()); },
         "<</FunctionType 3 /Domain [0 1] /Functions [" + longList + "] /Bounds[0.5] /Encode [0 1 0 1]>>"},
        {"axial of huge coordinates",
         [](PdfDocument& d) { return d.WriteAxialShading(1e100, 0, -1e100, 1, 7, "DeviceRGB", false); },
         "<</ShadingType 2 /ColorSpace /DeviceRGB /Coords [1" + std::string(100, '0') + ".000000 0.000000 -1" +
             std::string(100, '0') + ".000000 1.000000] /Function 7 0 R /Extend [false false]>>"},
        {"pattern with a huge matrix",
         [](PdfDocument& d) { return d.WriteShadingPatternWithMatrix(9, Matrix(1e80, 0, 0, 1e80, 0, 0)); },
         "<</Type /Pattern /Matrix [1" + std::string(80, '0') + ".000000 0.000000 0.000000 1" +
             std::string(80, '0') + ".000000 0.000000 0.000000] /PatternType 2 /Shading 9 0 R>>"},
    };
    for (const ShadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        OutputFile out = pdftest::MakeOutputFile("shading.pdf");
        int32_t number = 0;
        int32_t expected = 0;
        {
            // The writer lives only inside this block, so it is destroyed before the file is read
            // back below.
            PdfWriter document(out.windowsPath.c_str(), 0);
            // Taken before the write, since the call under test must claim exactly this number.
            expected = document.GetNextObjectNumber();
            number = c.write(document);
            // Checked while the writer is still alive, because the counter belongs to it.
            EXPECT_EQ(document.GetNextObjectNumber(), expected + 1);
        }
        EXPECT_EQ(number, expected);
        // ObjectText pulls the body of object number out of the whole file.
        EXPECT_EQ(ObjectText(ReadHostFile(out.hostPath), number), c.text);
    }
}

// The soft mask uses two consecutive numbers: the transparency-group form comes first and the
// ExtGState after it. The call returns the ExtGState's number, the one a page names in its
// resources.
TEST(ShadingObjects, TheSoftMaskIsAGroupFormAndAnExtGStateNamingIt)
{
    OutputFile out = pdftest::MakeOutputFile("mask.pdf");
    int32_t first = 0;
    int32_t state = 0;
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        first = document.GetNextObjectNumber();
        state = document.WriteLuminositySoftMask(50, 400, 250, 500.5, 7);
    }
    EXPECT_EQ(state, first + 1);
    const std::string file = ReadHostFile(out.hostPath);
    // /Length 8 counts "/S7 sh" plus its CR LF; the extra CR LF before endstream lies outside that
    // length. Shading 7 is named /S7 after its own number.
    EXPECT_EQ(ObjectText(file, first),
              "<</Type /XObject /Subtype /Form /FormType 1 /Length 8 /BBox [50.000000 400.000000 250.000000 "
              "500.500000] /Resources <</Shading <</S7 7 0 R>> >> /Group <</S /Transparency /CS /DeviceGray>> "
              ">>\r\nstream\r\n/S7 sh\r\n\r\nendstream");
    // /G points back at the form written just before, so the ExtGState holds the only reference to
    // it.
    EXPECT_EQ(ObjectText(file, state),
              "<</Type /ExtGState /ca 1 /CA 1 /BM /Normal /AIS false /SMask <</S /Luminosity /G " +
                  std::to_string(first) + " 0 R /BC [1]>> >>");
}

// A box of ±1e90 makes the form's dictionary longer than any fixed buffer; the test checks that
// its tail and stream are still present.
TEST(ShadingObjects, TheSoftMaskOfAHugeBoxIsWrittenWhole)
{
    OutputFile out = pdftest::MakeOutputFile("mask-huge.pdf");
    int32_t first = 0;
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        first = document.GetNextObjectNumber();
        document.WriteLuminositySoftMask(-1e90, -1e90, 1e90, 1e90, 7);
    }
    const std::string text = ObjectText(ReadHostFile(out.hostPath), first);
    EXPECT_NE(text.find("/Group <</S /Transparency /CS /DeviceGray>> >>\r\nstream\r\n/S7 sh\r\n\r\nendstream"),
              std::string::npos)
        << text.size();
    // Four numbers of 90 digits each (17 significant, as the runtime
    // writes them), far past a 520-byte buffer.
    EXPECT_GT(text.size(), 520u);
    // The expected text is 18 digits followed by 72 zeros, 90 digits in all, because the nearest
    // double to 1e90 falls just below it.
    EXPECT_NE(text.find("/BBox [-999999999999999960" + std::string(72, '0') + ".000000 "), std::string::npos)
        << text;
}

// Adding /P1 5 twice leaves a single entry. The page's resources list /ExtGState before /Pattern,
// even though the pattern was added first.
TEST(ShadingResources, PatternsAndExtGStatesAreNamedOnThePageOnce)
{
    OutputFile out = pdftest::MakeOutputFile("resources.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        document.BeginPage();
        document.AddPatternResource("/P1", 5);
        document.AddPatternResource("/P1", 5);
        document.AddExtGStateResource("/SM1", 6);
        document.EndPage();
    }
    const std::string file = ReadHostFile(out.hostPath);
    EXPECT_NE(file.find("/ExtGState << /SM1 6 0 R >> /Pattern << /P1 5 0 R >> "), std::string::npos);
}

// Red to green to blue across x 50..250 (PDF), through a stitching function
// of two exponential functions; a radial shading from blue at radius 50 to
// yellow at its centre, placed at (400, 700) by the pattern's matrix; a red
// fill under a luminosity soft mask of a black-to-white gradient across
// x 50..250.
void WriteShadedPage(PdfDocument& document)
{
    document.BeginPage();
    // Each function's number is read just before WriteObject and used as its reference, because
    // the number WriteObject returns is not kept.
    const int32_t redGreen = document.GetNextObjectNumber();
    document.WriteObject("<</FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1>>", -1);
    const int32_t greenBlue = document.GetNextObjectNumber();
    document.WriteObject("<</FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 1>>", -1);
    const std::string functions = std::to_string(redGreen) + " 0 R " + std::to_string(greenBlue) + " 0 R";
    // Bounds 0.5 splits the domain at the middle, and Encode 0 1 0 1 stretches each half over the
    // full 0..1 domain of its own function. The result is red to green over x 50..150 and green to
    // blue over x 150..250.
    const int32_t stitched = document.WriteStitchingFunction("0.5", "0 1 0 1", functions.c_str());
    const int32_t axial = document.WriteAxialShading(50, 700, 250, 700, stitched, "DeviceRGB", false);
    document.AddPatternResource("/P1", document.WriteShadingPattern(axial));
    // The filled box spans y 650..750 in PDF space, which is 92..192 from the top of the 842-point
    // page; the probe row 142 runs through its middle.
    document.WriteContent("q /Pattern cs /P1 scn 50 650 200 100 re f Q\r\n", false);

    const int32_t blueYellow = document.GetNextObjectNumber();
    document.WriteObject("<</FunctionType 2 /Domain [0 1] /C0 [0 0 1] /C1 [1 1 0] /N 1>>", -1);
    // Coords start with the radius-50 circle at t 0 (blue) and end at radius 0 at t 1 (yellow).
    // With extend false, nothing is painted outside radius 50. The shading sits at the origin
    // until the pattern matrix moves it to (400, 700).
    const int32_t radial = document.WriteRadialShading(0, 0, 50, blueYellow, "DeviceRGB", false);
    document.AddPatternResource("/P2", document.WriteShadingPatternWithMatrix(radial, Matrix(1, 0, 0, 1, 400, 700)));
    document.WriteContent("q /Pattern cs /P2 scn 340 640 120 120 re f Q\r\n", false);

    const int32_t blackWhite = document.GetNextObjectNumber();
    document.WriteObject("<</FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1>>", -1);
    const int32_t grey = document.WriteAxialShading(50, 450, 250, 450, blackWhite, "DeviceGray", false);
    // The mask's luminosity rises from black at x 50 to white at x 250, so the red fill goes from
    // nearly invisible to fully opaque across the box.
    document.AddExtGStateResource("/SM1", document.WriteLuminositySoftMask(50, 400, 250, 500, grey));
    document.WriteContent("q /SM1 gs 1 0 0 rg 50 400 200 100 re f Q\r\n", false);
    document.EndPage();
}

TEST(ShadedPage, PassesQpdfAndBothReadersAgreeOnTheGradients)
{
    pdftest::ExpectReadersPresent();
    OutputFile out = pdftest::MakeOutputFile("shaded.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        WriteShadedPage(document);
        // Finished inside the block, before the writer is destroyed and the tools read the file.
        EXPECT_TRUE(document.FinishDocument());
    }
    pdftest::ExpectQpdfClean(out.hostPath);
    pdftest::ExpectMutoolRenders(out.hostPath);
    // Probes in points from the top left of the 595 x 842 page: the axial
    // band's row is y 142, the radial centre (400, 142), the masked row 392.
    pdftest::ExpectProbesInBothReaders(out.hostPath, 1,
                                       {
                                           {"axial start", 52, 142, 0xF90600},
                                           {"axial middle", 150, 142, 0x00FE01},
                                           {"axial end", 248, 142, 0x0004FB},
                                           {"radial centre", 400, 142, 0xFBFB04},
                                           {"radial half way", 425, 142, 0x828282},
                                           {"radial edge", 447, 142, 0x0D0DF2},
                                           {"outside the radial circle", 456, 142, 0xFFFFFF},
                                           {"masked start", 52, 392, 0xFFFCFC},
                                           {"masked middle", 150, 392, 0xFF7F7F},
                                           {"masked end", 248, 392, 0xFF0303},
                                           {"blank paper", 10, 830, 0xFFFFFF},
                                       },
                                       12);
}

}  // namespace
