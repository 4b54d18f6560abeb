// What the path hooks record on a vector PDF page: the content pieces of
// each drawing in order (clip, paint, restore), read back decompressed by
// qpdf from a real file that qpdf also checks.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "imaging/LGdiplusSession.h"
#include "pdf/PdfWriter.h"
#include "tests/pdf/pdf_support.h"
#include "tests/render_plugin/content_pieces.h"
#include "render_plugin/OemPathRecording.h"
#include "tests/render_plugin/drawing_units.h"
#include "winplat/engine.h"
#include "winplat/engine_build.h"
#include "winplat/testing.h"

namespace {

using vtest::ContentPieces;
using vtest::KindOf;
using winplat::engine::PathBuilder;

using vtest::Fix;

// The engine objects of one drawing, freed together.
struct Objects {
    // Each vector holds the engine objects that the factory methods below made for one case. The
    // destructor frees all three kinds, so a case that returns early leaves none behind.
    std::vector<PATHOBJ*> paths;
    std::vector<CLIPOBJ*> clips;
    std::vector<BRUSHOBJ*> brushes;
    ~Objects()
    {
        for (PATHOBJ* p : paths)
            winplat::engine::DeletePathObj(p);
        for (CLIPOBJ* c : clips)
            winplat::engine::DeleteClipObj(c);
        for (BRUSHOBJ* b : brushes)
            winplat::engine::DeleteBrushObj(b);
    }
    // A 360-unit square from (40, 40) to (400, 400) in drawing units. At a quarter point per unit,
    // its first corner is 10 points in, which is why the cases expect "10.000000 ... m".
    PATHOBJ* Square()
    {
        PathBuilder path;
        path.MoveTo(Fix(40, 40));
        path.LineTo(Fix(400, 40));
        path.LineTo(Fix(400, 400));
        path.LineTo(Fix(40, 400));
        path.CloseFigure();
        // The built path is kept in paths so the destructor frees it, and the pointer answered
        // stays valid until then.
        paths.push_back(path.Create());
        return paths.back();
    }
    // An opacity of 255 is opaque. The translucent case passes 128 and expects a "gs" piece for
    // it.
    BRUSHOBJ* Brush(COLORREF colour, BYTE opacity = 255)
    {
        brushes.push_back(winplat::engine::CreateSolidBrushObj(colour, PAL_BGR, opacity));
        return brushes.back();
    }
    // A clip over the whole 800 x 800 unit area. Under it, the cases expect no clip piece of their
    // own.
    CLIPOBJ* Trivial()
    {
        clips.push_back(winplat::engine::CreateTrivialClip(RECTL{0, 0, 800, 800}));
        return clips.back();
    }
    // Two rectangles forming an L: a 100-unit strip across the top and a 200-unit column down the
    // left. The cases using it expect a clip piece wrapped in "q" ... "Q".
    CLIPOBJ* Rects()
    {
        const RECTL rects[] = {{0, 0, 800, 100}, {0, 100, 200, 800}};
        clips.push_back(winplat::engine::CreateRegionClip(rects, 2));
        return clips.back();
    }
    // A right triangle with 300-unit legs, a clip only a path can describe. The cases expect its
    // outline followed by "W n".
    CLIPOBJ* Path()
    {
        PathBuilder path;
        path.MoveTo(Fix(0, 0));
        path.LineTo(Fix(300, 0));
        path.LineTo(Fix(0, 300));
        path.CloseFigure();
        clips.push_back(winplat::engine::CreatePathClip(path));
        return clips.back();
    }
};

// One row of the table. name also becomes the test name, and recorded is what the record callback
// must answer. kinds lists the piece kinds in file order.
struct RecordCase {
    const char* name;
    // Records one drawing; answers what the recorder answered.
    std::function<bool(PdfDocument&, Objects&)> record;
    bool recorded;
    std::vector<std::string> kinds;
    std::vector<std::string> mustHold;  // texts the pieces hold, in order
};

// A geometric pen 10 units wide, which the stroke cases expect as "2.500000 w" (10 units at a
// quarter point each). endCap defaults to butt, and ENDCAP_ROUND shows up as "1 J".
LINEATTRS Thick(ULONG endCap = ENDCAP_BUTT)
{
    return winplat::engine::GeometricLineAttrs(10.0f, JOIN_MITER, endCap, 10.0f);
}

// The band offset moves y down the page. The square's top edge at 40 units is 781 in band 0, and
// in band 400 it is 681, 100 points lower.
const RecordCase kCases[] = {
    {"fill, trivial clip, winding",
     [](PdfDocument& d, Objects& o) {
         return OemRecordFillPath(d, 0, o.Square(), o.Trivial(), o.Brush(RGB(255, 0, 0)), R2_COPYPEN,
                                  FP_WINDINGMODE);
     },
     true,
     {"fill"},
     {"1.000000 0.000000 0.000000 rg", "10.000000 781.000000 m", "f Q"}},
    {"fill, alternate",
     [](PdfDocument& d, Objects& o) {
         return OemRecordFillPath(d, 0, o.Square(), o.Trivial(), o.Brush(RGB(0, 0, 255)), R2_COPYPEN,
                                  FP_ALTERNATEMODE);
     },
     true,
     {"fill"},
     {"f*"}},
    {"fill in the second band, clipped to rectangles",
     [](PdfDocument& d, Objects& o) {
         return OemRecordFillPath(d, 400, o.Square(), o.Rects(), o.Brush(RGB(255, 0, 0)), R2_COPYPEN,
                                  FP_WINDINGMODE);
     },
     true,
     {"q", "clip", "fill", "Q"},
     {"0.000000 666.000000 m 50.000000 666.000000 l", "W n", "10.000000 681.000000 m"}},
    {"fill clipped to a path",
     [](PdfDocument& d, Objects& o) {
         return OemRecordFillPath(d, 0, o.Square(), o.Path(), o.Brush(RGB(255, 0, 0)), R2_COPYPEN,
                                  FP_WINDINGMODE);
     },
     true,
     {"q", "clip", "fill", "Q"},
     {"75.000000 791.000000 l", "W n"}},
    {"translucent fill",
     [](PdfDocument& d, Objects& o) {
         return OemRecordFillPath(d, 0, o.Square(), nullptr, o.Brush(RGB(0, 128, 0), 128), R2_COPYPEN,
                                  FP_WINDINGMODE);
     },
     true,
     {"fill"},
     {"gs"}},
    {"stroke with the inverted pen, width in points",
     [](PdfDocument& d, Objects& o) {
         // R2_NOTCOPYPEN inverts the brush's green (0, 255, 0), so the expected stroke colour is
         // magenta, "1 0 1 RG".
         LINEATTRS la = Thick();
         return OemRecordStrokePath(d, 0, o.Square(), o.Trivial(), o.Brush(RGB(0, 255, 0)), &la, R2_NOTCOPYPEN);
     },
     true,
     {"stroke"},
     {"2.500000 w", "1.000000 0.000000 1.000000 RG", "10.000000 781.000000 m"}},
    {"a cosmetic stroke through the middles of the pixels it lights",
     [](PdfDocument& d, Objects& o) {
         // A cosmetic pen is one unit wide (0.25 w), and its points move half a unit, 1/8 point,
         // right and down. So x of 40 units becomes 10.125 and y of 681 becomes 680.875.
         LINEATTRS la = winplat::engine::CosmeticLineAttrs();
         return OemRecordStrokePath(d, 400, o.Square(), o.Trivial(), o.Brush(RGB(0, 0, 0)), &la, R2_COPYPEN);
     },
     true,
     {"stroke"},
     {"0.250000 w", "10.125000 680.875000 m", "100.125000 680.875000 l"}},
    {"stroke and fill with a cosmetic pen: the fill on the units, the outline moved",
     [](PdfDocument& d, Objects& o) {
         LINEATTRS la = winplat::engine::CosmeticLineAttrs();
         // The fill keeps the square on the units (10, 781). The outline is shifted by the same
         // 1/8 point as a lone cosmetic stroke (10.125, 780.875).
         return OemRecordStrokeAndFillPath(d, 0, o.Square(), o.Trivial(), o.Brush(RGB(0, 0, 255)), &la,
                                           o.Brush(RGB(255, 255, 0)), R2_COPYPEN, FP_ALTERNATEMODE);
     },
     true,
     {"fill", "stroke"},
     {"10.000000 781.000000 m", "f*", "0.250000 w", "10.125000 780.875000 m", "S"}},
    {"a clip the engine cannot give is not recorded unclipped",
     [](PdfDocument& d, Objects& o) {
         // Every object is made before creation failures are switched on, so only what the
         // recorder itself creates for the path clip fails.
         CLIPOBJ* clip = o.Path();
         PATHOBJ* square = o.Square();
         BRUSHOBJ* red = o.Brush(RGB(255, 0, 0));
         winplat::test::FailEngineCreation(true);
         const bool recorded = OemRecordFillPath(d, 0, square, clip, red, R2_COPYPEN, FP_WINDINGMODE);
         // Creation is switched back on before returning, so the Objects destructor and later
         // cases work normally.
         winplat::test::FailEngineCreation(false);
         return recorded;
     },
     false,
     {},
     {}},
    {"stroke with an exclusive or is not recorded",
     [](PdfDocument& d, Objects& o) {
         LINEATTRS la = Thick();
         // R2_XORPEN must be refused: the recorder answers false and writes no piece at all.
         return OemRecordStrokePath(d, 0, o.Square(), o.Trivial(), o.Brush(RGB(0, 255, 0)), &la, R2_XORPEN);
     },
     false,
     {},
     {}},
    {"stroke and fill: the fill first, the stroke over it",
     [](PdfDocument& d, Objects& o) {
         LINEATTRS la = Thick(ENDCAP_ROUND);
         // The fill colour (yellow, "rg") must come before the stroke's width, cap and colour
         // (blue, "RG"), all inside the clip's q ... Q.
         return OemRecordStrokeAndFillPath(d, 0, o.Square(), o.Path(), o.Brush(RGB(0, 0, 255)), &la,
                                           o.Brush(RGB(255, 255, 0)), R2_COPYPEN, FP_ALTERNATEMODE);
     },
     true,
     {"q", "clip", "fill", "stroke", "Q"},
     {"1.000000 1.000000 0.000000 rg", "2.500000 w 1 J 0 j", "0.000000 0.000000 1.000000 RG"}},
    {"line in its own brush",
     [](PdfDocument& d, Objects& o) {
         // A line from (0, 0) to (400, 0) in band 800, which is 200 points down, so y is 591 less
         // the cosmetic 1/8 point, 590.875. x at 400 units is 100 points, so it becomes 100.125.
         return OemRecordLine(d, 800, o.Rects(), o.Brush(RGB(0, 0, 255)), 0, 0, 400, 0, R2_COPYPEN);
     },
     true,
     {"q", "clip", "stroke", "Q"},
     // Through the middles of the pixels it lights: half a unit (1/8 point)
     // right of and below the units.
     {"0.250000 w", "0.000000 0.000000 1.000000 RG", "0.125000 590.875000 m", "100.125000 590.875000 l"}},
};

// gtest prints a parameter through this, so failures show the case name rather than raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class PathRecording : public testing::TestWithParam<RecordCase>
{
};

TEST_P(PathRecording, WritesItsPiecesInOrder)
{
    const RecordCase& c = GetParam();
    // GDI+ runs for the document's life, as PdfDriverWriter has it.
    LGdiplusSession gdiplus;
    // The writer must be compressing (checked below), and ContentPieces reads the streams back
    // decompressed.
    pdftest::RegisterHostZlib();
    pdftest::OutputFile out = pdftest::MakeOutputFile("recorded.pdf");
    bool recorded = false;
    {
        // The writer lives in this inner block, so the file is checked and read only after the
        // writer is gone.
        PdfWriter document(reinterpret_cast<const WCHAR*>(out.windowsPath.c_str()), 1);
        document.BeginPage();
        // Declared after the writer, Objects is destroyed before it, once EndPage has run.
        Objects objects;
        recorded = c.record(document, objects);
        document.EndPage();
        EXPECT_TRUE(document.IsCompressing());
    }
    EXPECT_EQ(recorded, c.recorded);
    // qpdf must accept the file even in the cases that record nothing.
    pdftest::ExpectQpdfClean(out.hostPath);
    std::vector<std::string> pieces = ContentPieces(out.hostPath);
    std::vector<std::string> kinds;
    std::string all;
    for (const std::string& piece : pieces) {
        // kinds gives the order of the pieces. all is their joined text, printed on failure and
        // searched below.
        kinds.push_back(KindOf(piece));
        all += piece;
    }
    EXPECT_EQ(kinds, c.kinds) << all;
    size_t at = 0;
    // Each search starts where the previous text was found, so the texts must appear in the given
    // order. A text not found leaves at unchanged, so the remaining texts are still checked.
    for (const std::string& text : c.mustHold) {
        size_t found = all.find(text, at);
        EXPECT_NE(found, std::string::npos) << "no \"" << text << "\" in order in\n" << all;
        if (found != std::string::npos)
            at = found;
    }
}

INSTANTIATE_TEST_SUITE_P(Hooks, PathRecording, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
