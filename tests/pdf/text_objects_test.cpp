// The text objects of runs in the standard fonts, by exact bytes, and whole
// files of text read back by pdftotext, pdffonts, qpdf and mutool.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "a4_format.h"
#include "occurrences.h"
#include "imaging/LFont.h"
#include "pdf/PdfWriter.h"
#include "winplat/testing.h"
#include "pdf_support.h"

namespace {

using pdftest::kA4Points;

// Converts UTF-16 text to UTF-8 so the expected pdftotext output can be built from the same u16
// rows that are drawn; each code point becomes one to four bytes.
std::string U8(const std::u16string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // A high surrogate followed by any unit is joined into one code point; for example D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        // The byte count follows the code point's range; é (0xE9) becomes C0|3 = C3 and 80|0x29 =
        // A9, and 0x1F600 becomes F0 9F 98 80.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A document with one page open, for the tests that read its bytes.
struct TextFile {
    // The output file is declared before the writer, so it is built first and its path exists when
    // the document's member initialiser reads it.
    pdftest::OutputFile out = pdftest::MakeOutputFile("text.pdf");
    PdfWriter document{out.windowsPath.c_str(), kA4Points};
    // A page is opened at once, so each test can write text without calling BeginPage itself.
    TextFile() { document.BeginPage(); }
    // Ends the open page, finishes the document and returns the file's bytes; call it once per
    // TextFile, after all drawing.
    std::string Finish()
    {
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
        return pdftest::ReadHostFile(out.hostPath);
    }
};

using pdftest::Count;

TEST(TextObjects, HelveticaRunByBytes)
{
    TextFile file;
    file.document.SelectStandardFont(u"Helvetica", false, false, 11);
    EXPECT_STREQ(file.document.GetFontName(), "Helvetica");
    // A requested 11 points is selected as 10; in these tests 22 gives 20 and 33 gives 30.
    EXPECT_FLOAT_EQ(file.document.GetFontSize(), 10);
    double pen = 100;
    EXPECT_TRUE(file.document.WriteTextObject("Helvetica", u"A(b)", &pen, 700, nullptr, false));
    // The pen moves by the glyph widths in thousandths of an em: A 667, ( 333, b 556, ) 333, so
    // 1889 × 10 / 1000 = 18.89 points.
    EXPECT_DOUBLE_EQ(pen, 100 + (667 + 333 + 556 + 333) * 10 / 1000.0);
    std::string pdf = file.Finish();
    // Object 1 is the dictionary, written before its first use.
    EXPECT_EQ(pdftest::ObjectText(pdf, 1), "<</Type /Font /BaseFont /Helvetica /Subtype /Type1 /Encoding /WinAnsiEncoding>>");
    // The page's resource names the dictionary with the FNT_ prefix before the font name.
    EXPECT_NE(pdf.find("/Font << /FNT_Helvetica 1 0 R >>"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("/ProcSet [/PDF /Text ]"), std::string::npos);
    std::vector<std::string> pieces = pdftest::PageContentPieces(pdf);
    ASSERT_EQ(pieces.size(), 1u);
    // The fill colour comes before BT, the run's y is its baseline as passed, and the parentheses
    // in the string are escaped.
    EXPECT_EQ(pieces[0], "0.000000 0.000000 0.000000 rg\r\n"
                         "BT\r\n/FNT_Helvetica 10.000000 Tf 100.000000 Tz 0.000000 Tw\r\n"
                         "100.000000 700.000000 Td\r\n(A\\(b\\)) Tj\r\nET\r\n");
}

// The run's y is the bottom of its line: the baseline sits the font's
// descent above it (Helvetica: 0.207 em), as the line height says.
TEST(TextObjects, BaselineSitsTheDescentAboveTheBottom)
{
    TextFile file;
    file.document.SelectStandardFont(u"Helvetica", false, false, 22);
    // Line height is ascent plus descent in thousandths (718 + 207) at the selected 20 points,
    // which is 18.5.
    EXPECT_FLOAT_EQ(file.document.GetLineHeight(), 20 * (718 + 207) / 1000.0f);
    EXPECT_FLOAT_EQ(file.document.GetAscent(), 20 * 718 / 1000.0f);
    EXPECT_TRUE(file.document.DrawTextRun(u"x", 50, 100, 0));
    std::vector<std::string> pieces = pdftest::PageContentPieces(file.Finish());
    ASSERT_EQ(pieces.size(), 1u);
    // DrawTextRun's y is the bottom of the line: 100 + 20 × 0.207 = 104.14 is where the baseline
    // goes.
    EXPECT_NE(pieces[0].find("50.000000 104.140000 Td"), std::string::npos) << pieces[0];
}

TEST(TextObjects, DictionaryOncePerDocumentResourcePerPage)
{
    TextFile file;
    double pen = 0;
    file.document.WriteTextObject("Times-Roman", u"one", &pen, 10, nullptr, false);
    file.document.WriteTextObject("Times-Roman", u"two", &pen, 10, nullptr, false);
    // The page is ended here so that a second page uses the same font, which tests that the
    // dictionary is shared across pages.
    file.document.EndPage();
    file.document.BeginPage();
    file.document.WriteTextObject("Times-Roman", u"three", &pen, 10, nullptr, false);
    std::string pdf = file.Finish();
    // One font dictionary for the whole file, but each of the two pages lists it among its
    // resources; the hyphen in Times-Roman becomes an underscore in the resource name.
    EXPECT_EQ(Count(pdf, "/BaseFont /Times-Roman"), 1u);
    EXPECT_EQ(Count(pdf, "/Font << /FNT_Times_Roman 1 0 R >>"), 2u) << pdf;
    pdftest::ExpectQpdfClean(file.out.hostPath);
}

TEST(TextObjects, DictionariesOfEveryKind)
{
    struct Case {
        const char* name;
        const char* body;
    };
    // Symbol and ZapfDingbats get no /Encoding entry, while the other standard fonts get
    // WinAnsiEncoding.
    const Case cases[] = {
        {"Symbol", "<</Type /Font /BaseFont /Symbol /Subtype /Type1>>"},
        {"ZapfDingbats", "<</Type /Font /BaseFont /ZapfDingbats /Subtype /Type1>>"},
        {"Courier-BoldOblique", "<</Type /Font /BaseFont /Courier-BoldOblique /Subtype /Type1 /Encoding /WinAnsiEncoding>>"},
        // A name no standard font has is written in the selection's
        // standard font (Courier after a page start), never as a TrueType
        // font the file does not carry.
        {"Arial,Bold", "<</Type /Font /BaseFont /Courier /Subtype /Type1 /Encoding /WinAnsiEncoding>>"},
    };
    for (const Case& c : cases) {
        // A fresh file for each case, so the font dictionary is always object 1.
        TextFile file;
        double pen = 0;
        EXPECT_TRUE(file.document.WriteTextObject(c.name, u"ab", &pen, 10, nullptr, false));
        std::string pdf = file.Finish();
        EXPECT_EQ(pdftest::ObjectText(pdf, 1), c.body) << c.name;
    }
}

TEST(TextObjects, NothingWithoutPageOrText)
{
    pdftest::OutputFile out = pdftest::MakeOutputFile("none.pdf");
    PdfWriter document(out.windowsPath.c_str(), kA4Points);
    double pen = 5;
    // With no page open both calls fail; after BeginPage an empty text fails too.
    EXPECT_FALSE(document.WriteTextObject("Helvetica", u"a", &pen, 0, nullptr, false));
    EXPECT_FALSE(document.DrawTextRun(u"a", 0, 0, 0));
    document.BeginPage();
    EXPECT_FALSE(document.WriteTextObject("Helvetica", u"", &pen, 0, nullptr, false));
    EXPECT_FALSE(document.DrawTextRun(u"", 0, 0, 0));
    // A failed call leaves the pen where it was and uses no object number, so the next one is
    // still 1.
    EXPECT_EQ(pen, 5);
    EXPECT_EQ(document.GetNextObjectNumber(), 1);
}

struct NameCase {
    std::string font;
    bool embedded;
    std::string resource;
};

TEST(TextObjects, ResourceNames)
{
    // Bytes that are neither letters nor digits become underscores; "Café" has é as two UTF-8
    // bytes, so "Café#1" gives three underscores. A name is kept only while prefix plus name fit
    // in 259 characters: 5 + 254 and 9 + 250 fit, one more character leaves only the prefix.
    const NameCase cases[] = {
        {"Helvetica-Bold", false, "/FNT_Helvetica_Bold"},
        {"Arial,BoldItalic", true, "/FNT_EMD_Arial_BoldItalic"},
        {"Times New Roman", false, "/FNT_Times_New_Roman"},
        {"Caf\xc3\xa9#1", false, "/FNT_Caf___1"},
        {"", false, "/FNT_"},
        {std::string(254, 'a'), false, "/FNT_" + std::string(254, 'a')},
        {std::string(255, 'a'), false, "/FNT_"},
        {std::string(250, 'a'), true, "/FNT_EMD_" + std::string(250, 'a')},
        {std::string(251, 'a'), true, "/FNT_EMD_"},
        {std::string(400, 'a'), true, "/FNT_EMD_"},
    };
    for (const NameCase& c : cases) {
        // 260 bytes holds the longest name the cases allow, 259 characters, plus its terminator.
        char out[260];
        PdfDocument::MakeFontResourceName(out, c.font.c_str(), c.embedded);
        EXPECT_EQ(out, c.resource) << c.font.size();
    }
}

TEST(TextObjects, StringEscapes)
{
    // Only parentheses and backslashes are escaped; high bytes, CR, LF and % pass through
    // unchanged, and 600 parentheses give 1200 bytes with no cut.
    const std::pair<std::string, std::string> cases[] = {
        {"A(b)", "A\\(b\\)"},
        {"\\", "\\\\"},
        {"))((", "\\)\\)\\(\\("},
        {"\xe9\x80\r\n%", "\xe9\x80\r\n%"},
        {"", ""},
        {std::string(600, '('), [] {
             std::string s;
             for (int i = 0; i < 600; ++i)
                 s += "\\(";
             return s;
         }()},
    };
    for (const auto& c : cases) {
        LStringA out;
        // The leading "<" checks that the escape function appends to the string rather than
        // replacing it.
        out.Append("<");
        PdfDocument::AppendPdfStringEscaped(out, c.first.c_str());
        EXPECT_EQ(std::string(out.GetText()), "<" + c.second);
    }
}

TEST(TextObjects, SubsetTagsCountUp)
{
    pdftest::OutputFile out = pdftest::MakeOutputFile("tags.pdf");
    PdfWriter document(out.windowsPath.c_str(), kA4Points);
    std::vector<std::string> tags;
    // Tags count per document in base 26 over six capitals, so after AAAAAZ (25) comes AAAABA
    // (26).
    for (int i = 0; i < 28; ++i) {
        // Six letters and the terminator.
        char tag[7];
        document.MakeSubsetTag(tag);
        tags.push_back(tag);
    }
    EXPECT_EQ(tags[0], "AAAAAA");
    EXPECT_EQ(tags[1], "AAAAAB");
    EXPECT_EQ(tags[25], "AAAAAZ");
    EXPECT_EQ(tags[26], "AAAABA");
    EXPECT_EQ(tags[27], "AAAABB");
}

TEST(TextObjects, UnderlineWithoutTrueType)
{
    TextFile file;
    file.document.SelectStandardFont(u"Helvetica", false, false, 22);
    file.document.SetUnderline(true);
    double pen = 10;
    file.document.WriteTextObject("Helvetica", u"AB", &pen, 100, nullptr, false);
    std::vector<std::string> pieces = pdftest::PageContentPieces(file.Finish());
    ASSERT_EQ(pieces.size(), 1u);
    // Width 1 and 2 points below the baseline, the run's width long (1334
    // thousandths at 20 points), before BT.
    EXPECT_EQ(pieces[0], "0.000000 0.000000 0.000000 rg\r\n"
                         "q\r\n1.000000 w\r\n10.000000 98.000000 m\r\n36.680000 98.000000 l\r\n"
                         "0.000000 0.000000 0.000000 RG\r\nS\r\nQ\r\n"
                         "BT\r\n/FNT_Helvetica 20.000000 Tf 100.000000 Tz 0.000000 Tw\r\n"
                         "10.000000 100.000000 Td\r\n(AB) Tj\r\nET\r\n");
}

TEST(TextObjects, RotatedRunCarriesTheMatrix)
{
    TextFile file;
    file.document.SelectStandardFont(u"Courier", false, false, 11);
    file.document.SetUnderline(true);
    // Underline is on and the run is turned a quarter turn.
    EXPECT_TRUE(file.document.DrawTextRun(u"ab", 100, 200, static_cast<float>(M_PI / 2)));
    std::vector<std::string> pieces = pdftest::PageContentPieces(file.Finish());
    ASSERT_EQ(pieces.size(), 1u);
    // Courier's descent at 10 points: the baseline 1.57 above y.
    EXPECT_NE(pieces[0].find("cm\r\n"), std::string::npos);
    // Courier's descent at 10 points is 157 thousandths, 1.57, added to y; the same matrix is
    // placed as cm for the underline and as Tm for the text.
    EXPECT_NE(pieces[0].find("1.000000 -1.000000 -0.000000 100.000000 201.570000 cm"), std::string::npos) << pieces[0];
    EXPECT_NE(pieces[0].find("1.000000 -1.000000 -0.000000 100.000000 201.570000 Tm"), std::string::npos) << pieces[0];
}

TEST(TextObjects, FillColourWrittenOnlyWhenItChanged)
{
    TextFile file;
    double pen = 0;
    file.document.SetColour(Colour(255, 0, 0));
    file.document.WriteTextObject("Helvetica", u"a", &pen, 10, nullptr, false);
    file.document.WriteTextObject("Helvetica", u"b", &pen, 10, nullptr, false);
    file.document.SetColour(Colour(0, 0, 255));
    file.document.WriteTextObject("Helvetica", u"c", &pen, 10, nullptr, false);
    std::vector<std::string> pieces = pdftest::PageContentPieces(file.Finish());
    ASSERT_EQ(pieces.size(), 3u);
    // The fill colour is written only when it differs from the last one written: red before the
    // first run, nothing before the second, blue before the third.
    EXPECT_EQ(pieces[0].rfind("1.000000 0.000000 0.000000 rg\r\nBT", 0), 0u) << pieces[0];
    EXPECT_EQ(pieces[1].rfind("BT", 0), 0u) << pieces[1];
    EXPECT_EQ(pieces[2].rfind("0.000000 0.000000 1.000000 rg\r\nBT", 0), 0u) << pieces[2];
}

// A selection through the text hook's request: the TrueType name is kept
// and its font read for embedding; Latin text goes to the standard font the
// face maps to, and a face that maps to none embeds it (written null: the
// Type0 font at the number its text reserved).
struct SelectionCase {
    // The face name passed in the request.
    const char16_t* face;
    int32_t flags;
    // The name the selection is expected to report: spaces removed, style after a comma.
    const char* fontName;
    // Index of the standard font the face maps to, or -1 when none; in these cases Helvetica is 0,
    // Helvetica-Bold 1, Times-Italic 6, Courier-Bold 9 and Symbol 12.
    int32_t standard;
    // BaseFont of the Type1 dictionary written for the run; null when the face is embedded as a
    // Type0 font instead.
    const char* written;
};

TEST(TextObjects, SelectionsFromRequests)
{
    const SelectionCase cases[] = {
        {u"Arial", FontAttributes::kBold, "Arial,Bold", 1, "Helvetica-Bold"},
        {u"Arial", 0, "Arial", 0, "Helvetica"},
        {u"Helvetica", 0, "Helvetica", 0, "Helvetica"},
        {u"Times New Roman", FontAttributes::kItalic, "TimesNewRoman,Italic", 6, "Times-Italic"},
        {u"Times New Roman", FontAttributes::kBold | FontAttributes::kItalic, "TimesNewRoman,BoldItalic", 7,
         "Times-BoldItalic"},
        {u"Courier", FontAttributes::kBold, "Courier,Bold", 9, "Courier-Bold"},
        {u"Symbol", 0, "Symbol", 12, "Symbol"},
        {u"Symbol", FontAttributes::kBold, "Symbol,Bold", -1, nullptr},
        {u"Courier New", FontAttributes::kItalic, "CourierNew,Italic", -1, nullptr},
        {u"DejaVu Sans", 0, "DejaVuSans", -1, nullptr},
    };
    for (const SelectionCase& c : cases) {
        TextFile file;
        file.document.SelectFont(FontAttributes(c.face, 12, c.flags));
        EXPECT_STREQ(file.document.GetFontName(), c.fontName);
        EXPECT_EQ(file.document.GetSelectedStandardFont(), c.standard) << c.fontName;
        // Helvetica, Symbol: faces without a font file of their own name.
        bool standardFace = c.face == std::u16string(u"Helvetica") || (c.face == std::u16string(u"Symbol") && !c.flags);
        if (!standardFace) {
            EXPECT_TRUE(file.document.IsTrueTypeSelected()) << c.fontName;
        }
        EXPECT_TRUE(file.document.DrawTextRun(u"Hi", 10, 10, 0));
        std::string pdf = file.Finish();
        // Whichever path is taken, no simple TrueType font is written and no object is left null.
        EXPECT_EQ(pdf.find("/TrueType"), std::string::npos);
        EXPECT_EQ(pdf.find("0 obj null"), std::string::npos);
        if (c.written) {
            // Offset 14 is the length of "<</Type /Font ", so BaseFont must come right after the
            // type.
            EXPECT_EQ(pdftest::ObjectText(pdf, 1).find(std::string("/BaseFont /") + c.written + " /Subtype /Type1"),
                      14u)
                << c.fontName << ": " << pdftest::ObjectText(pdf, 1);
            EXPECT_EQ(pdf.find("/FNT_EMD_"), std::string::npos);
            EXPECT_EQ(pdf.find("Type0"), std::string::npos);
        } else {
            char resource[260];
            // Builds the resource name of the embedded face the same way the writer does, so the
            // page resource can be looked for.
            PdfDocument::MakeFontResourceName(resource, c.fontName, true);
            EXPECT_NE(pdf.find(std::string("/Font << ") + resource + " 1 0 R >>"), std::string::npos) << pdf;
            EXPECT_NE(pdftest::ObjectText(pdf, 1).find("/Subtype /Type0"), std::string::npos) << c.fontName;
        }
    }
}

TEST(TextObjects, StandardSelections)
{
    pdftest::OutputFile out = pdftest::MakeOutputFile("select.pdf");
    PdfWriter document(out.windowsPath.c_str(), kA4Points);
    document.SelectStandardFont(u"Times-Bold", false, true, 22);
    EXPECT_STREQ(document.GetFontName(), "Times-Bold");
    // In these tests Times-Bold has index 5, and SelectTimesFont with both flags gives
    // Times-BoldItalic at 7.
    EXPECT_EQ(document.GetSelectedStandardFont(), 5);
    document.SelectTimesFont(true, true, 11);
    EXPECT_STREQ(document.GetFontName(), "Times-BoldItalic");
    EXPECT_FLOAT_EQ(document.GetFontSize(), 10);
    // A face without a standard font leaves the font as it was.
    document.SelectStandardFont(u"Courier New", false, false, 33);
    EXPECT_STREQ(document.GetFontName(), "Times-BoldItalic");
    EXPECT_EQ(document.GetSelectedStandardFont(), 7);
    // The size is still taken, 33 becoming 30, even though the face is refused.
    EXPECT_FLOAT_EQ(document.GetFontSize(), 30);
}

// Every row of the printable set, every face and style: pdftotext gives the
// text back exactly (characters WinAnsi lacks from the embedded face; those
// the face lacks too are drawn as outlines and read as nothing, but for a
// surrogate pair, shown as two missing glyphs of the face that read as the
// character and a space), and pdffonts lists every font once.
TEST(TextObjects, ReadersGetTheTextBack)
{
    // The readers below must be installed for this test to mean anything.
    pdftest::ExpectReadersPresent();
    struct Row {
        std::u16string text;
        std::u16string shown;
    };
    const Row rows[] = {
        {u"f(x)\\y", u"f(x)\\y"},
        {u"caf\u00e9 stra\u00dfe \u00ffes", u"caf\u00e9 stra\u00dfe \u00ffes"},
        {u"\u20ac\u201e\u2026\u2030\u0152\u2018\u2019\u201c\u201d\u2013\u2014\u2122\u0178",
         u"\u20ac\u201e\u2026\u2030\u0152\u2018\u2019\u201c\u201d\u2013\u2014\u2122\u0178"},
        {u"a\u2192b \u0416 \u4e2d \U0001F600 end", u"a\u2192b \u0416 \U0001F600 end"},
    };
    const char16_t* faces[] = {u"Arial", u"Times New Roman", u"Courier"};
    // Every run goes on one page: 3 faces × 4 styles × 4 rows = 48 lines, 14 points apart from y
    // 40, the last at 698.
    TextFile file;
    int y = 40;
    std::string expected;
    for (const char16_t* face : faces) {
        for (int32_t style = 0; style < 4; ++style) {
            // Style values 0 to 3 are passed as the FontAttributes flags.
            file.document.SelectFont(FontAttributes(face, 10, style));
            for (const Row& row : rows) {
                file.document.DrawTextRun(row.text.c_str(), 40, 842 - y, 0);
                expected += U8(row.shown) + "\n";
                y += 14;
            }
        }
    }
    std::string pdf = file.Finish();
    pdftest::ExpectQpdfClean(file.out.hostPath);
    pdftest::ExpectMutoolRenders(file.out.hostPath);
    pdftest::ToolRun text = pdftest::RunCommand("pdftotext -enc UTF-8 -layout '" + file.out.hostPath + "' -");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    std::string got;
    // Normalises pdftotext's -layout output: blank lines are dropped, leading spaces and form
    // feeds and trailing spaces are cut, and runs of spaces become one.
    for (size_t start = 0; start < text.out.size();) {
        size_t end = text.out.find('\n', start);
        if (end == std::string::npos)
            end = text.out.size();
        std::string line = text.out.substr(start, end - start);
        size_t first = line.find_first_not_of(" \f");
        if (first != std::string::npos) {
            line = line.substr(first);
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            // Characters drawn as outlines leave gaps that -layout widens.
            std::string collapsed;
            for (char ch : line) {
                if (ch != ' ' || collapsed.empty() || collapsed.back() != ' ')
                    collapsed += ch;
            }
            got += collapsed + "\n";
        }
        start = end + 1;
    }
    EXPECT_EQ(got, expected);
    pdftest::ToolRun fonts = pdftest::RunCommand("pdffonts '" + file.out.hostPath + "'");
    ASSERT_EQ(fonts.exitCode, 0) << fonts.err;
    // The twelve Latin standard fonts; each must be listed once and unembedded in WinAnsi.
    const char* names[] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
                           "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
                           "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
    for (const char* name : names) {
        std::string row = std::string("\n") + name + " ";
        EXPECT_EQ(Count(fonts.out, row), 1u) << name << "\n" << fonts.out;
        size_t at = fonts.out.find(row);
        if (at != std::string::npos) {
            std::string line = fonts.out.substr(at + 1, fonts.out.find('\n', at + 1) - at - 1);
            EXPECT_NE(line.find("Type 1            WinAnsi          no  no  no"), std::string::npos) << line;
        }
    }
    // The rest of each run in the embedded faces, a subset each, listed
    // twice: once more for the font of its missing glyphs (the pair).
    EXPECT_EQ(Count(fonts.out, "CID TrueType      Identity-H       yes yes yes"), 24u) << fonts.out;
    // The newline count less pdffonts' two header lines is the row count: 12 standard rows plus 24
    // embedded ones.
    EXPECT_EQ(Count(fonts.out, "\n") - 2, 36u) << fonts.out;
}

// Symbol and ZapfDingbats keep their own encodings: pdffonts names each
// font's own, each font listed once.
TEST(TextObjects, SymbolFontsKeepTheirEncoding)
{
    pdftest::ExpectReadersPresent();
    TextFile file;
    file.document.SelectFont(FontAttributes(u"Symbol", 12, 0));
    file.document.DrawTextRun(u"abg", 40, 700, 0);
    // A second run in Symbol reuses its font, which is why Symbol is expected to be listed only
    // once.
    file.document.DrawTextRun(u"pqr", 40, 680, 0);
    file.document.SelectFont(FontAttributes(u"ZapfDingbats", 12, 0));
    file.document.DrawTextRun(u"345", 40, 660, 0);
    file.Finish();
    pdftest::ExpectQpdfClean(file.out.hostPath);
    pdftest::ExpectMutoolRenders(file.out.hostPath);
    pdftest::ToolRun fonts = pdftest::RunCommand("pdffonts '" + file.out.hostPath + "'");
    ASSERT_EQ(fonts.exitCode, 0) << fonts.err;
    EXPECT_EQ(Count(fonts.out, "\nSymbol "), 1u) << fonts.out;
    EXPECT_EQ(Count(fonts.out, "\nZapfDingbats "), 1u) << fonts.out;
    EXPECT_EQ(Count(fonts.out, "Type 1            Symbol           no  no  no"), 1u) << fonts.out;
    EXPECT_EQ(Count(fonts.out, "Type 1            ZapfDingbats     no  no  no"), 1u) << fonts.out;
    // Neither symbolic font may be given WinAnsi.
    EXPECT_EQ(fonts.out.find("WinAnsi"), std::string::npos) << fonts.out;
}

}  // namespace

namespace {

// The page start's selection: a GDI "Helvetica" of cell height 14 maps to
// the standard Helvetica at its character height; selections of a run's
// font, thousands of them, leave no GDI font behind.
TEST(TextObjects, GdiFontSelectionAndNoFontLeftBehind)
{
    pdftest::OutputFile out = pdftest::MakeOutputFile("gdi.pdf");
    size_t before = 0;
    {
        PdfWriter document(out.windowsPath.c_str(), kA4Points);
        {
            // The LFont lives only inside this block, so the selection cannot rely on the object
            // once it has been destroyed.
            LFont helvetica(14, false, false, false, u"Helvetica", false);
            document.SelectGdiFont(helvetica);
        }
        EXPECT_STREQ(document.GetFontName(), "Helvetica");
        EXPECT_EQ(document.GetSelectedStandardFont(), 0);
        // A cell height of 14 gives a character height below 14, checked only loosely here as
        // between 9 and 14.
        EXPECT_GT(document.GetFontSize(), 9);
        EXPECT_LT(document.GetFontSize(), 14);
        {
            LFont bold(-20, true, true, false, u"Arial", false);
            document.SelectGdiFont(bold);
        }
        EXPECT_STREQ(document.GetFontName(), "Arial,Bold");
        EXPECT_TRUE(document.IsUnderlineSelected());
        // A negative height is taken as the character height itself, 20 points, and the underline
        // setting carries over to the selection.
        EXPECT_FLOAT_EQ(document.GetFontSize(), 20);
        // The count of live GDI fonts is taken before the loop; if it is the same after 10000
        // selections, each selection releases whatever GDI font it creates.
        before = winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Font);
        document.BeginPage();
        for (int i = 0; i < 10000; ++i) {
            // Alternates two faces over sizes 8 to 24 and styles 0 to 3, so selections keep
            // changing.
            document.SelectFont(FontAttributes(i % 2 ? u"Arial" : u"Times New Roman", 8 + i % 17, i % 4));
            document.DrawTextRun(u"x", 10, 10, 0);
        }
        EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Font), before);
        document.EndPage();
    }
}

}  // namespace
