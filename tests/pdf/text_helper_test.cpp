// The document's GDI measuring object: the fonts its selections make (three
// times the size, ClearType quality, no strike-out; an equal request keeps
// its font), the measures and glyph indices of its canvas against GDI's own,
// and no font left behind by any number of selections, the document's life
// included.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/LArray.h"
#include "imaging/FontAttributes.h"
#include "imaging/LFont.h"
#include "pdf/PdfTextHelper.h"
#include "text_layout_support.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"
#include "winplat/testing.h"

namespace {

// Copies the font's LOGFONTW out so a test can check the fields GDI was asked for.
LOGFONTW Read(const LFont& font)
{
    LOGFONTW logFont;
    font.GetLogFont(logFont);
    return logFont;
}

// Counts font objects alive in the process; tests compare counts before and after, never absolute
// values.
size_t LiveFonts() { return winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Font); }

TEST(TextHelper, ASelectionFromARequestIsThreeTimesItsSize)
{
    PdfTextHelper helper;
    // No font exists until the first selection.
    EXPECT_FALSE(helper.GetFont().IsValid());
    helper.SetFontSpec(FontAttributes(u"Arial", 10.5f, FontAttributes::kBold | FontAttributes::kItalic |
                                                          FontAttributes::kUnderline | FontAttributes::kStrikeOut),
                       3.0);
    LOGFONTW logFont = Read(helper.GetFont());
    EXPECT_EQ(logFont.lfHeight, -32);  // 31.5 rounded away from zero
    EXPECT_EQ(logFont.lfWeight, 700);
    EXPECT_EQ(logFont.lfItalic, 1);
    EXPECT_EQ(logFont.lfUnderline, 1);
    // Strike-out in a request is never passed on to the font.
    EXPECT_EQ(logFont.lfStrikeOut, 0);
    EXPECT_EQ(logFont.lfQuality, LFont::kClearTypeQuality);
    EXPECT_EQ(std::u16string(logFont.lfFaceName), u"Arial");
    // The font is the one the canvas measures with.
    EXPECT_EQ(GetCurrentObject(helper.GetCanvas().GetHdc(), OBJ_FONT), helper.GetFont().GetHandle());
}

// Heights past the range hold at its ends: the negation of the most
// negative height once overflowed.
TEST(TextHelper, ASelectionOfAnAbsurdSizeHoldsTheHeightInRange)
{
    // The height is the negated scaled size: −715827883 × 3 is just past 2147483647 and holds
    // there, and 1e10 holds at −2147483647 rather than −2147483648.
    const struct {
        float size;
        LONG height;
    } cases[] = {{-1e10f, 2147483647}, {-715827883.0f, 2147483647}, {1e10f, -2147483647}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // A fresh helper for each case, so no earlier selection is kept.
        PdfTextHelper helper;
        helper.SetFontSpec(FontAttributes(u"Arial", c.size, 0), 3.0);
        EXPECT_EQ(Read(helper.GetFont()).lfHeight, c.height);
    }
}

TEST(TextHelper, ASelectionFromAGdiFontScalesItsHeight)
{
    PdfTextHelper helper;
    LFont font(-11, false, false, true, u"Times New Roman", true);
    helper.SetFont(font, 3.0);
    LOGFONTW logFont = Read(helper.GetFont());
    // −11 × 3; italic and strike-out are carried over from the GDI font, unlike a request's
    // strike-out.
    EXPECT_EQ(logFont.lfHeight, -33);
    EXPECT_EQ(logFont.lfItalic, 1);
    EXPECT_EQ(logFont.lfStrikeOut, 1);
    EXPECT_EQ(logFont.lfQuality, LFont::kClearTypeQuality);
    helper.SetFont(font, 1.5);
    // −11 × 1.5 = −16.5, rounded away from zero.
    EXPECT_EQ(Read(helper.GetFont()).lfHeight, -17);  // -16.5
    // SetFontHeight takes the height as given, with no scale applied.
    helper.SetFontHeight(-40);
    EXPECT_EQ(Read(helper.GetFont()).lfHeight, -40);
    EXPECT_EQ(GetCurrentObject(helper.GetCanvas().GetHdc(), OBJ_FONT), helper.GetFont().GetHandle());
    // The source font is the caller's and stays as it was.
    EXPECT_EQ(Read(font).lfHeight, -11);
    EXPECT_EQ(font.GetPrevious(), nullptr);
}

TEST(TextHelper, TenThousandSelectionsLeaveTheFontCountFlat)
{
    // Counted before the helper exists, so the end check covers everything the helper makes.
    size_t before = LiveFonts();
    {
        PdfTextHelper helper;
        LFont gdiFont(-12, false, false, false, u"Arial", false);
        helper.SetFontSpec(FontAttributes(u"Arial", 12, 0), 3.0);
        // The one font alive after the first selection is the baseline: later selections may
        // replace it but must not add to it.
        size_t withOne = LiveFonts();
        for (int i = 0; i < 10000; ++i) {
            // Cycles the three ways of selecting: a request (alternating faces, sizes 8 to 12,
            // flag values 0 to 3), a GDI font, a bare height.
            switch (i % 3) {
            case 0:
                helper.SetFontSpec(FontAttributes(i % 2 ? u"Arial" : u"Courier New", 8.0f + i % 5, i % 4), 3.0);
                break;
            case 1:
                helper.SetFont(gdiFont, 3.0);
                break;
            default:
                helper.SetFontHeight(-10 - i % 9);
                break;
            }
        }
        EXPECT_EQ(LiveFonts(), withOne);
        EXPECT_EQ(GetCurrentObject(helper.GetCanvas().GetHdc(), OBJ_FONT), helper.GetFont().GetHandle());
    }
    // Destroying the helper at the end of the block must release its last font too.
    EXPECT_EQ(LiveFonts(), before);
}

TEST(TextHelper, AnEqualRequestKeepsTheFontAndAnyOtherMakesANewOne)
{
    PdfTextHelper helper;
    helper.SetFontSpec(FontAttributes(u"Arial", 10, FontAttributes::kBold), 3.0);
    const HGDIOBJ first = helper.GetFont().GetHandle();
    ASSERT_NE(first, nullptr);
    // Strike-out is never asked of the font, so it makes no other request.
    helper.SetFontSpec(FontAttributes(u"Arial", 10, FontAttributes::kBold | FontAttributes::kStrikeOut), 3.0);
    EXPECT_EQ(helper.GetFont().GetHandle(), first);
    // Each request differs from the kept one in a single respect: size, italic, underline or face.
    const struct {
        const char16_t* face;
        float size;
        int32_t flags;
    } others[] = {
        {u"Arial", 10.5f, FontAttributes::kBold},
        {u"Arial", 10, FontAttributes::kBold | FontAttributes::kItalic},
        {u"Arial", 10, FontAttributes::kBold | FontAttributes::kUnderline},
        {u"Times New Roman", 10, FontAttributes::kBold},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(std::string(other.face, other.face + std::char_traits<char16_t>::length(other.face)));
        const HGDIOBJ before = helper.GetFont().GetHandle();
        helper.SetFontSpec(FontAttributes(other.face, other.size, other.flags), 3.0);
        EXPECT_NE(helper.GetFont().GetHandle(), before);
        // Back to the first request: its font is made again, −10 × 3 = −30 high, weight 700.
        helper.SetFontSpec(FontAttributes(u"Arial", 10, FontAttributes::kBold), 3.0);
        EXPECT_EQ(Read(helper.GetFont()).lfHeight, -30);
        EXPECT_EQ(Read(helper.GetFont()).lfWeight, 700);
        EXPECT_EQ(std::u16string(Read(helper.GetFont()).lfFaceName), u"Arial");
    }
    // A selection of another kind between two equal requests: the second
    // makes its font again.
    LFont gdiFont(-12, false, false, false, u"Courier New", false);
    // A GDI font, then the earlier request: the request must not be mistaken for the one kept
    // before.
    helper.SetFont(gdiFont, 3.0);
    helper.SetFontSpec(FontAttributes(u"Arial", 10, FontAttributes::kBold), 3.0);
    EXPECT_EQ(std::u16string(Read(helper.GetFont()).lfFaceName), u"Arial");
    // A bare height between two equal requests; the second must bring the height back to −30.
    helper.SetFontHeight(-50);
    helper.SetFontSpec(FontAttributes(u"Arial", 10, FontAttributes::kBold), 3.0);
    EXPECT_EQ(Read(helper.GetFont()).lfHeight, -30);
    EXPECT_EQ(GetCurrentObject(helper.GetCanvas().GetHdc(), OBJ_FONT), helper.GetFont().GetHandle());
}

TEST(TextHelper, GlyphIndicesAreGdisForTheHelpersFont)
{
    PdfTextHelper helper;
    LArray<unsigned short> glyphs;
    // Before any font is selected the lookup yields nothing.
    helper.GetGlyphIndices(u"abc", glyphs);
    EXPECT_EQ(glyphs.GetCount(), 0u) << "no font yet";
    helper.SetFontSpec(FontAttributes(u"Arial", 10, 0), 3.0);
    // A character Arial has no glyph for gives 0xFFFF.
    const char16_t text[] = u"H\u0416\u4E2D\u20AC";
    // GDI's own indices from a separate memory DC, missing glyphs marked 0xFFFF; the DC gets its
    // previous font back before it is deleted.
    auto expected = [&](HFONT font) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, font);
        WORD indices[4] = {};
        EXPECT_EQ(GetGlyphIndicesW(dc, text, 4, indices, GGI_MARK_NONEXISTING_GLYPHS), 4u);
        SelectObject(dc, previous);
        DeleteDC(dc);
        return std::vector<WORD>(indices, indices + 4);
    };
    const std::vector<WORD> arial = expected(static_cast<HFONT>(helper.GetFont().GetHandle()));
    // Confirms the premise: one character has no glyph in this face and the first has one.
    EXPECT_EQ(arial[2], 0xFFFF);
    EXPECT_NE(arial[0], 0xFFFF);
    helper.GetGlyphIndices(text, glyphs);
    ASSERT_EQ(glyphs.GetCount(), 4u);
    EXPECT_EQ(std::vector<WORD>(glyphs.GetData(), glyphs.GetData() + 4), arial);
    // Another font put into the canvas does not answer for the helper's.
    LFont other(-30, false, false, false, u"DejaVu Sans", false);
    HDC canvas = helper.GetCanvas().GetHdc();
    // Puts another font into the helper's DC behind its back; the answer must still be for the
    // helper's own font.
    HGDIOBJ held = SelectObject(canvas, other.GetHandle());
    helper.GetGlyphIndices(text, glyphs);
    ASSERT_EQ(glyphs.GetCount(), 4u);
    EXPECT_EQ(std::vector<WORD>(glyphs.GetData(), glyphs.GetData() + 4), arial);
    // The other font really gives different indices, so the check above is not passed by chance.
    EXPECT_NE(expected(static_cast<HFONT>(other.GetHandle())), arial);
    // Restores the DC's font so the helper's canvas is as it was.
    SelectObject(canvas, held);
}

// GDI's indices of text in font, from a DC of their own.
std::vector<WORD> GdiGlyphs(HGDIOBJ font, const std::u16string& text)
{
    // The same lookup as the lambda above; GDI must convert every unit of the text.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    std::vector<WORD> indices(text.size());
    EXPECT_EQ(GetGlyphIndicesW(dc, text.data(), static_cast<INT>(text.size()), indices.data(),
                               GGI_MARK_NONEXISTING_GLYPHS),
              text.size());
    SelectObject(dc, previous);
    DeleteDC(dc);
    return indices;
}

// Copies the helper's LArray into a vector so it compares directly with GDI's.
std::vector<WORD> HelperGlyphs(const PdfTextHelper& helper, const std::u16string& text)
{
    LArray<unsigned short> glyphs;
    helper.GetGlyphIndices(text.c_str(), glyphs);
    return std::vector<WORD>(glyphs.GetData(), glyphs.GetData() + glyphs.GetCount());
}

TEST(TextHelper, ALookupOfTheTextBeforeAnswersForTheFontNowAndTheTextNow)
{
    // The helper keeps its last lookup for the next of the same text: each
    // change of font or of text below must still give GDI's indices.
    PdfTextHelper helper;
    const std::u16string text = u"Wax\u20AC";
    helper.SetFontSpec(FontAttributes(u"Arial", 10, 0), 3.0);
    const std::vector<WORD> arial = GdiGlyphs(helper.GetFont().GetHandle(), text);
    EXPECT_EQ(HelperGlyphs(helper, text), arial);
    // A second lookup of the same text, which the kept lookup may answer, must give the same
    // indices.
    EXPECT_EQ(HelperGlyphs(helper, text), arial);
    const struct {
        const char* name;
        std::u16string text;
    } texts[] = {
        {"a longer text with the same start", text + u"x"},
        {"a shorter one", text.substr(0, 3)},
        {"one unit changed", u"Wbx\u20AC"},
        {"a text too long to keep", std::u16string(100, u'W') + u"\u4E2D"},
    };
    for (const auto& other : texts) {
        SCOPED_TRACE(other.name);
        // Each text is looked up twice, fresh and then again, and both must match GDI.
        EXPECT_EQ(HelperGlyphs(helper, other.text), GdiGlyphs(helper.GetFont().GetHandle(), other.text));
        EXPECT_EQ(HelperGlyphs(helper, other.text), GdiGlyphs(helper.GetFont().GetHandle(), other.text));
    }
    // The first text again after the others still gives its own indices.
    EXPECT_EQ(HelperGlyphs(helper, text), arial);
    // Each way of making a new font: its indices differ from Arial's.
    LFont dejaVu(-30, false, false, false, u"DejaVu Sans", false);
    const struct {
        const char* name;
        std::function<void()> select;
    } selections[] = {
        {"a font of another face", [&] { helper.SetFont(dejaVu, 3.0); }},
        {"a request of another face", [&] { helper.SetFontSpec(FontAttributes(u"Courier New", 10, 0), 3.0); }},
    };
    for (const auto& selection : selections) {
        SCOPED_TRACE(selection.name);
        // Back to the first face with the kept lookup warmed before each change of font.
        helper.SetFontSpec(FontAttributes(u"Arial", 10, 0), 3.0);
        ASSERT_EQ(HelperGlyphs(helper, text), arial);
        selection.select();
        const std::vector<WORD> now = GdiGlyphs(helper.GetFont().GetHandle(), text);
        // Checks the premise: the new face's indices really differ from the first face's.
        EXPECT_NE(now, arial);
        EXPECT_EQ(HelperGlyphs(helper, text), now);
    }
}

TEST(TextHelper, WidthsAreGdiExtentsOfTheHelpersFont)
{
    PdfTextHelper helper;
    helper.SetFontSpec(FontAttributes(u"Arial", 10, 0), 3.0);
    // The helper's own DC, so the extents compare in the same font.
    HDC hdc = helper.GetCanvas().GetHdc();
    for (const char16_t* text : {u"Hello, World", u"iiii", u"WWWW", u"Text layout"}) {
        SIZE size = {0, 0};
        std::u16string s(text);
        ASSERT_TRUE(GetTextExtentPoint32W(hdc, text, static_cast<int>(s.size()), &size));
        EXPECT_EQ(helper.GetTextWidth(text), size.cx) << std::string(s.begin(), s.end());
    }
    TEXTMETRICW metrics;
    ASSERT_TRUE(GetTextMetricsW(hdc, &metrics));
    // One line measures one tmHeight, and two lines measure exactly twice that.
    EXPECT_EQ(helper.MeasureTextHeight(u"one", 1000), metrics.tmHeight);
    EXPECT_EQ(helper.MeasureTextHeight(u"one\r\ntwo", 1000), 2 * metrics.tmHeight);
}

TEST(TextHelper, ColoursAreKept)
{
    PdfTextHelper helper;
    // The text colour starts at 0 in its first component.
    EXPECT_EQ(helper.GetTextColour()[0], 0);
    helper.SetTextColour(0.25, 0.5, 1);
    helper.SetBackgroundColour(1, 0.75, 0);
    EXPECT_EQ(helper.GetTextColour()[1], 0.5);
    EXPECT_EQ(helper.GetTextColour()[2], 1);
    EXPECT_EQ(helper.GetBackgroundColour()[1], 0.75);
}

TEST(TextHelper, DocumentsLeaveNoGdiObjectBehind)
{
    size_t fonts = LiveFonts();
    // DCs are counted too, since each document's helper holds a canvas.
    size_t dcs = winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::DC);
    // Twenty documents, each made, given a selection and destroyed inside the loop body.
    for (int i = 0; i < 20; ++i) {
        pdftest::OutputFile out = pdftest::MakeOutputFile("helper" + std::to_string(i) + ".pdf");
        pdftest::LayoutDocument document(out.windowsPath.c_str(), pdftest::kLayoutFormat);
        document.GetTextHelper().SetFontSpec(FontAttributes(u"Arial", 12, 0), 3.0);
    }
    EXPECT_EQ(LiveFonts(), fonts);
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::DC), dcs);
}

TEST(TextHelper, GdiWrappedHeightAddsTheLineSpacingBetweenLines)
{
    pdftest::OutputFile out = pdftest::MakeOutputFile("gdi-heights.pdf");
    pdftest::LayoutDocument document(out.windowsPath.c_str(), pdftest::kLayoutFormat);
    document.SetLineSpacing(0.1);  // 7.2 points at 72 dpi: 7 added
    PdfTextHelper& helper = document.GetTextHelper();
    helper.SetFontSpec(FontAttributes(u"Arial", 10, 0), 3.0);
    // One line's height in points: the helper measures at three times the size, so its result is
    // divided by 3.
    double one = helper.MeasureTextHeight(u"x", 3000) / 3;
    float width = document.Fits(4);
    // Empty text has no height at all.
    EXPECT_FLOAT_EQ(document.MeasureWrappedHeightGdi(u"", width, false, 0, false), 0);
    EXPECT_FLOAT_EQ(document.MeasureWrappedHeightGdi(u"one", width, false, 0, false), static_cast<float>(one));
    // A width of four characters puts each word on a line of its own: three lines and two spacings
    // of 7.
    EXPECT_FLOAT_EQ(document.MeasureWrappedHeightGdi(u"one two six", width, false, 0, false),
                    static_cast<float>(3 * one + 2 * 7));
    // With the third argument true the same text measures as two lines and one spacing.
    EXPECT_FLOAT_EQ(document.MeasureWrappedHeightGdi(u"one two six", width, true, 0, false),
                    static_cast<float>(2 * one + 7));
}

// One line measured by GDI: the helper's font re-made three times the
// document's font size high (truncated), the width a third of GDI's.
TEST(TextHelper, MeasureTextIsAThirdOfTheWidthAtThreeTimesTheSize)
{
    // 10 × 3 = 30, 10.5 × 3 = 31.5 truncated to 31, 7.9 × 3 = 23.7 truncated to 23.
    const struct {
        float size;
        LONG height;
    } cases[] = {{10, 30}, {10.5f, 31}, {7.9f, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        pdftest::OutputFile out = pdftest::MakeOutputFile("measure.pdf");
        pdftest::LayoutDocument document(out.windowsPath.c_str(), pdftest::kLayoutFormat);
        document.SelectFont(FontAttributes(u"Arial", c.size, 0));
        const double width = document.MeasureText(u"Hello, World");
        EXPECT_EQ(Read(document.GetTextHelper().GetFont()).lfHeight, c.height);
        // GDI's own extent of the text in an Arial of that height.
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HFONT font = CreateFontW(c.height, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, u"Arial");
        HGDIOBJ previous = SelectObject(dc, font);
        SIZE size = {0, 0};
        ASSERT_TRUE(GetTextExtentPoint32W(dc, u"Hello, World", 12, &size));
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        EXPECT_GT(size.cx, 0);
        // The document's width is exactly a third of GDI's extent.
        EXPECT_DOUBLE_EQ(width, size.cx / 3.0);
    }
    // Without an output file nothing is measured.
    pdftest::LayoutDocument closed(u"C:\\no such folder\\measure.pdf", pdftest::kLayoutFormat);
    closed.SelectFont(FontAttributes(u"Arial", 10, 0));
    EXPECT_FALSE(closed.IsFileOpen());
    EXPECT_EQ(closed.MeasureText(u"Hello, World"), 0);
}

}  // namespace
