// What the text hook records of a run: the font, size, angle and position
// of Unicode runs, their merging on a line, runs handed again for later
// bands, the underline, and glyph-index runs as outlines in batches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "imaging/LGdiplusSession.h"
#include "pdf/PdfWriter.h"
#include "tests/pdf/pdf_support.h"
#include "render_plugin/OemCrossingRuns.h"
#include "render_plugin/OemOwedText.h"
#include "render_plugin/OemPendingText.h"
#include "render_plugin/OemTextRecording.h"
#include "tests/render_plugin/drawing_units.h"
#include "winplat/engine.h"
#include "winplat/engine_build.h"
#include "winplat/testing.h"

namespace {

using winplat::engine::PathBuilder;

using vtest::kTwelvePoints;

struct Font {
    FONTOBJ* pfo;
    explicit Font(FLOATL scale = kTwelvePoints, USHORT weight = 400, USHORT selection = 0,
                  const XFORML* xform = nullptr)
    {
        winplat::engine::FontDescription description;
        description.faceName = u"Arial";
        description.weight = weight;
        description.selection = selection;
        description.xform = xform ? *xform : XFORML{scale, 0, 0, scale, 0, 0};
        pfo = winplat::engine::CreateFontObj(description);
    }
    ~Font() { winplat::engine::DeleteFontObj(pfo); }
};

// Glyph g of font: a right triangle 8 units wide and high on its baseline,
// advancing 10 units.
void AddTriangleGlyph(const Font& font, HGLYPH g)
{
    PathBuilder outline;
    outline.MoveTo(POINTFIX{0, 0});
    outline.LineTo(POINTFIX{LTOFX(8), 0});
    outline.LineTo(POINTFIX{LTOFX(8), LTOFX(-8)});
    outline.CloseFigure();
    winplat::engine::AddGlyphOutline(font.pfo, g, outline, LTOFX(10));
}

struct TextRun {
    STROBJ* pstro;
    TextRun(const std::u16string& text, LONG x, LONG baseline, RECTL background, FLONG accel = 0)
    {
        std::vector<GLYPHPOS> glyphs(text.size());
        for (size_t i = 0; i < glyphs.size(); ++i) {
            glyphs[i].hg = static_cast<HGLYPH>(i + 1);
            glyphs[i].ptl = POINTL{x + static_cast<LONG>(i) * 20, baseline};
        }
        pstro = winplat::engine::CreateStrObj(glyphs.data(), static_cast<ULONG>(glyphs.size()), text.c_str(),
                                              background, accel);
    }
    ~TextRun() { winplat::engine::DeleteStrObj(pstro); }
};

// A one-page document the recorders write into, read back piece by piece.
class TextRecording : public testing::Test
{
protected:
    void SetUp() override
    {
        OemClearPendingText();
        document = new PdfWriter(out.windowsPath.c_str(), 1);
        document->BeginPage();
        black = winplat::engine::CreateSolidBrushObj(RGB(0, 0, 0));
        red = winplat::engine::CreateSolidBrushObj(RGB(255, 0, 0));
        white = winplat::engine::CreateSolidBrushObj(RGB(255, 255, 255));
    }
    void TearDown() override
    {
        delete document;
        winplat::engine::DeleteBrushObj(black);
        winplat::engine::DeleteBrushObj(red);
        winplat::engine::DeleteBrushObj(white);
    }
    std::vector<std::string> Pieces()
    {
        document->EndPage();
        EXPECT_TRUE(document->FinishDocument());
        pdftest::ExpectQpdfClean(out.hostPath);
        return pdftest::PageContentPieces(pdftest::ReadHostFile(out.hostPath));
    }
    // In a band of bandHeight rows: the runs below lie in theirs.
    void Record(const TextRun& run, const Font& font, bool merge, LONG bandTop = 0, BRUSHOBJ* fore = nullptr,
                LONG bandHeight = 1000)
    {
        OemRecordTextRun(*document, bandTop, 2000, bandHeight, run.pstro, font.pfo, nullptr, nullptr,
                         fore ? fore : black, nullptr, merge);
    }
    // The text shown by each piece that shows one, and its Tz.
    static std::vector<std::string> Shown(const std::vector<std::string>& pieces)
    {
        std::vector<std::string> shown;
        for (const std::string& piece : pieces) {
            size_t end = piece.find(") Tj");
            if (end == std::string::npos)
                continue;
            size_t start = piece.rfind('(', end);
            size_t tz = piece.find(" Tz");
            size_t tzStart = piece.rfind(' ', tz - 1);
            shown.push_back(piece.substr(start + 1, end - start - 1) + "@" +
                            piece.substr(tzStart + 1, tz - tzStart - 1));
        }
        return shown;
    }

    LGdiplusSession gdiplus;
    pdftest::OutputFile out = pdftest::MakeOutputFile("text.pdf");
    PdfWriter* document = nullptr;
    BRUSHOBJ* black = nullptr;
    BRUSHOBJ* red = nullptr;
    BRUSHOBJ* white = nullptr;
};

TEST_F(TextRecording, SizesAndAngles)
{
    Font twelve;
    EXPECT_FLOAT_EQ(GetTextSize(twelve.pfo), 12);
    Font tiny(1.3f * 4 / 2048);
    EXPECT_FLOAT_EQ(GetTextSize(tiny.pfo), 2);
    EXPECT_NEAR(GetTextAngle(twelve.pfo), 0, 1e-9);
    // Turned a quarter counter-clockwise: (0, 10000) goes to (10000, 0).
    const XFORML quarter = {0, -kTwelvePoints, kTwelvePoints, 0, 0, 0};
    Font turned(kTwelvePoints, 400, 0, &quarter);
    EXPECT_NEAR(GetTextAngle(turned.pfo), M_PI / 2, 1e-9);
    EXPECT_FLOAT_EQ(GetTextSize(turned.pfo), 12);
}

TEST_F(TextRecording, StyleFromTheMetrics)
{
    struct Case {
        USHORT weight;
        USHORT selection;
        const char* fontName;
    };
    const Case cases[] = {
        {400, 0, "Arial"},
        {600, 0, "Arial,Bold"},
        {400, FM_SEL_BOLD, "Arial,Bold"},
        {400, FM_SEL_ITALIC, "Arial,Italic"},
        {700, FM_SEL_ITALIC, "Arial,BoldItalic"},
        {599, FM_SEL_UNDERSCORE, "Arial"},
    };
    for (const Case& c : cases) {
        Font font(kTwelvePoints, c.weight, c.selection);
        EXPECT_TRUE(SelectFontFromFontObj(*document, font.pfo, 12));
        EXPECT_STREQ(document->GetFontName(), c.fontName);
    }
}

TEST_F(TextRecording, RunAtItsFirstGlyph)
{
    Font font;
    TextRun run(u"Hello", 400, 200, RECTL{400, 150, 800, 210});
    Record(run, font, false);
    std::vector<std::string> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    // x = 100 points; the line's top and bottom from the metrics of the
    // embedded face (Arial is Liberation Sans: ascent 1854, descent 434 of
    // 2048 units): the bottom nearest 50 + 2.543 is 53, the top 53 - 13
    // (the line height 13.41 rounded), and the baseline 50.457 on the page
    // of 791 points; Latin text itself is shown in Helvetica.
    EXPECT_NE(pieces[0].find("/FNT_Helvetica 12.000000 Tf 100.000000 Tz"), std::string::npos) << pieces[0];
    EXPECT_NE(pieces[0].find("100.000000 740.542969 Td\r\n(Hello) Tj"), std::string::npos) << pieces[0];
}

// A run's baseline against its first glyph's origin, by size and by
// origins a fifth of a point apart: the top is a whole point, so each run
// stands up to half a point off, and over the table the runs centre on
// the origins rather than all standing above them.
TEST_F(TextRecording, BaselinesCentreOnTheGlyphOrigins)
{
    const float sizes[] = {9.96f, 11, 11.04f, 12, 14.35f};
    std::vector<double> origins;
    for (int k = 0; k < 6; ++k)
        origins.push_back(std::round(4 * (100 + 0.2 * k)) + 36);
    std::vector<double> offsets;
    for (float size : sizes) {
        Font font(size * 4 / 2048);
        for (double origin : origins) {
            const LONG baseline = static_cast<LONG>(origin);
            TextRun run(u"HHHH", 400, baseline, RECTL{400, baseline - 40, 600, baseline + 10});
            OemRecordTextRun(*document, 0, 2000, 1000, run.pstro, font.pfo, nullptr, nullptr, black, nullptr,
                             false);
        }
    }
    const double pageHeight = document->GetPageHeight();
    for (const std::string& piece : Pieces()) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(piece, m, std::regex("([0-9.]+) ([0-9.]+) Td\r\n\\(HHHH\\) Tj"))) << piece;
        offsets.push_back(pageHeight - std::stod(m[2]));
    }
    ASSERT_EQ(offsets.size(), std::size(sizes) * origins.size());
    double sum = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        const double offset = offsets[i] - origins[i % origins.size()] / 4;
        SCOPED_TRACE(std::to_string(sizes[i / origins.size()]) + " pt at " + std::to_string(origins[i % origins.size()]));
        EXPECT_LE(std::fabs(offset), 0.5 + 1e-4);
        sum += offset;
    }
    EXPECT_LE(std::fabs(sum / static_cast<double>(offsets.size())), 0.25);
}

// Unidrv hands a run to every band it touches: its text is written once,
// by the band of its first glyph; the next band draws its own part of it
// as outlines, which are no text.
TEST_F(TextRecording, RunHandedAgainForTheNextBandIsRecordedOnce)
{
    Font font;
    for (bool merge : {false, true}) {
        OemClearPendingText();
        TextRun first(u"Across", 40, 90, RECTL{40, 60, 300, 110});
        Record(first, font, merge, 0, nullptr, 100);
        TextRun again(u"Across", 40, -10, RECTL{40, -40, 300, 10});
        Record(again, font, merge, 100, nullptr, 100);
        FlushPendingTextTo(*document);
    }
    std::vector<std::string> shown = Shown(Pieces());
    EXPECT_EQ(shown, (std::vector<std::string>{"Across@100.000000", "Across@100.000000"}));
}

// A band that did not write a crossing run's text draws as outlines only
// the glyphs whose ink reaches into it: the others lie outside the band,
// which cuts them away, and a long line would write them once a band.
TEST_F(TextRecording, LaterBandsOutlineOnlyTheGlyphsInkedInThem)
{
    Font font;
    for (HGLYPH g = 1; g <= 3; ++g)
        AddTriangleGlyph(font, g);
    // Glyphs on page rows 50, 98 and 160, in bands of 100 rows: the first
    // two are inked in the first band only, the third in the second.
    const LONG rows[3] = {50, 98, 160};
    auto record = [&](LONG bandTop) {
        GLYPHPOS glyphs[3] = {};
        for (int i = 0; i < 3; ++i) {
            glyphs[i].hg = static_cast<HGLYPH>(i + 1);
            glyphs[i].ptl = POINTL{40 + 40 * i, rows[i] - bandTop};
        }
        STROBJ* run = winplat::engine::CreateStrObj(glyphs, 3, u"abc", RECTL{40, 40 - bandTop, 130, 165 - bandTop}, 0);
        OemRecordTextRun(*document, bandTop, 2000, 100, run, font.pfo, nullptr, nullptr, black, nullptr, false);
        winplat::engine::DeleteStrObj(run);
    };
    record(0);
    record(100);
    // Each band's part is drawn in the band's rows: the text in the first,
    // the outlines in the second.
    std::vector<std::string> drawn;
    for (const std::string& piece : Pieces()) {
        if (piece.find(" rg") != std::string::npos)
            drawn.push_back(piece);
    }
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(Shown({drawn[0]}), (std::vector<std::string>{"abc@100.000000"}));
    const std::string& outlines = drawn[1];
    EXPECT_EQ(outlines.find(" Tj"), std::string::npos) << outlines;
    // The third glyph's form is placed at its origin, 30 points in; the
    // others, at 10 and 20, are left out.
    EXPECT_NE(outlines.find("\nq 1 0 0 1 30 "), std::string::npos) << outlines;
    EXPECT_EQ(outlines.find("\nq 1 0 0 1 10 "), std::string::npos) << outlines;
    EXPECT_EQ(outlines.find("\nq 1 0 0 1 20 "), std::string::npos) << outlines;
}

// A run across the edge of two bands, on two pages: the first band writes
// its text, the second places its glyphs' outlines as forms. The three
// glyphs share one outline, so the document holds one form, written once
// and named by both pages; the outline band's part is one piece, its clip
// inside.
TEST_F(TextRecording, CrossingRunsWriteEachOutlineOnceADocument)
{
    Font font;
    for (HGLYPH g = 1; g <= 3; ++g)
        AddTriangleGlyph(font, g);
    auto record = [&](LONG bandTop) {
        GLYPHPOS glyphs[3] = {};
        for (int i = 0; i < 3; ++i) {
            glyphs[i].hg = static_cast<HGLYPH>(i + 1);
            glyphs[i].ptl = POINTL{40 + 40 * i, 104 - bandTop};
        }
        STROBJ* run = winplat::engine::CreateStrObj(glyphs, 3, u"abc", RECTL{40, 90 - bandTop, 130, 110 - bandTop}, 0);
        OemRecordTextRun(*document, bandTop, 2000, 100, run, font.pfo, nullptr, nullptr, black, nullptr, false);
        winplat::engine::DeleteStrObj(run);
    };
    for (int page = 0; page < 2; ++page) {
        if (page) {
            document->EndPage();
            OemClearCrossingRuns();
            document->BeginPage();
        }
        record(0);
        record(100);
    }
    EXPECT_EQ(document->GetGlyphFormCount(), 1u);
    std::vector<std::string> pieces = Pieces();
    std::vector<std::string> placing;
    for (const std::string& piece : pieces) {
        if (piece.find(" Do Q") != std::string::npos)
            placing.push_back(piece);
    }
    ASSERT_EQ(placing.size(), 1u);
    EXPECT_NE(placing[0].find("W n\r\n"), std::string::npos) << placing[0];
    EXPECT_EQ(placing[0].find(" Tj"), std::string::npos) << placing[0];
    EXPECT_EQ(placing[0].find(" c\r\n"), std::string::npos) << "no outline in the page's content";
    for (const char* at : {"q 1 0 0 1 10 ", "q 1 0 0 1 20 ", "q 1 0 0 1 30 "})
        EXPECT_NE(placing[0].find(std::string(at) + "765 cm /G1 Do Q"), std::string::npos) << at << placing[0];
    const std::string file = pdftest::ReadHostFile(out.hostPath);
    size_t forms = 0;
    for (size_t at = file.find("/Subtype /Form"); at != std::string::npos; at = file.find("/Subtype /Form", at + 1))
        ++forms;
    EXPECT_EQ(forms, 1u);
    size_t naming = 0;
    for (size_t at = file.find("/XObject << /G1 "); at != std::string::npos; at = file.find("/XObject << /G1 ", at + 1))
        ++naming;
    EXPECT_EQ(naming, 2u) << "each page names the form it places";
}

// Glyph g of font: a box 8 units wide and height high on its baseline,
// advancing 10 units.
void AddBoxGlyph(const Font& font, HGLYPH g, LONG height)
{
    PathBuilder outline;
    outline.MoveTo(POINTFIX{0, 0});
    outline.LineTo(POINTFIX{LTOFX(8), 0});
    outline.LineTo(POINTFIX{LTOFX(8), LTOFX(-height)});
    outline.LineTo(POINTFIX{0, LTOFX(-height)});
    outline.CloseFigure();
    winplat::engine::AddGlyphOutline(font.pfo, g, outline, LTOFX(10));
}

// A line whose runs a band edge cuts, some with ink above the edge (tall
// glyphs), some only below it (short ones), the baseline below it: the
// band of the baseline writes all of their text, in the line's order;
// the band above draws its parts as outlines.
TEST_F(TextRecording, RunsOfALineAcrossABandEdgeAreWrittenInOrder)
{
    Font font;
    AddBoxGlyph(font, 1, 30);  // ink from row 85, above the edge at 100
    AddBoxGlyph(font, 2, 10);  // ink from row 105, below it
    struct Word {
        const char16_t* text;
        HGLYPH glyph;
        LONG left;
    } words[] = {{u"prw", 2, 40}, {u"1", 1, 80}, {u"penguin", 2, 100}, {u"Oct", 1, 180}};
    const LONG baseline = 115;
    for (bool merge : {false, true}) {
        OemClearPendingText();
        for (LONG bandTop : {0, 100}) {
            for (const Word& word : words) {
                const std::u16string text = word.text;
                std::vector<GLYPHPOS> glyphs(text.size());
                for (size_t i = 0; i < glyphs.size(); ++i)
                    glyphs[i] = GLYPHPOS{word.glyph, nullptr,
                                         POINTL{word.left + 10 * static_cast<LONG>(i), baseline - bandTop}};
                const LONG right = word.left + 10 * static_cast<LONG>(text.size());
                STROBJ* run = winplat::engine::CreateStrObj(glyphs.data(), static_cast<ULONG>(glyphs.size()),
                                                            text.c_str(),
                                                            RECTL{word.left, 80 - bandTop, right, 125 - bandTop}, 0);
                OemRecordTextRun(*document, bandTop, 2000, 100, run, font.pfo, nullptr, nullptr, black, nullptr,
                                 merge);
                winplat::engine::DeleteStrObj(run);
            }
        }
        FlushPendingTextTo(*document);
    }
    std::vector<std::string> shown = Shown(Pieces());
    const std::vector<std::string> line = {"prw@100.000000", "1@100.000000", "penguin@100.000000", "Oct@100.000000"};
    std::vector<std::string> twice = line;
    twice.insert(twice.end(), line.begin(), line.end());
    EXPECT_EQ(shown, twice);
}

// A band above a run's baseline leaves its text to the band of the
// baseline. When that band gets the run, it writes the text and nothing is
// owed; when it never does (the application's clip ended at the edge
// between), the text is written as the band above kept it, once.
TEST_F(TextRecording, TextLeftToTheBandOfTheBaselineIsWrittenOnce)
{
    Font font;
    AddBoxGlyph(font, 1, 30);
    for (bool handedAgain : {true, false}) {
        SCOPED_TRACE(handedAgain ? "handed again" : "not handed again");
        OemClearCrossingRuns();
        // Ink from page row 85 to the baseline at 115, bands of 100 rows.
        for (LONG bandTop : {0, 100}) {
            if (bandTop && !handedAgain)
                break;
            GLYPHPOS glyph{1, nullptr, POINTL{40, 115 - bandTop}};
            STROBJ* run = winplat::engine::CreateStrObj(&glyph, 1, u"H", RECTL{40, 80 - bandTop, 50, 125 - bandTop}, 0);
            // The run's bounds cut to the band, as GDI cuts a clip.
            CLIPOBJ* clip = winplat::engine::CreateRectClip(
                    RECTL{40, std::max<LONG>(80 - bandTop, 0), 50, std::min<LONG>(125 - bandTop, 100)});
            OemRecordTextRun(*document, bandTop, 2000, 100, run, font.pfo, clip, nullptr, black, nullptr, false);
            winplat::engine::DeleteClipObj(clip);
            winplat::engine::DeleteStrObj(run);
            EXPECT_EQ(OemTextsOwed(), bandTop == 0);
        }
        OemWriteOwedTexts(*document, 0x7FFFFFFF);
        EXPECT_FALSE(OemTextsOwed());
    }
    EXPECT_EQ(Shown(Pieces()), (std::vector<std::string>{"H@100.000000", "H@100.000000"}));
}

// Hello held, World on its line starting left of Hello's right edge: the
// scale Hello is drawn at (per cent of its width), and World's.
class TextMergeFit : public TextRecording
{
protected:
    void ExpectHelloAndWorld(LONG helloRight, LONG worldLeft, double scale);
};

void TextMergeFit::ExpectHelloAndWorld(LONG helloRight, LONG worldLeft, double scale)
{
    Font font;
    TextRun hello(u"Hello", 100, 150, RECTL{100, 100, helloRight, 160});
    TextRun world(u"World", worldLeft, 150, RECTL{worldLeft, 100, 700, 160});
    Record(hello, font, true);
    EXPECT_TRUE(OemGetPendingRun().pending);
    Record(world, font, true);
    // World waits for the next hook.
    EXPECT_TRUE(OemGetPendingRun().pending);
    EXPECT_EQ(OemGetPendingRun().bounds.right, 700);
    FlushPendingTextTo(*document);
    std::vector<std::string> shown = Shown(Pieces());
    char expected[64];
    snprintf(expected, sizeof expected, "Hello@%f", scale);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], expected);
    // The fit was Hello's alone: World prints at full width.
    EXPECT_EQ(shown[1], "World@100.000000");
}

// Hello's letters would reach into World: squeezed to end 5 units before
// it, less 5%, measured at Hello's own full width.
TEST_F(TextMergeFit, HelloIntoWorldSqueezesHello)
{
    document->SelectFont(FontAttributes(u"Arial", 12, 0));
    const double width = document->GetTextWidth(u"Hello");
    ASSERT_GT(width, 75 / 4.0);
    ExpectHelloAndWorld(200, 180, (75 / 4.0) / width * 0.95 * 100);
}

// Only Hello's background reaches into World: its letters keep their
// width, where GDI draws them.
TEST_F(TextMergeFit, HelloAndWorldKeepsLettersThatFit)
{
    document->SelectFont(FontAttributes(u"Arial", 12, 0));
    ASSERT_LT(document->GetTextWidth(u"Hello"), 275 / 4.0);
    ExpectHelloAndWorld(400, 380, 100);
}

// World kerned two points into Hello's last letter, as a viewer places
// each word of a line: Hello keeps its width, as the bands draw it.
TEST_F(TextMergeFit, ASuccessorKernedIntoTheLastLetterKeepsTheWidth)
{
    document->SelectFont(FontAttributes(u"Arial", 12, 0));
    const LONG width = static_cast<LONG>(std::ceil(document->GetTextWidth(u"Hello") * 4));
    ExpectHelloAndWorld(100 + width, 100 + width - 8, 100);
}

TEST_F(TextRecording, MergingAnotherLineDrawsTheHeldRunAsItWas)
{
    Font font;
    TextRun first(u"Line one", 100, 150, RECTL{100, 100, 400, 160});
    TextRun second(u"Line two", 100, 250, RECTL{100, 200, 400, 260});
    Record(first, font, true);
    Record(second, font, true);
    FlushPendingTextTo(*document);
    EXPECT_EQ(Shown(Pieces()), (std::vector<std::string>{"Line one@100.000000", "Line two@100.000000"}));
}

// Tops are compared on the page: a run of the next band at the same
// band-relative top is on another line.
TEST_F(TextRecording, MergingComparesPageUnitsAcrossBands)
{
    Font font;
    TextRun first(u"Upper", 100, 50, RECTL{100, 10, 400, 60});
    TextRun second(u"Lower", 200, 50, RECTL{200, 10, 500, 60});
    Record(first, font, true, 0);
    Record(second, font, true, 100);
    FlushPendingTextTo(*document);
    EXPECT_EQ(Shown(Pieces()), (std::vector<std::string>{"Upper@100.000000", "Lower@100.000000"}));
}

// The underline of a run in the second band is the bar handed with it,
// filled on the page where it lies, in the run's colour, not in the colour
// of the stroke before it.
TEST_F(TextRecording, UnderlineInTheRunsColour)
{
    Font font(kTwelvePoints, 400, FM_SEL_UNDERSCORE);
    LGraphicsPath line;
    const float points[4] = {0, 0, 10, 10};
    line.AddLines(points, 2);
    document->StrokePathWithColour(Colour(0, 0, 255), line, 1, nullptr);
    TextRun run(u"Under", 400, 40, RECTL{400, 0, 800, 60});
    const RECTL bars[] = {{400, 44, 800, 48}, {0, 0, 0, 0}};
    OemRecordTextRun(*document, 1000, 2000, 1000, run.pstro, font.pfo, nullptr, nullptr, red, nullptr, false, bars);
    std::vector<std::string> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 3u);
    // (44 + 1000) / 4 = 261 points from the top: 791 - 261 = 530, a point deep.
    EXPECT_NE(pieces[2].find("100.000000 530.000000 m"), std::string::npos) << pieces[2];
    EXPECT_NE(pieces[2].find("200.000000 529.000000 l"), std::string::npos) << pieces[2];
    EXPECT_NE(pieces[2].find("1.000000 0.000000 0.000000 rg"), std::string::npos) << pieces[2];
}

// The bars GDI hands with a run (an underline, a strike-out) are filled
// where they lie, upright or turned, in the run's colour, after its text;
// in merge mode at once, before the held text. Bars of engine layouts of
// Arial 12 in the fonts' own positions.
TEST_F(TextRecording, BarsWhereGdiHandsThem)
{
    struct Case {
        const char* name;
        bool underline;
        bool strikeOut;
        LONG escapement;
        bool merge;
    } cases[] = {
            {"underline", true, false, 0, false},
            {"strike-out", false, true, 0, false},
            {"both", true, true, 0, false},
            {"underline turned a quarter", true, false, 900, false},
            {"underline, merged", true, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OemClearPendingText();
        LOGFONTW logFont{};
        logFont.lfHeight = -48;
        logFont.lfWeight = 400;
        logFont.lfUnderline = c.underline ? 1 : 0;
        logFont.lfStrikeOut = c.strikeOut ? 1 : 0;
        logFont.lfEscapement = c.escapement;
        logFont.lfOrientation = c.escapement;
        std::u16string(u"Arial").copy(logFont.lfFaceName, 5);
        FONTOBJ* pfo = winplat::engine::CreateFontObjForLogFont(logFont);
        ASSERT_NE(pfo, nullptr);
        winplat::engine::TextRunLayout layout;
        ASSERT_TRUE(winplat::engine::LayOutTextRun(pfo, u"Bars", 4, POINTL{400, 400}, &layout));
        ASSERT_EQ(layout.extraRects.size(), static_cast<size_t>(c.underline) + c.strikeOut);
        std::vector<RECTL> bars = layout.extraRects;
        bars.push_back(RECTL{0, 0, 0, 0});
        STROBJ* run = winplat::engine::CreateStrObj(layout.glyphs.data(), static_cast<ULONG>(layout.glyphs.size()),
                                                    u"Bars", layout.background, 0);
        OemRecordTextRun(*document, 0, 2000, 1000, run, pfo, nullptr, nullptr, red, nullptr, c.merge, bars.data());
        FlushPendingTextTo(*document);
        winplat::engine::DeleteStrObj(run);
        winplat::engine::DeleteFontObj(pfo);
        std::vector<std::string> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 1 + layout.extraRects.size());
        // The text after its bars when held, before them when not.
        const size_t text = c.merge ? pieces.size() - 1 : 0;
        EXPECT_NE(pieces[text].find(" Tj"), std::string::npos) << pieces[text];
        for (size_t i = 0; i < layout.extraRects.size(); ++i) {
            const RECTL& bar = layout.extraRects[i];
            const std::string& piece = pieces[c.merge ? i : i + 1];
            char corner[96];
            snprintf(corner, sizeof corner, "%f %f m", bar.left / 4.0, 791 - bar.top / 4.0);
            EXPECT_NE(piece.find(corner), std::string::npos) << corner << " in " << piece;
            snprintf(corner, sizeof corner, "%f %f l", bar.right / 4.0, 791 - bar.bottom / 4.0);
            EXPECT_NE(piece.find(corner), std::string::npos) << corner << " in " << piece;
            EXPECT_NE(piece.find("1.000000 0.000000 0.000000 rg"), std::string::npos) << piece;
        }
        delete document;
        document = new PdfWriter(out.windowsPath.c_str(), 1);
        document->BeginPage();
    }
}

// An underlined run across a band edge: each band fills its own part of
// the bar, cut to its rows, once.
TEST_F(TextRecording, BarAcrossABandEdgeIsFilledOnceABand)
{
    Font font(kTwelvePoints, 400, FM_SEL_UNDERSCORE);
    // The bar on page rows 96 to 104, bands of 100 rows.
    for (LONG bandTop : {0, 100}) {
        TextRun run(u"Edge", 400, 80 - bandTop, RECTL{400, 40 - bandTop, 800, 98 - bandTop});
        const RECTL bars[] = {{400, 96 - bandTop, 800, 104 - bandTop}, {0, 0, 0, 0}};
        OemRecordTextRun(*document, bandTop, 2000, 100, run.pstro, font.pfo, nullptr, nullptr, red, nullptr, false,
                         bars);
    }
    // The clip each fill of the bar is drawn in.
    std::vector<std::string> clips;
    std::string clip;
    for (const std::string& piece : Pieces()) {
        if (piece.find("W n") != std::string::npos)
            clip = piece;
        if (piece.find("100.000000 767.000000 m 200.000000 767.000000 l 200.000000 765.000000 l") !=
                    std::string::npos &&
            piece.find("f*") != std::string::npos)
            clips.push_back(clip);
    }
    ASSERT_EQ(clips.size(), 2u);
    // The band's rows: 0 to 25 points from the top, then 25 to 50.
    EXPECT_NE(clips[0].find("0.000000 791.000000 m 500.000000 791.000000 l 500.000000 766.000000 l"),
              std::string::npos) << clips[0];
    EXPECT_NE(clips[1].find("0.000000 766.000000 m 500.000000 766.000000 l 500.000000 741.000000 l"),
              std::string::npos) << clips[1];
}

// Glyph-index runs: the opaque rectangle first, then every glyph's outline
// in the text colour, however the engine batches the glyphs.
TEST_F(TextRecording, GlyphOutlinesInBatches)
{
    for (ULONG batch : {1u, 3u}) {
        winplat::test::SetEngineBatchLimit(batch);
        Font font;
        for (HGLYPH g = 1; g <= 4; ++g)
            AddTriangleGlyph(font, g);
        TextRun run(u"abcd", 40, 80, RECTL{40, 60, 200, 90}, SO_GLYPHINDEX_TEXTOUT);
        RECTL opaque = {40, 60, 200, 90};
        EXPECT_TRUE(OemRecordGlyphOutlines(*document, 0, run.pstro, font.pfo, nullptr, &opaque, red, white,
                                           R2_COPYPEN | (R2_COPYPEN << 8)));
    }
    winplat::test::SetEngineBatchLimit(0);
    std::vector<std::string> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 10u);
    for (size_t run = 0; run < 2; ++run) {
        EXPECT_NE(pieces[run * 5].find("1.000000 1.000000 1.000000 rg"), std::string::npos) << pieces[run * 5];
        EXPECT_NE(pieces[run * 5].find("10.000000 776.000000 m"), std::string::npos) << pieces[run * 5];
        for (size_t g = 1; g <= 4; ++g) {
            const std::string& piece = pieces[run * 5 + g];
            EXPECT_NE(piece.find("1.000000 0.000000 0.000000 rg"), std::string::npos) << piece;
            char start[64];
            snprintf(start, sizeof start, "%f 771.000000 m", 10 + (g - 1) * 5.0);
            EXPECT_NE(piece.find(start), std::string::npos) << start << " in " << piece;
        }
    }
}

// The bars handed with a glyph-index run (an underline, a strike-out) are
// filled after its glyphs in the text colour, up to the empty rectangle.
TEST_F(TextRecording, GlyphOutlinesFillTheBarsHandedWithThem)
{
    struct Case {
        std::vector<RECTL> extra;
        size_t bars;
    } cases[] = {
            {{}, 0},
            {{RECTL{40, 92, 200, 96}, RECTL{0, 0, 0, 0}}, 1},
            {{RECTL{40, 92, 200, 96}, RECTL{40, 70, 200, 72}, RECTL{0, 0, 0, 0}, RECTL{40, 0, 80, 8}}, 2},
            {{RECTL{40, 92, 40, 96}, RECTL{0, 0, 0, 0}}, 0},
    };
    for (const Case& c : cases) {
        Font font;
        AddTriangleGlyph(font, 1);
        TextRun run(u"a", 40, 80, RECTL{40, 60, 200, 90}, SO_GLYPHINDEX_TEXTOUT);
        EXPECT_TRUE(OemRecordGlyphOutlines(*document, 0, run.pstro, font.pfo, nullptr, nullptr, red, nullptr,
                                           R2_COPYPEN | (R2_COPYPEN << 8), c.extra.empty() ? nullptr : c.extra.data()));
        std::vector<std::string> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 1 + c.bars) << c.bars;
        if (c.bars > 0) {
            // 92 / 4 = 23 points from the top: 791 - 23 = 768; 4 rows deep.
            EXPECT_NE(pieces[1].find("10.000000 768.000000 m"), std::string::npos) << pieces[1];
            EXPECT_NE(pieces[1].find("50.000000 767.000000 l"), std::string::npos) << pieces[1];
            EXPECT_NE(pieces[1].find("1.000000 0.000000 0.000000 rg"), std::string::npos) << pieces[1];
        }
        delete document;
        document = new PdfWriter(out.windowsPath.c_str(), 1);
        document->BeginPage();
    }
}

TEST_F(TextRecording, GlyphOutlinesRefuseAnExclusiveOr)
{
    Font font;
    TextRun run(u"ab", 40, 80, RECTL{40, 60, 200, 90}, SO_GLYPHINDEX_TEXTOUT);
    EXPECT_FALSE(OemRecordGlyphOutlines(*document, 0, run.pstro, font.pfo, nullptr, nullptr, red, nullptr,
                                        R2_XORPEN | (R2_COPYPEN << 8)));
    EXPECT_TRUE(Pieces().empty());
}

}  // namespace
