// The content pieces the drawing operations write, by exact bytes: strokes,
// fills under both fill rules, clips, lines, dashes, rectangles, curves and
// translucent colours, each piece as /Contents lists it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "a4_format.h"
#include "imaging/LGdiplusSession.h"
#include "imaging/LGraphicsPath.h"
#include "pdf/PdfWriter.h"
#include "pdf_support.h"

namespace {

using pdftest::kA4Points;

// The rectangle (10, 10, 20, 20) and (15, 15, 10, 10) as path operators.
using pdftest::kSquare;
// On the 842-point-high page, y 15 becomes 842 - 15 = 827 and the bottom edge, 15 + 10 = 25,
// becomes 817.
const std::string kInnerSquare =
    "15.000000 827.000000 m 25.000000 827.000000 l 25.000000 817.000000 l 15.000000 817.000000 l h\r\n";
// A line from (10, 10) to (20, 10) with no painting operator; the cases add the "S" that strokes
// it.
const std::string kLineAtTen = "10.000000 832.000000 m\r\n20.000000 832.000000 l\r\n";

// isSet 1 means draw in this colour, 2 means draw in the colour in effect, and 0 means draw
// nothing.
OptionalColour MakeColour(int32_t isSet, BYTE red, BYTE green, BYTE blue, BYTE alpha)
{
    OptionalColour colour;
    colour.SetIsSet(isSet);
    colour.SetColour(AlphaColour(Colour(red, green, blue), alpha));
    return colour;
}

const OptionalColour kRed = MakeColour(1, 255, 0, 0, 255);
const OptionalColour kBlue = MakeColour(1, 0, 0, 255, 255);
// Drawn in the colour already in effect: no colour operator.
const OptionalColour kCurrent = MakeColour(2, 0, 0, 0, 255);
// Unset although it holds red: the cases using it expect no piece at all.
const OptionalColour kUnset = MakeColour(0, 255, 0, 0, 255);

void AddSquare(LGraphicsPath& path) { path.AddRectangle(10, 10, 20, 20); }
// The inner rectangle lies inside the outer one, so the fill rule decides whether it stays a hole.
void AddSquareWithHole(LGraphicsPath& path)
{
    path.AddRectangle(10, 10, 20, 20);
    path.AddRectangle(15, 15, 10, 10);
}

// draw runs between BeginPage and EndPage; pieces lists the expected content pieces in order.
struct PieceCase {
    const char* name;
    std::function<void(PdfDocument&)> draw;
    std::vector<std::string> pieces;
};

void PrintTo(const PieceCase& c, std::ostream* out) { *out << c.name; }

const PieceCase kPieceCases[] = {
    {"StrokeOpaqueDefaultStyle",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         LineStyle style;
         // A default LineStyle writes butt caps, a miter join, a miter limit of 10 and a solid
         // dash; the opaque colour is set inside its own q ... Q.
         d.StrokePath(kRed, path, 1, &style);
     },
     {"1.000000 w 0 J 0 j 10.000000 M [] 0 d\r\nq 1.000000 0.000000 0.000000 RG\r\n" + kSquare + "S Q\r\n"}},
    {"StrokeRoundDashedStyle",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         LineStyle style;
         style.SetStartCap(LineStyle::kCapRound);
         style.SetDashCap(LineStyle::kDashCapRound);
         style.SetLineJoin(LineStyle::kJoinRound);
         style.SetDashStyle(LineStyle::kDashDash);
         // Round caps and join give 1 J and 1 j; the dashed style at width 2 gives [4 4] with
         // phase 7, and the expected text has no miter limit.
         d.StrokePath(kBlue, path, 2, &style);
     },
     {"2.000000 w 1 J 1 j [4.000000 4.000000] 7.000000 d\r\nq 0.000000 0.000000 1.000000 RG\r\n" + kSquare +
      "S Q\r\n"}},
    {"StrokeWithoutStyleInCurrentColour",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         // With no style, only the width and an empty dash are written; kCurrent adds no colour
         // operator and no q ... Q.
         d.StrokePath(kCurrent, path, 2, nullptr);
     },
     {"2.000000 w\r\n[] 0 d\r\n" + kSquare + "S\r\n"}},
    // Points the direct digits write beside ones they leave to the engine (a
    // negative value that rounds to zero, one past 1e9): the same text.
    {"PathPointsKeepTheEnginesDigits",
     [](PdfDocument& d) {
         LGraphicsPath path;
         // Four points, flipped by 842 - y: 10 gives 832, 841.5 gives 0.5 and -3.25 gives 845.25.
         // AddLines leaves the figure open, so no "h" follows.
         const float points[] = {-4e-7f, 10, 2e9f, 10, 123.4567f, 841.5f, 0.1f, -3.25f};
         path.AddLines(points, 4);
         d.StrokePath(kCurrent, path, 2, nullptr);
     },
     {"2.000000 w\r\n[] 0 d\r\n-0.000000 832.000000 m 2000000000.000000 832.000000 l 123.456703 0.500000 l "
      "0.100000 845.250000 l S\r\n"}},
    {"StrokeWithColourIsOpaque",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         // The colour carries no alpha and is written opaque, as RG inside q ... Q.
         d.StrokePathWithColour(Colour(0, 255, 0), path, 1, nullptr);
     },
     {"1.000000 w\r\n[] 0 d\r\nq 0.000000 1.000000 0.000000 RG\r\n" + kSquare + "S Q\r\n"}},
    {"StrokeDashed",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         // The dash and gap lengths are scaled by the width: 3 x 2 = 6 and 1 x 2 = 2.
         d.StrokePathDashed(kCurrent, path, 2, 3, 1);
     },
     {"2.000000 w\r\n[6.000000 2.000000] 0 d\r\n" + kSquare + "S\r\n"}},
    {"StrokeDashedWithZeroLengthsIsSolid",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         d.StrokePathDashed(kCurrent, path, 2, 0, 0);
     },
     {"2.000000 w\r\n[] 0 d\r\n" + kSquare + "S\r\n"}},
    {"StrokeUnsetDrawsNothing",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         // An unset colour writes nothing, not even the width.
         d.StrokePath(kUnset, path, 1, nullptr);
     },
     {}},
    {"FillAlternateKeepsTheHole",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquareWithHole(path);
         // The default fill mode is alternate, written as the even-odd "f*".
         d.FillPath(kBlue, path);
     },
     {"q 0.000000 0.000000 1.000000 rg\r\n" + kSquare + kInnerSquare + "f* Q\r\n"}},
    {"FillWinding",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquareWithHole(path);
         // SetFillMode(true) selects winding, written as "f" here and "W" for clips.
         path.SetFillMode(true);
         d.FillPath(kBlue, path);
     },
     {"q 0.000000 0.000000 1.000000 rg\r\n" + kSquare + kInnerSquare + "f Q\r\n"}},
    {"FillInCurrentColour",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         d.FillPath(kCurrent, path);
     },
     {kSquare + "f*\r\n"}},
    {"FillWithColourIsOpaque",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         d.FillPathWithColour(Colour(255, 0, 0), path);
     },
     {"q 1.000000 0.000000 0.000000 rg\r\n" + kSquare + "f* Q\r\n"}},
    {"FillUnsetDrawsNothing",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         d.FillPath(kUnset, path);
     },
     {}},
    {"StrokeThenFillAsTheHooksDo",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         path.SetFillMode(true);
         // The stroke and the fill each become their own piece, each with its own q ... Q.
         d.StrokePath(kRed, path, 1, nullptr);
         d.FillPath(kBlue, path);
     },
     {"1.000000 w\r\n[] 0 d\r\nq 1.000000 0.000000 0.000000 RG\r\n" + kSquare + "S Q\r\n",
      "q 0.000000 0.000000 1.000000 rg\r\n" + kSquare + "f Q\r\n"}},
    {"ClipAlternate",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquareWithHole(path);
         // "n" ends the path without painting it, so the path only sets the clip.
         d.ClipPath(path);
     },
     {kSquare + kInnerSquare + "W* n\r\n"}},
    {"ClipWinding",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         path.SetFillMode(true);
         d.ClipPath(path);
     },
     {kSquare + "W n\r\n"}},
    // "W n" needs a path: a clip to no area at all is a rectangle of none,
    // which every reader takes as the empty region.
    {"ClipToAnEmptyPathIsAClipToNothing",
     [](PdfDocument& d) {
         LGraphicsPath nowhere;
         d.ClipPath(nowhere);
     },
     {"0 0 0 0 re\r\nW* n\r\n"}},
    {"ClippedFillInFourPieces",
     [](PdfDocument& d) {
         LGraphicsPath clip;
         AddSquare(clip);
         LGraphicsPath path;
         path.AddRectangle(15, 15, 10, 10);
         // Save, clip, fill and restore each become a separate piece.
         d.SaveGraphicsState();
         d.ClipPath(clip);
         d.FillPath(kRed, path);
         d.RestoreGraphicsState();
     },
     {"q\r\n", kSquare + "W* n\r\n", "q 1.000000 0.000000 0.000000 rg\r\n" + kInnerSquare + "f* Q\r\n", "Q\r\n"}},
    {"TwoLinesStrokeBeforeTheSecondMove",
     [](PdfDocument& d) {
         // Each line is stroked before the next move; the second is at 842 - 20 = 822.
         d.DrawLine(10, 10, 20, 10);
         d.DrawLine(10, 20, 20, 20);
     },
     {kLineAtTen + "S\r\n10.000000 822.000000 m\r\n20.000000 822.000000 l\r\nS\r\n"}},
    {"SaveStateAfterALinePaintsItFirst",
     [](PdfDocument& d) {
         d.DrawLine(10, 10, 20, 10);
         // A pending line is painted as its own piece before the save.
         d.SaveGraphicsState();
         d.RestoreGraphicsState();
     },
     {kLineAtTen + "S\r\n", "q\r\n", "Q\r\n"}},
    {"FillAfterALineKeepsTheLineAStroke",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         d.DrawLine(10, 10, 20, 10);
         // In the colour already in effect, the fill joins the line's piece after its S.
         d.FillPath(kCurrent, path);
     },
     {kLineAtTen + "S\r\n" + kSquare + "f*\r\n"}},
    {"ColourChangeEndsTheLinePiece",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         d.DrawLine(10, 10, 20, 10);
         // A new colour starts a new piece, so the line's S closes the first piece.
         d.FillPath(kRed, path);
     },
     {kLineAtTen + "S\r\n", "q 1.000000 0.000000 0.000000 rg\r\n" + kSquare + "f* Q\r\n"}},
    {"PathOperationsFlipY",
     [](PdfDocument& d) {
         // PathMoveToInt writes bare integers (2 gives 840), while the other calls write six
         // decimals with y flipped. The curve's 6, 8 and 10 give 836, 834 and 832, and 42 gives
         // 800. The final S is written when the page ends.
         d.PathMoveToInt(1, 2, false);
         d.PathLineToInt(3, 4, false);
         d.PathCurveTo(5, 6, 7, 8, 9, 10);
         d.PathMoveTo(0.5, 42, true);
         d.PathLineTo(1.25, 842, false);
     },
     {"1 840 m\r\n3.000000 838.000000 l\r\n5.000000 836.000000 7.000000 834.000000 9.000000 832.000000 c\r\n"
      "S\r\n0.500000 800.000000 m\r\n1.250000 0.000000 l\r\nS\r\n"}},
    {"FillRectangleFromTheTop",
     [](PdfDocument& d) { d.FillRectangle(1, 0.5, 0, 10, 10, 20, 5); },
     {"1.000000 0.500000 0.000000 rg\r\n10.000000 827.000000 20.000000 5.000000 re\r\nf\r\n"}},
    // A clip known after what it clips keeps its place before it.
    {"ReservedClipKeepsItsPlace",
     [](PdfDocument& d) {
         LGraphicsPath path, clip;
         AddSquare(path);
         AddSquare(clip);
         clip.SetFillMode(true);
         d.DrawLine(10, 10, 20, 10);
         // This reserves a slot after the line's piece; WriteReservedClip later fills it with "q"
         // and the winding clip. RestoreGraphicsState supplies the matching "Q".
         const int32_t number = d.ReserveClipPiece();
         d.FillPath(kRed, path);
         d.RestoreGraphicsState();
         d.WriteReservedClip(number, &clip);
         // Once only: a second write, or a number never reserved, is
         // nothing.
         d.WriteReservedClip(number, nullptr);
         d.WriteReservedClip(number + 1000, nullptr);
     },
     {kLineAtTen + "S\r\n", "q\r\n" + kSquare + "W n\r\n",
      "q 1.000000 0.000000 0.000000 rg\r\n" + kSquare + "f* Q\r\n", "Q\r\n"}},
    {"ReservedClipToAnEmptyPathIsAClipToNothing",
     [](PdfDocument& d) {
         LGraphicsPath nowhere;
         nowhere.SetFillMode(true);
         // An empty path in a reserved slot becomes the empty rectangle, with "W n" because of the
         // winding mode.
         const int32_t number = d.ReserveClipPiece();
         d.WriteReservedClip(number, &nowhere);
         d.RestoreGraphicsState();
     },
     {"q\r\n0 0 0 0 re\r\nW n\r\n", "Q\r\n"}},
    {"ReservedClipWithoutAPathIsASave",
     [](PdfDocument& d) {
         LGraphicsPath path;
         AddSquare(path);
         const int32_t number = d.ReserveClipPiece();
         d.FillPath(kCurrent, path);
         // Without a path, the reserved slot holds only "q".
         d.WriteReservedClip(number, nullptr);
         d.RestoreGraphicsState();
     },
     {"q\r\n", kSquare + "f*\r\n", "Q\r\n"}},
};

class ContentPieces : public testing::TestWithParam<PieceCase>
{
protected:
    LGdiplusSession gdiplus;
};

// Every case is drawn on one page of the A4 format and compared piece by piece, and qpdf must
// accept the resulting file.
TEST_P(ContentPieces, WritesItsOperatorsByteForByte)
{
    pdftest::OutputFile out = pdftest::MakeOutputFile("pieces.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), kA4Points);
        document.BeginPage();
        GetParam().draw(document);
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
    }
    std::string file = pdftest::ReadHostFile(out.hostPath);
    EXPECT_EQ(pdftest::PageContentPieces(file), GetParam().pieces);
    pdftest::ExpectQpdfClean(out.hostPath);
}

// Each instance is named after its case, such as
// Drawing/ContentPieces.WritesItsOperatorsByteForByte/ClipWinding.
INSTANTIATE_TEST_SUITE_P(Drawing, ContentPieces, testing::ValuesIn(kPieceCases),
                         [](const testing::TestParamInfo<PieceCase>& info) { return info.param.name; });

}  // namespace
