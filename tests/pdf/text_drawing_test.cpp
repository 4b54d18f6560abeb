// Multi-line text as the document draws it: where each line's run lands
// (its bottom edge, its alignment), what a flow or a box keeps, and that no
// line of any length or flow of any words loses or repeats text. Runs are
// read back from the content pieces, and the text with pdftotext.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "foundation/LNumeric.h"
#include "imaging/FontAttributes.h"
#include "text_layout_support.h"

namespace {

using pdftest::LayoutDocument;
using pdftest::ShownRun;

// Slack in points allowed when a run's position read back from the file is compared with one
// computed from the metrics.
constexpr double kTolerance = 0.01;

// What one drawing leaves behind: the runs parsed from the finished file, and the file's host path
// so a test can read its bytes again or hand it to an outside tool.
struct Drawn {
    std::vector<ShownRun> runs;
    std::string hostPath;
};

// Draws on one page of a new document and reads the runs back.
Drawn DrawOnPage(const std::function<void(LayoutDocument&)>& draw, double lineSpacing = 0.05)
{
    // Each call gets a file name of its own (drawing1.pdf, drawing2.pdf and so on), so one test's
    // output does not overwrite another's within a run.
    static int counter = 0;
    pdftest::OutputFile out = pdftest::MakeOutputFile("drawing" + std::to_string(++counter) + ".pdf");
    {
        // The document lives only in this block, so it is gone before its file is read back below.
        LayoutDocument document(out.windowsPath.c_str(), pdftest::kLayoutFormat);
        // Spacing is set before the page begins; a test that compares against DefaultMetrics must
        // pass the same spacing to both.
        document.SetLineSpacing(lineSpacing);
        document.BeginPage();
        draw(document);
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
    }
    Drawn drawn;
    // Positions come from the file as written, so y is in page space, counted up from the bottom,
    // not the top-down y given to the drawing calls.
    drawn.runs = pdftest::ShownRuns(pdftest::ReadHostFile(out.hostPath));
    drawn.hostPath = out.hostPath;
    return drawn;
}

// Metrics of the default font, measured on a document of their own.
struct Metrics {
    // Height of one line and the extra gap between lines at the requested spacing; tests drawn
    // with spacing 0 lay their lines out from lineHeight alone.
    float lineHeight;
    float gap;
    // Width of one character, from Chars(1); the alignment tests multiply it by character counts.
    float charWidth;
    // Below the baseline, negative: a run's baseline sits this far above
    // the bottom of its line.
    float descent;
};

// The metrics come from a document of their own that gets no page and is never finished; only its
// measures are read.
Metrics DefaultMetrics(double lineSpacing = 0.05)
{
    pdftest::OutputFile out = pdftest::MakeOutputFile("metrics.pdf");
    LayoutDocument document(out.windowsPath.c_str(), pdftest::kLayoutFormat);
    document.SetLineSpacing(lineSpacing);
    float descent = 0;
    // Only the descent is asked for; the other two outputs are passed as null.
    document.GetFontMetrics(nullptr, &descent, nullptr);
    return {document.GetLineHeight(), document.GetLineAdvanceGap(), document.Chars(1), descent};
}

// Turns a top-down y into page space: a top-down y of 200 becomes kLayoutPageHeight − 200.
double PdfY(double topDownY) { return pdftest::kLayoutPageHeight - topDownY; }
// The baseline of a run whose line ends at bottom (top-down).
double BaselineY(const Metrics& m, double bottom) { return PdfY(bottom) - m.descent; }

TEST(TextLines, EachLineSitsOnItsBottomEdge)
{
    Metrics m = DefaultMetrics();
    Drawn drawn = DrawOnPage([](LayoutDocument& d) { d.DrawTextLines(u"first\r\nsecond", 100, 200, 0); });
    ASSERT_EQ(drawn.runs.size(), 2u);
    EXPECT_EQ(drawn.runs[0].text, "first");
    EXPECT_EQ(drawn.runs[1].text, "second");
    EXPECT_NEAR(drawn.runs[0].x, 100, kTolerance);
    // The first line spans 200 to 200 + lineHeight, rounded to a whole point; the run's baseline
    // is that bottom, flipped to page space and raised by the descent.
    EXPECT_NEAR(drawn.runs[0].y, BaselineY(m, LRoundDouble(200 + m.lineHeight)), kTolerance);
    // The second line begins one line and one gap lower, so its bottom is 200 + 2 × lineHeight +
    // gap, again rounded.
    EXPECT_NEAR(drawn.runs[1].y, BaselineY(m, LRoundDouble(200 + 2 * m.lineHeight + m.gap)), kTolerance);
    pdftest::ExpectQpdfClean(drawn.hostPath);
}

TEST(TextLines, AnEmptyLineKeepsItsPlace)
{
    // Spacing 0 for the metrics and for the drawing alike, so no gap enters the expected position.
    Metrics m = DefaultMetrics(0);
    Drawn drawn = DrawOnPage([](LayoutDocument& d) { d.DrawTextLinesAt(u"a\n\nb", 10, 20); }, 0);
    ASSERT_EQ(drawn.runs.size(), 2u);
    // The empty line in the middle still takes a full line, so "b" sits on the third line, whose
    // bottom is 20 + 3 × lineHeight, compared here without rounding.
    EXPECT_NEAR(drawn.runs[1].y, BaselineY(m, 20 + 3 * m.lineHeight), kTolerance);
}

TEST(TextLines, ALineLongerThanAnyNameBufferIsDrawnWhole)
{
    // A hook run is one line of any length: it is neither cut nor read past.
    std::u16string longLine;
    // 700 characters cycling through a to z, all ASCII, so the narrowing to char below keeps each
    // one.
    for (int i = 0; i < 700; ++i)
        longLine += static_cast<char16_t>(u'a' + i % 26);
    // A short line after the long one checks that drawing resumes at the right place once the long
    // line ends.
    std::u16string text = longLine + u"\r\ntail";
    Drawn drawn = DrawOnPage([&](LayoutDocument& d) { d.DrawTextLines(text.c_str(), 0, 0, 0); });
    ASSERT_EQ(drawn.runs.size(), 2u);
    EXPECT_EQ(drawn.runs[0].text, std::string(longLine.begin(), longLine.end()));
    EXPECT_EQ(drawn.runs[1].text, "tail");
}

TEST(TextLines, NothingForAnEmptyText)
{
    // Each drawer is given empty text; none may write a run, and DrawFirstLine must report that it
    // took nothing.
    Drawn drawn = DrawOnPage([](LayoutDocument& d) {
        d.DrawTextLines(u"", 0, 0, 0);
        d.DrawTextRight(u"", 0, 0, 100);
        d.DrawTextFlow(u"", 0, 0, 100, 100, 0, false);
        EXPECT_EQ(d.DrawFirstLine(u"", 0, 0, 100), 0u);
    });
    EXPECT_TRUE(drawn.runs.empty());
}

struct AlignCase {
    const char* name;
    std::function<void(LayoutDocument&)> draw;
    // Expected left edges in characters from x = 100.
    std::vector<double> chars;
};

// gtest prints and names the case by its name instead of dumping its bytes.
void PrintTo(const AlignCase& c, std::ostream* out) { *out << c.name; }

// Widths of 72 points hold exactly ten characters of the 12-point default
// font; "abcdefg abcd" breaks after its space.
const AlignCase kAlignCases[] = {
    {"Right", [](LayoutDocument& d) { d.DrawTextRight(u"ab\r\nabcd", 100, 50, 72); }, {8, 6}},
    {"Centred", [](LayoutDocument& d) { d.DrawTextCentred(u"ab\r\nabcd", 100, 50, 72); }, {4, 3}},
    {"BoxCentredKeepsTrailingSpaces", [](LayoutDocument& d) { d.DrawTextBoxCentred(u"abcdefg abcd", 100, 50, 72, 1000); },
     {1, 3}},
    {"BoxRightTrimsTrailingSpaces", [](LayoutDocument& d) { d.DrawTextBoxRight(u"abcdefg abcd", 100, 50, 72, 1000); },
     {3, 6}},
    {"BoxRightAligned",
     [](LayoutDocument& d) {
         // Right alignment through DrawTextBox matches DrawTextBoxRight: "abcdefg" without its
         // space starts at 10 − 7 = 3 and "abcd" at 10 − 4 = 6.
         TextBoxOptions options;
         options.horizontalAlign = TextBoxOptions::kRight;
         d.DrawTextBox(u"abcdefg abcd", 100, 50, 72, 1000, &options);
     },
     {3, 6}},
    {"BoxCentred",
     [](LayoutDocument& d) {
         // Centred through DrawTextBox the trailing space is trimmed, giving (10 − 7) / 2 = 1.5,
         // where DrawTextBoxCentred keeps it and gives (10 − 8) / 2 = 1.
         TextBoxOptions options;
         options.horizontalAlign = TextBoxOptions::kCentre;
         d.DrawTextBox(u"abcdefg abcd", 100, 50, 72, 1000, &options);
     },
     {1.5, 3}},
};

class AlignedLines : public testing::TestWithParam<AlignCase>
{
};

// Each expected edge is 100 plus a count of character widths: in a width of ten characters
// right-aligned "ab" starts at 10 − 2 = 8 and centred "abcd" at (10 − 4) / 2 = 3.
TEST_P(AlignedLines, StartWhereTheirWidthPutsThem)
{
    Metrics m = DefaultMetrics();
    Drawn drawn = DrawOnPage(GetParam().draw);
    // The run count must match first, so the loop below pairs each run with its own expected edge.
    ASSERT_EQ(drawn.runs.size(), GetParam().chars.size());
    for (size_t i = 0; i < drawn.runs.size(); ++i)
        EXPECT_NEAR(drawn.runs[i].x, 100 + GetParam().chars[i] * m.charWidth, kTolerance) << "line " << i;
}

// The name function turns each case's name into the test's name, so names must be unique and
// usable in test names.
INSTANTIATE_TEST_SUITE_P(Layout, AlignedLines, testing::ValuesIn(kAlignCases),
                         [](const testing::TestParamInfo<AlignCase>& info) { return info.param.name; });

TEST(TextBox, BottomAlignedLineEndsAtTheBoxBottom)
{
    Drawn drawn = DrawOnPage([](LayoutDocument& d) {
        TextBoxOptions options;
        options.verticalAlign = TextBoxOptions::kBottom;
        // The box starts at y 300 and is 100 high, so its bottom is at 400.
        d.DrawTextBox(u"one line", 10, 300, 400, 100, &options);
    });
    Metrics m = DefaultMetrics();
    ASSERT_EQ(drawn.runs.size(), 1u);
    // The one line's bottom sits on the box bottom, so its baseline is PdfY(400) − descent.
    EXPECT_NEAR(drawn.runs[0].y, BaselineY(m, 400), kTolerance);
}

TEST(TextBox, LinesOutsideTheBoxAreLeftOut)
{
    Metrics m = DefaultMetrics(0);
    // A line is drawn while its top is inside the box: two of three.
    Drawn drawn = DrawOnPage(
        [&](LayoutDocument& d) { d.DrawTextBox(u"one two six", 10, 300, d.Fits(4), m.lineHeight + 1, nullptr); },
        0);
    ASSERT_EQ(drawn.runs.size(), 2u);
    EXPECT_EQ(drawn.runs[1].text, "two");
}

TEST(TextBox, CentredBoxStopsAtItsHeight)
{
    Metrics m = DefaultMetrics(0);
    Drawn drawn = DrawOnPage(
        [&](LayoutDocument& d) {
            d.DrawTextBoxCentred(u"one two six ten", 10, 300, static_cast<int32_t>(d.Fits(4)),
                                 static_cast<int32_t>(2 * m.lineHeight + 1));
        },
        0);
    ASSERT_EQ(drawn.runs.size(), 2u);
    // The centred box keeps each line's trailing space, as BoxCentredKeepsTrailingSpaces shows for
    // alignment.
    EXPECT_EQ(drawn.runs[0].text, "one ");
    EXPECT_EQ(drawn.runs[1].text, "two ");
}

TEST(TextFlow, AnIndentedFirstWordThatDoesNotFitStartsTheSecondLine)
{
    Metrics m = DefaultMetrics();
    Drawn drawn = DrawOnPage([](LayoutDocument& d) {
        // Width of twelve characters with an indent of five leaves seven on the first line, too
        // few for "abcdefghij"; the word starts the second line at x, without the indent.
        d.DrawTextFlow(u"abcdefghij klm", 20, 100, static_cast<int32_t>(d.Fits(12)),
                       1000, static_cast<int32_t>(d.Chars(5)), false);
    });
    ASSERT_EQ(drawn.runs.size(), 2u);
    EXPECT_EQ(drawn.runs[0].text, "abcdefghij ");
    EXPECT_NEAR(drawn.runs[0].x, 20, kTolerance);
    // The first run is therefore on the second line, whose bottom is 100 + 2 × lineHeight + gap.
    EXPECT_NEAR(drawn.runs[0].y, BaselineY(m, 100 + 2 * m.lineHeight + m.gap), kTolerance);
    EXPECT_EQ(drawn.runs[1].text, "klm");
}

TEST(TextFlow, TheIndentedFirstLineStartsRightOfTheIndent)
{
    Metrics m = DefaultMetrics();
    Drawn drawn = DrawOnPage([](LayoutDocument& d) {
        // Width of six characters with an indent of two leaves four, room for "ab "; "cd ef" is
        // five characters and fits the full width of six.
        d.DrawTextFlow(u"ab cd ef", 20, 100, static_cast<int32_t>(d.Fits(6)), 1000,
                       static_cast<int32_t>(d.Chars(2)), false);
    });
    ASSERT_EQ(drawn.runs.size(), 2u);
    EXPECT_EQ(drawn.runs[0].text, "ab ");
    // The indent is Chars(2) truncated to whole points, so the expected x adds that integer, not 2
    // × charWidth exactly.
    EXPECT_NEAR(drawn.runs[0].x, 20 + static_cast<int32_t>(2 * m.charWidth), kTolerance);
    // Later lines lose their leading spaces and start at x.
    EXPECT_EQ(drawn.runs[1].text, "cd ef");
    EXPECT_NEAR(drawn.runs[1].x, 20, kTolerance);
}

TEST(TextFlow, StopsAtTheHeightLimit)
{
    Metrics m = DefaultMetrics(0);
    Drawn drawn = DrawOnPage(
        [&](LayoutDocument& d) {
            // The width holds four characters, so each word is a line; the flow stops after three
            // of the four.
            d.DrawTextFlow(u"one two six ten", 0, 0, static_cast<int32_t>(d.Fits(4)),
                           static_cast<int32_t>(3 * m.lineHeight) + 1, 0, false);
        },
        0);
    EXPECT_EQ(drawn.runs.size(), 3u);
}

struct FlowCase {
    const char* name;
    const char16_t* text;
    // Width and indent are in characters, turned into points with Fits and Chars when drawn.
    int widthChars;
    int indentChars;
    bool splitWords;
};

void PrintTo(const FlowCase& c, std::ostream* out) { *out << c.name; }

// Every character reaches the page once, in order, whatever the words.
const FlowCase kFlowCases[] = {
    {"PlainWords", u"the quick brown fox jumps over the lazy dog", 12, 0, false},
    {"IndentedPlainWords", u"the quick brown fox jumps over the lazy dog", 12, 4, false},
    {"LaterWordWiderThanTheLine", u"ab abcdefghijklmnopqrstuvwxyz cd", 10, 3, false},
    {"LaterWordWiderThanTheLineSplit", u"ab abcdefghijklmnopqrstuvwxyz cd", 10, 3, true},
    {"FirstWordWiderThanTheLine", u"abcdefghijklmnopqrstuvwxyz cd", 10, 0, false},
    {"IndentedFirstWordWiderThanTheLine", u"abcdefghijklmnopqrstuvwxyz cd", 10, 4, false},
    {"IndentWiderThanTheLine", u"ab cd", 10, 30, false},
};

class FlowKeepsText : public testing::TestWithParam<FlowCase>
{
};

TEST_P(FlowKeepsText, EveryCharacterOnceInOrder)
{
    const FlowCase& c = GetParam();
    Drawn drawn = DrawOnPage([&](LayoutDocument& d) {
        // Height 100000 keeps every case clear of the height limit; only width, indent and word
        // splitting shape the lines.
        d.DrawTextFlow(c.text, 10, 10, static_cast<int32_t>(d.Fits(c.widthChars)), 100000,
                       static_cast<int32_t>(d.Chars(c.indentChars)), c.splitWords);
    });
    std::string shown;
    for (const ShownRun& run : drawn.runs)
        shown += run.text;
    std::u16string wide(c.text);
    // Spaces are dropped on both sides because a break may keep or lose the space at its end;
    // every other character must appear once, in order.
    EXPECT_EQ(pdftest::WithoutSpaces(shown), pdftest::WithoutSpaces(std::string(wide.begin(), wide.end())));
    // The lines never climb back up the page.
    for (size_t i = 1; i < drawn.runs.size(); ++i)
        EXPECT_LT(drawn.runs[i].y, drawn.runs[i - 1].y);
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowKeepsText, testing::ValuesIn(kFlowCases),
                         [](const testing::TestParamInfo<FlowCase>& info) { return info.param.name; });

TEST(TextFlow, PdftotextReadsTheFlowedWords)
{
    Drawn drawn = DrawOnPage([](LayoutDocument& d) {
        d.DrawTextFlow(u"alpha beta gamma delta epsilon", 72, 72, static_cast<int32_t>(d.Fits(12)), 1000,
                       static_cast<int32_t>(d.Chars(3)), false);
    });
    // The "-" makes pdftotext write the text to standard output; the path is quoted for the shell.
    pdftest::ToolRun text = pdftest::RunCommand("pdftotext -enc UTF-8 '" + drawn.hostPath + "' -");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // Only the text before the first form feed, the page end pdftotext writes, is compared, spaces
    // and line ends removed since the flow may break between any words.
    EXPECT_EQ(pdftest::WithoutSpaces(text.out.substr(0, text.out.find('\f'))), "alphabetagammadeltaepsilon");
}

TEST(FirstLine, DrawsWhatFitsAndSaysHowMuch)
{
    Metrics m = DefaultMetrics();
    uint64_t taken = 0;
    Drawn drawn = DrawOnPage([&](LayoutDocument& d) { taken = d.DrawFirstLine(u"one two six", 5, 7, 
        static_cast<int32_t>(d.Fits(8))); });
    // "one two six" in a width of eight characters: "one two " fills it exactly, so eight units
    // are taken and drawn, trailing space included.
    EXPECT_EQ(taken, 8u);
    ASSERT_EQ(drawn.runs.size(), 1u);
    EXPECT_EQ(drawn.runs[0].text, "one two ");
    // The line's bottom is 7 plus the line height rounded to a whole point.
    EXPECT_NEAR(drawn.runs[0].y, BaselineY(m, 7 + LRoundDouble(m.lineHeight)), kTolerance);
}

// The runs of an embedded font: position and glyph indices (four hex
// digits each).
struct GlyphRun {
    double x = 0;
    std::string glyphs;
};

// Picks every position-then-show sequence out of the page's content pieces, keeping the x offset
// and the hex string of glyph indices.
std::vector<GlyphRun> GlyphRuns(const std::string& file)
{
    std::vector<GlyphRun> runs;
    // The pattern expects CRLF line ends and lowercase hex exactly as the document writes them; a
    // run written any other way is not matched.
    static const std::regex kRun(R"(([-0-9.]+) ([-0-9.]+) Td\r\n0 Tr\r\n<([0-9a-f]*)> Tj)");
    for (const std::string& piece : pdftest::PageContentPieces(file)) {
        for (std::sregex_iterator it(piece.begin(), piece.end(), kRun), end; it != end; ++it)
            runs.push_back({std::stod((*it)[1]), (*it)[3]});
    }
    return runs;
}

// A face every machine with the setup's fonts embeds.
const char16_t kEmbeddedFace[] = u"DejaVu Sans";

struct BrokenLineCase {
    const char* name;
    std::function<void(LayoutDocument&)> draw;
    // Where the first line starts: from the box at x 100, 300 wide, and the
    // width of the line's visible text.
    double (*firstX)(double lineWidth);
};

void PrintTo(const BrokenLineCase& c, std::ostream* out) { *out << c.name; }

double AtLeft(double) { return 100; }
double Centred(double w) { return 100 + (300 - w) / 2; }
double AtRight(double w) { return 400 - w; }

TextBoxOptions Aligned(int32_t horizontal)
{
    // Only the horizontal alignment is set; every other option keeps its default.
    TextBoxOptions options;
    options.horizontalAlign = horizontal;
    return options;
}

// The line breaker hands its lines on with the break that ends them; the
// drawers show and measure a line without it.
const BrokenLineCase kBrokenLineCases[] = {
    {"Box", [](LayoutDocument& d) { d.DrawTextBox(u"ab\r\ncd", 100, 100, 300, 300, nullptr); }, AtLeft},
    {"BoxCentred",
     [](LayoutDocument& d) {
         TextBoxOptions o = Aligned(TextBoxOptions::kCentre);
         d.DrawTextBox(u"ab\r\ncd", 100, 100, 300, 300, &o);
     },
     Centred},
    {"BoxRight",
     [](LayoutDocument& d) {
         TextBoxOptions o = Aligned(TextBoxOptions::kRight);
         d.DrawTextBox(u"ab\r\ncd", 100, 100, 300, 300, &o);
     },
     AtRight},
    {"CentredBox", [](LayoutDocument& d) { d.DrawTextBoxCentred(u"ab\r\ncd", 100, 100, 300, 300); }, Centred},
    {"RightBox", [](LayoutDocument& d) { d.DrawTextBoxRight(u"ab\r\ncd", 100, 100, 300, 300); }, AtRight},
    {"Flow", [](LayoutDocument& d) { d.DrawTextFlow(u"ab\r\ncd", 100, 100, 300, 300, 0, false); }, AtLeft},
    {"LoneLfInAFlow", [](LayoutDocument& d) { d.DrawTextFlow(u"ab\ncd", 100, 100, 300, 300, 0, false); }, AtLeft},
    {"FirstLine", [](LayoutDocument& d) { d.DrawFirstLine(u"ab\r\ncd", 100, 100, 300); }, AtLeft},
};

class BrokenLines : public testing::TestWithParam<BrokenLineCase>
{
};

TEST_P(BrokenLines, NoBreakCharacterReachesThePage)
{
    Drawn drawn = DrawOnPage(GetParam().draw);
    ASSERT_FALSE(drawn.runs.empty());
    // The first line must come out as exactly "ab", with no trace of the break that ended it.
    EXPECT_EQ(drawn.runs[0].text, "ab");
    for (const ShownRun& run : drawn.runs)
        EXPECT_EQ(run.text.find_first_of("\r\n"), std::string::npos) << run.text;
}

TEST_P(BrokenLines, AnEmbeddedFaceShowsNoMissingGlyphAndAlignsTheVisibleText)
{
    double lineWidth = 0;
    Drawn drawn = DrawOnPage([&](LayoutDocument& d) {
        d.SelectFont(FontAttributes(kEmbeddedFace, 20, 0));
        // A failed ASSERT inside the lambda returns from the lambda only; the page is still
        // finished and read back.
        ASSERT_TRUE(d.IsTrueTypeSelected());
        // Measured in the selected face before drawing, and of "ab" alone, since a line is shown
        // and aligned without its break.
        lineWidth = d.GetRunWidth(u"ab");
        GetParam().draw(d);
    });
    std::vector<GlyphRun> runs = GlyphRuns(pdftest::ReadHostFile(drawn.hostPath));
    ASSERT_FALSE(runs.empty());
    // "ab": two glyphs, neither the missing glyph 0.
    EXPECT_EQ(runs[0].glyphs.size(), 8u) << runs[0].glyphs;
    for (const GlyphRun& run : runs) {
        // Steps through the indices four digits at a time; glyph 0 is the missing glyph.
        for (size_t i = 0; i + 4 <= run.glyphs.size(); i += 4)
            EXPECT_NE(run.glyphs.substr(i, 4), "0000") << run.glyphs;
    }
    EXPECT_NEAR(runs[0].x, GetParam().firstX(lineWidth), kTolerance);
}

TEST(TextBox, AnEmptyLineKeepsItsHeight)
{
    Metrics m = DefaultMetrics();
    Drawn drawn = DrawOnPage([](LayoutDocument& d) { d.DrawTextBox(u"ab\r\n\r\ncd", 100, 100, 300, 300, nullptr); });
    ASSERT_EQ(drawn.runs.size(), 2u);
    EXPECT_EQ(drawn.runs[1].text, "cd");
    // Two line steps separate "ab" from "cd": the empty line between them takes a full lineHeight
    // + gap.
    EXPECT_NEAR(drawn.runs[0].y - drawn.runs[1].y, 2 * (m.lineHeight + m.gap), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Layout, BrokenLines, testing::ValuesIn(kBrokenLineCases),
                         [](const testing::TestParamInfo<BrokenLineCase>& info) { return info.param.name; });

}  // namespace
