// Outline text: characters drawn as the filled outlines GDI gives in the
// outline face. Scripted outline records to the exact content they draw,
// the advances measured against the pen, damaged records and failed calls,
// the "cm" writer, and real outlines of DejaVu Sans (the outline face's
// font here) read back by qpdf, mutool and pdftoppm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "a4_format.h"
#include "occurrences.h"
#include "tests/foundation/forced_memory.h"
#include "pdf/PdfGlyphOutline.h"
#include "pdf/PdfWriter.h"
#include "winplat/gdi_font.h"
#include "winplat/testing.h"
#include "pdf_support.h"
#include "tt_font_source.h"

namespace {

using winplat::test::GlyphOutlineScript;

// 595 x 842 points at 72 dpi.
using pdftest::kA4Points;

// Outline records as GetGlyphOutlineW writes them, in pixels of the
// outline font (three times the points).
class Records
{
public:
    Records() = default;
    // Bytes made already; SetCb then changes their first contour.
    explicit Records(std::vector<BYTE> made) : bytes(std::move(made)) {}
    // A contour starting at (x, y); its cb is filled in by End.
    Records& Contour(double x, double y)
    {
        start_ = bytes.size();
        Dword(0);
        Dword(TT_POLYGON_TYPE);
        Fixed(x);
        Fixed(y);
        return *this;
    }
    Records& Curve(WORD type, std::vector<std::pair<double, double>> points)
    {
        Word(type);
        Word(static_cast<WORD>(points.size()));
        for (const auto& p : points) {
            Fixed(p.first);
            Fixed(p.second);
        }
        return *this;
    }
    Records& End()
    {
        PutDword(start_, static_cast<DWORD>(bytes.size() - start_));
        return *this;
    }
    // The open contour's cb set to any value.
    Records& SetCb(DWORD cb)
    {
        PutDword(start_, cb);
        return *this;
    }
    void Word(WORD v)
    {
        bytes.push_back(static_cast<BYTE>(v));
        bytes.push_back(static_cast<BYTE>(v >> 8));
    }
    void Dword(DWORD v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
    }

    std::vector<BYTE> bytes;

private:
    void Fixed(double v) { Dword(static_cast<DWORD>(static_cast<int32_t>(std::lround(v * 65536)))); }
    void PutDword(size_t at, DWORD v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<BYTE>(v >> (8 * i));
    }
    size_t start_ = 0;
};

// A 10-point square of lines from the origin: 30 pixels at three times.
std::vector<BYTE> SquareRecords()
{
    return Records().Contour(0, 0).Curve(TT_PRIM_LINE, {{30, 0}, {30, 30}, {0, 30}}).End().bytes;
}

GlyphOutlineScript Script(std::vector<BYTE> records, SHORT advanceX, SHORT advanceY = 0)
{
    GlyphOutlineScript script;
    script.records = std::move(records);
    script.metrics.gmCellIncX = advanceX;
    script.metrics.gmCellIncY = advanceY;
    return script;
}

std::string F(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}

// What SquareRecords draws with the pen at (x, y).
std::string SquareAt(double x, double y)
{
    return F(x) + " " + F(y) + " m\r\n" + F(x + 10) + " " + F(y) + " l\r\n" + F(x + 10) + " " + F(y + 10) +
           " l\r\n" + F(x) + " " + F(y + 10) + " l\r\n" + F(x) + " " + F(y) + " l\r\n";
}

const char* const kBlackFill = "0.000000 0.000000 0.000000 rg\r\n";

// A document with one page open; the scripts are the test's.
struct OutlineFile {
    pdftest::OutputFile out = pdftest::MakeOutputFile("outline.pdf");
    PdfWriter document{out.windowsPath.c_str(), kA4Points};
    OutlineFile() { document.BeginPage(); }
    ~OutlineFile() { winplat::test::ClearGlyphOutlineScripts(); }
    std::vector<std::string> Pieces()
    {
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
        return pdftest::PageContentPieces(pdftest::ReadHostFile(out.hostPath));
    }
};

TEST(OutlineText, TransformMatrixWriter)
{
    LMatrix4 m;
    m.Set(0, 0, 0.5);
    m.Set(0, 1, 0.25);
    m.Set(1, 0, -0.25);
    m.Set(1, 1, 2);
    m.Set(3, 0, 100);
    m.Set(3, 1, -7.5);
    // Row 2 and column 2 are not written.
    m.Set(2, 2, 9);
    m.Set(0, 2, 9);
    LStringA out;
    out.Append("x ");
    PdfDocument::AppendTransformMatrix(out, m);
    EXPECT_STREQ(out.GetText(), "x 0.500000 0.250000 -0.250000 2.000000 100.000000 -7.500000 cm\r\n");
}

// Each row: the records of character 'A' and exactly what they draw with
// the pen at (10, 20), between the piece's "q" and its "f".
struct RecordCase {
    const char* name;
    std::vector<BYTE> records;
    std::string drawn;
};

TEST(OutlineText, RecordsToExactContent)
{
    const std::vector<RecordCase> cases = {
        {"one contour of three lines: m, three l, the closing l", SquareRecords(), SquareAt(10, 20)},
        {"a quadratic spline A B C: two quadratics through the midpoint of A and B",
         Records().Contour(0, 0).Curve(TT_PRIM_QSPLINE, {{0, 30}, {30, 30}, {30, 0}}).End().bytes,
         "10.000000 20.000000 m\r\n"
         "10.000000 26.666667 11.666667 30.000000 15.000000 30.000000 c\r\n"
         "18.333333 30.000000 20.000000 26.666667 20.000000 20.000000 c\r\n"
         "10.000000 20.000000 l\r\n"},
        {"a cubic spline of two curves: three points each",
         Records()
             .Contour(0, 0)
             .Curve(TT_PRIM_CSPLINE, {{0, 3}, {3, 6}, {6, 6}, {9, 6}, {12, 3}, {12, 0}})
             .End()
             .bytes,
         "10.000000 20.000000 m\r\n"
         "10.000000 21.000000 11.000000 22.000000 12.000000 22.000000 c\r\n"
         "13.000000 22.000000 14.000000 21.000000 14.000000 20.000000 c\r\n"
         "10.000000 20.000000 l\r\n"},
        {"a cubic spline one point short ends at the contour's start",
         Records().Contour(3, 0).Curve(TT_PRIM_CSPLINE, {{3, 3}, {6, 3}}).End().bytes,
         "11.000000 20.000000 m\r\n"
         "11.000000 21.000000 12.000000 21.000000 11.000000 20.000000 c\r\n"
         "11.000000 20.000000 l\r\n"},
        {"two contours, lines after a spline in one contour",
         Records()
             .Contour(0, 0)
             .Curve(TT_PRIM_QSPLINE, {{0, 3}, {3, 3}})
             .Curve(TT_PRIM_LINE, {{3, 0}})
             .End()
             .Contour(6, 6)
             .Curve(TT_PRIM_LINE, {{9, 6}})
             .End()
             .bytes,
         "10.000000 20.000000 m\r\n"
         "10.000000 20.666667 10.333333 21.000000 11.000000 21.000000 c\r\n"
         "11.000000 20.000000 l\r\n"
         "10.000000 20.000000 l\r\n"
         "12.000000 22.000000 m\r\n"
         "13.000000 22.000000 l\r\n"
         "12.000000 22.000000 l\r\n"},
    };
    for (const RecordCase& row : cases) {
        OutlineFile file;
        winplat::test::ScriptGlyphOutline(u'A', Script(row.records, 30));
        double x = 10, y = 20;
        file.document.DrawOutlineText(u"A", &x, &y, nullptr);
        EXPECT_DOUBLE_EQ(x, 20) << row.name;
        EXPECT_DOUBLE_EQ(y, 20) << row.name;
        std::vector<std::string> pieces = file.Pieces();
        ASSERT_EQ(pieces.size(), 1u) << row.name;
        EXPECT_EQ(pieces[0], std::string(kBlackFill) + "q\r\n" + row.drawn + "f\r\nQ\r\n") << row.name;
    }
}

TEST(OutlineText, GlyphsFollowThePenAndShareOneFill)
{
    OutlineFile file;
    winplat::test::ScriptGlyphOutline(u'A', Script(SquareRecords(), 30));
    // A glyph that also moves the pen up.
    winplat::test::ScriptGlyphOutline(u'B', Script(SquareRecords(), 45, 6));
    file.document.SetColour(Colour(255, 0, 0));
    double x = 10, y = 20;
    file.document.DrawOutlineText(u"ABA", &x, &y, nullptr);
    EXPECT_DOUBLE_EQ(x, 45);
    EXPECT_DOUBLE_EQ(y, 22);
    // A second call in the same colour writes no colour.
    file.document.DrawOutlineText(u"A", &x, &y, nullptr);
    std::vector<std::string> pieces = file.Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], "1.000000 0.000000 0.000000 rg\r\nq\r\n" + SquareAt(10, 20) + SquareAt(20, 20) +
                             SquareAt(35, 22) + "f\r\nQ\r\n");
    EXPECT_EQ(pieces[1], "q\r\n" + SquareAt(45, 22) + "f\r\nQ\r\n");
}

// Outlines beside text that is scaled across (a merged run squeezed, a
// run spread to GDI's advances) are scaled with it, and move the pen as
// the run's width counts them: the text after them starts where they end.
TEST(OutlineText, GlyphsAreScaledAcrossWithTheText)
{
    OutlineFile file;
    winplat::test::ScriptGlyphOutline(u'A', Script(SquareRecords(), 30));
    file.document.SetHorizontalScale(0.5);
    double x = 10, y = 20;
    file.document.DrawOutlineText(u"AA", &x, &y, nullptr);
    EXPECT_DOUBLE_EQ(x, 20);
    EXPECT_DOUBLE_EQ(y, 20);
    auto halfSquareAt = [](double left, double bottom) {
        return F(left) + " " + F(bottom) + " m\r\n" + F(left + 5) + " " + F(bottom) + " l\r\n" + F(left + 5) + " " +
               F(bottom + 10) + " l\r\n" + F(left) + " " + F(bottom + 10) + " l\r\n" + F(left) + " " + F(bottom) +
               " l\r\n";
    };
    std::vector<std::string> pieces = file.Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], std::string(kBlackFill) + "q\r\n" + halfSquareAt(10, 20) + halfSquareAt(15, 20) + "f\r\nQ\r\n");
}

TEST(OutlineText, RotatedRunCountsFromTheMatrixOrigin)
{
    LMatrix4 m;
    m.Set(0, 0, 0);
    m.Set(0, 1, 1);
    m.Set(1, 0, -1);
    m.Set(1, 1, 0);
    m.Set(3, 0, 100);
    m.Set(3, 1, 200);
    const std::string cm = "0.000000 1.000000 -1.000000 0.000000 100.000000 200.000000 cm\r\n";
    for (bool underline : {false, true}) {
        OutlineFile file;
        winplat::test::ScriptGlyphOutline(u'A', Script(SquareRecords(), 30));
        file.document.SetUnderline(underline);
        double x = 0, y = 0;
        file.document.DrawOutlineText(u"AA", &x, &y, &m);
        std::vector<std::string> pieces = file.Pieces();
        ASSERT_EQ(pieces.size(), 1u);
        // The underline comes after the fill, inside the same q/Q, and in
        // the matrix already in effect: one "cm" only.
        std::string underlineText = underline ? "q\r\n0.600000 w\r\n0.000000 -1.200000 m\r\n"
                                                "20.000000 -1.200000 l\r\n0.000000 0.000000 0.000000 RG\r\n"
                                                "S\r\nQ\r\n"
                                              : "";
        EXPECT_EQ(pieces[0], std::string(kBlackFill) + "q\r\n" + cm + SquareAt(0, 0) + SquareAt(10, 0) + "f\r\n" +
                                 underlineText + "Q\r\n")
            << "underline " << underline;
    }
}

// Character 'X' answers as the row says, then 'A' draws the square: the
// square lands where X left the pen, and what is measured is what the pen
// moved.
struct FailureCase {
    const char* name;
    GlyphOutlineScript x;
    double advance;  // of X, in points
};

std::vector<FailureCase> FailureCases()
{
    std::vector<FailureCase> cases;
    auto add = [&](const char* name, GlyphOutlineScript script, double advance) {
        cases.push_back(FailureCase{name, std::move(script), advance});
    };
    GlyphOutlineScript script = Script(SquareRecords(), 15);
    script.size_fails = true;
    add("the size query fails: nothing drawn, the pen stays", script, 0);
    add("an empty outline (a space): nothing drawn, the pen moves", Script({}, 15), 5);
    script = Script(SquareRecords(), 15);
    script.fetch_fails = true;
    add("the fetch fails", script, 5);
    script = Script(SquareRecords(), 15);
    script.fetch_answer = static_cast<long long>(script.records.size()) - 8;
    add("the fetch answers another size", script, 5);
    add("a contour whose cb runs past the data", Script(Records(SquareRecords()).SetCb(1000).bytes, 15), 5);
    add("a contour whose cb is 0", Script(Records(SquareRecords()).SetCb(0).bytes, 15), 5);
    add("a contour shorter than its header", Script(Records(SquareRecords()).SetCb(8).bytes, 15), 5);
    {
        std::vector<BYTE> bytes = Records().Contour(0, 0).End().bytes;
        bytes.resize(12);
        add("a header cut short", Script(bytes, 15), 5);
    }
    {
        Records r = Records().Contour(0, 0).Curve(TT_PRIM_LINE, {{30, 0}}).End();
        r.bytes[16 + 2] = 100;  // cpfx 100 of a record holding one point
        add("a curve whose points run past its contour", Script(r.bytes, 15), 5);
    }
    {
        Records r = Records().Contour(0, 0).Curve(TT_PRIM_LINE, {{30, 0}}).End();
        r.bytes[16] = 7;
        add("a curve of no known type", Script(r.bytes, 15), 5);
    }
    {
        Records r = Records().Contour(0, 0).Curve(TT_PRIM_LINE, {{30, 0}});
        r.Word(1);  // two bytes of a curve header left in the contour
        r.End();
        add("a curve header cut short in its contour", Script(r.bytes, 15), 5);
    }
    {
        std::vector<BYTE> bytes = SquareRecords();
        bytes.insert(bytes.end(), {1, 2, 3, 4});
        add("bytes left after the last contour", Script(bytes, 15), 5);
    }
    {
        std::vector<BYTE> bytes = SquareRecords();
        std::vector<BYTE> cut = Records().Contour(0, 0).Curve(TT_PRIM_LINE, {{3, 3}}).SetCb(100).bytes;
        bytes.insert(bytes.end(), cut.begin(), cut.end());
        add("a damaged second contour: not even the first is drawn", Script(bytes, 15), 5);
    }
    return cases;
}

TEST(OutlineText, FailedAndDamagedOutlinesDrawNothing)
{
    for (const FailureCase& row : FailureCases()) {
        OutlineFile file;
        winplat::test::ScriptGlyphOutline(u'X', row.x);
        winplat::test::ScriptGlyphOutline(u'A', Script(SquareRecords(), 30));
        EXPECT_DOUBLE_EQ(file.document.GetOutlineTextWidth(u"X"), row.advance) << row.name;
        EXPECT_DOUBLE_EQ(file.document.GetOutlineTextWidth(u"XA"), row.advance + 10) << row.name;
        double x = 10, y = 20;
        file.document.DrawOutlineText(u"XA", &x, &y, nullptr);
        EXPECT_DOUBLE_EQ(x, 10 + row.advance + 10) << row.name;
        std::vector<std::string> pieces = file.Pieces();
        ASSERT_EQ(pieces.size(), 1u) << row.name;
        EXPECT_EQ(pieces[0], std::string(kBlackFill) + "q\r\n" + SquareAt(10 + row.advance, 20) + "f\r\nQ\r\n")
            << row.name;
    }
}

TEST(OutlineText, AnOutlineBufferThatCannotBeHadDrawsNothingButAdvances)
{
    OutlineFile file;
    GlyphOutlineScript big = Script(SquareRecords(), 15);
    big.size_answer = 50000000;
    winplat::test::ScriptGlyphOutline(u'X', big);
    winplat::test::ScriptGlyphOutline(u'A', Script(SquareRecords(), 30));
    double x = 10, y = 20;
    {
        vtest::ForcedMemory scarce(vtest::kScarceMemory, vtest::kScarceMemory);
        file.document.DrawOutlineText(u"XA", &x, &y, nullptr);
    }
    EXPECT_DOUBLE_EQ(x, 25);
    std::vector<std::string> pieces = file.Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], std::string(kBlackFill) + "q\r\n" + SquareAt(15, 20) + "f\r\nQ\r\n");
}

TEST(OutlineText, NothingWithoutTextOrPage)
{
    OutlineFile file;
    winplat::test::ScriptGlyphOutline(u'A', Script(SquareRecords(), 30));
    double x = 10, y = 20;
    file.document.DrawOutlineText(u"", &x, &y, nullptr);
    file.document.DrawOutlineText(nullptr, &x, &y, nullptr);
    EXPECT_DOUBLE_EQ(file.document.GetOutlineTextWidth(u""), 0);
    EXPECT_DOUBLE_EQ(file.document.GetOutlineTextWidth(nullptr), 0);
    file.document.EndPage();
    file.document.DrawOutlineText(u"A", &x, &y, nullptr);
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_TRUE(file.Pieces().empty());
}

TEST(OutlineText, AsksNativeUnhintedOutlinesThroughTheIdentity)
{
    OutlineFile file;
    winplat::test::ScriptGlyphOutline(u'A', Script(SquareRecords(), 30));
    winplat::test::ScriptGlyphOutline(u' ', Script({}, 15));
    winplat::test::TakeGlyphOutlineRequests();
    const size_t dcs = winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::DC);
    const size_t fonts = winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Font);
    double x = 0, y = 0;
    file.document.DrawOutlineText(u"A ", &x, &y, nullptr);
    std::vector<winplat::test::GlyphOutlineRequest> requests = winplat::test::TakeGlyphOutlineRequests();
    // The size, then the outline into a buffer of exactly that size; the
    // space's empty outline is not fetched.
    ASSERT_EQ(requests.size(), 3u);
    const DWORD size = static_cast<DWORD>(SquareRecords().size());
    EXPECT_EQ(requests[0].character, u'A');
    EXPECT_FALSE(requests[0].has_buffer);
    EXPECT_TRUE(requests[1].has_buffer);
    EXPECT_EQ(requests[1].size, size);
    EXPECT_EQ(requests[2].character, u' ');
    for (const auto& request : requests) {
        EXPECT_EQ(request.format, 0x0102u);
        ASSERT_TRUE(request.has_transform);
        EXPECT_EQ(request.transform.eM11.value, 1);
        EXPECT_EQ(request.transform.eM11.fract, 0);
        EXPECT_EQ(request.transform.eM22.value, 1);
        EXPECT_EQ(request.transform.eM12.value, 0);
        EXPECT_EQ(request.transform.eM12.fract, 0);
        EXPECT_EQ(request.transform.eM21.value, 0);
        EXPECT_EQ(request.transform.eM21.fract, 0);
    }
    // The outline font and its DCs are gone with the call.
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::DC), dcs);
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Font), fonts);
}

// DejaVu Sans read by FreeType, for the advances GDI should give.
class DejaVu
{
public:
    DejaVu()
    {
        ok_ = FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, kDejaVuSans, 0, &face_) == 0;
    }
    ~DejaVu()
    {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    bool ok() const { return ok_; }
    // The advance of a character in points at size, through the outline
    // font's pixels at three times the size.
    double Advance(char16_t c, double size) const
    {
        FT_Fixed advance = 0;
        FT_Get_Advance(face_, FT_Get_Char_Index(face_, c), FT_LOAD_NO_SCALE, &advance);
        return std::lround(advance * size * 3 / face_->units_per_EM) / 3.0;
    }

    // The middle of a character's ink in points at size, from its origin.
    std::pair<double, double> InkCentre(char16_t c, double size) const
    {
        if (FT_Load_Char(face_, c, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
            return {0, 0};
        const FT_Glyph_Metrics& m = face_->glyph->metrics;
        const double scale = size / face_->units_per_EM;
        return {(m.horiBearingX + m.width / 2.0) * scale, (m.horiBearingY - m.height / 2.0) * scale};
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

TEST(OutlineText, RealAdvancesOfTheOutlineFace)
{
    DejaVu font;
    ASSERT_TRUE(font.ok());
    OutlineFile file;
    file.document.SelectFont(FontAttributes(u"Arial", 20, 0));
    ASSERT_FLOAT_EQ(file.document.GetFontSize(), 20);
    // A space has no outline but a width: measured as it is drawn.
    const std::u16string texts[] = {u"\u0416", u" ", u"\u0416 \u0416", u"\u4E00"};
    for (const std::u16string& text : texts) {
        double expected = 0;
        for (char16_t c : text)
            expected += font.Advance(c, 20);
        EXPECT_GT(expected, 0);
        EXPECT_NEAR(file.document.GetOutlineTextWidth(text.c_str()), expected, 1.0 / 3 + 1e-9);
        double x = 50, y = 700;
        file.document.DrawOutlineText(text.c_str(), &x, &y, nullptr);
        EXPECT_DOUBLE_EQ(x - 50, file.document.GetOutlineTextWidth(text.c_str()));
        EXPECT_DOUBLE_EQ(y, 700);
    }
}

TEST(OutlineText, RealOutlinesRenderFilledAtThePen)
{
    pdftest::ExpectReadersPresent();
    DejaVu font;
    ASSERT_TRUE(font.ok());
    OutlineFile file;
    file.document.SelectFont(FontAttributes(u"Arial", 60, 0));
    file.document.SetColour(Colour(255, 0, 0));
    // U+2588 FULL BLOCK fills its whole advance from below the baseline to
    // above the ascent; then an oblique run of two blocks, underlined.
    double x = 100, y = 600;
    file.document.DrawOutlineText(u"\u2588 \u2588", &x, &y, nullptr);
    const double block = font.Advance(u'\u2588', 60);
    const double space = font.Advance(u' ', 60);
    EXPECT_NEAR(x, 100 + 2 * block + space, 1e-9);
    file.document.SetUnderline(true);
    LMatrix4 m;
    m.Set(0, 0, 0);
    m.Set(0, 1, 1);
    m.Set(1, 0, -1);
    m.Set(1, 1, 0);
    m.Set(3, 0, 300);
    m.Set(3, 1, 200);
    double rx = 0, ry = 0;
    file.document.DrawOutlineText(u"\u2588\u2588", &rx, &ry, &m);
    file.document.EndPage();
    ASSERT_TRUE(file.document.FinishDocument());

    pdftest::ExpectQpdfClean(file.out.hostPath);
    pdftest::ExpectMutoolRenders(file.out.hostPath);
    pdftest::Raster raster = pdftest::RenderFirstPage(file.out.hostPath);
    ASSERT_GT(raster.width, 0);
    // Raster rows count from the top of the 842-point page.
    auto at = [&](double px, double py) {
        return raster.Pixel(static_cast<int>(px), static_cast<int>(842 - py));
    };
    // Inside the first block, just right of the pen and above the baseline;
    // inside the second after the space; the space and the page around
    // stay white.
    EXPECT_EQ(at(100 + block / 2, 600 + 20), 0xFF0000);
    EXPECT_EQ(at(100 + 3, 600 + 3), 0xFF0000);
    EXPECT_EQ(at(100 + block + space + block / 2, 600 + 20), 0xFF0000);
    EXPECT_EQ(at(100 + block + space / 2, 600 + 20), 0xFFFFFF);
    EXPECT_EQ(at(100 - 3, 600 + 20), 0xFFFFFF);
    EXPECT_EQ(at(100 + 2 * block + space + 3, 600 + 20), 0xFFFFFF);
    // The rotated run goes up from (300, 200): its blocks lie left of x 300
    // (the glyphs' y turned to -x), from y 200 up by two advances.
    EXPECT_EQ(at(300 - 20, 200 + block / 2), 0xFF0000);
    EXPECT_EQ(at(300 - 20, 200 + block * 1.5), 0xFF0000);
    EXPECT_EQ(at(300 - 20, 200 + block * 2 + 5), 0xFFFFFF);
    EXPECT_EQ(at(300 - 20, 200 - 5), 0xFFFFFF);
}


using pdftest::Count;

// A run in a TrueType face with a character the face lacks (U+271A HEAVY
// GREEK CROSS, which Liberation Sans neither has nor claims): a text
// piece, the cross as outlines at the pen, a text piece after its advance.
TEST(OutlineText, ARunDrawsWhatTheFaceLacksAsOutlinesAtThePen)
{
    pdftest::ExpectReadersPresent();
    DejaVu font;
    ASSERT_TRUE(font.ok());
    OutlineFile file;
    file.document.SelectFont(FontAttributes(u"Arial", 40, 0));
    ASSERT_TRUE(file.document.IsTrueTypeSelected());
    file.document.SetColour(Colour(255, 0, 0));
    const double a = file.document.GetRunWidth(u"A");
    const double cross = file.document.GetOutlineTextWidth(u"\u271A");
    EXPECT_NEAR(cross, font.Advance(u'\u271A', 40), 1.0 / 3 + 1e-9);
    // What the run measures is what its pieces advance.
    EXPECT_NEAR(file.document.GetRunWidth(u"A\u271AB"), a + cross + file.document.GetRunWidth(u"B"), 1e-9);
    float descent = 0;
    file.document.GetFontMetrics(nullptr, &descent, nullptr);
    ASSERT_TRUE(file.document.DrawTextRun(u"A\u271AB", 100, 500, 0));
    const double baseline = 500 - descent;

    // Upward, underlined: the outline piece's matrix is written once.
    file.document.SetUnderline(true);
    ASSERT_TRUE(file.document.DrawTextRun(u"\u271A", 400, 200, static_cast<float>(M_PI / 2)));

    std::vector<std::string> pieces = file.Pieces();
    ASSERT_EQ(pieces.size(), 4u);
    // (The baseline is compared as the pixels below: the text writer keeps
    // the descent in double precision.)
    EXPECT_NE(pieces[0].find("\n" + F(100) + " "), std::string::npos) << pieces[0];
    EXPECT_EQ(pieces[1].rfind("q\r\n", 0), 0u) << pieces[1];
    EXPECT_NE(pieces[1].find(" c\r\n"), std::string::npos) << pieces[1];
    EXPECT_EQ(Count(pieces[1], "f\r\n"), 1u) << pieces[1];
    EXPECT_NE(pieces[2].find("\n" + F(100 + a + cross) + " "), std::string::npos) << pieces[2];
    EXPECT_EQ(Count(pieces[3], " cm\r\n"), 1u) << pieces[3];
    EXPECT_NE(pieces[3].find("S\r\nQ\r\nQ\r\n"), std::string::npos) << "the underline inside: " << pieces[3];

    pdftest::ExpectQpdfClean(file.out.hostPath);
    pdftest::ExpectMutoolRenders(file.out.hostPath);
    pdftest::Raster raster = pdftest::RenderFirstPage(file.out.hostPath);
    ASSERT_GT(raster.width, 0);
    auto at = [&](double px, double py) { return raster.Pixel(static_cast<int>(px), static_cast<int>(842 - py)); };
    const std::pair<double, double> centre = font.InkCentre(u'\u271A', 40);
    EXPECT_EQ(at(100 + a + centre.first, baseline + centre.second), 0xFF0000);
    // Upward from (400, 200 + the descent's depth), where the baseline
    // origin moves: the glyph's x runs up the page, its y to the left.
    EXPECT_EQ(at(400 - centre.second, 200 - descent + centre.first), 0xFF0000);
}

}  // namespace
