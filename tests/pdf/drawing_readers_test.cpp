// A page of vector drawing read back by real readers: strokes with caps,
// joins and dashes, fills under both fill rules, a clip, a translucent fill
// through an ExtGState and a line, deflated. qpdf finds nothing to warn
// about and shows the operators in drawing order once it has decompressed
// the streams; mutool renders the page without a word; pdftoppm's pixels
// show the hole of the even-odd fill, the filled hole under the winding
// rule, the clip, a clip to an empty path, the blend and the dash gaps.
#include <gtest/gtest.h>

#include <string>

#include "imaging/LGdiplusSession.h"
#include "imaging/LGraphicsPath.h"
#include "pdf/PdfWriter.h"
#include "pdf_support.h"
#include "raster_pair.h"

namespace {

constexpr long kWhite = 0xFFFFFF;
constexpr long kRedRgb = 0xFF0000;
constexpr long kBlueRgb = 0x0000FF;

OptionalColour Paint(BYTE red, BYTE green, BYTE blue, BYTE alpha)
{
    OptionalColour colour;
    colour.SetIsSet(1);
    colour.SetColour(AlphaColour(Colour(red, green, blue), alpha));
    return colour;
}

void AddFrame(LGraphicsPath& path, float x, float y)
{
    path.AddRectangle(x, y, 100, 100);
    path.AddRectangle(x + 25, y + 25, 50, 50);
}

// Each channel within a few steps of the expected one (readers smooth the
// edges of shapes; the pixels tested lie well inside them).
bool Near(long actual, long expected)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        long a = (actual >> shift) & 0xFF;
        long e = (expected >> shift) & 0xFF;
        if (a - e > 3 || e - a > 3)
            return false;
    }
    return actual >= 0;
}

void DrawPage(PdfDocument& document)
{
    // Even-odd frame at (50, 50), winding frame at (200, 50).
    LGraphicsPath evenOdd;
    AddFrame(evenOdd, 50, 50);
    document.FillPath(Paint(255, 0, 0, 255), evenOdd);
    LGraphicsPath winding;
    AddFrame(winding, 200, 50);
    winding.SetFillMode(true);
    document.FillPath(Paint(255, 0, 0, 255), winding);

    // A blue fill of (50, 200, 100, 100) clipped to its top-left quarter.
    LGraphicsPath clip;
    clip.AddRectangle(50, 200, 50, 50);
    LGraphicsPath square;
    square.AddRectangle(50, 200, 100, 100);
    document.SaveGraphicsState();
    document.ClipPath(clip);
    document.FillPath(Paint(0, 0, 255, 255), square);
    document.RestoreGraphicsState();

    // Half-transparent blue over white at (200, 200).
    LGraphicsPath glass;
    glass.AddRectangle(200, 200, 100, 100);
    document.FillPath(Paint(0, 0, 255, 128), glass);

    // A dashed line of width 4 from (50, 400): dashes of 12, gaps of 4.
    LGraphicsPath dashed;
    float line[] = {50, 400, 250, 400};
    dashed.AddLines(line, 2);
    LineStyle style;
    style.SetDashStyle(LineStyle::kDashDash);
    document.StrokePath(Paint(0, 0, 0, 255), dashed, 4, &style);

    // Round caps and joins on a dash-dot polyline, square caps and bevel
    // joins on an open curve, and a line in the current stroke state.
    LGraphicsPath zigzag;
    float points[] = {50, 450, 100, 500, 150, 450, 200, 500};
    zigzag.AddLines(points, 4);
    LineStyle round;
    round.SetStartCap(LineStyle::kCapRound);
    round.SetDashCap(LineStyle::kDashCapRound);
    round.SetLineJoin(LineStyle::kJoinRound);
    round.SetDashStyle(LineStyle::kDashDashDot);
    document.StrokePath(Paint(0, 128, 0, 255), zigzag, 6, &round);
    LGraphicsPath curve;
    curve.AddArc(300, 400, 100, 60, 30, 200, 15);
    LineStyle squareCaps;
    squareCaps.SetStartCap(LineStyle::kCapSquare);
    squareCaps.SetLineJoin(LineStyle::kJoinBevel);
    document.StrokePath(Paint(128, 0, 128, 200), curve, 3, &squareCaps);
    document.DrawLine(50, 600, 300, 650);

    // A red fill inside a clip to an empty path: nothing shows.
    LGraphicsPath nowhere;
    LGraphicsPath hidden;
    hidden.AddRectangle(400, 200, 100, 100);
    document.SaveGraphicsState();
    document.ClipPath(nowhere);
    document.FillPath(Paint(255, 0, 0, 255), hidden);
    document.RestoreGraphicsState();
}

TEST(DrawingReaders, PageOfShapesReadsBackAndRendersAsDrawn)
{
    pdftest::ExpectReadersPresent();
    pdftest::RegisterHostZlib();
    LGdiplusSession gdiplus;
    pdftest::OutputFile out = pdftest::MakeOutputFile("shapes.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 99);
        ASSERT_TRUE(document.IsCompressing());
        document.BeginPage();
        DrawPage(document);
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
    }
    pdftest::ExpectQpdfClean(out.hostPath);
    pdftest::ExpectMutoolRenders(out.hostPath);

    // The operators in drawing order, once qpdf has inflated the streams.
    pdftest::ToolRun qdf = pdftest::RunCommand("qpdf --qdf --object-streams=disable '" + out.hostPath + "' -");
    ASSERT_EQ(qdf.exitCode, 0) << qdf.err;
    const char* order[] = {"q 1.000000 0.000000 0.000000 rg", "f* Q", "q 1.000000 0.000000 0.000000 rg", "f Q",
                           "q\n", "W* n", "q 0.000000 0.000000 1.000000 rg", "f* Q", "Q\n",
                           "q 0.000000 0.000000 1.000000 rg /A", "gs\n", "f* Q",
                           "4.000000 w 0 J 0 j 10.000000 M [12.000000 4.000000] 0 d", "S Q",
                           "6.000000 w 1 J 1 j [12.000000 12.000000 0 12.000000] 33.000000 d", " c ", "S Q",
                           "50.000000 242.000000 m", "300.000000 192.000000 l", "S"};
    size_t at = 0;
    for (const char* step : order) {
        size_t found = qdf.out.find(step, at);
        ASSERT_NE(found, std::string::npos) << "\"" << step << "\" after offset " << at;
        at = found + 1;
    }

    pdftest::Raster page = pdftest::RenderFirstPage(out.hostPath);
    ASSERT_EQ(page.width, 595);
    ASSERT_EQ(page.height, 842);
    struct Probe {
        const char* what;
        int x, y;
        long colour;
    } probes[] = {
        {"even-odd frame", 60, 60, kRedRgb},
        {"even-odd hole", 100, 100, kWhite},
        {"winding frame", 210, 60, kRedRgb},
        {"winding hole", 250, 100, kRedRgb},
        {"inside the clip", 75, 225, kBlueRgb},
        {"outside the clip", 125, 275, kWhite},
        {"half-transparent blue", 250, 250, 0x7F7FFF},
        {"a dash", 56, 400, 0x000000},
        {"a gap", 64, 400, kWhite},
        {"inside a clip to nothing", 450, 250, kWhite},
        {"page margin", 500, 800, kWhite},
    };
    for (const Probe& probe : probes) {
        EXPECT_TRUE(Near(page.Pixel(probe.x, probe.y), probe.colour))
            << probe.what << ": 0x" << std::hex << page.Pixel(probe.x, probe.y);
    }
}

// A translucent stroke over its own fill, the fill written to leave out
// what the stroke covers: in both readers the stroke's inner half shows
// over the page, as its outer half does, and not over the fill (which
// would darken it), and the fill shows at its own opacity elsewhere.
TEST(DrawingReaders, TranslucentStrokeOverItsFillShowsOverThePage)
{
    pdftest::ExpectReadersPresent();
    LGdiplusSession gdiplus;
    pdftest::OutputFile out = pdftest::MakeOutputFile("stroke-and-fill.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        document.BeginPage();
        LGraphicsPath path;
        path.AddRectangle(100, 100, 200, 100);
        const OptionalColour fill = Paint(255, 0, 0, 128);
        const OptionalColour stroke = Paint(0, 0, 255, 128);
        document.FillPathOutsideStroke(fill, path, path, 20, nullptr);
        document.StrokePath(stroke, path, 20, nullptr);
        document.EndPage();
        ASSERT_TRUE(document.FinishDocument());
    }
    pdftest::ExpectQpdfClean(out.hostPath);
    pdftest::ExpectProbesInBothReaders(out.hostPath, 1,
                                       {{"stroke, outer half", 95, 150, 0x7F7FFF},
                                        {"stroke, inner half", 105, 150, 0x7F7FFF},
                                        {"stroke, inner half at a corner", 105, 105, 0x7F7FFF},
                                        {"fill", 200, 150, 0xFF7F7F},
                                        {"page", 80, 150, 0xFFFFFF}},
                                       8);
}

}  // namespace
