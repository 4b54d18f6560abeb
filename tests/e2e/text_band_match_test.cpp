// Text that once went astray on the vector page, printed in bands of a
// tenth of the page and of 100 rows and compared with the bands of the same
// job: the ink of either lies within a point of the other's, and pdftotext
// and MuPDF give the run's text back.
//
// - A run after a fitted one in merge mode prints at its own width, not at
//   the fitted run's.
// - A run of combining marks alone has no advance, yet is drawn and kept.
// - A character that a face lacks, though it claims its block, is written
//   as the face's missing glyph, as the bands draw it, and read back.
// - A turned, underlined run gets the turned bar only; at quarter turns
//   too.
// - A character beyond the BMP that a face lacks is two missing glyphs, as
//   the bands draw it, and reads back once, joined to its neighbours.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/text_band_ink.h"
#include "tests/e2e/text_pdf_support.h"
#include "tests/support/temp_dir.h"

namespace {

using texttest::TextOp;

TextOp TextRun(const std::string& text, double x, double y, const std::string& face = "Arial", double size = 12)
{
    TextOp op;
    op.text = text;
    op.x = x;
    op.y = y;
    op.face = face;
    op.size = size;
    return op;
}

struct Case {
    const char* name;
    std::string document;
    std::vector<TextOp> runs;
    std::vector<std::string> fonts;  // the job's font files, in tests/e2e
    // What pdftotext and MuPDF read, white space left out.
    std::string text;
    // The part of the page compared, in points; all of it when empty.
    inktest::Box box;
};

std::string JobText(const Case& c)
{
    std::vector<std::string> drawing;
    for (const TextOp& op : c.runs)
        drawing.push_back(texttest::ToJson(op));
    std::string job = texttest::Job(c.document, {drawing});
    if (c.fonts.empty())
        return job;
    std::string fonts = "{\"fonts\": [";
    for (size_t i = 0; i < c.fonts.size(); ++i)
        fonts += (i ? ", " : "") + texttest::Quoted(std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/" + c.fonts[i]);
    return fonts + "], " + job.substr(1);
}

std::string PopplerText(const std::string& pdf)
{
    std::string all;
    for (const std::string& line : texttest::TextLines(pdf, true))
        all += line;
    return texttest::WithoutSpaces(all);
}

// Ink of one raster more than a point from the other's, as a share of its
// ink in the box.
double ApartPercent(const char* label, const paritytest::Raster& a, const paritytest::Raster& b,
                    const inktest::Box& box)
{
    inktest::InkApart ink = inktest::CompareInk(a, b, box, inktest::kPoint);
    const double percent = ink.ink ? 100.0 * static_cast<double>(ink.apart) / static_cast<double>(ink.ink) : 0;
    std::printf("  %s: %zu of %zu ink pixels (%.3f%%) more than 1 pt from the other's\n", label, ink.apart, ink.ink,
                percent);
    return percent;
}

TEST(TextBandMatch, EachRunIsWhereTheBandsDrawItAndReadsBack)
{
    pdftest::ExpectReadersPresent();
    const Case cases[] = {
        {"a run after a fitted one",
         "Fitted.pdf",
         {TextRun("Hello ", 100, 103), TextRun("World", 124, 103), TextRun("A whole line of text after the fitted run", 100, 133),
          [] {
              TextOp op = TextRun("Bold runs are their own width too", 100, 178);
              op.weight = 700;
              return op;
          }()},
         {},
         "HelloWorldAwholelineoftextafterthefittedrunBoldrunsaretheirownwidthtoo",
         {90 * inktest::kPoint, 128 * inktest::kPoint, 400 * inktest::kPoint, 195 * inktest::kPoint}},
        {"combining marks alone",
         "Greek",
         {TextRun(u8"\u1f00\u03bb\u03b7\u03b8", 100, 207), TextRun(u8"\u0342\u0345", 140, 207), TextRun(u8"\u20dd", 170, 207),
          TextRun(u8"\u03b1", 200, 207)},
         {},
         u8"\u1f00\u03bb\u03b7\u03b8\u0342\u0345\u20dd\u03b1",
         {}},
        {"combining marks alone, merged",
         "Greek.pdf",
         {TextRun(u8"\u1f00\u03bb\u03b7\u03b8", 100, 207), TextRun(u8"\u0342\u0345", 140, 207), TextRun(u8"\u03b1", 200, 207)},
         {},
         u8"\u1f00\u03bb\u03b7\u03b8\u0342\u0345\u03b1",
         {}},
        {"a character the face lacks",
         "Lacking",
         {TextRun("ABZ CAB", 100, 307, "VF Spaced", 16)},
         {"fonts/vf-spaced.ttf"},
         "ABZCAB",
         {}},
        {"a turned underline",
         "Turned",
         {[] {
             TextOp op = TextRun("Turned by 30 degrees, underlined", 150, 622, "Times New Roman", 16);
             op.escapement = 300;
             op.underline = true;
             return op;
         }()},
         {},
         "",
         {}},
        {"underlined runs at quarter turns",
         "Quarters",
         {[] {
              TextOp op = TextRun("Upward, underlined", 100, 707, "Arial", 14);
              op.escapement = 900;
              op.underline = true;
              return op;
          }(),
          [] {
              TextOp op = TextRun("Upside down, underlined", 400, 757, "Courier New", 12);
              op.escapement = 1800;
              op.underline = true;
              return op;
          }()},
         {},
         "",
         {}},
    };
    for (const Case& c : cases) {
        for (LONG bandHeight : {0, 100}) {
            SCOPED_TRACE(std::string(c.name) + (bandHeight ? ", 100-row bands" : ""));
            std::printf("%s, %s:\n", c.name, bandHeight ? "100-row bands" : "bands of a tenth");
            vtest::TempDir dir;
            inktest::Printed printed;
            inktest::PrintJobText(JobText(c), dir.Path(), "page", bandHeight, &printed);
            if (HasFatalFailure())
                return;
            if (!c.text.empty()) {
                EXPECT_EQ(PopplerText(printed.pdf), c.text);
                EXPECT_EQ(inktest::MuPdfText(printed.pdf), c.text);
            }
            const inktest::Box box = c.box.right ? c.box : inktest::PageBox(printed.bands);
            EXPECT_LE(ApartPercent("vector against bands", printed.vector, printed.bands, box), 0.5);
            EXPECT_LE(ApartPercent("bands against vector", printed.bands, printed.vector, box), 0.5);
        }
    }
}

}  // namespace

namespace {

// Runs of white space as one space, none at either end.
std::string Collapsed(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\f';
        if (blank && (out.empty() || out.back() == ' '))
            continue;
        out += blank ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Characters beyond the BMP that the face lacks: the bands draw two missing
// glyphs for each (a glyph a UTF-16 unit), and so does the page; pdftotext
// and MuPDF read each back once, joined to its neighbours, with spaces only
// where the text has them.
TEST(TextBandMatch, PairsTheFaceLacksReadBackJoined)
{
    pdftest::ExpectReadersPresent();
    const std::vector<TextOp> runs = {
        TextRun(u8"Math letters: \U0001D400\U0001D401\U0001D402 = \U0001D44E + \U0001D44F", 40, 190, "DejaVu Serif"),
        TextRun(u8"Beyond the BMP: smile \U0001F600 and grin \U0001F601, end", 40, 230, "DejaVu Sans"),
        TextRun(u8"\U0001F600\U0001F601x", 40, 270, "DejaVu Sans"),
    };
    std::vector<std::string> drawing;
    for (const TextOp& op : runs)
        drawing.push_back(texttest::ToJson(op));
    for (LONG bandHeight : {0, 100}) {
        SCOPED_TRACE(bandHeight ? "100-row bands" : "bands of a tenth");
        vtest::TempDir dir;
        inktest::Printed printed;
        inktest::PrintJobText(texttest::Job("Pairs", {drawing}), dir.Path(), "pairs", bandHeight, &printed);
        if (HasFatalFailure())
            return;
        std::string expected;
        for (const TextOp& op : runs)
            expected += (expected.empty() ? "" : " ") + op.text;
        std::string poppler;
        for (const std::string& line : texttest::TextLines(printed.pdf))
            poppler += line + "\n";
        EXPECT_EQ(Collapsed(poppler), expected);
        pdftest::ToolRun mupdf = pdftest::RunCommand("mutool draw -q -F txt -o - '" + printed.pdf + "'");
        EXPECT_EQ(mupdf.exitCode, 0) << mupdf.err;
        EXPECT_EQ(Collapsed(mupdf.out), expected);
        const inktest::Box box = inktest::PageBox(printed.bands);
        EXPECT_LE(ApartPercent("vector against bands", printed.vector, printed.bands, box), 0.5);
        EXPECT_LE(ApartPercent("bands against vector", printed.bands, printed.vector, box), 0.5);
    }
}

}  // namespace
