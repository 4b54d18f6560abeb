// Embedded TrueType fonts, from the selection to the five objects each font
// adds when the document is finished: the font cache, the licence bits,
// the objects by their text, names escaped for PDF, simulated styles, and
// the failures that must still leave a valid file (qpdf, mutool).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "a4_format.h"
#include "occurrences.h"
#include "pdf/PdfWriter.h"
#include "pdf/TTTag.h"
#include "pdf_support.h"
#include "probe_document.h"
#include "tt_font_source.h"
#include "winplat/testing.h"

namespace {

using pdftest::kA4Points;

using pdftest::Count;

// The body of the first object whose text holds what ("" when none).
std::string FindObject(const std::string& pdf, const std::string& what, int* number = nullptr)
{
    for (int n = 1; n < 200; ++n) {
        std::string text = pdftest::ObjectText(pdf, n);
        if (text.find(what) != std::string::npos) {
            if (number)
                *number = n;
            return text;
        }
    }
    return "";
}

struct Document {
    pdftest::OutputFile out;
    PdfWriter document;
    explicit Document(const std::string& name) : out(pdftest::MakeOutputFile(name)), document(out.windowsPath.c_str(), kA4Points)
    {
        document.BeginPage();
    }
    std::string Finish()
    {
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
        pdftest::ExpectQpdfClean(out.hostPath);
        pdftest::ExpectMutoolRenders(out.hostPath);
        return pdftest::ReadHostFile(out.hostPath);
    }
};

TEST(TTEmbed, TimesNewRomanBoldIsReadOnce)
{
    Document file("once.pdf");
    winplat::test::ResetGdiCallCounts();
    file.document.SelectFont(FontAttributes(u"Times New Roman", 12, FontAttributes::kBold));
    EXPECT_STREQ(file.document.GetFontName(), "TimesNewRoman,Bold");
    EXPECT_TRUE(file.document.IsTrueTypeSelected());
    size_t reads = winplat::test::CountGdiCalls(winplat::test::GdiCall::GetFontData);
    EXPECT_GE(reads, 11u);
    file.document.SelectFont(FontAttributes(u"Times New Roman", 20, 0));
    file.document.SelectFont(FontAttributes(u"Times New Roman", 14, FontAttributes::kBold));
    EXPECT_TRUE(file.document.IsTrueTypeSelected());
    // The regular face was read once; the bold one not again.
    size_t again = winplat::test::CountGdiCalls(winplat::test::GdiCall::GetFontData);
    EXPECT_EQ(again, 2 * reads);
    EXPECT_NE(file.document.FindCachedFont("TimesNewRoman,Bold"), nullptr);
    EXPECT_NE(file.document.FindCachedFont("TimesNewRoman"), nullptr);
    EXPECT_EQ(file.document.FindCachedFont("TimesNewRoman,Italic"), nullptr);
}

// The licence bits the font reports: 0x0002 (restricted) and 0x0200
// (bitmaps only) keep the font out, and its text is written in a standard
// font; every other bit embeds it.
TEST(TTEmbed, LicenceBitsDecideWhetherTheFontIsEmbedded)
{
    struct Case {
        int fsType;
        bool embedded;
    };
    const Case cases[] = {{0x0000, true}, {0x0002, false}, {0x0200, false}, {0x0202, false},
                          {0x0004, true},  {0x0008, true},  {0x0100, true}};
    for (const Case& c : cases) {
        winplat::test::SetOutlineFsType(c.fsType);
        Document file("licence.pdf");
        file.document.SelectFont(FontAttributes(u"DejaVu Sans", 12, 0));
        EXPECT_EQ(file.document.IsTrueTypeSelected(), c.embedded) << c.fsType;
        EXPECT_EQ(file.document.FindCachedFont("DejaVuSans") != nullptr, c.embedded) << c.fsType;
        file.document.DrawTextRun(u"Hi \u0416", 40, 700, 0);
        std::string pdf = file.Finish();
        EXPECT_EQ(pdf.find("/Subtype /Type0") != std::string::npos, c.embedded) << c.fsType;
        EXPECT_EQ(pdf.find("/FontFile2") != std::string::npos, c.embedded) << c.fsType;
        if (!c.embedded) {
            EXPECT_NE(pdf.find("/BaseFont /Helvetica /Subtype /Type1"), std::string::npos) << c.fsType;
        }
    }
    winplat::test::SetOutlineFsType(-1);
}

// DejaVu Sans "AB": the hexadecimal glyph text, and the five objects.
TEST(TTEmbed, FiveObjectsOfAnEmbeddedFont)
{
    Document file("five.pdf");
    file.document.SelectFont(FontAttributes(u"DejaVu Sans", 10, 0));
    EXPECT_TRUE(file.document.DrawTextRun(u"AB", 40, 700, 0));
    TTFont* font = file.document.FindCachedFont("DejaVuSans");
    ASSERT_NE(font, nullptr);
    double widthA = font->GetAdvanceWidth(36), widthB = font->GetAdvanceWidth(37);
    std::vector<std::string> pieces;
    std::string pdf = file.Finish();
    pieces = pdftest::PageContentPieces(pdf);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NE(pieces[0].find("BT\r\n/FNT_EMD_DejaVuSans 10.000000 Tf 100.000000 Tz 0.000000 Tw\r\n"),
              std::string::npos)
        << pieces[0];
    EXPECT_NE(pieces[0].find("Td\r\n0 Tr\r\n<00240025> Tj\r\nET\r\n"), std::string::npos) << pieces[0];

    // The Type0 font under the number its text reserved (1).
    std::smatch m;
    std::string type0 = pdftest::ObjectText(pdf, 1);
    ASSERT_TRUE(std::regex_match(type0, m,
                                 std::regex("<</Type /Font /BaseFont /AAAAAA\\+DejaVuSans /Subtype /Type0 /Name "
                                            "/FNT_EMD_DejaVuSans /Encoding /Identity-H /DescendantFonts\\[ (\\d+) 0 "
                                            "R\\] /ToUnicode (\\d+) 0 R >>")))
        << type0;
    int cid = std::stoi(m[1]);
    int unicode = std::stoi(m[2]);
    EXPECT_EQ(unicode, cid + 1);
    std::string cidFont = pdftest::ObjectText(pdf, cid);
    char widths[80];
    snprintf(widths, sizeof widths, " /W [ 36 [%6.2f] 37 [%6.2f] ]", widthA, widthB);
    EXPECT_EQ(cidFont, "<</Type /Font /BaseFont /AAAAAA+DejaVuSans /Subtype /CIDFontType2 /FontDescriptor " +
                           std::to_string(cid - 1) + " 0 R" + widths +
                           " /CIDSystemInfo <</Ordering (Identity) /Registry (Adobe) /Supplement 0>> >>");
    std::string descriptor = pdftest::ObjectText(pdf, cid - 1);
    EXPECT_TRUE(std::regex_match(descriptor,
                                 std::regex("<</Type /FontDescriptor /FontName /AAAAAA\\+DejaVuSans /Flags 4 /FontBBox "
                                            "\\[[-0-9. ]+\\] /ItalicAngle   0.00 /Ascent +[0-9.]+ /Descent +-[0-9.]+ "
                                            "/CapHeight +[0-9.]+ /StemV 80 /FontFile2 " +
                                            std::to_string(cid - 2) + " 0 R >>")))
        << descriptor << " at " << cid;
    // Without zlib both lengths are the subset's size.
    std::string fileDictionary = pdftest::ObjectText(pdf, cid - 2);
    ASSERT_TRUE(std::regex_search(fileDictionary, m, std::regex("^<</Length1 (\\d+) /Length (\\d+) >>"))) << fileDictionary;
    EXPECT_EQ(m[1], m[2]);
    std::string cmap = pdftest::StreamData(pdf, unicode);
    EXPECT_NE(cmap.find("1 beginbfrange\n<0024> <0025> <0041>\nendbfrange\n0 beginbfchar\nendbfchar\n"),
              std::string::npos)
        << cmap;
}

// PostScript names and keys become PDF names: every byte outside "!".."~",
// the delimiters and "#" as #xx; a font without a PostScript name is named
// after its key.
TEST(TTEmbed, PostScriptNamesAreEscapedAndTheKeyStandsIn)
{
    struct Case {
        const char* path;
        bool dropNames;
        const char* key;
        const char* name;
    };
    const std::string spaced = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/fonts/vf-spaced.ttf";
    const Case cases[] = {
        {spaced.c_str(), false, "VFSpaced", "AAAAAA+VF#20Spaced#20#281#29#20#232"},
        {kDejaVuSans, true, "ArialUnicodeMS,Bold", "AAAAAB+ArialUnicodeMS,Bold"},
        {kDejaVuSans, true, "Caf\xc3\xa9 (x)/y", "AAAAAC+Caf#C3#A9#20#28x#29#2Fy"},
    };
    Document file("names.pdf");
    std::vector<int32_t> numbers;
    for (const Case& c : cases) {
        TTFontSource source;
        ASSERT_TRUE(source.Load(c.path)) << c.path;
        TTFont font(false);
        ASSERT_TRUE(ReadFontTables(font, source)) << c.path;
        if (c.dropNames)
            font.nameTable.Clear();
        font.MarkGlyphUsed(1, 'a');
        numbers.push_back(file.document.WriteEmbeddedFont(font, c.key));
    }
    std::string pdf = file.Finish();
    for (size_t i = 0; i < numbers.size(); ++i) {
        std::string type0 = pdftest::ObjectText(pdf, numbers[i]);
        EXPECT_EQ(type0.find(std::string("<</Type /Font /BaseFont /") + cases[i].name + " /Subtype /Type0"), 0u)
            << type0;
        EXPECT_NE(FindObject(pdf, std::string("/FontName /") + cases[i].name + " /Flags"), "") << cases[i].name;
    }
}

// Bold and italic that the font file lacks are drawn; a font file of the
// style is used as it is. The Italic flag follows the file's macStyle.
TEST(TTEmbed, StylesTheFileLacksAreSimulated)
{
    struct Case {
        const char16_t* face;
        int32_t flags;
        const char16_t* text;
        bool boldDrawn;
        bool skewed;
        int descriptorFlags;
    };
    const Case cases[] = {
        {u"Times New Roman", FontAttributes::kBold, u"\u0416", false, false, 4},
        {u"Times New Roman", FontAttributes::kItalic, u"\u0416", false, false, 68},
        {u"Courier New", FontAttributes::kBold | FontAttributes::kItalic, u"\u0416", false, false, 69},
        {u"OpenSymbol", FontAttributes::kBold, u"\u2211", true, false, 4},
        {u"OpenSymbol", FontAttributes::kItalic, u"\u2211", false, true, 4},
        {u"Droid Sans Fallback", FontAttributes::kBold | FontAttributes::kItalic, u"\u4e2d", true, true, 4},
    };
    for (const Case& c : cases) {
        Document file("styles.pdf");
        file.document.SelectFont(FontAttributes(c.face, 12, c.flags));
        ASSERT_TRUE(file.document.IsTrueTypeSelected());
        EXPECT_TRUE(file.document.DrawTextRun(c.text, 40, 700, 0));
        std::string pdf = file.Finish();
        std::vector<std::string> pieces = pdftest::PageContentPieces(pdf);
        ASSERT_EQ(pieces.size(), 1u);
        const std::string& piece = pieces[0];
        const std::string face = pdftest::ObjectText(pdf, 1);
        if (c.boldDrawn) {
            EXPECT_EQ(piece.find("rg\r\nq\r\nBT\r\n"), 27u) << piece;
            EXPECT_NE(piece.find("2 Tr 0.240000 w 0.000000 0.000000 0.000000 RG\r\n<"), std::string::npos) << piece;
            EXPECT_EQ(piece.substr(piece.size() - 7), "ET\r\nQ\r\n") << piece;
        } else {
            EXPECT_NE(piece.find("0 Tr\r\n<"), std::string::npos) << piece;
            EXPECT_EQ(piece.find("q\r\n"), std::string::npos) << piece;
        }
        EXPECT_EQ(piece.find("1.000000 0.000000 0.341987 1.000000 ") != std::string::npos, c.skewed) << piece;
        EXPECT_EQ(piece.find(" Td\r\n") == std::string::npos, c.skewed) << piece;
        EXPECT_NE(FindObject(pdf, "/Flags " + std::to_string(c.descriptorFlags) + " /FontBBox"), "") << face;
    }
}

// Characters the face has no glyph for in a block it claims, and the
// units of a pair beyond the BMP, are shown as its missing glyph, as GDI
// draws them, each under a code of its own in the face's second font: both
// readers give every character back, none taking another's place. A pair
// is one code, as wide as the two missing glyphs it is drawn as; half a
// pair alone reads as U+FFFD.
TEST(TTEmbed, MissingGlyphsReadBackAsTheirOwnCharacters)
{
    pdftest::ExpectReadersPresent();
    struct Case {
        const char16_t* face;
        std::u16string text;
        const char* read;  // what both readers give, spaces taken out
        size_t codes;      // codes of the second font
        size_t fonts;      // fonts pdffonts lists
    };
    const Case cases[] = {
        {u"OpenSymbol", u"Ab", "Ab", 2, 1},
        {u"OpenSymbol", u"AbAb", "AbAb", 2, 1},
        {u"OpenSymbol", u"\u2211A\u2211b", "\u2211A\u2211b", 2, 2},
        {u"DejaVu Sans", u"x\U0001F600y\U0001F601", "x\U0001F600y\U0001F601", 2, 2},
        {u"DejaVu Sans", u"x\xD83Dy", "x\uFFFDy", 1, 2},
        {u"DejaVu Sans", u"xy", "xy", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.read));
        Document file("missing.pdf");
        file.document.SelectFont(FontAttributes(c.face, 12, 0));
        ASSERT_TRUE(file.document.IsTrueTypeSelected());
        EXPECT_TRUE(file.document.DrawTextRun(c.text.c_str(), 40, 700, 0));
        std::string pdf = file.Finish();
        for (const std::string& command :
             {"pdftotext -enc UTF-8 -raw '" + file.out.hostPath + "' -", "mutool draw -q -F txt '" + file.out.hostPath + "'"}) {
            pdftest::ToolRun run = pdftest::RunCommand(command);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            std::string read;
            for (char ch : run.out) {
                if (ch != ' ' && ch != '\n' && ch != '\f')
                    read += ch;
            }
            EXPECT_EQ(read, c.read) << command;
        }
        // The second font: every code its missing glyph, of one width here.
        pdftest::ToolRun fonts = pdftest::RunCommand("pdffonts '" + file.out.hostPath + "'");
        EXPECT_EQ(Count(fonts.out, "CID TrueType      Identity-H       yes yes yes"), c.fonts) << fonts.out;
        std::string second = FindObject(pdf, " /CIDToGIDMap ");
        if (c.codes == 0)
            EXPECT_EQ(second, "");
        else
            EXPECT_NE(second.find(" /W [0 " + std::to_string(c.codes - 1) + " "), std::string::npos) << second;
    }
}

// Characters beyond the BMP that the face lacks, each drawn as two missing
// glyphs as GDI draws its two UTF-16 units: both readers give each back
// once and joined to its neighbours, spaces only where the text has them,
// because the code that shows it is as wide, in the PDF and in the font
// file, as the two glyphs the pen passes. The second glyph is drawn as an
// outline beside the text.
TEST(TTEmbed, PairsTheFaceLacksReadBackJoined)
{
    pdftest::ExpectReadersPresent();
    struct Case {
        const char16_t* face;
        std::u16string text;
        const char* read;
    };
    const Case cases[] = {
        {u"DejaVu Serif", u"\U0001D400\U0001D401\U0001D402", "\U0001D400\U0001D401\U0001D402"},
        {u"DejaVu Serif", u"letters: \U0001D400\U0001D401 = \U0001D44E + b", "letters: \U0001D400\U0001D401 = \U0001D44E + b"},
        {u"DejaVu Sans", u"x\U0001F600y \U0001F601\U0001F600 end", "x\U0001F600y \U0001F601\U0001F600 end"},
        {u"DejaVu Sans", u"\u0378\U0001F600\u0378", "\u0378\U0001F600\u0378"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.read));
        Document file("pairs.pdf");
        file.document.SelectFont(FontAttributes(c.face, 12, 0));
        ASSERT_TRUE(file.document.IsTrueTypeSelected());
        EXPECT_TRUE(file.document.DrawTextRun(c.text.c_str(), 40, 700, 0));
        std::string pdf = file.Finish();
        pdftest::ExpectQpdfClean(file.out.hostPath);
        for (const std::string& command :
             {"pdftotext -enc UTF-8 -raw '" + file.out.hostPath + "' -", "mutool draw -q -F txt '" + file.out.hostPath + "'"}) {
            pdftest::ToolRun run = pdftest::RunCommand(command);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            std::string read = run.out;
            while (!read.empty() && (read.back() == '\n' || read.back() == '\f' || read.back() == ' '))
                read.pop_back();
            EXPECT_EQ(read, c.read) << command;
        }
        // The pairs' second glyphs filled beside the text, a piece for each
        // piece of text in the second font.
        size_t pairs = 0;
        for (size_t i = 0; i + 1 < c.text.size(); ++i)
            pairs += (c.text[i] & 0xFC00) == 0xD800 && (c.text[i + 1] & 0xFC00) == 0xDC00;
        size_t filled = 0;
        for (const std::string& piece : pdftest::PageContentPieces(pdf))
            filled += piece.find(" m\r\n") != std::string::npos && piece.find("f\r\n") != std::string::npos;
        EXPECT_EQ(filled > 0, pairs > 0);
    }
}

// A text object whose piece has no glyph reserves the font's number all
// the same: the font is written there, never left null. Here the text
// helper has no GDI font, so the glyph array is shorter than the text
// (empty) and every character counts as one the font lacks.
TEST(TTEmbed, AReservedFontWithoutGlyphsIsWrittenAndAShortGlyphArrayIsNoGlyph)
{
    pdftest::OutputFile out = pdftest::MakeOutputFile("reserved.pdf");
    {
        pdftest::ProbeDocument document(out.windowsPath.c_str(), kA4Points);
        TTFontSource source;
        ASSERT_TRUE(source.Load(kDejaVuSans));
        TTFont* font = new TTFont(false);
        ASSERT_TRUE(ReadFontTables(*font, source));
        document.BeginPage();
        document.UseCachedFont("DejaVuSans", font);
        // Latin is in the font's Unicode ranges, so it is shown in the font.
        EXPECT_TRUE(document.DrawTextRun(u"AB", 40, 700, 0));
        EXPECT_EQ(font->GetUsedGlyphCount(), 0u);
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
    }
    pdftest::ExpectQpdfClean(out.hostPath);
    pdftest::ExpectMutoolRenders(out.hostPath);
    std::string pdf = pdftest::ReadHostFile(out.hostPath);
    EXPECT_EQ(pdftest::ObjectText(pdf, 1).find("<</Type /Font /BaseFont /AAAAAA+DejaVuSans /Subtype /Type0"), 0u)
        << pdftest::ObjectText(pdf, 1);
    EXPECT_EQ(pdf.find("0 obj null"), std::string::npos);
    std::vector<std::string> pieces = pdftest::PageContentPieces(pdf);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NE(pieces[0].find("0 Tr\r\n<> Tj\r\n"), std::string::npos) << pieces[0];
    EXPECT_NE(FindObject(pdf, "/CIDFontType2"), "");
    EXPECT_NE(FindObject(pdf, " /W [ ]"), "");
}

// A subset that cannot be written leaves the font file out: the font
// objects stay, without /FontFile2, and readers substitute a face.
TEST(TTEmbed, AFailedSubsetWritesTheFontWithoutItsFile)
{
    pdftest::OutputFile out = pdftest::MakeOutputFile("nofile.pdf");
    PdfWriter document(out.windowsPath.c_str(), kA4Points);
    document.BeginPage();
    document.SelectFont(FontAttributes(u"DejaVu Sans", 12, 0));
    EXPECT_TRUE(document.DrawTextRun(u"Hello", 40, 700, 0));
    TTFont* font = document.FindCachedFont("DejaVuSans");
    ASSERT_NE(font, nullptr);
    font->glyfTable.Clear();
    document.EndPage();
    EXPECT_TRUE(document.FinishDocument());
    pdftest::ExpectQpdfClean(out.hostPath);
    // mutool renders it, noting only the font it has to substitute.
    pdftest::ToolRun draw = pdftest::RunCommand("mutool draw -q -r 9 '" + out.hostPath + "'");
    EXPECT_EQ(draw.exitCode, 0);
    const std::string noIcc = "warning: ICC support is not available\n";
    std::string err = draw.err;
    if (err.compare(0, noIcc.size(), noIcc) == 0)
        err.erase(0, noIcc.size());
    EXPECT_EQ(err, "warning: non-embedded font using identity encoding: AAAAAA+DejaVuSans\n");
    std::string pdf = pdftest::ReadHostFile(out.hostPath);
    struct {
        pdftest::OutputFile out;
    } file{out};
    EXPECT_EQ(pdf.find("/FontFile2"), std::string::npos);
    EXPECT_EQ(pdf.find("/Length1"), std::string::npos);
    EXPECT_NE(FindObject(pdf, "/Type /FontDescriptor"), "");
    EXPECT_EQ(pdftest::ObjectText(pdf, 1).find("<</Type /Font /BaseFont /AAAAAA+DejaVuSans /Subtype /Type0"), 0u);
    pdftest::ToolRun fonts = pdftest::RunCommand("pdffonts '" + file.out.hostPath + "'");
    EXPECT_NE(fonts.out.find("CID TrueType      Identity-H       no  yes yes"), std::string::npos) << fonts.out;
}

}  // namespace
