// The standard fonts' names, face mapping, metrics and widths, and the
// width tables checked against the font metrics files they were made from.
#include <gtest/gtest.h>

#include <string>

#include "pdf/PdfStandardFonts.h"
#include "pdf_support.h"

namespace {

// One name and the index GetStandardFontIndex must give for it; -1 marks a name that is not
// standard.
struct IndexCase {
    const char* name;
    int32_t index;
};

// Lookup is exact. Case, spacing, word order and common aliases such as Times or Arial all give
// -1. The fourteen names hold indices 0..13 in this order, and each valid index maps back to the
// same name.
TEST(StandardFonts, IndexOfName)
{
    const IndexCase cases[] = {
        {"Helvetica", 0},        {"Helvetica-Bold", 1},         {"Helvetica-Oblique", 2},
        {"Helvetica-BoldOblique", 3}, {"Times-Roman", 4},       {"Times-Bold", 5},
        {"Times-Italic", 6},     {"Times-BoldItalic", 7},       {"Courier", 8},
        {"Courier-Bold", 9},     {"Courier-Oblique", 10},       {"Courier-BoldOblique", 11},
        {"Symbol", 12},          {"ZapfDingbats", 13},          {"Times", -1},
        {"helvetica", -1},       {"Helvetica-Narrow", -1},      {"Times New Roman", -1},
        {"Arial", -1},           {"", -1},                      {"Courier-Italic", -1},
        {"Symbol ", -1},         {"Helvetica-Bold-Oblique", -1},
    };
    for (const IndexCase& c : cases) {
        EXPECT_EQ(GetStandardFontIndex(c.name), c.index) << c.name;
        if (c.index >= 0) {
            EXPECT_STREQ(GetStandardFontName(c.index), c.name);
        }
    }
    // Indices outside 0..13 give no name and are not standard indices.
    EXPECT_EQ(GetStandardFontName(-1), nullptr);
    EXPECT_EQ(GetStandardFontName(14), nullptr);
    EXPECT_FALSE(IsStandardFontIndex(-1));
    EXPECT_FALSE(IsStandardFontIndex(14));
    EXPECT_TRUE(IsStandardFontIndex(13));
}

// A face name with its bold and italic flags, and the standard font name expected to be built from
// them.
struct FaceCase {
    const char* face;
    bool bold;
    bool italic;
    const char* name;
};

// Only Arial and Helvetica, Times New Roman, and Courier map, each to its four styles. Symbol and
// ZapfDingbats map only with no style, and every unmapped face or style yields an empty string.
TEST(StandardFonts, NameOfFaceAndStyle)
{
    const FaceCase cases[] = {
        {"Arial", true, false, "Helvetica-Bold"},
        {"Arial", false, false, "Helvetica"},
        {"Arial", true, true, "Helvetica-BoldOblique"},
        {"Helvetica", false, true, "Helvetica-Oblique"},
        {"Times New Roman", false, true, "Times-Italic"},
        {"Times New Roman", false, false, "Times-Roman"},
        {"Times New Roman", true, true, "Times-BoldItalic"},
        {"Courier", true, false, "Courier-Bold"},
        {"Courier", false, true, "Courier-Oblique"},
        {"Symbol", false, false, "Symbol"},
        {"Symbol", true, false, ""},
        {"ZapfDingbats", false, false, "ZapfDingbats"},
        {"ZapfDingbats", false, true, ""},
        {"Courier New", false, false, ""},
        {"Courier New", true, true, ""},
        {"Times", false, false, ""},
        {"arial", false, false, ""},
    };
    for (const FaceCase& c : cases) {
        // Prefilled so that an empty expected name proves the function writes an empty string
        // rather than leaving the buffer as it was.
        char out[260] = "garbage";
        BuildStandardFontName(out, c.face, c.bold, c.italic);
        EXPECT_STREQ(out, c.name) << c.face << " " << c.bold << c.italic;
    }
}

// Widths are sums of per-character table values. "AB" in Helvetica is 667 + 667 = 1334. "A B" with
// spacing is 667 + 278 + 667 + 100 word spacing + 2 x 10 character spacing = 1732.
TEST(StandardFonts, TextWidths)
{
    EXPECT_EQ(GetStandardTextWidth("AB", "Helvetica", 0, 0), 1334);
    EXPECT_EQ(GetStandardTextWidth("A B", "Helvetica", 10, 100), 1732);
    // A leading space gets the word spacing but no character spacing.
    EXPECT_EQ(GetStandardTextWidth(" ", "Helvetica", 10, 100), 378);
    EXPECT_EQ(GetStandardTextWidth("", "Helvetica", 0, 0), 0);
    // Names that are not exact standard names, Arial included, give 600 per character (three
    // characters make 1800), and the spacing arguments add nothing.
    EXPECT_EQ(GetStandardTextWidth("abc", "Arial,Bold", 0, 0), 1800);
    EXPECT_EQ(GetStandardTextWidth("abc", "Arial", 5, 5), 1800);
    // Code 128 is 600 in the Courier fonts, like x, so the two characters make 1200.
    EXPECT_EQ(GetStandardTextWidth("x\x80", "Courier-BoldOblique", 0, 0), 1200);
    // Parentheses are measured as the characters they are, at 333 each.
    EXPECT_EQ(GetStandardTextWidth("A(b)", "Helvetica", 0, 0), 667 + 333 + 556 + 333);
}

TEST(StandardFonts, TellingRows)
{
    struct Row {
        int32_t font;
        int code;
        int width;
    };
    // Spot checks by font index (0 Helvetica, 4 Times-Roman, 8 Courier, 12 Symbol, 13
    // ZapfDingbats) and character code.
    const Row rows[] = {
        {0, 'A', 667}, {0, 64, 1015}, {0, 39, 191}, {1, 'A', 722}, {1, 39, 238}, {4, 'A', 722},
        {4, 39, 180},  {5, 'A', 722}, {6, 'A', 611}, {7, 'A', 667}, {0, 128, 556}, {3, 128, 556},
        {8, 128, 600}, {11, 128, 600}, {0, ' ', 278}, {3, ' ', 278}, {4, ' ', 250}, {7, ' ', 250},
        {8, ' ', 600}, {12, ' ', 250}, {13, ' ', 278},
    };
    for (const Row& row : rows)
        EXPECT_EQ(kStandardFontWidths[row.font][row.code], row.width) << row.font << " " << row.code;
    // WinAnsi codes without a glyph are 0 in every WinAnsi font; every other
    // code of the Courier fonts is 600.
    const int undefined[] = {0, 31, 127, 129, 141, 143, 144, 157};
    for (int32_t font = 0; font < 12; ++font) {
        for (int code : undefined)
            EXPECT_EQ(kStandardFontWidths[font][code], 0) << font << " " << code;
    }
    // Fonts 8..11 are the four Courier styles; from code 32 up, the only zero widths are the six
    // undefined WinAnsi codes.
    for (int32_t font = 8; font < 12; ++font) {
        for (int code = 32; code < 256; ++code) {
            bool none = code == 127 || code == 129 || code == 141 || code == 143 || code == 144 || code == 157;
            EXPECT_EQ(kStandardFontWidths[font][code], none ? 0 : 600) << font << " " << code;
        }
    }
}

TEST(StandardFonts, AscentAndDescent)
{
    // Per-font values in index order, the same order GetStandardFontIndex uses.
    const int32_t ascent[] = {718, 718, 718, 718, 683, 683, 683, 683, 629, 629, 629, 629, 1010, 820};
    const int32_t descent[] = {-207, -207, -207, -207, -217, -217, -217, -217, -157, -157, -157, -157, -293, -143};
    for (int32_t i = 0; i < kStandardFontCount; ++i) {
        EXPECT_EQ(GetStandardFontAscent(i), ascent[i]) << i;
        EXPECT_EQ(GetStandardFontDescent(i), descent[i]) << i;
    }
    // An index outside 0..13 gives 0 rather than failing.
    EXPECT_EQ(GetStandardFontAscent(-1), 0);
    EXPECT_EQ(GetStandardFontDescent(14), 0);
}

// The committed table is what the generator makes from the installed
// metrics: nobody edited it by hand, and the metrics still agree.
TEST(StandardFonts, TableMatchesGenerator)
{
    // Runs the generator and compares its output byte for byte with the committed source file; a
    // failing run shows the script's stderr.
    pdftest::ToolRun run = pdftest::RunCommand(std::string("python3 '") + VELLUM_SOURCE_DIR +
                                               "/scripts/gen-standard-widths.py'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string committed = pdftest::ReadHostFile(std::string(VELLUM_SOURCE_DIR) + "/pdf/PdfStandardFontWidths.cpp");
    EXPECT_EQ(run.out, committed);
}

}  // namespace
