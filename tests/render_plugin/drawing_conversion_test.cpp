// The converters from engine objects to the PDF writer's drawing values:
// mix and brush to colour, line attributes to a line style and width,
// engine paths and clip regions to graphics paths in page points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/LGdiplusSession.h"
#include "pdf/PdfDriverWriter.h"
#include "tests/pdf/pdf_support.h"
#include "tests/render_plugin/render_fixture.h"
#include "render_plugin/OemJob.h"
#include "render_plugin/OemDrawingValues.h"
#include "render_plugin/OemPathConversion.h"
#include "tests/render_plugin/drawing_units.h"
#include "winplat/engine.h"
#include "winplat/engine_build.h"
#include "winplat/testing.h"

namespace {

using winplat::engine::PathBuilder;
using winplat::test::CountLiveEngineObjects;
using winplat::test::EngineObjectKind;

using vtest::Fix;

// A path's points as "type(x,y)" words: GDI+ types 0 start, 1 line,
// 3 Bézier, +128 when the point closes its figure.
std::string Dump(const LGraphicsPath& path)
{
    // The raw GDI+ path behind the wrapper, read back point by point for comparison.
    const Gdiplus::GraphicsPath* gp = path.GetGdiplusPath();
    const INT count = gp->GetPointCount();
    std::vector<BYTE> types(static_cast<size_t>(count));
    std::vector<Gdiplus::PointF> points(static_cast<size_t>(count));
    // An empty path gives an empty string without calling into GDI+ with empty buffers.
    if (count > 0) {
        gp->GetPathTypes(types.data(), count);
        gp->GetPathPoints(points.data(), count);
    }
    std::ostringstream text;
    for (INT i = 0; i < count; ++i)
        text << (i ? " " : "") << int(types[i]) << "(" << points[i].X << "," << points[i].Y << ")";
    return text.str();
}

class DrawingConversion : public testing::Test
{
protected:
    // Restores the batch limit so a test's limit cannot carry into the next test.
    void TearDown() override { winplat::test::SetEngineBatchLimit(0); }

    // Kept open for the whole test, since the paths built here and Dump both use GDI+.
    LGdiplusSession gdiplus;
};

// --- ColourFromMix ----------------------------------------------------------

struct MixCase {
    const char* name;
    int mix;
    bool solid;      // the brush has a solid colour
    BYTE opacity;    // of a solid brush
    bool result;
    int32_t isSet;
    ULONG colour;    // COLORREF recorded
    BYTE alpha;
};

TEST_F(DrawingConversion, ColourFromMixOverMixAndBrush)
{
    const COLORREF green = 0x00FF00;
    // Not copy pen inverts green 0x00FF00 to 0xFF00FF; nop, xor, merge and patterned brushes under
    // copy or not copy pen return false with no colour, so the caller must fall back; black and
    // white need no brush colour, and white ignores the brush's opacity while copy and not copy
    // pen carry it.
    const MixCase cases[] = {
        {"copy pen", R2_COPYPEN, true, 255, true, 1, green, 255},
        {"not copy pen inverts", R2_NOTCOPYPEN, true, 255, true, 1, 0xFF00FF, 255},
        {"black", R2_BLACK, true, 255, true, 1, 0x000000, 255},
        {"white", R2_WHITE, true, 255, true, 1, 0xFFFFFF, 255},
        {"nop", R2_NOP, true, 255, false, 0, 0, 255},
        {"xor pen", R2_XORPEN, true, 255, false, 0, 0, 255},
        {"merge pen", R2_MERGEPEN, true, 255, false, 0, 0, 255},
        {"pattern with copy pen", R2_COPYPEN, false, 255, false, 0, 0, 255},
        {"pattern with not copy pen", R2_NOTCOPYPEN, false, 255, false, 0, 0, 255},
        {"pattern with black", R2_BLACK, false, 255, true, 1, 0x000000, 255},
        {"translucent copy pen", R2_COPYPEN, true, 128, true, 1, green, 128},
        {"translucent not copy pen", R2_NOTCOPYPEN, true, 64, true, 1, 0xFF00FF, 64},
        {"translucent white stays opaque", R2_WHITE, true, 64, true, 1, 0xFFFFFF, 255},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes its own brush and deletes it at the end of the iteration.
        BRUSHOBJ* brush = c.solid ? winplat::engine::CreateSolidBrushObj(green, PAL_BGR, c.opacity)
                                  : winplat::engine::CreatePatternBrushObj();
        ASSERT_NE(brush, nullptr);
        OptionalColour colour;
        EXPECT_EQ(ColourFromMix(colour, c.mix, brush), c.result);
        EXPECT_EQ(colour.IsSet(), c.isSet);
        if (c.isSet) {
            EXPECT_EQ(colour.GetColour().GetColour().GetColorRef(), c.colour);
            EXPECT_EQ(colour.GetColour().GetAlpha(), c.alpha);
        }
        winplat::engine::DeleteBrushObj(brush);
    }
    // No brush: nothing to paint, and no reason to fall back.
    OptionalColour none;
    // A null brush returns true with no colour: nothing is painted, and the caller does not fall
    // back.
    EXPECT_TRUE(ColourFromMix(none, R2_XORPEN, nullptr));
    EXPECT_EQ(none.IsSet(), 0);
}

TEST_F(DrawingConversion, OnlyWindingModeIsAWindingFill)
{
    EXPECT_TRUE(IsWindingFill(FP_WINDINGMODE));
    EXPECT_FALSE(IsWindingFill(FP_ALTERNATEMODE));
    EXPECT_FALSE(IsWindingFill(0));
}

// --- LineAttrsToPen and the width -------------------------------------------

struct PenCase {
    const char* name;
    ULONG endCap;
    ULONG join;
    int32_t cap, dashCap, lineJoin;
};

TEST_F(DrawingConversion, LineAttrsToPenTakesCapsFromTheEndCapAndTheJoinFromTheJoin)
{
    // Only a round end cap gives a round dash cap; square, butt and the unknown cap 7 give flat
    // dashes, and cap 7 also gives a flat start and end.
    const PenCase cases[] = {
        {"round, round", ENDCAP_ROUND, JOIN_ROUND, LineStyle::kCapRound, LineStyle::kDashCapRound,
         LineStyle::kJoinRound},
        {"square, round", ENDCAP_SQUARE, JOIN_ROUND, LineStyle::kCapSquare, LineStyle::kDashCapFlat,
         LineStyle::kJoinRound},
        {"butt, bevel", ENDCAP_BUTT, JOIN_BEVEL, LineStyle::kCapFlat, LineStyle::kDashCapFlat,
         LineStyle::kJoinBevel},
        {"round, miter", ENDCAP_ROUND, JOIN_MITER, LineStyle::kCapRound, LineStyle::kDashCapRound,
         LineStyle::kJoinMiter},
        {"unknown cap", 7, JOIN_MITER, LineStyle::kCapFlat, LineStyle::kDashCapFlat, LineStyle::kJoinMiter},
    };
    for (const PenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Width 8 and miter limit 3.5; the limit must come through unchanged and the line must
        // stay solid.
        LINEATTRS la = winplat::engine::GeometricLineAttrs(8.0f, c.join, c.endCap, 3.5f);
        LineStyle style;
        LineAttrsToPen(style, &la);
        EXPECT_EQ(style.GetStartCap(), c.cap);
        EXPECT_EQ(style.GetEndCap(), c.cap);
        EXPECT_EQ(style.GetDashCap(), c.dashCap);
        EXPECT_EQ(style.GetLineJoin(), c.lineJoin);
        EXPECT_FLOAT_EQ(style.GetMiterLimit(), 3.5f);
        EXPECT_EQ(style.GetDashStyle(), LineStyle::kDashSolid);
    }
}

struct StyleCase {
    const char* name;
    bool geometric;
    float width;
    std::vector<float> entries;
    bool startGap;
    int32_t dashStyle;
    float offset;
    std::vector<float> dashes;  // multiples of the width
};

TEST_F(DrawingConversion, LineAttrsToPenMakesDashesMultiplesOfTheWidth)
{
    // "Start gap over the width" traced: 8, 12, 4, 16 over width 4 are 2, 3, 1, 4; since the style
    // starts with a gap, the array is rotated to start at the dash (3, 1, 4, 2) and the offset is
    // the total 10 minus that gap 2, giving 8; an odd count is doubled first, and a single entry
    // gives a solid line.
    const StyleCase cases[] = {
        // Gap 4, dash 2, gap 2, dash 4, gap 2, dash 2: from the dash on,
        // and the line starts at the gap of 4.
        {"start gap, an odd count", true, 1, {4, 2, 2}, true, LineStyle::kDashCustom, 12, {2, 2, 4, 2, 2, 4}},
        {"geometric lengths over the width", true, 8, {32, 16}, false, LineStyle::kDashCustom, 0, {4, 2}},
        {"start gap over the width", true, 4, {8, 12, 4, 16}, true, LineStyle::kDashCustom, 8, {3, 1, 4, 2}},
        {"start gap of a cosmetic line", false, 1, {2, 6}, true, LineStyle::kDashCustom, 6, {6, 2}},
        {"cosmetic entries are LONGs", false, 1, {3, 1}, false, LineStyle::kDashCustom, 0, {3, 1}},
        {"one entry is ignored", true, 2, {6}, false, LineStyle::kDashSolid, 0, {}},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FLOAT_LONG> entries(c.entries.size());
        // Geometric entries are floats and cosmetic ones LONGs, so each case fills the matching
        // member of the FLOAT_LONG union.
        for (size_t i = 0; i < entries.size(); ++i) {
            if (c.geometric)
                entries[i].e = c.entries[i];
            else
                entries[i].l = static_cast<LONG>(c.entries[i]);
        }
        // Cosmetic attributes take no width argument, so those cases keep their width of 1.
        LINEATTRS la = c.geometric ? winplat::engine::GeometricLineAttrs(c.width, JOIN_MITER, ENDCAP_BUTT, 10)
                                   : winplat::engine::CosmeticLineAttrs();
        winplat::engine::SetLineStyle(&la, entries.data(), static_cast<ULONG>(entries.size()), c.startGap);
        LineStyle style;
        LineAttrsToPen(style, &la);
        EXPECT_EQ(style.GetDashStyle(), c.dashStyle);
        EXPECT_FLOAT_EQ(style.GetDashOffset(), c.offset);
        const LArray<float>& dashes = style.GetDashArray();
        ASSERT_EQ(dashes.GetCount(), c.dashes.size());
        for (size_t i = 0; i < c.dashes.size(); ++i)
            EXPECT_FLOAT_EQ(*dashes.GetAt(i), c.dashes[i]) << "entry " << i;
    }
}

// Regression: geometric widths came out in device units (four times too
// thick) and a cosmetic width, a LONG, was read as a float.
TEST_F(DrawingConversion, LineWidthsAreInPoints)
{
    // Ten device units at a quarter point each are 2.5 points; the cosmetic width of 1 unit is
    // 0.25 and of 2 units 0.5, and null attributes give 0.25 like a one-unit line.
    LINEATTRS geometric = winplat::engine::GeometricLineAttrs(10.0f, JOIN_MITER, ENDCAP_BUTT, 10);
    EXPECT_FLOAT_EQ(LineWidthInPoints(&geometric), 2.5f);
    LINEATTRS cosmetic = winplat::engine::CosmeticLineAttrs();
    EXPECT_FLOAT_EQ(LineWidthInPoints(&cosmetic), 0.25f);
    cosmetic.elWidth.l = 2;
    EXPECT_FLOAT_EQ(LineWidthInPoints(&cosmetic), 0.5f);
    EXPECT_FLOAT_EQ(LineWidthInPoints(nullptr), 0.25f);
}

// --- PathObjToGraphicsPath --------------------------------------------------

// A closed triangle, then an open figure of a curve and a line; device
// units chosen so that the points come out whole.
PathBuilder TwoSubpaths()
{
    PathBuilder path;
    path.MoveTo(Fix(0, 0));
    path.LineTo(Fix(40, 0));
    path.LineTo(Fix(40, 40));
    path.CloseFigure();
    path.MoveTo(Fix(80, 0));
    path.BezierTo(Fix(80, 40), Fix(120, 40), Fix(120, 0));
    path.LineTo(Fix(160, 0));
    path.LineTo(Fix(160, 8));
    return path;
}

TEST_F(DrawingConversion, PathObjToGraphicsPathKeepsEveryBatchWhateverTheirSize)
{
    // Device units are divided by 4: 40 becomes 10; 129 is a line that closes the triangle, and
    // the open second figure has no closing flag.
    const std::string expected =
        "0(0,0) 1(10,0) 129(10,10) 0(20,0) 3(20,10) 3(30,10) 3(30,0) 1(40,0) 1(40,2)";
    // Limit 0 is the value TearDown restores; limits 1 to 3 split the nine points across several
    // batches, and the result must be the same for every limit.
    for (ULONG limit : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << "batches of " << limit);
        winplat::test::SetEngineBatchLimit(limit);
        PATHOBJ* ppo = TwoSubpaths().Create();
        ASSERT_NE(ppo, nullptr);
        LGraphicsPath path;
        EXPECT_TRUE(PathObjToGraphicsPath(path, ppo, 0, 0));
        EXPECT_EQ(Dump(path), expected);
        winplat::engine::DeletePathObj(ppo);
    }
}

TEST_F(DrawingConversion, PathObjToGraphicsPathAddsTheOffsetsInDeviceUnits)
{
    // The second band of a page (top 400) and a glyph origin 20 units in.
    winplat::test::SetEngineBatchLimit(2);
    PathBuilder builder;
    builder.MoveTo(Fix(0, 0));
    builder.BezierTo(Fix(0, 40), Fix(40, 40), Fix(40, 0));
    builder.BezierTo(Fix(40, -40), Fix(80, -40), Fix(80, 0));
    builder.CloseFigure();
    PATHOBJ* ppo = builder.Create();
    ASSERT_NE(ppo, nullptr);
    LGraphicsPath path;
    // Offsets are added in device units before dividing by 4: control point (0, 40) plus (20, 400)
    // is (20, 440), which is (5, 110) points; 131 is the closing curve point.
    EXPECT_TRUE(PathObjToGraphicsPath(path, ppo, 20, 400));
    EXPECT_EQ(Dump(path), "0(5,100) 3(5,110) 3(15,110) 3(15,100) 3(15,90) 3(25,90) 131(25,100)");
    winplat::engine::DeletePathObj(ppo);
}

TEST_F(DrawingConversion, PathObjToGraphicsPathReadsWholeUnitsAndEllipses)
{
    PathBuilder square;
    square.MoveTo(Fix(4, 8));
    square.LineTo(Fix(44, 8));
    square.LineTo(Fix(44, 48));
    square.CloseFigure();

    // Whole device units are not divided by 16.
    PATHOBJ* whole = square.Create(PO_ALL_INTEGERS);
    ASSERT_NE(whole, nullptr);
    LGraphicsPath wholePath;
    EXPECT_TRUE(PathObjToGraphicsPath(wholePath, whole, 0, 4));
    EXPECT_EQ(Dump(wholePath), "0(1,3) 1(11,3) 129(11,13)");
    winplat::engine::DeletePathObj(whole);

    // An ellipse is one ellipse in its bounds, whatever its points.
    PATHOBJ* ellipse = square.Create(PO_ELLIPSE);
    ASSERT_NE(ellipse, nullptr);
    LGraphicsPath ellipsePath;
    // With the ellipse flag the converter adds a single ellipse over the path's bounds instead of
    // its points, so it is compared against one built directly.
    EXPECT_TRUE(PathObjToGraphicsPath(ellipsePath, ellipse, 0, 4));
    LGraphicsPath expected;
    expected.AddEllipse(6, 8, 5, 5);  // bounds (1, 3) to (11, 13) points
    EXPECT_EQ(Dump(ellipsePath), Dump(expected));
    winplat::engine::DeletePathObj(ellipse);
}

// --- PathObjToPdfPathFixed26 ------------------------------------------------

// A content piece's path operators as "op x y ..." words, the numbers as
// written; strokes ("S") left out.
std::vector<std::string> PathOperators(const std::string& piece)
{
    std::vector<std::string> operators;
    std::istringstream words(piece);
    std::string word, operands;
    while (words >> word) {
        // A word made only of digits, minus signs and points counts as an operand, gathered for
        // the next operator.
        const bool number = word.find_first_not_of("-0123456789.") == std::string::npos;
        if (number) {
            operands += " " + word;
            continue;
        }
        // A stroke is dropped with its operands, which are cleared either way; an "h" is kept with
        // no operands.
        if (word != "S")
            operators.push_back(word + operands);
        operands.clear();
    }
    return operators;
}

// The same engine paths written straight into the document and through a
// graphics path give the same moves, lines and curves at the same points;
// the direct writer closes only where the last batch closes, with a line
// back to the path's first point, where the graphics path closes each
// figure ("h").
TEST_F(DrawingConversion, PathObjToPdfPathFixed26WritesWhatTheGraphicsPathHolds)
{
    PathBuilder triangle;
    triangle.MoveTo(Fix(0, 0));
    triangle.LineTo(Fix(40, 0));
    triangle.LineTo(Fix(40, 40));
    triangle.CloseFigure();
    PathBuilder curves;
    curves.MoveTo(Fix(0, 0));
    curves.BezierTo(Fix(0, 40), Fix(40, 40), Fix(40, 0));
    curves.BezierTo(Fix(40, -40), Fix(80, -40), Fix(80, 0));
    curves.CloseFigure();
    PathBuilder open;
    open.MoveTo(Fix(8, 4));
    open.LineTo(Fix(12, 4));
    open.BezierTo(Fix(16, 8), Fix(20, 8), Fix(24, 4));
    const struct {
        const char* name;
        PathBuilder path;
        // The direct writer is given a quarter of each offset in points: 20 and 400 units become 5
        // and 100.
        int offsetX, offsetY;  // device units; a quarter of them in points for the direct writer
        // The line back to the path's first point with y flipped on the 792-point page: (0, 0)
        // gives "l 0 792", and (5, 100) in the second band gives "l 5 692".
        const char* closingLine;  // the direct writer's last operator, or null
        size_t closes;            // the graphics path's "h"
    } cases[] = {
        {"a closed triangle", triangle, 0, 0, "l 0.000000 792.000000", 1},
        {"two subpaths, the first closed", TwoSubpaths(), 0, 0, nullptr, 1},
        {"closed curves in the second band", curves, 20, 400, "l 5.000000 692.000000", 1},
        {"an open line and curve", open, 0, 0, nullptr, 0},
    };

    struct Leftovers {
        // Runs even when an ASSERT leaves the test early: resets the batch limit, ends the
        // document and removes the file, its folder and the settings key.
        ~Leftovers()
        {
            winplat::test::SetEngineBatchLimit(0);
            OemJob::FinishDocument();
            DeleteFileW(u"C:\\PathDirect\\direct.pdf");
            RemoveDirectoryW(u"C:\\PathDirect");
            SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Wendrak Software");
        }
    } leftovers;
    vtest::MakeFolders(u"C:\\PathDirect");
    vtest::PutSetting(u"FileName", u"C:\\PathDirect\\direct.pdf");
    OemJob::StartJob(u"direct");
    OemJob::CreateDocument();
    PdfDriverWriter* document = OemJob::GetDocument();
    ASSERT_NE(document, nullptr);
    // Page height 792, which every y is flipped against.
    document->SetPageHeight(792);
    OemJob::BeginPdfPage(*document);
    const ULONG limits[] = {0, 1, 2, 3};
    for (const auto& c : cases) {
        for (ULONG limit : limits) {
            winplat::test::SetEngineBatchLimit(limit);
            PATHOBJ* ppo = c.path.Create();
            ASSERT_NE(ppo, nullptr);
            PathObjToPdfPathFixed26(ppo, c.offsetX / 4, c.offsetY / 4);
            // Flushed after each write so that every case and limit leaves two pieces, the direct
            // one then the graphics one, in this order.
            document->FlushPath(false);
            LGraphicsPath path;
            EXPECT_TRUE(PathObjToGraphicsPath(path, ppo, c.offsetX, c.offsetY));
            // The direct write was flushed, so a new path is begun before the graphics path is
            // appended.
            document->BeginPathIfNeeded();
            document->AppendPath(path);
            document->FlushPath(false);
            winplat::engine::DeletePathObj(ppo);
        }
    }
    winplat::test::SetEngineBatchLimit(0);
    document->EndPage();
    ASSERT_TRUE(OemJob::FinishDocument());
    // Without a document nothing is written (and nothing fails).
    PATHOBJ* late = triangle.Create();
    // After FinishDocument there is no document, so this call must write nothing and not fail.
    PathObjToPdfPathFixed26(late, 0, 0);
    winplat::engine::DeletePathObj(late);

    const std::string file = std::string(std::getenv("WINPLAT_ROOT")) + "/drive_c/PathDirect/direct.pdf";
    pdftest::ExpectQpdfClean(file);
    const std::vector<std::string> pieces = pdftest::PageContentPieces(pdftest::ReadHostFile(file));
    // Four cases times four limits times two pieces: 32.
    ASSERT_EQ(pieces.size(), std::size(cases) * std::size(limits) * 2);
    size_t at = 0;
    for (const auto& c : cases) {
        for (ULONG limit : limits) {
            SCOPED_TRACE(testing::Message() << c.name << ", batches of " << limit);
            // Pieces are read in the pairs the loop above wrote them in.
            std::vector<std::string> direct = PathOperators(pieces[at++]);
            std::vector<std::string> graphics = PathOperators(pieces[at++]);
            ASSERT_FALSE(direct.empty());
            EXPECT_EQ(direct.front().substr(0, 2), "m ");
            // The direct writer's closing line is removed so both lists can be compared point for
            // point.
            if (c.closingLine) {
                EXPECT_EQ(direct.back(), c.closingLine);
                direct.pop_back();
            }
            const size_t closes = static_cast<size_t>(std::count(graphics.begin(), graphics.end(), "h"));
            EXPECT_EQ(closes, c.closes);
            // With the graphics path's "h" operators counted and removed, what is left must match
            // the direct writer's operators.
            graphics.erase(std::remove(graphics.begin(), graphics.end(), "h"), graphics.end());
            EXPECT_EQ(direct, graphics);
        }
    }
}

// --- ClipObjToGraphicsPath --------------------------------------------------

TEST_F(DrawingConversion, ClipObjToGraphicsPathTakesEveryRectangle)
{
    // Three rectangles; each becomes its own closed four-corner figure, with the band top 400
    // turning (0, 0, 40, 8) into (0, 100) to (10, 102) points.
    const RECTL rects[] = {{0, 0, 40, 8}, {0, 8, 8, 40}, {32, 8, 40, 40}};
    CLIPOBJ* pco = winplat::engine::CreateRegionClip(rects, 3);
    ASSERT_NE(pco, nullptr);
    LGraphicsPath path;
    EXPECT_TRUE(ClipObjToGraphicsPath(path, pco, 0, 400));
    EXPECT_EQ(Dump(path),
              "0(0,100) 1(10,100) 1(10,102) 129(0,102) "
              "0(0,102) 1(2,102) 1(2,110) 129(0,110) "
              "0(8,102) 1(10,102) 1(10,110) 129(8,110)");
    winplat::engine::DeleteClipObj(pco);
}

TEST_F(DrawingConversion, ClipObjToGraphicsPathTakesAPathAndFreesIt)
{
    // Batches of one point force the converter to read the clip's path in many steps.
    winplat::test::SetEngineBatchLimit(1);
    CLIPOBJ* pco = winplat::engine::CreatePathClip(TwoSubpaths());
    ASSERT_NE(pco, nullptr);
    // Live paths counted before the call; the same count afterwards shows the path the converter
    // took from the clip was freed.
    const size_t paths = CountLiveEngineObjects(EngineObjectKind::Path);
    LGraphicsPath path;
    EXPECT_TRUE(ClipObjToGraphicsPath(path, pco, 0, 0));
    EXPECT_EQ(Dump(path), "0(0,0) 1(10,0) 129(10,10) 0(20,0) 3(20,10) 3(30,10) 3(30,0) 1(40,0) 1(40,2)");
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Path), paths);

    // A path that cannot be had adds nothing and says so.
    winplat::test::FailEngineCreation(true);
    LGraphicsPath failed;
    EXPECT_FALSE(ClipObjToGraphicsPath(failed, pco, 0, 0));
    EXPECT_EQ(Dump(failed), "");
    // Switched back before the clip is deleted so later engine calls succeed.
    winplat::test::FailEngineCreation(false);
    winplat::engine::DeleteClipObj(pco);
}

}  // namespace
